/*
 * Reads, writes and deletes rows of the diagnostics table through coroutines that give back either
 * a value or an ErrorBackend. An operation that reaches the table checks the client, builds a
 * query, waits for it and passes on a failed reply before looking at the data. Both reads go
 * through fichasDe(), so they skip and reject rows in the same way. Both writes ask for the
 * affected rows back, because that reply shows whether something was really written.
 */
#include "DiagnosticosRepositorio.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace DiagnosticosRepositorioInterno {

const QString tabla = u"diagnosticos_modelos"_s;

// Las fichas de las filas; un id que no es número es una respuesta no válida.
ResultadoBackend<QList<FichaDiagnostico>> fichasDe(const Json& filas)
{
    // A reply that is not an array is an error and not an empty list, so callers can tell a bad
    // answer from a table without rows.
    if (!filas.is_array())
        return ErrorBackend::deRed(u"respuesta no válida de diagnosticos_modelos"_s);
    QList<FichaDiagnostico> fichas;
    // A row that gives no ficha is skipped, but an exception drops the whole list: with three rows
    // and a bad id in the second, the first is discarded too.
    try {
        for (const Json& fila : filas)
            if (auto f = FichaDiagnostico::desdeFila(fila))
                fichas.append(std::move(*f));
    } catch (const std::invalid_argument&) {
        return ErrorBackend::deRed(u"ficha de diagnóstico con un id que no es número"_s);
    }
    return fichas;
}

} // namespace DiagnosticosRepositorioInterno

// The client is held in a QPointer and not owned; if it is destroyed, later calls answer with an
// error.
DiagnosticosRepositorio::DiagnosticosRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente ? cliente : ClienteBackend::instancia())
{}

ClienteBackend* DiagnosticosRepositorio::cliente() const
{
    return _cliente;
}

QCoro::Task<ResultadoBackend<QList<FichaDiagnostico>>> DiagnosticosRepositorio::listar()
{
    using namespace DiagnosticosRepositorioInterno;
    if (!_cliente)
        co_return ErrorBackend::deRed(u"sin cliente del backend"_s);
    auto consulta = _cliente->desde(tabla)
                        .select(FichaDiagnostico::columnas)
                        .ordenar(u"nombre"_s, false, false)
                        .ejecutar();
    const auto r = co_await std::move(consulta);
    if (!r.ok())
        co_return r.error();
    co_return fichasDe(r.valor().datos);
}

QCoro::Task<ResultadoBackend<QHash<QString, FichaDiagnostico>>>
DiagnosticosRepositorio::porModelos(QSet<QString> modelos)
{
    using namespace DiagnosticosRepositorioInterno;
    QHash<QString, FichaDiagnostico> porModelo;
    // Checked before the client, so an empty set succeeds even without one.
    if (modelos.isEmpty())
        co_return porModelo;
    if (!_cliente)
        co_return ErrorBackend::deRed(u"sin cliente del backend"_s);
    // En orden, para que la consulta sea la misma con los mismos modelos.
    QStringList ordenados(modelos.begin(), modelos.end());
    ordenados.sort();
    std::vector<ValorFiltro> valores(ordenados.begin(), ordenados.end());
    auto consulta =
        _cliente->desde(tabla).select(FichaDiagnostico::columnas).en(u"library"_s, valores).ejecutar();
    const auto r = co_await std::move(consulta);
    if (!r.ok())
        co_return r.error();
    auto fichas = fichasDe(r.valor().datos);
    if (!fichas.ok())
        co_return fichas.error();
    // insert() replaces an existing key, so with a repeated library the last row would win.
    for (FichaDiagnostico& f : fichas.valor())
        porModelo.insert(f.library, std::move(f));
    co_return porModelo;
}

QCoro::Task<ResultadoBackend<FichaDiagnostico>> DiagnosticosRepositorio::guardar(FichaDiagnostico ficha)
{
    using namespace DiagnosticosRepositorioInterno;
    if (!_cliente)
        co_return ErrorBackend::deRed(u"sin cliente del backend"_s);
    Json fila = ficha.aFila();
    ConsultaTabla consulta = _cliente->desde(tabla);
    // The author is set here only for an insert; without a session, or with an empty user id,
    // created_by goes as a JSON null.
    if (!ficha.id) {
        const auto& sesion = _cliente->auth()->sesionActual();
        const QString usuario = sesion ? sesion->usuarioId() : QString();
        fila["created_by"] = usuario.isEmpty() ? Json(nullptr) : Json(usuario.toStdString());
        consulta.insertar(fila);
    } else {
        // The id filter is what confines the update to this one row.
        consulta.actualizar(fila).eq(u"id"_s, *ficha.id);
    }
    auto tarea = consulta.devolver(FichaDiagnostico::columnas).unico().ejecutar();
    const auto r = co_await std::move(tarea);
    if (!r.ok())
        co_return r.error();
    const Json& datos = r.valor().datos;
    // The written row may come bare or in an array of one. An array of zero or two rows stays an
    // array here and fails the is_object() test below.
    const Json& escrita = datos.is_array() && datos.size() == 1 ? datos[0] : datos;
    if (!escrita.is_object())
        co_return ErrorBackend::deRed(u"la ficha guardada no volvió"_s);
    try {
        if (auto f = FichaDiagnostico::desdeFila(escrita))
            co_return std::move(*f);
    } catch (const std::invalid_argument&) {
        co_return ErrorBackend::deRed(u"ficha de diagnóstico con un id que no es número"_s);
    }
    // Reached when the row came back but gave no ficha; one that was inserted and is returned this
    // way still has no id.
    co_return ficha;
}

QCoro::Task<ResultadoBackend<Nada>> DiagnosticosRepositorio::borrar(qint64 id)
{
    using namespace DiagnosticosRepositorioInterno;
    if (!_cliente)
        co_return ErrorBackend::deRed(u"sin cliente del backend"_s);
    // A delete that touches no row still answers ok, so the returned ids are the only sign of it.
    auto consulta = _cliente->desde(tabla).borrar().eq(u"id"_s, id).devolver(u"id"_s).ejecutar();
    const auto r = co_await std::move(consulta);
    if (!r.ok())
        co_return r.error();
    if (r.valor().datos.is_array() && !r.valor().datos.empty())
        co_return Nada{};
    // No se borró nada: o ya no estaba (otro la borró antes) o las reglas de la tabla lo negaron, y eso no es
    // un borrado hecho.
    auto sigue = _cliente->desde(tabla).select(u"id"_s).eq(u"id"_s, id).ejecutar();
    const auto s = co_await std::move(sigue);
    if (!s.ok())
        co_return s.error();
    if (s.valor().datos.is_array() && !s.valor().datos.empty())
        co_return ErrorBackend::deRed(u"no se pudo borrar la ficha (sin permiso)"_s);
    co_return Nada{};
}
