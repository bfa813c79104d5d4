/*
 * Draws a connection element as up to three text lines with a quality dot and, when offered, a
 * check button. The state object owns the data: each of its change signals rebuilds the cached
 * lines and asks for a repaint, and painting reads those lines back. Painting also tells the state
 * whether the pulse should run, which in turn decides whether the node counts as animated. Button
 * visibility, hit testing, cursor and tooltip all derive from the same button rectangle, so they
 * agree with what is drawn.
 */
#include "ConexionDiagrama.h"

#include "Diagrama/Conexion/TextosConexion.h"
#include "Diagrama/Escena/ContextoPintura.h"
#include "Diagrama/Escena/ValoresElemento.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace ConexionDiagramaInterno {

// Medidas en múltiplos del tamaño de texto t del elemento.
constexpr double margen = 0.4;
constexpr double punto = 0.5;
// Height of the first line, and of the button that shares it.
constexpr double altoPrimera = 1.3;
constexpr double tamanoEstado = 0.8;
constexpr double tamanoDetalle = 0.72;
// Multiplies the alpha the text colour already has: a text at 0.5 ends up at 0.275.
constexpr double opacidadApagado = 0.55;

// La calidad de lo que se ve: sin cloud, sin conexión aunque la valoración diga otra cosa.
std::optional<CalidadConexion> calidadVista(const ConexionDiagramaEstado& e)
{
    // Without a result there is no quality to show, so the state line is painted in the plain text
    // colour.
    if (e.sinCloud() || !e.resultado())
        return std::nullopt;
    // Tested before the valuation, so that a failed cloud leg wins over whatever the valuation
    // says.
    if (e.resultado()->cloud == EstadoTramo::fallo)
        return CalidadConexion::sinConexion;
    const auto v = e.valorar();
    return v ? v->calidad : std::nullopt;
}

// Scales the element's text size and replaces its weight. The size is rounded to whole pixels and
// kept at 1 or more, because Qt rejects a pixel size of zero: 14 × 0.72 = 10.08 gives 10.
QFont fuenteDe(const EstiloTexto& estilo, double factor, int peso)
{
    QFont f = estiloTextoDiagrama(estilo).fuente;
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(estilo.tamano() * factor))));
    f.setWeight(static_cast<QFont::Weight>(peso));
    return f;
}

} // namespace ConexionDiagramaInterno

// `entradas.elemento` must not be null: its id becomes the key, and the first `rehacer` reads it.
ConexionDiagrama::ConexionDiagrama(ConexionDiagramaEstado::Entradas entradas, bool interactivo,
                                   ConexionDiagramaEstado::Dependencias dependencias)
    : _interactivo(interactivo),
      _estado(std::make_unique<ConexionDiagramaEstado>(std::move(entradas), std::move(dependencias)))
{
    clave = _estado->entradas().elemento->id();
    tomaPuntero = interactivo;
    // The state is also the context object, so the connection ends with it. `_repintar` may still
    // be empty, as it arrives later from a context.
    QObject::connect(_estado.get(), &ConexionDiagramaEstado::cambiado, _estado.get(), [this] {
        rehacer();
        if (_repintar)
            _repintar();
    });
    // Fills the lines at once, without waiting for the first signal.
    rehacer();
}

ConexionDiagrama::~ConexionDiagrama() = default;

std::unique_ptr<NodoDiagrama> ConexionDiagrama::deMuestra(const PunteroElemento& elemento,
                                                          const ContextoDiagrama& contexto)
{
    // An element of another type gives a null node, not an error.
    auto e = std::dynamic_pointer_cast<const ElementoConexion>(elemento);
    if (!e)
        return nullptr;
    ConexionDiagramaEstado::Entradas entradas;
    entradas.elemento = std::move(e);
    entradas.verAlarmas = true;
    entradas.muestra = true;
    auto nodo = std::make_unique<ConexionDiagrama>(std::move(entradas), false);
    // Set after construction because the constructor takes no context; `actualizar` and `pintar`
    // refresh both later.
    nodo->_quieto = contexto.mediosEstaticos;
    nodo->_repintar = contexto.repintar;
    return nodo;
}

bool ConexionDiagrama::conBoton() const
{
    // All four conditions must hold. The fourth line in `rehacer` and the rectangle in `zonaBoton`
    // both hang on this answer.
    const auto& e = _estado->entradas();
    return _interactivo && e.elemento->botonComprobar() && !_estado->sinCloud() && !e.muestra;
}

bool ConexionDiagrama::quierePulso() const
{
    // Still media win over every reason to pulse.
    if (_quieto)
        return false;
    const ConexionDiagramaEstado& e = *_estado;
    // Waiting means no result yet but one may still come; an unlinked installation or a failure
    // ends the wait.
    const bool esperando = !e.resultado() && !e.sinCloud() && !e.fallo();
    const auto calidad = ConexionDiagramaInterno::calidadVista(e);
    const AspectoConexion aspecto = e.entradas().elemento->aspecto();
    // The radar look pulses while things go well, the card look when they go badly; other looks
    // pulse just during a check or while waiting.
    const bool radar = aspecto == AspectoConexion::radar &&
                       (calidad == CalidadConexion::buena || calidad == CalidadConexion::aceptable);
    const bool tarjeta = aspecto == AspectoConexion::tarjeta &&
                         (calidad == CalidadConexion::mala || calidad == CalidadConexion::sinConexion);
    return e.fase().has_value() || esperando || radar || tarjeta;
}

void ConexionDiagrama::rehacer()
{
    const ConexionDiagramaEstado& e = *_estado;
    const ElementoConexion& elemento = *e.entradas().elemento;
    // An element tied to a control shows its equipment name, or a generic word if that name is
    // empty; without a control it speaks for the whole installation.
    const QString destino = elemento.controlUuid()
                                ? (elemento.equipo().isEmpty() ? u"Equipo"_s : elemento.equipo())
                                : u"Toda la instalación"_s;
    QString estado;
    QString comprobado;
    // The order matters: a missing cloud link hides everything else, and a failure is mentioned
    // just while there is no result. Once a result exists, it stays on show even if a later check
    // fails.
    if (e.sinCloud()) {
        estado = u"Instalación sin vincular al cloud"_s;
    } else if (!e.resultado()) {
        estado = e.fallo() ? u"No se pudo comprobar"_s : u"Comprobando…"_s;
    } else {
        const auto v = e.valorar();
        QStringList partes;
        // The label comes from `calidadVista` and not from `v`, so it matches the dot's colour
        // when the cloud leg has failed.
        if (const auto calidad = ConexionDiagramaInterno::calidadVista(e))
            partes << etiquetaCalidadConexion(*calidad);
        if (v) {
            // One factor is named: the first problem or, with no problems, the first factor. If
            // there is neither quality nor factor, the line stays empty and is not painted.
            const QList<FactorCalidad> problemas = v->problemas();
            if (!problemas.isEmpty())
                partes << problemas.first().titulo;
            else if (!v->factores.isEmpty())
                partes << v->factores.first().titulo;
        }
        estado = partes.join(u" · "_s);
        // Sample data uses a fixed text, so previews don't change with the clock.
        comprobado = e.entradas().muestra ? u"Comprobado hace 12 s"_s
                                          : u"Comprobado "_s + haceTiempo(e.resultado()->comprobadoEn);
    }
    // Always four entries, empty ones included, because `pintar` reads them by position.
    _lineas = {elemento.titulo() + u" · "_s + destino, estado, comprobado,
               conBoton() ? (e.comprobando() ? u"Comprobando…"_s : u"Comprobar"_s) : QString()};
}

QRectF ConexionDiagrama::zonaBoton() const
{
    using namespace ConexionDiagramaInterno;
    if (!conBoton())
        return {};
    const EstiloTexto& estilo = _estado->entradas().elemento->estiloTexto();
    const double t = estilo.tamano();
    // Must be the font `pintar` uses for the button, or the measured width would not fit the text.
    const QFontMetricsF m(fuenteDe(estilo, tamanoDetalle, QFont::DemiBold));
    // Measured with the "checking" text even while the other label shows, so the zone doesn't move
    // or resize when a check starts.
    const double ancho = m.horizontalAdvance(u"Comprobando…"_s) + t * margen;
    // Set against the right margin. With t = 10 and an element 200 wide, the right edge is at 196,
    // the top at 2 and the height is 13.
    return {tamano().width() - t * margen - ancho, t * margen * 0.5, ancho, t * altoPrimera};
}

bool ConexionDiagrama::actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs)
{
    (void)ahoraMs;
    // The lines don't depend on the context, so they are not rebuilt here; the state's signal does
    // that.
    _repintar = contexto.repintar;
    _quieto = contexto.mediosEstaticos;
    return false;
}

bool ConexionDiagrama::animado(qint64 ahoraMs) const
{
    (void)ahoraMs;
    // Follows the pulse that is really running, which `pintar` starts or stops, not the wish in
    // `quierePulso`.
    return !_quieto && _estado->pulsoEnMarcha();
}

//  ┌───────────────────────────────────────────────────┐
//  │ ●  Título · destino                    Comprobar  │  primera: t, negrita; botón a 0,72 t
//  │    Calidad · primer problema                      │  0,8 t, color de la calidad
//  │    Comprobado hace 12 s                           │  0,72 t, apagado
//  └───────────────────────────────────────────────────┘
void ConexionDiagrama::pintar(QPainter& p, const ContextoPintura& c)
{
    using namespace ConexionDiagramaInterno;
    // The diagram context can be null; the last callback and still flag are then kept.
    if (c.diagrama) {
        _repintar = c.diagrama->repintar;
        _quieto = c.diagrama->mediosEstaticos;
    }
    // Must come before the dot's colour is worked out, since that asks whether the pulse is
    // running.
    _estado->ajustarPulso(quierePulso());

    const EstiloTexto& estilo = _estado->entradas().elemento->estiloTexto();
    const double t = estilo.tamano();
    const QColor texto = QColor::fromRgba(estilo.color());
    QColor apagado = texto;
    apagado.setAlphaF(static_cast<float>(texto.alphaF() * opacidadApagado));
    const auto calidad = calidadVista(*_estado);
    const QColor colorCalidad = QColor::fromRgba(colorCalidadConexion(calidad, apagado.rgba()));
    const QStringList l = lineas();
    // Clamped at zero, as a very narrow element would give a negative width.
    const double x = t * margen, ancho = std::max(0.0, tamano().width() - 2 * x);
    const QRectF boton = zonaBoton();

    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // El punto late con el pulso.
    const double s = std::sin(std::numbers::pi * _estado->pulso(c.tiempoMs));
    QColor relleno = colorCalidad;
    // With the pulse running, the alpha factor goes from 0.45 at s = 0 to 1 at s = 1, so the dot
    // never vanishes; without it the dot keeps its full colour.
    relleno.setAlphaF(
        static_cast<float>(colorCalidad.alphaF() * (_estado->pulsoEnMarcha() ? 0.45 + 0.55 * s : 1.0)));
    const double d = t * punto;
    // Middle of the first line, so the dot lines up with the title: t = 10 gives 2 + 6.5 = 8.5.
    const double centroPrimera = t * margen * 0.5 + t * altoPrimera / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(relleno);
    p.drawEllipse(QRectF(x, centroPrimera - d / 2, d, d));

    // Left edge shared by the three lines, past the dot: with t = 10, 4 + 5 + 4 = 13.
    const double sangria = x + d + t * margen;
    // Just the title gives up room to the button; the lines below use the full width.
    const double anchoTexto = std::max(0.0, ancho - (sangria - x) - (boton.isEmpty() ? 0 : boton.width()));
    // Draws one line, cut with an ellipsis at its width. An empty text draws nothing but its place
    // stays reserved, since each y is computed separately.
    const auto linea = [&](const QString& s, const QFont& f, const QColor& color, double y, double alto,
                           double anchoLinea) {
        if (s.isEmpty())
            return;
        const QFontMetricsF m(f);
        p.setFont(f);
        p.setPen(color);
        p.drawText(QRectF(sangria, y, anchoLinea, alto), Qt::AlignLeft | Qt::AlignVCenter,
                   m.elidedText(s, Qt::ElideRight, anchoLinea));
    };
    const double yPrimera = t * margen * 0.5;
    linea(l.value(0), fuenteDe(estilo, 1.0, QFont::Bold), texto, yPrimera, t * altoPrimera, anchoTexto);
    const double yEstado = yPrimera + t * altoPrimera;
    // Without a quality the text is a message such as the one for a check in progress, so it takes
    // the normal text colour.
    linea(l.value(1), fuenteDe(estilo, tamanoEstado, QFont::DemiBold), calidad ? colorCalidad : texto,
          yEstado, t * tamanoEstado * 1.3, std::max(0.0, ancho - (sangria - x)));
    linea(l.value(2), fuenteDe(estilo, tamanoDetalle, QFont::Normal), apagado,
          yEstado + t * tamanoEstado * 1.3, t * tamanoDetalle * 1.3, std::max(0.0, ancho - (sangria - x)));
    if (!boton.isEmpty()) {
        p.setFont(fuenteDe(estilo, tamanoDetalle, QFont::DemiBold));
        p.setPen(apagado);
        p.drawText(boton, Qt::AlignRight | Qt::AlignVCenter, l.value(3));
    }
}

bool ConexionDiagrama::puntero(EventoPuntero evento, QPointF local, qint64 ahoraMs)
{
    (void)ahoraMs;
    // Without a button the zone is an empty rectangle, which contains no point, so a press is not
    // taken.
    const bool sobre = zonaBoton().contains(local);
    switch (evento) {
    case EventoPuntero::pulsar:
        // A press during a check is refused, so it can't start a second one.
        _pulsandoBoton = sobre && !_estado->comprobando();
        return _pulsandoBoton;
    case EventoPuntero::soltar: {
        // Reads and clears the press in one step. The check runs if the release is also over the
        // button; releasing outside cancels it, yet the event still counts as handled because the
        // press was.
        const bool pulsado = std::exchange(_pulsandoBoton, false);
        if (pulsado && sobre)
            _estado->comprobar(true);
        return pulsado;
    }
    case EventoPuntero::salir:
        // Leaving the element drops the press, so a later release does nothing.
        _pulsandoBoton = false;
        return false;
    case EventoPuntero::mover:
    case EventoPuntero::doble:
        return false;
    }
    return false;
}

std::optional<Qt::CursorShape> ConexionDiagrama::cursor(QPointF local) const
{
    // The hand shows under the same condition that lets a press through.
    if (zonaBoton().contains(local) && !_estado->comprobando())
        return Qt::PointingHandCursor;
    return std::nullopt;
}

QString ConexionDiagrama::ayudaEn(QPointF local) const
{
    return zonaBoton().contains(local) && !_estado->comprobando() ? u"Comprobar hasta el equipo"_s
                                                                  : QString();
}
