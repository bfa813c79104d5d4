/*
 * Draws and drives the side menu. A model built from the tabs and the open groups supplies the
 * rows, and one button is created per row in the same order, so both lists are read with the same
 * index. Changes of selection, group or width start animations; their steps lay the rows out again
 * or repaint, and the container behind the buttons reads the same values to draw the group cards
 * and the selection lens. Clicks and wheel steps only emit signals, and the selection moves when
 * the owner answers with setIndiceActual.
 */
#include "MenuLateral.h"

#include "SombraBorde.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "TokensNavegacion.h"

#include "Plataforma/Activos.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace MenuLateralInterno {

using namespace Tokens;

// Árbol que une las entradas de un grupo abierto (filas a 42 px).
void pintarArbolGrupo(QPainter& p, QSizeF tamano, double v, int n, int k, bool mostrarArbol)
{
    // An empty or fully closed group draws nothing, which also keeps y(n - 1) below from being
    // asked for row -1.
    if (n <= 0 || v <= 0)
        return;
    const double pr = qMin(v, 1.0);
    // Height, inside the card, at which branch i meets its row. Fully open (v = 1), rows 0 and 1
    // fall at 76 and 118, 42 px apart; at v = 0.5 they fall at 66.5 and 87.5.
    auto y = [v](int i) { return (42.0 * i + 19.0) * v + 57.0; };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(conAlfa(negro, 0.05 * pr), 1));
    p.drawLine(QPointF(14, 55), QPointF(tamano.width() - 14, 55));
    if (mostrarArbol) {
        p.setPen(QPen(conAlfa(negro, 0.13 * pr), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath arbol;
        arbol.moveTo(30, 44);
        // The trunk ends 7 px above the last row because the curve of that last branch covers the
        // remaining corner.
        arbol.lineTo(30, y(n - 1) - 7);
        for (int i = 0; i < n; ++i) {
            arbol.moveTo(30, y(i) - 7);
            arbol.quadTo(QPointF(30, y(i)), QPointF(37, y(i)));
        }
        p.drawPath(arbol);
        // k is the place of the current tab within the group, or -1 when it is elsewhere. The red
        // path is drawn after the grey tree so that it covers the stretch from the header to that
        // row.
        if (k >= 0 && k < n) {
            p.setPen(QPen(conAlfa(rojoMarca, 0.75 * pr), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath camino;
            camino.moveTo(30, 44);
            camino.lineTo(30, y(k) - 7);
            camino.quadTo(QPointF(30, y(k)), QPointF(37, y(k)));
            p.drawPath(camino);
            p.setPen(Qt::NoPen);
            p.setBrush(conAlfa(rojoMarca, pr));
            p.drawEllipse(QPointF(36, y(k)), 2.4, 2.4);
        }
    }
    p.restore();
}

// Una fila del menú: icono, etiqueta, barra de selección y, en las cabeceras, la flecha del grupo.
class SidebarButton : public QWidget
{
public:
    // A header also carries its group in item, so _enGrupo needs the esCabecera test; without it
    // headers would be indented and get the smaller icon of the child rows.
    SidebarButton(int posicion, const NavItem& item, bool esCabecera, Animacion* entrada,
                  std::function<void()> alPulsar, QWidget* padre)
        : QWidget(padre), _posicion(posicion), _icono(item.icono), _iconoActivo(item.iconoActivo),
          _etiqueta(item.etiqueta), _cabecera(esCabecera), _enGrupo(!esCabecera && item.grupo.has_value()),
          _entrada(entrada), _alPulsar(std::move(alPulsar)), _encima(new Animacion(200ms, this)),
          _escalaEncima(new Animacion(220ms, this)), _seleccion(new Animacion(260ms, this)),
          _flecha(new Animacion(260ms, this))
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setToolTip(_etiqueta);
        setToolTipDuration(-1);
        _encima->setCurva(Curva::salidaCubica());
        _escalaEncima->setCurva(Curva::salidaAtras());
        _flecha->setCurva(Curva::salidaAtras());
        for (Animacion* a : {_encima, _escalaEncima, _seleccion, _flecha})
            connect(a, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        // The entry animation belongs to the menu and is shared by the rows. With this button as
        // receiver, the connection disappears when reconstruirFilas deletes the button.
        connect(_entrada, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }

    bool cabecera() const { return _cabecera; }
    void setSeleccionado(bool s, bool animar)
    {
        // setIndiceActual goes through all the rows on each call, so a row whose state has not
        // changed leaves here and does not start its animation again.
        if (s == _seleccionado && animar)
            return;
        _seleccionado = s;
        if (animar)
            s ? _seleccion->adelante() : _seleccion->atras();
        else
            _seleccion->setValor(s ? 1 : 0);
    }
    void setAbierto(bool abierto) { abierto ? _flecha->adelante() : _flecha->atras(); }
    void setRellenoArriba(double r)
    {
        _rellenoArriba = r;
        update();
    }
    void pulsar()
    {
        if (_alPulsar)
            _alPulsar();
    }

protected:
    void enterEvent(QEnterEvent*) override
    {
        _encima->adelante();
        _escalaEncima->adelante();
    }
    void leaveEvent(QEvent*) override
    {
        _encima->atras();
        _escalaEncima->atras();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The release reaches the widget that took the press even if the pointer has moved away,
        // so this test lets the user cancel by dragging off the row.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            pulsar();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Entrada escalonada: aparece y entra desde el 15 % de su ancho por la izquierda.
        const double s = qMin(0.6, 0.08 * _posicion);
        // Row 0 uses the stretch 0 to 0.5 of the shared animation and row 3 uses 0.24 to 0.74.
        // From row 8 on the start is held at 0.6 and the end at 1, so a long menu still finishes
        // with the animation.
        const double e = Curva::intervalo(s, qMin(1.0, 0.5 + s), Curva::salidaCubica())(_entrada->valor());
        p.setOpacity(e);
        p.translate(-(1 - e) * 0.15 * width(), 0);

        // The lowest 4 px stay unpainted as the gap between rows, but they are part of the widget
        // and still take clicks.
        const QRectF caja(0, _rellenoArriba, width(), height() - 4 - _rellenoArriba);
        // Rows of a folding group shrink towards zero height; below this size there is no box left
        // to draw in.
        if (caja.height() <= 1)
            return;
        // A selected row gets no hover background, since the lens of the container already shows
        // behind it.
        const double h = _seleccionado ? 0 : _encima->valorCurvado();
        if (h > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(conAlfa(negro, 0.04 * h));
            p.drawRoundedRect(caja, 10, 10);
        }
        const QColor color = _seleccionado ? QColor::fromRgba(rojoMarca)
                                           : mezclar(TokensNavegacion::iconoReposo,
                                                     TokensNavegacion::iconoEncima, _encima->valorCurvado());
        const double tamIcono = _enGrupo ? 18 : 22;
        const double escala = _seleccionado ? 1.08 : 1 + 0.04 * _escalaEncima->valorCurvado();
        const IconoMaterial icono = _seleccionado ? _iconoActivo : _icono;

        // The width decides here, not the collapsed flag, so the text goes away partway through
        // the animation. A row measures the menu width minus 1 px of border and 24 px of margins:
        // 59 when collapsed (84) and 235 when expanded (260).
        if (width() < 70) {
            const double t = qMin(tamIcono, caja.width() - 8) * escala;
            icono.pintar(p, caja, t, color, _seleccionado);
            return;
        }
        double x = caja.left() + 14 + (_enGrupo ? 22 : 0);
        // Bar and content move with the same value: at 0.5 the bar is 1.5 px wide and the icon and
        // text have shifted 6.5 of their 13 px.
        const double barra = 3 * _seleccion->valor();
        if (barra > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(rojoMarca));
            p.drawRoundedRect(QRectF(x, caja.center().y() - 11, barra, 22), 2, 2);
        }
        x += (3 + 10) * _seleccion->valor();
        icono.pintar(p, QRectF(x, caja.center().y() - tamIcono / 2, tamIcono, tamIcono), tamIcono * escala,
                     color, _seleccionado);
        x += tamIcono + 12;
        const QFont f = _seleccionado ? fuente(14, 600, 0.2) : fuente(14, 500);
        // Headers give up 24 px more so that a long label is cut before the 20 px arrow.
        const double derecha = caja.right() - 14 - (_cabecera ? 24 : 0);
        p.setPen(color);
        p.setFont(f);
        const QFontMetricsF m(f);
        p.drawText(QRectF(x, caja.top(), derecha - x, caja.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   m.elidedText(_etiqueta, Qt::ElideRight, derecha - x));
        if (_cabecera) {
            const QRectF flecha(caja.right() - 14 - 20, caja.center().y() - 10, 20, 20);
            p.save();
            // Moving the origin to the centre of the arrow and back makes it turn on itself: 0
            // degrees when closed, 180 when open.
            p.translate(flecha.center());
            p.rotate(180 * _flecha->valorCurvado());
            p.translate(-flecha.center());
            Iconos::expandir.pintar(p, flecha, 20, color);
            p.restore();
        }
    }

private:
    int _posicion;
    IconoMaterial _icono, _iconoActivo;
    QString _etiqueta;
    bool _cabecera;
    bool _enGrupo;
    Animacion* _entrada;
    std::function<void()> _alPulsar;
    Animacion* _encima;
    Animacion* _escalaEncima;
    Animacion* _seleccion;
    Animacion* _flecha;
    bool _seleccionado = false;
    double _rellenoArriba = 0;
};

// Logo del menú: grande expandido, redondo contraído; crece un poco con el puntero encima.
class AnimatedLogo : public QWidget
{
public:
    AnimatedLogo(std::function<void()> alPulsar, QWidget* padre)
        : QWidget(padre), _alPulsar(std::move(alPulsar)), _encima(new Animacion(220ms, this))
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        _encima->setCurva(Curva::salidaCubica());
        connect(_encima, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        _grande = QImage(Activos::ruta(u"lib/assets/logo8.png"_s));
        _redondo = QImage(Activos::ruta(u"lib/assets/logovelmora.png"_s));
        setColapsado(false);
    }
    void setColapsado(bool c)
    {
        _colapsado = c;
        // Both states add up to 120 px (44 + 76 and 80 + 40), so the rows below do not jump when
        // the menu collapses. Changing one sum without the other would move them.
        setFixedHeight(c ? 44 + 2 * 38 : 80 + 2 * 20);
        update();
    }
    void pulsar()
    {
        if (_alPulsar)
            _alPulsar();
    }

protected:
    void enterEvent(QEnterEvent*) override { _encima->adelante(); }
    void leaveEvent(QEvent*) override { _encima->atras(); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            pulsar();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF tam = _colapsado ? QSizeF(44, 44) : QSizeF(60, 80);
        const QRectF caja(QPointF((width() - tam.width()) / 2, (height() - tam.height()) / 2), tam);
        const double escala = 1 + 0.04 * _encima->valorCurvado();
        p.translate(caja.center());
        p.scale(escala, escala);
        p.translate(-caja.center());
        // The replacement works in one direction: collapsed without the round image uses the large
        // one, while expanded without the large one goes on to the drawn disc.
        const QImage& imagen = _colapsado ? (_redondo.isNull() ? _grande : _redondo) : _grande;
        if (!imagen.isNull()) {
            const QSizeF ajustado = QSizeF(imagen.size()).scaled(tam, Qt::KeepAspectRatio);
            p.drawImage(
                QRectF(caja.center() - QPointF(ajustado.width() / 2, ajustado.height() / 2), ajustado),
                imagen);
            return;
        }
        // Sin imagen: el disco de marca con la inicial.
        const double d = qMin(tam.width(), tam.height());
        const QRectF disco(caja.center() - QPointF(d / 2, d / 2), QSizeF(d, d));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(rojoMarca));
        p.drawEllipse(disco);
        p.setPen(QColor::fromRgba(blanco));
        p.setFont(fuente(d * 0.5, 800));
        p.drawText(disco, Qt::AlignCenter, u"V"_s);
    }

private:
    std::function<void()> _alPulsar;
    Animacion* _encima;
    QImage _grande, _redondo;
    bool _colapsado = false;
};

// Contenedor de las filas: pinta detrás las tarjetas de grupo y el indicador.
class ContenedorFilas : public QWidget
{
public:
    ContenedorFilas(MenuLateral* menu, QWidget* padre) : QWidget(padre), _menu(menu) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Qt paints a parent before its children, so what is drawn here stays behind the row
        // buttons.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ModeloMenuLateral& modelo = _menu->modelo();
        const auto& filas = modelo.filas();
        // 1. Tarjeta de cada grupo, en la cima de su cabecera.
        for (int i = 0; i < int(filas.size()); ++i) {
            if (!filas[size_t(i)].esCabecera() || !filas[size_t(i)].grupo)
                continue;
            const QString grupo = filas[size_t(i)].grupo->etiqueta;
            const double v = _menu->aperturaGrupo(grupo);
            const auto arriba = modelo.arribaDeFila(i);
            if (v <= 0 || !arriba)
                continue;
            const std::vector<int> pestanas = modelo.pestanasDeGrupo(grupo);
            const int n = int(pestanas.size());
            // With two tabs, a fully open card starts at the top of its header and is 142 px high;
            // at v = 0.5 it starts 2.5 px higher and is 100 px high. The formula has to agree with
            // the row heights in colocarFilas, or the card and its rows would drift apart.
            const QRectF tarjeta(7, *arriba + 5 * v - 5, width() - 14, n * 42 * v + 58);
            p.save();
            p.setOpacity(qBound(0.0, v, 1.0));
            EfectoTarjeta::sombra(p, tarjeta, v);
            p.setPen(QPen(QColor::fromRgba(bordeTarjeta), 1));
            p.setBrush(QColor::fromRgba(blanco));
            p.drawRoundedRect(tarjeta, 14, 14);
            // Stays at -1 when the current tab belongs to another group or to none, and then the
            // tree has no red path.
            int k = -1;
            for (int j = 0; j < n; ++j) {
                if (pestanas[size_t(j)] == _menu->indiceActual())
                    k = j;
            }
            // pintarArbolGrupo works in coordinates relative to the corner of the card.
            p.translate(tarjeta.topLeft());
            pintarArbolGrupo(p, tarjeta.size(), v, n, k, !_menu->colapsado());
            p.restore();
        }
        // 2. Indicador: lente de radio 10 teñida de rojo de marca.
        const QRectF lente(12, _menu->indicadorArriba(), width() - 24, _menu->indicadorAlto());
        QLinearGradient tinte(lente.topLeft(), lente.bottomLeft());
        tinte.setColorAt(0, conAlfa(rojoMarca, 0.10));
        tinte.setColorAt(1, conAlfa(rojoMarca, 0.06));
        p.setPen(QPen(QColor::fromRgba(TokensNavegacion::bordeTarjetaTenida), 1));
        p.setBrush(tinte);
        p.drawRoundedRect(lente, 10, 10);
    }

private:
    struct EfectoTarjeta
    {
        static void sombra(QPainter& p, const QRectF& r, double v)
        {
            // Three translucent rectangles, from the widest to the narrowest, overlap so that the
            // centre is darker than the rim. With d = 9, 6 and 3 they extend 5 and 2 px beyond the
            // card and then 1 px inside it, moved down by 6 * v.
            p.setPen(Qt::NoPen);
            for (int i = 3; i >= 1; --i) {
                const double d = i * 3.0;
                p.setBrush(conAlfa(negro, 0.03 * v));
                p.drawRoundedRect(r.translated(0, 6 * v).adjusted(-d + 4, -d + 4, d - 4, d - 4), 14 + d,
                                  14 + d);
            }
        }
    };
    MenuLateral* _menu;
};

} // namespace MenuLateralInterno

MenuLateral::MenuLateral(QWidget* padre)
    : QWidget(padre), _modelo(std::make_unique<ModeloMenuLateral>(std::vector<NavItem>{}, QSet<QString>{})),
      _indicador(new Animacion(300ms, this)), _altoIndicador(new Animacion(320ms, this)),
      _entrada(new Animacion(600ms, this)), _ancho(new Animacion(320ms, this))
{
    using namespace MenuLateralInterno;
    setFixedWidth(anchoExpandido);
    _columna = new QVBoxLayout(this);
    // The free pixel on the right leaves the border line from paintEvent uncovered.
    _columna->setContentsMargins(0, 0, 1, 0);
    _columna->setSpacing(0);
    _logo = new AnimatedLogo([this] { emit navegar(0); }, this);
    _columna->addWidget(_logo);

    auto* zona = new QWidget(this);
    auto* zonaColumna = new QVBoxLayout(zona);
    zonaColumna->setContentsMargins(0, 0, 0, 0);
    _desplazable = new QScrollArea(zona);
    _desplazable->setFrameShape(QFrame::NoFrame);
    _desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _desplazable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _desplazable->viewport()->setAutoFillBackground(false);
    // colocarFilas sets the size of the container by hand, so the scroll area must not resize it.
    _desplazable->setWidgetResizable(false);
    _contenedor = new ContenedorFilas(this, nullptr);
    _desplazable->setWidget(_contenedor);
    _contenedor->setAutoFillBackground(false);
    _desplazable->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    _desplazable->viewport()->installEventFilter(this);
    zonaColumna->addWidget(_desplazable);
    _sombraFilas = new SombraBorde(true, zona);
    _columna->addWidget(zona, 1);
    _columna->addSpacing(6);

    // The starting values are set before the connections below, so building the menu does not emit
    // anchoCambiado.
    _indicador->setValor(ModeloMenuLateral::rellenoLista);
    _altoIndicador->setCurva(Curva::salidaCubica());
    _altoIndicador->setValor(1);
    _ancho->setCurva(Curva::salidaAtras());
    _ancho->setValor(1);
    connect(_indicador, &Animacion::cambiado, _contenedor, qOverload<>(&QWidget::update));
    connect(_altoIndicador, &Animacion::cambiado, _contenedor, qOverload<>(&QWidget::update));
    connect(_ancho, &Animacion::cambiado, this, [this] {
        const int ancho = anchoAnimado();
        // The widget is kept at 1 px or more, while the signal carries the animated width without
        // that limit.
        setFixedWidth(qMax(1, ancho));
        emit anchoCambiado(ancho);
    });
}

MenuLateral::~MenuLateral() = default;

void MenuLateral::setItems(std::vector<NavItem> items)
{
    _items = std::move(items);
    _modelo = std::make_unique<ModeloMenuLateral>(_items, _abiertos);
    reconstruirFilas();
    // reconstruirFilas has already sent the lens to its place with the spring, through
    // setIndiceActual; this call sets the position directly, because a new list of tabs should not
    // look like a move by the user.
    moverIndicador(false);
}

void MenuLateral::setIndiceActual(int indice)
{
    // This does not emit navegar, so the owner can call it from its handler of that signal without
    // causing a loop.
    _indiceActual = indice;
    for (int i = 0; i < int(_botones.size()); ++i) {
        const auto& fila = _modelo->filas()[size_t(i)];
        // A header has no index of its own, so the model decides whether it stands for the current
        // tab.
        const bool seleccionado = fila.indice ? *fila.indice == indice : _modelo->esFilaDe(fila, indice);
        _botones[size_t(i)]->setSeleccionado(seleccionado, true);
    }
    moverIndicador(true);
    _contenedor->update();
}

void MenuLateral::setGruposAbiertos(QSet<QString> abiertos)
{
    // The union is taken before _abiertos is replaced, so groups that close are animated as well.
    // Going from {A} to {B}, A runs backwards and B forwards.
    QSet<QString> todos = abiertos + _abiertos;
    _abiertos = std::move(abiertos);
    // Only the model is replaced and the buttons stay, which requires the same rows in the same
    // order whichever groups are open.
    _modelo = std::make_unique<ModeloMenuLateral>(_items, _abiertos);
    for (const QString& grupo : std::as_const(todos)) {
        Animacion* a = animacionGrupo(grupo);
        _abiertos.contains(grupo) ? a->adelante() : a->atras();
    }
    for (int i = 0; i < int(_botones.size()); ++i) {
        const auto& fila = _modelo->filas()[size_t(i)];
        if (fila.esCabecera() && fila.grupo)
            _botones[size_t(i)]->setAbierto(_abiertos.contains(fila.grupo->etiqueta));
    }
    // In the new model the current tab may correspond to another row, so the marks and the lens
    // are worked out again with the same index.
    setIndiceActual(_indiceActual);
}

void MenuLateral::setColapsado(bool colapsado)
{
    if (colapsado == _colapsado)
        return;
    _colapsado = colapsado;
    // The width on screen has to be read before _anchoHasta changes and the animation restarts,
    // since anchoAnimado depends on both. A change of direction at 150 px then continues from 150
    // without a jump.
    _anchoDesde = anchoAnimado();
    _anchoHasta = colapsado ? anchoColapsado : anchoExpandido;
    _ancho->adelante(0.0);
    _logo->setColapsado(colapsado);
    _contenedor->update();
}

int MenuLateral::anchoAnimado() const
{
    // From 260 to 84, a curved value of 0.5 gives 172.
    return qRound(_anchoDesde + (_anchoHasta - _anchoDesde) * _ancho->valorCurvado());
}

void MenuLateral::reproducirEntrada()
{
    _entrada->adelante();
}

void MenuLateral::setPie(QWidget* pie)
{
    // Without this return, passing the current footer again would delete it and then insert the
    // destroyed widget.
    if (_pie == pie)
        return;
    // The QPointer is null if the footer was destroyed elsewhere, and deleting null does nothing.
    // Passing null to setPie therefore just removes the footer.
    delete _pie;
    _pie = pie;
    if (_pie) {
        _pie->setParent(this);
        // The last item of the column is the 6 px space, and the footer goes before it. With logo,
        // rows and space there are three items, so it enters at position 2.
        _columna->insertWidget(_columna->count() - 1, _pie);
        _pie->show();
    }
}

Animacion* MenuLateral::animacionGrupo(const QString& grupo)
{
    // Animations are created on first use and kept by group label for the life of the menu, so
    // rebuilding the rows does not lose an opening in progress.
    auto it = _ctrlsGrupo.find(grupo);
    if (it != _ctrlsGrupo.end())
        return it->second;
    auto* a = new Animacion(260ms, this);
    a->setCurva(Curva::salidaCubica());
    a->setCurvaInversa(Curva::entradaCubica());
    // A group that had no animation yet starts at its final state, so it appears already open or
    // closed and does not unfold.
    a->setValor(_abiertos.contains(grupo) ? 1 : 0);
    connect(a, &Animacion::cambiado, this, [this] {
        colocarFilas();
        _contenedor->update();
    });
    _ctrlsGrupo.emplace(grupo, a);
    return a;
}

double MenuLateral::aperturaGrupo(const QString& grupo) const
{
    const auto it = _ctrlsGrupo.find(grupo);
    // Being const, this cannot create the animation; a group without one counts as fully open or
    // fully closed.
    if (it == _ctrlsGrupo.end())
        return _abiertos.contains(grupo) ? 1 : 0;
    return it->second->valorCurvado();
}

void MenuLateral::reconstruirFilas()
{
    using namespace MenuLateralInterno;
    for (SidebarButton* b : _botones)
        delete b;
    _botones.clear();
    const auto& filas = _modelo->filas();
    for (int i = 0; i < int(filas.size()); ++i) {
        const auto& fila = filas[size_t(i)];
        SidebarButton* boton;
        if (fila.esCabecera()) {
            // The header is presented as a tab with the icons and label of its group, so one
            // button class serves both kinds of row.
            const NavItem cabecera{fila.grupo->icono, fila.grupo->iconoActivo, fila.grupo->etiqueta,
                                   fila.grupo};
            // The label is copied for the lambda because setGruposAbiertos replaces the model, and
            // fila with it, while the button lives on.
            const QString grupo = fila.grupo->etiqueta;
            boton = new SidebarButton(
                i, cabecera, true, _entrada, [this, grupo] { emit alternarGrupo(grupo); }, _contenedor);
            boton->setObjectName(u"sidebar_grupo_"_s + grupo);
            animacionGrupo(grupo);
            boton->setAbierto(_abiertos.contains(grupo));
        } else {
            const int indice = *fila.indice;
            boton = new SidebarButton(
                i, _items[size_t(indice)], false, _entrada, [this, indice] { emit navegar(indice); },
                _contenedor);
            boton->setObjectName(u"sidebar_"_s + QString::number(indice));
        }
        boton->show();
        _botones.push_back(boton);
    }
    colocarFilas();
    setIndiceActual(_indiceActual);
}

void MenuLateral::colocarFilas()
{
    using namespace MenuLateralInterno;
    const auto& filas = _modelo->filas();
    const int ancho = qMax(1, _desplazable->viewport()->width());
    // The position accumulates with decimals and is rounded only for each geometry, so rounding
    // errors do not add up down the list.
    double y = ModeloMenuLateral::rellenoLista;
    for (int i = 0; i < int(filas.size()) && i < int(_botones.size()); ++i) {
        const auto& fila = filas[size_t(i)];
        SidebarButton* boton = _botones[size_t(i)];
        double alto = ModeloMenuLateral::alto(fila) + ModeloMenuLateral::espacioBajoFila;
        if (fila.esCabecera()) {
            const double v = aperturaGrupo(fila.grupo->etiqueta);
            // Padding and height grow by the same 5 * v, so the painted box keeps its size and
            // only moves down inside the card.
            boton->setRellenoArriba(5 * v);
            alto += 5 * v;
        } else if (fila.grupo) {
            // Las filas del grupo se pliegan con su apertura; la última deja 5 px debajo.
            const double v = aperturaGrupo(fila.grupo->etiqueta);
            const bool ultima = i + 1 >= int(filas.size()) || !filas[size_t(i) + 1].grupo ||
                                filas[size_t(i) + 1].esCabecera();
            alto = alto * v;
            // A row open by 1 % or less is hidden, so it neither paints nor takes clicks.
            boton->setVisible(v > 0.01);
            boton->setGeometry(12, qRound(y), ancho - 24, qMax(0, qRound(alto)));
            y += alto + (ultima ? 5 * v : 0);
            continue;
        }
        boton->setGeometry(12, qRound(y), ancho - 24, qRound(alto));
        y += alto;
    }
    // The container fills at least the viewport, even with few rows, and grows beyond it when the
    // list has to scroll.
    _contenedor->resize(ancho,
                        qMax(qCeil(y + ModeloMenuLateral::rellenoLista), _desplazable->viewport()->height()));
}

void MenuLateral::moverIndicador(bool conResorte)
{
    const double destino = _modelo->indicadorArriba(_indiceActual);
    if (conResorte)
        _indicador->animarConResorte(Resorte{1, 300, 24}, destino);
    else
        _indicador->setValor(destino);
    const double alto = _modelo->indicadorAlto(_indiceActual);
    if (alto != _altoHasta) {
        // The height on screen is saved before the target changes, because indicadorAlto uses
        // both; a new target halfway through continues from what is visible. An equal target
        // leaves the current run alone.
        _altoDesde = indicadorAlto();
        _altoHasta = alto;
        if (conResorte)
            _altoIndicador->adelante(0.0);
        else
            _altoIndicador->setValor(1);
    }
}

double MenuLateral::indicadorArriba() const
{
    return _indicador->valor();
}

double MenuLateral::indicadorAlto() const
{
    // Going from 48 to 40, a curved value of 0.5 gives 44.
    return _altoDesde + (_altoHasta - _altoDesde) * _altoIndicador->valorCurvado();
}

bool MenuLateral::filasCaben() const
{
    return _modelo->altoTotal() <= _desplazable->viewport()->height();
}

QWidget* MenuLateral::filaDe(int indice) const
{
    const auto& filas = _modelo->filas();
    for (int i = 0; i < int(filas.size()) && i < int(_botones.size()); ++i) {
        // A header has an empty index, which does not equal any number, so only tab rows match. A
        // tab without a row ends in nullptr.
        if (filas[size_t(i)].indice == indice)
            return _botones[size_t(i)];
    }
    return nullptr;
}

QWidget* MenuLateral::cabeceraDe(const QString& grupo) const
{
    const auto& filas = _modelo->filas();
    for (int i = 0; i < int(filas.size()) && i < int(_botones.size()); ++i) {
        if (filas[size_t(i)].esCabecera() && filas[size_t(i)].grupo->etiqueta == grupo)
            return _botones[size_t(i)];
    }
    return nullptr;
}

QWidget* MenuLateral::logo() const
{
    return _logo;
}

bool MenuLateral::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _desplazable->viewport()) {
        if (evento->type() == QEvent::Resize) {
            // The row width comes from the viewport, so a change in its size requires placing the
            // rows again.
            colocarFilas();
            // The shadow is outside the layout: it is placed by hand over the top 10 px and raised
            // so that the scroll area does not cover it.
            _sombraFilas->setGeometry(0, 0, _desplazable->width(), 10);
            _sombraFilas->raise();
        } else if (evento->type() == QEvent::Wheel) {
            // Con las filas a la vista, la rueda pasa de pestaña; si no caben, desplaza.
            if (!filasCaben())
                return false;
            const auto* rueda = static_cast<QWheelEvent*>(evento);
            if (const auto destino = _modelo->pasoRueda(_indiceActual, rueda->angleDelta().y()))
                emit navegar(*destino);
            // The event is consumed even when there is no tab to move to, so the scroll area does
            // not act on it.
            return true;
        }
    }
    return false;
}

void MenuLateral::resizeEvent(QResizeEvent*)
{
    // The width animation arrives here through setFixedWidth, so the rows follow the menu while it
    // collapses or expands.
    colocarFilas();
}

void MenuLateral::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(Tokens::blanco));
    p.fillRect(QRectF(width() - 1, 0, 1, height()), QColor::fromRgba(Tokens::bordeTarjeta));
}
