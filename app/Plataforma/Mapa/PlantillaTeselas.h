#pragma once

#include "app_export.h"

#include <QString>
#include <QStringList>

// Dirección de una tesela a partir de una plantilla con {s} (subdominio), {z}, {x}, {y} y {r} (siempre
// "@2x": teselas de alta resolución). La plantilla lleva la clave del servicio: ni ella ni sus
// direcciones se escriben nunca en el registro.
class APP_EXPORT PlantillaTeselas
{
public:
    PlantillaTeselas() = default;
    explicit PlantillaTeselas(QString plantilla,
                              QStringList subdominios = {QStringLiteral("a"), QStringLiteral("b"),
                                                         QStringLiteral("c"), QStringLiteral("d")});

    bool vacia() const { return _plantilla.isEmpty(); }
    // El subdominio se elige por (x + y) módulo su número: una tesela siempre de la misma dirección.
    QString url(int z, int x, int y) const;

private:
    QString _plantilla;
    QStringList _subdominios;
};
