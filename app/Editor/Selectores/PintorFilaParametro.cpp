/*
 * Paints the parts of a parameter row onto the caller's painter and keeps no state between calls.
 * semillaFila turns a row's key into a seed, faseIcono combines that seed with the clock into a
 * phase, and pintarIcono draws the icon at that phase.
 */
#include "PintorFilaParametro.h"

#include "CatalogoSelector.h"
#include "IconosSelector.h"

#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Vivo/Controles/Iconos/IconoParametroAnimado.h"
#include "Vivo/Controles/Iconos/PintorIconoParametro.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace SelectorParametros::PintorFilaParametro {

void pintarCasilla(QPainter& p, const QRectF& caja, double marca, double radio, QColor borde, QColor acento)
{
    const double m = std::clamp(marca, 0.0, 1.0);
    // Size follows a wider clamp than colour, so the bounce shows only as growth: a 20 px box
    // gives 18.4 at 0, 20 at 1 and 20.32 at 1.2 or more.
    const double lado = caja.width() * (0.92 + 0.08 * std::clamp(marca, 0.0, 1.2));
    const QRectF c(caja.center().x() - lado / 2, caja.center().y() - lado / 2, lado, lado);
    p.save();
    p.setPen(QPen(Tokens::mezclar(borde.rgba(), acento.rgba(), m), 1.4));
    p.setBrush(Tokens::mezclar(Tokens::blanco, acento.rgba(), m));
    // The 0.7 inset is half the 1.4 pen, which keeps the whole stroke inside c.
    p.drawRoundedRect(c.adjusted(0.7, 0.7, -0.7, -0.7), radio, radio);
    if (m > 0.01) {
        // Multiplying keeps any opacity the caller had already set.
        p.setOpacity(p.opacity() * m);
        IconosSelector::check.pintar(p, c, caja.width() * 0.8, QColor::fromRgba(Tokens::blanco));
    }
    p.restore();
}

int semillaFila(const QString& clave)
{
    return static_cast<int>(qHash(clave) % 97u);
}

double faseIcono(TipoIcono tipo, int semilla, std::optional<bool> encendido)
{
    // A relay whose state is unknown falls through to the looping phase below.
    if (tipo == TipoIcono::rele && encendido)
        return *encendido ? 1.0 : 0.0;
    double fase = IconoParametroAnimado::faseQuieta;
    if (!Movimiento::instancia().animacionesDesactivadas()) {
        const double periodo = static_cast<double>(std::max<qint64>(1, tipo.periodo().count()));
        const double ms = static_cast<double>(Reloj::actual().monotonoMs().count());
        // Only the fraction of the loop is kept: with a 2000 ms period, 5000 ms and an offset of
        // 0.25, 2.75 becomes 0.75.
        fase = std::fmod(ms / periodo + IconoParametroAnimado::desfaseInicial(tipo, semilla), 1.0);
    }
    return fase;
}

void pintarIcono(QPainter& p, const QRectF& fondo, double radioFondo, QColor colorFondo, double lado,
                 TipoIcono tipo, double fase, QColor color)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colorFondo);
    p.drawRoundedRect(fondo, radioFondo, radioFondo);
    p.translate(fondo.center().x() - lado / 2, fondo.center().y() - lado / 2);
    PintorIconoParametro::pintar(p, QSizeF(lado, lado), tipo, fase, color);
    p.restore();
}

void pintarTextoResaltado(QPainter& p, const QRectF& caja, const QString& texto, const QString& busqueda,
                          const QFont& fuente, QColor tinta, QColor acento)
{
    QFont marcada = fuente;
    marcada.setWeight(QFont::Bold);
    double x = caja.left();
    for (const TrozoResaltado& t : resaltado(texto, busqueda)) {
        const QFont& f = t.coincidencia ? marcada : fuente;
        const QFontMetricsF fm(f);
        const double resto = caja.right() - x;
        if (resto <= 0)
            break;
        QString trozo = t.texto;
        // Measured with the piece's own font, since bold text is usually wider and the next piece
        // starts where this one ends.
        const double ancho = fm.horizontalAdvance(trozo);
        const bool cabe = ancho <= resto;
        if (!cabe)
            trozo = fm.elidedText(trozo, Qt::ElideRight, resto);
        p.setFont(f);
        p.setPen(t.coincidencia ? acento : tinta);
        p.drawText(QRectF(x, caja.top(), resto, caja.height()), Qt::AlignLeft | Qt::AlignVCenter, trozo);
        // An elided piece has used up the line, so later pieces are dropped.
        if (!cabe)
            break;
        x += ancho;
    }
}

} // namespace SelectorParametros::PintorFilaParametro
