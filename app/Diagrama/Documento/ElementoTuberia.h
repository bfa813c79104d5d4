#pragma once

#include "AnclajeTuberia.h"
#include "CondicionHoja.h"
#include "ElementoDiagrama.h"
#include "EscalaColor.h"
#include "RanuraCache.h"
#include "ValorEnTexto.h"

#include <QPointF>

struct GeometriaTuberia;

enum class FlujoTuberia
{
    segunParametro,
    siempre,
    nunca
};
enum class EstiloConexion
{
    tuberia,
    flecha
};
enum class PuntasFlecha
{
    fin,
    inicio,
    ambas,
    ninguna
};

QString etiquetaFlujoTuberia(FlujoTuberia valor);
QString etiquetaEstiloConexion(EstiloConexion valor);
QString etiquetaPuntasFlecha(PuntasFlecha valor);

// Tubería de proceso (flujo animado, saltos, rótulo con valores) o conector de flecha. Su geometría
// es la polilínea de `puntos`, con los extremos quizá anclados a otros elementos; el marco se deriva
// de la ruta. Nunca está en un hueco de contenedor.
class ElementoTuberia final : public ElementoDiagrama
{
public:
    ElementoTuberia();

    QString tipo() const override { return QStringLiteral("tuberia"); }
    TipoElemento clase() const override { return TipoElemento::tuberia; }

    // Coordenada de un punto tal como se guarda: a la décima, las mitades lejos del cero (sin tocar las
    // que no caben en esa cuenta). El lector ya la deja así, para que el marco derivado de la ruta no
    // cambie al guardar.
    static double coordenadaGuardada(double v);
    static QPointF puntoGuardado(QPointF p) { return {coordenadaGuardada(p.x()), coordenadaGuardada(p.y())}; }

    const QList<QPointF>& puntos() const { return _puntos; }
    const std::optional<AnclajeTuberia>& inicio() const { return _inicio; }
    const std::optional<AnclajeTuberia>& fin() const { return _fin; }
    bool ortogonal() const { return _ortogonal; }
    bool esquivar() const { return _esquivar; }
    double grosor() const { return _grosor; }
    double radio() const { return _radio; }
    QRgb color() const { return _color; }
    QRgb colorFluido() const { return _colorFluido; }
    FlujoTuberia flujo() const { return _flujo; }
    const std::optional<ReferenciaParametro>& fuenteFlujo() const { return _fuenteFlujo; }
    bool invertir() const { return _invertir; }
    const std::optional<CondicionHoja>& alRevesSi() const { return _alRevesSi; }
    double velocidad() const { return _velocidad; }
    const std::optional<ReferenciaParametro>& fuenteVelocidad() const { return _fuenteVelocidad; }
    double valorVelocidadMax() const { return _valorVelocidadMax; }
    const std::optional<ReferenciaParametro>& fuenteColor() const { return _fuenteColor; }
    const EscalaColor& escalaColor() const { return _escalaColor; }
    bool saltos() const { return _saltos; }
    bool flechas() const { return _flechas; }
    const QString& etiqueta() const { return _etiqueta; }
    const QList<ValorEnTexto>& valoresEtiqueta() const { return _valoresEtiqueta; }
    double posEtiqueta() const { return _posEtiqueta; }
    double tamanoEtiqueta() const { return _tamanoEtiqueta; }
    EstiloConexion estilo() const { return _estilo; }
    PuntasFlecha puntas() const { return _puntas; }
    bool discontinua() const { return _discontinua; }
    // Cachés de la ruta: nunca se guardan.
    const std::optional<QList<QPointF>>& rutaBruta() const { return _rutaBruta; }
    const std::optional<QList<int>>& indicesRuta() const { return _indicesRuta; }
    const QList<QPointF>& cruces() const { return _cruces; }

    bool esFlecha() const { return _estilo == EstiloConexion::flecha; }
    // Geometría de dibujo de este objeto (Diagrama/Tuberias); una copia no la hereda.
    const RanuraCache<GeometriaTuberia>& cacheGeometria() const { return _geometria; }

    // Dar puntos, anclajes, `ortogonal` o `esquivar` cambia la ruta: las cachés que no se den se vacían.
    struct Cambios
    {
        CambiosComunes comunes{};
        std::optional<QList<QPointF>> puntos{};
        std::optional<AnclajeTuberia> inicio{}, fin{};
        std::optional<bool> ortogonal{}, esquivar{};
        std::optional<double> grosor{}, radio{};
        std::optional<QRgb> color{}, colorFluido{};
        std::optional<FlujoTuberia> flujo{};
        std::optional<ReferenciaParametro> fuenteFlujo{};
        std::optional<bool> invertir{};
        std::optional<CondicionHoja> alRevesSi{};
        std::optional<double> velocidad{};
        std::optional<ReferenciaParametro> fuenteVelocidad{};
        std::optional<double> valorVelocidadMax{};
        std::optional<ReferenciaParametro> fuenteColor{};
        std::optional<EscalaColor> escalaColor{};
        std::optional<bool> saltos{}, flechas{};
        std::optional<QString> etiqueta{};
        std::optional<QList<ValorEnTexto>> valoresEtiqueta{};
        std::optional<double> posEtiqueta{}, tamanoEtiqueta{};
        std::optional<EstiloConexion> estilo{};
        std::optional<PuntasFlecha> puntas{};
        std::optional<bool> discontinua{};
        std::optional<QList<QPointF>> rutaBruta{};
        std::optional<QList<int>> indicesRuta{};
        std::optional<QList<QPointF>> cruces{};
        bool quitarInicio = false, quitarFin = false, quitarFuenteFlujo = false, quitarAlRevesSi = false,
             quitarFuenteVelocidad = false, quitarFuenteColor = false;
    };
    std::shared_ptr<const ElementoTuberia> copyWith(const Cambios& c) const;

    // Una tubería nunca ocupa un hueco: se devuelve igual.
    PunteroElemento enHueco(std::optional<QString> contenedor, std::optional<int> hueco) const override;

protected:
    // `conMarco` ajusta los puntos al marco nuevo.
    PunteroElemento conComunes(const CambiosComunes& c) const override;

private:
    friend struct LectorDiagrama;

    QList<QPointF> _puntos;
    std::optional<AnclajeTuberia> _inicio;
    std::optional<AnclajeTuberia> _fin;
    bool _ortogonal = true;
    bool _esquivar = false;
    double _grosor = 14.0;
    double _radio = 18.0;
    QRgb _color = 0xFF8A94A3;
    QRgb _colorFluido = 0xFF4FA9DE;
    FlujoTuberia _flujo = FlujoTuberia::siempre;
    std::optional<ReferenciaParametro> _fuenteFlujo;
    bool _invertir = false;
    std::optional<CondicionHoja> _alRevesSi;
    double _velocidad = 70.0;
    std::optional<ReferenciaParametro> _fuenteVelocidad;
    double _valorVelocidadMax = 100.0;
    std::optional<ReferenciaParametro> _fuenteColor;
    EscalaColor _escalaColor;
    bool _saltos = true;
    bool _flechas = false;
    QString _etiqueta;
    QList<ValorEnTexto> _valoresEtiqueta;
    double _posEtiqueta = 0.5;
    double _tamanoEtiqueta = 16.0;
    EstiloConexion _estilo = EstiloConexion::tuberia;
    PuntasFlecha _puntas = PuntasFlecha::fin;
    bool _discontinua = false;
    std::optional<QList<QPointF>> _rutaBruta;
    std::optional<QList<int>> _indicesRuta;
    QList<QPointF> _cruces;
    RanuraCache<GeometriaTuberia> _geometria;
};
