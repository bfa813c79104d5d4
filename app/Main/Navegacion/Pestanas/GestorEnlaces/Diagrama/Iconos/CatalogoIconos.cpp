/*
 * Builds the built-in icon definitions and answers the catalogue queries: lookup by id, full list,
 * selectable list and list by group. Small helpers put each definition together from its states,
 * and construir() lines the definitions up for iconosIntegrados(). The queries read from
 * RegistroIconos::instancia() instead of that list, and the overloads that take a registry or a
 * list run the same steps on another catalogue. Grouping filters through iconosSeleccionables()
 * first, so a hidden icon never reaches a group.
 */
#include "CatalogoIconos.h"

#include "IconosEquipos.h"
#include "IconosEstado.h"
#include "IconosMedida.h"
#include "IconosSalas.h"
#include "RegistroIconos.h"

#include <QSet>

#include <array>

using namespace Qt::StringLiterals;

namespace CatalogoIconosInterno {

// Values for the last argument of estado(). The flag also steers selection: porValor() falls back
// to the first active variant when a nonzero number matches nothing else.
constexpr bool activa = true;
constexpr bool quieta = false;

// Un estado con el valor que lo elige (o ninguno).
VarianteIcono estado(const QString& id, const QString& nombre, std::optional<double> valor, bool esActiva)
{
    return VarianteIcono{id, nombre, capasProvisionales(), valor, {}, {}, esActiva};
}

PunteroIcono miembro(const QString& id, const QString& nombre, QList<VarianteIcono> estados,
                     QList<PuertoIcono> puertos = {}, std::optional<QRgb> tinta = std::nullopt,
                     std::optional<QString> grupo = std::nullopt)
{
    return std::make_shared<const DefinicionIcono>(id, nombre, std::move(estados), std::move(grupo),
                                                   std::move(puertos), tinta);
}

constexpr QRgb tintaNavegacion = 0xFF2B2F36;

// Los iconos de dos estados apagado (0) / en marcha (1, activa).
PunteroIcono dosEstados(const QString& id, const QString& nombre, const QString& apagado,
                        const QString& marcha, std::optional<QString> grupo = std::nullopt)
{
    // A value of 0.5 matches neither state exactly, so the active flag decides and the icon shows
    // as running.
    return miembro(id, nombre, {estado(u"off"_s, apagado, 0, quieta), estado(u"on"_s, marcha, 1, activa)}, {},
                   std::nullopt, std::move(grupo));
}

// Un solo estado "normal" en marcha.
PunteroIcono unEstado(const QString& id, const QString& nombre, std::optional<QRgb> tinta = std::nullopt)
{
    // With no value the state can't be matched exactly, but being the only one it is what
    // porValor() returns for any number.
    return miembro(id, nombre, {estado(u"normal"_s, nombre, {}, activa)}, {}, tinta);
}

// volver (false) o siguiente (true).
PunteroIcono flecha(bool adelante)
{
    return adelante ? unEstado(u"siguiente"_s, u"Siguiente"_s, tintaNavegacion)
                    : unEstado(u"volver"_s, u"Volver"_s, tintaNavegacion);
}

PunteroIcono pulsar()
{
    // The active state goes first, so variante() without an id gives "pulsar", while porValor(0)
    // still finds "quieto" by its exact value.
    return miembro(
        u"pulsar"_s, u"Pulsar"_s,
        {estado(u"pulsar"_s, u"Pulsando"_s, 1, activa), estado(u"quieto"_s, u"Quieto"_s, 0, quieta)});
}

PunteroIcono candado()
{
    return miembro(
        u"candado"_s, u"Candado"_s,
        {estado(u"abierto"_s, u"Abierto"_s, 0, quieta), estado(u"cerrado"_s, u"Cerrado"_s, 1, activa)});
}

// Los dos planos salen de la misma rutina; el rotulado y los trazos propios llegan con su dibujo.
PunteroIcono plano(const QString& id, const QString& nombre)
{
    return dosEstados(id, nombre, u"Apagado"_s, u"Encendido"_s, u"Planos"_s);
}

PunteroIcono ojo()
{
    // Only "observando" is active, so an unlisted value such as 5 falls back to it and not to the
    // last state, "alerta".
    return miembro(u"ojo"_s, u"Ojo"_s,
                   {estado(u"cerrado"_s, u"Cerrado"_s, 0, quieta),
                    estado(u"observando"_s, u"Observando"_s, 1, activa),
                    estado(u"alerta"_s, u"Alerta"_s, 2, quieta)});
}

PunteroIcono wifi()
{
    return miembro(u"wifi"_s, u"Wifi"_s,
                   {estado(u"sin_senal"_s, u"Sin señal"_s, 0, quieta),
                    estado(u"debil"_s, u"Débil"_s, 1, quieta), estado(u"media"_s, u"Media"_s, 2, quieta),
                    estado(u"buena"_s, u"Buena"_s, 3, activa)});
}

PunteroIcono red()
{
    return miembro(u"red"_s, u"Red"_s,
                   {estado(u"desconectada"_s, u"Desconectada"_s, 0, quieta),
                    estado(u"conectada"_s, u"Conectada"_s, 1, activa),
                    estado(u"error"_s, u"Error"_s, 2, quieta)});
}

PunteroIcono manual()
{
    // Neither state carries a value, so porValor() ends in "normal" for any number; "esquema" is
    // reached by its id through variante().
    return miembro(u"manual"_s, u"Manual"_s,
                   {estado(u"normal"_s, u"Manual"_s, {}, activa),
                    estado(u"esquema"_s, u"Esquema eléctrico"_s, {}, quieta)});
}

QList<PunteroIcono> construir()
{
    QList<PunteroIcono> lista{
        IconosEstado::alarma(),
        IconosEquipos::bomba(),
        IconosEstado::encendido(),
        IconosEstado::modo(),
        IconosEstado::calor(),
        IconosEquipos::compresor(),
        IconosEstado::etiqueta(),
        IconosEstado::frio(),
        IconosEstado::modoAuto(),
        IconosMedida::presion(),
        IconosEstado::reset(),
        IconosMedida::temperatura(),
        IconosEquipos::valvula(),
        IconosEquipos::ventilacion(),
        IconosEquipos::ventilador(),
        IconosMedida::humedad(),
        IconosMedida::deposito(),
        IconosMedida::consumo(),
        IconosMedida::bombilla(),
        IconosEquipos::bombaCalor(),
        flecha(false),
        flecha(true),
        unEstado(u"casa"_s, u"Casa"_s, tintaNavegacion),
        unEstado(u"menu"_s, u"Menú"_s),
        unEstado(u"info"_s, u"Información"_s),
        unEstado(u"ajustes"_s, u"Ajustes"_s),
        IconosMedida::resistencia(),
        pulsar(),
        IconosEquipos::filtro(),
        IconosEquipos::caudalimetro(),
        IconosEquipos::valvula3Vias(),
        candado(),
        unEstado(u"grafica"_s, u"Gráfica"_s),
        unEstado(u"tecnico"_s, u"Técnico"_s),
    };
    lista.append(iconosSalas());
    lista.append(IconosMedida::consignaTemperatura());
    lista.append(IconosMedida::consignaHumedad());
    lista.append(plano(u"plano_cubierta"_s, u"Plano de cubierta"_s));
    lista.append(plano(u"plano_planta"_s, u"Plano de planta"_s));
    lista.append(ojo());
    lista.append(wifi());
    lista.append(red());
    lista.append(manual());
    return lista;
}

bool oculto(const QString& id)
{
    // Hides these ids from the selectable and grouped lists only; definicionIcono() doesn't apply
    // this filter.
    return id == u"calor"_s || id == u"frio"_s || id == u"modo_auto"_s;
}

} // namespace CatalogoIconosInterno

const QList<PunteroIcono>& iconosIntegrados()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost nothing.
    static const QList<PunteroIcono> lista = CatalogoIconosInterno::construir();
    return lista;
}

QList<PunteroCapa> capasProvisionales()
{
    // Un cuadrado redondeado gris claro del tamaño del lienzo; compartido, como toda capa inmutable.
    static const QList<PunteroCapa> capas = [] {
        auto fondo = std::make_shared<FormaIcono>();
        // In the 100 x 100 square, 4 + 92 = 96 leaves a margin of 4 on each side, and the stroke
        // of 2 takes up 1 of it.
        fondo->forma = Forma::rect(4, 4, 92, 92, 14);
        fondo->relleno = 0xFFE3E6EA;
        fondo->trazo = 0xFF9AA1AB;
        fondo->grosor = 2;
        return QList<PunteroCapa>{fondo};
    }();
    return capas;
}

PunteroIcono definicionIcono(const std::optional<QString>& id)
{
    // Without an id the result is null and the registry isn't consulted, so callers must check the
    // pointer.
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
    // "General" is seeded before the loop so that it heads the result even when the first icon
    // belongs to another group.
    QList<GrupoIconos> grupos{{general, {}}};
    for (const auto& d : iconosSeleccionables(catalogo)) {
        const QString nombre = d->grupo().value_or(general);
        // The linear search keeps groups in order of first appearance. The iterator is looked up
        // again for each icon because append() may move the list's storage.
        auto it = std::find_if(grupos.begin(), grupos.end(),
                               [&](const GrupoIconos& g) { return g.first == nombre; });
        if (it == grupos.end())
            grupos.append({nombre, {d}});
        else
            it->second.append(d);
    }
    // Only the seeded "General" can be empty here, since other groups are created with their first
    // icon inside.
    grupos.removeIf([](const GrupoIconos& g) { return g.second.isEmpty(); });
    return grupos;
}

// Draws a straight line that ends in a curl: the first curve bulges past x1 and the second hooks
// back inside. The sign e mirrors the curl vertically. With x1 = 60, y = 50, r = 10 and abajo
// false, it turns at (60, 30) and ends at (57, 40); with abajo true, at (60, 70) and (57, 60).
Forma rafaga(double x0, double y, double x1, double r, bool abajo)
{
    const double e = abajo ? -1 : 1;
    Forma f;
    f.m(x0, y);
    f.l(x1, y);
    f.c(x1 + 1.3 * r, y, x1 + 1.3 * r, y - 2 * r * e, x1, y - 2 * r * e);
    f.c(x1 - 0.8 * r, y - 2 * r * e, x1 - 0.9 * r, y - r * e, x1 - 0.3 * r, y - r * e);
    return f;
}
