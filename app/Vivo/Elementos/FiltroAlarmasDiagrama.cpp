/*
 * Decides which alarms a diagram's history shows and how their texts read, as free functions that
 * keep no state. The starting severities feed the selection that the filter receives later, and an
 * empty selection there means no severity limit. Sample alarms are built from a fixed table around
 * a given time, so the same input gives the same rows. The duration and detail functions prepare
 * the texts of a single row.
 */
#include "FiltroAlarmasDiagrama.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace FiltroAlarmasDiagramaInterno {

// The identifier decides whenever the alarm has one, even if the names match. The name is
// compared, exactly, only for alarms without an identifier.
bool delEquipo(const Alarma& a, const EquipoAlarmas& e)
{
    if (a.controlUuid)
        return *a.controlUuid == e.controlUuid;
    return a.nombreControl == e.equipo;
}

} // namespace FiltroAlarmasDiagramaInterno

QSet<SeveridadAlarma> severidadesAlarmasIniciales(const ElementoAlarmas& elemento,
                                                  const PoliticaAlarmas& politica)
{
    const QList<SeveridadAlarma> visibles = politica.severidadesVisibles();
    QSet<SeveridadAlarma> r;
    // An element that names no severities gets every one the policy shows. Named ones outside the
    // policy are dropped, so the result can be empty.
    if (elemento.severidades().isEmpty()) {
        for (SeveridadAlarma s : visibles)
            r.insert(s);
        return r;
    }
    for (const QString& codigo : elemento.severidades()) {
        const SeveridadAlarma s = SeveridadAlarma::desdeCloud(codigo);
        if (visibles.contains(s))
            r.insert(s);
    }
    return r;
}

QList<Alarma> filtrarAlarmasDiagrama(const QList<Alarma>& alarmas, const std::optional<QDateTime>& desde,
                                     const ElementoAlarmas& elemento, const QSet<SeveridadAlarma>& seleccion,
                                     const PoliticaAlarmas& politica)
{
    const QList<EquipoAlarmas> equipos = elemento.equipos();
    // Without a control on the element, alarms from any device pass.
    const bool conEquipo = elemento.controlUuid().has_value();
    QList<Alarma> r;
    for (const Alarma& a : politica.filtrar(alarmas)) {
        if (a.silenciada())
            continue;
        if (conEquipo && std::none_of(equipos.cbegin(), equipos.cend(), [&](const EquipoAlarmas& e) {
                return FiltroAlarmasDiagramaInterno::delEquipo(a, e);
            }))
            continue;
        // An empty selection lets every severity through, instead of hiding them all.
        if (!seleccion.isEmpty() && !seleccion.contains(a.severidad))
            continue;
        if (elemento.soloEnCurso() && !a.abierta())
            continue;
        // Open alarms stay however old they are. For closed ones the start counts, not the end:
        // with a limit of 10:00, an alarm from 09:00 to 11:00 is left out, and so is one without a
        // start.
        if (desde && !a.abierta() && (!a.inicio || *a.inicio < *desde))
            continue;
        r.append(a);
    }
    // Two alarms without a start compare as equal, which keeps the ordering valid for the sort.
    // Being stable, it leaves ties in the order they arrived.
    std::stable_sort(r.begin(), r.end(), [](const Alarma& a, const Alarma& b) {
        if (a.inicio && b.inicio)
            return *a.inicio > *b.inicio;
        return a.inicio.has_value() && !b.inicio.has_value();
    });
    return r;
}

QList<Alarma> alarmasMuestraDiagrama(const ElementoAlarmas& elemento, const QDateTime& ahora)
{
    struct Fila
    {
        const char16_t* id;
        const char16_t* mensaje;
        SeveridadAlarma::Valor severidad;
        qint64 haceMin;
        // Empty for an alarm that is still open.
        std::optional<qint64> duracionMin;
    };
    static constexpr std::array<Fila, 4> filas = {{
        {u"1", u"Alta presión de impulsión", SeveridadAlarma::critica, 25, std::nullopt},
        {u"2", u"Temperatura de retorno alta", SeveridadAlarma::alta, qint64{5} * 60, 40},
        {u"3", u"Filtro sucio", SeveridadAlarma::media, qint64{24} * 60, qint64{3} * 60},
        {u"4", u"Puerta de cuadro abierta", SeveridadAlarma::baja, qint64{3} * 24 * 60, 8},
    }};
    QList<EquipoAlarmas> equipos = elemento.equipos();
    // Guarantees at least one device, since the modulo below would otherwise divide by zero. With
    // two devices, rows 1 and 3 go to the first and rows 2 and 4 to the second.
    if (equipos.isEmpty())
        equipos.append({QString(), u"Equipo de ejemplo"_s});
    const QDateTime base = ahora.toUTC();
    QList<Alarma> r;
    for (std::size_t i = 0; i < filas.size(); ++i) {
        const Fila& f = filas[i];
        const EquipoAlarmas& e = equipos[static_cast<qsizetype>(i) % equipos.size()];
        Alarma a;
        a.id = QString::fromUtf16(f.id);
        a.mensaje = QString::fromUtf16(f.mensaje);
        a.severidad = f.severidad;
        a.tipo = TipoAlarma::parametro;
        a.nombreControl = e.equipo.trimmed().isEmpty() ? u"Equipo de ejemplo"_s : e.equipo;
        a.nombreDispositivo = QString();
        a.descripcionParametro = QString();
        // Left unset when blank, so that delEquipo compares by name instead of by an empty
        // identifier.
        if (!e.controlUuid.trimmed().isEmpty())
            a.controlUuid = e.controlUuid;
        // Minutes become seconds. The second row starts 300 minutes before the base and lasts 40,
        // so it ends 260 minutes before it.
        a.inicio = base.addSecs(-f.haceMin * 60);
        if (f.duracionMin)
            a.fin = a.inicio->addSecs(*f.duracionMin * 60);
        a.estado = f.duracionMin ? EstadoAlarma::parada : EstadoAlarma::activa;
        r.append(a);
    }
    return r;
}

std::optional<qint64> duracionAlarmaDiagrama(const Alarma& alarma)
{
    if (!alarma.inicio || !alarma.fin)
        return std::nullopt;
    // An end earlier than the start gives 0, not a negative duration.
    return std::max<qint64>(0, alarma.inicio->secsTo(*alarma.fin));
}

QString textoDuracionAlarmaDiagrama(qint64 segundos)
{
    // Each unit is truncated from the one before. 5400 s are 90 min, shown as 1 h 30 min; 93600 s
    // are 26 h, shown as 1 d 2 h; and 59 s give 0 min.
    const qint64 minutos = segundos / 60;
    const qint64 horas = minutos / 60;
    if (horas < 1)
        return QString::number(minutos) + u" min"_s;
    const qint64 dias = horas / 24;
    if (dias < 1)
        return QString::number(horas) + u" h "_s + QString::number(minutos % 60) + u" min"_s;
    return QString::number(dias) + u" d "_s + QString::number(horas % 24) + u" h"_s;
}

QString detalleFilaAlarma(const Alarma& alarma, const ElementoAlarmas& elemento)
{
    QStringList partes;
    // The control name is left out only with exactly one device, where it would repeat on each
    // row. With none configured, alarms can come from several.
    if (elemento.equipos().size() != 1 && !alarma.nombreControl.trimmed().isEmpty())
        partes.append(alarma.nombreControl);
    const QString descripcion = alarma.descripcionParametro.trimmed();
    if (!descripcion.isEmpty() && alarma.descripcionParametro != alarma.mensaje)
        partes.append(alarma.descripcionParametro);
    return partes.join(u" · "_s);
}
