#include "IconoMaterial.h"

#include "Plataforma/Fuentes/Fuentes.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace IconoMaterialInterno {

const QString& familia()
{
    // La familia de iconos de la aplicación (registrada con sus fuentes); sin ella, la del sistema.
    static const QString nombre = [] {
        Fuentes::registrar();
        const QString propia = QString::fromUtf16(Fuentes::familiaIconos);
        if (QFontDatabase::families().contains(propia))
            return propia;
        return u"Material Icons"_s;
    }();
    return nombre;
}

} // namespace IconoMaterialInterno

QFont IconoMaterial::fuente(double tamanoPx)
{
    QFont f(IconoMaterialInterno::familia());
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
    const QFont f = fuente(100);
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
