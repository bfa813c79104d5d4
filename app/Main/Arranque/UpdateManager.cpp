#include "UpdateManager.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUpdateManager, "UpdateManager")

namespace UpdateManagerInterno {

void anotar(const QString& canal, bool esAdmin)
{
    // La consulta del canal y el instalador llegan con la comprobación de actualizaciones.
    qCDebug(lcUpdateManager) << "Comprobación del canal" << canal << (esAdmin ? "(admin)" : "");
}

} // namespace UpdateManagerInterno

UpdateManager::UpdateManager(QString canal, QObject* padre) : QObject(padre), _canal(std::move(canal)) {}

QCoro::Task<> UpdateManager::checkForUpdate(QWidget* contexto, bool esAdmin)
{
    Q_UNUSED(contexto);
    UpdateManagerInterno::anotar(_canal, esAdmin);
    co_return;
}
