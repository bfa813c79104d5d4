/*
 * Turns a pipe element and its computed geometry into the pieces needed to draw an arrow. The
 * static method de trims the line at the ends that carry a head, cuts it whole or into dashes,
 * then builds the heads and, while editing, the anchor markers. The result holds only shapes and
 * sizes; no painting happens here.
 */
#include "TrazoFlecha.h"

#include "Diagrama/Tuberias/GeometriaTuberia.h"

#include <algorithm>
#include <cmath>

bool alInicio(PuntasFlecha puntas)
{
    return puntas == PuntasFlecha::inicio || puntas == PuntasFlecha::ambas;
}

bool alFinal(PuntasFlecha puntas)
{
    return puntas == PuntasFlecha::fin || puntas == PuntasFlecha::ambas;
}

QPolygonF TrazoFlecha::punta(QPointF tip, QPointF atras, double largo)
{
    const QPointF v = tip - atras;
    const double l = std::hypot(v.x(), v.y());
    // The division below needs a usable length; callers skip the empty polygon.
    if (l < 0.01)
        return {};
    const QPointF u = v / l;
    const QPointF n(-u.y(), u.x());
    const QPointF base = tip - u * largo;
    return QPolygonF({tip, base + n * 0.42 * largo, tip - u * 0.72 * largo, base - n * 0.42 * largo});
}

TrazoFlecha TrazoFlecha::de(const ElementoTuberia& t, const GeometriaTuberia& g, bool editando)
{
    TrazoFlecha r;
    const QList<QPointF>& ruta = g.ruta;
    const double total = g.largoTrazado();
    if (ruta.size() < 2 || g.trazado.size() < 2)
        return r;
    const double w = t.grosor();
    const double H = std::max(3.6 * w, 12.0);
    r.largoPunta = H;
    // Capping at half the length keeps two trims from crossing: with total = 10 and H = 12, 8.4
    // becomes 5, so a double-headed arrow has a = b and no line, only heads.
    const double recorte = std::min(0.7 * H, total / 2);
    r.recorteInicio = alInicio(t.puntas()) ? recorte : 0;
    r.recorteFin = alFinal(t.puntas()) ? recorte : 0;
    const double a = r.recorteInicio;
    const double b = total - r.recorteFin;
    if (a < b) {
        if (!t.discontinua()) {
            r.trozos.append(g.trozo(a, b));
        } else {
            r.guiones = true;
            const double guion = 3 * w + 6;
            const double paso = guion + 2 * w + 5;
            // With w = 2 a dash is 12 long and starts every 21; the last one is cut at b.
            for (double x = a; x < b; x += paso)
                r.trozos.append(g.trozo(x, std::min(x + guion, b)));
        }
    }
    if (alFinal(t.puntas())) {
        // Aiming from the point H back along the path makes the head follow a bend near the tip.
        const auto atras = g.puntoYTangente(std::max(total - H, 0.0));
        const QPolygonF p = punta(ruta.back(), atras ? atras->first : ruta[ruta.size() - 2], H);
        if (!p.isEmpty())
            r.puntas.append(p);
    }
    if (alInicio(t.puntas())) {
        const auto atras = g.puntoYTangente(std::min(H, total));
        const QPolygonF p = punta(ruta.front(), atras ? atras->first : ruta[1], H);
        if (!p.isEmpty())
            r.puntas.append(p);
    }
    if (editando) {
        r.radioMarcador = std::max(0.9 * w, 5.0);
        if (t.inicio())
            r.marcadores.append(ruta.front());
        if (t.fin())
            r.marcadores.append(ruta.back());
    }
    return r;
}
