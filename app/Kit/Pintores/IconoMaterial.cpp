#include "IconoMaterial.h"

#include "Plataforma/Fuentes/Fuentes.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace IconoMaterialInterno {

QString familiaDisponible(const char16_t* propia)
{
    Fuentes::registrar();
    const QString nombre = QString::fromUtf16(propia);
    if (QFontDatabase::families().contains(nombre))
        return nombre;
    return u"Material Icons"_s;
}

// La familia de iconos de la variante (registrada con las fuentes de la aplicación); sin ella, la del
// sistema.
const QString& familia(IconoMaterial::Variante variante)
{
    static const QString redondeada = familiaDisponible(Fuentes::familiaIconos);
    static const QString contorno = familiaDisponible(Fuentes::familiaIconosContorno);
    return variante == IconoMaterial::Variante::contorno ? contorno : redondeada;
}

} // namespace IconoMaterialInterno

QFont IconoMaterial::fuente(double tamanoPx, Variante variante)
{
    QFont f(IconoMaterialInterno::familia(variante));
    f.setPixelSize(qMax(1, qRound(tamanoPx)));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void IconoMaterial::pintar(QPainter& pintor, const QRectF& rect, double tamanoPx, const QColor& color,
                           bool relleno) const
{
    if (!valido() || tamanoPx <= 0)
        return;
    const QString glifo{QChar(_codigo)};
    // El glifo ocupa un cuadrado de tamanoPx; se dibuja como trazado para poder escalarlo sin saltos.
    const QFont f = fuente(100, _variante);
    QPainterPath trazado;
    trazado.addText(0, 0, f, glifo);
    const QFontMetricsF metricas(f);
    const QRectF caja(0, -metricas.ascent(), metricas.horizontalAdvance(glifo),
                      metricas.ascent() + metricas.descent()); // el cuadrado del icono a 100 px
    const double escala = tamanoPx / 100.0;
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.translate(rect.center());
    pintor.scale(escala, escala);
    pintor.translate(-caja.center());
    if (relleno) {
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(color);
        pintor.drawPath(trazado);
    } else {
        QPen pluma(color, 7.5);
        pluma.setJoinStyle(Qt::RoundJoin);
        pintor.setPen(pluma);
        pintor.setBrush(Qt::NoBrush);
        pintor.drawPath(trazado);
    }
    pintor.restore();
}
