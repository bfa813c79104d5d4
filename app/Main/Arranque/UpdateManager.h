#pragma once

#include "app_export.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

class QWidget;

// Comprobación de actualizaciones del canal del usuario.
class APP_EXPORT UpdateManager : public QObject
{
    Q_OBJECT
public:
    explicit UpdateManager(QString canal, QObject* padre = nullptr);

    const QString& canal() const { return _canal; }
    // Busca una versión más nueva del canal y la ofrece en `contexto`.
    QCoro::Task<> checkForUpdate(QWidget* contexto, bool esAdmin);

private:
    QString _canal;
};
