/*
 * Holds the label, action, icon and optional password of a button. Reading goes through const
 * accessors and changing through copyWith, which returns a new button. The visible result depends
 * on several fields together: soloIcono combines the icon, the label and the flag that shows it.
 */
#pragma once

#include "AccionBoton.h"
#include "ContrasenaBoton.h"
#include "ElementoDiagrama.h"
#include "EstiloTexto.h"
#include "IconoAsignado.h"

// Botón con rótulo y acción (ir a pantalla, volver, abrir archivo), opcionalmente con contraseña.
class ElementoBoton final : public ElementoDiagrama
{
public:
    // The base text style depends on the element type; everything else starts from the values in
    // the declarations, with an empty label and no icon.
    ElementoBoton() : _estiloTexto(EstiloTexto::baseDe(TipoElemento::boton)) {}

    QString tipo() const override { return QStringLiteral("boton"); }
    TipoElemento clase() const override { return TipoElemento::boton; }

    const QString& texto() const { return _texto; }
    const AccionBoton& accion() const { return _accion; }
    const EstiloTexto& estiloTexto() const { return _estiloTexto; }
    const std::optional<IconoAsignado>& icono() const { return _icono; }
    bool mostrarTexto() const { return _mostrarTexto; }
    const std::optional<double>& tamanoIcono() const { return _tamanoIcono; }
    const std::optional<ContrasenaBoton>& contrasena() const { return _contrasena; }

    // Con icono y sin rótulo visible.
    bool soloIcono() const { return _icono && !(_mostrarTexto && !_texto.trimmed().isEmpty()); }

    // The action is not optional in a button, so it can be replaced but has no flag to remove it,
    // unlike the icon, its size and the password.
    struct Cambios
    {
        CambiosComunes comunes{};
        std::optional<QString> texto{};
        std::optional<AccionBoton> accion{};
        std::optional<EstiloTexto> estiloTexto{};
        std::optional<IconoAsignado> icono{};
        std::optional<bool> mostrarTexto{};
        std::optional<double> tamanoIcono{};
        std::optional<ContrasenaBoton> contrasena{};
        bool quitarIcono = false, quitarTamanoIcono = false, quitarContrasena = false;
    };
    std::shared_ptr<const ElementoBoton> copyWith(const Cambios& c) const;

protected:
    PunteroElemento conComunes(const CambiosComunes& c) const override { return copyWith({.comunes = c}); }

private:
    friend struct LectorDiagrama;

    QString _texto;
    AccionBoton _accion;
    EstiloTexto _estiloTexto;
    std::optional<IconoAsignado> _icono;
    // The label is kept when this is false, so turning it on again brings the same text back.
    bool _mostrarTexto = true;
    std::optional<double> _tamanoIcono;
    std::optional<ContrasenaBoton> _contrasena;
};
