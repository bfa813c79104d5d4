/*
 * Keeps the shared library of 3D models: files in storage, their thumbnails and one table row per
 * model. An upload goes in a fixed order, file, thumbnail, row, because the photograph needs the
 * file's public address and the row needs both paths. Thumbnail storage is delegated to an owned
 * BibliotecaHtmlRepositorio, and the common table work to FilasBiblioteca. Since the repository or
 * the client can be destroyed during a wait, the coroutines test both again before touching
 * members.
 */
#include "Biblioteca3DRepositorio.h"

#include "FilasBiblioteca.h"
#include "MiniaturaModelo3D.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Toolkit/Reloj.h"

Q_LOGGING_CATEGORY(lcBiblioteca3D, "Biblioteca3D")

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace Biblioteca3DInterno {

// Una línea de depuración (fuera de las corrutinas: GCC 12 no compila qCDebug dentro de ellas).
void registrarBiblioteca3D(const QString& linea)
{
    qCDebug(lcBiblioteca3D).noquote() << linea;
}

const QString sinFila = u"No se pudo cambiar el modelo"_s;

} // namespace Biblioteca3DInterno

// The HTML repository is a child of this object, so Qt deletes it together with its parent and the
// raw pointer stays valid for as long as this object lives.
Biblioteca3DRepositorio::Biblioteca3DRepositorio(ClienteBackend* cliente, Fotografo fotografo, QObject* padre)
    : QObject(padre), _cliente(cliente), _fotografo(std::move(fotografo)),
      _html(new BibliotecaHtmlRepositorio(cliente, this))
{}

QCoro::Task<ResultadoBackend<QList<Modelo3DBiblioteca>>> Biblioteca3DRepositorio::listar()
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    // This guarded pointer sits in the coroutine's frame, so it can be tested after a wait even
    // when the object itself no longer exists. Testing a member first would read freed memory,
    // which is why the conditions below begin with `vivo`.
    QPointer<Biblioteca3DRepositorio> vivo(this);
    auto consulta = FilasBiblioteca::filasNoRetiradas(_cliente, tabla, columnas, limiteListarMs);
    const auto r = co_await std::move(consulta);
    if (!r.ok())
        co_return r.error();
    QList<Modelo3DBiblioteca> modelos;
    if (r->datos.is_array()) {
        for (const auto& fila : r->datos) {
            auto m = Modelo3DBiblioteca::desdeFila(fila);
            if (!m.ok()) {
                const auto id = FilasBackend::textoComoSea(fila, "id");
                Biblioteca3DInterno::registrarBiblioteca3D(u"[Biblioteca3D] Fila saltada ("_s +
                                                           id.value_or(u"sin id"_s) + u"): "_s + m.error());
                continue;
            }
            modelos.append(std::move(m).valor());
        }
    }
    // If the library closed in the meantime the models are still returned, just without the
    // authors, which would need another query.
    if (!vivo || !_cliente)
        co_return modelos;
    auto conAutores = FilasBiblioteca::conAutores(_cliente, std::move(modelos));
    co_return co_await std::move(conAutores);
}

QCoro::Task<std::optional<QByteArray>> Biblioteca3DRepositorio::fotografiar(QString url)
{
    if (_fotografo)
        co_return co_await _fotografo(url);
    co_return co_await miniaturaModelo3D(url);
}

QCoro::Task<ResultadoBackend<Modelo3DBiblioteca>>
Biblioteca3DRepositorio::subir(QByteArray bytes, QString tipoContenido, std::function<void(QString)> avisar,
                               QString extension, QString nombre)
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    QPointer<Biblioteca3DRepositorio> vivo(this);
    // The id is created here and not by the database, because the file's path needs it before the
    // row exists. Id "ab" with extension "glb" gives "biblioteca3d/ab.glb".
    const QString id = nuevoUuid();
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

    // The thumbnail is optional: if there is no photograph, or its upload fails, this stays empty
    // and the model is uploaded all the same.
    std::optional<QString> miniatura;
    if (avisar)
        avisar(u"Preparando la miniatura de «"_s + nombre + u"»…"_s);
    // The photograph is taken from the public address, so the file must already be in storage at
    // this point.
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

    const json fila = FilasBiblioteca::filaNueva(id, nombre, url, ruta, miniatura,
                                                 static_cast<qint64>(bytes.size()), uid());
    // The insert returns the new row with the same columns that listar asks for, so the result is
    // read by the same desdeFila and needs no second query.
    const auto r = co_await _cliente->desde(tabla).insertar(fila).devolver(columnas).unico().ejecutar();
    // Even with the library closed, the insert's own error is preferred, as it tells more than the
    // closing message.
    if (!vivo || !_cliente)
        co_return r.ok() ? ErrorBackend::deRed(u"La biblioteca se cerró"_s) : r.error();
    if (!r.ok()) {
        // Sin fila nadie llegaría al archivo: no se deja huérfano (ni su miniatura).
        QPointer<ClienteBackend> cliente = _cliente;
        // The deletions run on their own with a copy of the client; the caller gets the insert's
        // error without waiting for them.
        FilasBiblioteca::borrarEnSegundoPlano(cliente, cuboModelos, ruta, u"[Biblioteca3D]"_s,
                                              Biblioteca3DInterno::registrarBiblioteca3D);
        if (miniatura)
            FilasBiblioteca::borrarEnSegundoPlano(cliente, BibliotecaHtmlRepositorio::cuboMiniaturas,
                                                  *miniatura, u"[Biblioteca3D]"_s,
                                                  Biblioteca3DInterno::registrarBiblioteca3D);
        co_return r.error();
    }
    auto m = Modelo3DBiblioteca::desdeFila(r->datos);
    if (!m.ok()) {
        // The insert succeeded but its answer cannot be read as a model. The error keeps the
        // reply's `estado` next to the reason.
        ErrorBackend e;
        e.mensaje = u"Respuesta no válida al subir el modelo: "_s + m.error();
        e.estado = r->estado;
        co_return e;
    }
    co_return std::move(m).valor();
}

// This is not a coroutine: it passes on the task made by cambiarColumna, with the arguments moved
// into it, and uses no member afterwards.
QCoro::Task<ResultadoBackend<Nada>> Biblioteca3DRepositorio::renombrar(QString id, QString nombre)
{
    return FilasBiblioteca::cambiarColumna(_cliente, tabla, std::move(id), u"nombre"_s, std::move(nombre),
                                           Biblioteca3DInterno::sinFila);
}

QCoro::Task<ResultadoBackend<Nada>> Biblioteca3DRepositorio::retirar(QString id)
{
    // Retiring writes the current moment in UTC in `retirado_en`. The row stays, and so does its
    // file; listar asks for rows that are not retired.
    const QString ahora = Reloj::actual().ahora().toUTC().toString(Qt::ISODateWithMs);
    return FilasBiblioteca::cambiarColumna(_cliente, tabla, std::move(id), u"retirado_en"_s, ahora,
                                           Biblioteca3DInterno::sinFila);
}

QCoro::Task<ResultadoBackend<int>> Biblioteca3DRepositorio::usos(QString id)
{
    return FilasBiblioteca::usos(_cliente, u"diagrama_modelo3d_usos"_s, std::move(id));
}

QCoro::Task<ResultadoBackend<std::optional<QString>>>
Biblioteca3DRepositorio::rehacerMiniatura(Modelo3DBiblioteca modelo)
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    QPointer<Biblioteca3DRepositorio> vivo(this);
    const auto foto = co_await fotografiar(modelo.url());
    // No photograph is a normal outcome: a successful result with nothing inside, and the current
    // thumbnail untouched. An error is kept for a closed library or a failed upload or change.
    if (!foto)
        co_return std::optional<QString>();
    if (!vivo || !_cliente)
        co_return ErrorBackend::deRed(u"La biblioteca se cerró"_s);
    // The model's current thumbnail goes along as the previous one, so that it is deleted once the
    // row points to the new file.
    auto miniatura = _html->ponerMiniaturaEn(tabla, modelo.id(), base(modelo.id()), *foto, modelo.miniatura(),
                                             Biblioteca3DInterno::sinFila, u"[Biblioteca3D]"_s,
                                             Biblioteca3DInterno::registrarBiblioteca3D);
    const auto ruta = co_await std::move(miniatura);
    if (!ruta.ok())
        co_return ruta.error();
    co_return std::optional<QString>(ruta.valor());
}
