#pragma once

// Piezas pequeñas del selector de parámetros y de su selector de otra instalación: el indicador de
// carga, el mensaje centrado, el punto de conexión, la tarjeta y el chip de un equipo, las pastillas de
// filtro y de marcar, los botones de icono, la franja de la otra instalación y el detalle del pie.

#include "app_export.h"

#include "CatalogoSelector.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class QLabel;

namespace SelectorParametros {

// Los iconos del selector (fuente Material).
namespace IconosSelector {
inline constexpr IconoMaterial exploraMundo{0xe2db}; // travel_explore
inline constexpr IconoMaterial mundo{0xe894};        // language
inline constexpr IconoMaterial edificio = Iconos::edificio;
inline constexpr IconoMaterial sinNube{0xe2c1}; // cloud_off
inline constexpr IconoMaterial error = Iconos::errorContorno;
inline constexpr IconoMaterial bandeja{0xe156};       // inbox
inline constexpr IconoMaterial buscar{0xe8b6};        // search
inline constexpr IconoMaterial sinResultados{0xea76}; // search_off
inline constexpr IconoMaterial refrescar{0xe5d5};     // refresh
inline constexpr IconoMaterial cerrar = Iconos::cerrar;
inline constexpr IconoMaterial sensor = Iconos::sensores;
inline constexpr IconoMaterial ajustes{0xe429}; // tune
inline constexpr IconoMaterial mano{0xe913};    // touch_app
inline constexpr IconoMaterial engranaje = Iconos::ajustes;
inline constexpr IconoMaterial interruptor{0xe9f6};       // toggle_on
inline constexpr IconoMaterial alarmas = Iconos::campana; // notifications
inline constexpr IconoMaterial marcarTodo{0xe162};        // select_all
inline constexpr IconoMaterial desmarcarTodo{0xebb6};     // deselect
inline constexpr IconoMaterial anadir = Iconos::anadir;
inline constexpr IconoMaterial check = Iconos::check;
inline constexpr IconoMaterial chevron = Iconos::chevronDerecha;
inline constexpr IconoMaterial lapiz = Iconos::editar;
inline constexpr IconoMaterial cabecera{0xe51e}; // sensors
} // namespace IconosSelector

// Un color de las fichas del selector.
inline QColor colorSelector(QRgb c)
{
    return QColor::fromRgba(c);
}

// Da el foco a `campo` al abrirse el diálogo que lo contiene y cada vez que el diálogo lo pida (el navegador
// enfoca su página al acabar la entrada): el anfitrión del diálogo lo toma como delegado del foco.
APP_EXPORT void enfocarAlAbrir(QWidget* campo);

// El icono de la pastilla de un filtro (ninguno en "Todos").
APP_EXPORT IconoMaterial iconoFiltro(Filtro filtro);

// Indicador de carga que gira con el reloj del proyecto (quieto sin animaciones).
class APP_EXPORT GiradorSelector : public QWidget
{
    Q_OBJECT
public:
    explicit GiradorSelector(int lado, QWidget* padre = nullptr);
    QSize sizeHint() const override { return {_lado, _lado}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    int _lado;
    Animacion* _giro;
};

// Un mensaje centrado: icono de 44, título en negrita, texto gris y, si se da, un botón debajo.
class APP_EXPORT MensajeSelector : public QWidget
{
    Q_OBJECT
public:
    MensajeSelector(IconoMaterial icono, QString titulo, QString texto, QWidget* boton = nullptr,
                    QWidget* padre = nullptr);
    QString titulo() const { return _titulo; }
    QString texto() const { return _texto; }
    QWidget* boton() const { return _boton; }

private:
    QString _titulo;
    QString _texto;
    QWidget* _boton;
};

// Botón de texto con icono, relleno en el acento (los de los mensajes) o plano (los del pie y la franja).
class APP_EXPORT BotonTextoSelector : public QAbstractButton
{
    Q_OBJECT
public:
    BotonTextoSelector(QString texto, IconoMaterial icono, bool relleno, std::function<void()> alPulsar,
                       QWidget* padre = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    IconoMaterial _icono;
    bool _relleno;
    bool _encima = false;
};

// Botón redondo de un icono con su ayuda (refrescar, cerrar).
class APP_EXPORT BotonIconoSelector : public QAbstractButton
{
    Q_OBJECT
public:
    BotonIconoSelector(IconoMaterial icono, QString ayuda, std::function<void()> alPulsar,
                       QWidget* padre = nullptr);
    QSize sizeHint() const override { return {34, 34}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    IconoMaterial _icono;
    bool _encima = false;
};

// Pinta el punto de 8 px de un equipo: verde en línea, gris sin ella.
APP_EXPORT void pintarPuntoConexion(QPainter& pintor, QPointF centro, bool enLinea);

// Una tarjeta de la columna de equipos.
class APP_EXPORT TarjetaEquipo : public QWidget
{
    Q_OBJECT
public:
    struct Datos
    {
        ControlDravium equipo;
        int cuenta = 0;
        bool cargando = false;
        bool seleccionada = false;
        bool atenuada = false;
    };
    TarjetaEquipo(Datos datos, std::function<void()> alPulsar, QWidget* padre = nullptr);
    const Datos& datos() const { return _datos; }
    void setDatos(Datos datos);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    Datos _datos;
    std::function<void()> _alPulsar;
    bool _encima = false;
    Animacion* _cambio;
    Animacion* _giro;
};

// Un chip de equipo de la fila estrecha: punto, nombre, " · " y su cuenta.
class APP_EXPORT ChipEquipo : public QWidget
{
    Q_OBJECT
public:
    ChipEquipo(ControlDravium equipo, int cuenta, bool elegido, std::function<void()> alPulsar,
               QWidget* padre = nullptr);
    QString texto() const;
    bool elegido() const { return _elegido; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    ControlDravium _equipo;
    int _cuenta;
    bool _elegido;
    std::function<void()> _alPulsar;
};

// Una pastilla de filtro: icono, etiqueta, dos blancos y su cuenta.
class APP_EXPORT PastillaFiltro : public QWidget
{
    Q_OBJECT
public:
    PastillaFiltro(Filtro filtro, std::function<void()> alPulsar, QWidget* padre = nullptr);
    void setEstado(int cuenta, bool activa);
    Filtro filtro() const { return _filtro; }
    int cuenta() const { return _cuenta; }
    bool activa() const { return _activa; }
    QString texto() const;
    // Se pinta a 45 %: no es "Todos", su cuenta es 0 y no es la activa.
    bool apagada() const { return _filtro != Filtro::todos && _cuenta == 0 && !_activa; }
    double opacidad() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    Filtro _filtro;
    std::function<void()> _alPulsar;
    int _cuenta = 0;
    bool _activa = false;
    Animacion* _relleno;
    Animacion* _apagado;
};

// "Marcar visibles" o, con todo lo listado marcado, "Desmarcar visibles".
class APP_EXPORT PastillaMarcarTodo : public QWidget
{
    Q_OBJECT
public:
    explicit PastillaMarcarTodo(std::function<void()> alPulsar, QWidget* padre = nullptr);
    void setTodas(bool todas);
    QString texto() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    std::function<void()> _alPulsar;
    bool _todas = false;
};

// La pastilla "Otras instalaciones" de la cabecera.
class APP_EXPORT BotonOtrasInstalaciones : public QWidget
{
    Q_OBJECT
public:
    explicit BotonOtrasInstalaciones(std::function<void()> alPulsar, QWidget* padre = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    std::function<void()> _alPulsar;
    Animacion* _encima;
};

// La franja "De otra instalación: …" con "Volver a esta instalación"; crece y mengua en 220 ms.
class APP_EXPORT FranjaOrigen : public QWidget
{
    Q_OBJECT
public:
    explicit FranjaOrigen(std::function<void()> alVolver, QWidget* padre = nullptr);
    void setOrigen(std::optional<ReferenciaInstalacion> origen);
    const std::optional<ReferenciaInstalacion>& origen() const { return _origen; }
    QAbstractButton* volver() const { return _volver; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    std::optional<ReferenciaInstalacion> _origen;
    QString _nombre;
    BotonTextoSelector* _volver;
    Animacion* _alto;
};

// El detalle del parámetro elegido en el pie (variante de uno).
class APP_EXPORT DetalleParametro : public QWidget
{
    Q_OBJECT
public:
    DetalleParametro(FilaSelector fila, std::optional<ParametroControl> lectura, QWidget* padre = nullptr);
    QString nombre() const { return _fila.parametro.nombre; }
    // La línea de partes unidas por "  ·  ".
    QString linea() const { return _linea; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    FilaSelector _fila;
    QString _linea;
};

// El texto del valor actual de un parámetro tal como lo enseñan la fila y el detalle: nada sin lectura
// o en un comando.
APP_EXPORT std::optional<QString> textoValorActual(const ParametroControl& parametro,
                                                   const std::optional<ParametroControl>& lectura);

} // namespace SelectorParametros
