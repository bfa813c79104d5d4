#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Main/Compartido/Tarjeta.h"

#include <QAbstractButton>
#include <QHash>
#include <QPointer>
#include <QScrollArea>
#include <QSet>

#include <functional>

class Animacion;
class TarjetaWidget;
class TickerFotogramas;

// Piezas de la pestaña de planificación: los botones de la barra de búsqueda, la insignia de cambios, las
// pastillas de filtro, las tarjetas de cuentas, los botones de vista, el vacío, la rueda de carga y la vista
// de las tarjetas en lista o rejilla.

// Botón cuadrado de 40 px, blanco con borde fino, con un icono y su rótulo como ayuda.
class APP_EXPORT SearchBarIconButton : public QAbstractButton
{
    Q_OBJECT
public:
    SearchBarIconButton(IconoMaterial icono, const QString& rotulo, QWidget* padre = nullptr);
    QSize sizeHint() const override { return QSize(40, 40); }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    IconoMaterial _icono;
};

// Punto rojo de 12 px con borde blanco sobre la esquina de la campana; con el puntero sobre ella crece en
// 200 ms a una pastilla de 22 de alto con la cuenta ("99+" desde 100).
class APP_EXPORT BadgeChip : public QWidget
{
    Q_OBJECT
public:
    explicit BadgeChip(QWidget* padre = nullptr);
    void setCuenta(int cuenta);
    int cuenta() const { return _cuenta; }
    // Lo que muestra la pastilla desplegada.
    QString texto() const;
    void setDesplegada(bool desplegada);
    double despliegue() const;
    // Esquina de arriba a la derecha donde se ancla (en coordenadas del padre).
    void anclar(const QPoint& esquina);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void recolocar();
    int _cuenta = 0;
    QPoint _esquina;
    Animacion* _crecer;
};

// Pastilla de filtro de 34 de alto: rellena de rojo de marca con texto blanco si es la elegida.
class APP_EXPORT FilterPill : public QAbstractButton
{
    Q_OBJECT
public:
    FilterPill(QString valor, const QString& rotulo, std::optional<QRgb> punto, QWidget* padre = nullptr);
    const QString& valor() const { return _valor; }
    void setElegida(bool elegida);
    bool elegida() const { return _elegida; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _valor;
    std::optional<QRgb> _punto;
    bool _elegida = false;
    Animacion* _anim;
};

// Cuenta de un estado: su punto, su nombre y su número; resaltada o atenuada según el filtro.
class APP_EXPORT StatCard : public QWidget
{
    Q_OBJECT
public:
    StatCard(QString estado, QWidget* padre = nullptr);
    const QString& estado() const { return _estado; }
    void setCuenta(int cuenta);
    int cuenta() const { return _cuenta; }
    // Resaltada (el filtro es su estado), atenuada (el filtro es otro color) o ninguna.
    void setModo(bool resaltada, bool atenuada);
    bool resaltada() const { return _resaltada; }
    bool atenuada() const { return _atenuada; }
    QSize sizeHint() const override { return QSize(80, 64); }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _estado;
    int _cuenta = 0;
    bool _resaltada = false;
    bool _atenuada = false;
    Animacion* _resalte;
    Animacion* _atenuado;
};

// Botón de vista (rejilla o lista) de 28 px, relleno de rojo de marca si es la vista activa.
class APP_EXPORT ViewToggleBtn : public QAbstractButton
{
    Q_OBJECT
public:
    ViewToggleBtn(IconoMaterial icono, const QString& rotulo, QWidget* padre = nullptr);
    void setActivo(bool activo);
    bool activo() const { return _activo; }
    QSize sizeHint() const override { return QSize(28, 28); }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    IconoMaterial _icono;
    bool _activo = false;
};

// Vacío ("No hay instalaciones") o carga (la rueda de marca) del contenido.
class APP_EXPORT EmptyState : public QWidget
{
    Q_OBJECT
public:
    // Sin texto, la rueda de carga.
    explicit EmptyState(QString texto, QWidget* padre = nullptr);
    const QString& texto() const { return _texto; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    QString _texto;
    TickerFotogramas* _ticker = nullptr;
    double _ms = 0;
};

// Las tarjetas mostradas en lista (una por fila) o en rejilla (baldosas de 280 como mucho, 1,3 de ancho por
// alto), con 14 de margen a los lados, 2 arriba y 80 abajo. Solo existen los widgets de las que se ven; una
// tarjeta que sigue en el resultado conserva su widget (y su estado) y una nueva entra con su fundido tras
// min(posición, 12) × 30 ms.
class APP_EXPORT VistaTarjetas : public QScrollArea
{
    Q_OBJECT
public:
    using AlPulsar = std::function<void(const Tarjeta&)>;
    explicit VistaTarjetas(AlPulsar alPulsar, QWidget* padre = nullptr);

    void setTarjetas(QList<Tarjeta> tarjetas, QSet<qint64> conEnlace, bool rejilla);
    bool rejilla() const { return _rejilla; }
    const QList<Tarjeta>& tarjetas() const { return _tarjetas; }
    // Sitio de cada tarjeta en el contenido.
    QRect sitio(qsizetype indice) const;
    // Los widgets que existen ahora, por su posición en el resultado.
    QList<TarjetaWidget*> visibles() const;
    int columnas() const;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QString clave(qsizetype indice) const;
    void recolocar(bool nuevas);

    AlPulsar _alPulsar;
    QList<Tarjeta> _tarjetas;
    QSet<qint64> _conEnlace;
    bool _rejilla = true;
    QHash<QString, QPointer<TarjetaWidget>> _widgets;
    QSet<QString> _vistas; // claves que ya entraron con su fundido
};
