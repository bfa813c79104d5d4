#pragma once

#include "NodoDiagrama.h"

#include "Diagrama/Documento/FondoPantalla.h"

// Fondo de una pantalla, que llena la caja que se le da: su color o, con degradado o patrón, el relleno
// animado; con imagen, encima la imagen y, si hay patrón, el patrón solo sobre ella.
class FondoPantallaWidget final : public NodoDiagrama
{
public:
    // `contexto` vive más que el nodo (lo guarda la escena).
    FondoPantallaWidget(FondoPantalla fondo, const QRectF& rect, const ContextoDiagrama& contexto,
                        qint64 ahoraMs = 0);

    const FondoPantalla& fondo() const { return _fondo; }
    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    QString claseVista() const override { return QStringLiteral("fondo"); }
    // El fondo nunca toma el puntero.
    bool acierta(QPointF) const override { return false; }

private:
    FondoPantalla _fondo;
};
