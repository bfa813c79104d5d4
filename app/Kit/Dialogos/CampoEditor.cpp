/*
 * Wraps a single-line or multi-line text field in a filled rounded box whose label rises to the
 * top edge while the field has focus or text. Focus changes, caught by an event filter, and text
 * changes both end in refrescar, which picks the direction of the animation and sets the
 * placeholder. Each animation step triggers a repaint, and painting derives the label's size and
 * position from the current value. The widget is taller than its box, as the raised label sticks
 * out by half its height.
 */
#include "CampoEditor.h"

#include "Kit/Tokens.h"
#include "TokensKitEditor.h"

#include "Plataforma/Toolkit/Animacion.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>

#include <algorithm>

namespace CampoEditorInterno {

constexpr double relleno = 12;
constexpr double radio = 10;
constexpr double grosorFoco = 1.4;
constexpr double tamanoEtiqueta = 13;
constexpr double escalaFlotante = 0.75;
constexpr double tamanoTexto = 14;
// Entre un icono de delante de la línea y su texto.
constexpr double separacionIcono = 4;
constexpr std::chrono::milliseconds duracionFlotar{167};

// Lo que sobresale por arriba la etiqueta flotante (su mitad de arriba, sobre el borde).
double alturaSobreBorde()
{
    // Measured at the final small size (13 * 0.75 = 9.75), not the animated one, so the box does
    // not move while the label travels.
    return QFontMetricsF(Tokens::fuente(tamanoEtiqueta * escalaFlotante)).height() / 2;
}

} // namespace CampoEditorInterno

CampoDecoradoEditor::CampoDecoradoEditor(QWidget* campo, QString etiqueta, std::optional<QString> pista,
                                         QWidget* padre)
    : QWidget(padre), _campo(campo), _etiqueta(std::move(etiqueta)), _pista(std::move(pista)),
      _relleno(QColor::fromRgba(TokensKitEditor::rellenoCampo)),
      _flotar(new Animacion(CampoEditorInterno::duracionFlotar, this))
{
    using namespace CampoEditorInterno;
    _flotar->setCurva(Curva::rapidaSalidaLenta());
    connect(_flotar, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(_etiqueta);
    // A null field is accepted: the box and label are still painted, and the label stays down
    // because vacio() returns true.
    if (!_campo)
        return;
    _campo->setParent(this);
    _campo->setFont(Tokens::fuente(tamanoTexto));
    QPalette paleta = _campo->palette();
    // The field must not paint a background of its own, or it would cover the box drawn by
    // paintEvent.
    paleta.setColor(QPalette::Base, Qt::transparent);
    paleta.setColor(QPalette::Text, QColor::fromRgba(TokensKitEditor::titulo));
    paleta.setColor(QPalette::PlaceholderText, QColor::fromRgba(TokensKitEditor::marcador));
    _campo->setPalette(paleta);
    _campo->setAutoFillBackground(false);
    // Focus events go to the inner field, not to this widget, so the filter is how _foco gets
    // updated.
    _campo->installEventFilter(this);
    if (auto* linea = qobject_cast<QLineEdit*>(_campo)) {
        linea->setFrame(false);
        linea->setTextMargins(0, 0, 0, 0);
        connect(linea, &QLineEdit::textChanged, this, &CampoDecoradoEditor::refrescar);
    } else if (auto* texto = qobject_cast<QPlainTextEdit*>(_campo)) {
        texto->setFrameShape(QFrame::NoFrame);
        // A QPlainTextEdit draws its content in the viewport, so the viewport's fill has to be
        // turned off as well.
        texto->viewport()->setAutoFillBackground(false);
        // The document's own margin would shift the text away from the place where the resting
        // label is drawn.
        texto->document()->setDocumentMargin(0);
        connect(texto, &QPlainTextEdit::textChanged, this, &CampoDecoradoEditor::refrescar);
    }
    // Sets the end position directly, before refrescar, so a field that arrives with text shows
    // its label already raised instead of animating on creation.
    _flotar->setValor(etiquetaFlotante() ? 1.0 : 0.0);
    refrescar();
}

CampoDecoradoEditor* decoracionCampoEditor(QWidget* campo, QString etiqueta, std::optional<QString> pista)
{
    return new CampoDecoradoEditor(campo, std::move(etiqueta), std::move(pista));
}

bool CampoDecoradoEditor::vacio() const
{
    if (const auto* linea = qobject_cast<const QLineEdit*>(_campo.data()))
        return linea->text().isEmpty();
    if (const auto* texto = qobject_cast<const QPlainTextEdit*>(_campo.data()))
        return texto->document()->isEmpty();
    // Any other kind of widget counts as empty, so its label rises only with focus.
    return true;
}

bool CampoDecoradoEditor::etiquetaFlotante() const
{
    return _foco || !vacio();
}

QColor CampoDecoradoEditor::colorEtiqueta() const
{
    return QColor::fromRgba(_foco ? TokensKitEditor::acento : TokensKitEditor::subtitulo);
}

QColor CampoDecoradoEditor::colorBorde() const
{
    return _foco ? QColor::fromRgba(TokensKitEditor::acento) : QColor(Qt::transparent);
}

void CampoDecoradoEditor::refrescar()
{
    // This runs on every keystroke, so the animation is started only when it is not already
    // heading the right way or resting at its end.
    const bool flota = etiquetaFlotante();
    // También la bajada que aún no ha dado su primer paso (el campo vaciado y vuelto a escribir enseguida).
    if (flota && _flotar->estado() != Animacion::Estado::Adelante &&
        (_flotar->valor() < 1.0 || _flotar->estado() == Animacion::Estado::Atras))
        _flotar->adelante();
    else if (!flota && _flotar->estado() != Animacion::Estado::Atras &&
             (_flotar->valor() > 0.0 || _flotar->estado() == Animacion::Estado::Adelante))
        // También la subida que aún no ha dado su primer paso (el foco que entra y sale enseguida).
        _flotar->atras();
    // La pista solo se ve con la etiqueta arriba.
    const QString pista = flota ? _pista.value_or(QString()) : QString();
    // While the label is down the placeholder is cleared, since both would be drawn in the same
    // place. Changing it does not emit textChanged, so this does not call itself again.
    if (auto* linea = qobject_cast<QLineEdit*>(_campo.data()))
        linea->setPlaceholderText(pista);
    else if (auto* texto = qobject_cast<QPlainTextEdit*>(_campo.data()))
        texto->setPlaceholderText(pista);
    update();
}

QRectF CampoDecoradoEditor::caja() const
{
    using namespace CampoEditorInterno;
    const double arriba = alturaSobreBorde();
    // With a strip of 6 px, a widget 60 px high has its box from y = 6 with a height of 54.
    return QRectF(0, arriba, width(), height() - arriba);
}

QSize CampoDecoradoEditor::sizeHint() const
{
    using namespace CampoEditorInterno;
    const double linea = QFontMetricsF(Tokens::fuente(tamanoTexto)).height();
    double interior = linea;
    // A multi-line field asks for four lines. With a strip of 6 and lines of 17, that is 6 + 24 +
    // 68 = 98, against 47 for a single line.
    if (qobject_cast<const QPlainTextEdit*>(_campo.data()))
        interior = linea * 4;
    return QSize(160, qCeil(alturaSobreBorde() + 2 * relleno + interior));
}

void CampoDecoradoEditor::resizeEvent(QResizeEvent*)
{
    using namespace CampoEditorInterno;
    if (_campo)
        _campo->setGeometry(caja().adjusted(relleno, relleno, -relleno, -relleno).toAlignedRect());
}

bool CampoDecoradoEditor::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _campo && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut)) {
        _foco = evento->type() == QEvent::FocusIn;
        refrescar();
    }
    // The base returns false, so the field still handles its own focus event.
    return QWidget::eventFilter(objeto, evento);
}

void CampoDecoradoEditor::mousePressEvent(QMouseEvent* evento)
{
    // Clicks on the padding or the label land here rather than on the field, and pass the focus on
    // to it.
    if (_campo)
        _campo->setFocus(Qt::MouseFocusReason);
    evento->accept();
}

QRectF CampoDecoradoEditor::zonaEtiqueta() const
{
    using namespace CampoEditorInterno;
    const QRectF c = caja();
    // De su sitio dentro del campo al borde de arriba, encogiéndose.
    const double t = _flotar->valorCurvado();
    // Shrinks linearly with t: 13 at 0, 11.375 at 0.5 and 9.75 at 1. paintEvent repeats this
    // formula for its font, and the two must stay equal for the text to fit its zone.
    const double tam = tamanoEtiqueta * (1.0 - (1.0 - escalaFlotante) * t);
    const QFontMetricsF m(Tokens::fuente(tam));
    // At rest the label is centred on the first line of text, in multi-line fields too.
    const double yDentro =
        c.top() + relleno + (QFontMetricsF(Tokens::fuente(tamanoTexto)).height() - m.height()) / 2;
    const double yArriba = c.top() - m.height() / 2;
    const double y = yDentro + (yArriba - yDentro) * t;
    // Dentro, donde empieza el texto (tras el icono de delante de una línea que lo lleva); arriba, al borde.
    const double xArriba = c.left() + relleno;
    double xDentro = xArriba;
    if (const auto* linea = qobject_cast<const QLineEdit*>(_campo.data())) {
        // Los iconos de delante son botones hijos de la línea en su mitad izquierda; el texto va tras ellos.
        int fin = -1;
        for (const QWidget* w : linea->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // isVisibleTo gives the right answer even before the window is shown, when isVisible
            // would still be false.
            if (w->isVisibleTo(linea) && w->geometry().center().x() < linea->width() / 2)
                fin = std::max(fin, w->geometry().right());
        }
        // fin stays at -1 when there is no leading icon. right() is the last pixel inside the
        // icon, hence the + 1: a line at x = 12 with an icon ending at 22 puts the label at 12 +
        // 22 + 1 + 4 = 39.
        if (fin >= 0)
            xDentro = std::max(xArriba, linea->x() + fin + 1.0 + separacionIcono);
    }
    const double x = xDentro + (xArriba - xDentro) * t;
    return {x, y, m.horizontalAdvance(_etiqueta) + 1, m.height()};
}

void CampoDecoradoEditor::paintEvent(QPaintEvent*)
{
    using namespace CampoEditorInterno;
    using namespace Tokens;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF c = caja();
    QPainterPath forma;
    forma.addRoundedRect(c, radio, radio);
    p.fillPath(forma, _relleno);

    const double t = _flotar->valorCurvado();
    const QFont fuenteEtiqueta = Tokens::fuente(tamanoEtiqueta * (1.0 - (1.0 - escalaFlotante) * t));
    const QRectF zonaEtiqueta = this->zonaEtiqueta();

    if (_foco) {
        // Con la etiqueta arriba, la línea deja un hueco para ella.
        p.save();
        if (t > 0) {
            QPainterPath hueco;
            hueco.addRect(QRectF(rect()));
            QPainterPath tapa;
            // Widened by 4 px on each side so the border does not touch the letters.
            tapa.addRect(zonaEtiqueta.adjusted(-4, 0, 4, 0));
            p.setClipPath(hueco.subtracted(tapa));
        }
        p.setPen(QPen(colorBorde(), grosorFoco));
        p.setBrush(Qt::NoBrush);
        // The pen is centred on its path, so moving in by half its width, 0.7, keeps the whole
        // stroke inside the box.
        const double d = grosorFoco / 2;
        p.drawRoundedRect(c.adjusted(d, d, -d, -d), radio, radio);
        // Drops the clip before the label is drawn; the clip excludes precisely the label's zone
        // and would hide it.
        p.restore();
    }
    p.setPen(colorEtiqueta());
    p.setFont(fuenteEtiqueta);
    p.drawText(zonaEtiqueta, Qt::AlignLeft | Qt::AlignVCenter, _etiqueta);
}
