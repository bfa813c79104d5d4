/*
 * Builds the list of built-in icons and answers the catalogue queries over the registry: lookup by
 * id, the full list, the selectable ones and those split by group. The overloads without arguments
 * feed the application's registry or catalogue into the ones that take it, so the filtering and
 * grouping can run on another list. Apart from that, it draws the gust shape.
 */
#include "CatalogoIconos.h"

#include "IconosEquipos.h"
#include "IconosEstado.h"
#include "IconosMedida.h"
#include "IconosNavegacion.h"
#include "IconosPlanos.h"
#include "IconosSalas.h"
#include "IconosSenal.h"
#include "IconosServicio.h"
#include "RegistroIconos.h"

#include <QSet>

#include <array>

using namespace Qt::StringLiterals;

namespace CatalogoIconosInterno {

// The order written here is the catalogue order, and filtering and grouping keep the order they
// receive, so moving an entry also moves it in the selector.
QList<PunteroIcono> construir()
{
    QList<PunteroIcono> lista{
        IconosEstado::alarma(),         IconosEquipos::bomba(),       IconosEstado::encendido(),
        IconosEstado::modo(),           IconosEstado::calor(),        IconosEquipos::compresor(),
        IconosEstado::etiqueta(),       IconosEstado::frio(),         IconosEstado::modoAuto(),
        IconosMedida::presion(),        IconosEstado::reset(),        IconosMedida::temperatura(),
        IconosEquipos::valvula(),       IconosEquipos::ventilacion(), IconosEquipos::ventilador(),
        IconosMedida::humedad(),        IconosMedida::deposito(),     IconosMedida::consumo(),
        IconosMedida::bombilla(),       IconosEquipos::bombaCalor(),  IconosNavegacion::flecha(false),
        IconosNavegacion::flecha(true), IconosNavegacion::casa(),     IconosNavegacion::menu(),
        IconosNavegacion::info(),       IconosNavegacion::ajustes(),  IconosMedida::resistencia(),
        IconosNavegacion::pulsar(),     IconosEquipos::filtro(),      IconosEquipos::caudalimetro(),
        IconosEquipos::valvula3Vias(),  IconosServicio::candado(),    IconosServicio::grafica(),
        IconosServicio::tecnico(),
    };
    lista.append(iconosSalas());
    lista.append(IconosMedida::consignaTemperatura());
    lista.append(IconosMedida::consignaHumedad());
    lista.append(IconosPlanos::planoCubierta());
    lista.append(IconosPlanos::planoPlanta());
    lista.append(IconosSenal::ojo());
    lista.append(IconosSenal::wifi());
    lista.append(IconosSenal::red());
    lista.append(IconosSenal::manual());
    return lista;
}

bool oculto(const QString& id)
{
    return id == u"calor"_s || id == u"frio"_s || id == u"modo_auto"_s;
}

} // namespace CatalogoIconosInterno

const QList<PunteroIcono>& iconosIntegrados()
{
    // Built on the first call and then kept, so later calls hand out the same pointers. This
    // matters because definitions are compared by object.
    static const QList<PunteroIcono> lista = CatalogoIconosInterno::construir();
    return lista;
}

PunteroIcono definicionIcono(const std::optional<QString>& id)
{
    if (!id)
        return nullptr;
    return RegistroIconos::instancia().porId(*id);
}

QList<PunteroIcono> catalogoIconos()
{
    return catalogoIconos(RegistroIconos::instancia());
}

QList<PunteroIcono> catalogoIconos(const RegistroIconos& registro)
{
    return registro.todos();
}

QList<PunteroIcono> iconosSeleccionables()
{
    return iconosSeleccionables(catalogoIconos());
}

QList<PunteroIcono> iconosSeleccionables(const QList<PunteroIcono>& catalogo)
{
    QList<PunteroIcono> r;
    r.reserve(catalogo.size());
    for (const auto& d : catalogo)
        if (!CatalogoIconosInterno::oculto(d->id()))
            r.append(d);
    return r;
}

QList<GrupoIconos> iconosPorGrupo()
{
    return iconosPorGrupo(catalogoIconos());
}

QList<GrupoIconos> iconosPorGrupo(const QList<PunteroIcono>& catalogo)
{
    const QString general = u"General"_s;
    // "General" is put in before the loop so that it comes first even when the first icon names
    // another group.
    QList<GrupoIconos> grupos{{general, {}}};
    for (const auto& d : iconosSeleccionables(catalogo)) {
        const QString nombre = d->grupo().value_or(general);
        auto it = std::find_if(grupos.begin(), grupos.end(),
                               [&](const GrupoIconos& g) { return g.first == nombre; });
        if (it == grupos.end())
            grupos.append({nombre, {d}});
        else
            it->second.append(d);
    }
    // Only "General" can be empty here, since the other groups are created together with their
    // first icon.
    grupos.removeIf([](const GrupoIconos& g) { return g.second.isEmpty(); });
    return grupos;
}

Forma rafaga(double x0, double y, double x1, double r, bool abajo)
{
    // Y grows downwards, so `e` = 1 curls towards smaller y and -1 towards larger y.
    const double e = abajo ? -1 : 1;
    Forma f;
    f.m(x0, y);
    f.l(x1, y);
    // Two cubics make the curl. With x1 = 60, y = 50, r = 10 the first bulges to controls at x =
    // 73 and ends at (60, 30); the second hooks back to end at (57, 40).
    f.c(x1 + 1.3 * r, y, x1 + 1.3 * r, y - 2 * r * e, x1, y - 2 * r * e);
    f.c(x1 - 0.8 * r, y - 2 * r * e, x1 - 0.9 * r, y - r * e, x1 - 0.3 * r, y - r * e);
    return f;
}
