#pragma once

#include "app_export.h"

#include "InicioSesionRepositorio.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

// Restablecimiento de contraseña en tres pasos: enviar un código al correo, comprobarlo y elegir la
// contraseña nueva; cada paso es una función del backend y el código solo lo conocen el backend y
// quien lo teclea. Volver a cambiar el correo deja atrás el código: las respuestas de su envío o de
// su comprobación que lleguen después se descartan (generación). Avisa con `cambiado()`.
class APP_EXPORT RestablecerController : public QObject
{
    Q_OBJECT
public:
    enum class Paso
    {
        correo,
        codigo,
        contrasena
    };

    // Mensaje corto que acompaña a un paso cumplido.
    struct Aviso
    {
        enum class Tipo
        {
            CodigoEnviado,
            ContrasenaCambiada
        };
        int numero = 0;
        Tipo tipo = Tipo::CodigoEnviado;
        QString texto;
    };

    // Sin repositorio: uno propio sobre el cliente único de la aplicación. Uno dado no pasa a ser suyo.
    explicit RestablecerController(InicioSesionRepositorio* repositorio = nullptr, QObject* padre = nullptr);
    ~RestablecerController() override;

    Paso paso() const;
    bool enviando() const { return _enviando; }
    bool ocupado() const { return _enviando || _verificando || _cambiando; }
    const std::optional<QString>& error() const { return _error; }
    // El último aviso; tras el de contraseña cambiada se vuelve al inicio de sesión.
    const std::optional<Aviso>& aviso() const { return _aviso; }

    // Los tres pasos, con los textos tal como están en los campos (se recortan aquí). Reanudan en el
    // hilo de la interfaz; tras la espera terminan sin tocar nada si el controlador ya no existe.
    QCoro::Task<> enviarCodigo(QString correo);
    QCoro::Task<> verificarCodigo(QString correo, QString codigo);
    QCoro::Task<> cambiarContrasena(QString correo, QString codigo, QString nueva, QString confirmacion);

    // Vuelve al paso del correo y deja atrás el código enviado.
    void cambiarCorreo();
    // Vuelve al paso del código.
    void corregirCodigo();
    // Escribir en un campo borra el error.
    void borrarError();

signals:
    void cambiado();

private:
    void setError(std::optional<QString> error);
    void avisar(Aviso::Tipo tipo, QString texto);

    QPointer<InicioSesionRepositorio> _repositorio;
    bool _codigoEnviado = false;
    bool _codigoVerificado = false;
    bool _enviando = false;
    bool _verificando = false;
    bool _cambiando = false;
    std::optional<QString> _error;
    std::optional<Aviso> _aviso;
    int _avisos = 0;
    int _generacion = 0;
};
