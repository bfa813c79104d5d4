#pragma once

#include "app_export.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Fallo de una llamada al backend: conserva código, mensaje, detalles, pista y estado HTTP tal como
// los da el servicio. Estado 0 = fallo de red (sin respuesta).
struct APP_EXPORT ErrorBackend
{
    QString codigo;
    QString mensaje;
    std::optional<QString> detalles;
    std::optional<QString> pista;
    int estado = 0;

    bool esDeRed() const { return estado == 0; }
    // Reintentable: red o 5xx.
    bool reintentable() const { return estado == 0 || estado >= 500; }
    // Inicio de sesión rechazado (código o mensaje del servicio).
    bool credencialesInvalidas() const;
    // Columna o tabla que no existe (42703, 42P01, PGRST204, PGRST205).
    bool faltaColumnaOTabla() const;
    // Texto para el registro de depuración; nunca lleva tokens.
    QString texto() const;

    // Cuerpo de error de tablas, RPC o auth (también las formas antiguas de auth y de la pasarela).
    static ErrorBackend desdeRespuesta(int estado, const QByteArray& cuerpo);
    static ErrorBackend deRed(const QString& mensaje);
};
