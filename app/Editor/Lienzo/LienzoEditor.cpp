/*
 * Shows the sheet of a diagram inside a scroll area and turns pointer, wheel, key and drop events
 * into selection, edits and zoom. LienzoEditor fits, zooms and scrolls; ContenidoLienzo keeps a
 * scene painted into an image and draws grid, marks, handles and pieces over it in paintEvent. A
 * controller change goes through alCambiar, which refreshes scene, pieces and marks; drag moves
 * leave a point in _pendiente, which fotograma applies once per tick. A press picks the target in
 * _objetivo, and the following moves and the release act on it.
 */
#include "LienzoEditor.h"

#include "DestinosPantallas.h"
#include "MarcaSinReasignar.h"
#include "MimePlantilla.h"
#include "VueloPantalla.h"

#include "Diagrama/Documento/CatalogoTipos.h"
#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Documento/ElementoTexto.h"
#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Edicion/AjustesLienzo.h"
#include "Diagrama/Edicion/ComandosArrastre.h"
#include "Diagrama/Edicion/ConsultasEdicion.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Edicion/PintoresLienzo.h"
#include "Diagrama/Edicion/TokensLienzoEdicion.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"
#include "Vivo/PaginaHtml/HtmlDiagrama.h"

#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Ruta.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QToolTip>
#include <QUrl>
#include <QWebEngineView>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace LienzoEditorInterno {

using namespace Qt::StringLiterals;
namespace T = TokensLienzoEdicion;

// Multiplies the colour's own alpha instead of replacing it: a colour at 0.5 with alfa 0.6 ends at
// 0.3.
QColor conAlfa(QRgb color, double alfa)
{
    QColor c = QColor::fromRgba(color);
    c.setAlphaF(static_cast<float>(c.alphaF() * alfa));
    return c;
}

// Del elemento a la pantalla: a su esquina y girado alrededor de su centro.
QTransform transformacionMarco(const Marco& m)
{
    QTransform t;
    t.translate(m.x() + m.ancho() / 2, m.y() + m.alto() / 2);
    t.rotate(m.rotacion());
    t.translate(-m.ancho() / 2, -m.alto() / 2);
    return t;
}

// Un borde de `grosor` por dentro de la caja, en tiras de fillRect.
void borde(QPainter& p, const QRectF& r, double grosor, const QColor& color)
{
    // The top and bottom strips take the corners and the side strips start below them. Without
    // that split a translucent colour would be laid twice on each corner and show darker there.
    p.fillRect(QRectF(r.left(), r.top(), r.width(), grosor), color);
    p.fillRect(QRectF(r.left(), r.bottom() - grosor, r.width(), grosor), color);
    p.fillRect(QRectF(r.left(), r.top() + grosor, grosor, r.height() - 2 * grosor), color);
    p.fillRect(QRectF(r.right() - grosor, r.top() + grosor, grosor, r.height() - 2 * grosor), color);
}

// El aviso de lo movido a otra pantalla: texto y la acción "Ir", hasta que se cierra o se usa.
class AvisoMovido final : public QFrame
{
public:
    AvisoMovido(QWidget* padre, const QString& texto, std::function<void()> ir) : QFrame(padre)
    {
        setObjectName(u"avisoMovido"_s);
        setAttribute(Qt::WA_TranslucentBackground);
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(20, 10, 10, 10);
        auto* etiqueta = new QLabel(texto, this);
        etiqueta->setObjectName(u"textoAviso"_s);
        QPalette pe = etiqueta->palette();
        pe.setColor(QPalette::WindowText, QColor::fromRgba(T::textoAviso));
        etiqueta->setPalette(pe);
        fila->addWidget(etiqueta, 1);
        auto* boton = new QPushButton(u"Ir"_s, this);
        boton->setObjectName(u"irAviso"_s);
        boton->setFlat(true);
        boton->setCursor(Qt::PointingHandCursor);
        QPalette pb = boton->palette();
        pb.setColor(QPalette::ButtonText, QColor::fromRgba(T::accionAviso));
        boton->setPalette(pb);
        fila->addWidget(boton);
        auto* cerrar = new QPushButton(u"✕"_s, this);
        cerrar->setObjectName(u"cerrarAviso"_s);
        cerrar->setFlat(true);
        cerrar->setPalette(pb);
        fila->addWidget(cerrar);
        QObject::connect(boton, &QPushButton::clicked, this, [this, ir = std::move(ir)] {
            // Deletion is deferred because this runs inside the click of a child button.
            // Destroying the notice at once would take away the button and this very closure, with
            // the ir it is about to call.
            deleteLater();
            ir();
        });
        QObject::connect(cerrar, &QPushButton::clicked, this, &QObject::deleteLater);
        // The width goes first, so adjustSize is left to settle the height. avisarMovido reads
        // both right after construction to place the notice.
        setFixedWidth(420);
        adjustSize();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(T::fondoAviso));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

} // namespace LienzoEditorInterno

// --- LienzoEditor ------------------------------------------------------------------------------------------

LienzoEditor::LienzoEditor(EditorDiagramaController* controller, QWidget* padre)
    : QScrollArea(padre), _controller(controller)
{
    using namespace LienzoEditorInterno;
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(T::fondo));
    viewport()->setPalette(pal);
    _contenido = new ContenidoLienzo(this, controller);
    // setWidget hands the content over to the scroll area, which owns it from then on. recolocar
    // comes last because it sizes that content.
    setWidget(_contenido);
    recolocar();
}

LienzoEditor::~LienzoEditor() = default;

double LienzoEditor::escala() const
{
    return _contenido->escala();
}

void LienzoEditor::fijarPaginasHtml(BibliotecaHtmlRepositorio* repositorio)
{
    _contenido->fijarPaginasHtml(repositorio);
}

void LienzoEditor::fijarZoom(double zoom)
{
    // Out-of-range requests are brought to the nearest limit, so a zoom of 10 becomes 4. The
    // layout is redone even if the value stays the same.
    _zoom = std::clamp(zoom, GeometriaLienzo::zoomMinimo, GeometriaLienzo::zoomMaximo);
    recolocar();
}

void LienzoEditor::resizeEvent(QResizeEvent* evento)
{
    QScrollArea::resizeEvent(evento);
    recolocar();
}

// Recomputes the scale and the size of the content from the screen size, the widget size and the
// zoom. It runs on resize, on a change of zoom and when alCambiar finds another screen or another
// sheet size, and it is also the step that settles a pending zoom anchor.
void LienzoEditor::recolocar()
{
    if (!_controller)
        return;
    const QSizeF tam = _controller->pantalla().tamano();
    // Measured on the whole widget and not on the viewport: the viewport shrinks when a scroll bar
    // appears, and the scale would then depend on the bars it causes.
    const double e = GeometriaLienzo::ajuste(QSizeF(size()), tam) * _zoom;
    const Qt::ScrollBarPolicy politica = _zoom > 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
    setHorizontalScrollBarPolicy(politica);
    setVerticalScrollBarPolicy(politica);
    const QSizeF hoja = tam * e;
    // Read after the policies are set, since bars that are forced on take room from the viewport.
    const QSize visible = viewport()->size();
    // The content is never smaller than the viewport, which leaves room to centre a small sheet. A
    // sheet 900 pixels wide needs 964 with its margins: in a viewport of 1200 the box is 1200
    // wide, in one of 800 it is 964 and scrolls.
    const QSize caja(
        std::max(visible.width(), static_cast<int>(std::ceil(hoja.width() + 2 * GeometriaLienzo::margen))),
        std::max(visible.height(), static_cast<int>(std::ceil(hoja.height() + 2 * GeometriaLienzo::margen))));
    // Must come before the anchor is resolved, because aGlobal works with the scale and the sheet
    // position that this call leaves in the content.
    _contenido->colocar(e, caja);
    if (_anclaZoom) {
        // El punto del lienzo que estaba bajo el puntero vuelve bajo él donde se puede desplazar.
        const auto [punto, puntero] = *_anclaZoom;
        // The anchor serves for one layout. If it stayed, a later resize would scroll towards an
        // old pointer position.
        _anclaZoom.reset();
        // How far the anchored point has drifted from the pointer. If it is now drawn 30 pixels
        // too far right, d.x() is 30 and raising the bar by 30 brings the content back under the
        // pointer.
        const QPointF d = aGlobal(punto) - puntero;
        for (auto [barra, paso] :
             {std::pair{horizontalScrollBar(), d.x()}, std::pair{verticalScrollBar(), d.y()}}) {
            const int n = static_cast<int>(std::lround(paso));
            if (!barra || n == 0)
                continue;
            barra->setValue(std::clamp(barra->value() + n, barra->minimum(), barra->maximum()));
        }
    }
}

std::optional<QPointF> LienzoEditor::aLienzo(QPointF global) const
{
    if (!_contenido->isVisible() || _contenido->hoja().isEmpty())
        return std::nullopt;
    const QPointF local = _contenido->mapFromGlobal(global);
    // Accepts points outside the sheet too, which come out negative or beyond its size. With the
    // sheet at (32, 32) and scale 2, local (132, 82) becomes (50, 25). aGlobal is the inverse.
    return (local - _contenido->hoja().topLeft()) / _contenido->escala();
}

QPointF LienzoEditor::aGlobal(QPointF lienzo) const
{
    return _contenido->mapToGlobal(_contenido->hoja().topLeft() + lienzo * _contenido->escala());
}

void LienzoEditor::pedirZoom(double zoom, QPointF global)
{
    // Taken before the zoom changes, while the old scale still tells which point lies under the
    // pointer. recolocar uses it once the new scale is in place.
    const std::optional<QPointF> p = aLienzo(global);
    if (p)
        _anclaZoom = std::pair{*p, global};
    // With a callback the zoom is not applied here: whoever set it receives the value, and the
    // anchor waits for the next recolocar. Without one the change is immediate.
    if (alCambiarZoom)
        alCambiarZoom(zoom);
    else
        fijarZoom(zoom);
}

void LienzoEditor::fijarArchivosEncima(bool encima)
{
    // Drag enter, leave and drop all pass through here, so repeated values are common and must not
    // restart the appearance of the notice.
    if (encima == _archivosEncima)
        return;
    _archivosEncima = encima;
    _contenido->_piezas.fijarArchivos(encima, Reloj::actual().monotonoMs().count());
    _contenido->update();
    // The notice fades over several frames, and the ticker may be stopped while nothing moves.
    _contenido->_ticker->iniciar();
}

void LienzoEditor::fijarVistaPlantilla(std::optional<std::pair<PlantillaDiagrama, QPointF>> vista)
{
    // Goes on when either the old or the new view exists: a new position needs a repaint, and so
    // does the removal of the last ghost. Nothing to nothing is skipped.
    if (!vista && !_vistaPlantilla)
        return;
    _vistaPlantilla = std::move(vista);
    _contenido->update();
}

std::optional<QPointF> LienzoEditor::enHoja(QPointF posicion) const
{
    const QPointF global = viewport()->mapToGlobal(posicion);
    // Unlike aLienzo, this rejects the margin around the sheet. Templates go through here, so they
    // need a point on the sheet itself, while files are placed with aLienzo.
    if (!_contenido->hoja().contains(_contenido->mapFromGlobal(global)))
        return std::nullopt;
    return aLienzo(global);
}

void LienzoEditor::dragEnterEvent(QDragEnterEvent* evento)
{
    if (const PlantillaDiagrama* plantilla = MimePlantilla::de(evento->mimeData())) {
        // Toda plantilla se acepta; solo la hoja la recibe.
        const std::optional<QPointF> punto = enHoja(evento->position());
        // Over the margin the drag stays accepted but the ghost is taken away, so it can come back
        // when the pointer enters the sheet without leaving the widget.
        fijarVistaPlantilla(punto ? std::optional(std::pair{*plantilla, *punto}) : std::nullopt);
        evento->acceptProposedAction();
        return;
    }
    if (!evento->mimeData()->hasUrls()) {
        evento->ignore();
        return;
    }
    fijarArchivosEncima(true);
    evento->acceptProposedAction();
}

void LienzoEditor::dragMoveEvent(QDragMoveEvent* evento)
{
    if (const PlantillaDiagrama* plantilla = MimePlantilla::de(evento->mimeData())) {
        const std::optional<QPointF> punto = enHoja(evento->position());
        fijarVistaPlantilla(punto ? std::optional(std::pair{*plantilla, *punto}) : std::nullopt);
        evento->acceptProposedAction();
        return;
    }
    if (evento->mimeData()->hasUrls())
        evento->acceptProposedAction();
}

void LienzoEditor::dragLeaveEvent(QDragLeaveEvent*)
{
    // A leave event does not say what was being dragged, so both kinds of feedback are cleared.
    // Each call returns early when its own was not showing.
    fijarArchivosEncima(false);
    fijarVistaPlantilla(std::nullopt);
}

void LienzoEditor::dropEvent(QDropEvent* evento)
{
    if (const PlantillaDiagrama* plantilla = MimePlantilla::de(evento->mimeData())) {
        // Cleared before the position is checked, so the ghost also goes when the template is
        // dropped on the margin and nothing is inserted.
        fijarVistaPlantilla(std::nullopt);
        const std::optional<QPointF> punto = enHoja(evento->position());
        if (!punto)
            return;
        evento->acceptProposedAction();
        if (alSoltarPlantilla)
            alSoltarPlantilla(*plantilla, *punto);
        return;
    }
    fijarArchivosEncima(false);
    // A file dropped on the margin is kept, with coordinates outside the sheet. The point is
    // missing when the content is hidden or the sheet is empty.
    const std::optional<QPointF> punto = aLienzo(viewport()->mapToGlobal(evento->position()));
    QStringList rutas;
    for (const QUrl& url : evento->mimeData()->urls()) {
        // Empty for an address that is not a local file, so a mixed drop keeps just the files on
        // disk. If none is left, the drop is not accepted.
        const QString ruta = url.toLocalFile();
        if (!ruta.isEmpty())
            rutas.append(ruta);
    }
    if (!punto || rutas.isEmpty())
        return;
    evento->acceptProposedAction();
    if (alSoltarArchivos)
        alSoltarArchivos(rutas, *punto);
}

// --- ContenidoLienzo ---------------------------------------------------------------------------------------

ContenidoLienzo::ContenidoLienzo(LienzoEditor* lienzo, EditorDiagramaController* controller)
    : QWidget(lienzo), _lienzo(lienzo), _controller(controller), _ticker(new TickerFotogramas(this)),
      _hojasLienzo([] { return Reloj::actual().monotonoMs().count(); })
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Lo que leen los elementos: los valores de prueba del controlador y su texto.
    QPointer<EditorDiagramaController> c = controller;
    _contexto.edicion = true;
    // These functions hold the controller through a QPointer captured by copy. Once it is
    // destroyed they answer with no value instead of following a dangling pointer.
    _contexto.valor = [c](const ReferenciaParametro& r) -> std::optional<double> {
        return c ? c->pruebas().valoresPrueba().valor(r) : std::nullopt;
    };
    _contexto.texto = [c](const ReferenciaParametro& r,
                          std::optional<int> decimales) -> std::optional<QString> {
        return c ? c->pruebas().textoPrueba(r, decimales) : std::nullopt;
    };
    // La hoja de cada contenedor es la que eligió el editor; sus pestañas las pone la capa de encima.
    _contexto.hojaMostrada = [c](const ElementoContenedor& k, const QList<int>& visibles) {
        // Without a controller there is no chosen sheet, so the first visible one is used, or 0
        // when the list is empty.
        if (!c)
            return visibles.isEmpty() ? 0 : visibles.front();
        return std::clamp(c->hojaVisible(k.id()), 0, static_cast<int>(k.hojas().size()) - 1);
    };
    _contexto.tirasAparte = true;
    // Los elementos de los huecos de todas las hojas están en la escena: al cambiar de hoja, los de la
    // de antes salen y los de la nueva entran con la transición de su contenedor, sin rehacerla.
    _contexto.envolturaHueco = [this](const ElementoDiagrama& e,
                                      const ElementoContenedor& k) -> std::shared_ptr<EnvolturaElemento> {
        // Called with _hojasLienzo already synchronised, since sincronizarEscena does that before
        // it builds or updates the scene. The wrapper then starts from the sheet that is really
        // shown.
        return _hojasLienzo.envoltura(e, k);
    };
    _piezas.alRellenarHueco = [this](const QString& contenedor, int hueco) {
        if (_lienzo->alRellenarHueco)
            _lienzo->alRellenarHueco(contenedor, hueco);
    };
    connect(_ticker, &TickerFotogramas::fotograma, this, [this] { fotograma(); });
    if (controller)
        connect(controller, &Notificador::cambiado, this, [this] { alCambiar(); });
    // The steps of alCambiar are run one by one because it may call _lienzo->recolocar, which uses
    // _contenido. That pointer is assigned only after this constructor has returned.
    sincronizarEscena();
    rehacerPiezas();
    rehacerMarcas();
}

ContenidoLienzo::~ContenidoLienzo() = default;

void ContenidoLienzo::rehacerPiezas()
{
    if (_controller)
        _piezas.rehacer(*_controller, _escala, Reloj::actual().monotonoMs().count());
}

bool ContenidoLienzo::conModificador() const
{
    return _modificadores & (Qt::ShiftModifier | Qt::ControlModifier);
}

bool ContenidoLienzo::sinImanes() const
{
    return _modificadores & Qt::AltModifier;
}

// Sets the scale, the widget size and the centred sheet, and renews the scene image when needed.
// The scene has to exist already: its view and its margin colour are used here, which is why the
// constructor builds it before the first layout.
void ContenidoLienzo::colocar(double escala, QSize caja)
{
    if (!_controller)
        return;
    resize(caja);
    const QSizeF tam = _controller->pantalla().tamano() * escala;
    const QRectF hoja(QPointF((caja.width() - tam.width()) / 2, (caja.height() - tam.height()) / 2), tam);
    // A sheet that merely moves, as when the window widens and the scale stays, keeps its painted
    // image. Another scale or size needs a new one, and so does an image that sincronizarEscena
    // has discarded.
    const bool otra = escala != _escala || hoja.size() != _hoja.size();
    _escala = escala;
    // The corner is rounded to whole pixels so the image is not drawn between two of them; the
    // size keeps its fraction. Conversions between widget and diagram use this rounded corner.
    _hoja = QRectF(QPointF(std::round(hoja.x()), std::round(hoja.y())), hoja.size());
    if (otra || _imagen.isNull()) {
        const double dpr = devicePixelRatioF();
        // The image is measured in device pixels and is at least 1 × 1. A sheet of 800 × 450 with
        // a ratio of 2 takes 1600 × 900, and the view scales by escala · 2 to match.
        const QSize dispositivo = (tam * dpr).toSize().expandedTo(QSize(1, 1));
        _imagen = QImage(dispositivo, QImage::Format_ARGB32_Premultiplied);
        _imagen.setDevicePixelRatio(dpr);
        _imagen.fill(_escena->colorMargen());
        _escena->fijarVista(dispositivo, QTransform::fromScale(escala * dpr, escala * dpr));
    }
    // La imagen de la escena se pinta en la esquina de la hoja: ahí van también sus vistas web.
    _escena->fijarHaciaAnfitrion(
        QTransform::fromTranslate(_hoja.x() * devicePixelRatioF(), _hoja.y() * devicePixelRatioF()));
    rehacerPiezas();
    // These rectangles belong to the old geometry. The full update that follows already covers
    // whatever was drawn in them, so ensuciarCapa starts again from nothing.
    _capaAntes.clear();
    _piezasAntes.clear();
    update();
    // Paints the scene into the image now, without waiting for the ticker. Otherwise the next
    // paintEvent would show the bare margin colour of a new image.
    fotograma();
}

// Brings the scene up to date with the controller, by rebuilding it for another screen or by
// passing on just what differs. Sheets are synchronised first because building nodes asks
// envolturaHueco for wrappers, and these read the shown sheets.
void ContenidoLienzo::sincronizarEscena()
{
    if (!_controller)
        return;
    const PantallaDiagrama& p = _controller->pantalla();
    const qint64 t = Reloj::actual().monotonoMs().count();
    // Otra hoja elegida: sus elementos entran y los de la de antes salen, en la dirección del cambio.
    const QSet<QString> hojas =
        _hojasLienzo.sincronizar(*_controller, Movimiento::instancia().animacionesDesactivadas());
    // fijarPaginasHtml clears _pantallaEscena to force this branch: a scene reads its context when
    // its nodes are built.
    if (!_escena || p.id() != _pantallaEscena) {
        _escena = std::make_unique<EscenaDiagrama>(p, _contexto, t);
        _escena->fijarAlRepintar([this] { _ticker->iniciar(); });
        _escena->fijarAnfitrion(this);
        _escena->fijarHaciaAnfitrion(
            QTransform::fromTranslate(_hoja.x() * devicePixelRatioF(), _hoja.y() * devicePixelRatioF()));
        // The departures refer to nodes of the former scene and have no meaning in the new one.
        _alejados.clear();
        _pantallaEscena = p.id();
        _revisionEscena = _controller->pruebas().revisionPruebas();
        // A null image tells alCambiar that the layout is pending, and tells fotograma not to
        // paint until colocar has given the new scene its view.
        _imagen = QImage();
        return;
    }
    const PantallaDiagrama& antes = _escena->pantalla();
    // La misma lista (compartida) es la misma instantánea de la pantalla.
    if (antes.elementos().constData() != p.elementos().constData() ||
        antes.elementos().size() != p.elementos().size() || !(antes.fondo() == p.fondo()) ||
        antes.tamano() != p.tamano())
        _escena->actualizarPantalla(p, t);
    // Test values change without touching the elements, so they have their own revision. The
    // comparison spares the scene a refresh when nothing was edited in them.
    if (_controller->pruebas().revisionPruebas() != _revisionEscena) {
        _revisionEscena = _controller->pruebas().revisionPruebas();
        _escena->valoresCambiados(t);
    }
    if (!hojas.isEmpty()) {
        // Lo que empieza a moverse sube encima de la capa de fondo mientras dura; sin animación, lo que
        // entra o sale se pinta ya como queda.
        _escena->vidaCambiada(t, hojas);
    }
    sincronizarAlejados();
}

void ContenidoLienzo::sincronizarAlejados()
{
    if (!_controller)
        return;
    const qint64 t = Reloj::actual().monotonoMs().count();
    const EditorDiagramaController& c = *_controller;
    // Cada elemento de un arrastre cuyo puntero está sobre la tarjeta de otra pantalla.
    const bool lejos = c.arrastre().pantallaObjetivo().has_value();
    const bool saltar = Movimiento::instancia().animacionesDesactivadas();
    for (const QString& id : c.arrastre().arrastrados()) {
        auto it = _alejados.find(id);
        if (it == _alejados.end()) {
            if (!lejos)
                continue;
            // With animations on it starts at 0 and the fijar below sends it to 1. With them off
            // it is created at its target, so there is no way to travel.
            it = _alejados.insert(id, AlejarseAPantalla(saltar));
        }
        // Moving the start 260 ms into the past makes the change already finished at t, so valor
        // returns the target at once when animations are off.
        it->fijar(lejos, saltar ? t - AlejarseAPantalla::duracionMs : t);
    }
    bool corriendo = false;
    for (auto it = _alejados.begin(); it != _alejados.end(); ++it) {
        if (!c.arrastre().arrastrados().contains(it.key()))
            it->fijar(false, saltar ? t - AlejarseAPantalla::duracionMs : t);
        // An entry that is not active needs at least one more frame even if its time is over:
        // aplicarAlejados has to give its node the normal look and then erase it.
        corriendo |= it->corriendo(t) || !it->activo();
    }
    if (corriendo)
        _ticker->iniciar();
}

bool ContenidoLienzo::aplicarAlejados(qint64 t)
{
    if (_alejados.isEmpty() || !_escena)
        return false;
    bool corriendo = false;
    QHash<QString, EscenaDiagrama::AspectoNodo> aspectos;
    for (auto it = _alejados.begin(); it != _alejados.end();) {
        // Inserted before the entry may be erased, so the last aspect of an element that returns,
        // opacity 1 and scale 1, still reaches the scene.
        aspectos.insert(it.key(), {it->opacidad(t), it->escala(t)});
        if (it->corriendo(t)) {
            corriendo = true;
            ++it;
        } else if (!it->activo()) {
            // De vuelta del todo: como siempre.
            it = _alejados.erase(it);
        } else {
            // Finished but still away: the entry stays, because its node must keep the shrunken
            // look while the pointer rests on the card.
            ++it;
        }
    }
    _escena->fijarAspectos(std::move(aspectos), t);
    return corriendo;
}

void ContenidoLienzo::fijarPaginasHtml(BibliotecaHtmlRepositorio* repositorio)
{
    QPointer<BibliotecaHtmlRepositorio> r(repositorio);
    if (!r)
        _contexto.construirHtml = nullptr;
    else
        // La escena es de este widget y se va con él: el contexto que lee el nodo vive lo mismo.
        _contexto.construirHtml = [this, r](const ElementoDiagrama& e) -> std::unique_ptr<NodoDiagrama> {
            if (e.clase() != TipoElemento::html)
                return nullptr;
            HtmlDiagrama::Entradas entradas;
            // The reference gives no shared ownership, so conMarco with the element's own frame is
            // used to obtain a shared pointer. The cast relies on the class check above.
            entradas.elemento = std::static_pointer_cast<const ElementoHtml>(e.conMarco(e.marco()));
            entradas.repositorio = r;
            // En el lienzo del editor la página no responde: el puntero es para elegir y mover.
            entradas.interactivo = false;
            return std::make_unique<HtmlDiagrama>(QRectF(QPointF(), e.marco().rect().size()),
                                                  std::move(entradas), _contexto);
        };
    // La escena se rehace con el contexto nuevo.
    _pantallaEscena.clear();
    // With the id cleared, sincronizarEscena sees another screen and builds the scene anew.
    // Without a controller nothing is rebuilt and the context waits for the next scene.
    alCambiar();
}

void ContenidoLienzo::alCambiar()
{
    if (!_controller)
        return;
    // Both comparisons are taken before sincronizarEscena, which overwrites _pantallaEscena and
    // the size of the scene. Afterwards the old and new values would be equal.
    const bool otraPantalla = _controller->pantalla().id() != _pantallaEscena;
    const QSizeF antes = _escena ? _escena->tamano() : QSizeF();
    sincronizarEscena();
    if (otraPantalla || antes != _escena->tamano() || _imagen.isNull()) {
        _lienzo->recolocar();
    }
    rehacerPiezas();
    rehacerMarcas();
    // Cards of deleted screens leave the registry here, so bajo cannot offer them as a target in a
    // later drag. Outside such a scope there is no registry to prune.
    if (auto* destinos = AmbitoDestinosPantallas::of(this)) {
        QStringList ids;
        for (const PantallaDiagrama& p : _controller->diagrama()->pantallas())
            ids.append(p.id());
        destinos->conservarSolo(ids);
    }
    ensuciarCapa();
    _ticker->iniciar();
}

// One step of the clock: applies the latest pointer position, marks what the overlay animates,
// moves the scene forward and repaints into the image just what its plan asks for. Everything that
// needs another frame has to appear in the condition that stops the ticker.
void ContenidoLienzo::fotograma()
{
    // First, so the edit it makes is already in the scene when the plan below is computed and the
    // image does not lag one frame behind.
    aplicarPendiente();
    if (!_escena || _imagen.isNull())
        return;
    const qint64 t = Reloj::actual().monotonoMs().count();
    // Lo que animan las piezas de encima se repinta en sus rectángulos.
    const bool piezas = _piezas.animando(t);
    // The flag of the previous frame gives one extra repaint after the animation ends. Without it
    // the last intermediate state would stay on the screen.
    if (piezas || _piezasAnimadas)
        ensuciarCapa();
    _piezasAnimadas = piezas;
    // Las marcas que aparecen, en su caja con la insignia (y un fotograma más al acabar).
    const bool marcas = marcasAnimando(t);
    if ((marcas || _marcasAnimadas) && _controller) {
        for (const PunteroElemento& el : _controller->pantalla().elementos()) {
            // The overlay looks marks up by element id plus a suffix, #p for pending parameters
            // and #r for a broken action, so both have to be tried.
            if (!_marcas.contains(el->id() + u"#p"_s) && !_marcas.contains(el->id() + u"#r"_s))
                continue;
            const Marco& m = el->marco();
            const QRectF caja =
                LienzoEditorInterno::transformacionMarco(m).mapRect(QRectF(QPointF(), m.rect().size()));
            update(QRectF(_hoja.topLeft() + caja.topLeft() * _escala, caja.size() * _escala)
                       .adjusted(-16, -16, 16, 16)
                       .toAlignedRect());
        }
    }
    _marcasAnimadas = marcas;
    // Lo que acaba su animación de hoja vuelve a la capa de fondo.
    if (_hojasLienzo.acabaron(t))
        _escena->vidaCambiada(t);
    const bool alejados = aplicarAlejados(t);
    _escena->avanzar(t);
    const EscenaDiagrama::Plan plan = _escena->plan();
    // No plan means no pixels to change, but not that all is quiet: an animation may be between
    // two visible steps. The ticker stops only when no source of movement is left.
    if (plan.tipo == EscenaDiagrama::Plan::Tipo::nada) {
        if (!_escena->enMovimiento(t) && !_pendiente && !piezas && !marcas && !alejados &&
            !_hojasLienzo.corriendo(t))
            _ticker->detener();
        return;
    }
    QPainter p(&_imagen);
    p.setTransform(QTransform());
    _escena->pintar(p, plan, t);
    p.end();
    // The plan is in device pixels and update wants widget ones. With a ratio of 2, a rectangle at
    // (100, 40) of 20 × 10 lies at (50, 20) from the sheet corner and measures 10 × 5; the extra
    // pixel covers the rounding.
    const double dpr = _imagen.devicePixelRatio();
    if (plan.tipo == EscenaDiagrama::Plan::Tipo::completo) {
        update(_hoja.toAlignedRect());
        return;
    }
    for (const QRect& r : plan.rectangulos)
        update(QRectF(QRectF(r).topLeft() / dpr + _hoja.topLeft(), QRectF(r).size() / dpr)
                   .toAlignedRect()
                   .adjusted(-1, -1, 1, 1));
}

QPointF ContenidoLienzo::aPantalla(QPointF local) const
{
    return (local - _hoja.topLeft()) / _escala;
}

std::optional<QString> ContenidoLienzo::elementoEn(QPointF punto) const
{
    if (!_escena)
        return std::nullopt;
    const NodoDiagrama* n = _escena->nodoEn(punto);
    // A node without a key cannot be matched to an element of the document, so it counts as empty
    // background.
    if (!n || n->clave.isEmpty())
        return std::nullopt;
    return n->clave;
}

QString ContenidoLienzo::piezaEn(QPointF punto) const
{
    // Keys join a kind, an id and sometimes an index with colons. section(1, -2) drops the first
    // and last fields, so hueco:a:3 gives a, and an id with a colon of its own comes out whole.
    const QString clave = _piezas.piezaEn(punto);
    if (!clave.startsWith(QStringLiteral("hueco:")) && !clave.startsWith(QStringLiteral("tira:")))
        return clave;
    // Huecos y pestañas van sobre su contenedor y bajo el elemento siguiente.
    const QString contenedor = clave.section(u':', 1, -2);
    // With nothing hit, or with the container itself, the slot or tab is in view and keeps the
    // pointer. Another element forces a look at which of the two is on top.
    const std::optional<QString> id = elementoEn(punto);
    if (!id || *id == contenedor)
        return clave;
    // The list goes from bottom to top. Meeting the container first means the other element lies
    // above it and covers the piece, so the answer is empty; meeting the element first leaves the
    // piece on top.
    if (_controller)
        for (const PunteroElemento& e : _controller->pantalla().elementos()) {
            if (e->id() == contenedor)
                return {};
            if (e->id() == *id)
                return clave;
        }
    return {};
}

bool ContenidoLienzo::invisible(const ElementoDiagrama& e)
{
    const EstiloCaja& caja = e.caja();
    // A fill that is not fully transparent or any border is enough to see the element, whatever
    // its text. Past this point only texts and buttons can be invisible, when their text is blank.
    if ((caja.relleno() && qAlpha(*caja.relleno()) > 0) || caja.bordeAncho() > 0)
        return false;
    if (e.clase() == TipoElemento::texto)
        return static_cast<const ElementoTexto&>(e).texto().trimmed().isEmpty();
    if (e.clase() == TipoElemento::boton)
        return static_cast<const ElementoBoton&>(e).texto().trimmed().isEmpty();
    return false;
}

bool ContenidoLienzo::accionRota(const ElementoDiagrama& e, const Diagrama& diagrama)
{
    switch (e.clase()) {
    case TipoElemento::boton:
    case TipoElemento::tarjeta:
    case TipoElemento::modelo3d:
    case TipoElemento::parametro:
    case TipoElemento::imagen:
        break;
    default:
        return false;
    }
    const FilaTipo* fila = filaTipo(e.clase());
    const std::optional<AccionBoton> accion = fila ? fila->accion(e) : std::nullopt;
    if (!accion)
        return false;
    // Broken in two ways: no destination was chosen, or the chosen id is no longer a screen of the
    // diagram. Deleting a screen can therefore break buttons on others.
    if (accion->tipo() == TipoAccionBoton::irAPantalla)
        return !accion->pantallaId() || !diagrama.pantalla(*accion->pantallaId());
    if (accion->tipo() == TipoAccionBoton::abrirArchivo)
        return !accion->archivo();
    return false;
}

// Rebuilds the table of marks, each with the time it was first seen. An element carries one mark
// at most, and pending parameters win over a broken action.
void ContenidoLienzo::rehacerMarcas()
{
    if (!_controller)
        return;
    const EditorDiagramaController& c = *_controller;
    const qint64 t = Reloj::actual().monotonoMs().count();
    QHash<QString, qint64> ahora;
    bool nuevas = false;
    for (const PunteroElemento& el : c.pantalla().elementos()) {
        QString clave;
        if (c.pruebas().pendientesDe(el) > 0)
            clave = el->id() + u"#p"_s;
        else if (accionRota(*el, *c.diagrama()))
            clave = el->id() + u"#r"_s;
        else
            continue;
        // A known mark keeps its time and does not appear again on each document change. The key
        // includes the kind, so an element that goes from pending to broken counts as new and
        // plays its appearance.
        const auto antes = _marcas.constFind(clave);
        nuevas = nuevas || antes == _marcas.cend();
        ahora.insert(clave, antes != _marcas.cend() ? *antes : t);
    }
    // Replacing the whole table forgets the marks that were solved. If one comes back later it
    // starts from its beginning.
    _marcas = std::move(ahora);
    if (nuevas && !Movimiento::instancia().animacionesDesactivadas())
        _ticker->iniciar();
}

bool ContenidoLienzo::marcasAnimando(qint64 t) const
{
    if (Movimiento::instancia().animacionesDesactivadas())
        return false;
    for (const qint64 desde : _marcas)
        if (t - desde < duracionMarcaMs)
            return true;
    return false;
}

std::optional<ContenidoLienzo::EstadoMarca> ContenidoLienzo::marca(const QString& id) const
{
    // Looks for the pending mark first, in the same order of preference rehacerMarcas uses when it
    // writes the table.
    auto it = _marcas.constFind(id + u"#p"_s);
    if (it == _marcas.cend())
        it = _marcas.constFind(id + u"#r"_s);
    if (it == _marcas.cend())
        return std::nullopt;
    if (Movimiento::instancia().animacionesDesactivadas())
        return EstadoMarca{};
    const double f = std::clamp(static_cast<double>(Reloj::actual().monotonoMs().count() - *it) /
                                    static_cast<double>(duracionMarcaMs),
                                0.0, 1.0);
    static const Curva rebote = Curva::salidaAtras();
    // The first value grows evenly from 0 to 1 and the second follows the rebound curve. At the
    // end the curve is skipped, so the badge rests at exactly 1.
    return EstadoMarca{f, f >= 1 ? 1.0 : rebote(f)};
}

std::optional<QString> ContenidoLienzo::ayudaEn(QPointF punto) const
{
    // Pieces are asked first because they are drawn over the marks; a badge is considered only
    // when they offer no text.
    if (std::optional<QString> texto = _piezas.ayuda(piezaEn(aPantalla(punto))))
        return texto;
    if (!_controller)
        return std::nullopt;
    // La insignia de una marca, de la de más arriba a la de más abajo.
    const EditorDiagramaController& c = *_controller;
    const QPointF enPantalla = aPantalla(punto);
    const QList<PunteroElemento>& elementos = c.pantalla().elementos();
    for (auto it = elementos.crbegin(); it != elementos.crend(); ++it) {
        const PunteroElemento& el = *it;
        const bool pendientes = _marcas.contains(el->id() + u"#p"_s);
        if (!pendientes && !_marcas.contains(el->id() + u"#r"_s))
            continue;
        const Marco& m = el->marco();
        bool invertible = false;
        // The point is taken into the element's own axes, so the badge of a rotated element is
        // tested as a plain upright rectangle, the same one used to paint it.
        const QPointF local =
            LienzoEditorInterno::transformacionMarco(m).inverted(&invertible).map(enPantalla);
        if (!invertible ||
            !MarcaSinReasignar::rectInsignia(QRectF(QPointF(), m.rect().size()), _escala).contains(local))
            continue;
        if (pendientes)
            return MarcaSinReasignar::ayuda(c.pruebas().pendientesDe(el), std::nullopt);
        return MarcaSinReasignar::ayuda(1, u"No lleva a ninguna pantalla: elige su destino"_s);
    }
    return std::nullopt;
}

// --- Pintura -----------------------------------------------------------------------------------------------

void ContenidoLienzo::paintEvent(QPaintEvent* evento)
{
    using namespace LienzoEditorInterno;
    // Layers go from bottom to top: background with shadow, scene image, overlay, and the files
    // notice at monitor size. The widget is declared opaque, so every pixel outside the image has
    // to be filled here.
    QPainter p(this);
    const QRegion& region = evento->region();
    // Lo que la imagen de la escena (opaca) tapa entero no lleva ni el fondo ni la sombra: solo lo de fuera.
    const QRect tapado =
        _imagen.isNull()
            ? QRect()
            : QRectF(_hoja.topLeft(), _imagen.deviceIndependentSize()).toAlignedRect().adjusted(1, 1, -1, -1);
    // The covered area was shrunk by one pixel on each side because the edge of a sheet with a
    // fractional size covers its last pixels only in part. That rim still receives background.
    const QRegion fuera = region.subtracted(tapado);
    if (!fuera.isEmpty()) {
        // El fondo con la sombra, de las tiras que la guardan ya pintada (cada capa de la sombra es un
        // rectángulo redondeado del tamaño de la hoja: rasterizarlo cuesta lo mismo aunque el recorte deje
        // pasar unos píxeles).
        prepararSombra(tapado);
        for (const QRect& r : fuera) {
            p.fillRect(r, QColor::fromRgba(T::fondo));
            for (const auto& [tira, imagen] : std::as_const(_sombra)) {
                // Just the common part is copied. The source rectangle is relative to its strip
                // and in device pixels, hence the subtraction and the product by the ratio.
                const QRect x = r.intersected(tira);
                if (!x.isEmpty())
                    p.drawImage(QRectF(x), imagen,
                                QRectF(QPointF(x.topLeft() - tira.topLeft()) * imagen.devicePixelRatio(),
                                       QSizeF(x.size()) * imagen.devicePixelRatio()));
            }
        }
    }
    if (!_imagen.isNull())
        p.drawImage(_hoja.topLeft(), _imagen);
    pintarCapa(p, region);
    // El aviso de archivos va sobre la hoja a su tamaño en el monitor, sin la escala del contenido.
    _piezas.pintarArchivos(p, _hoja, Reloj::actual().monotonoMs().count());
    // Una vista web que la escena acaba de poner bajo un diálogo se quita enseguida.
    if (_bajoDialogo)
        aplicarVistasWeb();
}

// Finds the nearest Navegador above the canvas. The parents can change, so it is repeated on show
// and on a change of parent, and the old connection is cut to avoid being told about a navigator
// that no longer contains the canvas.
void ContenidoLienzo::buscarNavegador()
{
    Navegador* navegador = nullptr;
    for (QWidget* w = parentWidget(); w && !navegador; w = w->parentWidget())
        navegador = qobject_cast<Navegador*>(w);
    if (navegador == _navegador)
        return;
    if (_navegador)
        disconnect(_navegador, nullptr, this, nullptr);
    _navegador = navegador;
    if (_navegador)
        connect(_navegador, &Navegador::rutasCambiadas, this, &ContenidoLienzo::actualizarBajoDialogo);
    // Also needed when no navigator was found: a canvas taken out from under a dialog must get its
    // web views back.
    actualizarBajoDialogo();
}

void ContenidoLienzo::actualizarBajoDialogo()
{
    // Under a dialog means that the top route is modal and its page does not contain this canvas.
    // An editor that itself lives in a modal page keeps its web views.
    const Ruta* arriba = _navegador ? _navegador->rutaSuperior() : nullptr;
    const bool bajo =
        arriba && arriba->esModal() && arriba->pagina() && !arriba->pagina()->isAncestorOf(this);
    if (bajo == _bajoDialogo)
        return;
    _bajoDialogo = bajo;
    aplicarVistasWeb();
}

void ContenidoLienzo::aplicarVistasWeb()
{
    if (!_bajoDialogo) {
        // Shows again just the views this method hid, and not one that was hidden for another
        // reason. The weak pointers skip those the scene has destroyed meanwhile.
        for (const QPointer<QWidget>& w : std::as_const(_vistasQuitadas))
            if (w)
                w->show();
        _vistasQuitadas.clear();
        return;
    }
    // Las que pone la escena son hijas directas del lienzo (la de un modelo, la de una página, el centro 3D
    // de una tarjeta).
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden() && w->findChild<QWebEngineView*>()) {
            // Views already hidden were filtered out, so the repeated calls from paintEvent add
            // each one to the list once per hiding.
            w->hide();
            _vistasQuitadas.append(w);
        }
}

// Paints the sheet shadow once into images and keeps them until something in the key changes.
// paintEvent then copies pixels, which matters because it runs for every small change of the
// overlay.
void ContenidoLienzo::prepararSombra(const QRect& tapado)
{
    using namespace LienzoEditorInterno;
    const bool destino = _lienzo->archivosEncima() || _lienzo->vistaPlantilla().has_value();
    const double dpr = devicePixelRatioF();
    const ClaveSombra clave{_hoja, tapado, size(), destino, dpr};
    // The sheet, the covered area, the widget size, the drop state and the pixel ratio decide how
    // the strips look. Something new that alters the shadow has to join this key or old strips
    // would remain.
    if (clave == _claveSombra && !_sombra.isEmpty())
        return;
    _claveSombra = clave;
    _sombra.clear();
    // La sombra de la hoja: unas capas que se abren y se apagan hacia fuera, desplazadas (0, 8).
    const QColor sombra = QColor::fromRgba(destino ? T::sombraHojaDestino : T::sombraHoja);
    const double desenfoque = destino ? 30 : 24;
    // The shadow is cut to the widget, so a zoomed sheet much larger than the view does not create
    // images for parts beyond the content.
    const QRectF base = _hoja.translated(0, 8);
    const QRect alcance =
        base.adjusted(-desenfoque, -desenfoque, desenfoque, desenfoque).toAlignedRect().intersected(rect());
    if (alcance.isEmpty())
        return;
    // Cuatro tiras alrededor de lo que tapa la imagen de la escena (debajo de ella no hace falta).
    const QRect dentro = tapado.isEmpty() ? QRect() : tapado.intersected(alcance);
    QList<QRect> tiras;
    if (dentro.isEmpty()) {
        tiras = {alcance};
    } else {
        // The upper and lower strips take the full width, and the side ones just the height
        // between them. They do not overlap, so no shadow pixel is drawn twice.
        tiras = {
            QRect(QPoint(alcance.left(), alcance.top()), QPoint(alcance.right(), dentro.top() - 1)),
            QRect(QPoint(alcance.left(), dentro.bottom() + 1), QPoint(alcance.right(), alcance.bottom())),
            QRect(QPoint(alcance.left(), dentro.top()), QPoint(dentro.left() - 1, dentro.bottom())),
            QRect(QPoint(dentro.right() + 1, dentro.top()), QPoint(alcance.right(), dentro.bottom()))};
    }
    for (const QRect& tira : std::as_const(tiras)) {
        if (tira.isEmpty())
            continue;
        // The images are opaque, with the background already in them, because their shadow is
        // translucent and is blended here once.
        QImage imagen((QSizeF(tira.size()) * dpr).toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        imagen.setDevicePixelRatio(dpr);
        imagen.fill(QColor::fromRgba(T::fondo));
        QPainter q(&imagen);
        // From here the painter takes widget coordinates, so every strip draws the same rounded
        // rectangles and they join without a seam.
        q.translate(-QPointF(tira.topLeft()));
        q.setRenderHint(QPainter::Antialiasing);
        q.setPen(Qt::NoPen);
        constexpr int capas = 8;
        for (int i = capas; i >= 1; --i) {
            // From the largest to the smallest: with a blur of 24 the first layer grows 12 pixels
            // and the last 1.5. Near the sheet all eight overlap, and further out fewer do, which
            // makes the shadow fade.
            const double crece = desenfoque * i / capas / 2;
            QColor c = sombra;
            // Each layer carries a fifth of the colour's alpha, 1.6 / 8. A shadow of 0.5 is thus
            // built from layers of 0.1.
            c.setAlphaF(static_cast<float>(sombra.alphaF() / capas * 1.6));
            q.setBrush(c);
            q.drawRoundedRect(base.adjusted(-crece, -crece, crece, crece), crece, crece);
        }
        q.end();
        _sombra.append({tira, std::move(imagen)});
    }
}

// Draws everything that lies over the scene image: grid, marks, multiple selection, band, guides,
// frame with handles, pieces and the ghost of a template. rectsCapa and rectsPiezas must cover
// what is drawn here, or moving it leaves traces.
void ContenidoLienzo::pintarCapa(QPainter& p, const QRegion& region)
{
    using namespace LienzoEditorInterno;
    if (!_controller || !_escena)
        return;
    const EditorDiagramaController& c = *_controller;
    const PantallaDiagrama& pantalla = c.pantalla();
    const double e = _escala;
    if (AjustesLienzo::instancia().cuadriculaActiva()) {
        // Por cada rectángulo de lo que se repinta (no se solapan: ninguna línea translúcida se pinta dos
        // veces en un píxel), solo las líneas que lo cruzan.
        const PintoresLienzo::Cuadricula cuadricula(AjustesLienzo::instancia().pasoCuadricula(), 1 / e);
        for (const QRect& r : region) {
            p.save();
            // Each rectangle has its own clip and its own painter state, so the translation and
            // scale do not pile up from one to the next.
            p.setClipRect(r, Qt::IntersectClip);
            p.translate(_hoja.topLeft());
            p.scale(e, e);
            cuadricula.pintar(p, pantalla.tamano(), QRectF(aPantalla(r.topLeft()), QSizeF(r.size()) / e));
            p.restore();
        }
    }
    p.save();
    p.translate(_hoja.topLeft());
    // Everything below is in diagram units, and lengths meant in pixels are divided by e. At scale
    // 2 an outline of 1.5 pixels is 0.75 units and still looks 1.5 wide.
    p.scale(e, e);
    const QRectF recorte =
        p.clipBoundingRect().isEmpty() ? QRectF(QPointF(), pantalla.tamano()) : p.clipBoundingRect();
    const QStringList& ids = c.idsSeleccionados();
    const bool multiple = ids.size() > 1;
    const EstadoEdicion estado = c.estado();
    for (const PunteroElemento& el : pantalla.elementos()) {
        if (el->clase() == TipoElemento::desconocido || estado.enOtraHoja(*el))
            continue;
        // The box of the rotated frame with 20 pixels to spare, since badges and outlines stick
        // out of the element. Elements whose box misses the repainted area are skipped.
        const QRectF alcance = transformacionMarco(el->marco())
                                   .mapRect(QRectF(QPointF(), el->marco().rect().size()))
                                   .adjusted(-20 / e, -20 / e, 20 / e, 20 / e);
        if (!alcance.intersects(recorte))
            continue;
        pintarMarcas(p, el, ids.contains(el->id()), multiple);
    }
    const qint64 t = Reloj::actual().monotonoMs().count();
    _piezas.pintarDebajo(p, *_controller, t);
    if (multiple) {
        // Joins the frames without their rotation, as rectsCapa does for the same outline. Both
        // have to follow the same rule for the repainted strips to match.
        QRectF u;
        for (const PunteroElemento& s : estado.seleccionados())
            u = u.isNull() ? s->marco().rect() : u.united(s->marco().rect());
        const double m = 8 / e;
        u.adjust(-m, -m, m, m);
        p.save();
        p.translate(u.topLeft());
        PintoresLienzo::Discontinuo(conAlfa(T::acento, 0.7), 1.5 / e, 6 / e).pintar(p, u.size());
        p.restore();
    }
    if (_banda) {
        const QRectF b = _banda->normalized();
        p.fillRect(b, conAlfa(T::acento, 0.06));
        borde(p, b, 1 / e, conAlfa(T::acento, 0.6));
    }
    for (const GuiaLienzo& g : c.arrastre().guias()) {
        // A guide is one pixel thick and centred on its position, which is why half a pixel is
        // subtracted across its direction.
        const QRectF r = g.vertical ? QRectF(g.posicion - 0.5 / e, g.desde, 1 / e, g.hasta - g.desde)
                                    : QRectF(g.desde, g.posicion - 0.5 / e, g.hasta - g.desde, 1 / e);
        p.fillRect(r, QColor::fromRgba(T::guia));
    }
    if (!multiple) {
        // The frame with handles belongs to a single selection. Pipes are left out of it here, and
        // also when mousePressEvent looks for a handle.
        const PunteroElemento sel = Edicion::elementoSeleccionado(estado);
        if (sel && sel->clase() != TipoElemento::desconocido && sel->clase() != TipoElemento::tuberia)
            pintarMarco(p, *sel);
    }
    _piezas.pintarEncima(p, *_controller, t);
    pintarFantasma(p);
    p.restore();
}

// Draws the template being dragged, either a whole screen over the sheet or a set of elements
// under the pointer. Its scene is built once and kept while the template id stays the same, so
// each drag step merely paints it again.
void ContenidoLienzo::pintarFantasma(QPainter& p)
{
    using namespace LienzoEditorInterno;
    const auto& vista = _lienzo->vistaPlantilla();
    if (!vista) {
        // The drag ended or left the sheet: the cached scene is freed and the id goes back to one
        // meaning none.
        _fantasma.reset();
        _plantillaFantasma = -1;
        return;
    }
    const auto& [plantilla, punto] = *vista;
    const double e = _escala;
    if (const std::optional<PantallaDiagrama>& pantalla = plantilla.pantalla()) {
        // La pantalla de la plantilla sobre toda la hoja, quieta y al 55 %, con su borde y su píldora.
        if (!_fantasma || _plantillaFantasma != plantilla.id()) {
            _fantasma = std::make_unique<EscenaDiagrama>(*pantalla, ContextoDiagrama::estatico());
            _plantillaFantasma = plantilla.id();
        }
        // The clip and the vector painting use the size of the current screen, not that of the
        // template, so a larger template screen does not spill out of the sheet.
        const QSizeF tam = _controller->pantalla().tamano();
        p.save();
        p.setClipRect(QRectF(QPointF(), tam), Qt::IntersectClip);
        p.setOpacity(0.55);
        _fantasma->pintarVectorial(p, Reloj::actual().monotonoMs().count());
        p.restore();
        PiezasLienzo::FantasmaPantalla::pintarMarco(p, tam, e);
        return;
    }
    if (!_fantasma || _plantillaFantasma != plantilla.id()) {
        // Sin fuente de valores ni formato: la plantilla aún no es de este documento.
        ContextoDiagrama contexto;
        contexto.edicion = true;
        contexto.mediosEstaticos = true;
        // A template with a single element has no set of its own, so one is made around that
        // element. With neither there is nothing to draw.
        std::optional<PantallaDiagrama> escena = plantilla.conjunto();
        if (!escena && plantilla.elemento())
            escena = PlantillaDiagrama::normalizarConjunto({plantilla.elemento()}, {});
        if (!escena)
            return;
        _fantasma = std::make_unique<EscenaDiagrama>(*escena, contexto);
        _plantillaFantasma = plantilla.id();
    }
    const QSizeF tam = plantilla.tamano();
    // The pointer marks the centre: a set of 200 × 100 at (300, 200) is drawn from (200, 150).
    const QRectF caja(punto - QPointF(tam.width() / 2, tam.height() / 2), tam);
    p.save();
    p.translate(caja.topLeft());
    p.setClipRect(QRectF(QPointF(), tam), Qt::IntersectClip);
    p.setOpacity(0.6);
    _fantasma->pintarVectorial(p, Reloj::actual().monotonoMs().count());
    p.restore();
    borde(p, caja, 2 / e, QColor::fromRgba(T::acento));
}

void ContenidoLienzo::pintarMarcas(QPainter& p, const PunteroElemento& el, bool seleccionado, bool multiple)
{
    using namespace LienzoEditorInterno;
    const EditorDiagramaController& c = *_controller;
    const double e = _escala;
    const Marco& m = el->marco();
    const QRectF caja(QPointF(), m.rect().size());
    const bool encima = _encima == el->id() && !seleccionado;
    const bool sinVer = invisible(*el);
    const int pendientes = c.pruebas().pendientesDe(el);
    // Pending parameters rule out the broken mark, the same preference rehacerMarcas keeps. If the
    // two differed, marca would look for a time under the wrong key.
    const bool rota = pendientes == 0 && accionRota(*el, *c.diagrama());
    // Most elements have nothing to show, and leaving here spares them the change of
    // transformation.
    if (!sinVer && !pendientes && !rota && !(seleccionado && multiple) && !encima)
        return;
    p.save();
    // Combined with the current transformation, not put in its place, so the sheet position and
    // scale still apply. From here the element is an upright box at the origin.
    p.setTransform(transformacionMarco(m), true);
    if (sinVer) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor::fromRgba(T::rellenoInvisible));
        p.setPen(QPen(QColor::fromRgba(T::bordeInvisible), 1 / e));
        const double r = el->caja().radio();
        p.drawRoundedRect(caja, r, r);
        p.restore();
    }
    if (pendientes > 0 || rota) {
        const EstadoMarca estado = marca(el->id()).value_or(EstadoMarca{});
        MarcaSinReasignar::pintar(p, caja, el->caja().radio(),
                                  QColor::fromRgba(pendientes > 0 ? T::marcaPendientes : T::marcaAccionRota),
                                  IconoMaterial(pendientes > 0 ? 0xe16f : 0xf1ef), e, estado.aparicion,
                                  estado.insignia);
    }
    // A single selection is outlined by pintarMarco instead; drawing it here too would double the
    // line.
    if (seleccionado && multiple)
        borde(p, caja, 1.5 / e, QColor::fromRgba(el->bloqueado() ? T::bloqueado : T::acento));
    if (encima)
        borde(p, caja, 1.5 / e, conAlfa(T::acento, 0.5));
    p.restore();
}

void ContenidoLienzo::pintarMarco(QPainter& p, const ElementoDiagrama& el)
{
    using namespace LienzoEditorInterno;
    const double e = _escala;
    const Marco& m = el.marco();
    const double s = GeometriaLienzo::ladoAsa / e, mm = s / 2;
    const QRectF exterior = GeometriaLienzo::cajaExterior(m, e);
    p.save();
    // Painting happens in the axes of the outer box, the same ones asaEn uses to test the pointer.
    // The frame therefore starts half a handle in, at (mm, mm).
    p.setTransform(GeometriaLienzo::aCajaExterior(m, e).inverted(), true);
    const QRectF frame(mm, mm, m.ancho(), m.alto());
    borde(p, frame, 1.5 / e, QColor::fromRgba(el.bloqueado() ? T::bloqueado : T::acento));
    p.setRenderHint(QPainter::Antialiasing);
    // A locked element shows a padlock in place of handles, and one inside a container shows
    // neither. mousePressEvent applies the same conditions before it offers a handle.
    if (el.bloqueado()) {
        const double lado = 16 / e, d = mm - 6 / e;
        const QRectF r(exterior.width() - d - lado, d, lado, lado);
        IconoMaterial(0xe897).pintar(p, r, lado, QColor::fromRgba(T::candado));
    } else if (!el.enContenedor()) {
        const double marca = GeometriaLienzo::marcaAsa / e;
        for (const GeometriaLienzo::Asa a : GeometriaLienzo::asas()) {
            // The grab square measures 22 pixels and the visible mark 11, centred in it, which
            // leaves 5.5 pixels around the mark that also respond.
            const QRectF cuadro = GeometriaLienzo::cuadradoAsa(m, a, e);
            const QRectF r(cuadro.center() - QPointF(marca / 2, marca / 2), QSizeF(marca, marca));
            // Sombra suave debajo.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(T::sombraAsa));
            const QRectF sombra = r.adjusted(-1 / e, 0, 1 / e, 2 / e);
            const bool esquina = a.x != 0 && a.y != 0;
            if (esquina)
                p.drawRoundedRect(sombra, 1.5 / e, 1.5 / e);
            else
                p.drawEllipse(sombra);
            p.setBrush(QColor::fromRgba(Tokens::blanco));
            p.setPen(QPen(QColor::fromRgba(T::acento), 1.5 / e));
            if (esquina)
                p.drawRect(r);
            else
                p.drawEllipse(r);
        }
    }
    // The size label appears just while this element is being resized. It hangs below the frame
    // and turns with it.
    if (_redimensionando && _idPulsado == el.id()) {
        const QString texto =
            QString::number(std::lround(m.ancho())) + u" × "_s + QString::number(std::lround(m.alto()));
        QFont f = font();
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(11))));
        f.setWeight(QFont::DemiBold);
        // El texto a 11 píxeles de pantalla: se pinta sin la escala y se vuelve a ella.
        p.save();
        const QPointF origen(mm, m.alto() + s);
        p.translate(origen);
        p.scale(1 / e, 1 / e);
        p.setFont(f);
        const QFontMetricsF fm(f);
        const QRectF pastilla(0, 0, fm.horizontalAdvance(texto) + 12, fm.height() + 4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(T::acento));
        p.drawRoundedRect(pastilla, 4, 4);
        p.setPen(QColor::fromRgba(Tokens::blanco));
        p.drawText(pastilla, Qt::AlignCenter, texto);
        p.restore();
    }
    p.restore();
}

// Rectangles, in widget pixels, that the changing parts of the overlay occupy now. ensuciarCapa
// compares nothing: it repaints the previous list and this one, so each new drawing in pintarCapa
// needs its place here.
QList<QRect> ContenidoLienzo::rectsCapa() const
{
    using namespace LienzoEditorInterno;
    QList<QRect> r;
    if (!_controller)
        return r;
    const EditorDiagramaController& c = *_controller;
    const double e = _escala;
    // Converts from diagram to widget and adds a margin in pixels, which stays the same at every
    // zoom, as line widths do.
    const auto aWidget = [&](const QRectF& lienzo, double margenPx) {
        return QRectF(_hoja.topLeft() + lienzo.topLeft() * e, lienzo.size() * e)
            .adjusted(-margenPx, -margenPx, margenPx, margenPx)
            .toAlignedRect();
    };
    const auto alcance = [](const Marco& m) {
        return transformacionMarco(m).mapRect(QRectF(QPointF(), m.rect().size()));
    };
    const QList<PunteroElemento> sel = c.estado().seleccionados();
    if (sel.size() > 1) {
        QRectF u;
        for (const PunteroElemento& s : sel) {
            r.append(aWidget(alcance(s->marco()), 3));
            u = u.isNull() ? s->marco().rect() : u.united(s->marco().rect());
        }
        // El contorno discontinuo: sus cuatro lados, no la caja entera que encierran.
        const double m = 8 / e;
        u.adjust(-m, -m, m, m);
        // Sides with no thickness become strips six pixels wide with the margin of 3. The interior
        // is left alone, which pays off when the selection spans the whole sheet.
        for (const QRectF& lado :
             {QRectF(u.left(), u.top(), u.width(), 0), QRectF(u.left(), u.bottom(), u.width(), 0),
              QRectF(u.left(), u.top(), 0, u.height()), QRectF(u.right(), u.top(), 0, u.height())})
            r.append(aWidget(lado, 3));
    } else if (sel.size() == 1) {
        // A margin of 62 pixels, 22 + 40, around the rotated frame leaves room for the handles and
        // the size label, which stick out of it.
        r.append(aWidget(alcance(sel.front()->marco()), GeometriaLienzo::ladoAsa + 40));
    }
    if (_encima)
        for (const PunteroElemento& el : c.pantalla().elementos())
            if (el->id() == *_encima) {
                r.append(aWidget(alcance(el->marco()), 3));
                break;
            }
    if (_banda)
        r.append(aWidget(_banda->normalized(), 2));
    for (const GuiaLienzo& g : c.arrastre().guias())
        r.append(aWidget(g.vertical ? QRectF(g.posicion, g.desde, 0, g.hasta - g.desde)
                                    : QRectF(g.desde, g.posicion, g.hasta - g.desde, 0),
                         2));
    return r;
}

QList<QRect> ContenidoLienzo::rectsPiezas() const
{
    QList<QRect> r;
    const double e = _escala;
    for (const QRectF& a : _piezas.alcances())
        r.append(
            QRectF(_hoja.topLeft() + a.topLeft() * e, a.size() * e).toAlignedRect().adjusted(-2, -2, 2, 2));
    // La banda del dibujo, a su tamaño en el monitor, puede salirse del ancho de la hoja.
    if (_piezas.dibujando())
        r.append(QRectF(0, _hoja.top(), width(), 80).toAlignedRect());
    // The opacity is checked besides the flag because the notice is still visible while it fades
    // after the files have left.
    if (_piezas.opacidadArchivos(Reloj::actual().monotonoMs().count()) > 0 || _lienzo->archivosEncima())
        r.append(_hoja.toAlignedRect().adjusted(-2, -2, 2, 2));
    return r;
}

void ContenidoLienzo::ensuciarCapa()
{
    // Computed before any update so both lists are available: the old places have to be cleaned
    // and the new ones drawn. Qt merges all these updates into a later paintEvent.
    const QList<QRect> nuevos = rectsCapa();
    for (const QRect& r : std::as_const(_capaAntes))
        update(r);
    for (const QRect& r : nuevos)
        update(r);
    _capaAntes = nuevos;
    // Las piezas, solo cuando cambió lo que enseñan o mientras animan.
    const bool animan = _piezas.animando(Reloj::actual().monotonoMs().count());
    // tomarCambio stands first so that it is consulted on every call, whether or not something
    // animates. The previous flag gives the pieces their closing repaint.
    if (!_piezas.tomarCambio() && !animan && !_piezasAnimadas)
        return;
    const QList<QRect> piezas = rectsPiezas();
    for (const QRect& r : std::as_const(_piezasAntes))
        update(r);
    for (const QRect& r : piezas)
        update(r);
    _piezasAntes = piezas;
}

// --- Puntero -----------------------------------------------------------------------------------------------

void ContenidoLienzo::alPulsar(const QString& id)
{
    // Remembered for the release: a press with Shift or Control has already toggled the element,
    // and alSoltar must not choose again.
    _modificadorAlPulsar = conModificador();
    if (_modificadorAlPulsar)
        _controller->alternarSeleccion(id);
    else if (!_controller->estaSeleccionado(id))
        _controller->seleccionarConGrupo(id);
}

// Runs when the press ended without a drag. With several selected, alPulsar left them as they were
// so they could be dragged together; a plain click now narrows the selection to the element and
// its group.
void ContenidoLienzo::alSoltar(const QString& id)
{
    if (_modificadorAlPulsar || _controller->idsSeleccionados().size() <= 1)
        return;
    const QStringList grupo = Edicion::conSuGrupo(_controller->pantalla(), id);
    const QSet<QString> a(grupo.begin(), grupo.end());
    const QStringList& ids = _controller->idsSeleccionados();
    // Compared as sets, since the order of selection does not matter. If the group is already all
    // that is selected, nothing is sent to the controller.
    if (a != QSet<QString>(ids.begin(), ids.end()))
        _controller->seleccionarConGrupo(id);
}

void ContenidoLienzo::empezar(const QString& id, QPointF global, QPointF punto)
{
    EditorDiagramaController& c = *_controller;
    // A press with a modifier on a selected element has just taken it out of the selection.
    // Starting a drag from it puts it back, so what is under the pointer always moves.
    if (!c.estaSeleccionado(id)) {
        if (conModificador())
            c.alternarSeleccion(id);
        else
            c.seleccionarConGrupo(id);
    }
    _modo = Arrastre::elementos;
    if (empezarEnTuberia(id, punto)) {
        _inicioArrastre = global;
        levantar({id});
        return;
    }
    QHash<QString, Marco> marcos;
    // Locked elements stay in the selection but do not move. If all are locked, neither
    // _inicioArrastre nor _marcosInicio is set, and mover does nothing for the whole drag.
    for (const PunteroElemento& e : c.estado().seleccionados())
        if (!e->bloqueado())
            marcos.insert(e->id(), e->marco());
    if (marcos.isEmpty())
        return;
    c.iniciarGesto();
    _inicioArrastre = global;
    // The frames at the start are the fixed base of the gesture: mover applies the total
    // displacement to them at each step.
    _marcosInicio = marcos;
    QSet<QString> ids;
    for (auto it = marcos.constBegin(); it != marcos.constEnd(); ++it)
        ids.insert(it.key());
    levantar(std::move(ids));
}

void ContenidoLienzo::levantar(QSet<QString> ids)
{
    // Mientras dura el gesto, lo que se mueve (y lo que su movimiento vuelve a trazar) va encima de la
    // capa de fondo desde sus cachés: cada paso repinta solo sus rectángulos de antes y de después.
    if (_escena)
        _escena->fijarLevantados(std::move(ids), Reloj::actual().monotonoMs().count());
    if (_ticker)
        _ticker->iniciar();
}

// Decides whether a drag on a pipe moves one end, one segment or the whole pipe. False means the
// last: empezar then goes on as with any other element. It requires the pipe to be unlocked and
// alone in the selection.
bool ContenidoLienzo::empezarEnTuberia(const QString& id, QPointF punto)
{
    EditorDiagramaController& c = *_controller;
    const std::shared_ptr<const ElementoTuberia> t = c.tuberias().tuberia(id);
    if (!t || t->bloqueado() || c.idsSeleccionados().size() != 1)
        return false;
    const QList<QPointF>& puntos = t->puntos();
    // The first and last points. With an empty list the indices are 0 and −1, and the check below
    // discards both.
    for (const int i : {0, static_cast<int>(puntos.size()) - 1}) {
        if (i < 0 || i >= puntos.size())
            continue;
        // The tolerance is in diagram units and grows with the pipe: a thickness of 10 gives 5 +
        // 12 = 17 around the end.
        if (QLineF(punto, puntos[i]).length() <= t->grosor() / 2 + 12) {
            c.tuberias().empezarPunto(id, i);
            _modo = Arrastre::extremo;
            _inicioExtremo = puntos[i];
            return true;
        }
    }
    // A pipe with both ends loose moves whole. With at least one attached the drag works on the
    // segment under the pointer instead.
    if (!t->inicio() && !t->fin())
        return false;
    if (!c.tuberias().empezarTramo(id, punto))
        return false;
    _modo = Arrastre::tramo;
    return true;
}

void ContenidoLienzo::mover(QPointF g)
{
    if (!_inicioArrastre)
        return;
    EditorDiagramaController& c = *_controller;
    // The displacement counts from the start of the gesture and not from the last step, so
    // rounding and snapping do not accumulate. At scale 1.5, 60 pixels are 40 units.
    const QPointF d = (g - *_inicioArrastre) / _escala;
    if (_modo == Arrastre::tramo) {
        c.tuberias().moverTramo(d);
        return;
    }
    if (_modo == Arrastre::extremo) {
        // Added to the original position of the end, not set to the pointer, so the end does not
        // jump when it was grabbed a little to one side.
        if (_inicioExtremo)
            c.tuberias().moverPunto(*_inicioExtremo + d);
        return;
    }
    if (!_marcosInicio)
        return;
    c.arrastre().desplazarDesde(*_marcosInicio, d, !sinImanes(), ImanLienzo::umbralPixeles / _escala);
    // The target is refreshed at each step, also to none: that is what brings the shrunken
    // elements back when the pointer leaves a card.
    if (DestinosPantallas* destinos = AmbitoDestinosPantallas::of(this))
        c.arrastre().apuntarPantalla(destinos->bajo(g.toPoint()));
    else
        c.arrastre().apuntarPantalla(std::nullopt);
}

// Closes the gesture that _objetivo and _modo describe and clears its starting data. For elements
// it either ends the move on this screen or takes them to the screen under the pointer; the
// lowering of nodes happens on every way out.
void ContenidoLienzo::terminar(bool cancelado)
{
    EditorDiagramaController& c = *_controller;
    // Al acabar, lo levantado vuelve a la capa de fondo tras poner la escena al día con el final.
    const auto bajar = qScopeGuard([this] {
        if (_controller)
            sincronizarEscena();
        levantar({});
    });
    if (_objetivo == Objetivo::asa) {
        _inicioArrastre.reset();
        _marcoInicio.reset();
        _redimensionando = false;
        c.arrastre().limpiarGuias();
        ensuciarCapa();
        return;
    }
    if (_objetivo == Objetivo::fondo) {
        _inicioBanda.reset();
        _banda.reset();
        ensuciarCapa();
        return;
    }
    // Kept aside because _modo returns to its usual value at once, ready for the next gesture,
    // while the choice below still depends on the old one.
    const Arrastre m = _modo;
    _modo = Arrastre::elementos;
    _inicioExtremo.reset();
    if (m == Arrastre::tramo || m == Arrastre::extremo) {
        _inicioArrastre.reset();
        if (m == Arrastre::tramo)
            c.tuberias().terminarTramo();
        else
            c.tuberias().terminarPunto();
        return;
    }
    // Copies, since the members are emptied before the branches below use them, and the target is
    // read while the drag is still open.
    const std::optional<QHash<QString, Marco>> marcos = _marcosInicio;
    const std::optional<QString> destino = c.arrastre().pantallaObjetivo();
    _inicioArrastre.reset();
    _marcosInicio.reset();
    if (cancelado || !marcos || !destino) {
        c.arrastre().terminarArrastre();
        // When a single pipe was moved, its loose ends get the chance to attach to what they were
        // dropped next to.
        if (marcos && marcos->size() == 1 && marcos->contains(_idPulsado) && c.tuberias().tuberia(_idPulsado))
            c.tuberias().engancharExtremosSueltos(_idPulsado);
        return;
    }
    const PantallaDiagrama* p = c.diagrama()->pantalla(*destino);
    const QString nombre = p ? p->nombre() : QString();
    DestinosPantallas* destinos = AmbitoDestinosPantallas::of(this);
    // De dónde sale la ficha: lo soltado, donde estaba al soltarlo.
    QRectF soltado;
    // Measured before moverAPantalla, because afterwards the elements no longer belong to this
    // screen and their place would be lost.
    for (const PunteroElemento& e : c.pantalla().elementos())
        if (marcos->contains(e->id()))
            soltado = soltado.isNull() ? e->marco().rect() : soltado.united(e->marco().rect());
    const QRectF origen(_lienzo->aGlobal(soltado.topLeft()), _lienzo->aGlobal(soltado.bottomRight()));
    const int n = c.arrastre().moverAPantalla(*marcos, *destino);
    // Nothing was moved, so there is neither a flight nor a notice.
    if (n <= 0)
        return;
    // La ficha vuela a la tarjeta y la tarjeta destella al llegar; sin capa por encima de la ventana o
    // sin tarjeta, destella en seguida.
    const std::optional<QRect> tarjeta = destinos ? destinos->rectDe(*destino) : std::nullopt;
    // The flight ends later, when the registry may be gone, so the closure keeps a weak pointer
    // and its own copy of the id.
    QPointer<DestinosPantallas> d = destinos;
    const QString& pantalla = *destino;
    const auto alLlegar = [d, pantalla] {
        if (d)
            d->avisarRecibida(pantalla);
    };
    if (tarjeta)
        volarAPantalla(this, alLlegar, n, origen, QRectF(*tarjeta));
    else
        alLlegar();
    avisarMovido(n, nombre, *destino);
}

void ContenidoLienzo::avisarMovido(int cantidad, const QString& nombre, const QString& destino)
{
    using namespace LienzoEditorInterno;
    QWidget* ventana = window();
    if (!ventana || ventana == this)
        return;
    // One notice at a time: the earlier one is removed so that its Ir button cannot remain beneath
    // the new one.
    if (_aviso)
        _aviso->deleteLater();
    const QString texto =
        cantidad == 1 ? QString(u"Movido a «"_s + nombre + u"»"_s)
                      : QString(QString::number(cantidad) + u" elementos movidos a «"_s + nombre + u"»"_s);
    QPointer<EditorDiagramaController> c = _controller;
    auto* aviso = new AvisoMovido(ventana, texto, [c, destino] {
        if (c)
            c->irAPantalla(destino);
    });
    // Centred, 24 pixels from the bottom of the window. It is 420 wide, so in a window of 1000 it
    // starts at 290.
    aviso->move((ventana->width() - aviso->width()) / 2, ventana->height() - aviso->height() - 24);
    aviso->show();
    aviso->raise();
    _aviso = aviso;
}

void ContenidoLienzo::aplicarPendiente()
{
    if (!_pendiente || !_controller)
        return;
    const QPointF g = *_pendiente;
    // Emptied before acting, so one position is applied once even if the edit below leads back to
    // this method through a layout and its fotograma.
    _pendiente.reset();
    switch (_objetivo) {
    case Objetivo::asa: {
        if (!_inicioArrastre || !_marcoInicio)
            return;
        const QPointF d = (g - *_inicioArrastre) / _escala;
        const Qt::KeyboardModifiers mods = _modificadores;
        // Shift keeps the proportion in corners and also turns snapping off, since a snapped side
        // would break it. Alt just turns snapping off.
        const bool mayus = mods & Qt::ShiftModifier;
        const Marco nuevo = GeometriaLienzo::redimensionado(*_marcoInicio, _asa, d, mayus);
        // The snap threshold is divided by the scale to stay constant on the monitor: at scale 2
        // it covers half as many diagram units.
        _controller->arrastre().redimensionar(_idPulsado, nuevo, _asa.x, _asa.y,
                                              !(mayus || (mods & Qt::AltModifier)),
                                              ImanLienzo::umbralPixeles / _escala);
        break;
    }
    case Objetivo::elemento:
        mover(g);
        break;
    case Objetivo::fondo: {
        if (!_inicioBanda)
            return;
        const QPointF q = aPantalla(mapFromGlobal(g));
        _banda = QRectF(*_inicioBanda, q).normalized();
        EditorDiagramaController& c = *_controller;
        const EstadoEdicion estado = c.estado();
        // Computed each time from the base selection and not from the previous step, so an element
        // leaves the selection when the band shrinks away from it.
        c.seleccionarVarios(GeometriaLienzo::seleccionBanda(
            c.pantalla(), *_banda, _baseBanda,
            [&estado](const ElementoDiagrama& e) { return estado.enOtraHoja(e); }));
        ensuciarCapa();
        break;
    }
    case Objetivo::pieza:
        if (_piezas.arrastrando()) {
            _piezas.moverArrastre(aPantalla(mapFromGlobal(g)), g, *_controller);
            ensuciarCapa();
        }
        break;
    case Objetivo::nada:
        break;
    }
}

void ContenidoLienzo::mousePressEvent(QMouseEvent* evento)
{
    _modificadores = evento->modifiers();
    // El botón derecho termina el dibujo al soltarlo.
    if (evento->button() == Qt::RightButton && _controller && _controller->tuberias().dibujo()) {
        evento->accept();
        return;
    }
    if (evento->button() != Qt::LeftButton || !_controller) {
        evento->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    EditorDiagramaController& c = *_controller;
    const QPointF punto = aPantalla(evento->position());
    _pulsacionGlobal = evento->globalPosition();
    _pulsacionLocal = punto;
    _arrastrando = false;
    // A point left from an earlier gesture would otherwise be applied to the new target on the
    // next tick.
    _pendiente.reset();
    // Las piezas de encima toman el puntero antes que la escena.
    if (const QString clave = piezaEn(punto); !clave.isEmpty()) {
        _objetivo = Objetivo::pieza;
        _pieza = clave;
        // Some pieces begin their drag at the press, without waiting for the usual distance. Their
        // container is lifted first so its steps repaint little.
        if (PiezasLienzo::CapaPiezas::arrastraAlPulsar(clave)) {
            levantar({clave.section(u':', 1, -2)});
            _arrastrando = _piezas.empezarArrastre(clave, punto, _pulsacionGlobal, c);
        }
        return;
    }
    // Handles come after the pieces and before the elements: they stick out of the frame and must
    // win over a neighbour beneath them. The conditions match those under which pintarMarco draws
    // them.
    if (!c.variosSeleccionados()) {
        const PunteroElemento sel = Edicion::elementoSeleccionado(c.estado());
        if (sel && sel->clase() != TipoElemento::desconocido && sel->clase() != TipoElemento::tuberia &&
            !sel->bloqueado() && !sel->enContenedor()) {
            if (const auto asa = GeometriaLienzo::asaEn(sel->marco(), punto, _escala)) {
                _objetivo = Objetivo::asa;
                _asa = *asa;
                _idPulsado = sel->id();
                return;
            }
        }
    }
    if (const std::optional<QString> id = elementoEn(punto)) {
        _objetivo = Objetivo::elemento;
        _idPulsado = *id;
        alPulsar(*id);
        return;
    }
    _objetivo = Objetivo::fondo;
    _idPulsado.clear();
    _modificadorAlPulsar = conModificador();
    // A plain press on the background clears the selection at once. With a modifier it is kept,
    // because it will be the base of the band if a drag follows.
    if (!_modificadorAlPulsar)
        c.seleccionar(std::nullopt);
}

void ContenidoLienzo::mouseMoveEvent(QMouseEvent* evento)
{
    _modificadores = evento->modifiers();
    if (!_controller)
        return;
    const QPointF punto = aPantalla(evento->position());
    // Without the left button, or after a gesture that has already been closed, a move just
    // updates the hover state and the cursor.
    if (!(evento->buttons() & Qt::LeftButton) || _objetivo == Objetivo::nada) {
        if (_controller->tuberias().dibujo()) {
            // Dibujando: el cursor en cruz y la vista previa hasta el puntero.
            setCursor(Qt::CrossCursor);
            _controller->tuberias().moverDibujo(punto);
            return;
        }
        // Solo pasa: la pieza o el elemento de debajo y el cursor.
        const QString clave = piezaEn(punto);
        if (_piezas.pasar(clave, Reloj::actual().monotonoMs().count())) {
            ensuciarCapa();
            _ticker->iniciar();
        }
        // A piece with its own cursor hides the element below it, so the hover outline is removed
        // as well.
        if (const std::optional<Qt::CursorShape> forma = _piezas.cursor(clave)) {
            if (_encima) {
                _encima.reset();
                ensuciarCapa();
            }
            setCursor(*forma);
            return;
        }
        const std::optional<QString> id = elementoEn(punto);
        if (id != _encima) {
            _encima = id;
            ensuciarCapa();
        }
        Qt::CursorShape cursor = Qt::ArrowCursor;
        const PunteroElemento sel = _controller->variosSeleccionados()
                                        ? nullptr
                                        : Edicion::elementoSeleccionado(_controller->estado());
        std::optional<GeometriaLienzo::Asa> asa;
        if (sel && !sel->bloqueado() && !sel->enContenedor() && sel->clase() != TipoElemento::tuberia)
            asa = GeometriaLienzo::asaEn(sel->marco(), punto, _escala);
        // Equal signs, such as (−1, −1) and (1, 1), lie on the falling diagonal; opposite ones,
        // such as (1, −1), on the rising one. A zero sign means the middle of a side, with a
        // single direction.
        if (asa)
            cursor = asa->x == 0        ? Qt::SizeVerCursor
                     : asa->y == 0      ? Qt::SizeHorCursor
                     : asa->x == asa->y ? Qt::SizeFDiagCursor
                                        : Qt::SizeBDiagCursor;
        else if (id)
            for (const PunteroElemento& e : _controller->pantalla().elementos())
                if (e->id() == *id) {
                    cursor = e->bloqueado() ? Qt::ArrowCursor : Qt::SizeAllCursor;
                    break;
                }
        setCursor(cursor);
        return;
    }
    const QPointF g = evento->globalPosition();
    if (_objetivo == Objetivo::pieza && _arrastrando) {
        _pendiente = g;
        _ticker->iniciar();
        return;
    }
    if (!_arrastrando) {
        // Below this distance the press still counts as a click. Small trembling of the hand
        // neither moves elements nor opens an undoable gesture.
        if ((g - _pulsacionGlobal).manhattanLength() < QApplication::startDragDistance())
            return;
        if (_objetivo == Objetivo::pieza) {
            // Solo arrastran los botones de unir; lo demás espera a soltar, salvo el codo de una tubería,
            // que deja el arrastre a la tubería de debajo (su tramo).
            if (_piezas.empezarArrastre(_pieza, _pulsacionLocal, _pulsacionGlobal, *_controller)) {
                _arrastrando = true;
                setCursor(Qt::ClosedHandCursor);
                _pendiente = g;
                _ticker->iniciar();
                return;
            }
            const std::optional<QString> debajo =
                _pieza.startsWith(QStringLiteral("codo:")) ? elementoEn(_pulsacionLocal) : std::nullopt;
            if (!debajo)
                return;
            // The press on the bend becomes a press on the pipe: the data alPulsar would have
            // stored is filled in here, and empezar does the selecting.
            _objetivo = Objetivo::elemento;
            _idPulsado = *debajo;
            _pieza.clear();
            _modificadorAlPulsar = conModificador();
        }
        _arrastrando = true;
        switch (_objetivo) {
        case Objetivo::asa: {
            const PunteroElemento sel = Edicion::elementoSeleccionado(_controller->estado());
            if (!sel)
                break;
            _controller->iniciarGesto();
            // The gesture starts where the button went down and not where the threshold was
            // crossed, so the pixels travelled until then are not lost.
            _inicioArrastre = _pulsacionGlobal;
            _marcoInicio = sel->marco();
            _redimensionando = true;
            levantar({sel->id()});
            break;
        }
        case Objetivo::elemento:
            empezar(_idPulsado, _pulsacionGlobal, _pulsacionLocal);
            break;
        case Objetivo::fondo:
            _inicioBanda = _pulsacionLocal;
            // With a modifier the band adds to what was selected; without one it starts from an
            // empty list.
            _baseBanda = _modificadorAlPulsar ? _controller->idsSeleccionados() : QStringList();
            _banda = QRectF(_pulsacionLocal, QSizeF());
            break;
        case Objetivo::nada:
        case Objetivo::pieza:
            break;
        }
    }
    // Un paso por fotograma: el último punto espera al siguiente.
    _pendiente = g;
    // Several moves between two ticks overwrite the same point, so costly edits run once per frame
    // however fast the mouse reports.
    _ticker->iniciar();
}

void ContenidoLienzo::mouseReleaseEvent(QMouseEvent* evento)
{
    _modificadores = evento->modifiers();
    if (evento->button() == Qt::RightButton && _controller && _controller->tuberias().dibujo()) {
        _controller->tuberias().terminarDibujo();
        return;
    }
    if (evento->button() != Qt::LeftButton || !_controller) {
        evento->ignore();
        return;
    }
    if (_objetivo == Objetivo::pieza) {
        const QPointF punto = aPantalla(evento->position());
        const bool arrastrando = _arrastrando;
        // The last position may still be waiting for its tick. It is applied before the drag ends,
        // so the result corresponds to where the button was released.
        if (arrastrando)
            aplicarPendiente();
        // The state is closed before the action runs, so whatever the action changes finds no
        // gesture in progress. The key survives in a local copy.
        const QString clave = std::exchange(_pieza, QString());
        _arrastrando = false;
        _objetivo = Objetivo::nada;
        if (arrastrando) {
            _piezas.terminarArrastre(false, *_controller);
            // The scene takes the final state while the nodes are still lifted, and they go down
            // to the background layer afterwards.
            if (_controller)
                sincronizarEscena();
            levantar({});
            ensuciarCapa();
        } else if (clave == QStringLiteral("dibujo")) {
            _controller->tuberias().clicDibujo(punto);
        } else if (piezaEn(punto) == clave) {
            // A tap counts when the press and the release fall on the same piece; sliding off
            // before letting go cancels it.
            _piezas.tocar(clave, *_controller);
        }
        return;
    }
    if (_arrastrando) {
        aplicarPendiente();
        terminar(false);
    } else if (_objetivo == Objetivo::elemento) {
        alSoltar(_idPulsado);
    }
    _arrastrando = false;
    _objetivo = Objetivo::nada;
}

void ContenidoLienzo::mouseDoubleClickEvent(QMouseEvent* evento)
{
    _modificadores = evento->modifiers();
    if (evento->button() != Qt::LeftButton || !_controller)
        return;
    const QPointF punto = aPantalla(evento->position());
    if (const QString clave = piezaEn(punto); !clave.isEmpty()) {
        if (clave == QStringLiteral("dibujo")) {
            // El segundo clic del doble: al soltarlo, un clic más (en el último punto, termina).
            _objetivo = Objetivo::pieza;
            _pieza = clave;
            return;
        }
        // The second press of a double click reaches this handler, so a drag begun by an earlier
        // press is closed before the double tap is handled.
        if (_piezas.arrastrando()) {
            _piezas.terminarArrastre(false, *_controller);
            levantar({});
        }
        _arrastrando = false;
        _objetivo = Objetivo::nada;
        _pieza.clear();
        _piezas.dobleToque(clave, *_controller);
        return;
    }
    const std::optional<QString> id = elementoEn(punto);
    if (!id) {
        // On the background a quick second press is an ordinary press, and may for instance begin
        // a band.
        mousePressEvent(evento);
        return;
    }
    _controller->seleccionar(*id);
    // Lo que queda hasta soltar no es un arrastre.
    _objetivo = Objetivo::nada;
    if (!_lienzo->alDobleClic)
        return;
    for (const PunteroElemento& e : _controller->pantalla().elementos())
        if (e->id() == *id) {
            _lienzo->alDobleClic(e);
            return;
        }
}

void ContenidoLienzo::leaveEvent(QEvent*)
{
    if (_piezas.pasar({}, Reloj::actual().monotonoMs().count())) {
        ensuciarCapa();
        _ticker->iniciar();
    }
    if (_encima) {
        _encima.reset();
        ensuciarCapa();
    }
}

void ContenidoLienzo::wheelEvent(QWheelEvent* evento)
{
    if (!(evento->modifiers() & Qt::ControlModifier)) {
        // La rueda sola desplaza el área.
        _lienzo->desplazarConRueda(evento);
        return;
    }
    evento->accept();
    // Qt gives a positive delta when the wheel turns away from the user, while zoomRueda takes
    // positive as moving away. The sign is turned here; a purely horizontal turn gives 0 and is
    // dropped.
    const double dy = -evento->angleDelta().y();
    if (dy == 0)
        return;
    // At a limit there is no value, so pedirZoom is not called and leaves no anchor waiting for an
    // unrelated layout.
    if (const std::optional<double> z = GeometriaLienzo::zoomRueda(_lienzo->zoom(), dy))
        _lienzo->pedirZoom(*z, evento->globalPosition());
}

void ContenidoLienzo::keyPressEvent(QKeyEvent* evento)
{
    _modificadores = evento->modifiers();
    if (evento->key() == Qt::Key_Escape && _objetivo == Objetivo::pieza && _piezas.arrastrando()) {
        // A waiting point must go before the cancellation, or the next tick could apply one more
        // step of a gesture that has ended.
        _pendiente.reset();
        _piezas.terminarArrastre(true, *_controller);
        levantar({});
        _arrastrando = false;
        _objetivo = Objetivo::nada;
        ensuciarCapa();
        return;
    }
    // Escape goes through the cases in order: the drag of a piece, the pipe being drawn, and then
    // any other drag. The key reaches the base class when none applies.
    if (evento->key() == Qt::Key_Escape && _controller && _controller->tuberias().dibujo()) {
        _controller->tuberias().cancelarDibujo();
        return;
    }
    if (evento->key() == Qt::Key_Escape && _arrastrando) {
        _pendiente.reset();
        terminar(true);
        _arrastrando = false;
        _objetivo = Objetivo::nada;
        return;
    }
    QWidget::keyPressEvent(evento);
}

bool ContenidoLienzo::event(QEvent* evento)
{
    // Both events can place the canvas under another navigator, and the show also comes when a
    // page that was hidden returns.
    if (evento->type() == QEvent::Show || evento->type() == QEvent::ParentChange)
        buscarNavegador();
    if (evento->type() == QEvent::ToolTip) {
        const auto* ayuda = static_cast<QHelpEvent*>(evento);
        const std::optional<QString> texto = ayudaEn(ayuda->pos());
        if (texto)
            QToolTip::showText(ayuda->globalPos(), *texto, this);
        else
            QToolTip::hideText();
        // Handled even without text, so the tooltip request does not travel on to the parent
        // widget.
        return true;
    }
    return QWidget::event(evento);
}

void ContenidoLienzo::keyReleaseEvent(QKeyEvent* evento)
{
    // Kept up to date between moves, so a key released in the middle of a drag counts from the
    // next step applied.
    _modificadores = evento->modifiers();
    QWidget::keyReleaseEvent(evento);
}
