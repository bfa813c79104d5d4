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
#include <vector>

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

// El documento preparado para buscar tecla a tecla, lo que hace el diálogo: los elementos que se pueden
// encontrar ya en el orden de los resultados, cada uno con su texto (de la caché de `textoBuscable`). Cada
// búsqueda da lo mismo que `buscarEnDiagrama`; cuando la consulta nueva solo puede quitar resultados a la
// anterior (cada palabra anterior está dentro de alguna nueva, como al seguir escribiendo), mira solo los
// resultados anteriores.
class APP_EXPORT IndiceBusqueda
{
public:
    IndiceBusqueda(Diagrama documento, const QString& pantallaActual);

    QList<ResultadoBusqueda> buscar(QStringView consulta);
    // Cuántos elementos se pueden encontrar.
    qsizetype tamano() const { return static_cast<qsizetype>(_entradas.size()); }

private:
    struct Entrada
    {
        PunteroElemento elemento;
        int pantalla;
        QString texto;
    };

    Diagrama _documento;
    std::vector<Entrada> _entradas;
    std::optional<QStringList> _palabrasAnteriores;
    std::vector<int> _anteriores;
};

// El diálogo "Buscar en el diagrama" sobre el documento: el elemento elegido con su pantalla, o nada si se
// cerró sin elegir. Reanuda en el hilo de la interfaz al cerrarse.
APP_EXPORT QCoro::Task<std::optional<ResultadoBusqueda>>
buscarElemento(QWidget* contexto, const Diagrama& documento, QString pantallaActual);
