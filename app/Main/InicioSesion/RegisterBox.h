#pragma once

#include "app_export.h"

#include <QWidget>

#include <QCoroTask>

#include <functional>

class BotonCarga;
class CampoLogin;
class EnlaceLogin;

// Caja de solicitud de registro de la pantalla de inicio de sesión: nombre, correo, empresa y
// contraseña. Guarda una petición "pendiente" en `usuarios_peticion` con el hash bcrypt de la
// contraseña (nunca la contraseña) y pide el correo de confirmación; un administrador la aprueba.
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
    bool cargando() const { return _cargando; }

    // Valida y envía la petición. Reanuda en el hilo de la interfaz y tras cada espera comprueba
    // que la caja sigue viva antes de tocarse o mostrar algo.
    QCoro::Task<> register_();

private:
    bool validar();
    void setCargando(bool cargando);
    void _inputDecoration(CampoLogin* campo);

    std::function<void()> _onVolver;
    CampoLogin* _nombre;
    CampoLogin* _correo;
    CampoLogin* _empresa;
    CampoLogin* _password;
    BotonCarga* _boton;
    EnlaceLogin* _volver;
    bool _cargando = false;
    bool _ocultarPassword = true;
};
