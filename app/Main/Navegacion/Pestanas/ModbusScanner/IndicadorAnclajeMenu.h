#pragma once

#include "app_export.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QSize>
#include <QWidget>

#include <array>
#include <map>
#include <optional>
#include <vector>

class Animacion;
class QPainter;

// Las cuentas y el dibujo del flujo que corre hacia el menú mientras se arrastra una ventana de gráfica hacia
// él, sin widgets.
namespace FlujoAnclaje {

inline constexpr int ancho = 220;
inline constexpr int altoMinimo = 220;
inline constexpr int altoMaximo = 420;
inline constexpr double umbral = 0.6;
inline constexpr int numeroParticulas = 18;
inline constexpr double opacidadMinimaParticula = 0.02;

// Una partícula del flujo: su fase en el camino (0..1), los caminos por ciclo (0,6..1,4), su carril en el
// alto (0..1), el radio de su cabeza (1,6..4 px) y la curva vertical de su camino (−23..23 px).
struct ParticulaFlujo
{
    double fase = 0;
    double velocidad = 1;
    double carril = 0;
    double tamano = 2;
    double deriva = 0;
};

// Las 18 partículas, siempre las mismas: un generador uniforme con la semilla 7.
APP_EXPORT std::vector<ParticulaFlujo> generarParticulasFlujo();
// Un tercio del alto del área, entre 220 y 420.
APP_EXPORT int altoIndicador(double altoDisponible);
// Del rojo (0) al verde (1), la cercanía acotada entre 0 y 1.
APP_EXPORT QColor colorDe(double proximidad);
// La curva de Bézier cuadrática de p0 a p2 con el control p1, en t.
APP_EXPORT QPointF puntoEnCurva(QPointF p0, QPointF p1, QPointF p2, double t);
// Salida elástica (periodo 0,4): rebasa 1 y vuelve con unas oscilaciones.
APP_EXPORT double salidaElastica(double t);

// Cola y cabeza de una partícula en el instante t del flujo, con su opacidad; ninguna si no se dibuja (su
// opacidad no pasa de 0,02).
struct TrazoParticula
{
    QPointF cola;
    QPointF cabeza;
    double opacidad = 0;
};
APP_EXPORT std::optional<TrazoParticula> trazoParticula(const ParticulaFlujo& particula, double t, double p,
                                                        QSizeF caja);

// Una de las dos cintas: la banda de ancho `anchura` alrededor de x(y) = centro + amplitud·sin(2π·ondas·y/H +
// fase), de y = −8 a H + 8 cada 8 px, rellena con opacidad `alfa` en su centro.
struct Cinta
{
    double alfa = 0;
    double amplitud = 0;
    double centro = 0;
    double ondas = 1;
    double fase = 0;
    double anchura = 0;
};
APP_EXPORT std::array<Cinta, 2> cintas(double t, double p, double anchoCaja);
// El contorno de la cinta entre `desdeY` y `hastaY` (cada 8 px).
APP_EXPORT QPainterPath caminoCinta(const Cinta& cinta, double altoCaja, double desdeY, double hastaY);

// Lo que dibuja un fotograma del flujo.
struct EntradaFlujo
{
    double t = 0;
    double p = 0;
    QColor color;
    std::optional<double> ping;
};

// El pintor del flujo: todo va a una capa sobre la caja, que se tiñe del color, se enmascara con el degradado
// de arriba (destination-in) y se compone al final. Lo desenfocado (las cintas, las cabezas de las
// partículas, la franja del borde y su brillo, con sigmas de 1,4 a 22) sale de sprites desenfocados una vez
// por tamaño y guardados; un fotograma solo los copia.
class APP_EXPORT PintorFlujo
{
public:
    void pintar(QPainter& pintor, QSize caja, const EntradaFlujo& entrada,
                const std::vector<ParticulaFlujo>& particulas);

    // Del último fotograma, y cuántos sprites se han desenfocado desde que existe.
    int particulasDibujadas() const { return _particulasDibujadas; }
    int spritesDesenfocados() const { return _spritesDesenfocados; }

private:
    struct Sprite
    {
        QImage imagen;
        QPointF origen; // dónde cae el (0, 0) de la forma dentro de la imagen
    };
    const Sprite& spriteCinta(int indice, const Cinta& cinta, double alto, double dpr);
    const Sprite& spriteFranja(int anchura, double alto, double dpr);
    const Sprite& spriteDisco(double radio, double sigma, double dpr);
    Sprite desenfocar(QImage forma, QPointF origen, double sigma, double dpr);

    QSize _caja;
    double _dpr = 0;
    std::map<int, Sprite> _cintas;
    std::map<int, Sprite> _franjas;
    std::map<std::pair<int, int>, Sprite> _discos;
    QImage _capa;
    int _particulasDibujadas = 0;
    int _spritesDesenfocados = 0;
};

} // namespace FlujoAnclaje

// El indicador de anclaje de la esquina inferior izquierda del área del escáner: mientras se arrastra una
// ventana de gráfica hacia el menú, un flujo animado corre hacia su borde, del rojo al verde según la
// cercanía, y desde 0,6 salta la píldora "Suelta para anclar al menú". Solo enseña: el puntero lo atraviesa.
class APP_EXPORT IndicadorAnclajeMenu final : public QWidget
{
    Q_OBJECT
public:
    explicit IndicadorAnclajeMenu(QWidget* padre = nullptr);
    ~IndicadorAnclajeMenu() override;

    // La cercanía (0 sin arrastre), si soltar ancla ya (0,6 o más) y el alto del área.
    void fijar(double proximidad, bool listo, double altoDisponible);

    double proximidad() const { return _proximidad; }
    bool listo() const { return _listo; }
    // El valor de la píldora (0..1, con el rebote elástico) y el del destello, mientras dura.
    double valorPildora() const;
    std::optional<double> valorPing() const;
    const FlujoAnclaje::PintorFlujo& pintor() const { return _pintor; }
    // Donde va la píldora a tamaño completo: 14 px del borde izquierdo y del de abajo de lo que se ve del
    // indicador (la pestaña lo deja asomar por fuera del área, que recorta lo que sale).
    QRectF cajaPildora() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void pintarPildora(QPainter& p, const QColor& color, double v);
    void animarPildora(double hacia);

    double _proximidad = 0;
    bool _listo = false;
    Animacion* _flujo;
    Animacion* _ping;
    Animacion* _visible;
    Animacion* _pildora;
    double _pildoraDesde = 0;
    double _pildoraHacia = 0;
    std::vector<FlujoAnclaje::ParticulaFlujo> _particulas;
    FlujoAnclaje::PintorFlujo _pintor;
    QImage _sombraPildora;
    QSize _tamanoSombra;
};
