/*
 * Turns dates, counts and the state of a sent form into the Spanish text, colours, icons and style
 * sheets that a screen shows. Every function works from its arguments alone, keeps no state and
 * can be called in any order. fechaRelativa falls back on formatearFecha once an age is too old to
 * be told in words.
 */
#include "PiezasPendientes.h"

#include "FormulariosPendientesRepositorio.h"
#include "TokensRecividosEnviados.h"

using namespace Qt::StringLiterals;

namespace PiezasPendientes {

QString formatearFecha(const QDateTime& fecha)
{
    return fecha.toLocalTime().toString(u"dd/MM/yyyy  HH:mm"_s);
}

QString fechaRelativa(const QDateTime& creada, const QDateTime& ahora)
{
    // Una fecha por delante del reloj local (otro reloj la escribió) es de ahora mismo, no de hace -N.
    const qint64 segundos = std::max<qint64>(0, creada.secsTo(ahora));
    // Each division drops the remainder, so an age is rounded down: 59 seconds give "Hace 0 min"
    // and 119 minutes give "Hace 1 h".
    const qint64 minutos = segundos / 60;
    if (minutos < 60)
        return u"Hace "_s + QString::number(minutos) + u" min"_s;
    const qint64 horas = minutos / 60;
    if (horas < 24)
        return u"Hace "_s + QString::number(horas) + u" h"_s;
    const qint64 dias = horas / 24;
    // Days are blocks of 24 hours, not calendar days: 47 hours give 47 / 24 = 1, "Ayer", while
    // something from 23:00 seen at 01:00 still reads "Hace 2 h".
    if (dias == 1)
        return u"Ayer"_s;
    if (dias < 7)
        return u"Hace "_s + QString::number(dias) + u" días"_s;
    return formatearFecha(creada);
}

AspectoEstado aspecto(const FormularioEnviado& f)
{
    using namespace TokensRecividosEnviados;
    // Iconos redondeados de Material: cloud_off, task_alt, pending_actions; error, check_circle,
    // hourglass_empty.
    if (f.conError())
        return {EstadoVisual::error, estadoError, IconoMaterial(0xe2c1), u"Error"_s, IconoMaterial(0xe000)};
    // Tested after the error, so a form that reports both shows as an error; whatever is neither
    // falls through to waiting.
    if (f.completado())
        return {EstadoVisual::completado, estadoCompletado, IconoMaterial(0xe2e6), u"Completado"_s,
                IconoMaterial(0xe86c)};
    return {EstadoVisual::espera, estadoEspera, IconoMaterial(0xf1bb), u"En espera"_s, IconoMaterial(0xe88b)};
}

TextosBorrado textosBorrado(int n)
{
    if (n == 1)
        return {u"Eliminar formulario"_s,
                u"Esta acción eliminará permanentemente el formulario seleccionado de la base de datos.\n\n"
                u"No podrás recuperarlo después."_s,
                u"Eliminar"_s, u"Formulario eliminado correctamente"_s};
    return {u"Eliminar formularios"_s,
            u"Esta acción eliminará permanentemente los "_s + QString::number(n) +
                u" formularios seleccionados.\n\nNo podrás recuperarlos después."_s,
            u"Eliminar todo"_s, QString::number(n) + u" formularios eliminados correctamente"_s};
}

QString camposARellenar(int n)
{
    return QString::number(n) + u" campo"_s + (n == 1 ? QString() : u"s"_s) + u" a rellenar"_s;
}

QString seleccionados(int n)
{
    return QString::number(n) + u" seleccionado"_s + (n == 1 ? QString() : u"s"_s);
}

QString inicial(const QString& nombre)
{
    // Trimming first makes a name of blanks count as empty and give "?".
    const QString t = nombre.trimmed();
    return t.isEmpty() ? u"?"_s : t.left(1).toUpper();
}

QString estiloBotonLleno(quint32 color, int radio)
{
    using namespace TokensRecividosEnviados;
    // `arg` binds to the middle literal alone, before the sums, so the colours are never searched
    // for placeholders. The side padding grows with the corners: a radius of 12 gives 18px.
    return u"QPushButton { background: "_s + Tokens::css(color) + u"; color: "_s + Tokens::css(blanco) +
           u"; border: none; border-radius: %1px; padding: 0 %2px; }"_s.arg(radio).arg(radio + 6) +
           u" QPushButton:disabled { background: "_s + Tokens::css(Tokens::conAlfa(color, 0.45).rgba()) +
           u"; }"_s;
}

} // namespace PiezasPendientes
