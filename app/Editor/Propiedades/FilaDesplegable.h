#pragma once

// Una fila con su etiqueta y un desplegable del editor de opciones enteras, que se puede poner al día en su
// sitio: la acción de elegir es la de la última puesta al día y, si cambian las opciones, el desplegable se
// hace de nuevo con las nuevas.

#include "Kit/Dialogos/DesplegableEditor.h"

#include "app_export.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace Propiedades {

class APP_EXPORT FilaDesplegable : public QWidget
{
    Q_OBJECT
public:
    FilaDesplegable(QString etiqueta, int ancho, QWidget* padre = nullptr);
    // Sin valor (o con uno que no es de ninguna opción), el marcador "Elegir…".
    void fijar(const QList<OpcionDesplegable<int>>& opciones, std::optional<int> valor,
               std::function<void(int)> alElegir);
    DesplegableEditor* desplegable() const { return _desplegable; }
    QLabel* etiqueta() const { return _etiqueta; }

private:
    QLabel* _etiqueta;
    DesplegableEditor* _desplegable = nullptr;
    int _ancho;
    QList<std::pair<int, QString>> _opciones;
    std::function<void(int)> _alElegir;
};

} // namespace Propiedades
