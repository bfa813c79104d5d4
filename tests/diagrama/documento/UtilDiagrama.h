#pragma once

// Ayudas de las pruebas del documento: leer un texto JSON y escribir lo leído.

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

namespace UtilDiagrama {

inline nlohmann::ordered_json json(const std::string& texto)
{
    auto j = nlohmann::ordered_json::parse(texto, nullptr, false);
    if (j.is_discarded())
        throw std::runtime_error("JSON de prueba no válido: " + texto);
    return j;
}

inline QByteArray leerDato(const QString& nombre)
{
    QFile f(QStringLiteral(VELMORA_DIR_DATOS_PRUEBA "/diagrama/") + nombre);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("falta el dato de prueba " + nombre.toStdString());
    QByteArray contenido = f.readAll();
    while (contenido.endsWith('\n'))
        contenido.chop(1);
    return contenido;
}

} // namespace UtilDiagrama
