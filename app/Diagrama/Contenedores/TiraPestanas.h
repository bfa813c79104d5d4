#pragma once

#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Escena/NodoDiagrama.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

// Tira de pestañas de un contenedor con hojas, en su rectángulo de la pantalla: el fondo tenue, la
// píldora blanca y la barra de color bajo la pestaña mostrada y una pestaña (`_Pestana`) por hoja de
// la lista. Píldora, barra y pestañas se mueven a su sitio nuevo en 320 ms; el estilo de cada pestaña
// cambia en 220 ms. Un toque en una pestaña llama a `alElegir` con su hoja (sin él no se toca).
class TiraPestanas final : public NodoDiagrama
{
public:
    static constexpr qint64 duracionMovimientoMs = 320;
    static constexpr qint64 duracionEstiloMs = 220;

    TiraPestanas(std::shared_ptr<const ElementoContenedor> contenedor, int mostrada,
                 std::function<void(int hoja)> alElegir = {}, std::optional<QList<int>> hojas = std::nullopt,
                 QSet<int> ocultas = {}, bool anotar = false, qint64 ahoraMs = 0);

    // Otra hoja mostrada u otra lista de pestañas: todo se mueve desde donde se ve ahora.
    void fijar(int mostrada, std::optional<QList<int>> hojas, qint64 ahoraMs);
    int mostrada() const { return _mostrada; }
    const QList<int>& hojas() const { return _lista; }
    // Rectángulo final de la pestaña de esa hoja (coordenadas propias); vacío si no está.
    QRectF rectPestana(int hoja) const;
    // Hoja de la pestaña en ese punto (coordenadas propias).
    std::optional<int> hojaEn(QPointF local) const;
    std::optional<int> hojaBajoPuntero() const { return _bajoPuntero; }

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool vivo() const override { return static_cast<bool>(_alElegir); }
    bool animado(qint64 ahoraMs) const override;
    bool acierta(QPointF local) const override;
    void alPasar(std::optional<QPointF> local) override;
    QString claseVista() const override { return QStringLiteral("pestanas"); }

private:
    struct Pestana
    {
        QRectF desde, hasta;
        QColor colorDesde, colorHasta;
        double opacidad = 1;
        qint64 inicioMovimiento = 0, inicioEstilo = 0;
    };
    QList<QRectF> rectsPara(int n) const;
    QColor colorTexto(int hoja) const;
    QRectF rectEn(const QRectF& desde, const QRectF& hasta, qint64 inicio, qint64 ahoraMs) const;
    QColor colorEn(const Pestana& p, qint64 ahoraMs) const;
    int tabMostrada() const;
    void pintarOjo(QPainter& pintor, QRectF caja, bool tachado) const;

    std::shared_ptr<const ElementoContenedor> _contenedor;
    int _mostrada;
    std::function<void(int)> _alElegir;
    QList<int> _lista;
    QSet<int> _ocultas;
    bool _anotar;
    QHash<int, Pestana> _pestanas;
    QRectF _pildoraDesde, _pildoraHasta;
    qint64 _inicioPildora = 0;
    std::optional<int> _bajoPuntero;
    bool _sucio = true;
    mutable qint64 _ultimaPintura = 0;
    QImage _sombra;
    QSizeF _tamanoSombra;
    double _escalaSombra = 0;
};
