/*
 * Builds the template records from backend JSON rows and turns a template parameter back into
 * JSON. The `desdeFila` readers refuse a row that is not an object, read required integers through
 * `entero`, and read nullable columns through `columnaJson` and `textoOpcional`. The first
 * requirement that fails returns its message instead of a half-filled record. A template passes
 * its embedded rows to `ParametroPlantilla::desdeFila`, so one unreadable parameter makes the
 * whole template fail.
 */
#include "PlantillaControles.h"

#include "Plataforma/Backend/FilasBackend.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace PlantillaControlesInterno {

const Json& columnaJson(const Json& fila, const char* clave)
{
    // Static because the function returns a reference: the null handed out for a missing key has
    // to outlive the call. Callers therefore treat a missing key and an explicit null alike.
    static const Json nulo;
    const auto it = fila.find(clave);
    return it == fila.end() ? nulo : *it;
}

// Un texto de una columna que puede ser nula: nada si lo es (o falta).
std::optional<QString> textoOpcional(const Json& fila, const char* clave)
{
    const Json& v = columnaJson(fila, clave);
    if (v.is_null())
        return std::nullopt;
    return FilasBackend::textoComoSea(fila, clave);
}

// Un número entero obligatorio, o el motivo del fallo.
Resultado<qint64, QString> entero(const Json& fila, const char* clave)
{
    const Json& v = columnaJson(fila, clave);
    // Only JSON integers get through: 7 is accepted, while 7.0, "7", null and a missing key end in
    // the error below, as does an integer that `entero64` gives no value for.
    if (v.is_number_integer())
        if (const auto n = FilasBackend::entero64(v))
            return *n;
    return u"%1 no es un número entero"_s.arg(QString::fromUtf8(clave));
}

} // namespace PlantillaControlesInterno

Json ParametroPlantilla::toJson() const
{
    Json j = Json::object();
    j["library_parameter"] = libraryParameter;
    j["nombre"] = nombre.toStdString();
    j["modo_grafica"] = modoGrafica;
    return j;
}

Resultado<ParametroPlantilla, QString> ParametroPlantilla::desdeFila(const Json& fila)
{
    using namespace PlantillaControlesInterno;
    if (!fila.is_object())
        return u"un parámetro de plantilla no es un objeto"_s;
    const auto numero = entero(fila, "library_parameter");
    if (!numero)
        return numero.error();
    ParametroPlantilla p;
    p.libraryParameter = numero.valor();
    p.nombre = textoOpcional(fila, "nombre").value_or(QString());
    // Comparing with a JSON true instead of converting means that null, a missing column, 1 or
    // "true" all give false without failing the row.
    p.modoGrafica = columnaJson(fila, "modo_grafica") == Json(true);
    return p;
}

Resultado<GrupoPlantillasControles, QString> GrupoPlantillasControles::desdeFila(const Json& fila)
{
    using namespace PlantillaControlesInterno;
    if (!fila.is_object())
        return u"un grupo de plantillas no es un objeto"_s;
    const auto id = entero(fila, "id");
    if (!id)
        return id.error();
    return GrupoPlantillasControles{id.valor(), textoOpcional(fila, "nombre").value_or(QString())};
}

Resultado<PlantillaControles, QString> PlantillaControles::desdeFila(const Json& fila)
{
    using namespace PlantillaControlesInterno;
    if (!fila.is_object())
        return u"una plantilla no es un objeto"_s;
    const auto id = entero(fila, "id");
    if (!id)
        return id.error();
    PlantillaControles p;
    p.id = id.valor();
    p.nombre = textoOpcional(fila, "nombre").value_or(QString());
    p.library = textoOpcional(fila, "library").value_or(QString());
    p.modeloNombre = textoOpcional(fila, "modelo_nombre");
    p.referenciaCloudUuid = textoOpcional(fila, "referencia_cloud_uuid");
    p.referenciaControlUuid = textoOpcional(fila, "referencia_control_uuid");
    const Json& grupo = columnaJson(fila, "grupo_id");
    // Having no group is valid and leaves `grupoId` empty, but a value that is present and not an
    // integer rejects the template.
    if (!grupo.is_null()) {
        const auto g = entero(fila, "grupo_id");
        if (!g)
            return g.error();
        p.grupoId = g.valor();
    }
    const Json& parametros = columnaJson(fila, "plantillas_controles_parametros");
    // A missing or null column leaves the list empty; any other value that is not an array is an
    // error.
    if (!parametros.is_null()) {
        if (!parametros.is_array())
            return u"los parámetros de la plantilla no son una lista"_s;
        for (const Json& f : parametros) {
            auto parametro = ParametroPlantilla::desdeFila(f);
            if (!parametro)
                return parametro.error();
            p.parametros.append(parametro.valor());
        }
    }
    return p;
}

Resultado<UsoPlantilla, QString> UsoPlantilla::desdeFila(const Json& fila)
{
    using namespace PlantillaControlesInterno;
    if (!fila.is_object())
        return u"un uso de plantilla no es un objeto"_s;
    const auto instalacion = entero(fila, "instalacion_id");
    if (!instalacion)
        return instalacion.error();
    UsoPlantilla u;
    u.instalacionId = instalacion.valor();
    u.controlUuid = textoOpcional(fila, "control_uuid").value_or(QString());
    // The field already holds "Equipo", so it is overwritten only when the row brings a name.
    if (const auto nombre = textoOpcional(fila, "control_nombre"))
        u.controlNombre = *nombre;
    const Json& datos = columnaJson(fila, "instalaciones");
    // Without an embedded installation object the use is still valid: it keeps the default name,
    // no client and `baja` false.
    if (datos.is_object()) {
        if (const auto nombre = textoOpcional(datos, "nombre"))
            u.instalacionNombre = *nombre;
        u.cliente = textoOpcional(datos, "cliente");
        u.baja = columnaJson(datos, "baja") == Json(true);
    }
    return u;
}
