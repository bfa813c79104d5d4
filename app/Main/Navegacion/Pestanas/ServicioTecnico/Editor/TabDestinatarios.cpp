/*
 * Builds the tab where a form's recipient addresses are added, switched on or off, edited and
 * removed. Data comes in through TabDestinatarios::actualizar, which shows the loading or empty
 * box, matches one CorreoItem to each address and hands each row its flags. Clicks go the other
 * way: a row or the add bar calls a function of OperacionesDestinatarios, and the row's look
 * changes when the next actualizar brings the new state. A single QLineEdit for editing is shared
 * by the rows and moves into the one being edited, so it has to be taken out of a row before that
 * row is deleted.
 */
#include "TabDestinatarios.h"

#include "TokensConstructor.h"

#include "Kit/Rejilla/AreaTransparente.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace TabDestinatariosInterno {

namespace T = TokensConstructor;

constexpr IconoMaterial correo{0xe0be};

// The code becomes a single QChar, so it has to fit in 16 bits, as 0xe0be does. The text reads as
// an icon only in a widget that uses IconoMaterial::fuente, which both callers set.
QString glifo(IconoMaterial icono)
{
    return QString(QChar(icono.codigo()));
}

// The button is created without a parent; the layout it is added to gives it one. The 17px radius
// is half of the fixed 34px side, which makes the hover background a circle.
QToolButton* botonIcono(IconoMaterial icono, QRgb color, const QString& nombre, const QString& ayuda)
{
    auto* b = new QToolButton;
    b->setObjectName(nombre);
    b->setToolTip(ayuda);
    b->setAccessibleName(ayuda);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoRaise(true);
    b->setFixedSize(34, 34);
    b->setFont(IconoMaterial::fuente(20));
    b->setText(glifo(icono));
    b->setStyleSheet(u"QToolButton { color: "_s + Tokens::css(color) +
                     u"; border: none; border-radius: 17px; } QToolButton:hover { background: "_s +
                     Tokens::css(Tokens::conAlfa(color, 0.10).rgba()) +
                     u"; } QToolButton:disabled { color: "_s + Tokens::css(T::bordeControl) + u"; }"_s);
    return b;
}

// Paints at twice the logical size so the icon stays sharp on dense screens: for px = 22 the
// pixmap is 44x44 with a pixel ratio of 2, and the painting still uses 22x22 coordinates.
QIcon iconoDe(IconoMaterial icono, int px, QRgb color)
{
    QPixmap lienzo(px * 2, px * 2);
    lienzo.setDevicePixelRatio(2);
    lienzo.fill(Qt::transparent);
    QPainter p(&lienzo);
    icono.pintar(p, QRectF(0, 0, px, px), px, QColor::fromRgba(color));
    // The painter must let go of the pixmap before QIcon takes its copy.
    p.end();
    return QIcon(lienzo);
}

QLabel* icono(IconoMaterial i, int px, QRgb color)
{
    auto* l = new QLabel(glifo(i));
    l->setFont(IconoMaterial::fuente(px));
    l->setStyleSheet(u"color: "_s + Tokens::css(color) + u";"_s);
    return l;
}

} // namespace TabDestinatariosInterno

// Mouse events pass through the ring to whatever lies under it, which matters when it sits on top
// of a button. Each step of the animation asks for a repaint.
AnilloConstructor::AnilloConstructor(int lado, QRgb color, QWidget* padre)
    : QWidget(padre), _lado(lado), _color(color), _giro(new Animacion(2000ms, this))
{
    setFixedSize(lado, lado);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

// The spin is tied to visibility: it starts here and hideEvent stops it, so a hidden ring asks for
// no repaints.
void AnilloConstructor::showEvent(QShowEvent*)
{
    _giro->repetir(false);
}

void AnilloConstructor::hideEvent(QHideEvent*)
{
    _giro->detener();
}

void AnilloConstructor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A tenth of the side, but at least 2px: a side of 18 gives 1.8 and is raised to 2, a side of
    // 28 gives 2.8.
    const double grosor = std::max(2.0, _lado / 10.0);
    // The animation value is turned back into milliseconds of its 2000 ms turn, so 0.25 is passed
    // as 500. The 1px inset keeps the stroke's edge inside the widget.
    IndicadorCircular::pintar(p, QRectF(rect()).adjusted(1, 1, -1, -1), grosor, QColor::fromRgba(_color),
                              _giro->valor() * 2000.0);
}

// The row keeps the edit field and the operations as plain pointers and owns neither, so both must
// outlive it. All visible controls live in _contenido, whose height is independent of the row's;
// that lets the row shrink and clip it during the height animation.
CorreoItem::CorreoItem(QString email, QLineEdit* edicionCorreoCtrl,
                       const OperacionesDestinatarios* operaciones, QWidget* padre)
    : QWidget(padre), _email(std::move(email)), _edicion(edicionCorreoCtrl), _operaciones(operaciones),
      _contenido(new QWidget(this)), _fila(new QHBoxLayout(_contenido)), _casilla(new QCheckBox),
      _texto(new QLabel(_email)), _pildora(new QLabel(u"Activo"_s)),
      _efecto(new QGraphicsOpacityEffect(this)), _fundido(new Animacion(180ms, this)),
      _alto(new Animacion(220ms, this))
{
    using namespace TabDestinatariosInterno;
    setObjectName(u"correoItem"_s);
    setProperty("email", _email);
    // With a Fixed vertical policy the layout gives the row exactly the height of its sizeHint,
    // which is how altoVisto drives the animation.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _contenido->setObjectName(u"contenidoCorreo"_s);
    _contenido->setMinimumHeight(52);
    _contenido->installEventFilter(this);
    _alto->setCurva(Curva::salida());
    _alto->setValor(1);
    // Each step changes what sizeHint returns, so the parent layout has to be told to ask again;
    // update alone would repaint at the old height.
    connect(_alto, &Animacion::cambiado, this, [this] {
        updateGeometry();
        update();
    });
    _fila->setContentsMargins(12, 6, 6, 6);
    _fila->setSpacing(8);
    _casilla->setObjectName(u"casillaActivo"_s);
    _casilla->setAccessibleName(u"Activo"_s);
    _casilla->setCursor(Qt::PointingHandCursor);
    _casilla->setStyleSheet(u"QCheckBox::indicator { width: 18px; height: 18px; }"_s);
    _texto->setObjectName(u"textoCorreo"_s);
    _texto->setMinimumWidth(40);
    // Ignored keeps a long address from widening the row: the label takes the space that is left
    // and elidir cuts the text to it.
    _texto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _pildora->setObjectName(u"pildoraActivo"_s);
    _pildora->setFont(Tokens::fuente(11, 600));
    _pildora->setStyleSheet(u"color: "_s + Tokens::css(T::activo) + u"; background: "_s +
                            Tokens::css(Tokens::conAlfa(T::activo, 0.12).rgba()) +
                            u"; border-radius: 9px; padding: 2px 8px;"_s);
    _editar = botonIcono(Iconos::editar, T::texto, u"botonEditarCorreo"_s, u"Editar"_s);
    _borrar = botonIcono(Iconos::borrar, T::borrar, u"botonBorrarCorreo"_s, u"Eliminar"_s);
    _aceptar = botonIcono(Iconos::check, T::activo, u"botonAceptarEdicion"_s, u"Guardar"_s);
    _cancelar = botonIcono(Iconos::cerrar, T::borrar, u"botonCancelarEdicion"_s, u"Cancelar"_s);
    _fila->addWidget(_casilla);
    _fila->addWidget(_texto, 1);
    _fila->addWidget(_pildora);
    _fila->addWidget(_editar);
    _fila->addWidget(_borrar);
    _fila->addWidget(_aceptar);
    _fila->addWidget(_cancelar);
    _aceptar->hide();
    _cancelar->hide();
    _efecto->setOpacity(1.0);
    setGraphicsEffect(_efecto);
    // The fade runs on the inverse of the opacity: value 0 is fully visible and value 1 fully
    // transparent, so forward hides the row and backward brings it back.
    _fundido->setValor(0);
    connect(_fundido, &Animacion::cambiado, this, [this](double v) { _efecto->setOpacity(1.0 - v); });
    // Uses clicked, which only user action emits; the setChecked calls here and in actualizar
    // therefore don't call cambiarActivo again. The wanted state travels in marcada, while the box
    // goes back to _activo.
    connect(_casilla, &QCheckBox::clicked, this, [this](bool marcada) {
        // La casilla enseña el estado del constructor, no el clic: vuelve hasta que él decida.
        _casilla->setChecked(_activo);
        _operaciones->cambiarActivo(_email, marcada);
    });
    connect(_editar, &QToolButton::clicked, this, [this] { _operaciones->empezarEdicionCorreo(_email); });
    connect(_borrar, &QToolButton::clicked, this, [this] { _operaciones->eliminarCorreo(_email); });
    connect(_aceptar, &QToolButton::clicked, this, [this] { _operaciones->guardarEdicionCorreo(_email); });
    connect(_cancelar, &QToolButton::clicked, this, [this] { _operaciones->cancelarEdicionCorreo(); });
}

// The height the row is heading for: 0 while it is being removed, otherwise what the content asks
// for, with its 52px minimum as the floor. Before the row has a width, the content's preferred
// width is used to measure.
int CorreoItem::altoObjetivo() const
{
    if (_eliminando)
        return 0;
    const int ancho = width() > 0 ? width() : _contenido->sizeHint().width();
    const int alto =
        _contenido->hasHeightForWidth() ? _contenido->heightForWidth(ancho) : _contenido->sizeHint().height();
    return std::max(alto, _contenido->minimumHeight());
}

int CorreoItem::altoVisto() const
{
    const int hasta = _altoHasta < 0 ? altoObjetivo() : _altoHasta;
    return qRound(_altoDesde + (hasta - _altoDesde) * _alto->valorCurvado());
}

QSize CorreoItem::sizeHint() const
{
    return {_contenido->sizeHint().width(), altoVisto()};
}

// Reports the animated height as the minimum too; a fixed minimum would stop the layout from
// shrinking the row to 0.
QSize CorreoItem::minimumSizeHint() const
{
    return {_contenido->minimumSizeHint().width(), altoVisto()};
}

// Compares the wanted height with the last recorded target and starts an animation only if they
// differ, so it can be called on every update or layout request.
void CorreoItem::seguirAlto()
{
    const int objetivo = altoObjetivo();
    if (_altoHasta < 0) {
        // La primera medida se toma sin animar: una fila nueva aparece ya con su alto.
        _altoDesde = _altoHasta = objetivo;
    } else if (objetivo != _altoHasta) {
        // The visible height has to be read before the target is replaced, because altoVisto
        // depends on it. A row caught at 20px on its way to 0 and then restored to 52 grows from
        // 20 without a jump.
        _altoDesde = altoVisto();
        _altoHasta = objetivo;
        _alto->adelante(0.0);
    }
    colocar();
    updateGeometry();
}

void CorreoItem::colocar()
{
    // Anclado arriba con su alto entero; lo que no cabe lo recorta la fila.
    const int ancho = width();
    const int alto =
        _contenido->hasHeightForWidth() ? _contenido->heightForWidth(ancho) : _contenido->sizeHint().height();
    _contenido->setGeometry(0, 0, ancho, std::max(alto, _contenido->minimumHeight()));
}

bool CorreoItem::eventFilter(QObject* objeto, QEvent* evento)
{
    // El contenido pide otro alto (entra o sale de edición, cambia de letra): la fila va hacia él.
    if (objeto == _contenido && evento->type() == QEvent::LayoutRequest)
        seguirAlto();
    // The event is only observed: passing on the base result lets the content handle its own
    // layout request as well.
    return QWidget::eventFilter(objeto, evento);
}

// Cuts from the full _email and not from the label's current text, so the hidden part comes back
// when the row widens. The width floor of 40 matches the label's minimum.
void CorreoItem::elidir()
{
    _texto->setText(
        QFontMetrics(_texto->font()).elidedText(_email, Qt::ElideRight, std::max(40, _texto->width())));
}

void CorreoItem::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // The content is resized first, because elidir measures the label, whose width follows from
    // it.
    colocar();
    elidir();
}

double CorreoItem::opacidad() const
{
    return _efecto->opacity();
}

// Brings the row to the given state and can be repeated with the same values: moving the edit
// field and starting the fade happen only when their flag changes.
void CorreoItem::actualizar(bool activo, bool eliminando, bool editando, bool guardando)
{
    _activo = activo;
    _casilla->setChecked(activo);
    // The weight changes before elidir runs, since bold text is wider and the cut is measured with
    // the label's font.
    _texto->setFont(Tokens::fuente(14, activo ? 700 : 400));
    elidir();
    _texto->setToolTip(_email);
    _texto->setStyleSheet(
        u"color: "_s + Tokens::css(activo ? TokensConstructor::titulo : TokensConstructor::texto) + u";"_s);
    // _editando records whether this row has taken the shared field, so the field is inserted once
    // on entering edition and given back once on leaving.
    if (editando != _editando) {
        _editando = editando;
        if (editando) {
            // Takes the field from wherever it was. Changing the parent hides a widget in Qt,
            // hence the explicit show after it is placed at the front, where it takes the stretch
            // of the hidden label.
            _edicion->setParent(_contenido);
            _fila->insertWidget(0, _edicion, 1);
            _edicion->show();
        } else if (_edicion->parentWidget() == _contenido) {
            // The field is given back only if it is still in this row; another row may have taken
            // it already. It goes to the row's parent, so deleting the row later doesn't delete
            // it.
            _fila->removeWidget(_edicion);
            _edicion->hide();
            _edicion->setParent(parentWidget());
        }
    }
    _casilla->setVisible(!editando);
    _texto->setVisible(!editando);
    _pildora->setVisible(!editando && activo);
    _editar->setVisible(!editando);
    _borrar->setVisible(!editando);
    _aceptar->setVisible(editando);
    _cancelar->setVisible(editando);
    // While a save is under way the row's controls are disabled, including accept and cancel, so
    // no second operation starts from here.
    for (QWidget* w :
         {static_cast<QWidget*>(_casilla), static_cast<QWidget*>(_editar), static_cast<QWidget*>(_borrar),
          static_cast<QWidget*>(_aceptar), static_cast<QWidget*>(_cancelar)})
        w->setEnabled(!guardando);
    // Only a change of the flag starts the fade. If the removal is called off, the fade runs
    // backward and the row becomes opaque again.
    if (eliminando != _eliminando) {
        _eliminando = eliminando;
        if (eliminando)
            _fundido->adelante();
        else
            _fundido->atras();
    }
    // Comes last because the target height depends on the new _eliminando and on which controls
    // are now visible.
    seguirAlto();
    update();
}

// The frame is painted on the row itself and not on the content, so its rounded border follows the
// animated height. Edition takes precedence over the active state when choosing colours.
void CorreoItem::paintEvent(QPaintEvent*)
{
    namespace T = TokensConstructor;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRgb acento = T::acento;
    QColor fondo, borde;
    if (_editando) {
        fondo = Tokens::conAlfa(acento, 0.10);
        borde = Tokens::conAlfa(acento, 0.55);
    } else if (_activo) {
        fondo = Tokens::conAlfa(acento, 0.05);
        borde = Tokens::conAlfa(acento, 0.20);
    } else {
        fondo = QColor::fromRgba(T::fondoInactivo);
        borde = QColor::fromRgba(T::bordeControl);
    }
    QPainterPath camino;
    // The half-pixel inset centres a 1px line on whole pixels, keeping it crisp and inside the
    // widget.
    camino.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(camino, fondo);
    p.setPen(QPen(borde, _editando ? 1.5 : 1.0));
    p.drawPath(camino);
}

// The add field comes from outside and joins the grid in colocar. The ring is a child of the
// button, outside any layout, so its position is set by hand.
FilaAnadirCorreo::FilaAnadirCorreo(QWidget* campo, QWidget* padre)
    : QWidget(padre), _campo(campo), _boton(new QPushButton),
      _anillo(new AnilloConstructor(18, TokensConstructor::blanco, _boton)), _rejilla(new QGridLayout(this))
{
    namespace T = TokensConstructor;
    setObjectName(u"filaAnadirCorreo"_s);
    _rejilla->setContentsMargins(0, 0, 0, 0);
    _rejilla->setHorizontalSpacing(10);
    _rejilla->setVerticalSpacing(0);
    _boton->setObjectName(u"botonAnadirCorreo"_s);
    _boton->setAccessibleName(u"Añadir"_s);
    _boton->setCursor(Qt::PointingHandCursor);
    _boton->setFixedHeight(48);
    _boton->setStyleSheet(u"QPushButton { background: "_s + Tokens::css(T::acento) + u"; color: "_s +
                          Tokens::css(T::blanco) +
                          u"; border: none; border-radius: 12px; font-size: 14px; font-weight: 600; }"
                          u" QPushButton:disabled { background: "_s +
                          Tokens::css(Tokens::conAlfa(T::acento, 0.45).rgba()) + u"; }"_s);
    _anillo->hide();
    connect(_boton, &QPushButton::clicked, this, &FilaAnadirCorreo::anadir);
    colocar(false);
}

// Arranges field and button side by side or one above the other. Each resize calls it, so it
// returns at once if the arrangement is unchanged; _colocada lets the constructor's first call
// through whatever _enLinea holds.
void FilaAnadirCorreo::colocar(bool enLinea)
{
    if (_colocada && enLinea == _enLinea)
        return;
    _colocada = true;
    _enLinea = enLinea;
    _rejilla->removeWidget(_campo);
    _rejilla->removeWidget(_boton);
    if (enLinea) {
        _rejilla->addWidget(_campo, 0, 0);
        _rejilla->addWidget(_boton, 0, 1, Qt::AlignVCenter);
        _boton->setFixedWidth(52);
        _boton->setMinimumWidth(52);
    } else {
        _rejilla->addWidget(_campo, 0, 0);
        _rejilla->addWidget(_boton, 1, 0);
        // setFixedWidth in the other arrangement sets both the minimum and the maximum width, so
        // both must be released here for the button to fill its row.
        _boton->setMinimumWidth(0);
        _boton->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // The button's text depends on _enLinea, so its look is set again with the same saving state.
    setGuardando(_guardando);
}

void FilaAnadirCorreo::setGuardando(bool guardando)
{
    using namespace TabDestinatariosInterno;
    _guardando = guardando;
    _boton->setEnabled(!guardando);
    // El icono de añadir (y la etiqueta en la fila estrecha), o el círculo blanco mientras se escribe.
    if (guardando) {
        _boton->setIcon(QIcon());
        _boton->setText(QString());
        // Centres the ring by hand: in a 52x48 button an 18px ring goes to (17, 15).
        _anillo->move((_boton->width() - _anillo->width()) / 2, (_boton->height() - _anillo->height()) / 2);
        _anillo->show();
    } else {
        _anillo->hide();
        _boton->setIcon(iconoDe(Iconos::anadir, 22, TokensConstructor::blanco));
        _boton->setIconSize(QSize(22, 22));
        _boton->setText(_enLinea ? QString() : u"Añadir"_s);
    }
}

void FilaAnadirCorreo::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // The inline arrangement starts exactly at anchoMinimoEnLinea. It may change the button's
    // width, so a visible ring is centred again afterwards.
    colocar(width() >= anchoMinimoEnLinea);
    if (_anillo->isVisible())
        _anillo->move((_boton->width() - _anillo->width()) / 2, (_boton->height() - _anillo->height()) / 2);
}

// Sets up the fixed structure once; the rows are created later by actualizar. Those rows receive
// the address of _operaciones, the tab's own copy, and of the shared edit field.
TabDestinatarios::TabDestinatarios(QWidget* campoAnadir, QLineEdit* edicionCorreoCtrl,
                                   OperacionesDestinatarios operaciones, QWidget* padre)
    : QWidget(padre), _operaciones(std::move(operaciones)), _edicion(edicionCorreoCtrl), _pildora(new QLabel),
      _filaAnadir(new FilaAnadirCorreo(campoAnadir)), _cargando(new QWidget), _vacio(new QWidget),
      _lista(new QVBoxLayout)
{
    using namespace TabDestinatariosInterno;
    setObjectName(u"tabDestinatarios"_s);
    _edicion->setObjectName(u"edicionCorreo"_s);
    // Between editions the field stays hidden as a child of the tab, so it has an owner even when
    // no row is using it.
    _edicion->setParent(this);
    _edicion->hide();
    _edicion->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    _edicion->addAction(iconoDe(correo, 16, T::tenue), QLineEdit::LeadingPosition);
    _edicion->setStyleSheet(u"QLineEdit { background: "_s + Tokens::css(T::blanco) +
                            u"; border: 1px solid "_s + Tokens::css(T::bordeControl) +
                            u"; border-radius: 8px; padding: 6px 8px; }"_s);
    // The field doesn't know which row it is in, so Enter climbs its parents to the first
    // CorreoItem and saves that address. Outside a row the climb ends without saving.
    connect(_edicion, &QLineEdit::returnPressed, this, [this] {
        for (QWidget* w = _edicion->parentWidget(); w; w = w->parentWidget())
            if (auto* fila = qobject_cast<CorreoItem*>(w)) {
                _operaciones.guardarEdicionCorreo(fila->email());
                break;
            }
    });

    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    auto* desplazable = new QScrollArea;
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    exterior->addWidget(desplazable);
    auto* pagina = new QWidget;
    pagina->setObjectName(u"paginaDestinatarios"_s);
    AreaTransparente::ponerContenido(desplazable, pagina);
    desplazable->viewport()->setAutoFillBackground(false);
    auto* columna = new QVBoxLayout(pagina);
    columna->setContentsMargins(16, 16, 16, 24);
    auto* tarjeta = new QFrame;
    tarjeta->setObjectName(u"tarjetaDestinatarios"_s);
    // The id selector limits the border and background to the card; without it the labels inside
    // would inherit them.
    tarjeta->setStyleSheet(u"#tarjetaDestinatarios { background: "_s + Tokens::css(T::blanco) +
                           u"; border: 1px solid "_s + Tokens::css(T::borde) + u"; border-radius: 16px; }"_s);
    columna->addWidget(tarjeta);
    columna->addStretch(1);
    auto* dentro = new QVBoxLayout(tarjeta);
    dentro->setContentsMargins(16, 16, 16, 16);
    dentro->setSpacing(12);

    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(10);
    auto* barra = new QFrame;
    barra->setFixedSize(4, 22);
    barra->setStyleSheet(u"background: "_s + Tokens::css(T::acento) + u"; border-radius: 2px;"_s);
    auto* titulo = new QLabel(u"Destinatarios del formulario"_s);
    titulo->setFont(Tokens::fuente(16, 700));
    titulo->setStyleSheet(u"color: "_s + Tokens::css(T::titulo) + u";"_s);
    _pildora->setObjectName(u"pildoraActivos"_s);
    _pildora->setFont(Tokens::fuente(12, 600));
    _pildora->setStyleSheet(u"color: "_s + Tokens::css(T::acento) + u"; background: "_s +
                            Tokens::css(T::acentoSuave) + u"; border-radius: 10px; padding: 2px 10px;"_s);
    cabecera->addWidget(barra);
    cabecera->addWidget(titulo);
    cabecera->addWidget(_pildora);
    cabecera->addStretch(1);
    dentro->addLayout(cabecera);
    auto* linea = new QLabel(u"Estos correos recibirán una notificación cuando se envíe el formulario."_s);
    linea->setWordWrap(true);
    linea->setFont(Tokens::fuente(13));
    linea->setStyleSheet(u"color: "_s + Tokens::css(T::texto) + u";"_s);
    dentro->addWidget(linea);
    dentro->addWidget(_filaAnadir);
    connect(_filaAnadir, &FilaAnadirCorreo::anadir, this, [this] { _operaciones.agregarCorreo(); });

    _cargando->setObjectName(u"cargandoDestinatarios"_s);
    auto* enCarga = new QHBoxLayout(_cargando);
    enCarga->addStretch(1);
    enCarga->addWidget(new AnilloConstructor(28, T::acento));
    enCarga->addStretch(1);
    dentro->addWidget(_cargando);

    _vacio->setObjectName(u"sinDestinatarios"_s);
    _vacio->setStyleSheet(u"#sinDestinatarios { background: "_s + Tokens::css(T::fondoVacio) +
                          u"; border: 1px solid "_s + Tokens::css(T::borde) + u"; border-radius: 12px; }"_s);
    _vacio->setAttribute(Qt::WA_StyledBackground);
    auto* enVacio = new QHBoxLayout(_vacio);
    enVacio->setContentsMargins(16, 16, 16, 16);
    enVacio->addWidget(icono(correo, 20, T::tenue));
    auto* textoVacio = new QLabel(u"Sin destinatarios configurados"_s);
    textoVacio->setStyleSheet(u"color: "_s + Tokens::css(T::tenue) + u";"_s);
    enVacio->addWidget(textoVacio, 1);
    dentro->addWidget(_vacio);

    _lista->setSpacing(8);
    _lista->setContentsMargins(0, 0, 0, 0);
    dentro->addLayout(_lista);
    // Runs once everything it touches exists, and leaves the tab in the state of an empty address
    // list.
    actualizar({});
}

// Walks the layout and not _filas, so the rows come back in the order in which they are shown.
QList<CorreoItem*> TabDestinatarios::filas() const
{
    QList<CorreoItem*> r;
    for (int i = 0; i < _lista->count(); ++i)
        if (auto* f = qobject_cast<CorreoItem*>(_lista->itemAt(i)->widget()))
            r << f;
    return r;
}

// isVisibleTo asks whether the pill would show if the tab did, so the answer is right even while
// the tab itself is not on screen.
QString TabDestinatarios::textoPildora() const
{
    return _pildora->isVisibleTo(this) ? _pildora->text() : QString();
}

// Receives the complete state each time and adjusts the widgets to it. The order matters: leftover
// rows are removed, then the rest are created and placed, and only then does each row get its
// flags.
void TabDestinatarios::actualizar(const DatosDestinatarios& datos)
{
    const int n = static_cast<int>(datos.activos.size());
    // Only 1 takes the singular: "1 activo", "0 activos", "3 activos".
    _pildora->setText(QString::number(n) + u" activo"_s + (n == 1 ? QString() : u"s"_s));
    _pildora->setVisible(!datos.correos.isEmpty());
    _filaAnadir->setGuardando(datos.guardando);
    _cargando->setVisible(datos.cargando);
    // An empty list while loading doesn't mean there are no recipients, so this box waits for the
    // load to end.
    _vacio->setVisible(!datos.cargando && datos.correos.isEmpty());

    // Las filas conservan su identidad por el correo: se quitan las que sobran y se ordenan las demás.
    const QStringList mostrados = datos.cargando ? QStringList() : datos.correos;
    // During a load mostrados is empty, so this loop deletes all the rows and they are built again
    // afterwards. The iterator advances through erase or ++it, not both, because erase already
    // returns the next entry.
    for (auto it = _filas.begin(); it != _filas.end();) {
        if (!mostrados.contains(it.key())) {
            CorreoItem* f = it.value();
            // Deleting a widget deletes its children, so the shared field must be moved out first
            // if it is inside this row.
            if (f->isAncestorOf(_edicion)) {
                _edicion->hide();
                _edicion->setParent(this);
            }
            _lista->removeWidget(f);
            delete f;
            it = _filas.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = 0; i < mostrados.size(); ++i) {
        const QString& email = mostrados[i];
        CorreoItem* f = _filas.value(email);
        if (!f) {
            f = new CorreoItem(email, _edicion, &_operaciones);
            _filas.insert(email, f);
        }
        // After step i the positions 0 to i are final. Going from a, b, c to c, a, b moves only c,
        // since a and b then already stand at 1 and 2. A new row has index -1 and is always
        // inserted.
        if (_lista->indexOf(f) != i) {
            _lista->removeWidget(f);
            _lista->insertWidget(i, f);
        }
    }
    // Primero sale de edición la que la deja (el campo compartido vuelve aquí) y luego entra la nueva.
    for (auto* f : std::as_const(_filas))
        if (f->enEdicion() && datos.editando != f->email())
            f->actualizar(datos.activos.contains(f->email()), datos.eliminando.contains(f->email()), false,
                          datos.guardando);
    // Covers the rows of the first pass again; their values are the same, so no animation
    // restarts. By now the field has left its former row and can enter the one named in
    // datos.editando.
    for (auto* f : std::as_const(_filas))
        f->actualizar(datos.activos.contains(f->email()), datos.eliminando.contains(f->email()),
                      datos.editando == f->email(), datos.guardando);
}
