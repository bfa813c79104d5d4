#pragma once

#include "ContextoDiagrama.h"
#include "FlujoVivo.h"
#include "NodoDiagrama.h"

#include "Diagrama/Documento/ElementoTuberia.h"

#include <QColor>
#include <QImage>
#include <QPen>

#include <array>
#include <memory>
#include <optional>

struct GeometriaTuberia;
class TirasFlujo;

// Lo que comparten los pintores de tuberías y flechas.
namespace PinturaTuberia {

// Trazo con ese color y ancho: puntas y uniones redondeadas.
APP_EXPORT QPen trazo(const QColor& color, double ancho);
// Lleva las unidades del elemento a la caja pintada (si el marco tiene área).
APP_EXPORT void escalar(QPainter& pintor, QSizeF tamano, const ElementoTuberia& tuberia);
APP_EXPORT QTransform escala(QSizeF tamano, const ElementoTuberia& tuberia);
// Mezcla lineal por canal de `a` hacia `b`.
APP_EXPORT QColor mezcla(const QColor& a, const QColor& b, double t);

struct Colores
{
    QColor cuerpo;
    QColor borde;
    QColor nucleo;
};
// Cuerpo (el color de la tubería), borde (28 % hacia negro) y núcleo (el fluido; quieta, 55 % hacia
// el color de la tubería).
APP_EXPORT Colores colores(const ElementoTuberia& tuberia, bool fluye, QRgb colorFluido);

} // namespace PinturaTuberia

// Tubo vivo de una tubería de estilo `tuberia`: el tubo sombreado con su núcleo de fluido, las marcas
// del flujo (guiones o cheurones) y los remates de sus extremos anclados (bridas, tes y, en el
// editor, marcadores). Tres capas: el tubo y los remates quietos (en cachés propias, o en la capa de
// fondo de la escena) y el flujo, que la escena repinta aparte en cada fotograma por sus zonas.
//
//      ┌ borde (w) ┐  cuerpo (w − 2.5), núcleo (0.56 w), brillo arriba (0.14 w, blanco al 16 %)
//      ══════════════ ← guiones 1.1 w cada 2.4 w (0.22 w de grueso) o cheurones cada 3.4 w
class APP_EXPORT TuberiaViva final : public NodoDiagrama
{
public:
    // Lo que resuelve quien la crea con los valores de ahora.
    struct Entradas
    {
        bool fluye = false;
        QRgb colorFluido = 0xFF4FA9DE;
        // Sin animación (medios quietos).
        bool quieta = false;
        double factorVelocidad = 1;
        // Nada: decide `invertir` de la tubería.
        std::optional<bool> alReves{};
        bool editando = false;
        bool operator==(const Entradas&) const = default;
    };

    TuberiaViva(std::shared_ptr<const ElementoTuberia> tuberia, const Entradas& entradas, QRectF rect,
                qint64 ahoraMs);
    // La del renderizador: resuelve sus entradas de los valores del contexto (con sus estados) y las
    // vuelve a resolver en cada `actualizar`.
    static std::unique_ptr<TuberiaViva> delContexto(std::shared_ptr<const ElementoTuberia> tuberia,
                                                    const ContextoDiagrama& contexto, qint64 ahoraMs);
    static Entradas resolver(const ElementoTuberia& tuberia, const ContextoDiagrama& contexto);

    // Reconstrucción con datos nuevos: vuelve a evaluar la animación. Verdadero si cambió lo quieto.
    bool fijar(std::shared_ptr<const ElementoTuberia> tuberia, const Entradas& entradas, qint64 ahoraMs);

    const ElementoTuberia& tuberia() const { return *_tuberia; }
    const std::shared_ptr<const ElementoTuberia>& elemento() const { return _tuberia; }
    const Entradas& entradas() const { return _entradas; }
    const FlujoVivo& flujo() const { return _flujo; }
    double objetivo() const;
    // Hay capa de flujo (cheurones o guiones) y de remates.
    bool conFlujo() const;
    static bool hayRemates(const ElementoTuberia& tuberia, bool editando);

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    bool vivo() const override { return false; }
    bool animado(qint64) const override { return false; }
    QList<QRectF> zonasMovimiento() const override;
    QList<QRectF> zonasPintadas() const override;
    bool avanzarMovimiento(qint64 ahoraMs) override;
    void pintarMovimiento(QPainter& pintor, const ContextoPintura& contexto) override;
    QString claseVista() const override { return QStringLiteral("tuberiaViva"); }
    void olvidarCaches() override;
    bool acierta(QPointF) const override { return false; }

    // Los pintores sueltos, en coordenadas del elemento (sin escalar); `recorte` en esas coordenadas
    // limita los guiones y cheurones a los que lo tocan (vacío: todos). Con `tiras`, en un pintor de
    // trama sin giro, los guiones de los tramos rectos largos se ponen desde su tira.
    static void pintarTubo(QPainter& pintor, const ElementoTuberia& tuberia,
                           const PinturaTuberia::Colores& c);
    static void pintarFlujo(QPainter& pintor, const ElementoTuberia& tuberia, bool fluye,
                            const PinturaTuberia::Colores& c, double fase, double sentido, bool vectorial,
                            const QRectF& recorte = {}, TirasFlujo* tiras = nullptr);
    static void pintarRemates(QPainter& pintor, const ElementoTuberia& tuberia,
                              const PinturaTuberia::Colores& c, bool editando);

private:
    void actualizarAnimacion(qint64 ahoraMs);
    // Tramos del trazado agrupados en rectángulos (coordenadas del elemento), con `margen` alrededor.
    QList<QRectF> tramos(double margen) const;
    // Desde su imagen guardada; la primera vez que se pinta un trazado (o una escala), directa: la imagen
    // se hace la segunda vez que se pinta igual. Un arrastre vuelve a trazar la tubería en cada paso, y la
    // imagen de un trazado que no se vuelve a pintar cuesta llenar y mezclar su caja entera.
    void pintarCapa(QPainter& pintor, const ContextoPintura& contexto, QImage& cache, quint64& firmaCache,
                    double& escalaCache, quint64& vistaUnaVez, bool remates);

    // La tubería con sus estados aplicados y, en la del renderizador, la del documento.
    std::shared_ptr<const ElementoTuberia> _tuberia;
    std::shared_ptr<const ElementoTuberia> _original;
    Entradas _entradas;
    FlujoVivo _flujo;
    PinturaTuberia::Colores _colores;
    // El contexto del que resuelve sus entradas (la del renderizador), o nulo.
    bool _delContexto = false;
    const ContextoDiagrama* _contexto = nullptr;
    bool _conZonas = false;

    QImage _cacheTubo;
    quint64 _firmaTubo = 0;
    double _escalaTubo = 0;
    QImage _cacheRemates;
    quint64 _firmaRemates = 0;
    double _escalaRemates = 0;
    // La firma (con la escala) que se pintó directa una vez, sin imagen todavía.
    quint64 _unaVezTubo = 0;
    quint64 _unaVezRemates = 0;
};
