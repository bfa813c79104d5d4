#pragma once

#include "app_export.h"

#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/RespuestaBackend.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <QCoroTask>

#include <optional>

class ClienteBackend;

// Lo que comparten los repositorios del almacén del diagrama (documentos, plantillas, archivos): quién
// escribe, las columnas que un esquema antiguo no tiene y las escrituras de las que solo importa si
// salieron bien.
namespace ConsultasAlmacen {

// El usuario de la sesión abierta en `cliente`; nada sin sesión.
std::optional<QString> usuarioId(const ClienteBackend* cliente);
// Ese usuario como valor de una columna (nulo sin sesión).
nlohmann::ordered_json valorUsuario(const std::optional<QString>& id);
// Un id opcional como valor de una columna (nulo sin él).
nlohmann::ordered_json idOpcional(const std::optional<qint64>& id);

// ¿Falta en el backend la tabla o la columna pedida (un esquema sin borradores ni grupos anidados)?
APP_EXPORT bool faltaColumna(const ErrorBackend& error);

// Una fila que llegó sin lo que hace falta para leerla.
ErrorBackend errorDeFila(const QString& mensaje);

// Una escritura de la que solo importa si salió bien.
QCoro::Task<ResultadoBackend<Nada>> escribir(ConsultaTabla consulta);
// Cambia una columna de la fila de ese id.
ConsultaTabla cambiarColumna(ClienteBackend& cliente, const QString& tabla, qint64 id, const char* columna,
                             nlohmann::ordered_json valor);

} // namespace ConsultasAlmacen
