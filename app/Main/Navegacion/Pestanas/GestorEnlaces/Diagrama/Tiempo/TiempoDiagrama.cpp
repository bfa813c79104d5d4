/*
 * Draws a weather element on the canvas and, for its small aspects, opens and closes a detail card
 * in the window's layer. A paint on a host records where the element ended up, and _alternar needs
 * that position and a forecast before it can open the card. The open card comes with an
 * application-wide event filter that closes it on a press elsewhere, so _ficha and _filtro are set
 * together and _cerrar releases both. A change in _estado only asks for a repaint; pintar then
 * reads the state again.
 */
#include "TiempoDiagrama.h"

#include "FichaTiempoWidget.h"

#include "Diagrama/Escena/ContextoPintura.h"
#include "Diagrama/Escena/ValoresElemento.h"
#include "Diagrama/Tiempo/TextosTiempo.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace TiempoDiagramaInterno {

// The size is rounded to whole pixels, so 11.2 gives 11, and is held at 1 or more because Qt
// rejects a pixel size of zero or less.
QFont fuenteDe(const EstiloTextoPintado& estilo, double px, bool negrita = false)
{
    QFont f = estilo.fuente;
    f.setPixelSize(std::max(1, int(std::lround(px))));
    if (negrita)
        f.setBold(true);
    return f;
}

// Una línea de texto recortada al ancho, alineada a la izquierda; devuelve su alto.
double linea(QPainter& p, const QFont& f, const QColor& color, const QString& texto, QPointF desde,
             double ancho)
{
    p.setFont(f);
    p.setPen(color);
    const QFontMetricsF m(f);
    const QString cabe = m.elidedText(texto, Qt::ElideRight, ancho);
    p.drawText(QRectF(desde, QSizeF(ancho, m.height())), Qt::AlignLeft | Qt::AlignVCenter, cabe);
    // The full font height is returned even when the text was cut, so the stacked lines add up to
    // the total that pintar computes beforehand.
    return m.height();
}

} // namespace TiempoDiagramaInterno

// Cierra la ficha con una pulsación fuera de ella y del elemento (que ya la alterna con su toque).
class TiempoDiagrama::FiltroFuera final : public QObject
{
public:
    FiltroFuera(TiempoDiagrama* nodo, QObject* padre) : QObject(padre), _nodo(nodo) {}

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::MouseButtonPress)
            return QObject::eventFilter(objeto, evento);
        // The filter sees presses meant for any widget of the application, so everything is
        // compared in global coordinates.
        const QPointF global = static_cast<QMouseEvent*>(evento)->globalPosition();
        FichaTiempoWidget* ficha = _nodo->_ficha;
        const bool enFicha = ficha && QRectF(ficha->mapToGlobal(QPoint()), ficha->size()).contains(global);
        // A press on the element must not close the card here: the element's own tap would then
        // find no card and open it again.
        const bool enElemento =
            _nodo->_anfitrion && _nodo->_enLienzo &&
            _nodo->_enLienzo->translated(_nodo->_anfitrion->mapToGlobal(QPoint())).contains(global);
        // _cerrar() deletes this very filter, so no member may be touched after the call.
        // Returning false lets the press go on to its target.
        if (!enFicha && !enElemento)
            _nodo->_cerrar();
        return false;
    }

private:
    // Not owned. The node deletes the filter in its destructor, so the pointer does not outlive
    // it.
    TiempoDiagrama* _nodo;
};

TiempoDiagrama::TiempoDiagrama(TiempoDiagramaEstado::Entradas entradas)
    : _estado(std::make_unique<TiempoDiagramaEstado>(std::move(entradas)))
{
    // The element is dereferenced here and in most methods without a check, so the inputs must
    // carry a non-null one.
    clave = _estado->entradas().elemento->id();
    tomaPuntero = _estado->fichaPermitida();
    // The state is both sender and context, so the connection goes away with it and the captured
    // node is not called afterwards. _repintar stays empty until a context supplies it.
    QObject::connect(_estado.get(), &TiempoDiagramaEstado::cambiado, _estado.get(), [this] {
        if (_repintar)
            _repintar();
    });
    // Permission is settled once, here, while the aspect is checked at every tap.
    if (_estado->fichaPermitida())
        toque = [this] {
            if (_conFicha())
                _alternar();
        };
}

TiempoDiagrama::~TiempoDiagrama()
{
    // The filter goes first because it holds a raw pointer to this node.
    delete _filtro.data();
    // The card lives in the window's widget tree, not in this node, so it has to be taken out
    // explicitly; here it goes without the closing animation.
    if (_ficha) {
        if (Overlay* capa = Overlay::de(_ficha))
            capa->quitar(_ficha);
        else
            _ficha->deleteLater();
    }
}

bool TiempoDiagrama::_conFicha() const
{
    const auto aspecto = _estado->entradas().elemento->aspecto();
    return _estado->fichaPermitida() &&
           (aspecto == AspectoTiempo::compacto || aspecto == AspectoTiempo::icono);
}

void TiempoDiagrama::_alternar()
{
    if (_ficha) {
        _cerrar();
        return;
    }
    // Without a paint on a host, or while there is no forecast, a tap has no effect.
    const auto& prevision = _estado->prevision();
    if (!_anfitrion || !_enLienzo || !prevision)
        return;
    Overlay* capa = Overlay::de(_anfitrion);
    if (!capa || !capa->navegador())
        return;
    QWidget* navegador = capa->navegador();
    // The stored rectangle is relative to the host; mapTo shifts it to the navigator's
    // coordinates, which requires the navigator to be an ancestor of the host.
    const QRectF aspecto = _enLienzo->translated(_anfitrion->mapTo(navegador, QPoint()));
    FichaTiempoWidget::Datos datos;
    datos.elemento = _estado->entradas().elemento;
    datos.prevision = *prevision;
    datos.avisos = _estado->avisos();
    // When the state gives no warnings, they are worked out from the forecast, so the card can
    // show some that the element itself does not paint.
    if (datos.avisos.isEmpty())
        datos.avisos = avisosTiempo(*prevision);
    // The card can outlast the node while it closes. The guarded pointer becomes null when the
    // state dies, and the callback then leaves the captured node alone.
    QPointer<TiempoDiagramaEstado> vivo(_estado.get());
    auto* ficha = new FichaTiempoWidget(
        std::move(datos),
        [this, vivo] {
            if (vivo)
                _cerrar();
        },
        navegador);
    _ficha = ficha;
    capa->insertar(ficha, Overlay::Ajuste::Libre);
    ficha->abrir(capa->tamano(), aspecto);
    // The state is the filter's parent, so the filter cannot outlive it; Qt drops a deleted filter
    // from the application.
    auto* filtro = new FiltroFuera(this, _estado.get());
    qApp->installEventFilter(filtro);
    _filtro = filtro;
}

void TiempoDiagrama::_cerrar()
{
    delete _filtro.data();
    // _ficha is emptied before the animation starts, so a second call does nothing more and a tap
    // during the closing opens a new card.
    FichaTiempoWidget* ficha = std::exchange(_ficha, nullptr);
    if (!ficha)
        return;
    // The callback captures only a guarded pointer to the card, not the node, so the animation can
    // finish after the node is gone.
    ficha->cerrar([ficha = QPointer<FichaTiempoWidget>(ficha)] {
        if (!ficha)
            return;
        if (Overlay* capa = Overlay::de(ficha))
            capa->quitar(ficha);
        else
            ficha->deleteLater();
    });
}

std::unique_ptr<NodoDiagrama> TiempoDiagrama::deMuestra(const PunteroElemento& elemento,
                                                        const ContextoDiagrama& contexto)
{
    // An element of another type gives a null node, which the caller has to handle.
    auto e = std::dynamic_pointer_cast<const ElementoTiempo>(elemento);
    if (!e)
        return nullptr;
    TiempoDiagramaEstado::Entradas entradas;
    entradas.elemento = std::move(e);
    entradas.muestra = true;
    auto nodo = std::make_unique<TiempoDiagrama>(std::move(entradas));
    // Both values are taken from the context at once, so the node can ask for repaints before its
    // first actualizar or pintar.
    nodo->_quieto = contexto.mediosEstaticos;
    nodo->_repintar = contexto.repintar;
    return nodo;
}

bool TiempoDiagrama::actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs)
{
    (void)ahoraMs;
    _repintar = contexto.repintar;
    _quieto = contexto.mediosEstaticos;
    return false;
}

// True in the one case where pintar draws something that depends on the time: no forecast, no
// error and motion allowed. It must stay in step with the branches there.
bool TiempoDiagrama::animado(qint64 ahoraMs) const
{
    (void)ahoraMs;
    // El indicador de carga gira.
    return !_quieto && !_estado->prevision() && !_estado->error();
}

std::optional<Qt::CursorShape> TiempoDiagrama::cursor(QPointF local) const
{
    (void)local;
    // The same condition as _conFicha, so the hand appears exactly where a tap may open the card.
    const auto aspecto = _estado->entradas().elemento->aspecto();
    if (_estado->fichaPermitida() && (aspecto == AspectoTiempo::compacto || aspecto == AspectoTiempo::icono))
        return Qt::PointingHandCursor;
    return std::nullopt;
}

void TiempoDiagrama::pintar(QPainter& p, const ContextoPintura& c)
{
    using namespace TiempoDiagramaInterno;
    if (c.diagrama) {
        _repintar = c.diagrama->repintar;
        _quieto = c.diagrama->mediosEstaticos;
    }
    // Dónde queda en el lienzo: de ahí parte la ficha.
    if (c.anfitrion && !c.vectorial()) {
        // The rectangle is divided by the host's pixel ratio: at a ratio of 2, a mapped left edge
        // of 300 is stored as 150. Paints without a host, or with vectorial() true, keep the last
        // position.
        const double dpr = c.anfitrion->devicePixelRatioF();
        const QRectF enDispositivo = p.transform().mapRect(QRectF(QPointF(), tamano()));
        _anfitrion = c.anfitrion;
        _enLienzo = QRectF(enDispositivo.topLeft() / dpr, enDispositivo.size() / dpr);
    }
    const TiempoDiagramaEstado& e = *_estado;
    const ElementoTiempo& elemento = *e.entradas().elemento;
    const EstiloTextoPintado estilo = estiloTextoDiagrama(elemento.estiloTexto());
    const double u = std::max(1.0, elemento.estiloTexto().tamano());
    // The factor multiplies the style's own opacity: a text colour at 0.5 gives 0.275.
    QColor tenue = estilo.color;
    tenue.setAlphaF(0.55f * tenue.alphaF());
    const QRectF caja(QPointF(), tamano());
    p.save();
    p.setClipRect(caja);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    if (!e.prevision()) {
        if (!e.error()) {
            // Indicador de carga: un arco que gira, 1,4u de ancho.
            const double d = 1.4 * u;
            const QRectF r(caja.center() - QPointF(d / 2, d / 2), QSizeF(d, d));
            QPen pluma(tenue, std::max(1.0, d / 10));
            pluma.setCapStyle(Qt::RoundCap);
            p.setPen(pluma);
            // One turn per second: 250 ms into the second gives 90 degrees. With _quieto the arc
            // stays at 0.
            const int giro = _quieto ? 0 : int((c.tiempoMs % 1000) * 360 / 1000);
            // The rectangle shrinks by d / 20, half the pen width, so the stroke stays inside its
            // square. Qt counts angles in sixteenths of a degree, and the negative start makes the
            // arc turn clockwise.
            p.drawArc(r.adjusted(d / 20, d / 20, -d / 20, -d / 20), -giro * 16, 270 * 16);
        } else {
            const QString texto = u"No se pudo leer el tiempo exterior"_s;
            const QFont f = fuenteDe(estilo, 0.8 * u);
            const double icono = 1.2 * u;
            const double hueco = 0.3 * u;
            const double ancho =
                std::min(caja.width() - icono - hueco, QFontMetricsF(f).horizontalAdvance(texto));
            // Icon, gap and text are centred as one group, using the width left to the text after
            // any cut.
            const double izquierda = caja.center().x() - (icono + hueco + ancho) / 2;
            IconosTiempo::sinTiempo.pintar(p, QRectF(izquierda, caja.center().y() - icono / 2, icono, icono),
                                           icono, tenue);
            p.setFont(f);
            p.setPen(tenue);
            p.drawText(QRectF(izquierda + icono + hueco, caja.top(), ancho, caja.height()),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(f).elidedText(texto, Qt::ElideRight, ancho));
        }
        p.restore();
        return;
    }

    // Hasta que lleguen sus aspectos: el lugar, la temperatura de ahora, el texto del símbolo, la lectura
    // interior y los avisos, dispuestos al ancho del elemento y reducidos (nunca ampliados) para caber en su
    // caja, arriba y al centro.
    const PrevisionTiempo& prevision = *e.prevision();
    const HoraTiempo& ahora = prevision.horaActual;
    const double margen = 0.4 * u;
    const double ancho = std::max(0.0, caja.width() - 2 * margen);
    const QString lugar = elemento.lugar().isEmpty() ? elemento.titulo() : elemento.lugar();
    const QString temperatura = ahora.temperatura ? gradosTexto(*ahora.temperatura) + u" °C"_s : u"—"_s;
    const QString descripcion = descripcionTiempo(ahora.simbolo);
    const auto interior = e.textoInterior();
    const QList<AvisoTiempo> avisos = e.avisos();
    const QFont fuenteLugar = fuenteDe(estilo, 0.7 * u);
    const QFont fuenteTemperatura = fuenteDe(estilo, 1.6 * u, true);
    const QFont fuenteDescripcion = fuenteDe(estilo, 0.8 * u);
    const QFont fuenteAviso = fuenteDe(estilo, 0.65 * u);
    const auto alto = [](const QFont& f) { return QFontMetricsF(f).height(); };
    // This sum has to mirror the drawing below, line by line with the same fonts and gaps; a line
    // added in only one of the two places would make the scale wrong.
    const double total = 2 * margen + (lugar.isEmpty() ? 0 : alto(fuenteLugar)) + alto(fuenteTemperatura) +
                         (descripcion.isEmpty() ? 0 : alto(fuenteDescripcion)) +
                         (interior ? alto(fuenteLugar) : 0) +
                         double(avisos.size()) * (0.2 * u + alto(fuenteAviso));
    // With a total of 100 in a box 80 high the scale is 0.8; content that fits keeps 1.
    const double escala = total > caja.height() && total > 0 ? caja.height() / total : 1.0;
    // Scaling also narrows the content, so it is shifted by half of the freed width: in a box 200
    // wide at 0.8, by 20.
    p.translate(caja.width() * (1 - escala) / 2, 0);
    p.scale(escala, escala);
    QPointF punto(margen, margen);
    if (!lugar.isEmpty())
        punto.ry() += linea(p, fuenteLugar, tenue, lugar, punto, ancho);
    punto.ry() += linea(p, fuenteTemperatura, estilo.color, temperatura, punto, ancho);
    if (!descripcion.isEmpty())
        punto.ry() += linea(p, fuenteDescripcion, estilo.color, descripcion, punto, ancho);
    if (interior) {
        const auto& referencia = elemento.interior();
        const QString nombre =
            referencia && !referencia->nombre().isEmpty() ? referencia->nombre() : u"Interior"_s;
        punto.ry() += linea(p, fuenteLugar, tenue, nombre + u": "_s + *interior, punto, ancho);
    }
    for (const AvisoTiempo& aviso : avisos) {
        punto.ry() += 0.2 * u;
        // The icon takes a square as high as the text line and the text starts 0.25u after it, so
        // that space is taken off the text's width.
        const double alto = QFontMetricsF(fuenteAviso).height();
        const QColor color = QColor::fromRgba(aviso.color);
        aviso.icono.pintar(p, QRectF(punto.x(), punto.y(), alto, alto), alto * 0.9, color);
        linea(p, fuenteAviso, estilo.color, aviso.texto, punto + QPointF(alto + 0.25 * u, 0),
              std::max(0.0, ancho - alto - 0.25 * u));
        punto.ry() += alto;
    }
    p.restore();
}
