#pragma once

#include "ContextoDiagrama.h"
#include "NodoDiagrama.h"

#include "Diagrama/Documento/ElementoTuberia.h"

#include <QFont>
#include <QImage>

#include <limits>
#include <memory>

// Rótulo de una tubería o flecha: una píldora blanca con el texto (cifras tabulares de Roboto, que no
// cambian de ancho con el número) centrada en el punto de la ruta a `posEtiqueta`. Un texto nuevo
// funde el viejo en 250 ms; el color del borde (mitad del de la tubería, mitad del fluido) pasa al
// nuevo en 300 ms. Puede salirse de la caja del elemento.
class APP_EXPORT EtiquetaTuberia final : public NodoDiagrama
{
public:
    static constexpr qint64 fundidoMs = 250;
    static constexpr qint64 cambioBordeMs = 300;
    static constexpr QRgb colorTexto = 0xFF2A2F36;

    EtiquetaTuberia(std::shared_ptr<const ElementoTuberia> tuberia, QString texto, QRgb color, QRectF rect,
                    qint64 ahoraMs);
    // La del renderizador: su texto con los valores del contexto y, en una tubería, el color del fluido.
    static std::unique_ptr<EtiquetaTuberia> delContexto(std::shared_ptr<const ElementoTuberia> tuberia,
                                                        const ContextoDiagrama& contexto, qint64 ahoraMs);

    // Datos nuevos; verdadero si cambia lo que se ve.
    bool fijar(QString texto, QRgb color, qint64 ahoraMs);
    const QString& texto() const { return _texto; }
    // Punto de anclaje (coordenadas del elemento) y la píldora de ese texto centrada en él.
    QPointF anclaje() const;
    QRectF pildora(const QString& texto) const;
    QColor colorBorde(qint64 ahoraMs) const;
    static QFont fuente(double tamano);

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    bool animado(qint64 ahoraMs) const override;
    QRectF areaPintada() const override;
    QRectF areaFueraDeCaja(QSizeF tamano) const override;
    QList<QRectF> zonasPintadas() const override { return {areaPintada()}; }
    QString claseVista() const override { return QStringLiteral("etiquetaTuberia"); }
    bool acierta(QPointF) const override { return false; }

private:
    void pintarPildora(QPainter& pintor, const QString& texto, const QColor& borde, double opacidad) const;

    std::shared_ptr<const ElementoTuberia> _tuberia;
    QString _texto;
    QString _textoAntes;
    QRgb _color;
    QColor _bordeDesde;
    qint64 _inicioFundido = std::numeric_limits<qint64>::min() / 2;
    qint64 _inicioBorde = std::numeric_limits<qint64>::min() / 2;
    bool _delContexto = false;
};
