/*
 * Shows the active alarm notices in a floating glass panel that can be dragged and resized over
 * the application. `VentanaAvisosVelmora` holds position, size and state: gestures write to it
 * through `colocar`, and its `cambiado` signal makes the panel lay itself out again. The layer
 * creates the panel while that state is floating and masks itself to the panel's area. Closing
 * takes two steps: the reverse animation runs first, and its end calls `terminarCierre`. The
 * blurred backdrop is a stored image, captured outside painting and renewed when something beneath
 * repaints.
 */
#include "CapaVentanaAvisosVelmora.h"

#include "AlarmasVelmoraServicio.h"
#include "PiezasAvisosVelmora.h"
#include "TokensAvisos.h"
#include "VentanaAvisosVelmora.h"

#include "Kit/Efectos/CristalLiquido.h"
#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Flotantes/BotonCerrarFlotante.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Kit/Tokens.h"
#include "Plataforma/Activos.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Desenfoque.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace MedidasVentanaAvisos {

// Lowering the minimum to the layer's size also keeps the lower bound from exceeding the upper
// one, which `qBound` requires. A layer 200 wide, if narrower than `anchoMinimo`, gives exactly
// 200.
QSizeF tamano(QSizeF pedido, QSizeF area)
{
    // Con una capa menor que el mínimo manda la capa.
    const double w = qBound(qMin(anchoMinimo, area.width()), pedido.width(), qMax(0.0, area.width()));
    const double h = qBound(qMin(altoMinimo, area.height()), pedido.height(), qMax(0.0, area.height()));
    return {w, h};
}

// In an area 800 wide, a panel of 300 asked to sit at x = 600 lands at 500. If the panel is larger
// than the area the upper bound becomes 0 and it stays at the origin.
QPointF acotar(QPointF p, QSizeF s, QSizeF area)
{
    return {qBound(0.0, p.x(), qMax(0.0, area.width() - s.width())),
            qBound(0.0, p.y(), qMax(0.0, area.height() - s.height()))};
}

// The top left corner stays fixed, so the limit is the room left to the right and below. At x =
// 500 in an area of 800 there are 300 left: a width of 280 dragged by 50 stops at 300. Near the
// edge that room may be less than the minimum, and then the room wins.
QSizeF redimensionar(QSizeF s, QPointF p, QPointF delta, QSizeF area)
{
    const double maxW = qMax(0.0, area.width() - p.x());
    const double maxH = qMax(0.0, area.height() - p.y());
    return {qBound(qMin(anchoMinimo, maxW), s.width() + delta.x(), maxW),
            qBound(qMin(altoMinimo, maxH), s.height() + delta.y(), maxH)};
}

} // namespace MedidasVentanaAvisos

namespace CapaVentanaAvisosVelmoraInterno {

// Corner radius of the panel, shared by the glass, the veil, the border and, enlarged, the shadow.
constexpr double radio = 24;
constexpr double sigma = 24;
// Lo de debajo se desenfoca a un octavo de su tamaño: con sigma 24 el aspecto es el mismo y el desenfoque,
// que era casi todo el coste de un fotograma, mira 64 veces menos píxeles con un radio 8 veces menor.
constexpr double reduccion = 0.125;

// Una franja invisible que arrastra: la cabecera o un asa.
class Arrastre : public QWidget
{
public:
    Arrastre(QWidget* padre, Qt::CursorShape reposo, Qt::CursorShape pulsado)
        : QWidget(padre), _reposo(reposo), _pulsado(pulsado)
    {
        setCursor(_reposo);
    }
    // Any of the three callbacks may be left empty. `alMover` receives the movement since the
    // previous mouse event, not since the press.
    std::function<void()> alEmpezar;
    std::function<void(QPointF)> alMover;
    std::function<void(bool)> alAcabar; // verdadero al soltar, falso si se cancela
    bool esquina = false;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(e);
        // Global coordinates, because the strip moves along with the panel during the gesture and
        // local ones would shift under a still pointer.
        _anterior = e->globalPosition();
        _activo = true;
        setCursor(_pulsado);
        if (alEmpezar)
            alEmpezar();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!_activo)
            return;
        const QPointF delta = e->globalPosition() - _anterior;
        _anterior = e->globalPosition();
        if (alMover)
            alMover(delta);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton || !_activo)
            return QWidget::mouseReleaseEvent(e);
        acabar(true);
    }
    bool event(QEvent* e) override
    {
        // Perder el ratón a medio gesto lo cancela sin guardar.
        if (e->type() == QEvent::UngrabMouse && _activo)
            acabar(false);
        // The event goes on to the base class in both cases; cancelling the gesture doesn't
        // consume it.
        return QWidget::event(e);
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!esquina)
            return;
        // La marca de la esquina: tres trazos diagonales.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Tokens::conAlfa(TokensAvisos::marcaEsquina, 0.22), 1.4, Qt::SolidLine, Qt::RoundCap));
        // In the 26 × 26 corner handle the strokes end at 17: the longest, with d = 13, runs from
        // (4, 17) to (17, 4).
        const double w = width();
        const double h = height();
        for (const double d : {5.0, 9.0, 13.0})
            p.drawLine(QPointF(w - 9 - d, h - 9), QPointF(w - 9, h - 9 - d));
    }

private:
    // Clears `_activo` before calling back, so an ungrab that follows a normal release doesn't
    // report the same gesture again as cancelled.
    void acabar(bool soltado)
    {
        _activo = false;
        setCursor(_reposo);
        if (alAcabar)
            alAcabar(soltado);
    }

    Qt::CursorShape _reposo;
    Qt::CursorShape _pulsado;
    QPointF _anterior;
    bool _activo = false;
};

// Loaded on first use and shared from then on. If the file can't be read the image is null, and
// `Logo` checks for that both when sizing and when painting.
const QImage& logo()
{
    static const QImage i(Activos::ruta(u"lib/assets/velmora_intelligence.png"_s));
    return i;
}

// El logo de la cabecera (44 de alto); sin la imagen, el símbolo y el nombre del producto.
class Logo : public QWidget
{
public:
    Logo()
    {
        // Presses on the logo pass to the header behind it, so the panel can be dragged from there
        // as well.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const QImage& i = logo();
        // The width follows the image's proportions: 300 × 100 gives 132 × 44. Without an image,
        // 150 leaves room for the symbol and the text.
        setFixedSize(i.isNull() ? 150 : qRound(44.0 * i.width() / qMax(1, i.height())), 44);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!logo().isNull()) {
            p.drawImage(QRectF(rect()), logo());
            return;
        }
        Iconos::monitorCorazon.pintar(p, QRectF(0, 6, 32, 32), 28,
                                      QColor::fromRgba(TokensAvisos::rojoAlarmaVelmora));
        p.setFont(Tokens::fuente(15, 700));
        p.setPen(QColor::fromRgba(TokensAvisos::tituloAvisoVelmora));
        p.drawText(QRectF(38, 0, width() - 38, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   u"Intelligence"_s);
    }
};

} // namespace CapaVentanaAvisosVelmoraInterno

namespace CV = CapaVentanaAvisosVelmoraInterno;

VentanaFlotanteAvisosVelmora::VentanaFlotanteAvisosVelmora(QWidget* capa, AlarmasVelmoraServicio* servicio,
                                                           VentanaAvisosVelmora* ventana,
                                                           std::function<void()> abrirAlarmas,
                                                           std::function<void(qint64)> abrirInstalacion)
    : QWidget(capa), _capa(capa), _servicio(servicio), _ventana(ventana),
      _abrirAlarmas(std::move(abrirAlarmas)), _abrirInstalacion(std::move(abrirInstalacion)),
      _aparicionCtrl(new Animacion(340ms, this)), _levantar(new Animacion(150ms, this)),
      _borde(new Animacion(200ms, this)), _efecto(new EfectoShell(this))
{
    setObjectName(u"ventanaFlotanteAvisosVelmora"_s);
    _aparicionCtrl->setDuracionInversa(260ms);
    _aparicionCtrl->setCurva(Curva::salidaAtras());
    _aparicionCtrl->setCurvaInversa(Curva::entradaCubica());
    _levantar->setCurva(Curva::salidaCubica());
    _borde->setCurva(Curva::salidaCubica());
    // Opacity, scale and displacement of the whole panel go through this effect, so the children's
    // layout doesn't change while it appears or leaves.
    setGraphicsEffect(_efecto);

    auto* cabecera = new CV::Arrastre(this, Qt::OpenHandCursor, Qt::ClosedHandCursor);
    cabecera->setObjectName(u"cabeceraVentanaAvisos"_s);
    _cabecera = cabecera;
    auto* fila = new QHBoxLayout(cabecera);
    fila->setContentsMargins(16, 8, 10, 4);
    fila->setSpacing(8);
    fila->addWidget(new CV::Logo);
    _contador = new ContadorAvisosVelmora(0);
    fila->addWidget(_contador, 0, Qt::AlignVCenter);
    fila->addStretch(1);
    // Asks the shared state to close; the widget itself stays until its closing animation has
    // ended.
    auto* cerrar = new BotonCerrarFlotante([this] { _ventana->cerrar(); });
    cerrar->setObjectName(u"cerrarVentanaAvisos"_s);
    cerrar->setToolTip(u"Volver al menú"_s);
    _cerrar = cerrar;
    fila->addWidget(cerrar, 0, Qt::AlignVCenter);
    cabecera->alEmpezar = [this] {
        _moviendo = true;
        _levantar->adelante();
        capturarFondo();
    };
    cabecera->alMover = [this](QPointF d) { mover(d); };
    cabecera->alAcabar = [this](bool soltado) {
        _moviendo = false;
        // The header's gesture may end while `_ventana` still reports a drag of its own; the panel
        // then stays lifted.
        if (!_ventana->arrastrando())
            _levantar->atras();
        // A cancelled gesture leaves the panel where it was dragged but doesn't call `guardar`.
        if (soltado)
            _ventana->guardar();
    };

    _cuerpo = new QWidget(this);
    _pila = new QStackedLayout(_cuerpo);

    struct Asa
    {
        Qt::CursorShape cursor;
        Qt::Orientations ejes;
        const char* nombre;
    };
    // The order is relied on elsewhere: index 2 gets the corner mark, and `recolocar` places 0 on
    // the right, 1 at the bottom and 2 in the corner.
    const Asa asas[3] = {{Qt::SizeHorCursor, Qt::Horizontal, "asaDerechaVentanaAvisos"},
                         {Qt::SizeVerCursor, Qt::Vertical, "asaInferiorVentanaAvisos"},
                         {Qt::SizeFDiagCursor, Qt::Horizontal | Qt::Vertical, "asaEsquinaVentanaAvisos"}};
    for (int i = 0; i < 3; ++i) {
        auto* asa = new CV::Arrastre(this, asas[i].cursor, asas[i].cursor);
        asa->setObjectName(QString::fromLatin1(asas[i].nombre));
        asa->esquina = i == 2;
        // Copied out of the local array because the lambda runs long after the constructor has
        // returned.
        const Qt::Orientations ejes = asas[i].ejes;
        asa->alEmpezar = [this] {
            _redimensionando = true;
            _borde->adelante();
            capturarFondo();
        };
        asa->alMover = [this, ejes](QPointF d) { redimensionar(d, ejes); };
        asa->alAcabar = [this](bool soltado) {
            _redimensionando = false;
            _borde->atras();
            if (soltado)
                _ventana->guardar();
        };
        _asas[i] = asa;
    }

    connect(_aparicionCtrl, &Animacion::cambiado, this, &VentanaFlotanteAvisosVelmora::aplicarAparicion);
    connect(_levantar, &Animacion::cambiado, this, &VentanaFlotanteAvisosVelmora::aplicarAparicion);
    connect(_borde, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_aparicionCtrl, &Animacion::terminada, this, [this] {
        // `terminada` also arrives when the opening ends, so both the closing state and a value
        // back at 0 are required.
        if (_ventana->cerrando() && _aparicionCtrl->valor() <= 0) {
            QPointer<VentanaFlotanteAvisosVelmora> yo(this);
            _ventana->terminarCierre();
            Q_UNUSED(yo);
        }
    });
    connect(_ventana, &VentanaAvisosVelmora::cambiado, this, &VentanaFlotanteAvisosVelmora::alCambiar);
    connect(_servicio, &AlarmasVelmoraServicio::reglasCambiadas, this,
            &VentanaFlotanteAvisosVelmora::reconstruirLista);
    // Installed on the application to see repaints of widgets this class doesn't know.
    // `eventFilter` therefore runs for the events of the whole interface thread and has to stay
    // cheap.
    qApp->installEventFilter(this);
    reconstruirLista();
    recolocar();
    // A panel born in the middle of a drag starts already lifted, without animating up to it.
    if (_ventana->arrastrando())
        _levantar->setValor(1);
    _aparicionCtrl->adelante();
    // Applies the first step now, so the panel isn't painted at full size and opacity before the
    // first tick.
    aplicarAparicion();
    // Lo de debajo, una vez colocada (no desde una pintura).
    Temporizador::unaVez(0ms, this, [this] { capturarFondo(); });
}

double VentanaFlotanteAvisosVelmora::aparicion() const
{
    return _aparicionCtrl->valorCurvado();
}

// Without a layer this is QSizeF(), that is -1 × -1; for a positive stored size, `tamano` and
// `acotar` turn it into an empty rectangle at the origin.
QSizeF VentanaFlotanteAvisosVelmora::area() const
{
    return _capa ? QSizeF(_capa->size()) : QSizeF();
}

// The visible rectangle in layer coordinates, worked out from the stored values at each call. The
// clamped result isn't written back, so a layer that is small for a while doesn't lose the stored
// size and position.
QRectF VentanaFlotanteAvisosVelmora::rectangulo() const
{
    const QSizeF s = MedidasVentanaAvisos::tamano(_ventana->tamano(), area());
    return {MedidasVentanaAvisos::acotar(_ventana->posicion(), s, area()), s};
}

// Starts from the clamped rectangle, not from the stored position. Movement past an edge is
// discarded, so when the pointer turns back the panel follows at once.
void VentanaFlotanteAvisosVelmora::mover(QPointF delta)
{
    const QRectF r = rectangulo();
    _ventana->colocar(MedidasVentanaAvisos::acotar(r.topLeft() + delta, r.size(), area()));
}

void VentanaFlotanteAvisosVelmora::redimensionar(QPointF delta, Qt::Orientations ejes)
{
    const QRectF r = rectangulo();
    const QPointF d(ejes & Qt::Horizontal ? delta.x() : 0, ejes & Qt::Vertical ? delta.y() : 0);
    // The visible corner is stored along with the size, since the stored one could lie outside the
    // current layer.
    _ventana->colocar(r.topLeft(), MedidasVentanaAvisos::redimensionar(r.size(), r.topLeft(), d, area()));
}

void VentanaFlotanteAvisosVelmora::alCambiar()
{
    recolocar();
    if (_ventana->arrastrando() || _moviendo)
        _levantar->adelante();
    else
        _levantar->atras();
    // `cambiado` may come several times during the closing; the flag lets the reverse animation
    // start once. From then on the panel ignores the mouse.
    if (_ventana->cerrando() && _aparicionCtrl->estado() != Animacion::Estado::Atras && !_cerrandoVisto) {
        _cerrandoVisto = true;
        setAttribute(Qt::WA_TransparentForMouseEvents);
        _aparicionCtrl->atras();
    }
}

void VentanaFlotanteAvisosVelmora::recolocar()
{
    const QRectF r = rectangulo();
    // The widget is larger than the panel by `margen` on each side to leave room for the shadow.
    // Inside it, the panel's corner is therefore at (margen, margen), the offset used by the
    // children and by `paintEvent`.
    const QRect g = r.toAlignedRect().adjusted(-margen, -margen, margen, margen);
    setGeometry(g);
    const double w = r.width();
    const double h = r.height();
    _cabecera->setGeometry(margen, margen, qRound(w), 60);
    // The body leaves 60 for the header and 12 below: a panel 400 high gives it 328. The `qMax`
    // prevents a negative height in a very low layer.
    _cuerpo->setGeometry(margen + 10, margen + 60, qRound(w) - 20, qMax(0, qRound(h) - 60 - 12));
    const int derecha = margen + qRound(w);
    const int abajo = margen + qRound(h);
    // The handles straddle the border, 6 pixels inside and 4 outside, and stop 28 short of the
    // corners.
    _asas[0]->setGeometry(derecha + 4 - 10, margen + 28, 10, qMax(0, qRound(h) - 56));
    _asas[1]->setGeometry(margen + 28, abajo + 4 - 10, qMax(0, qRound(w) - 56), 10);
    _asas[2]->setGeometry(derecha + 4 - 26, abajo + 4 - 26, 26, 26);
    // The corner handle overlaps its neighbours, so it must be on top to receive the press.
    _asas[2]->raise();
    // The mask is made from this widget's geometry; left as it was, it would cut the panel off at
    // its previous place.
    if (auto* capa = qobject_cast<CapaVentanaAvisosVelmora*>(_capa.data()))
        capa->ajustarMascara();
    aplicarAparicion();
    update();
}

void VentanaFlotanteAvisosVelmora::aplicarAparicion()
{
    const double t = _aparicionCtrl->valorCurvado();
    const bool cerrando = _aparicionCtrl->estado() == Animacion::Estado::Atras || _ventana->cerrando();
    // The opening grows from 0.88 and the closing shrinks towards 0.2: at t = 0.5 the factors are
    // 0.94 and 0.6. At t = 1 both give 1, so a fully open panel doesn't jump when it starts
    // closing. Lifting adds up to 1.5 %.
    const double a = cerrando ? 0.2 : 0.88;
    const double escala = (a + (1 - a) * t) * (1 + 0.015 * _levantar->valorCurvado());
    const QSizeF total = size();
    // The anchor is a fraction of the widget with its margins, hence the division: it falls on the
    // panel's visible corner, top left when opening and bottom left when closing.
    const QPointF ancla = cerrando
                              ? QPointF(margen / total.width(), (total.height() - margen) / total.height())
                              : QPointF(margen / total.width(), margen / total.height());
    _efecto->setOpacidad(qBound(0.0, t, 1.0));
    _efecto->setEscala(escala, ancla);
    if (cerrando) {
        const QRectF r = rectangulo();
        const double f = 1 - qBound(0.0, t, 1.0);
        // Carries the panel towards the layer's bottom left corner as it fades. From (300, 100) in
        // a layer 800 high, halfway through, the shift is (-150, 350).
        _efecto->setDesplazamiento(QPointF(-r.x(), area().height() - r.y()) * f);
    } else {
        _efecto->setDesplazamiento({});
    }
}

void VentanaFlotanteAvisosVelmora::reconstruirLista()
{
    const QList<AvisoAlarmaVelmora> avisos = _servicio->avisos();
    _contador->setTotal(int(avisos.size()));
    while (_pila->count() > 0) {
        QWidget* w = _pila->widget(0);
        _pila->removeWidget(w);
        // `removeWidget` doesn't delete, so the old page is released here. Deferring it keeps a
        // row alive if its own click is what led to this rebuild.
        w->deleteLater();
    }
    if (avisos.isEmpty()) {
        auto* sin = new QWidget;
        sin->setObjectName(u"sinAvisosVentana"_s);
        auto* l = new QVBoxLayout(sin);
        l->addStretch(1);
        auto* icono = new QLabel(QString(QChar(Iconos::checkCirculo.codigo())));
        icono->setFont(Iconos::checkCirculo.fuenteIcono(30));
        icono->setAlignment(Qt::AlignCenter);
        QPalette paleta = icono->palette();
        paleta.setColor(QPalette::WindowText, QColor::fromRgba(TokensAvisos::resuelto));
        icono->setPalette(paleta);
        l->addWidget(icono);
        auto* texto = new QLabel(u"Sin avisos activos"_s);
        texto->setFont(Tokens::fuente(13.5, 700));
        texto->setAlignment(Qt::AlignCenter);
        l->addWidget(texto);
        l->addStretch(1);
        _pila->addWidget(sin);
        return;
    }
    auto* area = new QScrollArea;
    area->setObjectName(u"listaVentanaAvisos"_s);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    auto* dentro = new QWidget;
    dentro->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    auto* filas = new QVBoxLayout(dentro);
    filas->setContentsMargins(0, 0, 0, 0);
    filas->setSpacing(6);
    const auto& nombres = _servicio->nombresInstalaciones();
    for (const auto& aviso : avisos) {
        std::function<void()> tocar;
        const qint64 instalacion = aviso.estado.instalacion_id;
        // Opening the installation takes precedence; without that callback a row opens the alarms,
        // and without either `tocar` stays empty. The callback and the id are copied into the row,
        // so neither depends on this loop.
        if (_abrirInstalacion)
            tocar = [abrir = _abrirInstalacion, instalacion] { abrir(instalacion); };
        else if (_abrirAlarmas)
            tocar = _abrirAlarmas;
        // An installation with no known name yields an empty text.
        filas->addWidget(new FilaAvisoVelmora(aviso, nombres.value(instalacion), std::move(tocar)));
    }
    // Takes up the spare height, so a few rows stay together at the top.
    filas->addStretch(1);
    // Sin el fondo que `setWidget` le pone: con él la lista cuenta como opaca, y al cerrarse la ventana lo
    // que había debajo de ella no se repintaba y quedaba su imagen.
    AreaTransparente::ponerContenido(area, dentro);
    _pila->addWidget(area);
}

void VentanaFlotanteAvisosVelmora::capturarFondo()
{
    // Cleared before the early return; otherwise a capture attempted with an empty layer would
    // block later requests.
    _capturaPedida = false;
    if (!_capa || !_capa->parentWidget() || _capa->width() <= 0 || _capa->height() <= 0)
        return;
    QWidget* base = _capa->parentWidget();
    // A layer of 1600 × 800 is captured at 200 × 100; the minimum of 1 keeps the image valid for
    // tiny layers.
    const QSize tamano(qMax(1, qRound(_capa->width() * CV::reduccion)),
                       qMax(1, qRound(_capa->height() * CV::reduccion)));
    QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(QColor::fromRgba(Tokens::blanco));
    {
        // `render` sends paint events to the siblings, and `eventFilter` would take them for
        // changes and request another capture without end.
        _pintandoPropio = true;
        QPainter p(&imagen);
        // Read from the last step to the first: sibling positions, given in the parent's
        // coordinates, become relative to the layer and are then reduced.
        p.scale(CV::reduccion, CV::reduccion);
        p.translate(-QPointF(_capa->pos()));
        // Lo que hay bajo la capa: sus hermanos visibles, sin la capa (ni la ventana).
        for (QObject* o : base->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w == _capa || !w->isVisible() || w->isWindow())
                continue;
            w->render(&p, w->pos(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
        _pintandoPropio = false;
    }
    // The painter has been closed by the end of the block, before the image is read. Sigma shrinks
    // with the image: 24 × 0.125 = 3.
    _fondo = Desenfoque::aplicar(imagen, CV::sigma * CV::reduccion);
    update();
}

bool VentanaFlotanteAvisosVelmora::eventFilter(QObject* objeto, QEvent* evento)
{
    // La capa cambia de tamaño (al arrancar nace pequeña y luego toma el del contenido): la ventana se
    // vuelve a colocar desde lo guardado, acotada a la capa nueva.
    if (evento->type() == QEvent::Resize && objeto == _capa) {
        recolocar();
        if (!_capturaPedida) {
            // Groups a burst of resizes into one capture, while the repositioning above happens
            // for each of them.
            _capturaPedida = true;
            Temporizador::unaVez(16ms, this, [this] { capturarFondo(); });
        }
    }
    // Algo de debajo se repinta: una captura nueva en el fotograma siguiente, como mucho una por fotograma.
    if (evento->type() == QEvent::Paint && !_pintandoPropio && !_capturaPedida && _capa) {
        auto* w = qobject_cast<QWidget*>(objeto);
        // Leaves out the panel, the layer and their descendants: they aren't part of the backdrop,
        // and the `update` that ends a capture would otherwise cause the next one.
        if (w && w->window() == window() && w != this && !isAncestorOf(w) && w != _capa &&
            !_capa->isAncestorOf(w)) {
            _capturaPedida = true;
            Temporizador::unaVez(16ms, this, [this] { capturarFondo(); });
        }
    }
    // The base implementation returns false, so the events observed here still reach their
    // receivers.
    return QWidget::eventFilter(objeto, evento);
}

void VentanaFlotanteAvisosVelmora::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rectangulo();
    const QRectF caja(margen, margen, r.width(), r.height());
    QImage debajo;
    // Until the first capture `debajo` stays null and the glass is painted without a backdrop.
    if (!_fondo.isNull()) {
        // Converts the panel's rectangle to the reduced image: (400, 160) with 320 × 240 becomes
        // (50, 20) with 40 × 30. `toAlignedRect` rounds outwards, so the piece isn't short at the
        // edges before it is stretched back.
        const QRectF fuente(r.x() * CV::reduccion, r.y() * CV::reduccion, r.width() * CV::reduccion,
                            r.height() * CV::reduccion);
        debajo = _fondo.copy(fuente.toAlignedRect())
                     .scaled(caja.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Sombra: más honda mientras se levanta.
    const double l = _levantar->valorCurvado();
    // Six stacked shapes from largest to smallest, so the darkness builds up towards the panel. At
    // rest the outermost extends 22 with an alpha near 0.006 and the innermost under 4 with about
    // 0.034; the six alphas add up to 0.12, or 0.18 when lifted.
    for (int i = 6; i >= 1; --i) {
        QColor c = QColor::fromRgba(TokensAvisos::sombra);
        c.setAlphaF(float((0.12 + 0.06 * l) / 6.0 * (7 - i) / 3.5));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        const double e = i * (44 + 8 * l) / 12.0;
        p.drawRoundedRect(caja.adjusted(-e, -e, e, e).translated(0, 22 + 6 * l), CV::radio + e,
                          CV::radio + e);
    }
    CristalLiquido::pintarDesenfocado(p, caja, CV::radio, debajo);
    QPainterPath forma;
    forma.addRoundedRect(caja, CV::radio, CV::radio);
    QLinearGradient velo(caja.topLeft(), caja.bottomRight());
    velo.setColorAt(0, Tokens::conAlfa(Tokens::blanco, 0.62));
    velo.setColorAt(1, Tokens::conAlfa(Tokens::blanco, 0.36));
    p.fillPath(forma, velo);
    QLinearGradient brillo(caja.topLeft(), caja.topLeft() + QPointF(0, 70));
    brillo.setColorAt(0, Tokens::conAlfa(Tokens::blanco, 0.5));
    brillo.setColorAt(1, Tokens::conAlfa(Tokens::blanco, 0));
    // The shine is a plain rectangle, so it is clipped to the rounded shape; `restore` removes the
    // clip before the border is drawn.
    p.save();
    p.setClipPath(forma);
    p.fillRect(QRectF(caja.topLeft(), QSizeF(caja.width(), 70)), brillo);
    p.restore();
    const double b = _borde->valorCurvado();
    // White at rest, turning to the alarm red while a handle is being dragged.
    const QColor borde = Tokens::mezclar(Tokens::conAlfa(Tokens::blanco, 0.6).rgba(),
                                         Tokens::conAlfa(TokensAvisos::rojoAlarmaVelmora, 0.35).rgba(), b);
    p.setPen(QPen(borde, 1.2));
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen's width of 1.2, so the stroke stays inside the panel.
    p.drawRoundedRect(caja.adjusted(0.6, 0.6, -0.6, -0.6), CV::radio, CV::radio);
}

// --- La capa ---

CapaVentanaAvisosVelmora::CapaVentanaAvisosVelmora(std::function<void()> abrirAlarmas,
                                                   std::function<void(qint64)> abrirInstalacion,
                                                   QWidget* padre, AlarmasVelmoraServicio* servicio,
                                                   VentanaAvisosVelmora* ventana)
    : QWidget(padre), _abrirAlarmas(std::move(abrirAlarmas)), _abrirInstalacion(std::move(abrirInstalacion)),
      _servicio(servicio ? servicio : &AlarmasVelmoraServicio::instancia()),
      _ventana(ventana ? ventana : &VentanaAvisosVelmora::instancia())
{
    setObjectName(u"capaVentanaAvisosVelmora"_s);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    _ventana->setCapa(this);
    connect(_ventana, &VentanaAvisosVelmora::cambiado, this, &CapaVentanaAvisosVelmora::actualizar);
    // The state may already be floating when the layer is built, and no signal would announce it.
    actualizar();
}

// Repositioning isn't needed here: the panel's application filter sees the resize before this
// handler runs.
void CapaVentanaAvisosVelmora::resizeEvent(QResizeEvent*)
{
    actualizar();
}

// The layer covers more than the panel, and the mask lets clicks outside it reach the widgets
// beneath. The panel is a direct child, so its geometry is already in layer coordinates.
void CapaVentanaAvisosVelmora::ajustarMascara()
{
    if (_flotante && _ventana->flotante())
        setMask(QRegion(_flotante->geometry()));
    else
        setMask(QRegion(0, 0, 1, 1) - QRegion(0, 0, 1, 1));
}

// Runs on every `cambiado`, drag steps included, so it creates or removes the panel just when the
// state and the widget disagree.
void CapaVentanaAvisosVelmora::actualizar()
{
    const bool flota = _ventana->flotante();
    setAttribute(Qt::WA_TransparentForMouseEvents, !flota);
    if (flota && !_flotante) {
        _flotante =
            new VentanaFlotanteAvisosVelmora(this, _servicio, _ventana, _abrirAlarmas, _abrirInstalacion);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        _flotante->show();
    } else if (!flota && _flotante) {
        _flotante->hide();
        // Deferred because this may be running inside the panel's own animation handler, through
        // `terminarCierre`. The pointer is cleared at once so that a new opening builds a fresh
        // panel.
        _flotante->deleteLater();
        _flotante = nullptr;
    }
    // Needed even after creating a panel: its constructor already asked for the mask, but
    // `_flotante` was not yet assigned then.
    ajustarMascara();
}
