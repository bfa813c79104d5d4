#include "GraficaMapeadoController.h"

#include "Plataforma/Toolkit/Temporizador.h"

GraficaMapeadoController::GraficaMapeadoController(int esclavo, QObject* padre)
    : QObject(padre), _esclavo(esclavo)
{}

GraficaMapeadoController::~GraficaMapeadoController()
{
    dispose();
}

void GraficaMapeadoController::adoptarSeriesExistentes()
{
    if (_desechada)
        return;
    _adoptada = true;
    delete _revision;
    _revision = new Temporizador(this);
    _revision->setIntervalo(std::chrono::seconds(2));
    connect(_revision, &Temporizador::disparado, this, &GraficaMapeadoController::revisarSeries);
    _revision->iniciar();
    revisarSeries();
}

void GraficaMapeadoController::revisarSeries()
{
    // Las series y su sondeo propio llegan con la pestaña del escáner; aquí no hay ninguna parada.
    emit cambiado();
}

bool GraficaMapeadoController::sondeando() const
{
    return _revision && _revision->activo();
}

void GraficaMapeadoController::dispose()
{
    _desechada = true;
    if (_revision) {
        _revision->detener();
        delete _revision;
    }
}
