#pragma once

#include "app_export.h"

#include "ErrorCredencial.h"
#include "Plataforma/Resultado.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <optional>

// Secretos con nombre en el almacén seguro del sistema (Secret Service en Linux, el administrador
// de credenciales en Windows), a través de QtKeychain. Nunca hay copia en un fichero: si el
// almacén falla o rechaza, la operación devuelve el fallo. Reanudan en el hilo de la interfaz.
namespace AlmacenCredenciales {

// Servicio bajo el que se guardan los secretos ("Velmora" por defecto; las pruebas usan otro).
APP_EXPORT void setServicio(const QString& servicio);
APP_EXPORT QString servicio();

// El secreto `nombre`, o sin valor si no existe.
APP_EXPORT QCoro::Task<Resultado<std::optional<QByteArray>, ErrorCredencial>> leer(QString nombre);
// Escribe (o sustituye) el secreto `nombre`.
APP_EXPORT QCoro::Task<Resultado<Nada, ErrorCredencial>> escribir(QString nombre, QByteArray secreto);
// Borra el secreto `nombre`; que no existiera no es un fallo.
APP_EXPORT QCoro::Task<Resultado<Nada, ErrorCredencial>> borrar(QString nombre);

} // namespace AlmacenCredenciales
