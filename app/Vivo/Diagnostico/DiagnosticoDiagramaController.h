#pragma once

#include "app_export.h"

#include "DiagnosticosRepositorio.h"

#include "Diagrama/Diagnostico/EvaluacionDiagnostico.h"
#include "Diagrama/Documento/ElementoDiagnostico.h"
#include "Dravium/ControladorCloud.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class ClienteBackend;
class DraviumCliente;
class Temporizador;

// El estado de un elemento de diagnóstico de un diagrama: pasa por la instalación al crearse y cada 60 s (en
// el reloj del proyecto), nunca dos pasadas a la vez, y guarda el último resultado. Una pasada que no da nada
// deja el resultado anterior; sin resultado anterior, cuenta como error. Cada pasada lleva la generación de
// las entradas con que empezó: si otro equipo, token, instalación o permiso de alarmas llegan a mitad, el
// cliente se cierra, lo que dé la vieja se descarta y empieza una para las entradas nuevas. Con `muestra`
// enseña los datos de muestra y no pide nada.
class APP_EXPORT DiagnosticoDiagramaController final : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds periodo{60};

    struct Entradas
    {
        std::shared_ptr<const ElementoDiagnostico> elemento;
        std::optional<QString> cloudUuid;
        std::optional<QString> token;
        bool verAlarmas = false;
        bool muestra = false;
    };

    // Lo que las pruebas cambian (vacíos: los de la aplicación).
    struct Dependencias
    {
        ControladorCloud::FabricaCliente fabrica;
        QPointer<ClienteBackend> backend;
    };

    explicit DiagnosticoDiagramaController(Entradas entradas, Dependencias dependencias = {},
                                           QObject* padre = nullptr);
    ~DiagnosticoDiagramaController() override;

    void nuevasEntradas(Entradas entradas);
    const Entradas& entradas() const { return _entradas; }

    // Una pasada ahora; nada sin instalación, con muestra o con otra en curso.
    void cargar();

    const std::optional<ResultadoDiagnostico>& resultado() const { return _resultado; }
    bool cargando() const { return _cargando; }
    bool error() const { return _error; }
    bool conCloud() const;
    // Cuántas pasadas han empezado (para las pruebas).
    int pasadas() const { return _pasadas; }

signals:
    void cambiado();

private:
    QCoro::Task<> _cargarTarea(int generacion);
    void _arrancar();
    void _parar();
    void _cerrarCliente();
    DraviumCliente* _clienteActual();
    DiagnosticosRepositorio* _repositorio();

    Entradas _entradas;
    Dependencias _dependencias;
    std::optional<ResultadoDiagnostico> _resultado;
    bool _cargando = false;
    bool _error = false;
    int _generacion = 0;
    int _pasadas = 0;
    Temporizador* _temporizador = nullptr;
    QPointer<DraviumCliente> _cliente;
    QPointer<DiagnosticosRepositorio> _repo;
};
