/*
 * Draws a grid of tool cards, with optional category titles, and animates their entry, highlight
 * light and illustrations. `fijar` rebuilds the card list and `colocar` then gives each card its
 * box, so a change of tools needs both calls in that order. Cards hold start times and work out
 * their state from the clock at each paint, so a skipped frame loses nothing. The ticker runs
 * while visible cards move: `despertar` or `paintEvent` starts it, and `alFotograma` repaints the
 * moving areas and stops it when none is left. Mouse events go through `_puntero`, which finds
 * cards with `tarjetaEn` and leads to the `encima` and `pulsada` signals.
 */
#include "CuadriculaInsertar.h"

#include "Editor/Comun/FlujoTarjetas.h"

#include "PiezasInsertar.h"

#include "Editor/Comun/TokensInsertar.h"
#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"

#include <QMouseEvent>
#include <QPaintDevice>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace TI = TokensInsertar;

namespace CuadriculaInsertarInterno {

constexpr double margenLado = 16;
constexpr double margenArriba = 2;
constexpr double margenAbajo = 16;
constexpr double separacion = 10;
// 14 above the row, 15 for the row itself and 8 below: 37 in all. `paintEvent` draws the title
// with the same 14 and 15, so the numbers must change together.
constexpr double altoTitulo = 14 + 15 + 8;
constexpr double ladoVista = 54;
constexpr double ladoDibujo = 48;
constexpr double altoLinea = 13 * 1.2;
constexpr qint64 duracionLuzMs = 160;
constexpr std::chrono::milliseconds quietaTras = 2800ms;
// Lo que la sombra de una tarjeta iluminada sale de su caja (difuminado 14, 6 abajo) y la subida.
constexpr double margenSombra = 26;
constexpr IconoMaterial sinResultados{0xea76}; // search_off

qint64 ahora()
{
    return Reloj::actual().monotonoMs().count();
}

// Read at each query rather than stored, so a change of the setting takes effect at the next
// paint: entries count as finished and the light jumps to its target.
bool sinMovimiento()
{
    return Movimiento::instancia().animacionesDesactivadas();
}

QFont fuenteNombre()
{
    return Tokens::fuente(13, 600);
}

// El color `sobre` con `alfa` de `color` encima (lo que se ve de un relleno translúcido sobre blanco).
QRgb sobreBlanco(QRgb color, double alfa)
{
    return Tokens::mezclar(TI::tarjeta, color, alfa).rgba();
}

} // namespace CuadriculaInsertarInterno

// ─── Tarjeta ────────────────────────────────────────────────────────────────────────────────────

TarjetaInsertar::TarjetaInsertar(HerramientaInsertar herramienta, int indice, bool resaltada, qint64 ahoraMs,
                                 QObject* contexto, std::function<void()> alCambiar)
    : _herramienta(std::move(herramienta)), _id(MenuInsertar::_idDe(_herramienta)), _indice(indice),
      _resaltada(resaltada), _inicioMs(ahoraMs), _contexto(contexto), _alCambiar(std::move(alCambiar)),
      _luzDesde(iluminada() ? 1 : 0), _luzHasta(_luzDesde)
{
    if (_resaltada)
        empezar(ahoraMs);
}

// The pending timer captures this card, while its context is the grid, which outlives the card
// when `fijar` drops it. Cancelling here keeps the callback from running on a destroyed card.
TarjetaInsertar::~TarjetaInsertar()
{
    cancelarTemporizador();
}

// The cards start together but later ones take longer, which gives the cascade: index 0 lasts 240
// ms, index 5 lasts 350 ms, and from index 14 on it stays at 548 ms so that long lists don't drag.
std::chrono::milliseconds TarjetaInsertar::duracionEntrada() const
{
    return std::chrono::milliseconds(240 + 22 * std::min(_indice, 14));
}

// Linear progress from 0 to 1; the painting methods apply the curve themselves. `animada` relies
// on it reaching exactly 1, which the clamp ensures.
double TarjetaInsertar::entrada(qint64 ahoraMs) const
{
    using namespace CuadriculaInsertarInterno;
    if (sinMovimiento())
        return 1;
    return std::clamp(
        static_cast<double>(ahoraMs - _inicioMs) / static_cast<double>(duracionEntrada().count()), 0.0, 1.0);
}

// Current light, from 0 (at rest) to 1 (lit), already curved. In a new card both ends are equal,
// so the result is constant whatever the start time.
double TarjetaInsertar::luz(qint64 ahoraMs) const
{
    using namespace CuadriculaInsertarInterno;
    if (sinMovimiento())
        return _luzHasta;
    const double t = std::clamp(
        static_cast<double>(ahoraMs - _luzInicioMs) / static_cast<double>(duracionLuzMs), 0.0, 1.0);
    static const Curva curva = Curva::salidaCubica();
    return _luzDesde + (_luzHasta - _luzDesde) * curva(t);
}

void TarjetaInsertar::fijarCaja(const QRectF& caja)
{
    // Line breaks depend on the width alone. -1 matches no real text width, so the next
    // `pintarFija` composes the name again; a card that only moves keeps its lines.
    if (caja.width() != _caja.width())
        _anchoLineas = -1;
    _caja = caja;
}

// Area to repaint or test for visibility, measured from the resting box. Using the bare box
// instead would leave traces of the shadow behind when the light changes.
QRectF TarjetaInsertar::alcance() const
{
    using namespace CuadriculaInsertarInterno;
    return _caja.adjusted(-margenSombra, -margenSombra, margenSombra, margenSombra);
}

void TarjetaInsertar::cancelarTemporizador()
{
    if (_temporizador)
        Reloj::actual().cancelar(*_temporizador);
    _temporizador.reset();
}

// Resaltada: la ilustración se mueve 2,8 s y luego se queda quieta; sin resaltar, nunca está quieta.
void TarjetaInsertar::empezar(qint64 ahoraMs)
{
    using namespace CuadriculaInsertarInterno;
    // Drops any earlier countdown, so highlighting a card again gives it the full 2.8 s instead of
    // what was left of the previous one.
    cancelarTemporizador();
    _quieta = false;
    if (_resaltada) {
        _temporizador = Reloj::actual().programar(quietaTras, _contexto, [this] {
            // This timer has already fired, so its id is forgotten before anything else and no
            // later cancel uses it.
            _temporizador.reset();
            _quieta = true;
            if (_vista)
                _vista->fijar(iluminada(), true, ahora());
            if (_alCambiar)
                _alCambiar();
        });
    }
    // Before the first paint there is no illustration yet; `pintar` creates it later with the
    // current light and `_quieta`, so nothing is lost by skipping it here.
    if (_vista)
        _vista->fijar(iluminada(), _quieta, ahoraMs);
}

void TarjetaInsertar::fijarResaltada(bool resaltada, qint64 ahoraMs)
{
    if (resaltada == _resaltada)
        return;
    // Read before the fields below are overwritten, because `luz` depends on them. A fade
    // interrupted at 0.6 therefore goes back from 0.6 to 0, without a jump, and takes the full 160
    // ms.
    const double ahoraLuz = luz(ahoraMs);
    _resaltada = resaltada;
    _luzDesde = ahoraLuz;
    _luzHasta = iluminada() ? 1 : 0;
    _luzInicioMs = ahoraMs;
    empezar(ahoraMs);
}

bool TarjetaInsertar::animada(qint64 ahoraMs) const
{
    return entrada(ahoraMs) < 1 || luz(ahoraMs) != _luzHasta || (_vista && _vista->animada(ahoraMs));
}

// Top left corner at this instant: it enters from 10 below and the light lifts it 2. For a box at
// y = 100 that is 110 when the entry starts, 100 at rest and 98 when lit.
QPointF TarjetaInsertar::desplazamiento(qint64 ahoraMs) const
{
    static const Curva curva = Curva::salidaCubica();
    const double e = curva(entrada(ahoraMs));
    return {_caja.x(), _caja.y() + 10 * (1 - e) - 2 * luz(ahoraMs)};
}

// Kept apart from `pintar` so the grid can lay down the shadows before the cards; otherwise a
// shadow would fall on a neighbour already painted. The resting and lit shadows cross-fade, with
// opacities that add up to the entry's.
void TarjetaInsertar::pintarSombra(QPainter& p, qint64 ahoraMs) const
{
    static const Curva curva = Curva::salidaCubica();
    const double e = curva(entrada(ahoraMs));
    const double l = luz(ahoraMs);
    if (e <= 0)
        return;
    const QRectF caja(desplazamiento(ahoraMs), _caja.size());
    p.save();
    p.setOpacity(e * (1 - l));
    if (l < 1)
        SombraHorneada::pintar(p, caja.translated(0, 2), 14, 4, QColor::fromRgba(TI::sombraTarjeta));
    p.setOpacity(e * l);
    if (l > 0)
        SombraHorneada::pintar(p, caja.translated(0, 6), 14, 14,
                               Tokens::conAlfa(TI::acento, TI::alfaSombraLuz));
    p.restore();
}

void TarjetaInsertar::pintar(QPainter& p, qint64 ahoraMs)
{
    using namespace CuadriculaInsertarInterno;
    static const Curva curva = Curva::salidaCubica();
    const double e = curva(entrada(ahoraMs));
    const double l = luz(ahoraMs);
    if (e <= 0)
        return;
    p.save();
    // La tarjeta entera se funde (como una sola imagen): en reposo o iluminada del todo sale de su imagen;
    // durante los 160 ms de la luz se pinta cada vez.
    p.setOpacity(e);
    p.translate(desplazamiento(ahoraMs));
    // Two cached images, 0 at rest and 1 lit, each rebuilt when the size or the screen scale
    // changes. Intermediate lights are not cached, as every frame has a different one.
    if (l == 0 || l == 1) {
        const double escala = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        const int cual = l == 1 ? 1 : 0;
        QImage& fija = _fija[cual];
        if (fija.isNull() || fija.devicePixelRatio() != escala || _tamanoFija[cual] != _caja.size()) {
            _tamanoFija[cual] = _caja.size();
            // The extra pixel covers what rounding may cut off: a scaled width of 150.4 rounds to
            // 150 and would lose the edge of the border.
            fija =
                QImage((_caja.size() * escala).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
            fija.setDevicePixelRatio(escala);
            fija.fill(Qt::transparent);
            QPainter q(&fija);
            pintarFija(q, l);
        }
        p.drawImage(QPointF(0, 0), fija);
    } else {
        pintarFija(p, l);
    }
    // The image already carries its own dimming for a disabled tool, so this affects only the
    // illustration drawn on top.
    if (!habilitada())
        p.setOpacity(e * 0.4);
    if (!_vista)
        _vista = dibujoHerramienta(_herramienta, iluminada(), ladoDibujo, _quieta);
    // The 48 drawing is centred in the 54 box that starts at 12: (54 - 48) / 2 = 3 on each side.
    _vista->pintar(p, QPointF(12 + 3, 12 + 3), ahoraMs);
    p.restore();
}

//   ┌──────────────────────────────┐  116 de alto, radio 14
//   │ ┌──────┐               [T]   │  la caja de 54 de la ilustración (que va encima) y el atajo
//   │ │      │                     │
//   │ └──────┘                     │
//   │ Nombre de la herramienta     │  a lo sumo dos líneas, pegado abajo
//   └──────────────────────────────┘
void TarjetaInsertar::pintarFija(QPainter& p, double l)
{
    using namespace CuadriculaInsertarInterno;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja(QPointF(0, 0), _caja.size());
    // The border grows from 1 to 1.4 and is inset by half its width, so the stroke stays inside
    // the box. At l = 0.5 it is 1.2 wide, inset 0.6, with radius 13.4.
    const double grosor = 1 + 0.4 * l;
    p.setPen(QPen(Tokens::mezclar(TI::bordeTarjeta, sobreBlanco(TI::acento, TI::alfaBordeLuz), l), grosor));
    p.setBrush(Tokens::mezclar(TI::tarjeta, sobreBlanco(TI::acento, TI::alfaTarjetaLuz), l));
    p.drawRoundedRect(caja.adjusted(grosor / 2, grosor / 2, -grosor / 2, -grosor / 2), 14 - grosor / 2,
                      14 - grosor / 2);
    // Multiplied because `setOpacity` replaces the previous value: when painting directly, the
    // entry's opacity must be kept. The background and border, already drawn, stay at full
    // strength.
    if (!habilitada())
        p.setOpacity(p.opacity() * 0.4);
    const QRectF vista(12, 12, ladoVista, ladoVista);
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::mezclar(TI::fondoVista, sobreBlanco(TI::acento, TI::alfaVistaLuz), l));
    p.drawRoundedRect(vista, 13, 13);
    if (_herramienta.atajo) {
        const QSizeF t = PiezasInsertar::tamanoTecla(*_herramienta.atajo);
        PiezasInsertar::pintarTecla(p, {caja.right() - 10 - t.width(), vista.center().y() - t.height() / 2},
                                    *_herramienta.atajo);
    }
    // El nombre, compuesto una vez por ancho.
    const double anchoTexto = caja.width() - 22;
    const QFont fuente = fuenteNombre();
    if (_anchoLineas != anchoTexto) {
        _anchoLineas = anchoTexto;
        _lineas.clear();
        QTextLayout composicion(_herramienta.nombre, fuente);
        QTextOption opcion;
        opcion.setWrapMode(QTextOption::WordWrap);
        composicion.setTextOption(opcion);
        composicion.beginLayout();
        // All the breaks are gathered before any text is built, since the second line needs to
        // know whether a third exists.
        QList<std::pair<int, int>> tramos;
        for (QTextLine linea = composicion.createLine(); linea.isValid(); linea = composicion.createLine()) {
            linea.setLineWidth(anchoTexto);
            tramos.append({linea.textStart(), linea.textLength()});
        }
        composicion.endLayout();
        const QFontMetricsF m(fuente);
        for (int i = 0; i < std::min<int>(2, static_cast<int>(tramos.size())); ++i) {
            // With more than two lines, the second takes the whole rest of the name and is elided
            // to the width. Otherwise each line is its own stretch, trimmed of the space left at
            // the break.
            QString texto =
                i == 1 && tramos.size() > 2
                    ? m.elidedText(_herramienta.nombre.mid(tramos[i].first), Qt::ElideRight, anchoTexto)
                    : _herramienta.nombre.mid(tramos[i].first, tramos[i].second).trimmed();
            QStaticText linea(texto);
            // Without this, Qt would guess the format and could read a name containing tags as
            // rich text.
            linea.setTextFormat(Qt::PlainText);
            linea.prepare(QTransform(), fuente);
            _lineas.append(linea);
        }
    }
    p.setFont(fuente);
    p.setPen(QColor::fromRgba(TI::texto));
    const double alturaFuente = QFontMetricsF(fuente).height();
    // The lines hang from the bottom, 10 above the edge. In a card 116 high, one line starts at
    // 90.4 and two at 74.8, still below the illustration box, which ends at 66.
    const double arriba = caja.bottom() - 10 - altoLinea * static_cast<double>(_lineas.size());
    for (int i = 0; i < _lineas.size(); ++i)
        p.drawStaticText(QPointF(12, arriba + i * altoLinea + (altoLinea - alturaFuente) / 2), _lineas[i]);
    p.restore();
}

// ─── Cuadrícula ─────────────────────────────────────────────────────────────────────────────────

CuadriculaInsertar::CuadriculaInsertar(QWidget* padre)
    : QWidget(padre), _ticker(new TickerFotogramas(this)),
      _puntero(
          this, [this](QPointF punto) { return tarjetaEn(punto); },
          [this](int i) { return _tarjetas[static_cast<std::size_t>(i)]->habilitada(); },
          [this](int indice) { emit encima(indice); })
{
    // Valid because `paintEvent` first fills the whole requested area with the panel colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    connect(_ticker, &TickerFotogramas::fotograma, this, &CuadriculaInsertar::alFotograma);
}

CuadriculaInsertar::~CuadriculaInsertar() = default;

void CuadriculaInsertar::fijar(const QList<HerramientaInsertar>& visibles, int resaltado,
                               const QStringList& categorias)
{
    using namespace CuadriculaInsertarInterno;
    const qint64 t = ahora();
    std::vector<std::unique_ptr<TarjetaInsertar>> viejas = std::move(_tarjetas);
    _tarjetas.clear();
    for (int i = 0; i < visibles.size(); ++i) {
        const QString id = MenuInsertar::_idDe(visibles[i]);
        // A card survives only with the same tool at the same index, keeping its entry, light and
        // illustration. If A, B, C becomes A, C, then A stays as it was, while C moves from 2 to 1
        // and enters anew. Cards already taken are null in `viejas`, hence the check on `v`.
        auto sigue =
            std::find_if(viejas.begin(), viejas.end(), [&](const std::unique_ptr<TarjetaInsertar>& v) {
                return v && v->indice() == i && v->id() == id;
            });
        if (sigue != viejas.end()) {
            (*sigue)->fijarResaltada(i == resaltado, t);
            _tarjetas.push_back(std::move(*sigue));
            continue;
        }
        // La tarjeta que sigue en su índice conserva esta acción (su temporizador se cancela con ella).
        _tarjetas.push_back(
            std::make_unique<TarjetaInsertar>(visibles[i], i, i == resaltado, t, this, [this, i] {
                if (i < static_cast<int>(_tarjetas.size()))
                    update(_tarjetas[static_cast<std::size_t>(i)]->alcance().toAlignedRect());
                despertar();
            }));
    }
    _categorias = categorias;
    // These are raw pointers to cards that may be destroyed when `viejas` goes out of scope, so
    // they can't be kept.
    _animadasAntes.clear();
    _puntero.olvidar();
    update();
    despertar();
}

void CuadriculaInsertar::fijarResaltado(int resaltado)
{
    using namespace CuadriculaInsertarInterno;
    const qint64 t = ahora();
    for (auto& tarjeta : _tarjetas) {
        const bool antes = tarjeta->resaltada();
        tarjeta->fijarResaltada(tarjeta->indice() == resaltado, t);
        // Both the card that loses the highlight and the one that gains it are repainted here.
        // With animations off the light jumps, and no frame would come to show the change.
        if (antes != tarjeta->resaltada())
            update(tarjeta->alcance().toAlignedRect());
    }
    despertar();
}

void CuadriculaInsertar::fijarVacio(const QString& texto)
{
    if (texto == _vacio)
        return;
    _vacio = texto;
    update();
}

int CuadriculaInsertar::colocar(int ancho, int altoMinimo)
{
    using namespace CuadriculaInsertarInterno;
    _columnas = MenuInsertar::columnasPara(ancho);
    // One group per card, in card order, so that `flujo.cajas` can be matched by index. Without
    // categories all share the empty group.
    QStringList grupoDe;
    for (const auto& t : _tarjetas)
        grupoDe.append(_categorias.isEmpty() ? QString() : t->herramienta().categoria);
    const FlujoTarjetas flujo =
        colocarFlujo(ancho, _columnas, grupoDe, _categorias,
                     {margenLado, margenArriba, margenAbajo, separacion, TarjetaInsertar::alto, altoTitulo});
    for (std::size_t i = 0; i < _tarjetas.size(); ++i)
        if (const QRectF& caja = flujo.cajas[static_cast<qsizetype>(i)]; !caja.isNull())
            _tarjetas[i]->fijarCaja(caja);
    _titulos.clear();
    for (const TituloFlujo& t : flujo.titulos)
        _titulos.append({t.grupo, t.caja});
    // Never shorter than `altoMinimo`, which leaves `paintEvent` room to centre the empty message;
    // taller content is rounded up so the last row isn't cut.
    resize(ancho, std::max(altoMinimo, static_cast<int>(std::ceil(flujo.alto))));
    update();
    return _columnas;
}

// Tests the resting boxes, not the displaced ones, so a card that rises under the pointer doesn't
// slip away from it. The gaps between cards give no index.
std::optional<int> CuadriculaInsertar::tarjetaEn(QPointF punto) const
{
    for (const auto& t : _tarjetas)
        if (t->caja().contains(punto))
            return t->indice();
    return std::nullopt;
}

void CuadriculaInsertar::despertar()
{
    using namespace CuadriculaInsertarInterno;
    const qint64 t = ahora();
    for (const auto& tarjeta : _tarjetas) {
        if (tarjeta->animada(t)) {
            if (!_ticker->activo())
                _ticker->iniciar();
            return;
        }
    }
}

void CuadriculaInsertar::alFotograma()
{
    using namespace CuadriculaInsertarInterno;
    // Cada fotograma repinta lo que se mueve ahora y lo que se movía en el anterior (así queda pintado el
    // último paso de una entrada o de una luz). Lo que no se ve no pide fotogramas: su entrada se mide por
    // la hora y se pinta bien al desplazarse hasta ella.
    const qint64 t = ahora();
    QRegion zona;
    const QRect visible = visibleRegion().boundingRect();
    std::vector<const TarjetaInsertar*> animadas;
    for (const auto& tarjeta : _tarjetas) {
        const bool antes =
            std::find(_animadasAntes.begin(), _animadasAntes.end(), tarjeta.get()) != _animadasAntes.end();
        const QRect alcance = tarjeta->alcance().toAlignedRect();
        if (!alcance.intersects(visible))
            continue;
        if (tarjeta->animada(t)) {
            animadas.push_back(tarjeta.get());
            zona += alcance;
        } else if (antes) {
            zona += alcance;
        }
    }
    _animadasAntes = std::move(animadas);
    if (!zona.isEmpty())
        update(zona);
    // Moving cards outside the visible area don't keep the ticker running; `paintEvent` starts it
    // again when they scroll into view.
    if (_animadasAntes.empty())
        _ticker->detener();
}

void CuadriculaInsertar::paintEvent(QPaintEvent* evento)
{
    using namespace CuadriculaInsertarInterno;
    QPainter p(this);
    p.fillRect(evento->rect(), QColor::fromRgba(TI::panel));
    const qint64 t = ahora();
    const QRectF zona = evento->rect();
    if (_tarjetas.empty()) {
        if (_vacio.isEmpty())
            return;
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centro = QRectF(rect()).center();
        const QFont fuente = Tokens::fuente(13.5);
        const double altoTexto = QFontMetricsF(fuente).height();
        // Icon of 44, gap of 10 and text are centred as one block; the text starts 54 below the
        // icon's top.
        const double arriba = centro.y() - (44 + 10 + altoTexto) / 2;
        sinResultados.pintar(p, QRectF(centro.x() - 22, arriba, 44, 44), 44,
                             QColor::fromRgba(TI::sinResultados));
        p.setFont(fuente);
        p.setPen(QColor::fromRgba(TI::pista));
        p.drawText(QRectF(margenLado, arriba + 54, width() - 2 * margenLado, altoTexto), Qt::AlignCenter,
                   _vacio);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    for (const auto& [categoria, caja] : std::as_const(_titulos)) {
        if (!caja.intersects(zona))
            continue;
        const auto [icono, contorno] = PiezasInsertar::_iconoCategoria(categoria);
        const QRectF fila(caja.left() + 2, caja.top() + 14, caja.width() - 4, 15);
        icono.pintar(p, QRectF(fila.left(), fila.top(), 15, 15), 15, QColor::fromRgba(TI::pista), !contorno);
        p.setFont(Tokens::fuente(10.5, 700, 0.8));
        p.setPen(QColor::fromRgba(TI::pista));
        p.drawText(fila.adjusted(21, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, categoria.toUpper());
    }
    for (const auto& tarjeta : _tarjetas)
        if (tarjeta->alcance().intersects(zona))
            tarjeta->pintarSombra(p, t);
    bool moviendose = false;
    for (const auto& tarjeta : _tarjetas) {
        if (tarjeta->alcance().intersects(zona)) {
            tarjeta->pintar(p, t);
            // Asked after painting, because the first `pintar` creates the illustration, and its
            // movement counts only from then on. A card skipped at the very start of its entry
            // also counts as moving, so it gets its next frame.
            moviendose = moviendose || tarjeta->animada(t);
        }
    }
    // Lo que se pinta moviéndose pide el siguiente fotograma (también tras mostrarse o desplazarse).
    if (moviendose && !_ticker->activo())
        _ticker->iniciar();
}

void CuadriculaInsertar::mouseMoveEvent(QMouseEvent* evento)
{
    _puntero.mover(evento->position());
}

void CuadriculaInsertar::mousePressEvent(QMouseEvent* evento)
{
    _puntero.pulsar(*evento);
}

void CuadriculaInsertar::mouseReleaseEvent(QMouseEvent* evento)
{
    // `pulsada` is emitted only when `soltar` returns a card index; any other release ends here
    // without a signal.
    if (const std::optional<int> tocada = _puntero.soltar(*evento))
        emit pulsada(*tocada);
}

void CuadriculaInsertar::leaveEvent(QEvent*)
{
    _puntero.salir();
}
