/*
 * Keeps rows of the `archivos` table and the stored objects they point to in step, and runs the
 * trash over both. Table reads advance by id and folder listings by offset, with several requests
 * in flight where the order can be kept. The scan compares rows with listings; separate calls look
 * for an object, point a row at it or upload new bytes. A row and its object can't change in one
 * transaction, so replacing and restoring make a copy before they overwrite or remove anything.
 * The coroutines share only `_almacen`, a guarded pointer, and check it again after a wait before
 * they reuse it.
 */
#include "AdminArchivosRepositorio.h"

#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QLoggingCategory>

#include <algorithm>
#include <deque>
#include <vector>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

Q_LOGGING_CATEGORY(lcAdminArchivos, "AdminArchivosRepositorio")

namespace AdminArchivosRepositorioInterno {

// The result of a coroutine whose repository or store has gone; it takes the form of a network
// error, so callers get it through the same path as a failed request.
ErrorBackend cerradoAdmin()
{
    return ErrorBackend::deRed(u"El almacén de archivos se cerró"_s);
}

// Gives a refusal decided here the shape of a backend error, with code and status 409. It serves
// both a name already taken and a write that returned no row, so only the message tells them
// apart.
ErrorBackend rechazoAdmin(const QString& mensaje)
{
    ErrorBackend e;
    e.codigo = u"23505"_s;
    e.estado = 409;
    e.mensaje = mensaje;
    return e;
}

void anotarAdmin(const QString& linea)
{
    qCDebug(lcAdminArchivos).noquote() << linea;
}

// Anything but an array gives an empty list, so callers can walk the result without checking its
// type.
QList<json> filasDe(const json& datos)
{
    QList<json> r;
    if (datos.is_array())
        for (const auto& f : datos)
            r.append(f);
    return r;
}

// Los nombres de objeto (no las carpetas, de id nulo) de una página de un listado.
void anadirNombres(const json& pagina, QSet<QString>& nombres)
{
    // A page that isn't an array adds nothing; the caller ends its loop on the same condition.
    if (!pagina.is_array())
        return;
    for (const auto& o : pagina)
        if (o.is_object() && o.contains("id") && !o["id"].is_null() && o.contains("name") &&
            o["name"].is_string())
            nombres.insert(QString::fromStdString(o["name"].get<std::string>()));
}

} // namespace AdminArchivosRepositorioInterno

// The store isn't owned: `_almacen` is a QPointer and turns null when the store is destroyed,
// which is why the coroutines test it as well as their own life.
AdminArchivosRepositorio::AdminArchivosRepositorio(AlmacenArchivos* almacen, QObject* padre)
    : QObject(padre), _almacen(almacen)
{}

// Restoring and deleting for good both take the path from here, so they act on the same object for
// a given row.
QString AdminArchivosRepositorio::rutaPapeleraDe(const json& fila)
{
    return AlmacenArchivos::rutaPapelera(AlmacenArchivos::texto(fila, "id"),
                                         AlmacenArchivos::nombreObjetoDe(fila));
}

// ---------------------------------------------------------------------------------------------
// Buscador

// Las filas de `consulta` (ya ordenada por id) con id mayor que `desde` y, con `hasta`, a lo sumo `hasta`,
// página a página por el id de la última leída hasta una corta: cada página lee solo sus filas (con un
// desplazamiento, la base recorría todas las anteriores). Reanuda en el hilo de la interfaz; tras cada espera
// comprueba que el repositorio sigue vivo.
QCoro::Task<ResultadoBackend<QList<json>>>
AdminArchivosRepositorio::leerTramo(ConsultaTabla consulta, json desde, std::optional<qint64> hasta)
{
    using namespace AdminArchivosRepositorioInterno;
    // Lives in the coroutine frame, so it can still be read after `this` is destroyed. In the
    // checks below `!vivo` must come first: `_almacen` is a member and can't be touched once the
    // repository is gone.
    QPointer<AdminArchivosRepositorio> vivo(this);
    QList<json> filas;
    for (;;) {
        // The filters change the query in place, so each round starts from a fresh copy; otherwise
        // the `gt` and limit of earlier pages would pile up on `consulta`.
        auto pagina = consulta;
        pagina.gt(u"id"_s, ValorFiltro(desde)).limite(tamanoPagina);
        if (hasta)
            pagina.lte(u"id"_s, *hasta);
        const auto r = co_await pagina.ejecutar();
        if (!vivo || !_almacen)
            co_return cerradoAdmin();
        if (!r.ok())
            co_return r.error();
        const qsizetype antes = filas.size();
        if (r->datos.is_array())
            for (const auto& f : r->datos)
                filas.append(f);
        // Only this page's rows are counted, not the accumulated list. A short page ends the
        // reading, and testing that first also keeps `back()` away from an empty list: a full page
        // guarantees at least one row.
        const qsizetype leidas = filas.size() - antes;
        if (leidas < tamanoPagina || !filas.back().is_object() || !filas.back().contains("id"))
            break;
        // The next page begins strictly after this id, which relies on `consulta` being sorted by
        // id. When there is an upper bound, an id that can't be read as an integer counts as
        // having reached it and ends the loop.
        desde = filas.back()["id"];
        // La última del tramo ya leída: no hace falta otra página para saber que acabó.
        if (hasta && FilasBackend::entero64(desde).value_or(*hasta) >= *hasta)
            break;
    }
    co_return filas;
}

// La primera página trae la cuenta exacta. Con ids enteros, lo que queda tras ella se parte por id en
// `paginasEnVuelo` tramos entre su último id y el mayor, que se leen a la vez y se juntan en orden; con ids
// de texto, un solo tramo. Reanuda en el hilo de la interfaz; tras cada espera comprueba que el repositorio
// sigue vivo.
QCoro::Task<ResultadoBackend<QList<json>>> AdminArchivosRepositorio::leerTodas(QString tabla,
                                                                               QString columnas, bool activos)
{
    using namespace AdminArchivosRepositorioInterno;
    if (!_almacen || !_almacen->cliente())
        co_return cerradoAdmin();
    QPointer<AdminArchivosRepositorio> vivo(this);
    // Shared by the page reads and the search for the highest id, so both look at the same set of
    // rows. Only `archivos` is filtered by `activo`; for other tables the `activos` argument has
    // no effect.
    const auto base = [this, &tabla, activos](const QString& columnasLeidas) {
        auto c = _almacen->cliente()->desde(tabla).select(columnasLeidas);
        if (tabla == u"archivos"_s)
            c.eq(u"activo"_s, activos);
        return c;
    };
    auto consulta = base(columnas);
    consulta.ordenar(u"id"_s);
    auto primera = consulta;
    // Range and count go on a copy, since `consulta` is used again for the segments, which set
    // their own bounds and limit.
    primera.rango(0, tamanoPagina - 1).contar();
    const auto r0 = co_await primera.ejecutar();
    if (!vivo || !_almacen)
        co_return cerradoAdmin();
    if (!r0.ok())
        co_return r0.error();
    QList<json> filas = filasDe(r0->datos);
    // Without a count from the backend the total is taken to be what was read, so the first page
    // is returned as the whole result.
    const qint64 total = r0->cuenta.value_or(filas.size());
    if (filas.size() < tamanoPagina || filas.size() >= total || !filas.back().is_object())
        co_return filas;
    const json ultimo = filas.back().value("id", json());
    // Text ids can't be split by arithmetic, so the remainder is read as one open segment, each
    // page waiting for the one before.
    if (!ultimo.is_number_integer()) {
        auto tramo = leerTramo(consulta, ultimo, std::nullopt);
        auto resto = co_await std::move(tramo);
        if (!vivo || !_almacen)
            co_return cerradoAdmin();
        if (!resto.ok())
            co_return resto.error();
        filas.append(std::move(resto.valor()));
        co_return filas;
    }
    // El mayor id que se leería.
    auto mayor = base(u"id"_s);
    // Descending order with a limit of one brings just the highest id, the upper end of the last
    // segment. Rows added later with higher ids stay out of this reading.
    mayor.ordenar(u"id"_s, false).limite(1);
    const auto rm = co_await mayor.ejecutar();
    if (!vivo || !_almacen)
        co_return cerradoAdmin();
    if (!rm.ok())
        co_return rm.error();
    const auto fin = rm->datos.is_array() && !rm->datos.empty()
                         ? FilasBackend::entero64(rm->datos[0].value("id", json()))
                         : std::nullopt;
    const qint64 inicio = ultimo.get<qint64>();
    // No readable highest id, or none beyond the first page, leaves nothing to split.
    if (!fin || *fin <= inicio)
        co_return filas;
    // Tramos de páginas enteras si los ids van seguidos (lo normal): cada página sale llena y ninguna de más.
    const qint64 paginasQueQuedan = (total - filas.size() + tamanoPagina - 1) / tamanoPagina;
    // At least one segment, and no more than the remaining pages, so a short remainder doesn't
    // open needless requests.
    const qint64 tramos = std::clamp<qint64>(paginasQueQuedan, 1, paginasEnVuelo);
    // Pages per segment are rounded up, then turned into ids. With 9500 consecutive ids, the first
    // page leaves 8500 rows: 9 pages, 4 segments at most, (9 + 3) / 4 = 3 pages, so 3000 ids each.
    // The loop then makes (1000, 4000], (4000, 7000] and (7000, 9500], and stops after three
    // because the end has been reached.
    const qint64 idsPorTramo = (paginasQueQuedan + tramos - 1) / tramos * tamanoPagina;
    std::vector<QCoro::Task<ResultadoBackend<QList<json>>>> lecturas;
    qint64 desde = inicio;
    for (qint64 t = 1; t <= tramos && desde < *fin; ++t) {
        // En long double, sin desbordar con ids cerca de los extremos.
        const bool ultimo = t == tramos || static_cast<long double>(*fin) - desde <= idsPorTramo;
        // The last segment always runs to `*fin`, however wide. With gaps in the ids the span can
        // exceed what the page count suggests, and this keeps the tail from being left out.
        const qint64 hasta = ultimo ? *fin : desde + idsPorTramo;
        // A QCoro task starts running when it is created, so this line already sends the request.
        // Segments exclude their lower id and include the upper one, so neighbours neither repeat
        // nor skip the row on the border.
        lecturas.push_back(leerTramo(consulta, json(desde), hasta));
        desde = hasta;
    }
    // Waiting in creation order, not in order of arrival, keeps the joined list sorted by id. The
    // first failed segment discards the whole reading: a partial list is never returned.
    for (auto& lectura : lecturas) {
        auto r = co_await std::move(lectura);
        if (!vivo || !_almacen)
            co_return cerradoAdmin();
        if (!r.ok())
            co_return r.error();
        filas.append(std::move(r.valor()));
    }
    co_return filas;
}

// Las tres lecturas salen juntas; la de la papelera solo pide la cuenta.
QCoro::Task<ResultadoBackend<CargaAdminArchivos>> AdminArchivosRepositorio::cargarTodo()
{
    using namespace AdminArchivosRepositorioInterno;
    if (!_almacen || !_almacen->cliente())
        co_return cerradoAdmin();
    QPointer<AdminArchivosRepositorio> vivo(this);
    auto cuentaPapelera = _almacen->cliente()->desde(u"archivos"_s).select(u"id"_s).eq(u"activo"_s, false);
    // Asks for the count alone, since the rows of the trash aren't needed here.
    cuentaPapelera.contar(true);
    // The three tasks are created before the first `co_await`; waiting on each one as it is
    // created would make them run one after another.
    auto archivos = leerTodas(u"archivos"_s, u"*"_s, true);
    auto carpetas = leerTodas(u"carpetas"_s, u"id, nombre, parent_id"_s, true);
    auto papelera = cuentaPapelera.ejecutar();
    auto ra = co_await archivos;
    auto rc = co_await carpetas;
    const auto rp = co_await papelera;
    // One check is enough for the three waits, as nothing between them touches the repository.
    if (!vivo || !_almacen)
        co_return cerradoAdmin();
    if (!ra.ok())
        co_return ra.error();
    if (!rc.ok())
        co_return rc.error();
    if (!rp.ok())
        co_return rp.error();
    CargaAdminArchivos carga;
    carga.archivos = std::move(ra.valor());
    carga.carpetas = std::move(rc.valor());
    carga.enPapelera = rp->cuenta.value_or(0);
    co_return carga;
}

// Página a página hasta una corta. Tras cada espera comprueba que el repositorio sigue vivo.
QCoro::Task<ResultadoBackend<QSet<QString>>> AdminArchivosRepositorio::nombresObjetos(QString carpetaId)
{
    using namespace AdminArchivosRepositorioInterno;
    if (!_almacen || !_almacen->cliente())
        co_return cerradoAdmin();
    QPointer<AdminArchivosRepositorio> vivo(this);
    const CuboAlmacenamiento cubo = _almacen->cliente()->cubo(AlmacenArchivos::cuboArchivos);
    QSet<QString> nombres;
    // Advances by offset: with 250 entries it asks at 0, 100 and 200 and stops at the page of 50.
    // With exactly 200, a third, empty page marks the end.
    for (int desde = 0;; desde += tamanoListado) {
        CuboAlmacenamiento::OpcionesListado opciones;
        opciones.limite = tamanoListado;
        opciones.desplazamiento = desde;
        const auto pagina = co_await cubo.listar(carpetaId, opciones);
        if (!vivo || !_almacen)
            co_return cerradoAdmin();
        if (!pagina.ok())
            co_return pagina.error();
        anadirNombres(pagina.valor(), nombres);
        // Compares the raw size of the page, not the names added: folders also take up places in
        // it, and counting names alone would end the listing too soon.
        if (!pagina.valor().is_array() || static_cast<int>(pagina.valor().size()) < tamanoListado)
            break;
    }
    co_return nombres;
}

// ---------------------------------------------------------------------------------------------
// Escaneo

// Grupos por carpeta en orden de aparición; una ventana de `listadosEnVuelo` listados: el grupo siguiente
// sale en cuanto se ha entregado el primero de la ventana. Tras cada espera comprueba que el repositorio
// sigue vivo y, si no, acaba sin entregar nada más.
QCoro::Task<> AdminArchivosRepositorio::escanear(QVector<ReglasAdminArchivos::FilaBuscador> filas,
                                                 QSet<QString> carpetasCargadas, AlGrupo alGrupo)
{
    namespace RAdm = ReglasAdminArchivos;
    // The tasks of the window and the caller's callback can both outlast the repository, so this
    // guard is consulted after each of them.
    QPointer<AdminArchivosRepositorio> vivo(this);
    QStringList orden;
    QHash<QString, QVector<int>> grupos;
    // Groups hold indexes into `filas`, and `orden` keeps the first appearance of each folder
    // because a QHash has no order of its own.
    for (int i = 0; i < filas.size(); ++i) {
        const QString& carpeta = filas[i].carpetaId;
        auto it = grupos.find(carpeta);
        if (it == grupos.end()) {
            orden.append(carpeta);
            it = grupos.insert(carpeta, {});
        }
        it->append(i);
    }
    // One place in the window. `listado` is empty when there is nothing to list, and such a group
    // still waits its turn so that delivery keeps the order of `orden`.
    struct EnVuelo
    {
        QString carpeta;
        bool existe = false;
        std::optional<QCoro::Task<ResultadoBackend<QSet<QString>>>> listado;
    };
    std::deque<EnVuelo> ventana;
    int siguiente = 0;
    const auto lanzar = [&]() {
        while (siguiente < orden.size() && static_cast<int>(ventana.size()) < listadosEnVuelo) {
            EnVuelo e;
            e.carpeta = orden[siguiente++];
            // Rows without a folder, or with one that wasn't loaded, are judged as having no
            // folder and cost no request.
            e.existe = !e.carpeta.isEmpty() && carpetasCargadas.contains(e.carpeta);
            if (e.existe)
                e.listado.emplace(nombresObjetos(e.carpeta));
            ventana.push_back(std::move(e));
        }
    };
    lanzar();
    while (!ventana.empty()) {
        // Taken out of the queue before waiting, which frees its place; `lanzar` fills it only
        // after the group has been delivered. With six folders, the fifth listing starts once the
        // first has been handed over.
        EnVuelo actual = std::move(ventana.front());
        ventana.pop_front();
        RAdm::ListadoCarpeta listado;
        listado.existe = actual.existe;
        if (actual.listado) {
            const auto r = co_await *actual.listado;
            if (!vivo)
                co_return;
            // A failed listing doesn't stop the scan: its text goes to `estadoDe` for the rows of
            // that folder, and the following groups carry on.
            if (r.ok())
                listado.nombres = r.valor();
            else
                listado.error = AlmacenArchivos::descripcion(r.error());
        }
        QHash<QString, RAdm::EstadoArchivo> estados;
        for (int i : grupos.value(actual.carpeta))
            estados.insert(filas[i].id, RAdm::estadoDe(filas[i], listado));
        // The callback is the caller's code and may destroy the repository, hence the check right
        // after it, before `lanzar` calls a member function.
        alGrupo(estados);
        if (!vivo)
            co_return;
        // Refilling before the loop condition is evaluated means that an empty window can only
        // mean that no folders remain.
        lanzar();
    }
}

// Su carpeta primero y después las demás, una a una; la primera que lo tiene decide. Tras cada espera
// comprueba que el repositorio sigue vivo.
QCoro::Task<ResultadoBackend<HallazgoObjeto>> AdminArchivosRepositorio::buscarObjeto(QString archivoId,
                                                                                     QString carpetaPropia,
                                                                                     QString candidato,
                                                                                     QStringList carpetas)
{
    using namespace AdminArchivosRepositorioInterno;
    QPointer<AdminArchivosRepositorio> vivo(this);
    // The row's own folder is searched even if it isn't in `carpetas`, and is left out of the rest
    // so that it isn't listed twice.
    QStringList recorrido{carpetaPropia};
    for (const QString& c : carpetas)
        if (c != carpetaPropia)
            recorrido.append(c);
    for (const QString& carpeta : recorrido) {
        const auto nombres = co_await nombresObjetos(carpeta);
        if (!vivo || !_almacen)
            co_return cerradoAdmin();
        // A folder whose listing fails is passed over like one without the object, so an empty
        // finding doesn't prove that every folder was read. An error in the owner query below does
        // end the search.
        if (!nombres.ok() || !nombres->contains(candidato))
            continue;
        // Ese objeto puede ser ya el de otra fila viva: apuntar ahí haría que dos filas compartieran uno.
        const std::optional<qint64> excepto = archivoId.toLongLong();
        const auto dueno = co_await _almacen->duenoNombreObjeto(carpeta, candidato, excepto);
        if (!vivo || !_almacen)
            co_return cerradoAdmin();
        if (!dueno.ok())
            co_return dueno.error();
        // An occupied object also ends the search: the folder is returned with `ocupado` set, and
        // later folders aren't tried.
        HallazgoObjeto h;
        h.carpetaId = carpeta;
        h.ocupado = dueno.valor().has_value();
        co_return h;
    }
    co_return HallazgoObjeto{};
}

QCoro::Task<ResultadoBackend<Nada>>
AdminArchivosRepositorio::repararReferencia(QString archivoId, QString safeName, QString carpetaId)
{
    using namespace AdminArchivosRepositorioInterno;
    if (!_almacen || !_almacen->cliente())
        co_return cerradoAdmin();
    QPointer<AdminArchivosRepositorio> vivo(this);
    json cambios = json::object();
    cambios["safe_name"] = safeName.toStdString();
    cambios["carpeta_id"] = carpetaId.toStdString();
    auto consulta = _almacen->cliente()->desde(u"archivos"_s).actualizar(cambios);
    // Asking for the id back is how a write that matched no row is noticed: the request itself
    // succeeds, but the list comes back empty and is turned into a refusal.
    consulta.eq(u"id"_s, archivoId).devolver(u"id"_s);
    const auto r = co_await consulta.ejecutar();
    if (!vivo)
        co_return cerradoAdmin();
    if (!r.ok())
        co_return r.error();
    if (!r->datos.is_array() || r->datos.empty())
        co_return rechazoAdmin(u"la fila no se pudo cambiar"_s);
    co_return Nada{};
}

// Lo que haya en la ruta se copia antes a la papelera de la fila (un 404: no había nada); después la subida
// con sobrescritura y la fila. Tras cada espera comprueba que el repositorio sigue vivo.
QCoro::Task<ResultadoBackend<QString>>
AdminArchivosRepositorio::reemplazar(QString archivoId, QString carpetaId, QString safeName, QByteArray datos)
{
    using namespace AdminArchivosRepositorioInterno;
    if (!_almacen || !_almacen->cliente())
        co_return cerradoAdmin();
    QPointer<AdminArchivosRepositorio> vivo(this);
    const CuboAlmacenamiento cubo = _almacen->cliente()->cubo(AlmacenArchivos::cuboArchivos);
    const QString ruta = AlmacenArchivos::rutaObjeto(carpetaId, safeName);
    // The time in milliseconds gives successive replacements of the same row different names, so
    // an earlier saved copy isn't the target of the next one.
    const QString guardado = AlmacenArchivos::rutaPapelera(
        archivoId,
        u"reemplazado-"_s + QString::number(Reloj::actual().ahora().toMSecsSinceEpoch()) + u'-' + safeName);
    const auto copia = co_await cubo.copiar(ruta, guardado);
    if (!vivo || !_almacen)
        co_return cerradoAdmin();
    // Any failure other than "not found" stops here, before the upload: overwriting without a
    // saved copy would lose the previous content. The 404 may come as the status or as the code,
    // so both are examined.
    if (!copia.ok() && copia.error().estado != 404 && copia.error().codigo != u"404"_s)
        co_return copia.error();
    CuboAlmacenamiento::OpcionesSubida subida;
    subida.cacheSegundos = 3600;
    subida.sobrescribir = true;
    const auto subido = co_await cubo.subir(ruta, datos, subida);
    if (!vivo || !_almacen)
        co_return cerradoAdmin();
    if (!subido.ok())
        co_return subido.error();
    const QString url = cubo.urlPublica(ruta);
    // The row is written last, once the object is in place. If this write fails, the new bytes are
    // already at the path and the previous ones remain in the trash copy.
    json cambios = json::object();
    cambios["safe_name"] = safeName.toStdString();
    cambios["url"] = url.toStdString();
    auto consulta = _almacen->cliente()->desde(u"archivos"_s).actualizar(cambios);
    consulta.eq(u"id"_s, archivoId).devolver(u"id"_s);
    const auto r = co_await consulta.ejecutar();
    if (!vivo)
        co_return cerradoAdmin();
    if (!r.ok())
        co_return r.error();
    if (!r->datos.is_array() || r->datos.empty())
        co_return rechazoAdmin(u"la fila no se pudo cambiar"_s);
    co_return url;
}

// ---------------------------------------------------------------------------------------------
// Papelera

// Las filas y después, juntas, las carpetas y los usuarios que nombran (una lista vacía no pregunta).
QCoro::Task<ResultadoBackend<CargaPapelera>> AdminArchivosRepositorio::cargarPapelera()
{
    using namespace AdminArchivosRepositorioInterno;
    if (!_almacen || !_almacen->cliente())
        co_return cerradoAdmin();
    QPointer<AdminArchivosRepositorio> vivo(this);
    auto consulta = _almacen->cliente()->desde(u"archivos"_s).select(u"*"_s).eq(u"activo"_s, false);
    consulta.ordenar(u"eliminado_en"_s, false);
    const auto r = co_await consulta.ejecutar();
    if (!vivo || !_almacen)
        co_return cerradoAdmin();
    if (!r.ok())
        co_return r.error();
    CargaPapelera carga;
    carga.filas = filasDe(r->datos);
    // Sets, so that a folder or user named by many rows is asked for once.
    QSet<QString> idsCarpetas, idsUsuarios;
    for (const auto& f : carga.filas) {
        if (const QString c = AlmacenArchivos::texto(f, "carpeta_id"); !c.isEmpty())
            idsCarpetas.insert(c);
        if (const QString u = AlmacenArchivos::texto(f, "eliminado_por"); !u.isEmpty())
            idsUsuarios.insert(u);
    }
    const auto lista = [](const QSet<QString>& ids) {
        std::vector<ValorFiltro> v;
        for (const QString& id : ids)
            v.emplace_back(id);
        return v;
    };
    // Empty optionals stand for queries not made. Both are started before either is awaited, so
    // they run at the same time.
    std::optional<QCoro::Task<ResultadoBackend<RespuestaBackend>>> carpetas, usuarios;
    if (!idsCarpetas.isEmpty()) {
        auto c = _almacen->cliente()->desde(u"carpetas"_s).select(u"id, nombre"_s);
        c.en(u"id"_s, lista(idsCarpetas));
        carpetas.emplace(c.ejecutar());
    }
    if (!idsUsuarios.isEmpty()) {
        auto u = _almacen->cliente()->desde(u"usuarios"_s).select(u"id, nombre"_s);
        u.en(u"id"_s, lista(idsUsuarios));
        usuarios.emplace(u.ejecutar());
    }
    for (auto* tarea : {&carpetas, &usuarios}) {
        if (!*tarea)
            continue;
        const auto leidas = co_await **tarea;
        if (!vivo)
            co_return cerradoAdmin();
        if (!leidas.ok())
            co_return leidas.error();
        // The address of the task tells which map to fill. An id the backend doesn't return simply
        // has no entry, so whoever reads the map must allow for a missing name.
        auto& mapa = tarea == &carpetas ? carga.carpetas : carga.usuarios;
        for (const auto& f : filasDe(leidas->datos))
            mapa.insert(AlmacenArchivos::texto(f, "id"), AlmacenArchivos::texto(f, "nombre"));
    }
    co_return carga;
}

QCoro::Task<ResultadoBackend<PurgaPapelera>> AdminArchivosRepositorio::purgar()
{
    using namespace AdminArchivosRepositorioInterno;
    if (!_almacen || !_almacen->cliente())
        co_return cerradoAdmin();
    QPointer<AdminArchivosRepositorio> vivo(this);
    const auto r = co_await _almacen->cliente()->invocar(u"purgar-papelera"_s);
    if (!vivo)
        co_return cerradoAdmin();
    if (!r.ok())
        co_return r.error();
    PurgaPapelera p;
    const json& cuerpo = r->json;
    // A missing or mistyped field leaves its default: zero purged and an empty list of failures,
    // not an error.
    if (cuerpo.is_object() && cuerpo.contains("purgados") && cuerpo["purgados"].is_number_integer())
        p.purgados = cuerpo["purgados"].get<qint64>();
    if (cuerpo.is_object() && cuerpo.contains("fallidos") && cuerpo["fallidos"].is_array())
        for (const auto& id : cuerpo["fallidos"])
            if (id.is_number_integer())
                p.fallidos.append(id.get<qint64>());
    co_return p;
}

// Copia, fila y quitar el de la papelera; si la fila no se reactiva, se quita la copia. Tras cada espera
// comprueba que el repositorio sigue vivo.
QCoro::Task<ResultadoBackend<Nada>> AdminArchivosRepositorio::restaurar(json fila)
{
    using namespace AdminArchivosRepositorioInterno;
    if (!_almacen || !_almacen->cliente())
        co_return cerradoAdmin();
    QPointer<AdminArchivosRepositorio> vivo(this);
    const QString id = AlmacenArchivos::texto(fila, "id");
    const QString carpeta = AlmacenArchivos::texto(fila, "carpeta_id");
    const QString objeto = AlmacenArchivos::nombreObjetoDe(fila);
    const std::optional<qint64> excepto = id.toLongLong();
    // Checked before copying, because the destination is built from the same folder and name and
    // may belong to a live row. The row's own id is passed as the exception.
    const auto dueno = co_await _almacen->duenoNombreObjeto(carpeta, objeto, excepto);
    if (!vivo || !_almacen)
        co_return cerradoAdmin();
    if (!dueno.ok())
        co_return dueno.error();
    if (dueno.valor())
        co_return rechazoAdmin(u"ya hay un archivo con ese nombre en la carpeta"_s);
    const CuboAlmacenamiento cubo = _almacen->cliente()->cubo(AlmacenArchivos::cuboArchivos);
    const QString origen = rutaPapeleraDe(fila);
    const QString destino = AlmacenArchivos::rutaObjeto(carpeta, objeto);
    // From here until the row is active again the object exists in both places, so a failed copy
    // returns with the trash untouched.
    const auto copia = co_await cubo.copiar(origen, destino);
    if (!vivo || !_almacen)
        co_return cerradoAdmin();
    if (!copia.ok())
        co_return copia.error();
    json p = json::object();
    // The id is passed as the JSON value from the row, without going through text, so it keeps its
    // original type.
    p["p_id"] = fila.value("id", json());
    p["p_safe_name"] = objeto.toStdString();
    const auto r = co_await _almacen->cliente()->rpc(u"restaurar_archivo"_s, p);
    if (!vivo || !_almacen)
        co_return cerradoAdmin();
    // Undoes the copy so that no object is left in the folder without its row. The error returned
    // is that of the reactivation; a failure while cleaning up is only logged.
    if (!r.ok()) {
        const QStringList sobrante{destino};
        const auto quitada = co_await cubo.borrar(sobrante);
        if (!vivo)
            co_return cerradoAdmin();
        if (!quitada.ok())
            anotarAdmin(u"[AdminArchivosRepositorio] Sobra la copia "_s + destino + u": "_s +
                        quitada.error().texto());
        co_return r.error();
    }
    // Only now is the trash object expendable. Failing to remove it doesn't change the result,
    // since the row already points to the restored copy.
    const QStringList aQuitar{origen};
    const auto quitada = co_await cubo.borrar(aQuitar);
    if (!vivo)
        co_return cerradoAdmin();
    if (!quitada.ok())
        anotarAdmin(u"[AdminArchivosRepositorio] Sobra en la papelera "_s + origen + u": "_s +
                    quitada.error().texto());
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>> AdminArchivosRepositorio::eliminarDefinitivo(json fila)
{
    using namespace AdminArchivosRepositorioInterno;
    if (!_almacen || !_almacen->cliente())
        co_return cerradoAdmin();
    QPointer<AdminArchivosRepositorio> vivo(this);
    const CuboAlmacenamiento cubo = _almacen->cliente()->cubo(AlmacenArchivos::cuboArchivos);
    const QStringList rutas{rutaPapeleraDe(fila)};
    const auto quitado = co_await cubo.borrar(rutas);
    if (!vivo || !_almacen)
        co_return cerradoAdmin();
    // A failed removal is logged and the row is deleted all the same, so an object that can't be
    // removed doesn't keep its row in the trash.
    if (!quitado.ok())
        anotarAdmin(u"[AdminArchivosRepositorio] No se quitó "_s + rutas.first() + u": "_s +
                    quitado.error().texto());
    auto consulta = _almacen->cliente()->desde(u"archivos"_s).borrar();
    // The `activo` condition limits the deletion to rows still in the trash: one reactivated in
    // the meantime doesn't match, returns no id and ends as a refusal.
    consulta.eq(u"id"_s, AlmacenArchivos::texto(fila, "id")).eq(u"activo"_s, false).devolver(u"id"_s);
    const auto r = co_await consulta.ejecutar();
    if (!vivo)
        co_return cerradoAdmin();
    if (!r.ok())
        co_return r.error();
    if (!r->datos.is_array() || r->datos.empty())
        co_return rechazoAdmin(u"la fila no se pudo borrar"_s);
    co_return Nada{};
}
