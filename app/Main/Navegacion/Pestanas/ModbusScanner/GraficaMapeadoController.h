#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>

#include <utility>
#include <vector>

class Temporizador;

// Gráfica en vivo de un conjunto de registros Modbus de un esclavo, identificada por el id de
// gráfica que elige la pestaña del escáner.
class APP_EXPORT GraficaMapeadoController : public QObject
{
    Q_OBJECT
public:
    explicit GraficaMapeadoController(int esclavo, QObject* padre = nullptr);
    ~GraficaMapeadoController() override;

    int esclavo() const { return _esclavo; }
    // Desde ahora la gráfica sondea por sí misma las series que dejaron de recibir muestras,
    // revisándolas cada 2 s; una segunda llamada sustituye el temporizador.
    void adoptarSeriesExistentes();
    bool adoptada() const { return _adoptada; }
    // Detiene su sondeo y sus temporizadores; no se vuelve a usar.
    void dispose();
    bool desechada() const { return _desechada; }
    bool sondeando() const;

signals:
    void cambiado();

private:
    void revisarSeries();

    int _esclavo;
    bool _adoptada = false;
    bool _desechada = false;
    QPointer<Temporizador> _revision;
};

// Gráficas ancladas por id, en el orden en que se anclaron.
using GraficasAncladas = std::vector<std::pair<int, GraficaMapeadoController*>>;
