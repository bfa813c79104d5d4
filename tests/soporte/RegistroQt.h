#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

// Lo que Qt escribe en el registro mientras vive (de cualquier hilo: el de red también escribe). Cada línea
// sigue después al manejador que había (el del main de las pruebas, que comprueba los avisos de Qt).
class RegistroQt
{
public:
    RegistroQt()
    {
        QMutexLocker cerrojo(&mutex());
        guardadas().clear();
        anterior() = qInstallMessageHandler(&RegistroQt::anotar);
    }
    ~RegistroQt() { qInstallMessageHandler(anterior()); }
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
    static QtMessageHandler& anterior()
    {
        static QtMessageHandler h = nullptr;
        return h;
    }
    static void anotar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
    {
        QtMessageHandler siguiente = nullptr;
        {
            QMutexLocker cerrojo(&mutex());
            guardadas().append(texto);
            siguiente = anterior();
        }
        if (siguiente)
            siguiente(tipo, contexto, texto);
    }
};
