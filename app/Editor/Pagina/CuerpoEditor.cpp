/*
 * Arranges the editor body by hand, with a tabbed column and its handle on the left, the canvas in
 * the middle and the properties on the right, and gathers the keyboard input for it. There are no
 * layout managers at this level: each container recalculates its children's geometry in its own
 * _colocar, called on resize. Keys reach alPulsarTecla either through keyPressEvent or through an
 * event filter on the scroll areas, which gets them before those areas would scroll. Focus is
 * brought to the body on first show, on a canvas click from outside, and whenever a web view in
 * the canvas takes it.
 */
#include "CuerpoEditor.h"

#include "Editor/Lienzo/LienzoEditor.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "TokensPaginaEditor.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWebEngineView>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace EditorPagina {

namespace T = TokensPaginaEditor;

// ─── Columna izquierda ─────────────────────────────────────────────────────────────────────────

ColumnaIzquierda::ColumnaIzquierda(PanelPantallas* pantallas, QWidget* plantillas, QWidget* padre)
    : QWidget(padre), _pestanas(new PestanasIzquierda(this)), _hueco(new QWidget(this)),
      _pantallas(pantallas), _plantillas(plantillas)
{
    setObjectName(u"columnaIzquierda"_s);
    _hueco->setObjectName(u"panelesIzquierda"_s);
    // Both panels become children of the same holder, which from then on owns and deletes them.
    _pantallas->setParent(_hueco);
    _plantillas->setParent(_hueco);
    // The switch starts on the screens tab, and fijar returns early for the current tab, so the
    // initial visibility has to match that already.
    _plantillas->hide();
}

QWidget* ColumnaIzquierda::panelVisible() const
{
    return pestana() == Pestana::pantallas ? static_cast<QWidget*>(_pantallas) : _plantillas;
}

void ColumnaIzquierda::fijar(Pestana pestana, bool animar)
{
    if (pestana == _pestanas->actual())
        return;
    // The cross-fade is requested while the old panel is still showing, before the visibility
    // changes below. A hidden column has nothing to fade.
    if (animar && isVisible())
        FundidoCruzado::antesDeCambiar(_hueco, std::chrono::milliseconds(duracionFundidoMs));
    _pestanas->fijar(pestana);
    _pantallas->setVisible(pestana == Pestana::pantallas);
    _plantillas->setVisible(pestana == Pestana::plantillas);
}

void ColumnaIzquierda::_colocar()
{
    const int margen = 10;
    // El borde de la derecha es de la columna: lo de dentro acaba un píxel antes.
    const int dentro = qMax(0, width() - 1);
    // For a column 220 wide, 219 px are usable and the switch gets 199. The holder starts at y =
    // 46, and the qMax calls keep very small sizes from going negative.
    _pestanas->setGeometry(margen, margen, qMax(0, dentro - 2 * margen), PestanasIzquierda::alto);
    const int arriba = margen + PestanasIzquierda::alto;
    _hueco->setGeometry(0, arriba, dentro, qMax(0, height() - arriba));
    // The panels use the holder's local rectangle, so the holder must be resized first.
    _pantallas->setGeometry(_hueco->rect());
    _plantillas->setGeometry(_hueco->rect());
}

void ColumnaIzquierda::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    _colocar();
}

void ColumnaIzquierda::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(T::columna));
    p.fillRect(QRect(width() - 1, 0, 1, height()), QColor::fromRgba(T::bordeColumna));
}

// ─── Columna derecha ───────────────────────────────────────────────────────────────────────────

ColumnaDerecha::ColumnaDerecha(PanelPropiedades* panel, QWidget* padre)
    : QWidget(padre), _aviso(new QWidget(this)), _panel(panel)
{
    setObjectName(u"columnaDerecha"_s);
    _aviso->setObjectName(u"sitioAvisoSinReasignar"_s);
    _panel->setParent(this);
}

void ColumnaDerecha::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    _colocar();
}

bool ColumnaDerecha::event(QEvent* evento)
{
    // Qt posts this event when a child's size hint changes and the parent has no layout of its
    // own, so the repositioning has to be done here.
    if (evento->type() == QEvent::LayoutRequest)
        _colocar();
    return QWidget::event(evento);
}

void ColumnaDerecha::_colocar()
{
    // Without a layout or a valid hint the notice takes no height and the panel fills the column.
    // With a hint of 40 the panel starts at y = 40. The x of 1 leaves the border pixel uncovered.
    const int alto = _aviso->sizeHint().isValid() && _aviso->layout() ? _aviso->sizeHint().height() : 0;
    _aviso->setGeometry(1, 0, qMax(0, width() - 1), alto);
    _panel->setGeometry(1, alto, qMax(0, width() - 1), qMax(0, height() - alto));
}

void ColumnaDerecha::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(T::columna));
    p.fillRect(QRect(0, 0, 1, height()), QColor::fromRgba(T::bordeColumna));
}

// ─── Cuerpo ────────────────────────────────────────────────────────────────────────────────────

CuerpoEditor::CuerpoEditor(EditorDiagramaController* controlador, AccionesPanelPropiedades acciones,
                           PanelPantallas::AccionPantalla alGuardarPlantilla,
                           PanelPantallas::AccionPantalla alReasignar, double anchoIzquierda, Pestana pestana,
                           QWidget* padre)
    : QWidget(padre), _controlador(controlador), _anchoIzquierda(limitarAncho(anchoIzquierda))
{
    setObjectName(u"editor_diagrama"_s);
    setFocusPolicy(Qt::StrongFocus);
    auto* plantillas = new QWidget;
    plantillas->setObjectName(u"panelPlantillas"_s);
    _izquierda = new ColumnaIzquierda(
        new PanelPantallas(controlador, std::move(alGuardarPlantilla), std::move(alReasignar)), plantillas,
        this);
    // Set without a fade, since the body is still being built and is not on screen.
    _izquierda->fijar(pestana, false);
    _tirador = new TiradorAncho(this);
    _lienzo = new LienzoEditor(controlador, this);
    // El lienzo no se queda con el foco él mismo: lo toma su contenido al pulsarlo y las teclas que este no
    // usa suben al cuerpo (la barra de desplazamiento no se queda con las flechas).
    _lienzo->setFocusPolicy(Qt::NoFocus);
    _lienzo->installEventFilter(this);
    _panel = new PanelPropiedades(controlador, std::move(acciones));
    _derecha = new ColumnaDerecha(_panel, this);
    // Only the panel's direct scroll areas are changed; any nested deeper keep their own focus
    // policy.
    for (auto* area : _panel->findChildren<QAbstractScrollArea*>(Qt::FindDirectChildrenOnly)) {
        area->setFocusPolicy(Qt::NoFocus);
        area->installEventFilter(this);
    }
    for (auto* area :
         _izquierda->panelPantallas()->findChildren<QAbstractScrollArea*>(Qt::FindDirectChildrenOnly)) {
        area->setFocusPolicy(Qt::NoFocus);
        area->installEventFilter(this);
    }
    // Una pulsación en el lienzo da el foco al cuerpo si no lo tiene (ni nada de dentro).
    _lienzo->viewport()->installEventFilter(this);
    if (auto* contenido = _lienzo->widget())
        contenido->installEventFilter(this);
    // Las vistas web de la hoja (un modelo 3D, una página) son muestras: el teclado no se queda en ellas (al
    // volver de un diálogo Qt le pasa el foco a la siguiente que lo acepta, y las teclas del editor irían
    // antes a Chromium).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        // The signal covers the whole application, so focus changes outside the canvas are ignored
        // here.
        if (!ahora || !_lienzo->isAncestorOf(ahora))
            return;
        // Focus may land on an inner child of the web view and not on the view itself, hence the
        // walk up the parents as far as the canvas.
        for (QWidget* w = ahora; w && w != _lienzo; w = w->parentWidget())
            if (qobject_cast<QWebEngineView*>(w)) {
                setFocus(Qt::OtherFocusReason);
                return;
            }
    });
}

CuerpoEditor::~CuerpoEditor() = default;

void CuerpoEditor::fijarAnchoIzquierda(double ancho)
{
    const double nuevo = limitarAncho(ancho);
    // The comparison uses the limited value, so dragging beyond a limit causes no new layout: at
    // 460, a request for 480 ends here.
    if (nuevo == _anchoIzquierda)
        return;
    _anchoIzquierda = nuevo;
    _colocar();
}

void CuerpoEditor::fijarPestana(Pestana pestana, bool animar)
{
    // When the window is too narrow for the column the fade is skipped, but the tab still changes
    // and is right when the column returns.
    _izquierda->fijar(pestana, animar && conColumnaIzquierda());
}

void CuerpoEditor::_colocar()
{
    const int w = width();
    const int h = height();
    int x = 0;
    const bool columna = w >= anchoConColumna;
    _izquierda->setVisible(columna);
    _tirador->setVisible(columna);
    if (columna) {
        const int ancho = qRound(_anchoIzquierda);
        _izquierda->setGeometry(0, 0, ancho, h);
        x = ancho;
        _tirador->setGeometry(x, 0, TiradorAncho::ancho, h);
        x += TiradorAncho::ancho;
    }
    // Widths traced with a left column of 220: at W = 1200 the canvas starts at 226 and gets 1200
    // - 310 - 226 = 664. At 980 it gets 980 - 270 - 226 = 484. At 979 the column and handle are
    // hidden, so it starts at 0 and gets 709.
    const int derecha = w >= anchoPanelAncho ? panelAncho : panelEstrecho;
    _lienzo->setGeometry(x, 0, qMax(0, w - derecha - x), h);
    _derecha->setGeometry(w - derecha, 0, derecha, h);
}

void CuerpoEditor::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    _colocar();
}

void CuerpoEditor::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    _colocar();
    // Only the first show goes on to request focus; later ones just lay out again.
    if (std::exchange(_enfocado, true))
        return;
    QPointer<CuerpoEditor> yo(this);
    // Queued so that it runs after the current show handling. If a widget inside the body has the
    // focus by then, it keeps it.
    QMetaObject::invokeMethod(
        this,
        [yo] {
            if (!yo)
                return;
            QWidget* foco = QApplication::focusWidget();
            if (!foco || !yo->isAncestorOf(foco))
                yo->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

bool CuerpoEditor::_tecla(QKeyEvent* evento)
{
    // With no handler, or when the handler declines, the event is left as it was and continues its
    // normal route.
    if (!alPulsarTecla || !alPulsarTecla(evento))
        return false;
    evento->accept();
    return true;
}

void CuerpoEditor::keyPressEvent(QKeyEvent* evento)
{
    if (!_tecla(evento))
        QWidget::keyPressEvent(evento);
}

bool CuerpoEditor::eventFilter(QObject* objeto, QEvent* evento)
{
    // A key arriving at an object without the focus has bubbled up from a descendant that did not
    // use it. Returning true stops it before the scroll area reacts; false lets it carry on, and
    // it may reach the handler again through keyPressEvent, so declining a key should have no side
    // effects. The focused widget itself is left to handle its keys first.
    if (evento->type() == QEvent::KeyPress && objeto != QApplication::focusWidget())
        return _tecla(static_cast<QKeyEvent*>(evento));
    if (evento->type() == QEvent::MouseButtonPress &&
        (objeto == _lienzo->viewport() || objeto == _lienzo->widget())) {
        // Focus already on the body or inside it is left alone, so a field being edited in the
        // canvas keeps it. The press is not consumed and still reaches the canvas.
        QWidget* foco = QApplication::focusWidget();
        if (!foco || (foco != this && !isAncestorOf(foco)))
            setFocus(Qt::MouseFocusReason);
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace EditorPagina
