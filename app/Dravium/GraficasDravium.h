#pragma once

#include "app_export.h"

#include "PuntoGrafica.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>

// Series históricas de un parámetro: la petición a la función "historico-graficas" del backend, la
// resolución por defecto, la lectura de su respuesta y el empalme de un tramo con más detalle.
namespace GraficasDravium {

// Cuerpo de la petición: device_uuid, control_uuid, parameter_id, from, until, interval y timezone "UTC".
APP_EXPORT nlohmann::ordered_json cuerpoPeticionHistorico(const QString& controlUuid, const QDateTime& inicio,
                                                          const QString& deviceUuid, const QDateTime& fin,
                                                          qint64 intervaloSegundos, qint64 parametroId);
// Fecha UTC como "2024-07-05 08:03:09".
APP_EXPORT QString fechaPeticion(const QDateTime& instante);
// Segundos entre puntos para unos 200 puntos, entre 60 y 3600.
APP_EXPORT qint64 intervaloSegundosPorDefecto(const QDateTime& inicio, const QDateTime& fin);
// Puntos de la respuesta, en orden ascendente de fecha (vacío si no trae ninguno).
APP_EXPORT QList<PuntoGrafica> parseRespuestaHistorico(const nlohmann::ordered_json& respuesta,
                                                       qint64 parametroId);
// La serie base con los puntos de `detalle` en lugar de los suyos dentro de la ventana.
APP_EXPORT QList<PuntoGrafica> conDetalle(const QList<PuntoGrafica>& base, const QList<PuntoGrafica>& detalle,
                                          QDateTime inicio, QDateTime fin);
// Si pedir solo la ventana da más resolución que la que tuvo el rango entero de la gráfica.
APP_EXPORT bool tramoConMasDetalle(std::chrono::milliseconds rango, const QDateTime& inicio,
                                   const QDateTime& fin);

} // namespace GraficasDravium

using GraficasDravium::conDetalle;
using GraficasDravium::cuerpoPeticionHistorico;
using GraficasDravium::intervaloSegundosPorDefecto;
using GraficasDravium::parseRespuestaHistorico;
using GraficasDravium::tramoConMasDetalle;
