#include "UpdateManager.h"

#include "Plataforma/Registro.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcUpdateManager, "UpdateManager")

UpdateManager::UpdateManager(QString canal, QObject* padre) : QObject(padre), _canal(std::move(canal)) {}

QCoro::Task<> UpdateManager::checkForUpdate(QWidget* contexto, bool esAdmin)
{
    Q_UNUSED(contexto);
    // La consulta del canal y el instalador llegan con la comprobación de actualizaciones.
    Registro::depurar(lcUpdateManager, u"Comprobación del canal \""_s + _canal + u"\" "_s +
                                           (esAdmin ? u"(admin)"_s : QString()));
    co_return;
}
