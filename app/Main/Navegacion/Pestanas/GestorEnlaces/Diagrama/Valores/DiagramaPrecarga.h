#pragma once

#include "app_export.h"

#include "Main/Dravium/Alarma.h"
#include "Main/Dravium/PuntoGrafica.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Diagrama.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/ReferenciaParametro.h"

#include <QDateTime>
#include <QList>
#include <QPointer>

#include <QCoroTask>

#include <optional>

class DraviumCliente;

// Lo que se precarga para los elementos del diagrama: series de histórico de parámetros y de valores
// calculados, y alarmas de un equipo. Funciones sin estado propio; ningún fallo sale de ellas.
namespace DiagramaPrecarga {

// Referencias de parámetros del cloud de las que depende una referencia: ella misma si es uno; las de
// las entradas de un calculado (todas, las lea o no su fórmula), recursivamente, sin bucles y como
// mucho nueve niveles. Sin repetidas, en el orden en que se encuentran.
APP_EXPORT QList<ReferenciaParametro> entradasDelCloud(const Diagrama& diagrama, const ReferenciaParametro& referencia);

// La serie de un calculado a partir de las series de sus entradas del cloud (`series[i]` es la de
// `entradas[i]`; nada no aporta puntos): en cada instante en que cambia alguna entrada, el valor del
// calculado con el último valor de cada una. Los instantes en que falta alguna necesaria no dan punto.
APP_EXPORT QList<PuntoGrafica> combinarSeriesCalculado(const Diagrama& diagrama, const ReferenciaParametro& calculado,
                                                       const QList<ReferenciaParametro>& entradas,
                                                       const QList<std::optional<QList<PuntoGrafica>>>& series);

// Alarmas de un equipo desde `desde` (todos los estados) y, con `desde`, también las que siguen en
// marcha aunque empezaran antes, cada una una vez. Nada cuando la primera petición falla. Tras cada
// espera solo usa el cliente si sigue vivo.
APP_EXPORT QCoro::Task<std::optional<QList<Alarma>>> alarmasEquipo(QPointer<DraviumCliente> cliente, QString cloudId,
                                                                 std::optional<QDateTime> desde = std::nullopt);

} // namespace DiagramaPrecarga
