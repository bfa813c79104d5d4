#pragma once

#include "app_export.h"

#include <QByteArray>
#include <QDateTime>

#include <chrono>
#include <optional>

// La hora del servidor según las respuestas del backend: cada respuesta con cabecera `Date` deja anotado
// cuánto va el reloj del servidor por delante (o por detrás) del de este equipo, medido con el reloj del
// proyecto al recibirla. Quien compara horas que escribió el servidor (los latidos de una sesión) lo hace
// con `ahora()`, no con el reloj de este equipo, que puede ir desajustado.
namespace HoraServidor {

// La hora de una cabecera `Date` (HTTP-date, "Sun, 06 Nov 1994 08:49:37 GMT") en UTC; ninguna si falta o no
// se lee.
APP_EXPORT std::optional<QDateTime> leer(const QByteArray& fecha);
// Anota el desfase que da esa cabecera respecto del reloj del proyecto; una cabecera que no se lee no
// cambia nada.
APP_EXPORT void anotar(const QByteArray& fecha);
// El último desfase anotado (servidor menos este equipo), si alguna respuesta lo dio.
APP_EXPORT std::optional<std::chrono::milliseconds> desfase();
// La hora del reloj del proyecto corregida con el último desfase (sin ninguno, la del reloj tal cual).
APP_EXPORT QDateTime ahora();
// Olvida el desfase (las pruebas).
APP_EXPORT void olvidar();

} // namespace HoraServidor
