/*
 * Draws an animated weather icon by layering pieces from back to front. IconoTiempo::pintar maps
 * the target box to the icon's units and hands over to a short-lived PintorTiempoCapas, which
 * reads the sky description and decides what to draw. Most shapes go through pieza, which either
 * draws them directly or asks capa for an image held in _capas under a key and a scale. Those
 * images outlive the painter, so later frames reuse them until the sky changes or the caches are
 * dropped. Position and opacity are applied when an image is placed, which lets one image serve
 * many spots and fades.
 */
#include "IconoTiempo.h"

#include "Plataforma/Toolkit/Desenfoque.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace IconoTiempoInterno {

constexpr double pi = std::numbers::pi;
constexpr QRgb amarillo = 0xFFFFC233;

// Claves de las piezas guardadas; las nubes suman su variante (0 a 7) y el halo su paso de radio.
enum Clave
{
    lunaGrande = 1,
    lunaPequena,
    solGrande,
    solPequeno,
    rayoApagado,
    rayoEncendido,
    resplandorRayo,
    gotaLluvia,
    // The gaps between bases leave room for what is added to them. The halo step, for example,
    // stays at 13 or less, because stepped images are kept up to a scale of 1.6 and 0.1 · 21 · 1.6
    // · 4 ≈ 13.4.
    nubes = 100,
    haloGrande = 1000,
    haloPequeno = 2000,
    copos = 3000,
    rayosGrande = 4000,
    rayosPequeno = 5000
};

// Pasos de giro guardados: los copos (simétricos cada 60°) de 5 en 5°, los rayos del sol (cada 45°) de
// grado en grado.
constexpr int pasosCopo = 12;
constexpr int pasosRayos = 45;

QColor conAlfa(QRgb rgb, double alfa)
{
    QColor c = QColor::fromRgba(rgb);
    c.setAlphaF(float(std::clamp(alfa, 0.0, 1.0)));
    return c;
}

// El contorno de una nube de escala 1 centrada en (0, 0): un rectángulo redondeado y dos círculos unidos.
const QPainterPath& contornoNube()
{
    // Uniting paths is costly, so the outline is built on first use and then shared. It spans x
    // from −30 to 30 and y from −24 to 18, numbers that the cloud's gradient and image limits rely
    // on.
    static const QPainterPath contorno = [] {
        QPainterPath base;
        base.addRoundedRect(QRectF(-30, -2, 60, 20), 10, 10);
        QPainterPath izquierdo;
        izquierdo.addEllipse(QPointF(-13, 0), 13, 13);
        QPainterPath derecho;
        derecho.addEllipse(QPointF(7, -6), 18, 18);
        return base.united(izquierdo).united(derecho).simplified();
    }();
    return contorno;
}

// La luna: el disco de radio r en c menos el de radio r en c + (0,55 r, −0,35 r).
const QPainterPath& creciente(bool grande)
{
    static const auto hacer = [](QPointF c, double r) {
        QPainterPath disco;
        disco.addEllipse(c, r, r);
        QPainterPath tapa;
        tapa.addEllipse(c + QPointF(0.55 * r, -0.35 * r), r, r);
        return disco.subtracted(tapa);
    };
    static const QPainterPath lunaGrande = hacer(QPointF(50, 50), 21);
    static const QPainterPath lunaPequena = hacer(QPointF(38, 38), 16);
    return grande ? lunaGrande : lunaPequena;
}

const QPolygonF& rayo()
{
    static const QPolygonF poligono{QPointF(55, 56), QPointF(45, 74), QPointF(52, 74), QPointF(46, 92),
                                    QPointF(62, 69), QPointF(54, 69), QPointF(60, 56)};
    return poligono;
}

// La escala del dispositivo: píxeles por unidad del icono.
double escalaDispositivo(const QPainter& p)
{
    // The determinant is the area factor, so its root is the mean length factor: a scale of 2 × 2
    // gives 4 and then 2. Rotation leaves it unchanged, and the absolute value covers mirrored
    // painters.
    return std::sqrt(std::abs(p.deviceTransform().determinant()));
}

// Una forma desenfocada (sigma en unidades) pintada en el acto a la escala del dispositivo.
void desenfocada(QPainter& p, const QPainterPath& forma, const QColor& color, double sigma)
{
    const double escala = escalaDispositivo(p);
    // Three sigmas of padding give the blur room to fade out before it meets the image edge.
    const double margen = 3 * sigma;
    const QRectF caja = forma.boundingRect().adjusted(-margen, -margen, margen, margen);
    const QSize px(std::max(1, int(std::ceil(caja.width() * escala))),
                   std::max(1, int(std::ceil(caja.height() * escala))));
    // A zero scale would divide by zero below, and a huge one would allocate a huge image; in both
    // cases the blurred shape is left out.
    if (escala <= 0 || px.width() > 4096 || px.height() > 4096)
        return;
    QImage imagen(px, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter q(&imagen);
    q.setRenderHint(QPainter::Antialiasing);
    q.scale(escala, escala);
    q.translate(-caja.topLeft());
    q.fillPath(forma, color);
    q.end();
    // The target size comes from the rounded-up pixel size, not from caja, so the image is not
    // squeezed by the fraction of a pixel that ceil added.
    p.drawImage(QRectF(caja.topLeft(), QSizeF(px) / escala), Desenfoque::aplicar(imagen, sigma * escala));
}

// Las piezas que no cambian de forma, en unidades del icono.
void discoSol(QPainter& p, QPointF c, double r)
{
    QRadialGradient disco(c - QPointF(0.35 * r, 0.35 * r), r);
    disco.setColorAt(0, QColor::fromRgba(0xFFFFE07A));
    disco.setColorAt(0.6, QColor::fromRgba(0xFFFFB300));
    disco.setColorAt(1, QColor::fromRgba(0xFFFF9100));
    p.setPen(Qt::NoPen);
    p.setBrush(disco);
    p.drawEllipse(c, r, r);
}

void halo(QPainter& p, QPointF c, double r, double radio)
{
    // The gradient ends at 1.7 r, beyond the largest radius drawn (1.65 r), so growing the circle
    // uncovers more of a fixed glow instead of stretching it.
    QRadialGradient halo(c, 1.7 * r);
    halo.setColorAt(0, conAlfa(amarillo, 0.38));
    halo.setColorAt(1, conAlfa(amarillo, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(c, radio, radio);
}

// Works in the icon's absolute coordinates, unlike the sun and cloud pieces, which are drawn
// around the origin; its caller therefore places it with an empty anchor. The shadow goes first so
// that the crescent covers it.
void luna(QPainter& p, bool grande)
{
    const QPointF c = grande ? QPointF(50, 50) : QPointF(38, 38);
    const double r = grande ? 21 : 16;
    desenfocada(p, creciente(grande).translated(0, 1.5), conAlfa(0xFF000000, 0.12), 2.5);
    QLinearGradient relleno(c - QPointF(r, r), c + QPointF(r, r));
    relleno.setColorAt(0, QColor::fromRgba(0xFFFFF6D6));
    relleno.setColorAt(1, QColor::fromRgba(0xFFF2D98A));
    p.fillPath(creciente(grande), relleno);
}

// Las variantes de nube: escala, oscura, delante.
struct Nube
{
    double k;
    bool oscura;
    bool delante;
};

void nube(QPainter& p, const Nube& n)
{
    // Points are scaled first and then moved, so the shadow sits 2.5 k below the cloud, in
    // proportion to its size.
    QTransform t;
    t.translate(0, 2.5 * n.k);
    t.scale(n.k, n.k);
    desenfocada(p, t.map(contornoNube()), conAlfa(0xFF000000, n.delante ? 0.12 : 0.06), 3 * n.k);
    QRgb arriba = 0xFFFFFFFF, abajo = 0xFFDCE3EB;
    if (n.oscura && n.delante)
        arriba = 0xFFA8B2BF, abajo = 0xFF7C8898;
    else if (n.oscura)
        arriba = 0xFF8E99A8, abajo = 0xFF6E7B8C;
    else if (!n.delante)
        arriba = 0xFFE6EBF1, abajo = 0xFFCCD4DE;
    p.save();
    p.scale(n.k, n.k);
    // The gradient runs over the full height of the unscaled outline; the painter's scale shrinks
    // both together.
    QLinearGradient relleno(QPointF(0, -24), QPointF(0, 18));
    relleno.setColorAt(0, QColor::fromRgba(arriba));
    relleno.setColorAt(1, QColor::fromRgba(abajo));
    p.fillPath(contornoNube(), relleno);
    p.restore();
}

// Una gota (la línea de 3 de ancho de (1,5, 0) a (−1,5, 7)) en el origen, opaca.
void gota(QPainter& p)
{
    QPen pluma(QColor::fromRgba(0xFF4A90E2), 3);
    pluma.setCapStyle(Qt::RoundCap);
    p.setPen(pluma);
    p.drawLine(QPointF(1.5, 0), QPointF(-1.5, 7));
}

// Un copo (tres líneas por el origen a `angulo`, +60° y +120°), opaco.
void copo(QPainter& p, double angulo)
{
    QPen pluma(QColor::fromRgba(0xFF8FB8E8), 1.6);
    pluma.setCapStyle(Qt::RoundCap);
    p.setPen(pluma);
    // Three full lines through the origin, 60° apart, make six arms. Turning the flake by 60°
    // gives the same picture, which is why a few stored angles are enough.
    for (int j = 0; j < 3; ++j) {
        const double a = angulo + j * pi / 3;
        const QPointF dir(3.2 * std::cos(a), 3.2 * std::sin(a));
        p.drawLine(-dir, dir);
    }
}

// Los ocho rayos del sol de radio r alrededor del origen, girados `giro` grados.
void rayosSol(QPainter& p, double r, double giro)
{
    QPen rayos(QColor::fromRgba(amarillo), 0.16 * r);
    rayos.setCapStyle(Qt::RoundCap);
    p.setPen(rayos);
    for (int i = 0; i < 8; ++i) {
        const double a = (i * 45 + giro) * pi / 180;
        const QPointF dir(std::cos(a), std::sin(a));
        // With the round cap, half a pen width of 0.08 r, a ray reaches 1.68 r, inside the 1.75 r
        // that its stored image allows.
        p.drawLine(dir * 1.25 * r, dir * 1.6 * r);
    }
}

void cuerpoRayo(QPainter& p, bool encendido)
{
    p.setPen(Qt::NoPen);
    p.setBrush(conAlfa(amarillo, encendido ? 1 : 0.75));
    p.drawPolygon(rayo());
}

void resplandor(QPainter& p)
{
    QPainterPath forma;
    forma.addPolygon(rayo());
    forma.closeSubpath();
    desenfocada(p, forma, conAlfa(amarillo, 0.6), 5);
}

} // namespace IconoTiempoInterno

// Looks for a piece with the same key and exactly the same scale, and draws it only when none is
// found. The returned reference points into _capas, so it must be used before the next call, which
// may erase entries or reallocate the vector. Since the key alone stands for the content, whatever
// changes the drawing of a piece has to change its key too.
template <typename F>
const IconoTiempo::Capa& IconoTiempo::capa(int clave, double escala, const QRectF& limites, F&& pintar)
{
    for (const Capa& c : _capas)
        if (c.clave == clave && c.escala == escala)
            return c;
    Capa nueva{clave, escala, {}, limites.topLeft()};
    const QSize px(std::max(1, int(std::ceil(limites.width() * escala))),
                   std::max(1, int(std::ceil(limites.height() * escala))));
    // A piece too large to store is still recorded, with a null image, so the next frame finds it
    // at once; pieza then draws nothing for it.
    if (escala > 0 && px.width() < 4096 && px.height() < 4096) {
        QImage imagen(px, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        QPainter q(&imagen);
        q.setRenderHint(QPainter::Antialiasing);
        q.scale(escala, escala);
        // Moves the top left corner of the limits to pixel (0, 0); whatever is drawn outside the
        // limits is cut off.
        q.translate(-limites.topLeft());
        pintar(q);
        q.end();
        nueva.imagen = std::move(imagen);
    }
    // Las de otra escala ya no sirven.
    std::erase_if(_capas, [&](const Capa& c) { return c.clave == clave && c.escala != escala; });
    ++_hechas;
    _capas.push_back(std::move(nueva));
    return _capas.back();
}

// El pintor del icono: las piezas guardadas de su icono (o, sin cachés, todo trazado y desenfocado en el
// acto) y encima lo pequeño que se mueve.
class PintorTiempoCapas
{
public:
    PintorTiempoCapas(IconoTiempo& icono, QPainter& p, double t, bool sinCaches)
        : _icono(icono), _p(p), _t(t), _sinCaches(sinCaches),
          _escala(IconoTiempoInterno::escalaDispositivo(p))
    {
        // Escala redondeada a 1/64 de píxel por unidad: un tamaño que baila en la última cifra no las rehace.
        _escala = std::round(_escala * 64) / 64;
        const QTransform& t2 = p.transform();
        // True for plain moves and positive scales. Rotation, shear or mirroring has to go through
        // the painter's transform, because a direct copy of the image would lose it.
        _soloEscala = t2.type() <= QTransform::TxScale && t2.m11() > 0 && t2.m22() > 0;
        // Los pasos de giro y de halo se guardan solo en iconos de hasta 160 px: en uno mayor serían
        // megas de imágenes para una sola pieza, que se traza entonces en cada fotograma.
        _pasosGuardados = !_sinCaches && _escala > 0 && _escala * 100 <= 160;
    }

    void pintar()
    {
        using namespace IconoTiempoInterno;
        const CieloTiempo& c = _icono.cielo();
        // The drift completes one sine per turn, so the clouds are in the same place at t = 0 and
        // t = 1 and the loop shows no jump.
        const double d = 2.2 * std::sin(2 * pi * _t);
        // Sun or moon appears under at most one cloud and without fog. Rain or snow hides it too,
        // unless it comes as showers.
        if (!c.niebla && c.nubes < 2 && (c.precipitacion == PrecipitacionTiempo::ninguna || c.chubascos)) {
            const bool grande = c.nubes == 0;
            if (c.noche)
                lunaConEstrellas(grande);
            else
                sol(grande);
        }
        const bool cae = c.cae();
        if (c.niebla) {
            nubeEn(QPointF(50 + d, 40), {0.75, false, true}, 0);
            niebla();
        } else if (c.nubes == 2) {
            // The back cloud is drawn first and drifts the other way at 0.6 of the distance, which
            // gives depth. When something falls, both clouds sit higher to leave room below.
            nubeEn(QPointF(36 - 0.6 * d, cae ? 36 : 42), {0.68, c.oscuro, false}, 1);
            nubeEn(QPointF(54 + d, cae ? 46 : 54), {1, c.oscuro, true}, 2);
        } else if (c.nubes == 1) {
            nubeEn(QPointF(58 + d, cae ? 50 : 60), {0.86, c.oscuro, true}, 3);
        }
        if (cae)
            precipitacion();
        if (c.tormenta)
            relampago();
    }

private:
    // Una pieza que no cambia de forma: guardada y puesta en `ancla` (unidades), o trazada sin cachés.
    template <typename F>
    void pieza(int clave, const QRectF& limites, QPointF ancla, F&& dibujar, double opacidad = 1)
    {
        if (opacidad <= 0)
            return;
        if (_sinCaches || _escala <= 0) {
            _p.save();
            _p.translate(ancla);
            // Multiplying keeps an opacity that the caller has already set on the painter.
            _p.setOpacity(_p.opacity() * opacidad);
            dibujar(_p);
            _p.restore();
            return;
        }
        const IconoTiempo::Capa& capa = _icono.capa(clave, _escala, limites, dibujar);
        if (capa.imagen.isNull())
            return;
        const QPointF esquina = ancla + capa.origen;
        if (_soloEscala) {
            // Sin giro: se copia en la posición entera del dispositivo (sin remuestrear).
            const QPointF enDispositivo = _p.transform().map(esquina);
            _p.save();
            _p.resetTransform();
            _p.setOpacity(_p.opacity() * opacidad);
            _p.drawImage(QPoint(int(std::lround(enDispositivo.x())), int(std::lround(enDispositivo.y()))),
                         capa.imagen);
            _p.restore();
            return;
        }
        _p.save();
        _p.setOpacity(_p.opacity() * opacidad);
        _p.drawImage(QRectF(esquina, QSizeF(capa.imagen.size()) / capa.escala), capa.imagen);
        _p.restore();
    }

    // The order matters: halo, then rays, then the disc, which covers the centre of the glow.
    void sol(bool grande)
    {
        using namespace IconoTiempoInterno;
        const QPointF c = grande ? QPointF(50, 50) : QPointF(38, 38);
        const double r = grande ? 21 : 16;
        // The halo swells from 1.55 r to 1.65 r and back twice per turn.
        const double radioHalo = 1.55 * r + 0.1 * r * (0.5 + 0.5 * std::sin(4 * pi * _t));
        // El halo en pasos de un cuarto de píxel del dispositivo (lo que se ve crecer).
        const int paso = _escala > 0 ? int(std::lround((radioHalo - 1.55 * r) * _escala * 4)) : 0;
        if (_pasosGuardados) {
            // The radius is rebuilt from the step, so that one key stands for one picture. With r
            // = 21 and a scale of 1, the peak of 34.65 is step 8 and is drawn at 32.55 + 8 / 4 =
            // 34.55.
            const double radio = 1.55 * r + paso / (4 * _escala);
            const QRectF limitesHalo(-1.66 * r, -1.66 * r, 3.32 * r, 3.32 * r);
            pieza((grande ? haloGrande : haloPequeno) + paso, limitesHalo, c,
                  [r, radio](QPainter& p) { halo(p, QPointF(), r, radio); });
        } else {
            halo(_p, c, r, radioHalo);
        }
        // Los rayos giran 45° por vuelta y se repiten cada 45°.
        const int pasoGiro = int(std::lround(_t * pasosRayos)) % pasosRayos;
        if (_pasosGuardados) {
            const double giro = pasoGiro * 45.0 / pasosRayos;
            pieza((grande ? rayosGrande : rayosPequeno) + pasoGiro,
                  QRectF(-1.75 * r, -1.75 * r, 3.5 * r, 3.5 * r), c,
                  [r, giro](QPainter& p) { rayosSol(p, r, giro); });
        } else {
            _p.save();
            _p.translate(c);
            rayosSol(_p, r, _t * 45);
            _p.restore();
        }
        pieza(grande ? solGrande : solPequeno, QRectF(-r - 0.5, -r - 0.5, 2 * r + 1, 2 * r + 1), c,
              [r](QPainter& p) { discoSol(p, QPointF(), r); });
    }

    void lunaConEstrellas(bool grande)
    {
        using namespace IconoTiempoInterno;
        const double r = grande ? 21 : 16;
        const QPointF c = grande ? QPointF(50, 50) : QPointF(38, 38);
        // The shadow reaches 7.5 units past the disc (three sigmas of 2.5) and lies 1.5 lower, so
        // 8 units at the sides and 10 at the bottom hold it.
        const QRectF limites(c.x() - r - 8, c.y() - r - 8, 2 * r + 16, 2 * r + 18);
        pieza(grande ? lunaGrande : lunaPequena, limites, {}, [grande](QPainter& p) { luna(p, grande); });
        if (!grande)
            return;
        const QPointF estrellas[] = {QPointF(76, 26), QPointF(84, 48), QPointF(66, 70)};
        const double mitades[] = {3.2, 2.2, 2.6};
        for (int i = 0; i < 3; ++i) {
            // Adding 2 i to the angle makes the stars twinkle out of step; the opacity stays
            // between 0.35 and 1.
            const double alfa = 0.35 + 0.65 * (0.5 + 0.5 * std::sin(2 * i + 4 * pi * _t));
            estrella(estrellas[i], mitades[i], alfa);
        }
    }

    void estrella(QPointF c, double s, double alfa)
    {
        // Each side is a curve with its control point at the centre, which pulls the edges inwards
        // into a four-pointed star.
        QPainterPath p(c + QPointF(0, -s));
        p.quadTo(c, c + QPointF(s, 0));
        p.quadTo(c, c + QPointF(0, s));
        p.quadTo(c, c + QPointF(-s, 0));
        p.quadTo(c, c + QPointF(0, -s));
        _p.fillPath(p, IconoTiempoInterno::conAlfa(0xFFFFF3C4, alfa));
    }

    void nubeEn(QPointF c, IconoTiempoInterno::Nube n, int variante)
    {
        using namespace IconoTiempoInterno;
        const double k = n.k;
        // The shadow extends to 39 k at the sides and 18 k + 2.5 k + 9 k = 29.5 k below, within
        // the 40 k and 30 k given here.
        const QRectF limites(-40 * k, -34 * k, 80 * k, 64 * k);
        // The key holds the variant and the dark flag but neither the scale factor nor the front
        // flag. Those are fixed for each variant in pintar, so a new combination needs its own
        // variant number.
        pieza(nubes + variante * 2 + (n.oscura ? 1 : 0), limites, c, [n](QPainter& p) { nube(p, n); });
    }

    void precipitacion()
    {
        using namespace IconoTiempoInterno;
        const CieloTiempo& c = _icono.cielo();
        const int n = c.intensidad == 1 ? 3 : c.intensidad == 3 ? 6 : 4;
        const bool bajoChubasco = c.nubes == 1;
        for (int i = 0; i < n; ++i) {
            const bool esCopo = c.precipitacion == PrecipitacionTiempo::nieve ||
                                (c.precipitacion == PrecipitacionTiempo::aguanieve && i % 2 == 1);
            const double vueltas = esCopo ? 3 : 8;
            // Particles are spread evenly along the fall by i / n. Whole numbers of falls per turn
            // make the end meet the start. For drop i = 1 of 4 at t = 0.3: 2.4 + 0.25 = 2.65, so m
            // = 0.65 and, without showers, y = 80.9.
            const double m = std::fmod(vueltas * _t + double(i) / n, 1.0);
            double x = bajoChubasco ? 44 + (i + 0.5) * 32 / n : 34 + (i + 0.5) * 42 / n;
            const double y = (bajoChubasco ? 68 : 64) + 26 * m;
            // The opacity is zero at both ends of the fall, which hides the jump back to the top.
            const double alfa = std::clamp(std::sin(pi * m), 0.0, 1.0);
            if (esCopo) {
                x += 2 * std::sin(6 * m);
                // El giro del copo (π m) repetido cada 60°.
                const double giro = std::fmod(pi * m, pi / 3);
                // At m = 0.5 the turn is 90°, which repeats as 30°; that is half of 60°, so step 6
                // of 12. The remainder turns a rounded-up 12 into 0.
                const int paso = int(std::lround(giro / (pi / 3) * pasosCopo)) % pasosCopo;
                const double angulo = _sinCaches ? pi * m : paso * (pi / 3) / pasosCopo;
                pieza(
                    copos + paso, QRectF(-4.5, -4.5, 9, 9), QPointF(x, y),
                    [angulo](QPainter& p) { IconoTiempoInterno::copo(p, angulo); }, alfa);
            } else {
                pieza(
                    gotaLluvia, QRectF(-3.5, -2, 7, 11), QPointF(x, y),
                    [](QPainter& p) { IconoTiempoInterno::gota(p); }, alfa);
            }
        }
    }

    void niebla()
    {
        QPen pluma(QColor::fromRgba(0xFF9AA6B2), 4);
        pluma.setCapStyle(Qt::RoundCap);
        _p.setPen(pluma);
        const double largos[] = {56, 46, 56};
        for (int i = 0; i < 3; ++i) {
            // The 1.7 i offset makes the bands sway out of step, while one full sine per turn
            // keeps the loop smooth.
            const double x = 50 + 5 * std::sin(1.7 * i + 2 * IconoTiempoInterno::pi * _t);
            const double y = 64 + 10 * i;
            _p.drawLine(QPointF(x - largos[i] / 2, y), QPointF(x + largos[i] / 2, y));
        }
    }

    void relampago()
    {
        using namespace IconoTiempoInterno;
        // The pattern repeats each half turn, 4 s: a flash of 0.03 of a turn (240 ms), a pause and
        // a second one of 160 ms. The still phase of 0.3 falls outside both.
        const double f = std::fmod(_t, 0.5);
        const bool destella = f < 0.03 || (f > 0.06 && f < 0.08);
        // The bolt spans x 45 to 62 and y 56 to 92; with three sigmas of 5 the glow needs 30 to 77
        // and 41 to 107, which these limits contain.
        if (destella)
            pieza(resplandorRayo, QRectF(28, 40, 50, 68), {}, [](QPainter& p) { resplandor(p); });
        pieza(destella ? rayoEncendido : rayoApagado, QRectF(44, 55, 19, 38), {},
              [destella](QPainter& p) { cuerpoRayo(p, destella); });
    }

    IconoTiempo& _icono;
    QPainter& _p;
    double _t;
    bool _sinCaches;
    double _escala;
    bool _soloEscala = false;
    bool _pasosGuardados = false;
};

IconoTiempo::IconoTiempo(std::optional<QString> simbolo) : _cielo(CieloTiempo::de(simbolo)) {}

void IconoTiempo::fijarSimbolo(const std::optional<QString>& simbolo)
{
    const CieloTiempo cielo = CieloTiempo::de(simbolo);
    // Different symbols can describe the same sky; keeping the stored pieces then avoids drawing
    // them again. Otherwise they must go, since their keys do not name the sky.
    if (cielo == _cielo)
        return;
    _cielo = cielo;
    _capas.clear();
}

double IconoTiempo::fase(qint64 tiempoMs)
{
    // The remainder of a negative number is negative in C++, so a turn is added and reduced again:
    // −1000 gives 7000 and a phase of 0.875.
    const qint64 r = ((tiempoMs % vueltaMs) + vueltaMs) % vueltaMs;
    return double(r) / double(vueltaMs);
}

void IconoTiempo::pintar(QPainter& p, const QRectF& caja, double t, bool sinCaches)
{
    const double lado = std::min(caja.width(), caja.height());
    if (lado <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(caja.center() - QPointF(lado / 2, lado / 2));
    p.scale(lado / 100, lado / 100);
    // The painter object measures the scale in its constructor, so it has to be created after the
    // translate and scale above.
    PintorTiempoCapas(*this, p, t, sinCaches).pintar();
    p.restore();
}
