#pragma once

#include "app_export.h"

#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class EfectoShell;
class GraficaMapeadoController;
class ListaRegistrosMapeado;
class QLabel;
class QLineEdit;
class QPushButton;
class VentanaMapeadoController;

// El panel esmerilado de 560 × 680 de una ventana de mapeado (o de librería) sobre la pestaña del escáner:
// la cabecera con exportar, comparar y cerrar, el chip de la comparación, los tipos y el rango, leer y el
// modo en vivo, las líneas de estado y la lista de registros. Lo que hace es del estado de la ventana; el
// panel lo dibuja tras cada aviso. Se arrastra por su fondo sin salirse del área, cualquier pulsación lo trae
// al frente, aparece creciendo (320 ms) y se cierra encogiéndose (200 ms) antes de avisar con `onCerrado`.
class APP_EXPORT VentanaMapeadoFlotante final : public QWidget
{
    Q_OBJECT
public:
    using AgregarSerie = std::function<void(int tipo, int direccion, int mascara,
                                            std::optional<QString> etiqueta, QPoint punto)>;

    VentanaMapeadoFlotante(VentanaMapeadoController* estado, QSize tamanoArea,
                           std::function<GraficaMapeadoController*(int esclavo)> controladorGraficaDe = {},
                           QWidget* padre = nullptr);
    ~VentanaMapeadoFlotante() override;

    std::function<void()> onCerrar;
    std::function<void()> onCerrado;
    std::function<void()> onTraerAlFrente;
    AgregarSerie onAgregarSerie;

    VentanaMapeadoController* estado() const { return _estado; }
    void fijarTamanoArea(QSize tamano);
    // Con `cerrando` juega su cierre y avisa al acabar; quitada a media animación, vuelve a crecer.
    void fijarCerrando(bool cerrando);
    // Vuelve a tomar lo que tiene debajo (el gestor lo pide cuando cambian las ventanas de abajo).
    void refrescarFondo();
    // Si el fondo del arrastre (toda el área desenfocada) está tomado: solo mientras se arrastra.
    bool conFondoDeArrastre() const { return !_fondoArea.isNull(); }
    bool cerrando() const { return _cerrando; }
    // La coloca en su sitio y arranca la aparición.
    void mostrar();

    QPointF posicion() const { return _posicion; }
    bool arrastrando() const { return _arrastrando; }
    void moverPosicion(QPointF delta);
    void terminarArrastre();
    QString titulo() const;

    // Los controles, para las pruebas y los recorridos.
    QPushButton* botonEscanear() const { return _escanear; }
    QPushButton* botonVivo() const { return _vivo; }
    QPushButton* botonTipo(int tipo) const;
    QPushButton* botonExportar() const { return _exportar; }
    QPushButton* botonComparar() const { return _comparar; }
    QWidget* botonCerrar() const { return _cerrar; }
    QWidget* chipComparacion() const { return _chip; }
    QWidget* quitarComparacion() const { return _quitarChip; }
    QLineEdit* campoInicio() const { return _inicio; }
    QLineEdit* campoFin() const { return _fin; }
    ListaRegistrosMapeado* lista() const { return _lista; }
    bool vivoConCandado() const;
    // Los textos de las líneas de estado que se ven, de arriba abajo.
    QStringList lineasEstado() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construir();
    void reconstruir();
    void reconstruirAhora();
    void colocar();
    void ponerFiltros();
    void capturarFondo();
    void capturarFondoArea();
    QImage fondoDesenfocado(const QRect& zona) const;
    void actualizarCursor(std::optional<QPoint> punto = std::nullopt);

    static constexpr int margenFondo = 48;

    QPointer<VentanaMapeadoController> _estado;
    QSize _tamanoArea;
    std::function<GraficaMapeadoController*(int)> _controladorGraficaDe;
    bool _cerrando = false;
    QPointF _posicion;
    // Donde la quiere el registro o la dejó el usuario: un área más pequeña la acota sin olvidarla.
    QPointF _posicionPedida;
    QPointF _desdeMovimiento;
    Animacion* _movimiento;
    Animacion* _aparicion;
    Animacion* _entradaChip;
    EfectoShell* _efecto;
    bool _arrastrando = false;
    std::optional<QPointF> _ultimoPuntero;
    bool _reconstruccionPendiente = false;
    QImage _fondo;
    QImage _fondoArea;
    bool _fondoPedido = false;
    QPointer<GraficaMapeadoController> _graficaSeguida;

    QLabel* _titulo = nullptr;
    QPushButton* _comparar = nullptr;
    QPushButton* _exportar = nullptr;
    QWidget* _cerrar = nullptr;
    QWidget* _chip = nullptr;
    QLabel* _textoChip = nullptr;
    QWidget* _quitarChip = nullptr;
    std::optional<QString> _archivoChip;
    QList<QPushButton*> _tipos;
    QLineEdit* _inicio = nullptr;
    QLineEdit* _fin = nullptr;
    QPushButton* _escanear = nullptr;
    QPushButton* _vivo = nullptr;
    QWidget* _puntoVivo = nullptr;
    QLabel* _verificando = nullptr;
    QLabel* _verificada = nullptr;
    QLabel* _error = nullptr;
    QLabel* _leyendo = nullptr;
    QLabel* _enVivo = nullptr;
    ListaRegistrosMapeado* _lista = nullptr;
};
