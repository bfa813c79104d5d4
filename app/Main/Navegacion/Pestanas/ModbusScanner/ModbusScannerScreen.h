#pragma once

#include "app_export.h"

#include "GraficaMapeadoController.h"
#include "LibreriaModbus.h"

#include "Main/Navegacion/Pestanas/PantallaPestana.h"
#include "Plataforma/Serie/PuertoSerie.h"

#include <QPointer>

#include <functional>
#include <map>
#include <optional>

class ModbusScannerController;
class PanelConfiguracion;
class PanelLibrerias;
class PanelResultados;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class IndicadorAnclajeMenu;
class VentanaGraficaFlotante;
class VentanaMapeadoFlotante;
struct ParametrosVentanaGrafica;
struct ParametrosVentanaMapeado;

// Pestaña del escáner Modbus ("Escáner Modbus"). Trabaja sobre el controlador que le da la pantalla
// principal; ancla gráficas con `anclar` y recibe de vuelta las que se sacan del menú lateral.
//
// Es el gestor de las ventanas que flotan sobre su área: construye las del registro del controlador (de abajo
// arriba: las de mapeado, las de gráfica, las de librería y el indicador de anclaje), les pasa sus marcas de
// cierre y lleva al registro lo que piden (traer al frente, cerrar, el final del cierre, añadir a la gráfica,
// anclar). Una ventana de gráfica soltada sobre el menú acaba en `anclar` con su gráfica.
//
// Su cuerpo es el área de las ventanas. Desde 900 px de ancho, dos columnas:
//
//   ┌16┬──── 380 ────┬16┬──────────── resto ────────────┬16┐
//   │  │ configuración │  │                               │  │
//   │  │ 16            │  │  resultados                   │  │
//   │  │ librerías     │  │                               │  │
//   └──┴───────────────┴──┴───────────────────────────────┴──┘
//
// y por debajo una sola columna que se desplaza: configuración, librerías y los resultados con 420 px de
// alto, con 16 px entre ellos y de margen (32 abajo).
class APP_EXPORT ModbusScannerScreen : public PantallaPestana
{
    Q_OBJECT
public:
    using Anclar = std::function<void(int idGrafica, GraficaMapeadoController* grafica)>;
    using Readopcion = std::pair<GraficaMapeadoController*, int>;

    ModbusScannerScreen(ModbusScannerController* controlador, Anclar anclar, const GraficasAncladas* ancladas,
                        std::optional<Readopcion> readopcion, std::function<void(int)> onReadopcionConsumida,
                        QWidget* padre = nullptr);
    ~ModbusScannerScreen() override;

    // Reconstrucción con una devolución pendiente (o sin ella).
    void actualizar(std::optional<Readopcion> readopcion, std::function<void(int)> onReadopcionConsumida);

    ModbusScannerController* controlador() const { return _controlador; }
    const GraficasAncladas* ancladas() const { return _ancladas; }
    // La gráfica del esclavo: la de su ventana en la pestaña, si no la anclada en el menú, si no ninguna.
    GraficaMapeadoController* controladorGraficaDe(int esclavo) const;

    PanelConfiguracion* panelConfiguracion() const { return _configuracion; }
    PanelResultados* panelResultados() const { return _resultados; }
    // El sitio del panel de librerías, bajo la configuración, y el panel.
    QWidget* huecoLibrerias() const { return _huecoLibrerias; }
    PanelLibrerias* panelLibrerias() const { return _librerias; }
    // El área de las ventanas (el cuerpo de la pestaña, bajo la barra de título).
    QWidget* area() const { return _area; }
    bool dosColumnas() const { return _dosColumnas; }
    // Las ventanas de mapeado y de librería abiertas sobre el área, de la de abajo a la de arriba.
    QList<VentanaMapeadoFlotante*> ventanasMapeado() const;
    QList<VentanaGraficaFlotante*> ventanasGrafica() const;
    IndicadorAnclajeMenu* indicador() const { return _indicador; }
    std::optional<double> proximidadAnclaje() const { return _proximidadAnclaje; }

    // Propiedad del controlador con el número de la pantalla que puso sus mensajes.
    static const char* const propiedadMensajes;

signals:
    // Un toque en la tarjeta de un esclavo: abrir su ventana de mapeado.
    void abrirMapeado(int esclavo);
    // "Abrir" en el formulario de una librería: su ventana para ese esclavo, desplazamiento y línea serie.
    void abrirLibreria(const ModbusLibrary& libreria, int esclavo, int desplazamiento, int baudRate,
                       Paridad paridad);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void tomarReadopcion();
    void _reconstruir();
    void _disponer(bool dosColumnas);
    void _mostrarError(const QString& texto);
    void _mostrarInfo(const QString& texto);
    // Pone sobre el área las ventanas del registro, quita las que ya no están y las apila en su orden.
    void sincronizarVentanas();
    VentanaMapeadoFlotante* crearVentanaMapeado(const ParametrosVentanaMapeado& parametros);
    VentanaGraficaFlotante* crearVentanaGrafica(const ParametrosVentanaGrafica& parametros);
    void _agregarSerieGrafica(int esclavo, int tipo, int direccion, int mascara,
                              std::optional<QString> etiqueta, QPoint puntoGlobal);
    void _actualizarProximidadAnclaje(std::optional<double> proximidad);
    void colocarIndicador();

    QPointer<ModbusScannerController> _controlador;
    Anclar _anclar;
    const GraficasAncladas* _ancladas;
    std::optional<Readopcion> _readopcion;
    std::function<void(int)> _onReadopcionConsumida;

    QWidget* _area;
    QStackedLayout* _paginas;
    QWidget* _paginaAncha;
    QScrollArea* _columnaIzquierda;
    QVBoxLayout* _pilaIzquierda;
    QScrollArea* _columnaUnica;
    QVBoxLayout* _pilaUnica;
    PanelConfiguracion* _configuracion;
    QWidget* _huecoLibrerias;
    PanelLibrerias* _librerias;
    PanelResultados* _resultados;
    std::map<int, QPointer<VentanaMapeadoFlotante>> _mapeados;
    std::map<QString, QPointer<VentanaMapeadoFlotante>> _ventanasLibreria;
    std::map<int, QPointer<VentanaGraficaFlotante>> _graficas;
    QList<QWidget*> _apiladas;
    IndicadorAnclajeMenu* _indicador = nullptr;
    std::optional<double> _proximidadAnclaje;
    bool _dosColumnas = false;
    bool _dispuesta = false;
    int _serie = 0;
};
