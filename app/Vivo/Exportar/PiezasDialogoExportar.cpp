/*
 * Hand-painted pieces of the export dialog: chips, format cards, notes, a folding section and a
 * scrolling grid of screen cards. A click only runs the callback given to the constructor; the
 * look of a chip or card changes when its owner calls a fijar method, which stores the new state
 * and starts the animations. Their cambiado signals ask for a repaint, directly in widgets and
 * through Notificador in the mark and the thumbnail, which are not widgets, and painting reads the
 * current animated values. Animations are children of the piece they serve, so they end with it.
 */
#include "PiezasDialogoExportar.h"

#include "Diagrama/Escena/MiniaturaDiagrama.h"
#include "Diagrama/Exportar/EleccionExportar.h"
#include "Diagrama/Exportar/ProporcionPantalla.h"
#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Temporizador.h"
#include "TokensExportar.h"

#include <QEnterEvent>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace PiezasDialogoExportarInterno {

namespace E = TokensExportar;

// t is clamped, so a value that overshoots gives one of the two ends instead of a colour beyond
// them.
QColor mezcla(const QColor& a, const QColor& b, double t)
{
    return Tokens::mezclar(a.rgba(), b.rgba(), std::clamp(t, 0.0, 1.0));
}

QColor acento(double alfa)
{
    return Tokens::conAlfa(E::acento, alfa);
}

// Una animación de 0 a 1 que sigue a un estado (elegido, encima) y repinta a su dueño en cada paso.
Animacion* seguidor(QWidget* dueno, int ms, bool inicial, Curva curva = Curva::salida())
{
    // The animation is a child of dueno and is destroyed with it. Its value is set before
    // connecting, so the starting state appears at once and asks for no repaint during
    // construction.
    auto* a = new Animacion(std::chrono::milliseconds(ms), dueno);
    a->setCurva(std::move(curva));
    a->setValor(inicial ? 1.0 : 0.0);
    QObject::connect(a, &Animacion::cambiado, dueno, [dueno] { dueno->update(); });
    return a;
}

void ir(Animacion* a, bool adelante)
{
    if (adelante)
        a->adelante();
    else
        a->atras();
}

} // namespace PiezasDialogoExportarInterno

// ─── Ficha ─────────────────────────────────────────────────────────────────────────────────────

FichaExportar::FichaExportar(QString texto, bool elegida, bool habilitada, std::function<void()> accion,
                             QWidget* padre)
    : QAbstractButton(padre), _elegida(elegida)
{
    using namespace PiezasDialogoExportarInterno;
    setText(texto);
    setAccessibleName(texto);
    setEnabled(habilitada);
    // Qt's own checked state is not used: the choice lives in _elegida, and a click alone does not
    // change it.
    setCheckable(false);
    setCursor(habilitada ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _color = seguidor(this, 180, elegida);
    connect(this, &QAbstractButton::clicked, this, [this, accion = std::move(accion)] {
        if (isEnabled() && accion)
            accion();
    });
}

// The guard lets the owner send the same state repeatedly without restarting the animation.
void FichaExportar::fijarElegida(bool elegida)
{
    if (elegida == _elegida)
        return;
    _elegida = elegida;
    PiezasDialogoExportarInterno::ir(_color, elegida);
    update();
}

QSize FichaExportar::sizeHint() const
{
    // Measured at weight 600 even when the chip is drawn at 500, so choosing it does not change
    // its size. A text 40 wide gives 40 + 24 + 2 = 66, the 24 being 12 on each side.
    const QFontMetricsF m(Tokens::fuente(12.5, 600));
    return QSize(qCeil(m.horizontalAdvance(text()) + 2 * 12 + 2), qCeil(m.height() + 2 * 8));
}

void FichaExportar::paintEvent(QPaintEvent*)
{
    using namespace PiezasDialogoExportarInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isEnabled() ? 1.0 : 0.4);
    const double t = _color->valor();
    // The half-pixel inset puts the 1-pixel outline on whole pixels and inside the widget.
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fondo = mezcla(QColor::fromRgba(E::fondoFicha), acento(E::alfaFichaElegida), t);
    if (isDown() && isEnabled())
        fondo = mezcla(fondo, QColor::fromRgba(E::texto), 0.06);
    p.setBrush(fondo);
    QColor borde = acento(E::alfaBordeElegido);
    // The border fades with t: at 0 it is fully transparent, so an unchosen chip shows none.
    borde.setAlphaF(static_cast<float>(borde.alphaF() * t));
    p.setPen(QPen(borde, 1));
    p.drawRoundedRect(caja, 9, 9);
    p.setPen(mezcla(QColor::fromRgba(E::texto), QColor::fromRgba(E::acento), t));
    // The weight changes at once with _elegida, while the colours follow t.
    p.setFont(Tokens::fuente(12.5, _elegida ? 600 : 500));
    p.drawText(rect(), Qt::AlignCenter, text());
}

// ─── Tarjeta de formato ──────────────────────────────────────────────────────────────────────

TarjetaFormatoExportar::TarjetaFormatoExportar(IconoMaterial icono, QString titulo, QString subtitulo,
                                               std::function<void()> accion, QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _titulo(std::move(titulo)), _subtitulo(std::move(subtitulo))
{
    using namespace PiezasDialogoExportarInterno;
    setAccessibleName(_titulo);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _color = seguidor(this, 200, false);
    // The icon grows on its own animation, with a duration and curve apart from those of the
    // colour.
    _escala = seguidor(this, 260, false, Curva::salidaAtras());
    connect(this, &QAbstractButton::clicked, this, [accion = std::move(accion)] {
        if (accion)
            accion();
    });
}

// Title and choice are compared separately, so a new title repaints the card even when the choice
// is the same, and then leaves the animations alone.
void TarjetaFormatoExportar::fijar(const QString& titulo, bool elegida)
{
    if (titulo != _titulo) {
        _titulo = titulo;
        setAccessibleName(titulo);
        update();
    }
    if (elegida == _elegida)
        return;
    _elegida = elegida;
    PiezasDialogoExportarInterno::ir(_color, elegida);
    PiezasDialogoExportarInterno::ir(_escala, elegida);
    update();
}

QSize TarjetaFormatoExportar::sizeHint() const
{
    // Margin 14, icon 24, gap 10, the wider of the two texts and margin 14: a title of 60 and a
    // subtitle of 90 ask for 152. paintEvent places things with the same numbers, so both must
    // change together.
    const QFontMetricsF t(Tokens::fuente(14, 700));
    const QFontMetricsF s(Tokens::fuente(11.5));
    const double alto = std::max(24.0, t.height() + s.height());
    return QSize(
        qCeil(14 + 24 + 10 + std::max(t.horizontalAdvance(_titulo), s.horizontalAdvance(_subtitulo)) + 14),
        qCeil(alto + 2 * 14));
}

// Leaves 40 for the text, 102 in all; paintEvent cuts longer texts with an ellipsis, so the card
// can shrink below its hint.
QSize TarjetaFormatoExportar::minimumSizeHint() const
{
    return QSize(14 + 24 + 10 + 40 + 14, sizeHint().height());
}

void TarjetaFormatoExportar::paintEvent(QPaintEvent*)
{
    using namespace PiezasDialogoExportarInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = _color->valor();
    const QRectF caja = QRectF(rect()).adjusted(0.7, 0.7, -0.7, -0.7);
    QColor fondo = mezcla(QColor::fromRgba(E::fondoFormato), acento(E::alfaFondoElegido), t);
    if (isDown())
        fondo = mezcla(fondo, QColor::fromRgba(E::acento), 0.06);
    QColor borde = acento(E::alfaBordeElegido);
    borde.setAlphaF(static_cast<float>(borde.alphaF() * t));
    p.setBrush(fondo);
    p.setPen(QPen(borde, 1.4));
    p.drawRoundedRect(caja, 12, 12);
    const QColor tinta = mezcla(QColor::fromRgba(E::texto), QColor::fromRgba(E::acento), t);
    const QColor gris = mezcla(QColor::fromRgba(E::textoGris), QColor::fromRgba(E::acento), t);
    // Chosen, the icon settles at 1.08 times its size, from 24 to 25.92, while its box stays at
    // 24, so the text beside it does not move.
    const double escala = 1.0 + 0.08 * _escala->valorCurvado();
    const QRectF icono(14, (height() - 24) / 2.0, 24, 24);
    _icono.pintar(p, icono, 24 * escala, gris, false);
    const QFont fuenteTitulo = Tokens::fuente(14, 700);
    const QFont fuenteSub = Tokens::fuente(11.5);
    const QFontMetricsF mt(fuenteTitulo);
    const QFontMetricsF ms(fuenteSub);
    const double x = icono.right() + 10;
    const double ancho = width() - x - 14;
    // Centres the two lines as one block: in a height of 60 with lines of 17 and 14, the title
    // starts at 14.5.
    const double y = (height() - mt.height() - ms.height()) / 2;
    p.setFont(fuenteTitulo);
    p.setPen(tinta);
    p.drawText(QRectF(x, y, ancho, mt.height()), Qt::AlignLeft | Qt::AlignVCenter,
               mt.elidedText(_titulo, Qt::ElideRight, ancho));
    p.setFont(fuenteSub);
    p.setPen(QColor::fromRgba(E::textoGris));
    p.drawText(QRectF(x, y + mt.height(), ancho, ms.height()), Qt::AlignLeft | Qt::AlignVCenter,
               ms.elidedText(_subtitulo, Qt::ElideRight, ancho));
}

// ─── Etiqueta, nota y aviso de fuentes ──────────────────────────────────────────────────────

QLabel* etiquetaExportar(const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(Tokens::fuente(11, 700, 0.8));
    l->setStyleSheet(u"color: "_s + Tokens::css(TokensExportar::etiqueta) + u";"_s);
    return l;
}

namespace PiezasDialogoExportarInterno {

// Draws only the rounded background; the text is a child label that notaExportar lays over it.
class CajaGris final : public QWidget
{
public:
    explicit CajaGris(QWidget* padre) : QWidget(padre) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(E::fondoNota));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

} // namespace PiezasDialogoExportarInterno

// Returns the box and hands its still empty label back through texto, for the caller to fill. The
// label belongs to the box and the box to padre, so texto is valid only while the box lives.
QWidget* notaExportar(QLabel*& texto, QWidget* padre)
{
    auto* caja = new PiezasDialogoExportarInterno::CajaGris(padre);
    auto* capa = new QVBoxLayout(caja);
    capa->setContentsMargins(12, 12, 12, 12);
    texto = new QLabel(caja);
    texto->setWordWrap(true);
    texto->setFont(Tokens::fuente(12.5));
    texto->setStyleSheet(u"color: "_s + Tokens::css(TokensExportar::textoGris) + u";"_s);
    capa->addWidget(texto);
    return caja;
}

AvisoFuentesExportar::AvisoFuentesExportar(QWidget* padre) : QWidget(padre)
{
    auto* fila = new QHBoxLayout(this);
    // The left margin, 12 + 18 + 10 = 40, keeps free the place where paintEvent draws the 18-pixel
    // icon at x 12.
    fila->setContentsMargins(12 + 18 + 10, 10, 12, 10);
    _texto = new QLabel(this);
    _texto->setWordWrap(true);
    _texto->setTextFormat(Qt::RichText);
    _texto->setFont(Tokens::fuente(12));
    _texto->setStyleSheet(u"color: "_s + Tokens::css(TokensExportar::texto) + u";"_s);
    fila->addWidget(_texto, 1);
}

// Both parts are escaped before being joined to the tags, because the label reads rich text: a
// font name with an ampersand or an angle bracket shows as written. An empty bold part adds no
// tags.
void AvisoFuentesExportar::fijar(const QStringList& fuentes)
{
    const auto [negrita, resto] = EleccionExportar::avisoFuentes(fuentes);
    QString html = u"<div style=\"line-height:140%\">"_s;
    if (!negrita.isEmpty())
        html += u"<b>"_s + negrita.toHtmlEscaped() + u"</b>"_s;
    html += resto.toHtmlEscaped() + u"</div>"_s;
    _texto->setText(html);
}

// The label holds HTML, so its content goes through a document to come out without tags, as the
// user reads it.
QString AvisoFuentesExportar::texto() const
{
    QTextDocument d;
    d.setHtml(_texto->text());
    return d.toPlainText();
}

void AvisoFuentesExportar::paintEvent(QPaintEvent*)
{
    using namespace PiezasDialogoExportarInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(acento(E::alfaAvisoFuentes));
    p.setPen(QPen(acento(E::alfaBordeAvisoFuentes), 1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    IconosExportar::fuente.pintar(p, QRectF(12, 10 + 1, 18, 18), 18, QColor::fromRgba(E::acento));
}

// ─── Sección animada ─────────────────────────────────────────────────────────────────────────

SeccionAnimada::SeccionAnimada(QWidget* contenido, int duracionMs, QWidget* padre)
    : QWidget(padre), _contenido(contenido), _anim(new Animacion(std::chrono::milliseconds(duracionMs), this))
{
    // The section takes ownership of the content, whoever its parent was. There is no layout
    // inside: resizeEvent places the content and the event filter listens for its changes of size.
    _contenido->setParent(this);
    _contenido->installEventFilter(this);
    _anim->setCurva(Curva::salidaCubica());
    _anim->setValor(0);
    // Each step makes the parent's layout ask sizeHint again; with the fixed vertical policy set
    // below, the section takes that height, and so it folds and unfolds.
    connect(_anim, &Animacion::cambiado, this, [this] { updateGeometry(); });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QWidget::setVisible(false);
}

// Opening shows the widget before it grows; closing keeps it visible while it shrinks and hides it
// at the end.
void SeccionAnimada::mostrar(bool visible)
{
    if (visible == _visible)
        return;
    _visible = visible;
    if (visible) {
        QWidget::setVisible(true);
        _anim->adelante();
    } else {
        _anim->atras();
    }
    // Connected on each change and used once. A closing reversed halfway may leave an earlier
    // callback pending, so it looks at _visible when it runs and hides only if the section is
    // still meant to be closed.
    connect(
        _anim, &Animacion::terminada, this,
        [this] {
            if (!_visible)
                QWidget::setVisible(false);
        },
        Qt::SingleShotConnection);
    updateGeometry();
}

// The height is that of the content times the curved progress: content 200 high at 0.5 gives 100.
// Word-wrapped content needs a width to know its height, so the current one is used, or the
// content's own hint while there is none.
QSize SeccionAnimada::sizeHint() const
{
    const int w = width() > 0 ? width() : _contenido->sizeHint().width();
    const int alto =
        _contenido->hasHeightForWidth() ? _contenido->heightForWidth(w) : _contenido->sizeHint().height();
    return QSize(_contenido->sizeHint().width(), qRound(alto * _anim->valorCurvado()));
}

// The minimum height equals the hint, so the layout does not squash the section halfway; the width
// may shrink to 0.
QSize SeccionAnimada::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

// The content gets its full height, anchored at the top. While the section is shorter, its edge
// clips the content, which therefore does not reflow at each step.
void SeccionAnimada::resizeEvent(QResizeEvent*)
{
    const int alto = _contenido->hasHeightForWidth() ? _contenido->heightForWidth(width())
                                                     : _contenido->sizeHint().height();
    _contenido->setGeometry(0, 0, width(), alto);
}

// With no layout in the section, a LayoutRequest from the content would not reach the parent's
// layout by itself; updateGeometry passes it on. The event is not consumed.
bool SeccionAnimada::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _contenido && evento->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::eventFilter(objeto, evento);
}

// ─── Marca ───────────────────────────────────────────────────────────────────────────────────

MarcaExportar::MarcaExportar(bool elegida, QObject* padre)
    : Notificador(padre), _elegida(elegida), _color(new Animacion(std::chrono::milliseconds(200), this)),
      _check(new Animacion(std::chrono::milliseconds(260), this))
{
    _color->setCurva(Curva::salida());
    _color->setValor(elegida ? 1 : 0);
    _check->setCurva(Curva::salidaAtras());
    // The tick leaves by a curve of its own, not by the entry curve run backwards.
    _check->setCurvaInversa(Curva::entrada().invertida());
    _check->setValor(elegida ? 1 : 0);
    connect(_color, &Animacion::cambiado, this, [this] { notificar(); });
    connect(_check, &Animacion::cambiado, this, [this] { notificar(); });
}

void MarcaExportar::fijar(bool elegida)
{
    if (elegida == _elegida)
        return;
    _elegida = elegida;
    PiezasDialogoExportarInterno::ir(_color, elegida);
    PiezasDialogoExportarInterno::ir(_check, elegida);
}

// The caller gives a box of side lado. Changes to the painter stay between save and restore, since
// the card goes on painting with it.
void MarcaExportar::pintar(QPainter& p, const QRectF& caja) const
{
    using namespace PiezasDialogoExportarInterno;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    SombraHorneada::pintar(p, caja, lado / 2, 4, QColor::fromRgba(E::sombraMarca));
    const double t = _color->valorCurvado();
    QColor fondo = QColor::fromRgba(E::blanco);
    fondo.setAlphaF(0.85f);
    p.setBrush(mezcla(fondo, QColor::fromRgba(E::acento), t));
    p.setPen(QPen(mezcla(QColor::fromRgba(E::bordeMarca), QColor::fromRgba(E::acento), t), 1.4));
    p.drawEllipse(caja.adjusted(0.7, 0.7, -0.7, -0.7));
    const double s = _check->valorCurvado();
    // A scale of 0 would leave a transform that cannot be inverted, so the tick is skipped while
    // it has no visible size.
    if (s > 0.001) {
        // The origin moves to the centre, so the tick, drawn from −7 to 7, grows from the middle.
        p.translate(caja.center());
        p.scale(s, s);
        IconosExportar::check.pintar(p, QRectF(-7, -7, 14, 14), 14, QColor::fromRgba(E::blanco));
    }
    p.restore();
}

// ─── Miniatura escalonada ─────────────────────────────────────────────────────────────────────

MiniaturaDiferida::MiniaturaDiferida(PantallaDiagrama pantalla, int indice, QObject* padre)
    : Notificador(padre), _pantalla(std::move(pantalla)), _espera(new Temporizador(this)),
      _brillo(new Animacion(std::chrono::milliseconds(1200), this)),
      _fundido(new Animacion(std::chrono::milliseconds(320), this))
{
    _espera->setUnaVez(true);
    connect(_espera, &Temporizador::disparado, this, [this] { llegar(); });
    // Thumbnails arrive one step apart, in cycles of 12: index 13 waits as long as index 1, so a
    // long list does not keep its last cards waiting.
    _espera->iniciar(std::chrono::milliseconds(retrasoMs + (indice % 12) * escalonMs));
    _brillo->repetir(false);
    _fundido->setCurva(Curva::salidaCubica());
    connect(_brillo, &Animacion::cambiado, this, [this] { notificar(); });
    connect(_fundido, &Animacion::cambiado, this, [this] { notificar(); });
}

void MiniaturaDiferida::llegar()
{
    // From here pintar reads _fundido. The shimmer is stopped so that it no longer asks for
    // repaints.
    _lista = true;
    _brillo->detener();
    _fundido->adelante();
    notificar();
}

// Crossfades by f: the shimmer at 1 − f and the image at f. At 0 only the shimmer is painted, at 1
// only the image.
void MiniaturaDiferida::pintar(QPainter& p, const QRectF& caja, double dpr)
{
    using namespace PiezasDialogoExportarInterno;
    const double f = _lista ? _fundido->valorCurvado() : 0.0;
    p.save();
    if (f < 1) {
        // El brillo: de la base al claro y a la base, de (3,2 v − 1,6, −0,3) a (3,2 v − 0,6, 0,3) en una
        // caja que va de −1 a 1.
        const double v = _brillo->valor();
        // Maps −1 to the left or top edge, 0 to the centre and 1 to the right or bottom. With v at
        // 0.5 the gradient runs from x 0 to x 1, its bright stop at 0.5; over a cycle that stop
        // goes from −1.1 to 2.1, in and out of the box.
        const auto aCaja = [&caja](double x, double y) {
            return QPointF(caja.left() + (x + 1) / 2 * caja.width(),
                           caja.top() + (y + 1) / 2 * caja.height());
        };
        QLinearGradient g(aCaja(3.2 * v - 1.6, -0.3), aCaja(3.2 * v - 0.6, 0.3));
        g.setColorAt(0, QColor::fromRgba(E::baseMiniatura));
        g.setColorAt(0.5, QColor::fromRgba(E::brilloMiniatura));
        g.setColorAt(1, QColor::fromRgba(E::baseMiniatura));
        p.setOpacity(1 - f);
        p.fillRect(caja, g);
    }
    if (f > 0) {
        const QSize espacio = (caja.size() * dpr).toSize();
        // The image is rendered on the first paint that needs it and kept; a new pixel size, from
        // a resize or another dpr, renders it again. A box of 140 × 79 at dpr 2 needs 280 × 158.
        // size() still counts device pixels after setDevicePixelRatio, so the comparison holds.
        if (_imagen.size() != espacio && !espacio.isEmpty()) {
            _imagen = miniaturaPantalla(_pantalla, espacio);
            _imagen.setDevicePixelRatio(dpr);
        }
        p.setOpacity(f);
        p.translate(caja.center());
        // Shrinks from 1.04 to 1 as it appears: 1.02 when f is 0.5.
        const double s = 1.04 - 0.04 * f;
        p.scale(s, s);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(-caja.width() / 2, -caja.height() / 2, caja.width(), caja.height()), _imagen);
    }
    p.restore();
}

// ─── Tarjeta de pantalla ─────────────────────────────────────────────────────────────────────

namespace PiezasDialogoExportarInterno {

// Shared by cajaMiniatura and the text row of paintEvent, which must agree on them.
constexpr double relleno = 5;
constexpr double altoNombre = 16;

} // namespace PiezasDialogoExportarInterno

TarjetaPantallaExportar::TarjetaPantallaExportar(PantallaDiagrama pantalla, int indice, bool actual,
                                                 bool elegida, std::function<void()> alternar, QWidget* padre)
    : QWidget(padre), _pantalla(std::move(pantalla)), _actual(actual), _elegida(elegida),
      _alternar(std::move(alternar))
{
    using namespace PiezasDialogoExportarInterno;
    setObjectName(u"pantallaExportar_"_s + _pantalla.id());
    setAccessibleName(textoNombre());
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    _miniatura = new MiniaturaDiferida(_pantalla, indice, this);
    _marca = new MarcaExportar(elegida, this);
    // The thumbnail and the mark cannot repaint themselves; their notices repaint the whole card.
    connect(_miniatura, &Notificador::cambiado, this, [this] { update(); });
    connect(_marca, &Notificador::cambiado, this, [this] { update(); });
    _color = seguidor(this, 200, elegida);
    _velo = new Animacion(std::chrono::milliseconds(200), this);
    // Opacity of the white veil: 0 when chosen, 0.28 when not, 0.12 when not chosen but under the
    // pointer. fijarElegida and the pointer events keep to these three values.
    _velo->setValor(elegida ? 0 : 0.28);
    connect(_velo, &Animacion::cambiado, this, [this] { update(); });
    _escala = seguidor(this, 140, false);
}

QString TarjetaPantallaExportar::textoNombre() const
{
    return _pantalla.nombre().isEmpty() ? u"Sin nombre"_s : _pantalla.nombre();
}

QString TarjetaPantallaExportar::textoProporcion() const
{
    // Exactly 1920 × 1080 has no label, and paintEvent then gives the name the whole row. Other
    // sizes, 3840 × 2160 included, get the text that ProporcionPantalla finds, or a fallback.
    if (_pantalla.ancho() == 1920 && _pantalla.alto() == 1080)
        return {};
    const auto p = ProporcionPantalla::de(_pantalla.tamano());
    return p ? p->texto : u"Otra"_s;
}

void TarjetaPantallaExportar::fijarElegida(bool elegida)
{
    if (elegida == _elegida)
        return;
    _elegida = elegida;
    _marca->fijar(elegida);
    PiezasDialogoExportarInterno::ir(_color, elegida);
    // A card unchosen by a click is still under the pointer, so its veil goes to 0.12 and not to
    // 0.28.
    _velo->animarHasta(elegida ? 0 : _encima ? 0.12 : 0.28);
    update();
}

// Takes 5 on each side and leaves 5 + 16 below for the name: a card of 150 × 120 gives 140 × 89 at
// (5, 5).
QRectF TarjetaPantallaExportar::cajaMiniatura() const
{
    using namespace PiezasDialogoExportarInterno;
    return QRectF(relleno, relleno, width() - 2 * relleno, height() - 2 * relleno - 5 - altoNombre);
}

void TarjetaPantallaExportar::resizeEvent(QResizeEvent*)
{
    update();
}

void TarjetaPantallaExportar::enterEvent(QEnterEvent* evento)
{
    _encima = true;
    if (!_elegida)
        _velo->animarHasta(0.12);
    update();
    QWidget::enterEvent(evento);
}

void TarjetaPantallaExportar::leaveEvent(QEvent* evento)
{
    _encima = false;
    // Leaving also drops the press, so a later release does not toggle the card.
    _pulsada = false;
    _escala->atras();
    if (!_elegida)
        _velo->animarHasta(0.28);
    update();
    QWidget::leaveEvent(evento);
}

void TarjetaPantallaExportar::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    _pulsada = true;
    _escala->adelante();
    evento->accept();
}

void TarjetaPantallaExportar::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || !_pulsada)
        return;
    _pulsada = false;
    _escala->atras();
    // Toggles only if the press began here and ends inside, so dragging out cancels it. The
    // callback goes last, with the press already cleared, and the card waits for fijarElegida to
    // change its look.
    if (rect().contains(evento->position().toPoint()) && _alternar)
        _alternar();
}

//   ╭ caja: relleno 5, radio 12 ─────────╮
//   │ ╭ miniatura, radio 8 ──────── (✓) ╮│  la marca a 5 de la esquina
//   │ │ velo blanco                      ││
//   │ │ [Ahora]                          ││  solo en la actual, a 5 de la esquina
//   │ ╰──────────────────────────────────╯│
//   │ Nombre de la pantalla         16:10 │  5 por debajo
//   ╰─────────────────────────────────────╯
void TarjetaPantallaExportar::paintEvent(QPaintEvent*)
{
    using namespace PiezasDialogoExportarInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Pressed, the card shrinks to 0.96 around its centre: the two translations move the origin
    // there and back, and a width of 150 is painted as 144.
    const double s = 1.0 - 0.04 * _escala->valorCurvado();
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(s, s);
    p.translate(-width() / 2.0, -height() / 2.0);
    const double t = _color->valorCurvado();
    const QRectF caja = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Sombra: del acento al 12 % elegida; negra al 6 % bajo el puntero.
    if (t > 0.001)
        SombraHorneada::pintar(p, caja.translated(0, 4), 12, 12, acento(E::alfaSombraPantalla * t));
    else if (_encima)
        SombraHorneada::pintar(p, caja.translated(0, 4), 12, 12, QColor::fromRgba(E::sombraPantalla));
    const QColor fondoSin = QColor::fromRgba(_encima ? E::fondoPantallaEncima : E::fondoPantalla);
    p.setBrush(mezcla(fondoSin, acento(E::alfaFondoElegido), t));
    p.setPen(QPen(mezcla(QColor::fromRgba(E::bordePantalla), acento(E::alfaBordePantalla), t), 1 + 0.6 * t));
    p.drawRoundedRect(caja, 12, 12);

    const QRectF m = cajaMiniatura();
    QPainterPath esquinas;
    esquinas.addRoundedRect(m, 8, 8);
    p.save();
    // The clip rounds the corners of thumbnail and veil; the restore further down removes it, so
    // the mark, its shadow and the name are not cut.
    p.setClipPath(esquinas);
    p.fillRect(m, QColor::fromRgba(E::baseMiniatura));
    // Ajustada a la caja con su proporción.
    const QSizeF tam = _pantalla.tamano().scaled(m.size(), Qt::KeepAspectRatio);
    // Centred, with bands where needed: 1920 × 1080 in 140 × 89 becomes 140 × 78.75, with 5.125
    // above and below, where the base colour shows.
    const QRectF ajustada(m.center() - QPointF(tam.width() / 2, tam.height() / 2), tam);
    _miniatura->pintar(p, ajustada, devicePixelRatioF());
    if (const double velo = _velo->valor(); velo > 0.001) {
        QColor blanco = QColor::fromRgba(E::blanco);
        blanco.setAlphaF(static_cast<float>(velo));
        p.fillRect(m, blanco);
    }
    p.restore();
    // Painted after the veil, so the mark keeps its full colour over an unchosen screen.
    _marca->pintar(p, QRectF(m.right() - 5 - MarcaExportar::lado, m.top() + 5, MarcaExportar::lado,
                             MarcaExportar::lado));
    if (_actual) {
        const QFont f = Tokens::fuente(10, 600);
        const QFontMetricsF mf(f);
        const QRectF etiqueta(m.left() + 5, m.bottom() - 5 - (mf.height() + 4),
                              mf.horizontalAdvance(u"Ahora"_s) + 12, mf.height() + 4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(E::etiquetaAhora));
        p.drawRoundedRect(etiqueta, 6, 6);
        p.setFont(f);
        p.setPen(QColor::fromRgba(E::blanco));
        p.drawText(etiqueta, Qt::AlignCenter, u"Ahora"_s);
    }
    // El nombre, y la proporción si no es 1920 × 1080.
    const QRectF linea(relleno + 2, m.bottom() + 5, width() - 2 * relleno - 4, altoNombre);
    const QString proporcion = textoProporcion();
    const QFont fp = Tokens::fuente(10.5);
    // Reserves the width of the proportion plus a gap of 6, so a long name is elided before
    // reaching it.
    const double anchoProporcion =
        proporcion.isEmpty() ? 0 : QFontMetricsF(fp).horizontalAdvance(proporcion) + 6;
    const QFont fn = Tokens::fuente(12, _elegida ? 600 : 500);
    p.setFont(fn);
    p.setPen(mezcla(QColor::fromRgba(E::texto), QColor::fromRgba(E::acento), t));
    p.drawText(linea.adjusted(0, 0, -anchoProporcion, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(fn).elidedText(textoNombre(), Qt::ElideRight, linea.width() - anchoProporcion));
    if (!proporcion.isEmpty()) {
        p.setFont(fp);
        p.setPen(QColor::fromRgba(E::textoGris));
        p.drawText(linea, Qt::AlignRight | Qt::AlignVCenter, proporcion);
    }
}

// ─── Rejilla ─────────────────────────────────────────────────────────────────────────────────

RejillaPantallasExportar::RejillaPantallasExportar(const QList<PantallaDiagrama>& ofrecidas,
                                                   const QString& actualId,
                                                   std::function<void(const QString&)> alternar,
                                                   QWidget* padre)
    : QWidget(padre), _area(new QScrollArea(this)), _lienzo(new QWidget)
{
    setObjectName(u"rejillaPantallasExportar"_s);
    _area->setFrameShape(QFrame::NoFrame);
    _area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of _lienzo, created without a parent. setWidget turns on the
    // background fill of its widget, so the fill must be switched off after this call.
    _area->setWidget(_lienzo);
    // The canvas keeps the size that colocar gives it, not that of the viewport.
    _area->setWidgetResizable(false);
    _area->viewport()->setAutoFillBackground(false);
    _lienzo->setAutoFillBackground(false);
    for (qsizetype i = 0; i < ofrecidas.size(); ++i) {
        const PantallaDiagrama& p = ofrecidas[i];
        // Cards start unchosen until fijarElegidas is called; each callback holds its own copy of
        // the id. The index sets the thumbnail's delay.
        _tarjetas.append(new TarjetaPantallaExportar(
            p, static_cast<int>(i), p.id() == actualId, false, [alternar, id = p.id()] { alternar(id); },
            _lienzo));
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Receives the whole choice, not a change; cards whose state is the same do nothing.
void RejillaPantallasExportar::fijarElegidas(const QStringList& elegidas)
{
    for (TarjetaPantallaExportar* t : _tarjetas)
        t->fijarElegida(elegidas.contains(t->id()));
}

// One column per 150 pixels, between 2 and 6: 496 gives 3, 200 gives 2 and 1200 gives 6.
int RejillaPantallasExportar::columnasPara(int ancho)
{
    return std::clamp(ancho / 150, 2, 6);
}

// Rows are rounded up: 7 cards in 3 columns make 3. Up to two rows the grid takes just their
// height; from three on it takes a fixed 326 and scrolls. With no cards the formula would give
// minus one gap, hence the max.
int RejillaPantallasExportar::heightForWidth(int ancho) const
{
    const int columnas = columnasPara(ancho);
    const auto n = static_cast<int>(_tarjetas.size());
    const int filas = (n + columnas - 1) / columnas;
    if (filas <= 2)
        return std::max(0, filas * altoCelda + (filas - 1) * separacion);
    return 326;
}

QSize RejillaPantallasExportar::sizeHint() const
{
    const int w = width() > 0 ? width() : 496;
    return QSize(w, heightForWidth(w));
}

// colocar runs only from here: the cards are all made in the constructor, so only a change of size
// can move them.
void RejillaPantallasExportar::resizeEvent(QResizeEvent*)
{
    _area->setGeometry(rect());
    colocar();
}

void RejillaPantallasExportar::colocar()
{
    const int alto = heightForWidth(width());
    // Compares the height on show with that of all the rows: rows × (cell + gap), less the last
    // gap. If they do not fit, the scroll bar's width is taken from the cards so that it does not
    // cover the last column.
    const bool desplaza = alto < (static_cast<int>(_tarjetas.size()) + columnasPara(width()) - 1) /
                                         columnasPara(width()) * (altoCelda + separacion) -
                                     separacion;
    const int ancho = width() - (desplaza ? _area->verticalScrollBar()->sizeHint().width() : 0);
    // Counted from the full width, like heightForWidth; with the reduced one the two could
    // disagree on the number of rows.
    const int columnas = columnasPara(width());
    const double celda = (ancho - (columnas - 1) * separacion) / static_cast<double>(columnas);
    int filas = 0;
    for (qsizetype i = 0; i < _tarjetas.size(); ++i) {
        // Fills row by row: in 3 columns, index 7 goes to column 1, row 2, counting from 0.
        const int c = static_cast<int>(i) % columnas;
        const int f = static_cast<int>(i) / columnas;
        filas = f + 1;
        _tarjetas[i]->setGeometry(
            QRectF(c * (celda + separacion), f * (altoCelda + separacion), celda, altoCelda).toAlignedRect());
    }
    // filas is the last row used plus one, or 0 with no cards, and then the height is 0.
    _lienzo->resize(ancho, std::max(0, filas * altoCelda + (filas - 1) * separacion));
}
