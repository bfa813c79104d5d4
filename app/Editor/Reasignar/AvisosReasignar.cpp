/*
 * Turns the counts of references that still point to another installation into texts, and shows
 * them in a pill, a panel notice and a snack bar. The text functions also decide visibility: an
 * empty optional means there is nothing to show. Each widget is fed through poner(), which stores
 * the counts and runs an Animacion forwards or backwards. Its valorCurvado() scales both
 * sizeHint() and the paint opacity, so the surrounding layout follows the movement through
 * updateGeometry(), and the end of the animation settles what stays visible.
 */
#include "AvisosReasignar.h"

#include "ReasignarEquipos.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensReasignar.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace AvisosReasignarInterno {

namespace T = TokensReasignar;

inline constexpr IconoMaterial linkOff{0xe16f};
inline constexpr IconoMaterial flecha{0xe5c8};

QColor conAlfa(QRgb rgb, double alfa)
{
    QColor c = QColor::fromRgba(rgb);
    c.setAlphaF(static_cast<float>(alfa));
    return c;
}

// Shared by _anchoNatural() and paintEvent(): with different fonts the measured width would not
// fit the drawn text.
QFont fuentePildora()
{
    return Tokens::fuente(13, 600);
}

inline constexpr int rellenoPildora = 12;
inline constexpr int anchoFlecha = 30;

// El botón de texto del aviso del panel, en ámbar con un velo al pasar.
class BotonTexto final : public QAbstractButton
{
public:
    explicit BotonTexto(const QString& texto)
    {
        setText(texto);
        setCursor(Qt::PointingHandCursor);
        setFont(Tokens::fuente(13, 600));
        setAttribute(Qt::WA_Hover);
    }
    QSize sizeHint() const override { return {QFontMetrics(font()).horizontalAdvance(text()) + 20, 30}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(conAlfa(T::naranja, isDown() ? 0.22 : 0.14));
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        p.setPen(QColor::fromRgba(T::ambarOscuro));
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace AvisosReasignarInterno

namespace AvisosReasignar {

// Elements win over calculados: 3 and 2 give "3 sin reasignar", 0 and 2 give "2 en calculados",
// and the compact form leaves just "3" or "2". With both below 1 there is no text, which poner()
// takes as an order to hide.
std::optional<QString> textoPildora(int elementos, int calculados, bool compacto)
{
    if (elementos < 1 && calculados < 1)
        return std::nullopt;
    const int n = elementos >= 1 ? elementos : calculados;
    if (compacto)
        return QString::number(n);
    return QString::number(n) + (elementos >= 1 ? u" sin reasignar"_s : u" en calculados"_s);
}

QString ayudaPildora(int elementos, int calculados)
{
    QString t = u"Apuntan a equipos de otra instalación. Pulsa para elegir los de aquí."_s;
    // The second line is added when elements occupy the pill's text; with no elements the pill
    // already shows the calculados count.
    if (elementos >= 1 && calculados > 0)
        t += u"\nY "_s + QString::number(calculados) + (calculados == 1 ? u" entrada"_s : u" entradas"_s) +
             u" de calculados."_s;
    return t;
}

std::optional<QString> textoPanel(int referencias)
{
    if (referencias <= 0)
        return std::nullopt;
    if (referencias == 1)
        return u"Apunta a un equipo de otra instalación."_s;
    return QString::number(referencias) + u" referencias a equipos de otra instalación."_s;
}

// Pending references decide the tone: 5 translated and 1 pending give "Reasignados 5; 1 queda
// marcado para elegirlos a mano" on the pending colour, while 5 and 0 give "Equipos reasignados: 5
// parámetros" on the other.
std::optional<Mensaje> mensaje(int traducidas, int pendientes)
{
    namespace T = TokensReasignar;
    if (traducidas == 0 && pendientes == 0)
        return std::nullopt;
    if (pendientes > 0)
        return Mensaje{
            u"Reasignados "_s + QString::number(traducidas) + u"; "_s + QString::number(pendientes) + u" "_s +
                (pendientes == 1 ? u"queda marcado"_s : u"quedan marcados"_s) + u" para elegirlos a mano"_s,
            QString(QChar(0xe16f)), T::avisoPendientes};
    return Mensaje{u"Equipos reasignados: "_s + QString::number(traducidas) +
                       (traducidas == 1 ? u" parámetro"_s : u" parámetros"_s),
                   QString(QChar(0xe92d)), T::avisoBien};
}

} // namespace AvisosReasignar

void avisarReasignado(QWidget* contexto, const ResultadoReasignacion& resultado)
{
    const auto m = AvisosReasignar::mensaje(resultado.traducidas, resultado.pendientes);
    // m is empty for a result of 0 and 0, such as the one left by closing the dialog without
    // changes.
    if (m && contexto)
        SnackBarUtils::mostrar(contexto, m->texto, m->icono, QColor::fromRgba(m->fondo));
}

// --- La píldora ---------------------------------------------------------------------------------------

AvisoSinReasignar::AvisoSinReasignar(std::function<void()> alPulsar, std::function<void()> alSiguiente,
                                     QWidget* padre)
    : QWidget(padre), _alPulsar(std::move(alPulsar)), _alSiguiente(std::move(alSiguiente)),
      _apertura(new Animacion(260ms, this))
{
    setObjectName(u"_AvisoSinReasignar"_s);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(AvisosReasignar::altoPildora);
    setAttribute(Qt::WA_Hover);
    // sizeHint() depends on the animated value, so each step has to tell the layout as well as
    // repaint.
    connect(_apertura, &Animacion::cambiado, this, [this] {
        updateGeometry();
        update();
    });
    // Reads _mostrada at the end rather than a fixed value: if poner() turns the animation round
    // halfway, the pill ends in the state asked for last.
    connect(_apertura, &Animacion::terminada, this, [this] { setVisible(_mostrada); });
    hide();
}

void AvisoSinReasignar::poner(int elementos, int calculados, bool compacto)
{
    _elementos = elementos;
    _calculados = calculados;
    _compacto = compacto;
    const auto texto = AvisosReasignar::textoPildora(elementos, calculados, compacto);
    if (texto)
        _texto = *texto;
    setToolTip(AvisosReasignar::ayudaPildora(elementos, calculados));
    const bool mostrar = texto.has_value();
    // A new count on a pill already shown changes text and width; the animation starts when
    // visibility flips. show() is called at once because layouts give no room to hidden widgets,
    // while hiding waits for terminada so the closing can be seen.
    if (mostrar != _mostrada) {
        _mostrada = mostrar;
        if (mostrar) {
            show();
            _apertura->adelante();
        } else {
            _apertura->atras();
        }
    }
    if (!mostrar)
        _texto.clear();
    updateGeometry();
    update();
}

// Padding, 16 px icon, 6 px gap, text, padding and the optional arrow: a 100 px text with arrow
// gives 12 + 16 + 6 + 100 + 12 + 30 = 176. paintEvent() starts the text at 12 + 22, the same icon
// and gap, so both must change together.
int AvisoSinReasignar::_anchoNatural() const
{
    using namespace AvisosReasignarInterno;
    const int texto = QFontMetrics(fuentePildora()).horizontalAdvance(_texto);
    return rellenoPildora + 16 + 6 + texto + rellenoPildora + (conFlecha() ? anchoFlecha : 0);
}

QSize AvisoSinReasignar::sizeHint() const
{
    return {static_cast<int>(std::lround(_anchoNatural() * _apertura->valorCurvado())),
            AvisosReasignar::altoPildora};
}

// Measured from the current width(), so the arrow stays at the right edge during the opening.
// Painting, clicks and tooltips share this rectangle; the empty one contains no point.
QRect AvisoSinReasignar::rectFlecha() const
{
    if (!conFlecha())
        return {};
    return {width() - AvisosReasignarInterno::anchoFlecha, 0, AvisosReasignarInterno::anchoFlecha, height()};
}

void AvisoSinReasignar::paintEvent(QPaintEvent*)
{
    using namespace AvisosReasignarInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(_apertura->valorCurvado());
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(conAlfa(T::naranja, 0.45), 1));
    p.setBrush(conAlfa(T::naranja, underMouse() ? 0.16 : 0.10));
    p.drawRoundedRect(caja, caja.height() / 2, caja.height() / 2);
    p.setClipRect(rect());
    const QColor ambar = QColor::fromRgba(T::ambar);
    linkOff.pintar(p, QRectF(rellenoPildora, (height() - 16) / 2.0, 16, 16), 16, ambar);
    p.setFont(fuentePildora());
    p.setPen(ambar);
    const int finTexto = width() - (conFlecha() ? anchoFlecha : 0);
    // While opening, the width can be less than icon and arrow need: 50 px with arrow leaves 20 -
    // 12 - 22 = -14, raised to 0.
    p.drawText(QRect(rellenoPildora + 22, 0, std::max(0, finTexto - rellenoPildora - 22), height()),
               Qt::AlignVCenter | Qt::AlignLeft, _texto);
    if (conFlecha()) {
        const QRect f = rectFlecha();
        p.setPen(QPen(conAlfa(T::naranja, 0.45), 1));
        p.drawLine(QPointF(f.left() + 0.5, 7), QPointF(f.left() + 0.5, height() - 7));
        flecha.pintar(p, QRectF(f).adjusted(4, 0, -4, 0), 16, ambar);
    }
}

void AvisoSinReasignar::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || !rect().contains(evento->position().toPoint()))
        return;
    // A click on the arrow never falls through to _alPulsar, even with no _alSiguiente set. The
    // callbacks are tested because calling an empty std::function throws.
    if (conFlecha() && rectFlecha().contains(evento->position().toPoint())) {
        if (_alSiguiente)
            _alSiguiente();
    } else if (_alPulsar) {
        _alPulsar();
    }
}

bool AvisoSinReasignar::event(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        // Passing the rectangle makes Qt hide the arrow's tip once the cursor leaves that zone, so
        // the pill's own help can take over.
        if (conFlecha() && rectFlecha().contains(ayuda->pos()))
            QToolTip::showText(ayuda->globalPos(), u"Ir al siguiente"_s, this, rectFlecha());
        else
            QToolTip::showText(ayuda->globalPos(), toolTip(), this);
        return true;
    }
    if (evento->type() == QEvent::HoverEnter || evento->type() == QEvent::HoverLeave)
        update();
    return QWidget::event(evento);
}

// --- El aviso del panel -------------------------------------------------------------------------------

AvisoPanelSinReasignar::AvisoPanelSinReasignar(std::function<void()> alReasignar, QWidget* padre)
    : QWidget(padre), _alto(new Animacion(220ms, this))
{
    using namespace AvisosReasignarInterno;
    setObjectName(u"_AvisoPanelSinReasignar"_s);
    // Placed by hand in resizeEvent(), not by a layout of this widget, so that it can keep its
    // full height while the notice opens or closes.
    _caja = new QWidget(this);
    _caja->setObjectName(u"cajaAvisoPanelReasignar"_s);
    auto* l = new QHBoxLayout(_caja);
    l->setContentsMargins(12, 8, 8, 8);
    l->setSpacing(10);
    auto* icono = new QLabel(QString(QChar(linkOff.codigo())));
    icono->setFont(IconoMaterial::fuente(18));
    QPalette pi = icono->palette();
    pi.setColor(QPalette::WindowText, QColor::fromRgba(T::naranja));
    icono->setPalette(pi);
    l->addWidget(icono, 0, Qt::AlignVCenter);
    _texto = new QLabel;
    _texto->setObjectName(u"textoAvisoPanelReasignar"_s);
    _texto->setWordWrap(true);
    _texto->setFont(Tokens::fuente(13, 500));
    QPalette pt = _texto->palette();
    pt.setColor(QPalette::WindowText, QColor::fromRgba(T::ambarOscuro));
    _texto->setPalette(pt);
    l->addWidget(_texto, 1);
    _boton = new BotonTexto(u"Reasignar"_s);
    _boton->setObjectName(u"botonAvisoPanelReasignar"_s);
    connect(_boton, &QAbstractButton::clicked, this, [f = std::move(alReasignar)] {
        if (f)
            f();
    });
    l->addWidget(_boton, 0, Qt::AlignVCenter);
    connect(_alto, &Animacion::cambiado, this, [this] {
        updateGeometry();
        update();
    });
    connect(_alto, &Animacion::terminada, this, [this] { _caja->setVisible(_referencias > 0); });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _caja->hide();
}

void AvisoPanelSinReasignar::poner(int referencias)
{
    const auto t = AvisosReasignar::textoPanel(referencias);
    _referencias = referencias;
    if (t) {
        _texto->setText(*t);
        _caja->show();
        _alto->adelante();
    } else {
        // The label keeps its old text here, so it can still be read while the notice closes;
        // texto() answers empty by looking at _referencias instead.
        _alto->atras();
    }
    updateGeometry();
}

QString AvisoPanelSinReasignar::texto() const
{
    return _referencias > 0 ? _texto->text() : QString();
}

// The label wraps, so the height depends on the width: a 300 px notice measures its box at 276,
// the 24 being the two side margins set in resizeEvent(). The floor of 120 keeps a very narrow
// widget from asking for a huge height.
int AvisoPanelSinReasignar::_altoCaja() const
{
    const int ancho = std::max(120, width() - 24);
    return _caja->layout()->hasHeightForWidth() ? _caja->layout()->heightForWidth(ancho)
                                                : _caja->sizeHint().height();
}

// The 12 is the gap above the box: a 48 px box asks for 60 when open, 30 at half the curve and 0
// when closed.
QSize AvisoPanelSinReasignar::sizeHint() const
{
    const double v = _alto->valorCurvado();
    return {240, static_cast<int>(std::lround((12 + _altoCaja()) * v))};
}

// The minimum height equals the wanted one, so a tight layout cannot squeeze the notice below its
// text.
QSize AvisoPanelSinReasignar::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void AvisoPanelSinReasignar::paintEvent(QPaintEvent*)
{
    using namespace AvisosReasignarInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(_alto->valorCurvado());
    p.setPen(QPen(conAlfa(T::naranja, 0.35), 1));
    p.setBrush(conAlfa(T::naranja, 0.08));
    p.drawRoundedRect(QRectF(_caja->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void AvisoPanelSinReasignar::resizeEvent(QResizeEvent*)
{
    // Uses the full box height whatever the animated height is, so a partly open notice cuts the
    // box off instead of squeezing it.
    _caja->setGeometry(12, 12, std::max(0, width() - 24), _altoCaja());
}
