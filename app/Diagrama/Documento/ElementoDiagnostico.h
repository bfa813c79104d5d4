#pragma once

#include "AmbitoEquipo.h"
#include "ElementoDiagrama.h"
#include "EstiloTexto.h"

// Autodiagnóstico de un equipo (o de todos) con las reglas de su modelo.
class ElementoDiagnostico final : public ElementoDiagrama
{
public:
    ElementoDiagnostico()
        : _titulo(QStringLiteral("Autodiagnóstico")),
          _estiloTexto(EstiloTexto::baseDe(TipoElemento::diagnostico))
    {}

    QString tipo() const override { return QStringLiteral("diagnostico"); }
    TipoElemento clase() const override { return TipoElemento::diagnostico; }

    // Nada: todos los equipos de la instalación.
    const AmbitoEquipo& ambito() const { return _ambito; }
    const std::optional<QString>& controlUuid() const { return _ambito.controlUuid; }
    const QString& equipo() const { return _ambito.equipo; }
    const QString& titulo() const { return _titulo; }
    bool mostrarCorrecto() const { return _mostrarCorrecto; }
    const EstiloTexto& estiloTexto() const { return _estiloTexto; }

    // `todosLosEquipos` quita el equipo y su nombre, aunque se den en la misma llamada.
    struct Cambios
    {
        CambiosComunes comunes{};
        std::optional<QString> controlUuid{}, equipo{}, titulo{};
        std::optional<bool> mostrarCorrecto{};
        std::optional<EstiloTexto> estiloTexto{};
        bool todosLosEquipos = false;
    };
    std::shared_ptr<const ElementoDiagnostico> copyWith(const Cambios& c) const;

protected:
    PunteroElemento conComunes(const CambiosComunes& c) const override { return copyWith({.comunes = c}); }

private:
    friend struct LectorDiagrama;

    AmbitoEquipo _ambito;
    QString _titulo;
    bool _mostrarCorrecto = true;
    EstiloTexto _estiloTexto;
};
