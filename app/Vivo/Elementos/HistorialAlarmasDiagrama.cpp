/*
 * Reads, filters and paints the alarm history of a diagram, and answers the pointer over it.
 * Alarms arrive through cargar, from the cache or the client, and stay unfiltered in _alarmas;
 * filtradas applies the range, severities and policy each time they are needed. Painting also
 * records the boxes of chips and rows, and the pointer methods work on those boxes, so hits refer
 * to the last paint. Visible changes are wrapped between prepararFundido and completarFundido and
 * then announced with avisar. A generation counter discards reads started before the client was
 * released.
 */
#include "HistorialAlarmasDiagrama.h"

#include "FiltroAlarmasDiagrama.h"
#include "PiezasPanel.h"

#include "Dravium/DraviumCliente.h"
#include "Main/Compartido/EstiloAlarmas.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"
#include "TokensPanelDiagrama.h"
#include "Vivo/Valores/DiagramaPrecarga.h"
#include "Vivo/Valores/PrecargaDiagrama.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace HistorialAlarmasDiagramaInterno {

constexpr QRgb fondoFila = TokensPanelDiagrama::fondoFila;
constexpr QRgb fondoFilaEncima = TokensPanelDiagrama::fondoFilaEncima;
constexpr QRgb fondoFicha = TokensPanelDiagrama::fondoFicha;
constexpr QRgb textoFicha = TokensPanelDiagrama::textoFicha;

const QList<SeveridadAlarma>& ordenSeveridades()
{
    static const QList<SeveridadAlarma> orden = {SeveridadAlarma::critica, SeveridadAlarma::alta,
                                                 SeveridadAlarma::media, SeveridadAlarma::baja,
                                                 SeveridadAlarma::ninguna};
    return orden;
}

} // namespace HistorialAlarmasDiagramaInterno

// The range and the severities are computed from _e, not from the moved parameter, so _e has to be
// declared before them in the class. Sample mode fills the list and returns with no timer and no
// reads.
HistorialAlarmasDiagrama::HistorialAlarmasDiagrama(Entradas entradas, QSizeF tamano, QWidget* padre)
    : PanelElementoDiagrama(tamano, padre), _e(std::move(entradas)),
      _rango(rangoAlarmasInicial(*_e.elemento, _e.politica)),
      _niveles(severidadesAlarmasIniciales(*_e.elemento, _e.politica))
{
    if (_e.muestra) {
        _alarmas = alarmasMuestraDiagrama(*_e.elemento, Reloj::actual().ahora());
        return;
    }
    // The timer starts even without permission to see alarms, because fijarEntorno can grant it
    // later and cargar checks it on each call.
    if (_e.visor) {
        _temporizador = new Temporizador(this);
        _temporizador->setIntervalo(periodo);
        connect(_temporizador, &Temporizador::disparado, this, [this] { cargar(); });
        _temporizador->iniciar();
    }
    if (!_e.puedeVerAlarmas)
        return;
    // Cached alarms of whatever age are shown at once, so the panel need not open empty. The
    // cargar call below then looks for fresh ones.
    if (_e.visor && _e.cloudUuid && _e.cache) {
        if (auto guardadas =
                _e.cache->cualquiera<QList<Alarma>>(DiagramaPrecarga::claveAlarmas(*_e.cloudUuid, _rango)))
            _alarmas = std::move(guardadas);
    }
    cargar();
}

// Puts the range and severities back to their starting values, so anything the user chose in the
// chips is lost.
void HistorialAlarmasDiagrama::derivar()
{
    _rango = rangoAlarmasInicial(*_e.elemento, _e.politica);
    _niveles = severidadesAlarmasIniciales(*_e.elemento, _e.politica);
}

void HistorialAlarmasDiagrama::soltarCliente()
{
    // The client is closed now but deleted from the event loop, and the pointer is cleared so that
    // the next cargar creates another.
    if (_cliente) {
        _cliente->cerrar();
        _cliente->deleteLater();
        _cliente = nullptr;
    }
    // Lo que llegue de la lectura en curso ya no vale.
    ++_generacion;
    // The discarded read returns without touching this flag, so it must be cleared here or cargar
    // would refuse to start again.
    _cargando = false;
}

void HistorialAlarmasDiagrama::fijarElemento(std::shared_ptr<const ElementoAlarmas> elemento)
{
    if (!elemento || elemento == _e.elemento)
        return;
    // The old element is kept for the comparisons below. Only a change of range or severities
    // resets the user's filter; a change of title, for example, leaves it alone.
    const std::shared_ptr<const ElementoAlarmas> antes = std::exchange(_e.elemento, std::move(elemento));
    const bool otroFiltro =
        antes->rango() != _e.elemento->rango() || antes->severidades() != _e.elemento->severidades();
    const bool otroEquipo = antes->controlUuid() != _e.elemento->controlUuid();
    // Called before the state changes, and completarFundido after, so that the fade has both the
    // old body and the new one.
    prepararFundido();
    if (otroFiltro)
        derivar();
    if (_e.muestra)
        _alarmas = alarmasMuestraDiagrama(*_e.elemento, Reloj::actual().ahora());
    completarFundido();
    avisar();
    // Done last, once the new element is in place. The alarms already read stay on screen while
    // the new read runs.
    if (otroEquipo && !_e.muestra) {
        soltarCliente();
        cargar();
    }
}

void HistorialAlarmasDiagrama::fijarEntorno(const std::optional<QString>& cloudUuid,
                                            const std::optional<QString>& token,
                                            const PoliticaAlarmas& politica, bool puedeVerAlarmas)
{
    if (_e.muestra)
        return;
    // A policy change alone needs no new read, since the policy is applied when filtering.
    // Installation, token or permission changes do need one.
    const bool otraPolitica = !(politica == _e.politica);
    const bool otraLectura =
        cloudUuid != _e.cloudUuid || token != _e.token || puedeVerAlarmas != _e.puedeVerAlarmas;
    if (!otraPolitica && !otraLectura)
        return;
    prepararFundido();
    _e.politica = politica;
    // Runs after the new policy is stored, because derivar reads it from _e.
    if (otraPolitica)
        derivar();
    if (cloudUuid != _e.cloudUuid) {
        // Las alarmas leídas eran de otra instalación.
        _alarmas.reset();
        _error = false;
    }
    _e.cloudUuid = cloudUuid;
    _e.token = token;
    _e.puedeVerAlarmas = puedeVerAlarmas;
    completarFundido();
    avisar();
    // The existing client was created with the earlier token, so it is released before reading
    // again with the values stored above.
    if (otraLectura) {
        soltarCliente();
        cargar();
    }
}

HistorialAlarmasDiagrama::~HistorialAlarmasDiagrama()
{
    if (_cliente) {
        _cliente->cerrar();
        _cliente->deleteLater();
    }
}

std::optional<QDateTime> HistorialAlarmasDiagrama::desde() const
{
    return desdeAlarmas(_rango, _e.politica);
}

QList<Alarma> HistorialAlarmasDiagrama::filtradas() const
{
    // Nothing read yet and nothing matching both give an empty list. Callers tell them apart by
    // looking at _alarmas.
    if (!_alarmas)
        return {};
    return filtrarAlarmasDiagrama(*_alarmas, desde(), *_e.elemento, _niveles, _e.politica);
}

// 4 is no permission, 0 a list with rows, 1 alarms read but none passing the filter, 2 a failed
// read with nothing to show and 3 still waiting. The order matters: alarms already read win over
// an error.
int HistorialAlarmasDiagrama::casoCuerpo() const
{
    if (!_e.puedeVerAlarmas)
        return 4;
    if (!filtradas().isEmpty())
        return 0;
    if (_alarmas)
        return 1;
    return _error ? 2 : 3;
}

QString HistorialAlarmasDiagrama::avisoCuerpo() const
{
    // Follows the same order of cases as casoCuerpo, so that text and case agree. While waiting
    // there is no text, as the body shows a wheel.
    if (!_e.puedeVerAlarmas)
        return u"No tienes permiso para ver las alarmas de esta instalación"_s;
    if (!filtradas().isEmpty())
        return {};
    if (_alarmas)
        return u"Sin alarmas en "_s + etiquetaRangoAlarmas(_rango).toLower();
    if (_error)
        return u"No se pudieron leer las alarmas"_s;
    return {};
}

void HistorialAlarmasDiagrama::avisar()
{
    update();
    emit cambiado();
}

// Works on the alarms already in memory, without a read. Switching off the last severity leaves
// the set empty, which the filter takes as no limit, so the list shows all severities again.
void HistorialAlarmasDiagrama::alternarSeveridad(SeveridadAlarma severidad)
{
    prepararFundido();
    if (_niveles.contains(severidad))
        _niveles.remove(severidad);
    else
        _niveles.insert(severidad);
    completarFundido();
    avisar();
}

void HistorialAlarmasDiagrama::elegirRango(RangoAlarmasDiagrama rango)
{
    if (rango == _rango)
        return;
    // The alarms in memory are filtered with the new range straight away. The read comes after,
    // because both the cache key and the start date depend on the range.
    prepararFundido();
    _rango = rango;
    completarFundido();
    avisar();
    cargar();
}

// Tras la lectura sigue solo si la vista vive.
QCoro::Task<> HistorialAlarmasDiagrama::cargar()
{
    if (_e.muestra) {
        prepararFundido();
        _alarmas = alarmasMuestraDiagrama(*_e.elemento, Reloj::actual().ahora());
        completarFundido();
        avisar();
        co_return;
    }
    // Allows one read at a time, so a timer tick during a slow read does nothing.
    if (!_e.puedeVerAlarmas || !_e.cloudUuid || _cargando)
        co_return;
    const QString uuid = *_e.cloudUuid;
    const QString clave = DiagramaPrecarga::claveAlarmas(uuid, _rango);
    if (_e.cache) {
        // A recent enough cache entry replaces the list with no request and without showing the
        // wheel.
        if (auto recientes = _e.cache->reciente<QList<Alarma>>(clave, DiagramaPrecarga::frescuraAlarmas)) {
            prepararFundido();
            _alarmas = std::move(recientes);
            _error = false;
            completarFundido();
            avisar();
            co_return;
        }
    }
    _cargando = true;
    // Compared after the wait. If soltarCliente ran meanwhile, the numbers differ and the answer
    // is dropped.
    const int generacion = _generacion;
    avisar();
    // Created on the first read that needs it and reused until soltarCliente, always with the
    // token held at that moment.
    if (!_cliente)
        _cliente = _e.fabrica(_e.token);
    QPointer<DraviumCliente> cliente(_cliente);
    const std::optional<QDateTime> inicio = desde();
    QPointer<HistorialAlarmasDiagrama> vivo(this);
    std::optional<QList<Alarma>> leidas;
    if (_e.cache) {
        QPointer<PrecargaDiagrama> cache = _e.cache;
        // Captures copies and a QPointer, never this, so the loader does not depend on the view
        // still existing when it runs.
        PrecargaDiagrama::Cargador<QList<Alarma>> cargador = [cliente, uuid, inicio] {
            return DiagramaPrecarga::alarmasEquipo(cliente, uuid, inicio);
        };
        auto tarea =
            cache->obtener<QList<Alarma>>(clave, DiagramaPrecarga::frescuraAlarmas, std::move(cargador));
        leidas = co_await std::move(tarea);
    } else {
        auto tarea = DiagramaPrecarga::alarmasEquipo(cliente, uuid, inicio);
        leidas = co_await std::move(tarea);
    }
    // The view is checked first, since reading _generacion of a destroyed one would be invalid. A
    // stale read also leaves _cargando alone, because a newer read may be using it.
    if (!vivo || generacion != _generacion)
        co_return;
    prepararFundido();
    _cargando = false;
    // A failed refresh keeps the alarms already shown. The error is set only when there is nothing
    // to show in their place.
    if (leidas) {
        _alarmas = std::move(leidas);
        _error = false;
    } else if (!_alarmas) {
        _error = true;
    }
    completarFundido();
    avisar();
}

QList<QRectF> HistorialAlarmasDiagrama::cajasFilas() const
{
    return _filas;
}

std::optional<QRectF> HistorialAlarmasDiagrama::cajaFichaRango(RangoAlarmasDiagrama rango) const
{
    for (const auto& [caja, r] : _fichasRango)
        if (r == rango)
            return caja;
    return std::nullopt;
}

// Places everything in multiples of the text size s. The header fills from both sides, chips wrap
// below it and the body takes the remaining height. The boxes are cleared first so that a paint
// that stops early leaves no old targets to press.
void HistorialAlarmasDiagrama::pintarEn(QPainter& p)
{
    using namespace HistorialAlarmasDiagramaInterno;
    using namespace PiezasPanel;
    const ElementoAlarmas& e = *_e.elemento;
    const double s = e.estiloTexto().tamano();
    const QColor c = QColor::fromRgba(e.estiloTexto().color());
    const QColor m = conOpacidad(c, 0.55);
    const QSizeF t = tamanoDiseno();
    const qint64 ms = Reloj::actual().monotonoMs().count();
    p.setRenderHint(QPainter::Antialiasing);
    _fichasSeveridad.clear();
    _fichasRango.clear();
    _filas.clear();
    _filasAlarmas.clear();

    if (!_e.puedeVerAlarmas) {
        aviso(p, QRectF(QPointF(), t), candado, avisoCuerpo(), fuente(s), m, s);
        return;
    }

    // Cabecera.
    const double altoCabecera = 1.6 * s;
    icono(p, campana, QPointF(0.6 * s, altoCabecera / 2), 1.2 * s, c);
    // Free right edge of the header, moved left as each piece is placed. With s = 10 and a width
    // of 300, the wheel takes 292 to 300 and leaves 289; names 100 wide then leave 185, and the
    // title gets from 14 to 185.
    double derecha = t.width();
    TransicionesPanel& tr = transiciones();
    // La rueda de la cabecera entra y sale fundiéndose; mientras se ve, gira.
    const double opacidadRueda = tr.numero(u"rueda"_s, _cargando ? 1 : 0, duracionRuedaMs, ms);
    if (opacidadRueda > 0) {
        const QRectF caja(derecha - 0.8 * s, (altoCabecera - 0.8 * s) / 2, 0.8 * s, 0.8 * s);
        rueda(p, caja, s / 12, conOpacidad(m, opacidadRueda), ms);
        // The area asked to keep animating is widened by the stroke, which is drawn partly outside
        // the box.
        seguirAnimando(caja.adjusted(-s / 12, -s / 12, s / 12, s / 12));
        derecha -= 1.1 * s;
    }
    const QString nombres = e.nombreEquipos();
    if (!nombres.isEmpty()) {
        const QFont f = fuente(0.75 * s);
        // Limited to 45 % of the width, so that long device names leave room for the title.
        const double ancho = std::min(anchoTexto(nombres, f) + 1, 0.45 * t.width());
        texto(p, QRectF(derecha - ancho, 0, ancho, altoCabecera), nombres, f, m,
              Qt::AlignRight | Qt::AlignVCenter);
        derecha -= ancho + 0.4 * s;
    }
    texto(p, QRectF(1.4 * s, 0, std::max(0.0, derecha - 1.4 * s), altoCabecera), e.titulo(),
          fuente(1.1 * s, 700), c);
    double y = altoCabecera + 0.3 * s;

    // Fichas.
    if (e.filtrosVisibles()) {
        const QFont f = fuente(0.68 * s, 600);
        const double alto = 1.3 * s;
        double x = 0;
        // Places, paints and measures one chip, moving x and y for the next. With s = 10 and a
        // width of 300, a chip 51 wide at x = 250 with a gap of 3 would end at 304, so it goes to
        // x = 0 and y grows by 16. The gap is dropped on a new line, and a chip at x = 0 never
        // wraps, however wide.
        const auto ficha = [&](const QString& etiqueta, std::optional<QColor> punto, bool elegida,
                               double hueco) {
            const double ancho =
                0.55 * s + (punto ? 0.45 * s + 0.3 * s : 0) + anchoTexto(etiqueta, f) + 0.55 * s;
            if (x > 0 && x + hueco + ancho > t.width()) {
                x = 0;
                y += alto + 0.3 * s;
            } else if (x > 0) {
                x += hueco;
            }
            const QRectF caja(x, y, ancho, alto);
            // Transitions are remembered by label, so two chips with the same text would share
            // their colours.
            const QString clave = u"ficha|"_s + etiqueta;
            const QColor a = QColor::fromRgba(acento);
            // The unselected border is the accent at zero opacity, so only its transparency
            // changes during the fade. At zero no pen is used.
            const QColor borde = tr.color(
                clave + u"|borde"_s, elegida ? conOpacidad(a, 0.6) : conOpacidad(a, 0), duracionFichasMs, ms);
            p.setPen(borde.alpha() > 0 ? QPen(borde, s / 16) : Qt::NoPen);
            p.setBrush(tr.color(clave + u"|fondo"_s,
                                elegida ? conOpacidad(a, 0.1) : QColor::fromRgba(fondoFicha),
                                duracionFichasMs, ms));
            p.drawRoundedRect(caja, alto / 2, alto / 2);
            double xt = x + 0.55 * s;
            if (punto) {
                p.setPen(Qt::NoPen);
                p.setBrush(conOpacidad(
                    *punto, tr.numero(clave + u"|punto"_s, elegida ? 1 : 0.35, duracionFichasMs, ms)));
                p.drawEllipse(QPointF(xt + 0.225 * s, y + alto / 2), 0.225 * s, 0.225 * s);
                // The dot's width of 0.45 plus its gap of 0.3, the same amounts counted in the
                // chip's width.
                xt += 0.75 * s;
            }
            texto(p, QRectF(xt, y, caja.right() - xt, alto), etiqueta, f,
                  tr.color(clave + u"|texto"_s, elegida ? a : QColor::fromRgba(textoFicha), duracionFichasMs,
                           ms));
            x += ancho;
            return caja;
        };
        for (SeveridadAlarma sev : _e.politica.severidadesVisibles())
            _fichasSeveridad.append(
                {ficha(sev.etiqueta(), colorSeveridad(sev), _niveles.contains(sev), 0.3 * s), sev});
        bool primera = true;
        // The first range chip gets a wider gap, which separates the ranges from the severities on
        // the same line.
        for (RangoAlarmasDiagrama r : rangosAlarmasPermitidos(_e.politica)) {
            _fichasRango.append(
                {ficha(etiquetaRangoAlarmas(r), std::nullopt, r == _rango, primera ? 0.7 * s : 0.3 * s), r});
            primera = false;
        }
        y += alto + 0.5 * s;
    }

    // Cuerpo: el caso nuevo entra con el fundido y el anterior se va encima.
    _cuerpo = QRectF(0, y, t.width(), std::max(0.0, t.height() - y));
    // The fade multiplies the opacity already set and is undone before the outgoing body is
    // painted, so the new body's opacity does not affect the old one.
    p.save();
    p.setOpacity(p.opacity() * progresoFundido(ms));
    pintarCuerpo(p, s, c, m, ms);
    p.restore();
    pintarSaliente(p, ms);
}

void HistorialAlarmasDiagrama::pintarCuerpo(QPainter& p, double s, const QColor& c, const QColor& m,
                                            qint64 ms)
{
    using namespace HistorialAlarmasDiagramaInterno;
    using namespace PiezasPanel;
    const ElementoAlarmas& e = *_e.elemento;
    const QSizeF t = tamanoDiseno();
    TransicionesPanel& tr = transiciones();
    const QList<Alarma> lista = filtradas();
    if (lista.isEmpty()) {
        // With a height of zero alRueda refuses to scroll while there are no rows.
        _altoLista = 0;
        if (_alarmas) {
            aviso(p, _cuerpo, checkCirculo, avisoCuerpo(), fuente(s), m, s);
        } else if (_error) {
            aviso(p, _cuerpo, sinNube, avisoCuerpo(), fuente(s), m, s);
        } else {
            const QRectF caja(_cuerpo.center() - QPointF(0.7 * s, 0.7 * s), QSizeF(1.4 * s, 1.4 * s));
            rueda(p, caja, s / 9, m, ms);
            seguirAnimando(caja.adjusted(-s / 9, -s / 9, s / 9, s / 9));
        }
        return;
    }
    const double altoFila = 2.5 * s;
    const double hueco = 0.3 * s;
    // One gap fewer than rows. With s = 10, four rows measure 4 x 28 - 3 = 109.
    _altoLista = static_cast<double>(lista.size()) * (altoFila + hueco) - hueco;
    // A filter or a new read can shorten the list below the current scroll. The inner maximum
    // keeps the upper limit from going negative, which std::clamp does not allow.
    _desplazamiento = std::clamp(_desplazamiento, 0.0, std::max(0.0, _altoLista - _cuerpo.height()));
    p.save();
    p.setClipRect(_cuerpo, Qt::IntersectClip);
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const Alarma& a = lista[i];
        const QRectF fila(0, _cuerpo.top() + static_cast<double>(i) * (altoFila + hueco) - _desplazamiento,
                          t.width(), altoFila);
        // Stored before skipping rows outside the body, so that an index in either list matches
        // the row's position in the filtered list.
        _filas.append(fila);
        _filasAlarmas.append(a);
        if (fila.bottom() < _cuerpo.top() || fila.top() > _cuerpo.bottom())
            continue;
        const QColor color = colorSeveridad(a.severidad);
        p.setPen(Qt::NoPen);
        // Both the position and the identifier must match. If the list changes under a still
        // pointer, the alarm that lands in that position is not highlighted.
        const bool encima = _e.visor && !_e.muestra && a.id == _idEncima && i == _filaEncima;
        p.setBrush(tr.color(u"fila|"_s + a.id, QColor::fromRgba(encima ? fondoFilaEncima : fondoFila),
                            duracionFilaMs, ms));
        p.drawRoundedRect(fila, 0.4 * s, 0.4 * s);
        // Barra de la severidad, redondeada a la derecha.
        const QRectF barra(fila.left(), fila.center().y() - 0.9 * s, 0.22 * s, 1.8 * s);
        // Each arc spans a quarter of a circle as wide as the bar, turning clockwise from the top
        // and then from the right side. The left corners stay square against the row's edge.
        QPainterPath camino;
        camino.moveTo(barra.topLeft());
        camino.arcTo(QRectF(barra.right() - 0.22 * s, barra.top(), 0.22 * s, 0.22 * s), 90, -90);
        camino.arcTo(QRectF(barra.right() - 0.22 * s, barra.bottom() - 0.22 * s, 0.22 * s, 0.22 * s), 0, -90);
        camino.lineTo(barra.bottomLeft());
        camino.closeSubpath();
        p.fillPath(camino, color);

        const double anchoDerecha = 4.6 * s;
        const double xTexto = barra.right() + 0.6 * s;
        // Space between the bar and the right column. With s = 10 and a width of 300, text starts
        // at 8.2 and the column at 250, less 0 for extra margin, which leaves 241.8.
        const double anchoTextoFila = std::max(0.0, fila.right() - anchoDerecha - 0.4 * s - xTexto);
        const QString detalle = detalleFilaAlarma(a, e);
        const double altoTitulo = 0.85 * s * 1.3;
        const double altoDetalle = detalle.isEmpty() ? 0 : 0.68 * s * 1.3;
        // Title and detail are centred as one block, so a title without detail sits in the middle
        // of the row.
        const double yTitulo = fila.center().y() - (altoTitulo + altoDetalle) / 2;
        texto(p, QRectF(xTexto, yTitulo, anchoTextoFila, altoTitulo), a.titulo(), fuente(0.85 * s, 600), c);
        if (!detalle.isEmpty())
            texto(p, QRectF(xTexto, yTitulo + altoTitulo, anchoTextoFila, altoDetalle), detalle,
                  fuente(0.68 * s), m);

        const QRectF derechaFila(fila.right() - anchoDerecha - 0.4 * s, fila.top(), anchoDerecha,
                                 fila.height());
        // Shown in the local time of the machine; a dash stands for an alarm without a start.
        const QString hora = a.inicio ? a.inicio->toLocalTime().toString(u"dd/MM HH:mm"_s) : u"—"_s;
        const double altoHora = 0.7 * s * 1.3;
        const double altoBajo = 0.6 * s * 1.6;
        const double yHora = fila.center().y() - (altoHora + altoBajo) / 2;
        texto(p, QRectF(derechaFila.left(), yHora, derechaFila.width(), altoHora), hora, fuente(0.7 * s), m,
              Qt::AlignRight | Qt::AlignVCenter);
        const QRectF bajo(derechaFila.left(), yHora + altoHora, derechaFila.width(), altoBajo);
        if (a.abierta()) {
            const QFont f = fuente(0.6 * s, 700);
            const QString enCurso = u"En curso"_s;
            const double ancho = anchoTexto(enCurso, f) + 0.8 * s;
            const QRectF pildora(bajo.right() - ancho, bajo.top() + 0.05 * s, ancho, bajo.height() - 0.1 * s);
            p.setPen(Qt::NoPen);
            p.setBrush(conOpacidad(color, 0.12));
            p.drawRoundedRect(pildora, pildora.height() / 2, pildora.height() / 2);
            texto(p, pildora, enCurso, f, color, Qt::AlignCenter);
        } else if (const auto duracion = duracionAlarmaDiagrama(a)) {
            texto(p, bajo, textoDuracionAlarmaDiagrama(*duracion), fuente(0.62 * s), m,
                  Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    p.restore();
}

HistorialAlarmasDiagrama::Acierto HistorialAlarmasDiagrama::aciertoEn(QPointF punto) const
{
    for (qsizetype i = 0; i < _fichasSeveridad.size(); ++i)
        if (_fichasSeveridad[i].first.contains(punto))
            return {Pieza::severidad, static_cast<int>(i)};
    for (qsizetype i = 0; i < _fichasRango.size(); ++i)
        if (_fichasRango[i].first.contains(punto))
            return {Pieza::rango, static_cast<int>(i)};
    // Rows scrolled out of view keep their boxes, which may lie under the header or the chips.
    // Requiring the point to be inside the body stops them from being hit there.
    if (_cuerpo.contains(punto))
        for (qsizetype i = 0; i < _filas.size(); ++i)
            if (_filas[i].contains(punto))
                return {Pieza::fila, static_cast<int>(i)};
    return {};
}

void HistorialAlarmasDiagrama::alPulsar(QPointF punto)
{
    _pulsado = aciertoEn(punto);
}

void HistorialAlarmasDiagrama::alSoltar(QPointF punto)
{
    const Acierto a = aciertoEn(punto);
    const Acierto pulsado = _pulsado;
    _pulsado = {};
    // Acts only if press and release fall on the same piece and index, so dragging away cancels.
    // The press is forgotten before acting, whatever the outcome.
    if (a.pieza != pulsado.pieza || a.indice != pulsado.indice)
        return;
    switch (a.pieza) {
    case Pieza::severidad:
        alternarSeveridad(_fichasSeveridad[a.indice].second);
        break;
    case Pieza::rango:
        elegirRango(_fichasRango[a.indice].second);
        break;
    case Pieza::fila:
        if (_e.visor && !_e.muestra) {
            // Copied because those who receive it may cause changes that rebuild the list.
            const Alarma alarma = _filasAlarmas[a.indice];
            emit alarmaTocada(alarma);
            if (_e.alTocarAlarma)
                _e.alTocarAlarma(alarma);
        }
        break;
    case Pieza::nada:
        break;
    }
}

void HistorialAlarmasDiagrama::alMover(QPointF punto)
{
    const Acierto a = aciertoEn(punto);
    const int encima = a.pieza == Pieza::fila ? a.indice : -1;
    if (encima != _filaEncima) {
        _filaEncima = encima;
        // Saved next to the index so that pintarCuerpo can tell whether the same alarm is still in
        // that position.
        _idEncima = encima >= 0 && encima < _filasAlarmas.size() ? _filasAlarmas[encima].id : QString();
        update();
    }
}

void HistorialAlarmasDiagrama::alSalir()
{
    if (_filaEncima >= 0) {
        _filaEncima = -1;
        _idEncima.clear();
        update();
    }
}

bool HistorialAlarmasDiagrama::alRueda(QPointF punto, double dy)
{
    // Returns false without scrolling when the point is outside the body or the list fits in it.
    // Past this check the upper limit is above zero: a list of 109 in a body of 60 scrolls up to
    // 49.
    if (!_cuerpo.contains(punto) || _altoLista <= _cuerpo.height())
        return false;
    _desplazamiento = std::clamp(_desplazamiento + dy, 0.0, _altoLista - _cuerpo.height());
    update();
    return true;
}

bool HistorialAlarmasDiagrama::pulsableEn(QPointF punto) const
{
    const Acierto a = aciertoEn(punto);
    // Rows respond under the same condition as in alSoltar, so the pointer does not promise a
    // press that would do nothing.
    if (a.pieza == Pieza::fila)
        return _e.visor && !_e.muestra;
    return a.pieza != Pieza::nada;
}
