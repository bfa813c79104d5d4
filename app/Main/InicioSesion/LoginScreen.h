#pragma once

#include "app_export.h"

#include "CuentaGuardada.h"
#include "CuentasGuardadasOverlay.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

class Animacion;
class BotonCarga;
class CampoLogin;
class EnlaceLogin;
class InicioSesionController;
class QKeyEvent;
class QScrollArea;

// Pantalla de una ventana sin usuario: inicio de sesión con correo y contraseña (con las dos
// comprobaciones previas en el backend), cuentas guardadas como sugerencias bajo los campos, la
// oferta de guardar una cuenta nueva y, en el mismo sitio, las cajas de solicitud de registro y de
// restablecimiento de contraseña. Al entrar se sustituye por la pantalla principal de la raíz.
// Las decisiones y las llamadas del inicio de sesión son de `InicioSesionController`.
//
//   ┌ fondo con sombra en los cuatro bordes ──────────────────────┐
//   │            ╭ caja de la vista actual (≤ 700) ╮              │
//   │            │  logo 300×150                   │              │
//   │            │  tira de logos                  │              │
//   │            │  Correo / Contraseña / enlaces  │              │
//   │            │  [ Iniciar sesión ]             │              │
//   │            ╰─────────────────────────────────╯              │
//   └──────────────────────────────────────────────────────────────┘
class APP_EXPORT LoginScreen : public QWidget
{
    Q_OBJECT
public:
    // Caja que se muestra; `register_` por la palabra reservada.
    enum class LoginView
    {
        login,
        register_,
        resetPassword
    };

    static constexpr int anchoMaximoCaja = 700;
    static constexpr int sombraBorde = 60;

    explicit LoginScreen(QWidget* padre = nullptr);
    ~LoginScreen() override;

    // Estado visible.
    LoginView vista() const { return _vista; }
    bool ocupado() const;
    const QList<CuentaGuardada>& cuentasGuardadas() const { return _cuentas; }
    // Las que enseña la lista abierta: las que casan con lo escrito en "Correo".
    const QList<CuentaGuardada>& cuentasEnLista() const { return _enLista; }
    int indiceResaltado() const { return _indiceResaltado; }
    CuentasGuardadasOverlay* listaAbierta() const { return _listaAbierta; }
    bool cuentasCargadas() const { return _cuentasCargadas; }
    // Piezas de la caja de inicio de sesión y la caja de la vista actual.
    CampoLogin* campoCorreo() const { return _correo; }
    CampoLogin* campoContrasena() const { return _contrasena; }
    BotonCarga* botonEntrar() const { return _boton; }
    EnlaceLogin* enlaceOlvido() const { return _enlaceOlvido; }
    EnlaceLogin* enlaceRegistro() const { return _enlaceRegistro; }
    QWidget* cajaActual() const { return _caja; }
    bool enTransicion() const;

    void setVista(LoginView vista);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QCoro::Task<> _cargarCuentasGuardadas();
    QCoro::Task<> _login();
    QWidget* _loginBox();
    void _mostrarSugerenciasCuentas(CampoLogin* campo);
    QCoro::Task<> _cerrarSugerencias();
    void _cerrarSugerenciasInmediato();
    bool _manejarTeclaCampoCuenta(QKeyEvent* evento);
    // Las cuentas guardadas cuyo correo o nombre empiezan por lo escrito en "Correo".
    QList<CuentaGuardada> _cuentasFiltradas() const;
    void _filtrarSugerencias();
    QCoro::Task<> _quitarCuenta(QString email);
    void _elegirCuenta(const QString& email, const QString& password);

    void actualizar();
    void mostrarError(const QString& mensaje);
    void mostrarPendiente(const QString& mensaje);
    void irAPrincipal();
    void colocarCajas();
    void colocarLista();
    void escucharPulsacionesFuera(bool escuchar);

    LoginView _vista = LoginView::login;
    InicioSesionController* _controlador;
    int _intentoAtendido = 0;
    bool _passwordHidden = true;
    QList<CuentaGuardada> _cuentas;
    QList<CuentaGuardada> _enLista;
    bool _cuentasCargadas = false;
    int _indiceResaltado = -1;
    QPointer<CuentasGuardadasOverlay> _listaAbierta;
    QPointer<CampoLogin> _campoLista;
    bool _escuchandoFuera = false;
    quint64 _ultimaPulsacion = 0;

    QWidget* _cajaLogin = nullptr;
    QScrollArea* _desplazamiento = nullptr;
    CampoLogin* _correo = nullptr;
    CampoLogin* _contrasena = nullptr;
    BotonCarga* _boton = nullptr;
    EnlaceLogin* _enlaceOlvido = nullptr;
    EnlaceLogin* _enlaceRegistro = nullptr;

    // Caja que se ve (o entra) y la que sale durante el cambio de vista.
    QPointer<QWidget> _caja;
    QPointer<QWidget> _saliente;
    double _inicioEntrante = 0; // en alturas de caja
    double _finSaliente = 0;
    Animacion* _cambio;
};
