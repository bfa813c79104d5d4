/*
 * Turns an icon variant into one SVG text whose movement runs as CSS animations. svgAnimado walks
 * the layers with a GeneradorSvg: capa returns the markup of a layer and, on the way, adds
 * gradients, clips and keyframes to two shared texts. These are complete only once the last layer
 * has been visited, so the document is put together at the end. iconosPuntos3D does this for the
 * points of a 3D element that have an icon and a variant for their value.
 */
#include "SvgAnimado.h"

#include "VarianteAsignada.h"

#include "Diagrama/Documento/Elemento3D.h"

#include <QColor>

#include <cmath>

using namespace Qt::StringLiterals;

namespace SvgAnimadoInterno {

QString n(double v)
{
    return Forma::numero(v);
}

QString hex(QRgb c)
{
    // The mask drops the alpha, which goes in a separate attribute, and the padding keeps leading
    // zeros: 0xFF0000FF gives #0000ff.
    return u'#' + QString::number(c & 0xFFFFFFu, 16).rightJustified(6, u'0');
}

QString alfa(QRgb c)
{
    return n(qAlpha(c) / 255.0);
}

QString escapar(QString t)
{
    // The ampersand must go first; otherwise the ones added by the other two replacements would be
    // escaped again.
    return t.replace(u'&', u"&amp;"_s).replace(u'<', u"&lt;"_s).replace(u'>', u"&gt;"_s);
}

// Un atributo con su espacio delante.
QString at(QStringView nombre, const QString& valor)
{
    return u' ' + nombre.toString() + u"=\""_s + valor + u'"';
}

QString envolver(QStringView atributo, const QString& valor, const QString& contenido)
{
    return u"<g"_s + at(atributo, valor) + u'>' + contenido + u"</g>"_s;
}

class GeneradorSvg
{
public:
    GeneradorSvg(std::optional<QRgb> tinte, QString prefijo) : _tinte(tinte), _prefijo(std::move(prefijo)) {}

    QString capa(const CapaIcono& c);
    const QString& defs() const { return _defs; }
    const QString& estilo() const { return _estilo; }

private:
    QString forma(const FormaIcono& f, const AnimIcono* flujo);
    QString texto(const TextoIcono& t);
    QString animacion(const AnimIcono& a);
    // Gradients, clips and keyframes share one counter, so an id can't repeat within a generator.
    // The prefix keeps apart several SVGs placed in one page, where these names are global.
    QString id() { return _prefijo + QString::number(_contador++); }
    // A tint replaces the colour but not the opacity: forma still passes the original colour to
    // alfa.
    QString h(QRgb c) const { return hex(_tinte ? *_tinte : c); }

    std::optional<QRgb> _tinte;
    QString _prefijo;
    QString _defs;
    QString _estilo;
    int _contador = 0;
};

QString GeneradorSvg::capa(const CapaIcono& c)
{
    const AnimIcono* flujo = nullptr;
    // Only the first fluir counts. It moves the dashes of a stroke, so it is handed to forma
    // instead of becoming a wrapper like the other animations; on texts and groups it has no
    // effect.
    for (const AnimIcono& a : c.anims)
        if (a.tipo == TipoAnimIcono::fluir) {
            flujo = &a;
            break;
        }
    QString contenido;
    switch (c.tipo()) {
    case CapaIcono::Tipo::forma:
        contenido = forma(static_cast<const FormaIcono&>(c), flujo);
        break;
    case CapaIcono::Tipo::texto:
        contenido = texto(static_cast<const TextoIcono&>(c));
        break;
    case CapaIcono::Tipo::grupo: {
        const auto& g = static_cast<const GrupoIcono&>(c);
        for (const PunteroCapa& hijo : g.hijos)
            if (hijo)
                contenido += capa(*hijo);
        // The clip is wrapped before the animations, so it ends up inside them and moves with the
        // group.
        if (g.recorte) {
            const QString i = id();
            _defs +=
                u"<clipPath"_s + at(u"id", i) + u"><path"_s + at(u"d", g.recorte->d()) + u"/></clipPath>"_s;
            contenido = envolver(u"clip-path", u"url(#"_s + i + u')', contenido);
        }
        break;
    }
    }
    // Going backwards leaves the first animation as the outermost wrapper and the last one next to
    // the content. With girar followed by mover, the content is moved and the result is then
    // turned.
    for (auto a = c.anims.crbegin(); a != c.anims.crend(); ++a)
        if (a->tipo != TipoAnimIcono::fluir)
            contenido = envolver(u"style", animacion(*a), contenido);
    if (c.opacidad < 1)
        contenido = envolver(u"opacity", n(c.opacidad), contenido);
    // A group's own placement is its outermost wrapper, so the pivots of its animations are in the
    // group's coordinates, before it is shifted, turned or scaled.
    if (c.tipo() == CapaIcono::Tipo::grupo) {
        const auto& g = static_cast<const GrupoIcono&>(c);
        QStringList partes;
        if (g.desplazado != QPointF(0, 0))
            partes << u"translate("_s + n(g.desplazado.x()) + u' ' + n(g.desplazado.y()) + u')';
        if (g.girado != 0)
            partes << u"rotate("_s + n(g.girado) + u' ' + n(g.pivote.x()) + u' ' + n(g.pivote.y()) + u')';
        // Scales about the pivot. SVG applies the list from right to left: with pivot x 50 and
        // scale 2, x 60 becomes 10, then 20, then 70. For the same reason the scaling acts first,
        // then the turn, and the shift last.
        if (g.escala != 1)
            partes << u"translate("_s + n(g.pivote.x()) + u' ' + n(g.pivote.y()) + u") scale("_s +
                          n(g.escala) + u") translate("_s + n(-g.pivote.x()) + u' ' + n(-g.pivote.y()) + u')';
        if (!partes.isEmpty())
            contenido = envolver(u"transform", partes.join(u' '), contenido);
    }
    return contenido;
}

QString GeneradorSvg::forma(const FormaIcono& f, const AnimIcono* flujo)
{
    QString s = u"<path"_s + at(u"d", f.forma.d());
    const bool degradado = f.degradado.has_value();
    if (!degradado && !f.relleno) {
        s += at(u"fill", u"none"_s);
    } else if (!degradado) {
        s += at(u"fill", h(*f.relleno)) + at(u"fill-opacity", alfa(*f.relleno));
    } else {
        const QString i = id();
        QString paradas;
        const qsizetype cuantos = f.degradado->size();
        for (qsizetype k = 0; k < cuantos; ++k) {
            const QRgb c = f.degradado->at(k);
            // Stops are spread evenly, 0, 0.5 and 1 for three colours. A single colour gets 0,
            // since the division would be 0 / 0.
            const double desplazamiento = cuantos == 1 ? 0.0 : double(k) / double(cuantos - 1);
            paradas += u"<stop"_s + at(u"offset", n(desplazamiento)) + at(u"stop-color", h(c)) +
                       at(u"stop-opacity", alfa(c)) + u"/>"_s;
        }
        _defs += u"<linearGradient"_s + at(u"id", i) + at(u"x1", u"0"_s) + at(u"y1", u"0"_s) +
                 at(u"x2", u"1"_s) + at(u"y2", u"0"_s) + u'>' + paradas + u"</linearGradient>"_s;
        s += at(u"fill", u"url(#"_s + i + u')');
    }
    if (f.trazo && f.grosor > 0) {
        s += at(u"stroke", h(*f.trazo)) + at(u"stroke-opacity", alfa(*f.trazo)) +
             at(u"stroke-width", n(f.grosor));
        if (f.redondo)
            s += at(u"stroke-linecap", u"round"_s) + at(u"stroke-linejoin", u"round"_s);
        if (f.guiones) {
            QStringList g;
            for (double v : *f.guiones)
                g << n(v);
            s += at(u"stroke-dasharray", g.join(u' '));
        }
    }
    // The final dash offset is the opposite of cantidad, so -14 animates from 0 to 14. The
    // negative delay starts the loop at once but already advanced: retraso 0.3 with a period of
    // 0.9 s gives -0.27 s.
    if (flujo) {
        const QString i = id();
        _estilo += u"@keyframes "_s + i + u"{from{stroke-dashoffset:0}to{stroke-dashoffset:"_s +
                   n(-flujo->cantidad) + u"}}"_s;
        s += at(u"style", u"animation:"_s + i + u' ' + n(flujo->periodo) +
                              u"s linear infinite;animation-delay:"_s + n(-flujo->retraso * flujo->periodo) +
                              u's');
    }
    return s + u"/>"_s;
}

QString GeneradorSvg::texto(const TextoIcono& t)
{
    QString s = u"<text"_s + at(u"x", n(t.x)) + at(u"y", n(t.y)) + at(u"text-anchor", u"middle"_s) +
                at(u"dominant-baseline", u"central"_s) + at(u"font-family", u"Arial,sans-serif"_s) +
                at(u"font-weight", QString::number(t.peso)) + at(u"font-size", n(t.tamano));
    if (t.espaciado != 0)
        s += at(u"letter-spacing", n(t.espaciado));
    s += at(u"fill", h(t.color));
    return s + u'>' + escapar(t.texto) + u"</text>"_s;
}

QString GeneradorSvg::animacion(const AnimIcono& a)
{
    const QString i = id();
    QString cuadros;
    // A steady turn needs just two keyframes, as linear timing fills in the rest.
    if (a.tipo == TipoAnimIcono::girar) {
        cuadros = u"0%{transform:rotate(0deg)}100%{transform:rotate("_s + n(360 * a.cantidad) + u"deg)}"_s;
    } else {
        // Other movements are sampled: aplicar fills a fresh EfectoIcono at k / total of the
        // cycle, and the browser interpolates between samples. girarPausado gets 72 steps of about
        // 1.4 % each, against 4.2 % with 24.
        const int total = a.tipo == TipoAnimIcono::girarPausado ? 72 : 24;
        for (int k = 0; k <= total; ++k) {
            EfectoIcono e;
            a.aplicar(e, double(k) / total, 1);
            cuadros += n(100.0 * k / total) + u"%{"_s;
            if (a.tipo != TipoAnimIcono::parpadear)
                cuadros += u"transform:translate("_s + n(e.dx) + u"px,"_s + n(e.dy) + u"px) rotate("_s +
                           n(e.giro) + u"deg) scale("_s + n(e.sx) + u',' + n(e.sy) + u");"_s;
            if (e.opacidad != 1)
                cuadros += u"opacity:"_s + n(e.opacidad) + u';';
            cuadros += u'}';
        }
    }
    _estilo += u"@keyframes "_s + i + u'{' + cuadros + u'}';
    // view-box makes the origin count from the drawing's coordinates, the ones pivote is given in,
    // and not from the element's own box.
    return u"transform-box:view-box;transform-origin:"_s + n(a.pivote.x()) + u"px "_s + n(a.pivote.y()) +
           u"px;animation:"_s + i + u' ' + n(a.periodo) + u"s linear infinite;animation-delay:"_s +
           n(-a.retraso * a.periodo) + u's';
}

} // namespace SvgAnimadoInterno

QString svgAnimado(const VarianteIcono& variante, std::optional<QRgb> tinte, const QString& prefijo)
{
    using namespace SvgAnimadoInterno;
    GeneradorSvg g(tinte, prefijo);
    // The layers must be generated before defs and estilo are read, since capa fills both.
    QString capas;
    for (const PunteroCapa& c : variante.capas)
        if (c)
            capas += g.capa(*c);
    QString s = u"<svg"_s + at(u"xmlns", u"http://www.w3.org/2000/svg"_s) + at(u"viewBox", u"0 0 100 100"_s) +
                at(u"width", u"100%"_s) + at(u"height", u"100%"_s) + at(u"style", u"overflow:visible"_s) +
                u'>';
    if (!g.defs().isEmpty())
        s += u"<defs>"_s + g.defs() + u"</defs>"_s;
    if (!g.estilo().isEmpty())
        s += u"<style>"_s + g.estilo() + u"</style>"_s;
    return s + capas + u"</svg>"_s;
}

QHash<QString, IconoSvgPunto>
iconosPuntos3D(const Elemento3D& elemento,
               const std::function<std::optional<double>(const ReferenciaParametro&)>& valor)
{
    QHash<QString, IconoSvgPunto> iconos;
    const QList<PuntoModelo3D>& puntos = elemento.puntos();
    for (qsizetype i = 0; i < puntos.size(); ++i) {
        const PuntoModelo3D& p = puntos[i];
        if (!p.icono())
            continue;
        // Without a source or a callback the value is nullopt, and varianteAsignada still gets to
        // choose; the point is skipped only if that returns null.
        const std::optional<double> v = p.fuente() && valor ? valor(*p.fuente()) : std::nullopt;
        const VarianteIcono* variante = varianteAsignada(*p.icono(), v);
        if (!variante)
            continue;
        // The key names the icon, the variant and the colour if there is one, not the point, so
        // points that look the same share it. Their texts still differ, because the prefix carries
        // the point's index: the third point uses p2_.
        QString clave = p.icono()->icono() + u'/' + variante->id;
        if (p.icono()->color())
            clave += u'/' + QString::number(*p.icono()->color());
        iconos.insert(p.id(),
                      {clave, svgAnimado(*variante, p.icono()->color(), u'p' + QString::number(i) + u'_')});
    }
    return iconos;
}
