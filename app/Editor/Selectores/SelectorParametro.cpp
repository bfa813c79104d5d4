/*
 * Builds the card in which a user picks one parameter, or marks several, from the equipment of an
 * installation, and runs it as an awaitable dialog. Widgets hold no selection of their own:
 * clicks, typing and arrow keys go to the shared EstadoSelectorParametro, whose `cambiado` signal
 * makes the view read everything again in _reconstruir(). That pass picks one body for the card
 * and then refreshes equipment, list and footer, using text signatures to leave unchanged widgets
 * alone. The result leaves through the `_cerrar` callback, a list when something was chosen and
 * nullopt when cancelled, and the two coroutines at the end hand it to their caller.
 */
#include "SelectorParametro.h"

#include "BotonesSelector.h"
#include "DetalleParametro.h"
#include "EquiposSelector.h"
#include "FilaDesplazable.h"
#include "ListaParametrosSelector.h"
#include "MensajesSelector.h"
#include "OtraInstalacionSelector.h"
#include "PastillasSelector.h"

#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Dialogos/TokensKitEditor.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Kit/Tokens.h"
#include "TokensSelectorParametro.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace TSP = TokensSelectorParametro;

namespace SelectorParametros {

namespace {

// Gives the colour as #AARRGGBB, which Qt style sheets accept. Plain name() would drop the alpha,
// so translucent colours would turn opaque.
QString cssSelector(QRgb c)
{
    return colorSelector(c).name(QColor::HexArgb);
}

// `lado` is in logical pixels and the bitmap in physical ones: 18 at a ratio of 2 gives 36 × 36,
// and at 1.25 the 22.5 is cut to 22. The ratio must be set before the painter is opened, because
// the drawing below uses logical coordinates.
QPixmap pixmapIconoSelector(IconoMaterial icono, double lado, QRgb tinta, double dpr)
{
    QPixmap px(static_cast<int>(lado * dpr), static_cast<int>(lado * dpr));
    px.setDevicePixelRatio(dpr);
    // A new QPixmap has undefined contents, so it has to be cleared before an icon with
    // see-through areas is drawn on it.
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    icono.pintar(p, QRectF(0, 0, lado, lado), lado, colorSelector(tinta));
    return px;
}

// El azulejo del icono de la cabecera.
class AzulejoCabeceraSelector final : public QWidget
{
public:
    explicit AzulejoCabeceraSelector(QWidget* padre) : QWidget(padre) { setFixedSize(38, 38); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(TSP::acento, TokensKitEditor::alfaAzulejo));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        IconosSelector::cabecera.pintar(p, QRectF(rect()), 20, colorSelector(TSP::acento));
    }
};

// Una línea fina (horizontal o vertical).
QWidget* lineaSelector(bool vertical, QWidget* padre)
{
    auto* l = new QWidget(padre);
    // A plain child widget does not fill itself with its palette colour unless this is on; without
    // it the line would not show.
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, colorSelector(TSP::separador));
    l->setPalette(pal);
    if (vertical)
        l->setFixedWidth(1);
    else
        l->setFixedHeight(1);
    return l;
}

// Takes out every item, going down into nested layouts. Widgets are hidden at once but deleted
// later, because the call can start inside a click on one of them, such as the footer's "Limpiar".
// Until the event loop deletes them they are still found by findChildren(), which is why
// mensaje(), informacion() and detalle() check visibility.
void vaciarCapa(QLayout* capa)
{
    while (QLayoutItem* item = capa->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        } else if (QLayout* hija = item->layout()) {
            vaciarCapa(hija);
        }
        // Frees only the layout item for a widget; for a nested layout the item is the layout
        // itself, already emptied by the recursive call.
        delete item;
    }
}

} // namespace

// Leaves 48 px of the window free in each direction, within fixed limits. A 1280 × 720 window
// gives 1232 × 672, cut to 900 × 640; a 600 × 500 one gives 552 × 452. Below 368 × 468 the minimum
// of 320 × 420 wins and the margin shrinks.
QSize tamanoTarjetaSelector(QSize ventana)
{
    return {std::clamp(ventana.width() - 48, 320, 900), std::clamp(ventana.height() - 48, 420, 640)};
}

// Counts are shown only with a catalogue, a non-empty key and no error. The other branch names the
// installation being looked at when there is one, and otherwise speaks of the caller's own.
QString subtituloSelector(const EstadoSelectorParametro& estado)
{
    const auto& catalogo = estado.catalogo();
    if (!catalogo || estado._clave().isEmpty() || estado.error()) {
        if (estado.origen())
            return u"Cargando equipos de «"_s + estado.origen()->nombre + u"»…"_s;
        return u"Cargando equipos de la instalación…"_s;
    }
    const Recuento& r = estado.recuento();
    QString texto = QString::number(r.equipos.size()) + u" equipo(s) · "_s + QString::number(r.parametros) +
                    u" parámetro(s)"_s;
    // `parametros` gains an entry per device as answers arrive, failed ones included, so fewer
    // entries than controls means some are still pending: 3 entries for 5 controls keeps the
    // suffix.
    if (catalogo->parametros.size() < catalogo->controles.size())
        texto += u" · cargando…"_s;
    return texto;
}

// Also serves as a change test: _actualizarPie() replaces the button when this text differs. With
// several allowed, 0 and 1 marks share the singular text and 3 gives "Añadir 3 parámetros".
QString textoBotonPrincipal(const EstadoSelectorParametro& estado)
{
    if (!estado.multiple())
        return u"Usar parámetro"_s;
    const auto n = estado.marcadas().size();
    return n <= 1 ? u"Añadir parámetro"_s : u"Añadir "_s + QString::number(n) + u" parámetros"_s;
}

// ─── VistaSelectorParametro ─────────────────────────────────────────────────────────────────────

//   ╭──────────────────────────────────────────────────────────────────────╮
//   │ [ic] Elegir parámetro                 (Otras instalaciones)  ⟳  ✕    │ cabecera
//   │      3 equipo(s) · 40 parámetro(s)                                   │
//   │ [🔍 Buscar en todos los equipos (nombre o descripción)…         ✕ ]  │
//   │ ▒ De otra instalación: Nombre                Volver a esta instal. ▒ │ franja (220 ms)
//   │──────────────────────────────────────────────────────────────────────│
//   │ EQUIPOS      │ [Todos 12] [Lecturas 3] [Consignas 2] …               │ cuerpo
//   │ ┌──────────┐ │ ┌───────────────────────────────────────────────────┐ │
//   │ │● Central │ │ │ fila de parámetro                                 │ │
//   │ └──────────┘ │ └───────────────────────────────────────────────────┘ │
//   │──────────────────────────────────────────────────────────────────────│
//   │ información del pie                           [Cancelar] [Principal] │ pie
//   ╰──────────────────────────────────────────────────────────────────────╯
VistaSelectorParametro::VistaSelectorParametro(
    OpcionesSelector opciones, std::function<void(std::optional<QList<EleccionParametro>>)> cerrar,
    QWidget* padre)
    : QWidget(padre), _estado(new EstadoSelectorParametro(std::move(opciones), this)),
      _cerrar(std::move(cerrar))
{
    // The card is painted by hand with rounded corners, and what lies outside them must let the
    // background through.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);

    // Cabecera.
    auto* cabecera = new QWidget(this);
    auto* capaCabecera = new QVBoxLayout(cabecera);
    capaCabecera->setContentsMargins(22, 20, 16, 12);
    capaCabecera->setSpacing(12);
    auto* filaTitulo = new QHBoxLayout;
    filaTitulo->setSpacing(12);
    filaTitulo->addWidget(new AzulejoCabeceraSelector(cabecera));
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto* titulo = new QLabel(u"Elegir parámetro"_s, cabecera);
    titulo->setFont(Tokens::fuente(17, 700));
    titulo->setStyleSheet(u"color: %1;"_s.arg(cssSelector(TSP::texto)));
    _subtitulo = new QLabel(cabecera);
    _subtitulo->setFont(Tokens::fuente(12.5));
    _subtitulo->setStyleSheet(u"color: %1;"_s.arg(cssSelector(TSP::subtitulo)));
    textos->addWidget(titulo);
    textos->addWidget(_subtitulo);
    filaTitulo->addLayout(textos, 1);
    // With no loader there is nothing to list, so the button is not created at all.
    if (_estado->opciones().otrasInstalaciones) {
        _otras = new BotonOtrasInstalaciones([this] { _estado->_elegirInstalacion(this); }, cabecera);
        filaTitulo->addWidget(_otras);
    }
    // Passes true, as "Reintentar" does in the error body, while the first load in this
    // constructor uses the default argument.
    _refrescar = new BotonIconoSelector(
        IconosSelector::refrescar, u"Volver a cargar del cloud"_s, [this] { _estado->_cargar(true); },
        cabecera);
    filaTitulo->addWidget(_refrescar);
    filaTitulo->addWidget(new BotonIconoSelector(
        IconosSelector::cerrar, u"Cerrar"_s,
        [this] {
            // An empty std::function throws when called, hence the test before each use. nullopt
            // stands for cancelling, as distinct from a list of choices.
            if (_cerrar)
                _cerrar(std::nullopt);
        },
        cabecera));
    capaCabecera->addLayout(filaTitulo);
    _campo = new QLineEdit(cabecera);
    _campo->setPlaceholderText(u"Buscar en todos los equipos (nombre o descripción)…"_s);
    _campo->setFont(Tokens::fuente(13.5));
    _campo->setMinimumHeight(40);
    _campo->setStyleSheet(
        u"QLineEdit { background: %1; border: 1px solid transparent; border-radius: 10px;"
        " padding: 0 8px; color: %2; } QLineEdit:focus { border: 1.4px solid %3; }"_s.arg(
            cssSelector(TokensKitEditor::rellenoCampo), cssSelector(TSP::texto), cssSelector(TSP::acento)));
    _campo->addAction(QIcon(pixmapIconoSelector(IconosSelector::buscar, 18, TokensKitEditor::iconoCampo,
                                                devicePixelRatioF())),
                      QLineEdit::LeadingPosition);
    _borrar = _campo->addAction(QIcon(pixmapIconoSelector(IconosSelector::cerrar, 18,
                                                          TokensKitEditor::iconoCampo, devicePixelRatioF())),
                                QLineEdit::TrailingPosition);
    _borrar->setToolTip(u"Borrar búsqueda"_s);
    _borrar->setVisible(false);
    // The field is cleared with its signals blocked, so textChanged does not also send an empty
    // search through cambiarBusqueda(). The price is that the handler below does not run either,
    // and the clear icon has to be hidden by hand.
    connect(_borrar, &QAction::triggered, this, [this] {
        const QSignalBlocker bloqueo(_campo);
        _campo->clear();
        _borrar->setVisible(false);
        _estado->borrarBusqueda();
    });
    connect(_campo, &QLineEdit::textChanged, this, [this](const QString& texto) {
        _borrar->setVisible(!texto.isEmpty());
        _estado->cambiarBusqueda(texto);
    });
    connect(_campo, &QLineEdit::returnPressed, this, [this] { _estado->intro(); });
    // Key presses reach the field first while someone types. The filter lets the up and down
    // arrows move the list selection without taking the focus away from the search.
    _campo->installEventFilter(this);
    capaCabecera->addWidget(_campo);
    capa->addWidget(cabecera);

    // Looking at nullopt means going back to the caller's own installation.
    _franja = new FranjaOrigen([this] { _estado->_mirar(std::nullopt); }, this);
    capa->addWidget(_franja);
    capa->addWidget(lineaSelector(false, this));

    // This container lives as long as the view; _construirCuerpo() only swaps what its layout
    // holds. Its stretch of 1 gives it the height that header and footer leave free.
    _cuerpo = new QWidget(this);
    _capaCuerpo = new QVBoxLayout(_cuerpo);
    _capaCuerpo->setContentsMargins(0, 0, 0, 0);
    _capaCuerpo->setSpacing(0);
    capa->addWidget(_cuerpo, 1);

    // Pie.
    capa->addWidget(lineaSelector(false, this));
    // The footer gets no layout here, since it depends on the width; _actualizarPie() installs it
    // on its first run. `_info` and `_botones` are children of `_pie`, so they outlive any change
    // of that layout.
    _pie = new QWidget(this);
    _info = new QWidget(_pie);
    _capaInfo = new QHBoxLayout(_info);
    _capaInfo->setContentsMargins(0, 0, 0, 0);
    _botones = new QWidget(_pie);
    auto* capaBotones = new QHBoxLayout(_botones);
    capaBotones->setContentsMargins(0, 0, 0, 0);
    capaBotones->setSpacing(8);
    _cancelar = new BotonDialogoSecundario(
        u"Cancelar"_s,
        [this] {
            if (_cerrar)
                _cerrar(std::nullopt);
        },
        _botones);
    // Cancel goes in first. The main button is appended whenever it is rebuilt, so it stays to the
    // right.
    capaBotones->addWidget(_cancelar);
    capa->addWidget(_pie);

    connect(_estado, &EstadoSelectorParametro::cambiado, this, [this] { _reconstruir(); });
    // The list exists only while the equipment body is up; with a message or the spinner in place
    // the pointer is null and the request is dropped.
    connect(_estado, &EstadoSelectorParametro::listaArriba, this, [this] {
        if (_lista)
            _lista->irArriba();
    });
    // Here the state asks for the field to be emptied. Blocking its signals keeps the change from
    // travelling back to the state as a new search.
    connect(_estado, &EstadoSelectorParametro::busquedaBorrada, this, [this] {
        const QSignalBlocker bloqueo(_campo);
        _campo->clear();
        _borrar->setVisible(false);
    });
    connect(_estado, &EstadoSelectorParametro::focoBusqueda, this, [this] { _campo->setFocus(); });
    connect(_estado, &EstadoSelectorParametro::elegido, this, [this](QList<EleccionParametro> elecciones) {
        if (_cerrar)
            _cerrar(std::move(elecciones));
    });
    // The first pass must come after all widgets and connections exist, and before the load, so
    // that a `cambiado` sent during loading finds a complete view to refresh.
    _reconstruir();
    _estado->_cargar();
}

// The state is a child of this view and is deleted by the base class destructor, so it is still
// valid here and can be closed before the view's own members go.
VistaSelectorParametro::~VistaSelectorParametro()
{
    _estado->cerrar();
}

// Goes up two levels, and falls back to 1280 × 720, hence a 900 × 640 card, when either parent is
// missing.
QSize VistaSelectorParametro::sizeHint() const
{
    // La ventana es el padre del anfitrión del diálogo.
    const QWidget* ventana =
        parentWidget() && parentWidget()->parentWidget() ? parentWidget()->parentWidget() : nullptr;
    return tamanoTarjetaSelector(ventana ? ventana->size() : QSize(1280, 720));
}

void VistaSelectorParametro::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colorSelector(TSP::tarjeta));
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect()), 24, 24);
    p.drawPath(forma);
    // La franja del pie, recortada por las esquinas de la tarjeta.
    p.setClipPath(forma);
    // `_pie` is a direct child, so its geometry is already in the coordinates of this painter.
    p.fillRect(_pie->geometry(), colorSelector(TSP::pie));
}

// Rebuilds only when the width crosses `anchoEstrecho`, not on each pixel of a resize, since the
// two arrangements use different widgets for the equipment.
void VistaSelectorParametro::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    const bool estrecha = width() < anchoEstrecho;
    if (estrecha != _estrecha) {
        _estrecha = estrecha;
        // _reconstruir() never picks `ninguno`, so this value forces the body to be built again
        // even if its kind stays the same. Clearing the footer signature does the same for the
        // information area.
        _cuerpoActual = Cuerpo::ninguno;
        _firmaPie.clear();
        _reconstruir();
    }
}

void VistaSelectorParametro::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    enfocarAlAbrir(_campo);
}

// Returns true when the key was consumed. Up and Down count as consumed even if the selection
// could not move, so they go no further; then there is no position and the list is not scrolled.
bool VistaSelectorParametro::_tecla(QKeyEvent* evento)
{
    if (evento->key() != Qt::Key_Up && evento->key() != Qt::Key_Down)
        return false;
    if (const auto posicion = _estado->_moverSeleccion(evento->key() == Qt::Key_Up ? -1 : 1);
        posicion && _lista)
        _lista->mostrarBanda(*posicion);
    return true;
}

// The event type is tested before the cast, which is valid only for key events. Returning true
// stops the event from reaching the field.
bool VistaSelectorParametro::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && _tecla(static_cast<QKeyEvent*>(evento)))
        return true;
    return QWidget::eventFilter(objeto, evento);
}

// Covers the same arrows when the focus is elsewhere in the card and the focused child lets the
// key pass up to its parent.
void VistaSelectorParametro::keyPressEvent(QKeyEvent* evento)
{
    if (!_tecla(evento))
        QWidget::keyPressEvent(evento);
}

QList<QWidget*> VistaSelectorParametro::chips() const
{
    QList<QWidget*> lista;
    if (_filaChips)
        for (ChipEquipo* c : _filaChips->findChildren<ChipEquipo*>())
            lista.append(c);
    return lista;
}

// isVisibleTo() asks whether the message would show if the body did, so it also answers before the
// window is on screen, and it skips messages hidden while they await deletion. A message that
// fills the body and one in place of the list are both found.
std::optional<QString> VistaSelectorParametro::mensaje() const
{
    for (MensajeSelector* m : _cuerpo->findChildren<MensajeSelector*>())
        if (m->isVisibleTo(_cuerpo))
            return m->titulo();
    return std::nullopt;
}

// Labels are joined first and buttons after them, whatever their order on screen. isHidden()
// leaves out those that vaciarCapa() has just hidden.
QString VistaSelectorParametro::informacion() const
{
    QStringList partes;
    for (QLabel* l : _info->findChildren<QLabel*>())
        if (!l->isHidden())
            partes << l->text();
    for (QAbstractButton* b : _info->findChildren<QAbstractButton*>())
        if (!b->isHidden())
            partes << b->text();
    return partes.join(u' ');
}

// The footer makes a new detail each time its signature changes, so the old one may still be
// waiting for deletion; the hidden ones are passed over.
DetalleParametro* VistaSelectorParametro::detalle() const
{
    for (DetalleParametro* d : _info->findChildren<DetalleParametro*>())
        if (!d->isHidden())
            return d;
    return nullptr;
}

// Can be called at any time and as often as needed: it reads the whole state and keeps nothing
// between calls but the signatures and the current body. It runs from the constructor, on
// `cambiado` and when the width crosses the narrow limit.
void VistaSelectorParametro::_reconstruir()
{
    const auto& est = *_estado;
    _subtitulo->setText(subtituloSelector(est));
    _refrescar->setEnabled(est.catalogo() != nullptr);
    _franja->setOrigen(est.origen());

    // The order of the tests matters. An empty key wins over an error, an error over a missing
    // catalogue, and the equipment count is looked at only once a catalogue exists.
    Cuerpo cuerpo = Cuerpo::equipos;
    if (est._clave().isEmpty())
        cuerpo = Cuerpo::sinCloud;
    else if (est.error())
        cuerpo = Cuerpo::error;
    else if (!est.catalogo())
        cuerpo = Cuerpo::cargando;
    else if (est.recuento().equipos.isEmpty())
        cuerpo = Cuerpo::sinEquipos;
    // An error body is rebuilt each time because its reason may have changed while the kind of
    // body has not. The others keep their widgets, and this step must precede the updates below,
    // which write into the widgets it creates.
    if (cuerpo != _cuerpoActual || cuerpo == Cuerpo::error)
        _construirCuerpo(cuerpo);
    if (cuerpo == Cuerpo::equipos) {
        _actualizarEquipos();
        _actualizarLista();
    }
    _actualizarPie();
}

// Replaces the contents of the body. For `error` the state must hold an error, since its reason is
// read without a test.
void VistaSelectorParametro::_construirCuerpo(Cuerpo cuerpo)
{
    _cuerpoActual = cuerpo;
    vaciarCapa(_capaCuerpo);
    // These refer to widgets that are about to be deleted, so they are dropped now. The signatures
    // are cleared with them; otherwise the next update would compare equal and leave the new
    // widgets empty.
    _tarjetas.clear();
    _pastillas.clear();
    _marcarTodo = nullptr;
    _lista = nullptr;
    _avisoLista = nullptr;
    _firmaEquipos.clear();
    _firmaAviso.clear();
    switch (cuerpo) {
    case Cuerpo::ninguno:
        break;
    case Cuerpo::sinCloud: {
        // Stays null without a loader of other installations, and the message then has no button.
        QWidget* boton = nullptr;
        if (_estado->opciones().otrasInstalaciones)
            boton = new BotonTextoSelector(u"Buscar en otra instalación"_s, IconosSelector::mundo, true,
                                           [this] { _estado->_elegirInstalacion(this); });
        _capaCuerpo->addWidget(new MensajeSelector(IconosSelector::sinNube, u"Instalación sin cloud"_s,
                                                   u"Esta instalación no está vinculada al cloud de Dravium. "
                                                   u"Vincúlala en su ficha para poder elegir "
                                                   u"parámetros."_s,
                                                   boton, _cuerpo));
        break;
    }
    case Cuerpo::error: {
        const MotivoErrorDravium motivo = _estado->error()->motivo;
        auto* boton = new BotonTextoSelector(u"Reintentar"_s, IconosSelector::refrescar, true,
                                             [this] { _estado->_cargar(true); });
        _capaCuerpo->addWidget(new MensajeSelector(IconosSelector::error, motivo.titulo(),
                                                   motivo.explicacion(), boton, _cuerpo));
        break;
    }
    case Cuerpo::cargando:
        _capaCuerpo->addWidget(new GiradorSelector(32, _cuerpo), 1, Qt::AlignCenter);
        break;
    case Cuerpo::sinEquipos:
        _capaCuerpo->addWidget(new MensajeSelector(IconosSelector::bandeja, u"Sin equipos"_s,
                                                   u"El cloud no tiene equipos en esta instalación."_s,
                                                   nullptr, _cuerpo));
        break;
    case Cuerpo::equipos:
        _construirEquipos();
        break;
    }
}

// Creates only the frame: filters and list on one side, and an empty place for the equipment. The
// data arrives right after, when _reconstruir() calls _actualizarEquipos() and _actualizarLista().
void VistaSelectorParametro::_construirEquipos()
{
    auto* contenido = new QWidget(_cuerpo);
    _capaCuerpo->addWidget(contenido, 1);
    auto* derecha = new QWidget(contenido);
    auto* capaDerecha = new QVBoxLayout(derecha);
    capaDerecha->setContentsMargins(0, 0, 0, 0);
    capaDerecha->setSpacing(0);

    QList<QWidget*> piezasFiltro;
    // Marking everything makes sense only when several can be chosen. In single mode the pointer
    // keeps the null set by _construirCuerpo(), and _actualizarLista() tests for it.
    if (_estado->multiple()) {
        _marcarTodo = new PastillaMarcarTodo([this] { _estado->_alternarVisibles(); });
        piezasFiltro << _marcarTodo;
    }
    for (const Filtro f : filtros) {
        auto* pastilla = new PastillaFiltro(f, [this, f] { _estado->cambiarFiltro(f); });
        _pastillas << pastilla;
        piezasFiltro << pastilla;
    }
    _filaFiltros =
        new FilaDesplazable(piezasFiltro, QMargins(14, 10, 14, 6), colorSelector(TSP::tarjeta), derecha);
    _filaFiltros->setFixedHeight(48);
    _zonaLista = new QWidget(derecha);
    _capaZonaLista = new QVBoxLayout(_zonaLista);
    _capaZonaLista->setContentsMargins(0, 4, 0, 0);
    _lista = new ListaParametrosSelector(_estado, _zonaLista);
    _capaZonaLista->addWidget(_lista, 1);
    capaDerecha->addWidget(_filaFiltros);
    capaDerecha->addWidget(_zonaLista, 1);

    if (_estrecha) {
        auto* capa = new QVBoxLayout(contenido);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->setSpacing(0);
        // The chips of the new body are not made yet. With null here, the first
        // _actualizarEquipos() starts at offset 0 instead of asking a row from the earlier body.
        _filaChips = nullptr;
        _columna = nullptr;
        auto* huecoChips = new QWidget(contenido);
        // The height is fixed from the start, so the list below does not jump when the chips are
        // put in.
        huecoChips->setFixedHeight(44);
        // _actualizarEquipos() finds this place by its name; if only one of the two strings is
        // changed, the chips are not drawn.
        huecoChips->setObjectName(u"huecoChips"_s);
        new QVBoxLayout(huecoChips);
        huecoChips->layout()->setContentsMargins(0, 0, 0, 0);
        capa->addWidget(huecoChips);
        capa->addWidget(derecha, 1);
    } else {
        auto* capa = new QHBoxLayout(contenido);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->setSpacing(0);
        auto* area = new QScrollArea(contenido);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setFixedWidth(230);
        area->setStyleSheet(
            u"QScrollArea, QScrollArea > QWidget, QScrollArea > QWidget > QWidget { background: %1; }"_s.arg(
                cssSelector(TSP::tarjeta)));
        _columna = new QWidget;
        auto* capaColumna = new QVBoxLayout(_columna);
        capaColumna->setContentsMargins(10, 12, 10, 12);
        capaColumna->setSpacing(4);
        _rotuloColumna = new QLabel(_columna);
        _rotuloColumna->setFont(Tokens::fuente(11, 700, 0.8));
        _rotuloColumna->setStyleSheet(u"color: %1; padding-left: 6px;"_s.arg(cssSelector(TSP::gris)));
        capaColumna->addWidget(_rotuloColumna);
        // The stretch stays last and pushes the cards to the top; they are inserted between the
        // heading and it.
        capaColumna->addStretch(1);
        AreaTransparente::ponerContenido(area, _columna);
        capa->addWidget(area);
        capa->addWidget(lineaSelector(true, contenido));
        capa->addWidget(derecha, 1);
    }
}

// The two arrangements refresh differently. The narrow one makes all chips again when anything
// they show by count or selection changes; the wide one keeps its cards while the set and order of
// devices is the same, and only sends them new data.
void VistaSelectorParametro::_actualizarEquipos()
{
    const auto& est = *_estado;
    const Recuento& r = est.recuento();
    const bool buscando = !est.busqueda().isEmpty();
    const auto& catalogo = est.catalogo();
    // Lo que cambia la forma de la columna o de los chips; con lo demás basta con actualizar los datos.
    QString firma;
    // The line break after each uuid keeps lists apart that would otherwise join into the same
    // text, such as "ab", "c" and "a", "bc".
    for (const ControlDravium& c : r.equipos)
        firma += c.uuid + u'\n';
    if (_estrecha) {
        // Adds the count of each device and a star on the chosen one. For u1 with 5 parameters,
        // chosen, and u2 with 0, the lines are u1, u2, 5* and 0. During a search no device has a
        // star, because the results span all of them.
        QString datos = firma;
        for (int i = 0; i < r.equipos.size(); ++i)
            datos += QString::number(r.porEquipo[i]) +
                     (!buscando && est.equipo() == r.equipos[i].uuid ? u"*"_s : u""_s) + u'\n';
        if (datos == _firmaEquipos)
            return;
        _firmaEquipos = datos;
        auto* hueco = _cuerpo->findChild<QWidget*>(u"huecoChips"_s);
        if (!hueco)
            return;
        // Read before the old row is discarded, and passed below to the scroll bar of the new one.
        const double desplazado = _filaChips ? _filaChips->desplazamiento() : 0;
        vaciarCapa(hueco->layout());
        QList<QWidget*> chips;
        for (int i = 0; i < r.equipos.size(); ++i) {
            const ControlDravium c = r.equipos[i];
            chips << new ChipEquipo(c, r.porEquipo[i], !buscando && est.equipo() == c.uuid,
                                    [this, uuid = c.uuid] { _estado->_verEquipo(uuid); });
        }
        _filaChips = new FilaDesplazable(chips, QMargins(12, 6, 12, 2), colorSelector(TSP::tarjeta), hueco);
        hueco->layout()->addWidget(_filaChips);
        _filaChips->area()->horizontalScrollBar()->setValue(static_cast<int>(desplazado));
        return;
    }
    if (!_columna)
        return;
    _rotuloColumna->setText(buscando ? u"COINCIDENCIAS POR EQUIPO"_s : u"EQUIPOS"_s);
    auto* capa = static_cast<QVBoxLayout*>(_columna->layout());
    // Cards are replaced only when devices appear, vanish or change order; a new count or
    // selection leaves them in place.
    if (firma != _firmaEquipos) {
        _firmaEquipos = firma;
        for (TarjetaEquipo* t : _tarjetas) {
            // A widget waiting for deletion still holds its place in the layout. Without this
            // removal the old cards would shift the positions used by insertWidget() below.
            capa->removeWidget(t);
            t->hide();
            t->deleteLater();
        }
        _tarjetas.clear();
        for (int i = 0; i < r.equipos.size(); ++i) {
            const QString uuid = r.equipos[i].uuid;
            // The uuid is captured by value, not the index, which may point to another device
            // later. A click during a search first ends the search and then shows the device. The
            // field is cleared with its signals blocked, so the state is told once, by
            // borrarBusqueda().
            auto* t = new TarjetaEquipo(
                {r.equipos[i]},
                [this, uuid] {
                    if (!_estado->busqueda().isEmpty()) {
                        const QSignalBlocker bloqueo(_campo);
                        _campo->clear();
                        _borrar->setVisible(false);
                        _estado->borrarBusqueda();
                    }
                    _estado->_verEquipo(uuid);
                },
                _columna);
            // Position 0 is the heading, so the first card goes to 1 and the third to 3, always
            // before the final stretch.
            capa->insertWidget(1 + i, t);
            _tarjetas << t;
        }
    }
    // The signature guarantees that cards and `r.equipos` have the same length and order here, so
    // one index serves for both. A device with no entry in `parametros` is shown as still loading,
    // and none is shown as chosen during a search.
    for (int i = 0; i < _tarjetas.size(); ++i) {
        const ControlDravium& c = r.equipos[i];
        _tarjetas[i]->setDatos({c, r.porEquipo[i], catalogo && !catalogo->parametros.contains(c.uuid),
                                !buscando && est.equipo() == c.uuid, r.atenuado[i]});
    }
}

void VistaSelectorParametro::_actualizarLista()
{
    const auto& est = *_estado;
    const Recuento& r = est.recuento();
    for (PastillaFiltro* p : _pastillas)
        p->setEstado(est._cuantosFiltro(p->filtro()), p->filtro() == est.filtro());
    if (_marcarTodo) {
        // Starts false with no rows, so an empty list does not count as fully marked. With 3 rows
        // of which 2 are marked, the loop stops at the unmarked one and the answer is false.
        bool todas = r.numeroFilas() > 0;
        for (int i = 0; i < r.numeroFilas(); ++i)
            if (!est.marcadaClave(r.claveFila(i))) {
                todas = false;
                break;
            }
        _marcarTodo->setTodas(todas);
    }
    // Lo que ocupa el sitio de la lista: un indicador, un mensaje o la lista.
    const bool buscando = !est.busqueda().isEmpty();
    // Names what stands in place of the list; empty means the list itself. It is the signature
    // compared further down, so two notices with different text need different names.
    QString aviso;
    IconoMaterial icono;
    QString titulo;
    QString texto;
    const auto& catalogo = est.catalogo();
    // The loading or failed state of one device matters only when that device alone is shown.
    // During a search the list mixes devices, and only the number of rows counts.
    const bool conEquipo = !buscando && catalogo && est.equipo();
    // Without a single device this is a default iterator that must not be compared or read, so
    // each condition below tests `conEquipo` first. That flag also proves the catalogue is not
    // null.
    const auto respuesta = conEquipo ? catalogo->parametros.constFind(*est.equipo())
                                     : QHash<QString, Catalogo::ResultadoParametros>::const_iterator{};
    // No entry yet means loading, and this has to be ruled out before ok() is called, since the
    // end iterator cannot be read. Having no rows is tested last, so a device that is loading or
    // failed is not reported as having no matches.
    if (conEquipo && respuesta == catalogo->parametros.cend()) {
        aviso = u"cargando"_s;
    } else if (conEquipo && !respuesta->ok()) {
        const MotivoErrorDravium motivo = respuesta->error().motivo;
        // The number of the reason is part of the name, so going from one error to another
        // replaces the message.
        aviso = u"error"_s + QString::number(static_cast<int>(motivo));
        icono = IconosSelector::error;
        titulo = u"No se pudieron leer sus parámetros"_s;
        texto = motivo.titulo() + u". "_s + motivo.explicacion();
    } else if (r.numeroFilas() == 0) {
        aviso = buscando ? u"nada-busqueda"_s : u"nada"_s;
        icono = IconosSelector::sinResultados;
        titulo = u"Nada que coincida"_s;
        texto = buscando ? u"Prueba con otra palabra o quita el filtro de tipo."_s
                         : u"Este equipo no tiene parámetros de este tipo."_s;
    }
    if (aviso != _firmaAviso) {
        _firmaAviso = aviso;
        if (_avisoLista) {
            _capaZonaLista->removeWidget(_avisoLista);
            _avisoLista->hide();
            _avisoLista->deleteLater();
            _avisoLista = nullptr;
        }
        if (aviso == u"cargando"_s)
            _avisoLista = new GiradorSelector(22, _zonaLista);
        else if (!aviso.isEmpty())
            _avisoLista = new MensajeSelector(icono, titulo, texto, nullptr, _zonaLista);
        if (_avisoLista)
            _capaZonaLista->addWidget(_avisoLista, 1, Qt::AlignCenter);
        // The list is hidden, not deleted, so `_lista` stays valid and it can return without being
        // built again.
        _lista->setVisible(aviso.isEmpty());
    }
    // Runs even when the notice has not changed or the list is hidden, because rows, marks and
    // readings can change on their own.
    _lista->refrescar();
}

// Refreshes three parts, each with its own test for change: the information, the main button and
// the arrangement. A state change that affects none of them leaves the footer untouched.
void VistaSelectorParametro::_actualizarPie()
{
    const auto& est = *_estado;
    // Información.
    QString firma;
    // Three marks in the wide arrangement give "m3a". In single mode the text holds the key and
    // the current value as displayed, so a new reading redraws the detail only if its text
    // differs.
    if (est.multiple())
        firma = u"m"_s + QString::number(est.marcadas().size());
    else if (const auto& s = est.seleccionada())
        firma = u"s"_s + s->clave() + u'|' +
                textoValorActual(s->parametro, est.lecturaDe(*s)).value_or(QString());
    else
        firma = u"s"_s;
    firma += _estrecha ? u"e"_s : u"a"_s;
    if (firma != _firmaPie) {
        _firmaPie = firma;
        vaciarCapa(_capaInfo);
        if (est.multiple()) {
            if (est.marcadas().isEmpty()) {
                auto* l = new QLabel(u"Marca los parámetros que quieras añadir."_s, _info);
                l->setFont(Tokens::fuente(12.5));
                l->setStyleSheet(u"color: %1;"_s.arg(cssSelector(TSP::gris)));
                _capaInfo->addWidget(l);
            } else {
                auto* l = new QLabel(QString::number(est.marcadas().size()) + u" marcado(s)"_s, _info);
                l->setFont(Tokens::fuente(13, 700));
                l->setStyleSheet(u"color: %1;"_s.arg(cssSelector(TSP::texto)));
                _capaInfo->addWidget(l);
                _capaInfo->addWidget(new BotonTextoSelector(
                    u"Limpiar"_s, {}, false, [this] { _estado->limpiarMarcas(); }, _info));
            }
        } else if (const auto& s = est.seleccionada()) {
            _capaInfo->addWidget(new DetalleParametro(*s, est.lecturaDe(*s), _info), 1);
        } else {
            auto* l = new QLabel(
                u"Selecciona un parámetro de la lista. Doble clic o Intro para usarlo directamente."_s,
                _info);
            l->setWordWrap(true);
            l->setFont(Tokens::fuente(12.5));
            l->setStyleSheet(u"color: %1;"_s.arg(cssSelector(TSP::gris)));
            _capaInfo->addWidget(l, 1);
        }
        _capaInfo->addStretch(0);
    }
    // Botón principal: se cambia cuando cambia su texto o si se puede usar.
    const QString texto = textoBotonPrincipal(est);
    // With several allowed at least one mark is needed; in single mode there must be a selected
    // parameter.
    const bool habilitado = est.multiple() ? !est.marcadas().isEmpty() : est.seleccionada().has_value();
    auto* principal = static_cast<BotonDialogoPrincipal*>(_principal);
    // The button takes its text, action and icon in its constructor, so a change means a new one.
    // The old one is deleted later because its own click may be what led here.
    if (!principal || principal->text() != texto || principal->isEnabled() != habilitado) {
        auto* capaBotones = static_cast<QHBoxLayout*>(_botones->layout());
        if (principal) {
            capaBotones->removeWidget(principal);
            principal->hide();
            principal->deleteLater();
        }
        // Left empty when there is nothing to use, so the button has no action to run.
        std::function<void()> accion;
        if (habilitado)
            accion = [this] { _estado->_usar(); };
        principal = new BotonDialogoPrincipal(
            texto, accion, est.multiple() ? IconosSelector::anadir : IconosSelector::check, _botones);
        capaBotones->addWidget(principal);
        _principal = principal;
    }
    // Disposición: ancha, información a la izquierda y botones a la derecha; estrecha, una encima.
    if (!_pie->layout() || _pie->property("estrecha").toBool() != _estrecha) {
        // A widget accepts no second layout while it has one, so the old one goes first. Deleting
        // it does not delete the widgets it arranged, and both are placed again below.
        delete _pie->layout();
        _pie->setProperty("estrecha", _estrecha);
        if (_estrecha) {
            auto* capa = new QVBoxLayout(_pie);
            capa->setContentsMargins(20, 10, 16, 12);
            capa->setSpacing(8);
            capa->addWidget(_info);
            capa->addWidget(_botones, 0, Qt::AlignRight);
        } else {
            auto* capa = new QHBoxLayout(_pie);
            capa->setContentsMargins(20, 12, 16, 14);
            capa->setSpacing(12);
            capa->addWidget(_info, 1);
            capa->addWidget(_botones, 0, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

// ─── Puntos de entrada ──────────────────────────────────────────────────────────────────────────

namespace {

// Returns a function that makes the view when the dialog asks for it. The options are kept inside
// and copied on each call, and the dialog context is captured by value because the view uses it
// long after this function returns. Closing without an argument carries the cancellation.
ConstructorDialogoEditor constructorSelectorParametro(OpcionesSelector opciones)
{
    return [opciones = std::move(opciones)](ContextoDialogoEditor d) -> QWidget* {
        return new VistaSelectorParametro(opciones, [d](std::optional<QList<EleccionParametro>> r) {
            if (r)
                d.cerrar(*r);
            else
                d.cerrar();
        });
    };
}

} // namespace

// Arguments are taken by value because they must survive the suspension while the dialog is open;
// `contexto` is only a pointer.
QCoro::Task<std::optional<EleccionParametro>> mostrarSelectorParametro(QWidget* contexto,
                                                                       std::optional<QString> cloud,
                                                                       std::optional<QString> token,
                                                                       OpcionesUno opciones)
{
    // The values go by position, so their order must follow the fields of OpcionesSelector. The
    // final false asks for a single choice.
    OpcionesSelector o{std::move(cloud),
                       std::move(token),
                       std::move(opciones.modelo),
                       opciones.soloAjustables,
                       std::move(opciones.otrasInstalaciones),
                       false};
    ConstructorDialogoEditor constructor = constructorSelectorParametro(std::move(o));
    const auto r = co_await mostrarDialogoEditor<QList<EleccionParametro>>(contexto, std::move(constructor));
    // An empty list is treated as cancelling, which also makes the call to first() valid, since it
    // needs at least one element.
    if (!r || r->isEmpty())
        co_return std::nullopt;
    co_return r->first();
}

// The variant for several: no model and no limit to adjustable parameters. The list is returned as
// the dialog gives it, so nullopt means cancelled and the caller gets every choice, not just the
// first.
QCoro::Task<std::optional<QList<EleccionParametro>>>
mostrarSelectorParametros(QWidget* contexto, std::optional<QString> cloud,
                          CargadorInstalaciones otrasInstalaciones, std::optional<QString> token)
{
    OpcionesSelector o{
        std::move(cloud), std::move(token), std::nullopt, false, std::move(otrasInstalaciones), true};
    ConstructorDialogoEditor constructor = constructorSelectorParametro(std::move(o));
    co_return co_await mostrarDialogoEditor<QList<EleccionParametro>>(contexto, std::move(constructor));
}

} // namespace SelectorParametros
