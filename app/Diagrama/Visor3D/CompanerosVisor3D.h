#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class QPainter;

// El anillo de carga de un modelo 3D: 72 × 72 píxeles en el color de acento, que enseña el progreso
// cuando pasa de 0 (cada valor nuevo se alcanza en 350 ms, saliendo suave) y gira sin valor; en su centro
// un cubo que late (opacidad de 0,45 a 0,85 y escala de 0,92 a 1,04, 1,4 s cada sentido, suave en los dos
// extremos) mientras se ve. El velo del visor lo pinta con `pintar`; como widget se anima solo.
class Cargando3D final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int lado = 72;

    explicit Cargando3D(QWidget* padre = nullptr);

    void fijarProgreso(std::optional<double> progreso);
    std::optional<double> progreso() const { return _progreso; }
    // El progreso que se ve ahora (en camino hacia el último); nada mientras gira.
    std::optional<double> progresoMostrado() const;
    // La opacidad y la escala del cubo en este instante.
    double opacidadCubo() const;
    double escalaCubo() const;

    // El anillo y el cubo con su centro en `centro`, en el estado de este instante.
    void pintar(QPainter& pintor, QPointF centro) const;
    // Lo mismo para un estado dado: el arco del progreso (si pasa de 0), el indicador sin fin en `giroMs`
    // o, sin instante, quieto; el cubo con esa opacidad y escala.
    static void pintarAnillo(QPainter& pintor, QPointF centro, std::optional<double> progreso,
                             std::optional<double> giroMs, double opacidadCubo, double escalaCubo);
    // Arranca o para sus animaciones (el widget lo hace al mostrarse y ocultarse).
    void activar(bool activo);

    QSize sizeHint() const override { return {lado, lado}; }

signals:
    void cambiado();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    std::optional<double> _progreso;
    double _desde = 0;
    double _hasta = 0;
    Animacion* _avance;
    Animacion* _latido;
    Animacion* _giro;
};

// El marcador de una página HTML: el nombre (o "Página HTML" si está vacío, en una línea cortada con
// puntos suspensivos), encima un indicador que gira mientras carga o, si no, el icono de una página web, y
// debajo la segunda línea cuando la hay; fondo gris claro o transparente; centrado y reducido hasta caber.
// `giroMs` es el instante del indicador.
void pintarPaginaHtmlMarcador(QPainter& pintor, QSizeF tamano, const QString& nombre,
                              const std::optional<QString>& segundaLinea, bool cargando, bool transparente,
                              double giroMs = 0);

class PaginaHtmlMarcador final : public QWidget
{
    Q_OBJECT
public:
    PaginaHtmlMarcador(QString nombre, std::optional<QString> segundaLinea, bool cargando, bool transparente,
                       QWidget* padre = nullptr);

    void fijar(QString nombre, std::optional<QString> segundaLinea, bool cargando, bool transparente);
    const QString& nombre() const { return _nombre; }
    bool cargando() const { return _cargando; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    void animar();

    QString _nombre;
    std::optional<QString> _segunda;
    bool _cargando;
    bool _transparente;
    Animacion* _giro;
};

// El interruptor de modo de los diálogos del 3D: una píldora con "Girar" (icono de 360°, falso) y
// "Recorrer" (persona que anda, verdadero) lado a lado. La opción del valor actual va rellena del acento
// con icono y texto blancos; el cambio se anima en 200 ms. Tocar una opción llama a `alCambiar` con su
// valor, también si ya es la actual; el dueño decide y lo devuelve con `fijarValor`.
class SelectorModoVisor3D final : public QWidget
{
    Q_OBJECT
public:
    SelectorModoVisor3D(bool valor, std::function<void(bool recorrer)> alCambiar, QWidget* padre = nullptr);

    void fijarValor(bool valor);
    bool valor() const { return _valor; }
    // 0 con "Girar" elegida, 1 con "Recorrer"; entre medias mientras cambia.
    double posicion() const;
    // El rectángulo de cada opción dentro del widget.
    QRectF opcion(bool recorrer) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    double anchoOpcion(bool recorrer) const;

    bool _valor;
    std::function<void(bool)> _alCambiar;
    Animacion* _cambio;
};

// La tarjeta de controles del recorrido a la unidad `u`: filas de teclas (teclas claras con su texto en
// negrita de 0,57u) y su acción (texto de 0,6u), que se parten en líneas centradas, con 0,8u entre filas
// y 0,4u entre líneas, en 26u de ancho como mucho. Con `editor` (poner puntos o elegir piezas), "Ir allí"
// es "Alt" + "Clic".
class TarjetaControles3D final : public QWidget
{
    Q_OBJECT
public:
    struct Fila
    {
        QStringList teclas;
        QString accion;
    };

    TarjetaControles3D(double u, bool editor, QWidget* padre = nullptr);

    static QList<Fila> filas(bool editor);
    // Los rectángulos de cada fila para un ancho disponible (el de la tarjeta, sin sus márgenes).
    QList<QRectF> disposicion(double ancho) const;
    double unidad() const { return _u; }
    // La opacidad con que se pinta (la del recorrido mientras entra o sale).
    void fijarOpacidad(double opacidad);
    double opacidad() const { return _opacidad; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QFont fuenteTecla() const;
    QFont fuenteAccion() const;
    QSizeF tamanoFila(const Fila& fila) const;
    double anchoTecla(const QString& tecla) const;

    double _u;
    QList<Fila> _filas;
    double _opacidad = 1;
};
