#pragma once

#include "NodoDiagrama.h"

#include "Diagrama/Documento/ElementoTuberia.h"

#include <memory>

// Conexión de estilo `flecha`: una línea del color del elemento por la ruta, entera o en guiones, con
// puntas al principio, al final, en los dos o en ninguno. Quieta: va en la capa de fondo.
class APP_EXPORT FlechaLinea final : public NodoDiagrama
{
public:
    FlechaLinea(std::shared_ptr<const ElementoTuberia> tuberia, bool editando, QRectF rect);

    const ElementoTuberia& tuberia() const { return *_tuberia; }
    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    QList<QRectF> zonasPintadas() const override;
    QString claseVista() const override { return QStringLiteral("flecha"); }
    bool acierta(QPointF) const override { return false; }

    // El pintor, en coordenadas del elemento (sin escalar).
    static void pintarFlecha(QPainter& pintor, const ElementoTuberia& tuberia, QRgb color, bool editando);

private:
    std::shared_ptr<const ElementoTuberia> _tuberia;
    bool _editando;
};
