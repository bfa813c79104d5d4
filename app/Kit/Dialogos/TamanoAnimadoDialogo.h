#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <chrono>
#include <optional>

class Animacion;

// El tamaño de la tarjeta de un diálogo que cambia de contenido: va del que se veía al nuevo en `duracion`
// con curva de salida cúbica, en el reloj del proyecto (con «Reducir movimiento», de golpe). En cada paso
// `contenido` recibe una petición de disposición, con la que su anfitrión lo vuelve a medir y centrar.
class APP_EXPORT TamanoAnimadoDialogo final : public QObject
{
    Q_OBJECT
public:
    TamanoAnimadoDialogo(QWidget* contenido, std::chrono::milliseconds duracion);

    // Lo que se ve ahora camino de `objetivo`; el primer objetivo se toma sin animar.
    QSize tamano(QSize objetivo) const;
    // El último objetivo (vacío antes del primero) y si aún va hacia él.
    QSize objetivo() const { return _hasta.value_or(QSize()); }
    bool animando() const;

private:
    QSize ahora() const;

    QPointer<QWidget> _contenido;
    Animacion* _anim;
    mutable std::optional<QSize> _desde;
    mutable std::optional<QSize> _hasta;
};
