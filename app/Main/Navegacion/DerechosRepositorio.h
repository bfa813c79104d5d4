#pragma once

#include "app_export.h"

#include "DerechosUsuario.h"

#include "Plataforma/Resultado.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

// Lectura de los derechos de un usuario en el backend: su fila de `usuarios`, ya leída.
class APP_EXPORT DerechosRepositorio : public QObject
{
    Q_OBJECT
public:
    explicit DerechosRepositorio(QObject* padre = nullptr);

    // Hay cliente del backend al que preguntar.
    bool disponible() const;

    // La fila del usuario como derechos; el error es el texto del fallo (la lectura o una columna de
    // otro tipo). Sin cliente, un error.
    QCoro::Task<Resultado<DerechosUsuario, QString>> leer(QString usuarioId);
};
