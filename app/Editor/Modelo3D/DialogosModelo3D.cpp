/*
 * Lets the user pick or edit 3D model settings in modal dialogs: the initial camera view, a named
 * piece, the saved views, and the start and stops of a walk. The coroutines at the end build a
 * dialog, wait for it to close and return the value, or an empty optional if the user cancels.
 * Each dialog puts a Visor3D or Recorrido3D inside an AreaModelo3D and, where it edits a list,
 * works on its own copy, so the caller's element stays untouched until the result is returned.
 * List changes go through the pure functions in the DialogosModelo3D namespace; the dialog then
 * rebuilds its rows from the new list. Captures are asynchronous, so each one blocks a second
 * click while it waits and checks that the dialog is still alive before touching it.
 */
#include "Editor/Modelo3D/DialogosModelo3D.h"

#include "Editor/Modelo3D/FilasOrdenables.h"

#include "Diagrama/Documento/IdDiagrama.h"
#include "Diagrama/Visor3D/CompanerosVisor3D.h"
#include "Diagrama/Visor3D/Recorrido3D.h"
#include "Diagrama/Visor3D/Visor3D.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"
#include "TokensModelo3DEditor.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;
namespace T3D = TokensModelo3DEditor;

namespace {

constexpr IconoMaterial iconoFocoModelo3D{0xe3dc};        // filter_center_focus
constexpr IconoMaterial iconoBanderaModelo3D{0xe153};     // flag
constexpr IconoMaterial iconoPinModelo3D{0xe55f};         // place
constexpr IconoMaterial iconoAnadirSitioModelo3D{0xe567}; // add_location
constexpr IconoMaterial iconoAsaModelo3D{0xe945};         // drag_indicator
constexpr IconoMaterial iconoAndarModelo3D{0xe536};       // directions_walk
constexpr IconoMaterial iconoBorrarFilaModelo3D{0xe872};  // delete
constexpr IconoMaterial iconoCuboModelo3D{0xe23a};        // format_color_fill
constexpr IconoMaterial iconoBuscarModelo3D{0xe8b6};      // search
constexpr IconoMaterial iconoPiezaModelo3D{0xe9fe};       // view_in_ar
constexpr IconoMaterial iconoCamaraModelo3D{0xe04b};      // videocam
constexpr IconoMaterial iconoFotoModelo3D{0xe439};        // add_a_photo
constexpr IconoMaterial iconoVerModelo3D{0xe8f4};         // visibility
constexpr IconoMaterial iconoEstrellaModelo3D{0xe838};    // star

// Un botón pequeño de la fila: su glifo gris (o rojo si borra), un velo bajo el puntero.
class BotonFilaModelo3D final : public QAbstractButton
{
public:
    BotonFilaModelo3D(IconoMaterial icono, QString ayuda, QRgb color, QWidget* padre)
        : QAbstractButton(padre), _icono(icono), _color(color)
    {
        // The same text serves as tooltip and accessible name because the button shows only a
        // glyph.
        setToolTip(ayuda);
        setAccessibleName(ayuda);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(30, 30);
        // Makes Qt repaint the button when the pointer enters or leaves. paintEvent reads
        // underMouse(), so without it the veil could appear late or stay behind.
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
        _icono.pintar(p, QRectF(rect()), 18, QColor(_color), _relleno);
    }

public:
    // La estrella: rellena en el acento o contorneada en gris.
    void fijarEstrella(bool rellena, QString ayuda)
    {
        // Fill, colour and help text change together, so the look and what a screen reader says
        // can't drift apart. The button only shows the state; the caller decides what a click
        // means and calls this again afterwards.
        _relleno = rellena;
        _color = rellena ? T3D::acento : T3D::gris;
        setToolTip(ayuda);
        setAccessibleName(ayuda);
        update();
    }

private:
    IconoMaterial _icono;
    QRgb _color;
    bool _relleno = true;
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

// El indicador pequeño que gira mientras el modelo no ha dicho sus piezas.
class GiroModelo3D final : public QWidget
{
public:
    explicit GiroModelo3D(QWidget* padre) : QWidget(padre), _ticker(new TickerFotogramas(this))
    {
        setFixedSize(28, 28);
        connect(_ticker, &TickerFotogramas::fotograma, this, qOverload<>(&QWidget::update));
    }

protected:
    // The ticker runs only while the widget is visible, so a hidden spinner asks for no frames.
    // Hiding it is therefore enough to stop the animation; nobody has to call the ticker from
    // outside.
    void showEvent(QShowEvent*) override { _ticker->iniciar(); }
    void hideEvent(QHideEvent*) override { _ticker->detener(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The phase comes from the monotonic clock and not from a frame counter, so skipped frames
        // make the turn less smooth but not slower. The 3 px inset leaves a 22 px circle in the 28
        // px widget, with room for the 2.5 px stroke.
        IndicadorCircular::pintar(p, QRectF(rect()).adjusted(3, 3, -3, -3), 2.5, QColor(T3D::acento),
                                  double(Reloj::actual().monotonoMs().count()));
    }

private:
    TickerFotogramas* _ticker;
};

// El glifo de un campo como icono de Qt (al final del buscador).
QIcon iconoCampoModelo3D(IconoMaterial glifo)
{
    // Forty device pixels at a ratio of 2 make a 20 x 20 logical image. The painter works in
    // logical units, hence the 20 x 20 rectangle below. The ratio has to be set before the painter
    // opens on the pixmap.
    QPixmap px(QSize(40, 40));
    px.setDevicePixelRatio(2);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    glifo.pintar(p, QRectF(0, 0, 20, 20), 18, QColor(T3D::gris));
    // Painting has to finish before the pixmap is handed to QIcon, which shares its data.
    p.end();
    return QIcon(px);
}

QLabel* textoGrisModelo3D(const QString& texto)
{
    // Created without a parent: the layout the caller adds it to takes it over.
    auto* l = new QLabel(texto);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(T3D::gris));
    l->setPalette(pal);
    return l;
}

// Una columna que se desplaza y deja ver la tarjeta del diálogo.
QScrollArea* columnaModelo3D(QWidget* contenido, QWidget* padre)
{
    auto* columna = new QScrollArea(padre);
    columna->setFixedWidth(DialogosModelo3D::anchoLista);
    columna->setFrameShape(QFrame::NoFrame);
    columna->setWidgetResizable(true);
    columna->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the content. As it is resizable, the content follows the
    // fixed column width, and with the horizontal bar off, rows must fit that width or be cut.
    columna->setWidget(contenido);
    // Scroll area, viewport and content can each paint a background of their own, so all three get
    // the transparent palette. Leaving one out would cover the dialog card with a plain rectangle.
    QPalette transparente = columna->palette();
    transparente.setColor(QPalette::Window, Qt::transparent);
    transparente.setColor(QPalette::Base, Qt::transparent);
    columna->setPalette(transparente);
    columna->viewport()->setPalette(transparente);
    contenido->setPalette(transparente);
    return columna;
}

int altoVentanaModelo3D(QWidget* contexto)
{
    // With no context widget the height falls back to 800, which altoVisor turns into 540.
    return contexto && contexto->window() ? contexto->window()->height() : 800;
}

} // namespace

namespace DialogosModelo3D {

int altoVisor(int altoVentana)
{
    // Takes 260 px off the window height for what surrounds the viewer and keeps the result
    // between 320 and 600. A window of 800 gives 540, one of 500 gives 320 (240 is too low) and
    // one of 1000 gives 600 (740 is too high).
    return std::clamp(altoVentana - 260, 320, 600);
}

QList<ParadaRecorrido> anadirParada(QList<ParadaRecorrido> paradas, const EntradaRecorrido& postura)
{
    // The number is the current count plus one, so with two stops the new one is "Parada 3". Names
    // are only labels and may repeat after deletions; the fresh id is what rows and edits use to
    // find a stop.
    paradas.append(
        ParadaRecorrido(nuevoIdDiagrama(), u"Parada "_s + QString::number(paradas.size() + 1), postura));
    return paradas;
}

QList<ParadaRecorrido> moverParada(QList<ParadaRecorrido> paradas, int desde, int hasta)
{
    // An index outside the list returns it unchanged, which also covers an empty list. QList::move
    // takes the item out and puts it back at the final position: moving 0 to 2 in A, B, C gives B,
    // C, A.
    if (desde < 0 || desde >= paradas.size() || hasta < 0 || hasta >= paradas.size())
        return paradas;
    paradas.move(desde, hasta);
    return paradas;
}

int destinoArrastre(const QList<QRect>& filas, int y, int desde)
{
    // Maps the pointer's y to the index where the dragged row should land. Above the first row
    // gives 0, below the last gives the last index, and a gap between rows gives desde, so nothing
    // moves there. The rectangles must come in top-to-bottom order. With rows at 0-37 and 46-83, y
    // = 50 gives 1, y = 40 gives desde and y = 200 gives 1.
    if (filas.isEmpty())
        return desde;
    if (y < filas.first().top())
        return 0;
    if (y > filas.last().bottom())
        return static_cast<int>(filas.size()) - 1;
    for (int i = 0; i < filas.size(); ++i)
        if (y >= filas[i].top() && y <= filas[i].bottom())
            return i;
    return desde;
}

QStringList filtrarPiezas(const QStringList& piezas, const QString& busqueda)
{
    // Trims the search and ignores case, so " MUR " finds "Muro norte". A blank search returns the
    // full list. Matches keep their original order and spelling, since the result is used both as
    // row text and as the name to select.
    const QString b = busqueda.trimmed().toLower();
    if (b.isEmpty())
        return piezas;
    QStringList r;
    for (const QString& p : piezas)
        if (p.toLower().contains(b))
            r.append(p);
    return r;
}

VistasEditadas3D anadirVista(VistasEditadas3D vistas, const VistaCamara& capturada)
{
    // Numbered by the current count, as with stops: the first view is "Vista 1". The name set here
    // replaces whatever the capture came with. The initial view is not changed by adding one.
    vistas.vistas.append(capturada.copyWith(u"Vista "_s + QString::number(vistas.vistas.size() + 1)));
    return vistas;
}

VistasEditadas3D borrarVista(VistasEditadas3D vistas, const QString& id)
{
    // Removing the initial view also clears the mark, so inicial never keeps pointing at the view
    // just deleted. An unknown id removes nothing.
    vistas.vistas.removeIf([&](const VistaCamara& v) { return v.id() == id; });
    if (vistas.inicial == id)
        vistas.inicial.reset();
    return vistas;
}

VistasEditadas3D alternarVistaInicial(VistasEditadas3D vistas, const QString& id)
{
    // The star works as a switch: pressing it on the initial view leaves none, and pressing it on
    // another moves the mark there. One field holds the id, so two views can't be initial at once.
    if (vistas.inicial == id)
        vistas.inicial.reset();
    else
        vistas.inicial = id;
    return vistas;
}

VistasEditadas3D renombrarVista(VistasEditadas3D vistas, const QString& id, const QString& nombre)
{
    // Only the name changes; position and the initial mark, which is kept by id, are unaffected.
    // An id that isn't in the list leaves the result equal to the input.
    for (VistaCamara& v : vistas.vistas)
        if (v.id() == id)
            v = v.copyWith(nombre);
    return vistas;
}

VistasEditadas3D moverVista(VistasEditadas3D vistas, int desde, int hasta)
{
    // Same bounds rule as moverParada. The initial view is stored by id and not by index, so
    // reordering needs no correction to it.
    const qsizetype n = vistas.vistas.size();
    if (desde < 0 || desde >= n || hasta < 0 || hasta >= n)
        return vistas;
    vistas.vistas.move(desde, hasta);
    return vistas;
}

} // namespace DialogosModelo3D

// ---- Área del modelo ----

AreaModelo3D::AreaModelo3D(QWidget* padre) : QWidget(padre) {}

void AreaModelo3D::fijarVista(QWidget* vista)
{
    // Replaces the view the area lays out but doesn't delete the previous one; whoever swaps views
    // has to dispose of the old widget, as DialogoPieza3D::crearVista does.
    _vista = vista;
    vista->setParent(this);
    // setParent hides a widget, so it has to be shown explicitly.
    vista->show();
    colocar();
}

void AreaModelo3D::fijarPie(QWidget* pie)
{
    // Floats a widget over the bottom of the view. Both are siblings inside the area, so the
    // stacking order decides which one is seen, and the footer has to be raised above the view.
    _pie = pie;
    pie->setParent(this);
    pie->show();
    pie->raise();
    colocar();
}

void AreaModelo3D::resizeEvent(QResizeEvent*)
{
    colocar();
}

// There is no layout here because the footer overlaps the view: this method sets both geometries
// by hand, from resizeEvent and whenever a view or footer is set. The view gets the full
// rectangle, and its rounded corners come from the mask set further down.
void AreaModelo3D::colocar()
{
    // La vista web no recorta sus esquinas: queda dentro de un margen igual al radio a los lados.
    if (_vista)
        _vista->setGeometry(rect());
    if (_pie) {
        // Centred, with 14 px free below. In an 800 x 600 area, a 200 x 40 button lands at x =
        // 300, y = 546. It is raised again each time because a view set later would otherwise sit
        // on top.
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
    // The rounded background shows wherever the view isn't covering the area. Its radius of 16
    // matches the mask's, so the two outlines coincide.
    p.setBrush(QColor(T3D::fondoModelo));
    p.drawRoundedRect(QRectF(rect()), 16, 16);
}

namespace {

// La máscara redondeada del área para su vista (la web se compone aparte y no sigue el pintado del padre).
void redondearModelo3D(QWidget* w)
{
    // The mask is computed from the current size, so it is only right until the next resize. The
    // path is turned into an integer polygon because QRegion works in whole pixels.
    QPainterPath camino;
    camino.addRoundedRect(QRectF(QPointF(), QSizeF(w->size())), 16, 16);
    w->setMask(QRegion(camino.toFillPolygon().toPolygon()));
}

// Recomputes the mask whenever the watched widget changes size. The cast to QWidget holds because
// conEsquinasModelo3D, which installs the filter, takes a QWidget.
class AreaRedondeadaModelo3D final : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            redondearModelo3D(static_cast<QWidget*>(o));
        // The event is only observed. Returning true would swallow the resize and the view would
        // not adapt to its new size.
        return false;
    }
};

void conEsquinasModelo3D(QWidget* vista)
{
    // The filter is a child of the view, so it is destroyed with it. The dialogs call this before
    // fijarVista, so the filter is already in place when the area sets the view's geometry.
    vista->installEventFilter(new AreaRedondeadaModelo3D(vista));
}

} // namespace

// ---- Elegir pieza ----

FilaPieza3D::FilaPieza3D(const QString& nombre, bool elegida, QWidget* padre)
    : QAbstractButton(padre), _elegida(elegida)
{
    // The name is stored as the button's text, which paintEvent reads back and shortens; the
    // accessible name keeps it whole.
    setText(nombre);
    setAccessibleName(nombre);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize FilaPieza3D::sizeHint() const
{
    return {DialogosModelo3D::anchoLista, 38};
}

void FilaPieza3D::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Selection wins over hover: a selected row keeps its accent background under the pointer, and
    // only unselected rows get the hover tone.
    if (_elegida || underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(_elegida ? T3D::acentoSuave : T3D::fondoFila));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    iconoPiezaModelo3D.pintar(p, QRectF(8, 0, 22, height()), 18, QColor(_elegida ? T3D::acento : T3D::gris));
    QFont f = font();
    f.setPixelSize(13);
    f.setWeight(_elegida ? QFont::DemiBold : QFont::Normal);
    p.setFont(f);
    p.setPen(QColor(T3D::texto));
    // Text starts at 38, after the glyph's 8 + 22 px and a gap, and ends 8 px before the edge.
    // Names that don't fit are cut with an ellipsis.
    const QRect zona = rect().adjusted(38, 0, -8, 0);
    p.drawText(zona, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(text(), Qt::ElideRight, zona.width()));
}

DialogoPieza3D::DialogoPieza3D(QString url, QWidget* padre) : QWidget(padre), _url(std::move(url))
{
    _area = new AreaModelo3D(this);
    // The mode switch is a child of the area and floats over the view at a fixed position, outside
    // any layout. It therefore needs its size set by hand, and crearVista has to raise it after
    // each view change.
    _selector = new SelectorModoVisor3D(
        false, [this](bool recorrer) { _fijarModo(recorrer); }, _area);
    _selector->move(12, 12);
    _selector->resize(_selector->sizeHint());

    auto* lado = new QWidget(this);
    lado->setFixedWidth(DialogosModelo3D::anchoLista);
    auto* columna = new QVBoxLayout(lado);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(10);
    _buscar = new QLineEdit;
    _buscar->setObjectName(u"buscarPieza"_s);
    _buscar->addAction(iconoCampoModelo3D(iconoBuscarModelo3D), QLineEdit::TrailingPosition);
    // Filtering only rebuilds the rows. The selected piece stays selected even when the search
    // hides its row.
    connect(_buscar, &QLineEdit::textChanged, this, [this] { rehacerLista(); });
    columna->addWidget(new CampoDecoradoEditor(_buscar, u"Buscar pieza"_s));
    _cargando = new GiroModelo3D(lado);
    columna->addWidget(_cargando, 0, Qt::AlignHCenter);
    _sinPiezas = textoGrisModelo3D(u"Este modelo no tiene piezas con nombre. Los .3dm convertidos por la app "
                                   u"las nombran por su capa de Rhino."_s);
    columna->addWidget(_sinPiezas);
    auto* lista = new QWidget;
    _capaFilas = new QVBoxLayout(lista);
    _capaFilas->setContentsMargins(0, 0, 4, 0);
    _capaFilas->setSpacing(2);
    // The trailing stretch keeps the rows packed at the top. Rows are inserted by index, always
    // before it.
    _capaFilas->addStretch();
    columna->addWidget(columnaModelo3D(lista, lado), 1);

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(DialogosModelo3D::separacionLista);
    fila->addWidget(_area, 1);
    fila->addWidget(lado);
    // These come last because they use the widgets created above: crearVista needs the area and
    // the switch, and rehacerLista needs the search box, the spinner, the notice and the row
    // layout.
    crearVista();
    rehacerLista();
}

DialogoPieza3D::~DialogoPieza3D() = default;

void DialogoPieza3D::crearVista()
{
    // Builds the viewer for the current mode and swaps it for the previous one. The two modes use
    // different classes, so changing mode means a new widget, while a change of highlight goes
    // through resaltar and keeps the existing one. The selected piece is passed on in resaltar, so
    // it survives the change.
    QPointer<QWidget> anterior = _vista;
    // The callbacks live inside the view and may fire when the dialog is already going away, so
    // they hold a QPointer and do nothing once it is null.
    QPointer<DialogoPieza3D> yo(this);
    auto alElegir = [yo](const QString& nombre) {
        if (yo)
            yo->_elegir(nombre);
    };
    auto alMateriales = [yo](const QStringList& nombres) {
        if (yo)
            yo->_alMateriales(nombres);
    };
    if (_modoRecorrido) {
        OpcionesRecorrido3D o;
        o.url = _url;
        o.elegirPieza = true;
        o.resaltar = _elegida;
        o.segundosParada = 6;
        o.mostrarParadas = true;
        o.minimapa = true;
        o.sombreado = true;
        o.alElegirPieza = alElegir;
        o.alMateriales = alMateriales;
        _vista = new Recorrido3D(std::move(o));
    } else {
        OpcionesVisor3D o;
        o.url = _url;
        o.interactivo = true;
        o.autoRotar = false;
        o.elegirPieza = true;
        o.resaltar = _elegida;
        o.conCarga = true;
        o.alElegirPieza = alElegir;
        o.alMateriales = alMateriales;
        _vista = new Visor3D(std::move(o), nullptr);
    }
    conEsquinasModelo3D(_vista);
    // The order matters: the cross-fade starts from the old view before it is replaced, and
    // deletion is deferred so that the old widget still exists while this runs. On the first call
    // there is no previous view and the block is skipped.
    if (anterior) {
        if (FundidoCruzado* f = FundidoCruzado::antesDeCambiar(anterior, std::chrono::milliseconds(300)))
            f->seguir(_vista);
        anterior->deleteLater();
    }
    _area->fijarVista(_vista);
    // The new view enters as the topmost child of the area and would cover the switch.
    _selector->raise();
}

void DialogoPieza3D::resaltar()
{
    // Changes the highlight without creating another widget. For the Visor3D it starts from the
    // options already in use and replaces only the highlighted piece, so the address and the
    // callbacks carry over. For the Recorrido3D it builds the options again, callbacks included.
    if (auto* v = qobject_cast<Visor3D*>(_vista.data())) {
        OpcionesVisor3D o = v->opciones();
        o.resaltar = _elegida;
        v->reconstruir(std::move(o), nullptr);
    } else if (auto* r = qobject_cast<Recorrido3D*>(_vista.data())) {
        OpcionesRecorrido3D o;
        o.url = _url;
        o.elegirPieza = true;
        o.resaltar = _elegida;
        o.segundosParada = 6;
        o.minimapa = true;
        o.sombreado = true;
        QPointer<DialogoPieza3D> yo(this);
        o.alElegirPieza = [yo](const QString& nombre) {
            if (yo)
                yo->_elegir(nombre);
        };
        o.alMateriales = [yo](const QStringList& nombres) {
            if (yo)
                yo->_alMateriales(nombres);
        };
        r->reconstruir(std::move(o));
    }
}

void DialogoPieza3D::rehacerLista()
{
    // La fila pulsada puede ser la que llama: se va después.
    for (FilaPieza3D* f : std::as_const(_filas)) {
        _capaFilas->removeWidget(f);
        // Deferred deletion leaves the row alive until control returns to the event loop, so it is
        // hidden now to keep old and new rows from showing together.
        f->hide();
        f->deleteLater();
    }
    _filas.clear();
    // _piezas has three states: no value while the model hasn't reported (spinner), an empty list
    // when it has no named pieces (notice), and names (rows). The notice looks at the full list
    // and not at the filtered one, so a search with no match just shows no rows.
    _cargando->setVisible(!_piezas);
    _sinPiezas->setVisible(_piezas && _piezas->isEmpty());
    if (!_piezas)
        return;
    const QStringList vistas = DialogosModelo3D::filtrarPiezas(*_piezas, _buscar->text());
    for (int i = 0; i < vistas.size(); ++i) {
        auto* f = new FilaPieza3D(vistas[i], vistas[i] == _elegida);
        const QString& nombre = vistas[i];
        // The name is captured by copy, although nombre is a reference, because the filtered list
        // ends with this method and the click comes later.
        connect(f, &QAbstractButton::clicked, this, [this, nombre] { _elegir(nombre); });
        _capaFilas->insertWidget(i, f);
        _filas.append(f);
    }
}

void DialogoPieza3D::_elegir(const QString& nombre)
{
    // Clicks on the model and on the list both end here. Choosing the same piece again does
    // nothing, which avoids rebuilding the view and the rows and sending a needless signal.
    if (_elegida == nombre)
        return;
    _elegida = nombre;
    resaltar();
    rehacerLista();
    // Sent last, when _elegida already holds the new value: the "Elegir" button reads elegida() in
    // response.
    emit elegidaCambiada();
}

void DialogoPieza3D::_alMateriales(const QStringList& nombres)
{
    // An optional without a value differs from an empty list, so a first report with no names
    // still gets through and replaces the spinner with the notice. After a mode change the new
    // view may report the same names, and then the rows stay as they are.
    if (_piezas == nombres)
        return;
    _piezas = nombres;
    rehacerLista();
}

void DialogoPieza3D::_fijarModo(bool recorrido)
{
    // The switch is set before the comparison so that it shows the requested mode even when
    // nothing else has to change.
    _selector->fijarValor(recorrido);
    if (recorrido == _modoRecorrido)
        return;
    _modoRecorrido = recorrido;
    crearVista();
}

// ---- Vista inicial ----

DialogoVistaInicial3D::DialogoVistaInicial3D(const Elemento3D& elemento,
                                             std::function<void(VistaCamara)> alElegir, QWidget* padre)
    : QWidget(padre), _controlador(new Visor3DController(this)), _alElegir(std::move(alElegir))
{
    auto* area = new AreaModelo3D(this);
    OpcionesVisor3D o;
    o.url = elemento.url();
    o.interactivo = true;
    o.autoRotar = false;
    o.vistaInicio = elemento.vistaDeInicio();
    _visor = new Visor3D(std::move(o), _controlador);
    conEsquinasModelo3D(_visor);
    area->fijarVista(_visor);
    _boton = new BotonDialogoPrincipal(
        u"Usar esta vista"_s, [this] { _usarEstaVista(); }, Iconos::check);
    _boton->setObjectName(u"usarEstaVista"_s);
    area->fijarPie(_boton);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(area);
}

DialogoVistaInicial3D::~DialogoVistaInicial3D() = default;

QCoro::Task<> DialogoVistaInicial3D::_usarEstaVista()
{
    // A capture takes time, so _ocupado rejects a second call while one is waiting, and the
    // disabled button shows it. Both must be restored on each path where the dialog survives, or
    // it could not be used again.
    if (_ocupado)
        co_return;
    _ocupado = true;
    _boton->setEnabled(false);
    QPointer<DialogoVistaInicial3D> vivo(this);
    // Hasta que el modelo carga, la página ya contesta con la cámara de partida, que no es una vista del
    // modelo: antes de su "cargado" no se toma nada y el botón vuelve a estar como estaba.
    std::optional<VistaCamara> vista;
    if (_visor->cargado())
        vista = co_await _controlador->capturar();
    // The dialog may have been closed during the wait. From here on no member can be touched if it
    // is gone, so this check has to come before the others.
    if (!vivo)
        co_return;
    _ocupado = false;
    _boton->setEnabled(true);
    // With no capture the dialog stays open and the user can try again. The callback comes last
    // because it closes the dialog.
    if (vista && _alElegir)
        _alElegir(vista->copyWith(u"Vista inicial"_s));
}

// ---- Entrada del recorrido ----

DialogoEntrada3D::DialogoEntrada3D(const Elemento3D& elemento, std::function<void(EntradaRecorrido)> alElegir,
                                   QWidget* padre)
    : QWidget(padre), _controlador(new Visor3DController(this)), _alElegir(std::move(alElegir))
{
    auto* area = new AreaModelo3D(this);
    // Created before the view because Recorrido3D receives it in its constructor, whereas
    // DialogoVistaInicial3D places its button with fijarPie.
    _boton = new BotonDialogoPrincipal(
        u"Entrar desde aquí"_s, [this] { _entrarDesdeAqui(); }, iconoBanderaModelo3D);
    _boton->setObjectName(u"entrarDesdeAqui"_s);
    OpcionesRecorrido3D o;
    o.url = elemento.url();
    // The walk opens at the entry already saved in the element, so the user adjusts it from there.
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

QCoro::Task<> DialogoEntrada3D::_entrarDesdeAqui()
{
    // Same protocol as _usarEstaVista: block, wait, check that the dialog lives, unblock, and only
    // then deliver the pose. Without a pose, nothing is delivered and the dialog stays open.
    if (_ocupado)
        co_return;
    _ocupado = true;
    _boton->setEnabled(false);
    QPointer<DialogoEntrada3D> vivo(this);
    const std::optional<EntradaRecorrido> pose = co_await _controlador->capturarEntrada();
    if (!vivo)
        co_return;
    _ocupado = false;
    _boton->setEnabled(true);
    if (pose && _alElegir)
        _alElegir(*pose);
}

// ---- Filas de vistas ----

FilaVista3D::FilaVista3D(const VistaCamara& vista, QWidget* padre) : QWidget(padre), _id(vista.id())
{
    // The row changes no data: it emits its id with the action, and the dialog edits its list.
    // Carrying the id and not the index keeps the signals right after the rows are reordered.
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(6, 6, 6, 6);
    fila->setSpacing(2);
    _asa = new AsaFilaModelo3D(this);
    fila->addWidget(_asa);
    _nombre = new QLineEdit(vista.nombre());
    _nombre->setObjectName(u"nombreVista"_s);
    auto* campo = new CampoDecoradoEditor(_nombre, u"Nombre"_s);
    // La fila cabe en la columna: el campo se estrecha antes que los botones.
    campo->setMinimumWidth(60);
    fila->addWidget(campo, 1);
    // textEdited fires only for what the user types, so setting the text from code doesn't come
    // back as a rename.
    connect(_nombre, &QLineEdit::textEdited, this, [this](const QString& t) { emit renombrada(_id, t); });
    auto* ver = new BotonFilaModelo3D(iconoVerModelo3D, u"Ver"_s, T3D::gris, this);
    connect(ver, &QAbstractButton::clicked, this, [this] { emit verPulsada(_id); });
    _ver = ver;
    fila->addWidget(ver);
    auto* estrella = new BotonFilaModelo3D(iconoEstrellaModelo3D, {}, T3D::gris, this);
    connect(estrella, &QAbstractButton::clicked, this, [this] { emit estrellaPulsada(_id); });
    _estrella = estrella;
    fila->addWidget(estrella);
    auto* borrar = new BotonFilaModelo3D(iconoBorrarFilaModelo3D, u"Borrar"_s, T3D::borrar, this);
    connect(borrar, &QAbstractButton::clicked, this, [this] { emit borrada(_id); });
    _borrar = borrar;
    fila->addWidget(borrar);
    // Needs _estrella already assigned. It gives the star its outline and its help text, since the
    // button was created filled and with an empty one; the dialog then marks the row that is
    // initial.
    fijarInicial(false);
}

void FilaVista3D::fijarInicial(bool inicial)
{
    _inicial = inicial;
    // The cast holds because the constructor creates _estrella as a BotonFilaModelo3D.
    static_cast<BotonFilaModelo3D*>(_estrella)->fijarEstrella(
        inicial, inicial ? u"Es la vista inicial"_s : u"Usar como vista inicial"_s);
    update();
}

void FilaVista3D::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor borde(_inicial ? T3D::acento : T3D::bordeFila);
    if (_inicial)
        borde.setAlphaF(0.55);
    p.setPen(QPen(borde, _inicial ? 1.5 : 1));
    p.setBrush(QColor(T3D::fondoFila));
    // A stroke is centred on its path, so half of the 1.5 px border falls outside. The 0.75 px
    // inset keeps it within the widget, where it would otherwise be clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
}

// ---- Vistas de cámara ----

DialogoVistas3D::DialogoVistas3D(const Elemento3D& elemento, QWidget* padre)
    : QWidget(padre), _vistas{elemento.vistaInicial(), elemento.vistas()},
      _controlador(new Visor3DController(this))
{
    auto* area = new AreaModelo3D(this);
    OpcionesVisor3D o;
    o.url = elemento.url();
    o.interactivo = true;
    o.autoRotar = false;
    _visor = new Visor3D(std::move(o), _controlador);
    conEsquinasModelo3D(_visor);
    area->fijarVista(_visor);
    _boton = new BotonDialogoPrincipal(
        u"Guardar esta vista"_s, [this] { _guardarEstaVista(); }, iconoFotoModelo3D);
    _boton->setObjectName(u"guardarEstaVista"_s);
    area->fijarPie(_boton);

    // The list widget and the row layout must exist before FilasOrdenables, which receives both
    // and reports a finished drag as a pair of indices.
    _lista = new QWidget;
    auto* columna = new QVBoxLayout(_lista);
    columna->setContentsMargins(0, 0, 4, 0);
    _vacia =
        textoGrisModelo3D(u"Gira y acerca el modelo hasta la vista que quieras (arrastrar y rueda) y pulsa "
                          u"\"Guardar esta vista\"."_s);
    columna->addWidget(_vacia, 1);
    _filas = new QVBoxLayout;
    _filas->setSpacing(8);
    columna->addLayout(_filas);
    columna->addStretch();
    _orden = new FilasOrdenables(_lista, _filas, [this](int desde, int hasta) { _mover(desde, hasta); });
    _columna = columnaModelo3D(_lista, this);

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(DialogosModelo3D::separacionLista);
    fila->addWidget(area, 1);
    fila->addWidget(_columna);
    rehacerLista();
}

DialogoVistas3D::~DialogoVistas3D() = default;

QList<FilaVista3D*> DialogoVistas3D::filas() const
{
    // The rows come from _orden, in its order. The cast holds because the function given to poner
    // in rehacerLista creates only FilaVista3D.
    QList<FilaVista3D*> r;
    for (QWidget* f : _orden->enOrden())
        r.append(static_cast<FilaVista3D*>(f));
    return r;
}

void DialogoVistas3D::rehacerLista()
{
    // Brings the rows in line with _vistas. The ids go in list order, so the index received by the
    // function below also serves for _vistas.vistas. The function returns the row and its handle,
    // the part used for dragging.
    QStringList ids;
    for (const VistaCamara& v : _vistas.vistas)
        ids.append(v.id());
    _orden->poner(ids, [this](int i) -> std::pair<QWidget*, QWidget*> {
        auto* f = new FilaVista3D(_vistas.vistas[i], _lista);
        connect(f, &FilaVista3D::renombrada, this, &DialogoVistas3D::_renombrar);
        connect(f, &FilaVista3D::verPulsada, this, &DialogoVistas3D::_ver);
        connect(f, &FilaVista3D::estrellaPulsada, this, &DialogoVistas3D::_alternarInicial);
        connect(f, &FilaVista3D::borrada, this, [this](const QString& id) { _borrar(id); });
        return {f, f->asa()};
    });
    // The mark is set on all the rows after poner and not where they are created, so it is right
    // whichever rows were created in this pass. Moving the star changes two rows at once: the one
    // that loses it and the one that gains it.
    for (FilaVista3D* f : filas())
        f->fijarInicial(_vistas.inicial == f->id());
    _vacia->setVisible(_vistas.vistas.isEmpty());
}

QCoro::Task<> DialogoVistas3D::_guardarEstaVista()
{
    // Same wait protocol as in the other dialogs. An empty capture unblocks the button and leaves
    // the list as it was.
    if (_ocupado)
        co_return;
    _ocupado = true;
    _boton->setEnabled(false);
    QPointer<DialogoVistas3D> vivo(this);
    const std::optional<VistaCamara> vista = co_await _controlador->capturar();
    if (!vivo)
        co_return;
    _ocupado = false;
    _boton->setEnabled(true);
    if (!vista)
        co_return;
    _vistas = DialogosModelo3D::anadirVista(_vistas, *vista);
    rehacerLista();
}

void DialogoVistas3D::_mover(int desde, int hasta)
{
    // A row dropped where it started changes nothing and needs no rebuild.
    if (desde == hasta)
        return;
    _vistas = DialogosModelo3D::moverVista(_vistas, desde, hasta);
    rehacerLista();
}

void DialogoVistas3D::_renombrar(const QString& id, const QString& nombre)
{
    // The rows are not rebuilt: the field being typed in already shows the new text, and this runs
    // on each keystroke.
    _vistas = DialogosModelo3D::renombrarVista(_vistas, id, nombre);
}

void DialogoVistas3D::_borrar(const QString& id)
{
    _vistas = DialogosModelo3D::borrarVista(_vistas, id);
    rehacerLista();
}

void DialogoVistas3D::_alternarInicial(const QString& id)
{
    _vistas = DialogosModelo3D::alternarVistaInicial(_vistas, id);
    // The stars are repainted from _vistas.inicial inside rehacerLista, so the row doesn't have to
    // change its own look on click.
    rehacerLista();
}

void DialogoVistas3D::_ver(const QString& id)
{
    // Only moves the camera; the list doesn't change. If the id is no longer there, nothing
    // happens.
    for (const VistaCamara& v : _vistas.vistas)
        if (v.id() == id) {
            _controlador->irA(v);
            return;
        }
}

// ---- Filas de paradas ----

FilaParada3D::FilaParada3D(const ParadaRecorrido& parada, QWidget* padre) : QWidget(padre), _id(parada.id())
{
    // Built like FilaVista3D, with a button to walk to the stop in place of the view and star
    // buttons. It too only emits its id.
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(6, 6, 6, 6);
    fila->setSpacing(4);
    _asa = new AsaFilaModelo3D(this);
    fila->addWidget(_asa);
    _nombre = new QLineEdit(parada.nombre());
    _nombre->setObjectName(u"nombreParada"_s);
    fila->addWidget(new CampoDecoradoEditor(_nombre, u"Nombre"_s), 1);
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
    // Half a pixel of inset for a 1 px border keeps the whole stroke inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// ---- Paradas del recorrido ----

DialogoParadas3D::DialogoParadas3D(const Elemento3D& elemento, QWidget* padre)
    : QWidget(padre), _elemento(elemento), _paradas(elemento.paradas()),
      _controlador(new Visor3DController(this))
{
    auto* area = new AreaModelo3D(this);
    _boton = new BotonDialogoPrincipal(
        u"Guardar esta parada"_s, [this] { _guardarEstaParada(); }, iconoAnadirSitioModelo3D);
    _boton->setObjectName(u"guardarEstaParada"_s);
    OpcionesRecorrido3D o;
    o.url = elemento.url();
    o.entrada = elemento.entrada();
    o.paradas = _paradas;
    // These options are the same set that mandarParadas sends. An option added here should be
    // added there too, or it would go back to its default at the first edit.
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
    QPalette pal = _vacia->palette();
    pal.setColor(QPalette::WindowText, QColor(T3D::gris));
    _vacia->setPalette(pal);
    columna->addWidget(_vacia, 1);
    _filas = new QVBoxLayout;
    _filas->setSpacing(8);
    columna->addLayout(_filas);
    columna->addStretch();
    _orden = new FilasOrdenables(_lista, _filas, [this](int desde, int hasta) { _mover(desde, hasta); });

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(DialogosModelo3D::separacionLista);
    fila->addWidget(area, 1);
    fila->addWidget(_lista);
    rehacerLista();
}

DialogoParadas3D::~DialogoParadas3D() = default;

QList<FilaParada3D*> DialogoParadas3D::filas() const
{
    QList<FilaParada3D*> r;
    for (QWidget* f : _orden->enOrden())
        r.append(static_cast<FilaParada3D*>(f));
    return r;
}

void DialogoParadas3D::rehacerLista()
{
    // isVisibleTo tells whether the notice would be seen if the dialog were, whatever the state of
    // the window. The fade is only wanted when the list goes from empty to filled or back, and not
    // during construction, when isVisible() is still false. It has to be requested before the rows
    // change.
    const bool antesVacia = _vacia->isVisibleTo(this);
    const bool vacia = _paradas.isEmpty();
    if (antesVacia != vacia && isVisible())
        FundidoCruzado::antesDeCambiar(_lista, std::chrono::milliseconds(220));
    QStringList ids;
    for (const ParadaRecorrido& p : _paradas)
        ids.append(p.id());
    _orden->poner(ids, [this](int i) -> std::pair<QWidget*, QWidget*> {
        auto* f = new FilaParada3D(_paradas[i], _lista);
        connect(f, &FilaParada3D::renombrada, this, &DialogoParadas3D::_renombrar);
        connect(f, &FilaParada3D::irA, this, &DialogoParadas3D::_irA);
        connect(f, &FilaParada3D::borrada, this, [this](const QString& id) { _borrar(id); });
        return {f, f->asa()};
    });
    _vacia->setVisible(vacia);
}

void DialogoParadas3D::mandarParadas()
{
    // Sends the whole set of options with the current stops to the existing view, so the walk
    // learns of an edit without another widget being created. It must be called after changing
    // _paradas, whose contents at that moment are what is sent.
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

QCoro::Task<> DialogoParadas3D::_guardarEstaParada()
{
    // Waits as the other captures do. With a pose, the order is list, rows, view and, last,
    // enfocar, so that it comes once the view has the new stop.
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
    if (!pose)
        co_return;
    _paradas = DialogosModelo3D::anadirParada(_paradas, *pose);
    rehacerLista();
    mandarParadas();
    _controlador->enfocar();
}

void DialogoParadas3D::_mover(int desde, int hasta)
{
    // moverParada returns the list unchanged for indices out of range, so a bad index can't lose a
    // stop.
    const QList<ParadaRecorrido> nuevas = DialogosModelo3D::moverParada(_paradas, desde, hasta);
    if (desde == hasta || nuevas.size() != _paradas.size())
        return;
    _paradas = nuevas;
    rehacerLista();
    mandarParadas();
}

void DialogoParadas3D::_renombrar(const QString& id, const QString& nombre)
{
    // Each keystroke sends the stops again so the view has the new name, but the rows are left
    // alone because the user is typing in one of them.
    for (ParadaRecorrido& p : _paradas)
        if (p.id() == id)
            p = p.copyWith(nombre);
    mandarParadas();
}

void DialogoParadas3D::_borrar(const QString& id)
{
    // Deletes by id and then updates both rows and view. The remaining stops keep their names,
    // with no renumbering.
    _paradas.removeIf([&](const ParadaRecorrido& p) { return p.id() == id; });
    rehacerLista();
    mandarParadas();
}

void DialogoParadas3D::_irA(const QString& id)
{
    for (const ParadaRecorrido& p : _paradas)
        if (p.id() == id) {
            // The whole stop is passed, taken from _paradas, so unsaved changes made in this
            // dialog are included.
            _controlador->irAParada(p);
            _controlador->enfocar();
            return;
        }
}

// ---- Entradas ----

QCoro::Task<std::optional<VistaCamara>> elegirVistaInicial3D(QWidget* contexto, Elemento3D elemento)
{
    // Shared between this coroutine and the callbacks of the dialog, because the dialog itself
    // answers only yes or no. The element arrives by value: a reference could be left dangling
    // while the coroutine is suspended.
    auto resultado = std::make_shared<std::optional<VistaCamara>>();
    // Measured once, before the dialog opens; resizing the window later doesn't change the
    // viewer's height.
    const int alto = DialogosModelo3D::altoVisor(altoVentanaModelo3D(contexto));
    ConstructorDialogoEditor constructor = [elemento, resultado, alto](ContextoDialogoEditor d) -> QWidget* {
        auto* dialogo = new DialogoVistaInicial3D(elemento, [d, resultado](VistaCamara v) {
            *resultado = std::move(v);
            // The result is stored before closing, because closing is what lets the wait below end
            // and the value be read.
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
    // Cancelling closes without a value, and value_or(false) treats that the same as an explicit
    // false, so the caller gets an empty optional in both cases.
    const std::optional<bool> hecho = co_await mostrarDialogoEditor<bool>(contexto, std::move(constructor));
    if (!hecho.value_or(false))
        co_return std::nullopt;
    co_return *resultado;
}

QCoro::Task<std::optional<QString>> elegirPieza3D(QWidget* contexto, QString url)
{
    auto resultado = std::make_shared<std::optional<QString>>();
    const int alto = DialogosModelo3D::altoVisor(altoVentanaModelo3D(contexto));
    ConstructorDialogoEditor constructor = [url, resultado, alto](ContextoDialogoEditor d) -> QWidget* {
        auto* dialogo = new DialogoPieza3D(url);
        dialogo->setFixedHeight(alto);
        auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
        cancelar->setObjectName(u"cancelar"_s);
        // The button belongs to the frame and not to the dialog content, so its action checks
        // through a QPointer that the content still exists.
        QPointer<DialogoPieza3D> vivo(dialogo);
        auto* elegir = new BotonDialogoPrincipal(
            u"Elegir"_s,
            [d, vivo, resultado] {
                // Checked again on click even though the button starts disabled, so the dialog
                // never closes as accepted without a piece.
                if (!vivo || !vivo->elegida())
                    return;
                *resultado = vivo->elegida();
                d.cerrar(true);
            },
            Iconos::check);
        elegir->setObjectName(u"elegir"_s);
        // Se puede elegir en cuanto hay una pieza elegida.
        elegir->setEnabled(false);
        // The button is the context of the connection, so Qt drops it if the button is destroyed
        // first. The dialog never clears its selection, so once enabled the button stays that way.
        QObject::connect(dialogo, &DialogoPieza3D::elegidaCambiada, elegir,
                         [elegir, vivo] { elegir->setEnabled(vivo && vivo->elegida().has_value()); });
        return new MarcoDialogoEditor(
            {.icono = iconoCuboModelo3D,
             .titulo = u"Elegir pieza"_s,
             .subtitulo = u"Haz clic sobre ella en el modelo o búscala en la lista"_s,
             .contenido = dialogo,
             .acciones = {cancelar, elegir},
             .anchoMaximo = DialogosModelo3D::anchoMaximo,
             .peligro = false});
    };
    const std::optional<bool> hecho = co_await mostrarDialogoEditor<bool>(contexto, std::move(constructor));
    if (!hecho.value_or(false))
        co_return std::nullopt;
    co_return *resultado;
}

QCoro::Task<std::optional<VistasEditadas3D>> editarVistas3D(QWidget* contexto, Elemento3D elemento)
{
    auto resultado = std::make_shared<std::optional<VistasEditadas3D>>();
    const int alto = DialogosModelo3D::altoVisor(altoVentanaModelo3D(contexto));
    ConstructorDialogoEditor constructor = [elemento, resultado, alto](ContextoDialogoEditor d) -> QWidget* {
        auto* dialogo = new DialogoVistas3D(elemento);
        dialogo->setFixedHeight(alto);
        auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
        cancelar->setObjectName(u"cancelar"_s);
        QPointer<DialogoVistas3D> vivo(dialogo);
        auto* aplicar = new BotonDialogoPrincipal(
            u"Aplicar"_s,
            [d, vivo, resultado] {
                if (!vivo)
                    return;
                *resultado = vivo->vistas();
                d.cerrar(true);
            },
            Iconos::check);
        aplicar->setObjectName(u"aplicar"_s);
        return new MarcoDialogoEditor({.icono = iconoCamaraModelo3D,
                                       .titulo = u"Vistas de cámara"_s,
                                       .subtitulo = u"En el diagrama salen como botones sobre el modelo"_s,
                                       .contenido = dialogo,
                                       .acciones = {cancelar, aplicar},
                                       .anchoMaximo = DialogosModelo3D::anchoMaximo,
                                       .peligro = false});
    };
    const std::optional<bool> hecho = co_await mostrarDialogoEditor<bool>(contexto, std::move(constructor));
    if (!hecho.value_or(false))
        co_return std::nullopt;
    co_return *resultado;
}

QCoro::Task<std::optional<EntradaRecorrido>> elegirEntradaRecorrido(QWidget* contexto, Elemento3D elemento)
{
    // Follows elegirVistaInicial3D: the action button is inside the view and accepts by itself, so
    // the frame only offers "Cancelar".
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
    if (!hecho.value_or(false))
        co_return std::nullopt;
    co_return *resultado;
}

QCoro::Task<std::optional<QList<ParadaRecorrido>>> editarParadasRecorrido(QWidget* contexto,
                                                                          Elemento3D elemento)
{
    // Follows editarVistas3D: the stops are read from the dialog only when "Aplicar" is pressed,
    // so deleting all of them and applying returns an empty list, while cancelling returns no
    // list.
    auto resultado = std::make_shared<std::optional<QList<ParadaRecorrido>>>();
    const int alto = DialogosModelo3D::altoVisor(altoVentanaModelo3D(contexto));
    ConstructorDialogoEditor constructor = [elemento, resultado, alto](ContextoDialogoEditor d) -> QWidget* {
        auto* dialogo = new DialogoParadas3D(elemento);
        dialogo->setFixedHeight(alto);
        auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
        cancelar->setObjectName(u"cancelar"_s);
        QPointer<DialogoParadas3D> vivo(dialogo);
        auto* aplicar = new BotonDialogoPrincipal(
            u"Aplicar"_s,
            [d, vivo, resultado] {
                if (!vivo)
                    return;
                *resultado = vivo->paradas();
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
    co_return *resultado;
}
