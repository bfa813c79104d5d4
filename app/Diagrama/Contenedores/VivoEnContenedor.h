#pragma once

#include "AnimadorHoja.h"
#include "EstadoContenedores.h"

#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Escena/EnvolturaElemento.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

// Lo que un contenedor vivo pone alrededor del elemento de uno de sus huecos: lo lleva por el anillo
// con el ángulo de giro (conservando su orientación; con `destacarArriba`, más grande cerca de arriba),
// el efecto al pasar del contenedor (`_ConEfecto`) y la animación de su hoja. Solo los que escuchan el
// ángulo de su contenedor se repintan al girar.
class VivoEnContenedor final : public EnvolturaElemento
{
public:
    static constexpr qint64 duracionEfectoMs = 200;

    // Valores del efecto al pasar en un instante.
    struct Efecto
    {
        double escala = 1;
        double subida = 0; // fracción del alto propio, hacia arriba
        double sombraOpacidad = 0, sombraDesenfoque = 0, sombraDesplazamiento = 0;
        double borde = 0; // opacidad del borde de `resaltar`
        double halo = 0;  // opacidad del halo de `resaltar`
        double opacidad = 1;
    };

    // `estado` nulo o `vivo` falso: solo la animación de la hoja. `ahora` da la hora del reloj del
    // proyecto; `pedirFotograma` pide pintar tras un cambio que llega fuera de un fotograma.
    VivoEnContenedor(std::shared_ptr<const ElementoContenedor> contenedor, PunteroElemento elemento,
                     EstadoContenedores* estado, bool vivo, std::function<qint64()> ahora,
                     std::function<void()> pedirFotograma);
    ~VivoEnContenedor() override;

    // Sigue al anillo (y con `destacarArriba` crece arriba).
    bool giraConAnillo() const { return _gira; }
    bool conEfecto() const { return _efecto; }
    // Un arrastre sobre él gira el anillo (si hay uno registrado).
    bool tomaArrastre() const { return _gira || _efecto; }
    const std::optional<double>& anguloHueco() const { return _alfa; }
    const ElementoContenedor& contenedor() const { return *_contenedor; }
    const ElementoDiagrama& elemento() const { return *_elemento; }
    EstadoContenedores* estado() const { return _estado; }

    void fijarHoja(std::optional<AnimadorHoja> hoja) { _hoja = std::move(hoja); }
    AnimadorHoja* hoja() { return _hoja ? &*_hoja : nullptr; }
    // La hoja cambió fuera de un fotograma.
    void ensuciar() { _sucio = true; }

    // Traslación (y escala) del giro `g` en coordenadas propias.
    QTransform transformacionGiro(double g) const;
    // 1 + 0.28 · max(0, cos(α + g + π/2))⁴.
    static double escalaArriba(double alfa, double g);
    Efecto efectoEn(qint64 ahoraMs) const;

    AspectoEnvoltura aspecto(qint64 ahoraMs) const override;
    bool animado(qint64 ahoraMs) const override;
    QRectF alcance(const QRectF& propio) const override;
    void pintarDebajo(QPainter& pintor, QSizeF tamano, qint64 ahoraMs) const override;
    void pintarEncima(QPainter& pintor, QSizeF tamano, qint64 ahoraMs) const override;
    void alPasar(std::optional<QPointF> local) override;
    void pintado(qint64 ahoraMs) override;

private:
    Efecto objetivo() const;
    void encimaCambio();
    double radio() const;

    std::shared_ptr<const ElementoContenedor> _contenedor;
    PunteroElemento _elemento;
    EstadoContenedores* _estado;
    std::function<qint64()> _ahora;
    std::function<void()> _pedirFotograma;
    bool _gira = false;
    bool _efecto = false;
    std::optional<double> _alfa;
    // Radio de los centros de los huecos de su hoja.
    double _radioAnillo = 0;
    QSizeF _tamano;
    std::optional<AnimadorHoja> _hoja;
    // Contexto de las conexiones a los valores que escucha.
    QObject _escucha;
    bool _sucio = true;
    qint64 _ultimaPintura = 0;
    bool _dentro = false;

    Efecto _desde;
    Efecto _hasta;
    qint64 _inicioEfecto = -duracionEfectoMs;
    // Sombra de `elevar` y halo de `resaltar`, desenfocados una vez por escala.
    mutable QImage _sombra;
    mutable QImage _halo;
    mutable double _escalaCache = 0;
};
