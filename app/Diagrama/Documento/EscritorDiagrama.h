/*
 * Turns a diagram and its nested records into JSON through static templates whose parameter S is
 * the destination. Control goes down from diagrama to pantalla, elemento and datos, where the type
 * catalogue picks the function that adds the keys of the concrete type. These functions keep no
 * state of their own: the output lives in the destination, so the order of calls is the order of
 * keys. Some writers open and close a whole object or list, while others, such as the datos
 * family, condicionValor and ambitoEquipo, add keys to an object the caller has already opened.
 * Many keys are left out when a value is absent or equals a fixed default, which makes those
 * defaults part of the format.
 */
#pragma once

// Escritura de todos los registros del documento, en el orden de claves del formato. Se escribe
// una vez sobre un destino genérico (SalidaJson): texto JSON directo o árbol nlohmann::ordered_json.
// Solo lo incluyen EscritorDiagrama.cpp y el catálogo de tipos.

#include "AnclajeTuberia.h"
#include "CatalogoTipos.h"
#include "Diagrama.h"
#include "Elemento3D.h"
#include "ElementoAjustes.h"
#include "ElementoAlarmas.h"
#include "ElementoBoton.h"
#include "ElementoCarrusel.h"
#include "ElementoConexion.h"
#include "ElementoContenedor.h"
#include "ElementoDesconocido.h"
#include "ElementoDiagnostico.h"
#include "ElementoForma.h"
#include "ElementoGrafica.h"
#include "ElementoHtml.h"
#include "ElementoIcono.h"
#include "ElementoImagen.h"
#include "ElementoLeyenda.h"
#include "ElementoMapa.h"
#include "ElementoParametro.h"
#include "ElementoTarjeta.h"
#include "ElementoTexto.h"
#include "ElementoTiempo.h"
#include "ElementoTuberia.h"
#include "ElementoVencimiento.h"
#include "NombresEnumeraciones.h"
#include "SalidaJson.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace EscritorDiagramaInterno {

namespace N = NombresEnumeraciones;

// Claves comunes de todo elemento: un elemento desconocido no repite las suyas guardadas.
constexpr std::array<std::string_view, 13> clavesComunes = {
    "id",    "tipo",         "marco",      "caja",  "bloqueado",   "estados",   "nombreCapa",
    "grupo", "animContinua", "contenedor", "hueco", "animEntrada", "animSalida"};

// Compares the whole name, case included, against the fixed list. The list has to match what
// elemento writes by itself: a common key missing from it would come out twice for an unknown
// element that had it saved, once from elemento and once from datos.
inline bool esClaveComun(std::string_view clave)
{
    for (const auto c : clavesComunes)
        if (c == clave)
            return true;
    return false;
}

// QRgb is an unsigned 32-bit number, and widening it to 64 bits keeps opaque colours positive:
// 0xFFFF0000 is written as 4294901760, not as -65536.
template <typename S> void color(S& s, std::string_view clave, QRgb c)
{
    s.entero(clave, static_cast<qint64>(c));
}

// Leaves the key out when there is no colour. The test is on presence, not on value, so a stored 0
// (fully transparent black) is still written as 0.
template <typename S, typename T> void colorOpcional(S& s, std::string_view clave, const std::optional<T>& c)
{
    if (c)
        s.entero(clave, static_cast<qint64>(*c));
}

} // namespace EscritorDiagramaInterno

// All members are static templates or plain static functions defined inside the struct, so they
// can call one another whatever their order: datosContenedor uses degradado and patron, which come
// much further down. Moving them out to free functions would need forward declarations.
struct EscritorDiagrama
{
    // Writes one of three exclusive shapes. The alarm shape is tested first, so a reference that
    // also had a calculated id would lose it in the output; the calculated id comes next, and the
    // control shape is what remains. "nombre" is the one key common to the three, so a reader
    // tells them apart by the presence of "alarmas" or "calculadoId".
    template <typename S> static void referencia(S& s, const ReferenciaParametro& r)
    {
        s.objeto();
        if (r.alarmas()) {
            s.booleano("alarmas", true);
            if (r.instalacionId())
                s.entero("instalacionId", *r.instalacionId());
            s.cadena("nombre", r.nombre());
        } else if (r.calculadoId()) {
            s.cadena("calculadoId", *r.calculadoId());
            s.cadena("nombre", r.nombre());
        } else {
            s.cadena("controlUuid", r.controlUuid());
            s.entero("parametroId", r.parametroId());
            s.cadena("nombre", r.nombre());
            s.cadena("equipo", r.equipo());
        }
        s.finObjeto();
    }

    // Only x is moved by the displacement. With 100000, an x of 100250 is written as 250; y, size
    // and rotation go out as they are.
    template <typename S> static void marco(S& s, const Marco& m, double desplazamientoX = 0.0)
    {
        s.objeto();
        s.real("x", m.x() - desplazamientoX);
        s.real("y", m.y());
        s.real("ancho", m.ancho());
        s.real("alto", m.alto());
        s.real("rotacion", m.rotacion());
        s.finObjeto();
    }

    // The fill is the only optional part: no fill means no "relleno" key. The other keys are
    // written even when the border width or the shadow is 0.
    template <typename S> static void caja(S& s, const EstiloCaja& c)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        colorOpcional(s, "relleno", c.relleno());
        color(s, "bordeColor", c.bordeColor());
        s.real("bordeAncho", c.bordeAncho());
        s.real("radio", c.radio());
        s.real("sombra", c.sombra());
        s.real("opacidad", c.opacidad());
        s.real("padding", c.padding());
        s.finObjeto();
    }

    template <typename S> static void animacion(S& s, const AnimacionElemento& a)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        s.cadenaUtf8("tipo", N::tipoAnimacion.nombre(a.tipo()));
        s.cadenaUtf8("velocidad", N::velocidadAnimacion.nombre(a.velocidad()));
        // Zero and negative amounts are both left out, so a missing key stands for no bounce or no
        // delay.
        if (a.rebote() > 0)
            s.real("rebote", a.rebote());
        if (a.retrasoMs() > 0)
            s.entero("retrasoMs", a.retrasoMs());
        s.finObjeto();
    }

    // Shares the speed names with animacion, so a change to that table reaches entry, exit and
    // continuous animations alike. Intensity and phase are written whatever their value.
    template <typename S> static void animContinua(S& s, const AnimacionContinua& a)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        s.cadenaUtf8("tipo", N::tipoAnimContinua.nombre(a.tipo()));
        s.cadenaUtf8("velocidad", N::velocidadAnimacion.nombre(a.velocidad()));
        s.real("intensidad", a.intensidad());
        s.real("desfase", a.desfase());
        colorOpcional(s, "color", a.color());
        s.finObjeto();
    }

    template <typename S> static void estado(S& s, const EstadoElemento& e)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        // Without its own source the state has no "fuente" key. Here and elsewhere, clave must be
        // followed at once by exactly one value, which the nested writer supplies.
        if (e.fuente()) {
            s.clave("fuente");
            referencia(s, *e.fuente());
        }
        s.cadenaUtf8("operador", N::operadorRegla.nombre(e.operador()));
        // The comparison is written out here and not through condicionValor because the state
        // exposes its operator and values directly. The keys and their order are the same in both
        // places, so a change to one belongs in the other too.
        s.numero("valor", e.valor());
        if (e.valor2())
            s.numero("valor2", *e.valor2());
        if (e.ocultar())
            s.booleano("ocultar", true);
        if (e.parpadear())
            s.booleano("parpadear", true);
        // From here on only the properties the state overrides are written. Presence is what
        // counts: an opacity of 0 or an empty text is a real override and is written, while an
        // absent one adds no key.
        colorOpcional(s, "colorTexto", e.colorTexto());
        colorOpcional(s, "relleno", e.relleno());
        colorOpcional(s, "bordeColor", e.bordeColor());
        if (e.opacidad())
            s.real("opacidad", *e.opacidad());
        if (e.texto())
            s.cadena("texto", *e.texto());
        if (e.animacion()) {
            s.clave("animacion");
            animContinua(s, *e.animacion());
        }
        s.finObjeto();
    }

    // Only the font family can be missing. Size, colour, weight, slant and both alignments are
    // written even at their usual values, so changing a default elsewhere does not alter the look
    // of saved text.
    template <typename S> static void estiloTexto(S& s, const EstiloTexto& e)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        if (e.fuente())
            s.cadena("fuente", *e.fuente());
        s.real("tamano", e.tamano());
        color(s, "color", e.color());
        s.booleano("negrita", e.negrita());
        s.booleano("cursiva", e.cursiva());
        s.cadenaUtf8("alineacion", N::alineacionHorizontal.nombre(e.alineacion()));
        s.cadenaUtf8("alineacionVertical", N::alineacionVertical.nombre(e.alineacionVertical()));
        s.finObjeto();
    }

    template <typename S> static void valorEnTexto(S& s, const ValorEnTexto& v)
    {
        s.objeto();
        s.cadena("clave", v.clave());
        s.clave("fuente");
        referencia(s, v.fuente());
        // Presence decides, so 0 decimals is written as 0 and differs from a missing key.
        if (v.decimales())
            s.entero("decimales", *v.decimales());
        s.finObjeto();
    }

    // Claves de la condición dentro del objeto de una regla o condición.
    template <typename S> static void condicionValor(S& s, const CondicionValor& c)
    {
        using namespace EscritorDiagramaInterno;
        // Opens no object of its own: the caller has one open and adds its own keys after these,
        // such as "variante" in reglaIcono or "color" in reglaVinculo. Called outside an open
        // object, the keys would have nowhere to go.
        s.cadenaUtf8("operador", N::operadorRegla.nombre(c.operador));
        s.numero("valor", c.valor);
        if (c.valor2)
            s.numero("valor2", *c.valor2);
    }

    // The condition and its result share one flat object, for example operador, valor and variante
    // side by side, with valor2 between the last two when there is a second value.
    template <typename S> static void reglaIcono(S& s, const ReglaIcono& r)
    {
        s.objeto();
        condicionValor(s, r.condicion());
        s.cadena("variante", r.variante());
        s.finObjeto();
    }

    // Used wherever an icon can be placed: buttons, parameters, cards, map pins, 3D points and the
    // icon element itself. A change to its keys alters the saved form of all of them.
    template <typename S> static void iconoAsignado(S& s, const IconoAsignado& i)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        s.cadena("icono", i.icono());
        if (i.variante())
            s.cadena("variante", *i.variante());
        if (i.fijo())
            s.booleano("fijo", true);
        colorOpcional(s, "color", i.color());
        if (i.fuente()) {
            s.clave("fuente");
            referencia(s, *i.fuente());
        }
        // An empty list leaves out the key instead of writing []. The rules keep the order they
        // have in memory.
        if (!i.reglas().isEmpty()) {
            s.clave("reglas");
            s.lista();
            for (const auto& r : i.reglas())
                reglaIcono(s, r);
            s.finLista();
        }
        s.finObjeto();
    }

    template <typename S> static void archivo(S& s, const ArchivoBoton& a)
    {
        s.objeto();
        s.cadena("ruta", a.ruta());
        s.cadena("nombre", a.nombre());
        // The size is written when known, including a size of 0.
        if (a.tamano())
            s.entero("tamano", *a.tamano());
        s.finObjeto();
    }

    // Writes an action with its type first. The flag comes from the caller because the action does
    // not hold the password itself; callers pass whether the element has one.
    template <typename S> static void accion(S& s, const AccionBoton& a, bool protegida)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        s.cadenaUtf8("tipo", N::tipoAccionBoton.nombre(a.tipo()));
        // The same id goes under one of two keys, never both. With a password it is
        // "destinoProtegido" and there is no "pantallaId", so a reader that looks only for the
        // latter finds no destination.
        if (a.pantallaId())
            s.cadena(protegida ? "destinoProtegido" : "pantallaId", *a.pantallaId());
        if (a.archivo()) {
            s.clave("archivo");
            archivo(s, *a.archivo());
        }
        // The viewer mode depends on the type alone and the file on its presence, so an open-file
        // action with no file chosen still keeps its mode.
        if (a.tipo() == TipoAccionBoton::abrirArchivo)
            s.cadenaUtf8("modoVisor", N::modoVisorArchivo.nombre(a.modoVisor()));
        s.finObjeto();
    }

    // Gives accion the two-argument form that the other writers have, for use where a function of
    // destination and record is expected, as in arbol. The destination goes under "pantallaId".
    template <typename S> static void accionSola(S& s, const AccionBoton& a) { accion(s, a, false); }

    template <typename S> static void contrasena(S& s, const ContrasenaBoton& c)
    {
        s.objeto();
        s.cadena("huella", c.huella());
        s.cadena("sal", c.sal());
        // Remembering is the default, so only the refusal is written: a missing "recordar" means
        // true.
        if (!c.recordar())
            s.booleano("recordar", false);
        s.finObjeto();
    }

    // "accion" (protegida con contraseña) y "contrasena" de los tipos en que son opcionales.
    template <typename S, typename E> static void accionOpcional(S& s, const E& e)
    {
        // With no action nothing is written, the password included, as it only has meaning beside
        // an action.
        if (!e.accion())
            return;
        s.clave("accion");
        // The flag is taken from the same optional that decides "contrasena" below, so the renamed
        // destination key and the password object appear together.
        accion(s, *e.accion(), e.contrasena().has_value());
        if (e.contrasena()) {
            s.clave("contrasena");
            contrasena(s, *e.contrasena());
        }
    }

    template <typename S> static void reglaImagen(S& s, const ReglaImagen& r)
    {
        s.objeto();
        condicionValor(s, r.condicion());
        s.cadena("url", r.url());
        s.finObjeto();
    }

    template <typename S> static void reglaVinculo(S& s, const ReglaVinculoSvg& r)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        condicionValor(s, r.condicion());
        color(s, "color", r.color());
        s.finObjeto();
    }

    // Limits come first and the colours follow as a list of bare numbers, in their order in
    // memory. datosTuberia uses this same shape for its colour scale.
    template <typename S> static void escala(S& s, const EscalaColor& e)
    {
        s.objeto();
        s.real("minimo", e.minimo());
        s.real("maximo", e.maximo());
        s.clave("colores");
        s.lista();
        for (const QRgb c : e.colores())
            s.entero(static_cast<qint64>(c));
        s.finLista();
        s.finObjeto();
    }

    template <typename S> static void vinculo(S& s, const VinculoSvg& v)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        s.cadena("idSvg", v.idSvg());
        // The scale is saved only in its own mode, so its values are dropped from the document
        // when another mode is chosen. It goes out ahead of "modo": a reader that takes keys one
        // by one meets the scale before knowing the mode.
        if (v.modo() == ModoVinculoSvg::escala) {
            s.clave("escala");
            escala(s, v.escala());
        }
        if (v.fuente()) {
            s.clave("fuente");
            referencia(s, *v.fuente());
        }
        s.cadenaUtf8("modo", N::modoVinculoSvg.nombre(v.modo()));
        // Unlike the scale, the rules do not depend on the mode: they are written whenever there
        // are some.
        if (!v.reglas().isEmpty()) {
            s.clave("reglas");
            s.lista();
            for (const auto& r : v.reglas())
                reglaVinculo(s, r);
            s.finLista();
        }
        if (v.decimales())
            s.entero("decimales", *v.decimales());
        s.booleano("conUnidad", v.conUnidad());
        s.finObjeto();
    }

    // Serves images under "vinculos" and 3D models under "piezas", which is why the key is a
    // parameter. An empty list writes neither key nor value.
    template <typename S> static void vinculos(S& s, std::string_view clave, const QList<VinculoSvg>& lista)
    {
        if (lista.isEmpty())
            return;
        s.clave(clave);
        s.lista();
        for (const auto& v : lista)
            vinculo(s, v);
        s.finLista();
    }

    template <typename S> static void recorte(S& s, const RecorteImagen& r)
    {
        s.objeto();
        s.real("izquierda", r.izquierda());
        s.real("arriba", r.arriba());
        s.real("derecha", r.derecha());
        s.real("abajo", r.abajo());
        s.real("proporcion", r.proporcion());
        s.finObjeto();
    }

    // Each effect is compared with its neutral value and left out when equal. datosImagen skips
    // the call when the whole set is neutral, but aJson does not, and then the result can be an
    // empty object.
    template <typename S> static void efectos(S& s, const EfectosImagen& e)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        if (e.recorte()) {
            s.clave("recorte");
            recorte(s, *e.recorte());
        }
        if (e.voltearHorizontal())
            s.booleano("voltearHorizontal", true);
        if (e.voltearVertical())
            s.booleano("voltearVertical", true);
        if (e.invertirColores())
            s.booleano("invertirColores", true);
        // Neutral brightness is 0, while contrast, saturation and video speed are neutral at 1.
        // The comparison is exact, so 1.0001 is written.
        if (e.brillo() != 0.0)
            s.real("brillo", e.brillo());
        if (e.contraste() != 1.0)
            s.real("contraste", e.contraste());
        if (e.saturacion() != 1.0)
            s.real("saturacion", e.saturacion());
        // The enlargement goes out only together with a hover effect. With none chosen, a changed
        // amount is not saved.
        if (e.alPasar() != EfectoAlPasar::ninguno) {
            s.cadenaUtf8("alPasar", N::efectoAlPasar.nombre(e.alPasar()));
            s.real("aumento", e.aumento());
        }
        if (e.ampliarAlPulsar())
            s.booleano("ampliarAlPulsar", true);
        if (e.velocidadVideo() != 1.0)
            s.real("velocidadVideo", e.velocidadVideo());
        s.finObjeto();
    }

    // Writes the components as a plain list in their stored order, with no names, so a reader
    // depends on position alone.
    template <typename S> static void vector3(S& s, std::string_view clave, const Vector3& v)
    {
        s.clave(clave);
        s.lista();
        for (const double d : v)
            s.real(d);
        s.finLista();
    }

    // Adds loose keys so that pose can wrap them in an object of their own, while parada puts them
    // in the same object as its id and name.
    template <typename S> static void clavesPose(S& s, const EntradaRecorrido& p)
    {
        vector3(s, "posicion", p.posicion());
        s.real("rumbo", p.rumbo());
        s.real("cabeceo", p.cabeceo());
    }

    template <typename S> static void pose(S& s, const EntradaRecorrido& p)
    {
        s.objeto();
        clavesPose(s, p);
        s.finObjeto();
    }

    template <typename S> static void parada(S& s, const ParadaRecorrido& p)
    {
        s.objeto();
        s.cadena("id", p.id());
        s.cadena("nombre", p.nombre());
        clavesPose(s, p.postura());
        s.finObjeto();
    }

    // Orbit, target and field are already text and pass through unchanged. The same form serves
    // the list of views and the framing of a 3D element, and the view of a card.
    template <typename S> static void vista(S& s, const VistaCamara& v)
    {
        s.objeto();
        s.cadena("id", v.id());
        s.cadena("nombre", v.nombre());
        s.cadena("orbita", v.orbita());
        s.cadena("objetivo", v.objetivo());
        s.cadena("campo", v.campo());
        s.finObjeto();
    }

    template <typename S> static void punto(S& s, const PuntoModelo3D& p)
    {
        s.objeto();
        s.cadena("id", p.id());
        vector3(s, "posicion", p.posicion());
        vector3(s, "normal", p.normal());
        s.cadena("etiqueta", p.etiqueta());
        // A point may have neither source nor icon. In that case it carries just its id, position,
        // normal and label, and possibly decimals, as each of these is tested separately.
        if (p.fuente()) {
            s.clave("fuente");
            referencia(s, *p.fuente());
        }
        if (p.decimales())
            s.entero("decimales", *p.decimales());
        if (p.icono()) {
            s.clave("icono");
            iconoAsignado(s, *p.icono());
        }
        s.finObjeto();
    }

    // Like the rest of the datos functions for concrete types, this adds keys to an object that
    // elemento or datosToJson has opened, so it must neither open nor close one around them.
    template <typename S> static void datosTexto(S& s, const ElementoTexto& e)
    {
        s.cadena("texto", e.texto());
        s.clave("estiloTexto");
        estiloTexto(s, e.estiloTexto());
        if (!e.valores().isEmpty()) {
            s.clave("valores");
            s.lista();
            for (const auto& v : e.valores())
                valorEnTexto(s, v);
            s.finLista();
        }
    }

    template <typename S> static void datosBoton(S& s, const ElementoBoton& e)
    {
        s.cadena("texto", e.texto());
        s.clave("accion");
        // A button has an action by requirement, so accionOpcional does not fit: the action is
        // written without a test, and the text style goes between it and the password. The flag
        // must still match the test for "contrasena" below.
        accion(s, e.accion(), e.contrasena().has_value());
        s.clave("estiloTexto");
        estiloTexto(s, e.estiloTexto());
        if (e.contrasena()) {
            s.clave("contrasena");
            contrasena(s, *e.contrasena());
        }
        if (e.icono()) {
            s.clave("icono");
            iconoAsignado(s, *e.icono());
        }
        // Showing the text is the default, so only false is written.
        if (!e.mostrarTexto())
            s.booleano("mostrarTexto", false);
        if (e.tamanoIcono())
            s.real("tamanoIcono", *e.tamanoIcono());
    }

    template <typename S> static void datosParametro(S& s, const ElementoParametro& e)
    {
        using namespace EscritorDiagramaInterno;
        // Here the calculated id is added to the control keys, whereas in referencia it replaces
        // them. A parameter element with a calculated id still writes controlUuid and parametroId.
        if (e.calculadoId())
            s.cadena("calculadoId", *e.calculadoId());
        s.cadena("controlUuid", e.controlUuid());
        s.entero("parametroId", e.parametroId());
        s.cadena("nombre", e.nombre());
        s.cadena("equipo", e.equipo());
        s.cadena("categoria", e.categoria());
        if (e.etiqueta())
            s.cadena("etiqueta", *e.etiqueta());
        s.booleano("mostrarEtiqueta", e.mostrarEtiqueta());
        s.booleano("mostrarUnidad", e.mostrarUnidad());
        if (e.decimales())
            s.entero("decimales", *e.decimales());
        s.booleano("permitirEscritura", e.permitirEscritura());
        s.clave("estiloTexto");
        estiloTexto(s, e.estiloTexto());
        // Only the stacked view is named. Any other view gives no key, so a new kind of view would
        // need this condition widened in order to be saved.
        if (e.vista() == VistaParametro::apilada)
            s.cadenaUtf8("vista", N::vistaParametro.nombre(e.vista()));
        if (e.icono()) {
            s.clave("icono");
            iconoAsignado(s, *e.icono());
        }
        if (!e.unidad().isEmpty())
            s.cadena("unidad", e.unidad());
        if (e.tamanoEtiqueta())
            s.real("tamanoEtiqueta", *e.tamanoEtiqueta());
        if (e.tamanoUnidad())
            s.real("tamanoUnidad", *e.tamanoUnidad());
        if (e.tamanoIcono())
            s.real("tamanoIcono", *e.tamanoIcono());
        // Action and password close the keys of this type, and both are missing when the parameter
        // does nothing on a press.
        accionOpcional(s, e);
    }

    template <typename S> static void datosImagen(S& s, const ElementoImagen& e)
    {
        using namespace EscritorDiagramaInterno;
        s.cadena("url", e.url());
        s.cadenaUtf8("ajuste", N::ajusteImagen.nombre(e.ajuste()));
        // The source and the rules are tested apart: rules without a source are kept, and so is a
        // source with no rules yet.
        if (e.reglaParametro()) {
            s.clave("reglaParametro");
            referencia(s, *e.reglaParametro());
        }
        if (!e.reglas().isEmpty()) {
            s.clave("reglas");
            s.lista();
            for (const auto& r : e.reglas())
                reglaImagen(s, r);
            s.finLista();
        }
        vinculos(s, "vinculos", e.vinculos());
        // Asks the whole set whether it is neutral, which avoids an empty "efectos" object. An
        // effect added to efectos has to count in esNeutro as well, or it would not be saved when
        // it is the only one changed.
        if (!e.efectos().esNeutro()) {
            s.clave("efectos");
            efectos(s, e.efectos());
        }
        accionOpcional(s, e);
    }

    template <typename S> static void datos3D(S& s, const Elemento3D& e)
    {
        using namespace EscritorDiagramaInterno;
        s.cadena("url", e.url());
        s.booleano("autoRotar", e.autoRotar());
        s.booleano("interactivo", e.interactivo());
        // Colour and sizes of the points belong to the list: with no points they are not written,
        // and a colour chosen beforehand is not kept in the document.
        if (!e.puntos().isEmpty()) {
            s.clave("puntos");
            s.lista();
            for (const auto& p : e.puntos())
                punto(s, p);
            s.finLista();
            color(s, "colorPuntos", e.colorPuntos());
            s.real("tamanoPuntos", e.tamanoPuntos());
            if (e.tamanoIconos())
                s.real("tamanoIconos", *e.tamanoIconos());
        }
        vinculos(s, "piezas", e.piezas());
        // The initial view and the flag for showing views likewise depend on there being at least
        // one view. The framing below is separate and can exist without any.
        if (!e.vistas().isEmpty()) {
            s.clave("vistas");
            s.lista();
            for (const auto& v : e.vistas())
                vista(s, v);
            s.finLista();
            if (e.vistaInicial())
                s.cadena("vistaInicial", *e.vistaInicial());
            s.booleano("mostrarVistas", e.mostrarVistas());
        }
        if (e.encuadre()) {
            s.clave("encuadre");
            vista(s, *e.encuadre());
        }
        if (e.recorrible())
            s.booleano("recorrible", true);
        if (e.entrada()) {
            s.clave("entradaRecorrido");
            pose(s, *e.entrada());
        }
        if (e.recorridoCompleto())
            s.booleano("recorridoCompleto", true);
        // The seconds per stop are written only when there are stops to apply them to.
        if (!e.paradas().isEmpty()) {
            s.clave("paradasRecorrido");
            s.lista();
            for (const auto& p : e.paradas())
                parada(s, p);
            s.finLista();
            s.real("segundosParada", e.segundosParada());
        }
        // These two are on by default and so appear only as false, the reverse of "recorrible" and
        // "recorridoCompleto", which appear only as true.
        if (!e.minimapa())
            s.booleano("minimapa", false);
        if (!e.sombreado())
            s.booleano("sombreado", false);
        accionOpcional(s, e);
    }

    // Elementos de la segunda tanda de tipos.

    template <typename S> static void unionHuecos(S& s, const UnionHuecos& u)
    {
        // A union is a bare pair, so joining 2 and 3 gives [2,3]. Inside uniones the result is a
        // list of pairs, such as [[2,3],[5,6]].
        s.lista();
        s.entero(u.a);
        s.entero(u.b);
        s.finLista();
    }

    // Used for the container's own unions and for those of each further sheet; with none, the key
    // is left out.
    template <typename S> static void uniones(S& s, const QList<UnionHuecos>& lista)
    {
        if (lista.isEmpty())
            return;
        s.clave("uniones");
        s.lista();
        for (const auto& u : lista)
            unionHuecos(s, u);
        s.finLista();
    }

    // Nests the source under its key and puts the comparison beside it. Pipes use the same record
    // for "alRevesSi", so its keys are not exclusive to sheets.
    template <typename S> static void condicionHoja(S& s, const CondicionHoja& c)
    {
        s.objeto();
        s.clave("fuente");
        referencia(s, c.fuente());
        condicionValor(s, c.condicion());
        if (c.irAElla())
            s.booleano("irAElla", true);
        s.finObjeto();
    }

    template <typename S> static void hoja(S& s, const HojaContenedor& h)
    {
        s.objeto();
        s.cadena("nombre", h.nombre());
        s.entero("huecos", h.huecos());
        if (h.columnas())
            s.entero("columnas", *h.columnas());
        if (h.visibleSi()) {
            s.clave("visibleSi");
            condicionHoja(s, *h.visibleSi());
        }
        uniones(s, h.uniones());
        s.finObjeto();
    }

    template <typename S> static void datosContenedor(S& s, const ElementoContenedor& e)
    {
        using namespace EscritorDiagramaInterno;
        const QList<HojaContenedor>& hojas = e.hojas();
        // A single sheet is stored as a plain container: without a second one, neither its name
        // nor any tab setting is written.
        const bool conHojas = hojas.size() > 1;
        const bool rejilla = e.forma() == FormaContenedor::rejilla;
        s.entero("huecos", e.huecos());
        if (e.columnas())
            s.entero("columnas", *e.columnas());
        uniones(s, e.uniones());
        s.real("separacion", e.separacion());
        s.real("margen", e.margen());
        if (conHojas) {
            s.cadena("nombreHoja", e.nombreHoja());
            if (e.visibleSiHoja()) {
                s.clave("visibleSiHoja");
                condicionHoja(s, *e.visibleSiHoja());
            }
            s.clave("hojas");
            s.lista();
            // Starts at 1 because the first sheet has its values in the container's own keys:
            // huecos, columnas, uniones, nombreHoja and visibleSiHoja. A container with 3 sheets
            // therefore writes 2 entries here, and a reader has to put the first one back in
            // front.
            for (qsizetype i = 1; i < hojas.size(); ++i)
                hoja(s, hojas[i]);
            s.finLista();
            s.cadenaUtf8("posicionPestanas", N::posicionPestanas.nombre(e.posicionPestanas()));
            s.real("tamanoPestanas", e.tamanoPestanas());
            colorOpcional(s, "colorPestanas", e.colorPestanas());
            s.cadenaUtf8("transicionHojas", N::transicionHojas.nombre(e.transicionHojas()));
            s.cadenaUtf8("velocidadHojas", N::velocidadAnimacion.nombre(e.velocidadHojas()));
        }
        // The grid is the default shape and gives no "forma" key. Everything in this block is
        // meant for the other shapes, so a container turned back into a grid is saved without its
        // ring thickness, movement or centre text.
        if (!rejilla) {
            s.cadenaUtf8("forma", N::formaContenedor.nombre(e.forma()));
            if (e.huecoCentral())
                s.booleano("huecoCentral", true);
            if (e.forma() == FormaContenedor::donut)
                s.real("grosorDonut", e.grosorDonut());
            // Speed, direction, snapping and pausing go out as a group, and only for a container
            // that moves.
            if (e.movimiento() != MovimientoContenedor::fijo) {
                s.cadenaUtf8("movimiento", N::movimientoContenedor.nombre(e.movimiento()));
                s.real("velocidadGiro", e.velocidadGiro());
                s.booleano("giroHorario", e.giroHorario());
                s.booleano("encajar", e.encajar());
                s.booleano("pausarAlPasar", e.pausarAlPasar());
            }
            if (e.destacarArriba())
                s.booleano("destacarArriba", true);
            if (!e.textoCentro().isEmpty())
                s.cadena("textoCentro", e.textoCentro());
            if (e.tamanoHuecos() != 1.0)
                s.real("tamanoHuecos", e.tamanoHuecos());
        }
        // Gradient, pattern and hover effect stand outside the previous block, as they are written
        // for grids as well.
        if (e.degradado()) {
            s.clave("degradado");
            degradado(s, *e.degradado());
        }
        if (e.patron()) {
            s.clave("patron");
            patron(s, *e.patron());
        }
        // Intensity and colour depend on an effect being chosen; the colour may still be absent.
        if (e.efectoHover() != EfectoHoverContenedor::ninguno) {
            s.cadenaUtf8("efectoHover", N::efectoHover.nombre(e.efectoHover()));
            s.real("intensidadHover", e.intensidadHover());
            colorOpcional(s, "colorHover", e.colorHover());
        }
    }

    // Writes nothing at all for an empty list. The key is a parameter because pipe labels use
    // "valoresEtiqueta" and HTML elements use "datos".
    template <typename S>
    static void listaValores(S& s, std::string_view clave, const QList<ValorEnTexto>& lista)
    {
        if (lista.isEmpty())
            return;
        s.clave(clave);
        s.lista();
        for (const auto& v : lista)
            valorEnTexto(s, v);
        s.finLista();
    }

    template <typename S> static void datosTuberia(S& s, const ElementoTuberia& e)
    {
        using namespace EscritorDiagramaInterno;
        s.clave("puntos");
        s.lista();
        // Each point becomes a list of two numbers, giving [[x1,y1],[x2,y2]]. Both coordinates go
        // through coordenadaGuardada, so the saved figures are the ones that function returns and
        // not necessarily those in memory. Anchors are written apart, after the points.
        for (const QPointF& p : e.puntos()) {
            s.lista();
            s.real(ElementoTuberia::coordenadaGuardada(p.x()));
            s.real(ElementoTuberia::coordenadaGuardada(p.y()));
            s.finLista();
        }
        s.finLista();
        if (e.inicio()) {
            s.clave("inicio");
            anclaje(s, *e.inicio());
        }
        if (e.fin()) {
            s.clave("fin");
            anclaje(s, *e.fin());
        }
        // The defaults are opposite: a missing "ortogonal" means true and a missing "esquivar"
        // means false.
        if (!e.ortogonal())
            s.booleano("ortogonal", false);
        if (e.esquivar())
            s.booleano("esquivar", true);
        s.real("grosor", e.grosor());
        s.real("radio", e.radio());
        color(s, "color", e.color());
        color(s, "colorFluido", e.colorFluido());
        // An arrow has no flow, so it is saved as "nunca" whatever flow the object holds.
        s.cadenaUtf8("flujo", e.esFlecha() ? std::string_view("nunca") : N::flujoTuberia.nombre(e.flujo()));
        if (e.fuenteFlujo()) {
            s.clave("fuenteFlujo");
            referencia(s, *e.fuenteFlujo());
        }
        if (e.invertir())
            s.booleano("invertir", true);
        if (e.alRevesSi()) {
            s.clave("alRevesSi");
            condicionHoja(s, *e.alRevesSi());
        }
        s.real("velocidad", e.velocidad());
        // The value that stands for maximum speed is meaningful only with a source, and is dropped
        // without one. The base speed above is written in both cases.
        if (e.fuenteVelocidad()) {
            s.clave("fuenteVelocidad");
            referencia(s, *e.fuenteVelocidad());
            s.real("valorVelocidadMax", e.valorVelocidadMax());
        }
        // Source and scale travel together: with no source, the scale held in memory is not saved.
        if (e.fuenteColor()) {
            s.clave("fuenteColor");
            referencia(s, *e.fuenteColor());
            s.clave("escalaColor");
            escala(s, e.escalaColor());
        }
        // Arrows are saved with jumps off even if the object has them on; a pipe writes the key
        // only when they are off.
        if (!e.saltos() || e.esFlecha())
            s.booleano("saltos", false);
        if (e.flechas())
            s.booleano("flechas", true);
        // The "estilo" key is what marks an arrow: a pipe has none. Tips and dashes are written
        // only inside this block, and tips only when they differ from the end-only default.
        if (e.esFlecha()) {
            s.cadenaUtf8("estilo", "flecha");
            if (e.puntas() != PuntasFlecha::fin)
                s.cadenaUtf8("puntas", N::puntasFlecha.nombre(e.puntas()));
            if (e.discontinua())
                s.booleano("discontinua", true);
        }
        // A label made up of spaces counts as empty, and then its values, position and size are
        // left out too. Trimming serves only for the test: " T1 " is written with its spaces.
        if (!e.etiqueta().trimmed().isEmpty()) {
            s.cadena("etiqueta", e.etiqueta());
            listaValores(s, "valoresEtiqueta", e.valoresEtiqueta());
            s.real("posEtiqueta", e.posEtiqueta());
            s.real("tamanoEtiqueta", e.tamanoEtiqueta());
        }
    }

    template <typename S> static void datosHtml(S& s, const ElementoHtml& e)
    {
        if (e.htmlId())
            s.cadena("htmlId", *e.htmlId());
        s.cadena("ruta", e.ruta());
        if (!e.nombre().isEmpty())
            s.cadena("nombre", e.nombre());
        if (!e.interactivo())
            s.booleano("interactivo", false);
        if (e.zoom() != 1.0)
            s.real("zoom", e.zoom());
        if (e.transparente())
            s.booleano("transparente", true);
        // The sources the page can use, in the same record form as the values inside texts. With
        // none the key is missing.
        listaValores(s, "datos", e.datos());
        if (e.permitirEscritura())
            s.booleano("permitirEscritura", true);
    }

    template <typename S> static void serie(S& s, const SerieGrafica& v)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        s.clave("fuente");
        referencia(s, v.fuente());
        color(s, "color", v.color());
        s.cadena("nombre", v.nombre());
        s.finObjeto();
    }

    template <typename S> static void estadoCircular(S& s, const EstadoCircular& v)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        s.numero("valor", v.valor());
        s.cadena("nombre", v.nombre());
        color(s, "color", v.color());
        s.finObjeto();
    }

    // Most settings go out whatever the chosen shape, so those of the circular form survive in the
    // document while the chart is drawn as lines, and the other way round.
    template <typename S> static void datosGrafica(S& s, const ElementoGrafica& e)
    {
        using namespace EscritorDiagramaInterno;
        s.clave("series");
        s.lista();
        for (const auto& v : e.series())
            serie(s, v);
        s.finLista();
        s.cadenaUtf8("rango", N::rangoGrafica.nombre(e.rango()));
        s.booleano("area", e.area());
        s.booleano("curva", e.curva());
        s.booleano("mostrarLeyenda", e.mostrarLeyenda());
        s.booleano("mostrarCuadricula", e.mostrarCuadricula());
        s.booleano("mostrarEjes", e.mostrarEjes());
        s.real("grosorLinea", e.grosorLinea());
        s.cadenaUtf8("forma", N::formaGrafica.nombre(e.forma()));
        s.cadenaUtf8("medida", N::medidaCircular.nombre(e.medida()));
        s.cadenaUtf8("reparto", N::repartoCircular.nombre(e.reparto()));
        // Written even when empty, as []; the same goes for "series". Lists in most other records
        // leave out their key in that case.
        s.clave("estadosCircular");
        s.lista();
        for (const auto& v : e.estadosCircular())
            estadoCircular(s, v);
        s.finLista();
        s.booleano("compararAnterior", e.compararAnterior());
        s.booleano("semicirculo", e.semicirculo());
        // These three are off by default and appear only when on, unlike the flags above, which
        // are always written.
        if (e.filtrosTiempo())
            s.booleano("filtrosTiempo", true);
        if (e.barraTiempo())
            s.booleano("barraTiempo", true);
        if (e.notas())
            s.booleano("notas", true);
        if (e.iconoCentro())
            s.cadena("iconoCentro", *e.iconoCentro());
        s.clave("estiloTexto");
        estiloTexto(s, e.estiloTexto());
    }

    template <typename S> static void equipo(S& s, const EquipoAlarmas& e)
    {
        s.objeto();
        s.cadena("controlUuid", e.controlUuid);
        s.cadena("equipo", e.equipo);
        s.finObjeto();
    }

    // Writes the key even for an empty list and leaves that decision to the caller: datosAlarmas
    // checks first, while datosAjustes accepts an empty "equipos".
    template <typename S> static void equipos(S& s, std::string_view clave, const QList<EquipoAlarmas>& lista)
    {
        s.clave(clave);
        s.lista();
        for (const auto& e : lista)
            equipo(s, e);
        s.finLista();
    }

    // Adds two keys to the caller's object. Without a control there is no "controlUuid", but
    // "equipo" is written regardless, possibly as an empty text. Alarms, diagnosis and connection
    // elements all begin with these keys.
    template <typename S> static void ambitoEquipo(S& s, const AmbitoEquipo& a)
    {
        if (a.controlUuid)
            s.cadena("controlUuid", *a.controlUuid);
        s.cadena("equipo", a.equipo);
    }

    template <typename S> static void datosAlarmas(S& s, const ElementoAlarmas& e)
    {
        using namespace EscritorDiagramaInterno;
        ambitoEquipo(s, e.ambito());
        // Further devices count only as an addition to a main one. Without a main control the list
        // is not written, even if it holds something.
        if (e.controlUuid() && !e.otrosEquipos().isEmpty())
            equipos(s, "otrosEquipos", e.otrosEquipos());
        // No severities chosen gives no key, not an empty list.
        if (!e.severidades().isEmpty()) {
            s.clave("severidades");
            s.lista();
            for (const auto& t : e.severidades())
                s.cadena(t);
            s.finLista();
        }
        s.cadenaUtf8("rango", N::rangoAlarmas.nombre(e.rango()));
        s.booleano("soloEnCurso", e.soloEnCurso());
        s.booleano("filtrosVisibles", e.filtrosVisibles());
        s.cadena("titulo", e.titulo());
        s.clave("estiloTexto");
        estiloTexto(s, e.estiloTexto());
    }

    template <typename S> static void pin(S& s, const PinMapa& p)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        s.cadena("id", p.id());
        s.real("lat", p.lat());
        s.real("lng", p.lng());
        s.cadena("etiqueta", p.etiqueta());
        // Icon and installation are optional and independent of each other; the colour is written
        // even when the pin has an icon.
        if (p.icono()) {
            s.clave("icono");
            iconoAsignado(s, *p.icono());
        }
        color(s, "color", p.color());
        if (p.instalacionId())
            s.entero("instalacionId", *p.instalacionId());
        s.finObjeto();
    }

    // Pins come first, as a list that may be empty, followed by the centre and zoom of the map.
    // All the settings are written, defaults included.
    template <typename S> static void datosMapa(S& s, const ElementoMapa& e)
    {
        s.clave("pines");
        s.lista();
        for (const auto& p : e.pines())
            pin(s, p);
        s.finLista();
        s.real("lat", e.lat());
        s.real("lng", e.lng());
        s.real("zoom", e.zoom());
        s.booleano("interactivo", e.interactivo());
        s.booleano("mostrarEtiquetas", e.mostrarEtiquetas());
        s.real("tamanoPines", e.tamanoPines());
    }

    template <typename S> static void datosDiagnostico(S& s, const ElementoDiagnostico& e)
    {
        ambitoEquipo(s, e.ambito());
        s.cadena("titulo", e.titulo());
        s.booleano("mostrarCorrecto", e.mostrarCorrecto());
        s.clave("estiloTexto");
        estiloTexto(s, e.estiloTexto());
    }

    // The four section flags are written as they are, both true and false, so a saved element does
    // not depend on which sections are shown by default.
    template <typename S> static void datosAjustes(S& s, const ElementoAjustes& e)
    {
        equipos(s, "equipos", e.equipos());
        s.cadena("titulo", e.titulo());
        s.booleano("configuracion", e.configuracion());
        s.booleano("consignas", e.consignas());
        s.booleano("comandos", e.comandos());
        s.booleano("buscador", e.buscador());
        s.clave("estiloTexto");
        estiloTexto(s, e.estiloTexto());
    }

    template <typename S> static void datosConexion(S& s, const ElementoConexion& e)
    {
        using namespace EscritorDiagramaInterno;
        ambitoEquipo(s, e.ambito());
        s.cadena("titulo", e.titulo());
        s.cadenaUtf8("aspecto", N::aspectoConexion.nombre(e.aspecto()));
        s.booleano("botonComprobar", e.botonComprobar());
        s.entero("diasHistorial", e.diasHistorial());
        s.clave("estiloTexto");
        estiloTexto(s, e.estiloTexto());
    }

    template <typename S> static void datosTiempo(S& s, const ElementoTiempo& e)
    {
        using namespace EscritorDiagramaInterno;
        s.real("lat", e.lat());
        s.real("lng", e.lng());
        s.cadena("lugar", e.lugar());
        s.cadena("titulo", e.titulo());
        s.cadenaUtf8("aspecto", N::aspectoTiempo.nombre(e.aspecto()));
        s.booleano("mostrarHoras", e.mostrarHoras());
        s.booleano("mostrarDias", e.mostrarDias());
        s.booleano("mostrarAvisos", e.mostrarAvisos());
        s.booleano("detalleAlPulsar", e.detalleAlPulsar());
        // The indoor source is the only optional part; without it the key is missing and the rest
        // stays the same.
        if (e.interior()) {
            s.clave("interior");
            referencia(s, *e.interior());
        }
        s.clave("estiloTexto");
        estiloTexto(s, e.estiloTexto());
    }

    template <typename S> static void datosVencimiento(S& s, const ElementoVencimiento& e)
    {
        using namespace EscritorDiagramaInterno;
        s.cadenaUtf8("que", N::queVence.nombre(e.que()));
        s.cadenaUtf8("aspecto", N::aspectoVencimiento.nombre(e.aspecto()));
        s.cadena("titulo", e.titulo());
        s.entero("diasAviso", e.diasAviso());
        s.booleano("mostrarFecha", e.mostrarFecha());
        s.clave("estiloTexto");
        estiloTexto(s, e.estiloTexto());
    }

    // Writes the figure and its optional fills only. The plain fill, border and radius are in
    // "caja", which elemento has already written.
    template <typename S> static void datosForma(S& s, const ElementoForma& e)
    {
        using namespace EscritorDiagramaInterno;
        s.cadenaUtf8("figura", N::figuraForma.nombre(e.figura()));
        if (e.degradado()) {
            s.clave("degradado");
            degradado(s, *e.degradado());
        }
        if (e.patron()) {
            s.clave("patron");
            patron(s, *e.patron());
        }
    }

    template <typename S> static void datosTarjeta(S& s, const ElementoTarjeta& e)
    {
        using namespace EscritorDiagramaInterno;
        s.cadena("titulo", e.titulo());
        if (!e.descripcion().isEmpty())
            s.cadena("descripcion", e.descripcion());
        // Style, effect, centre and fit are named only when they differ from ola, inclinar, imagen
        // and contener. Changing one of these constants would change the meaning of saved cards
        // that lack the key. The image element, in contrast, always names its fit.
        if (e.estilo() != EstiloTarjeta::ola)
            s.cadenaUtf8("estilo", N::estiloTarjeta.nombre(e.estilo()));
        if (e.efecto() != EfectoTarjeta::inclinar)
            s.cadenaUtf8("efecto", N::efectoTarjeta.nombre(e.efecto()));
        if (e.centro() != CentroTarjeta::imagen)
            s.cadenaUtf8("centro", N::centroTarjeta.nombre(e.centro()));
        // Image, 3D model and icon are each written if present, without looking at the chosen
        // centre, so switching the centre does not lose the others.
        if (!e.imagen().isEmpty())
            s.cadena("imagen", e.imagen());
        if (e.ajuste() != AjusteImagen::contener)
            s.cadenaUtf8("ajuste", N::ajusteImagen.nombre(e.ajuste()));
        if (!e.modelo3D().isEmpty())
            s.cadena("modelo3D", e.modelo3D());
        if (!e.autoRotar())
            s.booleano("autoRotar", false);
        if (e.vista3D()) {
            s.clave("vista3D");
            vista(s, *e.vista3D());
        }
        if (e.icono()) {
            s.clave("icono");
            iconoAsignado(s, *e.icono());
        }
        if (e.iconoPlano())
            s.booleano("iconoPlano", true);
        colorOpcional(s, "colorIcono", e.colorIcono());
        color(s, "color", e.color());
        s.clave("estiloTexto");
        estiloTexto(s, e.estiloTexto());
        if (!e.mostrarFlecha())
            s.booleano("mostrarFlecha", false);
        if (!e.animarAlPasar())
            s.booleano("animarAlPasar", false);
        accionOpcional(s, e);
    }

    template <typename S> static void datosCarrusel(S& s, const ElementoCarrusel& e)
    {
        using namespace EscritorDiagramaInterno;
        s.clave("imagenes");
        s.lista();
        for (const auto& t : e.imagenes())
            s.cadena(t);
        s.finLista();
        s.cadenaUtf8("eje", N::ejeCarrusel.nombre(e.eje()));
        s.cadenaUtf8("sentido", N::sentidoCarrusel.nombre(e.sentido()));
        s.cadenaUtf8("modo", N::modoCarrusel.nombre(e.modo()));
        s.real("velocidad", e.velocidad());
        s.real("pausa", e.pausa());
        s.entero("visibles", e.visibles());
        s.real("separacion", e.separacion());
        s.cadenaUtf8("ajuste", N::ajusteImagen.nombre(e.ajuste()));
        s.booleano("difuminar", e.difuminar());
        s.booleano("pausaAlPasar", e.pausaAlPasar());
        s.booleano("arrastrable", e.arrastrable());
        // The values below are left out when they equal their defaults, whatever the shape, so
        // ring settings are kept even for a plain strip.
        if (e.forma() != FormaCarrusel::cinta)
            s.cadenaUtf8("forma", N::formaCarrusel.nombre(e.forma()));
        if (e.tamanoImagenes() != 1.0)
            s.real("tamanoImagenes", e.tamanoImagenes());
        if (e.aperturaAnillo() != 1.0)
            s.real("aperturaAnillo", e.aperturaAnillo());
        // An exact comparison with the literal: a value set from the same 0.32 matches and is left
        // out, while 0.3200001 is written.
        if (e.fondoAnillo() != 0.32)
            s.real("fondoAnillo", e.fondoAnillo());
        if (e.inclinacionAnillo() != 1.0)
            s.real("inclinacionAnillo", e.inclinacionAnillo());
    }

    template <typename S> static void entradaLeyenda(S& s, const EntradaLeyenda& e)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        s.cadenaUtf8("tipo", N::tipoMuestra.nombre(e.tipo()));
        s.cadena("texto", e.texto());
        // Icons and scales have no single colour, so the key is left out for them; every other
        // kind of sample writes it.
        if (e.tipo() != TipoMuestra::icono && e.tipo() != TipoMuestra::escala)
            color(s, "color", e.color());
        if (e.discontinua())
            s.booleano("discontinua", true);
        // The linked pipe is saved only for line samples, even if the entry still holds one after
        // its type has changed.
        if (e.tipo() == TipoMuestra::linea && e.tuberia())
            s.cadena("tuberia", *e.tuberia());
        if (e.tipo() == TipoMuestra::icono) {
            if (e.icono())
                s.cadena("icono", *e.icono());
            if (e.variante())
                s.cadena("variante", *e.variante());
        }
        // The colours are written for a scale even if the list is empty, but the texts of its two
        // ends only when they are not.
        if (e.tipo() == TipoMuestra::escala) {
            s.clave("colores");
            s.lista();
            for (const QRgb c : e.colores())
                s.entero(static_cast<qint64>(c));
            s.finLista();
            if (!e.desde().isEmpty())
                s.cadena("desde", e.desde());
            if (!e.hasta().isEmpty())
                s.cadena("hasta", e.hasta());
        }
        s.finObjeto();
    }

    template <typename S> static void datosLeyenda(S& s, const ElementoLeyenda& e)
    {
        using namespace EscritorDiagramaInterno;
        s.cadena("titulo", e.titulo());
        s.clave("entradas");
        s.lista();
        for (const auto& entrada : e.entradas())
            entradaLeyenda(s, entrada);
        s.finLista();
        // A single column is the default and gives no key.
        if (e.columnas() != 1)
            s.entero("columnas", e.columnas());
        s.real("tamanoTexto", e.tamanoTexto());
        color(s, "colorTexto", e.colorTexto());
    }

    template <typename S> static void datosIcono(S& s, const ElementoIcono& e)
    {
        s.clave("icono");
        iconoAsignado(s, e.icono());
    }

    // Claves propias del tipo, en su orden, por su fila del catálogo; un desconocido repite las
    // suyas guardadas.
    template <typename S> static void datos(S& s, const ElementoDiagrama& e)
    {
        using namespace EscritorDiagramaInterno;
        // filaTipo returns null for a class with no row in the catalogue. With a row, its function
        // writes the keys of the concrete type and nothing else remains to be done.
        if (const FilaTipo* fila = filaTipo(e.clase())) {
            fila->escribir(s, e);
            return;
        }
        // The cast is unchecked and relies on ElementoDesconocido being the only class without a
        // row. A new element class has to get its row before it is written, or this would read it
        // as the wrong type.
        const auto& json = static_cast<const ElementoDesconocido&>(e).json();
        if (!json.is_object())
            return;
        for (const auto& [clave, valor] : json.items()) {
            // elemento has already written the common keys with their current values, so the saved
            // ones are skipped. If the saved object has id, marco and "presion", only "presion" is
            // copied, and a frame moved since loading keeps its new position.
            if (esClaveComun(clave))
                continue;
            s.json(clave, valor);
        }
    }

    // `desplazamientoX` se resta a la x del marco guardado (miembros de hojas posteriores).
    template <typename S> static void elemento(S& s, const ElementoDiagrama& e, double desplazamientoX = 0.0)
    {
        // The common keys go first and those of the type last, all in one object. Flags and
        // optional parts appear only when set, while id, type, frame and box are in every element.
        const ElementoDiagrama::Comun& c = e.comun();
        s.objeto();
        s.cadena("id", c.id);
        s.cadena("tipo", e.tipo());
        s.clave("marco");
        marco(s, c.marco, desplazamientoX);
        s.clave("caja");
        caja(s, c.caja);
        if (c.bloqueado)
            s.booleano("bloqueado", true);
        if (!c.estados.isEmpty()) {
            s.clave("estados");
            s.lista();
            for (const auto& estadoElemento : c.estados)
                estado(s, estadoElemento);
            s.finLista();
        }
        if (!c.nombreCapa.isEmpty())
            s.cadena("nombreCapa", c.nombreCapa);
        if (c.grupo)
            s.cadena("grupo", *c.grupo);
        // Container and slot are written as a pair or not at all, since one without the other does
        // not place the element. desplazamientoAlGuardar applies the same test.
        if (c.contenedor && c.hueco) {
            s.cadena("contenedor", *c.contenedor);
            s.entero("hueco", *c.hueco);
        }
        if (c.animEntrada) {
            s.clave("animEntrada");
            animacion(s, *c.animEntrada);
        }
        if (c.animSalida) {
            s.clave("animSalida");
            animacion(s, *c.animSalida);
        }
        if (c.animContinua) {
            s.clave("animContinua");
            animContinua(s, *c.animContinua);
        }
        datos(s, e);
        s.finObjeto();
    }

    // Used by screen backgrounds, shapes and containers. The angle is written for every gradient
    // type, and the colours keep their order, which a reader needs to rebuild the gradient.
    template <typename S> static void degradado(S& s, const DegradadoRelleno& d)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        s.cadenaUtf8("tipo", N::tipoDegradado.nombre(d.tipo()));
        s.clave("colores");
        s.lista();
        for (const QRgb c : d.colores())
            s.entero(static_cast<qint64>(c));
        s.finLista();
        s.real("angulo", d.angulo());
        if (d.animado())
            s.booleano("animado", true);
        s.finObjeto();
    }

    template <typename S> static void patron(S& s, const PatronRelleno& p)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        s.cadenaUtf8("tipo", N::tipoPatron.nombre(p.tipo()));
        color(s, "color", p.color());
        s.real("opacidad", p.opacidad());
        s.real("tamano", p.tamano());
        s.real("velocidad", p.velocidad());
        s.real("direccion", p.direccion());
        s.finObjeto();
    }

    // Colour and fit are written even when there is no image, and image, gradient and pattern can
    // be present together: nothing here chooses between them.
    template <typename S> static void fondo(S& s, const FondoPantalla& f)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        color(s, "color", f.color());
        if (f.imagenUrl())
            s.cadena("imagenUrl", *f.imagenUrl());
        s.cadenaUtf8("ajuste", N::ajusteImagen.nombre(f.ajuste()));
        if (f.degradado()) {
            s.clave("degradado");
            degradado(s, *f.degradado());
        }
        if (f.patron()) {
            s.clave("patron");
            patron(s, *f.patron());
        }
        s.finObjeto();
    }

    template <typename S> static void calculado(S& s, const ParametroCalculado& p)
    {
        s.objeto();
        s.cadena("id", p.id());
        s.cadena("nombre", p.nombre());
        s.cadena("expresion", p.expresion());
        s.clave("entradas");
        s.lista();
        // Each input pairs a name with its source. The object is built in place because entries
        // have no writer of their own, and the list is written even when empty.
        for (const auto& entrada : p.entradas()) {
            s.objeto();
            s.cadena("nombre", entrada.nombre());
            s.clave("fuente");
            referencia(s, entrada.fuente());
            s.finObjeto();
        }
        s.finLista();
        s.cadena("unidad", p.unidad());
        if (p.decimales())
            s.entero("decimales", *p.decimales());
        s.finObjeto();
    }

    // The record does not include the control's id: diagrama uses that id as the key under which
    // this object is stored.
    template <typename S> static void controlAjeno(S& s, const ControlAjeno& c)
    {
        s.objeto();
        s.cadena("cloud", c.cloud());
        if (c.instalacionId())
            s.entero("instalacionId", *c.instalacionId());
        if (!c.instalacion().isEmpty())
            s.cadena("instalacion", c.instalacion());
        s.finObjeto();
    }

    template <typename S> static void anclaje(S& s, const AnclajeTuberia& a)
    {
        s.objeto();
        s.cadena("elemento", a.elemento());
        s.real("fx", a.fx());
        s.real("fy", a.fy());
        if (a.aLo())
            s.real("aLo", *a.aLo());
        // Tested for presence, so a port numbered 0 is written.
        if (a.puerto())
            s.entero("puerto", *a.puerto());
        s.finObjeto();
    }

    // Desplazamiento con que se guarda un elemento: los miembros de huecos de las hojas que siguen a
    // la primera de un contenedor con hojas se guardan con x - 100000.
    static double desplazamientoAlGuardar(const QList<const ElementoContenedor*>& contenedores,
                                          const ElementoDiagrama& e)
    {
        const auto& c = e.comun();
        // An element outside a container, or with only half of the pair, keeps its x.
        if (!c.contenedor || !c.hueco)
            return 0.0;
        for (const ElementoContenedor* k : contenedores) {
            if (k->id() != *c.contenedor)
                continue;
            // Slots are numbered on through the sheets, and huecos() is the count of the first. In
            // a container with several sheets and huecos() = 4, slot 3 gives 0 and slot 4 gives
            // 100000, so a member of the second sheet at x = 100250 is saved as 250. The shift
            // affects only the written figure; the element itself is not changed.
            return k->conHojas() && *c.hueco >= k->huecos() ? 100000.0 : 0.0;
        }
        // The named container is not among those of this screen, so there is no sheet to work out
        // and x stays as it is.
        return 0.0;
    }

    template <typename S> static void pantalla(S& s, const PantallaDiagrama& p)
    {
        // Containers are gathered before any element is written because a member may come before
        // its container in the list. The pointers are borrowed from the screen's elements, which
        // must not change while this runs.
        QList<const ElementoContenedor*> contenedores;
        for (const auto& e : p.elementos())
            if (e->clase() == TipoElemento::contenedor)
                contenedores.append(static_cast<const ElementoContenedor*>(e.get()));
        s.objeto();
        s.cadena("id", p.id());
        s.cadena("nombre", p.nombre());
        s.clave("fondo");
        fondo(s, p.fondo());
        s.clave("elementos");
        s.lista();
        // With no containers the lookup is skipped for every element. Elements are written in list
        // order, and a reader gets them back in that order.
        for (const auto& e : p.elementos())
            elemento(s, *e, contenedores.isEmpty() ? 0.0 : desplazamientoAlGuardar(contenedores, *e));
        s.finLista();
        if (!p.grupos().isEmpty()) {
            s.clave("grupos");
            s.lista();
            for (const auto& g : p.grupos()) {
                s.objeto();
                s.cadena("id", g.id());
                s.cadena("nombre", g.nombre());
                s.finObjeto();
            }
            s.finLista();
        }
        // 1920 x 1080 is the default size. If either side differs both are written: a 1920 x 1200
        // screen saves 1920 as well.
        if (p.ancho() != 1920.0 || p.alto() != 1080.0) {
            s.clave("tamano");
            s.objeto();
            s.real("ancho", p.ancho());
            s.real("alto", p.alto());
            s.finObjeto();
        }
        s.finObjeto();
    }

    // Root of the whole document, and the entry used by both aTexto and aJson. Calculated
    // parameters and foreign controls go before the screens and are left out when empty, while
    // "pantallas" is written even if there are none.
    template <typename S> static void diagrama(S& s, const Diagrama& d)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        // Un documento de una versión más reciente la conserva al escribirse: quien lo lea después (restaurar
        // una versión, abrirla en el editor) sabe que no es de las que esta aplicación edita.
        s.entero("version", std::max(d.version(), Diagrama::versionFormato));
        s.cadena("pantallaInicialId", d.pantallaInicialId());
        s.cadenaUtf8("transicion", N::transicionPantallas.nombre(d.transicion()));
        s.cadenaUtf8("velocidad", N::velocidadTransicion.nombre(d.velocidad()));
        if (!d.calculados().isEmpty()) {
            s.clave("calculados");
            s.lista();
            for (const auto& c : d.calculados())
                calculado(s, c);
            s.finLista();
        }
        if (!d.controlesAjenos().isEmpty()) {
            s.clave("controlesAjenos");
            s.objeto();
            // An object keyed by control id, not a list. The keys are data and not fixed names,
            // hence claveTexto in place of clave.
            for (const auto& [id, control] : d.controlesAjenos()) {
                s.claveTexto(id);
                controlAjeno(s, control);
            }
            s.finObjeto();
        }
        s.clave("pantallas");
        s.lista();
        for (const auto& p : d.pantallas())
            pantalla(s, p);
        s.finLista();
        s.finObjeto();
    }

    // Árbol nlohmann de un registro.
    template <typename T, typename F> static nlohmann::ordered_json arbol(const T& registro, F escribir)
    {
        // Serves records whose writer has no aJson of its own. The writer is called with just two
        // arguments, and a template has to be passed as a concrete instance or inside a lambda.
        // Default arguments are lost through a function pointer, so marco or elemento need the
        // lambda.
        SalidaJson::Arbol s;
        escribir(s, registro);
        return s.resultado();
    }
};
