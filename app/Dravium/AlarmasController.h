#pragma once

#include "app_export.h"

#include "Alarma.h"
#include "ControladorCloud.h"
#include "PoliticaAlarmas.h"
#include "ResultadoDravium.h"

#include <QDateTime>
#include <QList>
#include <QLoggingCategory>

#include <QCoroTask>

#include <chrono>
#include <optional>

class Temporizador;

APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(registroAlarmasController)

    // Estado de alarmas de la instalación abierta: las actuales, refrescadas cada 60 s, y un historial por
    // ventana o por rango de fechas, ambos filtrados con la política del usuario. Avisa con `cambiado()`.
    class APP_EXPORT AlarmasController : public ControladorCloud
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds periodo{60000};

    explicit AlarmasController(QObject* padre = nullptr);
    ~AlarmasController() override;

    // Reinicia, recuerda el dispositivo, arranca el refresco periódico (si el uuid no está en blanco) y
    // refresca ya; con una ventana de más de 24 h lee también su historial. Acaba cuando acaban ambos.
    QCoro::Task<> abrir(std::optional<QString> deviceUuid);
    void cerrar();
    // Un refresco de las alarmas actuales; no se solapan: mientras uno corre, otro vuelve enseguida.
    // Tras la espera solo aplica la respuesta si el controlador vive y la generación no ha cambiado.
    QCoro::Task<> refrescar();
    // Ventana de historial reciente: hasta 24 h se filtra la lista actual; más, se lee del cloud.
    QCoro::Task<> verUltimas(std::optional<std::chrono::milliseconds> ventana);
    // Historial de un rango de fechas.
    QCoro::Task<> filtrarHistorial(QDateTime desde, QDateTime hasta);

    const PoliticaAlarmas& politica() const { return _politica; }
    void setPolitica(const PoliticaAlarmas& politica);

    const std::optional<QString>& deviceUuid() const { return _deviceUuid; }
    const QList<Alarma>& alarmas() const { return _alarmas; }
    const std::optional<ErrorDravium>& error() const { return _error; }
    bool cargando() const { return _cargando; }
    bool cargado() const { return _cargado; }
    int alarmasEnCurso() const;
    QList<Alarma> historial() const;
    bool historialAcotado() const { return _historialDesde || _historialHasta || _ventana; }
    const std::optional<QDateTime>& historialDesde() const { return _historialDesde; }
    const std::optional<QDateTime>& historialHasta() const { return _historialHasta; }
    const std::optional<std::chrono::milliseconds>& ventana() const { return _ventana; }
    const std::optional<ErrorDravium>& errorHistorial() const { return _errorHistorial; }
    bool cargandoHistorial() const { return _cargandoHistorial; }
    bool refrescoPeriodicoActivo() const;

    void dispose() override;

private:
    void _reiniciar();
    QList<Alarma> _filtrar(const QList<Alarma>& lista) const;
    QCoro::Task<> _pedirHistorial(QDateTime desde, QDateTime hasta,
                                  std::optional<std::chrono::milliseconds> ventana);

    std::optional<QString> _deviceUuid;
    QList<Alarma> _todas;
    QList<Alarma> _alarmas;
    std::optional<ErrorDravium> _error;
    bool _cargando = false;
    bool _cargado = false;
    std::optional<QList<Alarma>> _historialLeido;
    std::optional<QList<Alarma>> _historialFiltrado;
    std::optional<QDateTime> _historialDesde;
    std::optional<QDateTime> _historialHasta;
    std::optional<std::chrono::milliseconds> _ventana;
    std::optional<ErrorDravium> _errorHistorial;
    bool _cargandoHistorial = false;
    Temporizador* _temporizador = nullptr;
    PoliticaAlarmas _politica;
};
