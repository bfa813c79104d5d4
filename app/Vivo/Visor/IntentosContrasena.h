#pragma once

#include <QHash>
#include <QString>

#include <chrono>
#include <optional>

class Reloj;

// Fallos de cada contraseña de botón (por su huella) mientras corre la aplicación, nunca en disco: tras
// 5 fallos seguidos la contraseña queda cerrada 30 s. Todos los diálogos de una misma huella la comparten.
class IntentosContrasena
{
public:
    static constexpr int fallosParaCerrar = 5;
    static constexpr std::chrono::milliseconds cierre{30000};

    explicit IntentosContrasena(Reloj* reloj = nullptr);

    // La de toda la aplicación (sobre el reloj actual).
    static IntentosContrasena& global();

    // Segundos enteros que quedan de cierre, redondeados hacia arriba; 0 sin cierre.
    int espera(const QString& huella) const;
    int fallos(const QString& huella) const;
    // Un fallo más; verdadero si con él la contraseña queda cerrada.
    bool fallar(const QString& huella);
    // Acierto o fin de la cuenta atrás: la cuenta vuelve a 0.
    void olvidar(const QString& huella) { _entradas.remove(huella); }

private:
    struct Entrada
    {
        int fallos = 0;
        // Monótono del reloj hasta el que sigue cerrada.
        std::optional<std::chrono::milliseconds> hasta;
    };
    std::chrono::milliseconds ahora() const;

    Reloj* _reloj;
    QHash<QString, Entrada> _entradas;
};
