#include "NavegacionMapa.h"

#include <algorithm>

using namespace Qt::StringLiterals;

VistaGeo NavegacionMapa::vistaInicial(const std::optional<LimitesGeo>& limites, const QSizeF& caja)
{
    if (limites)
        return Mercator::ajustar(*limites, caja, rellenoAjuste, zoomMin, zoomMaxAjuste);
    const double t = std::clamp((caja.height() - 140) / 410, 0.0, 1.0);
    return {centroPorDefecto, 4.5 + 1.5 * t};
}

std::optional<VistaGeo> NavegacionMapa::pasoRueda(const VistaGeo& base, double dy,
                                                  const QPointF& desplazamiento)
{
    const double z1 = std::clamp(base.zoom - dy * factorRueda, zoomMin, zoomMax);
    if (z1 == base.zoom)
        return std::nullopt;
    return VistaGeo{Mercator::centroAlrededor(base.centro, base.zoom, z1, desplazamiento), z1};
}

double NavegacionMapa::escalaMarcadores(const QSizeF& caja)
{
    return std::clamp(std::min(caja.width(), caja.height()) / 480, 0.55, 1.0);
}

QPointF NavegacionMapa::ajusteGlobo(const QPointF& relativo, const QSizeF& caja)
{
    const double e = escalaMarcadores(caja);
    const double w = caja.width();
    const double h = caja.height();
    const double x = relativo.x() + w / 2;
    double m = 0;
    if (x - 75 * e < margenGlobo)
        m = margenGlobo - (x - 75 * e);
    else if (x + 75 * e > w - margenGlobo)
        m = (w - margenGlobo) - (x + 75 * e);
    const double yb = relativo.y() + h / 2 - 44 * e;
    const double yt = yb - 82 * e;
    double o = 0;
    if (yt < margenGlobo)
        o = margenGlobo - yt;
    else if (yb > h - margenGlobo)
        o = (h - margenGlobo) - yb;
    return {m, o};
}

QString NavegacionMapa::textoContador(int total)
{
    if (total == 1)
        return u"1 instalación"_s;
    return QString::number(total) + u" instalaciones"_s;
}
