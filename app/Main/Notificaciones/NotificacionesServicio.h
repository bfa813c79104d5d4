#pragma once

#include "app_export.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

// Avisos del usuario (instancia única). Guarda el manejador que abre una instalación por su id de
// enlace; un aviso pulsado sin manejador deja su id pendiente.
class APP_EXPORT NotificacionesServicio : public QObject
{
    Q_OBJECT
public:
    using AbrirInstalacion = std::function<void(qint64 idEnlace)>;

    static NotificacionesServicio& instancia();

    // Pone o quita (vacío) el manejador de apertura.
    void setAbrirInstalacion(AbrirInstalacion manejador);
    bool tieneManejador() const { return static_cast<bool>(_abrir); }

    // Empieza a servir al usuario (nada si ya le sirve). Termina cuando está listo.
    QCoro::Task<> iniciar(QString usuarioId);
    // Si hay un id pendiente, lo abre con el manejador (o lo deja pendiente si sigue sin haberlo).
    void consumirPendiente();
    // Deja de servir: olvida el usuario, los avisos y el pendiente.
    QCoro::Task<> detener();

    // Un aviso pulsado que lleva a un enlace.
    void abrirAviso(qint64 idEnlace);

    std::optional<QString> usuario() const { return _usuario; }
    std::optional<qint64> pendiente() const { return _pendiente; }
    int noLeidos() const { return _noLeidos; }

signals:
    void noLeidosCambiado();

private:
    void setNoLeidos(int n);

    NotificacionesServicio() = default;

    AbrirInstalacion _abrir;
    std::optional<QString> _usuario;
    std::optional<qint64> _pendiente;
    int _noLeidos = 0;
};
