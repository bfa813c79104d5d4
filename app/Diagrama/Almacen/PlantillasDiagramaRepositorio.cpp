/*
 * Reads and writes the template library through two backend tables, one for templates and one for
 * their groups. The three save functions each build a row and hand it to insertarPlantilla, which
 * returns the template as the backend stored it; renames, moves and the template delete go through
 * the helpers in ConsultasAlmacen. The class starts by assuming that groups can be nested, and
 * listarGruposPlantillas clears that flag when the backend rejects the parent column. Creating and
 * deleting groups depend on the flag, so the groups should be listed first.
 */
#include "PlantillasDiagramaRepositorio.h"

#include "ConsultasAlmacen.h"

#include "Plataforma/Backend/ClienteBackend.h"

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace PlantillasDiagramaRepositorioInterno {

// These are exactly the columns PlantillaDiagrama::desdeFila reads. Listing and inserting share
// them, so a field added there has to be added here too; without "id" every row would fail.
const QString columnasPlantilla = u"id, nombre, tipo, elemento, grupo_id"_s;

} // namespace PlantillasDiagramaRepositorioInterno

PlantillasDiagramaRepositorio::PlantillasDiagramaRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente)
{}

QCoro::Task<ResultadoBackend<QList<PlantillaDiagrama>>> PlantillasDiagramaRepositorio::listarPlantillas()
{
    using namespace PlantillasDiagramaRepositorioInterno;
    auto r = co_await _cliente->desde(u"diagrama_plantillas"_s)
                 .select(columnasPlantilla)
                 .ordenar(u"nombre"_s)
                 .ejecutar();
    if (!r.ok())
        co_return r.error();
    QList<PlantillaDiagrama> lista;
    for (const auto& fila : r.valor().datos) {
        auto p = PlantillaDiagrama::desdeFila(fila);
        // A single row that cannot be read fails the whole listing; no partial list is returned.
        if (!p.ok())
            co_return ConsultasAlmacen::errorDeFila(p.error());
        lista.append(std::move(p).valor());
    }
    co_return lista;
}

QCoro::Task<ResultadoBackend<QList<GrupoPlantillas>>> PlantillasDiagramaRepositorio::listarGruposPlantillas()
{
    using namespace PlantillasDiagramaRepositorioInterno;
    // There may be two requests here, and both this object and the client can disappear while the
    // first is suspended.
    QPointer<PlantillasDiagramaRepositorio> yo(this);
    QPointer<ClienteBackend> cliente = _cliente;
    auto r = co_await cliente->desde(u"diagrama_plantillas_grupos"_s)
                 .select(u"id, nombre, padre_id"_s)
                 .ordenar(u"nombre"_s)
                 .ejecutar();
    if (!r.ok()) {
        const auto& e = r.error();
        // The second attempt is only for a backend without the parent column, recognised by the
        // kind of error or by the column name in its message. Network errors and all others go
        // back to the caller, so a dropped connection does not turn nesting off.
        if (e.esDeRed() || !(ConsultasAlmacen::faltaColumna(e) || e.mensaje.contains(u"padre_id"_s)))
            co_return r.error();
        // Checked before writing the member and using the client again; if either is gone, the
        // first error is the answer.
        if (!yo || !cliente)
            co_return r.error();
        // Nothing in this class sets it back to true, so it stays false for the life of the
        // object, even if the second request fails.
        _gruposConPadre = false;
        // These rows come without padre_id, so every group is read as a root and the caller gets a
        // flat list.
        r = co_await cliente->desde(u"diagrama_plantillas_grupos"_s)
                .select(u"id, nombre"_s)
                .ordenar(u"nombre"_s)
                .ejecutar();
        if (!r.ok())
            co_return r.error();
    }
    QList<GrupoPlantillas> lista;
    for (const auto& fila : r.valor().datos) {
        auto g = GrupoPlantillas::desdeFila(fila);
        if (!g.ok())
            co_return ConsultasAlmacen::errorDeFila(g.error());
        lista.append(std::move(g).valor());
    }
    co_return lista;
}

// The arguments are taken by value so that the coroutine owns them, whatever the caller does with
// its own copies.
QCoro::Task<ResultadoBackend<GrupoPlantillas>>
PlantillasDiagramaRepositorio::crearGrupoPlantillas(QString nombre, std::optional<qint64> padreId)
{
    using namespace PlantillasDiagramaRepositorioInterno;
    json fila = {{"nombre", nombre.toStdString()}};
    // The column is sent only when there is a parent, so creating a root group does not need it to
    // exist.
    if (padreId)
        fila["padre_id"] = *padreId;
    // The returned columns follow the flag, since asking for padre_id would fail where it does not
    // exist. The flag is read before the coroutine suspends, and nothing after the wait touches
    // this object.
    auto r = co_await _cliente->desde(u"diagrama_plantillas_grupos"_s)
                 .insertar(fila)
                 .devolver(_gruposConPadre ? u"id, nombre, padre_id"_s : u"id, nombre"_s)
                 .unico()
                 .ejecutar();
    if (!r.ok())
        co_return r.error();
    auto g = GrupoPlantillas::desdeFila(r.valor().datos);
    if (!g.ok())
        co_return ConsultasAlmacen::errorDeFila(g.error());
    co_return std::move(g).valor();
}

QCoro::Task<ResultadoBackend<Nada>> PlantillasDiagramaRepositorio::renombrarGrupoPlantillas(qint64 grupoId,
                                                                                            QString nombre)
{
    using namespace PlantillasDiagramaRepositorioInterno;
    co_return co_await ConsultasAlmacen::escribir(ConsultasAlmacen::cambiarColumna(
        *_cliente, u"diagrama_plantillas_grupos"_s, grupoId, "nombre", nombre.toStdString()));
}

QCoro::Task<ResultadoBackend<Nada>>
PlantillasDiagramaRepositorio::moverGrupoPlantillas(qint64 grupoId, std::optional<qint64> padreId)
{
    using namespace PlantillasDiagramaRepositorioInterno;
    // Only the parent column changes; subgroups and templates keep pointing to this group and so
    // move along with it.
    co_return co_await ConsultasAlmacen::escribir(
        ConsultasAlmacen::cambiarColumna(*_cliente, u"diagrama_plantillas_grupos"_s, grupoId, "padre_id",
                                         ConsultasAlmacen::idOpcional(padreId)));
}

QCoro::Task<ResultadoBackend<Nada>>
PlantillasDiagramaRepositorio::borrarGrupoPlantillas(qint64 grupoId, std::optional<qint64> receptor)
{
    using namespace PlantillasDiagramaRepositorioInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    // Tres peticiones en orden, sin transacción: subgrupos, plantillas y el grupo.
    if (_gruposConPadre) {
        json subirHijos = json::object();
        subirHijos["padre_id"] = ConsultasAlmacen::idOpcional(receptor);
        auto hijos = co_await cliente->desde(u"diagrama_plantillas_grupos"_s)
                         .actualizar(subirHijos)
                         .eq(u"padre_id"_s, grupoId)
                         .ejecutar();
        if (!hijos.ok())
            co_return hijos.error();
        // The client is checked after each wait that is followed by another request. Closing it
        // midway is reported as a network error, and the steps already done are not undone.
        if (!cliente)
            co_return ErrorBackend::deRed(u"Cliente cerrado"_s);
    }
    json subirPlantillas = json::object();
    subirPlantillas["grupo_id"] = ConsultasAlmacen::idOpcional(receptor);
    auto plantillas = co_await cliente->desde(u"diagrama_plantillas"_s)
                          .actualizar(subirPlantillas)
                          .eq(u"grupo_id"_s, grupoId)
                          .ejecutar();
    if (!plantillas.ok())
        co_return plantillas.error();
    if (!cliente)
        co_return ErrorBackend::deRed(u"Cliente cerrado"_s);
    auto grupo =
        co_await cliente->desde(u"diagrama_plantillas_grupos"_s).borrar().eq(u"id"_s, grupoId).ejecutar();
    if (!grupo.ok())
        co_return grupo.error();
    co_return Nada{};
}

// Common end of the three save functions. The template returned is built from the row that comes
// back, so it carries the id assigned by the backend.
QCoro::Task<ResultadoBackend<PlantillaDiagrama>> PlantillasDiagramaRepositorio::insertarPlantilla(json fila)
{
    using namespace PlantillasDiagramaRepositorioInterno;
    auto r = co_await _cliente->desde(u"diagrama_plantillas"_s)
                 .insertar(fila)
                 .devolver(columnasPlantilla)
                 .unico()
                 .ejecutar();
    if (!r.ok())
        co_return r.error();
    auto p = PlantillaDiagrama::desdeFila(r.valor().datos);
    if (!p.ok())
        co_return ConsultasAlmacen::errorDeFila(p.error());
    co_return std::move(p).valor();
}

QCoro::Task<ResultadoBackend<PlantillaDiagrama>>
PlantillasDiagramaRepositorio::guardarPlantilla(QString nombre, PunteroElemento elemento,
                                                std::optional<qint64> grupoId)
{
    using namespace PlantillasDiagramaRepositorioInterno;
    // The element is unlocked and moved to the origin before saving, so the template does not
    // depend on where it was drawn.
    const auto normal = PlantillaDiagrama::normalizar(elemento);
    json fila = {{"nombre", nombre.toStdString()},
                 {"tipo", normal->tipo().toStdString()},
                 {"elemento", normal->aJson()},
                 {"creado_por", ConsultasAlmacen::valorUsuario(ConsultasAlmacen::usuarioId(_cliente))},
                 {"grupo_id", ConsultasAlmacen::idOpcional(grupoId)}};
    co_return co_await insertarPlantilla(std::move(fila));
}

QCoro::Task<ResultadoBackend<PlantillaDiagrama>>
PlantillasDiagramaRepositorio::guardarPlantillaPantalla(QString nombre, PantallaDiagrama pantalla,
                                                        std::optional<QString> cloudOrigen,
                                                        std::optional<qint64> grupoId)
{
    using namespace PlantillasDiagramaRepositorioInterno;
    // The screen is stored as it arrives, without normalising. The type has to be this exact word,
    // or desdeFila would read the content as a single element.
    json fila = {{"nombre", nombre.toStdString()},
                 {"tipo", "pantalla"},
                 {"elemento", PlantillaDiagrama::pantallaAJson(pantalla, cloudOrigen)},
                 {"creado_por", ConsultasAlmacen::valorUsuario(ConsultasAlmacen::usuarioId(_cliente))},
                 {"grupo_id", ConsultasAlmacen::idOpcional(grupoId)}};
    co_return co_await insertarPlantilla(std::move(fila));
}

QCoro::Task<ResultadoBackend<PlantillaDiagrama>> PlantillasDiagramaRepositorio::guardarPlantillaConjunto(
    QString nombre, PantallaDiagrama conjunto, QList<ParametroCalculado> calculados,
    std::optional<QString> cloudOrigen, std::optional<qint64> grupoId)
{
    using namespace PlantillasDiagramaRepositorioInterno;
    // The set is not normalised here: the caller should pass the result of normalizarConjunto,
    // because tamanoConjunto measures from (0, 0) and an offset would count as part of the size.
    json fila = {{"nombre", nombre.toStdString()},
                 {"tipo", "conjunto"},
                 {"elemento", PlantillaDiagrama::conjuntoAJson(conjunto, calculados, cloudOrigen)},
                 {"creado_por", ConsultasAlmacen::valorUsuario(ConsultasAlmacen::usuarioId(_cliente))},
                 {"grupo_id", ConsultasAlmacen::idOpcional(grupoId)}};
    co_return co_await insertarPlantilla(std::move(fila));
}

QCoro::Task<ResultadoBackend<Nada>> PlantillasDiagramaRepositorio::renombrarPlantilla(qint64 plantillaId,
                                                                                      QString nombre)
{
    using namespace PlantillasDiagramaRepositorioInterno;
    // Only the name column of this row is written; the name inside the stored JSON, if there is
    // one, is not touched.
    co_return co_await ConsultasAlmacen::escribir(ConsultasAlmacen::cambiarColumna(
        *_cliente, u"diagrama_plantillas"_s, plantillaId, "nombre", nombre.toStdString()));
}

QCoro::Task<ResultadoBackend<Nada>>
PlantillasDiagramaRepositorio::moverPlantilla(qint64 plantillaId, std::optional<qint64> grupoId)
{
    using namespace PlantillasDiagramaRepositorioInterno;
    // Changes the group reference alone and does not check here that the target group exists.
    co_return co_await ConsultasAlmacen::escribir(ConsultasAlmacen::cambiarColumna(
        *_cliente, u"diagrama_plantillas"_s, plantillaId, "grupo_id", ConsultasAlmacen::idOpcional(grupoId)));
}

QCoro::Task<ResultadoBackend<Nada>> PlantillasDiagramaRepositorio::borrarPlantilla(qint64 plantillaId)
{
    using namespace PlantillasDiagramaRepositorioInterno;
    auto consulta = _cliente->desde(u"diagrama_plantillas"_s);
    // The query is changed in place and the result of the chain is dropped, so it can then be
    // moved into escribir. The id filter is what limits the delete to this template.
    consulta.borrar().eq(u"id"_s, plantillaId);
    co_return co_await ConsultasAlmacen::escribir(std::move(consulta));
}
