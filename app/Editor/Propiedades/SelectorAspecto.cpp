/*
 * Builds the aspect picker: for each aspect on offer it copies the user's element in that aspect,
 * and a small card paints the copy. Control goes down from fijarSelectorAspecto, which turns the
 * element into a list of options, to the grid, which reuses its cards, and on to each card's
 * preview, which keeps its view while the source element is the same object. A click travels back
 * up as a card index and is translated into the aspect at that position. The user's element is
 * never modified here; the chosen aspect only reaches the caller's callback. Card layout and card
 * painting share the same text height, so they have to change together.
 */
#include "SelectorAspecto.h"

#include "Diagrama/Escena/ContextoPintura.h"
#include "Diagrama/Escena/MediosEstaticos.h"
#include "Diagrama/Escena/NodoDiagrama.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "TokensSeccionesPanel.h"
#include "Vivo/Conexion/ConexionDiagrama.h"
#include "Vivo/Tiempo/TiempoDiagrama.h"
#include "Vivo/Vencimiento/VencimientoDiagrama.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace SelectorAspectoInterno {

constexpr QRgb acento = TokensSeccionesPanel::acento;
constexpr QRgb textoEtiqueta = TokensSeccionesPanel::etiquetaAspecto;
constexpr QRgb textoDescripcion = TokensSeccionesPanel::descripcionAspecto;
constexpr QRgb bordeReposo = TokensSeccionesPanel::bordeAspecto;
constexpr QRgb fondoPrevia = TokensSeccionesPanel::fondoVistaAspecto;
constexpr double relleno = 6;
constexpr double separacionTextos = 6;
constexpr double tamanoEtiqueta = 12;
constexpr double tamanoDescripcion = 10.5;
constexpr double interlineaDescripcion = 1.2;
constexpr double escalaEncima = 1.03;
constexpr int separacion = 8;
constexpr double proporcionCelda = 1.05;

QFont fuenteEtiqueta()
{
    return Tokens::fuente(tamanoEtiqueta, 700);
}

QFont fuenteDescripcion()
{
    return Tokens::fuente(tamanoDescripcion);
}

double altoLineaDescripcion()
{
    return QFontMetricsF(fuenteDescripcion()).height() * interlineaDescripcion;
}

// Lo que ocupan los textos bajo la vista previa: el espacio, la etiqueta y dos líneas de descripción.
double altoTextos()
{
    // The 2 is the gap that the card's paintEvent leaves between label and description. Both lines
    // are reserved even when the description needs just one, so previews in cards of equal size
    // have equal height.
    return separacionTextos + QFontMetricsF(fuenteEtiqueta()).height() + 2 + 2 * altoLineaDescripcion();
}

// Hasta dos líneas del texto en ese ancho; la segunda, cortada con puntos si no cabe.
QStringList dosLineas(const QString& texto, const QFont& fuente, double ancho)
{
    // Empty text or a width of zero or less gives an empty list, so the caller's loop draws
    // nothing.
    QStringList lineas;
    if (texto.isEmpty() || ancho <= 0)
        return lineas;
    QTextLayout maqueta(texto, fuente);
    maqueta.beginLayout();
    int desde = 0;
    while (lineas.size() < 2) {
        // For the second line this call only tells whether any text remains: a text that fits in
        // one line gets an invalid line here and the list ends with one entry.
        QTextLine linea = maqueta.createLine();
        if (!linea.isValid())
            break;
        linea.setLineWidth(ancho);
        if (lineas.size() == 1) {
            // Elides everything left after the first line, not just what the layout would put on
            // the second, so the dots appear whenever a third line would have been needed.
            lineas.append(QFontMetricsF(fuente).elidedText(texto.mid(desde), Qt::ElideRight, ancho));
            break;
        }
        lineas.append(texto.mid(linea.textStart(), linea.textLength()).trimmed());
        desde = linea.textStart() + linea.textLength();
    }
    maqueta.endLayout();
    return lineas;
}

template <class E, class Cambios>
PunteroElemento conMarco(const E& e, const Cambios& cambios, QSizeF caja, double r)
{
    // Works on copies: first the changes of the element's own type, then a frame moved to the
    // origin and shrunk by the margin on both sides. A 620 × 760 box with margin 20 gives a 580 ×
    // 720 frame. The other values of the frame come from the element. VistaPreviaAspecto::fijar
    // computes the same size for the view's rectangle, so the two must agree.
    auto copia = e.copyWith(cambios);
    const Marco marco = copia->marco().copyWith(
        {.x = 0.0, .y = 0.0, .ancho = caja.width() - 2 * r, .alto = caja.height() - 2 * r});
    return copia->copyWith({.comunes = {.marco = marco}});
}

} // namespace SelectorAspectoInterno

namespace SelAspI = SelectorAspectoInterno;

namespace Propiedades {

// This order is the order of the cards, and the index a card reports is looked up in this same
// list.
QList<AspectoTiempo> aspectosTiempo()
{
    return {AspectoTiempo::completo, AspectoTiempo::actual, AspectoTiempo::compacto, AspectoTiempo::icono};
}

QList<AspectoVencimiento> aspectosVencimiento()
{
    return {AspectoVencimiento::tarjeta, AspectoVencimiento::anillo, AspectoVencimiento::reloj,
            AspectoVencimiento::compacto};
}

QList<AspectoConexion> aspectosConexion()
{
    return {AspectoConexion::cadena, AspectoConexion::tarjeta, AspectoConexion::pildora,
            AspectoConexion::radar};
}

// The box is in the view's own units, not screen pixels; the preview scales it to whatever room
// the card has. Its proportions therefore decide how much of the card the white box fills.
OpcionAspecto opcionAspecto(const std::shared_ptr<const ElementoTiempo>& e, AspectoTiempo a)
{
    QSizeF caja;
    switch (a) {
    case AspectoTiempo::completo:
        caja = {620, 760};
        break;
    case AspectoTiempo::actual:
        caja = {560, 520};
        break;
    case AspectoTiempo::compacto:
        caja = {560, 120};
        break;
    case AspectoTiempo::icono:
        caja = {300, 300};
        break;
    }
    // The last two fields, copy and view, start empty because the copy needs the margin already
    // stored in the option.
    OpcionAspecto o{etiquetaAspectoTiempo(a), descripcionAspectoTiempo(a), caja, 20, e, {}, {}};
    o.copia = SelAspI::conMarco(*e, ElementoTiempo::Cambios{.aspecto = a}, caja, o.relleno);
    // Captures the copy by shared pointer, so the function stays valid after this option is gone.
    // The context arrives later, from the preview that will hold the view.
    o.vista = [copia = o.copia](const ContextoDiagrama& contexto) {
        return TiempoDiagrama::deMuestra(copia, contexto);
    };
    return o;
}

OpcionAspecto opcionAspecto(const std::shared_ptr<const ElementoVencimiento>& e, AspectoVencimiento a)
{
    QSizeF caja;
    switch (a) {
    case AspectoVencimiento::tarjeta:
        caja = {560, 360};
        break;
    case AspectoVencimiento::anillo:
        caja = {420, 460};
        break;
    case AspectoVencimiento::reloj:
        caja = {620, 320};
        break;
    case AspectoVencimiento::compacto:
        caja = {620, 110};
        break;
    }
    ElementoVencimiento::Cambios cambios{.aspecto = a};
    // An element that shows both due dates is previewed with maintenance only; the change affects
    // the copy, not the element itself.
    if (e->que() == QueVence::ambos)
        cambios.que = QueVence::mantenimiento;
    OpcionAspecto o{etiquetaAspectoVencimiento(a), descripcionAspectoVencimiento(a), caja, 22, e, {}, {}};
    o.copia = SelAspI::conMarco(*e, cambios, caja, o.relleno);
    o.vista = [copia = o.copia](const ContextoDiagrama&) -> std::unique_ptr<NodoDiagrama> {
        // The option stores the copy as a generic element, so the concrete type has to be
        // recovered before building the view.
        auto v = std::dynamic_pointer_cast<const ElementoVencimiento>(copia);
        return std::make_unique<VencimientoDiagrama>(v, true);
    };
    return o;
}

OpcionAspecto opcionAspecto(const std::shared_ptr<const ElementoConexion>& e, AspectoConexion a)
{
    // Only the pill uses a low box; the other aspects share one size.
    const QSizeF caja = a == AspectoConexion::pildora ? QSizeF(520, 120) : QSizeF(520, 360);
    OpcionAspecto o{etiquetaAspectoConexion(a), descripcionAspectoConexion(a), caja, 20, e, {}, {}};
    o.copia = SelAspI::conMarco(*e, ElementoConexion::Cambios{.aspecto = a, .botonComprobar = false}, caja,
                                o.relleno);
    o.vista = [copia = o.copia](const ContextoDiagrama& contexto) {
        return ConexionDiagrama::deMuestra(copia, contexto);
    };
    return o;
}

// ─── VistaPreviaAspecto ────────────────────────────────────────────────────────────────────────

VistaPreviaAspecto::VistaPreviaAspecto(QWidget* padre)
    : QWidget(padre), _contexto(MediosEstaticos::sobre(ContextoDiagrama::estatico()))
{
    // Mouse events go to the card underneath, so clicking on the preview counts as clicking on the
    // card.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The view may ask for a repaint through the context's callback; the guarded pointer turns
    // that into nothing once the widget no longer exists.
    QPointer<VistaPreviaAspecto> yo(this);
    _contexto.repintar = [yo] {
        if (yo)
            yo->update();
    };
}

VistaPreviaAspecto::~VistaPreviaAspecto()
{
    // La vista guarda el contexto: se va antes que él.
    _vista.reset();
}

void VistaPreviaAspecto::fijar(const OpcionAspecto& opcion)
{
    // Box and margin are taken before the early return, so they are up to date even when the view
    // is kept.
    _caja = opcion.caja;
    _relleno = opcion.relleno;
    // Reuse needs the same source object, compared by pointer, and the same label, which tells the
    // aspects apart. The copy cannot serve as the key, since a new one is made for every option. A
    // null source always rebuilds.
    if (_vista && opcion.origen && opcion.origen == _origen && opcion.etiqueta == _etiqueta)
        return;
    _origen = opcion.origen;
    _etiqueta = opcion.etiqueta;
    _vista.reset();
    if (opcion.vista) {
        _vista = opcion.vista(_contexto);
        if (_vista) {
            // The rectangle starts at the origin because paintEvent already shifts the painter by
            // the margin. Size and first update have to be in place before the view is painted.
            _vista->fijarRect(QRectF(QPointF(), _caja - QSizeF(2 * _relleno, 2 * _relleno)));
            _vista->actualizar(_contexto, Reloj::actual().monotonoMs().count());
        }
    }
    update();
}

void VistaPreviaAspecto::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath recorte;
    recorte.addRoundedRect(QRectF(rect()), 8, 8);
    p.setClipPath(recorte);
    p.fillRect(rect(), QColor::fromRgba(SelAspI::fondoPrevia));
    // Before the first fijar the box is a default QSizeF, which counts as empty: only the grey
    // ground is painted, and the divisions below never see a zero.
    if (_caja.isEmpty())
        return;
    // The smaller ratio keeps the proportions and the rest is split evenly. A 560 × 120 box in a
    // 140 × 80 widget gives s = 0.25, so a 140 × 30 white strip with 25 of grey above and below.
    const double s = std::min(width() / _caja.width(), height() / _caja.height());
    p.translate((width() - _caja.width() * s) / 2, (height() - _caja.height() * s) / 2);
    p.scale(s, s);
    p.fillRect(QRectF(QPointF(), _caja), QColor::fromRgba(TokensSeccionesPanel::blanco));
    if (!_vista)
        return;
    p.translate(_relleno, _relleno);
    ContextoPintura contexto;
    contexto.diagrama = &_contexto;
    // Same monotonic clock that fijar used for the view's first update, so the view sees one
    // continuous time.
    contexto.tiempoMs = Reloj::actual().monotonoMs().count();
    contexto.sinCaches = true;
    // Whatever the view changes in the painter is undone afterwards.
    p.save();
    _vista->pintar(p, contexto);
    p.restore();
    ++_pintadas;
}

// ─── TarjetaAspecto ────────────────────────────────────────────────────────────────────────────

TarjetaAspecto::TarjetaAspecto(QWidget* padre)
    : QWidget(padre), _previa(new VistaPreviaAspecto(this)), _marca(new Animacion(220ms, this)),
      _crecer(new Animacion(180ms, this))
{
    setCursor(Qt::PointingHandCursor);
    _crecer->setCurva(Curva::salida());
    _crecer->setCurvaInversa(Curva::salida());
    connect(_marca, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // Growing must also move the preview: it is a child widget, so the scale applied to the card's
    // painter does not reach it. The selection mark only changes what the card paints, and a
    // repaint is enough.
    connect(_crecer, &Animacion::cambiado, this, [this] {
        colocar();
        update();
    });
}

void TarjetaAspecto::fijar(const OpcionAspecto& opcion, bool actual, std::function<void()> alPulsar)
{
    _etiqueta = opcion.etiqueta;
    _descripcion = opcion.descripcion;
    _alPulsar = std::move(alPulsar);
    _previa->fijar(opcion);
    // Animates only on a real change of state, so refreshing the panel with the same selection
    // does not restart the mark. A card not yet on screen jumps straight to the final value.
    if (actual != _actual) {
        _actual = actual;
        if (isVisible())
            actual ? _marca->adelante() : _marca->atras();
        else
            _marca->setValor(actual ? 1 : 0);
        // The current card does not stay enlarged: if it was grown by the pointer when chosen, it
        // shrinks back.
        if (actual && _crecer->valor() > 0)
            _crecer->atras();
    }
    setAccessibleName(_etiqueta);
    update();
}

double TarjetaAspecto::escala() const
{
    // Runs from 1 to 1.03 with the curved value of the animation; at 0.5 it gives 1.015.
    return 1 + (SelAspI::escalaEncima - 1) * _crecer->valorCurvado();
}

void TarjetaAspecto::colocar()
{
    const double s = escala();
    const QRectF todo(QPointF(), size());
    // Repeats by hand the scaling about the centre that paintEvent does with the painter. In a
    // card 156 wide the preview spans 6 to 150 at rest and about 3.8 to 152.2 at 1.03, then is
    // widened to whole pixels.
    const QRectF marco = QRectF(todo.center() - QPointF(width() * s, height() * s) / 2, todo.size() * s);
    const QRectF dentro = marco.adjusted(SelAspI::relleno * s, SelAspI::relleno * s, -SelAspI::relleno * s,
                                         -(SelAspI::relleno + SelAspI::altoTextos()) * s);
    _previa->setGeometry(dentro.toAlignedRect());
}

void TarjetaAspecto::resizeEvent(QResizeEvent*)
{
    colocar();
}

void TarjetaAspecto::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double m = _marca->valorCurvado();
    const double s = escala();
    const QRectF todo(QPointF(), size());
    // Moves the centre to the origin, scales and moves back, so the card grows evenly on all
    // sides.
    p.translate(todo.center());
    p.scale(s, s);
    p.translate(-todo.center());
    const QColor acento = QColor::fromRgba(SelAspI::acento);
    QColor fondo = acento;
    fondo.setAlphaF(float(0.06 * m));
    const double grosor = 1 + m;
    // The pen is centred on its path; insetting by half its width keeps the whole border inside
    // the card as it thickens from 1 to 2.
    const QRectF marco = todo.adjusted(grosor / 2, grosor / 2, -grosor / 2, -grosor / 2);
    // An opaque white base goes first, because the second pass fills with the accent at 6 %
    // opacity at most and would otherwise show what lies behind.
    p.setBrush(QColor::fromRgba(TokensSeccionesPanel::blanco));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(marco, 12, 12);
    p.setBrush(fondo);
    const QColor reposo = QColor::fromRgba(SelAspI::bordeReposo);
    const auto mezcla = [m](float desde, float hasta) {
        return static_cast<float>(desde + (hasta - desde) * m);
    };
    const QColor borde =
        QColor::fromRgbF(mezcla(reposo.redF(), acento.redF()), mezcla(reposo.greenF(), acento.greenF()),
                         mezcla(reposo.blueF(), acento.blueF()));
    p.setPen(QPen(borde, grosor));
    p.drawRoundedRect(marco, 12, 12);

    const double ancho = width() - 2 * SelAspI::relleno;
    // Starts right below the preview: altoTextos already includes the gap, so it is added back
    // here. With other terms than those in colocar, the text would overlap the preview or drift
    // from it.
    double y = height() - SelAspI::relleno - SelAspI::altoTextos() + SelAspI::separacionTextos;
    const QFont fe = SelAspI::fuenteEtiqueta();
    const QFontMetricsF me(fe);
    p.setFont(fe);
    // The label changes colour at once, unlike the border and the tint, which follow the
    // animation.
    p.setPen(QColor::fromRgba(_actual ? SelAspI::acento : SelAspI::textoEtiqueta));
    p.drawText(QRectF(SelAspI::relleno, y, ancho, me.height()), Qt::AlignLeft | Qt::AlignVCenter,
               me.elidedText(_etiqueta, Qt::ElideRight, ancho));
    y += me.height() + 2;
    const QFont fd = SelAspI::fuenteDescripcion();
    p.setFont(fd);
    p.setPen(QColor::fromRgba(SelAspI::textoDescripcion));
    const double alto = SelAspI::altoLineaDescripcion();
    for (const QString& linea : SelAspI::dosLineas(_descripcion, fd, ancho)) {
        p.drawText(QRectF(SelAspI::relleno, y, ancho, alto), Qt::AlignLeft | Qt::AlignVCenter, linea);
        y += alto;
    }
}

void TarjetaAspecto::enterEvent(QEnterEvent*)
{
    _encima = true;
    // The current card does not grow, though the pointer is still recorded.
    if (!_actual)
        _crecer->adelante();
}

void TarjetaAspecto::leaveEvent(QEvent*)
{
    _encima = false;
    _crecer->atras();
}

void TarjetaAspecto::mouseReleaseEvent(QMouseEvent* evento)
{
    // Releasing outside the card cancels the click.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && _alPulsar) {
        // Calls a copy, because choosing an aspect may lead back to fijar, which replaces
        // _alPulsar while it would still be running. Nothing of the card is touched after the
        // call.
        const auto pulsar = _alPulsar;
        pulsar();
    }
}

// ─── SelectorAspecto ───────────────────────────────────────────────────────────────────────────

SelectorAspecto::SelectorAspecto(QWidget* padre) : QWidget(padre)
{
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Makes layouts ask heightForWidth, as the grid's height follows from its width.
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

void SelectorAspecto::fijar(const QList<OpcionAspecto>& opciones, int actual,
                            std::function<void(int)> alElegir)
{
    _alElegir = std::move(alElegir);
    // Cards are reused by position, which lets their previews keep their views; surplus ones are
    // deleted from the end.
    while (_tarjetas.size() > opciones.size())
        delete _tarjetas.takeLast();
    while (_tarjetas.size() < opciones.size()) {
        auto* t = new TarjetaAspecto(this);
        // A child added to a parent that is already visible stays hidden until shown explicitly.
        t->show();
        _tarjetas.append(t);
    }
    // Each card stores only its index and reads _alElegir when clicked, so it uses the latest
    // callback. That callback is copied before the call for the same reason as in the card.
    for (int i = 0; i < opciones.size(); ++i)
        _tarjetas[i]->fijar(opciones[i], i == actual, [this, i] {
            if (_alElegir) {
                const auto elegir = _alElegir;
                elegir(i);
            }
        });
    // Needed here because changing the options does not by itself cause a resize event, and new
    // cards would have no position.
    colocar();
    updateGeometry();
}

int SelectorAspecto::heightForWidth(int ancho) const
{
    // Rounds up, so an odd last card gets a row of its own: 3 or 4 cards make 2 rows.
    const int filas = int((_tarjetas.size() + 1) / 2);
    if (filas == 0)
        return 0;
    // For 320 and four cards: (320 − 8) / 2 / 1.05 ≈ 148.57 per cell, two rows plus the gap give
    // 305.14, rounded up to 306.
    const double celda = (ancho - SelAspI::separacion) / 2.0 / SelAspI::proporcionCelda;
    return int(std::ceil(filas * celda + (filas - 1) * SelAspI::separacion));
}

QSize SelectorAspecto::sizeHint() const
{
    return {320, heightForWidth(320)};
}

void SelectorAspecto::resizeEvent(QResizeEvent*)
{
    // La lista del panel no siempre pregunta el alto por el ancho: se lo fija la rejilla misma. Pero el alto
    // crece con el ancho, y en el límite del panel eso no acaba: más ancha no cabe y sale la barra de
    // desplazamiento, que la estrecha; más estrecha cabe y la barra se va, y otra vez (la lista de
    // desplazamiento se redimensiona dentro de su propio aviso de tamaño, hasta agotar la pila). Al
    // estrecharse solo lo que ocupa esa barra se conserva el alto del ancho mayor: unos píxeles libres al
    // pie, y la barra se queda.
    if (width() > 0) {
        // With a 16 bar, going from 320 to 304 keeps the minimum height of 306 instead of lowering
        // it to 290. _anchoDelAlto stays at 320 meanwhile, so further steps are measured from the
        // width that set the height, and a narrowing of more than 16 in total does recompute it.
        const bool porLaBarra = _anchoDelAlto > width() && _anchoDelAlto - width() <= anchoBarra();
        if (!porLaBarra) {
            _anchoDelAlto = width();
            const int alto = heightForWidth(width());
            if (minimumHeight() != alto)
                setMinimumHeight(alto);
        }
    }
    colocar();
}

int SelectorAspecto::anchoBarra() const
{
    // The nearest enclosing scroll area decides. Its bar's size hint is used rather than its
    // current width, so the answer does not depend on the bar being visible.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            return area->verticalScrollBar()->sizeHint().width();
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void SelectorAspecto::colocar()
{
    const double ancho = (width() - SelAspI::separacion) / 2.0;
    const double alto = ancho / SelAspI::proporcionCelda;
    for (int i = 0; i < _tarjetas.size(); ++i) {
        const int fila = i / 2;
        const int columna = i % 2;
        // At width 320 the fourth card (row 1, column 1) lands at x = 164, y ≈ 156.57, rounded to
        // 157.
        _tarjetas[i]->setGeometry(
            QRectF(columna * (ancho + SelAspI::separacion), fila * (alto + SelAspI::separacion), ancho, alto)
                .toRect());
    }
}

namespace {

// The element must not be null, since its aspect is read here. The types of the element and the
// aspect select the opcionAspecto overload.
template <class E, class A>
void fijarCon(SelectorAspecto& selector, const std::shared_ptr<const E>& e, const QList<A>& aspectos,
              std::function<void(A)> alElegir)
{
    QList<OpcionAspecto> opciones;
    // Stays at −1 if the element's aspect is not among those offered, and then no card is marked
    // as current.
    int actual = -1;
    for (int i = 0; i < aspectos.size(); ++i) {
        opciones.append(opcionAspecto(e, aspectos[i]));
        if (aspectos[i] == e->aspecto())
            actual = i;
    }
    // The list is captured by value because it has to outlive this call: clicks arrive later. The
    // index is checked against that same list before it is turned into an aspect.
    selector.fijar(opciones, actual, [aspectos, alElegir = std::move(alElegir)](int i) {
        if (alElegir && i >= 0 && i < aspectos.size())
            alElegir(aspectos[i]);
    });
}

} // namespace

void fijarSelectorAspecto(SelectorAspecto& selector, const std::shared_ptr<const ElementoTiempo>& e,
                          std::function<void(AspectoTiempo)> alElegir)
{
    fijarCon(selector, e, aspectosTiempo(), std::move(alElegir));
}

void fijarSelectorAspecto(SelectorAspecto& selector, const std::shared_ptr<const ElementoVencimiento>& e,
                          std::function<void(AspectoVencimiento)> alElegir)
{
    fijarCon(selector, e, aspectosVencimiento(), std::move(alElegir));
}

void fijarSelectorAspecto(SelectorAspecto& selector, const std::shared_ptr<const ElementoConexion>& e,
                          std::function<void(AspectoConexion)> alElegir)
{
    fijarCon(selector, e, aspectosConexion(), std::move(alElegir));
}

} // namespace Propiedades
