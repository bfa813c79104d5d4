/*
 * Draws the full list of installations with its summary cards, search box and create buttons, and
 * opens the forms that edit it. The controller owns the data: its change signal, a new filter and
 * a new search text all lead to _pintarCuerpo, which updates the cards in place and rebuilds the
 * rows from scratch. Opening a form is a coroutine that may outlast the screen, so it checks a
 * shared life flag before touching members. A successful save is remembered and handed to the
 * caller on closing. The small widgets at the top paint themselves from animation values between 0
 * and 1.
 */
#include "ListaInstalacionesScreen.h"

#include <algorithm>
#include <array>

#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Efectos/TextoFundido.h"
#include "Kit/Flotantes/MenuFlotante.h"
#include "Kit/Marco/BrandAppBar.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Rejilla/TironRefrescar.h"
#include "Kit/Tokens.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/AsistenteGrupo/GrupoEnlacesFormScreen.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/RegistrosGestor.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/TokensGestorEnlaces.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/InstalacionFlotante.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Temporizador.h"
#include "TokensListaInstalaciones.h"

#include <QAbstractButton>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace ListaInstalacionesInterno {

// This is the left-to-right order of the summary cards. _pintarCuerpo pairs card k with entry k,
// so the cards must be created by walking this same array.
constexpr std::array<ListaInstalacionesScreen::Filtro, 3> filtros = {
    ListaInstalacionesScreen::Filtro::activas, ListaInstalacionesScreen::Filtro::sinEnlaces,
    ListaInstalacionesScreen::Filtro::baja};

IconoMaterial iconoFiltro(ListaInstalacionesScreen::Filtro f)
{
    // There is no default branch, so a compiler can warn when a new filter is not handled; at run
    // time such a value would get the icon of `baja`.
    switch (f) {
    case ListaInstalacionesScreen::Filtro::activas:
        return Iconos::edificio;
    case ListaInstalacionesScreen::Filtro::sinEnlaces:
        return IconoMaterial(0xe16f);
    case ListaInstalacionesScreen::Filtro::baja:
        break;
    }
    return IconoMaterial(0xe149);
}

QLabel* rotulo(const QString& texto, double px, QRgb color, int peso = 400)
{
    auto* l = new QLabel(texto);
    l->setFont(Tokens::fuente(px, peso));
    l->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(color)));
    return l;
}

QLabel* glifo(IconoMaterial i, double px, QRgb color)
{
    // The icon is a single character of the icon font, which works as long as its code fits in one
    // UTF-16 unit, as 0xe16f does.
    auto* l = new QLabel(QString(QChar(i.codigo())));
    l->setFont(IconoMaterial::fuente(px));
    l->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(color)));
    return l;
}

// Pieza pulsable de la lista: una tarjeta de resumen o una fila.
class Pulsable : public QWidget
{
public:
    explicit Pulsable(std::function<void()> accion) : _accion(std::move(accion))
    {
        setCursor(Qt::PointingHandCursor);
        // A plain QWidget subclass ignores the background of its style sheet without this
        // attribute. The subclasses that paint their own background turn it off again.
        setAttribute(Qt::WA_StyledBackground);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The action runs on release and only if the pointer is still inside, so pressing and then
        // dragging off the widget cancels the click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _accion)
            _accion();
    }

private:
    std::function<void()> _accion;
};

QWidget* etiquetaPequena(IconoMaterial i, const QString& texto, bool apagado)
{
    const QRgb color = apagado ? TokensListaInstalaciones::baja : Tokens::rojoMarca;
    auto* w = new QWidget;
    w->setObjectName(u"etiquetaInstalacion"_s);
    w->setAttribute(Qt::WA_StyledBackground);
    // The selector by object name keeps the background and the rounded corners on the pill itself;
    // a bare rule would also apply to the two labels inside it.
    w->setStyleSheet(u"#etiquetaInstalacion { background: %1; border-radius: 9px; }"_s.arg(
        apagado ? Tokens::css(TokensListaInstalaciones::fondoEtiquetaApagada)
                : Tokens::css(Tokens::conAlfa(Tokens::rojoMarca, 0.07).rgba())));
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(7, 2, 8, 2);
    h->setSpacing(4);
    h->addWidget(glifo(i, 12, color));
    auto* t = rotulo(texto, 11, color, 600);
    t->setObjectName(u"textoEtiqueta"_s);
    h->addWidget(t);
    return w;
}

bool quieto()
{
    return Movimiento::instancia().animacionesDesactivadas();
}

// Lleva `a` hacia `destino`: animando, o de golpe con «Reducir movimiento».
void hacia(Animacion* a, double destino)
{
    // Callers pass 0 or 1. When animating, the target only picks a direction, and the animation
    // runs on from wherever it is, so a pointer that leaves halfway does not make the colour jump.
    if (quieto())
        a->setValor(destino);
    else if (destino > 0.5)
        a->adelante();
    else
        a->atras();
}

// Tarjeta de resumen de un filtro: icono, cuenta (funde la nueva en 220 ms) y etiqueta; rellena de
// rojo cuando es el filtro elegido, con el borde teñido bajo el puntero; los cambios en 220 ms.
class TarjetaResumen : public Pulsable
{
public:
    TarjetaResumen(ListaInstalacionesScreen::Filtro filtro, std::function<void()> accion)
        : Pulsable(std::move(accion)), _filtro(filtro), _activa(new Animacion(220ms, this)),
          _encima(new Animacion(220ms, this)),
          _cuenta(new TextoFundido(u"—"_s, Tokens::fuente(22, 700), QColor::fromRgba(Tokens::textoFuerte),
                                   220, this))
    {
        setAttribute(Qt::WA_StyledBackground, false);
        setAttribute(Qt::WA_Hover);
        setFixedHeight(104);
        _cuenta->setObjectName(u"cuenta"_s);
        // Both animations feed the same repaint, because paintEvent combines the two values.
        for (Animacion* a : {_activa, _encima}) {
            a->setCurva(Curva::salidaCubica());
            connect(a, &Animacion::cambiado, this, [this] { aplicar(); });
        }
    }
    void actualizar(bool activa, std::optional<int> total)
    {
        // No total means that the count is not known yet, and the dash keeps that apart from a
        // real 0.
        _cuenta->setTexto(total ? QString::number(*total) : u"—"_s);
        hacia(_activa, activa ? 1 : 0);
        aplicar();
    }
    QString cuenta() const { return _cuenta->texto(); }

protected:
    // The number is a child widget placed by hand between the painted parts. In a card 104 px high
    // the icon takes y 11 to 33, the number 40 to 70 and the label 73 to 93, so changing one
    // offset means checking the others.
    void resizeEvent(QResizeEvent*) override { _cuenta->setGeometry(14, 40, width() - 28, 30); }
    void enterEvent(QEnterEvent*) override { hacia(_encima, 1); }
    void leaveEvent(QEvent*) override { hacia(_encima, 0); }
    void paintEvent(QPaintEvent*) override
    {
        using namespace Tokens;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double a = _activa->valorCurvado();
        // Selection cancels the hover effect: with the pointer fully over the card, h is 1 when it
        // is not selected, 0.5 halfway through the change and 0 once it is selected.
        const double h = _encima->valorCurvado() * (1 - a);
        // The box is smaller than the widget, with 1 px free on three sides and 5 px below, since
        // a widget cannot paint its shadow outside its own rectangle.
        const QRectF caja = QRectF(rect()).adjusted(1, 1, -1, -5);
        EfectoShell::pintarSombra(p, caja, 14, {conAlfa(rojoMarca, 0.28 * a), QPointF(0, 4), 10, 0});
        p.setBrush(mezclar(blanco, rojoMarca, a));
        // The inner mix tints the border by hover and the outer one by selection, so a selected
        // card ends in full red whatever the pointer does.
        p.setPen(
            QPen(mezclar(mezclar(bordeTarjeta, conAlfa(rojoMarca, 0.3).rgba(), h).rgba(), rojoMarca, a), 1));
        // Moving the outline in by half a pixel centres the 1 px pen on whole pixels; on integer
        // coordinates the antialiasing would spread it over two.
        p.drawRoundedRect(caja.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        const QColor claro = mezclar(textoTenue, blanco, a);
        iconoFiltro(_filtro).pintar(p, QRectF(caja.left() + 14, caja.top() + 10, 22, 22), 20, claro);
        p.setFont(fuente(12.5, 600));
        p.setPen(mezclar(textoTenue, conAlfa(blanco, 0.85).rgba(), a));
        p.drawText(QRectF(caja.left() + 14, caja.top() + 72, caja.width() - 28, 20),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(ListaInstalacionesScreen::etiqueta(_filtro), Qt::ElideRight,
                                              static_cast<int>(caja.width() - 28)));
    }

private:
    void aplicar()
    {
        // paintEvent does not draw the number, so its colour has to be pushed to the child widget
        // here, in step with the background turning red.
        _cuenta->setColor(Tokens::mezclar(Tokens::textoFuerte, Tokens::blanco, _activa->valorCurvado()));
        update();
    }

    ListaInstalacionesScreen::Filtro _filtro;
    Animacion* _activa;
    Animacion* _encima;
    TextoFundido* _cuenta;
};

// Fila de una instalación. Entra tras min(índice, 12) × 28 ms: se funde y sube desde el 14 % de su
// alto en 380 ms. Bajo el puntero (200 ms) sube 1,5 px, tiñe el borde, crece la sombra y el chevrón se
// vuelve rojo sobre un disco claro y se corre a la derecha.
class FilaInstalacion : public Pulsable
{
public:
    FilaInstalacion(int indice, std::function<void()> accion)
        : Pulsable(std::move(accion)), _encima(new Animacion(200ms, this)),
          _entrada(new Animacion(380ms, this)), _efecto(new EfectoShell(this))
    {
        setAttribute(Qt::WA_StyledBackground, false);
        setAttribute(Qt::WA_Hover);
        _encima->setCurva(Curva::salidaCubica());
        _entrada->setCurva(Curva::salidaCubica());
        _efecto->setMargen(14);
        // Fading and movement go through the graphics effect and not through the geometry, so the
        // layout and the neighbouring rows do not move. The widget takes ownership of the effect,
        // and a second call would delete this one.
        setGraphicsEffect(_efecto);
        // Hover changes both the effect and what paintEvent draws, so it needs update() as well;
        // the entrance below only changes the effect.
        connect(_encima, &Animacion::cambiado, this, [this] {
            aplicar();
            update();
        });
        connect(_entrada, &Animacion::cambiado, this, [this] { aplicar(); });
        if (quieto()) {
            _entrada->setValor(1);
        } else {
            _entrada->setValor(0);
            // Row 3 starts after 84 ms, and row 12 and all later ones after 336 ms, so a long list
            // does not keep its last rows invisible for seconds.
            Temporizador::unaVez(std::chrono::milliseconds(28 * std::min(indice, 12)), this,
                                 [this] { _entrada->adelante(); });
        }
        // Sets the first state by hand, without relying on a change signal: a row waiting for its
        // turn must already be transparent.
        aplicar();
    }
    double entrada() const { return _entrada->valor(); }
    double encima() const { return _encima->valor(); }

protected:
    void enterEvent(QEnterEvent*) override { hacia(_encima, 1); }
    void leaveEvent(QEvent*) override { hacia(_encima, 0); }
    // The entrance offset is a share of the height, so it has to be worked out again when the
    // layout gives the row its real size.
    void resizeEvent(QResizeEvent*) override { aplicar(); }
    void paintEvent(QPaintEvent*) override
    {
        using namespace Tokens;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double t = _encima->valorCurvado();
        p.setBrush(QColor::fromRgba(blanco));
        p.setPen(QPen(mezclar(TokensGestorEnlaces::bordeTarjeta, conAlfa(rojoMarca, 0.22).rgba(), t), 1));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        // The disc sits 12 px from the right edge and is 32 px wide. _pintarCuerpo reserves the
        // same space in the row's layout, so both places must change together.
        const QRectF disco(width() - 12 - 32, height() / 2.0 - 16, 32, 32);
        p.setPen(Qt::NoPen);
        p.setBrush(conAlfa(rojoMarca, 0.08 * t));
        p.drawEllipse(disco);
        // At full hover the chevron moves 0.08 × 32 = 2.56 px to the right while the disc stays
        // where it is.
        Iconos::chevronDerecha.pintar(p, disco.translated(0.08 * disco.width() * t, 0), 22,
                                      mezclar(textoTenue, rojoMarca, t));
    }

private:
    void aplicar()
    {
        const double e = _entrada->valorCurvado();
        const double t = _encima->valorCurvado();
        _efecto->setOpacidad(std::clamp(e, 0.0, 1.0));
        // A row 70 px high starts 9.8 px below its place and reaches 0 when the entrance ends;
        // hover then lifts it by up to 1.5 px. The two offsets add up, so hovering during the
        // entrance causes no jump.
        _efecto->setDesplazamiento(QPointF(0, (1 - e) * 0.14 * height() - 1.5 * t));
        // From rest to full hover the shadow goes from opacity 0.03 to 0.08, from 1 to 4 px down
        // and from blur 4 to 12.
        _efecto->setSombras(
            {{Tokens::conAlfa(Tokens::negro, 0.03 + 0.05 * t), QPointF(0, 1 + 3 * t), 4 + 8 * t, 0}});
    }

    Animacion* _encima;
    Animacion* _entrada;
    EfectoShell* _efecto;
};

// Botón flotante del diseño compacto: redondo con solo el icono, o alargado con icono y texto.
class BotonFlotante : public QAbstractButton
{
public:
    BotonFlotante(IconoMaterial icono, QString texto, QWidget* padre) : QAbstractButton(padre), _icono(icono)
    {
        setText(std::move(texto));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        const QFontMetrics m(Tokens::fuente(14, 600));
        // The width adds up the left space, icon, gap, text and right space that paintEvent uses:
        // a text of 40 px gives 18 + 22 + 8 + 40 + 20 = 108. It is measured once with the same
        // font that draws it, so a later setText would not resize the button.
        setFixedSize(text().isEmpty() ? QSize(44, 44)
                                      : QSize(18 + 22 + 8 + m.horizontalAdvance(text()) + 20, 52));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        using namespace Tokens;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF caja = QRectF(rect()).adjusted(3, 2, -3, -5);
        // Without text the radius is half the painted height: the 44 px button has a box 38 × 37
        // and a radius of 18.5, which looks round.
        const double radio = text().isEmpty() ? caja.height() / 2 : 16;
        EfectoShell::pintarSombra(p, caja, radio, {QColor::fromRgba(sombraFlotante), QPointF(0, 2), 5, 0});
        p.setPen(Qt::NoPen);
        // Reading underMouse() while painting is enough because WA_Hover makes Qt repaint the
        // button when the pointer enters or leaves.
        p.setBrush(underMouse() ? mezclar(rojoMarca, negro, 0.08) : QColor::fromRgba(rojoMarca));
        p.drawRoundedRect(caja, radio, radio);
        if (text().isEmpty()) {
            _icono.pintar(p, caja, 22, QColor::fromRgba(blanco));
            return;
        }
        _icono.pintar(p, QRectF(caja.left() + 15, caja.top(), 22, caja.height()), 22,
                      QColor::fromRgba(blanco));
        p.setPen(QColor::fromRgba(blanco));
        p.setFont(fuente(14, 600));
        p.drawText(QRectF(caja.left() + 15 + 22 + 8, caja.top(), caja.width(), caja.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    IconoMaterial _icono;
};

QRgb colorEstado(const Tarjeta& t)
{
    // Being `baja` wins over any state. The state names are compared exactly, capital letter
    // included, and any other text ends in the same colour as `baja`.
    if (t.baja())
        return TokensListaInstalaciones::baja;
    const QString e = t.estadoActual();
    if (e == u"Verde"_s)
        return TokensListaInstalaciones::verde;
    if (e == u"Amarillo"_s)
        return TokensListaInstalaciones::amarillo;
    if (e == u"Azul"_s)
        return TokensListaInstalaciones::azul;
    if (e == u"Rojo"_s)
        return TokensListaInstalaciones::rojo;
    return TokensListaInstalaciones::baja;
}

} // namespace ListaInstalacionesInterno

using ListaInstalacionesInterno::colorEstado;
using ListaInstalacionesInterno::etiquetaPequena;
using ListaInstalacionesInterno::filtros;
using ListaInstalacionesInterno::glifo;
using ListaInstalacionesInterno::iconoFiltro;
using ListaInstalacionesInterno::Pulsable;
using ListaInstalacionesInterno::rotulo;

ListaInstalacionesScreen::ListaInstalacionesScreen(ListaInstalacionesController* controlador,
                                                   std::function<void(bool)> alCerrar, QWidget* padre)
    : ListaInstalacionesScreen(controlador, std::move(alCerrar), Opciones(), padre)
{}

ListaInstalacionesScreen::ListaInstalacionesScreen(ListaInstalacionesController* controlador,
                                                   std::function<void(bool)> alCerrar, Opciones opciones,
                                                   QWidget* padre)
    : QWidget(padre), _controlador(controlador), _alCerrar(std::move(alCerrar)),
      _opciones(std::move(opciones))
{
    Q_ASSERT(_controlador);
    // The screen becomes the owner of the controller, so the caller must not delete it afterwards,
    // and it dies with the screen.
    _controlador->setParent(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(Tokens::fondoPagina));
    setPalette(pal);
    // The order matters: cargar() emits the change signal before its first wait, and that signal
    // repaints the body at once. The widgets must exist and the connection must be in place by
    // then.
    _construir();
    connect(_controlador, &ListaInstalacionesController::cambiado, this, [this] { _pintarCuerpo(); });
    cargar();
}

// Coroutines waiting in abrir() or nuevoGrupo() hold their own copy of this flag, which outlives
// the screen, and read it when they resume.
ListaInstalacionesScreen::~ListaInstalacionesScreen()
{
    *_vivo = false;
}

QString ListaInstalacionesScreen::etiqueta(Filtro filtro)
{
    switch (filtro) {
    case Filtro::activas:
        return u"Activas"_s;
    case Filtro::sinEnlaces:
        return u"Sin enlaces"_s;
    case Filtro::baja:
        break;
    }
    return u"De baja"_s;
}

bool ListaInstalacionesScreen::conserva(Filtro filtro, const Item& item)
{
    // The filters overlap: with 10 installations, 2 of them `baja` and 3 of the other 8 without
    // links, the cards show 8, 3 and 2. One that is `baja` and has no links counts only under
    // `baja`.
    switch (filtro) {
    case Filtro::activas:
        return !item.tarjeta.baja();
    case Filtro::sinEnlaces:
        return !item.tarjeta.baja() && item.enlaces == 0;
    case Filtro::baja:
        break;
    }
    return item.tarjeta.baja();
}

void ListaInstalacionesScreen::_construir()
{
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    BrandAppBar::Opciones o;
    o.titulo = u"Instalaciones"_s;
    o.mostrarAtras = true;
    o.alVolver = [this] { cerrar(); };
    o.elevacion = 3;
    col->addWidget(new BrandAppBar(o));

    auto* vista = new QScrollArea;
    vista->setWidgetResizable(true);
    vista->setFrameShape(QFrame::NoFrame);
    auto* exterior = new QWidget;
    auto* centrado = new QHBoxLayout(exterior);
    centrado->addStretch(1);
    auto* columna = new QWidget;
    columna->setMaximumWidth(920);
    columna->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The huge stretch gives the column nearly all the width until it reaches its maximum of 920;
    // from there the two side stretches share the rest equally, which centres it.
    centrado->addWidget(columna, 1000);
    centrado->addStretch(1);
    auto* c = new QVBoxLayout(columna);
    // The large bottom margin lets the last row scroll clear of the lower floating button, which
    // covers the bottom 68 px in the compact layout.
    c->setContentsMargins(16, 16, 16, 96);
    c->setSpacing(12);

    auto* cabeza = new QHBoxLayout;
    auto* titulos = new QVBoxLayout;
    titulos->addWidget(
        ListaInstalacionesInterno::rotulo(u"Todas las instalaciones"_s, 20, Tokens::textoFuerte, 700));
    titulos->addWidget(ListaInstalacionesInterno::rotulo(
        u"Incluidas las que aún no tienen enlaces o están de baja"_s, 13, Tokens::textoTenue));
    cabeza->addLayout(titulos, 1);
    _botonesAnchos = new QWidget;
    auto* hb = new QHBoxLayout(_botonesAnchos);
    hb->setContentsMargins(0, 0, 0, 0);
    auto* grupo = new QPushButton(u"Nuevo grupo"_s);
    auto* nueva = new QPushButton(u"Nueva instalación"_s);
    for (QPushButton* b : {grupo, nueva}) {
        b->setFont(Tokens::fuente(13.5, 600));
        b->setCursor(Qt::PointingHandCursor);
    }
    grupo->setStyleSheet(
        u"QPushButton { background: transparent; color: %1; border: 1px solid %1; border-radius: 10px; "
        u"padding: 9px 14px; } QPushButton:hover { background: %2; }"_s.arg(
            Tokens::css(Tokens::rojoMarca), Tokens::css(Tokens::conAlfa(Tokens::rojoMarca, 0.06).rgba())));
    nueva->setStyleSheet(
        u"QPushButton { background: %1; color: %2; border: 1px solid %1; border-radius: 10px; "
        u"padding: 9px 14px; }"_s.arg(Tokens::css(Tokens::rojoMarca), Tokens::css(Tokens::blanco)));
    connect(grupo, &QPushButton::clicked, this, [this] { nuevoGrupo(); });
    connect(nueva, &QPushButton::clicked, this, [this] { abrir(); });
    hb->addWidget(grupo);
    hb->addWidget(nueva);
    cabeza->addWidget(_botonesAnchos);
    c->addLayout(cabeza);

    auto* tarjetas = new QHBoxLayout;
    tarjetas->setSpacing(10);
    for (Filtro f : filtros) {
        auto* t = new ListaInstalacionesInterno::TarjetaResumen(f, [this, f] { setFiltro(f); });
        t->setObjectName(u"resumen_"_s + QString::number(static_cast<int>(f)));
        tarjetas->addWidget(t, 1);
        _resumenes.append(t);
    }
    c->addLayout(tarjetas);

    _buscador = new QLineEdit;
    _buscador->setPlaceholderText(u"Buscar por nombre o cliente…"_s);
    _buscador->setFont(Tokens::fuente(14));
    _buscador->setStyleSheet(
        u"QLineEdit { background: %1; border: 1px solid %2; border-radius: 12px; padding: 10px; }"_s.arg(
            Tokens::css(Tokens::blanco), Tokens::css(Tokens::bordeTarjeta)));
    // Typing goes through setBusqueda(), the same path as a search set from code, so the stored
    // text and the box cannot drift apart.
    connect(_buscador, &QLineEdit::textChanged, this, [this](const QString& t) { setBusqueda(t); });
    c->addWidget(_buscador);
    _cuerpo = new QVBoxLayout;
    _cuerpo->setSpacing(8);
    c->addLayout(_cuerpo);
    c->addStretch(1);
    vista->setWidget(exterior);
    col->addWidget(vista, 1);
    // Tirar hacia abajo estando arriba del todo recarga la lista.
    _tiron = new TironRefrescar(
        vista, this, [vista] { return vista->y() + 8; }, [this] { cargar(); });

    // En compacto, los botones flotantes ocupan el sitio de los de la cabecera.
    _flotanteGrupo = new ListaInstalacionesInterno::BotonFlotante(IconoMaterial(0xe2cc), QString(), this);
    _flotanteGrupo->setObjectName(u"flotanteNuevoGrupo"_s);
    _flotanteGrupo->setToolTip(u"Nuevo grupo"_s);
    connect(_flotanteGrupo, &QAbstractButton::clicked, this, [this] { nuevoGrupo(); });
    _flotanteNueva = new ListaInstalacionesInterno::BotonFlotante(IconoMaterial(0xe0af), u"Nueva"_s, this);
    _flotanteNueva->setObjectName(u"flotanteNueva"_s);
    connect(_flotanteNueva, &QAbstractButton::clicked, this, [this] { abrir(); });
    // This first paint comes last because it uses the cards, the body layout and the controller;
    // nothing else fills the body until the first load signals a change.
    _pintarCuerpo();
}

bool ListaInstalacionesScreen::compacto() const
{
    return width() < Tokens::anchoEstrecho;
}

double ListaInstalacionesScreen::tiron() const
{
    return _tiron->tiron();
}

void ListaInstalacionesScreen::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // Qt sends a resize event before a widget is first shown, so this choice between header
    // buttons and floating ones is already made when the screen appears.
    const bool c = compacto();
    _botonesAnchos->setVisible(!c);
    _flotanteGrupo->setVisible(c);
    _flotanteNueva->setVisible(c);
    // Apilados al final: el pequeño encima del alargado, alineados a la derecha.
    const int x = width() - 16;
    // These buttons are outside any layout and must be placed on each resize. In a screen 800 px
    // high the long one is at y 732 and the round one at 732 - 10 - 44 = 678, with its right edge
    // 4 px further in.
    _flotanteNueva->move(x - _flotanteNueva->width(), height() - 16 - _flotanteNueva->height());
    _flotanteGrupo->move(x - _flotanteGrupo->width() - 4,
                         _flotanteNueva->y() - 10 - _flotanteGrupo->height());
    // Both buttons overlap the scroll area, which is their sibling, and would be hidden or miss
    // clicks if it were above them.
    _flotanteGrupo->raise();
    _flotanteNueva->raise();
}

QCoro::Task<> ListaInstalacionesScreen::cargar()
{
    // This is not a coroutine: it passes on the controller's task, so nothing of the screen is
    // used after the wait.
    return _controlador->cargar();
}

QCoro::Task<> ListaInstalacionesScreen::abrir(std::optional<Tarjeta> editar)
{
    // The flag is copied into the coroutine before waiting, because `this` may be gone on
    // resuming. `editar` comes by value for a similar reason: the row that supplied it can be
    // deleted while the form is open.
    const auto vivo = _vivo;
    const bool guardado = _opciones.abrirInstalacion
                              ? co_await _opciones.abrirInstalacion(this, editar)
                              : co_await mostrarInstalacionFlotante(this, editar, true);
    // The life flag must be tested before any member is used. A form closed without saving leaves
    // the list as it is, with no new read.
    if (!*vivo || !guardado)
        co_return;
    _cambios = true;
    co_await cargar();
}

QCoro::Task<> ListaInstalacionesScreen::nuevoGrupo()
{
    const auto vivo = _vivo;
    const bool guardado =
        _opciones.nuevoGrupo ? co_await _opciones.nuevoGrupo(this) : co_await mostrarGrupoFlotante(this);
    // A new group only marks the change for the caller; unlike abrir(), it does not read the list
    // again.
    if (*vivo && guardado)
        _cambios = true;
}

void ListaInstalacionesScreen::cerrar()
{
    // Closing only reports whether something was saved; hiding or deleting the screen is up to the
    // callback.
    if (_alCerrar)
        _alCerrar(_cambios);
}

void ListaInstalacionesScreen::setFiltro(Filtro filtro)
{
    _filtro = filtro;
    _pintarCuerpo();
}

void ListaInstalacionesScreen::setBusqueda(const QString& texto)
{
    _busqueda = texto;
    // While the user types, the box already holds this text, and setting it again would send the
    // cursor to the end on each key. When the search comes from code, setText() re-enters this
    // method once through textChanged, and the equal text stops it there.
    if (_buscador->text() != texto)
        _buscador->setText(texto);
    _pintarCuerpo();
}

QList<ListaInstalacionesScreen::Item> ListaInstalacionesScreen::filtradas() const
{
    const QString q = RegistrosGestor::normalizar(_busqueda);
    QList<Item> lista;
    for (const Item& i : instalaciones()) {
        if (!conserva(_filtro, i))
            continue;
        // Name and client are joined with a space before normalising, so `Nave` and `Norte` go in
        // as `Nave Norte` and not `NaveNorte`. Both sides pass through the same normaliser, and a
        // search that normalises to nothing keeps every row of the filter.
        if (!q.isEmpty() &&
            !RegistrosGestor::normalizar(i.tarjeta.nombre() + u' ' + i.tarjeta.cliente().value_or(QString()))
                 .contains(q))
            continue;
        lista.append(i);
    }
    return lista;
}

std::optional<int> ListaInstalacionesScreen::total(Filtro filtro) const
{
    if (cargando())
        return std::nullopt;
    // The count ignores the search text, so the cards keep their totals while the user narrows the
    // list below.
    return static_cast<int>(std::count_if(instalaciones().begin(), instalaciones().end(),
                                          [filtro](const Item& i) { return conserva(filtro, i); }));
}

QString ListaInstalacionesScreen::textoVacio() const
{
    // A search made only of spaces counts as no search here, and the message then names the
    // filter.
    if (!_busqueda.trimmed().isEmpty())
        return u"Ninguna coincide con la búsqueda"_s;
    return u"No hay instalaciones en \""_s + etiqueta(_filtro) + u"\""_s;
}

void ListaInstalacionesScreen::_pintarCuerpo()
{
    // The cards are updated and not recreated, so their colour and number animations run on from
    // the previous state.
    for (int k = 0; k < _resumenes.size(); ++k) {
        const Filtro f = filtros[static_cast<size_t>(k)];
        _resumenes[k]->actualizar(f == _filtro, total(f));
    }
    while (QLayoutItem* item = _cuerpo->takeAt(0)) {
        // Deletion is deferred because this can run inside a signal of a widget being removed:
        // pressing the retry button starts a load, which repaints at once. Hiding it first keeps
        // the old widget from showing over the new ones until the event loop deletes it.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands over the layout item, and deleting it does not delete the widget it
        // refers to.
        delete item;
    }
    if (cargando()) {
        _cuerpo->addWidget(ListaInstalacionesInterno::rotulo(u"Cargando…"_s, 13, Tokens::textoTenue), 0,
                           Qt::AlignCenter);
        return;
    }
    // A failed reload shows this message even though the controller still has the earlier rows;
    // the next load clears the error as it starts, which brings them back.
    if (error()) {
        auto* caja = new QWidget;
        auto* v = new QVBoxLayout(caja);
        v->addWidget(glifo(IconoMaterial(0xe2c1), 40, Tokens::textoTenue), 0, Qt::AlignCenter);
        v->addWidget(ListaInstalacionesInterno::rotulo(u"No se pudieron cargar las instalaciones"_s, 14,
                                                       Tokens::textoMedio),
                     0, Qt::AlignCenter);
        auto* reintentar = new QPushButton(u"Reintentar"_s);
        connect(reintentar, &QPushButton::clicked, this, [this] { cargar(); });
        v->addWidget(reintentar, 0, Qt::AlignCenter);
        _cuerpo->addWidget(caja);
        return;
    }
    const auto lista = filtradas();
    if (lista.isEmpty()) {
        auto* caja = new QWidget;
        auto* v = new QVBoxLayout(caja);
        v->addWidget(glifo(iconoFiltro(_filtro), 40, Tokens::textoVacio), 0, Qt::AlignCenter);
        auto* t = ListaInstalacionesInterno::rotulo(textoVacio(), 14, Tokens::textoTenue);
        t->setObjectName(u"textoVacio"_s);
        v->addWidget(t, 0, Qt::AlignCenter);
        _cuerpo->addWidget(caja);
        return;
    }
    for (int i = 0; i < lista.size(); ++i) {
        const Item& item = lista[i];
        // The row's action outlives this list, so it captures its own copy of the card and not a
        // reference into `lista`.
        const Tarjeta tarjeta = item.tarjeta;
        auto* fila = new ListaInstalacionesInterno::FilaInstalacion(static_cast<int>(i),
                                                                    [this, tarjeta] { abrir(tarjeta); });
        // The filter is part of the name, so the same installation has a different one under each
        // filter: id 12 under the filter with value 1 is `fila_1_12`. A card without id uses 0.
        const QString clave = u"fila_%1_%2"_s.arg(static_cast<int>(_filtro)).arg(tarjeta.id().value_or(0));
        fila->setObjectName(clave);
        fila->setProperty("indice", i);
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(12, 10, 12, 10);
        h->setSpacing(12);
        const QRgb color = colorEstado(tarjeta);
        auto* cuadro = glifo(tarjeta.baja() ? IconoMaterial(0xe149) : Iconos::edificio, 22, color);
        cuadro->setFixedSize(44, 44);
        cuadro->setAlignment(Qt::AlignCenter);
        cuadro->setStyleSheet(u"color: %1; background: %2; border-radius: 12px;"_s.arg(
            Tokens::css(color), Tokens::css(Tokens::conAlfa(color, 0.12).rgba())));
        h->addWidget(cuadro);
        auto* medio = new QVBoxLayout;
        auto* nombre = new TextoFundido(
            tarjeta.nombre(), Tokens::fuente(14.5, 700),
            QColor::fromRgba(tarjeta.baja() ? Tokens::textoApagado : Tokens::textoFuerte), 0);
        nombre->setObjectName(u"nombreInstalacion"_s);
        medio->addWidget(nombre);
        auto* datos = new QHBoxLayout;
        datos->setSpacing(6);
        if (const QString cliente = tarjeta.cliente().value_or(QString()); !cliente.isEmpty())
            datos->addWidget(ListaInstalacionesInterno::rotulo(cliente, 12, Tokens::textoTenue));
        // 1 gives `1 enlace` and 5 gives `5 enlaces`, both in red, while 0 gives `0 enlaces` in
        // the muted style with its own icon.
        if (item.enlaces == 1)
            datos->addWidget(etiquetaPequena(IconoMaterial(0xe157), u"1 enlace"_s, false));
        else
            datos->addWidget(
                etiquetaPequena(item.enlaces == 0 ? IconoMaterial(0xe16f) : IconoMaterial(0xe157),
                                QString::number(item.enlaces) + u" enlaces"_s, item.enlaces == 0));
        // One missing coordinate is enough for the label, since a position needs both.
        if (!tarjeta.latitud() || !tarjeta.longitud())
            datos->addWidget(etiquetaPequena(IconoMaterial(0xe0c7), u"Sin ubicación"_s, true));
        datos->addStretch(1);
        medio->addLayout(datos);
        // The stretch makes the text column take all the spare width, which pushes the reserved 32
        // px against the right margin, exactly under the painted disc.
        h->addLayout(medio, 1);
        // El chevrón y su disco los pinta la fila.
        h->addSpacing(32);
        _cuerpo->addWidget(fila);
    }
}
