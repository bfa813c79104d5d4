/*
 * Shows the alarm history as a title, a row of filter chips and a body that is a message, a
 * loading card or the list itself. The view stores the chosen chip, the severity filter, the
 * number of rows to show and whether the window is narrow; the alarms come from the controller.
 * Changes to that state end in reconstruir(), which discards the content and builds it again.
 * Choosing a lapse or a range updates the state, rebuilds, and then asks the controller to read.
 * Callbacks hold a QPointer because the view may be gone when they run.
 */
#include "HistorialAlarmas.h"

#include "DetalleAlarmaDialog.h"
#include "EstilosAlarmas.h"
#include "FlujoChips.h"
#include "SelectorRango.h"

#include "Dravium/AlarmasController.h"
#include "Dravium/ZonaHorariaCloud.h"
#include "Kit/Tokens.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/EstilosDetalle.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/TokensDetalle.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "TokensAlarmasActividad.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace HistorialAlarmasInterno {

namespace T = TokensAlarmasActividad;
constexpr IconoMaterial iconoRango{0xe916};
// Stretch factors of the six columns, used by both the header and the rows so that they line up.
// They add up to 114, so the title column takes 30/114, about 26 % of the free width. This holds
// because the cells use an Ignored horizontal policy; a cell asking for its own width would shift
// its row.
constexpr std::array<int, 6> pesos{30, 17, 18, 18, 15, 16};

// Fila o tarjeta que se toca (con una línea de 1 px encima).
class FilaTocable : public QWidget
{
public:
    // An empty alTocar makes the row inert: it keeps the normal cursor and ignores clicks. The
    // table header uses it that way.
    FilaTocable(std::function<void()> alTocar, QRgb fondo, QWidget* padre)
        : QWidget(padre), _alTocar(std::move(alTocar)), _fondo(fondo)
    {
        if (_alTocar)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // A row with a background fills itself and draws no line; one without draws just the 1 px
        // separator along its top edge.
        if (qAlpha(_fondo) > 0)
            p.fillRect(rect(), QColor::fromRgba(_fondo));
        else
            p.fillRect(QRect(0, 0, width(), 1), QColor::fromRgba(T::lineaFila));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The tap counts on release and inside the row, so dragging out before letting go cancels
        // it. The callback may rebuild the list and detach this very row, so nothing here uses the
        // widget after the call.
        if (e->button() == Qt::LeftButton && _alTocar && rect().contains(e->position().toPoint()))
            _alTocar();
    }

private:
    std::function<void()> _alTocar;
    QRgb _fondo;
};

// Caja blanca de la lista: borde de 1 px, radio 10 y dos sombras suaves.
class CajaLista : public QWidget
{
public:
    explicit CajaLista(QWidget* padre) : QWidget(padre) { setContentsMargins(1, 1, 1, 1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards, so that the 1 px border is centred on whole pixels and stays sharp
        // instead of spreading over two.
        const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(T::sombraCercana));
        // Drawn before the white shape and one pixel lower, so what remains visible is a thin edge
        // under the box.
        p.drawRoundedRect(caja.translated(0, 1), 10, 10);
        QPainterPath forma;
        forma.addRoundedRect(caja, 10, 10);
        p.fillPath(forma, QColor::fromRgba(Tokens::blanco));
        p.setPen(QPen(QColor::fromRgba(TokensDetalle::bordeTarjeta), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(forma);
    }
};

// Builds a one-line cell. Blank text becomes a dash so the column never looks broken, and the
// tooltip holds the whole text because a narrow column cuts it.
QLabel* celda(const QString& texto, QWidget* padre)
{
    const QString t = texto.trimmed().isEmpty() ? u"—"_s : texto;
    auto* l = new QLabel(padre);
    l->setFont(Tokens::fuente(13));
    l->setStyleSheet(u"color: "_s + Tokens::css(T::textoCelda) + u";"_s);
    l->setMinimumWidth(10);
    // Ignored drops the text width from the layout's sums, leaving the column weights to decide;
    // with a normal policy a long name would widen its column in that row alone.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    l->setText(t);
    l->setToolTip(t);
    return l;
}

QLabel* estado(const Alarma& a, QWidget* padre)
{
    auto* l = new QLabel(EstilosAlarmas::textoEstado(a), padre);
    l->setFont(Tokens::fuente(12, 700));
    l->setStyleSheet(u"color: "_s + Tokens::css(EstilosAlarmas::colorEstado(a).rgba()) + u";"_s);
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return l;
}

QString textoDuracion(const Alarma& a)
{
    // An open alarm has no final duration, so it shows a fixed text instead of a figure that would
    // go stale on screen.
    return a.abierta() ? u"en curso"_s : EstilosAlarmas::duracionTexto(EstilosAlarmas::duracion(a));
}

QLabel* tituloAlarma(const Alarma& a, int peso, QWidget* padre)
{
    auto* l = new QLabel(a.titulo(), padre);
    l->setFont(Tokens::fuente(13, peso));
    l->setStyleSheet(u"color: "_s + Tokens::css(Tokens::textoMenu) + u";"_s);
    l->setWordWrap(true);
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Limits the wrapped title to two lines: with a line spacing of 17 px the maximum is 17 * 2 +
    // 2 = 36 px, and further lines are cut.
    l->setMaximumHeight(QFontMetrics(l->font()).lineSpacing() * 2 + 2);
    return l;
}

} // namespace HistorialAlarmasInterno

// The list order is the chip order. The keys also serve as the value of _preset and as part of the
// chips' object names, so renaming one affects all three uses. "rango" is not in the list: it
// marks a custom range and has no fixed lapse.
const QList<HistorialAlarmas::Preset>& HistorialAlarmas::presets()
{
    static const QList<Preset> lista{
        {"1h", "Última hora", 1h}, {"3h", "Últimas 3 h", 3h},    {"24h", "Últimas 24 h", 24h},
        {"7d", "7 días", 24h * 7}, {"30d", "30 días", 24h * 30},
    };
    return lista;
}

HistorialAlarmas::HistorialAlarmas(AlarmasController* controlador, QSet<SeveridadAlarma> severidades,
                                   QWidget* padre)
    : QWidget(padre), _controlador(controlador), _severidades(std::move(severidades)),
      _columna(new QVBoxLayout(this))
{
    setObjectName(u"historialAlarmas"_s);
    _columna->setContentsMargins(0, 0, 0, 0);
    _columna->setSpacing(0);
    // The preset is chosen before the first build so its chip is already marked. Nothing is read
    // here; the first read waits for showEvent.
    _preset = _presetDisponible(controlador ? controlador->politica() : PoliticaAlarmas());
    reconstruir();
}

QStringList HistorialAlarmas::_presetsDisponibles(const PoliticaAlarmas& politica)
{
    QStringList r;
    // Without a day limit all the presets pass. With diasMax 7 the limit is 168 h, so "7d" (168 h)
    // still enters and "30d" (720 h) is left out.
    for (const Preset& p : presets())
        if (!politica.diasMax() || p.lapso <= std::chrono::hours(24) * *politica.diasMax())
            r.append(QString::fromLatin1(p.clave));
    return r;
}

// Prefers three hours and otherwise takes the first, shortest preset allowed. If the policy allows
// none, as with diasMax 0, value(0) gives an empty string, for which _duracionDe finds no lapse.
QString HistorialAlarmas::_presetDisponible(const PoliticaAlarmas& politica)
{
    const QStringList disponibles = _presetsDisponibles(politica);
    if (disponibles.contains(u"3h"_s))
        return u"3h"_s;
    return disponibles.value(0);
}

// Turns a key into milliseconds, so "3h" gives 10 800 000. Keys outside presets(), such as "rango"
// or an empty one, give nullopt.
std::optional<std::chrono::milliseconds> HistorialAlarmas::_duracionDe(const QString& clave)
{
    for (const Preset& p : presets())
        if (clave == QLatin1String(p.clave))
            return std::chrono::duration_cast<std::chrono::milliseconds>(p.lapso);
    return std::nullopt;
}

// Both days are included, so picking the same day twice spans that day from its first second to
// 23:59:59 rather than an empty interval.
std::pair<QDateTime, QDateTime> HistorialAlarmas::instantesDeDias(const QDate& inicio, const QDate& fin)
{
    return {desdeZonaCloud(QDateTime(inicio, QTime(0, 0, 0))),
            desdeZonaCloud(QDateTime(fin, QTime(23, 59, 59)))};
}

void HistorialAlarmas::setSeveridades(QSet<SeveridadAlarma> severidades)
{
    // The filter works on alarms already loaded, so this rebuilds without asking for a read and
    // keeps the current preset and number of visible rows.
    _severidades = std::move(severidades);
    reconstruir();
}

// Keeps the controller's order. The result is computed anew on each call, and is empty when the
// controller does not exist or has been destroyed.
QList<Alarma> HistorialAlarmas::alarmasFiltradas() const
{
    QList<Alarma> r;
    if (!_controlador)
        return r;
    for (const Alarma& a : _controlador->historial())
        if (_severidades.isEmpty() || _severidades.contains(a.severidad))
            r.append(a);
    return r;
}

bool HistorialAlarmas::ofrecePersonalizado() const
{
    // The second condition keeps the chip in place while a custom range is active, even if the
    // policy now has a day limit; otherwise no chip would appear as selected.
    return (_controlador && !_controlador->politica().diasMax()) || _preset == u"rango"_s;
}

QString HistorialAlarmas::etiquetaPersonalizado() const
{
    // The dates are shown when both ends exist; with one missing, the generic label is used.
    if (_preset == u"rango"_s && _controlador && _controlador->historialDesde() &&
        _controlador->historialHasta())
        return EstilosAlarmas::fechaHoraCorta(_controlador->historialDesde()) + u" – "_s +
               EstilosAlarmas::fechaHoraCorta(_controlador->historialHasta());
    return u"Personalizado"_s;
}

void HistorialAlarmas::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (_abierto)
        return;
    // Set before the timer is queued, so hiding and showing the view again does not queue another
    // initial read.
    _abierto = true;
    QPointer<HistorialAlarmas> vivo(this);
    // Tras el primer fotograma y solo si sigue a la vista.
    QTimer::singleShot(0, this, [vivo] {
        if (!vivo || !vivo->isVisible() || !vivo->_controlador)
            return;
        const auto lapso = _duracionDe(vivo->_preset);
        // Skips the read if the controller already holds this same lapse with no custom range, for
        // example when it was loaded before the view opened.
        if (vivo->_controlador->ventana() == lapso && !vivo->_controlador->historialDesde() &&
            !vivo->_controlador->historialHasta())
            return;
        // A QCoro task starts running when called and goes on after its Task object is destroyed,
        // so the local variable exists just to take the returned value.
        auto tarea = vivo->_controlador->verUltimas(lapso);
        Q_UNUSED(tarea);
    });
}

void HistorialAlarmas::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Measures the whole window, not this widget. The rebuild happens when the threshold is
    // crossed, not on every pixel of a resize, and reconstruir() stores the new value.
    const bool estrecha = window()->width() < Tokens::anchoEstrecho;
    if (estrecha != _estrecha)
        reconstruir();
}

// The key is taken by value because the coroutine may suspend, and a reference could then point to
// a string already gone.
QCoro::Task<> HistorialAlarmas::_aplicarPreset(QString clave)
{
    _preset = clave;
    _visibles = porPagina;
    // Rebuilds before waiting so the new chip is marked at once. After the co_await no member is
    // touched, so the view may disappear during the read.
    reconstruir();
    if (_controlador)
        co_await _controlador->verUltimas(_duracionDe(clave));
}

QCoro::Task<> HistorialAlarmas::_elegirRango()
{
    if (!_controlador)
        co_return;
    const PoliticaAlarmas politica = _controlador->politica();
    // The first selectable day comes from the policy, or is 1 January 2020 if it sets no lower
    // limit. Instants are moved to the cloud zone before taking the date, since near midnight the
    // local day can differ.
    const auto limite = politica.limiteInferior();
    const QDateTime primera = limite ? QDateTime(enZonaCloud(*limite).date().startOfDay())
                                     : QDateTime(QDate(2020, 1, 1).startOfDay());
    const QDateTime ultima(enZonaCloud(Reloj::actual().ahora()).date().startOfDay());
    std::optional<RangoFechas> inicial;
    // Opens the selector with the range in use, but only if both ends are set.
    if (_controlador->historialDesde() && _controlador->historialHasta())
        inicial = RangoFechas{QDateTime(enZonaCloud(*_controlador->historialDesde()).date().startOfDay()),
                              QDateTime(enZonaCloud(*_controlador->historialHasta()).date().startOfDay())};
    QPointer<HistorialAlarmas> vivo(this);
    const auto rango =
        co_await mostrarSelectorRango(this, inicial, primera, u"Rango del histórico"_s, ultima);
    if (!vivo || !rango || !vivo->_controlador)
        co_return;
    // Just the dates of the result count. Choosing 3 to 5 March asks for 3 March 00:00:00 to 5
    // March 23:59:59, cloud time.
    const auto [desde, hasta] = instantesDeDias(rango->inicio.date(), rango->fin.date());
    // Changed after the selector is confirmed, so cancelling leaves the previous chip and page
    // count as they were.
    _preset = u"rango"_s;
    _visibles = porPagina;
    reconstruir();
    co_await _controlador->filtrarHistorial(desde, hasta);
}

void HistorialAlarmas::verMas()
{
    // Shows 50 more rows of the alarms already held (50, 100, 150...) without a new read. Choosing
    // a preset or a range goes back to 50.
    _visibles += porPagina;
    reconstruir();
}

void HistorialAlarmas::reconstruir()
{
    using namespace HistorialAlarmasInterno;
    // Refreshed before building, because _construirCuerpo passes it to _buildTabla to choose
    // between table and cards.
    _estrecha = window()->width() < Tokens::anchoEstrecho;
    if (_contenido) {
        // Puede estar atendiendo el toque que reconstruye: sale del árbol ya y se borra después.
        _columna->removeWidget(_contenido);
        _contenido->hide();
        _contenido->setParent(nullptr);
        _contenido->deleteLater();
    }
    // Assigned before the rest is built: _construirCuerpo and _buildTabla use _contenido as the
    // parent of what they create.
    _contenido = new QWidget(this);
    auto* col = new QVBoxLayout(_contenido);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* titulo = new QLabel(u"Histórico de alarmas"_s, _contenido);
    titulo->setFont(Tokens::fuente(16, 700));
    titulo->setStyleSheet(u"color: "_s + Tokens::css(T::casiNegro) + u";"_s);
    col->addWidget(titulo);
    col->addSpacing(10);
    auto* chips = new QWidget(_contenido);
    auto* flujo = new FlujoChips(8, 8, chips);
    const PoliticaAlarmas politica = _controlador ? _controlador->politica() : PoliticaAlarmas();
    QPointer<HistorialAlarmas> vivo(this);
    for (const QString& clave : _presetsDisponibles(politica)) {
        // The search always finds a match, because the keys come from presets() itself; that is
        // why the iterator is used without comparing it to end().
        const auto it = std::find_if(presets().begin(), presets().end(),
                                     [&](const Preset& p) { return clave == QLatin1String(p.clave); });
        auto* chip = chipFiltro(QString::fromUtf8(it->etiqueta), _preset == clave, [vivo, clave] {
            if (vivo) {
                auto t = vivo->_aplicarPreset(clave);
                Q_UNUSED(t);
            }
        });
        chip->setObjectName(u"preset_"_s + clave);
        flujo->addWidget(chip);
    }
    if (ofrecePersonalizado()) {
        auto* chip = chipFiltro(
            etiquetaPersonalizado(), _preset == u"rango"_s,
            [vivo] {
                if (vivo) {
                    auto t = vivo->_elegirRango();
                    Q_UNUSED(t);
                }
            },
            TokensDetalle::acento, iconoRango);
        chip->setObjectName(u"preset_rango"_s);
        flujo->addWidget(chip);
    }
    col->addWidget(chips);
    col->addSpacing(12);
    col->addWidget(_construirCuerpo());
    _columna->addWidget(_contenido);
}

QWidget* HistorialAlarmas::_construirCuerpo()
{
    // The order of these checks decides what is seen: a read in progress hides an earlier error,
    // and an error hides any alarms still held from before.
    if (!_controlador)
        return tarjetaMensaje(u"Esta instalación no tiene alarmas registradas."_s, _contenido);
    if (_controlador->cargandoHistorial())
        return tarjetaCargando(_contenido);
    if (_controlador->errorHistorial())
        return tarjetaMensaje(_controlador->errorHistorial()->motivo.explicacion(), _contenido);
    const QList<Alarma> alarmas = alarmasFiltradas();
    if (alarmas.isEmpty()) {
        // With a severity filter the list may be empty although the history is not, so that
        // message goes before the ones that speak of the range or the installation.
        if (!_severidades.isEmpty())
            return tarjetaMensaje(u"No hay alarmas para este filtro."_s, _contenido);
        return tarjetaMensaje(_controlador->historialAcotado()
                                  ? u"No hay alarmas en el rango seleccionado."_s
                                  : u"Esta instalación no tiene alarmas registradas."_s,
                              _contenido);
    }
    return _buildTabla(alarmas, _estrecha);
}

QWidget* HistorialAlarmas::_buildTabla(const QList<Alarma>& alarmas, bool estrecha)
{
    using namespace HistorialAlarmasInterno;
    auto* caja = new CajaLista(_contenido);
    caja->setObjectName(u"tablaHistorial"_s);
    auto* col = new QVBoxLayout(caja);
    col->setContentsMargins(1, 1, 1, 1);
    col->setSpacing(0);
    QPointer<HistorialAlarmas> vivo(this);
    // Each closure keeps its own copy of the alarm, since the list passed to this method belongs
    // to the caller and is gone by the time the row is tapped.
    auto abrir = [vivo](const Alarma& a) {
        return [vivo, a] {
            if (vivo) {
                auto t = mostrarDetalleAlarma(vivo, a);
                Q_UNUSED(t);
            }
        };
    };
    if (!estrecha) {
        auto* cabecera = new FilaTocable({}, Tokens::superficieSuave, caja);
        auto* fila = new QHBoxLayout(cabecera);
        fila->setContentsMargins(16, 10, 16, 10);
        fila->setSpacing(8);
        const std::array<QString, 6> textos{u"Alarma"_s, u"Severidad"_s, u"Equipo"_s,
                                            u"Inicio"_s, u"Duración"_s,  u"Estado"_s};
        for (std::size_t i = 0; i < textos.size(); ++i) {
            QWidget* c = cabeceraColumna(textos[i], cabecera);
            c->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            fila->addWidget(c, pesos[i]);
        }
        col->addWidget(cabecera);
    }
    // With 120 alarms and _visibles at 50, 50 rows are built and 70 remain. After two taps on "Ver
    // más" the minimum is 120 and that row is no longer added.
    const int mostradas = std::min<int>(_visibles, static_cast<int>(alarmas.size()));
    for (int i = 0; i < mostradas; ++i) {
        const Alarma& a = alarmas[i];
        auto* filaW = new FilaTocable(abrir(a), Tokens::transparente, caja);
        filaW->setObjectName(u"filaHistorial"_s);
        if (!estrecha) {
            auto* fila = new QHBoxLayout(filaW);
            fila->setContentsMargins(16, 12, 16, 12);
            fila->setSpacing(8);
            fila->addWidget(tituloAlarma(a, 400, filaW), pesos[0]);
            // The badge sits inside a cell so that it keeps its natural size while the cell
            // follows the column weight; the stretch after it pushes it to the left.
            auto* pildora = new QWidget(filaW);
            pildora->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            auto* lp = new QHBoxLayout(pildora);
            lp->setContentsMargins(0, 0, 0, 0);
            lp->addWidget(badgeSeveridad(a.severidad, true, pildora));
            lp->addStretch(1);
            fila->addWidget(pildora, pesos[1]);
            fila->addWidget(celda(a.nombreControl, filaW), pesos[2]);
            fila->addWidget(celda(EstilosAlarmas::fechaHoraCorta(a.inicio), filaW), pesos[3]);
            fila->addWidget(celda(textoDuracion(a), filaW), pesos[4]);
            fila->addWidget(estado(a, filaW), pesos[5]);
        } else {
            auto* c = new QVBoxLayout(filaW);
            c->setContentsMargins(14, 12, 14, 12);
            c->setSpacing(8);
            auto* arriba = new QHBoxLayout;
            arriba->setSpacing(8);
            arriba->addWidget(tituloAlarma(a, 600, filaW), 1);
            arriba->addWidget(badgeSeveridad(a.severidad, true, filaW), 0, Qt::AlignTop);
            c->addLayout(arriba);
            auto* datos = new QWidget(filaW);
            auto* flujo = new FlujoChips(12, 4, datos);
            for (QLabel* l :
                 {celda(a.nombreControl, datos), celda(EstilosAlarmas::fechaHoraCorta(a.inicio), datos),
                  celda(textoDuracion(a), datos), estado(a, datos)}) {
                // Undoes the Ignored policy set by celda() and estado(): a layout item with that
                // policy reports a width of 0, and the flow needs the real text width to place
                // labels and break lines.
                l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
                flujo->addWidget(l);
            }
            c->addWidget(datos);
        }
        col->addWidget(filaW);
    }
    if (alarmas.size() > mostradas) {
        auto* mas = new FilaTocable(
            [vivo] {
                if (vivo)
                    vivo->verMas();
            },
            Tokens::transparente, caja);
        mas->setObjectName(u"verMas"_s);
        auto* l = new QVBoxLayout(mas);
        l->setContentsMargins(0, 12, 0, 12);
        // Counts the filtered alarms not yet shown, not the whole history of the controller.
        auto* texto =
            new QLabel(u"Ver más ("_s + QString::number(alarmas.size() - mostradas) + u" restantes)"_s, mas);
        texto->setObjectName(u"textoVerMas"_s);
        texto->setAlignment(Qt::AlignCenter);
        texto->setFont(Tokens::fuente(13, 600));
        texto->setStyleSheet(u"color: "_s + Tokens::css(colorSeveridad(SeveridadAlarma::critica).rgba()) +
                             u";"_s);
        l->addWidget(texto);
        col->addWidget(mas);
    }
    return caja;
}
