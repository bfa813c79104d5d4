// El nombre de objeto de un nombre de archivo cualquiera (texto UTF-8 arbitrario, también mal formado): es
// siempre un solo segmento de ruta (sin "/" ni "\", ni vacío, ni "." ni "..", sin controles), aplicarlo otra
// vez no lo cambia, y la ruta de un archivo vivo que se forma con él queda bajo su carpeta.
#include "ApoyoFuzz.h"

#include "Main/Navegacion/Pestanas/Archivos/RegistrosArchivos.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    const QString nombre = QString::fromUtf8(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(n));
    const QString objeto = RegistrosArchivos::nombreSeguro(nombre);
    FUZZ_COMPROBAR(!objeto.isEmpty());
    FUZZ_COMPROBAR(!objeto.contains(u'/') && !objeto.contains(u'\\'));
    FUZZ_COMPROBAR(objeto != QStringLiteral(".") && objeto != QStringLiteral(".."));
    for (const QChar c : objeto)
        FUZZ_COMPROBAR(c.unicode() >= 0x20 && c.unicode() != 0x7F);
    FUZZ_COMPROBAR(RegistrosArchivos::nombreSeguro(objeto) == objeto);
    const QString ruta = RegistrosArchivos::rutaObjeto(QStringLiteral("carpeta"), objeto);
    FUZZ_COMPROBAR(ruta.count(u'/') == 1 && ruta.startsWith(QStringLiteral("carpeta/")));
    return 0;
}
