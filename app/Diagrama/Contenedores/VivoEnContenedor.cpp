/*
 * Works out how the element of a container slot moves, scales and fades by combining the ring
 * angle, the hover effect and the sheet animation. The constructor subscribes to the container's
 * shared angle and hovered id; a change in either marks the wrapper dirty, and a hover change also
 * restarts the transition from _desde to _hasta. aspecto turns the three sources into one
 * transform and opacity, while the two paint methods draw shadow or halo from cached blurred
 * images. animado keeps asking for frames until pintado has recorded one after the motion ended,
 * and alPasar writes the pointer's entry and exit back to the shared state.
 */
#include "VivoEnContenedor.h"

#include "Diagrama/Documento/ColorDocumentoPorDefecto.h"

#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Desenfoque.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace VivoEnContenedorInterno {

constexpr QRgb negro = 0xFF000000;
constexpr double desenfoqueHalo = 18;

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

// The determinant is the area factor, so its root is the mean linear scale and ignores rotation: a
// zoom of 2 gives 4 and returns 2.
double escalaDe(const QTransform& t)
{
    return std::sqrt(std::abs(t.determinant()));
}

} // namespace VivoEnContenedorInterno

VivoEnContenedor::VivoEnContenedor(std::shared_ptr<const ElementoContenedor> contenedor,
                                   PunteroElemento elemento, EstadoContenedores* estado, bool vivo,
                                   std::function<qint64()> ahora, std::function<void()> pedirFotograma)
    : _contenedor(std::move(contenedor)), _elemento(std::move(elemento)), _estado(vivo ? estado : nullptr),
      _ahora(std::move(ahora)), _pedirFotograma(std::move(pedirFotograma)),
      _tamano(_elemento->marco().rect().size())
{
    // Without state or slot nothing is subscribed and _gira and _efecto stay false, which leaves
    // the sheet animation alone.
    if (!_estado || !_elemento->hueco())
        return;
    const int hueco = *_elemento->hueco();
    _alfa = _contenedor->anguloHueco(hueco);
    _gira =
        _alfa && (_contenedor->movimiento() != MovimientoContenedor::fijo || _contenedor->destacarArriba());
    _efecto = _contenedor->efectoHover() != EfectoHoverContenedor::ninguno;
    if (_gira) {
        _radioAnillo = _contenedor->geometriaHoja(_contenedor->hojaDeHueco(hueco)).radio;
        // The angle just marks the wrapper dirty, whereas a hover change also asks for a frame.
        // With _escucha as context, both connections end when this object is destroyed.
        QObject::connect(&_estado->giro(_contenedor->id()), &Notificador::cambiado, &_escucha,
                         [this] { _sucio = true; });
    }
    if (_efecto)
        QObject::connect(&_estado->encima(_contenedor->id()), &Notificador::cambiado, &_escucha,
                         [this] { encimaCambio(); });
}

VivoEnContenedor::~VivoEnContenedor() = default;

// The y axis points down, so the top of the ring is at -π/2. There the cosine is 1 and the scale
// 1.28; 45° away it is 0.707, whose fourth power is 0.25, giving 1.07; in the lower half it is
// clamped to 1.
double VivoEnContenedor::escalaArriba(double alfa, double g)
{
    const double c = std::max(0.0, std::cos(alfa + g + std::numbers::pi / 2));
    return 1 + 0.28 * c * c * c * c;
}

QTransform VivoEnContenedor::transformacionGiro(double g) const
{
    QTransform t;
    if (!_gira || !_alfa)
        return t;
    // El fijo con «destacar arriba» no gira pero crece arriba.
    const double a = *_alfa;
    const double r = _radioAnillo;
    // The element is already laid out at its resting angle, so this is the difference between the
    // turned centre and the resting one. With r = 100, a = 0 and g = π/2 it moves by (-100, 100).
    t.translate(r * std::cos(a + g) - r * std::cos(a), r * std::sin(a + g) - r * std::sin(a));
    if (_contenedor->destacarArriba()) {
        const double s = escalaArriba(a, g);
        if (s != 1) {
            // QTransform applies the latest call to points first: the centre goes to the origin,
            // is scaled, returns, and then follows the ring. Without this pair the element would
            // grow from its top left corner.
            t.translate(_tamano.width() / 2, _tamano.height() / 2);
            t.scale(s, s);
            t.translate(-_tamano.width() / 2, -_tamano.height() / 2);
        }
    }
    return t;
}

VivoEnContenedor::Efecto VivoEnContenedor::objetivo() const
{
    Efecto e;
    if (!_efecto || !_estado)
        return e;
    const std::optional<QString>& encima = _estado->encima(_contenedor->id()).valor();
    const bool propio = encima && *encima == _elemento->id();
    const bool otro = encima && *encima != _elemento->id();
    const double i = std::clamp(_contenedor->intensidadHover(), 0.0, 1.0);
    switch (_contenedor->efectoHover()) {
    case EfectoHoverContenedor::ninguno:
        break;
    case EfectoHoverContenedor::ampliar:
    case EfectoHoverContenedor::traerArriba:
        // At intensity 0.5 the scale is 1.06 + 0.08 = 1.14.
        if (propio)
            e.escala = 1.06 + 0.16 * i;
        break;
    case EfectoHoverContenedor::elevar:
        if (propio) {
            e.subida = 0.04 + 0.06 * i;
            e.sombraOpacidad = 0.12 + 0.2 * i;
            e.sombraDesenfoque = 12 + 24 * i;
            e.sombraDesplazamiento = 6 + 10 * i;
        }
        break;
    case EfectoHoverContenedor::resaltar:
        if (propio) {
            e.borde = 1;
            e.halo = 0.15 + 0.3 * i;
        }
        break;
    // At intensity 0.5 the hovered element grows to 1.02 and the others fade to 0.45; with none
    // hovered they all return to the default values.
    case EfectoHoverContenedor::atenuarResto:
        if (propio)
            e.escala = 1 + 0.04 * i;
        else if (otro)
            e.opacidad = 1 - (0.3 + 0.5 * i);
        break;
    }
    return e;
}

VivoEnContenedor::Efecto VivoEnContenedor::efectoEn(qint64 ahoraMs) const
{
    using namespace VivoEnContenedorInterno;
    // The initial _inicioEfecto of -200 makes the effect count as finished at time 0. A clock that
    // reads earlier than the start also yields the final values.
    const qint64 pasado = ahoraMs - _inicioEfecto;
    if (pasado >= duracionEfectoMs || pasado < 0)
        return _hasta;
    const double v = static_cast<double>(pasado) / duracionEfectoMs;
    const EfectoHoverContenedor tipo = _contenedor->efectoHover();
    const bool rebasa = tipo == EfectoHoverContenedor::ampliar || tipo == EfectoHoverContenedor::traerArriba;
    // The first curve can pass 1 before settling, so scale is left unclamped to show the
    // overshoot; opacities and blur are kept within their valid ranges.
    const double t = rebasa ? Curva::salidaAtras()(v) : Curva::salidaCubica()(v);
    Efecto e;
    e.escala = lerp(_desde.escala, _hasta.escala, t);
    e.subida = lerp(_desde.subida, _hasta.subida, t);
    e.sombraOpacidad = std::max(0.0, lerp(_desde.sombraOpacidad, _hasta.sombraOpacidad, t));
    e.sombraDesenfoque = std::max(0.0, lerp(_desde.sombraDesenfoque, _hasta.sombraDesenfoque, t));
    e.sombraDesplazamiento = lerp(_desde.sombraDesplazamiento, _hasta.sombraDesplazamiento, t);
    e.borde = std::clamp(lerp(_desde.borde, _hasta.borde, t), 0.0, 1.0);
    e.halo = std::max(0.0, lerp(_desde.halo, _hasta.halo, t));
    e.opacidad = std::clamp(lerp(_desde.opacidad, _hasta.opacidad, t), 0.0, 1.0);
    return e;
}

void VivoEnContenedor::encimaCambio()
{
    const qint64 ahora = _ahora ? _ahora() : 0;
    // Sample the running transition before replacing _hasta and _inicioEfecto, which efectoEn
    // reads. A pointer leaving at scale 1.1 then shrinks from 1.1 instead of jumping.
    _desde = efectoEn(ahora);
    _hasta = objetivo();
    _inicioEfecto = ahora;
    _sucio = true;
    if (_pedirFotograma)
        _pedirFotograma();
}

AspectoEnvoltura VivoEnContenedor::aspecto(qint64 ahoraMs) const
{
    AspectoEnvoltura a;
    QTransform t;
    if (_gira && _estado)
        t = transformacionGiro(_estado->giro(_contenedor->id()).valor());
    if (_efecto) {
        const Efecto e = efectoEn(ahoraMs);
        QTransform efecto;
        efecto.translate(0, -e.subida * _tamano.height());
        if (e.escala != 1) {
            efecto.translate(_tamano.width() / 2, _tamano.height() / 2);
            efecto.scale(e.escala, e.escala);
            efecto.translate(-_tamano.width() / 2, -_tamano.height() / 2);
        }
        // The left factor acts first: hover effect in the element's own box, then the ring, then
        // the sheet. Reversing it would make the hover scale pull the element along the ring.
        t = efecto * t;
        // Set before the sheet's opacity is multiplied in, so a fade to 0.45 on a sheet at 0.5
        // gives 0.225.
        a.opacidad = e.opacidad;
    }
    if (_hoja) {
        const AnimadorHoja::Aspecto h = _hoja->aspecto(ahoraMs);
        a.enEscena = h.enEscena;
        a.tomaPuntero = h.tomaPuntero;
        a.opacidad *= h.opacidad;
        a.recorte = h.recorte;
        t = t * h.transformacion;
    }
    a.transformacion = t;
    return a;
}

bool VivoEnContenedor::animado(qint64 ahoraMs) const
{
    if (_sucio)
        return true;
    const auto enCurso = [this](qint64 t) {
        return (t - _inicioEfecto >= 0 && t - _inicioEfecto < duracionEfectoMs) ||
               (_hoja && _hoja->corriendo(t));
    };
    // También el fotograma en que acaba.
    return enCurso(ahoraMs) || enCurso(_ultimaPintura);
}

void VivoEnContenedor::pintado(qint64 ahoraMs)
{
    _sucio = false;
    _ultimaPintura = ahoraMs;
}

QRectF VivoEnContenedor::alcance(const QRectF& propio) const
{
    // Girando cubre el contenedor entero; con el efecto crece y echa sombra o halo.
    QRectF r = _gira ? _contenedor->marco().rect().united(propio) : propio;
    if (_gira || _efecto) {
        // The margin does not depend on the current time, so the extent stays constant during a
        // transition. A 200 by 100 element gets 0.2 · 200 + 44 = 84 on each side.
        const double m = 0.2 * std::max(_tamano.width(), _tamano.height()) + 44;
        r.adjust(-m, -m, m, m);
    }
    return r;
}

// Limits the corner radius to half the shorter side: 30 on a 100 by 40 box becomes 20.
double VivoEnContenedor::radio() const
{
    return std::clamp(_elemento->caja().radio(), 0.0, std::min(_tamano.width(), _tamano.height()) / 2);
}

void VivoEnContenedor::pintarDebajo(QPainter& p, QSizeF tamano, qint64 ahoraMs) const
{
    using namespace VivoEnContenedorInterno;
    if (!_efecto || _contenedor->efectoHover() != EfectoHoverContenedor::elevar)
        return;
    const Efecto e = efectoEn(ahoraMs);
    if (e.sombraOpacidad <= 0.001)
        return;
    // Una sombra al mayor desenfoque, una vez por escala, escalada al de ahora.
    const double i = std::clamp(_contenedor->intensidadHover(), 0.0, 1.0);
    // Must match the full blur that objetivo sets for elevar, because f below is the ratio of the
    // two.
    const double mayor = 12 + 24 * i;
    const double escala = std::max(1.0, escalaDe(p.deviceTransform()));
    const double margen = 2 * mayor;
    // Scale is the sole cache key, so the size, corner radius and intensity must not change during
    // the object's life.
    if (_sombra.isNull() || _escalaCache != escala) {
        QImage imagen(((tamano + QSizeF(2 * margen, 2 * margen)) * escala).toSize() + QSize(2, 2),
                      QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is handed to the blur.
            QPainter q(&imagen);
            q.setRenderHint(QPainter::Antialiasing);
            q.scale(escala, escala);
            q.translate(margen, margen);
            QPainterPath caja;
            caja.addRoundedRect(QRectF(QPointF(), tamano), radio(), radio());
            q.fillPath(caja, QColor::fromRgba(negro));
        }
        _sombra = Desenfoque::aplicar(imagen, mayor / 2 * escala);
        // Shadow and halo share _escalaCache, so rebuilding one discards the other; otherwise an
        // image made at the old scale would pass as current.
        _halo = QImage();
        _escalaCache = escala;
    }
    // Shrinks the margin with the blur: at intensity 0.5 the largest blur is 24 and the margin 48,
    // so a blur of 12 gives f = 0.5 and a margin of 24. The floor of 0.05 keeps some margin at the
    // start.
    const double f = std::clamp(e.sombraDesenfoque / mayor, 0.05, 1.0);
    const QRectF destino(-margen * f, -margen * f + e.sombraDesplazamiento, tamano.width() + 2 * margen * f,
                         tamano.height() + 2 * margen * f);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(p.opacity() * e.sombraOpacidad);
    p.drawImage(destino, _sombra);
    p.restore();
}

void VivoEnContenedor::pintarEncima(QPainter& p, QSizeF tamano, qint64 ahoraMs) const
{
    using namespace VivoEnContenedorInterno;
    if (!_efecto || _contenedor->efectoHover() != EfectoHoverContenedor::resaltar)
        return;
    const Efecto e = efectoEn(ahoraMs);
    if (e.borde <= 0.001 && e.halo <= 0.001)
        return;
    const double i = std::clamp(_contenedor->intensidadHover(), 0.0, 1.0);
    const double ancho = 2 + 4 * i;
    QColor color = QColor::fromRgba(_contenedor->colorHover().value_or(colorDocumentoPorDefecto));
    const QRectF caja(QPointF(), tamano);
    if (e.halo > 0.001) {
        const double escala = std::max(1.0, escalaDe(p.deviceTransform()));
        const double margen = 2 * desenfoqueHalo;
        if (_halo.isNull() || _escalaCache != escala) {
            QImage imagen(((tamano + QSizeF(2 * margen, 2 * margen)) * escala).toSize() + QSize(2, 2),
                          QImage::Format_ARGB32_Premultiplied);
            imagen.fill(Qt::transparent);
            {
                QPainter q(&imagen);
                q.setRenderHint(QPainter::Antialiasing);
                q.scale(escala, escala);
                q.translate(margen, margen);
                // The halo is cached fully opaque and its strength is applied when drawn, so the
                // animation needs no new blur. The border below does keep the colour's own alpha.
                q.setPen(QPen(QColor::fromRgba(color.rgba() | 0xFF000000u), ancho));
                q.setBrush(Qt::NoBrush);
                q.drawRoundedRect(caja, radio(), radio());
            }
            _halo = Desenfoque::aplicar(imagen, desenfoqueHalo / 2 * escala);
            _sombra = QImage();
            _escalaCache = escala;
        }
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(p.opacity() * std::min(1.0, e.halo));
        p.drawImage(caja.adjusted(-margen, -margen, margen, margen), _halo);
        p.restore();
    }
    if (e.borde > 0.001) {
        color.setAlphaF(static_cast<float>(color.alphaF() * e.borde));
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(color, ancho));
        p.setBrush(Qt::NoBrush);
        // The pen is centred on its path, so moving in by half its width keeps the stroke inside
        // the box. The radius shrinks equally to stay concentric: 10 with a width of 4 becomes 8.
        const double r = std::max(0.0, radio() - ancho / 2);
        p.drawRoundedRect(caja.adjusted(ancho / 2, ancho / 2, -ancho / 2, -ancho / 2), r, r);
        p.restore();
    }
}

void VivoEnContenedor::alPasar(std::optional<QPointF> local)
{
    if (!_efecto || !_estado)
        return;
    const QString id = _contenedor->id();
    EstadoContenedores::Encima& encima = _estado->encima(id);
    if (!local) {
        if (!_dentro)
            return;
        _dentro = false;
        // Another element may have published its id before this exit arrives, so the shared value
        // is cleared only if it is still ours.
        if (encima.valor() == _elemento->id())
            encima.setValor(std::nullopt);
        if (_estado->traidoArriba(id) == _elemento->id())
            _estado->fijarTraidoArriba(id, std::nullopt);
        return;
    }
    // _dentro limits publishing to the entry, although later pointer moves also come through here.
    if (!_dentro) {
        _dentro = true;
        encima.setValor(_elemento->id());
    }
    // Kept outside the entry block, so a move inside the element claims the front again if another
    // one took it meanwhile. Without a registered control the element is still marked, but the
    // ring is not turned.
    if (_contenedor->efectoHover() == EfectoHoverContenedor::traerArriba && _alfa &&
        _estado->traidoArriba(id) != _elemento->id()) {
        _estado->fijarTraidoArriba(id, _elemento->id());
        if (ControlGiro* control = _estado->control(id))
            control->llevarArriba(*_alfa);
        if (_pedirFotograma)
            _pedirFotograma();
    }
}
