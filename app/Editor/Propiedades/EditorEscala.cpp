/*
 * Turns a colour scale into an editable panel without owning the result. The free functions derive
 * a new scale or a marker position from a given one and touch no widget. The editor keeps the last
 * scale handed to `fijar` and builds each edit from it, then passes the result to the owner's
 * callback. Its own copy stays as it was until the owner answers with another `fijar`, which also
 * refreshes the bar, the two limits, the colour samples and the two buttons. Bar and preset chips
 * share one gradient helper.
 */
#include "EditorEscala.h"

#include "CamposPropiedades.h"
#include "FilasTipo.h"

#include "Editor/Color/SelectorColor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensSeccionesPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace TS = TokensSeccionesPanel;

namespace EditorEscalaInterno {

// These limits guard the add and remove rules, but `EditorEscala::fijar` repeats them as the
// literals `n >= 3` and `n <= 3` for its buttons, so a change here has to reach those too.
constexpr int maximoColores = 4;
constexpr int minimoColores = 2;
constexpr double margenBarra = 4;
constexpr double radioBarra = 9;
constexpr double bordeMarcador = 3;
constexpr double radioMarcador = 7;
constexpr double desenfoqueSombra = 4;

// Spreads the colours evenly over the width of `r`: three colours land at 0, 0.5 and 1. A single
// colour goes to 0, which avoids dividing zero by zero. The gradient is tied to the coordinates of
// `r`, so callers pass the same rectangle they then fill.
QLinearGradient degradadoDe(const QList<QRgb>& colores, const QRectF& r)
{
    QLinearGradient g(r.topLeft(), r.topRight());
    const auto n = colores.size();
    for (qsizetype i = 0; i < n; ++i)
        g.setColorAt(n > 1 ? double(i) / double(n - 1) : 0.0, QColor::fromRgba(colores[i]));
    return g;
}

} // namespace EditorEscalaInterno

namespace EEI = EditorEscalaInterno;

namespace Propiedades {

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

QRgb colorIntermedio(QRgb a, QRgb b)
{
    // La mitad exacta de dos canales de suma impar cae en x,5: se redondea hacia arriba (la mezcla al 50 %
    // no dice hacia dónde, y así el resultado no depende del orden de los dos colores).
    const auto mitad = [](int x, int y) { return (x + y + 1) / 2; };
    // Adding 1 before halving rounds up: 0 and 255 give 256 / 2 = 128 in either order.
    return qRgba(mitad(qRed(a), qRed(b)), mitad(qGreen(a), qGreen(b)), mitad(qBlue(a), qBlue(b)),
                 mitad(qAlpha(a), qAlpha(b)));
}

// The ends stay put, so the colours of the minimum and maximum do not change: [A, B, C] becomes
// [A, B, mix of B and C, C]. The lower limit also protects the `n - 2` index below.
EscalaColor escalaConColorAnadido(const EscalaColor& escala)
{
    QList<QRgb> colores = escala.colores();
    if (colores.size() >= EEI::maximoColores || colores.size() < EEI::minimoColores)
        return escala;
    const auto n = colores.size();
    colores.insert(n - 1, colorIntermedio(colores[n - 2], colores[n - 1]));
    return escala.copyWith({.colores = colores});
}

// Undoes an addition, since both work on the slot just before the last: [A, B, C] loses B.
// Stopping at two colours keeps both ends.
EscalaColor escalaConColorQuitado(const EscalaColor& escala)
{
    QList<QRgb> colores = escala.colores();
    if (colores.size() <= EEI::minimoColores)
        return escala;
    colores.removeAt(colores.size() - 2);
    return escala.copyWith({.colores = colores});
}

EscalaColor escalaConColores(const EscalaColor& escala, const QList<QRgb>& colores)
{
    return escala.copyWith({.colores = colores});
}

// With limits 0 and 100 a value of 25 gives 0.25; with the limits swapped it gives (25 - 100) / (0
// - 100) = 0.75. Equal limits leave no position, because the division would have a zero divisor.
std::optional<double> posicionEnEscala(const EscalaColor& escala, std::optional<double> valor)
{
    if (!valor || escala.maximo() == escala.minimo())
        return std::nullopt;
    const double p = (*valor - escala.minimo()) / (escala.maximo() - escala.minimo());
    // `std::clamp` lets NaN through, so a quotient that is not finite is settled before it. A NaN
    // value fails the comparison and ends at 0.
    if (!std::isfinite(p))
        return *valor > escala.minimo() ? 1.0 : 0.0;
    return std::clamp(p, 0.0, 1.0);
}

// ─── BarraEscala ───────────────────────────────────────────────────────────────────────────────

BarraEscala::BarraEscala(QWidget* padre) : QWidget(padre), _anim(new Animacion(duracionMarcador, this))
{
    setFixedHeight(alto);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Each animation step only asks for a repaint; the marker's place is worked out again from the
    // animation value while painting.
    _anim->setCurva(Curva::salidaCubica());
    connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void BarraEscala::fijar(const EscalaColor& escala, std::optional<double> valor)
{
    // Compared before the members are overwritten, otherwise old and new would always match. An
    // unchanged call returns early and so lets a slide in progress run on.
    const bool mismo = escala.colores() == _escala.colores() && escala.minimo() == _escala.minimo() &&
                       escala.maximo() == _escala.maximo() && valor == _valor;
    _escala = escala;
    _valor = valor;
    if (mismo)
        return;
    const std::optional<double> destino = posicionEnEscala(escala, valor);
    // Read before `_hasta` changes, because the visible position is computed from `_desde`,
    // `_hasta` and the animation together.
    const std::optional<double> ahora = posicionMarcador();
    _hasta = destino;
    if (destino && ahora && *ahora != *destino) {
        // Desde donde se ve ahora (también a mitad de un deslizamiento) hasta el sitio nuevo.
        _desde = *ahora;
        // Rewinding makes the marker start exactly at `_desde`. If a slide from 0.2 to 0.8 is
        // caught at 0.5, the next one starts at 0.5 without a jump.
        _anim->setValor(0);
        _anim->adelante();
    } else {
        // Nothing to slide: the marker appears, disappears or is already in place. Start and
        // target coincide, so the position is the target whatever the animation value.
        _desde = destino.value_or(0);
        _anim->setValor(1);
    }
    update();
}

std::optional<double> BarraEscala::posicionMarcador() const
{
    if (!_hasta)
        return std::nullopt;
    // Linear between start and target; the easing comes from the curved animation value. From 0.2
    // to 0.8, a curved value of 0.5 gives 0.5.
    return _desde + (*_hasta - _desde) * _anim->valorCurvado();
}

bool BarraEscala::deslizando() const
{
    return _anim->animando();
}

QRectF BarraEscala::rectBarra() const
{
    // Half a marker is kept free at each end: a widget 200 wide gives a bar from 7 to 193. Widths
    // under 14 give an empty bar instead of a negative one.
    const double m = anchoMarcador / 2.0;
    return QRectF(m, 0, std::max(0.0, width() - 2 * m), alto);
}

void BarraEscala::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF barra = rectBarra();
    const QRectF tira = barra.adjusted(0, EEI::margenBarra, 0, -EEI::margenBarra);
    p.setPen(Qt::NoPen);
    p.setBrush(EEI::degradadoDe(_escala.colores(), tira));
    p.drawRoundedRect(tira, EEI::radioBarra, EEI::radioBarra);

    const std::optional<double> pos = posicionMarcador();
    if (!pos || !_valor)
        return;
    // Position 0 puts the marker's left edge at 0, and position 1 puts its right edge at the
    // widget's edge: for width 200, 7 + 186 - 7 = 186, plus 14.
    const QRectF marcador(barra.left() + *pos * barra.width() - anchoMarcador / 2.0, 0, anchoMarcador, alto);
    // La sombra: unas capas cada vez más anchas y más tenues alrededor del marcador.
    for (int i = int(EEI::desenfoqueSombra); i >= 1; --i) {
        // Each layer carries a fifth of the shadow's opacity. The layers overlap, so the tone
        // builds up towards the marker and fades outwards; the extra 1 in `s` moves the shadow
        // down.
        const double a = qAlpha(TS::sombraMarcador) / 255.0 / (EEI::desenfoqueSombra + 1);
        p.setBrush(Tokens::conAlfa(TS::sombraMarcador, a));
        const QRectF s = marcador.adjusted(-i * 0.5, -i * 0.5 + 1, i * 0.5, i * 0.5 + 1);
        p.drawRoundedRect(s, EEI::radioMarcador + i * 0.5, EEI::radioMarcador + i * 0.5);
    }
    // A pen is drawn centred on its outline, so insetting by half its width keeps the whole border
    // inside the marker.
    const QRectF dentro = marcador.adjusted(EEI::bordeMarcador / 2, EEI::bordeMarcador / 2,
                                            -EEI::bordeMarcador / 2, -EEI::bordeMarcador / 2);
    // The fill uses the new value at once, even while the marker is still sliding.
    p.setBrush(QColor::fromRgba(_escala.color(*_valor)));
    p.setPen(QPen(QColor::fromRgba(TS::blanco), EEI::bordeMarcador));
    p.drawRoundedRect(dentro, EEI::radioMarcador, EEI::radioMarcador);
}

// ─── FichaEscala ───────────────────────────────────────────────────────────────────────────────

FichaEscala::FichaEscala(::EscalaHecha escala, QWidget* padre)
    : QAbstractButton(padre), _escala(std::move(escala))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setText(_escala.nombre);
    setToolTip(_escala.nombre);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_alPulsar) {
            // Runs a copy, so the callable stays alive if the action calls `fijar` and replaces
            // `_alPulsar`.
            const auto accion = _alPulsar;
            accion();
        }
    });
}

QSize FichaEscala::sizeHint() const
{
    const QFontMetrics fm(Tokens::fuente(11.5));
    // Left margin, sample, gap, text and right margin. The same 8, 18 and 6 place things in
    // `paintEvent`, so both must change together.
    return {8 + 18 + 6 + fm.horizontalAdvance(_escala.nombre) + 10, 26};
}

void FichaEscala::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-wide outline on pixels, keeping it sharp and inside the
    // widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor::fromRgba(underMouse() ? TS::gris : TS::bordeHoja), 1));
    p.setBrush(QColor::fromRgba(TS::blanco));
    p.drawRoundedRect(r, 13, 13);
    const QRectF muestra(8, (height() - 10) / 2.0, 18, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(EEI::degradadoDe(_escala.colores, muestra));
    p.drawRoundedRect(muestra, 3, 3);
    p.setFont(Tokens::fuente(11.5));
    p.setPen(QColor::fromRgba(TS::texto));
    p.drawText(QRectF(muestra.right() + 6, 0, width() - muestra.right() - 6, height()),
               Qt::AlignVCenter | Qt::AlignLeft, _escala.nombre);
}

// ─── EditorEscala ──────────────────────────────────────────────────────────────────────────────

EditorEscala::EditorEscala(QWidget* padre)
    : QWidget(padre), _barra(new BarraEscala(this)), _minimo(new CampoNumero(u"Mínimo"_s, 0, {})),
      _maximo(new CampoNumero(u"Máximo"_s, 0, {})), _filaColores(new QWidget(this)),
      _quitar(new MiniBoton(IconosPanel::menos, {}, false, _filaColores)),
      _anadir(new MiniBoton(IconosPanel::mas, {}, false, _filaColores))
{
    // Both fields were built without a parent, and this gives them one. Their initial 0 and empty
    // callback only last until the first `fijar`.
    _minimo->setParent(this);
    _maximo->setParent(this);
    _quitar->setToolTip(u"Quitar un color"_s);
    _anadir->setToolTip(u"Añadir un color"_s);

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(10);
    capa->addWidget(_barra);

    auto* limites = new QHBoxLayout;
    limites->setSpacing(8);
    limites->addWidget(_minimo, 1);
    limites->addWidget(_maximo, 1);
    capa->addLayout(limites);

    auto* colores = new QHBoxLayout(_filaColores);
    colores->setContentsMargins(0, 0, 0, 0);
    colores->setSpacing(4);
    auto* etiqueta = etiquetaPanel(Tokens::fuente(12.5), TS::texto, _filaColores);
    etiqueta->setText(u"Colores"_s);
    // La etiqueta entera aunque el panel sea estrecho: lo que sobra va tras los botones.
    etiqueta->setMinimumWidth(etiqueta->sizeHint().width());
    // The order in this row matters: label at index 0, spacing at 1, and `fijar` inserts the
    // samples from index 2, ahead of the buttons.
    colores->addWidget(etiqueta);
    colores->addSpacing(4);
    colores->addWidget(_quitar);
    colores->addWidget(_anadir);
    colores->addStretch(1);
    capa->addWidget(_filaColores);

    // Las escalas hechas de dos en dos: las tres en una línea no caben en el panel.
    auto* hechas = new QGridLayout;
    hechas->setHorizontalSpacing(6);
    hechas->setVerticalSpacing(6);
    for (const ::EscalaHecha& e : ::escalasHechas()) {
        auto* ficha = new FichaEscala(e, this);
        // The preset's colours are copied into the action, but `_escala` is read on the click, so
        // the current minimum and maximum are kept.
        ficha->fijar([this, colores = e.colores] { cambiar(escalaConColores(_escala, colores)); });
        const int i = static_cast<int>(_fichas.size());
        hechas->addWidget(ficha, i / 2, i % 2, Qt::AlignLeft);
        _fichas.append(ficha);
    }
    // The empty third column takes the spare width, so the two columns of chips stay together on
    // the left.
    hechas->setColumnStretch(2, 1);
    capa->addLayout(hechas);
}

// Every edit leaves through here. The callback is copied first because the owner may answer by
// calling `fijar`, which replaces `_alCambiar` while it is still running.
void EditorEscala::cambiar(const EscalaColor& nueva)
{
    if (!_alCambiar)
        return;
    const auto alCambiar = _alCambiar;
    alCambiar(nueva);
}

void EditorEscala::fijar(const EscalaColor& escala, std::function<void(const EscalaColor&)> alCambiar,
                         std::optional<double> valor)
{
    _escala = escala;
    _alCambiar = std::move(alCambiar);
    _barra->fijar(escala, valor);
    // These actions capture only `this` and read `_escala` when they run, so editing one limit
    // keeps the latest colours and other limit.
    _minimo->fijar(escala.minimo(), [this](double v) { cambiar(_escala.copyWith({.minimo = v})); });
    _maximo->fijar(escala.maximo(), [this](double v) { cambiar(_escala.copyWith({.maximo = v})); });

    auto* capa = static_cast<QHBoxLayout*>(_filaColores->layout());
    const QList<QRgb>& colores = escala.colores();
    // Samples are reused and dropped from the end, so the index captured by each remaining one
    // still matches its colour. `deleteLater` matters because this call may come from a sample's
    // own callback; hiding it covers the wait.
    while (_muestras.size() > colores.size()) {
        MuestraColor* m = _muestras.takeLast();
        capa->removeWidget(m);
        m->hide();
        m->deleteLater();
    }
    while (_muestras.size() < colores.size()) {
        const int i = static_cast<int>(_muestras.size());
        auto* m = new MuestraColor(
            colores[i],
            [this, i](std::optional<QRgb> color) {
                // Cerrar el selector sin elegir no comunica nada.
                if (!color || i >= _escala.colores().size())
                    return;
                QList<QRgb> nuevos = _escala.colores();
                nuevos[i] = *color;
                cambiar(_escala.copyWith({.colores = nuevos}));
            },
            false, 26, _filaColores);
        // Tras "Colores", su hueco y las muestras anteriores; los botones, detrás.
        capa->insertWidget(2 + i, m);
        _muestras.append(m);
    }
    for (qsizetype i = 0; i < colores.size(); ++i)
        if (_muestras[i]->color() != std::optional<QRgb>(colores[i]))
            _muestras[i]->setColor(colores[i]);
    const auto n = colores.size();
    // With two colours only adding has an action, with three both do, and with four only removing
    // does.
    _quitar->fijar(IconosPanel::menos,
                   n >= 3 ? std::function<void()>([this] { cambiar(escalaConColorQuitado(_escala)); })
                          : nullptr);
    _anadir->fijar(IconosPanel::mas,
                   n <= 3 ? std::function<void()>([this] { cambiar(escalaConColorAnadido(_escala)); })
                          : nullptr);
}

} // namespace Propiedades
