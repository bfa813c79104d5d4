/*
 * Paints a live parameter value on the diagram and animates its changes. Setting a state records
 * the old look and the start time of whatever changed; the painting methods then derive the
 * progress from the frame time, so no timer is kept here and both times must come from the same
 * clock. A settled value is normally drawn from a cached image, while loading dots and cross-fades
 * are composed directly. The confirmation badge is painted separately because it may lie outside
 * the element's box.
 */
#include "VistaValorViva.h"

#include "IndicadorConfirmacion.h"

#include "Diagrama/Escena/PintoresTipos.h"
#include "Diagrama/Visor3D/TokensVisorDiagrama.h"
#include "Plataforma/Toolkit/Curva.h"

#include <QElapsedTimer>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace VistaValorVivaInterno {

// Los puntos de carga: tres de 6 en una caja de 16 de alto, en el rojo de acento.
constexpr QRgb colorPuntos = TokensVisorDiagrama::acento;
constexpr double altoPuntos = 16;
constexpr double ladoPunto = 6;
constexpr double huecoPunto = 4;
constexpr qint64 cicloPuntosMs = 1000;

// Coloca un bloque en una caja según la alineación del estilo (−1…1 en cada eje).
QPointF colocar(QSizeF caja, QSizeF bloque, QPointF colocacion)
{
    // Maps −1…1 onto the free space: a block 40 wide in a box of 100 starts at 0 for −1, at 30 for
    // 0 and at 60 for 1.
    return {(caja.width() - bloque.width()) * (colocacion.x() + 1) / 2,
            (caja.height() - bloque.height()) * (colocacion.y() + 1) / 2};
}

} // namespace VistaValorVivaInterno

VistaValorViva::VistaValorViva(std::shared_ptr<const ElementoParametro> elemento)
    : _elemento(std::move(elemento))
{
    clave = _elemento->id();
    tomaPuntero = false;
}

QRectF VistaValorViva::cajaInsignia() const
{
    if (!_estado.confirmacion)
        return {};
    return IndicadorConfirmacion::caja(tamano(), _elemento->estiloTexto().tamano());
}

QString VistaValorViva::ayudaInsignia() const
{
    return _estado.confirmacion
               ? IndicadorConfirmacion::ayuda(_estado.confirmacion->fase, _estado.textoEquipo)
               : QString();
}

QRectF VistaValorViva::areaPintada() const
{
    // Without a confirmation the badge box is null, and uniting with a null rectangle leaves the
    // base area as it was.
    return NodoDiagrama::areaPintada().united(cajaInsignia());
}

QRectF VistaValorViva::areaFueraDeCaja(QSizeF tamano) const
{
    // Siempre la de la insignia: cuando llegue una confirmación su sitio ya se repinta.
    return IndicadorConfirmacion::caja(tamano, _elemento->estiloTexto().tamano());
}

bool VistaValorViva::fijar(Estado nuevo, qint64 ahoraMs)
{
    // An equal state restarts no transition. The first state is always taken, even if it equals
    // the default one, and appears without any fade.
    if (_conEstado && nuevo == _estado)
        return false;
    if (_conEstado) {
        // A new value that reads the same starts no fade, since only the form and the text are
        // compared.
        if (nuevo.forma != _estado.forma || nuevo.texto != _estado.texto) {
            _formaAntes = _estado.forma;
            _textoAntes = _estado.texto;
            _valorAntes = _estado.valor;
            _inicioTexto = ahoraMs;
        }
        if (nuevo.opacidad != _estado.opacidad) {
            // Starts from the opacity visible now, so a reversal halfway does not jump. It must be
            // computed before _inicioOpacidad and _estado change, because opacidadEn reads both.
            _opacidadDesde = opacidadEn(ahoraMs);
            _inicioOpacidad = ahoraMs;
        }
        // −1 stands for no confirmation, so gaining or losing one counts as a change of phase.
        const bool otraFase = (nuevo.confirmacion ? static_cast<int>(nuevo.confirmacion->fase) : -1) !=
                              (_estado.confirmacion ? static_cast<int>(_estado.confirmacion->fase) : -1);
        if (otraFase)
            _inicioInsignia = ahoraMs;
    } else {
        _opacidadDesde = nuevo.opacidad;
    }
    _conEstado = true;
    _estado = std::move(nuevo);
    // The command variant is built once, on the first command state, and kept for later ones and
    // for the outgoing half of a fade.
    if (_estado.forma == Forma::comando && !_comoComando)
        _comoComando = _elemento->copyWith({.categoria = u"COMMAND"_s, .etiqueta = _estado.texto});
    return true;
}

bool VistaValorViva::actualizar(const ContextoDiagrama&, qint64 ahoraMs)
{
    return fijar(calcular(), ahoraMs);
}

// Linear from _opacidadDesde to the current target: a quarter of the way from 1 to 0.4 gives 0.85.
// Outside the transition, also for a time before its start, the target applies.
double VistaValorViva::opacidadEn(qint64 ahoraMs) const
{
    const qint64 pasado = ahoraMs - _inicioOpacidad;
    if (pasado < 0 || pasado >= atenuacionMs)
        return _estado.opacidad;
    const double t = static_cast<double>(pasado) / atenuacionMs;
    return _opacidadDesde + (_estado.opacidad - _opacidadDesde) * t;
}

qint64 VistaValorViva::finTransiciones() const
{
    return std::max(
        {_inicioTexto + fundidoTextoMs, _inicioOpacidad + atenuacionMs, _inicioInsignia + atenuacionMs});
}

bool VistaValorViva::animado(qint64 ahoraMs) const
{
    // If the last frame was painted before a transition ended, the pending mark keeps this true
    // for up to esperaReposoMs beyond that end. That leaves time for one more frame with the
    // settled look, whose painting clears the mark.
    return _estado.forma == Forma::puntos || ahoraMs < finTransiciones() ||
           (_reposoPendienteDesde && ahoraMs < *_reposoPendienteDesde + esperaReposoMs) ||
           (_estado.confirmacion && _estado.confirmacion->fase == FaseConfirmacion::pendiente);
}

void VistaValorViva::pintarForma(QPainter& p, const ContextoPintura& c, Forma forma, const QString& texto,
                                 std::optional<double> valor) const
{
    const PintorTipo& pintor = pintorTipo(TipoElemento::parametro);
    const ContextoDiagrama vacio;
    const ContextoDiagrama& diagrama = c.diagrama ? *c.diagrama : vacio;
    if (forma == Forma::comando) {
        const ElementoParametro& e = _comoComando ? *_comoComando : *_elemento;
        pintor.pintar(p, PinturaElemento{e, tamano(), diagrama, texto, valor, c.vectorial()});
        return;
    }
    // The dots take the place of the value: the type painter gets an empty text and the dots go on
    // top of its result.
    const QString mostrado = forma == Forma::puntos ? QString() : texto;
    pintor.pintar(p, PinturaElemento{*_elemento, tamano(), diagrama, mostrado, valor, c.vectorial()});
    if (forma == Forma::puntos)
        pintarPuntos(p, c.tiempoMs);
}

// Los puntos donde iría el valor: tras la etiqueta en línea, bajo ella apilada, o donde el valor solo.
//
//   ┌───────────────────────────┐      ┌──────────────┐
//   │ Etiqueta          ● ● ●   │      │   Etiqueta   │
//   └───────────────────────────┘      │    ● ● ●     │
//                                      └──────────────┘
void VistaValorViva::pintarPuntos(QPainter& p, qint64 ahoraMs) const
{
    using namespace VistaValorVivaInterno;
    const EstiloTexto& estilo = _elemento->estiloTexto();
    const double s = estilo.tamano();
    const double f = s / altoPuntos;
    // Dot measures are given for a text size of 16 and grow with it: at size 32, f is 2 and the
    // block is 52 by 32.
    const QSizeF bloque((3 * ladoPunto + 2 * huecoPunto) * f, s);
    const bool conEtiqueta = _elemento->mostrarEtiqueta() && !_elemento->etiquetaVisible().isEmpty();
    QPointF o = colocar(tamano(), bloque, estilo.alignment());
    // Inline, the dots go flush right whatever the alignment. Stacked, they drop by 0.4 of the
    // text size, 8 units at size 20, but not past the bottom edge.
    if (conEtiqueta && _elemento->vista() == VistaParametro::enLinea)
        o.setX(tamano().width() - bloque.width());
    else if (conEtiqueta)
        o.setY(std::min(tamano().height() - bloque.height(), o.y() + 0.4 * s));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        // Each dot runs 0.15 of a cycle behind the previous one. Adding 1 keeps the argument
        // positive, since fmod keeps the sign: at time 0 the third dot gets 0.7, not −0.3.
        const double fase = std::fmod(
            static_cast<double>(std::max<qint64>(0, ahoraMs)) / cicloPuntosMs - 0.15 * i + 1.0, 1.0);
        // Folds the phase into a rise and a fall: 0.25 and 0.75 both give 0.5 before easing. The
        // result drives both the opacity, from 0.35 to 1, and the jump.
        const double subida = Curva::entradaSalida()(fase < 0.5 ? fase * 2 : (1 - fase) * 2);
        QColor color = QColor::fromRgba(colorPuntos);
        color.setAlphaF(static_cast<float>(0.35 + 0.65 * subida));
        p.setBrush(color);
        const double x = o.x() + i * (ladoPunto + huecoPunto) * f;
        const double y = o.y() + (altoPuntos - ladoPunto) / 2 * f - 3 * f * subida;
        p.drawEllipse(QRectF(x, y, ladoPunto * f, ladoPunto * f));
    }
    p.restore();
}

void VistaValorViva::pintar(QPainter& p, const ContextoPintura& c)
{
    const qint64 t = c.tiempoMs;
    _pendiente = false;
    // Remembers that this frame still shows a transition; animado uses the mark to ask for the
    // settled frame.
    if (const qint64 fin = finTransiciones(); t < fin)
        _reposoPendienteDesde = fin;
    else
        _reposoPendienteDesde.reset();
    p.save();
    p.setOpacity(p.opacity() * opacidadEn(t));
    const qint64 pasado = t - _inicioTexto;
    if (pasado >= 0 && pasado < fundidoTextoMs && !c.vectorial()) {
        const double k = static_cast<double>(pasado) / fundidoTextoMs;
        // setOpacity replaces the current value, so both halves are computed from this base, which
        // already carries the element's own opacity.
        const double base = p.opacity();
        p.setOpacity(base * (1 - k));
        pintarForma(p, c, _formaAntes, _textoAntes, _valorAntes);
        p.setOpacity(base * k);
        pintarForma(p, c, _estado.forma, _estado.texto, _estado.valor);
        p.setOpacity(base);
    } else if (_estado.forma != Forma::puntos && !c.directo() &&
               p.transform().type() <= QTransform::TxScale) {
        pintarDeCache(p, c);
    } else {
        pintarForma(p, c, _estado.forma, _estado.texto, _estado.valor);
    }
    p.restore();
}

void VistaValorViva::pintarDeCache(QPainter& p, const ContextoPintura& c)
{
    const QTransform t = p.transform();
    // The scale comes from the area factor: scaling by 2 on both axes has determinant 4 and gives
    // 2.
    const double escala = std::sqrt(std::abs(t.determinant()));
    const double tamanoTexto = _elemento->estiloTexto().tamano();
    // Covers what changes the image apart from the scale, which is compared separately. Presence
    // is hashed besides the value because a missing value and a real 0 both contribute 0. The
    // final bit keeps the signature from being 0, the mark of a forgotten cache.
    const quint64 firma =
        qHashMulti(0, static_cast<int>(_estado.forma), _estado.texto, _estado.valor.has_value(),
                   _estado.valor.value_or(0), tamano().width(), tamano().height(), tamanoTexto) |
        1u;
    const bool mismoTexto = !_cache.isNull() && _firmaCache == firma;
    if (!mismoTexto || std::abs(_escalaCache - escala) >= 1e-9) {
        if (c.presupuesto && !c.presupuesto->queda()) {
            // Sin presupuesto en este fotograma se rehace en otro: con otra escala, la imagen vieja escalada;
            // con otro texto, compuesto directo como en un fundido.
            _pendiente = true;
            if (!mismoTexto) {
                pintarForma(p, c, _estado.forma, _estado.texto, _estado.valor);
                return;
            }
            p.save();
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.translate(_origenCache);
            // Undoes the scale the image was made at, leaving the painter to apply the current
            // one: made at 2 and shown at 3, it is stretched 1.5 times.
            p.scale(1 / _escalaCache, 1 / _escalaCache);
            p.drawImage(QPointF(), _cache);
            p.restore();
            return;
        }
        QElapsedTimer reloj;
        reloj.start();
        // Holgura por lado para lo que el texto pinta fuera de su caja (el vuelo de los glifos y su
        // suavizado): al ponerla, el recorte de la caja del elemento sigue cortando donde cortaba.
        const double margen = 0.25 * tamanoTexto + 2 / std::max(escala, 0.01);
        // With text size 16 at scale 2 the margin is 5 units, so a 100 by 20 box becomes 110 by 30
        // and the image 222 by 62 pixels.
        const QRectF area = QRectF(QPointF(), tamano()).adjusted(-margen, -margen, margen, margen);
        const QSize tam(static_cast<int>(std::ceil(area.width() * escala)) + 2,
                        static_cast<int>(std::ceil(area.height() * escala)) + 2);
        if (_cache.size() != tam)
            _cache = QImage(tam, QImage::Format_ARGB32_Premultiplied);
        // A reused image still holds the old pixels, and a new one starts uninitialised.
        _cache.fill(Qt::transparent);
        {
            // This painter ends with the block, before the image is drawn onto the other one.
            QPainter q(&_cache);
            q.setRenderHints(p.renderHints());
            q.scale(escala, escala);
            q.translate(-area.topLeft());
            pintarForma(q, c, _estado.forma, _estado.texto, _estado.valor);
        }
        _firmaCache = firma;
        _escalaCache = escala;
        _origenCache = area.topLeft();
        if (c.presupuesto)
            c.presupuesto->gastadoNs += reloj.nsecsElapsed();
    }
    // En una posición redondeada del dispositivo, como las cachés de los elementos.
    const QPointF esquina = t.map(_origenCache);
    // The image already has device resolution; drawing it under the transform would scale it
    // twice.
    p.resetTransform();
    p.drawImage(QPointF(std::round(esquina.x()), std::round(esquina.y())), _cache);
    p.setTransform(t);
}

void VistaValorViva::olvidarCaches()
{
    _cache = QImage();
    _firmaCache = 0;
    _pendiente = false;
    NodoDiagrama::olvidarCaches();
}

void VistaValorViva::pintarFueraDeCaja(QPainter& p, const ContextoPintura& c)
{
    // A confirmation that goes away takes its badge with it at once, without a fade.
    if (!_estado.confirmacion)
        return;
    const qint64 t = c.tiempoMs;
    const FaseConfirmacion fase = _estado.confirmacion->fase;
    double escala =
        fase == FaseConfirmacion::pendiente ? IndicadorConfirmacion::latido(t - _inicioInsignia) : 1;
    const qint64 entrada = t - _inicioInsignia;
    // On each change of phase the badge grows from nothing to full size; while pending, this
    // growth multiplies the heartbeat.
    if (entrada >= 0 && entrada < atenuacionMs)
        escala *= Curva::salidaCubica()(static_cast<double>(entrada) / atenuacionMs);
    p.save();
    p.setOpacity(p.opacity() * opacidadEn(t));
    IndicadorConfirmacion::pintar(p, cajaInsignia(), fase, escala);
    p.restore();
}
