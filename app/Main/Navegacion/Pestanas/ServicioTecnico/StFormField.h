#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// Un campo de texto obligatorio con su etiqueta y su icono (el de añadir un correo destinatario): contorno,
// relleno claro, esquinas de 12, acento al enfocarse y rojo con el error. Se valida solo con su formulario.
class APP_EXPORT StFormField : public QWidget
{
    Q_OBJECT
public:
    enum class Teclado : std::uint8_t
    {
        texto,
        correo,
        telefono,
    };

    StFormField(QLineEdit* controlador, const QString& etiqueta, IconoMaterial icono,
                Teclado teclado = Teclado::texto, int maximoLineas = 1, QWidget* padre = nullptr);

    // "Campo obligatorio" con un texto vacío o solo de blancos; lo enseña (o lo quita). Verdadero si vale.
    bool validar();
    QString error() const;
    QLineEdit* controlador() const { return _controlador; }

private:
    void pintarError(bool conError);

    QLineEdit* _controlador;
    QLabel* _etiqueta;
    QLabel* _error;
};
