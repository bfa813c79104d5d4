/*
 * Keeps the simulator rows in the backend table in step with the HTML and JPEG objects in the
 * storage bucket. New files are uploaded first, under fresh names, and the row is inserted or
 * updated afterwards, so a failure halfway leaves the row pointing at an object that exists.
 * Writes that match no row are turned into errors, because the backend reports them as successful.
 * The operations are coroutines during which the repository may be destroyed, so multi-step ones
 * hold a guarded pointer to it. Deleting unneeded objects runs apart and its failure is only
 * logged.
 */
#include "SimuladoresRepositorio.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSimuladores, "Simuladores")

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace SimuladoresRepositorioInterno {

// Una línea de depuración (fuera de las corrutinas: GCC 12 no compila qCDebug dentro de ellas).
void registrar(const QString& linea)
{
    qCDebug(lcSimuladores).noquote() << linea;
}

// Current time from the app's own clock, in UTC with milliseconds, such as
// "2024-05-01T10:00:00.000Z", so what is stored doesn't depend on the machine's time zone.
QString ahoraIso()
{
    return Reloj::actual().ahora().toUTC().toString(Qt::ISODateWithMs);
}

// An update whose filter matches nothing can still answer without an error. With returned columns
// requested, [] means nothing changed, while [{"id": "a"}] or a single object means the row was
// written.
bool tocoUnaFila(const RespuestaBackend& r)
{
    return r.datos.is_array() ? !r.datos.empty() : r.datos.is_object();
}

// Built here, not received: it gives callers an ordinary backend error when an update comes back
// with no row. 42501 is PostgreSQL's code for insufficient privilege, and 403 is its HTTP
// counterpart.
ErrorBackend sinFila()
{
    ErrorBackend e;
    e.codigo = u"42501"_s;
    e.mensaje = u"No se pudo cambiar el simulador"_s;
    e.estado = 403;
    return e;
}

json cambioDe(const char* columna, const std::string& valor)
{
    json j = json::object();
    j[columna] = valor;
    return j;
}

} // namespace SimuladoresRepositorioInterno

QString uuid4Simulador()
{
    return nuevoUuid();
}

// The HTML library is a child of this object, so it shares its client and is destroyed with it.
SimuladoresRepositorio::SimuladoresRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente), _html(new BibliotecaHtmlRepositorio(cliente, this))
{}

QString SimuladoresRepositorio::rutaHtml(const QString& id, int version)
{
    // La marca: una reintentada nunca pisa el objeto de una subida anterior (ni el que ya usa la fila).
    const QString marca = nuevoUuid().left(8);
    // Id "abc" at version 3 gives "simuladores/abc.v3.", then the first eight characters of a new
    // UUID, then ".html".
    return u"simuladores/"_s + id + u".v"_s + QString::number(version) + u"."_s + marca + u".html"_s;
}

QCoro::Task<ResultadoBackend<QList<Simulador>>> SimuladoresRepositorio::listar()
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    // A null `retirado_en` is what keeps a simulator listed; retirar() fills that column and the
    // row drops out here.
    const auto r = co_await _cliente->desde(tabla)
                       .select(columnas)
                       .es(u"retirado_en"_s, std::nullopt)
                       .ordenar(u"equipo"_s, true)
                       .ordenar(u"nombre"_s, true)
                       .conTiempoLimite(limiteListarMs)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    QList<Simulador> lista;
    // An answer that isn't an array gives an empty list, not an error.
    if (r->datos.is_array())
        for (const auto& fila : r->datos)
            lista.append(Simulador::desdeFila(fila));
    co_return lista;
}

// Path and bytes are taken by value: the coroutine keeps its own copies while suspended, whereas
// references could outlive the caller's data.
QCoro::Task<ResultadoBackend<Nada>> SimuladoresRepositorio::subirHtml(QString ruta, QByteArray bytes)
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    CuboAlmacenamiento::OpcionesSubida o;
    o.tipoContenido = u"text/html"_s;
    o.cacheSegundos = 3600;
    o.sobrescribir = false;
    const CuboAlmacenamiento cubo = _cliente->cubo(BibliotecaHtmlRepositorio::cuboMiniaturas);
    const auto r = co_await cubo.subir(ruta, bytes, o);
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

// A thumbnail is optional, so no JPEG, no client and a failed upload all end in nullopt instead of
// an error. That lets subir() and reemplazar() carry on with the HTML alone.
QCoro::Task<std::optional<QString>> SimuladoresRepositorio::subirMiniatura(QString id,
                                                                           std::optional<QByteArray> jpeg)
{
    if (!jpeg || !_cliente)
        co_return std::nullopt;
    const qint64 ms = Reloj::actual().ahora().toMSecsSinceEpoch();
    // The ".v2." is fixed text, not the simulator's version. The milliseconds make the name new:
    // "abc" at 1700000000000 gives "simuladores/abc.v2.1700000000000.jpg".
    const QString ruta = u"simuladores/"_s + id + u".v2."_s + QString::number(ms) + u".jpg"_s;
    CuboAlmacenamiento::OpcionesSubida o;
    o.tipoContenido = u"image/jpeg"_s;
    o.cacheSegundos = 3600;
    o.sobrescribir = false;
    const CuboAlmacenamiento cubo = _cliente->cubo(BibliotecaHtmlRepositorio::cuboMiniaturas);
    const auto r = co_await cubo.subir(ruta, *jpeg, o);
    if (!r.ok()) {
        SimuladoresRepositorioInterno::registrar(u"[Simuladores] Sin miniatura: "_s + r.error().texto());
        co_return std::nullopt;
    }
    co_return ruta;
}

QCoro::Task<ResultadoBackend<Simulador>> SimuladoresRepositorio::subir(QByteArray html, QString descripcion,
                                                                       QString equipo,
                                                                       std::optional<QByteArray> miniatura,
                                                                       QString nombre)
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    // The screen can close during an upload and take this object with it. After the wait, `vivo`
    // must be tested before `_cliente`, since reading a member of a destroyed object is undefined.
    QPointer<SimuladoresRepositorio> vivo(this);
    // The id is made here and not left to the database because the file paths contain it and both
    // uploads come before the row.
    const QString id = uuid4Simulador();
    const QString ruta = rutaHtml(id, 1);
    const auto subido = co_await subirHtml(ruta, html);
    if (!subido.ok())
        co_return subido.error();
    if (!vivo || !_cliente)
        co_return ErrorBackend::deRed(u"Los simuladores se cerraron"_s);
    const auto rutaMiniatura = co_await subirMiniatura(id, miniatura);
    if (!vivo || !_cliente)
        co_return ErrorBackend::deRed(u"Los simuladores se cerraron"_s);
    json fila = json::object();
    fila["id"] = id.toStdString();
    fila["nombre"] = nombre.toStdString();
    fila["descripcion"] = descripcion.toStdString();
    fila["equipo"] = equipo.toStdString();
    fila["ruta"] = ruta.toStdString();
    // Both branches need the same type, hence the explicit json around null.
    fila["miniatura"] = rutaMiniatura ? json(rutaMiniatura->toStdString()) : json(nullptr);
    fila["tamano"] = static_cast<qint64>(html.size());
    if (const auto yo = _html->uid())
        fila["creado_por"] = yo->toStdString();
    else
        fila["creado_por"] = nullptr;
    const auto r = co_await _cliente->desde(tabla).insertar(fila).devolver(columnas).unico().ejecutar();
    if (!r.ok()) {
        // Sin fila nadie llegaría al archivo: no se deja huérfano.
        if (vivo && _cliente) {
            // The guarded client is handed over so that the deletion needs nothing from this
            // object. The returned task is dropped on purpose: a QCoro task starts at once and
            // runs on without being awaited.
            QPointer<ClienteBackend> cliente = _cliente;
            borrarEnSegundoPlano(cliente, ruta);
        }
        co_return r.error();
    }
    co_return Simulador::desdeFila(r->datos);
}

QCoro::Task<ResultadoBackend<Nada>> SimuladoresRepositorio::editar(Simulador simulador, QString descripcion,
                                                                   QString equipo, QString nombre)
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    // Changes the texts and the date only; path, version and files stay as they are.
    json cambio = json::object();
    cambio["nombre"] = nombre.toStdString();
    cambio["descripcion"] = descripcion.toStdString();
    cambio["equipo"] = equipo.toStdString();
    cambio["actualizado_en"] = SimuladoresRepositorioInterno::ahoraIso().toStdString();
    const auto r = co_await _cliente->desde(tabla)
                       .actualizar(cambio)
                       .eq(u"id"_s, simulador.id)
                       .devolver(u"id"_s)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    // Without this check, an edit that matched no row would be reported as saved.
    if (!SimuladoresRepositorioInterno::tocoUnaFila(r.valor()))
        co_return SimuladoresRepositorioInterno::sinFila();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Simulador>>
SimuladoresRepositorio::reemplazar(Simulador simulador, QByteArray html, std::optional<QByteArray> miniatura)
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    QPointer<SimuladoresRepositorio> vivo(this);
    // Counted from the caller's copy: version 3 uploads to a ".v4." path and writes 4 to the row.
    const int version = simulador.version + 1;
    const QString ruta = rutaHtml(simulador.id, version);
    const auto subido = co_await subirHtml(ruta, html);
    if (!subido.ok())
        co_return subido.error();
    if (!vivo || !_cliente)
        co_return ErrorBackend::deRed(u"Los simuladores se cerraron"_s);
    const auto rutaMiniatura = co_await subirMiniatura(simulador.id, miniatura);
    if (!vivo || !_cliente)
        co_return ErrorBackend::deRed(u"Los simuladores se cerraron"_s);
    json cambio = json::object();
    cambio["ruta"] = ruta.toStdString();
    cambio["version"] = version;
    cambio["tamano"] = static_cast<qint64>(html.size());
    // With no new thumbnail the column is left out of the update, so the row keeps the one it had;
    // sending null would erase it.
    if (rutaMiniatura)
        cambio["miniatura"] = rutaMiniatura->toStdString();
    cambio["actualizado_en"] = SimuladoresRepositorioInterno::ahoraIso().toStdString();
    const auto r = co_await _cliente->desde(tabla)
                       .actualizar(cambio)
                       .eq(u"id"_s, simulador.id)
                       .devolver(u"id"_s)
                       .ejecutar();
    QPointer<ClienteBackend> cliente = _cliente;
    if (!r.ok() || !SimuladoresRepositorioInterno::tocoUnaFila(r.valor())) {
        // La fila sigue en la versión de antes: el objeto nuevo no lo usa nadie.
        if (vivo && cliente)
            borrarEnSegundoPlano(cliente, ruta);
        co_return r.ok() ? SimuladoresRepositorioInterno::sinFila() : r.error();
    }
    // El objeto que deja de usar la fila se borra después (los abiertos lo tienen ya en memoria).
    if (vivo && cliente && !simulador.ruta.isEmpty() && simulador.ruta != ruta)
        borrarEnSegundoPlano(cliente, simulador.ruta);
    // Built from the caller's copy because the update returns just the id. `actualizadoEn`
    // therefore keeps its earlier value until the list is read again.
    Simulador nuevo = simulador;
    nuevo.ruta = ruta;
    nuevo.version = version;
    if (rutaMiniatura)
        nuevo.miniatura = rutaMiniatura;
    co_return nuevo;
}

QCoro::Task<ResultadoBackend<Nada>> SimuladoresRepositorio::retirar(Simulador simulador)
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    // Retiring is one date in the row. The HTML and thumbnail objects stay in the bucket.
    const auto r = co_await _cliente->desde(tabla)
                       .actualizar(SimuladoresRepositorioInterno::cambioDe(
                           "retirado_en", SimuladoresRepositorioInterno::ahoraIso().toStdString()))
                       .eq(u"id"_s, simulador.id)
                       .devolver(u"id"_s)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    if (!SimuladoresRepositorioInterno::tocoUnaFila(r.valor()))
        co_return SimuladoresRepositorioInterno::sinFila();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>> SimuladoresRepositorio::ponerMiniatura(Simulador simulador,
                                                                           QByteArray jpeg)
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    QPointer<SimuladoresRepositorio> vivo(this);
    const auto ruta = co_await subirMiniatura(simulador.id, jpeg);
    if (!ruta || !vivo || !_cliente)
        co_return Nada{};
    // Only the thumbnail column is written, so neither the version nor `actualizado_en` moves.
    const auto r = co_await _cliente->desde(tabla)
                       .actualizar(SimuladoresRepositorioInterno::cambioDe("miniatura", ruta->toStdString()))
                       .eq(u"id"_s, simulador.id)
                       .devolver(u"id"_s)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    if (!SimuladoresRepositorioInterno::tocoUnaFila(r.valor()))
        co_return SimuladoresRepositorioInterno::sinFila();
    co_return Nada{};
}

// Static, with its own guarded client and path, so it can finish after the repository is gone.
// Callers don't wait for it, and a failed deletion leaves an unused object and a log line without
// changing their result.
QCoro::Task<> SimuladoresRepositorio::borrarEnSegundoPlano(QPointer<ClienteBackend> cliente, QString ruta)
{
    if (!cliente)
        co_return;
    const CuboAlmacenamiento cubo = cliente->cubo(BibliotecaHtmlRepositorio::cuboMiniaturas);
    QStringList rutas{ruta};
    const auto r = co_await cubo.borrar(rutas);
    if (!r.ok())
        SimuladoresRepositorioInterno::registrar(u"[Simuladores] No se borró "_s + ruta + u": "_s +
                                                 r.error().texto());
}
