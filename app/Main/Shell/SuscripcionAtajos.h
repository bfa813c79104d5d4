#pragma once

#include "app_export.h"

#include <QObject>
#include <QString>

#include <functional>

// Oyente de `AtajosBus` de una pestaña: llama a cada acción dada solo mientras la etiqueta de la
// pestaña es la activa. Se desconecta al destruirse con su pestaña (es su hijo).
class APP_EXPORT SuscripcionAtajos : public QObject
{
    Q_OBJECT
public:
    using Accion = std::function<void()>;

    SuscripcionAtajos(QString etiqueta, QObject* pestana, Accion alBuscar, Accion alRefrescar,
                      Accion alVolverRaiz);

    const QString& etiqueta() const { return _etiqueta; }

private:
    QString _etiqueta;
};
