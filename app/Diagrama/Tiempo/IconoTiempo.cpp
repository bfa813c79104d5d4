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

// Claves de las capas desenfocadas.
enum Clave
{
    sombraLunaGrande = 1,
    sombraLunaPequena,
    sombraNubeNiebla,
    sombraNubeDetras,
    sombraNubeDelante,
    sombraNubeSola,
    resplandorRayo
};

QColor conAlfa(QRgb rgb, double alfa)
{
    QColor c = QColor::fromRgba(rgb);
    c.setAlphaF(float(std::clamp(alfa, 0.0, 1.0)));
    return c;
}

// El contorno de una nube de escala 1 centrada en (0, 0): un rectángulo redondeado y dos círculos unidos.
const QPainterPath& contornoNube()
{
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
QPainterPath creciente(bool grande)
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

struct Sombra
{
    QPainterPath forma;
    QColor color;
    double sigma = 0;
};

// Lo que se desenfoca de cada capa, en unidades del icono (las nubes, centradas en el origen).
Sombra sombra(int clave)
{
    const auto nube = [](double k, double alfa) {
        QTransform t;
        t.translate(0, 2.5 * k);
        t.scale(k, k);
        return Sombra{t.map(contornoNube()), conAlfa(0xFF000000, alfa), 3 * k};
    };
    switch (clave) {
    case sombraLunaGrande:
    case sombraLunaPequena:
        return Sombra{creciente(clave == sombraLunaGrande).translated(0, 1.5), conAlfa(0xFF000000, 0.12), 2.5};
    case sombraNubeNiebla:
        return nube(0.75, 0.12);
    case sombraNubeDetras:
        return nube(0.68, 0.06);
    case sombraNubeDelante:
        return nube(1, 0.12);
    case sombraNubeSola:
        return nube(0.86, 0.12);
    default: {
        QPainterPath p;
        p.addPolygon(rayo());
        p.closeSubpath();
        return Sombra{p, conAlfa(amarillo, 0.6), 5};
    }
    }
}

// La escala del dispositivo: píxeles por unidad del icono.
double escalaDispositivo(const QPainter& p)
{
    return std::sqrt(std::abs(p.deviceTransform().determinant()));
}

} // namespace IconoTiempoInterno

// El pintor del icono, con las capas desenfocadas que le da su icono.
class PintorTiempoCapas
{
public:
    PintorTiempoCapas(IconoTiempo& icono, QPainter& p, double t, bool sinCaches)
        : _icono(icono), _p(p), _t(t), _sinCaches(sinCaches),
          _escala(IconoTiempoInterno::escalaDispositivo(p))
    {
    }

    void pintar()
    {
        const CieloTiempo& c = _icono.cielo();
        const double d = 2.2 * std::sin(2 * IconoTiempoInterno::pi * _t);
        if (!c.niebla && c.nubes < 2 && (c.precipitacion == PrecipitacionTiempo::ninguna || c.chubascos)) {
            const bool grande = c.nubes == 0;
            const QPointF centro = grande ? QPointF(50, 50) : QPointF(38, 38);
            const double r = grande ? 21 : 16;
            if (c.noche)
                luna(grande, centro, r);
            else
                sol(centro, r);
        }
        const bool cae = c.cae();
        using namespace IconoTiempoInterno;
        if (c.niebla) {
            nube(QPointF(50 + d, 40), 0.75, false, true, sombraNubeNiebla);
            niebla();
        } else if (c.nubes == 2) {
            nube(QPointF(36 - 0.6 * d, cae ? 36 : 42), 0.68, c.oscuro, false, sombraNubeDetras);
            nube(QPointF(54 + d, cae ? 46 : 54), 1, c.oscuro, true, sombraNubeDelante);
        } else if (c.nubes == 1) {
            nube(QPointF(58 + d, cae ? 50 : 60), 0.86, c.oscuro, true, sombraNubeSola);
        }
        if (cae)
            precipitacion();
        if (c.tormenta)
            relampago();
    }

private:
    void capa(int clave, QPointF desplazamiento)
    {
        const IconoTiempo::Capa& capa = _icono.capa(clave, _escala, _sinCaches);
        if (capa.imagen.isNull())
            return;
        const QSizeF tamano = QSizeF(capa.imagen.size()) / capa.escala;
        _p.drawImage(QRectF(capa.origen + desplazamiento, tamano), capa.imagen);
    }

    void sol(QPointF c, double r)
    {
        using namespace IconoTiempoInterno;
        const double radioHalo = 1.55 * r + 0.1 * r * (0.5 + 0.5 * std::sin(4 * pi * _t));
        QRadialGradient halo(c, 1.7 * r);
        halo.setColorAt(0, conAlfa(amarillo, 0.38));
        halo.setColorAt(1, conAlfa(amarillo, 0));
        _p.setPen(Qt::NoPen);
        _p.setBrush(halo);
        _p.drawEllipse(c, radioHalo, radioHalo);
        QPen rayos(QColor::fromRgba(amarillo), 0.16 * r);
        rayos.setCapStyle(Qt::RoundCap);
        _p.setPen(rayos);
        for (int i = 0; i < 8; ++i) {
            const double a = (i * 45 + _t * 45) * pi / 180;
            const QPointF dir(std::cos(a), std::sin(a));
            _p.drawLine(c + dir * 1.25 * r, c + dir * 1.6 * r);
        }
        QRadialGradient disco(c - QPointF(0.35 * r, 0.35 * r), r);
        disco.setColorAt(0, QColor::fromRgba(0xFFFFE07A));
        disco.setColorAt(0.6, QColor::fromRgba(0xFFFFB300));
        disco.setColorAt(1, QColor::fromRgba(0xFFFF9100));
        _p.setPen(Qt::NoPen);
        _p.setBrush(disco);
        _p.drawEllipse(c, r, r);
    }

    void luna(bool grande, QPointF c, double r)
    {
        using namespace IconoTiempoInterno;
        capa(grande ? sombraLunaGrande : sombraLunaPequena, {});
        QLinearGradient relleno(c - QPointF(r, r), c + QPointF(r, r));
        relleno.setColorAt(0, QColor::fromRgba(0xFFFFF6D6));
        relleno.setColorAt(1, QColor::fromRgba(0xFFF2D98A));
        _p.setPen(Qt::NoPen);
        _p.fillPath(creciente(grande), relleno);
        if (!grande)
            return;
        const QPointF estrellas[] = {QPointF(76, 26), QPointF(84, 48), QPointF(66, 70)};
        const double mitades[] = {3.2, 2.2, 2.6};
        for (int i = 0; i < 3; ++i) {
            const double alfa = 0.35 + 0.65 * (0.5 + 0.5 * std::sin(2 * i + 4 * pi * _t));
            estrella(estrellas[i], mitades[i], alfa);
        }
    }

    void estrella(QPointF c, double s, double alfa)
    {
        QPainterPath p(c + QPointF(0, -s));
        p.quadTo(c, c + QPointF(s, 0));
        p.quadTo(c, c + QPointF(0, s));
        p.quadTo(c, c + QPointF(-s, 0));
        p.quadTo(c, c + QPointF(0, -s));
        _p.fillPath(p, IconoTiempoInterno::conAlfa(0xFFFFF3C4, alfa));
    }

    void nube(QPointF c, double k, bool oscura, bool delante, int claveSombra)
    {
        capa(claveSombra, c);
        QRgb arriba = 0xFFFFFFFF, abajo = 0xFFDCE3EB;
        if (oscura && delante)
            arriba = 0xFFA8B2BF, abajo = 0xFF7C8898;
        else if (oscura)
            arriba = 0xFF8E99A8, abajo = 0xFF6E7B8C;
        else if (!delante)
            arriba = 0xFFE6EBF1, abajo = 0xFFCCD4DE;
        _p.save();
        _p.translate(c);
        _p.scale(k, k);
        QLinearGradient relleno(QPointF(0, -24), QPointF(0, 18));
        relleno.setColorAt(0, QColor::fromRgba(arriba));
        relleno.setColorAt(1, QColor::fromRgba(abajo));
        _p.fillPath(IconoTiempoInterno::contornoNube(), relleno);
        _p.restore();
    }

    void precipitacion()
    {
        using namespace IconoTiempoInterno;
        const CieloTiempo& c = _icono.cielo();
        const int n = c.intensidad == 1 ? 3 : c.intensidad == 3 ? 6 : 4;
        const bool bajoChubasco = c.nubes == 1;
        for (int i = 0; i < n; ++i) {
            const bool copo = c.precipitacion == PrecipitacionTiempo::nieve ||
                              (c.precipitacion == PrecipitacionTiempo::aguanieve && i % 2 == 1);
            const double vueltas = copo ? 3 : 8;
            const double m = std::fmod(vueltas * _t + double(i) / n, 1.0);
            double x = bajoChubasco ? 44 + (i + 0.5) * 32 / n : 34 + (i + 0.5) * 42 / n;
            const double y = (bajoChubasco ? 68 : 64) + 26 * m;
            const double alfa = std::clamp(std::sin(pi * m), 0.0, 1.0);
            if (copo) {
                x += 2 * std::sin(6 * m);
                QPen pluma(conAlfa(0xFF8FB8E8, alfa), 1.6);
                pluma.setCapStyle(Qt::RoundCap);
                _p.setPen(pluma);
                for (int j = 0; j < 3; ++j) {
                    const double a = pi * m + j * pi / 3;
                    const QPointF dir(3.2 * std::cos(a), 3.2 * std::sin(a));
                    _p.drawLine(QPointF(x, y) - dir, QPointF(x, y) + dir);
                }
            } else {
                QPen pluma(conAlfa(0xFF4A90E2, alfa), 3);
                pluma.setCapStyle(Qt::RoundCap);
                _p.setPen(pluma);
                _p.drawLine(QPointF(x + 1.5, y), QPointF(x - 1.5, y + 7));
            }
        }
    }

    void niebla()
    {
        using namespace IconoTiempoInterno;
        QPen pluma(QColor::fromRgba(0xFF9AA6B2), 4);
        pluma.setCapStyle(Qt::RoundCap);
        _p.setPen(pluma);
        const double largos[] = {56, 46, 56};
        for (int i = 0; i < 3; ++i) {
            const double x = 50 + 5 * std::sin(1.7 * i + 2 * pi * _t);
            const double y = 64 + 10 * i;
            _p.drawLine(QPointF(x - largos[i] / 2, y), QPointF(x + largos[i] / 2, y));
        }
    }

    void relampago()
    {
        using namespace IconoTiempoInterno;
        const double f = std::fmod(_t, 0.5);
        const bool destella = f < 0.03 || (f > 0.06 && f < 0.08);
        if (destella)
            capa(resplandorRayo, {});
        _p.setPen(Qt::NoPen);
        _p.setBrush(conAlfa(amarillo, destella ? 1 : 0.75));
        _p.drawPolygon(rayo());
    }

    IconoTiempo& _icono;
    QPainter& _p;
    double _t;
    bool _sinCaches;
    double _escala;
};

IconoTiempo::IconoTiempo(std::optional<QString> simbolo) : _cielo(CieloTiempo::de(simbolo)) {}

void IconoTiempo::fijarSimbolo(const std::optional<QString>& simbolo)
{
    const CieloTiempo cielo = CieloTiempo::de(simbolo);
    if (cielo == _cielo)
        return;
    _cielo = cielo;
    _capas.clear();
}

double IconoTiempo::fase(qint64 tiempoMs)
{
    const qint64 r = ((tiempoMs % vueltaMs) + vueltaMs) % vueltaMs;
    return double(r) / double(vueltaMs);
}

const IconoTiempo::Capa& IconoTiempo::capa(int clave, double escala, bool sinCaches)
{
    if (!sinCaches)
        for (const Capa& c : _capas)
            if (c.clave == clave && std::abs(c.escala - escala) < 1e-6)
                return c;
    using namespace IconoTiempoInterno;
    const Sombra s = sombra(clave);
    const double margen = 3 * s.sigma;
    const QRectF caja = s.forma.boundingRect().adjusted(-margen, -margen, margen, margen);
    Capa nueva{clave, escala, {}, caja.topLeft()};
    const QSize px(std::max(1, int(std::ceil(caja.width() * escala))),
                   std::max(1, int(std::ceil(caja.height() * escala))));
    if (escala > 0 && px.width() < 4096 && px.height() < 4096) {
        QImage imagen(px, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        QPainter q(&imagen);
        q.setRenderHint(QPainter::Antialiasing);
        q.scale(escala, escala);
        q.translate(-caja.topLeft());
        q.fillPath(s.forma, s.color);
        q.end();
        nueva.imagen = Desenfoque::aplicar(imagen, s.sigma * escala);
    }
    if (sinCaches) {
        _suelta = std::move(nueva);
        return _suelta;
    }
    // Las de otra escala ya no sirven: se queda la de esta.
    std::erase_if(_capas, [&](const Capa& c) { return c.clave == clave; });
    ++_hechas;
    _capas.push_back(std::move(nueva));
    return _capas.back();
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
    PintorTiempoCapas(*this, p, t, sinCaches).pintar();
    p.restore();
}
