#pragma once

#include "ErrorBackend.h"
#include "Plataforma/Resultado.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <optional>

template <typename T> using ResultadoBackend = Resultado<T, ErrorBackend>;

// Respuesta de tablas y RPC: los datos (filas, una fila, un valor o null), el estado HTTP y la cuenta
// total cuando se pidió.
struct RespuestaBackend
{
    nlohmann::ordered_json datos;
    int estado = 0;
    std::optional<qint64> cuenta;
};

// Respuesta de una función del borde con estado 2xx: el cuerpo tal cual y, si es JSON, ya leído.
struct RespuestaFuncionBackend
{
    int estado = 0;
    QByteArray cuerpo;
    QByteArray tipoContenido;
    nlohmann::ordered_json json;
};

// Respuesta HTTP cruda (estado 0 = sin respuesta).
struct RespuestaHttpBackend
{
    int estado = 0;
    QByteArray cuerpo;
    QByteArray tipoContenido;
    QByteArray rangoContenido;
    QString errorRed;
};
