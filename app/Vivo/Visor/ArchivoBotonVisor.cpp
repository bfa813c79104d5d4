/*
 * Sorts button files by extension, supplies their bytes and uploads the ones the user picks. One
 * extension table drives the type, the icon, the dialog patterns and the upload check, so a format
 * is admitted in a single place. Reads take an entry out of a shared in-memory list, or download
 * it, and then put it back as the newest. Uploads run in order through picker, size and extension
 * check, disk read and repository call. Expected failures travel back inside the result, with a
 * text ready to show.
 */
#include "ArchivoBotonVisor.h"

#include "Diagrama/Almacen/ArchivosDiagramaRepositorio.h"
#include "Diagrama/Formulas/FormatoNumero.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Marco/TokensMensaje.h"

#include "Plataforma/Sistema/DialogoArchivos.h"
#include "Plataforma/Toolkit/ConLimite.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace ArchivoBotonVisorInterno {
constexpr QRgb rojoError = TokensMensaje::errorMarca;
constexpr char16_t iconoError = 0xe000;
constexpr char16_t iconoCodigo = 0xe86f;
constexpr char16_t iconoPdf = 0xe415;
constexpr char16_t iconoImagen = 0xe3f4;
constexpr char16_t iconoPelicula = 0xe02c;
constexpr char16_t iconoArchivo = 0xe24d;
constexpr qint64 kb = 1024;
constexpr qint64 mb = qint64(1024) * 1024;

// Ordered from least to most recently used. There is no lock, so it must be touched from one
// thread.
QList<std::pair<QString, QByteArray>>& recientes()
{
    static QList<std::pair<QString, QByteArray>> unicos;
    return unicos;
}

// Takes the entry out instead of just reading it: a caller that wants to keep the bytes must hand
// them back with ponerReciente, which also makes them the newest.
std::optional<QByteArray> sacarReciente(const QString& ruta)
{
    auto& r = recientes();
    for (qsizetype i = 0; i < r.size(); ++i)
        if (r[i].first == ruta) {
            // Moved out before removeAt, which destroys the stored pair.
            QByteArray bytes = std::move(r[i].second);
            r.removeAt(i);
            return bytes;
        }
    return std::nullopt;
}

// Keeps each route once. With a limit of four and the list a, b, c, d, putting b gives a, c, d, b,
// and then putting e drops a and gives c, d, b, e.
void ponerReciente(const QString& ruta, const QByteArray& bytes)
{
    auto& r = recientes();
    for (qsizetype i = 0; i < r.size(); ++i)
        if (r[i].first == ruta) {
            r.removeAt(i);
            break;
        }
    r.append({ruta, bytes});
    while (r.size() > maximoRecientesArchivoBoton)
        r.removeFirst();
}

// Only what follows the last dot counts: "Plano.v2.PDF" gives "pdf". A name without a dot, or
// ending in one, gives an empty text, which is not in the table and so is rejected.
QString extensionDe(const QString& nombre)
{
    const qsizetype punto = nombre.lastIndexOf(u'.');
    return punto < 0 ? QString() : nombre.mid(punto + 1).toLower();
}

} // namespace ArchivoBotonVisorInterno

const QList<ExtensionArchivoBoton>& extensionesArchivoBoton()
{
    using T = TipoArchivoBoton;
    // A new row reaches the picker and the upload check by itself; a new TipoArchivoBoton also
    // needs its case in iconoArchivoBoton and visorArchivoBoton.
    static const QList<ExtensionArchivoBoton> tabla{
        {u"html"_s, T::html, u"text/html"_s},     {u"htm"_s, T::html, u"text/html"_s},
        {u"pdf"_s, T::pdf, u"application/pdf"_s}, {u"png"_s, T::imagen, u"image/png"_s},
        {u"jpg"_s, T::imagen, u"image/jpeg"_s},   {u"jpeg"_s, T::imagen, u"image/jpeg"_s},
        {u"gif"_s, T::imagen, u"image/gif"_s},    {u"webp"_s, T::imagen, u"image/webp"_s},
        {u"bmp"_s, T::imagen, u"image/bmp"_s},    {u"mp4"_s, T::video, u"video/mp4"_s},
        {u"m4v"_s, T::video, u"video/x-m4v"_s},   {u"mov"_s, T::video, u"video/quicktime"_s},
        {u"webm"_s, T::video, u"video/webm"_s},
    };
    return tabla;
}

// Compares exactly, so "PDF" or ".pdf" would not match. The pointer leads into the static table:
// it stays valid and must not be deleted.
const ExtensionArchivoBoton* extensionArchivoBoton(const QString& extension)
{
    for (const ExtensionArchivoBoton& e : extensionesArchivoBoton())
        if (e.extension == extension)
            return &e;
    return nullptr;
}

std::optional<TipoArchivoBoton> tipoArchivoBoton(const ArchivoBoton& archivo)
{
    if (const ExtensionArchivoBoton* e = extensionArchivoBoton(archivo.extension()))
        return e->tipo;
    return std::nullopt;
}

QString iconoArchivoBoton(const ArchivoBoton& archivo)
{
    using namespace ArchivoBotonVisorInterno;
    const auto tipo = tipoArchivoBoton(archivo);
    if (!tipo)
        return QString(QChar(iconoArchivo));
    // Without a default branch the compiler can warn when a new enumerator has no icon; the return
    // after the switch covers values outside the enumeration.
    switch (*tipo) {
    case TipoArchivoBoton::html:
        return QString(QChar(iconoCodigo));
    case TipoArchivoBoton::pdf:
        return QString(QChar(iconoPdf));
    case TipoArchivoBoton::imagen:
        return QString(QChar(iconoImagen));
    case TipoArchivoBoton::video:
        return QString(QChar(iconoPelicula));
    }
    return QString(QChar(iconoArchivo));
}

QString tamanoLegible(qint64 bytes)
{
    using namespace ArchivoBotonVisorInterno;
    // Rounds up, so a file with content never reads as "0 KB": 1 byte gives 1024 / 1024 = 1 and
    // 1025 bytes give 2. Negative sizes count as zero.
    if (bytes < mb)
        return QString::number((std::max<qint64>(bytes, 0) + kb - 1) / kb) + u" KB"_s;
    const double m = static_cast<double>(bytes) / mb;
    // The decimals depend on the unrounded value: 5.5 asks for one, 25 for none, and 9.97 still
    // for one.
    return textoConUnidad(m, u"MB", {.decimales = m < 10 ? 1 : 0});
}

// Separates a format that can never open from a read that failed. The technical cause is left out
// of the text.
QString textoErrorArchivoBoton(const ArchivoBoton& archivo)
{
    if (!tipoArchivoBoton(archivo))
        return u"Este tipo de archivo no se puede abrir en la app"_s;
    return u"No se pudo abrir «"_s + archivo.nombre() + u"»"_s;
}

void avisarErrorArchivoBoton(QWidget* contexto, const ArchivoBoton& archivo)
{
    using namespace ArchivoBotonVisorInterno;
    if (!contexto)
        return;
    SnackBarUtils::mostrar(contexto, textoErrorArchivoBoton(archivo), QString(QChar(iconoError)),
                           QColor::fromRgba(rojoError));
}

// Reanuda en el hilo de la interfaz; los recientes no dependen de nadie que pueda morir.
QCoro::Task<Resultado<QByteArray, QString>>
bytesArchivoBoton(ArchivoBoton archivo, QPointer<ArchivosDiagramaRepositorio> repositorio)
{
    using namespace ArchivoBotonVisorInterno;
    // Taking the entry out here and putting it back at the end is what refreshes its age. While a
    // download is pending the route is absent, so an overlapping request downloads too and
    // ponerReciente keeps a single entry.
    std::optional<QByteArray> bytes = sacarReciente(archivo.ruta());
    if (!bytes) {
        // Looked at only on a miss: a recent file opens even without a repository.
        if (!repositorio)
            co_return Resultado<QByteArray, QString>::fallo(u"sin sesión del backend"_s);
        auto descarga = repositorio->descargarArchivoBoton(archivo.ruta());
        // Two levels of result: empty when time ran out, otherwise the download's own success or
        // failure. Nothing after this wait uses the repository, which may be gone by then.
        auto aTiempo = co_await conLimite(std::move(descarga), limiteDescargaArchivoBoton);
        if (!aTiempo)
            co_return Resultado<QByteArray, QString>::fallo(u"tiempo agotado tras 60 s"_s);
        if (!aTiempo->ok())
            co_return Resultado<QByteArray, QString>::fallo(aTiempo->error().texto());
        bytes = aTiempo->valor();
    }
    ponerReciente(archivo.ruta(), *bytes);
    co_return *bytes;
}

QStringList rutasRecientesArchivoBoton()
{
    QStringList rutas;
    for (const auto& [ruta, bytes] : ArchivoBotonVisorInterno::recientes())
        rutas << ruta;
    return rutas;
}

// A download already under way still adds its bytes when it ends.
void olvidarArchivosBotonRecientes()
{
    ArchivoBotonVisorInterno::recientes().clear();
}

std::optional<ErrorSubidaArchivoBoton> comprobarArchivoBotonElegido(const QString& nombre, qint64 tamano)
{
    using Clase = ErrorSubidaArchivoBoton::Clase;
    // Size goes first, so a file that is both too big and of an unknown type reports its size.
    // Exactly 50 MB, 52428800 bytes, still passes.
    if (tamano > limiteBytesArchivoBoton)
        return ErrorSubidaArchivoBoton{Clase::demasiadoGrande, limiteMbArchivoBoton,
                                       u"El archivo supera los "_s + QString::number(limiteMbArchivoBoton) +
                                           u" MB"_s};
    const QString extension = ArchivoBotonVisorInterno::extensionDe(nombre);
    if (!extensionArchivoBoton(extension))
        return ErrorSubidaArchivoBoton{Clase::formato, 0, u"Tipo no admitido: ."_s + extension};
    return std::nullopt;
}

// Reanuda en el hilo de la interfaz tras la subida; no toca nada más que su resultado.
QCoro::Task<Resultado<ArchivoBoton, ErrorSubidaArchivoBoton>>
subirArchivoBotonElegido(QString nombre, qint64 tamano, std::optional<QByteArray> bytes, QString ruta,
                         qint64 enlaceId, QPointer<ArchivosDiagramaRepositorio> repositorio)
{
    using R = Resultado<ArchivoBoton, ErrorSubidaArchivoBoton>;
    if (auto error = comprobarArchivoBotonElegido(nombre, tamano))
        co_return R::fallo(std::move(*error));
    // Cannot be null: the check above already found this same extension in the table.
    const ExtensionArchivoBoton* extension =
        extensionArchivoBoton(ArchivoBotonVisorInterno::extensionDe(nombre));
    // Bytes passed in win; the path is read only when there are none.
    if (!bytes) {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            co_return R::fallo({ErrorSubidaArchivoBoton::Clase::backend, 0, f.errorString()});
        // El fichero pudo crecer desde que se eligió: no se lee más allá del límite.
        bytes = f.read(limiteBytesArchivoBoton + 1);
        // The one extra byte asked for reveals an oversized file without loading it whole. The
        // check then receives 52428801, above the limit, so it surely returns an error to
        // dereference.
        if (bytes->size() > limiteBytesArchivoBoton)
            co_return R::fallo(*comprobarArchivoBotonElegido(nombre, bytes->size()));
    }
    if (!repositorio)
        co_return R::fallo({ErrorSubidaArchivoBoton::Clase::backend, 0, u"sin sesión del backend"_s});
    auto subida =
        repositorio->subirArchivoBoton(std::move(*bytes), extension->tipoContenido, enlaceId, nombre);
    auto r = co_await std::move(subida);
    if (!r.ok())
        co_return R::fallo({ErrorSubidaArchivoBoton::Clase::backend, 0, r.error().mensaje});
    co_return r.valor();
}

QCoro::Task<Resultado<std::optional<ArchivoBoton>, ErrorSubidaArchivoBoton>>
elegirYSubirArchivoBoton(QWidget* contexto, qint64 enlaceId,
                         QPointer<ArchivosDiagramaRepositorio> repositorio)
{
    using R = Resultado<std::optional<ArchivoBoton>, ErrorSubidaArchivoBoton>;
    QStringList patrones;
    for (const ExtensionArchivoBoton& e : extensionesArchivoBoton())
        patrones << u"*."_s + e.extension;
    const QString ruta =
        DialogoArchivos::abrir(contexto, u"Elegir archivo"_s, u"Archivos ("_s + patrones.join(u' ') + u')',
                               DialogoArchivos::Clase::Documento);
    // Cancelling the picker is a success without a value, so callers can tell it from a failed
    // upload.
    if (ruta.isEmpty())
        co_return R(std::optional<ArchivoBoton>());
    const QFileInfo info(ruta);
    // Passing no bytes leaves the reading to the upload, which first checks the size.
    auto subida = subirArchivoBotonElegido(info.fileName(), info.size(), std::nullopt, ruta, enlaceId,
                                           std::move(repositorio));
    auto r = co_await std::move(subida);
    if (!r.ok())
        co_return R::fallo(r.error());
    co_return R(std::optional<ArchivoBoton>(r.valor()));
}

LectorArchivosBotonBackend::LectorArchivosBotonBackend(ArchivosDiagramaRepositorio* repositorio)
    : _repositorio(repositorio)
{}

QCoro::Task<Resultado<QByteArray, QString>> LectorArchivosBotonBackend::bytes(ArchivoBoton archivo)
{
    // Hands over the task with its own copy of the pointer, so the read does not depend on this
    // reader staying alive.
    return bytesArchivoBoton(std::move(archivo), _repositorio);
}
