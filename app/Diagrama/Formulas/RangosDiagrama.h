#pragma once

#include "app_export.h"

#include "Diagrama/Documento/ElementoAlarmas.h"
#include "Diagrama/Documento/ElementoGrafica.h"
#include "Dravium/PoliticaAlarmas.h"
#include "Dravium/PoliticaGraficas.h"

#include <QDateTime>
#include <QList>

#include <optional>

// Rangos de tiempo de las gráficas y listas de alarmas del diagrama bajo las políticas del usuario. Las
// comparten el precargador y los elementos, para que pidan las mismas claves de la caché.

// El rango de una gráfica cuando cabe en el límite del usuario; si no, el más largo que cabe (una hora
// si ninguno cabe).
APP_EXPORT RangoGraficaDiagrama rangoPermitido(RangoGraficaDiagrama rango, const PoliticaGraficas& politica);

// Los rangos de alarmas que el usuario puede elegir, en orden; "todo" siempre.
APP_EXPORT QList<RangoAlarmasDiagrama> rangosAlarmasPermitidos(const PoliticaAlarmas& politica);
// El rango del elemento si está permitido; si no, "todo".
APP_EXPORT RangoAlarmasDiagrama rangoAlarmasInicial(const ElementoAlarmas& elemento,
                                                    const PoliticaAlarmas& politica);
// Inicio del histórico de alarmas de un rango (nada para "todo"), subido al límite de la política.
APP_EXPORT std::optional<QDateTime> desdeAlarmas(RangoAlarmasDiagrama rango, const PoliticaAlarmas& politica);
