/*
 * Draws the diagnosis element of a diagram and handles its pointer events. The controller holds
 * the result and the loading state; each change it signals goes through rehacer, which copies that
 * state into _datos and drops the built view. vista builds it again on demand, and painting, hit
 * testing and the cursor all use that same view. _repintar and _quieto come from the latest
 * context received.
 */
#include "DiagnosticoDiagrama.h"

#include "Diagrama/Escena/ContextoPintura.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QPainter>

using namespace Qt::StringLiterals;

DiagnosticoDiagrama::DiagnosticoDiagrama(DiagnosticoDiagramaController::Entradas entradas, bool interactivo,
                                         DiagnosticoDiagramaController::Dependencias dependencias)
    : _interactivo(interactivo),
      _estado(std::make_unique<DiagnosticoDiagramaController>(std::move(entradas), std::move(dependencias)))
{
    // The element is dereferenced here, so entradas must bring one.
    clave = _estado->entradas().elemento->id();
    tomaPuntero = interactivo;
    // The controller is also the connection's context, so the connection ends with it.
    QObject::connect(_estado.get(), &DiagnosticoDiagramaController::cambiado, _estado.get(), [this] {
        rehacer();
        if (_repintar)
            _repintar();
    });
    // Fills _datos before anything can ask for the view.
    rehacer();
}

DiagnosticoDiagrama::~DiagnosticoDiagrama() = default;

std::unique_ptr<NodoDiagrama> DiagnosticoDiagrama::deMuestra(const PunteroElemento& elemento,
                                                             const ContextoDiagrama& contexto)
{
    auto e = std::dynamic_pointer_cast<const ElementoDiagnostico>(elemento);
    // An element of another type gives no node.
    if (!e)
        return nullptr;
    DiagnosticoDiagramaController::Entradas entradas;
    entradas.elemento = std::move(e);
    entradas.verAlarmas = true;
    entradas.muestra = true;
    auto nodo = std::make_unique<DiagnosticoDiagrama>(std::move(entradas), false);
    // Taken from the context right away, without waiting for the first actualizar or pintar.
    nodo->_quieto = contexto.mediosEstaticos;
    nodo->_repintar = contexto.repintar;
    return nodo;
}

void DiagnosticoDiagrama::rehacer()
{
    const DiagnosticoDiagramaController& e = *_estado;
    DatosVistaDiagnostico d;
    d.elemento = e.entradas().elemento;
    d.resultado = e.resultado();
    d.cargando = e.cargando();
    d.error = e.error();
    d.muestra = e.entradas().muestra;
    d.conCloud = e.conCloud();
    d.ahora = Reloj::actual().ahora().toUTC();
    // Cada tarjeta nueva empieza con sus soluciones cerradas, salvo la primera.
    if (d.resultado)
        for (int i = 0; i < d.resultado->diagnosticos.size(); ++i) {
            // A key already known keeps its state, so a reload does not close what the user
            // opened. With three new cards, the first gets true and the other two false.
            const QString k = claveTarjeta(d.resultado->diagnosticos[i]);
            if (!_abiertas.contains(k))
                _abiertas.insert(k, i == 0);
        }
    d.abiertas = _abiertas;
    _datos = std::move(d);
    _vista.reset();
}

const VistaDiagnostico& DiagnosticoDiagrama::vista() const
{
    // Rebuilt only after rehacer or a change of size, since the layout depends on both data and
    // size.
    if (!_vista || _vista->tamano() != tamano())
        _vista.emplace(_datos, tamano());
    return *_vista;
}

bool DiagnosticoDiagrama::actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs)
{
    (void)ahoraMs;
    _repintar = contexto.repintar;
    _quieto = contexto.mediosEstaticos;
    // Only the context is refreshed here; changes of content arrive through the controller's
    // signal.
    return false;
}

bool DiagnosticoDiagrama::animado(qint64 ahoraMs) const
{
    // With static media nothing moves, whatever the view or the transitions say.
    if (_quieto)
        return false;
    return vista().gira() || _transiciones.enCurso(ahoraMs);
}

void DiagnosticoDiagrama::pintar(QPainter& p, const ContextoPintura& c)
{
    if (c.diagrama) {
        _repintar = c.diagrama->repintar;
        _quieto = c.diagrama->mediosEstaticos;
    }
    // Still or vector output is painted without transitions: the brush gets a null pointer and the
    // start and end calls around the painting are skipped together.
    const bool conTransiciones = !_quieto && !c.vectorial();
    VistaDiagnostico::Pincel pincel{conTransiciones ? &_transiciones : nullptr, c.tiempoMs};
    if (conTransiciones)
        _transiciones.empezarPasada();
    vista().pintar(p, pincel);
    if (conTransiciones)
        _transiciones.acabarPasada();
}

std::optional<QString> DiagnosticoDiagrama::zonaEn(QPointF local) const
{
    const VistaDiagnostico& v = vista();
    // The button is tested first, so it wins if a solution zone overlaps it.
    if (!v.zonaBoton().isEmpty() && v.zonaBoton().contains(local))
        return u"boton"_s;
    for (const auto& [k, zona] : v.zonasSoluciones({}))
        if (zona.contains(local))
            return k;
    return std::nullopt;
}

bool DiagnosticoDiagrama::puntero(EventoPuntero evento, QPointF local, qint64 ahoraMs)
{
    (void)ahoraMs;
    switch (evento) {
    case EventoPuntero::pulsar:
        _pulsada = zonaEn(local);
        return _pulsada.has_value();
    case EventoPuntero::soltar: {
        // Releasing always clears the press, whether or not it ends in an action.
        const std::optional<QString> pulsada = std::exchange(_pulsada, std::nullopt);
        // The action needs press and release in the same zone. Pressing the button and releasing
        // outside does nothing, but returns true because the press was taken by this node.
        if (!pulsada || zonaEn(local) != pulsada)
            return pulsada.has_value();
        if (*pulsada == u"boton"_s) {
            _estado->cargar();
        } else {
            _abiertas[*pulsada] = !_abiertas.value(*pulsada);
            // _datos holds its own copy of _abiertas, so it must be rebuilt before repainting or
            // the card would look unchanged.
            rehacer();
            if (_repintar)
                _repintar();
        }
        return true;
    }
    case EventoPuntero::salir:
        // Leaving cancels the press, so a later release triggers nothing.
        _pulsada.reset();
        return false;
    case EventoPuntero::mover:
    case EventoPuntero::doble:
        return false;
    }
    return false;
}

std::optional<Qt::CursorShape> DiagnosticoDiagrama::cursor(QPointF local) const
{
    if (!_interactivo)
        return std::nullopt;
    const auto z = zonaEn(local);
    // While loading, the button shows no hand cursor; the solution zones still do.
    if (z && !(*z == u"boton"_s && _estado->cargando()))
        return Qt::PointingHandCursor;
    return std::nullopt;
}
