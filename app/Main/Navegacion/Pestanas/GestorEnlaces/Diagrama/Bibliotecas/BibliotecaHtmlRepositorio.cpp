/*
 * Answers whether the signed-in user is an administrator and serves thumbnails from memory, disk
 * or storage, in that order. Both answers live in one set of caches shared by all instances of the
 * repository. Requests in progress are shared too: the first caller does the work and the others
 * wait for a signal from a small helper object. What is uploaded or downloaded goes into memory at
 * once and to disk on a pool thread. Two free functions create random ids and insert a script into
 * an HTML page.
 */
#include "BibliotecaHtmlRepositorio.h"
#include "EsperasBiblioteca.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Sistema/Carpetas.h"
#include "Plataforma/Toolkit/ConLimite.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QThreadPool>

#include <QCoroSignal>

#include <array>
#include <list>

Q_LOGGING_CATEGORY(lcBibliotecaHtml, "BibliotecaHtml")

using namespace Qt::StringLiterals;

namespace BibliotecaHtmlInterno {

// Una línea de depuración (fuera de las corrutinas: GCC 12 no compila qCDebug dentro de ellas).
void registrarBibliotecaHtml(const QString& linea)
{
    qCDebug(lcBibliotecaHtml).noquote() << linea;
}

// State shared by the whole process. It has no lock: the pool thread that writes files works on
// its own copies and does not touch it.
struct Caches
{
    // Rutas en orden de llegada (la más nueva al final) y sus bytes.
    std::list<QString> orden;
    QHash<QString, QByteArray> miniaturas;
    // Loads in progress by path. An entry exists from the start of the load until just before its
    // signal is sent.
    QHash<QString, CargaMiniatura*> cargando;
    std::optional<QString> carpetaFijada;
    // Unset means not worked out yet; an empty string means the folder could not be created and
    // the disk is not used.
    std::optional<QString> carpeta;
    // El usuario de la última pregunta y su respuesta (o la pregunta aún en curso).
    std::optional<QString> usuarioAdmin;
    std::optional<bool> respuestaAdmin;
    QPointer<PreguntaAdmin> preguntaAdmin;
};

Caches& cachesBibliotecaHtml()
{
    static Caches c;
    return c;
}

void recordarMiniatura(const QString& ruta, const QByteArray& bytes)
{
    auto& c = cachesBibliotecaHtml();
    // Removing the path first keeps it in the list once. With A, B, C in the list, storing A again
    // gives B, C, A, and B becomes the next to go. Reading a thumbnail does not change the order.
    c.orden.remove(ruta);
    c.orden.push_back(ruta);
    c.miniaturas.insert(ruta, bytes);
    while (static_cast<int>(c.orden.size()) > BibliotecaHtmlRepositorio::maximoMiniaturasEnMemoria) {
        c.miniaturas.remove(c.orden.front());
        c.orden.pop_front();
    }
}

} // namespace BibliotecaHtmlInterno

BibliotecaHtmlRepositorio::BibliotecaHtmlRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente)
{}

ClienteBackend* BibliotecaHtmlRepositorio::cliente() const
{
    return _cliente.data();
}

// A session with an empty user id counts as no session.
std::optional<QString> BibliotecaHtmlRepositorio::uid() const
{
    if (!_cliente || !_cliente->auth()->sesionActual())
        return std::nullopt;
    const QString id = _cliente->auth()->sesionActual()->usuarioId();
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

// Remembers the answer for one user at a time. A different user replaces the entry, and with no
// user the result is false without a query.
QCoro::Task<bool> BibliotecaHtmlRepositorio::esAdmin()
{
    const auto usuario = uid();
    if (!usuario)
        co_return false;
    auto& c = BibliotecaHtmlInterno::cachesBibliotecaHtml();
    if (c.usuarioAdmin == usuario) {
        if (c.respuestaAdmin)
            co_return *c.respuestaAdmin;
        // Someone is already asking for this same user, so wait for that answer instead of sending
        // a second query.
        if (c.preguntaAdmin) {
            QPointer<BibliotecaHtmlInterno::PreguntaAdmin> pregunta = c.preguntaAdmin;
            const bool admin =
                co_await qCoro(pregunta.data(), &BibliotecaHtmlInterno::PreguntaAdmin::respondida);
            co_return admin;
        }
    }
    // The user and the question are stored before the wait, so that a call arriving meanwhile
    // finds them and joins in.
    c.usuarioAdmin = usuario;
    c.respuestaAdmin.reset();
    auto* pregunta = new BibliotecaHtmlInterno::PreguntaAdmin;
    c.preguntaAdmin = pregunta;
    QPointer<ClienteBackend> cliente = _cliente;
    const QString& quien = *usuario;
    const bool admin = co_await preguntarAdmin(cliente, quien);
    // Otra pregunta (otro usuario, o las cachés olvidadas) pudo tomar el sitio mientras tanto.
    if (BibliotecaHtmlInterno::cachesBibliotecaHtml().preguntaAdmin == pregunta &&
        BibliotecaHtmlInterno::cachesBibliotecaHtml().usuarioAdmin == usuario)
        BibliotecaHtmlInterno::cachesBibliotecaHtml().respuestaAdmin = admin;
    // Sent even if the answer was not stored, because callers may still be waiting on this
    // question. After the wait no field of this object is read.
    emit pregunta->respondida(admin);
    pregunta->deleteLater();
    co_return admin;
}

// A missing client, a failed query or a role other than admin all give false.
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
    if (!r.ok()) {
        BibliotecaHtmlInterno::registrarBibliotecaHtml(
            u"[BibliotecaHtml] No se pudo saber si es administrador: "_s + r.error().texto());
        co_return false;
    }
    co_return FilasBackend::textoDe(r->datos, "rol") == u"admin"_s;
}

QCoro::Task<ResultadoBackend<QString>> BibliotecaHtmlRepositorio::subirMiniatura(QString base,
                                                                                 QByteArray jpeg)
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    const qint64 ms = Reloj::actual().ahora().toMSecsSinceEpoch();
    // The time in milliseconds gives each upload its own path, so a cached path keeps matching its
    // image. Base a/b at 5 ms gives a/b.v2.5.jpg.
    const QString ruta = base + u".v2."_s + QString::number(ms) + u".jpg"_s;
    CuboAlmacenamiento::OpcionesSubida o;
    o.tipoContenido = u"image/jpeg"_s;
    o.cacheSegundos = 3600;
    o.sobrescribir = false;
    const CuboAlmacenamiento cubo = _cliente->cubo(cuboMiniaturas);
    const auto r = co_await cubo.subir(ruta, jpeg, o);
    if (!r.ok())
        co_return r.error();
    // Fills the caches with the bytes just sent, so showing the new thumbnail needs no download.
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

// Looks in memory, then joins a load of the same path if there is one, and otherwise starts its
// own.
QCoro::Task<std::optional<QByteArray>> BibliotecaHtmlRepositorio::miniatura(QString ruta)
{
    if (auto bytes = miniaturaEnMemoria(ruta))
        co_return bytes;
    auto& c = BibliotecaHtmlInterno::cachesBibliotecaHtml();
    if (BibliotecaHtmlInterno::CargaMiniatura* enCurso = c.cargando.value(ruta)) {
        const QByteArray bytes = co_await qCoro(enCurso, &BibliotecaHtmlInterno::CargaMiniatura::terminada);
        co_return bytes.isEmpty() ? std::nullopt : std::optional<QByteArray>(bytes);
    }
    auto* carga = new BibliotecaHtmlInterno::CargaMiniatura;
    c.cargando.insert(ruta, carga);
    QPointer<ClienteBackend> cliente = _cliente;
    const auto bytes = co_await cargarMiniatura(cliente, ruta);
    // The entry goes before the signal, so a caller woken by it does not find a finished load. The
    // signal carries plain bytes, and an empty array tells the waiting callers that the load
    // failed.
    BibliotecaHtmlInterno::cachesBibliotecaHtml().cargando.remove(ruta);
    emit carga->terminada(bytes.value_or(QByteArray()));
    carga->deleteLater();
    co_return bytes;
}

QCoro::Task<std::optional<QByteArray>>
BibliotecaHtmlRepositorio::cargarMiniatura(QPointer<ClienteBackend> cliente, QString ruta)
{
    const QString carpeta = carpetaMiniaturas();
    if (!carpeta.isEmpty()) {
        QFile f(QDir(carpeta).filePath(ficheroMiniatura(ruta)));
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            // An empty file is ignored and the thumbnail is downloaded again. Bytes found on disk
            // go to memory only, since writing them back would be pointless.
            if (!bytes.isEmpty()) {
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
    QString fallo;
    // An empty result from conLimite means the time ran out. An empty download also counts as a
    // failure, so empty bytes are not cached.
    if (!r)
        fallo = u"sin respuesta en 30 s"_s;
    else if (!r->ok())
        fallo = r->error().texto();
    else if (r->valor().isEmpty())
        fallo = u"vacía"_s;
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
    if (carpeta.isEmpty())
        return;
    const QString fichero = QDir(carpeta).filePath(ficheroMiniatura(ruta));
    // The lambda copies the file name and the bytes because it runs on another thread after this
    // method returns. QSaveFile replaces the target on commit, so a partial write leaves the
    // previous file as it was.
    QThreadPool::globalInstance()->start([fichero, bytes] {
        QSaveFile f(fichero);
        if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size())
            f.commit();
    });
}

// The folder is worked out once and remembered, even when it could not be created.
// fijarCarpetaMiniaturas resets it, so the next call tries again.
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

// Turns a storage path into a single file name by replacing everything except ASCII letters,
// digits, dot, underscore and hyphen. For example, a/b c.jpg becomes a_b_c.jpg.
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

// Leaves the folder, the files on disk and the loads in progress alone; a running load removes its
// own entry when it ends.
void BibliotecaHtmlRepositorio::olvidarCaches()
{
    auto& c = BibliotecaHtmlInterno::cachesBibliotecaHtml();
    c.orden.clear();
    c.miniaturas.clear();
    c.usuarioAdmin.reset();
    c.respuestaAdmin.reset();
    c.preguntaAdmin.clear();
}

void BibliotecaHtmlRepositorio::fijarCarpetaMiniaturas(const QString& carpeta)
{
    auto& c = BibliotecaHtmlInterno::cachesBibliotecaHtml();
    c.carpetaFijada = carpeta.isEmpty() ? std::nullopt : std::optional<QString>(carpeta);
    c.carpeta.reset();
}

QString nuevoUuid()
{
    std::array<quint8, 16> b{};
    std::array<quint32, 4> palabras{};
    QRandomGenerator::system()->fillRange(palabras.data(), static_cast<qsizetype>(palabras.size()));
    // Splits four 32-bit words into 16 bytes, lowest byte first. Byte 6 comes from word 1, shifted
    // by 16 bits.
    for (int i = 0; i < 16; ++i)
        b[i] = static_cast<quint8>(palabras[i / 4] >> ((i % 4) * 8));
    // Sets the version 4 and variant bits of a random UUID and keeps the other bits. 0xAB in byte
    // 6 becomes 0x4B, and 0xFF in byte 8 becomes 0xBF.
    b[6] = static_cast<quint8>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<quint8>((b[8] & 0x3F) | 0x80);
    QString t;
    t.reserve(36);
    static constexpr char16_t hex[] = u"0123456789abcdef";
    for (int i = 0; i < 16; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits, 36
        // characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            t += u'-';
        t += QChar(hex[b[i] >> 4]);
        t += QChar(hex[b[i] & 0x0F]);
    }
    return t;
}

QString conScriptAlFinal(const QString& html, const QString& script)
{
    // Takes the last closing body tag, in upper or lower case, since the same text may also appear
    // earlier in the page. Without one, the script goes at the very end.
    const qsizetype i = html.lastIndexOf(u"</body>"_s, -1, Qt::CaseInsensitive);
    if (i < 0)
        return html + script;
    return html.left(i) + script + html.mid(i);
}
