/*
 * Turns an alarm into the texts and colours its views share, and paints the severity pill and dot.
 * The free functions keep no state; those for dates go through one formatter, and the duration is
 * calculated first and worded separately, so a caller can use either step. The pill measures and
 * paints with the same font and padding helpers, which keeps its size in step with its text. The
 * dot derives its scale and opacity from one looping animation that runs just while it pulses.
 */
#include "EstilosAlarmas.h"

#include "Dravium/ZonaHorariaCloud.h"
#include "Kit/Tokens.h"
#include "Main/Compartido/TokensAlarmas.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "TokensAlarmasActividad.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace EstilosAlarmasInterno {

// A missing instant and an invalid one both give a dash. The conversion to the cloud's zone comes
// before formatting, and the locale is fixed, so the text does not depend on the computer's zone
// or language.
QString formatear(const std::optional<QDateTime>& instante, const QString& patron)
{
    if (!instante || !instante->isValid())
        return u"—"_s;
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(enZonaCloud(*instante), patron);
}

bool vacio(const QString& texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() || t == u"—"_s;
}

QFont fuenteBadge(bool compacto)
{
    return Tokens::fuente(compacto ? 10 : 11, 700);
}

QMargins rellenoBadge(bool compacto)
{
    return compacto ? QMargins(8, 3, 8, 3) : QMargins(10, 4, 10, 4);
}

} // namespace EstilosAlarmasInterno

namespace EstilosAlarmas {

std::optional<Duracion> duracion(const Alarma& alarma)
{
    if (!alarma.inicio)
        return std::nullopt;
    // An open alarm is measured against the application's clock, so the result grows with each
    // call. secsTo compares instants, so the zones of the two dates do not affect it.
    const QDateTime fin = alarma.fin ? *alarma.fin : Reloj::actual().ahora().toUTC();
    return Duracion(alarma.inicio->secsTo(fin));
}

// Picks the unit by size and drops what is left over: 59 s gives "0 min", 5400 s "1 h 30 min",
// 7200 s "2 h", 86399 s "23 h 59 min" and 90000 s (25 hours) "1 d".
QString duracionTexto(std::optional<Duracion> d)
{
    if (!d)
        return u"—"_s;
    const qint64 minutos = d->count() / 60;
    if (minutos < 60)
        return QString::number(minutos) + u" min"_s;
    const qint64 horas = d->count() / 3600;
    if (horas > 23)
        return QString::number(d->count() / 86400) + u" d"_s;
    const qint64 resto = minutos % 60;
    if (resto == 0)
        return QString::number(horas) + u" h"_s;
    return QString::number(horas) + u" h "_s + QString::number(resto) + u" min"_s;
}

QString desdeTexto(std::optional<Duracion> d)
{
    // Empty instead of a dash, so the result never reads "hace —".
    if (!d)
        return {};
    return u"hace "_s + duracionTexto(d);
}

QString origenAlarma(const Alarma& alarma)
{
    QStringList partes;
    for (const QString& candidato : {alarma.nombreDispositivo, alarma.nombreControl})
        if (!EstilosAlarmasInterno::vacio(candidato))
            partes.append(candidato);
    // A parameter equal to the message would repeat what is already shown as the alarm's text, so
    // it is left out; the comparison is exact, including case and spaces.
    if (alarma.descripcionParametro != alarma.mensaje &&
        !EstilosAlarmasInterno::vacio(alarma.descripcionParametro))
        partes.append(alarma.descripcionParametro);
    if (partes.isEmpty())
        return u"—"_s;
    return partes.join(u" · "_s);
}

QString fechaHoraLarga(const std::optional<QDateTime>& instante)
{
    return EstilosAlarmasInterno::formatear(instante, u"dd/MM/yyyy HH:mm:ss"_s);
}

QString fechaHoraCorta(const std::optional<QDateTime>& instante)
{
    return EstilosAlarmasInterno::formatear(instante, u"dd/MM HH:mm"_s);
}

QColor colorEstado(const Alarma& alarma)
{
    return QColor::fromRgba(alarma.abierta() ? TokensAlarmas::critica : TokensAlarmasActividad::resuelta);
}

// Once closed, the alarm's own state label is ignored.
QString textoEstado(const Alarma& alarma)
{
    return alarma.abierta() ? alarma.estado.etiqueta() : u"Resuelta"_s;
}

} // namespace EstilosAlarmas

BadgeSeveridad::BadgeSeveridad(SeveridadAlarma severidad, bool compacto, QWidget* padre)
    : QWidget(padre), _severidad(severidad), _compacto(compacto)
{
    // Maximum lets a layout squeeze the pill below its hint but not stretch it; the height stays
    // fixed.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setToolTip(severidad.etiqueta());
}

QSize BadgeSeveridad::sizeHint() const
{
    const QFontMetricsF fm(EstilosAlarmasInterno::fuenteBadge(_compacto));
    const QMargins m = EstilosAlarmasInterno::rellenoBadge(_compacto);
    // Rounded up, since cutting off a fraction of a pixel would be enough to elide a label that
    // should fit.
    return {static_cast<int>(std::ceil(fm.horizontalAdvance(_severidad.etiqueta()))) + m.left() + m.right(),
            static_cast<int>(std::ceil(fm.height())) + m.top() + m.bottom()};
}

// Lets a narrow row shrink the pill down to twice its height: a hint of 70 × 20 can go down to 40
// × 20, while one of 30 × 20 stays whole. The painting then elides the label.
QSize BadgeSeveridad::minimumSizeHint() const
{
    const QSize s = sizeHint();
    return {std::min(s.width(), s.height() * 2), s.height()};
}

void BadgeSeveridad::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = colorSeveridad(_severidad);
    QColor relleno = color;
    relleno.setAlphaF(0.10F);
    const QRectF caja(rect());
    // Half the height gives fully round ends; the cap of 12 takes over from 24 px of height.
    const double radio = std::min(12.0, caja.height() / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(relleno);
    p.drawRoundedRect(caja, radio, radio);
    p.setFont(EstilosAlarmasInterno::fuenteBadge(_compacto));
    p.setPen(color);
    const QRectF texto = caja.marginsRemoved(QMarginsF(EstilosAlarmasInterno::rellenoBadge(_compacto)));
    p.drawText(texto, Qt::AlignCenter,
               QFontMetricsF(p.font()).elidedText(_severidad.etiqueta(), Qt::ElideRight, texto.width()));
}

BadgeSeveridad* badgeSeveridad(SeveridadAlarma severidad, bool compacto, QWidget* padre)
{
    return new BadgeSeveridad(severidad, compacto, padre);
}

// The size is fixed from `_tamano`, already initialised. `_pulsando` starts as false, so passing
// false leaves the animation untouched and passing true starts it.
PuntoSeveridad::PuntoSeveridad(SeveridadAlarma severidad, double tamano, bool pulsando, QWidget* padre)
    : QWidget(padre), _severidad(severidad), _tamano(tamano), _pulso(new Animacion(mediaRespiracion, this))
{
    _pulso->setCurva(Curva::entradaSalida());
    _pulso->setCurvaInversa(Curva::entradaSalida());
    connect(_pulso, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    setFixedSize(sizeHint());
    setPulsando(pulsando);
}

void PuntoSeveridad::setPulsando(bool pulsando)
{
    if (pulsando == _pulsando)
        return;
    _pulsando = pulsando;
    if (pulsando) {
        _pulso->repetir(true);
    } else {
        // Stopped before the reset to 0, so that the next pulse begins from the smallest scale.
        _pulso->detener();
        _pulso->setValor(0);
    }
    update();
}

// Runs from 0.8 to 1.15 as the curve goes from 0 to 1; a still dot is painted at exactly 1.
double PuntoSeveridad::escala() const
{
    if (!_pulsando)
        return 1.0;
    return 0.8 + 0.35 * Curva::entradaSalida()(_pulso->valor());
}

double PuntoSeveridad::opacidad() const
{
    if (!_pulsando)
        return 1.0;
    return 0.55 + 0.45 * Curva::entradaSalida()(_pulso->valor());
}

// A dot of 10 reserves 12 px (11.5 rounded up), fixed for the whole pulse, so the layout around it
// does not move.
QSize PuntoSeveridad::sizeHint() const
{
    // Cabe la escala máxima (1,15) sin recortar.
    const int lado = static_cast<int>(std::ceil(_tamano * 1.15));
    return {lado, lado};
}

void PuntoSeveridad::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacidad());
    const double r = _tamano * escala() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(colorSeveridad(_severidad));
    p.drawEllipse(QRectF(rect()).center(), r, r);
}
