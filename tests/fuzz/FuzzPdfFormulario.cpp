// El PDF de una respuesta de formulario que hace el procesado del servidor, con cualquier estructura y
// cualesquiera respuestas: nunca se cae y siempre da un PDF. La entrada son tres trozos separados por NUL: la
// estructura, las respuestas del emisor y las del receptor (cada uno JSON, o lo que sea).
#include "ApoyoFuzz.h"

#include "EstiloPdfFormulario.h"
#include "GeneradorPdfFormulario.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    const std::string_view entrada(reinterpret_cast<const char*>(datos), n);
    std::string_view trozos[3];
    std::size_t desde = 0;
    for (int i = 0; i < 3 && desde <= entrada.size(); ++i) {
        const std::size_t hasta = i < 2 ? entrada.find('\0', desde) : std::string_view::npos;
        trozos[i] =
            entrada.substr(desde, hasta == std::string_view::npos ? std::string_view::npos : hasta - desde);
        if (hasta == std::string_view::npos)
            break;
        desde = hasta + 1;
    }
    DatosPdfFormulario d;
    d.respuestaId = "r-fuzz";
    d.formularioNombre = std::string(trozos[0].substr(0, 40));
    d.fecha = "05/03/2025  09:07";
    d.estructura = Json::parse(trozos[0], nullptr, false);
    d.respuestas = Json::parse(trozos[1], nullptr, false);
    d.respuestasReceptor = Json::parse(trozos[2], nullptr, false);
    d.estilo = EstiloPdf::leer(d.estructura);
    // Lo que no es JSON llega también como bytes de imagen: un PNG roto no rompe nada.
    d.logo = std::string(trozos[1]);
    d.firmas["firma"] = std::string(trozos[2]);
    const std::string pdf = GeneradorPdf::generar(d);
    FUZZ_COMPROBAR(pdf.rfind("%PDF-", 0) == 0);
    return 0;
}
