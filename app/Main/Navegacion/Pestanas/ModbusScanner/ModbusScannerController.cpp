#include "ModbusScannerController.h"

ModbusScannerController::ModbusScannerController(QObject* padre) : Notificador(padre) {}

ModbusScannerController::~ModbusScannerController()
{
    dispose();
}

bool ModbusScannerController::tieneVentanaGrafica(int idGrafica) const
{
    for (const auto& [id, grafica] : _ventanasGrafica) {
        if (id == idGrafica)
            return true;
    }
    return false;
}

void ModbusScannerController::abrirVentanaGrafica(int idGrafica, GraficaMapeadoController* grafica)
{
    if (!grafica || tieneVentanaGrafica(idGrafica))
        return;
    grafica->setParent(this);
    _ventanasGrafica.emplace_back(idGrafica, grafica);
    notificar();
}

GraficaMapeadoController* ModbusScannerController::soltarVentanaGrafica(int idGrafica)
{
    for (auto it = _ventanasGrafica.begin(); it != _ventanasGrafica.end(); ++it) {
        if (it->first == idGrafica) {
            GraficaMapeadoController* grafica = it->second;
            _ventanasGrafica.erase(it);
            grafica->setParent(nullptr);
            notificar();
            return grafica;
        }
    }
    return nullptr;
}

void ModbusScannerController::dispose()
{
    if (_desechado)
        return;
    _desechado = true;
    for (auto& [id, grafica] : _ventanasGrafica)
        grafica->dispose();
}
