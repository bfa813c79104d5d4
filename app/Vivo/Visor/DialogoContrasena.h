#pragma once

#include "Diagrama/Documento/ContrasenaBoton.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class Animacion;
class IntentosContrasena;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Temporizador;

// Diálogo de la contraseña de un botón: comprueba lo tecleado contra la huella, cuenta los fallos por
// huella y tras 5 seguidos cierra 30 s con cuenta atrás visible. Recordar la contraseña aceptada es
// cosa del visor.
class DialogoContrasena final : public QWidget
{
    Q_OBJECT
public:
    DialogoContrasena(ContrasenaBoton contrasena, std::optional<QString> nombre, bool paraAbrir,
                      IntentosContrasena* intentos = nullptr, QWidget* padre = nullptr);
    ~DialogoContrasena() override;

    // "Este botón está protegido", "Para abrir «…»" o "Para entrar en «…»".
    static QString subtitulo(const std::optional<QString>& nombre, bool paraAbrir);

    QLineEdit* campo() const { return _campo; }
    bool cerrado() const;
    bool conError() const { return _error; }
    QString textoError() const;
    QString textoEspera() const;

    // Comprueba lo tecleado (Intro o "Entrar").
    void probar();

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void contar();
    void alTic();
    void refrescar();
    void terminar(bool resultado);

    ContrasenaBoton _contrasena;
    IntentosContrasena* _intentos;
    QString _clave;
    bool _visible = false;
    bool _error = false;
    QWidget* _contenido = nullptr;
    QLineEdit* _campo = nullptr;
    QToolButton* _ojo = nullptr;
    QLabel* _etiquetaError = nullptr;
    QWidget* _filaEspera = nullptr;
    QLabel* _textoEspera = nullptr;
    QPushButton* _entrar = nullptr;
    Temporizador* _cuenta = nullptr;
    Animacion* _temblor = nullptr;
};

// Pide la contraseña de un botón en un diálogo sobre el navegador de `contexto`: verdadero con la
// contraseña buena, falso al cancelar o cerrar. Reanuda en el hilo de la interfaz.
QCoro::Task<bool> pedirContrasenaBoton(QWidget* contexto, ContrasenaBoton contrasena,
                                       std::optional<QString> nombre, bool paraAbrir);
