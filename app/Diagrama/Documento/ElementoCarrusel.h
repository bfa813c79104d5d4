/*
 * Holds the settings of a carousel of images that is shown either as a flat strip or as a ring.
 * Four enumerations choose its axis, sense, mode and shape, and numeric fields tune the movement
 * and the layout. All of them are stored side by side, whichever shape or mode is active, and
 * copyWith changes just the ones it is given.
 */
#pragma once

#include "ElementoDiagrama.h"
#include "FondoPantalla.h"

#include <QStringList>

enum class EjeCarrusel
{
    horizontal,
    vertical
};
// Relative to the order of movement and not to the screen; a screen direction comes only from
// combining it with EjeCarrusel.
enum class SentidoCarrusel
{
    adelante,
    atras
};
enum class ModoCarrusel
{
    continuo,
    pasos
};
enum class FormaCarrusel
{
    cinta,
    circular
};

// Texts for the user, kept apart from the enumerators so that rewording one does not affect the
// stored option.
QString nombreEjeCarrusel(EjeCarrusel eje);
QString nombreModoCarrusel(ModoCarrusel modo);
QString nombreFormaCarrusel(FormaCarrusel forma);
// El rótulo de un sentido depende del eje.
QString etiquetaSentidoCarrusel(SentidoCarrusel sentido, EjeCarrusel eje);

// Sucesión de imágenes que se mueve sola dentro del marco, en cinta plana o en anillo 3D.
class ElementoCarrusel final : public ElementoDiagrama
{
public:
    ElementoCarrusel() = default;

    QString tipo() const override { return QStringLiteral("carrusel"); }
    TipoElemento clase() const override { return TipoElemento::carrusel; }

    const QStringList& imagenes() const { return _imagenes; }
    EjeCarrusel eje() const { return _eje; }
    SentidoCarrusel sentido() const { return _sentido; }
    ModoCarrusel modo() const { return _modo; }
    double velocidad() const { return _velocidad; }
    double pausa() const { return _pausa; }
    int visibles() const { return _visibles; }
    double separacion() const { return _separacion; }
    AjusteImagen ajuste() const { return _ajuste; }
    bool difuminar() const { return _difuminar; }
    bool pausaAlPasar() const { return _pausaAlPasar; }
    bool arrastrable() const { return _arrastrable; }
    FormaCarrusel forma() const { return _forma; }
    double tamanoImagenes() const { return _tamanoImagenes; }
    double aperturaAnillo() const { return _aperturaAnillo; }
    double fondoAnillo() const { return _fondoAnillo; }
    double inclinacionAnillo() const { return _inclinacionAnillo; }

    // The carousel has no optional fields, so no removal flags are needed. Setting imagenes to an
    // empty list empties the carousel, while leaving it unset keeps the images.
    struct Cambios
    {
        CambiosComunes comunes{};
        std::optional<QStringList> imagenes{};
        std::optional<EjeCarrusel> eje{};
        std::optional<SentidoCarrusel> sentido{};
        std::optional<ModoCarrusel> modo{};
        std::optional<double> velocidad{}, pausa{};
        std::optional<int> visibles{};
        std::optional<double> separacion{};
        std::optional<AjusteImagen> ajuste{};
        std::optional<bool> difuminar{}, pausaAlPasar{}, arrastrable{};
        std::optional<FormaCarrusel> forma{};
        std::optional<double> tamanoImagenes{}, aperturaAnillo{}, fondoAnillo{}, inclinacionAnillo{};
    };
    std::shared_ptr<const ElementoCarrusel> copyWith(const Cambios& c) const;

protected:
    // Passes by copyWith with only the common part set, so images and movement carry over.
    PunteroElemento conComunes(const CambiosComunes& c) const override { return copyWith({.comunes = c}); }

private:
    friend struct LectorDiagrama;

    // Being a QStringList, it is shared between copies until one of them is written to.
    QStringList _imagenes;
    EjeCarrusel _eje = EjeCarrusel::horizontal;
    SentidoCarrusel _sentido = SentidoCarrusel::adelante;
    ModoCarrusel _modo = ModoCarrusel::continuo;
    double _velocidad = 80.0;
    double _pausa = 3.0;
    int _visibles = 3;
    double _separacion = 24.0;
    AjusteImagen _ajuste = AjusteImagen::contener;
    bool _difuminar = true;
    bool _pausaAlPasar = true;
    bool _arrastrable = true;
    FormaCarrusel _forma = FormaCarrusel::cinta;
    double _tamanoImagenes = 1.0;
    // The ring settings are kept while the shape is cinta, so going back to circular restores the
    // last values and not these initial ones.
    double _aperturaAnillo = 1.0;
    double _fondoAnillo = 0.32;
    double _inclinacionAnillo = 1.0;
};
