#pragma once

#include "app_export.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>
#include <chrono>
#include <optional>

class TickerFotogramas;

// Logo redondo animado: el disco respira, tres anillos de radar salen de su borde y un toque lo
// hace rebotar. Ocupa un cuadrado de 1,6 veces su diámetro, todo él pulsable.
//
//   ┌──── 1,6 S ────┐
//   │   ( anillos ) │  RippleRadarPainter sobre todo el cuadrado
//   │   ( brillo  ) │  círculo de 1,08 S con sombra blanca
//   │   (  disco  ) │  S, con el logo a 0,12 S del borde
//   └───────────────┘
class APP_EXPORT PulsatingLogo : public QWidget
{
    Q_OBJECT
public:
    struct Fotograma
    {
        qreal respiro = 0;       // valor de la respiración (0 a 1, ida y vuelta en 2400 ms)
        qreal escalaRespiro = 1; // 1 → 1,025
        qreal ondas = 0;         // 0 → 1 cada 2800 ms
        qreal escalaToque = 1;   // 1 → 0,94 → 1 con rebote elástico en 420 ms
    };

    // `tamano`: diámetro S del disco; `imagen`: ruta del activo; `color`: el de los anillos.
    PulsatingLogo(qreal tamano, QString imagen, QColor color, QWidget* padre = nullptr);
    ~PulsatingLogo() override;

    QSize sizeHint() const override;

    // Escala del toque a `transcurrido` del último toque.
    static qreal escalaToqueEn(std::chrono::milliseconds transcurrido);
    static Fotograma fotogramaEn(std::chrono::milliseconds transcurrido,
                                 std::optional<std::chrono::milliseconds> desdeToque);
    Fotograma fotograma() const;
    // Repite el rebote desde el principio (también si está en curso).
    void tocar();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    // Lo que se ve de un fotograma, redondeado a lo que el ojo distingue: medio píxel de radio en los
    // anillos, un nivel de opacidad, un paso de escala del disco. Si no cambia, no se repinta.
    struct Clave
    {
        std::array<int, 3> radios{};
        std::array<int, 3> opacidades{};
        int brillo = 0;
        int escala = 0;
        bool tocando = false;
        bool operator==(const Clave&) const = default;
    };
    static constexpr qreal pasoEscala = 0.0025;
    Clave clave(const Fotograma& f) const;
    void prepararCapas();
    // El anillo de radio `medios` / 2 ya trazado, en una imagen que se pega sin transformar en `origen`.
    const QImage& anillo(int medios, QPoint* origen);
    // Lo que ocupa esa imagen en el widget.
    QRect zonaAnillo(int medios) const;
    // Lo que cambia en pantalla de `antes` a `ahora`: solo los anillos si nada más cambia; si no, todo.
    QRegion zonaCambiada(const Clave& antes, const Clave& ahora) const;
    // El disco a la escala `paso` × `pasoEscala` sobre 1, del tamaño del logo.
    const QPixmap& disco(int paso);
    void alFotograma();
    void actualizarTicker();
    // El fotograma que se pinta: el último que se pidió repintar, para que un repintado de una parte (por
    // lo que haya encima o debajo) ponga lo mismo que el resto del logo en pantalla.
    void fijarFotograma(const Fotograma& f);

    qreal _tamano;
    QColor _color;
    QImage _imagen;
    QPixmap _disco;  // disco con sus sombras y el logo, sin escalar
    QPixmap _brillo; // sombra blanca del círculo de 1,08 S, a opacidad completa, del tamaño del logo
    qreal _margenCapas = 0;
    QHash<int, QImage> _anillos;  // por radio en medios píxeles
    QHash<int, QPoint> _origenes; // dónde se pega cada uno
    QHash<int, QPixmap> _escalas; // el disco por paso de escala
    Clave _ultima;
    Fotograma _visto;
    TickerFotogramas* _fotogramas;
    std::chrono::milliseconds _inicio{0};
    std::optional<std::chrono::milliseconds> _toque;
    bool _pulsado = false;
};
