/*
 * Reads and changes folders, files, rights, favourite icons and cover images through a
 * ClienteBackend, in coroutines that hand back a value or an error. Rows live in tables and file
 * contents in storage buckets, and no transaction spans both, so file operations go in a fixed
 * order: copy or upload the object, change the row, then remove what is left over. A failure
 * before the row changes leaves it naming its old object; a failure afterwards costs at most a
 * spare object. Deleting a folder sends its files to the trash one by one, while renaming and
 * moving share one copy-change-remove routine.
 */
#include "AlmacenArchivos.h"

#include "ReglasAdminArchivos.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QFileInfo>
#include <QIODevice>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAlmacenArchivos, "AlmacenArchivos")

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace AlmacenArchivosInterno {

// Una línea de depuración (fuera de las corrutinas: GCC 12 no compila qCDebug dentro de ellas).
void registrar(const QString& linea)
{
    // noquote prints the text as it is; by default qCDebug puts a QString between quotes and
    // escapes it.
    qCDebug(lcAlmacenArchivos).noquote() << linea;
}

// Shared answer for coroutines that find the client gone, or the store destroyed while they
// waited. It is built as a network error, so callers handle it on the same path as a lost
// connection.
ErrorBackend cerrado()
{
    return ErrorBackend::deRed(u"El almacén de archivos se cerró"_s);
}

// Error for an update or delete that the backend accepted but that touched no row. The request
// itself reports success in that case, so the refusal is built here with PostgreSQL's code for
// insufficient privilege and HTTP status 403.
ErrorBackend sinCambio(const QString& mensaje)
{
    ErrorBackend e;
    e.codigo = u"42501"_s;
    e.mensaje = mensaje;
    e.estado = 403;
    return e;
}

// Columns of a root folder as an update sends them. Name and description are trimmed, the image is
// passed on untouched. The creation call cannot reuse this object, because its function expects
// other keys, with a "p_" prefix.
json datosFila(const DatosCarpetaRaiz& d)
{
    json j = json::object();
    // toStdString gives UTF-8, the encoding nlohmann::json expects in its strings; Latin-1 bytes
    // would make serialising an accented name fail.
    j["nombre"] = d.nombre.trimmed().toStdString();
    j["descripcion"] = d.descripcion.trimmed().toStdString();
    j["imagen"] = d.imagen.toStdString();
    j["imagen_scale"] = d.escala;
    j["ver_por_defecto"] = d.verPorDefecto;
    return j;
}

} // namespace AlmacenArchivosInterno

AlmacenArchivos::AlmacenArchivos(ClienteBackend* cliente, QObject* padre) : QObject(padre), _cliente(cliente)
{}

ClienteBackend* AlmacenArchivos::cliente() const
{
    return _cliente.data();
}

// Empty when there is no client or no open session, so callers can test the string instead of the
// session.
QString AlmacenArchivos::usuarioId() const
{
    if (!_cliente || !_cliente->auth()->sesionActual())
        return {};
    return _cliente->auth()->sesionActual()->usuarioId();
}

// ---------------------------------------------------------------------------------------------
// Nombres

QString AlmacenArchivos::nombreSeguro(const QString& nombre)
{
    return RegistrosArchivos::nombreSeguro(nombre);
}

QString AlmacenArchivos::rutaObjeto(const QString& carpetaId, const QString& nombreObjeto)
{
    return RegistrosArchivos::rutaObjeto(carpetaId, nombreObjeto);
}

QString AlmacenArchivos::rutaPapelera(const QString& archivoId, const QString& nombreObjeto)
{
    return RegistrosArchivos::rutaPapelera(archivoId, nombreObjeto);
}

QString AlmacenArchivos::texto(const json& fila, const char* columna)
{
    return RegistrosArchivos::texto(fila, columna);
}

QString AlmacenArchivos::nombreObjetoDe(const json& fila)
{
    return RegistrosArchivos::nombreObjetoDe(fila);
}

QString AlmacenArchivos::textoHora(const QDateTime& momento, int microsegundos)
{
    return RegistrosArchivos::textoHora(momento, microsegundos);
}

MapaPermisos AlmacenArchivos::mapaPermisos(const json& filas)
{
    return RegistrosArchivos::mapaPermisos(filas);
}

double AlmacenArchivos::escalaImagen(const json& fila)
{
    return RegistrosArchivos::escalaImagen(fila);
}

// The backend's own message wins; a message that is empty or only spaces falls back to the generic
// text, so a screen does not show a blank error. The message is returned untrimmed.
QString AlmacenArchivos::descripcion(const ErrorBackend& error)
{
    return error.mensaje.trimmed().isEmpty() ? error.texto() : error.mensaje;
}

// Creation times sent to the backend come from here, so they share one format and one clock,
// Reloj. The trash date does not use it, since it must carry its zone.
QString AlmacenArchivos::textoAhora()
{
    return textoHora(Reloj::actual().ahora());
}

// ---------------------------------------------------------------------------------------------
// Lecturas

QCoro::Task<ResultadoBackend<QString>> AlmacenArchivos::leerRol(QString usuarioId)
{
    // Coroutine arguments in this class are taken by value: the body goes on after the caller's
    // expression has ended, and a reference to a temporary would dangle after the first co_await.
    if (!_cliente)
        co_return AlmacenArchivosInterno::cerrado();
    // No user is not an error: the answer is an empty role, without a request.
    if (usuarioId.isEmpty())
        co_return QString();
    const auto r =
        co_await _cliente->desde(u"usuarios"_s).select(u"rol"_s).eq(u"id"_s, usuarioId).unico().ejecutar();
    if (!r.ok())
        co_return r.error();
    // Nothing after the wait reads a member, so this coroutine needs no check that the store is
    // still there. Adding such a read would require the QPointer guard used in the longer ones.
    co_return texto(r->datos, "rol");
}

// Rights are worked out by a backend function, not here; the rows it returns are only turned into
// a map. cargarCarpetasRaiz looks folders up in that map by their id.
QCoro::Task<ResultadoBackend<MapaPermisos>> AlmacenArchivos::leerPermisos(QString usuarioId)
{
    if (!_cliente)
        co_return AlmacenArchivosInterno::cerrado();
    json parametros = json::object();
    parametros["p_usuario_id"] = usuarioId.toStdString();
    const auto r = co_await _cliente->rpc(u"permisos_efectivos_usuario"_s, parametros);
    if (!r.ok())
        co_return r.error();
    co_return mapaPermisos(r->datos);
}

QCoro::Task<ResultadoBackend<QList<json>>> AlmacenArchivos::cargarCarpetasRaiz(QString usuarioId)
{
    if (!_cliente)
        co_return AlmacenArchivosInterno::cerrado();
    // The store may be destroyed while the coroutine is suspended. The QPointer lives in the
    // coroutine frame and turns null then, so it has to be tested after a wait and before touching
    // any member, including _cliente.
    QPointer<AlmacenArchivos> vivo(this);
    // Las dos a la vez: las carpetas raíz y los derechos.
    auto carpetas = _cliente->desde(u"carpetas"_s).select().es(u"parent_id"_s, std::nullopt).ejecutar();
    auto permisos = leerPermisos(usuarioId);
    // Both answers are awaited before either is judged, because both requests are already under
    // way. If both fail, the error of the folders is the one returned.
    const auto filas = co_await std::move(carpetas);
    const auto mapa = co_await std::move(permisos);
    if (!vivo)
        co_return AlmacenArchivosInterno::cerrado();
    if (!filas.ok())
        co_return filas.error();
    if (!mapa.ok())
        co_return mapa.error();
    QList<json> visibles;
    if (filas->datos.is_array())
        for (const auto& fila : filas->datos) {
            // A folder is shown only if the map has an entry for it and that entry grants viewing.
            // A missing entry hides the folder, so incomplete rights show too little, not too
            // much.
            const auto p = mapa->constFind(texto(fila, "id"));
            if (p == mapa->cend() || !p->ver)
                continue;
            // The rows are const, so the rights are attached to a copy. Callers get the folder and
            // its rights in one object, under the extra key "permisos", which is not a column of
            // the row.
            json copia = fila;
            copia["permisos"] = p->aRegistro();
            visibles.append(std::move(copia));
        }
    co_return visibles;
}

// ---------------------------------------------------------------------------------------------
// Carpetas raíz

QCoro::Task<ResultadoBackend<json>> AlmacenArchivos::crearCarpetaRaiz(DatosCarpetaRaiz datos, QUuid clave)
{
    if (!_cliente)
        co_return AlmacenArchivosInterno::cerrado();
    // Creation goes through a backend function instead of a plain insert, and crearSubcarpeta
    // calls the same one with a different set of parameters.
    json p = json::object();
    p["p_nombre"] = datos.nombre.trimmed().toStdString();
    p["p_descripcion"] = datos.descripcion.trimmed().toStdString();
    p["p_imagen"] = datos.imagen.toStdString();
    p["p_imagen_scale"] = datos.escala;
    p["p_ver_por_defecto"] = datos.verPorDefecto;
    p["p_created_at"] = textoAhora().toStdString();
    // The key comes from the caller and is not generated here, so repeating a call can carry the
    // same key as the first attempt. It travels as plain UUID text, without the braces Qt adds by
    // default.
    p["p_clave"] = clave.toString(QUuid::WithoutBraces).toStdString();
    const auto r = co_await _cliente->rpc(u"crear_carpeta"_s, p, true);
    if (!r.ok())
        co_return r.error();
    // A successful status is not enough: without an object holding an id, callers would have a
    // folder they cannot open or change, so that answer is turned into an error.
    if (!r->datos.is_object() || texto(r->datos, "id").isEmpty())
        co_return ErrorBackend::deRed(u"Respuesta no válida al crear la carpeta"_s);
    co_return r->datos;
}

QCoro::Task<ResultadoBackend<Nada>> AlmacenArchivos::actualizarCarpetaRaiz(QString id, DatosCarpetaRaiz datos)
{
    if (!_cliente)
        co_return AlmacenArchivosInterno::cerrado();
    const json cambios = AlmacenArchivosInterno::datosFila(datos);
    // devolver asks for the ids of the changed rows. Without it, an update that matched nothing
    // would look the same as one that worked.
    const auto r = co_await _cliente->desde(u"carpetas"_s)
                       .actualizar(cambios)
                       .eq(u"id"_s, id)
                       .devolver(u"id"_s)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    // Sin fila devuelta, las reglas de fila no la dejaron cambiar (o ya no existe).
    if (!r->datos.is_array() || r->datos.empty())
        co_return AlmacenArchivosInterno::sinCambio(u"No se pudo actualizar la carpeta"_s);
    co_return Nada{};
}

// Creates a folder below padreId, with icon and colours where a root folder has an image and its
// scale. The description is sent empty, as subfolders are not given one here.
QCoro::Task<ResultadoBackend<json>> AlmacenArchivos::crearSubcarpeta(QString padreId, DatosSubcarpeta datos,
                                                                     QUuid clave)
{
    if (!_cliente)
        co_return AlmacenArchivosInterno::cerrado();
    json p = json::object();
    p["p_nombre"] = datos.nombre.trimmed().toStdString();
    p["p_descripcion"] = "";
    p["p_ver_por_defecto"] = datos.verPorDefecto;
    p["p_created_at"] = textoAhora().toStdString();
    // A blank parent becomes JSON null, not an empty string: root folders are the rows whose
    // parent_id is null, which is what cargarCarpetasRaiz filters on. For example "  " gives null,
    // while "15" is sent as "15".
    p["p_parent_id"] = padreId.trimmed().isEmpty() ? json(nullptr) : json(padreId.toStdString());
    p["p_icono_codepoint"] = datos.icono;
    p["p_color_icono"] = datos.colorIcono;
    p["p_color_fondo_icono"] = datos.colorFondo;
    p["p_clave"] = clave.toString(QUuid::WithoutBraces).toStdString();
    const auto r = co_await _cliente->rpc(u"crear_carpeta"_s, p, true);
    if (!r.ok())
        co_return r.error();
    if (!r->datos.is_object() || texto(r->datos, "id").isEmpty())
        co_return ErrorBackend::deRed(u"Respuesta no válida al crear la carpeta"_s);
    co_return r->datos;
}

// Sends only the columns a subfolder's form can change. Description and parent are left out, so
// the update keeps them as they are; changing the parent is the job of moverSubcarpeta.
QCoro::Task<ResultadoBackend<Nada>> AlmacenArchivos::actualizarSubcarpeta(QString id, DatosSubcarpeta datos)
{
    if (!_cliente)
        co_return AlmacenArchivosInterno::cerrado();
    json cambios = json::object();
    cambios["nombre"] = datos.nombre.trimmed().toStdString();
    cambios["icono_codepoint"] = datos.icono;
    cambios["color_icono"] = datos.colorIcono;
    cambios["color_fondo_icono"] = datos.colorFondo;
    cambios["ver_por_defecto"] = datos.verPorDefecto;
    const auto r = co_await _cliente->desde(u"carpetas"_s)
                       .actualizar(cambios)
                       .eq(u"id"_s, id)
                       .devolver(u"id"_s)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    if (!r->datos.is_array() || r->datos.empty())
        co_return AlmacenArchivosInterno::sinCambio(u"No se pudo actualizar la carpeta"_s);
    co_return Nada{};
}

// The request has no user filter, so which favourites come back is up to the backend. The codes
// are returned in the order received.
QCoro::Task<ResultadoBackend<QList<int>>> AlmacenArchivos::leerIconosFavoritos()
{
    if (!_cliente)
        co_return AlmacenArchivosInterno::cerrado();
    const auto r = co_await _cliente->desde(u"iconos_favoritos"_s).select(u"icono_codepoint"_s).ejecutar();
    if (!r.ok())
        co_return r.error();
    QList<int> codigos;
    if (r->datos.is_array())
        for (const auto& fila : r->datos) {
            // A row without the column, or with a null or non-integer value, is skipped instead of
            // failing the whole list; get<int> on such a value would throw.
            const auto it = fila.find("icono_codepoint");
            if (it != fila.end() && it->is_number_integer())
                codigos.append(it->get<int>());
        }
    co_return codigos;
}

// Inserts one favourite without looking first whether it exists. If the backend refuses a repeated
// code, that error reaches the caller unchanged.
QCoro::Task<ResultadoBackend<Nada>> AlmacenArchivos::marcarIconoFavorito(int codigo)
{
    if (!_cliente)
        co_return AlmacenArchivosInterno::cerrado();
    // The double braces matter: nlohmann reads a list of string-and-value pairs as an object, so
    // code 57345 gives {"icono_codepoint": 57345}.
    const json fila = {{"icono_codepoint", codigo}};
    const auto r = co_await _cliente->desde(u"iconos_favoritos"_s).insertar(fila).ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

// Deletes by code and does not ask for the deleted rows, so removing an icon that was not a
// favourite counts as success.
QCoro::Task<ResultadoBackend<Nada>> AlmacenArchivos::quitarIconoFavorito(int codigo)
{
    if (!_cliente)
        co_return AlmacenArchivosInterno::cerrado();
    const auto r =
        co_await _cliente->desde(u"iconos_favoritos"_s).borrar().eq(u"icono_codepoint"_s, codigo).ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

// Uploads a cover and returns its public address, which is what the folder row keeps as its image.
// The object is named after the current time in milliseconds: at 1700000000000 the path is
// "carpetas/1700000000000.jpg". quitarPortada relies on this shape, one name directly under
// "carpetas/".
QCoro::Task<ResultadoBackend<QString>> AlmacenArchivos::subirPortada(QByteArray jpeg)
{
    if (!_cliente)
        co_return AlmacenArchivosInterno::cerrado();
    const QString ruta =
        u"carpetas/"_s + QString::number(Reloj::actual().ahora().toMSecsSinceEpoch()) + u".jpg"_s;
    CuboAlmacenamiento::OpcionesSubida o;
    o.tipoContenido = u"image/jpeg"_s;
    o.cacheSegundos = 3600;
    // Two covers uploaded in the same millisecond would get the same path. Overwriting is turned
    // off so that the second one cannot replace the image of another folder.
    o.sobrescribir = false;
    const CuboAlmacenamiento cubo = _cliente->cubo(cuboCarpetas);
    const auto r = co_await cubo.subir(ruta, jpeg, o);
    if (!r.ok())
        co_return r.error();
    co_return cubo.urlPublica(ruta);
}

QString AlmacenArchivos::urlPortadaPorDefecto() const
{
    if (!_cliente)
        return {};
    return _cliente->cubo(cuboCarpetas).urlPublica(portadaPorDefecto);
}

// Best-effort clean-up of a replaced cover. It returns nothing, and a failed deletion is only
// logged, because the folder no longer depends on that object.
QCoro::Task<> AlmacenArchivos::quitarPortada(QString url)
{
    if (!_cliente)
        co_return;
    // Only addresses under this bucket's own "carpetas/" prefix are accepted. An image hosted
    // elsewhere, or the bare prefix with no name after it, is left alone.
    const QString prefijo = _cliente->cubo(cuboCarpetas).urlPublica(u"carpetas/"_s);
    if (!url.startsWith(prefijo) || url.size() == prefijo.size())
        co_return;
    // Turns the address back into a bucket path by cutting everything before "carpetas/". With a
    // prefix of 60 characters, of which "carpetas/" takes the last 9, the cut is at 51 and leaves,
    // for example, "carpetas/1700000000000.jpg".
    const QString ruta = url.mid(prefijo.size() - QStringLiteral("carpetas/").size());
    // Accepts a single name directly under the folder; 9 is the length of "carpetas/". So
    // "carpetas/a.jpg" passes, while "carpetas/b/a.jpg" and "carpetas/../a.jpg" are ignored and
    // nothing is deleted.
    if (ruta.contains(u"/.."_s) || ruta.mid(9).contains(u'/'))
        co_return;
    const CuboAlmacenamiento cubo = _cliente->cubo(cuboCarpetas);
    const QStringList rutas{ruta};
    const auto r = co_await cubo.borrar(rutas);
    if (!r.ok())
        AlmacenArchivosInterno::registrar(u"[AlmacenArchivos] La portada anterior se queda: "_s +
                                          r.error().texto());
}

// ---------------------------------------------------------------------------------------------
// Borrado de un árbol

QCoro::Task<ResultadoBackend<ObjetoMovido>> AlmacenArchivos::enviarAPapelera(json fila, QString ruta)
{
    using namespace AlmacenArchivosInterno;
    // Sends one file to the trash in three steps: copy the object, mark the row through the
    // backend function, remove the live object. A failed last step still counts as success, with
    // the storage error kept in sinQuitar for the caller to log or ignore.
    if (!_cliente)
        co_return cerrado();
    QPointer<AlmacenArchivos> vivo(this);
    const QString id = texto(fila, "id");
    const QString objeto = nombreObjetoDe(fila);
    const QString carpeta = texto(fila, "carpeta_id");
    const QString vivoEn = rutaObjeto(carpeta, objeto);
    const QString papelera = rutaPapelera(id, objeto);
    const CuboAlmacenamiento cubo = _cliente->cubo(cuboArchivos);
    // Primero la copia en la papelera. Un objeto que ya no está no impide marcar la fila; otro fallo para
    // aquí, con la fila y su objeto como estaban.
    bool copiado = false;
    // A row without a folder has no live path to copy from, so only the row is marked. copiado
    // stays false, which also skips both later deletions.
    if (!carpeta.isEmpty()) {
        const auto copia = co_await cubo.copiar(vivoEn, papelera);
        if (!vivo || !_cliente)
            co_return cerrado();
        if (!copia.ok() && copia.error().estado != 404)
            co_return copia.error();
        copiado = copia.ok();
    }
    json p = json::object();
    // The id is passed on as the JSON value it came in, so a number stays a number. A row without
    // an id sends null.
    p["p_id"] = fila.value("id", json());
    // Un instante con su zona: la edad en la papelera y la purga no dependen de la zona de quien borra.
    p["p_eliminado_en"] = ReglasAdminArchivos::textoHoraConZona(Reloj::actual().ahora()).toStdString();
    // This is the readable path of folder names, such as "Obras / 2024", not a storage path. It
    // keeps a record of where the file was even after its folder rows are deleted.
    p["p_ruta_eliminada"] = ruta.toStdString();
    const auto r = co_await _cliente->rpc(u"enviar_a_papelera"_s, p);
    if (!vivo || !_cliente)
        co_return cerrado();
    if (!r.ok()) {
        // La fila sigue viva con su objeto: la copia de la papelera sobra.
        if (copiado) {
            const QStringList sobrante{papelera};
            const auto quitada = co_await cubo.borrar(sobrante);
            if (!vivo || !_cliente)
                co_return cerrado();
            if (!quitada.ok())
                registrar(u"[AlmacenArchivos] Sobra en la papelera "_s + papelera + u": "_s +
                          quitada.error().texto());
        }
        co_return r.error();
    }
    ObjetoMovido hecho;
    // The live object is removed only when a copy was really made. After a 404 there is nothing to
    // remove, and a second deletion would only add a misleading error.
    if (copiado) {
        const QStringList aQuitar{vivoEn};
        const auto borrado = co_await cubo.borrar(aQuitar);
        if (!vivo || !_cliente)
            co_return cerrado();
        if (!borrado.ok())
            hecho.sinQuitar = borrado.error();
    }
    co_return hecho;
}

// Deletes a folder tree from the bottom up: first each child folder, complete, then this folder's
// active files, then its own row. The first error stops everything, and what was already sent to
// the trash or deleted stays that way; calling again goes on with what is left.
QCoro::Task<ResultadoBackend<Nada>> AlmacenArchivos::eliminarCarpetaRecursiva(QString carpetaId,
                                                                              QStringList nombres)
{
    using namespace AlmacenArchivosInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<AlmacenArchivos> vivo(this);
    const auto hijas = co_await _cliente->desde(u"carpetas"_s)
                           .select(u"id, nombre"_s)
                           .eq(u"parent_id"_s, carpetaId)
                           .ejecutar();
    if (!vivo || !_cliente)
        co_return cerrado();
    if (!hijas.ok())
        co_return hijas.error();
    if (hijas->datos.is_array())
        for (const auto& hija : hijas->datos) {
            // Each child gets its own copy of the path with its name added: from ["Obras"], the
            // child "2024" receives ["Obras", "2024"], and siblings do not see each other's names.
            QStringList ruta = nombres;
            ruta.append(texto(hija, "nombre"));
            const auto r = co_await eliminarCarpetaRecursiva(texto(hija, "id"), ruta);
            if (!vivo || !_cliente)
                co_return cerrado();
            if (!r.ok())
                co_return r.error();
        }
    const auto archivos = co_await _cliente->desde(u"archivos"_s)
                              .select(u"id, nombre, safe_name, carpeta_id"_s)
                              .eq(u"carpeta_id"_s, carpetaId)
                              .eq(u"activo"_s, true)
                              .ejecutar();
    if (!vivo || !_cliente)
        co_return cerrado();
    if (!archivos.ok())
        co_return archivos.error();
    const QString ruta = nombres.join(u" / "_s);
    if (archivos->datos.is_array())
        for (const auto& fila : archivos->datos) {
            const auto r = co_await enviarAPapelera(fila, ruta);
            if (!vivo || !_cliente)
                co_return cerrado();
            if (!r.ok())
                co_return r.error();
        }
    // The row goes last: as long as it exists, an interrupted deletion can be found and repeated
    // from the same folder. An empty answer means the row was not deleted, and is reported as a
    // refusal.
    const auto borrada =
        co_await _cliente->desde(u"carpetas"_s).borrar().eq(u"id"_s, carpetaId).devolver(u"id"_s).ejecutar();
    if (!vivo || !_cliente)
        co_return cerrado();
    if (!borrada.ok())
        co_return borrada.error();
    if (!borrada->datos.is_array() || borrada->datos.empty())
        co_return sinCambio(u"No se pudo eliminar la carpeta"_s);
    co_return Nada{};
}

// Deletes a tree like eliminarCarpetaRecursiva, but handles this folder's files before its
// children, takes them in id order, logs objects that could not be removed, and tells in which
// folder it stopped. nombres is the path of names down to and including this folder.
QCoro::Task<Resultado<Nada, FalloBorrado>> AlmacenArchivos::eliminarSubcarpeta(QString carpetaId,
                                                                               QStringList nombres)
{
    using namespace AlmacenArchivosInterno;
    using R = Resultado<Nada, FalloBorrado>;
    // Name reported with an error: the last of the path, or the id when the caller gave no names.
    // For ["Obras", "2024"] it is "2024".
    const QString aqui = nombres.isEmpty() ? carpetaId : nombres.last();
    // The lambda captures aqui by reference. That holds across waits because both live in the same
    // coroutine frame; it must not be handed to anything that outlives this call.
    const auto fallo = [&aqui](ErrorBackend e) { return R::fallo(FalloBorrado{std::move(e), aqui}); };
    if (!_cliente)
        co_return fallo(cerrado());
    QPointer<AlmacenArchivos> vivo(this);
    // 1. Los archivos vivos de la carpeta, a la papelera uno tras otro.
    const auto archivos = co_await _cliente->desde(u"archivos"_s)
                              .select(u"id, nombre, safe_name, carpeta_id"_s)
                              .eq(u"carpeta_id"_s, carpetaId)
                              .eq(u"activo"_s, true)
                              .ordenar(u"id"_s)
                              .ejecutar();
    if (!vivo || !_cliente)
        co_return fallo(cerrado());
    if (!archivos.ok())
        co_return fallo(archivos.error());
    const QString ruta = nombres.join(u" / "_s);
    if (archivos->datos.is_array())
        for (const auto& fila : archivos->datos) {
            const auto r = co_await enviarAPapelera(fila, ruta);
            if (!vivo || !_cliente)
                co_return fallo(cerrado());
            if (!r.ok())
                co_return fallo(r.error());
            // A live object left behind does not stop the deletion: its row is already in the
            // trash, together with the copy, so a log line is enough.
            if (r->sinQuitar)
                registrar(u"[AlmacenArchivos] Objeto de más en "_s + carpetaId + u": "_s +
                          r->sinQuitar->texto());
        }
    // 2. Las hijas, cada una entera antes de la siguiente.
    const auto hijas = co_await _cliente->desde(u"carpetas"_s)
                           .select(u"id, nombre"_s)
                           .eq(u"parent_id"_s, carpetaId)
                           .ejecutar();
    if (!vivo || !_cliente)
        co_return fallo(cerrado());
    if (!hijas.ok())
        co_return fallo(hijas.error());
    if (hijas->datos.is_array())
        for (const auto& hija : hijas->datos) {
            QStringList debajo = nombres;
            debajo.append(texto(hija, "nombre"));
            auto r = co_await eliminarSubcarpeta(texto(hija, "id"), debajo);
            if (!vivo || !_cliente)
                co_return fallo(cerrado());
            // Returned as it is, not through fallo: wrapping it would replace the name of the
            // nested folder that failed with the name of this one.
            if (!r.ok())
                co_return r;
        }
    // 3. La fila de la carpeta, ya sin nada debajo.
    const auto borrada =
        co_await _cliente->desde(u"carpetas"_s).borrar().eq(u"id"_s, carpetaId).devolver(u"id"_s).ejecutar();
    if (!vivo || !_cliente)
        co_return fallo(cerrado());
    if (!borrada.ok())
        co_return fallo(borrada.error());
    if (!borrada->datos.is_array() || borrada->datos.empty())
        co_return fallo(sinCambio(u"No se pudo eliminar la carpeta"_s));
    co_return Nada{};
}

// Shared core of renaming and moving a file: copy the object to its new path, point the row at it,
// delete the old object. origen and destino must differ, since the last step deletes origen and
// would otherwise destroy the only copy. Both callers rule out equal paths before they get here.
QCoro::Task<ResultadoBackend<ObjetoMovido>>
AlmacenArchivos::copiarCambiarQuitar(QString origen, QString destino, json idFila, json cambios)
{
    using namespace AlmacenArchivosInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<AlmacenArchivos> vivo(this);
    const CuboAlmacenamiento cubo = _cliente->cubo(cuboArchivos);
    // Sin copia, nada cambia.
    const auto copia = co_await cubo.copiar(origen, destino);
    if (!vivo || !_cliente)
        co_return cerrado();
    if (!copia.ok())
        co_return copia.error();
    // The filter on activo makes the update miss a file that was sent to the trash in the
    // meantime; it then counts as not changed, and the copy is undone below.
    const auto r = co_await _cliente->desde(u"archivos"_s)
                       .actualizar(cambios)
                       .eq(u"id"_s, idFila)
                       .eq(u"activo"_s, true)
                       .devolver(u"id"_s)
                       .ejecutar();
    if (!vivo || !_cliente)
        co_return cerrado();
    // Two cases share the undo: the request failed, or it worked but changed no row. Only the
    // error differs afterwards: the backend's own in the first case, a refusal built here in the
    // second.
    if (!r.ok() || !r->datos.is_array() || r->datos.empty()) {
        // La fila sigue nombrando el objeto viejo: la copia sobra.
        const QStringList sobrante{destino};
        const auto quitada = co_await cubo.borrar(sobrante);
        if (!vivo || !_cliente)
            co_return cerrado();
        if (!quitada.ok())
            registrar(u"[AlmacenArchivos] Sobra la copia "_s + destino + u": "_s + quitada.error().texto());
        if (!r.ok())
            co_return r.error();
        co_return sinCambio(u"Sin derecho a cambiar este archivo"_s);
    }
    ObjetoMovido hecho;
    const QStringList aQuitar{origen};
    const auto borrado = co_await cubo.borrar(aQuitar);
    if (!vivo || !_cliente)
        co_return cerrado();
    // The row already names the new object, so a failed removal is reported inside a successful
    // result and does not make the rename or move fail.
    if (!borrado.ok())
        hecho.sinQuitar = borrado.error();
    co_return hecho;
}

// Changes the visible name and, when the safe name derived from it also changes, the stored
// object. The check for an occupied name comes before any copy, because the copy goes to a path
// that another file's row might already be using.
QCoro::Task<ResultadoBackend<ObjetoMovido>> AlmacenArchivos::renombrarArchivo(json fila, QString nuevoNombre)
{
    using namespace AlmacenArchivosInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<AlmacenArchivos> vivo(this);
    const QString carpeta = texto(fila, "carpeta_id");
    const QString viejo = nombreObjetoDe(fila);
    const QString nuevo = nombreSeguro(nuevoNombre);
    const json id = fila.value("id", json());
    json cambios = json::object();
    cambios["nombre"] = nuevoNombre.toStdString();
    cambios["safe_name"] = nuevo.toStdString();
    if (nuevo == viejo) {
        // El mismo objeto: copiarlo sobre sí mismo y quitarlo lo perdería. Solo cambia la fila.
        const auto r = co_await _cliente->desde(u"archivos"_s)
                           .actualizar(cambios)
                           .eq(u"id"_s, id)
                           .eq(u"activo"_s, true)
                           .devolver(u"id"_s)
                           .ejecutar();
        if (!vivo || !_cliente)
            co_return cerrado();
        if (!r.ok())
            co_return r.error();
        if (!r->datos.is_array() || r->datos.empty())
            co_return sinCambio(u"Sin derecho a cambiar este archivo"_s);
        co_return ObjetoMovido{};
    }
    // The file's own id is left out of the search, so a row that already answers to the new object
    // name does not block its own rename. An id that is not an integer leaves nothing out.
    std::optional<qint64> propio;
    if (id.is_number_integer())
        propio = id.get<qint64>();
    const auto dueno = co_await duenoNombreObjeto(carpeta, nuevo, propio);
    if (!vivo || !_cliente)
        co_return cerrado();
    if (!dueno.ok())
        co_return dueno.error();
    // Builds the same kind of error a unique constraint would give: PostgreSQL's code for a
    // duplicate key with HTTP status 409. Callers can then treat both in one way.
    if (dueno.valor()) {
        ErrorBackend e;
        e.codigo = u"23505"_s;
        e.estado = 409;
        e.mensaje = u"ya hay otro archivo con ese nombre en la carpeta"_s;
        co_return e;
    }
    // The object path contains the folder and the object name, so the stored public address has to
    // change in the same update as the name.
    const QString destino = rutaObjeto(carpeta, nuevo);
    cambios["url"] = _cliente->cubo(cuboArchivos).urlPublica(destino).toStdString();
    co_return co_await copiarCambiarQuitar(rutaObjeto(carpeta, viejo), destino, id, cambios);
}

// Moves a file to another folder, keeping its visible and object names. Only carpeta_id and url
// change in the row.
QCoro::Task<ResultadoBackend<ObjetoMovido>> AlmacenArchivos::moverArchivo(json fila, QString destinoId)
{
    using namespace AlmacenArchivosInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<AlmacenArchivos> vivo(this);
    const QString carpeta = texto(fila, "carpeta_id");
    // Same folder means same path: going on would copy the object onto itself and then delete it.
    // Nothing to do counts as success.
    if (carpeta == destinoId)
        co_return ObjetoMovido{};
    const QString objeto = nombreObjetoDe(fila);
    // No id is left out of the search here: the file is still in its old folder, so any owner
    // found in the target is a different file.
    const auto dueno = co_await duenoNombreObjeto(destinoId, objeto);
    if (!vivo || !_cliente)
        co_return cerrado();
    if (!dueno.ok())
        co_return dueno.error();
    if (dueno.valor()) {
        ErrorBackend e;
        e.codigo = u"23505"_s;
        e.estado = 409;
        e.mensaje = u"ya hay un archivo con ese nombre en el destino"_s;
        co_return e;
    }
    const QString destino = rutaObjeto(destinoId, objeto);
    json cambios = json::object();
    cambios["carpeta_id"] = destinoId.toStdString();
    cambios["url"] = _cliente->cubo(cuboArchivos).urlPublica(destino).toStdString();
    co_return co_await copiarCambiarQuitar(rutaObjeto(carpeta, objeto), destino, fila.value("id", json()),
                                           cambios);
}

// Tells whether putting movidaId under destinoId would close a loop, by climbing from the
// destination through its parents. With A > B > C, moving A into C climbs C, B, A and gives true;
// moving C into A finds only A, which has no parent, and gives false. A folder moved into itself
// gives true without a request.
QCoro::Task<ResultadoBackend<bool>> AlmacenArchivos::esCiclo(QString movidaId, QString destinoId)
{
    using namespace AlmacenArchivosInterno;
    QPointer<AlmacenArchivos> vivo(this);
    QString actual = destinoId;
    // Tope: un ciclo ya guardado no cuelga la subida.
    for (int nivel = 0; nivel < 1000; ++nivel) {
        if (actual == movidaId)
            co_return true;
        const auto fila = co_await leerCarpeta(actual);
        if (!vivo)
            co_return cerrado();
        if (!fila.ok())
            co_return fila.error();
        // A parent that cannot be found ends the climb like a root does: movidaId was not met on
        // the way, so there is no loop to report.
        if (!fila.valor())
            co_return false;
        actual = texto(*fila.valor(), "parent_id");
        if (actual.isEmpty())
            co_return false;
    }
    // Reached after 1000 levels without finding a root. Answering true treats the move as a loop.
    co_return true;
}

// Changes only parent_id; files below need no change, since their paths use the id of their own
// folder. Loops are not looked for here: esCiclo is the separate question to ask first.
QCoro::Task<ResultadoBackend<Nada>> AlmacenArchivos::moverSubcarpeta(QString id, QString destinoId)
{
    using namespace AlmacenArchivosInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<AlmacenArchivos> vivo(this);
    json cambios = json::object();
    cambios["parent_id"] = destinoId.toStdString();
    const auto r = co_await _cliente->desde(u"carpetas"_s)
                       .actualizar(cambios)
                       .eq(u"id"_s, id)
                       .devolver(u"id"_s)
                       .ejecutar();
    if (!vivo || !_cliente)
        co_return cerrado();
    if (!r.ok())
        co_return r.error();
    if (!r->datos.is_array() || r->datos.empty())
        co_return sinCambio(u"Sin derecho a mover esta carpeta"_s);
    co_return Nada{};
}

// Finds which active file of a folder already uses an object name, or nothing if it is free. If
// several do, the lowest id is returned. excepto leaves one file out, for a file asking about its
// own new name.
QCoro::Task<ResultadoBackend<std::optional<qint64>>>
AlmacenArchivos::duenoNombreObjeto(QString carpetaId, QString nombreObjeto, std::optional<qint64> excepto)
{
    if (!_cliente)
        co_return AlmacenArchivosInterno::cerrado();
    QPointer<AlmacenArchivos> vivo(this);
    // Las que lo tienen escrito y, aparte, las que no tienen `safe_name` (su nombre de objeto sale de su
    // nombre); dos consultas: el nombre va como valor de un filtro, nunca dentro de una lista "or".
    auto escritas = _cliente->desde(u"archivos"_s)
                        .select(u"id, nombre, safe_name"_s)
                        .eq(u"carpeta_id"_s, carpetaId)
                        .eq(u"activo"_s, true)
                        .eq(u"safe_name"_s, nombreObjeto)
                        .ordenar(u"id"_s)
                        .ejecutar();
    auto sinNombre = _cliente->desde(u"archivos"_s)
                         .select(u"id, nombre, safe_name"_s)
                         .eq(u"carpeta_id"_s, carpetaId)
                         .eq(u"activo"_s, true)
                         .es(u"safe_name"_s, std::nullopt)
                         .ordenar(u"id"_s)
                         .ejecutar();
    // Both queries were started before this first wait, so they overlap. Both are awaited before
    // any error is looked at.
    const auto a = co_await std::move(escritas);
    const auto b = co_await std::move(sinNombre);
    if (!vivo)
        co_return AlmacenArchivosInterno::cerrado();
    if (!a.ok())
        co_return a.error();
    if (!b.ok())
        co_return b.error();
    std::optional<qint64> dueno;
    // The two lists are merged by keeping the smallest id. If the first gives 7 and 12 and the
    // second gives 4 with a matching name, the owner is 4.
    for (const json* filas : {&a->datos, &b->datos}) {
        if (!filas->is_array())
            continue;
        for (const auto& fila : *filas) {
            const auto id = fila.value("id", json());
            if (!id.is_number_integer() || (excepto && id.get<qint64>() == *excepto))
                continue;
            // The name is compared again because the second query returns all rows without
            // safe_name, whatever their name is; only those whose derived object name matches
            // count.
            if (nombreObjetoDe(fila) == nombreObjeto && (!dueno || id.get<qint64>() < *dueno))
                dueno = id.get<qint64>();
        }
    }
    co_return dueno;
}

// Picks the image rows and pairs each gallery entry, still without an address, with its storage
// path. Keeping the path apart lets the caller sign them all in one request.
QList<std::pair<EntradaGaleria, QString>> AlmacenArchivos::imagenesDe(const nlohmann::ordered_json& filas)
{
    static const QStringList extensiones = {u"jpg"_s, u"jpeg"_s, u"png"_s, u"gif"_s};
    QList<std::pair<EntradaGaleria, QString>> imagenes;
    if (!filas.is_array())
        return imagenes;
    for (const auto& fila : filas) {
        const QString nombre = texto(fila, "nombre");
        // The type is judged by the visible name, after its last dot and ignoring case:
        // "Plano.v2.JPG" gives "jpg" and is kept, while "Plano" has no dot and is skipped.
        const auto punto = nombre.lastIndexOf(u'.');
        if (punto < 0 || !extensiones.contains(nombre.mid(punto + 1).toLower()))
            continue;
        EntradaGaleria entrada;
        entrada.nombre = nombre;
        imagenes.append({entrada, rutaObjeto(texto(fila, "carpeta_id"), nombreObjetoDe(fila))});
    }
    return imagenes;
}

// Gallery of a folder, ordered by id. It filters the rows with imagenesDe and then fills in a
// signed address for each image.
QCoro::Task<ResultadoBackend<QList<EntradaGaleria>>> AlmacenArchivos::imagenesCarpeta(QString carpetaId)
{
    if (!_cliente)
        co_return AlmacenArchivosInterno::cerrado();
    QPointer<AlmacenArchivos> vivo(this);
    const auto filas = co_await _cliente->desde(u"archivos"_s)
                           .select(u"nombre, safe_name, carpeta_id"_s)
                           .eq(u"carpeta_id"_s, carpetaId)
                           .eq(u"activo"_s, true)
                           .ordenar(u"id"_s)
                           .ejecutar();
    if (!vivo || !_cliente)
        co_return AlmacenArchivosInterno::cerrado();
    if (!filas.ok())
        co_return filas.error();
    const auto imagenes = imagenesDe(filas->datos);
    QList<EntradaGaleria> galeria;
    // A folder without images ends here with an empty gallery, which avoids asking storage to sign
    // an empty list.
    if (imagenes.isEmpty())
        co_return galeria;
    QStringList rutas;
    for (const auto& [entrada, ruta] : imagenes)
        rutas.append(ruta);
    const auto urls = co_await CuboAlmacenamiento(_cliente, cuboArchivos).crearUrlsFirmadas(rutas, 3600);
    if (!vivo || !_cliente)
        co_return AlmacenArchivosInterno::cerrado();
    if (!urls.ok())
        co_return urls.error();
    for (const auto& [entrada, ruta] : imagenes) {
        EntradaGaleria e = entrada;
        // Addresses are looked up by path, so the order in which storage answered does not matter;
        // the gallery keeps the order of the rows.
        e.url = urls->value(ruta);
        galeria.append(std::move(e));
    }
    co_return galeria;
}

// Same gallery, with the error already turned into text for callers that only display it.
QCoro::Task<Resultado<QList<EntradaGaleria>, QString>> AlmacenArchivos::galeria(QString carpetaId)
{
    auto r = co_await imagenesCarpeta(std::move(carpetaId));
    if (!r.ok())
        co_return Resultado<QList<EntradaGaleria>, QString>::fallo(descripcion(r.error()));
    co_return std::move(r).valor();
}

// ---------------------------------------------------------------------------------------------
// Navegador de carpetas

namespace AlmacenArchivosInterno {

// Copies a JSON array into a QList. Anything that is not an array, such as null, gives an empty
// list and not an error.
QList<json> lista(const json& filas)
{
    QList<json> r;
    if (filas.is_array())
        for (const auto& f : filas)
            r.append(f);
    return r;
}

// Sin diacríticos (como el nombre de objeto) y en minúsculas, sin tocar nada más.
QString claveNombre(const QString& nombre)
{
    // Form D splits an accented letter into the letter and its mark, so dropping the marks leaves
    // the plain letter: "Año.PDF" becomes "ano.pdf". Spaces, dots and other signs stay, so "a b"
    // and "ab" remain different names.
    const QString descompuesto = nombre.normalized(QString::NormalizationForm_D);
    QString base;
    base.reserve(descompuesto.size());
    for (const QChar c : descompuesto)
        if (c.category() != QChar::Mark_NonSpacing)
            base += c;
    return base.normalized(QString::NormalizationForm_C).toLower();
}

} // namespace AlmacenArchivosInterno

// Separates "not found" from "failed": an unknown id, or one the backend does not show, gives a
// success holding an empty optional. esCiclo depends on that difference to end its climb.
QCoro::Task<ResultadoBackend<std::optional<json>>> AlmacenArchivos::leerCarpeta(QString id)
{
    if (!_cliente)
        co_return AlmacenArchivosInterno::cerrado();
    QPointer<AlmacenArchivos> vivo(this);
    const auto r = co_await _cliente->desde(u"carpetas"_s)
                       .select(u"id, nombre, parent_id"_s)
                       .eq(u"id"_s, id)
                       .limite(1)
                       .ejecutar();
    if (!vivo)
        co_return AlmacenArchivosInterno::cerrado();
    if (!r.ok())
        co_return r.error();
    if (!r->datos.is_array() || r->datos.empty())
        co_return std::optional<json>();
    co_return std::optional<json>(r->datos[0]);
}

// Active files only, with all their columns and in no requested order; callers that need an order
// have to sort them.
QCoro::Task<ResultadoBackend<QList<json>>> AlmacenArchivos::archivosDe(QString carpetaId)
{
    if (!_cliente)
        co_return AlmacenArchivosInterno::cerrado();
    QPointer<AlmacenArchivos> vivo(this);
    const auto r = co_await _cliente->desde(u"archivos"_s)
                       .select(u"*"_s)
                       .eq(u"carpeta_id"_s, carpetaId)
                       .eq(u"activo"_s, true)
                       .ejecutar();
    if (!vivo)
        co_return AlmacenArchivosInterno::cerrado();
    if (!r.ok())
        co_return r.error();
    co_return AlmacenArchivosInterno::lista(r->datos);
}

// Direct children only, with the columns needed to draw and edit them. The parent is left out
// because the caller already knows it.
QCoro::Task<ResultadoBackend<QList<json>>> AlmacenArchivos::subcarpetasDe(QString carpetaId)
{
    if (!_cliente)
        co_return AlmacenArchivosInterno::cerrado();
    QPointer<AlmacenArchivos> vivo(this);
    const auto r =
        co_await _cliente->desde(u"carpetas"_s)
            .select(u"id, nombre, ver_por_defecto, icono_codepoint, color_icono, color_fondo_icono"_s)
            .eq(u"parent_id"_s, carpetaId)
            .ejecutar();
    if (!vivo)
        co_return AlmacenArchivosInterno::cerrado();
    if (!r.ok())
        co_return r.error();
    co_return AlmacenArchivosInterno::lista(r->datos);
}

// Signs the path of the row's object. Nothing of this store is used after the wait, so no check is
// needed there.
QCoro::Task<ResultadoBackend<QString>> AlmacenArchivos::enlaceFirmado(json fila, qint64 segundos)
{
    if (!_cliente)
        co_return AlmacenArchivosInterno::cerrado();
    const QString ruta = rutaObjeto(texto(fila, "carpeta_id"), nombreObjetoDe(fila));
    co_return co_await CuboAlmacenamiento(_cliente, cuboArchivos).crearUrlFirmada(ruta, segundos);
}

// Downloads through a short-lived signed address, writing straight into destino. The device is not
// owned here and must stay open until the task ends. After a failure it may already hold part of
// the content.
QCoro::Task<ResultadoBackend<Nada>>
AlmacenArchivos::descargarArchivo(json fila, QIODevice* destino,
                                  ClienteBackend::OpcionesTransferencia opciones)
{
    QPointer<AlmacenArchivos> vivo(this);
    // The link is used at once, so it only has to last long enough to start the transfer.
    // enlaceFirmado also covers the case of a missing client.
    const auto url = co_await enlaceFirmado(std::move(fila), 60);
    if (!vivo || !_cliente)
        co_return AlmacenArchivosInterno::cerrado();
    if (!url.ok())
        co_return url.error();
    const auto r = co_await _cliente->descargarEn(QUrl(url.valor()), destino, std::move(opciones));
    if (!vivo)
        co_return AlmacenArchivosInterno::cerrado();
    // Status 0 means that no HTTP answer arrived, so the network text is used. Any other status
    // outside 200 to 299 is an answer from storage and is translated as a storage error.
    if (r.estado == 0)
        co_return ErrorBackend::deRed(r.errorRed);
    if (r.estado < 200 || r.estado >= 300)
        co_return CuboAlmacenamiento::error(r);
    co_return Nada{};
}

// Decides whether two files count as the same when uploading: case and accents are ignored, so
// "Informe Año.pdf" and "informe ano.PDF" match.
bool AlmacenArchivos::mismoNombre(const QString& a, const QString& b)
{
    return AlmacenArchivosInterno::claveNombre(a) == AlmacenArchivosInterno::claveNombre(b);
}

// Returns the name itself if it is free, or the first free variant with a number before the
// extension. With "plano.pdf" and "plano_1.pdf" taken, "plano.pdf" becomes "plano_2.pdf".
QString AlmacenArchivos::nombreObjetoLibre(const QString& nombreObjeto, const QSet<QString>& ocupados)
{
    if (!ocupados.contains(nombreObjeto))
        return nombreObjeto;
    // La extensión es lo que sigue al último punto que no abre el nombre (".bashrc" no tiene).
    const auto punto = nombreObjeto.lastIndexOf(u'.');
    // A dot at position 0 does not start an extension, so a taken ".bashrc" becomes ".bashrc_1".
    // Only the last extension is kept apart: "a.tar.gz" becomes "a.tar_1.gz".
    const QString base = punto > 0 ? nombreObjeto.left(punto) : nombreObjeto;
    const QString extension = punto > 0 ? nombreObjeto.mid(punto) : QString();
    // The loop needs no limit: each candidate is different and the set is finite, so a free one
    // always turns up.
    for (int n = 1;; ++n) {
        const QString candidato = base + u'_' + QString::number(n) + extension;
        if (!ocupados.contains(candidato))
            return candidato;
    }
}

// Text explaining why an upload failed. Network errors are tested first, because they have no
// useful status to show even when they happened during the storage step.
QString AlmacenArchivos::motivoError(const FalloSubida& fallo)
{
    const ErrorBackend& e = fallo.error;
    if (e.esDeRed())
        return e.mensaje.isEmpty() ? e.texto() : e.mensaje;
    // Storage errors carry their HTTP status after the message, for instance "Payload too large
    // (413)", which tells them apart from errors of the tables.
    if (fallo.delAlmacenamiento)
        return e.mensaje + u" ("_s + QString::number(e.estado) + u')';
    return e.mensaje.isEmpty() ? e.texto() : e.mensaje;
}

QCoro::Task<Resultado<json, FalloSubida>>
AlmacenArchivos::guardarArchivoSubido(QString carpetaId, QString nombre, QIODevice* origen,
                                      ClienteBackend::OpcionesTransferencia opciones)
{
    using namespace AlmacenArchivosInterno;
    // Saves an upload: find the files it replaces, choose an object name, upload, then swap the
    // rows in a single backend call. The second value of FalloSubida is true only when the upload
    // itself failed; motivoError uses it to choose the wording. origen is borrowed and must
    // outlive the task.
    if (!_cliente)
        co_return FalloSubida{cerrado(), false};
    QPointer<AlmacenArchivos> vivo(this);
    // Por id: "la primera fila del mismo nombre" es la más antigua, no la que el plan de la consulta dé
    // primero (sin orden, un índice por nombre de objeto la cambiaba).
    const auto filas = co_await _cliente->desde(u"archivos"_s)
                           .select(u"id, nombre, safe_name"_s)
                           .eq(u"carpeta_id"_s, carpetaId)
                           .eq(u"activo"_s, true)
                           .ordenar(u"id"_s)
                           .ejecutar();
    if (!vivo || !_cliente)
        co_return FalloSubida{cerrado(), false};
    if (!filas.ok())
        co_return FalloSubida{filas.error(), false};
    // Duplicados (en el orden del backend) y los nombres de objeto de los demás archivos vivos.
    json duplicados = json::array();
    QStringList viejos;
    QSet<QString> ocupados;
    for (const auto& f : lista(filas->datos)) {
        // Files with the same visible name are going to be replaced, so their object names are not
        // counted as occupied and the upload may reuse one. Names of the other files are, since
        // overwriting those would destroy unrelated content.
        if (mismoNombre(texto(f, "nombre"), nombre)) {
            duplicados.push_back(f.value("id", json()));
            viejos.append(nombreObjetoDe(f));
        } else {
            ocupados.insert(nombreObjetoDe(f));
        }
    }
    const QString objeto = nombreObjetoLibre(nombreSeguro(nombre), ocupados);
    const QString ruta = rutaObjeto(carpetaId, objeto);

    CuboAlmacenamiento::OpcionesSubida subida;
    subida.cacheSegundos = 3600;
    // Overwriting is needed because the chosen path may be that of the file being replaced.
    // Objects of the other active files cannot be hit: their names were excluded when choosing
    // this one.
    subida.sobrescribir = true;
    const auto subido = co_await CuboAlmacenamiento(_cliente, cuboArchivos)
                            .subirDesde(ruta, origen, subida, std::move(opciones));
    if (!vivo || !_cliente)
        co_return FalloSubida{cerrado(), false};
    if (!subido.ok())
        co_return FalloSubida{subido.error(), true};

    json p = json::object();
    p["p_carpeta_id"] = carpetaId.toStdString();
    p["p_nombre"] = nombre.toStdString();
    p["p_safe_name"] = objeto.toStdString();
    p["p_url"] = CuboAlmacenamiento(_cliente, cuboArchivos).urlPublica(ruta).toStdString();
    p["p_created_at"] = textoAhora().toStdString();
    // The ids to replace travel with the new row, so the backend receives the whole swap in one
    // call. An empty array means that nothing is replaced.
    p["p_duplicados"] = duplicados;
    const auto escrita = co_await _cliente->rpc(u"reemplazar_archivo"_s, p, true);
    if (!vivo || !_cliente)
        co_return FalloSubida{cerrado(), false};
    if (!escrita.ok()) {
        // Las filas siguen como estaban: el objeto nuevo sobra si no es el de una de ellas.
        if (!viejos.contains(objeto)) {
            // Example: replacing a row stored as "plano_1.pdf" with an object "plano.pdf" that
            // nobody used leaves "plano.pdf" without a row, so it is deleted. Had both names been
            // equal, deleting would leave the old row without content.
            QStringList nueva;
            nueva.append(ruta);
            const auto quitado = co_await CuboAlmacenamiento(_cliente, cuboArchivos).borrar(nueva);
            if (!vivo)
                co_return FalloSubida{cerrado(), false};
            if (!quitado.ok())
                registrar(u"[archivos] No se pudo quitar "_s + ruta + u": "_s + quitado.error().texto());
        }
        // The caller gets the error of the row change, whether or not the clean-up worked; a
        // failed clean-up is only logged.
        co_return FalloSubida{escrita.error(), false};
    }
    // Con las filas ya escritas, los objetos viejos (no el que se acaba de subir) sobran.
    QStringList sobran;
    for (const QString& v : viejos)
        if (v != objeto && !sobran.contains(rutaObjeto(carpetaId, v)))
            sobran.append(rutaObjeto(carpetaId, v));
    if (!sobran.isEmpty()) {
        const auto quitados = co_await CuboAlmacenamiento(_cliente, cuboArchivos).borrar(sobran);
        if (!vivo)
            co_return FalloSubida{cerrado(), false};
        if (!quitados.ok())
            registrar(u"[archivos] No se pudieron quitar los objetos viejos: "_s + quitados.error().texto());
    }
    // At this point the new row and its object are in place, so old objects that could not be
    // removed do not turn the upload into a failure. The caller receives what the backend function
    // returned.
    co_return escrita->datos;
}
