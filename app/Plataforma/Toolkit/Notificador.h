#pragma once

#include "app_export.h"

#include <QObject>

// Base de los objetos que avisan de sus cambios con una sola señal; quien escucha vuelve a leer.
class APP_EXPORT Notificador : public QObject
{
    Q_OBJECT
public:
    explicit Notificador(QObject* padre = nullptr) : QObject(padre) {}

signals:
    void cambiado();

protected:
    void notificar() { emit cambiado(); }
};
