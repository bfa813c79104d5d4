#pragma once

#include "app_export.h"

#include "NavItem.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// Modelo de filas del menú lateral: una fila por pestaña y una cabecera delante de cada grupo, sus
// altos y huecos, y la posición y el alto del indicador de selección. Puro: no pinta nada.
class APP_EXPORT ModeloMenuLateral
{
public:
    struct Fila
    {
        std::optional<int> indice; // ninguno: cabecera de grupo
        std::optional<GrupoNav> grupo;
        bool esCabecera() const { return !indice.has_value(); }
        bool operator==(const Fila&) const = default;
    };
    struct Huecos
    {
        double arriba = 0;
        double abajo = 0;
    };

    static constexpr double rellenoLista = 14;
    static constexpr double altoFila = 48;
    static constexpr double altoFilaGrupo = 38;
    static constexpr double espacioBajoFila = 4;
    static constexpr double huecoGrupo = 5;

    ModeloMenuLateral(std::vector<NavItem> items, QSet<QString> gruposAbiertos);

    const std::vector<NavItem>& items() const { return _items; }
    const std::vector<Fila>& filas() const { return _filas; }
    bool grupoAbierto(const QString& grupo) const { return _abiertos.contains(grupo); }

    bool visible(const Fila& fila) const;
    static double alto(const Fila& fila);
    // Huecos de cada fila visible, en el orden de las filas visibles.
    std::vector<Huecos> huecos() const;
    std::vector<Fila> filasVisibles() const;
    // La fila es la de la pestaña, o la cabecera de su grupo cerrado.
    bool esFilaDe(const Fila& fila, int indice) const;

    double indicadorArriba(int indice) const;
    double indicadorAlto(int indice) const;
    // Alto de todas las filas visibles con el relleno de arriba y abajo.
    double altoTotal() const;
    // Cima de la fila dada (por su posición en `filas`) en la suma que usa el indicador, si es visible.
    std::optional<double> arribaDeFila(int posicionFila) const;

    // Pestaña a la que lleva la rueda desde `actual`: +1 si el desplazamiento vertical es positivo,
    // −1 si no, saltando las pestañas de grupos cerrados; ninguna si se sale de las pestañas.
    std::optional<int> pasoRueda(int actual, double deltaVertical) const;

    // Pestañas de un grupo, en orden.
    std::vector<int> pestanasDeGrupo(const QString& grupo) const;

private:
    std::vector<NavItem> _items;
    QSet<QString> _abiertos;
    std::vector<Fila> _filas;
};
