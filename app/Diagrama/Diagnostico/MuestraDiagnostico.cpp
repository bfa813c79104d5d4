/*
 * Fills a ResultadoDiagnostico by hand: no rule is evaluated and no equipment is read, so the
 * counts, evidence texts and values are constants that have to agree with each other. Only the
 * equipment name and the start time of the first diagnosis depend on the arguments. The result has
 * the shape that VistaDiagnostico draws as cards, so the critical diagnosis goes first, because
 * the view's header takes its icon from the first entry.
 */
#include "MuestraDiagnostico.h"

#include "Diagrama/Documento/ElementoDiagnostico.h"

using namespace Qt::StringLiterals;

ResultadoDiagnostico muestraDiagnostico(const ElementoDiagnostico& elemento, const QDateTime& ahora)
{
    const QString equipo = elemento.equipo().isEmpty() ? u"Enfriadora 1"_s : elemento.equipo();

    ReglaDiagnostico caudal;
    caudal.id = u"muestra1"_s;
    caudal.titulo = u"Seguramente caudal bajo"_s;
    caudal.certeza = CertezaDiagnostico::probable;
    caudal.gravedad = GravedadDiagnostico::critico;
    caudal.causa =
        u"Con poco caudal el agua se enfría de más en el evaporador y salta la protección antihielo."_s;
    CambioConfiguracion retardo;
    // This number is the key under which the first diagnosis stores its current value, 10.0; if
    // they differed, the chip would lose the struck-out old value.
    retardo.libraryParameter = 0;
    retardo.nombre = u"AL04 · Retardo alarma flujo agua"_s;
    retardo.unidad = u"s"_s;
    retardo.valor = Numero::entero(15);
    caudal.soluciones = {{u"Revisar y limpiar el filtro de agua"_s, std::nullopt},
                         {u"Comprobar que la bomba de circulación funciona"_s, std::nullopt},
                         {u"Dar más margen al flujostato al arrancar"_s, retardo}};

    ReglaDiagnostico calor;
    calor.id = u"muestra2"_s;
    calor.titulo = u"Posible sobrecalentamiento"_s;
    calor.certeza = CertezaDiagnostico::posible;
    calor.gravedad = GravedadDiagnostico::aviso;
    calor.causa = u"El condensador no disipa bien el calor."_s;
    calor.soluciones = {{u"Limpiar las baterías del condensador"_s, std::nullopt},
                        {u"Comprobar los ventiladores del condensador"_s, std::nullopt}};

    ResultadoDiagnostico r;
    r.equipos = 1;
    r.reglas = 6;
    r.diagnosticos = {
        {caudal,
         equipo,
         {u"Alarma «Congelación» activa desde hace 12 min"_s, u"Caudal de agua: 0.8 m³/h (< 1.5)"_s},
         ahora.toUTC().addSecs(-720),
         {{0, 10.0}}},
        {calor, equipo, {u"Temperatura de impulsión: 47 °C (> 45)"_s}, std::nullopt, {}},
    };
    return r;
}
