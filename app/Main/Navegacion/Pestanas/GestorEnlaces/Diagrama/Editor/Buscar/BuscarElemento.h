#pragma once

#include "app_export.h"

#include "NombresElementos.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/PantallaDiagrama.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <QCoroTask>

#include <optional>

class QWidget;

// Un elemento encontrado y la pantalla que lo tiene.
struct ResultadoBusqueda
{
    PunteroElemento elemento;
    PantallaDiagrama pantalla;
};

Q_DECLARE_METATYPE(ResultadoBusqueda)

// Los elementos del documento que casan con todas las palabras de la consulta (cada una contenida en su
// `textoBuscable`): primero los de la pantalla `pantallaActual` y luego los de las demás en el orden del
// documento; en cada pantalla, el de encima primero. Los de tipo desconocido nunca. Sin palabras, todos.
APP_EXPORT QList<ResultadoBusqueda> buscarEnDiagrama(const Diagrama& documento, QStringView consulta,
                                                     const QString& pantallaActual);

// El diálogo "Buscar en el diagrama" sobre el documento: el elemento elegido con su pantalla, o nada si se
// cerró sin elegir. Reanuda en el hilo de la interfaz al cerrarse.
APP_EXPORT QCoro::Task<std::optional<ResultadoBusqueda>>
buscarElemento(QWidget* contexto, const Diagrama& documento, QString pantallaActual);
