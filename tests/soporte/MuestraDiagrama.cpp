/*
 * Generates a 1920x1080 sample screen as diagram JSON, along with the values it shows. json lays
 * out pipes, cards, icons, labels and charts on fixed grids and leaves only the pipe routes to the
 * seed. Labels, card states and charts turn an index into an equipment and parameter pair through
 * the same helpers, and fijarValores fills those pairs label by label, so it needs the same counts
 * as the document. contexto exposes the values through callbacks. iconosAnimados stands apart: it
 * copies the built-in icons with an animation on each layer.
 */
#include "MuestraDiagrama.h"

#include "Diagrama/Iconos/CatalogoIconos.h"
#include "Diagrama/Iconos/JsonIcono.h"

#include <random>

namespace MuestraDiagramaInterno {

using Json = nlohmann::ordered_json;

// Prefijo y número; por QString, que GCC 12 no confunde con un solapamiento (-Wrestrict).
std::string nombre(const char* prefijo, int n)
{
    const QString texto = QString::fromUtf8(prefijo) + QString::number(n);
    return texto.toStdString();
}

Json marco(double x, double y, double w, double h)
{
    return {{"x", x}, {"y", y}, {"ancho", w}, {"alto", h}, {"rotacion", 0.0}};
}

// Equipo y parámetro de la etiqueta k: 20 equipos de 15 parámetros.
std::string equipo(int k)
{
    return nombre("muestra-", k % 20);
}

// Together with equipo this gives each k its own pair: k = 45 is muestra-5 with parameter 3, and k
// = 65 is muestra-5 with parameter 4.
int parametro(int k)
{
    return 1 + k / 20;
}

// Names the same pair as label k, so it only receives a value from fijarValores while k is below
// cuentas.etiquetas.
Json fuente(int k)
{
    return {{"controlUuid", equipo(k)},
            {"parametroId", parametro(k)},
            {"nombre", nombre("P", k)},
            {"equipo", nombre("Equipo ", k % 20)}};
}

} // namespace MuestraDiagramaInterno

namespace MuestraDiagrama {

nlohmann::ordered_json json(unsigned semilla, Cuentas cuentas)
{
    using namespace MuestraDiagramaInterno;
    // A seed repeats the same drawing with the same standard library; the engine's sequence is
    // fixed by the standard, but the way the distribution maps it is not.
    std::mt19937 azar(semilla);
    const auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    Json elementos = Json::array();

    // Tuberías debajo de todo: por los pasillos entre filas y columnas de tarjetas, con un codo.
    for (int i = 0; i < cuentas.tuberias; ++i) {
        // The four draws are separate statements, which fixes their order; swapping them changes
        // the drawing for a given seed. The offsets fall in the gaps: the first row of cards
        // covers 320 to 390 and the next starts at 396, so a draw of 1 puts the pipe at 392.
        const double y0 = 316 + 76.0 * entre(0, 10);
        const double x0 = 96.0 * entre(0, 19) + 2;
        const double x1 = 96.0 * entre(0, 19) + 2;
        const double y1 = 316 + 76.0 * entre(0, 10);
        const std::uint32_t colores[] = {0xFF8A94A3, 0xFF5B6B7F, 0xFF9AA7B8};
        // The frame is the box around both ends, plus 1 so that it keeps some size when x0 equals
        // x1 or y0 equals y1.
        Json t = {
            {"id", nombre("tb", i)},
            {"tipo", "tuberia"},
            {"marco",
             marco(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1)},
            {"puntos", Json::array({Json::array({x0, y0}), Json::array({x1, y0}), Json::array({x1, y1})})},
            {"grosor", 6.0},
            {"radio", 10.0},
            {"color", colores[i % 3]},
            {"colorFluido", i % 2 ? 0xFF4FA9DE : 0xFFE0733A},
            {"flujo", "siempre"}};
        elementos.push_back(t);
    }

    // Tarjetas en una rejilla de 20 columnas; algunas cambian de relleno con su valor.
    for (int i = 0; i < cuentas.tarjetas; ++i) {
        const int c = i % 20;
        const int f = i / 20;
        Json t = {{"id", nombre("tj", i)},
                  {"tipo", "tarjeta"},
                  {"marco", marco(4 + 96.0 * c, 320 + 76.0 * f, 88, 70)},
                  {"caja", {{"radio", 12.0}}},
                  {"titulo", nombre("Equipo ", i)},
                  {"estilo", "minimal"}};
        // Picks cards 3, 28, 53 and so on. fijarValores spreads values evenly from 0 to 100, so
        // with the threshold at 50 about half of them change fill at a given step.
        if (i % 25 == 3)
            t["estados"] = Json::array({{{"fuente", fuente(i)},
                                         {"operador", "mayor"},
                                         {"valor", 50},
                                         {"relleno", 0xFFFCE4E1},
                                         {"bordeColor", 0xFFBE2918}}});
        elementos.push_back(t);
    }

    // Un icono en la esquina de cada una de las primeras tarjetas, de los integrados por turno.
    const auto& iconos = iconosIntegrados();
    for (int i = 0; i < cuentas.iconos; ++i) {
        const int c = i % 20;
        const int f = i / 20;
        // The check for an empty catalogue also avoids a modulo by zero.
        const QString id = iconos.isEmpty() ? QStringLiteral("ventilador") : iconos[i % iconos.size()]->id();
        Json e = {{"id", nombre("ic", i)},
                  {"tipo", "icono"},
                  {"marco", marco(10 + 96.0 * c, 324 + 76.0 * f, 34, 34)},
                  {"icono", {{"icono", id.toStdString()}}}};
        elementos.push_back(e);
    }

    // Etiquetas: una al pie de cada tarjeta y el resto en la franja de arriba.
    for (int k = 0; k < cuentas.etiquetas; ++k) {
        double x = 0;
        double y = 0;
        double w = 84;
        double h = 22;
        // Label k sits on card k, since both use the same 20-column grid; it spans 366 to 388 in
        // the first row, inside a card that ends at 390.
        if (k < cuentas.tarjetas) {
            x = 6 + 96.0 * (k % 20);
            y = 320 + 76.0 * (k / 20) + 46;
        } else {
            // The strip has room for 100 labels: ten columns end at 1160, before the charts at
            // 1180, and the tenth row ends at 304. An eleventh would span 308 to 334 and cover the
            // first cards, which start at 320.
            const int j = k - cuentas.tarjetas;
            w = 110;
            h = 26;
            x = 6 + 116.0 * (j % 10);
            y = 8 + 30.0 * (j / 10);
        }
        Json e = {
            {"id", nombre("et", k)},
            {"tipo", "parametro"},
            {"marco", marco(x, y, w, h)},
            {"controlUuid", equipo(k)},
            {"parametroId", parametro(k)},
            {"nombre", nombre("P", k)},
            {"etiqueta", nombre("T", k)},
            {"unidad", "°C"},
            {"decimales", 1},
            {"estiloTexto",
             {{"tamano", 13.0}, {"color", 0xFF24303F}, {"negrita", true}, {"alineacion", "izquierda"}}}};
        elementos.push_back(e);
    }

    for (int g = 0; g < cuentas.graficas; ++g) {
        // Two charts fit across the screen, from 1180 to 1540 and from 1550 to 1910; a third would
        // start at 1920, past the right edge.
        Json e = {{"id", nombre("gr", g)},
                  {"tipo", "grafica"},
                  {"marco", marco(1180 + 370.0 * g, 8, 360, 296)},
                  {"titulo", g == 0 ? "Temperaturas" : "Presiones"},
                  {"series", Json::array({{{"fuente", fuente(g)}, {"color", 0xFFBE2918}}})}};
        elementos.push_back(e);
    }

    Json pantalla = {{"id", "muestra"},
                     {"nombre", "Muestra"},
                     {"tamano", {{"ancho", 1920.0}, {"alto", 1080.0}}},
                     {"fondo", {{"color", 0xFFF3F5F8}}},
                     {"elementos", elementos}};
    // Json::array keeps the single screen a list; with plain braces around one value, the compiler
    // may take the value itself.
    return {{"version", 1}, {"pantallaInicialId", "muestra"}, {"pantallas", Json::array({pantalla})}};
}

Diagrama documento(unsigned semilla, Cuentas cuentas)
{
    return Diagrama::desdeJson(json(semilla, cuentas));
}

void fijarValores(ValoresMuestra& valores, int paso, unsigned semilla, Cuentas cuentas)
{
    // Seeding from the step lets any step be produced without running the earlier ones. Seeds and
    // steps share one number line, so seed 1 at step 7919 gives the same values as seed 2 at step
    // 0.
    std::mt19937 azar(semilla * 7919u + static_cast<unsigned>(paso));
    std::uniform_real_distribution<double> reparto(0, 100);
    for (int k = 0; k < cuentas.etiquetas; ++k)
        valores.fijarParametro(QString::fromStdString(MuestraDiagramaInterno::equipo(k)),
                               MuestraDiagramaInterno::parametro(k), reparto(azar), QStringLiteral("°C"));
}

ContextoDiagrama contexto(const ValoresMuestra& valores)
{
    ContextoDiagrama c;
    // Both callbacks hold valores by reference: it must outlive the context and its copies, and
    // later changes to it show up without building a new context.
    c.valor = [&valores](const ReferenciaParametro& r) { return valores.valor(r); };
    // El texto sin unidad: la etiqueta añade la unidad guardada.
    c.texto = [&valores](const ReferenciaParametro& r, std::optional<int> decimales) {
        return valores.texto(r, decimales, false);
    };
    c.datosVivos = true;
    c.interactivo = true;
    return c;
}

} // namespace MuestraDiagrama

QStringList MuestraDiagrama::iconosAnimados()
{
    static const char* const tipos[] = {"girar", "latir", "parpadear", "fluir", "oscilar"};
    QStringList textos;
    int n = 0;
    for (const auto& d : iconosIntegrados()) {
        MuestraDiagramaInterno::Json j = iconoAJson(*d);
        for (auto& v : j["variantes"])
            for (auto& capa : v["capas"]) {
                // n keeps counting across variants and icons, so the types take turns even where
                // icons have a single layer; the sixth layer is girar again.
                const std::string tipo = tipos[n++ % 5];
                // Replaces whatever anims the layer had. Only the local JSON copy changes, not the
                // catalogue.
                capa["anims"] = MuestraDiagramaInterno::Json::array(
                    {{{"tipo", tipo}, {"periodo", 1.5}, {"cantidad", tipo == "fluir" ? 12.0 : 0.3}}});
            }
        textos.append(QString::fromStdString(j.dump()));
    }
    return textos;
}
