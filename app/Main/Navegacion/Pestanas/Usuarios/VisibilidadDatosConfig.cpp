/*
 * Draws a panel with three optional limits on what a user may see (alarm severities, days of
 * history, chart range) and lets each be switched on and adjusted. The panel does not apply a
 * choice itself: a click or a typed number goes out through one of three callbacks, and switches
 * and chips change only when `actualizar` brings the new values in. `_pintar` derives the look of
 * the rows from the three stored optionals, where no value means no limit. Typed days take a
 * detour through a one-shot timer, while chips and switches report at once. Whatever replaces the
 * text of the days field from a click stops that timer first.
 */
#include "VisibilidadDatosConfig.h"

#include "TokensVisibilidadDatos.h"

#include "Dravium/RangoGrafica.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/FlujoChips.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace VisibilidadDatosConfigInterno {

namespace T = TokensVisibilidadDatos;

// Shared by the chip and the switch, so a row's controls change at the same pace.
constexpr auto duracionCambio = 180ms;
constexpr IconoMaterial iconoSeveridad{0xe7f7};
constexpr IconoMaterial iconoHistorico{0xe889};
constexpr IconoMaterial iconoGraficas{0xe6e1};
const QString iconoInfo = u"\ue88f"_s;
const QString avisoDiasCero = u"El histórico debe ser de al menos 1 día. Se mantiene el límite anterior."_s;

// The label is created without a parent; the layout it is added to gives it one. Only the colour
// goes in the style sheet, so `_pintar` can replace that sheet later without losing the font set
// here.
QLabel* etiqueta(const QString& texto, double tamano, QRgb color, int peso = 400)
{
    auto* l = new QLabel(texto);
    l->setFont(Tokens::fuente(tamano, peso));
    l->setWordWrap(true);
    l->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(color)));
    return l;
}

// Un chip elegible: verde con texto blanco si está elegido, gris claro con texto gris si no; el cambio se
// anima en 180 ms.
class ChipVisibilidad final : public QAbstractButton
{
public:
    // The animation is a child of the button and dies with it. Each step it announces requests a
    // repaint, and `paintEvent` reads the current value then.
    ChipVisibilidad(const QString& texto, QWidget* padre = nullptr)
        : QAbstractButton(padre), _encendido(new Animacion(duracionCambio, this))
    {
        setText(texto);
        setCursor(Qt::PointingHandCursor);
        setObjectName(u"chipVisibilidad"_s);
        setFont(Tokens::fuente(12, QFont::DemiBold));
        connect(_encendido, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        // Set from the start because `setSeleccionado(false)` on a new chip returns early and
        // would leave the property undefined.
        setProperty("seleccionado", false);
    }
    // Repeated calls with the same value do nothing, so `_pintar` can go over all the chips on
    // every update without restarting their animations.
    void setSeleccionado(bool si)
    {
        if (si == _seleccionado)
            return;
        _seleccionado = si;
        setProperty("seleccionado", si);
        _encendido->animarHasta(si ? 1.0 : 0.0);
    }
    bool seleccionado() const { return _seleccionado; }
    // The 24 extra pixels leave 12 on each side of the text. The 28 of height gives the pill its
    // shape: `paintEvent` rounds the corners by half the height.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 24, 28}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // One value drives both background and text, so the two colours cross over together: 0 is
        // unselected, 1 is selected.
        const double t = _encendido->valor();
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::mezclar(T::chipApagado, T::activo, t));
        // Half a pixel is taken off each side so the antialiased edge stays inside the widget. A
        // chip 28 high is drawn 27 high, with a radius of 13.5.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        p.setPen(Tokens::mezclar(T::textoChipApagado, T::textoChipActivo, t));
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    Animacion* _encendido;
    bool _seleccionado = false;
};

// Interruptor pequeño (a tres cuartos de su tamaño): pista verde encendido, gris apagado, pulgar blanco.
class InterruptorVisibilidad final : public QAbstractButton
{
public:
    // The button is not made checkable, so a click does not flip it. It only emits `clicked`, and
    // the position changes when `setEncendido` is called.
    explicit InterruptorVisibilidad(QWidget* padre = nullptr)
        : QAbstractButton(padre), _posicion(new Animacion(duracionCambio, this))
    {
        setCursor(Qt::PointingHandCursor);
        setFixedSize(40, 24);
        setAccessibleName(u"desactivado"_s);
        connect(_posicion, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }
    void setEncendido(bool si)
    {
        if (si == _encendido)
            return;
        _encendido = si;
        // The accessible name follows the state at once, without waiting for the thumb to finish
        // moving.
        setAccessibleName(si ? u"activado"_s : u"desactivado"_s);
        _posicion->animarHasta(si ? 1.0 : 0.0);
    }
    bool encendido() const { return _encendido; }

protected:
    //   ( ●      )  apagado          (      ● )  encendido
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double t = _posicion->valor();
        const double escala = 0.75;
        // The track measures 39 by 24, which fits the fixed size of 40 by 24 with half a pixel
        // free on each side.
        const QSizeF pista(52 * escala, 32 * escala);
        const QRectF r(QPointF((width() - pista.width()) / 2, (height() - pista.height()) / 2), pista);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::mezclar(T::pistaApagada, T::activo, t));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        const double d = r.height() - 6;
        // The thumb keeps 3 pixels of margin at both ends. With a track 39 wide starting at 0.5,
        // the diameter is 18 and the travel is 39 - 6 - 18 = 15, so x goes from 3.5 (off) to 18.5
        // (on), and its right edge ends at 36.5, 3 short of the track's end at 39.5.
        const double x = r.left() + 3 + t * (r.width() - 6 - d);
        p.setBrush(QColor::fromRgba(T::pulgar));
        p.drawEllipse(QRectF(x, r.top() + 3, d, d));
    }

private:
    Animacion* _posicion;
    bool _encendido = false;
};

// La caja blanca de las tres filas: esquinas de 14, borde gris claro y una sombra suave.
class CajaFilas final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half pixels centre the 1 pixel border on whole pixels. The larger cut at the bottom
        // leaves room for the shadow, which is the same rectangle moved 2 down and so still ends
        // inside the widget. The margins of the layout in `_construir` depend on these numbers.
        const QRectF r = QRectF(rect()).adjusted(1.5, 0.5, -1.5, -2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(T::sombraCaja));
        p.drawRoundedRect(r.translated(0, 2), 14, 14);
        p.setBrush(QColor::fromRgba(T::caja));
        p.setPen(QPen(QColor::fromRgba(T::bordeCaja), 1));
        p.drawRoundedRect(r, 14, 14);
    }
};

QWidget* divisor(QRgb color)
{
    auto* l = new QWidget;
    l->setFixedHeight(1);
    l->setAttribute(Qt::WA_StyledBackground);
    l->setStyleSheet(u"background: %1;"_s.arg(Tokens::css(color)));
    return l;
}

} // namespace VisibilidadDatosConfigInterno

// Any callback may be empty: each one is checked before it is called. The order in the body
// matters: `_construir` creates the field and the rows that the following lines fill in.
VisibilidadDatosConfig::VisibilidadDatosConfig(Severidades severidades, std::optional<int> diasMax,
                                               std::optional<int> minutosMax,
                                               std::function<void(Severidades)> alCambiarSeveridades,
                                               std::function<void(std::optional<int>)> alCambiarDiasMax,
                                               std::function<void(std::optional<int>)> alCambiarMinutosMax,
                                               QWidget* padre)
    : QWidget(padre), _severidades(std::move(severidades)), _diasMax(diasMax), _minutosMax(minutosMax),
      _alCambiarSeveridades(std::move(alCambiarSeveridades)), _alCambiarDiasMax(std::move(alCambiarDiasMax)),
      _alCambiarMinutosMax(std::move(alCambiarMinutosMax)), _pendiente(new Temporizador(this))
{
    // One shot per pause in typing; `_diasEscritos` starts it again on each edit.
    _pendiente->setUnaVez(true);
    _pendiente->setIntervalo(esperaDias);
    connect(_pendiente, &Temporizador::disparado, this, [this] { _diasVencidos(); });
    _construir();
    // `setText` does not emit `textEdited`, so loading the initial value does not start the wait
    // or report anything.
    _diasCtrl->setText(_diasMax ? QString::number(*_diasMax) : QString());
    _pintar();
}

VisibilidadDatosConfig::~VisibilidadDatosConfig()
{
    // The timer is a child and is still alive here. Stopping it keeps the wait from ending, and a
    // callback from being called, while the object is being taken down. Days typed but not yet
    // reported are dropped.
    _cancelarPendiente();
}

// Works on its own copy of the list, so reversing it does not alter the order other users of
// `valores()` get.
QList<SeveridadAlarma> VisibilidadDatosConfig::severidadesEnOrden()
{
    QList<SeveridadAlarma> orden = SeveridadAlarma::valores();
    std::reverse(orden.begin(), orden.end());
    return orden;
}

// Walks the fixed order and not the set, because a `QSet` has no stable order: the same selection
// gives the same text whatever order it was clicked in. An empty set gives an empty string.
QString VisibilidadDatosConfig::resumenSeveridades(const QSet<SeveridadAlarma>& severidades)
{
    QStringList partes;
    for (const SeveridadAlarma s : severidadesEnOrden())
        if (severidades.contains(s))
            partes.append(s.etiqueta());
    return partes.join(u", "_s);
}

// Falls back to plain minutes when no range has that exact length, so a stored limit outside the
// list can still be shown, in the form "45 min".
QString VisibilidadDatosConfig::etiquetaDeMinutos(int minutos)
{
    for (const RangoGrafica r : RangoGrafica::valores())
        if (r.minutos() == minutos)
            return r.etiqueta();
    return QString::number(minutos) + u" min"_s;
}

QString VisibilidadDatosConfig::subtituloDias(int dias)
{
    return u"Solo verá alarmas de los últimos "_s + QString::number(dias) + u" "_s +
           (dias == 1 ? u"día"_s : u"días"_s);
}

QString VisibilidadDatosConfig::textoPreset(int dias)
{
    return dias == 1 ? u"1 día"_s : QString::number(dias) + u" días"_s;
}

// Built on the first call and kept for the whole program, so the returned reference stays valid.
const QList<int>& VisibilidadDatosConfig::presetsDias()
{
    static const QList<int> presets{1, 3, 7, 30};
    return presets;
}

// Accepts only whole numbers from 1 up. " 7 " gives 7 and "015" gives 15, since `toInt` reads in
// base 10 by default; "", "0", "-3" and a number too large for an `int` give no value.
std::optional<int> VisibilidadDatosConfig::diasDeTexto(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok || n <= 0)
        return std::nullopt;
    return n;
}

// True from an edit of the field until the wait ends or something cancels it; meanwhile the text
// may differ from the limit in force.
bool VisibilidadDatosConfig::diasPendientes() const
{
    return _pendiente->activo();
}

//   ▌ Visibilidad y rango de datos
//   Qué alarmas ve, …
//   ╭──────────────────────────────────────────────╮
//   │ [icono] Filtrar por severidad …        (●  ) │
//   │   chips de severidad (si está activo)         │
//   ├──────────────────────────────────────────────┤
//   │ [icono] Limitar histórico …             (●  ) │
//   ├──────────────────────────────────────────────┤
//   │ [icono] Limitar rango de gráficas …     (●  ) │
//   ╰──────────────────────────────────────────────╯
void VisibilidadDatosConfig::_construir()
{
    using namespace VisibilidadDatosConfigInterno;
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 8, 0, 0);
    col->setSpacing(8);

    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(8);
    auto* barra = new QWidget;
    barra->setFixedSize(4, 18);
    barra->setAttribute(Qt::WA_StyledBackground);
    barra->setStyleSheet(u"background: %1; border-radius: 2px;"_s.arg(Tokens::css(T::marca)));
    cabecera->addWidget(barra);
    cabecera->addWidget(etiqueta(u"Visibilidad y rango de datos"_s, 13.5, T::cabecera, 700), 1);
    col->addLayout(cabecera);
    col->addWidget(etiqueta(u"Qué alarmas ve, cuánto histórico y hasta qué rango de gráficas. Sin nada "
                            u"activado, no tiene ningún límite."_s,
                            12, T::subtitulo));

    auto* caja = new CajaFilas;
    caja->setObjectName(u"cajaVisibilidad"_s);
    auto* filas = new QVBoxLayout(caja);
    // These margins keep the rows inside the border that `CajaFilas` paints: 2 at the sides, 1 on
    // top, and 3 below, where the shadow also needs room.
    filas->setContentsMargins(2, 1, 2, 3);
    filas->setSpacing(0);
    col->addWidget(caja);

    const QString nombres[3] = {u"severidades"_s, u"dias"_s, u"minutos"_s};
    const QString titulos[3] = {u"Filtrar por severidad"_s, u"Limitar histórico de alarmas"_s,
                                u"Limitar rango de gráficas"_s};
    const IconoMaterial iconos[3] = {iconoSeveridad, iconoHistorico, iconoGraficas};
    // The position is the identity of the row: 0 severities, 1 days, 2 minutes. The connections
    // below and the arrays in `_pintar` use the same order, so a change here must be made there
    // too.
    for (int i = 0; i < 3; ++i) {
        Fila& f = _filas[i];
        f.caja = new QWidget;
        f.caja->setObjectName(u"limite_"_s + nombres[i]);
        f.caja->setAttribute(Qt::WA_StyledBackground);
        auto* v = new QVBoxLayout(f.caja);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        auto* cabeza = new QHBoxLayout;
        cabeza->setContentsMargins(12, 10, 8, 10);
        cabeza->setSpacing(10);
        // A single `QChar` is enough because the three codes are below 0x10000.
        f.icono = new QLabel(QString(QChar(iconos[i].codigo())));
        f.icono->setObjectName(u"icono_"_s + nombres[i]);
        f.icono->setFont(IconoMaterial::fuente(17));
        f.icono->setFixedSize(30, 30);
        f.icono->setAlignment(Qt::AlignCenter);
        cabeza->addWidget(f.icono);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(1);
        f.titulo = etiqueta(titulos[i], 13, T::tituloInactivo, 600);
        f.subtitulo = etiqueta(QString(), 11.5, T::subtitulo);
        f.subtitulo->setObjectName(u"subtitulo_"_s + nombres[i]);
        textos->addWidget(f.titulo);
        textos->addWidget(f.subtitulo);
        // The texts take all the spare width, which pushes the switch to the right edge.
        cabeza->addLayout(textos, 1);
        auto* interruptor = new InterruptorVisibilidad;
        interruptor->setObjectName(u"interruptor_"_s + nombres[i]);
        f.interruptor = interruptor;
        cabeza->addWidget(interruptor);
        v->addLayout(cabeza);
        f.detalles = new QWidget;
        f.detalles->setObjectName(u"detalles_"_s + nombres[i]);
        f.detalles->setAttribute(Qt::WA_StyledBackground);
        // The selector by object name limits the background and the top border to this widget;
        // without it the chips and labels inside would inherit them.
        f.detalles->setStyleSheet(u"#detalles_%1 { background: %2; border-top: 1px solid %3; }"_s.arg(
            nombres[i], Tokens::css(T::fondoDetalles), Tokens::css(Tokens::conAlfa(T::activo, 0.15).rgba())));
        v->addWidget(f.detalles);
        // A line goes before each row except the first, so three rows get two dividers.
        if (i > 0)
            filas->addWidget(divisor(T::divisor));
        filas->addWidget(f.caja);
    }
    connect(_filas[0].interruptor, &QAbstractButton::clicked, this,
            [this] { _alternarRestriccionSeveridad(); });
    connect(_filas[1].interruptor, &QAbstractButton::clicked, this, [this] { _alternarRestriccionDias(); });
    connect(_filas[2].interruptor, &QAbstractButton::clicked, this,
            [this] { _alternarRestriccionGraficas(); });

    // Severidades: un chip por cada una, de la mayor a la menor.
    {
        auto* flujo = new FlujoChips(6, 6, _filas[0].detalles);
        flujo->setContentsMargins(14, 10, 14, 12);
        for (const SeveridadAlarma s : severidadesEnOrden()) {
            auto* chip = new ChipVisibilidad(s.etiqueta());
            chip->setObjectName(u"chipSeveridad"_s);
            // The severity is captured by value, since the loop variable is gone by the time of
            // the click.
            connect(chip, &QAbstractButton::clicked, this, [this, s] { _alternarSeveridad(s); });
            flujo->addWidget(chip);
            // Each chip is kept beside its value so `_pintar` can decide whether it is selected.
            _chipsSeveridad.append({s, chip});
        }
    }
    // Días: el campo, sus atajos y la nota.
    {
        auto* v = new QVBoxLayout(_filas[1].detalles);
        v->setContentsMargins(14, 10, 14, 12);
        v->setSpacing(8);
        auto* h = new QHBoxLayout;
        h->setSpacing(8);
        _diasCtrl = new QLineEdit;
        _diasCtrl->setObjectName(u"campoDias"_s);
        _diasCtrl->setFont(Tokens::fuente(13));
        _diasCtrl->setFixedWidth(80);
        // Blocks signs, letters and spaces while typing, but allows zero and the empty field;
        // `diasDeTexto` settles those later.
        _diasCtrl->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), _diasCtrl));
        _diasCtrl->setInputMethodHints(Qt::ImhDigitsOnly);
        _diasCtrl->setStyleSheet(
            u"QLineEdit { background: %1; border: 1px solid %2; border-radius: 8px; "
            u"padding: 4px 8px; }"_s.arg(Tokens::css(T::campo), Tokens::css(T::bordeCaja)));
        // `textEdited` comes only from the user's edits. With `textChanged`, the `setText` and
        // `clear` calls in this class would also start the wait and report values again.
        connect(_diasCtrl, &QLineEdit::textEdited, this, [this] { _diasEscritos(); });
        h->addWidget(_diasCtrl);
        h->addWidget(etiqueta(u"días hacia atrás"_s, 12.5, T::subtitulo));
        h->addStretch(1);
        v->addLayout(h);
        auto* zona = new QWidget;
        auto* flujo = new FlujoChips(6, 6, zona);
        for (const int d : presetsDias()) {
            auto* chip = new ChipVisibilidad(textoPreset(d));
            chip->setObjectName(u"presetDias"_s);
            connect(chip, &QAbstractButton::clicked, this, [this, d] { _fijarDias(d); });
            flujo->addWidget(chip);
            _chipsDias.append({d, chip});
        }
        v->addWidget(zona);
        v->addWidget(
            etiqueta(u"Las alarmas anteriores a ese plazo no se le muestran, aunque sigan activas."_s, 11.5,
                     T::subtitulo));
    }
    // Rangos de gráficas: uno por rango, en su orden.
    {
        auto* flujo = new FlujoChips(6, 6, _filas[2].detalles);
        flujo->setContentsMargins(14, 10, 14, 12);
        for (const RangoGrafica r : RangoGrafica::valores()) {
            auto* chip = new ChipVisibilidad(r.etiqueta());
            chip->setObjectName(u"chipRango"_s);
            const int minutos = static_cast<int>(r.minutos());
            connect(chip, &QAbstractButton::clicked, this, [this, minutos] {
                if (_alCambiarMinutosMax)
                    _alCambiarMinutosMax(minutos);
            });
            flujo->addWidget(chip);
            _chipsRango.append({minutos, chip});
        }
    }
}

// Can be called at any time after `_construir`. It reads the stored limits, calls no callback and
// leaves the text of the days field alone, which is the job of `actualizar`.
void VisibilidadDatosConfig::_pintar()
{
    using namespace VisibilidadDatosConfigInterno;
    const bool activos[3] = {_severidades.has_value(), _diasMax.has_value(), _minutosMax.has_value()};
    const QString subtitulos[3] = {
        activos[0] ? u"Solo verá: "_s + resumenSeveridades(*_severidades)
                   : u"Ve alarmas de cualquier severidad"_s,
        activos[1] ? subtituloDias(*_diasMax) : u"Puede consultar todo el histórico"_s,
        activos[2] ? u"Solo hasta: "_s + etiquetaDeMinutos(*_minutosMax) : u"Puede elegir cualquier rango"_s};
    for (int i = 0; i < 3; ++i) {
        Fila& f = _filas[i];
        const bool on = activos[i];
        f.caja->setStyleSheet(u"#%1 { background: %2; }"_s.arg(
            f.caja->objectName(),
            on ? Tokens::css(Tokens::conAlfa(T::activo, 0.05).rgba()) : u"transparent"_s));
        f.icono->setStyleSheet(u"QLabel { background: %1; color: %2; border-radius: 8px; }"_s.arg(
            on ? Tokens::css(Tokens::conAlfa(T::activo, 0.14).rgba()) : Tokens::css(T::chipApagado),
            Tokens::css(on ? T::activo : T::tituloInactivo)));
        f.titulo->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(on ? T::tituloActivo : T::tituloInactivo)));
        f.subtitulo->setText(subtitulos[i]);
        static_cast<InterruptorVisibilidad*>(f.interruptor)->setEncendido(on);
        f.detalles->setVisible(on);
    }
    for (const auto& [s, chip] : std::as_const(_chipsSeveridad))
        static_cast<ChipVisibilidad*>(chip)->setSeleccionado(_severidades && _severidades->contains(s));
    // Comparing an empty optional with a number is false, so no chip lights without a limit. A
    // limit of 7 lights "7 días"; one of 10 lights none, as it is not among the presets.
    for (const auto& [d, chip] : std::as_const(_chipsDias))
        static_cast<ChipVisibilidad*>(chip)->setSeleccionado(_diasMax == d);
    for (const auto& [m, chip] : std::as_const(_chipsRango))
        static_cast<ChipVisibilidad*>(chip)->setSeleccionado(_minutosMax == m);
}

// The way in for new values. It calls no callback, so the receiver of a callback can call it
// straight back without causing a loop. The comparison with `_diasMax` must come before the
// assignment: when the days have not changed, a half-typed number survives an update of another
// limit.
void VisibilidadDatosConfig::actualizar(Severidades severidades, std::optional<int> diasMax,
                                        std::optional<int> minutosMax)
{
    // "015" ya dice 15: el campo no se toca (ni el cursor de quien teclea).
    if (diasMax != _diasMax) {
        const bool yaLoDice =
            diasMax ? diasDeTexto(_diasCtrl->text()) == diasMax : _diasCtrl->text().isEmpty();
        if (!yaLoDice)
            _diasCtrl->setText(diasMax ? QString::number(*diasMax) : QString());
    }
    _severidades = std::move(severidades);
    _diasMax = diasMax;
    _minutosMax = minutosMax;
    _pintar();
}

// Asks for the filter to be removed if there is one, or for critical and high as a starting
// selection. A starting set that is not empty matters because `_alternarSeveridad` does not let
// the last one go.
void VisibilidadDatosConfig::_alternarRestriccionSeveridad()
{
    if (!_alCambiarSeveridades)
        return;
    if (_severidades)
        _alCambiarSeveridades(std::nullopt);
    else
        _alCambiarSeveridades(QSet<SeveridadAlarma>{SeveridadAlarma::critica, SeveridadAlarma::alta});
}

void VisibilidadDatosConfig::_alternarRestriccionDias()
{
    _cancelarPendiente();
    if (_diasMax) {
        _diasCtrl->clear();
        if (_alCambiarDiasMax)
            _alCambiarDiasMax(std::nullopt);
    } else {
        // The field is filled before the callback, so when `actualizar` arrives with 7 it finds
        // the text already right and does not rewrite it.
        _diasCtrl->setText(u"7"_s);
        if (_alCambiarDiasMax)
            _alCambiarDiasMax(7);
    }
}

void VisibilidadDatosConfig::_alternarRestriccionGraficas()
{
    if (!_alCambiarMinutosMax)
        return;
    // The limit starts at 180 minutes, three hours. The explicit `std::optional<int>` is needed
    // because `std::nullopt` and a bare `int` have no common type in a conditional.
    _alCambiarMinutosMax(_minutosMax ? std::nullopt : std::optional<int>(180));
}

// Works on a copy and leaves `_severidades` as it is until `actualizar`. From critical and high,
// clicking high sends only critical; clicking critical next sends nothing and shows the notice,
// because an empty set would be a filter that lets nothing through.
void VisibilidadDatosConfig::_alternarSeveridad(SeveridadAlarma severidad)
{
    using namespace VisibilidadDatosConfigInterno;
    if (!_severidades)
        return;
    QSet<SeveridadAlarma> nuevo = *_severidades;
    if (!nuevo.contains(severidad)) {
        nuevo.insert(severidad);
    } else if (nuevo.size() == 1) {
        SnackBarUtils::mostrar(this,
                               u"Debe quedar al menos una severidad. Desactiva el filtro para que las vea "
                               u"todas."_s,
                               iconoInfo, QColor::fromRgba(T::aviso));
        return;
    } else {
        nuevo.remove(severidad);
    }
    if (_alCambiarSeveridades)
        _alCambiarSeveridades(std::move(nuevo));
}

void VisibilidadDatosConfig::_fijarDias(int dias)
{
    // Without this, a wait started by earlier typing would end over the new text and report the
    // same days a second time.
    _cancelarPendiente();
    _diasCtrl->setText(QString::number(dias));
    if (_alCambiarDiasMax)
        _alCambiarDiasMax(dias);
}

// Each edit restarts the wait, so typing 1 and then 5 without a pause reports 15 once and never
// the 1 in between.
void VisibilidadDatosConfig::_diasEscritos()
{
    _cancelarPendiente();
    _pendiente->iniciar();
}

// Reads the field when the wait ends, not when the key was pressed, so it gets the latest text. If
// that is no valid number of days, no callback is called and the limit in force stays.
void VisibilidadDatosConfig::_diasVencidos()
{
    using namespace VisibilidadDatosConfigInterno;
    const std::optional<int> dias = diasDeTexto(_diasCtrl->text());
    if (dias) {
        if (_alCambiarDiasMax)
            _alCambiarDiasMax(*dias);
        return;
    }
    // Un 0 (o 00) tecleado no es un límite: sigue el anterior y se dice; el campo vacío no se avisa (se está
    // borrando para escribir otro).
    if (!_diasCtrl->text().trimmed().isEmpty())
        SnackBarUtils::mostrar(this, avisoDiasCero, iconoInfo, QColor::fromRgba(T::aviso));
}

void VisibilidadDatosConfig::_cancelarPendiente()
{
    if (_pendiente)
        _pendiente->detener();
}
