/*
 * Lays native Qt controls over a 3D web view and keeps the two in step. A click typically changes
 * a local flag, sends a command to the controller and gives the focus back to the view, while
 * callbacks and messages from the page change the same flags. Both paths end in actualizar, which
 * derives visibility, colours and tooltips from the flags and then calls colocar for the geometry;
 * animation steps call colocar directly. The controls wait for the page's load. An animated exit
 * ends with the page's "salido" message or a timer, whichever comes first.
 */
#include "Diagrama/Visor3D/Recorrido3D.h"

#include "Diagrama/Visor3D/CompanerosVisor3D.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Temporizador.h"
#include "Plataforma/Web/VistaWeb.h"
#include "TokensVisorDiagrama.h"

#include <nlohmann/json.hpp>

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Recorrido3DInterno {

namespace T = TokensVisorDiagrama;

inline constexpr IconoMaterial cerrar{0xe5cd};
inline constexpr IconoMaterial mapa{0xe55b};
inline constexpr IconoMaterial miSitio{0xe55c};
inline constexpr IconoMaterial difuminar{0xe3a5};
inline constexpr IconoMaterial pregunta{0xeb8b};
inline constexpr IconoMaterial arriba{0xe5d8};
inline constexpr IconoMaterial abajo{0xe5db};
inline constexpr IconoMaterial pausa{0xe034};
inline constexpr IconoMaterial reproducir{0xe037};
inline constexpr IconoMaterial lugar{0xe55f};

// Entre dos colores por t (0: a, 1: b).
QColor mezcla(QRgb a, QRgb b, double t)
{
    // fromRgba keeps the alpha of the QRgb, which the plain QColor constructor would drop, so
    // opacity is blended like the other channels. A channel going from 0.2 to 0.6 is 0.3 at t =
    // 0.25.
    const QColor x = QColor::fromRgba(a), y = QColor::fromRgba(b);
    const auto canal = [t](float p, float q) { return static_cast<float>(p + (q - p) * t); };
    return QColor::fromRgbF(canal(x.redF(), y.redF()), canal(x.greenF(), y.greenF()),
                            canal(x.blueF(), y.blueF()), canal(x.alphaF(), y.alphaF()));
}

// Una animación de 0 a 1 que repinta a su dueño en cada paso.
Animacion* transicion(QWidget* dueno, int ms)
{
    auto* a = new Animacion(std::chrono::milliseconds(ms), dueno);
    a->setCurva(Curva::salidaCubica());
    a->setCurvaInversa(Curva::salidaCubica());
    // QWidget::update is overloaded, and the empty qOverload picks the form without arguments.
    // With the widget as receiver, Qt drops the connection when the widget is destroyed.
    QObject::connect(a, &Animacion::cambiado, dueno, qOverload<>(&QWidget::update));
    return a;
}

// Botón redondo de 2,1 unidades con su icono a 1 unidad: relleno del acento con icono blanco si está
// activo, blanco casi opaco con icono oscuro si no; bajo el puntero crece a 1,08 y enseña la mano.
class BotonRedondo final : public QWidget
{
public:
    BotonRedondo(IconoMaterial icono, std::function<void()> accion, QWidget* padre)
        : QWidget(padre), _icono(icono), _accion(std::move(accion)), _color(transicion(this, 200)),
          _encima(transicion(this, 140))
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    void fijar(double u, bool activo, const QString& ayuda)
    {
        _u = u;
        if (activo != _activo) {
            // A hidden button takes its colour at once, so it doesn't show a stale transition when
            // it appears; a visible one animates to it.
            if (isVisible())
                _color->animarHasta(activo ? 1 : 0);
            else
                _color->setValor(activo ? 1 : 0);
        }
        _activo = activo;
        setToolTip(ayuda);
        update();
    }
    bool activo() const { return _activo; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double escala = 1 + 0.08 * _encima->valorCurvado();
        const double t = _color->valorCurvado();
        const QPointF c = rect().toRectF().center();
        // Half of the 2.1 units, grown by up to 8 % under the pointer: with a unit of 16 it goes
        // from 16.8 to about 18.1 pixels. colocar has to give the widget room for the larger
        // circle.
        const double r = 1.05 * _u * escala;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(T::sombraBoton3D));
        p.drawEllipse(c + QPointF(0, 1), r, r);
        p.setBrush(mezcla(T::fondoBoton3D, T::acento, t));
        p.drawEllipse(c, r, r);
        // The icon size uses the same scale as the circle, so both grow together.
        _icono.pintar(p, QRectF(c - QPointF(r, r), QSizeF(2 * r, 2 * r)), _u * escala,
                      mezcla(T::textoBoton3D, Tokens::blanco, t));
    }
    void enterEvent(QEnterEvent*) override { _encima->animarHasta(1); }
    void leaveEvent(QEvent*) override { _encima->animarHasta(0); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The action runs on release and only inside the widget, so dragging off the button before
        // letting go cancels the click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _accion)
            _accion();
    }

private:
    IconoMaterial _icono;
    std::function<void()> _accion;
    Animacion* _color;
    Animacion* _encima;
    double _u = 16;
    bool _activo = false;
};

// Píldora de 1,9 unidades de alto con el icono (0,95) delante del texto (0,66, seminegrita, una línea
// cortada con puntos suspensivos pasadas 9 unidades); colores como los del botón redondo.
class ChipParada final : public QWidget
{
public:
    explicit ChipParada(std::function<void()> accion, QWidget* padre)
        : QWidget(padre), _accion(std::move(accion)), _color(transicion(this, 220)),
          _encima(transicion(this, 140))
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    void fijar(double u, const QString& texto, IconoMaterial icono, const QString& ayuda, bool activo)
    {
        // Stored before measuring, because fuente() derives the font size from it.
        _u = u;
        _texto = texto;
        _icono = icono;
        if (activo != _activo) {
            if (isVisible())
                _color->animarHasta(activo ? 1 : 0);
            else
                _color->setValor(activo ? 1 : 0);
        }
        _activo = activo;
        setToolTip(ayuda);
        const QFontMetricsF m(fuente());
        const double ancho = std::min(m.horizontalAdvance(_texto), 9 * _u);
        // Left padding, icon, gap, text and right padding, plus one pixel on each side that
        // paintEvent takes off again. With a unit of 16 and a text of 60 pixels: 44.8 + 60 =
        // 104.8, rounded up to 105, plus 2 makes 107. The text counts for 144 pixels at most.
        setFixedSize(static_cast<int>(std::ceil(0.7 * _u + 0.95 * _u + 0.35 * _u + ancho + 0.8 * _u)) + 2,
                     static_cast<int>(std::ceil(1.9 * _u)) + 2);
        update();
    }
    const QString& texto() const { return _texto; }
    bool activo() const { return _activo; }

protected:
    QFont fuente() const
    {
        QFont f = font();
        // At least 1, since Qt rejects a pixel size of zero or less. A unit of 16 gives 10.56,
        // rounded to 11.
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(0.66 * _u))));
        f.setWeight(QFont::DemiBold);
        return f;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double escala = 1 + 0.05 * _encima->valorCurvado();
        const double t = _color->valorCurvado();
        // The scale is wrapped between two translations so that the chip grows from its centre and
        // not from its top left corner.
        p.translate(rect().toRectF().center());
        p.scale(escala, escala);
        p.translate(-rect().toRectF().center());
        const QRectF caja = rect().toRectF().adjusted(1, 1, -1, -1);
        p.setPen(Qt::NoPen);
        p.setBrush(mezcla(T::fondoBoton3D, T::acento, t));
        p.drawRoundedRect(caja, caja.height() / 2, caja.height() / 2);
        const QColor tinta = mezcla(T::textoBoton3D, Tokens::blanco, t);
        // Centred in height: 0.475 is half of the icon's 0.95 units.
        const QRectF icono(caja.left() + 0.7 * _u, caja.center().y() - 0.475 * _u, 0.95 * _u, 0.95 * _u);
        _icono.pintar(p, icono, 0.95 * _u, tinta);
        p.setFont(fuente());
        p.setPen(tinta);
        // What is left after the same paddings that fijar added, so a text under the 9 unit limit
        // fits and a longer one is elided to this width.
        const QRectF texto(icono.right() + 0.35 * _u, caja.top(),
                           caja.right() - 0.8 * _u - icono.right() - 0.35 * _u, caja.height());
        p.drawText(texto, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(fuente()).elidedText(_texto, Qt::ElideRight, texto.width()));
    }
    void enterEvent(QEnterEvent*) override { _encima->animarHasta(1); }
    void leaveEvent(QEvent*) override { _encima->animarHasta(0); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _accion)
            _accion();
    }

private:
    std::function<void()> _accion;
    Animacion* _color;
    Animacion* _encima;
    double _u = 16;
    QString _texto;
    IconoMaterial _icono;
    bool _activo = false;
};

// Cuadrado redondeado de 2,6 unidades (radio 0,8) que avisa al pulsarlo y al soltarlo (solo si cambia),
// también al soltar fuera, al cancelarse o al quitarlo o esconderlo pulsado.
class BotonMantener final : public QWidget
{
public:
    BotonMantener(IconoMaterial icono, std::function<void(bool)> alCambiar, QWidget* padre)
        : QWidget(padre), _icono(icono), _alCambiar(std::move(alCambiar)), _color(transicion(this, 150)),
          _encoge(transicion(this, 120))
    {
        setCursor(Qt::PointingHandCursor);
    }
    // The members still exist while the destructor body runs, so the callback can report the
    // release of a button destroyed while held.
    ~BotonMantener() override { fijarPulsado(false); }
    void fijarUnidad(double u)
    {
        _u = u;
        update();
    }
    bool pulsado() const { return _pulsado; }
    // Mientras se va: deja de estar pulsado (y lo dice) y se pinta con esa opacidad.
    void soltar() { fijarPulsado(false); }
    void fijarOpacidad(double opacidad)
    {
        _opacidad = opacidad;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(_opacidad);
        const QPointF c = rect().toRectF().center();
        // Shrinks by up to 8 % while held: with a unit of 16 the side goes from 41.6 to about 38.3
        // pixels.
        const double lado = 2.6 * _u * (1 - 0.08 * _encoge->valorCurvado());
        const double t = _color->valorCurvado();
        const QRectF caja(c - QPointF(lado / 2, lado / 2), QSizeF(lado, lado));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(T::sombraBoton3D));
        p.drawRoundedRect(caja.translated(0, 1), 0.8 * _u, 0.8 * _u);
        p.setBrush(mezcla(T::fondoBoton3D, T::acento, t));
        p.drawRoundedRect(caja, 0.8 * _u, 0.8 * _u);
        _icono.pintar(p, caja, 1.45 * _u, mezcla(T::textoBoton3D, Tokens::blanco, t));
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            fijarPulsado(true);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // There is no check of the position, unlike in the round button: a hold must end wherever
        // the pointer is let go.
        if (e->button() == Qt::LeftButton)
            fijarPulsado(false);
    }
    void hideEvent(QHideEvent*) override { fijarPulsado(false); }

private:
    void fijarPulsado(bool pulsado)
    {
        // Release, hiding, soltar and the destructor can all come here for the same hold. This
        // guard makes the callback hear strictly alternating true and false values.
        if (pulsado == _pulsado)
            return;
        // Changed before the callback runs, so a nested call with the same value returns at once.
        _pulsado = pulsado;
        _color->animarHasta(pulsado ? 1 : 0);
        _encoge->animarHasta(pulsado ? 1 : 0);
        update();
        if (_alCambiar)
            _alCambiar(pulsado);
    }

    IconoMaterial _icono;
    std::function<void(bool)> _alCambiar;
    Animacion* _color;
    Animacion* _encoge;
    double _opacidad = 1;
    double _u = 16;
    bool _pulsado = false;
};

// Las paradas como texto, para compararlas.
std::string textoParadas(const QList<ParadaRecorrido>& paradas)
{
    std::string t;
    // The order counts: the same stops in another order give a different text, and the chips are
    // then rebuilt.
    for (const ParadaRecorrido& p : paradas)
        t += p.aJson().dump() + ',';
    return t;
}

double numero(const QJsonValue& v)
{
    // A missing or non-numeric value counts as 0, which for a map fraction means that no width is
    // reserved.
    return v.isDouble() ? v.toDouble() : 0;
}

} // namespace Recorrido3DInterno

using namespace Recorrido3DInterno;

Recorrido3D::Recorrido3D(OpcionesRecorrido3D opciones, Visor3DController* controlador, QWidget* botonAccion,
                         QWidget* padre)
    : QWidget(padre), _opciones(std::move(opciones)), _visor(controlador), _botonAccion(botonAccion)
{
    // Without a controller from the caller it makes its own as a child, so the rest of the code
    // can use _visor without asking whose it is.
    if (!_visor) {
        _propio = new Visor3DController(this);
        _visor = _propio;
    }
    _temporizadorAyuda = new Temporizador(this);
    _temporizadorAyuda->setUnaVez(true);
    _temporizadorAyuda->setIntervalo(std::chrono::milliseconds(ayudaMs));
    // Closes the help card by itself some time after the load, unless the help button stops the
    // timer first.
    connect(_temporizadorAyuda, &Temporizador::disparado, this, [this] {
        _ayuda = false;
        actualizar();
    });
    _temporizadorSalida = new Temporizador(this);
    _temporizadorSalida->setUnaVez(true);
    _temporizadorSalida->setIntervalo(std::chrono::milliseconds(salidaMs));
    // Ends the exit even if the page doesn't announce the end of its animation.
    connect(_temporizadorSalida, &Temporizador::disparado, this, [this] { _terminarSalida(); });
    // La lista de paradas se guarda ahora y llega a la página tras su "cargado".
    _visor->paradasPlano(_opciones.paradas);
    _visorWeb = new Visor3D(opcionesVisor(), _visor, this);
    // Has to come before actualizar, which uses the entry, ghost, help and hold buttons and the
    // card without checking them for null.
    crearControles();
    // Reparenting gives the ownership to this widget and also hides the button; actualizar shows
    // it again once the page has loaded.
    if (_botonAccion)
        _botonAccion->setParent(this);
    actualizar();
}

Recorrido3D::~Recorrido3D()
{
    // Stopped first, so that neither timer can act on a widget that is being taken apart.
    _temporizadorAyuda->detener();
    _temporizadorSalida->detener();
    // Los botones de mantener dicen "soltado" antes de que se vaya el visor.
    delete _subir;
    delete _bajar;
    _subir = _bajar = nullptr;
}

OpcionesVisor3D Recorrido3D::opcionesVisor() const
{
    OpcionesVisor3D o;
    o.recorrido = true;
    o.interactivo = true;
    o.autoRotar = false;
    o.conCarga = true;
    o.url = _opciones.url;
    o.puntos = _opciones.puntos;
    o.colorPuntos = _opciones.colorPuntos;
    o.tamanoPuntos = _opciones.tamanoPuntos;
    o.tamanoIconos = _opciones.tamanoIcono;
    o.colocar = _opciones.colocar;
    o.seleccionado = _opciones.seleccionado;
    o.coloresPiezas = _opciones.colores;
    o.resaltar = _opciones.resaltar;
    o.elegirPieza = _opciones.elegirPieza;
    o.entrada = _opciones.entrada;
    o.minimapa = _opciones.minimapa;
    o.sombreado = _opciones.sombreado;
    o.alColocar = _opciones.alColocar;
    o.alPulsarPunto = _opciones.alPulsarPunto;
    o.alElegirPieza = _opciones.alElegirPieza;
    o.alMateriales = _opciones.alMateriales;
    o.vistaInicio = _opciones.desde;
    o.marcoPlano = _opciones.marco;
    // The callbacks change this object although the method is const, hence the cast. They may
    // outlive it, so they hold a QPointer, which turns null on destruction, and check it before
    // use.
    QPointer<Recorrido3D> yo(const_cast<Recorrido3D*>(this));
    o.alCargarRecorrido = [yo] {
        if (yo)
            yo->_alCargar();
    };
    // Ghost mode can also change from the page's side; copying the value here keeps the button and
    // the up and down controls in agreement with it.
    o.alFantasma = [yo](bool v) {
        if (!yo)
            return;
        yo->_fantasma = v;
        yo->actualizar();
    };
    // Set only if the caller wants to hear of the exit. It goes through _salir, so a request from
    // the view follows the same path as the exit button, animation included.
    if (_opciones.alSalir)
        o.alSalir = [yo] {
            if (yo)
                yo->_salir();
        };
    o.alMensajeRecorrido = [yo](const QJsonObject& m) {
        if (yo)
            yo->_alMensaje(m);
    };
    return o;
}

void Recorrido3D::reconstruir(OpcionesRecorrido3D opciones)
{
    // Compared before the old options are overwritten below.
    const bool otrasParadas = textoParadas(opciones.paradas) != textoParadas(_opciones.paradas) ||
                              opciones.mostrarParadas != _opciones.mostrarParadas;
    _opciones = std::move(opciones);
    _visor->paradasPlano(_opciones.paradas);
    _visorWeb->reconstruir(opcionesVisor(), _visor);
    // Chips are kept when the stops haven't changed, so their hover and colour animations go on.
    // When they have, the rebuild is required: actualizar pairs chips and stops by index, and the
    // two lists must match in length and order.
    if (otrasParadas)
        crearChips();
    // These two depend on options that may have come or gone, so they are made anew. Deleting a
    // null pointer does nothing, and the reset to null tells actualizar and colocar to skip a
    // button that isn't wanted now.
    delete _salirBoton;
    delete _planoBoton;
    _salirBoton = _planoBoton = nullptr;
    if (_opciones.alSalir)
        _salirBoton = new BotonRedondo(
            cerrar, [this] { _salir(); }, this);
    if (_opciones.minimapa)
        _planoBoton = new BotonRedondo(
            mapa,
            [this] {
                _planoVisible = !_planoVisible;
                _visor->minimapa(_planoVisible);
                _visor->enfocar();
                actualizar();
            },
            this);
    actualizar();
}

void Recorrido3D::crearControles()
{
    if (_opciones.alSalir)
        _salirBoton = new BotonRedondo(
            cerrar, [this] { _salir(); }, this);
    if (_opciones.minimapa)
        _planoBoton = new BotonRedondo(
            mapa,
            [this] {
                // The flag is changed first and then sent, so the button's colour and the command
                // agree. Focus goes back to the view because the click was on a native widget, and
                // the keys have to reach the page.
                _planoVisible = !_planoVisible;
                _visor->minimapa(_planoVisible);
                _visor->enfocar();
                actualizar();
            },
            this);
    _entradaBoton = new BotonRedondo(
        miSitio,
        [this] {
            _visor->volverAEntrada();
            _visor->enfocar();
        },
        this);
    _fantasmaBoton = new BotonRedondo(
        difuminar, [this] { _cambiarFantasma(!_fantasma); }, this);
    _ayudaBoton = new BotonRedondo(
        pregunta,
        [this] {
            // Whoever opens or closes the card by hand decides from then on; otherwise the timer
            // started at load could close a card just opened.
            _temporizadorAyuda->detener();
            _ayuda = !_ayuda;
            _visor->enfocar();
            actualizar();
        },
        this);
    // A weak pointer because a hold button reports its release even while being destroyed, when a
    // controller supplied from outside may already be gone.
    QPointer<Visor3DController> c = _visor;
    _subir = new BotonMantener(
        arriba,
        [c](bool p) {
            // Sends 1 on press and 0 on release; the button for going down sends -1 instead of 1.
            if (c)
                c->vertical(p ? 1 : 0);
        },
        this);
    _subir->setToolTip(u"Subir (Espacio)"_s);
    _bajar = new BotonMantener(
        abajo,
        [c](bool p) {
            if (c)
                c->vertical(p ? -1 : 0);
        },
        this);
    _bajar->setToolTip(u"Bajar (Q)"_s);
    // Subir y bajar entran y salen fundiéndose (220 ms) y deslizándose desde la derecha (320 ms).
    _fundidoMantener = new Animacion(std::chrono::milliseconds(220), this);
    _deslizMantener = new Animacion(std::chrono::milliseconds(320), this);
    _deslizMantener->setCurva(Curva::salidaCubica());
    _deslizMantener->setCurvaInversa(Curva::salidaCubica());
    // Either animation moves and fades the pair through colocar. The call at the end matters too:
    // with both values at 0, colocar finally hides the buttons.
    for (Animacion* a : {_fundidoMantener, _deslizMantener}) {
        connect(a, &Animacion::cambiado, this, [this] { colocar(); });
        connect(a, &Animacion::terminada, this, [this] { colocar(); });
    }
    // La tarjeta de controles entra y sale fundiéndose (260 ms) y subiendo desde un cuarto de su alto
    // (360 ms).
    _fundidoTarjeta = new Animacion(std::chrono::milliseconds(260), this);
    _deslizTarjeta = new Animacion(std::chrono::milliseconds(360), this);
    _deslizTarjeta->setCurva(Curva::salidaCubica());
    _deslizTarjeta->setCurvaInversa(Curva::salidaCubica());
    for (Animacion* a : {_fundidoTarjeta, _deslizTarjeta}) {
        connect(a, &Animacion::cambiado, this, [this] { colocar(); });
        connect(a, &Animacion::terminada, this, [this] { colocar(); });
    }
    // El margen derecho de la columna de abajo va a su sitio en 300 ms.
    _margenAnim = new Animacion(std::chrono::milliseconds(300), this);
    // No reverse curve is set because this animation only runs forwards: colocar restarts it from
    // 0 for each new margin.
    _margenAnim->setCurva(Curva::salidaCubica());
    connect(_margenAnim, &Animacion::cambiado, this, [this] { colocar(); });
    _tarjeta = new TarjetaControles3D(unidad(), _opciones.colocar || _opciones.elegirPieza, this);
    // Comes last and only creates the chips; whoever calls this method must call actualizar
    // afterwards to give them size, text and visibility.
    crearChips();
}

void Recorrido3D::crearChips()
{
    // Also used to rebuild, so the old chips go first. The pointers are cleared even if no new
    // chips follow, which leaves a null visit chip and an empty list for the other methods to
    // skip.
    delete _visitaChip;
    _visitaChip = nullptr;
    qDeleteAll(_chips);
    _chips.clear();
    if (!_opciones.mostrarParadas || _opciones.paradas.isEmpty())
        return;
    _visitaChip = new ChipParada([this] { _cambiarVisita(); }, this);
    // Each action captures its own copy of the stop, so it doesn't depend on the options list,
    // which reconstruir replaces.
    for (const ParadaRecorrido& p : _opciones.paradas)
        _chips.append(new ChipParada([this, p] { _irAParada(p); }, this));
}

double Recorrido3D::unidad() const
{
    // All sizes are multiples of this unit, taken from the shorter side: 520 pixels give 20, while
    // 200 stay at 12 and 1000 stop at 22.
    return std::clamp(std::min(width(), height()) / 26.0, 12.0, 22.0);
}

double Recorrido3D::margenDerechoAbajo() const
{
    // The fraction is the part of the width that the map takes, as told by the page's "plano"
    // message. At 1000 by 600 the unit is 22: a fraction of 0.3 reserves 300 pixels, and 0 leaves
    // the minimum of 15.4.
    const double f = _planoGrande ? _fraccionPlanoGrande : _fraccionPlano;
    return std::max(0.7 * unidad(), f * width());
}

void Recorrido3D::actualizar()
{
    const double u = unidad();
    // The top row shows only between the load and the start of an animated exit.
    const bool arriba = _cargado && !_saliendo;
    if (_salirBoton) {
        _salirBoton->fijar(u, false, u"Salir del recorrido (Esc)"_s);
        _salirBoton->setVisible(arriba);
    }
    if (_planoBoton) {
        _planoBoton->fijar(u, _planoVisible, _planoVisible ? u"Ocultar el plano"_s : u"Ver el plano"_s);
        _planoBoton->setVisible(arriba);
    }
    _entradaBoton->fijar(u, false, u"Volver a la entrada"_s);
    _entradaBoton->setVisible(arriba);
    _fantasmaBoton->fijar(
        u, _fantasma, _fantasma ? u"Dejar de atravesar paredes (G)"_s : u"Atravesar paredes y volar (G)"_s);
    _fantasmaBoton->setVisible(arriba);
    _ayudaBoton->fijar(u, _ayuda, u"Controles"_s);
    _ayudaBoton->setVisible(arriba);
    const bool mantener = _fantasma && _cargado && !_saliendo;
    _subir->fijarUnidad(u);
    _bajar->fijarUnidad(u);
    // Only a change starts the animations. This method also runs on every resize and message,
    // which would otherwise launch them again.
    if (mantener != _mantenerQuerido) {
        _mantenerQuerido = mantener;
        for (Animacion* a : {_fundidoMantener, _deslizMantener})
            a->animarHasta(mantener ? 1 : 0);
        if (!mantener) {
            // A held button must stop the vertical movement now, not when the fade is over and the
            // widget gets hidden.
            _subir->soltar();
            _bajar->soltar();
        }
    }
    // Escondidos no toman el puntero aunque aún se vean irse.
    for (QWidget* b : {static_cast<QWidget*>(_subir), static_cast<QWidget*>(_bajar)})
        b->setAttribute(Qt::WA_TransparentForMouseEvents, !mantener);
    // The card takes its unit in the constructor, so another unit needs another card. Its
    // visibility is carried over, and since the animations live outside the card, colocar gives
    // the new one the current position and opacity.
    if (!qFuzzyCompare(_tarjeta->unidad(), u)) {
        const bool visible = _tarjeta->isVisible();
        delete _tarjeta;
        _tarjeta = new TarjetaControles3D(u, _opciones.colocar || _opciones.elegirPieza, this);
        _tarjeta->setVisible(visible);
    }
    // Leaving needs no condition of its own here, because _salir already clears _ayuda. A large
    // map hides the card without forgetting that it was open, so it returns when the map shrinks.
    const bool tarjeta = _ayuda && _cargado && !_planoGrande;
    if (tarjeta != _tarjetaQuerida) {
        _tarjetaQuerida = tarjeta;
        for (Animacion* a : {_fundidoTarjeta, _deslizTarjeta})
            a->animarHasta(tarjeta ? 1 : 0);
    }
    // Mientras se va no tapa la vista web.
    _tarjeta->setAttribute(Qt::WA_TransparentForMouseEvents, !(_ayuda && !_planoGrande));
    const bool tira = _cargado && !_saliendo && !_planoGrande;
    if (_visitaChip) {
        _visitaChip->fijar(u, _visitando ? u"Parar"_s : u"Visita"_s, _visitando ? pausa : reproducir,
                           _visitando ? u"Parar la visita automática"_s
                                      : u"Visita automática por todas las paradas"_s,
                           _visitando);
        _visitaChip->setVisible(tira);
    }
    for (qsizetype i = 0; i < _chips.size(); ++i) {
        const ParadaRecorrido& p = _opciones.paradas.at(i);
        // _paradaActual is optional, and while empty it equals no id, so no chip is highlighted.
        // fijar also sets the chip's size, which colocar needs for the rows.
        _chips[i]->fijar(u, p.nombre(), lugar, u"Ir a «"_s + p.nombre() + u"»"_s, _paradaActual == p.id());
        _chips[i]->setVisible(tira);
    }
    if (_botonAccion)
        _botonAccion->setVisible(_cargado && !_saliendo);
    // Runs after all the setVisible calls, because the lower column only reserves room for what is
    // shown.
    colocar();
    update();
    emit estadoCambiado();
}

void Recorrido3D::colocar()
{
    const double u = unidad();
    const double margen = 0.7 * u;
    const double hueco = 0.4 * u;
    _visorWeb->setGeometry(rect());
    _visorWeb->lower();
    // Fila de arriba.
    const int lado = static_cast<int>(std::ceil(2.1 * u * 1.08)) + 2;
    const auto poner = [&](QWidget* w, double x) {
        w->setGeometry(QRect(QPoint(int(x), int(margen)), QSize(lado, lado)));
    };
    if (_salirBoton)
        poner(_salirBoton, margen);
    // Filled from right to left, starting with the help button.
    double x = width() - margen - lado;
    for (QWidget* w : {static_cast<QWidget*>(_ayudaBoton), static_cast<QWidget*>(_fantasmaBoton),
                       static_cast<QWidget*>(_entradaBoton), static_cast<QWidget*>(_planoBoton)}) {
        // Without a map button nothing is placed and x doesn't move, so no gap is left.
        if (!w)
            continue;
        poner(w, x);
        // Comes down to 2.5 units, so that the gap is measured between the circles at rest and not
        // between their larger boxes. With a unit of 20 the step is 50: a circle of 42 and a gap
        // of 8.
        x -= lado + hueco - (lado - 2.1 * u);
    }
    // Subir y bajar, al borde derecho y centrados en alto.
    const int ladoM = static_cast<int>(std::ceil(2.6 * u));
    const double medio = height() / 2.0;
    // Pushes the pair 1.6 sides to the right while it is away. With a unit of 20 the side is 52
    // and the push 83.2, more than the 66 of side and margin together, so it starts wholly
    // outside.
    const double fuera = 1.6 * ladoM * (1 - _deslizMantener->valorCurvado());
    _subir->setGeometry(QRect(QPoint(int(width() - margen - ladoM + fuera), int(medio - 0.225 * u - ladoM)),
                              QSize(ladoM, ladoM)));
    _bajar->setGeometry(
        QRect(QPoint(int(width() - margen - ladoM + fuera), int(medio + 0.225 * u)), QSize(ladoM, ladoM)));
    // Fade and slide last differently, so the buttons stay until both have returned to 0. Hiding
    // them also releases a hold, through hideEvent.
    const bool verMantener =
        _mantenerQuerido || _fundidoMantener->valor() > 0 || _deslizMantener->valor() > 0;
    for (BotonMantener* b : {_subir, _bajar}) {
        b->fijarOpacidad(_fundidoMantener->valorCurvado());
        b->setVisible(verMantener);
    }
    // La columna de abajo, de abajo arriba: botón extra, paradas y tarjeta.
    const double izquierda = margen;
    const double objetivo = margenDerechoAbajo();
    // The first pass has nowhere to come from and takes its margin directly; the animation is for
    // later changes.
    if (!_margenDesde) {
        _margenDesde = _margenHasta = objetivo;
    } else if (!qFuzzyCompare(objetivo, _margenHasta)) {
        // Sale de donde se ve ahora hacia el margen nuevo.
        _margenDesde = *_margenDesde + (_margenHasta - *_margenDesde) * _margenAnim->valorCurvado();
        // Stored before the animation is touched: a nested colocar set off by its signal then
        // finds the target unchanged and doesn't come back into this branch.
        _margenHasta = objetivo;
        if (isVisible())
            _margenAnim->adelante(0);
        else
            _margenAnim->setValor(1);
    }
    const double margenAhora = *_margenDesde + (_margenHasta - *_margenDesde) * _margenAnim->valorCurvado();
    const double derecha = width() - margenAhora;
    // Never negative, even if the map's margin takes more than the whole width.
    const double ancho = std::max(0.0, derecha - izquierda);
    // The lowest free position. Each block subtracts its height and then a gap, so the next one
    // goes above it, and a hidden block takes no room.
    double abajoY = height() - margen;
    // isVisibleTo asks whether the button would show if this widget did, so the layout is also
    // right before the window appears.
    if (_botonAccion && _botonAccion->isVisibleTo(this)) {
        const QSize s = _botonAccion->sizeHint();
        abajoY -= s.height();
        _botonAccion->setGeometry(QRect(QPoint(int(izquierda + (ancho - s.width()) / 2), int(abajoY)), s));
        abajoY -= 0.5 * u;
    }
    QList<ChipParada*> chips;
    if (_visitaChip && _visitaChip->isVisibleTo(this))
        chips.append(_visitaChip);
    for (ChipParada* c : _chips)
        if (c->isVisibleTo(this))
            chips.append(c);
    if (!chips.isEmpty()) {
        // Filas centradas que se parten al ancho disponible.
        QList<QList<ChipParada*>> filas{{}};
        double usado = 0;
        for (ChipParada* c : chips) {
            const double w = c->width();
            // A chip wider than the space stays alone in its row, as an empty row is not closed.
            // With 300 pixels and gaps of 8, chips of 120, 120 and 100 use 120, then 248; the
            // third would need 356 and opens a new row.
            if (!filas.last().isEmpty() && usado + hueco + w > ancho) {
                filas.append(QList<ChipParada*>());
                usado = 0;
            }
            usado += (filas.last().isEmpty() ? 0 : hueco) + w;
            filas.last().append(c);
        }
        // Walked backwards because the column is built upwards: the last row goes to the bottom
        // and the reading order is kept.
        for (auto f = filas.rbegin(); f != filas.rend(); ++f) {
            // Starting at minus one gap cancels the extra one that the loop adds: two chips of 120
            // with gaps of 8 total 248, and in 300 pixels the row starts 26 from the left.
            double total = -hueco;
            for (ChipParada* c : *f)
                total += c->width() + hueco;
            const int alto = f->first()->height();
            abajoY -= alto;
            double cx = izquierda + (ancho - total) / 2;
            for (ChipParada* c : *f) {
                c->move(int(cx), int(abajoY));
                cx += c->width() + hueco;
            }
            abajoY -= hueco;
        }
        // The loop has already left a normal gap above the top row, so only the difference up to
        // half a unit is taken.
        abajoY -= 0.5 * u - hueco;
    }
    const int anchoTarjeta = static_cast<int>(std::min(ancho, 26 * u));
    const int altoTarjeta = _tarjeta->heightForWidth(anchoTarjeta);
    // A card 120 pixels high starts 30 below its place and rises to it as the curve goes from 0 to
    // 1.
    const double bajada = altoTarjeta / 4.0 * (1 - _deslizTarjeta->valorCurvado());
    _tarjeta->setGeometry(QRect(
        QPoint(int(izquierda + (ancho - anchoTarjeta) / 2), int(std::lround(abajoY - altoTarjeta + bajada))),
        QSize(anchoTarjeta, altoTarjeta)));
    _tarjeta->fijarOpacidad(_fundidoTarjeta->valorCurvado());
    // As with the hold buttons, it stays until both the fade and the slide are back at 0.
    _tarjeta->setVisible(_tarjetaQuerida || _fundidoTarjeta->valor() > 0 || _deslizTarjeta->valor() > 0);
    // Chips, buttons and cards can be created after the view, so everything but the view is raised
    // again on each pass.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != _visorWeb)
            w->raise();
}

void Recorrido3D::resizeEvent(QResizeEvent*)
{
    // The unit depends on the size, so fonts, icons and chips have to be set again too, not just
    // moved.
    actualizar();
}

void Recorrido3D::paintEvent(QPaintEvent*)
{
    // With a starting view nothing is painted, which leaves what lies behind this widget in sight.
    if (_opciones.desde)
        return;
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(T::fondoRecorrido));
}

void Recorrido3D::_alCargar()
{
    // Allows the controls to show; the help card opens along with them and its timer starts.
    _cargado = true;
    _ayuda = true;
    _temporizadorAyuda->iniciar();
    actualizar();
}

void Recorrido3D::_alMensaje(const QJsonObject& m)
{
    const QString tipo = m.value(u"tipo"_s).toString();
    if (tipo == u"parada") {
        const QJsonValue id = m.value(u"id"_s);
        // An id that is missing or isn't text means being at no stop, and clears the highlight.
        _paradaActual = id.isString() ? std::optional<QString>(id.toString()) : std::nullopt;
    } else if (tipo == u"visita") {
        _visitando = m.value(u"v"_s).toBool(false);
    } else if (tipo == u"salido") {
        // Returns without calling actualizar, because the caller's exit callback may get rid of
        // this widget.
        _terminarSalida();
        return;
    } else if (tipo == u"plano") {
        const bool v = m.value(u"v"_s).toBool(false);
        // A closed map sets both fractions to 0 whatever else the message carries, so the lower
        // column gets its full width back.
        _fraccionPlano = v ? numero(m.value(u"f"_s)) : 0;
        _planoGrande = v && m.value(u"grande"_s).toBool(false);
        _fraccionPlanoGrande = _planoGrande ? numero(m.value(u"fg"_s)) : 0;
    } else {
        // Other message types change nothing here and don't cause a refresh.
        return;
    }
    actualizar();
}

void Recorrido3D::_salir()
{
    // While an exit is under way, further requests are ignored, so the animation and its timer
    // start only once.
    if (!_opciones.alSalir || _saliendo)
        return;
    // The animated exit needs a starting view and a loaded page; without either, the caller is
    // told at once.
    if (!_opciones.desde || !_cargado) {
        _opciones.alSalir();
        return;
    }
    _temporizadorAyuda->detener();
    // Set before actualizar, which then hides the controls for the length of the animation. Help
    // and visit are cleared so that they don't stay marked.
    _saliendo = true;
    _ayuda = false;
    _visitando = false;
    _visor->salirAnimado();
    _temporizadorSalida->iniciar();
    actualizar();
}

void Recorrido3D::_terminarSalida()
{
    // When the page's message arrives first, this keeps the timer from reporting the same exit
    // again.
    _temporizadorSalida->detener();
    if (_opciones.alSalir)
        _opciones.alSalir();
}

void Recorrido3D::_cambiarVisita()
{
    // Changed without waiting for the page, so the chip reacts at once; a later "visita" message
    // can correct it, for example when the visit stops on the page's side.
    _visitando = !_visitando;
    if (_visitando)
        _visor->visita(_opciones.paradas, _opciones.segundosParada);
    else
        _visor->pararVisita();
    _visor->enfocar();
    actualizar();
}

void Recorrido3D::_irAParada(const ParadaRecorrido& parada)
{
    // Choosing a stop takes the visit chip out of its active state. The highlight of the chosen
    // chip isn't set here: it comes with the page's "parada" message.
    _visitando = false;
    _visor->irAParada(parada);
    _visor->enfocar();
    actualizar();
}

void Recorrido3D::_cambiarFantasma(bool valor)
{
    // Changes made here reach the page through the controller; those made in the page arrive
    // through alFantasma and only touch the flag.
    _fantasma = valor;
    _visor->fantasma(valor);
    _visor->enfocar();
    actualizar();
}

QWidget* Recorrido3D::botonSalir() const
{
    // Null when there is no exit callback. reconstruir replaces the button, so the pointer
    // shouldn't be kept across that call.
    return _salirBoton;
}
QWidget* Recorrido3D::botonPlano() const
{
    return _planoBoton;
}
QWidget* Recorrido3D::botonEntrada() const
{
    return _entradaBoton;
}
QWidget* Recorrido3D::botonFantasma() const
{
    return _fantasmaBoton;
}
QWidget* Recorrido3D::botonAyuda() const
{
    return _ayudaBoton;
}
QWidget* Recorrido3D::botonSubir() const
{
    return _subir;
}
QWidget* Recorrido3D::botonBajar() const
{
    return _bajar;
}
QWidget* Recorrido3D::tarjeta() const
{
    // Changes whenever actualizar rebuilds the card for another unit, so ask for it again after a
    // resize.
    return _tarjeta;
}
double Recorrido3D::opacidadTarjeta() const
{
    return _fundidoTarjeta->valorCurvado();
}

double Recorrido3D::bajadaTarjeta() const
{
    // The same formula as in colocar, with the card's real height: 0 when it is in place, a
    // quarter of its height when it is away.
    return _tarjeta->height() / 4.0 * (1 - _deslizTarjeta->valorCurvado());
}

QWidget* Recorrido3D::botonVisita() const
{
    // Null when stops aren't shown or there are none.
    return _visitaChip;
}

QList<QWidget*> Recorrido3D::chipsParadas() const
{
    QList<QWidget*> r;
    // Copied one by one because a list of chips doesn't convert to a list of QWidget pointers. The
    // chips still belong to this widget and last until crearChips runs again.
    for (ChipParada* c : _chips)
        r.append(c);
    return r;
}
