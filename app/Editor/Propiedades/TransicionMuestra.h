#pragma once

// La muestra de la transición entre pantallas del diagrama: dos pantallas de ejemplo dibujadas que se
// cambian con la misma transición que el visor entre pantallas de verdad. Se reproduce al pulsarla y, sola,
// en cuanto recibe otro estilo u otra velocidad. No toca el documento.

#include "app_export.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Escena/TransicionPantalla.h"

#include <QWidget>

#include <optional>

class Animacion;
class QPainter;
class TickerFotogramas;

namespace Propiedades {

// Una de las dos pantallas de ejemplo (`segunda` falso: la primera) en el rectángulo dado.
APP_EXPORT void pintarPantallaEjemplo(QPainter& pintor, const QRectF& rect, bool segunda);

class APP_EXPORT MuestraTransicion : public QWidget
{
    Q_OBJECT
public:
    MuestraTransicion(TransicionPantallas tipo, VelocidadTransicion velocidad, QWidget* padre = nullptr);
    // Otro estilo u otra velocidad que los de antes: se reproduce una vez, justo tras este fotograma.
    void fijar(TransicionPantallas tipo, VelocidadTransicion velocidad);
    // Cambia a la otra pantalla de ejemplo con la transición.
    void reproducir();

    TransicionPantallas tipo() const { return _tipo; }
    VelocidadTransicion velocidad() const { return _velocidad; }
    // La pantalla de ejemplo que se muestra (o que entra): falso, la primera.
    bool segunda() const { return _segunda; }
    // Cuántas veces se ha reproducido.
    int reproducciones() const { return _reproducciones; }
    // La transición en curso, si la hay.
    const std::optional<TransicionEnCurso>& enCurso() const { return _transicion; }
    bool reproduciendo() const;
    // Lo que se ve de la bola de reproducir bajo el puntero (0..1).
    double marcaReproducir() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    qint64 ahora() const;
    void pintarEjemplo(QPainter& p, const QRectF& caja, bool segunda, const FotogramaTransicion& f) const;

    TransicionPantallas _tipo;
    VelocidadTransicion _velocidad;
    bool _segunda = false;
    int _reproducciones = 0;
    std::optional<TransicionEnCurso> _transicion;
    TickerFotogramas* _ticker;
    Animacion* _encima;
};

} // namespace Propiedades
