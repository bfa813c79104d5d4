/*
 * Runs the diagram editor as a page: abrir pushes it as a route and waits for the bool it closes
 * with. The session leads: its cambiado signal runs _actualizar, which shows the loading view or
 * builds the body for the current controller, then emits estadoCambiado so the bar rereads the
 * page. The bar, the body and the canvas call back through closures that hold the page by
 * QPointer, as they may outlive it. Coroutines that wait for a choice check that the page is still
 * in view before going on. Keys reach a table of shortcuts unless a field is being written in.
 */
#include "DiagramaEditorScreen.h"
#include "Diagrama/Edicion/ComandosSeleccion.h"

#include "Editor/Sesion/DialogosSesion.h"
#include "Editor/Sesion/PresenciaEdicion.h"
#include "Editor/Sesion/SesionEdicionDiagrama.h"
#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"

#include "Diagrama/Almacen/ArchivosDiagramaRepositorio.h"
#include "Diagrama/Almacen/PlantillasDiagramaRepositorio.h"
#include "Diagrama/Edicion/ConsultasEdicion.h"
#include "Editor/Barra/BarraEditor.h"
#include "Editor/Buscar/BuscarElemento.h"
#include "Editor/Color/Cuentagotas.h"
#include "Editor/Fuentes/FuentesEditor.h"
#include "Editor/Lienzo/DestinosPantallas.h"
#include "Editor/Lienzo/LienzoEditor.h"
#include "Editor/Pagina/BotonesPagina.h"
#include "Editor/Pagina/CuerpoEditor.h"
#include "Editor/Pantallas/ElegirPantallas.h"
#include "Editor/Plantillas/ComandosPlantillas.h"
#include "Editor/Plantillas/PanelPlantillas.h"
#include "Editor/Plantillas/PlantillasDiagrama.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Reasignar/AvisosPaginaReasignar.h"
#include "Editor/Reasignar/ComandosReasignar.h"
#include "Editor/Sesion/TokensSesionEditor.h"
#include "Kit/Dialogos/MenuEditor.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Tokens.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Cajas/Caja.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"
#include "TokensPaginaEditor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace EditorPagina;

namespace DiagramaEditorScreenInterno {

// Glyph of the notice shown when another editor arrives. It is passed through a QChar, a single
// UTF-16 unit, so the code has to fit in 16 bits, as 0xe7ef does.
inline constexpr IconoMaterial grupo{0xe7ef};

Transicion transicionEditor()
{
    // Coming in takes 320 ms; the reverse duration is set apart, so leaving takes 220 ms, 100
    // less.
    Transicion t = Transicion::fundidoEscala(320ms, 0.98, Curva::salidaCubica());
    t.duracionInversa = 220ms;
    return t;
}

// El fondo gris de la página, tras la vista de carga y el cuerpo.
class FondoPagina : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Fills the full rectangle by hand, so the colour depends on neither the palette nor a
        // style sheet.
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(TokensPaginaEditor::fondo));
    }
};

// Los atajos de la pantalla principal (buscar, refrescar, pestañas), que no valen en el editor.
bool esAtajoPrincipal(const QKeyEvent& e)
{
    // Just these four modifiers are compared. The keypad flag is dropped, so Ctrl+5 on the numeric
    // keypad matches like Ctrl+5 on the main row, while Ctrl+Shift+F does not match Ctrl+F.
    const Qt::KeyboardModifiers mods =
        e.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (e.key() == Qt::Key_F5 && mods == Qt::NoModifier)
        return true;
    if (mods != Qt::ControlModifier)
        return false;
    // The range test works because Qt numbers Key_1 to Key_9 in a row; Ctrl+0 stays out of it.
    return e.key() == Qt::Key_F || e.key() == Qt::Key_R || (e.key() >= Qt::Key_1 && e.key() <= Qt::Key_9);
}

} // namespace DiagramaEditorScreenInterno

namespace ApoyoSubidas {

// Lo que dan las subidas cuando la página ya no está.
template <typename T> QCoro::Task<std::optional<T>> nada()
{
    // An already finished task with no value. The upload closures choose between it and the real
    // upload in one conditional expression, which needs the same task type on both sides.
    co_return std::nullopt;
}

} // namespace ApoyoSubidas

namespace I = DiagramaEditorScreenInterno;

// Takes charge of the repositories in dependencias: they are deleted here if there is no
// navigator, or become children of the page. The result is true only when the page closes with
// true; no navigator, no route or a route that ends without a value all give false. The context
// widget is used before the first wait, so it need not live as long as the editor.
QCoro::Task<bool> DiagramaEditorScreen::abrir(QWidget* contexto, DependenciasEditor dependencias,
                                              qint64 enlaceId, QString titulo,
                                              LectorInstalacion leerInstalacion)
{
    auto* navegador = Navegador::de(contexto);
    if (!navegador) {
        // The repositories have no parent yet, so without this call they would leak.
        liberarDependenciasEditor(dependencias);
        co_return false;
    }
    auto* pantalla = new DiagramaEditorScreen(std::move(dependencias), enlaceId, std::move(titulo),
                                              std::move(leerInstalacion));
    QPointer<Ruta> ruta = navegador->empujar(pantalla, I::transicionEditor());
    if (!ruta)
        co_return false;
    // Volver atrás con cambios sin publicar sale como "Salir del editor" (que pregunta).
    QPointer<DiagramaEditorScreen> yo(pantalla);
    // False lets the step back go on, because the page has gone or the session can close at once.
    // True holds the route where it is while salir runs by itself; if it ends in closing, that
    // happens through cerrar.
    ruta->retenerAtras([yo] {
        if (!yo || yo->puedeCerrarseDirectamente())
            return false;
        yo->salir();
        return true;
    });
    // The value is the one cerrar hands to the navigator. A route removed in another way carries
    // none, which counts as nothing published.
    const auto valor = co_await ruta->resultadoComo<bool>();
    co_return valor.value_or(false);
}

// Builds the fixed frame: loading view, bar, draft notice and upload line. The body is left to
// _actualizar, since it needs a controller that the session may not have yet.
DiagramaEditorScreen::DiagramaEditorScreen(DependenciasEditor dependencias, qint64 enlaceId, QString titulo,
                                           LectorInstalacion leerInstalacion, QWidget* padre)
    : QWidget(padre), _titulo(std::move(titulo)), _cliente(dependencias.cliente),
      _planificacion(new PlanificacionEnlace(enlaceId, std::move(leerInstalacion), this)),
      _destinos(new DestinosPantallas(this)), _focoTexto(new Propiedades::FocoTextoEditor(this)),
      _archivos(dependencias.archivos), _bibliotecaHtml(dependencias.bibliotecaHtml)
{
    ClienteBackend* cliente = _cliente.data();
    // A null repository is one the page does without, so it is skipped. The list type is written
    // out because the three pointers are of different classes and share just the QObject base.
    for (QObject* repositorio : std::initializer_list<QObject*>{
             dependencias.plantillas, dependencias.archivos, dependencias.bibliotecaHtml})
        if (repositorio)
            repositorio->setParent(this);
    setObjectName(u"diagramaEditorScreen"_s);
    _focoTexto->setObjectName(u"editor_diagrama_texto"_s);
    QPointer<DiagramaEditorScreen> yo(this);
    // The questions the session may ask are shown as dialogs over this page, and they receive the
    // closure that closes it. This is how a decision taken in the session gets back to cerrar.
    _sesion = new SesionEdicionDiagrama(cliente, enlaceId,
                                        preguntasDeDialogos(this,
                                                            [yo](bool v) {
                                                                if (yo)
                                                                    yo->cerrar(v);
                                                            }),
                                        this);
    _fuentes = new FuentesEditor(_sesion, cliente, enlaceId, this, this);
    // Las plantillas de la sesión sobre el repositorio recibido: la carga empieza ya (sin esperarla).
    _plantillas = new PlantillasDiagrama(dependencias.plantillas, this);
    _plantillas->cargar();
    // De fuera adentro: el tema de los menús del editor, la zona del cuentagotas, el registro de destinos de
    // las miniaturas de pantalla y la ficha de la instalación del enlace.
    temaMenusEditor(this);
    auto* fondo = new I::FondoPagina;
    fondo->setObjectName(u"fondoEditor"_s);
    auto* planificacion = new PlanificacionDiagrama(_planificacion);
    planificacion->layout()->addWidget(fondo);
    auto* zona = new ZonaCuentagotas(planificacion);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(zona);
    new AmbitoDestinosPantallas(this, _destinos);

    // Holds two views. The loading one is added first and a QStackedLayout shows its first widget,
    // so it is what is seen until _actualizar brings the column forward.
    _pila = new QStackedLayout(fondo);
    _carga = _buildEstadoCarga();
    _pila->addWidget(_carga);

    _columna = new QWidget;
    _columna->setObjectName(u"columnaEditor"_s);
    // Stacks, from top to bottom, the bar, the draft notice and the upload line; _construirCuerpo
    // later adds the body underneath with the stretch.
    _capaColumna = new QVBoxLayout(_columna);
    _capaColumna->setContentsMargins(0, 0, 0, 0);
    _capaColumna->setSpacing(0);
    // La barra de arriba: lee la sesión y llama a la página.
    AccionesBarra acciones;
    acciones.salir = [yo] {
        if (yo)
            yo->salir();
    };
    // With the page gone the bar reads a neutral 1.0 instead of following a dead pointer.
    acciones.zoom = [yo] { return yo ? yo->zoom() : 1.0; };
    acciones.zoomA = [yo](double zoom) {
        if (yo)
            yo->_zoomA(zoom);
    };
    acciones.buscar = [yo] {
        if (yo)
            yo->_buscar();
    };
    acciones.subiendo = [yo] { return yo && yo->subiendo(); };
    acciones.archivos = [yo]() -> LectorArchivosBoton* { return yo ? yo->lectorArchivos() : nullptr; };
    // Replaces the whole set of insert operations, so importarPantallas and abrirPlantillas have
    // to be assigned after it or they would be lost.
    acciones.insertar = _operacionesInsertar();
    acciones.insertar.importarPantallas = [yo] {
        if (yo)
            ComandosReasignar::importarPantallas(yo.data(), yo->_sesion);
    };
    acciones.insertar.abrirPlantillas = [yo] {
        if (yo)
            yo->_abrirPlantillas();
    };
    auto* barra = new BarraEditor(_sesion, nullptr, _titulo, std::move(acciones));
    barra->setObjectName(u"sitioBarraEditor"_s);
    _barra = barra;
    // The "/" shortcut opens the insert menu through this function, so the keyboard code needs to
    // know nothing about the bar.
    abrirMenuInsertar = [b = QPointer<BarraEditor>(barra)] {
        if (b)
            b->abrirInsertar();
    };
    // Zoom and the uploading flag belong to the page and not to the session, so the bar listens to
    // the page's own signal to learn of them.
    connect(this, &DiagramaEditorScreen::estadoCambiado, barra, &BarraEditor::actualizar);
    _capaColumna->addWidget(_barra);
    // The first closure throws the draft away; the second just closes the notice.
    _aviso = new AvisoBorrador(
        [yo] {
            if (yo)
                yo->_sesion->descartarBorrador();
        },
        [yo] {
            if (yo)
                yo->_sesion->cerrarAvisoBorrador();
        });
    _capaColumna->addWidget(_aviso);
    _lineaSubida = new LineaSubida;
    _capaColumna->addWidget(_lineaSubida);
    _pila->addWidget(_columna);

    // Connected before cargar, so a change announced as soon as the load starts is not missed.
    connect(_sesion, &SesionEdicionDiagrama::cambiado, this, &DiagramaEditorScreen::_actualizar);
    // Comes before the first _actualizar, so that a body built from then on starts with the stored
    // width.
    _cargarAnchoIzquierda();
    _actualizar();
    _sesion->cargar();
    // Not awaited: the editor is usable without presence, and the bar receives it when it is
    // ready.
    _iniciarPresencia();
}

DiagramaEditorScreen::~DiagramaEditorScreen()
{
    // Fin de la sesión: la presencia se cierra (deja de anunciarse y quita su canal) y el borrador
    // pendiente no se escribe; solo se escribe al salir por `salir`.
    if (_presencia)
        _presencia->cerrar();
    // The session, the templates and the planning were created with the page as parent. Qt deletes
    // children after this destructor body, so they can still be called here.
    _sesion->terminar();
    _plantillas->dispose();
    _planificacion->dispose();
}

PresenciaEdicion* DiagramaEditorScreen::presencia() const
{
    return _presencia;
}

AvisosPaginaReasignar* DiagramaEditorScreen::avisosReasignar() const
{
    return _avisosReasignar;
}

CuerpoEditor* DiagramaEditorScreen::cuerpo() const
{
    return _cuerpo;
}

// Null while the session has no controller, and it can become another object when the session
// replaces it. Code that waits has to compare it again afterwards.
EditorDiagramaController* DiagramaEditorScreen::controlador() const
{
    return _sesion->controlador();
}

// Null until the first body is built.
LienzoEditor* DiagramaEditorScreen::lienzo() const
{
    return _cuerpo ? _cuerpo->lienzo() : nullptr;
}

bool DiagramaEditorScreen::puedeCerrarseDirectamente() const
{
    return _sesion->puedeCerrarseDirectamente();
}

// A living pointer is not enough after a wait: the page may already be closed, or its session
// ended, and the object not yet deleted. Coroutines ask this before they change the document or
// show a notice.
bool DiagramaEditorScreen::_enVista() const
{
    return !_cerrada && !_sesion->terminada();
}

// One view serves both loading and failure. The spinner and the error widgets are all created
// here, and _actualizar decides which group is seen.
QWidget* DiagramaEditorScreen::_buildEstadoCarga()
{
    QPointer<DiagramaEditorScreen> yo(this);
    auto* carga = new QWidget;
    carga->setObjectName(u"cargaEditor"_s);
    auto* capa = new QVBoxLayout(carga);
    capa->setContentsMargins(0, 0, 0, 0);
    auto* arriba = new QHBoxLayout;
    arriba->setContentsMargins(8, 8, 8, 0);
    auto* volver = new BotonIconoPagina(atras, 22, TokensPaginaEditor::textoError, u"Volver"_s);
    volver->setObjectName(u"volverCargaEditor"_s);
    // Closes directly, without the questions of salir, since this view is shown while there is no
    // controller and so no document to edit.
    connect(volver, &QAbstractButton::clicked, this, [yo] {
        if (yo)
            yo->cerrar(false);
    });
    arriba->addWidget(volver);
    arriba->addStretch();
    capa->addLayout(arriba);
    auto* centro = new QVBoxLayout;
    centro->setContentsMargins(32, 32, 32, 32);
    centro->setSpacing(12);
    centro->addStretch();
    _girador = new GiradorPagina(36, TokensPaginaEditor::acento);
    _girador->setObjectName(u"giradorCargaEditor"_s);
    centro->addWidget(_girador, 0, Qt::AlignHCenter);
    auto* icono = new QLabel;
    icono->setObjectName(u"iconoErrorEditor"_s);
    icono->setFont(IconoMaterial::fuente(48));
    icono->setText(QString(QChar(EditorPagina::error.codigo())));
    icono->setAlignment(Qt::AlignCenter);
    QPalette pi = icono->palette();
    pi.setColor(QPalette::WindowText, QColor::fromRgba(TokensPaginaEditor::iconoError));
    icono->setPalette(pi);
    _iconoError = icono;
    centro->addWidget(icono, 0, Qt::AlignHCenter);
    _textoCarga = new QLabel;
    _textoCarga->setObjectName(u"estadoCargaEditor"_s);
    _textoCarga->setAlignment(Qt::AlignCenter);
    _textoCarga->setWordWrap(true);
    _textoCarga->setFont(Tokens::fuente(14));
    QPalette pt = _textoCarga->palette();
    pt.setColor(QPalette::WindowText, QColor::fromRgba(TokensPaginaEditor::textoError));
    _textoCarga->setPalette(pt);
    centro->addWidget(_textoCarga);
    auto* reintentar = new BotonTextoPagina(u"Reintentar"_s, refrescar, TokensPaginaEditor::acento);
    reintentar->setObjectName(u"reintentarEditor"_s);
    // Starts the same load as the constructor. The outcome comes back through cambiado, which
    // turns the error into the spinner or the column.
    connect(reintentar, &QAbstractButton::clicked, this, [yo] {
        if (yo)
            yo->_sesion->cargar();
    });
    _reintentar = reintentar;
    centro->addWidget(reintentar, 0, Qt::AlignHCenter);
    centro->addStretch();
    capa->addLayout(centro, 1);
    return carga;
}

// Makes the body for this controller and ties its callbacks to the page. It runs again when the
// session brings a different controller, so whatever must survive the change (column width, tab,
// zoom) is kept in the page and given to the new body.
void DiagramaEditorScreen::_construirCuerpo(EditorDiagramaController* controlador)
{
    QPointer<DiagramaEditorScreen> yo(this);
    // Deletion waits for the event loop, so a handler of the old body that is still on the call
    // stack can finish.
    if (_cuerpo)
        _cuerpo->deleteLater();
    AccionesPanelPropiedades acciones;
    // The portapapeles call returns how many screens received the copy, and _avisarPegado turns
    // that number into the notice, zero included.
    acciones.ponerEnTodas = [yo] {
        if (!yo || !yo->controlador())
            return;
        yo->_avisarPegado(yo->controlador()->portapapeles().copiarATodas());
    };
    // True asks for the selection to be copied before the screens are chosen.
    acciones.ponerEnElegidas = [yo] {
        if (yo)
            yo->_pegarEnElegidas(true);
    };
    acciones.focoTexto = _focoTexto;
    acciones.cliente = _cliente;
    acciones.guardarComoPlantilla = [yo](const PunteroElemento& elemento) {
        if (yo)
            ComandosPlantillas::guardarComoPlantilla(yo->_contextoPlantillas(), elemento);
    };
    acciones.guardarSeleccionComoPlantilla = [yo] {
        if (yo)
            ComandosPlantillas::guardarSeleccionComoPlantilla(yo->_contextoPlantillas());
    };
    acciones.guardarPantallaComoPlantilla = [yo](const PantallaDiagrama& pantalla) {
        if (yo)
            ComandosPlantillas::guardarPantallaComoPlantilla(yo->_contextoPlantillas(), pantalla);
    };
    _fuentes->completar(acciones);
    acciones.rellenarHueco = [yo](const QString& contenedor, int hueco) -> QCoro::Task<> {
        // The caller expects a task it can await, so it gets a finished one. The inner lambda must
        // stay without captures: it is destroyed at the end of the statement, and a coroutine
        // reads captures from the lambda object, not from its own frame.
        if (!yo)
            return []() -> QCoro::Task<> { co_return; }();
        return yo->_rellenarHueco(contenedor, hueco);
    };
    // The three uploads follow one pattern: with the page gone they finish at once with no value,
    // so the caller has just one kind of absence to handle.
    acciones.subirImagen = [yo]() -> QCoro::Task<std::optional<ImagenSubida>> {
        return yo ? yo->_subirImagen() : ApoyoSubidas::nada<ImagenSubida>();
    };
    acciones.subirImagenes = [yo]() -> QCoro::Task<std::optional<QList<ImagenSubida>>> {
        return yo ? yo->_subirImagenes() : ApoyoSubidas::nada<QList<ImagenSubida>>();
    };
    acciones.subirArchivoBoton = [yo]() -> QCoro::Task<std::optional<ArchivoBoton>> {
        return yo ? yo->_subirArchivoBoton() : ApoyoSubidas::nada<ArchivoBoton>();
    };
    auto alGuardarPlantilla = [yo](const PantallaDiagrama& pantalla) {
        if (yo)
            ComandosPlantillas::guardarPantallaComoPlantilla(yo->_contextoPlantillas(), pantalla);
    };
    auto alReasignar = [yo](const PantallaDiagrama& pantalla) {
        if (yo)
            ComandosReasignar::reasignarPantalla(yo.data(), yo->_sesion, pantalla.id());
    };
    // The actions are moved into the body here, so the set has to be complete by this point; an
    // entry assigned later would not reach it.
    auto* cuerpo = new CuerpoEditor(controlador, std::move(acciones), std::move(alGuardarPlantilla),
                                    std::move(alReasignar), _anchoIzquierda, _pestana);
    _cuerpo = cuerpo;
    // Un foco pedido para un elemento se pierde en cuanto deja de ser el único elegido.
    QPointer<Propiedades::FocoTextoEditor> foco(_focoTexto);
    // The body is the context object, so the connection ends with it and an old controller does
    // not keep acting on the focus after a rebuild.
    connect(controlador, &EditorDiagramaController::cambiado, cuerpo, [foco, controlador] {
        if (!foco || !foco->pendiente())
            return;
        // Several selected elements count as none. If the focus was asked for A, it stays while A
        // alone is selected; adding B gives null here and cancels it.
        const PunteroElemento sel = controlador->variosSeleccionados()
                                        ? nullptr
                                        : Edicion::elementoSeleccionado(controlador->estado());
        if (!sel || sel->id() != *foco->elementoPendiente())
            foco->cancelar();
    });
    // La pestaña de plantillas de la columna izquierda: su panel sobre el almacén de la sesión.
    QWidget* sitioPlantillas = cuerpo->columnaIzquierda()->panelPlantillas();
    auto* capaPlantillas = new QVBoxLayout(sitioPlantillas);
    capaPlantillas->setContentsMargins(0, 0, 0, 0);
    capaPlantillas->addWidget(new PanelPlantillas(
        _plantillas,
        [yo](const PlantillaDiagrama& plantilla) {
            if (yo)
                yo->_insertarPlantilla(plantilla);
        },
        [yo](const QString& texto) { ComandosPlantillas::avisarError(yo, texto); }));
    // The notices hold the previous controller, so they are replaced along with the body; on the
    // first pass the pointer is null and delete does nothing. The new ones need their places in
    // the bar and in the right column, so both must exist by now.
    delete _avisosReasignar;
    _avisosReasignar = new AvisosPaginaReasignar(this, _sesion, controlador,
                                                 qobject_cast<BarraEditor*>(_barra)->lugarAvisoReasignar(),
                                                 cuerpo->columnaDerecha()->sitioAviso(), [yo] {
                                                     if (yo)
                                                         yo->_irAlSiguientePendiente();
                                                 });
    // El foco que se da a la página (el navegador se lo da al acabar de entrar) es del cuerpo.
    setFocusProxy(cuerpo);
    // True means the key has been used; false leaves it to the normal handling.
    cuerpo->alPulsarTecla = [yo](QKeyEvent* e) { return yo && yo->_alPulsarTecla(e); };
    // Goes through the page, and not straight to the body, so that _pestana remembers the choice
    // for the next body.
    cuerpo->columnaIzquierda()->pestanas()->alElegir = [yo](Pestana p) {
        if (yo)
            yo->fijarPestana(p);
    };
    TiradorAncho* tirador = cuerpo->tirador();
    tirador->alArrastrar = [yo](double dx) {
        if (!yo)
            return;
        // The step is added to the width already limited. At the limit further dragging changes
        // nothing, and the first step back moves the column at once.
        yo->_anchoIzquierda = limitarAncho(yo->_anchoIzquierda + dx);
        if (yo->_cuerpo)
            yo->_cuerpo->fijarAnchoIzquierda(yo->_anchoIzquierda);
    };
    // The width is written when the drag ends, not at each step, which would write to the
    // preferences many times in one gesture.
    tirador->alTerminar = [yo] {
        if (yo)
            yo->_guardarAnchoIzquierda();
    };
    // Goes back to the default width and saves it too; otherwise the old one would return the next
    // time the editor opens.
    tirador->alDobleClic = [yo] {
        if (!yo)
            return;
        yo->_anchoIzquierda = anchoPorDefecto;
        if (yo->_cuerpo)
            yo->_cuerpo->fijarAnchoIzquierda(anchoPorDefecto);
        yo->_guardarAnchoIzquierda();
    };
    LienzoEditor* lienzo = cuerpo->lienzo();
    // Las páginas HTML del lienzo se leen de la biblioteca que recibió la página.
    lienzo->fijarPaginasHtml(_bibliotecaHtml);
    // A new canvas takes the zoom the page already had, so changing controllers does not alter
    // what the bar shows.
    lienzo->fijarZoom(_zoom);
    lienzo->alSoltarPlantilla = [yo](const PlantillaDiagrama& plantilla, QPointF punto) {
        if (yo)
            yo->_insertarPlantilla(plantilla, punto);
    };
    // The canvas asks and the page decides: _zoomA limits the value and sends it back with
    // fijarZoom.
    lienzo->alCambiarZoom = [yo](double z) {
        if (yo)
            yo->_zoomA(z);
    };
    // Doble clic en un texto, un valor o un botón: al campo de texto principal de sus propiedades.
    lienzo->alDobleClic = [yo](const PunteroElemento& elemento) {
        if (!yo || !elemento)
            return;
        const TipoElemento clase = elemento->clase();
        if (clase == TipoElemento::texto || clase == TipoElemento::parametro || clase == TipoElemento::boton)
            yo->_focoTexto->pedir(elemento->id());
    };
    // El "+" de un hueco vacío: qué va en él.
    lienzo->alRellenarHueco = [yo](const QString& contenedor, int hueco) {
        if (yo)
            yo->_rellenarHueco(contenedor, hueco);
    };
    lienzo->alSoltarArchivos = [yo](const QStringList& rutas, QPointF punto) {
        if (yo)
            yo->_soltarArchivos(rutas, punto);
    };
    _capaColumna->addWidget(cuerpo, 1);
}

// Brings the view in line with the session, and may be called as often as needed. Both paths end
// in estadoCambiado, so the bar is refreshed even if the visible view is the same.
void DiagramaEditorScreen::_actualizar()
{
    auto* controlador = _sesion->controlador();
    // Compared by identity: an edit inside the same controller keeps the body, and with it the
    // focus and the scroll position; another controller object makes a new one.
    if (controlador && (!_cuerpo || _cuerpo->controlador() != controlador))
        _construirCuerpo(controlador);
    // While there is a controller the column stays in front, and the loading and error states are
    // not looked at here.
    if (controlador && _cuerpo) {
        _aviso->mostrar(_sesion->avisoBorrador(), _sesion->borradorCargadoEn());
        _pila->setCurrentWidget(_columna);
        emit estadoCambiado();
        return;
    }
    // Two exclusive states: loading shows just the spinner; not loading shows the icon, the text
    // and the retry button. If the session gives no error, the text is left empty.
    const bool cargando = _sesion->cargando();
    _girador->setVisible(cargando);
    _iconoError->setVisible(!cargando);
    _textoCarga->setVisible(!cargando);
    _textoCarga->setText(cargando ? QString() : _sesion->error().value_or(QString()));
    _reintentar->setVisible(!cargando);
    _pila->setCurrentWidget(_carga);
    emit estadoCambiado();
}

// Obtains the presence without holding up the editor. A null result means there is none, and the
// page goes on without it.
QCoro::Task<> DiagramaEditorScreen::_iniciarPresencia()
{
    QPointer<DiagramaEditorScreen> yo(this);
    auto* presencia = co_await PresenciaEdicion::conSupabase(_cliente, _sesion->enlaceId());
    if (!presencia)
        co_return;
    // The page may have closed or been deleted during the wait. The pointer is tested first,
    // because _cerrada is a member and cannot be read once the page has gone. The presence has no
    // parent yet, so it has to be closed and deleted here.
    if (!yo || _cerrada) {
        presencia->cerrar();
        presencia->deleteLater();
        co_return;
    }
    presencia->setParent(this);
    // Set before iniciar, so that an arrival reported right after the start already finds its
    // handler.
    presencia->alLlegar = [yo](const EditorPresente& llegado) {
        if (yo && !yo->_cerrada)
            SnackBarUtils::mostrar(yo, PresenciaEdicion::mensajeLlegada(llegado),
                                   QString(QChar(I::grupo.codigo())),
                                   QColor::fromRgba(TokensSesionEditor::presencia), 6s);
    };
    presencia->iniciar();
    _presencia = presencia;
    // The bar was built before the presence existed, so it is handed over now.
    if (auto* barra = qobject_cast<BarraEditor*>(_barra))
        barra->fijarPresencia(presencia);
}

QCoro::Task<> DiagramaEditorScreen::salir()
{
    // The session decides whether to ask, save or publish; the page is closed through the closure
    // it received in the constructor.
    co_await _sesion->salir();
}

void DiagramaEditorScreen::cerrar(bool huboPublicacion)
{
    // The flag is raised before the route is touched, so a second call, or one that arrives while
    // the route is being removed, does nothing. The first value is the one abrir returns.
    if (std::exchange(_cerrada, true))
        return;
    if (auto* navegador = Navegador::de(this))
        if (auto* ruta = navegador->rutaDe(this))
            navegador->sacarRuta(ruta, QVariant(huboPublicacion));
}

// Mientras se ve el editor, los atajos de la pantalla principal no saltan: la tecla llega al editor.
bool DiagramaEditorScreen::event(QEvent* evento)
{
    // Qt sends ShortcutOverride before it fires a shortcut, and accepting it makes the key arrive
    // as an ordinary key press. Ctrl+F then finds the editor's own search in the table of
    // shortcuts. The type is tested first because the cast to QKeyEvent relies on it.
    if (evento->type() == QEvent::ShortcutOverride && I::esAtajoPrincipal(*static_cast<QKeyEvent*>(evento))) {
        evento->accept();
        return true;
    }
    return QWidget::event(evento);
}

// ─── Estado de la página ───────────────────────────────────────────────────────────────────────

void DiagramaEditorScreen::fijarPestana(Pestana pestana)
{
    // Kept even when there is no body yet; the body receives it when it is built.
    _pestana = pestana;
    if (_cuerpo)
        _cuerpo->fijarPestana(pestana);
}

void DiagramaEditorScreen::fijarSubiendo(bool subiendo)
{
    // Repeating the same value emits nothing, which spares the bar a needless refresh.
    if (_subiendo == subiendo)
        return;
    _subiendo = subiendo;
    _lineaSubida->fijar(subiendo);
    emit estadoCambiado();
}

void DiagramaEditorScreen::_cargarAnchoIzquierda()
{
    QString error;
    Caja* caja = preferencias(&error);
    if (!caja) {
        qDebug().noquote() << u"[DiagramaEditor] Sin preferencias: "_s + error;
        return;
    }
    const auto guardado = caja->obtener(claveAnchoIzquierda);
    // With nothing stored, or something that is not a number, the width keeps its initial value.
    // The type is checked before the conversion to double.
    if (!guardado || !guardado->is_number() || _cerrada)
        return;
    // The stored value is limited again, so one outside the present limits cannot leave the column
    // too narrow or too wide.
    _anchoIzquierda = limitarAncho(guardado->get<double>());
    if (_cuerpo)
        _cuerpo->fijarAnchoIzquierda(_anchoIzquierda);
}

void DiagramaEditorScreen::_guardarAnchoIzquierda()
{
    QString error;
    Caja* caja = preferencias(&error);
    if (!caja) {
        qDebug().noquote() << u"[DiagramaEditor] No se pudo guardar el ancho: "_s + error;
        return;
    }
    // A failed write is only logged: the new width still holds for this page and is just not
    // remembered.
    const auto hecho = caja->poner(claveAnchoIzquierda, Caja::Json(_anchoIzquierda));
    if (!hecho)
        qDebug().noquote() << u"[DiagramaEditor] No se pudo guardar el ancho: "_s + hecho.error().mensaje;
}

// ─── Operaciones de la barra ───────────────────────────────────────────────────────────────────

void DiagramaEditorScreen::_zoomA(double zoom)
{
    const double nuevo = std::clamp(zoom, zoomMinimo, zoomMaximo);
    // Exact comparison is enough, because clamp returns the limit itself. Zooming in at the
    // maximum gives the same number and ends here, and so does a canvas that answers fijarZoom by
    // announcing the same zoom.
    if (nuevo == _zoom)
        return;
    _zoom = nuevo;
    if (auto* l = lienzo())
        l->fijarZoom(_zoom);
    emit estadoCambiado();
}

// Opens the search and goes to the chosen element. Without a controller or a diagram it does
// nothing.
QCoro::Task<> DiagramaEditorScreen::_buscar()
{
    auto* c = controlador();
    if (!c || !c->diagrama())
        co_return;
    QPointer<DiagramaEditorScreen> yo(this);
    QPointer<EditorDiagramaController> ctl(c);
    // Stays in the coroutine frame for the whole wait, so the handle to the document being
    // searched does not depend on the controller still being there.
    const EditorDiagramaController::Instantanea documento = c->diagrama();
    auto busqueda = buscarElemento(this, *documento, c->pantallaId());
    const auto elegido = co_await std::move(busqueda);
    // The chosen ids belong to the document that was searched. If the session has changed
    // controllers meanwhile they could point to nothing in the new one, so the choice is dropped.
    // The null checks go before the calls that use the pointers.
    if (!elegido || !elegido->elemento || !yo || !ctl || !yo->_enVista() || yo->controlador() != ctl)
        co_return;
    ctl->irAElemento(elegido->pantalla.id(), elegido->elemento->id());
    // Gives the keyboard back to the body, so the arrows and the other shortcuts act on the
    // element just found.
    if (yo->_cuerpo)
        yo->_cuerpo->setFocus(Qt::OtherFocusReason);
}

// With n = 1 it says "1 pantalla más" and with n = 3 "3 pantallas más". With n = 0 the number of
// screens gives the reason: 4 screens means nothing was copied, and 1 means there is nowhere else
// to paste.
QString DiagramaEditorScreen::textoPegado(int n, int pantallas)
{
    if (n >= 1)
        return u"Puesto en "_s + QString::number(n) + u" pantalla"_s + (n == 1 ? QString() : u"s"_s) +
               u" más, en el mismo sitio (Ctrl+Z lo deshace)"_s;
    return pantallas > 1 ? u"Copia algo primero (Ctrl+C)"_s : u"Solo hay una pantalla"_s;
}

// The argument is the number of screens that received the copy; zero takes the error icon and
// colour. It stays silent if the page is no longer in view.
void DiagramaEditorScreen::_avisarPegado(int n)
{
    auto* c = controlador();
    if (!_enVista() || !c)
        return;
    const int pantallas = static_cast<int>(c->diagrama()->pantallas().size());
    const bool bien = n >= 1;
    SnackBarUtils::mostrar(this, textoPegado(n, pantallas),
                           QString(QChar(bien ? apilado.codigo() : EditorPagina::error.codigo())),
                           QColor::fromRgba(bien ? TokensPaginaEditor::exito : TokensPaginaEditor::error));
}

QCoro::Task<> DiagramaEditorScreen::_pegarEnElegidas(bool copiarAntes)
{
    auto* c = controlador();
    if (!c)
        co_return;
    // The properties panel copies the selection first; otherwise what the clipboard already holds
    // is used.
    if (copiarAntes)
        c->portapapeles().copiar();
    const QList<PantallaDiagrama> pantallas = c->diagrama()->pantallas();
    // An empty clipboard or a single screen makes choosing pointless. The notice with 0 tells the
    // two cases apart by the number of screens.
    if (!c->portapapeles().lleno() || pantallas.size() <= 1) {
        _avisarPegado(0);
        co_return;
    }
    QPointer<DiagramaEditorScreen> yo(this);
    QPointer<EditorDiagramaController> ctl(c);
    auto eleccion =
        elegirPantallas(this, c->portapapeles().pantallaOrigen(), pantallas, OpcionesElegirPantallas{});
    const auto elegidas = co_await std::move(eleccion);
    // Cancelling and choosing no screen both end without a notice; a page that has closed or a
    // controller that has changed stops the paste.
    if (!yo || !ctl || !yo->_enVista() || yo->controlador() != ctl || !elegidas || elegidas->isEmpty())
        co_return;
    yo->_avisarPegado(ctl->portapapeles().pegarEn(*elegidas));
}

// Gathers what the template commands need from the page. It is made anew for each operation, so it
// holds the session and store of the moment.
ComandosPlantillas::Contexto DiagramaEditorScreen::_contextoPlantillas()
{
    QPointer<DiagramaEditorScreen> yo(this);
    ComandosPlantillas::Contexto c;
    c.pagina = this;
    c.sesion = _sesion;
    c.almacen = _plantillas;
    // Holds the sources object by its own QPointer. If that has gone, the command gets a finished
    // task with no choice, the same as if the user had picked nothing.
    c.elegirParametro = [f = QPointer<FuentesEditor>(_fuentes)]()
        -> QCoro::Task<std::optional<SelectorParametros::EleccionParametro>> {
        if (!f)
            return []() -> QCoro::Task<std::optional<SelectorParametros::EleccionParametro>> {
                co_return std::nullopt;
            }();
        return f->_elegirParametro();
    };
    // After saving, the templates tab is brought forward, where the new one can be seen.
    c.alGuardar = [yo] {
        if (yo)
            yo->fijarPestana(Pestana::plantillas);
    };
    return c;
}

// The centre comes with a template dropped on the canvas; one picked from the panel or the chooser
// has none.
void DiagramaEditorScreen::_insertarPlantilla(const PlantillaDiagrama& plantilla,
                                              std::optional<QPointF> centro)
{
    if (controlador())
        ComandosPlantillas::insertarPlantilla(_contextoPlantillas(), plantilla, centro);
}

QCoro::Task<> DiagramaEditorScreen::_abrirPlantillas()
{
    if (!controlador())
        co_return;
    // In a wide window the left column is there, so changing its tab is enough. A narrower one
    // opens a chooser and waits for it. The width is that of the whole window, not of this widget.
    if (window()->width() >= CuerpoEditor::anchoConColumna) {
        fijarPestana(Pestana::plantillas);
        co_return;
    }
    QPointer<DiagramaEditorScreen> yo(this);
    const auto elegida = co_await ComandosPlantillas::elegirPlantilla(this, _plantillas);
    // The controller is not compared here because the insertion looks up the current one by itself
    // and does nothing if there is none.
    if (!yo || !elegida || !yo->_enVista())
        co_return;
    yo->_insertarPlantilla(*elegida);
}

// Goes round the pending elements one at a time, starting from the selected one.
void DiagramaEditorScreen::_irAlSiguientePendiente()
{
    auto* c = controlador();
    if (!c)
        return;
    const auto pendientes = c->pruebas().elementosPendientes();
    if (pendientes.isEmpty())
        return;
    // If no pending element is selected the first one is next. With three pending and the last
    // selected, i = 2 gives (2 + 1) % 3 = 0 and the round starts again.
    qsizetype siguiente = 0;
    for (qsizetype i = 0; i < pendientes.size(); ++i) {
        const auto& [pantalla, elemento] = pendientes[i];
        // The screen must match as well as the selection, so an element of another screen is not
        // taken for the current one. The first match wins.
        if (pantalla.id() == c->pantallaId() && c->estaSeleccionado(elemento->id())) {
            siguiente = (i + 1) % pendientes.size();
            break;
        }
    }
    const auto& [pantalla, elemento] = pendientes[siguiente];
    c->irAElemento(pantalla.id(), elemento->id());
}

// ─── Teclado ───────────────────────────────────────────────────────────────────────────────────

bool DiagramaEditorScreen::_escribiendoEnCampo() const
{
    // Just fields inside the body count; a dialog in its own window is not a descendant of it. A
    // read-only field accepts no text, so shortcuts keep working there.
    QWidget* foco = QApplication::focusWidget();
    if (!foco || !_cuerpo || !_cuerpo->isAncestorOf(foco))
        return false;
    if (auto* linea = qobject_cast<QLineEdit*>(foco))
        return !linea->isReadOnly();
    if (auto* texto = qobject_cast<QTextEdit*>(foco))
        return !texto->isReadOnly();
    if (auto* plano = qobject_cast<QPlainTextEdit*>(foco))
        return !plano->isReadOnly();
    // A spin box holds the focus itself, as its inner line edit passes it on, so the QLineEdit
    // test above does not catch it.
    if (auto* giro = qobject_cast<QAbstractSpinBox*>(foco))
        return !giro->isReadOnly();
    return false;
}

void DiagramaEditorScreen::_ctrlS()
{
    if (!controlador())
        return;
    // Moving the focus to the body first makes a field being edited lose it, and Qt line edits
    // report the end of editing at that moment. A value committed then gets in before the draft is
    // written. When drafts are not available, Ctrl+S goes to guardar instead.
    if (_sesion->borradoresDisponibles()) {
        if (_cuerpo)
            _cuerpo->setFocus(Qt::ShortcutFocusReason);
        _sesion->guardarBorrador();
        return;
    }
    _sesion->guardar();
}

// Builds the table of shortcuts for the present moment; it is asked for at each key press, because
// one entry depends on whether a pipe is being drawn. Without a controller it is empty.
QList<AtajoEditor> DiagramaEditorScreen::_atajos()
{
    QList<AtajoEditor> t;
    auto* c = controlador();
    if (!c)
        return t;
    QPointer<EditorDiagramaController> ctl(c);
    QPointer<DiagramaEditorScreen> yo(this);
    auto tecla = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return ActivadorAtajo{TeclaAtajo{k, m}};
    };
    auto escrito = [](const char* s) { return ActivadorAtajo{CaracterAtajo{QString::fromLatin1(s)}}; };
    // Wraps a controller method without arguments. The pointer is checked when the action runs,
    // not when the table is built.
    auto con = [ctl](void (EditorDiagramaController::*op)()) {
        return [ctl, op] {
            if (ctl)
                (ctl.data()->*op)();
        };
    };
    // Wraps an edit that reads the state and returns a result; the change to the document is made
    // by aplicar.
    auto comando = [ctl](ResultadoEdicion (*op)(const EstadoEdicion&)) {
        return [ctl, op] {
            if (ctl)
                ctl->aplicar(op(ctl->estado()));
        };
    };
    // Mueve la selección dx, dy; diez veces más con Mayúsculas pulsada al pulsar la flecha.
    auto mover = [ctl, yo](double dx, double dy) {
        return [ctl, yo, dx, dy] {
            if (!ctl || !yo)
                return;
            // Read when the action runs, since _alPulsarTecla sets the flag after building the
            // table. Right with Shift gives 1 × 10 = 10 units; without it, 1.
            const double paso = yo->_shiftEnEvento ? 10 : 1;
            ctl->aplicar(Edicion::desplazarSeleccion(ctl->estado(), dx * paso, dy * paso));
        };
    };
    constexpr auto ctrl = Qt::ControlModifier;
    constexpr auto mayus = Qt::ShiftModifier;

    t.append({tecla(Qt::Key_Delete), comando(&Edicion::borrarSeleccion)});
    t.append({tecla(Qt::Key_Backspace), comando(&Edicion::borrarSeleccion)});
    // Escape works in two steps: with a pipe half drawn it cancels the drawing and leaves the
    // selection alone; pressed again, it clears the selection.
    t.append({tecla(Qt::Key_Escape), [ctl] {
                  if (!ctl)
                      return;
                  if (ctl->tuberias().dibujo())
                      ctl->tuberias().cancelarDibujo();
                  else
                      ctl->seleccionar(std::nullopt);
              }});
    // Enter is in the table just while a pipe is being drawn. At other times it finds no match and
    // follows its normal path.
    if (c->tuberias().dibujo())
        t.append({tecla(Qt::Key_Return), [ctl] {
                      if (ctl)
                          ctl->tuberias().terminarDibujo();
                  }});
    t.append({tecla(Qt::Key_Z, ctrl), con(&EditorDiagramaController::deshacer)});
    t.append({tecla(Qt::Key_Y, ctrl), con(&EditorDiagramaController::rehacer)});
    t.append({tecla(Qt::Key_Z, ctrl | mayus), con(&EditorDiagramaController::rehacer)});
    t.append({tecla(Qt::Key_D, ctrl), comando(&Edicion::duplicarSeleccion)});
    t.append({tecla(Qt::Key_C, ctrl), [ctl] {
                  if (ctl)
                      ctl->portapapeles().copiar();
              }});
    t.append({tecla(Qt::Key_V, ctrl), [ctl] {
                  if (ctl)
                      ctl->portapapeles().pegar();
              }});
    t.append({tecla(Qt::Key_V, ctrl | mayus), [yo, ctl] {
                  if (yo && ctl)
                      yo->_avisarPegado(ctl->portapapeles().pegarEnTodas());
              }});
    t.append({tecla(Qt::Key_V, ctrl | Qt::AltModifier), [yo] {
                  if (yo)
                      yo->_pegarEnElegidas();
              }});
    t.append({tecla(Qt::Key_S, ctrl), [yo] {
                  if (yo)
                      yo->_ctrlS();
              }});
    t.append({tecla(Qt::Key_F, ctrl), [yo] {
                  if (yo)
                      yo->_buscar();
              }});
    t.append({tecla(Qt::Key_G, ctrl), [ctl] {
                  if (ctl)
                      ctl->aplicar(Edicion::agrupar(ctl->estado()));
              }});
    t.append({tecla(Qt::Key_G, ctrl | mayus), comando(&Edicion::desagrupar)});
    t.append({tecla(Qt::Key_A, ctrl), con(&EditorDiagramaController::seleccionarTodo)});
    // Matched by the character written and not by the key, because its place depends on the
    // keyboard: on a Spanish layout "/" is Shift+7.
    t.append({escrito("/"), [yo] {
                  if (yo && yo->abrirMenuInsertar)
                      yo->abrirMenuInsertar();
              }});
    // Las letras de insertar, cada una con su operación (la imagen, salvo mientras se sube algo; los
    // modelos 3D, sin su biblioteca, no hacen nada).
    const auto op = [yo](QCoro::Task<> (DiagramaEditorScreen::*f)()) {
        return [yo, f] {
            if (yo)
                (yo.data()->*f)();
        };
    };
    const auto figura = [yo](FiguraForma forma) {
        return [yo, forma] {
            if (yo)
                yo->_anadirForma(forma);
        };
    };
    t.append({escrito("t"), op(&DiagramaEditorScreen::_anadirTexto)});
    t.append({escrito("i"), [yo] {
                  if (yo && !yo->subiendo())
                      yo->_anadirImagen();
              }});
    t.append({escrito("b"), op(&DiagramaEditorScreen::_anadirBoton)});
    t.append({escrito("m"), op(&DiagramaEditorScreen::_anadirModelo3D)});
    t.append({escrito("p"), op(&DiagramaEditorScreen::_anadirParametro)});
    t.append({escrito("g"), [yo] {
                  if (yo)
                      yo->_anadirGrafica();
              }});
    t.append({escrito("o"), op(&DiagramaEditorScreen::_anadirContenedor)});
    t.append({escrito("a"), op(&DiagramaEditorScreen::_anadirAlarmas)});
    t.append({escrito("c"), op(&DiagramaEditorScreen::_anadirCalculado)});
    t.append({escrito("n"), op(&DiagramaEditorScreen::_anadirIcono)});
    t.append({escrito("r"), figura(FiguraForma::rectangulo)});
    t.append({escrito("e"), figura(FiguraForma::elipse)});
    t.append({escrito("l"), figura(FiguraForma::linea)});
    t.append({escrito("u"), [ctl] {
                  if (ctl)
                      ctl->tuberias().herramientaTuberia(false);
              }});
    t.append({escrito("f"), [ctl] {
                  if (ctl)
                      ctl->tuberias().herramientaTuberia(true);
              }});
    t.append({tecla(Qt::Key_Left), mover(-1, 0)});
    t.append({tecla(Qt::Key_Right), mover(1, 0)});
    t.append({tecla(Qt::Key_Up), mover(0, -1)});
    t.append({tecla(Qt::Key_Down), mover(0, 1)});
    // Shift needs its own entries for the arrows, but they carry the same unit step; the factor of
    // ten is applied in mover.
    t.append({tecla(Qt::Key_Left, mayus), mover(-1, 0)});
    t.append({tecla(Qt::Key_Right, mayus), mover(1, 0)});
    t.append({tecla(Qt::Key_Up, mayus), mover(0, -1)});
    t.append({tecla(Qt::Key_Down, mayus), mover(0, 1)});
    return t;
}

// Returns true when the key has been used. Key releases, and keys pressed while there is no
// controller, are left alone.
bool DiagramaEditorScreen::_alPulsarTecla(QKeyEvent* evento)
{
    if (!evento || evento->type() != QEvent::KeyPress || !controlador())
        return false;
    // While a field is being written in, letters and Delete belong to it: "t" writes a t and does
    // not insert a text. Ctrl+S is the one exception.
    if (_escribiendoEnCampo()) {
        if (!esCtrlS(*evento))
            return false;
        _ctrlS();
        return true;
    }
    // The list is a local copy, so the chosen action stays alive while it runs, even if it changes
    // the state the table was built from.
    const QList<AtajoEditor> atajos = _atajos();
    const int i = atajoDe(atajos, *evento);
    if (i < 0)
        return false;
    // Has to be set before the action is called, because mover reads it there.
    _shiftEnEvento = evento->modifiers() & Qt::ShiftModifier;
    // A shortcut without an action still counts as used, so the key goes no further.
    if (atajos[i].accion)
        atajos[i].accion();
    return true;
}
