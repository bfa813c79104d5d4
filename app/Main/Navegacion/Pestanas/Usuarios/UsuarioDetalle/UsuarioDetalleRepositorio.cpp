/*
 * Reads and writes the data behind a user's detail page: the user row, company, groups, folder
 * permissions, form permissions, avatar and access log. Network methods are coroutines that build
 * a query or rpc on the client, await it and return either a value or an ErrorBackend, so failures
 * travel as results. The client and this object can both disappear during a wait, so methods that
 * need them afterwards check again and end with the "closed" error. Rows stay as JSON and are read
 * through one tolerant text helper, which lets ids be compared as strings whatever their column
 * type. Folder and form permissions are worked out here by merging several tables or rpc results.
 */
#include "UsuarioDetalleRepositorio.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Backend/FilasBackend.h"

#include "AccesoRegistrado.h"

#include <QMimeDatabase>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace UsuarioDetalleRepositorioInterno {

// Shared result for two situations: no client when a method starts, and this object or the client
// destroyed while a request was pending. Callers get an ordinary error instead of a coroutine that
// never answers.
ErrorBackend cerrado()
{
    ErrorBackend e;
    e.mensaje = u"La ficha del usuario se cerró"_s;
    return e;
}

using FilasBackend::filas;

// An empty text becomes JSON null, so the column is cleared rather than holding "". The difference
// matters under a PostgreSQL unique constraint, where several nulls normally coexist but two empty
// strings collide. Nothing is trimmed here, so callers trim first.
json textoONulo(const QString& t)
{
    return t.isEmpty() ? json(nullptr) : json(t.toStdString());
}

} // namespace UsuarioDetalleRepositorioInterno

// Reads a column as text without throwing. A missing column, a null, a boolean, an array, an
// object or a row that is not an object all give an empty string, so callers cannot tell these
// cases apart. The number 12 and the string "12" both give "12", which is what makes ids
// comparable across tables.
QString UsuarioDetalleRepositorio::texto(const Fila& fila, const char* columna)
{
    if (!fila.is_object())
        return {};
    const auto it = fila.find(columna);
    if (it == fila.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    // Integers are tested before general numbers because the double branch formats with six
    // significant digits: an id such as 12345678 would come out as "1.23457e+07".
    if (it->is_number_integer())
        return QString::number(it->get<qint64>());
    if (it->is_number())
        return QString::number(it->get<double>());
    return {};
}

// Trims before taking the first character, so "  ana" gives "A". A blank name gives "?", so the
// result is not empty.
QString UsuarioDetalleRepositorio::inicial(const QString& nombre)
{
    const QString n = nombre.trimmed();
    return n.isEmpty() ? u"?"_s : n.left(1).toUpper();
}

// Prefers the message carried by the error and falls back to texto() only when that message is
// empty.
QString UsuarioDetalleRepositorio::descripcion(const ErrorBackend& error)
{
    return error.mensaje.isEmpty() ? error.texto() : error.mensaje;
}

UsuarioDetalleRepositorio::UsuarioDetalleRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente)
{}

// Can return null, so callers have to test the pointer and should not keep it across a wait.
ClienteBackend* UsuarioDetalleRepositorio::cliente() const
{
    return _cliente.data();
}

// Gives an empty string when there is no client. resolverEmpresaId uses this value as the image of
// a company it creates.
QString UsuarioDetalleRepositorio::urlLogoEmpresaPorDefecto() const
{
    return _cliente ? _cliente->cubo(u"empresas"_s).urlPublica(u"1758869572591.png"_s) : QString();
}

// Prepares typed text for ilike. Backslash, % and _ get a backslash so they match themselves,
// while * is turned into an unescaped _, which matches one character of any kind. For example
// "100% Sol*" becomes "100\% Sol_". The pattern may therefore match more than the typed name, so
// the caller must compare the returned names again.
QString UsuarioDetalleRepositorio::patronLiteral(const QString& texto)
{
    QString r;
    // Twice the length covers the worst case, in which each character needs an escape.
    r.reserve(texto.size() * 2);
    for (const QChar c : texto) {
        if (c == u'\\' || c == u'%' || c == u'_')
            r += u'\\';
        r += c == u'*' ? u'_' : c;
    }
    return r;
}

// Code 23505 is PostgreSQL's unique violation and covers any unique constraint, so the code alone
// does not say which column collided. The constraint name has to equal restriccionToken as well.
// If the message has another wording the answer is false, and the error is treated as a general
// one.
bool UsuarioDetalleRepositorio::esTokenDuplicado(const ErrorBackend& error)
{
    if (error.codigo != u"23505"_s)
        return false;
    // El servicio no da la restricción aparte: va entre comillas en el mensaje de la clave única.
    static const QRegularExpression re(uR"x(unique constraint "([^"]+)")x"_s);
    const auto m = re.match(error.mensaje);
    return m.hasMatch() && m.captured(1) == restriccionToken;
}

// Builds "perfil/<user id>/<ms>_avatar.<ext>". With ms 1700000000000, "Foto.PNG" ends in
// "1700000000000_avatar.png", and a name without a dot gets "jpg". Only the text after the last
// dot is kept from the file name, and the time gives successive uploads different paths.
QString UsuarioDetalleRepositorio::rutaAvatar(const QString& usuarioId, const QString& nombreFichero,
                                              qint64 ms)
{
    const qsizetype punto = nombreFichero.lastIndexOf(u'.');
    const QString ext = punto < 0 ? u"jpg"_s : nombreFichero.mid(punto + 1).toLower();
    return u"perfil/"_s + usuarioId + u'/' + QString::number(ms) + u"_avatar."_s + ext;
}

// Adds a row with every right false for each folder that has none in efectivos. Existing rows keep
// their values and their place at the front. With a row for folder 3 and folders 3 and 7 in the
// table, the result is the untouched row for 3 followed by a new one for 7.
QList<json> UsuarioDetalleRepositorio::completarCarpetas(QList<json> efectivos, const QList<json>& carpetas)
{
    QSet<QString> conFila;
    for (const auto& f : std::as_const(efectivos))
        conFila.insert(texto(f, "carpeta_id"));
    for (const auto& c : carpetas) {
        const QString id = texto(c, "id");
        if (id.isEmpty() || conFila.contains(id))
            continue;
        // Recording the id here also stops a folder repeated in carpetas from being added twice.
        conFila.insert(id);
        // The id is copied as raw JSON, not through texto, so a numeric id stays numeric when
        // darVerATodas sends it back to the server.
        efectivos.append(json{{"carpeta_id", c.at("id")},
                              {"puede_ver", false},
                              {"puede_editar", false},
                              {"es_override", false}});
    }
    return efectivos;
}

// The id is taken by value, as in the other coroutines, because a reference could dangle once the
// caller continues during a wait. Fails if either request fails, since a partial list would show
// folders with the wrong rights.
QCoro::Task<ResultadoBackend<QList<json>>> UsuarioDetalleRepositorio::permisosEfectivos(QString usuarioId)
{
    using namespace UsuarioDetalleRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    // Lives in the coroutine frame, so it can still be read after this object is destroyed.
    QPointer<UsuarioDetalleRepositorio> vivo(this);
    const json parametros{{"p_usuario_id", usuarioId.toStdString()}};
    // El servicio solo da las carpetas con algún derecho: las demás, de la tabla, con todo en falso.
    auto rpc = _cliente->rpc(u"permisos_efectivos_usuario"_s, parametros);
    // A QCoro task starts running when it is created, so both requests are already under way
    // before the first co_await and the total wait is that of the slower one.
    auto todas = _cliente->desde(u"carpetas"_s).select(u"id"_s).ejecutar();
    const auto r = co_await std::move(rpc);
    const auto c = co_await std::move(todas);
    // vivo must be tested first: _cliente is a member, and reading it after this object is gone
    // would be invalid. The short circuit avoids that. The same order is used after the other
    // waits.
    if (!vivo || !_cliente)
        co_return cerrado();
    if (!r.ok())
        co_return r.error();
    if (!c.ok())
        co_return c.error();
    co_return completarCarpetas(filas(r.valor()), filas(c.valor()));
}

// Works in stages because later queries need earlier answers: the user row gives the company id,
// and the user's groups give the filter for the group forms. The first failed request ends the
// load with its error, so no half-filled DatosDetalleUsuario is returned.
QCoro::Task<ResultadoBackend<DatosDetalleUsuario>> UsuarioDetalleRepositorio::cargar(QString usuarioId)
{
    using namespace UsuarioDetalleRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<UsuarioDetalleRepositorio> vivo(this);
    DatosDetalleUsuario d;
    const auto fila =
        co_await _cliente->desde(u"usuarios"_s)
            .select(
                u"app_version, app_version_movil, imagen, empresa_id, ver_tab_st, ver_tab_archivos, "
                u"ver_tab_instalaciones, ver_tab_enlaces, ver_tab_usuarios, ver_tab_modbus, ver_tab_velmora, "
                u"ver_tab_simuladores, ver_tab_qr, ver_conexion_tarjetas, cloud_dravium_token"_s)
            .eq(u"id"_s, usuarioId)
            .limite(1)
            .ejecutar();
    if (!vivo || !_cliente)
        co_return cerrado();
    if (!fila.ok())
        co_return fila.error();
    // No matching user is not an error here: d.fila stays unset, the company is skipped and the
    // rest still loads. The caller has to check d.fila.
    if (const auto f = filas(fila.valor()); !f.isEmpty())
        d.fila = f.constFirst();
    // Comparing parent_id with nullopt asks for null, which selects the folders that have no
    // parent.
    const auto raiz =
        co_await _cliente->desde(u"carpetas"_s).select().es(u"parent_id"_s, std::nullopt).ejecutar();
    if (!vivo || !_cliente)
        co_return cerrado();
    if (!raiz.ok())
        co_return raiz.error();
    d.carpetasRaiz = filas(raiz.valor());
    if (d.fila) {
        const QString e = texto(*d.fila, "empresa_id");
        if (!e.isEmpty())
            d.empresaId = e;
    }

    // Las seis a la vez.
    auto rpc = permisosEfectivos(usuarioId);
    auto grupos =
        _cliente->desde(u"usuarios_grupos"_s).select(u"grupo_id"_s).eq(u"usuario_id"_s, usuarioId).ejecutar();
    auto todos = _cliente->desde(u"grupos"_s).select(u"id, nombre, descripcion"_s).ejecutar();
    auto formularios = _cliente->desde(u"formularios_builder"_s)
                           .select(u"id, nombre"_s)
                           .eq(u"activo"_s, true)
                           .ordenar(u"orden"_s, true, false)
                           .ejecutar();
    auto decisiones = _cliente->desde(u"formularios_permisos_usuarios"_s)
                          .select(u"formulario_id, permitido"_s)
                          .eq(u"usuario_id"_s, usuarioId)
                          .ejecutar();
    // Optional because a user without a company needs no such request; in that case five tasks run
    // instead of six.
    std::optional<QCoro::Task<ResultadoBackend<RespuestaBackend>>> empresa;
    if (d.empresaId)
        empresa.emplace(_cliente->desde(u"empresas"_s)
                            .select(u"nombre"_s)
                            .eq(u"id"_s, *d.empresaId)
                            .limite(1)
                            .ejecutar());
    // Tasks are awaited by moving them, as they cannot be copied. All are collected before any
    // result is examined, and the order of the awaits does not affect the order in which the
    // requests run.
    const auto rRpc = co_await std::move(rpc);
    const auto rGrupos = co_await std::move(grupos);
    const auto rTodos = co_await std::move(todos);
    const auto rFormularios = co_await std::move(formularios);
    const auto rDecisiones = co_await std::move(decisiones);
    std::optional<ResultadoBackend<RespuestaBackend>> rEmpresa;
    if (empresa)
        rEmpresa.emplace(co_await std::move(*empresa));
    if (!vivo || !_cliente)
        co_return cerrado();
    if (!rRpc.ok())
        co_return rRpc.error();
    // These four share one result type and can be checked in a loop. The permissions result has
    // another type and the company one may not exist, so each has its own check.
    for (const auto* r : {&rGrupos, &rTodos, &rFormularios, &rDecisiones})
        if (!r->ok())
            co_return r->error();
    if (rEmpresa && !rEmpresa->ok())
        co_return rEmpresa->error();
    d.permisosEfectivos = rRpc.valor();
    for (const auto& g : filas(rGrupos.valor()))
        d.gruposUsuarioIds.insert(texto(g, "grupo_id"));
    d.todosLosGrupos = filas(rTodos.valor());
    d.formularios = filas(rFormularios.valor());
    d.permisosFormularios = filas(rDecisiones.valor());
    if (rEmpresa)
        if (const auto e = filas(rEmpresa->valor()); !e.isEmpty())
            d.empresaNombre = texto(e.constFirst(), "nombre");

    // Without groups there is nothing to filter by, so the request is skipped and formulariosGrupo
    // receives nothing. It cannot join the batch above because it needs the group ids from it.
    if (!d.gruposUsuarioIds.isEmpty()) {
        std::vector<ValorFiltro> ids;
        for (const QString& g : d.gruposUsuarioIds)
            ids.emplace_back(g);
        const auto r = co_await _cliente->desde(u"formularios_permisos_grupos"_s)
                           .select(u"formulario_id"_s)
                           .en(u"grupo_id"_s, ids)
                           .ejecutar();
        if (!vivo || !_cliente)
            co_return cerrado();
        if (!r.ok())
            co_return r.error();
        for (const auto& f : filas(r.valor()))
            d.formulariosGrupo.insert(texto(f, "formulario_id"));
    }
    co_return d;
}

// Turns the typed company name into an id. Blank text succeeds with no id, the unchanged current
// name returns the known id without a request, one match returns its id, several matches are an
// error, and no match creates the company. Because it can insert a row, call it only when the user
// is really saving.
QCoro::Task<ResultadoBackend<std::optional<QString>>>
UsuarioDetalleRepositorio::resolverEmpresaId(QString escrito, QString empresaNombre,
                                             std::optional<QString> empresaId)
{
    using namespace UsuarioDetalleRepositorioInterno;
    const QString nombre = escrito.trimmed();
    if (nombre.isEmpty())
        co_return std::optional<QString>();
    // The id is required too: a name that matches but has no id still goes through the search
    // below.
    if (nombre == empresaNombre && empresaId)
        co_return empresaId;
    if (!_cliente)
        co_return cerrado();
    QPointer<UsuarioDetalleRepositorio> vivo(this);
    const auto r = co_await _cliente->desde(u"empresas"_s)
                       .select(u"id, nombre"_s)
                       .ilike(u"nombre"_s, patronLiteral(nombre))
                       .ejecutar();
    if (!vivo || !_cliente)
        co_return cerrado();
    if (!r.ok())
        co_return r.error();
    // The exact comparison that patronLiteral makes necessary. Searching "Sol*" may also return
    // "Sola", which is dropped here. Case is ignored, so "SOL" finds "Sol" instead of creating a
    // second company.
    QList<json> iguales;
    for (const auto& f : filas(r.valor()))
        if (texto(f, "nombre").compare(nombre, Qt::CaseInsensitive) == 0)
            iguales.append(f);
    // Choosing one of several equal names could link the user to the wrong company, so the choice
    // goes back to whoever typed it.
    if (iguales.size() > 1) {
        ErrorBackend e;
        e.mensaje =
            u"Hay "_s + QString::number(iguales.size()) + u" empresas con el nombre «"_s + nombre + u"»"_s;
        co_return e;
    }
    if (iguales.size() == 1)
        co_return std::optional<QString>(texto(iguales.constFirst(), "id"));
    const json filaEmpresa{{"nombre", nombre.toStdString()},
                           {"imagen", urlLogoEmpresaPorDefecto().toStdString()}};
    // devolver is needed to learn the id the database assigned. An insert that succeeds without
    // returning a row is reported as an error below, since there would be no id to link.
    const auto nueva =
        co_await _cliente->desde(u"empresas"_s).insertar(filaEmpresa).devolver(u"id"_s).ejecutar();
    if (!vivo || !_cliente)
        co_return cerrado();
    if (!nueva.ok())
        co_return nueva.error();
    const auto f = filas(nueva.valor());
    if (f.isEmpty()) {
        ErrorBackend e;
        e.mensaje = u"La empresa nueva no se devolvió"_s;
        co_return e;
    }
    co_return std::optional<QString>(texto(f.constFirst(), "id"));
}

// Returns the row as stored after the update, or a success without a value when no row came back,
// so the caller must tell that case from a real save. The company id comes already resolved,
// normally from resolverEmpresaId. No liveness check follows the wait because no member is used
// after it.
QCoro::Task<ResultadoBackend<std::optional<json>>>
UsuarioDetalleRepositorio::actualizarUsuario(QString usuarioId, CambiosUsuario c,
                                             std::optional<QString> empresaId)
{
    using namespace UsuarioDetalleRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    const QString empresa = c.empresa.trimmed();
    // Both forms of the company are written: empresa_id holds the numeric link and procedencia the
    // trimmed typed name. Each becomes null when absent, which clears an earlier value.
    const json cambios{{"nombre", c.nombre.trimmed().toStdString()},
                       {"email", c.email.trimmed().toStdString()},
                       {"rol", c.rol.toStdString()},
                       {"empresa_id", empresaId ? json(empresaId->toLongLong()) : json(nullptr)},
                       {"procedencia", textoONulo(empresa)},
                       {"cloud_dravium_token", textoONulo(c.token.trimmed())}};
    const auto r = co_await _cliente->desde(u"usuarios"_s)
                       .actualizar(cambios)
                       .eq(u"id"_s, usuarioId)
                       .devolver()
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    const auto f = filas(r.valor());
    if (f.isEmpty())
        co_return std::optional<json>();
    co_return std::optional<json>(f.constFirst());
}

// Gives view and edit rights by writing one row for each folder that exists at this moment.
// Folders created later are not covered.
QCoro::Task<ResultadoBackend<Nada>> UsuarioDetalleRepositorio::darPermisosAdmin(QString usuarioId)
{
    using namespace UsuarioDetalleRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<UsuarioDetalleRepositorio> vivo(this);
    const auto r = co_await _cliente->desde(u"carpetas"_s).select(u"id"_s).ejecutar();
    if (!vivo || !_cliente)
        co_return cerrado();
    if (!r.ok())
        co_return r.error();
    json filasPermisos = json::array();
    for (const auto& c : filas(r.valor()))
        filasPermisos.push_back({{"usuario_id", usuarioId.toStdString()},
                                 {"carpeta_id", c.at("id")},
                                 {"puede_ver", true},
                                 {"puede_editar", true}});
    // With no folders there is nothing to write, and that counts as success.
    if (filasPermisos.empty())
        co_return Nada{};
    // The conflict key is the user and folder pair, so a folder that already has a row is updated
    // instead of failing or being duplicated.
    const auto u = co_await _cliente->desde(u"permisos_carpetas"_s)
                       .upsert(filasPermisos, u"usuario_id,carpeta_id"_s)
                       .ejecutar();
    if (!u.ok())
        co_return u.error();
    co_return Nada{};
}

// Writes whatever columns campos contains, without checking their names or values. Asking for the
// id back is what lets the code below notice that no row changed.
QCoro::Task<ResultadoBackend<Nada>> UsuarioDetalleRepositorio::guardarCampos(QString usuarioId, json campos)
{
    using namespace UsuarioDetalleRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    const auto r = co_await _cliente->desde(u"usuarios"_s)
                       .actualizar(campos)
                       .eq(u"id"_s, usuarioId)
                       .devolver(u"id"_s)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    // Sin fila devuelta no se ha guardado nada: las reglas de la tabla dejan fuera, sin error, una fila que
    // quien escribe no puede cambiar (o que ya no existe).
    if (filas(r.valor()).isEmpty()) {
        ErrorBackend e;
        e.mensaje = u"El usuario no se ha cambiado: no existe o no tienes permiso para cambiarlo"_s;
        // Set by hand, because the server answered the request without an error; callers that look
        // at the status then see a refusal.
        e.estado = 403;
        co_return e;
    }
    co_return Nada{};
}

// Uploads the file first and points the user row at it afterwards, so the row never names a file
// whose upload failed. url is filled only when both steps succeed, and enAlmacen is set when the
// upload was the step that failed.
QCoro::Task<UsuarioDetalleRepositorio::ResultadoAvatar>
UsuarioDetalleRepositorio::cambiarAvatar(QString usuarioId, QString nombreFichero, QByteArray datos,
                                         qint64 ms)
{
    using namespace UsuarioDetalleRepositorioInterno;
    ResultadoAvatar res;
    if (!_cliente) {
        res.error = cerrado();
        co_return res;
    }
    QPointer<UsuarioDetalleRepositorio> vivo(this);
    const QString ruta = rutaAvatar(usuarioId, nombreFichero, ms);
    CuboAlmacenamiento::OpcionesSubida o;
    // The type is worked out from both name and content, so a missing or misleading extension does
    // not decide it alone.
    o.tipoContenido = QMimeDatabase().mimeTypeForFileNameAndData(nombreFichero, datos).name();
    o.cacheSegundos = 3600;
    o.sobrescribir = false;
    // Kept as a local value so the same bucket serves the upload and the public address.
    const CuboAlmacenamiento cubo = _cliente->cubo(u"usuarios"_s);
    const auto subida = co_await cubo.subir(ruta, datos, o);
    if (!vivo || !_cliente) {
        res.error = cerrado();
        co_return res;
    }
    if (!subida.ok()) {
        res.error = subida.error();
        res.enAlmacen = true;
        co_return res;
    }
    const QString url = cubo.urlPublica(ruta);
    const json imagen{{"imagen", url.toStdString()}};
    const auto r =
        co_await _cliente->desde(u"usuarios"_s).actualizar(imagen).eq(u"id"_s, usuarioId).ejecutar();
    if (!r.ok()) {
        res.error = r.error();
        co_return res;
    }
    res.url = url;
    co_return res;
}

// Writes the user's own row for one folder, replacing both flags together; the caller must pass
// the current value of the flag it does not want to change.
QCoro::Task<ResultadoBackend<Nada>>
UsuarioDetalleRepositorio::guardarPermisoCarpeta(QString usuarioId, QString carpetaId, bool ver, bool editar)
{
    using namespace UsuarioDetalleRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    const json fila{{"usuario_id", usuarioId.toStdString()},
                    {"carpeta_id", carpetaId.toStdString()},
                    {"puede_ver", ver},
                    {"puede_editar", editar}};
    const auto r =
        co_await _cliente->desde(u"permisos_carpetas"_s).upsert(fila, u"usuario_id,carpeta_id"_s).ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

// Deletes the user's own row for the folder instead of setting it to false: a row with false is
// still a row of the user's own. Deleting a row that does not exist also ends in success.
QCoro::Task<ResultadoBackend<Nada>> UsuarioDetalleRepositorio::quitarOverride(QString usuarioId,
                                                                              QString carpetaId)
{
    using namespace UsuarioDetalleRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    const auto r = co_await _cliente->desde(u"permisos_carpetas"_s)
                       .borrar()
                       .eq(u"usuario_id"_s, usuarioId)
                       .eq(u"carpeta_id"_s, carpetaId)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

// Grants viewing on every folder while keeping the current edit right, and returns the number of
// rows sent. With folder 3 editable and folder 7 without rights, it writes view and edit for 3,
// view only for 7, and returns 2. It starts from permisosEfectivos because that list also includes
// folders without rights.
QCoro::Task<ResultadoBackend<int>> UsuarioDetalleRepositorio::darVerATodas(QString usuarioId)
{
    using namespace UsuarioDetalleRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<UsuarioDetalleRepositorio> vivo(this);
    const auto efectivos = co_await permisosEfectivos(usuarioId);
    if (!vivo || !_cliente)
        co_return cerrado();
    if (!efectivos.ok())
        co_return efectivos.error();
    json todas = json::array();
    for (const auto& p : efectivos.valor()) {
        // A missing or non-boolean value counts as no edit right, so unexpected data cannot widen
        // access.
        const auto editar = p.find("puede_editar");
        todas.push_back({{"usuario_id", usuarioId.toStdString()},
                         {"carpeta_id", p.value("carpeta_id", json(nullptr))},
                         {"puede_ver", true},
                         {"puede_editar", editar != p.end() && editar->is_boolean() && editar->get<bool>()}});
    }
    if (todas.empty())
        co_return 0;
    const auto r =
        co_await _cliente->desde(u"permisos_carpetas"_s).upsert(todas, u"usuario_id,carpeta_id"_s).ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return static_cast<int>(todas.size());
}

// Combines the user's own decisions with the forms granted by groups. The groups are awaited first
// because their ids filter a later query; the remaining two requests then run together.
QCoro::Task<ResultadoBackend<UsuarioDetalleRepositorio::FormulariosUsuario>>
UsuarioDetalleRepositorio::formulariosEfectivos(QString usuarioId)
{
    using namespace UsuarioDetalleRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<UsuarioDetalleRepositorio> vivo(this);
    const auto grupos = co_await _cliente->desde(u"usuarios_grupos"_s)
                            .select(u"grupo_id"_s)
                            .eq(u"usuario_id"_s, usuarioId)
                            .ejecutar();
    if (!vivo || !_cliente)
        co_return cerrado();
    if (!grupos.ok())
        co_return grupos.error();
    std::vector<ValorFiltro> ids;
    for (const auto& g : filas(grupos.valor()))
        ids.emplace_back(texto(g, "grupo_id"));
    auto propias = _cliente->desde(u"formularios_permisos_usuarios"_s)
                       .select(u"formulario_id, permitido"_s)
                       .eq(u"usuario_id"_s, usuarioId)
                       .ejecutar();
    std::optional<QCoro::Task<ResultadoBackend<RespuestaBackend>>> deGrupos;
    if (!ids.empty())
        deGrupos.emplace(_cliente->desde(u"formularios_permisos_grupos"_s)
                             .select(u"formulario_id"_s)
                             .en(u"grupo_id"_s, ids)
                             .ejecutar());
    const auto rPropias = co_await std::move(propias);
    std::optional<ResultadoBackend<RespuestaBackend>> rGrupos;
    if (deGrupos)
        rGrupos.emplace(co_await std::move(*deGrupos));
    if (!vivo || !_cliente)
        co_return cerrado();
    if (!rPropias.ok())
        co_return rPropias.error();
    if (rGrupos && !rGrupos->ok())
        co_return rGrupos->error();
    FormulariosUsuario f;
    QSet<QString> concedidos;
    for (const auto& p : filas(rPropias.valor())) {
        const auto it = p.find("permitido");
        // Only an explicit false denies. A row whose permitido is missing, null or not boolean
        // counts as granted.
        if (it != p.end() && it->is_boolean() && !it->get<bool>())
            f.denegados.insert(texto(p, "formulario_id"));
        else
            concedidos.insert(texto(p, "formulario_id"));
    }
    if (rGrupos)
        for (const auto& g : filas(rGrupos->valor()))
            f.grupo.insert(texto(g, "formulario_id"));
    // The subtraction comes last, so a personal denial beats a group grant. With 1 granted, 2 and
    // 3 from groups and 3 denied, the result is 1 and 2.
    f.efectivos = (concedidos | f.grupo) - f.denegados;
    co_return f;
}

// Sends only the wanted value; how it is stored is left to the server function, unlike folders,
// whose rows are written from here. Success carries no data, so the new sets have to be read again
// with formulariosEfectivos.
QCoro::Task<ResultadoBackend<Nada>>
UsuarioDetalleRepositorio::fijarPermisoFormulario(QString usuarioId, QString formularioId, bool valor)
{
    using namespace UsuarioDetalleRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    const json parametros{{"p_usuario_id", usuarioId.toStdString()},
                          {"p_formulario_id", formularioId.toStdString()},
                          {"p_valor", valor}};
    const auto r = co_await _cliente->rpc(u"fijar_permiso_formulario"_s, parametros);
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

// Returns one page of the access log starting at row desde. A page shorter than filasPorPagina, or
// an empty one, is a normal result.
QCoro::Task<ResultadoBackend<QList<json>>> UsuarioDetalleRepositorio::paginaAccesos(QString usuarioId,
                                                                                    qint64 desde)
{
    using namespace UsuarioDetalleRepositorioInterno;
    // El filtro se arma solo con un UUID: ningún otro texto añade condiciones a la consulta.
    const auto filtro = TextosAccesos::filtroUsuarioOActor(usuarioId);
    if (!filtro) {
        ErrorBackend e;
        e.mensaje = u"El id del usuario no es válido"_s;
        co_return e;
    }
    if (!_cliente)
        co_return cerrado();
    // Paging by position needs a stated order, otherwise pages could repeat or skip rows. Both
    // ends of the range are included, hence the minus one: with a page size of 50, desde 0 asks
    // for rows 0 to 49 and the next page starts at 50.
    const auto r = co_await _cliente->desde(u"registro_accesos"_s)
                       .select(columnasAccesos)
                       .o(*filtro)
                       .ordenar(u"creado_en"_s, false)
                       .rango(desde, desde + filasPorPagina - 1)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return filas(r.valor());
}

// Maps ids to display names with a single query for the whole list. Ids without a row are absent
// from the result, so callers need their own fallback. An empty list returns at once, even without
// a client.
QCoro::Task<ResultadoBackend<QHash<QString, QString>>>
UsuarioDetalleRepositorio::nombresUsuarios(QStringList ids)
{
    using namespace UsuarioDetalleRepositorioInterno;
    QHash<QString, QString> nombres;
    if (ids.isEmpty())
        co_return nombres;
    if (!_cliente)
        co_return cerrado();
    std::vector<ValorFiltro> valores;
    for (const QString& id : ids)
        valores.emplace_back(id);
    const auto r = co_await _cliente->desde(u"usuarios"_s)
                       .select(u"id, nombre, email"_s)
                       .en(u"id"_s, valores)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    for (const auto& u : filas(r.valor())) {
        const QString nombre = texto(u, "nombre").trimmed();
        // A name that is blank after trimming gives way to the email, which may itself be empty.
        nombres.insert(texto(u, "id"), nombre.isEmpty() ? texto(u, "email") : nombre);
    }
    co_return nombres;
}

// Returns at most five log rows, limited to the two events that count as starting a session.
// Unlike paginaAccesos, it matches only the usuario_id column. The id is validated before the
// client is checked, so a malformed one gets its own error.
QCoro::Task<ResultadoBackend<QList<json>>> UsuarioDetalleRepositorio::ultimosInicios(QString usuarioId)
{
    using namespace UsuarioDetalleRepositorioInterno;
    const auto id = TextosAccesos::uuidValido(usuarioId);
    if (!id) {
        ErrorBackend e;
        e.mensaje = u"El id del usuario no es válido"_s;
        co_return e;
    }
    if (!_cliente)
        co_return cerrado();
    const std::vector<ValorFiltro> inicios{u"inicio_sesion"_s, u"apertura_app"_s};
    // The filter uses the value returned by the validation, not the text received.
    const auto r = co_await _cliente->desde(u"registro_accesos"_s)
                       .select(columnasAccesos)
                       .eq(u"usuario_id"_s, *id)
                       .en(u"evento"_s, inicios)
                       .ordenar(u"creado_en"_s, false)
                       .limite(5)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return filas(r.valor());
}
