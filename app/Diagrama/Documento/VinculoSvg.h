#pragma once

#include "EscalaColor.h"
#include "ReferenciaParametro.h"
#include "ReglaVinculoSvg.h"

enum class ModoVinculoSvg
{
    color,
    escala,
    ocultar,
    valor
};

QString etiquetaModoVinculo(ModoVinculoSvg modo);

// Une una parte con id de un dibujo SVG (o una pieza de un modelo 3D) a un valor vivo.
class VinculoSvg
{
public:
    explicit VinculoSvg(QString idSvg = {}) : _idSvg(std::move(idSvg)) {}

    const QString& idSvg() const { return _idSvg; }
    const std::optional<ReferenciaParametro>& fuente() const { return _fuente; }
    ModoVinculoSvg modo() const { return _modo; }
    const QList<ReglaVinculoSvg>& reglas() const { return _reglas; }
    const std::optional<int>& decimales() const { return _decimales; }
    bool conUnidad() const { return _conUnidad; }
    const EscalaColor& escala() const { return _escala; }

    // Color de la parte para el valor: la primera regla que se cumple (modo color), la escala
    // (modo escala); nada en los demás modos.
    std::optional<QRgb> colorPara(double valor) const;

    struct Cambios
    {
        std::optional<ReferenciaParametro> fuente{};
        std::optional<ModoVinculoSvg> modo{};
        std::optional<QList<ReglaVinculoSvg>> reglas{};
        std::optional<int> decimales{};
        std::optional<EscalaColor> escala{};
        bool quitarDecimales = false;
    };
    VinculoSvg copyWith(const Cambios& c) const;

    static VinculoSvg desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    QString _idSvg;
    std::optional<ReferenciaParametro> _fuente;
    ModoVinculoSvg _modo = ModoVinculoSvg::color;
    QList<ReglaVinculoSvg> _reglas;
    std::optional<int> _decimales;
    bool _conUnidad = true;
    EscalaColor _escala;
};
