#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>
#include <utility>

class Reloj;
class TickerFotogramas;

// Una opción del menú: valor y rótulo, en el orden en que se listan.
struct OpcionMenu
{
    double valor = 0;
    QString etiqueta;
};

// Geometría del menú en coordenadas de la ventana: su caja, si abre por encima del control, el punto
// fijo de su escala al entrar (esquina superior derecha abriendo debajo, inferior derecha encima) y el
// desplazamiento vertical con que empieza (4 % de su alto, desde el lado del control).
struct GeometriaMenuOpciones
{
    QRectF rect;
    bool arriba = false;
    QPointF origenEscala;
    double desplazamientoInicial = 0;
};

namespace MenuOpcionesMedidas {
inline constexpr double altoFila = 44;
inline constexpr double margen = 12;
inline constexpr double separacionAncla = 6;
inline constexpr int transicionMs = 220;
} // namespace MenuOpcionesMedidas

GeometriaMenuOpciones geometriaMenuOpciones(QSizeF ventana, const QRectF& ancla, int opciones);
// Tramo de la animación de entrada en que aparece la fila i: desde min(0.07 i, 0.5) durante 0.6 (hasta 1).
std::pair<double, double> intervaloOpcion(int indice);

// Menú desplegable de los valores con nombre de un parámetro, sobre la ventana con una barrera
// transparente que lo cierra. Se destruye solo al cerrarse.
class MenuOpciones final : public QWidget
{
    Q_OBJECT
public:
    MenuOpciones(QWidget* ventana, std::optional<double> actual, const QRectF& ancla,
                 QList<OpcionMenu> opciones, QString titulo, Reloj* reloj = nullptr);
    ~MenuOpciones() override;

    const GeometriaMenuOpciones& geometria() const { return _geometria; }
    // Índice de la opción marcada (la de valor igual a `actual`), o nada.
    std::optional<int> marcada() const { return _marcada; }
    // Caja de la fila i en coordenadas de la ventana (con el menú ya abierto).
    QRectF rectFila(int indice) const;
    void cerrar(std::optional<double> valor);

signals:
    void cerrado(std::optional<double> valor);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    double progreso() const;
    std::optional<int> filaEn(QPointF punto) const;

    QList<OpcionMenu> _opciones;
    QString _titulo;
    std::optional<int> _marcada;
    std::optional<int> _encima;
    GeometriaMenuOpciones _geometria;
    Reloj* _reloj;
    TickerFotogramas* _ticker;
    qint64 _inicioMs = 0;
    double _desplazamiento = 0;
    QImage _sombra;
    bool _cerrado = false;
};

// Abre el menú junto al control `ancla` (coordenadas de la ventana de `contexto`) y acaba con el valor
// elegido, o nada si se cierra sin elegir. Reanuda en el hilo de la interfaz cuando el menú se cierra.
QCoro::Task<std::optional<double>> mostrarMenuOpciones(QWidget* contexto, std::optional<double> actual,
                                                       QRectF ancla, QList<OpcionMenu> opciones,
                                                       QString titulo);
