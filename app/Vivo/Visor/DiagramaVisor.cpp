/*
 * Keeps the list of visited screens and draws its last entry in a single canvas, with the layers
 * for an open file, a 3D tour and the export notice stacked above it. Button presses, irA and
 * volverA all end in _navegar, which replaces the history, tells the listeners, drops the zoom and
 * hands over to _mostrarActual; departures with an exit animation get there only after a wait. The
 * canvas's mouse and wheel events pass through eventFilter first, which turns them into zoom,
 * drag, badge taps or help. The coroutines hold a QPointer to the viewer and check it after a wait
 * before touching members again.
 */
#include "DiagramaVisor.h"

#include "CapaArchivoBoton.h"
#include "DialogoContrasena.h"
#include "DuracionesPantalla.h"
#include "ParametroVivo.h"
#include "Vivo/Exportar/AvisoGrabacion.h"
#include "ZoomVisor.h"

#include "Diagrama/Contenedores/AmbitoContenedores.h"
#include "Diagrama/Documento/CatalogoTipos.h"
#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Escena/ElementoDiagramaWidget.h"
#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Diagrama/Escena/PintoresTipos.h"
#include "Diagrama/Visor3D/TokensVisorDiagrama.h"
#include "Kit/Tokens.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <atomic>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcDiagramaVisor, "DiagramaVisor")

namespace DiagramaVisorInterno {

// Each viewer takes one number in its constructor and uses it to attach to and release from the
// exporter. Counting starts at 1, so the first viewer gets 1 and the next gets 2.
std::atomic<quint64> siguienteClave{1};
// Paso de la rueda: 120 de ángulo por muesca son 100 de desplazamiento.
constexpr double desplazamientoPorMuesca = 100.0;
constexpr double anguloPorMuesca = 120.0;
// Píxeles que el puntero tiene que moverse pulsado para que sea un arrastre y no un toque.
constexpr double umbralArrastre = 6.0;

// Builds a hidden full-cover layer with a centred text and a close button. The label comes back
// through `texto` but belongs to the layer, so it dies with it. The layer is also the context of
// the connection, so `cerrar` is not called once the layer is gone.
QWidget* capa(QWidget* padre, QLabel*& texto, const QString& nombre, std::function<void()> cerrar)
{
    auto* w = new QWidget(padre);
    w->setObjectName(nombre);
    w->setAttribute(Qt::WA_StyledBackground);
    // The #name selector keeps the background on the layer itself; without it the label and the
    // button would inherit it.
    w->setStyleSheet(u"#"_s + nombre + u" { background: "_s + Tokens::css(TokensVisorDiagrama::fondoCapa) +
                     u"; }"_s);
    auto* columna = new QVBoxLayout(w);
    texto = new QLabel(w);
    texto->setAlignment(Qt::AlignCenter);
    texto->setStyleSheet(u"color: "_s + Tokens::css(Tokens::blanco) + u"; font-size: 16px;"_s);
    columna->addStretch(1);
    columna->addWidget(texto);
    auto* boton = new QPushButton(u"Cerrar"_s, w);
    boton->setObjectName(nombre + u"Cerrar"_s);
    QObject::connect(boton, &QPushButton::clicked, w, std::move(cerrar));
    columna->addWidget(boton, 0, Qt::AlignHCenter);
    columna->addStretch(1);
    w->hide();
    return w;
}

// La ayuda del nodo más hondo bajo el punto (coordenadas propias de `nodo`) que tenga alguna.
QString ayudaDe(const NodoDiagrama& nodo, QPointF local)
{
    // Children are tried from last to first, so where two overlap the later one answers.
    for (auto h = nodo.hijos().rbegin(); h != nodo.hijos().rend(); ++h) {
        bool invertible = false;
        // A transform that cannot be inverted, such as a scale of 0, has no local point to test,
        // so that child is skipped.
        const QPointF enHijo = (*h)->transformacion().inverted(&invertible).map(local);
        if (!invertible || !(*h)->acierta(enHijo))
            continue;
        // A child that is hit but has no help does not end the search: its earlier siblings are
        // tried next, and the node itself comes last.
        if (QString ayuda = ayudaDe(**h, enHijo); !ayuda.isEmpty())
            return ayuda;
    }
    return nodo.ayudaEn(local);
}

} // namespace DiagramaVisorInterno

// The construction order matters: _hojas goes into the context, the context goes into the canvas,
// and attaching the exporter at the end lays out the canvas and both layers, so they must exist by
// then. Without a clock of its own the viewer uses Reloj::actual().
DiagramaVisor::DiagramaVisor(Parametros parametros, QWidget* padre, Reloj* reloj)
    : QWidget(padre), _parametros(std::move(parametros)), _reloj(reloj ? reloj : &Reloj::actual()),
      _claveExportacion(DiagramaVisorInterno::siguienteClave++)
{
    using namespace DiagramaVisorInterno;
    const Diagrama& d = _parametros.diagrama;
    // Starting ids that the document does not contain are dropped: {a, x, b} without a screen x
    // starts as {a, b}. If none is left, the history starts at the document's initial screen.
    if (_parametros.pantallasIniciales)
        for (const QString& id : *_parametros.pantallasIniciales)
            if (d.pantalla(id))
                _historial.append(id);
    if (_historial.isEmpty() && d.pantallaInicial())
        _historial.append(d.pantallaInicial()->id());

    _hojas = new ControladorHojas(this);
    _contexto = _construirContexto();
    const PantallaDiagrama* actual = pantallaActual();
    // With no screen to show, the canvas still exists, holding an empty screen and hidden, so the
    // other methods can use _lienzo without a null check.
    _lienzo = new PantallaDiagramaWidget(actual ? *actual : PantallaDiagrama(), _contexto, this, _reloj);
    _lienzo->usarFases();
    _lienzo->setObjectName(u"lienzoVisor"_s);
    _lienzo->installEventFilter(this);
    _lienzo->setVisible(actual != nullptr);
    _mostradaId = actual ? actual->id() : QString();

    _pendiente = new Temporizador(this, _reloj);
    _pendiente->setUnaVez(true);
    connect(_pendiente, &Temporizador::disparado, this, [this] {
        // The action is moved out and the field emptied before it runs, because navigating calls
        // listeners that may schedule another action; that one must not be overwritten or
        // destroyed midway.
        auto accion = std::move(_accionPendiente);
        _accionPendiente = nullptr;
        if (accion)
            accion();
    });

    _capaArchivo = new QWidget(this);
    _capaArchivo->setObjectName(u"capaArchivo"_s);
    _capaArchivo->hide();
    _capaRecorrido = capa(this, _textoRecorrido, u"capaRecorrido"_s, [this] { cerrarRecorrido(); });
    setMinimumSize(64, 64);
    _adjuntarExportador();
}

DiagramaVisor::~DiagramaVisor()
{
    // The exporter is held by a QPointer, so this is skipped if it was destroyed before the
    // viewer.
    if (_parametros.exportador)
        _parametros.exportador->soltar(_claveExportacion);
    _cancelarPendiente();
}

// Starts from the caller's context and replaces only the hooks the viewer must answer itself; the
// rest passes through unchanged.
ContextoDiagrama DiagramaVisor::_construirContexto()
{
    ContextoDiagrama c = _parametros.contexto;
    // The callbacks may be copied along with the context and outlive the viewer, so they hold a
    // QPointer instead of `this`. Once the viewer is gone, presses and tours do nothing and
    // `bloqueado` answers true.
    QPointer<DiagramaVisor> vivo(this);
    c.alPulsarBoton = [vivo](const AccionBoton& accion, const std::optional<ContrasenaBoton>& contrasena) {
        if (vivo)
            vivo->pulsarBoton(accion, contrasena);
    };
    c.bloqueado = [vivo](const ContrasenaBoton& contrasena) { return !vivo || vivo->bloqueado(contrasena); };
    c.abrirRecorrido = [vivo](const AperturaRecorrido& apertura) {
        if (vivo)
            vivo->abrirRecorrido(apertura);
    };
    c.interactivo = true;
    c.edicion = false;
    c.ambitoContenedores = AmbitoContenedores::fabrica(_hojas);
    return c;
}

// Falls back to the initial screen when the history is empty or its last id is not in the
// document, and returns null if there is no initial screen either. The result comes from the
// stored document, which fijarDiagrama replaces, so ask again instead of keeping it across a wait.
const PantallaDiagrama* DiagramaVisor::pantallaActual() const
{
    const Diagrama& d = _parametros.diagrama;
    if (!_historial.isEmpty())
        if (const auto* p = d.pantalla(_historial.last()))
            return p;
    return d.pantallaInicial();
}

QString DiagramaVisor::pantallaActualId() const
{
    const auto* p = pantallaActual();
    return p ? p->id() : QString();
}

std::chrono::milliseconds DiagramaVisor::_duracionTransicion() const
{
    const Diagrama& d = _parametros.diagrama;
    if (d.transicion() == TransicionPantallas::ninguna)
        return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(duracionTransicionMs(d.velocidad()));
}

// Locks are tracked by fingerprint, not by button: remembering one password opens every button
// whose password has the same fingerprint, for as long as this viewer lives.
bool DiagramaVisor::bloqueado(const ContrasenaBoton& contrasena) const
{
    return !_desbloqueadas.contains(contrasena.huella());
}

void DiagramaVisor::_mostrarActual(bool animar)
{
    const PantallaDiagrama* p = pantallaActual();
    _lienzo->setVisible(p != nullptr);
    if (!p) {
        _mostradaId.clear();
        return;
    }
    const Diagrama& d = _parametros.diagrama;
    // Compared before _mostradaId is updated. Redrawing the screen already shown, for instance to
    // refresh its padlocks, therefore runs no transition even when `animar` is true.
    const bool otra = p->id() != _mostradaId;
    _lienzo->cambiarPantalla(*p, animar && otra ? d.transicion() : TransicionPantallas::ninguna,
                             d.velocidad(), _atras);
    _mostradaId = p->id();
    // The new screen may have other proportions, so the canvas box is fitted again before the zoom
    // is worked out from the same size.
    _colocarCapas();
    _aplicarZoom();
}

// Replaces the whole history and shows its last screen. The callback and the signal run before the
// canvas changes, so listeners see the new history while the old screen is still drawn.
void DiagramaVisor::_navegar(QStringList lista, bool atras)
{
    // Ends the exit phase; until this is cleared, _alPulsarBoton ignores presses.
    _saliendo = false;
    _atras = atras;
    _historial = std::move(lista);
    if (_parametros.alCambiarHistorial)
        _parametros.alCambiarHistorial(_historial);
    emit historialCambiado(_historial);
    _zoom = QTransform();
    // A drag in progress remembers the zoom it began with and would bring it back on the new
    // screen at the next mouse move.
    _arrastre.reset();
    _mostrarActual(true);
}

// Leaves _saliendo as it is. irA and volverA call _navegar right afterwards, which clears it;
// cancelling alone during an exit would leave the buttons ignored.
void DiagramaVisor::_cancelarPendiente()
{
    _pendiente->detener();
    _accionPendiente = nullptr;
}

// Navigates at once if the shown screen has no exit time. Otherwise it starts the exit and leaves
// the navigation to the timer: an exit of 300 ms navigates after 340 ms, with margenSalida added.
void DiagramaVisor::_navegarTrasSalida(QStringList lista, bool atras)
{
    const PantallaDiagrama* mostrada =
        _historial.isEmpty() ? nullptr : _parametros.diagrama.pantalla(_historial.last());
    // Con «Reducir movimiento» no hay salidas que esperar.
    const bool quieto = Movimiento::instancia().animacionesDesactivadas();
    const auto salida = mostrada && !quieto ? duracionSalida(*mostrada) : std::chrono::milliseconds(0);
    if (salida.count() <= 0) {
        _navegar(std::move(lista), atras);
        return;
    }
    _saliendo = true;
    _lienzo->salir();
    // The lambda is mutable so that the captured list can be moved into _navegar.
    _accionPendiente = [this, lista = std::move(lista), atras]() mutable {
        _navegar(std::move(lista), atras);
    };
    _pendiente->iniciar(salida + margenSalida);
}

// The returned task is dropped on purpose: the coroutine starts at once and keeps running without
// it. It takes its arguments by value, so the caller's references need not last while the dialog
// is open.
void DiagramaVisor::pulsarBoton(const AccionBoton& accion, const std::optional<ContrasenaBoton>& contrasena)
{
    _alPulsarBoton(accion, contrasena);
}

// Reanuda tras el diálogo de la contraseña solo si el visor sigue vivo.
QCoro::Task<> DiagramaVisor::_alPulsarBoton(AccionBoton accion, std::optional<ContrasenaBoton> contrasena)
{
    // One departure or one password dialog at a time; presses that arrive meanwhile are dropped,
    // not queued.
    if (_saliendo || _pidiendo)
        co_return;
    const Diagrama& d = _parametros.diagrama;
    if (contrasena && bloqueado(*contrasena)) {
        // Name shown in the dialog: the target screen or the file. It stays empty for going back
        // or when the target screen is not found.
        std::optional<QString> nombre;
        if (accion.tipo() == TipoAccionBoton::irAPantalla && accion.pantallaId()) {
            if (const auto* p = d.pantalla(*accion.pantallaId()))
                nombre = p->nombre();
        } else if (accion.tipo() == TipoAccionBoton::abrirArchivo && accion.archivo()) {
            nombre = accion.archivo()->nombre();
        }
        const bool paraAbrir = accion.tipo() == TipoAccionBoton::abrirArchivo;
        const ContrasenaBoton pedida = *contrasena;
        QPointer<DiagramaVisor> vivo(this);
        _pidiendo = true;
        const bool aceptada = co_await pedirContrasenaBoton(this, pedida, nombre, paraAbrir);
        // The viewer can be destroyed while the dialog is open, so no member may be touched before
        // this check, not even _pidiendo.
        if (!vivo)
            co_return;
        _pidiendo = false;
        if (!aceptada)
            co_return;
        // Without `recordar`, the accepted password serves only this press and the next one asks
        // again.
        if (pedida.recordar()) {
            _desbloqueadas.insert(pedida.huella());
            // Los candados de la pantalla pasan a abiertos.
            _mostrarActual(false);
        }
    }
    switch (accion.tipo()) {
    case TipoAccionBoton::abrirArchivo:
        if (accion.archivo())
            _abrirArchivo(*accion.archivo(), accion.modoVisor());
        co_return;
    case TipoAccionBoton::volver:
        // Going back needs a previous entry: {a, b, c} becomes {a, b}, while {a} stays as it is.
        if (_historial.size() < 2)
            co_return;
        _navegarTrasSalida(_historial.mid(0, _historial.size() - 1), true);
        co_return;
    case TipoAccionBoton::irAPantalla: {
        // Looked up after the dialog, so it follows the document as it is now. An unknown target,
        // or the screen already at the end of the history, does nothing. Returning to an earlier
        // screen adds it again: {a, b} and then a gives {a, b, a}.
        const PantallaDiagrama* destino = accion.pantallaId() ? d.pantalla(*accion.pantallaId()) : nullptr;
        if (!destino || (!_historial.isEmpty() && _historial.last() == destino->id()))
            co_return;
        _navegarTrasSalida(_historial + QStringList{destino->id()}, false);
        co_return;
    }
    }
}

// Reanuda tras la salida y tras la entrada solo si el visor sigue vivo.
QCoro::Task<> DiagramaVisor::irA(QString id, bool animar)
{
    QPointer<DiagramaVisor> vivo(this);
    Reloj* reloj = _reloj;
    const PantallaDiagrama* destino = _parametros.diagrama.pantalla(id);
    if (!destino)
        co_return;
    // Read before the first wait, so `destino` is not used after one, when fijarDiagrama may have
    // replaced the document.
    const auto entrada = duracionEntrada(*destino);
    // If the screen is already the last one, nothing is navigated and only the final wait runs.
    if (_historial.isEmpty() || _historial.last() != id) {
        const PantallaDiagrama* mostrada = pantallaActual();
        const bool quieto = Movimiento::instancia().animacionesDesactivadas();
        const auto salida =
            animar && mostrada && !quieto ? duracionSalida(*mostrada) : std::chrono::milliseconds(0);
        if (salida.count() > 0) {
            _saliendo = true;
            _lienzo->salir();
            co_await reloj->esperar(salida + margenSalida);
            if (!vivo)
                co_return;
        }
        // A departure still pending from a button would fire later and cover this screen with its
        // own.
        _cancelarPendiente();
        _navegar(_historial + QStringList{id}, false);
    }
    // With a transition of 300 ms and entrances of 500 ms, this waits 300 + 500 + 700 = 1500 ms.
    // Nothing is read from the viewer after it, so no further check is needed.
    const auto espera = _duracionTransicion() + entrada + margenEntrada;
    co_await reloj->esperar(espera);
}

// Ids unknown to the document are filtered out first. Nothing happens if none is left or if the
// last one is already shown, even when the earlier entries differ.
void DiagramaVisor::volverA(const QStringList& historial)
{
    QStringList validas;
    for (const QString& id : historial)
        if (_parametros.diagrama.pantalla(id))
            validas.append(id);
    if (validas.isEmpty() || (!_historial.isEmpty() && validas.last() == _historial.last()))
        return;
    _cancelarPendiente();
    _navegar(validas, true);
}

// With `todas`, the set of closed screens stays empty and every id passes. Otherwise one locked
// button leading to a screen is enough to close it, even if another button reaches it without a
// password; being in the history overrides that.
QStringList DiagramaVisor::pantallasExportables(bool todas) const
{
    QSet<QString> cerradas;
    if (!todas) {
        for (const auto& p : _parametros.diagrama.pantallas()) {
            for (const auto& e : p.elementos()) {
                const FilaTipo* fila = filaTipo(e->clase());
                const PintorTipo& pintor = pintorTipo(e->clase());
                if (!fila || !pintor.contrasena)
                    continue;
                const auto accion = fila->accion(*e);
                const auto contrasena = pintor.contrasena(*e);
                if (accion && contrasena && accion->tipo() == TipoAccionBoton::irAPantalla &&
                    accion->pantallaId() && bloqueado(*contrasena))
                    cerradas.insert(*accion->pantallaId());
            }
        }
    }
    QStringList ids;
    for (const auto& p : _parametros.diagrama.pantallas())
        if (!cerradas.contains(p.id()) || _historial.contains(p.id()))
            ids.append(p.id());
    return ids;
}

// Keeps the history if its last screen exists in the new document, and otherwise restarts it at
// the initial screen. The zoom is kept and recalculated for the size of the new screen.
void DiagramaVisor::fijarDiagrama(Diagrama diagrama)
{
    _parametros.diagrama = std::move(diagrama);
    const Diagrama& d = _parametros.diagrama;
    if (_historial.isEmpty() || !d.pantalla(_historial.last())) {
        _historial.clear();
        if (d.pantallaInicial())
            _historial.append(d.pantallaInicial()->id());
    }
    _mostradaId.clear();
    _mostrarActual(false);
}

// The old exporter is released before the new one is attached, under the same key. Passing the
// current one changes nothing, and passing null just detaches.
void DiagramaVisor::fijarExportador(ExportadorDiagrama* exportador)
{
    if (exportador == _parametros.exportador)
        return;
    if (_parametros.exportador)
        _parametros.exportador->soltar(_claveExportacion);
    _parametros.exportador = exportador;
    _adjuntarExportador();
}

void DiagramaVisor::_adjuntarExportador()
{
    // The old notice belongs to the previous exporter, so it goes even when there is no new one.
    // Its QPointer becomes null by itself.
    delete _avisoGrabacion.data();
    if (!_parametros.exportador)
        return;
    _parametros.exportador->adjuntar(_claveExportacion, this);
    _avisoGrabacion = new AvisoGrabacion(_parametros.exportador, this);
    _colocarCapas();
    _avisoGrabacion->subir();
}

void DiagramaVisor::valoresCambiados()
{
    _lienzo->valoresCambiados();
}

void DiagramaVisor::girarRueda(double dy, QPointF punto)
{
    // An empty result means this turn does not change the zoom, so the canvas is left alone.
    if (const auto nueva = ZoomVisor::tras(_zoom, dy, punto, size())) {
        _zoom = *nueva;
        _aplicarZoom();
    }
}

// La pantalla ajustada en el lienzo más el acercamiento del visor: una escala k con traslación t en
// coordenadas del visor es el acercamiento k del lienzo alrededor del punto c de la pantalla, con
// f·(1 − k)·c = k·o + t − o (f y o, el ajuste y el origen de la pantalla centrada).
void DiagramaVisor::_aplicarZoom()
{
    const PantallaDiagrama* p = pantallaActual();
    const double k = ZoomVisor::escalaDe(_zoom);
    // The formula below divides by f·(1 − k), which is 0 at k = 1 or in a viewer without size.
    // Scales up to 1.0001 therefore count as no zoom.
    if (!p || k <= 1.0001 || width() <= 0 || height() <= 0) {
        _lienzo->fijarZoom(1);
        return;
    }
    const QSizeF t = p->tamano();
    const double f = std::min(width() / t.width(), height() / t.height());
    const QPointF o((width() - t.width() * f) / 2, (height() - t.height() * f) / 2);
    const QPointF traslacion(_zoom.dx(), _zoom.dy());
    // With a viewer of 1000×500 and a screen of 1000×1000, f = 0.5 and o = (250, 0). A zoom k = 2
    // around the viewer's centre has t = (−500, −250), so c = (−250, −250) / −0.5 = (500, 500),
    // the centre of the screen.
    const QPointF c = (k * o + traslacion - o) / (f * (1 - k));
    _lienzo->fijarZoom(k, c);
}

void DiagramaVisor::abrirRecorrido(const AperturaRecorrido& apertura)
{
    if (!apertura.elemento)
        return;
    const Elemento3D& elemento = *apertura.elemento;
    // Uno que ya estuviera abierto se cierra antes (y su elemento vuelve a girar).
    if (_alCerrarRecorrido)
        std::exchange(_alCerrarRecorrido, {})();
    // Written after the previous tour's callback has run, so whatever that callback resets cannot
    // erase the new tour.
    _recorrido = elemento.id();
    _camaraRecorrido = apertura.camara;
    _alCerrarRecorrido = apertura.alCerrar;
    _origenRecorrido.reset();
    // The rectangle arrives in global coordinates and is stored as fractions of the viewer:
    // 200×100 at (100, 50) in a viewer of 1000×500 becomes (0.1, 0.1, 0.2, 0.2). In a viewer
    // without size the origin stays empty.
    if (width() > 0 && height() > 0 && apertura.rectangulo) {
        const QRectF r(mapFromGlobal(apertura.rectangulo->topLeft()), apertura.rectangulo->size());
        _origenRecorrido =
            QRectF(r.left() / width(), r.top() / height(), r.width() / width(), r.height() / height());
    } else if (width() > 0 && height() > 0) {
        const double dpr = _lienzo->devicePixelRatioF();
        // Without a rectangle, the element's frame is used. The scene's base gives device pixels,
        // so it is scaled by 1/dpr (400 become 200 at a ratio of 2) and then shifted by the canvas
        // position.
        QTransform aVisor = _lienzo->escena().base();
        aVisor *= QTransform::fromScale(1 / dpr, 1 / dpr);
        const QRectF r = aVisor.mapRect(elemento.marco().rect()).translated(_lienzo->pos());
        _origenRecorrido =
            QRectF(r.left() / width(), r.top() / height(), r.width() / width(), r.height() / height());
    }
    _textoRecorrido->setText(elemento.url());
    _refrescarCapas();
}

void DiagramaVisor::cerrarRecorrido()
{
    _recorrido.reset();
    _origenRecorrido.reset();
    _camaraRecorrido.reset();
    _refrescarCapas();
    // Runs last, with the layer already hidden, and the field is emptied before the call so that a
    // callback that closes the tour again is not run twice.
    if (_alCerrarRecorrido)
        std::exchange(_alCerrarRecorrido, {})();
}

// Reanuda tras la lectura solo si el visor sigue vivo y nadie abrió otro archivo ni cerró este.
QCoro::Task<> DiagramaVisor::_abrirArchivo(ArchivoBoton archivo, ModoVisorArchivo modo)
{
    // A file of unknown type only gives the warning; a file already open stays open.
    if (!tipoArchivoBoton(archivo)) {
        avisarErrorArchivoBoton(this, archivo);
        co_return;
    }
    // Opening and closing both advance this number. If A is opened as 1 and B as 2 while A is
    // still being read, A's read finds 2 on return and leaves B's layer alone.
    const int generacion = ++_generacionArchivo;
    _archivo = archivo;
    _bytesArchivo.reset();
    _modoArchivo = modo;
    delete _vistaArchivo;
    // The layer appears at once without bytes; fijarBytes hands them over when the read ends.
    _vistaArchivo = new CapaArchivoBoton(
        archivo, std::nullopt, modo, [this] { cerrarArchivo(); }, _capaArchivo);
    _vistaArchivo->setGeometry(_capaArchivo->rect());
    _vistaArchivo->show();
    _refrescarCapas();
    QPointer<DiagramaVisor> vivo(this);
    std::optional<Resultado<QByteArray, QString>> leido;
    // Having no reader is turned into a failed result, so it follows the same path as a read
    // error.
    if (LectorArchivosBoton* lector = _parametros.archivos)
        leido.emplace(co_await lector->bytes(archivo));
    else
        leido.emplace(Resultado<QByteArray, QString>::fallo(u"sin lector de archivos"_s));
    if (leido->ok()) {
        if (!vivo || generacion != _generacionArchivo)
            co_return;
        _bytesArchivo = leido->valor();
        if (_vistaArchivo)
            _vistaArchivo->fijarBytes(*_bytesArchivo);
        _refrescarCapas();
        co_return;
    }
    // Uses only the coroutine's own copies, so it can come before the check that the viewer still
    // exists.
    Registro::depurar(lcDiagramaVisor, u"Error abriendo "_s + archivo.ruta() + u": "_s + leido->error());
    if (!vivo || generacion != _generacionArchivo)
        co_return;
    cerrarArchivo();
    avisarErrorArchivoBoton(this, archivo);
}

void DiagramaVisor::cerrarArchivo()
{
    // Makes a read still in progress discard its result when it resumes.
    ++_generacionArchivo;
    _archivo.reset();
    _bytesArchivo.reset();
    // Se cierra desde su propio botón: se va después de esta llamada.
    if (_vistaArchivo) {
        _vistaArchivo->hide();
        _vistaArchivo->deleteLater();
        // Cleared before the refresh below, so the layers are not laid out or focused through a
        // view that is about to be deleted.
        _vistaArchivo = nullptr;
    }
    _refrescarCapas();
}

// Brings the layers into line with the state. The order of the raises is the stacking order: file,
// then tour, then export notice on top. The signal goes last, when everything is in place.
void DiagramaVisor::_refrescarCapas()
{
    _capaArchivo->setVisible(_archivo.has_value());
    _capaRecorrido->setVisible(_recorrido.has_value());
    _colocarCapas();
    if (_archivo) {
        _capaArchivo->raise();
        if (_vistaArchivo)
            _vistaArchivo->setFocus(Qt::OtherFocusReason);
    }
    if (_recorrido)
        _capaRecorrido->raise();
    if (_avisoGrabacion)
        _avisoGrabacion->subir();
    emit capasCambiadas();
}

// El lienzo ocupa la caja de la pantalla ajustada y centrada; alrededor se ve el fondo del visor.
void DiagramaVisor::_colocarCapas()
{
    QRect caja = rect();
    if (const PantallaDiagrama* p = pantallaActual(); p && width() > 0 && height() > 0) {
        const QSizeF t = p->tamano();
        const double f = std::min(width() / t.width(), height() / t.height());
        const QSizeF ajustada = t * f;
        // Rounded outwards so no edge pixel is lost, then clipped to the viewer. A 100×100 screen
        // in a viewer of 101×50 fits as 50×50 at x = 25.5, and the canvas takes x from 25 to 76.
        caja = QRectF(QPointF((width() - ajustada.width()) / 2, (height() - ajustada.height()) / 2), ajustada)
                   .toAlignedRect()
                   .intersected(rect());
    }
    _lienzo->setGeometry(caja);
    _capaArchivo->setGeometry(rect());
    if (_vistaArchivo)
        _vistaArchivo->setGeometry(_capaArchivo->rect());
    _capaRecorrido->setGeometry(rect());
    if (_avisoGrabacion)
        _avisoGrabacion->colocar(rect());
}

void DiagramaVisor::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    _colocarCapas();
    // The zoom centre depends on the fit, so it is recalculated for the new size from the
    // unchanged _zoom.
    _aplicarZoom();
}

void DiagramaVisor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), _parametros.fondo);
}

// La rueda llega primero al elemento más interior que la captura (el lienzo la acepta) y solo si
// nadie la quiere, al acercamiento; así se emula que solo actúe el primero que se registra.
void DiagramaVisor::wheelEvent(QWheelEvent* evento)
{
    _rueda(evento, evento->position());
}

void DiagramaVisor::_rueda(QWheelEvent* evento, QPointF enVisor)
{
    const QPointingDevice* dispositivo = evento->pointingDevice();
    const bool panel = dispositivo && dispositivo->type() == QInputDevice::DeviceType::TouchPad;
    // Qt gives a positive angle when the wheel turns away from the user, and here down is
    // positive: an angle of 120 gives −100 and one of −60 gives 50.
    const double dy = -evento->angleDelta().y() / DiagramaVisorInterno::anguloPorMuesca *
                      DiagramaVisorInterno::desplazamientoPorMuesca;
    // Touchpads and purely horizontal turns do not zoom; the ignored event goes on to the parent
    // widget.
    if (panel || dy == 0) {
        evento->ignore();
        return;
    }
    girarRueda(dy, enVisor);
    evento->accept();
}

// `punto` is in canvas coordinates and is taken to the screen, then to the node, then to each
// child. Only live parameters directly under the node count, and the tap is consumed only if
// cerrarInsignia returns true.
bool DiagramaVisor::_tocarInsignia(QPointF punto)
{
    const QPointF enPantalla = _lienzo->aPantalla(punto);
    NodoDiagrama* nodo = _lienzo->escena().nodoEn(enPantalla);
    if (!nodo)
        return false;
    const QPointF local = nodo->transformacion().inverted().map(enPantalla);
    for (const auto& hijo : nodo->hijos()) {
        auto* vivo = dynamic_cast<ParametroVivo*>(hijo.get());
        if (!vivo)
            continue;
        const QPointF enHijo = hijo->transformacion().inverted().map(local);
        if (vivo->cajaInsignia().contains(enHijo) && vivo->cerrarInsignia())
            return true;
    }
    return false;
}

QString DiagramaVisor::_textoAyudaEn(QPointF punto) const
{
    const QPointF enPantalla = _lienzo->aPantalla(punto);
    NodoDiagrama* nodo = _lienzo->escena().nodoEn(enPantalla);
    QString ayuda;
    if (nodo) {
        const QPointF local = nodo->transformacion().inverted().map(enPantalla);
        for (const auto& hijo : nodo->hijos()) {
            if (auto* vivo = dynamic_cast<VistaValorViva*>(hijo.get())) {
                const QPointF enHijo = hijo->transformacion().inverted().map(local);
                // Over the badge its own help applies, and elsewhere on the node the help of the
                // live value's state. Only if that is empty does the document's own help count.
                ayuda = vivo->cajaInsignia().contains(enHijo) ? vivo->ayudaInsignia() : vivo->estado().ayuda;
            }
        }
        if (ayuda.isEmpty())
            ayuda = DiagramaVisorInterno::ayudaDe(*nodo, local);
    }
    return ayuda;
}

void DiagramaVisor::_ayudaEn(QPointF punto, QPoint global)
{
    const QString ayuda = _textoAyudaEn(punto);
    if (ayuda.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(global, ayuda, _lienzo);
}

bool DiagramaVisor::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _lienzo) {
        if (evento->type() == QEvent::Wheel) {
            auto* rueda = static_cast<QWheelEvent*>(evento);
            // Returning false lets the canvas process the event, so an element that captures the
            // wheel takes precedence over the zoom.
            if (_lienzo->escena().capturaRuedaEn(_lienzo->aPantalla(rueda->position())))
                return false;
            // From canvas to viewer coordinates: (10, 20) in a canvas placed at (250, 0) is (260,
            // 20).
            _rueda(rueda, rueda->position() + QPointF(_lienzo->pos()));
            return true;
        }
        if (evento->type() == QEvent::MouseButtonPress) {
            auto* raton = static_cast<QMouseEvent*>(evento);
            // Only a zoomed screen can be dragged. The press is not consumed, because it may still
            // turn out to be a tap for the canvas.
            if (raton->button() == Qt::LeftButton && !_zoom.isIdentity())
                _arrastre = Arrastre{raton->position(), _zoom};
        } else if (evento->type() == QEvent::MouseMove && _arrastre &&
                   (static_cast<QMouseEvent*>(evento)->buttons() & Qt::LeftButton)) {
            // Measured from the press and applied to the zoom saved then, so rounding does not
            // build up from move to move. A shift of (3, 3) adds up to 6 and starts the drag,
            // which stays active even if the pointer returns.
            const QPointF delta = static_cast<QMouseEvent*>(evento)->position() - _arrastre->inicio;
            if (!_arrastre->moviendo && delta.manhattanLength() >= DiagramaVisorInterno::umbralArrastre)
                _arrastre->moviendo = true;
            if (_arrastre->moviendo) {
                _zoom = ZoomVisor::desplazar(_arrastre->zoom, delta, size());
                _aplicarZoom();
                return true;
            }
        } else if (evento->type() == QEvent::MouseButtonRelease) {
            auto* raton = static_cast<QMouseEvent*>(evento);
            // Un arrastre no es un toque.
            const bool arrastrado = _arrastre && _arrastre->moviendo;
            // Reset on any button release, after noting whether it was a drag. A release that ends
            // a drag is consumed, so the canvas does not take it as a tap.
            _arrastre.reset();
            if (arrastrado)
                return true;
            if (raton->button() == Qt::LeftButton && _tocarInsignia(raton->position()))
                return true;
        } else if (evento->type() == QEvent::Leave ||
                   (evento->type() == QEvent::MouseMove && QToolTip::isVisible() &&
                    _textoAyudaEn(static_cast<QMouseEvent*>(evento)->position()) != QToolTip::text())) {
            // Al salir, o fuera de lo que la dio, la ayuda se va.
            QToolTip::hideText();
        } else if (evento->type() == QEvent::ToolTip) {
            auto* ayuda = static_cast<QHelpEvent*>(evento);
            _ayudaEn(ayuda->pos(), ayuda->globalPos());
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
