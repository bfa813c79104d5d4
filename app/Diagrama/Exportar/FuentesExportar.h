#pragma once

#include "Diagrama/Documento/PantallaDiagrama.h"

#include <QList>
#include <QStringList>

// Familias de letra que usan unas pantallas: las no vacías de los textos y de los botones sin icono que
// no van en un hueco de contenedor, tal como están guardados (antes de los estados), por orden de
// primera aparición. Lo que un SVG tendría que llevar dentro para verse igual.
QStringList fuentesDe(const QList<PantallaDiagrama>& pantallas);

// Las fuentes cuya licencia no deja llevarlas dentro de un fichero.
bool fuenteConLicencia(const QString& familia);
