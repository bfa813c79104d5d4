/*
 * Turns free text into letters, digits and single underscores for a test name, then caps its
 * length. Both functions are pure, and limpiar gives plain ASCII, so recortar can cut at any byte
 * without splitting a character.
 */
#include "NombreCaso.h"

namespace NombreCasoInterno {

std::string limpiar(std::string_view texto)
{
    // Las letras de dos bytes en UTF-8 que se quedan en su letra sin marca.
    static const std::pair<std::string_view, char> sinMarca[] = {
        {"á", 'a'}, {"é", 'e'}, {"í", 'i'}, {"ó", 'o'}, {"ú", 'u'}, {"ü", 'u'}, {"ñ", 'n'},
        {"Á", 'A'}, {"É", 'E'}, {"Í", 'I'}, {"Ó", 'O'}, {"Ú", 'U'}, {"Ü", 'U'}, {"Ñ", 'N'}};
    std::string salida;
    for (std::size_t i = 0; i < texto.size();) {
        const unsigned char c = static_cast<unsigned char>(texto[i]);
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            salida += static_cast<char>(c);
            ++i;
            continue;
        }
        bool cambiada = false;
        for (const auto& [letra, ascii] : sinMarca) {
            // substr stops at the end of the text, so a lone first byte there matches nothing and
            // falls through to the separator.
            if (texto.substr(i, letra.size()) == letra) {
                salida += ascii;
                i += letra.size();
                cambiada = true;
                break;
            }
        }
        if (cambiada)
            continue;
        // A run of other bytes gives one underscore and a leading run none: "-3.5" becomes "3_5".
        if (!salida.empty() && salida.back() != '_')
            salida += '_';
        ++i;
    }
    while (!salida.empty() && salida.back() == '_')
        salida.pop_back();
    return salida;
}

std::string recortar(std::string nombre)
{
    constexpr std::size_t maximo = 64;
    if (nombre.size() > maximo)
        nombre.resize(maximo);
    // The cut can leave an underscore last.
    while (!nombre.empty() && nombre.back() == '_')
        nombre.pop_back();
    return nombre;
}

} // namespace NombreCasoInterno
