/*
 * Runs the queries and changes that libraries make on their tables, with the table, columns or
 * function name supplied by the caller. Reads and counts hand back the backend's failure as a
 * value, while name lookups and background deletion let their caller carry on without one. A
 * column change goes through a one-key JSON body, an update that returns ids, and a check that
 * some row came back. The coroutines take their arguments by value and the client as a QPointer,
 * which they test before first use, since it may already be destroyed.
 */
#include "FilasBiblioteca.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Backend/FilasBackend.h"

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace FilasBibliotecaInterno {

// An array counts only if it has elements: [] gives false, [{"id":"a"}] gives true. A single
// object also counts; null does not.
bool tocoUnaFila(const RespuestaBackend& r)
{
    return r.datos.is_array() ? !r.datos.empty() : r.datos.is_object();
}

} // namespace FilasBibliotecaInterno

namespace FilasBiblioteca {

json unaColumna(const QString& columna, const QString& valor)
{
    json j = json::object();
    j[columna.toStdString()] = valor.toStdString();
    return j;
}

// Built locally for a request that succeeded but changed nothing. 42501 is PostgreSQL's
// insufficient privilege code, paired here with HTTP 403, so callers can treat it like a refusal
// from the server.
ErrorBackend sinFila(const QString& mensaje)
{
    ErrorBackend e;
    e.codigo = u"42501"_s;
    e.mensaje = mensaje;
    e.estado = 403;
    return e;
}

QCoro::Task<ResultadoBackend<RespuestaBackend>>
filasNoRetiradas(QPointer<ClienteBackend> cliente, QString tabla, QString columnas, int limiteMs)
{
    if (!cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    co_return co_await cliente->desde(tabla)
        .select(columnas)
        .es(u"retirado_en"_s, std::nullopt)
        .ordenar(u"creado_en"_s, false)
        .conTiempoLimite(limiteMs)
        .ejecutar();
}

// Names are optional extras: a failed query gives an empty map, and users with a blank name are
// left out, so callers must expect missing ids.
QCoro::Task<QHash<QString, QString>> nombresDeUsuarios(QPointer<ClienteBackend> cliente,
                                                       std::vector<ValorFiltro> ids)
{
    QHash<QString, QString> nombres;
    if (!cliente)
        co_return nombres;
    const auto u = co_await cliente->desde(u"usuarios"_s).select(u"id, nombre"_s).en(u"id"_s, ids).ejecutar();
    if (!u.ok() || !u->datos.is_array())
        co_return nombres;
    for (const auto& fila : u->datos) {
        const auto id = FilasBackend::textoComoSea(fila, "id");
        const auto nombre = FilasBackend::textoDe(fila, "nombre");
        if (id && nombre && !nombre->trimmed().isEmpty())
            nombres.insert(*id, nombre->trimmed());
    }
    co_return nombres;
}

json filaNueva(const QString& id, const QString& nombre, const std::optional<QString>& url,
               const QString& ruta, const std::optional<QString>& miniatura, qint64 tamano,
               const std::optional<QString>& creadoPor)
{
    json fila = json::object();
    fila["id"] = id.toStdString();
    fila["nombre"] = nombre.toStdString();
    // Without a value the url key is omitted altogether, whereas miniatura and creado_por are sent
    // as explicit nulls.
    if (url)
        fila["url"] = url->toStdString();
    fila["ruta"] = ruta.toStdString();
    fila["miniatura"] = miniatura ? json(miniatura->toStdString()) : json(nullptr);
    fila["tamano"] = tamano;
    if (creadoPor)
        fila["creado_por"] = creadoPor->toStdString();
    else
        fila["creado_por"] = nullptr;
    return fila;
}

QCoro::Task<ResultadoBackend<Nada>> cambiarColumna(QPointer<ClienteBackend> cliente, QString tabla,
                                                   QString id, QString columna, QString valor,
                                                   QString mensajeSinFila)
{
    if (!cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    const json cambio = unaColumna(columna, valor);
    // Asking for the id back is what reveals whether the filter matched a row; success alone does
    // not prove it.
    const auto r =
        co_await cliente->desde(tabla).actualizar(cambio).eq(u"id"_s, id).devolver(u"id"_s).ejecutar();
    if (!r.ok())
        co_return r.error();
    if (!FilasBibliotecaInterno::tocoUnaFila(r.valor()))
        co_return sinFila(mensajeSinFila);
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<int>> usos(QPointer<ClienteBackend> cliente, QString funcion, QString id)
{
    if (!cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    const json parametros = unaColumna(u"p_id"_s, id);
    const auto r = co_await cliente->rpc(funcion, parametros);
    if (!r.ok())
        co_return r.error();
    if (r->datos.is_null())
        co_return 0;
    // A count may arrive as a decimal: 3.0 becomes 3, and any fraction is dropped.
    if (r->datos.is_number_float())
        co_return static_cast<int>(r->datos.get<double>());
    const auto n = FilasBackend::entero64(r->datos);
    if (!n) {
        ErrorBackend e;
        e.mensaje = u"respuesta no válida de "_s + funcion;
        e.estado = r->estado;
        co_return e;
    }
    co_return static_cast<int>(*n);
}

QCoro::Task<> borrarEnSegundoPlano(QPointer<ClienteBackend> cliente, QString cubo, QString ruta,
                                   QString prefijo, Registro registrar)
{
    if (!cliente)
        co_return;
    const CuboAlmacenamiento destino = cliente->cubo(cubo);
    QStringList rutas{ruta};
    const auto r = co_await destino.borrar(rutas);
    // The failure ends here: it reaches only the log callback, which may be empty.
    if (!r.ok() && registrar)
        registrar(prefijo + u" No se borró "_s + ruta + u": "_s + r.error().texto());
}

} // namespace FilasBiblioteca
