/*
 * Shows the root folders a user may see as a column of cards and slides an opened folder page in
 * over them. Loading the folders and reading the role run as separate coroutines, and both end in
 * _construirLista, which redraws from whatever _carpetas and _rol hold at that moment. Opening
 * goes through abrirCarpeta and closing through volverLista; a single animation value places both
 * views, and the title bar follows from whether _abierta is set. Since the screen may be destroyed
 * during a wait, the coroutines check a QPointer to it before touching members again.
 */
#include "ArchivosScreen.h"
#include "AvisoQrDependientes.h"

#include "BuscadorArchivosScreen.h"

#include "BarraRuta.h"
#include "FormularioCarpetaRaiz.h"
#include "PiezasArchivos.h"
#include "TokensArchivos.h"

#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcArchivosScreen, "ArchivosScreen")

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using PiezasArchivos::BotonCuadrado;
using PiezasArchivos::CargandoArchivos;
using PiezasArchivos::TarjetaCarpetaRaiz;

namespace ArchivosScreenInterno {

// Una tarea ya acabada (abrir un destino no espera nada).
QCoro::Task<> hecho()
{
    // This statement is what makes the function a coroutine; without it nothing would build the
    // task it returns.
    co_return;
}

namespace T = TokensArchivos;

constexpr IconoMaterial nuevaCarpeta{0xe2cc};
constexpr IconoMaterial buscarLista{0xe8b6};
constexpr IconoMaterial carpetaTachada{0xe2c9};
constexpr IconoMaterial raiz{0xe2c7};

// Una línea de depuración (fuera de las corrutinas: GCC 12 no compila qCDebug dentro de ellas).
void registrar(const QString& linea)
{
    // noquote keeps QDebug from wrapping the text in quotes and escaping its characters.
    qCDebug(lcArchivosScreen).noquote() << linea;
}

// The size is in pixels and the colour is ARGB. QLabel draws its text with the WindowText role, so
// the palette is copied, changed in that role and set back.
QLabel* rotulo(const QString& texto, double px, QRgb color, QWidget* padre,
               QFont::Weight peso = QFont::Normal)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(pal);
    return l;
}

// A missing or non-text name gives "Sin nombre", while an empty text is returned as it is.
// AlmacenArchivos::texto differs: there a missing column gives an empty text.
QString nombreDe(const json& fila)
{
    const auto it = fila.find("nombre");
    return it != fila.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                               : u"Sin nombre"_s;
}

// La tira blanca de la ruta: por ahora, la etiqueta "Carpetas" en reposo.
class TiraRuta final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The fill covers the whole strip and the line then takes its last pixel row: with a height of
    // 48 it lies at y = 47. The order matters, as the fill would otherwise hide the line.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(T::fondoTira));
        p.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(T::lineaTira));
    }
};

// Página que ocupa el lugar de una carpeta abierta mientras no hay navegador de carpetas.
class PaginaCarpeta final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(Tokens::fondoPagina));
    }
};

} // namespace ArchivosScreenInterno

// Builds the widgets first and starts the two backend reads last, because both coroutines run at
// once up to their first wait and touch the list before returning here. Their tasks are not kept:
// a QCoro task goes on running after its handle is dropped.
ArchivosScreen::ArchivosScreen(AlmacenArchivos* almacen, QWidget* padre)
    : PantallaPestana(u"Archivos"_s, padre), _almacen(almacen),
      _deslizar(new Animacion(duracionDeslizar, this))
{
    // A store that already has a parent stays with it; one without becomes a child of this screen
    // and is destroyed with it.
    if (!_almacen->parent())
        _almacen->setParent(this);
    using namespace ArchivosScreenInterno;
    escuchar(true, true, true);
    _deslizar->setCurva(Curva::entradaSalidaCubica());
    // Every step of the animation places both views again; no layout does it.
    connect(_deslizar, &Animacion::cambiado, this, [this] { _colocarDeslizado(); });

    // Empties the layout inherited from the base class so that the frame can fill it from edge to
    // edge. Deleting a layout item does not delete the widget it managed.
    while (QLayoutItem* i = cuerpo()->takeAt(0))
        delete i;
    cuerpo()->setContentsMargins(0, 0, 0, 0);
    // The frame gets no layout on purpose: the list and the open folder overlap inside it and
    // _colocarDeslizado sets their geometry by hand.
    _marco = new QWidget(this);
    _marco->setObjectName(u"marcoArchivos"_s);
    cuerpo()->addWidget(_marco, 1);

    _vistaLista = new QWidget(_marco);
    _vistaLista->setObjectName(u"listaCarpetas"_s);
    auto* columna = new QVBoxLayout(_vistaLista);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    _tira = new TiraRuta(_vistaLista);
    _tira->setObjectName(u"tiraRuta"_s);
    auto* fila = new QHBoxLayout(_tira);
    fila->setContentsMargins(16, 10, 16, 10);
    fila->setSpacing(10);
    auto* etiqueta = rotulo(u"Carpetas"_s, 14, T::textoRuta, _tira, QFont::Medium);
    etiqueta->setObjectName(u"rutaEnReposo"_s);
    // The bar expects a task from its callback, but opening a destination is synchronous, so the
    // lambda opens it and hands back a finished task.
    _barra = new BarraRuta(
        _almacen, {}, etiqueta,
        [this](DestinoRuta d) {
            abrirDestino(std::move(d));
            return ArchivosScreenInterno::hecho();
        },
        _tira);
    fila->addWidget(_barra, 1);
    _crear = new BotonCuadrado(nuevaCarpeta, u"Crear carpeta"_s, _tira);
    _crear->setObjectName(u"crearCarpeta"_s);
    connect(_crear, &QAbstractButton::clicked, this, [this] { crearCarpeta(); });
    fila->addWidget(_crear);
    _buscar = new BotonCuadrado(buscarLista, u"Buscar en todos los archivos"_s, _tira);
    _buscar->setObjectName(u"buscarArchivos"_s);
    connect(_buscar, &QAbstractButton::clicked, this, &ArchivosScreen::busquedaPedida);
    // The button emits the signal and the screen listens to its own signal, so any other emission
    // of it opens the finder too. The empty callback is there because nothing follows the finder's
    // end.
    connect(this, &ArchivosScreen::busquedaPedida, this,
            [this] { QCoro::connect(abrirBuscador(), this, [] {}); });
    fila->addWidget(_buscar);
    // Both buttons start hidden; _construirLista shows them once the role read proves to be an
    // administrator's.
    _crear->hide();
    _buscar->hide();
    columna->addWidget(_tira);

    _zonaLista = new QWidget(_vistaLista);
    // Holds three pages, loading, empty and cards, of which _construirLista picks one from the
    // state of _carpetas.
    _pilaLista = new QStackedLayout(_zonaLista);
    auto* sitioCarga = new QWidget(_zonaLista);
    auto* capaCarga = new QVBoxLayout(sitioCarga);
    _cargando = new CargandoArchivos(40, sitioCarga);
    _cargando->setObjectName(u"cargandoCarpetas"_s);
    capaCarga->addWidget(_cargando, 0, Qt::AlignCenter);
    _pilaLista->addWidget(sitioCarga);
    _vacia = _vistaVacia();
    _pilaLista->addWidget(_vacia);
    _area = new QScrollArea(_zonaLista);
    _area->setFrameShape(QFrame::NoFrame);
    _area->setWidgetResizable(true);
    _area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _area->viewport()->setAutoFillBackground(false);
    _columna = new QWidget;
    _capaColumna = new QVBoxLayout(_columna);
    _capaColumna->setSpacing(8);
    AreaTransparente::ponerContenido(_area, _columna);
    _pilaLista->addWidget(_area);
    columna->addWidget(_zonaLista, 1);

    // Has to come before _construirLista, which takes its margins from the _compactaPuesta value
    // set here.
    _ponerBarra();
    _construirLista();
    _obtenerRol();
    recargar();
}

ArchivosScreen::~ArchivosScreen() = default;

QWidget* ArchivosScreen::_vistaVacia()
{
    using namespace ArchivosScreenInterno;
    auto* vacia = new QWidget(_zonaLista);
    vacia->setObjectName(u"sinCarpetas"_s);
    auto* capa = new QVBoxLayout(vacia);
    capa->setAlignment(Qt::AlignCenter);
    capa->setSpacing(8);
    auto* icono = new QLabel(vacia);
    const qreal dpr = devicePixelRatioF();
    // The pixmap is sized in device pixels but painted in logical ones: at a ratio of 2 it has 128
    // by 128 pixels, and the painter still works in a 64 by 64 square.
    QPixmap imagen(static_cast<int>(64 * dpr), static_cast<int>(64 * dpr));
    imagen.setDevicePixelRatio(dpr);
    imagen.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is passed to the label; a pixmap
        // should not be copied while it is being painted on.
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        carpetaTachada.pintar(p, QRectF(0, 0, 64, 64), 60, QColor::fromRgba(T::iconoVacio));
    }
    icono->setPixmap(imagen);
    capa->addWidget(icono, 0, Qt::AlignHCenter);
    capa->addWidget(rotulo(u"Sin carpetas"_s, 18, T::titulo, vacia, QFont::DemiBold), 0, Qt::AlignHCenter);
    capa->addWidget(rotulo(u"No tienes permisos para ver carpetas"_s, 14, T::textoVacio, vacia), 0,
                    Qt::AlignHCenter);
    return vacia;
}

// The cards are looked up among the direct children of the column instead of being kept in a list,
// so there is nothing to update when _construirLista deletes them.
QList<TarjetaCarpetaRaiz*> ArchivosScreen::tarjetas() const
{
    return _columna->findChildren<TarjetaCarpetaRaiz*>(Qt::FindDirectChildrenOnly);
}

// 0 means the list is at rest in view, 1 that the open folder covers it.
double ArchivosScreen::deslizado() const
{
    return _deslizar->valor();
}

QWidget* ArchivosScreen::botonCrear() const
{
    return _crear;
}

QWidget* ArchivosScreen::botonBuscar() const
{
    return _buscar;
}

// Depends on _abierta, so callers set or clear that first. If the title and the arrow already
// match, it just switches the compact mode; otherwise it builds a new bar, with a back action when
// a folder is open.
void ArchivosScreen::_ponerBarra()
{
    // The width of the window decides, not that of this screen, which may be narrower. resizeEvent
    // uses the same expression, and the two must agree or the bar and margins would drift apart.
    const bool compacta = (window() ? window()->width() : width()) < anchoCompacto;
    const bool flecha = _abierta != nullptr;
    if (barra() && barra()->etiquetaTitulo() && barra()->etiquetaTitulo()->text() == u"Carpetas"_s &&
        flecha == _barraConFlecha) {
        barra()->setCompacto(compacta);
        _compactaPuesta = compacta;
        return;
    }
    BrandAppBar::Opciones o;
    o.titulo = u"Carpetas"_s;
    o.compacto = compacta;
    o.mostrarAtras = flecha;
    if (flecha)
        o.alVolver = [this] { volverLista(); };
    setBarra(std::move(o));
    _compactaPuesta = compacta;
    _barraConFlecha = flecha;
}

void ArchivosScreen::recargar()
{
    _cargar();
}

QCoro::Task<> ArchivosScreen::_cargar()
{
    QPointer<ArchivosScreen> yo(this);
    // Each load takes the next number. If a load numbered 4 is still waiting when another starts
    // as 5, the answer to 4 finds _generacion at 5 and is dropped, whichever arrives first.
    const int generacion = ++_generacion;
    // An unset _carpetas means "loading", which is different from an empty list; the call below
    // therefore shows the loading page at once.
    _carpetas.reset();
    _construirLista();
    const auto r = co_await _almacen->cargarCarpetasRaiz(_almacen->usuarioId());
    // The pointer is tested first because _generacion is itself a member of the screen.
    if (!yo || generacion != _generacion)
        co_return;
    if (r.ok()) {
        _carpetas = r.valor();
    } else {
        ArchivosScreenInterno::registrar(u"Error cargando carpetas: "_s + r.error().texto());
        // An empty list rather than an unset one, which would leave the loading page up for good.
        _carpetas = QList<json>();
    }
    _construirLista();
}

// With no session, or if the read fails, _rol stays as it was and the list is not rebuilt.
QCoro::Task<> ArchivosScreen::_obtenerRol()
{
    QPointer<ArchivosScreen> yo(this);
    const QString id = _almacen->usuarioId();
    if (id.isEmpty())
        co_return;
    const auto r = co_await _almacen->leerRol(id);
    if (!yo)
        co_return;
    if (!r.ok()) {
        ArchivosScreenInterno::registrar(u"Sin rol: "_s + r.error().texto());
        co_return;
    }
    _rol = r.valor();
    // The role may arrive before or after the folders, so the list is rebuilt here as well; before
    // them, this still shows the loading page.
    _construirLista();
}

void ArchivosScreen::_construirLista()
{
    const bool admin = esAdmin();
    _crear->setVisible(admin);
    _buscar->setVisible(admin);
    const int margen = _compactaPuesta ? 12 : 24;
    _capaColumna->setContentsMargins(margen, 16, margen, 24 + inferiorCubierto());
    QWidget* destino = nullptr;
    if (!_carpetas)
        destino = _cargando->parentWidget();
    else if (_carpetas->isEmpty())
        destino = _vacia;
    else
        destino = _area;
    const bool cambia = _pilaLista->currentWidget() != destino;
    // Called before any card is deleted and before the page is switched, while the zone still
    // holds its old content. It is skipped when the page stays the same or the screen is not
    // visible.
    if (cambia && isVisible())
        FundidoCruzado::antesDeCambiar(_zonaLista, std::chrono::milliseconds(250));
    // Las tarjetas se hacen de nuevo (el rol cambia los derechos que llevan).
    _encima.reset();
    for (auto* t : tarjetas())
        delete t;
    // Removes what remains in the layout, above all the stretch added at the end of the previous
    // build; otherwise each rebuild would leave one more.
    while (QLayoutItem* i = _capaColumna->takeAt(0))
        delete i;
    if (_carpetas) {
        int posicion = 0;
        for (const json& fila : *_carpetas) {
            auto* t = new TarjetaCarpetaRaiz(fila, posicion, _columna);
            t->setObjectName(u"carpeta_"_s + AlmacenArchivos::texto(fila, "id"));
            const int indice = posicion++;
            // The row is captured by value, because _carpetas can be replaced by a reload. The
            // rights are worked out at the click, with the role known by then, and a row without
            // "permisos" counts as an empty object.
            connect(t, &TarjetaCarpetaRaiz::pulsada, this, [this, fila] {
                PermisosCarpeta p = PermisosCarpeta::desdeRegistro(fila.value("permisos", json::object()));
                if (esAdmin())
                    p.editar = true;
                abrirCarpeta({AlmacenArchivos::texto(fila, "id"), ArchivosScreenInterno::nombreDe(fila), p,
                              std::nullopt});
            });
            connect(t, &TarjetaCarpetaRaiz::menuPedido, this,
                    [this, fila](QPoint global) { mostrarMenuCarpeta(fila, global); });
            // Leaving clears the mark just when it still belongs to this card. If the pointer goes
            // from card 2 to card 3 and the entry to 3 is reported first, _encima is already 3 and
            // the late exit from 2 leaves it alone.
            connect(t, &TarjetaCarpetaRaiz::encimaCambiado, this, [this, indice](bool encima) {
                if (encima)
                    _encima = indice;
                else if (_encima == indice)
                    _encima.reset();
            });
            _capaColumna->addWidget(t);
        }
    }
    // Takes up the spare height, so a few cards stay at the top instead of spreading out.
    _capaColumna->addStretch(1);
    _pilaLista->setCurrentWidget(destino);
    emit vistaCambiada();
}

// ---------------------------------------------------------------------------------------------
// Abrir y volver

void ArchivosScreen::abrirCarpeta(AperturaCarpeta apertura)
{
    // One folder page exists at a time: the previous one is destroyed at once, without sliding
    // out.
    if (_abierta)
        delete _abierta.data();
    // Stored before the page is made, because the factory receives the stored value. With no
    // factory, or if it returns null, the placeholder page is used.
    _apertura = std::move(apertura);
    QWidget* pantalla = _fabrica ? _fabrica(*_apertura) : nullptr;
    if (!pantalla)
        pantalla = new ArchivosScreenInterno::PaginaCarpeta;
    // Changing the parent hides a widget in Qt, hence the explicit show further down.
    pantalla->setParent(_marco);
    pantalla->setObjectName(pantalla->objectName().isEmpty() ? u"carpetaScreen"_s : pantalla->objectName());
    _abierta = pantalla;
    _ponerBarra();
    // The value goes to 0 and the page is placed before it is shown, so it first appears beyond
    // the right edge: at x = 1000 in a frame 1000 wide.
    _deslizar->setValor(0);
    _colocarDeslizado();
    pantalla->show();
    pantalla->raise();
    _deslizar->adelante();
    emit carpetaAbiertaCambiada();
}

// The destination can be a folder deep in the tree, but its rights come from the row of its root.
// If the list is not loaded or the root is not in it, nothing opens.
void ArchivosScreen::abrirDestino(DestinoRuta destino)
{
    // La raíz del destino, con los derechos con que la lista la conoce.
    if (!_carpetas)
        return;
    for (const json& fila : *_carpetas) {
        if (AlmacenArchivos::texto(fila, "id") != destino.raizId)
            continue;
        PermisosCarpeta p = PermisosCarpeta::desdeRegistro(fila.value("permisos", json::object()));
        if (esAdmin())
            p.editar = true;
        abrirCarpeta({destino.carpetaId, ArchivosScreenInterno::nombreDe(fila), p, destino.archivoId});
        return;
    }
}

void ArchivosScreen::volverLista()
{
    if (!_abierta)
        return;
    QPointer<ArchivosScreen> yo(this);
    // Remembers which page is leaving, so that the handler below can tell it from one opened in
    // the meantime.
    QPointer<QWidget> saliendo = _abierta;
    _deslizar->atras();
    // The page has to live until it has slid out, so it is destroyed when the animation ends. A
    // second back press adds a second handler; the first one deletes the page and the other then
    // finds saliendo null.
    connect(
        _deslizar, &Animacion::terminada, this,
        [this, saliendo] {
            // Does nothing if the page is gone, if another has taken its place, or if the
            // animation ended away from 0, as when it was turned forward again.
            if (!saliendo || saliendo != _abierta || _deslizar->valor() > 0.0)
                return;
            // Destroying the page leaves _abierta null, and _ponerBarra relies on that to drop the
            // arrow.
            delete _abierta.data();
            _apertura.reset();
            _ponerBarra();
            emit carpetaAbiertaCambiada();
        },
        Qt::SingleShotConnection);
}

void ArchivosScreen::_colocarDeslizado()
{
    // La lista sale hacia la izquierda una anchura entera; la carpeta entra desde la derecha en el tramo
    // 0,05 a 1 de la misma animación, con la misma curva.
    const int w = _marco->width();
    const int h = _marco->height();
    const double t = _deslizar->valor();
    const Curva curva = Curva::entradaSalidaCubica();
    const double lista = curva(t);
    _vistaLista->setGeometry(-static_cast<int>(std::lround(lista * w)), 0, w, h);
    if (_abierta) {
        // In a frame 1000 wide the page is still at x = 1000 when t is 0.05, is halfway through
        // its stretch at t = 0.525, and reaches x = 0 at t = 1. The clamp covers values of t below
        // 0.05, which would give a negative stretch.
        const double tramo = std::clamp((t - 0.05) / 0.95, 0.0, 1.0);
        _abierta->setGeometry(static_cast<int>(std::lround((1.0 - curva(tramo)) * w)), 0, w, h);
    }
    // The list is hidden once the folder covers it entirely, and comes back with the first step of
    // the return.
    _vistaLista->setVisible(!_abierta || t < 1.0);
}

void ArchivosScreen::resizeEvent(QResizeEvent* evento)
{
    PantallaPestana::resizeEvent(evento);
    const bool compacta = (window() ? window()->width() : width()) < anchoCompacto;
    // The cards are rebuilt just when the width crosses the compact limit; any other resize merely
    // places the views again. The bar goes first, since it updates the flag the margins depend on.
    if (compacta != _compactaPuesta) {
        _ponerBarra();
        _construirLista();
    }
    _colocarDeslizado();
}

// ---------------------------------------------------------------------------------------------
// Atajos

QCoro::Task<> ArchivosScreen::abrirBuscador()
{
    QPointer<ArchivosScreen> yo(this);
    // The callback holds a QPointer and not this, so a choice reported after the screen is
    // destroyed is ignored.
    const AlAbrirCarpeta abrir = [yo](QString id, QString nombre, std::optional<QString> archivo) {
        if (!yo)
            return;
        // El administrador puede ver y editar todo el árbol (las reglas de fila se lo dejan).
        yo->abrirCarpeta(AperturaCarpeta{std::move(id), std::move(nombre), PermisosCarpeta{true, true, false},
                                         std::move(archivo)});
    };
    co_await mostrarBuscadorArchivos(this, _almacen, abrir);
}

// With a folder open, the bar is searched for by object name inside its page; a page without one,
// such as the placeholder, leaves the shortcut without effect.
void ArchivosScreen::alBuscar()
{
    // El atajo de buscar entra a escribir una ruta en la barra de lo que se ve.
    if (!_abierta)
        _barra->editar();
    else if (auto* barra = _abierta->findChild<BarraRuta*>(u"barraRuta"_s))
        barra->editar();
}

void ArchivosScreen::alRefrescar()
{
    // While a folder is open the list behind it is left as it is.
    if (!_abierta)
        recargar();
}

void ArchivosScreen::alVolverRaiz()
{
    if (_abierta)
        volverLista();
}

// ---------------------------------------------------------------------------------------------
// Crear, editar, eliminar

void ArchivosScreen::_mensaje(const QString& texto, bool error)
{
    SnackBarUtils::mostrar(this, texto, error ? u"\ue14b"_s : u"\ue86c"_s,
                           QColor::fromRgba(error ? TokensArchivos::error : TokensArchivos::exito));
}

QCoro::Task<> ArchivosScreen::crearCarpeta()
{
    QPointer<ArchivosScreen> yo(this);
    // Passing no row opens the form for a new folder; editarCarpeta passes the existing one. The
    // list is reloaded if the form reports that it saved.
    const bool guardado = co_await mostrarFormularioCarpetaRaiz(this, _almacen, std::nullopt);
    if (yo && guardado)
        recargar();
}

// The row is taken by value, so the coroutine keeps its own copy while the form is open, even if
// the card it came from is rebuilt.
QCoro::Task<> ArchivosScreen::editarCarpeta(json fila)
{
    QPointer<ArchivosScreen> yo(this);
    const bool guardado = co_await mostrarFormularioCarpetaRaiz(this, _almacen, fila);
    if (yo && guardado)
        recargar();
}

QCoro::Task<> ArchivosScreen::mostrarMenuCarpeta(json fila, QPoint global)
{
    QPointer<ArchivosScreen> yo(this);
    PermisosCarpeta p = PermisosCarpeta::desdeRegistro(fila.value("permisos", json::object()));
    if (esAdmin())
        p.editar = true;
    // The right to edit is checked before the menu opens, so a user without it gets the message
    // and no options.
    if (!p.editar) {
        _mensaje(u"No tienes permisos para esta acción"_s, true);
        co_return;
    }
    const auto eleccion = co_await PiezasArchivos::MenuCarpeta::elegir(this, global);
    if (!yo || !eleccion)
        co_return;
    if (*eleccion == u"editar")
        co_await editarCarpeta(fila);
    else if (*eleccion == u"eliminar")
        co_await eliminarCarpeta(fila);
}

// Runs three steps in order, the confirmation, the check of QR codes and the deletion, and either
// of the first two can stop it before anything is deleted.
QCoro::Task<> ArchivosScreen::eliminarCarpeta(json fila)
{
    QPointer<ArchivosScreen> yo(this);
    const QString nombre = AlmacenArchivos::texto(fila, "nombre");
    const QString id = AlmacenArchivos::texto(fila, "id");
    const ConstructorDialogoEditor pregunta = [nombre](ContextoDialogoEditor d) -> QWidget* {
        auto* texto = new QLabel(u"¿Eliminar la carpeta \""_s + nombre +
                                 u"\" y todo su contenido? Esta acción no se puede deshacer."_s);
        texto->setObjectName(u"textoEliminarCarpeta"_s);
        texto->setWordWrap(true);
        auto* eliminar = new BotonDialogoPrincipal(u"Eliminar"_s, [d] { d.cerrar(true); });
        eliminar->setObjectName(u"confirmarEliminarCarpeta"_s);
        return new MarcoDialogoEditor(
            {.icono = IconoMaterial(0xe872),
             .titulo = u"Eliminar carpeta"_s,
             .contenido = texto,
             .acciones = {new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(false); }), eliminar},
             .anchoMaximo = 420,
             .peligro = true});
    };
    // A dialog closed without an answer gives no value, which counts as cancelling.
    const auto si = co_await mostrarDialogoEditor<bool>(this, pregunta);
    if (!yo || !si.value_or(false))
        co_return;
    // Antes de borrar: los códigos QR que abren archivos de la carpeta (o de sus subcarpetas).
    ObjetosQr objetos;
    objetos.carpetas = QStringList{id};
    objetos.cliente = _almacen->cliente();
    const bool seguir = co_await confirmarBorradoConQr(this, objetos);
    if (!yo || !seguir)
        co_return;
    // Stays true while the deletion is awaited and is lowered on success and failure alike,
    // provided the screen still exists.
    _eliminando = true;
    // Holds just the name of this root, with which the path of names kept for the files sent to
    // the trash begins.
    const QStringList nombres{nombre};
    const auto r = co_await _almacen->eliminarCarpetaRecursiva(id, nombres);
    if (!yo)
        co_return;
    _eliminando = false;
    // Reloads after a failure too, because a deletion that stopped midway keeps what it had
    // already done.
    recargar();
    if (r.ok())
        _mensaje(u"Carpeta eliminada correctamente"_s, false);
    else
        _mensaje(u"Error al eliminar la carpeta: "_s + AlmacenArchivos::descripcion(r.error()), true);
}
