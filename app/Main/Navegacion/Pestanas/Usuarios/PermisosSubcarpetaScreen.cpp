/*
 * Shows the subfolders of one root folder as nested cards where access is switched on and off, for
 * a user or for a group. The header, the search box and three stacked pages (loading, tree, empty)
 * are built once; the cards are thrown away and built again from the controller's tree whenever it
 * signals a change. Clicks and typing go only to the controller, whose signal brings them back as
 * a deferred rebuild, so the widgets hold no state of their own about rights or expansion. The
 * small painted widgets at the top are the pieces of that layout.
 */
#include "PermisosSubcarpetaScreen.h"

#include "GruposRepositorio.h"
#include "PiezasUsuarios.h"
#include "TokensGrupos.h"
#include "UsuarioDetalle/PiezasUsuarioDetalle.h"

#include "Main/Notificaciones/PiezasPreferenciasAvisos.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Plataforma/Fuentes/Fuentes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace PermisosSubcarpetaInterno {

namespace T = TokensGrupos;
using Variante = PermisosSubcarpetaController::Variante;

constexpr IconoMaterial atras{0xe5c4};
constexpr IconoMaterial expandir{0xe5d7};
constexpr IconoMaterial colapsar{0xe5d6};
constexpr IconoMaterial carpeta{0xe2c7};
constexpr IconoMaterial carpetaAbierta{0xe2c8};
constexpr IconoMaterial verificado{0xef76};
constexpr IconoMaterial lupa{0xe8b6};
constexpr IconoMaterial cerrar{0xe5cd};
constexpr IconoMaterial chevron{0xe5cc};
constexpr IconoMaterial visto{0xe5ca};
constexpr IconoMaterial personas{0xe7fb};
constexpr IconoMaterial sinBusqueda{0xea76};
constexpr IconoMaterial sinCarpeta{0xeb83};

QColor color(QRgb c, double alfa = 1.0)
{
    QColor r = QColor::fromRgba(c);
    r.setAlphaF(float(r.alphaF() * alfa));
    return r;
}

QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

QLabel* etiqueta(const QString& texto, double px, QFont::Weight peso, QColor c, QWidget* padre = nullptr)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(fuente(px, peso));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
    return l;
}

// Un icono suelto de la fuente Material, pintado en su caja.
class IconoSubcarpeta final : public QWidget
{
public:
    IconoSubcarpeta(IconoMaterial icono, double px, QColor c, QSize lado, QWidget* padre = nullptr)
        : QWidget(padre), _icono(icono), _px(px), _color(c), _giro(0)
    {
        setFixedSize(lado);
        // Clicks pass through the icon to whatever holds it, so a card or button reacts over its
        // whole surface.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void girar(int grados)
    {
        _giro = grados;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The origin moves to the centre before turning, so the icon spins in place; the box is
        // then given from minus half to plus half. Without this it would turn around the top left
        // corner and leave the widget.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(_giro);
        _icono.pintar(p, QRectF(-width() / 2.0, -height() / 2.0, width(), height()), _px, _color);
    }

private:
    IconoMaterial _icono;
    double _px;
    QColor _color;
    int _giro;
};

// Cuadrado redondeado de 38 con la carpeta: verde con acceso, rojo de marca sin él.
class CuadroCarpeta final : public QWidget
{
public:
    CuadroCarpeta(bool permitido, bool abierta, QWidget* padre = nullptr)
        : QWidget(padre), _permitido(permitido), _abierta(abierta)
    {
        setFixedSize(38, 38);
        // The square lets clicks through so that pressing the folder also opens or closes the
        // card.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRgb c = _permitido ? T::acceso : T::marca;
        p.setPen(Qt::NoPen);
        p.setBrush(color(c, 0.12));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        (_abierta ? carpetaAbierta : carpeta).pintar(p, QRectF(rect()), 20, color(c));
    }

private:
    bool _permitido;
    bool _abierta;
};

// La tarjeta blanca de un nodo, radio 14: borde verde al 35 % de 1,4 con acceso, gris de 1 sin él.
class TarjetaNodo final : public QWidget
{
public:
    // An empty callback makes a card that cannot be pressed: it keeps the normal cursor and
    // ignores clicks. Nodes without visible children use this.
    TarjetaNodo(bool permitido, std::function<void()> alPulsar, QWidget* padre = nullptr)
        : QWidget(padre), _permitido(permitido), _alPulsar(std::move(alPulsar))
    {
        if (_alPulsar)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double ancho = _permitido ? 1.4 : 1.0;
        // Half the pen width plus half a pixel keeps the whole stroke inside the widget, and one
        // more pixel below leaves room for the shadow. With a border of 1 the insets are 1 on
        // three sides and 2 at the bottom; the shadow, moved down 1.5, then ends half a pixel
        // before the edge.
        const QRectF r =
            QRectF(rect()).adjusted(ancho / 2 + 0.5, ancho / 2 + 0.5, -ancho / 2 - 0.5, -ancho / 2 - 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(color(Tokens::sombraCorta));
        p.drawRoundedRect(r.translated(0, 1.5), 14, 14);
        p.setBrush(color(T::tarjeta));
        p.setPen(QPen(_permitido ? color(T::acceso, 0.35) : color(T::bordeNodo), ancho));
        p.drawRoundedRect(r, 14, 14);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Acts on release and only if the pointer is still over the card, so dragging away cancels
        // the press.
        if (_alPulsar && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            _alPulsar();
    }

private:
    bool _permitido;
    std::function<void()> _alPulsar;
};

// La rama de los hijos: sangrada 18 con una línea gris de 2 a su izquierda.
class RamaHijos final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The line takes x 8 and 9 of the 18 pixel left margin that _construirNodo gives this
        // widget, which leaves 8 free pixels before the child cards. Changing that margin means
        // checking this position too.
        p.fillRect(QRect(8, 0, 2, height()), color(T::lineaRama));
    }
};

// La banda de la cabecera: degradado en diagonal del rojo de marca a su oscuro, esquinas de abajo redondas.
class BandaCabecera final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, color(T::marca));
        g.setColorAt(1, color(T::degradadoHasta));
        QPainterPath camino;
        const QRectF r(rect());
        const double radio = 22;
        // Only the lower corners are curved: each curve uses the real corner as its control point
        // and starts and ends 22 pixels away from it. The upper corners stay square.
        camino.moveTo(r.topLeft());
        camino.lineTo(r.topRight());
        camino.lineTo(r.right(), r.bottom() - radio);
        camino.quadTo(r.bottomRight(), QPointF(r.right() - radio, r.bottom()));
        camino.lineTo(r.left() + radio, r.bottom());
        camino.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - radio));
        camino.closeSubpath();
        p.fillPath(camino, g);
    }
};

// Botón redondo de la cabecera: blanco al 15 % con el icono blanco de 20 y su descripción.
class BotonCabecera final : public QToolButton
{
public:
    BotonCabecera(IconoMaterial icono, const QString& descripcion, QWidget* padre = nullptr)
        : QToolButton(padre), _icono(icono)
    {
        setToolTip(descripcion);
        setAccessibleName(descripcion);
        setFixedSize(38, 38);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The base class is not asked to paint, so the usual tool button frame does not appear;
        // being under the pointer shows only as more white, 25 % instead of 15 %.
        p.setBrush(color(T::blanco, underMouse() ? 0.25 : 0.15));
        p.drawEllipse(QRectF(rect()));
        _icono.pintar(p, QRectF(rect()), 20, color(T::blanco));
    }

private:
    IconoMaterial _icono;
};

// La píldora de un contador: blanca translúcida (22 % resaltada, 12 % si no) con borde blanco tenue.
class ChipContador final : public QWidget
{
public:
    // The label comes from the caller, who keeps the pointer to change its text later, but adding
    // it to the layout makes the chip its parent and therefore its owner.
    ChipContador(IconoMaterial icono, bool resaltado, QLabel* texto, QWidget* padre = nullptr)
        : QWidget(padre), _resaltado(resaltado)
    {
        auto* capa = new QHBoxLayout(this);
        capa->setContentsMargins(10, 5, 12, 5);
        capa->setSpacing(6);
        capa->addWidget(new IconoSubcarpeta(icono, 15, color(T::blanco), QSize(16, 16)));
        capa->addWidget(texto);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(color(T::blanco, _resaltado ? 0.22 : 0.12));
        p.setPen(QPen(color(T::blanco, 0.3), 1));
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // A radius of half the height keeps the ends fully round whatever height the font gives
        // the chip.
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }

private:
    bool _resaltado;
};

// Campo blanco redondeado de la búsqueda, con la lupa delante.
class CajaBusqueda final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color(T::blanco));
        p.drawRoundedRect(QRectF(rect()), 14, 14);
    }
};

// Un marcador de carga con la forma de un nodo: cuadrado, dos barras y la píldora del interruptor.
class SkeletonItem final : public QWidget
{
public:
    // The height of 74 includes the gap to the next marker: the drawn card ends at 63.5, so about
    // 10 pixels stay empty below. That is why skeletonList uses no spacing between items.
    explicit SkeletonItem(QWidget* padre = nullptr) : QWidget(padre) { setFixedHeight(74); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(0.5, 0.5, width() - 1, 63);
        p.setPen(QPen(color(T::bordeNodo), 1));
        p.setBrush(color(T::tarjeta));
        p.drawRoundedRect(r, 14, 14);
        p.setPen(Qt::NoPen);
        p.setBrush(color(T::esqueleto));
        p.drawRoundedRect(QRectF(14, 13, 38, 38), 10, 10);
        p.drawRoundedRect(QRectF(64, 18, 160, 12), 6, 6);
        p.drawRoundedRect(QRectF(64, 36, 90, 10), 5, 5);
        // Placed from the right edge so it follows the width: at 300 wide it runs from 248 to 284,
        // leaving 16 pixels free, while the shapes before it stay fixed on the left.
        p.drawRoundedRect(QRectF(width() - 52, 23, 36, 18), 9, 9);
    }
};

QWidget* skeletonList()
{
    auto* w = new QWidget;
    auto* capa = new QVBoxLayout(w);
    capa->setContentsMargins(16, 16, 16, 16);
    capa->setSpacing(0);
    for (int i = 0; i < 6; ++i)
        capa->addWidget(new SkeletonItem);
    // The stretch takes the remaining height and keeps the markers together at the top.
    capa->addStretch(1);
    return w;
}

QString textoSubcarpetas(int n)
{
    // Only 1 takes the singular: 1 gives "1 subcarpeta" and 3 gives "3 subcarpetas".
    return QString::number(n) + u" subcarpeta"_s + (n == 1 ? QString() : u"s"_s);
}

} // namespace PermisosSubcarpetaInterno

PermisosSubcarpetaScreen::PermisosSubcarpetaScreen(GruposRepositorio* repositorio, QString carpetaId,
                                                   QString carpetaNombre, QString usuarioId,
                                                   std::function<void()> onVolver, QWidget* padre)
    : PermisosSubcarpetaScreen(repositorio, PermisosSubcarpetaController::Variante::usuario,
                               std::move(carpetaId), std::move(carpetaNombre), std::move(usuarioId),
                               std::move(onVolver), padre)
{}

// Both variants end up here. The controller receives a copy of carpetaId and the screen then moves
// the same string into its own member; members are initialised in the order they are declared, so
// the controller has to be declared before _carpetaId or it would copy a string already moved
// from.
PermisosSubcarpetaScreen::PermisosSubcarpetaScreen(GruposRepositorio* repositorio,
                                                   PermisosSubcarpetaController::Variante variante,
                                                   QString carpetaId, QString carpetaNombre, QString duenoId,
                                                   std::function<void()> onVolver, QWidget* padre)
    : QWidget(padre), _controlador(new PermisosSubcarpetaController(repositorio, variante, std::move(duenoId),
                                                                    carpetaId, this)),
      _carpetaId(std::move(carpetaId)), _carpetaNombre(std::move(carpetaNombre)),
      _onVolver(std::move(onVolver))
{
    setObjectName(variante == PermisosSubcarpetaController::Variante::grupo ? u"permisosSubcarpetaGrupo"_s
                                                                            : u"permisosSubcarpeta"_s);
    // Lets the screen itself take keyboard focus, which it needs to receive Escape in
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    _construir();
    // Connected before cargar() is called, because that method emits cambiado before its first
    // wait.
    connect(_controlador, &PermisosSubcarpetaController::cambiado, this,
            &PermisosSubcarpetaScreen::_programarReconstruccion);
    connect(_controlador, &PermisosSubcarpetaController::mensaje, this, [this](const QString& t, bool error) {
        using namespace PermisosSubcarpetaInterno;
        SnackBarUtils::mostrar(this, t, error ? u"\ue14b"_s : u"\ue86c"_s,
                               color(error ? T::error : T::exito));
    });
    // The controller starts in its loading state, so this first direct call puts up the loading
    // page without waiting for the event loop.
    _reconstruir();
    // The returned task is not kept: the coroutine starts at once and goes on by itself, and it
    // checks that the controller still exists after its wait.
    _controlador->cargar();
}

// Fixes the variant to group and puts the arguments in the order of the common constructor: here
// the repository comes after the three strings, there it comes first.
PermisosSubcarpetaGrupoScreen::PermisosSubcarpetaGrupoScreen(QString carpetaId, QString carpetaNombre,
                                                             QString grupoId, GruposRepositorio* repositorio,
                                                             std::function<void()> onVolver, QWidget* padre)
    : PermisosSubcarpetaScreen(repositorio, PermisosSubcarpetaController::Variante::grupo,
                               std::move(carpetaId), std::move(carpetaNombre), std::move(grupoId),
                               std::move(onVolver), padre)
{}

// Runs once, from the constructor, and creates everything that survives a rebuild. The pointers
// stored here (counters, clear button, pages, list layout) are used by _reconstruir without
// checking them, so this must run first.
void PermisosSubcarpetaScreen::_construir()
{
    using namespace PermisosSubcarpetaInterno;
    // A plain QWidget does not fill its background unless asked; the palette colour set below
    // would otherwise have no visible effect.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color(T::fondoArbol));
    setPalette(pal);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);

    const bool grupo = _controlador->variante() == Variante::grupo;
    auto* banda = new BandaCabecera;
    banda->setObjectName(u"cabeceraSubcarpetas"_s);
    auto* cb = new QVBoxLayout(banda);
    cb->setContentsMargins(16, 14, 16, 18);
    cb->setSpacing(12);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(10);
    auto* volver = new BotonCabecera(atras, u"Volver"_s);
    volver->setObjectName(u"volverSubcarpetas"_s);
    connect(volver, &QToolButton::clicked, this, [this] { _volver(); });
    fila->addWidget(volver);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(1);
    textos->addWidget(etiqueta(grupo ? u"Permisos de subcarpetas"_s : u"Permisos de carpeta"_s, 11,
                               QFont::Medium, color(T::blanco, 0.75)));
    auto* nombre = etiqueta(QString(), 17, QFont::Bold, color(T::blanco));
    nombre->setObjectName(u"nombreRaiz"_s);
    // A label normally asks for the full width of its text; this explicit minimum lets the header
    // shrink further.
    nombre->setMinimumWidth(40);
    // The name is cut once to 320 pixels and is not measured again when the window changes size;
    // the tooltip keeps it whole.
    nombre->setText(nombre->fontMetrics().elidedText(_carpetaNombre, Qt::ElideRight, 320));
    nombre->setToolTip(_carpetaNombre);
    textos->addWidget(nombre);
    fila->addLayout(textos, 1);
    auto* todo = new BotonCabecera(expandir, u"Expandir todo"_s);
    todo->setObjectName(u"expandirTodo"_s);
    connect(todo, &QToolButton::clicked, this, [this] { _controlador->expandirTodo(true); });
    auto* nada = new BotonCabecera(colapsar, u"Colapsar todo"_s);
    nada->setObjectName(u"colapsarTodo"_s);
    connect(nada, &QToolButton::clicked, this, [this] { _controlador->expandirTodo(false); });
    fila->addWidget(todo);
    fila->addWidget(nada);
    cb->addLayout(fila);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    // Both counters are created empty and handed to their chips; _reconstruir fills them in from
    // the tree.
    _total = etiqueta(QString(), 12, QFont::DemiBold, color(T::blanco));
    _total->setObjectName(u"chipTotal"_s);
    _conAcceso = etiqueta(QString(), 12, QFont::DemiBold, color(T::blanco));
    _conAcceso->setObjectName(u"chipConAcceso"_s);
    chips->addWidget(new ChipContador(carpeta, false, _total));
    chips->addWidget(new ChipContador(verificado, true, _conAcceso));
    chips->addStretch(1);
    cb->addLayout(chips);

    auto* caja = new CajaBusqueda;
    auto* cc = new QHBoxLayout(caja);
    cc->setContentsMargins(12, 4, 6, 4);
    cc->setSpacing(8);
    cc->addWidget(new IconoSubcarpeta(lupa, 20, color(T::gris), QSize(22, 22)));
    _busqueda = new QLineEdit;
    _busqueda->setObjectName(u"buscarCarpeta"_s);
    _busqueda->setPlaceholderText(u"Buscar carpeta..."_s);
    _busqueda->setFrame(false);
    _busqueda->setFont(fuente(14));
    _busqueda->setStyleSheet(u"QLineEdit { background: transparent; }"_s);
    cc->addWidget(_busqueda, 1);
    auto* limpiar = new QToolButton;
    limpiar->setObjectName(u"limpiarBusqueda"_s);
    limpiar->setToolTip(u"Limpiar"_s);
    limpiar->setAutoRaise(true);
    limpiar->setFixedSize(30, 30);
    limpiar->setCursor(Qt::PointingHandCursor);
    // The cross is a child laid over the button at the same 30 by 30 size. It ignores the mouse,
    // so the click still reaches the button.
    auto* icono = new IconoSubcarpeta(cerrar, 18, color(T::gris), QSize(30, 30), limpiar);
    icono->move(0, 0);
    limpiar->setVisible(false);
    _limpiar = limpiar;
    connect(limpiar, &QToolButton::clicked, this, [this] {
        // Clearing from code does not emit textEdited, so the controller has to be told
        // separately; without the next call the box would be empty but the tree would stay
        // filtered.
        _busqueda->clear();
        _controlador->cambiarBusqueda(QString());
    });
    // textEdited fires only for what the user types, so text changed by the program does not send
    // a second search.
    connect(_busqueda, &QLineEdit::textEdited, this,
            [this](const QString& t) { _controlador->cambiarBusqueda(t); });
    cc->addWidget(limpiar);
    caja->setFixedHeight(44);
    cb->addWidget(caja);
    capa->addWidget(banda);

    auto* cuerpo = new QWidget;
    _pila = new QStackedLayout(cuerpo);
    // The loading page depends on the variant: a spinner centred between two stretches for a
    // group, card-shaped markers for a user. Both are stored in _carga, so the rest of the screen
    // need not tell them apart.
    if (grupo) {
        auto* w = new QWidget;
        auto* c = new QVBoxLayout(w);
        c->addStretch(1);
        c->addWidget(new PiezasUsuarios::Cargando(40), 0, Qt::AlignCenter);
        c->addStretch(1);
        _carga = w;
    } else {
        _carga = skeletonList();
    }
    _carga->setObjectName(u"cargaSubcarpetas"_s);
    _pila->addWidget(_carga);
    _area = new QScrollArea;
    _area->setObjectName(u"arbolSubcarpetas"_s);
    _area->setWidgetResizable(true);
    _area->setFrameShape(QFrame::NoFrame);
    _area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _lista = new QWidget;
    // Neither the list nor the viewport fills its background, so the colour of the screen shows
    // between the cards.
    _lista->setAutoFillBackground(false);
    _area->viewport()->setAutoFillBackground(false);
    _capaLista = new QVBoxLayout(_lista);
    _capaLista->setContentsMargins(16, 16, 16, 24);
    _capaLista->setSpacing(8);
    AreaTransparente::ponerContenido(_area, _lista);
    _pila->addWidget(_area);
    _vacio = new QWidget;
    _vacio->setObjectName(u"vacioSubcarpetas"_s);
    auto* cv = new QVBoxLayout(_vacio);
    cv->addStretch(1);
    _vacioTitulo = etiqueta(QString(), 15, QFont::DemiBold, color(T::subtitulo));
    _vacioTitulo->setAlignment(Qt::AlignCenter);
    _vacioTexto = etiqueta(QString(), 13, QFont::Normal, color(T::gris));
    _vacioTexto->setAlignment(Qt::AlignCenter);
    cv->addWidget(_vacioTitulo);
    cv->addWidget(_vacioTexto);
    cv->addStretch(1);
    _pila->addWidget(_vacio);
    capa->addWidget(cuerpo, 1);
}

// Answers each cambiado from the controller, but several of them in the same turn of the event
// loop lead to a single rebuild.
void PermisosSubcarpetaScreen::_programarReconstruccion()
{
    // Fuera de la señal que lo pide: el interruptor pulsado no se borra mientras emite.
    if (_reconstruccionPendiente)
        return;
    _reconstruccionPendiente = true;
    // Passing this as the context object cancels the call if the screen is destroyed before the
    // timer fires.
    QTimer::singleShot(0, this, [this] { _reconstruir(); });
}

// Brings the whole screen up to date with the controller: counters and clear button first, then
// the page to show, and the cards only when nothing is loading. Nothing is compared with what was
// there before, so each call creates the visible nodes again.
void PermisosSubcarpetaScreen::_reconstruir()
{
    using namespace PermisosSubcarpetaInterno;
    // Lowered at the start, so a change signalled from here on can schedule another rebuild.
    _reconstruccionPendiente = false;
    const ArbolSubcarpetas& a = _controlador->arbol();
    _total->setText(QString::number(a.total()) + u" Total"_s);
    _conAcceso->setText(QString::number(a.totalConPermiso()) + u" Con acceso"_s);
    _limpiar->setVisible(!a.busqueda().isEmpty());
    // While loading, the old cards are left untouched behind the loading page; they are replaced
    // by the rebuild that follows the end of the load.
    if (_controlador->cargando()) {
        _pila->setCurrentWidget(_carga);
        return;
    }
    // Read before the cards go, because emptying the list can shorten the scroll range and lose
    // the position.
    const int desplazado = _area->verticalScrollBar()->value();
    // Painting stops while the cards are swapped, so the half-empty list is not seen.
    _lista->setUpdatesEnabled(false);
    // takeAt hands over the layout item but does not destroy its widget, so each is disposed of
    // separately. The widget is hidden at once and deleted later, when control is back in the
    // event loop; stretches have no widget and only the item is deleted.
    while (QLayoutItem* item = _capaLista->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const QStringList raices = a.raicesVisibles();
    for (const QString& id : raices)
        _capaLista->addWidget(_construirNodo(id, 0));
    _capaLista->addStretch(1);
    _lista->setUpdatesEnabled(true);
    if (raices.isEmpty()) {
        // An empty tree has two readings: with search text nothing matched, without it the folder
        // has no subfolders. The message is chosen accordingly.
        const bool buscando = !a.busqueda().isEmpty();
        const bool grupo = _controlador->variante() == Variante::grupo;
        if (grupo) {
            _vacioTitulo->setText(buscando ? u"Sin resultados"_s : u"Esta carpeta no tiene subcarpetas"_s);
            _vacioTexto->clear();
        } else {
            _vacioTitulo->setText(buscando ? u"Sin resultados"_s : u"No hay subcarpetas"_s);
            _vacioTexto->setText(buscando ? u"Prueba con otro término de búsqueda."_s
                                          : u"Esta carpeta aún no tiene contenido."_s);
        }
        // The group variant has no second line; hiding the empty label keeps it from taking up
        // space under the title.
        _vacioTexto->setVisible(!_vacioTexto->text().isEmpty());
        _pila->setCurrentWidget(_vacio);
    } else {
        _pila->setCurrentWidget(_area);
        // The scroll range is not up to date until the new cards have been laid out, so the
        // position is restored in a later turn. The bar limits the value itself: if it was at 600
        // and the new list only scrolls to 200, it stays at 200.
        QTimer::singleShot(0, _area, [area = QPointer<QScrollArea>(_area), desplazado] {
            if (area)
                area->verticalScrollBar()->setValue(desplazado);
        });
    }
}

// Builds a node and, by calling itself, the open branch below it: a card with chevron, folder,
// texts and a switch or badge, and then the children. The result has no parent; the layout that
// receives it becomes responsible for giving it one.
QWidget* PermisosSubcarpetaScreen::_construirNodo(const QString& id, int profundidad)
{
    using namespace PermisosSubcarpetaInterno;
    const ArbolSubcarpetas& a = _controlador->arbol();
    auto* nodo = new QWidget;
    nodo->setObjectName(u"nodo_"_s + id);
    auto* capa = new QVBoxLayout(nodo);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(8);
    // Only the children the tree reports as visible count here: they decide whether there is a
    // chevron, whether the card can be pressed and what number is shown.
    const QStringList hijos = a.hijosVisibles(id);
    const bool conHijos = !hijos.isEmpty();
    const bool permitido = a.permiso(id);
    const bool expandido = a.mostradoExpandido(id);
    auto* tarjeta = new TarjetaNodo(
        permitido, conHijos ? std::function<void()>([this, id] { _controlador->alternar(id); })
                            : std::function<void()>());
    tarjeta->setObjectName(u"tarjetaNodo"_s);
    auto* fila = new QHBoxLayout(tarjeta);
    fila->setContentsMargins(8, 12, 14, 14);
    fila->setSpacing(8);
    // The 32 pixel box is added even without a chevron, so the folders of nodes with and without
    // children line up.
    auto* hueco = new QWidget;
    hueco->setFixedSize(32, 32);
    hueco->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (conHijos) {
        auto* c = new IconoSubcarpeta(chevron, 22, color(T::gris), QSize(32, 32), hueco);
        c->setObjectName(u"chevron"_s);
        c->girar(expandido ? 90 : 0);
    }
    fila->addWidget(hueco);
    // The open folder needs both conditions: a node marked as expanded but with no visible
    // children is drawn closed.
    fila->addWidget(new CuadroCarpeta(permitido, expandido && conHijos));
    auto* textos = new QVBoxLayout;
    textos->setSpacing(3);
    const QString n = a.nombre(id);
    auto* nombre = etiqueta(n.isEmpty() ? u"Sin nombre"_s : n, 15, QFont::DemiBold, color(T::titulo));
    nombre->setObjectName(u"nombreNodo"_s);
    nombre->setAttribute(Qt::WA_TransparentForMouseEvents);
    nombre->setMinimumWidth(20);
    // With the Ignored policy the length of the name does not count towards the width of the card.
    // Otherwise a long name would push the switch out of view, and the area has no horizontal bar
    // to reach it.
    nombre->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    textos->addWidget(nombre);
    const bool variantesUsuario = _controlador->variante() == Variante::usuario;
    // The "Acceso" badge belongs to the user variant; for a group the switch, the green folder and
    // the border already show the same right.
    const bool insigniaAcceso = variantesUsuario && permitido;
    if (conHijos || insigniaAcceso) {
        auto* debajo = new QHBoxLayout;
        debajo->setSpacing(6);
        if (conHijos) {
            auto* cuenta = etiqueta(textoSubcarpetas(int(hijos.size())), 12, QFont::Normal, color(T::gris));
            cuenta->setObjectName(u"cuentaHijos"_s);
            debajo->addWidget(cuenta);
        }
        // The dot separates the count from the badge, so it appears only when both are there.
        if (conHijos && insigniaAcceso)
            debajo->addWidget(etiqueta(u"·"_s, 12, QFont::Normal, color(T::gris)));
        if (insigniaAcceso) {
            auto* b = new PiezasUsuarioDetalle::OrigenBadge(u"Acceso"_s, visto, color(T::acceso));
            b->setObjectName(u"insigniaAcceso"_s);
            debajo->addWidget(b);
        }
        debajo->addStretch(1);
        textos->addLayout(debajo);
    }
    fila->addLayout(textos, 1);
    // A right that comes from a group shows a badge in place of the switch. This matches
    // cambiarPermiso in the controller, which ignores such folders in the user variant; the two
    // conditions must stay equal or a switch would do nothing when pressed.
    if (variantesUsuario && a.porGrupo(id)) {
        auto* b = new PiezasUsuarioDetalle::OrigenBadge(u"Grupo"_s, personas, color(T::grupo));
        b->setObjectName(u"insigniaGrupo"_s);
        fila->addWidget(b, 0, Qt::AlignVCenter);
    } else {
        auto* s = new InterruptorAvisos;
        s->setObjectName(u"interruptorSubcarpeta"_s);
        // The initial state is set before connecting, so putting it in place cannot reach the
        // controller as if it were a change.
        s->setEncendido(permitido);
        connect(s, &QAbstractButton::clicked, this,
                [this, id](bool v) { _controlador->cambiarPermiso(id, v); });
        fila->addWidget(s, 0, Qt::AlignVCenter);
    }
    capa->addWidget(tarjeta);
    // Closed branches get no widgets at all, which keeps a large tree cheap to rebuild; opening
    // one creates its children in the next rebuild.
    if (conHijos && expandido) {
        auto* rama = new RamaHijos;
        rama->setObjectName(u"ramaHijos"_s);
        auto* cr = new QVBoxLayout(rama);
        cr->setContentsMargins(18, 0, 0, 0);
        cr->setSpacing(8);
        // Each level sits inside the branch of the one above, so the indents add up: a grandchild
        // of a root card starts 36 pixels to its right.
        for (const QString& h : hijos)
            cr->addWidget(_construirNodo(h, profundidad + 1));
        capa->addWidget(rama);
    }
    return nodo;
}

// Finds a node by the object name given in _construirNodo. It returns null for a folder inside a
// closed branch, which has no widget, and for a match that is hidden, such as one removed by a
// rebuild and waiting to be deleted.
QWidget* PermisosSubcarpetaScreen::nodo(const QString& carpetaId) const
{
    auto* w = _lista->findChild<QWidget*>(u"nodo_"_s + carpetaId);
    return w && !w->isHidden() ? w : nullptr;
}

// Tells by the current page, not by the label, since the label keeps its last text after the tree
// has folders again.
QString PermisosSubcarpetaScreen::textoVacio() const
{
    return _pila->currentWidget() == _vacio ? _vacioTitulo->text() : QString();
}

void PermisosSubcarpetaScreen::_volver()
{
    // The callback is optional; without it the arrow and Escape do nothing.
    if (_onVolver)
        _onVolver();
}

void PermisosSubcarpetaScreen::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        _volver();
        // Returning without calling the base class leaves the event accepted, so the same Escape
        // does not go on to a parent widget and close something else too.
        return;
    }
    QWidget::keyPressEvent(evento);
}
