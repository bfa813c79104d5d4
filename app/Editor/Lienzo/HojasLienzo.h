#pragma once

#include "Diagrama/Contenedores/AnimadorHoja.h"
#include "Diagrama/Escena/EnvolturaElemento.h"

#include <QHash>
#include <QRectF>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class EditorDiagramaController;
class ElementoContenedor;
class ElementoDiagrama;

// La animación de hoja de un elemento de un hueco en el lienzo del editor, alrededor de su nodo de la
// escena. Solo mientras corre va encima de la capa de fondo; quieta, el nodo se queda en ella, pintado
// entero si su hoja se muestra y sin pintar (ni tomar el puntero) si no.
class HojaEnLienzo final : public EnvolturaElemento
{
public:
    // `area`: el área de los huecos de su contenedor en la pantalla, donde se mueve mientras corre.
    HojaEnLienzo(AnimadorHoja animador, QRectF area, std::function<qint64()> ahora);

    AnimadorHoja& animador() { return _animador; }
    const AnimadorHoja& animador() const { return _animador; }
    void fijarArea(QRectF area) { _area = area; }

    AspectoEnvoltura aspecto(qint64 ahoraMs) const override;
    std::optional<AspectoEnvoltura> aspectoAhora() const override { return aspecto(_ahora()); }
    bool animado(qint64 ahoraMs) const override;
    bool encima() const override;
    QRectF alcance(const QRectF& propio) const override;
    void pintado(qint64 ahoraMs) override { _ultimaPintura = ahoraMs; }

private:
    AnimadorHoja _animador;
    QRectF _area;
    std::function<qint64()> _ahora;
    qint64 _ultimaPintura = 0;
};

// Las envolturas de hoja del lienzo, una por elemento de un hueco de un contenedor con hojas: la misma
// mientras el elemento siga en el mismo hueco (así la escena conserva su nodo en cada instantánea) y
// otra cuando cambia de hueco, de contenedor o de transición. `sincronizar` las pone al día con la hoja
// que muestra el editor: las que cambian de hoja se animan en la dirección del cambio.
class HojasLienzo
{
public:
    explicit HojasLienzo(std::function<qint64()> ahora) : _ahora(std::move(ahora)) {}

    // La envoltura de ese elemento en ese contenedor (con hojas); nula si el elemento no está en un hueco.
    std::shared_ptr<HojaEnLienzo> envoltura(const ElementoDiagrama& elemento,
                                            const ElementoContenedor& contenedor);
    // Con la hoja mostrada de cada contenedor; `saltar` (animaciones apagadas) la cambia en el acto.
    // Los ids de los elementos que entran o salen de su hoja (la escena ha de volver a clasificarlos y
    // pintarlos).
    QSet<QString> sincronizar(EditorDiagramaController& controller, bool saltar);
    // Alguna corre en ese instante.
    bool corriendo(qint64 ahoraMs) const;
    // Acaba de pararse alguna que corría en la última consulta (sus nodos vuelven a la capa de fondo).
    bool acabaron(qint64 ahoraMs);
    const QHash<QString, std::shared_ptr<HojaEnLienzo>>& envolturas() const { return _envolturas; }

private:
    struct Sitio
    {
        QString contenedor;
        int hueco = 0;
        int hoja = 0;
        TransicionHojas transicion = TransicionHojas::deslizar;
        qint64 duracionMs = 0;
        QRectF area;
        bool operator==(const Sitio&) const = default;
    };
    Sitio sitioDe(const ElementoDiagrama& elemento, const ElementoContenedor& contenedor) const;
    bool mostrada(const Sitio& sitio) const;
    int direccion(const QString& contenedor) const;

    std::function<qint64()> _ahora;
    QHash<QString, std::shared_ptr<HojaEnLienzo>> _envolturas;
    QHash<QString, Sitio> _sitios;
    // La hoja mostrada y la de antes de cada contenedor, de la última sincronización.
    QHash<QString, int> _mostradas;
    QHash<QString, int> _anteriores;
    bool _corrian = false;
};

// Lo que se aleja hacia otra pantalla: mientras el puntero de un arrastre está sobre la tarjeta de otra
// pantalla, cada elemento arrastrado encoge y se desvanece (v de 0 a 1 en 260 ms, salida cúbica) y al
// volver recupera su tamaño con un pequeño rebote (salida hacia atrás). Opacidad 1 − 0,65·v y escala
// 1 − 0,12·v alrededor de su centro.
class AlejarseAPantalla
{
public:
    static constexpr qint64 duracionMs = 260;

    // Empieza en su objetivo.
    explicit AlejarseAPantalla(bool activo = false) : _desde(activo ? 1 : 0), _hasta(_desde) {}
    void fijar(bool activo, qint64 ahoraMs);
    bool activo() const { return _hasta == 1; }
    double valor(qint64 ahoraMs) const;
    bool corriendo(qint64 ahoraMs) const { return ahoraMs - _inicioMs < duracionMs; }
    double opacidad(qint64 ahoraMs) const;
    double escala(qint64 ahoraMs) const { return 1 - 0.12 * valor(ahoraMs); }

private:
    double _desde;
    double _hasta;
    qint64 _inicioMs = -duracionMs;
};
