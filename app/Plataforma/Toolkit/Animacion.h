#pragma once

#include "app_export.h"

#include "Curva.h"
#include "Resorte.h"
#include "Suceso.h"

#include <QObject>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class Reloj;
class TickerFotogramas;

// Valor animado entre 0 y 1 (o hasta otro destino) con los fotogramas del reloj del proyecto:
// adelante/atrás con duración, hasta un valor, en vaivén o con un resorte. `valor` es el progreso
// lineal; `valorCurvado` le aplica la curva de la dirección en curso.
class APP_EXPORT Animacion : public QObject
{
    Q_OBJECT
public:
    enum class Estado
    {
        Detenida,
        Adelante,
        Atras,
        Completada,
        Descartada
    };

    explicit Animacion(std::chrono::milliseconds duracion = std::chrono::milliseconds(300),
                       QObject* padre = nullptr, Reloj* reloj = nullptr);
    ~Animacion() override;

    void setDuracion(std::chrono::milliseconds duracion) { _duracion = duracion; }
    std::chrono::milliseconds duracion() const { return _duracion; }
    // Duración al ir hacia atrás (por defecto la misma).
    void setDuracionInversa(std::chrono::milliseconds duracion) { _duracionInversa = duracion; }
    void setCurva(Curva curva) { _curva = std::move(curva); }
    void setCurvaInversa(Curva curva) { _curvaInversa = std::move(curva); }

    double valor() const { return _valor; }
    double valorCurvado() const;
    // Fija el valor sin animar (detiene lo que esté en curso).
    void setValor(double valor);
    Estado estado() const { return _estado; }
    bool animando() const;
    // Velocidad actual en unidades de valor por segundo.
    double velocidad() const { return _velocidad; }

    // Hacia 1 (o `desde`→1) y hacia 0, con la duración proporcional a lo que falta.
    void adelante(std::optional<double> desde = std::nullopt);
    void atras(std::optional<double> desde = std::nullopt);
    // Hasta `destino` en `duracion` (por defecto la que corresponda a la distancia).
    void animarHasta(double destino, std::optional<std::chrono::milliseconds> duracion = std::nullopt);
    // Adelante y atrás sin fin (`conVuelta`) o de 0 a 1 una y otra vez.
    void repetir(bool conVuelta);
    // Con un resorte hacia `destino`, desde el valor actual y la velocidad dada (por segundo).
    void animarConResorte(Resorte resorte, double destino, double velocidadInicial = 0.0);
    void detener();

    // Espera el fin del recorrido en curso (en seguida si no hay ninguno). Reanuda en el hilo de la
    // interfaz; si la animación se destruye antes, reanuda igualmente.
    QCoro::Task<> esperarFin();

signals:
    void cambiado(double valor);
    void estadoCambiado(Animacion::Estado estado);
    // Fin de un recorrido (no se emite al detener ni en `repetir`).
    void terminada();

private:
    void arrancar(double destino, std::chrono::milliseconds duracion, Estado direccion);
    void alFotograma(std::chrono::milliseconds transcurrido);
    void terminar(Estado estado);
    void detenerRecorrido();
    void cambiarEstado(Estado estado);

    TickerFotogramas* _ticker;
    std::chrono::milliseconds _duracion;
    std::optional<std::chrono::milliseconds> _duracionInversa;
    Curva _curva;
    std::optional<Curva> _curvaInversa;
    double _valor = 0.0;
    double _velocidad = 0.0;
    Estado _estado = Estado::Detenida;
    enum class Modo
    {
        Ninguno,
        Tramo,
        Resorte,
        Repetir
    };
    Modo _modo = Modo::Ninguno;
    double _desde = 0.0, _hasta = 0.0;
    std::chrono::milliseconds _duracionTramo{0};
    bool _conVuelta = false;
    std::optional<SimulacionResorte> _resorte;
    Suceso<bool> _fin;
};
