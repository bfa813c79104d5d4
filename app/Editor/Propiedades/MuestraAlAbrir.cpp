#include "MuestraAlAbrir.h"

namespace Propiedades {

MuestraAlAbrir::MuestraAlAbrir(int tamano, QWidget* padre)
    : MuestraColor(
          std::nullopt,
          [this](std::optional<QRgb> elegido) {
              if (elegido && _alAbrir) {
                  const auto alElegir = _alAbrir;
                  alElegir(*elegido);
              }
          },
          false, tamano, padre)
{
    // La muestra abre el selector en su propio clic (conectado antes que este): aquí se guarda la función de
    // la fila tal como estaba en ese momento.
    connect(this, &QAbstractButton::clicked, this, [this] { _alAbrir = _ultima; });
}

void MuestraAlAbrir::fijar(QRgb color, std::function<void(QRgb)> alElegir)
{
    _ultima = std::move(alElegir);
    if (this->color() != color)
        setColor(color);
}

} // namespace Propiedades
