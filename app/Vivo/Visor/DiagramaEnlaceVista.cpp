/*
 * Loads the diagram of one link and shows it as a centred card with the proportion of its current
 * screen, or a notice when there is nothing to show. cargar reads the document, rebuilds the
 * parameter controller, the active alarms and the preloader from it, and ends in _fijarEstado,
 * which swaps the child widget, adjusts the card and announces the result. Once ready, the visor
 * gets a context of callbacks that read _valores through the view; value changes replace _valores
 * and then refresh the visor. The load and the editor check a QPointer when they resume.
 */
#include "DiagramaEnlaceVista.h"

#include "ConstructorVistasValor.h"
#include "DiagramaEnlaceController.h"
#include "DiagramaVisor.h"
#include "EscrituraDiagrama.h"
#include "PlanificacionEnlace.h"
#include "ValoresVivos.h"
#include "VisorEnlaceController.h"
#include "VistasPaneles.h"
#include "Vivo/Exportar/ExportadorDiagrama.h"

#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Formulas/EquiposDeAjustes.h"
#include "Diagrama/Formulas/ReferenciasDiagrama.h"
#include "Diagrama/Graficas/GraficaDiagramaNodo.h"
#include "Kit/Marco/BarraCarga.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "TokensEnlaceDiagrama.h"
#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"
#include "Vivo/Conexion/ConexionDiagrama.h"
#include "Vivo/Controles/ControlesController.h"
#include "Vivo/ControlesVisibles/VisiblesDeDiagrama.h"
#include "Vivo/Diagnostico/DiagnosticoDiagrama.h"
#include "Vivo/GraficasVivas/GraficaDiagramaViva.h"
#include "Vivo/PaginaHtml/HtmlDiagrama.h"
#include "Vivo/Tiempo/TiempoDiagrama.h"
#include "Vivo/Valores/PrecargaDiagrama.h"
#include "Vivo/Valores/PrecargadorDiagrama.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace DiagramaEnlaceVistaInterno {

constexpr double radio = 20;
constexpr char16_t iconoPanel = 0xe871;
constexpr char16_t iconoActualizar = 0xe923;
constexpr char16_t iconoSinNube = 0xe2c1;
constexpr char16_t candado = 0xe897;
constexpr char16_t iconoReintentar = 0xe5d5;

// Acceso a las alarmas de una instalación: la propia con lo que se sabe de ella; las demás, por el
// gestor (sin él, ninguno).
QCoro::Task<AccesoAlarmas> accesoDe(qint64 instalacion, std::optional<qint64> propia, AccesoAlarmas propio,
                                    DiagramaEnlaceVista::AccesoAlarmasEnlace otras)
{
    // With propia at 7, a request for 7 answers propio at once and does not call otras; a request
    // for 8 goes to otras. Without an own installation the test fails and the request goes to
    // otras too.
    if (propia && instalacion == *propia)
        co_return propio;
    if (!otras)
        co_return AccesoAlarmas{};
    co_return co_await otras(instalacion);
}

// Largest rectangle of that proportion (width over height) centred in the box. A box of 800 × 600
// with proportion 2 gives 800 × 400; with proportion 1 the full width would need a height of 800,
// so the height rules and it gives 600 × 600. An empty box or a proportion of zero or less returns
// the box untouched, which also avoids a division by zero.
QRectF ajustar(QRectF caja, double proporcion)
{
    if (caja.width() <= 0 || caja.height() <= 0 || proporcion <= 0)
        return caja;
    QSizeF t(caja.width(), caja.width() / proporcion);
    if (t.height() > caja.height())
        t = QSizeF(caja.height() * proporcion, caja.height());
    return {caja.center() - QPointF(t.width() / 2, t.height() / 2), t};
}

} // namespace DiagramaEnlaceVistaInterno

DiagramaEnlaceVista::DiagramaEnlaceVista(Parametros parametros, Dependencias dependencias, QWidget* padre)
    : QWidget(padre), _parametros(std::move(parametros)), _dependencias(std::move(dependencias)),
      _datos(_dependencias.datos), _cache(new PrecargaDiagrama(this)),
      _exportador(std::make_unique<ExportadorDiagrama>()), _contenido(new QWidget(this)),
      _animProporcion(new Animacion(std::chrono::milliseconds(duracionProporcionMs), this))
{
    Q_ASSERT(_datos);
    // The data object becomes a child of the view and is destroyed with it, after the destructor
    // body has taken down the visor and the controllers that use it.
    _datos->setParent(this);
    setObjectName(u"diagramaEnlace_"_s + QString::number(_parametros.enlaceId));
    // _entornoPaneles reads _parametros and _cache, so both must be set before this. The parameter
    // controller does not exist yet; fijar delivers it when the visor is built.
    _fuentePaneles = new FuentePaneles(_entornoPaneles(), this);
    _contenido->setObjectName(u"contenidoDiagramaEnlace"_s);
    auto* capa = new QVBoxLayout(_contenido);
    capa->setContentsMargins(0, 0, 0, 0);
    _animProporcion->setCurva(Curva::salidaCubica());
    // Linear mix between start and target: from 1.5 to 2.0, with t at 0.5, the card is laid out at
    // 1.75. Each step places the card again, so its mask and shadows follow.
    connect(_animProporcion, &Animacion::cambiado, this, [this](double t) {
        _proporcionMostrada = _proporcionDesde + (_proporcionHasta - _proporcionDesde) * t;
        _colocar();
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState estado) {
        if (estado == Qt::ApplicationActive)
            alVolver();
    });
    // Attached before the first load, so the state changes that follow reach the controller
    // through anunciar, which ignores views that are not attached.
    if (_parametros.controlador)
        _parametros.controlador->adjuntar(this, _accionesAsa(), _publicado);
    _fijarEstado(Estado::cargando);
    // The task is not awaited: a constructor cannot wait, so the load carries on by itself and the
    // loading state stays until it finishes.
    cargar();
    if (!_dependencias.sinIconos)
        _datos->sincronizarIconos();
}

DiagramaEnlaceVista::~DiagramaEnlaceVista()
{
    // Changing the number turns a load that is still waiting into an old one, so it would stop on
    // resuming instead of touching a view being torn down.
    ++_generacion;
    if (_planificacion)
        _planificacion->dispose();
    if (_parametros.controlador)
        _parametros.controlador->soltar(this);
    if (_precargador)
        _precargador->cerrar();
    // El visor suelta el exportador y deja de leer los valores antes que nada de lo demás.
    delete _hijo;
    _hijo = nullptr;
    _visor = nullptr;
    // Se van antes que `_visibles`, del que lee el controlador.
    delete _precargador;
    _precargador = nullptr;
    // Left as a child, the controller would be deleted by QObject, when the _visibles member is
    // already gone. dispose goes before delete, the same order used when a new document replaces
    // it.
    if (_controles)
        _controles->dispose();
    delete _controles;
    _controles = nullptr;
    if (_alarmas)
        _alarmas->dispose();
    delete _alarmas;
    _alarmas = nullptr;
}

// Created on first use and then shared by the visors built later, so it survives reloads; the view
// is its parent.
PlanificacionEnlace* DiagramaEnlaceVista::planificacion()
{
    if (!_planificacion) {
        _planificacion = new PlanificacionEnlace(_parametros.enlaceId, _dependencias.leerInstalacion, this);
    }
    return _planificacion;
}

// Margin around the card by window width: 599 gives 10, 600 and 1099 give 16, and 1100 gives 24.
int DiagramaEnlaceVista::margenPara(QSize ventana)
{
    if (ventana.width() < 600)
        return 10;
    if (ventana.width() < 1100)
        return 16;
    return 24;
}

// Empty both when there is no document and when its format is newer than this app reads. The steps
// that prepare parameters and alarms take that as nothing to prepare; cargar tells the two cases
// apart by looking at _documento.
std::optional<Diagrama> DiagramaEnlaceVista::_compatible() const
{
    if (_documento && _documento->version() <= Diagrama::versionFormato)
        return _documento;
    return std::nullopt;
}

// Reanuda tras la lectura del documento; sigue solo si la vista vive y nadie empezó otra carga.
QCoro::Task<> DiagramaEnlaceVista::cargar()
{
    // Each load takes a number and the latest one wins. If load 1 is waiting and coming back to
    // the app starts load 2, load 1 resumes with g at 1 and _generacion at 2, and leaves
    // everything as it was.
    const int g = ++_generacion;
    QPointer<DiagramaEnlaceVista> vivo(this);
    _fijarEstado(Estado::cargando);
    const qint64 enlace = _parametros.enlaceId;
    auto leido = co_await _datos->cargar(enlace);
    // vivo is tested first: with the view gone, _generacion can no longer be read.
    if (!vivo || g != _generacion)
        co_return;
    // A failed read keeps the previous _documento, so after a failed reload the notice is shown in
    // a card of the same proportion.
    if (!leido.ok()) {
        _fijarEstado(Estado::error);
        co_return;
    }
    _documento = leido.valor();
    const auto compatible = _compatible();
    // The order matters: the preloader receives _controles, and _fijarEstado may build a visor
    // that reads both _controles and _alarmas, so by then they must belong to the new document.
    _prepararParametros(compatible);
    _prepararAlarmasActivas(compatible);
    _prepararPrecarga();
    _valores.reset();
    if (!_documento)
        _fijarEstado(Estado::vacio);
    else if (!compatible)
        _fijarEstado(Estado::incompatible);
    else
        _fijarEstado(_documento->pantallaInicial() ? Estado::listo : Estado::vacio);
}

// Takes down the old controller and builds the one the new document needs. It ends without one
// when there is no readable document, no installation, or neither parameters nor settings panels
// to feed; the visor is then built without the parameter callbacks.
void DiagramaEnlaceVista::_prepararParametros(const std::optional<Diagrama>& documento)
{
    if (_controles) {
        _controles->dispose();
        delete _controles;
        _controles = nullptr;
    }
    // Only after the controller is deleted, since it was given this object as a plain pointer.
    _visibles.reset();
    if (!documento || !_parametros.instalacionId)
        return;
    // A set, so a parameter referred to by several elements is kept once.
    QSet<ClaveParametro> pares;
    for (const auto& [control, parametro] : parametrosDeDiagrama(*documento))
        pares.insert({control, parametro});
    // Los paneles de ajustes piden equipos y clases propios, además de los pares referidos.
    const QHash<QString, CategoriasAjustes> ajustes = equiposDeAjustes(*documento);
    if (pares.isEmpty() && ajustes.isEmpty())
        return;
    _visibles = std::make_unique<VisiblesDeDiagrama>(std::move(pares));
    ControlesController::Dependencias d;
    d.repositorio = _visibles.get();
    d.backend = _datos->cliente();
    _controles = new ControlesController(d, this);
    // Token, polling, foreign controls and settings are filled in, and the signal connected,
    // before abrir, so they are in place when the controller starts and its first change is not
    // missed.
    _controles->setToken(_parametros.token);
    _controles->setSondeoActivo(_parametros.activo);
    for (const auto& [uuid, ajeno] : documento->controlesAjenos())
        _controles->controlesAjenos.insert(uuid, ControlAjeno(ajeno.cloud(), ajeno.instalacionId()));
    _controles->equiposDeAjustes = ajustes;
    connect(_controles, &ControladorCloud::cambiado, this, &DiagramaEnlaceVista::_valoresCambiados);
    _controles->abrir(_parametros.cloudUuid, _parametros.instalacionId);
}

// The alarms object is rebuilt whole, since token, policy and own access are handed over on
// construction; only the active flag changes in place. With no readable document or no reference
// to alarms there is no object, and the values get an empty alarm reader.
void DiagramaEnlaceVista::_prepararAlarmasActivas(const std::optional<Diagrama>& documento)
{
    if (_alarmas) {
        _alarmas->dispose();
        delete _alarmas;
        _alarmas = nullptr;
    }
    if (!documento)
        return;
    const QList<ReferenciaParametro> referencias = referenciasDeAlarmas(*documento);
    if (referencias.isEmpty())
        return;
    const AccesoAlarmas propio{_parametros.cloudUuid, _parametros.puedeVerAlarmas};
    // The lambda carries copies of the own installation, its access and the function for the
    // others, so it does not read _parametros and still works after actualizar replaces them.
    AlarmasActivasDiagrama::Acceso acceso = [propia = _parametros.instalacionId, propio,
                                             otras = _parametros.accesoAlarmas](qint64 id) {
        return DiagramaEnlaceVistaInterno::accesoDe(id, propia, propio, otras);
    };
    _alarmas = new AlarmasActivasDiagrama(std::move(acceso), referencias, _parametros.politicaAlarmas, propio,
                                          _parametros.token, &ControladorCloud::fabricaPorDefecto, this);
    connect(_alarmas, &AlarmasActivasDiagrama::cambiado, this, &DiagramaEnlaceVista::_valoresCambiados);
    _alarmas->setActivo(_parametros.activo);
}

// Replaces the preloader with one for the current document. It is created even in an inactive
// view, but started only in an active one; actualizar starts or pauses it afterwards. The same
// _cache is passed each time, and it is also the one given to charts and panels.
void DiagramaEnlaceVista::_prepararPrecarga()
{
    if (_precargador) {
        _precargador->cerrar();
        delete _precargador;
        _precargador = nullptr;
    }
    if (!_documento || _documento->version() > Diagrama::versionFormato)
        return;
    _precargador = new PrecargadorDiagrama(_parametros.cloudUuid, *_documento, _controles,
                                           _parametros.politicaAlarmas, _parametros.politicaGraficas, _cache,
                                           _parametros.puedeVerAlarmas, _parametros.token, this);
    // After a reload the user may be on a screen other than the initial one, and the preloader is
    // told before it starts.
    if (_historial && !_historial->isEmpty())
        _precargador->setPantallaActual(_historial->last());
    if (_parametros.activo)
        _precargador->iniciar(this);
}

// Applies new parameters over the loaded document without reading it again. The old ones stay in
// antes to compare with: token and polling change in place, while alarms and preloader are rebuilt
// only when one of the values compared below has changed.
void DiagramaEnlaceVista::actualizar(Parametros nuevos)
{
    const Parametros antes = _parametros;
    // The old controller lets go of the view and the new one starts from the last announcement,
    // since _anunciar at the end sends only differences.
    if (antes.controlador != nuevos.controlador) {
        if (antes.controlador)
            antes.controlador->soltar(this);
        if (nuevos.controlador)
            nuevos.controlador->adjuntar(this, _accionesAsa(), _publicado);
    }
    _parametros = std::move(nuevos);
    const Parametros& p = _parametros;
    if (_controles) {
        _controles->setToken(p.token);
        _controles->setSondeoActivo(p.activo);
    }
    if (_alarmas)
        _alarmas->setActivo(p.activo);
    if (p.token != antes.token || p.puedeVerAlarmas != antes.puedeVerAlarmas ||
        p.cloudUuid != antes.cloudUuid || !(p.politicaAlarmas == antes.politicaAlarmas))
        _prepararAlarmasActivas(_compatible());
    // With the same token, permission and policies, going from active to inactive only pauses the
    // preloader. If the limit of minutes goes from 60 to 120, igual is false and a new preloader
    // is made, which starts only if the view is active.
    const bool igual = p.token == antes.token && p.puedeVerAlarmas == antes.puedeVerAlarmas &&
                       p.politicaAlarmas == antes.politicaAlarmas &&
                       p.politicaGraficas.minutosMax() == antes.politicaGraficas.minutosMax();
    if (igual) {
        if (p.activo != antes.activo && _precargador) {
            if (p.activo)
                _precargador->iniciar(this);
            else
                _precargador->pausar();
        }
    } else {
        _prepararPrecarga();
    }
    // Los paneles ya construidos toman el token, la política y los permisos nuevos.
    _fuentePaneles->fijar(_entornoPaneles());
    // The alarms object may be new, so the values are built again over it; the previous ones would
    // keep a QPointer that is now null and answer no alarm value.
    _valoresCambiados();
    _anunciar();
}

// A snapshot that does not follow later changes: when _parametros or _controles change,
// _fuentePaneles needs a fresh one through fijar, as actualizar and _construirVisor do.
EntornoPaneles DiagramaEnlaceVista::_entornoPaneles() const
{
    EntornoPaneles paneles;
    paneles.cloudUuid = _parametros.cloudUuid;
    paneles.token = _parametros.token;
    paneles.politicaAlarmas = _parametros.politicaAlarmas;
    paneles.puedeVerAlarmas = _parametros.puedeVerAlarmas;
    paneles.cache = _cache;
    paneles.controles = _controles;
    paneles.puedeEscribir = _parametros.puedeEscribir;
    paneles.abrirAlarma = _parametros.abrirAlarma;
    return paneles;
}

// Runs when the application becomes active. A load that failed or is still waiting starts again,
// and the number taken by cargar discards the earlier one. In the other states the document stays
// and only the values are refreshed, if the view is active.
void DiagramaEnlaceVista::alVolver()
{
    if (_estado == Estado::error || _estado == Estado::cargando) {
        cargar();
        return;
    }
    if (_parametros.activo && _controles)
        _controles->refrescar();
}

// Reanuda tras el editor; recarga solo si se publicó y la vista sigue viva.
QCoro::Task<> DiagramaEnlaceVista::abrirEditor()
{
    if (!_dependencias.abrirEditor)
        co_return;
    QPointer<DiagramaEnlaceVista> vivo(this);
    const bool publicado = co_await _dependencias.abrirEditor(this, _parametros.enlaceId, _parametros.titulo);
    // The view can be gone by the time the editor closes, and when nothing was published there is
    // nothing to reload.
    if (!publicado || !vivo)
        co_return;
    // Not awaited: this coroutine finishes while the reload goes on. The planning object is
    // refreshed only if something has already asked for it.
    cargar();
    if (_planificacion)
        _planificacion->refrescar();
}

// Editing stays possible after an error and on an empty link. It is ruled out while loading and
// with a document of a newer format, since the view cannot tell what it would be changing.
bool DiagramaEnlaceVista::puedeEditar() const
{
    return _parametros.esAdmin && !esMovil() && _estado != Estado::cargando &&
           _estado != Estado::incompatible;
}

DiagramaEnlaceController::Anuncio DiagramaEnlaceVista::_anuncio() const
{
    return {
        .puedeEditar = puedeEditar(), .vacio = _estado == Estado::vacio, .listo = _estado == Estado::listo};
}

namespace DiagramaEnlaceVistaAsa {

// Las acciones del asa, sobre la vista si sigue viva (sus argumentos van en la corrutina, no en la lambda).
QCoro::Task<> exportar(QPointer<DiagramaEnlaceVista> vista, QPointer<QWidget> contexto)
{
    if (vista && vista->exportador())
        co_await vista->exportador()->exportar(contexto);
}

QCoro::Task<> abrirEditor(QPointer<DiagramaEnlaceVista> vista)
{
    if (vista)
        co_await vista->abrirEditor();
}

} // namespace DiagramaEnlaceVistaAsa

DiagramaEnlaceController::Acciones DiagramaEnlaceVista::_accionesAsa()
{
    QPointer<DiagramaEnlaceVista> yo(this);
    DiagramaEnlaceController::Acciones acciones;
    acciones.exportar = [yo](QWidget* contexto) { return DiagramaEnlaceVistaAsa::exportar(yo, contexto); };
    acciones.abrirEditor = [yo] { return DiagramaEnlaceVistaAsa::abrirEditor(yo); };
    return acciones;
}

// A rebuild that leaves the three flags alike sends nothing. _publicado is stored even without a
// controller, because actualizar hands it to one that arrives later.
void DiagramaEnlaceVista::_anunciar()
{
    const DiagramaEnlaceController::Anuncio ahora = _anuncio();
    if (ahora == _publicado)
        return;
    _publicado = ahora;
    if (_parametros.controlador)
        _parametros.controlador->anunciar(this, ahora);
}

// Width over height of the screen shown: 1920 × 1080 gives about 1.78. The last screen of the
// history goes first; if the document does not have it, as can happen after an edit, the initial
// one is used. With no document, no screen or a height of zero or less, the default applies.
double DiagramaEnlaceVista::proporcion() const
{
    if (!_documento)
        return proporcionPorDefecto;
    const PantallaDiagrama* p = nullptr;
    if (_historial && !_historial->isEmpty())
        p = _documento->pantalla(_historial->last());
    if (!p)
        p = _documento->pantallaInicial();
    if (!p || p->tamano().height() <= 0)
        return proporcionPorDefecto;
    return p->tamano().width() / p->tamano().height();
}

void DiagramaEnlaceVista::_fijarEstado(Estado estado)
{
    _estado = estado;
    _reconstruir();
    const double destino = proporcion();
    if (_primeraProporcion && _documento) {
        _primeraProporcion = false;
        _animProporcion->detener();
        // Shown value and target are set together, so the first document appears at its own
        // proportion instead of growing from the default.
        _proporcionMostrada = _proporcionHasta = destino;
    } else if (std::abs(destino - _proporcionHasta) > 1e-9) {
        // Starts from the proportion on screen and not from the old target: interrupted halfway
        // from 1.5 to 2.0, the next animation leaves from 1.75 and the card does not jump.
        _proporcionDesde = _proporcionMostrada;
        _proporcionHasta = destino;
        _animProporcion->setValor(0);
        _animProporcion->adelante();
    }
    _colocar();
    _anunciar();
}

// Builds a notice with no parent; _reconstruir adds it to the layout of _contenido, which adopts
// it. clave becomes its object name, and the equal stretches at both ends keep the block centred
// in height.
QWidget* DiagramaEnlaceVista::_aviso(const QString& clave, QChar icono, const QString& titulo,
                                     const QString& texto, bool conReintentar)
{
    auto* w = new QWidget;
    w->setObjectName(clave);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(32, 32, 32, 32);
    col->setSpacing(0);
    col->addStretch(1);
    auto* i = new QLabel(QString(icono), w);
    i->setFont(IconoMaterial::fuente(56));
    i->setAlignment(Qt::AlignCenter);
    i->setStyleSheet(u"color: "_s + Tokens::css(TokensEnlaceDiagrama::iconoAviso) + u";"_s);
    col->addWidget(i);
    col->addSpacing(16);
    auto* t = new QLabel(titulo, w);
    t->setObjectName(u"tituloAviso"_s);
    t->setFont(Tokens::fuente(17, 700));
    t->setAlignment(Qt::AlignCenter);
    t->setWordWrap(true);
    t->setStyleSheet(u"color: "_s + Tokens::css(TokensEnlaceDiagrama::tituloAviso) + u";"_s);
    col->addWidget(t);
    col->addSpacing(6);
    auto* x = new QLabel(texto, w);
    x->setObjectName(u"textoAviso"_s);
    x->setFont(Tokens::fuente(14));
    x->setAlignment(Qt::AlignCenter);
    x->setWordWrap(true);
    x->setStyleSheet(u"color: "_s + Tokens::css(TokensEnlaceDiagrama::textoAviso) + u";"_s);
    col->addWidget(x);
    if (conReintentar) {
        col->addSpacing(16);
        auto* b = new QPushButton(
            QString(QChar(DiagramaEnlaceVistaInterno::iconoReintentar)) + u"  Reintentar"_s, w);
        b->setObjectName(u"reintentar"_s);
        b->setFlat(true);
        QFont f = Tokens::fuente(14, 600);
        // The label mixes text and an icon glyph, so the font lists both families: the text one
        // goes first and the glyph falls back to the icon one.
        f.setFamilies({f.family(), IconoMaterial::fuente(14).family()});
        b->setFont(f);
        b->setStyleSheet(u"QPushButton { color: "_s + Tokens::css(Tokens::rojoMarca) +
                         u"; border: none; padding: 6px 12px; }"_s);
        connect(b, &QPushButton::clicked, this, [this] { cargar(); });
        col->addWidget(b, 0, Qt::AlignHCenter);
    }
    col->addStretch(1);
    return w;
}

void DiagramaEnlaceVista::_reconstruir()
{
    using namespace DiagramaEnlaceVistaInterno;
    // Otro estado: el anterior se desvanece encima (entra el nuevo con salida cúbica, se va el viejo
    // con entrada); el mismo estado con datos nuevos se cambia sin fundido.
    const bool otroEstado = _estadoMostrado && *_estadoMostrado != _estado;
    // Updated after the comparison, which needs the old value. The constructor sets the loading
    // state and cargar sets it again; the second time the state is the same and nothing fades.
    _estadoMostrado = _estado;
    // The picture is taken before the child is deleted, as afterwards there would be nothing to
    // fade. With the container hidden or animations turned off the change is immediate.
    if (otroEstado && _hijo && _contenido->isVisible() && !Movimiento::instancia().animacionesDesactivadas())
        _desvanecer(_hijo->grab());
    // In the ready state the visor is inside _hijo and is deleted with it, so _visor has to be
    // cleared too.
    delete _hijo;
    _hijo = nullptr;
    _visor = nullptr;
    switch (_estado) {
    case Estado::cargando: {
        auto* w = new QWidget;
        w->setObjectName(u"cargando"_s);
        auto* col = new QVBoxLayout(w);
        QProgressBar* barra = barraCarga(w);
        barra->setStyleSheet(
            u"QProgressBar { border: none; background: "_s + Tokens::css(Tokens::rojoMarcaSuave) +
            u"; } QProgressBar::chunk { background: "_s + Tokens::css(Tokens::rojoMarca) + u"; }"_s);
        col->addStretch(1);
        col->addWidget(barra, 0, Qt::AlignCenter);
        col->addStretch(1);
        _hijo = w;
        break;
    }
    case Estado::vacio:
        _hijo = _aviso(u"vacio"_s, QChar(iconoPanel), u"Diagrama sin diseñar"_s,
                       u"Este enlace todavía no tiene ningún diagrama."_s, false);
        break;
    case Estado::incompatible:
        _hijo =
            _aviso(u"incompatible"_s, QChar(iconoActualizar), u"Actualiza la app"_s,
                   u"Este diagrama se creó con una versión más reciente de la aplicación. Actualízala para "
                   u"poder verlo."_s,
                   false);
        break;
    case Estado::error:
        _hijo = _aviso(u"error"_s, QChar(iconoSinNube), u"No se pudo cargar el diagrama"_s,
                       u"Comprueba la conexión e inténtalo de nuevo."_s, true);
        break;
    case Estado::listo:
        _construirVisor();
        break;
    }
    if (_hijo)
        _contenido->layout()->addWidget(_hijo);
    // The child just added would be stacked above the fading picture and hide it, so the picture
    // is put back on top.
    if (_saliente)
        _saliente->raise();
}

// Lays a picture of the old child over the new one and takes it from opaque to transparent. A fade
// still running is deleted first, together with its animation, which is its child. The label is
// outside the layout, so its geometry is set by hand, and it lets mouse events through to the
// child below.
void DiagramaEnlaceVista::_desvanecer(const QPixmap& imagen)
{
    delete _saliente;
    auto* saliente = new QLabel(_contenido);
    saliente->setObjectName(u"fundidoEstado"_s);
    saliente->setAttribute(Qt::WA_TransparentForMouseEvents);
    saliente->setPixmap(imagen);
    saliente->setGeometry(_contenido->rect());
    auto* opacidad = new QGraphicsOpacityEffect(saliente);
    saliente->setGraphicsEffect(opacidad);
    auto* fundido = new Animacion(std::chrono::milliseconds(duracionFundidoMs), saliente);
    fundido->setCurva(Curva::entrada());
    connect(fundido, &Animacion::cambiado, opacidad, [opacidad](double t) { opacidad->setOpacity(1 - t); });
    // Cleared only if it is still this label, as a later fade may have put another in _saliente.
    // The signal comes from an animation owned by the label, hence deleteLater and not a direct
    // delete.
    connect(fundido, &Animacion::terminada, this, [this, saliente] {
        if (_saliente == saliente)
            _saliente = nullptr;
        saliente->deleteLater();
    });
    saliente->show();
    _saliente = saliente;
    fundido->adelante();
}

// Builds the visor with a context of callbacks that are called long after this method returns.
// They keep a QPointer to the view and look up its members on each call, so when _valoresCambiados
// replaces _valores the same screen reads the new ones without being rebuilt.
void DiagramaEnlaceVista::_construirVisor()
{
    QPointer<DiagramaEnlaceVista> vivo(this);
    _valores = std::make_shared<ValoresVivos>(
        _alarmas ? ValoresVivos::LectorAlarmas(
                       [a = QPointer<AlarmasActivasDiagrama>(_alarmas)](const ReferenciaParametro& r) {
                           return a ? a->valor(r) : std::nullopt;
                       })
                 : ValoresVivos::LectorAlarmas(),
        _controles, *_documento);

    ContextoDiagrama c;
    c.datosVivos = true;
    c.valor = [vivo](const ReferenciaParametro& r) -> std::optional<double> {
        return vivo && vivo->_valores ? vivo->_valores->valor(r) : std::nullopt;
    };
    c.texto = [vivo](const ReferenciaParametro& r, std::optional<int> decimales) -> std::optional<QString> {
        return vivo && vivo->_valores ? vivo->_valores->texto(r, decimales, true) : std::nullopt;
    };
    if (_controles) {
        c.construirParametro = constructorVistasValor(_controles, [vivo](const ElementoParametro& e) {
            CalculadoVivo::Datos d;
            if (!vivo || !vivo->_valores || !e.calculadoId())
                return d;
            const auto r = ReferenciaParametro::deCalculado(*e.calculadoId());
            d.texto = vivo->_valores->texto(r, e.decimales(), e.mostrarUnidad());
            d.valor = vivo->_valores->valor(r);
            // Loading covers both a read in progress and the time before the first one completes.
            d.cargando = vivo->_controles && (vivo->_controles->cargando() || !vivo->_controles->cargado());
            return d;
        });
        c.alPulsarParametro = [vivo](const ElementoParametro& e) -> std::function<void()> {
            return vivo ? vivo->_accionParametro(e) : std::function<void()>();
        };
        // Tells how a parameter may be written, "comando" or "valor", or nothing if it cannot be
        // written at this moment. A write already in flight takes part in the decision, so the
        // answer can change between calls.
        c.tipoEscritura = [vivo](const ReferenciaParametro& r) -> std::optional<QString> {
            if (!vivo || !vivo->_controles || !r.esDelCloud())
                return std::nullopt;
            ControlesController* cc = vivo->_controles;
            const ControlDravium* control = cc->control(r.controlUuid());
            const ParametroControl* p = cc->parametro(r.controlUuid(), r.parametroId());
            const bool enVuelo = p && cc->escribiendo(r.controlUuid(), r.parametroId());
            if (!control || !p ||
                !puedeEscribirParametro(control, enVuelo, p, vivo->_parametros.puedeEscribir))
                return std::nullopt;
            return p->categoria == CategoriaParametro::comando ? u"comando"_s : u"valor"_s;
        };
        c.escribirDesdePagina = [vivo](const ReferenciaParametro& r, double valor,
                                       std::function<void(bool)> hecho) {
            // hecho gets false even when the view is gone, so whoever waits for the result is not
            // left waiting.
            if (!vivo) {
                if (hecho)
                    hecho(false);
                return;
            }
            vivo->_escribirDesdePagina(r, valor, std::move(hecho));
        };
    }

    // This load may have replaced the parameter controller, so the panels' environment is renewed
    // before the new screen creates its panels.
    _fuentePaneles->fijar(_entornoPaneles());
    c.construirAlarmas = constructorHistorialAlarmas(_fuentePaneles);
    c.construirAjustes = constructorAjustes(_fuentePaneles);

    // Cada gráfica de la pantalla lleva su histórico, sus puntos vivos y sus notas.
    c.construirGrafica = [vivo, documento = std::make_shared<const Diagrama>(*_documento)](
                             const ElementoDiagrama& e) -> std::unique_ptr<NodoDiagrama> {
        if (!vivo || e.clase() != TipoElemento::grafica)
            return nullptr;
        auto elemento = std::static_pointer_cast<const ElementoGrafica>(e.conMarco(e.marco()));
        GraficaDiagramaViva::Entradas entradas;
        entradas.elemento = elemento;
        // One copy of the document, made with the callback, is shared by the charts of this visor;
        // they keep it even if a reload replaces _documento.
        entradas.documento = documento;
        entradas.enlaceId = vivo->_parametros.enlaceId;
        entradas.controles = vivo->_controles;
        entradas.valor = [vivo](const ReferenciaParametro& r) -> std::optional<double> {
            return vivo && vivo->_valores ? vivo->_valores->valor(r) : std::nullopt;
        };
        entradas.unidad = [vivo](const ReferenciaParametro& r) {
            return vivo && vivo->_valores ? vivo->_valores->unidad(r) : QString();
        };
        entradas.politica = vivo->_parametros.politicaGraficas;
        entradas.precarga = vivo->_cache;
        auto* notas = vivo->_datos->crearNotas();
        auto viva = std::make_unique<GraficaDiagramaViva>(std::move(entradas), notas);
        // The notes become a child of the chart that uses them, so they are destroyed with it.
        notas->setParent(viva.get());
        return std::make_unique<GraficaDiagramaNodo>(std::move(elemento), std::move(viva), true);
    };

    // Cada elemento de conexión comprueba con la instalación, el token y el permiso de alarmas del visor, y
    // los toma otra vez cuando cambian sin rehacer la pantalla.
    c.construirConexion = [fuente = QPointer<FuentePaneles>(_fuentePaneles)](
                              const ElementoDiagrama& e) -> std::unique_ptr<NodoDiagrama> {
        if (!fuente || e.clase() != TipoElemento::conexion)
            return nullptr;
        // The same function makes the first inputs and the later ones, so both take the same
        // fields from the environment.
        const auto entradasDe = [](std::shared_ptr<const ElementoConexion> elemento,
                                   const EntornoPaneles& n) {
            ConexionDiagramaController::Entradas entradas;
            entradas.elemento = std::move(elemento);
            entradas.cloudUuid = n.cloudUuid;
            entradas.token = n.token;
            entradas.verAlarmas = n.puedeVerAlarmas;
            return entradas;
        };
        auto elemento = std::static_pointer_cast<const ElementoConexion>(e.conMarco(e.marco()));
        auto nodo = std::make_unique<ConexionDiagrama>(entradasDe(elemento, fuente->entorno()), true);
        ConexionDiagramaController* estado = nodo->estado();
        // estado is the context of the connection, which therefore ends when that controller is
        // destroyed. The lambda shares ownership of the element, so it can build new inputs at a
        // later time.
        QObject::connect(fuente, &FuentePaneles::cambiado, estado, [estado, fuente, elemento, entradasDe] {
            if (fuente)
                estado->nuevasEntradas(entradasDe(elemento, fuente->entorno()));
        });
        return nodo;
    };

    // Cada elemento de diagnóstico pasa con la instalación, el token y el permiso de alarmas del visor, y los
    // toma otra vez cuando cambian sin rehacer la pantalla.
    c.construirDiagnostico = [fuente = QPointer<FuentePaneles>(_fuentePaneles)](
                                 const ElementoDiagrama& e) -> std::unique_ptr<NodoDiagrama> {
        if (!fuente || e.clase() != TipoElemento::diagnostico)
            return nullptr;
        const auto entradasDe = [](std::shared_ptr<const ElementoDiagnostico> elemento,
                                   const EntornoPaneles& n) {
            DiagnosticoDiagramaController::Entradas entradas;
            entradas.elemento = std::move(elemento);
            entradas.cloudUuid = n.cloudUuid;
            entradas.token = n.token;
            entradas.verAlarmas = n.puedeVerAlarmas;
            return entradas;
        };
        auto elemento = std::static_pointer_cast<const ElementoDiagnostico>(e.conMarco(e.marco()));
        auto nodo = std::make_unique<DiagnosticoDiagrama>(entradasDe(elemento, fuente->entorno()), true);
        DiagnosticoDiagramaController* estado = nodo->estado();
        // Bound to estado as well: the node can vanish with its screen while the source lives on
        // with the view.
        QObject::connect(fuente, &FuentePaneles::cambiado, estado, [estado, fuente, elemento, entradasDe] {
            if (fuente)
                estado->nuevasEntradas(entradasDe(elemento, fuente->entorno()));
        });
        return nodo;
    };

    // Cada elemento del tiempo lee la previsión de su lugar, con la lectura interior de los valores del
    // visor.
    c.construirTiempo = [vivo](const ElementoDiagrama& e) -> std::unique_ptr<NodoDiagrama> {
        if (!vivo || e.clase() != TipoElemento::tiempo)
            return nullptr;
        TiempoDiagramaController::Entradas entradas;
        // The cast holds because the class was checked just above; the result is a copy that the
        // inputs keep, independent of the element received.
        entradas.elemento = std::static_pointer_cast<const ElementoTiempo>(e.conMarco(e.marco()));
        entradas.interactivo = true;
        entradas.valorDe = [vivo](const ReferenciaParametro& r) -> std::optional<double> {
            return vivo && vivo->_valores ? vivo->_valores->valor(r) : std::nullopt;
        };
        entradas.textoDe = [vivo](const ReferenciaParametro& r,
                                  std::optional<int> decimales) -> std::optional<QString> {
            return vivo && vivo->_valores ? vivo->_valores->texto(r, decimales, true) : std::nullopt;
        };
        return std::make_unique<TiempoDiagrama>(std::move(entradas));
    };

    // Cada página HTML se lee de la biblioteca del controlador y escribe por la escritura del visor.
    if (!_bibliotecaHtml)
        _bibliotecaHtml = _datos->bibliotecaHtml();
    // Taken before construirHtml is set, so this copy holds the other callbacks but not that one.
    // If the context captured by the lambda contained the lambda itself, the shared pointers would
    // form a cycle that nothing frees.
    auto contextoHtml = std::make_shared<const ContextoDiagrama>(c);
    c.construirHtml = [vivo, contextoHtml](const ElementoDiagrama& e) -> std::unique_ptr<NodoDiagrama> {
        if (!vivo || e.clase() != TipoElemento::html)
            return nullptr;
        HtmlDiagrama::Entradas entradas;
        entradas.elemento = std::static_pointer_cast<const ElementoHtml>(e.conMarco(e.marco()));
        entradas.repositorio = vivo->_bibliotecaHtml;
        entradas.interactivo = entradas.elemento->interactivo();
        // Size of the frame with the origin at zero: a frame of 300 × 200 placed at (50, 80) gives
        // (0, 0, 300, 200).
        const QRectF rect(QPointF(), e.marco().rect().size());
        // Los datos de partida, con las consultas del visor; después llegan con cada actualización.
        return std::make_unique<HtmlDiagrama>(rect, std::move(entradas), *contextoHtml);
    };

    DiagramaVisor::Parametros p;
    p.diagrama = *_documento;
    // A plain pointer to an object owned by the view, which is why the destructor deletes the
    // visor before its members go.
    p.exportador = _exportador.get();
    p.contexto = std::move(c);
    p.fondo = QColor::fromRgba(Tokens::blanco);
    // The history is kept across reloads, so after publishing from the editor the visor receives
    // the screens that were open.
    p.pantallasIniciales = _historial;
    p.archivos = _datos->lectorArchivos();
    p.alCambiarHistorial = [vivo](const QStringList& h) {
        if (vivo)
            vivo->_alCambiarHistorial(h);
    };
    // The visor goes inside the planning wrapper, and the wrapper is what the layout holds;
    // deleting _hijo removes both.
    auto* ambito = new PlanificacionDiagrama(planificacion());
    ambito->setObjectName(u"listo"_s);
    _visor = new DiagramaVisor(std::move(p), ambito);
    _visor->setObjectName(u"visorEnlace"_s);
    ambito->layout()->addWidget(_visor);
    _hijo = ambito;
}

// An empty function means the parameter has no touch action: it is computed, the diagram does not
// offer to write it, or there is no controller.
std::function<void()> DiagramaEnlaceVista::_accionParametro(const ElementoParametro& e)
{
    // La acción se decide al tocar: el controlador carga y cambia después de construirse la pantalla. Un
    // valor que el diagrama ofrece cambiar y este usuario no puede, al tocarlo dice por qué.
    if (e.calculadoId() || !e.permitirEscritura() || !_controles)
        return {};
    // The element received is only borrowed, and the action runs later, so it carries its own
    // copy.
    auto elemento = std::static_pointer_cast<const ElementoParametro>(e.conMarco(e.marco()));
    QPointer<DiagramaEnlaceVista> vivo(this);
    return [vivo, elemento] {
        if (!vivo || !vivo->_controles)
            return;
        ControlesController* cc = vivo->_controles;
        const ControlDravium* control = cc->control(elemento->controlUuid());
        const ParametroControl* p = cc->parametro(elemento->controlUuid(), elemento->parametroId());
        const bool enVuelo = p && cc->escribiendo(elemento->controlUuid(), elemento->parametroId());
        // When writing is not possible, the reason is shown if there is one and the action ends;
        // control and p are dereferenced only past this check.
        if (!parametroEscribible(control, *elemento, enVuelo, p, vivo->_parametros.puedeEscribir)) {
            if (const QString porque =
                    motivoSinEscritura(control, enVuelo, p, vivo->_parametros.puedeEscribir, cc->error());
                !porque.isEmpty())
                SnackBarUtils::mostrar(vivo, porque, QString(QChar(DiagramaEnlaceVistaInterno::candado)),
                                       QColor::fromRgba(TokensEnlaceDiagrama::sinPermiso), 5000ms);
            return;
        }
        escribirParametroDesdeDiagrama(vivo, *control, cc, elemento, *p);
    };
}

// Reanuda tras la escritura de la página; `hecho` recibe el resultado aunque la vista se haya ido.
QCoro::Task<> DiagramaEnlaceVista::_escribirDesdePagina(ReferenciaParametro referencia, double valor,
                                                        std::function<void(bool)> hecho)
{
    // Stays false until a write says otherwise, so an unknown control, a reference that is not of
    // the cloud or a lack of permission also end in hecho with false.
    bool resultado = false;
    ControlesController* cc = _controles;
    const ControlDravium* control =
        cc && referencia.esDelCloud() ? cc->control(referencia.controlUuid()) : nullptr;
    const ParametroControl* p =
        control ? cc->parametro(referencia.controlUuid(), referencia.parametroId()) : nullptr;
    const bool enVuelo = p && cc->escribiendo(referencia.controlUuid(), referencia.parametroId());
    if (control && p && puedeEscribirParametro(control, enVuelo, p, _parametros.puedeEscribir)) {
        // Copied because the controller can refresh or be replaced while the write waits, which
        // could leave both pointers with nothing behind them.
        const ControlDravium equipo = *control;
        const ParametroControl parametro = *p;
        resultado = co_await escribirValorDesdePagina(this, equipo, cc, parametro, valor);
    }
    // After the wait only locals and arguments are used. They live in the coroutine frame, so this
    // works with the view already destroyed.
    if (hecho)
        hecho(resultado);
}

void DiagramaEnlaceVista::_valoresCambiados()
{
    if (!_visor || !_documento)
        return;
    // Los valores que el cloud no da (rechaza el acceso, no está...) se quedan en "—": se dice por qué,
    // una vez, con el motivo del cloud.
    if (_controles && _controles->error()) {
        // One notice per run of errors: ten failed refreshes in a row show it once, and a load
        // completed without error arms it again.
        if (!_rechazoAnunciado) {
            _rechazoAnunciado = true;
            const MotivoErrorDravium motivo = _controles->error()->motivo;
            SnackBarUtils::mostrar(this, motivo.titulo() + u". "_s + motivo.explicacion(),
                                   QString(QChar(Iconos::errorContorno.codigo())),
                                   QColor::fromRgba(Tokens::rojoMarca), 5000ms);
        }
    } else if (_controles && _controles->cargado()) {
        _rechazoAnunciado = false;
    }
    // A new object replaces the old one before the visor is told, because its callbacks read
    // _valores at the moment they are called.
    _valores = std::make_shared<ValoresVivos>(
        _alarmas ? ValoresVivos::LectorAlarmas(
                       [a = QPointer<AlarmasActivasDiagrama>(_alarmas)](const ReferenciaParametro& r) {
                           return a ? a->valor(r) : std::nullopt;
                       })
                 : ValoresVivos::LectorAlarmas(),
        _controles, *_documento);
    _visor->valoresCambiados();
}

void DiagramaEnlaceVista::_alCambiarHistorial(const QStringList& historial)
{
    // Measured before _historial changes, since proporcion depends on its last entry. Going from a
    // 16:9 screen to a 4:3 one compares 1.78 with 1.33 and animates; between two of 16:9 nothing
    // moves.
    const double antes = proporcion();
    _historial = historial;
    if (!historial.isEmpty() && _precargador)
        _precargador->setPantallaActual(historial.last());
    if (std::abs(proporcion() - antes) > 1e-9) {
        QPointer<DiagramaEnlaceVista> vivo(this);
        // Left for a later turn of the event loop, so the card is not resized while the visor is
        // still inside its history change. The target is read then, so several quick changes end
        // at the last screen.
        QTimer::singleShot(0, this, [vivo] {
            if (!vivo)
                return;
            vivo->_proporcionDesde = vivo->_proporcionMostrada;
            vivo->_proporcionHasta = vivo->proporcion();
            vivo->_animProporcion->setValor(0);
            vivo->_animProporcion->adelante();
        });
    }
}

// The margin depends on the window, while the card is fitted inside this widget. In a window 1000
// wide with the widget at 800 × 600, the margin is 16, the box 768 × 568, and a proportion of 2
// gives 768 × 384.
QRect DiagramaEnlaceVista::rectTarjeta() const
{
    const int m = margenPara(window() ? window()->size() : size());
    const QRectF caja = QRectF(rect()).adjusted(m, m, -m, -m);
    return DiagramaEnlaceVistaInterno::ajustar(caja, _proporcionMostrada).toAlignedRect();
}

// Runs on each animation step and each resize. The mask uses the coordinates of _contenido, so it
// starts at zero, and it clips the child to the rounded corners. update repaints the background
// and shadows, which this widget draws around the card.
void DiagramaEnlaceVista::_colocar()
{
    const QRect r = rectTarjeta();
    _contenido->setGeometry(r);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(QPointF(0, 0), r.size()), DiagramaEnlaceVistaInterno::radio,
                         DiagramaEnlaceVistaInterno::radio);
    _contenido->setMask(QRegion(forma.toFillPolygon().toPolygon()));
    update();
}

void DiagramaEnlaceVista::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    _colocar();
}

void DiagramaEnlaceVista::paintEvent(QPaintEvent*)
{
    using namespace DiagramaEnlaceVistaInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor::fromRgba(TokensEnlaceDiagrama::fondo));
    const QRectF r = rectTarjeta();
    // Dos sombras: una lejana y difusa (desplazada 10, desenfoque 24) y otra cercana (2, 6).
    const auto sombra = [&](QRgb color, double dy, double desenfoque) {
        // Six translucent layers, each larger than the one before, imitate a blur. With a blur of
        // 24 they grow by 2, 4 and so on up to 12, each with a sixth of the alpha. Next to the
        // card they overlap, and at the outer edge only the largest remains, so the shadow fades
        // outwards.
        const int pasos = 6;
        QColor c = QColor::fromRgba(color);
        const double alfa = c.alphaF() / pasos;
        for (int i = 0; i < pasos; ++i) {
            const double crecer = desenfoque / 2 * (i + 1) / pasos;
            QPainterPath s;
            s.addRoundedRect(r.translated(0, dy).adjusted(-crecer, -crecer, crecer, crecer), radio + crecer,
                             radio + crecer);
            c.setAlphaF(static_cast<float>(alfa));
            p.fillPath(s, c);
        }
    };
    sombra(TokensEnlaceDiagrama::sombraLejana, 10, 24);
    sombra(TokensEnlaceDiagrama::sombraCercana, 2, 6);
    QPainterPath forma;
    forma.addRoundedRect(r, radio, radio);
    // Painted last, so the card covers the part of the shadows that falls under it.
    p.fillPath(forma, QColor::fromRgba(Tokens::blanco));
}

bool DiagramaEnlaceVista::eventFilter(QObject* objeto, QEvent* evento)
{
    return QWidget::eventFilter(objeto, evento);
}
