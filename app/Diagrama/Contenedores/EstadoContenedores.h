#pragma once

#include "Plataforma/Toolkit/ValorObservable.h"

#include <QHash>
#include <QPointF>
#include <QString>

#include <memory>
#include <optional>

// Lo que registra un anillo vivo para que los elementos de sus huecos lo giren: un arrastre (posición
// en la pantalla) que empieza, se mueve y se suelta con una velocidad angular (rad/s), y llevar un
// hueco (su ángulo en radianes) arriba.
class ControlGiro
{
public:
    virtual ~ControlGiro() = default;
    virtual void empezar(QPointF punto) = 0;
    virtual void mover(QPointF punto) = 0;
    virtual void soltar(double velocidad) = 0;
    virtual void llevarArriba(double anguloHueco) = 0;
};

// Estado compartido de los contenedores de una pantalla pintada, por id de contenedor: el ángulo de
// giro (radianes, empieza en 0), el elemento de un hueco bajo el puntero, el anillo que lo gira y el
// último elemento traído arriba al pasar.
class EstadoContenedores
{
public:
    using Giro = ValorObservable<double>;
    using Encima = ValorObservable<std::optional<QString>>;

    EstadoContenedores() = default;
    EstadoContenedores(const EstadoContenedores&) = delete;
    EstadoContenedores& operator=(const EstadoContenedores&) = delete;

    // Se crean en la primera petición.
    Giro& giro(const QString& contenedor);
    Encima& encima(const QString& contenedor);
    // Sin crear.
    Giro* giroSiHay(const QString& contenedor) const;

    ControlGiro* control(const QString& contenedor) const { return _controles.value(contenedor, nullptr); }
    void registrar(const QString& contenedor, ControlGiro* control)
    {
        _controles.insert(contenedor, control);
    }
    // Solo si el registrado es ese.
    void quitar(const QString& contenedor, const ControlGiro* control);

    std::optional<QString> traidoArriba(const QString& contenedor) const;
    void fijarTraidoArriba(const QString& contenedor, std::optional<QString> elemento);

private:
    QHash<QString, std::shared_ptr<Giro>> _giros;
    QHash<QString, std::shared_ptr<Encima>> _encimas;
    QHash<QString, ControlGiro*> _controles;
    QHash<QString, QString> _traidos;
};
