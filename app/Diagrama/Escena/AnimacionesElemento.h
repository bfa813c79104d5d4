#pragma once

#include "Diagrama/Documento/AnimacionContinua.h"
#include "Diagrama/Documento/AnimacionElemento.h"
#include "Diagrama/Documento/PantallaDiagrama.h"

#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QTransform>

#include <optional>

// Lo que el visor pone sobre la pantalla que muestra: si se está yendo y cuánto tardó en llegar (la
// transición que la trajo). Sin ella (editor, miniaturas, selectores) nada entra ni sale animado.
struct FaseAnimaciones
{
    bool saliendo = false;
    qint64 retrasoMs = 0;
    bool operator==(const FaseAnimaciones&) const = default;
};

// Curvas de entrada y salida con rebote r (0…1): exactamente 0 en t = 0 y 1 en t = 1. La de entrada
// rebasa 1 y se asienta; la de salida primero baja de 0 (el elemento se echa atrás antes de irse).
// Sin rebote, cúbica de salida y de entrada.
double curvaEntrada(double rebote, double t);
double curvaSalida(double rebote, double t);

// Cómo se dibuja un elemento en un instante de su entrada, salida o efecto: transformación en sus
// coordenadas propias (proyectiva en `voltear`), opacidad, recorte del barrido y si toma el puntero.
struct AspectoAnimacion
{
    QTransform transformacion;
    double opacidad = 1;
    std::optional<QRectF> recorte;
    bool tomaPuntero = true;
};

// La entrada o salida `tipo` en t (0: fuera, 1: en su sitio) para un elemento de `tamano`; con
// `bloque` (el marco de su contenedor en coordenadas del elemento) se mueve con el bloque entero.
AspectoAnimacion transformarAnimacion(TipoAnimacion tipo, QSizeF tamano, double t,
                                      const std::optional<QRectF>& bloque = std::nullopt);

// El contenedor de un elemento puesto en un hueco (el primero de la pantalla con ese id), o nulo.
const ElementoDiagrama* deSuContenedor(const ElementoDiagrama& elemento, const PantallaDiagrama& pantalla);

// Entrada y salida de un elemento sobre el tiempo de la escena: la entrada corre tras el retraso de la
// fase más el suyo; al salir, la entrada se para donde esté y la salida corre tras su retraso.
class AnimadorElemento
{
public:
    AnimadorElemento() = default;
    AnimadorElemento(std::optional<AnimacionElemento> entrada, std::optional<AnimacionElemento> salida,
                     QSizeF tamano, std::optional<QRectF> bloque);

    bool tieneAnimaciones() const { return _entrada || _salida; }
    // La fase cambió (o apareció); `movimiento` falso (reducir movimiento): nada se anima.
    void fijarFase(const std::optional<FaseAnimaciones>& fase, qint64 ahoraMs, bool movimiento);
    // Aspecto en ese instante; nada: se ve tal cual.
    std::optional<AspectoAnimacion> aspecto(qint64 ahoraMs) const;
    // Espera o corre una entrada o una salida.
    bool animado(qint64 ahoraMs) const;
    // Margen que pueden salirse sus dibujos de la caja mientras se anima.
    double margen() const;

private:
    static double progreso(qint64 ahoraMs, qint64 inicioMs, int duracionMs);

    std::optional<AnimacionElemento> _entrada;
    std::optional<AnimacionElemento> _salida;
    QSizeF _tamano;
    std::optional<QRectF> _bloque;
    bool _iniciado = false;
    bool _saliendo = false;
    // Progresos creados: inicio en ms de la escena (tras los retrasos).
    std::optional<qint64> _inicioEntrada;
    std::optional<qint64> _inicioSalida;
    // Donde se paró la entrada al salir.
    std::optional<qint64> _finEntrada;
};

// Un fotograma de un efecto continuo: transformación y opacidad, y las capas de `brillo` (la banda de
// luz, con su desplazamiento) y de `resplandor` (la sombra de color detrás).
struct AspectoContinuo
{
    QTransform transformacion;
    double opacidad = 1;
    // brillo: desplazamiento horizontal de la banda en anchos de la vista, y su opacidad central.
    std::optional<double> brilloDesplazamiento;
    double brilloOpacidad = 0;
    struct Resplandor
    {
        QRgb color = 0;
        double opacidad = 0;
        double extension = 0;
        double desenfoque = 0;
        double radio = 0;
    };
    std::optional<Resplandor> resplandor;
};

// El efecto continuo en la fase p (0…1) de una vista de `tamano`; `radio`: esquina del resplandor.
AspectoContinuo efectoContinuo(const AnimacionContinua& efecto, QSizeF tamano, double p, double radio);

// Reloj de un efecto continuo: repite de 0 a 1 con el periodo del efecto; parado (en su `desfase`)
// bajo la marca de medios quietos o con reducir movimiento. Un periodo nuevo reinicia la repetición.
class AnimacionContinuaWidget
{
public:
    void fijar(const std::optional<AnimacionContinua>& efecto, bool quieto, qint64 ahoraMs);
    const std::optional<AnimacionContinua>& efecto() const { return _efecto; }
    bool corriendo() const { return _efecto && !_quieto; }
    // Fase de dibujo: (valor del reloj + desfase) módulo 1.
    double fase(qint64 ahoraMs) const;
    std::optional<AspectoContinuo> aspecto(QSizeF tamano, double radio, qint64 ahoraMs) const;
    // Margen que pueden salirse sus dibujos de la caja.
    double margen(QSizeF tamano) const;

private:
    std::optional<AnimacionContinua> _efecto;
    bool _quieto = true;
    qint64 _inicioMs = 0;
};
