/*
 * Shows the images of a folder one page at a time, with zoom, dragging between pages and a
 * thumbnail strip. Pages, header and strip are painted by hand; only buttons and labels are child
 * widgets, and colocar has to run after a change of index, gallery or size to place them.
 * cargarImagenes awaits the list, sizes _estados and _imagenes to match it and starts one
 * cargarImagen per usable entry. _indiceActual is the chosen image, while _posicion is the
 * fractional page on view, which drags and _animPagina move. _zoom works in coordinates of the
 * image's box.
 */
#include "Plataforma/Visores/VisorImagenScreen.h"
#include "Plataforma/Visores/VolverVisor.h"

#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Visores/TokensVisores.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace VisorImagenScreenInterno {
constexpr char16_t glifoVolver = 0xe5c4;
constexpr char16_t glifoIzquierda = 0xe5cb;
constexpr char16_t glifoDerecha = 0xe5cc;
constexpr char16_t glifoAbajo = 0xe313;
constexpr char16_t glifoArriba = 0xe316;
constexpr char16_t glifoImagen = 0xe3f4;
constexpr char16_t glifoImagenRota = 0xe3ad;
constexpr auto duracion = 250ms;
constexpr int margenCaja = 32;
// Used both by colocar, for the widgets, and by paintEvent, for the red panel behind them, so the
// two stay aligned.
constexpr int altoCabecera = 56;
// The gap between two thumbnails, not the distance between their starts: rectMiniatura adds it to
// the side.
constexpr int pasoMiniaturas = 8;
constexpr double umbralArrastre = 6;

QFont iconos(int px)
{
    QFont f(u"Material Icons Round"_s);
    f.setPixelSize(px);
    return f;
}

// Blends element by element, which is enough for matrices that only scale and translate. Halfway
// from the identity to scale 2.5 with a shift of -150, the result is scale 1.75 with a shift of
// -75.
QMatrix4x4 interpolar(const QMatrix4x4& a, const QMatrix4x4& b, double t)
{
    QMatrix4x4 m;
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < 4; ++c)
            m(f, c) = static_cast<float>(a(f, c) + (b(f, c) - a(f, c)) * t);
    return m;
}
} // namespace VisorImagenScreenInterno

VisorImagenScreen::VisorImagenScreen(CargaGaleria cargar, int indiceInicial, std::function<void()> alCerrar,
                                     QWidget* padre)
    : QWidget(padre), _cargar(std::move(cargar)), _alCerrar(std::move(alCerrar)),
      _indiceActual(indiceInicial), _animController(new Animacion(VisorImagenScreenInterno::duracion, this)),
      _animPagina(new Animacion(VisorImagenScreenInterno::duracion, this)),
      _animTira(new Animacion(VisorImagenScreenInterno::duracion, this)), _giro(new Animacion(1333ms, this)),
      _volver(new QToolButton(this)), _izquierda(new QToolButton(this)), _derecha(new QToolButton(this)),
      _nombre(new QLabel(this)), _posicionTexto(new QLabel(this))
{
    using namespace VisorImagenScreenInterno;
    using namespace TokensVisores;
    setObjectName(u"visorImagen"_s);
    // Without tracking, move events arrive only while a button is held, which is when
    // mouseMoveEvent has work to do.
    setMouseTracking(false);
    const QString blancoCss = QColor::fromRgba(blanco).name();
    const auto boton = [&](QToolButton* b, char16_t glifo, const QString& ayuda, const QString& nombre,
                           int px) {
        b->setFont(iconos(px));
        b->setText(QString(QChar(glifo)));
        b->setToolTip(ayuda);
        b->setAccessibleName(ayuda);
        b->setObjectName(nombre);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
    };
    boton(_volver, glifoVolver, u"Volver"_s, u"volverGaleria"_s, 24);
    _volver->setStyleSheet(u"QToolButton { color: "_s + blancoCss + u"; border: none; padding: 4px; }"_s);
    connect(_volver, &QToolButton::clicked, this, &VisorImagenScreen::volver);
    const QString flechaCss = u"QToolButton { color: "_s + blancoCss + u"; background: "_s +
                              QColor::fromRgba(chipOscuro).name(QColor::HexArgb) +
                              u"; border: none; border-radius: 24px; }"_s;
    boton(_izquierda, glifoIzquierda, u"Imagen anterior"_s, u"anteriorGaleria"_s, 32);
    boton(_derecha, glifoDerecha, u"Imagen siguiente"_s, u"siguienteGaleria"_s, 32);
    for (QToolButton* b : {_izquierda, _derecha}) {
        b->setFixedSize(48, 48);
        b->setStyleSheet(flechaCss);
        b->hide();
    }
    // Neither arrow checks the limits, because irA clamps the index.
    connect(_izquierda, &QToolButton::clicked, this, [this] { irA(_indiceActual - 1); });
    connect(_derecha, &QToolButton::clicked, this, [this] { irA(_indiceActual + 1); });
    QFont negrita = font();
    negrita.setPixelSize(16);
    negrita.setWeight(QFont::Bold);
    _nombre->setFont(negrita);
    _nombre->setObjectName(u"nombreGaleria"_s);
    _nombre->setStyleSheet(u"color: "_s + blancoCss + u";"_s);
    _nombre->hide();
    _posicionTexto->setFont(negrita);
    _posicionTexto->setObjectName(u"posicionGaleria"_s);
    _posicionTexto->setStyleSheet(u"color: "_s + blancoCss + u";"_s);
    _posicionTexto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _posicionTexto->hide();

    // One animation serves both the entrance of an image and the zoom transitions. _transicionZoom
    // tells whether its ticks may write _zoom; otherwise they only repaint.
    connect(_animController, &Animacion::cambiado, this, [this] {
        if (_transicionZoom)
            _zoom = VisorImagenScreenInterno::interpolar(_zoomDesde, _zoomHasta, _animController->valor());
        update();
    });
    // Lands exactly on the target matrix, with no rounding left from the blend, and releases _zoom
    // so that later runs of the animation do not touch it.
    connect(_animController, &Animacion::terminada, this, [this] {
        if (_transicionZoom)
            _zoom = _zoomHasta;
        _transicionZoom = false;
        update();
    });
    _animPagina->setCurva(Curva::entradaSalida());
    connect(_animPagina, &Animacion::cambiado, this, [this] {
        _posicion = _paginaDesde + (_paginaHasta - _paginaDesde) * _animPagina->valorCurvado();
        update();
    });
    _animTira->setCurva(Curva::entradaSalida());
    _animTira->setCurvaInversa(Curva::entradaSalida());
    connect(_animTira, &Animacion::cambiado, this, &VisorImagenScreen::colocar);
    connect(_giro, &Animacion::cambiado, this, [this] {
        if (_cargando)
            update();
    });
    _giro->repetir(false);
    // La entrada empieza con la pantalla, a la vez que se piden las imágenes.
    _animController->adelante(0.0);
    // The coroutine runs up to its first wait before returning. With no loader it has already
    // finished here, and the colocar() below lays out that case too.
    cargarImagenes();
    colocar();
}

VisorImagenScreen::~VisorImagenScreen() = default;

// Reanuda en el hilo de la interfaz; tras la espera comprueba que la pantalla vive.
QCoro::Task<> VisorImagenScreen::cargarImagenes()
{
    // The coroutine can outlive the widget. This pointer turns null when the widget dies and has
    // to be tested after the wait, before any member is touched.
    QPointer<VisorImagenScreen> vivo(this);
    // A local copy keeps the callable and its captures alive during the wait, even if the screen
    // and its _cargar are destroyed meanwhile.
    auto cargar = _cargar;
    if (!cargar) {
        _cargando = false;
        _error = u"sin origen de imágenes"_s;
        co_return;
    }
    auto resultado = co_await cargar();
    if (!vivo)
        co_return;
    _giro->detener();
    if (!resultado.ok()) {
        _cargando = false;
        _error = resultado.error();
        colocar();
        co_return;
    }
    _galeria = std::move(resultado).valor();
    // Both lists take the size of the gallery before any image is requested, because cargarImagen
    // writes into them by index.
    _estados = QList<EstadoImagen>(_galeria.size(), EstadoImagen::Cargando);
    _imagenes = QList<QImage>(_galeria.size());
    if (!_galeria.isEmpty()) {
        // The requested index may not fit the folder: 7 with three images becomes 2, and -1
        // becomes 0. The empty case is excluded because the upper limit would be -1, below the
        // lower one. _posicion is set directly, so the view opens on that page without sliding.
        _indiceActual = std::clamp(_indiceActual, 0, static_cast<int>(_galeria.size()) - 1);
        _posicion = _indiceActual;
    }
    _cargando = false;
    const quint64 generacion = _generacion;
    for (int i = 0; i < _galeria.size(); ++i) {
        // An entry without an address is marked as failed at once and no request is made for it.
        if (_galeria.at(i).url.isEmpty())
            _estados[i] = EstadoImagen::Fallida;
        else
            cargarImagen(i, _galeria.at(i).url);
        // cargarImagen may run some way, or even finish, before control comes back, so the widget
        // and the generation are checked before the loop touches members again.
        if (!vivo || generacion != _generacion)
            co_return;
    }
    colocar();
}

// Reanuda en el hilo de la interfaz; tras la espera comprueba que la pantalla vive y que es la misma galería.
QCoro::Task<> VisorImagenScreen::cargarImagen(int indice, QString url)
{
    // url is taken by value, so the coroutine owns its text during the wait and does not depend on
    // the entry in _galeria.
    QPointer<VisorImagenScreen> vivo(this);
    const quint64 generacion = _generacion;
    auto imagen = co_await CacheMedios::instancia().obtenerImagen(url);
    // The widget test has to come first, since the other two read members. The index is checked
    // against the list as it is now, not as it was when the request began.
    if (!vivo || generacion != _generacion || indice >= _estados.size())
        co_return;
    // A null image counts as a failure. Lista therefore implies real pixels, and the painting code
    // can divide by the image's width and height.
    if (imagen && !imagen->isNull()) {
        _imagenes[indice] = *imagen;
        _estados[indice] = EstadoImagen::Lista;
    } else {
        _estados[indice] = EstadoImagen::Fallida;
    }
    update();
}

// An index outside the list answers Fallida, so callers can ask without checking the range.
VisorImagenScreen::EstadoImagen VisorImagenScreen::estadoImagen(int indice) const
{
    return indice >= 0 && indice < _estados.size() ? _estados.at(indice) : EstadoImagen::Fallida;
}

// Takes the longest of the first three columns, so the shift, stored in the fourth, does not
// count. The two-argument scale leaves the third column at length 1, hence the result never falls
// below 1 and can be used as a divisor.
double VisorImagenScreen::escalaZoom() const
{
    double s = 0;
    for (int c = 0; c < 3; ++c)
        s = std::max(s, static_cast<double>(std::hypot(_zoom(0, c), _zoom(1, c), _zoom(2, c))));
    return s;
}

// 0 with the strip raised, bajadaTira with it lowered, and values in between while it moves. The
// strip, its tab and its thumbnails all add this, so they travel together.
double VisorImagenScreen::bajadaActual() const
{
    return _animTira->valorCurvado() * bajadaTira;
}

// Each side takes the smaller of a share of the view and the view less its margins. At 1000 wide
// that is min(800, 936) = 800, starting at 100, and the next page starts at 1100. At 200 wide the
// margins win: min(160, 136) = 136. A view smaller than the margins gives a size of 0, not a
// negative one.
QRectF VisorImagenScreen::cajaEnPagina(double desplazamientoPaginas) const
{
    using namespace VisorImagenScreenInterno;
    const double w = std::min(width() * 0.8, width() - 2.0 * margenCaja);
    const double h = std::min(height() * 0.7, height() - 2.0 * margenCaja);
    return {(width() - w) / 2 + desplazamientoPaginas * width(), (height() - h) / 2, std::max(0.0, w),
            std::max(0.0, h)};
}

// Follows the page while it slides or is dragged, with the same offset paintEvent uses, so hit
// tests match what is on screen.
QRectF VisorImagenScreen::cajaImagen() const
{
    return cajaEnPagina(_indiceActual - _posicion);
}

// Used for both painting and clicks, so the two agree. The strip scrolls to centre the current
// thumbnail but stops at either end; when everything fits, the upper limit is 0 and nothing
// scrolls.
QRectF VisorImagenScreen::rectMiniatura(int indice) const
{
    using namespace VisorImagenScreenInterno;
    const double arriba = height() - altoTira + bajadaActual();
    const double paso = ladoMiniatura + pasoMiniaturas;
    const double total = 16 + static_cast<double>(_galeria.size()) * paso;
    // La tira se desplaza para que la actual quede a la vista cuando no caben todas.
    const double centro = 16 + _indiceActual * paso + ladoMiniatura / 2.0;
    const double desplazamiento = std::clamp(centro - width() / 2.0, 0.0, std::max(0.0, total - width()));
    return {16 + indice * paso - desplazamiento, arriba + (altoTira - ladoMiniatura) / 2.0,
            static_cast<double>(ladoMiniatura), static_cast<double>(ladoMiniatura)};
}

QRectF VisorImagenScreen::rectPestana() const
{
    return {16, height() - altoTira + bajadaActual() - 20, 60, 20};
}

// resetZoom goes first because it clears _transicionZoom, so the animation started next plays the
// entrance and not a zoom. The slide starts from _posicion as it is now, so calling this halfway
// through another slide continues without a jump.
void VisorImagenScreen::irA(int indice)
{
    if (_galeria.isEmpty())
        return;
    indice = std::clamp(indice, 0, static_cast<int>(_galeria.size()) - 1);
    resetZoom();
    _animController->adelante(0.0);
    _paginaDesde = _posicion;
    _paginaHasta = indice;
    _animPagina->adelante(0.0);
    _indiceActual = indice;
    colocar();
}

// Returning to the same page keeps its zoom and does not replay the entrance. _posicion is left
// alone: the caller starts the slide.
void VisorImagenScreen::alPaginar(int indice)
{
    if (indice == _indiceActual)
        return;
    _indiceActual = indice;
    resetZoom();
    _animController->adelante(0.0);
    colocar();
}

// Clearing _transicionZoom matters as much as the matrix: a transition still running would write
// its own _zoom on the next tick.
void VisorImagenScreen::resetZoom()
{
    _zoom.setToIdentity();
    _zoomDobleTap = false;
    _transicionZoom = false;
    update();
}

// Starts from the matrix on screen, even in the middle of another transition, so chained zooms do
// not jump.
void VisorImagenScreen::transicionZoom(const QMatrix4x4& destino)
{
    _zoomDesde = _zoom;
    _zoomHasta = destino;
    _transicionZoom = true;
    _animController->adelante(0.0);
}

void VisorImagenScreen::zoomConRueda(QPointF punto, int movimientoVertical)
{
    const double s = escalaZoom();
    // The scale stays between 1 and zoomMaximo. From 2, a negative movement gives 2.2; from 1.05,
    // a positive one gives 0.945, which is raised to 1.
    const double nueva = std::clamp(movimientoVertical >= 0 ? s * 0.9 : s * 1.1, 1.0, zoomMaximo);
    QMatrix4x4 alrededor;
    alrededor.translate(static_cast<float>(punto.x()), static_cast<float>(punto.y()));
    // The factor is relative because this matrix multiplies the current _zoom: going from 2 to 2.2
    // needs 1.1.
    alrededor.scale(static_cast<float>(nueva / s), static_cast<float>(nueva / s));
    alrededor.translate(static_cast<float>(-punto.x()), static_cast<float>(-punto.y()));
    transicionZoom(alrededor * _zoom);
}

void VisorImagenScreen::dobleTapZoom(QPointF enCaja)
{
    if (_zoomDobleTap) {
        transicionZoom(QMatrix4x4());
        _zoomDobleTap = false;
        return;
    }
    QMatrix4x4 destino;
    // The shift is 1.5 because the scale is 2.5: a point p lands on 2.5p - 1.5p = p, so the spot
    // under the pointer stays put. For x = 100, 250 - 150 = 100.
    destino.translate(static_cast<float>(-1.5 * enCaja.x()), static_cast<float>(-1.5 * enCaja.y()));
    destino.scale(2.5f, 2.5f);
    transicionZoom(destino);
    _zoomDobleTap = true;
}

// The animation's forward direction lowers the strip and its reverse raises it.
void VisorImagenScreen::alternarTira()
{
    _tiraVisible = !_tiraVisible;
    if (_tiraVisible)
        _animTira->atras();
    else
        _animTira->adelante();
}

void VisorImagenScreen::volver()
{
    volverDeVisor(this, _alCerrar);
}

// Only moves, fills, shows or hides existing widgets, so it can be called repeatedly, even on each
// tick of the strip's animation.
void VisorImagenScreen::colocar()
{
    using namespace VisorImagenScreenInterno;
    const bool conImagenes = !_cargando && !_galeria.isEmpty();
    // Cabecera: 16 de los lados, 20 de arriba; sin galería, solo la flecha de volver en el mismo sitio.
    const QRect cabecera(16, 20, std::max(0, width() - 32), altoCabecera);
    _volver->setGeometry(cabecera.left() + 6, cabecera.top() + (altoCabecera - 40) / 2, 40, 40);
    _volver->setStyleSheet(u"QToolButton { color: "_s + QColor::fromRgba(TokensVisores::blanco).name() +
                           u"; border: none; padding: 4px; background: "_s +
                           QColor::fromRgba(TokensVisores::rojoMarca).name() + u"; border-radius: 20px; }"_s);
    _nombre->setVisible(conImagenes);
    _posicionTexto->setVisible(conImagenes);
    // Each arrow disappears where it would lead nowhere: the left one on the first image, the
    // right one on the last.
    _izquierda->setVisible(conImagenes && _indiceActual >= 1);
    _derecha->setVisible(conImagenes && _indiceActual < _galeria.size() - 1);
    if (conImagenes) {
        const QString posicion =
            QString::number(_indiceActual + 1) + u"/"_s + QString::number(_galeria.size());
        _posicionTexto->setText(posicion);
        // The counter is measured first because the name gets whatever is left between it and the
        // back button. In a very narrow window that remainder is held at 0.
        const int anchoPosicion = _posicionTexto->fontMetrics().horizontalAdvance(posicion) + 4;
        _posicionTexto->setGeometry(cabecera.right() - 16 - anchoPosicion, cabecera.top(), anchoPosicion,
                                    altoCabecera);
        const int izquierdaNombre = _volver->geometry().right() + 10;
        const int anchoNombre = std::max(0, _posicionTexto->x() - 12 - izquierdaNombre);
        _nombre->setGeometry(izquierdaNombre, cabecera.top(), anchoNombre, altoCabecera);
        _nombre->setText(_nombre->fontMetrics().elidedText(_galeria.at(_indiceActual).nombre, Qt::ElideRight,
                                                           anchoNombre));
        _izquierda->move(8, (height() - 48) / 2);
        _derecha->move(width() - 56, (height() - 48) / 2);
    }
    update();
}

void VisorImagenScreen::resizeEvent(QResizeEvent*)
{
    colocar();
}

void VisorImagenScreen::pintarImagen(QPainter& p, int indice, QRectF caja, bool actual)
{
    using namespace TokensVisores;
    using namespace VisorImagenScreenInterno;
    p.save();
    if (actual) {
        // La entrada: de transparente a opaca y de 0,95 a 1 alrededor del centro de la caja.
        const double t = Curva::salida()(_animController->valor());
        p.setOpacity(t);
        const double escala = 0.95 + 0.05 * t;
        p.translate(caja.center());
        p.scale(escala, escala);
        p.translate(-caja.center());
    }
    QPainterPath forma;
    forma.addRoundedRect(caja, 16, 16);
    // Four translucent shapes, with i at 10, 7, 4 and 1, pile up into a soft shadow that darkens
    // towards the box. All are moved down by 6: the largest shows 4 above the box and 16 below.
    for (int i = 10; i >= 1; i -= 3)
        p.fillPath(
            [&] {
                QPainterPath s;
                s.addRoundedRect(caja.adjusted(-i, -i + 6, i, i + 6), 16 + i, 16 + i);
                return s;
            }(),
            QColor::fromRgba(sombra));
    p.fillPath(forma, QColor::fromRgba(fondoNeutro));
    // The clip is set before _zoom is applied, so it keeps the size of the box and an enlarged
    // image is cut at its rounded edge.
    p.setClipPath(forma);
    const EstadoImagen estado = estadoImagen(indice);
    if (estado == EstadoImagen::Lista) {
        const QImage& imagen = _imagenes.at(indice);
        // The smaller ratio fits the whole image. A 1600 by 700 image in an 800 by 700 box gets
        // 0.5, is drawn at 800 by 350 and leaves 175 above and below.
        const double s = std::min(caja.width() / imagen.width(), caja.height() / imagen.height());
        const QSizeF tam(imagen.width() * s, imagen.height() * s);
        const QRectF destino(QPointF((caja.width() - tam.width()) / 2, (caja.height() - tam.height()) / 2),
                             tam);
        // Moves the origin to the corner of the box, the coordinates in which dobleTapZoom and
        // dragging compute their shifts.
        p.translate(caja.topLeft());
        // The true argument combines _zoom with the transform already in place; replacing it would
        // lose the position of the box and the entrance scale.
        if (actual)
            p.setTransform(_zoom.toTransform(), true);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(destino, imagen);
    } else if (estado == EstadoImagen::Fallida) {
        p.setFont(iconos(96));
        p.setPen(QColor::fromRgba(textoGris));
        p.drawText(caja, Qt::AlignCenter, QString(QChar(glifoImagenRota)));
    } else {
        p.setRenderHint(QPainter::Antialiasing);
        IndicadorCircular::pintar(p, QRectF(caja.center() - QPointF(20, 20), QSizeF(40, 40)), 4,
                                  QColor::fromRgba(rojoMarca), _giro->valor() * IndicadorCircular::periodoMs);
    }
    p.restore();
}

void VisorImagenScreen::paintEvent(QPaintEvent*)
{
    using namespace TokensVisores;
    using namespace VisorImagenScreenInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor::fromRgba(fondoNeutro));
    if (_cargando) {
        IndicadorCircular::pintar(p, QRectF(QPointF(width() / 2.0 - 20, height() / 2.0 - 20), QSizeF(40, 40)),
                                  4, QColor::fromRgba(rojoMarca),
                                  _giro->valor() * IndicadorCircular::periodoMs);
        return;
    }
    // An empty folder and a failed list share this branch, and _error decides which text is shown.
    if (_galeria.isEmpty()) {
        QFont titulo = font();
        titulo.setPixelSize(22);
        titulo.setWeight(QFont::DemiBold);
        p.setFont(titulo);
        p.setPen(QColor::fromRgba(textoOscuro));
        const QString texto = _error.isEmpty() ? u"No hay imágenes en esta carpeta."_s
                                               : u"No se pudieron cargar las imágenes: "_s + _error;
        p.drawText(rect().adjusted(32, 0, -32, 0), Qt::AlignCenter | Qt::TextWordWrap, texto);
        return;
    }
    for (int i = 0; i < _galeria.size(); ++i) {
        const double d = i - _posicion;
        // A page one full width away is off screen. At rest only one page is painted; at position
        // 2.3, pages 2 and 3 are, at -0.3 and 0.7.
        if (std::abs(d) >= 1.0)
            continue;
        pintarImagen(p, i, cajaEnPagina(d), i == _indiceActual);
    }
    // La cabecera roja redondeada.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(rojoMarca));
    p.drawRoundedRect(QRectF(16, 20, width() - 32, altoCabecera), 14, 14);
    // La tira de miniaturas y su pestaña.
    const QRectF pestana = rectPestana();
    p.setBrush(QColor::fromRgba(chipOscuro));
    // The tab reaches 8 into the strip, so its lower rounded corners fall inside it and only the
    // upper ones stand out.
    p.drawRoundedRect(pestana.adjusted(0, 0, 0, 8), 8, 8);
    p.fillRect(QRectF(0, height() - altoTira + bajadaActual(), width(), altoTira),
               QColor::fromRgba(chipOscuro));
    p.setPen(QColor::fromRgba(blanco));
    p.setFont(iconos(18));
    p.drawText(pestana, Qt::AlignCenter, QString(QChar(_tiraVisible ? glifoAbajo : glifoArriba)));
    for (int i = 0; i < _galeria.size(); ++i) {
        const QRectF r = rectMiniatura(i);
        if (r.right() < 0 || r.left() > width())
            continue;
        QPainterPath forma;
        forma.addRoundedRect(r, 10, 10);
        // The inner picture is inset by 3, so this fill shows as a red frame around the current
        // thumbnail.
        p.fillPath(forma, i == _indiceActual ? QColor::fromRgba(rojoMarca) : QColor(Qt::transparent));
        const QRectF dentro = r.adjusted(3, 3, -3, -3);
        QPainterPath interior;
        interior.addRoundedRect(dentro, 8, 8);
        p.save();
        p.setClipPath(interior);
        p.fillRect(dentro, QColor::fromRgba(fondoNeutro));
        if (estadoImagen(i) == EstadoImagen::Lista) {
            // Recortada para llenar el cuadro.
            const QImage& imagen = _imagenes.at(i);
            // The larger ratio fills the square, and the clip cuts the excess. With a 50 by 50
            // square, a 200 by 100 image gets 0.5, measures 100 by 50 and loses 25 on each side.
            const double s = std::max(dentro.width() / imagen.width(), dentro.height() / imagen.height());
            const QSizeF tam(imagen.width() * s, imagen.height() * s);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRectF(dentro.center() - QPointF(tam.width() / 2, tam.height() / 2), tam), imagen);
        } else if (estadoImagen(i) == EstadoImagen::Fallida) {
            p.setPen(QColor::fromRgba(textoGris));
            p.setFont(iconos(28));
            p.drawText(dentro, Qt::AlignCenter, QString(QChar(glifoImagen)));
        }
        p.restore();
    }
}

void VisorImagenScreen::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || _galeria.isEmpty())
        return QWidget::mousePressEvent(evento);
    const QPointF punto = evento->position();
    // The tab and the thumbnails are tried before a drag can begin. Their branches return without
    // setting _pulsado, so moving the mouse after pressing them does not drag the page.
    if (rectPestana().contains(punto)) {
        alternarTira();
        return;
    }
    for (int i = 0; i < _galeria.size(); ++i)
        if (rectMiniatura(i).contains(punto)) {
            irA(i);
            return;
        }
    _pulsado = true;
    _arrastreHorizontal = false;
    _inicioArrastre = punto;
    _ultimoArrastre = punto;
}

void VisorImagenScreen::mouseMoveEvent(QMouseEvent* evento)
{
    if (!_pulsado)
        return QWidget::mouseMoveEvent(evento);
    using namespace VisorImagenScreenInterno;
    const QPointF punto = evento->position();
    const QPointF paso = punto - _ultimoArrastre;
    _ultimoArrastre = punto;
    // Cada paso de más de 6 hacia abajo esconde la tira y hacia arriba la enseña.
    const bool esconder = paso.y() > umbralArrastre && _tiraVisible;
    const bool ensenar = paso.y() < -umbralArrastre && !_tiraVisible;
    if (esconder || ensenar)
        alternarTira();
    // The matrix stores floats, so a scale of 1 is compared with a small tolerance. Above it,
    // dragging moves the image instead of changing page.
    if (escalaZoom() > 1.0 + 1e-6) {
        // Ampliada: la imagen se desplaza sin dejar ver fuera de su caja.
        const QRectF caja = cajaImagen();
        // Scaled by s, the box runs from tx to tx + width * s and has to cover 0 to width, which
        // puts tx between width * (1 - s) and 0. With width 400 and s 2.5, that is -600 to 0.
        const double s = escalaZoom();
        const double tx =
            std::clamp(static_cast<double>(_zoom(0, 3)) + paso.x(), caja.width() * (1 - s), 0.0);
        const double ty =
            std::clamp(static_cast<double>(_zoom(1, 3)) + paso.y(), caja.height() * (1 - s), 0.0);
        // A running transition would overwrite this shift on its next tick, so dragging cancels
        // it.
        _transicionZoom = false;
        _zoom(0, 3) = static_cast<float>(tx);
        _zoom(1, 3) = static_cast<float>(ty);
        update();
        return;
    }
    const QPointF total = punto - _inicioArrastre;
    // Needs more than 12 pixels and more sideways than vertical movement: (30, 10) starts a page
    // drag and (30, 40) does not. Once set, it holds until the button is released.
    if (!_arrastreHorizontal && std::abs(total.x()) > 12 && std::abs(total.x()) > std::abs(total.y()))
        _arrastreHorizontal = true;
    if (_arrastreHorizontal && width() > 0) {
        double dx = total.x();
        // En los extremos cede menos, y al soltar vuelve.
        if ((dx > 0 && _indiceActual == 0) || (dx < 0 && _indiceActual == _galeria.size() - 1))
            dx /= 3;
        // The slide also writes _posicion, so it is stopped before the drag takes over.
        _animPagina->detener();
        // Dragging right shows the previous page, hence the minus sign. At index 2 in a view 1000
        // wide, 250 to the right gives 1.75. On the first image, 300 counts as 100 and gives -0.1.
        _posicion = _indiceActual - dx / width();
        update();
    }
}

void VisorImagenScreen::mouseReleaseEvent(QMouseEvent* evento)
{
    if (!_pulsado || evento->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(evento);
    _pulsado = false;
    if (!_arrastreHorizontal)
        return;
    _arrastreHorizontal = false;
    // The full distance decides, without the reduction applied at the ends. In a view 1000 wide,
    // more than 200 changes page, and exactly 200 goes back.
    const double dx = evento->position().x() - _inicioArrastre.x();
    int destino = _indiceActual;
    if (dx < -width() * 0.2 && _indiceActual < _galeria.size() - 1)
        destino = _indiceActual + 1;
    else if (dx > width() * 0.2 && _indiceActual > 0)
        destino = _indiceActual - 1;
    // alPaginar changes the index but not _posicion, so the slide below starts where the drag left
    // the page. With an unchanged target, that same slide brings the page back.
    alPaginar(destino);
    _paginaDesde = _posicion;
    _paginaHasta = destino;
    _animPagina->adelante(0.0);
}

// Does not call the base handler, which would treat the event as another press and start a drag.
// The corner is subtracted because dobleTapZoom expects coordinates of the box.
void VisorImagenScreen::mouseDoubleClickEvent(QMouseEvent* evento)
{
    const QRectF caja = cajaImagen();
    if (evento->button() == Qt::LeftButton && !_galeria.isEmpty() && caja.contains(evento->position()))
        dobleTapZoom(evento->position() - caja.topLeft());
}

// Outside the box the event goes to the base class, which leaves it for the parent. Qt gives a
// positive delta when the wheel turns away from the user, while zoomConRueda reduces on positive
// values, hence the change of sign: 120 arrives as -120 and enlarges.
void VisorImagenScreen::wheelEvent(QWheelEvent* evento)
{
    if (_galeria.isEmpty() || !cajaImagen().contains(evento->position()))
        return QWidget::wheelEvent(evento);
    // Hacia quien mira (la rueda hacia abajo) aleja; hacia fuera acerca.
    zoomConRueda(evento->position(), -evento->angleDelta().y());
    evento->accept();
}
