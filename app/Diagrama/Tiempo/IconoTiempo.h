#pragma once

#include "app_export.h"

#include "CieloTiempo.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

class QPainter;

// El icono pintado de un cielo (`IconoTiempo` con su pintor `_PintorTiempo`): sol o luna, nubes, lluvia,
// aguanieve o nieve, niebla y rayo en un cuadrado de 100 × 100 unidades, en la fase t (0 ≤ t < 1) de su
// vuelta de 8 s; quieto, en t = 0,3. Las sombras de las nubes y de la luna y el resplandor del rayo van
// desenfocados: QPainter no desenfoca, así que en la trama cada pieza que no cambia de forma (una nube con
// su sombra, la luna con la suya, el disco y el halo del sol, el rayo y su resplandor) se pinta una vez por
// tamaño en el dispositivo en una imagen, y en cada fotograma se compone donde toque (las nubes derivan de
// lado); solo lo pequeño que cambia (rayos del sol, estrellas, gotas, copos, niebla) se traza cada vez. En
// la ruta vectorial no se guarda nada: cada capa se desenfoca al pintarla.
class APP_EXPORT IconoTiempo
{
public:
    static constexpr qint64 vueltaMs = 8000;
    static constexpr double faseQuieta = 0.3;

    explicit IconoTiempo(std::optional<QString> simbolo = std::nullopt);

    // Otro símbolo: otro cielo (y otras capas) solo si cambia lo que describe.
    void fijarSimbolo(const std::optional<QString>& simbolo);
    const CieloTiempo& cielo() const { return _cielo; }

    // La fase de la vuelta en ese instante del reloj del proyecto.
    static double fase(qint64 tiempoMs);

    // Pinta el icono en `caja` (el mayor cuadrado centrado en ella). `sinCaches`: desenfoca cada capa al
    // pintarla (SVG, impresión y la referencia de la medida).
    void pintar(QPainter& pintor, const QRectF& caja, double t, bool sinCaches = false);

    // Piezas guardadas hechas (para ver que un fotograma nuevo no rehace ninguna).
    int capasHechas() const { return _hechas; }
    void olvidarCaches() { _capas.clear(); }

private:
    struct Capa
    {
        int clave = 0;
        double escala = 0;
        QImage imagen;
        QPointF origen; // en unidades del icono
    };
    friend class PintorTiempoCapas;
    // La pieza `clave` a esa escala, hecha con `pintar` (en unidades, con `limites` en la imagen) si falta.
    template <typename F> const Capa& capa(int clave, double escala, const QRectF& limites, F&& pintar);

    CieloTiempo _cielo;
    std::vector<Capa> _capas;
    int _hechas = 0;
};
