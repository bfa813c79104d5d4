#pragma once

#include "app_export.h"

#include "InicioSesionRepositorio.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

// Solicitud de registro: las reglas de los campos y la cadena (sin petición pendiente con ese correo,
// correo sin cuenta, la fila "pendiente" con el hash bcrypt de la contraseña y el correo de
// confirmación). Avisa de cada cambio con `cambiado()`; el final de cada solicitud queda en
// `desenlace()`.
class APP_EXPORT RegistroController : public QObject
{
    Q_OBJECT
public:
    // Error bajo cada campo; vacío si vale.
    struct Errores
    {
        QString nombre;
        QString correo;
        QString empresa;
        QString password;
    };

    struct Desenlace
    {
        // Número de la solicitud que acabó así.
        int solicitud = 0;
        bool enviada = false;
        // "Error: <motivo>" o la confirmación del envío.
        QString mensaje;
    };

    // Sin repositorio: uno propio sobre el cliente único de la aplicación. Uno dado no pasa a ser suyo.
    explicit RegistroController(InicioSesionRepositorio* repositorio = nullptr, QObject* padre = nullptr);
    ~RegistroController() override;

    bool cargando() const { return _cargando; }
    const Errores& errores() const { return _errores; }
    const std::optional<Desenlace>& desenlace() const { return _desenlace; }

    // Valida y envía la solicitud con los textos recortados. La longitud de la contraseña se cuenta
    // sin los blancos de los extremos, como se guardará y como la enviará el inicio de sesión.
    // Reanuda en el hilo de la interfaz; tras cada espera termina sin tocar nada si el controlador ya
    // no existe.
    QCoro::Task<> registrar(QString nombre, QString correo, QString empresa, QString password);

    // Para quien lo tiene al irse: con una solicitud en curso el controlador deja a su padre, la
    // termina (la petición ya se está guardando) y se borra; sin ella, se borra ya.
    void soltar();

signals:
    void cambiado();

private:
    bool hayBackend() const;

    QPointer<InicioSesionRepositorio> _repositorio;
    bool _cargando = false;
    bool _soltado = false;
    Errores _errores;
    std::optional<Desenlace> _desenlace;
    int _solicitudes = 0;
};
