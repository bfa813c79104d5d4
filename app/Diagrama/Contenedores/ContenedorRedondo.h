#pragma once

#include "EstadoContenedores.h"
#include "FondoContenedor.h"

#include <QPointF>

#include <optional>

// Vista de un contenedor en anillo (círculo o donut): su fondo, el texto del centro y, en el visor,
// el giro: solo (`rotativo`), arrastrado con inercia, encajado en sus huecos, parado bajo el puntero y
// llevando un hueco arriba. El ángulo vive en el estado compartido de la pantalla, así lo siguen los
// elementos de sus huecos, que son nodos aparte.
class ContenedorRedondo final : public FondoContenedor, public ControlGiro
{
public:
    static constexpr double velocidadMaxima = 12.0; // rad/s
    static constexpr double velocidadMinima = 0.02; // rad/s: por debajo, parado
    static constexpr double frenado = 4.5;          // e^(−4.5 dt)
    static constexpr double acercamiento = 9.0;     // e^(−9 dt) hacia el objetivo
    static constexpr double tolerancia = 0.0015;    // rad: ya en el objetivo
    static constexpr double pasoMaximoS = 0.1;
    static constexpr double limiteVueltas = 628.3185307179587; // 200π: cien vueltas

    // `estado` puede ser nulo (sin estado compartido no gira); `vivo` solo en el visor.
    ContenedorRedondo(std::shared_ptr<const ElementoContenedor> contenedor, EstadoContenedores* estado,
                      bool vivo, bool mediosEstaticos, qint64 ahoraMs);
    ~ContenedorRedondo() override;

    // Gira (vivo y no `fijo`): toma arrastres y su reloj corre.
    bool seMueve() const { return _seMueve; }
    // Centro del área de los huecos, en coordenadas de la pantalla.
    QPointF centro() const { return _centro; }
    double anguloDe(QPointF punto) const;
    // Velocidad angular (rad/s) de una velocidad lineal `v` soltada en `punto` (pantalla).
    double velocidadAngular(QPointF v, QPointF punto) const;
    static double velocidadAngular(QPointF v, QPointF punto, QPointF centro);

    void empezar(QPointF punto) override;
    void mover(QPointF punto) override;
    void soltar(double velocidad) override;
    void llevarArriba(double anguloHueco) override;

    // Un paso del reloj, `transcurridoMs` desde que arrancó.
    void tic(qint64 transcurridoMs);
    // Un fotograma de la escena (reloj del proyecto); solo da pasos mientras algo se mueve.
    void avanzar(qint64 ahoraMs);
    bool necesitaFotogramas() const;

    void alPasar(std::optional<QPointF> local) override;
    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;

    bool arrastrando() const { return _arrastrando; }
    double velocidad() const { return _velocidad; }
    const std::optional<double>& objetivo() const { return _objetivo; }
    bool pausado() const;
    double paso() const { return _paso; }
    double angulo() const;

protected:
    std::optional<AnilloFondo> anillo() const override;

private:
    void encajar(double angulo);
    void fijarAngulo(double angulo);

    EstadoContenedores* _estado;
    bool _seMueve;
    // Bajo la marca de medios quietos el reloj no corre.
    bool _relojPermitido;
    QPointF _centro;
    double _paso = 0;
    qint64 _inicioReloj;
    qint64 _ultimoTic = 0;
    bool _arrastrando = false;
    bool _ratonEncima = false;
    double _anguloPrevio = 0;
    double _velocidad = 0;
    std::optional<double> _objetivo;
    // Ya en reposo: el siguiente paso no cuenta el tiempo parado.
    bool _enReposo = true;
};
