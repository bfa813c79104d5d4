/*
 * Describes a weather element: its coordinates and place, the display mode, switches for its
 * parts, and an optional interior reading. Reads go through const getters and edits through
 * copyWith, which yields a new object, so holders of the old pointer keep seeing the old state.
 * Edits of the common fields arrive at conComunes and end in the same copyWith.
 */
#pragma once

#include "ElementoDiagrama.h"
#include "EstiloTexto.h"
#include "ReferenciaParametro.h"

enum class AspectoTiempo
{
    completo,
    actual,
    compacto,
    icono
};

QString etiquetaAspectoTiempo(AspectoTiempo aspecto);
QString descripcionAspectoTiempo(AspectoTiempo aspecto);

// Previsión del tiempo de un lugar, con una lectura interior opcional al lado.
class ElementoTiempo final : public ElementoDiagrama
{
public:
    // Only the title and the style are set here; the other fields take their defaults from the
    // declarations below. The style base is chosen by element type.
    ElementoTiempo()
        : _titulo(QStringLiteral("Exterior")), _estiloTexto(EstiloTexto::baseDe(TipoElemento::tiempo))
    {}

    QString tipo() const override { return QStringLiteral("tiempo"); }
    TipoElemento clase() const override { return TipoElemento::tiempo; }

    double lat() const { return _lat; }
    double lng() const { return _lng; }
    const QString& lugar() const { return _lugar; }
    const QString& titulo() const { return _titulo; }
    AspectoTiempo aspecto() const { return _aspecto; }
    bool mostrarHoras() const { return _mostrarHoras; }
    bool mostrarDias() const { return _mostrarDias; }
    bool mostrarAvisos() const { return _mostrarAvisos; }
    bool detalleAlPulsar() const { return _detalleAlPulsar; }
    const std::optional<ReferenciaParametro>& interior() const { return _interior; }
    const EstiloTexto& estiloTexto() const { return _estiloTexto; }

    // A field left as nullopt keeps the current value: on a default element, {.lat = 41.0} gives
    // latitude 41 and keeps longitude -3.7.
    struct Cambios
    {
        CambiosComunes comunes{};
        std::optional<double> lat{}, lng{};
        std::optional<QString> lugar{}, titulo{};
        std::optional<AspectoTiempo> aspecto{};
        std::optional<bool> mostrarHoras{}, mostrarDias{}, mostrarAvisos{}, detalleAlPulsar{};
        std::optional<ReferenciaParametro> interior{};
        std::optional<EstiloTexto> estiloTexto{};
        bool quitarInterior = false;
    };
    std::shared_ptr<const ElementoTiempo> copyWith(const Cambios& c) const;

protected:
    PunteroElemento conComunes(const CambiosComunes& c) const override { return copyWith({.comunes = c}); }

private:
    friend struct LectorDiagrama;

    double _lat = 40.2;
    double _lng = -3.7;
    QString _lugar;
    QString _titulo;
    AspectoTiempo _aspecto = AspectoTiempo::completo;
    bool _mostrarHoras = true;
    bool _mostrarDias = true;
    bool _mostrarAvisos = true;
    bool _detalleAlPulsar = true;
    std::optional<ReferenciaParametro> _interior;
    EstiloTexto _estiloTexto;
};
