#pragma once

// El diálogo de la contraseña nueva de un botón ("Proteger con contraseña"): la pide dos veces y la
// devuelve tal cual se tecleó. No guarda nada ni compara con nada guardado; quien lo abre la convierte en
// seguida en la huella con su sal (`ContrasenaBoton::crear`) y no se queda con el texto. El texto no va
// nunca al registro, y los campos se vacían al cerrarse.

#include "app_export.h"

#include "Kit/Dialogos/DialogoEditor.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QProxyStyle;

namespace Propiedades {
class Accion;

// La objeción a los dos textos, o ninguna: "Al menos 3 caracteres" si el primero tiene menos de 3 unidades
// UTF-16 (los espacios cuentan); si no, "No coinciden" si difieren en algo (comparación exacta).
APP_EXPORT std::optional<QString> _problema(const QString& contrasena, const QString& repetida);

// El contenido del diálogo (`_DialogoNueva`): los dos campos ocultos o a la vista a la vez, la nota y los
// botones. El error bajo el segundo campo sale solo tras el primer intento y sigue cada tecla desde él.
class APP_EXPORT DialogoNueva : public QWidget
{
    Q_OBJECT
public:
    explicit DialogoNueva(ContextoDialogoEditor contexto, QWidget* padre = nullptr);
    ~DialogoNueva() override;

    QLineEdit* campo() const { return _campo; }
    QLineEdit* repetida() const { return _repetida; }
    Accion* ojo() const { return _ojo; }
    QLabel* error() const { return _error; }
    // El texto del error que se ve, o ninguno.
    std::optional<QString> textoError() const;
    bool aLaVista() const { return _aLaVista; }
    bool intentado() const { return _intentado; }

    // Anota el intento y, sin objeción, cierra con el texto del primer campo.
    void _aceptar();
    // Cambia los dos campos entre ocultos y a la vista.
    void alternarVista();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void _refrescar();

    ContextoDialogoEditor _contexto;
    QLineEdit* _campo;
    QLineEdit* _repetida;
    Accion* _ojo;
    QLabel* _error;
    QProxyStyle* _estilo;
    bool _aLaVista = false;
    bool _intentado = false;
};

} // namespace Propiedades

// Abre el diálogo sobre el navegador de `contexto`: la contraseña nueva tal cual, o nada si se cancela o
// se descarta.
APP_EXPORT QCoro::Task<std::optional<QString>> elegirContrasena(QWidget* contexto);
