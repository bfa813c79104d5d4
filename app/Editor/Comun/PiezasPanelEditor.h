#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QAbstractButton>
#include <QGraphicsEffect>
#include <QRgb>
#include <QString>
#include <QWidget>

class QLineEdit;

// Piezas de los paneles de selección del editor (el menú de insertar y el selector de iconos): la
// entrada del panel, el botón redondo de un glifo y el campo de búsqueda.

// Dibuja un panel con una opacidad, una escala alrededor del centro de su borde de arriba y un
// desplazamiento vertical, sin congelarlo (su contenido sigue moviéndose). Solo mientras el panel entra o
// sale: quieto, se pinta sin él.
class APP_EXPORT EfectoEntradaPanel final : public QGraphicsEffect
{
public:
    using QGraphicsEffect::QGraphicsEffect;

    // `maximo`: lo que puede llegar a subir (agranda lo que el efecto pinta por arriba).
    void fijar(double opacidad, double escala, double desplazamiento, double maximo);
    QRectF boundingRectFor(const QRectF& rect) const override { return rect.adjusted(0, -_maximo, 0, 0); }

protected:
    void draw(QPainter* pintor) override;

private:
    double _opacidad = 1;
    double _escala = 1;
    double _desplazamiento = 0;
    double _maximo = 0;
};

// Un botón redondo con un glifo (cerrar el panel, borrar la búsqueda): un velo al pasar por encima.
class APP_EXPORT BotonGlifoPanel final : public QAbstractButton
{
public:
    BotonGlifoPanel(IconoMaterial icono, double tamano, QRgb color, QString ayuda, QWidget* padre);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    IconoMaterial _icono;
    double _tamano;
    QRgb _color;
};

// El campo de búsqueda de un panel: relleno claro, radio 14, sin borde y con uno de 1,4 px en el acento
// con el foco; la lupa al principio y, mientras tiene texto, el botón "Borrar" al final.
//
//   ╭────────────────────────────────────╮
//   │ 🔍  Buscar…                      ✕ │  48 de alto
//   ╰────────────────────────────────────╯
class APP_EXPORT CampoBusquedaPanel final : public QWidget
{
public:
    static constexpr int alto = 48;

    CampoBusquedaPanel(const QString& nombreObjeto, const QString& nombreAccesible, const QString& pista,
                       QWidget* padre);

    QLineEdit* texto() const { return _texto; }
    QAbstractButton* borrar() const { return _borrar; }
    // Tras cambiar el texto sin sus señales: el botón de borrar y el borde.
    void refrescar();

protected:
    void resizeEvent(QResizeEvent*) override { colocar(); }
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void mousePressEvent(QMouseEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void colocar();

    QLineEdit* _texto;
    BotonGlifoPanel* _borrar;
};
