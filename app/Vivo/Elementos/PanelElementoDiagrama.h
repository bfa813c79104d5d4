#pragma once

#include "app_export.h"

#include "TransicionesPanel.h"

#include "Diagrama/Escena/NodoDiagrama.h"

#include <QImage>

#include <QPointer>
#include <QWidget>

#include <optional>

class TickerFotogramas;

// Vista de un elemento que se maneja como un panel (listas, fichas, campos). Se pinta en unidades de
// diseño del elemento: en el visor, como widget hijo del lienzo a la escala de la vista; en el editor,
// las miniaturas y al exportar, dentro de la pintura de la escena.
class APP_EXPORT PanelElementoDiagrama : public QWidget
{
    Q_OBJECT
public:
    // Fundido del cuerpo entre sus casos.
    static constexpr qint64 duracionFundidoMs = 250;

    explicit PanelElementoDiagrama(QSizeF tamano, QWidget* padre = nullptr);
    ~PanelElementoDiagrama() override;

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

    // Anima sus cambios (en el visor). En un lienzo quieto, o con «Reducir movimiento», todo se pinta
    // en su valor final.
    void fijarAnimado(bool animado);
    bool animado() const;
    TransicionesPanel& transiciones() { return _transiciones; }
    // Progreso del fundido del cuerpo en ese instante (1: ninguno en curso).
    double progresoFundido(qint64 ahoraMs) const;
    // El panel tal como se pinta ahora, a la escala del widget.
    QImage instantanea();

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
    // El caso que enseña el cuerpo y su caja (diseño), para el fundido entre casos.
    virtual int casoCuerpo() const { return 0; }
    virtual QRectF cajaCuerpo() const { return {}; }

    // Antes de un cambio que puede llevar el cuerpo a otro caso: guarda cómo se ve. Después: si el caso
    // cambió, lo guardado se desvanece sobre el cuerpo nuevo.
    void prepararFundido();
    void completarFundido();
    // Dentro de `pintarEn`, tras pintar el cuerpo nuevo con la opacidad de `progresoFundido`: lo que se va.
    void pintarSaliente(QPainter& pintor, qint64 ahoraMs);
    // Dentro de `pintarEn`: algo gira o se mueve solo en `zona` (diseño; vacía: en todo el panel) y pide
    // el fotograma siguiente.
    void seguirAnimando(const QRectF& zona = {});

    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void alFotograma();

    QSizeF _tamano;
    double _escala = 1;
    bool _animado = true;
    TransicionesPanel _transiciones;
    TickerFotogramas* _ticker = nullptr;
    // Lo que pidió la última pintura: todo el panel o solo unas zonas.
    bool _todoEnMovimiento = false;
    QRectF _zonaEnMovimiento;
    bool _pintandoInstantanea = false;
    // El cuerpo que se va: la foto del panel, su caja y su caso.
    QImage _foto;
    QRectF _cajaFoto;
    int _casoFoto = 0;
    bool _conFoto = false;
    QImage _saliente;
    QRectF _cajaSaliente;
    qint64 _inicioFundidoMs = std::numeric_limits<qint64>::min() / 2;
};

// Nodo de la escena que muestra un panel: en un lienzo interactivo lo pone encima como widget hijo
// (colocado con la transformación del árbol); si no, pinta su contenido en la pintura. El panel es del
// nodo y se va con él.
class APP_EXPORT NodoPanelElemento final : public NodoDiagrama
{
public:
    // Un panel interactivo anima sus cambios; uno que se pinta en la escena, no.
    NodoPanelElemento(QRectF rect, PanelElementoDiagrama* panel, bool interactivo);
    ~NodoPanelElemento() override;

    PanelElementoDiagrama* panel() const { return _panel; }

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    QString claseVista() const override { return QStringLiteral("panelElemento"); }

private:
    QPointer<PanelElementoDiagrama> _panel;
    bool _interactivo;
};
