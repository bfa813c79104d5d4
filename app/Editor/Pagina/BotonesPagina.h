#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QAbstractButton>

// Los botones de la página del editor: de texto del acento y redondos de un icono, con los iconos de la
// página.

namespace EditorPagina {

inline constexpr IconoMaterial atras{0xe5c4};      // arrow_back
inline constexpr IconoMaterial refrescar{0xe5d5};  // refresh
inline constexpr IconoMaterial error{0xe001};      // error_outline
inline constexpr IconoMaterial notaEditar{0xe745}; // edit_note
inline constexpr IconoMaterial cerrar{0xe5cd};     // close
inline constexpr IconoMaterial apilado{0xea14};    // dynamic_feed

// Un botón de texto del acento, con su icono delante si lo lleva.
class APP_EXPORT BotonTextoPagina : public QAbstractButton
{
    Q_OBJECT
public:
    BotonTextoPagina(const QString& texto, IconoMaterial icono, QRgb color, QWidget* padre = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    IconoMaterial _icono;
    QColor _color;
    bool _encima = false;
};

// Un botón redondo de un icono, con su texto de ayuda.
class APP_EXPORT BotonIconoPagina : public QAbstractButton
{
    Q_OBJECT
public:
    BotonIconoPagina(IconoMaterial icono, double tamano, QRgb color, const QString& ayuda,
                     QWidget* padre = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    IconoMaterial _icono;
    double _tamano;
    QColor _color;
    bool _encima = false;
};

} // namespace EditorPagina
