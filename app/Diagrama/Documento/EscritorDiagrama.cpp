// Entradas públicas del escritor del documento: aJson de cada registro y texto del documento.

#include "EscritorDiagrama.h"

#include <QHash>

// Gives a record its aJson() by running the matching EscritorDiagrama function on a tree
// destination, so the tree and the direct text of aTexto come from the same code and share their
// key order. Extra parameters keep their defaults: marco and elemento run here with a displacement
// of 0, so the tree of an element asked for on its own has its x as held in memory, even where
// pantalla would write it shifted.
#define VELMORA_A_JSON(Clase, funcion)                                                                       \
    nlohmann::ordered_json Clase::aJson() const                                                              \
    {                                                                                                        \
        SalidaJson::Arbol s;                                                                                 \
        EscritorDiagrama::funcion(s, *this);                                                                 \
        return s.resultado();                                                                                \
    }

// Each row needs a const aJson() declared in the class and a static template of the given name
// that takes the destination and the record. The order of the rows has no effect on the output.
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
VELMORA_A_JSON(UnionHuecos, unionHuecos)
VELMORA_A_JSON(CondicionHoja, condicionHoja)
VELMORA_A_JSON(HojaContenedor, hoja)
VELMORA_A_JSON(SerieGrafica, serie)
VELMORA_A_JSON(EstadoCircular, estadoCircular)
VELMORA_A_JSON(EquipoAlarmas, equipo)
VELMORA_A_JSON(PinMapa, pin)
VELMORA_A_JSON(EntradaLeyenda, entradaLeyenda)

#undef VELMORA_A_JSON

nlohmann::ordered_json AccionBoton::aJson(bool protegida) const
{
    // Written by hand because accion needs a flag that the macro cannot pass: the caller says
    // whether the action sits behind a password, which decides the key its destination screen goes
    // under.
    SalidaJson::Arbol s;
    EscritorDiagrama::accion(s, *this, protegida);
    return s.resultado();
}

nlohmann::ordered_json ElementoDiagrama::datosToJson() const
{
    // datos adds loose keys without opening an object, since inside elemento they join the common
    // ones. On their own they need this enclosing pair.
    SalidaJson::Arbol s;
    s.objeto();
    EscritorDiagrama::datos(s, *this);
    s.finObjeto();
    return s.resultado();
}

QByteArray Diagrama::aTexto() const
{
    // Sitio para el texto entero de una vez (un elemento escrito ocupa de media menos de 1 KB): el texto de
    // un documento grande no se copia al crecer ni toca páginas nuevas a cada duplicación.
    std::size_t elementos = 0;
    // A first pass only counts elements. With 3 screens of 50 elements the count is 150 and the
    // request is 4096 + 150 * 1024 = 157696 bytes.
    for (const auto& p : _pantallas)
        elementos += static_cast<std::size_t>(p.elementos().size());
    SalidaJson::Texto s(4096 + elementos * 1024);
    EscritorDiagrama::diagrama(s, *this);
    return s.tomar();
}

// Builds an object with "valores", "textos" and "escribibles" from the list of keyed sources. An
// empty list gives nullopt instead of three empty objects. Any of the three functions may be
// empty: its results then count as absent, which leaves nulls in the first two objects and no
// entries in the third.
std::optional<QByteArray> datosParaPagina(const QList<ValorEnTexto>& datos, const FuncionValorPagina& valor,
                                          const FuncionTextoPagina& texto,
                                          const FuncionEscrituraPagina& escritura)
{
    if (datos.isEmpty())
        return std::nullopt;
    // Cada clave queda en el sitio de su primera aparición con el último valor.
    struct Entrada
    {
        QString clave;
        std::optional<double> valor;
        std::optional<QString> texto;
    };
    QList<Entrada> entradas;
    QHash<QString, qsizetype> posiciones;
    // Las claves escribibles llevan su propio orden: el de la primera vez que se escribieron.
    QList<std::pair<QString, QString>> escribibles;
    for (const ValorEnTexto& d : datos) {
        std::optional<double> v = valor ? valor(d.fuente()) : std::nullopt;
        // JSON has no form for NaN or infinity, so such a reading is treated as missing and comes
        // out as null.
        if (v && !std::isfinite(*v))
            v.reset();
        std::optional<QString> t = texto ? texto(d.fuente(), d.decimales()) : std::nullopt;
        // Only sources for which the function returns a type are listed. A later repeat of the key
        // replaces the type but not the position, and a repeat that returns nothing leaves the
        // earlier type in place.
        if (std::optional<QString> w = escritura ? escritura(d.fuente()) : std::nullopt) {
            auto it = std::find_if(escribibles.begin(), escribibles.end(),
                                   [&](const auto& par) { return par.first == d.clave(); });
            if (it == escribibles.end())
                escribibles.append({d.clave(), std::move(*w)});
            else
                it->second = std::move(*w);
        }
        const auto it = posiciones.constFind(d.clave());
        if (it == posiciones.constEnd()) {
            // The index is taken before the append, so it is the position the new entry is about
            // to occupy.
            posiciones.insert(d.clave(), entradas.size());
            entradas.append({d.clave(), v, std::move(t)});
            continue;
        }
        Entrada& e = entradas[*it];
        // A repeat overwrites both fields even when they are empty. For a=1, b=2, a=missing the
        // result is a=null, b=2, with a still first.
        e.valor = v;
        e.texto = std::move(t);
    }
    SalidaJson::Texto s;
    s.objeto();
    s.clave("valores");
    s.objeto();
    // Absent readings are written as null and not skipped, so "valores" and "textos" hold the same
    // keys in the same order.
    for (const auto& e : entradas) {
        s.claveTexto(e.clave);
        e.valor ? s.real(*e.valor) : s.nulo();
    }
    s.finObjeto();
    s.clave("textos");
    s.objeto();
    for (const auto& e : entradas) {
        s.claveTexto(e.clave);
        e.texto ? s.cadena(*e.texto) : s.nulo();
    }
    s.finObjeto();
    s.clave("escribibles");
    s.objeto();
    for (const auto& [clave, tipo] : escribibles) {
        s.claveTexto(clave);
        s.cadena(tipo);
    }
    s.finObjeto();
    s.finObjeto();
    return s.tomar();
}
