/*
 * Shows the menu's sections in two forms, a side bar of buttons and a horizontally scrolling row
 * of chips, and reports the chosen section's id through a callback. Neither form decides which
 * section is current: the owner calls fijar with the new state, and that call updates what is
 * painted. The side bar keeps its buttons while the ids stay the same, which lets their
 * transitions run, whereas the chips are measured again on each call. Positions worked out in
 * fijar are reused when painting and when finding the chip under the mouse, so fijar has to run
 * first.
 */
#include "SeccionesInsertar.h"

#include "PiezasInsertar.h"

#include "Editor/Comun/TokensInsertar.h"
#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace TI = TokensInsertar;

namespace SeccionesInsertarInterno {

constexpr double alfaSalpicadura = 0.10;
constexpr double alfaEncimaItem = 0.03;
constexpr int margenIzquierdo = 12;
constexpr int margenArriba = 18;
constexpr int margenAbajo = 12;
constexpr int altoTitulo = 22;
constexpr int bajoTitulo = 14;

} // namespace SeccionesInsertarInterno

// ─── Sección de la barra ────────────────────────────────────────────────────────────────────────

ItemSeccionInsertar::ItemSeccionInsertar(IconoMaterial icono, bool contorno, QString texto, QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _contorno(contorno), _caja(new Animacion(160ms, this)),
      _visibilidadCuenta(new Animacion(160ms, this)), _salpicadura(new Animacion(300ms, this))
{
    setText(std::move(texto));
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    _caja->setCurva(Curva::salidaCubica());
    _salpicadura->setCurva(Curva::salida());
    // Painting reads the animations' current values, so each change must request a repaint or the
    // transition would not be seen.
    for (Animacion* a : {_caja, _visibilidadCuenta, _salpicadura})
        connect(a, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void ItemSeccionInsertar::fijar(int cuenta, bool actual)
{
    // La primera vez, sin transición.
    const double visibilidad = cuenta > 0 ? 1.0 : 0.35;
    // Setting the values directly makes a new row appear already in its final look, instead of
    // fading in from the defaults.
    if (!_fijado) {
        _fijado = true;
        _cuenta = cuenta;
        _actual = actual;
        _visibilidadCuenta->setValor(visibilidad);
        _caja->setValor(actual ? 1 : 0);
        update();
        return;
    }
    if (cuenta != _cuenta) {
        _cuenta = cuenta;
        // Only crossing zero changes the target: going from 3 to 7 stays at 1.0 and starts
        // nothing, while 3 to 0 fades to 0.35.
        if (_visibilidadCuenta->valor() != visibilidad)
            _visibilidadCuenta->animarHasta(visibilidad, 160ms);
    }
    if (actual != _actual) {
        _actual = actual;
        _caja->animarHasta(actual ? 1 : 0, 160ms);
    }
    // The number and the font weight change at once, without an animation behind them, so the
    // repaint is requested here.
    update();
}

void ItemSeccionInsertar::mousePressEvent(QMouseEvent* evento)
{
    _puntoSalpicadura = evento->position();
    // Going back to 0 first makes a quick second press start a fresh ripple from the new point.
    // The base class still needs the event afterwards, since it produces the click.
    _salpicadura->setValor(0);
    _salpicadura->adelante();
    QAbstractButton::mousePressEvent(evento);
}

void ItemSeccionInsertar::enterEvent(QEnterEvent* evento)
{
    // The hover tint depends on underMouse() at paint time, so entering and leaving only have to
    // request a repaint.
    update();
    QAbstractButton::enterEvent(evento);
}

void ItemSeccionInsertar::leaveEvent(QEvent* evento)
{
    update();
    QAbstractButton::leaveEvent(evento);
}

//   ╭─────────────────────────────╮
//   │ ◼  Texto de la sección    7 │  relleno 10 × 9, radio 10; la actual, blanca con sombra
//   ╰─────────────────────────────╯
void ItemSeccionInsertar::paintEvent(QPaintEvent*)
{
    using namespace SeccionesInsertarInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja(0, 0, width(), alto);
    // Runs from 0 (ordinary row) to 1 (current row) and drives the box, the hover tint and the
    // icon and text colours together.
    const double c = _caja->valorCurvado();
    QPainterPath forma;
    forma.addRoundedRect(caja, 10, 10);
    if (c > 0) {
        p.save();
        p.setOpacity(c);
        SombraHorneada::pintar(p, caja.translated(0, 2), 10, 6, QColor::fromRgba(TI::sombraItem));
        p.fillPath(forma, QColor::fromRgba(TI::panel));
        p.restore();
    }
    // The tint fades out as the white box fades in: 0.03 at c = 0, 0.015 at c = 0.5 and none on
    // the current row.
    if (underMouse() && c < 1)
        p.fillPath(forma, Tokens::conAlfa(Tokens::negro, alfaEncimaItem * (1 - c)));
    if (_salpicadura->animando()) {
        const double s = _salpicadura->valorCurvado();
        // The final radius is the row's diagonal, so the ink covers the row wherever it was
        // pressed: 186 × 36 gives about 189. Its alpha drops to 0 at the same moment, so it ends
        // without a jump.
        const double radio = std::hypot(caja.width(), caja.height()) * s;
        p.save();
        // Without the clip the circle would spill over the rounded corners; save and restore keep
        // it from affecting the icon and text below.
        p.setClipPath(forma);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(TI::acento, alfaSalpicadura * (1 - s)));
        p.drawEllipse(_puntoSalpicadura, radio, radio);
        p.restore();
    }
    const QColor colorIcono = Tokens::mezclar(TI::iconoItem, TI::acento, c);
    _icono.pintar(p, QRectF(10, (alto - 18) / 2.0, 18, 18), 18, colorIcono, !_contorno);
    // La cuenta a la derecha y el texto entre el icono y ella.
    double derecha = caja.right() - 10;
    const QFont fuenteCuenta = Tokens::fuente(11.5, 600);
    const QString cuenta = QString::number(_cuenta);
    const double anchoCuenta = QFontMetricsF(fuenteCuenta).horizontalAdvance(cuenta);
    p.setFont(fuenteCuenta);
    p.setPen(Tokens::conAlfa(TI::pista, _visibilidadCuenta->valor()));
    p.drawText(QRectF(derecha - anchoCuenta, 0, anchoCuenta, alto), Qt::AlignVCenter | Qt::AlignRight,
               cuenta);
    // The text gives way to the count. In a row 186 wide the count ends at 176; if it takes 14,
    // the text may run from 38 to 154, which leaves 116 before it is elided.
    derecha -= anchoCuenta + 8;
    const QFont fuente = Tokens::fuente(13.5, _actual ? 700 : 500);
    p.setFont(fuente);
    p.setPen(Tokens::mezclar(TI::textoItem, TI::textoFuerte, c));
    // In a very narrow row the difference can be negative; the floor of 0 keeps the rectangle
    // valid.
    const QRectF zona(38, 0, std::max(0.0, derecha - 38), alto);
    p.drawText(zona, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(fuente).elidedText(text(), Qt::ElideRight, zona.width()));
}

// ─── Barra lateral ──────────────────────────────────────────────────────────────────────────────

LateralInsertar::LateralInsertar(std::function<void(const QString&)> alElegir, QWidget* padre)
    : LateralInsertar(Rotulos{}, std::move(alElegir), padre)
{}

// No rows are created here; they appear with the first call to fijar, which needs the labels
// stored now to place them.
LateralInsertar::LateralInsertar(Rotulos rotulos, std::function<void(const QString&)> alElegir,
                                 QWidget* padre)
    : QWidget(padre), _rotulos(std::move(rotulos)), _alElegir(std::move(alElegir))
{}

ItemSeccionInsertar* LateralInsertar::item(const QString& seccion) const
{
    // _ids and _items run in parallel, so a position in one serves for the other. An unknown id
    // gives null.
    const qsizetype i = _ids.indexOf(seccion);
    return i < 0 ? nullptr : _items[i].data();
}

void LateralInsertar::fijar(const QList<Seccion>& arriba, const QList<Seccion>& categorias)
{
    using namespace SeccionesInsertarInterno;
    QStringList ids;
    for (const QList<Seccion>* lista : {&arriba, &categorias})
        for (const Seccion& s : *lista)
            ids.append(s.id);
    // Only the ids and their order decide whether to rebuild. Icons and texts are read when a row
    // is created, so with equal ids the existing rows keep theirs.
    if (ids != _ids) {
        // El botón pulsado puede ser uno de estos: se van al volver al bucle.
        for (const QPointer<ItemSeccionInsertar>& viejo : std::as_const(_items)) {
            if (!viejo)
                continue;
            // Deletion waits for the event loop, so the old rows are hidden now; otherwise they
            // would stay visible among the new ones.
            viejo->hide();
            viejo->deleteLater();
        }
        _items.clear();
        _ids = ids;
        // Las líneas bajo el título, si las hay, 4 debajo de él.
        int y =
            margenArriba + altoTitulo + bajoTitulo +
            (_rotulos.subtitulo.isEmpty() ? 0 : 4 + static_cast<int>(std::ceil(cajaSubtitulo().height())));
        const int ancho = _rotulos.ancho;
        const auto crear = [&](const Seccion& s) {
            auto* item = new ItemSeccionInsertar(s.icono, s.contorno, s.texto, this);
            item->setObjectName(u"seccion:"_s + s.id);
            item->setGeometry(margenIzquierdo, y, ancho - 2 * margenIzquierdo, ItemSeccionInsertar::alto);
            // The id is copied into the lambda because s belongs to the caller's list, which may
            // be gone by the time of the click.
            connect(item, &QAbstractButton::clicked, this, [this, id = s.id] {
                if (_alElegir)
                    _alElegir(id);
            });
            // A child created when its parent is already visible stays hidden until it is shown
            // explicitly.
            item->show();
            _items.append(item);
            y += ItemSeccionInsertar::alto + ItemSeccionInsertar::separacion;
        };
        for (const Seccion& s : arriba)
            crear(s);
        // "SECCIONES": 14 arriba, su línea y 6 abajo.
        _yEtiqueta = y + 14;
        // With no subtitle, rows start at 18 + 22 + 14 = 54 and advance by 38. Two upper rows sit
        // at 54 and 92 and leave y at 130, so the label goes at 144 and the first category at 163.
        y = _yEtiqueta + 13 + 6;
        for (const Seccion& s : categorias)
            crear(s);
        update();
    }
    // The index crosses both lists in the order used to build _ids, so it must advance for each
    // section, even if its button no longer exists. Newly created rows also get their first state
    // here.
    int i = 0;
    for (const QList<Seccion>* lista : {&arriba, &categorias})
        for (const Seccion& s : *lista)
            if (ItemSeccionInsertar* item = _items[i++])
                item->fijar(s.cuenta, s.actual);
}

QRectF LateralInsertar::cajaSubtitulo() const
{
    using namespace SeccionesInsertarInterno;
    // Bajo el título, con su relleno de 8 a los lados y las líneas que haga falta.
    const double ancho = _rotulos.ancho - 2 * (margenIzquierdo + 8);
    // The height of 1000 only leaves room for wrapping; the measured height is what counts. Font
    // and flags must match those in paintEvent, or the rows would be placed for a different number
    // of lines.
    const QRectF texto =
        QFontMetricsF(Tokens::fuente(11.5))
            .boundingRect(QRectF(0, 0, ancho, 1000), Qt::AlignLeft | Qt::TextWordWrap, _rotulos.subtitulo);
    return {margenIzquierdo + 8.0, margenArriba + altoTitulo + 4.0, ancho, texto.height()};
}

void LateralInsertar::paintEvent(QPaintEvent*)
{
    using namespace SeccionesInsertarInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int ancho = _rotulos.ancho;
    // Título: relleno 8 a los lados.
    const QRectF titulo(margenIzquierdo + 8, margenArriba, ancho - 2 * (margenIzquierdo + 8), altoTitulo);
    _rotulos.icono.pintar(p, QRectF(titulo.left(), titulo.top(), 22, 22), 22, QColor::fromRgba(TI::acento));
    const QFont fuenteTitulo = Tokens::fuente(17, 700);
    p.setFont(fuenteTitulo);
    p.setPen(QColor::fromRgba(TI::textoFuerte));
    // The 30 is the 22 px icon plus a gap of 8. At the default width of 210 the title strip
    // measures 170, so the text has 140 before it is elided.
    const QRectF textoTitulo = titulo.adjusted(30, 0, 0, 0);
    p.drawText(textoTitulo, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(fuenteTitulo).elidedText(_rotulos.titulo, Qt::ElideRight, textoTitulo.width()));
    if (!_rotulos.subtitulo.isEmpty()) {
        p.setFont(Tokens::fuente(11.5));
        p.setPen(QColor::fromRgba(TI::subtituloLateral));
        p.drawText(cajaSubtitulo(), Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, _rotulos.subtitulo);
    }
    p.setFont(Tokens::fuente(10.5, 700, 0.8));
    p.setPen(QColor::fromRgba(TI::pista));
    // The label is painted text, not a widget, so it relies on the height that fijar stored
    // between the two groups of rows.
    p.drawText(QRectF(margenIzquierdo + 10, _yEtiqueta, ancho - 2 * (margenIzquierdo + 10), 13),
               Qt::AlignVCenter | Qt::AlignLeft, _rotulos.etiqueta);
    // Abajo: la tecla "Tab" y lo que hace (relleno de 6 a los lados).
    const QString tab = u"Tab"_s;
    const QSizeF tecla = PiezasInsertar::tamanoTecla(tab);
    // Measured up from the bottom edge, so the hint follows the bar's height and does not depend
    // on how many rows there are.
    const double y = height() - margenAbajo - tecla.height();
    const double x = margenIzquierdo + 6;
    PiezasInsertar::pintarTecla(p, {x, y}, tab);
    p.setFont(Tokens::fuente(11));
    p.setPen(QColor::fromRgba(TI::tenue));
    p.drawText(
        QRectF(x + tecla.width() + 4, y, ancho - x - tecla.width() - 4 - margenIzquierdo - 6, tecla.height()),
        Qt::AlignVCenter | Qt::AlignLeft, _rotulos.tab);
}

// ─── Fichas ─────────────────────────────────────────────────────────────────────────────────────

class FichasInsertar::Fila final : public QWidget
{
public:
    explicit Fila(FichasInsertar* fichas) : QWidget(fichas), _fichas(fichas)
    {
        setMouseTracking(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(Tokens::fuente(12.5, 500));
        for (int i = 0; i < _fichas->_fichas.size(); ++i) {
            const Ficha& f = _fichas->_fichas[i];
            // The stored boxes are whole pixels; the half-pixel inset centres the 1 px border on
            // them. Clicks are tested against the full boxes.
            const QRectF caja = QRectF(_fichas->_cajas[i]).adjusted(0.5, 0.5, -0.5, -0.5);
            p.setPen(f.elegida ? QPen(Qt::NoPen) : QPen(QColor::fromRgba(TI::bordeFicha), 1));
            p.setBrush(f.elegida ? Tokens::conAlfa(TI::acento, TI::alfaFichaElegida)
                                 : QColor::fromRgba(TI::panel));
            p.drawRoundedRect(caja, 8, 8);
            p.setPen(QColor::fromRgba(TI::texto));
            p.drawText(caja, Qt::AlignCenter, f.texto);
        }
    }
    void mouseReleaseEvent(QMouseEvent* evento) override
    {
        if (evento->button() != Qt::LeftButton)
            return;
        for (int i = 0; i < _fichas->_cajas.size(); ++i) {
            // The event position and the boxes share the row's own coordinates, so scrolling needs
            // no correction here. Chips are 6 px apart and cannot overlap, and a release in a gap
            // chooses nothing.
            if (_fichas->_cajas[i].contains(evento->position().toPoint())) {
                if (_fichas->_alElegir)
                    _fichas->_alElegir(_fichas->_fichas[i].id);
                return;
            }
        }
    }

private:
    // Not owned: the scroll area owns this widget and destroys it, so the pointer stays valid
    // while the row is in use.
    FichasInsertar* _fichas;
};

FichasInsertar::FichasInsertar(std::function<void(const QString&)> alElegir, QWidget* padre)
    : QScrollArea(padre), _alElegir(std::move(alElegir))
{
    setFrameShape(QFrame::NoFrame);
    // The bars are hidden but still keep the range and the position; wheelEvent scrolls through
    // the horizontal one.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row keeps the size that fijar gives it. Resized to the viewport, it could not be wider
    // and there would be nothing to scroll.
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    setWidget(new Fila(this));
    widget()->setAutoFillBackground(false);
}

void FichasInsertar::fijar(const QList<Ficha>& fichas)
{
    _fichas = fichas;
    _cajas.clear();
    const QFontMetricsF m(Tokens::fuente(12.5, 500));
    int x = 14;
    constexpr int altoFicha = 28;
    for (const Ficha& f : _fichas) {
        // Adds 12 on each side of the text, measured with the same font that the row paints with.
        const int w = static_cast<int>(std::ceil(m.horizontalAdvance(f.texto))) + 24;
        _cajas.append(QRect(x, (alto - altoFicha) / 2, w, altoFicha));
        x += w + 6;
    }
    // Swaps the gap after the last chip for the right margin. Chips 50 and 70 wide start at 14 and
    // 70, leave x at 146 and give a width of 154. A shorter row is widened to the viewport, which
    // also covers the empty list.
    widget()->resize(std::max(x - 6 + 14, viewport()->width()), alto);
    widget()->update();
}

QRect FichasInsertar::cajaFicha(const QString& id) const
{
    for (int i = 0; i < _fichas.size(); ++i)
        if (_fichas[i].id == id)
            return _cajas[i];
    // An unknown id gives a null rectangle, so callers can tell it from a real chip with isNull().
    return {};
}

void FichasInsertar::wheelEvent(QWheelEvent* evento)
{
    // La rueda vertical también desplaza la fila.
    const QPoint paso = evento->angleDelta();
    QScrollBar* barra = horizontalScrollBar();
    // Horizontal movement wins when there is some. A usual notch of 120 moves 60 px, and turning
    // the wheel down gives a negative delta, which advances to the right. The scroll bar clamps
    // the value at both ends.
    barra->setValue(barra->value() - (paso.x() != 0 ? paso.x() : paso.y()) / 2);
    // Accepted even at the ends, so that the wheel does not pass on to the parent widget and
    // scroll something else.
    evento->accept();
}
