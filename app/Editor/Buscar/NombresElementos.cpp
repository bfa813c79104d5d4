/*
 * Gives each diagram element a name, an icon and a text to search in. A table with one row per
 * `TipoElemento` holds the three functions for that type, and `nombreElemento`, `iconoElemento`
 * and `componerTextoBuscable` pick the row from the element's `clase()`. Texts and queries go
 * through the same `normalizarBusqueda`, so that `casaConPalabras` can compare them with plain
 * substring tests. The composed texts are kept in a process-wide cache behind a mutex.
 * `LectorTextosBuscables` holds that mutex for as long as it lives, so a walk over many elements
 * locks once.
 */
#include "NombresElementos.h"

#include "Diagrama/Documento/CatalogoTipos.h"
#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Documento/ElementoAjustes.h"
#include "Diagrama/Documento/ElementoAlarmas.h"
#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoCarrusel.h"
#include "Diagrama/Documento/ElementoConexion.h"
#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Documento/ElementoDiagnostico.h"
#include "Diagrama/Documento/ElementoForma.h"
#include "Diagrama/Documento/ElementoGrafica.h"
#include "Diagrama/Documento/ElementoHtml.h"
#include "Diagrama/Documento/ElementoIcono.h"
#include "Diagrama/Documento/ElementoImagen.h"
#include "Diagrama/Documento/ElementoLeyenda.h"
#include "Diagrama/Documento/ElementoMapa.h"
#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Documento/ElementoTarjeta.h"
#include "Diagrama/Documento/ElementoTexto.h"
#include "Diagrama/Documento/ElementoTiempo.h"
#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Documento/ElementoVencimiento.h"
#include "Diagrama/Documento/TipoMedio.h"
#include "Diagrama/Iconos/CatalogoIconos.h"
#include "Diagrama/Iconos/RegistroIconos.h"

#include <QHash>
#include <QMutex>

#include <array>

using namespace Qt::StringLiterals;

namespace NombresElementosInterno {

const QString sep = u" · "_s;

bool enBlanco(const QString& texto)
{
    return texto.trimmed().isEmpty();
}

// A missing source gives an empty string, so the text functions can join it without asking first.
QString nombreDe(const std::optional<ReferenciaParametro>& fuente)
{
    return fuente ? fuente->nombre() : QString();
}

// The cast is not checked. It holds because these functions are reached through the table row
// chosen by the element's own `clase()`; calling one with an element of another type is undefined
// behaviour.
template <typename E> const E& como(const ElementoDiagrama& e)
{
    return static_cast<const E&>(e);
}

// "<singular>" con uno, "<n> <plural>" con más; sin ninguno, solo la base.
QString conCuenta(const QString& base, qsizetype n, const QString& uno, const QString& varios)
{
    // With base "Mapa", 0 pins give "Mapa", 1 gives "Mapa · 1 pin" and 3 give "Mapa · 3 pines".
    if (n == 0)
        return base;
    if (n == 1)
        return base + sep + u"1 "_s + uno;
    return base + sep + QString::number(n) + u' ' + varios;
}

// --- Iconos ----------------------------------------------------------------------------------------------

constexpr IconoElemento redondo(char16_t codigo, const char16_t* nombre)
{
    // The last field is `contorno`: false here, true in `perfilado`. The result list passes its
    // opposite when painting the glyph.
    return {IconoMaterial(codigo), nombre, false};
}
constexpr IconoElemento perfilado(char16_t codigo, const char16_t* nombre)
{
    return {IconoMaterial(codigo), nombre, true};
}

// --- Nombres por tipo ------------------------------------------------------------------------------------

QString nombreTexto(const ElementoDiagrama& e)
{
    const QString& t = como<ElementoTexto>(e).texto();
    // Text made only of spaces or line breaks counts as empty, otherwise the row would show no
    // name at all.
    return enBlanco(t) ? u"Texto vacío"_s : resumenLinea(t);
}

QString nombreParametro(const ElementoDiagrama& e)
{
    const QString etiqueta = como<ElementoParametro>(e).etiquetaVisible();
    return etiqueta.isEmpty() ? nombreVisible(TipoElemento::parametro) : resumenLinea(etiqueta);
}

QString nombreImagen(const ElementoDiagrama& e)
{
    // Videos and SVG files are elements of the image type too, so the name comes from the kind of
    // file the URL points to. A plain image leaves the switch and takes the general name.
    switch (tipoMedioDe(como<ElementoImagen>(e).url())) {
    case TipoMedio::video:
        return u"Vídeo"_s;
    case TipoMedio::svg:
        return u"SVG"_s;
    case TipoMedio::imagen:
        break;
    }
    return nombreVisible(TipoElemento::imagen);
}

QString nombreModelo3D(const ElementoDiagrama&)
{
    return nombreVisible(TipoElemento::modelo3d);
}

QString nombreContenedor(const ElementoDiagrama& e)
{
    return nombreVisible(TipoElemento::contenedor) + u" ("_s +
           QString::number(como<ElementoContenedor>(e).huecos()) + u" huecos)"_s;
}

QString nombreGrafica(const ElementoDiagrama& e)
{
    const auto& series = como<ElementoGrafica>(e).series();
    const QString base = nombreVisible(TipoElemento::grafica);
    // Only the first series goes into the name; the others can still be found, because
    // `textoGrafica` includes them all.
    return series.isEmpty() ? base : base + sep + series.first().nombreVisible();
}

QString nombreAlarmas(const ElementoDiagrama& e)
{
    const QString equipos = como<ElementoAlarmas>(e).nombreEquipos();
    return equipos.isEmpty() ? nombreVisible(TipoElemento::alarmas) : u"Alarmas"_s + sep + equipos;
}

QString nombreMapa(const ElementoDiagrama& e)
{
    return conCuenta(nombreVisible(TipoElemento::mapa), como<ElementoMapa>(e).pines().size(), u"pin"_s,
                     u"pines"_s);
}

QString nombreCarrusel(const ElementoDiagrama& e)
{
    return conCuenta(nombreVisible(TipoElemento::carrusel), como<ElementoCarrusel>(e).imagenes().size(),
                     u"imagen"_s, u"imágenes"_s);
}

QString nombreTarjeta(const ElementoDiagrama& e)
{
    const QString& t = como<ElementoTarjeta>(e).titulo();
    const QString base = nombreVisible(TipoElemento::tarjeta);
    return enBlanco(t) ? base : base + sep + resumenLinea(t);
}

QString nombreDiagnostico(const ElementoDiagrama& e)
{
    const QString& equipo = como<ElementoDiagnostico>(e).equipo();
    const QString base = nombreVisible(TipoElemento::diagnostico);
    return equipo.isEmpty() ? base : base + sep + equipo;
}

QString nombreTiempo(const ElementoDiagrama& e)
{
    const QString& lugar = como<ElementoTiempo>(e).lugar();
    return lugar.isEmpty() ? u"Exterior"_s : u"Exterior"_s + sep + lugar;
}

QString nombreVencimiento(const ElementoDiagrama& e)
{
    // The case for both leaves the switch and shares the final return, which also gives the
    // function a value for anything outside the enumeration.
    switch (como<ElementoVencimiento>(e).que()) {
    case QueVence::garantia:
        return u"Vencimiento · garantía"_s;
    case QueVence::mantenimiento:
        return u"Vencimiento · mantenimiento"_s;
    case QueVence::ambos:
        break;
    }
    return u"Garantía y mantenimiento"_s;
}

QString nombreAjustes(const ElementoDiagrama& e)
{
    const auto& a = como<ElementoAjustes>(e);
    // The device is added only when there is exactly one. With none, or with two or more, the
    // title stands alone.
    return a.equipos().size() == 1 ? a.titulo() + sep + a.equipos().first().equipo : a.titulo();
}

QString nombreConexion(const ElementoDiagrama& e)
{
    const QString& equipo = como<ElementoConexion>(e).equipo();
    const QString base = nombreVisible(TipoElemento::conexion);
    return equipo.isEmpty() ? base : base + sep + equipo;
}

QString nombreBoton(const ElementoDiagrama& e)
{
    const QString& t = como<ElementoBoton>(e).texto();
    const QString base = nombreVisible(TipoElemento::boton);
    return enBlanco(t) ? base : base + sep + resumenLinea(t);
}

QString nombreIcono(const ElementoDiagrama& e)
{
    const QString& id = como<ElementoIcono>(e).icono().icono();
    // An id without a definition is shown as it is, so the name still says which icon the element
    // asks for.
    const PunteroIcono definicion = definicionIcono(id);
    return nombreVisible(TipoElemento::icono) + sep + (definicion ? definicion->nombre() : id);
}

QString nombreHtml(const ElementoDiagrama& e)
{
    const QString& n = como<ElementoHtml>(e).nombre();
    return enBlanco(n) ? nombreVisible(TipoElemento::html) : u"HTML"_s + sep + resumenLinea(n);
}

QString nombreForma(const ElementoDiagrama& e)
{
    return nombreFigura(como<ElementoForma>(e).figura());
}

QString nombreLeyenda(const ElementoDiagrama& e)
{
    const QString& t = como<ElementoLeyenda>(e).titulo();
    const QString base = nombreVisible(TipoElemento::leyenda);
    return enBlanco(t) ? base : base + sep + resumenLinea(t);
}

QString nombreTuberia(const ElementoDiagrama& e)
{
    const auto& t = como<ElementoTuberia>(e);
    // Arrows and pipes are the same element type. An arrow is named by its label and returns here;
    // a pipe is named by its flow source, when it has one.
    if (t.esFlecha())
        return enBlanco(t.etiqueta()) ? u"Flecha"_s : u"Flecha"_s + sep + resumenLinea(t.etiqueta());
    const QString base = nombreVisible(TipoElemento::tuberia);
    return t.fuenteFlujo() ? base + sep + t.fuenteFlujo()->nombre() : base;
}

QString nombreDesconocido(const ElementoDiagrama&)
{
    return u"Elemento"_s;
}

// --- Iconos por tipo -------------------------------------------------------------------------------------

IconoElemento iconoTexto(const ElementoDiagrama&)
{
    return redondo(0xe264, u"title");
}

IconoElemento iconoParametro(const ElementoDiagrama& e)
{
    // A parameter with a calculated id gets the function glyph instead of the gauge, so the two
    // can be told apart in the results.
    return como<ElementoParametro>(e).calculadoId() ? redondo(0xe24a, u"functions")
                                                    : redondo(0xe9e4, u"speed");
}

IconoElemento iconoImagen(const ElementoDiagrama& e)
{
    // Has to split the cases as `nombreImagen` does, so that a row called "Vídeo" also carries the
    // film icon.
    switch (tipoMedioDe(como<ElementoImagen>(e).url())) {
    case TipoMedio::video:
        return perfilado(0xe02c, u"movie");
    case TipoMedio::svg:
        return perfilado(0xebbb, u"polyline");
    case TipoMedio::imagen:
        break;
    }
    return perfilado(0xe3f4, u"image");
}

IconoElemento iconoModelo3D(const ElementoDiagrama&)
{
    return redondo(0xe9fe, u"view_in_ar");
}

IconoElemento iconoContenedor(const ElementoDiagrama&)
{
    return perfilado(0xe871, u"dashboard");
}

IconoElemento iconoGrafica(const ElementoDiagrama& e)
{
    return como<ElementoGrafica>(e).forma() == FormaGrafica::circular ? redondo(0xe917, u"donut_large")
                                                                      : redondo(0xe6e1, u"show_chart");
}

IconoElemento iconoAlarmas(const ElementoDiagrama&)
{
    return perfilado(0xe7f7, u"notifications_active");
}

IconoElemento iconoMapa(const ElementoDiagrama&)
{
    return perfilado(0xe55b, u"map");
}

IconoElemento iconoCarrusel(const ElementoDiagrama&)
{
    return perfilado(0xe8eb, u"view_carousel");
}

IconoElemento iconoTarjeta(const ElementoDiagrama&)
{
    return perfilado(0xe595, u"web_stories");
}

IconoElemento iconoDiagnostico(const ElementoDiagrama&)
{
    return perfilado(0xe1d5, u"health_and_safety");
}

IconoElemento iconoTiempo(const ElementoDiagrama&)
{
    return perfilado(0xe430, u"wb_sunny");
}

IconoElemento iconoVencimiento(const ElementoDiagrama&)
{
    return redondo(0xea5c, u"hourglass_bottom");
}

IconoElemento iconoAjustes(const ElementoDiagrama&)
{
    return redondo(0xe429, u"tune");
}

IconoElemento iconoConexion(const ElementoDiagrama&)
{
    return redondo(0xe640, u"network_check");
}

IconoElemento iconoBoton(const ElementoDiagrama&)
{
    return redondo(0xf1c1, u"smart_button");
}

IconoElemento iconoIcono(const ElementoDiagrama&)
{
    return redondo(0xe71c, u"animation");
}

IconoElemento iconoHtml(const ElementoDiagrama&)
{
    return redondo(0xe051, u"web");
}

IconoElemento iconoForma(const ElementoDiagrama& e)
{
    // The line figure leaves the switch and takes the final return, which is also the fallback for
    // a value without a case.
    switch (como<ElementoForma>(e).figura()) {
    case FiguraForma::rectangulo:
        return redondo(0xe3c6, u"crop_square");
    case FiguraForma::elipse:
        return perfilado(0xef4a, u"circle");
    case FiguraForma::triangulo:
        return redondo(0xe86b, u"change_history");
    case FiguraForma::trianguloRecto:
        return redondo(0xf0a8, u"signal_cellular_0_bar");
    case FiguraForma::rombo:
        return perfilado(0xead5, u"diamond");
    case FiguraForma::pentagono:
        return perfilado(0xeb50, u"pentagon");
    case FiguraForma::hexagono:
        return perfilado(0xeb39, u"hexagon");
    case FiguraForma::estrella:
        return redondo(0xf06f, u"star_outline");
    case FiguraForma::flecha:
        return redondo(0xe5c8, u"arrow_forward");
    case FiguraForma::linea:
        break;
    }
    return redondo(0xf108, u"horizontal_rule");
}

IconoElemento iconoLeyenda(const ElementoDiagrama&)
{
    return redondo(0xe241, u"format_list_bulleted");
}

IconoElemento iconoTuberia(const ElementoDiagrama& e)
{
    return como<ElementoTuberia>(e).esFlecha() ? redondo(0xf1e1, u"north_east") : redondo(0xeacd, u"route");
}

IconoElemento iconoDesconocido(const ElementoDiagrama&)
{
    return redondo(0xe8fd, u"help_outline");
}

// --- Textos propios por tipo -----------------------------------------------------------------------------

QString unidos(const QStringList& partes)
{
    return partes.join(u' ');
}

QString textoTexto(const ElementoDiagrama& e)
{
    return como<ElementoTexto>(e).texto();
}

QString textoParametro(const ElementoDiagrama& e)
{
    // Holds the parameter's own name and its device besides the label, so an element labelled
    // "Salida" can be found by either. The label is optional and contributes nothing when absent.
    const auto& p = como<ElementoParametro>(e);
    return p.nombre() + u' ' + p.equipo() + u' ' + p.etiqueta().value_or(QString());
}

QString textoImagen(const ElementoDiagrama& e)
{
    const auto& i = como<ElementoImagen>(e);
    // An SVG can have several of its parts linked to parameters. Both the part's id and the name
    // of its source are searchable, along with the parameter of the image's rule.
    QStringList vinculos;
    for (const VinculoSvg& v : i.vinculos())
        vinculos.append(v.idSvg() + u' ' + nombreDe(v.fuente()));
    return nombreDe(i.reglaParametro()) + u' ' + unidos(vinculos);
}

QString textoModelo3D(const ElementoDiagrama& e)
{
    QStringList puntos;
    for (const PuntoModelo3D& p : como<Elemento3D>(e).puntos())
        puntos.append(p.etiqueta() + u' ' + nombreDe(p.fuente()));
    return unidos(puntos);
}

// For types with nothing of their own to add. The table needs a real function here, because
// `enOrden` rejects null pointers and `componerTextoBuscable` calls it without checking.
QString textoVacio(const ElementoDiagrama&)
{
    return {};
}

QString textoGrafica(const ElementoDiagrama& e)
{
    QStringList series;
    // Each series adds its visible name, its parameter and its device, so a chart is found by any
    // of its series.
    for (const SerieGrafica& s : como<ElementoGrafica>(e).series())
        series.append(s.nombreVisible() + u' ' + s.fuente().nombre() + u' ' + s.fuente().equipo());
    return unidos(series);
}

QString equiposDe(const QList<EquipoAlarmas>& equipos)
{
    QStringList nombres;
    for (const EquipoAlarmas& q : equipos)
        nombres.append(q.equipo);
    return unidos(nombres);
}

QString textoAlarmas(const ElementoDiagrama& e)
{
    const auto& a = como<ElementoAlarmas>(e);
    // Fixed words such as this one keep the type searchable when a layer name has replaced the
    // type's name in `nombreElemento`. The leading space separates it from the devices.
    return a.titulo() + u' ' + equiposDe(a.equipos()) + u" alarmas"_s;
}

QString textoMapa(const ElementoDiagrama& e)
{
    QStringList etiquetas;
    for (const PinMapa& p : como<ElementoMapa>(e).pines())
        etiquetas.append(p.etiqueta());
    return u"mapa ubicacion "_s + unidos(etiquetas);
}

QString textoCarrusel(const ElementoDiagrama&)
{
    // Nothing here depends on the element: the words are synonyms, so "fotos" or "galeria" finds
    // every carousel.
    return u"carrusel galeria imagenes fotos"_s;
}

QString textoTarjeta(const ElementoDiagrama& e)
{
    const auto& t = como<ElementoTarjeta>(e);
    return t.titulo() + u' ' + t.descripcion() + u" tarjeta opcion sistema"_s;
}

QString textoDiagnostico(const ElementoDiagrama& e)
{
    const auto& d = como<ElementoDiagnostico>(e);
    return d.titulo() + u' ' + d.equipo() + u" diagnostico averia causa solucion"_s;
}

QString textoTiempo(const ElementoDiagrama& e)
{
    const auto& t = como<ElementoTiempo>(e);
    // The fixed words are general ones for this type, so "clima" finds the element even when its
    // title and place say nothing similar.
    return t.titulo() + u' ' + t.lugar() + u" tiempo meteo exterior temperatura humedad clima"_s;
}

QString textoVencimiento(const ElementoDiagrama& e)
{
    return como<ElementoVencimiento>(e).titulo() +
           u" vencimiento garantia mantenimiento caducidad cuenta atras contador plazo"_s;
}

QString textoAjustes(const ElementoDiagrama& e)
{
    const auto& a = como<ElementoAjustes>(e);
    return a.titulo() + u' ' + equiposDe(a.equipos()) +
           u" ajustes configuracion parametros consignas comandos"_s;
}

QString textoConexion(const ElementoDiagrama& e)
{
    const auto& c = como<ElementoConexion>(e);
    return c.titulo() + u' ' + c.equipo() + u" conexion conectado comunicacion red ping cloud"_s;
}

QString textoBoton(const ElementoDiagrama& e)
{
    return como<ElementoBoton>(e).texto();
}

QString textoIcono(const ElementoDiagrama& e)
{
    return u"icono "_s + nombreDe(como<ElementoIcono>(e).icono().fuente());
}

QString textoHtml(const ElementoDiagrama& e)
{
    // Only the element's name is searched together with these words; the page content does not
    // take part.
    return como<ElementoHtml>(e).nombre() + u" html pagina web"_s;
}

QString textoForma(const ElementoDiagrama& e)
{
    return u"forma figura "_s + nombreFigura(como<ElementoForma>(e).figura());
}

QString textoLeyenda(const ElementoDiagrama& e)
{
    const auto& l = como<ElementoLeyenda>(e);
    QStringList entradas;
    for (const EntradaLeyenda& entrada : l.entradas())
        entradas.append(entrada.texto());
    // The text of every entry is included, so a legend is found by any of its lines and not only
    // by its title.
    return u"leyenda "_s + l.titulo() + u' ' + unidos(entradas);
}

QString textoTuberia(const ElementoDiagrama& e)
{
    const auto& t = como<ElementoTuberia>(e);
    // Arrows also receive the pipe words: "tuberia" finds both kinds, while the added "flecha"
    // belongs to arrows alone. The flow and colour sources may be missing and then add nothing.
    return (t.esFlecha() ? u"flecha conector "_s : QString()) + u"tuberia conexion "_s +
           nombreDe(t.fuenteFlujo()) + u' ' + nombreDe(t.fuenteColor());
}

using T = TipoElemento;

// Relies on `desconocido` being the last value of the enumeration; its number plus one is the
// count of types.
constexpr std::size_t numeroTipos = static_cast<std::size_t>(TipoElemento::desconocido) + 1;

// En el orden de TipoElemento, `desconocido` al final.
constexpr std::array<FilaBuscar, numeroTipos> filas = {{
    {T::texto, &nombreTexto, &iconoTexto, &textoTexto},
    {T::tuberia, &nombreTuberia, &iconoTuberia, &textoTuberia},
    {T::imagen, &nombreImagen, &iconoImagen, &textoImagen},
    {T::parametro, &nombreParametro, &iconoParametro, &textoParametro},
    {T::modelo3d, &nombreModelo3D, &iconoModelo3D, &textoModelo3D},
    {T::boton, &nombreBoton, &iconoBoton, &textoBoton},
    {T::icono, &nombreIcono, &iconoIcono, &textoIcono},
    {T::leyenda, &nombreLeyenda, &iconoLeyenda, &textoLeyenda},
    {T::html, &nombreHtml, &iconoHtml, &textoHtml},
    {T::forma, &nombreForma, &iconoForma, &textoForma},
    {T::contenedor, &nombreContenedor, &iconoContenedor, &textoVacio},
    {T::alarmas, &nombreAlarmas, &iconoAlarmas, &textoAlarmas},
    {T::grafica, &nombreGrafica, &iconoGrafica, &textoGrafica},
    {T::mapa, &nombreMapa, &iconoMapa, &textoMapa},
    {T::carrusel, &nombreCarrusel, &iconoCarrusel, &textoCarrusel},
    {T::tarjeta, &nombreTarjeta, &iconoTarjeta, &textoTarjeta},
    {T::diagnostico, &nombreDiagnostico, &iconoDiagnostico, &textoDiagnostico},
    {T::ajustes, &nombreAjustes, &iconoAjustes, &textoAjustes},
    {T::conexion, &nombreConexion, &iconoConexion, &textoConexion},
    {T::tiempo, &nombreTiempo, &iconoTiempo, &textoTiempo},
    {T::vencimiento, &nombreVencimiento, &iconoVencimiento, &textoVencimiento},
    {T::desconocido, &nombreDesconocido, &iconoDesconocido, &textoVacio},
}};

// Evaluated while compiling. A type added without its row leaves a value-initialized gap at the
// end, with null functions, and the build stops instead of the program calling through a null
// pointer.
constexpr bool enOrden()
{
    for (std::size_t i = 0; i < filas.size(); ++i)
        if (static_cast<std::size_t>(filas[i].tipo) != i || !filas[i].nombre || !filas[i].icono ||
            !filas[i].texto)
            return false;
    return true;
}
static_assert(enOrden(), "la fila i del buscador es la del valor i de TipoElemento, con todas sus columnas");

// --- Caché de los textos ---------------------------------------------------------------------------------

// Por la dirección del elemento; el puntero débil dice si sigue siendo el mismo elemento (una dirección
// liberada puede volver a darse a otro).
struct Entrada
{
    std::weak_ptr<const ElementoDiagrama> elemento;
    QString texto;
};

// Shared by the whole process. Everything in it is read and written with `cerrojo` held, and
// `LectorTextosBuscables` and `olvidarTextosBuscables` are what take it; the methods here do not
// lock by themselves.
struct Cache
{
    QMutex cerrojo;
    QHash<const ElementoDiagrama*, Entrada> entradas;
    // Tamaño tras la última limpieza de los muertos; se limpia al doblarse.
    qsizetype trasLimpiar = 0;
    bool escuchando = false;

    // Returns a reference into the hash, good only until the next insertion, cleanup or clearing.
    // While an element lives its text is not composed again, so an element altered in place would
    // keep its old text.
    const QString& texto(const PunteroElemento& e)
    {
        // Connected once, on the first read. `nombreIcono` puts the name of an icon's definition
        // into the texts, so a change in the registry makes them stale. The direct connection
        // empties the cache in the emitting thread, and since that takes `cerrojo`, the signal
        // must not be emitted by a thread that is holding a reader.
        if (!escuchando) {
            escuchando = true;
            QObject::connect(
                &RegistroIconos::instancia(), &Notificador::cambiado, &RegistroIconos::instancia(),
                [] { olvidarTextosBuscables(); }, Qt::DirectConnection);
        }
        auto it = entradas.find(e.get());
        // Finding the address is not enough. If the old element has died and a new one occupies
        // its address, the weak pointer has expired and the entry is filled again below.
        if (it != entradas.end() && !it->elemento.expired())
            return it->texto;
        // Dead entries are swept only when a new address arrives and the table is large. If the
        // last sweep left 3000 entries, the next waits for 6000; if it left 1000, for 4096. The
        // full pass is thus rare compared with the insertions.
        if (it == entradas.end() && entradas.size() >= std::max<qsizetype>(4096, 2 * trasLimpiar)) {
            limpiar();
            // Erasing invalidates iterators, so the earlier one is replaced. The address was not
            // in the table, so "not found" is still the right answer.
            it = entradas.end();
        }
        // Covers a new address; an entry with an expired pointer is reused in place.
        if (it == entradas.end())
            it = entradas.insert(e.get(), Entrada{});
        it->elemento = e;
        // Runs with the lock held and with `it` pointing into the hash. `componerTextoBuscable`
        // and the functions it calls must not use this cache: they would wait on a lock this
        // thread already has.
        it->texto = componerTextoBuscable(*e);
        return it->texto;
    }

    void limpiar()
    {
        // `erase` returns the following entry, so the loop advances by one path or the other and
        // never steps from an erased iterator.
        for (auto it = entradas.begin(); it != entradas.end();)
            it = it->elemento.expired() ? entradas.erase(it) : std::next(it);
        // Counts only the survivors, which is what sets the next threshold.
        trasLimpiar = entradas.size();
    }
};

Cache& cache()
{
    // Built on first use; the language guarantees that this happens once even if several threads
    // arrive together.
    static Cache c;
    return c;
}

} // namespace NombresElementosInterno

std::span<const FilaBuscar> filasBuscar()
{
    return NombresElementosInterno::filas;
}

// A number outside the table gets the last row, the one for `desconocido`, so callers always
// receive a row with its three functions set.
const FilaBuscar& filaBuscar(TipoElemento tipo)
{
    const auto i = static_cast<std::size_t>(tipo);
    return i < NombresElementosInterno::filas.size() ? NombresElementosInterno::filas[i]
                                                     : NombresElementosInterno::filas.back();
}

// Trimming first skips blank lines at the start: "\n  Bomba 2 \nSala" gives "Bomba 2". Either a
// line feed or a carriage return ends the line, and blank text gives an empty string.
QString resumenLinea(const QString& texto)
{
    const QString t = texto.trimmed();
    qsizetype fin = 0;
    while (fin < t.size() && t[fin] != u'\n' && t[fin] != u'\r')
        ++fin;
    QString linea = t.left(fin).trimmed();
    // A line of 40 characters keeps 32 and gains the ellipsis, 33 in all; one of exactly 32 stays
    // whole.
    if (linea.size() > 32) {
        linea.truncate(32);
        linea.append(u'…');
    }
    return linea;
}

// The name given to the layer wins over anything the type would say, and it is not shortened here.
// Only without one is the type's function asked.
QString nombreElemento(const ElementoDiagrama& elemento)
{
    const QString capa = elemento.nombreCapa().trimmed();
    if (!capa.isEmpty())
        return capa;
    return filaBuscar(elemento.clase()).nombre(elemento);
}

IconoElemento iconoElemento(const ElementoDiagrama& elemento)
{
    return filaBuscar(elemento.clase()).icono(elemento);
}

// Lowercases and removes the listed accents, so "Válvula" and "valvula" become the same text.
// Whatever is compared in a search must have passed through here on both sides.
QString normalizarBusqueda(QStringView texto)
{
    static constexpr char16_t con[] = u"áàäâéèëêíìïîóòöôúùüûñç";
    static constexpr char16_t sin[] = u"aaaaeeeeiiiioooouuuunc";
    // The two strings pair up by position: 22 letters each plus the terminator. Adding a letter to
    // one needs its partner in the other and a new count here.
    static_assert(std::size(con) == 23 && std::size(sin) == 23);
    // Lowercasing goes first because the table has only small letters; "Á" must become "á" before
    // it can be found.
    QString r = texto.toString().toLower();
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        // Every accented letter in the table lies between 0xe0 (à) and 0xfc (ü), so ordinary text
        // skips the inner search. Letters in that range but not in the table, such as "ã", stay as
        // they are.
        if (u < 0xe0 || u > 0xfc)
            continue;
        // The `+ 1` leaves the terminator out of the comparison.
        for (std::size_t i = 0; i + 1 < std::size(con); ++i)
            if (con[i] == u) {
                c = QChar(sin[i]);
                break;
            }
    }
    return r;
}

// "  Bomba  2 " gives "bomba" and "2". A blank query gives an empty list, which `casaConPalabras`
// takes as matching everything.
QStringList palabrasBusqueda(QStringView consulta)
{
    const QString q = normalizarBusqueda(consulta);
    QStringList palabras;
    qsizetype i = 0;
    while (i < q.size()) {
        while (i < q.size() && q[i].isSpace())
            ++i;
        const qsizetype inicio = i;
        while (i < q.size() && !q[i].isSpace())
            ++i;
        // After trailing spaces the second loop does not advance, and without this test an empty
        // word would be added.
        if (i > inicio)
            palabras.append(q.mid(inicio, i - inicio));
    }
    return palabras;
}

// Joins the shown name, the layer name, the type's own text and the sources of the states. The
// spaces between the parts matter: a query word never contains one, so it cannot match across the
// end of one part and the start of the next.
QString componerTextoBuscable(const ElementoDiagrama& elemento)
{
    QString t = nombreElemento(elemento) + u' ' + elemento.nombreCapa() + u' ' +
                filaBuscar(elemento.clase()).texto(elemento);
    // An element can change its look according to a parameter that its name does not mention; with
    // this it is also found by that parameter.
    for (const EstadoElemento& estado : elemento.estados())
        t += u' ' + NombresElementosInterno::nombreDe(estado.fuente());
    // Normalized once, at the end, so the functions in the table can return their text with
    // capitals and accents.
    return normalizarBusqueda(t);
}

// For a single text. The copy is made before `lector` releases the lock, so the caller can keep
// it. Do not call it while this thread already has a reader: the mutex is not recursive.
QString textoBuscable(const PunteroElemento& elemento)
{
    LectorTextosBuscables lector;
    return lector.texto(elemento);
}

// Any reference handed out by a reader stops being valid here, which the lock prevents from
// happening while that reader exists. Entries are composed again on demand.
void olvidarTextosBuscables()
{
    auto& c = NombresElementosInterno::cache();
    QMutexLocker bloqueo(&c.cerrojo);
    c.entradas.clear();
    c.trasLimpiar = 0;
}

// Each word may appear anywhere and in any order, also inside a longer one: "bomba 2" matches
// "sala 12 bomba". Neither side is normalized here, so both must arrive that way.
bool casaConPalabras(QStringView texto, const QStringList& palabras)
{
    for (const QString& p : palabras)
        if (!texto.contains(p))
            return false;
    return true;
}

// From here until the destructor, other threads that want a text wait. Keep readers short-lived,
// and do not create a second one in the same thread.
LectorTextosBuscables::LectorTextosBuscables()
{
    NombresElementosInterno::cache().cerrojo.lock();
}

LectorTextosBuscables::~LectorTextosBuscables()
{
    NombresElementosInterno::cache().cerrojo.unlock();
}

// The reference points into the cache. Use it or copy it before asking for another text, since an
// insertion can move the entries, and do not keep it beyond the reader.
const QString& LectorTextosBuscables::texto(const PunteroElemento& elemento)
{
    return NombresElementosInterno::cache().texto(elemento);
}
