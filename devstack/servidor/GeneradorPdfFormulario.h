#pragma once

#include "EstiloPdfFormulario.h"
#include "Http.h"

#include <map>
#include <string>

// El PDF de una respuesta procesada de un formulario: A4 con la banda de cabecera en el color del estilo
// (empresa, título, subtítulo, fecha y el logo a la derecha), los datos de control, las respuestas de las dos
// partes por secciones (títulos en el color de sección), los archivos por su nombre, las firmas como imágenes
// PNG con su transparencia y el pie en cada página. La maquetación del texto (líneas, ajuste, formas y
// sustitución de fuentes) es de Pango; la cara Roboto se incrusta en el documento y los saltos de página
// salen de las métricas de línea de Pango.
struct DatosPdfFormulario
{
    std::string respuestaId;
    std::string formularioNombre;
    // La fecha tal como se escribe ("dd/MM/yyyy  HH:mm").
    std::string fecha;
    // La estructura del formulario (para secciones, orden y etiquetas) y los dos objetos de respuestas.
    Json estructura;
    Json respuestas;
    Json respuestasReceptor;
    EstiloPdfFormulario estilo;
    // Los bytes del logo (PNG); vacío sin logo o si no se pudo leer.
    std::string logo;
    // Las firmas por id de campo: bytes PNG.
    std::map<std::string, std::string> firmas;
};

namespace GeneradorPdf {

// Tamaño de la página, en puntos (A4).
inline constexpr double anchoPagina = 595.0;
inline constexpr double altoPagina = 842.0;
// La familia que se incrusta.
inline constexpr const char* familia = "Roboto";

// Los bytes del PDF; vacío solo si cairo no pudo hacer el documento.
std::string generar(const DatosPdfFormulario& datos);

// El documento mínimo con el que se compara la velocidad: una página, una línea, la misma cara.
std::string documentoMinimo(const std::string& linea);

} // namespace GeneradorPdf
