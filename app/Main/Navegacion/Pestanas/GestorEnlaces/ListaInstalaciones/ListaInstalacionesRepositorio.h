#pragma once

#include "app_export.h"

#include "Main/Compartido/Tarjeta.h"
#include "Plataforma/Backend/RespuestaBackend.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <QCoroTask>

class ClienteBackend;

// Una instalación de la lista con su número de enlaces.
struct InstalacionConEnlaces
{
    int enlaces = 0;
    Tarjeta tarjeta;
};

// Lectura de la tabla `instalaciones` para la lista de instalaciones. El cliente se
// comprueba vivo antes de usarlo; tras la espera no se toca nada del repositorio.
class APP_EXPORT ListaInstalacionesRepositorio : public QObject
{
    Q_OBJECT
public:
    // Sin cliente, el único del backend en cada lectura.
    explicit ListaInstalacionesRepositorio(ClienteBackend* cliente = nullptr, QObject* padre = nullptr);

    ClienteBackend* cliente() const;

    // Todas (también las de baja o sin enlaces) por nombre de la Z a la A, con sus enlaces contados; el
    // error es el texto para el registro.
    QCoro::Task<Resultado<QList<InstalacionConEnlaces>, QString>> todas();

private:
    QPointer<ClienteBackend> _cliente;
    bool _clienteUnico;
};
