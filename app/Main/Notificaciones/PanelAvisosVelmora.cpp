/*
 * Shows the alert strip of the menu and the list that unfolds below it, and turns drags on the
 * strip into calls on the floating window. The service supplies the alerts: each rule change
 * rebuilds the rows and the count from scratch. The strip knows nothing of the panel and reports
 * presses, moves, releases and height changes through callbacks that the panel fills in. Two
 * animations, one for docked or floating and one for folded or open, both end in the same layout
 * step, which sets the panel's height. The window owns the floating and dragging state; the panel
 * keeps copies to tell what changed.
 */
#include "PanelAvisosVelmora.h"

#include "AlarmasVelmoraServicio.h"
#include "PiezasAvisosVelmora.h"
#include "TokensAvisos.h"
#include "VentanaAvisosVelmora.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Activos.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"

#include <QApplication>
#include <QLabel>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtMath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PanelAvisosVelmoraInterno {
// Loaded once, on the first call, and kept for the life of the program. A failed load stays a null
// image, so callers test isNull and fall back to the drawn symbol and text.
const QImage& logo()
{
    static const QImage i(Activos::ruta(u"lib/assets/velmora_intelligence.png"_s));
    return i;
}
const QImage& isotipo()
{
    static const QImage i(Activos::ruta(u"lib/assets/velmora_isotipo.png"_s));
    return i;
}
// El logo a ese alto a partir de `x`; sin la imagen, el símbolo del producto y su nombre. Devuelve el ancho.
double pintarLogo(QPainter& p, double x, double yCentro, double alto, bool conNombre)
{
    // The width follows from the image's proportions: 300 by 100 pixels at a height of 24 gives
    // 72. The caller needs the returned width to match what colocarContador works out for itself.
    const QImage& imagen = conNombre ? logo() : isotipo();
    if (!imagen.isNull()) {
        const double ancho = alto * imagen.width() / qMax(1, imagen.height());
        p.drawImage(QRectF(x, yCentro - alto / 2, ancho, alto), imagen);
        return ancho;
    }
    Iconos::monitorCorazon.pintar(p, QRectF(x, yCentro - alto / 2, alto, alto), alto * 0.85,
                                  QColor::fromRgba(TokensAvisos::rojoAlarmaVelmora));
    if (!conNombre)
        return alto;
    // The text is 0.4 of the height but never under 11: a height of 24 would give 9.6 and so uses
    // 11, while 40 gives 16. The same formula, and the gap of 4, are repeated in colocarContador
    // and paintEvent; change all three together or the counter drifts away from the name.
    const QFont f = Tokens::fuente(qMax(11.0, alto * 0.4), 700);
    p.setFont(f);
    p.setPen(QColor::fromRgba(TokensAvisos::tituloAvisoVelmora));
    const QString nombre = u"Intelligence"_s;
    const double w = QFontMetricsF(f).horizontalAdvance(nombre);
    // The rectangle has 2 pixels of slack so that rounding does not cut the last letter; the
    // returned width leaves them out.
    p.drawText(QRectF(x + alto + 4, yCentro - alto / 2, w + 2, alto), Qt::AlignLeft | Qt::AlignVCenter,
               nombre);
    return alto + 4 + w;
}
} // namespace PanelAvisosVelmoraInterno

// --- La barra ---

PiePanelAvisosVelmora::PiePanelAvisosVelmora(QWidget* padre)
    : QWidget(padre), _contador(new ContadorAvisosVelmora(0, this)), _t(new Animacion(320ms, this)),
      _giro(new Animacion(300ms, this))
{
    setObjectName(u"piePanelAvisosVelmora"_s);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    _t->setCurva(Curva::salidaCubica());
    _giro->setCurva(Curva::salidaAtras());
    // The panel places the strip by hand, without a layout, so updateGeometry alone would not
    // resize it. The callback makes the panel ask for the new height at each animation step.
    connect(_t, &Animacion::cambiado, this, [this] {
        updateGeometry();
        colocarContador();
        update();
        if (alCambiarAlto)
            alCambiarAlto();
    });
    // The turn changes no size, so a repaint is enough. update has several overloads, hence the
    // explicit choice of the one without arguments.
    connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

double PiePanelAvisosVelmora::apertura() const
{
    return _t->valorCurvado();
}

void PiePanelAvisosVelmora::setTotal(int total)
{
    _total = total;
    // A new number can change the counter's width, which moves the counter itself and also the
    // centring of the logo in paintEvent; that is why both are refreshed.
    _contador->setTotal(total);
    colocarContador();
    update();
}

void PiePanelAvisosVelmora::setDesplegado(bool desplegado)
{
    if (desplegado) {
        _t->adelante();
        _giro->adelante();
    } else {
        _t->atras();
        _giro->atras();
    }
}

QSize PiePanelAvisosVelmora::sizeHint() const
{
    // Measures the parent less its two margins of 8, not the strip's own width, because recolocar
    // asks for this height before it gives the strip its new geometry. A parent of 84 leaves 68
    // and gets the compact 26; one of 260 leaves 244 and gets 24 folded to 40 open. A parent with
    // no width yet counts as wide.
    if (parentWidget() && parentWidget()->width() > 0 && parentWidget()->width() - 16 < 110)
        return {60, 26};
    return {228, qRound(24 + 16 * _t->valorCurvado())};
}

void PiePanelAvisosVelmora::resizeEvent(QResizeEvent*)
{
    colocarContador();
}

void PiePanelAvisosVelmora::colocarContador()
{
    using namespace PanelAvisosVelmoraInterno;
    const QSize c = _contador->sizeHint();
    // For a strip 68 wide the symbol starts at 23; a counter 16 wide then goes to 23 + 22 - 8 + 2
    // = 39, almost centred on the symbol's right edge.
    if (!ancho()) {
        // Símbolo de 22 centrado; la pastilla sobre su esquina de arriba a la derecha.
        const double x = (width() - 22) / 2.0;
        const double y = (height() - 22) / 2.0;
        _contador->move(qRound(x + 22 - c.width() / 2.0 + 2), qRound(y - 6));
        return;
    }
    const double t = _t->valorCurvado();
    const double alto = 24 + 16 * t;
    const QImage& imagen = logo();
    const double anchoLogo = imagen.isNull() ? alto + 4 +
                                                   QFontMetricsF(Tokens::fuente(qMax(11.0, alto * 0.4), 700))
                                                       .horizontalAdvance(u"Intelligence"_s)
                                             : alto * imagen.width() / qMax(1, imagen.height());
    // With a width of 244, fully open, a logo of 120 and a counter of 20, the group is min(146,
    // 168) = 146 and x is 26 + (244 - 52 - 146) / 2 = 49, so the counter goes to 175. Folded, t is
    // 0 and the group sits at the left edge.
    const double grupo = qMin(anchoLogo + 6 + c.width(), double(width() - 76));
    const double izquierda = 26 * t;
    const double x = izquierda + (width() - 2 * izquierda - grupo) / 2.0 * t;
    // The cap keeps the counter's right edge at least 40 pixels from the strip's, clear of the
    // chevron, which begins 28 pixels from it.
    _contador->move(qRound(qMin(x + anchoLogo + 6, double(width() - 40 - c.width()))),
                    qRound((height() - c.height()) / 2.0));
}

void PiePanelAvisosVelmora::paintEvent(QPaintEvent*)
{
    using namespace PanelAvisosVelmoraInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (_encima) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TokensAvisos::fondoPieEncima));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    if (!ancho()) {
        pintarLogo(p, (width() - 22) / 2.0, height() / 2.0, 22, false);
        return;
    }
    const double t = _t->valorCurvado();
    const double alto = 24 + 16 * t;
    const double izquierda = 26 * t;
    const double anchoLogo = [&] {
        const QImage& imagen = logo();
        return imagen.isNull() ? alto + 4 +
                                     QFontMetricsF(Tokens::fuente(qMax(11.0, alto * 0.4), 700))
                                         .horizontalAdvance(u"Intelligence"_s)
                               : alto * imagen.width() / qMax(1, imagen.height());
    }();
    // Same sums as in colocarContador: the logo is painted here but the counter is a child widget
    // placed there, and they stay side by side only while both agree.
    const double grupo = qMin(anchoLogo + 6 + _contador->sizeHint().width(), double(width() - 76));
    const double x = izquierda + (width() - 2 * izquierda - grupo) / 2.0 * t;
    p.save();
    // A logo too wide for the strip is cut, not shrunk. The clip has to be undone before the
    // chevron, which lies wholly outside it.
    p.setClipRect(QRectF(0, 0, width() - 36, height()));
    pintarLogo(p, x, height() / 2.0, alto, true);
    p.restore();
    // El chevron da media vuelta al abrirse.
    p.save();
    // Moving the origin to the chevron's centre makes it turn in place; without this it would
    // swing around the strip's corner.
    p.translate(width() - 18, height() / 2.0);
    p.rotate(180 * _giro->valorCurvado());
    Iconos::expandir.pintar(p, QRectF(-10, -10, 20, 20), 20, QColor::fromRgba(TokensAvisos::chevronPie));
    p.restore();
}

void PiePanelAvisosVelmora::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(evento);
    // Holding a value here is what marks a press in progress. Global coordinates keep the distance
    // right even if the strip moves under the pointer.
    _pulsado = evento->globalPosition();
    _arrastrado = false;
    if (alEmpezar)
        alEmpezar(evento->globalPosition());
}

void PiePanelAvisosVelmora::mouseMoveEvent(QMouseEvent* evento)
{
    // Mouse tracking is on, so moves also arrive with no button held; they must not count as a
    // drag.
    if (!_pulsado)
        return QWidget::mouseMoveEvent(evento);
    // Once the distance is passed the press stays a drag until release, even if the pointer comes
    // back to where it began, so it can no longer end as a click.
    if (!_arrastrado &&
        QLineF(*_pulsado, evento->globalPosition()).length() >= QApplication::startDragDistance())
        _arrastrado = true;
    if (_arrastrado && alMover)
        alMover(evento->globalPosition());
}

void PiePanelAvisosVelmora::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || !_pulsado)
        return QWidget::mouseReleaseEvent(evento);
    // Read before the flag is cleared below. The press state is reset before any callback runs, so
    // code that re-enters the strip finds no press pending.
    const bool clic = !_arrastrado;
    _pulsado.reset();
    _arrastrado = false;
    // Copias: soltar puede rehacer el panel.
    const auto soltar = alSoltar;
    const auto pulsar = alPulsar;
    if (soltar)
        soltar();
    // A click calls both callbacks, release first; a drag ends with the release alone.
    if (clic && pulsar)
        pulsar();
}

void PiePanelAvisosVelmora::enterEvent(QEnterEvent*)
{
    _encima = true;
    update();
}

void PiePanelAvisosVelmora::leaveEvent(QEvent*)
{
    _encima = false;
    update();
}

// --- El panel ---

PanelAvisosVelmora::PanelAvisosVelmora(bool colapsado, std::function<void()> expandir,
                                       std::function<void()> abrirAlarmas,
                                       std::function<void(qint64)> abrirInstalacion, QWidget* padre,
                                       AlarmasVelmoraServicio* servicio, VentanaAvisosVelmora* ventana)
    : QWidget(padre), _colapsado(colapsado), _expandir(std::move(expandir)),
      _abrirAlarmas(std::move(abrirAlarmas)), _abrirInstalacion(std::move(abrirInstalacion)),
      _servicio(servicio ? servicio : &AlarmasVelmoraServicio::instancia()),
      _ventana(ventana ? ventana : &VentanaAvisosVelmora::instancia()), _pie(new PiePanelAvisosVelmora(this)),
      _marcoLista(new QWidget(this)), _efectoLista(new EfectoShell(this)),
      _presencia(new Animacion(320ms, this)), _despliegue(new Animacion(300ms, this))
{
    setObjectName(u"panelAvisosVelmora"_s);
    // The height is fixed because recolocar sets it at each animation step; a layout must not
    // stretch it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _presencia->setCurva(Curva::salidaCubica());
    _presencia->setCurvaInversa(Curva::entradaCubica());
    _despliegue->setCurva(Curva::salidaCubica());
    _despliegue->setCurvaInversa(Curva::entradaCubica());
    _flotante = _ventana->flotante();
    _arrastrando = _ventana->arrastrando();
    // Sets the value directly so that a panel created while the window floats starts with no
    // height, instead of animating out.
    _presencia->setValor(_flotante ? 0 : 1);
    _marcoLista->setGraphicsEffect(_efectoLista);
    _columnaLista = new QVBoxLayout(_marcoLista);
    _columnaLista->setContentsMargins(6, 0, 6, 6);
    _columnaLista->setSpacing(4);
    _pie->alPulsar = [this] { alternar(); };
    _pie->alEmpezar = [this](QPointF p) { arrastreInicio(p); };
    _pie->alMover = [this](QPointF p) { arrastreMovimiento(p); };
    _pie->alSoltar = [this] { arrastreFin(); };
    _pie->alCambiarAlto = [this] { recolocar(); };
    connect(_presencia, &Animacion::cambiado, this, &PanelAvisosVelmora::recolocar);
    connect(_despliegue, &Animacion::cambiado, this, &PanelAvisosVelmora::recolocar);
    connect(_ventana, &VentanaAvisosVelmora::cambiado, this, &PanelAvisosVelmora::alCambiarVentana);
    connect(_servicio, &AlarmasVelmoraServicio::reglasCambiadas, this, &PanelAvisosVelmora::reconstruirLista);
    // While the alerts float the docked panel lets the mouse through to what lies behind, except
    // during a drag.
    setAttribute(Qt::WA_TransparentForMouseEvents, _flotante && !_arrastrando);
    reconstruirLista();
    recolocar();
}

QString PanelAvisosVelmora::ayuda() const
{
    const int n = _pie->total();
    return (n > 0 ? u"Avisos de Velmora: "_s + QString::number(n) : u"Avisos de Velmora: ninguno"_s) +
           u"\nArrástralo fuera del menú para sacar la lista"_s;
}

void PanelAvisosVelmora::reconstruirLista()
{
    const QList<AvisoAlarmaVelmora> avisos = _servicio->avisos();
    // Must come before the tooltip, since ayuda reads the count back from the strip.
    _pie->setTotal(int(avisos.size()));
    _pie->setToolTip(ayuda());
    // takeAt hands over the layout item but not its widget, so each is released separately.
    // deleteLater lets a row finish handling its own event if that led to this rebuild.
    while (QLayoutItem* item = _columnaLista->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    auto* raya = new QWidget;
    raya->setFixedHeight(1);
    raya->setAutoFillBackground(true);
    QPalette paleta = raya->palette();
    paleta.setColor(QPalette::Window, QColor::fromRgba(TokensAvisos::rayaPanel));
    raya->setPalette(paleta);
    _columnaLista->addWidget(raya);
    auto* cabecera = new QLabel(u"AVISOS"_s);
    cabecera->setFont(Tokens::fuente(11, 800));
    paleta = cabecera->palette();
    paleta.setColor(QPalette::WindowText, QColor::fromRgba(TokensAvisos::secundarioAvisoVelmora));
    cabecera->setPalette(paleta);
    _columnaLista->addWidget(cabecera);
    if (avisos.isEmpty()) {
        auto* sin = new QLabel(u"Sin avisos activos"_s);
        sin->setObjectName(u"sinAvisosPanel"_s);
        sin->setFont(Tokens::fuente(12, 600));
        paleta = sin->palette();
        paleta.setColor(QPalette::WindowText, QColor::fromRgba(TokensAvisos::resuelto));
        sin->setPalette(paleta);
        sin->setText(u"✓  Sin avisos activos"_s);
        _columnaLista->addWidget(sin);
        // The previous scroll area is already due for deletion, so the pointer must not keep it.
        _lista = nullptr;
    } else {
        auto* area = new QScrollArea;
        area->setObjectName(u"listaPanelAvisos"_s);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* dentro = new QWidget;
        auto* filas = new QVBoxLayout(dentro);
        filas->setContentsMargins(0, 0, 0, 0);
        filas->setSpacing(4);
        const auto& nombres = _servicio->nombresInstalaciones();
        int alto = 0;
        for (const auto& aviso : avisos) {
            std::function<void()> tocar;
            const qint64 instalacion = aviso.estado.instalacion_id;
            // Opening the installation wins over opening the alarms; with neither callback the row
            // gets an empty function. The lambda copies the callback and the id, so it does not
            // depend on the panel or on the loop variable.
            if (_abrirInstalacion)
                tocar = [abrir = _abrirInstalacion, instalacion] { abrir(instalacion); };
            else if (_abrirAlarmas)
                tocar = _abrirAlarmas;
            auto* fila = new FilaAvisoVelmora(aviso, nombres.value(instalacion), std::move(tocar));
            filas->addWidget(fila);
            alto += fila->minimumHeight() + 4;
        }
        area->setWidget(dentro);
        // Has to follow setWidget, which turns the background fill on; set earlier, it would be
        // overwritten and the panel's own background would be hidden.
        dentro->setAutoFillBackground(false);
        area->viewport()->setAutoFillBackground(false);
        area->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
        // Each row added its height plus 4, so the last gap is taken off. Three rows of 50 give
        // 162 - 4 = 158; seven give 374, which is cut to 280 and scrolls.
        area->setFixedHeight(qMin(280, qMax(0, alto - 4)));
        _columnaLista->addWidget(area);
        _lista = area;
    }
    recolocar();
}

QSize PanelAvisosVelmora::sizeHint() const
{
    // The height repeats what recolocar last fixed, so the hint cannot contradict it.
    return {_colapsado ? 84 : 260, height()};
}

QSize PanelAvisosVelmora::minimumSizeHint() const
{
    return {0, height()};
}

// Sole place where the panel's height is decided. Open and docked, with a strip of 40 and a list
// of 120, it is 8 + 40 + 120 + 6 = 174; with presence at 0.5 it is 87. Folded, the margins and the
// list drop to 0 and only the strip's 24 remain.
void PanelAvisosVelmora::recolocar()
{
    const double d = _despliegue->valorCurvado();
    const double presencia = _presencia->valorCurvado();
    const int w = width() > 0 ? width() : sizeHint().width();
    const int arriba = qRound(8 * d);
    const int abajo = qRound(6 * d);
    const int anchoPie = qMax(0, w - 16);
    const int altoPie = _pie->sizeHint().height();
    _pie->setGeometry(8, arriba, anchoPie, altoPie);
    const int altoLista = _marcoLista->sizeHint().height();
    const int visible = qRound(altoLista * d);
    _marcoLista->setGeometry(8, arriba + altoPie, anchoPie, altoLista);
    _marcoLista->setVisible(visible > 0);
    _efectoLista->setOpacidad(d);
    _efectoLista->setRadioRecorte(0);
    // La lista crece desde arriba: lo que aún no cabe queda recortado por el alto del panel.
    const int total = arriba + altoPie + visible + abajo;
    const int alto = qRound(total * presencia);
    setFixedHeight(alto);
    // With presence at 0 the panel hides itself. The animation's signal still reaches it while
    // hidden, so the first step back above 0 shows it again.
    setVisible(alto > 0 || presencia > 0);
    update();
}

void PanelAvisosVelmora::resizeEvent(QResizeEvent*)
{
    // El ancho del menú decide la barra (ancha con el logo, o el símbolo con el menú contraído).
    const int w = width();
    // recolocar changes the height and so causes another resize event; reacting to width alone
    // stops that from looping.
    if (w != _anchoColocado) {
        _anchoColocado = w;
        recolocar();
    }
}

void PanelAvisosVelmora::paintEvent(QPaintEvent*)
{
    const double d = _despliegue->valorCurvado();
    if (d <= 0.001)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(qBound(0.0, d, 1.0));
    p.setPen(QPen(QColor::fromRgba(TokensAvisos::bordePanel), 1));
    p.setBrush(QColor::fromRgba(TokensAvisos::fondoPanel));
    p.drawRoundedRect(QRectF(rect()).adjusted(8.5, 0.5, -8.5, -0.5), 14, 14);
}

void PanelAvisosVelmora::abrir(bool abrir)
{
    // Holds the state aimed at, not the one on screen, so toggling halfway through an animation
    // reverses it.
    _desplegado = abrir;
    _pie->setDesplegado(abrir);
    if (abrir)
        _despliegue->adelante();
    else
        _despliegue->atras();
}

void PanelAvisosVelmora::alternar()
{
    // With the menu collapsed a click asks for it to expand and then opens the list, whatever the
    // previous state. The local copy keeps the function alive while it runs, even if the member is
    // replaced.
    if (_colapsado) {
        if (_expandir) {
            const auto expandir = _expandir;
            expandir();
        }
        abrir(true);
        return;
    }
    abrir(!_desplegado);
}

void PanelAvisosVelmora::setMenuColapsado(bool colapsado)
{
    if (colapsado == _colapsado)
        return;
    _colapsado = colapsado;
    // Collapsing folds the list, but expanding later does not unfold it again.
    if (_colapsado && _desplegado)
        abrir(false);
    updateGeometry();
    recolocar();
}

void PanelAvisosVelmora::alCambiarVentana()
{
    // The window has one signal for every change, so comparing with the stored copies tells
    // whether it was floated, docked or only dragged.
    if (_ventana->flotante() != _flotante) {
        _flotante = _ventana->flotante();
        _arrastrando = _ventana->arrastrando();
        if (_flotante) {
            _presencia->atras();
        } else {
            _presencia->adelante();
            // Los avisos que vuelven de la ventana se ven en el menú.
            if (!_colapsado && !_desplegado)
                abrir(true);
        }
    } else if (_ventana->arrastrando() != _arrastrando) {
        _arrastrando = _ventana->arrastrando();
    }
    // Depends on both flags, so it is recomputed whichever of them changed.
    setAttribute(Qt::WA_TransparentForMouseEvents, _flotante && !_arrastrando);
    update();
}

void PanelAvisosVelmora::arrastreInicio(QPointF pantalla)
{
    _inicio = pantalla;
    _anterior = pantalla;
}

void PanelAvisosVelmora::arrastreMovimiento(QPointF pantalla)
{
    const QPointF previo = _anterior;
    // Updated even before the window is out, so its first move is just the last step: taken out at
    // x = 160 with the pointer next at 165, it moves 5 and not the whole way from the press.
    _anterior = pantalla;
    if (!_ventana->flotante()) {
        // Straight-line distance from the press, in any direction. The move that passes the
        // threshold only takes the window out; moving it starts with the next one.
        if (_inicio && QLineF(*_inicio, pantalla).length() >= umbralSacar)
            _ventana->sacar(pantalla);
        return;
    }
    // Dragging the strip while the window floats outside a drag moves nothing.
    if (_ventana->arrastrando())
        _ventana->mover(pantalla - previo);
}

void PanelAvisosVelmora::arrastreFin()
{
    // Runs after plain clicks too, so the window is told of the end even when nothing was taken
    // out.
    _inicio.reset();
    _ventana->finArrastreDesdeMenu();
}
