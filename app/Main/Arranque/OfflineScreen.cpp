/*
 * Shows the screen used while there is no connection: a card counts down to the next connection
 * check, and below it the stored copies can be searched, filtered, sorted, opened and deleted. A
 * one-second timer drives the countdown and check, and a successful check replaces the whole
 * navigation with the new app. The list follows a separate path: the box is read into `_todos`,
 * the header and cards are rebuilt from that vector, and the box's change signal triggers another
 * read. Cards hold callbacks guarded by QPointer, because opening and deleting are coroutines that
 * can outlive both card and screen. Everything painted by hand takes its state from small
 * animations that ask for a repaint at each step.
 */
#include "OfflineScreen.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Kit/Tokens.h"
#include "Main/Arranque/TonosSinConexion.h"
#include "Main/Arranque/VisorImagenesLocales.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"
#include "Plataforma/Sistema/Carpetas.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Ruta.h"
#include "Plataforma/Toolkit/Temporizador.h"
#include "Plataforma/Visores/VisorHtmlScreen.h"
#include "Plataforma/Visores/VisorPDFScreen.h"
#include "Plataforma/Visores/VisorVideoScreen.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
Q_LOGGING_CATEGORY(lcOfflineScreen, "OfflineScreen")

namespace OfflineScreenInterno {

using ArchivosOffline::Archivo;
using ArchivosOffline::Orden;
using ArchivosOffline::Tipo;

constexpr IconoMaterial wifiApagado{0xe648};
constexpr IconoMaterial wifi{0xe63e};
constexpr IconoMaterial refrescar{0xe5d5};
constexpr IconoMaterial buscar{0xe8b6};
constexpr IconoMaterial papelera{0xe872};
constexpr IconoMaterial error{0xe000};
constexpr IconoMaterial almacen{0xe1db};
constexpr IconoMaterial reloj{0xe8b5};
constexpr IconoMaterial descargaOffline{0xf000};
constexpr IconoMaterial busquedaVacia{0xea76};
// These are plain code units rather than IconoMaterial because `_mostrarError` and the final snack
// bar of `_borrar` build a one-character string from them. `errorGlifo` is the same glyph as
// `error` above, in the form those calls need.
constexpr char16_t prohibido = 0xe14b;
constexpr char16_t checkCirculo = 0xe86c;
constexpr char16_t errorGlifo = 0xe000;

// Goes through fromRgba because the QColor constructor that takes a QRgb ignores its alpha byte;
// the veil and dialog barrier tones pass through here too.
QColor color(QRgb c)
{
    return QColor::fromRgba(c);
}

// Gives the icon as text for labels and buttons, which must also be set to the icon font to show
// it. A QChar holds one UTF-16 unit, enough for the codes declared above.
QString glifo(IconoMaterial i)
{
    return QString(QChar(i.codigo()));
}

// ─── Tarjeta de la conexión ────────────────────────────────────────────────────────────────────

// Botón de reintentar: un disco blanco con el icono dentro de un anillo que marca lo que falta para
// la próxima comprobación, o que gira mientras se comprueba.
class BotonReintentar : public QWidget
{
public:
    // Builds the button with a full ring, matching the initial `_destino` of 1.0, so the first
    // `setEstado` animates only if the countdown has already moved. All three animations just
    // request a repaint; `paintEvent` reads their values.
    BotonReintentar(std::function<void()> accion, QWidget* padre)
        : QWidget(padre), _accion(std::move(accion)), _anillo(new Animacion(900ms, this)),
          _giro(new Animacion(1000ms, this)), _pulsado(new Animacion(120ms, this))
    {
        setObjectName(u"reintentar"_s);
        setFixedSize(50, 50);
        setToolTip(u"Reintentar ahora"_s);
        setCursor(Qt::PointingHandCursor);
        _anillo->setCurva(Curva::salida());
        _anillo->setValor(1.0);
        for (Animacion* a : {_anillo, _giro, _pulsado})
            connect(a, &Animacion::cambiado, this, [this] { update(); });
    }

    // Receives the whole state each time, so it compares before acting: the spinner starts or
    // stops only when `comprobando` flips, and the ring is sent to a new target only when the
    // fraction changes.
    void setEstado(int segundos, bool comprobando)
    {
        if (comprobando != _comprobando) {
            _comprobando = comprobando;
            if (comprobando)
                _giro->repetir(false);
            else
                _giro->detener();
        }
        // The divisor is converted to double because integer division would give 0 until the
        // countdown was full. Half of `segundosEspera` gives 0.5, which `paintEvent` draws as a
        // 180 degree arc.
        const double valor = std::clamp(segundos / double(OfflineScreen::segundosEspera), 0.0, 1.0);
        // Compared with the last target and not with the ring's current value: a repeated call in
        // the middle of an animation would otherwise restart its 900 ms.
        if (!qFuzzyCompare(valor, _destino)) {
            _destino = valor;
            _anillo->animarHasta(valor, 900ms);
        }
        update();
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        _pulsado->adelante();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The press effect is undone for whatever button is released, but the action needs a left
        // release inside the widget, so dragging out cancels it. It is also ignored while a check
        // is running.
        _pulsado->atras();
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && !_comprobando &&
            _accion)
            _accion();
    }
    void leaveEvent(QEvent*) override { _pulsado->atras(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(rect()).center();
        // Pressed fully, the drawing shrinks to 90 %, so the 50 px button looks 45 px wide. The
        // two translations around the scale keep the centre fixed; without them it would shrink
        // towards the top left corner.
        const double escala = 1.0 - 0.1 * _pulsado->valor();
        p.translate(c);
        p.scale(escala, escala);
        p.translate(-c);
        const QRectF aro = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
        p.setPen(QPen(Tokens::conAlfa(Tokens::blanco, 0.2), 2.5));
        p.drawEllipse(aro);
        QPen pen(color(Tokens::blanco), 2.5);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        if (_comprobando) {
            // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock, so
            // 90 * 16 is the top and negative values run clockwise. With the spin at 0.25 the arc
            // starts at 0 degrees and trails 100 degrees clockwise.
            const int inicio = static_cast<int>(90 * 16 - _giro->valor() * 360 * 16);
            p.drawArc(aro, inicio, -100 * 16);
        } else {
            p.drawArc(aro, 90 * 16, static_cast<int>(-_anillo->valor() * 360 * 16));
        }
        const QRectF disco(c.x() - 19, c.y() - 19, 38, 38);
        p.setPen(Qt::NoPen);
        p.setBrush(color(Tokens::blanco));
        p.drawEllipse(disco);
        refrescar.pintar(p, disco, 22, color(Tokens::rojoMarca));
    }

private:
    std::function<void()> _accion;
    Animacion* _anillo;
    Animacion* _giro;
    Animacion* _pulsado;
    bool _comprobando = false;
    // Last value the ring was sent to, between 0 and 1; it may differ from what is drawn while the
    // animation runs.
    double _destino = 1.0;
};

// Draws the connection card by hand, in red while offline and green once connected, with the retry
// button as its only child widget. `OfflineScreen` pushes seconds, checking and connected through
// `setEstado`; the card decides nothing about the network itself.
class EstadoConexion : public QWidget
{
public:
    EstadoConexion(std::function<void()> reintentar, QWidget* padre)
        : QWidget(padre), _color(new Animacion(400ms, this)), _cambio(new Animacion(300ms, this)),
          _boton(new BotonReintentar(std::move(reintentar), this))
    {
        setObjectName(u"estadoConexion"_s);
        setMinimumHeight(118);
        _color->setCurva(Curva::salidaCubica());
        connect(_color, &Animacion::cambiado, this, [this] { update(); });
        _cambio->setCurva(Curva::salidaCubica());
        _cambio->setValor(1);
        connect(_cambio, &Animacion::cambiado, this, [this] { update(); });
    }

    // Updates text, colour and button in one step. The previous texts must be taken while all the
    // fields still hold the old state, since `titulo()` and `subtitulo()` are computed from them;
    // that is why seconds and checking are stored only further down.
    void setEstado(int segundos, bool comprobando, bool conectado)
    {
        if (conectado != _conectado) {
            // El icono entra escalando y los textos se funden con los de antes, en 300 ms.
            _tituloAntes = titulo();
            _subtituloAntes = subtitulo();
            _conectado = conectado;
            // With animations turned off only the colour jumps to its end. `_cambio` is left at
            // the 1 set in the constructor, so the new icon and text are painted at full size and
            // opacity straight away.
            if (Movimiento::instancia().animacionesDesactivadas()) {
                _color->setValor(conectado ? 1.0 : 0.0);
            } else {
                _color->animarHasta(conectado ? 1.0 : 0.0);
                _cambio->setValor(0);
                _cambio->adelante();
            }
            // The rings are not drawn once connected, so leaving this endless animation running
            // would only cause repaints with no visible change.
            if (conectado && _ondas)
                _ondas->detener();
        }
        _segundos = segundos;
        _comprobando = comprobando;
        _boton->setVisible(!conectado);
        _boton->setEstado(segundos, comprobando);
        update();
    }

    QString titulo() const { return _conectado ? u"Conexión recuperada"_s : u"Sin conexión"_s; }
    QString subtitulo() const
    {
        if (_conectado)
            return u"Entrando en la app…"_s;
        if (_comprobando)
            return u"Comprobando la conexión…"_s;
        return u"Puedes ver tus archivos descargados. Se reintenta sola en "_s + QString::number(_segundos) +
               u" s."_s;
    }
    // Null until the card has been painted for the first time while offline, because `paintEvent`
    // creates it.
    Animacion* ondas() const { return _ondas; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // The button is not in a layout, so it is placed by hand, 22 px from the right edge and
        // centred vertically. `paintEvent` uses its x to know where the text must end.
        _boton->move(width() - _boton->width() - 22, (height() - _boton->height()) / 2);
    }

    void paintEvent(QPaintEvent*) override
    {
        if (!_conectado && !_ondas) {
            // Se crea al primer uso y arranca en seguida.
            _ondas = new Animacion(2400ms, this);
            connect(_ondas, &Animacion::cambiado, this, [this] { update(); });
            _ondas->repetir(false);
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // One value, 0 for red and 1 for green, mixes both ends of the gradient, so the light and
        // dark tones change together.
        const double t = _color->valorCurvado();
        const QColor claro = Tokens::mezclar(Tokens::rojoMarca, TonosSinConexion::verde, t);
        const QColor oscuro =
            Tokens::mezclar(TonosSinConexion::rojoProfundo, TonosSinConexion::verdeProfundo, t);
        // The larger bottom inset, 10 px against 2 at the top, leaves room inside the widget for
        // the shadow that is drawn shifted downwards.
        const QRectF caja = QRectF(rect()).adjusted(6, 2, -6, -10);
        // Sombra suave del propio color.
        for (int i = 1; i <= 6; ++i) {
            // Six translucent layers, each one pixel larger, build the blur. Next to the card all
            // six overlap and reach about 26 % (1 - 0.95^6), while the outermost ring has a single
            // layer at 5 %.
            QColor s = claro;
            s.setAlphaF(0.05f);
            p.setPen(Qt::NoPen);
            p.setBrush(s);
            p.drawRoundedRect(caja.translated(0, 3).adjusted(-i, -i + 2, i, i), 24 + i, 24 + i);
        }
        QLinearGradient degradado(caja.topLeft(), caja.bottomRight());
        degradado.setColorAt(0, claro);
        degradado.setColorAt(1, oscuro);
        p.setBrush(degradado);
        p.drawRoundedRect(caja, 24, 24);

        const QPointF centro(caja.left() + 22 + 32, caja.center().y());
        if (!_conectado && _ondas) {
            // Two rings run half a cycle apart so that one is growing while the other fades. With
            // the animation at 0.75 they have diameters 58 and 46 and opacities 0.125 and 0.375.
            for (double fase : {0.0, 0.5}) {
                const double f = std::fmod(_ondas->valor() + fase, 1.0);
                const double d = 40 + 24 * f;
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(Tokens::conAlfa(Tokens::blanco, (1 - f) * 0.5), 1.5));
                p.drawEllipse(centro, d / 2, d / 2);
            }
        }
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(Tokens::blanco, 0.18));
        p.drawEllipse(centro, 22, 22);
        const double c = _cambio->valorCurvado();
        p.save();
        p.translate(centro);
        // The icon goes from 40 % to full size around its own centre. The save and restore pair
        // keeps this scale away from the text painted next.
        p.scale(0.4 + 0.6 * c, 0.4 + 0.6 * c);
        p.translate(-centro);
        (_conectado ? wifi : wifiApagado)
            .pintar(p, QRectF(centro.x() - 22, centro.y() - 22, 44, 44), 24, color(Tokens::blanco));
        p.restore();

        const double x = centro.x() + 32 + 14;
        // Offline, the text stops 16 px before the button. Once connected the button is hidden, so
        // the text can run up to 22 px from the card edge.
        const double derecha = _conectado ? caja.right() - 22 : _boton->x() - 16;
        const QRectF texto(x, caja.top() + 18, derecha - x, caja.height() - 36);
        // Paints title and subtitle as a pair at a given opacity so that two pairs can be laid
        // over each other. It leaves that opacity set on the painter, which is why it is put back
        // to 1 after the last call.
        auto textos = [&](const QString& t, const QString& sub, double opacidad) {
            p.setOpacity(opacidad);
            p.setPen(color(Tokens::blanco));
            p.setFont(Tokens::fuente(19, 700));
            const QFontMetricsF mt(p.font());
            p.drawText(QRectF(texto.left(), texto.top(), texto.width(), mt.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, t);
            p.setPen(Tokens::conAlfa(Tokens::blanco, 0.85));
            p.setFont(Tokens::fuente(13.5));
            p.drawText(QRectF(texto.left(), texto.top() + mt.height() + 4, texto.width(),
                              texto.height() - mt.height() - 4),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, sub);
        };
        // During the change both pairs are drawn in the same place: at c = 0.25 the old one shows
        // at 75 % and the new one at 25 %. When it ends only the current pair is painted, fully
        // opaque.
        if (_cambio->animando())
            textos(_tituloAntes, _subtituloAntes, 1 - c);
        textos(titulo(), subtitulo(), _cambio->animando() ? c : 1.0);
        p.setOpacity(1);
    }

private:
    // Progress from the offline colour (0) to the connected one (1).
    Animacion* _color;
    // Progress of the icon and text change; it rests at 1, meaning there is nothing to blend.
    Animacion* _cambio;
    Animacion* _ondas = nullptr;
    BotonReintentar* _boton;
    QString _tituloAntes;
    QString _subtituloAntes;
    int _segundos = OfflineScreen::segundosEspera;
    bool _comprobando = false;
    bool _conectado = false;
};

// ─── Piezas de la sección de archivos ──────────────────────────────────────────────────────────

class ChipTipo : public QAbstractButton
{
public:
    // `antes`: si era el elegido cuando se pintó la fila anterior; el cambio se anima en 220 ms.
    ChipTipo(Tipo tipo, int cuenta, bool elegido, bool antes, QWidget* padre)
        : QAbstractButton(padre), _tipo(tipo), _cuenta(cuenta), _elegido(elegido),
          _cambio(new Animacion(220ms, this))
    {
        _cambio->setCurva(Curva::salidaCubica());
        // Each filter change builds new chips, so this widget did not exist in the previous state.
        // Starting from `antes` and running towards `elegido` makes the replacement look like one
        // chip changing colour.
        _cambio->setValor(antes ? 1 : 0);
        connect(_cambio, &Animacion::cambiado, this, [this] { update(); });
        if (antes == elegido || Movimiento::instancia().animacionesDesactivadas())
            _cambio->setValor(elegido ? 1 : 0);
        else if (elegido)
            _cambio->adelante();
        else
            _cambio->atras();
        setObjectName(u"chip_"_s + ArchivosOffline::etiqueta(tipo));
        setText(ArchivosOffline::etiqueta(tipo));
        setCursor(Qt::PointingHandCursor);
        // The chip paints its own content, so its size is computed here: 66 px of margins, icon
        // and gaps plus the widths of the label and the count. A longer label widens the chip
        // instead of being cut.
        const QFontMetrics m(Tokens::fuente(13, 600));
        setFixedSize(12 + 18 + 6 + m.horizontalAdvance(text()) + 8 +
                         m.horizontalAdvance(QString::number(cuenta)) + 14 + 8,
                     40);
    }
    Tipo tipo() const { return _tipo; }
    bool elegido() const { return _elegido; }
    // 0 sin elegir, 1 elegido; entre medias mientras cambia.
    double relleno() const { return _cambio->valor(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF caja = QRectF(rect()).adjusted(2, 4, -2, -4);
        // The curved value is kept between 0 and 1 because it is used below both as a mixing ratio
        // and as a factor for alpha.
        const double e = std::clamp(_cambio->valorCurvado(), 0.0, 1.0);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(Tokens::rojoMarca, 0.15 * e));
        p.drawRoundedRect(caja.adjusted(-2, -1, 2, 3), 18, 18);
        p.setPen(QPen(Tokens::mezclar(TonosSinConexion::bordeChip, Tokens::rojoMarca, e), 1));
        p.setBrush(Tokens::mezclar(Tokens::blanco, Tokens::rojoMarca, e));
        p.drawRoundedRect(caja, caja.height() / 2, caja.height() / 2);
        const QColor tinta = Tokens::mezclar(Tokens::textoMenu, Tokens::blanco, e);
        ArchivosOffline::icono(_tipo).pintar(p, QRectF(caja.left() + 10, caja.top(), 18, caja.height()), 17,
                                             tinta);
        p.setPen(tinta);
        p.setFont(Tokens::fuente(13, 600));
        const QFontMetricsF m(p.font());
        const double x = caja.left() + 10 + 18 + 6;
        p.drawText(QRectF(x, caja.top(), m.horizontalAdvance(text()) + 1, caja.height()), Qt::AlignVCenter,
                   text());
        const QString n = QString::number(_cuenta);
        const QRectF pastilla(x + m.horizontalAdvance(text()) + 6, caja.center().y() - 9,
                              m.horizontalAdvance(n) + 10, 18);
        p.setPen(Qt::NoPen);
        // Both ends of this mix are translucent, so they are passed as rgba values that carry
        // their alpha: a faint dark pill on a white chip, a light one on a red chip.
        p.setBrush(Tokens::mezclar(Tokens::conAlfa(Tokens::negro, 0.06).rgba(),
                                   Tokens::conAlfa(Tokens::blanco, 0.25).rgba(), e));
        p.drawRoundedRect(pastilla, 9, 9);
        p.setPen(tinta);
        p.setFont(Tokens::fuente(11.5, 700));
        p.drawText(pastilla, Qt::AlignCenter, n);
    }

private:
    Tipo _tipo;
    int _cuenta;
    bool _elegido;
    Animacion* _cambio;
};

// Estado vacío: disco tintado con el icono, título y texto, centrados.
class Vacio : public QWidget
{
public:
    // Entra en 500 ms: crece desde el 90 % de su tamaño (con un leve rebote) mientras se funde.
    Vacio(IconoMaterial icono, const QString& titulo, const QString& texto, QWidget* padre)
        : QWidget(padre), _icono(icono), _titulo(titulo), _texto(texto), _entrada(new Animacion(500ms, this))
    {
        setObjectName(u"vacio"_s);
        setAccessibleName(titulo);
        // Title and text are painted and not held in labels, so they are given here as accessible
        // name and description; a screen reader would find nothing otherwise.
        setAccessibleDescription(texto);
        setMinimumHeight(260);
        _entrada->setCurva(Curva::salidaAtras());
        connect(_entrada, &Animacion::cambiado, this, [this] { update(); });
        if (Movimiento::instancia().animacionesDesactivadas()) {
            _entrada->setValor(1);
        } else {
            _entrada->setValor(0);
            _entrada->adelante();
        }
    }
    const QString& titulo() const { return _titulo; }
    const QString& texto() const { return _texto; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double e = _entrada->valorCurvado();
        // Opacity uses the linear progress doubled, so it is complete at 250 ms while the scale is
        // still moving. The curved value is left for the scale, where going slightly past 1 gives
        // the rebound.
        p.setOpacity(std::clamp(_entrada->valor() * 2, 0.0, 1.0));
        const QPointF centro(width() / 2.0, 130);
        p.translate(centro);
        p.scale(0.9 + 0.1 * e, 0.9 + 0.1 * e);
        p.translate(-centro);
        const QPointF c(width() / 2.0, 80);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(Tokens::rojoMarca, 0.08));
        p.drawEllipse(c, 46, 46);
        _icono.pintar(p, QRectF(c.x() - 46, c.y() - 46, 92, 92), 44, color(Tokens::rojoMarca));
        p.setPen(color(TonosSinConexion::tituloTarjeta));
        p.setFont(Tokens::fuente(18, 700));
        p.drawText(QRectF(0, 140, width(), 28), Qt::AlignCenter, _titulo);
        p.setPen(color(TonosSinConexion::textoEtiqueta));
        p.setFont(Tokens::fuente(14));
        // The text is at most 380 px wide and keeps 16 px on each side when space is short: a 300
        // px widget gives 268 px.
        const double ancho = std::min(380.0, width() - 32.0);
        p.drawText(QRectF((width() - ancho) / 2, 174, ancho, 80),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, _texto);
    }

private:
    IconoMaterial _icono;
    QString _titulo;
    QString _texto;
    Animacion* _entrada;
};

// Miniatura de una imagen presente (descodificada a 160 px de ancho al leer la lista) o el icono del tipo.
QImage miniaturaDe(const Archivo& a)
{
    // Returning a null image is the normal way of saying "no thumbnail"; the card then paints the
    // type icon. This check also protects the dereference of the optional path just below.
    if (!a.presente || a.tipo != Tipo::imagen || !a.ruta)
        return {};
    QImageReader lector(*a.ruta);
    const QSize original = lector.size();
    // The size is asked for before decoding so that the reader can scale while it loads. A 4000 x
    // 3000 photo becomes 160 x 120; for very flat images the height is held at 1, since integer
    // division could give 0. Smaller images, or those whose size is not known in advance, are read
    // as they are.
    if (original.isValid() && original.width() > 160)
        lector.setScaledSize(QSize(160, std::max(1, original.height() * 160 / original.width())));
    return lector.read();
}

// Paints the box that stands in for a thumbnail, in brand red for a copy that is present and in
// the absent tone otherwise. The caller must already have moved `caja` with the card.
void pintarIconoTipo(QPainter& p, const Archivo& a, const QRectF& caja)
{
    const QRgb tono = a.presente ? Tokens::rojoMarca : TonosSinConexion::ausente;
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::conAlfa(tono, 0.1));
    p.drawRoundedRect(caja, 14, 14);
    const QString ext = a.extension();
    // An extension of one to five characters is written under the icon; with none, or a longer
    // one, the icon takes the whole box. In the card's 58 px box the icon area is 31.9 px high and
    // the text begins 34.8 px down.
    const bool conExtension = !ext.isEmpty() && ext.size() <= 5;
    const QRectF zonaIcono =
        conExtension ? QRectF(caja.left(), caja.top() + 6, caja.width(), caja.height() * 0.55) : caja;
    ArchivosOffline::icono(a.tipo).pintar(p, zonaIcono, caja.width() * 0.42, color(tono));
    if (conExtension) {
        p.setPen(color(tono));
        p.setFont(Tokens::fuente(10, 800, 0.4));
        p.drawText(QRectF(caja.left(), caja.top() + caja.height() * 0.6, caja.width(), caja.height() * 0.3),
                   Qt::AlignCenter, ext);
    }
}

// One row of the list, painted by hand except for the delete button, which is a real child widget.
// It offers tap to open, button to delete and, only in compact mode, a swipe to the left that asks
// before deleting. It does none of this itself: it calls the functions received from
// `_construirLista`.
class TarjetaArchivo : public QWidget
{
public:
    // The entry lasts longer for lower rows, which gives the cascade: 380 ms for the first, 515 ms
    // for the fourth and 830 ms from the eleventh on. `archivo` has been moved from, so the
    // thumbnail is taken from `_archivo`.
    TarjetaArchivo(Archivo archivo, int posicion, std::function<void()> abrir, std::function<void()> borrar,
                   std::function<QCoro::Task<bool>()> deslizarBorrar, bool compacto, QWidget* padre)
        : QWidget(padre), _archivo(std::move(archivo)), _abrir(std::move(abrir)),
          _deslizarBorrar(std::move(deslizarBorrar)), _compacto(compacto), _miniatura(miniaturaDe(_archivo)),
          _borrar(new QToolButton(this)), _vuelta(new Animacion(220ms, this)),
          _encimaAnim(new Animacion(190ms, this)),
          _entrada(new Animacion(std::chrono::milliseconds(380 + 45 * std::min(posicion, 10)), this))
    {
        // Entrada: se funde y sube 16 px, más tarde cuanto más abajo (hasta la undécima).
        _entrada->setCurva(Curva::salidaCubica());
        _encimaAnim->setCurva(Curva::salidaCubica());
        connect(_encimaAnim, &Animacion::cambiado, this, [this] {
            // The hover animation also changes the button's colour and height, and the button does
            // not belong to this widget's painting, so it has to be updated and moved as well as
            // repainting the card.
            actualizarBoton();
            colocar();
            update();
        });
        if (Movimiento::instancia().animacionesDesactivadas()) {
            _entrada->setValor(1);
        } else {
            _efecto = new EfectoShell(this);
            // The 20 px margin is larger than the 16 px that `aplicarEntrada` shifts the card.
            _efecto->setMargen(20);
            setGraphicsEffect(_efecto);
            connect(_entrada, &Animacion::cambiado, this, [this] { aplicarEntrada(); });
            connect(_entrada, &Animacion::terminada, this, [this] {
                // Installing a null effect makes Qt delete the previous one, so the pointer must
                // be cleared right after; `aplicarEntrada` checks it. Once the entry is over the
                // card is painted directly, without the effect.
                setGraphicsEffect(nullptr);
                _efecto = nullptr;
            });
            _entrada->setValor(0);
            // Applied by hand before starting so that the first paint already shows the initial
            // state, and not a full card that would vanish a moment later.
            aplicarEntrada();
            _entrada->adelante();
        }
        setObjectName(u"tarjetaArchivo"_s);
        setAccessibleName(_archivo.nombre);
        setFixedHeight(86);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        _borrar->setObjectName(u"eliminar"_s);
        _borrar->setToolTip(u"Eliminar"_s);
        _borrar->setText(glifo(papelera));
        _borrar->setFont(IconoMaterial::fuente(22));
        _borrar->setFixedSize(38, 38);
        _borrar->setCursor(Qt::PointingHandCursor);
        actualizarBoton();
        // The button accepts its own mouse events, so pressing it does not reach the card and does
        // not also open the file.
        connect(_borrar, &QToolButton::clicked, this, [f = std::move(borrar)] { f(); });
        _vuelta->setCurva(Curva::salidaCubica());
        // Returns the card from where it was dropped: from -120 px, a value of 0.25 leaves it at
        // -90 and 1 leaves it at 0. The button is placed again at every step to travel with it.
        connect(_vuelta, &Animacion::cambiado, this, [this](double v) {
            _desplazamiento = _desdeVuelta * (1 - v);
            colocar();
            update();
        });
    }
    const Archivo& archivo() const { return _archivo; }
    double desplazamiento() const { return _desplazamiento; }
    double entrada() const { return _entrada->valor(); }
    Animacion* animacionEntrada() const { return _entrada; }
    double encima() const { return _encimaAnim->valor(); }
    // La miniatura en coordenadas de la tarjeta (de ahí sale la imagen al abrir el visor).
    QRectF zonaMiniatura() const
    {
        // These insets are repeated in `paintEvent` and `colocar`, and the three must agree or
        // thumbnail, card and button would separate. With the fixed height of 86 the box runs from
        // 4 to 80 and the thumbnail starts at y = 13.
        const QRectF caja = QRectF(rect()).adjusted(1, 4, -1, -6);
        return {caja.left() + 12, caja.center().y() - 29, 58, 58};
    }

    // Deslizar de derecha a izquierda `px` y soltar (también lo usan las pruebas).
    void deslizar(double px)
    {
        // The offset lives between minus the width and 0, so a negative `px` leaves the card in
        // place. From here it follows the same path as a real swipe, including the question.
        _desplazamiento = std::clamp(-px, -double(width()), 0.0);
        colocar();
        update();
        soltar();
    }

protected:
    void resizeEvent(QResizeEvent*) override { colocar(); }
    void enterEvent(QEnterEvent*) override { haciaEncima(true); }
    void leaveEvent(QEvent*) override { haciaEncima(false); }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton) {
            _pulsado = e->position();
            _arrastrando = false;
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!_compacto || !(e->buttons() & Qt::LeftButton))
            return;
        const double dx = e->position().x() - _pulsado.x();
        // The first 8 px to the left still count as a tap, which tolerates a shaky finger. Beyond
        // that the gesture remains a drag until release, even if the finger comes back.
        if (!_arrastrando && dx < -8)
            _arrastrando = true;
        if (_arrastrando) {
            _desplazamiento = std::clamp(dx, -double(width()), 0.0);
            colocar();
            update();
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        // A drag ends here so that releasing it over the card does not also open the file.
        if (_arrastrando) {
            _arrastrando = false;
            soltar();
            return;
        }
        // A release outside the card is taken as a cancelled tap.
        if (rect().contains(e->position().toPoint()) && _abrir)
            _abrir();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF fondo = QRectF(rect()).adjusted(1, 4, -1, -6);
        // The red background with the bin is needed only when the card has moved aside, since the
        // card is painted over it in the same place.
        if (_desplazamiento < 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(color(Tokens::rojoMarca));
            p.drawRoundedRect(fondo, 18, 18);
            papelera.pintar(p, QRectF(fondo.right() - 64, fondo.top(), 48, fondo.height()), 26,
                            color(Tokens::blanco));
        }
        const double h = _encimaAnim->valorCurvado();
        const QRectF caja = fondo.translated(_desplazamiento, -2 * h);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(Tokens::negro, 0.035 + 0.035 * h));
        p.drawRoundedRect(caja.translated(0, 2 + 2 * h), 18, 18);
        p.setBrush(color(TonosSinConexion::tarjeta));
        p.setPen(QPen(Tokens::mezclar(TonosSinConexion::bordeTarjeta,
                                      Tokens::conAlfa(Tokens::rojoMarca, 0.3).rgba(), h),
                      1));
        p.drawRoundedRect(caja, 18, 18);

        const QRectF mini = zonaMiniatura().translated(_desplazamiento, -2 * h);
        if (!_miniatura.isNull()) {
            QPainterPath recorte;
            recorte.addRoundedRect(mini, 12, 12);
            p.save();
            p.setClipPath(recorte);
            // The image fills the square and the excess is cut by the rounded clip: a 160 x 120
            // thumbnail is drawn at about 77 x 58, losing nearly 10 px on each side.
            const QSizeF s = QSizeF(_miniatura.size()).scaled(mini.size(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF(mini.center().x() - s.width() / 2, mini.center().y() - s.height() / 2,
                               s.width(), s.height()),
                        _miniatura);
            p.restore();
        } else {
            pintarIconoTipo(p, _archivo, mini);
        }

        const double x = mini.right() + 14;
        // Text ends 78 px before the card edge. `colocar` puts the left side of the delete button
        // at 72 px, so 6 px remain between them; changing one distance means changing the other.
        const double derecha = caja.right() - 38 - 12 - 28;
        p.setFont(Tokens::fuente(15, 600));
        p.setPen(_archivo.presente ? color(TonosSinConexion::tituloTarjeta)
                                   : color(TonosSinConexion::ausente));
        const QFontMetricsF mn(p.font());
        p.drawText(QRectF(x, caja.top() + 16, derecha - x, mn.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   mn.elidedText(_archivo.nombre, Qt::ElideRight, derecha - x));

        double ex = x;
        const double ey = caja.top() + 16 + mn.height() + 8;
        // Paints one tag and moves `ex` past it. A tag that would not fit whole is skipped without
        // advancing, so call order is priority: presence or size first, date afterwards.
        auto etiqueta = [&](const QString& texto, IconoMaterial icono, bool marcada) {
            p.setFont(Tokens::fuente(12, 500));
            const QFontMetricsF m(p.font());
            const QRectF e(ex, ey, 8 + 14 + 4 + m.horizontalAdvance(texto) + 8, 22);
            if (e.right() > derecha)
                return;
            const QRgb tono = marcada ? Tokens::rojoMarca : TonosSinConexion::textoEtiqueta;
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(tono, 0.08));
            p.drawRoundedRect(e, 8, 8);
            icono.pintar(p, QRectF(e.left() + 6, e.top(), 16, e.height()), 14, color(tono));
            p.setPen(color(tono));
            p.drawText(QRectF(e.left() + 8 + 14 + 4, e.top(), m.horizontalAdvance(texto) + 2, e.height()),
                       Qt::AlignVCenter, texto);
            ex = e.right() + 6;
        };
        if (!_archivo.presente)
            etiqueta(u"No está en el dispositivo"_s, error, true);
        else
            etiqueta(ArchivosOffline::formatearTamano(_archivo.tamano), almacen, false);
        // The text is worked out at each paint against the time given by Reloj, so a later repaint
        // can show a different wording for the same date.
        etiqueta(ArchivosOffline::formatearFecha(_archivo.fecha, Reloj::actual().ahora()), reloj, false);

        Iconos::chevronDerecha.pintar(p, QRectF(caja.right() - 30 + 3 * h, caja.top(), 24, caja.height()), 24,
                                      Tokens::mezclar(Tokens::textoApagado, Tokens::rojoMarca, h));
    }

private:
    // The delete button has to follow the painted card by hand, both in the swipe and in the 2 px
    // rise on hover. In the 86 px card its top goes from y = 23 to y = 21.
    void colocar()
    {
        const QRectF fondo = QRectF(rect()).adjusted(1, 4, -1, -6);
        _borrar->move(
            static_cast<int>(fondo.right() - 38 - 34 + _desplazamiento),
            static_cast<int>(std::lround(fondo.center().y() - 19 - 2 * _encimaAnim->valorCurvado())));
    }
    void haciaEncima(bool encima)
    {
        _encima = encima;
        if (Movimiento::instancia().animacionesDesactivadas())
            _encimaAnim->setValor(encima ? 1 : 0);
        else if (encima)
            _encimaAnim->adelante();
        else
            _encimaAnim->atras();
        // Refreshed directly as well as from the animation's signal, so that the result does not
        // depend on a signal when animations are off and the value is simply set.
        actualizarBoton();
        colocar();
        update();
    }
    void aplicarEntrada()
    {
        // There is no effect when animations are disabled or once the entry has finished.
        if (!_efecto)
            return;
        const double v = _entrada->valorCurvado();
        _efecto->setOpacidad(std::clamp(v, 0.0, 1.0));
        _efecto->setDesplazamiento(QPointF(0, 16 * (1 - v)));
    }
    void actualizarBoton()
    {
        const double h = _encimaAnim->valorCurvado();
        // On a present file the bin is subdued, at 55 %, and reaches full strength on hover. On a
        // missing one it stays at full strength, as removing the entry is the useful action left
        // there. The 19 px radius is half the button's side, which makes it a circle.
        const double opacidad = _archivo.presente ? 0.55 + 0.45 * h : 1.0;
        _borrar->setStyleSheet(u"QToolButton { border: none; border-radius: 19px; color: "_s +
                               Tokens::css(Tokens::conAlfa(Tokens::rojoMarca, opacidad).rgba()) +
                               u"; background: "_s +
                               Tokens::css(Tokens::conAlfa(Tokens::rojoMarca, 0.08 * h).rgba()) + u"; }"_s);
    }
    // Pasado un tercio del ancho pregunta; si no se confirma, la tarjeta vuelve a su sitio.
    QCoro::Task<> soltarTarea()
    {
        // The question can stay open for as long as the user likes, and a list rebuild in that
        // time destroys this card. The pointer is checked after the wait, before any member is
        // touched.
        QPointer<TarjetaArchivo> vivo(this);
        bool borrar = false;
        // The offset is negative, hence the sign change. A 360 px card has to be moved more than
        // 120 px to ask; with less, `borrar` stays false and the card simply goes back.
        if (-_desplazamiento > width() / 3.0 && _deslizarBorrar)
            borrar = co_await _deslizarBorrar();
        if (!vivo || borrar)
            co_return;
        // The starting point is saved apart because the animation overwrites `_desplazamiento` at
        // each step.
        _desdeVuelta = _desplazamiento;
        _vuelta->setValor(0);
        _vuelta->adelante();
    }
    // The returned task is dropped on purpose: a QCoro task starts at once and goes on running
    // without its handle, so mouse handlers can launch it without waiting.
    void soltar() { soltarTarea(); }

    // Must stay declared before `_miniatura`: members are initialised in declaration order and the
    // thumbnail is computed from this one.
    Archivo _archivo;
    std::function<void()> _abrir;
    std::function<QCoro::Task<bool>()> _deslizarBorrar;
    bool _compacto;
    QImage _miniatura;
    QToolButton* _borrar;
    Animacion* _vuelta;
    Animacion* _encimaAnim;
    Animacion* _entrada;
    // Owned by the widget once installed with setGraphicsEffect; it is non-null only while the
    // entry animation lasts.
    EfectoShell* _efecto = nullptr;
    double _desplazamiento = 0;
    double _desdeVuelta = 0;
    bool _encima = false;
    bool _arrastrando = false;
    QPointF _pulsado;
};

// Velo de espera mientras se lee un archivo: tapa y bloquea toda la pantalla.
class VeloOcupado : public QWidget
{
public:
    explicit VeloOcupado(QWidget* padre)
        : QWidget(padre), _giro(new Animacion(1000ms, this)), _fundido(new Animacion(200ms, this))
    {
        setObjectName(u"veloOcupado"_s);
        connect(_giro, &Animacion::cambiado, this, [this] { update(); });
        connect(_fundido, &Animacion::cambiado, this, [this] { update(); });
        // Al acabar de fundirse, se quita.
        connect(_fundido, &Animacion::terminada, this, [this] {
            // The end signal arrives both after appearing and after fading out, so the value tells
            // them apart; only at 0 is the veil hidden and the spinner stopped.
            if (_fundido->valor() <= 0) {
                hide();
                _giro->detener();
            }
        });
        hide();
    }
    // Aparece y se va fundiéndose en 200 ms; bloquea la entrada solo mientras está puesto.
    void mostrar(bool si)
    {
        // Set before the fade begins, so that on closing the screen answers again immediately even
        // though the veil is still visible for 200 ms.
        setAttribute(Qt::WA_TransparentForMouseEvents, !si);
        const bool quieto = Movimiento::instancia().animacionesDesactivadas();
        if (si) {
            show();
            raise();
            _giro->repetir(false);
            if (quieto)
                _fundido->setValor(1);
            else
                _fundido->adelante();
        } else if (quieto || !isVisible()) {
            // A veil that is not on screen has no fade to show, so it goes straight to its final
            // state. Hiding and stopping are done here because the animation's end signal is not
            // awaited on this path.
            _fundido->setValor(0);
            hide();
            _giro->detener();
        } else {
            _fundido->atras();
        }
    }
    double opacidad() const { return _fundido->valor(); }

protected:
    // Accepting the event stops Qt from passing it on to the parent widget, which is what makes
    // the veil block the screen.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(std::clamp(_fundido->valorCurvado(), 0.0, 1.0));
        p.fillRect(rect(), color(TonosSinConexion::velo));
        const QRectF caja(width() / 2.0 - 42, height() / 2.0 - 42, 84, 84);
        p.setPen(Qt::NoPen);
        p.setBrush(color(Tokens::blanco));
        p.drawRoundedRect(caja, 18, 18);
        QPen pen(color(Tokens::rojoMarca), 3.5);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawArc(caja.adjusted(24, 24, -24, -24), static_cast<int>(-_giro->valor() * 360 * 16), 270 * 16);
    }

private:
    Animacion* _giro;
    Animacion* _fundido;
};

// Builds the question without a parent and leaves showing it to `_confirmarBorrado`. Both buttons
// close it with a boolean, which is the answer that function awaits.
QWidget* dialogoBorrar(const Archivo& a)
{
    auto* w = new QWidget;
    w->setObjectName(u"dialogoBorrar"_s);
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(u"#dialogoBorrar { background: "_s + Tokens::css(Tokens::blanco) +
                     u"; border-radius: 24px; }"_s);
    w->setFixedWidth(380);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(24, 26, 24, 22);
    col->setSpacing(10);
    auto* marca = new QLabel(glifo(papelera), w);
    marca->setFont(IconoMaterial::fuente(30));
    marca->setAlignment(Qt::AlignCenter);
    marca->setFixedSize(64, 64);
    marca->setStyleSheet(u"background: "_s + Tokens::css(Tokens::conAlfa(Tokens::rojoMarca, 0.1).rgba()) +
                         u"; color: "_s + Tokens::css(Tokens::rojoMarca) + u"; border-radius: 32px;"_s);
    col->addWidget(marca, 0, Qt::AlignHCenter);
    auto* titulo = new QLabel(u"¿Eliminar el archivo?"_s, w);
    titulo->setFont(Tokens::fuente(18, 700));
    titulo->setAlignment(Qt::AlignCenter);
    col->addWidget(titulo);
    auto* texto = new QLabel(
        u"«"_s + a.nombre +
            u"» se borrará de este dispositivo. Podrás volver a descargarlo cuando tengas conexión."_s,
        w);
    texto->setObjectName(u"textoBorrar"_s);
    // The text includes the file name, and a label in automatic mode would interpret one that
    // looks like HTML. Plain format shows it literally.
    texto->setTextFormat(Qt::PlainText);
    texto->setWordWrap(true);
    texto->setAlignment(Qt::AlignCenter);
    texto->setFont(Tokens::fuente(14));
    texto->setStyleSheet(u"color: "_s + Tokens::css(Tokens::textoCuerpo) + u";"_s);
    col->addWidget(texto);
    col->addSpacing(8);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(10);
    auto* cancelar = new QPushButton(u"Cancelar"_s, w);
    cancelar->setObjectName(u"cancelarBorrar"_s);
    auto* eliminar = new QPushButton(u"Eliminar"_s, w);
    eliminar->setObjectName(u"confirmarBorrar"_s);
    cancelar->setCursor(Qt::PointingHandCursor);
    eliminar->setCursor(Qt::PointingHandCursor);
    cancelar->setStyleSheet(u"QPushButton { border: 1px solid "_s + Tokens::css(TonosSinConexion::bordeChip) +
                            u"; border-radius: 14px; padding: 12px; font-weight: 600; color: "_s +
                            Tokens::css(Tokens::textoFuerte) + u"; background: "_s +
                            Tokens::css(Tokens::blanco) + u"; }"_s);
    eliminar->setStyleSheet(
        u"QPushButton { border: none; border-radius: 14px; padding: 12px; font-weight: 700; "
        "color: "_s +
        Tokens::css(Tokens::blanco) + u"; background: "_s + Tokens::css(Tokens::rojoMarca) + u"; }"_s);
    QObject::connect(cancelar, &QPushButton::clicked, w, [w] { Dialogos::cerrar(w, QVariant(false)); });
    QObject::connect(eliminar, &QPushButton::clicked, w, [w] { Dialogos::cerrar(w, QVariant(true)); });
    fila->addWidget(cancelar, 1);
    fila->addWidget(eliminar, 1);
    col->addLayout(fila);
    return w;
}

// Un fichero entero, fuera del hilo de la interfaz; sin valor si no se pudo leer.
std::optional<QByteArray> leerFichero(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A failure halfway through still returns the bytes read so far, so the error state is checked
    // afterwards and a truncated file is not handed to a viewer. An empty file is not a failure:
    // it returns an empty array, different from no value.
    QByteArray datos = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return datos;
}

// El deslizamiento de una tarjeta: pregunta y, si se confirma, borra sin volver a preguntar.
QCoro::Task<bool> borrarDeslizando(QPointer<OfflineScreen> pantalla, Archivo archivo)
{
    // The screen may be gone before the question and again after it, so it is checked on both
    // sides of the wait. The arguments are taken by value because the coroutine goes on after the
    // card's lambda has returned.
    if (!pantalla)
        co_return false;
    const bool si = co_await pantalla->_confirmarBorrado(archivo);
    // The question has already been answered, so `_borrar` is told not to repeat it. Its task is
    // not awaited: the card learns that the user agreed, not whether the file could be removed.
    if (si && pantalla)
        pantalla->_borrar(archivo, true);
    co_return si;
}

} // namespace OfflineScreenInterno

// Fills in missing options, builds the fixed frame, loads the list and only then starts the
// countdown. Order matters: the card and the search box must exist before `_recargar`, which
// places the box inside the header it creates.
OfflineScreen::OfflineScreen(Opciones opciones, QWidget* padre)
    : QWidget(padre), _opciones(std::move(opciones)), _cuentaAtras(new Temporizador(this)),
      _desplazable(new QScrollArea(this)), _tarjeta(nullptr), _seccion(nullptr), _disposicionSeccion(nullptr),
      _buscador(nullptr), _velo(nullptr)
{
    using namespace OfflineScreenInterno;
    setObjectName(u"offlineScreen"_s);
    if (_opciones.caja == nullptr)
        _opciones.caja = AlmacenCajas::instancia().caja(u"offline_files"_s);
    // This folder is also the limit for deletion: `_borrar` refuses any path outside it.
    if (_opciones.carpeta.isEmpty())
        _opciones.carpeta = Carpetas::documentos();
    _caja = _opciones.caja;

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(_desplazable);
    _desplazable->setFrameShape(QFrame::NoFrame);
    _desplazable->setWidgetResizable(true);
    _desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _desplazable->viewport()->setAutoFillBackground(false);
    auto* lienzo = new QWidget;
    auto* centrado = new QHBoxLayout(lienzo);
    centrado->setContentsMargins(16, 0, 16, 0);
    auto* columna = new QWidget(lienzo);
    columna->setMaximumWidth(880);
    centrado->addStretch();
    // The column's stretch of 100 against 0 for the spacers gives it all the width until its 880
    // px maximum; from there the spacers share what is left and keep it centred.
    centrado->addWidget(columna, 100);
    centrado->addStretch();
    auto* disposicion = new QVBoxLayout(columna);
    disposicion->setContentsMargins(0, 28, 0, 40);
    disposicion->setSpacing(18);
    _tarjeta = new EstadoConexion([this] { _comprobar(false); }, columna);
    disposicion->addWidget(_tarjeta);
    _seccion = new QWidget(columna);
    _disposicionSeccion = new QVBoxLayout(_seccion);
    _disposicionSeccion->setContentsMargins(0, 0, 0, 0);
    _disposicionSeccion->setSpacing(12);
    disposicion->addWidget(_seccion, 1);
    AreaTransparente::ponerContenido(_desplazable, lienzo);

    // Created without a parent and kept for the whole life of the screen. Each new header borrows
    // it, so the typed text survives the rebuilding of the section.
    _buscador = new QLineEdit;
    _buscador->setObjectName(u"buscador"_s);
    _buscador->setPlaceholderText(u"Buscar por nombre…"_s);
    _buscador->setClearButtonEnabled(true);
    _buscador->setFont(Tokens::fuente(14));
    _buscador->setMinimumHeight(44);
    _buscador->setStyleSheet(u"QLineEdit { background: "_s + Tokens::css(Tokens::blanco) +
                             u"; border: 1px solid "_s + Tokens::css(TonosSinConexion::bordeTarjeta) +
                             u"; border-radius: 14px; padding: 0 12px 0 36px; color: "_s +
                             Tokens::css(Tokens::textoFuerte) + u"; } QLineEdit:focus { border-color: "_s +
                             Tokens::css(Tokens::rojoMarca) + u"; }"_s);
    auto* lupa = new QLabel(glifo(buscar), _buscador);
    lupa->setFont(IconoMaterial::fuente(20));
    lupa->setStyleSheet(u"color: "_s + Tokens::css(Tokens::textoTenue) + u"; background: transparent;"_s);
    lupa->setGeometry(10, 0, 24, 44);
    connect(_buscador, &QLineEdit::textChanged, this, [this](const QString& texto) {
        // The query is stored trimmed and in lower case, and compared in that form: "Plano " and
        // "plano" are the same search, so adding a space does not rebuild the list.
        const QString consulta = texto.trimmed().toLower();
        if (consulta == _consulta)
            return;
        _consulta = consulta;
        // Only the list is rebuilt while typing. Rebuilding the section would take the field out
        // of its parent, and the user would lose keyboard focus with each letter.
        _construirLista();
    });

    // It has no place in the layout and covers everything, so its geometry is set by hand in
    // `_setAbriendo` and `resizeEvent`; the latter uses it without checking for null.
    _velo = new VeloOcupado(this);

    // Changes in the box come back through this connection, which is why `_borrar` does not
    // refresh the list itself. Without a box the list just stays empty.
    if (_caja)
        connect(_caja, &Caja::cambiada, this, &OfflineScreen::_recargar);
    _recargar();

    _tarjeta->setEstado(_segundos, _comprobando, _conectado);
    _cuentaAtras->setIntervalo(1s);
    connect(_cuentaAtras, &Temporizador::disparado, this, &OfflineScreen::_tic);
    _cuentaAtras->iniciar();
}

OfflineScreen::~OfflineScreen()
{
    using namespace OfflineScreenInterno;
    _cuentaAtras->detener();
    // El buscador puede estar fuera de la cabecera si no hay copias.
    if (_buscador && !_buscador->parent())
        delete _buscador;
}

// Runs once per second and pauses while a check is in progress. Starting from 3 it shows 2, then
// 1, and the third tick launches the check, so 0 does not appear in the countdown.
void OfflineScreen::_tic()
{
    using namespace OfflineScreenInterno;
    if (_comprobando || _conectado)
        return;
    if (_segundos > 1) {
        --_segundos;
        _tarjeta->setEstado(_segundos, _comprobando, _conectado);
        return;
    }
    _comprobar(true);
}

// Checks the connection and either enters the app or starts the countdown again. The button and
// the timer both arrive here, and the first condition allows only one check at a time and none
// after success. `automatico` only decides whether a failure is announced.
QCoro::Task<> OfflineScreen::_comprobar(bool automatico)
{
    using namespace OfflineScreenInterno;
    if (_comprobando || _conectado)
        co_return;
    QPointer<OfflineScreen> vivo(this);
    _comprobando = true;
    _tarjeta->setEstado(_segundos, _comprobando, _conectado);
    bool hayRed = false;
    if (_opciones.comprobarConexion) {
        // Called through a local copy that lives in the coroutine: if the screen were destroyed
        // during the wait, `_opciones` and the function inside it would go too. With no function
        // configured the result is "no network".
        auto comprobar = _opciones.comprobarConexion;
        hayRed = co_await comprobar();
    }
    if (!vivo)
        co_return;
    _comprobando = false;
    if (hayRed) {
        _conectado = true;
        _tarjeta->setEstado(_segundos, _comprobando, _conectado);
        _cuentaAtras->detener();
        // Leaves the card's change to "Conexión recuperada" on view for a moment before the screen
        // is replaced. The screen can be closed meanwhile, hence the new check of `vivo`.
        co_await Reloj::actual().esperar(1100ms);
        if (!vivo)
            co_return;
        // Looked up after the waits, when it is going to be used, because the screen may have left
        // its navigator in the meantime. Without a navigator or a `nuevaApp` function the screen
        // stays on the connected card.
        Navegador* navegador = Navegador::de(this);
        if (navegador && _opciones.nuevaApp)
            navegador->reemplazarTodas(_opciones.nuevaApp(), Transicion::fundido(450ms));
        co_return;
    }
    _segundos = segundosEspera;
    _tarjeta->setEstado(_segundos, _comprobando, _conectado);
    // Only a user who pressed the button is told that there is still no network; a message after
    // each automatic attempt would be a constant nuisance.
    if (!automatico)
        SnackBarUtils::mostrar(this, u"Aún no hay conexión a internet"_s, glifo(wifiApagado),
                               color(Tokens::rojoMarca));
}

std::vector<ArchivosOffline::Archivo>
OfflineScreen::_visibles(const std::vector<ArchivosOffline::Archivo>& todos) const
{
    using namespace OfflineScreenInterno;
    return ArchivosOffline::visibles(todos, _filtro, _orden, _consulta);
}

void OfflineScreen::setFiltro(ArchivosOffline::Tipo filtro)
{
    using namespace OfflineScreenInterno;
    if (filtro == _filtro)
        return;
    _filtro = filtro;
    // The whole section is rebuilt, not just the list, because the header's chips show which
    // filter is chosen. `setOrden` does the same for the label and the marked entry of its menu.
    _construirSeccion();
}

void OfflineScreen::setOrden(ArchivosOffline::Orden orden)
{
    using namespace OfflineScreenInterno;
    if (orden == _orden)
        return;
    _orden = orden;
    _construirSeccion();
}

// La única lectura de la caja y de los ficheros en disco: al crear la pantalla y con cada cambio de la
// caja. La cuenta atrás no vuelve a leer nada.
void OfflineScreen::_recargar()
{
    using namespace OfflineScreenInterno;
    // The copies are held in memory from here on: filtering, sorting and searching work over
    // `_todos` and do not go back to the box.
    _todos = _caja ? ArchivosOffline::leer(*_caja) : std::vector<ArchivosOffline::Archivo>{};
    _construirSeccion();
}

void OfflineScreen::_construirSeccion()
{
    using namespace OfflineScreenInterno;
    // Se puede llegar aquí desde un chip o el menú de la cabecera: se suelta y se borra después.
    if (_cabecera) {
        // The search box must leave before the header is deleted, or it would be destroyed as its
        // child. If no files remain it stays without a parent, the case the destructor deals with.
        _buscador->setParent(nullptr);
        _cabecera->setParent(nullptr);
        // Deletion is put off until control returns to the event loop, because the chip or menu
        // action whose signal is being handled may belong to this very header.
        _cabecera->deleteLater();
        _cabecera = nullptr;
    }
    if (!_todos.empty()) {
        _cabecera = _cabeceraArchivos();
        // Inserted at position 0 because the previous list is still in the layout at this point;
        // appended, the header would end up below it.
        _disposicionSeccion->insertWidget(0, _cabecera);
    }
    _construirLista();
}

// Builds a complete new header from `_todos`, `_orden` and `_filtro`, and takes the shared search
// box into it. Called only from `_construirSeccion`, which has already detached that box from the
// old header.
QWidget* OfflineScreen::_cabeceraArchivos()
{
    using namespace OfflineScreenInterno;
    auto* cabecera = new QWidget(_seccion);
    cabecera->setObjectName(u"cabeceraArchivos"_s);
    auto* col = new QVBoxLayout(cabecera);
    col->setContentsMargins(0, 6, 0, 0);
    col->setSpacing(12);

    auto* filaTitulo = new QHBoxLayout;
    auto* titulo = new QLabel(u"Archivos descargados"_s, cabecera);
    titulo->setFont(Tokens::fuente(19, 700));
    titulo->setStyleSheet(u"color: "_s + Tokens::css(TonosSinConexion::tituloTarjeta) + u";"_s);
    // Count and size cover all the copies, not only those that pass the filter and the search, so
    // the summary stays the same while the list narrows.
    const qint64 total = ArchivosOffline::tamanoTotal(_todos);
    const auto n = static_cast<qsizetype>(_todos.size());
    auto* resumen = new QLabel(QString::number(n) + u" "_s + (n == 1 ? u"archivo"_s : u"archivos"_s) +
                                   u" · "_s + ArchivosOffline::formatearTamano(total),
                               cabecera);
    resumen->setObjectName(u"resumenArchivos"_s);
    resumen->setFont(Tokens::fuente(13, 500));
    resumen->setStyleSheet(u"color: "_s + Tokens::css(TonosSinConexion::textoEtiqueta) + u";"_s);
    filaTitulo->addWidget(titulo);
    filaTitulo->addSpacing(8);
    filaTitulo->addWidget(resumen, 0, Qt::AlignBottom);
    filaTitulo->addStretch();
    col->addLayout(filaTitulo);

    auto* filaBusqueda = new QHBoxLayout;
    filaBusqueda->setSpacing(10);
    _buscador->setParent(cabecera);
    filaBusqueda->addWidget(_buscador, 1);
    auto* menuOrden = new QToolButton(cabecera);
    menuOrden->setObjectName(u"menuOrden"_s);
    menuOrden->setToolTip(u"Ordenar"_s);
    menuOrden->setCursor(Qt::PointingHandCursor);
    menuOrden->setPopupMode(QToolButton::InstantPopup);
    menuOrden->setMinimumHeight(44);
    menuOrden->setFont(Tokens::fuente(13.5, 600));
    menuOrden->setText(ArchivosOffline::etiqueta(_orden) + u"  ▾"_s);
    {
        QPixmap icono(20, 20);
        icono.fill(Qt::transparent);
        QPainter p(&icono);
        ArchivosOffline::icono(_orden).pintar(p, QRectF(0, 0, 20, 20), 19, color(Tokens::rojoMarca));
        menuOrden->setIcon(QIcon(icono));
    }
    menuOrden->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    menuOrden->setStyleSheet(u"QToolButton { background: "_s + Tokens::css(Tokens::blanco) +
                             u"; border: 1px solid "_s + Tokens::css(TonosSinConexion::bordeTarjeta) +
                             u"; border-radius: 14px; padding: 0 14px; "
                             "color: "_s +
                             Tokens::css(Tokens::textoMenu) +
                             u"; } QToolButton::menu-indicator { image: none; }"_s);
    auto* menu = new QMenu(menuOrden);
    menu->setObjectName(u"opcionesOrden"_s);
    for (Orden o : ArchivosOffline::ordenes) {
        QPixmap icono(20, 20);
        icono.fill(Qt::transparent);
        QPainter p(&icono);
        ArchivosOffline::icono(o).pintar(p, QRectF(0, 0, 20, 20), 19,
                                         color(o == _orden ? Tokens::rojoMarca : Tokens::iconoAccion));
        QAction* accion = menu->addAction(QIcon(icono), ArchivosOffline::etiqueta(o));
        if (o == _orden) {
            QFont f = accion->font();
            f.setBold(true);
            accion->setFont(f);
        }
        connect(accion, &QAction::triggered, this, [this, o] { setOrden(o); });
    }
    menuOrden->setMenu(menu);
    filaBusqueda->addWidget(menuOrden);
    col->addLayout(filaBusqueda);

    auto* chips = new QScrollArea(cabecera);
    chips->setObjectName(u"chipsTipo"_s);
    chips->setFrameShape(QFrame::NoFrame);
    chips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chips->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chips->setFixedHeight(44);
    chips->setWidgetResizable(true);
    chips->viewport()->setAutoFillBackground(false);
    auto* filaChips = new QWidget;
    auto* fila = new QHBoxLayout(filaChips);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(8);
    for (Tipo t : ArchivosOffline::tipos) {
        // With three images and one PDF, the chip for everything shows 4 and the others 3 and 1.
        // Types with no files get no chip, but the one for everything is kept in any case.
        const auto cuenta =
            t == Tipo::todos ? static_cast<int>(_todos.size())
                             : static_cast<int>(std::count_if(_todos.begin(), _todos.end(),
                                                              [t](const Archivo& a) { return a.tipo == t; }));
        if (t != Tipo::todos && cuenta == 0)
            continue;
        // The filter painted last time tells each chip where it comes from: going from images to
        // PDF, the first fades out and the second fills. On the first paint there is no earlier
        // filter, so both values match and nothing is animated.
        auto* chip = new ChipTipo(t, cuenta, t == _filtro, t == _filtroPintado.value_or(_filtro), filaChips);
        connect(chip, &QAbstractButton::clicked, this, [this, t] { setFiltro(t); });
        fila->addWidget(chip);
    }
    // Saved after creating the chips, which still needed the old value. A later rebuild with the
    // same filter will then not animate.
    _filtroPintado = _filtro;
    fila->addStretch();
    chips->setWidget(filaChips);
    col->addWidget(chips);
    return cabecera;
}

// Replaces the list with a new one in one of three forms: no copies at all, copies but none that
// match, or one card per visible file. The header is not touched, so it can be called alone from
// the search box and from `resizeEvent`.
void OfflineScreen::_construirLista()
{
    using namespace OfflineScreenInterno;
    if (_lista) {
        // Removing the parent takes the old list out of the layout at once; deleteLater alone
        // would leave both lists on screen until the event loop ran.
        _lista->setParent(nullptr);
        _lista->deleteLater();
    }
    _lista = new QWidget(_seccion);
    _lista->setObjectName(u"listaArchivos"_s);
    auto* col = new QVBoxLayout(_lista);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    const std::vector<ArchivosOffline::Archivo> visibles = _visibles(_todos);
    if (_todos.empty()) {
        col->addWidget(
            new Vacio(descargaOffline, u"No hay archivos descargados"_s,
                      u"Cuando tengas conexión, descarga desde Archivos lo que quieras tener a mano: "
                      "aparecerá aquí aunque no haya internet."_s,
                      _lista));
    } else if (visibles.empty()) {
        // The message depends on the cause: with a query it quotes the searched text, already
        // trimmed and in lower case, and without one the only thing left to explain the gap is the
        // type filter.
        col->addWidget(new Vacio(busquedaVacia, u"Sin resultados"_s,
                                 _consulta.isEmpty()
                                     ? u"No hay archivos de este tipo."_s
                                     : u"Ningún archivo coincide con «"_s + _consulta + u"»."_s,
                                 _lista));
    } else {
        // Shared by the callbacks of all the cards so that a call arriving after the screen has
        // gone does nothing.
        QPointer<OfflineScreen> vivo(this);
        for (int posicion = 0; posicion < static_cast<int>(visibles.size()); ++posicion) {
            const Archivo& a = visibles[static_cast<size_t>(posicion)];
            // File and list are captured by copy: the viewer gets the same files, in the same
            // order, that were on view when this card was built, even if `_todos` is read again.
            auto abrir = [vivo, a, visibles] {
                if (vivo)
                    vivo->_abrir(a, visibles);
            };
            auto borrar = [vivo, a] {
                if (vivo)
                    vivo->_borrar(a);
            };
            auto deslizar = [vivo, a] { return borrarDeslizando(vivo, a); };
            // Compact mode is fixed when the card is created, and with it the swipe. That is why
            // `resizeEvent` rebuilds the list when the mode changes.
            col->addWidget(new TarjetaArchivo(a, posicion, abrir, borrar, deslizar, compacto(), _lista));
        }
    }
    col->addStretch();
    _disposicionSeccion->addWidget(_lista, 1);
}

void OfflineScreen::_mostrarError(const QString& mensaje, char16_t icono)
{
    using namespace OfflineScreenInterno;
    SnackBarUtils::mostrar(this, mensaje, QString(QChar(icono)), color(Tokens::rojoMarca));
}

// Keeps the flag and the veil in step. The flag stops `_abrir` from starting twice, and the veil
// stops the mouse from reaching the cards.
void OfflineScreen::_setAbriendo(bool abriendo)
{
    using namespace OfflineScreenInterno;
    _abriendo = abriendo;
    _velo->setGeometry(rect());
    _velo->mostrar(abriendo);
}

// Opens a copy according to its type: images in a viewer that can move among them, and HTML, PDF
// and video read into memory and pushed as a page. Arguments are by value because the function is
// suspended while reading and while the viewer is open.
QCoro::Task<> OfflineScreen::_abrir(ArchivosOffline::Archivo archivo,
                                    std::vector<ArchivosOffline::Archivo> visibles)
{
    using namespace OfflineScreenInterno;
    if (_abriendo)
        co_return;
    // Presence was recorded when the list was read, so this covers cards already shown as missing.
    // A file that disappears later is caught when reading it fails.
    if (!archivo.presente || !archivo.ruta) {
        _mostrarError(u"«"_s + archivo.nombre + u"» ya no está en este dispositivo"_s, errorGlifo);
        co_return;
    }
    Navegador* navegador = Navegador::de(this);
    if (archivo.tipo == Tipo::imagen) {
        std::vector<ArchivosOffline::Archivo> imagenes;
        int inicio = 0;
        for (int posicion = 0; posicion < static_cast<int>(visibles.size()); ++posicion) {
            const Archivo& a = visibles[static_cast<size_t>(posicion)];
            if (a.tipo != Tipo::imagen || !a.presente || !a.ruta)
                continue;
            // The viewer's index counts only the images that can be opened. With [PDF, image A,
            // missing image B, image C] visible and C tapped, the list becomes [A, C] and the
            // start is 1, not 3.
            if (a.clave == archivo.clave)
                inicio = static_cast<int>(imagenes.size());
            imagenes.push_back(a);
        }
        // La miniatura de la tarjeta tocada, si está a la vista: de ahí vuela la imagen.
        std::optional<QRectF> origen;
        // TarjetaArchivo no lleva Q_OBJECT: findChildren<TarjetaArchivo*> daría cualquier widget hijo.
        if (navegador && _lista)
            for (QWidget* w : _lista->findChildren<QWidget*>())
                if (auto* t = dynamic_cast<TarjetaArchivo*>(w);
                    t && t->archivo().clave == archivo.clave && t->isVisible())
                    origen =
                        QRectF(t->zonaMiniatura().translated(QPointF(t->mapTo(navegador, QPoint(0, 0)))));
        if (navegador)
            VisorImagenesLocales::abrir(navegador, std::move(imagenes), inicio, origen);
        co_return;
    }
    if (archivo.tipo == Tipo::otro) {
        _mostrarError(u"Los archivos ."_s + archivo.extension().toLower() +
                          u" no se pueden abrir dentro de la app"_s,
                      prohibido);
        co_return;
    }
    if (!navegador)
        co_return;
    QPointer<OfflineScreen> vivo(this);
    // Stays on until the viewer closes, not just until the file is read, so a second file cannot
    // be opened underneath.
    _setAbriendo(true);
    const QString ruta = *archivo.ruta;
    // Reading runs on a pool thread so that a large video does not freeze the interface; after the
    // wait, execution returns here with the whole content or with no value.
    const std::optional<QByteArray> datos = co_await QtConcurrent::run(&leerFichero, ruta);
    if (!vivo)
        co_return;
    // Asked for again because the earlier pointer dates from before the wait. A failed read and a
    // lost navigator end the same way: veil off and an error message.
    navegador = Navegador::de(this);
    if (!datos || !navegador) {
        _setAbriendo(false);
        _mostrarError(u"No se pudo abrir «"_s + archivo.nombre + u"»"_s, errorGlifo);
        co_return;
    }
    QPointer<Navegador> nav(navegador);
    // The close function has to be handed to the viewer's constructor, when the page does not
    // exist yet. This shared holder is filled in afterwards, and being a QPointer it becomes null
    // if the page is destroyed first.
    auto cerrarPagina = std::make_shared<QPointer<QWidget>>();
    auto cerrar = [nav, cerrarPagina] {
        if (nav && *cerrarPagina)
            if (Ruta* r = nav->rutaDe(*cerrarPagina))
                nav->sacarRuta(r);
    };
    QWidget* pagina = nullptr;
    // Images and unsupported types have already returned above, so anything that is neither HTML
    // nor PDF goes to the video viewer.
    if (archivo.tipo == Tipo::html)
        pagina = new VisorHtmlScreen(archivo.nombre, QString::fromUtf8(*datos), cerrar, true);
    else if (archivo.tipo == Tipo::pdf)
        pagina = new VisorPDFScreen(*datos, archivo.nombre, cerrar);
    else
        pagina = new VisorVideoScreen(*datos, archivo.nombre, cerrar);
    *cerrarPagina = pagina;
    Ruta* rutaVisor = navegador->empujar(pagina);
    // Waits for the viewer's route to finish. The offline screen can disappear while the viewer is
    // open, so `vivo` is consulted once more before removing the veil.
    co_await rutaVisor->resultado();
    if (vivo)
        _setAbriendo(false);
}

QCoro::Task<bool> OfflineScreen::_confirmarBorrado(ArchivosOffline::Archivo archivo)
{
    using namespace OfflineScreenInterno;
    OpcionesModal opciones;
    opciones.colorBarrera = color(TonosSinConexion::barreraDialogo);
    opciones.etiquetaBarrera = u"Cerrar"_s;
    opciones.cerrarAlPulsarFuera = true;
    opciones.transicion = Transicion::fundidoEscala(240ms, 0.92, Curva::salidaAtras());
    const auto respuesta = co_await Dialogos::mostrarComo<bool>(this, dialogoBorrar(archivo), opciones);
    // Closing the dialog without choosing, for instance by pressing outside, gives no value and
    // counts as a refusal.
    co_return respuesta.value_or(false);
}

// Removes first the file and then its entry in the box. In that order a file that cannot be
// deleted keeps its entry and stays in the list, where it can be tried again. `confirmado` skips
// the question when the swipe has already asked it.
QCoro::Task<> OfflineScreen::_borrar(ArchivosOffline::Archivo archivo, bool confirmado)
{
    using namespace OfflineScreenInterno;
    QPointer<OfflineScreen> vivo(this);
    if (!confirmado) {
        const bool si = co_await _confirmarBorrado(archivo);
        if (!vivo || !si)
            co_return;
    }
    const QString fallo = u"No se pudo eliminar «"_s + archivo.nombre + u"»"_s;
    // With no path, or when the file no longer exists, it goes straight on to the entry; this is
    // how cards marked as missing can be cleared from the list.
    if (archivo.ruta && !archivo.ruta->isEmpty() && QFileInfo::exists(*archivo.ruta)) {
        // La ruta viene de la caja (y su nombre, del backend): solo se borra lo que está dentro de la
        // carpeta de las copias, mirado ya resuelto.
        if (!ArchivosOffline::dentroDeCarpeta(*archivo.ruta, _opciones.carpeta)) {
            qCWarning(lcOfflineScreen).noquote()
                << u"Copia fuera de la carpeta de descargas, no se borra: "_s + *archivo.ruta;
            _mostrarError(fallo + u": no está en la carpeta de descargas de la app"_s, errorGlifo);
            co_return;
        }
        if (!QFile::remove(*archivo.ruta)) {
            _mostrarError(fallo, errorGlifo);
            co_return;
        }
    }
    if (!_caja) {
        _mostrarError(fallo, errorGlifo);
        co_return;
    }
    // From here on the file is gone and only the entry remains. The list is not rebuilt in this
    // function: that is left to the box's change signal connected in the constructor.
    const auto borrado = _caja->borrar(archivo.clave);
    // Code reacting to the change may run during the previous call, so the screen is checked
    // before showing any message on it.
    if (!vivo)
        co_return;
    if (!borrado) {
        _mostrarError(fallo, errorGlifo);
        co_return;
    }
    SnackBarUtils::mostrar(this, u"«"_s + archivo.nombre + u"» eliminado"_s, QString(QChar(checkCirculo)),
                           color(TonosSinConexion::verde));
}

void OfflineScreen::resizeEvent(QResizeEvent*)
{
    using namespace OfflineScreenInterno;
    _velo->setGeometry(rect());
    const bool compactoAhora = compacto();
    // Only crossing the compact limit rebuilds the list. Doing it at every step of a resize would
    // recreate the cards, thumbnails included, and restart their entry each time.
    if (compactoAhora != _compacto) {
        _compacto = compactoAhora;
        // The card's parent is the column created in the constructor; its top margin goes from 28
        // to 12 px in compact mode to save height.
        if (auto* col = _tarjeta->parentWidget())
            if (auto* l = qobject_cast<QVBoxLayout*>(col->layout()))
                l->setContentsMargins(0, _compacto ? 12 : 28, 0, 40);
        _construirLista();
    }
}

void OfflineScreen::paintEvent(QPaintEvent*)
{
    using namespace OfflineScreenInterno;
    QPainter p(this);
    p.fillRect(rect(), color(TonosSinConexion::fondo));
    // The glow is centred on the top edge with a radius of 60 % of the width and at least 320 px:
    // 600 px on a 1000 px screen, 320 on a 400 px one. It shows behind the content because the
    // scroll area's viewport does not fill its background.
    QRadialGradient brillo(QPointF(width() / 2.0, 0), std::max(320.0, width() * 0.6));
    brillo.setColorAt(0, Tokens::conAlfa(Tokens::rojoMarca, 0.09));
    brillo.setColorAt(1, Tokens::conAlfa(Tokens::rojoMarca, 0));
    p.fillRect(rect(), brillo);
}
