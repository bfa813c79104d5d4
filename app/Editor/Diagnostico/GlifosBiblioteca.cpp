#include "GlifosBiblioteca.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace BibliotecaDiagnosticos {

void pintarGlifo(QPainter& p, const QRectF& caja, char32_t codigo, double px, const QColor& color)
{
    const QFont f = IconoMaterial::fuente(px);
    const QFontMetricsF m(f);
    if (!m.inFontUcs4(codigo))
        codigo = 0xe002; // el triángulo de aviso si la fuente no trae el glifo
    p.setFont(f);
    p.setPen(color);
    p.drawText(caja, Qt::AlignCenter, QString::fromUcs4(&codigo, 1));
}

} // namespace BibliotecaDiagnosticos
