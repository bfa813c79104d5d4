#pragma once

#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Escena/NodoDiagrama.h"
#include "Diagrama/Relleno/Relleno.h"
#include "Diagrama/Relleno/RelojDecorativo.h"

#include <memory>
#include <optional>

// Fondo de un contenedor de rejilla con degradado o patrón: la caja redondeada sobre todo el elemento,
// con el reloj decorativo que solo corre si el relleno se mueve (y no hay medios quietos).
class FondoContenedor : public NodoDiagrama
{
public:
    FondoContenedor(std::shared_ptr<const ElementoContenedor> contenedor, bool mediosEstaticos,
                    qint64 ahoraMs);

    const ElementoContenedor& contenedor() const { return *_contenedor; }

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool vivo() const override { return _reloj.corriendo(); }
    bool animado(qint64 ahoraMs) const override;
    bool acierta(QPointF local) const override;
    QString claseVista() const override { return QStringLiteral("contenedor"); }

protected:
    // El anillo del fondo, en coordenadas propias; nada en una rejilla.
    virtual std::optional<AnilloFondo> anillo() const { return std::nullopt; }
    // Área de los huecos en coordenadas propias.
    QRectF areaPropia() const;

    std::shared_ptr<const ElementoContenedor> _contenedor;

private:
    mutable RelojDecorativo _reloj;
};
