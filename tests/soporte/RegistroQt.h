#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

// Lo que Qt escribe en el registro mientras vive (de cualquier hilo: el de red también escribe).
class RegistroQt
{
public:
    RegistroQt()
    {
        QMutexLocker cerrojo(&mutex());
        guardadas().clear();
        _anterior = qInstallMessageHandler(&RegistroQt::anotar);
    }
    ~RegistroQt() { qInstallMessageHandler(_anterior); }
    RegistroQt(const RegistroQt&) = delete;
    RegistroQt& operator=(const RegistroQt&) = delete;

    static QStringList lineas()
    {
        QMutexLocker cerrojo(&mutex());
        return guardadas();
    }

private:
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList& guardadas()
    {
        static QStringList l;
        return l;
    }
    static void anotar(QtMsgType, const QMessageLogContext&, const QString& texto)
    {
        QMutexLocker cerrojo(&mutex());
        guardadas().append(texto);
    }

    QtMessageHandler _anterior;
};
