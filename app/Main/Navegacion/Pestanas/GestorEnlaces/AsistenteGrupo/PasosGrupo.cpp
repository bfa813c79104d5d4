/*
 * Builds the four pages of a wizard that creates or edits a link group, together with the small
 * painted widgets those pages are made of. The pages keep no copy of the data: they reach one
 * shared state through the wizard screen, their controls write into it from callbacks, and those
 * callbacks then ask the screen to refresh. A page's refrescar reads the state again and brings
 * its widgets into line, either by updating them in place or by emptying a layout and building new
 * rows. Such rebuilds can start inside a click handler of a widget being replaced, so old widgets
 * are hidden at once and deleted later. The factory at the end picks the page for a step.
 */
#include "PasosGrupo.h"

#include "GrupoEnlacesFormScreen.h"
#include "Kit/Asistente/AvisoResumenAsistente.h"
#include "Kit/Asistente/BotonAnadirAsistente.h"
#include "Kit/Asistente/CabeceraPasoAsistente.h"
#include "Kit/Asistente/DatoResumen.h"
#include "Kit/Asistente/NotaAsistente.h"
#include "Kit/Asistente/TarjetaAsistente.h"
#include "Kit/Efectos/AparicionSuave.h"
#include "Kit/Efectos/TextoFundido.h"
#include "Kit/Flotantes/TokensFlotante.h"
#include "Kit/Tokens.h"
#include "Main/Arranque/TokensLogin.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/FlujoChips.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/RegistrosGestor.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "TokensGrupoEnlaces.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtMath>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace PasosGrupoInterno {

// Cap shared by chipsVisibles, which cuts the list, and tarjetaChips, which counts what was cut.
// Both must use the same number or the "y N más" chip would be wrong: 15 entries give 12 chips
// plus "y 3 más".
constexpr int maxChips = 12;

// A missing field and a field from which no text can be read both come back as an empty string, so
// callers need to test just isEmpty().
QString textoCampo(const Json& fila, const char* clave)
{
    const Json* v = RegistrosGestor::campo(fila, clave);
    return v ? RegistrosGestor::texto(*v).value_or(QString()) : QString();
}

// The label is returned without a parent; the layout it is added to gives it one and so takes care
// of its lifetime. Word wrap is on by default, and callers that need a single line switch it off
// afterwards.
QLabel* etiqueta(const QString& texto, double px, QRgb color, int peso = 400, bool cursiva = false)
{
    auto* l = new QLabel(texto);
    l->setFont(Tokens::fuente(px, peso, 0, cursiva));
    l->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(color)));
    l->setWordWrap(true);
    return l;
}

// Trims first so that leading spaces never become the initial: "  ana" gives "A". Blank text gives
// "?", so the disc is not left empty.
QString inicial(const QString& texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? u"?"_s : t.left(1).toUpper();
}

// Pinta un disco de acento pálido con la inicial (avatares sin imagen).
void pintarAvatar(QPainter& p, const QRectF& r, const QString& texto)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(Tokens::rojoMarcaSuave));
    p.drawEllipse(r);
    p.setPen(QColor::fromRgba(Tokens::rojoMarca));
    // The letter scales with the disc: a disc 20 high gets a font of size 10.
    p.setFont(Tokens::fuente(r.height() * 0.5, 700));
    p.drawText(r, Qt::AlignCenter, inicial(texto));
}

// Botón redondo pequeño con una cruz.
class BotonQuitar : public QWidget
{
public:
    BotonQuitar(std::function<void()> accion, int lado = 20, QWidget* padre = nullptr)
        : QWidget(padre), _accion(std::move(accion))
    {
        setFixedSize(lado, lado);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TokensFlotante::fondoCerrar));
        p.drawRoundedRect(QRectF(rect()), width() / 2.0, height() / 2.0);
        Iconos::cerrar.pintar(p, QRectF(rect()), width() * 0.65,
                              QColor::fromRgba(TokensFlotante::iconoCerrar));
    }
    // Acts on release inside the button, so dragging away before letting go cancels the click. The
    // event stays accepted, which stops it from also reaching a clickable row underneath, such as
    // the user row or the cover selector.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _accion)
            _accion();
    }

private:
    std::function<void()> _accion;
};

// Interruptor con el color de acento cuando está encendido.
class Interruptor : public QWidget
{
public:
    // The value given here is just the starting position. Afterwards the switch keeps its own
    // state and reports changes outwards; nothing sets it again from outside.
    Interruptor(bool encendido, std::function<void(bool)> alCambiar, QWidget* padre = nullptr)
        : QWidget(padre), _encendido(encendido), _alCambiar(std::move(alCambiar))
    {
        setFixedSize(40, 22);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(_encendido ? QColor::fromRgba(Tokens::rojoMarca)
                              : QColor::fromRgba(TokensLogin::bordeControl));
        p.drawRoundedRect(QRectF(rect()), 11, 11);
        p.setBrush(QColor::fromRgba(Tokens::blanco));
        // With a width of 40 the 18 px knob runs from 20 to 38 when on and from 2 to 20 when off,
        // leaving 2 px of margin at either end.
        const double x = _encendido ? width() - 20.0 : 2.0;
        p.drawEllipse(QRectF(x, 2, 18, 18));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        // The value flips before the callback runs, so the callback receives the new position and
        // not the old one.
        _encendido = !_encendido;
        update();
        if (_alCambiar)
            _alCambiar(_encendido);
    }

private:
    bool _encendido;
    std::function<void(bool)> _alCambiar;
};

// Pastilla de un enlace elegido: título recortado y botón de quitar.
QWidget* pildoraSeleccionado(const QString& titulo, std::function<void()> quitar)
{
    auto* w = new QWidget;
    w->setObjectName(u"pildoraSeleccionado"_s);
    w->setMaximumWidth(220);
    w->setAttribute(Qt::WA_StyledBackground);
    // The rule is tied to the object name so that the border and background stay on the pill and
    // do not spread to the label and button inside it.
    w->setStyleSheet(
        u"#pildoraSeleccionado { background: %1; border: 1px solid %2; border-radius: 14px; }"_s.arg(
            Tokens::css(Tokens::rojoMarcaSuave),
            Tokens::css(Tokens::conAlfa(Tokens::rojoMarca, 0.25).rgba())));
    auto* fila = new QHBoxLayout(w);
    fila->setContentsMargins(10, 4, 4, 4);
    fila->setSpacing(6);
    auto* l = etiqueta(QString(), 12.5, Tokens::textoFuerte, 600);
    l->setWordWrap(false);
    // The title is cut with the label's own font, already set by etiqueta, so measure and drawing
    // agree. Of the 220 px maximum, 14 go to margins, 6 to spacing and 18 to the button, which
    // leaves 182; 170 fits within that.
    l->setText(l->fontMetrics().elidedText(titulo, Qt::ElideRight, 170));
    // Keeps the whole title on the label, since the visible text may have been shortened.
    l->setProperty("titulo", titulo);
    fila->addWidget(l, 1);
    fila->addWidget(new BotonQuitar(std::move(quitar), 18));
    return w;
}

// Miniatura de 40 × 40 de un enlace: el cuadro rojo con el símbolo de enlace (la imagen de red la pone
// la tarjeta del gestor; aquí basta el respaldo).
class MiniaturaEnlace : public QWidget
{
public:
    explicit MiniaturaEnlace(QWidget* padre = nullptr) : QWidget(padre) { setFixedSize(40, 40); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TokensGrupoEnlaces::fondoMiniatura));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
        IconoMaterial(0xe157).pintar(p, QRectF(rect()), 18, QColor::fromRgba(Tokens::blanco));
    }
};

// Fila pulsable: llama a su acción con un clic en cualquier parte que no sea un hijo que lo consuma.
class FilaPulsable : public QWidget
{
public:
    FilaPulsable(std::function<void()> accion, QWidget* padre = nullptr)
        : QWidget(padre), _accion(std::move(accion))
    {
        setCursor(Qt::PointingHandCursor);
        // Makes the widget draw the background and border that callers give it through a style
        // sheet, as this class has no painting of its own.
        setAttribute(Qt::WA_StyledBackground);
    }
    // Same action as a click, reachable from code as well. An empty action is accepted and does
    // nothing.
    void pulsar()
    {
        if (_accion)
            _accion();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            pulsar();
    }

private:
    std::function<void()> _accion;
};

} // namespace PasosGrupoInterno

using PasosGrupoInterno::BotonQuitar;
using PasosGrupoInterno::etiqueta;
using PasosGrupoInterno::FilaPulsable;
using PasosGrupoInterno::inicial;
using PasosGrupoInterno::Interruptor;
using PasosGrupoInterno::maxChips;
using PasosGrupoInterno::MiniaturaEnlace;
using PasosGrupoInterno::pildoraSeleccionado;
using PasosGrupoInterno::pintarAvatar;
using PasosGrupoInterno::textoCampo;

QString textoRestantes(int restantes)
{
    return u"y %1 más"_s.arg(restantes);
}

// Number of chips to build for a list: 5 entries give 5, 15 give 12. tarjetaChips announces the
// remainder, so callers must still hand it the full total.
int chipsVisibles(int total)
{
    return std::min(total, maxChips);
}

// ─── Piezas ──────────────────────────────────────────────────────────────────────────────────────

CampoTextoGrupo::CampoTextoGrupo(IconoMaterial icono, QString etiquetaTexto, int lineas, QString texto,
                                 std::function<void(const QString&)> alCambiar, QWidget* padre)
    : QWidget(padre)
{
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    auto* cabeza = new QHBoxLayout;
    cabeza->setSpacing(6);
    auto* simbolo = new QLabel(QString(QChar(icono.codigo())));
    simbolo->setFont(IconoMaterial::fuente(18));
    simbolo->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(Tokens::textoTenue)));
    cabeza->addWidget(simbolo);
    cabeza->addWidget(etiqueta(etiquetaTexto, 12.5, Tokens::textoMedio, 600), 1);
    col->addLayout(cabeza);
    const QString estilo =
        u"background: %1; border: 1px solid %2; border-radius: 10px; padding: 8px 10px; color: %3;"_s.arg(
            Tokens::css(Tokens::superficieSuave), Tokens::css(TokensLogin::bordeReposo),
            Tokens::css(Tokens::textoFuerte));
    const QString foco = u"border: 1.5px solid %1;"_s.arg(Tokens::css(Tokens::rojoMarca));
    // One line or fewer creates a QLineEdit, more create a QPlainTextEdit. Just one of the two
    // pointers gets an editor, and texto() and editor() tell which by testing _linea.
    if (lineas <= 1) {
        _linea = new QLineEdit(texto);
        _linea->setFont(Tokens::fuente(14));
        _linea->setStyleSheet(u"QLineEdit { %1 } QLineEdit:focus { %2 }"_s.arg(estilo, foco));
        // Connected after the editor already holds its initial text, so building the field does
        // not fire the callback; it runs for later changes.
        connect(_linea, &QLineEdit::textChanged, this, [alCambiar](const QString& t) {
            if (alCambiar)
                alCambiar(t);
        });
        col->addWidget(_linea);
    } else {
        _varias = new QPlainTextEdit(texto);
        _varias->setFont(Tokens::fuente(14));
        // Tab moves on to the next control instead of writing a tab into the text, as it does in
        // the single-line variant.
        _varias->setTabChangesFocus(true);
        // Fixed height from the number of lines; the extra 24 leaves room for the 8 px padding
        // above and below plus the editor's inner margins. With a line spacing of 20, two lines
        // give 64.
        _varias->setFixedHeight(QFontMetrics(_varias->font()).lineSpacing() * lineas + 24);
        _varias->setStyleSheet(u"QPlainTextEdit { %1 } QPlainTextEdit:focus { %2 }"_s.arg(estilo, foco));
        connect(_varias, &QPlainTextEdit::textChanged, this, [this, alCambiar] {
            // This signal carries no text, unlike the one of QLineEdit, so the content has to be
            // read back from the editor.
            if (alCambiar)
                alCambiar(_varias->toPlainText());
        });
        col->addWidget(_varias);
    }
    _error = etiqueta(QString(), 12, Tokens::rojoAviso, 500);
    _error->setObjectName(u"errorCampo"_s);
    _error->hide();
    col->addWidget(_error);
}

// Whether the label is shown is what records an error, not its text: an empty string passed as a
// value still counts as an error, while nullopt clears it.
void CampoTextoGrupo::setError(const std::optional<QString>& error)
{
    _error->setText(error.value_or(QString()));
    _error->setVisible(error.has_value());
}

std::optional<QString> CampoTextoGrupo::error() const
{
    // isHidden() looks at the label's own flag. isVisible() would also be false while the page
    // holding the field is not on screen, and a pending error would then seem to be gone.
    if (_error->isHidden())
        return std::nullopt;
    return _error->text();
}

QString CampoTextoGrupo::texto() const
{
    return _linea ? _linea->text() : _varias->toPlainText();
}

QWidget* CampoTextoGrupo::editor() const
{
    return _linea ? static_cast<QWidget*>(_linea) : static_cast<QWidget*>(_varias);
}

ChipResumen::ChipResumen(QString etiquetaTexto, std::optional<IconoMaterial> icono, bool avatar,
                         std::optional<QString> imagen, QWidget* padre)
    : QWidget(padre), _etiqueta(std::move(etiquetaTexto)), _icono(icono), _avatar(avatar),
      _imagen(std::move(imagen))
{
    setMaximumWidth(240);
}

// Single source for the font, so that the width measured in sizeHint is the width painted later.
// Changing it in one place alone would cut texts or leave gaps.
QFont ChipResumen::fuente()
{
    return Tokens::fuente(12.5, 500);
}

QRectF ChipResumen::zonaTexto() const
{
    // With a disc the text starts at 28: 4 of margin, 20 of disc and 4 of gap. Without one it
    // starts at 10. The right margin is 10 in both cases.
    const double x = (_icono.has_value() || _avatar) ? 28 : 10;
    return {x, 0, width() - x - 10, static_cast<double>(height())};
}

QSize ChipResumen::sizeHint() const
{
    // Lo que ocupa la etiqueta más los márgenes de `zonaTexto`, redondeado hacia arriba.
    const QFontMetricsF fm(fuente());
    const bool cabeza = _icono.has_value() || _avatar;
    // The 38 is 28 on the left plus 10 on the right, and the 20 is 10 on each side. The extra
    // pixel keeps rounding from eliding a text that should just fit. A label 61.3 wide gives 62 +
    // 1 + 38 = 101 with a disc and 83 without; beyond 240 the label is elided when painted.
    return {std::min(240, qCeil(fm.horizontalAdvance(_etiqueta)) + 1 + (cabeza ? 38 : 20)), 28};
}

void ChipResumen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TokensGrupoEnlaces::fondoChip));
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    const QRectF disco(4, 4, 20, 20);
    // An icon takes precedence over the avatar when both are given. With neither, no disc is
    // painted and zonaTexto moves the text left to match.
    if (_icono) {
        p.setBrush(QColor::fromRgba(Tokens::rojoMarcaSuave));
        p.drawEllipse(disco);
        _icono->pintar(p, disco, 13, QColor::fromRgba(Tokens::rojoMarca));
    } else if (_avatar) {
        pintarAvatar(p, disco, _etiqueta);
    }
    const bool cabeza = _icono.has_value() || _avatar;
    // A chip without a disc, such as the "y N más" one, uses the fainter tone so that it reads as
    // a note and not as another entry.
    p.setPen(QColor::fromRgba(cabeza ? Tokens::textoMenu : Tokens::textoTenue));
    p.setFont(fuente());
    const QRectF zona = zonaTexto();
    p.drawText(zona, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(fuente()).elidedText(_etiqueta, Qt::ElideRight, zona.width()));
}

// The chip never flips itself when pressed; it reports the press, and the change shows when the
// page is rebuilt with a new chip. Two animations running from 0 to 1 hold its look: how far it is
// switched on and how far it is dimmed. They start at their final values, so a new chip appears
// still unless continuarDesde is called.
ChipPermiso::ChipPermiso(QString texto, bool activo, bool habilitado, std::function<void()> alPulsar,
                         QWidget* padre)
    : QWidget(padre), _texto(std::move(texto)), _activo(activo), _habilitado(habilitado),
      _alPulsar(std::move(alPulsar)), _encendido(new Animacion(std::chrono::milliseconds(duracionMs), this)),
      _atenuado(new Animacion(std::chrono::milliseconds(duracionMs), this))
{
    setCursor(habilitado ? Qt::PointingHandCursor : Qt::ArrowCursor);
    _encendido->setValor(activo ? 1 : 0);
    _atenuado->setValor(habilitado ? 0 : 1);
    // Every step of an animation must trigger a repaint. The qOverload picks the update() without
    // arguments, since QWidget has several.
    connect(_encendido, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_atenuado, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

double ChipPermiso::encendido() const
{
    return _encendido->valor();
}

double ChipPermiso::opacidad() const
{
    // Maps the dimming from 0 to 1 onto an opacity from 1 down to opacidadAtenuado. If that
    // constant were 0.4, a chip halfway through would be painted at 0.7.
    return 1.0 - (1.0 - opacidadAtenuado) * _atenuado->valor();
}

// Makes a freshly built chip look like the one it replaces and then animates it to its own state.
// Without this, a rebuild would jump straight to the new colours.
void ChipPermiso::continuarDesde(double encendido, double opacidad)
{
    // With animations disabled the values set by the constructor are already the final ones, so
    // there is nothing to do.
    if (Movimiento::instancia().animacionesDesactivadas())
        return;
    const auto duracion = std::chrono::milliseconds(duracionMs);
    // Inverse of opacidad(): recovers the dimming from the opacity seen. With a constant of 0.4,
    // an opacity of 0.7 gives 0.3 / 0.6 = 0.5. It requires opacidadAtenuado to differ from 1.
    const double atenuado = (1.0 - opacidad) / (1.0 - opacidadAtenuado);
    // Compares with a small tolerance because the values are floating point; a chip that already
    // looks as it should starts no animation. The two aspects are checked apart, as a chip may
    // change in one and not in the other.
    if (std::abs(encendido - (_activo ? 1.0 : 0.0)) > 1e-6) {
        _encendido->setValor(std::clamp(encendido, 0.0, 1.0));
        _encendido->animarHasta(_activo ? 1 : 0, duracion);
    }
    if (std::abs(atenuado - (_habilitado ? 0.0 : 1.0)) > 1e-6) {
        _atenuado->setValor(std::clamp(atenuado, 0.0, 1.0));
        _atenuado->animarHasta(_habilitado ? 0 : 1, duracion);
    }
    update();
}

void ChipPermiso::pulsar()
{
    // A chip that is not enabled swallows the click without acting. The widget itself stays
    // enabled for Qt; the flag is checked here and shown by the cursor and the opacity.
    if (_habilitado && _alPulsar)
        _alPulsar();
}

QSize ChipPermiso::sizeHint() const
{
    const QFontMetrics fm(Tokens::fuente(12, 600));
    // When active, 40 is the 28 where the text ends up plus 12 on the right; otherwise it is 12 on
    // each side. It follows the final state and not the animation, so the layout does not move on
    // every frame.
    return {fm.horizontalAdvance(_texto) + (_activo ? 40 : 24), 28};
}

void ChipPermiso::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacidad());
    const double e = encendido();
    // Blends two colours channel by channel, alpha included: e = 0 gives the first, e = 1 the
    // second and e = 0.5 the midpoint. Background and text use the same e, so they change in step.
    const auto mezcla = [e](QRgb apagado, QRgb encendidoColor) {
        const QColor a = QColor::fromRgba(apagado), b = QColor::fromRgba(encendidoColor);
        return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * e),
                                static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * e),
                                static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * e),
                                static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * e));
    };
    p.setPen(Qt::NoPen);
    p.setBrush(mezcla(TokensGrupoEnlaces::fondoChip, Tokens::rojoMarca));
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    // La marca entra fundiéndose mientras el texto se aparta hacia la derecha.
    const double x = 12 + 16 * e;
    if (e > 0) {
        QColor blanco = QColor::fromRgba(Tokens::blanco);
        blanco.setAlphaF(static_cast<float>(e));
        // The check mark occupies x from 8 to 24, while the text travels from 12 to 28. By the
        // time the mark is fully opaque the text has cleared it by 4 px.
        Iconos::check.pintar(p, QRectF(8, 0, 16, height()), 14, blanco);
    }
    p.setPen(mezcla(Tokens::textoMedio, Tokens::blanco));
    p.setFont(Tokens::fuente(12, 600));
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, _texto);
}

void ChipPermiso::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        pulsar();
}

// The chips arrive without a parent and become children of the inner _chips widget through its
// flow layout, so this row ends up owning them.
FilaPermisoInstalacion::FilaPermisoInstalacion(const QString& nombre, QList<QWidget*> chips, QWidget* padre)
    : QWidget(padre), _nombre(new TextoFundido(nombre, Tokens::fuente(13, 700),
                                               QColor::fromRgba(Tokens::textoFuerte), 0, this)),
      _chips(new QWidget(this))
{
    _nombre->setObjectName(u"nombrePermiso"_s);
    auto* flujo = new FlujoChips(6, 6, _chips);
    for (QWidget* c : chips)
        flujo->addWidget(c);
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells the parent layout to ask heightForWidth. Without this flag the row would keep a height
    // computed for another width when its chips wrap onto more lines.
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

// Measures and places with the same arithmetic: heightForWidth calls it with aplicar false and
// resizeEvent with true. Keeping both in one routine means the height asked for is the one the
// children really use. It returns the full height, margins included.
int FilaPermisoInstalacion::colocar(int ancho, bool aplicar) const
{
    // Clamped at zero so that a width smaller than the margins does not hand negative sizes to the
    // layout.
    const int w = std::max(0, anchoContenido(ancho));
    const int altoNombre = _nombre->sizeHint().height();
    auto* flujo = _chips->layout();
    if (w >= anchoLateral) {
        // Los chips con su ancho natural (sin pasar de dos tercios); el nombre llena lo que queda.
        const int anchoChips = std::min(flujo->sizeHint().width(), w * 2 / 3);
        const int altoChips = flujo->heightForWidth(anchoChips);
        const int alto = std::max(altoNombre, altoChips);
        if (aplicar) {
            // The shorter of the two is centred against the taller one. The 8 added here and the
            // 16 in the returned height are the same margins, 8 above and 8 below, so they must
            // change together.
            _nombre->setGeometry(10, 8 + (alto - altoNombre) / 2, w - anchoChips - 12, altoNombre);
            _chips->setGeometry(10 + w - anchoChips, 8 + (alto - altoChips) / 2, anchoChips, altoChips);
        }
        return alto + 16;
    }
    const int altoChips = flujo->heightForWidth(w);
    if (aplicar) {
        _nombre->setGeometry(10, 8, w, altoNombre);
        _chips->setGeometry(10, 8 + altoNombre + 6, w, altoChips);
    }
    // Stacked layout: a name 18 high and chips 28 high give 18 + 6 + 28 + 16 = 68. The 6 is the
    // gap used in the placement above.
    return altoNombre + 6 + altoChips + 16;
}

QSize FilaPermisoInstalacion::sizeHint() const
{
    // The 20 added is the 10 px margin on each side used in colocar. The name does not count
    // towards the preferred width.
    const int ancho = _chips->layout()->sizeHint().width() + 20;
    return {ancho, heightForWidth(ancho)};
}

QSize FilaPermisoInstalacion::minimumSizeHint() const
{
    // El alto real lo da `heightForWidth`; como mínimo, el de su ancho natural (el más bajo). Con el de un
    // ancho estrecho, el mínimo de la columna pasaría del alto que le dan y la aplastaría.
    return {120, heightForWidth(sizeHint().width())};
}

int FilaPermisoInstalacion::heightForWidth(int ancho) const
{
    return colocar(ancho, false);
}

void FilaPermisoInstalacion::resizeEvent(QResizeEvent*)
{
    colocar(width(), true);
}

void FilaPermisoInstalacion::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(Tokens::blanco));
    p.drawRoundedRect(QRectF(rect()), 10, 10);
}

// ─── Pasos ───────────────────────────────────────────────────────────────────────────────────────

PasoGrupoWidget::PasoGrupoWidget(GrupoEnlacesFormScreen* asistente, PasoGrupo paso, QWidget* padre)
    : QWidget(padre), _asistente(asistente), _paso(paso), _columna(new QVBoxLayout(this))
{
    _columna->setContentsMargins(0, 0, 0, 0);
    _columna->setSpacing(14);
    // The header goes in first, so whatever a derived page adds through columna() falls below it.
    // The visible step number is the enum value plus one, so reordering the enum also renumbers
    // the pages.
    _columna->addWidget(new CabeceraPasoAsistente(PasosGrupo::asistente(paso), static_cast<int>(paso) + 1,
                                                  PasosGrupo::total));
}

// Returns a reference to the screen's state and not a copy, so what one page writes is what the
// others read on their next refresh.
EstadoAsistenteGrupo& PasoGrupoWidget::estado() const
{
    return _asistente->estado();
}

namespace PasosGrupoInterno {

// Page for name, description, cover and visibility. Its widgets are created once and then updated
// in place, so the text fields keep focus and cursor even though every keystroke triggers a
// refresh.
class PasoDatos : public PasoGrupoWidget
{
public:
    explicit PasoDatos(GrupoEnlacesFormScreen* a) : PasoGrupoWidget(a, PasoGrupo::datos)
    {
        auto& e = estado();
        _nombre =
            new CampoTextoGrupo(IconoMaterial(0xe892), u"Nombre *"_s, 1, e.titulo, [a](const QString& t) {
                // The state is written before the refresh, because the refresh works out the name
                // error from the state and not from the field.
                a->estado().titulo = t;
                a->refrescar();
            });
        _nombre->setObjectName(u"campoNombre"_s);
        auto* descripcion = new CampoTextoGrupo(IconoMaterial(0xe873), u"Descripción (opcional)"_s, 2,
                                                e.descripcion, [a](const QString& t) {
                                                    a->estado().descripcion = t;
                                                    a->refrescar();
                                                });
        auto* identidad = new QWidget;
        auto* ci = new QVBoxLayout(identidad);
        ci->setContentsMargins(0, 0, 0, 0);
        ci->setSpacing(12);
        ci->addWidget(_nombre);
        ci->addWidget(descripcion);
        columna()->addWidget(new AparicionSuave(
            new TarjetaAsistente(u"Identidad"_s, IconoMaterial(0xea67), std::nullopt, {}, {identidad}), 0));

        _portada = new FilaPulsable([a] { a->elegirImagen(); });
        _portada->setObjectName(u"selectorPortada"_s);
        _portada->setMinimumHeight(118);
        auto* cp = new QVBoxLayout(_portada);
        cp->setAlignment(Qt::AlignCenter);
        _textoPortada = etiqueta(QString(), 13, Tokens::textoMenu, 600);
        _textoPortada->setAlignment(Qt::AlignCenter);
        _imagenPortada = new QLabel;
        _imagenPortada->setAlignment(Qt::AlignCenter);
        cp->addWidget(_imagenPortada);
        cp->addWidget(_textoPortada);
        // Child of the selector but outside its layout, so that it floats over the corner;
        // refrescar and resizeEvent place it by hand. It consumes its own click, so removing the
        // image does not also open the picker.
        _quitar = new BotonQuitar([a] { a->quitarImagen(); }, 24, _portada);
        columna()->addWidget(new AparicionSuave(
            new TarjetaAsistente(u"Portada"_s, IconoMaterial(0xe3f4), std::nullopt, {}, {_portada}), 60));

        auto* visibilidad = new QWidget;
        visibilidad->setObjectName(u"filaActivo"_s);
        visibilidad->setAttribute(Qt::WA_StyledBackground);
        visibilidad->setStyleSheet(u"#filaActivo { background: %1; border-radius: 12px; }"_s.arg(
            Tokens::css(TokensGrupoEnlaces::fondoPanel)));
        auto* hv = new QHBoxLayout(visibilidad);
        hv->setContentsMargins(12, 10, 12, 10);
        _ojo = new QLabel;
        _ojo->setFont(IconoMaterial::fuente(20));
        _ojo->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(Tokens::textoTenue)));
        hv->addWidget(_ojo);
        auto* textos = new QVBoxLayout;
        textos->addWidget(etiqueta(u"Grupo activo"_s, 13.5, Tokens::textoFuerte, 600));
        _lineaActivo = etiqueta(QString(), 12, Tokens::textoTenue);
        textos->addWidget(_lineaActivo);
        hv->addLayout(textos, 1);
        hv->addWidget(new Interruptor(e.activo, [a](bool on) {
            a->estado().activo = on;
            a->refrescar();
        }));
        columna()->addWidget(new AparicionSuave(
            new TarjetaAsistente(u"Visibilidad"_s, IconoMaterial(0xe8f4), std::nullopt, {}, {visibilidad}),
            120));
        // Has to come last: refrescar uses the member widgets created above, and would otherwise
        // touch pointers that are not set yet.
        refrescar();
    }

    void refrescar() override
    {
        auto& e = estado();
        // Just the error goes back to the field. Writing the text back as well would interfere
        // with whoever is typing.
        _nombre->setError(e.errorNombre());
        const bool con = e.tienePortada();
        _portada->setStyleSheet(u"#selectorPortada { border: %1 %2; border-radius: 12px; }"_s.arg(
            con ? u"1.5px solid"_s : u"1px dashed"_s,
            Tokens::css(con ? Tokens::rojoMarca : TokensLogin::bordeReposo)));
        _quitar->setVisible(con);
        // Leaves 6 px to the right of the 24 px button: in a selector 400 wide it sits from 370 to
        // 394.
        _quitar->move(_portada->width() - 30, 6);
        _imagenPortada->clear();
        // A newly chosen image takes precedence over a cover already recorded. The preview is
        // scaled to a height of 86, so a 2:1 image comes out 172 wide. A cover without new bytes
        // shows an icon instead of the picture.
        if (e.imagenNueva) {
            QImage img = QImage::fromData(e.imagenNueva->bytes);
            _imagenPortada->setPixmap(QPixmap::fromImage(img.scaledToHeight(86, Qt::SmoothTransformation)));
            _textoPortada->setText(QString());
        } else if (con) {
            _imagenPortada->setText(QString(QChar(0xe3f4)));
            _imagenPortada->setFont(IconoMaterial::fuente(40));
            _textoPortada->setText(QString());
        } else {
            _imagenPortada->setText(QString(QChar(0xe439)));
            _imagenPortada->setFont(IconoMaterial::fuente(32));
            _imagenPortada->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(Tokens::rojoMarca)));
            _textoPortada->setText(u"Seleccionar imagen PNG (opcional)\n"_s +
                                   u"Se mostrará en la tarjeta del grupo"_s);
        }
        _ojo->setText(QString(QChar(e.activo ? 0xe8f4 : 0xe8f5)));
        _lineaActivo->setText(e.activo ? u"Visible para los usuarios con acceso"_s
                                       : u"Oculto: se muestra deshabilitado"_s);
    }

    // The button is in no layout, so its position has to follow changes of width. The refresh made
    // in the constructor runs before the page has received its real size.
    void resizeEvent(QResizeEvent* ev) override
    {
        PasoGrupoWidget::resizeEvent(ev);
        _quitar->move(_portada->width() - 30, 6);
    }

private:
    CampoTextoGrupo* _nombre;
    FilaPulsable* _portada;
    QLabel* _textoPortada;
    QLabel* _imagenPortada;
    BotonQuitar* _quitar;
    QLabel* _ojo;
    QLabel* _lineaActivo;
};

// Vacía un layout borrando sus widgets.
void vaciar(QLayout* layout)
{
    // takeAt hands over ownership of the item, so it must be deleted here. It returns null when
    // the layout is empty, which ends the loop.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hidden at once because deletion waits for the event loop; otherwise old and new rows
            // would be seen together. The wait is needed: the refresh may come from a click on one
            // of these very widgets, whose stored callback is still running.
            w->hide();
            w->deleteLater();
        }
        if (QLayout* l = item->layout())
            vaciar(l);
        // For a widget this deletes just the wrapper, as the widget itself goes through
        // deleteLater. For a nested layout the item is the layout itself, which is why it is
        // emptied first.
        delete item;
    }
}

// Page for choosing links. Pills and rows are rebuilt on every refresh, but the search box stays
// outside those layouts, so it keeps the focus while each keystroke filters the list again.
class PasoEnlaces : public PasoGrupoWidget
{
public:
    explicit PasoEnlaces(GrupoEnlacesFormScreen* a) : PasoGrupoWidget(a, PasoGrupo::enlaces)
    {
        columna()->addWidget(new NotaAsistente(
            IconoMaterial(0xe88e),
            u"Un mismo enlace puede estar en varias carpetas. Quien tenga acceso a esta carpeta "
            u"verá todas las instalaciones de los enlaces que elijas aquí."_s));
        auto* cuerpo = new QWidget;
        auto* col = new QVBoxLayout(cuerpo);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(10);
        _estadoCarga = etiqueta(QString(), 13, Tokens::textoTenue);
        col->addWidget(_estadoCarga);
        _pildoras = new QWidget;
        _pildoras->setObjectName(u"pildorasEnlaces"_s);
        new FlujoChips(6, 6, _pildoras);
        col->addWidget(_pildoras);
        // Starts with the filter kept in the state, so a page created again shows the same search
        // as before.
        _buscador = new QLineEdit(estado().filtroEnlaces);
        _buscador->setObjectName(u"buscadorEnlaces"_s);
        _buscador->setPlaceholderText(u"Buscar por enlace, instalación o cliente…"_s);
        _buscador->setFont(Tokens::fuente(13.5));
        _buscador->setStyleSheet(
            u"QLineEdit { background: %1; border: 1px solid %2; border-radius: 10px; padding: 8px; }"_s.arg(
                Tokens::css(Tokens::superficieSuave), Tokens::css(TokensLogin::bordeReposo)));
        connect(_buscador, &QLineEdit::textChanged, this, [a](const QString& t) {
            a->estado().filtroEnlaces = t;
            a->refrescar();
        });
        col->addWidget(_buscador);
        _filas = new QVBoxLayout;
        _filas->setSpacing(6);
        col->addLayout(_filas);
        _tarjeta =
            new TarjetaAsistente(u"Enlaces incluidos"_s, IconoMaterial(0xe157), std::nullopt, {}, {cuerpo});
        columna()->addWidget(new AparicionSuave(_tarjeta, 0));
        refrescar();
    }

    void refrescar() override
    {
        auto& e = estado();
        const auto n = e.enlacesSeleccionados.size();
        // With nothing chosen the counter is removed instead of showing a 0.
        _tarjeta->setContador(n > 0 ? std::optional<int>(static_cast<int>(n)) : std::nullopt);
        vaciar(_pildoras->layout());
        vaciar(_filas);
        // Empty means that loading is over and there are no links at all. A search without matches
        // is a different case: the box stays visible and the list simply has no rows.
        const bool vacio = !e.cargando && e.enlacesDisponibles.isEmpty();
        _estadoCarga->setVisible(e.cargando || vacio);
        _estadoCarga->setText(e.cargando
                                  ? u"Cargando…"_s
                                  : u"No hay enlaces creados todavía. Crea alguno desde una instalación en "
                                    u"\"Planificación\" antes de armar un grupo."_s);
        const bool lista = !e.cargando && !vacio;
        _buscador->setVisible(lista);
        _pildoras->setVisible(lista && n > 0);
        // Both lists were emptied above, so leaving here while loading or with no links leaves no
        // stale rows behind.
        if (!lista)
            return;
        auto* a = _asistente;
        // Pills come from the selection and not from the filtered list, so a chosen link can still
        // be seen and removed while the search hides its row. An id with no matching link gets a
        // pill without a title.
        for (qint64 id : e.enlacesSeleccionados) {
            const auto enlace = e.enlace(id);
            _pildoras->layout()->addWidget(
                pildoraSeleccionado(enlace ? textoCampo(*enlace, "titulo") : QString(), [a, id] {
                    a->estado().enlacesSeleccionados.removeAll(id);
                    a->refrescar();
                }));
        }
        for (const Json& enlace : e.enlacesFiltrados()) {
            const qint64 id = RegistrosGestor::idDe(enlace).value_or(-1);
            const bool elegido = e.enlacesSeleccionados.contains(id);
            // Captures the id by value, because the callback runs long after this loop and its
            // link have gone.
            auto* fila = new FilaPulsable([a, id] {
                a->estado().alternarEnlace(id);
                a->refrescar();
            });
            fila->setObjectName(u"filaEnlace"_s);
            fila->setProperty("enlaceId", id);
            fila->setStyleSheet(
                u"#filaEnlace { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
                    Tokens::css(elegido ? Tokens::rojoMarcaSuave : Tokens::blanco),
                    Tokens::css(elegido ? Tokens::conAlfa(Tokens::rojoMarca, 0.3).rgba()
                                        : Tokens::bordeTarjeta)));
            auto* h = new QHBoxLayout(fila);
            h->setContentsMargins(10, 8, 10, 8);
            h->setSpacing(10);
            auto* marca = new QLabel(QString(QChar(elegido ? 0xe86c : 0xef4a)));
            marca->setFont(IconoMaterial::fuente(22));
            marca->setStyleSheet(
                u"color: %1;"_s.arg(Tokens::css(elegido ? Tokens::rojoMarca : Tokens::iconoDeshabilitado)));
            h->addWidget(marca);
            h->addWidget(new MiniaturaEnlace);
            auto* textos = new QVBoxLayout;
            textos->setSpacing(2);
            const bool activo = RegistrosGestor::activo(enlace);
            auto* titulo = etiqueta(textoCampo(enlace, "titulo"), 13.5,
                                    activo ? Tokens::textoFuerte : Tokens::textoVacio, 600);
            titulo->setWordWrap(false);
            textos->addWidget(titulo);
            // The nested installation may be missing or may not be an object; the second line is
            // added just when there is a name to show, so no blank line remains.
            if (const Json* inst = RegistrosGestor::campo(enlace, "instalaciones");
                inst && inst->is_object()) {
                const QString nombre = textoCampo(*inst, "nombre");
                if (!nombre.isEmpty())
                    textos->addWidget(etiqueta(nombre, 11.5, Tokens::textoTenue));
            }
            h->addLayout(textos, 1);
            if (!activo) {
                auto* ojo = new QLabel(QString(QChar(0xe8f5)));
                ojo->setFont(IconoMaterial::fuente(18));
                ojo->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(Tokens::textoVacio)));
                h->addWidget(ojo);
            }
            _filas->addWidget(fila);
        }
    }

private:
    QLabel* _estadoCarga;
    QWidget* _pildoras;
    QLineEdit* _buscador;
    QVBoxLayout* _filas;
    TarjetaAsistente* _tarjeta;
};

// Page for choosing users and their permissions. Each refresh notes how the current chips look,
// throws the rows away, builds them again and lets the new chips continue from the noted look, so
// that the rebuild is seen as an animation.
class PasoUsuarios : public PasoGrupoWidget
{
public:
    explicit PasoUsuarios(GrupoEnlacesFormScreen* a) : PasoGrupoWidget(a, PasoGrupo::usuarios)
    {
        columna()->addWidget(new NotaAsistente(
            IconoMaterial(0xe88e),
            u"Sin nadie añadido, esta carpeta no la ve nadie en \"Mis Instalaciones\" (los admin siempre lo "
            u"ven "
            u"todo). Pulsa un usuario para darle permisos sobre las instalaciones de la carpeta."_s));
        auto* cuerpo = new QWidget;
        _filas = new QVBoxLayout(cuerpo);
        _filas->setContentsMargins(0, 0, 0, 0);
        _filas->setSpacing(6);
        _tarjeta =
            new TarjetaAsistente(u"Usuarios con acceso"_s, IconoMaterial(0xe7fb), std::nullopt, {}, {cuerpo});
        columna()->addWidget(new AparicionSuave(_tarjeta, 0));
        refrescar();
    }

    void refrescar() override
    {
        auto& e = estado();
        const auto n = e.usuariosSeleccionados.size();
        _tarjeta->setContador(n > 0 ? std::optional<int>(static_cast<int>(n)) : std::nullopt);
        // Cómo se veía cada chip: los nuevos parten de ahí y se encienden o atenúan animados.
        QHash<QString, std::pair<double, double>> aspectos;
        // Must run before vaciar, which hides the rows. Rows discarded by an earlier refresh may
        // still be children awaiting deletion; being hidden, they fail isVisibleTo and do not
        // overwrite the look of the current ones. Checking relative to this page also works while
        // the page itself is not shown.
        for (auto* chip : findChildren<ChipPermiso*>())
            if (chip->isVisibleTo(this))
                aspectos.insert(claveChip(chip), {chip->encendido(), chip->opacidad()});
        vaciar(_filas);
        if (e.usuariosDisponibles.isEmpty()) {
            _filas->addWidget(etiqueta(u"No hay usuarios creados todavía."_s, 13, Tokens::textoTenue));
            return;
        }
        const auto elegidos = e.usuariosElegidos();
        // New rows are kept apart because the old ones still exist at this point and hold chips
        // with the same keys; searching the whole page would find both.
        QList<QWidget*> nuevas;
        for (const Json& u : elegidos) {
            nuevas.append(filaUsuario(u));
            _filas->addWidget(nuevas.back());
        }
        if (!elegidos.isEmpty())
            _filas->addSpacing(4);
        auto* a = _asistente;
        _filas->addWidget(new BotonAnadirAsistente(u"Añadir usuario"_s, IconoMaterial(0xe7fe),
                                                   [a] { a->mostrarPickerUsuario(); }));
        // Done once the rows hang from the page, since claveChip walks up the parents to build the
        // key. A chip with no earlier look, such as those of a user just expanded, keeps the
        // values from its constructor.
        for (QWidget* fila : std::as_const(nuevas))
            for (auto* chip : fila->findChildren<ChipPermiso*>())
                if (const auto it = aspectos.constFind(claveChip(chip)); it != aspectos.cend())
                    chip->continuarDesde(it->first, it->second);
    }

private:
    // Identifica un chip entre reconstrucciones: el usuario, la fila (instalación o límite) y su texto.
    QString claveChip(const ChipPermiso* chip) const
    {
        QStringList partes{chip->texto()};
        // Goes up from the chip and prepends what it finds, so the key reads from outside in. For
        // user 7 and installation 12 it ends in "usuario-7/panelPermisos/filaPermiso/12/Ver
        // alarmas". Renaming these objects or dropping the property could make chips of different
        // rows share a key.
        for (const QWidget* w = chip->parentWidget(); w && w != this; w = w->parentWidget()) {
            if (const QVariant inst = w->property("instalacion"); inst.isValid())
                partes.prepend(inst.toString());
            if (!w->objectName().isEmpty())
                partes.prepend(w->objectName());
        }
        return partes.join(u'/');
    }

    QWidget* filaUsuario(const Json& usuario)
    {
        auto& e = estado();
        auto* a = _asistente;
        const QString id = textoCampo(usuario, "id");
        const bool abierto = e.usuariosExpandidos.contains(id);
        auto* caja = new QWidget;
        // This name serves twice: as the selector of the style sheet below and as the part of the
        // chip key that tells one user from another.
        caja->setObjectName(u"usuario-"_s + id);
        caja->setAttribute(Qt::WA_StyledBackground);
        caja->setStyleSheet(u"#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }"_s.arg(
            caja->objectName(), Tokens::css(abierto ? Tokens::blanco : TokensGrupoEnlaces::fondoFilaCerrada),
            Tokens::css(Tokens::bordeTarjeta)));
        auto* col = new QVBoxLayout(caja);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        // Expanding goes through the screen and not straight to the state, unlike the removal
        // further down, which changes the state and then refreshes.
        auto* fila = new FilaPulsable([a, id] { a->alternarExpandirUsuario(id); });
        fila->setObjectName(u"filaUsuario"_s);
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(10, 8, 10, 8);
        h->setSpacing(10);
        const QString nombre = EstadoAsistenteGrupo::nombreUsuario(usuario);
        auto* avatar = new ChipResumen(nombre, std::nullopt, true, std::nullopt);
        // Reuses the summary chip as a bare avatar: at 28 px wide its text area would begin right
        // at the edge, so just the disc with the initial is seen.
        avatar->setFixedSize(28, 28);
        h->addWidget(avatar);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(1);
        auto* n = etiqueta(nombre, 13.5, Tokens::textoFuerte, 700);
        n->setWordWrap(false);
        textos->addWidget(n);
        textos->addWidget(etiqueta(textoCampo(usuario, "email"), 11.5, Tokens::textoTenue));
        h->addLayout(textos, 1);
        h->addWidget(new BotonQuitar(
            [a, id] {
                a->estado().quitarUsuario(id);
                a->refrescar();
            },
            22));
        auto* flecha = new QLabel(QString(QChar(abierto ? 0xe5ce : 0xe5cf)));
        flecha->setFont(IconoMaterial::fuente(22));
        flecha->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(Tokens::textoTenue)));
        h->addWidget(flecha);
        col->addWidget(fila);
        // The panel exists just while the user is expanded, so a closed row has no permission
        // chips to remember or animate.
        if (abierto)
            col->addWidget(panelPermisos(id));
        return caja;
    }

    QWidget* panelPermisos(const QString& usuario)
    {
        auto& e = estado();
        auto* a = _asistente;
        auto* panel = new QWidget;
        panel->setObjectName(u"panelPermisos"_s);
        panel->setAttribute(Qt::WA_StyledBackground);
        panel->setStyleSheet(u"#panelPermisos { background: %1; border-top: 1px solid %2; }"_s.arg(
            Tokens::css(TokensGrupoEnlaces::fondoPanel), Tokens::css(Tokens::bordeTarjeta)));
        auto* col = new QVBoxLayout(panel);
        col->setContentsMargins(12, 10, 12, 12);
        col->setSpacing(8);
        // While this user's permissions are loading, the panel shows the notice alone; no chip can
        // be pressed on values that have not arrived yet.
        if (e.cargandoPermisos.contains(usuario)) {
            col->addWidget(etiqueta(u"Cargando…"_s, 12.5, Tokens::rojoMarca));
            return panel;
        }
        const auto instalaciones = e.instalacionesDelGrupo();
        if (instalaciones.empty()) {
            col->addWidget(
                etiqueta(u"Añade enlaces al grupo para poder darle permisos."_s, 12.5, Tokens::textoTenue));
        } else {
            col->addWidget(etiqueta(u"PERMISOS POR INSTALACIÓN"_s, 10.5, Tokens::textoTenue, 700));
            for (const auto& par : instalaciones) {
                const QString inst = par.first;
                const QString nombre = par.second;
                QList<QWidget*> chips;
                const IndicadoresPermiso ind = e.indicadores(usuario, inst);
                // The stored flag says "hide" while the chip says "see", so the value is inverted
                // for display.
                const bool visible = !ind.valor(u"ocultar_instalacion"_s);
                chips.append(
                    new ChipPermiso(u"Ver instalación"_s, visible, true, [a, usuario, inst, visible] {
                        // The current visibility is passed as the new value of the hide flag: if
                        // the installation is seen (true), the flag becomes true and it is hidden;
                        // if it is hidden (false), the flag becomes false and it is seen again.
                        // The refresh happens just when the state reports true.
                        if (a->estado().alternarPermiso(usuario, inst, u"ocultar_instalacion"_s, visible))
                            a->refrescar();
                    }));
                const std::array<std::pair<const char*, QString>, 4> derechos = {
                    std::pair{"ver_alarmas", u"Ver alarmas"_s},
                    std::pair{"ver_controles", u"Ver controles"_s},
                    std::pair{"modificar_controles", u"Modificar controles"_s},
                    std::pair{"ver_actividad", u"Ver actividad"_s}};
                for (const auto& [clave, texto] : derechos) {
                    const QString nombreFlag = QString::fromLatin1(clave);
                    const bool on = ind.valor(nombreFlag);
                    // Without permission to see the installation the other rights are dimmed and
                    // cannot be pressed, yet they keep showing their stored value. The callback
                    // uses the value captured when the chip was built, which the rebuild after
                    // each change renews.
                    chips.append(new ChipPermiso(texto, on, visible, [a, usuario, inst, nombreFlag, on] {
                        if (a->estado().alternarPermiso(usuario, inst, nombreFlag, !on))
                            a->refrescar();
                    }));
                }
                auto* tarjeta = new FilaPermisoInstalacion(
                    nombre.isEmpty() ? u"Instalación "_s + inst : nombre, std::move(chips));
                tarjeta->setObjectName(u"filaPermiso"_s);
                // claveChip reads this property to tell apart the rows of one user, which share
                // their object name.
                tarjeta->setProperty("instalacion", inst);
                col->addWidget(tarjeta);
            }
        }
        // Queued instead of immediate, because the callbacks below are called from inside the very
        // control that a refresh replaces; it can finish its work first. With the screen as
        // context, the call is dropped if the screen is destroyed in the meantime.
        auto refrescar = [a] {
            QMetaObject::invokeMethod(
                a, [a] { a->refrescar(); }, Qt::QueuedConnection);
        };
        // A user without an entry gets a default value from the maps. The callbacks store the new
        // value straight away and postpone just the redraw, so the state is already up to date
        // when the refresh runs.
        col->addWidget(new VisibilidadDatosConfig(
            e.severidadesPorUsuario.value(usuario), e.diasAlarmasPorUsuario.value(usuario),
            e.minutosGraficasPorUsuario.value(usuario),
            [a, usuario, refrescar](std::optional<QSet<SeveridadAlarma>> v) {
                a->estado().severidadesPorUsuario.insert(usuario, std::move(v));
                refrescar();
            },
            [a, usuario, refrescar](std::optional<int> v) {
                a->estado().diasAlarmasPorUsuario.insert(usuario, v);
                refrescar();
            },
            [a, usuario, refrescar](std::optional<int> v) {
                a->estado().minutosGraficasPorUsuario.insert(usuario, v);
                refrescar();
            }));
        return panel;
    }

    QVBoxLayout* _filas;
    TarjetaAsistente* _tarjeta;
};

// Last page: shows the pending errors and a summary card per earlier step, each with a shortcut
// back to it. The notice is created once and updated, while the cards are rebuilt on every
// refresh.
class PasoResumen : public PasoGrupoWidget
{
public:
    explicit PasoResumen(GrupoEnlacesFormScreen* a) : PasoGrupoWidget(a, PasoGrupo::resumen)
    {
        _aviso = new AvisoResumenAsistente({}, QString());
        columna()->addWidget(_aviso);
        _cuerpo = new QVBoxLayout;
        _cuerpo->setSpacing(14);
        columna()->addLayout(_cuerpo);
        refrescar();
    }

    void refrescar() override
    {
        auto& e = estado();
        auto* a = _asistente;
        std::vector<AvisoResumenAsistente::Pendiente> pendientes;
        // Each error becomes an entry that jumps to the step where it is solved. The step is
        // copied into the capture because the structured binding ends with its loop turn.
        for (const auto& [paso, texto] : e.todosLosErrores())
            pendientes.emplace_back(texto, [a, paso = paso] { a->irA(paso); });
        _aviso->actualizar(std::move(pendientes), e.editando() ? u"Todo listo para guardar los cambios."_s
                                                               : u"Todo listo para crear el grupo."_s);
        vaciar(_cuerpo);
        const QString nombre = e.titulo.trimmed();
        const QString descripcion = e.descripcion.trimmed();
        // Name and description are judged after trimming, so a name made of spaces appears as "Sin
        // nombre". The last argument marks the values that are mere placeholders.
        auto* datos = new TarjetaAsistente(
            u"Datos del grupo"_s, Iconos::carpeta, std::nullopt, [a] { a->irA(PasoGrupo::datos); },
            {new DatoResumen(u"Nombre"_s, nombre.isEmpty() ? u"Sin nombre"_s : nombre, nombre.isEmpty()),
             new DatoResumen(u"Descripción"_s, descripcion.isEmpty() ? u"Sin descripción"_s : descripcion,
                             descripcion.isEmpty()),
             new DatoResumen(u"Portada"_s, e.tienePortada() ? u"Con imagen"_s : u"Sin imagen"_s,
                             !e.tienePortada()),
             new DatoResumen(u"Estado"_s, e.activo ? u"Activo"_s : u"Desactivado"_s)});
        _cuerpo->addWidget(new AparicionSuave(datos, 0));

        QList<QWidget*> chipsEnlaces;
        QList<Json> enlaces;
        // Chosen ids that match no link are left out, so the total on this card counts the links
        // found and may be lower than the number selected.
        for (qint64 id : e.enlacesSeleccionados)
            if (const auto enlace = e.enlace(id))
                enlaces.append(*enlace);
        // At most 12 chips are built, but the card receives the full count: with 15 links it gets
        // 12 chips and a total of 15, from which it works out the remaining 3.
        for (int i = 0; i < chipsVisibles(static_cast<int>(enlaces.size())); ++i)
            chipsEnlaces.append(new ChipResumen(textoCampo(enlaces[i], "titulo"), IconoMaterial(0xe157),
                                                false, std::nullopt));
        _cuerpo->addWidget(new AparicionSuave(
            tarjetaChips(u"Enlaces"_s, IconoMaterial(0xe157), static_cast<int>(enlaces.size()), chipsEnlaces,
                         u"Ningún enlace todavía."_s, [a] { a->irA(PasoGrupo::enlaces); }),
            60));

        QList<QWidget*> chipsUsuarios;
        const auto usuarios = e.usuariosElegidos();
        for (int i = 0; i < chipsVisibles(static_cast<int>(usuarios.size())); ++i) {
            const QString img = textoCampo(usuarios[i], "imagen");
            chipsUsuarios.append(new ChipResumen(EstadoAsistenteGrupo::nombreUsuario(usuarios[i]),
                                                 std::nullopt, true,
                                                 img.isEmpty() ? std::nullopt : std::optional<QString>(img)));
        }
        _cuerpo->addWidget(new AparicionSuave(tarjetaChips(u"Usuarios con acceso"_s, IconoMaterial(0xe7fb),
                                                           static_cast<int>(usuarios.size()), chipsUsuarios,
                                                           u"Nadie: solo la verán los admin."_s,
                                                           [a] { a->irA(PasoGrupo::usuarios); }),
                                              120));
    }

private:
    // Expects chips already cut with chipsVisibles and the total before cutting. With a total of
    // zero it shows the placeholder text in italics in place of the chips.
    static QWidget* tarjetaChips(const QString& titulo, IconoMaterial icono, int total, QList<QWidget*> chips,
                                 const QString& vacio, std::function<void()> editar)
    {
        QWidget* contenido;
        if (total == 0) {
            contenido = etiqueta(vacio, 13, Tokens::textoTenue, 400, true);
        } else {
            contenido = new QWidget;
            auto* flujo = new FlujoChips(6, 6, contenido);
            for (QWidget* c : chips)
                flujo->addWidget(c);
            // With exactly 12 entries no extra chip appears; with 13 it reads "y 1 más".
            if (total > maxChips)
                flujo->addWidget(
                    new ChipResumen(textoRestantes(total - maxChips), std::nullopt, false, std::nullopt));
        }
        return new TarjetaAsistente(titulo, icono, total, std::move(editar), {contenido});
    }

    AvisoResumenAsistente* _aviso;
    QVBoxLayout* _cuerpo;
};

} // namespace PasosGrupoInterno

// The screen is handed over as the source of the state and not as the Qt parent, so the caller has
// to place the page in a layout or give it a parent.
PasoGrupoWidget* PasoGrupoWidget::crear(GrupoEnlacesFormScreen* asistente, PasoGrupo paso)
{
    switch (paso) {
    case PasoGrupo::datos:
        return new PasosGrupoInterno::PasoDatos(asistente);
    case PasoGrupo::enlaces:
        return new PasosGrupoInterno::PasoEnlaces(asistente);
    case PasoGrupo::usuarios:
        return new PasosGrupoInterno::PasoUsuarios(asistente);
    // The summary leaves the switch to reach the final return, so the function returns a page on
    // every path. With no default branch, compilers can warn when a new step is added to the enum
    // and not handled here.
    case PasoGrupo::resumen:
        break;
    }
    return new PasosGrupoInterno::PasoResumen(asistente);
}
