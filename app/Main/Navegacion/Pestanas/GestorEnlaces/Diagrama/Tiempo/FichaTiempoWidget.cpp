/*
 * Paints a weather card by hand: current conditions, next hours, next days, warnings and update
 * time. Opening sizes and places the card from its content height and runs the animation forwards;
 * closing runs it backwards and reports the end through a callback. Each animation change asks for
 * a repaint, which derives scale and opacity from it. The height is computed separately from the
 * painting with the same measures, so a layout change has to be made in both altoContenido and
 * pintarContenido.
 */
#include "FichaTiempoWidget.h"

#include "Diagrama/Tiempo/TextosTiempo.h"
#include "Main/Dravium/ZonaHorariaCloud.h"
#include "Main/Shell/IconoMaterial.h"
#include "Main/Shell/Tokens.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <QCoroTask>

#include <cmath>

using namespace Qt::StringLiterals;

namespace FichaTiempoWidgetInterno {

constexpr double margen = 16;
// Height of one line of hours, days or warnings.
constexpr double fila = 22;

QFont fuente(double px, bool negrita = false)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px,
                           negrita ? QFont::Bold : QFont::Normal);
}

QString temperatura(const std::optional<double>& t)
{
    return t ? gradosTexto(*t) + u"°"_s : u"—"_s;
}

// The parameters are taken by value because they must survive the suspension. If the animation is
// already gone, the callback runs at once instead of being lost.
QCoro::Task<> alAcabar(QPointer<Animacion> anim, std::function<void()> hecho)
{
    if (anim)
        co_await anim->esperarFin();
    if (hecho)
        hecho();
}

} // namespace FichaTiempoWidgetInterno

FichaTiempoWidget::FichaTiempoWidget(Datos datos, std::function<void()> alCerrar, QWidget* padre)
    : QWidget(padre), _datos(std::move(datos)), _alCerrar(std::move(alCerrar))
{
    setObjectName(u"fichaTiempo"_s);
    setAttribute(Qt::WA_TranslucentBackground);
    _anim = new Animacion(std::chrono::milliseconds(240), this);
    // Closing is quicker than opening: 150 ms against 240.
    _anim->setDuracionInversa(std::chrono::milliseconds(150));
    _anim->setCurva(Curva::salidaAtras());
    _anim->setCurvaInversa(Curva::entradaCubica());
    connect(_anim, &Animacion::cambiado, this, [this] { update(); });
}

FichaTiempoWidget::~FichaTiempoWidget() = default;

double FichaTiempoWidget::altoContenido() const
{
    using namespace FichaTiempoWidgetInterno;
    const int horas = std::min<int>(12, int(_datos.prevision.horas.size()));
    // Follows the blocks of pintarContenido in order. With 12 hours, 5 days and no warnings: 16 +
    // 28 + 44 + 24 + 132 + 24 + 110 + 28 + 16 = 422. Hours go two to a row, so an odd count rounds
    // up: 5 hours take 3 rows.
    return margen + 28 + 44 + 24 + fila * std::ceil(horas / 2.0) +
           (_datos.prevision.dias.isEmpty() ? 0 : 24) + fila * double(_datos.prevision.dias.size()) +
           (_datos.avisos.isEmpty() ? 0 : 8) + fila * double(_datos.avisos.size()) + 28 + margen;
}

QRectF FichaTiempoWidget::zonaCerrar() const
{
    return QRectF(width() - 40, 8, 32, 32);
}

void FichaTiempoWidget::abrir(QSizeF ventana, const QRectF& aspecto)
{
    // Stored, not just used here, because paintEvent needs to know on which side of the element
    // the card lies.
    _colocacion = DetalleTiempo::_ficha(ventana, aspecto);
    setGeometry(_colocacion.rect(altoContenido()).toAlignedRect());
    show();
    raise();
    _anim->adelante(0.0);
}

// The card is neither hidden nor destroyed here; hecho tells the caller that the closing animation
// has ended.
void FichaTiempoWidget::cerrar(std::function<void()> hecho)
{
    _anim->atras();
    FichaTiempoWidgetInterno::alAcabar(QPointer<Animacion>(_anim), std::move(hecho));
}

void FichaTiempoWidget::wheelEvent(QWheelEvent* evento)
{
    // Scrolling exists only when the content is taller than the card: 422 of content in 300 of
    // height allows up to 122, and a card that fits allows 0.
    const double maximo = std::max(0.0, altoContenido() - height());
    // A usual wheel notch is 120 units, so it moves 60 pixels; turning up is positive and reduces
    // the offset.
    _desplazamiento = std::clamp(_desplazamiento - evento->angleDelta().y() / 2.0, 0.0, maximo);
    update();
    evento->accept();
}

void FichaTiempoWidget::mousePressEvent(QMouseEvent* evento)
{
    // Accepted wherever it falls, so a click on the card doesn't pass on to the parent widget.
    evento->accept();
    if (zonaCerrar().contains(evento->position()) && _alCerrar)
        _alCerrar();
}

void FichaTiempoWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Crece desde el lado del elemento: el centro de arriba si va debajo, el de abajo si va encima.
    const double t = _anim->valorCurvado();
    // The opening curve overshoots, so t can pass 1 for a moment: 1.1 gives a scale of 1.01.
    // Opacity uses the uncurved value instead.
    const double escala = 0.9 + 0.1 * t;
    const QPointF ancla(width() / 2.0, _colocacion.debajo ? 0.0 : double(height()));
    p.setOpacity(std::clamp(_anim->valor(), 0.0, 1.0));
    // Moving to the anchor, scaling and moving back keeps that point fixed while the rest grows.
    p.translate(ancla);
    p.scale(escala, escala);
    p.translate(-ancla);
    const QRectF caja = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.setPen(QPen(QColor::fromRgba(Tokens::bordeClaro), 1));
    p.setBrush(QColor::fromRgba(Tokens::blanco));
    p.drawRoundedRect(caja, 14, 14);
    QPainterPath recorte;
    recorte.addRoundedRect(caja, 14, 14);
    // Set before the scroll translation, so the clip stays with the frame while the content moves
    // beneath it.
    p.setClipPath(recorte);
    p.translate(0, -_desplazamiento);
    pintarContenido(p);
}

void FichaTiempoWidget::pintarContenido(QPainter& p) const
{
    using namespace FichaTiempoWidgetInterno;
    // Needs _datos.elemento to point to an element.
    const ElementoTiempo& e = *_datos.elemento;
    const PrevisionTiempo& pr = _datos.prevision;
    const QColor fuerte = QColor::fromRgba(Tokens::textoCasiNegro);
    const QColor suave = QColor::fromRgba(Tokens::textoGrisCalido);
    const double ancho = width() - 2 * margen;
    double y = margen;

    const QString lugar = e.lugar().isEmpty() ? e.titulo() : e.lugar();
    p.setFont(fuente(16, true));
    p.setPen(fuerte);
    // Leaves 36 pixels free on the right for the close icon.
    p.drawText(QRectF(margen, y, ancho - 36, 24), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(lugar, Qt::ElideRight, int(ancho - 36)));
    Iconos::cerrar.pintar(p, zonaCerrar(), 20, QColor::fromRgba(Tokens::tintaGris));
    y += 28;

    const HoraTiempo& ahora = pr.horaActual;
    p.setFont(fuente(30, true));
    p.drawText(QRectF(margen, y, ancho, 40), Qt::AlignLeft | Qt::AlignVCenter,
               ahora.temperatura ? gradosTexto(*ahora.temperatura) + u" °C"_s : u"—"_s);
    QStringList detalle{descripcionTiempo(ahora.simbolo)};
    if (ahora.humedad)
        detalle << u"Humedad "_s + gradosTexto(*ahora.humedad) + u" %"_s;
    // The factor 3.6 turns m/s into km/h: 5 is shown as 18. The direction is added only when
    // known.
    if (ahora.viento)
        detalle << u"Viento "_s + gradosTexto(*ahora.viento * 3.6) + u" km/h"_s +
                       (ahora.direccionViento ? u" "_s + rumboViento(*ahora.direccionViento) : QString());
    p.setFont(fuente(12));
    p.setPen(suave);
    p.drawText(QRectF(margen + 110, y, ancho - 110, 40), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               detalle.join(u" · "_s));
    y += 44;

    p.setFont(fuente(12, true));
    p.setPen(fuerte);
    p.drawText(QRectF(margen, y, ancho, 20), Qt::AlignLeft | Qt::AlignVCenter, u"Próximas horas"_s);
    y += 24;
    p.setFont(fuente(12));
    const int horas = std::min<int>(12, int(pr.horas.size()));
    for (int i = 0; i < horas; ++i) {
        const HoraTiempo& h = pr.horas[i];
        // Fills by rows: i = 5 goes to the right column, third row, 44 pixels down.
        const double x = margen + (i % 2) * ancho / 2;
        const double fy = y + std::floor(i / 2.0) * fila;
        p.setPen(suave);
        p.drawText(QRectF(x, fy, 40, fila), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(enZonaCloud(h.hora).time().hour()) + u" h"_s);
        p.setPen(fuerte);
        p.drawText(QRectF(x + 40, fy, 36, fila), Qt::AlignLeft | Qt::AlignVCenter,
                   temperatura(h.temperatura));
        const double libre = ancho / 2 - 40 - 36 - 8;
        p.setPen(suave);
        p.drawText(QRectF(x + 76, fy, libre, fila), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(descripcionTiempo(h.simbolo), Qt::ElideRight, int(libre)));
    }
    y += fila * std::ceil(horas / 2.0);

    if (!pr.dias.isEmpty()) {
        p.setFont(fuente(12, true));
        p.drawText(QRectF(margen, y, ancho, 20), Qt::AlignLeft | Qt::AlignVCenter, u"Próximos días"_s);
        y += 24;
        p.setFont(fuente(12));
        // Fixed to Spanish, so day names don't depend on the system language.
        const QLocale es(QLocale::Spanish, QLocale::Spain);
        for (const DiaTiempo& d : pr.dias) {
            p.setPen(suave);
            p.drawText(QRectF(margen, y, 110, fila), Qt::AlignLeft | Qt::AlignVCenter,
                       es.toString(d.fecha, u"ddd d"_s));
            p.setPen(fuerte);
            p.drawText(QRectF(margen + 110, y, ancho - 110, fila), Qt::AlignLeft | Qt::AlignVCenter,
                       temperatura(d.minima) + u" / "_s + temperatura(d.maxima) + u"  "_s +
                           descripcionTiempo(d.simbolo));
            y += fila;
        }
    }
    if (!_datos.avisos.isEmpty()) {
        y += 8;
        for (const AvisoTiempo& a : _datos.avisos) {
            a.icono.pintar(p, QRectF(margen, y + 2, 18, 18), 16, QColor::fromRgba(a.color));
            p.setPen(fuerte);
            p.drawText(QRectF(margen + 24, y, ancho - 24, fila), Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(a.texto, Qt::ElideRight, int(ancho - 24)));
            y += fila;
        }
    }
    if (pr.actualizada) {
        // These 6 pixels plus the 20 of the text fit in the 28 that altoContenido reserves whether
        // or not there is an update time.
        y += 6;
        p.setFont(fuente(11));
        p.setPen(suave);
        p.drawText(QRectF(margen, y, ancho, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   u"Actualizado a las "_s + enZonaCloud(*pr.actualizada).toString(u"H:mm"_s));
    }
}
