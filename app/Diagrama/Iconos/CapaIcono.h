#pragma once

#include "AnimIcono.h"
#include "Forma.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <memory>
#include <optional>

class CapaIcono;
using PunteroCapa = std::shared_ptr<const CapaIcono>;

// Base de las capas de una variante: figura, texto o grupo. Registros inmutables una vez hechos.
class CapaIcono
{
public:
    enum class Tipo
    {
        forma,
        texto,
        grupo,
    };

    virtual ~CapaIcono() = default;
    virtual Tipo tipo() const = 0;

    // Se aplican en el orden de la lista.
    QList<AnimIcono> anims;
    // En [0, 1].
    double opacidad = 1;
};

// Figura: relleno (o degradado de izquierda a derecha, que manda sobre él) y trazo.
class FormaIcono final : public CapaIcono
{
public:
    Tipo tipo() const override { return Tipo::forma; }

    Forma forma;
    std::optional<QRgb> relleno;
    std::optional<QList<QRgb>> degradado;
    std::optional<QRgb> trazo;
    // El trazo solo se dibuja con `trazo` y grosor mayor que 0.
    double grosor = 0;
    // Extremos y uniones redondos; si no, planos y en inglete.
    bool redondo = true;
    // Longitudes alternas de trazo y hueco a lo largo del contorno.
    std::optional<QList<double>> guiones;
};

// Texto de una línea centrado en (x, y).
class TextoIcono final : public CapaIcono
{
public:
    Tipo tipo() const override { return Tipo::texto; }

    QString texto;
    double x = 50;
    double y = 50;
    double tamano = 20;
    double espaciado = 0;
    QRgb color = 0xFFFFFFFF;
    // 100, 200, ..., 900.
    int peso = 800;
};

// Grupo: desplaza, gira (grados, horario) y escala alrededor de `pivote`; `recorte` recorta a los hijos.
class GrupoIcono final : public CapaIcono
{
public:
    Tipo tipo() const override { return Tipo::grupo; }

    QList<PunteroCapa> hijos;
    double girado = 0;
    QPointF pivote{50, 50};
    QPointF desplazado{0, 0};
    double escala = 1;
    std::optional<Forma> recorte;
};
