#pragma once

#include "app_export.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <vector>

class ClienteBackend;

// Un usuario con su canal de actualizaciones ("estable" si no tiene).
struct CanalUsuario
{
    QString id;
    QString nombre;
    QString email;
    QString canal;

    bool enBeta() const { return canal == QStringLiteral("beta"); }
};

// El canal de actualizaciones de cada usuario, con la sesión del administrador. Solo un administrador
// ve a todos y cambia el canal de otro: el servidor lo decide; aquí una escritura sin filas es un fallo.
class APP_EXPORT CanalesUsuarios
{
public:
    explicit CanalesUsuarios(ClienteBackend* cliente);

    // Por nombre de la Z a la A, los que no tienen nombre al final.
    QCoro::Task<ResultadoBackend<std::vector<CanalUsuario>>> listar() const;
    QCoro::Task<ResultadoBackend<Nada>> asignar(QString id, QString canal) const;

    // Los que contienen `busqueda` (recortada, en minúsculas) en el nombre o el correo, sin quitar
    // acentos, en el orden de la lista.
    static std::vector<CanalUsuario> filtrar(const std::vector<CanalUsuario>& usuarios,
                                             const QString& busqueda);

private:
    QPointer<ClienteBackend> _cliente;
};
