#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

// Fallo de una llamada de sesión: su texto para el registro.
struct FalloPersonificacion
{
    QString texto;
};

// Las llamadas de sesión de la personificación: quién tiene la sesión, el token de un solo uso del
// usuario a personificar, la entrada con él y la vuelta a una sesión guardada.
class APP_EXPORT PersonificacionRepositorio : public QObject
{
    Q_OBJECT
public:
    explicit PersonificacionRepositorio(QObject* padre = nullptr);

    // Hay cliente del backend.
    bool disponible() const;
    // Hay cliente y una sesión abierta.
    bool haySesion() const;
    // Usuario de la sesión abierta (ninguno sin sesión o con el id vacío).
    std::optional<QString> usuarioActual() const;
    // Token de refresco de la sesión abierta.
    std::optional<QString> tokenRefresco() const;

    // Hash del token de un solo uso del usuario de `email` (función "personificar-usuario").
    QCoro::Task<Resultado<QString, FalloPersonificacion>> tokenPersonificacion(QString email);
    // Entra con ese token; da el id del usuario de la nueva sesión.
    QCoro::Task<Resultado<QString, FalloPersonificacion>> entrarConToken(QString tokenHash);
    // Cambia la sesión por la del token de refresco; da el id de su usuario.
    QCoro::Task<Resultado<QString, FalloPersonificacion>> restaurar(QString tokenRefresco);
};
