#pragma once

#include "Diagrama/Documento/PantallaDiagrama.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Plataforma/Toolkit/Notificador.h"
#include "TokensExportar.h"

#include <QAbstractButton>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class Animacion;
class QLabel;
class QPainter;
class QScrollArea;
class Temporizador;

// Las piezas del diálogo de exportar: ficha de elección, tarjeta de formato, etiqueta de sección, nota
// gris, aviso de fuentes, marca de elegida, miniatura que llega escalonada, tarjeta de pantalla y su
// rejilla, y una sección que cambia de alto animada. Pintadas con las fichas de `TokensExportar`.
namespace IconosExportar {
inline constexpr IconoMaterial compartir{0xe80d};
inline constexpr IconoMaterial imagen{0xe3f4};
inline constexpr IconoMaterial pluma{0xe3c9};
inline constexpr IconoMaterial video{0xe04b};
inline constexpr IconoMaterial descargar{0xe2c4};
inline constexpr IconoMaterial grabar{0xe061};
inline constexpr IconoMaterial check{0xe5ca};
inline constexpr IconoMaterial fuente{0xe167};
inline constexpr IconoMaterial sinFuente{0xe4f9};
inline constexpr IconoMaterial cerrar{0xe5cd};
inline constexpr IconoMaterial parar{0xe047};
inline constexpr IconoMaterial carpeta{0xe2c8};
inline constexpr IconoMaterial reproducir{0xe037};
inline constexpr IconoMaterial error{0xe001};
inline constexpr IconoMaterial guardado{0xe86c};
} // namespace IconosExportar

// Ficha de elección (`_Pastilla`): texto de 12,5; elegida, en el acento sobre su 7 % con borde al 55 %;
// sin elegir, gris claro; los colores cambian en 180 ms; deshabilitada, al 40 % y sin responder.
class FichaExportar final : public QAbstractButton
{
    Q_OBJECT
public:
    FichaExportar(QString texto, bool elegida, bool habilitada, std::function<void()> accion,
                  QWidget* padre = nullptr);
    bool elegida() const { return _elegida; }
    void fijarElegida(bool elegida);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool _elegida;
    Animacion* _color;
};

// Tarjeta de formato (`_TarjetaFormato`): icono de 24 y título de 14 en negrita sobre el subtítulo;
// elegida en el acento (fondo al 6 %, borde al 55 % de 1,4) con el icono crecido a 1,08 (260 ms, con
// rebote); los colores en 200 ms.
class TarjetaFormatoExportar final : public QAbstractButton
{
    Q_OBJECT
public:
    TarjetaFormatoExportar(IconoMaterial icono, QString titulo, QString subtitulo,
                           std::function<void()> accion, QWidget* padre = nullptr);
    void fijar(const QString& titulo, bool elegida);
    bool elegida() const { return _elegida; }
    const QString& titulo() const { return _titulo; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    IconoMaterial _icono;
    QString _titulo;
    QString _subtitulo;
    bool _elegida = false;
    Animacion* _color;
    Animacion* _escala;
};

// Etiqueta de sección (`_Etiqueta`): mayúsculas grises de 11 en negrita con espaciado de 0,8.
QLabel* etiquetaExportar(const QString& texto, QWidget* padre = nullptr);
// Caja gris de una explicación (fondo TokensExportar::fondoNota, radio 10, relleno 12).
QWidget* notaExportar(QLabel*& texto, QWidget* padre = nullptr);

// Aviso de fuentes (`_AvisoFuentes`): el icono de fuente y el texto de `EleccionExportar::avisoFuentes`
// en una caja tenue del acento.
class AvisoFuentesExportar final : public QWidget
{
    Q_OBJECT
public:
    explicit AvisoFuentesExportar(QWidget* padre = nullptr);
    void fijar(const QStringList& fuentes);
    QString texto() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QLabel* _texto;
};

// Sección que aparece y se va cambiando de alto (de 0 al suyo) en `duracionMs`.
class SeccionAnimada final : public QWidget
{
    Q_OBJECT
public:
    SeccionAnimada(QWidget* contenido, int duracionMs, QWidget* padre = nullptr);
    void mostrar(bool visible);
    bool mostrada() const { return _visible; }
    QWidget* contenido() const { return _contenido; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* _contenido;
    Animacion* _anim;
    bool _visible = false;
};

// Marca de elegida (`_Marca`): círculo de 20 con sombra suave, lleno del acento elegida (blanco al 85 %
// con borde gris si no) en 200 ms; el check blanco de 14 entra con rebote y sale en 260 ms. La pinta
// quien la lleva; avisa con `cambiado` mientras se anima.
class MarcaExportar final : public Notificador
{
    Q_OBJECT
public:
    static constexpr double lado = 20;

    explicit MarcaExportar(bool elegida, QObject* padre = nullptr);
    void fijar(bool elegida);
    void pintar(QPainter& pintor, const QRectF& caja) const;

private:
    bool _elegida;
    Animacion* _color;
    Animacion* _check;
};

// Miniatura que llega escalonada (`_MiniaturaDiferida`): a los 220 ms + (índice mod 12) × 45 ms se pinta
// la pantalla por el camino de las miniaturas (quieta, sin valores ni acciones), ajustada; hasta
// entonces, un brillo que cruza en 1200 ms; el cambio funde en 320 ms mientras la miniatura baja de 1,04
// a 1. La pinta quien la lleva; avisa con `cambiado` en cada fotograma de sus animaciones.
class MiniaturaDiferida final : public Notificador
{
    Q_OBJECT
public:
    static constexpr int retrasoMs = 220;
    static constexpr int escalonMs = 45;

    MiniaturaDiferida(PantallaDiagrama pantalla, int indice, QObject* padre = nullptr);
    bool lista() const { return _lista; }
    void pintar(QPainter& pintor, const QRectF& caja, double dpr);

private:
    void llegar();

    PantallaDiagrama _pantalla;
    Temporizador* _espera;
    Animacion* _brillo;
    Animacion* _fundido;
    QImage _imagen;
    bool _lista = false;
};

// Tarjeta de una pantalla (`_TarjetaPantalla`): la miniatura con su velo, la marca y «Ahora» en la
// actual, y debajo el nombre con la proporción si no es 1920 × 1080. Pulsada se encoge a 0,96.
class TarjetaPantallaExportar final : public QWidget
{
    Q_OBJECT
public:
    TarjetaPantallaExportar(PantallaDiagrama pantalla, int indice, bool actual, bool elegida,
                            std::function<void()> alternar, QWidget* padre = nullptr);
    void fijarElegida(bool elegida);
    bool elegida() const { return _elegida; }
    const QString& id() const { return _pantalla.id(); }
    QString textoNombre() const;
    QString textoProporcion() const;
    MiniaturaDiferida* miniatura() const { return _miniatura; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    QRectF cajaMiniatura() const;

    PantallaDiagrama _pantalla;
    bool _actual;
    bool _elegida;
    bool _encima = false;
    bool _pulsada = false;
    std::function<void()> _alternar;
    MiniaturaDiferida* _miniatura;
    MarcaExportar* _marca;
    Animacion* _color;
    Animacion* _velo;
    Animacion* _escala;
};

// Rejilla de las pantallas (`_RejillaPantallas`): columnas de 150 como mínimo (de 2 a 6), celdas de 124
// de alto a 8 de distancia; con más de dos filas mide dos y media y se desplaza.
class RejillaPantallasExportar final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int altoCelda = 124;
    static constexpr int separacion = 8;

    RejillaPantallasExportar(const QList<PantallaDiagrama>& ofrecidas, const QString& actualId,
                             std::function<void(const QString&)> alternar, QWidget* padre = nullptr);
    void fijarElegidas(const QStringList& elegidas);
    const QList<TarjetaPantallaExportar*>& tarjetas() const { return _tarjetas; }
    static int columnasPara(int ancho);
    QScrollArea* area() const { return _area; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void colocar();

    QScrollArea* _area;
    QWidget* _lienzo;
    QList<TarjetaPantallaExportar*> _tarjetas;
};
