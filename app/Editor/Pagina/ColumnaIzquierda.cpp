/*
 * Provides the tab switch and the width handle of a side column, together with the width limits
 * and the access to the preferences box. Both widgets only report what the user does, through
 * std::function members that may be left empty; they neither change the tab nor resize anything
 * themselves. The switch moves when fijar is called, and its animations then request repaints that
 * read their current values. The handle keeps a hover flag and a drag flag, which together decide
 * whether its bar is shown.
 */
#include "ColumnaIzquierda.h"

#include "Kit/Tokens.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"
#include "TokensPaginaEditor.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace EditorPagina {

namespace T = TokensPaginaEditor;

const QString nombreCajaPreferencias = u"diagrama_editor_preferencias"_s;
const QString claveAnchoIzquierda = u"anchoIzquierda"_s;
const QString TiradorAncho::textoAyuda = u"Arrastra para cambiar el ancho (doble clic: el de siempre)"_s;

QString etiquetaPestana(Pestana pestana)
{
    return pestana == Pestana::pantallas ? u"Pantallas"_s : u"Plantillas"_s;
}

double limitarAncho(double ancho)
{
    // Out-of-range widths stick to the nearest limit: 150 becomes 200 and 500 becomes 460.
    return std::clamp(ancho, anchoMinimo, anchoMaximo);
}

Caja* preferencias(QString* error)
{
    auto& almacen = AlmacenCajas::instancia();
    // A box that is already open is reused, so repeated calls do not open it again. On success
    // `error` is left untouched, so callers must test the returned pointer and not the text.
    if (Caja* abierta = almacen.caja(nombreCajaPreferencias))
        return abierta;
    auto caja = almacen.abrir(nombreCajaPreferencias);
    if (!caja) {
        if (error)
            *error = caja.error().mensaje;
        return nullptr;
    }
    return *caja;
}

namespace {

QColor mezcla(QRgb a, QRgb b, double t)
{
    const QColor ca = QColor::fromRgba(a);
    const QColor cb = QColor::fromRgba(b);
    // Linear blend of each channel, alpha included: t = 0 gives the first colour and t = 1 the
    // second. From 100 to 200 at t = 0.25 the result is 125.
    auto m = [t](int x, int y) { return qRound(x + (y - x) * t); };
    return QColor(m(ca.red(), cb.red()), m(ca.green(), cb.green()), m(ca.blue(), cb.blue()),
                  m(ca.alpha(), cb.alpha()));
}

} // namespace

// ─── Pestañas ──────────────────────────────────────────────────────────────────────────────────

PestanasIzquierda::PestanasIzquierda(QWidget* padre)
    : QWidget(padre), _pulgar(new Animacion(220ms, this)), _color(new Animacion(200ms, this))
{
    setObjectName(u"pestanasIzquierda"_s);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(alto);
    _pulgar->setCurva(Curva::salidaCubica());
    _pulgar->setCurvaInversa(Curva::salidaCubica());
    connect(_pulgar, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_color, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void PestanasIzquierda::fijar(Pestana pestana)
{
    // Choosing the current tab again must not start the animations. Otherwise _actual changes at
    // once, so actual() already names the new tab while the thumb is still travelling.
    if (pestana == _actual)
        return;
    _actual = pestana;
    if (pestana == Pestana::plantillas) {
        _pulgar->adelante();
        _color->adelante();
    } else {
        _pulgar->atras();
        _color->atras();
    }
}

double PestanasIzquierda::posicionPulgar() const
{
    return _pulgar->valorCurvado();
}

QRect PestanasIzquierda::mitad(Pestana pestana) const
{
    const QRect dentro = rect().adjusted(3, 3, -3, -3);
    // The second half takes whatever the integer division leaves over, so no gap appears at the
    // right edge. A 201 px widget has 195 px inside, split into 97 and 98.
    const int medio = dentro.width() / 2;
    return pestana == Pestana::pantallas
               ? QRect(dentro.left(), dentro.top(), medio, dentro.height())
               : QRect(dentro.left() + medio, dentro.top(), dentro.width() - medio, dentro.height());
}

void PestanasIzquierda::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(T::pistaPestanas));
    p.drawRoundedRect(QRectF(rect()), 10, 10);
    const QRectF primera = mitad(Pestana::pantallas);
    const QRectF segunda = mitad(Pestana::plantillas);
    const double t = _pulgar->valorCurvado();
    // Both the left edge and the width are interpolated because the halves can differ by a pixel.
    // With halves of 97 and 98 starting at 3 and 100, t = 0.5 puts the thumb at 51.5 with a width
    // of 97.5.
    const QRectF pulgar(primera.left() + (segunda.left() - primera.left()) * t, primera.top(),
                        primera.width() + (segunda.width() - primera.width()) * t, primera.height());
    // Sombra suave bajo el pulgar.
    for (int i = 3; i >= 1; --i) {
        // Three layers go from the largest and faintest to the smallest and strongest, with the
        // alpha divided by 4, 3 and 2. Their overlap darkens towards the thumb, and the 1 px shift
        // makes the shadow fall downwards.
        QColor sombra = QColor::fromRgba(T::sombraPulgar);
        sombra.setAlphaF(sombra.alphaF() / static_cast<float>(i + 1));
        p.setBrush(sombra);
        p.drawRoundedRect(pulgar.adjusted(-i * 0.5, -i * 0.5 + 1, i * 0.5, i * 0.5 + 1), 8 + i * 0.5,
                          8 + i * 0.5);
    }
    p.setBrush(QColor::fromRgba(T::pulgar));
    p.drawRoundedRect(pulgar, 8, 8);
    p.setFont(Tokens::fuente(12, 600));
    const double c = _color->valorCurvado();
    // The two labels blend in opposite directions from the same value: at 0 the first has the
    // accent, at 1 the second.
    p.setPen(mezcla(T::acento, T::pestanaApagada, c));
    p.drawText(primera, Qt::AlignCenter, etiquetaPestana(Pestana::pantallas));
    p.setPen(mezcla(T::pestanaApagada, T::acento, c));
    p.drawText(segunda, Qt::AlignCenter, etiquetaPestana(Pestana::plantillas));
}

void PestanasIzquierda::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(evento);
        return;
    }
    evento->accept();
    // The split is the middle of the whole widget, so presses on the 3 px rim count too. The
    // callback also runs for the tab already selected, and the thumb stays put until fijar is
    // called.
    const Pestana elegida = evento->position().x() < width() / 2.0 ? Pestana::pantallas : Pestana::plantillas;
    if (alElegir)
        alElegir(elegida);
}

// ─── Tirador ───────────────────────────────────────────────────────────────────────────────────

TiradorAncho::TiradorAncho(QWidget* padre) : QWidget(padre), _barra(new Animacion(150ms, this))
{
    setObjectName(u"tiradorAncho"_s);
    setFixedWidth(ancho);
    setCursor(Qt::SizeHorCursor);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    connect(_barra, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

double TiradorAncho::anchoBarra() const
{
    return 3.0 * _barra->valorCurvado();
}

void TiradorAncho::_actualizarBarra()
{
    // Either flag is enough, so the bar stays during a drag whatever the hover state is.
    if (_encima || _arrastrando)
        _barra->adelante();
    else
        _barra->atras();
    // Pressing while the bar is already at full width changes only its opacity, so the repaint
    // cannot depend on the animation reporting a change.
    update();
}

void TiradorAncho::paintEvent(QPaintEvent*)
{
    const double a = anchoBarra();
    if (a <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor color = QColor::fromRgba(T::acento);
    color.setAlphaF(static_cast<float>(_arrastrando ? T::alfaTiradorArrastrando : T::alfaTirador));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF((width() - a) / 2.0, 0, a, height()), a / 2, a / 2);
}

void TiradorAncho::enterEvent(QEnterEvent* evento)
{
    _encima = true;
    _actualizarBarra();
    QWidget::enterEvent(evento);
}

void TiradorAncho::leaveEvent(QEvent* evento)
{
    _encima = false;
    _actualizarBarra();
    QWidget::leaveEvent(evento);
}

void TiradorAncho::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(evento);
        return;
    }
    evento->accept();
    _arrastrando = true;
    // Global coordinates are used because the handle itself moves when the column is resized; a
    // position relative to the handle would shift with it.
    _ultimoX = evento->globalPosition().x();
    _actualizarBarra();
}

void TiradorAncho::mouseMoveEvent(QMouseEvent* evento)
{
    if (!_arrastrando) {
        QWidget::mouseMoveEvent(evento);
        return;
    }
    evento->accept();
    const double x = evento->globalPosition().x();
    // Each step is measured from the previous event, not from the press, so the receiver has to
    // add them up. Global positions 500, 504 and 501 report +4 and then -3.
    const double dx = x - _ultimoX;
    _ultimoX = x;
    if (dx != 0 && alArrastrar)
        alArrastrar(dx);
}

void TiradorAncho::mouseReleaseEvent(QMouseEvent* evento)
{
    // Only the left button ends a drag, and only one that a press here began.
    if (!_arrastrando || evento->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(evento);
        return;
    }
    evento->accept();
    _arrastrando = false;
    _actualizarBarra();
    if (alTerminar)
        alTerminar();
}

void TiradorAncho::mouseDoubleClickEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(evento);
        return;
    }
    // Qt delivers press, release, double click, release. The first pair has already run alTerminar
    // by now, and since no drag is started here, the last release does not run it again.
    evento->accept();
    if (alDobleClic)
        alDobleClic();
}

// La ayuda, a los 800 ms de quedarse el puntero encima (Qt la pide antes).
bool TiradorAncho::event(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        const QPoint global = static_cast<QHelpEvent*>(evento)->globalPos();
        QPointer<TiradorAncho> yo(this);
        // Hover and drag are checked again when the delay ends, because the pointer may have left
        // or a drag may have begun meanwhile. The position is the one from the original request.
        Reloj::actual().programar(100ms, this, [yo, global] {
            if (yo && yo->_encima && !yo->_arrastrando)
                QToolTip::showText(global, textoAyuda, yo);
        });
        // Reporting the event as handled keeps QWidget from processing the tooltip request itself.
        return true;
    }
    return QWidget::event(evento);
}

} // namespace EditorPagina
