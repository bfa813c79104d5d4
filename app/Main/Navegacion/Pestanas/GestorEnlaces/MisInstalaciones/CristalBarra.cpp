/*
 * Builds the glass style for the bar panels and wraps a content widget in a panel that uses it.
 */
#include "CristalBarra.h"

#include "Kit/Efectos/CristalLiquido.h"
#include "Kit/Rejilla/TokensTarjetaEnlace.h"
#include "Kit/Tokens.h"

#include <QHBoxLayout>

namespace CristalBarra {

EstiloCristal estilo(double opacidad)
{
    EstiloCristal e;
    e.radio = 12;
    e.sigma = 18;
    e.margenForma = QMarginsF(0.5, 0.5, 0.5, 2.5);
    // Opacity scales the two gradient ends and nothing else: at 0.5 they become 0.36 and 0.25,
    // while the border and the veil without background keep their strength.
    e.veloInicio = Tokens::conAlfa(TokensTarjetaEnlace::panelCristal, 0.72 * opacidad);
    e.veloFin = Tokens::conAlfa(TokensTarjetaEnlace::panelCristal, 0.5 * opacidad);
    e.veloDiagonal = true;
    e.sinFondo = Tokens::conAlfa(Tokens::blanco, 0.55);
    e.borde = Tokens::conAlfa(Tokens::blanco, 0.6);
    e.anchoBorde = 1;
    e.sombraPropia = false;
    e.bandaBrillo = false;
    e.tramado = true;
    return e;
}

CristalLiquido* panel(QWidget* contenido, QMargins relleno, double opacidad, QWidget* barra)
{
    auto* panel = new CristalLiquido(nullptr, QMargins(), estilo(opacidad), barra);
    // Adding the content to this layout makes the panel its parent, so the panel then owns it.
    auto* caja = new QHBoxLayout(panel);
    caja->setContentsMargins(relleno);
    caja->addWidget(contenido);
    // Lo de detrás es lo que diga `setDetras` (las tarjetas que pasan por debajo), no la barra.
    panel->setDetras(nullptr);
    return panel;
}

} // namespace CristalBarra
