#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Plataforma/Toolkit/FondoModal.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class Animacion;
class QPushButton;
class QVBoxLayout;

// Piezas comunes de los diálogos de escritura en un equipo (valor y confirmación).

// Tarjeta de cristal centrada de un ancho máximo dado con una columna dentro: radio 28, lo de detrás
// desenfocado (sigma 24, dentro de una ruta modal), degradado diagonal de blanco al 86 % a blanco al
// 72 %, filo blanco al 70 %, un brillo de 90 px arriba y una sombra (negro al 16 %, 22 abajo, desenfoque
// 44). La vista de esquina, si la hay, queda a 10 de arriba y 12 de la derecha y no recibe toques.
class APP_EXPORT MarcoEscritura : public QWidget, public PintaDetrasModal
{
    Q_OBJECT
public:
    static constexpr double radio = 28;
    static constexpr double sigmaFondo = 24;

    explicit MarcoEscritura(int anchoMaximo, QWidget* padre = nullptr, QWidget* esquina = nullptr);
    QVBoxLayout* columna() const { return _columna; }
    QWidget* esquina() const { return _esquina; }
    void setEsquina(QWidget* esquina);

    // Tan ancho como deja el máximo.
    QSize sizeHint() const override;
    // La sombra, que sale de la tarjeta: la pinta la ruta modal debajo de ella.
    void pintarDetrasModal(QPainter& pintor, const QRect& caja, double progreso) const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void colocarEsquina();
    // Prepara (o reutiliza) el fondo desenfocado; falso si no hay nada detrás que desenfocar.
    bool fondoDesenfocado();

    int _anchoMaximo;
    QImage _fondo;
    QRect _zonaFondo;
    QRect _cajaFondo;
    qint64 _claveFondo = 0;
    QVBoxLayout* _columna;
    QPointer<QWidget> _esquina;
};

// Cabecera: icono en un cuadrado teñido de 42, título de hasta dos líneas y subtítulo de una línea
// con el icono de un chip (sin subtítulo si está vacío); `margenDerecho` deja sitio a la esquina.
class APP_EXPORT CabeceraEscritura : public QWidget
{
    Q_OBJECT
public:
    CabeceraEscritura(IconoMaterial icono, const QString& titulo, const QString& subtitulo,
                      QWidget* padre = nullptr, int margenDerecho = 0);
};

// Fila de botones: "Cancelar" (una parte del ancho) y el de aceptar con icono y texto (dos partes).
// Sin acción de aceptar, el botón de aceptar se muestra deshabilitado.
class APP_EXPORT BotonesEscritura : public QWidget
{
    Q_OBJECT
public:
    BotonesEscritura(const QString& textoAceptar, IconoMaterial icono, std::function<void()> alCancelar,
                     std::function<void()> alAceptar, QWidget* padre = nullptr);
    QPushButton* cancelar() const { return _cancelar; }
    QPushButton* aceptar() const { return _aceptar; }

private:
    QPushButton* _cancelar;
    QPushButton* _aceptar;
};

// Caja "Ahora" / "Nuevo" de la confirmación: la etiqueta en mayúsculas sobre el valor, que se reduce
// para caber en una línea. `text()` es la etiqueta y el valor separados por un salto de línea.
class APP_EXPORT CajaValor : public QLabel
{
    Q_OBJECT
public:
    CajaValor(const QString& etiqueta, const QString& valor, bool resaltada, QWidget* padre = nullptr);
    const QString& valor() const { return _valor; }
    // Tamaño de letra del valor con que cabe en `ancho`.
    double tamanoValor(int ancho) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _etiqueta;
    QString _valor;
    bool _resaltada;
};

// Flecha de cambio que va y viene cada 1300 ms; aviso de precaución que late cada 3200 ms.
class APP_EXPORT FlechaCambio : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds periodo{1300};
    explicit FlechaCambio(QWidget* padre = nullptr);
    // Desplazamiento horizontal y opacidad con la animación en `valor`.
    static std::pair<double, double> pose(double valor);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    Animacion* _anim;
};

class APP_EXPORT IconoPrecaucionAnimado : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds medioPeriodo{1600};
    explicit IconoPrecaucionAnimado(QWidget* padre = nullptr);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    Animacion* _anim;
};

// Selector de opciones en segmentos iguales (44 de alto); resalta la elegida (ninguna con -1) y pone un
// punto gris ante la del valor actual del equipo. Al tocar un segmento, una salpicadura roja crece desde el
// punto del toque y se apaga. Solo avisa del toque.
class APP_EXPORT SelectorSegmentado : public QWidget
{
    Q_OBJECT
public:
    static constexpr int alto = 44;
    static constexpr std::chrono::milliseconds duracionEstilo{280};
    static constexpr std::chrono::milliseconds duracionSalpicadura{450};
    // Salpicadura en curso: segmento (-1 si no se ve), centro, radio y opacidad del rojo.
    struct Salpicadura
    {
        int segmento = -1;
        QPointF centro;
        double radio = 0;
        double opacidad = 0;
    };
    SelectorSegmentado(QStringList etiquetas, int elegida, int actual, std::function<void(int)> alTocar,
                       QWidget* padre = nullptr);

    const QStringList& etiquetas() const { return _etiquetas; }
    int elegida() const { return _elegida; }
    int actual() const { return _actual; }
    void setElegida(int indice);
    // Caja del segmento `i` y del resalte en curso (vacía si no se ve).
    QRectF cajaSegmento(int i) const;
    QRectF cajaResalte() const;
    double opacidadResalte() const;
    // Cuánto tiene la etiqueta `i` del estilo de la elegida (0 gris semi, 1 rojo negrita).
    double enfasis(int i) const;
    Salpicadura salpicadura() const;
    // Radio y opacidad de una salpicadura de radio final `radio` con su animación en `t` (lineal).
    static std::pair<double, double> salpicaduraEn(double radio, double t);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    int indiceEn(QPointF punto) const;

    QStringList _etiquetas;
    int _elegida;
    int _actual;
    int _encima = -1;
    std::function<void(int)> _alTocar;
    Animacion* _desliz;  // posición del resalte (en segmentos)
    Animacion* _fundido; // opacidad del resalte
    Animacion* _estilo;  // paso del estilo de la anterior elegida a la nueva
    int _anteriorElegida = -1;
    Animacion* _salpicadura; // del último toque
    int _segmentoTocado = -1;
    QPointF _puntoTocado;
};

// Entrada escalonada de una fila: opacidad y descenso de 8 px que se deshace en 320 + 70·i ms,
// empezando en la fracción min(0,18·i, 0,6).
class APP_EXPORT Escalonado : public QWidget
{
    Q_OBJECT
public:
    Escalonado(int posicion, QWidget* fila, QWidget* padre = nullptr);
    static std::chrono::milliseconds duracion(int posicion);
    // Valor (0..1) de la entrada en la posición dada con un progreso lineal `t`.
    static double valorEn(int posicion, double t);
    double valor() const;
    QWidget* fila() const { return _fila; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int ancho) const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void colocar();

    int _posicion;
    QWidget* _fila;
    Animacion* _anim;
};

namespace DialogosEscritura {
inline constexpr char nombreConfirmacion[] = "confirmacionEscritura";
inline constexpr IconoMaterial iconoAjustes{0xe429}; // tune
inline constexpr IconoMaterial iconoToque{0xe913};   // touch_app
inline constexpr IconoMaterial iconoEngranaje{0xe8b8};
inline constexpr IconoMaterial iconoEnviar{0xe163};
inline constexpr IconoMaterial iconoEquipo{0xe322}; // memory
inline constexpr IconoMaterial iconoFlecha{0xe5c8};
inline constexpr IconoMaterial iconoInfo{0xe88e};
inline constexpr IconoMaterial iconoAviso{0xe002};
// Barrera de los diálogos de escritura (negro al 28 %), también la que el cristal deja ver.
inline constexpr double opacidadBarrera = 0.28;
} // namespace DialogosEscritura

// Muestra `contenido` como diálogo modal sobre un fondo oscurecido (negro al 28 %) y desenfocado que un
// toque fuera cierra (salvo con `cerrarAlPulsarFuera` falso); entra en 260 ms. Da el valor con que se
// cierra, o nada. Reanuda en el hilo de la interfaz.
APP_EXPORT QCoro::Task<std::optional<QVariant>> mostrarDialogoEscritura(QWidget* contexto, QWidget* contenido,
                                                                        bool cerrarAlPulsarFuera = true);

// Pregunta antes de escribir en un equipo. Verdadero si se confirma, falso si se cancela y nada si se
// cierra desde fuera. Reanuda en el hilo de la interfaz.
APP_EXPORT QCoro::Task<std::optional<bool>>
confirmarEscritura(QWidget* contexto, QString accion, QString equipo, QString parametro, QString pregunta,
                   std::optional<QString> antes = std::nullopt, std::optional<QString> despues = std::nullopt,
                   bool comando = false);
