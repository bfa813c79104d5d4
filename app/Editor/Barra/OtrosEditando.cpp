/*
 * Shows who else is editing as a pill whose width is animated. The presence object's change signal
 * leads to `_alCambiar`, which copies the editors, the label and the tooltip and sets a new target
 * width. While the animation runs, `sizeHint` gives the layout a width between `_desde` and
 * `_hasta`, and `paintEvent` draws the pill at its final width, clipped to the widget.
 * `_anchoPara` and `paintEvent` walk the same margins, so a change to one must be matched in the
 * other.
 */
#include "OtrosEditando.h"

#include "Editor/Sesion/TokensSesionEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QPainter>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace OtrosEditandoInterno {
constexpr int altoPildora = 32;
constexpr int rellenoIzquierda = 4;
constexpr int antesEtiqueta = 8;
constexpr int rellenoDerecha = 12;

QFont fuenteEtiqueta()
{
    return Tokens::fuente(12, 600);
}
} // namespace OtrosEditandoInterno

OtrosEditando::OtrosEditando(QPointer<PresenciaEdicion> presencia, QWidget* padre)
    : QWidget(padre), _presencia(std::move(presencia)), _tamano(new Animacion(250ms, this))
{
    setObjectName(u"otrosEditando"_s);
    _tamano->setCurva(Curva::salidaCubica());
    // A repaint alone would not move the neighbours: `updateGeometry` makes the layout ask
    // `sizeHint` again on each animation step.
    connect(_tamano, &Animacion::cambiado, this, [this] {
        updateGeometry();
        update();
    });
    if (_presencia)
        connect(_presencia, &PresenciaEdicion::cambiado, this, &OtrosEditando::_alCambiar);
    _otros = _presencia ? _presencia->otros() : QList<EditorPresente>();
    _etiqueta = PresenciaEdicion::etiqueta(_otros);
    setToolTip(PresenciaEdicion::consejo(_otros));
    // Both ends start equal, so the editors already present appear at full width, with no opening
    // animation.
    _desde = _hasta = _anchoPara(_otros, _etiqueta);
    _tamano->setValor(1);
}

int OtrosEditando::_anchoPara(const QList<EditorPresente>& otros, const QString& etiqueta) const
{
    namespace I = OtrosEditandoInterno;
    if (otros.isEmpty())
        return 0;
    const int n = std::min<int>(int(otros.size()), maximoAvatares);
    // The first avatar takes its full 24 and each later one adds 24 − 6 = 18: three give 60. With
    // margins of 12, 4, 8 and 12 the widget is then 96 plus the label's width.
    const int avatares = 2 * radioAvatar + (n - 1) * (2 * radioAvatar - solape);
    return margenTitulo + I::rellenoIzquierda + avatares + I::antesEtiqueta +
           QFontMetrics(I::fuenteEtiqueta()).horizontalAdvance(etiqueta) + I::rellenoDerecha;
}

int OtrosEditando::anchoFinal() const
{
    return int(_hasta);
}

void OtrosEditando::_alCambiar()
{
    if (!_presencia)
        return;
    // Must be read before `_hasta` changes. If a 0 to 200 growth is halfway along its curve and
    // the target becomes 150, the new run starts at 100 instead of jumping.
    const double ahora = _desde + (_hasta - _desde) * _tamano->valorCurvado();
    _otros = _presencia->otros();
    _etiqueta = PresenciaEdicion::etiqueta(_otros);
    setToolTip(PresenciaEdicion::consejo(_otros));
    const double nuevo = _anchoPara(_otros, _etiqueta);
    // Both values come from an integer width, so comparing doubles for equality is exact here.
    if (nuevo != _hasta) {
        _desde = ahora;
        _hasta = nuevo;
        _tamano->adelante(0.0);
    }
    // Needed even at an equal width, since the names or initials may have changed.
    updateGeometry();
    update();
}

QSize OtrosEditando::sizeHint() const
{
    const double ancho = _desde + (_hasta - _desde) * _tamano->valorCurvado();
    return {qRound(ancho), OtrosEditandoInterno::altoPildora};
}

void OtrosEditando::paintEvent(QPaintEvent*)
{
    namespace I = OtrosEditandoInterno;
    namespace T = TokensSesionEditor;
    // When the last editor leaves, the pill vanishes at once and the empty space shrinks over the
    // animation.
    if (_otros.isEmpty() || width() <= margenTitulo)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(rect());
    const QRectF pildora(margenTitulo + 0.5, (height() - I::altoPildora) / 2.0 + 0.5,
                         std::max(0.0, _hasta - margenTitulo - 1.0), I::altoPildora - 1.0);
    p.setPen(QPen(QColor::fromRgba(T::bordePresencia), 1));
    p.setBrush(QColor::fromRgba(T::fondoPresencia));
    p.drawRoundedRect(pildora, 20, 20);
    const int n = std::min<int>(int(_otros.size()), maximoAvatares);
    double x = margenTitulo + I::rellenoIzquierda;
    const double cy = height() / 2.0;
    const QFont iniciales = Tokens::fuente(10, 700);
    // Cada avatar tapa el borde del anterior: se pintan en orden con un filo del fondo de la píldora.
    for (int i = 0; i < n; ++i) {
        const EditorPresente& o = _otros[i];
        const QRectF disco(x, cy - radioAvatar, 2 * radioAvatar, 2 * radioAvatar);
        p.setPen(QPen(QColor::fromRgba(T::fondoPresencia), 1.5));
        p.setBrush(QColor::fromRgba(o.mismoUsuario ? T::mismoUsuario : T::presencia));
        p.drawEllipse(disco);
        p.setPen(QColor::fromRgba(Tokens::blanco));
        p.setFont(iniciales);
        p.drawText(disco, Qt::AlignCenter, o.iniciales());
        x += 2 * radioAvatar - solape;
    }
    // The loop leaves `x` one overlap short of the last disc's edge. With three avatars: 16 + 54 +
    // 6 + 8 = 84, where the label begins.
    x += solape + I::antesEtiqueta;
    p.setPen(QColor::fromRgba(T::presencia));
    p.setFont(I::fuenteEtiqueta());
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, _etiqueta);
}
