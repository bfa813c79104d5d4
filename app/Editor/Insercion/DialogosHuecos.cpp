/*
 * Draws and runs two modal questions of the editor, how many slots a new container has and what
 * goes into one slot, from hand-painted widgets. The two coroutines at the end are the way in:
 * each opens its dialog, suspends until it closes and turns the outcome into an optional. In the
 * count dialog every change goes through one function that updates the number, the preview and the
 * step buttons together. In the slot dialog the choice travels through a shared optional, written
 * before the dialog closes and read after it. Widgets animate by storing start and end states and
 * repainting, or resizing, whenever their Animacion reports a change.
 */
#include "DialogosHuecos.h"

#include "Diagrama/Geometria/GeometriaHuecos.h"
#include "Kit/Dialogos/TokensKitEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensHuecosEditor.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace DialogosHuecosInterno {

namespace T = TokensHuecosEditor;

inline constexpr IconoMaterial tablero{0xe871}; // dashboard
inline constexpr IconoMaterial menos{0xe15b};   // remove
inline constexpr IconoMaterial mas{0xe145};     // add
inline constexpr IconoMaterial marca{0xe5ca};   // check
inline constexpr IconoMaterial caja{0xe146};    // add_box
inline constexpr IconoMaterial mover{0xe89f};   // open_with

inline constexpr double glifoPaso = 20;

double mezcla(double a, double b, double t)
{
    return a + (b - a) * t;
}
// Blends position and size separately, so a slot can move and change its proportions in the same
// animation.
QRectF mezcla(const QRectF& a, const QRectF& b, double t)
{
    return QRectF(mezcla(a.x(), b.x(), t), mezcla(a.y(), b.y(), t), mezcla(a.width(), b.width(), t),
                  mezcla(a.height(), b.height(), t));
}

} // namespace DialogosHuecosInterno

namespace DialogosHuecos {

namespace I = DialogosHuecosInterno;

// ─── Paso ──────────────────────────────────────────────────────────────────────────────────────────

Paso::Paso(IconoMaterial glifo, QWidget* padre)
    : QAbstractButton(padre), _glifo(glifo), _onda(new Animacion(300ms, this))
{
    // The wave is only decoration: it starts on press, while the action hangs from clicked, which
    // needs the release to land on the button too.
    _onda->setCurva(Curva::salidaCubica());
    connect(_onda, &Animacion::cambiado, this, [this] { update(); });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_alPulsar)
            _alPulsar();
    });
    // A step starts disabled, since it has no action until fijar gives it one.
    setEnabled(false);
}

// Having an action and being enabled are the same state here: an empty function turns the step
// off, and atiende, the cursor and the colours all follow from it. DialogoHuecos uses this to stop
// at the limits.
void Paso::fijar(std::function<void()> alPulsar)
{
    _alPulsar = std::move(alPulsar);
    setEnabled(static_cast<bool>(_alPulsar));
    setCursor(_alPulsar ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

QSize Paso::sizeHint() const
{
    const int lado = int(I::glifoPaso + 20);
    return {lado, lado};
}

void Paso::mousePressEvent(QMouseEvent* evento)
{
    if (_alPulsar) {
        // The wave grows from the point pressed, so its centre is stored before the animation is
        // rewound. Rewinding to 0 lets a quick second press restart it instead of continuing the
        // first one.
        _centroOnda = evento->position();
        _onda->setValor(0);
        _onda->adelante();
    }
    QAbstractButton::mousePressEvent(evento);
}

void Paso::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool activo = atiende();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(activo ? I::T::paso : I::T::pasoApagado));
    p.drawEllipse(r);
    if (activo && _onda->animando()) {
        QPainterPath circulo;
        circulo.addEllipse(r);
        // Without the clip the wave would spill out of the round button, as its centre may lie
        // near the edge.
        p.setClipPath(circulo);
        const double t = _onda->valorCurvado();
        // The radius ends at the full diameter, enough to cover the circle from whichever inner
        // point was pressed. The colour fades as it grows: at t = 0.5 the wave has a radius of
        // half the width and half of its starting alpha.
        const double radio = t * r.width();
        p.setBrush(Tokens::conAlfa(I::T::acento, I::T::alfaOnda * (1 - t)));
        p.drawEllipse(_centroOnda, radio, radio);
        p.setClipping(false);
    }
    _glifo.pintar(p, r, I::glifoPaso, QColor::fromRgba(activo ? I::T::acento : I::T::glifoApagado));
}

// ─── Número ────────────────────────────────────────────────────────────────────────────────────────

NumeroHuecos::NumeroHuecos(int n, QWidget* padre)
    : QWidget(padre), _n(n), _fundido(new Animacion(duracionNumero, this))
{
    _fundido->setCurva(Curva::lineal());
    // Starts at the end of the fade, because the first number is shown without animation.
    _fundido->setValor(1);
    connect(_fundido, &Animacion::cambiado, this, [this] { update(); });
    connect(_fundido, &Animacion::terminada, this, [this] {
        // Forgetting the old number is what ends the transition: from here progreso returns 1
        // whatever the animation's value is.
        _anterior.reset();
        update();
    });
}

// Keeps just one outgoing number. If a change arrives in the middle of a fade from 3 to 4, the 3
// is dropped, the 4 becomes the outgoing number and the fade starts again from 0. Setting the same
// number again does nothing, so it causes no flicker.
void NumeroHuecos::fijar(int n)
{
    if (n == _n)
        return;
    _anterior = _n;
    _n = n;
    _fundido->setValor(0);
    _fundido->adelante();
    update();
}

QString NumeroHuecos::etiqueta() const
{
    return _n == 1 ? u"hueco"_s : u"huecos"_s;
}

double NumeroHuecos::progreso() const
{
    return _anterior ? _fundido->valor() : 1.0;
}

QSize NumeroHuecos::sizeHint() const
{
    // 42 of the height go to the number and the other 20 to the label below it, matching the split
    // in paintEvent.
    return {110, 62};
}

void NumeroHuecos::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF zonaNumero(0, 0, width(), 42);
    const auto pintarNumero = [&](int n, double opacidad, double escala) {
        if (opacidad <= 0)
            return;
        p.save();
        p.setOpacity(opacidad);
        // Moving to the centre, scaling and moving back makes the number grow or shrink around its
        // own middle; scaling alone would drag it towards the top left corner.
        p.translate(zonaNumero.center());
        p.scale(escala, escala);
        p.translate(-zonaNumero.center());
        p.setFont(Tokens::fuente(34, 800));
        p.setPen(QColor::fromRgba(I::T::numero));
        p.drawText(zonaNumero, Qt::AlignCenter, QString::number(n));
        p.restore();
    };
    // Both numbers share t. At t = 0.25 the old one has opacity 0.75 and scale 0.875, the new one
    // opacity 0.25 and scale 0.625. The label below does not fade: it takes the form of the new
    // number at once.
    const double t = progreso();
    if (_anterior)
        pintarNumero(*_anterior, 1 - t, 1 - 0.5 * t);
    pintarNumero(_n, t, 0.5 + 0.5 * t);
    p.setFont(Tokens::fuente(12.5));
    p.setPen(QColor::fromRgba(I::T::gris));
    p.drawText(QRectF(0, zonaNumero.bottom(), width(), height() - zonaNumero.bottom()),
               Qt::AlignHCenter | Qt::AlignTop, etiqueta());
}

// ─── Vista previa ──────────────────────────────────────────────────────────────────────────────────

VistaHuecos::VistaHuecos(QSizeF contenedor, int n, QWidget* padre)
    : QWidget(padre),
      _contenedor(contenedor.width() > 0 && contenedor.height() > 0 ? contenedor : QSizeF(1, 1)), _n(n),
      _paso(new Animacion(duracionHuecos, this))
{
    _paso->setCurva(Curva::salidaCubica());
    _paso->setValor(1);
    connect(_paso, &Animacion::cambiado, this, [this] { update(); });
    // Once the animation ends, slots that faded out are removed and the rest get their end state
    // as start state too. The removed ones are at the tail, since fijar only fades out indexes
    // beyond the new count, so the index of each remaining slot still gives its number.
    connect(_paso, &Animacion::terminada, this, [this] {
        // Los que se iban ya no están.
        std::erase_if(_huecos, [](const Hueco& h) { return h.opacidadHasta <= 0; });
        for (Hueco& h : _huecos) {
            h.desde = h.hasta;
            h.opacidadDesde = h.opacidadHasta;
        }
        update();
    });
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The height depends on the width, so the layout must be told to ask heightForWidth; otherwise
    // the preview would lose the container's proportions.
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
    // The first slots have equal start and end, so they stand in place at full opacity whatever
    // the animation's value.
    for (const QRectF& r : destinos())
        _huecos.push_back({r, r, 1, 1});
}

// Depends on _n and on the container size, not on the widget size; the scale to pixels is applied
// later, in huecosAhora and paintEvent.
QList<QRectF> VistaHuecos::destinos() const
{
    QList<QRectF> r;
    const Rectangulo area{0, 0, _contenedor.width(), _contenedor.height()};
    for (const Rectangulo& h : rectsHuecos(area, _n))
        r.append(h.rect());
    return r;
}

double VistaHuecos::_opacidadAhora(const Hueco& h) const
{
    return I::mezcla(h.opacidadDesde, h.opacidadHasta, _paso->valorCurvado());
}

QRectF VistaHuecos::_rectAhora(const Hueco& h) const
{
    return I::mezcla(h.desde, h.hasta, _paso->valorCurvado());
}

// Retargets the animation without a jump, even halfway through another one. Going from 4 to 3 and
// back to 4 before the fade ends finds the fourth slot still in the list, so it returns from its
// current opacity instead of appearing from 0.
void VistaHuecos::fijar(int n)
{
    if (n == _n)
        return;
    // Cada hueco sigue desde donde se ve ahora hacia su sitio nuevo.
    for (Hueco& h : _huecos) {
        // What is seen now must be captured before the targets change and before the animation is
        // rewound, because both helpers work it out from the old targets and the current value.
        h.desde = _rectAhora(h);
        h.opacidadDesde = _opacidadAhora(h);
    }
    // destinos reads _n, so the new count has to be stored first.
    _n = n;
    const QList<QRectF> nuevos = destinos();
    for (qsizetype i = 0; i < qsizetype(_huecos.size()); ++i) {
        Hueco& h = _huecos[size_t(i)];
        if (i < nuevos.size()) {
            h.hasta = nuevos[i];
            h.opacidadHasta = 1;
        } else {
            // A slot that is no longer needed fades where it stands instead of sliding, and stays
            // in the list until the animation ends.
            h.hasta = h.desde;
            h.opacidadHasta = 0;
        }
    }
    // New slots are born at their destination and only fade in. From 2 to 4, indexes 2 and 3 are
    // added here while 0 and 1 slide.
    for (qsizetype i = qsizetype(_huecos.size()); i < nuevos.size(); ++i)
        _huecos.push_back({nuevos[i], nuevos[i], 0, 1});
    _paso->setValor(0);
    _paso->adelante();
    update();
}

int VistaHuecos::heightForWidth(int ancho) const
{
    // A container of 400 x 200 shown 380 wide asks for 380 * 200 / 400 = 190. The minimum of 1
    // keeps very flat containers from asking for no height.
    return std::max(1, int(std::round(ancho * _contenedor.height() / _contenedor.width())));
}

QSize VistaHuecos::sizeHint() const
{
    return {380, heightForWidth(380)};
}

// The box takes the whole width and is centred in any spare height. With a 400 x 200 container in
// a 200 x 150 widget, the scale is 0.5, the height 100 and the top 25. If the widget is too short,
// the box starts at 0 and runs past the bottom.
QRectF VistaHuecos::caja() const
{
    const double s = width() / _contenedor.width();
    const double alto = _contenedor.height() * s;
    return QRectF(0, std::max(0.0, (height() - alto) / 2), width(), alto);
}

QList<QRectF> VistaHuecos::huecosAhora() const
{
    const QRectF c = caja();
    const double s = c.width() / _contenedor.width();
    QList<QRectF> r;
    for (const Hueco& h : _huecos) {
        // Skips what paintEvent skips and uses the same conversion to pixels, so the result
        // matches what is on screen; the two have to change together.
        if (_opacidadAhora(h) <= 0)
            continue;
        const QRectF a = _rectAhora(h);
        r.append(QRectF(c.x() + a.x() * s, c.y() + a.y() * s, a.width() * s, a.height() * s));
    }
    return r;
}

int VistaHuecos::pintados() const
{
    return int(huecosAhora().size());
}

void VistaHuecos::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF c = caja();
    const double s = c.width() / _contenedor.width();
    p.setPen(QPen(QColor::fromRgba(I::T::bordePrevia), 1));
    p.setBrush(QColor::fromRgba(I::T::fondoPrevia));
    p.drawRoundedRect(c.adjusted(0.5, 0.5, -0.5, -0.5), 24 * s, 24 * s);
    const double radio = 10 * s + 2;
    for (qsizetype i = 0; i < qsizetype(_huecos.size()); ++i) {
        const Hueco& h = _huecos[size_t(i)];
        const double opacidad = _opacidadAhora(h);
        if (opacidad <= 0)
            continue;
        const QRectF a = _rectAhora(h);
        const QRectF r(c.x() + a.x() * s, c.y() + a.y() * s, a.width() * s, a.height() * s);
        p.setOpacity(opacidad);
        // Sombra suave: negro al 6 % difuminado 3.
        p.setPen(Qt::NoPen);
        // The blur is imitated with three rounded rectangles, from the largest to the smallest,
        // each with a third of the shadow's alpha. They overlap towards the slot, so the shadow is
        // denser near its edge. The extra 1 moves it down: with k = 3 it sticks out 2 above and 4
        // below.
        for (int k = 3; k >= 1; --k) {
            p.setBrush(Tokens::conAlfa(I::T::sombraHueco, qAlpha(I::T::sombraHueco) / 255.0 / 3));
            p.drawRoundedRect(r.adjusted(-k, -k + 1, k, k + 1), radio + k, radio + k);
        }
        p.setBrush(QColor::fromRgba(I::T::hueco));
        p.drawRoundedRect(r, radio, radio);
        // El número, en negrita y en el acento, tan grande como quepa con 2 de aire.
        const QRectF dentro = r.adjusted(2, 2, -2, -2);
        // Slots with no room inside are left without a number, which also keeps the scale below
        // positive.
        if (dentro.width() > 1 && dentro.height() > 1) {
            const QString texto = QString::number(i + 1);
            QFont f = Tokens::fuente(100, 700);
            const QFontMetricsF m(f);
            // The text is measured once at size 100 and scaled to fit both ways. With 40 x 30
            // available and a text of 60 x 120, the scale is min(0.67, 0.25) = 0.25, so 25 pixels.
            // The 0.6 limit keeps numbers in large slots at 60 pixels at most, and the outer max
            // avoids a size of 0.
            const double escala = std::min(dentro.width() / std::max(1.0, m.horizontalAdvance(texto)),
                                           dentro.height() / std::max(1.0, m.height()));
            f.setPixelSize(std::max(1, int(std::floor(100 * std::min(escala, 0.6)))));
            p.setFont(f);
            p.setPen(QColor::fromRgba(I::T::acento));
            p.drawText(dentro, Qt::AlignCenter, texto);
        }
    }
    p.setOpacity(1);
}

// ─── "Nuevo contenedor" ────────────────────────────────────────────────────────────────────────────

DialogoHuecos::DialogoHuecos(ContextoDialogoEditor d, int inicial, QSizeF contenedor, QWidget* padre)
    : QWidget(padre), _n(std::clamp(inicial, minimoHuecos, maximoHuecos))
{
    // The body and the controls are created without a parent: the layouts give the controls
    // theirs, and the body is handed to the frame as its content.
    auto* cuerpo = new QWidget;
    auto* columna = new QVBoxLayout(cuerpo);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(0);
    fila->addStretch();
    _menos = new Paso(I::menos);
    _menos->setObjectName(u"menosHuecos"_s);
    _numero = new NumeroHuecos(_n);
    _numero->setObjectName(u"numeroHuecos"_s);
    _numero->setFixedWidth(110);
    _mas = new Paso(I::mas);
    _mas->setObjectName(u"masHuecos"_s);
    fila->addWidget(_menos, 0, Qt::AlignVCenter);
    fila->addWidget(_numero);
    fila->addWidget(_mas, 0, Qt::AlignVCenter);
    fila->addStretch();
    columna->addLayout(fila);
    columna->addSpacing(16);
    _vista = new VistaHuecos(contenedor, _n);
    _vista->setObjectName(u"vistaHuecos"_s);
    columna->addWidget(_vista);
    columna->addSpacing(10);
    auto* nota =
        new QLabel(u"Luego puedes cambiar el número, las columnas y la separación, y redimensionarlo: lo de "
                   u"dentro se recoloca solo."_s);
    nota->setObjectName(u"notaHuecos"_s);
    nota->setWordWrap(true);
    nota->setFont(Tokens::fuente(12));
    nota->setStyleSheet(u"color: "_s + Tokens::css(I::T::gris) + u"; line-height: 140%;"_s);
    columna->addWidget(nota);

    auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
    cancelar->setObjectName(u"cancelarHuecos"_s);
    // Reads _n when clicked, not when the dialog is built, so it returns the count shown at that
    // moment. Cancelling closes without a value, which the caller sees as an empty optional.
    auto* crear = new BotonDialogoPrincipal(
        u"Crear"_s, [d, this] { d.cerrar(_n); }, I::marca);
    crear->setObjectName(u"crearHuecos"_s);
    auto* marco = new MarcoDialogoEditor(
        {.icono = I::tablero,
         .titulo = u"Nuevo contenedor"_s,
         .subtitulo = u"Agrupa parámetros, botones o lo que quieras, ordenados solos"_s,
         .contenido = cuerpo,
         .acciones = {cancelar, crear},
         .anchoMaximo = anchoMaximo,
         .peligro = false});
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(marco);
    // The number and the preview already have this count and ignore the call; it is needed to give
    // the two step buttons their actions, as both start disabled.
    _fijar(_n);
}

// The only place that changes the count after construction, so the number, the preview and the
// buttons cannot disagree.
void DialogoHuecos::_fijar(int n)
{
    _n = std::clamp(n, minimoHuecos, maximoHuecos);
    _numero->fijar(_n);
    _vista->fijar(_n);
    // Each button gets an action only if there is somewhere to go: at 1 the minus is off, at 48
    // the plus is off, and in between both are on. The actions read _n when they run, so they step
    // from the current count.
    if (_n >= 2)
        _menos->fijar([this] { _fijar(_n - 1); });
    else
        _menos->fijar({});
    if (_n < maximoHuecos)
        _mas->fijar([this] { _fijar(_n + 1); });
    else
        _mas->fijar({});
}

// ─── Fila de elección ──────────────────────────────────────────────────────────────────────────────

Opcion::Opcion(IconoElemento glifo, QString titulo, QString subtitulo, std::function<void()> alPulsar,
               QWidget* padre)
    : QAbstractButton(padre), _glifo(glifo), _titulo(std::move(titulo)), _subtitulo(std::move(subtitulo)),
      _encima(new Animacion(duracionEncima, this))
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setToolTip(_titulo);
    connect(_encima, &Animacion::cambiado, this, [this] { update(); });
    // The row keeps its own copy of the action and accepts an empty one, in which case a click
    // does nothing.
    connect(this, &QAbstractButton::clicked, this, [alPulsar = std::move(alPulsar)] {
        if (alPulsar)
            alPulsar();
    });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double Opcion::encima() const
{
    return _encima->valor();
}

QSize Opcion::sizeHint() const
{
    // 8 arriba y abajo, el título (13,5) sobre el subtítulo (11,5), y 2 de margen debajo.
    const int alto = 8 +
                     int(std::ceil(QFontMetricsF(Tokens::fuente(13.5, 600)).height() +
                                   QFontMetricsF(Tokens::fuente(11.5)).height())) +
                     8 + 2;
    // The height comes from the same two fonts paintEvent uses; changing a font in one place
    // without the other would cut or misplace the text.
    return {200, alto};
}

QSize Opcion::minimumSizeHint() const
{
    // The row may shrink to 80 wide because its texts are elided, but never below the height of
    // its two lines.
    return {80, sizeHint().height()};
}

void Opcion::enterEvent(QEnterEvent* evento)
{
    // Entering and leaving only change the direction and do not reset the value, so encima keeps
    // reporting the progress in between.
    _encima->adelante();
    QAbstractButton::enterEvent(evento);
}

void Opcion::leaveEvent(QEvent* evento)
{
    _encima->atras();
    QAbstractButton::leaveEvent(evento);
}

void Opcion::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double t = _encima->valor();
    // Leaves the 2 of bottom margin outside the card. The inset of 0.5 centres the 1 pixel border
    // on whole pixels, which keeps it sharp.
    const QRectF caja = QRectF(0, 0, width(), height() - 2).adjusted(0.5, 0.5, -0.5, -0.5);
    if (t > 0) {
        // El fondo del acento al 5 % sobre blanco.
        const QColor encima = Tokens::conAlfa(I::T::acento, I::T::alfaFilaEncima);
        // The normal row colour goes first so that the accent tint blends over it and not over
        // what lies behind the widget. The tint's alpha and the border colour both follow t, so at
        // t close to 0 this looks like the resting branch.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(I::T::fila));
        p.drawRoundedRect(caja, 12, 12);
        QColor c = encima;
        c.setAlphaF(float(encima.alphaF() * t));
        p.setBrush(c);
        p.drawRoundedRect(caja, 12, 12);
        p.setPen(QPen(Tokens::mezclar(I::T::bordeFila, I::T::acento, t), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(caja, 12, 12);
    } else {
        p.setPen(QPen(QColor::fromRgba(I::T::bordeFila), 1));
        p.setBrush(QColor::fromRgba(I::T::fila));
        p.drawRoundedRect(caja, 12, 12);
    }
    const double escala = 1 + 0.1 * t;
    // The box of the glyph stays fixed while its size goes from 20 to 22, so the text beside it
    // does not move.
    const QRectF glifo(12, caja.center().y() - 10, 20, 20);
    _glifo.glifo.pintar(p, glifo, 20 * escala, QColor::fromRgba(I::T::acento), !_glifo.contorno);
    const double x = glifo.right() + 10;
    // The text starts at 12 + 20 + 10 = 42 and leaves 12 on the right: a row 202 wide has 148 for
    // it. The max avoids a negative width in very narrow rows.
    const double ancho = std::max(0.0, width() - x - 12);
    const QFont ft = Tokens::fuente(13.5, 600);
    const QFont fs = Tokens::fuente(11.5);
    const QFontMetricsF mt(ft);
    const QFontMetricsF ms(fs);
    const double alto = mt.height() + ms.height();
    const double y = caja.center().y() - alto / 2;
    p.setFont(ft);
    p.setPen(QColor::fromRgba(TokensKitEditor::titulo));
    p.drawText(QRectF(x, y, ancho, mt.height()), Qt::AlignLeft | Qt::AlignVCenter,
               mt.elidedText(_titulo, Qt::ElideRight, ancho));
    p.setFont(fs);
    p.setPen(QColor::fromRgba(I::T::gris));
    p.drawText(QRectF(x, y + mt.height(), ancho, ms.height()), Qt::AlignLeft | Qt::AlignVCenter,
               ms.elidedText(_subtitulo, Qt::ElideRight, ancho));
}

// ─── Segmentos ─────────────────────────────────────────────────────────────────────────────────────

SegmentosHueco::SegmentosHueco(std::function<void(bool)> alElegir, QWidget* padre)
    : QWidget(padre), _alElegir(std::move(alElegir))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SegmentosHueco::sizeHint() const
{
    return {320, 40};
}

QRect SegmentosHueco::segmento(int i) const
{
    // With an odd width the second segment takes the spare pixel: 321 is split into 160 and 161,
    // with no gap or overlap.
    const int mitad = width() / 2;
    return i == 0 ? QRect(0, 0, mitad, height()) : QRect(mitad, 0, width() - mitad, height());
}

void SegmentosHueco::mouseReleaseEvent(QMouseEvent* evento)
{
    // The choice is made on release, and only with the left button and inside the widget, so
    // dragging out before letting go cancels it.
    if (evento->button() != Qt::LeftButton || !rect().contains(evento->position().toPoint()))
        return;
    const bool pantalla = segmento(1).contains(evento->position().toPoint());
    // Clicking the segment already chosen does not notify, so the callback runs only on real
    // changes.
    if (pantalla == _pantalla)
        return;
    _pantalla = pantalla;
    update();
    if (_alElegir)
        _alElegir(_pantalla);
}

void SegmentosHueco::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radio = r.height() / 2;
    QPainterPath forma;
    forma.addRoundedRect(r, radio, radio);
    // The tint is a plain rectangle; clipping to the pill shape rounds its outer corners. The clip
    // is removed before the border, which would otherwise lose the outer half of its stroke.
    p.setClipPath(forma);
    p.fillRect(QRectF(segmento(_pantalla ? 1 : 0)), Tokens::conAlfa(I::T::acento, I::T::alfaSegmento));
    p.setClipping(false);
    p.setPen(QPen(QColor::fromRgba(I::T::bordeSegmentos), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(forma);
    p.drawLine(QPointF(segmento(1).left() + 0.5, r.top()), QPointF(segmento(1).left() + 0.5, r.bottom()));
    const struct
    {
        IconoMaterial glifo;
        QString texto;
    } segmentos[] = {{I::mas, u"Algo nuevo"_s}, {I::mover, u"De la pantalla"_s}};
    const QFont f = Tokens::fuente(13.5, 500);
    const QFontMetricsF m(f);
    for (int i = 0; i < 2; ++i) {
        const QRectF s = segmento(i);
        // Glyph, gap and text are centred as a block: 16 + 8 + the text's width. The text
        // therefore starts 24 after x, and its rectangle has 1 more than measured to leave slack
        // for rounding.
        const double ancho = 16 + 8 + m.horizontalAdvance(segmentos[i].texto);
        const double x = s.center().x() - ancho / 2;
        segmentos[i].glifo.pintar(p, QRectF(x, s.center().y() - 8, 16, 16), 16,
                                  QColor::fromRgba(I::T::textoSegmento));
        p.setFont(f);
        p.setPen(QColor::fromRgba(I::T::textoSegmento));
        p.drawText(QRectF(x + 24, s.top(), ancho - 24 + 1, s.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   segmentos[i].texto);
    }
}

// ─── "Hueco N" ─────────────────────────────────────────────────────────────────────────────────────

DialogoHueco::DialogoHueco(ContextoDialogoEditor d, int numero, QList<OpcionHueco> opciones,
                           QList<PunteroElemento> movibles,
                           std::shared_ptr<std::optional<EleccionHueco>> resultado, QWidget* padre)
    : QWidget(padre), _contexto(d), _altura(new Animacion(duracionAltura, this))
{
    _altura->setCurva(Curva::salidaCubica());
    _altura->setValor(1);
    auto* cuerpo = new QWidget;
    auto* columna = new QVBoxLayout(cuerpo);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    // Without elements to move there are no segments and no second page; _elementos stays null,
    // and _mostrar relies on that to do nothing.
    if (!movibles.isEmpty()) {
        _segmentos = new SegmentosHueco([this](bool pantalla) { _mostrar(pantalla); });
        _segmentos->setObjectName(u"segmentosHueco"_s);
        columna->addWidget(_segmentos);
        columna->addSpacing(12);
    }

    // Las opciones en dos columnas, cada celda 2,6 veces más ancha que alta.
    _opciones = new QWidget;
    _opciones->setObjectName(u"opcionesHueco"_s);
    auto* rejilla = new QGridLayout(_opciones);
    rejilla->setContentsMargins(0, 0, 0, 0);
    rejilla->setSpacing(8);
    for (qsizetype i = 0; i < opciones.size(); ++i) {
        const OpcionHueco& o = opciones[i];
        // The row's action keeps copies of the option and of the shared pointer. The result is
        // stored before closing, because elegirParaHueco reads it as soon as the dialog answers
        // true.
        auto* fila = new Opcion(o.icono, o.titulo, o.subtitulo, [d, resultado, o] {
            *resultado = EleccionHueco{o};
            d.cerrar(true);
        });
        fila->setObjectName(u"opcionHueco_"_s + QString::number(i));
        // Ancho de celda (460 − 48 de márgenes − 8) / 2 ≈ 202: alto 202 / 2,6.
        fila->setFixedHeight(78);
        // Fills by rows: option 0 goes left, 1 right, and 4 starts the third row on the left.
        rejilla->addWidget(fila, int(i / 2), int(i % 2));
    }
    if (!movibles.isEmpty()) {
        // Del diálogo mientras no se ve (se va con él aunque nunca se pase a "De la pantalla"); el área la
        // hace suya al mostrarla.
        _elementos = new QWidget(this);
        _elementos->hide();
        _elementos->setObjectName(u"elementosHueco"_s);
        auto* lista = new QVBoxLayout(_elementos);
        lista->setContentsMargins(0, 0, 0, 0);
        lista->setSpacing(8);
        for (const PunteroElemento& e : movibles) {
            auto* fila = new Opcion(iconoElemento(*e), nombreElemento(*e), u"Moverlo a este hueco"_s,
                                    [d, resultado, e] {
                                        *resultado = EleccionHueco{e};
                                        d.cerrar(true);
                                    });
            fila->setObjectName(u"elementoHueco_"_s + e->id());
            lista->addWidget(fila);
        }
        lista->addStretch();
    }
    _lista = new QScrollArea;
    _lista->setObjectName(u"listaHueco"_s);
    _lista->setFrameShape(QFrame::NoFrame);
    _lista->setWidgetResizable(true);
    _lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _lista->viewport()->setAutoFillBackground(false);
    _lista->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    // The scroll area becomes the owner of the page it shows, which is why _mostrar has to take
    // the page out before setting the other.
    _lista->setWidget(_opciones);
    columna->addWidget(_lista);
    // La tarjeta sigue a la lista en cada paso: la lista va dentro del área de la tarjeta, que no avisa de
    // lo que mide su columna, así que el diálogo pide que lo vuelvan a medir.
    connect(_altura, &Animacion::cambiado, this, [this] {
        _lista->setFixedHeight(altoLista());
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    });
    // Start and end are equal at first, so altoLista gives the natural height of the options
    // without animating.
    _altoHasta = _altoNatural(_opciones);
    _altoDesde = _altoHasta;
    _lista->setFixedHeight(_altoHasta);

    auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
    cancelar->setObjectName(u"cancelarHueco"_s);
    auto* marco = new MarcoDialogoEditor({.icono = I::caja,
                                          .titulo = u"Hueco "_s + QString::number(numero),
                                          .subtitulo = u"¿Qué pones aquí?"_s,
                                          .contenido = cuerpo,
                                          .acciones = {cancelar},
                                          .anchoMaximo = anchoMaximo,
                                          .peligro = false});
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(marco);
}

int DialogoHueco::_altoNatural(QWidget* pagina) const
{
    // Measures the page at the width it has in the dialog, 460 - 48 = 412, without needing it to
    // be laid out yet. Six options make three rows, 3 * 78 + 2 * 8 = 250; ten make 422, which is
    // cut to 380, and the list scrolls.
    const int ancho = std::max(200, int(anchoMaximo) - 48);
    const int alto = pagina->layout()->hasHeightForWidth() ? pagina->layout()->heightForWidth(ancho)
                                                           : pagina->sizeHint().height();
    return std::min(altoMaximoLista, alto);
}

int DialogoHueco::altoLista() const
{
    // Going from 250 to 380, a curved value of 0.5 gives 315.
    return int(std::round(_altoDesde + (_altoHasta - _altoDesde) * _altura->valorCurvado()));
}

QList<Opcion*> DialogoHueco::filas() const
{
    QWidget* pagina = _pantalla ? _elementos : _opciones;
    return pagina ? pagina->findChildren<Opcion*>() : QList<Opcion*>{};
}

// Swaps the page in the scroll area and animates from one height to the other. It ignores the page
// already shown.
void DialogoHueco::_mostrar(bool pantalla)
{
    if (pantalla == _pantalla || !_elementos)
        return;
    _pantalla = pantalla;
    // Setting a new widget makes QScrollArea delete the one it holds. Taking it out first keeps it
    // alive for switching back, and the dialog becomes its parent so that it is still destroyed
    // with it.
    QWidget* sale = _lista->takeWidget();
    if (sale) {
        sale->setParent(this);
        sale->hide();
    }
    QWidget* entra = pantalla ? _elementos : _opciones;
    _lista->setWidget(entra);
    // The page coming in was hidden, either when built or the last time it left, so it has to be
    // shown explicitly.
    entra->show();
    // Starts from the height the list has now, not from the old target, so switching back in
    // mid-animation does not jump. Both ends are set before the value is rewound, since the
    // handler that resizes the list reads them.
    _altoDesde = _lista->height();
    _altoHasta = _altoNatural(entra);
    _altura->setValor(0);
    _altura->adelante();
}

} // namespace DialogosHuecos

QCoro::Task<std::optional<int>> pedirHuecosContenedor(QWidget* contexto, int propuestos, QSizeF contenedor)
{
    auto dialogo =
        mostrarDialogoEditor<int>(contexto, [propuestos, contenedor](ContextoDialogoEditor d) -> QWidget* {
            return new DialogosHuecos::DialogoHuecos(d, propuestos, contenedor);
        });
    // An empty optional means the dialog closed without a number, and it is passed on as it is, so
    // the caller can tell cancelling from any valid count.
    const std::optional<int> n = co_await std::move(dialogo);
    if (!n)
        co_return std::nullopt;
    co_return std::clamp(*n, DialogosHuecos::minimoHuecos, DialogosHuecos::maximoHuecos);
}

QCoro::Task<std::optional<EleccionHueco>> elegirParaHueco(QWidget* contexto, QList<PunteroElemento> movibles,
                                                          int numero, QList<OpcionHueco> opciones)
{
    // The dialog itself only answers a bool; the choice comes back through this optional. It is
    // shared because both the rows' actions and this suspended coroutine need it, whichever of
    // them ends last.
    auto resultado = std::make_shared<std::optional<EleccionHueco>>();
    auto dialogo = mostrarDialogoEditor<bool>(
        contexto,
        [resultado, numero, opciones = std::move(opciones),
         movibles = std::move(movibles)](ContextoDialogoEditor d) -> QWidget* {
            return new DialogosHuecos::DialogoHueco(d, numero, opciones, movibles, resultado);
        });
    const std::optional<bool> elegido = co_await std::move(dialogo);
    // No answer and false both count as nothing chosen. After true the optional has a value,
    // because the rows fill it before they close the dialog.
    if (!elegido.value_or(false))
        co_return std::nullopt;
    co_return *resultado;
}
