/*
 * Shows the Modbus scanner tab and keeps its panels and floating windows in step with the
 * ModbusScannerController, which outlives the screen. User actions go down to the controller as
 * calls; its `cambiado()` notice comes back to `_reconstruir()`, which refreshes the panels and
 * then compares the window registry with the widgets on the area. Windows are not opened or
 * removed directly by a click: the registry changes first and `sincronizarVentanas()` follows it.
 * That step waits until the area is visible, so the area's Show event runs it again. Callbacks
 * handed to longer-lived objects hold a QPointer to the screen, because they can be called after
 * it is gone.
 */
#include "ModbusScannerScreen.h"

#include "DialogosArchivoMapeado.h"
#include "IndicadorAnclajeMenu.h"
#include "LibreriaModbus.h"
#include "VentanaGraficaFlotante.h"
#include "VentanaMapeadoController.h"
#include "VentanaMapeadoFlotante.h"

#include "ModbusScannerController.h"
#include "PanelConfiguracion.h"
#include "PanelLibrerias.h"
#include "PanelResultados.h"
#include "PiezasEscaner.h"
#include "TokensEscaner.h"

#include "Kit/Marco/SnackBarUtils.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <set>

using namespace Qt::StringLiterals;

namespace ModbusScannerScreenInterno {

// Returns the scroll area and, through `pila`, the vertical layout inside it where the caller puts
// its widgets. `pila` must not be null. The layout belongs to the content widget, so it dies with
// the column.
QScrollArea* columnaDesplazable(QWidget* padre, const char* nombre, QVBoxLayout** pila)
{
    auto* s = new QScrollArea(padre);
    s->setObjectName(QString::fromLatin1(nombre));
    s->setWidgetResizable(true);
    s->setFrameShape(QFrame::NoFrame);
    s->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s->setAutoFillBackground(false);
    s->viewport()->setAutoFillBackground(false);
    // Created without a parent because `setWidget` below hands it to the scroll area, which then
    // owns it.
    auto* contenido = new QWidget;
    contenido->setAutoFillBackground(false);
    *pila = new QVBoxLayout(contenido);
    (*pila)->setSpacing(TokensEscaner::margen);
    s->setWidget(contenido);
    // setWidget lo pone a pintar su fondo: la columna va sobre el fondo de la página.
    contenido->setAutoFillBackground(false);
    return s;
}

// A QChar holds a single UTF-16 unit, so this form works for icon codes up to 0xFFFF.
QString glifo(IconoMaterial icono)
{
    return QString(QChar(icono.codigo()));
}

} // namespace ModbusScannerScreenInterno

// Name of the dynamic property, kept on the controller, that records which screen installed the
// current message callbacks. It lives there because successive screens share the controller.
const char* const ModbusScannerScreen::propiedadMensajes = "pantallaMensajesEscaner";

ModbusScannerScreen::ModbusScannerScreen(ModbusScannerController* controlador, Anclar anclar,
                                         const GraficasAncladas* ancladas,
                                         std::optional<Readopcion> readopcion,
                                         std::function<void(int)> onReadopcionConsumida, QWidget* padre)
    : PantallaPestana(u"Escáner Modbus"_s, padre), _controlador(controlador), _anclar(std::move(anclar)),
      _ancladas(ancladas), _readopcion(readopcion), _onReadopcionConsumida(std::move(onReadopcionConsumida))
{
    using namespace ModbusScannerScreenInterno;
    // Empties the body inherited from the base screen so that the area can fill it edge to edge.
    // Deleting a QLayoutItem frees the layout entry, not the widget it refers to.
    while (QLayoutItem* item = cuerpo()->takeAt(0))
        delete item;
    cuerpo()->setContentsMargins(0, 0, 0, 0);

    _area = new QWidget(this);
    _area->setObjectName(u"areaEscaner"_s);
    _area->installEventFilter(this);
    // The stacked layout manages just the two pages added to it. The floating windows and the
    // indicator are also children of the area but stay out of the layout, so it neither moves nor
    // resizes them.
    _paginas = new QStackedLayout(_area);
    _paginaAncha = new QWidget(_area);
    auto* filaAncha = new QHBoxLayout(_paginaAncha);
    const int m = TokensEscaner::margen;
    filaAncha->setContentsMargins(m, m, m, m);
    filaAncha->setSpacing(m);
    _columnaIzquierda = columnaDesplazable(_paginaAncha, "columnaIzquierda", &_pilaIzquierda);
    _pilaIzquierda->setContentsMargins(0, 0, 0, 0);
    _columnaIzquierda->setFixedWidth(TokensEscaner::anchoColumna);
    filaAncha->addWidget(_columnaIzquierda);
    _columnaUnica = columnaDesplazable(_area, "columnaUnica", &_pilaUnica);
    _pilaUnica->setContentsMargins(m, m, m, TokensEscaner::margenInferiorEstrecho);
    // The order of these two calls fixes the page indexes used by `_disponer()`: 0 is the wide
    // page, 1 the single column.
    _paginas->addWidget(_paginaAncha);
    _paginas->addWidget(_columnaUnica);
    cuerpo()->addWidget(_area, 1);

    _configuracion = new PanelConfiguracion(controlador, this);
    _huecoLibrerias = new QWidget(this);
    _huecoLibrerias->setObjectName(u"huecoLibrerias"_s);
    auto* columnaLibrerias = new QVBoxLayout(_huecoLibrerias);
    columnaLibrerias->setContentsMargins(0, 0, 0, 0);
    _librerias = new PanelLibrerias(controlador, _huecoLibrerias);
    columnaLibrerias->addWidget(_librerias);
    connect(_librerias, &PanelLibrerias::abrirLibreria, this, &ModbusScannerScreen::abrirLibreria);
    _resultados = new PanelResultados(this);
    // Starts with two columns because the real width is not known yet; the area's Resize event
    // corrects it.
    _disponer(true);

    connect(_resultados, &PanelResultados::abrirMapeado, this, &ModbusScannerScreen::abrirMapeado);
    // Las ventanas se abren en el registro del controlador; la pantalla las construye tras su aviso.
    connect(this, &ModbusScannerScreen::abrirMapeado, this, [this](int esclavo) {
        if (_controlador)
            _controlador->abrirMapeado(esclavo);
    });
    // The panel's request goes through this screen's own signal before it reaches the controller,
    // so other code can listen to the same signal.
    connect(this, &ModbusScannerScreen::abrirLibreria, this,
            [this](const ModbusLibrary& libreria, int esclavo, int desplazamiento, int baudRate,
                   Paridad paridad) {
                if (_controlador)
                    _controlador->abrirLibreria(libreria, esclavo, desplazamiento, baudRate, paridad);
            });
    _indicador = new IndicadorAnclajeMenu(_area);
    connect(_resultados, &PanelResultados::autodetectar, this, [this] {
        if (_controlador)
            _controlador->iniciarAutodeteccion();
    });
    connect(_resultados, &PanelResultados::cancelarAutodeteccion, this, [this] {
        if (_controlador)
            _controlador->detenerAutodeteccion();
    });
    if (_controlador) {
        // Un mensaje solo se enseña con la pestaña a la vista; si no, se pierde.
        QPointer<ModbusScannerScreen> viva(this);
        _controlador->fijarMostrarError([viva](const QString& t) {
            if (viva && viva->isVisible())
                viva->_mostrarError(t);
        });
        _controlador->fijarMostrarInfo([viva](const QString& t) {
            if (viva && viva->isVisible())
                viva->_mostrarInfo(t);
        });
        // Quién los puso: una pantalla que se va después de que otra nueva los pusiera no se los quita.
        static int serie = 0;
        // The counter is static, so each screen built during the run gets a different number,
        // starting at 1.
        _serie = ++serie;
        _controlador->setProperty(propiedadMensajes, _serie);
        connect(_controlador, &Notificador::cambiado, this, &ModbusScannerScreen::_reconstruir);
    }
    // First fill, since no notice has arrived yet. While the area is still hidden this refreshes
    // the panels alone; the windows come with the Show event.
    _reconstruir();
    tomarReadopcion();
}

// Example: screen 1 writes 1 in the property, then screen 2 replaces the callbacks and writes 2.
// When screen 1 is destroyed it reads 2, which is not its number, and leaves the callbacks of
// screen 2 in place.
ModbusScannerScreen::~ModbusScannerScreen()
{
    // Los trabajos siguen; sus mensajes, sin pantalla, se pierden.
    if (_controlador && _controlador->property(propiedadMensajes).toInt() == _serie) {
        _controlador->fijarMostrarError({});
        _controlador->fijarMostrarInfo({});
    }
}

// Both values are stored before the attempt. Calling this again with the same pending graph is how
// a refused return is retried once the slave's window has closed.
void ModbusScannerScreen::actualizar(std::optional<Readopcion> readopcion,
                                     std::function<void(int)> onReadopcionConsumida)
{
    _readopcion = readopcion;
    _onReadopcionConsumida = std::move(onReadopcionConsumida);
    tomarReadopcion();
}

void ModbusScannerScreen::tomarReadopcion()
{
    // Una gráfica sacada del menú vuelve como ventana flotante si el esclavo no tiene ya una aquí; si la
    // tiene, la devolución se queda pendiente en la pantalla principal.
    if (!_readopcion || !_controlador || !_readopcion->first)
        return;
    // The pair is copied, so both values stay valid even if the callback below leads to
    // `_readopcion` being replaced.
    const auto [grafica, esclavo] = *_readopcion;
    // The callback runs only after the controller has taken the graph. A refusal leaves it
    // uncalled, so the caller still sees the return as pending.
    if (_controlador->readoptarGrafica(esclavo, grafica) && _onReadopcionConsumida)
        _onReadopcionConsumida(esclavo);
}

// Looks first among the controller's floating graphs and then among those anchored in the menu, so
// a window finds its slave's graph wherever it is now. Gives null if neither has it; the caller
// does not become the owner.
GraficaMapeadoController* ModbusScannerScreen::controladorGraficaDe(int esclavo) const
{
    if (_controlador) {
        if (GraficaMapeadoController* propia = _controlador->controladorGraficaDe(esclavo))
            return propia;
    }
    if (_ancladas) {
        for (const auto& [id, grafica] : *_ancladas) {
            if (id == esclavo)
                return grafica;
        }
    }
    return nullptr;
}

void ModbusScannerScreen::_reconstruir()
{
    if (!_controlador)
        return;
    _configuracion->actualizar();
    _resultados->actualizar(EstadoResultados::de(*_controlador));
    sincronizarVentanas();
}

// Reacts to the area's events without consuming them: they still go on to the base class and to
// the area itself.
bool ModbusScannerScreen::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _area && evento->type() == QEvent::Resize) {
        // The threshold is inclusive: a width exactly equal to `anchoDosColumnas` already gives
        // two columns.
        _disponer(_area->width() >= TokensEscaner::anchoDosColumnas);
        for (VentanaMapeadoFlotante* v : ventanasMapeado())
            v->fijarTamanoArea(_area->size());
        for (VentanaGraficaFlotante* v : ventanasGrafica())
            v->fijarTamanoArea(_area->size());
        colocarIndicador();
    } else if (objeto == _area && evento->type() == QEvent::Show) {
        sincronizarVentanas();
    }
    return PantallaPestana::eventFilter(objeto, evento);
}

// Moves the same three panels between the wide page and the single column instead of creating them
// again, so they keep their state. `_dispuesta` makes the first call do its work even if
// `_dosColumnas` already has the requested value; later calls with no change return at once.
void ModbusScannerScreen::_disponer(bool dosColumnas)
{
    if (_dispuesta && dosColumnas == _dosColumnas)
        return;
    _dispuesta = true;
    _dosColumnas = dosColumnas;
    // Both stacks are emptied, whichever was in use, which also removes the old stretch. The
    // panels themselves survive and are added again below.
    for (QVBoxLayout* pila : {_pilaIzquierda, _pilaUnica})
        while (QLayoutItem* item = pila->takeAt(0))
            delete item;
    auto* filaAncha = static_cast<QHBoxLayout*>(_paginaAncha->layout());
    // In the wide layout the results hang from this row and not from a stack, so the loop above
    // does not take them out.
    filaAncha->removeWidget(_resultados);
    QVBoxLayout* pila = dosColumnas ? _pilaIzquierda : _pilaUnica;
    QWidget* contenido = (dosColumnas ? _columnaIzquierda : _columnaUnica)->widget();
    _configuracion->setParent(contenido);
    _huecoLibrerias->setParent(contenido);
    pila->addWidget(_configuracion);
    pila->addWidget(_huecoLibrerias);
    if (dosColumnas) {
        pila->addStretch(1);
        _resultados->setParent(_paginaAncha);
        // Undoes the fixed height of the narrow layout, which sets both minimum and maximum;
        // without this the results would not grow with the wide page.
        _resultados->setMinimumHeight(0);
        _resultados->setMaximumHeight(QWIDGETSIZE_MAX);
        filaAncha->addWidget(_resultados, 1);
    } else {
        _resultados->setParent(contenido);
        _resultados->setFixedHeight(TokensEscaner::altoResultadosEstrecho);
        pila->addWidget(_resultados);
        pila->addStretch(1);
    }
    // `setParent` hides a widget even if it was visible, so each panel has to be shown again after
    // the move.
    for (QWidget* w :
         {static_cast<QWidget*>(_configuracion), _huecoLibrerias, static_cast<QWidget*>(_resultados)})
        w->show();
    _paginas->setCurrentIndex(dosColumnas ? 0 : 1);
}

void ModbusScannerScreen::_mostrarError(const QString& texto)
{
    SnackBarUtils::mostrar(this, texto, ModbusScannerScreenInterno::glifo(PiezasEscaner::Glifos::error),
                           QColor::fromRgba(TokensEscaner::error));
}

void ModbusScannerScreen::_mostrarInfo(const QString& texto)
{
    SnackBarUtils::mostrar(this, texto, ModbusScannerScreenInterno::glifo(PiezasEscaner::Glifos::exito),
                           QColor::fromRgba(TokensEscaner::exito));
}

// Collects the windows from the area's direct children. Library windows are included, since they
// are of the same class and have the same parent; windows already retired are not, because they
// have lost that parent.
QList<VentanaMapeadoFlotante*> ModbusScannerScreen::ventanasMapeado() const
{
    QList<VentanaMapeadoFlotante*> ventanas;
    for (QObject* o : _area->children()) {
        if (auto* v = qobject_cast<VentanaMapeadoFlotante*>(o))
            ventanas.append(v);
    }
    return ventanas;
}

QList<VentanaGraficaFlotante*> ModbusScannerScreen::ventanasGrafica() const
{
    QList<VentanaGraficaFlotante*> ventanas;
    for (QObject* o : _area->children()) {
        if (auto* v = qobject_cast<VentanaGraficaFlotante*>(o))
            ventanas.append(v);
    }
    return ventanas;
}

namespace ModbusScannerScreenInterno {

// Quita del área la ventana de una clave que salió del registro; se borra tras el aviso en curso (que puede
// ser el suyo).
void retirarVentana(QWidget* ventana)
{
    // The pointer is null when the window was destroyed some other way; there is nothing left to
    // remove.
    if (!ventana)
        return;
    ventana->hide();
    // Leaving the area at once keeps the window out of the child searches while its deferred
    // deletion is pending.
    ventana->setParent(nullptr);
    ventana->deleteLater();
}

// Drops each entry whose key is not in `vivas` or whose window no longer exists. With windows 3
// and 7 and `vivas` = {7}, window 3 is retired and 7 stays. `erase` returns the next iterator, so
// the loop advances by hand only when it keeps an entry.
template <typename Clave, typename Ventana>
void retirarSobrantes(std::map<Clave, QPointer<Ventana>>& ventanas, const std::set<Clave>& vivas)
{
    for (auto it = ventanas.begin(); it != ventanas.end();) {
        if (vivas.count(it->first) == 0 || !it->second) {
            retirarVentana(it->second);
            it = ventanas.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace ModbusScannerScreenInterno

// Reconciles the widgets with the registry for the three kinds of window: creates those missing,
// passes on the closing marks and retires those no longer listed. It runs on every controller
// notice, so repeating it with an unchanged registry must create and restack nothing.
void ModbusScannerScreen::sincronizarVentanas()
{
    using namespace ModbusScannerScreenInterno;
    if (!_controlador)
        return;
    // Las ventanas se construyen con el área ya a la vista y medida: cada una se acota a ella al nacer.
    if (!_area->isVisible())
        return;
    ModbusScannerController& c = *_controlador;
    // Stacking order from bottom to top: mapping windows, graphs, libraries and finally the
    // indicator. Bringing a window to the front therefore moves it within its own kind.
    QList<QWidget*> orden;

    std::set<int> mapeados;
    for (const ParametrosVentanaMapeado& p : c.ventanasMapeado()) {
        mapeados.insert(p.esclavo);
        // `operator[]` inserts a null pointer for a new key, and the reference lets the window
        // created below be stored directly in the map.
        QPointer<VentanaMapeadoFlotante>& v = _mapeados[p.esclavo];
        if (!v)
            v = crearVentanaMapeado(p);
        // Sent on every pass, also to a window just created: one that was closing when the screen
        // went away takes up its closing again here.
        v->fijarCerrando(c.cerrandoMapeado().count(p.esclavo) > 0);
        orden << v;
    }
    retirarSobrantes(_mapeados, mapeados);

    std::set<int> graficas;
    for (const ParametrosVentanaGrafica& p : c.ventanasGrafica()) {
        graficas.insert(p.esclavo);
        QPointer<VentanaGraficaFlotante>& v = _graficas[p.esclavo];
        if (!v)
            v = crearVentanaGrafica(p);
        v->fijarCerrando(c.cerrandoGrafica().count(p.esclavo) > 0, c.anclandoGrafica().count(p.esclavo) > 0);
        orden << v;
    }
    retirarSobrantes(_graficas, graficas);

    std::set<QString> librerias;
    for (const ParametrosVentanaMapeado& p : c.ventanasLibreria()) {
        // Libraries are keyed by library and slave together, so one slave can have several library
        // windows open.
        const QString clave = ModbusScannerController::claveVentanaLibreria(p);
        librerias.insert(clave);
        QPointer<VentanaMapeadoFlotante>& v = _ventanasLibreria[clave];
        if (!v)
            v = crearVentanaMapeado(p);
        v->fijarCerrando(c.cerrandoLibreria().count(clave) > 0);
        orden << v;
    }
    retirarSobrantes(_ventanasLibreria, librerias);

    orden << _indicador;
    // Restacks only when the order really changed, since notices also arrive for scan progress.
    // Each `raise()` puts its widget on top, so going through the list from the bottom leaves the
    // last one highest: for [3, 7], window 7 ends above 3.
    if (orden != _apiladas) {
        _apiladas = orden;
        for (QWidget* w : orden)
            w->raise();
        // Lo que queda debajo de cada panel esmerilado cambió: vuelven a tomar su fondo.
        for (QWidget* w : orden) {
            if (auto* m = qobject_cast<VentanaMapeadoFlotante*>(w))
                m->refrescarFondo();
        }
    }
}

// Builds both mapping and library windows; whether `p` carries a library decides the object name
// and which family of controller calls the callbacks use. They capture `esclavo` and `clave` by
// value because `p` refers to a registry entry that may move or disappear while the window lives.
VentanaMapeadoFlotante* ModbusScannerScreen::crearVentanaMapeado(const ParametrosVentanaMapeado& p)
{
    const bool libreria = p.libreria.has_value();
    const int esclavo = p.esclavo;
    const QString clave = ModbusScannerController::claveVentanaLibreria(p);
    QPointer<ModbusScannerScreen> viva(this);
    // The graph is looked up by slave on each call instead of being kept as a pointer, as it can
    // be created, anchored or discarded while the window is open.
    const auto graficaDe = [viva](int e) -> GraficaMapeadoController* {
        return viva ? viva->controladorGraficaDe(e) : nullptr;
    };
    // El estado también la busca: sus lecturas en vivo son las muestras de la gráfica del esclavo.
    auto* estado = new VentanaMapeadoController(p, QSizeF(_area->size()), graficaDe);
    auto* ventana = new VentanaMapeadoFlotante(estado, _area->size(), graficaDe, _area);
    ventana->setObjectName((libreria ? u"libreria-"_s + clave : u"mapeado-"_s + QString::number(esclavo)));
    // The state has to exist before the window that receives it; with this parent it is destroyed
    // together with the window.
    estado->setParent(ventana);
    estado->fijarDialogos(Modbus::dialogosArchivoMapeado(this));
    ventana->onTraerAlFrente = [viva, libreria, esclavo, clave] {
        if (!viva || !viva->_controlador)
            return;
        if (libreria)
            viva->_controlador->traerAlFrenteLibreria(clave);
        else
            viva->_controlador->traerAlFrenteMapeado(esclavo);
    };
    // First phase of closing: the controller marks the window, and its notice returns through
    // `sincronizarVentanas()` as `fijarCerrando(true)`. The window leaves the registry later, in
    // `onCerrado`.
    ventana->onCerrar = [viva, libreria, esclavo, clave] {
        if (!viva || !viva->_controlador)
            return;
        if (libreria)
            viva->_controlador->cerrarLibreria(clave);
        else
            viva->_controlador->cerrarMapeado(esclavo);
    };
    ventana->onCerrado = [viva, libreria, esclavo, clave] {
        // Solo con la pantalla a la vista; si no, el registro la conserva y se cierra al volver.
        if (!viva || !viva->_controlador || !viva->isVisible())
            return;
        if (libreria)
            viva->_controlador->eliminarLibreriaCerrada(clave);
        else
            viva->_controlador->eliminarMapeadoCerrado(esclavo);
    };
    ventana->onAgregarSerie = [viva, esclavo](int tipo, int direccion, int mascara,
                                              std::optional<QString> etiqueta, QPoint punto) {
        if (viva)
            viva->_agregarSerieGrafica(esclavo, tipo, direccion, mascara, std::move(etiqueta), punto);
    };
    // Shown last, once its callbacks are in place.
    ventana->mostrar();
    return ventana;
}

// The graph shown belongs to the controller and not to the window, so it can outlive the window
// when it is anchored to the menu.
VentanaGraficaFlotante* ModbusScannerScreen::crearVentanaGrafica(const ParametrosVentanaGrafica& p)
{
    const int esclavo = p.esclavo;
    auto* ventana =
        new VentanaGraficaFlotante(p, _controlador->controladorGraficaDe(esclavo), _area->size(), _area);
    ventana->setObjectName(u"grafica-"_s + QString::number(esclavo));
    QPointer<ModbusScannerScreen> viva(this);
    ventana->onTraerAlFrente = [viva, esclavo] {
        if (viva && viva->_controlador)
            viva->_controlador->traerAlFrenteGrafica(esclavo);
    };
    ventana->onCerrar = [viva, esclavo] {
        if (viva && viva->_controlador)
            viva->_controlador->cerrarGrafica(esclavo);
    };
    ventana->onAnclar = [viva, esclavo] {
        if (viva && viva->_controlador)
            viva->_controlador->anclarGrafica(esclavo);
    };
    ventana->onProximidadAnclaje = [viva](std::optional<double> proximidad) {
        if (viva)
            viva->_actualizarProximidadAnclaje(proximidad);
    };
    ventana->onCerrado = [viva, esclavo] {
        if (!viva || !viva->_controlador || !viva->isVisible())
            return;
        // Tras el cambio del registro, la gráfica que se anclaba pasa a la pantalla principal.
        GraficaMapeadoController* anclada = viva->_controlador->eliminarGraficaCerrada(esclavo);
        // Null means a plain close: the controller has already discarded the graph.
        if (!anclada)
            return;
        if (viva->_anclar) {
            viva->_anclar(esclavo, anclada);
        } else {
            // The controller has given up ownership by now, so with nobody to receive the graph it
            // must be disposed of here or it would leak. `deleteLater` delays the destruction
            // until control is back in the event loop.
            anclada->dispose();
            anclada->deleteLater();
        }
    };
    ventana->mostrar();
    return ventana;
}

void ModbusScannerScreen::_agregarSerieGrafica(int esclavo, int tipo, int direccion, int mascara,
                                               std::optional<QString> etiqueta, QPoint puntoGlobal)
{
    if (!_controlador)
        return;
    // La ventana nueva abre 30 px arriba y a la izquierda de donde se soltó el registro.
    QPointF esquina(40, 40);
    // `puntoGlobal` is in screen coordinates and the corner in area coordinates. A drop at (200,
    // 150) within the area gives (170, 120); (40, 40) remains for an area that has no size yet.
    if (!_area->size().isEmpty())
        esquina = QPointF(_area->mapFromGlobal(puntoGlobal)) - QPointF(30, 30);
    _controlador->agregarSerieGrafica(esclavo, tipo, direccion, mascara, std::move(etiqueta), esquina);
}

// `proximidad` with no value means there is no approach to show. Repeated values are skipped so
// that dragging does not reposition the indicator for nothing.
void ModbusScannerScreen::_actualizarProximidadAnclaje(std::optional<double> proximidad)
{
    if (proximidad == _proximidadAnclaje)
        return;
    _proximidadAnclaje = proximidad;
    colocarIndicador();
}

// Runs when the proximity changes and when the area is resized, since the position depends on the
// area's height. No proximity counts as 0.
void ModbusScannerScreen::colocarIndicador()
{
    if (!_indicador)
        return;
    const double p = _proximidadAnclaje.value_or(0.0);
    // The second argument says whether releasing now would reach the anchoring threshold, which is
    // inclusive. This goes before the move, which reads the indicator's height: with an area 600
    // px high and an indicator of 80, it lands at (-30, 520).
    _indicador->fijar(p, p >= GeometriaVentanaGrafica::umbralAnclaje, _area->height());
    // 30 px fuera del borde izquierdo del área (bajo el menú) y con su pie en el del área.
    _indicador->move(-30, _area->height() - _indicador->height());
}
