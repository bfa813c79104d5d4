#pragma once

#include "app_export.h"

#include "EntradaActividad.h"

#include "Dravium/ControlDravium.h"
#include "Dravium/ParametroControl.h"
#include "Plataforma/Backend/RespuestaBackend.h"

#include <QDateTime>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QCoroTask>

#include <optional>

class ClienteBackend;

APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(registroActividad)

    // Actividad de las instalaciones: lee páginas de filas y los nombres de quienes aparecen, y anota
    // filas nuevas solo a través de la función "registrar_actividad_control" del backend, que pone el
    // usuario y la hora. Anotar nunca falla hacia quien llama: un fallo solo se registra.
    class APP_EXPORT ActividadRepositorio : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 tamanoPagina = 40;

    // Sin cliente, el único de la aplicación.
    explicit ActividadRepositorio(ClienteBackend* backend = nullptr, QObject* padre = nullptr);

    // Una página de 40 filas desde `desplazamiento`, de la más reciente a la más antigua.
    QCoro::Task<ResultadoBackend<QList<EntradaActividad>>>
    listar(qint64 instalacionId, qint64 desplazamiento, std::optional<QStringList> tipos = std::nullopt,
           std::optional<QString> usuario = std::nullopt, std::optional<QDateTime> desde = std::nullopt,
           std::optional<QDateTime> hasta = std::nullopt);
    // Nombres distintos de la instalación, por orden alfabético sin distinguir mayúsculas.
    QCoro::Task<ResultadoBackend<QStringList>> usuarios(qint64 instalacionId);

    QCoro::Task<> registrarConsigna(std::optional<double> valorAnterior, ParametroControl parametro,
                                    ControlDravium control, qint64 instalacionId, double valorNuevo);
    QCoro::Task<> registrarComando(ParametroControl parametro, ControlDravium control, qint64 instalacionId);
    // `clave`: agrupa en el backend los cambios seguidos de un mismo equipo ("vista:...").
    QCoro::Task<> registrarVistaControl(QString clave, QString nombreEquipo, qint64 instalacionId,
                                        QStringList mostrados, QStringList ocultados, QStringList graficaOn,
                                        QStringList graficaOff);

private:
    QCoro::Task<> _registrar(std::optional<nlohmann::ordered_json> detalle, qint64 instalacionId,
                             QString tipo, std::optional<QString> anterior = std::nullopt,
                             std::optional<QString> nuevo = std::nullopt,
                             std::optional<QString> clave = std::nullopt);

    QPointer<ClienteBackend> _backend;
};
