// Escritura de todos los registros del documento, en el orden de claves del formato. Se escribe
// una vez sobre un destino genérico (SalidaJson): texto JSON directo o árbol nlohmann::ordered_json.

#include "AnclajeTuberia.h"
#include "Diagrama.h"
#include "ElementoDesconocido.h"
#include "NombresEnumeraciones.h"
#include "SalidaJson.h"

#include <array>

namespace EscritorDiagramaInterno {

namespace N = NombresEnumeraciones;

// Claves comunes de todo elemento: un elemento desconocido no repite las suyas guardadas.
constexpr std::array<std::string_view, 13> clavesComunes = {
    "id", "tipo", "marco", "caja", "bloqueado", "estados", "nombreCapa", "grupo", "animContinua", "contenedor",
    "hueco", "animEntrada", "animSalida"};

inline bool esClaveComun(std::string_view clave)
{
    for (const auto c : clavesComunes)
        if (c == clave)
            return true;
    return false;
}

template <typename S> void color(S& s, std::string_view clave, QRgb c)
{
    s.entero(clave, static_cast<qint64>(c));
}

template <typename S, typename T> void colorOpcional(S& s, std::string_view clave, const std::optional<T>& c)
{
    if (c)
        s.entero(clave, static_cast<qint64>(*c));
}

} // namespace EscritorDiagramaInterno

struct EscritorDiagrama
{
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
        colorOpcional(s, "color", a.color());
        s.finObjeto();
    }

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
        if (e.valor2())
            s.numero("valor2", *e.valor2());
        if (e.ocultar())
            s.booleano("ocultar", true);
        if (e.parpadear())
            s.booleano("parpadear", true);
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

    // Claves propias de cada tipo, en su orden.
    template <typename S> static void datos(S& s, const ElementoDiagrama& e)
    {
        using namespace EscritorDiagramaInterno;
        switch (e.clase()) {
        case TipoElemento::desconocido: {
            const auto& json = static_cast<const ElementoDesconocido&>(e).json();
            if (!json.is_object())
                return;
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
        if (p.ancho() != 1920.0 || p.alto() != 1080.0) {
            s.clave("tamano");
            s.objeto();
            s.real("ancho", p.ancho());
            s.real("alto", p.alto());
            s.finObjeto();
        }
        s.finObjeto();
    }

    template <typename S> static void diagrama(S& s, const Diagrama& d)
    {
        using namespace EscritorDiagramaInterno;
        s.objeto();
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
            s.objeto();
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
        SalidaJson::Arbol s;
        escribir(s, registro);
        return s.resultado();
    }
};

#define VELMORA_A_JSON(Clase, funcion)                                                                               \
    nlohmann::ordered_json Clase::aJson() const                                                                      \
    {                                                                                                                \
        SalidaJson::Arbol s;                                                                                         \
        EscritorDiagrama::funcion(s, *this);                                                                         \
        return s.resultado();                                                                                        \
    }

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

#undef VELMORA_A_JSON

nlohmann::ordered_json ElementoDiagrama::datosToJson() const
{
    SalidaJson::Arbol s;
    s.objeto();
    EscritorDiagrama::datos(s, *this);
    s.finObjeto();
    return s.resultado();
}

QByteArray Diagrama::aTexto() const
{
    SalidaJson::Texto s;
    EscritorDiagrama::diagrama(s, *this);
    return QByteArray(s.texto().data(), static_cast<qsizetype>(s.texto().size()));
}
