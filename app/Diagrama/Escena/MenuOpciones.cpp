/*
 * Shows a drop-down list of numeric options as a child widget covering the whole window, and lets
 * a coroutine wait for the choice. The panel's box is computed once, in the constructor; painting,
 * hit testing and scrolling all start from it and must agree on its insets. The opening animation
 * follows the time elapsed since construction, while a ticker merely asks for repaints until it
 * ends. Clicks and Escape lead to one closing routine, whose signal resumes the coroutine before
 * the widget is deleted.
 */
#include "MenuOpciones.h"

#include "Kit/Tokens.h"
#include "TokensMenuDiagrama.h"

#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Desenfoque.h"
#include "Plataforma/Toolkit/EsperaSenal.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWheelEvent>

#include <cmath>

namespace MenuOpcionesInterno {

// Colores del menú de opciones del diagrama.
constexpr QRgb blanco = Tokens::blanco;
constexpr QRgb borde = TokensMenuDiagrama::borde;
constexpr QRgb sombra = TokensMenuDiagrama::sombra;
constexpr QRgb titulo = TokensMenuDiagrama::titulo;
constexpr QRgb acento = TokensMenuDiagrama::acento;
constexpr QRgb textoOpcion = TokensMenuDiagrama::textoOpcion;
constexpr QRgb encima = TokensMenuDiagrama::encima;
constexpr QRgb negro = Tokens::negro;

constexpr double radioPanel = 16;
constexpr double radioFila = 10;
// Title and list insets take 34 + 2 + 6 = 42 of the panel's height, while geometriaMenuOpciones
// reserves 46 with its own literals. Raising these beyond that sum would make a list that fits
// start to scroll.
constexpr double altoTitulo = 34;
constexpr double listaArriba = 2;
constexpr double listaLados = 6;
constexpr double listaAbajo = 6;

// Scales the alpha the color already has instead of replacing it: 0.5 with alfa 0.08 ends at 0.04.
QColor conAlfa(QRgb color, double alfa)
{
    QColor c = QColor::fromRgba(color);
    c.setAlphaF(static_cast<float>(c.alphaF() * alfa));
    return c;
}

} // namespace MenuOpcionesInterno

GeometriaMenuOpciones geometriaMenuOpciones(QSizeF ventana, const QRectF& ancla, int opciones)
{
    using namespace MenuOpcionesMedidas;
    const double w = std::clamp(ancla.width() + 80, 220.0, 340.0);
    // In a window 600 high, 3 options give 178; 10 would need 486 and stay at 300, leaving the
    // rest to the wheel.
    const double h = std::min(opciones * altoFila + 34 + 12, ventana.height() / 2);
    double arriba = ancla.bottom() + separacionAncla;
    bool encima = false;
    // Opens above only if the panel does not fit below and does fit above. With no room on either
    // side it stays below and the clamp pushes it up, even over the anchor.
    if (arriba + h > ventana.height() - margen && ancla.top() - separacionAncla - h >= margen) {
        arriba = ancla.top() - separacionAncla - h;
        encima = true;
    }
    // The inner max keeps the upper bound from falling under the lower one, which std::clamp does
    // not allow.
    arriba = std::clamp(arriba, margen, std::max(margen, ventana.height() - h));
    const double izquierda =
        std::clamp(ancla.right() - w, margen, std::max(margen, ventana.width() - w - margen));
    GeometriaMenuOpciones g;
    g.rect = QRectF(izquierda, arriba, w, h);
    g.arriba = encima;
    g.origenEscala = encima ? g.rect.bottomRight() : g.rect.topRight();
    g.desplazamientoInicial = (encima ? 0.04 : -0.04) * h;
    return g;
}

// Row 2 runs from 0.14 to 0.74 and row 7 from 0.49 to 1; from row 8 on all share 0.5 to 1, so a
// long list does not lengthen the opening.
std::pair<double, double> intervaloOpcion(int indice)
{
    const double s = std::min(indice * 0.07, 0.5);
    return {s, std::min(s + 0.6, 1.0)};
}

MenuOpciones::MenuOpciones(QWidget* ventana, std::optional<double> actual, const QRectF& ancla,
                           QList<OpcionMenu> opciones, QString titulo, Reloj* reloj)
    : QWidget(ventana), _opciones(std::move(opciones)), _titulo(std::move(titulo)),
      _reloj(reloj ? reloj : &Reloj::actual()), _ticker(new TickerFotogramas(this, _reloj))
{
    // Exact comparison of doubles: a value that is merely close marks nothing. With repeated
    // values the first one is marked.
    for (qsizetype i = 0; i < _opciones.size() && actual; ++i)
        if (_opciones[i].valor == *actual) {
            _marcada = static_cast<int>(i);
            break;
        }
    // Covering the window brings clicks outside the panel here and makes window coordinates the
    // widget's own. It must precede geometriaMenuOpciones, which receives size().
    setGeometry(ventana->rect());
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Cerrar"));
    _geometria = geometriaMenuOpciones(size(), ancla, static_cast<int>(_opciones.size()));
    _inicioMs = _reloj->monotonoMs().count();
    connect(_ticker, &TickerFotogramas::fotograma, this, [this] {
        // Requested before checking for the end, so the last tick still draws the menu fully open.
        update();
        if (progreso() >= 1)
            _ticker->detener();
    });
    _ticker->iniciar();

    // Sombra del panel (0, 10) con desenfoque 24, hecha una vez.
    using namespace MenuOpcionesInterno;
    // Leaves 48 on each side for the blur to spread; paintEvent subtracts the same 48 when placing
    // the image.
    const QSizeF tam = _geometria.rect.size() + QSizeF(96, 96);
    _sombra = QImage(tam.toSize(), QImage::Format_ARGB32_Premultiplied);
    _sombra.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is read and reassigned.
        QPainter p(&_sombra);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(negro));
        p.drawRoundedRect(QRectF(QPointF(48, 48), _geometria.rect.size()), radioPanel, radioPanel);
    }
    _sombra = Desenfoque::aplicar(_sombra, 12);
    show();
    raise();
    setFocus();
}

MenuOpciones::~MenuOpciones() = default;

// Linear time, with no curve: 110 ms of the 220 give 0.5. It depends on the clock and not on
// ticks, so dropped frames do not lengthen the opening.
double MenuOpciones::progreso() const
{
    const double t =
        static_cast<double>(_reloj->monotonoMs().count() - _inicioMs) / MenuOpcionesMedidas::transicionMs;
    return std::clamp(t, 0.0, 1.0);
}

// Rows advance 44 but measure 42, so 2 remain between neighbors; unscrolled, row 0 starts 37 below
// the panel's top. The result ignores the opening animation and may lie outside the visible list.
QRectF MenuOpciones::rectFila(int indice) const
{
    using namespace MenuOpcionesInterno;
    const QRectF& r = _geometria.rect;
    return {r.left() + listaLados,
            r.top() + altoTitulo + listaArriba + indice * MenuOpcionesMedidas::altoFila - _desplazamiento + 1,
            r.width() - 2 * listaLados, MenuOpcionesMedidas::altoFila - 2};
}

std::optional<int> MenuOpciones::filaEn(QPointF punto) const
{
    using namespace MenuOpcionesInterno;
    const QRectF& r = _geometria.rect;
    // Same band that paintEvent clips to, so a row scrolled under the title cannot be chosen.
    const QRectF lista = r.adjusted(0, altoTitulo, 0, -listaAbajo);
    if (!lista.contains(punto))
        return std::nullopt;
    for (int i = 0; i < _opciones.size(); ++i)
        if (rectFila(i).contains(punto))
            return i;
    return std::nullopt;
}

void MenuOpciones::cerrar(std::optional<double> valor)
{
    if (_cerrado)
        return;
    // Set before hiding and emitting, so a nested call returns at once and the signal goes out a
    // single time.
    _cerrado = true;
    hide();
    emit cerrado(valor);
    // Deferred because the widget's own event handlers call this and still have to return.
    deleteLater();
}

// Panel: título en mayúsculas y, debajo, la lista de filas con la marcada en rojo y su visto.
//
//   ┌────────────────────────────┐
//   │ TÍTULO                     │
//   │ ┌────────────────────────┐ │
//   │ │ Opción marcada       ✓ │ │
//   │ └────────────────────────┘ │
//   │   Opción                   │
//   └────────────────────────────┘
void MenuOpciones::paintEvent(QPaintEvent*)
{
    using namespace MenuOpcionesInterno;
    const double t = progreso();
    const double a = Curva::salidaCubica()(t);
    const QRectF& r = _geometria.rect;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(a);
    p.translate(0, _geometria.desplazamientoInicial * (1 - a));
    // Moving to origenEscala, scaling and moving back keeps that corner fixed while the rest
    // grows. With a = 0.5 the scale is 0.97.
    p.translate(_geometria.origenEscala);
    p.scale(0.94 + 0.06 * a, 0.94 + 0.06 * a);
    p.translate(-_geometria.origenEscala);

    p.save();
    // setOpacity replaces the current value, so multiplying by it keeps the panel's fade.
    p.setOpacity(p.opacity() * qAlpha(sombra) / 255.0);
    p.drawImage(r.topLeft() + QPointF(-48, -48 + 10), _sombra);
    p.restore();
    QPainterPath panel;
    panel.addRoundedRect(r, radioPanel, radioPanel);
    p.fillPath(panel, QColor::fromRgba(blanco));
    p.setPen(QPen(QColor::fromRgba(borde), 1));
    p.drawPath(panel);
    // Set after drawing the border, whose outer half lies outside the path and would be cut.
    p.setClipPath(panel);

    QFont fTitulo = Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), 10.5, QFont::Bold);
    fTitulo.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    const QFontMetricsF mt(fTitulo);
    p.setFont(fTitulo);
    p.setPen(QColor::fromRgba(titulo));
    const QRectF cajaTitulo(r.left() + 16, r.top() + 12, r.width() - 32, altoTitulo - 16);
    p.drawText(cajaTitulo, Qt::AlignLeft | Qt::AlignVCenter,
               mt.elidedText(_titulo.toUpper(), Qt::ElideRight, cajaTitulo.width()));

    p.setClipRect(r.adjusted(0, altoTitulo, 0, -listaAbajo), Qt::IntersectClip);
    for (int i = 0; i < _opciones.size(); ++i) {
        const QRectF f = rectFila(i);
        if (f.bottom() < r.top() || f.top() > r.bottom())
            continue;
        const auto [desde, hasta] = intervaloOpcion(i);
        // Takes the linear t, not a: at t = 0.3 row 0 is halfway through its interval, while row
        // 5, which starts at 0.35, is not drawn yet.
        const double u = Curva::intervalo(desde, hasta, Curva::salidaCubica())(t);
        if (u <= 0)
            continue;
        const bool marcada = _marcada == i;
        p.save();
        p.setOpacity(p.opacity() * u);
        p.translate(0, 0.3 * f.height() * (1 - u));
        if (marcada || _encima == i) {
            p.setPen(Qt::NoPen);
            p.setBrush(marcada ? conAlfa(acento, 0.08) : QColor::fromRgba(encima));
            p.drawRoundedRect(f, radioFila, radioFila);
        }
        const QFont fo = Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), 14,
                                         marcada ? QFont::Bold : QFont::Medium);
        const QFontMetricsF mo(fo);
        // The marked row gives up 26 more: 18 for the check mark and 8 between it and the text.
        const QRectF texto = f.adjusted(12, 0, -12 - (marcada ? 26 : 0), 0);
        p.setFont(fo);
        p.setPen(QColor::fromRgba(marcada ? acento : textoOpcion));
        p.drawText(texto, Qt::AlignLeft | Qt::AlignVCenter,
                   mo.elidedText(_opciones[i].etiqueta, Qt::ElideRight, texto.width()));
        if (marcada) {
            // Visto de 18 al final de la fila.
            const QPointF c(f.right() - 12 - 9, f.center().y());
            QPainterPath visto;
            visto.moveTo(c + QPointF(-6.5, 0.5));
            visto.lineTo(c + QPointF(-2, 5));
            visto.lineTo(c + QPointF(7, -5));
            p.setPen(QPen(QColor::fromRgba(acento), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(visto);
        }
        p.restore();
    }
}

void MenuOpciones::mouseMoveEvent(QMouseEvent* evento)
{
    const std::optional<int> fila = filaEn(evento->position());
    if (fila != _encima) {
        _encima = fila;
        setCursor(fila ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void MenuOpciones::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    // A release on the title or between rows finds no row and, being inside the panel, leaves the
    // menu open.
    if (const auto fila = filaEn(evento->position())) {
        cerrar(_opciones[*fila].valor);
        return;
    }
    // La barrera: fuera del panel cierra sin elegir.
    if (!_geometria.rect.contains(evento->position()))
        cerrar(std::nullopt);
}

void MenuOpciones::wheelEvent(QWheelEvent* evento)
{
    using namespace MenuOpcionesInterno;
    const double contenido = static_cast<double>(_opciones.size()) * MenuOpcionesMedidas::altoFila;
    const double visible = _geometria.rect.height() - altoTitulo - listaArriba - listaAbajo;
    // A usual wheel notch of 120 moves 60. With 10 options in a panel 300 high, 440 of rows
    // against 258 visible allow up to 182; when they all fit the difference is -4 and the inner
    // max leaves 0.
    _desplazamiento =
        std::clamp(_desplazamiento - evento->angleDelta().y() / 2.0, 0.0, std::max(0.0, contenido - visible));
    update();
    evento->accept();
}

void MenuOpciones::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        cerrar(std::nullopt);
        return;
    }
    QWidget::keyPressEvent(evento);
}

QCoro::Task<std::optional<double>> mostrarMenuOpciones(QWidget* contexto, std::optional<double> actual,
                                                       QRectF ancla, QList<OpcionMenu> opciones,
                                                       QString titulo)
{
    QWidget* ventana = contexto ? contexto->window() : nullptr;
    if (!ventana)
        co_return std::nullopt;
    // The menu shows itself on construction and belongs to the window, which may destroy it during
    // the wait; QPointer then becomes null instead of dangling.
    QPointer<MenuOpciones> menu =
        new MenuOpciones(ventana, actual, ancla, std::move(opciones), std::move(titulo));
    // Sin menú (la ventana se cerró con él abierto), nada elegido.
    const auto elegido = co_await esperarSenal(menu.data(), &MenuOpciones::cerrado);
    // Flattens two levels of optional: no signal at all, and a signal without a value, both give
    // nothing.
    std::optional<double> valor = elegido.value_or(std::nullopt);
    co_return valor;
}
