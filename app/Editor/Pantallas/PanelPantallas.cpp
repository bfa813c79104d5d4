/*
 * Shows the diagram's screens as a column of cards and turns pointer and menu actions into edits
 * on the controller. The list widget paints the cards itself, decides whether a press is a tap, a
 * drag or a click on the options button, and reports through `alTocar`, `alReordenar` and
 * `abrirMenu`. The panel answers by applying an edit or moving to a screen, without touching its
 * own cards. The controller's change signal then runs `reconstruir`, which matches cards to
 * screens by id. Renaming and deleting are coroutines that may wait for a dialog, so they check
 * that panel and controller still exist before applying anything.
 */
#include "PanelPantallas.h"

#include "Kit/Dialogos/PreguntasEditor.h"
#include "TarjetaPantalla.h"

#include "Diagrama/Edicion/ComandosPantallas.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Kit/Dialogos/MenuEditor.h"
#include "Kit/Dialogos/TokensPantallasEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace PanelPantallasInterno {

namespace T = TokensPantallasEditor;

// Lo que se mueve el puntero antes de que una pulsación sea un arrastre y no un toque.
constexpr int umbralArrastre = 3;
constexpr auto duracionLevantar = 160ms;

// El botón "+" de la cabecera.
class BotonAnadir final : public QAbstractButton
{
public:
    explicit BotonAnadir(QWidget* padre) : QAbstractButton(padre)
    {
        setObjectName(u"anadirPantalla"_s);
        setToolTip(u"Nueva pantalla"_s);
        setAccessibleName(u"Nueva pantalla"_s);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(30, 30);
        // Makes Qt repaint the button when the pointer enters or leaves, which `paintEvent` needs
        // because its background depends on `underMouse()`.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(T::acento, T::alfaActual));
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        Iconos::anadir.pintar(p, QRectF(rect()), 20, QColor::fromRgba(T::acento));
    }
};

// La lista de tarjetas: las pinta todas (crecen y dan resplandor fuera de su caja), reparte el puntero
// (encima, toque, opciones, ayuda) y lleva el arrastre que las reordena: la tarjeta pulsada se levanta
// en seguida, sigue al puntero y las demás le dejan su sitio.
class ListaPantallas final : public QWidget
{
public:
    ListaPantallas(PanelPantallas* panel)
        : QWidget(panel), _panel(panel), _levantar(new Animacion(duracionLevantar, this))
    {
        setObjectName(u"listaPantallas"_s);
        // Without tracking, move events would come just while a button is held, and cards would
        // not light up under a free pointer.
        setMouseTracking(true);
        _levantar->setCurva(Curva::lineal());
        connect(_levantar, &Animacion::cambiado, this, [this] { update(); });
    }

    // Cards in document order, replaced by `PanelPantallas::reconstruir`. Indices into this list
    // are the positions passed to `alReordenar`.
    QList<TarjetaPantalla*> tarjetas;
    std::function<void(int, int)> alReordenar;
    std::function<void(const QString&)> alTocar;

    // Stacks the cards and sets the height the scroll area works with. Three cards 100 high end
    // with y = 12 + 3 * 110 = 342; taking off the last gap and adding the bottom margin gives 344.
    // An empty list keeps just its two margins, 24.
    void colocar()
    {
        const int ancho = std::max(0, width() - 2 * PanelPantallas::margen);
        const int alto = TarjetaPantalla::alto(ancho);
        int y = PanelPantallas::margen;
        for (TarjetaPantalla* t : std::as_const(tarjetas)) {
            t->setGeometry(PanelPantallas::margen, y, ancho, alto);
            t->show();
            y += alto + PanelPantallas::separacion;
        }
        const int total = tarjetas.isEmpty() ? 2 * PanelPantallas::margen
                                             : y - PanelPantallas::separacion + PanelPantallas::margen;
        if (minimumHeight() != total)
            setMinimumHeight(total);
        update();
    }

    // Goes by the laid-out geometry, not by where a card is painted during a drag. Returns null in
    // the gaps and margins.
    TarjetaPantalla* bajo(QPoint p) const
    {
        for (TarjetaPantalla* t : tarjetas)
            if (t->geometry().contains(p))
                return t;
        return nullptr;
    }

    // Índice de la tarjeta que se arrastra y sitio al que iría ahora.
    std::optional<int> desde() const
    {
        // Empty when nothing is being dragged, and also when the card went away during the drag:
        // the pointer is then null, or the card is no longer in the list while it waits for
        // deletion.
        if (!_arrastrando || !_pulsada)
            return std::nullopt;
        const auto i = tarjetas.indexOf(_pulsada.data());
        return i < 0 ? std::nullopt : std::optional<int>(int(i));
    }
    int hasta() const
    {
        const auto d = desde();
        if (!d || tarjetas.isEmpty())
            return 0;
        // The target slot comes from the centre of the dragged card, not from the pointer, so it
        // does not matter where the card was grabbed. With cards 100 high the step is 110 and the
        // first card's centre is at 61; dragged down 70 it is at 131, and (131 - 12 + 5) / 110 =
        // 1.13 gives slot 1. Adding half the gap puts the change of slot in the middle of the gap
        // between cards, at 117 here.
        const double paso = tarjetas.front()->height() + PanelPantallas::separacion;
        const double centro = _pulsada->geometry().center().y() + (_puntero.y() - _inicio.y());
        const int i =
            int(std::floor((centro - PanelPantallas::margen + PanelPantallas::separacion / 2.0) / paso));
        // Dragging beyond either end keeps the first or last slot.
        return std::clamp(i, 0, int(tarjetas.size()) - 1);
    }
    bool arrastrando() const { return _arrastrando; }

protected:
    void resizeEvent(QResizeEvent*) override { colocar(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(T::tarjeta));
        const auto d = desde();
        const int h = hasta();
        const double paso = tarjetas.isEmpty() ? 0 : tarjetas.front()->height() + PanelPantallas::separacion;
        for (int i = 0; i < tarjetas.size(); ++i) {
            // The dragged card is left for the end so that it is painted over the others.
            if (d && i == *d)
                continue;
            // Las que quedan entre el sitio de partida y el de llegada se corren uno.
            int sitio = i;
            // Dragging card 1 to slot 3 paints cards 2 and 3 one step higher, while 0 and 4 stay
            // put. This is just a painting offset: the geometry and the list keep the old order
            // until the edit comes back through `reconstruir`.
            if (d && i > *d && i <= h)
                sitio = i - 1;
            else if (d && i < *d && i >= h)
                sitio = i + 1;
            tarjetas[i]->pintar(p, QPointF(0, (sitio - i) * paso), 0);
        }
        if (d)
            tarjetas[*d]->pintar(p, QPointF(0, _puntero.y() - _inicio.y()), _levantar->valor());
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        // A press alone decides nothing: it may become a drag in `mouseMoveEvent` or a tap on
        // release. A press on empty space leaves `_pulsada` null, which turns both off.
        _pulsada = bajo(e->position().toPoint());
        _inicio = _puntero = e->position().toPoint();
        _arrastrando = false;
        // `rectOpciones` is in the card's own coordinates, so the card's corner is subtracted from
        // the event position.
        _enOpciones =
            _pulsada && _pulsada->rectOpciones().contains(e->position() - _pulsada->geometry().topLeft());
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        // During a drag the highlight stays with the dragged card, even when the pointer passes
        // over the resting place of another.
        TarjetaPantalla* encima = _arrastrando ? _pulsada.data() : bajo(p);
        for (TarjetaPantalla* t : std::as_const(tarjetas))
            t->fijarEncima(t == encima);
        setCursor(encima ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (!(e->buttons() & Qt::LeftButton) || !_pulsada)
            return;
        _puntero = p;
        // Moving 2 across and 1 down already reaches the threshold of 3. A press that began on the
        // options button does not turn into a drag, however far it moves.
        if (!_arrastrando && !_enOpciones && (p - _inicio).manhattanLength() >= umbralArrastre) {
            _arrastrando = true;
            _levantar->setValor(0);
            _levantar->adelante();
        }
        if (_arrastrando)
            update();
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        // The card, both positions and the flags are read before the reset, because `desde` and
        // `hasta` depend on `_arrastrando` and `_pulsada`. The reset comes before the callbacks,
        // since these change the controller, whose signal rebuilds the list, and no half-finished
        // drag should be left for that repaint.
        QPointer<TarjetaPantalla> pulsada = _pulsada;
        const auto d = desde();
        const int h = hasta();
        const bool arrastre = _arrastrando;
        const bool opciones = _enOpciones;
        _pulsada = nullptr;
        _arrastrando = false;
        _enOpciones = false;
        _levantar->setValor(0);
        update();
        if (!pulsada)
            return;
        if (arrastre) {
            // Soltarla en su propio sitio no cambia nada.
            if (d && *d != h && alReordenar)
                alReordenar(*d, h);
            return;
        }
        const QPointF local = e->position() - pulsada->geometry().topLeft();
        // Letting go outside the pressed card cancels the tap.
        if (!pulsada->geometry().contains(e->position().toPoint()))
            return;
        // The menu needs both press and release on the options button. Pressing there and
        // releasing elsewhere on the same card counts as a plain tap and goes to the screen.
        if (opciones && pulsada->rectOpciones().contains(local))
            _panel->abrirMenu(pulsada->id());
        else if (alTocar)
            alTocar(pulsada->id());
    }

    void leaveEvent(QEvent*) override
    {
        // The dragged card keeps its highlight although the pointer has left the widget.
        if (_arrastrando)
            return;
        for (TarjetaPantalla* t : std::as_const(tarjetas))
            t->fijarEncima(false);
    }

    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip) {
            auto* ayuda = static_cast<QHelpEvent*>(e);
            TarjetaPantalla* t = bajo(ayuda->pos());
            // The tooltip depends on the spot within the card, so the position is passed in card
            // coordinates. Where there is no text, any tooltip still open is hidden.
            const auto texto = t ? t->ayudaEn(QPointF(ayuda->pos() - t->geometry().topLeft())) : std::nullopt;
            if (texto)
                QToolTip::showText(ayuda->globalPos(), *texto, this);
            else
                QToolTip::hideText();
            return true;
        }
        return QWidget::event(e);
    }

private:
    PanelPantallas* _panel;
    Animacion* _levantar;
    // Guarded because a rebuild between press and release can delete the card.
    QPointer<TarjetaPantalla> _pulsada;
    // `_inicio` and `_puntero` are in list coordinates; their vertical difference is how far the
    // dragged card is painted from its place.
    QPoint _inicio;
    QPoint _puntero;
    bool _arrastrando = false;
    bool _enOpciones = false;
};

} // namespace PanelPantallasInterno

PanelPantallas::PanelPantallas(EditorDiagramaController* controlador, AccionPantalla alGuardarPlantilla,
                               AccionPantalla alReasignar, QWidget* padre)
    : QWidget(padre), _controlador(controlador), _alGuardarPlantilla(std::move(alGuardarPlantilla)),
      _alReasignar(std::move(alReasignar)), _anadir(nullptr), _lista(nullptr)
{
    using namespace PanelPantallasInterno;
    setObjectName(u"panelPantallas"_s);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, QColor::fromRgba(T::tarjeta));
    setPalette(paleta);
    temaMenusEditor(this);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    auto* cabecera = new QHBoxLayout;
    cabecera->setContentsMargins(margen + 4, 10, margen - 2, 2);
    auto* titulo = new QLabel(u"PANTALLAS"_s, this);
    titulo->setObjectName(u"tituloPantallas"_s);
    titulo->setFont(Tokens::fuente(12, 700, 0.8));
    QPalette pt = titulo->palette();
    pt.setColor(QPalette::WindowText, QColor::fromRgba(T::secundario));
    titulo->setPalette(pt);
    cabecera->addWidget(titulo);
    cabecera->addStretch();
    auto* anadir = new BotonAnadir(this);
    // The card for the new screen is not created here; it appears when the controller signals the
    // change. The same holds for the reordering below.
    connect(anadir, &QAbstractButton::clicked, this, [this] {
        if (_controlador)
            _controlador->aplicar(Edicion::anadirPantalla(_controlador->estado()));
    });
    _anadir = anadir;
    cabecera->addWidget(anadir);
    columna->addLayout(cabecera);

    auto* area = new QScrollArea(this);
    area->setObjectName(u"areaPantallas"_s);
    area->setFrameShape(QFrame::NoFrame);
    // The list takes the width of the viewport, and its resize lays out the cards again. Its
    // minimum height, set in `colocar`, is what makes the area scroll.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _lista = new ListaPantallas(this);
    _lista->alReordenar = [this](int desde, int hasta) {
        if (_controlador)
            _controlador->aplicar(Edicion::reordenarPantallas(_controlador->estado(), desde, hasta));
    };
    _lista->alTocar = [this](const QString& id) {
        if (_controlador)
            _controlador->irAPantalla(id);
    };
    area->setWidget(_lista);
    area->viewport()->setAutoFillBackground(false);
    columna->addWidget(area, 1);

    // The signal covers later changes only, so the first cards need the direct call below.
    if (_controlador)
        connect(_controlador, &Notificador::cambiado, this, [this] { reconstruir(); });
    reconstruir();
}

PanelPantallas::~PanelPantallas() = default;

QList<TarjetaPantalla*> PanelPantallas::tarjetas() const
{
    return _lista->tarjetas;
}

TarjetaPantalla* PanelPantallas::tarjeta(const QString& id) const
{
    using namespace PanelPantallasInterno;
    for (TarjetaPantalla* t : _lista->tarjetas)
        if (t->id() == id)
            return t;
    return nullptr;
}

QWidget* PanelPantallas::lista() const
{
    return _lista;
}

void PanelPantallas::reconstruir()
{
    using namespace PanelPantallasInterno;
    if (!_controlador)
        return;
    const Diagrama& d = *_controlador->diagrama();
    const PantallaDiagrama* inicial = d.pantallaInicial();
    const bool unica = d.pantallas().size() == 1;
    const std::optional<QString>& objetivo = _controlador->arrastre().pantallaObjetivo();
    QList<TarjetaPantalla*> nuevas;
    // Starts as all current cards; each one matched to a screen is taken out, and what remains
    // belongs to screens that are gone. Reusing a card by id keeps the object, and whatever state
    // it holds, across edits and reorderings.
    QList<TarjetaPantalla*> viejas = _lista->tarjetas;
    for (const PantallaDiagrama& p : d.pantallas()) {
        const TarjetaPantalla::Datos datos{p, p.id() == _controlador->pantallaId(),
                                           inicial && inicial->id() == p.id(), unica};
        TarjetaPantalla* t = nullptr;
        for (TarjetaPantalla* v : std::as_const(viejas))
            if (v->id() == p.id()) {
                t = v;
                break;
            }
        if (t) {
            viejas.removeOne(t);
            t->actualizar(datos, objetivo);
        } else {
            // The card's repaint callback checks that the list is still there before using it.
            QPointer<ListaPantallas> lista(_lista);
            t = new TarjetaPantalla(
                datos,
                [lista] {
                    if (lista)
                        lista->update();
                },
                _lista);
            // The constructor does not receive the drag target, so a new card gets it through the
            // same call as a reused one.
            t->actualizar(datos, objetivo);
        }
        nuevas.append(t);
    }
    // Deletion is deferred because a rebuild may start from an event handler or menu action that
    // is still running. Hiding the cards covers the time until the event loop deletes them.
    for (TarjetaPantalla* v : std::as_const(viejas))
        v->deleteLater();
    for (TarjetaPantalla* v : std::as_const(viejas))
        v->hide();
    // Compares card pointers, so a renamed or edited screen leaves the lists equal and skips the
    // layout, while [A, B, C] becoming [B, A, C] brings it on.
    const bool otroOrden = nuevas != _lista->tarjetas;
    _lista->tarjetas = nuevas;
    // Lo demás lo repinta cada tarjeta cuando cambia: el lienzo avisa en cada paso de un arrastre.
    if (otroOrden || !viejas.isEmpty())
        _lista->colocar();
}

// Returns as soon as the menu is shown, or null if no card has that id. The menu deletes itself on
// closing, so the caller must not keep the pointer beyond that.
QMenu* PanelPantallas::abrirMenu(const QString& id)
{
    using namespace PanelPantallasInterno;
    TarjetaPantalla* t = tarjeta(id);
    if (!t)
        return nullptr;
    auto* menu = new QMenu(_lista);
    menu->setObjectName(u"menuPantalla"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const TarjetaPantalla::EntradaMenu& e : t->entradasMenu())
        menu->addAction(itemMenuEditor(e.valor, e.icono, e.texto, e.peligro, menu));
    QPointer<PanelPantallas> yo(this);
    // The id is captured by value rather than the card, which a rebuild may remove while the menu
    // is open; `ejecutar` looks the screen up again.
    connect(menu, &QMenu::triggered, this, [yo, id](QAction* accion) {
        if (yo)
            yo->ejecutar(id, accion->data().toString());
    });
    // Moves the button's rectangle from card to list coordinates; the menu opens 2 pixels below
    // it, at its left edge.
    const QRectF o = t->rectOpciones().translated(t->geometry().topLeft());
    menu->popup(_lista->mapToGlobal(QPointF(o.left(), o.bottom() + 2).toPoint()));
    return menu;
}

void PanelPantallas::ejecutar(const QString& id, const QString& valor)
{
    using namespace PanelPantallasInterno;
    if (!_controlador)
        return;
    // The screen may have been removed since the menu opened; then nothing happens. An unknown
    // `valor` also does nothing, so these strings must match the ones given by `entradasMenu`.
    const PantallaDiagrama* p = _controlador->diagrama()->pantalla(id);
    if (!p)
        return;
    // The task returned by `renombrar`, like that of `borrar`, is not awaited: this method returns
    // while the dialog is still open.
    if (valor == u"renombrar"_s)
        renombrar(id);
    else if (valor == u"plantilla"_s) {
        if (_alGuardarPlantilla)
            _alGuardarPlantilla(*p);
    } else if (valor == u"reasignar"_s) {
        if (_alReasignar)
            _alReasignar(*p);
    } else if (valor == u"duplicar"_s)
        _controlador->aplicar(Edicion::duplicarPantalla(_controlador->estado(), id));
    else if (valor == u"inicial"_s)
        _controlador->aplicar(Edicion::marcarInicial(_controlador->estado(), id));
    else if (valor == u"borrar"_s)
        borrar(id);
}

// Reanuda al cerrarse el diálogo; después solo sigue si el panel y el controlador viven.
QCoro::Task<> PanelPantallas::renombrar(QString id)
{
    using namespace PanelPantallasInterno;
    // Taken before suspending, because `this` may be destroyed while the dialog is open. The id is
    // a by-value parameter for a similar reason: the coroutine keeps its own copy after the
    // caller's string is gone.
    QPointer<PanelPantallas> yo(this);
    const PantallaDiagrama* p = _controlador ? _controlador->diagrama()->pantalla(id) : nullptr;
    if (!p)
        co_return;
    OpcionesPedirTexto opciones{.inicial = p->nombre()};
    auto pregunta = pedirTexto(this, u"Renombrar pantalla"_s, std::move(opciones));
    const auto nombre = co_await std::move(pregunta);
    // An empty `nombre` means no name was given, and the screen stays as it was.
    if (!yo || !yo->_controlador || !nombre)
        co_return;
    // The state is read again here instead of being kept from before the wait, so edits made
    // meanwhile are not overwritten. `p` belongs to the earlier diagram and is not used after the
    // wait.
    yo->_controlador->aplicar(Edicion::renombrarPantalla(yo->_controlador->estado(), id, *nombre));
}

// Reanuda al cerrarse la confirmación (si la hubo); después solo sigue si el panel y el controlador viven.
QCoro::Task<> PanelPantallas::borrar(QString id)
{
    using namespace PanelPantallasInterno;
    QPointer<PanelPantallas> yo(this);
    const PantallaDiagrama* p = _controlador ? _controlador->diagrama()->pantalla(id) : nullptr;
    if (!p)
        co_return;
    const qsizetype n = p->elementos().size();
    // A screen with no elements is deleted without asking. That path does not suspend, so `yo` is
    // still valid at the end without a further check.
    if (n > 0) {
        const QString mensaje = u"\""_s + p->nombre() + u"\" tiene "_s + QString::number(n) +
                                u" elemento(s). Los botones que lleven a ella dejarán de funcionar."_s;
        TextosConfirmar textos{.boton = u"Eliminar"_s, .mensaje = mensaje, .titulo = u"Eliminar pantalla"_s};
        auto pregunta = confirmar(this, std::move(textos));
        const bool si = co_await std::move(pregunta);
        if (!yo || !yo->_controlador || !si)
            co_return;
    }
    yo->_controlador->aplicar(Edicion::borrarPantalla(yo->_controlador->estado(), id));
}
