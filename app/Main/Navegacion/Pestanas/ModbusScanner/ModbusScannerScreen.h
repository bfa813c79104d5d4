#pragma once

#include "app_export.h"

#include "GraficaMapeadoController.h"

#include "Main/Navegacion/Pestanas/PantallaPestana.h"

#include <QPointer>

#include <functional>
#include <optional>

class ModbusScannerController;

// Pestaña del escáner Modbus ("Escáner Modbus"). Trabaja sobre el controlador que le da la pantalla
// principal; ancla gráficas con `anclar` y recibe de vuelta las que se sacan del menú lateral.
class APP_EXPORT ModbusScannerScreen : public PantallaPestana
{
    Q_OBJECT
public:
    using Anclar = std::function<void(int idGrafica, GraficaMapeadoController* grafica)>;
    using Readopcion = std::pair<GraficaMapeadoController*, int>;

    ModbusScannerScreen(ModbusScannerController* controlador, Anclar anclar, const GraficasAncladas* ancladas,
                        std::optional<Readopcion> readopcion, std::function<void(int)> onReadopcionConsumida,
                        QWidget* padre = nullptr);

    // Reconstrucción con una devolución pendiente (o sin ella).
    void actualizar(std::optional<Readopcion> readopcion, std::function<void(int)> onReadopcionConsumida);

    ModbusScannerController* controlador() const { return _controlador; }
    const GraficasAncladas* ancladas() const { return _ancladas; }
    // Suelta la ventana de gráfica `idGrafica` en la esquina del menú: la ancla en la pantalla principal.
    void anclarVentana(int idGrafica);

private:
    void tomarReadopcion();

    QPointer<ModbusScannerController> _controlador;
    Anclar _anclar;
    const GraficasAncladas* _ancladas;
    std::optional<Readopcion> _readopcion;
    std::function<void(int)> _onReadopcionConsumida;
};
