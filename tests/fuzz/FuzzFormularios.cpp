// Definiciones de formularios (la fila de `formularios_builder` y su "estructura"): ningún JSON rompe los dos
// lectores; lo que lee el del constructor se escribe, se vuelve a leer y se escribe igual, y el lector
// publicado lee de lo escrito los mismos ids de secciones y campos.
#include "ApoyoFuzz.h"

#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/FormularioBuilderData.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/FormularioPublicado.h"
#include "Plataforma/Backend/LecturaJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    using json = nlohmann::ordered_json;
    const json entrada = LecturaJson::leerEntrada(reinterpret_cast<const char*>(datos), n);
    if (entrada.is_discarded())
        return 0;
    // Como fila y como estructura de una fila.
    for (const json& fila : {entrada, json{{"id", "f"}, {"nombre", "F"}, {"estructura", entrada}}}) {
        const auto publicado = LectorFormularioPublicado::formularioFromRow(fila);
        const auto constructor = SistemaDeEnviosFormato::_formularioFromRow(fila);
        FUZZ_COMPROBAR(publicado.has_value() == fila.is_object());
        FUZZ_COMPROBAR(constructor.has_value() == fila.is_object());
        if (!constructor)
            continue;
        FUZZ_COMPROBAR(!constructor->secciones.isEmpty());
        const json escrito = SistemaDeEnviosFormato::_toJson(*constructor);
        const json otraFila = {{"id", constructor->id.toStdString()},
                               {"nombre", constructor->nombre.toStdString()},
                               {"generar_pdf_al_enviar", constructor->generarPdfAlEnviar},
                               {"flujo_colaborativo", constructor->flujoColaborativo},
                               {"estructura", json::parse(escrito.dump())}};
        const auto releido = SistemaDeEnviosFormato::_formularioFromRow(otraFila);
        FUZZ_COMPROBAR(releido.has_value());
        FUZZ_COMPROBAR(*releido == *constructor);
        FUZZ_COMPROBAR(SistemaDeEnviosFormato::_toJson(*releido).dump() == escrito.dump());
        const auto publicadoEscrito = LectorFormularioPublicado::formularioFromRow(otraFila);
        FUZZ_COMPROBAR(publicadoEscrito &&
                       publicadoEscrito->secciones.size() == constructor->secciones.size());
        for (qsizetype i = 0; i < constructor->secciones.size(); ++i) {
            FUZZ_COMPROBAR(publicadoEscrito->secciones[i].id == constructor->secciones[i].id);
            FUZZ_COMPROBAR(publicadoEscrito->secciones[i].elementos.size() ==
                           constructor->secciones[i].elementos.size());
            for (qsizetype j = 0; j < constructor->secciones[i].elementos.size(); ++j)
                FUZZ_COMPROBAR(publicadoEscrito->secciones[i].elementos[j].id ==
                               constructor->secciones[i].elementos[j].id);
        }
    }
    return 0;
}
