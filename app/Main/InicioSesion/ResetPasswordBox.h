#pragma once

#include "app_export.h"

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
// al correo, comprobar el código y elegir la contraseña nueva. Cada paso es una llamada a una
// función del backend; el código solo lo conoce el backend y quien lo teclea.
class APP_EXPORT ResetPasswordBox : public QWidget
{
    Q_OBJECT
public:
    enum class Paso
    {
        correo,
        codigo,
        contrasena
    };

    static constexpr int ancho = 700;

    explicit ResetPasswordBox(std::function<void()> onVolver, QWidget* padre = nullptr);
    ~ResetPasswordBox() override;

    Paso paso() const;
    bool ocupada() const { return _enviando || _verificando || _cambiando; }
    const std::optional<QString>& error() const { return _error; }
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

    // Los tres pasos. Reanudan en el hilo de la interfaz; tras la espera comprueban que la caja
    // sigue viva antes de tocarse o mostrar algo.
    QCoro::Task<> _enviarCodigo();
    QCoro::Task<> _verificarCodigo();
    QCoro::Task<> _cambiarContrasena();

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* _camposContrasena();
    QLabel* _label(const QString& texto);
    void setError(std::optional<QString> error);
    void actualizar();
    void alPulsarPrincipal();

    std::function<void()> _onVolver;
    QScrollArea* _desplazamiento;
    QWidget* _contenido;
    CampoLogin* _correo;
    CampoLogin* _codigo;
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

    bool _codigoEnviado = false;
    bool _codigoVerificado = false;
    bool _verNueva = false;
    bool _verConfirmar = false;
    bool _enviando = false;
    bool _verificando = false;
    bool _cambiando = false;
    std::optional<QString> _error;
};
