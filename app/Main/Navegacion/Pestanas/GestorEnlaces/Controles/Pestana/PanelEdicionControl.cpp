/*
 * Shows the inline editor for one parameter: a header comparing the current and proposed values, a
 * number field with steps or an option selector, and the cancel and apply buttons. The proposal
 * itself is kept in ControlesTabController, so typed text and the chosen option can outlive this
 * widget. User input is first stored there and then actualizar recomputes what depends on it. The
 * panel writes nothing to the equipment: steps, apply and cancel leave as signals. Animated texts
 * go through Relevo objects, which are given a new widget when its key differs from the one
 * showing.
 */
#include "PanelEdicionControl.h"

#include "ControlesTabController.h"
#include "PiezasControlesTab.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/DesplegableOpciones.h"
#include "Vivo/Controles/ComponentesControles.h"
#include "Vivo/Controles/DialogosEscritura.h"

#include "Diagrama/Graficas/TokensGrafica.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Vivo/Controles/TokensControles.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PanelEdicionControlInterno {

// Los textos de la cabecera del panel suben desde el 30 % de su alto fundiéndose (220 ms, salida cúbica).
const Relevo::Estilo estiloCabeceraEdicion{.duracion = 220ms,
                                           .curva = Curva::salidaCubica(),
                                           .subida = 0.3,
                                           .alineacion = Qt::AlignRight | Qt::AlignVCenter};
// La nota bajo el campo se cruza en 200 ms.
const Relevo::Estilo estiloNotaRango{.duracion = 200ms};

} // namespace PanelEdicionControlInterno

// Builds the header, editor and footer, and finally fills them through actualizar, which needs all
// three to exist. _opciones is computed from _p because parametro has been moved from by then, so
// _p must be declared before _opciones in the class.
PanelEdicionControl::PanelEdicionControl(ControlesTabController* estado, ControlDravium control,
                                         ParametroControl parametro, bool movil, Animacion* latido,
                                         bool animar, QWidget* padre)
    : QWidget(padre), _estado(estado), _control(std::move(control)), _p(std::move(parametro)),
      _opciones(ValidacionControl::opcionesDe(_p)), _movil(movil)
{
    using namespace PanelEdicionControlInterno;
    using namespace PiezasControlesTab;
    setObjectName(u"editor_"_s + idDe(_control.uuid, _p.id));
    // The panel itself accepts focus so that keyPressEvent can receive Enter and Esc when there is
    // no text field.
    setFocusPolicy(Qt::StrongFocus);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(14, 14, 14, 12);
    columna->setSpacing(10);

    _cabecera = new QWidget(this);
    _cabecera->setObjectName(u"cabeceraEdicion"_s);
    auto* filaCabecera = new QHBoxLayout(_cabecera);
    filaCabecera->setContentsMargins(0, 0, 0, 0);
    filaCabecera->setSpacing(6);
    filaCabecera->addWidget(
        texto(u"NUEVO VALOR"_s, Tokens::fuente(10.5, 700, 0.8), TokensControles::gris, _cabecera));
    filaCabecera->addStretch(1);
    _relevoCabecera = new Relevo(estiloCabeceraEdicion, nullptr, _cabecera);
    _relevoCabecera->setObjectName(u"relevoCabeceraEdicion"_s);
    filaCabecera->addWidget(_relevoCabecera);

    QWidget* editor = deOpciones() ? construirOpciones() : construirNumerico(latido);
    QWidget* pie = construirPie();
    const QList<QWidget*> partes{_cabecera, editor, pie};
    for (int i = 0; i < partes.size(); ++i) {
        // The position in the list is passed on as the order of entry. Without animation the parts
        // go straight into the column.
        if (animar && movimientoActivo()) {
            columna->addWidget(new Escalonado(i, partes[i], this));
        } else {
            partes[i]->setParent(this);
            columna->addWidget(partes[i]);
        }
        // Extra room between the editor and the footer.
        if (i == 1)
            columna->addSpacing(4);
    }
    if (animar && movimientoActivo()) {
        // Crece desde arriba (340 ms, salida cúbica) mientras sus partes entran escalonadas.
        auto* apertura = new Animacion(duracionAperturaPanel, this);
        apertura->setCurva(Curva::salidaCubica());
        // The height limit follows the curve: with a size hint of 200, a value of 0.5 allows 100.
        // At the end the limit is lifted altogether, otherwise content that grows later would be
        // cut off. The hint is read on each tick, so a change during the opening is followed.
        connect(apertura, &Animacion::cambiado, this, [this, apertura] {
            const double v = std::clamp(apertura->valorCurvado(), 0.0, 1.0);
            setMaximumHeight(v >= 1 ? QWIDGETSIZE_MAX
                                    : static_cast<int>(std::lround(v * sizeHint().height())));
        });
        // Collapsed before the animation starts, so the panel is not seen at full height first.
        setMaximumHeight(0);
        apertura->adelante(0);
    }
    actualizar();
}

// Builds the field between its step buttons, -1 and -0.5 on the left and 0.5 and 1 on the right,
// with the range note below. _campo, _caja, _relevoNota and _pasos are filled in here, which is
// why actualizar tests _campo before using them.
QWidget* PanelEdicionControl::construirNumerico(Animacion* latido)
{
    using namespace PiezasControlesTab;
    auto* envoltura = new QWidget(this);
    auto* columna = new QVBoxLayout(envoltura);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(6);
    _caja = new QWidget(envoltura);
    _caja->setObjectName(u"cajaCampo"_s);
    _caja->setAttribute(Qt::WA_StyledBackground);
    _caja->setMaximumWidth(420);
    auto* fila = new QHBoxLayout(_caja);
    fila->setContentsMargins(1, 1, 1, 1);
    fila->setSpacing(0);
    auto paso = [&](double s) {
        auto* b = new QPushButton(ValidacionControl::etiquetaPaso(s), _caja);
        // The sign is written separately and the number as an absolute value, so names follow the
        // same pattern in both directions.
        b->setObjectName(u"paso_"_s + (s > 0 ? u"+"_s : u"-"_s) + ValidacionControl::formatear(std::abs(s)));
        b->setFixedSize(_movil ? 44 : 50, 46);
        b->setFont(Tokens::fuente(13.5, 700));
        b->setCursor(Qt::PointingHandCursor);
        // Clicking a step leaves the keyboard focus in the field, so typing can go on.
        b->setFocusPolicy(Qt::NoFocus);
        // The panel does not add the step itself; it reports the amount and leaves the change of
        // value to whoever listens.
        connect(b, &QPushButton::clicked, this, [this, s] { emit pasoPedido(s); });
        _pasos.append({b, s});
        return b;
    };
    auto divisor = [&] {
        auto* d = new Fondo(TokensGrafica::bordePanel, _caja);
        d->setFixedWidth(1);
        return d;
    };
    fila->addWidget(paso(-1));
    fila->addWidget(divisor());
    fila->addWidget(paso(-0.5));
    fila->addWidget(divisor());
    // The text comes from the controller, so a panel rebuilt in mid-edit shows what was already
    // typed.
    _campo = new QLineEdit(_estado ? _estado->campo() : QString(), _caja);
    _campo->setObjectName(u"campoValor"_s);
    _campo->setAlignment(Qt::AlignCenter);
    _campo->setFont(Tokens::fuente(20, 800));
    _campo->setFrame(false);
    _campo->setMinimumWidth(80);
    _campo->setFixedHeight(46);
    _campo->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Limits which characters can be typed, not their order: an empty text or "1-2" also passes.
    // Whether the text is a number is settled later, in valorEnEditor.
    _campo->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9,.\\-]*"_s), _campo));
    _campo->setStyleSheet(u"QLineEdit { background: transparent; border: none; color: "_s +
                          Tokens::css(TokensControles::textoOscuro) + u"; }"_s);
    auto* campoFila = new QHBoxLayout;
    campoFila->setSpacing(2);
    campoFila->addWidget(_campo, 1);
    if (!_p.unidad.isEmpty())
        campoFila->addWidget(texto(_p.unidad, Tokens::fuente(13, 600), TokensControles::gris, _caja));
    campoFila->addSpacing(6);
    fila->addLayout(campoFila, 1);
    fila->addWidget(divisor());
    fila->addWidget(paso(0.5));
    fila->addWidget(divisor());
    fila->addWidget(paso(1));
    columna->addWidget(_caja);
    _relevoNota = new Relevo(PanelEdicionControlInterno::estiloNotaRango, nullptr, envoltura);
    _relevoNota->setObjectName(u"relevoNotaRango"_s);
    columna->addWidget(_relevoNota);

    // textEdited fires for user edits and not for setText. The text must be stored before
    // actualizar, which reads it back from the controller.
    connect(_campo, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!_estado)
            return;
        _estado->setCampo(t);
        actualizar();
    });
    connect(_campo, &QLineEdit::returnPressed, this, [this] { emit aplicarPedido(); });
    // Late con cada paso.
    if (latido)
        connect(latido, &Animacion::cambiado, _campo, [campo = _campo](double t) {
            // The sine is 0 at both ends and 1 in the middle, so the font goes from 20 px to 20.8,
            // rounded to 21, and returns to 20. The field is the connection's context, so the beat
            // stops reaching it once it is destroyed.
            QFont f = Tokens::fuente(20, 800);
            f.setPixelSize(
                std::max(1, static_cast<int>(std::lround(20 * (1 + 0.04 * std::sin(std::numbers::pi * t))))));
            campo->setFont(f);
        });
    // Focus waits for the next turn of the event loop, because during construction the field is
    // not yet visible. The cursor goes to the end with nothing selected, so the next key adds to
    // the value instead of replacing it.
    QTimer::singleShot(0, _campo, [campo = _campo, estado = _estado] {
        if (estado && campo->isVisible()) {
            campo->setFocus(Qt::OtherFocusReason);
            campo->end(false);
        }
    });
    return envoltura;
}

// Offers the options as a dropdown or as segments, as usaDesplegable decides. Both receive the
// chosen option and the one the parameter has now as separate data, since they differ while an
// edit is pending.
QWidget* PanelEdicionControl::construirOpciones()
{
    const std::optional<double> elegidaValor = _estado ? _estado->opcionElegida() : std::nullopt;
    const int elegida = ValidacionControl::indiceDe(_opciones, elegidaValor);
    const int actual = ValidacionControl::indiceDe(_opciones, _p.valor);
    if (ValidacionControl::usaDesplegable(_p, _opciones)) {
        _desplegable = new DesplegableOpciones(
            _opciones, elegidaValor, _p.valor,
            [this](double v) {
                if (!_estado)
                    return;
                // Stored first, because actualizar takes the proposal from the controller.
                _estado->setOpcionElegida(v);
                actualizar();
            },
            this);
        _desplegable->setMaximumWidth(420);
        return _desplegable;
    }
    QStringList etiquetas;
    for (const auto& o : _opciones)
        etiquetas << o.etiqueta;
    _segmentos = new SelectorSegmentado(
        etiquetas, elegida, actual,
        [this](int i) {
            // An index outside the list is ignored, which also protects the access to _opciones
            // below.
            if (!_estado || i < 0 || i >= _opciones.size())
                return;
            _estado->setOpcionElegida(_opciones[i].valor);
            // The selector is told explicitly which segment is now chosen; the dropdown branch has
            // no such call.
            _segmentos->setElegida(i);
            actualizar();
        },
        this);
    // With segments the panel takes the focus itself, so Enter and Esc reach keyPressEvent. It is
    // deferred until the panel can be visible.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            setFocus(Qt::OtherFocusReason);
    });
    return _segmentos;
}

QWidget* PanelEdicionControl::construirPie()
{
    using namespace PiezasControlesTab;
    auto* pie = new QWidget(this);
    auto* fila = new QHBoxLayout(pie);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(8);
    auto* cancelar = new QPushButton(u"Cancelar"_s, pie);
    cancelar->setObjectName(u"cancelarEdicion"_s);
    cancelar->setFont(Tokens::fuente(13, 600));
    cancelar->setCursor(Qt::PointingHandCursor);
    // Neither footer button takes focus, so a click does not pull it away from the field or the
    // panel.
    cancelar->setFocusPolicy(Qt::NoFocus);
    cancelar->setStyleSheet(u"QPushButton { color: "_s + Tokens::css(TokensControles::gris) +
                            u"; background: transparent; border: none; padding: 9px 14px; }"_s);
    _aplicar = botonRelleno(u"Aplicar"_s, Iconos::check, pie);
    _aplicar->setObjectName(u"aplicarEdicion"_s);
    _aplicar->setFocusPolicy(Qt::NoFocus);
    connect(cancelar, &QPushButton::clicked, this, [this] { emit cancelarPedido(); });
    connect(_aplicar, &QPushButton::clicked, this, [this] { emit aplicarPedido(); });
    // On mobile the two buttons share the width equally and the keyboard hint is left out.
    if (_movil) {
        fila->addWidget(cancelar, 1);
        fila->addWidget(_aplicar, 1);
    } else {
        auto* pista = texto(u"Intro para aplicar · Esc para cancelar"_s, Tokens::fuente(11.5),
                            Tokens::textoApagado, pie);
        pista->setObjectName(u"pistaEdicion"_s);
        fila->addWidget(pista);
        fila->addStretch(1);
        fila->addWidget(cancelar);
        fila->addWidget(_aplicar);
    }
    return pie;
}

// Single source of the proposal for the rest of the class: the chosen option for parameters with
// options, otherwise the number read from the field text. Empty when the controller is gone or
// there is no usable value.
std::optional<double> PanelEdicionControl::valorEnEditor() const
{
    if (!_estado)
        return std::nullopt;
    return ValidacionControl::valorPropuesto(deOpciones(), _estado->opcionElegida(), _estado->campo());
}

bool PanelEdicionControl::aplicable() const
{
    return ValidacionControl::aplicable(_p, valorEnEditor());
}

// Brings the panel into line with the proposal held by the controller. It runs at the end of
// construction and after each edit handled here, and can be repeated freely: texts whose key has
// not changed stay in place, so their transition does not restart.
void PanelEdicionControl::actualizar()
{
    using namespace PiezasControlesTab;
    const auto v = valorEnEditor();
    const bool puede = aplicable();
    // Cabecera: uno de tres textos, que se relevan al cambiar; el chip de la diferencia, a su vez, cuando
    // cambia la diferencia.
    const bool conDiferencia = puede && v && _p.valor && !_p.etiquetaDe(_p.valor) && !_p.etiquetaDe(v);
    // textosCabecera overwrites _textoCabecera and _nuevo with the labels it has just built. The
    // visible ones are kept here so they can be restored if the new header is discarded.
    const QPointer<QLabel> textoVisto = _textoCabecera;
    const QPointer<QLabel> nuevoVisto = _nuevo;
    auto [cabecera, clave] = textosCabecera(v, puede);
    // The key carries the text, so an equal key means an equal header. The second test covers the
    // first call, when nothing is showing yet.
    if (clave != _relevoCabecera->estado() || !_relevoCabecera->vista()) {
        // The chip's Relevo lives inside the new header, so a header without a difference leaves
        // the pointer null.
        _relevoChip = conDiferencia ? cabecera->findChild<Relevo*>() : nullptr;
        _relevoCabecera->poner(cabecera, clave);
    } else {
        // Lo mismo que ya se ve: se queda lo de antes.
        delete cabecera;
        _textoCabecera = textoVisto;
        _nuevo = nuevoVisto;
    }
    // The key of the "desde" header leaves out the proposed value. Going from a current 21 to 21.5
    // and then 22 therefore keeps the header still and relays just the chip.
    if (conDiferencia && _relevoChip) {
        const QString diferencia = *ValidacionControl::diferencia(_p, v);
        if (diferencia != _relevoChip->estado() || !_relevoChip->vista()) {
            // v and _p.valor can be dereferenced because conDiferencia requires both.
            _chip = nuevoChip(diferencia, *v > *_p.valor);
            _relevoChip->poner(_chip, diferencia);
        }
    } else {
        // Forgotten here so that the accessible description below does not read out a difference
        // that no longer applies.
        _chip = nullptr;
    }
    _aplicar->setEnabled(puede);
    if (_campo) {
        const bool fuera = ValidacionControl::fueraDeRango(_p, v);
        // The focus recorded in the controller counts too, so a rebuilt field can show its focus
        // border before the deferred focus arrives.
        const bool foco = _campo->hasFocus() || (_estado && _estado->campoEnfocado());
        const QRgb borde = fuera  ? TokensControles::ambarBorde
                           : foco ? Tokens::rojoMarca
                                  : TokensGrafica::bordePanel;
        // Out of range wins over focus in the border colour, and either of them thickens the line
        // from 1 to 1.5 px.
        _caja->setProperty("fueraDeRango", fuera);
        _caja->setStyleSheet(u"#cajaCampo { background: "_s + Tokens::css(Tokens::blanco) + u"; border: "_s +
                             ((fuera || foco) ? u"1.5px"_s : u"1px"_s) + u" solid "_s + Tokens::css(borde) +
                             u"; border-radius: 12px; }"_s);
        // La nota se cruza con la otra cuando el valor entra o sale del rango.
        const QString estadoNota = fuera ? u"fuera"_s : u"dentro"_s;
        // The key is just inside or outside, so typing further on the same side builds no new
        // label.
        if (estadoNota != _relevoNota->estado() || !_relevoNota->vista()) {
            const QString t = ValidacionControl::notaRango(_p, v);
            _nota = texto(QString(QChar((fuera ? iconoError : iconoRegla).codigo())) + u" "_s + t,
                          Tokens::fuente(12, 500),
                          fuera ? TokensControles::ambarTexto : TokensControles::gris, nullptr);
            _nota->setObjectName(u"notaRango"_s);
            QFont fn = Tokens::fuente(12, 500);
            // The icon is a character within the text. Listing the icon font second lets Qt draw
            // that glyph from it and the words from the normal font.
            fn.setFamilies({fn.family(), IconoMaterial::fuente(14).family()});
            _nota->setFont(fn);
            // The accessible name is the plain note, without the icon character.
            _nota->setAccessibleName(t);
            _relevoNota->poner(_nota, estadoNota);
        }
        // With no number in the field, the steps are judged from the parameter's current value.
        const auto referencia = v ? v : _p.valor;
        for (auto& [boton, s] : _pasos) {
            // The colour is set along with the enabled state because the style sheet fixes it for
            // both states.
            const bool deshabilitado = ValidacionControl::pasoDeshabilitado(_p, referencia, s);
            boton->setEnabled(!deshabilitado);
            boton->setStyleSheet(u"QPushButton { background: transparent; border: none; color: "_s +
                                 Tokens::css(deshabilitado ? TokensControles::grisClaro : Tokens::rojoMarca) +
                                 u"; }"_s);
        }
    }
    // Joins whichever header pieces exist, so assistive tools get the comparison as one text. The
    // chip gives its accessible name, again to leave out the icon.
    setAccessibleDescription((_textoCabecera ? _textoCabecera->text() : QString()) +
                             (_chip ? _chip->accessibleName() : QString()) +
                             (_nuevo ? _nuevo->text() : QString()));
}

// Builds one of three headers and returns it with the key that identifies it. Without an
// applicable value it shows the current one; with two plain numbers, the starting value and room
// for a chip; if either value has a label, the old and new texts with an arrow. The widget has no
// parent: the caller must give it to a Relevo or delete it. It also repoints _textoCabecera and
// _nuevo.
std::pair<QWidget*, QString> PanelEdicionControl::textosCabecera(std::optional<double> v, bool puede)
{
    using namespace PanelEdicionControlInterno;
    using namespace PiezasControlesTab;
    using ValidacionControl::textoDe;
    auto* grupo = new QWidget;
    grupo->setObjectName(u"textosActual"_s);
    auto* fila = new QHBoxLayout(grupo);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(6);
    // El gris de la izquierda se corta con puntos suspensivos si no cabe; el chip y el valor nuevo, no.
    auto* principal = new TextoRecortado(grupo);
    principal->setFont(Tokens::fuente(12.5, 500));
    principal->setStyleSheet(u"color: "_s + Tokens::css(TokensControles::gris) +
                             u"; background: transparent;"_s);
    principal->setObjectName(u"textoCabeceraEdicion"_s);
    fila->addWidget(principal);
    _textoCabecera = principal;
    // Cleared first because just the last of the three forms has a label for the new value.
    _nuevo = nullptr;
    if (!puede || !v) {
        principal->setText(u"Actual: "_s + textoDe(_p, _p.valor));
        return {grupo, u"actual|"_s + principal->text()};
    }
    // This must stay the same test as conDiferencia in actualizar, which looks for the Relevo
    // created in this branch.
    if (_p.valor && !_p.etiquetaDe(_p.valor) && !_p.etiquetaDe(v)) {
        grupo->setObjectName(u"textosDesde"_s);
        principal->setText(u"desde "_s + textoDe(_p, _p.valor) + u"  "_s);
        // Left empty on purpose: actualizar puts the chip in, so later differences can change
        // without replacing the header.
        auto* chip = new Relevo(estiloCabeceraEdicion, nullptr, grupo);
        chip->setObjectName(u"relevoChipDiferencia"_s);
        fila->addWidget(chip);
        return {grupo, u"desde|"_s + principal->text()};
    }
    grupo->setObjectName(u"textosNuevo"_s);
    principal->setText(textoDe(_p, _p.valor) + u"  →  "_s);
    auto* nuevo = texto(textoDe(_p, v), Tokens::fuente(12.5, 700), TokensControles::textoOscuro, grupo);
    nuevo->setObjectName(u"valorNuevoEdicion"_s);
    fila->addWidget(nuevo);
    _nuevo = nuevo;
    // Both texts form part of the key, so choosing another option relays the whole header.
    return {grupo, u"nuevo|"_s + principal->text() + nuevo->text()};
}

// Returns a chip without a parent, for actualizar to hand to _relevoChip. The direction shows in
// the icon and in the "sube" property; the colours are the same both ways.
QLabel* PanelEdicionControl::nuevoChip(const QString& diferencia, bool sube)
{
    using namespace PiezasControlesTab;
    auto* chip = texto(QString(QChar((sube ? iconoSubir : iconoBajar).codigo())) + u" "_s + diferencia,
                       Tokens::fuente(12, 700), TokensControles::textoOscuro, nullptr);
    chip->setObjectName(u"chipDiferencia"_s);
    QFont fc = Tokens::fuente(12, 700);
    fc.setFamilies({fc.family(), IconoMaterial::fuente(13).family()});
    chip->setFont(fc);
    chip->setStyleSheet(u"color: "_s + Tokens::css(TokensControles::textoOscuro) + u"; background: "_s +
                        Tokens::css(Tokens::blanco) + u"; border: 1px solid "_s +
                        Tokens::css(TokensGrafica::bordePanel) +
                        u"; border-radius: 9px; padding: 1px 7px;"_s);
    chip->setAccessibleName(diferencia);
    chip->setProperty("sube", sube);
    return chip;
}

void PanelEdicionControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The top inset leaves 7 px for the pointer, and the half pixels centre the 1 px outline on
    // whole pixels. In a panel 400 wide the right edge is 399.5, so the pointer's base runs from
    // 363.5 to 377.5 and its tip is at 370.5.
    const QRectF caja = QRectF(rect()).adjusted(0.5, 7.5, -0.5, -0.5);
    QPainterPath forma;
    forma.addRoundedRect(caja, 12, 12);
    // Pico de 14 × 7 hacia la derecha de la fila, a 22 del borde derecho.
    const double x = caja.right() - 22 - 14;
    QPainterPath pico;
    // The base sits half a pixel below the top edge so that both shapes overlap. Their union is
    // then one outline, with no line between pointer and box.
    pico.moveTo(x, caja.top() + 0.5);
    pico.lineTo(x + 7, caja.top() - 7);
    pico.lineTo(x + 14, caja.top() + 0.5);
    pico.closeSubpath();
    const QPainterPath todo = forma.united(pico);
    p.setPen(QPen(QColor::fromRgba(TokensGrafica::bordePanel), 1));
    p.setBrush(QColor::fromRgba(TokensGrafica::rellenoPanel));
    p.drawPath(todo);
}

void PanelEdicionControl::keyPressEvent(QKeyEvent* evento)
{
    // Esc cancels in both kinds of editor.
    if (evento->key() == Qt::Key_Escape) {
        emit cancelarPedido();
        return;
    }
    // Enter is handled here for options alone, since in the numeric editor the field's
    // returnPressed already emits aplicarPedido. The key is consumed even when the proposal cannot
    // be applied, so it does not travel on to the parent.
    if (deOpciones() && (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)) {
        if (aplicable())
            emit aplicarPedido();
        return;
    }
    // Other keys go to the base class, which ignores what it does not use and so lets the parent
    // widget receive it.
    QWidget::keyPressEvent(evento);
}
