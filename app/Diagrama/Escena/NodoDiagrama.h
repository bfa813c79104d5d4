#pragma once

#include "ContextoPintura.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

// Lo que el lienzo pasa a los nodos que siguen al puntero (las gráficas): moverse encima (también
// arrastrando), pulsar, soltar, irse y la doble pulsación.
enum class EventoPuntero
{
    mover,
    pulsar,
    soltar,
    salir,
    doble
};

// Nodo del árbol retenido de una pantalla: objeto C++ corriente (no un QWidget) con su rectángulo
// en coordenadas del padre, sus hijos y su forma de pintarse en coordenadas propias (0, 0, ancho, alto).
// Un único lienzo por vista pinta el árbol entero.
class NodoDiagrama
{
public:
    explicit NodoDiagrama(QRectF rect = {}) : _rect(rect) {}
    virtual ~NodoDiagrama();
    NodoDiagrama(const NodoDiagrama&) = delete;
    NodoDiagrama& operator=(const NodoDiagrama&) = delete;

    const QRectF& rect() const { return _rect; }
    void fijarRect(const QRectF& rect) { _rect = rect; }
    QSizeF tamano() const { return _rect.size(); }

    // Del padre al nodo: traslada a la esquina y gira alrededor del centro.
    virtual QTransform transformacion() const { return QTransform::fromTranslate(_rect.x(), _rect.y()); }
    // Lo que puede llegar a pintar, en coordenadas propias (puede salirse de la caja: sombra, candado).
    virtual QRectF areaPintada() const { return QRectF(QPointF(), _rect.size()); }
    // Todo lo que puede llegar a cubrir, en coordenadas del padre (más que su área si se mueve solo).
    virtual QRectF alcance() const { return transformacion().mapRect(areaPintada()); }
    // Lo que cubre en reposo (sin el puntero encima), en coordenadas del padre.
    virtual QRectF alcanceEnReposo() const { return alcance(); }

    // Pinta el nodo con el pintor ya llevado a sus coordenadas y guardado por quien llama (el nodo
    // puede cambiar su estado sin restaurarlo). Por omisión, los hijos en orden.
    virtual void pintar(QPainter& pintor, const ContextoPintura& contexto);
    // Tras un cambio de valores o de contexto: recalcula y dice si cambió lo que se ve.
    virtual bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs);
    // Su aspecto depende de los valores vivos.
    virtual bool vivo() const;
    // Vivo también en reposo: lo que lo deja siempre encima de la capa de fondo. Por omisión, `vivo`;
    // lo que solo se mueve con el puntero (una tarjeta), no: queda en la capa de fondo hasta despertar.
    virtual bool vivoEnReposo() const;
    // Fuera de reposo por el puntero (encima, pulsado o volviendo a reposo): mientras, la escena lo pinta
    // sobre la capa de fondo. Por omisión, si lo está algún hijo.
    virtual bool despierto(qint64 ahoraMs) const;
    // Tiene algo en movimiento en ese instante (hay que pintarlo en cada fotograma).
    virtual bool animado(qint64 ahoraMs) const;
    // Cachés pendientes de rehacer tras un cambio (texto nuevo, otra escala).
    virtual bool pendiente() const;

    // Capa que se mueve sola sobre lo quieto (el flujo de una tubería): la escena la pinta aparte,
    // encima de la capa de fondo, y en cada fotograma repinta solo sus zonas. Por omisión, las de los
    // hijos. Zonas en coordenadas propias; vacías: no tiene o no se mueve (entonces va con `pintar`).
    virtual QList<QRectF> zonasMovimiento() const;
    // Dónde pinta algo, en coordenadas propias, más fino que su caja (los tramos de una tubería);
    // vacías: toda su área.
    virtual QList<QRectF> zonasPintadas() const;
    // Un fotograma en ese instante; verdadero si la capa cambió.
    virtual bool avanzarMovimiento(qint64 ahoraMs);
    // Pinta solo esa capa (con `contexto.sinMovimiento`, `pintar` la deja fuera).
    virtual void pintarMovimiento(QPainter& pintor, const ContextoPintura& contexto);
    virtual void olvidarCaches();
    // Acierto del puntero en coordenadas propias.
    virtual bool acierta(QPointF local) const;
    // Identidad para un fundido: clase de vista y clave.
    virtual QString claseVista() const { return QStringLiteral("nodo"); }
    QString clave;

    // Puntero en coordenadas propias; por omisión lo pasa al hijo que acierta (`salir`, a todos).
    // Verdadero si lo tomó: el lienzo no lo trata como toque ni como resalte.
    virtual bool puntero(EventoPuntero evento, QPointF local, qint64 ahoraMs);
    // Cursor que pide con el puntero encima; nada: el de siempre.
    virtual std::optional<Qt::CursorShape> cursor(QPointF local) const;
    // El texto de ayuda que muestra con el puntero quieto en ese punto (coordenadas propias); vacío: nada.
    virtual QString ayudaEn(QPointF /*local*/) const { return {}; }

    // Toque: acción al pulsar (nula: no es pulsable); la rueda sobre él no llega al visor.
    std::function<void()> toque;
    // Vista de un elemento que pinta también fuera de la caja del elemento (una insignia en la esquina):
    // lo que podría ocupar con ese tamaño, y su pintura, que va sin el recorte de las esquinas de la caja.
    virtual QRectF areaFueraDeCaja(QSizeF /*tamano*/) const { return {}; }
    virtual QRectF areaFueraDeCajaEnReposo(QSizeF tamano) const { return areaFueraDeCaja(tamano); }
    virtual void pintarFueraDeCaja(QPainter& /*pintor*/, const ContextoPintura& /*contexto*/) {}
    // El puntero lo pulsa o pasa por encima (solo a los pulsables).
    virtual void fijarPulsado(bool /*pulsado*/, qint64 /*ahoraMs*/) {}
    virtual void fijarPunteroEncima(bool /*encima*/, qint64 /*ahoraMs*/) {}
    // Toque que depende del punto (coordenadas propias), como el de una tira de pestañas.
    std::function<void(QPointF local)> toqueEn;
    // El puntero entró o se movió (coordenadas propias) o salió (nada).
    virtual void alPasar(std::optional<QPointF> local) { (void)local; }
    bool capturaRueda = false;
    bool tomaPuntero = true;

    void anadir(std::unique_ptr<NodoDiagrama> hijo) { _hijos.push_back(std::move(hijo)); }
    const std::vector<std::unique_ptr<NodoDiagrama>>& hijos() const { return _hijos; }

protected:
    void pintarHijos(QPainter& pintor, const ContextoPintura& contexto);
    // Anota en el contexto dónde quedó (0, 0, ancho, alto) con la transformación actual del pintor.
    void anotarLimite(const QString& nombre, const QPainter& pintor, const ContextoPintura& contexto) const;

    QRectF _rect;
    std::vector<std::unique_ptr<NodoDiagrama>> _hijos;
};
