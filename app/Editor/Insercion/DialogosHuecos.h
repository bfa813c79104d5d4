#pragma once

// Los dos diálogos de los huecos de un contenedor: cuántos huecos lleva uno nuevo (con la vista previa de
// cómo se reparten) y qué va en un hueco vacío (algo nuevo de las opciones de insertar o un elemento de la
// pantalla que se mueve a él). Los dos solo responden lo elegido: la página del editor lo aplica.

#include "app_export.h"

#include "Diagrama/Documento/ElementoDiagrama.h"
#include "Editor/Buscar/NombresElementos.h"
#include "Kit/Dialogos/DialogoEditor.h"

#include <QAbstractButton>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class Animacion;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// Una de las cosas nuevas que se ofrecen para un hueco: título, subtítulo, icono y lo que hace (puede
// esperar a sus selectores).
struct APP_EXPORT OpcionHueco
{
    QString titulo;
    QString subtitulo;
    IconoElemento icono;
    std::function<QCoro::Task<>()> accion;
};

// Lo elegido para un hueco: una opción (algo nuevo) o un elemento de la pantalla.
using EleccionHueco = std::variant<OpcionHueco, PunteroElemento>;

namespace DialogosHuecos {

inline constexpr int minimoHuecos = 1;
inline constexpr int maximoHuecos = 48;
inline constexpr std::chrono::milliseconds duracionNumero{160};
inline constexpr std::chrono::milliseconds duracionHuecos{260};
inline constexpr std::chrono::milliseconds duracionEncima{140};
inline constexpr std::chrono::milliseconds duracionAltura{200};
inline constexpr int altoMaximoLista = 380;

// Un paso redondo: el glifo con 10 de aire alrededor; sin acción, apagado y sin respuesta.
class APP_EXPORT Paso : public QAbstractButton
{
    Q_OBJECT
public:
    explicit Paso(IconoMaterial glifo, QWidget* padre = nullptr);
    void fijar(std::function<void()> alPulsar);
    bool atiende() const { return static_cast<bool>(_alPulsar); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

private:
    IconoMaterial _glifo;
    std::function<void()> _alPulsar;
    Animacion* _onda;
    QPointF _centroOnda;
};

// El número en grande sobre "hueco" o "huecos": al cambiar, el anterior se encoge y se va mientras el
// nuevo crece (fundido lineal de 160 ms).
class APP_EXPORT NumeroHuecos : public QWidget
{
    Q_OBJECT
public:
    explicit NumeroHuecos(int n, QWidget* padre = nullptr);
    void fijar(int n);
    int numero() const { return _n; }
    // "hueco" o "huecos".
    QString etiqueta() const;
    // Cuánto se ve el número nuevo (0..1); el anterior, lo que falta.
    double progreso() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    int _n;
    std::optional<int> _anterior;
    Animacion* _fundido;
};

// La vista previa: una caja con las proporciones del contenedor y sus huecos numerados, repartidos como
// los reparte el contenedor. Cada hueco es el mismo mientras vive: al cambiar el número los que quedan se
// deslizan a su sitio nuevo (260 ms) y los de más aparecen o se van al final.
class APP_EXPORT VistaHuecos : public QWidget
{
    Q_OBJECT
public:
    VistaHuecos(QSizeF contenedor, int n, QWidget* padre = nullptr);
    void fijar(int n);
    // Los rectángulos de destino de los huecos, en unidades del contenedor y en su orden.
    QList<QRectF> destinos() const;
    // El rectángulo de la caja y el de cada hueco visible ahora, en píxeles del widget.
    QRectF caja() const;
    QList<QRectF> huecosAhora() const;
    // Cuántos huecos se pintan ahora (los que se van cuentan hasta que se van).
    int pintados() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    struct Hueco
    {
        QRectF desde;
        QRectF hasta;
        // Aparece (de 0 a 1) o se va (de 1 a 0).
        double opacidadDesde = 1;
        double opacidadHasta = 1;
    };
    QRectF _rectAhora(const Hueco& h) const;
    double _opacidadAhora(const Hueco& h) const;

    QSizeF _contenedor;
    int _n;
    std::vector<Hueco> _huecos;
    Animacion* _paso;
};

// "Nuevo contenedor": los pasos, el número, la vista previa, la nota y "Cancelar" / "Crear".
class APP_EXPORT DialogoHuecos : public QWidget
{
    Q_OBJECT
public:
    static constexpr double anchoMaximo = 440;

    DialogoHuecos(ContextoDialogoEditor contexto, int inicial, QSizeF contenedor, QWidget* padre = nullptr);
    int n() const { return _n; }
    Paso* menos() const { return _menos; }
    Paso* mas() const { return _mas; }
    NumeroHuecos* numero() const { return _numero; }
    VistaHuecos* vista() const { return _vista; }

private:
    void _fijar(int n);

    int _n;
    Paso* _menos;
    Paso* _mas;
    NumeroHuecos* _numero;
    VistaHuecos* _vista;
};

// Una fila de elección: glifo, título y subtítulo; bajo el puntero, el fondo y el borde del acento y el
// glifo un 10 % mayor (140 ms). Un clic en cualquier sitio la elige.
class APP_EXPORT Opcion : public QAbstractButton
{
    Q_OBJECT
public:
    Opcion(IconoElemento glifo, QString titulo, QString subtitulo, std::function<void()> alPulsar,
           QWidget* padre = nullptr);
    const QString& titulo() const { return _titulo; }
    const QString& subtitulo() const { return _subtitulo; }
    double encima() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    IconoElemento _glifo;
    QString _titulo;
    QString _subtitulo;
    Animacion* _encima;
};

// Los dos segmentos "Algo nuevo" / "De la pantalla"; el elegido, con el fondo del acento al 10 %.
class APP_EXPORT SegmentosHueco : public QWidget
{
    Q_OBJECT
public:
    explicit SegmentosHueco(std::function<void(bool pantalla)> alElegir, QWidget* padre = nullptr);
    bool pantalla() const { return _pantalla; }
    // El rectángulo de cada segmento (0: "Algo nuevo", 1: "De la pantalla").
    QRect segmento(int i) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    bool _pantalla = false;
    std::function<void(bool)> _alElegir;
};

// "Hueco N": con elementos que mover, los segmentos; debajo las opciones en dos columnas o los elementos
// en una; "Cancelar". La lista tiene como mucho 380 de alto y, al cambiar, su alto se anima (200 ms).
class APP_EXPORT DialogoHueco : public QWidget
{
    Q_OBJECT
public:
    static constexpr double anchoMaximo = 460;

    DialogoHueco(ContextoDialogoEditor contexto, int numero, QList<OpcionHueco> opciones,
                 QList<PunteroElemento> movibles, std::shared_ptr<std::optional<EleccionHueco>> resultado,
                 QWidget* padre = nullptr);
    SegmentosHueco* segmentos() const { return _segmentos; }
    bool muestraPantalla() const { return _pantalla; }
    QScrollArea* lista() const { return _lista; }
    // Las filas a la vista (las opciones o los elementos).
    QList<Opcion*> filas() const;
    // El alto que pide ahora la lista (con la animación).
    int altoLista() const;

private:
    void _mostrar(bool pantalla);
    int _altoNatural(QWidget* pagina) const;

    ContextoDialogoEditor _contexto;
    SegmentosHueco* _segmentos = nullptr;
    QScrollArea* _lista;
    QWidget* _opciones;
    QWidget* _elementos = nullptr;
    bool _pantalla = false;
    Animacion* _altura;
    int _altoDesde = 0;
    int _altoHasta = 0;
};

} // namespace DialogosHuecos

// Pregunta cuántos huecos lleva un contenedor nuevo de ese tamaño, empezando en `propuestos` (limitado a
// 1..48): el número elegido, o nada si se cancela o se descarta.
APP_EXPORT QCoro::Task<std::optional<int>> pedirHuecosContenedor(QWidget* contexto, int propuestos,
                                                                 QSizeF contenedor);

// Pregunta qué va en el hueco `numero` (desde 1): una de las opciones, uno de los elementos (en el orden
// dado) o nada si se cancela o se descarta.
APP_EXPORT QCoro::Task<std::optional<EleccionHueco>>
elegirParaHueco(QWidget* contexto, QList<PunteroElemento> movibles, int numero, QList<OpcionHueco> opciones);
