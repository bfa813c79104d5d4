/*
 * Draws one installation's pin on the map, with its name label on hover and the bubble that opens
 * above it, and handles the pointer on them. The open state is held by the controller: a press
 * goes to alternarMenu, which reads the link if needed and sets the open pin, and the controller's
 * signal returns through ajustarTamano, which resizes the widget and starts the bubble. The map's
 * data comes in through actualizar, which sets alarms, response state and scale and turns the
 * pulse on or off. Painting derives from those fields and the current animation values, so a state
 * change is followed by a repaint.
 */
#include "MarcadorInstalacion.h"

#include "InicioController.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "TokensInicio.h"

#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

Q_LOGGING_CATEGORY(lcMarcadorInstalacion, "InstalacionMarker")

namespace MarcadorInstalacionInterno {

// Cerrada, 60 px de alto para la chincheta y su latido más lo que sube la etiqueta del nombre, que
// puede ser más ancha que la chincheta: lo que sobra deja pasar el puntero al mapa.
constexpr double anchoCerrada = 220;
constexpr double altoCerrada = 80;
// Not scaled by _escala, like the widget sizes around it: the label stays within the 220 px of the
// closed box while the name fits its limit.
constexpr double anchoEtiquetaMax = 210;
constexpr double anchoAbierta = 190;
constexpr double altoAbierta = 260;
constexpr double diametroPin = 25;
// Distances from the bottom edge before scaling. They are multiplied by _escala where they are
// used, so at scale 1.2 the pin centre lies 20.4 px above the edge although the widget keeps its
// size.
constexpr double centroDesdeAbajo = 17;
constexpr double globoDesdeAbajo = 44;
constexpr double etiquetaDesdeAbajo = 30;

} // namespace MarcadorInstalacionInterno

MarcadorInstalacion::MarcadorInstalacion(InicioController* controlador, qint64 instalacionId, QString nombre,
                                         std::function<void(qint64)> alAbrirInstalacion, QWidget* padre)
    : QWidget(padre), _controlador(controlador), _instalacionId(instalacionId), _nombre(std::move(nombre)),
      _alAbrirInstalacion(std::move(alAbrirInstalacion)), _pulso(new Animacion(1300ms, this)),
      _entrada(new Animacion(700ms, this)), _etiqueta(new Animacion(150ms, this)),
      _globo(new Animacion(240ms, this)), _hoverMenu(new Animacion(220ms, this))
{
    setObjectName(u"marcador-"_s + QString::number(instalacionId));
    // Without tracking, Qt delivers move events just while a button is held, and hovering would
    // not show the label.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    _pulso->setCurva(Curva::entradaSalida());
    _pulso->setCurvaInversa(Curva::entradaSalida());
    // El pulso solo cambia el halo y el color de la chincheta: se repinta su cuadrado, y solo cuando el
    // paso se nota (un cuarto de píxel de halo).
    connect(_pulso, &Animacion::cambiado, this, [this] {
        // The same 64 steps that paintEvent uses for its cached pins, so a skipped repaint would
        // have pasted the same picture. For example, 0.503 and 0.507 both give step 32, and 0.51
        // gives 33.
        const int paso = qRound(_pulso->valorCurvado() * 64);
        if (paso == _pasoPulso)
            return;
        _pasoPulso = paso;
        const QPointF c = centroPin();
        // Widest halo (25 + 16 = 41 px) plus 4 px of margin, scaled; toAlignedRect then rounds
        // outwards so that no antialiased edge is left stale.
        const double lado = (25 + 16 + 4) * _escala;
        update(QRectF(c.x() - lado / 2,
                      height() - MarcadorInstalacionInterno::centroDesdeAbajo * _escala - lado / 2, lado,
                      lado)
                   .toAlignedRect());
    });
    connect(_entrada, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_etiqueta, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_globo, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_hoverMenu, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // The signal reaches the marker that was open as well as the one being opened, so one shrinks
    // while the other grows.
    connect(controlador, &InicioController::pinAbiertoCambiado, this, &MarcadorInstalacion::ajustarTamano);
    // The set outlives the markers, so one rebuilt for the same installation shows up at once
    // instead of repeating its entrance. The id is noted even with animations disabled, so
    // enabling them later does not replay it.
    auto& aparecidos = InicioController::pinesYaAparecidos();
    if (aparecidos.contains(instalacionId) || Movimiento::instancia().animacionesDesactivadas()) {
        aparecidos.insert(instalacionId);
        _entrada->setValor(1);
    } else {
        aparecidos.insert(instalacionId);
        _entrada->adelante();
    }
    ajustarTamano();
}

MarcadorInstalacion::~MarcadorInstalacion() = default;

// The pulse reacts to the change between having alarms and not having them, not to the count: 0 to
// 3 starts it, 3 to 5 leaves it running without a jump, and 5 to 0 stops it and returns it to 0.
// The box size does not depend on the scale, so a new scale moves ancla() inside the widget
// without moving the widget itself; the placement on the map has to be computed from the new
// ancla().
void MarcadorInstalacion::actualizar(int alarmas, bool sinRespuesta, double escala,
                                     std::function<void(qint64)> alAbrirInstalacion)
{
    const bool antes = _alarmas > 0;
    _alarmas = alarmas;
    _sinRespuesta = sinRespuesta;
    _escala = escala;
    _alAbrirInstalacion = std::move(alAbrirInstalacion);
    if (!antes && _alarmas > 0 && !Movimiento::instancia().animacionesDesactivadas()) {
        _pulso->repetir(true);
    } else if (antes && _alarmas < 1) {
        _pulso->detener();
        _pulso->setValor(0);
    }
    ajustarTamano();
    update();
}

bool MarcadorInstalacion::abierto() const
{
    return _controlador->pinAbierto() == _instalacionId;
}

// With animations disabled the value jumps to its end, so code that reads valor() needs no
// separate case.
void MarcadorInstalacion::animar(Animacion* animacion, bool haciaUno)
{
    if (Movimiento::instancia().animacionesDesactivadas()) {
        animacion->setValor(haciaUno ? 1 : 0);
        return;
    }
    if (haciaUno)
        animacion->adelante();
    else
        animacion->atras();
}

double MarcadorInstalacion::opacidadEtiqueta() const
{
    return _etiqueta->valor();
}

double MarcadorInstalacion::escalaGlobo() const
{
    return 0.82 + 0.18 * Curva::salidaAtras()(_globo->valor());
}

// The bubble animation lasts 240 ms and the fade should take 160, so the value is multiplied by
// 1.5 and capped: 0.4 gives 0.6, and from two thirds on it is 1. The product is a double before
// the division, so nothing is truncated.
double MarcadorInstalacion::opacidadGlobo() const
{
    return std::min(1.0, _globo->valor() * 240 / 160);
}

// Can be called repeatedly, as actualizar does: the bubble starts only from value 0 and at rest,
// so a data refresh while it is open does not restart it. Closing resets the value to 0, which
// also prepares the next opening.
void MarcadorInstalacion::ajustarTamano()
{
    using namespace MarcadorInstalacionInterno;
    // El globo se abre creciendo desde 0,82 y apareciendo en 160 ms; al cerrarse, la caja ya es pequeña.
    if (abierto() && _globo->valor() == 0 && !_globo->animando())
        animar(_globo, true);
    else if (!abierto())
        _globo->setValor(0);
    const QSize tamano =
        abierto() ? QSize(int(anchoAbierta), int(altoAbierta)) : QSize(int(anchoCerrada), int(altoCerrada));
    if (size() != tamano) {
        // The pin must stay on the same map point when the box changes. ancla() depends on the
        // current size, so it is read before and after resize. At scale 1 it goes from (110, 63)
        // closed to (95, 243) open, and a widget at (400, 300) moves to (415, 120).
        const QPointF antes = pos() + ancla();
        resize(tamano);
        const QPointF despues = antes - ancla();
        move(qRound(despues.x()), qRound(despues.y()));
    }
    update();
}

// Pin centre in widget coordinates, valid for the current size and scale; do not keep it across a
// resize or a call to actualizar.
QPointF MarcadorInstalacion::ancla() const
{
    return {width() / 2.0, height() - MarcadorInstalacionInterno::centroDesdeAbajo * _escala};
}

QPointF MarcadorInstalacion::centroPin() const
{
    return ancla();
}

// Lack of response wins over alarms: such a pin is grey even with alarms pending. `t` matters just
// for the alarm colour, which swings between its two ends with the pulse.
QColor MarcadorInstalacion::colorPin(double t) const
{
    if (_sinRespuesta)
        return QColor::fromRgba(TokensInicio::pinGris);
    if (_alarmas < 1)
        return QColor::fromRgba(TokensInicio::pinVerde);
    return Tokens::mezclar(TokensInicio::alarmaDesde, TokensInicio::alarmaHasta, t);
}

// The size depends on what the bubble shows, and loading takes precedence. The 7 px leave room for
// the beak. At scale 1, open and with a link, the base is at 260 - 44 = 216 and the box spans from
// y = 134 to 209, with x from 20 to 170. Painting and hit testing share this rectangle, so they
// stay in agreement.
QRectF MarcadorInstalacion::rectGlobo() const
{
    using namespace MarcadorInstalacionInterno;
    const double e = _escala;
    QSizeF contenido(150, 75);
    if (_cargandoEnlace)
        contenido = QSizeF(130, 70);
    else if (_sinEnlace)
        contenido = QSizeF(150, 60);
    const double base = height() - globoDesdeAbajo * e;
    const double w = contenido.width() * e;
    const double h = contenido.height() * e;
    return {width() / 2.0 - w / 2, base - h - 7 * e, w, h};
}

QRectF MarcadorInstalacion::rectTarjeta() const
{
    return rectGlobo();
}

// Reanuda al leer el enlace; si el marcador ya no está, no hace nada.
QCoro::Task<> MarcadorInstalacion::alternarMenu()
{
    if (abierto()) {
        _controlador->setPinAbierto(std::nullopt);
        co_return;
    }
    // Both answers, a link or the absence of one, are remembered and reopen without another query.
    // An error sets neither, so the next press asks again.
    if (_sinEnlace || _enlace) {
        _controlador->setPinAbierto(_instalacionId);
        co_return;
    }
    _cargandoEnlace = true;
    update();
    // The marker can be destroyed while the coroutine is suspended; after co_await no member may
    // be touched until this pointer has been checked.
    QPointer<MarcadorInstalacion> vivo(this);
    auto r = co_await _controlador->enlaceDe(_instalacionId);
    if (!vivo)
        co_return;
    // Cleared before looking at the result, so the spinner also goes away on failure.
    _cargandoEnlace = false;
    if (!r.ok()) {
        Registro::depurar(lcMarcadorInstalacion,
                          u"Error cargando el enlace de la instalación: "_s + r.error());
        update();
        co_return;
    }
    if (!r.valor()) {
        _sinEnlace = true;
    } else {
        _enlace = r.valor();
        // The field may be absent, null or of another type, and get<std::string>() would throw on
        // a non-string. The image load is not awaited: the bubble opens right away with its plain
        // background and is repainted when the image arrives.
        const auto it = _enlace->find("imagen_url");
        if (it != _enlace->end() && it->is_string() && !it->get<std::string>().empty())
            cargarImagen(QString::fromStdString(it->get<std::string>()));
    }
    // Opened after the link state is settled, because the size of the bubble depends on it.
    _controlador->setPinAbierto(_instalacionId);
}

// `url` is taken by value so that the coroutine keeps its own copy while suspended; a reference to
// the caller's temporary would dangle.
QCoro::Task<> MarcadorInstalacion::cargarImagen(QString url)
{
    QPointer<MarcadorInstalacion> vivo(this);
    auto imagen = co_await CacheMedios::instancia().obtenerImagen(url);
    if (!vivo || !imagen)
        co_return;
    _imagen = std::move(imagen);
    update();
}

void MarcadorInstalacion::abrirEnMisInstalaciones()
{
    if (!_enlace)
        return;
    // Closes the bubble before handing over control. The id passed on is the one in the link
    // record, not _instalacionId, and without an integer id the press just closes the bubble.
    _controlador->setPinAbierto(std::nullopt);
    const auto it = _enlace->find("id");
    if (_alAbrirInstalacion && it != _enlace->end() && it->is_number_integer())
        _alAbrirInstalacion(it->get<qint64>());
}

// The pin is tested first, then the bubble; any other press is ignored so that it propagates to
// the parent widget. A press on a bubble without a link is consumed but does nothing.
void MarcadorInstalacion::mousePressEvent(QMouseEvent* evento)
{
    const QPointF p = evento->position();
    // The 4 px of tolerance are not scaled, so a small pin stays easy to hit: the radius is 16.5
    // px at scale 1 and 10.25 at 0.5. mouseMoveEvent has to use the same radius for the hand
    // cursor to match what can be pressed.
    const double radio = MarcadorInstalacionInterno::diametroPin / 2 * _escala + 4;
    if (evento->button() == Qt::LeftButton && QLineF(p, centroPin()).length() <= radio) {
        alternarMenu();
        return;
    }
    if (evento->button() == Qt::LeftButton && abierto() && rectGlobo().contains(p)) {
        if (_enlace)
            abrirEnMisInstalaciones();
        return;
    }
    evento->ignore();
}

void MarcadorInstalacion::mouseMoveEvent(QMouseEvent* evento)
{
    const double radio = MarcadorInstalacionInterno::diametroPin / 2 * _escala + 4;
    const bool encima = QLineF(evento->position(), centroPin()).length() <= radio;
    const bool encimaTarjeta = abierto() && _enlace && rectGlobo().contains(evento->position());
    // Animations start just when a hover state changes; otherwise each pixel of movement would
    // trigger them again.
    if (encima != _hover || encimaTarjeta != _hoverTarjeta) {
        if (encima != _hover)
            animar(_etiqueta, encima);
        if (encimaTarjeta != _hoverTarjeta)
            animar(_hoverMenu, encimaTarjeta);
        _hover = encima;
        _hoverTarjeta = encimaTarjeta;
        setCursor(encima || encimaTarjeta ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    // Ignored even over the pin, so the parent also gets the movement.
    evento->ignore();
}

// The pointer can leave without a last move event outside the pin or the bubble, so the hover
// states are undone here. The old flags are consulted before they are cleared.
void MarcadorInstalacion::leaveEvent(QEvent*)
{
    if (_hover)
        animar(_etiqueta, false);
    if (_hoverTarjeta)
        animar(_hoverMenu, false);
    _hover = false;
    _hoverTarjeta = false;
    update();
}

//   ┌──────────────┐  globo (44 px sobre el borde inferior, con su pico hacia la chincheta)
//   └──────◇───────┘
//      [ nombre ]     etiqueta al pasar el puntero (30 px sobre el borde inferior)
//         (●)         chincheta de 25 px, su centro a 17 px del borde inferior
void MarcadorInstalacion::paintEvent(QPaintEvent*)
{
    using namespace MarcadorInstalacionInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double e = _escala;
    const QPointF c = centroPin();
    const double v = _entrada->valor();
    const double t = _alarmas >= 1 ? _pulso->valorCurvado() : 0.0;
    // The entrance overlaps three phases of one value: scale until 0.6, opacity until 0.35 and
    // ring from 0.25. At 0.35 the opacity phase is complete, the scale is at 58 % of its own and
    // the ring at 13 %, before their curves. From 1 on the results are exact constants, which the
    // equality test for the cached path relies on.
    const double escalaEntrada = v >= 1 ? 1.0 : Curva::salidaAtras()(std::clamp(v / 0.6, 0.0, 1.0));
    const double opacidad = v >= 1 ? 1.0 : Curva::salida()(std::clamp(v / 0.35, 0.0, 1.0));
    const double anillo = v >= 1 ? 0.0 : Curva::salidaCubica()(std::clamp((v - 0.25) / 0.75, 0.0, 1.0));
    if (anillo > 0) {
        // The ring grows from 25 to 57 px while it fades: halfway it measures 41 px with an alpha
        // of 0.275.
        const double d = (25 + 32 * anillo) * e;
        p.setPen(QPen(Tokens::conAlfa(colorPin(0).rgba(), (1 - anillo) * 0.55), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, d / 2, d / 2);
    }
    p.save();
    p.setOpacity(opacidad);
    // Scales around the bottom centre of the widget, so the pin rises into place as it grows. With
    // the entrance finished, a centre 17 px above the edge ends up 17 * e above it, which is
    // centroPin().
    p.translate(c.x(), height());
    p.scale(e * escalaEntrada, e * escalaEntrada);
    p.translate(-c.x(), -height());
    const QPointF cp(c.x(), height() - centroDesdeAbajo);
    // El halo de las alarmas, de 25 a 41 px y desvaneciéndose con el pulso.
    const auto pintarHalo = [this](QPainter& q, QPointF centro, double fase) {
        if (_alarmas < 1)
            return;
        const double d = 25 + 16 * fase;
        q.setPen(Qt::NoPen);
        q.setBrush(Tokens::conAlfa(TokensInicio::alarmaDesde, (1 - fase) * 0.3));
        q.drawEllipse(centro, d / 2, d / 2);
    };
    const auto pintarPin = [](QPainter& q, QPointF centro, QColor color) {
        q.setPen(Qt::NoPen);
        q.setBrush(QColor::fromRgba(TokensInicio::sombraPin));
        q.drawEllipse(centro + QPointF(0, 2), diametroPin / 2 + 1, diametroPin / 2 + 1);
        q.setBrush(color);
        q.setPen(QPen(QColor::fromRgba(Tokens::blanco), 2));
        q.drawEllipse(centro, diametroPin / 2, diametroPin / 2);
        Iconos::fabrica.pintar(q, QRectF(centro.x() - 6, centro.y() - 6, 12, 12), 10,
                               QColor::fromRgba(Tokens::blanco));
    };
    if (escalaEntrada == 1.0 && opacidad >= 1.0) {
        // The image already includes the scale, so the transform has to be removed before pasting
        // it.
        p.restore();
        // Ya entrada, la chincheta con su halo se pinta una vez por paso del pulso (64 por vuelta, los
        // mismos en que se repinta) y se pega: un fotograma del pulso no vuelve a trazar círculos.
        const int paso = _alarmas >= 1 ? qRound(t * 64) : -1;
        // Taken from the rounded step and not from `t`, so that a key corresponds to one exact
        // picture.
        const double fase = paso < 0 ? 0.0 : paso / 64.0;
        const QPointF centro(c.x(), height() - centroDesdeAbajo * e);
        // The corner falls on a whole pixel to paste without resampling, and the fraction is kept
        // inside the image. At scale 1.25 on the closed box the centre is (110, 58.75), the corner
        // (82, 31) and the centre within the image (28, 27.75). That offset is part of the key
        // because it changes the antialiasing.
        const QPoint origen(qFloor(centro.x() - 22 * e), qFloor(centro.y() - 22 * e));
        const QColor color = colorPin(fase);
        const QString clave = u"%1:%2:%3:%4:%5"_s.arg(color.rgba())
                                  .arg(paso)
                                  .arg(e)
                                  .arg(centro.x() - origen.x())
                                  .arg(centro.y() - origen.y());
        auto it = _chinchetas.find(clave);
        if (it == _chinchetas.end()) {
            const qreal dpr = devicePixelRatioF();
            // 44 * e holds the 41 px halo and the shadow; the 2 extra pixels absorb the rounding
            // of the corner.
            QImage img(QSize(qCeil(44 * e) + 2, qCeil(44 * e) + 2) * dpr,
                       QImage::Format_ARGB32_Premultiplied);
            img.setDevicePixelRatio(dpr);
            img.fill(Qt::transparent);
            QPainter q(&img);
            q.setRenderHint(QPainter::Antialiasing);
            const QPointF dentro = centro - QPointF(origen);
            q.translate(dentro);
            q.scale(e, e);
            pintarHalo(q, QPointF(0, 0), fase);
            pintarPin(q, QPointF(0, 0), color);
            q.end();
            // Bounds the cache by emptying it whole; a pulse at one scale and offset uses up to 65
            // entries. It has to happen before inserting, since clearing would invalidate `it`.
            if (_chinchetas.size() > 160)
                _chinchetas.clear();
            it = _chinchetas.insert(clave, img);
        }
        p.drawImage(origen, *it);
    } else {
        // During the entrance scale and opacity change from frame to frame, so cached pictures
        // would hardly be reused.
        pintarHalo(p, cp, t);
        pintarPin(p, cp, colorPin(t));
        p.restore();
    }

    if (_etiqueta->valor() > 0 && !abierto()) {
        p.save();
        p.setOpacity(_etiqueta->valor());
        p.setFont(Tokens::fuente(12 * e, 500));
        const QFontMetricsF fm(p.font());
        // The 16 * e are the two side margins; a name longer than the rest ends in an ellipsis.
        // The box then takes the wider of the two lines, each measured with its own font.
        const QString nombre = fm.elidedText(_nombre, Qt::ElideRight, anchoEtiquetaMax - 16 * e);
        const double ancho =
            std::max(
                fm.horizontalAdvance(nombre),
                _sinRespuesta
                    ? QFontMetricsF(Tokens::fuente(10.5 * e)).horizontalAdvance(u"Sin respuesta del cloud"_s)
                    : 0.0) +
            16 * e;
        const double alto = fm.height() + (_sinRespuesta ? 14 * e : 0) + 8 * e;
        const QRectF r(width() / 2.0 - ancho / 2, height() - etiquetaDesdeAbajo * e - alto, ancho, alto);
        p.setPen(QPen(QColor::fromRgba(TokensInicio::fondoMapa), 1));
        p.setBrush(QColor::fromRgba(TokensInicio::fondoEtiqueta));
        p.drawRoundedRect(r, 6, 6);
        p.setPen(QColor::fromRgba(Tokens::negro));
        p.drawText(r.adjusted(8 * e, 4 * e, -8 * e, 0), Qt::AlignTop | Qt::AlignHCenter, nombre);
        if (_sinRespuesta) {
            p.setFont(Tokens::fuente(10.5 * e));
            p.setPen(QColor::fromRgba(TokensInicio::textoSinRespuesta));
            p.drawText(r.adjusted(8 * e, 0, -8 * e, -4 * e), Qt::AlignBottom | Qt::AlignHCenter,
                       u"Sin respuesta del cloud"_s);
        }
        p.restore();
    }
    if (_cargandoEnlace) {
        pintarGlobo(p);
    } else if (abierto()) {
        // Crece desde el pico, que apunta a la chincheta.
        const QRectF r = rectGlobo();
        // The fixed point of the growth is 7 * e under the box, that is, 44 * e above the bottom
        // edge of the widget.
        const QPointF pico(r.center().x(), r.bottom() + 7 * e);
        p.save();
        p.setOpacity(opacidadGlobo());
        p.translate(pico);
        p.scale(escalaGlobo(), escalaGlobo());
        p.translate(-pico);
        pintarGlobo(p);
        p.restore();
    }
}

// Shows one of three states: loading, no link or link. With none of them there is nothing to draw,
// even if the controller has this pin as open.
void MarcadorInstalacion::pintarGlobo(QPainter& p) const
{
    const double e = _escala;
    const QRectF r = rectGlobo();
    if (!_cargandoEnlace && !_sinEnlace && !_enlace)
        return;
    // Marco: sombra, pico girado 45° y caja blanca de radio 16.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TokensInicio::sombraGlobo));
    p.drawRoundedRect(r.translated(0, 6 * e).adjusted(-2, -2, 2, 2), 16 * e, 16 * e);
    p.save();
    // The beak is a square turned around the middle of the lower edge. It is painted before the
    // white box, which covers its upper half and leaves a tip of about 9.9 * e below.
    p.translate(r.center().x(), r.bottom());
    p.rotate(45);
    p.setBrush(QColor::fromRgba(Tokens::blanco));
    p.drawRect(QRectF(-7 * e, -7 * e, 14 * e, 14 * e));
    p.restore();
    QPainterPath marco;
    marco.addRoundedRect(r, 16 * e, 16 * e);
    p.setBrush(QColor::fromRgba(Tokens::blanco));
    p.drawPath(marco);
    p.save();
    // Keeps the photo, which can be larger than the box, within the rounded corners.
    p.setClipPath(marco);
    if (_cargandoEnlace) {
        p.setPen(QPen(QColor::fromRgba(Tokens::rojoMarca), 2));
        p.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree: it starts at twelve o'clock and runs 270°
        // anticlockwise.
        p.drawArc(QRectF(r.center().x() - 9, r.center().y() - 9, 18, 18), 90 * 16, 270 * 16);
    } else if (_sinEnlace) {
        p.setPen(QColor::fromRgba(TokensInicio::textoGlobo));
        p.setFont(Tokens::fuente(12 * e, 700));
        p.drawText(r.adjusted(14 * e, 8 * e, -14 * e, -8 * e), Qt::AlignCenter | Qt::TextWordWrap, _nombre);
    } else {
        const auto& enlace = *_enlace;
        // Under the pointer the background grows up to 8 % around its centre, from 150 × 75 to 162
        // × 81 at scale 1, while the frame and the title stay still.
        const double zoomCard = 1 + 0.08 * Curva::salida()(_hoverMenu->valor());
        const QRectF fondo(r.center().x() - r.width() * zoomCard / 2,
                           r.center().y() - r.height() * zoomCard / 2, r.width() * zoomCard,
                           r.height() * zoomCard);
        if (_imagen && !_imagen->isNull()) {
            // Covers the background without distorting the photo: 400 × 300 over 150 × 75 becomes
            // 150 × 112.5, and 18.75 px are cut off above and below.
            const QSizeF s = QSizeF(_imagen->size()).scaled(fondo.size(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF(fondo.center().x() - s.width() / 2, fondo.center().y() - s.height() / 2,
                               s.width(), s.height()),
                        *_imagen);
        } else {
            p.fillRect(fondo, QColor::fromRgba(Tokens::rojoMarca));
            Iconos::fabrica.pintar(p, QRectF(r.center().x() - 18, r.top() + 8, 36, 36), 30 * e,
                                   QColor::fromRgba(Tokens::blanco));
        }
        // Clear over the top 35 % and then darker towards the bottom, where the white title must
        // be readable over any photo.
        QLinearGradient velo(r.topLeft(), r.bottomLeft());
        velo.setColorAt(0, Tokens::conAlfa(Tokens::negro, 0));
        velo.setColorAt(0.35, Tokens::conAlfa(Tokens::negro, 0));
        velo.setColorAt(1, QColor::fromRgba(TokensInicio::veloTarjeta));
        p.fillRect(r, velo);
        // The key is checked first because operator[] on a constant JSON object requires it to
        // exist.
        QString titulo = enlace.contains("titulo") ? FilasBackend::texto(enlace["titulo"]) : QString();
        if (titulo.isEmpty())
            titulo = _nombre;
        p.setPen(QColor::fromRgba(Tokens::blanco));
        p.setFont(Tokens::fuente(12 * e, 700));
        const QFontMetricsF fm(p.font());
        // Room for about two wrapped lines, minus 20 px for what word wrapping wastes at the end
        // of the first: 248 px at scale 1.
        const QString cortado = fm.elidedText(titulo, Qt::ElideRight, (r.width() - 16 * e) * 2 - 20);
        p.drawText(r.adjusted(8 * e, 8 * e, -8 * e, -8 * e),
                   Qt::AlignBottom | Qt::AlignLeft | Qt::TextWordWrap, cortado);
        const auto activo = enlace.find("activo");
        // The crossed-out eye needs an explicit false; a missing, null or non-boolean value shows
        // no badge.
        if (activo != enlace.end() && activo->is_boolean() && !activo->get<bool>()) {
            const QRectF insignia(r.right() - 6 * e - 18 * e, r.top() + 6 * e, 18 * e, 18 * e);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(TokensInicio::fondoInsignia));
            p.drawEllipse(insignia);
            Iconos::ojoTachado.pintar(p, insignia, 11 * e, QColor::fromRgba(Tokens::blanco));
        }
    }
    p.restore();
}
