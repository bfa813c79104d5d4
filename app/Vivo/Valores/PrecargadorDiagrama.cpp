/*
 * Fetches ahead what the screens of a diagram will need, one small task at a time. iniciar arms a
 * one-shot timer; when it fires, pasada takes the list built by tareas, hands each entry to
 * ejecutar and arms the timer again, so the chain lasts while the object is active and its view
 * exists. pantallasEnOrden sets the order of the work. Repeated work is filtered when a task runs,
 * not when it is listed: media and fonts through sets kept in the object, histories and alarms
 * through the freshness of the cache. pausar interrupts the chain and cerrar ends it.
 */
#include "Vivo/Valores/PrecargadorDiagrama.h"

#include "Diagrama/Documento/AccionesElemento.h"
#include "Diagrama/Documento/CatalogoTipos.h"
#include "Diagrama/Documento/ElementoCarrusel.h"
#include "Diagrama/Documento/ElementoImagen.h"
#include "Diagrama/Documento/ElementoTarjeta.h"
#include "Diagrama/Documento/TipoMedio.h"
#include "Diagrama/Formulas/RangosDiagrama.h"
#include "Dravium/DraviumCliente.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"
#include "Vivo/Controles/ControlesController.h"
#include "Vivo/Valores/DiagramaPrecarga.h"
#include "Vivo/Valores/PrecargaDiagrama.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <deque>

using namespace Qt::StringLiterals;

namespace PrecargadorDiagramaInterno {

// Un hueco en el dibujo: se reanuda con un evento encolado, después de lo que ya espera en la cola
// (los repintados pendientes incluidos).
struct Hueco
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const
    {
        // The event is posted to the application object and not to the preloader, so the coroutine
        // is resumed even if the preloader has been destroyed meanwhile. That is why pasada tests
        // its QPointer right after this wait, before touching a member.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};

// La acción de un elemento que lleva una, si es de ir a otra pantalla.
std::optional<QString> destinoDe(const ElementoDiagrama& e)
{
    const std::optional<AccionBoton> accion = accionDe(e);
    if (!accion || accion->tipo() != TipoAccionBoton::irAPantalla)
        return std::nullopt;
    return accion->pantallaId();
}

// El estilo de texto de los tipos que lo tienen.
const EstiloTexto* estiloDe(const ElementoDiagrama& e)
{
    const FilaTipo* fila = filaTipo(e.clase());
    return fila ? fila->estiloDibujado(e) : nullptr;
}

TareaPrecarga medio(QString url)
{
    TareaPrecarga t;
    t.tipo = TareaPrecarga::Tipo::Medio;
    t.texto = std::move(url);
    return t;
}

TareaPrecarga historico(ReferenciaParametro referencia, RangoGraficaDiagrama rango, bool fino, bool anterior)
{
    TareaPrecarga t;
    t.tipo = TareaPrecarga::Tipo::Historico;
    t.referencia = std::move(referencia);
    t.rango = rango;
    t.fino = fino;
    t.anterior = anterior;
    return t;
}

} // namespace PrecargadorDiagramaInterno

PrecargadorDiagrama::PrecargadorDiagrama(std::optional<QString> cloudId, Diagrama diagrama,
                                         QPointer<ControlesController> controles,
                                         PoliticaAlarmas politicaAlarmas, PoliticaGraficas politicaGraficas,
                                         QPointer<PrecargaDiagrama> cache, bool puedeVerAlarmas,
                                         std::optional<QString> token, QObject* padre)
    : QObject(padre), _cloudId(std::move(cloudId)), _diagrama(std::move(diagrama)),
      _controles(std::move(controles)), _politicaAlarmas(std::move(politicaAlarmas)),
      _politicaGraficas(std::move(politicaGraficas)), _cache(std::move(cache)),
      _puedeVerAlarmas(puedeVerAlarmas), _token(std::move(token)), _temporizador(new Temporizador(this))
{
    // One shot: pasada arms the next one when it reaches its end, so the 120 s run from the end of
    // one pass, however long it took.
    _temporizador->setUnaVez(true);
    connect(_temporizador, &Temporizador::disparado, this, [this] {
        if (montada())
            pasada();
    });
}

PrecargadorDiagrama::~PrecargadorDiagrama()
{
    cerrar();
}

void PrecargadorDiagrama::iniciar(QWidget* vista)
{
    // A second call while active does not replace the view: pausar has to come first for another
    // widget to be taken. After cerrar nothing starts again.
    if (_cerrado || _activo)
        return;
    _vista = vista;
    _activo = true;
    programar(retardoInicio);
}

void PrecargadorDiagrama::pausar()
{
    _activo = false;
    _temporizador->detener();
}

void PrecargadorDiagrama::cerrar()
{
    // The destructor comes through here too, so a second call has to do nothing.
    if (_cerrado)
        return;
    _cerrado = true;
    pausar();
    if (_cliente) {
        _cliente->cerrar();
        _cliente->deleteLater();
    }
}

void PrecargadorDiagrama::programar(std::chrono::milliseconds espera)
{
    _temporizador->detener();
    _temporizador->iniciar(espera);
}

QList<const PantallaDiagrama*> PrecargadorDiagrama::pantallasEnOrden() const
{
    const auto& pantallas = _diagrama.pantallas();
    if (pantallas.isEmpty())
        return {};
    // Three candidates in turn: the screen on view if its id is in the diagram, then the initial
    // one, then the first of the list. The list is not empty at this point, so primera ends up
    // set.
    const PantallaDiagrama* primera = _pantallaActual ? _diagrama.pantalla(*_pantallaActual) : nullptr;
    if (!primera)
        primera = _diagrama.pantallaInicial();
    if (!primera)
        primera = &pantallas.first();

    // En anchura desde la primera, siguiendo las acciones de ir a otra pantalla. La primera cuenta como
    // vista: no se vuelve a ella.
    QList<const PantallaDiagrama*> orden;
    QSet<QString> vistas{primera->id()};
    std::deque<const PantallaDiagrama*> cola{primera};
    // Say A has buttons to B and C, B has one to D, and nothing leads to E: the queue gives A, B,
    // C, D, and the last loop adds E.
    while (!cola.empty()) {
        const PantallaDiagrama* p = cola.front();
        cola.pop_front();
        orden.append(p);
        for (const auto& elemento : p->elementos()) {
            const auto destino = PrecargadorDiagramaInterno::destinoDe(*elemento);
            if (!destino || vistas.contains(*destino))
                continue;
            // The id is noted before the lookup, so a destination that does not exist is looked up
            // once and a screen reached from several buttons is queued once. It is also what ends
            // the walk when screens lead back to each other.
            vistas.insert(*destino);
            if (const PantallaDiagrama* siguiente = _diagrama.pantalla(*destino))
                cola.push_back(siguiente);
        }
    }
    // Screens that no button leads to go last, in document order. The comparison is by address, so
    // it relies on pantalla() giving pointers into this same list.
    for (const auto& p : pantallas) {
        if (!orden.contains(&p))
            orden.append(&p);
    }
    return orden;
}

QStringList PrecargadorDiagrama::ordenPantallas() const
{
    QStringList ids;
    for (const auto* p : pantallasEnOrden())
        ids.append(p->id());
    return ids;
}

QList<TareaPrecarga> PrecargadorDiagrama::tareas() const
{
    using namespace PrecargadorDiagramaInterno;
    QList<TareaPrecarga> lista;
    // Without permission or with a blank cloud id no alarm task is listed, so alarmas does not
    // have to deal with an empty id.
    const bool conAlarmas = _puedeVerAlarmas && _cloudId && !_cloudId->trimmed().isEmpty();
    for (const auto* pantalla : pantallasEnOrden()) {
        // The helper is written with its namespace because the class has its own medio, which
        // would hide it despite the using directive. The same goes for historico.
        if (const auto& fondo = pantalla->fondo().imagenUrl(); fondo && !fondo->isEmpty())
            lista.append(PrecargadorDiagramaInterno::medio(*fondo));
        for (const auto& e : pantalla->elementos()) {
            if (const EstiloTexto* estilo = estiloDe(*e);
                estilo && estilo->fuente() && !estilo->fuente()->isEmpty()) {
                TareaPrecarga t;
                t.tipo = TareaPrecarga::Tipo::Fuente;
                t.texto = *estilo->fuente();
                lista.append(t);
            }
            switch (e->clase()) {
            case TipoElemento::grafica: {
                if (!_controles)
                    break;
                const auto& g = static_cast<const ElementoGrafica&>(*e);
                // The range goes through the policy here, so the cache key made from the task
                // later carries the permitted range and not the one asked for.
                const RangoGraficaDiagrama rango = rangoPermitido(g.rango(), _politicaGraficas);
                const bool circular = g.forma() == FormaGrafica::circular;
                for (const auto& serie : g.series()) {
                    // A direct series gives one task, fine if the chart is circular, and a second
                    // one for the previous period if a circular chart compares. A calculated
                    // series is replaced by its cloud inputs, each as a task of its own, except in
                    // a circular chart, where it adds nothing.
                    if (!serie.fuente().esCalculado()) {
                        lista.append(
                            PrecargadorDiagramaInterno::historico(serie.fuente(), rango, circular, false));
                        if (circular && g.compararAnterior())
                            lista.append(
                                PrecargadorDiagramaInterno::historico(serie.fuente(), rango, true, true));
                    } else if (!circular) {
                        for (const auto& entrada :
                             DiagramaPrecarga::entradasDelCloud(_diagrama, serie.fuente()))
                            lista.append(PrecargadorDiagramaInterno::historico(entrada, rango, false, false));
                    }
                }
                break;
            }
            case TipoElemento::alarmas:
                if (conAlarmas) {
                    TareaPrecarga t;
                    t.tipo = TareaPrecarga::Tipo::Alarmas;
                    t.rangoAlarmas =
                        rangoAlarmasInicial(static_cast<const ElementoAlarmas&>(*e), _politicaAlarmas);
                    lista.append(t);
                }
                break;
            case TipoElemento::imagen: {
                const auto& imagen = static_cast<const ElementoImagen&>(*e);
                // The image's own URL and those of its rules, without empty ones or repeats: with
                // url a.png and rules a.png, b.svg and an empty one, the tasks are a.png and
                // b.svg. Repeats between elements stay in the list and are dropped by the member
                // medio.
                QStringList urls;
                if (!imagen.url().isEmpty())
                    urls.append(imagen.url());
                for (const auto& regla : imagen.reglas()) {
                    if (!regla.url().isEmpty() && !urls.contains(regla.url()))
                        urls.append(regla.url());
                }
                for (const auto& url : urls)
                    lista.append(PrecargadorDiagramaInterno::medio(url));
                break;
            }
            case TipoElemento::carrusel:
                for (const auto& url : static_cast<const ElementoCarrusel&>(*e).imagenes())
                    lista.append(PrecargadorDiagramaInterno::medio(url));
                break;
            case TipoElemento::tarjeta: {
                const auto& tarjeta = static_cast<const ElementoTarjeta&>(*e);
                if (tarjeta.centro() == CentroTarjeta::imagen && !tarjeta.imagen().isEmpty())
                    lista.append(PrecargadorDiagramaInterno::medio(tarjeta.imagen()));
                break;
            }
            default:
                break;
            }
        }
    }
    return lista;
}

QCoro::Task<> PrecargadorDiagrama::pasada()
{
    if (!_activo || _cerrado || !montada())
        co_return;
    // The coroutine can outlive the object, so this pointer is tested after each wait and before
    // any member is read.
    QPointer<PrecargadorDiagrama> vivo(this);
    // The list is fixed for the whole pass: a change of current screen made halfway does not
    // reorder it.
    const auto lista = tareas();
    for (const auto& tarea : lista) {
        if (!vivo || !_activo || _cerrado || !montada())
            co_return; // sin pasada siguiente
        co_await PrecargadorDiagramaInterno::Hueco{};
        if (!vivo)
            co_return;
        bool trabajo = false;
        try {
            trabajo = co_await ejecutar(tarea);
        } catch (...) {
            trabajo = false; // una tarea que falla cuenta como que no hizo nada
        }
        if (!vivo)
            co_return;
        // A task that found its work already done returns false and skips this pause, so a pass
        // over fresh data only has the gap before each task.
        if (trabajo) {
            co_await Reloj::actual().esperar(pausaTrasTrabajo);
            if (!vivo)
                co_return;
        }
    }
    // If it was paused or closed during the last task, the timer stays stopped but the signal is
    // still emitted. The early exits above emit nothing.
    if (_activo && !_cerrado)
        programar(entrePasadas);
    emit pasadaTerminada();
}

QCoro::Task<bool> PrecargadorDiagrama::ejecutar(TareaPrecarga tarea)
{
    // The result says whether there was something to do, which is what makes pasada pause. The
    // task comes by value because it has to last through the waits.
    switch (tarea.tipo) {
    case TareaPrecarga::Tipo::Medio:
        co_return co_await medio(tarea.texto);
    case TareaPrecarga::Tipo::Fuente:
        // La fuente de la aplicación no se pide; cada familia, una vez. No hay servicio de fuentes
        // descargables en esta plataforma: pedirla es anotarla.
        if (tarea.texto == QStringView(Fuentes::familiaFutura) || _fuentesPedidas.contains(tarea.texto))
            co_return false;
        _fuentesPedidas.insert(tarea.texto);
        co_return true;
    case TareaPrecarga::Tipo::Historico:
        co_return co_await historico(std::move(tarea));
    case TareaPrecarga::Tipo::Alarmas:
        co_return co_await alarmas(tarea.rangoAlarmas);
    case TareaPrecarga::Tipo::Ninguna:
        break;
    }
    co_return false;
}

QCoro::Task<bool> PrecargadorDiagrama::medio(QString url)
{
    // Se marca antes de cargar: una carga fallida no se repite.
    if (_mediosVistos.contains(url))
        co_return false;
    _mediosVistos.insert(url);
    const TipoMedio tipo = tipoMedioDe(url);
    if (tipo == TipoMedio::video)
        co_return false;
    if (tipo == TipoMedio::imagen) {
        if (!montada())
            co_return false;
        co_await CacheMedios::instancia().cargarImagen(url);
        co_return true;
    }
    // What is neither video nor image is handled as SVG. One that was already in the cache still
    // returns true, so it costs one pause the first time it is met.
    if (!CacheMedios::instancia().tieneSvg(url))
        co_await CacheMedios::instancia().cargarSvg(url);
    co_return true;
}

QCoro::Task<bool> PrecargadorDiagrama::historico(TareaPrecarga tarea)
{
    QPointer<PrecargaDiagrama> cache = _cache;
    const QString clave =
        DiagramaPrecarga::claveHistorico(tarea.referencia, tarea.rango, tarea.fino, tarea.anterior);
    // With no cache this test is skipped and the series is requested all the same, unlike in
    // alarmas, which gives up without one.
    if (cache && cache->vigente<QList<PuntoGrafica>>(clave, DiagramaPrecarga::frescuraHistorico))
        co_return false;
    co_await DiagramaPrecarga::historicoSerie(_controles, tarea.referencia, tarea.rango, cache,
                                              tarea.anterior, tarea.fino);
    co_return true;
}

QCoro::Task<bool> PrecargadorDiagrama::alarmas(RangoAlarmasDiagrama rango)
{
    QPointer<PrecargaDiagrama> cache = _cache;
    const QString cloudId = _cloudId.value_or(QString()).trimmed();
    const QString clave = DiagramaPrecarga::claveAlarmas(cloudId, rango);
    if (!cache || cache->vigente<QList<Alarma>>(clave, DiagramaPrecarga::frescuraAlarmas))
        co_return false;
    // Created at the first alarm request that needs the network, so a diagram without alarm lists
    // has no client. Later passes reuse it.
    if (!_cliente)
        _cliente = new DraviumCliente(_token, nullptr, this);
    QPointer<DraviumCliente> cliente = _cliente;
    const auto desde = desdeAlarmas(rango, _politicaAlarmas);
    // The loader captures values and a guarded pointer, not this, so running it does not depend on
    // the preloader still existing.
    PrecargaDiagrama::Cargador<QList<Alarma>> cargador = [cliente, cloudId, desde] {
        return DiagramaPrecarga::alarmasEquipo(cliente, cloudId, desde);
    };
    co_await cache->obtener<QList<Alarma>>(clave, DiagramaPrecarga::frescuraAlarmas, std::move(cargador));
    co_return true;
}
