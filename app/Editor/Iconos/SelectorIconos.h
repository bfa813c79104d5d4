#pragma once

// El selector de iconos del editor (`elegirIcono`): el icono de un elemento, el centro de una gráfica, las
// entradas de una leyenda, los pines de un mapa y los puntos 3D lo abren con el icono que tienen y reciben
// el id del elegido. No toca ningún documento.

#include "app_export.h"

#include "Diagrama/Iconos/CatalogoIconos.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class Animacion;
class BotonGlifoPanel;
class CampoBusquedaPanel;
class CuadriculaIconos;
class EfectoEntradaPanel;
class EstadosIcono;
class FichasInsertar;
class LateralInsertar;
class QLineEdit;
class QScrollArea;
class QScrollBar;
class RegistroIconos;
namespace SelectorIconosInterno {
class Pie;
} // namespace SelectorIconosInterno

// Lo que decide el selector, sin widgets: grupos, búsqueda, recientes y la cuadrícula.
namespace SelectorIconos {

inline const QString grupoTodos = QStringLiteral("__todos__");
inline const QString grupoRecientes = QStringLiteral("__recientes__");
inline constexpr int maximoRecientes = 8;
inline constexpr int anchoConLateral = 600;

// Los ids elegidos en esta ejecución, el más reciente primero (a lo sumo 8; no se guardan). Los comparten
// todos los selectores.
APP_EXPORT const QStringList& _recientes();
// Quita el id de donde esté y lo pone delante; con más de 8, se va el último.
APP_EXPORT void anotarReciente(const QString& id);
APP_EXPORT void olvidarRecientes();

// Todos los iconos de los grupos, en su orden.
APP_EXPORT QList<PunteroIcono> _todosLosIconos(const QList<GrupoIconos>& grupos);
// Por cada reciente, el primer icono con su id; los que ya no están, fuera.
APP_EXPORT QList<PunteroIcono> _recientesVisibles(const QList<PunteroIcono>& todos);
// ¿Está la consulta (ya normalizada) en el texto de búsqueda del icono (nombre, id con espacios, grupo y
// nombres de sus estados)? La vacía casa con todos.
APP_EXPORT bool _coincide(const DefinicionIcono& icono, const QString& consulta);
// Con consulta, los que casan, de todos los grupos; sin ella, los del grupo.
APP_EXPORT QList<PunteroIcono> _visibles(const QList<GrupoIconos>& grupos, const QString& consulta,
                                         const QString& grupo);
// El orden de Tab: "__todos__", "__recientes__" si hay recientes que se vean, y los grupos.
APP_EXPORT QStringList _grupos(const QList<GrupoIconos>& grupos);
// La clave siguiente (o la anterior) a `grupo` en ese orden, dando la vuelta.
APP_EXPORT QString grupoVecino(const QStringList& orden, const QString& grupo, bool adelante);

// Columnas de una cuadrícula de ese ancho: max(1, ⌊(ancho − 32 + 10) / 128⌋); y el ancho de cada tarjeta.
APP_EXPORT int columnasPara(double ancho);
APP_EXPORT double anchoTarjeta(double ancho, int columnas);
// Dónde va el panel en una ventana de ese tamaño: ancho min(W − 32, 880), alto min(H − 110, 600),
// centrado y arriba a max(16, min(76, H − h − 16)).
APP_EXPORT QRect geometriaPanel(QSize ventana);

} // namespace SelectorIconos

// Abre el selector sobre la ventana de `contexto` con el icono `actual` y espera: el id elegido (ya
// anotado entre los recientes) o nada si se cierra sin elegir. Reanuda en el bucle de eventos.
APP_EXPORT QCoro::Task<std::optional<QString>> elegirIcono(QWidget* contexto,
                                                           std::optional<QString> actual = std::nullopt);

// El panel del selector: el campo de búsqueda, los grupos (la barra lateral desde 600 de ancho, las fichas
// por debajo), la cuadrícula de tarjetas, el pie con los estados del resaltado y el teclado entero desde el
// campo. Lee el catálogo del registro en cada reconstrucción y se rehace, con su estado, cuando el
// registro avisa. Solo avisa del icono elegido y de que quiere cerrarse.
//
//   ┌────────────┬────────────────────────────────────────┐
//   │ Elegir ico…│ [🔍 Buscar icono o estado…        ]  ✕  │  cabecera
//   │ Todos    60│  ▣ GENERAL  ·  31  ──────────────────  │
//   │ GRUPOS     │  [tarjeta] [tarjeta] [tarjeta] …       │  cuadrícula (se desplaza)
//   │ General  31│                                        │
//   │ [Tab] …    │  ⚙ Bomba  (Parada · 0) (En marcha · 1)  [Intro] elegir │  pie
//   └────────────┴────────────────────────────────────────┘
class APP_EXPORT PanelSelectorIconos : public QWidget
{
    Q_OBJECT
public:
    static constexpr int radio = 22;
    static constexpr int altoPie = 64;

    PanelSelectorIconos(std::optional<QString> actual, std::function<void(const QString&)> alElegir,
                        std::function<void()> alCerrar, RegistroIconos* registro = nullptr,
                        QWidget* padre = nullptr);
    ~PanelSelectorIconos() override;

    QLineEdit* busqueda() const;
    const QString& consulta() const { return _consulta; }
    const QString& grupo() const { return _grupo; }
    int resaltado() const { return _resaltado; }
    int columnas() const { return _columnas; }
    const QList<PunteroIcono>& visibles() const { return _visibles; }
    // El orden de Tab de ahora.
    QStringList ordenGrupos() const;
    bool lateralVisible() const;
    CuadriculaIconos* cuadricula() const { return _cuadricula; }
    QScrollArea* areaCuadricula() const { return _area; }
    LateralInsertar* lateral() const { return _lateral; }
    FichasInsertar* fichas() const { return _fichas; }
    QWidget* botonCerrar() const;
    QWidget* pie() const;
    // La vista de estados del pie (nula sin resaltado) y cuántas veces cambió su icono.
    EstadosIcono* estados() const;
    int generacionPie() const;
    // El mensaje de la cuadrícula vacía.
    QString textoVacio() const;

    // Ir a un grupo: la búsqueda se vacía, el primero resaltado y la cuadrícula arriba.
    void irA(const QString& grupo);
    // Lee otra vez el catálogo (el registro cambió), con la búsqueda, el grupo y el resaltado de antes.
    void reconstruir();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    bool _tecla(QKeyEvent* evento);
    void alCambiarTexto(const QString& texto);
    void _confirmar();
    void _mover(int paso);
    void fijarResaltado(int indice);
    void _elegir(int indice);
    void rehacerGrupos();
    void colocar();
    void colocarCuadricula();
    void actualizarPie();

    std::optional<QString> _actual;
    std::function<void(const QString&)> _alElegir;
    std::function<void()> _alCerrar;
    QPointer<RegistroIconos> _registro;
    CampoBusquedaPanel* _campo;
    BotonGlifoPanel* _cerrar;
    LateralInsertar* _lateral;
    FichasInsertar* _fichas;
    QScrollArea* _area;
    QScrollBar* _barra;
    CuadriculaIconos* _cuadricula;
    SelectorIconosInterno::Pie* _pie;
    QList<GrupoIconos> _porGrupo;
    QString _consulta;
    QString _grupo = SelectorIconos::grupoTodos;
    int _resaltado = 0;
    int _columnas = 5;
    QList<PunteroIcono> _visibles;
};

// El marco del selector, sobre la ventana entera (lo de detrás lo desenfoca y vela la ruta): la sombra del
// panel y el panel en su sitio, que entra bajando desde el 2,5 % de su alto y creciendo de 0,97 a 1 sobre
// el centro de su borde de arriba (260 ms). Un clic fuera del panel cierra sin resultado.
class APP_EXPORT MarcoSelectorIconos : public QWidget
{
    Q_OBJECT
public:
    explicit MarcoSelectorIconos(std::optional<QString> actual, RegistroIconos* registro = nullptr,
                                 QWidget* padre = nullptr);
    ~MarcoSelectorIconos() override;

    PanelSelectorIconos* panel() const { return _panel; }
    // Progreso de la entrada del panel (0 a 1, sin curva).
    double progreso() const;
    // Cierra la ruta con ese id (anotado entre los recientes) o sin resultado.
    void cerrar(std::optional<QString> id);

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void alAnimar();

    PanelSelectorIconos* _panel;
    Animacion* _entrada;
    QPointer<EfectoEntradaPanel> _efecto;
    bool _cerrando = false;
    bool _enfocado = false;
};
