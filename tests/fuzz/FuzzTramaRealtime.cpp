// Tramas del canal en tiempo real: ningún texto del servidor rompe su lectura ni la de sus cargas
// (cambios de tablas, presencia, difusión).
#include "ApoyoFuzz.h"

#include "Plataforma/Backend/TramaRealtime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(n));
    const auto trama = TramaRealtime::leer(texto);
    if (!trama)
        return 0;
    const auto& payload = trama->payload;
    FUZZ_COMPROBAR(payload.is_object());
    (void)TramaRealtime::comoTexto(payload, "status");
    (void)TramaRealtime::objeto(payload, "response");
    (void)TramaRealtime::texto(payload, "event");
    (void)TramaRealtime::valor(payload, "payload");
    const auto cambio = TramaRealtime::cambioTabla(payload);
    FUZZ_COMPROBAR(cambio.cambio["new"].is_object() && cambio.cambio["old"].is_object());
    auto estado = TramaRealtime::estadoPresencia(payload);
    (void)TramaRealtime::aplicarDiferencia(estado, payload);
    (void)TramaRealtime::aplicarDiferencia(estado, TramaRealtime::objeto(payload, "payload"));
    for (const auto& [clave, metas] : estado)
        FUZZ_COMPROBAR(!metas.empty() || !clave.isNull());
    return 0;
}
