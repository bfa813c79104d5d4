#pragma once

// Los selectores de aspecto del tiempo, del vencimiento y de la conexión: cuatro tarjetas en dos columnas,
// cada una con el propio elemento pintado en vivo en ese aspecto con datos de muestra (sin ninguna
// petición), su nombre y una línea que lo describe. Un toque en una tarjeta comunica su aspecto.

#include "Diagrama/Documento/ElementoConexion.h"
#include "Diagrama/Documento/ElementoDiagrama.h"
#include "Diagrama/Documento/ElementoTiempo.h"
#include "Diagrama/Documento/ElementoVencimiento.h"
#include "Diagrama/Escena/ContextoDiagrama.h"

#include "app_export.h"

#include <QList>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <memory>

class Animacion;
class NodoDiagrama;
class QLabel;

namespace Propiedades {

// Un aspecto que se ofrece: su nombre, su descripción, la caja blanca de su vista previa con su margen y
// cómo se hace la vista (sobre el contexto de la tarjeta, que vive más que ella).
struct OpcionAspecto
{
    QString etiqueta;
    QString descripcion;
    QSizeF caja;
    double relleno = 20;
    // El elemento del usuario del que sale la copia: mientras es el mismo objeto, la vista no se rehace.
    PunteroElemento origen;
    PunteroElemento copia;
    std::function<std::unique_ptr<NodoDiagrama>(const ContextoDiagrama&)> vista;
};

// Las cuatro opciones de cada tipo, en el orden en que se ofrecen, con la copia del elemento que enseña
// cada una: ese aspecto; en el vencimiento, solo el mantenimiento si muestra los dos; en la conexión, sin
// el botón de comprobar.
APP_EXPORT QList<AspectoTiempo> aspectosTiempo();
APP_EXPORT QList<AspectoVencimiento> aspectosVencimiento();
APP_EXPORT QList<AspectoConexion> aspectosConexion();
APP_EXPORT OpcionAspecto opcionAspecto(const std::shared_ptr<const ElementoTiempo>& e, AspectoTiempo a);
APP_EXPORT OpcionAspecto opcionAspecto(const std::shared_ptr<const ElementoVencimiento>& e,
                                       AspectoVencimiento a);
APP_EXPORT OpcionAspecto opcionAspecto(const std::shared_ptr<const ElementoConexion>& e, AspectoConexion a);

// La vista previa: la caja blanca con la vista dentro, escalada al sitio sin deformarse, sobre un gris claro
// recortado con esquinas de 8. No deja pasar el puntero.
class APP_EXPORT VistaPreviaAspecto : public QWidget
{
    Q_OBJECT
public:
    explicit VistaPreviaAspecto(QWidget* padre = nullptr);
    ~VistaPreviaAspecto() override;
    void fijar(const OpcionAspecto& opcion);
    NodoDiagrama* vista() const { return _vista.get(); }
    // Cuántas veces se pintó (para ver que de verdad dibuja).
    int pintadas() const { return _pintadas; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    // El contexto vive más que la vista: la vista lo guarda.
    ContextoDiagrama _contexto;
    PunteroElemento _origen;
    QString _etiqueta;
    QSizeF _caja;
    double _relleno = 20;
    std::unique_ptr<NodoDiagrama> _vista;
    int _pintadas = 0;
};

// Una tarjeta de aspecto: la vista previa, el nombre (rojo si es el actual) y la descripción; el marco
// rojo claro si es el actual; crece un 3 % con el puntero encima si no lo es.
class APP_EXPORT TarjetaAspecto : public QWidget
{
    Q_OBJECT
public:
    explicit TarjetaAspecto(QWidget* padre = nullptr);
    void fijar(const OpcionAspecto& opcion, bool actual, std::function<void()> alPulsar);
    bool actual() const { return _actual; }
    bool encima() const { return _encima; }
    // La escala con la que se pinta ahora (1, o hasta 1,03 con el puntero encima).
    double escala() const;
    QString etiqueta() const { return _etiqueta; }
    VistaPreviaAspecto* previa() const { return _previa; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    void colocar();

    VistaPreviaAspecto* _previa;
    QString _etiqueta;
    QString _descripcion;
    bool _actual = false;
    bool _encima = false;
    std::function<void()> _alPulsar;
    Animacion* _marca;
    Animacion* _crecer;
};

// La rejilla de las cuatro tarjetas: dos columnas, 8 entre columnas y filas, celdas 1,05 veces más anchas
// que altas; toma el alto de lo que lleva.
class APP_EXPORT SelectorAspecto : public QWidget
{
    Q_OBJECT
public:
    explicit SelectorAspecto(QWidget* padre = nullptr);
    void fijar(const QList<OpcionAspecto>& opciones, int actual, std::function<void(int)> alElegir);
    QList<TarjetaAspecto*> tarjetas() const { return _tarjetas; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void colocar();
    // Lo que ocupa la barra vertical de la lista de desplazamiento que la contiene.
    int anchoBarra() const;

    QList<TarjetaAspecto*> _tarjetas;
    std::function<void(int)> _alElegir;
    // El ancho con que se fijó el alto mínimo.
    int _anchoDelAlto = 0;
};

// Las tres, como las usan sus secciones: el elemento y lo que se hace con el aspecto elegido.
APP_EXPORT void fijarSelectorAspecto(SelectorAspecto& selector,
                                     const std::shared_ptr<const ElementoTiempo>& e,
                                     std::function<void(AspectoTiempo)> alElegir);
APP_EXPORT void fijarSelectorAspecto(SelectorAspecto& selector,
                                     const std::shared_ptr<const ElementoVencimiento>& e,
                                     std::function<void(AspectoVencimiento)> alElegir);
APP_EXPORT void fijarSelectorAspecto(SelectorAspecto& selector,
                                     const std::shared_ptr<const ElementoConexion>& e,
                                     std::function<void(AspectoConexion)> alElegir);

} // namespace Propiedades
