#pragma once

#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <optional>

class QPainter;

// Lo que ve un elemento de un hueco de contenedor en un instante: su transformación de más (en
// coordenadas propias, tras el recorte), su opacidad, el recorte (en coordenadas propias, sin la
// transformación), si está en escena y si toma el puntero.
struct AspectoEnvoltura
{
    QTransform transformacion;
    double opacidad = 1;
    std::optional<QRectF> recorte;
    bool enEscena = true;
    bool tomaPuntero = true;
};

// Lo que otra carpeta pone alrededor del nodo de un elemento (el giro del anillo, el efecto al pasar, la
// animación de su hoja) sin que la escena lo conozca.
class EnvolturaElemento
{
public:
    virtual ~EnvolturaElemento() = default;

    virtual AspectoEnvoltura aspecto(qint64 ahoraMs) const = 0;
    // Lo que ve ahora el puntero, si la envoltura sabe la hora (un cambio de hoja entre dos fotogramas ya
    // lo cambia); nada: lo de la última pintura.
    virtual std::optional<AspectoEnvoltura> aspectoAhora() const { return std::nullopt; }
    // Cambió lo que se ve desde la última pintura (hay que repintar su alcance).
    virtual bool animado(qint64 ahoraMs) const = 0;
    // Se pinta encima de la capa de fondo (se mueve sola). Falso: mientras tanto el nodo se queda en la
    // capa de fondo con su aspecto quieto; quien la cambia avisa a la escena (`vidaCambiada`).
    virtual bool encima() const { return true; }
    // Todo lo que puede llegar a cubrir, en coordenadas de la pantalla, dado el suyo sin envoltura.
    virtual QRectF alcance(const QRectF& propio) const = 0;
    // Debajo y encima del cuerpo, con el pintor ya transformado (sombra; borde y halo).
    virtual void pintarDebajo(QPainter& pintor, QSizeF tamano, qint64 ahoraMs) const
    {
        (void)pintor, (void)tamano, (void)ahoraMs;
    }
    virtual void pintarEncima(QPainter& pintor, QSizeF tamano, qint64 ahoraMs) const
    {
        (void)pintor, (void)tamano, (void)ahoraMs;
    }
    // El puntero entró o se movió (coordenadas propias) o salió (nada).
    virtual void alPasar(std::optional<QPointF> local) { (void)local; }
    // Se pintó en ese instante.
    virtual void pintado(qint64 ahoraMs) { (void)ahoraMs; }
};
