/*
 * Implements the floating live-chart window, the address label that can be pulled towards a chart,
 * and the arithmetic they use. Controller notices are gathered into one queued rebuild, which
 * hands the series to the chart. Position, appearance animation and drag state all meet in
 * `colocar`, the one place that moves, scales and fades the window, so code that changes one of
 * them calls it afterwards. Pointer handlers and the public drag methods share the same path, and
 * results leave through optional callbacks that are checked before each call.
 */
#include "VentanaGraficaFlotante.h"

#include "GraficaEnVivo.h"
#include "GraficaMapeadoController.h"
#include "TokensGraficaModbus.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace GeometriaVentanaGrafica {

// The inner max keeps the upper limit from going below zero, which std::clamp requires: in an area
// 300 wide, 300 − 440 becomes 0 and x stays at 0. In a 1000 × 700 area, (900, 600) becomes (560,
// 480). The reference height is used instead of the real one, so the corner does not shift as the
// contents grow.
QPointF acotar(QPointF punto, QSizeF area)
{
    return {std::clamp(punto.x(), 0.0, std::max(0.0, area.width() - ancho)),
            std::clamp(punto.y(), 0.0, std::max(0.0, area.height() - altoReferencia))};
}

// An area 600 high allows 480; one 200 high would give 160, so the 220 minimum applies.
double altoMaximo(QSizeF area)
{
    return std::max(0.8 * area.height(), double(altoReferencia));
}

double proximidad(QPointF esquina, QSizeF area)
{
    // With an area 900 high the factor rises from 0 at y = 270 to 1 at y = 380, when the reference
    // bottom edge reaches two thirds of the height.
    const double vertical =
        std::clamp(((esquina.y() + altoReferencia) - (area.height() * 2.0 / 3.0 - 110)) / 110.0, 0.0, 1.0);
    // Full at the left edge and zero from x = 230 on. Being a product, both factors must be high:
    // 0.8 across and 0.5 down give 0.4, which is below the docking threshold.
    const double horizontal = std::clamp(1 - esquina.x() / 230.0, 0.0, 1.0);
    return vertical * horizontal;
}

// Pads to four digits but does not cut longer values: 10 gives 0x000A and 65536 gives 0x10000. The
// prefix is added after toUpper so its x stays lowercase.
QString hexadecimal(int direccion)
{
    return u"0x"_s + QString::number(direccion, 16).toUpper().rightJustified(4, u'0');
}

QString textoDireccion(int direccion)
{
    return u"#"_s + QString::number(direccion) + u" "_s + hexadecimal(direccion);
}

} // namespace GeometriaVentanaGrafica

namespace G = GeometriaVentanaGrafica;

namespace {

// It is not a QAbstractButton; `arrastraDesde` recognises it because setCursor marks it with
// WA_SetCursor. Without its own cursor it would show the open hand of the background.
class BotonCerrarGrafica : public QWidget
{
public:
    explicit BotonCerrarGrafica(QWidget* padre) : QWidget(padre)
    {
        setFixedSize(26, 26);
        setCursor(Qt::PointingHandCursor);
        setObjectName(u"grafica-cerrar"_s);
    }
    std::function<void()> alPulsar;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        TokensGraficaModbus::cruz.pintar(p, QRectF(rect()), 18, QColor::fromRgba(TokensGraficaModbus::gris));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Releasing outside the button cancels the click. The last test matters because calling an
        // empty std::function throws.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && alPulsar)
            alPulsar();
    }
};

// Sets no cursor of its own, so `arrastraDesde` treats it as background.
class IconoTitulo : public QWidget
{
public:
    explicit IconoTitulo(QWidget* padre) : QWidget(padre) { setFixedSize(22, 22); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        TokensGraficaModbus::grafica.pintar(p, QRectF(rect()), 18,
                                            QColor::fromRgba(TokensGraficaModbus::rojo));
    }
};

} // namespace

// Members are initialised in the order the header declares them, so `_contenido` must stay
// declared before `_grafica`, which takes it as its parent.
VentanaGraficaFlotante::VentanaGraficaFlotante(ParametrosVentanaGrafica parametros,
                                               GraficaMapeadoController* controlador, QSize tamanoArea,
                                               QWidget* padre)
    : QWidget(padre), _parametros(parametros), _controlador(controlador), _tamanoArea(tamanoArea),
      _aparicion(new Animacion(milliseconds(320), this)), _efecto(new EfectoShell(this)),
      _contenido(new QWidget), _desplazable(new QScrollArea(this)), _grafica(new GraficaEnVivo(_contenido))
{
    setObjectName(u"ventana-grafica-"_s + QString::number(_parametros.esclavo));
    setFixedWidth(G::ancho);
    // La mano abierta solo donde una pulsación arrastra (`actualizarCursor`); la gráfica, sus chips y sus
    // campos llevan la flecha o su propio cursor.
    setMouseTracking(true);
    _aparicion->setDuracionInversa(milliseconds(200));
    _aparicion->setCurva(Curva::salidaAtras());
    _aparicion->setCurvaInversa(Curva::entradaCubica());

    auto* marco = new QVBoxLayout(this);
    // One pixel is left free on each side so the contents do not cover the border painted in
    // `paintEvent`; `sizeHint` adds those two pixels back.
    marco->setContentsMargins(1, 1, 1, 1);
    marco->addWidget(_desplazable);
    _desplazable->setFrameShape(QFrame::NoFrame);
    _desplazable->setWidgetResizable(true);
    _desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _desplazable->viewport()->setAutoFillBackground(false);
    _desplazable->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    // Sin el fondo que pone `setWidget`: un contenido opaco bajo el efecto de la aparición dejaba un
    // rectángulo negro (o lo de antes) donde la ventana aún no se dibujaba.
    AreaTransparente::ponerContenido(_desplazable, _contenido);
    _efecto->setMargen(12);
    setGraphicsEffect(_efecto);

    auto* columna = new QVBoxLayout(_contenido);
    columna->setContentsMargins(14, 10, 10, 14);
    columna->setSpacing(8);
    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(8);
    cabecera->addWidget(new IconoTitulo(_contenido));
    auto* titulo = new QLabel(this->titulo(), _contenido);
    titulo->setFont(Tokens::fuente(13.5, 700));
    titulo->setStyleSheet(u"color: "_s + QColor::fromRgba(TokensGraficaModbus::texto).name() + u";"_s);
    cabecera->addWidget(titulo, 1);
    auto* cerrar = new BotonCerrarGrafica(_contenido);
    // The callback is looked up at the moment of the click, so the owner can assign it after
    // construction.
    cerrar->alPulsar = [this] {
        if (onCerrar)
            onCerrar();
    };
    _cerrar = cerrar;
    cabecera->addWidget(cerrar);
    columna->addLayout(cabecera);
    columna->addWidget(_grafica);

    // The chart's callbacks hold a QPointer and not the raw pointer: if the controller is
    // destroyed first, they do nothing.
    QPointer<GraficaMapeadoController> vivo = _controlador;
    _grafica->onQuitar = [vivo](const ClaveSerieGrafica& c) {
        if (vivo)
            vivo->quitarSerie(c.tipo, c.direccion, c.mascara);
    };
    _grafica->alCambiarAlto = [this] { ajustarAlto(); };
    _grafica->onAgregarDireccion = [vivo](int tipo, int direccion) {
        if (vivo)
            vivo->agregarDireccionManual(tipo, direccion);
    };
    if (_controlador)
        connect(_controlador, &GraficaMapeadoController::cambiado, this,
                &VentanaGraficaFlotante::reconstruir);
    connect(_aparicion, &Animacion::cambiado, this, &VentanaGraficaFlotante::colocar);
    // The signal serves both directions, so the end of the appearance is filtered out by
    // `_cerrando`. A hidden window does not report either.
    connect(_aparicion, &Animacion::terminada, this, [this] {
        if (_cerrando && isVisible() && onCerrado)
            onCerrado();
    });
    _posicionPedida = QPointF(_parametros.posicion);
    _posicion = G::acotar(_posicionPedida, QSizeF(_tamanoArea));
    // The first fill is direct, not queued, so the chart has its data and the children their event
    // filter before the window is shown.
    reconstruirAhora();
}

VentanaGraficaFlotante::~VentanaGraficaFlotante() = default;

QString VentanaGraficaFlotante::titulo() const
{
    return u"Gráfica en vivo — esclavo "_s + QString::number(_parametros.esclavo);
}

QSize VentanaGraficaFlotante::sizeHint() const
{
    // The 2 is the top and bottom layout margin. Contents of 300 ask for 302; contents of 600 in
    // an area 600 high are held at 480 and the rest scrolls.
    const int alto = _contenido->sizeHint().height() + 2;
    return {G::ancho, std::min(alto, int(G::altoMaximo(QSizeF(_tamanoArea))))};
}

void VentanaGraficaFlotante::reconstruir()
{
    // Los avisos llegan con cada muestra, a veces muchos seguidos: se rehace una vez, tras los que esperan.
    if (_reconstruccionPendiente)
        return;
    _reconstruccionPendiente = true;
    // The queued call is tied to this object, so Qt drops it if the window is destroyed before it
    // runs.
    QMetaObject::invokeMethod(this, &VentanaGraficaFlotante::reconstruirAhora, Qt::QueuedConnection);
}

void VentanaGraficaFlotante::reconstruirAhora()
{
    // Cleared before the early return; otherwise the flag would stay set and `reconstruir` would
    // ignore every later notice.
    _reconstruccionPendiente = false;
    if (!_controlador)
        return;
    const std::size_t antes = _grafica->chips().size();
    _grafica->fijar(
        {_controlador->seriesParaGrafica(), _controlador->direccionPendiente(), _controlador->error()});
    // A different number of chips means new child widgets that still lack the filter.
    // `_filtrosPuestos` forces the first pass even when there are no chips. Installing the same
    // filter again does not duplicate it in Qt.
    if (_grafica->chips().size() != antes || !_filtrosPuestos) {
        _filtrosPuestos = true;
        for (QWidget* hijo : findChildren<QWidget*>())
            hijo->installEventFilter(this);
    }
}

void VentanaGraficaFlotante::ajustarAlto()
{
    // Forces the pending layout now, so that `sizeHint` measures the current contents and not the
    // previous ones.
    if (_contenido->layout())
        _contenido->layout()->activate();
    const int alto = sizeHint().height();
    if (alto != height())
        resize(G::ancho, alto);
}

void VentanaGraficaFlotante::fijarTamanoArea(QSize tamano)
{
    _tamanoArea = tamano;
    // Starts from the requested position, not the clamped one: with a requested x of 500, an area
    // narrowed to 700 puts it at 260, and widening it to 1000 brings it back to 500.
    _posicion = G::acotar(_posicionPedida, QSizeF(_tamanoArea));
    ajustarAlto();
    colocar();
}

void VentanaGraficaFlotante::mostrar()
{
    _posicion = G::acotar(_posicionPedida, QSizeF(_tamanoArea));
    ajustarAlto();
    show();
    raise();
    // Starts from zero even if the window had already been shown; `colocar` then applies that
    // starting state without waiting for an animation step.
    _aparicion->adelante(0.0);
    colocar();
}

void VentanaGraficaFlotante::fijarCerrando(bool cerrando, bool anclando)
{
    // Stored before the early return, so a window that is already closing can still switch between
    // flying to the corner and shrinking in place.
    _anclando = anclando;
    if (cerrando == _cerrando)
        return;
    _cerrando = cerrando;
    // Sin la marca a media animación de cierre, vuelve a crecer y no avisa del final.
    if (cerrando)
        _aparicion->atras();
    else
        _aparicion->adelante();
}

// Decides which cursor to show. It climbs from the deepest child under the point up to the window;
// where there is no child, as on the one-pixel border, the loop does not run and the point counts
// as background.
bool VentanaGraficaFlotante::arrastraDesde(QPoint punto) const
{
    if (!rect().contains(punto))
        return false;
    // Lo que toma el puntero por sí mismo no arrastra: el área de la gráfica (el punto tocado), los chips,
    // los botones y los campos.
    for (QWidget* w = childAt(punto); w && w != this; w = w->parentWidget()) {
        if (qobject_cast<AreaGraficaEnVivo*>(w) || qobject_cast<ChipSerieGrafica*>(w) ||
            qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            w->testAttribute(Qt::WA_SetCursor))
            return false;
    }
    return true;
}

void VentanaGraficaFlotante::actualizarCursor(std::optional<QPoint> punto)
{
    // Keeps the closed hand during the drag, whatever widget the pointer passes over.
    if (_arrastrando)
        return;
    // Without a point it asks for the global pointer position, because enter and leave events of
    // children do not come in this window's coordinates.
    setCursor(arrastraDesde(punto.value_or(mapFromGlobal(QCursor::pos()))) ? Qt::OpenHandCursor
                                                                           : Qt::ArrowCursor);
}

void VentanaGraficaFlotante::colocar()
{
    // Al anclarse o al volver del menú vuela entre su sitio y la esquina inferior izquierda del área, junto a
    // las gráficas ancladas; si no, aparece en su sitio.
    const double curvado = _aparicion->valorCurvado();
    // Travel and opacity need a value within 0..1, while the scale takes the unclamped one, so a
    // curve that goes past 1 shows up as size only.
    const double v = std::clamp(curvado, 0.0, 1.0);
    const bool vuela = _anclando || _parametros.desdeMenu;
    QPointF esquina = _posicion;
    // At v = 0 the corner is at (0, area height) and at v = 1 in its place. From (200, 100) in an
    // area 700 high, v = 0.5 gives (100, 400).
    if (vuela)
        esquina += (QPointF(0, _tamanoArea.height()) - _posicion) * (1 - v);
    move(esquina.toPoint());
    // Volando se encoge hacia su esquina de abajo a la izquierda; si no, crece en su sitio desde la de
    // arriba. Mientras se arrastra se ve un poco levantada.
    const double escala =
        (vuela ? 0.22 + 0.78 * curvado : 0.9 + 0.1 * curvado) * (_arrastrando ? 1.015 : 1.0);
    // When the curved value is 0 the scale is 0.22 if flying or 0.9 in place, and both reach 1 at
    // the end; dragging multiplies by 1.015.
    _efecto->setOpacidad(v);
    _efecto->setEscala(escala, vuela ? QPointF(0, 1) : QPointF(0, 0));
}

void VentanaGraficaFlotante::moverPosicion(QPointF delta)
{
    // Adds to the already clamped position, so movement beyond the edge is not accumulated: at x =
    // 0, −30 stays at 0 and a following +10 gives 10.
    _posicion = G::acotar(_posicion + delta, QSizeF(_tamanoArea));
    // From here on the user's position replaces the requested one, and it is what
    // `fijarTamanoArea` and `mostrar` will start from.
    _posicionPedida = _posicion;
    _proximidad = G::proximidad(_posicion, QSizeF(_tamanoArea));
    if (onProximidadAnclaje)
        onProximidadAnclaje(_proximidad > 0 ? std::optional<double>(_proximidad) : std::nullopt);
    colocar();
}

void VentanaGraficaFlotante::terminarArrastre()
{
    // Must come before `actualizarCursor`, which does nothing during a drag, and before `colocar`,
    // which would keep the raised scale.
    _arrastrando = false;
    _ultimoPuntero.reset();
    actualizarCursor();
    if (onProximidadAnclaje)
        onProximidadAnclaje(std::nullopt);
    // The last reading is kept before resetting the field, since it decides whether to dock.
    // `onAnclar` goes last, so a handler that closes the window finds the drag already finished.
    const double leida = _proximidad;
    _proximidad = 0;
    colocar();
    if (leida >= G::umbralAnclaje && onAnclar)
        onAnclar();
}

bool VentanaGraficaFlotante::eventFilter(QObject*, QEvent* evento)
{
    // A child that consumes the press would hide it from `mousePressEvent`; the filter brings the
    // window forward anyway and returns false so the child still receives the event.
    if (evento->type() == QEvent::MouseButtonPress && onTraerAlFrente)
        onTraerAlFrente();
    // Los hijos sin rastreo no pasan sus movimientos: al entrar en uno o salir de él se mira de nuevo.
    if (evento->type() == QEvent::Enter || evento->type() == QEvent::Leave)
        actualizarCursor();
    return false;
}

void VentanaGraficaFlotante::mousePressEvent(QMouseEvent* evento)
{
    if (onTraerAlFrente)
        onTraerAlFrente();
    // Any button brings the window to the front, but only the left one prepares a drag.
    if (evento->button() != Qt::LeftButton)
        return;
    _ultimoPuntero = evento->globalPosition();
}

void VentanaGraficaFlotante::mouseMoveEvent(QMouseEvent* evento)
{
    // With mouse tracking on, moves also arrive with no button pressed; they only refresh the
    // cursor.
    if (!_ultimoPuntero) {
        actualizarCursor(evento->position().toPoint());
        return;
    }
    // Global coordinates are needed because the window moves under the pointer and local ones
    // would move with it.
    const QPointF delta = evento->globalPosition() - *_ultimoPuntero;
    if (!_arrastrando) {
        // Below the threshold `_ultimoPuntero` is left untouched, so small moves add up from the
        // press point. The step that crosses it applies the whole distance, and the window does
        // not lag behind the pointer.
        if (delta.manhattanLength() < QApplication::startDragDistance())
            return;
        _arrastrando = true;
        setCursor(Qt::ClosedHandCursor);
        colocar();
    }
    _ultimoPuntero = evento->globalPosition();
    moverPosicion(delta);
}

void VentanaGraficaFlotante::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    const bool arrastraba = _arrastrando;
    _ultimoPuntero.reset();
    // A plain click never set `_arrastrando`, so it does not go through the docking check.
    if (arrastraba)
        terminarArrastre();
}

void VentanaGraficaFlotante::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Panel esmerilado: blanco translúcido con un borde fino y claro.
    p.setPen(QPen(QColor::fromRgba(TokensGraficaModbus::bordePanel), 1));
    p.setBrush(QColor::fromRgba(TokensGraficaModbus::panel));
    // The half-pixel inset centres the one-pixel line on the pixels. The second stroke follows the
    // same outline and is laid over this one.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    p.setPen(QPen(QColor::fromRgba(TokensGraficaModbus::bordeExterior), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

// --- Etiqueta de dirección ---

EtiquetaDireccion::EtiquetaDireccion(QWidget* padre)
    : QWidget(padre), _rebote(new Animacion(milliseconds(320), this))
{
    // Linear because the curve is applied by hand in the handler below; another one here would
    // bend the movement twice.
    _rebote->setCurva(Curva::lineal());
    connect(_rebote, &Animacion::cambiado, this, [this] {
        // Released at 60, a curve value of 0.5 leaves the pill at 30 and 1 brings it home. A value
        // above 1 takes it briefly to the left of its place.
        _desplazamiento = _desplazamientoSoltado * (1 - Curva::salidaAtras()(_rebote->valor()));
        update();
    });
}

void EtiquetaDireccion::fijar(int direccion, bool graficable, bool enGrafica,
                              std::optional<QColor> colorGrafica)
{
    _direccion = direccion;
    _graficable = graficable;
    _enGrafica = enGrafica;
    _color = colorGrafica;
    setCursor(puedeArrastrar() ? Qt::OpenHandCursor : Qt::ArrowCursor);
    // The width depends on the digits of the address, so the layout has to ask for `sizeHint`
    // again.
    updateGeometry();
    update();
}

QSize EtiquetaDireccion::sizeHint() const
{
    const QFontMetrics m(Tokens::fuente(12, 600));
    // Reserves the maximum pull of 92 to the right of the text, so the pulled pill is not cut off
    // at the widget's edge.
    return {m.horizontalAdvance(texto()) + 20 + int(G::tironMaximo), 24};
}

void EtiquetaDireccion::onUpdate(double dx, QPoint puntoPantalla)
{
    if (!puedeArrastrar())
        return;
    // A rebound still running would overwrite the displacement at its next step.
    _rebote->detener();
    // Pulling left from rest does nothing, and the right side stops at 92: from 80, a step of 20
    // gives 92.
    _desplazamiento = std::clamp(_desplazamiento + dx, 0.0, G::tironMaximo);
    _ultimaPosicion = puntoPantalla;
    update();
}

void EtiquetaDireccion::onFin()
{
    if (!puedeArrastrar())
        return;
    // Releasing at 56 makes the request with the last screen point received by `onUpdate`; at 55
    // the pill just returns.
    if (_desplazamiento >= G::tiron && alArrastrarAGrafica)
        alArrastrarAGrafica(_ultimaPosicion);
    rebotar();
}

// Returns the pill without making the request, however far it was pulled.
void EtiquetaDireccion::onCancelar()
{
    rebotar();
}

void EtiquetaDireccion::rebotar()
{
    // The starting point is kept apart because the animation rewrites `_desplazamiento` at each
    // step; computing from that field would compound the reduction.
    _desplazamientoSoltado = _desplazamiento;
    _rebote->adelante(0.0);
}

void EtiquetaDireccion::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && puedeArrastrar())
        _pulsado = evento->globalPosition();
}

void EtiquetaDireccion::mouseMoveEvent(QMouseEvent* evento)
{
    if (!_pulsado)
        return;
    const double dx = evento->globalPosition().x() - _pulsado->x();
    // After the press it holds the previous pointer position, so `onUpdate` receives increments
    // and not the total distance.
    _pulsado = evento->globalPosition();
    onUpdate(dx, evento->globalPosition().toPoint());
}

void EtiquetaDireccion::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || !_pulsado)
        return;
    _pulsado.reset();
    onFin();
}

void EtiquetaDireccion::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QString numero = u"#"_s + QString::number(_direccion);
    const QString hex = G::hexadecimal(_direccion);
    const QFont fuente = Tokens::fuente(12, 600);
    p.setFont(fuente);
    const QFontMetricsF m(fuente);
    // The 16 are the 8 pixels of padding on each side of the text.
    const double ancho = m.horizontalAdvance(numero + u" "_s + hex) + 16;
    const QRectF pastilla(_desplazamiento, 1, ancho, height() - 2);
    const QColor azul = QColor::fromRgba(TokensGraficaModbus::azul);
    QColor texto;
    QColor fondo;
    QColor colorHex;
    if (_enGrafica) {
        // A register in the chart takes its series colour, or blue if none was given, with a faint
        // background of the same tone.
        texto = _color.value_or(azul);
        fondo = texto;
        fondo.setAlphaF(0.12f);
        colorHex = texto;
        colorHex.setAlphaF(0.85f);
    } else {
        // The colour shows how near the request is: at 28 of 56, k = 0.5 gives a half-way tone and
        // a background alpha of 0.08. From 56 on it is fully blue, just where releasing makes the
        // request.
        const double k = std::clamp(_desplazamiento / G::tiron, 0.0, 1.0);
        const QColor normal = QColor::fromRgba(Tokens::textoFuerte);
        texto = QColor::fromRgbF(float(normal.redF() + (azul.redF() - normal.redF()) * k),
                                 float(normal.greenF() + (azul.greenF() - normal.greenF()) * k),
                                 float(normal.blueF() + (azul.blueF() - normal.blueF()) * k));
        fondo = texto;
        fondo.setAlphaF(float(0.16 * k));
        colorHex = QColor::fromRgba(Tokens::textoTenue);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fondo);
    p.drawRoundedRect(pastilla, pastilla.height() / 2, pastilla.height() / 2);
    p.setPen(texto);
    // Measured with the space included, so the hexadecimal, drawn apart in its own colour, starts
    // right after it.
    const double anchoNumero = m.horizontalAdvance(numero + u" "_s);
    p.drawText(QRectF(pastilla.left() + 8, 0, anchoNumero, height()), Qt::AlignLeft | Qt::AlignVCenter,
               numero);
    p.setPen(colorHex);
    p.drawText(QRectF(pastilla.left() + 8 + anchoNumero, 0, ancho, height()),
               Qt::AlignLeft | Qt::AlignVCenter, hex);
}
