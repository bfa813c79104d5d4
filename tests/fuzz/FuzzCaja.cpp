// Lectura del diario de una caja desde un fichero cualquiera (dañado, cortado, rellenado de ceros):
// nunca rompe; si se abre, lo leído sobrevive a una escritura y a una reapertura, y `agregar` nunca
// pisa una entrada.
#include "ApoyoFuzz.h"

#include "Plataforma/Cajas/AlmacenCajas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace FuzzCajaInterno {

using Json = nlohmann::ordered_json;

std::vector<std::pair<ClaveCaja, Json>> contenido(const Caja& caja)
{
    std::vector<std::pair<ClaveCaja, Json>> r;
    const auto claves = caja.claves();
    const auto valores = caja.valores();
    for (std::size_t i = 0; i < claves.size(); ++i)
        r.emplace_back(claves[i], valores[i]);
    return r;
}

} // namespace FuzzCajaInterno

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    using namespace FuzzCajaInterno;
    static QTemporaryDir carpeta;
    QDir(carpeta.path()).removeRecursively();
    QDir().mkpath(carpeta.path());
    const QString ruta = carpeta.path() + QStringLiteral("/fuzz.caja");
    {
        QFile f(ruta);
        FUZZ_COMPROBAR(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(datos), static_cast<qint64>(n));
    }
    AlmacenCajas almacen(carpeta.path());
    auto abierta = almacen.abrir(QStringLiteral("fuzz"));
    if (!abierta.ok()) {
        // Un diario ilegible se aparta y la apertura siguiente empieza vacía.
        auto otra = almacen.abrir(QStringLiteral("fuzz"));
        FUZZ_COMPROBAR(otra.ok() && otra.valor()->vacia());
        return 0;
    }
    Caja* caja = abierta.valor();
    auto antes = contenido(*caja);
    const auto tamano = caja->tamano();
    const auto agregada = caja->agregar(Json("nuevo"));
    if (agregada.ok()) {
        FUZZ_COMPROBAR(caja->tamano() == tamano + 1);
        antes.emplace_back(ClaveCaja(agregada.valor()), Json("nuevo"));
        std::sort(antes.begin(), antes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    almacen.cerrar(QStringLiteral("fuzz"));
    auto reabierta = almacen.abrir(QStringLiteral("fuzz"));
    FUZZ_COMPROBAR(reabierta.ok());
    const auto despues = contenido(*reabierta.valor());
    FUZZ_COMPROBAR(despues.size() == antes.size());
    for (std::size_t i = 0; i < antes.size(); ++i) {
        FUZZ_COMPROBAR(despues[i].first == antes[i].first);
        FUZZ_COMPROBAR(despues[i].second == antes[i].second);
    }
    // Tras reabrir, `agregar` sigue sin pisar nada.
    const auto tamanoReabierta = reabierta.valor()->tamano();
    if (reabierta.valor()->agregar(Json(2)).ok())
        FUZZ_COMPROBAR(reabierta.valor()->tamano() == tamanoReabierta + 1);
    return 0;
}
