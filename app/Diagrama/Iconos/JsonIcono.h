#pragma once

#include "app_export.h"

#include "DefinicionIcono.h"

#include "Plataforma/Resultado.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

// Lectura de una parte del JSON de iconos, formato 1: la parte, nada (se omite o no hay definición)
// o un error que deja ilegible la definición entera (datos de trazado mal formados, "formato" o "peso"
// que no son números).
template <typename T> using LecturaIcono = Resultado<std::optional<T>, QString>;

// Lectura tolerante: los tipos equivocados toman su valor por defecto. Nada si no es un objeto, "id" no
// es texto, "formato" es 2 o más o no queda ninguna variante legible.
APP_EXPORT LecturaIcono<DefinicionIcono> iconoDeJson(const nlohmann::ordered_json& json);
// El escritor canónico: claves en orden fijo, sin los valores por defecto, trazados regenerados.
APP_EXPORT nlohmann::ordered_json iconoAJson(const DefinicionIcono& definicion);
// Texto de `iconoAJson`: dos definiciones son iguales para el registro si lo es este texto.
APP_EXPORT QString textoNormalizado(const DefinicionIcono& definicion);

APP_EXPORT LecturaIcono<VarianteIcono> varianteDeJson(const nlohmann::ordered_json& json);
APP_EXPORT nlohmann::ordered_json varianteAJson(const VarianteIcono& variante);
APP_EXPORT LecturaIcono<PunteroCapa> capaDeJson(const nlohmann::ordered_json& json);
APP_EXPORT nlohmann::ordered_json capaAJson(const CapaIcono& capa);
