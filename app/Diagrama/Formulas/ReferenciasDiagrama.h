#pragma once

#include "app_export.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/ReferenciaParametro.h"

#include <QList>

#include <QCoroGenerator>

#include <utility>

// Qué referencias usa un elemento o un diagrama entero. Las secuencias se producen a medida que se
// recorren, así que quien para pronto no recorre el diagrama entero; no quitan repetidas. El elemento
// o el diagrama debe vivir mientras se recorre su secuencia.

// Las de un elemento: las fuentes de sus estados y luego las de su tipo.
APP_EXPORT QCoro::Generator<const ReferenciaParametro> referenciasDe(PunteroElemento elemento);
// Todas las del diagrama: las entradas de los calculados y luego las de cada elemento de cada pantalla.
APP_EXPORT QCoro::Generator<const ReferenciaParametro> todasLasReferencias(const Diagrama& diagrama);
// Las de parámetros del cloud (ni calculados ni recuentos de alarmas).
APP_EXPORT QCoro::Generator<const ReferenciaParametro> referenciasDelCloud(const Diagrama& diagrama);
// Las de recuentos de alarmas, sin repetir, en el orden en que aparecen.
APP_EXPORT QList<ReferenciaParametro> referenciasDeAlarmas(const Diagrama& diagrama);
// Los pares (control, parámetro) de las del cloud, sin repetir, en el orden en que aparecen.
APP_EXPORT QList<std::pair<QString, qint64>> parametrosDeDiagrama(const Diagrama& diagrama);
