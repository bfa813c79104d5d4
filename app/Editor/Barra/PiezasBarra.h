#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QAbstractButton>
#include <QRgb>
#include <QString>
#include <QWidget>

// Piezas de la barra del editor: el separador entre grupos, el botón de un icono con su consejo, la caja
// del porcentaje del zoom y el botón de texto de la vista previa.

// Los glifos de la barra (nombre del icono al lado).
namespace IconosBarra {
inline constexpr IconoMaterial atras{0xe5c4};         // arrow_back
inline constexpr IconoMaterial deshacer{0xe166};      // undo
inline constexpr IconoMaterial rehacer{0xe15a};       // redo
inline constexpr IconoMaterial menos{0xe15b};         // remove
inline constexpr IconoMaterial mas{0xe145};           // add
inline constexpr IconoMaterial cuadricula{0xe3ec};    // grid_on
inline constexpr IconoMaterial sinCuadricula{0xf016}; // grid_4x4
inline constexpr IconoMaterial buscar{0xe8b6};        // search
inline constexpr IconoMaterial compartir{0xe6b8};     // ios_share
inline constexpr IconoMaterial reproducir{0xe037};    // play_arrow
inline constexpr IconoMaterial historial{0xe889};     // history
inline constexpr IconoMaterial cerrar{0xe5cd};        // close
inline constexpr IconoMaterial publicar{0xe255};      // publish
inline constexpr IconoMaterial guardar{0xe161};       // save
inline constexpr IconoMaterial nubeHecha{0xe2bf};     // cloud_done
inline constexpr IconoMaterial nubeSubir{0xe2c3};     // cloud_upload
inline constexpr IconoMaterial nota{0xe745};          // edit_note
inline constexpr IconoMaterial nubeTachada{0xe2c1};   // cloud_off
inline constexpr IconoMaterial casa{0xe88a};          // home
inline constexpr IconoMaterial marcoApaisado{0xe3c3}; // crop_landscape
inline constexpr IconoMaterial cajaMas{0xe146};       // add_box
} // namespace IconosBarra

// `_Separador`: una raya vertical de 1 × 26 con 8 de aire a cada lado.
class APP_EXPORT SeparadorBarra final : public QWidget
{
public:
    explicit SeparadorBarra(QWidget* padre = nullptr);
    QSize sizeHint() const override { return {17, 26}; }

protected:
    void paintEvent(QPaintEvent*) override;
};

// Un botón redondo de 40 con un icono de 22 y su consejo; velo bajo el puntero, gris desactivado.
class APP_EXPORT BotonIconoBarra : public QAbstractButton
{
    Q_OBJECT
public:
    BotonIconoBarra(IconoMaterial icono, const QString& consejo, QWidget* padre = nullptr);

    void fijarIcono(IconoMaterial icono, QRgb color);
    IconoMaterial icono() const { return _icono; }
    QRgb color() const { return _color; }
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    IconoMaterial _icono;
    QRgb _color;
    bool _encima = false;
};

// Un botón de texto con un icono delante, en gris oscuro (el "Vista previa" de una ventana ancha) o en
// otro color.
class APP_EXPORT BotonTextoBarra final : public QAbstractButton
{
    Q_OBJECT
public:
    BotonTextoBarra(IconoMaterial icono, const QString& texto, QRgb color, QWidget* padre = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    IconoMaterial _icono;
    QRgb _color;
    bool _encima = false;
};

// El porcentaje del zoom en una caja de 44 de ancho ("Ajustar a la ventana" al tocarla).
class APP_EXPORT CajaZoom final : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CajaZoom(QWidget* padre = nullptr);
    QSize sizeHint() const override { return {44, 32}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    bool _encima = false;
};

namespace ZoomEditor {
inline constexpr double minimo = 0.25;
inline constexpr double maximo = 4.0;
inline constexpr double paso = 1.25;
// El factor dentro de 0,25 a 4 (un factor que no es un número, 1).
APP_EXPORT double acotado(double zoom);
// "125%": el porcentaje redondeado.
APP_EXPORT QString etiqueta(double zoom);
} // namespace ZoomEditor
