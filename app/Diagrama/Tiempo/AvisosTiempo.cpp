/*
 * Derives the warnings in two steps: one pass over the coming day finds the warmest hour, the
 * coldest hour and the strongest wind, then each threshold is tested on its own, so heat and frost
 * can both appear. Humidity comes from the current hour alone, and rain from the start of the
 * window. Missing readings raise no warning.
 */
#include "AvisosTiempo.h"

#include "DatosTiempo.h"
#include "TextosTiempo.h"

#include "Diagrama/Formulas/FormatoNumero.h"
#include "Dravium/ZonaHorariaCloud.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace AvisosTiempoInterno {

// Gives the bare hour, without minutes: 14:45 becomes 14.
QString horaCloud(const QDateTime& instante)
{
    return QString::number(enZonaCloud(instante).time().hour());
}

QString entero(double v)
{
    return QString::number(MedidasTiempo::redondeo(v));
}

} // namespace AvisosTiempoInterno

QList<AvisoTiempo> avisosTiempo(const PrevisionTiempo& prevision)
{
    using namespace AvisosTiempoInterno;
    namespace C = ColoresAvisoTiempo;

    // La ventana: las horas hasta 24 h después de la actual.
    const QDateTime limite = prevision.horaActual.hora.addSecs(86400);
    QList<HoraTiempo> ventana;
    for (const HoraTiempo& h : prevision.horas)
        if (h.hora <= limite)
            ventana.append(h);

    // These point into ventana, which must not change until the texts are built. Strict
    // comparisons keep the earliest hour when temperatures tie.
    const HoraTiempo* calida = nullptr;
    const HoraTiempo* fria = nullptr;
    std::optional<double> vientoMaximo;
    for (const HoraTiempo& h : ventana) {
        if (h.temperatura) {
            if (!calida || *h.temperatura > *calida->temperatura)
                calida = &h;
            if (!fria || *h.temperatura < *fria->temperatura)
                fria = &h;
        }
        if (h.viento)
            vientoMaximo = std::max(vientoMaximo.value_or(*h.viento), *h.viento);
    }

    QList<AvisoTiempo> avisos;
    if (calida && *calida->temperatura >= 32)
        avisos.append({*calida->temperatura >= 38 ? C::rojo : C::naranja, IconosTiempo::calor,
                       u"Hasta "_s + textoConUnidad(*calida->temperatura, u"°C", {.decimales = 0}) +
                           u" a las "_s + horaCloud(calida->hora) +
                           u" h: más carga para los condensadores"_s});
    if (fria && *fria->temperatura <= 0)
        avisos.append({C::azul, IconosTiempo::helada,
                       u"Helada: "_s + textoConUnidad(*fria->temperatura, u"°C", {.decimales = 0}) +
                           u" a las "_s + horaCloud(fria->hora) + u" h"_s});
    if (const auto humedad = prevision.horaActual.humedad; humedad && *humedad >= 85)
        avisos.append({C::naranja, IconosTiempo::humedad,
                       u"Humedad del "_s + entero(*humedad) + u" %: más condensación y hielo en puertas"_s});
    // The factor 3.6 converts m/s to km/h before the test: 14 gives 50.4 and warns, 13 gives 46.8
    // and does not.
    if (vientoMaximo && *vientoMaximo * 3.6 >= 50)
        avisos.append({C::naranja, IconosTiempo::viento,
                       u"Viento de hasta "_s + entero(*vientoMaximo * 3.6) + u" km/h"_s});
    double lluvia = 0;
    // Takes the first three entries, so the hours must arrive in time order. A shorter window is
    // summed as it is, and a missing amount counts as 0: 0.5, none and 0.75 add up to 1.25.
    for (qsizetype i = 0; i < std::min<qsizetype>(3, ventana.size()); ++i)
        lluvia += ventana[i].precipitacion.value_or(0);
    if (lluvia >= 1)
        avisos.append(
            {C::azul, IconosTiempo::lluvia,
             u"Lluvia en las próximas 3 h ("_s + textoConUnidad(lluvia, u"mm", {.decimales = 1}) + u")"_s});
    return avisos;
}
