#pragma once

#include "app_export.h"

#include "CatalogoSelector.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>

class Animacion;

namespace SelectorParametros {

class EstadoSelectorParametro;

// La lista de parámetros del selector: una sola vista que pinta solo las filas a la vista (60 px y 2
// entre filas), con una cabecera por equipo durante una búsqueda. Toques, dobles toques y el puntero
// van a quien la usa; no guarda más estado que el puntero y las animaciones de las filas que cambian.
//
//   ┌──────────────────────────────────────────────────────────────────────────┐
//   │ ☐  ┌────┐  Nombre del parámetro (marcas de búsqueda)   21,5 °C  [Lectura]│ 60
//   │    │ ic │  Descripción                                          ✎ Escrib.│
//   │    └────┘                                                                │
//   └──────────────────────────────────────────────────────────────────────────┘
class APP_EXPORT ListaParametrosSelector : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int altoFila = 60;
    static constexpr int separacion = 2;
    static constexpr int altoCabecera = 30;

    explicit ListaParametrosSelector(EstadoSelectorParametro* estado, QWidget* padre = nullptr);
    ~ListaParametrosSelector() override;

    // Lee otra vez las filas del estado (tras cada cambio).
    void refrescar();
    // Lleva la vista a que se vea la banda de la fila `posicion` (60 px por fila, sin cabeceras).
    void mostrarBanda(int posicion);
    void irArriba();

    int numeroFilas() const { return _recuento.numeroFilas(); }
    // Rectángulo de la fila `i` en coordenadas de la ventana de la lista.
    QRect rectFila(int i) const;
    // Fila bajo un punto de la ventana, si hay.
    std::optional<int> filaEn(QPoint punto) const;
    std::optional<int> encima() const { return _encima; }
    // Si la fila se pinta resaltada (marcada o, sin marcas, seleccionada).
    bool resaltada(int i) const;
    // Lo que enseña la fila como valor actual, si algo.
    std::optional<QString> valorMostrado(int i) const;
    // Filas pintadas en el último pintado (para comprobar que solo se pintan las visibles).
    int filasPintadas() const { return _pintadas; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    bool viewportEvent(QEvent* evento) override;

private:
    struct Entrada
    {
        int y = 0;
        int alto = 0;
        int fila = -1;   // índice en las filas, o -1 en una cabecera
        int equipo = -1; // en una cabecera, índice de la fila de su primer parámetro
    };
    void _disponer();
    void _animarCambios();
    double _valorResaltado(int i) const;
    double _valorCasilla(int i) const;
    void _pintarFila(QPainter& p, const QRect& r, int i);
    void _pintarCabecera(QPainter& p, const QRect& r, const ControlDravium& equipo);

    QPointer<EstadoSelectorParametro> _estado;
    Recuento _recuento;
    QList<Entrada> _entradas;
    QList<int> _entradaDeFila;
    int _altoTotal = 0;
    std::optional<int> _encima;
    // La fila del último toque: un doble toque solo usa la fila si es la misma.
    std::optional<QString> _ultimaPulsada;
    int _pintadas = 0;
    QSet<QString> _resaltadas;
    QSet<QString> _marcadas;
    QHash<QString, Animacion*> _animResaltado;
    QHash<QString, Animacion*> _animCasilla;
    Animacion* _bucle;
};

} // namespace SelectorParametros
