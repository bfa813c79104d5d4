/*
 * Turns a stored subfolder row into the form's starting values, and works out the colour and
 * icon-grid decisions that the widgets draw. Nothing here keeps state: each function depends on
 * its arguments and the icon catalogue, so calls can come in any order.
 */
#include "ReglasSubcarpeta.h"

#include "TokensSubcarpetas.h"

#include "Main/Navegacion/Pestanas/ServicioTecnico/Iconos/IconosMaterialNombrados.h"

#include <cmath>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace ReglasSubcarpetaInterno {

// Gives no value for a missing column, a null, a float or a string, and the caller then keeps its
// default. The narrowing cast works modulo 2^32, so -16777216 becomes 0xFF000000, opaque black.
std::optional<quint32> color(const json& fila, const char* columna)
{
    const auto it = fila.find(columna);
    if (it == fila.end() || !it->is_number_integer())
        return std::nullopt;
    // Un ARGB guardado con signo (negativo) es el mismo color.
    return static_cast<quint32>(it->get<qint64>());
}

// Undoes the sRGB curve for one channel from 0 to 255. Channels up to 10 take the straight segment
// (10 / 255 = 0.0392); 128 takes the power and gives about 0.216.
double lineal(int canal)
{
    const double c = canal / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace ReglasSubcarpetaInterno

namespace ReglasSubcarpeta {

IconoMaterial iconoPorDefecto()
{
    return Iconos::carpeta;
}

// Defaults go in first, so each unusable column falls back on its own without discarding the rest
// of the row.
Valores iniciales(const std::optional<json>& fila)
{
    using namespace ReglasSubcarpetaInterno;
    Valores v;
    v.icono = iconoPorDefecto();
    v.colorIcono = TokensSubcarpetas::colorIconoPorDefecto;
    v.colorFondo = TokensSubcarpetas::colorFondoPorDefecto;
    if (!fila || !fila->is_object())
        return v;
    const auto nombre = fila->find("nombre");
    if (nombre != fila->end() && nombre->is_string())
        v.nombre = QString::fromStdString(nombre->get<std::string>());
    const auto icono = fila->find("icono_codepoint");
    if (icono != fila->end())
        v.icono = IconosMaterialNombrados::porCodigo(*icono).value_or(iconoPorDefecto());
    v.colorIcono = color(*fila, "color_icono").value_or(v.colorIcono);
    v.colorFondo = color(*fila, "color_fondo_icono").value_or(v.colorFondo);
    const auto ver = fila->find("ver_por_defecto");
    // Only an explicit false turns this off.
    v.verPorDefecto = ver == fila->end() || !ver->is_boolean() || ver->get<bool>();
    return v;
}

// Compares all 32 bits, alpha included; with duplicates the first position wins.
std::optional<int> muestraMarcada(std::span<const QRgb> muestras, quint32 color)
{
    for (std::size_t i = 0; i < muestras.size(); ++i)
        if (muestras[i] == color)
            return static_cast<int>(i);
    return std::nullopt;
}

double luminancia(quint32 color)
{
    using ReglasSubcarpetaInterno::lineal;
    return 0.2126 * lineal(qRed(color)) + 0.7152 * lineal(qGreen(color)) + 0.0722 * lineal(qBlue(color));
}

// Pure green (0.7152) gets the dark mark, pure red (0.2126) the light one.
bool marcaOscura(quint32 color)
{
    return luminancia(color) > 0.5;
}

Rejilla rejilla(const QString& consulta, const QSet<int>& favoritos)
{
    Rejilla r;
    const auto todos = IconosMaterialNombrados::iconos();
    const auto agregar = [&](const IconoMaterial& icono) {
        (favoritos.contains(icono.codigoGuardado()) ? r.favoritos : r.otros).append(icono);
    };
    if (consulta.trimmed().isEmpty()) {
        for (const auto& e : todos)
            agregar(e.icono);
        return r;
    }
    for (const int i : IconosMaterialNombrados::indicesDe(consulta))
        agregar(todos[static_cast<std::size_t>(i)].icono);
    return r;
}

QString textoSinResultados(const QString& consulta)
{
    return u"Ningún icono coincide con «"_s + consulta.trimmed() + u"»"_s;
}

} // namespace ReglasSubcarpeta
