#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class EfectoShell;
class QLabel;

// Piezas de la ficha de un usuario: las versiones instaladas, la inicial del avatar, la entrada escalonada
// de tarjetas y chips, la caja de carga que late, la insignia del origen de un derecho y la casilla de un
// derecho de carpeta.
namespace PiezasUsuarioDetalle {

// Dos chips centrados, 6 px entre sí (4 entre líneas si no caben): escritorio y móvil, "v" y la versión en
// gris sobre gris claro, o "Sin instalar" en naranja oscuro sobre naranja pálido.
class APP_EXPORT VersionBadge final : public QWidget
{
    Q_OBJECT
public:
    VersionBadge(std::optional<QString> versionEscritorio, std::optional<QString> versionMovil,
                 QWidget* padre = nullptr);
    // Los dos textos, escritorio primero.
    QStringList textos() const;
};

// La inicial en negrita de 28 del rojo de marca, centrada sobre el tinte claro que llena su caja.
class APP_EXPORT AvatarInicial final : public QWidget
{
    Q_OBJECT
public:
    explicit AvatarInicial(QString inicial, QWidget* padre = nullptr);
    const QString& inicial() const { return _inicial; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _inicial;
};

// Muestra su hijo una vez al construirse: de transparente a opaco mientras sube 14 px hasta su sitio, en
// 260 ms + 45 ms por posición (la posición, entre 0 y 8), ease-out cúbica.
class APP_EXPORT EntradaEscalonada final : public QWidget
{
    Q_OBJECT
public:
    EntradaEscalonada(int indice, QWidget* hijo, QWidget* padre = nullptr);
    // La misma entrada con otra duración y otra subida (las filas del registro de accesos).
    EntradaEscalonada(QWidget* hijo, int duracionMs, double subida, QWidget* padre = nullptr);
    static int duracionMs(int indice);
    // La de una fila del registro de accesos: 300 ms + 35 ms por posición (la posición, entre 0 y 12).
    static int duracionAccesoMs(int indice);
    QWidget* hijo() const { return _hijo; }
    double progreso() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void aplicar();
    QPointer<QWidget> _hijo;
    Animacion* _anim;
    QPointer<EfectoShell> _efecto;
    double _subida = 14;
};

// Caja gris redondeada cuya opacidad late entre 0,55 y 0,90 (ease-in-out, 900 ms de ida y otros tantos de
// vuelta, sin fin). Sin ancho, tan ancha como su sitio.
class APP_EXPORT SkeletonBox final : public QWidget
{
    Q_OBJECT
public:
    explicit SkeletonBox(std::optional<int> ancho = std::nullopt, int alto = 14, int radio = 6,
                         QWidget* padre = nullptr);
    double opacidad() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    Animacion* controlador();
    int _radio;
    Animacion* _controller = nullptr;
};

// Píldora (radio 5) con el icono (11) y el texto (10, medio) en su color, sobre el color al 10 % con el
// borde al 25 %.
class APP_EXPORT OrigenBadge final : public QWidget
{
    Q_OBJECT
public:
    OrigenBadge(QString texto, IconoMaterial icono, QColor color, QWidget* padre = nullptr);
    const QString& texto() const { return _texto; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _texto;
    IconoMaterial _icono;
    QColor _color;
};

// La casilla de un derecho de carpeta ("Puede ver", "Puede editar"): encendida, su color al 8 % con borde
// al 30 %, icono, etiqueta seminegrita y círculo de su color con un visto; apagada, gris con una cruz. El
// cambio se anima en 200 ms; pulsarla llama a la acción con el valor contrario.
class APP_EXPORT PermisoToggle final : public QWidget
{
    Q_OBJECT
public:
    PermisoToggle(QString etiqueta, IconoMaterial icono, bool valor, QColor color,
                  std::function<void(bool)> onChanged, QWidget* padre = nullptr);
    bool valor() const { return _valor; }
    void setValor(bool valor);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    QString _etiqueta;
    IconoMaterial _icono;
    bool _valor;
    QColor _color;
    std::function<void(bool)> _onChanged;
    Animacion* _cambio;
};

} // namespace PiezasUsuarioDetalle
