#pragma once

#include "Http.h"

#include <cstdint>
#include <string>

// El estilo del PDF de un formulario ("pdf_estilo" de su estructura), leído con las reglas del lector del
// constructor de la aplicación: nada se rechaza y cada clave que falta, es null o es de otro tipo toma su
// valor por omisión. Lo usan el generador del PDF y quien lo pinte en otro sitio.
struct EstiloPdfFormulario
{
    static constexpr std::uint32_t rojoMarca = 0xFFBE2918u;
    static constexpr const char* subtituloPorOmision = "Resumen del formulario (Consolidado)";

    std::uint32_t colorCabecera = rojoMarca;
    std::uint32_t colorSeccion = rojoMarca;
    std::string subtitulo = subtituloPorOmision;
    std::string nombreEmpresa;
    std::string textoPie;
    std::string logoPath;
};

namespace EstiloPdf {

// Color de 32 bits ARGB de un valor JSON: un entero da sus 32 bits bajos; lo demás se lee por su texto
// recortado (vacío o sin leer, 0xFFFFF3CC; un literal entero, decimal o "0x" hexadecimal, ese número; si no,
// sin "#" ni "0x", con "FF" delante si quedan seis cifras, en hexadecimal).
std::uint32_t colorDesdeJson(const Json& valor);
// El texto de un valor: un texto tal cual, null o ausente vacío, cualquier otro su JSON.
std::string textoDe(const Json& valor);
// El estilo de una estructura (objeto con "pdf_estilo"); el de por omisión si no hay objeto.
EstiloPdfFormulario leer(const Json& estructura);

} // namespace EstiloPdf
