#pragma once

#include "app_export.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <array>
#include <optional>

// Los mensajes que una página manda a la aplicación por su puente, leídos sin nada de la vista web. La
// página es contenido de fuera (la de una biblioteca, un modelo subido por alguien) y manda lo que quiera.
namespace MensajePagina {

// Lo que la página pasó al puente: un único valor JSON suelto (un objeto, un texto, un número…); nada, con
// el motivo en `error`, si no lo es.
APP_EXPORT std::optional<QJsonValue> leerEnvio(const QString& json, QString* error = nullptr);
// El objeto de un mensaje: el que llegó o, si llegó un texto, el que lleva escrito; nada si no es un objeto.
// `ilegible`, si se da, dice si era un texto que no es JSON.
APP_EXPORT std::optional<QJsonObject> objeto(const QJsonValue& mensaje, bool* ilegible = nullptr);
// Tres números finitos, o nada.
APP_EXPORT std::optional<std::array<double, 3>> tresNumeros(const QJsonValue& valor);

// Una escritura que pide una página HTML: {"tipo":"escribir","id":…,"clave":…,"valor":…}.
struct Escritura
{
    double id = 0;
    // El id es un entero exacto, y se contesta como tal.
    bool entero = false;
    // Sin valor (y con la clave vacía) si la petición no vale: se contesta que no.
    QString clave;
    std::optional<double> valor;
};
// La escritura que pide el mensaje; nada si no es una o no trae un id numérico (no se podría contestar).
APP_EXPORT std::optional<Escritura> escritura(const QJsonObject& mensaje);
// El guion que contesta a la página si la escritura se hizo.
APP_EXPORT QString respuesta(const Escritura& escritura, bool hecha);

} // namespace MensajePagina
