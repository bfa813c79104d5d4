// Lectura tolerante de todos los registros del documento. Se escribe una vez sobre una vista
// genérica (VistaJson) y sirve tanto para nlohmann::ordered_json como para el texto leído con
// RapidJSON directamente a los registros.

#include "AjustarTuberias.h"
#include "AnclajeTuberia.h"
#include "Diagrama.h"
#include "ElementoDesconocido.h"
#include "IdDiagrama.h"
#include "NombresEnumeraciones.h"
#include "VistaJson.h"

#include <rapidjson/error/en.h>

#include <QHash>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace LectorDiagramaInterno {

namespace N = NombresEnumeraciones;

// Colores: cualquier número, truncado, con sus 32 bits bajos como ARGB.
template <typename V> std::optional<QRgb> color(const V& v)
{
    // Anything that is not a number gives nullopt, which leaves the caller to choose between a
    // default colour and no colour at all.
    if (!v.esNumero())
        return std::nullopt;
    if (v.esEntero())
        return static_cast<QRgb>(v.bitsBajos());
    const double d = std::trunc(v.real());
    const double limite = 9.2233720368547748e18;
    // Converting a double outside the range of qint64 is undefined in C++, so values at or beyond
    // the limits are replaced first. Inside the range, -1.5 truncates to -1, whose low 32 bits are
    // 0xFFFFFFFF, opaque white.
    const qint64 e = d >= limite ? std::numeric_limits<qint64>::max()
        : d <= -limite           ? std::numeric_limits<qint64>::min()
                                 : static_cast<qint64>(d);
    return static_cast<QRgb>(static_cast<quint32>(e));
}

// Real: cualquier número finito.
template <typename V> std::optional<double> num(const V& v)
{
    if (!v.esNumero())
        return std::nullopt;
    const double d = v.real();
    // Dropping NaN and infinity here matters to the callers: std::clamp lets NaN through, so their
    // ranges hold only because this result is finite.
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// Entero: cualquier número truncado hacia cero.
template <typename V> std::optional<qint64> entero(const V& v)
{
    if (!v.esNumero())
        return std::nullopt;
    const Numero n = v.numero();
    // Integers skip the path through double, which would lose precision above 2^53.
    if (n.esEntero())
        return n.comoEntero();
    // Reals lose their fraction towards zero: 2.9 gives 2 and -2.9 gives -2. Non-finite values are
    // rejected next, before the cast.
    const double d = std::trunc(n.valor());
    if (!std::isfinite(d))
        return std::nullopt;
    return static_cast<qint64>(std::clamp(d, -9.2233720368547748e18, 9.2233720368547748e18));
}

template <typename V> std::optional<int> enteroInt(const V& v)
{
    const auto e = entero(v);
    if (!e)
        return std::nullopt;
    // Saturates instead of wrapping: 3000000000 becomes 2147483647, not a negative number.
    return static_cast<int>(std::clamp<qint64>(*e, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Tamaño positivo: un número mayor que 0.
template <typename V> std::optional<double> tamano(const V& v)
{
    const auto d = num(v);
    // Zero and negative sizes count as absent, so the caller's fallback applies to them too.
    return d && *d > 0 ? d : std::nullopt;
}

template <typename V> std::optional<QString> cadena(const V& v)
{
    // Accepts the empty string as a value; cadenaNoVacia is the variant that treats it as absent.
    return v.esCadena() ? std::optional<QString>(v.cadena()) : std::nullopt;
}

template <typename V> std::optional<QString> cadenaNoVacia(const V& v)
{
    // Used for keys where empty means "none", such as group or container, so that a present
    // optional always holds a usable text.
    if (!v.esCadena() || v.cadenaUtf8().empty())
        return std::nullopt;
    return v.cadena();
}

template <typename V> std::optional<bool> booleano(const V& v)
{
    return v.esBooleano() ? std::optional<bool>(v.booleano()) : std::nullopt;
}

// The return type is whatever optional the table's lookup gives. A value that is not a string
// reads as nullopt, which most callers replace with a default enumerator.
template <typename V, typename T> auto enumPorNombre(const V& v, const T& tabla) -> decltype(tabla.valor({}))
{
    if (!v.esCadena())
        return std::nullopt;
    return tabla.valor(v.cadenaUtf8());
}

// Número tal como viene (entero o real).
template <typename V> std::optional<Numero> numero(const V& v)
{
    return v.esNumero() ? std::optional<Numero>(v.numero()) : std::nullopt;
}

// Recorre los objetos de una lista, saltando lo demás.
template <typename V, typename F> void paraCadaMapa(const V& v, F&& f)
{
    v.paraCadaItem([&](const V& item) {
        if (item.esObjeto())
            f(item);
    });
}

// Only a value that is not a string gets a new id. An empty string is still a string and is kept
// as the id.
template <typename V> QString idONuevo(const V& v)
{
    return v.esCadena() ? v.cadena() : nuevoIdDiagrama();
}

} // namespace LectorDiagramaInterno

// Stateless readers, one for each record, templated on the view so that both JSON libraries get
// the same defaults and ranges. Control runs downwards: diagrama reads each pantalla, which reads
// each elemento, whose common part reads its states, and these read their reference. A reader that
// returns an optional has a requirement without which the record makes no sense; the others return
// a record filled with defaults. Keys are indexed without checking that they exist, so a view has
// to answer a missing key with something that fails the type tests.
struct LectorDiagrama
{
    // Tries three forms in a fixed order: alarms, calculated parameter, parameter of a control.
    // The first match wins, so an object with "alarmas" true and a "calculadoId" is an alarm
    // reference and the second key is ignored.
    template <typename V> static std::optional<ReferenciaParametro> referencia(const V& o)
    {
        using namespace LectorDiagramaInterno;
        ReferenciaParametro r;
        const V alarmas = o["alarmas"];
        // Only the boolean true selects this form; false, 1 or "true" move on to the next ones.
        if (alarmas.esBooleano() && alarmas.booleano()) {
            r._alarmas = true;
            // Stays optional: an alarm reference without an installation is still valid.
            r._instalacionId = entero(o["instalacionId"]);
            r._nombre = cadena(o["nombre"]).value_or(QString());
            return r;
        }
        if (auto calculado = cadenaNoVacia(o["calculadoId"])) {
            r._calculadoId = std::move(calculado);
            r._nombre = cadena(o["nombre"]).value_or(QString());
            return r;
        }
        r._controlUuid = cadena(o["controlUuid"]).value_or(QString());
        const auto parametro = entero(o["parametroId"]);
        // Both parts are required. An empty controlUuid counts as missing, but parametroId 0 is
        // accepted, because the test looks at whether there is a number and not at its value.
        if (r._controlUuid.isEmpty() || !parametro)
            return std::nullopt;
        r._parametroId = *parametro;
        r._nombre = cadena(o["nombre"]).value_or(QString());
        r._equipo = cadena(o["equipo"]).value_or(QString());
        return r;
    }

    template <typename V> static Marco marco(const V& o)
    {
        using namespace LectorDiagramaInterno;
        Marco m;
        m._x = num(o["x"]).value_or(0.0);
        m._y = num(o["y"]).value_or(0.0);
        // The default and the minimum are separate: a missing width gives 200, while a width of 0
        // or -5 gives 1. The frame therefore never has an empty or inverted side. Position and
        // rotation take any finite number.
        m._ancho = std::max(1.0, num(o["ancho"]).value_or(200.0));
        m._alto = std::max(1.0, num(o["alto"]).value_or(100.0));
        m._rotacion = num(o["rotacion"]).value_or(0.0);
        return m;
    }

    template <typename V> static EstiloCaja caja(const V& o)
    {
        using namespace LectorDiagramaInterno;
        EstiloCaja c;
        // Kept optional, so a box without a readable fill has none, whereas the border colour
        // falls back to an opaque grey.
        c._relleno = color(o["relleno"]);
        c._bordeColor = color(o["bordeColor"]).value_or(0xFF9E9E9E);
        c._bordeAncho = num(o["bordeAncho"]).value_or(0.0);
        c._radio = num(o["radio"]).value_or(0.0);
        c._sombra = num(o["sombra"]).value_or(0.0);
        // Missing means fully opaque; 1.7 is lowered to 1 and -0.2 raised to 0.
        c._opacidad = std::clamp(num(o["opacidad"]).value_or(1.0), 0.0, 1.0);
        c._padding = num(o["padding"]).value_or(0.0);
        return c;
    }

    template <typename V> static AnimacionElemento animacion(const V& o)
    {
        using namespace LectorDiagramaInterno;
        AnimacionElemento a;
        // An unknown or missing type becomes a fade, so this reader yields an animation even from
        // an empty view. Callers that need to tell "no animation" apart must test the object
        // first, as comun does.
        a._tipo = enumPorNombre(o["tipo"], N::tipoAnimacion).value_or(TipoAnimacion::fundido);
        a._velocidad = enumPorNombre(o["velocidad"], N::velocidadAnimacion).value_or(VelocidadAnimacion::normal);
        a._rebote = std::clamp(num(o["rebote"]).value_or(0.0), 0.0, 1.0);
        // The delay stays between 0 and 10000 ms: 15000 gives 10000 and -5 gives 0.
        a._retrasoMs = std::clamp(enteroInt(o["retrasoMs"]).value_or(0), 0, 10000);
        return a;
    }

    template <typename V> static std::optional<AnimacionContinua> animContinua(const V& o)
    {
        using namespace LectorDiagramaInterno;
        const auto tipo = enumPorNombre(o["tipo"], N::tipoAnimContinua);
        // Unlike animacion, there is no default type here: without a recognised one the result is
        // no animation.
        if (!o.esObjeto() || !tipo)
            return std::nullopt;
        return AnimacionContinua(
            *tipo, enumPorNombre(o["velocidad"], N::velocidadAnimacion).value_or(VelocidadAnimacion::normal),
            std::clamp(num(o["intensidad"]).value_or(0.5), 0.0, 1.0),
            std::clamp(num(o["desfase"]).value_or(0.0), 0.0, 1.0), color(o["color"]));
    }

    template <typename V> static EstadoElemento estado(const V& o)
    {
        using namespace LectorDiagramaInterno;
        EstadoElemento e;
        // May be empty. A state whose reference can't be read is still kept, with no source of its
        // own.
        e._fuente = referencia(o["fuente"]);
        e._operador = enumPorNombre(o["operador"], N::operadorRegla).value_or(OperadorRegla::igual);
        // Read as Numero and not as double, so an integer threshold stays an integer. Without a
        // number the comparison is against integer 0; the second value has no default.
        e._valor = numero(o["valor"]).value_or(Numero::entero(0));
        e._valor2 = numero(o["valor2"]);
        e._ocultar = booleano(o["ocultar"]).value_or(false);
        e._parpadear = booleano(o["parpadear"]).value_or(false);
        e._colorTexto = color(o["colorTexto"]);
        e._relleno = color(o["relleno"]);
        e._bordeColor = color(o["bordeColor"]);
        // Left empty when missing instead of defaulting to 1, so a state that sets no opacity can
        // be told from one that asks for full opacity.
        if (const auto opacidad = num(o["opacidad"]))
            e._opacidad = std::clamp(*opacidad, 0.0, 1.0);
        e._texto = cadena(o["texto"]);
        e._animacion = animContinua(o["animacion"]);
        return e;
    }

    template <typename V> static ElementoDiagrama::Comun comun(const V& o)
    {
        using namespace LectorDiagramaInterno;
        ElementoDiagrama::Comun c;
        c.id = idONuevo(o["id"]);
        c.marco = marco(o["marco"]);
        c.caja = caja(o["caja"]);
        c.bloqueado = booleano(o["bloqueado"]).value_or(false);
        // Keeps the order of the list; entries that are not objects are skipped without affecting
        // the rest.
        paraCadaMapa(o["estados"], [&](const V& item) { c.estados.append(estado(item)); });
        c.nombreCapa = cadena(o["nombreCapa"]).value_or(QString());
        c.grupo = cadenaNoVacia(o["grupo"]);
        c.contenedor = cadenaNoVacia(o["contenedor"]);
        // The slot only has meaning inside a container, so a "hueco" without a readable
        // "contenedor" is dropped.
        if (c.contenedor)
            c.hueco = enteroInt(o["hueco"]);
        // The object test is needed because animacion always returns a record: without it, an
        // element with no "animEntrada" would get a fade. The exit animation follows the same
        // rule.
        if (const V entrada = o["animEntrada"]; entrada.esObjeto())
            c.animEntrada = animacion(entrada);
        if (const V salida = o["animSalida"]; salida.esObjeto())
            c.animSalida = animacion(salida);
        c.animContinua = animContinua(o["animContinua"]);
        return c;
    }

    // Reads the common part and stores the element's JSON next to it, so keys that comun doesn't
    // read are still there for later use. No type key is looked at here: each object gives an
    // ElementoDesconocido.
    template <typename V> static PunteroElemento elemento(const V& o)
    {
        ElementoDiagrama::Comun c = comun(o);
        return std::make_shared<ElementoDesconocido>(std::move(c),
                                                     std::make_shared<const nlohmann::ordered_json>(o.json()));
    }

    template <typename V> static std::optional<DegradadoRelleno> degradado(const V& o)
    {
        using namespace LectorDiagramaInterno;
        if (!o.esObjeto())
            return std::nullopt;
        DegradadoRelleno d;
        o["colores"].paraCadaItem([&](const V& item) {
            // The limit counts readable colours, not entries: of six entries whose second is a
            // text, the first, third, fourth and fifth are kept.
            if (const auto c = color(item); c && d._colores.size() < 4)
                d._colores.append(*c);
        });
        // A gradient needs two colours; with fewer, there is no gradient and the background keeps
        // its plain colour.
        if (d._colores.size() < 2)
            return std::nullopt;
        d._tipo = enumPorNombre(o["tipo"], N::tipoDegradado).value_or(TipoDegradado::lineal);
        d._angulo = num(o["angulo"]).value_or(90.0);
        d._animado = booleano(o["animado"]).value_or(false);
        return d;
    }

    template <typename V> static std::optional<PatronRelleno> patron(const V& o)
    {
        using namespace LectorDiagramaInterno;
        const auto tipo = enumPorNombre(o["tipo"], N::tipoPatron);
        // The type is the only required key; everything after it has a default.
        if (!o.esObjeto() || !tipo)
            return std::nullopt;
        PatronRelleno p;
        p._tipo = *tipo;
        p._color = color(o["color"]).value_or(0xFFFFFFFF);
        p._opacidad = std::clamp(num(o["opacidad"]).value_or(0.25), 0.0, 1.0);
        // The limits also apply to odd input: a size of 0 gives 4 and one of 1000 gives 400, while
        // a missing size gives 40.
        p._tamano = std::clamp(num(o["tamano"]).value_or(40.0), 4.0, 400.0);
        p._velocidad = std::clamp(num(o["velocidad"]).value_or(30.0), 0.0, 1000.0);
        p._direccion = num(o["direccion"]).value_or(0.0);
        return p;
    }

    template <typename V> static FondoPantalla fondo(const V& o)
    {
        using namespace LectorDiagramaInterno;
        FondoPantalla f;
        f._color = color(o["color"]).value_or(0xFFFFFFFF);
        f._imagenUrl = cadenaNoVacia(o["imagenUrl"]);
        f._ajuste = enumPorNombre(o["ajuste"], N::ajusteImagen).value_or(AjusteImagen::cubrir);
        // Gradient and pattern are read independently of the colour and the image, so a background
        // may carry several at once; one that can't be read is simply left out.
        f._degradado = degradado(o["degradado"]);
        f._patron = patron(o["patron"]);
        return f;
    }

    template <typename V> static ParametroCalculado calculado(const V& o)
    {
        using namespace LectorDiagramaInterno;
        ParametroCalculado p;
        p._id = idONuevo(o["id"]);
        p._nombre = cadena(o["nombre"]).value_or(u"Calculado"_s);
        p._expresion = cadena(o["expresion"]).value_or(QString());
        paraCadaMapa(o["entradas"], [&](const V& item) {
            QString nombre = cadena(item["nombre"]).value_or(QString());
            auto fuente = referencia(item["fuente"]);
            // An input needs both a name and a readable source. One that lacks either is dropped,
            // and the calculated parameter is kept with the remaining inputs.
            if (fuente && !nombre.isEmpty())
                p._entradas.append(EntradaCalculo(std::move(nombre), std::move(*fuente)));
        });
        p._unidad = cadena(o["unidad"]).value_or(QString());
        p._decimales = enteroInt(o["decimales"]);
        return p;
    }

    template <typename V> static std::optional<ControlAjeno> controlAjeno(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto cloud = cadenaNoVacia(o["cloud"]);
        // A foreign control without its cloud is discarded whole; the installation id and name may
        // be missing.
        if (!cloud)
            return std::nullopt;
        ControlAjeno c;
        c._cloud = std::move(*cloud);
        c._instalacionId = entero(o["instalacionId"]);
        c._instalacion = cadena(o["instalacion"]).value_or(QString());
        return c;
    }

    template <typename V> static std::optional<AnclajeTuberia> anclaje(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto elemento = cadenaNoVacia(o["elemento"]);
        if (!elemento)
            return std::nullopt;
        // Has no default, unlike fx and fy, which fall back to 0.5, the middle. When present it is
        // brought into 0 to 1, so 1.3 gives 1.
        std::optional<double> aLo;
        if (const auto d = num(o["aLo"]))
            aLo = std::clamp(*d, 0.0, 1.0);
        return AnclajeTuberia(std::move(*elemento), std::clamp(num(o["fx"]).value_or(0.5), 0.0, 1.0),
                              std::clamp(num(o["fy"]).value_or(0.5), 0.0, 1.0), aLo, enteroInt(o["puerto"]));
    }

    template <typename V> static PantallaDiagrama pantalla(const V& o)
    {
        using namespace LectorDiagramaInterno;
        PantallaDiagrama p;
        p._id = idONuevo(o["id"]);
        p._nombre = cadena(o["nombre"]).value_or(u"Pantalla"_s);
        p._fondo = fondo(o["fondo"]);
        const V elementos = o["elementos"];
        // Reserves for the full list length; skipped items only leave spare capacity.
        p._elementos.reserve(static_cast<qsizetype>(elementos.tamano()));
        paraCadaMapa(elementos, [&](const V& item) { p._elementos.append(elemento(item)); });
        paraCadaMapa(o["grupos"], [&](const V& item) {
            p._grupos.append(GrupoElementos(idONuevo(item["id"]), cadena(item["nombre"]).value_or(u"Grupo"_s)));
        });
        const V tamano = o["tamano"];
        // Each side is resolved on its own, so a screen that gives only a width of 100 comes out
        // as 320 by 1080.
        p._ancho = std::clamp(num(tamano["ancho"]).value_or(1920.0), 320.0, 20000.0);
        p._alto = std::clamp(num(tamano["alto"]).value_or(1080.0), 320.0, 20000.0);
        // Must come last, since it works on a screen that already has its elements, groups and
        // size. What is returned is its result, not p as read.
        return ajustarTuberias(p);
    }

    template <typename V> static Diagrama diagrama(const V& o)
    {
        using namespace LectorDiagramaInterno;
        Diagrama d;
        const V pantallas = o["pantallas"];
        d._pantallas.reserve(static_cast<qsizetype>(pantallas.tamano()));
        // Screens are read before the initial id because the fallback below takes the id of the
        // first one, which may have just been generated by idONuevo.
        paraCadaMapa(pantallas, [&](const V& item) { d._pantallas.append(pantalla(item)); });
        d._version = enteroInt(o["version"]).value_or(1);
        d._pantallaInicialId = cadena(o["pantallaInicialId"])
                                   .value_or(d._pantallas.isEmpty() ? QString() : d._pantallas.first().id());
        d._transicion = enumPorNombre(o["transicion"], N::transicionPantallas).value_or(TransicionPantallas::suave);
        d._velocidad = enumPorNombre(o["velocidad"], N::velocidadTransicion).value_or(VelocidadTransicion::normal);
        paraCadaMapa(o["calculados"], [&](const V& item) { d._calculados.append(calculado(item)); });
        // Una clave repetida conserva el sitio de la primera y el valor de la última.
        QHash<QString, qsizetype> posiciones;
        o["controlesAjenos"].paraCadaMiembro([&](std::string_view clave, const V& valor) {
            auto control = controlAjeno(valor);
            // This return leaves only the lambda, so the walk goes on with the next key. It also
            // means that a repeated key with an unreadable value doesn't replace the good value
            // read before it.
            if (!control)
                return;
            QString id = QString::fromUtf8(clave.data(), static_cast<qsizetype>(clave.size()));
            const auto it = posiciones.constFind(id);
            if (it != posiciones.constEnd()) {
                // With keys A, B, A the list ends as A, B, where A holds the third value. The hash
                // avoids searching the list for each key.
                d._controlesAjenos[*it].second = std::move(*control);
                return;
            }
            // The current size is the position the new entry is about to take, so it has to be
            // recorded before the append. The order also matters because the append moves id away.
            posiciones.insert(id, d._controlesAjenos.size());
            d._controlesAjenos.append({std::move(id), std::move(*control)});
        });
        return d;
    }
};

// Entradas públicas sobre nlohmann::ordered_json.

namespace LectorDiagramaInterno {
// The view only holds a pointer to the JSON, so it must not outlive it. The functions below use it
// within a single call.
inline VistaJson::Nlohmann vista(const nlohmann::ordered_json& json)
{
    return VistaJson::Nlohmann(&json);
}
} // namespace LectorDiagramaInterno

// Each desdeJson wraps the JSON in a view and hands it to the matching reader, so defaults and
// limits belong in LectorDiagrama and not here.
std::optional<ReferenciaParametro> ReferenciaParametro::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::referencia(LectorDiagramaInterno::vista(json));
}

Marco Marco::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::marco(LectorDiagramaInterno::vista(json));
}

EstiloCaja EstiloCaja::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::caja(LectorDiagramaInterno::vista(json));
}

AnimacionElemento AnimacionElemento::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::animacion(LectorDiagramaInterno::vista(json));
}

std::optional<AnimacionContinua> AnimacionContinua::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::animContinua(LectorDiagramaInterno::vista(json));
}

EstadoElemento EstadoElemento::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::estado(LectorDiagramaInterno::vista(json));
}

// The element takes its JSON through the view's json(), wrapped in a new shared object of its own.
PunteroElemento ElementoDiagrama::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::elemento(LectorDiagramaInterno::vista(json));
}

std::optional<DegradadoRelleno> DegradadoRelleno::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::degradado(LectorDiagramaInterno::vista(json));
}

std::optional<PatronRelleno> PatronRelleno::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::patron(LectorDiagramaInterno::vista(json));
}

FondoPantalla FondoPantalla::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::fondo(LectorDiagramaInterno::vista(json));
}

ParametroCalculado ParametroCalculado::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::calculado(LectorDiagramaInterno::vista(json));
}

std::optional<ControlAjeno> ControlAjeno::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::controlAjeno(LectorDiagramaInterno::vista(json));
}

std::optional<AnclajeTuberia> AnclajeTuberia::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::anclaje(LectorDiagramaInterno::vista(json));
}

PantallaDiagrama PantallaDiagrama::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::pantalla(LectorDiagramaInterno::vista(json));
}

Diagrama Diagrama::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::diagrama(LectorDiagramaInterno::vista(json));
}

// Texto leído con RapidJSON directamente a los registros: más rápido que construir antes el árbol
// de nlohmann y lineal en objetos de muchas claves.
Resultado<Diagrama, ErrorLecturaDiagrama> Diagrama::desdeTexto(QByteArrayView texto)
{
    rapidjson::Document documento;
    // The first flag turns badly encoded UTF-8 into a parse error; the second asks for exact
    // rounding of reals, at some cost in speed. The length is passed because a QByteArrayView need
    // not end in a null.
    documento.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag>(
        texto.data(), static_cast<std::size_t>(texto.size()));
    // Only text that is not valid JSON fails. Valid JSON with missing keys goes on to the
    // defaults: "{}" gives a diagram with no screens, version 1 and the smooth transition.
    if (documento.HasParseError()) {
        return ErrorLecturaDiagrama{QString::fromUtf8(rapidjson::GetParseError_En(documento.GetParseError()))
                                    + u" (posición "_s + QString::number(documento.GetErrorOffset()) + u')'};
    }
    // The parsed document is local and dies on return, so nothing in the resulting Diagrama may
    // keep pointing into it.
    return LectorDiagrama::diagrama(VistaJson::Rapid(&documento));
}
