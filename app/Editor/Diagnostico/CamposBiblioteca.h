#pragma once

// Los campos de la biblioteca de diagnósticos, de su editor de fichas y de su probador: de texto, de
// número y el elector de valor. No guardan datos propios más allá de lo que enseñan: cada uno recibe su
// valor y una acción, y avisa de cada edición en cuanto ocurre.

#include "app_export.h"

#include "Diagrama/Diagnostico/EdicionDiagnostico.h"

#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class DesplegableEditor;
class QLineEdit;
class QPlainTextEdit;

namespace BibliotecaDiagnosticos {

// Campo de texto de una línea o de varias (de `lineas` a 5) con la decoración del editor. Avisa del texto
// entero tal como se teclea; `ponerValor` solo lo cambia si es otro (el cursor no se mueve si es el mismo).
class APP_EXPORT CampoLinea final : public QWidget
{
    Q_OBJECT
public:
    CampoLinea(QString etiqueta, QString valor, std::function<void(QString)> alCambiar, int lineas = 1,
               QWidget* padre = nullptr);
    void ponerValor(const QString& valor);
    QString texto() const;
    // El QLineEdit o el QPlainTextEdit.
    QWidget* editor() const;

private:
    void _ajustarAlto();

    std::function<void(QString)> _alCambiar;
    QLineEdit* _linea = nullptr;
    QPlainTextEdit* _varias = nullptr;
    QString _ultimo;
    int _lineas;
};

// Campo de número: empieza con el valor escrito y ya no lo reescribe; avisa de cada cambio con el número
// leído (recortado, "," como ".") o con nada.
class APP_EXPORT CampoNumero final : public QWidget
{
    Q_OBJECT
public:
    CampoNumero(std::optional<double> valor, std::function<void(std::optional<Numero>)> alCambiar,
                int ancho = 90, QWidget* padre = nullptr);
    QLineEdit* campo() const { return _campo; }

private:
    QLineEdit* _campo;
};

// Elector de valor: un campo de número sin opciones; con ellas, un desplegable de sus etiquetas (con una
// entrada más para un valor que no está entre ellas).
class APP_EXPORT Valor final : public QWidget
{
    Q_OBJECT
public:
    Valor(std::optional<double> valor, OpcionesDiagnostico opciones,
          std::function<void(std::optional<Numero>)> alCambiar, QWidget* padre = nullptr);
    // Nulos según la forma.
    CampoNumero* numero() const { return _numero; }
    DesplegableEditor* desplegable() const { return _desplegable; }
    const QList<EdicionDiagnostico::EntradaValor>& entradas() const { return _entradas; }

private:
    CampoNumero* _numero = nullptr;
    DesplegableEditor* _desplegable = nullptr;
    QList<EdicionDiagnostico::EntradaValor> _entradas;
};

} // namespace BibliotecaDiagnosticos
