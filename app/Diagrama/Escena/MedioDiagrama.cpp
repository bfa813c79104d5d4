/*
 * Draws image elements: raster images, SVG and video, with their placeholder and failure states.
 * VistaImagen picks the URL from the element's value and hands each new view to a fade; views of
 * media come from medioConEfectos around a MedioDiagrama or a linked SVG. MedioDiagrama takes
 * images and SVG from the shared cache at once, or starts a coroutine that fills the shared Estado
 * and asks for a repaint. Painting reads Estado and sets _quieto when nothing more is due to
 * change, which vivo and animado use in their answers. Video differs: its player is started from
 * painting, not from the constructor.
 */
#include "MedioDiagrama.h"

#include "FundidoSeguro.h"
#include "ImagenCompleta.h"
#include "MedioConEfectos.h"
#include "MediosEstaticos.h"
#include "SvgVinculado.h"

#include "Diagrama/Documento/ElementoImagen.h"

#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Medios/ReproductorVideo.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSvgRenderer>
#include <QWidget>

#include <cmath>

// Load results shared with the coroutines and the player's signals. These hold it by weak pointer,
// so a load that ends after the node is destroyed finds nothing to write to.
struct MedioDiagrama::Estado
{
    // Pixels as they came from the cache; the filtered and reduced copies are derived from them
    // and can be dropped at will.
    std::optional<QImage> imagen;
    std::unique_ptr<QSvgRenderer> svg;
    bool cargando = false;
    bool fallido = false;
    // Llegó después de construirse: entra con fundido.
    bool tarde = false;
    // Copied from the context at construction, so a load can ask for a repaint without touching
    // the node.
    std::function<void()> repintar;
    // Copia reducida para el filtrado medio, por tamaño en píxeles.
    QImage reducida;
    // La imagen con el filtro de color, hecha una vez; el SVG filtrado, por tamaño en píxeles.
    QImage filtrada;
    // Valid for its own pixel size and the current filter; pintarSvg compares the size and
    // fijarFiltro clears it.
    QImage svgFiltrado;
};

namespace MedioDiagramaInterno {

// Colores de los sustitutos: son del dibujo del diagrama, no fichas del shell.
constexpr QRgb fondoTenue = 0x14000000;
// QRgb keeps alpha in its top byte: 0x55 is 85 of 255, a black at one third opacity.
constexpr QRgb dibujoImagenVacia = 0x55000000;
constexpr QRgb fondoVideoQuieto = 0xFF2B2B2B;
constexpr QRgb dibujoVideoQuieto = 0xB3FFFFFF;
// Length given to the fade between views when the URL changes; a late image enters by the separate
// entradaImagenMs.
constexpr qint64 fundidoImagenMs = 300;

// Pixels per design unit for sizing layers; the absolute value keeps it positive under the mirrors
// of EfectosMedio.
double escalaDe(const QTransform& t)
{
    return std::sqrt(std::abs(t.determinant()));
}

// The check is needed because calling an empty std::function throws.
void avisar(const std::shared_ptr<MedioDiagrama::Estado>& e)
{
    if (e->repintar)
        e->repintar();
}

// Parameters are taken by value so that they live in the coroutine across the wait; a reference to
// the node's URL could dangle by then.
QCoro::Task<> cargarImagen(std::weak_ptr<MedioDiagrama::Estado> estado, QString url)
{
    const std::optional<QImage> imagen = co_await CacheMedios::instancia().obtenerImagen(url);
    // Locked after the wait, not before: holding a strong pointer meanwhile would keep the state
    // of a destroyed node alive.
    const auto e = estado.lock();
    if (!e)
        co_return;
    e->cargando = false;
    // A null image counts as a failure, so imagen never holds one from this path and painting can
    // rely on its size.
    if (imagen && !imagen->isNull())
        e->imagen = *imagen;
    else
        e->fallido = true;
    avisar(e);
}

// Writes the renderer just when the bytes pass both checks; on false the state is unchanged and
// the caller marks the failure.
bool ponerSvg(MedioDiagrama::Estado& e, const QByteArray& bytes)
{
    // XML ajeno: sin DTD ni entidades y dentro de los límites, o no se dibuja.
    if (!svgAdmisible(bytes))
        return false;
    auto svg = std::make_unique<QSvgRenderer>(bytes);
    if (!svg->isValid())
        return false;
    // The target rect already comes from rectAjustado. If the renderer kept the proportion too, a
    // stretched SVG would not fill its box.
    svg->setAspectRatioMode(Qt::IgnoreAspectRatio);
    e.svg = std::move(svg);
    return true;
}

QCoro::Task<> cargarSvg(std::weak_ptr<MedioDiagrama::Estado> estado, QString url)
{
    const bool guardado = co_await CacheMedios::instancia().cargarSvg(url);
    const auto e = estado.lock();
    if (!e)
        co_return;
    e->cargando = false;
    // The load only reports success; the bytes are then read from the cache. Missing bytes and a
    // rejected SVG both end as a failure, which shows the placeholder.
    const std::optional<QByteArray> bytes = guardado ? CacheMedios::instancia().svg(url) : std::nullopt;
    if (!bytes || !ponerSvg(*e, *bytes))
        e->fallido = true;
    avisar(e);
}

// Contorno de una imagen (marco, sol y montañas) en un cuadrado de lado `l` con esquina en `o`.
void dibujoImagen(QPainter& p, QPointF o, double l, QColor color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // All measures are fractions of l, stroke included, so the drawing keeps its look at any size:
    // l = 50 gives a 4-unit stroke and a 36-unit frame.
    p.setPen(QPen(color, l * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QRectF marco(o.x() + 0.14 * l, o.y() + 0.14 * l, 0.72 * l, 0.72 * l);
    p.drawRoundedRect(marco, 0.06 * l, 0.06 * l);
    QPainterPath montes;
    montes.moveTo(marco.left() + 0.1 * l, marco.bottom() - 0.12 * l);
    montes.lineTo(marco.left() + 0.3 * l, marco.bottom() - 0.36 * l);
    montes.lineTo(marco.left() + 0.44 * l, marco.bottom() - 0.22 * l);
    montes.lineTo(marco.left() + 0.52 * l, marco.bottom() - 0.3 * l);
    montes.lineTo(marco.right() - 0.1 * l, marco.bottom() - 0.12 * l);
    montes.closeSubpath();
    p.drawPath(montes);
    p.drawEllipse(QPointF(marco.right() - 0.2 * l, marco.top() + 0.2 * l), 0.07 * l, 0.07 * l);
    p.restore();
}

// Círculo con el triángulo de reproducir, en un cuadrado de lado `l` con esquina en `o`.
void dibujoReproducir(QPainter& p, QPointF o, double l, QColor color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = o + QPointF(l / 2, l / 2);
    p.setPen(QPen(color, l * 0.08));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 0.42 * l, 0.42 * l);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // The triangle reaches 0.2 l to the right but 0.12 l to the left of the centre, which balances
    // its heavier left side in the circle.
    p.drawPolygon(QPolygonF(
        {c + QPointF(-0.12 * l, -0.2 * l), c + QPointF(0.2 * l, 0), c + QPointF(-0.12 * l, 0.2 * l)}));
    p.restore();
}

// Placeholder for an empty URL and for media that fail to load.
class ImagenVacia final : public NodoDiagrama
{
public:
    using NodoDiagrama::NodoDiagrama;
    void pintar(QPainter& p, const ContextoPintura&) override
    {
        const QRectF caja(QPointF(), _rect.size());
        p.fillRect(caja, QColor::fromRgba(fondoTenue));
        // At most 64 units, less in a small box: 300 × 40 gives a side of 40, centred.
        const double l = std::min({64.0, caja.width(), caja.height()});
        dibujoImagen(p, caja.center() - QPointF(l / 2, l / 2), l, QColor::fromRgba(dibujoImagenVacia));
    }
    QString claseVista() const override { return QStringLiteral("vacia"); }
};

// El sustituto quieto de un vídeo: área gris oscura con el dibujo de reproducir (96 más 24 de margen a
// cada lado, reducido para caber).
void pintarVideoQuieto(QPainter& p, QSizeF tam)
{
    const QRectF caja(QPointF(), tam);
    p.fillRect(caja, QColor::fromRgba(fondoVideoQuieto));
    // 144 is 96 plus two margins of 24. A 288 × 72 box gives f = 0.5 and a drawing of 48; larger
    // boxes stay at 96.
    const double f = std::min({1.0, tam.width() / 144, tam.height() / 144});
    const double l = 96 * f;
    dibujoReproducir(p, caja.center() - QPointF(l / 2, l / 2), l, QColor::fromRgba(dibujoVideoQuieto));
}

// Node of an image element. Its child is the fade, inside an AmpliarAlPasar when the whole element
// grows on hover; the fade holds the current view, which may be a LupaAlPasar. The raw pointers to
// these nodes do not own them, the tree does.
class VistaImagen final : public NodoDiagrama
{
public:
    VistaImagen(std::shared_ptr<const ElementoImagen> elemento, const ContextoDiagrama& contexto)
        : NodoDiagrama(QRectF(QPointF(), elemento->marco().rect().size())), _elemento(std::move(elemento)),
          _contexto(&contexto)
    {
        clave = _elemento->id();
        auto fundido = std::make_unique<FundidoSeguro>(QRectF(QPointF(), _rect.size()), fundidoImagenMs);
        // Taken before the move, since the fade then belongs to the tree and is still needed by
        // mostrar and pintar.
        _fundido = fundido.get();
        const EfectosImagen& efectos = _elemento->efectos();
        // Los efectos al pasar solo existen en el visor.
        const bool visor = contexto.interactivo && !contexto.edicion;
        if (visor && efectos.alPasar() == EfectoAlPasar::ampliar) {
            auto ampliar = std::make_unique<AmpliarAlPasar>(efectos.aumento(), std::move(fundido));
            _alPasar = ampliar.get();
            anadir(std::move(ampliar));
        } else {
            anadir(std::move(fundido));
        }
        // Sin acción propia, un toque en el visor abre la imagen del valor a pantalla completa.
        if (visor && efectos.ampliarAlPulsar() && !_elemento->accion())
            toque = [this] { abrirCompleta(); };
        // Comes last because it uses _fundido, _contexto and _elemento; it gives the fade its
        // first view.
        mostrar(0);
    }

    void pintar(QPainter& p, const ContextoPintura& c) override
    {
        // Kept for abrirCompleta, which runs on a tap and gets no paint context. QPointer turns
        // null if the widget is destroyed in between.
        _anfitrion = c.anfitrion;
        const QRectF caja(QPointF(), _rect.size());
        // Without the growing effect the first child is the fade itself; with it they are two
        // nodes and both need the rect. The fade may have no current view.
        _hijos.front()->fijarRect(caja);
        _fundido->fijarRect(caja);
        if (NodoDiagrama* actual = _fundido->actual())
            actual->fijarRect(caja);
        pintarHijos(p, c);
    }
    QRectF areaFueraDeCaja(QSizeF tamano) const override
    {
        // The lens is clipped to its box, so just the growing effect needs room outside.
        return _alPasar ? _alPasar->areaFueraDeCaja(tamano) : QRectF();
    }
    void alPasar(std::optional<QPointF> local) override
    {
        // At most one of these is set, as an element has a single hover effect.
        if (_alPasar)
            _alPasar->alPasar(local);
        if (_lupa)
            _lupa->alPasar(local);
    }
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override
    {
        _contexto = &contexto;
        // Called on its own line so that it runs whatever the base class answers; the result is
        // true if either of them changed something.
        const bool otra = mostrar(ahoraMs);
        return NodoDiagrama::actualizar(contexto, ahoraMs) || otra;
    }
    bool vivo() const override
    {
        // With rules and a source of values the URL may change at any update, so the view counts
        // as live even when its image is at rest.
        return (_elemento->tieneReglas() && _contexto->valor) || NodoDiagrama::vivo();
    }
    QString claseVista() const override { return QStringLiteral("imagen"); }

private:
    // La imagen de la URL actual con sus efectos, contenida a la proporción de su recorte o de su marco.
    void abrirCompleta()
    {
        if (!_url || _url->isEmpty() || !_anfitrion)
            return;
        const EfectosImagen& efectos = _elemento->efectos();
        // The lower bound of 1 on the height avoids dividing by zero in a flat frame.
        const double proporcion = efectos.recorte() ? efectos.recorte()->proporcionRecorte()
                                                    : _rect.width() / std::max(1.0, _rect.height());
        // Copies for the closure below, which must not capture this: it receives its own context
        // and may outlive the node.
        const QString url = *_url;
        const QSizeF tamano = _rect.size();
        const auto elemento = _elemento;
        mostrarImagenCompleta(
            _anfitrion,
            [url, tamano, elemento](const ContextoDiagrama& contexto) {
                return medioConEfectos(QRectF(QPointF(), tamano), AjusteImagen::contener, elemento->efectos(),
                                       [&](AjusteImagen ajuste) -> std::unique_ptr<NodoDiagrama> {
                                           // The rect is empty on purpose, because medioConEfectos
                                           // or its wrappers set the final one. The inner closure
                                           // can capture by reference as it is used up within the
                                           // call.
                                           return std::make_unique<MedioDiagrama>(
                                               QRectF(), url, ajuste, CalidadFiltro::media,
                                               imagenVacia(QRectF()), elemento->efectos().velocidadVideo(),
                                               contexto);
                                       });
            },
            proporcion);
    }

    // Chooses the URL for the current value and swaps the view if it changed. Returns false with
    // the same URL, which avoids reloading and restarting the fade on every update.
    bool mostrar(qint64 ahoraMs)
    {
        const std::optional<double> valor = _elemento->reglaParametro() && _contexto->valor
                                                ? _contexto->valor(*_elemento->reglaParametro())
                                                : std::nullopt;
        // Trimmed before comparing, so spaces around the URL neither force a new view nor hide
        // that it is empty.
        const QString url = _elemento->urlPara(valor).trimmed();
        if (_url && *_url == url)
            return false;
        _url = url;
        const QRectF caja(QPointF(), _rect.size());
        std::unique_ptr<NodoDiagrama> vista;
        // Cleared before the swap: the old lens belongs to the outgoing view, and alPasar would
        // otherwise use a pointer to a node that may be gone.
        _lupa = nullptr;
        const EfectosImagen& efectos = _elemento->efectos();
        if (url.isEmpty()) {
            vista = imagenVacia(caja);
        } else {
            const ContextoDiagrama* contexto = _contexto;
            const auto elemento = _elemento;
            vista = medioConEfectos(
                caja, _elemento->ajuste(), efectos,
                [&url, caja, contexto, elemento](AjusteImagen ajuste) -> std::unique_ptr<NodoDiagrama> {
                    // An SVG with links needs its own view, as MedioDiagrama has no notion of
                    // them; other media, and an SVG without links, take the ordinary one.
                    if (!elemento->vinculos().isEmpty() && tipoMedioDe(url) == TipoMedio::svg)
                        return std::make_unique<SvgVinculado>(caja, url, elemento->vinculos(), ajuste,
                                                              imagenVacia(caja), *contexto);
                    return std::make_unique<MedioDiagrama>(caja, url, ajuste, CalidadFiltro::baja,
                                                           imagenVacia(caja),
                                                           elemento->efectos().velocidadVideo(), *contexto);
                });
            if (_contexto->interactivo && !_contexto->edicion && efectos.alPasar() == EfectoAlPasar::lupa) {
                // The lens wraps the view with its effects already on, so it enlarges the cropped
                // and mirrored result. The constructor above never returns null, which the lens
                // requires.
                auto lupa = std::make_unique<LupaAlPasar>(efectos.aumento(), std::move(vista));
                _lupa = lupa.get();
                vista = std::move(lupa);
            }
        }
        _fundido->mostrar(std::move(vista), ahoraMs);
        return true;
    }

    std::shared_ptr<const ElementoImagen> _elemento;
    const ContextoDiagrama* _contexto;
    // Set once in the constructor and never null afterwards.
    FundidoSeguro* _fundido;
    // El efecto al pasar de todo el elemento (ampliar) o de su imagen (lupa), o nulos.
    NodoDiagrama* _alPasar = nullptr;
    // Points into the view created last by mostrar, and is null when that view has no lens.
    LupaAlPasar* _lupa = nullptr;
    QPointer<QWidget> _anfitrion;
    // No value until the first call to mostrar, which makes even an empty URL count as a change
    // and install the placeholder.
    std::optional<QString> _url;
};

} // namespace MedioDiagramaInterno

// Places a source in a box at the origin, centred. A 200 × 100 source in a 100 × 100 box gives
// factors 0.5 and 1: covering takes 1 and yields (−50, 0) with 200 × 100, containing takes 0.5 and
// yields (0, 25) with 100 × 50. An empty source gets the whole box, which also avoids a division
// by zero.
QRectF rectAjustado(QSizeF fuente, QSizeF caja, AjusteImagen ajuste)
{
    if (fuente.isEmpty() || ajuste == AjusteImagen::estirar)
        return {QPointF(), caja};
    const double fx = caja.width() / fuente.width();
    const double fy = caja.height() / fuente.height();
    const double f = ajuste == AjusteImagen::cubrir ? std::max(fx, fy) : std::min(fx, fy);
    const QSizeF tam = fuente * f;
    return {QPointF((caja.width() - tam.width()) / 2, (caja.height() - tam.height()) / 2), tam};
}

std::unique_ptr<NodoDiagrama> imagenVacia(QRectF rect)
{
    return std::make_unique<MedioDiagramaInterno::ImagenVacia>(rect);
}

std::unique_ptr<NodoDiagrama> vistaImagen(const PunteroElemento& elemento, const ContextoDiagrama& contexto)
{
    if (!elemento || elemento->clase() != TipoElemento::imagen)
        return nullptr;
    // The static cast is valid only because the class was checked above.
    auto imagen = std::static_pointer_cast<const ElementoImagen>(elemento);
    return std::make_unique<MedioDiagramaInterno::VistaImagen>(std::move(imagen), contexto);
}

// Leaves the node in one of three states: at rest (cached, empty or static), loading, or a video
// waiting for its first paint. The context is kept by address, so it must outlive the node.
MedioDiagrama::MedioDiagrama(QRectF rect, QString url, AjusteImagen ajuste, CalidadFiltro calidad,
                             std::unique_ptr<NodoDiagrama> marcador, double velocidad,
                             const ContextoDiagrama& contexto)
    : NodoDiagrama(rect), _url(std::move(url)), _tipo(tipoMedioDe(_url)), _ajuste(ajuste), _calidad(calidad),
      _marcador(std::move(marcador)), _velocidad(velocidad), _contexto(&contexto),
      _estatico(MediosEstaticos::de(contexto)), _estado(std::make_shared<Estado>())
{
    using namespace MedioDiagramaInterno;
    clave = _url;
    _estado->repintar = contexto.repintar;
    if (_url.trimmed().isEmpty()) {
        // An empty URL is treated as a failure already at rest: no load is started.
        _estado->fallido = true;
        _quieto = true;
        return;
    }
    CacheMedios& cache = CacheMedios::instancia();
    switch (_tipo) {
    case TipoMedio::video:
        _quieto = _estatico;
        return;
    case TipoMedio::imagen:
        if (auto guardada = cache.imagen(_url)) {
            // A cached image leaves tarde false and is painted at full opacity from the first
            // frame.
            _estado->imagen = *guardada;
            _quieto = true;
            return;
        }
        // The flags go before the call because a QCoro task runs at once up to its first real
        // wait; set afterwards they could overwrite its result. Dropping the task does not cancel
        // it.
        _estado->cargando = true;
        _estado->tarde = true;
        cargarImagen(_estado, _url);
        return;
    case TipoMedio::svg:
        if (auto guardado = cache.svg(_url)) {
            // No repaint is requested here, as the node has not been painted yet.
            _estado->fallido = !ponerSvg(*_estado, *guardado);
            _quieto = true;
            return;
        }
        // tarde stays false, so an SVG that arrives later appears without the fade used for
        // images.
        _estado->cargando = true;
        cargarSvg(_estado, _url);
        return;
    }
}

// Defined here, where ReproductorVideo is a complete type, as its unique_ptr needs in order to
// delete it.
MedioDiagrama::~MedioDiagrama() = default;

bool MedioDiagrama::fallido() const
{
    // Images and SVG report failure through the state, a video through its player once there is
    // one.
    return _estado->fallido || (_video && _video->fallido());
}

bool MedioDiagrama::cargado() const
{
    switch (_tipo) {
    case TipoMedio::imagen:
        return _estado->imagen.has_value();
    case TipoMedio::svg:
        return _estado->svg != nullptr;
    case TipoMedio::video:
        return _video && _video->iniciado();
    }
    return false;
}

void MedioDiagrama::fijarFiltro(std::optional<MatrizColor> filtro)
{
    // Setting the same filter again must keep the caches, or the image would be filtered anew.
    if (filtro == _filtro)
        return;
    _filtro = filtro;
    _estado->filtrada = QImage();
    _estado->svgFiltrado = QImage();
    // The reduced copy is scaled from the filtered image, so it goes stale with the filter as
    // well.
    _estado->reducida = QImage();
}

void MedioDiagrama::fijarVelocidad(double velocidad)
{
    // Stored even without a player, since iniciarVideo passes it on when it creates one.
    _velocidad = velocidad;
    if (_video)
        _video->fijarVelocidad(velocidad);
}

bool MedioDiagrama::vivo() const
{
    // A video is live before its player exists and until it fails; other media are live until
    // painting sets _quieto.
    if (_tipo == TipoMedio::video)
        return !_estatico && !fallido();
    return !_quieto;
}

bool MedioDiagrama::animado(qint64 ahoraMs) const
{
    if (_tipo == TipoMedio::video)
        return _video && !_video->fallido();
    // Hasta la pintura que acaba la entrada (la que la deja entera y quieta).
    Q_UNUSED(ahoraMs);
    // Just an image that arrived late animates, from its arrival to the end of its entrance.
    return _estado->imagen && _estado->tarde && !_quieto;
}

void MedioDiagrama::pintarMarcador(QPainter& p, const ContextoPintura& c)
{
    if (!_marcador)
        return;
    // Set on each paint so that the placeholder follows changes in the size of this node.
    _marcador->fijarRect(QRectF(QPointF(), _rect.size()));
    _marcador->pintar(p, c);
}

void MedioDiagrama::pintar(QPainter& p, const ContextoPintura& c)
{
    if (_rect.width() <= 0 || _rect.height() <= 0)
        return;
    if (_tipo == TipoMedio::video) {
        pintarVideo(p, c);
        return;
    }
    if (_estado->fallido) {
        // The first paint after a failure marks the node at rest and asks for one more repaint.
        // _quieto is set before the call so that the request is not repeated.
        if (!_quieto && _contexto->repintar) {
            _quieto = true;
            _contexto->repintar();
        }
        pintarMarcador(p, c);
        return;
    }
    if (_tipo == TipoMedio::svg)
        pintarSvg(p);
    else
        pintarImagen(p, c);
}

void MedioDiagrama::pintarSvg(QPainter& p)
{
    // Still loading: nothing is drawn, not even the placeholder, which is kept for failures.
    if (!_estado->svg)
        return;
    // First paint with the drawing available: it is now at rest, and the repaint lets the scene
    // notice.
    if (!_quieto && _contexto->repintar) {
        _quieto = true;
        _contexto->repintar();
    }
    const QRectF caja(QPointF(), _rect.size());
    // The view box gives the proportion; the default size is used when it is empty. A 24 × 24 view
    // box contained in 48 × 96 is drawn at (0, 24) with 48 × 48.
    const QSizeF natural = _estado->svg->viewBoxF().isEmpty() ? QSizeF(_estado->svg->defaultSize())
                                                              : _estado->svg->viewBoxF().size();
    const QRectF destino = rectAjustado(natural, caja.size(), _ajuste);
    p.save();
    // Needed when covering, where the target is larger than the box.
    p.setClipRect(caja, Qt::IntersectClip);
    if (!_filtro) {
        _estado->svg->render(&p, destino);
        p.restore();
        return;
    }
    // Con filtro: el dibujo a su tamaño en píxeles, filtrado una vez por tamaño.
    const double escala = MedioDiagramaInterno::escalaDe(p.transform());
    // At least one pixel per side, since a tiny target could round to zero and give a layer that
    // cannot be painted on.
    const QSize pixeles = (destino.size() * escala).toSize().expandedTo(QSize(1, 1));
    // A change of zoom changes the pixel size, so the SVG is rendered again instead of enlarging a
    // blurred copy.
    if (_estado->svgFiltrado.size() != pixeles) {
        QImage capa(pixeles, QImage::Format_ARGB32_Premultiplied);
        capa.fill(Qt::transparent);
        QPainter pc(&capa);
        _estado->svg->render(&pc, QRectF(QPointF(), QSizeF(pixeles)));
        // The painter must release the layer before it is moved into the filter.
        pc.end();
        _estado->svgFiltrado = FiltroColor::aplicada(std::move(capa), *_filtro);
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(destino, _estado->svgFiltrado);
    p.restore();
}

void MedioDiagrama::pintarImagen(QPainter& p, const ContextoPintura& c)
{
    if (!_estado->imagen)
        return;
    double opacidad = 1;
    if (_estado->tarde && !_quieto) {
        // The clock starts at the first paint with the image, not at its arrival, so time spent
        // unpainted does not eat into the fade.
        if (!_inicioEntrada)
            _inicioEntrada = c.tiempoMs;
        const qint64 pasado = c.tiempoMs - *_inicioEntrada;
        opacidad = std::clamp(static_cast<double>(pasado) / entradaImagenMs, 0.0, 1.0);
        if (pasado >= entradaImagenMs) {
            // Ya entró: la escena puede volver a aplanarla en su capa quieta.
            _quieto = true;
            if (_contexto->repintar)
                _contexto->repintar();
        }
    }
    // Filtered at full size on the first paint that needs it and kept until fijarFiltro drops it.
    if (_filtro && _estado->filtrada.isNull())
        _estado->filtrada = FiltroColor::aplicada(*_estado->imagen, *_filtro);
    const QImage& imagen = _filtro ? _estado->filtrada : *_estado->imagen;
    const QRectF caja(QPointF(), _rect.size());
    const QRectF destino = rectAjustado(imagen.size(), caja.size(), _ajuste);
    p.save();
    p.setClipRect(caja, Qt::IntersectClip);
    // Multiplied by the current opacity so that a fade applied from outside still counts.
    p.setOpacity(p.opacity() * opacidad);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double escala = MedioDiagramaInterno::escalaDe(p.transform());
    const QSize pixeles = (destino.size() * escala).toSize();
    // Applies below half the width: a 4000-pixel image drawn at 1000 uses the copy, at 2000 it is
    // drawn directly.
    if (_calidad == CalidadFiltro::media && !pixeles.isEmpty() && pixeles.width() * 2 < imagen.width()) {
        // Muy reducida: una copia suavizada a su tamaño en lugar de muestrear la grande.
        if (_estado->reducida.size() != pixeles)
            _estado->reducida = imagen.scaled(pixeles, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        p.drawImage(destino, _estado->reducida);
    } else {
        p.drawImage(destino, imagen);
    }
    p.restore();
}

// Creates the player and connects its signals before starting it, so that none sent during the
// start is missed. The closures hold the state weakly and have the player as context, so the
// connections end with it.
void MedioDiagrama::iniciarVideo()
{
    _video = std::make_unique<ReproductorVideo>();
    const std::weak_ptr<Estado> estado = _estado;
    const QString url = _url;
    QObject::connect(_video.get(), &ReproductorVideo::fallo, _video.get(),
                     [estado, url](const QString& error) {
                         qDebug().noquote() << QStringLiteral("[Diagrama] No se pudo cargar el vídeo ") +
                                                   url + QStringLiteral(": ") + error;
                         if (const auto e = estado.lock())
                             MedioDiagramaInterno::avisar(e);
                     });
    QObject::connect(_video.get(), &ReproductorVideo::listo, _video.get(), [estado] {
        if (const auto e = estado.lock())
            MedioDiagramaInterno::avisar(e);
    });
    // Uses the speed set last, including one given by fijarVelocidad before the player existed.
    _video->iniciar(_url, _velocidad);
}

void MedioDiagrama::pintarVideo(QPainter& p, const ContextoPintura& c)
{
    using namespace MedioDiagramaInterno;
    const QRectF caja(QPointF(), _rect.size());
    // A static context never reaches the player: it gets the still drawing.
    if (_estatico) {
        pintarVideoQuieto(p, caja.size());
        return;
    }
    // Solo un lienzo que lo muestra arranca el reproductor (no una exportación ni una captura).
    if (!_video && c.anfitrion && !c.vectorial())
        iniciarVideo();
    // Checked after the start, so a player that fails at once shows the placeholder in this same
    // paint.
    if (fallido()) {
        pintarMarcador(p, c);
        return;
    }
    QImage fotograma = _video ? _video->fotograma() : QImage();
    if (_filtro)
        FiltroColor::aplicar(fotograma, *_filtro);
    // No frame yet: a faint background holds the place until the player's signal asks for a
    // repaint.
    if (fotograma.isNull()) {
        p.fillRect(caja, QColor::fromRgba(fondoTenue));
        return;
    }
    p.save();
    p.setClipRect(caja, Qt::IntersectClip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rectAjustado(fotograma.size(), caja.size(), _ajuste), fotograma);
    p.restore();
}
