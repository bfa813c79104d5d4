#pragma once

#include "app_export.h"

#include <QObject>
#include <QString>

#include <functional>

// Oyente de `AtajosBus` de una pestaña: llama a cada acción dada solo mientras la clave de la pestaña
// (la de su fila) es la activa. Se desconecta al destruirse con su pestaña (es su hijo).
class APP_EXPORT SuscripcionAtajos : public QObject
{
    Q_OBJECT
public:
    using Accion = std::function<void()>;

    SuscripcionAtajos(QString clave, QObject* pestana, Accion alBuscar, Accion alRefrescar,
                      Accion alVolverRaiz);

    const QString& clave() const { return _clave; }
    void setClave(QString clave) { _clave = std::move(clave); }

private:
    QString _clave;
};
