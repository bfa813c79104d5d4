#pragma once

#include "app_export.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/ElementoAjustes.h"
#include "Dravium/CategoriaParametro.h"

#include <QHash>
#include <QSet>
#include <QString>

// Qué equipos y clases de parámetro piden los paneles de ajustes de un documento; la vista del enlace se
// lo da a su controlador antes de abrirlo.

using CategoriasAjustes = QSet<CategoriaParametro::Valor>;

// Las clases de parámetro de las secciones encendidas del elemento.
APP_EXPORT CategoriasAjustes categoriasDeAjustes(const ElementoAjustes& elemento);
// Por id de control, la unión de las clases que piden todos los paneles de ajustes del documento.
APP_EXPORT QHash<QString, CategoriasAjustes> equiposDeAjustes(const Diagrama& diagrama);
