/*
 * Turns flat lists of templates and groups, plus a map from template to group, into ordered
 * sections with their counts. It works only on the values passed in and keeps no state between
 * calls. The matching expects search text that has already been normalised, and the section
 * builder applies it to each template before placing it. The remaining functions work out counted
 * texts, the drag scroll step and the staggered entrance times.
 */
#include "SeccionesPlantillas.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace SeccionesPlantillas {

QString normalizarBusqueda(const QString& texto)
{
    return texto.toLower().trimmed();
}

bool coincide(const PlantillaControles& plantilla, const QString& busqueda)
{
    if (busqueda.isEmpty())
        return true;
    if (plantilla.nombre.toLower().contains(busqueda))
        return true;
    return plantilla.modeloNombre && plantilla.modeloNombre->toLower().contains(busqueda);
}

std::optional<qint64> grupoMostrado(const QHash<qint64, std::optional<qint64>>& grupoDe,
                                    const QList<GrupoPlantillasControles>& grupos, qint64 plantilla)
{
    const std::optional<qint64> g = grupoDe.value(plantilla);
    if (!g)
        return std::nullopt;
    const bool existe = std::any_of(grupos.begin(), grupos.end(),
                                    [&](const GrupoPlantillasControles& x) { return x.id == *g; });
    return existe ? g : std::nullopt;
}

QList<Seccion> secciones(const QList<PlantillaControles>& plantillas,
                         const QList<GrupoPlantillasControles>& grupos,
                         const QHash<qint64, std::optional<qint64>>& grupoDe, const QString& busqueda)
{
    // Maps a group id to its index in `todas`, so placing a template takes one lookup instead of a
    // scan of the groups.
    QHash<qint64, qsizetype> posicion;
    QList<Seccion> todas;
    todas.reserve(grupos.size() + 1);
    for (const GrupoPlantillasControles& g : grupos) {
        posicion.insert(g.id, todas.size());
        todas.append(Seccion{g.id, g.nombre, {}, 0});
    }
    Seccion sinGrupo{std::nullopt, u"Sin grupo"_s, {}, 0};
    for (qsizetype i = 0; i < plantillas.size(); ++i) {
        const PlantillaControles& p = plantillas[i];
        if (!coincide(p, busqueda))
            continue;
        // A template missing from the map, one without a group and one whose group is not in
        // `grupos` all end at constEnd and land in `sinGrupo`, which agrees with grupoMostrado.
        const std::optional<qint64> g = grupoDe.value(p.id);
        const auto it = g ? posicion.constFind(*g) : posicion.constEnd();
        Seccion& s = it != posicion.constEnd() ? todas[*it] : sinGrupo;
        s.plantillas.append(i);
        s.equipos += p.usos;
    }
    QList<Seccion> resultado;
    resultado.reserve(todas.size() + 1);
    for (Seccion& s : todas)
        if (busqueda.isEmpty() || !s.plantillas.isEmpty())
            resultado.append(std::move(s));
    if (!sinGrupo.plantillas.isEmpty())
        resultado.append(std::move(sinGrupo));
    return resultado;
}

QString subtitulo(qsizetype plantillas, int equipos)
{
    QString texto = QString::number(plantillas) + (plantillas == 1 ? u" plantilla"_s : u" plantillas"_s);
    if (equipos >= 1)
        texto += u" · en "_s + QString::number(equipos) + (equipos == 1 ? u" equipo"_s : u" equipos"_s);
    return texto;
}

int equiposConPlantilla(const QList<PlantillaControles>& plantillas)
{
    int total = 0;
    for (const PlantillaControles& p : plantillas)
        total += p.usos;
    return total;
}

double pasoDesplazamiento(double y, double arriba, double alto)
{
    constexpr double margen = 80;
    constexpr double maximo = 16;
    // With `arriba` 100, a pointer at 140 is halfway into the band: -16 * (1 - 40/80) = -8. Above
    // 100 the clamp holds the step at -16. This band is tested first, so it wins where a list
    // under 160 px makes both overlap.
    if (y < arriba + margen)
        return -maximo * (1 - std::clamp((y - arriba) / margen, 0.0, 1.0));
    if (y > arriba + alto - margen)
        return maximo * (1 - std::clamp((arriba + alto - y) / margen, 0.0, 1.0));
    return 0;
}

int duracionEntradaMs(int indice)
{
    // Index 3 gives 500 ms; from 8 onwards it stays at 800 ms.
    return 320 + 60 * std::clamp(indice, 0, 8);
}

} // namespace SeccionesPlantillas
