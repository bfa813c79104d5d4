#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QHashFunctions>

// Recorte de un medio: bordes como fracciones de su ancho y alto, y la proporción ancho ÷ alto
// del medio entero medida al recortar.
class RecorteImagen
{
public:
    RecorteImagen(double izquierda = 0.0, double arriba = 0.0, double derecha = 1.0, double abajo = 1.0,
                  double proporcion = 1.0)
        : _izquierda(izquierda), _arriba(arriba), _derecha(derecha), _abajo(abajo), _proporcion(proporcion)
    {}

    double izquierda() const { return _izquierda; }
    double arriba() const { return _arriba; }
    double derecha() const { return _derecha; }
    double abajo() const { return _abajo; }
    double proporcion() const { return _proporcion; }

    // Proporción ancho ÷ alto de la parte recortada.
    double proporcionRecorte() const { return _proporcion * (_derecha - _izquierda) / (_abajo - _arriba); }

    bool operator==(const RecorteImagen&) const = default;

    static RecorteImagen desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    double _izquierda;
    double _arriba;
    double _derecha;
    double _abajo;
    double _proporcion;
};

inline size_t qHash(const RecorteImagen& r, size_t semilla = 0)
{
    return qHashMulti(semilla, r.izquierda(), r.arriba(), r.derecha(), r.abajo(), r.proporcion());
}
