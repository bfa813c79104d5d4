// Filas del gestor de enlaces tal como llegan del backend (enlaces con su instalación y grupos con sus
// elementos): ninguna fila rompe las lecturas ni el reparto en grupos, y el orden alfabético de los
// enlaces es un orden (los grupos salen con sus enlaces ordenados por él).
#include "ApoyoFuzz.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/RegistrosGestor.h"
#include "Plataforma/Backend/LecturaJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    using namespace RegistrosGestor;
    const auto respuesta = LecturaJson::leerEntrada(reinterpret_cast<const char*>(datos), n);
    if (respuesta.is_discarded() || !respuesta.is_array())
        return 0;
    // Las mismas filas hacen de enlaces y de grupos (y los ids de unos casan con los elementos de otros).
    QList<Json> filas;
    for (const auto& fila : respuesta) {
        filas.append(fila);
        (void)idDe(fila);
        (void)activo(fila);
        (void)instalacionTexto(fila);
        (void)cloudUuid(fila);
        (void)esDiagramaPropio(fila);
        if (const Json* t = campo(fila, "titulo")) {
            (void)texto(*t);
            (void)entero(*t);
        }
    }
    for (const bool admin : {false, true}) {
        const auto procesados = procesarGrupos(filas, filas, admin);
        for (const auto& grupo : procesados.grupos) {
            FUZZ_COMPROBAR(grupo.is_object() && grupo["enlaces"].is_array());
            const auto& enlaces = grupo["enlaces"];
            for (std::size_t i = 1; i < enlaces.size(); ++i)
                FUZZ_COMPROBAR(compararEnlacesAlfabetico(enlaces[i - 1], enlaces[i]) <= 0);
        }
    }
    // Antisimetría y transitividad en las ternas de las primeras filas.
    const qsizetype m = std::min<qsizetype>(filas.size(), 8);
    for (qsizetype a = 0; a < m; ++a)
        for (qsizetype b = 0; b < m; ++b) {
            const int ab = compararEnlacesAlfabetico(filas[a], filas[b]);
            FUZZ_COMPROBAR((ab > 0) == (compararEnlacesAlfabetico(filas[b], filas[a]) < 0));
            for (qsizetype c = 0; c < m; ++c)
                if (ab < 0 && compararEnlacesAlfabetico(filas[b], filas[c]) < 0)
                    FUZZ_COMPROBAR(compararEnlacesAlfabetico(filas[a], filas[c]) < 0);
        }
    return 0;
}
