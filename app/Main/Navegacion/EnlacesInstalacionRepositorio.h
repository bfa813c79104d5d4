#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

// Los enlaces de una instalación en el backend, para abrirla desde fuera de su pestaña.
class ClienteBackend;

class APP_EXPORT EnlacesInstalacionRepositorio : public QObject
{
    Q_OBJECT
public:
    // Sin cliente, el único del backend en cada llamada.
    explicit EnlacesInstalacionRepositorio(ClienteBackend* cliente = nullptr, QObject* padre = nullptr);

    // Hay cliente del backend al que preguntar.
    bool disponible() const;

    // El id del enlace de menor orden de la instalación (ninguno si no tiene); el error es el texto
    // del fallo.
    QCoro::Task<Resultado<std::optional<qint64>, QString>> primerEnlace(qint64 idInstalacion);

private:
    ClienteBackend* cliente() const;

    QPointer<ClienteBackend> _cliente;
    bool _clienteUnico;
};
