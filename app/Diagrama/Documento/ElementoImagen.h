#pragma once

#include "AccionBoton.h"
#include "ContrasenaBoton.h"
#include "EfectosImagen.h"
#include "ElementoDiagrama.h"
#include "FondoPantalla.h"
#include "ReglaImagen.h"
#include "VinculoSvg.h"

// Imagen, dibujo SVG o vídeo, con reglas por valor, vínculos SVG, efectos y acción opcional.
class ElementoImagen final : public ElementoDiagrama
{
public:
    ElementoImagen() = default;

    QString tipo() const override { return QStringLiteral("imagen"); }
    TipoElemento clase() const override { return TipoElemento::imagen; }

    const QString& url() const { return _url; }
    AjusteImagen ajuste() const { return _ajuste; }
    const std::optional<ReferenciaParametro>& reglaParametro() const { return _reglaParametro; }
    const QList<ReglaImagen>& reglas() const { return _reglas; }
    const QList<VinculoSvg>& vinculos() const { return _vinculos; }
    const EfectosImagen& efectos() const { return _efectos; }
    const std::optional<AccionBoton>& accion() const { return _accion; }
    const std::optional<ContrasenaBoton>& contrasena() const { return _contrasena; }

    // Necesita el valor de `reglaParametro`: lo tiene y hay reglas.
    bool tieneReglas() const { return _reglaParametro && !_reglas.isEmpty(); }
    // Primera regla que se cumple para el valor, o nada.
    const ReglaImagen* reglaPara(std::optional<double> valor) const;
    // URL de la regla que se cumple (aunque esté vacía) o la propia del elemento.
    QString urlPara(std::optional<double> valor) const;

    struct Cambios
    {
        CambiosComunes comunes{};
        std::optional<QString> url{};
        std::optional<AjusteImagen> ajuste{};
        std::optional<ReferenciaParametro> reglaParametro{};
        std::optional<QList<ReglaImagen>> reglas{};
        std::optional<QList<VinculoSvg>> vinculos{};
        std::optional<EfectosImagen> efectos{};
        std::optional<AccionBoton> accion{};
        std::optional<ContrasenaBoton> contrasena{};
        bool quitarReglas = false, quitarAccion = false, quitarContrasena = false;
    };
    std::shared_ptr<const ElementoImagen> copyWith(const Cambios& c) const;

protected:
    PunteroElemento conComunes(const CambiosComunes& c) const override { return copyWith({.comunes = c}); }

private:
    friend struct LectorDiagrama;

    QString _url;
    AjusteImagen _ajuste = AjusteImagen::contener;
    std::optional<ReferenciaParametro> _reglaParametro;
    QList<ReglaImagen> _reglas;
    QList<VinculoSvg> _vinculos;
    EfectosImagen _efectos;
    std::optional<AccionBoton> _accion;
    std::optional<ContrasenaBoton> _contrasena;
};
