#pragma once

#include "app_export.h"

#include "CapaIcono.h"

#include <QList>
#include <QString>

#include <optional>

// Un estado de un icono (apagado, marcha, alarma...) con sus capas, de la primera (debajo) a la última,
// y el valor o el rango que lo eligen.
struct APP_EXPORT VarianteIcono
{
    QString id;
    QString nombre;
    QList<PunteroCapa> capas;
    std::optional<double> valor;
    std::optional<double> minimo;
    std::optional<double> maximo;
    // Estado en marcha: lo toma un valor distinto de cero que no elige ningún otro.
    bool activa = false;

    // Mínimo incluido y máximo excluido, cada uno con 0.001 de tolerancia hacia abajo; sin límites, no.
    bool enRango(double v) const;
    // ¿Alguna capa visible (también dentro de grupos visibles) lleva animaciones?
    bool animada() const;
};
