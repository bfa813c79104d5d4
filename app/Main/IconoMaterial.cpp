/*
 * Paints a font glyph as a vector path, either filled or as an outline. The family is looked up on
 * first use and then kept for the whole process, and `pintar` builds the glyph at 100 px and
 * scales it to the requested size.
 */
#include "IconoMaterial.h"

#include "Plataforma/Activos.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace IconoMaterialInterno {

const QString& familia()
{
    // The result is cached even when no font was found, so a font installed later is not noticed.
    // Qt's font database needs the application object to exist before the first call.
    static const QString nombre = [] {
        const QString propia = u"Material Icons"_s;
        if (QFontDatabase::families().contains(propia))
            return propia;
        // Sin la fuente en el sistema: la del paquete o la copiada con los activos.
        const QStringList rutas = {
            u"/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"_s,
            Activos::ruta(u"fuentes/MaterialIcons-Regular.ttf"_s)};
        for (const QString& ruta : rutas) {
            if (!QFile::exists(ruta))
                continue;
            const int id = QFontDatabase::addApplicationFont(ruta);
            const QStringList familias = QFontDatabase::applicationFontFamilies(id);
            // A file that fails to load yields no families, and the loop goes on to the next path.
            if (!familias.isEmpty())
                return familias.first();
        }
        return propia;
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
    // The text was added with its baseline at y = 0, so the box starts at minus the ascent.
    const QRectF caja(0, -metricas.ascent(), metricas.horizontalAdvance(glifo),
                      metricas.ascent() + metricas.descent()); // el cuadrado del icono a 100 px
    const double escala = tamanoPx / 100.0;
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    // Transformations apply to the path in reverse order: its box is centred on the origin,
    // scaled, then moved to the centre of `rect`.
    pintor.translate(rect.center());
    pintor.scale(escala, escala);
    pintor.translate(-caja.center());
    if (relleno) {
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(color);
        pintor.drawPath(trazado);
    } else {
        // The pen is scaled with the path: at 24 px the factor is 0.24 and the stroke is 1.8 px
        // wide.
        QPen pluma(color, 7.5);
        pluma.setJoinStyle(Qt::RoundJoin);
        pintor.setPen(pluma);
        pintor.setBrush(Qt::NoBrush);
        pintor.drawPath(trazado);
    }
    pintor.restore();
}
