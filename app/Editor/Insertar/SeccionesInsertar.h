#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QAbstractButton>
#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <optional>

class Animacion;

// Una sección de la barra lateral (`_ItemSeccion`): icono, texto y cuenta; la actual, en una caja
// blanca con sombra y en el acento (160 ms de transición), y la cuenta a 0.35 de opacidad cuando es 0.
// Pulsarla deja una salpicadura de tinta recortada a sus esquinas.
class APP_EXPORT ItemSeccionInsertar : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int alto = 36;
    static constexpr int separacion = 2;

    ItemSeccionInsertar(IconoMaterial icono, bool contorno, QString texto, QWidget* padre = nullptr);

    void fijar(int cuenta, bool actual);
    int cuenta() const { return _cuenta; }
    bool actual() const { return _actual; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    IconoMaterial _icono;
    bool _contorno;
    int _cuenta = 0;
    bool _actual = false;
    bool _fijado = false;
    Animacion* _caja;
    Animacion* _visibilidadCuenta;
    Animacion* _salpicadura;
    QPointF _puntoSalpicadura;
};

// La barra lateral del panel ancho (210 px): el título "Insertar", "Todo", "Recientes" si hay alguna
// reciente que se vea, la etiqueta "SECCIONES", una sección por categoría y, abajo, la tecla "Tab" con
// "cambiar de sección". Su fondo lo pinta el panel (va dentro de su forma redondeada). El selector de iconos
// la usa con sus propios rótulos.
class APP_EXPORT LateralInsertar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ancho = 210;

    // Lo que dice la barra: su ancho, el glifo y el título de arriba (con una línea debajo si la hay), la
    // etiqueta sobre las secciones y lo que hace la tecla "Tab".
    struct Rotulos
    {
        int ancho = LateralInsertar::ancho;
        IconoMaterial icono{0xe146}; // add_box
        QString titulo = QStringLiteral("Insertar");
        QString subtitulo;
        QString etiqueta = QStringLiteral("SECCIONES");
        QString tab = QStringLiteral("cambiar de sección");
    };

    struct Seccion
    {
        QString id;
        IconoMaterial icono;
        bool contorno = false;
        QString texto;
        int cuenta = 0;
        bool actual = false;
    };

    explicit LateralInsertar(std::function<void(const QString&)> alElegir, QWidget* padre = nullptr);
    LateralInsertar(Rotulos rotulos, std::function<void(const QString&)> alElegir, QWidget* padre = nullptr);

    int anchoBarra() const { return _rotulos.ancho; }

    // "Todo" y "Recientes" van arriba; las categorías, bajo "SECCIONES". Una lista con las mismas
    // secciones solo cambia las cuentas y la actual (con su transición).
    void fijar(const QList<Seccion>& arriba, const QList<Seccion>& categorias);
    ItemSeccionInsertar* item(const QString& seccion) const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QRectF cajaSubtitulo() const;

    Rotulos _rotulos;
    std::function<void(const QString&)> _alElegir;
    QStringList _ids;
    QList<QPointer<ItemSeccionInsertar>> _items;
    int _yEtiqueta = 0;
};

// Las fichas de secciones del panel estrecho: una fila de 40 px que se desplaza en horizontal, con
// "Todo", "Recientes" si la lista no está vacía y una ficha por categoría, 6 px entre ellas.
class APP_EXPORT FichasInsertar : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int alto = 40;

    struct Ficha
    {
        QString id;
        QString texto;
        bool elegida = false;
    };

    explicit FichasInsertar(std::function<void(const QString&)> alElegir, QWidget* padre = nullptr);

    void fijar(const QList<Ficha>& fichas);
    const QList<Ficha>& fichas() const { return _fichas; }
    // La caja de una ficha en coordenadas de la fila desplazable (su contenido).
    QRect cajaFicha(const QString& id) const;
    QWidget* contenido() const { return widget(); }

protected:
    void wheelEvent(QWheelEvent* evento) override;

private:
    class Fila;
    std::function<void(const QString&)> _alElegir;
    QList<Ficha> _fichas;
    QList<QRect> _cajas;
};
