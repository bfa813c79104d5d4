/*
 * Turns the entries of a legend element into laid-out samples with text and paints them scaled to
 * the node's box. The constructor and `actualizar` build per-entry vectors of pipes and icons that
 * run parallel to the entry list, so one index reaches an entry, its pipe, its icon and its place
 * in the layout. `pintar` lays out at the box width, shrinks by one factor, draws the still
 * content directly or through a cached image, and adds live pipes on top. Icons that move by
 * themselves are kept out of the cache and come either from `pintar` or from `pintarMovimiento`,
 * which apply the same factor and squares. Whatever changes the cached content must reset
 * `_firmaCache` to 0, because the signature covers just scale and size.
 */
#include "LeyendaDiagrama.h"

#include "MediosEstaticos.h"
#include "PintorIcono.h"
#include "ValoresElemento.h"

#include "Diagrama/Documento/PantallaDiagrama.h"
#include "Diagrama/Iconos/CatalogoIconos.h"
#include "Diagrama/Iconos/DefinicionIcono.h"

#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Pintores/IconoMaterial.h"

#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <nlohmann/json.hpp>

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace LeyendaDiagramaInterno {

constexpr QRgb negro = 0xFF000000;
constexpr QRgb grisTubo = 0xFF8A94A3;
// El icono de ayuda (una interrogación en un círculo) de la muestra de un icono que no existe.
constexpr IconoMaterial ayuda{0xe8fd};

bool movimientoReducido()
{
    return Movimiento::instancia().animacionesDesactivadas();
}

// Mean scale of a transform, from the area it gives a unit square: scales of 2 and 2 give sqrt(4)
// = 2, and 2 and 3 give about 2.45. Rotation does not alter it, and the absolute value keeps
// mirrored transforms, whose determinant is negative, out of a root of a negative number.
double escalaDe(const QTransform& t)
{
    return std::sqrt(std::abs(t.determinant()));
}

QFont fuente(double tamano, QFont::Weight peso)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), tamano, peso);
}

// El texto en dos líneas como mucho, la segunda cortada con puntos suspensivos.
QStringList dosLineas(const QString& texto, const QFontMetricsF& m, double ancho)
{
    // Text that fits is returned untouched, inner spaces included; the word split below drops
    // repeated spaces.
    if (m.horizontalAdvance(texto) <= ancho)
        return {texto};
    const QStringList palabras = texto.split(u' ', Qt::SkipEmptyParts);
    QString primera;
    qsizetype i = 0;
    // Greedy fill: words join the first line until the next one would exceed the width, and `i`
    // stays on the first word left for the second line.
    for (; i < palabras.size(); ++i) {
        const QString prueba = primera.isEmpty() ? palabras[i] : primera + u' ' + palabras[i];
        if (m.horizontalAdvance(prueba) > ancho)
            break;
        primera = prueba;
    }
    // Not even the first word fits, so the whole text becomes a single elided line instead of an
    // empty first line followed by a cut one.
    if (primera.isEmpty())
        return {m.elidedText(texto, Qt::ElideRight, ancho)};
    const QString resto = palabras.mid(i).join(u' ');
    return {primera, m.elidedText(resto, Qt::ElideRight, ancho)};
}

} // namespace LeyendaDiagramaInterno

LeyendaDiagrama::LeyendaDiagrama(std::shared_ptr<const ElementoLeyenda> leyenda,
                                 const ContextoDiagrama& contexto, QRectF rect)
    : NodoDiagrama(rect), _leyenda(std::move(leyenda)), _contexto(&contexto)
{
    clave = _leyenda->id();
    // No screen is known yet, so this first pass gives entire lines the generic pipe and leaves
    // `_preparada` false; the first `pintar` with a screen looks up the real pipes.
    // `revisarAparte` has to come last because it sizes its flags from the icons made by
    // `prepararIconos`.
    prepararMuestras(nullptr, 0);
    prepararIconos(0);
    revisarAparte();
}

// Lines and scales take a slot of 2.8 s instead of 1.4 s. One such entry widens the slot of the
// whole legend in `disponer`.
bool LeyendaDiagrama::anchoMuestra(const EntradaLeyenda& e)
{
    return e.tipo() == TipoMuestra::linea || e.tipo() == TipoMuestra::escala;
}

// Shares out the width left after the gaps of 1.2 s between columns. With a width of 400, s = 14
// and 2 columns this is (400 - 16.8) / 2 = 191.6. The floor of 4 s can make the columns add up to
// more than the width, in which case `disponer` puts fewer in each row. A column count below 1
// counts as 1.
double LeyendaDiagrama::anchoColumna(const ElementoLeyenda& l, double ancho)
{
    const double s = l.tamanoTexto();
    const int columnas = std::max(1, l.columnas());
    return std::max((ancho - (columnas - 1) * 1.2 * s) / columnas, 4 * s);
}

// Builds a small horizontal pipe through the JSON reader, so the sample is an ordinary pipe
// element that `TuberiaViva` can paint. Thickness, colour, direction, speed and arrows come from
// `t`; a null `t` takes the defaults written here.
std::shared_ptr<const ElementoTuberia> LeyendaDiagrama::tuboMuestra(const ElementoTuberia* t, QRgb color,
                                                                    double s)
{
    using nlohmann::ordered_json;
    // The thickness is held between 4 and 85 % of the slot height: with s = 10 the limit is 11.9,
    // so the default 14 becomes 11.9. The inner `max` keeps the upper limit from falling below 4
    // with small text, since `std::clamp` requires ordered bounds.
    const double ancho = std::clamp(t ? t->grosor() : 14.0, 4.0, std::max(4.0, 0.85 * 1.4 * s));
    const double alto = 0.7 * s;
    // The run lies at mid height and stops half a thickness plus 1 short of each end of the slot.
    // With s = 10 and thickness 11.9 it goes from x = 6.95 to x = 21.05 within a width of 28.
    ordered_json j = {
        {"id", "_leyenda"},
        {"tipo", "tuberia"},
        {"marco", {{"x", 0.0}, {"y", 0.0}, {"ancho", 2.8 * s}, {"alto", 1.4 * s}, {"rotacion", 0.0}}},
        {"puntos", ordered_json::array({ordered_json::array({ancho / 2 + 1, alto}),
                                        ordered_json::array({2.8 * s - ancho / 2 - 1, alto})})},
        {"ortogonal", true},
        {"esquivar", false},
        {"grosor", ancho},
        {"radio", 0.0},
        {"color", t ? t->color() : LeyendaDiagramaInterno::grisTubo},
        {"colorFluido", color},
        {"flujo", "siempre"},
        {"invertir", t ? t->invertir() : false},
        {"velocidad", (t ? t->velocidad() : 70.0) / 2},
        {"valorVelocidadMax", 100.0},
        {"saltos", true},
        {"flechas", t ? t->flechas() : false},
        {"estilo", "tuberia"},
        {"puntas", "fin"},
        {"discontinua", false}};
    // The static cast relies on the "tipo" written above: the reader has to return a pipe element
    // for "tuberia".
    return std::static_pointer_cast<const ElementoTuberia>(ElementoDiagrama::desdeJson(j));
}

// Rebuilds the pipe samples from nothing for the given screen. `_tubos` and `_tuberias` end up
// with one slot per entry, null where there is no live pipe or no pipe of the screen behind it.
void LeyendaDiagrama::prepararMuestras(const PantallaDiagrama* pantalla, qint64 ahoraMs)
{
    _pantalla = pantalla;
    const QList<EntradaLeyenda>& entradas = _leyenda->entradas();
    _tubos.clear();
    _tuberias.assign(static_cast<std::size_t>(entradas.size()), nullptr);
    const double s = _leyenda->tamanoTexto();
    for (qsizetype i = 0; i < entradas.size(); ++i) {
        const EntradaLeyenda& e = entradas[i];
        if (e.tipo() != TipoMuestra::linea || e.discontinua()) {
            // Dashed lines and the other sample types still push a null, which keeps `_tubos`
            // aligned with the entry indices used by `pintar`.
            _tubos.push_back(nullptr);
            continue;
        }
        // Stays null when there is no screen, the entry names no pipe or the id is not found; the
        // sample then flows in the entry's own colour.
        std::shared_ptr<const ElementoTuberia> propia;
        if (pantalla && e.tuberia())
            for (const auto& el : pantalla->elementos())
                if (el->clase() == TipoElemento::tuberia && el->id() == *e.tuberia()) {
                    propia = std::static_pointer_cast<const ElementoTuberia>(el);
                    break;
                }
        _tuberias[static_cast<std::size_t>(i)] = propia;
        TuberiaViva::Entradas entradasTubo;
        entradasTubo.fluye = propia ? tuberiaFluye(*propia, _contexto->valor) : true;
        entradasTubo.colorFluido = propia ? colorFluidoTuberia(*propia, _contexto->valor) : e.color();
        if (propia)
            entradasTubo.alReves = tuberiaAlReves(*propia, _contexto->valor);
        entradasTubo.factorVelocidad = 1;
        entradasTubo.quieta = MediosEstaticos::de(*_contexto);
        auto muestra = tuboMuestra(propia.get(), e.color(), s);
        _tubos.push_back(
            std::make_unique<TuberiaViva>(muestra, entradasTubo, QRectF(0, 0, 2.8 * s, 1.4 * s), ahoraMs));
    }
    // Without a screen the samples count as provisional, so `pintar` prepares them again.
    _preparada = pantalla != nullptr;
    // 0 matches no signature, since `pintar` sets the lowest bit of those it computes; the next
    // cached paint therefore redraws the image.
    _firmaCache = 0;
}

// Brings pipes and icons up to date with the current values and returns whether anything changed.
// The node stores the address of the context, not a copy, so the context must outlive its use
// here; it is stored first because `prepararIconos` reads it.
bool LeyendaDiagrama::actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs)
{
    _contexto = &contexto;
    bool cambio = false;
    for (std::size_t i = 0; i < _tubos.size(); ++i) {
        // A generic sample has no pipe of the screen behind it, so no value can change its flow or
        // colour.
        if (!_tubos[i] || !_tuberias[i])
            continue;
        const ElementoTuberia& t = *_tuberias[i];
        TuberiaViva::Entradas e = _tubos[i]->entradas();
        e.fluye = tuberiaFluye(t, contexto.valor);
        e.colorFluido = colorFluidoTuberia(t, contexto.valor);
        e.alReves = tuberiaAlReves(t, contexto.valor);
        // The call stands to the left of `||` on purpose: the other way round, an earlier change
        // would short-circuit it and leave this pipe without its new inputs. The icon calls below
        // follow the same order.
        cambio = _tubos[i]->fijar(_tubos[i]->elemento(), e, ahoraMs) || cambio;
    }
    cambio = prepararIconos(ahoraMs) || cambio;
    for (const auto& icono : _iconos)
        if (icono)
            cambio = icono->actualizar(contexto, ahoraMs) || cambio;
    // The old flags are compared one by one rather than through `_iconosAparte`: if one icon
    // starts moving while another stops, the overall flag stays true but the cached image is wrong
    // for both.
    const std::vector<bool> antes = _aparte;
    revisarAparte();
    if (antes != _aparte) {
        // Un icono entra en la capa en movimiento o sale de ella: la escena vuelve a clasificar.
        _firmaCache = 0;
        cambio = true;
        if (contexto.repintar)
            contexto.repintar();
    }
    return cambio;
}

// Matches the icon views to the current definitions, entry by entry. Other sample types count as
// having a null definition, which equals the initial value, so they cause no change.
bool LeyendaDiagrama::prepararIconos(qint64 ahoraMs)
{
    const QList<EntradaLeyenda>& entradas = _leyenda->entradas();
    const auto n = static_cast<std::size_t>(entradas.size());
    _iconos.resize(n);
    _definiciones.resize(n);
    const double s = _leyenda->tamanoTexto();
    bool cambio = false;
    for (std::size_t i = 0; i < n; ++i) {
        const EntradaLeyenda& e = entradas[static_cast<qsizetype>(i)];
        const PunteroIcono def = e.tipo() == TipoMuestra::icono ? definicionIcono(e.icono()) : nullptr;
        // Una definición que no cambió conserva su vista (y su reloj).
        if (def == _definiciones[i])
            continue;
        _definiciones[i] = def;
        _iconos[i].reset();
        _firmaCache = 0;
        cambio = true;
        // A definition without the requested variant leaves the view null, and `pintarMuestra`
        // draws the help icon in its place.
        const VarianteIcono* v = def ? def->variante(e.variante()) : nullptr;
        if (!v)
            continue;
        _iconos[i] = std::make_unique<IconoVivo>(IconoVivo::Entrada{PunteroVariante(def, v),
                                                                    MediosEstaticos::de(*_contexto), 1.4 * s,
                                                                    def->id(), std::nullopt},
                                                 ahoraMs);
    }
    return cambio;
}

// Recomputes which icons are painted apart. It must run after any change to `_iconos`, because the
// painting code takes a true flag as proof that the view at that index exists.
void LeyendaDiagrama::revisarAparte()
{
    const bool mover = !LeyendaDiagramaInterno::movimientoReducido();
    _aparte.assign(_iconos.size(), false);
    _iconosAparte = false;
    for (std::size_t i = 0; i < _iconos.size(); ++i) {
        const IconoVivo* v = _iconos[i].get();
        _aparte[i] = v && mover && !v->entrada().quieta && v->vivo();
        _iconosAparte = _iconosAparte || _aparte[i];
    }
}

bool LeyendaDiagrama::iconoAparte(std::size_t entrada) const
{
    return entrada < _aparte.size() && _aparte[entrada];
}

// Only the pipes count here; moving icons are reported through `zonasMovimiento` and
// `avanzarMovimiento` instead.
bool LeyendaDiagrama::vivo() const
{
    for (const auto& t : _tubos)
        if (t)
            return true;
    return false;
}

bool LeyendaDiagrama::animado(qint64) const
{
    for (const auto& t : _tubos)
        if (t && t->flujo().animado())
            return true;
    return false;
}

// Computes the layout on demand and keeps it while the box size stays the same. The reference
// points into the node and its content is replaced when the size changes.
const LeyendaDiagrama::Disposicion& LeyendaDiagrama::disposicion() const
{
    const QSizeF caja = tamano();
    if (_disposicion && _disposicion->caja == caja)
        return *_disposicion;
    Disposicion d;
    d.caja = caja;
    d.colocadas = disponer(caja.width(), &d.alto, &d.titulo);
    d.ancho = caja.width() > 0 ? caja.width() : 400;
    // With a positive width the content is made at that width, so only the height can shrink it: a
    // content height of 120 in a box 90 high gives 0.75. A box of width 0 is laid out at 400 and
    // gets factor 0. The 1.0 prevents enlargement, and an empty layout skips the division by its
    // height.
    d.factor = std::min({1.0, caja.width() / d.ancho, d.alto > 0 ? caja.height() / d.alto : 1.0});
    _disposicion = std::move(d);
    return *_disposicion;
}

// A square of side 1.4 s at the left end of the slot, centred in height. In a 2.8 s slot the right
// half stays empty.
QRectF LeyendaDiagrama::cuadroIcono(const QRectF& muestra) const
{
    const double s = _leyenda->tamanoTexto();
    return {muestra.left(), muestra.center().y() - 0.7 * s, 1.4 * s, 1.4 * s};
}

QList<QRectF> LeyendaDiagrama::cuadrosIconosAparte() const
{
    QList<QRectF> cuadros;
    if (!_iconosAparte)
        return cuadros;
    const Disposicion& d = disposicion();
    // Una caja sin ancho ni alto no enseña nada: nada que repintar.
    if (!(d.factor > 0))
        return cuadros;
    // The layout is in content units, while the zones have to be in the node's own coordinates, so
    // they take the same factor that `pintar` applies.
    const QTransform reducir = QTransform::fromScale(d.factor, d.factor);
    for (std::size_t i = 0; i < d.colocadas.size(); ++i)
        if (iconoAparte(i))
            cuadros.append(reducir.mapRect(cuadroIcono(d.colocadas[i].muestra)));
    return cuadros;
}

QList<QRectF> LeyendaDiagrama::zonasMovimiento() const
{
    return cuadrosIconosAparte();
}

bool LeyendaDiagrama::avanzarMovimiento(qint64 ahoraMs)
{
    bool cambio = false;
    // `iconoAparte` goes first because it also guards the pointer: a true flag means the view is
    // not null.
    for (std::size_t i = 0; i < _iconos.size(); ++i)
        cambio = (iconoAparte(i) && _iconos[i]->estado().tomaria(ahoraMs)) || cambio;
    return cambio;
}

void LeyendaDiagrama::pintarMovimiento(QPainter& p, const ContextoPintura& c)
{
    if (!_iconosAparte)
        return;
    const Disposicion& d = disposicion();
    p.save();
    p.scale(d.factor, d.factor);
    for (std::size_t i = 0; i < d.colocadas.size(); ++i)
        if (iconoAparte(i))
            pintarIcono(p, *_iconos[i], cuadroIcono(d.colocadas[i].muestra), c);
    p.restore();
}

void LeyendaDiagrama::pintarIcono(QPainter& p, IconoVivo& icono, const QRectF& cuadro,
                                  const ContextoPintura& c) const
{
    // Recortado a su cuadrado: lo mismo quieto en la caché que aparte, donde cada fotograma solo
    // repinta ese cuadrado.
    p.save();
    // The clip is set before the icon's own transform is added, so it stays fixed to the square in
    // legend units and does not turn or move with the icon.
    p.setClipRect(cuadro, Qt::IntersectClip);
    icono.fijarRect(cuadro);
    p.setTransform(icono.transformacion(), true);
    icono.pintar(p, c);
    p.restore();
}

// Places the entries from left to right in rows, in content units and without the reducing factor.
// A width that is zero, negative or not finite becomes 400. Both output pointers may be null.
std::vector<LeyendaDiagrama::Colocada> LeyendaDiagrama::disponer(double W, double* alto, QRectF* titulo) const
{
    using namespace LeyendaDiagramaInterno;
    const ElementoLeyenda& l = *_leyenda;
    const double s = l.tamanoTexto();
    if (!(W > 0) || !std::isfinite(W))
        W = 400;
    const double columna = anchoColumna(l, W);
    bool ancha = false;
    for (const EntradaLeyenda& e : l.entradas())
        ancha = ancha || anchoMuestra(e);
    // All entries share one slot width, so their texts start at the same x even when the samples
    // differ in type.
    const double ranura = ancha ? 2.8 * s : 1.4 * s;
    double y = 0;
    const QString t = l.titulo().trimmed();
    if (!t.isEmpty()) {
        const double h = 1.2 * 1.15 * s;
        if (titulo)
            *titulo = QRectF(0, 0, W, h);
        // The first row starts below the title and a gap of 0.7 s: with s = 10, at 13.8 + 7 =
        // 20.8. A title made of blanks takes no room.
        y = h + 0.7 * s;
    } else if (titulo) {
        *titulo = QRectF();
    }
    // Must be the same font that `pintarContenido` uses for the entries; otherwise lines measured
    // as fitting would overflow or be cut too early.
    const QFontMetricsF m(fuente(s, QFont::Medium));
    const double linea = 1.2 * s;
    std::vector<Colocada> r;
    double x = 0;
    double altoFila = 0;
    for (const EntradaLeyenda& e : l.entradas()) {
        // The first entry of a row is placed even if its column is wider than W, which avoids
        // opening empty rows. The tolerance absorbs rounding: two columns of 191.6 with a gap of
        // 16.8 add up to 400 exactly on paper, and a tiny excess must not push the second one
        // down.
        if (x > 0 && x + columna > W + 1e-9) {
            y += altoFila + 0.55 * s;
            x = 0;
            altoFila = 0;
        }
        Colocada c;
        const double anchoTexto = std::max(0.0, columna - ranura - 0.6 * s);
        c.lineas = dosLineas(e.texto(), m, anchoTexto);
        if (e.tipo() == TipoMuestra::escala) {
            // With just one of the two limits present, that one is shown alone, without the dash.
            QStringList extremos;
            for (const QString& v : {e.desde(), e.hasta()})
                if (!v.isEmpty())
                    extremos.append(v);
            c.extremos = extremos.join(QStringLiteral(" – "));
        }
        const double altoTexto =
            static_cast<double>(c.lineas.size()) * linea + (c.extremos.isEmpty() ? 0.0 : 1.2 * 0.7 * s);
        // The entry is as tall as the larger of sample and text, and both are centred in it. With
        // s = 10, two lines and limits make 24 + 8.4 = 32.4, so the 14 high sample starts 9.2
        // down.
        const double h = std::max(1.4 * s, altoTexto);
        c.caja = QRectF(x, y, columna, h);
        c.muestra = QRectF(x, y + (h - 1.4 * s) / 2, ranura, 1.4 * s);
        c.texto = QRectF(x + ranura + 0.6 * s, y + (h - altoTexto) / 2, anchoTexto, altoTexto);
        r.push_back(c);
        // The tallest entry sets the height of the row, so the next row clears all of them.
        altoFila = std::max(altoFila, h);
        x += columna + 1.2 * s;
    }
    if (alto)
        *alto = y + altoFila;
    return r;
}

// Paints one sample within its slot. Colour and dot samples are centred 0.7 s from the left edge,
// whatever the width of the slot.
void LeyendaDiagrama::pintarMuestra(QPainter& p, std::size_t indice, const QRectF& caja,
                                    const ContextoPintura& c, bool conAparte) const
{
    using namespace LeyendaDiagramaInterno;
    const EntradaLeyenda& e = _leyenda->entradas()[static_cast<qsizetype>(indice)];
    const double s = _leyenda->tamanoTexto();
    const QColor color = QColor::fromRgba(e.color());
    const QPointF centro(caja.left() + 0.7 * s, caja.center().y());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    switch (e.tipo()) {
    case TipoMuestra::color: {
        const QRectF r(centro.x() - 0.55 * s, centro.y() - 0.55 * s, 1.1 * s, 1.1 * s);
        QColor borde = QColor::fromRgba(negro);
        borde.setAlphaF(0.12f);
        p.setPen(QPen(borde, 1));
        p.setBrush(color);
        p.drawRoundedRect(r, 0.25 * s, 0.25 * s);
        break;
    }
    case TipoMuestra::punto: {
        // El resplandor: el disco en su color al 45 %, desenfocado 0.4 s (horneado una vez).
        QColor sombra = color;
        sombra.setAlphaF(static_cast<float>(0.45 * color.alphaF()));
        const QRectF disco(centro.x() - 0.45 * s, centro.y() - 0.45 * s, 0.9 * s, 0.9 * s);
        SombraHorneada::pintar(p, disco, 0.45 * s, 0.4 * s, sombra);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(centro, 0.45 * s, 0.45 * s);
        break;
    }
    case TipoMuestra::linea: {
        // An entire line paints nothing here: its live pipe is drawn by `pintar` above the still
        // content.
        if (!e.discontinua())
            break;
        // Línea de puntos: trazos de 1.6 g cada 3.2 g con puntas redondas.
        const double g = std::max(0.18 * s, 2.0);
        const double B = 2.8 * s;
        const double h = caja.top() + 0.7 * s;
        p.setPen(QPen(color, g, Qt::SolidLine, Qt::RoundCap));
        // Strokes start half a thickness in and end no later than half a thickness before the
        // edge, leaving room for the round caps. With s = 10, g = 2 and the strokes start at 1,
        // 7.4, 13.8, 20.2 and 26.6; the last one is cut at 27 instead of reaching 29.8.
        for (double x = g / 2; x < B; x += 3.2 * g)
            p.drawLine(QPointF(caja.left() + x, h),
                       QPointF(caja.left() + std::min(x + 1.6 * g, B - g / 2), h));
        break;
    }
    case TipoMuestra::icono: {
        IconoVivo* icono = indice < _iconos.size() ? _iconos[indice].get() : nullptr;
        if (!icono) {
            // Sin id o sin definición: el icono de ayuda, tenue.
            QColor tenue = QColor::fromRgba(_leyenda->colorTexto());
            tenue.setAlphaF(0.4f);
            ayuda.pintar(p, QRectF(centro.x() - 0.65 * s, centro.y() - 0.65 * s, 1.3 * s, 1.3 * s), 1.3 * s,
                         tenue);
            break;
        }
        // An icon painted apart is skipped when `conAparte` is false, so it does not leave a
        // frozen copy under the moving one.
        if (conAparte || !iconoAparte(indice))
            pintarIcono(p, *icono, cuadroIcono(caja), c);
        break;
    }
    case TipoMuestra::escala: {
        const QRectF barra(caja.left(), caja.center().y() - 0.31 * s, 2.8 * s, 0.62 * s);
        QLinearGradient degradado(barra.topLeft(), barra.topRight());
        const QList<QRgb>& colores = e.colores();
        // Colours are spread evenly from 0 to 1: three fall at 0, 0.5 and 1. A single colour goes
        // at 0, which avoids dividing by zero.
        for (qsizetype i = 0; i < colores.size(); ++i)
            degradado.setColorAt(
                colores.size() > 1 ? static_cast<double>(i) / static_cast<double>(colores.size() - 1) : 0.0,
                QColor::fromRgba(colores[i]));
        p.setPen(Qt::NoPen);
        p.setBrush(degradado);
        const double radio = std::min(s, barra.height() / 2);
        p.drawRoundedRect(barra, radio, radio);
        break;
    }
    }
    p.restore();
}

void LeyendaDiagrama::pintarContenido(QPainter& p, const std::vector<Colocada>& colocadas,
                                      const QRectF& titulo, const ContextoPintura& contexto,
                                      bool conAparte) const
{
    using namespace LeyendaDiagramaInterno;
    const ElementoLeyenda& l = *_leyenda;
    const double s = l.tamanoTexto();
    const QColor texto = QColor::fromRgba(l.colorTexto());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (!titulo.isEmpty()) {
        p.setFont(fuente(1.15 * s, QFont::ExtraBold));
        p.setPen(texto);
        p.drawText(titulo, Qt::AlignLeft | Qt::AlignVCenter, l.titulo());
    }
    const QFont base = fuente(s, QFont::Medium);
    const QFont pequena = fuente(0.7 * s, QFont::Medium);
    for (std::size_t i = 0; i < colocadas.size(); ++i) {
        const Colocada& c = colocadas[i];
        pintarMuestra(p, i, c.muestra, contexto, conAparte);
        p.setFont(base);
        p.setPen(texto);
        // The line steps here, 1.2 s per text line and 1.2 × 0.7 s for the limits, repeat the
        // heights added up in `disponer`; changing one side alone would misplace the text.
        double y = c.texto.top();
        for (const QString& linea : c.lineas) {
            p.drawText(QRectF(c.texto.left(), y, c.texto.width(), 1.2 * s), Qt::AlignLeft | Qt::AlignVCenter,
                       linea);
            y += 1.2 * s;
        }
        if (!c.extremos.isEmpty()) {
            QColor tenue = texto;
            // Multiplies the alpha instead of replacing it, so a translucent text colour stays
            // proportionally fainter in the limits.
            tenue.setAlphaF(0.6f * texto.alphaF());
            p.setFont(pequena);
            p.setPen(tenue);
            p.drawText(QRectF(c.texto.left(), y, c.texto.width(), 1.2 * 0.7 * s),
                       Qt::AlignLeft | Qt::AlignVCenter, c.extremos);
        }
    }
    p.restore();
}

// The disc has radius 0.45 s and its centre lies 0.7 s from the slot edge, which leaves 0.25 s of
// the glow inside. Dots are all the same size, so the first one found decides.
double LeyendaDiagrama::margenResplandor() const
{
    const double s = _leyenda->tamanoTexto();
    for (const EntradaLeyenda& e : _leyenda->entradas())
        if (e.tipo() == TipoMuestra::punto)
            // Del borde del disco (0.25 s dentro de la ranura) hacia fuera.
            return std::max(0.0, SombraHorneada::margen(0.4 * s) - 0.25 * s);
    return 0;
}

QRectF LeyendaDiagrama::areaFueraDeCaja(QSizeF tamano) const
{
    // The margin is in content units and is not reduced. As the factor never exceeds 1, it covers
    // at least what the glow takes once painted.
    const double m = std::ceil(margenResplandor());
    if (m <= 0)
        return {};
    return QRectF(QPointF(), tamano).adjusted(-m, -m, m, m);
}

void LeyendaDiagrama::pintar(QPainter& p, const ContextoPintura& c)
{
    using namespace LeyendaDiagramaInterno;
    // Another screen may hold other pipes under the same ids, so the samples are rebuilt before
    // anything is drawn.
    if (!_preparada || c.pantalla != _pantalla)
        prepararMuestras(c.pantalla, c.tiempoMs);
    const Disposicion& d = disposicion();
    const std::vector<Colocada>& colocadas = d.colocadas;
    const double W = d.ancho;
    const double alto = d.alto;
    p.save();
    p.scale(d.factor, d.factor);
    if (c.directo()) {
        pintarContenido(p, colocadas, d.titulo, c, !c.sinMovimiento);
    } else {
        // Lo quieto (texto y muestras que no son tubos vivos ni iconos aparte) en una caché a la escala
        // de la vista.
        const double escala = escalaDe(p.transform());
        const double m = margenResplandor();
        const QRectF area(-m, -m, W + 2 * m, std::max(alto, 1.0) + 2 * m);
        // Scale and area size decide whether the image still serves. Forcing the lowest bit to 1
        // reserves 0 as the mark of an outdated cache.
        const quint64 firma = qHashMulti(0, escala, area.width(), area.height()) | 1u;
        if (_cache.isNull() || firma != _firmaCache) {
            _cache =
                QImage((area.size() * escala).toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
            _cache.fill(Qt::transparent);
            QPainter q(&_cache);
            q.scale(escala, escala);
            // Shifts the content by the margin so that the glow of dots at the edge fits in the
            // image; the translation by -m when drawing undoes it.
            q.translate(m, m);
            pintarContenido(q, colocadas, d.titulo, c, false);
            _firmaCache = firma;
        }
        p.save();
        p.translate(-m, -m);
        // Cancels the scale with which the image was made, so that one image pixel falls on one
        // device pixel.
        p.scale(1 / escala, 1 / escala);
        p.drawImage(QPointF(), _cache);
        p.restore();
        // La caché no lleva los iconos que se mueven solos: van encima, salvo que la escena los pinte
        // aparte.
        if (!c.sinMovimiento)
            for (std::size_t i = 0; i < colocadas.size(); ++i)
                if (iconoAparte(i))
                    pintarIcono(p, *_iconos[i], cuadroIcono(colocadas[i].muestra), c);
    }
    // Pipes are painted last and on every call, in both modes, because they are never part of the
    // cache. Each was built in a rectangle starting at 0, 0, so moving the origin to its slot is
    // enough to place it.
    for (std::size_t i = 0; i < colocadas.size() && i < _tubos.size(); ++i) {
        TuberiaViva* tubo = _tubos[i].get();
        if (!tubo)
            continue;
        tubo->avanzarMovimiento(c.tiempoMs);
        p.save();
        p.translate(colocadas[i].muestra.topLeft());
        tubo->pintar(p, c);
        p.restore();
    }
    p.restore();
}
