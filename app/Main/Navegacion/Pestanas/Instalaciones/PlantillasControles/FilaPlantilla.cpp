/*
 * Draws one template row and turns mouse input on it into taps, drags and menu requests. The
 * labels and the handle are child widgets: what a label ignores climbs to the row, while the
 * handle keeps its own press and reports movement through signals. Both drag routes, handle and
 * long press, share _arrastrando and end in the same three arrastre signals, so a listener need
 * not know which one was used. setPlantilla rebuilds the labels, _colocar fits them to the width,
 * and paintEvent draws the background, disc and name around them. The fixed offsets in _colocar
 * and paintEvent must agree, because children and painted parts share one layout.
 */
#include "FilaPlantilla.h"

#include "TokensPlantillasControles.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;
namespace TPC = TokensPlantillasControles;

namespace FilaPlantillaInterno {

constexpr IconoMaterial iconoPlantilla{0xe97b};  // dashboard_customize
constexpr IconoMaterial iconoModelo{0xe322};     // memory
constexpr IconoMaterial iconoParametros{0xe896}; // checklist (list_alt)
constexpr IconoMaterial iconoEnlace{0xe157};     // link
constexpr IconoMaterial iconoAsa{0xe945};        // drag_indicator
constexpr IconoMaterial iconoOpciones{0xe5d4};   // more_vert
constexpr IconoMaterial iconoChevron{0xe5cc};    // chevron_right
constexpr int alto = 68;

// Interpolates each channel in a straight line: t = 0 gives a, t = 1 gives b, and a channel going
// from 0.8 to 0.4 is 0.6 at t = 0.5. Alpha is not carried over, so the result is opaque.
QColor mezcla(QRgb a, QRgb b, double t)
{
    const QColor x = QColor::fromRgba(a);
    const QColor y = QColor::fromRgba(b);
    return QColor::fromRgbF(float(x.redF() + (y.redF() - x.redF()) * t),
                            float(x.greenF() + (y.greenF() - x.greenF()) * t),
                            float(x.blueF() + (y.blueF() - x.blueF()) * t));
}

// El botón de los tres puntos, con un disco gris bajo el puntero.
class BotonOpciones final : public QAbstractButton
{
public:
    explicit BotonOpciones(QWidget* padre) : QAbstractButton(padre)
    {
        setObjectName(u"menuPlantilla"_s);
        setToolTip(u"Opciones"_s);
        setAccessibleName(u"Opciones"_s);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the button when the pointer enters or leaves; paintEvent reads
        // underMouse() and would otherwise keep a stale disc.
        setAttribute(Qt::WA_Hover);
        setFixedSize(36, 36);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(TPC::chip));
            p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
        }
        iconoOpciones.pintar(p, QRectF(rect()), 20, QColor::fromRgba(TPC::grisIcono));
    }
};

} // namespace FilaPlantillaInterno

// ─── Etiqueta ───────────────────────────────────────────────────────────────────────────────────

EtiquetaPlantilla::EtiquetaPlantilla(IconoMaterial icono, QString texto, bool apagada,
                                     std::function<void()> alTocar, QWidget* padre)
    : QWidget(padre), _icono(icono), _texto(std::move(texto)), _apagada(apagada), _alTocar(std::move(alTocar))
{
    setObjectName(u"etiquetaPlantilla"_s);
    setAccessibleName(_texto);
    // Whether a callback was given is what makes the label tappable: the same test picks the
    // cursor, the colours, the chevron and who keeps the mouse press.
    if (_alTocar) {
        setCursor(Qt::PointingHandCursor);
        setToolTip(u"Ver en qué instalaciones y equipos se aplica"_s);
    }
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

// Adds up the parts that paintEvent places: 8 margin, 14 icon, 4 gap, text, 14 slack, 16 for the
// chevron if tappable, 8 margin. A text 50.2 wide rounds up to 51, giving 99 without an action and
// 115 with one.
QSize EtiquetaPlantilla::sizeHint() const
{
    // Con holgura: el pintor de la ventana mide el texto algo más ancho que las métricas sin dispositivo.
    const QFontMetricsF fm(Tokens::fuente(12, 500), this);
    const int ancho =
        8 + 14 + 4 + int(std::ceil(fm.horizontalAdvance(_texto))) + 14 + (_alTocar ? 16 : 0) + 8;
    return {ancho, 22};
}

void EtiquetaPlantilla::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // An action wins over the muted look: with a callback, _apagada has no effect on the colours.
    const QRgb fondo = _alTocar ? TPC::acentoSuave : (_apagada ? TPC::chipApagado : TPC::chip);
    const QRgb tinta = _alTocar ? TPC::acento : (_apagada ? TPC::textoApagado : TPC::textoChip);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(fondo));
    p.drawRoundedRect(QRectF(rect()), 6, 6);
    _icono.pintar(p, QRectF(8, 0, 14, height()), 14, QColor::fromRgba(tinta));
    const QFont f = Tokens::fuente(12, 500);
    p.setFont(f);
    p.setPen(QColor::fromRgba(tinta));
    // 8 margin + 14 icon + 4 gap, the same sum sizeHint uses. Change both together, or texts start
    // being elided at their preferred width.
    const double x = 26;
    const double finTexto = width() - 8 - (_alTocar ? 16 : 0);
    // _colocar may squeeze the label below its size hint, so the text width is clamped at zero and
    // the text elided to fit.
    const double ancho = std::max(0.0, finTexto - x);
    p.drawText(QRectF(x, 0, ancho, height()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(f).elidedText(_texto, Qt::ElideRight, ancho));
    if (_alTocar)
        FilaPlantillaInterno::iconoChevron.pintar(p, QRectF(finTexto, 0, 16, height()), 14,
                                                  QColor::fromRgba(tinta));
}

void EtiquetaPlantilla::mousePressEvent(QMouseEvent* evento)
{
    // Con acción, el toque es suyo y no de la fila (que lo tomaría por el principio de un arrastre).
    if (_alTocar && evento->button() == Qt::LeftButton)
        evento->accept();
    else
        evento->ignore();
}

// The action runs only if the button is released inside the label, so sliding off cancels it. An
// ignored release climbs to the row, which needs it to finish a press that began on a label
// without action.
void EtiquetaPlantilla::mouseReleaseEvent(QMouseEvent* evento)
{
    if (_alTocar && evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint())) {
        evento->accept();
        _alTocar();
        return;
    }
    evento->ignore();
}

// ─── Asa ────────────────────────────────────────────────────────────────────────────────────────

AsaPlantilla::AsaPlantilla(QWidget* padre) : QWidget(padre)
{
    setObjectName(u"asaPlantilla"_s);
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(u"Arrastrar"_s);
}

void AsaPlantilla::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    FilaPlantillaInterno::iconoAsa.pintar(p, QRectF(rect()), 20, QColor::fromRgba(TPC::textoApagado));
}

// Accepting the left press keeps it from the row, so the row's long-press timer does not start for
// a drag made with the handle. Other buttons take the default path.
void AsaPlantilla::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(evento);
    _pulsada = true;
    setCursor(Qt::ClosedHandCursor);
    evento->accept();
}

void AsaPlantilla::mouseMoveEvent(QMouseEvent* evento)
{
    // There is no distance threshold: the first move after the press is reported. Coordinates are
    // global because the receiver works outside the handle's own space.
    if (_pulsada)
        emit movido(evento->globalPosition().toPoint());
}

// soltado is emitted even if the handle was pressed and released without moving; the row filters
// that case out through _arrastrando.
void AsaPlantilla::mouseReleaseEvent(QMouseEvent* evento)
{
    if (!_pulsada)
        return;
    _pulsada = false;
    setCursor(Qt::OpenHandCursor);
    emit soltado(evento->globalPosition().toPoint());
}

// ─── Fila ───────────────────────────────────────────────────────────────────────────────────────

FilaPlantilla::FilaPlantilla(QWidget* padre)
    : QWidget(padre), _asa(new AsaPlantilla(this)), _menu(new FilaPlantillaInterno::BotonOpciones(this)),
      _etiquetas(new QWidget(this)), _animDestaque(new Animacion(std::chrono::milliseconds(250), this)),
      _pulsacionLarga(new Temporizador(this))
{
    setObjectName(u"filaPlantilla"_s);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(FilaPlantillaInterno::alto);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _animDestaque->setDuracionInversa(std::chrono::milliseconds(700));
    _animDestaque->setCurva(Curva::salida());
    // cambiado triggers a repaint on each animation step; the tint itself is read from the
    // animation in paintEvent, not stored.
    connect(_animDestaque, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_menu, &QAbstractButton::clicked, this, &FilaPlantilla::menuPedido);
    _pulsacionLarga->setUnaVez(true);
    _pulsacionLarga->setIntervalo(std::chrono::milliseconds(260));
    // Fires once, 260 ms after a press that was neither released nor moved too far. The start
    // point is where the press happened, in row coordinates, so a listener can keep the grabbed
    // spot under the pointer.
    connect(_pulsacionLarga, &Temporizador::disparado, this, [this] {
        if (_pulsada && !_arrastrando) {
            _arrastrando = true;
            emit arrastreEmpezado(_puntoPulsado);
        }
    });
    // The handle has no start signal, so its first move opens the drag here. That same move is
    // then also sent as arrastreMovido, so listeners get a start before any position.
    connect(_asa, &AsaPlantilla::movido, this, [this](QPoint global) {
        if (!_arrastrando) {
            _arrastrando = true;
            emit arrastreEmpezado(mapFromGlobal(global));
        }
        emit arrastreMovido(global);
    });
    connect(_asa, &AsaPlantilla::soltado, this, [this](QPoint global) {
        // A click on the handle without movement never opened a drag, so there is none to close.
        if (!_arrastrando)
            return;
        _arrastrando = false;
        emit arrastreSoltado(global);
    });
}

void FilaPlantilla::setPlantilla(const PlantillaControles& plantilla)
{
    // The second condition covers the first call: a template equal to the default-constructed one
    // would look unchanged while no labels exist yet.
    if (plantilla == _plantilla && !_etiquetas->children().isEmpty())
        return;
    _plantilla = plantilla;
    setAccessibleName(_plantilla.nombre);
    _reconstruirEtiquetas();
    update();
}

void FilaPlantilla::setDestacada(bool destacada)
{
    if (destacada == _destacada)
        return;
    _destacada = destacada;
    if (destacada)
        _animDestaque->adelante();
    else
        _animDestaque->atras();
}

// The widget owns its graphics effect and deletes it when another, or null, is set. _efecto is
// therefore a borrowed pointer and must be cleared along with it, since opacidad() reads it.
void FilaPlantilla::setArrastrada(bool arrastrada)
{
    if (arrastrada == _arrastrada)
        return;
    _arrastrada = arrastrada;
    if (arrastrada) {
        _efecto = new QGraphicsOpacityEffect(this);
        _efecto->setOpacity(0.35);
        setGraphicsEffect(_efecto);
    } else {
        setGraphicsEffect(nullptr);
        _efecto = nullptr;
    }
}

double FilaPlantilla::opacidad() const
{
    return _efecto ? _efecto->opacity() : 1.0;
}

double FilaPlantilla::destaque() const
{
    return _animDestaque->valorCurvado();
}

QList<EtiquetaPlantilla*> FilaPlantilla::etiquetas() const
{
    return _etiquetas->findChildren<EtiquetaPlantilla*>(Qt::FindDirectChildrenOnly);
}

// Deletes the old labels and creates up to three: the model if it has a name, the parameter count,
// and the usage. The last one is tappable only when at least one device uses the template; with 0
// it reads "Sin aplicar" and is muted.
void FilaPlantilla::_reconstruirEtiquetas()
{
    using namespace FilaPlantillaInterno;
    // Deleted at once rather than with deleteLater, because _colocar lists the children right
    // afterwards and would still lay out the old ones.
    qDeleteAll(_etiquetas->findChildren<EtiquetaPlantilla*>(Qt::FindDirectChildrenOnly));
    QList<EtiquetaPlantilla*> nuevas;
    if (_plantilla.modeloNombre && !_plantilla.modeloNombre->isEmpty())
        nuevas << new EtiquetaPlantilla(iconoModelo, *_plantilla.modeloNombre, false, {}, _etiquetas);
    const qsizetype n = _plantilla.parametros.size();
    nuevas << new EtiquetaPlantilla(iconoParametros,
                                    QString::number(n) + (n == 1 ? u" parámetro"_s : u" parámetros"_s), false,
                                    {}, _etiquetas);
    const int u = _plantilla.usos;
    if (u > 0) {
        // The callback holds a guarded pointer, so it does not emit on a row that is already gone.
        QPointer<FilaPlantilla> yo(this);
        nuevas << new EtiquetaPlantilla(
            iconoEnlace, QString::number(u) + (u == 1 ? u" equipo"_s : u" equipos"_s), false,
            [yo] {
                if (yo)
                    emit yo->usosPedidos();
            },
            _etiquetas);
    } else {
        nuevas << new EtiquetaPlantilla(iconoEnlace, u"Sin aplicar"_s, true, {}, _etiquetas);
    }
    // Children added to a parent that is already visible stay hidden until shown. _colocar comes
    // after, since it may hide the ones that do not fit.
    for (EtiquetaPlantilla* e : nuevas)
        e->show();
    _colocar();
}

// Places the handle, the menu and the labels by hand. In a row 520 wide the menu sits at x = 476,
// so the labels get from 80 to 468, that is 388 pixels.
void FilaPlantilla::_colocar()
{
    _asa->setGeometry(4, (height() - 40) / 2, 28, 40);
    _menu->move(width() - _menu->width() - 8, (height() - _menu->height()) / 2);
    const int x = 32 + 36 + 12;
    const int derecha = _menu->x() - 8;
    _etiquetas->setGeometry(x, 36, std::max(0, derecha - x), 24);
    int xe = 0;
    // Labels go left to right in creation order, each taking its preferred width or whatever is
    // left. With 388 available and hints of 150, 130 and 120, they start at 0, 156 and 292, and
    // the third is cut to 96 and elides its text. One left with under 40 is hidden, as little more
    // than its icon would fit.
    for (EtiquetaPlantilla* e : etiquetas()) {
        const int ancho = std::min(e->sizeHint().width(), std::max(0, _etiquetas->width() - xe));
        e->setGeometry(xe, 0, ancho, 22);
        e->setVisible(ancho >= 40);
        xe += ancho + 6;
    }
}

void FilaPlantilla::resizeEvent(QResizeEvent*)
{
    _colocar();
}

bool FilaPlantilla::encima() const
{
    return _encima && rect().contains(mapFromGlobal(_puntero));
}

void FilaPlantilla::enterEvent(QEnterEvent* evento)
{
    _encima = true;
    _puntero = evento->globalPosition().toPoint();
    update();
}

// Hover events, enabled by WA_Hover, arrive without mouse tracking and with no button pressed,
// which keeps _puntero current while the pointer merely passes over. The event then goes on to the
// normal handling.
bool FilaPlantilla::event(QEvent* evento)
{
    if (evento->type() == QEvent::HoverMove || evento->type() == QEvent::HoverEnter)
        _puntero = mapToGlobal(static_cast<QHoverEvent*>(evento)->position()).toPoint();
    return QWidget::event(evento);
}

void FilaPlantilla::hideEvent(QHideEvent*)
{
    // A row hidden under the pointer must not reappear with the hover tint. No repaint is
    // requested because it is no longer visible.
    _encima = false;
}

void FilaPlantilla::leaveEvent(QEvent*)
{
    _encima = false;
    update();
}

// A left press may become a tap or a drag; the timer decides. The press point is kept both as the
// drag origin and as the reference for measuring movement.
void FilaPlantilla::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(evento);
    _pulsada = true;
    _puntoPulsado = evento->position().toPoint();
    _pulsacionLarga->iniciar();
    evento->accept();
}

void FilaPlantilla::mouseMoveEvent(QMouseEvent* evento)
{
    if (!_pulsada)
        return;
    if (_arrastrando) {
        emit arrastreMovido(evento->globalPosition().toPoint());
        return;
    }
    // Moverse antes de la pulsación larga no arrastra: es un toque que se desliza.
    if ((evento->position().toPoint() - _puntoPulsado).manhattanLength() > 8)
        _pulsacionLarga->detener();
}

// Ends the press as either a drop or a tap, never both. The timer is stopped first so that it
// cannot open a drag once the button is up.
void FilaPlantilla::mouseReleaseEvent(QMouseEvent* evento)
{
    if (!_pulsada)
        return;
    _pulsada = false;
    _pulsacionLarga->detener();
    if (_arrastrando) {
        // The flags are cleared before emitting and no member is touched afterwards, since a
        // listener may reorder or rebuild the rows in response.
        _arrastrando = false;
        emit arrastreSoltado(evento->globalPosition().toPoint());
        return;
    }
    if (rect().contains(evento->position().toPoint()))
        emit tocada();
}

void FilaPlantilla::paintEvent(QPaintEvent*)
{
    using namespace FilaPlantillaInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const bool encimaAhora = encima();
    const QColor base = QColor::fromRgba(encimaAhora ? TPC::encima : TPC::tarjeta);
    const double t = _animDestaque->valorCurvado();
    // The highlight is mixed over the base colour, so a highlighted row under the pointer fades
    // from the hover tone rather than from the card tone.
    p.fillRect(rect(), t > 0 ? mezcla(base.rgba(), TPC::acentoSuave, t) : base);
    // The disc spans 32 to 68; adding 12 gives 80, the same left edge _colocar computes for the
    // labels, so name and labels line up.
    const QRectF disco(32, (height() - 36) / 2.0, 36, 36);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(encimaAhora ? TPC::acentoSuave : TPC::disco));
    p.drawEllipse(disco);
    iconoPlantilla.pintar(p, disco, 20, QColor::fromRgba(encimaAhora ? TPC::acento : TPC::grisIcono));
    const double x = disco.right() + 12;
    // The name stops 8 pixels before the menu button, matching the right limit of the labels; the
    // clamp covers rows too narrow for any text.
    const double ancho = std::max(0.0, _menu->x() - 8 - x);
    const QFont f = Tokens::fuente(14.5, 600);
    p.setFont(f);
    p.setPen(QColor::fromRgba(TPC::texto));
    p.drawText(QRectF(x, 10, ancho, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(f).elidedText(_plantilla.nombre, Qt::ElideRight, ancho));
}

// Paints on a painter owned by the caller, so its state is saved and restored around the rotation
// and the pen, brush and font changes.
void pintarTarjetaArrastre(QPainter& p, const QRectF& caja, const QString& nombre)
{
    using namespace FilaPlantillaInterno;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The origin moves to the centre so that the tilt of -0.025 radians, about 1.4 degrees
    // anticlockwise, turns the card about its middle. From here on, coordinates are relative to
    // that centre.
    p.translate(caja.center());
    p.rotate(-0.025 * 180.0 / M_PI);
    const QRectF r(-caja.width() / 2, -caja.height() / 2, caja.width(), caja.height());
    // Fakes a blurred shadow with three stacked rectangles, from widest and faintest to narrowest
    // and strongest. The first, i = 3, is 5 lower, 3 larger on each side, with radius 17 and alpha
    // 0.083; the last has alpha 0.25.
    for (int i = 3; i >= 1; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(TPC::sombra, 0.25 / i));
        p.drawRoundedRect(r.translated(0, 2 + i).adjusted(-i, -i, i, i), 14 + i, 14 + i);
    }
    p.setBrush(QColor::fromRgba(TPC::tarjeta));
    p.setPen(QPen(Tokens::conAlfa(TPC::acento, 0.35), 1.5));
    p.drawRoundedRect(r, 14, 14);
    const QRectF disco(r.left() + 12, r.center().y() - 16, 32, 32);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TPC::acentoSuave));
    p.drawEllipse(disco);
    iconoPlantilla.pintar(p, disco, 18, QColor::fromRgba(TPC::acento));
    const QFont f = Tokens::fuente(14, 600);
    p.setFont(f);
    p.setPen(QColor::fromRgba(TPC::texto));
    const double x = disco.right() + 10;
    const double ancho = std::max(0.0, r.right() - 12 - x);
    p.drawText(QRectF(x, r.top(), ancho, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(f).elidedText(nombre, Qt::ElideRight, ancho));
    p.restore();
}
