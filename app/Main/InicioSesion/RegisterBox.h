#pragma once

#include "app_export.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class BotonCarga;
class CampoLogin;
class EnlaceLogin;
class RegistroController;

// Caja de solicitud de registro de la pantalla de inicio de sesión: nombre, correo, empresa y
// contraseña. `RegistroController` guarda una petición "pendiente" en `usuarios_peticion` con el hash
// bcrypt de la contraseña (nunca la contraseña) y pide el correo de confirmación; un administrador la
// aprueba. Una solicitud en curso termina aunque la caja se cierre.
class APP_EXPORT RegisterBox : public QWidget
{
    Q_OBJECT
public:
    static constexpr int lado = 700;

    explicit RegisterBox(std::function<void()> onVolver, QWidget* padre = nullptr);
    ~RegisterBox() override;

    CampoLogin* campoNombre() const { return _nombre; }
    CampoLogin* campoCorreo() const { return _correo; }
    CampoLogin* campoEmpresa() const { return _empresa; }
    CampoLogin* campoContrasena() const { return _password; }
    BotonCarga* botonRegistrarse() const { return _boton; }
    EnlaceLogin* botonVolver() const { return _volver; }
    bool cargando() const;

    // Valida y envía la petición con los textos de los campos.
    QCoro::Task<> register_();

private:
    void actualizar();
    void _inputDecoration(CampoLogin* campo);

    std::function<void()> _onVolver;
    QPointer<RegistroController> _controlador;
    CampoLogin* _nombre;
    CampoLogin* _correo;
    CampoLogin* _empresa;
    CampoLogin* _password;
    BotonCarga* _boton;
    EnlaceLogin* _volver;
    bool _ocultarPassword = true;
    int _desenlaceMostrado = 0;
};
