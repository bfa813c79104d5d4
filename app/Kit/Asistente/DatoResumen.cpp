/*
 * Builds one label and value row for a summary, choosing the value's font and colour from two
 * flags.
 */
#include "DatoResumen.h"

#include "Kit/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>

DatoResumen::DatoResumen(QString etiqueta, QString valor, bool vacio, bool monoespaciado, QWidget* padre)
    : QWidget(padre)
{
    using namespace Tokens;
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 5, 0, 5);
    fila->setSpacing(0);
    auto* e = new QLabel(etiqueta, this);
    e->setFont(fuente(12.5));
    // A fixed width lines up the values of stacked rows; long labels wrap instead of widening the
    // column.
    e->setFixedWidth(128);
    e->setWordWrap(true);
    e->setStyleSheet(QStringLiteral("color: ") + css(textoTenue) + QStringLiteral(";"));
    fila->addWidget(e, 0, Qt::AlignTop);
    auto* v = new QLabel(valor, this);
    v->setWordWrap(true);
    // Markup characters in the value are shown literally, not interpreted.
    v->setTextFormat(Qt::PlainText);
    QFont f = vacio ? fuente(13.5, 400, 0, true) : fuente(13.5, 600);
    if (monoespaciado) {
        f.setFamily(QStringLiteral("monospace"));
        // The hint lets Qt look for a fixed-pitch font if that family is missing.
        f.setStyleHint(QFont::Monospace);
        f.setPixelSize(12);
    }
    v->setFont(f);
    v->setStyleSheet(QStringLiteral("color: ") + css(vacio ? textoVacio : textoFuerte) + QStringLiteral(";"));
    fila->addWidget(v, 1, Qt::AlignTop);
}
