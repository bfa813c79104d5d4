#pragma once

#include "app_export.h"

#include "Diagrama/Conexion/HistorialCortes.h"
#include "Diagrama/Conexion/ResultadoConexion.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class DraviumCliente;

// Las medidas del camino al cloud y a los equipos de una instalación. No guardan nada: el estado del
// elemento decide cuándo medir y guarda lo medido. Todo va por el cliente del cloud dado (que pone su propio
// límite a cada petición); si se cierra a media espera, lo pendiente acaba como `sinConexion`.
namespace ComprobacionConexion {

// Cronómetro monótono en microsegundos; vacío: el del reloj del proyecto (con el real, el reloj monótono
// del sistema; con el simulado de las pruebas, el suyo), así lo lento se prueba sin esperar.
using Cronometro = std::function<std::chrono::microseconds()>;
APP_EXPORT std::chrono::microseconds cronometroPorDefecto();

// Lee cronometrada la lista de equipos y, si se pueden ver, las alarmas abiertas. Un fallo del cloud no es
// un error: vuelve como resultado con el tramo del cloud en fallo y su motivo. Reanuda en el hilo de la
// interfaz; el cliente se vigila tras cada espera.
APP_EXPORT QCoro::Task<ResultadoConexion> comprobarConexion(QPointer<DraviumCliente> cliente,
                                                            std::optional<QString> cloudUuid,
                                                            std::optional<QString> controlUuid,
                                                            bool verAlarmas, Cronometro cronometro = {});

// Cuatro lecturas más de la lista, una tras otra: el tiempo de cada una, nada por una perdida (sin conexión
// o error del servidor); las que fallan por otro motivo no cuentan.
APP_EXPORT QCoro::Task<QList<std::optional<std::chrono::microseconds>>>
medirCloud(QPointer<DraviumCliente> cliente, std::optional<QString> cloudUuid, Cronometro cronometro = {});

// Tras cada lectura de prueba: el equipo y su tiempo, o nada si falló.
using AlLeer = std::function<void(const QString& uuid, std::optional<std::chrono::microseconds> tiempo)>;

// Prueba los equipos conectados del resultado, de cuatro en cuatro a la vez, con `lecturas` lecturas
// seguidas de sus parámetros cada uno; devuelve el resultado con las pruebas.
APP_EXPORT QCoro::Task<ResultadoConexion> probarEquipos(AlLeer alLeer, ResultadoConexion resultado,
                                                        QPointer<DraviumCliente> cliente,
                                                        std::optional<QString> cloudUuid, int lecturas,
                                                        Cronometro cronometro = {});

// Los cortes de los últimos `dias` días de cada equipo, de las alarmas del cloud; nada si no se leen.
APP_EXPORT QCoro::Task<std::optional<HistorialCortes>> leerHistorialCortes(QPointer<DraviumCliente> cliente,
                                                                           std::optional<QString> cloudUuid,
                                                                           int dias,
                                                                           QList<EquipoConexion> equipos);

// Cuántas pruebas de equipos van a la vez.
inline constexpr int pruebasALaVez = 4;
// Cuántas lecturas más cronometra una comprobación completa.
inline constexpr int lecturasCloud = 4;

} // namespace ComprobacionConexion
