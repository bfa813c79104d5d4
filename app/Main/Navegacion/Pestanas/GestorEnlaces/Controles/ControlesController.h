#pragma once

#include "app_export.h"

#include "Main/Compartido/ControlAjeno.h"
#include "Main/Dravium/ControladorCloud.h"
#include "Main/Dravium/PuntoGrafica.h"
#include "Main/Dravium/ResultadoDravium.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

class InvocadorFunciones;

// Estado de los equipos de una instalación. De momento solo la parte que usan los valores vivos del
// diagrama: el histórico de un parámetro y la instalación de cada control.
class APP_EXPORT ControlesController : public ControladorCloud
{
    Q_OBJECT
public:
    // `funciones`: el invocador de funciones del backend, que debe vivir más que el controlador.
    explicit ControlesController(InvocadorFunciones* funciones = nullptr, QObject* padre = nullptr);

    // Equipos de otras instalaciones que lee el diagrama, por uuid de control; se fija antes de `abrir`.
    QHash<QString, ControlAjeno> controlesAjenos;

    // Empieza de cero con el equipo del cloud y la instalación que se abren.
    void abrir(std::optional<QString> cloudUuid, std::optional<qint64> instalacionId);

    std::optional<QString> cloudUuid() const { return _cloudUuid; }
    std::optional<qint64> instalacionId() const { return _instalacionId; }

    // Histórico de un parámetro del cloud entre `inicio` y `fin` (sin intervalo, el de por defecto de la
    // ventana). Sin id del cloud para la instalación del control, `sinIdInstalacion`. Nunca lanza.
    QCoro::Task<ResultadoDravium<QList<PuntoGrafica>>>
    historico(QString controlUuid, QDateTime inicio, QDateTime fin, qint64 parametroId,
              std::optional<qint64> intervaloSegundos = std::nullopt);

    // Instalación de un control: la de su equipo ajeno si lo es, si no la abierta (puede no haberla).
    std::optional<qint64> instalacionDe(const QString& controlUuid) const;

private:
    InvocadorFunciones* _funciones;
    std::optional<QString> _cloudUuid;
    std::optional<qint64> _instalacionId;
};
