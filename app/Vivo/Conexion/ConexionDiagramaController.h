#pragma once

#include "app_export.h"

#include "ComprobacionConexion.h"

#include "Diagrama/Conexion/DatosVistaConexion.h"
#include "Diagrama/Conexion/HistorialCortes.h"
#include "Diagrama/Conexion/MuestrasConexion.h"
#include "Diagrama/Conexion/ResultadoConexion.h"
#include "Diagrama/Conexion/ValoracionConexion.h"
#include "Diagrama/Documento/ElementoConexion.h"
#include "Dravium/ControladorCloud.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class DraviumCliente;
class Temporizador;

APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(registroConexion)

    // El estado de un elemento de conexión de un diagrama: cuándo comprobar (al crearse, cada 60 s en
    // silencio, con entradas nuevas y, completa, con «Comprobar»), lo que encontraron las comprobaciones (el
    // último resultado, los tiempos recientes y el historial de cortes, releído como mucho cada 15 minutos),
    // los datos de muestra de las vistas previas y el pulso de las vistas. Avisa con `cambiado` cada vez que
    // hay que volver a pintar (también cada 20 s, para que los tiempos relativos avancen). Cada comprobación
    // lleva la generación de las entradas con que empezó: la de una generación anterior se descarta al
    // acabar, con sus tiempos. Los temporizadores van en el reloj del proyecto. Con `muestra` no pide nada ni
    // programa nada.
    class APP_EXPORT ConexionDiagramaController final : public QObject
{
    Q_OBJECT
public:
    // El tramo en que trabaja una comprobación visible.
    using Fase = FaseConexion;

    static constexpr std::chrono::seconds periodoComprobacion{60};
    static constexpr std::chrono::seconds periodoRefresco{20};
    // Más viejo que esto, el historial se vuelve a leer en la comprobación siguiente.
    static constexpr std::chrono::seconds edadHistorial{900};
    static constexpr std::chrono::milliseconds duracionPulso{1600};

    struct Entradas
    {
        std::shared_ptr<const ElementoConexion> elemento;
        // La instalación en el cloud; nada: sin vincular.
        std::optional<QString> cloudUuid;
        std::optional<QString> token;
        bool verAlarmas = false;
        bool muestra = false;
    };

    // Lo que las pruebas cambian: el cliente del cloud y el cronómetro (vacíos: los de siempre).
    struct Dependencias
    {
        ControladorCloud::FabricaCliente fabrica;
        ComprobacionConexion::Cronometro cronometro;
    };

    explicit ConexionDiagramaController(Entradas entradas, Dependencias dependencias = {},
                                        QObject* padre = nullptr);
    // Para los temporizadores y cierra el cliente; lo que siga esperando acaba sin tocar nada.
    ~ConexionDiagramaController() override;

    // El padre se rehace con entradas nuevas. Otro equipo, token, instalación o permiso de alarmas cierran el
    // cliente y olvidan resultado y tiempos; con ellos o con otros días de historial se olvida el historial
    // y se comprueba en el acto (lo que estuviera en curso se descarta). El resto solo repinta.
    void nuevasEntradas(Entradas entradas);
    const Entradas& entradas() const { return _entradas; }

    // Una comprobación (`detallada`: con las medidas del cloud y las lecturas de los equipos); no hace nada
    // sin instalación, con muestra o con otra en curso. `silenciosa` no enseña la fase.
    void comprobar(bool detallada, bool silenciosa = false);
    // Lo piden las vistas al pintarse: arranca o para el pulso tras el fotograma.
    void ajustarPulso(bool encendido);

    // Las pruebas de lectura del resultado anterior pasan a los equipos que siguen conectados en el nuevo.
    static ResultadoConexion conservarPruebas(ResultadoConexion nuevo,
                                              const std::optional<ResultadoConexion>& anterior);

    const std::optional<ResultadoConexion>& resultado() const { return _resultado; }
    const MuestrasConexion& muestras() const { return _muestras; }
    const std::optional<HistorialCortes>& historial() const { return _historial; }
    const std::optional<QDateTime>& historialLeidoEn() const { return _historialLeidoEn; }
    const std::optional<Fase>& fase() const { return _fase; }
    bool comprobando() const { return _comprobando; }
    // La última comprobación falló sin que hubiera resultado.
    bool fallo() const { return _fallo; }
    // Sin instalación en el cloud y sin muestra.
    bool sinCloud() const;
    // La valoración de lo que hay ahora; nada sin resultado o sin cloud.
    std::optional<ValoracionConexion> valorar() const;
    bool pulsoEnMarcha() const { return _pulsoDesdeMs.has_value(); }
    // El pulso en ese instante del reloj monótono del proyecto: de 0 a 1 cada 1600 ms; 0 parado.
    double pulso(qint64 ahoraMs) const;

signals:
    void cambiado();

private:
    QCoro::Task<> _comprobarTarea(bool detallada, int generacion);
    void _arrancar();
    void _parar();
    void _ponerMuestra();
    DraviumCliente* _clienteActual();
    void _cerrarCliente();
    bool _vigente(int generacion) const { return generacion == _generacion; }

    Entradas _entradas;
    Dependencias _dependencias;
    std::optional<ResultadoConexion> _resultado;
    MuestrasConexion _muestras;
    std::optional<HistorialCortes> _historial;
    std::optional<QDateTime> _historialLeidoEn;
    std::optional<Fase> _fase;
    bool _comprobando = false;
    bool _fallo = false;
    // Sube con cada cambio de entradas que pide otra comprobación y al irse.
    int _generacion = 0;
    Temporizador* _temporizadorComprobacion = nullptr;
    Temporizador* _temporizadorRefresco = nullptr;
    QPointer<DraviumCliente> _cliente;
    // Desde cuándo corre el pulso (reloj monótono del proyecto); nada: parado.
    std::optional<qint64> _pulsoDesdeMs;
    bool _pulsoDeseado = false;
    bool _pasoPulsoPendiente = false;
};
