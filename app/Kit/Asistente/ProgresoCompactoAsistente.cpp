/*
 * Paints a narrow progress strip: the current step's icon and title, its position among the total,
 * and a row of clickable segments. actualizar records the old and new index and starts an
 * animation whose ticks repaint the widget; rectSegmento turns that animation value into segment
 * heights. Painting and click detection both use rectSegmento, so the clickable areas follow the
 * drawing. A click only reports the index through the callback, and the strip moves when
 * actualizar receives a new one.
 */
#include "ProgresoCompactoAsistente.h"

#include "Kit/Efectos/TextoFundido.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensAsistente.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace ProgresoCompactoAsistenteInterno {
constexpr double margenX = 16;
constexpr double margenY = 12;
constexpr double altoCabecera = 22;
constexpr double separacion = 10;
} // namespace ProgresoCompactoAsistenteInterno

ProgresoCompactoAsistente::ProgresoCompactoAsistente(std::vector<PasoAsistente> pasos, int indiceActual,
                                                     std::function<bool(int)> tieneError,
                                                     std::function<void(int)> onIrA, QWidget* padre)
    : QWidget(padre), _pasos(std::move(pasos)), _indiceActual(indiceActual), _indiceAnterior(indiceActual),
      _tieneError(std::move(tieneError)), _onIrA(std::move(onIrA)),
      _alto(new Animacion(std::chrono::milliseconds(320), this))
{
    using namespace Tokens;
    // An index outside the list is accepted and leaves the title empty; the icon is likewise
    // skipped when painting.
    const QString titulo = indiceActual >= 0 && indiceActual < int(_pasos.size())
                               ? _pasos[size_t(indiceActual)].titulo
                               : QString();
    _titulo = new TextoFundido(titulo, fuente(14.5, 700), QColor::fromRgba(textoFuerte), 220, this);
    _alto->setCurva(Curva::salidaCubica());
    _alto->setValor(1);
    connect(_alto, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

QSize ProgresoCompactoAsistente::sizeHint() const
{
    using namespace ProgresoCompactoAsistenteInterno;
    // 12 × 2 + 22 + 10 + 6 = 62 px, where the final 6 is the height of the tallest segment.
    return QSize(320, qCeil(margenY * 2 + altoCabecera + separacion + 6));
}

void ProgresoCompactoAsistente::actualizar(int indiceActual, std::function<bool(int)> tieneError)
{
    _tieneError = std::move(tieneError);
    if (indiceActual != _indiceActual) {
        // The old index must be saved before it is overwritten, because rectSegmento shrinks that
        // segment while the new one grows.
        _indiceAnterior = _indiceActual;
        _indiceActual = indiceActual;
        _alto->adelante(0.0);
        if (indiceActual >= 0 && indiceActual < int(_pasos.size()))
            _titulo->setTexto(_pasos[size_t(indiceActual)].titulo);
    }
    // Needed even when the index stays the same, since the new error condition can change segment
    // colours.
    update();
}

QString ProgresoCompactoAsistente::textoPosicion() const
{
    return QString::number(_indiceActual + 1) + u" / "_s + QString::number(_pasos.size());
}

QRectF ProgresoCompactoAsistente::rectSegmento(int posicion) const
{
    using namespace ProgresoCompactoAsistenteInterno;
    const int n = int(_pasos.size());
    if (n == 0)
        return {};
    const double ancho = width() - 2 * margenX;
    // Takes the 4 px gaps out before dividing: 320 px wide with 4 steps leaves 288, and (288 - 12)
    // / 4 = 69 px per segment.
    const double segmento = (ancho - (n - 1) * 4) / n;
    const double abajo = height() - margenY;
    auto altoDe = [this](int i) {
        const double v = _alto->valorCurvado();
        const double ahora = i == _indiceActual ? 6 : 4;
        const double antes = i == _indiceAnterior ? 6 : 4;
        // Moves from the old height to the new one: halfway, the segment being left goes from 6 to
        // 5 and the one being entered from 4 to 5. Segments that are neither stay at 4.
        return antes + (ahora - antes) * v;
    };
    const double alto = altoDe(posicion);
    // Segments are centred 3 px above the bottom margin, so they grow equally up and down. At a
    // height of 62 the centre is y = 47: a 6 px segment spans 44 to 50 and a 4 px one 45 to 49.
    return QRectF(margenX + posicion * (segmento + 4), abajo - 3 - alto / 2, segmento, alto);
}

void ProgresoCompactoAsistente::resizeEvent(QResizeEvent*)
{
    using namespace ProgresoCompactoAsistenteInterno;
    const QFontMetricsF m(Tokens::fuente(12, 600));
    const double derecha = m.horizontalAdvance(textoPosicion()) + 8;
    // The title starts after the 18 px icon and an 8 px gap, which is the 26 subtracted from the
    // width, and stops 8 px before the position text. qMax avoids a negative width in a very
    // narrow widget.
    _titulo->setGeometry(qRound(margenX + 18 + 8), qRound(margenY),
                         qMax(0, qRound(width() - 2 * margenX - 26 - derecha)), qRound(altoCabecera));
}

void ProgresoCompactoAsistente::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    // The extra 2 px on each side close the 4 px gap between neighbours, so a click between two
    // segments still lands on one. On a shared edge the lower index wins because the loop returns
    // at the first match.
    for (int i = 0; i < int(_pasos.size()); ++i) {
        // Zona de toque más alta que el segmento pintado.
        const QRectF zona = rectSegmento(i).adjusted(-2, -8, 2, 8);
        if (zona.contains(evento->position())) {
            if (_onIrA)
                _onIrA(i);
            return;
        }
    }
}

void ProgresoCompactoAsistente::paintEvent(QPaintEvent*)
{
    using namespace Tokens;
    using namespace ProgresoCompactoAsistenteInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor::fromRgba(blanco));
    if (_indiceActual >= 0 && _indiceActual < int(_pasos.size()))
        _pasos[size_t(_indiceActual)].icono.pintar(p, QRectF(margenX, margenY + 2, 18, 18), 18,
                                                   QColor::fromRgba(rojoMarca));
    p.setFont(fuente(12, 600));
    p.setPen(QColor::fromRgba(textoTenue));
    p.drawText(QRectF(margenX, margenY, width() - 2 * margenX, altoCabecera),
               Qt::AlignRight | Qt::AlignVCenter, textoPosicion());
    p.setPen(Qt::NoPen);
    for (int i = 0; i < int(_pasos.size()); ++i) {
        QColor color = QColor::fromRgba(rojoMarca);
        // An error outranks progress, so a failing step shows the warning colour whether it lies
        // before, at or after the current one.
        if (_tieneError && _tieneError(i))
            color = conAlfa(rojoAviso, 0.55);
        else if (i > _indiceActual)
            color = QColor::fromRgba(TokensAsistente::segmentoPendiente);
        p.setBrush(color);
        p.drawRoundedRect(rectSegmento(i), 3, 3);
    }
}
