#pragma once

#include "app_export.h"

#include <QPushButton>

class Animacion;
class Reloj;

// Píldora del acento (esquinas 30) con un icono y una etiqueta en blanco. Una etiqueta nueva entra
// fundiéndose con la anterior en 180 ms, pintadas por el propio botón: su efecto gráfico (sombra y
// encogerse al pulsarlo) lo pone quien lo usa, y un widget solo admite uno.
class APP_EXPORT BotonOrganico : public QPushButton
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duracionEtiqueta{180};

    BotonOrganico(QChar icono, QWidget* padre = nullptr, Reloj* reloj = nullptr);

    // Cambia la etiqueta (el texto del botón); con el botón a la vista y sin «Reducir movimiento», la
    // anterior se desvanece mientras entra la nueva.
    void setEtiqueta(const QString& etiqueta);
    const QString& etiquetaAnterior() const { return _anterior; }
    // Cuánto se ve la etiqueta nueva (1 sin fundido en curso).
    double progresoEtiqueta() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QChar _icono;
    QString _anterior;
    Animacion* _fundido;
};
