/*
 * Draws a compact dropdown field and, in the root navigator's overlay, the floating list of its
 * options. Opening builds a new list, places it, and installs event filters on the field, its
 * ancestors and the application, so that the list can follow the field and close on an outside
 * press. Closing has two stages: cerrar starts the exit animation and quitarLista removes the
 * list, so in between the list still exists with _cerrando set. A click on a row goes through
 * elegir, which starts the closing and then reports the option's value. The chosen index is
 * recalculated only in ponerValor, so the field keeps showing the old option until its user sets
 * the new value.
 */
#include "DesplegableEditor.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Kit/Tokens.h"
#include "TokensKitEditor.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace DesplegableEditorInterno {

using namespace std::chrono_literals;

constexpr double radioCampo = 10;
constexpr int rellenoIzquierdo = 10;
constexpr int rellenoDerecho = 6;
constexpr double tamanoIconoCampo = 16;
constexpr int separacionIconoCampo = 8;
constexpr double tamanoTextoCampo = 13;
constexpr double tamanoFlecha = 20;
constexpr double radioLista = 12;
constexpr int rellenoLista = 6;
constexpr double elevacionLista = 10;
constexpr double escalaInicial = 0.94;
constexpr int rellenoFila = 10;
constexpr double radioFila = 8;
constexpr double tamanoIconoFila = 17;
constexpr int separacionIconoFila = 10;
constexpr double tamanoTextoFila = 13.5;
constexpr int separacionMarca = 8;
constexpr double tamanoMarca = 17;

// The requested size always replaces the one in estilo, while the weight is replaced only when
// peso is given. Other traits of the style, such as family or italics, survive.
QFont conTamano(std::optional<QFont> estilo, double px, std::optional<int> peso)
{
    QFont f = estilo.value_or(Tokens::fuente(px));
    // Pixel sizes are integers and must be above zero, hence the rounding and the floor of 1. The
    // 13.5 used for rows ends up as 14.
    f.setPixelSize(qMax(1, qRound(px)));
    if (peso)
        f.setWeight(static_cast<QFont::Weight>(*peso));
    return f;
}

// Una fila de la lista: la opción, si es la elegida y qué hace al pulsarla.
class ItemMenu final : public QWidget
{
public:
    // Keeps its own copy of the option, so the row does not depend on the field's vector after it
    // is built.
    ItemMenu(const DesplegableEditor::Opcion& opcion, bool elegida, std::function<void()> alPulsar,
             QWidget* padre)
        : QWidget(padre), _opcion(opcion), _elegida(elegida), _alPulsar(std::move(alPulsar)),
          _realce(new Animacion(120ms, this))
    {
        setFixedHeight(DesplegableEditor::altoFila);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setAccessibleName(opcion.etiqueta);
        connect(_realce, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }

protected:
    void enterEvent(QEnterEvent*) override { _realce->adelante(); }
    void leaveEvent(QEvent*) override { _realce->atras(); }
    void mouseReleaseEvent(QMouseEvent* evento) override
    {
        // The row acts on release and only if the pointer is still over it, so dragging off the
        // row cancels the choice. The callback comes last because it starts closing the list that
        // holds this row.
        if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && _alPulsar)
            _alPulsar();
    }

    void paintEvent(QPaintEvent*) override
    {
        using namespace Tokens;
        using namespace TokensKitEditor;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF caja(rect());
        // The chosen row has a fixed tint and ignores the pointer. The others use the hover
        // animation's value as the alpha of their background.
        QColor fondo =
            _elegida ? conAlfa(acento, alfaFilaElegida) : conAlfa(filaEncima, _realce->valorCurvado());
        p.setPen(Qt::NoPen);
        p.setBrush(fondo);
        p.drawRoundedRect(caja, radioFila, radioFila);
        double x = rellenoFila;
        if (_opcion.icono.valido()) {
            _opcion.icono.pintar(
                p, QRectF(x, (height() - tamanoIconoFila) / 2, tamanoIconoFila, tamanoIconoFila),
                tamanoIconoFila, QColor::fromRgba(_elegida ? acento : iconoOpcion));
            x += tamanoIconoFila + separacionIconoFila;
        }
        // The check mark's column is reserved in every row, chosen or not, so labels are cut at
        // the same place. In a row 200 wide the text ends at 200 - 10 - 17 - 8 = 165; with an icon
        // it starts at 37, which leaves 128.
        const double derecha = width() - rellenoFila - tamanoMarca - separacionMarca;
        const QFont f = conTamano(_opcion.estilo, tamanoTextoFila, _elegida ? 600 : 400);
        const QFontMetricsF m(f);
        p.setFont(f);
        p.setPen(QColor::fromRgba(_elegida ? acento : titulo));
        const QRectF zonaTexto(x, 0, std::max(0.0, derecha - x), height());
        p.drawText(zonaTexto, Qt::AlignLeft | Qt::AlignVCenter,
                   m.elidedText(_opcion.etiqueta, Qt::ElideRight, zonaTexto.width()));
        if (_elegida)
            Iconos::check.pintar(p,
                                 QRectF(width() - rellenoFila - tamanoMarca, (height() - tamanoMarca) / 2,
                                        tamanoMarca, tamanoMarca),
                                 tamanoMarca, QColor::fromRgba(acento));
    }

private:
    DesplegableEditor::Opcion _opcion;
    bool _elegida;
    std::function<void()> _alPulsar;
    Animacion* _realce;
};

// La lista abierta, en el overlay: superficie blanca con su sombra y las filas dentro de un área que se
// desplaza pasado su alto máximo.
class ListaDesplegable final : public QWidget
{
public:
    ListaDesplegable(QWidget* padre) : QWidget(padre), _area(new QScrollArea(this)), _filas(new QWidget)
    {
        setObjectName(u"ListaDesplegableEditor"_s);
        // Se maneja con el puntero: ni la lista ni su barra quitan el foco al campo de un diálogo.
        AreaTransparente::preparar(_area);
        // The rows' container gets its QVBoxLayout here, before any row is added; anadir casts to
        // that type without checking it.
        auto* capa = new QVBoxLayout(_filas);
        capa->setContentsMargins(rellenoLista, rellenoLista, rellenoLista, rellenoLista);
        capa->setSpacing(0);
        // La superficie blanca es la de debajo; la barra flota sobre las filas.
        AreaTransparente::ponerContenido(_area, _filas);
        _barra = AreaTransparente::barraFlotante(_area, this);
        _efecto = new EfectoShell(this);
        _efecto->setRadioRecorte(radioLista);
        _efecto->setMargen(elevacionLista * 2 + SombraHorneada::margen(elevacionLista));
        _efecto->setPintorDetras([](QPainter& p, const QRectF& r) {
            SombraHorneada::pintarElevacion(p, r, radioLista, elevacionLista,
                                            QColor::fromRgba(TokensKitEditor::sombraLista));
        });
        // The widget takes ownership of the effect, so _efecto stays valid while the list lives
        // and no other effect is set on it.
        setGraphicsEffect(_efecto);
    }

    void anadir(ItemMenu* fila) { static_cast<QVBoxLayout*>(_filas->layout())->addWidget(fila); }
    QScrollArea* area() const { return _area; }
    QWidget* filas() const { return _filas; }
    EfectoShell* efecto() const { return _efecto; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // No layout manages the area and the bar, so both are placed by hand on each resize. The
        // bar sits 2 from the right edge and leaves 12 free above and below, clear of the rounded
        // corners: 296 high in a list of 320. It is raised because the area covers the whole list.
        _area->setGeometry(rect());
        const int ancho = _barra->sizeHint().width();
        _barra->setGeometry(width() - ancho - 2, static_cast<int>(radioLista), ancho,
                            std::max(0, height() - 2 * static_cast<int>(radioLista)));
        _barra->raise();
    }
    // Un toque en la lista se queda en ella (no sube al navegador, que es fuera).
    void mousePressEvent(QMouseEvent* evento) override { evento->accept(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TokensKitEditor::tarjeta));
        p.drawRoundedRect(QRectF(rect()), radioLista, radioLista);
    }

private:
    QScrollArea* _area;
    QWidget* _filas;
    QScrollBar* _barra = nullptr;
    EfectoShell* _efecto;
};

} // namespace DesplegableEditorInterno

// The public template constructor delegates here, then sets _igual and _alCambiar, and only then
// loads the options. Only a null marcador is replaced by the default text; an empty one that is
// not null is kept.
DesplegableEditor::DesplegableEditor(QString marcador, std::optional<int> ancho, QWidget* padre)
    : QWidget(padre), _marcador(marcador.isNull() ? u"Elegir…"_s : std::move(marcador)),
      _apertura(new Animacion(170ms, this)), _giro(new Animacion(200ms, this)),
      _caja(new Animacion(160ms, this)), _realce(new Animacion(160ms, this))
{
    using namespace DesplegableEditorInterno;
    _apertura->setDuracionInversa(120ms);
    _apertura->setCurva(Curva::salidaCubica());
    _apertura->setCurvaInversa(Curva::entradaCubica());
    _giro->setCurva(Curva::salidaCubica());
    // These three animations only affect how the field is painted, so a repaint is enough.
    // _apertura drives the list instead and has its own handler below.
    for (Animacion* a : {_giro, _caja, _realce})
        connect(a, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_apertura, &Animacion::cambiado, this, [this](double) {
        // The cast is valid because abrir is the only place that stores a widget in _lista, and it
        // is always a ListaDesplegable. The pointer is null once the list has been removed.
        auto* lista = static_cast<ListaDesplegable*>(_lista.data());
        if (!lista)
            return;
        const double v = _apertura->valorCurvado();
        lista->efecto()->setOpacidad(v);
        // Crece desde el borde más cercano al campo.
        lista->efecto()->setEscala(escalaInicial + (1.0 - escalaInicial) * v,
                                   _haciaArriba ? QPointF(0.5, 1.0) : QPointF(0.5, 0.0));
    });
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // A fixed width sets minimum and maximum to the same value, which is how sizeHint recognises
    // it later.
    if (ancho) {
        setFixedWidth(*ancho);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    setFixedHeight(altoCampo);
}

DesplegableEditor::~DesplegableEditor()
{
    vigilarAncestros(false);
    // The list hangs from the overlay and not from the field, so destroying the field would not
    // take the list with it.
    quitarLista();
}

void DesplegableEditor::ponerOpciones(std::vector<Opcion> opciones, std::optional<QVariant> valor)
{
    _opciones = std::move(opciones);
    // The value is set after the options because ponerValor looks up its index in the new vector.
    ponerValor(std::move(valor));
}

void DesplegableEditor::ponerValor(std::optional<QVariant> valor)
{
    _valor = std::move(valor);
    // The index stays at -1 when there is no value, no comparator or no match, and the field then
    // shows the marker. With repeated values the first one wins: in 3, 5, 5 the value 5 gives
    // index 1.
    _elegido = -1;
    if (_valor && _igual) {
        for (size_t i = 0; i < _opciones.size(); ++i) {
            if (_igual(_opciones[i].valor, *_valor)) {
                _elegido = static_cast<int>(i);
                break;
            }
        }
    }
    setAccessibleName(textoMostrado());
    update();
}

QString DesplegableEditor::textoMostrado() const
{
    return _elegido >= 0 ? _opciones[static_cast<size_t>(_elegido)].etiqueta : _marcador;
}

int DesplegableEditor::altoLista(int n)
{
    using namespace DesplegableEditorInterno;
    // Four options need 4 * 38 + 12 = 164. Eight still fit with 316, while nine would need 354 and
    // are held at 320, so the list scrolls.
    return std::min(n * altoFila + 2 * rellenoLista, altoMaximoLista);
}

int DesplegableEditor::desplazamientoInicial(int indice)
{
    // Leaves about two rows visible above the chosen one: index 5 starts at 190 - 76 = 114.
    // Indices up to 2, and -1 for no choice, start at 0.
    return indice <= 0 ? 0 : std::max(0, altoFila * indice - 2 * altoFila);
}

bool DesplegableEditor::abierto() const
{
    return _lista != nullptr;
}

QWidget* DesplegableEditor::lista() const
{
    return _lista;
}

int DesplegableEditor::desplazamientoLista() const
{
    using namespace DesplegableEditorInterno;
    const auto* lista = static_cast<const ListaDesplegable*>(_lista.data());
    return lista ? lista->area()->verticalScrollBar()->value() : 0;
}

QRect DesplegableEditor::rectFila(int indice) const
{
    using namespace DesplegableEditorInterno;
    const auto* lista = static_cast<const ListaDesplegable*>(_lista.data());
    if (!lista || indice < 0 || indice >= static_cast<int>(_opciones.size()))
        return {};
    // Rows are added in the order of _opciones, so the layout index is also the option index. The
    // position takes scrolling into account, so a row out of view can give a rectangle outside the
    // list's own.
    const QLayoutItem* item = lista->filas()->layout()->itemAt(indice);
    if (!item || !item->widget())
        return {};
    return QRect(item->widget()->mapTo(lista, QPoint()), item->widget()->size());
}

QSize DesplegableEditor::sizeHint() const
{
    // Equal minimum and maximum widths mean the constructor was given a width; otherwise 200 is
    // suggested.
    return QSize(minimumWidth() > 0 && maximumWidth() == minimumWidth() ? minimumWidth() : 200, altoCampo);
}

QSize DesplegableEditor::minimumSizeHint() const
{
    return QSize(60, altoCampo);
}

void DesplegableEditor::abrir()
{
    using namespace DesplegableEditorInterno;
    Navegador* navegador = Navegador::raizDe(this);
    // Vuelve a abrirse mientras la anterior aún sale: esa se quita ya.
    if (_cerrando)
        quitarLista();
    if (abierto() || !navegador || !isVisible() || width() <= 0)
        return;
    // The width is frozen for as long as this list is open: colocarLista uses this value even if
    // the field is resized.
    _anchoAlAbrir = width();
    // Arriba si abajo, hasta el pie de la ventana, no cabe la lista con 16 de aire.
    const int alto = altoLista(static_cast<int>(_opciones.size()));
    // With a window 720 high, the field's bottom at 560 and four options, 160 remain below and 164
    // + 16 = 180 are needed, so the list opens upwards. The side is decided once per opening and
    // kept while the list follows the field.
    const int pieCampo = mapTo(window(), QPoint(0, height())).y();
    _haciaArriba = window()->height() - pieCampo < alto + 16;

    auto* lista = new ListaDesplegable(nullptr);
    for (size_t i = 0; i < _opciones.size(); ++i) {
        const int indice = static_cast<int>(i);
        // A row may outlive the field, since the list can be deleted in a deferred way, so its
        // click checks that the field still exists.
        QPointer<DesplegableEditor> vivo(this);
        lista->anadir(new ItemMenu(
            _opciones[i], indice == _elegido,
            [vivo, indice] {
                if (vivo)
                    vivo->elegir(indice);
            },
            lista->filas()));
    }
    // Starts transparent so the list cannot appear at full opacity before the animation's first
    // step.
    lista->efecto()->setOpacidad(0);
    // Must be stored before colocarLista, which returns at once without a list.
    _lista = lista;
    _cerrando = false;
    navegador->overlay()->insertar(lista, Overlay::Ajuste::Libre);
    colocarLista();
    // Forces the layout to run now: the scroll bar clamps its value to its range, which depends on
    // the rows already being measured.
    lista->filas()->layout()->activate();
    lista->area()->verticalScrollBar()->setValue(desplazamientoInicial(_elegido));
    vigilarAncestros(true);
    // A filter on the application sees presses on any widget, which the filters on the ancestors
    // would miss. It shares eventFilter with them.
    qApp->installEventFilter(this);
    // Only the list's animation restarts from 0, because the list is always new. The field's arrow
    // and box go forward without a reset, as they may still be on their way back.
    _apertura->setValor(0);
    _apertura->adelante();
    _giro->adelante();
    _caja->adelante();
    update();
}

void DesplegableEditor::colocarLista()
{
    Navegador* navegador = Navegador::raizDe(this);
    if (!_lista || !navegador)
        return;
    if (!isVisible()) {
        _lista->hide();
        return;
    }
    // The list is as wide as the field but never under 170: a field of 120 gets 170 and one of 240
    // keeps 240.
    const int ancho = std::max(_anchoAlAbrir, anchoMinimoLista);
    const int alto = altoLista(static_cast<int>(_opciones.size()));
    const QPoint esquina = mapTo(navegador, QPoint());
    // Down, a field at y = 100 puts the list at 100 + 36 + 6 = 142. Up, with a list 164 high and
    // the field at y = 300, it starts at 300 - 6 - 164 = 130.
    const QRect caja = _haciaArriba
                           ? QRect(esquina.x(), esquina.y() - separacionLista - alto, ancho, alto)
                           : QRect(esquina.x(), esquina.y() + height() + separacionLista, ancho, alto);
    _lista->setGeometry(caja);
    _lista->show();
    _lista->raise();
}

void DesplegableEditor::cerrar()
{
    if (!_lista || _cerrando)
        return;
    _cerrando = true;
    // Outside presses no longer matter once closing has begun. The ancestors stay watched until
    // quitarLista, so hiding the field still removes the list halfway through its exit.
    qApp->removeEventFilter(this);
    _giro->atras();
    _caja->atras();
    update();
    // La lista sigue en el overlay mientras sale; al acabar se quita, si el campo sigue ahí.
    QPointer<DesplegableEditor> vivo(this);
    // Shared so that the handler can hold its own connection and cut it on first use; otherwise
    // handlers would pile up with each closing.
    auto alTerminar = std::make_shared<QMetaObject::Connection>();
    *alTerminar = connect(_apertura, &Animacion::terminada, this, [this, alTerminar] {
        disconnect(*alTerminar);
        // If the field was reopened in the meantime, abrir has already removed the old list and
        // cleared _cerrando, so this late notice must not touch the new one.
        if (_cerrando)
            quitarLista();
    });
    _apertura->atras();
    // If nothing is left to animate, for example when closing right after opening with the value
    // still at 0, the end signal may not arrive, so the list is removed here.
    if (!_apertura->animando()) {
        disconnect(*alTerminar);
        quitarLista();
    }
}

void DesplegableEditor::quitarLista()
{
    // Removal is immediate and without animation, and it also works with no list. That is why
    // abrir, the destructor and the hide event can call it in any state.
    _cerrando = false;
    qApp->removeEventFilter(this);
    vigilarAncestros(false);
    if (_lista) {
        if (Overlay* overlay = Overlay::de(_lista))
            overlay->quitar(_lista);
        else
            _lista->deleteLater();
        _lista->hide();
    }
    _lista = nullptr;
    update();
}

void DesplegableEditor::elegir(int indice)
{
    if (indice < 0 || indice >= static_cast<int>(_opciones.size()))
        return;
    // Closing starts before the change is reported, so the callback already finds the list on its
    // way out.
    cerrar();
    // Indices are compared, not values: picking a second option with an equal value still reports
    // a change.
    if (indice == _elegido)
        return;
    if (_alCambiar)
        _alCambiar(_opciones[static_cast<size_t>(indice)].valor);
}

// La lista sigue al campo: se mueve con él y con cualquiera de sus ancestros hasta el navegador.
void DesplegableEditor::vigilarAncestros(bool vigilar)
{
    // The previous filters are removed first, so changing ancestors does not leave old ones
    // watched. Ancestors already destroyed show up as null and are skipped.
    for (const auto& w : std::as_const(_vigilados))
        if (w)
            w->removeEventFilter(this);
    _vigilados.clear();
    if (!vigilar)
        return;
    Navegador* navegador = Navegador::raizDe(this);
    // The whole chain is needed because when an ancestor moves, the field shifts on screen without
    // receiving a move event of its own. The navigator is left out, since the list is placed in
    // its coordinates.
    for (QWidget* w = this; w && w != navegador; w = w->parentWidget()) {
        w->installEventFilter(this);
        _vigilados.append(w);
    }
}

bool DesplegableEditor::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        // The application filter also brings in moves and resizes of unrelated widgets, so only
        // watched ones count. A list that is closing stays where it was.
        if (_lista && !_cerrando && _vigilados.contains(qobject_cast<QWidget*>(objeto)))
            colocarLista();
        break;
    case QEvent::Hide:
        // Unlike the case above, this also applies during the exit: a hidden field must not leave
        // its list floating.
        if (_lista && _vigilados.contains(qobject_cast<QWidget*>(objeto)))
            quitarLista();
        break;
    case QEvent::MouseButtonPress: {
        // Un toque fuera del campo y de su lista la cierra (y sigue su camino).
        auto* w = qobject_cast<QWidget*>(objeto);
        // The field counts as inside: if its press closed the list here, the release that follows
        // would open it again. The application filter also receives events for objects that are
        // not widgets, such as windows; for those w is null and nothing is done.
        const bool dentro =
            w && (w == this || isAncestorOf(w) || (_lista && (w == _lista || _lista->isAncestorOf(w))));
        if (_lista && w && !dentro)
            cerrar();
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void DesplegableEditor::enterEvent(QEnterEvent* evento)
{
    using namespace DesplegableEditorInterno;
    _realce->adelante();
    QWidget::enterEvent(evento);
}

void DesplegableEditor::leaveEvent(QEvent* evento)
{
    _realce->atras();
    QWidget::leaveEvent(evento);
}

void DesplegableEditor::mousePressEvent(QMouseEvent* evento)
{
    // Accepting the press keeps it from passing on to the field's parents; the toggle happens on
    // release.
    evento->accept();
}

void DesplegableEditor::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || !rect().contains(evento->position().toPoint()))
        return;
    // A click during the exit takes the other branch: abrir discards the outgoing list and builds
    // a new one.
    if (abierto() && !_cerrando)
        cerrar();
    else
        abrir();
}

void DesplegableEditor::paintEvent(QPaintEvent*)
{
    using namespace DesplegableEditorInterno;
    using namespace Tokens;
    using namespace TokensKitEditor;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double a = _caja->valorCurvado();
    const bool abiertoAhora = abierto() && !_cerrando;
    // Relleno y borde: del cerrado (con o sin puntero) al abierto.
    const QColor fondo = mezclar(rellenoCampo, tarjeta, a);
    const QColor bordeCerrado = mezclar(transparente, bordeEncima, _realce->valorCurvado());
    const QColor borde = mezclar(bordeCerrado.rgba(), acento, a);
    // The line goes from 1 to 1.4 as the field opens. The box is inset by half of it, 0.6 when the
    // line is 1.2, so the stroke stays within the widget.
    const double grosor = 1.0 + 0.4 * a;
    const QRectF caja = QRectF(rect()).adjusted(grosor / 2, grosor / 2, -grosor / 2, -grosor / 2);
    p.setPen(borde.alpha() > 0 ? QPen(borde, grosor) : QPen(Qt::NoPen));
    p.setBrush(fondo);
    p.drawRoundedRect(caja, radioCampo, radioCampo);

    double x = rellenoIzquierdo;
    const Opcion* opcion = _elegido >= 0 ? &_opciones[static_cast<size_t>(_elegido)] : nullptr;
    if (opcion && opcion->icono.valido()) {
        opcion->icono.pintar(p,
                             QRectF(x, (height() - tamanoIconoCampo) / 2, tamanoIconoCampo, tamanoIconoCampo),
                             tamanoIconoCampo, QColor::fromRgba(iconoCampo));
        x += tamanoIconoCampo + separacionIconoCampo;
    }
    const double xFlecha = width() - rellenoDerecho - tamanoFlecha;
    // No weight is passed here, unlike in the rows, so the field keeps the weight of the option's
    // own style.
    const QFont f = conTamano(opcion ? opcion->estilo : std::nullopt, tamanoTextoCampo, std::nullopt);
    const QFontMetricsF m(f);
    p.setFont(f);
    p.setPen(QColor::fromRgba(opcion ? titulo : TokensKitEditor::marcador));
    // In a field 200 wide with an icon, the text runs from 34 to 174, where the arrow begins. The
    // floor of 0 covers fields too narrow for any text.
    const QRectF zonaTexto(x, 0, std::max(0.0, xFlecha - x), height());
    p.drawText(zonaTexto, Qt::AlignLeft | Qt::AlignVCenter,
               m.elidedText(textoMostrado(), Qt::ElideRight, zonaTexto.width()));

    // La flecha da media vuelta mientras está abierto.
    const QRectF zonaFlecha(xFlecha, (height() - tamanoFlecha) / 2, tamanoFlecha, tamanoFlecha);
    p.save();
    // Moving the origin to the arrow's centre and back makes it turn in place. Its colour, in
    // contrast, changes at once when closing starts, without waiting for the turn to end.
    p.translate(zonaFlecha.center());
    p.rotate(180.0 * _giro->valorCurvado());
    p.translate(-zonaFlecha.center());
    Iconos::flechaAbajoTeclado.pintar(p, zonaFlecha, tamanoFlecha,
                                      QColor::fromRgba(abiertoAhora ? acento : subtitulo));
    p.restore();
}
