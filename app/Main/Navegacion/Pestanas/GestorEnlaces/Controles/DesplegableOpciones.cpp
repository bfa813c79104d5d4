/*
 * Paints a drop-down field and manages its menu, which is built on opening and destroyed on
 * closing. The menu is a layer over the whole window that holds a card, a scroll area and one row
 * per option; the rows read their state straight from the field. Mouse and keyboard both end in
 * resaltar and elegir, and elegir stores the value, calls the callback and then closes. One
 * animation drives the opening and closing through colocarMenu, and the layer is removed when
 * closing ends. While the menu is open the keyboard focus stays on the field.
 */
#include "DesplegableOpciones.h"

#include "Vivo/Controles/ComponentesControles.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Kit/Tokens.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/TokensDetalle.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Vivo/Controles/TokensControles.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace DesplegableOpcionesInterno {

constexpr IconoMaterial chevron{0xe5cf}; // expand_more

// Capa transparente sobre toda la ventana: un toque fuera del menú lo cierra.
class CapaDesplegable : public QWidget
{
public:
    CapaDesplegable(DesplegableOpciones* campo, QWidget* ventana) : QWidget(ventana), _campo(campo)
    {
        setObjectName(u"capaDesplegable"_s);
        // Takes the window's full rect here; colocarMenu keeps it equal to the window from then
        // on.
        setGeometry(ventana->rect());
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        if (_campo)
            _campo->cerrar();
    }

private:
    // The layer is a child of the window, not of the field, and lives on for a moment after
    // quitarMenu until its deferred deletion, so it cannot assume the field is there.
    QPointer<DesplegableOpciones> _campo;
};

// Tarjeta blanca del menú.
class TarjetaMenu : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(TokensDetalle::bordeTarjeta), 1));
        p.setBrush(QColor::fromRgba(Tokens::blanco));
        // The half pixel inset puts the 1 pixel border on whole pixels, so it looks sharp and is
        // not cut at the edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

} // namespace DesplegableOpcionesInterno

// Fila de una opción del menú.
class FilaOpcionDesplegable : public QWidget
{
public:
    // Rows are created in abrir after _resaltada has been set, so the starting row appears
    // highlighted at once, without a fade.
    FilaOpcionDesplegable(DesplegableOpciones* campo, int indice, QWidget* padre)
        : QWidget(padre), _campo(campo), _indice(indice),
          _resalte(new Animacion(DesplegableOpciones::duracionResalte, this))
    {
        // The 2 pixels taken off come back as the spacing of the layout, so each row still takes
        // up altoFila in the list. desplazamientoPara and altoMenu count on that.
        setFixedHeight(DesplegableOpciones::altoFila - 2);
        // Without mouse tracking, move events would arrive only with a button held down and
        // hovering would not highlight the row.
        setMouseTracking(true);
        setCursor(Qt::PointingHandCursor);
        setObjectName(u"filaOpcion_"_s + QString::number(indice));
        _resaltada = campo->_resaltada == indice;
        _resalte->setValor(_resaltada ? 1 : 0);
        connect(_resalte, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }

    // El fondo del resalte se funde en 120 ms.
    void fijarResaltada(bool resaltada)
    {
        // resaltar calls this on all the rows, so the ones that do not change must leave here
        // without touching their fade.
        if (resaltada == _resaltada)
            return;
        _resaltada = resaltada;
        moverA(_resalte, resaltada ? 1 : 0, DesplegableOpciones::duracionResalte);
    }
    int indice() const { return _indice; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!_campo)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Entra con el menú, deslizándose desde el lado del campo y fundiéndose.
        const double entrada = DesplegableOpciones::entradaFila(_indice, _campo->aperturaMenu());
        p.setOpacity(entrada);
        // The shift starts on the side of the field: downwards if the menu is above it, upwards if
        // it is below. With a height of 40 and entrada at 0.5 the row is 4 pixels away from its
        // place.
        p.translate(0, (_campo->_arriba ? 1 : -1) * (1 - entrada) * 0.2 * height());
        const auto& opcion = _campo->_opciones[_indice];
        // Comparing indexes instead of values marks at most one row, even if two options match the
        // same value.
        const bool elegida = DesplegableOpciones::indiceDe(_campo->_opciones, _campo->_elegido) == _indice;
        const bool actual = DesplegableOpciones::indiceDe(_campo->_opciones, _campo->_actual) == _indice;
        if (const double r = _resalte->valor(); r > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(TokensControles::filaResaltada, r));
            p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 0), 8, 8);
        }
        double x = 12;
        if (elegida) {
            const double escala = _campo->escalaVisto(_indice);
            p.save();
            // The origin goes to the centre of the tick, so it grows from its middle and not from
            // a corner.
            p.translate(x + 10, height() / 2.0);
            p.scale(escala, escala);
            p.setFont(IconoMaterial::fuente(18));
            p.setPen(QColor::fromRgba(Tokens::rojoMarca));
            p.drawText(QRectF(-10, -height() / 2.0, 20, height()), Qt::AlignCenter,
                       QString(QChar(Iconos::check.codigo())));
            p.restore();
        }
        // The room for the tick is kept in rows without one too, so the labels line up.
        x += 28;
        double derecha = width() - 12;
        if (actual) {
            const QFont f = Tokens::fuente(10.5, 600);
            const double ancho = QFontMetricsF(f).horizontalAdvance(u"actual"_s) + 14;
            const QRectF pastilla(derecha - ancho, (height() - 18) / 2.0, ancho, 18);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(TokensControles::fondoPendiente));
            p.drawRoundedRect(pastilla, 9, 9);
            p.setFont(f);
            p.setPen(QColor::fromRgba(TokensControles::gris));
            p.drawText(pastilla, Qt::AlignCenter, u"actual"_s);
            // The label ends 8 pixels before the badge. In a row 240 wide without a badge the
            // label goes from 40 to 228, so it has 188 pixels; with a badge it is shortened
            // earlier.
            derecha = pastilla.left() - 8;
        }
        const QFont f = Tokens::fuente(13.5, elegida ? 700 : 500);
        p.setFont(f);
        p.setPen(elegida ? QColor::fromRgba(Tokens::rojoMarca)
                         : QColor::fromRgba(TokensControles::textoOscuro));
        p.drawText(QRectF(x, 0, std::max(0.0, derecha - x), height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(f).elidedText(opcion.etiqueta, Qt::ElideRight, std::max(0.0, derecha - x)));
    }
    void mouseMoveEvent(QMouseEvent*) override
    {
        if (_campo)
            _campo->resaltar(_indice);
    }
    void mouseReleaseEvent(QMouseEvent* evento) override
    {
        if (_campo && evento->button() == Qt::LeftButton)
            _campo->elegir(_indice);
    }

private:
    QPointer<DesplegableOpciones> _campo;
    int _indice;
    Animacion* _resalte;
    bool _resaltada = false;
};

// The callback receives the chosen value, not its index. The animations are children of the field
// and are destroyed with it.
DesplegableOpciones::DesplegableOpciones(QList<OpcionControl> opciones, std::optional<double> elegido,
                                         std::optional<double> actual, std::function<void(double)> alElegir,
                                         QWidget* padre)
    : QWidget(padre), _opciones(std::move(opciones)), _elegido(elegido), _actual(actual),
      _alElegir(std::move(alElegir)), _anim(new Animacion(duracionApertura, this)),
      _foco(new Animacion(200ms, this)), _giro(new Animacion(220ms, this)),
      _desplazamiento(new Animacion(160ms, this)), _etiqueta(new Animacion(duracionEtiqueta, this)),
      _visto(new Animacion(duracionVisto, this))
{
    setObjectName(u"desplegable_opciones"_s);
    setAccessibleName(u"desplegable_opciones"_s);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(altoCampo);
    setCursor(Qt::PointingHandCursor);
    _anim->setDuracionInversa(duracionCierre);
    _anim->setCurva(Curva::salidaCubica());
    _anim->setCurvaInversa(Curva::entradaCubica());
    _giro->setCurva(Curva::salidaCubica());
    // Both start finished, so the first paint shows the label in place and the tick at full size
    // instead of playing a change that has not happened.
    _etiqueta->setValor(1);
    _visto->setValor(1);
    // The tick is painted by the rows, not by the field, so it is the content of the list that has
    // to be repainted.
    connect(_visto, &Animacion::cambiado, this, [this] {
        if (_lista && _lista->widget())
            _lista->widget()->update();
    });
    for (auto* a : {_foco, _giro, _etiqueta})
        connect(a, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_anim, &Animacion::cambiado, this, [this] { colocarMenu(); });
    // This animation holds a scroll position in pixels, not a fraction from 0 to 1.
    connect(_desplazamiento, &Animacion::cambiado, this, [this](double v) {
        if (_lista)
            _lista->verticalScrollBar()->setValue(static_cast<int>(std::lround(v)));
    });
}

// The window owns the layer, so destroying the field would not remove it and it would stay on top,
// taking the clicks. The QPointer is already null if the window destroyed it first.
DesplegableOpciones::~DesplegableOpciones()
{
    if (_capa)
        delete _capa.data();
}

int DesplegableOpciones::indiceDe(const QList<OpcionControl>& opciones, std::optional<double> valor)
{
    return ValidacionControl::indiceDe(opciones, valor);
}

// Up to altoMaximoMenu the list fits without scrolling; beyond that the height stays fixed and the
// scroll area handles the rest.
int DesplegableOpciones::altoMenu(int opciones)
{
    return std::min(opciones * altoFila + 2 * rellenoLista, altoMaximoMenu);
}

// Opens upwards if the menu plus 16 pixels does not fit below and there is more room above. With
// the field at 500, 44 high, in a window of 700, 156 remain below: a menu of 200 goes up. With the
// field at 100 in a window of 250, 106 remain below, more than above, so it opens downwards
// although it does not fit.
bool DesplegableOpciones::abreHaciaArriba(double yCampo, double alto, double altoPantalla, int opciones)
{
    const double debajo = altoPantalla - yCampo - alto;
    return debajo < altoMenu(opciones) + 16 && yCampo > debajo;
}

// Gives the smallest scroll that shows the whole row with its padding, or nothing if it is already
// in view or there is no row. With rows of 42, a view of 200 and no scroll yet, row 5 ends at 252
// plus the padding, so the result is 52 plus twice the padding.
std::optional<double> DesplegableOpciones::desplazamientoPara(int indice, double desplazamiento,
                                                              double altoVista, double maximo)
{
    if (indice < 0)
        return std::nullopt;
    const double arriba = static_cast<double>(altoFila) * indice + rellenoLista;
    const double abajo = arriba + altoFila;
    std::optional<double> destino;
    if (arriba < desplazamiento + rellenoLista)
        destino = arriba - rellenoLista;
    else if (abajo > desplazamiento + altoVista - rellenoLista)
        destino = abajo - altoVista + rellenoLista;
    if (!destino)
        return std::nullopt;
    // maximo is raised to at least 0 because std::clamp needs its lower bound not to exceed the
    // upper one.
    return std::clamp(*destino, 0.0, std::max(0.0, maximo));
}

QString DesplegableOpciones::textoCampo() const
{
    const int i = indiceDe(_opciones, _elegido);
    return i >= 0 ? _opciones[i].etiqueta : u"Elige una opción"_s;
}

double DesplegableOpciones::aperturaMenu() const
{
    return _anim->valor();
}

// Each row starts 0.07 later than the one before, up to 0.45, and all finish together at 1. With
// the opening at 0.5, row 3 starts at 0.21 and has covered 0.29 / 0.79, about 0.37, before the
// curve. The cap gives rows far down the list enough time and keeps the divisor well above 0.
double DesplegableOpciones::entradaFila(int indice, double apertura)
{
    const double inicio = std::min(0.07 * indice, 0.45);
    const double t = std::clamp((apertura - inicio) / (1 - inicio), 0.0, 1.0);
    return Curva::salidaCubica()(t);
}

double DesplegableOpciones::cambioEtiqueta() const
{
    return _etiqueta->valor();
}

double DesplegableOpciones::escalaVisto(int indice) const
{
    if (indice != _indiceVisto)
        return 1;
    // The curve goes past 1 before settling, which gives the bounce. The lower limit stops a
    // negative scale from flipping the tick.
    return std::max(0.0, Curva::salidaAtras()(_visto->valor()));
}

QSize DesplegableOpciones::sizeHint() const
{
    return {260, altoCampo};
}

QSize DesplegableOpciones::minimumSizeHint() const
{
    return {80, altoCampo};
}

void DesplegableOpciones::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double foco = _foco->valor();
    // The inset leaves 1.5 pixels around the box, which the focus halo fills when it grows back
    // out to the edge.
    const QRectF caja = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    if (foco > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(Tokens::rojoMarca, 0.08 * foco));
        p.drawRoundedRect(caja.adjusted(-1.5, -1.5, 1.5, 1.5), 11.5, 11.5);
    }
    const QColor borde = Tokens::mezclar(TokensControles::grisClaro, Tokens::rojoMarca, foco);
    p.setPen(QPen(borde, 1.2));
    p.setBrush(QColor::fromRgba(Tokens::blanco));
    p.drawRoundedRect(caja, 10, 10);
    const bool sinEleccion = indiceDe(_opciones, _elegido) < 0;
    const QFont f = Tokens::fuente(14, 600);
    p.setFont(f);
    p.setPen(sinEleccion ? QColor::fromRgba(TokensControles::gris)
                         : QColor::fromRgba(TokensControles::textoOscuro));
    const QRectF texto(14, 0, width() - 14 - 40, height());
    // Cambio de etiqueta: la nueva sube desde el 30 % de su alto fundiéndose y la anterior se va.
    const double cambio = std::clamp(_etiqueta->valor(), 0.0, 1.0);
    const double alto = QFontMetricsF(f).height();
    if (cambio < 1 && !_etiquetaAnterior.isEmpty()) {
        p.save();
        p.setOpacity(1 - cambio);
        // The outgoing label keeps the colour it had, grey if it was the prompt for choosing an
        // option.
        p.setPen(QColor::fromRgba(_etiquetaAnterior == u"Elige una opción"_s ? TokensControles::gris
                                                                             : TokensControles::textoOscuro));
        p.drawText(texto.translated(0, -0.3 * alto * cambio), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(f).elidedText(_etiquetaAnterior, Qt::ElideRight, texto.width()));
        p.restore();
    }
    p.save();
    // The pen is again the one chosen from the current selection, because restore undid the colour
    // of the previous label.
    p.setOpacity(cambio);
    p.drawText(texto.translated(0, 0.3 * alto * (1 - cambio)), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(f).elidedText(textoCampo(), Qt::ElideRight, texto.width()));
    p.restore();
    p.save();
    p.translate(width() - 22, height() / 2.0);
    p.rotate(180.0 * _giro->valorCurvado());
    p.setFont(IconoMaterial::fuente(22));
    p.setPen(hasFocus() ? QColor::fromRgba(Tokens::rojoMarca) : QColor::fromRgba(TokensControles::gris));
    p.drawText(QRectF(-12, -12, 24, 24), Qt::AlignCenter,
               QString(QChar(DesplegableOpcionesInterno::chevron.codigo())));
    p.restore();
}

void DesplegableOpciones::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Toma el foco al mostrarse.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            setFocus(Qt::OtherFocusReason);
    });
}

void DesplegableOpciones::focusInEvent(QFocusEvent* evento)
{
    QWidget::focusInEvent(evento);
    moverA(_foco, 1, 200ms);
    update();
}

void DesplegableOpciones::focusOutEvent(QFocusEvent* evento)
{
    QWidget::focusOutEvent(evento);
    // With the menu open the field keeps its focus ring, and cerrar puts it out later if the focus
    // has not come back.
    if (!abierto())
        moverA(_foco, 0, 200ms);
    update();
}

void DesplegableOpciones::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    if (abierto())
        cerrar();
    else
        abrir();
}

bool DesplegableOpciones::event(QEvent* evento)
{
    // El tabulador cierra el menú y deja que el foco siga su camino.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Tab &&
        abierto())
        cerrar();
    return QWidget::event(evento);
}

void DesplegableOpciones::keyPressEvent(QKeyEvent* evento)
{
    if (alPulsar(evento))
        evento->accept();
    else
        QWidget::keyPressEvent(evento);
}

// Returns true if the key was used. With false, keyPressEvent passes it to QWidget, so it can
// reach the parent. A closed menu takes just the down arrow and the space bar; Enter and Escape go
// on their way.
bool DesplegableOpciones::alPulsar(QKeyEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int tecla = evento->key();
    if (!abierto()) {
        if (tecla == Qt::Key_Down || tecla == Qt::Key_Space) {
            abrir();
            return true;
        }
        return false;
    }
    switch (tecla) {
    case Qt::Key_Escape:
        cerrar();
        return true;
    case Qt::Key_Down:
        mover(1);
        return true;
    case Qt::Key_Up:
        mover(-1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // An open menu uses up Enter even with nothing highlighted, so it does not also trigger
        // something in the parent.
        if (_resaltada >= 0 && _resaltada < _opciones.size())
            elegir(_resaltada);
        return true;
    case Qt::Key_Tab:
        cerrar();
        return false;
    default:
        return false;
    }
}

void DesplegableOpciones::mover(int paso)
{
    const int n = static_cast<int>(_opciones.size());
    if (n == 0)
        return;
    // With nothing highlighted, going down lands on the first option and going up on the last. The
    // double remainder is needed because % can be negative in C++: with 5 options, going up from 0
    // gives -1, then 4, and going down from 4 gives 0.
    const int desde = _resaltada < 0 ? (paso > 0 ? -1 : 0) : _resaltada;
    resaltar(((desde + paso) % n + n) % n);
    asegurarVisible(true);
}

void DesplegableOpciones::resaltar(int indice)
{
    if (indice == _resaltada)
        return;
    _resaltada = indice;
    if (_menu)
        _menu->update();
    if (_lista && _lista->widget())
        for (QWidget* w : _lista->widget()->findChildren<QWidget*>())
            if (auto* fila = dynamic_cast<FilaOpcionDesplegable*>(w))
                fila->fijarResaltada(fila->indice() == indice);
}

void DesplegableOpciones::asegurarVisible(bool animar)
{
    if (!_lista || _resaltada < 0)
        return;
    auto* barra = _lista->verticalScrollBar();
    const auto destino =
        desplazamientoPara(_resaltada, barra->value(), _lista->viewport()->height(), barra->maximum());
    if (!destino)
        return;
    if (animar) {
        // Starts from where the bar really is, since the wheel may have moved it after the last
        // animation.
        _desplazamiento->setValor(barra->value());
        _desplazamiento->setCurva(Curva::salida());
        moverA(_desplazamiento, *destino, 160ms);
    } else {
        // The animation's value is set as well as the bar, so both hold the same position.
        _desplazamiento->setValor(*destino);
        barra->setValue(static_cast<int>(std::lround(*destino)));
    }
}

void DesplegableOpciones::abrir()
{
    if (abierto())
        return;
    QWidget* ventana = window();
    if (!ventana)
        return;
    // Removes a menu that may still be fading out from an earlier close. It goes before
    // installEventFilter because quitarMenu takes that filter off.
    quitarMenu();
    const QPoint origen = mapTo(ventana, QPoint(0, 0));
    _arriba = abreHaciaArriba(origen.y(), height(), ventana->height(), static_cast<int>(_opciones.size()));
    // The highlight starts on the chosen option, otherwise on the current one, otherwise on the
    // first. It stays at -1 if there are no options.
    _resaltada = indiceDe(_opciones, _elegido);
    if (_resaltada < 0)
        _resaltada = indiceDe(_opciones, _actual);
    if (_resaltada < 0 && !_opciones.isEmpty())
        _resaltada = 0;

    auto* capa = new DesplegableOpcionesInterno::CapaDesplegable(this, ventana);
    // The field has to hear about window resizes to place the menu again, and quitarMenu removes
    // the filter.
    ventana->installEventFilter(this);
    auto* menu = new DesplegableOpcionesInterno::TarjetaMenu(capa);
    menu->setObjectName(u"menuDesplegable"_s);
    auto* efecto = new QGraphicsOpacityEffect(menu);
    efecto->setOpacity(0);
    menu->setGraphicsEffect(efecto);
    auto* columna = new QVBoxLayout(menu);
    columna->setContentsMargins(0, 0, 0, 0);
    auto* lista = new QScrollArea(menu);
    lista->setFrameShape(QFrame::NoFrame);
    lista->setWidgetResizable(true);
    lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list must not take the focus, because the arrows, Enter and Escape are handled by the
    // field.
    lista->setFocusPolicy(Qt::NoFocus);
    lista->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    lista->viewport()->setAutoFillBackground(false);
    auto* contenido = new QWidget;
    auto* filas = new QVBoxLayout(contenido);
    filas->setContentsMargins(rellenoLista, rellenoLista, rellenoLista, rellenoLista);
    filas->setSpacing(2);
    for (int i = 0; i < _opciones.size(); ++i) {
        auto* fila = new FilaOpcionDesplegable(this, i, contenido);
        filas->addWidget(fila);
    }
    filas->addStretch(1);
    // Las filas ocupan 42 cada una: 40 más 1 arriba y 1 abajo.
    filas->setContentsMargins(rellenoLista, rellenoLista + 1, rellenoLista, rellenoLista + 1);
    AreaTransparente::ponerContenido(lista, contenido);
    columna->addWidget(lista);
    _capa = capa;
    _menu = menu;
    _lista = lista;
    // A closing that was interrupted may still have its handler waiting for terminada. With this
    // at false, that handler leaves the new menu alone.
    _cerrando = false;
    // Needs _capa and _menu already stored, and runs before show so that the menu does not appear
    // first with a default size and place.
    colocarMenu();
    capa->show();
    capa->raise();
    moverA(_giro, 1, 220ms);
    moverA(_foco, 1, 200ms);
    arrancarDesdeCero(_anim);
    setFocus(Qt::OtherFocusReason);
    contenido->adjustSize();
    // The range of the bar and the height of the view are known once the layout has run, so the
    // first scroll waits for the next turn of the event loop.
    QTimer::singleShot(0, this, [this] { asegurarVisible(false); });
    update();
}

void DesplegableOpciones::colocarMenu()
{
    if (!_capa || !_menu)
        return;
    QWidget* ventana = window();
    _capa->setGeometry(ventana->rect());
    const QPoint origen = mapTo(ventana, QPoint(0, 0));
    const int alto = altoMenu(static_cast<int>(_opciones.size()));
    const double v = _anim->valorCurvado();
    // Crece del 96 % al tamaño entero desde el borde junto al campo.
    const int altoVisto = static_cast<int>(std::lround(alto * (0.96 + 0.04 * v)));
    const int y = _arriba ? origen.y() - separacionMenu - altoVisto : origen.y() + height() + separacionMenu;
    _menu->setGeometry(origen.x(), y, width(), altoVisto);
    if (auto* efecto = qobject_cast<QGraphicsOpacityEffect*>(_menu->graphicsEffect()))
        efecto->setOpacity(std::clamp(v, 0.0, 1.0));
    // Las filas entran escalonadas con la apertura.
    if (_lista && _lista->widget())
        _lista->widget()->update();
}

void DesplegableOpciones::elegir(int indice)
{
    if (indice < 0 || indice >= _opciones.size())
        return;
    const double valor = _opciones[indice].valor;
    // The old label and the old index must be looked up before _elegido changes, otherwise there
    // would be no difference to animate.
    const QString antes = textoCampo();
    if (indice != indiceDe(_opciones, _elegido)) {
        // El visto de la nueva elegida salta de 0 a 1 (curva de salida con rebote).
        _indiceVisto = indice;
        arrancarDesdeCero(_visto);
    }
    _elegido = valor;
    // Compares labels and not values, so two options with the same text do not animate a change
    // that cannot be seen.
    if (textoCampo() != antes) {
        _etiquetaAnterior = antes;
        arrancarDesdeCero(_etiqueta);
    }
    // The callback may destroy the field, for example by rebuilding the view, so it is called
    // after the state is stored, and the field is touched again only if it is still alive.
    QPointer<DesplegableOpciones> vivo(this);
    if (_alElegir)
        _alElegir(valor);
    if (vivo)
        cerrar();
}

void DesplegableOpciones::cerrar()
{
    if (!abierto())
        return;
    // Set before the animation moves, because the handler below removes the menu only if it finds
    // this still at true.
    _cerrando = true;
    moverA(_giro, 0, 220ms);
    if (!hasFocus())
        moverA(_foco, 0, 200ms);
    // Without active motion the value goes straight to 0, with no closing animation.
    if (movimientoActivo())
        _anim->atras();
    else
        _anim->setValor(0);
    QPointer<DesplegableOpciones> vivo(this);
    auto* anim = _anim;
    connect(
        anim, &Animacion::terminada, this,
        [this, vivo] {
            // If abrir runs before the closing ends, _cerrando is false again and the menu stays.
            if (vivo && _cerrando)
                quitarMenu();
        },
        Qt::SingleShotConnection);
    // With the animation already at rest in its starting state there is nothing to wait for, so
    // the menu is removed now. quitarMenu clears _cerrando, and the handler then does nothing if
    // it runs later.
    if (_anim->estado() == Animacion::Estado::Descartada)
        quitarMenu();
    update();
}

// Works with no menu too, as when abrir calls it the first time. The card and the list are
// children of the layer and go with it.
void DesplegableOpciones::quitarMenu()
{
    if (QWidget* ventana = window())
        ventana->removeEventFilter(this);
    if (_capa)
        _capa->deleteLater();
    _capa = nullptr;
    _menu = nullptr;
    _lista = nullptr;
    _cerrando = false;
}

bool DesplegableOpciones::eventFilter(QObject* objeto, QEvent* evento)
{
    // Goes on to the base class without consuming the event, so the window still handles its own
    // resize.
    if (evento->type() == QEvent::Resize && objeto == window())
        colocarMenu();
    return QWidget::eventFilter(objeto, evento);
}
