/*
 * Turns icon definitions into ordered JSON and back. Reading goes down from the definition to its
 * variants and their layers, and groups come back through capas for their children. Each reading
 * step yields a part, nothing or an error: nothing is skipped by the caller, while an error climbs
 * unchanged and ends the whole reading. Writing follows the same tree and leaves out many values
 * equal to the reader's defaults, so a default has to change in both directions at once.
 */
#include "JsonIcono.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace JsonIconoInterno {

// The position of a name is the numeric value of its TipoAnimIcono, since reader and writer both
// cast between the two. Reordering the names without the enumeration would change the meaning of
// stored icons.
constexpr std::array<const char*, 12> nombresAnim = {"girar",     "oscilar", "mover",        "latir",
                                                     "parpadear", "onda",    "vibrar",       "fluir",
                                                     "deslizar",  "estirar", "girarPausado", "golpe"};

// A missing key yields a null value, so the readers built on this treat an absent field and an
// explicit null alike. The result is a reference into objeto and lasts no longer than it does.
const json& campo(const json& objeto, const char* clave)
{
    // Static because a reference to it is returned and must outlive the call.
    static const json nulo;
    const auto it = objeto.find(clave);
    return it == objeto.end() ? nulo : *it;
}

// Un número finito, como real; cualquier otra cosa, nada.
std::optional<double> numero(const json& v)
{
    // Booleans and numeric strings are not numbers here: true does not read as 1.
    if (!v.is_number())
        return std::nullopt;
    const double d = v.get<double>();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

double num(const json& objeto, const char* clave, double defecto)
{
    return numero(campo(objeto, clave)).value_or(defecto);
}

double acotado(double v, double minimo, double maximo)
{
    return std::min(maximo, std::max(minimo, v));
}

// Lista de exactamente dos números; si no, el punto por defecto.
QPointF punto(const json& objeto, const char* clave, QPointF defecto)
{
    const json& v = campo(objeto, clave);
    if (!v.is_array() || v.size() != 2)
        return defecto;
    // Each coordinate falls back on its own: ["a", 20] with default (50, 50) gives (50, 20), while
    // a list of three numbers gives the whole default.
    return QPointF(numero(v[0]).value_or(defecto.x()), numero(v[1]).value_or(defecto.y()));
}

// Número truncado hacia cero; se queda con los 32 bits bajos, así la forma con signo lee igual.
std::optional<QRgb> color(const json& v)
{
    const auto d = numero(v);
    if (!d)
        return std::nullopt;
    constexpr double modulo = 4294967296.0;
    // The reduction comes before the cast because converting a double outside the range of the
    // unsigned type is undefined. fmod keeps the sign, hence the correction below: -16777216
    // becomes 4278190080, that is 0xFF000000.
    double resto = std::fmod(std::trunc(*d), modulo);
    if (resto < 0)
        resto += modulo;
    return static_cast<QRgb>(resto);
}

// Unreadable elements are dropped and the rest close up, so [4, "x", 3] gives {4, 3}. A list left
// without numbers counts as absent, so a present result has at least one element.
std::optional<QList<double>> lista(const json& v)
{
    if (!v.is_array())
        return std::nullopt;
    QList<double> r;
    for (const auto& e : v)
        if (auto d = numero(e))
            r.append(*d);
    return r.isEmpty() ? std::nullopt : std::optional<QList<double>>(r);
}

// Follows the same rule as lista: bad colours are dropped, and no colours at all means no value.
std::optional<QList<QRgb>> listaColores(const json& v)
{
    if (!v.is_array())
        return std::nullopt;
    QList<QRgb> r;
    for (const auto& e : v)
        if (auto c = color(e))
            r.append(*c);
    return r.isEmpty() ? std::nullopt : std::optional<QList<QRgb>>(r);
}

std::optional<QString> texto(const json& v)
{
    return v.is_string() ? std::optional<QString>(QString::fromStdString(v.get<std::string>()))
                         : std::nullopt;
}

// Strict on type, so 1 or "true" match neither value. Callers compare with the opposite of their
// default: anything but a literal boolean then leaves that default in place.
bool exactamente(const json& v, bool valor)
{
    return v.is_boolean() && v.get<bool>() == valor;
}

// Un real que guarda un entero se escribe como entero.
json c(double v)
{
    constexpr double limite = 9007199254740992.0; // 2^53
    // Makes 50.0 come out as 50 and negative zero as 0, while 2.5 stays real. The limit also keeps
    // the cast inside the range of int64.
    if (v == std::trunc(v) && std::abs(v) < limite)
        return json(static_cast<std::int64_t>(v));
    return json(v);
}

// Written unsigned, so opaque white is 4294967295 and not -1; the reader takes both forms.
json colorJson(QRgb c)
{
    return json(static_cast<std::uint32_t>(c));
}

json puntoJson(QPointF p)
{
    return json::array({c(p.x()), c(p.y())});
}

// Gives nothing for an unknown or missing type and does not report errors, so a bad animation
// costs only itself and not its layer.
LecturaIcono<AnimIcono> animDeJson(const json& j)
{
    if (!j.is_object())
        return std::optional<AnimIcono>();
    const auto tipo = campo(j, "tipo");
    if (!tipo.is_string())
        return std::optional<AnimIcono>();
    const auto nombre = tipo.get<std::string>();
    std::optional<TipoAnimIcono> elegido;
    for (std::size_t i = 0; i < nombresAnim.size(); ++i)
        if (nombre == nombresAnim[i])
            elegido = static_cast<TipoAnimIcono>(i);
    if (!elegido)
        return std::optional<AnimIcono>();
    AnimIcono a;
    a.tipo = *elegido;
    // A period of 0 or less becomes 0.05, so it can be used as a divisor. The delay, amount and
    // shifts are finite but have no limits and may be negative.
    a.periodo = acotado(num(j, "periodo", 1), 0.05, 600);
    a.retraso = num(j, "retraso", 0);
    a.pivote = punto(j, "pivote", QPointF(50, 50));
    a.cantidad = num(j, "cantidad", 0);
    a.dx = num(j, "dx", 0);
    a.dy = num(j, "dy", 0);
    a.desvanecer = exactamente(campo(j, "desvanecer"), true);
    a.pausa = acotado(num(j, "pausa", 0), 0, 0.95);
    return std::optional<AnimIcono>(a);
}

// Each condition repeats a default of animDeJson; if one differs, an omitted field reads back as
// another value.
json animAJson(const AnimIcono& a)
{
    json j = json::object();
    j["tipo"] = nombresAnim[static_cast<std::size_t>(a.tipo)];
    if (a.periodo != 1)
        j["periodo"] = c(a.periodo);
    if (a.retraso != 0)
        j["retraso"] = c(a.retraso);
    // QPointF compares approximately, so a pivot within rounding error of (50, 50) is left out
    // too.
    if (a.pivote != QPointF(50, 50))
        j["pivote"] = puntoJson(a.pivote);
    if (a.cantidad != 0)
        j["cantidad"] = c(a.cantidad);
    if (a.dx != 0)
        j["dx"] = c(a.dx);
    if (a.dy != 0)
        j["dy"] = c(a.dy);
    if (a.desvanecer)
        j["desvanecer"] = true;
    if (a.pausa != 0)
        j["pausa"] = c(a.pausa);
    return j;
}

// Lee una lista de capas: las ilegibles se omiten; un error corta la lectura.
Resultado<QList<PunteroCapa>, QString> capas(const json& v)
{
    QList<PunteroCapa> r;
    // A missing or mistyped list is an empty one, not an error, so a group without "hijos" or a
    // variant without "capas" can still be read.
    if (!v.is_array())
        return r;
    for (const auto& e : v) {
        auto capa = capaDeJson(e);
        if (!capa.ok())
            return capa.error();
        if (*capa)
            r.append(**capa);
    }
    return r;
}

// Null pointers are skipped, so the written list can be shorter than the one in memory; the order
// of the others is kept.
json capasJson(const QList<PunteroCapa>& capas)
{
    json r = json::array();
    for (const auto& capa : capas)
        if (capa)
            r.push_back(capaAJson(*capa));
    return r;
}

// A returned text means failure and an empty optional means success, so callers test it as "if
// there is an error". destino must not be null and is filled only on success.
std::optional<QString> errorTrazado(const QString& datos, std::optional<Forma>* destino)
{
    auto forma = formaDeSvg(datos);
    if (!forma.ok())
        return u"trazado mal formado (%1)"_s.arg(forma.error());
    destino->emplace(std::move(forma).valor());
    return std::nullopt;
}

} // namespace JsonIconoInterno

// The "t" field selects the class to build. An unknown kind, or a shape without path text, gives
// nothing and is skipped; a malformed path or a "peso" that is not a number is an error that
// rejects the whole definition.
LecturaIcono<PunteroCapa> capaDeJson(const json& j)
{
    using namespace JsonIconoInterno;
    using Lectura = LecturaIcono<PunteroCapa>;
    if (!j.is_object())
        return std::optional<PunteroCapa>();
    const auto t = texto(campo(j, "t"));
    if (!t)
        return std::optional<PunteroCapa>();

    // Held by its base type so that the opacity and animations common to the three kinds are read
    // once, after the branches.
    std::shared_ptr<CapaIcono> capa;
    if (*t == u"forma"_s) {
        const auto d = texto(campo(j, "d"));
        if (!d)
            return std::optional<PunteroCapa>();
        auto f = std::make_shared<FormaIcono>();
        std::optional<Forma> forma;
        if (auto error = errorTrazado(*d, &forma))
            return Lectura(*error);
        f->forma = *forma;
        f->relleno = color(campo(j, "relleno"));
        f->degradado = listaColores(campo(j, "degradado"));
        f->trazo = color(campo(j, "trazo"));
        f->grosor = num(j, "grosor", 0);
        // Rounded by default: only a literal false turns it off.
        f->redondo = !exactamente(campo(j, "redondo"), false);
        f->guiones = lista(campo(j, "guiones"));
        capa = f;
    } else if (*t == u"texto"_s) {
        auto x = std::make_shared<TextoIcono>();
        x->texto = texto(campo(j, "texto")).value_or(QString());
        x->x = num(j, "x", 50);
        x->y = num(j, "y", 50);
        x->tamano = num(j, "tamano", 20);
        x->color = color(campo(j, "color")).value_or(0xFFFFFFFF);
        // Asks for the key itself instead of relying on campo, so an explicit null is an error
        // here while an absent weight keeps the value TextoIcono starts with.
        if (j.contains("peso")) {
            const auto peso = numero(campo(j, "peso"));
            if (!peso)
                return Lectura(u"\"peso\" no es un número"_s);
            const double entero = std::trunc(*peso);
            // Only whole hundreds from 100 to 900 are kept, after truncation: 700.9 gives 700,
            // while 750 and 1000 both give 800.
            x->peso = entero >= 100 && entero <= 900 && std::fmod(entero, 100) == 0 ? static_cast<int>(entero)
                                                                                    : 800;
        }
        x->espaciado = num(j, "espaciado", 0);
        capa = x;
    } else if (*t == u"grupo"_s) {
        auto g = std::make_shared<GrupoIcono>();
        // Recurses through capaDeJson, so a malformed path at any depth rejects the group and
        // everything above it.
        auto hijos = capas(campo(j, "hijos"));
        if (!hijos.ok())
            return Lectura(hijos.error());
        g->hijos = std::move(hijos).valor();
        g->girado = num(j, "girado", 0);
        g->pivote = punto(j, "pivote", QPointF(50, 50));
        g->desplazado = punto(j, "desplazado", QPointF(0, 0));
        g->escala = num(j, "escala", 1);
        // A clip that is absent or not text means no clipping; one that is text but malformed is
        // an error.
        if (const auto recorte = texto(campo(j, "recorte")))
            if (auto error = errorTrazado(*recorte, &g->recorte))
                return Lectura(*error);
        capa = g;
    } else {
        return std::optional<PunteroCapa>();
    }

    capa->opacidad = acotado(num(j, "opacidad", 1), 0, 1);
    const auto& anims = campo(j, "anims");
    if (anims.is_array())
        for (const auto& a : anims) {
            auto anim = animDeJson(a);
            if (anim.ok() && *anim)
                capa->anims.append(**anim);
        }
    return std::optional<PunteroCapa>(std::move(capa));
}

// tipo() decides the static_cast, so it must agree with the real class of the layer. Keys come out
// in the order they are assigned.
json capaAJson(const CapaIcono& capa)
{
    using namespace JsonIconoInterno;
    json j = json::object();
    switch (capa.tipo()) {
    case CapaIcono::Tipo::forma: {
        const auto& f = static_cast<const FormaIcono&>(capa);
        j["t"] = "forma";
        j["d"] = f.forma.d().toStdString();
        if (f.relleno)
            j["relleno"] = colorJson(*f.relleno);
        if (f.degradado) {
            json lista = json::array();
            for (const auto col : *f.degradado)
                lista.push_back(colorJson(col));
            j["degradado"] = lista;
        }
        if (f.trazo)
            j["trazo"] = colorJson(*f.trazo);
        if (f.grosor != 0)
            j["grosor"] = c(f.grosor);
        if (!f.redondo)
            j["redondo"] = false;
        if (f.guiones) {
            json lista = json::array();
            for (const auto g : *f.guiones)
                lista.push_back(c(g));
            j["guiones"] = lista;
        }
        break;
    }
    case CapaIcono::Tipo::texto: {
        const auto& x = static_cast<const TextoIcono&>(capa);
        j["t"] = "texto";
        j["texto"] = x.texto.toStdString();
        // Position and size are written even when they equal the reader's defaults of 50, 50 and
        // 20. Omitting them would change the normalized text.
        j["x"] = c(x.x);
        j["y"] = c(x.y);
        j["tamano"] = c(x.tamano);
        if (x.color != 0xFFFFFFFF)
            j["color"] = colorJson(x.color);
        if (x.peso != 800)
            j["peso"] = x.peso;
        if (x.espaciado != 0)
            j["espaciado"] = c(x.espaciado);
        break;
    }
    case CapaIcono::Tipo::grupo: {
        const auto& g = static_cast<const GrupoIcono&>(capa);
        j["t"] = "grupo";
        j["hijos"] = capasJson(g.hijos);
        if (g.girado != 0)
            j["girado"] = c(g.girado);
        if (g.pivote != QPointF(50, 50))
            j["pivote"] = puntoJson(g.pivote);
        if (g.desplazado != QPointF(0, 0))
            j["desplazado"] = puntoJson(g.desplazado);
        if (g.escala != 1)
            j["escala"] = c(g.escala);
        if (g.recorte)
            j["recorte"] = g.recorte->d().toStdString();
        break;
    }
    }
    if (capa.opacidad != 1)
        j["opacidad"] = c(capa.opacidad);
    if (!capa.anims.isEmpty()) {
        json lista = json::array();
        for (const auto& a : capa.anims)
            lista.push_back(animAJson(a));
        j["anims"] = lista;
    }
    return j;
}

// Only the id is required: the name falls back to it, and numbers of the wrong type are left
// unset. An error in any layer rejects the variant and, through iconoDeJson, the definition.
LecturaIcono<VarianteIcono> varianteDeJson(const json& j)
{
    using namespace JsonIconoInterno;
    if (!j.is_object())
        return std::optional<VarianteIcono>();
    const auto id = texto(campo(j, "id"));
    if (!id)
        return std::optional<VarianteIcono>();
    VarianteIcono v;
    v.id = *id;
    v.nombre = texto(campo(j, "nombre")).value_or(*id);
    v.valor = numero(campo(j, "valor"));
    v.minimo = numero(campo(j, "minimo"));
    v.maximo = numero(campo(j, "maximo"));
    v.activa = exactamente(campo(j, "activa"), true);
    auto leidas = capas(campo(j, "capas"));
    if (!leidas.ok())
        return LecturaIcono<VarianteIcono>(leidas.error());
    v.capas = std::move(leidas).valor();
    return std::optional<VarianteIcono>(std::move(v));
}

json varianteAJson(const VarianteIcono& v)
{
    using namespace JsonIconoInterno;
    json j = json::object();
    j["id"] = v.id.toStdString();
    j["nombre"] = v.nombre.toStdString();
    // Tests for presence and not for zero, so a value or limit of 0 is written and stays distinct
    // from an unset one.
    if (v.valor)
        j["valor"] = c(*v.valor);
    if (v.minimo)
        j["minimo"] = c(*v.minimo);
    if (v.maximo)
        j["maximo"] = c(*v.maximo);
    if (v.activa)
        j["activa"] = true;
    j["capas"] = capasJson(v.capas);
    return j;
}

LecturaIcono<DefinicionIcono> iconoDeJson(const json& j)
{
    using namespace JsonIconoInterno;
    using Lectura = LecturaIcono<DefinicionIcono>;
    const auto ninguna = std::optional<DefinicionIcono>();
    if (!j.is_object())
        return ninguna;
    // Checked before anything else, so a later format gives nothing instead of an error about
    // contents this reader does not know. Absent or null passes, and truncation lets 1.9 pass as
    // 1.
    const auto& formato = campo(j, "formato");
    if (!formato.is_null()) {
        const auto f = numero(formato);
        if (!f)
            return Lectura(u"\"formato\" no es un número"_s);
        if (std::trunc(*f) >= 2)
            return ninguna;
    }
    const auto id = texto(campo(j, "id"));
    if (!id)
        return ninguna;
    const QString nombre = texto(campo(j, "nombre")).value_or(*id);
    const auto tinta = color(campo(j, "tinta"));
    std::optional<QString> grupo = texto(campo(j, "grupo"));
    // An empty group name is the same as having no group.
    if (grupo && grupo->isEmpty())
        grupo.reset();

    QList<PuertoIcono> puertos;
    if (const auto& lista = campo(j, "puertos"); lista.is_array())
        for (const auto& e : lista) {
            // A port needs four numbers, and the fifth, its width, is 10 if missing or unreadable:
            // [0, 50, -1, 0] is position (0, 50), direction (-1, 0), width 10. Bad ports are
            // skipped without affecting the icon.
            if (!e.is_array() || e.size() < 4)
                continue;
            const auto x = numero(e[0]), y = numero(e[1]), dx = numero(e[2]), dy = numero(e[3]);
            if (!x || !y || !dx || !dy)
                continue;
            const double ancho = e.size() > 4 ? numero(e[4]).value_or(10) : 10;
            puertos.append(PuertoIcono{QPointF(*x, *y), QPointF(*dx, *dy), ancho});
        }

    QList<VarianteIcono> variantes;
    if (const auto& lista = campo(j, "variantes"); lista.is_array())
        for (const auto& e : lista) {
            auto v = varianteDeJson(e);
            if (!v.ok())
                return Lectura(v.error());
            if (*v)
                variantes.append(std::move(**v));
        }
    // Variants that give nothing were skipped above, so the list can end up empty even if the JSON
    // had some.
    if (variantes.isEmpty())
        return ninguna;
    return std::optional<DefinicionIcono>(
        DefinicionIcono(*id, nombre, std::move(variantes), std::move(grupo), std::move(puertos), tinta));
}

// The assignment order here is the key order of the text, because ordered_json keeps insertion
// order.
json iconoAJson(const DefinicionIcono& d)
{
    using namespace JsonIconoInterno;
    json j = json::object();
    j["formato"] = 1;
    j["id"] = d.id().toStdString();
    j["nombre"] = d.nombre().toStdString();
    if (d.tinta())
        j["tinta"] = colorJson(*d.tinta());
    if (d.grupo())
        j["grupo"] = d.grupo()->toStdString();
    if (!d.puertos().isEmpty()) {
        json lista = json::array();
        // The five numbers are written for each port, even when the width is the default 10.
        for (const auto& p : d.puertos())
            lista.push_back(json::array(
                {c(p.posicion.x()), c(p.posicion.y()), c(p.direccion.x()), c(p.direccion.y()), c(p.ancho)}));
        j["puertos"] = lista;
    }
    json variantes = json::array();
    for (const auto& v : d.variantes())
        variantes.push_back(varianteAJson(v));
    j["variantes"] = variantes;
    return j;
}

// Compares by content and not by source: a period of 1 given explicitly and one left out produce
// the same compact text. Any change to key order, omitted defaults or number format in the writers
// alters this text.
QString textoNormalizado(const DefinicionIcono& definicion)
{
    return QString::fromStdString(iconoAJson(definicion).dump());
}
