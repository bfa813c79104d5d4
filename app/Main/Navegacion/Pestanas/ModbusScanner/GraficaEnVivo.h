#pragma once

#include "app_export.h"

#include "GraficaMapeadoController.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class Animacion;
class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// Las cuentas de las gráficas en vivo de un esclavo (la de la ventana flotante y la miniatura de la tarjeta
// anclada), sin widgets.
namespace GeometriaGrafica {

struct Rango
{
    double min = 0;
    double max = 1;
    bool operator==(const Rango&) const = default;
};

// El eje vertical común: del menor al mayor valor de todas las muestras, ensanchado por cada lado con lo
// mayor de su 12 % y 0,5. Ninguno sin muestras.
APP_EXPORT std::optional<Rango> rangoVertical(const std::vector<SerieGraficaVivo>& series);
// El horizontal sigue los datos: del primer al último `t`; con un solo instante, ese ± 0,5 s.
APP_EXPORT std::optional<Rango> rangoHorizontal(const std::vector<SerieGraficaVivo>& series);
APP_EXPORT QPointF aPantalla(double t, double valor, const Rango& x, const Rango& y, const QRectF& area);

struct Toque
{
    int serie = 0;
    int muestra = 0;
    QPointF punto;
};
// El punto más cercano en línea recta a `puntero`, a `radio` píxeles como mucho.
APP_EXPORT std::optional<Toque> masCercano(const std::vector<SerieGraficaVivo>& series, const Rango& x,
                                           const Rango& y, const QRectF& area, QPointF puntero, double radio);
// Filas de la leyenda: los chips y la celda de añadir, cuatro por fila.
APP_EXPORT int filasLeyenda(int numeroSeries);
// Su etiqueta, o "#" y la dirección.
APP_EXPORT QString etiquetaSerie(const SerieGraficaVivo& serie);
// El radio del punto tocado según su aparición (0..1, curvada con ease-out-back).
APP_EXPORT double radioPuntoTocado(double aparicion);

} // namespace GeometriaGrafica

// Un chip de la leyenda: el color, la etiqueta, el último valor (o "—") y la cruz que la quita. Aparece
// creciendo en 260 ms.
class APP_EXPORT ChipSerieGrafica : public QWidget
{
    Q_OBJECT
public:
    explicit ChipSerieGrafica(QWidget* padre = nullptr);
    void fijar(const SerieGraficaVivo& serie, std::function<void()> onQuitar);
    const SerieGraficaVivo& serie() const { return _serie; }
    QString textoValor() const;
    QRectF rectCerrar() const;
    QSize sizeHint() const override { return {96, 30}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    SerieGraficaVivo _serie;
    std::function<void()> _onQuitar;
    Animacion* _aparicion;
};

// El área de líneas de la gráfica en vivo, 160 px de alto, con el toque del puntero.
class APP_EXPORT AreaGraficaEnVivo : public QWidget
{
    Q_OBJECT
public:
    static constexpr double bandaEtiquetas = 42;
    static constexpr double radioToque = 20;

    explicit AreaGraficaEnVivo(QWidget* padre = nullptr);
    void fijar(const std::vector<SerieGraficaVivo>& series);
    QRectF areaLineas() const;
    // El rango vertical que se dibuja ahora (anima 200 ms hacia el de los datos).
    std::optional<GeometriaGrafica::Rango> rangoDibujado() const;
    const std::optional<ClaveSerieGrafica>& tocada() const { return _tocada; }
    const std::optional<GeometriaGrafica::Toque>& toque() const { return _toque; }
    QSize sizeHint() const override { return {400, 160}; }
    // El pintado de las líneas (también el de la medida de velocidad).
    void pintar(QPainter& p);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    void alTocar(QPointF puntero);

    std::vector<SerieGraficaVivo> _series;
    std::optional<GeometriaGrafica::Rango> _rangoDesde;
    std::optional<GeometriaGrafica::Rango> _rangoHasta;
    Animacion* _cambio;
    Animacion* _pop;
    std::optional<ClaveSerieGrafica> _tocada;
    std::optional<GeometriaGrafica::Toque> _toque;
};

// La gráfica en vivo de un esclavo en su ventana flotante: las líneas, la leyenda de chips con la celda
// para añadir una dirección a mano, el panel de esa dirección con su estado y la nota de los ejes mezclados.
// La ventana la rehace con `fijar` a cada aviso del controlador.
class APP_EXPORT GraficaEnVivo : public QWidget
{
    Q_OBJECT
public:
    struct Entrada
    {
        std::vector<SerieGraficaVivo> series;
        std::optional<DireccionModbus> pendiente;
        std::optional<QString> error;
    };

    explicit GraficaEnVivo(QWidget* padre = nullptr);
    ~GraficaEnVivo() override;

    std::function<void(const ClaveSerieGrafica&)> onQuitar;
    std::function<void(int tipo, int direccion)> onAgregarDireccion;
    // Su alto cambió (el panel de la dirección a mano se abre o se cierra).
    std::function<void()> alCambiarAlto;

    void fijar(Entrada entrada);

    // Lo que ve el usuario, para las pruebas y la ventana.
    AreaGraficaEnVivo* area() const { return _area; }
    QString textoEspera() const;
    bool conNota() const;
    int filasLeyenda() const;
    std::vector<ChipSerieGrafica*> chips() const;
    QWidget* celdaAgregar() const { return _celdaAgregar; }
    bool panelAbierto() const { return _panelManual; }
    void alternarPanel();
    int tipoManual() const { return _tipoManual; }
    void fijarTipoManual(int tipo);
    QLineEdit* campoDireccion() const { return _campo; }
    QWidget* botonTipo(int tipo) const;
    QWidget* botonConfirmar() const { return _confirmar; }
    // El texto de la línea de estado del panel ("" si no hay).
    QString textoEstado() const;
    void confirmarDireccionManual();

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void reconstruirLeyenda();
    void colocarLeyenda();
    void actualizarPanel();

    Entrada _entrada;
    AreaGraficaEnVivo* _area;
    QLabel* _espera;
    QWidget* _leyenda;
    // Las celdas de la leyenda (los chips y la de añadir), colocadas a mano por filas de cuatro.
    std::vector<QWidget*> _celdas;
    int _filas = 1;
    QWidget* _celdaAgregar;
    QWidget* _panel;
    Animacion* _altoPanel;
    std::map<int, QWidget*> _botonesTipo;
    QLineEdit* _campo;
    QWidget* _confirmar;
    QLabel* _estado;
    QLabel* _nota;
    std::map<ClaveSerieGrafica, QPointer<ChipSerieGrafica>> _chips;
    std::vector<ClaveSerieGrafica> _clavesLeyenda;
    bool _panelManual = false;
    int _tipoManual = 3;
};
