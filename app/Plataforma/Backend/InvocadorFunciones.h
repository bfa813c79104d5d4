#pragma once

#include "app_export.h"

#include <QString>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>

// Respuesta de una función del backend: estado HTTP y datos decodificados (JSON si lo es; si no, el
// texto como cadena JSON). Sin estado (0) cuando no hubo respuesta; entonces `errorRed` dice por qué.
struct RespuestaFuncion
{
    int estado = 0;
    nlohmann::ordered_json datos;
    std::optional<QString> errorRed;
};

// Invoca una función del backend con un cuerpo JSON y un límite de tiempo. `ClienteBackend` lo
// implementa.
class APP_EXPORT InvocadorFunciones
{
public:
    virtual ~InvocadorFunciones();
    virtual QCoro::Task<RespuestaFuncion> invocar(QString nombre, nlohmann::ordered_json cuerpo,
                                                  std::chrono::milliseconds limite) = 0;
};
