#pragma once

// Apoyo de las pruebas de los dibujos del catálogo: los miembros dibujados con su rutina, la forma del
// árbol de capas de un estado y recorridos por todas sus capas.

#include "Diagrama/Iconos/CatalogoIconos.h"
#include "Diagrama/Iconos/IconosEquipos.h"
#include "Diagrama/Iconos/IconosEstado.h"
#include "Diagrama/Iconos/IconosMedida.h"
#include "Diagrama/Iconos/IconosNavegacion.h"
#include "Diagrama/Iconos/IconosPlanos.h"
#include "Diagrama/Iconos/IconosSalas.h"
#include "Diagrama/Iconos/IconosSenal.h"
#include "Diagrama/Iconos/IconosServicio.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace ApoyoCatalogo {

struct Miembro
{
    const char* id;
    std::function<PunteroIcono()> construir;
    // Estados que se mueven cuando no son solo los activos.
    std::vector<const char*> animados{};
    // Falso solo si sus estados son dibujos distintos, que se funden.
    bool mismasCapas = true;
};

// Una sala recién construida por la lista de salas.
inline std::function<PunteroIcono()> sala(const char* id)
{
    return [id] {
        for (const auto& d : iconosSalas())
            if (d->id() == QString::fromUtf8(id))
                return d;
        return PunteroIcono();
    };
}

// Las salas se mueven en uso y en alarma (la insignia de aviso).
inline const std::vector<const char*> usoYAlarma{"uso", "alarma"};

// Los miembros dibujados, en orden de catálogo.
inline const std::vector<Miembro>& miembros()
{
    static const std::vector<Miembro> lista{
        {"alarma", IconosEstado::alarma},
        {"bomba", IconosEquipos::bomba},
        {"encendido", IconosEstado::encendido},
        {"modo", IconosEstado::modo},
        {"calor", IconosEstado::calor},
        {"compresor", IconosEquipos::compresor},
        {"etiqueta", IconosEstado::etiqueta},
        {"frio", IconosEstado::frio},
        {"modo_auto", IconosEstado::modoAuto},
        {"presion", IconosMedida::presion},
        {"reset", IconosEstado::reset},
        {"temperatura", IconosMedida::temperatura},
        {"valvula", IconosEquipos::valvula},
        {"ventilacion", IconosEquipos::ventilacion},
        {"ventilador", IconosEquipos::ventilador},
        {"humedad", IconosMedida::humedad},
        {"deposito", IconosMedida::deposito},
        {"consumo", IconosMedida::consumo},
        {"bombilla", IconosMedida::bombilla},
        {"bomba_calor", IconosEquipos::bombaCalor},
        {"volver", [] { return IconosNavegacion::flecha(false); }},
        {"siguiente", [] { return IconosNavegacion::flecha(true); }},
        {"casa", IconosNavegacion::casa},
        {"menu", IconosNavegacion::menu},
        {"info", IconosNavegacion::info},
        {"ajustes", IconosNavegacion::ajustes},
        {"resistencia", IconosMedida::resistencia},
        {"pulsar", IconosNavegacion::pulsar},
        {"filtro", IconosEquipos::filtro},
        {"caudalimetro", IconosEquipos::caudalimetro},
        {"valvula_3v", IconosEquipos::valvula3Vias},
        // El candado abierto también se mueve: su arco se mece.
        {"candado", IconosServicio::candado, {"abierto", "cerrado"}},
        {"grafica", IconosServicio::grafica},
        {"tecnico", IconosServicio::tecnico},
        {"sala", sala("sala"), usoYAlarma},
        {"sala_oficina", sala("sala_oficina"), usoYAlarma},
        {"sala_habitacion", sala("sala_habitacion"), usoYAlarma},
        {"sala_cocina", sala("sala_cocina"), usoYAlarma},
        {"sala_almacen", sala("sala_almacen"), usoYAlarma},
        {"sala_camara", sala("sala_camara"), usoYAlarma},
        {"sala_maquinas", sala("sala_maquinas"), usoYAlarma},
        {"sala_servidores", sala("sala_servidores"), usoYAlarma},
        {"sala_exterior", sala("sala_exterior"), usoYAlarma},
        {"sala_cubierta", sala("sala_cubierta"), usoYAlarma},
        {"sala_terraza", sala("sala_terraza"), usoYAlarma},
        {"sala_parking", sala("sala_parking"), usoYAlarma},
        {"sala_tac", sala("sala_tac"), usoYAlarma},
        {"sala_resonancia", sala("sala_resonancia"), usoYAlarma},
        {"sala_rayos", sala("sala_rayos"), usoYAlarma},
        {"sala_quirofano", sala("sala_quirofano"), usoYAlarma},
        {"sala_uci", sala("sala_uci"), usoYAlarma},
        {"sala_laboratorio", sala("sala_laboratorio"), usoYAlarma},
        {"sala_recepcion", sala("sala_recepcion"), usoYAlarma},
        {"sala_espera", sala("sala_espera"), usoYAlarma},
        {"sala_descanso", sala("sala_descanso"), usoYAlarma},
        {"consigna_temperatura", IconosMedida::consignaTemperatura},
        {"consigna_humedad", IconosMedida::consignaHumedad},
        {"plano_cubierta", IconosPlanos::planoCubierta},
        {"plano_planta", IconosPlanos::planoPlanta},
        // Ojo, wifi y red se mueven en todos sus estados menos el apagado.
        {"ojo", IconosSenal::ojo, {"observando", "alerta"}},
        {"wifi", IconosSenal::wifi, {"debil", "media", "buena"}},
        {"red", IconosSenal::red, {"conectada", "error"}},
        {"manual", IconosSenal::manual, {"normal", "esquema"}, false},
    };
    return lista;
}

// La definición del catálogo integrado con ese id (la que construyó la lista, no una nueva).
inline PunteroIcono integrado(const QString& id)
{
    for (const auto& d : iconosIntegrados())
        if (d->id() == id)
            return d;
    return nullptr;
}

inline const VarianteIcono& estado(const DefinicionIcono& d, const QString& id)
{
    for (const auto& v : d.variantes())
        if (v.id == id)
            return v;
    throw std::out_of_range(id.toStdString());
}

inline std::string letras(const Forma& f)
{
    std::string r;
    for (const auto& o : f.ordenes())
        r += o.letra;
    return r;
}

// Forma del árbol: F[órdenes] para figuras, T para textos, G{recorte}(hijos) para grupos.
inline std::string arbol(const QList<PunteroCapa>& capas)
{
    std::string r;
    for (const auto& c : capas) {
        switch (c->tipo()) {
        case CapaIcono::Tipo::forma:
            r += "F[" + letras(static_cast<const FormaIcono&>(*c).forma) + "]";
            break;
        case CapaIcono::Tipo::texto:
            r += "T";
            break;
        case CapaIcono::Tipo::grupo: {
            const auto& g = static_cast<const GrupoIcono&>(*c);
            r += "G" + (g.recorte ? "{" + letras(*g.recorte) + "}" : std::string()) + "(" + arbol(g.hijos) +
                 ")";
            break;
        }
        }
    }
    return r;
}

// Recorre todas las capas, dentro de los grupos también.
inline void recorrer(const QList<PunteroCapa>& capas, const std::function<void(const CapaIcono&)>& f)
{
    for (const auto& c : capas) {
        f(*c);
        if (c->tipo() == CapaIcono::Tipo::grupo)
            recorrer(static_cast<const GrupoIcono&>(*c).hijos, f);
    }
}

inline int animaciones(const QList<PunteroCapa>& capas)
{
    int n = 0;
    recorrer(capas, [&](const CapaIcono& c) { n += static_cast<int>(c.anims.size()); });
    return n;
}

template <typename T> const T& como(const PunteroCapa& c)
{
    return dynamic_cast<const T&>(*c);
}

inline const GrupoIcono& grupo(const PunteroCapa& c)
{
    return como<GrupoIcono>(c);
}

inline const FormaIcono& figura(const PunteroCapa& c)
{
    return como<FormaIcono>(c);
}

inline const TextoIcono& texto(const PunteroCapa& c)
{
    return como<TextoIcono>(c);
}

} // namespace ApoyoCatalogo
