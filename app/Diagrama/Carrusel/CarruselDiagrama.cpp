/*
 * Draws a carousel of images, as a strip or as a ring, and moves it with time and with the
 * pointer. One number, `_posicion`, drives both shapes: it is measured in images, grows without
 * wrapping at the image count, and its fraction is the way to the next image. Painting first
 * advances the clock, then lays the images out from that position and draws each through a cached
 * view. Pointer events change the position through the pixel pitch that medir computes, or start a
 * slide or a glide that the following ticks carry out. animado tells whether another frame is
 * needed.
 */
#include "CarruselDiagrama.h"

#include "Diagrama/Escena/MedioDiagrama.h"
#include "Diagrama/Escena/MediosEstaticos.h"
#include "Diagrama/Escena/PintoresTipos.h"
#include "Diagrama/Escena/PunteroNodo.h"

#include "Plataforma/Fuentes/Fuentes.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace CarruselDiagramaInterno {

// Colores del estado vacío: son del dibujo del diagrama, no fichas del shell.
constexpr QRgb colorIconoVacio = 0x55000000;
// The top byte is the alpha, so these values go through QColor::fromRgba; the QColor(QRgb)
// constructor would ignore it and give opaque black.
constexpr QRgb colorTextoVacio = 0x88000000;
constexpr double dosPi = 2 * std::numbers::pi;

double entradaSalidaCubica(double t)
{
    return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
}

// Resto en [0, n).
double modulo(double x, double n)
{
    // std::fmod keeps the sign of x, so negative positions need the correction: with 5 images, -1
    // becomes 4.
    const double r = std::fmod(x, n);
    return r < 0 ? r + n : r;
}

// Icono del estado vacío: dos marcos de imagen a los lados de uno delante, en un cuadrado de lado `l`.
void iconoCarrusel(QPainter& p, QPointF o, double l)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(colorIconoVacio), l * 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QRectF centro(o.x() + 0.25 * l, o.y() + 0.22 * l, 0.5 * l, 0.56 * l);
    p.drawRoundedRect(centro, 0.05 * l, 0.05 * l);
    p.drawLine(QPointF(o.x() + 0.1 * l, o.y() + 0.3 * l), QPointF(o.x() + 0.1 * l, o.y() + 0.7 * l));
    p.drawLine(QPointF(o.x() + 0.9 * l, o.y() + 0.3 * l), QPointF(o.x() + 0.9 * l, o.y() + 0.7 * l));
    QPainterPath montes;
    montes.moveTo(centro.left() + 0.06 * l, centro.bottom() - 0.08 * l);
    montes.lineTo(centro.left() + 0.2 * l, centro.bottom() - 0.26 * l);
    montes.lineTo(centro.left() + 0.32 * l, centro.bottom() - 0.14 * l);
    montes.lineTo(centro.right() - 0.06 * l, centro.bottom() - 0.08 * l);
    p.drawPath(montes);
    p.restore();
}

} // namespace CarruselDiagramaInterno

std::unique_ptr<NodoDiagrama> vistaCarrusel(const PunteroElemento& elemento, const ContextoDiagrama& contexto)
{
    // The class check is what makes the static cast below valid.
    if (!elemento || elemento->clase() != TipoElemento::carrusel)
        return nullptr;
    return std::make_unique<CarruselDiagrama>(std::static_pointer_cast<const ElementoCarrusel>(elemento),
                                              contexto);
}

// `elemento` must not be null: the base is initialised from it, and that happens before the member
// takes it by move. The context is kept as a pointer, so it has to live until actualizar supplies
// another.
CarruselDiagrama::CarruselDiagrama(std::shared_ptr<const ElementoCarrusel> elemento,
                                   const ContextoDiagrama& contexto, qint64 ahoraMs)
    : NodoDiagrama(QRectF(QPointF(), elemento->marco().rect().size())), _elemento(std::move(elemento)),
      _contexto(&contexto), _interactivo(contexto.interactivo && !contexto.edicion)
{
    clave = _elemento->id();
    // With no start time the carousel stands still: avanzar does nothing and vivo is false.
    if (!MediosEstaticos::de(contexto))
        _inicioReloj = ahoraMs;
}

CarruselDiagrama::~CarruselDiagrama() = default;

bool CarruselDiagrama::actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs)
{
    _contexto = &contexto;
    _interactivo = contexto.interactivo && !contexto.edicion;
    // Bajo medios quietos el reloj se para; fuera de ellos arranca otra vez desde cero si no corría.
    if (MediosEstaticos::de(contexto)) {
        _inicioReloj.reset();
    } else if (!_inicioReloj) {
        _inicioReloj = ahoraMs;
        // The last tick is measured on this clock, so it goes back to zero with it. The position
        // is kept, and the movement resumes where it stopped.
        _ultimoTic = 0;
    }
    return NodoDiagrama::actualizar(contexto, ahoraMs);
}

double CarruselDiagrama::_dir() const
{
    return _elemento->sentido() == SentidoCarrusel::adelante ? 1 : -1;
}

// Holds back only the movement the carousel makes by itself. A slide already under way and the
// glide after a drag still run to their end.
bool CarruselDiagrama::pausado() const
{
    return _elemento->pausaAlPasar() && (_ratonEncima || _pulsado);
}

bool CarruselDiagrama::avanzar(qint64 ahoraMs)
{
    if (!_inicioReloj)
        return false;
    // _tic turns pixels into images with `_pasoPx`, so the pitch has to match the current size
    // first.
    medir();
    return _tic(static_cast<double>(ahoraMs - *_inicioReloj) / 1000.0);
}

bool CarruselDiagrama::_tic(double t)
{
    // Limits one tick to 0.1 s, so after 5 s without painting the carousel does not leap ahead. A
    // time that goes backwards counts as zero.
    const double dt = std::clamp(t - _ultimoTic, 0.0, 0.1);
    _ultimoTic = t;
    const int cuantas = n();
    // The tick time is already stored, so the time spent dragging is not added afterwards.
    if (cuantas == 0 || _arrastrando)
        return false;
    const double antes = _posicion;
    if (!_hasta) {
        // The glide comes before drift and steps, which wait until it falls to 0.02 images per
        // second.
        if (std::abs(_velocidad) > 0.02) {
            _posicion += _velocidad * dt;
            // Exponential decay makes the slowdown independent of the frame rate. The speed halves
            // in about 0.2 s, and from the maximum of 12 it takes about 1.8 s to reach the
            // threshold.
            _velocidad *= std::exp(-3.5 * dt);
        } else if (!pausado()) {
            if (_elemento->modo() == ModoCarrusel::pasos) {
                // A pause stops this count without resetting it, so the wait continues from where
                // it was.
                _espera += dt;
                if (_espera >= _elemento->pausa())
                    _deslizarA(std::round(_posicion) + _dir());
            } else {
                // Pixels per second over pixels per image: at 40 with a pitch of 200, the position
                // moves 0.2 images per second.
                _posicion += dt * _elemento->velocidad() / _pasoPx * _dir();
            }
        }
    }
    // Not an else: a slide started just above already takes its first step in this tick.
    if (_hasta) {
        _progreso = std::min(1.0, _progreso + dt / duracionDeslizar);
        _posicion = *_desde + (*_hasta - *_desde) * CarruselDiagramaInterno::entradaSalidaCubica(_progreso);
        if (_progreso >= 1) {
            // Sets the exact target, so interpolation error does not build up and steps rest on
            // whole images.
            _posicion = *_hasta;
            _desde.reset();
            _hasta.reset();
            _espera = 0;
        }
    }
    // Folds a distant position to keep precision in the fraction: with 5 images, 5000.3 becomes
    // 0.3, the same view. It waits for a slide to end, because the two ends of the slide use the
    // old scale.
    if (!_hasta && std::abs(_posicion) > 1000.0 * cuantas)
        _posicion = CarruselDiagramaInterno::modulo(_posicion, cuantas);
    return _posicion != antes;
}

void CarruselDiagrama::_deslizarA(double destino)
{
    // Starts from the current position, so a slide that replaces another continues without a jump.
    _desde = _posicion;
    _hasta = destino;
    _progreso = 0;
}

void CarruselDiagrama::_traerAlFrente(int indice)
{
    const int cuantas = n();
    if (cuantas == 0)
        return;
    // Takes the short way round. With 5 images at position 1, index 4 is 3 ahead; that exceeds
    // 2.5, so it becomes -2 and the slide ends at -1, which is also image 4.
    double d = CarruselDiagramaInterno::modulo(indice - _posicion, cuantas);
    if (d > cuantas / 2.0)
        d -= cuantas;
    _velocidad = 0;
    _deslizarA(_posicion + d);
}

void CarruselDiagrama::_empezarArrastre()
{
    _arrastrando = true;
    _velocidad = 0;
    _desde.reset();
    _hasta.reset();
}

void CarruselDiagrama::_arrastrar(double distancia)
{
    // The sign is inverted so the images follow the pointer: with a pitch of 200, moving 50 pixels
    // forward lowers the position by 0.25.
    _posicion -= distancia / _pasoPx;
}

// Takes pixels per second and turns them into images per second with the drag's inverted sign.
// Continuous mode glides on with that speed, while step mode has to end on a whole image.
void CarruselDiagrama::_soltar(double velocidad)
{
    _arrastrando = false;
    const double x = -velocidad / _pasoPx;
    if (_elemento->modo() == ModoCarrusel::continuo) {
        _velocidad = std::clamp(x, -12.0, 12.0);
        return;
    }
    // Slow releases go to the nearest whole image, fast ones to the next in their direction. From
    // 2.3, a speed of 2 ends at 3 and a speed of -2 at 2. From exactly 2 they end at 3 and 1,
    // which is why floor + 1 and ceil - 1 are used instead of plain rounding up or down.
    if (x == 0 || std::abs(x) <= 1.5)
        _deslizarA(std::round(_posicion));
    else if (x > 1.5)
        _deslizarA(std::floor(_posicion) + 1);
    else
        _deslizarA(std::ceil(_posicion) - 1);
}

// Repeats the size formulas of cinta and anillo. They must change together, or a drag would no
// longer follow the pointer.
void CarruselDiagrama::medir()
{
    const double largo = a();
    const int cuantas = n();
    if (largo <= 0 || cuantas == 0)
        return;
    if (_elemento->forma() == FormaCarrusel::circular) {
        const double v = std::clamp(_elemento->tamanoImagenes(), 0.3, 2.0);
        const double h = 0.62 * b() * v;
        const double w = std::min(0.36 * largo * v, 1.6 * h);
        const double r =
            std::max(0.0, (largo - 0.75 * w) / 2) * std::clamp(_elemento->aperturaAnillo(), 0.3, 1.6);
        // The pitch is the ring's circumference shared among the images. Half an image width
        // serves as the minimum radius, so a nearly closed ring does not race under a small drag.
        _pasoPx = std::max(1.0, std::max(r, w / 2) * CarruselDiagramaInterno::dosPi / cuantas);
        return;
    }
    const int d = std::clamp(_elemento->visibles(), 1, 12);
    // Capping the gap leaves the images at least a fifth of the length. For a length of 620, 3
    // visible and a gap of 10, each image takes 200 and the pitch is 210.
    const double hueco = std::min(_elemento->separacion(), 0.8 * largo / d);
    const double l = (largo - (d - 1) * hueco) / d;
    _pasoPx = std::max(1.0, hueco + l);
}

std::vector<std::pair<long long, QRectF>> CarruselDiagrama::cinta() const
{
    std::vector<std::pair<long long, QRectF>> cajas;
    const double largo = a();
    if (largo <= 0 || n() == 0)
        return cajas;
    const int d = std::clamp(_elemento->visibles(), 1, 12);
    const double v = std::clamp(_elemento->tamanoImagenes(), 0.3, 1.0);
    const double hueco = std::min(_elemento->separacion(), 0.8 * largo / d);
    const double l = (largo - (d - 1) * hueco) / d;
    const double paso = std::max(1.0, hueco + l);
    // floor also works for negative positions. At 2.25 with a pitch of 210, image 2 starts at
    // -52.5 and image 3 at 157.5.
    const auto g = static_cast<long long>(std::floor(_posicion));
    const double desplazamiento = (_posicion - static_cast<double>(g)) * paso;
    const double ancho = v * b();
    const double cruz = (b() - ancho) / 2;
    // Covers the visible images, the one coming in at the end and one more outside each edge,
    // whose views therefore exist before they show. k is not wrapped and may be negative.
    for (long long k = g - 1; k <= g + d + 1; ++k) {
        const double en = static_cast<double>(k - g) * paso - desplazamiento;
        cajas.emplace_back(k, horizontal() ? QRectF(en, cruz, l, ancho) : QRectF(cruz, en, ancho, l));
    }
    return cajas;
}

std::vector<CarruselDiagrama::ImagenAnillo> CarruselDiagrama::anillo() const
{
    std::vector<ImagenAnillo> imagenes;
    const int cuantas = n();
    const double largo = a();
    const double cruzado = b();
    if (largo <= 0 || cuantas == 0)
        return imagenes;
    const double v = std::clamp(_elemento->tamanoImagenes(), 0.3, 2.0);
    const double h = 0.62 * cruzado * v;
    const double w = std::min(0.36 * largo * v, 1.6 * h);
    const double r =
        std::max(0.0, (largo - 0.75 * w) / 2) * std::clamp(_elemento->aperturaAnillo(), 0.3, 1.6);
    // Centre line of the front images across the axis: at 0.62 of the size, but raised when the
    // image would pass 0.97. For a size of 100, a height of 62 gives 62 and a height of 93 gives
    // 50.5.
    const double m = std::max(h / 2, std::min(0.62 * cruzado, 0.97 * cruzado - h / 2));
    const double inclinacion = std::clamp(_elemento->inclinacionAnillo(), 0.0, 1.6);
    const double fondo = std::clamp(_elemento->fondoAnillo(), 0.1, 1.0);
    for (int i = 0; i < cuantas; ++i) {
        const double theta = (i - _posicion) * CarruselDiagramaInterno::dosPi / cuantas;
        // Depth from the angle: 1 at the front, 0.5 at the sides and 0 at the back. Scale,
        // opacity, the shift across the axis and the paint order derive from it.
        const double k = (std::cos(theta) + 1) / 2;
        const double e = std::pow(k, 1.3);
        const double s = std::sin(theta);
        const double enEje = largo / 2 + r * s - w / 2;
        const double enCruz = m - (1 - k) * 0.48 * cruzado * inclinacion - h / 2;
        ImagenAnillo im;
        im.indice = i;
        im.k = k;
        im.caja = horizontal() ? QRectF(enEje, enCruz, w, h) : QRectF(enCruz, enEje, h, w);
        // Perspectiva (0.0012), giro de −0.55·s sobre el eje vertical (o +0.55·s sobre el horizontal) y
        // escala, alrededor del centro de la imagen.
        const double giro = horizontal() ? -0.55 * s : 0.55 * s;
        const double escala = fondo + (1 - fondo) * e;
        const QTransform perspectiva =
            horizontal() ? QTransform(std::cos(giro), 0, -0.0012 * std::sin(giro), 0, 1, 0, 0, 0, 1)
                         : QTransform(1, 0, 0, 0, std::cos(giro), 0.0012 * std::sin(giro), 0, 0, 1);
        const QPointF centro = im.caja.center();
        // QTransform products apply from left to right: the centre goes to the origin, is scaled
        // and turned there, and returns to its place.
        im.transformacion = QTransform::fromTranslate(-centro.x(), -centro.y()) *
                            QTransform::fromScale(escala, escala) * perspectiva *
                            QTransform::fromTranslate(centro.x(), centro.y());
        im.opacidad = 0.75 * k + 0.25;
        imagenes.push_back(im);
    }
    // Back to front, so nearer images cover farther ones; puntero relies on this order too. The
    // stable sort keeps images of equal depth in index order.
    std::stable_sort(imagenes.begin(), imagenes.end(),
                     [](const ImagenAnillo& x, const ImagenAnillo& y) { return x.k < y.k; });
    return imagenes;
}

MedioDiagrama& CarruselDiagrama::medio(long long clave, int entrada)
{
    // A new key inserts an empty pointer, which the test below fills. A view is also rebuilt when
    // its key now stands for another address.
    auto& vista = _medios[clave];
    const QString& url = _elemento->imagenes()[entrada];
    if (!vista || vista->url() != url)
        vista = std::make_unique<MedioDiagrama>(QRectF(), url, _elemento->ajuste(), CalidadFiltro::media,
                                                imagenVacia(QRectF()), 1.0, *_contexto);
    return *vista;
}

void CarruselDiagrama::pintar(QPainter& p, const ContextoPintura& c)
{
    avanzar(c.tiempoMs);
    // Stored after the advance, so animado can notice a later change made by the pointer.
    _posicionPintada = _posicion;
    _pintado = true;
    if (n() == 0) {
        pintarVacio(p);
        return;
    }
    if (a() <= 0 || b() <= 0)
        return;
    p.setClipRect(QRectF(QPointF(), _rect.size()), Qt::IntersectClip);
    if (_elemento->forma() == FormaCarrusel::circular)
        pintarAnillo(p, c);
    else
        pintarCinta(p, c);
}

void CarruselDiagrama::pintarCinta(QPainter& p, const ContextoPintura& c)
{
    const auto cajas = cinta();
    std::map<long long, std::unique_ptr<MedioDiagrama>> usados;
    const auto pintarEn = [&](QPainter& q) {
        for (const auto& [k, caja] : cajas) {
            const int entrada =
                static_cast<int>(CarruselDiagramaInterno::modulo(static_cast<double>(k), n()));
            // The key is the unwrapped position, not the image index: with 2 images and 3 visible,
            // one image shows several times at once and each place needs its own view.
            MedioDiagrama& m = medio(k, entrada);
            m.fijarRect(caja);
            q.save();
            q.setTransform(m.transformacion(), true);
            m.pintar(q, c);
            q.restore();
        }
    };
    // Vector output takes the direct path, since the fade needs a raster layer.
    if (!_elemento->difuminar() || c.vectorial()) {
        pintarEn(p);
    } else {
        // Capa a la resolución del dispositivo, enmascarada a lo largo del eje.
        const QTransform t = p.transform();
        // The root of the determinant is the mean scale: a painter at 2x has determinant 4 and
        // gives 2, so the layer has as many pixels as the screen area.
        const double escala = std::sqrt(std::abs(t.determinant()));
        const QSize pixeles = (_rect.size() * escala).toSize();
        if (!pixeles.isEmpty()) {
            QImage capa(pixeles, QImage::Format_ARGB32_Premultiplied);
            capa.fill(Qt::transparent);
            {
                QPainter q(&capa);
                q.setRenderHints(p.renderHints());
                q.scale(pixeles.width() / _rect.width(), pixeles.height() / _rect.height());
                pintarEn(q);
                // The mask is expressed in layer pixels, so the scale used for the images has to
                // go first.
                q.resetTransform();
                QLinearGradient mascara(QPointF(0, 0), horizontal() ? QPointF(pixeles.width(), 0)
                                                                    : QPointF(0, pixeles.height()));
                mascara.setColorAt(0, Qt::transparent);
                mascara.setColorAt(0.12, Qt::black);
                mascara.setColorAt(0.88, Qt::black);
                mascara.setColorAt(1, Qt::transparent);
                // Keeps what is already painted in proportion to the mask's alpha; its colour does
                // not matter. The edges fade over 12 % of the length at each end.
                q.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                q.fillRect(QRect(QPoint(), pixeles), mascara);
            }
            p.drawImage(QRectF(QPointF(), _rect.size()), capa);
        }
    }
    // Solo las vistas de las posiciones que se ven siguen vivas.
    for (const auto& [k, caja] : cajas)
        if (auto it = _medios.find(k); it != _medios.end())
            usados[k] = std::move(it->second);
    // Done after painting, because medio works on `_medios`. Views left in the old map are
    // destroyed here.
    _medios = std::move(usados);
}

void CarruselDiagrama::pintarAnillo(QPainter& p, const ContextoPintura& c)
{
    for (const ImagenAnillo& im : anillo()) {
        MedioDiagrama& m = medio(im.indice, im.indice);
        m.fijarRect(QRectF(QPointF(), im.caja.size()));
        p.save();
        // The view is drawn at the origin, moved to its box and then deformed, since the
        // deformation is expressed around the box's centre in node coordinates. This call replaces
        // the painter's transform, hence the last factor.
        p.setTransform(QTransform::fromTranslate(im.caja.x(), im.caja.y()) * im.transformacion *
                       p.transform());
        p.setOpacity(p.opacity() * im.opacidad);
        m.pintar(p, c);
        p.restore();
    }
}

void CarruselDiagrama::pintarVacio(QPainter& p) const
{
    using namespace CarruselDiagramaInterno;
    const QString texto = QStringLiteral("Añade imágenes desde el panel");
    const QFont fuente = Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), 22);
    const QFontMetricsF medida(fuente);
    const double anchoTexto = medida.horizontalAdvance(texto);
    // Natural size of the message: a 72 icon, a gap of 10, the text line and margins of 24 on each
    // side.
    const QSizeF contenido(std::max(72.0, anchoTexto) + 48, 72 + 10 + medida.height() + 48);
    const QSizeF caja = _rect.size();
    if (caja.isEmpty())
        return;
    // The smaller ratio makes the message fit both ways, and it may also enlarge it: a box of 800
    // by 200 over a content of 400 by 160 gives 1.25.
    const double f = std::min(caja.width() / contenido.width(), caja.height() / contenido.height());
    p.save();
    p.translate((caja.width() - contenido.width() * f) / 2, (caja.height() - contenido.height() * f) / 2);
    p.scale(f, f);
    iconoCarrusel(p, QPointF((contenido.width() - 72) / 2, 24), 72);
    p.setFont(fuente);
    p.setPen(QColor::fromRgba(colorTextoVacio));
    p.drawText(QRectF(24, 24 + 72 + 10, contenido.width() - 48, medida.height()), Qt::AlignCenter, texto);
    p.restore();
}

bool CarruselDiagrama::vivo() const
{
    return _inicioReloj.has_value() && n() > 0;
}

bool CarruselDiagrama::animado(qint64 ahoraMs) const
{
    Q_UNUSED(ahoraMs);
    if (!vivo())
        return false;
    // What is on screen is out of date, for instance after a drag moved the position, so one more
    // frame is due.
    if (_pintado && _posicionPintada != _posicion)
        return true;
    // During a drag only pointer events move the position, and the check above already covers
    // them.
    if (_arrastrando)
        return false;
    // Deriva, desliza, conserva impulso o cuenta la pausa de los pasos: necesita el siguiente fotograma.
    return _hasta || std::abs(_velocidad) > 0.02 || !pausado();
}

// Returns whether the event was used. A press stores its point, a move may turn it into a drag,
// and the release either ends the drag or, on the ring, acts as a tap.
bool CarruselDiagrama::puntero(EventoPuntero evento, QPointF local, qint64 ahoraMs)
{
    if (!_interactivo || n() == 0)
        return false;
    switch (evento) {
    case EventoPuntero::pulsar:
    case EventoPuntero::doble:
        _pulsadoEn = local;
        _ultimoEje = eje(local);
        _muestras.reiniciar();
        _muestras.anadir(ahoraMs, QPointF(eje(local), 0));
        // Un dedo o un lápiz lo para; el ratón solo al pasar por encima.
        if (punteroTactil && _elemento->pausaAlPasar())
            _pulsado = true;
        return true;
    case EventoPuntero::mover: {
        if (!_pulsadoEn)
            return false;
        const double ahora = eje(local);
        _muestras.anadir(ahoraMs, QPointF(ahora, 0));
        if (!_arrastrando) {
            const QPointF d = local - *_pulsadoEn;
            const double largo = std::abs(eje(d));
            const double cruz = std::abs(horizontal() ? d.y() : d.x());
            // A drag starts only past the threshold and when the movement runs mostly along the
            // axis. Until then the event is still taken, and `_ultimoEje` stays at the press
            // point, so the first drag step recovers the whole distance.
            if (!_elemento->arrastrable() || largo < umbralArrastre || largo < cruz)
                return true;
            _empezarArrastre();
        }
        _arrastrar(ahora - _ultimoEje);
        _ultimoEje = ahora;
        return true;
    }
    case EventoPuntero::soltar: {
        if (!_pulsadoEn)
            return false;
        _pulsadoEn.reset();
        _pulsado = false;
        if (_arrastrando) {
            _soltar(_muestras.velocidad(ahoraMs).x());
            return true;
        }
        if (_elemento->forma() == FormaCarrusel::circular) {
            const auto imagenes = anillo();
            // De delante atrás: la primera que acierta es la que se ve.
            for (auto it = imagenes.rbegin(); it != imagenes.rend(); ++it) {
                // Tests the deformed outline, in the same coordinates used for painting, so a tap
                // matches the shape on screen.
                const QPolygonF forma = it->transformacion.map(QPolygonF(it->caja));
                if (!forma.containsPoint(local, Qt::OddEvenFill))
                    continue;
                // From 0.98 on, within about 16 degrees of the front, the image counts as already
                // there and the tap moves nothing. The search still stops, so an image behind it
                // is not chosen.
                if (it->k < 0.98)
                    _traerAlFrente(it->indice);
                break;
            }
        }
        return true;
    }
    case EventoPuntero::salir:
        return false;
    }
    return false;
}

void CarruselDiagrama::alPasar(std::optional<QPointF> local)
{
    if (!_interactivo)
        return;
    // No point means the pointer has left. Touch does not count as hovering; its pause lasts from
    // press to release through `_pulsado`.
    _ratonEncima = local.has_value() && !punteroTactil;
}
