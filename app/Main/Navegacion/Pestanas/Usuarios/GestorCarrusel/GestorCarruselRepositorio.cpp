/*
 * Turns edits of a carousel into backend calls, written as QCoro coroutines that report success or
 * failure through `ResultadoBackend`. Adding an image takes two separate calls: `subir` stores the
 * object and returns its URL, and `insertar` then writes the row that points to it. Deleting goes
 * the other way, row first and object last, so a failure halfway leaves a spare object and not a
 * row with a broken image. The client is held in a `QPointer` that becomes null when the client
 * dies, so methods that build a request from it test it first.
 */
#include "GestorCarruselRepositorio.h"

#include "Main/InicioSesion/CarruselService.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Registro.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcGestorCarrusel, "GestorCarrusel")

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace GestorCarruselRepositorioInterno {

ErrorBackend sinCliente()
{
    return ErrorBackend::deRed(u"Sin cliente del backend"_s);
}

// Gives `nullopt` unless the row is an object with an integer `id` and a text `url`; the other
// fields may be absent or of another type. The `contains` tests must come first, because
// `operator[]` on a const Json needs the key to exist.
std::optional<ImagenCarrusel> imagenDeFila(const Json& f)
{
    if (!f.is_object() || !f.contains("id") || !f["id"].is_number_integer() || !f.contains("url") ||
        !f["url"].is_string())
        return std::nullopt;
    ImagenCarrusel i;
    i.id = f["id"].get<qint64>();
    i.url = QString::fromStdString(f["url"].get<std::string>());
    if (f.contains("orden") && f["orden"].is_number_integer())
        i.orden = f["orden"].get<int>();
    // Counts as active unless the row holds a real boolean `false`: a missing or null `activo`
    // gives true.
    i.activo = !f.contains("activo") || !f["activo"].is_boolean() || f["activo"].get<bool>();
    if (f.contains("pantalla") && f["pantalla"].is_string())
        i.pantalla = QString::fromStdString(f["pantalla"].get<std::string>());
    return i;
}

} // namespace GestorCarruselRepositorioInterno

GestorCarruselRepositorio::GestorCarruselRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente)
{}

QString GestorCarruselRepositorio::baseCubo() const
{
    return _cliente ? _cliente->cubo(ReglasCarrusel::cubo()).urlPublica(QString()) : QString();
}

// Parameters are taken by value because the coroutine outlives the caller's expression; a
// reference could dangle after the first `co_await`. Inactive rows are listed too, since there is
// no filter on `activo`.
QCoro::Task<ResultadoBackend<QList<ImagenCarrusel>>> GestorCarruselRepositorio::listar(QString pantalla)
{
    using namespace GestorCarruselRepositorioInterno;
    using R = ResultadoBackend<QList<ImagenCarrusel>>;
    if (!_cliente)
        co_return R(sinCliente());
    const auto r = co_await _cliente->desde(u"carousel_imagenes"_s)
                       .select()
                       .eq(u"pantalla"_s, pantalla)
                       .ordenar(u"orden"_s, true)
                       .ejecutar();
    if (!r.ok())
        co_return R(r.error());
    QList<ImagenCarrusel> filas;
    // Rows that `imagenDeFila` rejects are skipped, and an answer that is not an array gives an
    // empty list, not an error.
    if (r->datos.is_array())
        for (const Json& f : r->datos)
            if (auto i = imagenDeFila(f))
                filas.append(std::move(*i));
    co_return R(std::move(filas));
}

QCoro::Task<ResultadoBackend<QString>>
GestorCarruselRepositorio::subir(QString pantalla, ImagenComprobada imagen, qint64 milisegundos)
{
    using R = ResultadoBackend<QString>;
    // This object may be destroyed while the upload is awaited. `vivo` lives in the coroutine
    // frame, so it can still be asked afterwards, and it must be tested before touching
    // `_cliente`, which is a member.
    QPointer<GestorCarruselRepositorio> vivo(this);
    if (!_cliente)
        co_return R(GestorCarruselRepositorioInterno::sinCliente());
    const QString nombre = ReglasCarrusel::nombreObjeto(pantalla, milisegundos, imagen.extension);
    CuboAlmacenamiento::OpcionesSubida opciones;
    opciones.tipoContenido = imagen.tipoContenido;
    opciones.sobrescribir = false;
    const CuboAlmacenamiento cubo = _cliente->cubo(ReglasCarrusel::cubo());
    const auto r = co_await cubo.subir(nombre, imagen.datos, opciones);
    if (!r.ok())
        co_return R(r.error());
    if (!vivo || !_cliente)
        co_return R(GestorCarruselRepositorioInterno::sinCliente());
    co_return R(cubo.urlPublica(nombre));
}

QCoro::Task<ResultadoBackend<Nada>> GestorCarruselRepositorio::insertar(QString pantalla, QString url,
                                                                        int orden)
{
    using R = ResultadoBackend<Nada>;
    if (!_cliente)
        co_return R(GestorCarruselRepositorioInterno::sinCliente());
    // Every inner pair starts with a string, so the Json library builds an object from this list
    // and not an array of arrays.
    const Json fila{
        {"url", url.toStdString()}, {"orden", orden}, {"activo", true}, {"pantalla", pantalla.toStdString()}};
    const auto r = co_await _cliente->desde(u"carousel_imagenes"_s).insertar(fila).ejecutar();
    if (!r.ok())
        co_return R(r.error());
    co_return R(Nada{});
}

QCoro::Task<ResultadoBackend<Nada>> GestorCarruselRepositorio::eliminar(ImagenCarrusel fila)
{
    using R = ResultadoBackend<Nada>;
    QPointer<GestorCarruselRepositorio> vivo(this);
    if (!_cliente)
        co_return R(GestorCarruselRepositorioInterno::sinCliente());
    // `devolver` asks for the ids of the deleted rows, which is what lets the code below tell a
    // real deletion from a request that matched nothing.
    const auto r = co_await _cliente->desde(u"carousel_imagenes"_s)
                       .borrar()
                       .eq(u"id"_s, fila.id)
                       .devolver(u"id"_s)
                       .ejecutar();
    if (!r.ok())
        co_return R(r.error());
    // Sin filas borradas no se ha borrado nada (la regla de la tabla la deja fuera o ya no estaba).
    if (!r->datos.is_array() || r->datos.empty()) {
        ErrorBackend e;
        e.mensaje = u"La imagen no se ha borrado"_s;
        e.estado = 403;
        co_return R(e);
    }
    // From here on the row is gone, so every exit reports success; what remains is tidying up the
    // bucket.
    if (!vivo || !_cliente)
        co_return R(Nada{});
    // With no path for this URL under the bucket's base there is no object to delete.
    const auto ruta = ReglasCarrusel::rutaEnCubo(fila.url, baseCubo());
    if (!ruta)
        co_return R(Nada{});
    // Otra fila con la misma URL sigue necesitando el objeto.
    const auto otras = co_await _cliente->desde(u"carousel_imagenes"_s)
                           .select(u"id"_s)
                           .eq(u"url"_s, fila.url)
                           .limite(1)
                           .ejecutar();
    if (!vivo || !_cliente)
        co_return R(Nada{});
    // Any doubt keeps the object: a failed check, an answer that is not an array, or another row
    // with the same URL.
    if (!otras.ok() || !otras->datos.is_array() || !otras->datos.empty()) {
        if (!otras.ok())
            Registro::depurar(lcGestorCarrusel, u"No se comprobó si otra fila usa "_s + *ruta + u": "_s +
                                                    otras.error().texto());
        co_return R(Nada{});
    }
    const CuboAlmacenamiento cubo = _cliente->cubo(ReglasCarrusel::cubo());
    QStringList rutas{*ruta};
    // A failure here is logged and not returned, since the carousel no longer shows the image.
    const auto borrado = co_await cubo.borrar(std::move(rutas));
    if (!borrado.ok())
        Registro::depurar(lcGestorCarrusel,
                          u"No se pudo borrar el objeto "_s + *ruta + u": "_s + borrado.error().texto());
    co_return R(Nada{});
}

// The position in the array carries the order: for ids 7, 3, 9 it sends `p_ids` as [7,3,9], with
// no order numbers.
QCoro::Task<ResultadoBackend<Nada>> GestorCarruselRepositorio::ordenar(QString pantalla, QList<qint64> ids)
{
    using R = ResultadoBackend<Nada>;
    if (!_cliente)
        co_return R(GestorCarruselRepositorioInterno::sinCliente());
    Json lista = Json::array();
    for (const qint64 id : std::as_const(ids))
        lista.push_back(id);
    Json parametros{{"p_pantalla", pantalla.toStdString()}, {"p_ids", std::move(lista)}};
    const auto r = co_await _cliente->rpc(u"ordenar_carrusel"_s, std::move(parametros));
    if (!r.ok())
        co_return R(r.error());
    co_return R(Nada{});
}

QCoro::Task<QString> GestorCarruselRepositorio::variante()
{
    co_return co_await CarruselService::getVarianteCarruselInicio();
}

QCoro::Task<ResultadoBackend<Nada>> GestorCarruselRepositorio::guardarVariante(QString variante)
{
    co_return co_await CarruselService::setVarianteCarruselInicio(_cliente.data(), std::move(variante));
}
