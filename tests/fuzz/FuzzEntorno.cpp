// Configuración de entorno leída de un fichero cualquiera: nunca rompe; si se carga, cada valor del
// entorno activo se lee.
#include "ApoyoFuzz.h"

#include "Main/Arranque/Entorno.h"

#include <QFile>
#include <QTemporaryDir>

// Writes the input to a temporary file, loads it through `Entorno`'s static interface and, if that
// succeeds, calls the getters on the result.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    static QTemporaryDir carpeta;
    const QString ruta = carpeta.path() + QStringLiteral("/entorno.json");
    {
        // The inner block destroys `f`, flushing and closing it before `cargarDesde` opens the
        // same path.
        QFile f(ruta);
        FUZZ_COMPROBAR(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char*>(datos), static_cast<qint64>(n));
    }
    // The loaded state is static and outlives a run; left over, it could make `cargado()` true
    // after a failed load.
    Entorno::olvidarParaPruebas();
    const auto cargado = Entorno::cargarDesde(ruta);
    FUZZ_COMPROBAR(cargado.ok() == Entorno::cargado());
    if (!cargado.ok()) {
        FUZZ_COMPROBAR(!cargado.error().mensaje.isEmpty());
        return 0;
    }
    (void)Entorno::supabaseUrl();
    (void)Entorno::supabaseAnonKey();
    (void)Entorno::hostConectividad();
    (void)Entorno::actualizacionesHabilitadas();
    (void)Entorno::urlNube();
    (void)urlPublicaStorage(QStringLiteral("cubo"), QStringLiteral("a/b.png"));
    return 0;
}
