/*
 * Pure arithmetic for the crop frame, kept as fractions of the medium so that it does not depend
 * on the displayed size. Pixels matter only when looking for the handle under the pointer; that
 * handle then goes to arrastrar with the frame as it was when the drag began. A stored crop enters
 * through MarcoFracciones::de and comes back out through recorteDe. No function keeps state
 * between calls.
 */
#include "RecorteGeometria.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Recorte {

QRectF MarcoFracciones::enPixeles(QSizeF tamano) const
{
    return QRectF(QPointF(izquierda * tamano.width(), arriba * tamano.height()),
                  QPointF(derecha * tamano.width(), abajo * tamano.height()));
}

MarcoFracciones MarcoFracciones::de(const std::optional<RecorteImagen>& recorte)
{
    // Without a crop the member defaults apply, so the frame covers the whole medium.
    if (!recorte)
        return {};
    return {recorte->izquierda(), recorte->arriba(), recorte->derecha(), recorte->abajo()};
}

QList<ProporcionOfrecida> proporcionesOfrecidas(double proporcionElemento)
{
    return {{u"Libre"_s, std::nullopt},
            {u"1:1"_s, 1.0},
            {u"4:3"_s, 4.0 / 3.0},
            {u"3:4"_s, 0.75},
            {u"16:9"_s, 16.0 / 9.0},
            {u"9:16"_s, 0.5625},
            {u"Como el elemento"_s, proporcionElemento}};
}

MarcoFracciones marcoConProporcion(const MarcoFracciones& actual, double proporcion, double proporcionMedio)
{
    // Fractions of width and height measure different lengths, so the ratio is divided by the
    // medium's. 1:1 on a 16:9 medium gives k = 0.5625: full height and 0.5625 of the width.
    const double k = proporcion / proporcionMedio;
    const double ancho = k >= 1 ? 1.0 : k;
    const double alto = k >= 1 ? 1.0 / k : 1.0;
    const double cx = (actual.izquierda + actual.derecha) / 2;
    const double cy = (actual.arriba + actual.abajo) / 2;
    // Keeps the old centre unless that would push the frame out: with centre 0.8 and width 0.5625,
    // 0.51875 is cut to 0.4375 and the frame ends at 1.
    const double izquierda = std::clamp(cx - ancho / 2, 0.0, 1.0 - ancho);
    const double arriba = std::clamp(cy - alto / 2, 0.0, 1.0 - alto);
    return {izquierda, arriba, izquierda + ancho, arriba + alto};
}

Asa asaEn(const MarcoFracciones& marco, QSizeF tamano, QPointF punto)
{
    const QRectF r = marco.enPixeles(tamano);
    const double t = toleranciaAsa;
    const double x = punto.x();
    const double y = punto.y();
    // The spans reach past the frame by the tolerance, so a corner can also be grabbed from just
    // outside it.
    const bool entreAltos = r.top() - t < y && y < r.bottom() + t;
    const bool entreAnchos = r.left() - t < x && x < r.right() + t;
    const bool izq = std::abs(x - r.left()) <= t && entreAltos;
    const bool der = std::abs(x - r.right()) <= t && entreAltos;
    const bool arr = std::abs(y - r.top()) <= t && entreAnchos;
    const bool aba = std::abs(y - r.bottom()) <= t && entreAnchos;
    // Corners go before edges, because near a corner both edge tests hold too. In a frame so small
    // that opposite handles overlap, left and top win.
    if (izq && arr)
        return Asa::izqArr;
    if (der && arr)
        return Asa::derArr;
    if (izq && aba)
        return Asa::izqAba;
    if (der && aba)
        return Asa::derAba;
    if (izq)
        return Asa::izq;
    if (der)
        return Asa::der;
    if (arr)
        return Asa::arr;
    if (aba)
        return Asa::aba;
    if (r.contains(punto))
        return Asa::mover;
    return Asa::ninguna;
}

Qt::CursorShape cursorDe(Asa asa)
{
    switch (asa) {
    case Asa::mover:
        return Qt::SizeAllCursor;
    case Asa::izq:
    case Asa::der:
        return Qt::SizeHorCursor;
    case Asa::arr:
    case Asa::aba:
        return Qt::SizeVerCursor;
    case Asa::izqArr:
    case Asa::derAba:
        return Qt::SizeFDiagCursor;
    case Asa::derArr:
    case Asa::izqAba:
        return Qt::SizeBDiagCursor;
    case Asa::ninguna:
        break;
    }
    return Qt::ArrowCursor;
}

std::optional<MarcoFracciones> arrastrar(Asa asa, const MarcoFracciones& r0, double dx, double dy,
                                         std::optional<double> bloqueo)
{
    if (asa == Asa::ninguna)
        return std::nullopt;
    MarcoFracciones r = r0;
    if (asa == Asa::mover) {
        // Limiting the origin by the frame's own size stops it at the border without shrinking it:
        // 0.2 to 0.6 moved by 0.7 ends at 0.6 to 1.
        r.izquierda = std::clamp(r0.izquierda + dx, 0.0, 1.0 - r0.ancho());
        r.arriba = std::clamp(r0.arriba + dy, 0.0, 1.0 - r0.alto());
        r.derecha = r.izquierda + r0.ancho();
        r.abajo = r.arriba + r0.alto();
        return r;
    }
    const bool mueveIzq = asa == Asa::izq || asa == Asa::izqArr || asa == Asa::izqAba;
    const bool mueveDer = asa == Asa::der || asa == Asa::derArr || asa == Asa::derAba;
    const bool mueveArr = asa == Asa::arr || asa == Asa::izqArr || asa == Asa::derArr;
    const bool mueveAba = asa == Asa::aba || asa == Asa::izqAba || asa == Asa::derAba;
    // The opposite edge stays put and sets the limit: with the right edge at 0.5, the left one
    // stops at 0.46.
    if (mueveIzq)
        r.izquierda = std::clamp(r0.izquierda + dx, 0.0, r0.derecha - minimoMarco);
    if (mueveDer)
        r.derecha = std::clamp(r0.derecha + dx, r.izquierda + minimoMarco, 1.0);
    if (mueveArr)
        r.arriba = std::clamp(r0.arriba + dy, 0.0, r0.abajo - minimoMarco);
    if (mueveAba)
        r.abajo = std::clamp(r0.abajo + dy, r.arriba + minimoMarco, 1.0);

    if (bloqueo) {
        const double k = *bloqueo;
        if (mueveIzq || mueveDer) {
            // With a lock the width rules and dy has no effect, even on corners: width 0.4 with k
            // = 0.5 gives height 0.8. A corner keeps its opposite edge fixed; a side handle grows
            // the height around the initial centre.
            const double alto = (r.derecha - r.izquierda) / k;
            if (mueveArr) {
                r.arriba = r.abajo - alto;
            } else if (mueveAba) {
                r.abajo = r.arriba + alto;
            } else {
                const double cy = (r0.arriba + r0.abajo) / 2;
                r.arriba = cy - alto / 2;
                r.abajo = cy + alto / 2;
            }
        } else {
            const double ancho = (r.abajo - r.arriba) * k;
            const double cx = (r0.izquierda + r0.derecha) / 2;
            r.izquierda = cx - ancho / 2;
            r.derecha = cx + ancho / 2;
        }
        // Absorbs rounding, so a frame that exactly touches the border is not rejected; the clamps
        // below remove the excess.
        constexpr double holgura = 1e-9;
        if (r.izquierda < -holgura || r.arriba < -holgura || r.derecha > 1 + holgura || r.abajo > 1 + holgura)
            return std::nullopt;
    }
    r.izquierda = std::clamp(r.izquierda, 0.0, 1.0);
    r.arriba = std::clamp(r.arriba, 0.0, 1.0);
    r.derecha = std::clamp(r.derecha, 0.0, 1.0);
    r.abajo = std::clamp(r.abajo, 0.0, 1.0);
    return r;
}

std::optional<RecorteImagen> recorteDe(const MarcoFracciones& m, double proporcionMedio)
{
    // All four edges must be this close: 0.0005 to 0.9995 on both axes counts as whole, but one
    // edge at 0.01 makes it a crop.
    if (m.izquierda < margenSinRecorte && m.arriba < margenSinRecorte && m.derecha > 1 - margenSinRecorte &&
        m.abajo > 1 - margenSinRecorte)
        return std::nullopt;
    return RecorteImagen(m.izquierda, m.arriba, m.derecha, m.abajo, proporcionMedio);
}

} // namespace Recorte
