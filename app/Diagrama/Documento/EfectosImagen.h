/*
 * Groups the visual adjustments of an image or video into one comparable, hashable value. A
 * default-built object is the reference for "no effects", and the neutral test compares against
 * it. Changes produce copies, and the hash follows the same fields as equality, so the value can
 * serve as a key in Qt hash containers.
 */
#pragma once

#include "RecorteImagen.h"

#include <QString>

#include <optional>

enum class EfectoAlPasar
{
    ninguno,
    ampliar,
    lupa
};

QString etiquetaEfectoAlPasar(EfectoAlPasar efecto);

// Efectos de un medio: recorte, espejos, color, efecto al pasar, ampliar al pulsar y velocidad de vídeo.
// Construido sin argumentos es el neutro.
class EfectosImagen
{
public:
    EfectosImagen() = default;

    const std::optional<RecorteImagen>& recorte() const { return _recorte; }
    bool voltearHorizontal() const { return _voltearHorizontal; }
    bool voltearVertical() const { return _voltearVertical; }
    bool invertirColores() const { return _invertirColores; }
    double brillo() const { return _brillo; }
    double contraste() const { return _contraste; }
    double saturacion() const { return _saturacion; }
    EfectoAlPasar alPasar() const { return _alPasar; }
    double aumento() const { return _aumento; }
    bool ampliarAlPulsar() const { return _ampliarAlPulsar; }
    double velocidadVideo() const { return _velocidadVideo; }

    // Compares every field, even one with no visible result: aumento = 1.3 is not neutral although
    // alPasar is ninguno.
    bool esNeutro() const { return *this == EfectosImagen(); }
    // Copia sin corrección de color (inversión, brillo, contraste, saturación).
    EfectosImagen sinColor() const;

    struct Cambios
    {
        std::optional<RecorteImagen> recorte{};
        // An empty recorte means "leave the crop as it is", so removing it has to be asked for
        // here.
        bool quitarRecorte = false;
        std::optional<bool> voltearHorizontal{}, voltearVertical{}, invertirColores{};
        std::optional<double> brillo{}, contraste{}, saturacion{};
        std::optional<EfectoAlPasar> alPasar{};
        std::optional<double> aumento{};
        std::optional<bool> ampliarAlPulsar{};
        std::optional<double> velocidadVideo{};
    };
    EfectosImagen copyWith(const Cambios& c) const;

    bool operator==(const EfectosImagen&) const = default;

    static EfectosImagen desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    std::optional<RecorteImagen> _recorte;
    bool _voltearHorizontal = false;
    bool _voltearVertical = false;
    bool _invertirColores = false;
    double _brillo = 0.0;
    // Contrast and saturation rest at 1.0 while brightness rests at 0.0; changing a default also
    // changes what counts as neutral.
    double _contraste = 1.0;
    double _saturacion = 1.0;
    EfectoAlPasar _alPasar = EfectoAlPasar::ninguno;
    double _aumento = 1.15;
    bool _ampliarAlPulsar = false;
    double _velocidadVideo = 1.0;
};

inline size_t qHash(const EfectosImagen& e, size_t semilla = 0)
{
    // The crop's presence is hashed apart from its content, since a missing crop contributes 0,
    // which a real crop's hash could also be. Any field hashed here must also take part in
    // operator==, or equal objects could get different hashes.
    return qHashMulti(semilla, e.recorte().has_value(), e.recorte() ? qHash(*e.recorte()) : 0,
                      e.voltearHorizontal(), e.voltearVertical(), e.invertirColores(), e.brillo(),
                      e.contraste(), e.saturacion(), static_cast<int>(e.alPasar()), e.aumento(),
                      e.ampliarAlPulsar(), e.velocidadVideo());
}
