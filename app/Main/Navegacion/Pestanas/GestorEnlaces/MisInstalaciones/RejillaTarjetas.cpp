/*
 * Turns the controller's state into a grid of cards and keeps almost no state of its own beyond
 * the widgets. Everything converges on sincronizar(), which asks for the filtered links and
 * groups, builds one Tarjeta per entry, orders them by key, and hands the grid its options and
 * widgets in one go. It runs here at the end of construction, on each resize and when the silenced
 * alarms change. Gestures travel the other way: a card or bar signal calls the controller or one
 * of the Acciones callbacks, and the result shows at the next sincronizar(). The bar exists only
 * for administrators, so code that touches it checks _barra first.
 */
#include "RejillaTarjetas.h"

#include "CristalBarra.h"
#include "FiltroUbicacionDialog.h"
#include "GestorEnlacesController.h"
#include "RegistrosGestor.h"

#include "Kit/Efectos/CristalLiquido.h"
#include "Kit/Efectos/SombrasCristal.h"
#include "Kit/Efectos/TextoFundido.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Rejilla/GridReordenable.h"
#include "Kit/Rejilla/TokensTarjetaEnlace.h"
#include "Kit/Tokens.h"
#include "Main/Compartido/AlarmasSilenciadas.h"
#include "TokensGestorEnlaces.h"

#include <QCoroTask>

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace RegistrosGestor;
namespace TokensTarjeta = TokensTarjetaEnlace;

namespace RejillaTarjetasInterno {

// Fixed height of the bar. With the 16 px _colocarBarra() leaves above it and 16 more below, it
// adds up to the 84 px top margin in GeometriaRejilla::calcular (16 + 52 + 16), so a change here
// needs the same change there.
constexpr double altoBarra = 52;
// These code points lie in Unicode's private use area, so they only draw as icons with the font
// from IconoMaterial::fuente; a label in the ordinary font would not show them.
constexpr char16_t iconoBuscar = 0xe8b6;         // search
constexpr char16_t iconoCerrar = 0xe5cd;         // close
constexpr char16_t iconoMapa = 0xe55b;           // map
constexpr char16_t iconoEdificio = 0xea40;       // apartment
constexpr char16_t iconoContador = 0xe8c7;       // settings_remote
constexpr char16_t iconoSinBusqueda = 0xea76;    // search_off
constexpr char16_t iconoCarpetaAbierta = 0xe2c8; // folder_open

QFont fuenteRejilla(double tamano, int peso)
{
    QFont f;
    // QFont::setPixelSize needs a size above zero, so a tamano of 0.4, which rounds to 0, becomes
    // 1.
    f.setPixelSize(qMax(1, qRound(tamano)));
    f.setWeight(static_cast<QFont::Weight>(peso));
    return f;
}

QLabel* etiqueta(const QString& texto, double tamano, int peso, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(fuenteRejilla(tamano, peso));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setStyleSheet(u"color: %1"_s.arg(Tokens::css(color)));
    return l;
}

QLabel* glifo(char16_t codigo, double tamano, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(QString(QChar(codigo)), padre);
    l->setFont(IconoMaterial::fuente(tamano));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(u"color: %1"_s.arg(Tokens::css(color)));
    return l;
}

QToolButton* botonIcono(char16_t codigo, const QString& ayuda, QWidget* padre)
{
    auto* b = new QToolButton(padre);
    b->setText(QString(QChar(codigo)));
    b->setFont(IconoMaterial::fuente(20));
    b->setToolTip(ayuda);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// A missing field and one that texto() can't turn into a string both come out as an empty string,
// so callers need no null check of their own.
QString textoFila(const Json& fila, const char* clave)
{
    const Json* v = campo(fila, clave);
    return v ? texto(*v).value_or(QString()) : QString();
}

// Takes its QPointers by value so that they live in the coroutine's frame: the controller or the
// view can be destroyed while it is suspended, and a raw pointer would then dangle. That is why
// estado is tested again after the dialog and after the regions have loaded.
QCoro::Task<> aplicarFiltro(QPointer<GestorEnlacesController> estado, QPointer<QWidget> contexto)
{
    if (!estado || !contexto)
        co_return;
    const FiltroUbicacion actual = estado->filtroUbicacion();
    const auto respuesta =
        co_await FiltroUbicacionDialog::mostrar(contexto, actual.provincias, actual.portugal);
    // Without an answer the current filter stays as it was, and the regions aren't loaded at all.
    if (!respuesta || !estado)
        co_return;
    try {
        auto provincias = co_await RegionesGeo::cargarProvincias();
        auto portugal = co_await RegionesGeo::cargarPortugal();
        if (!estado)
            co_return;
        // The filter is put together and applied only once both loads have succeeded. If either
        // throws a std::exception, the catch logs it and the previous filter remains in force,
        // never half of a new one.
        FiltroUbicacion filtro;
        filtro.provincias = respuesta->provincias;
        filtro.portugal = respuesta->portugal;
        filtro.regiones = std::move(provincias);
        filtro.regionPortugal = std::move(portugal);
        estado->aplicarFiltroUbicacion(std::move(filtro));
    } catch (const std::exception& e) {
        qWarning().noquote() << u"[GestorEnlaces] Error cargando las regiones: "_s +
                                    QString::fromUtf8(e.what());
    }
}

} // namespace RejillaTarjetasInterno

GeometriaRejilla GeometriaRejilla::calcular(QSizeF ventana, double escala, bool conBarra,
                                            double margenSuperiorSistema, double margenInferiorSistema)
{
    GeometriaRejilla g;
    g.altoBase = (ventana.height() - 56 - margenSuperiorSistema) * 0.47;
    g.altoCelda = g.altoBase * escala;
    g.anchoMaximo = g.altoBase * 1.6 * escala;
    // The width alone decides the layout: from Tokens::anchoEstrecho upwards the bottom margin is
    // 16, below it at least 76 (60 + 16) plus the system's margin.
    const double abajo = ventana.width() >= Tokens::anchoEstrecho ? 16 : margenInferiorSistema + 60 + 16;
    g.margenes = QMarginsF(16, conBarra ? 84 : 16, 16, abajo);
    return g;
}

// The grid and the two empty views share one vertical layout with equal stretch, and sincronizar()
// shows just one of the three. The bar stays out of that layout and floats over it. The order
// matters: the bar needs _grid to exist for its blur, and the closing sincronizar() uses the grid
// and both empty views without checking them.
RejillaTarjetas::RejillaTarjetas(GestorEnlacesController* estado, Acciones acciones, QWidget* padre)
    : QWidget(padre), _estado(estado), _acciones(std::move(acciones))
{
    setObjectName(u"vistaRejilla"_s);
    auto* c = new QVBoxLayout(this);
    c->setContentsMargins(0, 0, 0, 0);
    GridReordenable::Opciones o;
    // Starts with default options and no items; the sincronizar() at the end of the constructor
    // supplies the real ones.
    _grid = new GridReordenable(o, {}, this);
    c->addWidget(_grid, 1);
    // The offset is a function rather than a number, so it is worked out from the current geometry
    // when asked for: 84 − 8 = 76 with the bar, 16 − 8 = 8 without it.
    _tiron = new TironRefrescar(
        _grid->vista(), this, [this] { return static_cast<int>(geometria().margenes.top()) - 8; },
        [this] {
            qCDebug(registroGestorEnlaces) << "Recarga al tirar de la rejilla";
            _estado->cargarLinks();
        });

    _sinResultados = new QWidget(this);
    _sinResultados->setObjectName(u"sinResultados"_s);
    auto* s = new QVBoxLayout(_sinResultados);
    s->addStretch(1);
    s->addWidget(RejillaTarjetasInterno::glifo(RejillaTarjetasInterno::iconoSinBusqueda, 56,
                                               TokensGestorEnlaces::textoSinDato, _sinResultados));
    s->addWidget(RejillaTarjetasInterno::etiqueta(u"Sin resultados"_s, 17, 700, TokensTarjeta::titulo,
                                                  _sinResultados));
    // Left empty here because the text quotes the current search; sincronizar() fills it in.
    _textoSinResultados =
        RejillaTarjetasInterno::etiqueta(QString(), 13, 400, TokensGestorEnlaces::textoVacio, _sinResultados);
    s->addWidget(_textoSinResultados);
    s->addStretch(1);
    c->addWidget(_sinResultados, 1);

    _grupoVacio = new QWidget(this);
    _grupoVacio->setObjectName(u"grupoVacio"_s);
    auto* v = new QVBoxLayout(_grupoVacio);
    v->addStretch(1);
    v->addWidget(RejillaTarjetasInterno::glifo(RejillaTarjetasInterno::iconoCarpetaAbierta, 56,
                                               TokensGestorEnlaces::textoSinDato, _grupoVacio));
    v->addWidget(RejillaTarjetasInterno::etiqueta(u"Este grupo todavía no tiene enlaces"_s, 17, 700,
                                                  TokensTarjeta::titulo, _grupoVacio));
    v->addWidget(RejillaTarjetasInterno::etiqueta(u"Edítalo para asignarle alguno"_s, 13, 400,
                                                  TokensGestorEnlaces::textoVacio, _grupoVacio));
    v->addStretch(1);
    c->addWidget(_grupoVacio, 1);

    // For other users _barra and its children remain null. geometria() asks the same esAdmin(),
    // which keeps the room reserved at the top in step with the bar.
    if (_estado->esAdmin())
        _construirBarra();
    // Silencing changes which alarms visibles() lets through, so counts and breakdowns have to be
    // worked out again. Passing this as context ends the connection when the widget is destroyed,
    // which matters because the sender is a shared instance.
    connect(&AlarmasSilenciadas::instancia(), &AlarmasSilenciadas::cambiado, this, [this] { sincronizar(); });
    sincronizar();
}

// Builds the bar as a row of glass panels, of which only the search one stretches. Texts, colours
// that depend on the filter and the badge's number are left to _actualizarBarra(), so nothing here
// has to match the state yet.
void RejillaTarjetas::_construirBarra()
{
    _barra = new QWidget(this);
    _barra->setObjectName(u"barraRejilla"_s);
    auto* fila = new QHBoxLayout(_barra);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(10);

    auto* campo = new QWidget;
    auto* fc = new QHBoxLayout(campo);
    fc->setContentsMargins(0, 0, 0, 0);
    fc->addWidget(RejillaTarjetasInterno::glifo(RejillaTarjetasInterno::iconoBuscar, 20,
                                                TokensTarjeta::descripcion, campo));
    _campo = new QLineEdit(campo);
    _campo->setObjectName(u"campoBusqueda"_s);
    _campo->setPlaceholderText(u"Buscar por enlace, instalación o cliente…"_s);
    _campo->setFrame(false);
    _campo->setFont(RejillaTarjetasInterno::fuenteRejilla(14, 400));
    _campo->setStyleSheet(
        u"QLineEdit { background: transparent; color: %1; }"_s.arg(Tokens::css(TokensTarjeta::titulo)));
    fc->addWidget(_campo, 1);
    _limpiarCampo = RejillaTarjetasInterno::botonIcono(RejillaTarjetasInterno::iconoCerrar, QString(), campo);
    _limpiarCampo->setObjectName(u"limpiarBusqueda"_s);
    // Replaces the size 20 that botonIcono() sets, to make this icon smaller than the others.
    _limpiarCampo->setFont(IconoMaterial::fuente(18));
    _limpiarCampo->setVisible(false);
    fc->addWidget(_limpiarCampo);
    fila->addWidget(CristalBarra::panel(campo, QMargins(12, 0, 8, 0), 0.55, _barra), 1);

    auto* instalaciones = RejillaTarjetasInterno::botonIcono(RejillaTarjetasInterno::iconoEdificio,
                                                             u"Todas las instalaciones"_s, _barra);
    instalaciones->setObjectName(u"botonInstalaciones"_s);
    instalaciones->setStyleSheet(
        u"QToolButton { border: none; color: %1; }"_s.arg(Tokens::css(TokensTarjeta::descripcion)));
    fila->addWidget(CristalBarra::panel(instalaciones, QMargins(10, 0, 10, 0), 1, _barra));

    auto* ubicacion = new QWidget;
    auto* fu = new QHBoxLayout(ubicacion);
    fu->setContentsMargins(0, 0, 0, 0);
    _ubicacion = RejillaTarjetasInterno::botonIcono(RejillaTarjetasInterno::iconoMapa,
                                                    u"Filtrar por comunidad/provincia"_s, ubicacion);
    _ubicacion->setObjectName(u"botonUbicacion"_s);
    fu->addWidget(_ubicacion);
    // A child of the button but in no layout, so _colocarBarra() positions it by hand. The fixed
    // 16 px size with a radius of 8 is what makes it a circle.
    _insignia = new QLabel(_ubicacion);
    _insignia->setObjectName(u"insigniaUbicacion"_s);
    _insignia->setAlignment(Qt::AlignCenter);
    _insignia->setFont(RejillaTarjetasInterno::fuenteRejilla(10, 800));
    _insignia->setStyleSheet(
        u"QLabel { background: %1; color: white; border: 1.5px solid white; border-radius: 8px; }"_s.arg(
            Tokens::css(TokensTarjeta::rojoAcento)));
    _insignia->setFixedSize(16, 16);
    _insignia->hide();
    fila->addWidget(CristalBarra::panel(ubicacion, QMargins(10, 0, 10, 0), 1, _barra));

    auto* contador = new QWidget;
    auto* fco = new QHBoxLayout(contador);
    fco->setContentsMargins(0, 0, 0, 0);
    fco->setSpacing(6);
    fco->addWidget(RejillaTarjetasInterno::glifo(RejillaTarjetasInterno::iconoContador, 16,
                                                 TokensTarjeta::rojoAcento, contador));
    // Un número nuevo entra fundiéndose con el anterior en 200 ms.
    _contador = new TextoFundido(QString(), RejillaTarjetasInterno::fuenteRejilla(15, 800),
                                 QColor::fromRgba(TokensTarjeta::titulo), 200, contador);
    _contador->setObjectName(u"contadorEnlaces"_s);
    _contador->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    fco->addWidget(_contador);
    fila->addWidget(CristalBarra::panel(contador, QMargins(14, 0, 14, 0), 1, _barra));

    // The flag separates typing from the setText() in _actualizarBarra(), which also emits
    // textChanged. Without it, copying the controller's search into the field would send it
    // straight back as if the user had typed it.
    connect(_campo, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!_sincronizando)
            _estado->setBusqueda(t);
    });
    connect(_limpiarCampo, &QToolButton::clicked, this, [this] {
        // clear() emits textChanged only if there was text to remove. The explicit call that
        // follows resets the controller's search even when the field was already empty.
        _campo->clear();
        _estado->setBusqueda(QString());
    });
    connect(instalaciones, &QToolButton::clicked, this, [this] {
        // Calling an empty std::function throws std::bad_function_call, and the callbacks in
        // Acciones are optional.
        if (_acciones.abrirInstalaciones)
            _acciones.abrirInstalaciones();
    });
    connect(_ubicacion, &QToolButton::clicked, this, [this] { abrirFiltroUbicacion(); });
    // Los paneles desenfocan las tarjetas que pasan por debajo.
    for (auto* panel : _barra->findChildren<CristalLiquido*>(Qt::FindDirectChildrenOnly))
        panel->setDetras(_grid);
    // Sus sombras, que salen de la barra, van en una capa entre la rejilla y la barra.
    new SombrasCristal(_barra);
    _colocarBarra();
}

double RejillaTarjetas::tiron() const
{
    return _tiron->tiron();
}

void RejillaTarjetas::abrirFiltroUbicacion()
{
    // The returned task is dropped on purpose: a QCoro task starts at once and carries on without
    // its handle, so the click returns while the dialog is still open.
    RejillaTarjetasInterno::aplicarFiltro(_estado, this);
}

// Cell height, maximum width and margins come from the window's size, and crossing
// Tokens::anchoEstrecho also changes the cards' size, so a resize rebuilds everything and not just
// the bar's position.
void RejillaTarjetas::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    _colocarBarra();
    sincronizar();
}

void RejillaTarjetas::_colocarBarra()
{
    if (!_barra)
        return;
    // Leaves 16 px on each side, so a width of 800 gives a bar of 768. Below 32 the subtraction
    // would go negative, hence the floor at 0.
    _barra->setGeometry(16, 16, std::max(0, width() - 32), int(RejillaTarjetasInterno::altoBarra));
    // The bar is a sibling of the grid and the empty views, so it has to be raised to be drawn,
    // and to receive clicks, above them.
    _barra->raise();
    // Measured from the button's current width: with a 40 px button and the 16 px badge, x is 40 −
    // 16 + 2 = 26.
    if (_insignia)
        _insignia->move(_ubicacion->width() - _insignia->width() + 2, -2);
}

// Looks at the width of the whole window, not of this widget, just as GeometriaRejilla::calcular
// does, so card size and margins switch layout at the same width.
TamanoTarjeta RejillaTarjetas::tamanoEfectivo() const
{
    return window()->width() < Tokens::anchoEstrecho ? TamanoTarjeta(TamanoTarjeta::grande)
                                                     : _estado->tamanoTarjeta();
}

GeometriaRejilla RejillaTarjetas::geometria() const
{
    return GeometriaRejilla::calcular(QSizeF(window()->size()), tamanoEfectivo().escala(),
                                      _estado->esAdmin());
}

QString RejillaTarjetas::vacia() const
{
    // isVisibleTo(this) tells whether the view would show if this widget did. isVisible() would
    // answer false for both while the tab itself is hidden.
    if (_sinResultados->isVisibleTo(this))
        return _sinResultados->objectName();
    if (_grupoVacio->isVisibleTo(this))
        return _grupoVacio->objectName();
    return {};
}

// Null means either that no group is open or that the open one has no "enlaces" field.
// sincronizar() tells the two apart by asking grupoAbierto() itself.
const RejillaTarjetas::Json* RejillaTarjetas::_soloEnlaces() const
{
    if (!_estado->grupoAbierto())
        return nullptr;
    return campo(*_estado->grupoAbierto(), "enlaces");
}

// Checks go from the general to the particular. A link that is inactive, has no usable uuid, or is
// seen with verConexion() off gets comoSiempre. An installation that hasn't answered yet is
// cargando only while a load is under way. One that answered is conectada unless it is listed as
// disconnected, and in that case it also falls back to comoSiempre.
EstadoConexion RejillaTarjetas::estadoConexion(const Json& enlace) const
{
    const auto uuid = cloudUuid(enlace);
    if (!_estado->verConexion() || !activo(enlace) || !uuid || uuid->trimmed().isEmpty())
        return EstadoConexion::comoSiempre;
    if (!_estado->instalacionesRespondidas().contains(*uuid))
        return _estado->cargandoConexion() ? EstadoConexion::cargando : EstadoConexion::comoSiempre;
    if (_estado->instalacionesDesconectadas().contains(*uuid))
        return EstadoConexion::comoSiempre;
    return EstadoConexion::conectada;
}

int RejillaTarjetas::alarmasDeEnlace(const Json& enlace) const
{
    const auto uuid = cloudUuid(enlace);
    if (!activo(enlace) || !uuid)
        return 0;
    // Uses the same visibles() filter as desgloseDeEnlace(), so the number on the card equals the
    // lines in its breakdown.
    return int(AlarmasSilenciadas::visibles(_estado->alarmasPorInstalacion().value(*uuid)).size());
}

QStringList RejillaTarjetas::desgloseDeEnlace(const Json& enlace) const
{
    QStringList lineas;
    const auto uuid = cloudUuid(enlace);
    if (!activo(enlace) || !uuid)
        return lineas;
    for (const Alarma& a : AlarmasSilenciadas::visibles(_estado->alarmasPorInstalacion().value(*uuid)))
        lineas.append(a.mensaje);
    return lineas;
}

// Adds alarms per installation, not per link: two active links to an installation with 3 visible
// alarms add 3, not 6.
int RejillaTarjetas::alarmasDeGrupo(const Json& enlaces) const
{
    int total = 0;
    QSet<QString> vistos;
    if (!enlaces.is_array())
        return 0;
    for (const Json& e : enlaces) {
        const auto uuid = cloudUuid(e);
        // An inactive link is skipped before its uuid is noted in vistos, so an active link to the
        // same installation further down still counts.
        if (!activo(e) || !uuid || vistos.contains(*uuid))
            continue;
        vistos.insert(*uuid);
        total += int(AlarmasSilenciadas::visibles(_estado->alarmasPorInstalacion().value(*uuid)).size());
    }
    return total;
}

// One line per installation with visible alarms, in the form "name: 3". It skips and deduplicates
// exactly as alarmasDeGrupo() does, so the numbers add up to that total; a change to one loop
// belongs in the other too.
QStringList RejillaTarjetas::desgloseDeGrupo(const Json& enlaces) const
{
    QList<std::pair<int, QString>> lineas;
    QSet<QString> vistos;
    if (!enlaces.is_array())
        return {};
    for (const Json& e : enlaces) {
        const auto uuid = cloudUuid(e);
        if (!activo(e) || !uuid || vistos.contains(*uuid))
            continue;
        vistos.insert(*uuid);
        const int n = int(AlarmasSilenciadas::visibles(_estado->alarmasPorInstalacion().value(*uuid)).size());
        if (n == 0)
            continue;
        const Json* inst = FiltroEnlaces::instalacionDe(e);
        lineas.append({n, (inst ? RejillaTarjetasInterno::textoFila(*inst, "nombre") : QString()) + u": "_s +
                              QString::number(n)});
    }
    // Most alarms first. The sort is stable, so installations that tie keep the order of the
    // group's links and the lines don't swap between rebuilds.
    std::stable_sort(lineas.begin(), lineas.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList salida;
    for (const auto& [n, l] : lineas)
        salida.append(l);
    return salida;
}

TarjetaEnlace::Datos RejillaTarjetas::datosEnlace(const Json& enlace) const
{
    TarjetaEnlace::Datos d;
    d.titulo = RejillaTarjetasInterno::textoFila(enlace, "titulo");
    d.descripcion = RejillaTarjetasInterno::textoFila(enlace, "descripcion");
    d.imagenUrl = RejillaTarjetasInterno::textoFila(enlace, "imagen_url");
    if (const Json* capas = campo(enlace, "capas"))
        d.capas = CapaEnlace::deLista(*capas);
    d.deshabilitado = !activo(enlace);
    d.fijada = _estado->fijadosEnlaces().contains(idDe(enlace).value_or(-1));
    d.editable = _estado->esAdmin();
    d.alarmas = alarmasDeEnlace(enlace);
    d.desgloseAlarmas = desgloseDeEnlace(enlace);
    d.tamano = tamanoEfectivo();
    d.estadoConexion = estadoConexion(enlace);
    const Json* valores = campo(enlace, "valores_portada");
    const QList<ValorPortada> lista = ValorPortada::deLista(valores ? *valores : Json(nullptr));
    // Cover values and their readings are filled in only for an active link that has some and
    // whose installation the user may see with "ver_controles". Otherwise both stay at their
    // defaults.
    if (!lista.isEmpty() && activo(enlace) && _estado->puede(u"ver_controles"_s, instalacionTexto(enlace))) {
        d.valores = lista;
        d.lecturas = _estado->lecturasDe(enlace);
    }
    return d;
}

TarjetaEnlace::Datos RejillaTarjetas::datosGrupo(const Json& grupo) const
{
    TarjetaEnlace::Datos d;
    d.titulo = RejillaTarjetasInterno::textoFila(grupo, "titulo");
    d.descripcion = RejillaTarjetasInterno::textoFila(grupo, "descripcion");
    d.imagenUrl = RejillaTarjetasInterno::textoFila(grupo, "imagen_url");
    d.esGrupo = true;
    d.deshabilitado = !activo(grupo);
    d.fijada = _estado->fijadosGrupos().contains(idDe(grupo).value_or(-1));
    d.editable = _estado->esAdmin();
    d.tamano = tamanoEfectivo();
    const Json* enlaces = campo(grupo, "enlaces");
    // Declared as a local because lista may refer to it; a temporary in its place would not live
    // as long as the reference.
    const Json vacio = Json::array();
    const Json& lista = enlaces && enlaces->is_array() ? *enlaces : vacio;
    // The link count follows the current filter, but the alarms below are added over the whole
    // list. A group of 5 links with 2 matching shows 2 links and still reports the alarms of all
    // 5.
    d.enlacesGrupo = int(_estado->filtrarEnlaces(QList<Json>(lista.begin(), lista.end())).size());
    d.alarmas = alarmasDeGrupo(lista);
    d.desgloseAlarmas = desgloseDeGrupo(lista);
    return d;
}

// Pairs the card's data with its handlers. These hold a QPointer and plain values, not this or the
// Json they came from, so they remain valid after the state changes and do nothing once the
// controller is gone.
RejillaTarjetas::Tarjeta RejillaTarjetas::_tarjetaEnlace(const Json& enlace) const
{
    const qint64 id = idDe(enlace).value_or(0);
    int posicion = -1;
    const auto& enlaces = _estado->enlaces();
    // seleccionarCard() takes an index into the complete enlaces() list, not into the filtered
    // cards, so the link is looked up there by id. If it isn't found, posicion stays at −1 and
    // pressing the card does nothing.
    for (int i = 0; i < enlaces.size(); ++i)
        if (idDe(enlaces[i]) == id)
            posicion = i;
    QPointer<GestorEnlacesController> estado = _estado;
    Tarjeta t{OrdenTarjetas::claveEnlace(id), datosEnlace(enlace), {}, {}, {}};
    t.alPulsar = [estado, posicion] {
        if (estado && posicion >= 0)
            estado->seleccionarCard(posicion);
    };
    t.alFijar = [estado, id] {
        if (estado)
            estado->alternarFijado(false, id);
    };
    // For the rest alEditar stays empty, which sincronizar() takes as a sign not to connect
    // editarPedido.
    if (_estado->esAdmin() && _acciones.editarInstalacion) {
        const auto instalacion =
            entero(campo(enlace, "instalacion_id") ? *campo(enlace, "instalacion_id") : Json());
        auto editar = _acciones.editarInstalacion;
        t.alEditar = [editar, instalacion] {
            if (instalacion)
                editar(*instalacion);
        };
    }
    return t;
}

QList<RejillaTarjetas::Tarjeta> RejillaTarjetas::_construirItemsRaiz() const
{
    QList<Tarjeta> tarjetas;
    QPointer<GestorEnlacesController> estado = _estado;
    for (const Json& g : _estado->gruposFiltrados()) {
        const qint64 id = idDe(g).value_or(0);
        Tarjeta t{OrdenTarjetas::claveGrupo(id), datosGrupo(g), {}, {}, {}};
        // Captures a copy of the group, because g refers to an element of a list that lasts only
        // as long as this loop.
        t.alPulsar = [estado, g] {
            if (estado)
                estado->abrirGrupo(g);
        };
        t.alFijar = [estado, id] {
            if (estado)
                estado->alternarFijado(true, id);
        };
        if (_estado->esAdmin() && _acciones.editarGrupo) {
            auto editar = _acciones.editarGrupo;
            t.alEditar = [editar, g] { editar(g); };
        }
        tarjetas.append(std::move(t));
    }
    for (const Json& e : _estado->enlacesSueltosFiltrados())
        tarjetas.append(_tarjetaEnlace(e));
    return _ordenar(std::move(tarjetas));
}

QList<RejillaTarjetas::Tarjeta> RejillaTarjetas::_construirItemsGrupo(const QList<Json>& enlaces) const
{
    QList<Tarjeta> tarjetas;
    for (const Json& e : enlaces)
        tarjetas.append(_tarjetaEnlace(e));
    return _ordenar(std::move(tarjetas));
}

// Passes just the keys to the controller and rebuilds the list in the order it returns. A returned
// key with no card is ignored, and a card whose key is not returned is left out.
QList<RejillaTarjetas::Tarjeta> RejillaTarjetas::_ordenar(QList<Tarjeta> tarjetas) const
{
    QStringList claves;
    for (const Tarjeta& t : tarjetas)
        claves.append(t.clave);
    const QStringList orden = _estado->ordenarClaves(_estado->contextoOrden(), claves);
    QList<Tarjeta> salida;
    for (const QString& c : orden)
        for (Tarjeta& t : tarjetas)
            if (t.clave == c)
                salida.append(std::move(t));
    return salida;
}

void RejillaTarjetas::_actualizarBarra(int coincidentes, int enAlcance)
{
    if (!_barra)
        return;
    _sincronizando = true;
    // Setting the same text again would move the cursor to the end while the user types, so the
    // field is touched only when it differs from the controller's search.
    if (_campo->text() != _estado->busqueda())
        _campo->setText(_estado->busqueda());
    _sincronizando = false;
    _limpiarCampo->setVisible(!_estado->busqueda().isEmpty());
    // A search of only spaces counts as none for the counter, which then shows enAlcance, yet the
    // clear button still appears because the field isn't empty.
    const bool buscando = !_estado->busqueda().trimmed().isEmpty();
    _contador->setTexto(QString::number(buscando ? coincidentes : enAlcance));
    _contador->parentWidget()->setToolTip(buscando ? u"Instalaciones que coinciden con la búsqueda"_s
                                                   : u"Tus instalaciones"_s);
    const FiltroUbicacion& filtro = _estado->filtroUbicacion();
    _ubicacion->setStyleSheet(u"QToolButton { border: none; color: %1; }"_s.arg(
        Tokens::css(filtro.activo() ? TokensTarjeta::rojoAcento : TokensTarjeta::descripcion)));
    _insignia->setVisible(filtro.activo());
    _insignia->setText(QString::number(filtro.elegidas()));
    _colocarBarra();
}

// The single path from state to screen, and it can be repeated at any time: cards are looked up by
// key and updated in place, so a rebuild keeps their widgets.
void RejillaTarjetas::sincronizar()
{
    const GeometriaRejilla g = geometria();
    const Json* solo = _soloEnlaces();
    const bool enGrupo = _estado->grupoAbierto().has_value();
    QList<Json> soloLista;
    if (solo && solo->is_array())
        soloLista = QList<Json>(solo->begin(), solo->end());
    QList<Tarjeta> tarjetas;
    int coincidentes = 0;
    int enAlcance = 0;
    if (enGrupo) {
        const QList<Json> filtrados = _estado->filtrarEnlaces(soloLista);
        tarjetas = _construirItemsGrupo(filtrados);
        coincidentes = int(filtrados.size());
        // enAlcance ignores the search and applies only the location filter. With 12 links, 8 in
        // the chosen provinces and 3 of those matching the text, the bar shows 3 while searching
        // and 8 otherwise.
        for (const Json& e : soloLista)
            enAlcance += _estado->enlacePasaFiltroUbicacion(e) ? 1 : 0;
    } else {
        tarjetas = _construirItemsRaiz();
        coincidentes = _estado->enlacesCoincidentes();
        for (const Json& e : _estado->enlaces())
            enAlcance += _estado->enlacePasaFiltroUbicacion(e) ? 1 : 0;
    }

    GridReordenable::Opciones o;
    o.altoCelda = g.altoCelda;
    o.anchoMaximoCelda = g.anchoMaximo;
    o.espaciado = 16;
    o.margenes = g.margenes;
    o.margenSuperiorScroll = g.margenes.top();
    // Section 0 holds the pinned cards and section 1 the others.
    for (const Tarjeta& t : tarjetas)
        o.secciones.insert(t.clave, _estado->fechaFijado(t.clave) ? 0 : 1);
    QPointer<GestorEnlacesController> estado = _estado;
    const QString contexto = _estado->contextoOrden();
    // The context is captured now, so a drop is saved under the view these cards belong to, even
    // if another group has been opened since.
    o.onReordenar = [estado, contexto](const QStringList& orden) {
        if (estado)
            estado->reordenarTarjetas(contexto, orden);
    };
    o.textoSoltar = u"Suelta para dejarla aquí"_s;
    o.textoSoltarFijados = u"Suelta para colocarla entre las fijadas"_s;
    o.textoSoltarEnDestino = u"Suelta para meterla dentro"_s;

    QList<GridReordenable::Item> items;
    QHash<QString, QPointer<TarjetaEnlace>> vivas;
    for (Tarjeta& t : tarjetas) {
        // A QPointer, so a card destroyed in the meantime reads as null and is simply created
        // again.
        TarjetaEnlace* tarjeta = _tarjetas.value(t.clave);
        if (tarjeta) {
            tarjeta->actualizar(std::move(t.datos));
            // Handlers from the previous pass would pile up, and one press would fire several
            // times, with old positions. Limiting the receiver to this leaves connections made by
            // others, such as the grid's, untouched.
            disconnect(tarjeta, nullptr, this, nullptr);
        } else {
            tarjeta = new TarjetaEnlace(std::move(t.datos));
            tarjeta->setObjectName(t.clave);
        }
        connect(tarjeta, &TarjetaEnlace::pulsada, this, t.alPulsar);
        connect(tarjeta, &TarjetaEnlace::fijarPedido, this, t.alFijar);
        if (t.alEditar)
            connect(tarjeta, &TarjetaEnlace::editarPedido, this, t.alEditar);
        vivas.insert(t.clave, tarjeta);
        items.append({t.clave, tarjeta});
    }
    // Only the keys of this pass are kept, so a card that has left the view is forgotten here and
    // starts afresh if it returns.
    _tarjetas = std::move(vivas);
    const bool hay = !items.isEmpty();
    _grid->actualizar(o, std::move(items));
    _grid->setVisible(hay);
    // The group counts as empty only if it has no links at all before filtering. One with 3 links,
    // all ruled out by the search, shows the no-results view instead.
    const bool grupoVacio = !hay && enGrupo && soloLista.isEmpty();
    _grupoVacio->setVisible(grupoVacio);
    _sinResultados->setVisible(!hay && !grupoVacio);
    _textoSinResultados->setText(u"Nada coincide con \""_s + _estado->busqueda() + u"\""_s);
    const int arriba = int(g.margenes.top());
    // With cards, the margin is 0 because the grid already has its own top margin and its content
    // must be able to pass under the bar. The empty views have none, so the layout moves them
    // down.
    layout()->setContentsMargins(0, hay ? 0 : arriba, 0, 0);
    _actualizarBarra(coincidentes, enAlcance);
}
