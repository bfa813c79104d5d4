/*
 * Defines the vocabulary of element animations and the value that holds one entry or exit
 * animation. The same class serves both directions: nothing in it says which, so its user has to
 * know and choose between etiquetaEntrada and etiquetaSalida. The bounce is stored as given and
 * only limited when reboteEfectivo is read, so rebote may be out of range or not apply to the
 * kind.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

enum class TipoAnimacion
{
    fundido,
    arriba,
    abajo,
    izquierda,
    derecha,
    zoom,
    girar,
    voltear,
    revelar
};

// Shared with AnimacionContinua, where it sets the base period instead of the duration.
enum class VelocidadAnimacion
{
    rapida,
    normal,
    lenta
};

QString etiquetaEntrada(TipoAnimacion tipo);
QString etiquetaSalida(TipoAnimacion tipo);
bool admiteRebote(TipoAnimacion tipo);

QString etiquetaVelocidad(VelocidadAnimacion velocidad);
// Duración de una animación de entrada o salida.
int duracionMs(VelocidadAnimacion velocidad);
// Periodo base de una animación continua.
int periodoBaseMs(VelocidadAnimacion velocidad);

// Animación de entrada o de salida de un elemento.
class AnimacionElemento
{
public:
    AnimacionElemento() = default;
    AnimacionElemento(TipoAnimacion tipo, VelocidadAnimacion velocidad, double rebote = 0.0,
                      int retrasoMs = 0)
        : _tipo(tipo), _velocidad(velocidad), _rebote(rebote), _retrasoMs(retrasoMs)
    {}

    TipoAnimacion tipo() const { return _tipo; }
    VelocidadAnimacion velocidad() const { return _velocidad; }
    double rebote() const { return _rebote; }
    int retrasoMs() const { return _retrasoMs; }

    // El rebote entre 0 y 1 cuando el tipo lo admite; 0 si no.
    double reboteEfectivo() const;

    // An empty field means no change.
    struct Cambios
    {
        std::optional<TipoAnimacion> tipo{};
        std::optional<VelocidadAnimacion> velocidad{};
        std::optional<double> rebote{};
        std::optional<int> retrasoMs{};
    };
    AnimacionElemento copyWith(const Cambios& c) const
    {
        return AnimacionElemento(c.tipo.value_or(_tipo), c.velocidad.value_or(_velocidad),
                                 c.rebote.value_or(_rebote), c.retrasoMs.value_or(_retrasoMs));
    }

    bool operator==(const AnimacionElemento&) const = default;

    static AnimacionElemento desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    TipoAnimacion _tipo = TipoAnimacion::fundido;
    VelocidadAnimacion _velocidad = VelocidadAnimacion::normal;
    // Kept even when the kind doesn't bounce, so it takes effect again if copyWith changes the
    // kind back.
    double _rebote = 0.0;
    int _retrasoMs = 0;
};
