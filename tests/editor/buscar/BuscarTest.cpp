// El nombre, el icono y el texto de búsqueda de cada tipo de elemento (tablas sobre todos los tipos, con sus
// casos límite), la regla de normalización, la búsqueda en el documento (palabras sueltas, la pantalla actual
// primero y el de encima primero, nunca lo desconocido), la caché que se vacía al cambiar el registro de
// iconos, y el diálogo sobre un navegador en el reloj falso: las notas, el resaltado, las flechas que dan la
// vuelta, Intro, el puntero y "Cerrar".

#include "ApoyoEdicion.h"
#include "ApoyoPantallas.h"

#include "Diagrama/Documento/CatalogoTipos.h"
#include "Diagrama/Iconos/RegistroIconos.h"
#include "Editor/Buscar/BuscadorElemento.h"
#include "Editor/Buscar/BuscarElemento.h"
#include "Editor/Buscar/NombresElementos.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace BuscarTestInterno {

// Un elemento de `tipo` con las claves de `resto` (empezando por coma).
PunteroElemento elemento(const std::string& tipo, const std::string& resto = {})
{
    // The pieces are joined as raw text, so resto must be empty or start with a comma, and a value
    // with an unescaped quote would make parse throw. The id is fixed to "e", which suits tests
    // that look at one element alone; elementoEn takes the id as an argument.
    return ElementoDiagrama::desdeJson(nlohmann::ordered_json::parse(
        R"({"id":"e","tipo":")" + tipo + R"(",)" + ApoyoEdicion::marco(0, 0, 100, 50) + resto + "}"));
}

// Builds the JSON of a parameter source with a fixed control and parameter id, so cases differ
// only in nombre and equipo. ref("Caudal") gives an object with nombre "Caudal" and an empty
// equipo. Neither string is escaped.
std::string ref(const std::string& nombre, const std::string& equipo = {})
{
    return R"({"controlUuid":"c1","parametroId":7,"nombre":")" + nombre + R"(","equipo":")" + equipo +
           R"("})";
}

// --- La tabla de columnas ----------------------------------------------------------------------------------

TEST(ColumnasBuscar, UnaFilaPorCadaTipoDelCatalogoYUnaParaLoDesconocido)
{
    // The extra row is the one for TipoElemento::desconocido, which the catalogue does not list. A
    // type added to the catalogue without its search row fails here.
    ASSERT_EQ(filasBuscar().size(), catalogoTipos().size() + 1);
    for (const FilaTipo& fila : catalogoTipos()) {
        // Comparing the returned row's own tipo catches a lookup that answers with some other row,
        // such as the one for the unknown type.
        const FilaBuscar& b = filaBuscar(fila.tipo);
        EXPECT_EQ(b.tipo, fila.tipo) << fila.nombre;
        // Each of the three columns must be filled in, since a row with an empty one could not
        // supply that part of the element's name, icon or search text.
        EXPECT_TRUE(b.nombre && b.icono && b.texto) << fila.nombre;
    }
    EXPECT_EQ(filaBuscar(TipoElemento::desconocido).tipo, TipoElemento::desconocido);
}

// --- Nombres e iconos --------------------------------------------------------------------------------------

struct CasoNombre
{
    // tipo and resto go straight to elemento(), so resto follows the same leading comma rule. The
    // other fields are what nombreElemento and iconoElemento must answer for that element.
    std::string tipo;
    std::string resto;
    QString nombre;
    QString icono;
    // Whether the icon is expected in its outlined drawing. It is checked apart from the name,
    // because the same glyph name says nothing about the variant.
    bool contorno;
};

// One table feeds both the name test and the glyph test, so a row added here also has its icon
// checked against the font. The list is built on the first call and then shared by reference.
const QList<CasoNombre>& casosNombre()
{
    static const QList<CasoNombre> casos = {
        // Nombre de capa: recortado; solo blancos, el del tipo.
        {"texto", R"(,"nombreCapa":"  Rótulo norte  ","texto":"Hola")", u"Rótulo norte"_s, u"title"_s, false},
        {"texto", R"(,"nombreCapa":"   ","texto":"Hola")", u"Hola"_s, u"title"_s, false},
        // La primera línea sola; 33 caracteres se cortan a 32 y "…"; 32 quedan enteros.
        {"texto", R"(,"texto":"  Primera línea  \nSegunda")", u"Primera línea"_s, u"title"_s, false},
        {"texto", R"(,"texto":"abcdefghijabcdefghijabcdefghijabc")", u"abcdefghijabcdefghijabcdefghijab…"_s,
         u"title"_s, false},
        {"texto", R"(,"texto":"abcdefghijabcdefghijabcdefghijab")", u"abcdefghijabcdefghijabcdefghijab"_s,
         u"title"_s, false},
        {"texto", R"(,"texto":"  \n ")", u"Texto vacío"_s, u"title"_s, false},
        {"parametro", R"(,"controlUuid":"c","parametroId":1,"nombre":"Temperatura","etiqueta":"  ")",
         u"Temperatura"_s, u"speed"_s, false},
        {"parametro", R"(,"controlUuid":"c","parametroId":1,"nombre":"T","etiqueta":"Impulsión\nsegunda")",
         u"Impulsión"_s, u"speed"_s, false},
        {"parametro", R"(,"calculadoId":"c1","nombre":"")", u"Parámetro"_s, u"functions"_s, false},
        {"imagen", R"(,"url":"https://x/planta.svg?v=2")", u"SVG"_s, u"polyline"_s, true},
        {"imagen", R"(,"url":"https://x/visita.MP4")", u"Vídeo"_s, u"movie"_s, true},
        {"imagen", R"(,"url":"https://x/foto.png")", u"Imagen"_s, u"image"_s, true},
        {"modelo3d", R"(,"url":"https://x/nave.glb")", u"Modelo 3D"_s, u"view_in_ar"_s, false},
        // Un hueco: el número 1 con el plural.
        {"contenedor", R"(,"huecos":1)", u"Contenedor (1 huecos)"_s, u"dashboard"_s, true},
        {"contenedor", R"(,"huecos":6)", u"Contenedor (6 huecos)"_s, u"dashboard"_s, true},
        {"grafica", R"(,"series":[])", u"Gráfica"_s, u"show_chart"_s, false},
        {"grafica", R"(,"forma":"circular","series":[{"fuente":)" + ref("Consumo") + "}]",
         u"Gráfica · Consumo"_s, u"donut_large"_s, false},
        {"alarmas", R"(,"titulo":"x")", u"Historial de alarmas"_s, u"notifications_active"_s, true},
        {"alarmas",
         R"(,"controlUuid":"c1","equipo":"Enfriadora","otrosEquipos":[{"controlUuid":"c2","equipo":"Caldera"}])",
         u"Alarmas · Enfriadora y Caldera"_s, u"notifications_active"_s, true},
        {"mapa", R"(,"pines":[])", u"Mapa"_s, u"map"_s, true},
        {"mapa", R"(,"pines":[{"id":"a","lat":1,"lng":2}])", u"Mapa · 1 pin"_s, u"map"_s, true},
        {"mapa", R"(,"pines":[{"id":"a","lat":1,"lng":2},{"id":"b","lat":1,"lng":2}])", u"Mapa · 2 pines"_s,
         u"map"_s, true},
        {"carrusel", R"(,"imagenes":[])", u"Carrusel"_s, u"view_carousel"_s, true},
        {"carrusel", R"(,"imagenes":["a.png"])", u"Carrusel · 1 imagen"_s, u"view_carousel"_s, true},
        {"carrusel", R"(,"imagenes":["a.png","b.png","c.png"])", u"Carrusel · 3 imágenes"_s,
         u"view_carousel"_s, true},
        {"tarjeta", R"(,"titulo":" ")", u"Tarjeta"_s, u"web_stories"_s, true},
        {"tarjeta", R"(,"titulo":"Sala de calderas\nplanta 2")", u"Tarjeta · Sala de calderas"_s,
         u"web_stories"_s, true},
        {"diagnostico", R"(,"equipo":"")", u"Autodiagnóstico"_s, u"health_and_safety"_s, true},
        {"diagnostico", R"(,"controlUuid":"c1","equipo":"Bomba 2")", u"Autodiagnóstico · Bomba 2"_s,
         u"health_and_safety"_s, true},
        {"tiempo", R"(,"lat":40,"lng":-3)", u"Exterior"_s, u"wb_sunny"_s, true},
        {"tiempo", R"(,"lat":40,"lng":-3,"lugar":"Madrid")", u"Exterior · Madrid"_s, u"wb_sunny"_s, true},
        {"vencimiento", R"(,"que":"garantia")", u"Vencimiento · garantía"_s, u"hourglass_bottom"_s, false},
        {"vencimiento", R"(,"que":"mantenimiento")", u"Vencimiento · mantenimiento"_s, u"hourglass_bottom"_s,
         false},
        {"vencimiento", R"(,"que":"ambos")", u"Garantía y mantenimiento"_s, u"hourglass_bottom"_s, false},
        // Un equipo: el título y el equipo; dos: el título solo.
        {"ajustes", R"(,"titulo":"Ajustes","equipos":[{"controlUuid":"c1","equipo":"Caldera"}])",
         u"Ajustes · Caldera"_s, u"tune"_s, false},
        {"ajustes",
         R"(,"titulo":"Ajustes","equipos":[{"controlUuid":"c1","equipo":"A"},{"controlUuid":"c2","equipo":"B"}])",
         u"Ajustes"_s, u"tune"_s, false},
        {"conexion", R"(,"equipo":"")", u"Conexión"_s, u"network_check"_s, false},
        {"conexion", R"(,"controlUuid":"c1","equipo":"Pasarela")", u"Conexión · Pasarela"_s,
         u"network_check"_s, false},
        {"boton", R"(,"texto":"  ","accion":{"tipo":"irAPantalla","pantallaId":"p"})", u"Botón"_s,
         u"smart_button"_s, false},
        {"boton", R"(,"texto":"Ir a calderas","accion":{"tipo":"irAPantalla","pantallaId":"p"})",
         u"Botón · Ir a calderas"_s, u"smart_button"_s, false},
        // Del catálogo, o el id tal cual si no lo conoce.
        {"icono", R"(,"icono":{"icono":"bomba"})", u"Icono · Bomba"_s, u"animation"_s, false},
        {"icono", R"(,"icono":{"icono":"no_existe_x"})", u"Icono · no_existe_x"_s, u"animation"_s, false},
        {"html", R"(,"ruta":"a.html","nombre":"")", u"Página HTML"_s, u"web"_s, false},
        {"html", R"(,"ruta":"a.html","nombre":"Simulador")", u"HTML · Simulador"_s, u"web"_s, false},
        {"forma", R"(,"figura":"rectangulo")", u"Rectángulo"_s, u"crop_square"_s, false},
        {"forma", R"(,"figura":"elipse")", u"Círculo"_s, u"circle"_s, true},
        {"forma", R"(,"figura":"triangulo")", u"Triángulo"_s, u"change_history"_s, false},
        {"forma", R"(,"figura":"trianguloRecto")", u"Triángulo rectángulo"_s, u"signal_cellular_0_bar"_s,
         false},
        {"forma", R"(,"figura":"rombo")", u"Rombo"_s, u"diamond"_s, true},
        {"forma", R"(,"figura":"pentagono")", u"Pentágono"_s, u"pentagon"_s, true},
        {"forma", R"(,"figura":"hexagono")", u"Hexágono"_s, u"hexagon"_s, true},
        {"forma", R"(,"figura":"estrella")", u"Estrella"_s, u"star_outline"_s, false},
        {"forma", R"(,"figura":"flecha")", u"Flecha"_s, u"arrow_forward"_s, false},
        {"forma", R"(,"figura":"linea")", u"Línea"_s, u"horizontal_rule"_s, false},
        {"leyenda", R"(,"titulo":"")", u"Leyenda"_s, u"format_list_bulleted"_s, false},
        {"leyenda", R"(,"titulo":"Circuitos")", u"Leyenda · Circuitos"_s, u"format_list_bulleted"_s, false},
        // Flecha sin rótulo; tubería sin fuente de flujo.
        {"tuberia", R"(,"puntos":[[0,0],[10,0]],"estilo":"flecha")", u"Flecha"_s, u"north_east"_s, false},
        {"tuberia", R"(,"puntos":[[0,0],[10,0]],"estilo":"flecha","etiqueta":"Retorno")",
         u"Flecha · Retorno"_s, u"north_east"_s, false},
        {"tuberia", R"(,"puntos":[[0,0],[10,0]])", u"Tubería"_s, u"route"_s, false},
        {"tuberia", R"(,"puntos":[[0,0],[10,0]],"fuenteFlujo":)" + ref("Caudal"), u"Tubería · Caudal"_s,
         u"route"_s, false},
        {"holograma", R"(,"x":1)", u"Elemento"_s, u"help_outline"_s, false},
    };
    return casos;
}

TEST(NombresElementos, CadaTipoConSusCasosLimite)
{
    for (const CasoNombre& c : casosNombre()) {
        const PunteroElemento e = elemento(c.tipo, c.resto);
        // elemento() can yield a null pointer, and the checks below dereference it, so this has to
        // be an ASSERT and not an EXPECT.
        ASSERT_TRUE(e) << c.tipo;
        EXPECT_EQ(nombreElemento(*e), c.nombre) << c.tipo << c.resto;
        // Icon name and outline flag are compared separately, so a failure tells which of the two
        // is wrong; the trailing type and JSON identify the row.
        EXPECT_EQ(iconoElemento(*e).nombreMaterial(), c.icono) << c.tipo << c.resto;
        EXPECT_EQ(iconoElemento(*e).contorno, c.contorno) << c.tipo << c.resto;
    }
}

// El glifo de cada icono es el que la fuente de iconos da a su nombre de Material (sus ligaduras).
TEST(NombresElementos, CadaIconoEsElGlifoDeSuNombreEnLaFuente)
{
    const QFont fuente = IconoMaterial::fuente(48);
    // Shapes a text with the icon font and returns the glyph indexes that come out. With ligatures
    // a whole name such as "title" collapses into a single glyph, which is what makes the
    // comparison below possible.
    const auto glifos = [&](const QString& texto) {
        QTextLayout disposicion(texto, fuente);
        disposicion.beginLayout();
        // glyphRuns() reports glyphs of laid out lines, so without this line the list would come
        // back empty.
        disposicion.createLine();
        disposicion.endLayout();
        QList<quint32> r;
        for (const QGlyphRun& g : disposicion.glyphRuns())
            r += g.glyphIndexes();
        return r;
    };
    // Several rows share an icon, for instance all the "title" ones, so each Material name is
    // shaped once, for the first row that brings it.
    QSet<QString> vistos;
    for (const CasoNombre& c : casosNombre()) {
        const IconoElemento icono = iconoElemento(*elemento(c.tipo, c.resto));
        if (vistos.contains(icono.nombreMaterial()))
            continue;
        vistos.insert(icono.nombreMaterial());
        // The same glyph reached the other way, from the code point stored in the icon instead of
        // from its name.
        const QList<quint32> porCodigo = glifos(QString(QChar(icono.glifo.codigo())));
        // Exactly one glyph must come out. The check is an ASSERT because first() on an empty list
        // is not allowed.
        ASSERT_EQ(porCodigo.size(), 1) << icono.nombreMaterial().toStdString();
        // Index 0 is the glyph a font uses for characters it lacks. Without this check a wrong
        // code could still yield one glyph and look valid.
        EXPECT_NE(porCodigo.first(), 0u) << icono.nombreMaterial().toStdString();
        // If the name were not a ligature of the font it would give one glyph per letter, and the
        // lists would differ in length as well as in content.
        EXPECT_EQ(glifos(icono.nombreMaterial()), porCodigo) << icono.nombreMaterial().toStdString();
    }
}

// --- Texto de búsqueda y normalización ---------------------------------------------------------------------

TEST(NormalizarBusqueda, SusVeintidosLetrasYNadaMas)
{
    // Four accented forms for each of the five vowels, plus ñ and ç, make the twenty-two. The
    // mapping is one letter to one letter, so the length stays the same.
    EXPECT_EQ(normalizarBusqueda(u"áàäâéèëêíìïîóòöôúùüûñç"), u"aaaaeeeeiiiioooouuuunc"_s);
    // Capitals must land on the same plain lower-case letters, which lets a query match whatever
    // case the document uses.
    EXPECT_EQ(normalizarBusqueda(u"ÁÀÄÂÉÈËÊÍÌÏÎÓÒÖÔÚÙÜÛÑÇ"), u"aaaaeeeeiiiioooouuuunc"_s);
    // Las que no están en la lista quedan (en minúscula): ni õ ni ø ni ß cambian.
    EXPECT_EQ(normalizarBusqueda(u"Bomba ÕØß 2 ãå"), u"bomba õøß 2 ãå"_s);
    // Spaces, tabs and line breaks all separate words, runs of them count once, and each word
    // comes out normalised: here "valvula" and "2", with no empty words at the ends.
    EXPECT_EQ(palabrasBusqueda(u"  Válvula \t  2\n "), (QStringList{u"valvula"_s, u"2"_s}));
    // A blank query gives no words at all. buscarEnDiagrama takes that as no filter and lists
    // every known element, while the dialog shows its hint instead.
    EXPECT_TRUE(palabrasBusqueda(u"   ").isEmpty());
}

TEST(TextoBuscable, NombreCapaTextoDelTipoYFuentesDeEstados)
{
    // Two states, of which only the first has a source. The expected text therefore gains "alarma
    // general" once, and the state without a source must not get in the way.
    const std::string estados = R"(,"estados":[{"fuente":)" + ref("Alarma general") +
                                R"(,"operador":"igual","valor":1},{"operador":"igual","valor":2}])";
    struct Caso
    {
        // The same pair that elemento() takes, followed by the exact search text, blanks included.
        std::string tipo, resto;
        QString texto;
    };
    // The text is the displayed name, then nombreCapa, then the words of the type, joined by
    // blanks even when a piece is empty. That is why "exterior · sevilla" is followed by two
    // spaces: the middle piece, nombreCapa, is missing. The first row has "capa" twice because the
    // layer name is also the displayed name.
    const QList<Caso> casos = {
        {"parametro",
         R"(,"nombreCapa":"Capa","controlUuid":"c","parametroId":1,"nombre":"Presión","equipo":"Bomba 2","etiqueta":"Alta")" +
             estados,
         u"capa capa presion bomba 2 alta alarma general "_s},
        {"tuberia", R"(,"puntos":[[0,0],[10,0]],"estilo":"flecha","fuenteColor":)" + ref("Temperatura"),
         u"flecha  flecha conector tuberia conexion  temperatura"_s},
        {"tiempo", R"(,"lat":1,"lng":2,"lugar":"Sevilla","titulo":"Fuera")",
         u"exterior · sevilla  fuera sevilla tiempo meteo exterior temperatura humedad clima"_s},
        {"mapa",
         R"(,"pines":[{"id":"a","lat":1,"lng":2,"etiqueta":"Nave"},{"id":"b","lat":1,"lng":2,"etiqueta":"Almacén"}])",
         u"mapa · 2 pines  mapa ubicacion nave almacen"_s},
        {"leyenda",
         R"(,"titulo":"Circuitos","entradas":[{"tipo":"color","texto":"Agua fría"},{"tipo":"color","texto":"ACS"}])",
         u"leyenda · circuitos  leyenda circuitos agua fria acs"_s},
        {"contenedor", R"(,"huecos":2)", u"contenedor (2 huecos)  "_s},
        {"holograma", R"(,"x":1)", u"elemento  "_s},
    };
    for (const Caso& c : casos) {
        const PunteroElemento e = elemento(c.tipo, c.resto);
        // The text is checked first as composed directly and then through textoBuscable, which
        // keeps it, so an error in composing can be told apart from one in the stored copy.
        EXPECT_EQ(componerTextoBuscable(*e), c.texto) << c.tipo;
        EXPECT_EQ(textoBuscable(e), c.texto) << c.tipo;
    }
}

// El nombre de un icono sale del registro: al cambiar este, el texto guardado se compone de nuevo.
TEST(TextoBuscable, ElRegistroDeIconosVaciaLaCache)
{
    // This id is not in the registry yet, so the icon's name is the id itself.
    const PunteroElemento e = elemento("icono", R"(,"icono":{"icono":"prueba_buscar"})");
    // This first call also leaves the text stored, which is what the next steps need: without it
    // there would be no old copy to go stale.
    EXPECT_EQ(textoBuscable(e), u"icono · prueba_buscar  icono "_s);
    // Gives the same id a readable name. The element itself does not change, so only the registry
    // change can make the stored text be rebuilt.
    RegistroIconos::instancia().aplicar({QString::fromUtf8(
        R"({"id":"prueba_buscar","nombre":"Ventilador Sur","variantes":[{"id":"off","valor":0,"capas":[{"t":"forma","d":"M0 0L10 10"}]}]})")});
    EXPECT_EQ(textoBuscable(e), u"icono · ventilador sur  icono "_s);
    // Applying an empty list takes the icon out again, which shows that the set is replaced and
    // not added to. It also matters for other tests, since the registry is a single shared
    // instance.
    RegistroIconos::instancia().aplicar({});
    EXPECT_EQ(textoBuscable(e), u"icono · prueba_buscar  icono "_s);
}

// --- Búsqueda en el documento ------------------------------------------------------------------------------

std::string elementoEn(const std::string& id, const std::string& tipo, const std::string& resto)
{
    // Like elemento(), but with its own id and returned as text, ready to be joined with commas
    // inside a screen. resto needs its leading comma here too.
    return R"({"id":")" + id + R"(","tipo":")" + tipo + R"(",)" + ApoyoEdicion::marco(0, 0, 100, 50) + resto +
           "}";
}

// Tres pantallas; la actual es la segunda.
Diagrama documentoBusqueda()
{
    using ApoyoEdicion::pantalla;
    // a3 has an unknown type, yet its text holds words used by the queries below ("temperatura",
    // "2", "clima", "ping"), so it would show up at once if unknown elements were searched.
    const std::string p1 =
        pantalla("p1", "Uno",
                 elementoEn("a1", "texto", R"(,"texto":"Temperatura impulsión 2")") + "," +
                     elementoEn("a2", "tiempo", R"(,"lat":1,"lng":2,"lugar":"Bilbao")") + "," +
                     elementoEn("a3", "holograma", R"(,"texto":"temperatura 2 clima ping")"));
    // b1 has "2" in the parameter name and "TEMPERATURA" in the equipment, so it matches
    // "temperatura 2" only if words are looked for one by one, in any order and across fields. b3
    // has the same words together.
    const std::string p2 = pantalla(
        "p2", "Dos",
        elementoEn("b1", "parametro",
                   R"(,"controlUuid":"c","parametroId":1,"nombre":"2 sondas","equipo":"TEMPERATURA")") +
            "," + elementoEn("b2", "conexion", R"(,"controlUuid":"c","equipo":"Router")") + "," +
            elementoEn("b3", "texto", R"(,"texto":"temperatura 2")"));
    // c1 and c2 carry neither "clima" nor "ping" in their own data. They are found through the
    // fixed words that their types add to the search text.
    const std::string p3 =
        pantalla("p3", "Tres",
                 elementoEn("c1", "tiempo", R"(,"lat":1,"lng":2)") + "," +
                     elementoEn("c2", "conexion", R"(,"controlUuid":"c","equipo":"Nube")"));
    return ApoyoEdicion::leer(ApoyoEdicion::documento(p1 + "," + p2 + "," + p3));
}

QStringList idsDe(const QList<ResultadoBusqueda>& r)
{
    // Writes each result as screen/element, for example "p2/b3", so one list comparison covers
    // what was found, where and in which order.
    QStringList ids;
    for (const ResultadoBusqueda& x : r)
        ids << x.pantalla.id() + u'/' + x.elemento->id();
    return ids;
}

TEST(BuscarEnDiagrama, PalabrasSueltasPantallaActualPrimeroYElDeEncimaPrimero)
{
    const Diagrama d = documentoBusqueda();
    struct Caso
    {
        QString consulta;
        QStringList esperado;
    };
    // For "Témperatura  2" the words are "temperatura" and "2". The current screen p2 goes first
    // and is read from its last element, the topmost, back to its first: b3, then b1. The other
    // screens follow in document order, which adds a1. a2 has "temperatura" among its type's words
    // but no "2", so it stays out.
    const QList<Caso> casos = {
        // Acento y mayúscula con dos espacios: cada palabra por su lado, en cualquier parte de los textos.
        {u"Témperatura  2"_s, {u"p2/b3"_s, u"p2/b1"_s, u"p1/a1"_s}},
        {u"clima"_s, {u"p1/a2"_s, u"p3/c1"_s}},
        {u"ping"_s, {u"p2/b2"_s, u"p3/c2"_s}},
        {u"ROUTER ping"_s, {u"p2/b2"_s}},
        {u"nada"_s, {}},
        // Sin palabras, todos menos el desconocido.
        {u"  "_s, {u"p2/b3"_s, u"p2/b2"_s, u"p2/b1"_s, u"p1/a2"_s, u"p1/a1"_s, u"p3/c2"_s, u"p3/c1"_s}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(idsDe(buscarEnDiagrama(d, c.consulta, u"p2"_s)), c.esperado) << c.consulta.toStdString();
    // Con otra pantalla actual (o una que no existe), el orden cambia con ella.
    EXPECT_EQ(idsDe(buscarEnDiagrama(d, u"clima"_s, u"p3"_s)), (QStringList{u"p3/c1"_s, u"p1/a2"_s}));
    // An id that matches no screen moves nothing to the front, and the results simply follow the
    // order of the document.
    EXPECT_EQ(idsDe(buscarEnDiagrama(d, u"ping"_s, u"ninguna"_s)), (QStringList{u"p2/b2"_s, u"p3/c2"_s}));
    // La pantalla del resultado es la que lo tiene.
    const auto r = buscarEnDiagrama(d, u"router"_s, u"p1"_s);
    // first() below needs a result to exist, so the size is asserted beforehand.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().pantalla.nombre(), u"Dos"_s);
    // Screen index 1 is p2 and its element index 1 is b2, the one with "Router". The result must
    // hold the element of the document itself, even though p1 was given as the current screen.
    EXPECT_EQ(r.first().elemento, d.pantallas()[1].elementos()[1]);
}

// El índice del diálogo, tecla a tecla: al seguir escribiendo solo mira lo que ya casaba, y al borrar,
// cambiar de palabra o quitar una vuelve a mirarlo todo; siempre da lo mismo que la búsqueda entera.
TEST(IndiceBusqueda, TeclaATeclaDaLoMismoQueBuscarEnDiagrama)
{
    const Diagrama d = documentoBusqueda();
    IndiceBusqueda indice(d, u"p2"_s);
    // The document has eight elements and the index leaves out the unknown a3, so seven remain.
    // The unknown one is dropped when the index is built, not at each search.
    EXPECT_EQ(indice.tamano(), 7);
    // The order matters, because the index remembers the previous query. Some steps narrow ("te"
    // to "tem", or adding "bilbao"), others widen or change ("temperatur", "c", "router"), one
    // only swaps the words, and "zzz" to "zzzz" narrows an already empty result. The final "2"
    // must bring the matches back after that.
    const QStringList teclas = {u"t"_s,
                                u"te"_s,
                                u"tem"_s,
                                u"temperatura"_s,
                                u"temperatura "_s,
                                u"temperatura 2"_s,
                                u"temperatura"_s,
                                u"temperatur"_s,
                                u"c"_s,
                                u"cl"_s,
                                u"clima"_s,
                                u"clima bilbao"_s,
                                u"bilbao clima"_s,
                                u"bilbao"_s,
                                u"ping"_s,
                                u"ping router"_s,
                                u"router"_s,
                                u"  "_s,
                                u"2"_s,
                                u"zzz"_s,
                                u"zzzz"_s,
                                u"2"_s};
    // A single index goes through all the keys while buscarEnDiagrama starts from nothing each
    // time, so any leftover from an earlier key shows up as a difference.
    for (const QString& q : teclas)
        EXPECT_EQ(idsDe(indice.buscar(q)), idsDe(buscarEnDiagrama(d, q, u"p2"_s))) << q.toStdString();
}

// --- El diálogo --------------------------------------------------------------------------------------------

class Buscador : public testing::Test, public ApoyoPantallas::ConNavegador
{
protected:
    void SetUp() override { montar(); }

    // Looked up again on each call instead of being kept, since the tests close the dialog and
    // open another one, and a stored pointer would then be stale.
    BuscadorElemento* buscador() const { return enDialogo<BuscadorElemento>(u"buscadorElemento"_s); }
    void escribir(const QString& texto)
    {
        QLineEdit* campo = buscador()->campo();
        // Selecting everything and pressing Backspace empties the field through key events, as a
        // user would. The new text is then typed letter by letter, so the search passes through
        // each prefix.
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Backspace);
        QTest::keyClicks(campo, texto);
        // The clock is a fake one and only moves when told to, so any work the dialog defers needs
        // this step before the test looks at it.
        avanzar(200ms);
    }
    void tecla(Qt::Key k, bool repeticion = false)
    {
        // The event is built by hand because QTest::keyClick has no way to mark a key as
        // auto-repeated. Only the press is sent, straight to the search field.
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, QString(), repeticion);
        QApplication::sendEvent(buscador()->campo(), &e);
        avanzar(200ms);
    }
    // El color de fondo de una fila, cerca de su borde izquierdo (donde no hay icono ni texto).
    QColor fondoFila(int i)
    {
        ListaResultadosBusqueda* l = buscador()->lista();
        const QRect fila = l->rectFila(i);
        // rectFila is in the coordinates of the list, while the picture is taken from the whole
        // navigator, so the point has to be mapped. The row must be scrolled into view, or the
        // pixel would belong to something else.
        const QPoint punto = l->mapTo(&navegador, QPoint(fila.left() + 4, fila.center().y()));
        // Grabs one pixel from the navigator, so the colour is the one painted on screen with
        // every layer already blended.
        const QImage imagen = navegador.grab(QRect(punto, QSize(1, 1))).toImage();
        return imagen.pixelColor(0, 0);
    }
};

TEST_F(Buscador, NotasResaltadoFlechasQueDanLaVueltaEIntro)
{
    // buscarElemento is still waiting when this returns. The shared r is filled in when the dialog
    // closes: terminada tells that it ended, valor what was chosen.
    auto r = ApoyoPantallas::lanzar(buscarElemento(pagina, documentoBusqueda(), u"p2"_s));
    avanzar(400ms);
    ASSERT_TRUE(marco() && buscador());
    EXPECT_EQ(marco()->opciones().titulo, u"Buscar en el diagrama"_s);
    EXPECT_EQ(marco()->opciones().subtitulo,
              u"Por nombre, texto, parámetro o equipo, en todas las pantallas"_s);
    EXPECT_EQ(marco()->opciones().anchoMaximo, 520);
    EXPECT_TRUE(buscador()->campo()->hasFocus());
    EXPECT_EQ(buscador()->nota(), u"Escribe para buscar."_s);
    EXPECT_EQ(buscador()->pistaTeclas(), u"↑ ↓ para moverte, Intro para ir."_s);

    // Solo blancos: la misma nota; las flechas no hacen nada.
    escribir(u"   "_s);
    EXPECT_EQ(buscador()->nota(), u"Escribe para buscar."_s);
    // With no rows to move through, the highlight must stay at 0 and not wrap to a negative or
    // nonexistent row.
    tecla(Qt::Key_Down);
    EXPECT_EQ(buscador()->resaltado(), 0);

    escribir(u"zzz"_s);
    EXPECT_EQ(buscador()->nota(), u"Nada coincide."_s);
    // The hint about the arrows goes away when there is nothing to move through, although it is
    // shown before any query is typed.
    EXPECT_EQ(buscador()->pistaTeclas(), QString());

    // Tres resultados: abajo 0, 1, 2, 0 (también con la tecla repetida); arriba desde 0, a 2.
    escribir(u"temperatura 2"_s);
    ASSERT_EQ(buscador()->resultados().size(), 3);
    EXPECT_EQ(buscador()->nota(), QString());
    EXPECT_EQ(buscador()->resaltado(), 0);
    // Records the highlight before and after each press, so the whole path, wrap included, is
    // compared in one go.
    QList<int> vistos{buscador()->resaltado()};
    tecla(Qt::Key_Down);
    vistos << buscador()->resaltado();
    tecla(Qt::Key_Down, true);
    vistos << buscador()->resaltado();
    tecla(Qt::Key_Down);
    vistos << buscador()->resaltado();
    EXPECT_EQ(vistos, (QList<int>{0, 1, 2, 0}));
    tecla(Qt::Key_Up);
    EXPECT_EQ(buscador()->resaltado(), 2);
    // The dialog and the list widget each report a highlighted row, and both must agree: one
    // decides what Intro returns, the other what is painted.
    EXPECT_EQ(buscador()->lista()->resaltada(), 2);

    // La resaltada lleva el tinte del acento (#BE2918 al 8 % sobre blanco); las otras, el blanco.
    const QColor tinte = fondoFila(2);
    // The accent is 190, 41, 24. At 8 % over white, red is 190 × 0.08 + 255 × 0.92 = 249.8, and
    // green and blue come to about 238 and 237. The margin of 2 absorbs rounding in the blend.
    EXPECT_NEAR(tinte.red(), 250, 2);
    EXPECT_NEAR(tinte.green(), 238, 2);
    EXPECT_NEAR(tinte.blue(), 237, 2);
    EXPECT_EQ(fondoFila(0), QColor(Qt::white));

    // Otra consulta vuelve al primero.
    QTest::keyClick(buscador()->campo(), Qt::Key_Backspace);
    avanzar(200ms);
    // Removing the "2" changes the query, so the highlight goes from row 2 back to row 0 instead
    // of pointing at whatever now sits there.
    EXPECT_EQ(buscador()->resaltado(), 0);
    QTest::keyClicks(buscador()->campo(), u"2"_s);
    tecla(Qt::Key_Down);
    // The query is "temperatura 2" again, whose rows are b3, b1 and a1, so one press down leaves
    // b1 highlighted, and that is the element expected after Intro.
    ASSERT_EQ(buscador()->resaltado(), 1);

    // Intro cierra con el resaltado.
    QTest::keyClick(buscador()->campo(), Qt::Key_Return);
    avanzar(400ms);
    // Checked before valor, since an empty valor alone would not tell a closed dialog from one
    // still open.
    ASSERT_TRUE(r->terminada);
    ASSERT_TRUE(r->valor);
    EXPECT_EQ(r->valor->elemento->id(), u"b1"_s);
    EXPECT_EQ(r->valor->pantalla.id(), u"p2"_s);
    EXPECT_FALSE(dialogo());
}

TEST_F(Buscador, ElPunteroResaltaUnClicEligeYCerrarNoDevuelveNada)
{
    auto r = ApoyoPantallas::lanzar(buscarElemento(pagina, documentoBusqueda(), u"p1"_s));
    avanzar(400ms);
    ASSERT_TRUE(buscador());
    // Intro sin resultados no cierra.
    escribir(u"nada"_s);
    QTest::keyClick(buscador()->campo(), Qt::Key_Return);
    avanzar(300ms);
    // There is no highlighted element to return, so the dialog stays and the caller keeps waiting.
    EXPECT_FALSE(r->terminada);

    escribir(u"clima"_s);
    ListaResultadosBusqueda* lista = buscador()->lista();
    ASSERT_EQ(buscador()->resultados().size(), 2);
    EXPECT_EQ(lista->cursor().shape(), Qt::PointingHandCursor);
    // Only a move, with no button pressed: hovering is enough to change the highlight that the
    // arrows also use. With p1 as the current screen, row 0 is a2 and row 1 is c1.
    QTest::mouseMove(lista, lista->rectFila(1).center());
    avanzar(200ms);
    EXPECT_EQ(buscador()->resaltado(), 1);
    QTest::mouseClick(lista, Qt::LeftButton, {}, lista->rectFila(1).center());
    avanzar(400ms);
    ASSERT_TRUE(r->terminada);
    ASSERT_TRUE(r->valor);
    EXPECT_EQ(r->valor->elemento->id(), u"c1"_s);
    // The chosen row comes from a screen other than the current one, so the caller also receives
    // the screen it would have to go to.
    EXPECT_EQ(r->valor->pantalla.nombre(), u"Tres"_s);

    auto r2 = ApoyoPantallas::lanzar(buscarElemento(pagina, documentoBusqueda(), u"p1"_s));
    avanzar(400ms);
    escribir(u"clima"_s);
    pulsar(u"cerrarBuscar"_s);
    // Ended and without a value is how a cancelled search is told apart from one still waiting.
    ASSERT_TRUE(r2->terminada);
    EXPECT_FALSE(r2->valor);
}

// Con muchos resultados el resaltado llevado por las flechas se queda a la vista, también al dar la vuelta.
TEST_F(Buscador, LaFilaResaltadaSiempreSeVe)
{
    std::string elementos;
    // Forty rows, more than fit in the dialog, which forces scrolling. The comma goes before each
    // element except the first, and the closing quote of the text is added after the number.
    for (int i = 0; i < 40; ++i)
        elementos += (i ? "," : "") + elementoEn("t" + std::to_string(i), "texto",
                                                 R"(,"texto":"Sonda )" + std::to_string(i) + "\"");
    const Diagrama d =
        ApoyoEdicion::leer(ApoyoEdicion::documento(ApoyoEdicion::pantalla("p", "P", elementos)));
    auto r = ApoyoPantallas::lanzar(buscarElemento(pagina, d, u"p"_s));
    avanzar(400ms);
    escribir(u"sonda"_s);
    ASSERT_EQ(buscador()->resultados().size(), 40);
    // A row counts as visible only if it fits whole. rectFila is measured from the top of the list
    // and the scroll value is how much of it is hidden above, so the two can be compared directly.
    const auto seVe = [this](int i) {
        QScrollArea* a = buscador()->area();
        const QRect fila = buscador()->lista()->rectFila(i);
        const int arriba = a->verticalScrollBar()->value();
        return fila.top() >= arriba && fila.bottom() <= arriba + a->viewport()->height();
    };
    for (int i = 0; i < 12; ++i)
        tecla(Qt::Key_Down);
    EXPECT_EQ(buscador()->resaltado(), 12);
    EXPECT_TRUE(seVe(12));
    // Row 0 has to be out of view; otherwise the check on row 12 would also pass in an area that
    // never needed to scroll.
    EXPECT_FALSE(seVe(0));
    // From 12, this press leads to 11. Of the twelve that follow, eleven reach 0 and the last one
    // wraps round to 39.
    tecla(Qt::Key_Up);
    for (int i = 0; i < 12; ++i)
        tecla(Qt::Key_Up);
    EXPECT_EQ(buscador()->resaltado(), 39);
    EXPECT_TRUE(seVe(39));
    // Wrapping forward from the last row has to scroll all the way back up, the opposite jump to
    // the one just checked.
    tecla(Qt::Key_Down);
    EXPECT_EQ(buscador()->resaltado(), 0);
    EXPECT_TRUE(seVe(0));
    pulsar(u"cerrarBuscar"_s);
}

} // namespace BuscarTestInterno
