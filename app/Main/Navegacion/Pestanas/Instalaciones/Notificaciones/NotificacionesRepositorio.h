#pragma once

#include "app_export.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

class ClienteBackend;

// Un destinatario del resumen de planificación: fila de `planificacion_notif_emails`.
struct APP_EXPORT DestinatarioPlanificacion
{
    qint64 id = 0;
    QString email;
    bool operator==(const DestinatarioPlanificacion&) const = default;
};

// Lo que el diálogo del resumen lee al abrirse. Sin fila o sin valor, el intervalo y el último envío
// quedan sin valor.
struct APP_EXPORT ConfigPlanificacion
{
    std::optional<qint64> intervaloHoras;
    std::optional<QDateTime> ultimoEnvio;
    QList<DestinatarioPlanificacion> destinatarios;
};

// Las peticiones al backend de los avisos de cambio de cobertura y del resumen de planificación por
// correo. Cada corrutina reanuda en el bucle de eventos y solo sigue si el repositorio vive.
class APP_EXPORT NotificacionesRepositorio : public QObject
{
    Q_OBJECT
public:
    // Sin cliente, el de la aplicación en el momento de cada llamada.
    explicit NotificacionesRepositorio(ClienteBackend* cliente = nullptr, QObject* padre = nullptr);

    ClienteBackend* cliente() const;

    // Si el usuario con sesión tiene `rol` "admin"; sin sesión, falso sin preguntar.
    QCoro::Task<ResultadoBackend<bool>> esAdmin();
    // Guarda el acuse de esa instalación. Una fila que las reglas no dejan escribir es un error.
    QCoro::Task<ResultadoBackend<bool>> guardarAcuse(qint64 id, bool garantiaanterior,
                                                     bool mantenimientoanterior);

    // La fila 1 de la configuración y los destinatarios, del más nuevo al más antiguo.
    QCoro::Task<ResultadoBackend<ConfigPlanificacion>> cargarConfig();
    QCoro::Task<ResultadoBackend<QList<DestinatarioPlanificacion>>> destinatarios();
    // `intervalo_horas` de la fila 1; `updated_at` lo pone el backend. Sin fila escrita, un error.
    QCoro::Task<ResultadoBackend<bool>> guardarIntervalo(qint64 horas);
    QCoro::Task<ResultadoBackend<bool>> agregarDestinatario(QString email);
    // Sin fila borrada, un error.
    QCoro::Task<ResultadoBackend<bool>> eliminarDestinatario(qint64 id);
    // "notificar-planificacion" con `force`: el objeto de la respuesta tal cual.
    QCoro::Task<ResultadoBackend<nlohmann::ordered_json>> enviarAhora();

    static ResultadoBackend<QList<DestinatarioPlanificacion>>
    leerDestinatarios(const nlohmann::ordered_json& filas);

private:
    QPointer<ClienteBackend> _cliente;
};
