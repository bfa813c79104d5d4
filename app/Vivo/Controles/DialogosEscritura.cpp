/*
 * Builds the dialog that asks for confirmation before an order goes to the equipment, along with
 * the painted widgets such dialogs are made of. confirmarEscritura fills a MarcoEscritura card
 * with a header, an optional before/after pair or command notice, and the buttons; it then waits
 * in mostrarDialogoEscritura until a button closes the route through Dialogos::cerrar with true or
 * false. The card paints its own glass from the image FondoModal gives it, while its shadow is
 * painted separately in pintarDetrasModal. The moving pieces share one pattern: an Animacion holds
 * a value, its cambiado signal asks for a repaint or a new placement, and position, opacity or
 * colour are derived from that value. SelectorSegmentado and Escalonado follow the same pattern
 * but take no part in the confirmation card.
 */
#include "DialogosEscritura.h"

#include "ComponentesControles.h"

#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Desenfoque.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "TokensControles.h"
#include "TokensEscritura.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace DialogosEscrituraInterno {

constexpr int anchoConfirmacion = 420;
constexpr QRgb oscuro = TokensControles::textoOscuro;
constexpr QRgb apagado = TokensControles::gris;

// The icon is drawn as text: its code is a character of the icon font, so px is a font size and
// the colour comes from the style sheet. The label belongs to padre.
QLabel* glifo(IconoMaterial icono, double px, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(QString(QChar(icono.codigo())), padre);
    l->setFont(IconoMaterial::fuente(px));
    l->setStyleSheet(u"color: "_s + Tokens::css(color) + u"; background: transparent;"_s);
    return l;
}

QLabel* texto(const QString& t, const QFont& f, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(t, padre);
    l->setFont(f);
    l->setStyleSheet(u"color: "_s + Tokens::css(color) + u"; background: transparent;"_s);
    return l;
}

// Etiqueta de una línea que corta con puntos suspensivos lo que no cabe.
class EtiquetaCortada : public QLabel
{
public:
    using QLabel::QLabel;
    // A minimum width of 0 lets the layout squeeze the label below its full text, which is what
    // gives paintEvent something to shorten. With QLabel's own minimum, a long name would push the
    // card wider instead.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    // Replaces QLabel's drawing altogether, so font and colour have to be taken from the widget by
    // hand. The text is shortened at each paint for the current width; text() itself keeps the
    // whole string.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};

// Sombra del marco: negro al 16 %, 22 hacia abajo y desenfoque 44 (sigma de unos 26 px), de una imagen
// que se rehace solo cuando cambia el tamaño de la tarjeta.
constexpr double sigmaSombra = 26;
// About three sigmas (3 × 26 = 78), so the blur fades to almost nothing before it reaches the edge
// of the image and no straight cut shows.
constexpr int margenSombra = 80;
constexpr int caidaSombra = 22;

// The image is static, so all cards share it and it holds one size at a time; it must be used from
// the GUI thread. progreso fades the shadow in step with the route's transition without rebuilding
// anything.
void pintarSombraMarco(QPainter& p, const QRect& caja, double progreso)
{
    static QImage imagen;
    static QSize lado;
    if (caja.size() != lado) {
        lado = caja.size();
        imagen =
            QImage(lado + QSize(2 * margenSombra, 2 * margenSombra), QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is blurred and reassigned; a
            // QImage must not be replaced while a painter is still active on it.
            QPainter ps(&imagen);
            ps.setRenderHint(QPainter::Antialiasing);
            ps.setPen(Qt::NoPen);
            ps.setBrush(Tokens::conAlfa(Tokens::negro, 0.16));
            ps.drawRoundedRect(QRectF(margenSombra, margenSombra, lado.width(), lado.height()),
                               MarcoEscritura::radio, MarcoEscritura::radio);
        }
        imagen = Desenfoque::aplicar(imagen, sigmaSombra);
    }
    p.save();
    // Multiplies rather than sets, so an opacity the caller already put on the painter is kept.
    p.setOpacity(p.opacity() * progreso);
    // The rectangle inside the image starts at (80, 80), so drawing the image at (-80, 22 - 80 =
    // -58) from the card's corner leaves the shadow aligned in x and 22 px lower in y.
    p.drawImage(caja.topLeft() + QPoint(-margenSombra, caidaSombra - margenSombra), imagen);
    p.restore();
}

} // namespace DialogosEscrituraInterno

// ─── Marco ──────────────────────────────────────────────────────────────────────────────────────

MarcoEscritura::MarcoEscritura(int anchoMaximo, QWidget* padre, QWidget* esquina)
    : QWidget(padre), _anchoMaximo(anchoMaximo), _columna(new QVBoxLayout(this))
{
    setMaximumWidth(anchoMaximo);
    // The card can shrink to 320 px in a narrow window; a card whose maximum is below 320 gets
    // that maximum as its minimum too, so the two limits never cross.
    setMinimumWidth(std::min(anchoMaximo, 320));
    _columna->setContentsMargins(22, 22, 22, 18);
    _columna->setSpacing(12);
    setEsquina(esquina);
}

// The card takes ownership of the corner widget. A different previous one is deleted later,
// passing the same one again keeps it, and nullptr leaves the corner empty.
void MarcoEscritura::setEsquina(QWidget* esquina)
{
    if (_esquina && _esquina != esquina)
        _esquina->deleteLater();
    _esquina = esquina;
    if (esquina) {
        esquina->setParent(this);
        // The corner floats over the content outside the layout, so it lets mouse events through
        // to whatever lies under it.
        esquina->setAttribute(Qt::WA_TransparentForMouseEvents);
        // setParent hides a widget, so it has to be shown again explicitly.
        esquina->show();
        esquina->raise();
        colocarEsquina();
    }
}

void MarcoEscritura::colocarEsquina()
{
    if (!_esquina)
        return;
    // A plain widget with neither a layout nor a hint of its own reports an invalid sizeHint; its
    // current size, fixed in its constructor for instance, is used then.
    const QSize t = _esquina->sizeHint().isValid() ? _esquina->sizeHint() : _esquina->size();
    _esquina->setGeometry(width() - 12 - t.width(), 10, t.width(), t.height());
    // Children created after the corner are stacked above it, so it is raised at every placement
    // and not just when it is set.
    _esquina->raise();
}

void MarcoEscritura::resizeEvent(QResizeEvent*)
{
    colocarEsquina();
}

void MarcoEscritura::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Between setEsquina and the first show the caller usually fills the column; placing the
    // corner again here puts it back on top of those children.
    colocarEsquina();
}

QSize MarcoEscritura::sizeHint() const
{
    const QSize base = QWidget::sizeHint();
    const int ancho = std::max(base.width(), _anchoMaximo);
    // Wrapped labels make the height depend on the width, so it is asked for the width the card is
    // going to claim. The base hint's height belongs to another width and could cut off text or
    // leave a gap.
    const int alto = _columna->hasHeightForWidth() ? _columna->totalHeightForWidth(ancho) : base.height();
    return {ancho, alto};
}

void MarcoEscritura::pintarDetrasModal(QPainter& pintor, const QRect& caja, double progreso) const
{
    DialogosEscrituraInterno::pintarSombraMarco(pintor, caja, progreso);
}

// Prepares _fondo and _zonaFondo for paintEvent and tells whether they can be used. False means
// there is no captured image, no grandparent widget to measure against, or no overlap between the
// two; _fondo is emptied in those cases so that a later call cannot take it for a valid cache.
bool MarcoEscritura::fondoDesenfocado()
{
    // Lo que había detrás al abrirse la ruta modal, recortado a la tarjeta (con margen para que el
    // desenfoque de los bordes tome lo de fuera), a media resolución y desenfocado con sigma 24.
    const QImage fondo = FondoModal::de(this);
    // The card's position is measured in its grandparent, whose coordinates must match those of
    // the captured image.
    QWidget* navegador = parentWidget() ? parentWidget()->parentWidget() : nullptr;
    if (fondo.isNull() || !navegador) {
        _fondo = QImage();
        return false;
    }
    const QRect caja(mapTo(navegador, QPoint(0, 0)), size());
    // Blurring is costly and paintEvent runs often, for example while the corner icon is
    // animating. The result is reused while the card keeps its place and size and the captured
    // image has the same cacheKey.
    if (!_fondo.isNull() && caja == _cajaFondo && fondo.cacheKey() == _claveFondo)
        return true;
    const double dpr = fondo.devicePixelRatio();
    const int margen = static_cast<int>(2 * sigmaFondo);
    // The zone is in logical pixels while fondo.size() is in device pixels, hence the division by
    // dpr. The intersection trims the margin where the card is near the edge of the window.
    const QRect zona = caja.adjusted(-margen, -margen, margen, margen)
                           .intersected(QRect(QPoint(0, 0), (QSizeF(fondo.size()) / dpr).toSize()));
    if (zona.isEmpty()) {
        _fondo = QImage();
        return false;
    }
    const QImage recorte =
        fondo.copy(QRect((QPointF(zona.topLeft()) * dpr).toPoint(), (QSizeF(zona.size()) * dpr).toSize()));
    const QImage reducido =
        recorte.scaled(recorte.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The blur works in pixels of the reduced image, so sigma is scaled to match. With sigma 24, a
    // dpr of 2 gives 24 on the halved image and a dpr of 1 gives 12; both look like 24 logical
    // pixels on screen.
    _fondo = Desenfoque::aplicar(reducido, sigmaFondo * dpr / 2);
    // Kept relative to the card, ready to draw. A card at (100, 80) with a margin of 48 has its
    // zone at (52, 32), stored as (-48, -48); if the window edge trims the zone, the offset
    // shrinks with it and the picture stays aligned.
    _zonaFondo = zona.translated(-caja.topLeft());
    _cajaFondo = caja;
    _claveFondo = fondo.cacheKey();
    return true;
}

// Paints from back to front: blurred background or plain fill, white gradient, shine over the top
// 90 px, and the border last so that no layer covers it.
void MarcoEscritura::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset is half the 1.2 px pen, so the whole stroke falls inside the widget instead of
    // being clipped at its edge.
    const QRectF caja = QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6);
    QPainterPath forma;
    forma.addRoundedRect(caja, radio, radio);
    QLinearGradient degradado(caja.topLeft(), caja.bottomRight());
    degradado.setColorAt(0, Tokens::conAlfa(Tokens::blanco, 0.86));
    degradado.setColorAt(1, Tokens::conAlfa(Tokens::blanco, 0.72));
    if (fondoDesenfocado()) {
        // El cristal deja ver, desenfocado, lo que hay detrás con la barrera encima.
        p.save();
        p.setClipPath(forma);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Drawing into a target rectangle stretches the half-size image back to its logical size;
        // the clip cuts off the extra blur margin.
        p.drawImage(QRectF(_zonaFondo), _fondo);
        p.fillPath(forma, Tokens::conAlfa(Tokens::negro, DialogosEscritura::opacidadBarrera));
        p.restore();
    } else {
        // Fuera de una ruta modal no hay nada que desenfocar: un blanco casi opaco.
        p.fillPath(forma, QColor::fromRgba(TokensEscritura::cristal));
    }
    p.fillPath(forma, degradado);
    p.save();
    // The shine is a plain rectangle, so without the clip it would fill the rounded corners.
    p.setClipPath(forma);
    QLinearGradient brillo(0, 0, 0, 90);
    brillo.setColorAt(0, Tokens::conAlfa(Tokens::blanco, 0.6));
    brillo.setColorAt(1, Tokens::conAlfa(Tokens::blanco, 0));
    p.fillRect(QRectF(0, 0, width(), 90), brillo);
    p.restore();
    p.setPen(QPen(Tokens::conAlfa(Tokens::blanco, 0.7), 1.2));
    p.drawPath(forma);
}

// ─── Cabecera y botones ─────────────────────────────────────────────────────────────────────────

CabeceraEscritura::CabeceraEscritura(IconoMaterial icono, const QString& titulo, const QString& subtitulo,
                                     QWidget* padre, int margenDerecho)
    : QWidget(padre)
{
    using namespace DialogosEscrituraInterno;
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, margenDerecho, 0);
    fila->setSpacing(12);
    auto* cuadro = glifo(icono, 22, Tokens::rojoMarca, this);
    cuadro->setFixedSize(42, 42);
    cuadro->setAlignment(Qt::AlignCenter);
    // setStyleSheet replaces what glifo had set, so the colour has to be repeated here along with
    // the tinted background.
    cuadro->setStyleSheet(u"color: "_s + Tokens::css(Tokens::rojoMarca) + u"; background: "_s +
                          Tokens::css(Tokens::conAlfa(Tokens::rojoMarca, 0.09).rgba()) +
                          u"; border-radius: 13px;"_s);
    fila->addWidget(cuadro, 0, Qt::AlignTop);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    // With no subtitle the whole row is left out, glyph included, and the title moves up to the
    // top.
    if (!subtitulo.isEmpty()) {
        auto* linea = new QHBoxLayout;
        linea->setSpacing(4);
        linea->addWidget(glifo(DialogosEscritura::iconoEquipo, 13, apagado, this));
        auto* sub = new EtiquetaCortada(subtitulo, this);
        sub->setObjectName(u"subtituloEscritura"_s);
        sub->setFont(Tokens::fuente(12, 500));
        sub->setStyleSheet(u"color: "_s + Tokens::css(apagado) + u";"_s);
        linea->addWidget(sub, 1);
        textos->addLayout(linea);
    }
    auto* t = new QLabel(titulo, this);
    t->setObjectName(u"tituloEscritura"_s);
    t->setWordWrap(true);
    t->setFont(Tokens::fuente(17, 700));
    t->setStyleSheet(u"color: "_s + Tokens::css(oscuro) + u";"_s);
    // Dos líneas como mucho.
    t->setMaximumHeight(static_cast<int>(std::ceil(QFontMetricsF(t->font()).height() * 1.2 * 2)));
    textos->addWidget(t);
    fila->addLayout(textos, 1);
}

BotonesEscritura::BotonesEscritura(const QString& textoAceptar, IconoMaterial icono,
                                   std::function<void()> alCancelar, std::function<void()> alAceptar,
                                   QWidget* padre)
    : QWidget(padre)
{
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 4, 0, 0);
    fila->setSpacing(10);
    _cancelar = new QPushButton(u"Cancelar"_s, this);
    _cancelar->setObjectName(u"cancelarEscritura"_s);
    _cancelar->setFont(Tokens::fuente(13.5, 600));
    _cancelar->setCursor(Qt::PointingHandCursor);
    _cancelar->setStyleSheet(u"QPushButton { background: "_s +
                             Tokens::css(Tokens::conAlfa(Tokens::negro, 0.05).rgba()) + u"; color: "_s +
                             Tokens::css(TokensControles::gris) +
                             u"; border: none; border-radius: 12px; padding: 14px 12px; }"_s);
    // Icon and label are one string, which lets a plain QPushButton centre them together; the font
    // set below supplies a second family for the icon character.
    _aceptar = new QPushButton(QString(QChar(icono.codigo())) + u"  "_s + textoAceptar, this);
    _aceptar->setObjectName(u"aceptarEscritura"_s);
    _aceptar->setCursor(Qt::PointingHandCursor);
    _aceptar->setStyleSheet(u"QPushButton { background: "_s + Tokens::css(Tokens::rojoMarca) +
                            u"; color: "_s + Tokens::css(Tokens::blanco) +
                            u"; border: none; border-radius: 12px; padding: 14px 16px; }"_s +
                            u"QPushButton:disabled { background: "_s +
                            Tokens::css(Tokens::conAlfa(Tokens::rojoMarca, 0.35).rgba()) + u"; }"_s);
    // El glifo del icono va en la fuente de iconos; el texto, en la del shell.
    QFont f = Tokens::fuente(13.5, 700);
    f.setFamilies({f.family(), IconoMaterial::fuente(18).family()});
    _aceptar->setFont(f);
    // Must come before the connect calls below: alAceptar is moved into its lambda there and can
    // no longer be relied on to say whether a callback was given. With no callback the button
    // stays disabled and takes the paler style.
    _aceptar->setEnabled(static_cast<bool>(alAceptar));
    // Stretch 1 against 2: the accept button gets about twice the width of the cancel button.
    fila->addWidget(_cancelar, 1);
    fila->addWidget(_aceptar, 2);
    connect(_cancelar, &QPushButton::clicked, this, [alCancelar = std::move(alCancelar)] {
        if (alCancelar)
            alCancelar();
    });
    connect(_aceptar, &QPushButton::clicked, this, [alAceptar = std::move(alAceptar)] {
        if (alAceptar)
            alAceptar();
    });
}

// ─── Cajas de valor y piezas animadas ──────────────────────────────────────────────────────────

CajaValor::CajaValor(const QString& etiqueta, const QString& valor, bool resaltada, QWidget* padre)
    : QLabel(etiqueta + u"\n"_s + valor, padre), _etiqueta(etiqueta), _valor(valor), _resaltada(resaltada)
{
    setMinimumHeight(70);
}

// Shrinks the value to fit on one line. Of the width, 28 px are the two side paddings: a box of
// 120 leaves 92, so a value that measures 184 at size 20 is drawn at 20 × 92 / 184 = 10. It never
// grows past 20 or drops below 1, even when the box is narrower than its padding.
double CajaValor::tamanoValor(int ancho) const
{
    const double disponible = std::max(1, ancho - 28);
    const double natural = QFontMetricsF(Tokens::fuente(20, 800)).horizontalAdvance(_valor);
    return natural <= disponible ? 20.0 : std::max(1.0, 20.0 * disponible / natural);
}

QSize CajaValor::sizeHint() const
{
    return {120, 70};
}

QSize CajaValor::minimumSizeHint() const
{
    // Much narrower than the preferred 120, which is possible because the value shrinks with the
    // box instead of being cut.
    return {40, 70};
}

// Draws from _etiqueta and _valor, not from the text handed to QLabel, so calling setText on the
// box would not change what is seen.
void CajaValor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor relleno =
        _resaltada ? Tokens::conAlfa(Tokens::rojoMarca, 0.07) : Tokens::conAlfa(Tokens::negro, 0.035);
    const QColor borde =
        _resaltada ? Tokens::conAlfa(Tokens::rojoMarca, 0.35) : Tokens::conAlfa(Tokens::negro, 0.06);
    p.setPen(QPen(borde, 1));
    p.setBrush(relleno);
    p.drawRoundedRect(caja, 14, 14);
    const QColor colorEtiqueta =
        _resaltada ? QColor::fromRgba(Tokens::rojoMarca) : QColor::fromRgba(TokensControles::gris);
    const QColor colorValor =
        _resaltada ? QColor::fromRgba(Tokens::rojoMarca) : QColor::fromRgba(TokensControles::textoOscuro);
    p.setFont(Tokens::fuente(10.5, 700, 0.8));
    p.setPen(colorEtiqueta);
    p.drawText(QRectF(14, 10, width() - 28, 16), Qt::AlignLeft | Qt::AlignVCenter, _etiqueta.toUpper());
    QFont fv = Tokens::fuente(20, 800);
    // Rounded down, since rounding up could make the value slightly wider than the room
    // tamanoValor measured.
    fv.setPixelSize(std::max(1, static_cast<int>(std::floor(tamanoValor(width())))));
    p.setFont(fv);
    p.setPen(colorValor);
    p.drawText(QRectF(14, 28, width() - 28, height() - 36), Qt::AlignLeft | Qt::AlignVCenter, _valor);
}

FlechaCambio::FlechaCambio(QWidget* padre) : QWidget(padre), _anim(new Animacion(periodo, this))
{
    setFixedSize(36, 36);
    connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // Sin movimiento, quieta en el medio de su vaivén.
    if (movimientoActivo())
        _anim->repetir(false);
    else
        _anim->setValor(0.5);
}

// Folds the trip out and back into a single run. An eased value of 0 gives dx -3 and opacity 0.55,
// 0.5 gives +3 and 1, and 1 returns to -3 and 0.55; the end of a run matches its start, so
// repeating it shows no jump.
std::pair<double, double> FlechaCambio::pose(double valor)
{
    const double e = Curva::entradaSalida()(valor);
    const double pico = e < 0.5 ? 2 * e : 2 * (1 - e);
    return {6 * pico - 3, 0.55 + 0.45 * pico};
}

void FlechaCambio::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const auto [dx, opacidad] = pose(_anim->valor());
    p.setOpacity(opacidad);
    p.setFont(IconoMaterial::fuente(22));
    p.setPen(QColor::fromRgba(Tokens::rojoMarca));
    p.drawText(QRectF(rect()).translated(dx, 0), Qt::AlignCenter,
               QString(QChar(DialogosEscritura::iconoFlecha.codigo())));
}

IconoPrecaucionAnimado::IconoPrecaucionAnimado(QWidget* padre)
    : QWidget(padre), _anim(new Animacion(medioPeriodo, this))
{
    setFixedSize(48, 48);
    connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    if (movimientoActivo())
        _anim->repetir(true);
}

// As the eased value goes from 0 to 1, the halo widens from 32 to 44 px while fading from 0.14 to
// nothing, and the glyph grows from 0.94 to 1.02 and becomes opaque. The halo is drawn before the
// painter is moved and scaled, so it follows its own size and not the glyph's.
void IconoPrecaucionAnimado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double e = Curva::entradaSalida()(_anim->valor());
    const QPointF centro(24, 24);
    const double d = 32 + 12 * e;
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::conAlfa(Tokens::rojoMarca, 0.14 * (1 - e)));
    p.drawEllipse(centro, d / 2, d / 2);
    p.translate(centro);
    p.scale(0.94 + 0.08 * e, 0.94 + 0.08 * e);
    p.setOpacity(0.85 + 0.15 * e);
    p.setFont(IconoMaterial::fuente(32));
    p.setPen(QColor::fromRgba(Tokens::rojoMarca));
    p.drawText(QRectF(-24, -24, 48, 48), Qt::AlignCenter,
               QString(QChar(DialogosEscritura::iconoAviso.codigo())));
}

// ─── Selector segmentado ────────────────────────────────────────────────────────────────────────

SelectorSegmentado::SelectorSegmentado(QStringList etiquetas, int elegida, int actual,
                                       std::function<void(int)> alTocar, QWidget* padre)
    : QWidget(padre), _etiquetas(std::move(etiquetas)), _elegida(elegida), _actual(actual),
      _alTocar(std::move(alTocar)), _desliz(new Animacion(280ms, this)), _fundido(new Animacion(180ms, this)),
      _estilo(new Animacion(duracionEstilo, this)), _salpicadura(new Animacion(duracionSalpicadura, this))
{
    setFixedHeight(alto);
    // Without tracking, Qt sends move events only while a button is held, and the hover tint would
    // not follow the pointer.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setObjectName(u"selectorSegmentado"_s);
    _desliz->setCurva(Curva::salidaCubica());
    // With nothing chosen (-1) the highlight waits at segment 0, unseen because its fade value
    // starts at 0.
    _desliz->setValor(std::max(0, elegida));
    _fundido->setValor(elegida >= 0 ? 1 : 0);
    connect(_desliz, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_fundido, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    _estilo->setValor(1);
    connect(_estilo, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // A value of 1 means the splash is over, so nothing is painted until the first press.
    _salpicadura->setValor(1);
    connect(_salpicadura, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

// A negative index means no choice. From one segment to another the highlight slides; from none it
// is placed straight on the new segment and fades in, so it does not sweep across from an old
// position. When the choice is removed it fades out where it stands.
void SelectorSegmentado::setElegida(int indice)
{
    if (indice == _elegida)
        return;
    const bool habia = _elegida >= 0;
    _anteriorElegida = _elegida;
    _elegida = indice;
    arrancarDesdeCero(_estilo);
    if (indice >= 0) {
        if (habia)
            moverA(_desliz, indice, 280ms);
        else
            _desliz->setValor(indice);
        moverA(_fundido, 1, 180ms);
    } else {
        moverA(_fundido, 0, 180ms);
    }
    update();
}

// How far a segment is into the chosen style, from 0 to 1. Going from segment 0 to 2, with the
// style animation at 0.25, segment 2 has 0.25, segment 0 has 0.75 and the others 0. An initial
// choice has 1 at once because the animation starts at its end.
double SelectorSegmentado::enfasis(int i) const
{
    const double v = std::clamp(_estilo->valor(), 0.0, 1.0);
    return (i == _elegida ? v : 0.0) + (i == _anteriorElegida && i != _elegida ? 1 - v : 0.0);
}

std::pair<double, double> SelectorSegmentado::salpicaduraEn(double radio, double t)
{
    // Crece con salida cúbica hasta cubrir el segmento mientras se apaga de 0,16 a nada.
    const double v = std::clamp(t, 0.0, 1.0);
    return {radio * Curva::salidaCubica()(v), 0.16 * (1 - v)};
}

SelectorSegmentado::Salpicadura SelectorSegmentado::salpicadura() const
{
    if (_segmentoTocado < 0 || _segmentoTocado >= _etiquetas.size() || _salpicadura->valor() >= 1)
        return {};
    const QRectF caja = cajaSegmento(_segmentoTocado);
    // The final radius is the distance from the touched point to the farthest corner, the smallest
    // circle that covers the segment wherever it was pressed.
    double lejos = 0;
    for (const QPointF esquina : {caja.topLeft(), caja.topRight(), caja.bottomLeft(), caja.bottomRight()})
        lejos = std::max(lejos, QLineF(_puntoTocado, esquina).length());
    const auto [radio, opacidad] = salpicaduraEn(lejos, _salpicadura->valor());
    return {_segmentoTocado, _puntoTocado, radio, opacidad};
}

// Splits the width equally inside a 3 px border. At 306 px with three segments each one is 100
// wide and segment 1 starts at x = 103. Counting at least one segment avoids dividing by zero when
// there are no labels.
QRectF SelectorSegmentado::cajaSegmento(int i) const
{
    const int n = std::max<int>(1, static_cast<int>(_etiquetas.size()));
    const double ancho = (width() - 6.0) / n;
    return {3 + ancho * i, 3, ancho, height() - 6.0};
}

QRectF SelectorSegmentado::cajaResalte() const
{
    if (opacidadResalte() <= 0)
        return {};
    const int n = std::max<int>(1, static_cast<int>(_etiquetas.size()));
    const double ancho = (width() - 6.0) / n;
    // Same geometry as cajaSegmento but with a fractional index: at 306 px and three segments, a
    // slide value of 1.5 puts the highlight at x = 153, halfway between segments 1 and 2.
    return {3 + ancho * _desliz->valor(), 3, ancho, height() - 6.0};
}

double SelectorSegmentado::opacidadResalte() const
{
    return _fundido->valor();
}

QSize SelectorSegmentado::sizeHint() const
{
    return {std::max(200, static_cast<int>(_etiquetas.size()) * 90), alto};
}

QSize SelectorSegmentado::minimumSizeHint() const
{
    return {static_cast<int>(_etiquetas.size()) * 30, alto};
}

// Returns -1 in the 3 px border. QRectF counts its edges as inside, so a point exactly on a shared
// edge goes to the segment on the left.
int SelectorSegmentado::indiceEn(QPointF punto) const
{
    for (int i = 0; i < _etiquetas.size(); ++i)
        if (cajaSegmento(i).contains(punto))
            return i;
    return -1;
}

// Layers go from back to front: base, hover tint, highlight, splash and labels. The labels come
// last so that no tint dulls their text.
void SelectorSegmentado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(TokensControles::grisClaro), 1));
    p.setBrush(QColor::fromRgba(Tokens::blanco));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    if (_encima >= 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(Tokens::negro, 0.03));
        p.drawRoundedRect(cajaSegmento(_encima), 8, 8);
    }
    if (const QRectF r = cajaResalte(); !r.isEmpty()) {
        p.setOpacity(opacidadResalte());
        p.setPen(QPen(Tokens::conAlfa(Tokens::rojoMarca, 0.55), 1));
        p.setBrush(Tokens::conAlfa(Tokens::rojoMarca, 0.08));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.setOpacity(1);
    }
    if (const Salpicadura s = salpicadura(); s.segmento >= 0 && s.opacidad > 0) {
        QPainterPath recorte;
        // The splash circle grows past the segment's sides, so it is clipped to the segment's
        // rounded shape to keep it off its neighbours.
        recorte.addRoundedRect(cajaSegmento(s.segmento), 8, 8);
        p.save();
        p.setClipPath(recorte);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(Tokens::rojoMarca, s.opacidad));
        p.drawEllipse(s.centro, s.radio, s.radio);
        p.restore();
    }
    for (int i = 0; i < _etiquetas.size(); ++i) {
        const QRectF caja = cajaSegmento(i).adjusted(6, 0, -6, 0);
        // Color y peso pasan de uno a otro estilo en 280 ms (el peso, a medio camino).
        const double e = enfasis(i);
        QFont f = Tokens::fuente(12.5, e >= 0.5 ? 700 : 600);
        p.setFont(f);
        const QFontMetricsF m(f);
        // The current value's segment carries a 5 px dot followed by a 4 px gap. Those 9 px are
        // taken from the room for the text and added to the width being centred, so dot and label
        // sit in the middle as one group.
        const double punto = i == _actual ? 9 : 0;
        const QString texto =
            m.elidedText(_etiquetas[i], Qt::ElideRight, std::max(0.0, caja.width() - punto));
        const double ancho = m.horizontalAdvance(texto) + punto;
        double x = caja.center().x() - ancho / 2;
        if (i == _actual) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(Tokens::textoApagado));
            p.drawEllipse(QPointF(x + 2.5, caja.center().y()), 2.5, 2.5);
            x += punto;
        }
        p.setPen(Tokens::mezclar(TokensControles::gris, Tokens::rojoMarca, e));
        p.drawText(QRectF(x, caja.top(), ancho, caja.height()), Qt::AlignLeft | Qt::AlignVCenter, texto);
    }
}

bool SelectorSegmentado::event(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        if (_actual >= 0 && indiceEn(ayuda->pos()) == _actual)
            QToolTip::showText(ayuda->globalPos(), u"Valor actual"_s, this);
        else
            QToolTip::hideText();
        // The event counts as handled even when no tip is shown, so the default tooltip handling
        // does not run for the other segments.
        return true;
    }
    return QWidget::event(evento);
}

void SelectorSegmentado::mouseMoveEvent(QMouseEvent* evento)
{
    const int i = indiceEn(evento->position());
    if (i != _encima) {
        _encima = i;
        update();
    }
}

void SelectorSegmentado::leaveEvent(QEvent*)
{
    _encima = -1;
    update();
}

void SelectorSegmentado::mousePressEvent(QMouseEvent* evento)
{
    // Pressing only starts the splash; the choice is reported on release.
    const int i = indiceEn(evento->position());
    if (i < 0 || evento->button() != Qt::LeftButton)
        return;
    // Sin movimiento la animación queda en su fin y no se pinta nada.
    _segmentoTocado = i;
    _puntoTocado = evento->position();
    arrancarDesdeCero(_salpicadura);
    update();
}

// The segment under the pointer at release is the one reported, and releasing outside all of them
// reports nothing. The widget does not change its own choice: the highlight moves when setElegida
// is called.
void SelectorSegmentado::mouseReleaseEvent(QMouseEvent* evento)
{
    const int i = indiceEn(evento->position());
    if (i >= 0 && evento->button() == Qt::LeftButton && _alTocar)
        _alTocar(i);
}

// ─── Entrada escalonada ─────────────────────────────────────────────────────────────────────────

Escalonado::Escalonado(int posicion, QWidget* fila, QWidget* padre)
    : QWidget(padre), _posicion(posicion), _fila(fila), _anim(new Animacion(duracion(posicion), this))
{
    fila->setParent(this);
    auto* efecto = new QGraphicsOpacityEffect(fila);
    efecto->setOpacity(0);
    // The row starts fully transparent, before the first placement, so it does not flash at full
    // opacity ahead of its entrance.
    fila->setGraphicsEffect(efecto);
    connect(_anim, &Animacion::cambiado, this, [this] { colocar(); });
    arrancarDesdeCero(_anim);
    // Places the row once directly, so its geometry and opacity are right whether or not starting
    // the animation has already sent a signal.
    colocar();
}

std::chrono::milliseconds Escalonado::duracion(int posicion)
{
    // Later rows run longer: position 0 takes 320 ms and position 3 takes 320 + 210 = 530 ms.
    return std::chrono::milliseconds(320 + 70 * posicion);
}

// Each row waits for a share of its own run before it starts to move. Position 2 waits 0.36 of 460
// ms, about 166 ms. From position 4 on (0.72) the share is capped at 0.6, because without a cap
// position 6 would have to start at 1.08, after its run had ended.
double Escalonado::valorEn(int posicion, double t)
{
    const double inicio = std::min(0.18 * posicion, 0.6);
    return Curva::intervalo(inicio, 1.0, Curva::salidaCubica())(std::clamp(t, 0.0, 1.0));
}

double Escalonado::valor() const
{
    return valorEn(_posicion, _anim->valor());
}

QSize Escalonado::sizeHint() const
{
    return _fila->sizeHint();
}

QSize Escalonado::minimumSizeHint() const
{
    return _fila->minimumSizeHint();
}

bool Escalonado::hasHeightForWidth() const
{
    // The size queries are passed on to the row, so a layout treats this wrapper as it would the
    // row itself, including text that wraps.
    return _fila->hasHeightForWidth();
}

int Escalonado::heightForWidth(int ancho) const
{
    return _fila->heightForWidth(ancho);
}

void Escalonado::resizeEvent(QResizeEvent*)
{
    colocar();
}

void Escalonado::colocar()
{
    const double v = valor();
    // The row rises into place from 8 px below: at a value of 0.5 it is still 4 px low. Its size
    // is always the wrapper's, so the surrounding layout does not move during the entrance.
    _fila->setGeometry(0, static_cast<int>(std::lround(8 * (1 - v))), width(), height());
    // Removing the effect also deletes it, so later calls, such as those from a resize, find none
    // and only update the geometry.
    if (auto* efecto = qobject_cast<QGraphicsOpacityEffect*>(_fila->graphicsEffect())) {
        // Acabada la entrada, sin efecto: la fila se pinta directamente.
        if (v >= 1)
            _fila->setGraphicsEffect(nullptr);
        else
            efecto->setOpacity(v);
    }
}

// ─── Presentación y confirmación ────────────────────────────────────────────────────────────────

QCoro::Task<std::optional<QVariant>> mostrarDialogoEscritura(QWidget* contexto, QWidget* contenido,
                                                             bool cerrarAlPulsarFuera)
{
    // Shared presentation for the write dialogs. Escape always closes them, while closing by a
    // press on the barrier is left to the caller; with motion turned off the card appears with no
    // transition.
    OpcionesModal opciones;
    opciones.colorBarrera = Tokens::conAlfa(Tokens::negro, DialogosEscritura::opacidadBarrera);
    opciones.sigmaDesenfoque = 3;
    opciones.cerrarAlPulsarFuera = cerrarAlPulsarFuera;
    opciones.cerrarConEscape = true;
    opciones.etiquetaBarrera = u"Cerrar"_s;
    opciones.transicion = movimientoActivo() ? Transicion::fundidoEscala(260ms, 0.92) : Transicion::ninguna();
    co_return co_await Dialogos::mostrar(contexto, contenido, opciones);
}

// Gives true when accepted, false when cancelled with the button, and nullopt when the dialog ends
// without a yes or no. Callers should send the order only on true: testing just whether the
// optional holds a value would take a cancel for a yes.
QCoro::Task<std::optional<bool>> confirmarEscritura(QWidget* contexto, QString accion, QString equipo,
                                                    QString parametro, QString pregunta,
                                                    std::optional<QString> antes,
                                                    std::optional<QString> despues, bool comando)
{
    using namespace DialogosEscrituraInterno;
    // Created without a parent; it is handed to the modal route at the end, and everything built
    // below hangs from it.
    auto* marco = new MarcoEscritura(anchoConfirmacion);
    marco->setObjectName(QString::fromLatin1(DialogosEscritura::nombreConfirmacion));
    // The header gets a right margin of 48 to stay clear of this icon. The icon is 48 wide and
    // sits 12 from the edge, so it starts 60 px in, while the header's content ends 22 + 48 = 70
    // px in, leaving 10 px between them.
    marco->setEsquina(new IconoPrecaucionAnimado);
    QVBoxLayout* columna = marco->columna();
    columna->addWidget(
        new CabeceraEscritura(comando ? DialogosEscritura::iconoToque : DialogosEscritura::iconoAjustes,
                              pregunta, equipo, marco, 48));
    if (!parametro.isEmpty()) {
        auto* nombre = texto(parametro, Tokens::fuente(13.5, 600), oscuro, marco);
        nombre->setObjectName(u"parametroEscritura"_s);
        nombre->setWordWrap(true);
        columna->addWidget(nombre);
    }
    // The pair needs both texts. If either is missing, a command shows the notice below instead
    // and a setpoint shows neither; a command that comes with both texts shows the pair and not
    // the notice.
    if (antes && despues) {
        auto* fila = new QHBoxLayout;
        fila->setSpacing(0);
        auto* ahora = new CajaValor(u"Ahora"_s, *antes, false, marco);
        ahora->setObjectName(u"cajaAhora"_s);
        auto* nuevo = new CajaValor(u"Nuevo"_s, *despues, true, marco);
        nuevo->setObjectName(u"cajaNuevo"_s);
        fila->addWidget(ahora, 1);
        fila->addWidget(new FlechaCambio(marco));
        fila->addWidget(nuevo, 1);
        columna->addLayout(fila);
    } else if (comando) {
        auto* aviso = new QWidget(marco);
        aviso->setObjectName(u"avisoComando"_s);
        aviso->setAttribute(Qt::WA_StyledBackground);
        // The rule names the box by its object name so that the border and background stay on it;
        // a bare declaration would be inherited by the glyph and the note inside.
        aviso->setStyleSheet(
            u"#avisoComando { background: "_s + Tokens::css(Tokens::conAlfa(Tokens::rojoMarca, 0.06).rgba()) +
            u"; border: 1px solid "_s + Tokens::css(Tokens::conAlfa(Tokens::rojoMarca, 0.25).rgba()) +
            u"; border-radius: 14px; }"_s);
        auto* fila = new QHBoxLayout(aviso);
        fila->setContentsMargins(14, 12, 14, 12);
        fila->setSpacing(10);
        fila->addWidget(glifo(DialogosEscritura::iconoEnviar, 18, Tokens::rojoMarca, aviso));
        auto* nota =
            texto(u"Se enviará al equipo en cuanto lo confirmes."_s, Tokens::fuente(13, 500), oscuro, aviso);
        nota->setWordWrap(true);
        fila->addWidget(nota, 1);
        columna->addWidget(aviso);
    }
    auto* info = new QHBoxLayout;
    info->setSpacing(6);
    info->addWidget(glifo(DialogosEscritura::iconoInfo, 14, apagado, marco));
    auto* real = texto(u"La orden llega al equipo real."_s, Tokens::fuente(11.5), apagado, marco);
    real->setObjectName(u"notaEquipoReal"_s);
    info->addWidget(real, 1);
    columna->addLayout(info);
    // The button callbacks hold a guarded pointer, so a click that arrives once the card is gone
    // does nothing instead of using a dangling one.
    QPointer<MarcoEscritura> vivo(marco);
    columna->addWidget(new BotonesEscritura(
        accion, comando ? DialogosEscritura::iconoEnviar : IconoMaterial(Iconos::check),
        [vivo] {
            if (vivo)
                Dialogos::cerrar(vivo, false);
        },
        [vivo] {
            if (vivo)
                Dialogos::cerrar(vivo, true);
        },
        marco));
    // La pregunta que envía la orden no se cierra con un toque fuera: un clic que se queda a unos
    // píxeles de la tarjeta no debe descartar en silencio lo que se iba a enviar. Se cierra con sus
    // botones (o Escape).
    const auto resultado = co_await mostrarDialogoEscritura(contexto, marco, false);
    // No result, or one that cannot be read as a bool, counts as not answered and is kept apart
    // from an explicit false.
    if (!resultado || !resultado->canConvert<bool>())
        co_return std::nullopt;
    co_return resultado->toBool();
}
