// Escritura de todos los registros del documento, en el orden de claves del formato. Se escribe
// una vez sobre un destino genérico (SalidaJson): texto JSON directo o árbol nlohmann::ordered_json.

#include "AnclajeTuberia.h"
#include "Diagrama.h"
#include "Elemento3D.h"
#include "ElementoBoton.h"
#include "ElementoDesconocido.h"
#include "ElementoIcono.h"
#include "ElementoImagen.h"
#include "ElementoParametro.h"
#include "ElementoTexto.h"
#include "NombresEnumeraciones.h"
#include "SalidaJson.h"

#include <array>

namespace EscritorDiagramaInterno {

namespace N = NombresEnumeraciones;

// Claves comunes de todo elemento: un elemento desconocido no repite las suyas guardadas.
constexpr std::array<std::string_view, 13> clavesComunes = {
    "id", "tipo", "marco", "caja", "bloqueado", "estados", "nombreCapa", "grupo", "animContinua", "contenedor",
    "hueco", "animEntrada", "animSalida"};

// Linear search over the short list of shared keys. datos() uses it when it copies the stored JSON
// of an unknown element, so a key that elemento() has already handled is not written a second
// time. A new shared key in elemento() therefore has to be added to the list too.
inline bool esClaveComun(std::string_view clave)
{
    for (const auto c : clavesComunes)
        if (c == clave)
            return true;
    return false;
}

// A QRgb is an unsigned 32-bit number, widened here so that it stays positive: opaque black,
// 0xFF000000, is written as 4278190080 and not as a negative number.
template <typename S> void color(S& s, std::string_view clave, QRgb c)
{
    s.entero(clave, static_cast<qint64>(c));
}

// Tests whether there is a colour, not its value: a fully transparent black, which is 0, is still
// written, while an empty optional leaves the key out altogether.
template <typename S, typename T> void colorOpcional(S& s, std::string_view clave, const std::optional<T>& c)
{
    if (c)
        s.entero(clave, static_cast<qint64>(*c));
}

} // namespace EscritorDiagramaInterno

// Stateless set of writers, one per record, shared by the text and the tree destinations. Most of
// them open and close their own object, so the caller must write the key first, or be inside a
// list. The ones that add keys to an object already open are datos() and its per-type functions,
// clavesPose(), accionOpcional(), vinculos() and vector3(). The order of the calls is the order of
// the keys in the result, so moving a line changes the stored format.
struct EscritorDiagrama
{
    // A reference takes one of three shapes, checked in this order: alarms, calculated parameter,
    // or parameter of a control. The first that matches wins, so a reference marked as alarms
    // never writes a calculadoId or a controlUuid, even if it has them.
    template <typename S> static void referencia(S& s, const ReferenciaParametro& r)
    {
        s.objeto();
        if (r.alarmas()) {
            s.booleano("alarmas", true);
            // The installation is optional even for alarms; without it only the mark and the name
            // are written.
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

    template <typename S> static void marco(S& s, const Marco& m)
    {
        s.objeto();
        s.real("x", m.x());
        s.real("y", m.y());
        s.real("ancho", m.ancho());
        s.real("alto", m.alto());
        s.real("rotacion", m.rotacion());
        s.finObjeto();
    }

    template <typename S> static void caja(S& s, const EstiloCaja& c)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        // The fill is the one key of the box that may be missing; the border, radius, shadow,
        // opacity and padding are written whatever their value.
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
        // Enumerations are stored by the name found in their table, not by number, so changing a
        // name there changes the documents written from then on.
        s.cadenaUtf8("tipo", N::tipoAnimacion.nombre(a.tipo()));
        s.cadenaUtf8("velocidad", N::velocidadAnimacion.nombre(a.velocidad()));
        // Bounce and delay appear only when positive; zero, the usual case of an animation without
        // them, leaves no key.
        if (a.rebote() > 0)
            s.real("rebote", a.rebote());
        if (a.retrasoMs() > 0)
            s.entero("retrasoMs", a.retrasoMs());
        s.finObjeto();
    }

    template <typename S> static void animContinua(S& s, const AnimacionContinua& a)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        s.cadenaUtf8("tipo", N::tipoAnimContinua.nombre(a.tipo()));
        s.cadenaUtf8("velocidad", N::velocidadAnimacion.nombre(a.velocidad()));
        s.real("intensidad", a.intensidad());
        s.real("desfase", a.desfase());
        // An absent colour leaves the key out, while intensity and phase are written even when
        // they are zero.
        colorOpcional(s, "color", a.color());
        s.finObjeto();
    }

    // One conditional state: the condition (source, operator and one or two values) followed by
    // what it changes. What it leaves alone has no key, so a state that only hides the element
    // ends up as operador, valor and ocultar.
    template <typename S> static void estado(S& s, const EstadoElemento& e)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        if (e.fuente()) {
            s.clave("fuente");
            referencia(s, *e.fuente());
        }
        s.cadenaUtf8("operador", N::operadorRegla.nombre(e.operador()));
        s.numero("valor", e.valor());
        // The second value is written when present, whatever the operator, and a second value of 0
        // counts as present.
        if (e.valor2())
            s.numero("valor2", *e.valor2());
        if (e.ocultar())
            s.booleano("ocultar", true);
        if (e.parpadear())
            s.booleano("parpadear", true);
        colorOpcional(s, "colorTexto", e.colorTexto());
        colorOpcional(s, "relleno", e.relleno());
        colorOpcional(s, "bordeColor", e.bordeColor());
        // Presence is what counts here and in the text below: opacity 0 and an empty text are real
        // changes and are written, unlike an optional without a value.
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

    template <typename S> static void estiloTexto(S& s, const EstiloTexto& e)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        // The font is optional; without one the key is missing and the rest of the style is still
        // complete.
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
        // Zero decimals is a choice of its own and is written; only an unset number of decimals
        // leaves the key out.
        if (v.decimales())
            s.entero("decimales", *v.decimales());
        s.finObjeto();
    }

    template <typename S> static void reglaIcono(S& s, const ReglaIcono& r)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        s.cadenaUtf8("operador", N::operadorRegla.nombre(r.operador()));
        s.numero("valor", r.valor());
        if (r.valor2())
            s.numero("valor2", *r.valor2());
        s.cadena("variante", r.variante());
        s.finObjeto();
    }

    // Writes the icon and only those settings that are in use. The same function serves the icon
    // element, buttons, parameters and the points of a 3D model, so a change here reaches all
    // four.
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
        // An empty list leaves no key, which keeps an icon without rules down to its name and
        // settings. The rules keep the order of the list.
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
        // A known size of 0 bytes is written; the key is missing only when the size is not known.
        if (a.tamano())
            s.entero("tamano", *a.tamano());
        s.finObjeto();
    }

    // The flag protegida says whether the action goes with a password. It does not change which
    // data are written, only the key of the target screen, so the caller must pass the same
    // condition it uses to write the contrasena object.
    template <typename S> static void accion(S& s, const AccionBoton& a, bool protegida)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        s.cadenaUtf8("tipo", N::tipoAccionBoton.nombre(a.tipo()));
        // With target "p2", an unprotected action gives "pantallaId": "p2" and a protected one
        // gives "destinoProtegido": "p2". The two keys never appear together.
        if (a.pantallaId())
            s.cadena(protegida ? "destinoProtegido" : "pantallaId", *a.pantallaId());
        if (a.archivo()) {
            s.clave("archivo");
            archivo(s, *a.archivo());
        }
        // The viewer mode has a value in every action but is written only for the one that opens a
        // file.
        if (a.tipo() == TipoAccionBoton::abrirArchivo)
            s.cadenaUtf8("modoVisor", N::modoVisorArchivo.nombre(a.modoVisor()));
        s.finObjeto();
    }

    template <typename S> static void accionSola(S& s, const AccionBoton& a) { accion(s, a, false); }

    template <typename S> static void contrasena(S& s, const ContrasenaBoton& c)
    {
        s.objeto();
        s.cadena("huella", c.huella());
        s.cadena("sal", c.sal());
        // Written only when false, so a missing key stands for true.
        if (!c.recordar())
            s.booleano("recordar", false);
        s.finObjeto();
    }

    // "accion" (protegida con contraseña) y "contrasena" de los tipos en que son opcionales.
    template <typename S, typename E> static void accionOpcional(S& s, const E& e)
    {
        // Without an action nothing is written, not even the password: the two go together for
        // these types.
        if (!e.accion())
            return;
        s.clave("accion");
        // Whether there is a password decides the key of the target inside the action, so it is
        // passed before the contrasena object itself is written.
        accion(s, *e.accion(), e.contrasena().has_value());
        if (e.contrasena()) {
            s.clave("contrasena");
            contrasena(s, *e.contrasena());
        }
    }

    template <typename S> static void reglaImagen(S& s, const ReglaImagen& r)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        s.cadenaUtf8("operador", N::operadorRegla.nombre(r.operador()));
        s.numero("valor", r.valor());
        if (r.valor2())
            s.numero("valor2", *r.valor2());
        // The URL to show when the condition holds. It is written even if empty, as are the
        // operator and the first value.
        s.cadena("url", r.url());
        s.finObjeto();
    }

    template <typename S> static void reglaVinculo(S& s, const ReglaVinculoSvg& r)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        s.cadenaUtf8("operador", N::operadorRegla.nombre(r.operador()));
        s.numero("valor", r.valor());
        if (r.valor2())
            s.numero("valor2", *r.valor2());
        color(s, "color", r.color());
        s.finObjeto();
    }

    template <typename S> static void escala(S& s, const EscalaColor& e)
    {
        s.objeto();
        s.real("minimo", e.minimo());
        s.real("maximo", e.maximo());
        s.clave("colores");
        s.lista();
        // Inside a list the items have no key, hence the call with the value alone. The colours
        // keep their order and, as in color(), are widened so that they stay positive.
        for (const QRgb c : e.colores())
            s.entero(static_cast<qint64>(c));
        s.finLista();
        s.finObjeto();
    }

    // Writes a link between a part of an SVG or a piece of a 3D model and a value. Decimals,
    // source and rules do not depend on the mode: they are written whenever they are set.
    template <typename S> static void vinculo(S& s, const VinculoSvg& v)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        s.cadena("idSvg", v.idSvg());
        // The scale is written only in its own mode; in any other mode the one held by the link is
        // dropped from the result. Note that it goes before the modo key.
        if (v.modo() == ModoVinculoSvg::escala) {
            s.clave("escala");
            escala(s, v.escala());
        }
        if (v.fuente()) {
            s.clave("fuente");
            referencia(s, *v.fuente());
        }
        s.cadenaUtf8("modo", N::modoVinculoSvg.nombre(v.modo()));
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

    // Takes the key as an argument because two types share it: images write "vinculos" and 3D
    // models write "piezas". With an empty list it writes neither the key nor the list, so callers
    // need no check of their own.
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

    // Writes only the effects that differ from the neutral value: brightness 0, contrast,
    // saturation and video speed 1, and the flags off. An image with contrast 1.2 and nothing else
    // gives an object with that single key. A new effect needs its neutral value here and also in
    // esNeutro(), which decides whether this function is called at all.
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
        // The comparison is exact, so 0.0001 is written. Brightness is neutral at 0, unlike the
        // factors below, which are neutral at 1.
        if (e.brillo() != 0.0)
            s.real("brillo", e.brillo());
        if (e.contraste() != 1.0)
            s.real("contraste", e.contraste());
        if (e.saturacion() != 1.0)
            s.real("saturacion", e.saturacion());
        // The enlargement only goes with a hover effect; without one its value is not kept.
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

    // Writes the key as well as the list, unlike most of the functions here, so the caller must
    // not call clave() first.
    template <typename S> static void vector3(S& s, std::string_view clave, const Vector3& v)
    {
        s.clave(clave);
        s.lista();
        for (const double d : v)
            s.real(d);
        s.finLista();
    }

    // Position, heading and pitch without an object around them, so that pose() can wrap them in
    // their own and parada() can place them beside its id and name. A stop therefore has
    // "posicion" at its first level and not inside a nested object.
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

    // A camera view, used both for the items of "vistas" and for the single "encuadre" of a 3D
    // model. Orbit, target and field are text, not numbers, and go out as they are held.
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
        // Source, decimals and icon are independent of each other: a point may have an icon
        // without a source, and the other way round.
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

    // Own keys of a text. Like the other functions for one type, it relies on elemento() or
    // datosToJson() having opened the object and leaves closing it to them.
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

    // A button must have an action, so it is written without a check and accionOpcional() is not
    // used. The order differs too: here the text style sits between the action and the password.
    template <typename S> static void datosBoton(S& s, const ElementoBoton& e)
    {
        s.cadena("texto", e.texto());
        s.clave("accion");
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
        // Showing the text is the default, so the key appears only to say false.
        if (!e.mostrarTexto())
            s.booleano("mostrarTexto", false);
        if (e.tamanoIcono())
            s.real("tamanoIcono", *e.tamanoIcono());
    }

    template <typename S> static void datosParametro(S& s, const ElementoParametro& e)
    {
        using namespace EscritorDiagramaInterno;
        // The calculated id is added to the control data and does not replace them, unlike in
        // referencia(), where the two shapes exclude each other.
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
        // Only the stacked view is written; any other value leaves no key. A further view would
        // have to be added to this condition, or it would be lost on saving.
        if (e.vista() == VistaParametro::apilada)
            s.cadenaUtf8("vista", N::vistaParametro.nombre(e.vista()));
        if (e.icono()) {
            s.clave("icono");
            iconoAsignado(s, *e.icono());
        }
        // The unit is plain text and not an optional, so empty and unset are the same here; the
        // label above is optional, and an empty one is written.
        if (!e.unidad().isEmpty())
            s.cadena("unidad", e.unidad());
        if (e.tamanoEtiqueta())
            s.real("tamanoEtiqueta", *e.tamanoEtiqueta());
        if (e.tamanoUnidad())
            s.real("tamanoUnidad", *e.tamanoUnidad());
        if (e.tamanoIcono())
            s.real("tamanoIcono", *e.tamanoIcono());
        accionOpcional(s, e);
    }

    template <typename S> static void datosImagen(S& s, const ElementoImagen& e)
    {
        using namespace EscritorDiagramaInterno;
        s.cadena("url", e.url());
        s.cadenaUtf8("ajuste", N::ajusteImagen.nombre(e.ajuste()));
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
        // Checked outside because efectos() opens its object in any case: without this, an image
        // with no effects would carry an empty object.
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
        // Colour and size belong to the points: when there are none they are left out with the
        // list, even if they were changed.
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
        if (!e.vistas().isEmpty()) {
            s.clave("vistas");
            s.lista();
            for (const auto& v : e.vistas())
                vista(s, v);
            s.finLista();
            // The initial view is an id among the views, so it is written only with them; so is
            // mostrarVistas, which has no condition of its own.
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
        // Does not depend on recorrible: each part of the walk is written when it has a value,
        // even if walking is turned off.
        if (e.recorridoCompleto())
            s.booleano("recorridoCompleto", true);
        if (!e.paradas().isEmpty()) {
            s.clave("paradasRecorrido");
            s.lista();
            for (const auto& p : e.paradas())
                parada(s, p);
            s.finLista();
            // The time per stop accompanies the stops and is dropped when the list is empty.
            s.real("segundosParada", e.segundosParada());
        }
        // The minimap and the shading are on by default, so they are written only when false,
        // whereas the walking flags above are off by default and are written only when true.
        if (!e.minimapa())
            s.booleano("minimapa", false);
        if (!e.sombreado())
            s.booleano("sombreado", false);
        accionOpcional(s, e);
    }

    // Claves propias de cada tipo, en su orden.
    template <typename S> static void datos(S& s, const ElementoDiagrama& e)
    {
        using namespace EscritorDiagramaInterno;
        // The casts are not checked at run time: clase() has to match the real type of the
        // element. A type with no case here falls into default and is saved with the shared keys
        // alone, so each new type with data of its own needs its line.
        switch (e.clase()) {
        case TipoElemento::texto: datosTexto(s, static_cast<const ElementoTexto&>(e)); return;
        case TipoElemento::imagen: datosImagen(s, static_cast<const ElementoImagen&>(e)); return;
        case TipoElemento::parametro: datosParametro(s, static_cast<const ElementoParametro&>(e)); return;
        case TipoElemento::modelo3d: datos3D(s, static_cast<const Elemento3D&>(e)); return;
        case TipoElemento::boton: datosBoton(s, static_cast<const ElementoBoton&>(e)); return;
        case TipoElemento::icono:
            s.clave("icono");
            iconoAsignado(s, static_cast<const ElementoIcono&>(e).icono());
            return;
        case TipoElemento::desconocido: {
            const auto& json = static_cast<const ElementoDesconocido&>(e).json();
            // Stored JSON that is not an object has no keys to copy, so the element keeps only the
            // shared ones.
            if (!json.is_object())
                return;
            // Gives back the data of a type this program does not know, so that opening and saving
            // a document does not lose them. With stored keys id, tipo, marco and radio, the first
            // three are skipped, as elemento() has written them from the live data, and radio is
            // copied as it was.
            for (const auto& [clave, valor] : json.items()) {
                if (esClaveComun(clave))
                    continue;
                s.json(clave, valor);
            }
            return;
        }
        default: return;
        }
    }

    // Writes a whole element: first the keys shared by all types, from comun(), and then those of
    // its type, all in the same object. Shared keys written here have to be in clavesComunes as
    // well, or an unknown element would repeat them.
    template <typename S> static void elemento(S& s, const ElementoDiagrama& e)
    {
        const ElementoDiagrama::Comun& c = e.comun();
        s.objeto();
        s.cadena("id", c.id);
        s.cadena("tipo", e.tipo());
        s.clave("marco");
        marco(s, c.marco);
        s.clave("caja");
        caja(s, c.caja);
        // From here on the shared keys are written only when they say something: an unlocked
        // element with no states, layer name, group, container or animations has just id, tipo,
        // marco and caja before its own data.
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
        // Container and slot make sense only as a pair: if either is missing, neither is written.
        // Slot 0 is valid and is written, since the check is on presence.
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
        // Goes last so that the shared keys come first, and before finObjeto(), because it adds
        // its keys to this same object.
        datos(s, e);
        s.finObjeto();
    }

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
        // The angle is written for every type of gradient; only the animation mark is conditional.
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

    // A background always has its colour and fit. The image, gradient and pattern are independent,
    // so one background may carry all three.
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

    // Writes the expression and its inputs. Each input links a name to the reference that supplies
    // its value.
    template <typename S> static void calculado(S& s, const ParametroCalculado& p)
    {
        s.objeto();
        s.cadena("id", p.id());
        s.cadena("nombre", p.nombre());
        s.cadena("expresion", p.expresion());
        // Unlike most lists in the document, the inputs are written even when there are none, as
        // an empty list. The unit is also written when empty.
        s.clave("entradas");
        s.lista();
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

    template <typename S> static void controlAjeno(S& s, const ControlAjeno& c)
    {
        s.objeto();
        s.cadena("cloud", c.cloud());
        if (c.instalacionId())
            s.entero("instalacionId", *c.instalacionId());
        // An empty installation name leaves no key; the cloud above is written in any case.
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
        // Both are optional positions where 0 is a valid value, so presence is checked and not the
        // number.
        if (a.aLo())
            s.real("aLo", *a.aLo());
        if (a.puerto())
            s.entero("puerto", *a.puerto());
        s.finObjeto();
    }

    // Forma guardada de un elemento de la pantalla (ver paraGuardar).
    static const ElementoDiagrama& paraGuardar(const PantallaDiagrama&, const ElementoDiagrama& e) { return e; }

    template <typename S> static void pantalla(S& s, const PantallaDiagrama& p)
    {
        s.objeto();
        s.cadena("id", p.id());
        s.cadena("nombre", p.nombre());
        s.clave("fondo");
        fondo(s, p.fondo());
        s.clave("elementos");
        s.lista();
        // The elements are written in the order of the list, and the key is there even for an
        // empty screen. Each pointer is dereferenced unchecked, so the list must not hold nulls.
        // paraGuardar() returns a reference to the same element, with no copy.
        for (const auto& e : p.elementos())
            elemento(s, paraGuardar(p, *e));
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
        // The size is written only when it is not 1920 × 1080. If one side differs both are
        // written: 1920 × 1200 gives ancho 1920 and alto 1200.
        if (p.ancho() != 1920.0 || p.alto() != 1080.0) {
            s.clave("tamano");
            s.objeto();
            s.real("ancho", p.ancho());
            s.real("alto", p.alto());
            s.finObjeto();
        }
        s.finObjeto();
    }

    // Root of the document, used by both aTexto() and aJson(), so the two always carry the same
    // keys in the same order.
    template <typename S> static void diagrama(S& s, const Diagrama& d)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
        // The version is the constant of the format this code writes, not one read from the
        // document: whatever is saved here is marked with the current version.
        s.entero("version", Diagrama::versionFormato);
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
            // An object and not a list: each control hangs from its id. The ids are data, so they
            // go through claveTexto() and not through clave(), which is used here for fixed names.
            s.objeto();
            for (const auto& [id, control] : d.controlesAjenos()) {
                s.claveTexto(id);
                controlAjeno(s, control);
            }
            s.finObjeto();
        }
        // The screens are written even when there are none, unlike the calculated parameters and
        // the foreign controls, which leave no key when empty.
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
        SalidaJson::Arbol s;
        escribir(s, registro);
        return s.resultado();
    }
};

// Defines aJson() of a class by running its writer on a tree destination. The writer must take
// just the destination and the record; one that needs more, such as accion(), is written by hand
// below. The class has to declare aJson() const in its own header.
#define VELMORA_A_JSON(Clase, funcion)                                                                               \
    nlohmann::ordered_json Clase::aJson() const                                                                      \
    {                                                                                                                \
        SalidaJson::Arbol s;                                                                                         \
        EscritorDiagrama::funcion(s, *this);                                                                         \
        return s.resultado();                                                                                        \
    }

// One line per record, pairing the class with its writer. The names do not always match:
// EstiloCaja uses caja and EntradaRecorrido uses pose.
VELMORA_A_JSON(ReferenciaParametro, referencia)
VELMORA_A_JSON(Marco, marco)
VELMORA_A_JSON(EstiloCaja, caja)
VELMORA_A_JSON(AnimacionElemento, animacion)
VELMORA_A_JSON(AnimacionContinua, animContinua)
VELMORA_A_JSON(EstadoElemento, estado)
VELMORA_A_JSON(ElementoDiagrama, elemento)
VELMORA_A_JSON(DegradadoRelleno, degradado)
VELMORA_A_JSON(PatronRelleno, patron)
VELMORA_A_JSON(FondoPantalla, fondo)
VELMORA_A_JSON(ParametroCalculado, calculado)
VELMORA_A_JSON(ControlAjeno, controlAjeno)
VELMORA_A_JSON(AnclajeTuberia, anclaje)
VELMORA_A_JSON(PantallaDiagrama, pantalla)
VELMORA_A_JSON(Diagrama, diagrama)

VELMORA_A_JSON(EstiloTexto, estiloTexto)
VELMORA_A_JSON(ValorEnTexto, valorEnTexto)
VELMORA_A_JSON(ReglaIcono, reglaIcono)
VELMORA_A_JSON(IconoAsignado, iconoAsignado)
VELMORA_A_JSON(ArchivoBoton, archivo)
VELMORA_A_JSON(ContrasenaBoton, contrasena)
VELMORA_A_JSON(ReglaImagen, reglaImagen)
VELMORA_A_JSON(ReglaVinculoSvg, reglaVinculo)
VELMORA_A_JSON(EscalaColor, escala)
VELMORA_A_JSON(VinculoSvg, vinculo)
VELMORA_A_JSON(RecorteImagen, recorte)
VELMORA_A_JSON(EfectosImagen, efectos)
VELMORA_A_JSON(EntradaRecorrido, pose)
VELMORA_A_JSON(ParadaRecorrido, parada)
VELMORA_A_JSON(VistaCamara, vista)
VELMORA_A_JSON(PuntoModelo3D, punto)

#undef VELMORA_A_JSON

nlohmann::ordered_json AccionBoton::aJson(bool protegida) const
{
    // Here the caller says whether the action is protected, because the action does not know if
    // its button, parameter, image or model has a password.
    SalidaJson::Arbol s;
    EscritorDiagrama::accion(s, *this, protegida);
    return s.resultado();
}

nlohmann::ordered_json ElementoDiagrama::datosToJson() const
{
    SalidaJson::Arbol s;
    // datos() only adds keys, so the object is opened and closed here. The result holds the data
    // of the type without id, frame, box or the other shared keys.
    s.objeto();
    EscritorDiagrama::datos(s, *this);
    s.finObjeto();
    return s.resultado();
}

QByteArray Diagrama::aTexto() const
{
    // Writes the text directly, without building the tree that aJson() returns. The QByteArray
    // copies the characters, which is needed because s disappears on return; the explicit size
    // avoids depending on a final zero.
    SalidaJson::Texto s;
    EscritorDiagrama::diagrama(s, *this);
    return QByteArray(s.texto().data(), static_cast<qsizetype>(s.texto().size()));
}
