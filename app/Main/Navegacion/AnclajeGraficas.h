#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/GraficaMapeadoController.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <map>
#include <optional>
#include <utility>

class ModbusScannerController;
class QWidget;
class TarjetaAncladaAnimada;

// Las gráficas ancladas al pie del menú lateral: es su dueño desde que se anclan hasta que se cierran
// o vuelven al escáner Modbus, y construye sus tarjetas. Avisa con `ancladasCambiadas()` cuando hay
// que rehacer el pie y con `readopcionCambiada()` cuando cambia la gráfica que espera volver al
// escáner.
class APP_EXPORT AnclajeGraficas : public QObject
{
    Q_OBJECT
public:
    using Readopcion = std::pair<GraficaMapeadoController*, int>;

    explicit AnclajeGraficas(ModbusScannerController* escaner, QObject* padre = nullptr);
    ~AnclajeGraficas() override;

    const GraficasAncladas& ancladas() const { return _ancladas; }
    // La gráfica sacada del pie que el escáner aún no ha reabierto.
    std::optional<Readopcion> readopcion() const;

    // Pasa a ser dueño de la gráfica (que sigue sondeando sola) y la añade al final; la que ya hubiera del
    // mismo esclavo se sustituye y se desecha.
    void anclar(int idGrafica, GraficaMapeadoController* grafica);
    // Cierra su tarjeta y, al terminar, la desecha.
    void eliminar(int idGrafica);
    // Cierra su tarjeta y, al terminar, la deja esperando a que el escáner la reabra.
    void desanclar(int idGrafica);
    // El escáner reabrió la gráfica que esperaba: se olvida tras el fotograma en curso.
    void readopcionConsumida(int idGrafica);

    // Lista desplazable con una tarjeta por gráfica; con `conSacar`, cada una ofrece volver al
    // escáner (la pestaña del escáner está a la vista).
    QWidget* crearLista(bool conSacar, QWidget* padre);
    // Las tarjetas ya no se muestran.
    void olvidarTarjetas();
    // Desecha las gráficas ancladas y la que esperaba volver si el escáner no llegó a tomarla.
    void liberar();

signals:
    void ancladasCambiadas();
    void readopcionCambiada();

private:
    void alCerrarTarjeta(int idGrafica);

    QPointer<ModbusScannerController> _escaner;
    GraficasAncladas _ancladas;
    QSet<int> _cerrando;
    QSet<int> _desanclando;
    std::optional<std::pair<QPointer<GraficaMapeadoController>, int>> _readopcion;
    std::map<int, QPointer<TarjetaAncladaAnimada>> _tarjetas;
};
