#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

// Lectura rápida de un texto JSON a nlohmann::ordered_json: el mismo resultado que
// nlohmann::ordered_json::parse(texto, nullptr, false) (orden de claves, enteros con o sin signo frente
// a reales, la última de dos claves iguales gana en la posición de la primera; descartado si el texto
// no es válido), con RapidJSON leyendo el texto. Los casos raros (números fuera de rango, escapes de
// sustitutos, BOM, bytes nulos, anidamiento profundo) los decide nlohmann. Solo difiere en lo anidado
// más de `anidamientoLegible` niveles, que se descarta: nlohmann agotaría la pila al leerlo.
namespace LecturaJson {

nlohmann::ordered_json leer(const char* texto, std::size_t longitud);

// Niveles de listas y objetos más allá de los cuales `leer` descarta el texto.
constexpr std::size_t anidamientoLegible = 20000;
// Niveles de [ y { abiertos a la vez en el texto, sin contar los de las cadenas (un texto no válido
// también se mide).
std::size_t profundidadMaxima(const char* texto, std::size_t longitud);

// Si el texto tiene algún escape \uDC00..\uDFFF (sustituto bajo: RapidJSON acepta uno suelto y lo copia como
// UTF-8 no válido; nlohmann lo rechaza).
bool conEscapeSustituto(const char* texto, std::size_t longitud);

// Bytes nulos tras el texto en las lecturas en el sitio de RapidJSON: al validar un UTF-8 cortado al
// final lee (y copia) hasta tres bytes más allá del último, y con SSE2 lee bloques alineados de 16 que
// pueden pasar del final hasta 15 bytes.
constexpr std::size_t margenEnSitio = 16;
// Copia del texto seguida de `margenEnSitio` bytes nulos.
std::string copiaConMargen(const char* texto, std::size_t longitud);

// Si el valor no tiene más de `limite` niveles de objetos y listas (un escalar tiene 0). Lo comprueba
// sin recursión.
bool anidamientoHasta(const nlohmann::ordered_json& valor, int limite);
// Niveles que `dump` de nlohmann, que es recursivo, escribe sin riesgo para la pila.
constexpr int anidamientoEscribible = 512;

// Límites de todo JSON que llega de fuera (cloud, filas del backend, documentos, cajas, definiciones de
// iconos): lo que pasa de `anidamientoEntrada` niveles o de `tamanoEntrada` bytes se rechaza antes de
// leerlo. Lo admitido se puede copiar, comparar y escribir con las funciones recursivas de nlohmann y
// con las nuestras sin riesgo para la pila.
constexpr int anidamientoEntrada = anidamientoEscribible;
constexpr std::size_t tamanoEntrada = std::size_t{64} * 1024 * 1024;
// Si el texto cabe en los límites de entrada; si no, y con `error`, escribe en él el motivo. Mide el texto
// sin leerlo (también uno no válido) y sin recursión.
bool dentroDeLimites(const char* texto, std::size_t longitud, std::string* error = nullptr);
// Lo mismo con la profundidad ya medida (profundidadMaxima) de un texto de `longitud` bytes.
bool dentroDeLimites(std::size_t longitud, std::size_t profundidad, std::string* error = nullptr);
// `leer` con los límites de entrada: lo que los pasa, descartado (con el motivo en `error`).
nlohmann::ordered_json leerEntrada(const char* texto, std::size_t longitud, std::string* error = nullptr);

} // namespace LecturaJson
