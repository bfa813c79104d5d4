#pragma once

#include "app_export.h"

#include "ModeloMenuLateral.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>

class Animacion;
class QScrollArea;
class QVBoxLayout;

namespace MenuLateralInterno {
class ContenedorFilas;
class SidebarButton;
class AnimatedLogo;
} // namespace MenuLateralInterno

// Menú lateral de la disposición ancha: el logo, las filas de pestañas con el grupo "Herramientas",
// el indicador de selección que se desliza con un resorte, y un pie que pone la pantalla principal
// (gráficas ancladas, banner de personificación, panel de avisos). Cambia de ancho (260 / 84) al
// contraerse. Informa de lo que pide el usuario; quien lo usa decide.
//
//   ┌──────────────┐
//   │    [logo]    │
//   ├──────────────┤ ← sombra hacia abajo
//   │ ▐ Inicio     │ ← indicador (lente)
//   │   ...        │
//   │ ⚒ Herramien. │ ┐ tarjeta del grupo abierto
//   │  ├ Escáner   │ │ con su árbol
//   │  ╰ QR        │ ┘
//   │   Ajustes    │
//   ├──────────────┤
//   │ pie          │
//   └──────────────┘
class APP_EXPORT MenuLateral : public QWidget
{
    Q_OBJECT
public:
    static constexpr int anchoExpandido = 260;
    static constexpr int anchoColapsado = 84;

    explicit MenuLateral(QWidget* padre = nullptr);
    ~MenuLateral() override;

    void setItems(std::vector<NavItem> items);
    void setIndiceActual(int indice);
    void setGruposAbiertos(QSet<QString> abiertos);
    void setColapsado(bool colapsado);
    // La animación de entrada de las filas (600 ms); se reproduce una vez.
    void reproducirEntrada();
    // Pone el pie (lo que va bajo las filas); el menú pasa a ser su dueño.
    void setPie(QWidget* pie);

    const ModeloMenuLateral& modelo() const { return *_modelo; }
    int indiceActual() const { return _indiceActual; }
    bool colapsado() const { return _colapsado; }
    // Valores del indicador tal como se pintan ahora.
    double indicadorArriba() const;
    double indicadorAlto() const;
    // Las filas caben sin desplazarse (la rueda cambia de pestaña).
    bool filasCaben() const;
    // Ancho animado en curso.
    int anchoAnimado() const;
    // Fila de una pestaña (o de una cabecera, por su etiqueta) para pulsarla.
    QWidget* filaDe(int indice) const;
    QWidget* cabeceraDe(const QString& grupo) const;
    QWidget* logo() const;

signals:
    void navegar(int indice);
    void alternarGrupo(const QString& grupo);
    void anchoCambiado(int ancho);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    friend class MenuLateralInterno::ContenedorFilas;
    void reconstruirFilas();
    void colocarFilas();
    void moverIndicador(bool conResorte);
    Animacion* animacionGrupo(const QString& grupo);
    double aperturaGrupo(const QString& grupo) const;

    std::vector<NavItem> _items;
    QSet<QString> _abiertos;
    std::unique_ptr<ModeloMenuLateral> _modelo;
    int _indiceActual = 0;
    bool _colapsado = false;

    MenuLateralInterno::AnimatedLogo* _logo;
    QScrollArea* _desplazable;
    MenuLateralInterno::ContenedorFilas* _contenedor;
    QWidget* _sombraFilas;
    QVBoxLayout* _columna;
    QPointer<QWidget> _pie;
    std::vector<MenuLateralInterno::SidebarButton*> _botones;

    Animacion* _indicador;     // arriba del indicador (resorte)
    Animacion* _altoIndicador; // 320 ms hacia el alto de la fila
    double _altoDesde = 48, _altoHasta = 48;
    Animacion* _entrada;
    Animacion* _ancho;
    int _anchoDesde = anchoExpandido, _anchoHasta = anchoExpandido;
    std::map<QString, Animacion*> _ctrlsGrupo;
};
