#pragma once

#include <QtGlobal>

#include <optional>

// Reloj de los rellenos que se mueven. Corre solo mientras el relleno se mueve y ningún marcador de
// medios quietos queda encima; su tiempo empieza en 0 cada vez que arranca y se congela donde estaba
// al pararse. Lo mueven los fotogramas de quien lo pinta con la hora del reloj del proyecto, y publica
// como mucho cada 13 ms.
class RelojDecorativo
{
public:
    static constexpr qint64 intervaloMinimoMs = 13;

    // Arranca o para según `seMueve` y `mediosEstaticos`; `ahoraMs` es el origen si arranca.
    void revisar(bool seMueve, bool mediosEstaticos, qint64 ahoraMs);
    bool corriendo() const { return _inicioMs.has_value(); }
    // Un fotograma en `ahoraMs`: verdadero si publicó un tiempo nuevo.
    bool fotograma(qint64 ahoraMs);
    // Segundos desde que arrancó, en la última publicación.
    double tiempo() const { return _tiempo; }

private:
    std::optional<qint64> _inicioMs;
    qint64 _ultimaMs = 0;
    double _tiempo = 0;
};
