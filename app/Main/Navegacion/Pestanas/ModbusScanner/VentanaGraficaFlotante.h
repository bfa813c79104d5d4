#pragma once

#include "app_export.h"

#include "ParametrosVentanas.h"

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class EfectoShell;
class GraficaEnVivo;
class GraficaMapeadoController;
class QScrollArea;

// Las cuentas de la ventana de gráfica y de la etiqueta de dirección, sin widgets.
namespace GeometriaVentanaGrafica {

inline constexpr int ancho = 440;
inline constexpr int altoReferencia = 220;
inline constexpr double umbralAnclaje = 0.6;
inline constexpr double tiron = 56;
inline constexpr double tironMaximo = 92;

// La esquina dentro del área: x en [0, max(0, ancho del área − 440)], y en [0, max(0, alto − 220)].
APP_EXPORT QPointF acotar(QPointF punto, QSizeF area);
// Lo más alto que crece: lo mayor del 80 % del alto del área y 220.
APP_EXPORT double altoMaximo(QSizeF area);
// Lo cerca que está la esquina de la de anclaje (0..1): el producto del factor vertical, ((y + 220) −
// (2/3 del alto − 110)) / 110, y el horizontal, 1 − x / 230, cada uno entre 0 y 1.
APP_EXPORT double proximidad(QPointF esquina, QSizeF area);
// "#10 0x000A"
APP_EXPORT QString textoDireccion(int direccion);
APP_EXPORT QString hexadecimal(int direccion);

} // namespace GeometriaVentanaGrafica

// La ventana flotante con la gráfica en vivo de un esclavo: 440 px de ancho, su alto el del contenido hasta
// `altoMaximo` (luego se desplaza). Se arrastra por el fondo, informa de su cercanía a la esquina del menú
// mientras se arrastra y, soltada cerca (0,6 o más), pide anclarse. Aparece creciendo (o volando desde la
// esquina del menú) y se cierra al revés; al acabar de cerrarse llama a `onCerrado`.
class APP_EXPORT VentanaGraficaFlotante : public QWidget
{
    Q_OBJECT
public:
    VentanaGraficaFlotante(ParametrosVentanaGrafica parametros, GraficaMapeadoController* controlador,
                           QSize tamanoArea, QWidget* padre = nullptr);
    ~VentanaGraficaFlotante() override;

    std::function<void()> onCerrar;
    std::function<void()> onCerrado;
    std::function<void()> onTraerAlFrente;
    std::function<void(std::optional<double>)> onProximidadAnclaje;
    std::function<void()> onAnclar;

    const ParametrosVentanaGrafica& parametros() const { return _parametros; }
    void fijarTamanoArea(QSize tamano);
    // El gestor de ventanas pide cerrarla (`anclando`: para llevarla al menú); quitada la marca a media
    // animación, vuelve a crecer.
    void fijarCerrando(bool cerrando, bool anclando = false);
    // La manera simple de enseñarla en su área: la coloca en su esquina y arranca la aparición.
    void mostrar();

    QPointF posicion() const { return _posicion; }
    bool arrastrando() const { return _arrastrando; }
    bool cerrando() const { return _cerrando; }
    double proximidadActual() const { return _proximidad; }
    GraficaEnVivo* grafica() const { return _grafica; }
    QWidget* botonCerrar() const { return _cerrar; }
    QString titulo() const;
    // Un paso de arrastre y su fin, como los del puntero.
    void moverPosicion(QPointF delta);
    void terminarArrastre();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void reconstruir();
    void reconstruirAhora();
    void colocar();
    void ajustarAlto();
    bool arrastraDesde(QPoint punto) const;
    void actualizarCursor(std::optional<QPoint> punto = std::nullopt);

    ParametrosVentanaGrafica _parametros;
    QPointer<GraficaMapeadoController> _controlador;
    QSize _tamanoArea;
    bool _cerrando = false;
    bool _anclando = false;
    QPointF _posicion;
    // Donde la quiere el registro o la dejó el usuario: un área más pequeña la acota sin olvidarla.
    QPointF _posicionPedida;
    Animacion* _aparicion;
    EfectoShell* _efecto;
    bool _arrastrando = false;
    std::optional<QPointF> _ultimoPuntero;
    double _proximidad = 0;
    QWidget* _contenido;
    QScrollArea* _desplazable;
    GraficaEnVivo* _grafica;
    QWidget* _cerrar;
    bool _reconstruccionPendiente = false;
    bool _filtrosPuestos = false;
};

// La etiqueta de dirección de una fila de registro: "#" y la dirección con su hexadecimal. Tirada a la
// derecha 56 px o más y soltada, pide poner el registro en la gráfica; vuelve a su sitio con un rebote.
class APP_EXPORT EtiquetaDireccion : public QWidget
{
    Q_OBJECT
public:
    explicit EtiquetaDireccion(QWidget* padre = nullptr);

    void fijar(int direccion, bool graficable, bool enGrafica, std::optional<QColor> colorGrafica);
    std::function<void(QPoint puntoPantalla)> alArrastrarAGrafica;

    bool puedeArrastrar() const { return _graficable && !_enGrafica; }
    double desplazamiento() const { return _desplazamiento; }
    QString texto() const { return GeometriaVentanaGrafica::textoDireccion(_direccion); }
    void onUpdate(double dx, QPoint puntoPantalla);
    void onFin();
    void onCancelar();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    void rebotar();

    int _direccion = 0;
    bool _graficable = false;
    bool _enGrafica = false;
    std::optional<QColor> _color;
    Animacion* _rebote;
    double _desplazamiento = 0;
    double _desplazamientoSoltado = 0;
    QPoint _ultimaPosicion;
    std::optional<QPointF> _pulsado;
};
