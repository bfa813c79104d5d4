/*
 * Keeps the shared library of HTML pages and their thumbnails, and answers whether the user is an
 * administrator. Bytes are looked for in memory, then in a load already under way for the same
 * path, then on disk (thumbnails only), and last in storage; whatever arrives is remembered for
 * the next request. The caches are a single set for the whole process, so repositories share them
 * and they outlive each one. Changes to a row go through FilasBiblioteca, and a new file is
 * uploaded before the row that names it.
 */
#include "BibliotecaHtmlRepositorio.h"
#include "EsperasBiblioteca.h"
#include "FilasBiblioteca.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Sistema/Carpetas.h"
#include "Plataforma/Toolkit/ConLimite.h"
#include "Plataforma/Toolkit/EsperaSenal.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <list>
#include <vector>

Q_LOGGING_CATEGORY(lcBibliotecaHtml, "BibliotecaHtml")

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace BibliotecaHtmlInterno {

// Una línea de depuración (fuera de las corrutinas: GCC 12 no compila qCDebug dentro de ellas).
void registrarBibliotecaHtml(const QString& linea)
{
    qCDebug(lcBibliotecaHtml).noquote() << linea;
}

// State shared by the whole process. Each list and its hash must hold the same paths: the list
// gives the order of eviction and the hash gives the bytes. There is no lock, so work sent to
// other threads must take copies of what it needs.
struct Caches
{
    // Rutas en orden de llegada (la más nueva al final) y sus bytes.
    std::list<QString> orden;
    QHash<QString, QByteArray> miniaturas;
    // Loads under way, by path. An entry exists from before the wait until just before its signal,
    // so a second request can join the first.
    QHash<QString, CargaMiniatura*> cargando;
    // The folder chosen with fijarCarpetaMiniaturas; without it the default one is used.
    std::optional<QString> carpetaFijada;
    // The folder already resolved. No value means not tried yet; an empty text means it could not
    // be created and the disk is not used.
    std::optional<QString> carpeta;
    qint64 limiteDisco = BibliotecaHtmlRepositorio::limiteDiscoMiniaturas;
    // Páginas: rutas de la menos a la más usada y sus bytes, y las descargas en curso.
    std::list<QString> ordenPaginas;
    QHash<QString, QByteArray> paginas;
    QHash<QString, CargaPagina*> bajando;
    // El usuario de la última pregunta y su respuesta (o la pregunta aún en curso).
    std::optional<QString> usuarioAdmin;
    // Valid just for the user stored in `usuarioAdmin`; both must change together.
    std::optional<bool> respuestaAdmin;
    QPointer<PreguntaAdmin> preguntaAdmin;
};

Caches& cachesBibliotecaHtml()
{
    // Being local to the function, it is built on first use and does not depend on the order in
    // which other globals are initialised.
    static Caches c;
    return c;
}

void recordarMiniatura(const QString& ruta, const QByteArray& bytes)
{
    auto& c = cachesBibliotecaHtml();
    // An existing path is taken out first so that it appears once in the list. With a duplicate,
    // evicting the older entry would drop bytes that the newer one still announces.
    c.orden.remove(ruta);
    c.orden.push_back(ruta);
    c.miniaturas.insert(ruta, bytes);
    // Front of the list and hash entry leave together, which keeps both in step. The path just
    // added is at the back, so it is the last candidate.
    while (static_cast<int>(c.orden.size()) > BibliotecaHtmlRepositorio::maximoMiniaturasEnMemoria) {
        c.miniaturas.remove(c.orden.front());
        c.orden.pop_front();
    }
}

// The same steps as for thumbnails, but here bytes() also moves a page to the end when it is read,
// so the front is the least recently used page and not simply the oldest.
void recordarPagina(const QString& ruta, const QByteArray& bytes)
{
    auto& c = cachesBibliotecaHtml();
    c.ordenPaginas.remove(ruta);
    c.ordenPaginas.push_back(ruta);
    c.paginas.insert(ruta, bytes);
    while (static_cast<int>(c.ordenPaginas.size()) > BibliotecaHtmlRepositorio::maximoPaginasEnMemoria) {
        c.paginas.remove(c.ordenPaginas.front());
        c.ordenPaginas.pop_front();
    }
}

const QString sinFila = u"No se pudo cambiar la página"_s;

} // namespace BibliotecaHtmlInterno

BibliotecaHtmlRepositorio::BibliotecaHtmlRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente)
{}

ClienteBackend* BibliotecaHtmlRepositorio::cliente() const
{
    return _cliente.data();
}

// No client, no session and a session with an empty id all give the same answer, no user, so
// callers have one case to check.
std::optional<QString> BibliotecaHtmlRepositorio::uid() const
{
    if (!_cliente || !_cliente->auth()->sesionActual())
        return std::nullopt;
    const QString id = _cliente->auth()->sesionActual()->usuarioId();
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

QCoro::Task<bool> BibliotecaHtmlRepositorio::esAdmin()
{
    const auto usuario = uid();
    if (!usuario)
        co_return false;
    auto& c = BibliotecaHtmlInterno::cachesBibliotecaHtml();
    // For the same user there are two shortcuts: the stored answer, or joining the question under
    // way. Several callers at once thus cause one query.
    if (c.usuarioAdmin == usuario) {
        if (c.respuestaAdmin)
            co_return *c.respuestaAdmin;
        if (c.preguntaAdmin) {
            QPointer<BibliotecaHtmlInterno::PreguntaAdmin> pregunta = c.preguntaAdmin;
            // Sin pregunta (se fue sin responder), no es administrador.
            const auto admin =
                co_await esperarSenal(pregunta.data(), &BibliotecaHtmlInterno::PreguntaAdmin::respondida);
            co_return admin.value_or(false);
        }
    }
    // User and question are stored before the wait, so that calls arriving meanwhile find them.
    // The old answer is erased at the same time, or the new user would inherit the previous user's
    // role.
    c.usuarioAdmin = usuario;
    c.respuestaAdmin.reset();
    auto* pregunta = new BibliotecaHtmlInterno::PreguntaAdmin;
    c.preguntaAdmin = pregunta;
    QPointer<ClienteBackend> cliente = _cliente;
    const QString& quien = *usuario;
    // From here on no member is used, just the shared caches and the local question, so the
    // repository may be destroyed during the wait.
    const bool admin = co_await preguntarAdmin(cliente, quien);
    // Otra pregunta (otro usuario, o las cachés olvidadas) pudo tomar el sitio mientras tanto.
    if (BibliotecaHtmlInterno::cachesBibliotecaHtml().preguntaAdmin == pregunta &&
        BibliotecaHtmlInterno::cachesBibliotecaHtml().usuarioAdmin == usuario)
        BibliotecaHtmlInterno::cachesBibliotecaHtml().respuestaAdmin = admin;
    // Emitted even when another question has taken the place, because those who joined this one
    // are still waiting for it.
    emit pregunta->respondida(admin);
    // Deletion is left to the event loop, so the object is not destroyed in the middle of its own
    // signal.
    pregunta->deleteLater();
    co_return admin;
}

QCoro::Task<bool> BibliotecaHtmlRepositorio::preguntarAdmin(QPointer<ClienteBackend> cliente, QString usuario)
{
    if (!cliente)
        co_return false;
    const auto r = co_await cliente->desde(u"usuarios"_s)
                       .select(u"rol"_s)
                       .eq(u"id"_s, usuario)
                       .limite(1)
                       .quizaUnico()
                       .ejecutar();
    // A failed query answers no, so a network fault does not grant the role.
    if (!r.ok()) {
        BibliotecaHtmlInterno::registrarBibliotecaHtml(
            u"[BibliotecaHtml] No se pudo saber si es administrador: "_s + r.error().texto());
        co_return false;
    }
    // The role is optional: if it is missing or is not text, the comparison is false.
    co_return FilasBackend::textoDe(r->datos, "rol") == u"admin"_s;
}

QCoro::Task<ResultadoBackend<QList<HtmlBiblioteca>>> BibliotecaHtmlRepositorio::listar()
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    QPointer<BibliotecaHtmlRepositorio> vivo(this);
    auto consulta = FilasBiblioteca::filasNoRetiradas(_cliente, tabla, columnas, limiteListarMs);
    const auto r = co_await std::move(consulta);
    if (!r.ok())
        co_return r.error();
    QList<HtmlBiblioteca> paginas;
    if (r->datos.is_array())
        for (const auto& fila : r->datos)
            paginas.append(HtmlBiblioteca::desdeFila(fila));
    // When the library has closed, the pages are returned without looking up their authors.
    if (!vivo || !_cliente)
        co_return paginas;
    auto conAutores = FilasBiblioteca::conAutores(_cliente, std::move(paginas));
    co_return co_await std::move(conAutores);
}

QCoro::Task<ResultadoBackend<HtmlBiblioteca>>
BibliotecaHtmlRepositorio::subir(QByteArray html, std::optional<QByteArray> miniatura, QString nombre)
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    QPointer<BibliotecaHtmlRepositorio> vivo(this);
    const QString id = nuevoUuid();
    // The path comes from an id made here, so it is known before the row exists. Pages and
    // thumbnails share the same bucket and differ in the ending of their names.
    const QString ruta = base(id) + u".html"_s;
    CuboAlmacenamiento::OpcionesSubida o;
    o.tipoContenido = u"text/html"_s;
    o.cacheSegundos = 3600;
    o.sobrescribir = true;
    const CuboAlmacenamiento cubo = _cliente->cubo(cuboMiniaturas);
    const auto subido = co_await cubo.subir(ruta, html, o);
    if (!subido.ok())
        co_return subido.error();
    if (!vivo || !_cliente)
        co_return ErrorBackend::deRed(u"La biblioteca se cerró"_s);
    // A thumbnail that fails to upload is noted in the log and the page goes on without one; the
    // row then stores no path for it.
    std::optional<QString> rutaMiniatura;
    if (miniatura) {
        const QString raiz = base(id);
        const QByteArray& jpeg = *miniatura;
        const auto m = co_await subirMiniatura(raiz, jpeg);
        if (!vivo || !_cliente)
            co_return ErrorBackend::deRed(u"La biblioteca se cerró"_s);
        if (m.ok())
            rutaMiniatura = m.valor();
        else
            BibliotecaHtmlInterno::registrarBibliotecaHtml(u"[BibliotecaHtml] Sin miniatura: "_s +
                                                           m.error().texto());
    }
    // The public address is left empty: these pages are found by their path in storage, unlike 3D
    // models, which also store an address.
    const json fila = FilasBiblioteca::filaNueva(id, nombre, std::nullopt, ruta, rutaMiniatura,
                                                 static_cast<qint64>(html.size()), uid());
    const auto r = co_await _cliente->desde(tabla).insertar(fila).devolver(columnas).unico().ejecutar();
    if (!r.ok())
        co_return r.error();
    // Remembered once the row exists, so opening the page just uploaded does not download it
    // again.
    BibliotecaHtmlInterno::recordarPagina(ruta, html);
    co_return HtmlBiblioteca::desdeFila(r->datos);
}

QCoro::Task<ResultadoBackend<QString>> BibliotecaHtmlRepositorio::ponerMiniatura(HtmlBiblioteca pagina,
                                                                                 QByteArray jpeg)
{
    return ponerMiniaturaEn(tabla, pagina.id(), base(pagina.id()), std::move(jpeg), pagina.miniatura(),
                            BibliotecaHtmlInterno::sinFila, u"[BibliotecaHtml]"_s,
                            BibliotecaHtmlInterno::registrarBibliotecaHtml);
}

// Gives a row of any of the two libraries a new thumbnail; table, messages and log function come
// from outside for that reason. The order is upload, change the row, delete the old file. If
// either of the first two steps fails, the row keeps pointing to the previous thumbnail, which is
// still there.
QCoro::Task<ResultadoBackend<QString>>
BibliotecaHtmlRepositorio::ponerMiniaturaEn(QString enTabla, QString id, QString raiz, QByteArray jpeg,
                                            std::optional<QString> anterior, QString mensajeSinFila,
                                            QString prefijo, FilasBiblioteca::Registro registrar)
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    QPointer<BibliotecaHtmlRepositorio> vivo(this);
    const auto ruta = co_await subirMiniatura(raiz, jpeg);
    if (!ruta.ok())
        co_return ruta.error();
    if (!vivo || !_cliente)
        co_return ErrorBackend::deRed(u"La biblioteca se cerró"_s);
    auto cambio =
        FilasBiblioteca::cambiarColumna(_cliente, enTabla, id, u"miniatura"_s, ruta.valor(), mensajeSinFila);
    const auto r = co_await std::move(cambio);
    if (!r.ok())
        co_return r.error();
    // The comparison avoids deleting the file the row has just been given. The deletion is not
    // waited for, and if the library has closed it is skipped while the result is still a success.
    if (anterior && *anterior != ruta.valor() && vivo && _cliente)
        FilasBiblioteca::borrarEnSegundoPlano(_cliente, cuboMiniaturas, *anterior, prefijo, registrar);
    co_return ruta.valor();
}

QCoro::Task<ResultadoBackend<Nada>> BibliotecaHtmlRepositorio::retirar(QString id)
{
    // Stored in UTC, so the mark means the same moment on any computer.
    const QString ahora = Reloj::actual().ahora().toUTC().toString(Qt::ISODateWithMs);
    return FilasBiblioteca::cambiarColumna(_cliente, tabla, std::move(id), u"retirado_en"_s, ahora,
                                           BibliotecaHtmlInterno::sinFila);
}

QCoro::Task<ResultadoBackend<Nada>> BibliotecaHtmlRepositorio::renombrar(QString id, QString nombre)
{
    return FilasBiblioteca::cambiarColumna(_cliente, tabla, std::move(id), u"nombre"_s, std::move(nombre),
                                           BibliotecaHtmlInterno::sinFila);
}

QCoro::Task<ResultadoBackend<int>> BibliotecaHtmlRepositorio::usos(QString id)
{
    return FilasBiblioteca::usos(_cliente, u"diagrama_html_usos"_s, std::move(id));
}

// An immediate lookup that does not wait or download. It does not count as a use either: the
// eviction order changes in bytes(), not here.
std::optional<QByteArray> BibliotecaHtmlRepositorio::bytesEnMemoria(const QString& ruta)
{
    const auto& m = BibliotecaHtmlInterno::cachesBibliotecaHtml().paginas;
    const auto i = m.constFind(ruta);
    if (i == m.cend())
        return std::nullopt;
    return *i;
}

QCoro::Task<ResultadoBackend<QByteArray>> BibliotecaHtmlRepositorio::bytes(QString ruta)
{
    auto& c = BibliotecaHtmlInterno::cachesBibliotecaHtml();
    if (const auto i = c.paginas.constFind(ruta); i != c.paginas.cend()) {
        const QByteArray& b = *i;
        // Reading counts as use. With the order a, b, c, reading a leaves b, c, a, and b becomes
        // the next to be evicted.
        c.ordenPaginas.remove(ruta);
        c.ordenPaginas.push_back(ruta);
        co_return b;
    }
    // For an unknown path value() gives a null pointer, so the condition is true just when that
    // page is already being downloaded.
    if (BibliotecaHtmlInterno::CargaPagina* enCurso = c.bajando.value(ruta)) {
        const auto hecha = co_await esperarSenal(enCurso, &BibliotecaHtmlInterno::CargaPagina::terminada);
        // No value means that the load disappeared without announcing its end.
        if (!hecha)
            co_return ErrorBackend::deRed(u"descarga perdida"_s);
        // The error text decides, not the bytes: an empty text means success, so a page of zero
        // bytes is still a valid result.
        const auto& [b, error] = *hecha;
        if (!error.isEmpty())
            co_return ErrorBackend::deRed(error);
        co_return b;
    }
    auto* carga = new BibliotecaHtmlInterno::CargaPagina;
    // Registered before the wait; otherwise two requests for the same page would start two
    // downloads.
    c.bajando.insert(ruta, carga);
    QPointer<ClienteBackend> cliente = _cliente;
    const auto r = co_await descargarPagina(cliente, ruta);
    // Removed before the signal, so that a request made in response to it does not join a load
    // whose signal has already gone out. The page is remembered before the signal too, and such a
    // request finds it in memory.
    BibliotecaHtmlInterno::cachesBibliotecaHtml().bajando.remove(ruta);
    // Failures are not remembered, so the next request tries again.
    if (r.ok())
        BibliotecaHtmlInterno::recordarPagina(ruta, r.valor());
    emit carga->terminada(r.ok() ? r.valor() : QByteArray(), r.ok() ? QString() : r.error().texto());
    carga->deleteLater();
    co_return r;
}

QCoro::Task<ResultadoBackend<QByteArray>>
BibliotecaHtmlRepositorio::descargarPagina(QPointer<ClienteBackend> cliente, QString ruta)
{
    if (!cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    const CuboAlmacenamiento cubo = cliente->cubo(cuboMiniaturas);
    auto descarga = cubo.descargar(ruta);
    // There are two levels of result: the outer one is empty when time runs out, and the inner one
    // carries the download's own success or error. The message below states the limit in seconds,
    // so it has to change together with the constant.
    const auto r = co_await conLimite(std::move(descarga), std::chrono::milliseconds(limiteDescargaPaginaMs));
    if (!r)
        co_return ErrorBackend::deRed(u"sin respuesta en 60 s"_s);
    co_return *r;
}

QCoro::Task<ResultadoBackend<QString>> BibliotecaHtmlRepositorio::subirMiniatura(QString base,
                                                                                 QByteArray jpeg)
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    const qint64 ms = Reloj::actual().ahora().toMSecsSinceEpoch();
    // The time in milliseconds gives each upload its own name: base "x" at 1500 ms gives
    // "x.v2.1500.jpg". The caches are keyed by path and do not check for changes, so a new image
    // under an old name would keep showing the old one.
    const QString ruta = base + u".v2."_s + QString::number(ms) + u".jpg"_s;
    CuboAlmacenamiento::OpcionesSubida o;
    o.tipoContenido = u"image/jpeg"_s;
    o.cacheSegundos = 3600;
    // Unlike pages, a thumbnail is not meant to replace an existing file, since its name is new
    // each time.
    o.sobrescribir = false;
    const CuboAlmacenamiento cubo = _cliente->cubo(cuboMiniaturas);
    const auto r = co_await cubo.subir(ruta, jpeg, o);
    if (!r.ok())
        co_return r.error();
    // Kept in memory and on disk once storage has accepted it, so the first display needs no
    // download.
    guardarMiniatura(ruta, jpeg);
    co_return ruta;
}

std::optional<QByteArray> BibliotecaHtmlRepositorio::miniaturaEnMemoria(const QString& ruta)
{
    const auto& m = BibliotecaHtmlInterno::cachesBibliotecaHtml().miniaturas;
    const auto i = m.constFind(ruta);
    if (i == m.cend())
        return std::nullopt;
    return *i;
}

QCoro::Task<std::optional<QByteArray>> BibliotecaHtmlRepositorio::miniatura(QString ruta)
{
    // Memory goes first and does not alter the order of eviction: thumbnails leave in the order
    // they arrived, not by use.
    if (auto bytes = miniaturaEnMemoria(ruta))
        co_return bytes;
    auto& c = BibliotecaHtmlInterno::cachesBibliotecaHtml();
    if (BibliotecaHtmlInterno::CargaMiniatura* enCurso = c.cargando.value(ruta)) {
        // This signal has no error text, so empty bytes stand for failure. That is unambiguous
        // because cargarMiniatura rejects empty content both from disk and from the network.
        const QByteArray bytes =
            (co_await esperarSenal(enCurso, &BibliotecaHtmlInterno::CargaMiniatura::terminada))
                .value_or(QByteArray());
        co_return bytes.isEmpty() ? std::nullopt : std::optional<QByteArray>(bytes);
    }
    auto* carga = new BibliotecaHtmlInterno::CargaMiniatura;
    c.cargando.insert(ruta, carga);
    QPointer<ClienteBackend> cliente = _cliente;
    const auto bytes = co_await cargarMiniatura(cliente, ruta);
    // As with pages, the entry goes before the signal is emitted. cargarMiniatura has already put
    // the bytes in memory by then.
    BibliotecaHtmlInterno::cachesBibliotecaHtml().cargando.remove(ruta);
    emit carga->terminada(bytes.value_or(QByteArray()));
    carga->deleteLater();
    co_return bytes;
}

QCoro::Task<std::optional<QByteArray>>
BibliotecaHtmlRepositorio::cargarMiniatura(QPointer<ClienteBackend> cliente, QString ruta)
{
    // The disk is tried before the client is checked, so a thumbnail already saved can be shown
    // without a connection.
    const QString carpeta = carpetaMiniaturas();
    if (!carpeta.isEmpty()) {
        QFile f(QDir(carpeta).filePath(ficheroMiniatura(ruta)));
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            // An empty file is treated as if it did not exist: the thumbnail is downloaded again
            // and written over it.
            if (!bytes.isEmpty()) {
                // Leída ahora: la última en salir de la carpeta.
                f.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
                BibliotecaHtmlInterno::recordarMiniatura(ruta, bytes);
                co_return bytes;
            }
        }
    }
    if (!cliente)
        co_return std::nullopt;
    const CuboAlmacenamiento cubo = cliente->cubo(cuboMiniaturas);
    auto descarga = cubo.descargar(ruta);
    const auto limite = std::chrono::milliseconds(limiteDescargaMiniaturaMs);
    const auto r = co_await conLimite(std::move(descarga), limite);
    // The three ways to fail end in one text, and an empty text means the bytes are good. The
    // order matters: the time limit must be ruled out before looking inside the result.
    QString fallo;
    if (!r)
        fallo = u"sin respuesta en 30 s"_s;
    else if (!r->ok())
        fallo = r->error().texto();
    else if (r->valor().isEmpty())
        fallo = u"vacía"_s;
    // The failure goes to the log and the caller just gets nothing. It is not remembered, so a
    // later request tries again.
    if (!fallo.isEmpty()) {
        BibliotecaHtmlInterno::registrarBibliotecaHtml(u"[BibliotecaHtml] Miniatura "_s + ruta + u": "_s +
                                                       fallo);
        co_return std::nullopt;
    }
    const QByteArray bytes = r->valor();
    guardarMiniatura(ruta, bytes);
    co_return bytes;
}

void BibliotecaHtmlRepositorio::guardarMiniatura(const QString& ruta, const QByteArray& bytes)
{
    BibliotecaHtmlInterno::recordarMiniatura(ruta, bytes);
    const QString carpeta = carpetaMiniaturas();
    // Without a folder the thumbnail is kept in memory alone, and that is not an error.
    if (carpeta.isEmpty())
        return;
    const QString fichero = QDir(carpeta).filePath(ficheroMiniatura(ruta));
    const qint64 limite = BibliotecaHtmlInterno::cachesBibliotecaHtml().limiteDisco;
    // Writing and pruning happen on a pool thread so as not to block the caller. Paths, bytes and
    // limit are captured by value, so that thread does not touch the shared caches.
    QThreadPool::globalInstance()->start([carpeta, fichero, bytes, limite] {
        // QSaveFile writes to a temporary file and puts it in place on commit. A reader thus finds
        // the whole thumbnail or none, and after a short write the temporary file is discarded.
        QSaveFile f(fichero);
        if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size())
            f.commit();
        // Pruning comes after the write so that the new file counts towards the total.
        podarMiniaturasDisco(carpeta, limite);
    });
}

void BibliotecaHtmlRepositorio::podarMiniaturasDisco(const QString& carpeta, qint64 limite)
{
    struct Fichero
    {
        QString ruta;
        qint64 tamano;
        // The modification date serves as the date of last use, because cargarMiniatura renews it
        // on each read from disk.
        QDateTime usado;
    };
    std::vector<Fichero> ficheros;
    qint64 total = 0;
    QDirIterator it(carpeta, QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo i = it.fileInfo();
        // Solo miniaturas (".jpg"): no los temporales de una escritura en curso.
        if (!i.fileName().endsWith(u".jpg"_s))
            continue;
        ficheros.push_back({i.filePath(), i.size(), i.lastModified()});
        total += i.size();
    }
    // Most writes need go no further; sorting is left for when there is something to delete.
    if (total <= limite)
        return;
    std::sort(ficheros.begin(), ficheros.end(),
              [](const Fichero& a, const Fichero& b) { return a.usado < b.usado; });
    // From the least recently used, deleting until the total fits. With a limit of 100 and files
    // of 50, 40 and 30, the total is 120; removing the first leaves 70 and the rest stay.
    for (const Fichero& f : ficheros) {
        if (total <= limite)
            break;
        // The size is subtracted just when the file was really deleted; if one cannot be removed,
        // the loop goes on to the next.
        if (QFile::remove(f.ruta))
            total -= f.tamano;
    }
}

void BibliotecaHtmlRepositorio::fijarLimiteDisco(qint64 limite)
{
    // Zero or a negative number restores the default limit. The change is noticed at the next
    // save, which is when the limit is read and the folder pruned.
    BibliotecaHtmlInterno::cachesBibliotecaHtml().limiteDisco = limite > 0 ? limite : limiteDiscoMiniaturas;
}

// Resolves the folder and creates it on first use, then repeats the same answer. A failure is kept
// too, as an empty text, so it is logged once and not tried again until fijarCarpetaMiniaturas
// clears it.
QString BibliotecaHtmlRepositorio::carpetaMiniaturas()
{
    auto& c = BibliotecaHtmlInterno::cachesBibliotecaHtml();
    if (c.carpeta)
        return *c.carpeta;
    const QString carpeta =
        c.carpetaFijada ? *c.carpetaFijada : QDir(Carpetas::datosAplicacion()).filePath(u"miniaturas_html"_s);
    if (!QDir().mkpath(carpeta)) {
        BibliotecaHtmlInterno::registrarBibliotecaHtml(u"[BibliotecaHtml] Sin carpeta de miniaturas: "_s +
                                                       carpeta);
        c.carpeta = QString();
    } else {
        c.carpeta = carpeta;
    }
    return *c.carpeta;
}

// Turns a storage path into a plain file name. Whatever is not an ASCII letter, digit, dot,
// underscore or hyphen becomes "_": "biblioteca3d/ab.v2.15.jpg" gives "biblioteca3d_ab.v2.15.jpg".
// Without slashes everything falls in one folder, and the ".jpg" ending survives, which pruning
// relies on.
QString BibliotecaHtmlRepositorio::ficheroMiniatura(const QString& ruta)
{
    QString nombre = ruta;
    for (QChar& ch : nombre) {
        const char16_t u = ch.unicode();
        const bool vale = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                          u == u'.' || u == u'_' || u == u'-';
        if (!vale)
            ch = u'_';
    }
    return nombre;
}

// Empties what is remembered in memory, but leaves the disk files, the folder and the loads under
// way, which finish and may store their bytes afterwards. An administrator question still running
// no longer matches the cleared pointer, so its answer reaches those waiting but is not stored.
void BibliotecaHtmlRepositorio::olvidarCaches()
{
    auto& c = BibliotecaHtmlInterno::cachesBibliotecaHtml();
    c.orden.clear();
    c.miniaturas.clear();
    c.ordenPaginas.clear();
    c.paginas.clear();
    c.usuarioAdmin.reset();
    c.respuestaAdmin.reset();
    c.preguntaAdmin.clear();
}

void BibliotecaHtmlRepositorio::fijarCarpetaMiniaturas(const QString& carpeta)
{
    auto& c = BibliotecaHtmlInterno::cachesBibliotecaHtml();
    c.carpetaFijada = carpeta.isEmpty() ? std::nullopt : std::optional<QString>(carpeta);
    // Clearing the resolved folder makes the next use create the new one; without this the old
    // folder would still be used. An empty text goes back to the default.
    c.carpeta.reset();
}

QString nuevoUuid()
{
    std::array<quint8, 16> b{};
    std::array<quint32, 4> palabras{};
    QRandomGenerator::system()->fillRange(palabras.data(), static_cast<qsizetype>(palabras.size()));
    // Each 32-bit word is split into four bytes, lowest first. Byte 5, for example, comes from
    // word 1 shifted 8 bits.
    for (int i = 0; i < 16; ++i)
        b[i] = static_cast<quint8>(palabras[i / 4] >> ((i % 4) * 8));
    // The upper half of byte 6 becomes 4, the mark of a random UUID: 0xAB turns into 0x4B.
    b[6] = static_cast<quint8>((b[6] & 0x0F) | 0x40);
    // The two top bits of byte 8 become 10, the standard variant: 0xFF turns into 0xBF, so that
    // group begins with 8, 9, a or b.
    b[8] = static_cast<quint8>((b[8] & 0x3F) | 0x80);
    QString t;
    t.reserve(36);
    static constexpr char16_t hex[] = u"0123456789abcdef";
    for (int i = 0; i < 16; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits: 32 digits
        // and 4 hyphens, the 36 characters reserved.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            t += u'-';
        t += QChar(hex[b[i] >> 4]);
        t += QChar(hex[b[i] & 0x0F]);
    }
    return t;
}

QString conScriptAlFinal(const QString& html, const QString& script)
{
    // The last closing body tag is used, in upper or lower case, since the same text may appear
    // earlier inside a script or a string. If there is none, the script goes at the very end.
    const qsizetype i = html.lastIndexOf(u"</body>"_s, -1, Qt::CaseInsensitive);
    if (i < 0)
        return html + script;
    return html.left(i) + script + html.mid(i);
}
