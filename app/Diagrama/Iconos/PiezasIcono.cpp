/*
 * Builds icons from the bottom up: shapes and texts are gathered in groups, layers go into
 * variants and variants into a definition. The builders hold no state and make a new object on
 * each call, moving the lists they receive by value.
 */
#include "PiezasIcono.h"

#include <cmath>

namespace PiezasIcono {

// Copies the paint as given, without limits; the clamping of opacity done by the JSON reader does
// not happen here.
PunteroCapa forma(const Forma& f, Pintura p)
{
    auto capa = std::make_shared<FormaIcono>();
    capa->forma = f;
    capa->relleno = p.relleno;
    capa->degradado = std::move(p.degradado);
    capa->trazo = p.trazo;
    capa->grosor = p.grosor;
    capa->redondo = p.redondo;
    capa->guiones = std::move(p.guiones);
    capa->opacidad = p.opacidad;
    capa->anims = std::move(p.anims);
    return capa;
}

// Children are held by shared pointer and not cloned, so a layer passed to two groups is the same
// object in both.
PunteroCapa grupo(QList<PunteroCapa> hijos, Grupo g)
{
    auto capa = std::make_shared<GrupoIcono>();
    capa->hijos = std::move(hijos);
    capa->girado = g.girado;
    capa->pivote = g.pivote;
    capa->desplazado = g.desplazado;
    capa->escala = g.escala;
    capa->recorte = std::move(g.recorte);
    capa->opacidad = g.opacidad;
    capa->anims = std::move(g.anims);
    return capa;
}

PunteroCapa texto(const QString& t, double x, double y, double tamano, Letra l)
{
    auto capa = std::make_shared<TextoIcono>();
    capa->texto = t;
    capa->x = x;
    capa->y = y;
    capa->tamano = tamano;
    capa->espaciado = l.espaciado;
    capa->color = l.color;
    capa->peso = l.peso;
    capa->opacidad = l.opacidad;
    capa->anims = std::move(l.anims);
    return capa;
}

// Replaces the alpha of the colour instead of multiplying it: 0.55 gives 140 whatever it was
// before.
QRgb conAlfa(QRgb color, double a)
{
    const int alfa = static_cast<int>(std::lround(std::clamp(a, 0.0, 1.0) * 255));
    return qRgba(qRed(color), qGreen(color), qBlue(color), alfa);
}

// Mixes the four channels linearly, alpha included: from 0 to 255 with t 0.5 gives 128. t must be
// within 0 and 1, as it is not clamped.
QRgb mezclar(QRgb color, QRgb destino, double t)
{
    const auto canal = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return qRgba(canal(qRed(color), qRed(destino)), canal(qGreen(color), qGreen(destino)),
                 canal(qBlue(color), qBlue(destino)), canal(qAlpha(color), qAlpha(destino)));
}

VarianteIcono estado(const QString& id, const QString& nombre, QList<PunteroCapa> capas,
                     std::optional<double> valor, bool activa)
{
    // Filled by position, so the order must follow the fields of VarianteIcono; the two empty ones
    // are the limits.
    return VarianteIcono{id, nombre, std::move(capas), valor, {}, {}, activa};
}

// A variant for a range instead of a single value. Either limit may be left unset, and it is
// marked active in every case.
VarianteIcono tramo(const QString& id, const QString& nombre, QList<PunteroCapa> capas,
                    std::optional<double> minimo, std::optional<double> maximo)
{
    return VarianteIcono{id, nombre, std::move(capas), {}, minimo, maximo, true};
}

PunteroIcono icono(const QString& id, const QString& nombre, QList<VarianteIcono> estados,
                   QList<PuertoIcono> puertos)
{
    return std::make_shared<const DefinicionIcono>(id, nombre, std::move(estados), std::nullopt,
                                                   std::move(puertos));
}

} // namespace PiezasIcono
