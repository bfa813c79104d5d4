// El camino propio del cliente del cloud: el cuerpo de una respuesta correcta a JSON (con los límites de
// entrada), su error declarado y su lista. Ninguna respuesta lo rompe, acepta lo mismo que el lector
// común de entrada y lo aceptado se copia y se escribe sin agotar la pila.
#include "ApoyoFuzz.h"

#include "Dravium/CuerpoDravium.h"
#include "Plataforma/Backend/LecturaJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    const QByteArray cuerpo(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(n));
    QString error;
    const auto valor = decodificarCuerpoDravium(cuerpo, &error);
    const auto comun = LecturaJson::leerEntrada(cuerpo.constData(), n);
    FUZZ_COMPROBAR(valor.has_value() == !comun.is_discarded());
    if (!valor) {
        FUZZ_COMPROBAR(!error.isEmpty());
        return 0;
    }
    FUZZ_COMPROBAR(*valor == comun);
    FUZZ_COMPROBAR(LecturaJson::anidamientoHasta(*valor, LecturaJson::anidamientoEntrada));
    (void)errorEnCuerpo(*valor);
    if (const auto lista = listaDeRespuesta(*valor)) {
        FUZZ_COMPROBAR(lista->is_array());
        (void)lista->dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
    }
    return 0;
}
