/*
 * Implements the push buttons of a dialog row as a shared base with two painted variants. The base
 * stores the action, derives the enabled state from it, tracks the pointer and turns all that into
 * a veil strength through velo(). Each variant supplies only its size and its painting, where the
 * veil is laid over the background and under the text.
 */
#include "BotonDialogoEditor.h"

#include "Kit/Marco/TokensEstiloQt.h"
#include "Kit/Tokens.h"
#include "TokensKitEditor.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace BotonDialogoEditorInterno {

constexpr double radio = 10;
constexpr double tamanoTexto = 14;
constexpr double tamanoIcono = 18;
constexpr double separacionIcono = 8;

QFont fuente()
{
    return Tokens::fuente(tamanoTexto, 600);
}

QPainterPath forma(const QRectF& caja)
{
    QPainterPath camino;
    camino.addRoundedRect(caja, radio, radio);
    return camino;
}

} // namespace BotonDialogoEditorInterno

BotonDialogoEditor::BotonDialogoEditor(QString texto, std::function<void()> alPulsar, QWidget* padre)
    : QAbstractButton(padre), _alPulsar(std::move(alPulsar))
{
    using namespace BotonDialogoEditorInterno;
    setText(texto);
    setFont(fuente());
    // Tests the member because the parameter has already been moved from and can no longer tell
    // whether there was an action.
    setEnabled(static_cast<bool>(_alPulsar));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(texto);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Calling setEnabled(true) from outside can make a button without an action clickable, and
        // invoking an empty std::function would throw.
        if (_alPulsar)
            _alPulsar();
    });
}

void BotonDialogoEditor::enterEvent(QEnterEvent* evento)
{
    _encima = true;
    update();
    QAbstractButton::enterEvent(evento);
}

void BotonDialogoEditor::leaveEvent(QEvent* evento)
{
    _encima = false;
    update();
    QAbstractButton::leaveEvent(evento);
}

double BotonDialogoEditor::velo() const
{
    // The order sets the priority: disabled beats pressed, and pressed beats hovered.
    if (!isEnabled())
        return 0;
    if (isDown())
        return 0.12;
    return _encima ? 0.06 : 0;
}

BotonDialogoSecundario::BotonDialogoSecundario(QString texto, std::function<void()> alPulsar, QWidget* padre)
    : BotonDialogoEditor(std::move(texto), std::move(alPulsar), padre)
{}

QSize BotonDialogoSecundario::sizeHint() const
{
    const QFontMetricsF m(font());
    // Padding is added before rounding up, so the text is never squeezed: a width of 50.3 gives
    // 82.3 and then 83.
    return QSize(qCeil(m.horizontalAdvance(text()) + 2 * 16), qCeil(m.height() + 2 * 14));
}

void BotonDialogoSecundario::paintEvent(QPaintEvent*)
{
    using namespace BotonDialogoEditorInterno;
    using namespace Tokens;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tinta = QColor::fromRgba(TokensKitEditor::botonSecundario);
    if (const double v = velo(); v > 0)
        p.fillPath(forma(QRectF(rect())), conAlfa(TokensKitEditor::botonSecundario, v));
    // Set after the veil, so the opacity applies to the text alone.
    p.setOpacity(isEnabled() ? 1.0 : TokensEstiloQt::opacidadApagado);
    p.setPen(tinta);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

BotonDialogoPrincipal::BotonDialogoPrincipal(QString texto, std::function<void()> alPulsar,
                                             IconoMaterial icono, QWidget* padre)
    : BotonDialogoEditor(std::move(texto), std::move(alPulsar), padre), _icono(icono)
{}

QSize BotonDialogoPrincipal::sizeHint() const
{
    using namespace BotonDialogoEditorInterno;
    const QFontMetricsF m(font());
    double ancho = m.horizontalAdvance(text()) + 2 * 18;
    if (_icono.valido())
        ancho += tamanoIcono + separacionIcono;
    // The icon height counts even when there is no icon, so both cases are equally tall: a 17 px
    // font gives 18 + 28 = 46.
    return QSize(qCeil(ancho), qCeil(std::max(m.height(), tamanoIcono) + 2 * 14));
}

QColor BotonDialogoPrincipal::colorFondo() const
{
    using namespace Tokens;
    if (!isEnabled())
        return conAlfa(TokensKitEditor::acento, TokensKitEditor::alfaPrincipalDeshabilitado);
    // El primario del tema de la aplicación: la raíz no pone tema, así que es el del estilo por omisión.
    return palette().color(QPalette::Active, QPalette::Highlight);
}

void BotonDialogoPrincipal::paintEvent(QPaintEvent*)
{
    using namespace BotonDialogoEditorInterno;
    using namespace Tokens;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath camino = forma(QRectF(rect()));
    p.fillPath(camino, colorFondo());
    // White over a filled background needs twice the strength: 0.12 when hovered and 0.24 when
    // pressed.
    if (const double v = velo(); v > 0)
        p.fillPath(camino, conAlfa(blanco, v * 2));
    const QColor tinta = QColor::fromRgba(blanco);
    const QFontMetricsF m(font());
    const double anchoTexto = m.horizontalAdvance(text());
    // Centres icon, gap and text as one block. With a width of 150 and a text of 60, x is (150 -
    // 60 - 26) / 2 = 32 and the text starts at 58.
    double x = (width() - anchoTexto - (_icono.valido() ? tamanoIcono + separacionIcono : 0)) / 2;
    if (_icono.valido()) {
        _icono.pintar(p, QRectF(x, (height() - tamanoIcono) / 2, tamanoIcono, tamanoIcono), tamanoIcono,
                      tinta);
        x += tamanoIcono + separacionIcono;
    }
    p.setPen(tinta);
    p.setFont(font());
    // The extra pixel keeps rounding from clipping the last letter.
    p.drawText(QRectF(x, 0, anchoTexto + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}
