// Lectura de las respuestas del cloud: controles, parámetros, alarmas e histórico, y las reglas
// compartidas (textos, números, fechas). Ninguna respuesta las rompe.
#include "ApoyoFuzz.h"

#include "Dravium/Alarma.h"
#include "Dravium/ControlDravium.h"
#include "Dravium/GraficasDravium.h"
#include "Dravium/LecturaJsonDravium.h"
#include "Dravium/ParametroControl.h"
#include "Plataforma/Backend/LecturaJson.h"

#include <cmath>

namespace FuzzNubeInterno {

using Json = nlohmann::ordered_json;

// Takes a JSON value of whatever type, not just an object, and hands the same value to each reader
// in turn. Most results are discarded because surviving the call is the test; only history points
// and dates have their contents checked.
void leerRegistro(const Json& j)
{
    (void)ControlDravium::desdeJson(j);
    if (const auto p = ParametroControl::desdeJson(j)) {
        (void)p->rangoTexto();
        (void)p->textoLimite(true);
        (void)p->textoLimite(false);
        (void)p->dentroDeRango(1.0);
    }
    (void)Alarma::desdeJson(j);
    (void)Alarma::horaCloud(j);
    for (const auto& punto : parseRespuestaHistorico(j, 1))
        FUZZ_COMPROBAR(std::isfinite(punto.valor) && punto.fecha.isValid());
    (void)LecturaJsonDravium::comoTexto(j);
    (void)LecturaJsonDravium::numeroOTexto(j);
    (void)LecturaJsonDravium::textoDeNumero(j);
    (void)LecturaJsonDravium::enteroDeTexto(j);
    (void)LecturaJsonDravium::parteEntera(j);
    // get<std::string>() throws on a value that is not a string, so the type is checked first.
    if (j.is_string()) {
        const QString texto = QString::fromStdString(j.get<std::string>());
        // Whichever way the flag is set, a date that is read must come out valid and in UTC.
        for (const bool local : {false, true})
            if (const auto fecha = LecturaJsonDravium::fechaIso(texto, local))
                FUZZ_COMPROBAR(fecha->isValid() && fecha->timeSpec() == Qt::UTC);
    }
}

} // namespace FuzzNubeInterno

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    using namespace FuzzNubeInterno;
    const char* texto = reinterpret_cast<const char*>(datos);
    const Json respuesta = LecturaJson::leer(texto, n);
    if (respuesta.is_discarded())
        return 0;
    // The root is read whole before its children: {"a":[1,2]} gives four calls, with the object,
    // [1,2], 1 and 2.
    leerRegistro(respuesta);
    // Las listas de registros y los registros de sus claves.
    if (respuesta.is_structured())
        for (const auto& hijo : respuesta) {
            leerRegistro(hijo);
            // Iterating a nlohmann number or string yields that same value once, so without this
            // check scalars would be read twice.
            if (hijo.is_structured())
                for (const auto& nieto : hijo)
                    leerRegistro(nieto);
        }
    return 0;
}
