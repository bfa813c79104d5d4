/*
 * Turns template and group rows into values and builds the JSON that goes into the "elemento"
 * column. Reading is tolerant: apart from the id, a missing or mistyped field falls back to a
 * default. The "tipo" column decides how "elemento" is read, so the keys written by pantallaAJson
 * and conjuntoAJson have to match those desdeFila looks up. The normalising functions prepare
 * elements before they are saved, moving them to the corner from which tamanoConjunto measures.
 */
#include "PlantillaDiagrama.h"

#include "Plataforma/Backend/FilasBackend.h"

#include <nlohmann/json.hpp>

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace PlantillaDiagramaInterno {

// Gives a JSON null for a missing key or a non-object, so callers can chain lookups without
// checking first. The result is a reference into objeto, which must outlive it; the null is static
// so that it can be returned by reference too.
const json& campoPlantilla(const json& objeto, const char* clave)
{
    static const json nulo;
    if (!objeto.is_object())
        return nulo;
    const auto it = objeto.find(clave);
    return it == objeto.end() ? nulo : *it;
}

std::optional<qint64> enteroPlantilla(const json& v)
{
    return FilasBackend::entero64(v);
}

QString textoPlantilla(const json& v, const QString& porDefecto)
{
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : porDefecto;
}

} // namespace PlantillaDiagramaInterno

PlantillaDiagrama::PlantillaDiagrama(qint64 id, QString nombre, PunteroElemento elemento,
                                     std::optional<PantallaDiagrama> pantalla,
                                     std::optional<PantallaDiagrama> conjunto,
                                     QList<ParametroCalculado> calculados, std::optional<QString> cloudOrigen,
                                     std::optional<qint64> grupoId)
    : _id(id), _nombre(std::move(nombre)), _elemento(std::move(elemento)), _pantalla(std::move(pantalla)),
      _conjunto(std::move(conjunto)), _calculados(std::move(calculados)),
      _cloudOrigen(std::move(cloudOrigen)), _grupoId(grupoId)
{}

QSizeF PlantillaDiagrama::tamano() const
{
    // The first part present decides, and a template with none of the three measures 1 x 1 so that
    // the size is never empty.
    if (_pantalla)
        return _pantalla->tamano();
    if (_conjunto)
        return tamanoConjunto(*_conjunto);
    if (_elemento)
        return QSizeF(_elemento->marco().ancho(), _elemento->marco().alto());
    return QSizeF(1, 1);
}

Resultado<PlantillaDiagrama, QString> PlantillaDiagrama::desdeFila(const json& fila)
{
    using namespace PlantillaDiagramaInterno;
    const auto id = enteroPlantilla(campoPlantilla(fila, "id"));
    if (!id)
        return u"Plantilla sin id numérico"_s;
    static const json vacio = json::object();
    const auto& leido = campoPlantilla(fila, "elemento");
    // Anything but an object is read as an empty one. Both candidates are lvalues, so the
    // reference binds without copying the JSON.
    const json& objeto = leido.is_object() ? leido : vacio;
    const auto tipo = textoPlantilla(campoPlantilla(fila, "tipo"), QString());

    PunteroElemento elemento;
    std::optional<PantallaDiagrama> pantalla;
    std::optional<PantallaDiagrama> conjunto;
    QList<ParametroCalculado> calculados;
    std::optional<QString> cloudOrigen;
    // Only "pantalla" and "conjunto" are special. Any other type, even a missing one, goes to the
    // element branch, because single elements are stored under their own type name.
    if (tipo == u"pantalla"_s) {
        pantalla = PantallaDiagrama::desdeJson(
            campoPlantilla(objeto, "pantalla").is_null() ? vacio : campoPlantilla(objeto, "pantalla"));
    } else if (tipo == u"conjunto"_s) {
        conjunto = PantallaDiagrama::desdeJson(
            campoPlantilla(objeto, "conjunto").is_null() ? vacio : campoPlantilla(objeto, "conjunto"));
        const auto& lista = campoPlantilla(objeto, "calculados");
        // Entries that are not objects are dropped one by one; the rest of the list is still read.
        if (lista.is_array())
            for (const auto& c : lista)
                if (c.is_object())
                    calculados.append(ParametroCalculado::desdeJson(c));
    } else {
        elemento = ElementoDiagrama::desdeJson(objeto);
    }
    // The origin is kept for screens and sets only; on a single element the key is ignored.
    if ((pantalla || conjunto) && campoPlantilla(objeto, "cloudOrigen").is_string())
        cloudOrigen = QString::fromStdString(campoPlantilla(objeto, "cloudOrigen").get<std::string>());
    const auto& grupo = campoPlantilla(fila, "grupo_id");
    // A grupo_id that is not a number leaves the template without a group instead of failing the
    // row.
    return PlantillaDiagrama(*id, textoPlantilla(campoPlantilla(fila, "nombre"), u"Plantilla"_s),
                             std::move(elemento), std::move(pantalla), std::move(conjunto),
                             std::move(calculados), std::move(cloudOrigen),
                             grupo.is_number() ? enteroPlantilla(grupo) : std::nullopt);
}

json PlantillaDiagrama::pantallaAJson(const PantallaDiagrama& pantalla,
                                      const std::optional<QString>& cloudOrigen)
{
    json j = json::object();
    j["pantalla"] = pantalla.aJson();
    // The key is left out when there is no origin, which desdeFila reads back as no value.
    if (cloudOrigen)
        j["cloudOrigen"] = cloudOrigen->toStdString();
    return j;
}

json PlantillaDiagrama::conjuntoAJson(const PantallaDiagrama& conjunto,
                                      const QList<ParametroCalculado>& calculados,
                                      const std::optional<QString>& cloudOrigen)
{
    json j = json::object();
    j["conjunto"] = conjunto.aJson();
    // An empty list is not written; desdeFila takes the missing key as no calculated parameters,
    // so the round trip gives the same result.
    if (!calculados.isEmpty()) {
        json lista = json::array();
        for (const auto& c : calculados)
            lista.push_back(c.aJson());
        j["calculados"] = std::move(lista);
    }
    if (cloudOrigen)
        j["cloudOrigen"] = cloudOrigen->toStdString();
    return j;
}

PunteroElemento PlantillaDiagrama::normalizar(const PunteroElemento& elemento)
{
    // Both calls return another element and leave the one received as it was. The pointer must not
    // be null, since it is dereferenced at once.
    const auto suelto = elemento->conBloqueo(false);
    return suelto->conMarco(suelto->marco().copyWith({.x = 0.0, .y = 0.0}));
}

PantallaDiagrama PlantillaDiagrama::normalizarConjunto(const QList<PunteroElemento>& elementos,
                                                       const QList<GrupoElementos>& grupos)
{
    double minX = 0.0;
    double minY = 0.0;
    if (!elementos.isEmpty()) {
        // The minimum starts from the first element, not from 0, or a set lying wholly at positive
        // coordinates would keep its offset. With elements at x = 300 and x = 120, minX is 120 and
        // they end up at 180 and 0; negative positions move right in the same way.
        minX = elementos.first()->marco().x();
        minY = elementos.first()->marco().y();
        for (const auto& e : elementos) {
            minX = std::min(minX, e->marco().x());
            minY = std::min(minY, e->marco().y());
        }
    }
    QList<PunteroElemento> desplazados;
    desplazados.reserve(elementos.size());
    QSet<QString> usados;
    for (const auto& e : elementos) {
        const auto suelto = e->conBloqueo(false);
        const auto& m = suelto->marco();
        desplazados.append(suelto->conMarco(m.copyWith({.x = m.x() - minX, .y = m.y() - minY})));
        // A group survives only if some element names it, so selecting part of a screen does not
        // carry along groups with no members in the set.
        if (e->grupo())
            usados.insert(*e->grupo());
    }
    QList<GrupoElementos> conservados;
    for (const auto& g : grupos)
        if (usados.contains(g.id()))
            conservados.append(g);
    // Colour 0 has zero alpha, and the image, gradient and pattern are removed as well, leaving
    // nothing to paint behind the elements.
    const auto transparente = FondoPantalla().copyWith({.color = QRgb(0),
                                                        .quitarImagen = true,
                                                        .ajuste = AjusteImagen::cubrir,
                                                        .quitarDegradado = true,
                                                        .quitarPatron = true});
    // The id, the name and the 1920 x 1080 size are the same for every set and say nothing of its
    // content; the real extent comes from tamanoConjunto.
    return PantallaDiagrama().copyWith({.id = u"conjunto"_s,
                                        .nombre = u"Conjunto"_s,
                                        .fondo = transparente,
                                        .elementos = std::move(desplazados),
                                        .grupos = std::move(conservados),
                                        .tamano = QSizeF(1920, 1080)});
}

QSizeF PlantillaDiagrama::tamanoConjunto(const PantallaDiagrama& conjunto)
{
    // Starting at 1 covers an empty set. An element at x = 180 that is 100 wide raises the width
    // to 280; space to the left of the elements counts, which is why they are moved to the corner
    // beforehand.
    double ancho = 1.0;
    double alto = 1.0;
    for (const auto& e : conjunto.elementos()) {
        ancho = std::max(ancho, e->marco().x() + e->marco().ancho());
        alto = std::max(alto, e->marco().y() + e->marco().alto());
    }
    return QSizeF(ancho, alto);
}

Resultado<GrupoPlantillas, QString> GrupoPlantillas::desdeFila(const json& fila)
{
    using namespace PlantillaDiagramaInterno;
    const auto id = enteroPlantilla(campoPlantilla(fila, "id"));
    if (!id)
        return u"Grupo de plantillas sin id numérico"_s;
    GrupoPlantillas g;
    g.id = *id;
    g.nombre = textoPlantilla(campoPlantilla(fila, "nombre"), u"Grupo"_s);
    const auto& padre = campoPlantilla(fila, "padre_id");
    // A null, missing or non-numeric parent leaves padreId unset, which places the group at the
    // root.
    if (padre.is_number())
        g.padreId = enteroPlantilla(padre);
    return g;
}
