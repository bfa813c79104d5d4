/*
 * Turns the actions of the user tab into backend calls: table queries, server functions and photo
 * uploads. The methods share one pattern: check that the client still exists, await the request,
 * then hand back either its error or the converted value, so failures travel as results. The
 * simple ones make one request; crearUsuario and aprobarSolicitud chain several, building on
 * _invocar, _insertarEmpresa and concederDerechosPorDefecto. In those chains the order matters,
 * because later rows need the ids produced by earlier steps.
 */
#include "UsuariosRepositorio.h"

#include "ReglasUsuarios.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMimeDatabase>

Q_LOGGING_CATEGORY(lcUsuariosRepositorio, "UsuariosRepositorio")

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace UsuariosRepositorioInterno {

// The common answer when the client has gone before a request, or when the repository has been
// destroyed during a wait. Callers see an ordinary error with a readable message.
ErrorBackend cerrado()
{
    ErrorBackend e;
    e.mensaje = u"El repositorio de usuarios se cerró"_s;
    return e;
}

using FilasBackend::filas;

std::string utf8(const QString& t)
{
    return t.toStdString();
}

void registrar(const QString& linea)
{
    qCDebug(lcUsuariosRepositorio).noquote() << linea;
}

} // namespace UsuariosRepositorioInterno

UsuariosRepositorio::UsuariosRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente)
{}

ClienteBackend* UsuariosRepositorio::cliente() const
{
    return _cliente.data();
}

QString UsuariosRepositorio::urlFotoPorDefecto() const
{
    return _cliente ? _cliente->cubo(u"usuarios"_s).urlPublica(u"usuario.png"_s) : QString();
}

QString UsuariosRepositorio::urlLogoEmpresaPorDefecto() const
{
    return _cliente ? _cliente->cubo(u"empresas"_s).urlPublica(u"1758869572591.png"_s) : QString();
}

QString UsuariosRepositorio::descripcion(const ErrorBackend& error)
{
    if (!error.mensaje.isEmpty())
        return error.mensaje;
    return error.texto();
}

QCoro::Task<ResultadoBackend<QList<json>>> UsuariosRepositorio::cargarUsuarios()
{
    using namespace UsuariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    const auto r = co_await _cliente->desde(u"usuarios"_s).select().ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return filas(r.valor());
}

QCoro::Task<ResultadoBackend<int>> UsuariosRepositorio::contarPendientes()
{
    using namespace UsuariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    // The count is the number of rows that come back, so asking for the id column alone keeps the
    // answer small.
    const auto r = co_await _cliente->desde(u"usuarios_peticion"_s)
                       .select(u"id"_s)
                       .eq(u"estado"_s, u"pendiente"_s)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return static_cast<int>(filas(r.valor()).size());
}

QCoro::Task<ResultadoBackend<QList<json>>> UsuariosRepositorio::leerEmpresas(QStringList ids)
{
    using namespace UsuariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    // The ids go into a single filter, so ten companies cost one request, not ten. Companies that
    // do not exist are simply missing from the answer, and the caller has to notice that itself.
    std::vector<ValorFiltro> valores;
    for (const QString& id : ids)
        valores.emplace_back(id);
    const auto r = co_await _cliente->desde(u"empresas"_s)
                       .select(u"id, nombre, imagen"_s)
                       .en(u"id"_s, valores)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return filas(r.valor());
}

QCoro::Task<ResultadoBackend<Nada>> UsuariosRepositorio::eliminarUsuario(QString id)
{
    using namespace UsuariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    // Las dos a la vez: la función borra cuenta y fila juntas, así que el borrado de la fila no encuentra
    // nada o se adelanta; nunca queda la una sin la otra.
    auto cuenta = _invocar(funcionEliminar, json{{"usuario_id", utf8(id)}});
    auto fila = _cliente->desde(u"usuarios"_s).borrar().eq(u"id"_s, id).ejecutar();
    // Both answers are awaited before either is judged, so neither request is still under way when
    // the result goes out. If both fail, the account's error is the one returned.
    const auto rCuenta = co_await std::move(cuenta);
    const auto rFila = co_await std::move(fila);
    if (!rCuenta.ok())
        co_return rCuenta.error();
    if (!rFila.ok())
        co_return rFila.error();
    co_return Nada{};
}

// Calls a server function and unwraps its JSON body. The parameters are taken by value because the
// coroutine outlives the call expression; a reference to a caller's temporary could dangle after
// the first suspension.
QCoro::Task<ResultadoBackend<json>> UsuariosRepositorio::_invocar(QString funcion, json cuerpo)
{
    using namespace UsuariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    const auto r = co_await _cliente->invocar(funcion, std::move(cuerpo));
    if (!r.ok())
        co_return r.error();
    co_return r.valor().json;
}

QCoro::Task<ResultadoBackend<QString>> UsuariosRepositorio::_insertarEmpresa(QString nombre)
{
    using namespace UsuariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    const json fila{{"nombre", utf8(nombre)}, {"imagen", utf8(urlLogoEmpresaPorDefecto())}};
    // The insert asks for the generated id back as a single row, which saves a second query to
    // find the company just created. Names are not compared with existing companies, so each call
    // that succeeds adds a row.
    const auto r =
        co_await _cliente->desde(u"empresas"_s).insertar(fila).devolver(u"id"_s).unico().ejecutar();
    if (!r.ok())
        co_return r.error();
    const QString id = ReglasUsuarios::texto(r.valor().datos, "id");
    // A successful answer without an id counts as a failure, because callers store this value as
    // empresa_id and an empty text would point to no company.
    if (id.isEmpty()) {
        ErrorBackend e;
        e.mensaje = u"El backend no devolvió el id de la empresa"_s;
        co_return e;
    }
    co_return id;
}

QCoro::Task<ResultadoBackend<Nada>> UsuariosRepositorio::concederDerechosPorDefecto(QString usuarioId)
{
    using namespace UsuariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    const auto carpetas =
        co_await _cliente->desde(u"carpetas"_s).select(u"id"_s).eq(u"ver_por_defecto"_s, true).ejecutar();
    if (!carpetas.ok())
        co_return carpetas.error();
    // The folders go one after another and the first error ends the loop. Rights written before it
    // stay in place; a later call writes them again on the same key and continues with the rest.
    for (const json& c : filas(carpetas.valor())) {
        if (!_cliente)
            co_return cerrado();
        const json derecho{{"usuario_id", utf8(usuarioId)},
                           {"carpeta_id", utf8(ReglasUsuarios::texto(c, "id"))},
                           {"puede_ver", true},
                           {"puede_editar", false}};
        const auto r = co_await _cliente->desde(u"permisos_carpetas"_s)
                           .upsert(derecho, u"usuario_id,carpeta_id"_s)
                           .ejecutar();
        if (!r.ok())
            co_return r.error();
    }
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<QString>> UsuariosRepositorio::crearUsuario(DatosNuevoUsuario datos)
{
    using namespace UsuariosRepositorioInterno;
    // Watches this object across the waits. After each co_await it is checked before any member is
    // read, since the repository may have been destroyed while the request was out.
    QPointer<UsuariosRepositorio> vivo(this);
    if (!_cliente)
        co_return cerrado();
    // Name, email and company lose their outer blanks, so a company field holding only spaces
    // counts as empty and creates no company. The password is not trimmed, as blanks may belong to
    // it.
    const QString email = datos.email.trimmed();
    const QString nombre = datos.nombre.trimmed();
    const QString empresa = datos.empresa.trimmed();
    // La contraseña va tal cual en el cuerpo y en ningún otro sitio (ni en una línea de depuración).
    json cuerpo{{"email", utf8(email)},
                {"password", utf8(datos.password)},
                {"nombre", utf8(nombre)},
                {"rol", utf8(datos.rol)}};
    const auto cuenta = co_await _invocar(funcionCrear, std::move(cuerpo));
    if (!vivo)
        co_return cerrado();
    if (!cuenta.ok())
        co_return cuenta.error();
    const QString id = ReglasUsuarios::texto(cuenta.valor(), "id");
    // Everything that follows hangs on this id, including the undo, so without it the method stops
    // here and returns an error.
    if (id.isEmpty()) {
        ErrorBackend e;
        e.mensaje = u"La función no devolvió el id de la cuenta"_s;
        co_return e;
    }

    // From here on the account exists, so errors are collected in fallo instead of being returned
    // at once. Each step runs only if fallo is still empty, and a failure falls through to the
    // undo at the end.
    std::optional<ErrorBackend> fallo;
    // Stays JSON null when no company was typed, so the user row is stored without a company
    // instead of with an empty id.
    json empresaId = nullptr;
    if (!empresa.isEmpty()) {
        const auto r = co_await _insertarEmpresa(empresa);
        if (!vivo)
            co_return cerrado();
        if (r.ok())
            empresaId = utf8(r.valor());
        else
            fallo = r.error();
    }
    // If the client has gone by now, the row is skipped without setting fallo.
    // concederDerechosPorDefecto then answers that the repository is closed, so the method still
    // ends in the failure branch and does not report success.
    if (!fallo && _cliente) {
        // The last field depends on the role: with "admin" it is null, with "usuario" it is an
        // empty array. A missing photo is replaced by the default one here, so the stored row
        // already carries a URL.
        json fila{{"id", utf8(id)},
                  {"nombre", utf8(nombre)},
                  {"email", utf8(email)},
                  {"rol", utf8(datos.rol)},
                  {"empresa_id", empresaId},
                  {"procedencia", utf8(empresa)},
                  {"imagen", utf8(datos.imagen.isEmpty() ? urlFotoPorDefecto() : datos.imagen)},
                  {"instalaciones_visibles_ids", datos.rol == u"admin"_s ? json(nullptr) : json::array()}};
        const auto r = co_await _cliente->desde(u"usuarios"_s).insertar(fila).ejecutar();
        if (!vivo)
            co_return cerrado();
        if (!r.ok())
            fallo = r.error();
    }
    if (!fallo) {
        const auto r = co_await concederDerechosPorDefecto(id);
        if (!vivo)
            co_return cerrado();
        if (!r.ok())
            fallo = r.error();
    }
    if (fallo) {
        // La cuenta sin su fila no sirve: se borra otra vez (la función se lleva también la fila).
        json deshacer{{"usuario_id", utf8(id)}};
        // A failed undo is only logged. The caller gets the error that caused the undo, because
        // that one explains why the user was not created.
        const auto deshecho = co_await _invocar(funcionEliminar, std::move(deshacer));
        if (!deshecho.ok())
            registrar(u"No se pudo deshacer la cuenta creada: "_s + descripcion(deshecho.error()));
        co_return *fallo;
    }
    co_return id;
}

QCoro::Task<ResultadoBackend<QString>> UsuariosRepositorio::subirFoto(QString ruta)
{
    using namespace UsuariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly)) {
        ErrorBackend e;
        e.mensaje = u"No se pudo leer el fichero"_s;
        co_return e;
    }
    // The whole file is read into memory before the upload starts, so later changes on disk do not
    // affect what is sent.
    const QByteArray datos = fichero.readAll();
    const QString objeto =
        ReglasUsuarios::nombreObjetoFoto(ruta, Reloj::actual().ahora().toMSecsSinceEpoch());
    CuboAlmacenamiento::OpcionesSubida o;
    // The type is worked out from both the file name and the bytes, which helps when the extension
    // is missing or misleading.
    o.tipoContenido = QMimeDatabase().mimeTypeForFileNameAndData(ruta, datos).name();
    o.cacheSegundos = 3600;
    o.sobrescribir = true;
    // The bucket is kept in a local object, so the upload and the public URL refer to the same
    // place and _cliente is not needed again after the wait.
    const CuboAlmacenamiento cubo = _cliente->cubo(u"usuarios"_s);
    const auto r = co_await cubo.subir(objeto, datos, o);
    if (!r.ok())
        co_return r.error();
    co_return cubo.urlPublica(objeto);
}

QCoro::Task<ResultadoBackend<QList<json>>> UsuariosRepositorio::cargarSolicitudes()
{
    using namespace UsuariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    const auto r = co_await _cliente->desde(u"usuarios_peticion"_s)
                       .select(u"id, nombre, email, empresa, estado, fecha_solicitud"_s)
                       .ordenar(u"fecha_solicitud"_s, false)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return filas(r.valor());
}

QCoro::Task<ResultadoBackend<QList<json>>> UsuariosRepositorio::cargarEmails()
{
    using namespace UsuariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    const auto r = co_await _cliente->desde(u"emails_notificaciones"_s)
                       .select(u"id, email"_s)
                       .ordenar(u"id"_s)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return filas(r.valor());
}

QCoro::Task<ResultadoBackend<Nada>> UsuariosRepositorio::agregarEmail(QString email)
{
    using namespace UsuariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    const json fila{{"email", utf8(email)}};
    const auto r = co_await _cliente->desde(u"emails_notificaciones"_s).insertar(fila).ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>> UsuariosRepositorio::eliminarEmail(QString id)
{
    using namespace UsuariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    const auto r = co_await _cliente->desde(u"emails_notificaciones"_s).borrar().eq(u"id"_s, id).ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

// Rejecting means deleting the request row; no rejected state is stored. aprobarSolicitud uses the
// same deletion to clear a request it has finished with.
QCoro::Task<ResultadoBackend<Nada>> UsuariosRepositorio::rechazarSolicitud(QString id)
{
    using namespace UsuariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    const auto r = co_await _cliente->desde(u"usuarios_peticion"_s).borrar().eq(u"id"_s, id).ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>> UsuariosRepositorio::aprobarSolicitud(json solicitud)
{
    using namespace UsuariosRepositorioInterno;
    QPointer<UsuariosRepositorio> vivo(this);
    if (!_cliente)
        co_return cerrado();
    // The texts are taken out of the request before the first wait and live in the coroutine, so
    // all later steps work with the same values.
    const QString solicitudId = ReglasUsuarios::texto(solicitud, "id");
    const QString email = ReglasUsuarios::texto(solicitud, "email");
    const QString nombre = ReglasUsuarios::texto(solicitud, "nombre");
    const QString empresa = ReglasUsuarios::texto(solicitud, "empresa");
    json peticion{{"id", utf8(solicitudId)}};
    const auto cuenta = co_await _invocar(u"aprobar-solicitud"_s, std::move(peticion));
    if (!vivo)
        co_return cerrado();
    if (!cuenta.ok())
        co_return cuenta.error();
    const QString id = ReglasUsuarios::texto(cuenta.valor(), "id");
    if (id.isEmpty()) {
        ErrorBackend e;
        e.mensaje = u"La función no devolvió el id de la cuenta"_s;
        co_return e;
    }
    const auto empresaId = co_await _insertarEmpresa(empresa);
    if (!vivo)
        co_return cerrado();
    if (!empresaId.ok())
        co_return empresaId.error();
    if (!_cliente)
        co_return cerrado();
    // Una fila que ya exista (de un intento anterior) se deja como está.
    const json nueva{{"id", utf8(id)},
                     {"nombre", utf8(nombre)},
                     {"email", utf8(email)},
                     {"rol", "usuario"},
                     {"empresa_id", utf8(empresaId.valor())},
                     {"procedencia", utf8(empresa)},
                     {"instalaciones_visibles_ids", json::array()}};
    // The row goes in under the account's id as conflict key, so a second approval of the same
    // account meets the existing row and does not add another.
    const auto fila = co_await _cliente->desde(u"usuarios"_s).upsert(nueva, u"id"_s, true).ejecutar();
    if (!vivo)
        co_return cerrado();
    if (!fila.ok())
        co_return fila.error();
    const auto derechos = co_await concederDerechosPorDefecto(id);
    if (!vivo)
        co_return cerrado();
    if (!derechos.ok())
        co_return derechos.error();
    // The request is deleted only once account, company, row and rights have succeeded. A failure
    // in any of those leaves it in the list, where it can be approved again.
    const auto borrada = co_await rechazarSolicitud(solicitudId);
    if (!vivo)
        co_return cerrado();
    if (!borrada.ok())
        co_return borrada.error();
    // The mail goes last, so it is sent only to a user whose row and rights are already in place.
    json bienvenida{{"nombre", utf8(nombre)}, {"email", utf8(email)}};
    const auto correo = co_await _invocar(u"enviar-email-verificacion"_s, std::move(bienvenida));
    if (!correo.ok())
        co_return correo.error();
    co_return Nada{};
}
