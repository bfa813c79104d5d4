/*
 * Runs the planning tab: search, filter pills, counts and installation cards, with calendar,
 * notification and template pages that slide in over them from the right. Input goes to the
 * PlanificacionController, and its cambiado signal leads to refrescar, which reads the controller
 * again and updates the widgets from it. Overlay pages share one layer, one slot and one
 * animation: abrirOverlay replaces the page in the slot, and volverTarjeta deletes it once the
 * slide out has ended. A window narrower than 600 switches to the list layout and a compact bar.
 */
#include "InstalacionesScreen.h"

#include "Asistente/InstalacionFlotante.h"
#include "Asistente/PasoPlanificacion.h"
#include "Notificaciones/NotificacionesRepositorio.h"
#include "Notificaciones/NotificationScreen.h"
#include "Planificacion/CalendarioScreen.h"
#include "Planificacion/FiltrosPlanificacion.h"
#include "Planificacion/PiezasPlanificacion.h"
#include "Planificacion/PlanificacionController.h"
#include "Planificacion/TarjetaWidget.h"
#include "Planificacion/TokensPlanificacion.h"
#include "PlantillasControles/PaginaPlantillasControles.h"

#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace InstalacionesScreenInterno {

namespace T = TokensPlanificacion;

// One factory shared by all the screens. The local static is built on the first call, so
// registering works before any screen exists; until then it is empty, which abrirNotificaciones
// checks.
InstalacionesScreen::FabricaOverlay& fabricaNotificaciones()
{
    static InstalacionesScreen::FabricaOverlay f;
    return f;
}

InstalacionesScreen::FabricaOverlay& fabricaPlantillas()
{
    static InstalacionesScreen::FabricaOverlay f;
    return f;
}

struct OpcionFiltro
{
    // The key compared with the controller's filter; rotulo is only the text on the pill, so
    // "Verde" reads "Garantía + Mant.".
    const char16_t* valor;
    const char16_t* rotulo;
    std::optional<QRgb> punto;
};
const OpcionFiltro opcionesFiltro[] = {
    {u"Todos", u"Todas", std::nullopt},           {u"Verde", u"Garantía + Mant.", T::verde},
    {u"Amarillo", u"Solo garantía", T::amarillo}, {u"Azul", u"Solo mant.", T::azul},
    {u"Rojo", u"Sin cobertura", T::rojo},         {u"Baja", u"Baja", T::otro},
};

// Campo de búsqueda de 40 de alto con la lupa a la izquierda.
class CampoBusqueda : public QLineEdit
{
public:
    explicit CampoBusqueda(QWidget* padre = nullptr) : QLineEdit(padre)
    {
        setFixedHeight(40);
        setPlaceholderText(u"Buscar instalación..."_s);
        // The icon is painted from x = 8 with a width of 22, so the text has to start at 30 to
        // clear it.
        setTextMargins(30, 0, 8, 0);
        // paintEvent draws its own rounded border, so the native frame is turned off.
        setFrame(false);
        setObjectName(u"busquedaPlanificacion"_s);
        QPalette pal = palette();
        pal.setColor(QPalette::Base, QColor::fromRgba(T::blanco));
        pal.setColor(QPalette::Text, QColor::fromRgba(T::textoBusqueda));
        pal.setColor(QPalette::PlaceholderText, QColor::fromRgba(T::pistaBusqueda));
        setPalette(pal);
        QFont f = font();
        f.setPixelSize(14);
        setFont(f);
    }

protected:
    // Paints in three layers: box, the line edit's own text and cursor, then the icon. The inner
    // block destroys the first painter before the base class opens its own, because a widget
    // accepts only one active painter at a time.
    void paintEvent(QPaintEvent* evento) override
    {
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(hasFocus() ? Tokens::conAlfa(T::marca, 0.6) : Tokens::conAlfa(T::negro, 0.10), 1));
            p.setBrush(QColor::fromRgba(T::blanco));
            // The half pixel inset centres the 1 px pen on whole pixels, which keeps the straight
            // edges sharp and inside the widget.
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        }
        QLineEdit::paintEvent(evento);
        QPainter p(this);
        IconoMaterial(0xe8b6).pintar(p, QRectF(8, 0, 22, height()), 20, QColor::fromRgba(T::pistaBusqueda));
    }
};

// Superficie de la capa: el fondo de la página con una sombra en su borde izquierdo.
class SuperficieCapa : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(T::fondo));
    }
};

// La capa entera: la superficie más la sombra que cae a su izquierda (elevación 4).
class CapaOverlay : public QWidget
{
public:
    explicit CapaOverlay(QWidget* padre) : QWidget(padre)
    {
        // The left margin of 12 leaves free the strip where paintEvent draws the shadow.
        // colocarOverlay uses the same 12 to offset and widen the layer, so the two must change
        // together.
        auto* columna = new QVBoxLayout(this);
        columna->setContentsMargins(12, 0, 0, 0);
        columna->setSpacing(0);
        _superficie = new SuperficieCapa;
        auto* dentro = new QVBoxLayout(_superficie);
        dentro->setContentsMargins(0, 0, 0, 0);
        columna->addWidget(_superficie);
    }
    // The cast holds because the constructor gives the surface a QVBoxLayout; another layout type
    // there would break it.
    QVBoxLayout* dentro() const { return static_cast<QVBoxLayout*>(_superficie->layout()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Runs from right to left: 14% black at x = 12, next to the surface, about 7% at x = 6 and
        // clear at x = 0.
        QLinearGradient sombra(12, 0, 0, 0);
        sombra.setColorAt(0, Tokens::conAlfa(T::negro, 0.14));
        sombra.setColorAt(1, Tokens::conAlfa(T::negro, 0.0));
        p.fillRect(QRect(0, 0, 12, height()), sombra);
    }

private:
    QWidget* _superficie;
};

} // namespace InstalacionesScreenInterno

InstalacionesScreen::InstalacionesScreen(bool esAdmin, QWidget* padre)
    : InstalacionesScreen(esAdmin, {}, padre)
{}

// Members are initialised in the order the class declares them, not in the order of this list;
// _opciones must come before _controlador, which reads the client from it.
InstalacionesScreen::InstalacionesScreen(bool esAdmin, Opciones opciones, QWidget* padre)
    : PantallaPestana(u"Planificación"_s, padre), _esAdmin(esAdmin), _opciones(std::move(opciones)),
      _controlador(new PlanificacionController(_opciones.cliente, this)),
      _deslizar(new Animacion(400ms, this))
{
    _deslizar->setCurva(Curva::entradaSalidaCubica());
    // Every animation step moves the layer. colocarOverlay dereferences _capa, so nothing may move
    // the animation until construir has created it.
    connect(_deslizar, &Animacion::cambiado, this, [this] { colocarOverlay(); });
    construir();
    escuchar(true, true, true);
    // Connected after construir because refrescar uses the widgets made there.
    connect(_controlador, &PlanificacionController::cambiado, this, [this] { refrescar(); });
    // Gives the widgets a coherent state before the first load has brought anything.
    refrescar();
    // Passing this as context drops the callback if the screen is destroyed during the load. The
    // callback is empty because redrawing hangs on cambiado.
    QCoro::connect(_controlador->cargarTarjetas(), this, [] {});
}

InstalacionesScreen::~InstalacionesScreen() = default;

// Replaces the factory for every screen, from the next opening on; an empty function brings back
// the built-in page.
void InstalacionesScreen::registrarPantallaNotificaciones(FabricaOverlay fabrica)
{
    InstalacionesScreenInterno::fabricaNotificaciones() = std::move(fabrica);
}

void InstalacionesScreen::registrarPantallaPlantillas(FabricaOverlay fabrica)
{
    InstalacionesScreenInterno::fabricaPlantillas() = std::move(fabrica);
}

// Runs once, before the first refrescar. The frame holds two overlapping children: the page,
// managed by its layout, and the overlay layer, placed by hand.
void InstalacionesScreen::construir()
{
    using namespace InstalacionesScreenInterno;
    // El cuerpo entero es nuestro: sin márgenes ni el relleno de la base.
    while (auto* item = cuerpo()->takeAt(0))
        delete item;
    QMargins margenes = cuerpo()->contentsMargins();
    cuerpo()->setContentsMargins(0, 0, 0, margenes.bottom() - 16);

    auto* marco = new QWidget;
    marco->setObjectName(u"marcoPlanificacion"_s);
    // The layer is in no layout, so eventFilter has to learn of the frame's resizes to fit it
    // again.
    marco->installEventFilter(this);
    auto* columnaMarco = new QVBoxLayout(marco);
    columnaMarco->setContentsMargins(0, 0, 0, 0);
    _pagina = new QWidget;
    columnaMarco->addWidget(_pagina);
    cuerpo()->addWidget(marco, 1);
    _capa = new CapaOverlay(marco);
    // Lets the layer take the focus that abrirOverlay gives it.
    _capa->setFocusPolicy(Qt::StrongFocus);
    _capa->hide();

    auto* columna = new QVBoxLayout(_pagina);
    columna->setContentsMargins(0, 12, 0, 0);
    columna->setSpacing(10);

    // 1. Búsqueda y botones.
    auto* fila = new QHBoxLayout;
    fila->setContentsMargins(14, 0, 14, 0);
    fila->setSpacing(8);
    _busqueda = new CampoBusqueda;
    fila->addWidget(_busqueda, 1);
    _botonLeyenda = new SearchBarIconButton(IconoMaterial(0xe88e), u"Leyenda de colores"_s);
    _botonCalendario = new SearchBarIconButton(IconoMaterial(0xe935), u"Calendario de vencimientos"_s);
    _botonNotificaciones = new SearchBarIconButton(IconoMaterial(0xe7f4), u"Notificaciones"_s);
    fila->addWidget(_botonLeyenda);
    fila->addWidget(_botonCalendario);
    // Only an administrator gets this button, so code that uses _botonPlantillas elsewhere must
    // allow for its absence.
    if (_esAdmin) {
        _botonPlantillas = new SearchBarIconButton(IconoMaterial(0xe871), u"Plantillas de controles"_s);
        fila->addWidget(_botonPlantillas);
        connect(_botonPlantillas, &QAbstractButton::clicked, this, [this] { abrirPlantillas(); });
    }
    fila->addWidget(_botonNotificaciones);
    columna->addLayout(fila);
    // A child of the page and not of the row, so it can sit over the button's corner without
    // taking up room; colocarInsignia places it.
    _insignia = new BadgeChip(_pagina);
    // eventFilter unfolds the badge while the pointer is over the button and follows the button
    // when the layout moves it.
    _botonNotificaciones->installEventFilter(this);
    connect(_busqueda, &QLineEdit::textChanged, this,
            [this](const QString& t) { _controlador->filtrarTarjetas(t); });
    connect(_botonLeyenda, &QAbstractButton::clicked, this,
            [this] { QCoro::connect(mostrarLeyendaColores(this), this, [] {}); });
    connect(_botonCalendario, &QAbstractButton::clicked, this, [this] { abrirCalendario(); });
    connect(_botonNotificaciones, &QAbstractButton::clicked, this, [this] { abrirNotificaciones(); });

    // 2. Pastillas de filtro, desplazables a lo ancho.
    auto* areaPastillas = new QScrollArea;
    areaPastillas->setFrameShape(QFrame::NoFrame);
    areaPastillas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    areaPastillas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    areaPastillas->setFixedHeight(34);
    areaPastillas->viewport()->setAutoFillBackground(false);
    auto* tiraPastillas = new QWidget;
    auto* filaPastillas = new QHBoxLayout(tiraPastillas);
    filaPastillas->setContentsMargins(14, 0, 14, 0);
    filaPastillas->setSpacing(8);
    for (const auto& o : opcionesFiltro) {
        auto* pastilla = new FilterPill(QString::fromUtf16(o.valor), QString::fromUtf16(o.rotulo), o.punto);
        filaPastillas->addWidget(pastilla);
        _pastillas.append(pastilla);
        // The click doesn't mark the pill itself; refrescar does so from the controller's filter,
        // which keeps a single source for the selection.
        connect(pastilla, &QAbstractButton::clicked, this,
                [this, valor = pastilla->valor()] { _controlador->seleccionarFiltroColor(valor); });
    }
    // Takes up the spare width so the pills stay together on the left.
    filaPastillas->addStretch(1);
    AreaTransparente::ponerContenido(areaPastillas, tiraPastillas);
    areaPastillas->setWidgetResizable(true);
    columna->addWidget(areaPastillas);

    // 4. Cuentas.
    _filaCuentas = new QWidget;
    auto* filaCuentas = new QHBoxLayout(_filaCuentas);
    filaCuentas->setContentsMargins(14, 0, 14, 0);
    filaCuentas->setSpacing(8);
    // The states' texts double as keys: refrescar asks the controller for each count by them and
    // compares them with the filter.
    for (const auto* estado : FiltrosPlanificacion::estadosCobertura) {
        auto* c = new StatCard(QString::fromUtf16(estado));
        filaCuentas->addWidget(c, 1);
        _cuentas.append(c);
    }
    columna->addWidget(_filaCuentas);

    // 5. Total y vista.
    auto* filaTotal = new QHBoxLayout;
    filaTotal->setContentsMargins(16, 0, 14, 0);
    filaTotal->setSpacing(6);
    _total = new QLabel;
    _total->setObjectName(u"totalPlanificacion"_s);
    QPalette pal = _total->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(T::textoCuenta));
    _total->setPalette(pal);
    QFont f = _total->font();
    f.setPixelSize(13);
    f.setWeight(QFont::DemiBold);
    _total->setFont(f);
    filaTotal->addWidget(_total, 1);
    _botonRejilla = new ViewToggleBtn(IconoMaterial(0xe9b0), u"Rejilla"_s);
    _botonLista = new ViewToggleBtn(IconoMaterial(0xe8ef), u"Lista"_s);
    filaTotal->addWidget(_botonRejilla);
    filaTotal->addWidget(_botonLista);
    // Pressing the view already chosen does nothing, which avoids handing the cards over again.
    connect(_botonRejilla, &QAbstractButton::clicked, this, [this] {
        if (!_rejilla) {
            _rejilla = true;
            refrescar();
        }
    });
    connect(_botonLista, &QAbstractButton::clicked, this, [this] {
        if (_rejilla) {
            _rejilla = false;
            refrescar();
        }
    });
    columna->addLayout(filaTotal);

    // 6. Contenido.
    _contenido = new QStackedWidget;
    // The order of insertion matters: index 0 is loading, 1 is empty and 2 is the cards, the same
    // numbers refrescar computes in tipo.
    _contenido->addWidget(new EmptyState(QString()));
    _contenido->addWidget(new EmptyState(u"No hay instalaciones"_s));
    _vista = new VistaTarjetas([this](const Tarjeta& t) { abrirTarjeta(t); });
    _contenido->addWidget(_vista);
    columna->addWidget(_contenido, 1);
}

// Looks up by internal value, not by label: "Rojo" finds its pill, "Sin cobertura" gives nullptr.
FilterPill* InstalacionesScreen::pastilla(const QString& valor) const
{
    for (auto* p : _pastillas)
        if (p->valor() == valor)
            return p;
    return nullptr;
}

StatCard* InstalacionesScreen::cuenta(const QString& estado) const
{
    for (auto* c : _cuentas)
        if (c->estado() == estado)
            return c;
    return nullptr;
}

QString InstalacionesScreen::textoTotal() const
{
    return _total->text();
}

// A narrow window forces the list without touching _rejilla, so the user's choice returns when the
// window widens.
bool InstalacionesScreen::enRejilla() const
{
    return !_estrecha && _rejilla;
}

// The eased progress of the layer, the same value colocarOverlay uses: 0 is off to the right, 1
// covers the page.
double InstalacionesScreen::deslizamiento() const
{
    return _deslizar->valorCurvado();
}

int InstalacionesScreen::contenido() const
{
    return _contenido->currentIndex();
}

// Can be called at any time after construir: it recomputes everything from the controller and the
// two layout flags, and keeps nothing from the previous call.
void InstalacionesScreen::refrescar()
{
    const QString filtro = _controlador->filtroEstado();
    for (auto* p : _pastillas)
        p->setElegida(p->valor() == filtro);
    const bool filtroColor = filtro != u"Todos"_s && filtro != u"Baja"_s;
    for (auto* c : _cuentas) {
        c->setCuenta(_controlador->cuenta(c->estado()));
        c->setModo(c->estado() == filtro, filtroColor && c->estado() != filtro);
    }
    _filaCuentas->setVisible(!_controlador->cargando());
    _insignia->setCuenta(_controlador->cambios());
    _total->setText(QString::number(_controlador->mostradas().size()) + u" instalaciones"_s);
    _botonRejilla->setVisible(!_estrecha);
    _botonLista->setVisible(!_estrecha);
    _botonRejilla->setActivo(_rejilla);
    _botonLista->setActivo(!_rejilla);

    // Loading is checked before emptiness, so a list still empty during a load doesn't announce
    // that there are no installations. In state 0 the view keeps the cards it had.
    const int tipo = _controlador->cargando() ? 0 : _controlador->mostradas().isEmpty() ? 1 : 2;
    if (tipo != _contenido->currentIndex() && isVisible())
        FundidoCruzado::antesDeCambiar(_contenido, 250ms);
    // The cross-fade above is asked for while the old page is still current, and only if the index
    // really changes on a visible screen.
    _contenido->setCurrentIndex(tipo);
    // Sin ninguna a la vista, la vista suelta las suyas (no se quedan widgets de un resultado viejo).
    if (tipo == 2)
        _vista->setTarjetas(_controlador->mostradas(), _controlador->conEnlace(), enRejilla());
    else if (tipo == 1)
        _vista->setTarjetas({}, {}, enRejilla());
    // The count was set above, so the badge is anchored again.
    colocarInsignia();
}

// A callback given in the options takes the place of the floating window entirely.
void InstalacionesScreen::abrirTarjeta(const Tarjeta& tarjeta)
{
    if (_opciones.abrirInstalacion) {
        _opciones.abrirInstalacion(this, tarjeta);
        return;
    }
    // No se espera el resultado ni se recarga después.
    QCoro::connect(mostrarInstalacionFlotante(this, tarjeta, false, true), this, [](bool) {});
}

void InstalacionesScreen::abrirCalendario()
{
    // Passes the full list, not the cards shown, so neither search nor colour filter narrows the
    // calendar.
    abrirOverlay(OverlayPantalla::calendario, new CalendarioScreen(_controlador->todas()));
}

void InstalacionesScreen::abrirNotificaciones()
{
    const auto& fabrica = InstalacionesScreenInterno::fabricaNotificaciones();
    if (fabrica) {
        abrirOverlay(OverlayPantalla::notificaciones, fabrica(_controlador->todas()));
        return;
    }
    auto* repositorio = new NotificacionesRepositorio(_opciones.cliente);
    auto* pantalla = new NotificationScreen(_controlador->todas(), repositorio, _esAdmin);
    // The page needs the repository in its constructor, so the repository is created first without
    // a parent and then given to the page, which deletes it along with itself.
    repositorio->setParent(pantalla);
    abrirOverlay(OverlayPantalla::notificaciones, pantalla);
}

void InstalacionesScreen::abrirPlantillas()
{
    const auto& fabrica = InstalacionesScreenInterno::fabricaPlantillas();
    abrirOverlay(OverlayPantalla::plantillas, fabrica ? fabrica(_controlador->todas())
                                                      : crearPantallaPlantillasControles(_opciones.cliente));
}

// Takes ownership of pantalla, which must not be null. If a page is already in the slot it is
// deleted at once, without sliding out.
void InstalacionesScreen::abrirOverlay(OverlayPantalla overlay, QWidget* pantalla)
{
    if (_pantallaOverlay)
        delete _pantallaOverlay.data();
    // Back to the start before showing anything; otherwise, a layer left halfway by an earlier
    // slide would begin from there.
    _deslizar->setValor(0.0);
    _overlay = overlay;
    _pantallaOverlay = pantalla;
    // Adding it to the layout makes the page a child of the layer's surface. The cast relies on
    // construir creating _capa as a CapaOverlay.
    static_cast<InstalacionesScreenInterno::CapaOverlay*>(_capa)->dentro()->addWidget(pantalla);
    actualizarBarra();
    // Placed before show, so the first frame is already at the starting position.
    colocarOverlay();
    _capa->show();
    _capa->raise();
    // Lo de debajo queda tapado: el foco no se queda en la búsqueda.
    if (_busqueda->hasFocus())
        _busqueda->clearFocus();
    // Keys pressed from now on go to the layer and not to a covered widget.
    _capa->setFocus(Qt::OtherFocusReason);
    _deslizar->adelante();
}

// The page stays alive until the animation ends, so it can be seen leaving. Calling it twice
// during the exit is harmless: the second callback finds the slot empty and _overlay reset, so it
// neither deletes nor reloads again.
void InstalacionesScreen::volverTarjeta()
{
    if (!_pantallaOverlay)
        return;
    _deslizar->atras();
    QCoro::connect(_deslizar->esperarFin(), this, [this] {
        if (_deslizar->valor() > 0.0)
            return; // se volvió a abrir mientras salía
        if (_pantallaOverlay)
            delete _pantallaOverlay.data();
        _capa->hide();
        // Read before _overlay is reset on the next line, which would lose which page was closing.
        const bool deAvisos = _overlay == OverlayPantalla::notificaciones;
        _overlay = OverlayPantalla::ninguna;
        actualizarBarra();
        // Lo visto allí ya está guardado: las cuentas y la campana se leen otra vez.
        if (deAvisos)
            QCoro::connect(_controlador->cargarTarjetas(), this, [] {});
    });
}

// Builds the whole bar from _overlay and _estrecha. On closing it runs after the slide, so the
// overlay's title stays until its page has gone.
void InstalacionesScreen::actualizarBarra()
{
    BrandAppBar::Opciones o;
    // There is no default: a new OverlayPantalla value needs its own case to get a title.
    switch (_overlay) {
    case OverlayPantalla::ninguna:
        o.titulo = u"Planificación"_s;
        break;
    case OverlayPantalla::notificaciones:
        o.titulo = u"Notificaciones"_s;
        break;
    case OverlayPantalla::calendario:
        o.titulo = u"Calendario de vencimientos"_s;
        break;
    case OverlayPantalla::plantillas:
        o.titulo = u"Plantillas de controles"_s;
        break;
    }
    o.mostrarAtras = _overlay != OverlayPantalla::ninguna;
    if (o.mostrarAtras)
        o.alVolver = [this] { volverTarjeta(); };
    o.compacto = _estrecha;
    o.elevacion = 3;
    // Notes the width mode the bar was built with, which actualizarDisposicion compares to decide
    // whether there is work to do.
    _barraEstrecha = _estrecha;
    setBarra(std::move(o));
}

// Ignored under an overlay, where the focus would land in a search box nobody can see.
void InstalacionesScreen::alBuscar()
{
    if (_overlay != OverlayPantalla::ninguna)
        return;
    _busqueda->setFocus(Qt::ShortcutFocusReason);
}

void InstalacionesScreen::alRefrescar()
{
    if (_overlay != OverlayPantalla::ninguna)
        return;
    QCoro::connect(_controlador->cargarTarjetas(), this, [] {});
}

// Returning to the root closes the overlay with the same slide as the back arrow.
void InstalacionesScreen::alVolverRaiz()
{
    if (_pantallaOverlay)
        volverTarjeta();
}

void InstalacionesScreen::actualizarDisposicion()
{
    // Measures the window and not this widget: 599 is narrow, 600 is already wide.
    const bool estrecha = window()->width() < 600;
    // Resizes arrive in bursts; leaving here unless the mode changes avoids a full refrescar for
    // each one.
    if (estrecha == _estrecha && _barraEstrecha == estrecha)
        return;
    _estrecha = estrecha;
    if (barra()->compacta() != estrecha)
        barra()->setCompacto(estrecha);
    _barraEstrecha = estrecha;
    refrescar();
}

void InstalacionesScreen::resizeEvent(QResizeEvent* evento)
{
    PantallaPestana::resizeEvent(evento);
    actualizarDisposicion();
}

void InstalacionesScreen::showEvent(QShowEvent* evento)
{
    PantallaPestana::showEvent(evento);
    // Repeated on showing because the screen may only now be in its final window, and the badge
    // needs the button's settled position.
    actualizarDisposicion();
    colocarInsignia();
}

void InstalacionesScreen::colocarOverlay()
{
    QWidget* marco = _capa->parentWidget();
    // With a frame 1000 wide, progress 0 puts the layer at x = 988 and its page at 1000, just
    // outside; 0.5 puts the page at 500, and 1 puts the layer at -12 with the page at 0, covering
    // everything.
    const double desplazamiento = (1.0 - _deslizar->valorCurvado()) * marco->width();
    // La sombra de 12 px queda a la izquierda del borde de la capa.
    _capa->setGeometry(qRound(desplazamiento) - 12, 0, marco->width() + 12, marco->height());
}

void InstalacionesScreen::colocarInsignia()
{
    if (!_botonNotificaciones || !_insignia)
        return;
    // The button's top right corner in page coordinates, which are the badge's own because the
    // page is its parent.
    const QPoint esquina = _botonNotificaciones->mapTo(_pagina, QPoint(_botonNotificaciones->width(), 0));
    _insignia->anclar(esquina);
    _insignia->raise();
}

// Watches the bell button and the frame, and only observes: the event still goes on to the base
// class, which decides whether to stop it.
bool InstalacionesScreen::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _botonNotificaciones) {
        switch (evento->type()) {
        case QEvent::Enter:
            _insignia->setDesplegada(true);
            break;
        case QEvent::Leave:
            _insignia->setDesplegada(false);
            break;
        case QEvent::Move:
        case QEvent::Resize:
            colocarInsignia();
            break;
        default:
            break;
        }
    } else if (_capa && objeto == _capa->parentWidget() && evento->type() == QEvent::Resize) {
        // Needed even with the animation at rest, since otherwise an open layer would keep the
        // frame's old size.
        colocarOverlay();
    }
    return PantallaPestana::eventFilter(objeto, evento);
}
