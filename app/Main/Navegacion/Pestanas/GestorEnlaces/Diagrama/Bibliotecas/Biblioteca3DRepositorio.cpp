/*
 * Keeps the library of 3D models in two places: the model file and its thumbnail in storage
 * buckets, and a table row that points to both. Uploading goes file first, then thumbnail, then
 * row, because the photo is taken from the file's public URL and the row needs both paths.
 * Retiring a model dates its row, and listing leaves dated rows out. Thumbnails are stored through
 * an inner BibliotecaHtmlRepositorio, which also puts them in its caches. The methods are
 * coroutines, so after a wait they check that this object and its client still exist before using
 * them again.
 */
#include "Biblioteca3DRepositorio.h"

#include "MiniaturaModelo3D.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QHash>
#include <QSet>

#include <vector>

Q_LOGGING_CATEGORY(lcBiblioteca3D, "Biblioteca3D")

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace Biblioteca3DInterno {

// Una línea de depuración (fuera de las corrutinas: GCC 12 no compila qCDebug dentro de ellas).
void registrarBiblioteca3D(const QString& linea)
{
    qCDebug(lcBiblioteca3D).noquote() << linea;
}

// Un fallo de una escritura que no tocó ninguna fila (no existe o no hay permiso).
ErrorBackend sinFila()
{
    ErrorBackend e;
    e.codigo = u"42501"_s;
    e.mensaje = u"No se pudo cambiar el modelo"_s;
    e.estado = 403;
    return e;
}

// Un objeto de una sola columna (fuera de las corrutinas: GCC 12 no compila ahí las listas de inicio de
// JSON).
json cambioDe(const char* columna, const std::string& valor)
{
    json j = json::object();
    j[columna] = valor;
    return j;
}

// An update that matches no row still comes back without an error, so the writes below ask for the
// id back and look here. An empty array or a null means nothing changed; a non-empty array or a
// single object means a row was written.
bool tocoUnaFila(const RespuestaBackend& r)
{
    return r.datos.is_array() ? !r.datos.empty() : r.datos.is_object();
}

} // namespace Biblioteca3DInterno

// The inner repository is created with this object as its Qt parent, so it is destroyed together
// with it.
Biblioteca3DRepositorio::Biblioteca3DRepositorio(ClienteBackend* cliente, Fotografo fotografo, QObject* padre)
    : QObject(padre), _cliente(cliente), _fotografo(std::move(fotografo)),
      _html(new BibliotecaHtmlRepositorio(cliente, this))
{}

// Works in two queries: the models first, then the names of their creators. The names are an
// extra: if the second query fails, the models are returned without them instead of an error.
QCoro::Task<ResultadoBackend<QList<Modelo3DBiblioteca>>> Biblioteca3DRepositorio::listar()
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    // Guards against this object being deleted during a wait. It has to be tested before _cliente,
    // which is a member and cannot be read once the object is gone.
    QPointer<Biblioteca3DRepositorio> vivo(this);
    auto r = co_await _cliente->desde(tabla)
                 .select(columnas)
                 .es(u"retirado_en"_s, std::nullopt)
                 .ordenar(u"creado_en"_s, false)
                 .conTiempoLimite(limiteListarMs)
                 .ejecutar();
    if (!r.ok())
        co_return r.error();
    QList<Modelo3DBiblioteca> modelos;
    if (r->datos.is_array()) {
        for (const auto& fila : r->datos) {
            auto m = Modelo3DBiblioteca::desdeFila(fila);
            // A row that cannot be parsed is logged and left out, so one bad row does not cost the
            // user the whole list.
            if (!m.ok()) {
                const auto id = FilasBackend::textoComoSea(fila, "id");
                Biblioteca3DInterno::registrarBiblioteca3D(u"[Biblioteca3D] Fila saltada ("_s +
                                                           id.value_or(u"sin id"_s) + u"): "_s + m.error());
                continue;
            }
            modelos.append(std::move(m).valor());
        }
    }
    // Collects each creator once, in order of appearance, to keep the id filter short. Creators A,
    // B, A and none give the list A, B.
    std::vector<ValorFiltro> autores;
    QSet<QString> vistos;
    for (const auto& m : modelos) {
        if (m.creadoPor() && !vistos.contains(*m.creadoPor())) {
            vistos.insert(*m.creadoPor());
            autores.emplace_back(*m.creadoPor());
        }
    }
    if (autores.empty() || !vivo || !_cliente)
        co_return modelos;
    const auto u =
        co_await _cliente->desde(u"usuarios"_s).select(u"id, nombre"_s).en(u"id"_s, autores).ejecutar();
    if (!u.ok() || !u->datos.is_array())
        co_return modelos;
    QHash<QString, QString> nombres;
    for (const auto& fila : u->datos) {
        const auto id = FilasBackend::textoComoSea(fila, "id");
        const auto nombre = FilasBackend::textoDe(fila, "nombre");
        // Blank names are not stored, so a name of only spaces counts as no name at all.
        if (id && nombre && !nombre->trimmed().isEmpty())
            nombres.insert(*id, nombre->trimmed());
    }
    // Models without a creator, or whose creator has no usable name, stay as they were read.
    for (auto& m : modelos) {
        if (m.creadoPor() && nombres.contains(*m.creadoPor()))
            m = m.copiaCon(std::nullopt, std::nullopt, std::optional<QString>(nombres.value(*m.creadoPor())));
    }
    co_return modelos;
}

// Uses the photographer passed to the constructor if there is one, and miniaturaModelo3D
// otherwise. An empty result means there is no photo, and the callers do not treat that as an
// error.
QCoro::Task<std::optional<QByteArray>> Biblioteca3DRepositorio::fotografiar(QString url)
{
    if (_fotografo)
        co_return co_await _fotografo(url);
    co_return co_await miniaturaModelo3D(url);
}

// `avisar` may be empty; otherwise it receives a progress text before the upload and another
// before the thumbnail. The result is built from the row the backend returns, not from the
// arguments.
QCoro::Task<ResultadoBackend<Modelo3DBiblioteca>>
Biblioteca3DRepositorio::subir(QByteArray bytes, QString tipoContenido, std::function<void(QString)> avisar,
                               QString extension, QString nombre)
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    QPointer<Biblioteca3DRepositorio> vivo(this);
    const QString id = nuevoUuid();
    // The new id names both the file and the row. With id X and extension glb the path is
    // biblioteca3d/X.glb.
    const QString ruta = u"biblioteca3d/"_s + id + u"."_s + extension;
    if (avisar)
        avisar(u"Subiendo «"_s + nombre + u"»…"_s);
    CuboAlmacenamiento::OpcionesSubida o;
    o.tipoContenido = tipoContenido;
    o.cacheSegundos = 3600;
    o.sobrescribir = true;
    const CuboAlmacenamiento cubo = _cliente->cubo(cuboModelos);
    const auto subido = co_await cubo.subir(ruta, bytes, o);
    if (!subido.ok())
        co_return subido.error();
    if (!vivo || !_cliente)
        co_return ErrorBackend::deRed(u"La biblioteca se cerró"_s);
    const QString url = cubo.urlPublica(ruta);

    // Stays empty when the photo or its upload fails. The model is then saved with a null
    // thumbnail, which rehacerMiniatura can fill in later.
    std::optional<QString> miniatura;
    if (avisar)
        avisar(u"Preparando la miniatura de «"_s + nombre + u"»…"_s);
    const auto foto = co_await fotografiar(url);
    if (!vivo || !_cliente)
        co_return ErrorBackend::deRed(u"La biblioteca se cerró"_s);
    if (foto) {
        const QString raiz = base(id);
        const QByteArray& jpeg = *foto;
        const auto m = co_await _html->subirMiniatura(raiz, jpeg);
        if (!vivo || !_cliente)
            co_return ErrorBackend::deRed(u"La biblioteca se cerró"_s);
        if (m.ok())
            miniatura = m.valor();
        else
            Biblioteca3DInterno::registrarBiblioteca3D(u"[Biblioteca3D] Sin miniatura: "_s +
                                                       m.error().texto());
    }

    json fila = json::object();
    fila["id"] = id.toStdString();
    fila["nombre"] = nombre.toStdString();
    fila["url"] = url.toStdString();
    fila["ruta"] = ruta.toStdString();
    fila["miniatura"] = miniatura ? json(miniatura->toStdString()) : json(nullptr);
    fila["tamano"] = static_cast<qint64>(bytes.size());
    // Without a signed-in user the creator is written as an explicit null, and listar then looks
    // up no name for that model.
    if (const auto yo = uid())
        fila["creado_por"] = yo->toStdString();
    else
        fila["creado_por"] = nullptr;
    const auto r = co_await _cliente->desde(tabla).insertar(fila).devolver(columnas).unico().ejecutar();
    if (!vivo || !_cliente)
        co_return r.ok() ? ErrorBackend::deRed(u"La biblioteca se cerró"_s) : r.error();
    if (!r.ok()) {
        // Sin fila nadie llegaría al archivo: no se deja huérfano (ni su miniatura).
        QPointer<ClienteBackend> cliente = _cliente;
        // The deletions are started but not awaited, so the caller gets the insert error without
        // waiting for storage.
        borrarEnSegundoPlano(cliente, cuboModelos, ruta);
        if (miniatura)
            borrarEnSegundoPlano(cliente, BibliotecaHtmlRepositorio::cuboMiniaturas, *miniatura);
        co_return r.error();
    }
    auto m = Modelo3DBiblioteca::desdeFila(r->datos);
    // The insert has already succeeded here, so the file and thumbnail are kept: the saved row
    // points to them.
    if (!m.ok()) {
        ErrorBackend e;
        e.mensaje = u"Respuesta no válida al subir el modelo: "_s + m.error();
        e.estado = r->estado;
        co_return e;
    }
    co_return std::move(m).valor();
}

// Takes its arguments by value because it goes on running after the caller has returned, and it
// uses no field of this object. A failed deletion is logged and goes no further.
QCoro::Task<> Biblioteca3DRepositorio::borrarEnSegundoPlano(QPointer<ClienteBackend> cliente, QString cubo,
                                                            QString ruta)
{
    if (!cliente)
        co_return;
    const CuboAlmacenamiento destino = cliente->cubo(cubo);
    QStringList rutas{ruta};
    const auto r = co_await destino.borrar(rutas);
    if (!r.ok())
        Biblioteca3DInterno::registrarBiblioteca3D(u"[Biblioteca3D] No se borró "_s + ruta + u": "_s +
                                                   r.error().texto());
}

// Asks for the id of the changed row, since that is how an unknown id is told apart from a
// successful change.
QCoro::Task<ResultadoBackend<Nada>> Biblioteca3DRepositorio::renombrar(QString id, QString nombre)
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    const auto r = co_await _cliente->desde(tabla)
                       .actualizar(Biblioteca3DInterno::cambioDe("nombre", nombre.toStdString()))
                       .eq(u"id"_s, id)
                       .devolver(u"id"_s)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    if (!Biblioteca3DInterno::tocoUnaFila(r.valor()))
        co_return Biblioteca3DInterno::sinFila();
    co_return Nada{};
}

// Writes the current UTC time in retirado_en, the column listar filters on. The row, the file and
// the thumbnail are not deleted.
QCoro::Task<ResultadoBackend<Nada>> Biblioteca3DRepositorio::retirar(QString id)
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    const QString ahora = Reloj::actual().ahora().toUTC().toString(Qt::ISODateWithMs);
    const auto r = co_await _cliente->desde(tabla)
                       .actualizar(Biblioteca3DInterno::cambioDe("retirado_en", ahora.toStdString()))
                       .eq(u"id"_s, id)
                       .devolver(u"id"_s)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    if (!Biblioteca3DInterno::tocoUnaFila(r.valor()))
        co_return Biblioteca3DInterno::sinFila();
    co_return Nada{};
}

// The count comes from a backend function. A null answer counts as 0 uses, but an answer that is
// not an integer is an error, so that it cannot be mistaken for an unused model.
QCoro::Task<ResultadoBackend<int>> Biblioteca3DRepositorio::usos(QString id)
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    const QString funcion = u"diagrama_modelo3d_usos"_s;
    const json parametros = Biblioteca3DInterno::cambioDe("p_id", id.toStdString());
    const auto r = co_await _cliente->rpc(funcion, parametros);
    if (!r.ok())
        co_return r.error();
    if (r->datos.is_null())
        co_return 0;
    const auto n = FilasBackend::entero64(r->datos);
    if (!n) {
        ErrorBackend e;
        e.mensaje = u"respuesta no válida de diagrama_modelo3d_usos"_s;
        e.estado = r->estado;
        co_return e;
    }
    co_return static_cast<int>(*n);
}

// Has three outcomes: an error, an empty value when no photo could be taken, or the path of the
// new thumbnail. In the empty case neither storage nor the row has been touched.
QCoro::Task<ResultadoBackend<std::optional<QString>>>
Biblioteca3DRepositorio::rehacerMiniatura(Modelo3DBiblioteca modelo)
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    QPointer<Biblioteca3DRepositorio> vivo(this);
    const auto foto = co_await fotografiar(modelo.url());
    if (!foto)
        co_return std::optional<QString>();
    if (!vivo || !_cliente)
        co_return ErrorBackend::deRed(u"La biblioteca se cerró"_s);
    const QString raiz = base(modelo.id());
    const QByteArray& jpeg = *foto;
    const auto ruta = co_await _html->subirMiniatura(raiz, jpeg);
    if (!ruta.ok())
        co_return ruta.error();
    if (!vivo || !_cliente)
        co_return ErrorBackend::deRed(u"La biblioteca se cerró"_s);
    const auto r = co_await _cliente->desde(tabla)
                       .actualizar(Biblioteca3DInterno::cambioDe("miniatura", ruta->toStdString()))
                       .eq(u"id"_s, modelo.id())
                       .devolver(u"id"_s)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    if (!Biblioteca3DInterno::tocoUnaFila(r.valor()))
        co_return Biblioteca3DInterno::sinFila();
    // The old image is deleted last, once the row points to the new one. If the update fails, the
    // method has already returned and the old thumbnail still works. The comparison keeps the
    // image just uploaded from being deleted if both paths were the same.
    if (modelo.miniatura() && *modelo.miniatura() != ruta.valor() && vivo && _cliente) {
        QPointer<ClienteBackend> cliente = _cliente;
        borrarEnSegundoPlano(cliente, BibliotecaHtmlRepositorio::cuboMiniaturas, *modelo.miniatura());
    }
    co_return std::optional<QString>(ruta.valor());
}
