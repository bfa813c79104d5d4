/*
 * Builds three editor dialogs around a live 3D model: choosing the initial camera view, choosing
 * where a walk-through starts, and editing its list of stops. Each elegir/editar coroutine at the
 * end opens a framed dialog, waits for it to close and returns the choice, or nothing if it was
 * not confirmed. Inside, a button asks the shared controller for the current camera or pose, and
 * the dialog passes it to a callback or adds it to its own list. In the stops dialog that list is
 * the source of truth: after a change to it, the rows and the walk-through are brought back in
 * line with it.
 */
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Editor/Modelo3D/DialogosModelo3D.h"

#include "Diagrama/Documento/IdDiagrama.h"
#include "Diagrama/Visor3D/Recorrido3D.h"
#include "Diagrama/Visor3D/Visor3D.h"
#include "Main/Shell/DialogoEditor.h"
#include "Main/Shell/FundidoCruzado.h"
#include "Main/Shell/TokensModelo3D.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
namespace T3D = Tokens::Modelo3DEditor;

namespace {

constexpr IconoMaterial iconoFocoModelo3D{0xe3dc};        // filter_center_focus
constexpr IconoMaterial iconoBanderaModelo3D{0xe153};     // flag
constexpr IconoMaterial iconoPinModelo3D{0xe55f};         // place
constexpr IconoMaterial iconoAnadirSitioModelo3D{0xe567}; // add_location
constexpr IconoMaterial iconoAsaModelo3D{0xe945};         // drag_indicator
constexpr IconoMaterial iconoAndarModelo3D{0xe536};       // directions_walk
constexpr IconoMaterial iconoBorrarFilaModelo3D{0xe872};  // delete

// Un botón pequeño de la fila: su glifo gris (o rojo si borra), un velo bajo el puntero.
class BotonFilaModelo3D final : public QAbstractButton
{
public:
    BotonFilaModelo3D(IconoMaterial icono, QString ayuda, QRgb color, QWidget* padre)
        : QAbstractButton(padre), _icono(icono), _color(color)
    {
        setToolTip(ayuda);
        setAccessibleName(ayuda);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(30, 30);
        // Makes Qt repaint the button when the pointer enters or leaves; without it the veil drawn
        // from underMouse() could appear or vanish late.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            QColor v(_color);
            v.setAlphaF(0.1);
            p.setPen(Qt::NoPen);
            p.setBrush(v);
            p.drawEllipse(rect());
        }
        _icono.pintar(p, QRectF(rect()), 18, QColor(_color));
    }

private:
    IconoMaterial _icono;
    QRgb _color;
};

// El asa de una fila: el glifo de arrastrar con el cursor de agarrar.
class AsaFilaModelo3D final : public QWidget
{
public:
    explicit AsaFilaModelo3D(QWidget* padre) : QWidget(padre)
    {
        setFixedSize(22, 30);
        setCursor(Qt::OpenHandCursor);
        setToolTip(u"Arrastrar para ordenar"_s);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        iconoAsaModelo3D.pintar(p, QRectF(rect()), 20, QColor(T3D::asa));
    }
};

int altoVentanaModelo3D(QWidget* contexto)
{
    // Without a context the window counts as 800 high, which altoVisor turns into a viewer of 540.
    return contexto && contexto->window() ? contexto->window()->height() : 800;
}

} // namespace

namespace DialogosModelo3D {

// Leaves 260 of the window's height for the rest and keeps the result between 320 and 600. A
// window of 800 gives 540; one of 500 would give 240 and is raised to 320; one of 1000 would give
// 740 and is cut to 600.
int altoVisor(int altoVentana)
{
    return std::clamp(altoVentana - 260, 320, 600);
}

// The name comes from the count, so a list of two gains "Parada 3". Names can repeat after a
// deletion: from three stops, removing the first and adding another gives a second "Parada 3".
// Code that looks for a stop must therefore use its id.
QList<ParadaRecorrido> anadirParada(QList<ParadaRecorrido> paradas, const EntradaRecorrido& postura)
{
    paradas.append(
        ParadaRecorrido(nuevoIdDiagrama(), u"Parada "_s + QString::number(paradas.size() + 1), postura));
    return paradas;
}

QList<ParadaRecorrido> moverParada(QList<ParadaRecorrido> paradas, int desde, int hasta)
{
    // An index outside the list returns it unchanged, which also covers an empty list and the -1
    // of a failed indexOf.
    if (desde < 0 || desde >= paradas.size() || hasta < 0 || hasta >= paradas.size())
        return paradas;
    // hasta is the final index of the moved stop, not an insertion point: moving 0 to 2 in A, B, C
    // gives B, C, A.
    paradas.move(desde, hasta);
    return paradas;
}

} // namespace DialogosModelo3D

// ---- Área del modelo ----

AreaModelo3D::AreaModelo3D(QWidget* padre) : QWidget(padre) {}

void AreaModelo3D::fijarVista(QWidget* vista)
{
    _vista = vista;
    vista->setParent(this);
    // setParent hides the widget, so it has to be shown again explicitly.
    vista->show();
    colocar();
}

void AreaModelo3D::fijarPie(QWidget* pie)
{
    _pie = pie;
    pie->setParent(this);
    pie->show();
    // The foot shares the area with the view and must stay above it, or the view would cover the
    // button.
    pie->raise();
    colocar();
}

void AreaModelo3D::resizeEvent(QResizeEvent*)
{
    colocar();
}

void AreaModelo3D::colocar()
{
    // La vista web no recorta sus esquinas: queda dentro de un margen igual al radio a los lados.
    if (_vista)
        _vista->setGeometry(rect());
    if (_pie) {
        // The foot keeps its preferred size, centred and 14 above the bottom edge. In an area of
        // 600 by 400, a foot of 200 by 40 lands at x = 200, y = 346.
        const QSize s = _pie->sizeHint();
        _pie->setGeometry((width() - s.width()) / 2, height() - 14 - s.height(), s.width(), s.height());
        _pie->raise();
    }
}

void AreaModelo3D::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(T3D::fondoModelo));
    // Same radius of 16 as the mask given to the view, so the background and the view share their
    // rounded corners.
    p.drawRoundedRect(QRectF(rect()), 16, 16);
}

namespace {

// La máscara redondeada del área para su vista (la web se compone aparte y no sigue el pintado del padre).
void redondearModelo3D(QWidget* w)
{
    QPainterPath camino;
    camino.addRoundedRect(QRectF(QPointF(), QSizeF(w->size())), 16, 16);
    // A widget mask is a region of whole pixels, so the curved path is first flattened to a
    // polygon with integer points.
    w->setMask(QRegion(camino.toFillPolygon().toPolygon()));
}

// Recomputes the mask on each resize of the widget it watches, since a mask keeps its old shape
// when the size changes. The cast to QWidget relies on the filter being installed on widgets only.
class AreaRedondeadaModelo3D final : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            redondearModelo3D(static_cast<QWidget*>(o));
        // False lets the resize go on to the view, which still has to handle it itself.
        return false;
    }
};

// The filter is a child of the view and is destroyed with it. No mask exists until a resize passes
// through, so the dialogs call this before fijarVista gives the view its geometry.
void conEsquinasModelo3D(QWidget* vista)
{
    vista->installEventFilter(new AreaRedondeadaModelo3D(vista));
}

} // namespace

// ---- Vista inicial ----

DialogoVistaInicial3D::DialogoVistaInicial3D(const Elemento3D& elemento,
                                             std::function<void(VistaCamara)> alElegir, QWidget* padre)
    : QWidget(padre), _controlador(new Visor3DControlador(this)), _alElegir(std::move(alElegir))
{
    auto* area = new AreaModelo3D(this);
    OpcionesVisor3D o;
    o.url = elemento.url();
    o.interactivo = true;
    // The model stays still unless the user turns it, so the captured camera is the one they
    // settled on.
    o.autoRotar = false;
    o.vistaInicio = elemento.vistaDeInicio();
    _visor = new Visor3D(std::move(o), _controlador);
    conEsquinasModelo3D(_visor);
    area->fijarVista(_visor);
    _boton = new BotonDialogoPrincipal(
        u"Usar esta vista"_s, [this] { _usarEstaVista(); }, Iconos::check);
    _boton->setObjectName(u"usarEstaVista"_s);
    // The button floats over the model as the area's foot and is placed by the area, not by the
    // layout below.
    area->fijarPie(_boton);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(area);
}

DialogoVistaInicial3D::~DialogoVistaInicial3D() = default;

QCoro::Task<> DialogoVistaInicial3D::_usarEstaVista()
{
    // The capture is asynchronous, so a second click could arrive while the first is pending; the
    // flag lets one run at a time.
    if (_ocupado)
        co_return;
    _ocupado = true;
    _boton->setEnabled(false);
    // The dialog can be closed and destroyed while the coroutine is suspended. The guarded pointer
    // lives in the coroutine frame, so it can be checked on resuming before any member is touched.
    QPointer<DialogoVistaInicial3D> vivo(this);
    // Hasta que el modelo carga, la página ya contesta con la cámara de partida, que no es una vista del
    // modelo: antes de su "cargado" no se toma nada y el botón vuelve a estar como estaba.
    std::optional<VistaCamara> vista;
    if (_visor->cargado())
        vista = co_await _controlador->capturar();
    if (!vivo)
        co_return;
    _ocupado = false;
    _boton->setEnabled(true);
    // With no view captured nothing is reported, and the dialog stays open for another try.
    if (vista && _alElegir)
        _alElegir(vista->copyWith(u"Vista inicial"_s));
}

// ---- Entrada del recorrido ----

DialogoEntrada3D::DialogoEntrada3D(const Elemento3D& elemento, std::function<void(EntradaRecorrido)> alElegir,
                                   QWidget* padre)
    : QWidget(padre), _controlador(new Visor3DControlador(this)), _alElegir(std::move(alElegir))
{
    auto* area = new AreaModelo3D(this);
    // Created before the walk-through because it is passed to its constructor; unlike in the
    // initial view dialog, it is not set as the area's foot.
    _boton = new BotonDialogoPrincipal(
        u"Entrar desde aquí"_s, [this] { _entrarDesdeAqui(); }, iconoBanderaModelo3D);
    _boton->setObjectName(u"entrarDesdeAqui"_s);
    OpcionesRecorrido3D o;
    o.url = elemento.url();
    o.entrada = elemento.entrada();
    o.segundosParada = 6;
    o.minimapa = true;
    o.sombreado = true;
    _recorrido = new Recorrido3D(std::move(o), _controlador, _boton);
    conEsquinasModelo3D(_recorrido);
    area->fijarVista(_recorrido);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(area);
}

DialogoEntrada3D::~DialogoEntrada3D() = default;

// Takes the walker's current pose and hands it to the callback. An empty pose calls nothing, and
// the button becomes usable again.
QCoro::Task<> DialogoEntrada3D::_entrarDesdeAqui()
{
    if (_ocupado)
        co_return;
    _ocupado = true;
    _boton->setEnabled(false);
    QPointer<DialogoEntrada3D> vivo(this);
    const std::optional<EntradaRecorrido> pose = co_await _controlador->capturarEntrada();
    // Checked before the flag and the button are restored, since both belong to a dialog that may
    // be gone after the wait.
    if (!vivo)
        co_return;
    _ocupado = false;
    _boton->setEnabled(true);
    if (pose && _alElegir)
        _alElegir(*pose);
}

// ---- Filas de paradas ----

FilaParada3D::FilaParada3D(const ParadaRecorrido& parada, QWidget* padre) : QWidget(padre), _id(parada.id())
{
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(6, 6, 6, 6);
    fila->setSpacing(4);
    _asa = new AsaFilaModelo3D(this);
    fila->addWidget(_asa);
    _nombre = new QLineEdit(parada.nombre());
    _nombre->setObjectName(u"nombreParada"_s);
    fila->addWidget(new CampoDecoradoEditor(_nombre, u"Nombre"_s), 1);
    // textEdited fires when the user types and not on setText, so filling the field from code
    // would not come back as a rename. The signals carry the stop's id rather than its position,
    // so they stay right after the rows are reordered.
    connect(_nombre, &QLineEdit::textEdited, this, [this](const QString& t) { emit renombrada(_id, t); });
    auto* ir = new BotonFilaModelo3D(iconoAndarModelo3D, u"Ir allí"_s, T3D::gris, this);
    connect(ir, &QAbstractButton::clicked, this, [this] { emit irA(_id); });
    _irAlli = ir;
    fila->addWidget(ir);
    auto* borrar = new BotonFilaModelo3D(iconoBorrarFilaModelo3D, u"Borrar"_s, T3D::borrar, this);
    connect(borrar, &QAbstractButton::clicked, this, [this] { emit borrada(_id); });
    _borrar = borrar;
    fila->addWidget(borrar);
}

void FilaParada3D::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(T3D::bordeFila), 1));
    p.setBrush(QColor(T3D::fondoFila));
    // The half-pixel inset centres the 1-wide border on the pixels, so it is drawn sharp and is
    // not cut off at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// ---- Paradas del recorrido ----

DialogoParadas3D::DialogoParadas3D(const Elemento3D& elemento, QWidget* padre)
    : QWidget(padre), _elemento(elemento), _paradas(elemento.paradas()),
      _controlador(new Visor3DControlador(this))
{
    auto* area = new AreaModelo3D(this);
    _boton = new BotonDialogoPrincipal(
        u"Guardar esta parada"_s, [this] { _guardarEstaParada(); }, iconoAnadirSitioModelo3D);
    _boton->setObjectName(u"guardarEstaParada"_s);
    OpcionesRecorrido3D o;
    o.url = elemento.url();
    o.entrada = elemento.entrada();
    // The walk-through starts with the same stops as the list; mandarParadas later resends them
    // with the rest of these options, so a change here usually has to be made there too.
    o.paradas = _paradas;
    o.mostrarParadas = false;
    o.segundosParada = 6;
    o.minimapa = elemento.minimapa();
    o.sombreado = elemento.sombreado();
    _recorrido = new Recorrido3D(std::move(o), _controlador, _boton);
    conEsquinasModelo3D(_recorrido);
    area->fijarVista(_recorrido);

    _lista = new QWidget(this);
    _lista->setFixedWidth(DialogosModelo3D::anchoLista);
    auto* columna = new QVBoxLayout(_lista);
    columna->setContentsMargins(0, 0, 0, 0);
    _vacia = new QLabel(
        u"Anda hasta un sitio, mira hacia lo que quieras enseñar y pulsa \"Guardar esta parada\"."_s);
    _vacia->setWordWrap(true);
    _vacia->setAlignment(Qt::AlignCenter);
    // Changes one role in a copy of the label's palette, so its other colours stay as inherited.
    QPalette pal = _vacia->palette();
    pal.setColor(QPalette::WindowText, QColor(T3D::gris));
    _vacia->setPalette(pal);
    columna->addWidget(_vacia, 1);
    _filas = new QVBoxLayout;
    _filas->setSpacing(8);
    columna->addLayout(_filas);
    columna->addStretch();

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(DialogosModelo3D::separacionLista);
    fila->addWidget(area, 1);
    fila->addWidget(_lista);
    // Has to come last: it uses the list, the hint label and the row layout created above.
    rehacerLista();
}

DialogoParadas3D::~DialogoParadas3D() = default;

// Rows in the order of the stops, which is the order on screen; _porId is keyed by id and gives no
// such order. The drag code relies on an index here matching the index in _paradas.
QList<FilaParada3D*> DialogoParadas3D::filas() const
{
    QList<FilaParada3D*> r;
    for (const ParadaRecorrido& p : _paradas)
        if (FilaParada3D* f = _porId.value(p.id()))
            r.append(f);
    return r;
}

// Brings the rows in line with _paradas, reusing the row of each stop that remains. Rebuilding
// them all would destroy the text field the user may be typing in.
void DialogoParadas3D::rehacerLista()
{
    // isVisibleTo tells whether the label would show once the dialog does; isVisible would be
    // false for as long as the dialog itself is hidden.
    const bool antesVacia = _vacia->isVisibleTo(this);
    const bool vacia = _paradas.isEmpty();
    // Called before any row changes, and just when a dialog on screen goes from having stops to
    // having none or the other way round.
    if (antesVacia != vacia && isVisible())
        FundidoCruzado::antesDeCambiar(_lista, std::chrono::milliseconds(220));
    // Las filas de las paradas que ya no están se van; las demás se quedan con su campo.
    for (auto it = _porId.begin(); it != _porId.end();) {
        const bool sigue = std::any_of(_paradas.begin(), _paradas.end(),
                                       [&](const ParadaRecorrido& p) { return p.id() == it.key(); });
        if (sigue) {
            ++it;
            continue;
        }
        // Deletion is deferred because this can run inside a signal from that very row, when its
        // "Borrar" button is clicked; destroying it at once would pull the sender from under its
        // own handler.
        it.value()->deleteLater();
        it = _porId.erase(it);
    }
    for (int i = 0; i < _paradas.size(); ++i) {
        const ParadaRecorrido& p = _paradas[i];
        FilaParada3D* f = _porId.value(p.id());
        // Signals and the handle's filter are connected once, when the row is created. Doing it
        // for reused rows as well would make one click act several times.
        if (!f) {
            f = new FilaParada3D(p, _lista);
            connect(f, &FilaParada3D::renombrada, this, &DialogoParadas3D::_renombrar);
            connect(f, &FilaParada3D::irA, this, &DialogoParadas3D::_irA);
            connect(f, &FilaParada3D::borrada, this, [this](const QString& id) { _borrar(id); });
            f->asa()->installEventFilter(this);
            _porId.insert(p.id(), f);
        }
        // Each row is taken out and put back at its index, so after step i the first i + 1 places
        // are right. Going from A, B, C to B, C, A, the layout passes through B, A, C and then B,
        // C, A. Rows waiting to be deleted are pushed behind the live ones.
        _filas->removeWidget(f);
        _filas->insertWidget(i, f);
        // A child created under a parent already on screen starts hidden, as happens with a stop
        // added while the dialog is open.
        f->show();
    }
    _vacia->setVisible(vacia);
}

// Sends the whole set of options and not just the stops: the address, entry, minimap and shading
// come from the element as it was when the dialog opened, and the stops from the edited list.
void DialogoParadas3D::mandarParadas()
{
    OpcionesRecorrido3D o;
    o.url = _elemento.url();
    o.entrada = _elemento.entrada();
    o.paradas = _paradas;
    o.mostrarParadas = false;
    o.segundosParada = 6;
    o.minimapa = _elemento.minimapa();
    o.sombreado = _elemento.sombreado();
    _recorrido->reconstruir(std::move(o));
}

// Adds the current pose as a new stop at the end of the list. The list changes first, and then the
// rows and the walk-through are refreshed from it.
QCoro::Task<> DialogoParadas3D::_guardarEstaParada()
{
    if (_ocupado)
        co_return;
    _ocupado = true;
    _boton->setEnabled(false);
    QPointer<DialogoParadas3D> vivo(this);
    const std::optional<EntradaRecorrido> pose = co_await _controlador->capturarEntrada();
    if (!vivo)
        co_return;
    _ocupado = false;
    _boton->setEnabled(true);
    // Without a pose no stop is added, and the button is already enabled for another try.
    if (!pose)
        co_return;
    _paradas = DialogosModelo3D::anadirParada(_paradas, *pose);
    rehacerLista();
    mandarParadas();
    _controlador->enfocar();
}

void DialogoParadas3D::_mover(int desde, int hasta)
{
    const QList<ParadaRecorrido> nuevas = DialogosModelo3D::moverParada(_paradas, desde, hasta);
    // Dropping a row where it was changes nothing, so a plain click on the handle does not rebuild
    // the walk-through.
    if (desde == hasta || nuevas.size() != _paradas.size())
        return;
    _paradas = nuevas;
    rehacerLista();
    mandarParadas();
}

// Runs on each edit of the name field. The rows are not rebuilt because the field already shows
// the new text; the walk-through is the one that has to learn it.
void DialogoParadas3D::_renombrar(const QString& id, const QString& nombre)
{
    for (ParadaRecorrido& p : _paradas)
        if (p.id() == id)
            p = p.copyWith(nombre);
    mandarParadas();
}

void DialogoParadas3D::_borrar(const QString& id)
{
    // Matching by id removes the right stop even if two share a name or the order has changed
    // since the row was made.
    _paradas.removeIf([&](const ParadaRecorrido& p) { return p.id() == id; });
    rehacerLista();
    mandarParadas();
}

// Looks the stop up in the current list, so the jump uses its latest data. An id that is no longer
// there does nothing.
void DialogoParadas3D::_irA(const QString& id)
{
    for (const ParadaRecorrido& p : _paradas)
        if (p.id() == id) {
            _controlador->irAParada(p);
            _controlador->enfocar();
            return;
        }
}

// Turns a press and release on a row's handle into a move of its stop. The filter sits on the
// handles, whose parent is the row, and that is how the row is found; if a handle were wrapped in
// another widget, dragging would stop working.
bool DialogoParadas3D::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* asa = qobject_cast<QWidget*>(objeto);
    auto* fila = asa ? qobject_cast<FilaParada3D*>(asa->parentWidget()) : nullptr;
    if (!fila)
        return QWidget::eventFilter(objeto, evento);
    // Remembers which row is being dragged. Qt keeps sending the mouse to the pressed widget until
    // the button is released, so the release reaches this handle even when the pointer is over
    // another row.
    if (evento->type() == QEvent::MouseButtonPress) {
        _arrastrada = fila;
        asa->setCursor(Qt::ClosedHandCursor);
        fila->raise();
        return true;
    }
    // A release counts only for the row whose press was recorded. The row is not moved during the
    // drag: the new order is worked out here, all at once.
    if (evento->type() == QEvent::MouseButtonRelease && _arrastrada == fila) {
        asa->setCursor(Qt::OpenHandCursor);
        _arrastrada.clear();
        // La posición que deja la fila soltada: la de la fila bajo el puntero.
        const QPoint enLista =
            _lista->mapFromGlobal(static_cast<QMouseEvent*>(evento)->globalPosition().toPoint());
        const QList<FilaParada3D*> orden = filas();
        const int desde = static_cast<int>(orden.indexOf(fila));
        // Starting from its own index means that a drop in the gap between two rows leaves the
        // order alone. With rows at 0-39, 48-87 and 96-135, dropping the first at y = 100 gives 2,
        // while y = 43 keeps 0.
        int hasta = desde;
        for (int i = 0; i < orden.size(); ++i) {
            const QRect g = orden[i]->geometry();
            if (enLista.y() >= g.top() && enLista.y() <= g.bottom())
                hasta = i;
        }
        // A drop below the last row counts as the last place, and one above the first row as the
        // first. With the rows of the example, y = 200 also gives 2.
        if (!orden.isEmpty() && enLista.y() > orden.last()->geometry().bottom())
            hasta = static_cast<int>(orden.size()) - 1;
        if (!orden.isEmpty() && enLista.y() < orden.first()->geometry().top())
            hasta = 0;
        _mover(desde, hasta);
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

// ---- Entradas ----

QCoro::Task<std::optional<VistaCamara>> elegirVistaInicial3D(QWidget* contexto, Elemento3D elemento)
{
    // Shared between this coroutine and the dialog's callback, so the value is still there once
    // the dialog has closed. The element is taken by value for a similar reason: a reference could
    // dangle across the wait.
    auto resultado = std::make_shared<std::optional<VistaCamara>>();
    // Measured once on opening; resizing the window later does not change the viewer's height.
    const int alto = DialogosModelo3D::altoVisor(altoVentanaModelo3D(contexto));
    ConstructorDialogoEditor constructor = [elemento, resultado, alto](ContextoDialogoEditor d) -> QWidget* {
        auto* dialogo = new DialogoVistaInicial3D(elemento, [d, resultado](VistaCamara v) {
            *resultado = std::move(v);
            // The result is stored before closing, because closing is what lets the coroutine go
            // on and read it.
            d.cerrar(true);
        });
        dialogo->setFixedHeight(alto);
        auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
        cancelar->setObjectName(u"cancelar"_s);
        return new MarcoDialogoEditor({.icono = iconoFocoModelo3D,
                                       .titulo = u"Vista inicial"_s,
                                       .subtitulo = u"Así se verá el modelo al abrir el diagrama"_s,
                                       .contenido = dialogo,
                                       .acciones = {cancelar},
                                       .anchoMaximo = DialogosModelo3D::anchoMaximo,
                                       .peligro = false});
    };
    const std::optional<bool> hecho = co_await mostrarDialogoEditor<bool>(contexto, std::move(constructor));
    // Closing without true, as "Cancelar" does, leaves hecho empty or false, and the caller gets
    // nothing.
    if (!hecho.value_or(false))
        co_return std::nullopt;
    co_return *resultado;
}

// Same exchange as for the initial view, with a pose in place of a camera: picking one stores it
// and closes the dialog, so there is no separate confirm button.
QCoro::Task<std::optional<EntradaRecorrido>> elegirEntradaRecorrido(QWidget* contexto, Elemento3D elemento)
{
    auto resultado = std::make_shared<std::optional<EntradaRecorrido>>();
    const int alto = DialogosModelo3D::altoVisor(altoVentanaModelo3D(contexto));
    ConstructorDialogoEditor constructor = [elemento, resultado, alto](ContextoDialogoEditor d) -> QWidget* {
        auto* dialogo = new DialogoEntrada3D(elemento, [d, resultado](EntradaRecorrido e) {
            *resultado = e;
            d.cerrar(true);
        });
        dialogo->setFixedHeight(alto);
        auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
        cancelar->setObjectName(u"cancelar"_s);
        return new MarcoDialogoEditor(
            {.icono = iconoBanderaModelo3D,
             .titulo = u"Entrada del recorrido"_s,
             .subtitulo = u"Anda hasta donde quieras que empiece y mira hacia allí"_s,
             .contenido = dialogo,
             .acciones = {cancelar},
             .anchoMaximo = DialogosModelo3D::anchoMaximo,
             .peligro = false});
    };
    const std::optional<bool> hecho = co_await mostrarDialogoEditor<bool>(contexto, std::move(constructor));
    // Tested before reading resultado, so a dialog that was cancelled yields nothing.
    if (!hecho.value_or(false))
        co_return std::nullopt;
    co_return *resultado;
}

// Edits a copy of the element's stops. Adding, renaming, moving and deleting stay inside the
// dialog until "Aplicar", so cancelling drops them all together.
QCoro::Task<std::optional<QList<ParadaRecorrido>>> editarParadasRecorrido(QWidget* contexto,
                                                                          Elemento3D elemento)
{
    auto resultado = std::make_shared<std::optional<QList<ParadaRecorrido>>>();
    const int alto = DialogosModelo3D::altoVisor(altoVentanaModelo3D(contexto));
    ConstructorDialogoEditor constructor = [elemento, resultado, alto](ContextoDialogoEditor d) -> QWidget* {
        auto* dialogo = new DialogoParadas3D(elemento);
        dialogo->setFixedHeight(alto);
        auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
        cancelar->setObjectName(u"cancelar"_s);
        // The "Aplicar" button belongs to the frame and not to the stops dialog, so its handler
        // holds a guarded pointer and does nothing if the dialog has already gone.
        QPointer<DialogoParadas3D> vivo(dialogo);
        auto* aplicar = new BotonDialogoPrincipal(
            u"Aplicar"_s,
            [d, vivo, resultado] {
                if (!vivo)
                    return;
                *resultado = vivo->paradas();
                // Closes after the list has been copied out, since the dialog that owns it may not
                // survive the closing.
                d.cerrar(true);
            },
            Iconos::check);
        aplicar->setObjectName(u"aplicar"_s);
        return new MarcoDialogoEditor({.icono = iconoPinModelo3D,
                                       .titulo = u"Paradas del recorrido"_s,
                                       .subtitulo = u"Al recorrer salen como botones para ir a cada una"_s,
                                       .contenido = dialogo,
                                       .acciones = {cancelar, aplicar},
                                       .anchoMaximo = DialogosModelo3D::anchoMaximo,
                                       .peligro = false});
    };
    const std::optional<bool> hecho = co_await mostrarDialogoEditor<bool>(contexto, std::move(constructor));
    if (!hecho.value_or(false))
        co_return std::nullopt;
    // An applied empty list is a real answer, meaning that all stops were deleted; it differs from
    // the empty optional returned on cancelling.
    co_return *resultado;
}
