#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// La tabla del catálogo de iconos nombrados, tal como la escribe scripts/iconos-nombrados/generar.py
// (TablaIconosNombrados.cpp, versionada). Solo la lee `IconosMaterialNombrados`.
namespace TablaIconosNombrados {

struct Fila
{
    char16_t glifo;
    bool contorno;
    std::string_view nombre;
    // Sus palabras: `cuantas` desde `primera` en `palabras()` (y, normalizadas, en `normalizadas()`).
    std::uint16_t primera;
    std::uint8_t cuantas;
};

std::span<const Fila> filas();
std::span<const std::string_view> palabras();
std::span<const std::string_view> normalizadas();

} // namespace TablaIconosNombrados
