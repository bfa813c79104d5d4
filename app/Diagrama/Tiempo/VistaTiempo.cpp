/*
 * Lays out and draws a forecast in several aspects, using the same code to measure and to paint.
 * VistaTiempo keeps what must last between frames: the icons by index, their crossfades and the
 * running changes of figures and colours. PintorVistaTiempo lives for a single pass and hands out
 * icon indices in drawing order, so a place on screen finds its own icon again in the next frame.
 * A painting pass also notes where the animated icons went, and pintarAnimados repaints just those
 * with a new phase, so pintar or pintarFicha has to run before it.
 */
#include "VistaTiempo.h"

#include "PintorCurva.h"
#include "TextosTiempo.h"

#include "Dravium/ZonaHorariaCloud.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

using namespace Qt::StringLiterals;

namespace VistaTiempoInterno {

constexpr QRgb azulFrio = 0xFF4A90E2;
constexpr QRgb naranjaCalor = 0xFFFF9F43;

// Multiplies the alpha the colour already has instead of replacing it: a colour at 0.5 with alfa
// 0.4 ends at 0.2. A translucent theme colour therefore stays proportionally translucent.
QColor conAlfa(QColor c, double alfa)
{
    c.setAlphaF(float(std::clamp(alfa * c.alphaF(), 0.0, 1.0)));
    return c;
}

const Curva& salidaCubica()
{
    static const Curva curva = Curva::salidaCubica();
    return curva;
}

QColor blanco(double alfa = 1)
{
    return conAlfa(QColor(Qt::white), alfa);
}

} // namespace VistaTiempoInterno

// Pinta (o, sin pintor, mide) las piezas de las vistas de arriba abajo; cada pieza devuelve su alto.
//
//   ┌───────────────────────────────┐
//   │ portada: lugar        ☀ icono │
//   │          29°                  │
//   │          descripción, máx/mín │
//   ├───────┬───────┬───────┬───────┤
//   │ ficha │ ficha │ ficha │ ficha │  rejilla (2 o 4 columnas)
//   ├───────┴───────┴───────┴───────┤
//   │▌ aviso                        │
//   │ PRÓXIMAS HORAS   curva        │
//   │ ☀ ☀ ☁ ☁ …  Ahora 14 h 15 h …  │
//   │ PRÓXIMOS DÍAS  Hoy ☀ 19° ━━ 34°│
//   │ ◍ Datos: MET Norway · …       │
//   └───────────────────────────────┘
class PintorVistaTiempo
{
    static const Curva& salidaCubica() { return VistaTiempoInterno::salidaCubica(); }

public:
    // `base`: la transformación del pintor a la que se refieren los huecos de los iconos animados.
    PintorVistaTiempo(VistaTiempo& vista, QPainter* p, const DatosTiempo& d, const EstadoVistaTiempo& e,
                      std::optional<QTransform> base = std::nullopt)
        : _vista(vista), _p(p), _d(d), _e(e), _u(std::max(1.0, d.unidad))
    {
        // When measuring there is no transform to read. _base stays the identity and goes unused,
        // because places are noted only when there is a painter.
        if (_p)
            _base = base.value_or(_p->transform());
    }

    // Rounds to whole pixels with a minimum of 1, since Qt doesn't accept a pixel size of zero or
    // less. Heights are measured with fonts built here too, so layout and drawing round alike:
    // 11.6 px is 12 in both.
    QFont fuente(double px, QFont::Weight peso = QFont::Normal) const
    {
        QFont f = _d.estilo.fuente;
        f.setPixelSize(std::max(1, int(std::lround(px))));
        f.setWeight(peso);
        return f;
    }

    // Text that doesn't fit is cut with an ellipsis at the width of the rectangle and stays on one
    // line. Without a painter it does nothing, so it can be called while measuring.
    void texto(const QRectF& r, const QString& t, const QFont& f, const QColor& color,
               Qt::Alignment alineado = Qt::AlignLeft | Qt::AlignVCenter) const
    {
        if (!_p || t.isEmpty())
            return;
        _p->setFont(f);
        _p->setPen(color);
        const QString cabe = QFontMetricsF(f).elidedText(t, Qt::ElideRight, r.width());
        _p->drawText(r, int(alineado) | Qt::TextSingleLine, cabe);
    }

    // Entrada de una pieza en `posicion`: aparece subiendo 8 px en 350 + 45 × min(posición, 10) ms.
    template <typename F> void entrada(int posicion, F&& pintar)
    {
        if (!_p)
            return;
        if (!_e.desdeMs) {
            pintar();
            return;
        }
        const double duracion = 350.0 + 45.0 * std::min(posicion, 10);
        const double e = salidaCubica()(std::clamp(double(*_e.desdeMs) / duracion, 0.0, 1.0));
        // At this point the piece isn't drawn at all, and without a painter it isn't either. What
        // is inside the callable must not advance _indice or a position that later pieces need, or
        // they would shift while the entrance runs.
        if (e <= 0)
            return;
        _p->save();
        _p->setOpacity(_p->opacity() * e);
        _p->translate(0, 8 * (1 - e));
        pintar();
        _p->restore();
    }

    // Un icono del cielo: los animados se apuntan (y se pintan salvo con `sinAnimados`).
    void icono(const QRectF& caja, const std::optional<QString>& simbolo, bool animado, int fijo = -1)
    {
        // The counter moves on when measuring too. A caller whose drawing may be skipped by
        // entrada reserves its numbers beforehand and passes one in `fijo`, which leaves the
        // counter alone.
        const int indice = fijo >= 0 ? fijo : _indice++;
        if (!_p)
            return;
        // Has to come before pintarIcono: it creates the icon of this index if there is none yet,
        // and starts the crossfade if the sky has changed.
        _vista.icono(indice, simbolo, _e.ahoraMs);
        if (animado) {
            // The product takes the box from the current coordinates to those of _base, with the
            // shifts and scales applied in between. That lets pintarAnimados put the icon in the
            // same place later from a painter that has just the base transform. With sinAnimados
            // the place is noted but left unpainted.
            _vista._animados.push_back({_p->transform() * _base.inverted(), caja, indice});
            if (_e.sinAnimados)
                return;
            _vista.pintarIcono(*_p, indice, caja, _e.fase, _e.sinCaches, _e.ahoraMs);
            return;
        }
        _vista.pintarIcono(*_p, indice, caja, IconoTiempo::faseQuieta, _e.sinCaches, _e.ahoraMs);
    }

    // Una temperatura en cifras grandes con su "°" a media altura arriba; devuelve su ancho.
    // `hueco`: de quién es la cifra (0 portada, 1 compacto, 2 icono), que corre de la vieja a la nueva.
    double grados(int hueco, QPointF arribaIzquierda, std::optional<double> valor, double tamano,
                  const QColor& color)
    {
        QFont f = fuente(tamano, QFont::Light);
        f.setLetterSpacing(QFont::AbsoluteSpacing, -0.04 * tamano);
        const QFontMetricsF m(f);
        if (!valor) {
            const QString guion = u"–"_s;
            if (_p)
                texto(QRectF(arribaIzquierda, QSizeF(m.horizontalAdvance(guion) + 1, m.height())), guion, f,
                      color);
            return m.horizontalAdvance(guion);
        }
        // Only a painting pass may record a new value, so measuring first doesn't start the change
        // early. The width returned is that of the figure shown at this moment, which may be
        // halfway between the old and the new one.
        valor = _vista.gradosMostrados(hueco, *valor, _e.ahoraMs, _p != nullptr);
        const QString cifras = gradosTexto(*valor);
        const double ancho = m.horizontalAdvance(cifras);
        const QFont fg = fuente(tamano / 2, QFont::Light);
        const QFontMetricsF mg(fg);
        if (_p) {
            _p->setFont(f);
            _p->setPen(color);
            _p->drawText(QPointF(arribaIzquierda.x(), arribaIzquierda.y() + m.ascent()), cifras);
            _p->setFont(fg);
            // El "°" arriba, a la altura de las mayúsculas de las cifras.
            _p->drawText(QPointF(arribaIzquierda.x() + ancho + 0.02 * tamano,
                                 arribaIzquierda.y() + m.ascent() - m.capHeight() + mg.capHeight()),
                         u"°"_s);
        }
        return ancho + 0.02 * tamano + mg.horizontalAdvance(u"°"_s);
    }

    // The height is the larger of the text column and the icon, plus the padding: with a = 10 it
    // is at least 46 + 18 = 64. `escala` enlarges the whole piece, `radio` replaces the corner
    // radius and `cerrar` adds the close button.
    double portada(double y, double w, double escala, std::optional<double> radio, bool cerrar)
    {
        using namespace VistaTiempoInterno;
        const double a = _u * escala;
        const double relleno = 0.9 * a;
        const QFont fLugar = fuente(0.72 * a, QFont::Medium);
        const QFont fDesc = fuente(0.95 * a, QFont::Medium);
        const QFont fMaxMin = fuente(0.72 * a);
        const double hLugar = QFontMetricsF(fLugar).height() * 1.1;
        const double hGrados = QFontMetricsF(fuente(3.2 * a, QFont::Light)).height() * 0.95;
        const double hDesc = QFontMetricsF(fDesc).height() * 1.1;
        const auto maxMin = _d.maxMin();
        const double hMaxMin = maxMin ? QFontMetricsF(fMaxMin).height() * 1.1 : 0;
        const double ladoIcono = 4.6 * a;
        const double alto = std::max(hLugar + hGrados + hDesc + hMaxMin, ladoIcono) + 2 * relleno;
        const QRectF caja(0, y, w, alto);
        const double r = radio.value_or(0.9 * a);
        if (!_p) {
            // Uses up the number that the icon takes when painting, so both passes count alike.
            _indice++;
            return alto;
        }
        // Slot 0 belongs to the cover and slot 1 to the compact pill. Each keeps its own colour
        // change.
        const auto cielo = _vista.coloresMostrados(0, _d.cielo(), _e.ahoraMs);
        // Sombra suave del primer color del cielo, en capas sin desenfoque.
        _p->setPen(Qt::NoPen);
        // Three layers at 5 %, the widest first. Where they all overlap they add up to about 14 %
        // (1 - 0.95³), and the outermost one sticks out 0.24a at the sides and 0.54a below, so the
        // shadow fades outwards.
        for (int i = 3; i >= 1; --i) {
            _p->setBrush(conAlfa(QColor::fromRgba(cielo[0]), 0.05));
            _p->drawRoundedRect(caja.adjusted(-0.08 * a * i, 0.1 * a * i, 0.08 * a * i, 0.18 * a * i),
                                r + 0.1 * a * i, r + 0.1 * a * i);
        }
        QLinearGradient fondo(caja.topLeft(), caja.bottomRight());
        fondo.setColorAt(0, QColor::fromRgba(cielo[0]));
        fondo.setColorAt(1, QColor::fromRgba(cielo[1]));
        QPainterPath forma;
        forma.addRoundedRect(caja, r, r);
        _p->fillPath(forma, fondo);
        QRadialGradient brillo(QPointF(caja.right() - 0.15 * w, caja.top()), std::max(alto, 0.5 * w) * 0.8);
        brillo.setColorAt(0, blanco(0.22));
        brillo.setColorAt(1, blanco(0));
        _p->fillPath(forma, brillo);

        const double x = relleno;
        const double ancho = std::max(0.0, w - 2 * relleno - ladoIcono - 0.4 * a);
        double fila = y + relleno;
        IconosTiempo::lugar.pintar(*_p, QRectF(x, fila, 0.85 * a, hLugar), 0.85 * a, blanco(0.82));
        texto(QRectF(x + a, fila, ancho - a, hLugar), _d.lugar(), fLugar, blanco(0.82));
        fila += hLugar;
        grados(0, QPointF(x - 0.1 * a, fila), _d.prevision.horaActual.temperatura, 3.2 * a, blanco());
        fila += hGrados;
        texto(QRectF(x, fila, ancho, hDesc), _d.descripcion(), fDesc, blanco());
        fila += hDesc;
        if (maxMin)
            texto(QRectF(x, fila, ancho, hMaxMin), *maxMin, fMaxMin, blanco(0.82));
        const QRectF enIcono(w - relleno - ladoIcono, y + (alto - ladoIcono) / 2, ladoIcono, ladoIcono);
        icono(enIcono, _d.prevision.horaActual.simbolo, true);
        if (cerrar) {
            const double lado = 2 * a;
            const QRectF zona(w - lado - 0.3 * a, y + 0.3 * a, lado, lado);
            _p->setPen(Qt::NoPen);
            _p->setBrush(blanco(0.2));
            _p->drawEllipse(zona.adjusted(0.2 * a, 0.2 * a, -0.2 * a, -0.2 * a));
            IconosTiempo::cerrarFicha.pintar(*_p, zona, 1.2 * a, blanco());
            // Stored in the base coordinates, so it already includes the margin by which ficha
            // moves the painter.
            _vista._zonaCerrar = (_p->transform() * _base.inverted()).mapRect(zona);
        }
        return alto;
    }

    // Places the tiles from left to right in rows of equal height and returns the height of the
    // rows, with no gap after the last. With no data it returns 0 and the callers then add no gap
    // either.
    double fichas(double y, double w, std::optional<int> dadas)
    {
        using namespace VistaTiempoInterno;
        const QList<FichaDatoTiempo> lista = _d.datos();
        if (lista.isEmpty())
            return 0;
        const int columnas = MedidasTiempo::columnasFichas(w, _u, dadas);
        const double hueco = 0.4 * _u;
        const double ancho = (w - (columnas - 1) * hueco) / columnas;
        const double alto = 2.6 * _u;
        const QColor acento = QColor::fromRgba(_d.acento());
        int columna = 0;
        double fila = y;
        for (qsizetype i = 0; i < lista.size(); ++i) {
            const FichaDatoTiempo& f = lista[i];
            // A highlighted tile takes two columns only when there are more than two. If it
            // doesn't fit in what is left of the row it moves to the next: with four columns and
            // three taken, 3 + 2 > 4, and the fourth stays empty.
            const int ocupa = f.destacado && columnas > 2 ? 2 : 1;
            if (columna + ocupa > columnas) {
                columna = 0;
                fila += alto + hueco;
            }
            // A double tile also covers the gap between its columns. With w = 212, a gap of 4 and
            // four columns, each is 50 wide and a double one is 104.
            const QRectF caja(columna * (ancho + hueco), fila, ocupa * ancho + (ocupa - 1) * hueco, alto);
            // entrada runs the callable at once or not at all, which is why it can capture by
            // reference and use _p without checking it.
            entrada(int(i), [&] {
                _p->setPen(f.destacado ? QPen(conAlfa(acento, 0.4), std::max(1.0, 0.06 * _u))
                                       : QPen(Qt::NoPen));
                _p->setBrush(f.destacado ? conAlfa(acento, 0.12) : conAlfa(_d.tenue, 0.14));
                _p->drawRoundedRect(caja, 0.6 * _u, 0.6 * _u);
                const double disco = 1.5 * _u;
                const QRectF enDisco(caja.left() + 0.5 * _u, caja.center().y() - disco / 2, disco, disco);
                _p->setPen(Qt::NoPen);
                _p->setBrush(conAlfa(acento, 0.16));
                _p->drawEllipse(enDisco);
                f.icono.pintar(*_p, enDisco, 0.9 * _u, acento);
                const double x = enDisco.right() + 0.45 * _u;
                const double libre = std::max(0.0, caja.right() - 0.4 * _u - x);
                const QFont fValor = fuente(0.85 * _u, QFont::Bold);
                const QFont fNombre = fuente(0.58 * _u);
                const double hValor = QFontMetricsF(fValor).height();
                const double hNombre = QFontMetricsF(fNombre).height();
                const double arriba = caja.center().y() - (hValor + hNombre) / 2;
                texto(QRectF(x, arriba, libre, hValor), f.valor, fValor, _d.estilo.color);
                texto(QRectF(x, arriba + hValor, libre, hNombre), f.nombre, fNombre, _d.tenue);
            });
            columna += ocupa;
        }
        return fila + alto - y;
    }

    double avisos(double y, double w)
    {
        using namespace VistaTiempoInterno;
        if (_d.avisos.isEmpty())
            return 0;
        const double alto = 1.9 * _u;
        const double hueco = 0.3 * _u;
        for (qsizetype i = 0; i < _d.avisos.size(); ++i) {
            const AvisoTiempo& a = _d.avisos[i];
            const QRectF caja(0, y + double(i) * (alto + hueco), w, alto);
            // Warnings start at position 3, so the first takes 485 ms to come in. From the eighth
            // on, the cap of 10 leaves them all at 800 ms.
            entrada(3 + int(i), [&] {
                const QColor color = QColor::fromRgba(a.color);
                QPainterPath forma;
                forma.addRoundedRect(caja, 0.5 * _u, 0.5 * _u);
                _p->fillPath(forma, conAlfa(color, 0.09));
                // The coloured strip is a plain rectangle, and the clip gives it the rounded
                // corners of the box. It is undone before the icon and the text are drawn.
                _p->save();
                _p->setClipPath(forma);
                _p->fillRect(QRectF(caja.left(), caja.top(), 0.22 * _u, alto), color);
                _p->restore();
                const QRectF enIcono(caja.left() + 0.55 * _u, caja.top(), 1.1 * _u, alto);
                a.icono.pintar(*_p, enIcono, 1.05 * _u, color);
                texto(QRectF(enIcono.right() + 0.4 * _u, caja.top(),
                             caja.right() - enIcono.right() - 0.8 * _u, alto),
                      a.texto, fuente(0.68 * _u, QFont::Medium), _d.estilo.color);
            });
        }
        // There is a gap between warnings but not after the last one: two of 19 with a gap of 3
        // take 2 × 22 - 3 = 41.
        return double(_d.avisos.size()) * (alto + hueco) - hueco;
    }

    // The height returned already includes the space under the title, so the caller places the
    // content right after it.
    double titulo(double y, double w, const QString& t)
    {
        QFont f = fuente(0.55 * _u, QFont::Bold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.06 * _u);
        const double alto = QFontMetricsF(f).height() * 1.3;
        texto(QRectF(0, y, w, alto), t.toUpper(), f, _d.tenue, Qt::AlignLeft | Qt::AlignBottom);
        return alto + 0.25 * _u;
    }

    double horas(double y, double w)
    {
        // The curve, the icons and the labels share this n, so they stay aligned by column. It is
        // limited both by the width and by the hours there are.
        const int n = std::min<int>(MedidasTiempo::horasVisibles(w, _u), int(_d.prevision.horas.size()));
        const double hCurva = 2.2 * _u;
        const QFont fHora = fuente(0.58 * _u);
        const QFont fAhora = fuente(0.58 * _u, QFont::Bold);
        const double hEtiqueta = QFontMetricsF(fHora).height();
        const double lado = 1.35 * _u;
        const double alto = hCurva + 0.2 * _u + lado + 0.1 * _u + hEtiqueta;
        if (!_p) {
            _indice += n;
            return alto;
        }
        QList<double> valores;
        for (int i = 0; i < n; ++i)
            valores.append(_d.prevision.horas[i].temperatura.value_or(0));
        // The curve has its own timing: it is uncovered from left to right over 1100 ms, while the
        // columns under it come in one by one through entrada. Without desdeMs it is shown whole.
        const double progreso =
            _e.desdeMs ? salidaCubica()(std::clamp(double(*_e.desdeMs) / 1100.0, 0.0, 1.0)) : 1.0;
        PintorCurva::pintar(*_p, QRectF(0, y, w, hCurva), valores, progreso, _u,
                            fuente(0.66 * _u, QFont::Bold), _d.estilo.color);
        const double columna = w / std::max(1, n);
        // Los iconos de las columnas tienen su sitio aunque aún no hayan entrado.
        const int primero = _indice;
        _indice += n;
        for (int i = 0; i < n; ++i) {
            const HoraTiempo& h = _d.prevision.horas[i];
            const double x = columna * i;
            const QRectF enIcono(x + (columna - lado) / 2, y + hCurva + 0.2 * _u, lado, lado);
            const QRectF enTexto(x, enIcono.bottom() + 0.1 * _u, columna, hEtiqueta);
            entrada(i, [&] {
                icono(enIcono, h.simbolo, false, primero + i);
                // The first hour is the entry in force, which may have begun some minutes ago, so
                // it is labelled as now and not by its hour.
                if (i == 0)
                    texto(enTexto, u"Ahora"_s, fAhora, _d.estilo.color, Qt::AlignCenter);
                else
                    texto(enTexto, QString::number(enZonaCloud(h.hora).time().hour()) + u" h"_s, fHora,
                          _d.tenue, Qt::AlignCenter);
            });
        }
        return alto;
    }

    // Needs at least one day when painting, because the range starts from the first one. completo
    // checks that before calling. At most three days are shown.
    double dias(double y, double w)
    {
        using namespace VistaTiempoInterno;
        const int n = std::min<int>(3, int(_d.prevision.dias.size()));
        const double alto = 1.9 * _u;
        if (!_p) {
            _indice += n;
            return n * alto;
        }
        double lo = _d.prevision.dias[0].minima, hi = _d.prevision.dias[0].maxima;
        for (int i = 1; i < n; ++i) {
            lo = std::min(lo, _d.prevision.dias[i].minima);
            hi = std::max(hi, _d.prevision.dias[i].maxima);
        }
        const double margen = std::max(1.0, hi - lo);
        const QDate hoy = enZonaCloud(Reloj::actual().ahora()).date();
        const QFont fDia = fuente(0.72 * _u, QFont::DemiBold);
        const QFont fMin = fuente(0.72 * _u);
        const QFont fMax = fuente(0.72 * _u, QFont::Bold);
        // As with the hours, the numbers are reserved before any row is drawn, because a row that
        // hasn't come in yet is skipped.
        const int primero = _indice;
        _indice += n;
        for (int i = 0; i < n; ++i) {
            const DiaTiempo& d = _d.prevision.dias[i];
            const QRectF fila(0, y + i * alto, w, alto);
            entrada(6 + i, [&] {
                if (i > 0) {
                    _p->setPen(QPen(conAlfa(_d.tenue, 0.35), std::max(0.5, 0.04 * _u)));
                    _p->drawLine(QPointF(0, fila.top()), QPointF(w, fila.top()));
                }
                const double anchoDia = 4.4 * _u;
                texto(QRectF(0, fila.top(), anchoDia, alto), MedidasTiempo::textoDia(d.fecha, hoy), fDia,
                      _d.estilo.color);
                const double lado = 1.3 * _u;
                icono(QRectF(anchoDia, fila.center().y() - lado / 2, lado, lado), d.simbolo, false,
                      primero + i);
                const double anchoGrados = 2.2 * _u;
                const double xMin = anchoDia + lado + 0.3 * _u;
                texto(QRectF(xMin, fila.top(), anchoGrados, alto), gradosTexto(d.minima) + u"°"_s, fMin,
                      _d.tenue, Qt::AlignRight | Qt::AlignVCenter);
                const double xBarra = xMin + anchoGrados + 0.45 * _u;
                const double anchoBarra = std::max(0.0, w - anchoGrados - 0.45 * _u - xBarra);
                const double grueso = 0.26 * _u;
                const double yBarra = fila.center().y() - grueso / 2;
                _p->setPen(Qt::NoPen);
                _p->setBrush(conAlfa(_d.tenue, 0.12 / 0.55));
                _p->drawRoundedRect(QRectF(xBarra, yBarra, anchoBarra, grueso), grueso / 2, grueso / 2);
                // The bars share one scale, so they can be compared between rows. With a range of
                // 15 to 35 and 100 px, a day of 19 to 34 starts at 20 and is 75 long. The minimum
                // length is the thickness, so a day without variation still shows as a dot.
                const double desde = (d.minima - lo) / margen * anchoBarra;
                const double largo = std::max(grueso, (d.maxima - d.minima) / margen * anchoBarra);
                const QRectF barra(xBarra + desde, yBarra, largo, grueso);
                // The gradient covers just this day's bar, so each one goes from blue to orange
                // whatever its temperatures are.
                QLinearGradient color(barra.topLeft(), barra.topRight());
                color.setColorAt(0, QColor::fromRgba(azulFrio));
                color.setColorAt(1, QColor::fromRgba(naranjaCalor));
                _p->setBrush(color);
                _p->drawRoundedRect(barra, grueso / 2, grueso / 2);
                texto(QRectF(xBarra + anchoBarra + 0.45 * _u, fila.top(), anchoGrados, alto),
                      gradosTexto(d.maxima) + u"°"_s, fMax, _d.estilo.color);
            });
        }
        return n * alto;
    }

    double pie(double y, double w)
    {
        const QFont f = fuente(0.52 * _u);
        const double alto = std::max(0.8 * _u, QFontMetricsF(f).height() * 1.2);
        if (_p) {
            IconosTiempo::mundo.pintar(*_p, QRectF(0, y, 0.8 * _u, alto), 0.7 * _u, _d.tenue);
            texto(QRectF(0.95 * _u, y, w - 0.95 * _u, alto), MedidasTiempo::textoPie(_d.prevision), f,
                  _d.tenue);
        }
        return alto;
    }

    // Aspecto completo: portada, fichas, avisos, horas y días (según las opciones) y pie.
    double completo(double w)
    {
        const ElementoTiempo* e = _d.elemento.get();
        const double hueco = 0.6 * _u;
        double y = portada(0, w, 1, std::nullopt, false);
        // The piece is placed at y + hueco before this runs, and y moves on only if it took up any
        // height. With y = 100 and a gap of 6, a piece of 40 leaves y at 146, and an empty one
        // leaves it at 100 with no double gap.
        const auto sumar = [&](double alto) {
            if (alto > 0)
                y += hueco + alto;
        };
        sumar(fichas(y + hueco, w, std::nullopt));
        sumar(avisos(y + hueco, w));
        // A single hour isn't enough, since the curve needs at least two points. Without an
        // element the sections are shown as if its options were on.
        if ((!e || e->mostrarHoras()) && _d.prevision.horas.size() > 1) {
            y += hueco;
            y += titulo(y, w, u"Próximas horas"_s);
            y += horas(y, w);
        }
        if ((!e || e->mostrarDias()) && !_d.prevision.dias.isEmpty()) {
            y += hueco;
            y += titulo(y, w, u"Próximos días"_s);
            y += dias(y, w);
        }
        sumar(pie(y + hueco, w));
        return y;
    }

    // The same stack as completo but without hours or days, with the cover 15 % larger and the
    // tiles asked for in two columns.
    double actual(double w)
    {
        const double hueco = 0.6 * _u;
        double y = portada(0, w, 1.15, std::nullopt, false);
        const auto sumar = [&](double alto) {
            if (alto > 0)
                y += hueco + alto;
        };
        sumar(fichas(y + hueco, w, 2));
        sumar(avisos(y + hueco, w));
        sumar(pie(y + hueco, w));
        return y;
    }

    // Adds a margin of u on all four sides: the horizontal one by moving the painter and narrowing
    // the width, the vertical one by starting at y = u and adding u to the height returned. The
    // cover's corner radius is fixed at 16 and doesn't follow the unit.
    double ficha(double w)
    {
        const double u = _u;
        const double hueco = 0.6 * u;
        double y = u;
        const double ancho = std::max(0.0, w - 2 * u);
        if (_p) {
            _p->save();
            _p->translate(u, 0);
        }
        y += portada(y, ancho, 1, 16.0, true);
        const auto sumar = [&](double alto) {
            if (alto > 0)
                y += hueco + alto;
        };
        sumar(fichas(y + hueco, ancho, 2));
        sumar(avisos(y + hueco, ancho));
        if (_d.prevision.horas.size() > 1) {
            y += hueco;
            y += titulo(y, ancho, u"Próximas horas"_s);
            y += horas(y, ancho);
        }
        sumar(pie(y + hueco, ancho));
        if (_p)
            _p->restore();
        return y + u;
    }

    // La píldora del aspecto compacto, centrada en la caja.
    void compacto(QSizeF caja)
    {
        using namespace VistaTiempoInterno;
        const double u = _u;
        const double lado = 2 * u;
        const double alto = lado + 0.9 * u;
        const QFont fLinea = fuente(0.78 * u, QFont::Medium);
        QStringList partes;
        if (!_d.descripcion().isEmpty())
            partes << _d.descripcion();
        if (_d.prevision.horaActual.humedad)
            partes << QString::number(MedidasTiempo::redondeo(*_d.prevision.horaActual.humedad)) + u" %"_s;
        const QString linea = partes.join(u" · "_s);
        QPainter* p = _p;
        // Taking the painter away for a moment makes grados return just the width of the figure,
        // without drawing it or recording the value. The width is needed first to centre the pill,
        // and the painter has to be back before anything is drawn.
        _p = nullptr;
        const double anchoGrados = grados(1, {}, _d.prevision.horaActual.temperatura, 1.5 * u, blanco());
        _p = p;
        const bool conAviso = !_d.avisos.isEmpty();
        const double disco = 1.6 * u;
        const double natural = 0.45 * u + lado + 0.4 * u + anchoGrados + 0.5 * u +
                               QFontMetricsF(fLinea).horizontalAdvance(linea) +
                               (conAviso ? 0.5 * u + disco : 0) + 0.8 * u;
        const double escala = std::min(1.0, caja.height() / alto);
        // The limit is divided by the scale because the pill is drawn already scaled. With a box
        // 100 wide and a scale of 0.5 it may measure up to 200, which ends up as 100 on screen.
        const double ancho = std::min(natural, caja.width() / escala);
        _p->save();
        _p->translate((caja.width() - ancho * escala) / 2, (caja.height() - alto * escala) / 2);
        _p->scale(escala, escala);
        const QRectF pildora(0, 0, ancho, alto);
        const auto cielo = _vista.coloresMostrados(1, _d.cielo(), _e.ahoraMs);
        QLinearGradient fondo(pildora.topLeft(), pildora.topRight());
        fondo.setColorAt(0, QColor::fromRgba(cielo[0]));
        fondo.setColorAt(1, QColor::fromRgba(cielo[1]));
        _p->setPen(Qt::NoPen);
        _p->setBrush(conAlfa(QColor::fromRgba(cielo[0]), 0.12));
        _p->drawRoundedRect(pildora.adjusted(-0.1 * u, 0.05 * u, 0.1 * u, 0.25 * u), alto / 2 + 0.1 * u,
                            alto / 2 + 0.1 * u);
        _p->setBrush(fondo);
        _p->drawRoundedRect(pildora, alto / 2, alto / 2);
        double x = 0.45 * u;
        icono(QRectF(x, (alto - lado) / 2, lado, lado), _d.prevision.horaActual.simbolo, true);
        x += lado + 0.4 * u;
        QFont fg = fuente(1.5 * u, QFont::Light);
        const double hGrados = QFontMetricsF(fg).height();
        grados(1, QPointF(x, (alto - hGrados) / 2), _d.prevision.horaActual.temperatura, 1.5 * u, blanco());
        x += anchoGrados + 0.5 * u;
        // The badge and the right margin keep their place and the text gets what remains, so a
        // narrow box shortens the text and not the figure.
        const double finTexto = ancho - 0.8 * u - (conAviso ? 0.5 * u + disco : 0);
        texto(QRectF(x, 0, std::max(0.0, finTexto - x), alto), linea, fLinea, blanco(0.85));
        if (conAviso) {
            const AvisoTiempo& a = _d.avisos.first();
            const QRectF enDisco(ancho - 0.8 * u - disco + 0.3 * u, (alto - disco) / 2, disco, disco);
            _p->setBrush(Qt::white);
            _p->drawEllipse(enDisco);
            a.icono.pintar(*_p, enDisco, 1.05 * u, QColor::fromRgba(a.color));
            _vista._insignia = std::pair{(_p->transform() * _base.inverted()).mapRect(enDisco), a.texto};
        }
        _p->restore();
    }

    // Puts the icon and the figure side by side or one above the other, as medidasIcono decides
    // for the box, and centres the pair. The figure is measured first without a painter, as in
    // compacto.
    void iconoSolo(QSizeF caja)
    {
        const MedidasTiempo::MedidasIcono m = MedidasTiempo::medidasIcono(caja);
        QPainter* p = _p;
        _p = nullptr;
        const double anchoGrados =
            grados(2, {}, _d.prevision.horaActual.temperatura, m.grados, _d.estilo.color);
        _p = p;
        const double hGrados = QFontMetricsF(fuente(m.grados, QFont::Light)).height();
        const double hueco = 0.15 * m.grados;
        const double ancho = m.deLado ? m.icono + hueco + anchoGrados : std::max(m.icono, anchoGrados);
        const double alto = m.deLado ? std::max(m.icono, hGrados) : m.icono + hGrados;
        // Reduces to fit both directions and never enlarges. The checks avoid dividing by zero
        // when there is nothing to measure.
        const double escala =
            std::min({1.0, ancho > 0 ? caja.width() / ancho : 1.0, alto > 0 ? caja.height() / alto : 1.0});
        _p->save();
        _p->translate((caja.width() - ancho * escala) / 2, (caja.height() - alto * escala) / 2);
        _p->scale(escala, escala);
        const QRectF enIcono = m.deLado ? QRectF(0, (alto - m.icono) / 2, m.icono, m.icono)
                                        : QRectF((ancho - m.icono) / 2, 0, m.icono, m.icono);
        icono(enIcono, _d.prevision.horaActual.simbolo, true);
        const QPointF enGrados = m.deLado ? QPointF(m.icono + hueco, (alto - hGrados) / 2)
                                          : QPointF((ancho - anchoGrados) / 2, m.icono);
        grados(2, enGrados, _d.prevision.horaActual.temperatura, m.grados, _d.estilo.color);
        if (!_d.avisos.isEmpty()) {
            const AvisoTiempo& a = _d.avisos.first();
            const double d = 0.2 * m.icono;
            const QRectF enDisco(enIcono.right() - d, enIcono.top(), d, d);
            _p->setPen(QPen(Qt::white, std::max(1.0, 0.1 * d)));
            _p->setBrush(QColor::fromRgba(a.color));
            _p->drawEllipse(enDisco);
            a.icono.pintar(*_p, enDisco, 0.62 * d, Qt::white);
            _vista._insignia = std::pair{(_p->transform() * _base.inverted()).mapRect(enDisco), a.texto};
        }
        _p->restore();
    }

    QPainter* pintor() const { return _p; }

private:
    VistaTiempo& _vista;
    // Null when measuring. compacto and iconoSolo also set it to null for a moment to obtain a
    // width.
    QPainter* _p;
    // The data and the state are held by reference, so this object must not outlive the call that
    // received them.
    const DatosTiempo& _d;
    const EstadoVistaTiempo& _e;
    double _u;
    QTransform _base;
    // The next icon number. It depends on the order of the pieces: the cover takes 0 and the hours
    // and days follow, so changing that order, or hiding a section, gives later places the icons
    // of others.
    int _indice = 0;
};

VistaTiempo::VistaTiempo() = default;
VistaTiempo::~VistaTiempo() = default;

// Returns the icon of an index and creates it if needed, along with any lower ones still missing.
// _iconos and _fundidos grow together, so one index is valid for both.
IconoTiempo& VistaTiempo::icono(int indice, const std::optional<QString>& simbolo,
                                std::optional<qint64> ahoraMs)
{
    const std::size_t n = std::size_t(indice);
    const bool nuevo = _iconos.size() <= n;
    while (_iconos.size() <= n) {
        _iconos.push_back(std::make_unique<IconoTiempo>(simbolo));
        _fundidos.emplace_back();
    }
    IconoTiempo& i = *_iconos[n];
    // Compares the sky and not the code, so two codes that give the same sky don't cause a fade.
    // An icon just created already has its symbol and is left as it is.
    if (!nuevo && i.cielo() != CieloTiempo::de(simbolo)) {
        if (ahoraMs) {
            // El que se va sigue pintándose encima mientras funde, con sus piezas ya hechas.
            _fundidos[n].viejo = std::exchange(_iconos[n], std::make_unique<IconoTiempo>(simbolo));
            // If another change arrives during a fade, the icon that was leaving is dropped and
            // the one that was arriving becomes the old one.
            _fundidos[n].desdeMs = *ahoraMs;
            return *_iconos[n];
        }
        // Without a clock a fade couldn't advance, so the icon changes in place.
        i.fijarSimbolo(simbolo);
    }
    return i;
}

// The index must have gone through icono first, since it is used here without checking.
void VistaTiempo::pintarIcono(QPainter& p, int indice, const QRectF& caja, double t, bool sinCaches,
                              std::optional<qint64> ahoraMs)
{
    const std::size_t n = std::size_t(indice);
    Fundido& f = _fundidos[n];
    // The old icon is released when there is no clock, when its time is up or when the clock has
    // gone backwards. Past this line the elapsed time is therefore within the duration, and the
    // fraction given to the curve stays between 0 and 1.
    if (f.viejo && (!ahoraMs || *ahoraMs - f.desdeMs >= fundidoMs || *ahoraMs < f.desdeMs))
        f.viejo.reset();
    if (!f.viejo) {
        _iconos[n]->pintar(p, caja, t, sinCaches);
        return;
    }
    const double e = VistaTiempoInterno::salidaCubica()(double(*ahoraMs - f.desdeMs) / double(fundidoMs));
    const auto escalado = [&](IconoTiempo& icono, double escala, double opacidad) {
        p.save();
        p.setOpacity(p.opacity() * std::clamp(opacidad, 0.0, 1.0));
        p.translate(caja.center());
        p.scale(escala, escala);
        p.translate(-caja.center());
        icono.pintar(p, caja, t, sinCaches);
        p.restore();
    };
    // The old icon shrinks and fades out while the new one grows over it. When e is 0.5 both are
    // at 0.925 of their size and half their opacity. The scaling is around the centre of the box,
    // so neither moves.
    escalado(*f.viejo, 1.0 - 0.15 * e, 1.0 - e);
    escalado(*_iconos[n], 0.85 + 0.15 * e, e);
}

// Tells whether another frame is still needed for a fade, a figure or a colour. Finished changes
// are not erased, they just stop counting once their time is up, and the end instant itself is
// already out, as in pintarIcono.
bool VistaTiempo::fundiendo(qint64 ahoraMs) const
{
    for (const Fundido& f : _fundidos)
        if (f.viejo && ahoraMs >= f.desdeMs && ahoraMs - f.desdeMs < fundidoMs)
            return true;
    for (const TransicionGrados& t : _grados)
        if (t.hay && t.desde != t.hasta && ahoraMs >= t.inicioMs && ahoraMs - t.inicioMs < gradosMs)
            return true;
    for (const TransicionColores& t : _colores)
        if (t.hay && t.desde != t.hasta && ahoraMs >= t.inicioMs && ahoraMs - t.inicioMs < coloresMs)
            return true;
    return false;
}

double VistaTiempo::gradosMostrados(int hueco, double valor, std::optional<qint64> ahoraMs, bool anotar)
{
    TransicionGrados& t = _grados[std::size_t(hueco)];
    // The first value, or one without a clock, is shown as it is. When it is recorded, start and
    // goal are equal, so the next different value runs from it.
    if (!ahoraMs || !t.hay) {
        if (anotar)
            t = {valor, valor, 0, true};
        return valor;
    }
    const auto actual = [&] {
        const double e = std::clamp(double(*ahoraMs - t.inicioMs) / double(gradosMs), 0.0, 1.0);
        return t.desde + (t.hasta - t.desde) * VistaTiempoInterno::salidaCubica()(e);
    };
    // A new goal starts from the figure on screen: if 20 is on its way to 30 and shows 26 when 15
    // arrives, it goes from 26 to 15 without a jump. actual is evaluated before t is overwritten,
    // and the later call starts the new run.
    if (valor != t.hasta && anotar)
        t = {actual(), valor, *ahoraMs, true};
    return actual();
}

// Works like gradosMostrados but records on every call, so it must be called only when painting.
// The mix advances in a straight line, without the easing curve of the figures.
std::array<QRgb, 2> VistaTiempo::coloresMostrados(int hueco, std::array<QRgb, 2> colores,
                                                  std::optional<qint64> ahoraMs)
{
    TransicionColores& t = _colores[std::size_t(hueco)];
    if (!ahoraMs || !t.hay) {
        t = {colores, colores, 0, true};
        return colores;
    }
    const double e = std::clamp(double(*ahoraMs - t.inicioMs) / double(coloresMs), 0.0, 1.0);
    const auto mezcla = [](QRgb a, QRgb b, double f) {
        // Mixes each channel separately, alpha included: from 100 to 200 at a quarter of the way
        // it gives 125.
        const auto canal = [f](int x, int y) { return int(std::lround(x + (y - x) * f)); };
        return qRgba(canal(qRed(a), qRed(b)), canal(qGreen(a), qGreen(b)), canal(qBlue(a), qBlue(b)),
                     canal(qAlpha(a), qAlpha(b)));
    };
    const std::array<QRgb, 2> actual{mezcla(t.desde[0], t.hasta[0], e), mezcla(t.desde[1], t.hasta[1], e)};
    if (colores != t.hasta) {
        // The mix now visible becomes the start of the new change, so a sky that changes halfway
        // doesn't jump.
        t = {actual, colores, *ahoraMs, true};
        return actual;
    }
    return actual;
}

// Also ends the fades in progress: with the old icons gone, the next painting shows the new ones
// at full size and opacity.
void VistaTiempo::olvidarCaches()
{
    for (auto& i : _iconos)
        i->olvidarCaches();
    for (auto& f : _fundidos)
        f.viejo.reset();
}

void VistaTiempo::pintar(QPainter& p, const DatosTiempo& datos, AspectoTiempo aspecto, QSizeF tamano,
                         const EstadoVistaTiempo& estado)
{
    // The pass notes these again as it draws. Without clearing them, places from the previous
    // frame would pile up and be painted twice.
    _animados.clear();
    _insignia.reset();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (aspecto == AspectoTiempo::compacto || aspecto == AspectoTiempo::icono) {
        PintorVistaTiempo pv(*this, &p, datos, estado);
        if (aspecto == AspectoTiempo::compacto)
            pv.compacto(tamano);
        else
            pv.iconoSolo(tamano);
        p.restore();
        return;
    }
    // Completo y actual: dispuestos al ancho del elemento y reducidos (nunca ampliados) para caber, arriba
    // y al centro.
    const double w = tamano.width();
    // Saved before the reduction so that the places of the icons include it. pintarAnimados then
    // starts from this same transform and doesn't need to know the scale.
    const QTransform base = p.transform();
    PintorVistaTiempo medida(*this, nullptr, datos, estado);
    const double alto = aspecto == AspectoTiempo::completo ? medida.completo(w) : medida.actual(w);
    // A layout 500 high in a space of 400 is reduced to 0.8. With a width of 300 it is then 240
    // wide, and the shift of 30 centres it.
    const double escala = alto > tamano.height() && alto > 0 ? tamano.height() / alto : 1.0;
    p.translate(w * (1 - escala) / 2, 0);
    p.scale(escala, escala);
    // La base de los huecos es la de antes de reducir.
    PintorVistaTiempo pv(*this, &p, datos, estado, base);
    if (aspecto == AspectoTiempo::completo)
        pv.completo(w);
    else
        pv.actual(w);
    p.restore();
}

// Runs the same layout as pintarFicha without a painter, so for the same data and width the two
// agree on the height, margins included.
double VistaTiempo::altoFicha(const DatosTiempo& datos, double ancho)
{
    const EstadoVistaTiempo quieto;
    return PintorVistaTiempo(*this, nullptr, datos, quieto).ficha(ancho);
}

void VistaTiempo::pintarFicha(QPainter& p, const DatosTiempo& datos, double ancho,
                              const EstadoVistaTiempo& estado)
{
    _animados.clear();
    _insignia.reset();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    PintorVistaTiempo(*this, &p, datos, estado).ficha(ancho);
    p.restore();
}

// The painter must have the transform that pintar or pintarFicha began with, since the stored one
// is combined with it. Only the place and the index are kept, not the opacity, which is enough
// because the animated icons are drawn outside entrada.
void VistaTiempo::pintarAnimados(QPainter& p, double t, bool sinCaches, std::optional<qint64> ahoraMs)
{
    for (const Hueco& h : _animados) {
        p.save();
        p.setTransform(h.transformacion, true);
        pintarIcono(p, h.icono, h.caja, t, sinCaches, ahoraMs);
        p.restore();
    }
}

// The rectangle around all the animated icons, in the same base coordinates. It is empty if the
// last painting noted none.
QRectF VistaTiempo::zonaAnimados() const
{
    QRectF zona;
    for (const Hueco& h : _animados)
        zona = zona.united(h.transformacion.mapRect(h.caja));
    return zona;
}
