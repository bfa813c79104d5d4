#pragma once

#include "app_export.h"

#include <QString>

#include <optional>

// Hash de una vía de contraseñas (bcrypt, "$2b$", con sal aleatoria nueva en cada llamada), a
// través de libcrypt. El texto en claro no sale de aquí ni se guarda.
namespace HashContrasena {

inline constexpr int costePorDefecto = 10;

// El hash en la forma "$2b$<coste>$<sal><hash>", o sin valor si libcrypt no puede calcularlo.
APP_EXPORT std::optional<QString> bcrypt(const QString& contrasena, int coste = costePorDefecto);

} // namespace HashContrasena
