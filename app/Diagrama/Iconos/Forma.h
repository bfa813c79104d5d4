#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// Contorno de una figura de icono en el cuadrado 100 x 100 (y hacia abajo): lista de órdenes con
// coordenadas absolutas y el trazado dibujable, construido en el primer uso y guardado. Las copias
// comparten órdenes y trazado; añadir una orden a una copia compartida la separa antes.
class APP_EXPORT Forma
{
public:
    // Letra M, L, Q, C, A o Z y sus números en el orden de los datos de trazado. A: rx, ry, giro
    // (siempre 0), arco grande (1/0), horario (1/0), x, y.
    struct Orden
    {
        char letra = 'M';
        std::vector<double> numeros;
        bool operator==(const Orden&) const = default;
    };

    Forma();
    explicit Forma(std::vector<Orden> ordenes);

    void m(double x, double y);
    void l(double x, double y);
    void q(double x1, double y1, double x, double y);
    void c(double x1, double y1, double x2, double y2, double x, double y);
    void a(double rx, double ry, double x, double y, bool grande = false, bool horario = true);
    void z();

    static Forma circulo(double cx, double cy, double r);
    static Forma elipse(double cx, double cy, double rx, double ry);
    static Forma rect(double x, double y, double w, double h, double r = 0);
    static Forma linea(double x1, double y1, double x2, double y2);
    static Forma poligono(const QList<QPointF>& puntos, bool cerrar = true);
    // Ángulos en grados desde +x, crecientes en sentido horario en pantalla.
    static Forma arco(double r, double desde, double hasta, double cx, double cy);

    const std::vector<Orden>& ordenes() const;
    // Relleno de devanado no nulo; los arcos van como cúbicas.
    const QPainterPath& path() const;
    // Datos de trazado SVG: "M10 20L30 40A5 5 0 0 1 35 45Z".
    QString d() const;

    // Mezcla de a hacia b en la fracción t; nada si las órdenes no casan una a una.
    static std::optional<Forma> mezcla(const Forma& a, const Forma& b, double t);

    // ¿La misma figura (mismos datos compartidos), no solo iguales?
    bool mismaQue(const Forma& otra) const { return _datos == otra._datos; }
    bool operator==(const Forma& otra) const { return ordenes() == otra.ordenes(); }

    // Texto de un número en datos de trazado y atributos SVG: redondeado a milésimas, entero sin punto.
    static QString numero(double v);

private:
    struct Datos
    {
        std::vector<Orden> ordenes;
        mutable std::optional<QPainterPath> path;
    };
    void anadir(char letra, std::vector<double> numeros);

    std::shared_ptr<Datos> _datos;
};

// Lee datos de trazado SVG (absolutos y relativos, H/V/S/T incluidos); error si están mal formados.
APP_EXPORT Resultado<Forma, QString> formaDeSvg(const QString& datos);
