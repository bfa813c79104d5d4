/*
 * Stores the centre, zoom, pins and display options of a map, without drawing anything. It is read
 * through getters and changed by asking copyWith for a new element, so a map in use does not
 * change under its reader.
 */
#pragma once

#include "ElementoDiagrama.h"
#include "PinMapa.h"

// Mapa geográfico encuadrado en un centro y un zoom, con chinchetas.
class ElementoMapa final : public ElementoDiagrama
{
public:
    ElementoMapa() = default;

    QString tipo() const override { return QStringLiteral("mapa"); }
    TipoElemento clase() const override { return TipoElemento::mapa; }

    const QList<PinMapa>& pines() const { return _pines; }
    double lat() const { return _lat; }
    double lng() const { return _lng; }
    double zoom() const { return _zoom; }
    bool interactivo() const { return _interactivo; }
    bool mostrarEtiquetas() const { return _mostrarEtiquetas; }
    double tamanoPines() const { return _tamanoPines; }

    struct Cambios
    {
        CambiosComunes comunes{};
        std::optional<QList<PinMapa>> pines{};
        // These are optionals because 0 is a valid coordinate: lat = 0.0 moves the centre to the
        // equator, while an empty lat leaves it where it is.
        std::optional<double> lat{}, lng{}, zoom{};
        std::optional<bool> interactivo{}, mostrarEtiquetas{};
        std::optional<double> tamanoPines{};
    };
    std::shared_ptr<const ElementoMapa> copyWith(const Cambios& c) const;

protected:
    PunteroElemento conComunes(const CambiosComunes& c) const override { return copyWith({.comunes = c}); }

private:
    friend struct LectorDiagrama;

    // The centre does not follow from the pins: a copy with other pins keeps lat and lng unless
    // they are given too.
    QList<PinMapa> _pines;
    double _lat = 40.2;
    double _lng = -3.7;
    double _zoom = 5.6;
    bool _interactivo = true;
    bool _mostrarEtiquetas = true;
    double _tamanoPines = 56.0;
};
