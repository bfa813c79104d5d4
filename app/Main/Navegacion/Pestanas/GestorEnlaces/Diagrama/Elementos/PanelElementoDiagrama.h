#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Escena/NodoDiagrama.h"

#include <QPointer>
#include <QWidget>

#include <optional>

// Vista de un elemento que se maneja como un panel (listas, fichas, campos). Se pinta en unidades de
// diseño del elemento: en el visor, como widget hijo del lienzo a la escala de la vista; en el editor,
// las miniaturas y al exportar, dentro de la pintura de la escena.
class APP_EXPORT PanelElementoDiagrama : public QWidget
{
    Q_OBJECT
public:
    explicit PanelElementoDiagrama(QSizeF tamano, QWidget* padre = nullptr);

    QSizeF tamanoDiseno() const { return _tamano; }
    void fijarTamanoDiseno(QSizeF tamano);
    // Píxeles del widget por unidad de diseño.
    double escala() const { return _escala; }
    void fijarEscala(double escala);

    // Pinta el contenido en unidades de diseño (0, 0, ancho, alto) con el pintor ya colocado.
    virtual void pintarEn(QPainter& pintor) = 0;
    // De coordenadas del widget a unidades de diseño y al revés.
    QPointF aDiseno(QPointF punto) const { return punto / _escala; }
    QRectF aWidget(const QRectF& rect) const;

    // Para las pruebas y los toques del visor: pulsar y soltar en un punto de diseño.
    void pulsarEn(QPointF punto);
    void soltarEn(QPointF punto);

protected:
    virtual void alPulsar(QPointF punto) { Q_UNUSED(punto); }
    virtual void alSoltar(QPointF punto) { Q_UNUSED(punto); }
    virtual void alMover(QPointF punto) { Q_UNUSED(punto); }
    virtual void alSalir() {}
    // Desplazamiento de la rueda en unidades de diseño (positivo: hacia abajo).
    virtual bool alRueda(QPointF punto, double dy)
    {
        Q_UNUSED(punto);
        Q_UNUSED(dy);
        return false;
    }
    virtual std::optional<QString> ayudaEn(QPointF punto) const
    {
        Q_UNUSED(punto);
        return std::nullopt;
    }
    virtual bool pulsableEn(QPointF punto) const
    {
        Q_UNUSED(punto);
        return false;
    }
    // Cambió la escala: los hijos de verdad (campos) se recolocan.
    virtual void alCambiarEscala() {}

    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    QSizeF _tamano;
    double _escala = 1;
};

// Nodo de la escena que muestra un panel: en un lienzo interactivo lo pone encima como widget hijo
// (colocado con la transformación del árbol); si no, pinta su contenido en la pintura. El panel es del
// nodo y se va con él.
class APP_EXPORT NodoPanelElemento final : public NodoDiagrama
{
public:
    NodoPanelElemento(QRectF rect, PanelElementoDiagrama* panel, bool interactivo);
    ~NodoPanelElemento() override;

    PanelElementoDiagrama* panel() const { return _panel; }

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    QString claseVista() const override { return QStringLiteral("panelElemento"); }

private:
    QPointer<PanelElementoDiagrama> _panel;
    bool _interactivo;
};
