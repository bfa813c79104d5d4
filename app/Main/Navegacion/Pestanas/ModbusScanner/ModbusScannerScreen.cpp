#include "ModbusScannerScreen.h"

#include "ModbusScannerController.h"

using namespace Qt::StringLiterals;

ModbusScannerScreen::ModbusScannerScreen(ModbusScannerController* controlador, Anclar anclar,
                                         const GraficasAncladas* ancladas,
                                         std::optional<Readopcion> readopcion,
                                         std::function<void(int)> onReadopcionConsumida, QWidget* padre)
    : PantallaPestana(u"Escáner Modbus"_s, padre), _controlador(controlador), _anclar(std::move(anclar)),
      _ancladas(ancladas), _readopcion(readopcion), _onReadopcionConsumida(std::move(onReadopcionConsumida))
{
    tomarReadopcion();
}

void ModbusScannerScreen::actualizar(std::optional<Readopcion> readopcion,
                                     std::function<void(int)> onReadopcionConsumida)
{
    _readopcion = readopcion;
    _onReadopcionConsumida = std::move(onReadopcionConsumida);
    tomarReadopcion();
}

void ModbusScannerScreen::tomarReadopcion()
{
    // Una gráfica devuelta que no está entre las ventanas abiertas se reabre como ventana flotante.
    if (!_readopcion || !_controlador || _controlador->tieneVentanaGrafica(_readopcion->second))
        return;
    const auto [grafica, id] = *_readopcion;
    _controlador->abrirVentanaGrafica(id, grafica);
    if (_onReadopcionConsumida)
        _onReadopcionConsumida(id);
}

void ModbusScannerScreen::anclarVentana(int idGrafica)
{
    if (!_controlador)
        return;
    GraficaMapeadoController* grafica = _controlador->soltarVentanaGrafica(idGrafica);
    if (grafica && _anclar)
        _anclar(idGrafica, grafica);
}
