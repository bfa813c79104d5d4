#pragma once

#include "NodoDiagrama.h"

#include "Diagrama/Documento/DegradadoRelleno.h"
#include "Diagrama/Documento/PatronRelleno.h"
#include "Diagrama/Relleno/RelojDecorativo.h"

#include <optional>

// Relleno de un área entera (el fondo de una pantalla): degradado o color y, encima, el patrón. Su reloj
// decorativo corre mientras el relleno se mueve y no hay medios quietos; mientras corre, la escena lo
// pinta en cada fotograma. Con `soloPatron`, color y degradado no cuentan.
class RellenoAnimado final : public NodoDiagrama
{
public:
    RellenoAnimado(QRectF rect, std::optional<QRgb> color, std::optional<DegradadoRelleno> degradado,
                   std::optional<PatronRelleno> patron, bool soloPatron, const ContextoDiagrama& contexto,
                   qint64 ahoraMs);

    const RelojDecorativo& reloj() const { return _reloj; }

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool vivo() const override { return _reloj.corriendo(); }
    bool animado(qint64) const override { return _reloj.corriendo(); }
    QString claseVista() const override { return QStringLiteral("relleno"); }

private:
    std::optional<QRgb> _color;
    std::optional<DegradadoRelleno> _degradado;
    std::optional<PatronRelleno> _patron;
    RelojDecorativo _reloj;
};
