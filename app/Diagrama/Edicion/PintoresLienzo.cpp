#include "Diagrama/Edicion/PintoresLienzo.h"

#include "Diagrama/Tuberias/AjustarTuberias.h"
#include "Diagrama/Tuberias/GeometriaTuberia.h"
#include "Kit/Tokens.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace PintoresLienzo {

Discontinuo::Discontinuo(QColor color, double grosor, double guion)
    : _color(std::move(color)), _grosor(grosor), _guion(guion)
{}

void Discontinuo::pintar(QPainter& pintor, const QSizeF& tamano) const
{
    if (_guion <= 0 || _grosor <= 0)
        return;
    const double w = tamano.width(), h = tamano.height(), m = _grosor / 2;
    // Un lado de `desde` a `hasta` (horizontal o vertical): guiones como tiras de grosor centradas en él.
    const auto lado = [&](QPointF desde, QPointF hasta) {
        const double largo = QLineF(desde, hasta).length();
        if (largo <= 0)
            return;
        const QPointF dir = (hasta - desde) / largo;
        for (double s = 0; s < largo; s += 2 * _guion) {
            const QRectF tira =
                QRectF(desde + dir * s, desde + dir * std::min(s + _guion, largo)).normalized();
            pintor.fillRect(dir.y() == 0 ? tira.adjusted(0, -m, 0, m) : tira.adjusted(-m, 0, m, 0), _color);
        }
    };
    lado({0, 0}, {w, 0});
    lado({w, 0}, {w, h});
    lado({w, h}, {0, h});
    lado({0, h}, {0, 0});
}

bool Discontinuo::debeRepintar(const Discontinuo& anterior) const
{
    return anterior._color != _color || anterior._grosor != _grosor || anterior._guion != _guion;
}

Cuadricula::Cuadricula(double paso, double grosor) : _paso(paso), _grosor(grosor) {}

void Cuadricula::pintar(QPainter& pintor, const QSizeF& tamano) const
{
    pintar(pintor, tamano, QRectF(QPointF(), tamano).adjusted(-_grosor, -_grosor, _grosor, _grosor));
}

void Cuadricula::pintar(QPainter& pintor, const QSizeF& tamano, const QRectF& zona) const
{
    if (_paso <= 0 || _grosor <= 0 || zona.isEmpty())
        return;
    QColor clara = QColor::fromRgba(Tokens::negro), oscura = clara;
    clara.setAlpha(alfaLinea);
    oscura.setAlpha(alfaQuinta);
    const double m = _grosor / 2;
    // Las líneas de la zona y su largo dentro de ella (y de la pantalla); el margen de un grosor a cada
    // lado deja los cortes fuera de la zona, donde el recorte del pintor ya no pinta.
    const QRectF z = zona.adjusted(-_grosor, -_grosor, _grosor, _grosor);
    const double y0 = std::max(0.0, z.top()), y1 = std::min(tamano.height(), z.bottom());
    const double x0 = std::max(0.0, z.left()), x1 = std::min(tamano.width(), z.right());
    // Una línea vertical translúcida es una tira de un píxel por fila, y pasadas de más de unas 96 filas
    // las reparte Qt entre hilos (y espera a que acaben): muchas veces más caro que rellenarlas. Se pintan
    // en tramos de menos filas, cortados en filas enteras del dispositivo (los mismos píxeles).
    const QTransform t = pintor.deviceTransform();
    const bool sinGiro = t.type() <= QTransform::TxScale && t.m22() > 0;
    const double filasTramo = 64;
    std::vector<double> cortes;
    if (y1 > y0) {
        cortes.push_back(y0);
        if (sinGiro)
            for (double f = std::ceil(t.dy() + y0 * t.m22()) + filasTramo;; f += filasTramo) {
                const double y = (f - t.dy()) / t.m22();
                if (y >= y1)
                    break;
                cortes.push_back(y);
            }
        cortes.push_back(y1);
    }
    if (y1 > y0)
        for (int i = std::max(0, static_cast<int>(std::floor((z.left() - m) / _paso)));; ++i) {
            const double x = i * _paso;
            if (x > tamano.width() || x - m > z.right())
                break;
            if (x + m < z.left())
                continue;
            for (std::size_t k = 0; k + 1 < cortes.size(); ++k)
                pintor.fillRect(QRectF(x - m, cortes[k], _grosor, cortes[k + 1] - cortes[k]),
                                i % 5 == 0 ? oscura : clara);
        }
    if (x1 > x0)
        for (int i = std::max(0, static_cast<int>(std::floor((z.top() - m) / _paso)));; ++i) {
            const double y = i * _paso;
            if (y > tamano.height() || y - m > z.bottom())
                break;
            if (y + m >= z.top())
                pintor.fillRect(QRectF(x0, y - m, x1 - x0, _grosor), i % 5 == 0 ? oscura : clara);
        }
}

bool Cuadricula::debeRepintar(const Cuadricula& anterior) const
{
    return anterior._paso != _paso || anterior._grosor != _grosor;
}

PintorDibujo::PintorDibujo(std::shared_ptr<const ElementoTuberia> tuberia, double escala)
    : _tuberia(std::move(tuberia)), _escala(escala)
{}

void PintorDibujo::pintar(QPainter& pintor, const QSizeF&) const
{
    if (!_tuberia)
        return;
    const ElementoTuberia& t = *_tuberia;
    const QPainterPath camino = caminoTuberia(rutaTuberia(t), t.radio());
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setBrush(Qt::NoBrush);
    const auto trazo = [&](QRgb color, double opacidad, double ancho) {
        pintor.setOpacity(opacidad);
        pintor.setPen(QPen(QColor::fromRgba(color), ancho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        pintor.drawPath(camino);
    };
    if (t.esFlecha()) {
        trazo(t.color(), 0.6, t.grosor());
    } else {
        trazo(t.color(), 0.45, t.grosor());
        trazo(t.colorFluido(), 0.55, t.grosor() / 2);
    }
    pintor.restore();
}

bool PintorDibujo::debeRepintar(const PintorDibujo& anterior) const
{
    if (anterior._escala != _escala)
        return true;
    if (!anterior._tuberia || !_tuberia)
        return anterior._tuberia != _tuberia;
    return anterior._tuberia->puntos() != _tuberia->puntos() || anterior._tuberia->fin() != _tuberia->fin() ||
           anterior._tuberia->inicio() != _tuberia->inicio();
}

} // namespace PintoresLienzo
