/*
 * Supplies a chart with its points and notes, and keeps both up to date. History comes first from
 * the preloaded data and then from asynchronous reads; a chosen stretch of time adds finer detail,
 * and live values extend the end. datos() merges these layers on request, and cambiado tells
 * listeners to ask again. The reads are coroutines that nobody awaits, so after a suspension they
 * check _vive before touching the object, and the point reads also compare a generation number to
 * drop answers for a range or stretch no longer wanted.
 */
#include "GraficaDiagramaViva.h"

#include "DialogosNotas.h"

#include "Diagrama/Graficas/CalculosGrafica.h"

#include "Diagrama/Formulas/RangosDiagrama.h"
#include "Dravium/GraficasDravium.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Tokens.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Vivo/Controles/ControlesController.h"
#include "Vivo/Valores/DiagramaPrecarga.h"
#include "Vivo/Valores/PrecargaDiagrama.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace GraficaDiagramaVivaInterno {

Q_LOGGING_CATEGORY(registro, "GraficaDiagrama")

} // namespace GraficaDiagramaVivaInterno

GraficaDiagramaViva::GraficaDiagramaViva(Entradas entradas, NotasGraficasRepositorio* notas, QObject* padre)
    : FuenteGrafica(padre), _entradas(std::move(entradas)), _almacen(notas)
{
    // Preloaded points go in first, so the chart can have something to show before the reads
    // started next have answered.
    desdePrecarga();
    cargar();
    cargarNotas();
    _temporizador = Reloj::actual().programar(periodoRelectura, this, [this] { refrescar(); });
}

// Running coroutines hold their own copy of _vive. Setting the shared flag to false is how they
// learn, on resuming, that the members are gone and they must return.
GraficaDiagramaViva::~GraficaDiagramaViva()
{
    *_vive = false;
    Reloj::actual().cancelar(_temporizador);
}

void GraficaDiagramaViva::refrescar()
{
    cargar();
    cargarNotas();
    cargarTramo();
    // Each refresh schedules the next one, so the cycle goes on only while this line runs.
    // _temporizador always holds the latest handle, the one the destructor cancels.
    _temporizador = Reloj::actual().programar(periodoRelectura, this, [this] { refrescar(); });
}

// The range in effect, not just the one asked for: the user's choice counts only if the element
// offers time filters, and the policy is applied last in both cases. Reads, live points and notes
// all take their window from here.
RangoGraficaDiagrama GraficaDiagramaViva::rango() const
{
    const ElementoGrafica& g = *_entradas.elemento;
    const RangoGraficaDiagrama pedido = g.filtrosTiempo() ? _elegido.value_or(g.rango()) : g.rango();
    return rangoPermitido(pedido, _entradas.politica);
}

QList<RangoGraficaDiagrama> GraficaDiagramaViva::rangosPermitidos() const
{
    return CalculosGrafica::rangosPermitidos(_entradas.politica);
}

bool GraficaDiagramaViva::comparar() const
{
    return _entradas.elemento->forma() == FormaGrafica::circular && _entradas.elemento->compararAnterior();
}

QList<ReferenciaParametro> GraficaDiagramaViva::referencias() const
{
    QList<ReferenciaParametro> r;
    for (const auto& s : _entradas.elemento->series())
        r.append(s.fuente());
    return r;
}

// Fills the maps without waiting. Calculated series are passed over and do not count as missing,
// and neither does an absent previous period. With two of three plain series preloaded, those two
// are stored but _cargando stays as it was; only when none is missing does it turn false.
void GraficaDiagramaViva::desdePrecarga()
{
    if (!_entradas.precarga)
        return;
    const bool fino = _entradas.elemento->forma() == FormaGrafica::circular;
    bool falta = false;
    for (const auto& r : referencias()) {
        if (r.esCalculado())
            continue;
        const QString clave = DiagramaPrecarga::claveHistorico(r, rango(), fino);
        if (comparar())
            if (auto ant = _entradas.precarga->cualquiera<QList<PuntoGrafica>>(
                    DiagramaPrecarga::claveHistorico(r, rango(), fino, true)))
                _anterior.insert(r.clave(), CalculosGrafica::enUtc(*ant));
        if (auto lista = _entradas.precarga->cualquiera<QList<PuntoGrafica>>(clave))
            _historico.insert(r.clave(), CalculosGrafica::enUtc(*lista));
        else
            falta = true;
    }
    if (!falta)
        _cargando = false;
}

// Reads the history of every series for the current range. Whatever is needed after a suspension
// is copied to locals first, because by then the object may have new inputs or no longer exist.
QCoro::Task<> GraficaDiagramaViva::cargar()
{
    const auto vive = _vive;
    const QPointer<ControlesController> controles = _entradas.controles;
    const RangoGraficaDiagrama rangoCarga = rango();
    const int generacion = _generacionRango;
    const auto elemento = _entradas.elemento;
    const auto documento = _entradas.documento;
    const QPointer<PrecargaDiagrama> precarga = _entradas.precarga;
    const bool circular = elemento->forma() == FormaGrafica::circular;
    const bool conAnterior = comparar();

    // QCoro tasks start when they are created, so these reads overlap and the later loop only
    // collects them. destinos runs parallel to lecturas, each entry giving the series key and
    // whether it is the previous period: comparing plain series A and B gives A/false, A/true,
    // B/false, B/true. Every push to one list needs its append to the other.
    std::vector<QCoro::Task<std::optional<QList<PuntoGrafica>>>> lecturas;
    QList<std::pair<QString, bool>> destinos;
    for (const auto& s : elemento->series()) {
        const ReferenciaParametro& r = s.fuente();
        if (r.esCalculado()) {
            // Calculated series are left out of circular charts, and without a document there is
            // nothing to calculate them from.
            if (circular || !documento)
                continue;
            // The lambda captures nothing and takes everything by value: arguments are copied into
            // the coroutine frame, whereas captures would die with the temporary lambda. It also
            // gives the result the optional type that the list needs.
            lecturas.push_back([](QPointer<ControlesController> c, Diagrama d, ReferenciaParametro ref,
                                  RangoGraficaDiagrama rg, QPointer<PrecargaDiagrama> p)
                                   -> QCoro::Task<std::optional<QList<PuntoGrafica>>> {
                auto lectura = DiagramaPrecarga::historicoCalculado(c, std::move(d), std::move(ref), rg, p);
                auto puntos = co_await std::move(lectura);
                co_return puntos;
            }(controles, *documento, r, rangoCarga, precarga));
            destinos.append({r.clave(), false});
            continue;
        }
        lecturas.push_back(
            DiagramaPrecarga::historicoSerie(controles, r, rangoCarga, precarga, false, circular));
        destinos.append({r.clave(), false});
        if (conAnterior) {
            lecturas.push_back(
                DiagramaPrecarga::historicoSerie(controles, r, rangoCarga, precarga, true, true));
            destinos.append({r.clave(), true});
        }
    }
    QList<std::optional<QList<PuntoGrafica>>> resultados;
    for (auto& l : lecturas) {
        auto resultado = co_await std::move(l);
        resultados.append(std::move(resultado));
    }
    // No member is touched while collecting, so one check after the last wait is enough. A
    // different generation means the range changed meanwhile and these points belong to the old
    // one.
    if (!*vive || generacion != _generacionRango)
        co_return;
    bool cambio = false;
    for (qsizetype i = 0; i < resultados.size(); ++i) {
        // A read that brought nothing leaves the earlier points in place, so a failed refresh does
        // not empty the chart.
        if (!resultados[i])
            continue;
        auto& mapa = destinos[i].second ? _anterior : _historico;
        QList<PuntoGrafica> puntos = CalculosGrafica::enUtc(*resultados[i]);
        // Points equal to the stored ones are not reported, which spares listeners a needless
        // update on a periodic reread.
        const auto it = mapa.constFind(destinos[i].first);
        if (it != mapa.constEnd() && *it == puntos)
            continue;
        mapa.insert(destinos[i].first, std::move(puntos));
        cambio = true;
    }
    // The end of loading is announced even if no points arrived; otherwise the chart would stay in
    // its loading state.
    if (cambio || _cargando) {
        _cargando = false;
        emit cambiado();
    }
}

void GraficaDiagramaViva::elegirTramo(std::optional<Tramo> tramo)
{
    const auto largo = std::chrono::duration_cast<std::chrono::milliseconds>(duracionRangoGrafica(rango()));
    // A stretch is kept only if tramoConMasDetalle accepts it against the length of the whole
    // range. Any other request, an empty one included, drops the current stretch, and cambiado is
    // emitted only if there was one to drop.
    if (tramo && tramoConMasDetalle(largo, tramo->first, tramo->second)) {
        _tramo = tramo;
        cargarTramo();
    } else if (_tramo || _cargandoTramo) {
        olvidarTramo();
        emit cambiado();
    }
}

void GraficaDiagramaViva::olvidarTramo()
{
    _tramo.reset();
    _detalle.clear();
    _cargandoTramo = false;
    // Raising the generation makes a read still under way discard its answer; without it, the
    // detail just cleared would come back.
    ++_generacionTramo;
}

QCoro::Task<> GraficaDiagramaViva::cargarTramo()
{
    if (!_tramo)
        co_return;
    const auto vive = _vive;
    const Tramo tramo = *_tramo;
    // Each call takes a new number, so only the latest may store its result: if call 5 is still
    // waiting when call 6 starts, 5 finds 6 in _generacionTramo and leaves. The previous detail
    // stays visible in the meantime.
    const int generacion = ++_generacionTramo;
    _cargandoTramo = true;
    emit cambiado();
    const auto elemento = _entradas.elemento;
    const auto documento = _entradas.documento;
    const QPointer<ControlesController> controles = _entradas.controles;
    // Collected apart and moved into _detalle in one go, so datos() never mixes series from two
    // different reads.
    QHash<QString, QList<PuntoGrafica>> fresco;
    for (const auto& s : elemento->series()) {
        const ReferenciaParametro& r = s.fuente();
        if (r.esCalculado()) {
            if (elemento->forma() == FormaGrafica::circular || !documento)
                continue;
            auto lectura = DiagramaPrecarga::historicoCalculado(controles, *documento, r, tramo);
            auto puntos = co_await std::move(lectura);
            fresco.insert(r.clave(), CalculosGrafica::enUtc(std::move(puntos)));
        } else {
            auto lectura = DiagramaPrecarga::historicoTramo(controles, r, tramo.first, tramo.second);
            auto puntos = co_await std::move(lectura);
            fresco.insert(r.clave(), CalculosGrafica::enUtc(std::move(puntos)));
        }
        if (!*vive)
            co_return;
    }
    // A superseded call leaves _cargandoTramo alone, since the flag now belongs to whoever raised
    // the generation.
    if (!*vive || generacion != _generacionTramo)
        co_return;
    _detalle = std::move(fresco);
    _cargandoTramo = false;
    emit cambiado();
}

void GraficaDiagramaViva::apuntarVivos()
{
    if (!_entradas.valor)
        return;
    const QDateTime ahora = Reloj::actual().ahora().toUTC();
    const QDateTime inicio = ahora.addSecs(-duracionRangoGrafica(rango()).count());
    for (const auto& r : referencias()) {
        const auto v = _entradas.valor(r);
        if (!v)
            continue;
        auto& lista = _vivos[r.clave()];
        // An unchanged value is recorded at most once a minute. After 21.5 at 10:00:00, another
        // 21.5 at 10:00:40 is skipped, but at 10:01:00 the gap is exactly 60,000 ms and it is
        // added. A different value goes in at once.
        if (!lista.isEmpty() && lista.last().valor == *v && lista.last().fecha.msecsTo(ahora) < 60'000)
            continue;
        lista.append({ahora, *v});
        // Points that fall before the start of the range are removed when a new one is added,
        // which keeps the list from growing without end.
        lista.removeIf([&](const PuntoGrafica& p) { return p.fecha < inicio; });
    }
}

// Returns one entry per series, in the element's order, even when it has no points. Detail is
// merged into the history over the chosen stretch before the live points are added.
QList<DatosSerie> GraficaDiagramaViva::datos() const
{
    QList<DatosSerie> r;
    for (const auto& s : _entradas.elemento->series()) {
        const QString clave = s.fuente().clave();
        DatosSerie d;
        d.puntos = _historico.value(clave);
        if (_tramo) {
            const auto it = _detalle.constFind(clave);
            if (it != _detalle.constEnd())
                d.puntos = conDetalle(d.puntos, *it, _tramo->first, _tramo->second);
        }
        const auto vivos = _vivos.value(clave);
        // Only live points later than the last one are added, which keeps the list in time order.
        // With history up to 10:05 and live points at 10:04, 10:05 and 10:06, only the last goes
        // in.
        for (const auto& p : vivos)
            if (d.puntos.isEmpty() || p.fecha > d.puntos.last().fecha)
                d.puntos.append(p);
        if (_entradas.unidad)
            d.unidad = _entradas.unidad(s.fuente());
        r.append(std::move(d));
    }
    return r;
}

std::optional<QList<DatosSerie>> GraficaDiagramaViva::anteriores() const
{
    if (!comparar())
        return std::nullopt;
    QList<DatosSerie> r;
    for (const auto& s : _entradas.elemento->series()) {
        // All or nothing: one cloud series without its previous period cancels the comparison, so
        // totals are not compared against a partial past. Series from elsewhere go in with an
        // empty list instead.
        if (s.fuente().esDelCloud() && !_anterior.contains(s.fuente().clave()))
            return std::nullopt;
        r.append({_anterior.value(s.fuente().clave()), {}});
    }
    return r;
}

// The order matters. _elegido is set first because the lookups below ask rango(); the generation
// goes up before new reads start, so older ones are ignored; and _cargando is raised before
// desdePrecarga, which may lower it again. Live points are kept, as they do not depend on the
// range.
void GraficaDiagramaViva::elegirRango(RangoGraficaDiagrama nuevo)
{
    if (nuevo == rango())
        return;
    _elegido = nuevo;
    ++_generacionRango;
    _historico.clear();
    _anterior.clear();
    olvidarTramo();
    _cargando = true;
    desdePrecarga();
    emit cambiado();
    cargar();
    cargarNotas();
}

void GraficaDiagramaViva::nuevasEntradas(Entradas nuevas)
{
    const Entradas antes = _entradas;
    // Has to be worked out before the inputs are replaced, because rango() reads them.
    const RangoGraficaDiagrama rangoAntes = rango();
    _entradas = std::move(nuevas);
    const ElementoGrafica& a = *antes.elemento;
    const ElementoGrafica& b = *_entradas.elemento;
    QStringList clavesA, clavesB;
    for (const auto& s : a.series())
        clavesA.append(s.fuente().clave());
    for (const auto& s : b.series())
        clavesB.append(s.fuente().clave());
    // Lists what can alter the points read; the series keys are compared in order, so swapping two
    // series also causes a reread. Stored history is not cleared, and the old curves stay until
    // new points replace them.
    const bool releer = antes.documento != _entradas.documento || a.rango() != b.rango() ||
                        a.forma() != b.forma() || a.compararAnterior() != b.compararAnterior() ||
                        antes.politica.minutosMax() != _entradas.politica.minutosMax() || clavesA != clavesB;
    if (!b.barraTiempo() && _tramo)
        olvidarTramo();
    // Reads under way are discarded only if the effective range moved. A new policy limit that
    // leaves the range the same causes a reread but keeps earlier answers valid.
    if (rango() != rangoAntes)
        ++_generacionRango;
    if (releer) {
        cargar();
        cargarTramo();
        cargarNotas();
    } else if (a.notas() != b.notas() || antes.enlaceId != _entradas.enlaceId) {
        cargarNotas();
    }
    apuntarVivos();
}

// Notas.

NotasGraficasRepositorio* GraficaDiagramaViva::almacen()
{
    // Created on first need if none was given to the constructor, with this object as parent so
    // that it is destroyed along with it.
    if (!_almacen)
        _almacen = new NotasGraficasRepositorio(nullptr, this);
    return _almacen;
}

QCoro::Task<> GraficaDiagramaViva::cargarNotas()
{
    using namespace GraficaDiagramaVivaInterno;
    // With notes switched off nothing is read; any left from before are removed, and cambiado is
    // emitted only in that case.
    if (!_entradas.elemento->notas()) {
        if (!_notas.isEmpty()) {
            _notas.clear();
            emit cambiado();
        }
        co_return;
    }
    const auto vive = _vive;
    const QDateTime ahora = Reloj::actual().ahora();
    const QDateTime desde = ahora.addSecs(-duracionRangoGrafica(rango()).count());
    auto tarea1 = almacen()->listar(_entradas.enlaceId, _entradas.elemento->id(), desde, ahora);
    auto r = co_await std::move(tarea1);
    if (!*vive)
        co_return;
    // A failed read is only logged: the notes already shown stay, and the next refresh tries
    // again.
    if (!r.ok()) {
        Registro::depurar(registro, u"Error leyendo notas: "_s + r.error().texto());
        co_return;
    }
    _notas = r.valor();
    emit cambiado();
}

void GraficaDiagramaViva::avisar(const QString& texto)
{
    // Without a context widget there is nowhere to show the message, so it is dropped.
    if (!_contexto)
        return;
    SnackBarUtils::mostrar(_contexto, texto, u"\ue000"_s, QColor::fromRgba(Tokens::rojoMarca));
}

void GraficaDiagramaViva::nuevaNota(QDateTime instante, QList<std::pair<QRgb, QString>> contexto)
{
    // The object comes in as a parameter instead of a capture because the lambda is gone once this
    // statement ends, while the coroutine goes on. From the first wait onwards, self may be used
    // only after checking vive.
    [](GraficaDiagramaViva* self, QDateTime instante,
       QList<std::pair<QRgb, QString>> contexto) -> QCoro::Task<> {
        using namespace GraficaDiagramaVivaInterno;
        const auto vive = self->_vive;
        auto tarea2 = DialogosNotas::pedirTextoNota(self->_contexto, instante, contexto);
        const auto texto = co_await std::move(tarea2);
        if (!texto || !*vive)
            co_return;
        const auto elemento = self->_entradas.elemento;
        auto tarea3 = self->almacen()->crear(elemento->id(), self->_entradas.enlaceId, instante, *texto);
        auto r = co_await std::move(tarea3);
        if (!*vive)
            co_return;
        if (!r.ok()) {
            Registro::depurar(registro, u"Error guardando nota: "_s + r.error().texto());
            self->avisar(u"No se pudo guardar la nota"_s);
            co_return;
        }
        self->_notas.append(r.valor());
        // Puts the new note in its place by its mark, which may lie earlier than others already
        // listed; notes with equal marks keep their order.
        std::stable_sort(self->_notas.begin(), self->_notas.end(),
                         [](const NotaGrafica& a, const NotaGrafica& b) { return a.marca < b.marca; });
        emit self->cambiado();
    }(this, std::move(instante), std::move(contexto));
}

void GraficaDiagramaViva::abrirNota(NotaGrafica nota)
{
    abrirNotaTarea(std::move(nota));
}

QCoro::Task<> GraficaDiagramaViva::abrirNotaTarea(NotaGrafica nota)
{
    using namespace GraficaDiagramaVivaInterno;
    const auto vive = _vive;
    NotasGraficasRepositorio* repo = almacen();
    bool puede = repo->esMia(nota);
    // The administrator check needs a wait, so it is made only when the note is not the user's
    // own.
    if (!puede) {
        auto tarea4 = repo->esAdmin();
        puede = co_await std::move(tarea4);
    }
    if (!*vive)
        co_return;
    auto tarea5 = DialogosNotas::mostrarDetalleNota(_contexto, nota, puede);
    const auto accion = co_await std::move(tarea5);
    if (!accion || !*vive)
        co_return;
    if (*accion == DialogosNotas::AccionNota::borrar) {
        auto tarea6 = almacen()->borrar(nota);
        auto r = co_await std::move(tarea6);
        if (!*vive)
            co_return;
        if (!r.ok()) {
            Registro::depurar(registro, u"Error con la nota: "_s + r.error().texto());
            avisar(u"No se pudo cambiar la nota"_s);
            co_return;
        }
        // Looked up by id, because a refresh may have replaced the whole list while the dialog was
        // open.
        _notas.removeIf([&](const NotaGrafica& n) { return n.id == nota.id; });
        emit cambiado();
        co_return;
    }
    auto tarea7 = DialogosNotas::pedirTextoNota(_contexto, nota.marca, {}, nota.texto);
    const auto texto = co_await std::move(tarea7);
    // Saving the same text writes nothing. The dialog returns it trimmed, so blanks added at the
    // end of "Filtro limpio" do not count as a change.
    if (!texto || *texto == nota.texto || !*vive)
        co_return;
    auto tarea8 = almacen()->editar(nota, *texto);
    auto r = co_await std::move(tarea8);
    if (!*vive)
        co_return;
    if (!r.ok()) {
        Registro::depurar(registro, u"Error con la nota: "_s + r.error().texto());
        avisar(u"No se pudo cambiar la nota"_s);
        co_return;
    }
    for (auto& n : _notas)
        if (n.id == nota.id)
            n = r.valor();
    emit cambiado();
}

void GraficaDiagramaViva::abrirNotasPorcion(PorcionCircular porcion, QList<NotaGrafica> notas)
{
    [](GraficaDiagramaViva* self, PorcionCircular porcion, QList<NotaGrafica> notas) -> QCoro::Task<> {
        const auto vive = self->_vive;
        std::optional<NotaGrafica> elegida;
        // A single note opens directly; otherwise the user picks one first.
        if (notas.size() == 1)
            elegida = notas.first();
        else {
            auto tarea9 = DialogosNotas::elegirNotaPorcion(self->_contexto, notas, porcion.nombre);
            elegida = co_await std::move(tarea9);
        }
        if (elegida && *vive)
            co_await self->abrirNotaTarea(*elegida);
    }(this, std::move(porcion), std::move(notas));
}

void GraficaDiagramaViva::nuevaNotaPorcion(PorcionCircular porcion, QString valor, QString parte)
{
    [](GraficaDiagramaViva* self, PorcionCircular porcion, QString valor, QString parte) -> QCoro::Task<> {
        using namespace GraficaDiagramaVivaInterno;
        const auto vive = self->_vive;
        QStringList trozos;
        // Empty pieces are left out so no separator dangles: "12" and "30 %" give "12 · 30 %",
        // while "12" alone stays "12".
        if (!valor.isEmpty())
            trozos.append(valor);
        if (!parte.isEmpty())
            trozos.append(parte);
        const QList<std::pair<QRgb, QString>> chips = {{porcion.color, trozos.join(u" · "_s)}};
        auto tarea10 = DialogosNotas::pedirTextoNota(self->_contexto, Reloj::actual().ahora(), chips,
                                                     std::nullopt, porcion.nombre);
        const auto texto = co_await std::move(tarea10);
        if (!texto || !*vive)
            co_return;
        const auto elemento = self->_entradas.elemento;
        // The slice's key goes with the note to tie it to that slice, and the time is taken again
        // here, so it is that of saving and not of opening the dialog.
        auto tarea11 = self->almacen()->crear(elemento->id(), self->_entradas.enlaceId,
                                              Reloj::actual().ahora(), *texto, porcion.clave);
        auto r = co_await std::move(tarea11);
        if (!*vive)
            co_return;
        if (!r.ok()) {
            Registro::depurar(registro, u"Error guardando nota: "_s + r.error().texto());
            self->avisar(u"No se pudo guardar la nota"_s);
            co_return;
        }
        self->_notas.append(r.valor());
        emit self->cambiado();
    }(this, std::move(porcion), std::move(valor), std::move(parte));
}
