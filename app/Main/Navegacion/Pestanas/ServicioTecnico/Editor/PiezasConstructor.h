#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class Animacion;
class QLabel;
class QLineEdit;

// Las piezas pequeñas que comparten las pestañas del constructor: botones de glifo, chips, filas de muestras
// de color redondas y la entrada con su etiqueta e icono.
namespace PiezasConstructor {

// Un botón que es un glifo (y, si se da, un círculo relleno detrás), con su tooltip.
class APP_EXPORT BotonGlifo : public QAbstractButton
{
    Q_OBJECT
public:
    BotonGlifo(IconoMaterial icono, QRgb color, const QString& tooltip, int lado = 30, int px = 20,
               QWidget* padre = nullptr);
    void setIcono(IconoMaterial icono);
    IconoMaterial icono() const { return _icono; }
    void setRelleno(std::optional<QRgb> relleno);
    QSize sizeHint() const override { return {_lado, _lado}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    IconoMaterial _icono;
    QRgb _color;
    std::optional<QRgb> _relleno;
    int _lado;
    int _px;
};

// Un chip con icono y texto: marcado, con un tinte de su color, borde de su color y todo en él; sin marcar,
// claro con borde gris. Con `setDuracionMarca`, el paso de un aspecto al otro se anima en ese tiempo (a la
// vista y sin «Reducir movimiento»; si no, en seguida).
class APP_EXPORT Chip : public QAbstractButton
{
    Q_OBJECT
public:
    Chip(const QString& texto, std::optional<IconoMaterial> icono, QRgb color, QWidget* padre = nullptr);
    void poner(const QString& texto, QRgb color, bool marcado);
    bool marcado() const { return _marcado; }
    void setDuracionMarca(std::chrono::milliseconds duracion);
    // Cuánto se ve marcado ahora: 1 marcado, 0 sin marcar, entre los dos mientras cambia.
    double nivelMarca() const;
    bool cambiando() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    std::optional<IconoMaterial> _icono;
    QRgb _color;
    bool _marcado = false;
    Animacion* _marca = nullptr;
};

// Una fila que se parte en líneas de muestras de color redondas; la igual al valor (exactamente) lleva un
// borde grueso, un halo y una marca. Pulsar una llama a `alElegir` con su color. El cambio de marcada se
// anima en 150 ms (la nueva aparece mientras la anterior se apaga), en seguida si no está a la vista o con
// «Reducir movimiento».
class APP_EXPORT MuestrasColor : public QWidget
{
    Q_OBJECT
public:
    enum class Marca : std::uint8_t
    {
        acento, // borde del acento y marca oscura
        anillo, // anillo oscuro, halo de su color y marca blanca
    };
    MuestrasColor(QList<quint32> colores, int diametro, Marca marca, QRgb acento,
                  std::function<void(quint32)> alElegir, QWidget* padre = nullptr);
    void setValor(std::optional<quint32> valor);
    static constexpr std::chrono::milliseconds duracionMarca{150};
    // La posición de la marcada, o -1.
    int marcada() const;
    // Cuánto se ve marcada la muestra `i` ahora (0 a 1; entre los dos mientras cambia la marca).
    double nivelMarca(int i) const;
    bool cambiando() const;
    QRect rectMuestra(int i) const;
    const QList<quint32>& colores() const { return _colores; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    int porFila(int ancho) const;

    QList<quint32> _colores;
    int _diametro;
    Marca _tipoMarca;
    QRgb _acento;
    std::function<void(quint32)> _alElegir;
    std::optional<quint32> _valor;
    // La que estaba marcada antes del cambio en curso (se apaga mientras la nueva aparece).
    int _anterior = -1;
    Animacion* _marca;
};

// Una entrada de texto con su etiqueta encima y su icono delante: relleno claro y borde del acento con el
// foco (la hoja de estilo de la pestaña la pinta por su propiedad "deco").
struct APP_EXPORT Entrada
{
    QWidget* marco;
    QLineEdit* linea;
};
APP_EXPORT Entrada entrada(const QString& etiqueta, IconoMaterial icono, QRgb colorIcono,
                           const QString& nombre);
APP_EXPORT QIcon iconoDe(IconoMaterial icono, int px, QRgb color);
APP_EXPORT QString glifo(IconoMaterial icono);

} // namespace PiezasConstructor
