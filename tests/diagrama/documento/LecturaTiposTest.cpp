// Lectura tolerante y escritura escasa de los tipos de contenedor, tubería, HTML, gráfica,
// alarmas, mapa, diagnóstico, ajustes, conexión, tiempo, vencimiento, forma, tarjeta, carrusel y
// leyenda, por los dos caminos (árbol nlohmann y texto directo), y el objeto de datos de una página.

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/ElementoAjustes.h"
#include "Diagrama/Documento/ElementoAlarmas.h"
#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Documento/ElementoHtml.h"
#include "Diagrama/Documento/ElementoMapa.h"
#include "Diagrama/Documento/ElementoTarjeta.h"
#include "UtilDiagrama.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace LecturaTiposPrueba {

// Text style written by alarms, diagnostics, settings, connection, weather and expiry elements
// when the input gives none. The style is always written in full, so it ends the expected text of
// all those cases.
const std::string ESa =
    R"("estiloTexto":{"tamano":22.0,"color":4281348144,"negrita":false,"cursiva":false,"alineacion":"izquierda","alineacionVertical":"centro"})";
// Style of charts; it differs from the previous one only in colour.
const std::string ESg =
    R"("estiloTexto":{"tamano":22.0,"color":4282532418,"negrita":false,"cursiva":false,"alineacion":"izquierda","alineacionVertical":"centro"})";
// Style of cards: larger and bold. An input with only "negrita":false changes that one field and
// keeps the size of 40.0, so defaults fill the style field by field.
const std::string ESt =
    R"("estiloTexto":{"tamano":40.0,"color":4279510346,"negrita":true,"cursiva":false,"alineacion":"izquierda","alineacionVertical":"centro"})";
// Default container keys. "columnas" is missing because it is written only when the input gives a
// usable number.
const std::string K0 = R"("huecos":4,"separacion":20.0,"margen":24.0)";
// Default path of a pipe: a horizontal line at half the height of the default 200 by 100 frame,
// hence y = 50 from x = 0 to x = 200.
const std::string P0 = R"("puntos":[[0.0,50.0],[200.0,50.0]])";
// Pipe defaults up to the flow. The speed is kept apart in V0 because some cases change the flow
// but not the speed.
const std::string T0 =
    R"("grosor":14.0,"radio":18.0,"color":4287272099,"colorFluido":4283410910,"flujo":"siempre")";
const std::string V0 = R"("velocidad":70.0)";
// Chart defaults that come before the line width. G1 holds those that come after it, so that each
// case can put its own width between the two.
const std::string G0 =
    R"("area":true,"curva":true,"mostrarLeyenda":true,"mostrarCuadricula":true,"mostrarEjes":true)";
const std::string G1 = R"("forma":"lineas","medida":"arranques","reparto":"parametros")";
// Carousel defaults before speed, pause and visible count; C1 follows those three. Const variables
// at namespace scope have internal linkage, so this name does not clash with the C0 of another
// test file.
const std::string C0 = R"("eje":"horizontal","sentido":"adelante","modo":"continuo")";
const std::string C1 =
    R"("separacion":24.0,"ajuste":"contener","difuminar":true,"pausaAlPasar":true,"arrastrable":true)";

// One case for a given type. Input and expected output are fragments of an object, without braces
// or a leading comma; the test adds both. The expected fragment must follow the order in which the
// keys are written, since the comparison is on text.
struct Caso
{
    std::string nombre;
    std::string entrada; // claves propias, sin "tipo"
    std::string tipo;
    std::string datos; // claves propias escritas
};

// Claves propias del primer elemento de una pantalla leída por cada camino.
std::pair<std::string, std::string> datosPorAmbosCaminos(const std::string& elemento)
{
    // The element is wrapped in a document with a single screen, because both readers under test
    // start from a whole diagram. It is also the only element there, which matters for pipes
    // anchored to others.
    const std::string documento = R"({"pantallas":[{"id":"p","elementos":[)" + elemento + "]}]}";
    const Diagrama porArbol = Diagrama::desdeJson(UtilDiagrama::json(documento));
    const auto porTexto = Diagrama::desdeTexto(QByteArray::fromStdString(documento));
    // Takes the first element of the first screen, so it relies on reading having kept the
    // element. Only its own keys are dumped, without the id, type or frame.
    const auto datos = [](const Diagrama& d) {
        return d.pantallas().first().elementos().first()->datosToJson().dump();
    };
    // First comes the result of the parsed tree, second that of the direct text. If the text
    // cannot be read, a fixed message takes its place, so the comparison fails with a readable
    // difference instead of dereferencing a failed result.
    return {datos(porArbol), porTexto.ok() ? datos(*porTexto) : std::string("(no se leyó)")};
}

// All the groups below share this suite. Each has its own prefix, so a case name such as "Vacio"
// may appear in several groups but not twice in one.
class LecturaTipoDatos : public ::testing::TestWithParam<Caso>
{
};

TEST_P(LecturaTipoDatos, LeeYEscribePorAmbosCaminos)
{
    const auto& c = GetParam();
    // The comma is added only when there are keys to separate: an empty input for "html" gives
    // {"id":"e","tipo":"html"}, which is still valid JSON.
    const std::string elemento =
        R"({"id":"e","tipo":")" + c.tipo + "\"" + (c.entrada.empty() ? "" : "," + c.entrada) + "}";
    const auto [porArbol, porTexto] = datosPorAmbosCaminos(elemento);
    EXPECT_EQ(porArbol, "{" + c.datos + "}");
    EXPECT_EQ(porTexto, "{" + c.datos + "}");
    // Lo escrito se vuelve a leer igual.
    const std::string escrito = R"({"id":"e","tipo":")" + c.tipo + "\"," + c.datos + "}";
    // The output becomes input once more and must come back unchanged. This second read checks
    // only the tree path.
    EXPECT_EQ(datosPorAmbosCaminos(escrito).first, "{" + c.datos + "}");
}

// Generic lambda that names the cases by their own name instead of by index. It is shared by every
// group in this file.
const auto nombreCaso = [](const auto& info) { return info.param.nombre; };

// Slots are truncated and then held between 1 and 48: 3.7 gives 3, 0 gives 1 and 99 gives 48. Keys
// that depend on another are dropped when that one is missing: ring keys need a ring shape, tab
// keys need sheets, and hover intensity and colour need a valid effect. Of the joins, [1.9,3]
// becomes [1,3], while [2] and [1,"a"] disappear. A sheet without a name is called "Hoja", and its
// condition is kept only with a source; there a text value of "5" falls back to 1, not to 0 as in
// element states.
INSTANTIATE_TEST_SUITE_P(
    Contenedor, LecturaTipoDatos,
    ::testing::Values(
        Caso{"Vacio", "", "contenedor", K0},
        Caso{"Acotados", R"("huecos":99,"separacion":-5,"margen":500,"columnas":2.9)", "contenedor",
             R"("huecos":48,"columnas":2,"separacion":0.0,"margen":400.0)"},
        Caso{"HuecosCero", R"("huecos":0)", "contenedor", R"("huecos":1,"separacion":20.0,"margen":24.0)"},
        Caso{"HuecosReal", R"("huecos":3.7,"columnas":"x")", "contenedor",
             R"("huecos":3,"separacion":20.0,"margen":24.0)"},
        Caso{
            "RejillaPierdeAnilloYMovimiento",
            R"("movimiento":"rotativo","huecoCentral":true,"textoCentro":"x","tamanoHuecos":2,"grosorDonut":0.3,"destacarArriba":true)",
            "contenedor", K0},
        Caso{
            "SinHojasPierdePestanas",
            R"("nombreHoja":"A","visibleSiHoja":{"fuente":{"calculadoId":"c"}},"posicionPestanas":"izquierda","tamanoPestanas":30,"colorPestanas":1)",
            "contenedor", K0},
        Caso{"SinEfectoPierdeIntensidadYColor",
             R"("efectoHover":"Ampliar","intensidadHover":0.2,"colorHover":5)", "contenedor", K0},
        Caso{"Uniones", R"("uniones":[[0,1],[2],"x",[1.9,3],[1,"a"]])", "contenedor",
             R"("huecos":4,"uniones":[[0,1],[1,3]],"separacion":20.0,"margen":24.0)"},
        Caso{
            "HojasYCondiciones",
            R"("hojas":[{"visibleSi":{"fuente":{"calculadoId":"c"},"valor":"5","valor2":2.5,"irAElla":1}},{"nombre":"B","huecos":60,"columnas":2,"visibleSi":{"valor":3},"uniones":[[0,1]]},7],"tamanoPestanas":5,"velocidadHojas":"lenta","transicionHojas":"zoom")",
            "contenedor",
            K0 +
                R"(,"nombreHoja":"Hoja 1","hojas":[{"nombre":"Hoja","huecos":4,"visibleSi":{"fuente":{"calculadoId":"c","nombre":""},"operador":"igual","valor":1,"valor2":2.5}},{"nombre":"B","huecos":48,"columnas":2,"uniones":[[0,1]]}],"posicionPestanas":"abajo","tamanoPestanas":10.0,"transicionHojas":"zoom","velocidadHojas":"lenta")"},
        Caso{
            "Donut",
            R"("forma":"donut","grosorDonut":0.95,"movimiento":"arrastrable","efectoHover":"ampliar","intensidadHover":3,"velocidadGiro":0)",
            "contenedor",
            K0 +
                R"(,"forma":"donut","grosorDonut":0.85,"movimiento":"arrastrable","velocidadGiro":1.0,"giroHorario":true,"encajar":true,"pausarAlPasar":true,"efectoHover":"ampliar","intensidadHover":1.0)"},
        Caso{"CirculoEscaso",
             R"("forma":"circulo","tamanoHuecos":1,"huecoCentral":false,"textoCentro":"","grosorDonut":0.2)",
             "contenedor", K0 + R"(,"forma":"circulo")"}),
    nombreCaso);

INSTANTIATE_TEST_SUITE_P(
    Tuberia, LecturaTipoDatos,
    ::testing::Values(
        Caso{"Vacia", "", "tuberia", P0 + "," + T0 + "," + V0},
        Caso{"UnPuntoTomaElMarco", R"("marco":{"x":10,"y":20,"ancho":100,"alto":40},"puntos":[[0,0]])",
             "tuberia", R"("puntos":[[10.0,40.0],[110.0,40.0]],)" + T0 + "," + V0},
        Caso{"PuntosInvalidosYRedondeo", R"("puntos":[[1,2,3],["a",1],[5,6],[7.25,-0.25],[10.06,10.04]])",
             "tuberia", R"("puntos":[[5.0,6.0],[7.3,-0.3],[10.1,10.0]],)" + T0 + "," + V0},
        Caso{
            "FlechaSinFlujoNiSaltos", R"("estilo":"flecha","flujo":"siempre","saltos":true,"puntas":"fin")",
            "tuberia",
            P0 +
                R"(,"grosor":14.0,"radio":18.0,"color":4287272099,"colorFluido":4283410910,"flujo":"nunca",)" +
                V0 + R"(,"saltos":false,"estilo":"flecha")"},
        Caso{"TuberiaSinPuntasNiDiscontinua",
             R"("puntas":"ambas","discontinua":true,"ortogonal":"no","esquivar":1)", "tuberia",
             P0 + "," + T0 + "," + V0},
        Caso{
            "EtiquetaEnBlanco",
            R"("etiqueta":"   ","valoresEtiqueta":[{"clave":"t","fuente":{"calculadoId":"c"}}],"posEtiqueta":0.3)",
            "tuberia", P0 + "," + T0 + "," + V0},
        Caso{"EtiquetaSinValoresYAcotada",
             R"("etiqueta":" a ","posEtiqueta":-1,"tamanoEtiqueta":100,"valoresEtiqueta":[{"clave":""}])",
             "tuberia",
             P0 + "," + T0 + "," + V0 + R"(,"etiqueta":" a ","posEtiqueta":0.0,"tamanoEtiqueta":60.0)"},
        Caso{
            "VelocidadMaximaCero",
            R"("fuenteVelocidad":{"calculadoId":"v"},"valorVelocidadMax":0,"grosor":0.5,"velocidad":5000)",
            "tuberia",
            P0 +
                R"(,"grosor":2.0,"radio":18.0,"color":4287272099,"colorFluido":4283410910,"flujo":"siempre","velocidad":1000.0,"fuenteVelocidad":{"calculadoId":"v","nombre":""},"valorVelocidadMax":100.0)"},
        Caso{"VelocidadMaximaSinFuente", R"("valorVelocidadMax":30)", "tuberia", P0 + "," + T0 + "," + V0},
        Caso{
            "EscalaDeUnColor",
            R"("fuenteColor":{"calculadoId":"c"},"escalaColor":{"colores":[1]},"alRevesSi":{"valor":1})",
            "tuberia",
            P0 + "," + T0 + "," + V0 +
                R"(,"fuenteColor":{"calculadoId":"c","nombre":""},"escalaColor":{"minimo":0.0,"maximo":60.0,"colores":[4281040856,4280923816,4294361924,4293212469]})"},
        Caso{"AnclajeAElementoQueNoEstaSeSuelta",
             R"("inicio":{"elemento":"nadie","fx":2},"fin":{"elemento":""})", "tuberia",
             P0 + "," + T0 + "," + V0}),
    nombreCaso);

// Zoom is held between 0.25 and 4.0 and is left out when it is exactly 1. Flags accept only real
// booleans, so "no", 1 and "si" leave the defaults, and a flag is written only when it differs
// from its default. An entry of "datos" needs both a key and a complete source: "a" is dropped
// because its source has a controller but no parameter, while "b" stays with its decimals.
INSTANTIATE_TEST_SUITE_P(
    Html, LecturaTipoDatos,
    ::testing::Values(
        Caso{"Vacio", "", "html", R"("ruta":"")"},
        Caso{
            "Tolerante",
            R"("htmlId":"","zoom":10,"nombre":"","interactivo":"no","transparente":1,"datos":[{"fuente":{"calculadoId":"c"}},{"clave":"a","fuente":{"controlUuid":"u"}},{"clave":"b","fuente":{"calculadoId":"c"},"decimales":2},4],"permitirEscritura":"si")",
            "html",
            R"("ruta":"","zoom":4.0,"datos":[{"clave":"b","fuente":{"calculadoId":"c","nombre":""},"decimales":2}])"},
        Caso{"ZoomMinimoYUnoNoSeEscribe", R"("zoom":0.1,"ruta":"r","htmlId":"h")", "html",
             R"("htmlId":"h","ruta":"r","zoom":0.25)"},
        Caso{"ZoomUno", R"("zoom":1,"interactivo":false,"transparente":true,"permitirEscritura":true)",
             "html", R"("ruta":"","interactivo":false,"transparente":true,"permitirEscritura":true)"}),
    nombreCaso);

// The line width is held between 1.0 and 20.0, and text in its place gives 4.0. An unrecognised
// range becomes "unDia". A series without a complete source is dropped, but one with a bad colour
// stays with the default colour. Circular states need a numeric value, so "1" is dropped; 2 and
// 2.0 are both kept, each in its original number form, so equal values are not merged.
INSTANTIATE_TEST_SUITE_P(
    Grafica, LecturaTipoDatos,
    ::testing::Values(
        Caso{"Vacia", "", "grafica",
             R"("series":[],"rango":"unDia",)" + G0 + R"(,"grosorLinea":4.0,)" + G1 +
                 R"(,"estadosCircular":[],"compararAnterior":false,"semicirculo":false,)" + ESg},
        Caso{"GrosorMinimo", R"("grosorLinea":0.5,"rango":"dia")", "grafica",
             R"("series":[],"rango":"unDia",)" + G0 + R"(,"grosorLinea":1.0,)" + G1 +
                 R"(,"estadosCircular":[],"compararAnterior":false,"semicirculo":false,)" + ESg},
        Caso{"GrosorMaximoYTexto", R"("grosorLinea":35,"iconoCentro":"","filtrosTiempo":"true","notas":1)",
             "grafica",
             R"("series":[],"rango":"unDia",)" + G0 + R"(,"grosorLinea":20.0,)" + G1 +
                 R"(,"estadosCircular":[],"compararAnterior":false,"semicirculo":false,)" + ESg},
        Caso{
            "SeriesYEstados",
            R"("grosorLinea":"x","series":[{"fuente":{"controlUuid":"u"}},{"fuente":{"calculadoId":"k"},"color":"rojo"},3],"estadosCircular":[{"valor":"1"},{"valor":2},{"valor":2.0,"color":1}],"iconoCentro":5)",
            "grafica",
            R"("series":[{"fuente":{"calculadoId":"k","nombre":""},"color":4290652440,"nombre":""}],"rango":"unDia",)" +
                G0 + R"(,"grosorLinea":4.0,)" + G1 +
                R"(,"estadosCircular":[{"valor":2,"nombre":"","color":4290652440},{"valor":2.0,"nombre":"","color":1}],"compararAnterior":false,"semicirculo":false,)" +
                ESg}),
    nombreCaso);

// The other devices depend on the main one: without a main "controlUuid" the whole list is
// dropped, even if its entries are valid. With one, only entries that have their own id remain, in
// input order, so d3 stays ahead of d2. Severities that are not text are removed, and an empty
// list is not written. A missing title takes the default, but an explicit empty title is
// respected.
INSTANTIATE_TEST_SUITE_P(
    Alarmas, LecturaTipoDatos,
    ::testing::Values(
        Caso{
            "Vacia", "", "alarmas",
            R"("equipo":"","rango":"sieteDias","soloEnCurso":false,"filtrosVisibles":true,"titulo":"Historial de alarmas",)" +
                ESa},
        Caso{
            "OtrosSinPrincipal",
            R"("controlUuid":"","otrosEquipos":[{"controlUuid":"d2","equipo":"B"}],"severidades":[],"titulo":"")",
            "alarmas",
            R"("equipo":"","rango":"sieteDias","soloEnCurso":false,"filtrosVisibles":true,"titulo":"",)" +
                ESa},
        Caso{
            "OtrosValidos",
            R"("controlUuid":"d1","equipo":" A ","otrosEquipos":[{"controlUuid":""},{"equipo":"X"},{"controlUuid":"d3"},5,{"controlUuid":"d2","equipo":"B"}],"severidades":[3,"high"],"rango":"Todo")",
            "alarmas",
            R"("controlUuid":"d1","equipo":" A ","otrosEquipos":[{"controlUuid":"d3","equipo":""},{"controlUuid":"d2","equipo":"B"}],"severidades":["high"],"rango":"sieteDias","soloEnCurso":false,"filtrosVisibles":true,"titulo":"Historial de alarmas",)" +
                ESa}),
    nombreCaso);

// Latitude stops at 85 and longitude at 180 on either side, both for the map and for its pins. The
// zoom stops at 20 and the pin size stays between 20 and 200. A pin whose latitude is text is
// dropped rather than placed at a default position. An empty pin id is kept as it is, 12.9 is
// truncated to 12 for the installation, and an icon with an empty name is not written.
INSTANTIATE_TEST_SUITE_P(
    Mapa, LecturaTipoDatos,
    ::testing::Values(
        Caso{
            "Vacio", "", "mapa",
            R"("pines":[],"lat":40.2,"lng":-3.7,"zoom":5.6,"interactivo":true,"mostrarEtiquetas":true,"tamanoPines":56.0)"},
        Caso{
            "Acotado",
            R"("lat":89,"lng":200,"zoom":25,"tamanoPines":10,"pines":[{"id":"a","lat":"1","lng":2},{"id":"b","lat":89,"lng":200,"instalacionId":12.9,"icono":{"icono":""},"color":"x"},{"id":"","lat":1,"lng":-200,"etiqueta":"E","icono":{"icono":"i"}}])",
            "mapa",
            R"("pines":[{"id":"b","lat":85.0,"lng":180.0,"etiqueta":"","color":4290652440,"instalacionId":12},{"id":"","lat":1.0,"lng":-180.0,"etiqueta":"E","icono":{"icono":"i"},"color":4290652440}],"lat":85.0,"lng":180.0,"zoom":20.0,"interactivo":true,"mostrarEtiquetas":true,"tamanoPines":20.0)"},
        Caso{
            "PinesGrandes", R"("tamanoPines":500)", "mapa",
            R"("pines":[],"lat":40.2,"lng":-3.7,"zoom":5.6,"interactivo":true,"mostrarEtiquetas":true,"tamanoPines":200.0)"}),
    nombreCaso);

// The days of history are rounded, not truncated like container slots, and then held between 1 and
// 30: 2.4 gives 2, 2.5 gives 3, 0 gives 1 and 45 gives 30. Text such as "9" is not converted and
// leaves the default 7. In the settings element a device needs its "controlUuid"; the equipment
// name alone is not enough, but an entry without a name stays with an empty one.
INSTANTIATE_TEST_SUITE_P(
    Servicios, LecturaTipoDatos,
    ::testing::Values(
        Caso{"DiagnosticoVacio", "", "diagnostico",
             R"("equipo":"","titulo":"Autodiagnóstico","mostrarCorrecto":true,)" + ESa},
        Caso{
            "AjustesVacio", "", "ajustes",
            R"("equipos":[],"titulo":"Ajustes","configuracion":true,"consignas":false,"comandos":false,"buscador":true,)" +
                ESa},
        Caso{
            "AjustesEquipos",
            R"("equipos":[{"equipo":"A"},{"controlUuid":"d1"},"x",{"controlUuid":"d2","equipo":"B"}])",
            "ajustes",
            R"("equipos":[{"controlUuid":"d1","equipo":""},{"controlUuid":"d2","equipo":"B"}],"titulo":"Ajustes","configuracion":true,"consignas":false,"comandos":false,"buscador":true,)" +
                ESa},
        Caso{
            "ConexionVacia", "", "conexion",
            R"("equipo":"","titulo":"Conexión","aspecto":"cadena","botonComprobar":true,"diasHistorial":7,)" +
                ESa},
        Caso{
            "ConexionDiasCero", R"("diasHistorial":0,"aspecto":"Radar")", "conexion",
            R"("equipo":"","titulo":"Conexión","aspecto":"cadena","botonComprobar":true,"diasHistorial":1,)" +
                ESa},
        Caso{
            "ConexionDias45", R"("diasHistorial":45)", "conexion",
            R"("equipo":"","titulo":"Conexión","aspecto":"cadena","botonComprobar":true,"diasHistorial":30,)" +
                ESa},
        Caso{
            "ConexionDiasMedio", R"("diasHistorial":2.5)", "conexion",
            R"("equipo":"","titulo":"Conexión","aspecto":"cadena","botonComprobar":true,"diasHistorial":3,)" +
                ESa},
        Caso{
            "ConexionDiasBajo", R"("diasHistorial":2.4,"controlUuid":"")", "conexion",
            R"("equipo":"","titulo":"Conexión","aspecto":"cadena","botonComprobar":true,"diasHistorial":2,)" +
                ESa},
        Caso{
            "ConexionDiasTexto", R"("diasHistorial":"9")", "conexion",
            R"("equipo":"","titulo":"Conexión","aspecto":"cadena","botonComprobar":true,"diasHistorial":7,)" +
                ESa}),
    nombreCaso);

// Latitude here reaches 90, unlike the 85 of the map, so 95 gives 90.0 and a longitude of -181
// gives -180.0. The indoor source is dropped because it names a controller without a parameter.
// The warning days are rounded and held between 0 and 365: 10.5 gives 11, -5 gives 0 and 400 gives
// 365, while text leaves the default 30. Zero is a valid result here, whereas the history days
// start at 1.
INSTANTIATE_TEST_SUITE_P(
    TiempoYVencimiento, LecturaTipoDatos,
    ::testing::Values(
        Caso{
            "TiempoVacio", "", "tiempo",
            R"("lat":40.2,"lng":-3.7,"lugar":"","titulo":"Exterior","aspecto":"completo","mostrarHoras":true,"mostrarDias":true,"mostrarAvisos":true,"detalleAlPulsar":true,)" +
                ESa},
        Caso{
            "TiempoLatitud95InteriorSinParametro",
            R"("lat":95,"lng":-181,"interior":{"controlUuid":"u","nombre":"x"})", "tiempo",
            R"("lat":90.0,"lng":-180.0,"lugar":"","titulo":"Exterior","aspecto":"completo","mostrarHoras":true,"mostrarDias":true,"mostrarAvisos":true,"detalleAlPulsar":true,)" +
                ESa},
        Caso{"VencimientoVacio", "", "vencimiento",
             R"("que":"ambos","aspecto":"tarjeta","titulo":"","diasAviso":30,"mostrarFecha":true,)" + ESa},
        Caso{"VencimientoNegativo", R"("diasAviso":-5,"que":"nada","aspecto":"Anillo")", "vencimiento",
             R"("que":"ambos","aspecto":"tarjeta","titulo":"","diasAviso":0,"mostrarFecha":true,)" + ESa},
        Caso{"VencimientoGrande", R"("diasAviso":400)", "vencimiento",
             R"("que":"ambos","aspecto":"tarjeta","titulo":"","diasAviso":365,"mostrarFecha":true,)" + ESa},
        Caso{"VencimientoMedio", R"("diasAviso":10.5)", "vencimiento",
             R"("que":"ambos","aspecto":"tarjeta","titulo":"","diasAviso":11,"mostrarFecha":true,)" + ESa},
        Caso{"VencimientoTexto", R"("diasAviso":"x")", "vencimiento",
             R"("que":"ambos","aspecto":"tarjeta","titulo":"","diasAviso":30,"mostrarFecha":true,)" + ESa}),
    nombreCaso);

// An unknown figure falls back to the rectangle, and a gradient with one colour or a pattern of
// unknown type is not written. A card keeps its password only together with a valid action. When
// both exist, the target screen is written as "destinoProtegido" in place of "pantallaId"; the
// second read of the test shows that this form is also accepted as input.
INSTANTIATE_TEST_SUITE_P(
    FormaYTarjeta, LecturaTipoDatos,
    ::testing::Values(
        Caso{"FormaSinFigura", "", "forma", R"("figura":"rectangulo")"},
        Caso{"FormaFiguraDesconocida",
             R"("figura":"Estrella","degradado":{"colores":[1]},"patron":{"tipo":"x"})", "forma",
             R"("figura":"rectangulo")"},
        Caso{"TarjetaPorDefecto",
             R"("autoRotar":true,"mostrarFlecha":true,"estilo":"ola","ajuste":"contener")", "tarjeta",
             R"("titulo":"","color":4280184793,)" + ESt},
        Caso{"TarjetaContrasenaSinAccion",
             R"("contrasena":{"huella":"ab","sal":"s"},"accion":"p","iconoPlano":"true","vista3D":"v")",
             "tarjeta", R"("titulo":"","color":4280184793,)" + ESt},
        Caso{
            "TarjetaAccionProtegida",
            R"("accion":{"tipo":"irAPantalla","pantallaId":"p2"},"contrasena":{"huella":"ab","sal":"s"},"colorIcono":"x","estiloTexto":{"negrita":false})",
            "tarjeta",
            R"("titulo":"","color":4280184793,"estiloTexto":{"tamano":40.0,"color":4279510346,"negrita":false,"cursiva":false,"alineacion":"izquierda","alineacionVertical":"centro"},"accion":{"tipo":"irAPantalla","destinoProtegido":"p2"},"contrasena":{"huella":"ab","sal":"s"})"}),
    nombreCaso);

// The visible count is truncated and held between 1 and 12: 2.9 gives 2, 0 gives 1 and 40 gives
// 12. A ring background of 0.32 is not written but 0.33 is. In the legend, the type of an entry
// decides which keys survive: "tuberia" is kept for a line, even when empty, but dropped for a
// colour. A scale with fewer than two valid colours takes the default pair, whereas [1,2,"x",3]
// only loses the text. Columns stop at 4 and the text size cannot go below 8.0.
INSTANTIATE_TEST_SUITE_P(
    CarruselYLeyenda, LecturaTipoDatos,
    ::testing::Values(
        Caso{"CarruselVacio", "", "carrusel",
             R"("imagenes":[],)" + C0 + R"(,"velocidad":80.0,"pausa":3.0,"visibles":3,)" + C1},
        Caso{
            "CarruselTolerante",
            R"("imagenes":["a.png","",3,"b.png"],"visibles":2.9,"velocidad":1,"pausa":0.1,"difuminar":0,"fondoAnillo":0.32,"tamanoImagenes":1)",
            "carrusel",
            R"("imagenes":["a.png","b.png"],)" + C0 + R"(,"velocidad":5.0,"pausa":0.5,"visibles":2,)" + C1},
        Caso{"CarruselVisiblesCero", R"("visibles":0,"fondoAnillo":0.33)", "carrusel",
             R"("imagenes":[],)" + C0 + R"(,"velocidad":80.0,"pausa":3.0,"visibles":1,)" + C1 +
                 R"(,"fondoAnillo":0.33)"},
        Caso{"CarruselVisibles40", R"("visibles":40,"forma":"circular","inclinacionAnillo":5)", "carrusel",
             R"("imagenes":[],)" + C0 + R"(,"velocidad":80.0,"pausa":3.0,"visibles":12,)" + C1 +
                 R"(,"forma":"circular","inclinacionAnillo":1.6)"},
        Caso{"LeyendaVacia", R"("columnas":0)", "leyenda",
             R"("titulo":"","entradas":[],"tamanoTexto":18.0,"colorTexto":4281348144)"},
        Caso{
            "LeyendaEntradas",
            R"("columnas":7,"tamanoTexto":2,"entradas":[3,{"tipo":"icono","texto":"B","color":5,"icono":"bomba","variante":""},{"tipo":"color","tuberia":"t1","icono":"x","colores":[1,2],"desde":"a"},{"tipo":"punto","discontinua":true},{"tipo":"escala","colores":[7]},{"tipo":"escala","colores":[1,2,"x",3],"desde":"","hasta":"h"},{"tipo":"linea","tuberia":""}])",
            "leyenda",
            R"("titulo":"","entradas":[{"tipo":"icono","texto":"B","icono":"bomba","variante":""},{"tipo":"color","texto":"","color":4283410910},{"tipo":"punto","texto":"","color":4283410910,"discontinua":true},{"tipo":"escala","texto":"","colores":[4281040856,4293212469]},{"tipo":"escala","texto":"","colores":[1,2,3],"hasta":"h"},{"tipo":"linea","texto":"","color":4283410910,"tuberia":""}],"columnas":4,"tamanoTexto":8.0,"colorTexto":4281348144)"}),
    nombreCaso);

// Un contenedor o una tubería nunca están en un hueco aunque su JSON lo diga.
TEST(LecturaTipos, ContenedorYTuberiaNuncaEnHueco)
{
    for (const char* tipo : {"contenedor", "tuberia"}) {
        // Both container and slot are given, so the pair is complete and would be kept for other
        // types; only the element type can explain its absence.
        const auto e = ElementoDiagrama::desdeJson(UtilDiagrama::json(
            std::string(R"({"id":"e","tipo":")") + tipo + R"(","contenedor":"k","hueco":1})"));
        // The type is appended to the message because the same checks run for both types in the
        // loop.
        EXPECT_FALSE(e->contenedor().has_value()) << tipo;
        EXPECT_FALSE(e->hueco().has_value()) << tipo;
        EXPECT_FALSE(e->aJson().contains("contenedor")) << tipo;
    }
}

TEST(LecturaTipos, RejillaConservaElMovimientoEnMemoria)
{
    // The static cast does no check at run time: it relies on the "contenedor" type producing this
    // class. The same holds for the other casts in these tests.
    const auto k = std::static_pointer_cast<const ElementoContenedor>(
        ElementoDiagrama::desdeJson(UtilDiagrama::json(R"({"tipo":"contenedor","movimiento":"rotativo"})")));
    // With the default grid shape the movement is still held in memory, but it is left out when
    // writing. A round trip through JSON therefore loses it, while the element that was read does
    // not.
    EXPECT_EQ(k->movimiento(), MovimientoContenedor::rotativo);
    EXPECT_FALSE(k->datosToJson().contains("movimiento"));
}

TEST(LecturaTipos, PinSinIdTomaUnoNuevoEnCadaLectura)
{
    // The pin has a valid position but no "id" key. That differs from an empty id, which the map
    // cases keep as it is.
    const auto json = UtilDiagrama::json(R"({"tipo":"mapa","pines":[{"lat":1,"lng":2}]})");
    const auto a = std::static_pointer_cast<const ElementoMapa>(ElementoDiagrama::desdeJson(json));
    const auto b = std::static_pointer_cast<const ElementoMapa>(ElementoDiagrama::desdeJson(json));
    // ASSERT stops the test here if the pin was dropped, because the next lines call first() and
    // that needs a list with elements.
    ASSERT_EQ(a->pines().size(), 1);
    EXPECT_FALSE(a->pines().first().id().isEmpty());
    // The new id is not derived from the content: the same JSON read twice gives different ids. A
    // pin keeps a stable id only once it has been written.
    EXPECT_NE(a->pines().first().id(), b->pines().first().id());
}

TEST(LecturaTipos, CategoriasDeAjustes)
{
    const auto leer = [](const std::string& t) {
        return std::static_pointer_cast<const ElementoAjustes>(
            ElementoDiagrama::desdeJson(UtilDiagrama::json(t)));
    };
    // Without any flags, only configuration is active; setpoints and commands have to be turned
    // on.
    EXPECT_EQ(leer(R"({"tipo":"ajustes"})")->categorias(),
              QList<CategoriaAjuste>{CategoriaAjuste::configuracion});
    // The list follows a fixed order: configuration, setpoints, commands. The extra parentheses
    // are needed because the preprocessor would otherwise split the macro arguments at the commas
    // inside the braces.
    EXPECT_EQ(leer(R"({"tipo":"ajustes","consignas":true,"comandos":true})")->categorias(),
              (QList<CategoriaAjuste>{CategoriaAjuste::configuracion, CategoriaAjuste::consigna,
                                      CategoriaAjuste::comando}));
    // Turning off the only default category leaves an empty list; it does not bring the default
    // back.
    EXPECT_TRUE(leer(R"({"tipo":"ajustes","configuracion":false})")->categorias().isEmpty());
}

TEST(DatosParaPagina, SinDatosNoHayObjeto)
{
    // An empty list gives no object at all, even with a value function, so callers must check the
    // optional before using it.
    EXPECT_FALSE(datosParaPagina({}, [](const ReferenciaParametro&) { return 1.0; }).has_value());
}

TEST(DatosParaPagina, ValoresTextosYEscribibles)
{
    // Parameters of one controller, told apart only by number; the three functions below decide
    // their answer from that number.
    const auto p = [](qint64 id) { return ReferenciaParametro::deParametro(u"u"_s, id); };
    // The key "a" appears twice on purpose, first with parameter 1 and then with parameter 3. The
    // others cover a parameter without a value, a calculated source and a value that is not
    // finite.
    const QList<ValorEnTexto> datos{ValorEnTexto(u"a"_s, p(1), 1), ValorEnTexto(u"b"_s, p(2)),
                                    ValorEnTexto(u"c"_s, ReferenciaParametro::deCalculado(u"k"_s)),
                                    ValorEnTexto(u"a"_s, p(3)), ValorEnTexto(u"d"_s, p(4))};
    // Parameter 4 returns infinity, which JSON cannot represent, so it must come out as null, just
    // like a missing value.
    const auto valor = [](const ReferenciaParametro& r) -> std::optional<double> {
        switch (r.parametroId()) {
        case 1:
            return 1.5;
        case 3:
            return 3.0;
        case 4:
            return std::numeric_limits<double>::infinity();
        default:
            return std::nullopt;
        }
    };
    // The text carries the parameter number and the decimals received, with -1 when there are
    // none, so the result shows which entry was used.
    const auto texto = [](const ReferenciaParametro& r,
                          std::optional<int> decimales) -> std::optional<QString> {
        if (r.parametroId() == 2 || r.esCalculado())
            return std::nullopt;
        return QString::number(r.parametroId()) + u'/' + QString::number(decimales.value_or(-1));
    };
    // A calculated source has no way of being written, so the function returns nothing for it.
    const auto escritura = [](const ReferenciaParametro& r) -> std::optional<QString> {
        if (r.esCalculado())
            return std::nullopt;
        return r.parametroId() == 2 ? u"comando"_s : u"valor"_s;
    };
    // For the repeated key the later entry wins whole: "a" gives 3.0 and "3/-1", with no trace of
    // the single decimal of the first one. Value and text are independent, so "d" has a null value
    // but keeps its text "4/-1". Missing values and texts are written as null, whereas a source
    // that cannot be written, such as "c", is left out of "escribibles".
    EXPECT_EQ(
        datosParaPagina(datos, valor, texto, escritura)->toStdString(),
        R"({"valores":{"a":3.0,"b":null,"c":null,"d":null},"textos":{"a":"3/-1","b":null,"c":null,"d":"4/-1"},)"
        R"("escribibles":{"a":"valor","b":"comando","d":"valor"}})");
    // Without functions every key is still listed with null in values and texts, so a page can see
    // which keys exist, and "escribibles" stays as an empty object.
    EXPECT_EQ(
        datosParaPagina(datos)->toStdString(),
        R"({"valores":{"a":null,"b":null,"c":null,"d":null},"textos":{"a":null,"b":null,"c":null,"d":null},"escribibles":{}})");
}

} // namespace LecturaTiposPrueba
