#pragma once

#include "Diagrama/Almacen/PlantillaDiagrama.h"

#include <QMimeData>
#include <QString>

// Lo que lleva el arrastre de una plantilla dentro del proceso (del panel de plantillas al lienzo): la
// plantilla misma, sin pasar por texto. El formato solo sirve para reconocerlo.
class MimePlantilla : public QMimeData
{
public:
    explicit MimePlantilla(PlantillaDiagrama plantilla) : _plantilla(std::move(plantilla))
    {
        setData(formato(), QByteArray::number(_plantilla.id()));
    }

    static QString formato() { return QStringLiteral("application/x-velmora-plantilla"); }
    const PlantillaDiagrama& plantilla() const { return _plantilla; }
    // La plantilla del arrastre, o nula si no lleva una.
    static const PlantillaDiagrama* de(const QMimeData* datos)
    {
        const auto* m = dynamic_cast<const MimePlantilla*>(datos);
        return m ? &m->_plantilla : nullptr;
    }

private:
    PlantillaDiagrama _plantilla;
};
