#pragma once

#include "Diagrama/Documento/ElementoContenedor.h"

#include <QPointF>

#include <functional>
#include <memory>

class ElementoDiagramaWidget;
class NodoDiagrama;

// Un evento del puntero sobre el lienzo: dónde en la pantalla (unidades de diseño) y en el lienzo
// (píxeles lógicos), cuándo (reloj del proyecto), de qué tipo de puntero y la escala de lienzo por
// unidad de diseño.
struct PunteroEscena
{
    enum class Tipo
    {
        pulsar,
        mover,
        soltar,
        cancelar
    };
    Tipo tipo = Tipo::mover;
    QPointF pantalla;
    QPointF lienzo;
    qint64 ms = 0;
    // Dedo o lápiz (no ratón).
    bool tactil = false;
    double escala = 1;
};

// Lo que una vista añade a la escena de cada pantalla para sus contenedores: qué hoja muestra cada uno,
// la vista de su contenido, la tira de pestañas, lo que envuelve a los elementos de sus huecos, su
// reloj y sus gestos. Lo crea la escena con la función del contexto y vive con ella; sin esa función
// cada contenedor muestra su primera hoja visible, quieto.
class AmbitoEscena
{
public:
    virtual ~AmbitoEscena() = default;

    // Hoja que se muestra de un contenedor con hojas, dadas las visibles ahora (nunca vacías).
    virtual int hojaMostrada(const std::shared_ptr<const ElementoContenedor>& contenedor,
                             const QList<int>& visibles) = 0;
    // Vista del contenido de un contenedor (fondo propio o anillo); nula: la de siempre.
    virtual std::unique_ptr<NodoDiagrama> vistaContenedor(const std::shared_ptr<const ElementoContenedor>& c,
                                                          qint64 ahoraMs) = 0;
    // Tira de pestañas de un contenedor con hojas.
    virtual std::unique_ptr<NodoDiagrama> tira(const std::shared_ptr<const ElementoContenedor>& c,
                                               const QList<int>& visibles, int mostrada) = 0;
    // El nodo de un elemento puesto en un hueco de ese contenedor (de la pantalla).
    virtual void enHueco(ElementoDiagramaWidget& nodo, const std::shared_ptr<const ElementoContenedor>& c,
                         qint64 ahoraMs) = 0;
    // Los valores vivos cambiaron (hojas visibles).
    virtual void valoresCambiados(qint64 ahoraMs) = 0;
    // Un fotograma del reloj, antes de ver qué está sucio.
    virtual void avanzar(qint64 ahoraMs) = 0;
    // Algo suyo sigue en marcha y pide fotogramas.
    virtual bool enMovimiento(qint64 ahoraMs) const = 0;
    // Un evento del puntero; verdadero si un gesto suyo lo tomó (entonces no es un toque).
    virtual bool puntero(const PunteroEscena& evento) = 0;

    // Lo pone la escena: pide un fotograma.
    std::function<void()> pedirFotograma;
};
