/*
 * Declares the password reset box, a widget that shows whatever step its RestablecerController is
 * in. The queries for step, busy state and error go straight to the controller, so the box has no
 * copy that could fall out of date. What it does keep is display state: which passwords are
 * visible and which notice was shown last. Each action returns the controller's task, and the
 * result arrives through the controller's signal.
 */
#pragma once

#include "app_export.h"

#include "RestablecerController.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class BotonCarga;
class CampoLogin;
class EnlaceLogin;
class QLabel;
class QScrollArea;
class SeccionCreciente;

// Caja de restablecimiento de contraseña en tres pasos dentro de la misma caja: enviar un código
// al correo, comprobar el código y elegir la contraseña nueva (los decide `RestablecerController`).
class APP_EXPORT ResetPasswordBox : public QWidget
{
    Q_OBJECT
public:
    using Paso = RestablecerController::Paso;

    // Width reported by sizeHint(); the height depends on the content.
    static constexpr int ancho = 700;

    explicit ResetPasswordBox(std::function<void()> onVolver, QWidget* padre = nullptr);
    ~ResetPasswordBox() override;

    Paso paso() const { return _controlador->paso(); }
    bool ocupada() const { return _controlador->ocupado(); }
    // Refers to the controller's own value, which changes with the next error or when it is
    // cleared; copy it to keep it.
    const std::optional<QString>& error() const { return _controlador->error(); }
    QString subtitulo() const;
    CampoLogin* campoCorreo() const { return _correo; }
    CampoLogin* campoCodigo() const { return _codigo; }
    CampoLogin* campoNueva() const { return _nueva; }
    CampoLogin* campoConfirmar() const { return _confirmar; }
    BotonCarga* botonPrincipal() const { return _boton; }
    EnlaceLogin* botonReenviar() const { return _reenviar; }
    EnlaceLogin* botonCambiarCorreo() const { return _cambiarCorreo; }
    EnlaceLogin* botonCorregirCodigo() const { return _corregirCodigo; }
    EnlaceLogin* enlaceVolver() const { return _volver; }

    // Los tres pasos con los textos de los campos.
    QCoro::Task<> _enviarCodigo();
    QCoro::Task<> _verificarCodigo();
    QCoro::Task<> _cambiarContrasena();

    QSize sizeHint() const override;

protected:
    // Only watches _contenido, to follow its changes of height.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* _camposContrasena();
    QLabel* _label(const QString& texto);
    void actualizar();
    void alPulsarPrincipal();

    // May be empty; it is tested before each call.
    std::function<void()> _onVolver;
    // Child of the box, created in the constructor before anything reads it.
    RestablecerController* _controlador;
    QScrollArea* _desplazamiento;
    QWidget* _contenido;
    CampoLogin* _correo;
    CampoLogin* _codigo;
    // Null until _camposContrasena() runs inside the constructor.
    CampoLogin* _nueva = nullptr;
    CampoLogin* _confirmar = nullptr;
    SeccionCreciente* _seccionCodigo;
    SeccionCreciente* _seccionContrasena;
    QWidget* _lineaError;
    QLabel* _textoError;
    QLabel* _subtitulo;
    BotonCarga* _boton;
    EnlaceLogin* _corregirCodigo;
    QWidget* _filaCodigo;
    EnlaceLogin* _reenviar;
    EnlaceLogin* _cambiarCorreo;
    EnlaceLogin* _volver;

    // True while the text is visible. The eye handlers hold the addresses of these two flags, so
    // they have to stay members.
    bool _verNueva = false;
    bool _verConfirmar = false;
    // Number of the last notice shown, compared in actualizar() to avoid repeating it.
    int _avisoMostrado = 0;
};
