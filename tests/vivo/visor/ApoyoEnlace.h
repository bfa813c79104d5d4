#pragma once

// Apoyo de las pruebas de la vista del enlace: documentos sobre el equipo eq-1 del dispositivo disp-e
// de tests/datos/nube/enlace.json.

#include <string>

namespace ApoyoEnlace {

inline std::string parametro(const std::string& id, double x, double y, int parametroId, bool escribir = true,
                             const std::string& extra = {})
{
    return R"({"id":")" + id + R"(","tipo":"parametro","marco":{"x":)" + std::to_string(x) + R"(,"y":)" +
           std::to_string(y) + R"(,"ancho":420,"alto":110},"controlUuid":"eq-1","parametroId":)" +
           std::to_string(parametroId) + R"(,"permitirEscritura":)" + (escribir ? "true" : "false") +
           R"(,"estiloTexto":{"tamano":36,"color":4280361249},"caja":{"relleno":4294967295,"radio":16,"sombra":4,"padding":14})" +
           extra + "}";
}

// Pantalla "P" de 1600 × 900 con la consigna (5), el diferencial (7), el desescarche (6), la temperatura
// sin escritura (1), un calculado con unidad y un texto con las alarmas de la instalación; pantalla "Q"
// cuadrada.
inline std::string documento(long long instalacion, int version = 1)
{
    const std::string alarmas = R"({"alarmas":true,"instalacionId":)" + std::to_string(instalacion) + "}";
    return R"({"version":)" + std::to_string(version) +
           R"(,"pantallaInicialId":"P","transicion":"ninguna","velocidad":"normal",)"
           R"("calculados":[{"id":"k","nombre":"Doble","expresion":"t * 2 / 3.6","entradas":[{"nombre":"t","fuente":{"controlUuid":"eq-1","parametroId":1}}],"unidad":"bar","decimales":1}],)"
           R"("pantallas":[{"id":"P","nombre":"Planta","tamano":{"ancho":1600,"alto":900},"fondo":{"color":4294440951},"elementos":[)" +
           parametro("consigna", 80, 80, 5, true, R"(,"etiqueta":"Consigna cámara")") + "," +
           parametro("diferencial", 560, 80, 7) + "," + parametro("desescarche", 1040, 80, 6) + "," +
           parametro("temperatura", 80, 300, 1, false) + "," + parametro("limite", 560, 300, 9) + "," +
           R"({"id":"calc","tipo":"parametro","marco":{"x":1040,"y":300,"ancho":420,"alto":110},"calculadoId":"k"},)"
           R"({"id":"al","tipo":"texto","marco":{"x":80,"y":520,"ancho":600,"alto":80},"texto":"Alarmas: {a}","valores":[{"clave":"a","fuente":)" +
           alarmas + R"(}]})" +
           R"(]},{"id":"Q","nombre":"Cuadrada","tamano":{"ancho":1000,"alto":1000},"elementos":[]}]})";
}

} // namespace ApoyoEnlace
