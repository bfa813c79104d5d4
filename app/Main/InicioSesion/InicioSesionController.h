#pragma once

#include "app_export.h"

#include "InicioSesionRepositorio.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

// Inicio de sesión con correo y contraseña: las reglas de los campos y la cadena de comprobaciones
// (correo registrado → entrar; si no, petición pendiente con esa contraseña → aviso de pendiente; si
// tampoco, credenciales incorrectas), el perfil de la cuenta y si hay que ofrecer guardarla en el
// llavero. Avisa de cada cambio con `cambiado()`; el final de cada intento queda en `desenlace()`.
class APP_EXPORT InicioSesionController : public QObject
{
    Q_OBJECT
public:
    struct Desenlace
    {
        enum class Tipo
        {
            Error,
            Pendiente,
            Dentro
        };
        // Generación del intento que acabó así.
        int intento = 0;
        Tipo tipo = Tipo::Error;
        // Texto del aviso de Error y Pendiente.
        QString mensaje;
        // Dentro: la cuenta tal como se envió, su perfil y si el llavero aún no la tiene con esa
        // contraseña (entonces se ofrece guardarla).
        QString email;
        QString password;
        PerfilCuenta perfil;
        bool ofrecerGuardar = false;
    };

    // Sin repositorio: uno propio sobre el cliente único de la aplicación. Uno dado no pasa a ser suyo.
    explicit InicioSesionController(InicioSesionRepositorio* repositorio = nullptr, QObject* padre = nullptr);
    ~InicioSesionController() override;

    bool ocupado() const { return _ocupado; }
    const QString& errorCorreo() const { return _errorCorreo; }
    const QString& errorContrasena() const { return _errorContrasena; }
    const std::optional<Desenlace>& desenlace() const { return _desenlace; }
    int generacion() const { return _generacion; }

    // Valida los textos tal cual (un campo de espacios pasa) y, si valen y no hay otro intento en curso,
    // entra con ellos recortados. Reanuda en el hilo de la interfaz; tras cada espera (comprobaciones,
    // inicio, perfil, llavero) termina sin tocar nada si el controlador ya no existe o si otro intento
    // ha tomado la generación. La contraseña solo va al backend y al llavero.
    QCoro::Task<> entrar(QString correo, QString contrasena);

signals:
    void cambiado();

private:
    bool hayBackend() const;
    void terminar(Desenlace::Tipo tipo, QString mensaje);

    QPointer<InicioSesionRepositorio> _repositorio;
    bool _ocupado = false;
    QString _errorCorreo;
    QString _errorContrasena;
    std::optional<Desenlace> _desenlace;
    int _generacion = 0;
};
