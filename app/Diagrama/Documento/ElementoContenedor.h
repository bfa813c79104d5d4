#pragma once

#include "DegradadoRelleno.h"
#include "Diagrama/Geometria/GeometriaHuecos.h"
#include "Diagrama/Geometria/UnionPosible.h"
#include "ElementoDiagrama.h"
#include "HojaContenedor.h"
#include "PatronRelleno.h"

#include <functional>

enum class PosicionPestanas
{
    abajo,
    arriba,
    izquierda,
    derecha
};
enum class TransicionHojas
{
    deslizar,
    deslizarVertical,
    fundido,
    zoom,
    ninguna
};
enum class FormaContenedor
{
    rejilla,
    circulo,
    donut
};
enum class MovimientoContenedor
{
    fijo,
    arrastrable,
    rotativo
};
enum class EfectoHoverContenedor
{
    ninguno,
    ampliar,
    elevar,
    resaltar,
    atenuarResto,
    traerArriba
};

QString etiquetaPosicionPestanas(PosicionPestanas valor);
QString etiquetaTransicionHojas(TransicionHojas valor);
QString etiquetaFormaContenedor(FormaContenedor valor);
QString etiquetaMovimientoContenedor(MovimientoContenedor valor);
QString etiquetaEfectoHover(EfectoHoverContenedor valor);

// Marco con huecos numerados donde se colocan otros elementos, en rejilla (con celdas unidas) o en
// anillo, repartidos en hojas con pestañas. Los huecos se numeran desde 0 a lo largo de todas las
// hojas; la primera hoja se guarda en los campos propios del contenedor. Nunca está en un hueco.
class ElementoContenedor final : public ElementoDiagrama
{
public:
    ElementoContenedor();

    QString tipo() const override { return QStringLiteral("contenedor"); }
    TipoElemento clase() const override { return TipoElemento::contenedor; }

    // Primera hoja.
    int huecos() const { return _hojas.first().huecos(); }
    const std::optional<int>& columnas() const { return _hojas.first().columnas(); }
    const QList<UnionHuecos>& uniones() const { return _hojas.first().uniones(); }
    const QString& nombreHoja() const { return _hojas.first().nombre(); }
    const std::optional<CondicionHoja>& visibleSiHoja() const { return _hojas.first().visibleSi(); }
    // Segunda hoja y siguientes, en el orden de las pestañas.
    QList<HojaContenedor> hojasExtra() const { return _hojas.mid(1); }

    double separacion() const { return _separacion; }
    double margen() const { return _margen; }
    PosicionPestanas posicionPestanas() const { return _posicionPestanas; }
    double tamanoPestanas() const { return _tamanoPestanas; }
    const std::optional<QRgb>& colorPestanas() const { return _colorPestanas; }
    TransicionHojas transicionHojas() const { return _transicionHojas; }
    VelocidadAnimacion velocidadHojas() const { return _velocidadHojas; }
    FormaContenedor forma() const { return _forma; }
    bool huecoCentral() const { return _huecoCentral; }
    double grosorDonut() const { return _grosorDonut; }
    MovimientoContenedor movimiento() const { return _movimiento; }
    double velocidadGiro() const { return _velocidadGiro; }
    bool giroHorario() const { return _giroHorario; }
    bool encajar() const { return _encajar; }
    bool pausarAlPasar() const { return _pausarAlPasar; }
    bool destacarArriba() const { return _destacarArriba; }
    const QString& textoCentro() const { return _textoCentro; }
    EfectoHoverContenedor efectoHover() const { return _efectoHover; }
    double intensidadHover() const { return _intensidadHover; }
    const std::optional<QRgb>& colorHover() const { return _colorHover; }
    double tamanoHuecos() const { return _tamanoHuecos; }
    const std::optional<DegradadoRelleno>& degradado() const { return _degradado; }
    const std::optional<PatronRelleno>& patron() const { return _patron; }

    // Todas las hojas, la primera incluida.
    const QList<HojaContenedor>& hojas() const { return _hojas; }
    bool conHojas() const { return _hojas.size() > 1; }
    // Número global del primer hueco de la hoja; pasada la última, el total de huecos.
    int inicioHoja(int hoja) const;
    int totalHuecos() const { return inicioHoja(static_cast<int>(_hojas.size())); }
    // Hoja que tiene el hueco global; por debajo, la primera; pasado el total, la última.
    int hojaDeHueco(int hueco) const;
    // Índices de las hojas que se muestran; sin ninguna, la primera.
    QList<int>
    hojasVisibles(const std::function<std::optional<double>(const ReferenciaParametro&)>& valorDe = {}) const;
    bool admiteUniones() const { return _forma == FormaContenedor::rejilla; }
    // Pinta su propio fondo en lugar de la caja lisa.
    bool fondoPropio() const { return _forma != FormaContenedor::rejilla || _degradado || _patron; }

    // Geometría (coordenadas del lienzo; el giro del marco no se aplica).
    double grosorPestanas() const;
    // Vacío (los cuatro lados a 0) sin más hojas.
    Rectangulo tiraPestanas() const;
    Rectangulo areaHuecos() const;
    QList<Rectangulo> rectsPestanasPara(int n) const;
    QList<Rectangulo> celdasHoja(int hoja) const;
    GeometriaAnillo geometriaHoja(int hoja) const;
    QList<Rectangulo> rectsHoja(int hoja) const;
    // Rectángulos de todos los huecos: la posición es el número global del hueco.
    QList<Rectangulo> rects() const;
    std::optional<int> absorbidoPor(int hueco) const;
    int celdasDe(int hueco) const;
    std::optional<int> celdaEn(int hoja, QPointF punto) const;
    std::optional<double> anguloHueco(int hueco) const;

    // Uniones y separaciones de huecos de rejilla.
    QList<UnionPosible> unionesPosibles(int hoja) const;
    std::shared_ptr<const ElementoContenedor> conHuecosUnidos(int a, int b) const;
    std::shared_ptr<const ElementoContenedor> conHuecoSeparado(int hueco) const;
    std::optional<Rectangulo> previaUnion(int a, int b) const;

    // `hojas` es la lista completa (al menos una): la primera pasa a los campos propios.
    struct Cambios
    {
        CambiosComunes comunes{};
        std::optional<QList<HojaContenedor>> hojas{};
        std::optional<double> separacion{}, margen{};
        std::optional<PosicionPestanas> posicionPestanas{};
        std::optional<double> tamanoPestanas{};
        std::optional<QRgb> colorPestanas{};
        bool quitarColorPestanas = false;
        std::optional<TransicionHojas> transicionHojas{};
        std::optional<VelocidadAnimacion> velocidadHojas{};
        std::optional<FormaContenedor> forma{};
        std::optional<bool> huecoCentral{};
        std::optional<double> grosorDonut{};
        std::optional<MovimientoContenedor> movimiento{};
        std::optional<double> velocidadGiro{};
        std::optional<bool> giroHorario{}, encajar{}, pausarAlPasar{}, destacarArriba{};
        std::optional<QString> textoCentro{};
        std::optional<EfectoHoverContenedor> efectoHover{};
        std::optional<double> intensidadHover{};
        std::optional<QRgb> colorHover{};
        std::optional<double> tamanoHuecos{};
        std::optional<DegradadoRelleno> degradado{};
        bool quitarDegradado = false;
        std::optional<PatronRelleno> patron{};
        bool quitarPatron = false;
    };
    std::shared_ptr<const ElementoContenedor> copyWith(const Cambios& c) const;

    // Un contenedor nunca ocupa un hueco: se devuelve igual.
    PunteroElemento enHueco(std::optional<QString> contenedor, std::optional<int> hueco) const override;

protected:
    PunteroElemento conComunes(const CambiosComunes& c) const override;

private:
    friend struct LectorDiagrama;

    CeldasUnidas unidasHoja(int hoja) const;

    QList<HojaContenedor> _hojas;
    double _separacion = 20.0;
    double _margen = 24.0;
    PosicionPestanas _posicionPestanas = PosicionPestanas::abajo;
    double _tamanoPestanas = 22.0;
    std::optional<QRgb> _colorPestanas;
    TransicionHojas _transicionHojas = TransicionHojas::deslizar;
    VelocidadAnimacion _velocidadHojas = VelocidadAnimacion::normal;
    FormaContenedor _forma = FormaContenedor::rejilla;
    bool _huecoCentral = false;
    double _grosorDonut = 0.45;
    MovimientoContenedor _movimiento = MovimientoContenedor::fijo;
    double _velocidadGiro = 12.0;
    bool _giroHorario = true;
    bool _encajar = true;
    bool _pausarAlPasar = true;
    bool _destacarArriba = false;
    QString _textoCentro;
    EfectoHoverContenedor _efectoHover = EfectoHoverContenedor::ninguno;
    double _intensidadHover = 0.5;
    std::optional<QRgb> _colorHover;
    double _tamanoHuecos = 1.0;
    std::optional<DegradadoRelleno> _degradado;
    std::optional<PatronRelleno> _patron;
};
