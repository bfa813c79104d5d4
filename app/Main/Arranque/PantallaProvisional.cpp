/*
 * Shows a placeholder page: a large title in the brand colour and a smaller wrapped description,
 * both centred, over a plain background that the widget paints itself. The constructor builds
 * everything once, and the title is also kept for titulo().
 */
#include "PantallaProvisional.h"

#include "Main/Shell/Tokens.h"
#include "Plataforma/Fuentes/Fuentes.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

PantallaProvisional::PantallaProvisional(const QString& titulo, const QString& detalle, QWidget* padre)
    : QWidget(padre), _titulo(titulo)
{
    auto* columna = new QVBoxLayout(this);
    // This stretch and the one after the labels share the spare height equally, which holds the
    // two texts in the vertical middle as the window grows.
    columna->addStretch();
    auto* nombre = new QLabel(titulo, this);
    nombre->setAlignment(Qt::AlignCenter);
    nombre->setFont(Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), 26, QFont::DemiBold));
    QPalette paleta = nombre->palette();
    paleta.setColor(QPalette::WindowText, QColor::fromRgba(Tokens::rojoMarca));
    nombre->setPalette(paleta);
    columna->addWidget(nombre);
    auto* linea = new QLabel(detalle, this);
    linea->setAlignment(Qt::AlignCenter);
    linea->setWordWrap(true);
    linea->setFont(Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), 15));
    paleta.setColor(QPalette::WindowText, QColor::fromRgba(Tokens::textoMedio));
    linea->setPalette(paleta);
    columna->addWidget(linea);
    columna->addStretch();
}

void PantallaProvisional::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(Tokens::fondoPagina));
}
