#pragma once

#include "NodoDiagrama.h"

#include "Diagrama/Documento/ElementoForma.h"
#include "Diagrama/Documento/EstiloCaja.h"
#include "Diagrama/Relleno/RelojDecorativo.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <limits>
#include <memory>
#include <optional>

class QPainter;

// Los puntos del polígono de una figura dentro de `rect` (antes de redondear sus esquinas); vacío en
// las que no son polígonos (rectángulo, elipse, línea).
QList<QPointF> puntosFigura(FiguraForma figura, const QRectF& rect);
// El contorno de una figura dentro de `rect`, con sus esquinas redondeadas por `radio`.
QPainterPath caminoForma(FiguraForma figura, const QRectF& rect, double radio);
// El mismo contorno como datos de un trazado SVG, con números de dos decimales como mucho.
QString trazadoSvgForma(FiguraForma figura, const QRectF& rect, double radio);
// Un número de un trazado de forma: redondeado a dos decimales (la mitad, lejos del cero), entero sin
// punto y si no el texto decimal más corto.
QString numeroSvgForma(double v);

// Lo que se pinta de una forma en un instante: los valores animados de su caja.
struct AspectoForma
{
    std::optional<QRgb> relleno;
    QRgb bordeColor = 0xFF9E9E9E;
    double bordeAncho = 0;
    double radio = 0;
    double sombra = 0;
};

// Pinta una figura llenando `tamano`: sombra, degradado o color, patrón recortado y borde; una línea
// solo se traza. Nada si el trazo no cabe en la caja.
void pintarForma(QPainter& pintor, QSizeF tamano, FiguraForma figura, const AspectoForma& aspecto,
                 const std::optional<DegradadoRelleno>& degradado, const std::optional<PatronRelleno>& patron,
                 double t);

// Vista de una forma: aplica los estados del elemento y anima su caja (relleno, borde, ancho, radio y
// sombra) desde lo que se veía; el relleno solo se anima entre dos colores presentes. Su reloj decorativo
// corre mientras el relleno se mueve.
class FormaDiagrama final : public NodoDiagrama
{
public:
    // Con estados, los cambios duran 350 ms; sin ellos, 1 ms.
    static constexpr qint64 duracionConEstadosMs = 350;

    // `contexto` vive más que el nodo (lo guarda la escena).
    FormaDiagrama(std::shared_ptr<const ElementoForma> forma, const ContextoDiagrama& contexto,
                  qint64 ahoraMs);

    // Otra caja (ya con sus estados): anima desde lo que se ve en `ahoraMs`.
    void fijar(const EstiloCaja& caja, std::optional<DegradadoRelleno> degradado, qint64 ahoraMs);
    AspectoForma aspectoEn(qint64 ahoraMs) const;
    const std::optional<DegradadoRelleno>& degradado() const { return _degradado; }
    const RelojDecorativo& reloj() const { return _reloj; }

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    bool vivo() const override;
    bool animado(qint64 ahoraMs) const override;
    QString claseVista() const override { return QStringLiteral("forma"); }

private:
    void revisarReloj(qint64 ahoraMs);

    std::shared_ptr<const ElementoForma> _forma;
    const ContextoDiagrama* _contexto;
    qint64 _duracionMs;
    std::optional<DegradadoRelleno> _degradado;
    AspectoForma _desde;
    AspectoForma _hasta;
    qint64 _inicio = std::numeric_limits<qint64>::min() / 2;
    bool _primera = true;
    RelojDecorativo _reloj;
};

// La vista de un elemento de forma (nula para otro tipo).
std::unique_ptr<NodoDiagrama> vistaForma(const PunteroElemento& elemento, const ContextoDiagrama& contexto);
