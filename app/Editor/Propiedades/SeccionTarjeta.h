#pragma once

// La sección de una tarjeta (`_SeccionTarjeta`): título y descripción, el estilo en seis miniaturas vivas de
// la propia tarjeta (`_SelectorEstiloTarjeta`), lo del centro (una imagen o un modelo 3D con su vista
// inicial), el icono de arriba y sus colores, el acento en una paleta (`_PaletaTarjeta`), la animación al
// pasar el ratón y lo que hace al pulsarla. No guarda nada: se rehace desde el elemento en cada aviso.

#include "ElegirFuente.h"
#include "FilasPropiedades.h"

#include "Diagrama/Documento/ElementoTarjeta.h"
#include "Diagrama/Escena/ContextoDiagrama.h"

#include "app_export.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class Animacion;
class MuestraColor;
namespace Propiedades {
struct ContextoSeccion;
} // namespace Propiedades
class QLabel;
class TarjetaDiagrama;
class TickerFotogramas;

namespace Propiedades {

class Accion;
class BotonTextoPanel;

// ─── Las reglas, sin widgets ───────────────────────────────────────────────────────────────────

// La copia de la tarjeta que enseña la miniatura de un estilo: ese estilo, con la animación al pasar y un
// marco de 320 × 480 en el mismo sitio; lo demás, lo del usuario.
APP_EXPORT std::shared_ptr<const ElementoTarjeta> copiaMiniaturaTarjeta(const ElementoTarjeta& tarjeta,
                                                                        EstiloTarjeta estilo);
// Los seis estilos, en el orden en que se ofrecen.
APP_EXPORT const QList<EstiloTarjeta>& estilosTarjeta();
// El anillo de "Otro color" se ve cuando el color no es ninguno de la paleta.
APP_EXPORT bool colorFueraDePaleta(QRgb color);

// ─── Piezas ────────────────────────────────────────────────────────────────────────────────────

// `_MiniaturaViva`: la vista de tarjeta de una copia, escalada al widget. En reposo pinta una imagen hecha
// una vez por cada objeto de tarjeta (los elementos no cambian: otro cambio trae otro objeto); con el
// puntero encima, y mientras vuelve a reposo, la pinta en vivo en cada fotograma.
class APP_EXPORT MiniaturaViva : public QWidget
{
    Q_OBJECT
public:
    static constexpr double anchoTarjeta = 320;
    static constexpr double altoTarjeta = 480;

    explicit MiniaturaViva(QWidget* padre = nullptr);
    ~MiniaturaViva() override;
    // `origen`: la tarjeta del usuario de la que sale la copia; mientras es el mismo objeto, nada cambia.
    void fijar(const std::shared_ptr<const ElementoTarjeta>& origen, EstiloTarjeta estilo);
    // Cuántas veces se hizo la imagen de reposo.
    int dibujosReposo() const { return _dibujos; }
    // Se está pintando en vivo (el puntero encima o volviendo a reposo).
    bool enVivo() const;
    TarjetaDiagrama* vista() const { return _vista.get(); }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    QPointF enTarjeta(QPointF punto) const;
    double escala() const;
    void pintarTarjeta(QPainter& p, bool reposo);

    std::shared_ptr<const ElementoTarjeta> _origen;
    std::optional<EstiloTarjeta> _estilo;
    // El contexto vive más que la vista: la vista lo guarda por referencia.
    ContextoDiagrama _contexto;
    std::unique_ptr<TarjetaDiagrama> _vista;
    QImage _reposo;
    bool _sucio = true;
    int _dibujos = 0;
    TickerFotogramas* _ticker;
};

// `_MiniaturaEstilo`: la caja redondeada con su degradado claro y la miniatura viva dentro; debajo el nombre
// del estilo (rojo y en negrita si es el actual). Un clic lo elige.
class APP_EXPORT MiniaturaEstilo : public QWidget
{
    Q_OBJECT
public:
    explicit MiniaturaEstilo(QWidget* padre = nullptr);
    void fijar(const std::shared_ptr<const ElementoTarjeta>& tarjeta, EstiloTarjeta estilo, bool actual,
               std::function<void()> alPulsar);
    bool actual() const { return _actual; }
    EstiloTarjeta estilo() const { return _estilo; }
    MiniaturaViva* viva() const { return _viva; }
    QLabel* nombre() const { return _nombre; }
    // El alto para un ancho: la caja (480 × ancho / 320 + 12), 5 y la línea del nombre.
    static int altoPara(int ancho);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    void colocar();

    MiniaturaViva* _viva;
    QLabel* _nombre;
    EstiloTarjeta _estilo = EstiloTarjeta::ola;
    bool _actual = false;
    Animacion* _marca;
    std::function<void()> _alPulsar;
};

// `_SelectorEstiloTarjeta`: las seis miniaturas, tres por fila en dos filas (8 entre ellas, 10 entre filas).
class APP_EXPORT SelectorEstiloTarjeta : public QWidget
{
    Q_OBJECT
public:
    explicit SelectorEstiloTarjeta(QWidget* padre = nullptr);
    void fijar(const std::shared_ptr<const ElementoTarjeta>& tarjeta,
               std::function<void(EstiloTarjeta)> alElegir);
    QList<MiniaturaEstilo*> miniaturas() const { return _miniaturas; }
    // Cuántas imágenes de reposo se hicieron entre las seis.
    int dibujosReposo() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    QList<MiniaturaEstilo*> _miniaturas;
    std::function<void(EstiloTarjeta)> _alElegir;
};

// `_MuestraPaleta`: un círculo de 28 de su color; el actual con borde blanco, sombra de su color y una marca
// que aparece; crece a 1,12 con el puntero encima o siendo el actual.
class APP_EXPORT MuestraPaleta : public QWidget
{
    Q_OBJECT
public:
    MuestraPaleta(QString nombre, QRgb color, QWidget* padre = nullptr);
    void fijar(bool actual, std::function<void()> alPulsar);
    bool actual() const { return _actual; }
    bool encima() const { return _encima; }
    QRgb color() const { return _color; }
    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    void animar();

    QRgb _color;
    bool _actual = false;
    bool _encima = false;
    Animacion* _crecer;
    Animacion* _marca;
    std::function<void()> _alPulsar;
};

// `_PaletaTarjeta`: los ocho colores y "Otro color" en su anillo (oscuro si el color no es de la paleta).
class APP_EXPORT PaletaTarjeta : public QWidget
{
    Q_OBJECT
public:
    explicit PaletaTarjeta(QWidget* padre = nullptr);
    void fijar(QRgb actual, std::function<void(QRgb)> alElegir);
    QList<MuestraPaleta*> muestras() const { return _muestras; }
    MuestraColor* otro() const { return _otro; }
    bool anilloVisible() const { return _anillo; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    int colocar(int ancho, bool mover);

    QList<MuestraPaleta*> _muestras;
    MuestraColor* _otro;
    bool _anillo = false;
    std::function<void(QRgb)> _alElegir;
};

// `_FilaModeloTarjeta`: el modelo del centro (su icono 3D, su nombre o "Sin modelo"), "Elegir"/"Cambiar" y,
// si se puede, "Quitar".
class APP_EXPORT FilaModeloTarjeta : public QWidget
{
    Q_OBJECT
public:
    explicit FilaModeloTarjeta(QWidget* padre = nullptr);
    void fijar(const QString& modelo, std::function<void()> elegir, std::function<void()> quitar);
    QLabel* nombre() const { return _nombre; }
    BotonTextoPanel* elegir() const { return _elegir; }
    BotonTextoPanel* cambiar() const { return _cambiar; }
    Accion* quitar() const { return _quitar; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QLabel* _icono;
    QLabel* _nombre;
    BotonTextoPanel* _elegir;
    BotonTextoPanel* _cambiar;
    Accion* _quitar;
    std::function<void()> _alElegir;
    std::function<void()> _alQuitar;
};

// `_FilaVistaTarjeta`: la vista inicial del modelo ("automática" o "elegida"), volver al encuadre automático
// y "Elegir", que abre el diálogo de la vista inicial sobre el modelo de la tarjeta.
class APP_EXPORT FilaVistaTarjeta : public QWidget
{
    Q_OBJECT
public:
    explicit FilaVistaTarjeta(QWidget* padre = nullptr);
    // Sin `elegirVista`, "Elegir" queda desactivado.
    void fijar(const std::shared_ptr<const ElementoTarjeta>& tarjeta, ElegirVistaInicial3D elegirVista,
               std::function<void(std::optional<VistaCamara>)> alCambiar);
    QLabel* texto() const { return _texto; }
    Accion* automatica() const { return _automatica; }
    BotonTextoPanel* elegir() const { return _elegir; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QCoro::Task<void> abrir();

    QLabel* _icono;
    QLabel* _texto;
    Accion* _automatica;
    BotonTextoPanel* _elegir;
    std::shared_ptr<const ElementoTarjeta> _tarjeta;
    ElegirVistaInicial3D _elegirVista;
    std::function<void(std::optional<VistaCamara>)> _alCambiar;
};

// Las filas de la sección para la tarjeta `elemento`, con "AL PULSAR" ya hecho por quien llama.
APP_EXPORT QList<FilaPropiedades> seccionTarjeta(const ContextoSeccion& contexto,
                                                 const PunteroElemento& elemento, FilaPropiedades alPulsar);

} // namespace Propiedades
