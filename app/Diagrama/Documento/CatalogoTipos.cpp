/*
 * Holds one row per element kind with the functions that read it, write it and, where the kind
 * supports it, get or change its action and text style. Small templates turn captureless lambdas
 * and member calls into plain functions with a common signature, so the table is built at compile
 * time and callers work with an ElementoDiagrama without naming the concrete class. Rows are found
 * by enum value, used directly as an index, or by name with a linear search; both lookups return
 * null when there is no row.
 */
#include "CatalogoTipos.h"

#include "EscritorDiagrama.h"
#include "LectorDiagrama.h"

#include <array>
#include <type_traits>
#include <utility>

namespace CatalogoTiposInterno {

using Comun = ElementoDiagrama::Comun;

// Entrada de lectura de una fila: `F` es una lambda sin capturas `(objeto, comun) -> shared_ptr<E>`
// que lee las claves propias (nulo: el objeto no forma un E); aquí se le pone la parte común.
template <typename F> struct Leer
{
    // Returns null if the lambda can't form the element, and then leaves comun as it was; on
    // success comun is handed over as an rvalue and the caller must not count on its contents. V
    // is the view over one of the two JSON sources, so each row's reading code is written once.
    template <typename V> static PunteroElemento en(const V& objeto, Comun& comun)
    {
        // F{} works because a lambda without captures has a default constructor since C++20. The
        // common part goes in as const: tuberia needs comun.marco to read its own keys, so the
        // common keys must already be read at this point.
        auto elemento = F{}(objeto, std::as_const(comun));
        if (!elemento)
            return nullptr;
        return LectorDiagrama::conComun(std::move(elemento), std::move(comun));
    }
};

// The parameter only serves to deduce the lambda's type; its value is not used. Both
// instantiations are ordinary function pointers, so lambdas of different types fit in the same
// field of every row.
template <typename F> constexpr LecturaTipo lectura(F)
{
    return {&Leer<F>::template en<VistaJson::Nlohmann>, &Leer<F>::template en<VistaJson::Rapid>};
}

// Entrada de escritura de una fila: `F` es una lambda sin capturas `(salida, const E&)`.
template <typename E, typename F> struct Escribir
{
    template <typename S> static void en(S& salida, const ElementoDiagrama& elemento)
    {
        // The cast isn't checked: the element must really be an E. That holds when the row is
        // looked up with the element's own clase(), as accionDe does.
        F{}(salida, static_cast<const E&>(elemento));
    }
};

// E can't be deduced, because the lambdas take the element as auto, so each row names it, as in
// escritura<ElementoTexto>.
template <typename E, typename F> constexpr EscrituraTipo escritura(F)
{
    return {&Escribir<E, F>::template en<SalidaJson::Arbol>, &Escribir<E, F>::template en<SalidaJson::Texto>};
}

// The return type covers both cases: an element whose accion() is optional passes it on, empty or
// not, and one that always has an action gives a filled optional.
template <typename E> std::optional<AccionBoton> leerAccion(const ElementoDiagrama& elemento)
{
    return static_cast<const E&>(elemento).accion();
}

// Una acción opcional solo se cambia si ya la había; la que siempre hay (la del botón), siempre.
template <typename E> PunteroElemento ponerAccion(const PunteroElemento& elemento, const AccionBoton& accion)
{
    const E& e = static_cast<const E&>(*elemento);
    // decay_t drops const and reference, so that an accion() returning a const reference also
    // matches the plain optional. It has to be if constexpr: AccionBoton has no operator ! and the
    // test inside wouldn't compile for it.
    if constexpr (std::is_same_v<std::decay_t<decltype(e.accion())>, std::optional<AccionBoton>>) {
        if (!e.accion())
            return elemento;
    }
    // The change goes into a new element and the one received stays as it was, so others holding
    // the same pointer see no change.
    return e.copyWith({.accion = accion});
}

// Returns a copy of the style, which the caller may keep after the element is gone.
template <typename E> std::optional<EstiloTexto> leerEstilo(const ElementoDiagrama& elemento)
{
    return static_cast<const E&>(elemento).estiloTexto();
}

// Replaces the style without asking whether there was one, unlike ponerAccion with an optional
// action.
template <typename E> PunteroElemento ponerEstilo(const PunteroElemento& elemento, const EstiloTexto& estilo)
{
    return static_cast<const E&>(*elemento).copyWith({.estiloTexto = estilo});
}

// Points inside the element instead of copying, so the result is valid only while the element
// lives. The panels, grafica and tarjeta set this entry but leave estiloTexto and conEstiloTexto
// at their defaults: only the drawn style is offered for them.
template <typename E> const EstiloTexto* estiloQueDibuja(const ElementoDiagrama& elemento)
{
    return &static_cast<const E&>(elemento).estiloTexto();
}

// Abreviaturas para las filas.
using H = AlineacionHorizontal;
using L = LectorDiagrama;
using W = EscritorDiagrama;

// Estilo base de los paneles (alarmas, diagnóstico, ajustes, conexión, tiempo, vencimiento).
constexpr BaseEstiloTexto estiloPanel{22.0, 0xFF303030, false, H::izquierda};

// En el orden de TipoElemento, que es también el orden en que se prueban los nombres al leer.
constexpr std::array<FilaTipo, static_cast<std::size_t>(TipoElemento::desconocido)> filas = {{
    {
        .tipo = TipoElemento::texto,
        .nombre = "texto",
        .nombreVisible = u"Texto",
        .leer = lectura([](const auto& o, const Comun&) { return L::texto(o); }),
        .escribir = escritura<ElementoTexto>([](auto& s, const auto& e) { W::datosTexto(s, e); }),
        .estiloTexto = &leerEstilo<ElementoTexto>,
        .conEstiloTexto = &ponerEstilo<ElementoTexto>,
        .estiloDibujado = &estiloQueDibuja<ElementoTexto>,
    },
    {
        .tipo = TipoElemento::tuberia,
        .nombre = "tuberia",
        .nombreVisible = u"Tubería",
        .leer = lectura([](const auto& o, const Comun& c) { return L::tuberia(o, c.marco); }),
        .escribir = escritura<ElementoTuberia>([](auto& s, const auto& e) { W::datosTuberia(s, e); }),
        .cabeEnHueco = false,
    },
    {
        .tipo = TipoElemento::imagen,
        .nombre = "imagen",
        .nombreVisible = u"Imagen",
        .leer = lectura([](const auto& o, const Comun&) { return L::imagen(o); }),
        .escribir = escritura<ElementoImagen>([](auto& s, const auto& e) { W::datosImagen(s, e); }),
        .accion = &leerAccion<ElementoImagen>,
        .conAccion = &ponerAccion<ElementoImagen>,
    },
    {
        .tipo = TipoElemento::parametro,
        .nombre = "parametro",
        .nombreVisible = u"Parámetro",
        .leer = lectura([](const auto& o, const Comun&) { return L::parametro(o); }),
        .escribir = escritura<ElementoParametro>([](auto& s, const auto& e) { W::datosParametro(s, e); }),
        .accion = &leerAccion<ElementoParametro>,
        .conAccion = &ponerAccion<ElementoParametro>,
        .estiloTexto = &leerEstilo<ElementoParametro>,
        .conEstiloTexto = &ponerEstilo<ElementoParametro>,
        .estiloDibujado = &estiloQueDibuja<ElementoParametro>,
    },
    {
        .tipo = TipoElemento::modelo3d,
        .nombre = "modelo3d",
        .nombreVisible = u"Modelo 3D",
        .leer = lectura([](const auto& o, const Comun&) { return L::modelo3d(o); }),
        .escribir = escritura<Elemento3D>([](auto& s, const auto& e) { W::datos3D(s, e); }),
        .accion = &leerAccion<Elemento3D>,
        .conAccion = &ponerAccion<Elemento3D>,
    },
    {
        .tipo = TipoElemento::boton,
        .nombre = "boton",
        .nombreVisible = u"Botón",
        .leer = lectura([](const auto& o, const Comun&) { return L::boton(o); }),
        .escribir = escritura<ElementoBoton>([](auto& s, const auto& e) { W::datosBoton(s, e); }),
        .estiloBase = {32.0, 0xFFFFFFFF, true, H::centro},
        .accion = &leerAccion<ElementoBoton>,
        .conAccion = &ponerAccion<ElementoBoton>,
        .estiloTexto = &leerEstilo<ElementoBoton>,
        .conEstiloTexto = &ponerEstilo<ElementoBoton>,
        .estiloDibujado = &estiloQueDibuja<ElementoBoton>,
    },
    {
        .tipo = TipoElemento::icono,
        .nombre = "icono",
        .nombreVisible = u"Icono",
        .leer = lectura([](const auto& o, const Comun&) { return L::icono(o); }),
        .escribir = escritura<ElementoIcono>([](auto& s, const auto& e) { W::datosIcono(s, e); }),
    },
    {
        .tipo = TipoElemento::leyenda,
        .nombre = "leyenda",
        .nombreVisible = u"Leyenda",
        .leer = lectura([](const auto& o, const Comun&) { return L::leyenda(o); }),
        .escribir = escritura<ElementoLeyenda>([](auto& s, const auto& e) { W::datosLeyenda(s, e); }),
    },
    {
        .tipo = TipoElemento::html,
        .nombre = "html",
        .nombreVisible = u"Página HTML",
        .leer = lectura([](const auto& o, const Comun&) { return L::html(o); }),
        .escribir = escritura<ElementoHtml>([](auto& s, const auto& e) { W::datosHtml(s, e); }),
    },
    {
        .tipo = TipoElemento::forma,
        .nombre = "forma",
        .nombreVisible = u"Forma",
        .leer = lectura([](const auto& o, const Comun&) { return L::forma(o); }),
        .escribir = escritura<ElementoForma>([](auto& s, const auto& e) { W::datosForma(s, e); }),
    },
    {
        .tipo = TipoElemento::contenedor,
        .nombre = "contenedor",
        .nombreVisible = u"Contenedor",
        .leer = lectura([](const auto& o, const Comun&) { return L::contenedor(o); }),
        .escribir = escritura<ElementoContenedor>([](auto& s, const auto& e) { W::datosContenedor(s, e); }),
        .cabeEnHueco = false,
    },
    {
        .tipo = TipoElemento::alarmas,
        .nombre = "alarmas",
        .nombreVisible = u"Historial de alarmas",
        .leer = lectura([](const auto& o, const Comun&) { return L::alarmas(o); }),
        .escribir = escritura<ElementoAlarmas>([](auto& s, const auto& e) { W::datosAlarmas(s, e); }),
        .estiloBase = estiloPanel,
        .estiloDibujado = &estiloQueDibuja<ElementoAlarmas>,
    },
    {
        .tipo = TipoElemento::grafica,
        .nombre = "grafica",
        .nombreVisible = u"Gráfica",
        .leer = lectura([](const auto& o, const Comun&) { return L::grafica(o); }),
        .escribir = escritura<ElementoGrafica>([](auto& s, const auto& e) { W::datosGrafica(s, e); }),
        .estiloBase = {22.0, 0xFF424242, false, H::izquierda},
        .estiloDibujado = &estiloQueDibuja<ElementoGrafica>,
    },
    {
        .tipo = TipoElemento::mapa,
        .nombre = "mapa",
        .nombreVisible = u"Mapa",
        .leer = lectura([](const auto& o, const Comun&) { return L::mapa(o); }),
        .escribir = escritura<ElementoMapa>([](auto& s, const auto& e) { W::datosMapa(s, e); }),
    },
    {
        .tipo = TipoElemento::carrusel,
        .nombre = "carrusel",
        .nombreVisible = u"Carrusel",
        .leer = lectura([](const auto& o, const Comun&) { return L::carrusel(o); }),
        .escribir = escritura<ElementoCarrusel>([](auto& s, const auto& e) { W::datosCarrusel(s, e); }),
    },
    {
        .tipo = TipoElemento::tarjeta,
        .nombre = "tarjeta",
        .nombreVisible = u"Tarjeta",
        .leer = lectura([](const auto& o, const Comun&) { return L::tarjeta(o); }),
        .escribir = escritura<ElementoTarjeta>([](auto& s, const auto& e) { W::datosTarjeta(s, e); }),
        .estiloBase = {40.0, 0xFF14254A, true, H::izquierda},
        .accion = &leerAccion<ElementoTarjeta>,
        .conAccion = &ponerAccion<ElementoTarjeta>,
        .estiloDibujado = &estiloQueDibuja<ElementoTarjeta>,
    },
    {
        .tipo = TipoElemento::diagnostico,
        .nombre = "diagnostico",
        .nombreVisible = u"Autodiagnóstico",
        .leer = lectura([](const auto& o, const Comun&) { return L::diagnostico(o); }),
        .escribir = escritura<ElementoDiagnostico>([](auto& s, const auto& e) { W::datosDiagnostico(s, e); }),
        .estiloBase = estiloPanel,
        .estiloDibujado = &estiloQueDibuja<ElementoDiagnostico>,
    },
    {
        .tipo = TipoElemento::ajustes,
        .nombre = "ajustes",
        .nombreVisible = u"Ajustes",
        .leer = lectura([](const auto& o, const Comun&) { return L::ajustes(o); }),
        .escribir = escritura<ElementoAjustes>([](auto& s, const auto& e) { W::datosAjustes(s, e); }),
        .estiloBase = estiloPanel,
        .estiloDibujado = &estiloQueDibuja<ElementoAjustes>,
    },
    {
        .tipo = TipoElemento::conexion,
        .nombre = "conexion",
        .nombreVisible = u"Conexión",
        .leer = lectura([](const auto& o, const Comun&) { return L::conexion(o); }),
        .escribir = escritura<ElementoConexion>([](auto& s, const auto& e) { W::datosConexion(s, e); }),
        .estiloBase = estiloPanel,
        .estiloDibujado = &estiloQueDibuja<ElementoConexion>,
    },
    {
        .tipo = TipoElemento::tiempo,
        .nombre = "tiempo",
        .nombreVisible = u"Condiciones exteriores",
        .leer = lectura([](const auto& o, const Comun&) { return L::tiempo(o); }),
        .escribir = escritura<ElementoTiempo>([](auto& s, const auto& e) { W::datosTiempo(s, e); }),
        .estiloBase = estiloPanel,
        .estiloDibujado = &estiloQueDibuja<ElementoTiempo>,
    },
    {
        .tipo = TipoElemento::vencimiento,
        .nombre = "vencimiento",
        .nombreVisible = u"Vencimientos",
        .leer = lectura([](const auto& o, const Comun&) { return L::vencimiento(o); }),
        .escribir = escritura<ElementoVencimiento>([](auto& s, const auto& e) { W::datosVencimiento(s, e); }),
        .estiloBase = estiloPanel,
        .estiloDibujado = &estiloQueDibuja<ElementoVencimiento>,
    },
}};

// Checks that each row sits at the index of its own tipo: texto at 0, boton at 5, vencimiento at
// 20.
constexpr bool enOrden()
{
    for (std::size_t i = 0; i < filas.size(); ++i)
        if (static_cast<std::size_t>(filas[i].tipo) != i)
            return false;
    return true;
}
// filaTipo indexes the table without looking at tipo, so a misplaced row would send an element to
// the functions of another class, with a wrong static_cast. This turns that mistake into a compile
// error.
static_assert(enOrden(), "la fila i del catálogo es la del valor i de TipoElemento");

} // namespace CatalogoTiposInterno

// The span looks at a constexpr array with static storage, so it stays valid for the whole run and
// nobody has to free it.
std::span<const FilaTipo> catalogoTipos()
{
    return CatalogoTiposInterno::filas;
}

// Null for desconocido and for values outside the enum; callers test it before using the row.
const FilaTipo* filaTipo(TipoElemento tipo)
{
    // The array size is the value of desconocido, so that kind falls one past the end. Converted
    // to unsigned, a negative value becomes a huge one, and a single comparison covers both ends.
    const auto i = static_cast<std::size_t>(tipo);
    return i < CatalogoTiposInterno::filas.size() ? &CatalogoTiposInterno::filas[i] : nullptr;
}

// Gives an empty text for a kind without a row.
QString nombreVisible(TipoElemento tipo)
{
    const FilaTipo* fila = filaTipo(tipo);
    return fila ? fila->nombreVisible.toString() : QString();
}

// The match is exact and case-sensitive: "modelo3d" finds its row, "Modelo3D" gives null.
const FilaTipo* filaTipo(std::string_view nombre)
{
    // The names in the table differ from one another, so at most one row can match and the order
    // doesn't change the result.
    for (const FilaTipo& fila : CatalogoTiposInterno::filas)
        if (fila.nombre == nombre)
            return &fila;
    return nullptr;
}
