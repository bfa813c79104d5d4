#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>

// Lectura rápida de un texto JSON a nlohmann::ordered_json: el mismo resultado que
// nlohmann::ordered_json::parse(texto, nullptr, false) (orden de claves, enteros con o sin signo frente
// a reales, la última de dos claves iguales gana en la posición de la primera; descartado si el texto
// no es válido), con RapidJSON leyendo el texto. Los casos raros (números fuera de rango, escapes de
// sustitutos, BOM, bytes nulos, anidamiento muy profundo) los decide nlohmann.
namespace LecturaJson {

nlohmann::ordered_json leer(const char* texto, std::size_t longitud);

} // namespace LecturaJson
