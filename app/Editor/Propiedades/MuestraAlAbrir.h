#pragma once

// La muestra de color de una fila de una lista (una serie, un estado, una entrada de leyenda): como
// `MuestraColor`, pero lo elegido va a la función que la fila tenía cuando se abrió el selector, no a la de
// la última reconstrucción. Así quien escribe sabe qué fila era la suya al abrirse y puede comprobar que
// sigue en su sitio antes de escribir (el selector es modal, pero el documento puede cambiar mientras).

#include "Editor/Color/SelectorColor.h"

#include "app_export.h"

#include <functional>

namespace Propiedades {

class APP_EXPORT MuestraAlAbrir : public MuestraColor
{
    Q_OBJECT
public:
    explicit MuestraAlAbrir(int tamano, QWidget* padre = nullptr);
    // Cerrar el selector sin elegir no llama a nada.
    void fijar(QRgb color, std::function<void(QRgb)> alElegir);

private:
    std::function<void(QRgb)> _ultima;
    std::function<void(QRgb)> _alAbrir;
};

} // namespace Propiedades
