// Las lecturas directas de JSON del cliente del backend: el cuerpo de una respuesta de error (con cada
// estado que distingue), la sesión guardada o devuelta por la autenticación y los campos de las filas.
// Ningún cuerpo las rompe.
#include "ApoyoFuzz.h"

#include "Plataforma/Backend/ErrorBackend.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Backend/LecturaJson.h"
#include "Plataforma/Backend/SesionBackend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    const QByteArray cuerpo(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(n));
    for (const int estado : {400, 401, 404, 406, 409, 500})
        (void)FilasBackend::textoError(ErrorBackend::desdeRespuesta(estado, cuerpo));
    const auto json = LecturaJson::leerEntrada(cuerpo.constData(), n);
    if (json.is_discarded())
        return 0;
    for (const qint64 ahora : {qint64(0), qint64(1700000000)})
        if (const auto sesion = SesionBackend::desdeJson(json, ahora))
            FUZZ_COMPROBAR(SesionBackend::desdeJson(sesion->aJson(), ahora).has_value());
    for (const char* clave : {"message", "msg", "error", "code", "access_token"}) {
        (void)FilasBackend::textoDe(json, clave);
        (void)FilasBackend::textoComoSea(json, clave);
    }
    (void)FilasBackend::texto(json);
    return 0;
}
