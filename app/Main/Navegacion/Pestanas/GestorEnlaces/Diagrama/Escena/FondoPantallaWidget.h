#pragma once

#include "NodoDiagrama.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Documento/FondoPantalla.h"

// Fondo de una pantalla, que llena la caja que se le da: su color y, quieto, su degradado. La imagen
// y el patrón animado llegan con sus vistas.
class FondoPantallaWidget final : public NodoDiagrama
{
public:
    FondoPantallaWidget(FondoPantalla fondo, const QRectF& rect)
        : NodoDiagrama(rect), _fondo(std::move(fondo))
    {
        clave = QStringLiteral("__fondo");
    }

    const FondoPantalla& fondo() const { return _fondo; }
    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    QString claseVista() const override { return QStringLiteral("fondo"); }
    // El fondo nunca toma el puntero.
    bool acierta(QPointF) const override { return false; }

private:
    FondoPantalla _fondo;
};
