/*
 * Draws one image at a time from a small shared state: the current index, a zoom transform, and
 * animations for the slide, the opening flight and the arrow fades. Input handlers change that
 * state and ask for a repaint, and paintEvent works out the geometry again on every pass, decoding
 * images on demand through a small cache. Changes of index go through _ir, which resets the zoom,
 * starts the slide and lets mostrarActual refresh the texts and arrows. abrir has to place the
 * widget in the navigator before starting the flight, because the thumbnail must be converted to
 * the viewer's own coordinates.
 */
#include "VisorImagenesLocales.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Main/Arranque/TonosSinConexion.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace VisorImagenesLocalesInterno {

constexpr IconoMaterial imagenRota{0xe3ad};
constexpr double zoomMaximo = 6.0;
constexpr double zoomDobleToque = 2.2;

QToolButton* botonRedondo(IconoMaterial icono, double tamano, int lado, QWidget* padre)
{
    auto* b = new QToolButton(padre);
    b->setText(QString(QChar(icono.codigo())));
    b->setFont(IconoMaterial::fuente(tamano));
    b->setFixedSize(lado, lado);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    // Half the side as radius turns the square button into a circle: a side of 42 gives 21px.
    b->setStyleSheet(u"QToolButton { border: none; border-radius: "_s + QString::number(lado / 2) +
                     u"px; color: "_s + Tokens::css(Tokens::blanco) + u"; background: "_s +
                     Tokens::css(Tokens::conAlfa(Tokens::blanco, 0.14).rgba()) + u"; }"_s);
    return b;
}

} // namespace VisorImagenesLocalesInterno

// The start index is clamped into the list, so 9 with three images becomes 2, and an empty list
// gives 0. The initialisers follow declaration order: _indice reads _imagenes, _inicio reads
// _indice, and the labels take _barra as parent.
VisorImagenesLocales::VisorImagenesLocales(std::vector<ArchivosOffline::Archivo> imagenes, int inicio,
                                           QWidget* padre)
    : QWidget(padre), _imagenes(std::move(imagenes)),
      _indice(std::clamp(inicio, 0, std::max(0, static_cast<int>(_imagenes.size()) - 1))),
      _paso(new Animacion(320ms, this)), _vuelo(new Animacion(duracionVuelo, this)), _inicio(_indice),
      _barra(new QWidget(this)), _nombre(new QLabel(_barra)), _detalle(new QLabel(_barra)),
      _contador(new QLabel(_barra)),
      _anterior(VisorImagenesLocalesInterno::botonRedondo(Iconos::chevronAtras, 30, 52, this)),
      _siguiente(VisorImagenesLocalesInterno::botonRedondo(Iconos::chevronDerecha, 30, 52, this)),
      _fundidoAnterior(new Animacion(200ms, this)), _fundidoSiguiente(new Animacion(200ms, this))
{
    // Each arrow gets its own opacity effect, since Qt allows one effect per widget and the widget
    // owns it. The fade drives the effect, and the button is hidden when a fade ends at zero, not
    // when it ends fully shown.
    for (const auto& par :
         {std::pair{_anterior, _fundidoAnterior}, std::pair{_siguiente, _fundidoSiguiente}}) {
        auto* flecha = par.first;
        auto* fundido = par.second;
        auto* efecto = new QGraphicsOpacityEffect(flecha);
        flecha->setGraphicsEffect(efecto);
        connect(fundido, &Animacion::cambiado, efecto, [efecto](double v) { efecto->setOpacity(v); });
        connect(fundido, &Animacion::terminada, flecha, [flecha, fundido] {
            if (fundido->valor() <= 0)
                flecha->hide();
        });
    }
    setObjectName(u"visorImagenesLocales"_s);
    setFocusPolicy(Qt::StrongFocus);
    _paso->setCurva(Curva::salidaCubica());
    connect(_paso, &Animacion::cambiado, this, [this] { update(); });
    _vuelo->setCurva(Curva::salidaCubica());
    // The flight rests at its end value until volarDesde rewinds it to 0.
    _vuelo->setValor(1);
    connect(_vuelo, &Animacion::cambiado, this, [this] { update(); });

    auto* fila = new QHBoxLayout(_barra);
    fila->setContentsMargins(12, 10, 16, 10);
    fila->setSpacing(12);
    auto* cerrarBoton = VisorImagenesLocalesInterno::botonRedondo(Iconos::cerrar, 24, 42, _barra);
    cerrarBoton->setObjectName(u"cerrarVisor"_s);
    cerrarBoton->setToolTip(u"Cerrar"_s);
    connect(cerrarBoton, &QToolButton::clicked, this, &VisorImagenesLocales::cerrar);
    fila->addWidget(cerrarBoton);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    _nombre->setObjectName(u"nombreImagen"_s);
    _nombre->setFont(Tokens::fuente(16, 600));
    // File names are shown literally; with automatic format detection, a name containing tags
    // could be rendered as rich text.
    _nombre->setTextFormat(Qt::PlainText);
    _nombre->setStyleSheet(u"color: "_s + Tokens::css(Tokens::blanco) + u";"_s);
    _detalle->setObjectName(u"detalleImagen"_s);
    _detalle->setFont(Tokens::fuente(12.5));
    _detalle->setStyleSheet(u"color: "_s + Tokens::css(Tokens::conAlfa(Tokens::blanco, 0.7).rgba()) + u";"_s);
    textos->addWidget(_nombre);
    textos->addWidget(_detalle);
    fila->addLayout(textos, 1);
    _contador->setObjectName(u"contadorImagenes"_s);
    _contador->setFont(Tokens::fuente(13, 700));
    _contador->setStyleSheet(u"color: "_s + Tokens::css(Tokens::blanco) + u"; background: "_s +
                             Tokens::css(Tokens::conAlfa(Tokens::blanco, 0.14).rgba()) +
                             u"; border-radius: 12px; padding: 4px 10px;"_s);
    fila->addWidget(_contador);

    _anterior->setObjectName(u"imagenAnterior"_s);
    _siguiente->setObjectName(u"imagenSiguiente"_s);
    connect(_anterior, &QToolButton::clicked, this, [this] { _ir(-1); });
    connect(_siguiente, &QToolButton::clicked, this, [this] { _ir(+1); });
    // This first call comes before any resize and gives the arrows their initial state without a
    // fade.
    mostrarActual();
}

VisorImagenesLocales* VisorImagenesLocales::abrir(Navegador* navegador,
                                                  std::vector<ArchivosOffline::Archivo> imagenes, int inicio,
                                                  std::optional<QRectF> origen)
{
    // With no navigator or nothing to show, no viewer is created and the caller gets null.
    if (!navegador || imagenes.empty())
        return nullptr;
    auto* visor = new VisorImagenesLocales(std::move(imagenes), inicio);
    OpcionesModal opciones;
    opciones.colorBarrera = QColor::fromRgba(TonosSinConexion::fondoVisor);
    opciones.cerrarAlPulsarFuera = false;
    opciones.cerrarConEscape = true;
    opciones.tamano = navegador->size();
    opciones.transicion = Transicion::fundido(280ms);
    opciones.transicion.duracionInversa = 220ms;
    navegador->empujarModal(visor, opciones);
    // mapFrom requires the navigator to be an ancestor of the viewer, so this has to follow
    // empujarModal. Mapping the navigator's origin gives the offset that moves the thumbnail into
    // viewer coordinates.
    if (origen)
        visor->volarDesde(origen->translated(QPointF(visor->mapFrom(navegador, QPoint(0, 0)))));
    // The arrow keys and Escape reach keyPressEvent only while the viewer has the focus.
    visor->setFocus();
    return visor;
}

void VisorImagenesLocales::volarDesde(const QRectF& origen)
{
    // _origen stays unset here, so volando() remains false and the image appears directly in its
    // fitted place.
    if (Movimiento::instancia().animacionesDesactivadas() || origen.isEmpty())
        return;
    _origen = origen;
    _vuelo->setValor(0);
    _vuelo->adelante();
}

bool VisorImagenesLocales::volando() const
{
    // _origen is kept after landing, so the animation's own state is what marks the end of the
    // flight.
    return _origen.has_value() && _vuelo->animando();
}

QRectF VisorImagenesLocales::rectAjustado(const QImage& img) const
{
    // Leaves 64 px at the top for the bar and 24 px at the bottom. A 1000x688 widget gives a
    // 1000x600 zone starting at y 64; a 2000x1000 image becomes 1000x500 there, with its top at
    // 114. Images smaller than the zone are enlarged.
    const QRectF zona = QRectF(rect()).adjusted(0, 64, 0, -24);
    const QSizeF s = QSizeF(img.size()).scaled(zona.size(), Qt::KeepAspectRatio);
    return {zona.center().x() - s.width() / 2, zona.center().y() - s.height() / 2, s.width(), s.height()};
}

QRectF VisorImagenesLocales::rectImagen()
{
    const QImage& img = imagen(_indice);
    const QRectF destino = rectAjustado(img);
    // Only the image the viewer opened with flies; stepping to another one during the flight uses
    // the fitted rectangle at once.
    if (!volando() || _indice != _inicio || img.isNull())
        return destino;
    // Sale cubriendo la miniatura (como se ve en la tarjeta) y acaba ajustada a la pantalla.
    const QSizeF cubre = QSizeF(img.size()).scaled(_origen->size(), Qt::KeepAspectRatioByExpanding);
    const QRectF desde(_origen->center().x() - cubre.width() / 2, _origen->center().y() - cubre.height() / 2,
                       cubre.width(), cubre.height());
    const double t = _vuelo->valorCurvado();
    // Linear blend of each side by the eased progress. A 2000x1000 image over a 100x100 thumbnail
    // at (50, 50) starts as 200x100 at (0, 50); with a target of 1000x500 at (0, 114), t = 0.5
    // gives 600x300 at (0, 82).
    auto mezcla = [t](double a, double b) { return a + (b - a) * t; };
    return {mezcla(desde.left(), destino.left()), mezcla(desde.top(), destino.top()),
            mezcla(desde.width(), destino.width()), mezcla(desde.height(), destino.height())};
}

QString VisorImagenesLocales::contador() const
{
    return QString::number(_indice + 1) + u" / "_s + QString::number(cuenta());
}

// Decodes on first use and then answers from the cache. The index must lie inside the list,
// because at() throws otherwise. The returned reference holds until a later decode of a distant
// index evicts that entry.
const QImage& VisorImagenesLocales::imagen(int indice)
{
    auto it = _decodificadas.find(indice);
    if (it == _decodificadas.end()) {
        QImageReader lector(_imagenes.at(static_cast<std::size_t>(indice)).ruta.value_or(QString()));
        // Applies the orientation stored in the file, so the size used for fitting is that of the
        // upright image.
        lector.setAutoTransform(true);
        // A failed read leaves a null image, which is cached like any other and painted as an
        // icon.
        it = _decodificadas.emplace(indice, lector.read()).first;
        // Solo se guardan la vista y sus vecinas.
        for (auto i = _decodificadas.begin(); i != _decodificadas.end();) {
            // The entry just added is at distance 0 and survives, and erasing from a std::map
            // leaves other iterators valid, so `it` can still be returned. Decoding 4 with 2 and 3
            // cached drops only 2.
            if (std::abs(i->first - indice) > 1)
                i = _decodificadas.erase(i);
            else
                ++i;
        }
    }
    return it->second;
}

void VisorImagenesLocales::mostrarActual()
{
    if (_imagenes.empty())
        return;
    const auto& a = _imagenes.at(static_cast<std::size_t>(_indice));
    // The text is cut from the full name for the current width, never below 80 px, so it has to be
    // recomputed after each resize.
    _nombre->setText(
        _nombre->fontMetrics().elidedText(a.nombre, Qt::ElideRight, std::max(80, width() - 220)));
    _detalle->setText(ArchivosOffline::formatearTamano(a.tamano) + u" · "_s +
                      ArchivosOffline::formatearFecha(a.fecha, Reloj::actual().ahora()));
    const bool varias = cuenta() > 1;
    _contador->setVisible(varias);
    _contador->setText(contador());
    ponerFlecha(_anterior, _fundidoAnterior, varias && _indice > 0);
    ponerFlecha(_siguiente, _fundidoSiguiente, varias && _indice < cuenta() - 1);
    _flechasPuestas = true;
    update();
}

void VisorImagenesLocales::_ir(int paso)
{
    // Steps stop at both ends instead of wrapping: from index 0, -1 gives 0 again, and the early
    // return then keeps the zoom and starts no slide.
    const int destino = std::clamp(_indice + paso, 0, std::max(0, cuenta() - 1));
    if (destino == _indice)
        return;
    _direccionPaso = destino > _indice ? 1 : -1;
    _indice = destino;
    // The zoom and panning belong to the image being left; the next one starts fitted.
    _zoom = QTransform();
    _ampliada = false;
    _paso->setValor(0);
    _paso->adelante();
    mostrarActual();
}

void VisorImagenesLocales::alternarZoom()
{
    _zoom = _ampliada ? QTransform()
                      : QTransform::fromScale(VisorImagenesLocalesInterno::zoomDobleToque,
                                              VisorImagenesLocalesInterno::zoomDobleToque);
    _ampliada = !_ampliada;
    update();
}

void VisorImagenesLocales::cerrar()
{
    Dialogos::cerrar(this);
}

void VisorImagenesLocales::ponerFlecha(QToolButton* flecha, Animacion* fundido, bool visible)
{
    // The arrow stops responding at once, while it may still be fading. Being transparent to the
    // mouse, it lets clicks in that interval through to the viewer.
    flecha->setEnabled(visible);
    flecha->setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
    // The first placement and disabled animations jump straight to the final opacity and
    // visibility.
    if (!_flechasPuestas || Movimiento::instancia().animacionesDesactivadas()) {
        fundido->setValor(visible ? 1 : 0);
        flecha->setVisible(visible);
        return;
    }
    if (visible) {
        // It must be shown before the fade in, since a hidden button would leave the animation
        // unseen.
        flecha->show();
        fundido->adelante();
    } else if (flecha->isVisible()) {
        fundido->atras();
    }
}

void VisorImagenesLocales::resizeEvent(QResizeEvent*)
{
    // The bar's 64 px match the top margin in rectAjustado and paintEvent; changing one alone
    // would make the image overlap the bar or leave a gap.
    _barra->setGeometry(0, 0, width(), 64);
    _anterior->move(16, (height() - _anterior->height()) / 2);
    _siguiente->move(width() - _siguiente->width() - 16, (height() - _siguiente->height()) / 2);
    mostrarActual();
}

void VisorImagenesLocales::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Right:
        _ir(+1);
        break;
    case Qt::Key_Left:
        _ir(-1);
        break;
    case Qt::Key_Escape:
        cerrar();
        break;
    default:
        // Keys not handled here go to the base class and skip accept(), so they can still reach
        // the parent.
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

void VisorImagenesLocales::mousePressEvent(QMouseEvent* e)
{
    _pulsado = _ultimo = e->position();
    _arrastrando = true;
}

void VisorImagenesLocales::mouseMoveEvent(QMouseEvent* e)
{
    // Dragging pans only a zoomed image; otherwise the gesture is judged as a swipe on release.
    if (!_arrastrando || !_ampliada)
        return;
    const QPointF d = e->position() - _ultimo;
    _ultimo = e->position();
    // The translation is applied after the zoom, so it counts in widget pixels: a 10 px drag moves
    // the image 10 px at any scale.
    _zoom = _zoom * QTransform::fromTranslate(d.x(), d.y());
    update();
}

void VisorImagenesLocales::mouseReleaseEvent(QMouseEvent* e)
{
    if (!_arrastrando)
        return;
    _arrastrando = false;
    const double dx = e->position().x() - _pulsado.x();
    // A swipe needs more than 80 px of horizontal travel, and moving left advances: dx = -100
    // shows the next image, dx = 60 does nothing.
    if (!_ampliada && std::abs(dx) > 80)
        _ir(dx < 0 ? +1 : -1);
}

void VisorImagenesLocales::mouseDoubleClickEvent(QMouseEvent*)
{
    // Qt sends the second press here and not to mousePressEvent, so no drag begins and the release
    // that follows is ignored.
    alternarZoom();
}

void VisorImagenesLocales::wheelEvent(QWheelEvent* e)
{
    // The exponential makes equal turns scale by equal ratios, and opposite turns cancel out. A
    // delta of 120 gives about 1.2.
    const double factor = std::pow(1.0015, e->angleDelta().y());
    const double escala = std::clamp(_zoom.m11() * factor, 1.0, VisorImagenesLocalesInterno::zoomMaximo);
    // The ratio really applied after clamping: at scale 5, a factor of 1.5 would give 7.5, is
    // limited to 6 and applies 1.2.
    const double aplicado = escala / _zoom.m11();
    const QPointF p = e->position();
    // Moves the cursor point to the origin, scales, and moves it back, so the point under the
    // cursor stays still.
    _zoom = _zoom * QTransform::fromTranslate(-p.x(), -p.y()) * QTransform::fromScale(aplicado, aplicado) *
            QTransform::fromTranslate(p.x(), p.y());
    // Back at the minimum scale, any panning left over is discarded and the image returns to its
    // fitted place.
    if (escala <= 1.0)
        _zoom = QTransform();
    _ampliada = std::max(std::abs(_zoom.m11()), std::abs(_zoom.m22())) > 1.01;
    update();
}

void VisorImagenesLocales::paintEvent(QPaintEvent*)
{
    if (_imagenes.empty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    // The new image enters from the side it was stepped towards. With a width of 1000 and a step
    // of +1, eased progress 0.75 draws it 250 px to the right.
    const double entrada = _paso->animando() ? (1 - _paso->valorCurvado()) * _direccionPaso * width() : 0;
    p.translate(entrada, 0);
    // Combined with the slide instead of replacing it: the zoom applies first, so the slide offset
    // stays in widget pixels.
    p.setTransform(_zoom, true);
    const QImage& img = imagen(_indice);
    const QRectF zona = QRectF(rect()).adjusted(0, 64, 0, -24);
    if (img.isNull()) {
        VisorImagenesLocalesInterno::imagenRota.pintar(p, zona, 120, Tokens::conAlfa(Tokens::blanco, 0.6));
        return;
    }
    const QRectF destino = rectImagen();
    if (volando() && _indice == _inicio) {
        // Durante el vuelo, el recorte pasa de la miniatura redondeada a la imagen entera.
        const QRectF final = rectAjustado(img);
        const double t = _vuelo->valorCurvado();
        // The clip grows from the exact thumbnail while rectImagen grows from the larger rectangle
        // covering it; both use the same t and end at the fitted rectangle. The corner radius
        // falls from 12 to 0.
        const QRectF recorte(_origen->left() + (final.left() - _origen->left()) * t,
                             _origen->top() + (final.top() - _origen->top()) * t,
                             _origen->width() + (final.width() - _origen->width()) * t,
                             _origen->height() + (final.height() - _origen->height()) * t);
        QPainterPath forma;
        forma.addRoundedRect(recorte, 12 * (1 - t), 12 * (1 - t));
        p.setClipPath(forma);
    }
    p.drawImage(destino, img);
}
