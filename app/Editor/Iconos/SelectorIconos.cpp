/*
 * Functions without widgets decide which icons are shown, in what order and where, and the panel,
 * its footer and the frame turn those answers into a modal picker. In the panel, a new query, a
 * change of group and a registry notice all end in reconstruir(), which reads the catalogue again
 * and refreshes the grid, both group lists and the footer. A lighter path, fijarResaltado(), moves
 * the highlight without rebuilding. A choice goes from the grid or the keyboard through _elegir()
 * to the frame's cerrar(), which notes the id as recent and closes the dialog that elegirIcono()
 * awaits. The list of recents is static, so it outlives each picker.
 */
#include "SelectorIconos.h"

#include "TarjetasIconos.h"

#include "Diagrama/Escena/ContextoPintura.h"
#include "Diagrama/Escena/FundidoSeguro.h"
#include "Diagrama/Iconos/RegistroIconos.h"
#include "Editor/Comun/NormalizarBusqueda.h"
#include "Editor/Comun/PiezasPanelEditor.h"
#include "Editor/Comun/TokensInsertar.h"
#include "Editor/Insertar/PiezasInsertar.h"
#include "Editor/Insertar/SeccionesInsertar.h"
#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"
#include "TokensSelectorIcono.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace TSel = TokensSelectorIcono;
namespace TI = TokensInsertar;

// ─── Lo que decide el selector ──────────────────────────────────────────────────────────────────

namespace SelectorIconos {

namespace {
// Built on the first call and kept until the process ends. This writable access stays inside the
// unnamed namespace; the rest of the program gets the const view from _recientes().
QStringList& recientes()
{
    static QStringList lista;
    return lista;
}
} // namespace

const QStringList& _recientes()
{
    return recientes();
}

void anotarReciente(const QString& id)
{
    QStringList& lista = recientes();
    // Removing before prepending keeps every id unique: with [a, b, c], noting c gives [c, a, b].
    lista.removeAll(id);
    lista.prepend(id);
    while (lista.size() > maximoRecientes)
        lista.removeLast();
}

void olvidarRecientes()
{
    recientes().clear();
}

QList<PunteroIcono> _todosLosIconos(const QList<GrupoIconos>& grupos)
{
    QList<PunteroIcono> todos;
    for (const auto& [nombre, iconos] : grupos)
        todos.append(iconos);
    return todos;
}

// The outer loop runs over the recents, so the result follows recency and not catalogue order. An
// id with no icon is skipped here but stays in the stored list, so it shows again if the registry
// offers it later.
QList<PunteroIcono> _recientesVisibles(const QList<PunteroIcono>& todos)
{
    QList<PunteroIcono> lista;
    for (const QString& id : _recientes()) {
        const auto it =
            std::find_if(todos.begin(), todos.end(), [&](const PunteroIcono& d) { return d->id() == id; });
        if (it != todos.end())
            lista.append(*it);
    }
    return lista;
}

// The query must already be normalised as in alCambiarTexto(); here just the icon's side is, so a
// raw query with capitals or accents could miss.
bool _coincide(const DefinicionIcono& icono, const QString& consulta)
{
    if (consulta.isEmpty())
        return true;
    // The id is copied because replace() edits in place. With underscores turned into spaces, an
    // id such as bomba_agua can be found by typing its words apart. The spaces between the parts
    // stop the end of one from fusing with the start of the next.
    QString texto = icono.nombre() + u" "_s + QString(icono.id()).replace(u'_', u' ') + u" "_s +
                    PiezasSelectorIconos::grupoDe(icono);
    for (const VarianteIcono& v : icono.variantes())
        texto += u" "_s + v.nombre;
    return BusquedaEditor::_normalizar(texto).contains(consulta);
}

QList<PunteroIcono> _visibles(const QList<GrupoIconos>& grupos, const QString& consulta, const QString& grupo)
{
    const QList<PunteroIcono> todos = _todosLosIconos(grupos);
    // A query takes precedence over the group: the search covers the whole catalogue, whatever
    // `grupo` says.
    if (!consulta.isEmpty()) {
        QList<PunteroIcono> lista;
        for (const PunteroIcono& d : todos)
            if (_coincide(*d, consulta))
                lista.append(d);
        return lista;
    }
    if (grupo == grupoTodos)
        return todos;
    if (grupo == grupoRecientes)
        return _recientesVisibles(todos);
    for (const auto& [nombre, iconos] : grupos)
        if (nombre == grupo)
            return iconos;
    // A group that is no longer in the catalogue gives an empty list, not an error.
    return {};
}

// rehacerGrupos() builds its lists in this same order, with the same condition for the recents, so
// Tab follows what is on screen. Change both together.
QStringList _grupos(const QList<GrupoIconos>& grupos)
{
    QStringList orden{grupoTodos};
    if (!_recientesVisibles(_todosLosIconos(grupos)).isEmpty())
        orden.append(grupoRecientes);
    for (const auto& [nombre, iconos] : grupos)
        orden.append(nombre);
    return orden;
}

QString grupoVecino(const QStringList& orden, const QString& grupo, bool adelante)
{
    if (orden.isEmpty())
        return grupo;
    const qsizetype n = orden.size();
    const qsizetype i = orden.indexOf(grupo);
    // The current group can vanish, for instance when the registry changes; Tab then starts again
    // from the first one.
    if (i < 0)
        return orden.front();
    // Going back adds n - 1 instead of subtracting 1, so the remainder is never negative: with 4
    // groups, from index 0, (0 + 3) % 4 = 3, the last one.
    return orden[(i + (adelante ? 1 : n - 1)) % n];
}

// A column needs 118 for the card plus a gap of 10, and the last column has no gap, hence the +
// 10. For a width of 660, (660 - 32 + 10) / 128 = 4.98, so 4 columns. The minimum of 1 also keeps
// anchoTarjeta() from dividing by zero.
int columnasPara(double ancho)
{
    return std::max(1, static_cast<int>(std::floor((ancho - 32 + 10) / 128)));
}

// Shares out what is left after the margins and gaps: 660 with 4 columns gives (660 - 32 - 30) / 4
// = 149.5. `columnas` must be at least 1.
double anchoTarjeta(double ancho, int columnas)
{
    return (ancho - 32 - (columnas - 1) * 10) / columnas;
}

// In a 1280 × 800 window the panel is 880 × 600 at (200, 76). Below 710 of height it shrinks with
// the window, leaving 76 above and 34 below.
QRect geometriaPanel(QSize ventana)
{
    const int w = std::min(ventana.width() - 32, 880);
    const int h = std::min(ventana.height() - 110, 600);
    const int arriba = std::max(16, std::min(76, ventana.height() - h - 16));
    return {(ventana.width() - w) / 2, arriba, w, h};
}

} // namespace SelectorIconos

// ─── El pie ─────────────────────────────────────────────────────────────────────────────────────

namespace SelectorIconosInterno {

constexpr IconoMaterial aspa{0xe5cd};      // close
constexpr IconoMaterial todos{0xe5c3};     // apps
constexpr IconoMaterial historial{0xe889}; // history
constexpr IconoMaterial animacion{0xe71c}; // animation
constexpr int cabeceraIzquierda = 18;
constexpr int cabeceraArriba = 16;
constexpr int cabeceraDerecha = 12;
constexpr int altoCabecera = cabeceraArriba + CampoBusquedaPanel::alto + 10;
constexpr int ladoBoton = 48;
// Used both to place the side bar in colocar() and to paint its background in paintEvent(), so the
// two stay aligned.
constexpr int anchoLateral = 220;
constexpr int margenPie = 18;

// Monotonic milliseconds. The footer's fade, its state view and its painting all take their time
// from here, so their instants can be compared.
qint64 ahora()
{
    return Reloj::actual().monotonoMs().count();
}

// El pie: 64 de alto, los estados del resaltado (en un fundido cruzado de 160 ms, lineal, cada vez que
// cambia el icono) y, a la derecha, la tecla "Intro" con "elegir". Su fondo y su línea los pinta el panel.
class Pie final : public QWidget
{
public:
    explicit Pie(QWidget* padre)
        : QWidget(padre), _fundido(QRectF(), 160, Curva::lineal(), Curva::lineal()),
          _ticker(new TickerFotogramas(this))
    {
        setObjectName(u"pieSelectorIconos"_s);
        // Each frame repaints first and then checks whether the fade is over, so the last step is
        // drawn too before the ticker stops. fijar() and paintEvent() start it again when needed.
        connect(_ticker, &TickerFotogramas::fotograma, this, [this] {
            update();
            if (!_fundido.animado(ahora()))
                _ticker->detener();
        });
    }

    void fijar(const PunteroIcono& icono)
    {
        const std::optional<QString> id = icono ? std::optional(icono->id()) : std::nullopt;
        // The comparison is by id, so a rebuild that ends on the same icon keeps the view, its
        // scroll and its state, and does not restart the fade.
        if (id == _id)
            return;
        _id = id;
        // Cleared before anything else, so that with no icon to show, clicks and the wheel find no
        // view to act on.
        _estados = nullptr;
        const qint64 t = ahora();
        std::unique_ptr<NodoDiagrama> vista;
        if (icono) {
            // Un icono nuevo es otra vista: la clave sube con él.
            ++_generacion;
            // The view gets the size of the zone, not its position, and a callback with which it
            // can ask for a repaint and wake the ticker.
            auto nueva = std::make_unique<EstadosIcono>(icono, zonaEstados().size(), _generacion, t, [this] {
                update();
                despertar();
            });
            // The raw pointer is taken before the move, which leaves `nueva` empty. From then on
            // the fade owns the view.
            _estados = nueva.get();
            vista = std::move(nueva);
        }
        _fundido.mostrar(std::move(vista), t);
        despertar();
        update();
    }
    EstadosIcono* estados() const { return _estados; }
    int generacion() const { return _generacion; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        _fundido.fijarRect(zonaEstados());
        // The view's rectangle starts at (0, 0) because painting and clicks are both shifted by
        // the origin of zonaEstados().
        if (_estados)
            _estados->fijarRect(QRectF(QPointF(), zonaEstados().size()));
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        ContextoPintura c;
        c.tiempoMs = ahora();
        if (_id) {
            // The shift applies to the fade alone; the key and its text below are placed in the
            // footer's own coordinates.
            p.save();
            p.translate(zonaEstados().topLeft());
            _fundido.pintar(p, c);
            p.restore();
            // "Intro" y "elegir", pegados a la derecha.
            const QFont fuente = Tokens::fuente(11);
            const double w = QFontMetricsF(fuente).horizontalAdvance(u"elegir"_s);
            const double derecha = width() - margenPie;
            p.setFont(fuente);
            p.setPen(QColor::fromRgba(TSel::tenue));
            // The extra unit of width leaves room for the fractional part of the measured text.
            p.drawText(QRectF(derecha - w, 0, w + 1, height()), Qt::AlignVCenter | Qt::AlignLeft,
                       u"elegir"_s);
            const QSizeF tecla = PiezasInsertar::tamanoTecla(u"Intro"_s);
            PiezasInsertar::pintarTecla(p, {derecha - w - 4 - tecla.width(), (height() - tecla.height()) / 2},
                                        u"Intro"_s);
        }
        // A fade still running when it is painted keeps the ticker alive, even if nobody called
        // despertar().
        if (_fundido.animado(c.tiempoMs) && !_ticker->activo())
            _ticker->iniciar();
    }
    void mousePressEvent(QMouseEvent* evento) override
    {
        if (!_estados || evento->button() != Qt::LeftButton)
            return;
        // To the view's coordinates, undoing the shift made when painting. A click between chips
        // finds none and does nothing.
        const QPointF local = evento->position() - zonaEstados().topLeft();
        if (const std::optional<int> ficha = _estados->fichaEn(local))
            _estados->tocar(*ficha, ahora());
    }
    void wheelEvent(QWheelEvent* evento) override
    {
        if (!_estados)
            return;
        const QPoint paso = evento->angleDelta();
        // Horizontal movement wins when there is some; otherwise the vertical wheel scrolls the
        // row sideways. A usual notch of 120 becomes a step of -60.
        _estados->desplazar(-(paso.x() != 0 ? paso.x() : paso.y()) / 2.0);
        update();
        evento->accept();
    }

private:
    // What is left for the states between the margins, once the key, its text and a gap of 12 are
    // taken off. At 660 wide with 80 for key and text: 660 - 36 - 12 - 80 = 532. The measures
    // repeat those of paintEvent(); if one changes, so must the other, or the chips would run
    // under the key.
    QRectF zonaEstados() const
    {
        const double intro = PiezasInsertar::tamanoTecla(u"Intro"_s).width() + 4 +
                             QFontMetricsF(Tokens::fuente(11)).horizontalAdvance(u"elegir"_s);
        return {margenPie, 0, std::max(0.0, width() - 2 * margenPie - 12 - intro),
                static_cast<double>(height())};
    }
    // Asks the fade before starting, so the ticker does not run with nothing to animate.
    void despertar()
    {
        if (_fundido.animado(ahora()) && !_ticker->activo())
            _ticker->iniciar();
    }

    FundidoSeguro _fundido;
    TickerFotogramas* _ticker;
    // The id on show, empty without an icon. fijar() compares against it and paintEvent() draws
    // nothing while it is empty.
    std::optional<QString> _id;
    // Not owned: it points into the view held by _fundido and is null without an icon.
    EstadosIcono* _estados = nullptr;
    // Goes up with each new icon, not when the footer is emptied.
    int _generacion = 0;
};

} // namespace SelectorIconosInterno

// ─── Panel ──────────────────────────────────────────────────────────────────────────────────────

PanelSelectorIconos::PanelSelectorIconos(std::optional<QString> actual,
                                         std::function<void(const QString&)> alElegir,
                                         std::function<void()> alCerrar, RegistroIconos* registro,
                                         QWidget* padre)
    : QWidget(padre), _actual(std::move(actual)), _alElegir(std::move(alElegir)),
      _alCerrar(std::move(alCerrar)), _registro(registro ? registro : &RegistroIconos::instancia()),
      _campo(new CampoBusquedaPanel(u"iconos_busqueda"_s, u"Buscar icono o estado"_s,
                                    u"Buscar icono o estado…"_s, this)),
      _cerrar(new BotonGlifoPanel(SelectorIconosInterno::aspa, 24, TI::secundario, u"Cerrar (Esc)"_s, this)),
      _lateral(new LateralInsertar(
          {.ancho = SelectorIconosInterno::anchoLateral,
           .icono = SelectorIconosInterno::animacion,
           .titulo = u"Elegir icono"_s,
           .subtitulo = u"Su estado cambia con el valor de un parámetro"_s,
           .etiqueta = u"GRUPOS"_s,
           .tab = u"cambiar de grupo"_s},
          [this](const QString& g) { irA(g); }, this)),
      _fichas(new FichasInsertar([this](const QString& g) { irA(g); }, this)), _area(new QScrollArea(this)),
      _cuadricula(new CuadriculaIconos), _pie(new SelectorIconosInterno::Pie(this))
{
    // The panel must be whole before the final reconstruir(): that call uses the grid, the bar,
    // both group lists and the footer.
    setObjectName(u"panelSelectorIconos"_s);
    // Un clic en el panel (en las fichas, en la barra) deja el foco en el campo: sus teclas son las del
    // panel.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(_campo->texto());
    _fichas->setFocusPolicy(Qt::NoFocus);
    QLineEdit* campo = _campo->texto();
    // Lets eventFilter() see the keys before the line edit does.
    campo->installEventFilter(this);
    connect(campo, &QLineEdit::textChanged, this, &PanelSelectorIconos::alCambiarTexto);
    connect(_cerrar, &QAbstractButton::clicked, this, [this] {
        if (_alCerrar)
            _alCerrar();
    });
    _area->setFrameShape(QFrame::NoFrame);
    _area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The inner bar is hidden but still holds the scroll position; _barra, created below, is the
    // one the user sees and drags.
    _area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area must not stretch the grid to its viewport: colocarCuadricula() lays it out.
    // setWidget() then takes ownership of the grid, which was created without a parent.
    _area->setWidgetResizable(false);
    _area->setFocusPolicy(Qt::NoFocus);
    _area->viewport()->setAutoFillBackground(false);
    _area->setWidget(_cuadricula);
    // La barra va encima de la cuadrícula, sin quitarle ancho (las columnas salen del ancho entero).
    _barra = new QScrollBar(Qt::Vertical, _area);
    _barra->hide();
    QScrollBar* interna = _area->verticalScrollBar();
    // The visible bar copies the inner one's range and shows itself just when there is something
    // to scroll.
    connect(interna, &QScrollBar::rangeChanged, _barra, [this](int minimo, int maximo) {
        _barra->setRange(minimo, maximo);
        _barra->setPageStep(_area->viewport()->height());
        _barra->setVisible(maximo > minimo);
    });
    // The two bars drive each other. The loop ends by itself because a QScrollBar does not emit
    // valueChanged when it receives the value it already has.
    connect(interna, &QScrollBar::valueChanged, _barra, &QScrollBar::setValue);
    connect(_barra, &QScrollBar::valueChanged, interna, &QScrollBar::setValue);
    connect(_cuadricula, &CuadriculaIconos::encima, this, &PanelSelectorIconos::fijarResaltado);
    connect(_cuadricula, &CuadriculaIconos::pulsada, this, &PanelSelectorIconos::_elegir);
    if (_registro)
        connect(_registro.data(), &Notificador::cambiado, this, &PanelSelectorIconos::reconstruir);
    // Al abrir, resaltada la actual si se ofrece.
    _porGrupo = iconosPorGrupo(catalogoIconos(*_registro));
    // An index into the full list is valid as the highlight because the panel opens on "__todos__"
    // with no query, where _visibles is this same list in this same order. If the current icon is
    // not offered, the first one stays highlighted.
    const QList<PunteroIcono> todos = SelectorIconos::_todosLosIconos(_porGrupo);
    for (int i = 0; i < todos.size(); ++i)
        if (_actual && todos[i]->id() == *_actual)
            _resaltado = i;
    reconstruir();
}

PanelSelectorIconos::~PanelSelectorIconos() = default;

QLineEdit* PanelSelectorIconos::busqueda() const
{
    return _campo->texto();
}

QWidget* PanelSelectorIconos::botonCerrar() const
{
    return _cerrar;
}

QWidget* PanelSelectorIconos::pie() const
{
    return _pie;
}

EstadosIcono* PanelSelectorIconos::estados() const
{
    return _pie->estados();
}

int PanelSelectorIconos::generacionPie() const
{
    return _pie->generacion();
}

QStringList PanelSelectorIconos::ordenGrupos() const
{
    return SelectorIconos::_grupos(_porGrupo);
}

bool PanelSelectorIconos::lateralVisible() const
{
    return width() >= SelectorIconos::anchoConLateral;
}

QString PanelSelectorIconos::textoVacio() const
{
    if (!_visibles.isEmpty())
        return {};
    // Quotes the text as typed, trimmed, because _consulta is normalised and would look altered to
    // the user.
    return _consulta.isEmpty() ? u"Aquí saldrán los iconos que elijas"_s
                               : u"Sin resultados para «"_s + busqueda()->text().trimmed() + u"»"_s;
}

void PanelSelectorIconos::alCambiarTexto(const QString& texto)
{
    // Trimming comes first, so a field with nothing but spaces counts as no query and the chosen
    // group applies again.
    _consulta = BusquedaEditor::_normalizar(texto.trimmed());
    // The old index belonged to another list, so the highlight returns to the first match, which
    // Enter will choose.
    _resaltado = 0;
    reconstruir();
}

void PanelSelectorIconos::_confirmar()
{
    if (_visibles.isEmpty())
        return;
    _elegir(std::clamp(_resaltado, 0, static_cast<int>(_visibles.size()) - 1));
}

void PanelSelectorIconos::_elegir(int indice)
{
    // The index may come from the grid's signal; one outside the current list is ignored.
    if (indice < 0 || indice >= _visibles.size())
        return;
    if (_alElegir)
        _alElegir(_visibles[indice]->id());
}

void PanelSelectorIconos::_mover(int paso)
{
    if (_visibles.isEmpty())
        return;
    // The highlight stops at the ends instead of wrapping round: with 10 icons, going from 8 by +5
    // stays at 9.
    fijarResaltado(std::clamp(_resaltado + paso, 0, static_cast<int>(_visibles.size()) - 1));
    // La resaltada a la vista: las flechas pueden llevarla fuera (el puntero, no: ya la ve).
    const auto& tarjetas = _cuadricula->tarjetas();
    if (_resaltado < static_cast<int>(tarjetas.size())) {
        const QRect caja = tarjetas[static_cast<std::size_t>(_resaltado)]->caja().toAlignedRect();
        // The margin is measured from the card's centre, so half its height plus 12 brings the
        // whole card into view with some air: for a card 100 high, 62 above and below.
        _area->ensureVisible(caja.center().x(), caja.center().y(), 0, caja.height() / 2 + 12);
    }
}

// Serves both the pointer and the arrows. `indice` must be a position in _visibles, because
// actualizarPie() reads the list with it.
void PanelSelectorIconos::fijarResaltado(int indice)
{
    if (indice == _resaltado)
        return;
    _resaltado = indice;
    _cuadricula->fijarResaltado(indice);
    actualizarPie();
}

void PanelSelectorIconos::irA(const QString& grupo)
{
    _grupo = grupo;
    _resaltado = 0;
    if (!_consulta.isEmpty()) {
        {
            // Without the blocker, clear() would trigger alCambiarTexto() and rebuild the panel
            // once more before the call below.
            const QSignalBlocker bloqueo(busqueda());
            busqueda()->clear();
        }
        _consulta.clear();
        // The field's signal was blocked, so it is told explicitly to refresh.
        _campo->refrescar();
    }
    reconstruir();
    // Left for last, when the grid already holds the new group.
    _area->verticalScrollBar()->setValue(0);
}

bool PanelSelectorIconos::eventFilter(QObject* objeto, QEvent* evento)
{
    // Las teclas del panel llegan antes que la edición del campo (también al repetirse).
    if (objeto == busqueda() && evento->type() == QEvent::KeyPress)
        return _tecla(static_cast<QKeyEvent*>(evento));
    return QWidget::eventFilter(objeto, evento);
}

// Keys that reach the panel without passing through the field get the same treatment; those
// _tecla() does not use follow Qt's normal course.
void PanelSelectorIconos::keyPressEvent(QKeyEvent* evento)
{
    if (!_tecla(evento))
        QWidget::keyPressEvent(evento);
}

bool PanelSelectorIconos::_tecla(QKeyEvent* tecla)
{
    // Passes on whether the raw text is empty, not _consulta: a field with just spaces counts as
    // written. The columns are those of the last layout, and the order of groups is computed when
    // the key arrives, so recents that have just appeared take part.
    return teclaTarjetas(
        *tecla, busqueda()->text().isEmpty(), _columnas,
        {.mover = [this](int paso) { _mover(paso); },
         .seccionVecina =
             [this](bool adelante) { irA(SelectorIconos::grupoVecino(ordenGrupos(), _grupo, adelante)); },
         .confirmar = [this] { _confirmar(); },
         .cerrar =
             [this] {
                 if (_alCerrar)
                     _alCerrar();
             }});
}

// The order matters: the visible list comes from the catalogue, the highlight is checked against
// that list, and the grid, the groups and the footer read both. The layout closes the sequence
// because the number of cards may have changed.
void PanelSelectorIconos::reconstruir()
{
    // The registry is held by a QPointer; if it has been destroyed, the panel keeps its last
    // content.
    if (!_registro)
        return;
    _porGrupo = iconosPorGrupo(catalogoIconos(*_registro));
    _visibles = SelectorIconos::_visibles(_porGrupo, _consulta, _grupo);
    // The highlight is kept by position, not by id. If the list is now too short, or empty, it
    // returns to 0, which actualizarPie() relies on.
    if (_resaltado >= _visibles.size())
        _resaltado = 0;
    // Section names are passed just for the full, unfiltered list; a search or a single group gets
    // none.
    QStringList secciones;
    if (_consulta.isEmpty() && _grupo == SelectorIconos::grupoTodos)
        for (const auto& [nombre, iconos] : std::as_const(_porGrupo))
            secciones.append(nombre);
    _cuadricula->fijar(_visibles, _resaltado, _actual, secciones);
    _cuadricula->fijarVacio(textoVacio());
    rehacerGrupos();
    actualizarPie();
    colocarCuadricula();
}

void PanelSelectorIconos::actualizarPie()
{
    _pie->fijar(_visibles.isEmpty() ? PunteroIcono() : _visibles[_resaltado]);
}

void PanelSelectorIconos::rehacerGrupos()
{
    using namespace SelectorIconos;
    using namespace SelectorIconosInterno;
    const bool sinConsulta = _consulta.isEmpty();
    // While searching, no group is marked as chosen, because the results come from all of them.
    const auto elegido = [&](const QString& g) { return sinConsulta && _grupo == g; };
    // With no query _coincide() accepts every icon, so the count is the group's total; with one,
    // it is the number of matches.
    const auto cuenta = [&](const QList<PunteroIcono>& iconos) {
        return static_cast<int>(std::count_if(
            iconos.begin(), iconos.end(), [&](const PunteroIcono& d) { return _coincide(*d, _consulta); }));
    };
    const QList<PunteroIcono> recientes = _recientesVisibles(_todosLosIconos(_porGrupo));
    QList<LateralInsertar::Seccion> arriba{
        {grupoTodos, todos, false, u"Todos"_s, cuenta(_todosLosIconos(_porGrupo)), elegido(grupoTodos)}};
    if (!recientes.isEmpty())
        arriba.append(
            {grupoRecientes, historial, false, u"Recientes"_s, cuenta(recientes), elegido(grupoRecientes)});
    QList<LateralInsertar::Seccion> grupos;
    QList<FichasInsertar::Ficha> fichas{{grupoTodos, u"Todos"_s, elegido(grupoTodos)}};
    if (!recientes.isEmpty())
        fichas.append({grupoRecientes, u"Recientes"_s, elegido(grupoRecientes)});
    for (const auto& [nombre, iconos] : std::as_const(_porGrupo)) {
        const auto [icono, contorno] = PiezasSelectorIconos::_iconoGrupo(nombre);
        grupos.append({nombre, icono, contorno, nombre, cuenta(iconos), elegido(nombre)});
        fichas.append({nombre, nombre, elegido(nombre)});
    }
    // Both lists are filled although one of them is hidden, so crossing the 600 width needs no
    // rebuild.
    _lateral->fijar(arriba, grupos);
    _fichas->fijar(fichas);
}

// At 880 wide the side bar takes 220 and leaves 660. The field runs from x = 238 with a width of
// 660 - 18 - 12 - 6 - 48 = 576, and the close button starts at 820, 6 further on.
void PanelSelectorIconos::colocar()
{
    using namespace SelectorIconosInterno;
    const bool ancho = lateralVisible();
    _lateral->setVisible(ancho);
    _fichas->setVisible(!ancho);
    const int x0 = ancho ? anchoLateral : 0;
    const int w = width() - x0;
    _lateral->setGeometry(0, 0, anchoLateral, height());
    _campo->setGeometry(x0 + cabeceraIzquierda, cabeceraArriba,
                        std::max(0, w - cabeceraIzquierda - cabeceraDerecha - 6 - ladoBoton),
                        CampoBusquedaPanel::alto);
    _cerrar->setGeometry(x0 + w - cabeceraDerecha - ladoBoton, cabeceraArriba, ladoBoton,
                         CampoBusquedaPanel::alto);
    int y = altoCabecera;
    if (!ancho) {
        _fichas->setGeometry(0, y, w, FichasInsertar::alto);
        _fichas->fijar(_fichas->fichas());
        y += FichasInsertar::alto;
    }
    _pie->setGeometry(x0, height() - altoPie, w, altoPie);
    // The grid takes the height left between header and footer, never below zero in a very low
    // window.
    _area->setGeometry(x0, y, w, std::max(0, height() - altoPie - y));
    colocarCuadricula();
}

void PanelSelectorIconos::colocarCuadricula()
{
    const QSize vista = _area->size();
    // The number of columns is kept because _tecla() passes it on with each key.
    _columnas = _cuadricula->colocar(vista.width(), vista.height());
    const int ancho = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, _barra);
    // Laid over the right edge of the area, with the width the style gives to scroll bars.
    _barra->setGeometry(_area->width() - ancho, 0, ancho, _area->height());
    _barra->setPageStep(vista.height());
}

void PanelSelectorIconos::resizeEvent(QResizeEvent*)
{
    colocar();
}

void PanelSelectorIconos::paintEvent(QPaintEvent*)
{
    using namespace SelectorIconosInterno;
    // El panel entero es una forma redondeada: la barra lateral y el pie se rellenan dentro de ella.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect()), radio, radio);
    p.fillPath(forma, QColor::fromRgba(TSel::panel));
    const bool ancho = lateralVisible();
    const int x0 = ancho ? anchoLateral : 0;
    if (ancho) {
        QPainterPath lateral;
        lateral.addRect(0, 0, anchoLateral, height());
        // Intersecting with the rounded shape keeps the panel's corners; a plain rectangle would
        // fill them in. The footer does the same.
        p.fillPath(forma.intersected(lateral), QColor::fromRgba(TSel::lateral));
        p.fillRect(QRectF(anchoLateral - 1, 0, 1, height()), QColor::fromRgba(TSel::lineaLateral));
    }
    QPainterPath pie;
    pie.addRect(x0, height() - altoPie, width() - x0, altoPie);
    p.fillPath(forma.intersected(pie), QColor::fromRgba(TSel::pie));
    p.fillRect(QRectF(x0, height() - altoPie, width() - x0, 1), QColor::fromRgba(TSel::lineaPie));
}

// ─── Marco ──────────────────────────────────────────────────────────────────────────────────────

namespace SelectorIconosInterno {
constexpr double escalaInicial = 0.97;
constexpr double subidaInicial = 0.025; // del alto del panel
// Shared by the panel's animation and the route's transition in elegirIcono(), so both end
// together.
constexpr std::chrono::milliseconds duracionRuta = 260ms;

bool movimientoActivo()
{
    return !Movimiento::instancia().animacionesDesactivadas();
}
} // namespace SelectorIconosInterno

MarcoSelectorIconos::MarcoSelectorIconos(std::optional<QString> actual, RegistroIconos* registro,
                                         QWidget* padre)
    : QWidget(padre), _entrada(new Animacion(SelectorIconosInterno::duracionRuta, this))
{
    using namespace SelectorIconosInterno;
    setObjectName(u"marcoSelectorIconos"_s);
    // Both ways out of the panel, choosing and closing, lead to cerrar(), with an id or without
    // one.
    _panel = new PanelSelectorIconos(
        std::move(actual), [this](const QString& id) { cerrar(id); }, [this] { cerrar(std::nullopt); },
        registro, this);
    // El foco que la ruta da a su contenido al acabar de entrar va al campo.
    setFocusProxy(_panel->busqueda());
    _entrada->setCurva(Curva::salidaCubica());
    _entrada->setCurvaInversa(Curva::entradaCubica());
    connect(_entrada, &Animacion::cambiado, this, &MarcoSelectorIconos::alAnimar);
    connect(_entrada, &Animacion::terminada, this, &MarcoSelectorIconos::alAnimar);
    if (movimientoActivo()) {
        _entrada->setValor(0);
        _entrada->adelante();
    } else {
        _entrada->setValor(1);
    }
    // Applies the starting state at once, without waiting for the animation's first signal.
    alAnimar();
}

MarcoSelectorIconos::~MarcoSelectorIconos() = default;

double MarcoSelectorIconos::progreso() const
{
    return _entrada->valor();
}

void MarcoSelectorIconos::cerrar(std::optional<QString> id)
{
    // During the exit the panel still receives clicks and keys; this stops a second one from
    // noting another id or closing the dialog twice.
    if (_cerrando)
        return;
    // Set before atras(), because alAnimar() reads it to decide whether the effect stays on.
    _cerrando = true;
    if (id)
        SelectorIconos::anotarReciente(*id);
    // El panel sale con la ruta (que se funde en esos mismos 260 ms).
    if (SelectorIconosInterno::movimientoActivo())
        _entrada->atras();
    if (id)
        Dialogos::cerrar(this, QVariant::fromValue(*id));
    else
        Dialogos::cerrar(this);
}

void MarcoSelectorIconos::alAnimar()
{
    using namespace SelectorIconosInterno;
    const double e = _entrada->valorCurvado();
    // The second half covers the end of the exit: the animation has stopped at 0 but the route may
    // still be on screen. Without it the effect would be removed and the panel would jump back to
    // full size.
    const bool moviendose = _entrada->animando() || (_cerrando && e < 1);
    if (moviendose && !_efecto) {
        _efecto = new EfectoEntradaPanel(_panel);
        _panel->setGraphicsEffect(_efecto);
    } else if (!moviendose && _efecto) {
        // setGraphicsEffect(nullptr) deletes the effect; outside the animation the panel is
        // painted directly.
        _panel->setGraphicsEffect(nullptr);
        _efecto = nullptr;
    }
    if (_efecto) {
        const double h = _panel->height();
        // With a panel 600 high: at e = 0, scale 0.97 and 15 upwards; at e = 0.5, 0.985 and 7.5;
        // at e = 1, in place. The last argument is the largest shift rounded up plus 1, here 16.
        _efecto->fijar(1, escalaInicial + (1 - escalaInicial) * e, -h * subidaInicial * (1 - e),
                       std::ceil(h * subidaInicial) + 1);
    }
    // The shadow is painted by the frame, not by the panel, so it has to be redrawn at each step.
    update();
}

void MarcoSelectorIconos::resizeEvent(QResizeEvent*)
{
    _panel->setGeometry(SelectorIconos::geometriaPanel(size()));
}

void MarcoSelectorIconos::showEvent(QShowEvent*)
{
    // Tras el primer fotograma, a escribir.
    if (_enfocado)
        return;
    // Just the first showing sets the focus; a later one leaves it where the user had it.
    _enfocado = true;
    // Queued, so it runs once control is back in the event loop. With `this` as context, the call
    // is dropped if the frame is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A click may have closed the picker before this runs.
            if (!_cerrando)
                _panel->busqueda()->setFocus(Qt::PopupFocusReason);
        },
        Qt::QueuedConnection);
}

void MarcoSelectorIconos::paintEvent(QPaintEvent*)
{
    using namespace SelectorIconosInterno;
    // La sombra del panel (elevación 24) baja con él, sin su escala (en una sombra difuminada no se ve).
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double e = _entrada->valorCurvado();
    // The same shift as in alAnimar(); if one changes without the other, the shadow separates from
    // the panel.
    const QRectF caja = QRectF(_panel->geometry()).translated(0, -_panel->height() * subidaInicial * (1 - e));
    SombraHorneada::pintarElevacion(p, caja, PanelSelectorIconos::radio, 24,
                                    QColor::fromRgba(TSel::sombraPanel));
}

void MarcoSelectorIconos::mousePressEvent(QMouseEvent* evento)
{
    // The press is consumed in all cases, so it does not go on to a parent widget; inside the
    // panel's rectangle it has no other effect.
    evento->accept();
    if (!_panel->geometry().contains(evento->position().toPoint()))
        cerrar(std::nullopt);
}

// ─── elegirIcono ────────────────────────────────────────────────────────────────────────────────

QCoro::Task<std::optional<QString>> elegirIcono(QWidget* contexto, std::optional<QString> actual)
{
    using namespace SelectorIconosInterno;
    // No registry is given, so the panel uses RegistroIconos::instancia().
    auto* marco = new MarcoSelectorIconos(std::move(actual));
    OpcionesModal opciones;
    opciones.colorBarrera = QColor::fromRgba(TSel::velo);
    opciones.sigmaDesenfoque = 3;
    opciones.cerrarAlPulsarFuera = true;
    opciones.etiquetaBarrera = u"Cerrar"_s;
    // El marco ocupa la ventana entera (el tamaño se recorta al del navegador).
    opciones.tamano = QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (movimientoActivo()) {
        // The same duration and curves as the frame's own animation, there and back, so the fade
        // and the panel's movement stay in step.
        opciones.transicion = Transicion::fundido(duracionRuta, Curva::salidaCubica());
        opciones.transicion.curvaInversa = Curva::entradaCubica();
    } else {
        opciones.transicion = Transicion::ninguna();
    }
    // The type must match what cerrar() puts in the QVariant, a QString.
    co_return co_await Dialogos::mostrarComo<QString>(contexto, marco, std::move(opciones));
}
