/*
 * Translates enumeration values to their stored names and back, purely by position. The tabla
 * function builds one constant Tabla per enumeration at compile time; nombre then indexes it with
 * the numeric value and valor searches it for the text. Nothing ties a string to its enumerator
 * except its place, so each enumeration must count from zero without gaps and its table must
 * follow the same order. A value inserted in the middle of an enumeration needs its name inserted
 * at the same place here, or the later names shift.
 */
#pragma once

// Nombres con que se guardan en el JSON los valores de las enumeraciones del documento, en el
// orden de sus valores. Solo lo incluyen el lector y el escritor del documento.

#include "AccionBoton.h"
#include "AnimacionContinua.h"
#include "Diagrama.h"
#include "EfectosImagen.h"
#include "ElementoAlarmas.h"
#include "ElementoCarrusel.h"
#include "ElementoConexion.h"
#include "ElementoContenedor.h"
#include "ElementoForma.h"
#include "ElementoGrafica.h"
#include "ElementoParametro.h"
#include "ElementoTarjeta.h"
#include "ElementoTiempo.h"
#include "ElementoTuberia.h"
#include "ElementoVencimiento.h"
#include "EntradaLeyenda.h"
#include "EstiloTexto.h"
#include "OperadorRegla.h"
#include "VinculoSvg.h"

#include <array>
#include <optional>
#include <string_view>

namespace NombresEnumeraciones {

template <typename E, std::size_t N> struct Tabla
{
    // Views, not copies: the text must outlive the table, which holds here because the names are
    // string literals.
    std::array<std::string_view, N> nombres;
    // The index is not checked, so the value must lie between 0 and N - 1. For example,
    // OperadorRegla::mayor is 2 and gives the third name, "mayor".
    std::string_view nombre(E valor) const { return nombres[static_cast<std::size_t>(valor)]; }
    // Linear search for the whole text, case included. "menor" stops at index 4 of operadorRegla
    // and is not confused with "menorIgual" at 5; unknown text gives nullopt, leaving the caller
    // to choose what to do.
    std::optional<E> valor(std::string_view nombre) const
    {
        for (std::size_t i = 0; i < N; ++i)
            if (nombres[i] == nombre)
                return static_cast<E>(i);
        return std::nullopt;
    }
};

// E has to be written by the caller because no argument mentions it; the table size comes from the
// number of names passed.
template <typename E, typename... T> constexpr auto tabla(T... nombres)
{
    // The outer braces initialise Tabla and the inner ones its array.
    return Tabla<E, sizeof...(T)>{{std::string_view(nombres)...}};
}

// These strings are the stored form: after renaming one, valor no longer recognises documents that
// hold the old name.
inline constexpr auto operadorRegla =
    tabla<OperadorRegla>("igual", "distinto", "mayor", "mayorIgual", "menor", "menorIgual", "entre");
inline constexpr auto tipoAnimacion = tabla<TipoAnimacion>("fundido", "arriba", "abajo", "izquierda",
                                                           "derecha", "zoom", "girar", "voltear", "revelar");
inline constexpr auto velocidadAnimacion = tabla<VelocidadAnimacion>("rapida", "normal", "lenta");
// Names need to be unique only within a table. "girar" is index 3 here and 6 in tipoAnimacion, so
// text must be looked up in the table of its own enumeration.
inline constexpr auto tipoAnimContinua = tabla<TipoAnimContinua>(
    "latir", "flotar", "balancear", "girar", "temblar", "respirar", "brillo", "resplandor", "rebotar");
// Shares its names with transicionHojas except "suave", which shifts the rest: "ninguna" is 5 here
// and 4 there.
inline constexpr auto transicionPantallas =
    tabla<TransicionPantallas>("suave", "fundido", "deslizar", "deslizarVertical", "zoom", "ninguna");
inline constexpr auto velocidadTransicion = tabla<VelocidadTransicion>("rapida", "normal", "lenta");
inline constexpr auto ajusteImagen = tabla<AjusteImagen>("cubrir", "contener", "estirar");
inline constexpr auto tipoDegradado = tabla<TipoDegradado>("lineal", "radial", "barrido");
inline constexpr auto tipoPatron =
    tabla<TipoPatron>("rayas", "diagonales", "puntos", "cuadricula", "ondas", "chevrones", "burbujas");

inline constexpr auto alineacionHorizontal = tabla<AlineacionHorizontal>("izquierda", "centro", "derecha");
inline constexpr auto alineacionVertical = tabla<AlineacionVertical>("arriba", "centro", "abajo");
inline constexpr auto tipoAccionBoton = tabla<TipoAccionBoton>("irAPantalla", "volver", "abrirArchivo");
inline constexpr auto modoVisorArchivo = tabla<ModoVisorArchivo>("diagrama", "ventana");
inline constexpr auto vistaParametro = tabla<VistaParametro>("enLinea", "apilada");
inline constexpr auto modoVinculoSvg = tabla<ModoVinculoSvg>("color", "escala", "ocultar", "valor");
inline constexpr auto efectoAlPasar = tabla<EfectoAlPasar>("ninguno", "ampliar", "lupa");

// Starts with "abajo", whereas alineacionVertical starts with "arriba"; the order follows each
// enumeration, not a common convention.
inline constexpr auto posicionPestanas = tabla<PosicionPestanas>("abajo", "arriba", "izquierda", "derecha");
inline constexpr auto transicionHojas =
    tabla<TransicionHojas>("deslizar", "deslizarVertical", "fundido", "zoom", "ninguna");
inline constexpr auto formaContenedor = tabla<FormaContenedor>("rejilla", "circulo", "donut");
inline constexpr auto movimientoContenedor = tabla<MovimientoContenedor>("fijo", "arrastrable", "rotativo");
// Matches efectoAlPasar for the first two names and then differs: index 2 is "elevar" here and
// "lupa" there.
inline constexpr auto efectoHover =
    tabla<EfectoHoverContenedor>("ninguno", "ampliar", "elevar", "resaltar", "atenuarResto", "traerArriba");
inline constexpr auto flujoTuberia = tabla<FlujoTuberia>("segunParametro", "siempre", "nunca");
inline constexpr auto estiloConexion = tabla<EstiloConexion>("tuberia", "flecha");
inline constexpr auto puntasFlecha = tabla<PuntasFlecha>("fin", "inicio", "ambas", "ninguna");
inline constexpr auto rangoGrafica =
    tabla<RangoGraficaDiagrama>("unaHora", "tresHoras", "doceHoras", "unDia", "unaSemana", "unMes");
inline constexpr auto formaGrafica = tabla<FormaGrafica>("lineas", "circular");
inline constexpr auto medidaCircular = tabla<MedidaCircular>("arranques", "tiempoMarcha");
inline constexpr auto repartoCircular = tabla<RepartoCircular>("parametros", "estados");
// Not interchangeable with rangoGrafica: "unDia" is 1 here and 3 there, and "unaSemana" is not
// found here.
inline constexpr auto rangoAlarmas =
    tabla<RangoAlarmasDiagrama>("unaHora", "unDia", "sieteDias", "treintaDias", "todo");
inline constexpr auto aspectoConexion = tabla<AspectoConexion>("cadena", "tarjeta", "pildora", "radar");
inline constexpr auto aspectoTiempo = tabla<AspectoTiempo>("completo", "actual", "compacto", "icono");
inline constexpr auto queVence = tabla<QueVence>("garantia", "mantenimiento", "ambos");
// "compacto" is index 3 here but 2 in aspectoTiempo, so a numeric value cannot be carried from one
// to the other.
inline constexpr auto aspectoVencimiento =
    tabla<AspectoVencimiento>("tarjeta", "anillo", "reloj", "compacto");
inline constexpr auto figuraForma =
    tabla<FiguraForma>("rectangulo", "elipse", "triangulo", "trianguloRecto", "rombo", "pentagono",
                       "hexagono", "estrella", "flecha", "linea");
inline constexpr auto estiloTarjeta =
    tabla<EstiloTarjeta>("ola", "degradado", "cristal", "minimal", "foto", "noche");
inline constexpr auto efectoTarjeta = tabla<EfectoTarjeta>("inclinar", "elevar");
inline constexpr auto centroTarjeta = tabla<CentroTarjeta>("imagen", "modelo3d");
inline constexpr auto ejeCarrusel = tabla<EjeCarrusel>("horizontal", "vertical");
inline constexpr auto sentidoCarrusel = tabla<SentidoCarrusel>("adelante", "atras");
inline constexpr auto modoCarrusel = tabla<ModoCarrusel>("continuo", "pasos");
inline constexpr auto formaCarrusel = tabla<FormaCarrusel>("cinta", "circular");
// Shares "color" and "escala" with modoVinculoSvg, but "escala" is 4 here and 1 there.
inline constexpr auto tipoMuestra = tabla<TipoMuestra>("color", "punto", "linea", "icono", "escala");

} // namespace NombresEnumeraciones
