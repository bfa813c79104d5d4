#pragma once

// El selector de color del editor: la muestra `MuestraColor` que ponen los paneles de propiedades, el
// diálogo que abre (`mostrarSelectorColor`) y su respuesta `ColorElegido`. El selector no toca el
// documento: devuelve lo elegido y quien lo abrió lo aplica.

#include "ColorHsv.h"

#include "app_export.h"

#include <QAbstractButton>
#include <QMetaType>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class Animacion;
class ContextoDialogoEditor;
class ZonaCuentagotas;
class BotonCuentagotas;
class QPushButton;
namespace ControlesColor {
class AntesAhora;
class BotonSinColor;
class CampoHex;
class FilaBarra;
class Muestras;
class RuedaCromatica;
} // namespace ControlesColor
class BotonDialogoPrincipal;
class BotonDialogoSecundario;

// La respuesta del selector: un color, o ninguno si el usuario eligió "Sin color".
struct ColorElegido
{
    std::optional<QRgb> color;
    bool operator==(const ColorElegido&) const = default;
};
Q_DECLARE_METATYPE(ColorElegido)

// Las 20 de la paleta: diez grises del blanco al negro y diez tonos.
APP_EXPORT const QList<QRgb>& paletaSelectorColor();

// Abre el selector sobre `contexto` con el color `inicial` (o ninguno) y, dentro de `zona`, con el
// cuentagotas. Sin valor si se cancela o se pulsa fuera.
APP_EXPORT QCoro::Task<std::optional<ColorElegido>> mostrarSelectorColor(QWidget* contexto,
                                                                         ZonaCuentagotas* zona,
                                                                         std::optional<QRgb> inicial,
                                                                         bool permitirNinguno);

// El contenido del diálogo, con su estado mientras está abierto.
class APP_EXPORT SelectorColorDialog : public QWidget
{
    Q_OBJECT
public:
    SelectorColorDialog(std::optional<QRgb> inicial, bool permitirNinguno, ZonaCuentagotas* zona,
                        std::function<void(std::optional<ColorElegido>)> cerrar, QWidget* padre = nullptr);

    HsvA hsv() const { return _hsv; }
    bool ninguno() const { return _ninguno; }
    // Vacío mientras no hay color.
    std::optional<QRgb> color() const;

    ControlesColor::RuedaCromatica* rueda() const { return _rueda; }
    ControlesColor::FilaBarra* brillo() const { return _brillo; }
    ControlesColor::FilaBarra* opacidad() const { return _opacidad; }
    ControlesColor::CampoHex* campo() const { return _campo; }
    ControlesColor::BotonSinColor* sinColor() const { return _sinColor; }
    ControlesColor::Muestras* paleta() const { return _paleta; }
    ControlesColor::Muestras* recientes() const { return _recientes; }
    ControlesColor::AntesAhora* antesAhora() const { return _antesAhora; }
    BotonCuentagotas* cuentagotas() const { return _cuentagotas; }
    BotonDialogoPrincipal* aplicar() const { return _aplicar; }
    BotonDialogoSecundario* cancelar() const { return _cancelar; }
    // La opacidad con que se pinta la rueda (0,35 mientras no hay color).
    double opacidadRueda() const;

    void cambiar(const HsvA& hsv);
    void elegir(QRgb color, bool conservarOpacidad = true);
    void quitarColor();
    void aplicarColor();

private:
    QCoro::Task<> usarCuentagotas();
    void refrescar();

    HsvA _hsv;
    bool _ninguno = false;
    std::optional<QRgb> _inicial;
    QPointer<ZonaCuentagotas> _zona;
    std::function<void(std::optional<ColorElegido>)> _cerrar;
    ControlesColor::RuedaCromatica* _rueda = nullptr;
    ControlesColor::FilaBarra* _brillo = nullptr;
    ControlesColor::FilaBarra* _opacidad = nullptr;
    ControlesColor::CampoHex* _campo = nullptr;
    ControlesColor::BotonSinColor* _sinColor = nullptr;
    ControlesColor::Muestras* _paleta = nullptr;
    ControlesColor::Muestras* _recientes = nullptr;
    ControlesColor::AntesAhora* _antesAhora = nullptr;
    BotonCuentagotas* _cuentagotas = nullptr;
    BotonDialogoPrincipal* _aplicar = nullptr;
    BotonDialogoSecundario* _cancelar = nullptr;
    Animacion* _atenuar = nullptr;
};

// La muestra de un color en los paneles: el cuadrado de `tamano` que crece un 8 % bajo el puntero; un
// clic abre el selector y pasa a `alCambiar` lo aplicado (nada si se cancela).
class APP_EXPORT MuestraColor : public QAbstractButton
{
    Q_OBJECT
public:
    MuestraColor(std::optional<QRgb> color, std::function<void(std::optional<QRgb>)> alCambiar,
                 bool permitirNinguno, int tamano, QWidget* padre = nullptr);
    void setColor(std::optional<QRgb> color);
    std::optional<QRgb> color() const { return _color; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    QCoro::Task<> abrir();

    std::optional<QRgb> _color;
    std::function<void(std::optional<QRgb>)> _alCambiar;
    bool _permitirNinguno;
    int _tamano;
    Animacion* _encima;
};
