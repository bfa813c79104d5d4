/*
 * Sorts button files into the kinds the viewer can show, by extension, and words the error when
 * one cannot be opened. The same classification picks the message, so a new extension in
 * tipoArchivoBoton also changes the error text.
 */
#include "ArchivoBotonVisor.h"

#include "Main/Shell/SnackBarUtils.h"

#include <QColor>

using namespace Qt::StringLiterals;

namespace ArchivoBotonVisorInterno {
constexpr QRgb rojoError = 0xFFBE2918;
constexpr char16_t iconoError = 0xe000;
} // namespace ArchivoBotonVisorInterno

std::optional<TipoArchivoBoton> tipoArchivoBoton(const ArchivoBoton& archivo)
{
    const QString e = archivo.extension();
    // Exact, case-sensitive comparison: the lists hold lowercase extensions without a dot.
    if (e == u"html" || e == u"htm")
        return TipoArchivoBoton::html;
    if (e == u"pdf")
        return TipoArchivoBoton::pdf;
    for (const auto* i : {u"png", u"jpg", u"jpeg", u"gif", u"webp", u"bmp"})
        if (e == QStringView(i))
            return TipoArchivoBoton::imagen;
    for (const auto* v : {u"mp4", u"m4v", u"mov", u"webm"})
        if (e == QStringView(v))
            return TipoArchivoBoton::video;
    return std::nullopt;
}

QString textoErrorArchivoBoton(const ArchivoBoton& archivo)
{
    // An unsupported type gets its own text, since trying again would not help; the other text
    // names the file.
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
