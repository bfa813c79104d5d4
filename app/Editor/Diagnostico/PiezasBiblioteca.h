#pragma once

// Las piezas pequeñas de la biblioteca de diagnósticos, de su editor de fichas y de su probador: campo de
// línea, campo de número, elector de valor, cabecera numerada de sección, aviso de vacío e insignia del
// resultado; y los botones de texto, de icono y el interruptor que usan (el elector de una lista en un
// diálogo está en SelectorLista.h). No guardan datos propios más allá de lo que enseñan: cada una recibe su
// valor y una acción, y avisa de cada edición en cuanto ocurre.

#include "app_export.h"

#include "Diagrama/Diagnostico/EdicionDiagnostico.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Pintores/IconoMaterial.h"

#include <QAbstractButton>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class Animacion;

class DesplegableEditor;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

namespace BibliotecaDiagnosticos {

namespace IconosBiblioteca {
inline constexpr IconoMaterial libro{0xea19};
inline constexpr IconoMaterial chip{0xe322};
inline constexpr IconoMaterial guardar{0xe161};
inline constexpr IconoMaterial mano{0xe913};
inline constexpr IconoMaterial regla{0xf1c2};
inline constexpr IconoMaterial info{0xe88f};
inline constexpr IconoMaterial matraz{0xea4b};
inline constexpr IconoMaterial rayo{0xea0b};
inline constexpr IconoMaterial gauge{0xe9e4};
inline constexpr IconoMaterial intercambiar{0xe8d4};
inline constexpr IconoMaterial ajuste{0xe429};
inline constexpr IconoMaterial historia{0xe889};
inline constexpr IconoMaterial subir{0xe5d8};
inline constexpr IconoMaterial lupa{0xe8b6};
inline constexpr IconoMaterial lupaTachada{0xea76};
inline constexpr IconoMaterial nubeTachada{0xe2c1};
} // namespace IconosBiblioteca

// Pinta un glifo de la fuente de iconos aunque esté fuera del plano básico (el de `critico`).
APP_EXPORT void pintarGlifo(QPainter& p, const QRectF& caja, char32_t codigo, double px, const QColor& color);

// Abre y cierra un cuerpo con una animación de tamaño (su alto máximo crece de 0 a lo que pide, o al
// revés; cerrado, oculto). El cuerpo se puede cambiar por otro: la animación sigue con el nuevo.
class APP_EXPORT Desplegado final : public QObject
{
    Q_OBJECT
public:
    Desplegado(std::chrono::milliseconds duracion, QObject* padre);
    void poner(QWidget* cuerpo, bool abierto);
    // Anima hasta abierto o cerrado.
    void animar(bool abierto);
    bool abierto() const { return _abierto; }

private:
    void _aplicar();

    QPointer<QWidget> _cuerpo;
    Animacion* _anim;
    bool _abierto = false;
};

// Botón de texto con icono delante, del color dado (el acento si no se da).
class APP_EXPORT BotonTexto final : public QAbstractButton
{
    Q_OBJECT
public:
    BotonTexto(IconoMaterial icono, QString texto, std::function<void()> alPulsar, QRgb color,
               QWidget* padre = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    IconoMaterial _icono;
    QRgb _color;
    bool _encima = false;
};

// Botón redondo de un icono, con su descripción emergente.
class APP_EXPORT BotonIcono final : public QAbstractButton
{
    Q_OBJECT
public:
    BotonIcono(IconoMaterial icono, QString descripcion, std::function<void()> alPulsar, QRgb color,
               QWidget* padre = nullptr);
    QSize sizeHint() const override { return {30, 30}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    IconoMaterial _icono;
    QRgb _color;
    bool _encima = false;
};

// Interruptor pequeño: pista y botón, rojo encendido.
class APP_EXPORT Interruptor final : public QAbstractButton
{
    Q_OBJECT
public:
    Interruptor(bool encendido, std::function<void(bool)> alCambiar, QWidget* padre = nullptr);
    QSize sizeHint() const override { return {38, 22}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
};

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

// Cabecera de sección: disco rojo con el número, título en negrita y, a la derecha, un control.
class APP_EXPORT Seccion final : public QWidget
{
    Q_OBJECT
public:
    Seccion(int numero, QString titulo, QList<QWidget*> finales = {}, QWidget* padre = nullptr);
};

// Aviso de vacío: icono grande gris claro y el texto centrado debajo.
class APP_EXPORT Vacio final : public QWidget
{
    Q_OBJECT
public:
    Vacio(IconoMaterial icono, QString texto, QWidget* padre = nullptr);
    QString texto() const;

private:
    QLabel* _texto;
};

// La insignia del probador: "Saltaría" (rayo, rojo) o "No salta" (marca, verde).
class APP_EXPORT InsigniaResultado final : public QWidget
{
    Q_OBJECT
public:
    explicit InsigniaResultado(bool salta, QWidget* padre = nullptr);
    void ponerSalta(bool salta);
    bool salta() const { return _salta; }
    QString texto() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool _salta;
};

// La flecha de desplegar de una tarjeta o del probador: media vuelta en 220 ms al abrirse o cerrarse.
class APP_EXPORT FlechaDesplegar final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int duracionMs = 220;

    explicit FlechaDesplegar(double tamano, QRgb color, QWidget* padre = nullptr);
    // La primera vez, sin girar; después, girando hasta su sitio.
    void fijar(bool abierta);
    bool abierta() const { return _abierta; }
    // El giro de ahora, en grados (0 cerrada, 180 abierta).
    double giro() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    double _tamano;
    QRgb _color;
    bool _abierta = false;
    bool _puesta = false;
    class Animacion* _anim;
};

} // namespace BibliotecaDiagnosticos
