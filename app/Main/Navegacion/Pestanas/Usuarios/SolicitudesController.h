#pragma once

#include "app_export.h"

#include "UsuariosRepositorio.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

// Estado de la pantalla de solicitudes de alta: las solicitudes (todas, la más reciente primero), las
// direcciones avisadas de las nuevas, si carga (hasta la primera lectura de solicitudes y durante una
// aprobación) y el error de la primera lectura, si falló.
class APP_EXPORT SolicitudesController : public QObject
{
    Q_OBJECT
public:
    using Fila = nlohmann::ordered_json;

    // Lo que la pantalla cuenta al acabar una acción: el texto y si es un error.
    struct Desenlace
    {
        QString mensaje;
        bool error = false;
    };

    explicit SolicitudesController(UsuariosRepositorio* repositorio, QObject* padre = nullptr);

    const QList<Fila>& solicitudes() const { return _solicitudes; }
    const QList<Fila>& emails() const { return _emails; }
    bool cargando() const { return _cargando; }
    // El error de la lectura de solicitudes cuando aún no hay ninguna lista que mostrar.
    const std::optional<QString>& errorCarga() const { return _errorCarga; }

    // Solicitudes y direcciones a la vez.
    QCoro::Task<> cargarDatos();
    QCoro::Task<> cargarSolicitudes();
    QCoro::Task<> cargarEmails();
    // Sin mensaje cuando el fallo solo se anota.
    QCoro::Task<std::optional<Desenlace>> agregarEmail(QString texto);
    QCoro::Task<std::optional<Desenlace>> eliminarEmail(QString id);
    QCoro::Task<std::optional<Desenlace>> rechazar(QString id);
    QCoro::Task<std::optional<Desenlace>> aprobar(Fila solicitud);

signals:
    void cambiado();

private:
    QPointer<UsuariosRepositorio> _repositorio;
    QList<Fila> _solicitudes;
    QList<Fila> _emails;
    bool _cargando = true;
    bool _cargadas = false;
    std::optional<QString> _errorCarga;
};
