/*
 * Builds the property rows of a card element, along with the widgets they use: style thumbnails, a
 * colour palette, a 3D model row and an initial view row. seccionTarjeta runs the row builders in
 * display order; each one copies the controller, the element id and the current values into
 * callbacks that its widgets receive through fijar. A user action goes back through `cambiar`,
 * which writes to the element by id, so the widgets never modify the card they show. Uploading an
 * image and choosing a model or a view are coroutines that check what they depend on again after
 * waiting. The thumbnails draw a restyled copy of the card, live while hovered or still animating
 * and from a stored image at rest.
 */
#include "SeccionTarjeta.h"

#include "CamposPropiedades.h"
#include "ContextoSeccion.h"
#include "EscrituraElemento.h"
#include "FilasElemento.h"
#include "FilasSencillas.h"
#include "FilasTipo.h"
#include "SeccionCarrusel.h"
#include "SeccionEfectosImagen.h"
#include "SeccionIcono.h"
#include "SeccionesPropiedades.h"
#include "VistaImagen.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Escena/ContextoPintura.h"
#include "Diagrama/Escena/MediosEstaticos.h"
#include "Diagrama/Escena/TarjetaDiagrama.h"
#include "Editor/Color/SelectorColor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"
#include "TokensTarjetaPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace TTar = TokensTarjetaPanel;

namespace SeccionTarjetaInterno {

constexpr IconoMaterial glifo3D{0xe84d};       // 3d_rotation
constexpr IconoMaterial glifoEncuadre{0xe3c2}; // crop_free
constexpr IconoMaterial glifoCruz{0xe5cd};     // close
constexpr IconoMaterial glifoPapelera{0xe872}; // delete
constexpr IconoMaterial glifoCheck{0xe5ca};    // check
// Passed to the text buttons of the model and view rows, which carry words and no glyph.
constexpr IconoMaterial glifoNinguno{0};

constexpr std::chrono::milliseconds duracionBorde{220};
constexpr std::chrono::milliseconds duracionCrecer{160};
constexpr std::chrono::milliseconds duracionMarca{160};
constexpr int radioMiniatura = 12;
constexpr int rellenoMiniatura = 6;
constexpr int separacionNombre = 5;
constexpr int separacionMiniaturas = 8;
constexpr int separacionFilas = 10;
constexpr int ladoMuestra = 28;
constexpr int separacionPaleta = 8;

// Milliseconds of the monotonic clock. The card view receives its entry, movement, exit and phase
// times on this one scale; a time taken from another clock would make its phases jump.
qint64 ahoraMs()
{
    return Reloj::actual().monotonoMs().count();
}

// A glyph is a character of the icon font, so font and text have to be set together. A QChar holds
// 16 bits, which limits this to codes up to 0xffff, as all those above are.
void ponerGlifo(QLabel* etiqueta, IconoMaterial icono, double tamano, QRgb color)
{
    etiqueta->setFont(IconoMaterial::fuente(tamano));
    etiqueta->setText(QString(QChar(icono.codigo())));
    Propiedades::colorEtiqueta(etiqueta, color);
}

using Controlador = QPointer<EditorDiagramaController>;

// `_cambiar`: la tarjeta guardada con el cambio, con la clave de agrupar que se dé.
constexpr Propiedades::EscrituraElemento<ElementoTarjeta> cambiar{};

// The parameters are taken by value because the coroutine goes on after its caller has returned:
// references would dangle at the first wait. The copy of `subir` also keeps the function alive
// while its result is pending.
QCoro::Task<void> subirImagenTarjeta(Controlador c, QString id, Propiedades::SubirImagenPanel subir)
{
    const std::optional<QString> url = co_await subir();
    // No address means there is nothing to save. The controller is a QPointer and may have become
    // null during the wait, so it has to be checked here and not just before starting.
    if (!url || !c)
        co_return;
    cambiar(c, id, {.imagen = *url});
}

QCoro::Task<void> elegirModeloTarjeta(Controlador c, QString id, Propiedades::ElegirModelo3D elegir)
{
    const std::optional<QString> modelo = co_await elegir();
    if (!modelo || !c)
        co_return;
    cambiar(c, id, {.modelo3D = *modelo});
}

// Los hijos en filas que se parten: `separacion` entre ellos en los dos sentidos, centrados en alto por fila.
int colocarEnFilas(const QList<QWidget*>& hijos, int ancho, int separacion, bool mover)
{
    // x and y mark the next free spot and altoFila is the tallest child of the row so far.
    // Children wait in `fila` until the row closes, because centring them needs the final height
    // of the row: a child 24 high in a row of 28 goes down 2.
    int x = 0, y = 0, altoFila = 0;
    QList<std::pair<QWidget*, QPoint>> fila;
    const auto cerrar = [&] {
        for (auto& [w, p] : fila)
            if (mover)
                w->setGeometry(
                    QRect(QPoint(p.x(), y + (altoFila - w->sizeHint().height()) / 2), w->sizeHint()));
        fila.clear();
    };
    for (QWidget* w : hijos) {
        const QSize s = w->sizeHint();
        // With a width of 100, a separation of 8 and children of 28 by 28, x takes the values 0,
        // 36 and 72; the third ends exactly at 100 and still fits. The fourth would start at 108,
        // so the row closes and it goes to y = 36. Requiring x > 0 leaves a child wider than the
        // whole row in a row of its own instead of closing an empty one.
        if (x > 0 && x + s.width() > ancho) {
            cerrar();
            y += altoFila + separacion;
            x = 0;
            altoFila = 0;
        }
        fila.append({w, QPoint(x, 0)});
        x += s.width() + separacion;
        altoFila = std::max(altoFila, s.height());
    }
    // The loop closes a row when the next child doesn't fit, so the last one is still open here.
    // Without children the result is 0.
    cerrar();
    return y + altoFila;
}

} // namespace SeccionTarjetaInterno

namespace STarI = SeccionTarjetaInterno;

namespace Propiedades {

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

std::shared_ptr<const ElementoTarjeta> copiaMiniaturaTarjeta(const ElementoTarjeta& tarjeta,
                                                             EstiloTarjeta estilo)
{
    // The copy takes the fixed card size of the thumbnails, so the six styles are compared at the
    // same proportions whatever the size of the real card. Hover animation is forced on so that
    // the thumbnails move even when the card has it switched off. The original stays as it was.
    const Marco marco =
        tarjeta.marco().copyWith({.ancho = MiniaturaViva::anchoTarjeta, .alto = MiniaturaViva::altoTarjeta});
    return tarjeta.copyWith({.comunes = {.marco = marco}, .estilo = estilo, .animarAlPasar = true});
}

// The order is that of the grid: SelectorEstiloTarjeta creates one thumbnail per entry and pairs
// them by index. Its height is calculated for two rows of three, so a seventh style would also
// need a change there.
const QList<EstiloTarjeta>& estilosTarjeta()
{
    static const QList<EstiloTarjeta> estilos{EstiloTarjeta::ola,     EstiloTarjeta::degradado,
                                              EstiloTarjeta::cristal, EstiloTarjeta::minimal,
                                              EstiloTarjeta::foto,    EstiloTarjeta::noche};
    return estilos;
}

// The comparison is exact and includes alpha, since QRgb carries it: a palette colour with another
// opacity counts as outside.
bool colorFueraDePaleta(QRgb color)
{
    for (const ColorPaletaTarjeta& p : paletaTarjeta())
        if (p.color == color)
            return false;
    return true;
}

// ─── MiniaturaViva ─────────────────────────────────────────────────────────────────────────────

MiniaturaViva::MiniaturaViva(QWidget* padre)
    : QWidget(padre), _contexto(MediosEstaticos::sobre(ContextoDiagrama::estatico())),
      _ticker(new TickerFotogramas(this))
{
    // Without tracking, Qt sends movements just while a button is held down, and the card would
    // not follow a pointer that merely passes over it.
    setMouseTracking(true);
    // The context's function can be called when the widget no longer exists; the guarded pointer
    // is null by then and the call does nothing.
    QPointer<MiniaturaViva> yo(this);
    // Lo que llega tarde (la imagen del centro) pide otra imagen de reposo.
    _contexto.repintar = [yo] {
        if (yo) {
            yo->_sucio = true;
            yo->update();
        }
    };
    // Each frame asks for a repaint, and the ticker stops once the card is at rest. The repaint is
    // requested before stopping, so one last paintEvent runs and swaps the final frame for the
    // stored image. It is paintEvent that starts the ticker again.
    connect(_ticker, &TickerFotogramas::fotograma, this, [this] {
        update();
        if (!enVivo())
            _ticker->detener();
    });
}

MiniaturaViva::~MiniaturaViva()
{
    // La vista guarda el contexto por referencia: se va antes que él.
    _vista.reset();
}

void MiniaturaViva::fijar(const std::shared_ptr<const ElementoTarjeta>& origen, EstiloTarjeta estilo)
{
    // This compares the pointer and not the content: the card is shared as const, so a modified
    // one is expected to arrive as another object. Leaving early keeps a running animation and the
    // stored image when the panel is refreshed with the same card.
    if (origen == _origen && _estilo == estilo)
        return;
    _origen = origen;
    _estilo = estilo;
    // The old view goes even when `origen` is null; with no view, paintEvent draws nothing and the
    // pointer events are ignored.
    _vista.reset();
    if (origen) {
        auto copia = copiaMiniaturaTarjeta(*origen, estilo);
        const QRectF caja(QPointF(), QSizeF(anchoTarjeta, altoTarjeta));
        _vista = std::make_unique<TarjetaDiagrama>(
            caja, TarjetaDiagrama::Entradas{.tarjeta = copia, .interactiva = true, .siempreAnimada = true},
            _contexto, STarI::ahoraMs());
    }
    _sucio = true;
    update();
}

// Both conditions are needed. With the pointer still over the card its phase may have settled, but
// it must keep answering to movement; once the pointer has left, the phase can take a while to
// return to the resting one, and cutting it short would show a jump.
bool MiniaturaViva::enVivo() const
{
    if (!_vista)
        return false;
    const qint64 ahora = STarI::ahoraMs();
    return _vista->encima() || _vista->faseEn(ahora) != FaseTarjeta{};
}

// The smaller of the two ratios, so that the whole card fits: with 0.5 across and 0.4 down the
// scale is 0.4, and the width left over is split between the two sides.
double MiniaturaViva::escala() const
{
    return std::min(width() / anchoTarjeta, height() / altoTarjeta);
}

// The inverse of the transformation in pintarTarjeta, so the two have to change together or the
// card will react away from the pointer. With a scale of 0.5 and a left margin of 10, x = 60 in
// the widget is (60 - 10) / 0.5 = 100 in the card. A widget with no size gives scale 0, and the
// early exit avoids dividing by it.
QPointF MiniaturaViva::enTarjeta(QPointF punto) const
{
    const double s = escala();
    if (s <= 0)
        return {};
    const QPointF origen((width() - anchoTarjeta * s) / 2, (height() - altoTarjeta * s) / 2);
    return (punto - origen) / s;
}

// The caller must make sure there is a view, because it is used here without checking. At rest the
// default phase is painted instead of that of the current moment, so the stored image doesn't
// depend on when it was made.
void MiniaturaViva::pintarTarjeta(QPainter& p, bool reposo)
{
    const double s = escala();
    p.save();
    // The margin is in widget pixels, so the translation goes before the scale; the other way
    // round the margin would be scaled too and the card would be off centre.
    p.translate((width() - anchoTarjeta * s) / 2, (height() - altoTarjeta * s) / 2);
    p.scale(s, s);
    ContextoPintura contexto;
    contexto.diagrama = &_contexto;
    contexto.tiempoMs = STarI::ahoraMs();
    contexto.sinCaches = true;
    const FaseTarjeta fase = reposo ? FaseTarjeta{} : _vista->faseEn(contexto.tiempoMs);
    _vista->pintarEnFase(p, fase, contexto);
    p.restore();
}

void MiniaturaViva::paintEvent(QPaintEvent*)
{
    if (!_vista || width() <= 0 || height() <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Live, the card is painted straight to the screen and the stored image is left alone. The
    // ticker starts here, which is why a plain update() from a pointer event is enough to set the
    // animation going.
    if (enVivo()) {
        pintarTarjeta(p, false);
        if (!_ticker->activo())
            _ticker->iniciar();
        return;
    }
    // The image is kept in physical pixels: a widget of 200 by 100 on a screen at 1.5 needs 300 by
    // 150. Comparing that size also redraws it when the widget moves to a screen with another
    // ratio, even if nothing marked it as dirty.
    const qreal dpr = devicePixelRatioF();
    if (_sucio || _reposo.size() != size() * dpr) {
        _reposo = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
        // Set before opening the painter, so that pintarTarjeta can work in the same logical
        // coordinates as on the screen.
        _reposo.setDevicePixelRatio(dpr);
        // A new QImage has undefined content; without this fill, whatever was in memory would show
        // around the card.
        _reposo.fill(Qt::transparent);
        QPainter q(&_reposo);
        q.setRenderHint(QPainter::Antialiasing);
        q.setRenderHint(QPainter::SmoothPixmapTransform);
        pintarTarjeta(q, true);
        _sucio = false;
        // Counts the images made at rest, not the live frames, so it tells whether the stored
        // image is being reused.
        ++_dibujos;
    }
    p.drawImage(QPointF(), _reposo);
}

void MiniaturaViva::resizeEvent(QResizeEvent*)
{
    _sucio = true;
}

void MiniaturaViva::enterEvent(QEnterEvent* evento)
{
    // The view works in its own coordinates, hence the conversion. The update() that follows is
    // what starts the loop: paintEvent finds the card live and turns the ticker on.
    if (_vista) {
        _vista->entrar(enTarjeta(evento->position()), STarI::ahoraMs());
        update();
    }
}

void MiniaturaViva::mouseMoveEvent(QMouseEvent* evento)
{
    if (_vista && _vista->encima()) {
        _vista->mover(enTarjeta(evento->position()), STarI::ahoraMs());
        update();
    }
}

void MiniaturaViva::leaveEvent(QEvent*)
{
    if (_vista) {
        // Leaving doesn't stop the ticker. The card goes on being painted live until its phase is
        // back at rest, and then the ticker's own handler stops it.
        _vista->salir(STarI::ahoraMs());
        update();
    }
}

// ─── MiniaturaEstilo ───────────────────────────────────────────────────────────────────────────

MiniaturaEstilo::MiniaturaEstilo(QWidget* padre)
    : QWidget(padre), _viva(new MiniaturaViva(this)),
      _nombre(etiquetaPanel(Tokens::fuente(11.5, 500), TTar::texto, this)),
      _marca(new Animacion(STarI::duracionBorde, this))
{
    setCursor(Qt::PointingHandCursor);
    _nombre->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _nombre->setAlignment(Qt::AlignHCenter);
    _viva->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    connect(_marca, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

// The height of the card at that width, rounded, plus 6 of padding above and below, then 5 of gap
// and one line of text. The line is measured in the 700 weight used for the chosen style, so the
// name has room in either weight. It is static because the selector needs the height before
// placing its thumbnails.
int MiniaturaEstilo::altoPara(int ancho)
{
    const int caja =
        static_cast<int>(std::round(MiniaturaViva::altoTarjeta * ancho / MiniaturaViva::anchoTarjeta)) +
        2 * STarI::rellenoMiniatura;
    return caja + STarI::separacionNombre + QFontMetrics(Tokens::fuente(11.5, 700)).height();
}

void MiniaturaEstilo::fijar(const std::shared_ptr<const ElementoTarjeta>& tarjeta, EstiloTarjeta estilo,
                            bool actual, std::function<void()> alPulsar)
{
    _estilo = estilo;
    _alPulsar = std::move(alPulsar);
    const QString ayuda = ayudaEstiloTarjeta(estilo);
    if (toolTip() != ayuda)
        setToolTip(ayuda);
    _viva->setToolTip(ayuda);
    _viva->fijar(tarjeta, estilo);
    // The widget may not have its final width yet, so at least 10 is assumed. colocar shortens the
    // name again on each resize, starting from the full one and not from the text already cut.
    _nombre->setText(_nombre->fontMetrics().elidedText(nombreEstiloTarjeta(estilo), Qt::ElideRight,
                                                       std::max(10, width())));
    // The second condition also compares the weight the label really has. For Qt bold means
    // heavier than 500, so the 500 of a style that isn't chosen counts as normal and the 700 of
    // the chosen one as bold. When both agree, the animation is not touched.
    if (actual != _actual || _nombre->font().bold() != actual) {
        _actual = actual;
        _nombre->setFont(Tokens::fuente(11.5, actual ? 700 : 500));
        colorEtiqueta(_nombre, actual ? TTar::acento : TTar::texto);
        actual ? _marca->adelante() : _marca->atras();
    }
}

void MiniaturaEstilo::colocar()
{
    // The box takes what the name leaves: with a height of 120 and a label of 15, 120 - 5 - 15 =
    // 100, and the thumbnail inside is 100 - 12 = 88 high. paintEvent repeats this calculation to
    // draw the frame, so a change in one has to be made in the other.
    const int caja = height() - STarI::separacionNombre - _nombre->sizeHint().height();
    _viva->setGeometry(STarI::rellenoMiniatura, STarI::rellenoMiniatura,
                       width() - 2 * STarI::rellenoMiniatura, caja - 2 * STarI::rellenoMiniatura);
    _nombre->setGeometry(0, caja + STarI::separacionNombre, width(), _nombre->sizeHint().height());
    _nombre->setText(
        _nombre->fontMetrics().elidedText(nombreEstiloTarjeta(_estilo), Qt::ElideRight, width()));
}

void MiniaturaEstilo::resizeEvent(QResizeEvent*)
{
    colocar();
}

void MiniaturaEstilo::paintEvent(QPaintEvent*)
{
    const double m = _marca->valorCurvado();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int caja = height() - STarI::separacionNombre - _nombre->sizeHint().height();
    // The border goes from 1 to 2 as the style becomes the chosen one. A pen is centred on its
    // outline, so the rectangle shrinks by half the thickness; halfway through, 1.5 thick and 0.75
    // inwards. Otherwise the outer half would be cut off at the edge of the widget.
    const double grosor = 1 + m;
    const QRectF r = QRectF(0, 0, width(), caja).adjusted(grosor / 2, grosor / 2, -grosor / 2, -grosor / 2);
    QLinearGradient fondo(r.topLeft(), r.bottomRight());
    fondo.setColorAt(0, QColor::fromRgba(TTar::fondoMiniaturaArriba));
    fondo.setColorAt(1, QColor::fromRgba(TTar::fondoMiniaturaAbajo));
    const QColor borde = Tokens::mezclar(TTar::bordeMiniatura, TTar::acento, m);
    p.setPen(QPen(borde, grosor));
    p.setBrush(fondo);
    p.drawRoundedRect(r, STarI::radioMiniatura, STarI::radioMiniatura);
}

void MiniaturaEstilo::mouseReleaseEvent(QMouseEvent* evento)
{
    // Acts on release and with the pointer still inside, so pressing and then dragging out cancels
    // the choice.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && _alPulsar) {
        // Called through a copy because choosing can refresh the panel and make fijar replace
        // `_alPulsar` while it is still running, which would destroy the function in use. The
        // other callbacks of these widgets are copied before the call for the same reason.
        const auto pulsar = _alPulsar;
        pulsar();
    }
}

// ─── SelectorEstiloTarjeta ─────────────────────────────────────────────────────────────────────

SelectorEstiloTarjeta::SelectorEstiloTarjeta(QWidget* padre) : QWidget(padre)
{
    // The thumbnails are created once and fijar reuses them, so their views and stored images
    // survive a refresh of the panel.
    for (int i = 0; i < estilosTarjeta().size(); ++i)
        _miniaturas.append(new MiniaturaEstilo(this));
    QSizePolicy politica(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Layouts ask for heightForWidth when the policy announces it; without this flag the grid
    // would keep the height meant for a width of 300.
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

void SelectorEstiloTarjeta::fijar(const std::shared_ptr<const ElementoTarjeta>& tarjeta,
                                  std::function<void(EstiloTarjeta)> alElegir)
{
    _alElegir = std::move(alElegir);
    const QList<EstiloTarjeta>& estilos = estilosTarjeta();
    for (int i = 0; i < estilos.size(); ++i) {
        const EstiloTarjeta e = estilos[i];
        // Without a card no thumbnail is marked, and each one receives a null origin and stays
        // blank.
        _miniaturas[i]->fijar(tarjeta, e, tarjeta && tarjeta->estilo() == e, [this, e] {
            if (_alElegir) {
                const auto elegir = _alElegir;
                elegir(e);
            }
        });
    }
}

int SelectorEstiloTarjeta::dibujosReposo() const
{
    int n = 0;
    for (const MiniaturaEstilo* m : _miniaturas)
        n += m->viva()->dibujosReposo();
    return n;
}

int SelectorEstiloTarjeta::heightForWidth(int ancho) const
{
    // Three columns with two gaps of 8: for a width of 300, (300 - 16) / 3 gives 94, the remainder
    // being dropped. The minimum of 1 avoids zero or negative widths in a very narrow panel.
    const int w = std::max(1, (ancho - 2 * STarI::separacionMiniaturas) / 3);
    return 2 * MiniaturaEstilo::altoPara(w) + STarI::separacionFilas;
}

QSize SelectorEstiloTarjeta::sizeHint() const
{
    return {300, heightForWidth(300)};
}

void SelectorEstiloTarjeta::resizeEvent(QResizeEvent*)
{
    // The same division as in heightForWidth; if they differed, the second row would not fit the
    // height that was asked for. At a width of 300, index 4 is row 1, column 1, and starts at x =
    // 94 + 8 = 102.
    const int w = std::max(1, (width() - 2 * STarI::separacionMiniaturas) / 3);
    const int h = MiniaturaEstilo::altoPara(w);
    for (int i = 0; i < _miniaturas.size(); ++i) {
        const int fila = i / 3, columna = i % 3;
        _miniaturas[i]->setGeometry(columna * (w + STarI::separacionMiniaturas),
                                    fila * (h + STarI::separacionFilas), w, h);
    }
}

// ─── MuestraPaleta ─────────────────────────────────────────────────────────────────────────────

MuestraPaleta::MuestraPaleta(QString nombre, QRgb color, QWidget* padre)
    : QWidget(padre), _color(color), _crecer(new Animacion(STarI::duracionCrecer, this)),
      _marca(new Animacion(STarI::duracionMarca, this))
{
    setToolTip(nombre);
    // The swatch shows nothing but a colour, so its name has to reach screen readers this way.
    setAccessibleName(nombre);
    setCursor(Qt::PointingHandCursor);
    _crecer->setCurva(Curva::salidaCubica());
    connect(_crecer, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_marca, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

// Size and mark are animated separately: the size answers to the pointer or to being the current
// colour, the mark just to the latter. That is why the current swatch stays large when the pointer
// leaves it.
void MuestraPaleta::animar()
{
    (_encima || _actual) ? _crecer->adelante() : _crecer->atras();
    _actual ? _marca->adelante() : _marca->atras();
}

void MuestraPaleta::fijar(bool actual, std::function<void()> alPulsar)
{
    // The function is replaced even if the state is the same, because the new one may carry other
    // data; the animations move just when the state changes.
    _alPulsar = std::move(alPulsar);
    if (actual != _actual) {
        _actual = actual;
        animar();
    }
}

void MuestraPaleta::enterEvent(QEnterEvent*)
{
    _encima = true;
    animar();
}

void MuestraPaleta::leaveEvent(QEvent*)
{
    _encima = false;
    animar();
}

void MuestraPaleta::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && _alPulsar) {
        const auto pulsar = _alPulsar;
        pulsar();
    }
}

void MuestraPaleta::paintEvent(QPaintEvent*)
{
    const double g = _crecer->valorCurvado();
    const double m = _marca->valorCurvado();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // 28 at rest and 28 × 1.12 = 31.36 fully grown, from the centre. Only the drawn circle
    // changes, not the geometry of the widget, so its neighbours don't shift.
    const double lado = STarI::ladoMuestra * (1 + 0.12 * g);
    const QPointF centro = QRectF(rect()).center();
    const QRectF circulo(centro.x() - lado / 2, centro.y() - lado / 2, lado, lado);
    // La sombra: de su color al 60 % siendo el actual, negra al 12 % si no.
    QColor sombra = QColor::fromRgba(_color);
    sombra.setAlphaF(static_cast<float>(TTar::alfaSombraElegida * m));
    const QColor sombraReposo = QColor::fromRgba(TTar::sombraMuestra);
    p.setPen(Qt::NoPen);
    // Three ellipses imitate the blur, from the largest to the smallest so that they build up
    // towards the centre. Their opacity is divided by 4, 3 and 2, and the outermost extends 3 at
    // rest and 6 when chosen, all of them moved down 1.
    for (int i = 3; i >= 1; --i) {
        QColor s = m > 0.5 ? sombra : sombraReposo;
        s.setAlphaF(s.alphaF() / static_cast<float>(i + 1));
        p.setBrush(s);
        const double extra = i * (1 + m);
        p.drawEllipse(circulo.adjusted(-extra, -extra + 1, extra, extra + 1));
    }
    p.setBrush(QColor::fromRgba(_color));
    // At rest the pen is still the empty one set for the shadow, so no ring is drawn. As the mark
    // appears, the white ring fades in with the same opacity as the tick.
    if (m > 0) {
        QColor blanco = QColor::fromRgba(TTar::blanco);
        blanco.setAlphaF(static_cast<float>(m));
        p.setPen(QPen(blanco, 3));
    }
    // The inset is half of the ring's 3, which keeps its outer edge on the circle. It applies at
    // rest as well, so a swatch of 28 paints 25 of colour and doesn't change size when the ring
    // comes in.
    p.drawEllipse(circulo.adjusted(1.5, 1.5, -1.5, -1.5));
    if (m > 0) {
        QColor marca = QColor::fromRgba(TTar::blanco);
        marca.setAlphaF(static_cast<float>(m));
        STarI::glifoCheck.pintar(p, circulo, 14, marca);
    }
}

// ─── PaletaTarjeta ─────────────────────────────────────────────────────────────────────────────

PaletaTarjeta::PaletaTarjeta(QWidget* padre)
    : QWidget(padre), _otro(new MuestraColor(
                          std::nullopt,
                          [this](std::optional<QRgb> color) {
                              // Cerrar el selector sin elegir no dice nada.
                              if (color && _alElegir) {
                                  // The member is read when a colour arrives and not when the
                                  // swatch is built, when it is still empty; that way it is the
                                  // last function given to fijar that runs.
                                  const auto elegir = _alElegir;
                                  elegir(*color);
                              }
                          },
                          false, 24, this))
{
    for (const ColorPaletaTarjeta& c : paletaTarjeta())
        _muestras.append(new MuestraPaleta(c.nombre, c.color, this));
    _otro->setToolTip(u"Otro color"_s);
    QSizePolicy politica(QSizePolicy::Expanding, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

void PaletaTarjeta::fijar(QRgb actual, std::function<void(QRgb)> alElegir)
{
    _alElegir = std::move(alElegir);
    for (MuestraPaleta* m : _muestras) {
        const QRgb color = m->color();
        m->fijar(m->color() == actual, [this, color] {
            if (_alElegir) {
                const auto elegir = _alElegir;
                elegir(color);
            }
        });
    }
    // The swatch takes the current colour even if it is one of the palette. The ring is decided
    // with the same exact comparison as the marks: either some palette swatch is marked or the
    // ring is drawn.
    _otro->setColor(actual);
    const bool anillo = colorFueraDePaleta(actual);
    if (anillo != _anillo) {
        _anillo = anillo;
        update();
    }
}

// Measures and places with the same code, so that both wrap alike. With `mover` false it touches
// no child and just returns the height.
int PaletaTarjeta::colocar(int ancho, bool mover)
{
    QList<QWidget*> hijos;
    for (MuestraPaleta* m : _muestras)
        hijos.append(m);
    // "Otro color" va con su anillo de 2 alrededor: su sitio es 4 más ancho.
    auto* hueco = _otro;
    hijos.append(hueco);
    const int alto = STarI::colocarEnFilas(hijos, ancho, STarI::separacionPaleta, mover);
    // The 2 that the ring takes up above and below.
    return alto + 4;
}

int PaletaTarjeta::heightForWidth(int ancho) const
{
    // Removing const is harmless to the state here because `mover` is false and the call just
    // measures.
    return const_cast<PaletaTarjeta*>(this)->colocar(ancho, false);
}

QSize PaletaTarjeta::sizeHint() const
{
    return {300, heightForWidth(300)};
}

void PaletaTarjeta::resizeEvent(QResizeEvent*)
{
    // Lays out in the width that remains without the 2 of margin on each side, and the loop below
    // then moves the children by that margin. colocar has to go first: it sets the positions from
    // zero each time, and without it the 2 would add up with each resize.
    colocar(width() - 4, true);
    // El anillo deja 2 alrededor de la muestra: se corre todo 2.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->move(w->pos() + QPoint(2, 2));
}

void PaletaTarjeta::paintEvent(QPaintEvent*)
{
    if (!_anillo)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(TTar::anilloOtroColor), 2));
    p.setBrush(Qt::NoBrush);
    // Drawn by the palette because a child widget can't paint outside its own rectangle. It
    // follows the geometry that resizeEvent has given to the swatch.
    p.drawEllipse(QRectF(_otro->geometry()).adjusted(-2, -2, 2, 2));
}

// ─── FilaModeloTarjeta ─────────────────────────────────────────────────────────────────────────

FilaModeloTarjeta::FilaModeloTarjeta(QWidget* padre)
    : QWidget(padre), _icono(new QLabel(this)),
      _nombre(etiquetaPanel(Tokens::fuente(13, 500), TTar::texto, this)),
      _elegir(new BotonTextoPanel(STarI::glifoNinguno, u"Elegir"_s, TTar::acento, this)),
      _cambiar(new BotonTextoPanel(STarI::glifoNinguno, u"Cambiar"_s, TTar::acento, this)),
      _quitar(new Accion(STarI::glifoPapelera, u"Quitar"_s, {}, false, true, this))
{
    // With the width ignored, a long model name doesn't widen the panel: the label takes what the
    // buttons leave, and never less than 20.
    _nombre->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _nombre->setMinimumWidth(20);
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(10, 6, 6, 6);
    capa->setSpacing(8);
    capa->addWidget(_icono);
    capa->addWidget(_nombre, 1);
    capa->addWidget(_elegir);
    capa->addWidget(_cambiar);
    capa->addWidget(_quitar);
    // Both buttons do the same and fijar shows one or the other. The function is looked up at the
    // moment of the click, so connecting them once in the constructor is enough.
    const auto elegir = [this] {
        if (_alElegir) {
            const auto e = _alElegir;
            e();
        }
    };
    _elegir->fijar(elegir);
    _cambiar->fijar(elegir);
}

void FilaModeloTarjeta::fijar(const QString& modelo, std::function<void()> elegir,
                              std::function<void()> quitar)
{
    _alElegir = std::move(elegir);
    _alQuitar = std::move(quitar);
    // An empty address means there is no model: the row turns grey and offers to choose one
    // instead of changing it.
    const bool con = !modelo.isEmpty();
    STarI::ponerGlifo(_icono, STarI::glifo3D, 20, con ? TTar::acento : TTar::gris);
    const QString nombre = con ? nombreDeDireccion(modelo) : u"Sin modelo"_s;
    // The tooltip keeps the whole name, since the visible one may be cut.
    _nombre->setToolTip(nombre);
    _nombre->setText(
        _nombre->fontMetrics().elidedText(nombre, Qt::ElideRight, std::max(20, _nombre->width())));
    colorEtiqueta(_nombre, con ? TTar::texto : TTar::gris);
    _elegir->setVisible(!con);
    _cambiar->setVisible(con);
    _elegir->setEnabled(static_cast<bool>(_alElegir));
    _cambiar->setEnabled(static_cast<bool>(_alElegir));
    // Without a function for choosing, the button that is showing remains in sight but disabled,
    // and its tooltip gives the reason.
    if (!_alElegir) {
        _elegir->setToolTip(QString::fromUtf8(sinBibliotecaModelos3D));
        _cambiar->setToolTip(QString::fromUtf8(sinBibliotecaModelos3D));
    }
    // An empty function hides the button; filasCentro passes it that way when there is no model to
    // remove.
    _quitar->setVisible(static_cast<bool>(_alQuitar));
    _quitar->fijar(
        STarI::glifoPapelera, u"Quitar"_s,
        [this] {
            if (_alQuitar) {
                const auto q = _alQuitar;
                q();
            }
        },
        false, true);
}

void FilaModeloTarjeta::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TTar::fondoFila));
    p.drawRoundedRect(QRectF(rect()), 10, 10);
}

// ─── FilaVistaTarjeta ──────────────────────────────────────────────────────────────────────────

FilaVistaTarjeta::FilaVistaTarjeta(QWidget* padre)
    : QWidget(padre), _icono(new QLabel(this)),
      _texto(etiquetaPanel(Tokens::fuente(13, 500), TTar::texto, this)),
      _automatica(new Accion(STarI::glifoCruz, u"Volver al encuadre automático"_s, {}, false, false, this)),
      _elegir(new BotonTextoPanel(STarI::glifoNinguno, u"Elegir"_s, TTar::acento, this))
{
    _texto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(10, 6, 6, 6);
    capa->setSpacing(8);
    capa->addWidget(_icono);
    capa->addWidget(_texto, 1);
    capa->addWidget(_automatica);
    capa->addWidget(_elegir);
    // The task that abrir returns is not kept. A QCoro task starts as soon as it is called and
    // continues although its handle is destroyed, so the dialog's result still arrives.
    _elegir->fijar([this] { abrir(); });
}

void FilaVistaTarjeta::fijar(const std::shared_ptr<const ElementoTarjeta>& tarjeta,
                             ElegirVistaInicial3D elegirVista,
                             std::function<void(std::optional<VistaCamara>)> alCambiar)
{
    _tarjeta = tarjeta;
    _elegirVista = std::move(elegirVista);
    _alCambiar = std::move(alCambiar);
    // Two independent things: having a model decides the icon's colour and whether a view can be
    // chosen, while having a saved view decides the text and the button for going back to the
    // automatic one.
    const bool conModelo = tarjeta && !tarjeta->modelo3D().isEmpty();
    const bool elegida = tarjeta && tarjeta->vista3D().has_value();
    STarI::ponerGlifo(_icono, STarI::glifoEncuadre, 20, conModelo ? TTar::acento : TTar::gris);
    _texto->setText(elegida ? u"Vista inicial elegida"_s : u"Vista inicial: automática"_s);
    _automatica->setVisible(elegida);
    _automatica->fijar(STarI::glifoCruz, u"Volver al encuadre automático"_s, [this] {
        if (_alCambiar) {
            const auto c = _alCambiar;
            c(std::nullopt);
        }
    });
    _elegir->setEnabled(conModelo && _elegirVista);
}

QCoro::Task<void> FilaVistaTarjeta::abrir()
{
    // The same conditions that enable the button in fijar, checked on what the row holds at the
    // time of the click.
    if (!_tarjeta || _tarjeta->modelo3D().isEmpty() || !_elegirVista)
        co_return;
    QPointer<FilaVistaTarjeta> yo(this);
    // This shared pointer lives in the coroutine for as long as it waits, so the model handed to
    // the dialog stays alive even if the row receives another card in the meantime.
    const std::shared_ptr<const Elemento3D> modelo = _tarjeta->elemento3D();
    if (!modelo)
        co_return;
    // A local copy, because fijar may replace the member while the dialog is open.
    const ElegirVistaInicial3D elegir = _elegirVista;
    auto dialogo = elegir(*modelo);
    const std::optional<VistaCamara> vista = co_await std::move(dialogo);
    // Sin vista, nada se dice.
    if (!yo || !vista || !_alCambiar)
        co_return;
    const auto c = _alCambiar;
    c(*vista);
}

void FilaVistaTarjeta::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TTar::fondoFila));
    p.drawRoundedRect(QRectF(rect()), 10, 10);
}

// ─── La sección ────────────────────────────────────────────────────────────────────────────────

namespace FilasSeccionTarjeta {

using Tarjeta = std::shared_ptr<const ElementoTarjeta>;

// "CONTENIDO": el título (con el foco del texto del panel) y la descripción.
void filasContenido(ConstructorFilas& f, const ContextoSeccion& contexto, const Tarjeta& t)
{
    using STarI::cambiar;
    // Controller and id are copied into the callbacks, which run long after this function has
    // returned and its references are gone. The id is used to write, so the callbacks don't hold
    // on to an old card in order to change it.
    const STarI::Controlador c = contexto.controlador;
    const QString id = t->id();
    QPointer<FocoTextoEditor> foco = contexto.acciones.focoTexto;
    f.titulo(u"CONTENIDO"_s);
    // The key includes the id, so the fields of two cards never share one; rows such as the styles
    // or the palette use a fixed key instead.
    f.anadir<CampoTexto>(
        u"tarjeta_titulo_"_s + id, [] { return new CampoTexto(u"Título"_s, QString(), {}, false, true); },
        [c, id, foco, titulo = t->titulo()](CampoTexto& w) {
            // All the changes to this title pass the same grouping key, and the description uses a
            // different one, so typing in one field is not grouped with typing in the other.
            w.fijar(titulo,
                    [c, id](const QString& nuevo) { cambiar(c, id, {.titulo = nuevo}, u"tit_"_s + id); });
            // The focus object is optional and is held weakly, so it may be missing by the time
            // the row is filled in.
            if (foco)
                foco->adjuntar(w.editor(), id);
        });
    f.espacio(8);
    f.anadir<CampoTexto>(
        u"tarjeta_descripcion_"_s + id,
        [] { return new CampoTexto(u"Descripción"_s, QString(), {}, true, true); },
        [c, id, descripcion = t->descripcion()](CampoTexto& w) {
            w.fijar(descripcion, [c, id](const QString& nuevo) {
                cambiar(c, id, {.descripcion = nuevo}, u"desc_"_s + id);
            });
        });
    f.espacio(16);
}

// "ESTILO": los estilos en miniatura y la ayuda del elegido.
void filasEstilo(ConstructorFilas& f, const ContextoSeccion& contexto, const Tarjeta& t)
{
    using STarI::cambiar;
    const STarI::Controlador c = contexto.controlador;
    const QString id = t->id();
    f.titulo(u"ESTILO"_s);
    f.anadir<SelectorEstiloTarjeta>(
        u"tarjeta_estilos"_s, [] { return new SelectorEstiloTarjeta; },
        [c, id, t](SelectorEstiloTarjeta& w) {
            // The whole card is passed, not just its style, because each thumbnail draws a copy of
            // it with its own texts and colours.
            w.fijar(t, [c, id](EstiloTarjeta e) { cambiar(c, id, {.estilo = e}); });
        });
    f.espacio(8);
    f.anadir<Ayuda>(
        u"tarjeta_ayuda_estilo"_s, [] { return new Ayuda(QString()); },
        [texto = ayudaEstiloTarjeta(t->estilo())](Ayuda& w) { w.fijarTexto(texto); });
    f.espacio(16);
}

// "EN EL CENTRO": la imagen con su ajuste, o el modelo 3D con su vista y su giro.
void filasCentro(ConstructorFilas& f, const ContextoSeccion& contexto, const Tarjeta& t)
{
    using STarI::cambiar;
    const STarI::Controlador c = contexto.controlador;
    const QString id = t->id();
    f.titulo(u"EN EL CENTRO"_s);
    f.anadir<Fila>(
        u"tarjeta_centro"_s, [] { return new Fila(u"Mostrar"_s, new Segmentado(QVariant(), {}, {})); },
        [c, id, centro = t->centro()](Fila& w) {
            // The control is created empty and gets its options here. The enumeration travels as
            // an integer inside the QVariant, and the callback turns it back with the reverse
            // conversion.
            static_cast<Segmentado*>(w.control())
                ->fijar(
                    static_cast<int>(centro),
                    {{static_cast<int>(CentroTarjeta::imagen), nombreCentroTarjeta(CentroTarjeta::imagen)},
                     {static_cast<int>(CentroTarjeta::modelo3d),
                      nombreCentroTarjeta(CentroTarjeta::modelo3d)}},
                    [c, id](const QVariant& v) {
                        cambiar(c, id, {.centro = static_cast<CentroTarjeta>(v.toInt())});
                    });
        });
    f.espacio(10);
    // Just one of the two groups of rows exists at a time; changing the centre changes which ones
    // are built, not merely which ones are visible.
    if (t->centro() == CentroTarjeta::imagen) {
        const SubirImagenPanel subir = urlDeSubida(contexto.acciones.subirImagen);
        f.anadir<VistaImagen>(
            u"tarjeta_imagen"_s, [] { return new VistaImagen; },
            [c, id, subir, imagen = t->imagen()](VistaImagen& w) {
                // Each function stays empty when its action isn't possible: no upload without a
                // way to upload, no removal without an image. Removing is saving an empty address,
                // and that same empty address is shown as having no image.
                std::function<void()> subirla, quitarla;
                if (subir)
                    subirla = [c, id, subir] { STarI::subirImagenTarjeta(c, id, subir); };
                if (!imagen.isEmpty())
                    quitarla = [c, id] { cambiar(c, id, {.imagen = QString()}); };
                w.fijar(imagen.isEmpty() ? std::nullopt : std::optional<QString>(imagen), u"Sin imagen"_s,
                        subirla, quitarla, EfectosImagen());
            });
        f.espacio(10);
        f.anadir<Fila>(
            u"tarjeta_ajuste"_s, [] { return new Fila(u"Ajuste"_s, new SelectorAjuste); },
            [c, id, ajuste = t->ajuste()](Fila& w) {
                static_cast<SelectorAjuste*>(w.control())->fijar(ajuste, [c, id](AjusteImagen a) {
                    cambiar(c, id, {.ajuste = a});
                });
            });
    } else {
        const ElegirModelo3D elegir = contexto.acciones.elegirModelo3D;
        f.anadir<FilaModeloTarjeta>(
            u"tarjeta_modelo"_s, [] { return new FilaModeloTarjeta; },
            [c, id, elegir, modelo = t->modelo3D()](FilaModeloTarjeta& w) {
                std::function<void()> elegirlo, quitarlo;
                if (elegir)
                    elegirlo = [c, id, elegir] { STarI::elegirModeloTarjeta(c, id, elegir); };
                // Removing the model also removes the saved view, which was chosen on that model
                // and would otherwise be applied to the next one.
                if (!modelo.isEmpty())
                    quitarlo = [c, id] { cambiar(c, id, {.modelo3D = QString(), .quitarVista3D = true}); };
                w.fijar(modelo, elegirlo, quitarlo);
            });
        f.espacio(8);
        f.anadir<FilaVistaTarjeta>(
            u"tarjeta_vista"_s, [] { return new FilaVistaTarjeta; },
            [c, id, t, elegirVista = contexto.acciones.elegirVistaInicial3D](FilaVistaTarjeta& w) {
                w.fijar(t, elegirVista, [c, id](std::optional<VistaCamara> vista) {
                    // In Cambios a field left unset means "leave it as it is", so an empty view
                    // can't be expressed with vista3D and needs its own flag. The icon and its
                    // colour are removed in the same way.
                    cambiar(c, id,
                            vista ? ElementoTarjeta::Cambios{.vista3D = *vista}
                                  : ElementoTarjeta::Cambios{.quitarVista3D = true});
                });
            });
        f.anadir<Interruptor>(
            u"tarjeta_girar"_s, [] { return new Interruptor(u"Girar solo"_s, false, {}); },
            [c, id, valor = t->autoRotar()](Interruptor& w) {
                w.fijar(u"Girar solo"_s, valor, [c, id](bool v) { cambiar(c, id, {.autoRotar = v}); });
            });
        f.espacio(6);
        filaAyuda(f, u"tarjeta_ayuda_modelo"_s,
                  u"No se gira a mano: el toque es de la tarjeta, que hace de botón."_s);
    }
    f.espacio(16);
}

// "ICONO", con sus colores sueltos detrás mientras lo hay.
void filasIcono(ConstructorFilas& f, const ContextoSeccion& contexto, const Tarjeta& t)
{
    using STarI::cambiar;
    const STarI::Controlador c = contexto.controlador;
    const QString id = t->id();
    // ICONO, con sus colores sueltos detrás mientras lo hay.
    EntradasIcono icono;
    icono.titulo = u"ICONO"_s;
    icono.ayuda = u"En el círculo de arriba de la tarjeta."_s;
    icono.icono = t->icono();
    icono.controlador = c;
    icono.elegirFuente = contexto.acciones.elegirFuente;
    icono.quitable = true;
    // The icon section decides the grouping key and it is passed on untouched, so a change made of
    // several steps can be grouped while a single one can go without a key.
    icono.alCambiar = [c, id](std::optional<IconoAsignado> nuevo, std::optional<QString> agrupar) {
        cambiar(c, id,
                nuevo ? ElementoTarjeta::Cambios{.icono = *nuevo}
                      : ElementoTarjeta::Cambios{.quitarIcono = true},
                agrupar);
    };
    f.anadir(seccionIcono(u"icono_"_s + id, std::move(icono)));
    // The colour rows exist while there is an icon, and the one for choosing the colour just when
    // the icon is drawn flat; with its own colours, that choice would have no effect to show.
    if (t->icono()) {
        f.espacio(8);
        f.anadir<Fila>(
            u"tarjeta_colores_icono"_s,
            [] { return new Fila(u"Colores"_s, new Segmentado(QVariant(), {}, {})); },
            [c, id, plano = t->iconoPlano()](Fila& w) {
                // Here the options are booleans, so the value goes in and out of the QVariant
                // without passing through an integer.
                static_cast<Segmentado*>(w.control())
                    ->fijar(plano, {{false, u"Los suyos"_s}, {true, u"Un color"_s}},
                            [c, id](const QVariant& v) { cambiar(c, id, {.iconoPlano = v.toBool()}); });
            });
        if (t->iconoPlano()) {
            f.anadir<FilaColor>(
                u"tarjeta_color_icono"_s, [] { return new FilaColor(u"Color del icono"_s, true, 30); },
                [c, id, color = t->colorIcono()](FilaColor& w) {
                    w.fijar(color, [c, id](std::optional<QRgb> nuevo) {
                        cambiar(c, id,
                                nuevo ? ElementoTarjeta::Cambios{.colorIcono = *nuevo}
                                      : ElementoTarjeta::Cambios{.quitarColorIcono = true});
                    });
                });
        }
        f.espacio(6);
        f.anadir<Ayuda>(
            u"tarjeta_ayuda_icono"_s, [] { return new Ayuda(QString()); },
            [plano = t->iconoPlano()](Ayuda& w) {
                w.fijarTexto(
                    plano ? u"Todo el icono de un color, sobre un círculo del color de la tarjeta. Sin "
                            u"color elegido: blanco (o el de la tarjeta en Degradado)."_s
                          : u"El icono tal cual está hecho, con sus colores, sobre un disco claro."_s);
            });
    }
    f.espacio(16);
}

// "COLOR": la paleta del acento y la flecha.
void filasColor(ConstructorFilas& f, const ContextoSeccion& contexto, const Tarjeta& t)
{
    using STarI::cambiar;
    const STarI::Controlador c = contexto.controlador;
    const QString id = t->id();
    f.titulo(u"COLOR"_s);
    f.anadir<PaletaTarjeta>(
        u"tarjeta_paleta"_s, [] { return new PaletaTarjeta; },
        [c, id, color = t->color()](PaletaTarjeta& w) {
            // The same callback serves the palette swatches and the free colour, so a colour from
            // outside the palette is saved in the same way.
            w.fijar(color, [c, id](QRgb nuevo) { cambiar(c, id, {.color = nuevo}); });
        });
    f.espacio(8);
    filaAyuda(f, u"tarjeta_ayuda_color"_s,
              u"El acento del estilo: icono, ola, flecha, brillos y franja. El fondo, las esquinas y "
              u"la sombra, abajo en \"Estilo\"."_s);
    f.anadir<Interruptor>(
        u"tarjeta_flecha"_s, [] { return new Interruptor(u"Flecha abajo a la derecha"_s, false, {}); },
        [c, id, valor = t->mostrarFlecha()](Interruptor& w) {
            w.fijar(u"Flecha abajo a la derecha"_s, valor,
                    [c, id](bool v) { cambiar(c, id, {.mostrarFlecha = v}); });
        });
    f.espacio(16);
}

// "AL PASAR EL RATÓN": si se anima y con qué efecto.
void filasAlPasar(ConstructorFilas& f, const ContextoSeccion& contexto, const Tarjeta& t)
{
    using STarI::cambiar;
    const STarI::Controlador c = contexto.controlador;
    const QString id = t->id();
    f.titulo(u"AL PASAR EL RATÓN"_s);
    f.anadir<Interruptor>(
        u"tarjeta_animar"_s, [] { return new Interruptor(u"Animar"_s, false, {}); },
        [c, id, valor = t->animarAlPasar()](Interruptor& w) {
            w.fijar(u"Animar"_s, valor, [c, id](bool v) { cambiar(c, id, {.animarAlPasar = v}); });
        });
    // Without animation there is no effect to choose, so its row and its help are not built. The
    // saved effect is not altered by switching the animation off.
    if (t->animarAlPasar()) {
        f.anadir<Fila>(
            u"tarjeta_efecto"_s, [] { return new Fila(u"Efecto"_s, new Segmentado(QVariant(), {}, {})); },
            [c, id, efecto = t->efecto()](Fila& w) {
                static_cast<Segmentado*>(w.control())
                    ->fijar(static_cast<int>(efecto),
                            {{static_cast<int>(EfectoTarjeta::inclinar),
                              nombreEfectoTarjeta(EfectoTarjeta::inclinar)},
                             {static_cast<int>(EfectoTarjeta::elevar),
                              nombreEfectoTarjeta(EfectoTarjeta::elevar)}},
                            [c, id](const QVariant& v) {
                                cambiar(c, id, {.efecto = static_cast<EfectoTarjeta>(v.toInt())});
                            });
            });
        f.espacio(6);
        f.anadir<Ayuda>(
            u"tarjeta_ayuda_efecto"_s, [] { return new Ayuda(QString()); },
            [texto = QString(ayudaEfectoTarjeta(t->efecto()) +
                             u". Se ve en la vista previa y en las miniaturas de arriba (pasa el ratón por "
                             u"ellas); en el lienzo se queda quieta."_s)](Ayuda& w) { w.fijarTexto(texto); });
    }
    f.espacio(16);
}

} // namespace FilasSeccionTarjeta

QList<FilaPropiedades> seccionTarjeta(const ContextoSeccion& contexto, const PunteroElemento& elemento,
                                      FilaPropiedades alPulsar)
{
    using namespace FilasSeccionTarjeta;
    // The cast gives null both for an element of another type and for a null one; in either case
    // the result is an empty list and `alPulsar` is discarded with it.
    auto t = std::dynamic_pointer_cast<const ElementoTarjeta>(elemento);
    if (!t)
        return {};
    ConstructorFilas f;
    // The order of these calls is the order on the panel. Each group ends with its own space of
    // 16, so one can be moved or taken out without adjusting its neighbours, and `alPulsar`, which
    // goes last, is already separated.
    filasContenido(f, contexto, t);
    filasEstilo(f, contexto, t);
    filasCentro(f, contexto, t);
    filasIcono(f, contexto, t);
    filasColor(f, contexto, t);
    filasAlPasar(f, contexto, t);

    // AL PULSAR
    f.anadir(std::move(alPulsar));
    return f.tomar();
}

} // namespace Propiedades
