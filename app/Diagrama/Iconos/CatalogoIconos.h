#pragma once

#include "app_export.h"

#include "DefinicionIcono.h"
#include "Forma.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class RegistroIconos;

// Los 63 iconos integrados en orden de catálogo: se construyen en la primera lectura y son los mismos
// objetos toda la ejecución.
APP_EXPORT const QList<PunteroIcono>& iconosIntegrados();

// Búsqueda por id en el registro de la aplicación (también los ocultos al selector); nada sin id o
// si ningún icono lo tiene.
APP_EXPORT PunteroIcono definicionIcono(const std::optional<QString>& id);
// Todos los iconos en orden de catálogo: la lista combinada del registro.
APP_EXPORT QList<PunteroIcono> catalogoIconos();
APP_EXPORT QList<PunteroIcono> catalogoIconos(const RegistroIconos& registro);

// Lo que ofrece el selector: el catálogo sin "calor", "frio" ni "modo_auto", en su orden.
APP_EXPORT QList<PunteroIcono> iconosSeleccionables();
APP_EXPORT QList<PunteroIcono> iconosSeleccionables(const QList<PunteroIcono>& catalogo);

// Seleccionables por grupo: "General" primero (también los que no tienen grupo), luego los grupos en el
// orden en que aparecen; sin grupos vacíos.
using GrupoIconos = std::pair<QString, QList<PunteroIcono>>;
APP_EXPORT QList<GrupoIconos> iconosPorGrupo();
APP_EXPORT QList<GrupoIconos> iconosPorGrupo(const QList<PunteroIcono>& catalogo);

// Ráfaga abierta del icono de ventilación: recta de (x0, y) a (x1, y) que se enrolla hacia arriba (hacia
// abajo con `abajo`) con un radio de unos r.
APP_EXPORT Forma rafaga(double x0, double y, double x1, double r, bool abajo = false);
