/*
 * Draws the connection element and passes clicks on its button to the controller that does the
 * checking. Each signal from the controller makes rehacer copy its state into plain view data,
 * drop the laid-out view and ask for a repaint; vista() then builds the view again when someone
 * needs it. Painting goes the other way too: it tells the controller whether the view wants the
 * pulse, and the controller answers later with another signal.
 */
#include "ConexionDiagrama.h"

#include "Diagrama/Conexion/TextosConexion.h"
#include "Diagrama/Escena/ContextoPintura.h"

#include <QPainter>

using namespace Qt::StringLiterals;

ConexionDiagrama::ConexionDiagrama(ConexionDiagramaController::Entradas entradas, bool interactivo,
                                   ConexionDiagramaController::Dependencias dependencias)
    : _interactivo(interactivo),
      _estado(std::make_unique<ConexionDiagramaController>(std::move(entradas), std::move(dependencias)))
{
    clave = _estado->entradas().elemento->id();
    tomaPuntero = interactivo;
    // The controller is also the context object, so the connection ends with it. The data is
    // rebuilt before the repaint is requested, or the old state would be painted.
    QObject::connect(_estado.get(), &ConexionDiagramaController::cambiado, _estado.get(), [this] {
        rehacer();
        if (_repintar)
            _repintar();
    });
    // The controller may already have emitted while it was being constructed, before the
    // connection existed; this first call picks up that state.
    rehacer();
}

ConexionDiagrama::~ConexionDiagrama() = default;

// Returns null if the element is of another type. The controller receives `muestra`, so it fills
// in sample data and starts neither timers nor requests.
std::unique_ptr<NodoDiagrama> ConexionDiagrama::deMuestra(const PunteroElemento& elemento,
                                                          const ContextoDiagrama& contexto)
{
    auto e = std::dynamic_pointer_cast<const ElementoConexion>(elemento);
    if (!e)
        return nullptr;
    ConexionDiagramaController::Entradas entradas;
    entradas.elemento = std::move(e);
    entradas.verAlarmas = true;
    entradas.muestra = true;
    auto nodo = std::make_unique<ConexionDiagrama>(std::move(entradas), false);
    nodo->_quieto = contexto.mediosEstaticos;
    nodo->_repintar = contexto.repintar;
    return nodo;
}

void ConexionDiagrama::rehacer()
{
    const ConexionDiagramaController& e = *_estado;
    DatosVistaConexion::Entradas d;
    d.elemento = e.entradas().elemento;
    d.resultado = e.resultado();
    d.valoracion = e.valorar();
    d.fase = e.fase();
    d.sinCloud = e.sinCloud();
    d.fallo = e.fallo();
    d.muestra = e.entradas().muestra;
    d.comprobando = e.comprobando();
    d.interactivo = _interactivo;
    _datos = DatosVistaConexion::de(std::move(d));
    // The view was built from the old data, so it goes, and the new generation number tells the
    // image cache that its contents are outdated.
    _vista.reset();
    ++_generacion;
}

// Built on demand, and again if the size has changed. The reference is good only until the next
// rehacer or resize, so don't keep it across a signal from the controller.
const VistaConexion& ConexionDiagrama::vista() const
{
    if (!_vista || _vista->tamano() != tamano())
        _vista.emplace(_datos, tamano());
    return *_vista;
}

bool ConexionDiagrama::quierePulso() const
{
    return !_quieto && vista().quierePulso();
}

// Only refreshes the callback and the still-media flag; changes in data arrive through the
// controller's signal, hence the false.
bool ConexionDiagrama::actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs)
{
    (void)ahoraMs;
    _repintar = contexto.repintar;
    _quieto = contexto.mediosEstaticos;
    return false;
}

bool ConexionDiagrama::animado(qint64 ahoraMs) const
{
    if (_quieto)
        return false;
    const VistaConexion& v = vista();
    const bool giro = _datos.boton && _datos.boton->ocupado;
    // A running pulse matters only if something in the view moves with it. A busy button and an
    // unfinished transition keep the frames coming on their own.
    return (_estado->pulsoEnMarcha() && v.mueve()) || giro || _transiciones.enCurso(ahoraMs);
}

void ConexionDiagrama::olvidarCaches()
{
    _cache.olvidar();
}

void ConexionDiagrama::pintar(QPainter& p, const ContextoPintura& c)
{
    if (c.diagrama) {
        _repintar = c.diagrama->repintar;
        _quieto = c.diagrama->mediosEstaticos;
    }
    const VistaConexion& v = vista();
    // The controller defers the change, so no signal arrives in the middle of painting. That
    // matters because a signal would run rehacer and destroy the view that `v` refers to.
    _estado->ajustarPulso(!_quieto && v.quierePulso());
    VistaConexion::Pincel pincel;
    pincel.ahoraMs = c.tiempoMs;
    pincel.pulso = _estado->pulso(c.tiempoMs);
    pincel.modo = c.vectorial() ? ModoPinturaConexion::directo : ModoPinturaConexion::trama;
    pincel.transiciones = _quieto || c.vectorial() ? nullptr : &_transiciones;
    _cache.pintar(p, v, _generacion, pincel, c.directo());
}

bool ConexionDiagrama::puntero(EventoPuntero evento, QPointF local, qint64 ahoraMs)
{
    (void)ahoraMs;
    const bool sobre = zonaBoton().contains(local);
    switch (evento) {
    case EventoPuntero::pulsar:
        // A press during a check is not taken, so its release does nothing either.
        _pulsandoBoton = sobre && !_estado->comprobando();
        return _pulsandoBoton;
    case EventoPuntero::soltar: {
        // The press is cleared wherever the release happens, but a check starts only if it ends on
        // the button; dragging off cancels it.
        const bool pulsado = std::exchange(_pulsandoBoton, false);
        if (pulsado && sobre)
            _estado->comprobar(true);
        return pulsado;
    }
    case EventoPuntero::salir:
        _pulsandoBoton = false;
        return false;
    case EventoPuntero::mover:
    case EventoPuntero::doble:
        return false;
    }
    return false;
}

std::optional<Qt::CursorShape> ConexionDiagrama::cursor(QPointF local) const
{
    if (zonaBoton().contains(local) && !_estado->comprobando())
        return Qt::PointingHandCursor;
    return std::nullopt;
}

QString ConexionDiagrama::ayudaEn(QPointF local) const
{
    return vista().ayudaEn(local);
}
