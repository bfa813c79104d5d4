#pragma once

#include "app_export.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/ElementoAlarmas.h"
#include "Diagrama/Documento/ElementoGrafica.h"
#include "Diagrama/Documento/ReferenciaParametro.h"
#include "Dravium/Alarma.h"
#include "Dravium/PuntoGrafica.h"

#include <QDateTime>
#include <QList>
#include <QPointer>

#include <QCoroTask>

#include <optional>

class ClienteBackend;
class ControlesController;
class DraviumCliente;
class PrecargaDiagrama;

// Lo que se precarga para los elementos del diagrama: series de histórico de parámetros y de valores
// calculados, y alarmas de un equipo. Funciones sin estado propio; ningún fallo sale de ellas.
namespace DiagramaPrecarga {

// Frescura de las series y de las listas de alarmas en la caché.
inline constexpr std::chrono::seconds frescuraHistorico{300};
inline constexpr std::chrono::seconds frescuraAlarmas{60};

// "hist|<clave>|<rango>", con "|fino" y "|ant" cuando lo son.
APP_EXPORT QString claveHistorico(const ReferenciaParametro& referencia, RangoGraficaDiagrama rango,
                                  bool fino, bool anterior = false);
// "alarmas|<id del cloud>|<rango>".
APP_EXPORT QString claveAlarmas(const QString& cloudId, RangoAlarmasDiagrama rango);
// Segundos entre puntos de una serie fina: la duración del rango entre 20000, hacia arriba, y al menos 60.
APP_EXPORT qint64 intervaloFino(RangoGraficaDiagrama rango);

// Histórico de un parámetro en el rango que acaba ahora (o en el periodo anterior), a través de la caché
// con una frescura de 300 s: el del cloud, si no el grabado por el backend y si no el local. Nada cuando
// no hay resultado nuevo ni guardado.
APP_EXPORT QCoro::Task<std::optional<QList<PuntoGrafica>>>
historicoSerie(QPointer<ControlesController> controles, ReferenciaParametro referencia,
               RangoGraficaDiagrama rango, QPointer<PrecargaDiagrama> cache, bool anterior = false,
               bool fino = false);

// Referencias de parámetros del cloud de las que depende una referencia: ella misma si es uno; las de
// las entradas de un calculado (todas, las lea o no su fórmula), recursivamente, sin bucles y como
// mucho nueve niveles. Sin repetidas, en el orden en que se encuentran.
APP_EXPORT QList<ReferenciaParametro> entradasDelCloud(const Diagrama& diagrama,
                                                       const ReferenciaParametro& referencia);

// La serie de un calculado a partir de las series de sus entradas del cloud (`series[i]` es la de
// `entradas[i]`; nada no aporta puntos): en cada instante en que cambia alguna entrada, el valor del
// calculado con el último valor de cada una. Los instantes en que falta alguna necesaria no dan punto.
APP_EXPORT QList<PuntoGrafica>
combinarSeriesCalculado(const Diagrama& diagrama, const ReferenciaParametro& calculado,
                        const QList<ReferenciaParametro>& entradas,
                        const QList<std::optional<QList<PuntoGrafica>>>& series);

// Alarmas de un equipo desde `desde` (todos los estados) y, con `desde`, también las que siguen en
// marcha aunque empezaran antes, cada una una vez. Nada cuando la primera petición falla. Tras cada
// espera solo usa el cliente si sigue vivo.
APP_EXPORT QCoro::Task<std::optional<QList<Alarma>>>
alarmasEquipo(QPointer<DraviumCliente> cliente, QString cloudId,
              std::optional<QDateTime> desde = std::nullopt);

// Serie que el backend guardó de un parámetro (función "serie_grabada"), con las horas en UTC. Sin
// cliente del backend, ante cualquier error o con una respuesta que no es una lista de filas, vacía; se
// saltan las filas cuya "marca" no es una fecha o cuyo "valor" no es un número.
APP_EXPORT QCoro::Task<QList<PuntoGrafica>> historicoGrabado(ReferenciaParametro referencia, QDateTime desde,
                                                             QDateTime hasta, qint64 intervaloSegundos,
                                                             QPointer<ClienteBackend> backend);
// Lo mismo con el cliente único de la aplicación.
APP_EXPORT QCoro::Task<QList<PuntoGrafica>> historicoGrabado(ReferenciaParametro referencia, QDateTime desde,
                                                             QDateTime hasta, qint64 intervaloSegundos);

// Histórico de un parámetro en una ventana dada, sin caché: el del cloud; si no trae puntos, el grabado
// por el backend; si tampoco, el local de la instalación del control hasta el fin de la ventana. Vacía
// cuando nada trae puntos. Tras cada espera solo usa el controlador si sigue vivo.
APP_EXPORT QCoro::Task<QList<PuntoGrafica>> historicoTramo(QPointer<ControlesController> controles,
                                                           ReferenciaParametro referencia, QDateTime desde,
                                                           QDateTime hasta);

// Histórico de un calculado en una ventana dada: las series de sus entradas del cloud (todas a la vez,
// con `historicoTramo`) combinadas instante a instante.
APP_EXPORT QCoro::Task<QList<PuntoGrafica>> historicoCalculado(QPointer<ControlesController> controles,
                                                               Diagrama diagrama,
                                                               ReferenciaParametro calculado,
                                                               std::pair<QDateTime, QDateTime> tramo);

// Histórico de un calculado en el rango que acaba ahora: las series de sus entradas a través de la caché.
APP_EXPORT QCoro::Task<QList<PuntoGrafica>>
historicoCalculado(QPointer<ControlesController> controles, Diagrama diagrama, ReferenciaParametro calculado,
                   RangoGraficaDiagrama rango, QPointer<PrecargaDiagrama> precarga);

} // namespace DiagramaPrecarga
