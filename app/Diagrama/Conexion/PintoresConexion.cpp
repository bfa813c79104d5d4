#include "PintoresConexion.h"

#include "Plataforma/Toolkit/Curva.h"

#include <QConicalGradient>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace PintoresConexionInterno {

constexpr double pi = std::numbers::pi;

double escalaDe(const QPainter& p)
{
    return std::sqrt(std::abs(p.transform().determinant()));
}

QColor conOpacidad(QColor c, double factor)
{
    c.setAlphaF(static_cast<float>(std::clamp(c.alphaF() * factor, 0.0, 1.0)));
    return c;
}

// Imágenes pequeñas ya pintadas (guiones, cometas, cuñas, brillos), por su clase, su color y su tamaño en
// píxeles del dispositivo. Pocas a la vez: al pasar de un centenar se empieza de cero.
class Sprites
{
public:
    template <typename Pintar> const QImage& de(quint64 clave, QSize tamano, Pintar&& pintar)
    {
        auto it = _imagenes.find(clave);
        if (it != _imagenes.end())
            return *it;
        if (_imagenes.size() > 100)
            _imagenes.clear();
        QImage imagen(tamano.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        {
            QPainter q(&imagen);
            q.setRenderHint(QPainter::Antialiasing);
            q.setPen(Qt::NoPen);
            pintar(q);
        }
        return *_imagenes.insert(clave, std::move(imagen));
    }

private:
    QHash<quint64, QImage> _imagenes;
};

Sprites& sprites()
{
    static Sprites s;
    return s;
}

quint64 clave(int clase, QRgb color, double a, double b = 0, double c = 0)
{
    return qHashMulti(0, clase, color, std::lround(a * 64), std::lround(b * 64), std::lround(c * 64));
}

// Copia `imagen` (pintada a `escala` píxeles por unidad) en `destino` (unidades del pintor). Sin giro, en
// píxeles del dispositivo; con giro, transformada.
void copiar(QPainter& p, const QRectF& destino, const QImage& imagen, double escala)
{
    const QTransform t = p.transform();
    if (t.type() <= QTransform::TxScale) {
        const QRectF d = t.mapRect(destino);
        p.save();
        p.resetTransform();
        if (std::abs(d.width() - imagen.width()) < 0.5 && std::abs(d.height() - imagen.height()) < 0.5)
            p.drawImage(QPointF(std::round(d.x()), std::round(d.y())), imagen);
        else
            p.drawImage(d, imagen);
        p.restore();
        return;
    }
    (void)escala;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(destino, imagen);
    p.restore();
}

// Una cápsula horizontal de `largo` × `alto` con esquina en (x, y).
QPainterPath capsula(double x, double y, double largo, double alto)
{
    QPainterPath c;
    const double radio = std::min(alto, largo) / 2;
    c.addRoundedRect(QRectF(x, y, largo, alto), radio, radio);
    return c;
}

// El perfil de una sombra desenfocada de un círculo: la opacidad relativa a la distancia d del centro.
double perfilSombra(double d, double radio, double sigma)
{
    if (sigma <= 0)
        return d <= radio ? 1 : 0;
    return 0.5 * std::erfc((d - radio) / (sigma * std::numbers::sqrt2));
}

QRadialGradient degradadoSombra(QPointF centro, double radio, double sigma, const QColor& color)
{
    const double alcance = radio + 3 * sigma;
    QRadialGradient g(centro, std::max(alcance, 1e-3));
    constexpr int pasos = 12;
    for (int i = 0; i <= pasos; ++i) {
        const double f = static_cast<double>(i) / pasos;
        g.setColorAt(f, conOpacidad(color, perfilSombra(f * alcance, radio, sigma)));
    }
    return g;
}

} // namespace PintoresConexionInterno

// ── Tramo ────────────────────────────────────────────────────────────────────────────────────────────────

void PintorTramo::pintar(QPainter& p, QSizeF tamano, ModoPinturaConexion modo) const
{
    pintarLinea(p, tamano, modo);
    pintarCometa(p, tamano, modo);
}

void PintorTramo::pintarLinea(QPainter& p, QSizeF tamano, ModoPinturaConexion modo) const
{
    using namespace PintoresConexionInterno;
    const double g = grosor;
    const double x0 = 1.5 * g, x1 = tamano.width() - 1.5 * g, y = tamano.height() / 2;
    if (x1 <= x0 || g <= 0)
        return;
    const QColor c = progreso ? conOpacidad(color, 0.35) : color;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (!discontinuo && !progreso) {
        p.setPen(QPen(c, g, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x0, y), QPointF(x1, y));
        p.restore();
        return;
    }
    const double guion = 3 * g, paso = 5.4 * g;
    if (modo == ModoPinturaConexion::directo) {
        // Un trazo con guiones (en un SVG, un dasharray): 3 g de trazo, 2,4 g de hueco, en anchos del lápiz.
        QPen lapiz(c, g, Qt::CustomDashLine, Qt::RoundCap);
        lapiz.setDashPattern({3.0, 2.4});
        p.setPen(lapiz);
        p.drawLine(QPointF(x0, y), QPointF(x1, y));
        p.restore();
        return;
    }
    // Cada guion, la misma imagen de una cápsula de 3 g (con sus puntas, 4 g) copiada cada 5,4 g; el último,
    // cortado en x1, se pinta aparte.
    const double escala = escalaDe(p);
    const double largo = guion + g;
    const QSize px(static_cast<int>(std::ceil(largo * escala)), static_cast<int>(std::ceil(g * escala)));
    const QImage& sprite = sprites().de(clave(1, c.rgba(), g * escala), px, [&](QPainter& q) {
        q.setPen(Qt::NoPen);
        q.setBrush(c);
        q.drawPath(capsula(0, 0, px.width(), px.height()));
    });
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (double x = x0; x < x1; x += paso) {
        const double fin = std::min(x + guion, x1);
        if (fin - x >= guion - 1e-9)
            copiar(p, QRectF(x - g / 2, y - g / 2, largo, g), sprite, escala);
        else
            p.drawPath(capsula(x - g / 2, y - g / 2, fin - x + g, g));
    }
    p.restore();
}

std::optional<std::pair<double, double>> PintorTramo::cometa(QSizeF tamano) const
{
    const double g = grosor;
    const double x0 = 1.5 * g, x1 = tamano.width() - 1.5 * g;
    if (!progreso || x1 <= x0 || g <= 0)
        return std::nullopt;
    static const Curva curva = Curva::entradaSalida();
    const double cabeza = x0 + (x1 - x0) * curva(std::clamp(*progreso, 0.0, 1.0));
    return std::pair{std::max(x0, cabeza - 10 * g), cabeza};
}

void PintorTramo::pintarCometa(QPainter& p, QSizeF tamano, ModoPinturaConexion modo) const
{
    using namespace PintoresConexionInterno;
    const auto c = cometa(tamano);
    if (!c)
        return;
    const double g = grosor, y = tamano.height() / 2;
    const auto [cola, cabeza] = *c;
    const double radioPunto = 1.1 * g;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (modo == ModoPinturaConexion::directo) {
        if (cabeza > cola) {
            QLinearGradient d(QPointF(cola, y), QPointF(cabeza, y));
            d.setColorAt(0, conOpacidad(color, 0));
            d.setColorAt(1, color);
            p.setBrush(d);
            p.drawRoundedRect(QRectF(cola, y - g / 2, cabeza - cola, g), g, g);
        }
        p.setBrush(color);
        p.drawEllipse(QPointF(cabeza, y), radioPunto, radioPunto);
        p.restore();
        return;
    }
    // La cola entera (10 g) y el punto, ya pintados; al salir, la cola más corta es la misma estirada.
    const double escala = escalaDe(p);
    if (cabeza > cola) {
        const QSize px(static_cast<int>(std::ceil(10 * g * escala)), static_cast<int>(std::ceil(g * escala)));
        const QImage& cuerpo = sprites().de(clave(2, color.rgba(), g * escala), px, [&](QPainter& q) {
            QLinearGradient d(QPointF(0, 0), QPointF(px.width(), 0));
            d.setColorAt(0, conOpacidad(color, 0));
            d.setColorAt(1, color);
            q.setPen(Qt::NoPen);
            q.setBrush(d);
            q.drawPath(capsula(0, 0, px.width(), px.height()));
        });
        copiar(p, QRectF(cola, y - g / 2, cabeza - cola, g), cuerpo, escala);
    }
    const double lado = 2 * radioPunto;
    const int pxPunto = static_cast<int>(std::ceil(lado * escala)) + 2;
    const QImage& punto =
        sprites().de(clave(3, color.rgba(), g * escala), QSize(pxPunto, pxPunto), [&](QPainter& q) {
            q.setPen(Qt::NoPen);
            q.setBrush(color);
            q.drawEllipse(QPointF(pxPunto / 2.0, pxPunto / 2.0), radioPunto * escala, radioPunto * escala);
        });
    const double ladoLogico = pxPunto / escala;
    copiar(p, QRectF(cabeza - ladoLogico / 2, y - ladoLogico / 2, ladoLogico, ladoLogico), punto, escala);
    p.restore();
}

// ── Radar ────────────────────────────────────────────────────────────────────────────────────────────────

void PintorRadar::pintar(QPainter& p, QSizeF tamano, ModoPinturaConexion modoPintura) const
{
    pintarGuias(p, tamano);
    pintarMovil(p, tamano, modoPintura);
}

void PintorRadar::pintarGuias(QPainter& p, QSizeF tamano) const
{
    using namespace PintoresConexionInterno;
    const double r = std::min(tamano.width(), tamano.height()) / 2;
    if (r <= 0)
        return;
    const QPointF centro(tamano.width() / 2, tamano.height() / 2);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(conOpacidad(color, 0.14), std::max(1.0, r / 90)));
    for (const double f : {0.45, 0.72, 0.98})
        p.drawEllipse(centro, f * r, f * r);
    if (modo == ModoRadar::quieto) {
        p.setPen(QPen(conOpacidad(color, 0.40), r / 40));
        p.drawEllipse(centro, 0.45 * r, 0.45 * r);
    }
    p.restore();
}

void PintorRadar::pintarMovil(QPainter& p, QSizeF tamano, ModoPinturaConexion modoPintura) const
{
    using namespace PintoresConexionInterno;
    const double r = std::min(tamano.width(), tamano.height()) / 2;
    if (r <= 0 || modo == ModoRadar::quieto)
        return;
    const QPointF centro(tamano.width() / 2, tamano.height() / 2);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (modo == ModoRadar::ondas) {
        static const Curva salida = Curva::salida();
        const int n = mejorable ? 2 : 3;
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < n; ++i) {
            const double m = std::fmod(static_cast<double>(i) / n + avance, 1.0);
            const double radio = 0.17 * r + salida(m) * 0.83 * r;
            p.setPen(QPen(conOpacidad(color, 0.55 * (1 - m)), (r / 30) * (1 - m) + 1));
            p.drawEllipse(centro, radio, radio);
        }
        p.restore();
        return;
    }
    // La cuña: su borde de delante en 2π·avance (del eje x hacia el y, como gira el lienzo) y la cola detrás.
    constexpr double ancho = 1.2;
    const double radio = 0.98 * r;
    const auto cunya = [&](QPainter& q, QPointF c, double rad, double anguloDelante) {
        // Los ángulos de Qt van al revés que los del lienzo.
        QConicalGradient d(c, -anguloDelante * 180 / pi);
        d.setColorAt(0, conOpacidad(color, 0.35));
        d.setColorAt(ancho / (2 * pi), conOpacidad(color, 0));
        d.setColorAt(1, conOpacidad(color, 0));
        q.setPen(Qt::NoPen);
        q.setBrush(d);
        const QRectF caja(c.x() - rad, c.y() - rad, 2 * rad, 2 * rad);
        q.drawPie(caja, static_cast<int>(std::lround(-anguloDelante * 180 / pi * 16)),
                  static_cast<int>(std::lround(ancho * 180 / pi * 16)));
    };
    const double angulo = 2 * pi * avance;
    if (modoPintura == ModoPinturaConexion::directo) {
        cunya(p, centro, radio, angulo);
        p.restore();
        return;
    }
    // La cuña en reposo (borde de delante en el eje x, cola hacia −y), ya pintada en su caja y girada: solo
    // se copia lo que ocupa la cuña, no el círculo entero.
    const double escala = escalaDe(p);
    const double alto = radio * std::sin(ancho);
    const QSize px(static_cast<int>(std::ceil(radio * escala)) + 2,
                   static_cast<int>(std::ceil(alto * escala)) + 2);
    const QImage& sprite = sprites().de(clave(4, color.rgba(), radio * escala), px, [&](QPainter& q) {
        cunya(q, QPointF(1, 1 + alto * escala), radio * escala, 0);
    });
    // Los bordes de la imagen son transparentes: sin suavizar el contorno del cuadro girado (que costaría más
    // que la copia), solo el muestreo de dentro.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(centro);
    p.rotate(angulo * 180 / pi);
    p.drawImage(QRectF(-1 / escala, -alto - 1 / escala, px.width() / escala, px.height() / escala), sprite);
    p.restore();
}

// ── Brillo ───────────────────────────────────────────────────────────────────────────────────────────────

QRectF alcanceBrilloConexion(QPointF centro, double radio, double desenfoque, double extension)
{
    // Como una sombra de caja: sigma = desenfoque · 0,57735 + 0,5.
    const double sigma = desenfoque > 0 ? desenfoque * 0.57735 + 0.5 : 0;
    const double a = radio + extension + 3 * sigma;
    return {centro.x() - a, centro.y() - a, 2 * a, 2 * a};
}

void pintarBrilloConexion(QPainter& p, QPointF centro, double radio, const QColor& color, double desenfoque,
                          double extension, ModoPinturaConexion modo)
{
    using namespace PintoresConexionInterno;
    const double sigma = desenfoque > 0 ? desenfoque * 0.57735 + 0.5 : 0;
    const double borde = radio + extension;
    if (borde <= 0 || color.alpha() == 0)
        return;
    const QRectF caja = alcanceBrilloConexion(centro, radio, desenfoque, extension);
    p.save();
    p.setPen(Qt::NoPen);
    if (modo == ModoPinturaConexion::directo) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(degradadoSombra(centro, borde, sigma, color));
        p.drawEllipse(caja);
        p.restore();
        return;
    }
    // El brillo, ya pintado opaco a su tamaño; la opacidad va al copiarlo.
    const double escala = escalaDe(p);
    const int lado = static_cast<int>(std::ceil(caja.width() * escala)) + 2;
    QColor opaco = color;
    opaco.setAlpha(255);
    const QImage& sprite = sprites().de(
        clave(5, opaco.rgba(), borde * escala, sigma * escala), QSize(lado, lado), [&](QPainter& q) {
            const QPointF c(lado / 2.0, lado / 2.0);
            q.setBrush(degradadoSombra(c, borde * escala, sigma * escala, opaco));
            q.drawEllipse(c, lado / 2.0, lado / 2.0);
        });
    const double ladoLogico = lado / escala;
    p.setOpacity(p.opacity() * color.alphaF());
    copiar(p, QRectF(centro.x() - ladoLogico / 2, centro.y() - ladoLogico / 2, ladoLogico, ladoLogico),
           sprite, escala);
    p.restore();
}
