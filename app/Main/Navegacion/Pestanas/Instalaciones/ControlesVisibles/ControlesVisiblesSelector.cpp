/*
 * Draws and drives the panel where a user picks which devices of an installation, and which
 * parameters of each, are shown. The controller holds the state: clicks and menu choices go to it,
 * its cambiado signal leads to _refrescar, and that repaints the rows from what the controller
 * answers. Rows, busy bar and banner keep only drawing data and callbacks. Longer actions are
 * coroutines that can resume after the selector or controller is gone, so they hold QPointers and
 * look at them again after a wait, before touching either.
 */
#include "ControlesVisiblesSelector.h"

#include "DialogosPlantillas.h"
#include "MenuParametrosDialog.h"
#include "TokensControlesVisibles.h"

#include "Editor/Comun/PiezasPanelEditor.h"
#include "Editor/Selectores/BotonesSelector.h"
#include "Editor/Selectores/MensajesSelector.h"
#include "Editor/Selectores/PintorFilaParametro.h"
#include "Kit/Dialogos/MenuEditor.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace TCV = TokensControlesVisibles;
using Casilla = ControlesVisiblesSelectorController::Casilla;

namespace ControlesVisiblesSelectorInterno {

constexpr IconoMaterial iconoPlantillas{0xe97b};     // dashboard_customize
constexpr IconoMaterial sinEnlace{0xe16f};           // link_off
constexpr IconoMaterial masVertical{0xe5d4};         // more_vert
constexpr IconoMaterial menos{0xe15b};               // remove
constexpr IconoMaterial refrescar{0xe5d5};           // refresh
constexpr IconoMaterial bloqueo{0xe14b};             // block
constexpr IconoMaterial guardar{0xe161};             // save
constexpr IconoMaterial restablecer{0xe8b3};         // restore
// The same kind of glyph codes as above, but as text, because the snack bars take the icon as a
// string while the painted widgets use IconoMaterial.
const QString iconoBloqueo = QString(QChar(0xe14b)); // block
const QString iconoError = QString(QChar(0xe000));   // error
const QString iconoCheck = QString(QChar(0xe86c));   // check_circle
constexpr int altoNombre = 40;
constexpr int altoPlantilla = 18;
// Left edge of the name and the template label. The checkbox ends at x = 14 + 20 = 34, so this
// leaves a gap of 12.
constexpr int xTexto = 46;

QColor color(QRgb c)
{
    // fromRgba keeps the alpha stored in the value; the QColor constructor that takes a QRgb would
    // ignore it and make translucent tokens opaque.
    return QColor::fromRgba(c);
}

QString estiloTexto(QRgb c)
{
    // HexArgb writes the alpha in front of the colour (#AARRGGBB), a form that Qt style sheets
    // accept, so translucent inks survive the trip through text.
    return u"color: %1; background: transparent;"_s.arg(color(c).name(QColor::HexArgb));
}

QLabel* etiqueta(const QString& texto, double px, int peso, QRgb tinta, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(Tokens::fuente(px, peso));
    l->setStyleSheet(estiloTexto(tinta));
    l->setWordWrap(true);
    return l;
}

// El icono de cada entrada del menú de plantillas, por su valor.
IconoMaterial iconoEntrada(const QString& valor)
{
    // These strings are the same values that elegirEnMenuPlantillas compares, so a new menu entry
    // needs a branch in both places. A value not listed here gets the block icon.
    if (valor == u"guardar"_s)
        return guardar;
    if (valor == u"aplicar"_s)
        return iconoPlantillas;
    if (valor == u"editar"_s)
        return Iconos::editar;
    if (valor == u"restablecer"_s)
        return restablecer;
    if (valor == u"quitar"_s)
        return sinEnlace;
    return bloqueo;
}

// El menú de plantillas de una fila: tres puntos en vertical, apagado mientras corre una operación.
class BotonMenuPlantillas final : public QAbstractButton
{
public:
    explicit BotonMenuPlantillas(QWidget* padre) : QAbstractButton(padre)
    {
        setToolTip(u"Plantillas"_s);
        setAccessibleName(u"Plantillas"_s);
        setFixedSize(32, 32);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The glyph is painted by hand, so the disabled look has to be chosen here; Qt does not
        // grey it out by itself.
        masVertical.pintar(p, QRectF(rect()), 20, color(isEnabled() ? TCV::grisIcono : TCV::graficaApagada));
    }
};

} // namespace ControlesVisiblesSelectorInterno

// ─── FilaEquipoSelector ─────────────────────────────────────────────────────────────────────────

FilaEquipoSelector::FilaEquipoSelector(Datos datos, std::function<void()> alMarcar,
                                       std::function<void()> alAbrir, QWidget* padre)
    : QWidget(padre), _alMarcar(std::move(alMarcar)), _alAbrir(std::move(alAbrir)),
      _menu(new ControlesVisiblesSelectorInterno::BotonMenuPlantillas(this)),
      _etiqueta(new Animacion(220ms, this)), _giro(new Animacion(1333ms, this))
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // sizeHint depends on this animation's value, so each step must tell the layout about the new
    // height as well as repaint; update alone would leave the row at its old size.
    connect(_etiqueta, &Animacion::cambiado, this, [this] {
        updateGeometry();
        update();
    });
    // The value of _giro is not read when painting: the angle comes from the clock. The animation
    // only keeps asking for repaints while the row is loading.
    connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_menu, &QAbstractButton::clicked, this, [this] {
        if (_alMenu)
            _alMenu();
    });
    // Must come after the menu and both animations exist, since setDatos uses all three.
    setDatos(std::move(datos));
    // setDatos compares with the empty initial data, so a row born with a template would count as
    // a change and start opening. Setting the value here gives a new row its final height: 1 with
    // a template, 0 without.
    _etiqueta->setValor(_datos.plantilla.isEmpty() ? 0 : 1);
}

void FilaEquipoSelector::setDatos(Datos datos)
{
    // Taken before _datos is replaced. Only a change between having and not having a template
    // moves the label; going from one template name to another just repaints the text.
    const bool antes = !_datos.plantilla.isEmpty();
    _datos = std::move(datos);
    // The last non-empty name is kept apart so that the label still has text to draw while it
    // closes, when _datos.plantilla is already empty.
    if (!_datos.plantilla.isEmpty())
        _plantillaPintada = _datos.plantilla;
    const bool ahora = !_datos.plantilla.isEmpty();
    if (antes != ahora)
        ahora ? _etiqueta->adelante() : _etiqueta->atras();
    // Refreshes call this again and again on the same row, so a turn already running is left
    // alone. With animations disabled, _giro stays stopped and paintEvent draws the still
    // indicator.
    if (_datos.leyendo && !Movimiento::instancia().animacionesDesactivadas()) {
        if (!_giro->animando())
            _giro->repetir(false);
    } else {
        _giro->detener();
    }
    setAccessibleName(_datos.equipo.nombre);
    _menu->setEnabled(_datos.menuHabilitado);
    update();
}

void FilaEquipoSelector::setAlMenu(std::function<void()> alMenu)
{
    _alMenu = std::move(alMenu);
}

QSize FilaEquipoSelector::sizeHint() const
{
    using namespace ControlesVisiblesSelectorInterno;
    // The fixed part is 40 + 12 = 52 and the label adds up to 18. A row without a template is 52
    // high, one halfway through opening is 52 + 9 = 61, and a fully open one is 70.
    return {360, 12 + altoNombre - 12 +
                     static_cast<int>(std::lround(altoPlantilla * _etiqueta->valorCurvado())) + 12};
}

QSize FilaEquipoSelector::minimumSizeHint() const
{
    return {220, sizeHint().height()};
}

QRect FilaEquipoSelector::rectCasilla() const
{
    // Shared by painting and by the click test, so both move together if the box is relocated.
    return {14, 12 + 2, 20, 20};
}

void FilaEquipoSelector::resizeEvent(QResizeEvent*)
{
    // Leaves 28 on the right for the chevron plus a gap of 4. In a row 360 wide the 32 wide button
    // starts at 360 - 28 - 32 - 4 = 296; paintEvent measures everything else on the right from
    // that x.
    _menu->move(width() - 28 - _menu->width() - 4, 6);
}

void FilaEquipoSelector::mousePressEvent(QMouseEvent* evento)
{
    // QWidget ignores presses by default and passes them to the parent. Accepting this one makes
    // the row receive the matching release, which is where the click is decided.
    evento->accept();
}

void FilaEquipoSelector::mouseReleaseEvent(QMouseEvent* evento)
{
    // El menú de plantillas (también apagado) no abre el menú de parámetros.
    if (evento->button() != Qt::LeftButton || !rect().contains(evento->position().toPoint()) ||
        _menu->geometry().contains(evento->position().toPoint()))
        return;
    // La casilla, con un margen alrededor para el dedo.
    if (rectCasilla().adjusted(-8, -8, 8, 8).contains(evento->position().toPoint())) {
        // The margin of 8 turns the 20 x 20 box at (14, 14) into a 36 x 36 target from (6, 6). The
        // rest of the row, outside the menu button, opens the parameters.
        if (_alMarcar)
            _alMarcar();
    } else if (_alAbrir) {
        _alAbrir();
    }
}

void FilaEquipoSelector::paintEvent(QPaintEvent*)
{
    using namespace ControlesVisiblesSelectorInterno;
    namespace PFP = SelectorParametros::PintorFilaParametro;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (underMouse())
        p.fillRect(rect().adjusted(0, 0, 0, -1), color(TCV::filaEncima));
    p.fillRect(QRect(0, height() - 1, width(), 1), color(TCV::separador));
    // Casilla de tres estados.
    const QRectF casilla = rectCasilla();
    if (_datos.casilla == Casilla::todas) {
        PFP::pintarCasilla(p, casilla, 1, 5, color(TCV::borde), color(TCV::acento));
    } else if (_datos.casilla == Casilla::algunas) {
        // Some but not all parameters marked: a paler accent box with a minus sign, drawn here
        // because pintarCasilla is only used for the fully on and fully off looks.
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::mezclar(TCV::acento, Tokens::blanco, 0.45));
        p.drawRoundedRect(casilla.adjusted(0.7, 0.7, -0.7, -0.7), 5, 5);
        menos.pintar(p, casilla, 16, color(Tokens::blanco));
    } else {
        PFP::pintarCasilla(p, casilla, 0, 5, color(TCV::borde), color(TCV::acento));
    }
    // A la derecha: chevrón, menú (un widget), cuenta o indicador, icono sin conexión.
    Iconos::chevronDerecha.pintar(p, QRectF(width() - 30, 6, 24, 32), 20, color(TCV::gris));
    // From here on, derecha is the right limit still free, and each piece drawn moves it left. In
    // a row 360 wide it starts at 296 - 8 = 288; a loading indicator takes it to 264, the offline
    // icon to 240, and the name is left with 240 - 46 = 194.
    double derecha = _menu->x() - 8;
    if (_datos.leyendo) {
        // While parameters load, the indicator takes the place of the count, so the two never
        // overlap.
        const QRectF giro(derecha - 16, 14, 16, 16);
        if (Movimiento::instancia().animacionesDesactivadas())
            IndicadorCircular::pintarQuieto(p, giro, 2, color(TCV::acento));
        else
            IndicadorCircular::pintar(p, giro, 2, color(TCV::acento),
                                      static_cast<double>(Reloj::actual().monotonoMs().count()));
        derecha -= 24;
    } else if (!_datos.cuenta.isEmpty()) {
        // The text is measured with the same font that draws it; the space taken from the name is
        // therefore the real width of the count plus a gap of 10.
        const QFont f = Tokens::fuente(12.5, 600);
        const double ancho = QFontMetricsF(f).horizontalAdvance(_datos.cuenta);
        p.setFont(f);
        p.setPen(color(TCV::gris));
        p.drawText(QRectF(derecha - ancho, 6, ancho, 32), Qt::AlignRight | Qt::AlignVCenter, _datos.cuenta);
        derecha -= ancho + 10;
    }
    if (!_datos.equipo.enLinea) {
        sinEnlace.pintar(p, QRectF(derecha - 16, 14, 16, 16), 16, color(TCV::sinLinea));
        derecha -= 24;
    }
    // Nombre y, debajo, la plantilla.
    const QFont nombre = Tokens::fuente(14, 700);
    p.setFont(nombre);
    p.setPen(color(TCV::texto));
    // In a very narrow row the right-hand pieces can pass the start of the text; the limit at 0
    // avoids a negative width for the rectangle and the elision.
    const double ancho = std::max(0.0, derecha - xTexto);
    p.drawText(QRectF(xTexto, 6, ancho, 32), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(nombre).elidedText(_datos.equipo.nombre, Qt::ElideRight, ancho));
    const double v = _etiqueta->valorCurvado();
    // Follows the same curved value as sizeHint, so the label fades in as the row grows. At 0.5
    // the clip lets through 9 of the 18 pixels below y = 34, at half opacity.
    if (v > 0.01 && !_plantillaPintada.isEmpty()) {
        p.save();
        p.setOpacity(v);
        p.setClipRect(QRectF(0, 34, width(), altoPlantilla * v));
        iconoPlantillas.pintar(p, QRectF(xTexto, 34, 14, altoPlantilla), 13, color(TCV::acento));
        const QFont f = Tokens::fuente(12, 600);
        p.setFont(f);
        p.setPen(color(TCV::acento));
        p.drawText(QRectF(xTexto + 18, 34, ancho - 18, altoPlantilla), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(f).elidedText(_plantillaPintada, Qt::ElideRight, ancho - 18));
        // Undoes the opacity and the clip, so anything painted after the label is not affected by
        // them.
        p.restore();
    }
}

// ─── BarraOcupadoSelector ───────────────────────────────────────────────────────────────────────

BarraOcupadoSelector::BarraOcupadoSelector(QWidget* padre)
    : QWidget(padre), _alto(new Animacion(220ms, this)), _recorrido(new Animacion(1333ms, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Recogida, fuera de la capa: no deja el hueco del espaciado sobre la lista.
    setVisible(false);
    // The height is itself the animated quantity, so the layout has to ask for sizeHint again at
    // every step.
    connect(_alto, &Animacion::cambiado, this, [this] {
        updateGeometry();
        update();
    });
    // The bar is hidden only when the closing run has ended; hiding it in setOcupado would cut the
    // animation. If work has started again in the meantime, or the run that ended was the opening
    // one, _ocupado is true and the bar stays.
    connect(_alto, &Animacion::terminada, this, [this] {
        if (_ocupado)
            return;
        _recorrido->detener();
        setVisible(false);
    });
    connect(_recorrido, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void BarraOcupadoSelector::setOcupado(bool ocupado)
{
    // _refrescarLista calls this on every refresh; without this exit each call would start the
    // opening or closing run again.
    if (ocupado == _ocupado)
        return;
    _ocupado = ocupado;
    if (ocupado) {
        // Shown before the animation starts, because a hidden widget takes no room in the layout
        // and its growth would not be seen.
        setVisible(true);
        _alto->adelante();
        if (!Movimiento::instancia().animacionesDesactivadas() && !_recorrido->animando())
            _recorrido->repetir(false);
    } else {
        _alto->atras();
    }
}

QSize BarraOcupadoSelector::sizeHint() const
{
    return {120, static_cast<int>(std::lround(alto * _alto->valorCurvado()))};
}

void BarraOcupadoSelector::paintEvent(QPaintEvent*)
{
    if (height() <= 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), Tokens::conAlfa(TCV::acento, 0.18));
    // Un tramo del 40 % del ancho que cruza de izquierda a derecha.
    const double w = width();
    // Maps 0..1 to -0.4..1.0 of the width, so the segment enters from outside on the left and
    // leaves completely on the right. At 0.5 it starts at 0.3 and ends at 0.7. The intersection
    // trims what falls outside.
    const double inicio = (_recorrido->valor() * 1.4 - 0.4) * w;
    p.fillRect(QRectF(inicio, 0, 0.4 * w, height()).intersected(QRectF(rect())),
               ControlesVisiblesSelectorInterno::color(TCV::acento));
}

// ─── BannerAplicarTodos ─────────────────────────────────────────────────────────────────────────

BannerAplicarTodos::BannerAplicarTodos(std::function<void()> alAplicar, QWidget* padre) : QWidget(padre)
{
    using namespace ControlesVisiblesSelectorInterno;
    auto* capa = new QHBoxLayout(this);
    // The left margin of 44 keeps the text clear of the icon, which paintEvent draws by hand
    // between x = 14 and x = 34.
    capa->setContentsMargins(44, 8, 8, 8);
    capa->setSpacing(8);
    _texto = etiqueta({}, 13, 600, TCV::texto, this);
    capa->addWidget(_texto, 1);
    _boton = new SelectorParametros::BotonTextoSelector(u"Aplicar"_s, {}, false, std::move(alAplicar), this);
    _boton->setObjectName(u"aplicarTodas"_s);
    capa->addWidget(_boton);
}

void BannerAplicarTodos::setCandidatos(qsizetype n, bool ocupado)
{
    _texto->setText(n == 1
                        ? u"Hay una plantilla para 1 equipo de esta instalación."_s
                        : u"Hay plantilla para "_s + QString::number(n) + u" equipos de esta instalación."_s);
    // The banner stays visible during an operation, but its button is off so that a second bulk
    // run cannot be started from it.
    _boton->setEnabled(!ocupado);
}

void BannerAplicarTodos::paintEvent(QPaintEvent*)
{
    using namespace ControlesVisiblesSelectorInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::conAlfa(TCV::acento, 0.07));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    iconoPlantillas.pintar(p, QRectF(14, 0, 20, height()), 20, color(TCV::acento));
}

// ─── ControlesVisiblesSelector ──────────────────────────────────────────────────────────────────

ControlesVisiblesSelector::ControlesVisiblesSelector(ControlesVisiblesSelectorController* controlador,
                                                     AccionPlantillas plantillas, QWidget* padre)
    : QWidget(padre), _controlador(controlador), _plantillas(std::move(plantillas))
{
    using namespace ControlesVisiblesSelectorInterno;
    using SelectorParametros::BotonTextoSelector;
    // The selector becomes the Qt parent and so the owner of the controller it receives; the
    // caller must not delete it as well.
    _controlador->setParent(this);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(12);

    auto* cabecera = new QHBoxLayout;
    cabecera->addWidget(etiqueta(u"Elige qué dispositivos y qué controles de cada uno se muestran"_s, 12.5,
                                 400, TCV::gris, this),
                        1);
    // The management action is optional. _abrirGestion calls _plantillas without checking it,
    // which holds because this button, its only way in, exists only when the action does.
    if (_plantillas) {
        // QCoro::connect ties the coroutine to this widget, with an empty continuation because
        // nothing is done with the end of the task. The other buttons and row callbacks launch
        // their coroutines the same way.
        _botonPlantillas = new BotonTextoSelector(
            u"Plantillas"_s, iconoPlantillas, false, [this] { QCoro::connect(_abrirGestion(), this, [] {}); },
            this);
        cabecera->addWidget(_botonPlantillas);
    }
    capa->addLayout(cabecera);

    _aviso = etiqueta({}, 13, 400, TCV::gris, this);
    _aviso->setAlignment(Qt::AlignCenter);
    _aviso->setMargin(18);
    // Replaces the transparent style set by etiqueta. _textoError and _sinEquipos copy this style
    // sheet further down, so it must be set before them.
    _aviso->setStyleSheet(u"color: %1; background: %2; border-radius: 12px;"_s.arg(
        color(TCV::gris).name(QColor::HexArgb), color(TCV::aviso).name(QColor::HexArgb)));
    capa->addWidget(_aviso);

    _girador = new SelectorParametros::GiradorSelector(32, this);
    capa->addWidget(_girador, 0, Qt::AlignHCenter);

    _error = new QWidget(this);
    auto* capaError = new QVBoxLayout(_error);
    capaError->setContentsMargins(0, 0, 0, 0);
    _textoError = etiqueta({}, 13, 400, TCV::gris, _error);
    _textoError->setAlignment(Qt::AlignCenter);
    _textoError->setMargin(18);
    _textoError->setStyleSheet(_aviso->styleSheet());
    capaError->addWidget(_textoError);
    _reintentar = new BotonTextoSelector(
        u"Reintentar"_s, refrescar, false, [this] { QCoro::connect(_controlador->cargar(), this, [] {}); },
        _error);
    capaError->addWidget(_reintentar, 0, Qt::AlignRight);
    capa->addWidget(_error);

    _contenido = new QWidget(this);
    auto* capaContenido = new QVBoxLayout(_contenido);
    capaContenido->setContentsMargins(0, 0, 0, 0);
    capaContenido->setSpacing(10);
    _buscador = new CampoBusquedaPanel(u"buscadorControlesVisibles"_s, u"Buscar dispositivo"_s,
                                       u"Buscar dispositivo..."_s, _contenido);
    _buscador->setFixedHeight(CampoBusquedaPanel::alto);
    // The search text lives in the controller, not here: _refrescarLista asks coincide for each
    // device and needs no filter of its own.
    connect(_buscador->texto(), &QLineEdit::textChanged, this,
            [this](const QString& texto) { _controlador->setBusqueda(texto); });
    capaContenido->addWidget(_buscador);
    _sinEquipos = etiqueta({}, 13, 400, TCV::gris, _contenido);
    _sinEquipos->setAlignment(Qt::AlignCenter);
    _sinEquipos->setMargin(18);
    _sinEquipos->setStyleSheet(_aviso->styleSheet());
    capaContenido->addWidget(_sinEquipos);
    _barraOcupado = new BarraOcupadoSelector(_contenido);
    capaContenido->addWidget(_barraOcupado);
    _banner = new BannerAplicarTodos([this] { QCoro::connect(_aplicarATodos(), this, [] {}); }, _contenido);
    _banner->setObjectName(u"bannerAplicarTodos"_s);
    capaContenido->addWidget(_banner);
    _caja = new QWidget(_contenido);
    _caja->setObjectName(u"cajaEquipos"_s);
    // A plain QWidget does not paint a style sheet background unless this attribute is set. The
    // selector by object name keeps the border from spreading to the rows inside.
    _caja->setAttribute(Qt::WA_StyledBackground);
    _caja->setStyleSheet(u"#cajaEquipos { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
        color(TCV::tarjeta).name(QColor::HexArgb), color(TCV::marco).name(QColor::HexArgb)));
    _capaFilas = new QVBoxLayout(_caja);
    // One pixel on each side, so that the rows do not cover the border of the box.
    _capaFilas->setContentsMargins(1, 1, 1, 1);
    _capaFilas->setSpacing(0);
    capaContenido->addWidget(_caja);
    _pie = etiqueta({}, 12.5, 400, TCV::gris, _contenido);
    capaContenido->addWidget(_pie);
    _nada =
        etiqueta(u"Nada marcado: la pestaña Control saldrá vacía."_s, 12.5, 600, TCV::rojoNada, _contenido);
    capaContenido->addWidget(_nada);
    capa->addWidget(_contenido);
    capa->addStretch(1);

    connect(_controlador, &ControlesVisiblesSelectorController::cambiado, this,
            &ControlesVisiblesSelector::_refrescar);
    connect(_controlador, &ControlesVisiblesSelectorController::falloGuardado, this, [this] {
        SnackBarUtils::mostrar(this, u"No se pudo guardar la selección de controles"_s, iconoBloqueo,
                               color(TokensMensaje::error));
    });
    // First fill, once all the widgets exist; until the controller emits cambiado, this is what
    // decides which block is shown.
    _refrescar();
}

ControlesVisiblesSelector::~ControlesVisiblesSelector()
{
    // Signals are cut first so that nothing cerrar emits can reach a selector already being
    // destroyed. The controller is still alive at this point, because Qt deletes the children
    // later, in the base destructor.
    if (_controlador) {
        disconnect(_controlador, nullptr, this, nullptr);
        _controlador->cerrar();
    }
}

void ControlesVisiblesSelector::setEntradas(std::optional<qint64> instalacionId, QString idCloud)
{
    _controlador->setEntradas(instalacionId, std::move(idCloud));
}

QWidget* ControlesVisiblesSelector::buscador() const
{
    return _buscador;
}

FilaEquipoSelector* ControlesVisiblesSelector::filaDe(const QString& uuid) const
{
    for (FilaEquipoSelector* f : _filas)
        if (f->datos().equipo.uuid == uuid)
            return f;
    // A device left out by the search has no row, so callers must expect null even for a uuid the
    // controller knows.
    return nullptr;
}

void ControlesVisiblesSelector::_refrescar()
{
    const ControlesVisiblesSelectorController& c = *_controlador;
    const bool configurable = c.configurable();
    // The conditions leave exactly one block visible: the notice when it is not configurable, the
    // spinner while loading, the error if loading failed, and the content otherwise. An old error
    // stays hidden during a retry because loading wins.
    const bool conError = configurable && !c.cargando() && c.errorCarga().has_value();
    _aviso->setVisible(!configurable);
    if (!configurable)
        _aviso->setText(!c.instalacionId()
                            ? u"Guarda la instalación para poder configurar sus controles."_s
                            : u"Rellena el identificador en cloud para poder leer los controles de "
                              u"esta instalación."_s);
    _girador->setVisible(configurable && c.cargando());
    _error->setVisible(conError);
    if (conError)
        _textoError->setText(c.errorCarga()->motivo.titulo() + u"\n\n"_s +
                             c.errorCarga()->motivo.explicacion());
    _contenido->setVisible(configurable && !c.cargando() && !conError);
    // isVisibleTo(this) ignores whether the selector itself is on screen. With isVisible the call
    // made from the constructor would skip the list, since nothing has been shown yet.
    if (_contenido->isVisibleTo(this))
        _refrescarLista();
}

void ControlesVisiblesSelector::_refrescarLista()
{
    const ControlesVisiblesSelectorController& c = *_controlador;
    QList<ControlDravium> mostrados;
    for (const ControlDravium& e : c.equipos())
        if (c.coincide(e))
            mostrados.append(e);
    const bool ninguno = mostrados.isEmpty();
    _sinEquipos->setVisible(ninguno);
    _caja->setVisible(!ninguno);
    _pie->setVisible(!ninguno);
    // With no rows to show, the bar is told it is idle even if the controller is busy, so it does
    // not run above an empty message.
    _barraOcupado->setOcupado(!ninguno && c.ocupado());
    const qsizetype candidatos = c.candidatosAplicarTodos().size();
    // Also hidden when the search matches nothing, even if there are candidates. setCandidatos is
    // called only with 1 or more, so its text never has to cover zero.
    _banner->setVisible(!ninguno && candidatos > 0);
    if (candidatos > 0)
        _banner->setCandidatos(candidatos, c.ocupado());
    if (ninguno)
        _sinEquipos->setText(!c.busqueda().isEmpty() ? u"Ningún dispositivo coincide con la búsqueda."_s
                                                     : u"Esta instalación no tiene equipos en el cloud."_s);
    // Las filas: se reutilizan las del mismo equipo en el mismo orden.
    bool mismas = mostrados.size() == _filas.size();
    // The sizes are compared first, which makes _filas[i] valid for every i visited. The loop
    // stops at the first uuid that differs.
    for (int i = 0; mismas && i < mostrados.size(); ++i)
        mismas = _filas[i]->datos().equipo.uuid == mostrados[i].uuid;
    if (!mismas) {
        for (FilaEquipoSelector* f : std::as_const(_filas)) {
            // The refresh may come from a click on one of these rows, whose handler is still
            // running, so deletion waits for the event loop. Hiding and removing the row at once
            // keeps it from showing next to the new ones.
            f->hide();
            _capaFilas->removeWidget(f);
            f->deleteLater();
        }
        _filas.clear();
    }
    for (int i = 0; i < mostrados.size(); ++i) {
        const ControlDravium& e = mostrados[i];
        FilaEquipoSelector::Datos d;
        d.equipo = e;
        d.casilla = c.casillaDe(e.uuid);
        d.leyendo = c.cargandoParametros(e.uuid);
        const int marcados = c.marcadosDe(e.uuid);
        // With the parameter list known, 3 marked out of 12 gives "3/12". Without it the total is
        // unknown: 3 marked gives "3 marcados", and 0 leaves the text empty so that the row draws
        // no count.
        if (const QList<ParametroControl>* lista = c.parametrosDe(e.uuid))
            d.cuenta = QString::number(marcados) + u"/"_s + QString::number(lista->size());
        else if (marcados > 0)
            d.cuenta = QString::number(marcados) + u" marcados"_s;
        if (const auto plantilla = c.plantillaDe(e.uuid)) {
            d.plantilla = plantilla->nombre;
            const qsizetype n = c.excepcionesDe(e.uuid).size();
            // Parameters that differ from the template are added to its name: a template called
            // "Sala" with 2 exceptions reads "Sala · 2 retocados".
            if (n > 0)
                d.plantilla += u" · "_s + QString::number(n) + (n == 1 ? u" retocado"_s : u" retocados"_s);
        }
        d.menuHabilitado = !c.ocupado();
        // Reusing the row keeps its animations going: the label can open or close and the spinner
        // does not jump. A new row would start at its final state.
        if (mismas) {
            _filas[i]->setDatos(std::move(d));
            continue;
        }
        // Copied because e refers to the local list, which is gone when the callbacks run. A
        // reused row keeps its callbacks, which is valid because reuse demands the same uuid in
        // the same position.
        const QString uuid = e.uuid;
        auto* fila = new FilaEquipoSelector(
            std::move(d), [this, uuid] { QCoro::connect(_controlador->alternarControl(uuid), this, [] {}); },
            [this, uuid] { QCoro::connect(abrirParametros(uuid), this, [] {}); }, _caja);
        fila->setAlMenu([this, uuid] { abrirMenuPlantillas(uuid); });
        _capaFilas->addWidget(fila);
        _filas.append(fila);
    }
    // Counts the controller's visible controls, not the rows that pass the search.
    const qsizetype n = c.visibles().size();
    _pie->setText(QString::number(n) + (n == 1 ? u" control visible."_s : u" controles visibles."_s));
    _nada->setVisible(!ninguno && n == 0);
}

// Reanuda tras leer los parámetros y al cerrarse el menú; solo enseña algo si el selector sigue a la vista.
QCoro::Task<> ControlesVisiblesSelector::abrirParametros(QString uuid)
{
    using namespace ControlesVisiblesSelectorInterno;
    // uuid is taken by value because a reference could be dangling once the coroutine resumes. The
    // QPointers are created before the first wait, so they become null if the object dies during
    // it.
    QPointer<ControlesVisiblesSelector> yo(this);
    QPointer<ControlesVisiblesSelectorController> c = _controlador;
    // Parameters already read are not asked for again, and the menu opens without a wait.
    if (!c->parametrosDe(uuid)) {
        const bool leida = co_await c->cargarParametros(uuid);
        if (!yo || !c)
            co_return;
        if (!leida) {
            // A failed read is announced only if the controller has an error for this device;
            // otherwise the coroutine ends quietly. In both cases no menu opens.
            if (const auto error = c->errorParametros(uuid))
                SnackBarUtils::mostrar(this, error->motivo.titulo(), iconoError, color(TokensMensaje::error));
            co_return;
        }
    }
    const auto control = c->controlDe(uuid);
    if (!control)
        co_return;
    ArgumentosMenuParametros a;
    a.equipo = *control;
    a.parametros = *c->parametrosDe(uuid);
    // The menu asks the controller each time instead of keeping a copy, so it sees changes made
    // while it is open. Each callback tests c, and once the controller is gone the questions
    // answer false and the toggles do nothing.
    a.preguntas.esVisible = [c, uuid](qint64 id) { return c && c->esVisible(uuid, id); };
    a.preguntas.alternarVisible = [c, uuid](qint64 id) {
        if (c)
            c->alternarParametro(uuid, id);
    };
    a.preguntas.esGraficado = [c, uuid](qint64 id) { return c && c->esGraficado(uuid, id); };
    a.preguntas.alternarGrafica = [c, uuid](qint64 id) {
        if (c)
            c->alternarGrafica(uuid, id);
    };
    // Set only for a device that follows a template. A parameter without a parametroLibreria is
    // never reported as changed, since exceptions are looked up by that value.
    if (c->siguePlantilla(uuid))
        a.preguntas.esRetocado = [c, uuid](const ParametroControl& p) {
            return c && p.parametroLibreria && c->excepcionesDe(uuid).contains(*p.parametroLibreria);
        };
    if (const auto plantilla = c->plantillaDe(uuid))
        a.subtitulo =
            u"Plantilla «"_s + plantilla->nombre + u"» · lo que cambies aquí solo afecta a este equipo"_s;
    co_await mostrarMenuParametros(this, std::move(a));
}

QCoro::Task<> ControlesVisiblesSelector::_abrirGestion()
{
    QPointer<ControlesVisiblesSelector> yo(this);
    co_await _plantillas();
    // Templates may have changed while the manager was open, hence the reload, but only if the
    // selector is still there and the installation can still be configured.
    if (!yo || !_controlador || !_controlador->configurable())
        co_return;
    (void)co_await _controlador->recargarTrasPlantilla();
}

// ─── Acciones de plantillas ─────────────────────────────────────────────────────────────────────

QMenu* ControlesVisiblesSelector::abrirMenuPlantillas(const QString& uuid)
{
    using namespace ControlesVisiblesSelectorInterno;
    FilaEquipoSelector* fila = filaDe(uuid);
    if (!fila || !_controlador)
        return nullptr;
    // The menu is a child of the row, so rebuilding the list while it is open takes it away with
    // the row. Otherwise it deletes itself on closing; the returned pointer should not be kept.
    auto* menu = new QMenu(fila);
    menu->setObjectName(u"menuPlantillasEquipo"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    aplicarTemaMenuEditor(menu);
    for (const auto& e : _controlador->entradasMenuPlantillas(uuid)) {
        if (e.separadorAntes)
            menu->addSeparator();
        QAction* a = itemMenuEditor(e.valor, iconoEntrada(e.valor), e.texto, e.peligro, menu);
        a->setEnabled(e.habilitada);
        menu->addAction(a);
    }
    QPointer<ControlesVisiblesSelector> yo(this);
    connect(menu, &QMenu::triggered, this, [yo, uuid](QAction* accion) {
        if (yo)
            yo->elegirEnMenuPlantillas(uuid, accion->data().toString());
    });
    // Bajo el botón, con su borde derecho en el del botón: el botón va casi al borde de la fila.
    const QAbstractButton* boton = fila->menuPlantillas();
    // The offset is relative to the button. For a button of 32 x 32 and a menu 200 wide it is (32
    // - 200, 32 + 2) = (-168, 34): right edges aligned, 2 pixels below.
    menu->popup(boton->mapToGlobal(QPoint(boton->width() - menu->sizeHint().width(), boton->height() + 2)));
    return menu;
}

void ControlesVisiblesSelector::elegirEnMenuPlantillas(const QString& uuid, const QString& valor)
{
    // The values come from entradasMenuPlantillas through the data of each action. One that
    // matches no branch does nothing.
    if (valor == u"guardar"_s)
        QCoro::connect(_guardarComoPlantilla(uuid), this, [] {});
    else if (valor == u"aplicar"_s)
        QCoro::connect(_elegirYAplicar(uuid), this, [] {});
    else if (valor == u"editar"_s)
        QCoro::connect(_editarPlantilla(uuid), this, [] {});
    else if (valor == u"restablecer"_s)
        QCoro::connect(_restablecer(uuid), this, [] {});
    else if (valor == u"quitar"_s)
        QCoro::connect(_quitar(uuid), this, [] {});
}

void ControlesVisiblesSelector::_avisarResultado(
    const ControlesVisiblesSelectorController::ResultadoOperacion& resultado, const QString& textoError,
    const QString& textoExito)
{
    using namespace ControlesVisiblesSelectorInterno;
    using Estado = ControlesVisiblesSelectorController::ResultadoOperacion::Estado;
    // Only a failed or a finished operation shows a message; any other state passes in silence.
    if (resultado.estado == Estado::fallida)
        SnackBarUtils::mostrar(this, textoError, iconoError, color(TokensMensaje::error));
    else if (resultado.estado == Estado::hecha)
        SnackBarUtils::mostrar(this, textoExito, iconoCheck, color(TokensMensaje::exito));
}

// Reanuda al cerrarse el diálogo y al acabar la operación; solo enseña algo si el selector sigue a la vista.
QCoro::Task<> ControlesVisiblesSelector::_elegirYAplicar(QString uuid)
{
    QPointer<ControlesVisiblesSelector> yo(this);
    QPointer<ControlesVisiblesSelectorController> c = _controlador;
    const auto equipo = c ? c->controlDe(uuid) : std::nullopt;
    if (!equipo)
        co_return;
    // The list is read once, before the dialog, and also gives the name for the success message,
    // so both refer to the same templates the user saw.
    const QList<PlantillaControles> delModelo = c->plantillasDelModelo(*equipo);
    if (delModelo.isEmpty())
        co_return;
    const auto actual = c->plantillaDe(uuid);
    // The id of the current template goes to the dialog, or nullopt if the device follows none.
    // Closing it without a choice leaves elegida empty and nothing is applied.
    const auto elegida = co_await elegirPlantilla(this, equipo->nombre, delModelo,
                                                  actual ? std::optional<qint64>(actual->id) : std::nullopt);
    if (!elegida || !yo || !c)
        co_return;
    QString nombre;
    for (const PlantillaControles& p : delModelo)
        if (p.id == *elegida)
            nombre = p.nombre;
    const QString error = u"No se pudo aplicar la plantilla"_s;
    const auto r = co_await c->aplicarPlantilla(uuid, *elegida, error);
    // Only the selector is checked here: the message needs the widget and the result, no longer
    // the controller.
    if (yo)
        _avisarResultado(r, error, u"Plantilla «"_s + nombre + u"» aplicada"_s);
}

QCoro::Task<> ControlesVisiblesSelector::_guardarComoPlantilla(QString uuid)
{
    QPointer<ControlesVisiblesSelector> yo(this);
    QPointer<ControlesVisiblesSelectorController> c = _controlador;
    const auto equipo = c ? c->controlDe(uuid) : std::nullopt;
    if (!equipo)
        co_return;
    const auto nombre = co_await pedirNombrePlantilla(
        this, equipo->nombre, u"Crear"_s, u"Guardar como plantilla"_s,
        u"Se guarda lo que tiene marcado este equipo ahora. Podrás aplicarla a cualquier equipo del mismo "
        u"modelo, en cualquier instalación, y este equipo quedará siguiéndola."_s);
    if (!nombre || !yo || !c)
        co_return;
    const QString error = u"No se pudo crear la plantilla"_s;
    const auto r = co_await c->guardarComoPlantilla(uuid, *nombre, error);
    if (yo)
        _avisarResultado(r, error, u"Plantilla «"_s + *nombre + u"» creada y aplicada a este equipo"_s);
}

// Sin marcar el selector ocupado ni enseñar nada suyo: el editor enseña sus mensajes.
QCoro::Task<> ControlesVisiblesSelector::_editarPlantilla(QString uuid)
{
    QPointer<ControlesVisiblesSelector> yo(this);
    QPointer<ControlesVisiblesSelectorController> c = _controlador;
    const auto plantilla = c ? c->plantillaDe(uuid) : std::nullopt;
    if (!plantilla)
        co_return;
    // Pending saves are waited for before the editor opens. The selector or the controller can
    // disappear in each of these waits, so both are checked after each one.
    co_await c->vaciarGuardadosPendientes();
    if (!yo || !c)
        co_return;
    // The result is not examined: if the parameters could not be read, catalogo stays empty and
    // the editor opens anyway with nullopt in its place.
    co_await c->cargarParametros(uuid);
    if (!yo || !c)
        co_return;
    std::optional<QList<ParametroControl>> catalogo;
    if (const QList<ParametroControl>* lista = c->parametrosDe(uuid))
        catalogo = *lista;
    const bool guardada = co_await editarParametrosPlantilla(this, *plantilla, c->plantillasRepositorio(),
                                                             catalogo, c->controlDe(uuid));
    // Reloads only if the editor reports that something was saved; cancelling costs no new read.
    if (guardada && yo && c)
        (void)co_await c->recargarTrasPlantilla();
}

QCoro::Task<> ControlesVisiblesSelector::_quitar(QString uuid)
{
    QPointer<ControlesVisiblesSelector> yo(this);
    QPointer<ControlesVisiblesSelectorController> c = _controlador;
    const QString error = u"No se pudo quitar la plantilla"_s;
    // Starts at once, with no question to the user. The same error text goes to the controller
    // and, if the operation fails, to the message here.
    const auto r = co_await c->quitarPlantilla(uuid, error);
    if (yo)
        _avisarResultado(r, error, u"Plantilla quitada: el equipo conserva lo que tenía"_s);
}

QCoro::Task<> ControlesVisiblesSelector::_restablecer(QString uuid)
{
    QPointer<ControlesVisiblesSelector> yo(this);
    QPointer<ControlesVisiblesSelectorController> c = _controlador;
    const QString error = u"No se pudo restablecer el equipo"_s;
    const auto r = co_await c->restablecerPlantilla(uuid, error);
    if (yo)
        _avisarResultado(r, error, u"Equipo restablecido a su plantilla"_s);
}

// Un fallo de algunos equipos no es un éxito callado: el mensaje dice cuántos quedaron sin aplicar.
QCoro::Task<> ControlesVisiblesSelector::_aplicarATodos()
{
    QPointer<ControlesVisiblesSelector> yo(this);
    QPointer<ControlesVisiblesSelectorController> c = _controlador;
    if (!c || c->ocupado())
        co_return;
    // The list is fixed before asking, so what the user confirms is exactly what is applied, even
    // if the candidates change while the dialog is open.
    const QList<CandidatoPlantilla> candidatos = c->candidatosAplicarTodos();
    if (candidatos.isEmpty())
        co_return;
    const bool si = co_await confirmarAplicarTodas(this, candidatos);
    if (!si || !yo || !c)
        co_return;
    const QString error = u"No se pudieron aplicar las plantillas"_s;
    const auto r = co_await c->aplicarATodos(candidatos, error);
    if (!yo)
        co_return;
    // The count joins the success text only when it is not zero: with 2 devices left out it reads
    // "Plantillas aplicadas · 2 sin aplicar". A failed operation shows the error text instead.
    _avisarResultado(r, error,
                     r.sinAplicar == 0
                         ? u"Plantillas aplicadas"_s
                         : u"Plantillas aplicadas · "_s + QString::number(r.sinAplicar) + u" sin aplicar"_s);
}
