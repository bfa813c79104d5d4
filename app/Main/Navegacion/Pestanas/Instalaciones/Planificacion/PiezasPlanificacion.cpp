/*
 * Paints and animates the small widgets of the planning tab and lays out its cards. The widgets
 * share one pattern: a setter stores the state and runs an Animacion forwards or backwards, its
 * signal asks for a repaint or a new geometry, and paintEvent derives colours and sizes from the
 * curved value. The card view works differently: it computes the place of every card by arithmetic
 * and keeps widgets just for those near the viewport, creating and deleting them as it scrolls.
 * Its setTarjetas must first drop outdated widgets and keys, and then recolocar builds what is
 * lacking.
 */
#include "PiezasPlanificacion.h"

#include "TarjetaWidget.h"
#include "TokensPlanificacion.h"

#include "Kit/Rejilla/AreaTransparente.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PiezasPlanificacionInterno {

namespace T = TokensPlanificacion;

// Pixel sizes are whole numbers, so a fractional size is rounded: the animated 20 to 24 px number
// in StatCard grows in steps of one pixel.
QFont fuente(double px, int peso = 400)
{
    QFont f;
    f.setPixelSize(qRound(px));
    f.setWeight(static_cast<QFont::Weight>(peso));
    return f;
}

QColor mezcla(QRgb a, QRgb b, double t)
{
    return Tokens::mezclar(a, b, t);
}

} // namespace PiezasPlanificacionInterno

// ── SearchBarIconButton ───────────────────────────────────────────────────────────────────────────────

SearchBarIconButton::SearchBarIconButton(IconoMaterial icono, const QString& rotulo, QWidget* padre)
    : QAbstractButton(padre), _icono(icono)
{
    setFixedSize(40, 40);
    setCursor(Qt::PointingHandCursor);
    setToolTip(rotulo);
    setAccessibleName(rotulo);
    // Makes Qt repaint when the pointer enters or leaves, which paintEvent relies on to darken the
    // border through underMouse().
    setAttribute(Qt::WA_Hover);
}

void SearchBarIconButton::paintEvent(QPaintEvent*)
{
    using namespace PiezasPlanificacionInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Tokens::conAlfa(T::negro, underMouse() ? 0.16 : 0.10), 1));
    p.setBrush(QColor::fromRgba(T::blanco));
    // The half-pixel inset centres the 1 px pen inside the widget, so the border is neither cut
    // off nor smeared over two pixels.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    _icono.pintar(p, QRectF(rect()), 20, QColor::fromRgba(T::iconoBoton));
}

// ── BadgeChip ─────────────────────────────────────────────────────────────────────────────────────────

BadgeChip::BadgeChip(QWidget* padre) : QWidget(padre), _crecer(new Animacion(200ms, this))
{
    _crecer->setCurva(Curva::salidaCubica());
    // Pointer events go through to the widget underneath, so the badge never takes clicks from
    // what it covers.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(_crecer, &Animacion::cambiado, this, [this] { recolocar(); });
    recolocar();
}

QString BadgeChip::texto() const
{
    return _cuenta >= 100 ? u"99+"_s : QString::number(_cuenta);
}

// A count of zero or less hides the badge. The geometry is redone because the pill's width depends
// on the number of characters.
void BadgeChip::setCuenta(int cuenta)
{
    _cuenta = cuenta;
    setVisible(cuenta > 0);
    setAccessibleName(u"Cambios: "_s + texto());
    recolocar();
}

void BadgeChip::setDesplegada(bool desplegada)
{
    if (desplegada)
        _crecer->adelante();
    else
        _crecer->atras();
}

double BadgeChip::despliegue() const
{
    return _crecer->valorCurvado();
}

void BadgeChip::anclar(const QPoint& esquina)
{
    _esquina = esquina;
    recolocar();
}

// Interpolates between the 12 px dot and the open pill, and runs on each animation step. The
// pill's full width grows 6 px per extra character: "7" takes 22, "12" takes 28 and "99+" takes
// 34. With the anchor at (100, 10) and "99+", the closed dot is at (92, 6) measuring 12×12, and
// the open pill at (74, 2) measuring 34×22, so its right edge moves only from 104 to 108 and most
// of the growth goes left.
void BadgeChip::recolocar()
{
    const double d = _crecer->valorCurvado();
    const double anchoPastilla = 22 + 6 * qMax(0, static_cast<int>(texto().size()) - 1);
    const int ancho = qCeil(12 + (anchoPastilla - 12) * d);
    const int alto = qCeil(12 + 10 * d);
    // La esquina del punto queda sobre la del botón; la pastilla crece hacia fuera.
    setGeometry(_esquina.x() - ancho + 4 + qRound(4 * d), _esquina.y() - 4 - qRound(4 * d), ancho, alto);
    update();
}

void BadgeChip::paintEvent(QPaintEvent*)
{
    using namespace PiezasPlanificacionInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    p.setPen(QPen(QColor::fromRgba(T::blanco), 1.5));
    p.setBrush(QColor::fromRgba(T::marca));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    const double d = _crecer->valorCurvado();
    // The text waits until the pill has room for it, then fades in over the last 40 % of the
    // growth: at 0.8 its opacity is 0.5. The opacity is set after the pill is drawn, so the
    // background stays solid.
    if (d > 0.6) {
        p.setOpacity((d - 0.6) / 0.4);
        p.setFont(fuente(11, 700));
        p.setPen(QColor::fromRgba(T::blanco));
        p.drawText(r, Qt::AlignCenter, texto());
    }
}

// ── FilterPill ────────────────────────────────────────────────────────────────────────────────────────

FilterPill::FilterPill(QString valor, const QString& rotulo, std::optional<QRgb> punto, QWidget* padre)
    : QAbstractButton(padre), _valor(std::move(valor)), _punto(punto), _anim(new Animacion(150ms, this))
{
    setText(rotulo);
    setAccessibleName(rotulo);
    setCursor(Qt::PointingHandCursor);
    // Must follow setText, because sizeHint measures the label. The size is fixed from here on.
    setFixedSize(sizeHint());
    connect(_anim, &Animacion::cambiado, this, [this] { update(); });
}

QSize FilterPill::sizeHint() const
{
    using namespace PiezasPlanificacionInterno;
    // The same font as in paintEvent, or the label would not fit its pill. A 40 px label gives 68
    // px of width without a dot and 83 with one (8 for the dot, 7 for the gap).
    const int texto = QFontMetrics(fuente(13, 600)).horizontalAdvance(text());
    return QSize(14 + (_punto ? 8 + 7 : 0) + texto + 14, 34);
}

void FilterPill::setElegida(bool elegida)
{
    // Repeating the current state leaves the animation and the accessible description untouched.
    if (elegida == _elegida)
        return;
    _elegida = elegida;
    setAccessibleDescription(elegida ? u"elegida"_s : QString());
    if (elegida)
        _anim->adelante();
    else
        _anim->atras();
}

void FilterPill::paintEvent(QPaintEvent*)
{
    using namespace PiezasPlanificacionInterno;
    // Runs from 0 (not chosen) to 1 (chosen); border, fill, dot and text all blend with this one
    // value, so they change together.
    const double e = _anim->valorCurvado();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(mezcla(Tokens::conAlfa(T::negro, 0.10).rgba(), T::marca, e), 1));
    p.setBrush(mezcla(T::blanco, T::marca, e));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    double x = 14;
    if (_punto) {
        p.setPen(Qt::NoPen);
        p.setBrush(mezcla(*_punto, Tokens::conAlfa(T::blanco, 0.85).rgba(), e));
        p.drawEllipse(QPointF(x + 4, height() / 2.0), 4, 4);
        // The same 8 + 7 that sizeHint reserves; both must change together.
        x += 8 + 7;
    }
    p.setFont(fuente(13, 600));
    p.setPen(mezcla(T::textoPastilla, T::blanco, e));
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

// ── StatCard ──────────────────────────────────────────────────────────────────────────────────────────

StatCard::StatCard(QString estado, QWidget* padre)
    : QWidget(padre), _estado(std::move(estado)), _resalte(new Animacion(200ms, this)),
      _atenuado(new Animacion(200ms, this))
{
    setMinimumHeight(64);
    for (auto* a : {_resalte, _atenuado})
        connect(a, &Animacion::cambiado, this, [this] { update(); });
    setAccessibleName(_estado);
}

void StatCard::setCuenta(int cuenta)
{
    _cuenta = cuenta;
    setAccessibleDescription(QString::number(cuenta));
    update();
}

// Highlight and dimming run on separate animations, so one can fade out while the other fades in.
// Each is started only when its flag differs from the stored one, which is why the fields are
// updated last.
void StatCard::setModo(bool resaltada, bool atenuada)
{
    if (resaltada != _resaltada)
        resaltada ? _resalte->adelante() : _resalte->atras();
    if (atenuada != _atenuada)
        atenuada ? _atenuado->adelante() : _atenuado->atras();
    _resaltada = resaltada;
    _atenuada = atenuada;
}

void StatCard::paintEvent(QPaintEvent*)
{
    using namespace PiezasPlanificacionInterno;
    const auto colores = T::coloresEstado(_estado);
    const double r = _resalte->valorCurvado();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Applies to everything drawn afterwards, shadow included; a fully dimmed card keeps 45 %
    // opacity.
    p.setOpacity(1.0 - 0.55 * _atenuado->valorCurvado());
    // Leaves 4 px free at the bottom, where the shadow, shifted 2 px down, shows below the box.
    // The shadow is painted first so that the box covers the rest of it.
    const QRectF caja = QRectF(rect()).adjusted(1, 1, -1, -4);
    if (r > 0) {
        QPainterPath sombra;
        sombra.addRoundedRect(caja.translated(0, 2), 12, 12);
        p.fillPath(sombra, Tokens::conAlfa(colores.fuerte, 0.12 * r));
    }
    p.setPen(QPen(mezcla(Tokens::conAlfa(T::negro, 0.06).rgba(), colores.fuerte, r), 1));
    p.setBrush(mezcla(T::blanco, colores.claro, r));
    p.drawRoundedRect(caja, 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(colores.fuerte));
    p.drawEllipse(QPointF(caja.left() + 16, caja.top() + 18), 4, 4);
    p.setFont(fuente(12, 600));
    p.setPen(mezcla(T::textoCuenta, colores.fuerte, r));
    p.drawText(QRectF(caja.left() + 26, caja.top() + 8, caja.width() - 30, 20),
               Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(p.font()).elidedText(_estado, Qt::ElideRight, qRound(caja.width() - 30)));
    // The number grows with the highlight, from 20 px to 24 px.
    p.setFont(fuente(20 + 4 * r, 700));
    p.setPen(mezcla(T::nombre, colores.fuerte, r));
    p.drawText(QRectF(caja.left() + 12, caja.top() + 28, caja.width() - 16, caja.height() - 30),
               Qt::AlignLeft | Qt::AlignVCenter, QString::number(_cuenta));
}

// ── ViewToggleBtn ─────────────────────────────────────────────────────────────────────────────────────

ViewToggleBtn::ViewToggleBtn(IconoMaterial icono, const QString& rotulo, QWidget* padre)
    : QAbstractButton(padre), _icono(icono)
{
    setFixedSize(28, 28);
    setCursor(Qt::PointingHandCursor);
    setToolTip(rotulo);
    setAccessibleName(rotulo);
}

void ViewToggleBtn::setActivo(bool activo)
{
    _activo = activo;
    update();
}

void ViewToggleBtn::paintEvent(QPaintEvent*)
{
    using namespace PiezasPlanificacionInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(_activo ? T::marca : T::blanco));
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    _icono.pintar(p, QRectF(rect()), 18, QColor::fromRgba(_activo ? T::blanco : T::iconoBoton));
}

// ── EmptyState ────────────────────────────────────────────────────────────────────────────────────────

EmptyState::EmptyState(QString texto, QWidget* padre) : QWidget(padre), _texto(std::move(texto))
{
    // The mode is settled here for good: a ticker exists only when there is no text, and the other
    // methods test the pointer to tell loading from empty.
    if (_texto.isEmpty()) {
        _ticker = new TickerFotogramas(this);
        connect(_ticker, &TickerFotogramas::fotograma, this, [this](std::chrono::milliseconds t) {
            _ms = static_cast<double>(t.count());
            update();
        });
        setAccessibleName(u"Cargando"_s);
    } else {
        setAccessibleName(_texto);
    }
}

// The ticker runs only between show and hide, so a hidden wheel asks for no frames.
void EmptyState::showEvent(QShowEvent*)
{
    if (_ticker)
        _ticker->iniciar();
}

void EmptyState::hideEvent(QHideEvent*)
{
    if (_ticker)
        _ticker->detener();
}

void EmptyState::paintEvent(QPaintEvent*)
{
    using namespace PiezasPlanificacionInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (_ticker) {
        IndicadorCircular::pintar(p, QRectF(width() / 2.0 - 18, 60, 36, 36), 3.5, QColor::fromRgba(T::marca),
                                  _ms);
        return;
    }
    IconoMaterial(0xe156).pintar(p, QRectF(0, 50, width(), 64), 56, QColor::fromRgba(T::iconoVacio));
    p.setFont(fuente(15, 500));
    p.setPen(QColor::fromRgba(T::textoVacio));
    p.drawText(QRectF(0, 122, width(), 24), Qt::AlignCenter, _texto);
}

// ── VistaTarjetas ─────────────────────────────────────────────────────────────────────────────────────

VistaTarjetas::VistaTarjetas(AlPulsar alPulsar, QWidget* padre)
    : QScrollArea(padre), _alPulsar(std::move(alPulsar))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // recolocar sizes the content itself from the card positions; a resizable content would be
    // stretched to the viewport by the scroll area.
    setWidgetResizable(false);
    auto* contenido = new QWidget;
    viewport()->setAutoFillBackground(false);
    AreaTransparente::ponerContenido(this, contenido);
}

// Identifies a card across results, so its widget can be kept. The prefixes stop id 3 from
// clashing with position 3. A card without an id is known only by its place in the list.
QString VistaTarjetas::clave(qsizetype indice) const
{
    const auto& id = _tarjetas[indice].id();
    return id ? u"id:"_s + QString::number(*id) : u"pos:"_s + QString::number(indice);
}

int VistaTarjetas::columnas() const
{
    if (!_rejilla)
        return 1;
    // The 28 px are the two side margins of 14.
    const int ancho = viewport()->width() - 28;
    // Las menos columnas con baldosas de 280 como mucho.
    return qMax(1, (ancho + 10 + 289) / (280 + 10));
}

// Depends only on the index and the viewport width, so a position can be known without any widget
// existing.
QRect VistaTarjetas::sitio(qsizetype indice) const
{
    const int ancho = viewport()->width() - 28;
    if (!_rejilla) {
        const int alto = TarjetaWidget::altoLista();
        return QRect(14, 2 + static_cast<int>(indice) * (alto + 8), ancho, alto);
    }
    const int cols = columnas();
    const double anchoTile = (ancho - 10.0 * (cols - 1)) / cols;
    const double altoTile = anchoTile / 1.3;
    const int col = static_cast<int>(indice % cols);
    const int fila = static_cast<int>(indice / cols);
    const int x = qRound(14 + col * (anchoTile + 10));
    // Both edges are rounded, rather than the width, so fractions don't pile up and the gaps stay
    // even. With tiles of 217.5 px, column 0 spans 14 to 232 and column 1 spans 242 to 459: widths
    // of 218 and 217 with 10 px between them.
    const int x2 = qRound(14 + col * (anchoTile + 10) + anchoTile);
    return QRect(x, qRound(2 + fila * (altoTile + 10)), x2 - x, qRound(altoTile));
}

void VistaTarjetas::setTarjetas(QList<Tarjeta> tarjetas, QSet<qint64> conEnlace, bool rejilla)
{
    _tarjetas = std::move(tarjetas);
    _conEnlace = std::move(conEnlace);
    // Compared before _rejilla is overwritten. A change of shape discards every widget, since each
    // one is built for a list or for a grid.
    const bool cambioForma = rejilla != _rejilla;
    _rejilla = rejilla;
    // Las que ya no están se van; las que siguen conservan su widget.
    QSet<QString> siguen;
    for (qsizetype i = 0; i < _tarjetas.size(); ++i)
        siguen.insert(clave(i));
    // Also drops entries whose QPointer is null because the widget was destroyed elsewhere.
    // Removing the key from _vistas lets a widget rebuilt by the change of shape fade in again.
    for (auto it = _widgets.begin(); it != _widgets.end();) {
        if (!siguen.contains(it.key()) || cambioForma || !it.value()) {
            delete it.value().data();
            _vistas.remove(it.key());
            it = _widgets.erase(it);
        } else {
            ++it;
        }
    }
    // Cards that left the result are forgotten even if they had no widget at the time, so they
    // fade in if they come back.
    for (auto it = _vistas.begin(); it != _vistas.end();)
        it = siguen.contains(*it) ? std::next(it) : _vistas.erase(it);
    recolocar(true);
}

void VistaTarjetas::resizeEvent(QResizeEvent* evento)
{
    QScrollArea::resizeEvent(evento);
    // Resizing and scrolling pass false: widgets created on the way appear at once, without a
    // fade.
    recolocar(false);
}

void VistaTarjetas::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    recolocar(false);
}

// Walks the cards rather than the hash, which has no useful order. It includes widgets within the
// 100 px margin outside the viewport.
QList<TarjetaWidget*> VistaTarjetas::visibles() const
{
    QList<TarjetaWidget*> lista;
    for (qsizetype i = 0; i < _tarjetas.size(); ++i)
        if (const auto w = _widgets.value(clave(i)))
            lista.append(w);
    return lista;
}

// Brings the widgets in line with the scroll position: deletes those out of range, creates those
// lacking and places the rest. It visits every card on each call, but the work for one out of
// range is only arithmetic and a lookup.
void VistaTarjetas::recolocar(bool nuevas)
{
    QWidget* contenido = widget();
    // QRect::bottom() is the last row inside the rectangle, so the + 1 gives the true end before
    // the 80 px margin. An empty result gives 0, and the content then takes the viewport's height.
    const int alto = _tarjetas.isEmpty() ? 0 : sitio(_tarjetas.size() - 1).bottom() + 1 + 80;
    contenido->resize(viewport()->width(), qMax(alto, viewport()->height()));
    // Read after the resize, because shorter content can make the scroll area pull its position
    // back.
    const int arriba = verticalScrollBar()->value();
    // A margin of 100 px above and below gets cards ready just before they scroll into sight.
    const QRect vista(0, arriba - 100, viewport()->width(), viewport()->height() + 200);
    for (qsizetype i = 0; i < _tarjetas.size(); ++i) {
        const QRect r = sitio(i);
        const QString k = clave(i);
        auto w = _widgets.value(k);
        if (!r.intersects(vista)) {
            if (w) {
                // The key stays in _vistas, so a card that scrolls out and back is rebuilt without
                // repeating its fade.
                delete w.data();
                _widgets.remove(k);
            }
            continue;
        }
        if (!w) {
            const Tarjeta t = _tarjetas[i];
            const bool enlace = t.id() && _conEnlace.contains(*t.id());
            // The callback holds its own copy of the card and a guarded pointer to the view, so a
            // call arriving after the view is destroyed does nothing.
            QPointer<VistaTarjetas> vivo(this);
            w = new TarjetaWidget(
                t, _rejilla, enlace,
                [vivo, t] {
                    if (vivo && vivo->_alPulsar)
                        vivo->_alPulsar(t);
                },
                contenido);
            _widgets.insert(k, w);
            if (!_vistas.contains(k)) {
                // Marked as seen even when no fade is played, so a card first reached by scrolling
                // won't fade in on a later result while it remains listed.
                _vistas.insert(k);
                if (nuevas)
                    w->aparecer(static_cast<int>(qMin<qsizetype>(i, 12)) * 30);
            }
        }
        w->setGeometry(r);
        // Needed for new widgets, as Qt leaves a child hidden when it is added to a parent already
        // on screen.
        w->show();
    }
}
