#pragma once

#include <QString>

// Receptor, fuera de la rejilla, de una tarjeta arrastrada (por ejemplo las migas de grupos de una
// pantalla): un widget que lo implementa puede aceptar la clave de la tarjeta al soltarla encima.
class DestinoArrastreTarjeta
{
public:
    virtual ~DestinoArrastreTarjeta() = default;
    // Devuelve si acepta la tarjeta de `clave` soltada sobre él (y la toma).
    virtual bool recibirTarjeta(const QString& clave) = 0;
};
