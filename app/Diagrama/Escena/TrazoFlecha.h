#pragma once

#include "app_export.h"

#include "Diagrama/Documento/ElementoTuberia.h"

#include <QList>
#include <QPointF>
#include <QPolygonF>

struct GeometriaTuberia;

APP_EXPORT bool alInicio(PuntasFlecha puntas);
APP_EXPORT bool alFinal(PuntasFlecha puntas);

// Lo que dibuja una flecha, en coordenadas del elemento: la línea recortada bajo sus puntas (entera
// o en guiones de 3 w + 6 con huecos de 2 w + 5), las puntas con muesca y los marcadores de los
// extremos anclados del editor.
//
//          n·0.42 H
//        ╲
//   ──────▶ T      H = 3.6 w (al menos 12), la muesca a 0.72 H de la punta,
//        ╱         la línea recortada min(0.7 H, total / 2) en cada extremo con punta.
struct APP_EXPORT TrazoFlecha
{
    double largoPunta = 0;
    double recorteInicio = 0;
    double recorteFin = 0;
    // Trozos que se trazan: uno (entera, puntas planas) o los guiones (puntas redondas).
    QList<QPolygonF> trozos;
    bool guiones = false;
    QList<QPolygonF> puntas;
    // Centros de los marcadores (solo en el editor) y su radio.
    QList<QPointF> marcadores;
    double radioMarcador = 0;

    static TrazoFlecha de(const ElementoTuberia& tuberia, const GeometriaTuberia& geometria, bool editando);
    // Punta con la punta en `tip`, apuntando desde `atras`; vacía si están a menos de 0.01.
    static QPolygonF punta(QPointF tip, QPointF atras, double largo);
};
