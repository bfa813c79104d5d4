/*
 * Draws the editor page's small custom widgets by hand and provides the helpers that clamp the
 * side panel width and open the preferences box. Input handlers update a few state flags and pass
 * the gesture to optional callbacks; the tab strip and the drag handle change neither the
 * selection nor the width themselves, so their owner has to react. Visual transitions go through
 * Animacion objects whose change signal triggers a repaint or a new layout, and painting reads the
 * current animated value. The two progress indicators instead take elapsed milliseconds from a
 * frame ticker, which has to run only while there is something to show.
 */
#include "PiezasPagina.h"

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

// Returns the nearest limit when the value falls outside anchoMinimo..anchoMaximo, so a width that
// was dragged or stored can be passed in unchecked.
double limitarAncho(double ancho)
{
    return std::clamp(ancho, anchoMinimo, anchoMaximo);
}

// Looks for an already open box first and opens it only when there is none, so repeated calls are
// cheap. If opening fails it returns nullptr and writes the message to error, which may itself be
// null; callers must check the result. On success error is left untouched.
Caja* preferencias(QString* error)
{
    auto& almacen = AlmacenCajas::instancia();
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

// Linear blend per channel, alpha included: t = 0 gives a, t = 1 gives b. A channel going from 200
// to 100 at t = 0.25 becomes 175. t is not clamped, so values outside 0..1 extrapolate.
QColor mezcla(QRgb a, QRgb b, double t)
{
    const QColor ca = QColor::fromRgba(a);
    const QColor cb = QColor::fromRgba(b);
    auto m = [t](int x, int y) { return qRound(x + (y - x) * t); };
    return QColor(m(ca.red(), cb.red()), m(ca.green(), cb.green()), m(ca.blue(), cb.blue()),
                  m(ca.alpha(), cb.alpha()));
}

} // namespace

// ─── Botones ────────────────────────────────────────────────────────────────────────────────────

BotonTextoPagina::BotonTextoPagina(const QString& texto, IconoMaterial icono, QRgb color, QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _color(QColor::fromRgba(color))
{
    setText(texto);
    setCursor(Qt::PointingHandCursor);
    setFont(Tokens::fuente(13, 600));
    // Without focus a click on the button does not take the keyboard away from whatever is being
    // edited; the button is also skipped by Tab.
    setFocusPolicy(Qt::NoFocus);
}

QSize BotonTextoPagina::sizeHint() const
{
    const int texto = fontMetrics().horizontalAdvance(text());
    // The fixed 24 is 12 px of padding on each side; the other 24 is the 18 px icon plus a 6 px
    // gap. These numbers must stay in step with the offsets in paintEvent, or the text gets cut
    // off. A 70 px label asks for 94 px alone and 118 px with an icon.
    return {texto + 24 + (_icono.valido() ? 24 : 0), 34};
}

void BotonTextoPagina::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (_encima || isDown()) {
        QColor velo = _color;
        // The veil reuses the button's own colour at low opacity, stronger when pressed than when
        // hovered, so it suits whatever colour was passed in.
        velo.setAlphaF(isDown() ? 0.14f : 0.08f);
        p.setPen(Qt::NoPen);
        p.setBrush(velo);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    double x = 12;
    if (_icono.valido()) {
        _icono.pintar(p, QRectF(x, 0, 18, height()), 18, _color);
        x += 24;
    }
    p.setPen(_color);
    p.setFont(font());
    p.drawText(QRectF(x, 0, width() - x - 12, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void BotonTextoPagina::enterEvent(QEnterEvent* evento)
{
    _encima = true;
    update();
    QAbstractButton::enterEvent(evento);
}

void BotonTextoPagina::leaveEvent(QEvent* evento)
{
    _encima = false;
    update();
    QAbstractButton::leaveEvent(evento);
}

BotonIconoPagina::BotonIconoPagina(IconoMaterial icono, double tamano, QRgb color, const QString& ayuda,
                                   QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _tamano(tamano), _color(QColor::fromRgba(color))
{
    setToolTip(ayuda);
    // The button shows only an icon and has no text, so the tooltip doubles as its name for screen
    // readers.
    setAccessibleName(ayuda);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

QSize BotonIconoPagina::sizeHint() const
{
    // Leaves 8 px around the icon on each side, which is the room the round hover veil fills: a 16
    // px icon gives a 32 px button.
    const int lado = qRound(_tamano) + 16;
    return {lado, lado};
}

void BotonIconoPagina::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (_encima || isDown()) {
        QColor velo = _color;
        velo.setAlphaF(isDown() ? 0.16f : 0.08f);
        p.setPen(Qt::NoPen);
        p.setBrush(velo);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    _icono.pintar(p, rect(), _tamano, _color);
}

void BotonIconoPagina::enterEvent(QEnterEvent* evento)
{
    _encima = true;
    update();
    QAbstractButton::enterEvent(evento);
}

void BotonIconoPagina::leaveEvent(QEvent* evento)
{
    _encima = false;
    update();
    QAbstractButton::leaveEvent(evento);
}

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

// Moves the selection and starts both animations towards it, forwards for plantillas and backwards
// for pantallas. It does not call alElegir, so the owner can call it from that callback without
// looping. Repeating the current tab does nothing.
void PestanasIzquierda::fijar(Pestana pestana)
{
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

// Splits the track, less a 3 px margin, into two halves. The second takes the spare pixel when the
// inner width is odd: a 207 px widget has 201 px inside, giving 100 and 101, so no gap is left at
// the right edge.
QRect PestanasIzquierda::mitad(Pestana pestana) const
{
    const QRect dentro = rect().adjusted(3, 3, -3, -3);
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
    // Both position and width are interpolated, because the two halves can differ by a pixel; at t
    // = 0 and t = 1 the thumb matches its half exactly.
    const QRectF pulgar(primera.left() + (segunda.left() - primera.left()) * t, primera.top(),
                        primera.width() + (segunda.width() - primera.width()) * t, primera.height());
    // Sombra suave bajo el pulgar.
    for (int i = 3; i >= 1; --i) {
        QColor sombra = QColor::fromRgba(T::sombraPulgar);
        // Layers are painted from the largest and faintest to the smallest: the base alpha is
        // divided by 4, 3 and 2 while the outline grows by 1.5, 1 and 0.5 px. They overlap, so the
        // shadow darkens towards the thumb, and the extra 1 px shifts it downwards.
        sombra.setAlphaF(sombra.alphaF() / static_cast<float>(i + 1));
        p.setBrush(sombra);
        p.drawRoundedRect(pulgar.adjusted(-i * 0.5, -i * 0.5 + 1, i * 0.5, i * 0.5 + 1), 8 + i * 0.5,
                          8 + i * 0.5);
    }
    p.setBrush(QColor::fromRgba(T::pulgar));
    p.drawRoundedRect(pulgar, 8, 8);
    p.setFont(Tokens::fuente(12, 600));
    const double c = _color->valorCurvado();
    // The two labels swap colours with the same c, so one fades out exactly as the other lights
    // up. This uses its own animation, 200 ms against the thumb's 220 ms.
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
    // The whole widget is split at its middle, margins included, so a click on the 3 px border
    // still picks a tab. Only the choice is reported: the thumb stays put until fijar is called.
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

// Goes from 0 to 3 px with the animation; at 0 paintEvent draws nothing.
double TiradorAncho::anchoBarra() const
{
    return 3.0 * _barra->valorCurvado();
}

// The bar stays out while either condition holds, so it does not vanish when the pointer leaves
// the handle in the middle of a drag. The explicit update() is needed because the opacity also
// depends on _arrastrando, which can change while the animation is already at its end and emits
// nothing.
void TiradorAncho::_actualizarBarra()
{
    if (_encima || _arrastrando)
        _barra->adelante();
    else
        _barra->atras();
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
    // Global coordinates are used because the handle can move along with the panel it resizes;
    // local ones would shift under the pointer and distort the deltas.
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
    const double dx = x - _ultimoX;
    // Each move reports only the step since the previous one, not the total since the press.
    // Pressing at 500 and moving to 510 and then 507 sends +10 and -3, so the receiver has to
    // accumulate.
    _ultimoX = x;
    if (dx != 0 && alArrastrar)
        alArrastrar(dx);
}

void TiradorAncho::mouseReleaseEvent(QMouseEvent* evento)
{
    // Only the release that ends a left-button drag reaches alTerminar; releasing another button
    // meanwhile leaves the drag running.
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

// Qt delivers press, release, double click, release. Since this handler does not set _arrastrando,
// the final release is ignored and alTerminar runs only for the first click, before alDobleClic.
void TiradorAncho::mouseDoubleClickEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(evento);
        return;
    }
    evento->accept();
    if (alDobleClic)
        alDobleClic();
}

// La ayuda, a los 800 ms de quedarse el puntero encima (Qt la pide antes).
bool TiradorAncho::event(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        const QPoint global = static_cast<QHelpEvent*>(evento)->globalPos();
        // The widget may be destroyed during the wait, hence the QPointer. Hover and drag are
        // checked again when the time is up, so no help appears if the pointer has left or a drag
        // has begun.
        QPointer<TiradorAncho> yo(this);
        Reloj::actual().programar(100ms, this, [yo, global] {
            if (yo && yo->_encima && !yo->_arrastrando)
                QToolTip::showText(global, textoAyuda, yo);
        });
        // Marks the event as handled so that QWidget does not also process the tooltip request at
        // once.
        return true;
    }
    return QWidget::event(evento);
}

// ─── Aviso del borrador ────────────────────────────────────────────────────────────────────────

AvisoBorrador::AvisoBorrador(std::function<void()> alDescartar, std::function<void()> alCerrar,
                             QWidget* padre)
    : QWidget(padre), _contenido(new QWidget(this)), _texto(new QLabel), _altura(new Animacion(220ms, this))
{
    setObjectName(u"avisoBorrador"_s);
    _altura->setCurva(Curva::salidaCubica());
    _altura->setCurvaInversa(Curva::salidaCubica());
    auto* fila = new QHBoxLayout(_contenido);
    fila->setContentsMargins(16, 6, 8, 6);
    fila->setSpacing(10);
    auto* icono = new QLabel;
    icono->setFont(IconoMaterial::fuente(18));
    icono->setText(QString(QChar(notaEditar.codigo())));
    QPalette pi = icono->palette();
    pi.setColor(QPalette::WindowText, QColor::fromRgba(T::iconoAviso));
    icono->setPalette(pi);
    fila->addWidget(icono);
    _texto->setObjectName(u"textoAvisoBorrador"_s);
    _texto->setFont(Tokens::fuente(12.5));
    _texto->setWordWrap(true);
    QPalette pt = _texto->palette();
    pt.setColor(QPalette::WindowText, QColor::fromRgba(T::textoAviso));
    _texto->setPalette(pt);
    fila->addWidget(_texto, 1);
    auto* descartar = new BotonTextoPagina(u"Descartar borrador"_s, {}, T::acento);
    descartar->setObjectName(u"descartarBorrador"_s);
    connect(descartar, &QAbstractButton::clicked, this, [alDescartar] {
        if (alDescartar)
            alDescartar();
    });
    fila->addWidget(descartar);
    auto* cerrarAviso = new BotonIconoPagina(cerrar, 16, T::botonCerrarAviso, u"Cerrar aviso"_s);
    cerrarAviso->setObjectName(u"cerrarAvisoBorrador"_s);
    connect(cerrarAviso, &QAbstractButton::clicked, this, [alCerrar] {
        if (alCerrar)
            alCerrar();
    });
    fila->addWidget(cerrarAviso);
    connect(_altura, &Animacion::cambiado, this, &AvisoBorrador::_aplicar);
    // No change signal has arrived yet, so the height and visibility are matched to the
    // animation's starting value by hand.
    _aplicar();
}

// The time is optional and is converted to local time; 5 March at 14:07 adds " del 5/3 a las
// 14:07". Without it the sentence simply leaves out the date.
QString AvisoBorrador::texto(const std::optional<QDateTime>& hora)
{
    QString t = u"Estás editando un borrador sin publicar"_s;
    if (hora)
        t += u" del "_s + QLocale().toString(hora->toLocalTime(), u"d/M 'a las' HH:mm"_s);
    return t + u". Los usuarios aún ven la versión publicada."_s;
}

// The text is refreshed even when the notice is already showing, so a newer draft time appears
// without replaying the animation. When hiding, the old text stays, so the band does not go blank
// while it folds.
void AvisoBorrador::mostrar(bool visible, const std::optional<QDateTime>& hora)
{
    if (visible)
        _texto->setText(texto(hora));
    if (visible == _visible)
        return;
    _visible = visible;
    if (visible)
        _altura->adelante();
    else
        _altura->atras();
}

double AvisoBorrador::fraccion() const
{
    // Clamped so that a curve overshooting its ends cannot produce a negative height or one taller
    // than the content.
    return std::clamp(_altura->valorCurvado(), 0.0, 1.0);
}

QString AvisoBorrador::textoMostrado() const
{
    return _texto->text();
}

QSize AvisoBorrador::sizeHint() const
{
    const int lleno = _contenido->sizeHint().height();
    return {_contenido->sizeHint().width(), qRound(lleno * fraccion())};
}

int AvisoBorrador::_altoLleno() const
{
    // The label wraps, so the height depends on the width. heightForWidth returns -1 when the
    // layout does not support it, and then the size hint wins; the minimum of 1 covers a widget
    // that has no width yet.
    return qMax(_contenido->sizeHint().height(), _contenido->heightForWidth(qMax(1, width())));
}

// El contenido queda anclado abajo: la banda se despliega desde arriba.
void AvisoBorrador::_colocarContenido()
{
    const int lleno = _altoLleno();
    // The content keeps its full height and the widget clips it. With 48 px of content and a 12 px
    // band, y is -36 and only the bottom 12 px show.
    _contenido->setGeometry(0, height() - lleno, width(), lleno);
}

void AvisoBorrador::_aplicar()
{
    const int alto = qRound(_altoLleno() * fraccion());
    setFixedHeight(alto);
    _colocarContenido();
    setVisible(alto > 0);
    updateGeometry();
}

void AvisoBorrador::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(T::fondoAviso));
}

void AvisoBorrador::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    _colocarContenido();
}

// ─── Línea de subida ───────────────────────────────────────────────────────────────────────────

LineaSubida::LineaSubida(QWidget* padre)
    : QWidget(padre), _fundido(new Animacion(200ms, this)), _ticker(new TickerFotogramas(this))
{
    setObjectName(u"lineaSubida"_s);
    setFixedHeight(alto);
    // The line is purely decorative, so clicks go through to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(_fundido, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_fundido, &Animacion::terminada, this, [this] {
        // The ticker outlives the end of the upload so that the segment keeps moving during the
        // fade-out. The flag is checked because terminada may also come from a fade-in, when the
        // ticker must go on.
        if (!_subiendo)
            _ticker->detener();
    });
    connect(_ticker, &TickerFotogramas::fotograma, this, [this](std::chrono::milliseconds t) {
        _ms = t.count();
        update();
    });
}

void LineaSubida::fijar(bool subiendo)
{
    if (subiendo == _subiendo)
        return;
    _subiendo = subiendo;
    if (subiendo) {
        // If a new upload starts during the fade-out the ticker is still running; leaving it alone
        // keeps the segment from jumping back to the start.
        if (!_ticker->activo())
            _ticker->iniciar();
        _fundido->adelante();
    } else {
        _fundido->atras();
    }
}

double LineaSubida::opacidad() const
{
    return std::clamp(_fundido->valorCurvado(), 0.0, 1.0);
}

void LineaSubida::paintEvent(QPaintEvent*)
{
    const double o = opacidad();
    if (o <= 0)
        return;
    QPainter p(this);
    p.setOpacity(o);
    // Un tramo que cruza de izquierda a derecha cada 1,4 s, creciendo hasta la mitad del ancho.
    const double ciclo = std::fmod(static_cast<double>(_ms), 1400.0) / 1400.0;
    const double w = width();
    const double largo = w * (0.15 + 0.35 * std::sin(ciclo * M_PI));
    // Starts just outside the left edge and ends just past the right one, so the restart of the
    // cycle is not visible. With w = 400, at 0 ms the segment is 60 px long at x = -60; at 700 ms
    // it is 200 px at x = 100, centred; at the end of the cycle x reaches 400.
    const double x = -largo + (w + largo) * ciclo;
    p.fillRect(QRectF(x, 0, largo, height()), QColor::fromRgba(T::acento));
}

// ─── Girador ───────────────────────────────────────────────────────────────────────────────────

GiradorPagina::GiradorPagina(int lado, QRgb color, QWidget* padre)
    : QWidget(padre), _lado(lado), _color(QColor::fromRgba(color)), _ticker(new TickerFotogramas(this))
{
    setFixedSize(lado, lado);
    connect(_ticker, &TickerFotogramas::fotograma, this, [this](std::chrono::milliseconds t) {
        _ms = t.count();
        update();
    });
}

void GiradorPagina::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    IndicadorCircular::pintar(p, QRectF(rect()), 3, _color, static_cast<double>(_ms));
}

// The ticker is tied to visibility: it starts here and stops in hideEvent, so a hidden spinner
// requests no frames. Owners only need to show or hide the widget.
void GiradorPagina::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    _ticker->iniciar();
}

void GiradorPagina::hideEvent(QHideEvent* evento)
{
    _ticker->detener();
    QWidget::hideEvent(evento);
}

} // namespace EditorPagina
