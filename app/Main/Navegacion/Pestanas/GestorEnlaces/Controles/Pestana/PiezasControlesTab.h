#pragma once

#include "Vivo/Controles/ComponentesControles.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Plataforma/Toolkit/Curva.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <chrono>

class Animacion;
class QFont;
class QLabel;
class QPushButton;

// Piezas que comparten las secciones de la pestaña de controles: tiempos, iconos, textos, botones y
// fondos.
namespace PiezasControlesTab {

inline constexpr std::chrono::milliseconds duracionChip{240};
inline constexpr std::chrono::milliseconds duracionAperturaPanel{340};
inline constexpr std::chrono::milliseconds duracionCierrePanel{240};
inline constexpr std::chrono::milliseconds duracionCuerpo{220};
inline constexpr std::chrono::milliseconds duracionAviso{260};
inline constexpr std::chrono::milliseconds fundidoAviso{220};
inline constexpr std::chrono::milliseconds fundidoFiltro{180};

inline constexpr IconoMaterial iconoCandado{0xe897};
inline constexpr IconoMaterial iconoNubeTachada{0xe2c1};
inline constexpr IconoMaterial iconoCategoria{0xe574};
inline constexpr IconoMaterial iconoPlaca{0xe30d};
inline constexpr IconoMaterial iconoCamara{0xe3b0};
inline constexpr IconoMaterial iconoRegla{0xe41c};
inline constexpr IconoMaterial iconoError{0xe000};
inline constexpr IconoMaterial iconoSubir{0xe5d8};
inline constexpr IconoMaterial iconoBajar{0xe5db};

// Nombre de lo que es de un parámetro de un equipo: "<equipo>_<id>".
QString idDe(const QString& controlUuid, qint64 parametroId);

QLabel* texto(const QString& t, const QFont& f, QRgb color, QWidget* padre);
QLabel* glifo(IconoMaterial icono, double px, QRgb color, QWidget* padre);
QPushButton* botonContorno(const QString& etiqueta, IconoMaterial icono, QWidget* padre);
QPushButton* botonRelleno(const QString& etiqueta, IconoMaterial icono, QWidget* padre);

// Tarjeta blanca de borde redondeado con una sombra suave.
class TarjetaBlanca : public QWidget
{
public:
    TarjetaBlanca(double radio, QWidget* padre) : QWidget(padre), _radio(radio) {}

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    double _radio;
};

// Caja de fondo liso (área gris de los apartados, franjas de aviso); con `radioAbajo`, las esquinas de
// abajo redondeadas como las de la tarjeta que la lleva.
class Fondo : public QWidget
{
public:
    Fondo(QRgb color, QWidget* padre, QRgb barra = 0, double radioAbajo = 0)
        : QWidget(padre), _color(color), _barra(barra), _radioAbajo(radioAbajo)
    {}

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QRgb _color;
    QRgb _barra;
    double _radioAbajo;
};

// Giro pequeño de una escritura en curso.
class Girador : public QWidget
{
public:
    Girador(int tamano, QRgb color, QWidget* padre);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QRgb _color;
    Animacion* _anim;
};

} // namespace PiezasControlesTab
