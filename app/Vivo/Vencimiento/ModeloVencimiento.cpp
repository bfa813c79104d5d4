/*
 * Turns the dates of a card into the state of its guarantee and maintenance terms, and that state
 * into the Spanish texts shown for it. vencimientoDe chooses the phase and stores the instant in
 * the Vencimiento, so the time left and the fraction gone refer to the same moment as the phase.
 * restante keeps its sign, while the amounts are written from the absolute value and the phase
 * decides between past and future wording. The clock is not read here: the caller passes the
 * instant.
 */
#include "ModeloVencimiento.h"

#include "TokensVencimiento.h"

#include <array>
#include <cmath>
#include <cstdlib>

using namespace Qt::StringLiterals;
using std::chrono::microseconds;

namespace {

constexpr qint64 usDia = 86'400'000'000LL;
constexpr qint64 usHora = 3'600'000'000LL;
constexpr qint64 usMinuto = 60'000'000LL;

// La diferencia `b` − `a` en microsegundos (QDateTime guarda milisegundos).
microseconds diferencia(const QDateTime& a, const QDateTime& b)
{
    return microseconds(a.msecsTo(b) * 1000);
}

qint64 absoluto(microseconds d)
{
    return std::llabs(d.count());
}

} // namespace

QString etiquetaFaseVencimiento(FaseVencimiento fase)
{
    switch (fase) {
    case FaseVencimiento::vigente:
        return u"Vigente"_s;
    case FaseVencimiento::porVencer:
        return u"Vence pronto"_s;
    case FaseVencimiento::vencido:
        return u"Vencido"_s;
    case FaseVencimiento::pendiente:
        return u"Pendiente"_s;
    case FaseVencimiento::sinContrato:
        return u"Sin contrato"_s;
    }
    return {};
}

Vencimiento::Vencimiento(bool esGarantia, FaseVencimiento fase, std::optional<QDateTime> inicio,
                         std::optional<QDateTime> fin, std::optional<QDateTime> ahora)
    : _esGarantia(esGarantia), _fase(fase), _inicio(std::move(inicio)), _fin(std::move(fin)),
      _ahora(std::move(ahora))
{}

microseconds Vencimiento::restante() const
{
    if (!_fin || !_ahora)
        return microseconds(0);
    return diferencia(*_ahora, *_fin);
}

double Vencimiento::transcurrido() const
{
    if (!_inicio || !_fin || !_ahora)
        return 0.0;
    const qint64 total = _inicio->secsTo(*_fin);
    // A term with no length or with its dates reversed counts as used up, which also avoids
    // dividing by zero. Otherwise 100 days gone out of 400 give 0.25, and an instant before the
    // start is clamped to 0.
    if (total <= 0)
        return 1.0;
    const qint64 pasado = _inicio->secsTo(*_ahora);
    return std::clamp(static_cast<double>(pasado) / static_cast<double>(total), 0.0, 1.0);
}

QColor Vencimiento::color() const
{
    switch (_fase) {
    case FaseVencimiento::vigente:
        return QColor::fromRgba(TokensVencimiento::vigente);
    case FaseVencimiento::porVencer:
        return QColor::fromRgba(TokensVencimiento::porVencer);
    case FaseVencimiento::vencido:
        return QColor::fromRgba(TokensVencimiento::vencido);
    case FaseVencimiento::pendiente:
    case FaseVencimiento::sinContrato:
        break;
    }
    return QColor::fromRgba(TokensVencimiento::sinFechas);
}

QString Vencimiento::nombre() const
{
    return _esGarantia ? u"Garantía"_s : u"Mantenimiento"_s;
}

Vencimiento vencimientoDe(const Tarjeta& tarjeta, const QDateTime& ahora, int diasAviso, bool esGarantia)
{
    // The missing contract is checked before the pending renewal, so a card with both shows no
    // contract. The guarantee does not go through this test.
    if (!esGarantia && !tarjeta.mantenimientoactivado())
        return Vencimiento(false, FaseVencimiento::sinContrato);
    if (esGarantia ? tarjeta.puestaenmarchapendiente() : tarjeta.renovacionpendiente())
        return Vencimiento(esGarantia, FaseVencimiento::pendiente);
    const QDateTime inicio = esGarantia ? tarjeta.puestaenmarcha() : tarjeta.renovacion();
    const QDateTime fin = esGarantia ? tarjeta.finGarantia() : tarjeta.finMantenimiento();
    const qint64 r = diferencia(ahora, fin).count();
    FaseVencimiento fase = FaseVencimiento::porVencer;
    // Both limits belong to porVencer. With 30 days of notice, exactly 30 days left is porVencer
    // and one millisecond more is vigente; exactly 0 left is porVencer and one millisecond past is
    // vencido.
    if (r < 0)
        fase = FaseVencimiento::vencido;
    else if (r > static_cast<qint64>(diasAviso) * usDia)
        fase = FaseVencimiento::vigente;
    return Vencimiento(esGarantia, fase, inicio, fin, ahora);
}

QList<Vencimiento> vencimientosDe(const Tarjeta& tarjeta, QueVence que, const QDateTime& ahora, int diasAviso)
{
    QList<Vencimiento> r;
    // With ambos neither condition excludes and the list has two entries. The drawing counts on
    // getting one or two.
    if (que != QueVence::mantenimiento)
        r.append(vencimientoDe(tarjeta, ahora, diasAviso, true));
    if (que != QueVence::garantia)
        r.append(vencimientoDe(tarjeta, ahora, diasAviso, false));
    return r;
}

std::pair<qint64, QString> cantidadRestante(microseconds restante)
{
    const qint64 a = absoluto(restante);
    // Only the largest unit is kept and the rest is dropped, without rounding: 1 day and 23 hours
    // gives "1 día".
    if (const qint64 dias = a / usDia; dias >= 1)
        return {dias, dias == 1 ? u"día"_s : u"días"_s};
    if (const qint64 horas = a / usHora; horas >= 1)
        return {horas, horas == 1 ? u"hora"_s : u"horas"_s};
    qint64 minutos = a / usMinuto;
    // What expired 20 seconds ago reads 1 minute and not 0. With 20 seconds still to go it does
    // read 0 minutes.
    if (restante.count() < 0)
        minutos = std::max<qint64>(minutos, 1);
    return {minutos, minutos == 1 ? u"minuto"_s : u"minutos"_s};
}

std::optional<QString> restanteEnMeses(microseconds restante)
{
    const qint64 dias = absoluto(restante) / usDia;
    if (dias < 60)
        return std::nullopt;
    // With 429 days, 14 months take 426.125 and the 2.875 left round to 3 days. With 61 days the
    // rest is 0.125, which rounds to 0, and only the 2 months are written. With 60 days it gives 1
    // month and 30 days.
    const auto meses = static_cast<qint64>(static_cast<double>(dias) / 30.4375);
    const auto resto =
        static_cast<qint64>(std::round(static_cast<double>(dias) - static_cast<double>(meses) * 30.4375));
    const QString parteMeses = meses == 1 ? u"1 mes"_s : QString::number(meses) + u" meses"_s;
    if (resto == 0)
        return u"≈ "_s + parteMeses;
    return u"≈ "_s + parteMeses + u" y "_s + QString::number(resto) + (resto == 1 ? u" día"_s : u" días"_s);
}

QString fechaCorta(const QDateTime& fecha)
{
    static const std::array<QString, 12> meses{u"ene"_s, u"feb"_s, u"mar"_s, u"abr"_s, u"may"_s, u"jun"_s,
                                               u"jul"_s, u"ago"_s, u"sep"_s, u"oct"_s, u"nov"_s, u"dic"_s};
    // The date has to be valid: month() is 0 on an invalid one and at() would throw. The day is
    // taken after converting to local time, so one instant can read as different days in different
    // time zones.
    const QDate d = fecha.toLocalTime().date();
    return QString::number(d.day()) + u' ' + meses.at(static_cast<size_t>(d.month() - 1)) + u' ' +
           QString::number(d.year());
}

QString textoFecha(const Vencimiento& v)
{
    if (!v.fin())
        return {};
    return (v.fase() == FaseVencimiento::vencido ? u"Venció el "_s : u"Vence el "_s) + fechaCorta(*v.fin());
}

QString tituloVencimiento(const Vencimiento& v, const ElementoVencimiento& elemento)
{
    const QString propio = elemento.titulo().trimmed();
    // With both terms on view the element's title would name the two alike, so each one goes by
    // its own name.
    if (!propio.isEmpty() && elemento.que() != QueVence::ambos)
        return propio;
    return v.nombre();
}

QString etiquetaVencimiento(const Vencimiento& v)
{
    // "Garantía" is feminine, so the common label "Vencido" would not agree with it.
    if (v.esGarantia() && v.fase() == FaseVencimiento::vencido)
        return u"Vencida"_s;
    return etiquetaFaseVencimiento(v.fase());
}

QString mensajeEspera(const Vencimiento& v)
{
    if (v.fase() == FaseVencimiento::pendiente)
        return v.esGarantia() ? u"Puesta en marcha pendiente de asignar"_s
                              : u"Renovación pendiente de asignar"_s;
    if (v.fase() == FaseVencimiento::sinContrato)
        return u"Sin contrato de mantenimiento"_s;
    return {};
}

Tarjeta tarjetaDeMuestra(const QDateTime& ahora)
{
    Tarjeta::Campos c;
    c.nombre = u"Instalación de ejemplo"_s;
    // The offsets hang from ahora, so a preview shows the same time left whenever it is opened.
    // They are 300 days and 5 hours for the guarantee and 342 days and 7 hours for the
    // maintenance.
    c.puestaenmarcha = ahora.addSecs(-25'938'000);
    c.renovacion = ahora.addSecs(-29'574'000);
    c.activaciondravium = ahora;
    c.garantiaanterior = true;
    c.mantenimientoanterior = true;
    c.mantenimientoactivado = true;
    c.puestaenmarchapendiente = false;
    c.renovacionpendiente = false;
    c.baja = false;
    return Tarjeta(std::move(c));
}
