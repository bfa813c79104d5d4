/*
 * Keeps which installation is open and fetches parameter histories for its controls. For a control
 * listed in controlesAjenos, that entry decides the installation and cloud id, with no fallback to
 * the open one.
 */
#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/ControlesController.h"

#include "Main/Dravium/HistoricoDravium.h"

using namespace Qt::StringLiterals;

ControlesController::ControlesController(InvocadorFunciones* funciones, QObject* padre)
    : ControladorCloud(padre), _funciones(funciones)
{}

void ControlesController::abrir(std::optional<QString> cloudUuid, std::optional<qint64> instalacionId)
{
    // Invalidates before the ids change, and emits after, so listeners already read the new ones.
    invalidar();
    _cloudUuid = std::move(cloudUuid);
    _instalacionId = instalacionId;
    emit cambiado();
}

std::optional<qint64> ControlesController::instalacionDe(const QString& controlUuid) const
{
    const auto ajeno = controlesAjenos.constFind(controlUuid);
    if (ajeno != controlesAjenos.cend())
        return ajeno->instalacionId();
    return _instalacionId;
}

QCoro::Task<ResultadoDravium<QList<PuntoGrafica>>>
ControlesController::historico(QString controlUuid, QDateTime inicio, QDateTime fin, qint64 parametroId,
                               std::optional<qint64> intervaloSegundos)
{
    const auto ajeno = controlesAjenos.constFind(controlUuid);
    const std::optional<QString> cloud = ajeno != controlesAjenos.cend() ? ajeno->cloud() : _cloudUuid;
    // A blank id counts as missing, and is reported before a missing invoker. The id is copied, so
    // a later abrir does not alter a request already waiting.
    if (!cloud || cloud->trimmed().isEmpty())
        co_return MotivoErrorDravium::sinIdInstalacion;
    if (!_funciones)
        co_return ErrorDravium(MotivoErrorDravium::sinConexion, u"Sin invocador de funciones del backend"_s);
    co_return co_await HistoricoDravium(_funciones)
        .historicoDravium(controlUuid, inicio, cloud->trimmed(), fin, intervaloSegundos, parametroId);
}
