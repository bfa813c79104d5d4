#pragma once

#include "app_export.h"

#include "HerramientaInsertar.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class CuadriculaInsertar;
class FichasInsertar;
class LateralInsertar;
class QLineEdit;
class QScrollArea;
class QScrollBar;

class BotonGlifoPanel;
class CampoBusquedaPanel;
namespace PanelInsertarInterno {
class Pie;
} // namespace PanelInsertarInterno

// El panel del menú de insertar: el campo de búsqueda, las secciones (la barra lateral desde 600 px de
// ancho, las fichas por debajo), la cuadrícula de tarjetas, el pie con la herramienta resaltada y el teclado
// entero desde el campo. No sabe nada de diagramas: solo avisa de la herramienta elegida (una con acción) y
// de que quiere cerrarse. Cada apertura del menú hace uno nuevo.
//
//   ┌──────────┬──────────────────────────────────────┐
//   │ Insertar │ [🔍 Buscar qué insertar…      ]  ✕   │  cabecera
//   │ Todo   33│  BÁSICOS                             │
//   │ …        │  [tarjeta] [tarjeta] [tarjeta]       │  cuadrícula (se desplaza)
//   │ SECCIONES│  …                                   │
//   │ Básicos 9│                                      │
//   │ [Tab] …  │  ✦ Texto  Título o etiqueta  [Intro] │  pie
//   └──────────┴──────────────────────────────────────┘
class APP_EXPORT PanelInsertar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int anchoConLateral = 600;
    static constexpr int radio = 22;

    PanelInsertar(QList<HerramientaInsertar> herramientas,
                  std::function<void(const HerramientaInsertar&)> alElegir, std::function<void()> alCerrar,
                  QWidget* padre = nullptr);
    ~PanelInsertar() override;

    QLineEdit* busqueda() const;
    const QString& consulta() const { return _consulta; }
    const QString& seccion() const { return _seccion; }
    int resaltado() const { return _resaltado; }
    int columnas() const { return _columnas; }
    // Índices (en la lista de herramientas) de las visibles, en su orden.
    const QList<int>& visibles() const { return _visibles; }
    const QList<HerramientaInsertar>& herramientas() const { return _herramientas; }
    bool lateralVisible() const;
    CuadriculaInsertar* cuadricula() const { return _cuadricula; }
    QScrollArea* areaCuadricula() const { return _area; }
    LateralInsertar* lateral() const { return _lateral; }
    FichasInsertar* fichas() const { return _fichas; }
    QWidget* botonCerrar() const;
    // Lo que dice el pie (nombre, dos espacios, descripción) y cuántas veces cambió su herramienta.
    QString textoPie() const;
    int generacionPie() const;
    // El mensaje de la cuadrícula vacía ("Sin resultados para «…»", "Aquí saldrá lo que insertes").
    QString textoVacio() const;

    // Ir a una sección: la búsqueda se vacía, la primera resaltada y la cuadrícula arriba.
    void irA(const QString& seccion);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void alCambiarTexto(const QString& texto);
    void confirmar();
    void mover(int paso);
    void fijarResaltado(int indice);
    void elegir(int indice);
    void reconstruir();
    void rehacerSecciones();
    void colocar();
    void colocarCuadricula();
    void actualizarPie();

    QList<HerramientaInsertar> _herramientas;
    std::function<void(const HerramientaInsertar&)> _alElegir;
    std::function<void()> _alCerrar;
    CampoBusquedaPanel* _campo;
    BotonGlifoPanel* _cerrar;
    LateralInsertar* _lateral;
    FichasInsertar* _fichas;
    QScrollArea* _area;
    QScrollBar* _barra;
    CuadriculaInsertar* _cuadricula;
    PanelInsertarInterno::Pie* _pie;
    QString _consulta;
    QString _seccion = MenuInsertar::seccionTodas;
    int _resaltado = 0;
    int _columnas = 4;
    QList<int> _visibles;
    bool _agrupada = false;
};
