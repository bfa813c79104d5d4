// Filas de `instalaciones` tal como llegan del backend y fechas sueltas: ninguna rompe la lectura; una fila
// leída se escribe y se vuelve a leer con los mismos campos (las fechas, el mismo instante), y escribir lo
// leído otra vez da la misma fila. La cobertura es siempre una de sus cuatro claves.
#include "ApoyoFuzz.h"

#include "Main/Compartido/Tarjeta.h"
#include "Plataforma/Backend/LecturaJson.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    using Json = nlohmann::ordered_json;
    const auto fila = LecturaJson::leerEntrada(reinterpret_cast<const char*>(datos), n);
    if (fila.is_discarded())
        return 0;
    if (fila.is_string()) {
        if (const auto fecha = Tarjeta::leerFecha(QString::fromStdString(fila.get<std::string>()))) {
            const auto otra = Tarjeta::leerFecha(Tarjeta::escribirFecha(*fecha));
            FUZZ_COMPROBAR(otra && *otra == *fecha && otra->timeSpec() == fecha->timeSpec());
        }
        return 0;
    }
    const auto leida = Tarjeta::desdeMapa(fila);
    if (!leida.ok())
        return 0;
    const Tarjeta& t = leida.valor();
    const QString estado = t.estadoActual();
    FUZZ_COMPROBAR(estado == u"Verde" || estado == u"Amarillo" || estado == u"Azul" || estado == u"Rojo");
    (void)t.cambioEstado();

    Json escrita = t.toMap();
    FUZZ_COMPROBAR(escrita.size() == 13);
    escrita["id"] = t.id() ? Json(*t.id()) : Json(nullptr);
    escrita["baja"] = t.baja();
    const auto otra = Tarjeta::desdeMapa(escrita);
    FUZZ_COMPROBAR(otra.ok());
    const Tarjeta& o = otra.valor();
    FUZZ_COMPROBAR(o.id() == t.id() && o.nombre() == t.nombre() && o.cliente() == t.cliente());
    FUZZ_COMPROBAR(o.puestaenmarcha() == t.puestaenmarcha() && o.renovacion() == t.renovacion() &&
                   o.activaciondravium() == t.activaciondravium());
    FUZZ_COMPROBAR(o.garantiaanterior() == t.garantiaanterior() &&
                   o.mantenimientoanterior() == t.mantenimientoanterior() &&
                   o.mantenimientoactivado() == t.mantenimientoactivado() &&
                   o.puestaenmarchapendiente() == t.puestaenmarchapendiente() &&
                   o.renovacionpendiente() == t.renovacionpendiente() && o.baja() == t.baja());
    FUZZ_COMPROBAR(o.latitud() == t.latitud() && o.longitud() == t.longitud() &&
                   o.cloudDraviumUuid() == t.cloudDraviumUuid());
    FUZZ_COMPROBAR(o.toMap() == t.toMap());
    return 0;
}
