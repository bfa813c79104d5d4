#pragma once

#include "app_export.h"

#include "Diagrama/Documento/ElementoTuberia.h"

#include <QColor>
#include <QSizeF>

#include <memory>

class QPainter;

// Pintores del lienzo del editor. Cada uno pinta un lienzo del tamaño dado y dice si debe repintar frente
// a su instancia anterior. Trazos y guiones son tiras de fillRect: nunca un patrón de guiones del QPen.
namespace PintoresLienzo {

// Contorno discontinuo de todo el lienzo: arriba (de izquierda a derecha), derecha (de arriba abajo),
// abajo (de derecha a izquierda) e izquierda (de abajo arriba); en cada lado un guion de `guion` al
// comienzo y otro cada dos guiones, el último cortado en el final del lado.
class APP_EXPORT Discontinuo
{
public:
    Discontinuo(QColor color, double grosor, double guion);

    void pintar(QPainter& pintor, const QSizeF& tamano) const;
    bool debeRepintar(const Discontinuo& anterior) const;

private:
    QColor _color;
    double _grosor;
    double _guion;
};

// Cuadrícula: líneas en 0, paso, 2 × paso… mientras quepan (el borde incluido); una de cada cinco,
// contando desde la de 0, más oscura.
class APP_EXPORT Cuadricula
{
public:
    // Alfa del negro de las líneas: una de cada cinco, más oscura.
    static constexpr int alfaLinea = 0x1A;
    static constexpr int alfaQuinta = 0x2E;

    Cuadricula(double paso, double grosor);

    void pintar(QPainter& pintor, const QSizeF& tamano) const;
    // Solo las líneas que cruzan `zona` (unidades del pintor), cortadas a ella con algo de margen: los
    // mismos píxeles dentro de la zona sin recorrer la pantalla entera (cada línea larga es una pasada de
    // relleno por todas sus filas aunque el recorte la deje fuera).
    void pintar(QPainter& pintor, const QSizeF& tamano, const QRectF& zona) const;
    bool debeRepintar(const Cuadricula& anterior) const;

private:
    double _paso;
    double _grosor;
};

// La tubería que se dibuja clic a clic: su ruta con los codos de su radio; una flecha de línea en un
// trazo, una tubería en dos (cuerpo y fluido encima).
class APP_EXPORT PintorDibujo
{
public:
    PintorDibujo(std::shared_ptr<const ElementoTuberia> tuberia, double escala);

    void pintar(QPainter& pintor, const QSizeF& tamano) const;
    bool debeRepintar(const PintorDibujo& anterior) const;

private:
    std::shared_ptr<const ElementoTuberia> _tuberia;
    double _escala;
};

} // namespace PintoresLienzo
