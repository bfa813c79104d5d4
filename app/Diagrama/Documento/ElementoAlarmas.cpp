/*
 * Gives alarm ranges their label and duration, and manages which devices an alarm history covers.
 * The devices are stored in two places, a main one in _ambito and the rest in _otrosEquipos;
 * equipos joins them and conEquipos splits a list back into that form. Every change ends in
 * copyWith, which also resolves the case of covering all devices.
 */
#include "ElementoAlarmas.h"

#include "AplicarCambio.h"

#include <QSet>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

QString etiquetaRangoAlarmas(RangoAlarmasDiagrama rango)
{
    switch (rango) {
    case RangoAlarmasDiagrama::unaHora:
        return u"Última hora"_s;
    case RangoAlarmasDiagrama::unDia:
        return u"Últimas 24 h"_s;
    case RangoAlarmasDiagrama::sieteDias:
        return u"7 días"_s;
    case RangoAlarmasDiagrama::treintaDias:
        return u"30 días"_s;
    case RangoAlarmasDiagrama::todo:
        return u"Todo"_s;
    }
    return {};
}

// The hour values convert to seconds without loss: sieteDias is 7 * 24 h, that is 604800 s. An
// empty result means no time limit, so callers must not read it as zero.
std::optional<std::chrono::seconds> duracionRangoAlarmas(RangoAlarmasDiagrama rango)
{
    switch (rango) {
    case RangoAlarmasDiagrama::unaHora:
        return 1h;
    case RangoAlarmasDiagrama::unDia:
        return 24h;
    case RangoAlarmasDiagrama::sieteDias:
        return 7 * 24h;
    case RangoAlarmasDiagrama::treintaDias:
        return 30 * 24h;
    case RangoAlarmasDiagrama::todo:
        return std::nullopt;
    }
    return std::nullopt;
}

// With no main device the list holds just the others, so the first item is not necessarily the
// main one.
QList<EquipoAlarmas> ElementoAlarmas::equipos() const
{
    QList<EquipoAlarmas> r;
    if (_ambito.controlUuid)
        r.append({*_ambito.controlUuid, _ambito.equipo});
    r.append(_otrosEquipos);
    return r;
}

// Blank names are neither shown nor counted: five devices of which one is unnamed give four names,
// and the text is "A y 3 más".
QString ElementoAlarmas::nombreEquipos() const
{
    QStringList nombres;
    for (const auto& e : equipos()) {
        const QString n = e.equipo.trimmed();
        if (!n.isEmpty())
            nombres.append(n);
    }
    // The scope can carry a name without a controlUuid, in which case equipos does not include it;
    // this is where that name is still used.
    if (nombres.isEmpty())
        return _ambito.equipo.trimmed();
    if (nombres.size() == 1)
        return nombres.first();
    if (nombres.size() == 2)
        return nombres[0] + u" y "_s + nombres[1];
    return nombres.first() + u" y "_s + QString::number(nombres.size() - 1) + u" más"_s;
}

// The first device left becomes the main one and the rest keep their order. For the uuids a, b, a
// the main one is a and the others are just b.
std::shared_ptr<const ElementoAlarmas> ElementoAlarmas::conEquipos(const QList<EquipoAlarmas>& equipos) const
{
    QList<EquipoAlarmas> quedan;
    QSet<QString> vistos;
    for (const auto& e : equipos) {
        // On a repeated uuid the first entry stays, with its name, and later ones are ignored.
        if (vistos.contains(e.controlUuid))
            continue;
        vistos.insert(e.controlUuid);
        quedan.append(e);
    }
    // An empty selection stands for all devices and not for none.
    if (quedan.isEmpty())
        return copyWith({.todosLosEquipos = true});
    // With a single device mid(1) is an empty list, which is still a given value, so it replaces
    // the previous others instead of leaving them.
    return copyWith({.controlUuid = quedan.first().controlUuid,
                     .equipo = quedan.first().equipo,
                     .otrosEquipos = quedan.mid(1)});
}

std::shared_ptr<const ElementoAlarmas> ElementoAlarmas::copyWith(const Cambios& c) const
{
    auto r = std::make_shared<ElementoAlarmas>(*this);
    r->_comun = aplicar(_comun, c.comunes);
    r->_ambito = _ambito.con(c.controlUuid, c.equipo, c.todosLosEquipos);
    aplicarCambio(r->_otrosEquipos, c.otrosEquipos);
    // Comes after the change to the list so that the flag wins over any devices given in the same
    // call.
    if (c.todosLosEquipos)
        r->_otrosEquipos.clear();
    aplicarCambio(r->_severidades, c.severidades);
    aplicarCambio(r->_rango, c.rango);
    aplicarCambio(r->_soloEnCurso, c.soloEnCurso);
    aplicarCambio(r->_filtrosVisibles, c.filtrosVisibles);
    aplicarCambio(r->_titulo, c.titulo);
    aplicarCambio(r->_estiloTexto, c.estiloTexto);
    return r;
}
