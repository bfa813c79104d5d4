/*
 * Draws a chart element as a scene node and turns source, pointer and wheel events into changes of
 * one shared model, `_modelo`. `rehacer` rebuilds that model from the element and the source,
 * carrying over what the pointer chose. `pintar` lays it out, lets `animar` advance the
 * transitions and draws the result into `_cache`. `_version` links the two sides: when it differs
 * from `_versionCache`, the image has to be drawn again. `pintar` must run before
 * `pintarFueraDeCaja`, which reuses the model, layout and image it left behind.
 */
#include "GraficaDiagramaNodo.h"

#include "CortesGrafica.h"

#include "Diagrama/Escena/IconoAsignadoWidget.h"
#include "Diagrama/Escena/PintoresTipos.h"
#include "Diagrama/Formulas/FormatoNumero.h"
#include "Diagrama/Iconos/CatalogoIconos.h"
#include "Diagrama/Iconos/DefinicionIcono.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTimeZone>

#include <cmath>

using namespace Qt::StringLiterals;

namespace GraficaDiagramaNodoInterno {

// How long `animado` stays true after a pointer change. It bridges the time until `pintar` runs
// and `animar` works out the real end of the transitions.
constexpr qint64 margenAnimacionMs = 240;

// El final de la ventana, redondeado hacia arriba a una columna de píxeles del dispositivo: así la
// ventana avanza de columna en columna y la capa de líneas se desplaza sin volver a trazarse.
QDateTime finVentana(const QDateTime& ahora, RangoGraficaDiagrama rango, double columnas)
{
    // Written as a negation so that a NaN width also leaves here, along with widths below one
    // column, before the division.
    if (!(columnas >= 1))
        return ahora;
    // Milliseconds per column: one hour over 600 columns gives 3,600,000 / 600 = 6000 ms.
    const double paso = static_cast<double>(duracionRangoGrafica(rango).count()) * 1000 / columnas;
    const auto ms = static_cast<double>(ahora.toMSecsSinceEpoch());
    // The inner `ceil` counts whole columns from the epoch, so the result does not depend on when
    // the chart was opened: with 6 s columns, 12:00:01 and 12:00:05 both end at 12:00:06. The
    // outer one brings a fractional step to whole milliseconds.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::ceil(std::ceil(ms / paso) * paso)),
                                          QTimeZone::utc());
}

// La zona de la leyenda del anillo en el visor: la rueda sobre ella no mueve el diagrama.
class RuedaLeyenda final : public NodoDiagrama
{
public:
    RuedaLeyenda() { capturaRueda = true; }
    QString claseVista() const override { return QStringLiteral("capturaRueda"); }
};

} // namespace GraficaDiagramaNodoInterno

// Interaction requires a live source, which is why `puntero` can use `_viva` in several places
// without checking it. `_interactivo` reads the member and not the parameter, already moved from,
// so `_viva` has to be initialised before it.
GraficaDiagramaNodo::GraficaDiagramaNodo(std::shared_ptr<const ElementoGrafica> elemento,
                                         std::unique_ptr<FuenteGrafica> viva, bool interactivo)
    : _elemento(std::move(elemento)), _viva(std::move(viva)), _interactivo(interactivo && _viva)
{
    clave = _elemento->id();
    tomaPuntero = true;
    capturaRueda = false;
    if (_viva)
        QObject::connect(_viva.get(), &FuenteGrafica::cambiado, _viva.get(), [this] {
            rehacer();
            if (_repintar)
                _repintar();
        });
    if (_interactivo) {
        auto rueda = std::make_unique<GraficaDiagramaNodoInterno::RuedaLeyenda>();
        // The plain pointer is taken before ownership passes to the node's children. It stays null
        // without interaction, and `colocarRuedaLeyenda` relies on that.
        _ruedaLeyenda = rueda.get();
        anadir(std::move(rueda));
    }
    rehacer();
}

// Fits the wheel area to the union of the legend rows, clipped to the legend box because scrolled
// rows can stick out of it. In the other views the union stays null, so the area is left empty and
// catches nothing.
void GraficaDiagramaNodo::colocarRuedaLeyenda(const DisposicionGrafica& d)
{
    if (!_ruedaLeyenda)
        return;
    QRectF zona;
    if (_modelo.vista == ModeloGrafica::Vista::circular)
        for (const auto& [r, i] : d.filasLeyenda)
            zona = zona.isNull() ? r : zona.united(r);
    _ruedaLeyenda->fijarRect(zona.intersected(d.cajaLeyenda));
}

GraficaDiagramaNodo::~GraficaDiagramaNodo() = default;

// Builds a node without a source, which therefore shows sample data and ignores the pointer.
// Returns null if the element is not a chart.
std::unique_ptr<NodoDiagrama> GraficaDiagramaNodo::deMuestra(const PunteroElemento& elemento,
                                                             const ContextoDiagrama& contexto)
{
    (void)contexto;
    auto g = std::dynamic_pointer_cast<const ElementoGrafica>(elemento);
    if (!g)
        return nullptr;
    return std::make_unique<GraficaDiagramaNodo>(std::move(g));
}

// Fills a fresh model and moves it into `_modelo` at the end, so each early return has to do that
// move too. A field that is not copied from the old model goes back to its default, so new pointer
// state that must survive a data update needs its own line here.
void GraficaDiagramaNodo::rehacer()
{
    using V = ModeloGrafica::Vista;
    const ElementoGrafica& e = *_elemento;
    ModeloGrafica m;
    m.grafica = _elemento;
    m.interactivo = _interactivo;
    // Lo que el puntero eligió sigue.
    m.seleccion = CalculosGrafica::recortar(_modelo.seleccion, static_cast<int>(e.series().size()));
    m.senalada = _modelo.senalada;
    m.lectura = _modelo.lectura;
    m.notaEncima = _modelo.notaEncima;
    m.leyendaEncima = _modelo.leyendaEncima;
    m.porcionEncima = _modelo.porcionEncima;
    m.chipEncima = _modelo.chipEncima;
    m.chipPulsado = _modelo.chipPulsado;
    m.desplazamientoLeyenda = _modelo.desplazamientoLeyenda;
    m.animacion = _modelo.animacion;
    m.inicio = _modelo.inicio;
    m.fin = _modelo.fin;
    // Raised even if the result turns out the same; `actualizar` puts the old number back in that
    // case.
    _version++;
    if (e.series().isEmpty()) {
        m.textoVacio = u"Añade parámetros a la gráfica"_s;
        _modelo = std::move(m);
        return;
    }
    m.rango = _viva ? _viva->rango() : e.rango();
    // The width is multiplied by `_escala` to count device columns, not logical ones. That scale
    // comes from the last cached `pintar`, so after a zoom the step adapts at the next rebuild.
    m.hasta = GraficaDiagramaNodoInterno::finVentana(Reloj::actual().ahora().toUTC(), m.rango,
                                                     PintorGrafica::anchoTrazado(e, tamano()) * _escala);
    m.desde = m.hasta.addSecs(-duracionRangoGrafica(m.rango).count());
    const qint64 duracion = m.desde.msecsTo(m.hasta);
    // `inicio` and `fin` are fractions of the window, so they mean something else when its length
    // changes: 0.5 to 1 is twelve hours of a day but thirty minutes of an hour. Without a time bar
    // the user could not undo a zoom, so the whole window is shown as well.
    if (duracion != _duracionAntes || !e.barraTiempo()) {
        m.inicio = 0;
        m.fin = 1;
    }
    _duracionAntes = duracion;
    if (e.porEstados() && e.estadosCircular().isEmpty()) {
        m.textoVacio = u"Añade estados a la gráfica"_s;
        _modelo = std::move(m);
        return;
    }
    m.rangosOfrecidos = _viva ? _viva->rangosPermitidos() : CalculosGrafica::todosLosRangos();
    // A single range leaves nothing to choose, so the chips appear from two upwards.
    m.conChips = e.filtrosTiempo() && m.rangosOfrecidos.size() > 1;
    m.chipsPulsables = _interactivo;
    const bool cargando = _viva && _viva->cargando();
    QList<NotaGrafica> notas;
    if (_viva && e.notas())
        notas = _viva->notas();
    if (e.forma() == FormaGrafica::lineas) {
        m.vista = V::lineas;
        m.datos = _viva ? _viva->datos() : CalculosGrafica::muestra(e, m.desde, m.hasta);
        m.visibles = CalculosGrafica::visibles(m.datos, m.seleccion);
        PintorGrafica::partirTramos(m);
        m.leyendaPulsable = _interactivo && e.series().size() >= 2;
        m.cargandoTramo = _viva && _viva->cargandoTramo();
        // While loading, the text stays unset on purpose: `animar` takes its absence, together
        // with a lack of points, as the signal to show the loading indicator.
        if (!cargando)
            m.textoVacio = u"Sin datos en "_s + etiquetaRangoGrafica(m.rango);
        // Notes tied to a slice belong to the ring and the rest to the lines; each view keeps its
        // own kind, so the pin lists are not mixed.
        for (const auto& n : notas)
            if (!n.porcion)
                m.notas.append(n);
        // Las series que ganan o pierden todos sus puntos vacían la lectura.
        QList<bool> conPuntos;
        for (const auto& d : m.datos)
            conPuntos.append(!d.puntos.isEmpty());
        if (conPuntos != _conPuntos)
            m.lectura.clear();
        _conPuntos = conPuntos;
    } else {
        m.vista = V::circular;
        const std::optional<QList<DatosSerie>> datos =
            _viva ? std::optional<QList<DatosSerie>>(_viva->datos()) : std::nullopt;
        m.porciones = PorcionesCircular::porcionesCircular(
            e, datos, m.hasta, _viva ? _viva->anteriores() : std::nullopt, m.desde);
        double total = 0;
        for (const auto& p : m.porciones)
            total += p.valor;
        // A ring with nothing to add up while loading becomes the empty view, for which `animar`
        // shows the loading indicator. Once loading ends it stays circular even with a zero total.
        if (!(total > 0) && cargando)
            m.vista = V::vacia;
        for (const auto& n : notas)
            if (n.porcion)
                m.notas.append(n);
        // The highlighted index comes from the previous model. If there are now fewer slices it
        // would point past the end, so it goes back to -1, meaning none.
        if (m.senalada >= m.porciones.size())
            m.senalada = -1;
        m.conIconoCentro = definicionIcono(e.iconoCentro()) != nullptr;
    }
    _modelo = std::move(m);
}

// Reads the source again and reports whether the picture has to change. Only `datos` and
// `porciones` are compared, so a window end that has moved by itself does not count.
bool GraficaDiagramaNodo::actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs)
{
    _repintar = contexto.repintar;
    if (_iconoCentro)
        _iconoCentro->actualizar(contexto, ahoraMs);
    if (!_viva)
        return false;
    _viva->releer();
    // Taken after `releer`: if that call emits `cambiado`, the version raised by that rebuild is
    // kept and not undone below.
    const quint64 antes = _version;
    const auto datosAntes = _modelo.datos;
    const auto porcionesAntes = _modelo.porciones;
    rehacer();
    // Sin cambio de datos, la imagen guardada sirve.
    if (_modelo.datos == datosAntes && _modelo.porciones == porcionesAntes) {
        _version = antes;
        return false;
    }
    return true;
}

// Time is clamped to 0..1 but the curve's result is not, so a curve that overshoots can return
// values beyond `hasta` for a moment. Callers that cannot accept that must limit the value
// themselves.
double TransicionGrafica::valor(qint64 ahoraMs) const
{
    if (!corre(ahoraMs))
        return hasta;
    const double t =
        std::clamp(static_cast<double>(ahoraMs - inicio) / static_cast<double>(duracion), 0.0, 1.0);
    return desde + (hasta - desde) * curva(t);
}

void TransicionGrafica::ir(double objetivo, qint64 ahoraMs, qint64 ms, Curva c, bool quieta)
{
    // `animar` calls this on each paint with the same target; without this exit the transition
    // would restart every frame and never arrive.
    if (objetivo == hasta && (quieta || duracion > 0 || desde == hasta))
        return;
    // Must come before the other assignments, because `valor` still needs the old target, start
    // and duration. A change of target midway starts from what is on screen: a scale going from 1
    // to 1.18 and sent back at 1.1 returns from 1.1, without a jump.
    desde = quieta ? objetivo : valor(ahoraMs);
    hasta = objetivo;
    inicio = ahoraMs;
    duracion = quieta ? 0 : ms;
    curva = std::move(c);
}

// Sets the target of each transition from the model, reads its value at `ahoraMs` and gathers the
// values in a new `AnimacionGrafica`. Returns true only if they differ from those already in the
// model, which tells `pintar` to lay out and draw again. It reads `_dibujo` and
// `_limitesDibujados` as the previous frame, so it has to run before `pintar` overwrites them.
bool GraficaDiagramaNodo::animar(qint64 ahoraMs, bool quieta, const DisposicionGrafica& d)
{
    using V = ModeloGrafica::Vista;
    const ModeloGrafica& m = _modelo;
    AnimacionGrafica a;
    qint64 hasta = 0;
    // Reads a transition and also notes when it ends, so that `animado` keeps asking for frames
    // until the last one is done. A value read without this helper could stop halfway.
    const auto seguir = [&](const TransicionGrafica& t) {
        hasta = std::max(hasta, t.inicio + t.duracion);
        return t.valor(ahoraMs);
    };
    // El anillo entra la primera vez que se ve con algo.
    if (m.vista == V::circular && !_anilloVisto) {
        _anilloVisto = true;
        // Zeroing target and duration makes `ir` start from 0, whatever ran before. The same reset
        // is used below for the centre, the area and the data change.
        _anillo.hasta = 0;
        _anillo.duracion = 0;
        _anillo.ir(1, ahoraMs, 700, Curva::salidaCubica(), quieta);
    }
    a.anillo = seguir(_anillo);
    // Chinchetas: entran una tras otra y crecen bajo el ratón.
    QList<std::pair<QString, bool>> chinchetas;
    // Both kinds of pin share one list, so the stagger counts them together. Note pins use their
    // id as text for the key and slice pins the slice's key.
    for (const auto& [r, id] : d.chinchetas)
        chinchetas.append({QString::number(id), m.notaEncima == id});
    for (const auto& [r, clave] : d.chinchetasPorcion)
        chinchetas.append({clave, m.porcionEncima == clave});
    for (qsizetype i = 0; i < chinchetas.size(); ++i) {
        const auto& [clave, encima] = chinchetas[i];
        if (!_entradas.contains(clave)) {
            TransicionGrafica entrada;
            // The stagger is in the duration: pins that appear together start together, but the
            // first takes 420 ms, the third 540 and those from the ninth on 900, which is the cap.
            entrada.ir(1, ahoraMs, 420 + 60 * std::min<qsizetype>(i, 8), Curva::salidaAtras(), quieta);
            _entradas.insert(clave, entrada);
            TransicionGrafica escala;
            // Seeded at rest on 1, so that the call below starts from normal size even if the pin
            // appears already under the mouse.
            escala.ir(1, ahoraMs, 0, Curva(), true);
            _escalas.insert(clave, escala);
        }
        // Keys are not removed from these tables when a pin goes away, so one that comes back does
        // not play its entrance again.
        _escalas[clave].ir(encima ? 1.18 : 1.0, ahoraMs, 200, Curva::salidaAtras(), quieta);
        a.entradaChincheta.insert(clave, seguir(_entradas[clave]));
        a.escalaChincheta.insert(clave, seguir(_escalas[clave]));
    }
    // Tiradores de la barra.
    if (!d.barra.isEmpty()) {
        _escalaInicio.ir(m.inicioActivo ? 1.12 : 1.0, ahoraMs, 180, Curva::salidaAtras(), quieta);
        _escalaFin.ir(m.finActivo ? 1.12 : 1.0, ahoraMs, 180, Curva::salidaAtras(), quieta);
        _etiquetaInicio.ir(m.inicioActivo ? 1.0 : 0.0, ahoraMs, 160, Curva::lineal(), quieta);
        _etiquetaFin.ir(m.finActivo ? 1.0 : 0.0, ahoraMs, 160, Curva::lineal(), quieta);
        _subidaInicio.ir(m.inicioActivo ? 1.0 : 0.0, ahoraMs, 200, Curva::salidaAtras(), quieta);
        _subidaFin.ir(m.finActivo ? 1.0 : 0.0, ahoraMs, 200, Curva::salidaAtras(), quieta);
        a.subidaInicio = seguir(_subidaInicio);
        a.subidaFin = seguir(_subidaFin);
        // The back-easing curve overshoots its target, so on the way back from 1.12 to 1 it would
        // dip below 1; the maximum keeps the handle from shrinking under its normal size.
        a.escalaInicio = std::max(1.0, seguir(_escalaInicio));
        a.escalaFin = std::max(1.0, seguir(_escalaFin));
        a.etiquetaInicio = seguir(_etiquetaInicio);
        a.etiquetaFin = seguir(_etiquetaFin);
    }
    // Fondo de la leyenda bajo el ratón.
    if (m.leyendaPulsable)
        for (const auto& [r, i] : d.leyenda) {
            // A negative index is the «Todas» chip, which has no series and so no entry in these
            // tables.
            if (i < 0)
                continue;
            _fondos[i].ir(m.leyendaEncima == i ? 1.0 : 0.0, ahoraMs, 200, Curva::salidaCubica(), quieta);
            a.fondoLeyenda.insert(i, seguir(_fondos[i]));
        }
    // Líneas de las chinchetas y burbuja de la lectura.
    for (const auto& [r, id] : d.chinchetas) {
        const QString clave = QString::number(id);
        _lineas[clave].ir(m.notaEncima == id ? 1.0 : 0.0, ahoraMs, 180, Curva::lineal(), quieta);
        a.lineaChincheta.insert(clave, seguir(_lineas[clave]));
    }
    _burbuja.ir(m.lectura.isEmpty() ? 0.0 : 1.0, ahoraMs, 220, Curva::salidaAtras(), quieta);
    a.burbujaLectura = seguir(_burbuja);
    // Anillo: la porción señalada, la atenuación de las demás y el fondo de las filas.
    if (m.vista == V::circular) {
        for (int i = 0; i < m.porciones.size(); ++i) {
            _realces[i].ir(m.senalada == i ? 1.0 : 0.0, ahoraMs, 450, Curva::salidaCubica(), quieta);
            _fondosFila[i].ir(m.senalada == i ? 1.0 : 0.0, ahoraMs, 180, Curva::lineal(), quieta);
            a.realce.insert(i, seguir(_realces[i]));
            a.fondoFila.insert(i, seguir(_fondosFila[i]));
        }
        _atenuacion.ir(m.senalada >= 0 ? 1.0 : 0.0, ahoraMs, 450, Curva::salidaCubica(), quieta);
        a.atenuacion = seguir(_atenuacion);
        // A change of highlighted slice starts a crossfade in the centre from the one before,
        // where -1 stands for none. `_senaladaAntes` is updated at once so that the next frame
        // does not restart it.
        if (m.senalada != _senaladaAntes) {
            _centroAnterior = _senaladaAntes;
            _senaladaAntes = m.senalada;
            _fundidoCentro.hasta = 0;
            _fundidoCentro.duracion = 0;
            _fundidoCentro.ir(1, ahoraMs, 220, Curva::lineal(), quieta);
        }
        a.fundidoCentro = seguir(_fundidoCentro);
        // The previous centre is passed on only during the fade; at rest it is left out, so it
        // cannot make two equal frames look different.
        if (a.fundidoCentro < 1)
            a.centroAnterior = _centroAnterior;
    }
    // Chips de rango: el elegido y el de bajo el ratón cambian de color en 220 ms; pulsado, encoge a 0.94
    // en 120 ms.
    for (int i = 0; i < d.chips.size(); ++i) {
        // The state is kept by range and not by position, so a chip keeps its transition if the
        // list of ranges offered changes. The results are stored by position, `i`.
        const int k = static_cast<int>(d.chips[i].second);
        const auto transicion = [&](QHash<int, TransicionGrafica>& h, double objetivo, qint64 ms,
                                    const Curva& curva) {
            // A chip seen for the first time is placed directly on its target, so opening the
            // chart does not animate the selected range.
            if (!h.contains(k))
                h[k].ir(objetivo, ahoraMs, 0, Curva(), true);
            h[k].ir(objetivo, ahoraMs, ms, curva, quieta);
            return seguir(h[k]);
        };
        const bool pulsable = m.chipsPulsables;
        a.eleccionChip.insert(
            i, transicion(_eleccionesChip, d.chips[i].second == m.rango ? 1.0 : 0.0, 220, Curva::lineal()));
        a.encimaChip.insert(
            i, transicion(_encimasChip, pulsable && m.chipEncima == i ? 1.0 : 0.0, 220, Curva::lineal()));
        a.escalaChip.insert(
            i, transicion(_escalasChip, pulsable && m.chipPulsado == i ? 0.94 : 1.0, 120, Curva::salida()));
    }
    // El indicador de carga gira, creciendo y encogiéndose, mientras se ve.
    const bool cargaVisible =
        !m.textoVacio &&
        (m.vista == V::vacia ||
         (m.vista == V::lineas && std::none_of(m.visibles.begin(), m.visibles.end(),
                                               [](const DatosSerie& s) { return !s.puntos.isEmpty(); })));
    if (cargaVisible && !quieta) {
        // The clock itself is part of the compared values, so each frame counts as different and
        // the image is redrawn. The extra second below is renewed at each paint and runs out once
        // the indicator is no longer shown.
        a.tiempoCarga = static_cast<double>(ahoraMs);
        hasta = std::max(hasta, ahoraMs + 1000);
    }
    // Las del anillo: cada sección va a su valor nuevo; una porción nueva crece desde nada.
    if (m.vista == V::circular) {
        QSet<QString> claves;
        for (int i = 0; i < m.porciones.size(); ++i) {
            const PorcionCircular& p = m.porciones[i];
            // Zero or negative values aim at 0.0001, so the sweeps keep a positive target even
            // when the whole ring adds up to nothing.
            const double objetivo = p.valor > 0 ? p.valor : 0.0001;
            claves.insert(p.clave);
            if (!_barridos.contains(p.clave))
                _barridos[p.clave].ir(_seccionesVistas ? 0.0 : objetivo, ahoraMs, 0, Curva(), true);
            _barridos[p.clave].ir(objetivo, ahoraMs, 450, Curva::salidaCubica(), quieta);
            a.barridos.insert(i, seguir(_barridos[p.clave]));
        }
        // Sweeps of slices that are gone are dropped, so a key that returns later grows from
        // nothing again and the table does not pile up old entries.
        _barridos.removeIf([&](const auto& par) { return !claves.contains(par.key()); });
        _seccionesVistas = true;
    }
    if (m.vista == V::lineas) {
        // Leyenda: la elección (fondo y borde), el punto y la opacidad de cada entrada.
        const auto transicion = [&](QHash<int, TransicionGrafica>& h, int i, double objetivo, qint64 ms,
                                    const Curva& curva) {
            if (!h.contains(i))
                h[i].ir(objetivo, ahoraMs, 0, Curva(), true);
            h[i].ir(objetivo, ahoraMs, ms, curva, quieta);
            return seguir(h[i]);
        };
        for (const auto& [r, i] : d.leyenda) {
            if (i < 0)
                continue;
            // An empty selection means that nothing is filtered, so no entry is chosen or dimmed.
            // With three series and selection {1}, entry 1 keeps full opacity while 0 and 2 go to
            // 0.38 and lose their fill.
            const bool elegida = !m.seleccion.isEmpty() && m.seleccion.contains(i);
            const bool atenuada = !m.seleccion.isEmpty() && !elegida;
            a.eleccionLeyenda.insert(
                i, transicion(_elecciones, i, elegida ? 1.0 : 0.0, 200, Curva::salidaCubica()));
            a.rellenoLeyenda.insert(i, transicion(_rellenos, i, atenuada ? 0.0 : 1.0, 200, Curva::lineal()));
            a.opacidadLeyenda.insert(i,
                                     transicion(_opacidades, i, atenuada ? 0.38 : 1.0, 220, Curva::lineal()));
        }
        // El chip «Todas» entra y sale fundiéndose y escalando.
        const double chip = m.seleccion.isEmpty() ? 0.0 : 1.0;
        if (!_chipVisto)
            _chipTodas.ir(chip, ahoraMs, 0, Curva(), true);
        _chipVisto = true;
        _chipTodas.ir(chip, ahoraMs, 220, Curva::lineal(), quieta);
        const double aparicion = seguir(_chipTodas);
        // Filled in only while the chip is fading. `pintar` lays out again after a change here,
        // which lets the chip keep its place until the fade ends.
        if (_chipTodas.corre(ahoraMs))
            a.chipTodas = aparicion;

        // El área pasa de las líneas a su estado vacío (o al revés) fundiéndose.
        const bool conDatos = std::any_of(m.visibles.begin(), m.visibles.end(),
                                          [](const DatosSerie& s) { return !s.puntos.isEmpty(); });
        if (_conDatosAntes && *_conDatosAntes != conDatos && _hayDibujo && _dibujo.vista == V::lineas) {
            // Keeps the last model painted as the image that fades out. Its animation is cleared
            // so that the copy stands at rest and does not hold on to an older snapshot, which
            // would chain them together.
            auto antes = std::make_shared<ModeloGrafica>(_dibujo);
            antes->animacion = AnimacionGrafica();
            _areaAnterior = std::move(antes);
            _fundidoArea.hasta = 0;
            _fundidoArea.duracion = 0;
            _fundidoArea.ir(1, ahoraMs, 300, Curva::lineal(), quieta);
        }
        _conDatosAntes = conDatos;
        a.fundidoArea = seguir(_fundidoArea);
        if (_fundidoArea.corre(ahoraMs))
            a.areaAnterior = _areaAnterior;
        else
            _areaAnterior.reset();

        // Datos nuevos: cada punto parte del valor que tenía la línea dibujada en su instante y los
        // límites verticales de los dibujados. Si así nada se movería (solo puntos al final, con la misma
        // escala), no hay animación y la imagen de las líneas sigue rehaciendo solo su cola.
        if (m.visibles != _visiblesObjetivo) {
            // A transition needs points on both sides: something drawn before and something to
            // draw now. When either is missing, the `else` branch puts the change straight at its
            // end, and the area crossfade covers the passage.
            const bool habiaDatos = _hayDibujo && _dibujo.vista == V::lineas &&
                                    std::any_of(_dibujo.visibles.begin(), _dibujo.visibles.end(),
                                                [](const DatosSerie& s) { return !s.puntos.isEmpty(); });
            if (habiaDatos && conDatos && !quieta) {
                auto desde = std::make_shared<QList<QList<double>>>();
                // Assumes nothing moves and looks for a counterexample: different vertical limits,
                // or a point whose starting value is not its final one. With equal limits, a line
                // at 5, 7 that receives 5, 7, 9 starts no transition if the new point also starts
                // at 9.
                bool quieto = _limitesDibujados == std::pair{d.minY, d.maxY};
                for (qsizetype i = 0; i < m.visibles.size(); ++i) {
                    const QList<PuntoGrafica> dibujados =
                        i < _dibujo.visibles.size() ? _dibujo.visibles[i].puntos : QList<PuntoGrafica>();
                    desde->append(PintorGrafica::valoresDesde(m.visibles[i].puntos, dibujados));
                    for (qsizetype k = 0; quieto && k < desde->last().size(); ++k)
                        quieto = desde->last()[k] == m.visibles[i].puntos[k].valor;
                }
                if (!quieto) {
                    _valoresDesde = std::move(desde);
                    // The limits travel with the values; if the scale jumped at once, points that
                    // have not changed would appear to move.
                    _limitesDesde = _limitesDibujados;
                    _cambioDatos.hasta = 0;
                    _cambioDatos.duracion = 0;
                    _cambioDatos.ir(1, ahoraMs, 350, Curva::lineal(), false);
                }
            } else {
                _cambioDatos.ir(1, ahoraMs, 0, Curva(), true);
            }
            _visiblesObjetivo = m.visibles;
        }
        a.cambioDatos = seguir(_cambioDatos);
        // The starting values are handed to the model only while the change lasts, then released,
        // so finished transitions do not keep copies of the series alive.
        if (_cambioDatos.corre(ahoraMs)) {
            a.valoresDesde = _valoresDesde;
            a.limitesDesde = _limitesDesde;
        } else {
            _valoresDesde.reset();
        }
    }
    _animacionesHasta = hasta;
    // With equal values the model is left alone, and the cached image remains valid.
    if (a == _modelo.animacion)
        return false;
    _modelo.animacion = std::move(a);
    return true;
}

// True while the pointer margin, a transition or the centre icon still needs frames. The icon
// counts only if it had a box in the last paint, so a hidden one does not keep the scene running.
bool GraficaDiagramaNodo::animado(qint64 ahoraMs) const
{
    return ahoraMs < _animarHasta || ahoraMs < _animacionesHasta ||
           (_iconoCentro && !_cajaIcono.isEmpty() && _iconoCentro->animado(ahoraMs));
}

// Draws the icon over the chart image and not inside it, so its own animation does not force the
// lines or the ring to be drawn again. `_cajaIcono` is updated even when there is nothing to
// paint, since `animado` reads it.
void GraficaDiagramaNodo::pintarIconoCentro(QPainter& p, const ContextoPintura& c,
                                            const DisposicionGrafica& d)
{
    _cajaIcono = PintorGrafica::cajaIconoCentro(_modelo, d);
    if (_cajaIcono.isEmpty())
        return;
    const PunteroIcono definicion = definicionIcono(_elemento->iconoCentro());
    if (!definicion || definicion->variantes().isEmpty())
        return;
    // La primera variante activa, si no la primera.
    const VarianteIcono* variante = &definicion->variantes().first();
    for (const auto& v : definicion->variantes())
        if (v.activa) {
            variante = &v;
            break;
        }
    IconoVivo::Entrada entrada{PunteroVariante(definicion, variante), false, std::nullopt, definicion->id(),
                               std::nullopt};
    if (!_iconoCentro) {
        _iconoCentro = std::make_unique<IconoVivo>(entrada, c.tiempoMs);
        // The icon is created during painting, after this node's `actualizar` may already have
        // run, so it receives the context now instead of waiting for the next round.
        if (c.diagrama)
            _iconoCentro->actualizar(*c.diagrama, c.tiempoMs);
    } else if (_iconoCentro->entrada().variante != entrada.variante) {
        _iconoCentro->fijar(entrada, c.tiempoMs);
    }
    _iconoCentro->fijarRect(_cajaIcono);
    p.save();
    p.translate(_cajaIcono.topLeft());
    _iconoCentro->pintar(p, c);
    p.restore();
}

QString GraficaDiagramaNodo::ayudaEn(QPointF local) const
{
    return PintorGrafica::ayudaEn(_modelo, disposicion(), local);
}

bool GraficaDiagramaNodo::acierta(QPointF local) const
{
    return QRectF(QPointF(), tamano()).contains(local);
}

// Advances the animations and shows the chart, from `_cache` whenever it still matches. The order
// matters: a first layout for `animar`, a second if its values changed, then a third if a data
// change is under way, and only then the copies kept for the next frame and for
// `pintarFueraDeCaja`.
void GraficaDiagramaNodo::pintar(QPainter& p, const ContextoPintura& c)
{
    if (c.diagrama && c.diagrama->repintar)
        _repintar = c.diagrama->repintar;
    if (_viva && c.anfitrion)
        _viva->fijarContexto(c.anfitrion);
    const QSizeF t = tamano();
    if (t.width() <= 0 || t.height() <= 0)
        return;
    // Solo se anima en el visor; con «Reducir movimiento», medios quietos, en vistas previas y al exportar,
    // todo está ya en su final (una imagen suelta nunca sale a medio entrar).
    const bool quieta = !_interactivo || Movimiento::instancia().animacionesDesactivadas() ||
                        (c.diagrama && c.diagrama->mediosEstaticos) || c.vectorial();
    // La disposición sale otra vez si las animaciones la cambian (el chip «Todas» que se va).
    DisposicionGrafica d = PintorGrafica::disponer(_modelo, t);
    if (animar(c.tiempoMs, quieta, d)) {
        _version++;
        d = PintorGrafica::disponer(_modelo, t);
    }
    // A mitad de un cambio de datos se pintan los valores en curso.
    std::optional<ModeloGrafica> enCurso;
    if (_modelo.animacion.cambioDatos < 1 && _modelo.animacion.valoresDesde) {
        enCurso = PintorGrafica::enCurso(_modelo);
        d = PintorGrafica::disponer(*enCurso, t);
    }
    const ModeloGrafica& dibujo = enCurso ? *enCurso : _modelo;
    // Stores what is really painted, including values halfway through a change. If new data arrive
    // before that change ends, `animar` starts from these and the line does not jump.
    _dibujo = dibujo;
    _disposicionDibujo = d;
    _limitesDibujados = {d.minY, d.maxY};
    _hayDibujo = true;
    // Direct painting skips the image and leaves `_escala`, the wheel area and the cache as they
    // were, so an export does not alter what the screen uses.
    if (c.directo()) {
        PintorGrafica::pintar(p, dibujo, d, t);
        pintarIconoCentro(p, c, d);
        return;
    }
    colocarRuedaLeyenda(d);
    // The square root of the determinant is the linear scale: at 2x the determinant is 4 and the
    // result 2, and a rotation does not change it. A collapsed transform gives 0 and is replaced
    // by 1 below.
    const double escala = std::sqrt(std::abs(p.transform().determinant()));
    _escala = escala > 0 ? escala : 1.0;
    const QSize px(std::max(1, static_cast<int>(std::ceil(t.width() * escala))),
                   std::max(1, static_cast<int>(std::ceil(t.height() * escala))));
    // Sin presupuesto en este fotograma, la imagen anterior (escalada si hace falta) y otra vez luego.
    _pendiente = false;
    // Needs an existing image, so the first one is drawn even with the budget spent. The versions
    // are left unequal, which makes a later paint redo the image.
    if (!_cache.isNull() && (_cache.size() != px || _versionCache != _version) && c.presupuesto &&
        !c.presupuesto->queda()) {
        _pendiente = true;
        p.drawImage(QRectF(QPointF(), t), _cache);
        pintarIconoCentro(p, c, d);
        return;
    }
    if (_cache.size() != px || _versionCache != _version) {
        QElapsedTimer reloj;
        reloj.start();
        _cache = QImage(px, QImage::Format_ARGB32_Premultiplied);
        _cache.fill(Qt::transparent);
        QPainter pc(&_cache);
        // Scales by the real size of the image and not by `escala`, because `px` was rounded up:
        // 300.4 units at 1.5 need 450.6 pixels and get 451, and the drawing must fill them all.
        pc.scale(px.width() / t.width(), px.height() / t.height());
        const bool conLineas = dibujo.vista == ModeloGrafica::Vista::lineas &&
                               std::any_of(dibujo.visibles.begin(), dibujo.visibles.end(),
                                           [](const DatosSerie& s) { return !s.puntos.isEmpty(); });
        // En el visor, lo que puede salirse de la caja va aparte (`pintarFueraDeCaja`).
        const CapasGrafica capas = _interactivo ? CapasGrafica::caja : CapasGrafica::todo;
        // The line layer is kept apart from `_cache` so that its trace can be reused between
        // redraws. Without points it is told to forget, so old lines do not serve as a base later.
        if (conLineas) {
            _capa.actualizar(dibujo, d, t, px);
            PintorGrafica::pintar(pc, dibujo, d, t, &_capa.imagen(), capas);
        } else {
            _capa.olvidar();
            PintorGrafica::pintar(pc, dibujo, d, t, nullptr, capas);
        }
        _versionCache = _version;
        // Charges the time really spent on this image, so the nodes painted after it in the same
        // frame see what is left.
        if (c.presupuesto)
            c.presupuesto->gastadoNs += reloj.nsecsElapsed();
    }
    p.drawImage(QRectF(QPointF(), t), _cache);
    pintarIconoCentro(p, c, d);
}

// Marks the image as outdated and keeps `animado` true for a short while. The second part is
// needed because transitions start in `pintar`, so `_animacionesHasta` does not know about this
// change yet.
void GraficaDiagramaNodo::cambiarPuntero(qint64 ahoraMs)
{
    _version++;
    _animarHasta = ahoraMs + GraficaDiagramaNodoInterno::margenAnimacionMs;
}

// Finds, for each visible series, the reading nearest to the pointer in horizontal distance. When
// hovering it becomes the model's reading; on a tap it is sent to the source as the context of a
// new note and the model is not touched.
void GraficaDiagramaNodo::lecturaEn(QPointF local, bool toque)
{
    using namespace CalculosGrafica;
    ModeloGrafica& m = _modelo;
    const DisposicionGrafica d = disposicion();
    const QRectF a = d.trazado;
    const double s = static_cast<double>(m.desde.msecsTo(m.hasta));
    // Edges of the zoomed part in milliseconds: with a one-hour window, `inicio` 0.5 and `fin` 1,
    // they cover the last thirty minutes.
    const double minX = xDe(m.desde) + m.inicio * s, maxX = xDe(m.desde) + m.fin * s;
    QList<std::tuple<int, double, double>> lectura;
    if (a.width() > 0 && maxX > minX && a.adjusted(0, -1, 0, 1).contains(local)) {
        // Pixels per millisecond: 600 px for one hour make a reading 30 s away lie at 5 px.
        const double ex = a.width() / (maxX - minX);
        for (int i = 0; i < m.visibles.size(); ++i) {
            std::optional<PuntoGrafica> mejor;
            double mejorD = toleranciaToquePx;
            for (const auto& tramo : i < m.tramos.size() ? m.tramos[i] : QList<SegmentoGrafica>()) {
                // Bridges contain a step point that was never measured, so they must not be
                // offered as readings. Their two real ends also belong to the flat stretches on
                // each side.
                if (tramo.corte)
                    continue;
                for (const auto& pt : tramo.puntos) {
                    const double dx = std::abs(a.left() + (xDe(pt.fecha) - minX) * ex - local.x());
                    // `mejorD` starts at the tolerance, so farther points are ruled out from the
                    // beginning. With `<=`, the later of two equally distant points wins.
                    if (dx <= mejorD) {
                        mejorD = dx;
                        mejor = pt;
                    }
                }
            }
            // A series with nothing within reach is left out, so positions in `lectura` do not
            // match series numbers; that is why each entry carries its own `i`.
            if (mejor)
                lectura.append({i, xDe(mejor->fecha), mejor->valor});
        }
    }
    if (toque) {
        if (_viva && _elemento->notas() && !lectura.isEmpty()) {
            QList<std::pair<QRgb, QString>> valores;
            for (const auto& [i, x, y] : lectura) {
                if (i >= _elemento->series().size())
                    continue;
                const QString u = m.visibles[i].unidad;
                valores.append({_elemento->series()[i].color(), textoConUnidad(y, u, formatoConPunto())});
            }
            _viva->nuevaNota(
                QDateTime::fromMSecsSinceEpoch(
                    static_cast<qint64>(std::llround(std::get<1>(lectura.first()))), QTimeZone::utc()),
                valores);
        }
        return;
    }
    m.lectura = lectura;
}

// Sends the chosen part to the source. It is called on release and on double click, not while
// dragging, so the source is not asked for detail at every movement.
void GraficaDiagramaNodo::avisarTramo()
{
    if (!_viva || !_elemento->barraTiempo())
        return;
    _viva->elegirTramo(CalculosGrafica::tramoDe(_modelo.desde, _modelo.hasta, _modelo.inicio, _modelo.fin));
}

// Updates the pointer state and compares it with a copy taken at the start, so movements that
// change nothing do not redraw the chart. The branches that return early skip that comparison and
// have to see to the redraw themselves when they change the model. Once interactive it returns
// true for each event.
bool GraficaDiagramaNodo::puntero(EventoPuntero evento, QPointF local, qint64 ahoraMs)
{
    using namespace CalculosGrafica;
    if (!_interactivo)
        return false;
    ModeloGrafica& m = _modelo;
    const DisposicionGrafica d = disposicion();
    // Grab areas grow with the text size, with a floor of 1: text of 12 gives a handle tolerance
    // of about 11.9 px.
    const double t = std::max(1.0, _elemento->estiloTexto().tamano());
    const double tolerancia = 0.992 * t;
    const auto antes = std::tuple(m.lectura, m.senalada, m.notaEncima, m.inicio, m.fin, m.inicioActivo,
                                  m.finActivo, m.franjaActiva, m.seleccion, m.leyendaEncima, m.porcionEncima,
                                  m.chipEncima, m.chipPulsado);
    // Works out which handles look active from the drag and the hover together. Moving the whole
    // window lights both; dragging one handle lights that one alone, even if the pointer passes
    // over the other.
    const auto actividad = [&] {
        const bool arrastrandoVentana = _arrastre == Arrastre::barra && _agarre.desplazando;
        const bool tirador = _arrastre == Arrastre::barra && !_agarre.desplazando;
        m.inicioActivo = arrastrandoVentana ||
                         (tirador ? _agarre.tirador == Tirador::inicio : _tiradorSobre == Tirador::inicio);
        m.finActivo =
            arrastrandoVentana || (tirador ? _agarre.tirador == Tirador::fin : _tiradorSobre == Tirador::fin);
        m.franjaActiva =
            arrastrandoVentana || (_sobreFranja && !_tiradorSobre && _arrastre == Arrastre::nada);
    };
    const double xb = local.x() - d.barra.left();
    switch (evento) {
    case EventoPuntero::salir:
        m.chipEncima.reset();
        m.chipPulsado.reset();
        m.lectura.clear();
        m.notaEncima.reset();
        m.leyendaEncima.reset();
        m.porcionEncima.reset();
        // The hover is cleared but `_arrastre` is not, so a drag that leaves the chart continues
        // until the button is released.
        _tiradorSobre.reset();
        _sobreFranja = false;
        if (m.vista == ModeloGrafica::Vista::circular)
            m.senalada = -1;
        break;
    case EventoPuntero::pulsar:
        _pulsado = true;
        _pulsadoEn = local;
        if (m.chipsPulsables)
            for (int i = 0; i < d.chips.size(); ++i)
                if (d.chips[i].first.contains(local))
                    m.chipPulsado = i;
        // The bar accepts presses a little outside its edges, because a handle at either end is
        // half out of it: with text of 12, about 3.7 px to the sides and 3.6 above and below.
        if (!d.barra.isEmpty() && d.barra.adjusted(-0.31 * t, -0.3 * t, 0.31 * t, 0.3 * t).contains(local)) {
            _arrastre = Arrastre::barra;
            _agarre = empezarArrastre(xb, d.barra.width(), tolerancia, m.inicio, m.fin);
        }
        break;
    case EventoPuntero::mover:
        if (_arrastre == Arrastre::barra) {
            const auto nueva = _agarre.desplazando
                                   ? desplazar(xb, d.barra.width(), _agarre.agarre, m.inicio, m.fin)
                                   : mover(_agarre.tirador, xb, d.barra.width(), m.inicio, m.fin);
            // An empty result means that the movement is not applied, so the previous window
            // stays.
            if (nueva) {
                m.inicio = nueva->first;
                m.fin = nueva->second;
            }
            // During a drag nothing else reacts to the pointer: no reading, pins or legend until
            // it ends.
            break;
        }
        m.chipEncima.reset();
        if (m.chipsPulsables)
            for (int i = 0; i < d.chips.size(); ++i)
                if (d.chips[i].first.contains(local))
                    m.chipEncima = i;
        if (!d.barra.isEmpty() && d.barra.contains(local)) {
            _tiradorSobre = tiradorEn(xb, d.barra.width(), tolerancia, m.inicio, m.fin);
            // Handles take priority over the band between them, since their tolerance overlaps it.
            _sobreFranja = !_tiradorSobre && enFranja(xb, d.barra.width(), m.inicio, m.fin);
        } else {
            _tiradorSobre.reset();
            _sobreFranja = false;
        }
        if (m.vista == ModeloGrafica::Vista::lineas) {
            m.notaEncima.reset();
            for (const auto& [r, id] : d.chinchetas)
                if (r.contains(local))
                    m.notaEncima = id;
            m.leyendaEncima.reset();
            if (m.leyendaPulsable)
                for (const auto& [r, i] : d.leyenda)
                    if (i >= 0 && r.contains(local))
                        m.leyendaEncima = i;
            lecturaEn(local, false);
        } else if (m.vista == ModeloGrafica::Vista::circular) {
            m.porcionEncima.reset();
            for (const auto& [r, clave] : d.chinchetasPorcion)
                if (r.contains(local))
                    m.porcionEncima = clave;
            // The legend row prevails over the ring, and it counts only inside the visible box,
            // because scrolled rows keep rectangles outside it.
            int i = PintorGrafica::porcionEn(m, d, local);
            for (const auto& [r, k] : d.filasLeyenda)
                if (r.contains(local) && d.cajaLeyenda.contains(local))
                    i = k;
            // Passing over an empty spot keeps the last highlight, so it does not flicker between
            // slices; leaving the chart or tapping elsewhere removes it.
            if (i >= 0)
                m.senalada = i;
        }
        break;
    case EventoPuntero::soltar: {
        // Less than 6 px between press and release, adding both axes, is a tap: (3, 2) adds 5 and
        // counts, (4, 2) adds 6 and does not.
        const bool toque = _pulsado && (local - _pulsadoEn).manhattanLength() < 6;
        _pulsado = false;
        m.chipPulsado.reset();
        // Checked before the tap, so even a press on the bar without movement ends the drag here
        // and does not reach what lies below.
        if (_arrastre == Arrastre::barra) {
            _arrastre = Arrastre::nada;
            avisarTramo();
            break;
        }
        if (!toque)
            break;
        // From here the order of the tests is the priority: chips, legend, note pins, slice pins
        // and, last, the plot or the ring.
        for (const auto& [r, rango] : d.chips)
            if (r.contains(local) && _viva) {
                _viva->elegirRango(rango);
                // The model is rebuilt at once with the new range. The layout `d` no longer
                // matches it, so the method returns without using it again.
                rehacer();
                return true;
            }
        for (const auto& [r, i] : d.leyenda)
            if (r.contains(local) && m.leyendaPulsable) {
                m.seleccion = i < 0 ? QSet<int>()
                                    : alternar(m.seleccion, i, static_cast<int>(_elemento->series().size()));
                // Applies the selection to the data already read, with the same two steps as
                // `rehacer`; without `partirTramos`, `tramos` would still describe the previous
                // visible series.
                m.visibles = visibles(m.datos, m.seleccion);
                PintorGrafica::partirTramos(m);
                cambiarPuntero(ahoraMs);
                return true;
            }
        for (const auto& [r, id] : d.chinchetas)
            if (r.contains(local))
                for (const auto& n : m.notas)
                    if (n.id == id) {
                        _viva->abrirNota(n);
                        return true;
                    }
        for (const auto& [r, clave] : d.chinchetasPorcion)
            if (r.contains(local))
                for (const auto& p : m.porciones)
                    if (p.clave == clave) {
                        // The hover is cleared and the redraw requested before calling the source,
                        // so the pin does not stay enlarged while the notes are open.
                        m.porcionEncima.reset();
                        cambiarPuntero(ahoraMs);
                        QList<NotaGrafica> suyas;
                        for (const auto& n : m.notas)
                            if (n.porcion == clave)
                                suyas.append(n);
                        _viva->abrirNotasPorcion(p, suyas);
                        return true;
                    }
        if (m.vista == ModeloGrafica::Vista::lineas) {
            lecturaEn(local, true);
        } else if (m.vista == ModeloGrafica::Vista::circular) {
            int i = PintorGrafica::porcionEn(m, d, local);
            bool enLeyenda = false;
            for (const auto& [r, k] : d.filasLeyenda)
                if (r.contains(local) && d.cajaLeyenda.contains(local)) {
                    // Tapping the row that is already highlighted turns it off; tapping another
                    // one moves the highlight to it.
                    i = m.senalada == k ? -1 : k;
                    enLeyenda = true;
                }
            // Unlike a movement, a tap that hits nothing sets -1 and clears the highlight.
            m.senalada = i;
            // A new note comes from a tap on the ring itself; legend taps only change the
            // highlight. The index is valid because `i` is not negative and refers to the slices
            // of this same model.
            if (!enLeyenda && i >= 0 && _elemento->notas()) {
                const auto& p = m.porciones[i];
                double total = 0;
                for (const auto& x : m.porciones)
                    total += x.valor;
                _viva->nuevaNotaPorcion(p, PorcionesCircular::textoCircular(_elemento->medida(), p.valor),
                                        PorcionesCircular::textoParte(p.valor, total));
            }
        }
        break;
    }
    case EventoPuntero::doble:
        if (!d.barra.isEmpty() && d.barra.contains(local)) {
            // A double click on the bar returns to the whole window, and the source is told so
            // that it can drop the detail of the zoomed part.
            m.inicio = 0;
            m.fin = 1;
            avisarTramo();
        }
        break;
    }
    // Must come before the comparison: the active flags derive from the drag and hover state
    // changed above, and a change in them alone also needs a redraw.
    actividad();
    const auto despues = std::tuple(m.lectura, m.senalada, m.notaEncima, m.inicio, m.fin, m.inicioActivo,
                                    m.finActivo, m.franjaActiva, m.seleccion, m.leyendaEncima,
                                    m.porcionEncima, m.chipEncima, m.chipPulsado);
    if (despues != antes)
        cambiarPuntero(ahoraMs);
    return true;
}

// Follows the state left by `puntero`, with the drag first because during it the pointer may be
// outside the bar. The remaining tests use the layout at `local`; no value means the chart asks
// for no particular cursor.
std::optional<Qt::CursorShape> GraficaDiagramaNodo::cursor(QPointF local) const
{
    if (!_interactivo)
        return std::nullopt;
    if (_arrastre == Arrastre::barra)
        return _agarre.desplazando ? Qt::ClosedHandCursor : Qt::SizeHorCursor;
    if (_tiradorSobre)
        return Qt::SizeHorCursor;
    if (_sobreFranja)
        return Qt::OpenHandCursor;
    const DisposicionGrafica d = disposicion();
    for (const auto& [r, rango] : d.chips)
        if (r.contains(local))
            return Qt::PointingHandCursor;
    for (const auto& [r, i] : d.chinchetas)
        if (r.contains(local))
            return Qt::PointingHandCursor;
    for (const auto& [r, clave] : d.chinchetasPorcion)
        if (r.contains(local))
            return Qt::PointingHandCursor;
    if (_modelo.leyendaPulsable)
        for (const auto& [r, i] : d.leyenda)
            if (r.contains(local))
                return Qt::PointingHandCursor;
    return std::nullopt;
}

QRectF GraficaDiagramaNodo::areaFueraDeCaja(QSizeF tamano) const
{
    // Siempre la misma mientras haya notas: una chincheta que entra ya tiene su sitio repintado.
    if (!_interactivo || !_elemento->notas())
        return {};
    const double m = PintorGrafica::margenEncima(*_elemento);
    return QRectF(QPointF(), tamano).adjusted(-m, -m, m, m);
}

void GraficaDiagramaNodo::pintarFueraDeCaja(QPainter& p, const ContextoPintura& c)
{
    // Pintado directo: `pintar` ya lo llevó todo.
    if (!_interactivo || !_hayDibujo || c.directo() || _disposicionDibujo.tamano != tamano())
        return;
    // El cristal de las burbujas desenfoca la capa de fondo de la escena con la gráfica ya pintada encima.
    const QRect cajaGrafica = p.deviceTransform().mapRect(QRectF(QPointF(), tamano())).toAlignedRect();
    // Captures local variables by reference, so it is valid only during the call below and must
    // not be stored.
    const PintorGrafica::FondoCristal cristal = [&](const QRect& dispositivo, double sigma) {
        return _cristal.detras(c.capaFondo, &_cache, cajaGrafica, dispositivo, sigma);
    };
    PintorGrafica::pintar(p, _dibujo, _disposicionDibujo, tamano(), nullptr, CapasGrafica::encima, &cristal);
}

// Scrolls the ring's legend within its limits. It starts from the offset in the layout, the one in
// use on screen: with 40 scrolled and a `dy` of -60 the result is 0.
bool GraficaDiagramaNodo::rueda(QPointF local, double dy, qint64 ahoraMs)
{
    if (!_interactivo || _modelo.vista != ModeloGrafica::Vista::circular)
        return false;
    const DisposicionGrafica d = disposicion();
    if (!d.cajaLeyenda.contains(local))
        return false;
    const double nuevo = std::clamp(d.desplazamientoLeyenda + dy, 0.0, d.desplazamientoMaximo);
    if (nuevo != d.desplazamientoLeyenda) {
        _modelo.desplazamientoLeyenda = nuevo;
        cambiarPuntero(ahoraMs);
    }
    // Returns true even when already at the limit, so the wheel over the legend still counts as
    // handled by the chart.
    return true;
}
