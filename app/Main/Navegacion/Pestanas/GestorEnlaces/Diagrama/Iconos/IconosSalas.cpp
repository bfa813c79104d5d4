/*
 * Builds the catalogue entries for rooms: two fixed tables, one for buildings and one for
 * hospitals, are turned one row at a time into shared icon definitions. Each table feeds its own
 * group name, and both end up in a single list, buildings first.
 */
#include "IconosSalas.h"

#include "CatalogoIconos.h"

using namespace Qt::StringLiterals;

namespace IconosSalasInterno {

struct Sala
{
    QString id;
    QString nombre;
};

// Una sala: sin puertos ni tinta; los tres estados comparten marco, fondo, lámpara y aviso.
PunteroIcono sala(const Sala& s, const QString& grupo)
{
    // Taken once and handed to the three states, so they all start from the same layers.
    const auto capas = capasProvisionales();
    // The states differ in id, label, number (0, 1 and 2) and final flag, which is true only for
    // "uso".
    QList<VarianteIcono> estados{
        VarianteIcono{u"normal"_s, u"Normal"_s, capas, 0.0, {}, {}, false},
        VarianteIcono{u"uso"_s, u"En uso"_s, capas, 1.0, {}, {}, true},
        VarianteIcono{u"alarma"_s, u"Alarma"_s, capas, 2.0, {}, {}, false},
    };
    return std::make_shared<const DefinicionIcono>(s.id, s.nombre, std::move(estados), grupo);
}

} // namespace IconosSalasInterno

QList<PunteroIcono> iconosSalas()
{
    using IconosSalasInterno::Sala;
    // Static, so the table is built on the first call and reused, while the returned list is made
    // anew each time.
    static const QList<Sala> edificio{
        {u"sala"_s, u"Sala"_s},
        {u"sala_oficina"_s, u"Oficina"_s},
        {u"sala_habitacion"_s, u"Habitación"_s},
        {u"sala_cocina"_s, u"Cocina"_s},
        {u"sala_almacen"_s, u"Almacén"_s},
        {u"sala_camara"_s, u"Cámara frigorífica"_s},
        {u"sala_maquinas"_s, u"Sala de máquinas"_s},
        {u"sala_servidores"_s, u"Sala de servidores"_s},
        {u"sala_exterior"_s, u"Exterior"_s},
        {u"sala_cubierta"_s, u"Cubierta"_s},
        {u"sala_terraza"_s, u"Terraza"_s},
        {u"sala_parking"_s, u"Parking"_s},
    };
    static const QList<Sala> hospital{
        {u"sala_tac"_s, u"Sala de TAC"_s},
        {u"sala_resonancia"_s, u"Resonancia magnética"_s},
        {u"sala_rayos"_s, u"Rayos X"_s},
        {u"sala_quirofano"_s, u"Quirófano"_s},
        {u"sala_uci"_s, u"UCI"_s},
        {u"sala_laboratorio"_s, u"Laboratorio"_s},
        {u"sala_recepcion"_s, u"Recepción"_s},
        {u"sala_espera"_s, u"Sala de espera"_s},
        {u"sala_descanso"_s, u"Sala de descanso"_s},
    };
    QList<PunteroIcono> salas;
    for (const auto& s : edificio)
        salas.append(IconosSalasInterno::sala(s, u"Salas"_s));
    for (const auto& s : hospital)
        salas.append(IconosSalasInterno::sala(s, u"Salas de hospital"_s));
    return salas;
}
