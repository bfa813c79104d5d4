/*
 * Wraps the view of an image or other medium in nodes that crop, mirror, colour-filter or enlarge
 * it. medioConEfectos asks the caller's constructor for the bare view and adds outer nodes for the
 * effects in use: the crop innermost, then the mirrors and any filter still pending. Each wrapper
 * owns its content as first child, gives it its rect while painting and draws it through a changed
 * painter. The two hover nodes also keep a small animation state that alPasar changes and pintar
 * reads, with the time of the last paint as their clock.
 */
#include "MedioConEfectos.h"

#include "MedioDiagrama.h"

#include "Plataforma/Toolkit/Curva.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace MedioConEfectosInterno {

constexpr double altoVirtual = 1000;

// Mean scale of a transform: the square root of the area factor, so a uniform zoom of 2
// (determinant 4) gives 2 and a rotation does not alter it. The absolute value is needed because a
// mirror makes the determinant negative.
double escalaDe(const QTransform& t)
{
    return std::sqrt(std::abs(t.determinant()));
}

// El medio estirado a su espacio virtual, del que se ve la ventana del recorte.
class MedioRecortado final : public NodoDiagrama
{
public:
    MedioRecortado(QRectF rect, RecorteImagen recorte, AjusteImagen ajuste,
                   std::unique_ptr<NodoDiagrama> medio)
        : NodoDiagrama(rect), _recorte(recorte), _ajuste(ajuste)
    {
        // The key has to be copied before the move on the next line leaves medio null.
        clave = medio->clave;
        anadir(std::move(medio));
    }

    void pintar(QPainter& p, const ContextoPintura& c) override
    {
        const QRectF caja(QPointF(), _rect.size());
        if (caja.isEmpty())
            return;
        // With proportion 1.5, a crop from 0.2 to 0.6 across and 0.1 to 0.5 down gives a window at
        // (300, 100) of 600 × 400 in the virtual space.
        const double ancho = _recorte.proporcion() * altoVirtual;
        const QRectF ventana((_recorte.izquierda() * ancho), _recorte.arriba() * altoVirtual,
                             (_recorte.derecha() - _recorte.izquierda()) * ancho,
                             (_recorte.abajo() - _recorte.arriba()) * altoVirtual);
        // Also keeps the scale below from dividing by zero when the crop has no area.
        if (ventana.width() <= 0 || ventana.height() <= 0)
            return;
        const QRectF destino = rectAjustado(ventana.size(), caja.size(), _ajuste);
        // Clipped in box coordinates before the transform changes, since the fitted window may
        // overflow the box when it covers it.
        p.setClipRect(caja, Qt::IntersectClip);
        // Read from the last call to the first: the window's corner goes to the origin, is scaled
        // to the fitted size and then moved to its place in the box. Swapping these calls would
        // scale the offsets wrongly.
        p.translate(destino.topLeft());
        p.scale(destino.width() / ventana.width(), destino.height() / ventana.height());
        p.translate(-ventana.topLeft());
        // A second clip, now in virtual units, hides the parts of the medium outside the window,
        // which would show in the bands left when the window is contained in the box.
        p.setClipRect(ventana, Qt::IntersectClip);
        NodoDiagrama& medio = *_hijos.front();
        medio.fijarRect(QRectF(0, 0, ancho, altoVirtual));
        medio.pintar(p, c);
    }
    QString claseVista() const override { return QStringLiteral("recortado"); }

private:
    RecorteImagen _recorte;
    AjusteImagen _ajuste;
};

// Espejos y, para las vistas que no lo llevan dentro, el filtro de color por una capa.
class EfectosMedio final : public NodoDiagrama
{
public:
    // A missing filter means that just the mirrors apply.
    EfectosMedio(QRectF rect, bool horizontal, bool vertical, std::optional<MatrizColor> filtro,
                 std::unique_ptr<NodoDiagrama> medio)
        : NodoDiagrama(rect), _horizontal(horizontal), _vertical(vertical), _filtro(filtro)
    {
        clave = medio->clave;
        anadir(std::move(medio));
    }

    void pintar(QPainter& p, const ContextoPintura& c) override
    {
        const QSizeF tam = _rect.size();
        NodoDiagrama& medio = *_hijos.front();
        medio.fijarRect(QRectF(QPointF(), tam));
        if (_horizontal || _vertical) {
            // Scaling by −1 around the centre keeps the medium in its box: with a width of 100, x
            // = 10 lands on 90.
            p.translate(tam.width() / 2, tam.height() / 2);
            p.scale(_horizontal ? -1 : 1, _vertical ? -1 : 1);
            p.translate(-tam.width() / 2, -tam.height() / 2);
        }
        // The filter works on pixels, so a vector target gets the medium painted directly, without
        // the filter layer.
        if (!_filtro || c.vectorial()) {
            medio.pintar(p, c);
            return;
        }
        // The layer is made at device resolution: a 100 × 50 box under a zoom of 2 uses 200 × 100
        // pixels. The mirror above does not affect this size, as the scale is absolute.
        const double escala = escalaDe(p.transform());
        const QSize pixeles = (tam * escala).toSize();
        if (pixeles.isEmpty())
            return;
        QImage capa(pixeles, QImage::Format_ARGB32_Premultiplied);
        capa.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the filter touches the pixels of the layer.
            QPainter pc(&capa);
            pc.setRenderHints(p.renderHints());
            // Uses the rounded pixel size rather than escala, so the content fills the layer
            // exactly to its edges.
            pc.scale(pixeles.width() / tam.width(), pixeles.height() / tam.height());
            medio.pintar(pc, c);
        }
        FiltroColor::aplicar(capa, *_filtro);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(QPointF(), tam), capa);
    }
    QString claseVista() const override { return QStringLiteral("efectos"); }

private:
    bool _horizontal;
    bool _vertical;
    std::optional<MatrizColor> _filtro;
};

// Factor animado de un efecto al pasar: de `desde` hacia el objetivo con salida cúbica.
double factor(double desde, double hasta, qint64 inicio, qint64 duracion, qint64 ahoraMs)
{
    // Progress is held between 0 and 1: times before the start give 0, and 130 ms into a change of
    // 260 ms gives 0.5. The duration must not be zero.
    const double t =
        std::clamp(static_cast<double>(ahoraMs - inicio) / static_cast<double>(duracion), 0.0, 1.0);
    return desde + (hasta - desde) * Curva::salidaCubica()(t);
}

} // namespace MedioConEfectosInterno

// Same geometry as MedioRecortado::pintar, solved for the whole medium instead of the window. With
// proportion 1.5, a crop of 0.2–0.6 by 0.1–0.5 and a 300 × 200 box, the 600 × 400 window is scaled
// by 0.5, so the medium lies at (−150, −50) and measures 750 × 500. A crop with no area returns an
// empty rect.
QRectF rectMedioRecortado(const RecorteImagen& recorte, QSizeF caja, AjusteImagen ajuste)
{
    using namespace MedioConEfectosInterno;
    const double ancho = recorte.proporcion() * altoVirtual;
    const QSizeF ventana((recorte.derecha() - recorte.izquierda()) * ancho,
                         (recorte.abajo() - recorte.arriba()) * altoVirtual);
    if (ventana.isEmpty())
        return {};
    const QRectF destino = rectAjustado(ventana, caja, ajuste);
    const double fx = destino.width() / ventana.width();
    const double fy = destino.height() / ventana.height();
    return {destino.left() - recorte.izquierda() * ancho * fx,
            destino.top() - recorte.arriba() * altoVirtual * fy, ancho * fx, altoVirtual * fy};
}

std::unique_ptr<NodoDiagrama> medioConEfectos(QRectF rect, AjusteImagen ajuste, const EfectosImagen& efectos,
                                              const ConstructorMedio& constructor)
{
    using namespace MedioConEfectosInterno;
    // With a crop the medium must stretch to fill the virtual space; the requested fit is then
    // applied to the window by MedioRecortado. Fitting in both places would shift the crop.
    std::unique_ptr<NodoDiagrama> medio = constructor(efectos.recorte() ? AjusteImagen::estirar : ajuste);
    if (!medio)
        return nullptr;
    if (const auto& recorte = efectos.recorte())
        medio = std::make_unique<MedioRecortado>(QRectF(QPointF(), rect.size()), *recorte, ajuste,
                                                 std::move(medio));
    std::optional<MatrizColor> filtro = filtroColorImagen(efectos);
    // El medio de siempre filtra su imagen una vez; el recortado lo lleva en su hijo.
    NodoDiagrama* dentro = efectos.recorte() ? medio->hijos().front().get() : medio.get();
    // Once the medium has taken the filter it is cleared here, or EfectosMedio would apply it a
    // second time.
    if (auto* m = dynamic_cast<MedioDiagrama*>(dentro); m && filtro) {
        m->fijarFiltro(filtro);
        filtro.reset();
    }
    // Without a wrapper the view itself must carry the final rect; EfectosMedio would otherwise
    // set its child's rect when painting.
    if (!efectos.voltearHorizontal() && !efectos.voltearVertical() && !filtro) {
        medio->fijarRect(rect);
        return medio;
    }
    return std::make_unique<EfectosMedio>(rect, efectos.voltearHorizontal(), efectos.voltearVertical(),
                                          filtro, std::move(medio));
}

// The content must not be null: its rect and key are read before ownership passes to this node.
LupaAlPasar::LupaAlPasar(double aumento, std::unique_ptr<NodoDiagrama> contenido)
    : NodoDiagrama(contenido->rect()), _aumento(aumento)
{
    clave = contenido->clave;
    anadir(std::move(contenido));
}

double LupaAlPasar::factorEn(qint64 ahoraMs) const
{
    return MedioConEfectosInterno::factor(_desde, _encima ? _aumento : 1.0, _inicio, duracionMs, ahoraMs);
}

QTransform LupaAlPasar::transformacionEn(qint64 ahoraMs) const
{
    // El punto del foco (en la caja) queda quieto mientras el contenido crece.
    const double f = factorEn(ahoraMs);
    // Turns the focus from −1..1 back into box units: in a box 200 wide, 0.5 gives x = 150.
    const QPointF punto((_foco.x() + 1) / 2 * _rect.width(), (_foco.y() + 1) / 2 * _rect.height());
    QTransform t;
    t.translate(punto.x(), punto.y());
    t.scale(f, f);
    t.translate(-punto.x(), -punto.y());
    return t;
}

void LupaAlPasar::pintar(QPainter& p, const ContextoPintura& c)
{
    // alPasar receives no time, so it uses this one as the start of its changes.
    _ultimoMs = c.tiempoMs;
    _cambio = false;
    NodoDiagrama& contenido = *_hijos.front();
    contenido.fijarRect(QRectF(QPointF(), _rect.size()));
    // The clip has to come before the enlargement; set afterwards it would grow with the content
    // and the lens would spill out of its box.
    p.setClipRect(QRectF(QPointF(), _rect.size()), Qt::IntersectClip);
    p.setTransform(transformacionEn(c.tiempoMs), true);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    contenido.pintar(p, c);
}

bool LupaAlPasar::animado(qint64 ahoraMs) const
{
    // _cambio covers a change not yet painted, such as a moved focus, which starts no timed
    // animation of its own.
    return _cambio || ahoraMs - _inicio < duracionMs || NodoDiagrama::animado(ahoraMs);
}

void LupaAlPasar::alPasar(std::optional<QPointF> local)
{
    const bool encima = local.has_value();
    if (encima != _encima) {
        // factorEn must run before _inicio and _encima change, because it reads both. A pointer
        // that leaves halfway thus starts the return from the current factor, not from the full
        // enlargement.
        _desde = factorEn(_ultimoMs);
        _inicio = _ultimoMs;
        _encima = encima;
        _cambio = true;
    }
    // The focus is left alone when the pointer goes out, so the content shrinks around the last
    // point. The size check avoids dividing by zero; at x = 150 in a width of 200 the focus is
    // 0.5, and points outside the box are held at its edge.
    if (local && _rect.width() > 0 && _rect.height() > 0) {
        const QPointF foco(std::clamp(2 * local->x() / _rect.width() - 1, -1.0, 1.0),
                           std::clamp(2 * local->y() / _rect.height() - 1, -1.0, 1.0));
        _cambio = _cambio || foco != _foco;
        _foco = foco;
    }
}

std::optional<Qt::CursorShape> LupaAlPasar::cursor(QPointF) const
{
    // Qt no trae cursor de lupa: la cruz marca el punto que se amplía.
    return Qt::CrossCursor;
}

AmpliarAlPasar::AmpliarAlPasar(double aumento, std::unique_ptr<NodoDiagrama> contenido)
    : NodoDiagrama(contenido->rect()), _aumento(aumento)
{
    clave = contenido->clave;
    anadir(std::move(contenido));
}

double AmpliarAlPasar::factorEn(qint64 ahoraMs) const
{
    return MedioConEfectosInterno::factor(_desde, _encima ? _aumento : 1.0, _inicio, duracionMs, ahoraMs);
}

// Area at full enlargement, whatever the current factor, so it holds for the whole animation. With
// an enlargement of 1.5 and a width of 200, each side grows by 50 and the total is 300.
QRectF AmpliarAlPasar::areaPintada() const
{
    const double crece = (_aumento - 1) / 2;
    return QRectF(QPointF(), _rect.size())
        .adjusted(-crece * _rect.width(), -crece * _rect.height(), crece * _rect.width(),
                  crece * _rect.height());
}

QRectF AmpliarAlPasar::areaFueraDeCaja(QSizeF) const
{
    return areaPintada();
}

void AmpliarAlPasar::pintar(QPainter& p, const ContextoPintura& c)
{
    _ultimoMs = c.tiempoMs;
    _cambio = false;
    NodoDiagrama& contenido = *_hijos.front();
    contenido.fijarRect(QRectF(QPointF(), _rect.size()));
    const double f = factorEn(c.tiempoMs);
    const QPointF centro(_rect.width() / 2, _rect.height() / 2);
    // Scaling around the centre makes the content grow equally on all sides, which areaPintada
    // relies on.
    p.translate(centro);
    p.scale(f, f);
    p.translate(-centro);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    contenido.pintar(p, c);
}

bool AmpliarAlPasar::animado(qint64 ahoraMs) const
{
    return _cambio || ahoraMs - _inicio < duracionMs || NodoDiagrama::animado(ahoraMs);
}

void AmpliarAlPasar::alPasar(std::optional<QPointF> local)
{
    const bool encima = local.has_value();
    if (encima == _encima)
        return;
    // As in the lens, the current factor is taken while _encima and _inicio still describe the
    // previous change.
    _desde = factorEn(_ultimoMs);
    _inicio = _ultimoMs;
    _encima = encima;
    _cambio = true;
}
