#pragma once

#include "AnimacionContinua.h"
#include "Numero.h"
#include "OperadorRegla.h"
#include "ReferenciaParametro.h"

// Estado condicional de un elemento: sus efectos se aplican mientras el valor vivo de `fuente`
// cumple la condición.
class EstadoElemento
{
public:
    EstadoElemento() = default;

    const std::optional<ReferenciaParametro>& fuente() const { return _fuente; }
    OperadorRegla operador() const { return _operador; }
    Numero valor() const { return _valor; }
    const std::optional<Numero>& valor2() const { return _valor2; }
    bool ocultar() const { return _ocultar; }
    bool parpadear() const { return _parpadear; }
    const std::optional<QRgb>& colorTexto() const { return _colorTexto; }
    const std::optional<QRgb>& relleno() const { return _relleno; }
    const std::optional<QRgb>& bordeColor() const { return _bordeColor; }
    const std::optional<double>& opacidad() const { return _opacidad; }
    const std::optional<QString>& texto() const { return _texto; }
    const std::optional<AnimacionContinua>& animacion() const { return _animacion; }

    // Si el estado se cumple para el valor vivo dado (nada: sin valor disponible).
    bool cumple(std::optional<double> valorVivo) const;

    struct Cambios
    {
        std::optional<ReferenciaParametro> fuente{};
        std::optional<OperadorRegla> operador{};
        std::optional<Numero> valor{};
        std::optional<Numero> valor2{};
        std::optional<bool> ocultar{}, parpadear{};
        std::optional<QRgb> colorTexto{}, relleno{}, bordeColor{};
        std::optional<double> opacidad{};
        std::optional<QString> texto{};
        std::optional<AnimacionContinua> animacion{};
        bool quitarValor2 = false, quitarColorTexto = false, quitarRelleno = false, quitarBordeColor = false,
             quitarOpacidad = false, quitarTexto = false, quitarAnimacion = false;
    };
    EstadoElemento copyWith(const Cambios& c) const;

    static EstadoElemento desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    std::optional<ReferenciaParametro> _fuente;
    OperadorRegla _operador = OperadorRegla::igual;
    Numero _valor;
    std::optional<Numero> _valor2;
    bool _ocultar = false;
    bool _parpadear = false;
    std::optional<QRgb> _colorTexto;
    std::optional<QRgb> _relleno;
    std::optional<QRgb> _bordeColor;
    std::optional<double> _opacidad;
    std::optional<QString> _texto;
    std::optional<AnimacionContinua> _animacion;
};
