#pragma once

#include "app_export.h"

#include "VarianteIcono.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// Variante que se muestra, compartida con su definición: vive lo que viva esta.
using PunteroVariante = std::shared_ptr<const VarianteIcono>;

// Fases de las animaciones de un icono: de cada clave de animación a su fase en [0, 1), y el tiempo
// del icono del fotograma anterior. Las fases nunca se quitan.
class APP_EXPORT MotorIcono
{
public:
    static constexpr double pasoMaximo = 0.1;

    // Paso del fotograma: el tiempo menos el anterior, entre 0 y 0.1 s (0 en el primero). Lo guarda.
    double paso(double tiempo);
    // Avanza la fase de la clave en velocidad · dt (ciclos por segundo) y da la fase para dibujar:
    // la parte fraccionaria de la guardada más `retraso`.
    double fase(const QString& clave, double velocidad, double dt, double retraso);
    // Fase guardada de la clave (sin retraso), o nada si aún no se dibujó.
    std::optional<double> guardada(const QString& clave) const;
    // Todas las fases guardadas; fijarlas deja el motor como otro que pintó lo mismo.
    const QHash<QString, double>& fases() const { return _fases; }
    void fijarFases(QHash<QString, double> fases) { _fases = std::move(fases); }

private:
    QHash<QString, double> _fases;
    std::optional<double> _anterior;
};

// Estado animado de un icono mostrado: el tiempo del icono (segundos, solo crece), el reloj por
// fotogramas (del lienzo de la vista, a lo sumo un paso cada 13 ms) y el morfo de 0.9 s desde la
// variante anterior cuando la entrada cambia de objeto.
class APP_EXPORT EstadoIconoAnimado
{
public:
    static constexpr double duracionMorfo = 0.9;
    static constexpr qint64 minimoEntrePasosMs = 13;

    struct Entrada
    {
        PunteroVariante variante;
        // Id de la definición; solo distingue un cambio de icono de un cambio de estado.
        std::optional<QString> icono;
        // Quieta: sin reloj ni morfo.
        bool quieta = false;
    };

    // La vista empieza, con su entrada y si el ambiente deja mover.
    void iniciar(Entrada entrada, bool movimientoPermitido, qint64 ahoraMs);
    // Entrada nueva: otra variante (otro objeto) empieza un morfo si se puede mover.
    void fijar(Entrada entrada, qint64 ahoraMs);
    // El ambiente cambió (reducir movimiento).
    void fijarMovimiento(bool permitido, qint64 ahoraMs);
    // Un fotograma del reloj: verdadero si el tiempo del icono cambió (hay que repintarlo).
    bool paso(qint64 ahoraMs);
    // Con el reloj en marcha, ¿tomaría un paso en ese instante?
    bool tomaria(qint64 ahoraMs) const;
    // La vista se va: suelta el reloj.
    void detener();

    bool corriendo() const { return _reloj.has_value(); }
    double tiempo() const { return _tiempo; }
    bool enMorfo() const { return _morfo.has_value(); }
    // Progreso suavizado del morfo (cúbica de entrada y salida); 1 sin morfo.
    double progreso() const;
    const Entrada& entrada() const { return _entrada; }
    // Variante que se deja en el morfo en curso, o nula.
    const VarianteIcono* saliente() const { return _morfo ? _morfo->saliente.get() : nullptr; }
    bool iconoCambiado() const { return _morfo && _morfo->iconoCambiado; }
    MotorIcono& motor() { return _motor; }

private:
    bool mover() const { return _movimiento && !_entrada.quieta; }
    void actualizar(qint64 ahoraMs);

    struct RelojIcono
    {
        qint64 inicioMs = 0;
        double base = 0;
        qint64 ultimoMs = 0;
    };
    struct Morfo
    {
        PunteroVariante saliente;
        bool iconoCambiado = false;
        double inicio = 0;
    };

    Entrada _entrada;
    bool _movimiento = true;
    double _tiempo = 0;
    std::optional<RelojIcono> _reloj;
    std::optional<Morfo> _morfo;
    MotorIcono _motor;
};
