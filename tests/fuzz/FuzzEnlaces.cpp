// Enlaces velmora://instalacion/<id>: ningún texto rompe su lectura, y el id que da se vuelve a
// leer igual desde su enlace canónico.
#include "ApoyoFuzz.h"

#include "Main/Arranque/EnlacesApp.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(n));
    for (const auto modo : {QUrl::TolerantMode, QUrl::StrictMode}) {
        const auto id = EnlacesApp::instalacionDe(QUrl(texto, modo));
        if (!id)
            continue;
        const QUrl canonico(QStringLiteral("velmora://instalacion/") + QString::number(*id));
        FUZZ_COMPROBAR(EnlacesApp::instalacionDe(canonico) == id);
    }
    return 0;
}
