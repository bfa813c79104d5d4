// Tipos de elemento de texto, parámetro, botón, icono, imagen y modelo 3D: lectura tolerante,
// escritura escasa y operaciones propias.

#include "Diagrama/Documento/AccionesElemento.h"
#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoIcono.h"
#include "Diagrama/Documento/ElementoImagen.h"
#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Documento/ElementoTexto.h"
#include "Diagrama/Documento/TextoConValores.h"
#include "Diagrama/Documento/TipoMedio.h"
#include "UtilDiagrama.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks that diagram elements can be read from partial or damaged JSON, fall back to defaults
// field by field and are written in a settled form, then exercises the operations on them. The
// LecturaTipo cases share one path: the input is read and dumped, the dump is compared with the
// expected text, and that same dump is read and written again. The string constants and elem
// assemble the expected text, so a changed default or key order shows up in many cases at once.
// The later tests get a read-only element from leer and change it through copyWith or free
// functions.
const std::string C =
    R"("marco":{"x":0.0,"y":0.0,"ancho":200.0,"alto":100.0,"rotacion":0.0},"caja":{"bordeColor":4288585374,"bordeAncho":0.0,"radio":0.0,"sombra":0.0,"opacidad":1.0,"padding":0.0})";
const std::string ET =
    R"("estiloTexto":{"tamano":32.0,"color":4280361249,"negrita":false,"cursiva":false,"alineacion":"izquierda","alineacionVertical":"centro"})";
// The button's own base style: white, bold and centred, where the text and parameter elements
// start from `ET`. The colour is 0xFFFFFFFF in decimal.
const std::string EB =
    R"("estiloTexto":{"tamano":32.0,"color":4294967295,"negrita":true,"cursiva":false,"alineacion":"centro","alineacionVertical":"centro"})";
// The fields a parameter writes even when they are empty. Optional ones, such as `etiqueta`,
// `unidad` or `vista`, are missing here because they appear only once they are set.
const std::string P0 =
    R"("controlUuid":"","parametroId":0,"nombre":"","equipo":"","categoria":"","mostrarEtiqueta":true,"mostrarUnidad":true,"permitirEscritura":false,)" +
    ET;

// Puts the type's own fields after the common ones. The comma is added only when `resto` has
// content, since a trailing comma would not match the dump. The result is compared as text, so
// fields must be passed in the order the writer uses.
std::string elem(const std::string& tipo, const std::string& resto)
{
    return R"({"id":"e","tipo":")" + tipo + "\"," + C + (resto.empty() ? "" : "," + resto) + "}";
}

struct Caso
{
    std::string nombre;
    std::string entrada;
    std::string escrita;
    // Needed when the first write is not yet stable. An image whose only effect is an `aumento` of
    // 2 writes `efectos` as {}, and reading that back gives neutral effects, which are left out on
    // the second write.
    std::string releida = {}; // vacía: igual que `escrita`
};

class LecturaTipo : public ::testing::TestWithParam<Caso>
{
};

TEST_P(LecturaTipo, LeeYEscribe)
{
    const auto& caso = GetParam();
    const auto e = ElementoDiagrama::desdeJson(UtilDiagrama::json(caso.entrada));
    const std::string escrita = e->aJson().dump();
    EXPECT_EQ(escrita, caso.escrita);
    // Reads back what was just written, not the original input, so it proves that the written form
    // no longer changes.
    EXPECT_EQ(ElementoDiagrama::desdeJson(UtilDiagrama::json(escrita))->aJson().dump(),
              caso.releida.empty() ? escrita : caso.releida);
}

// A bad field falls back alone and does not spoil the rest of the style: size "x" becomes 32 and
// "Centro" becomes izquierda, because names are matched by case. An empty `fuente` is valid text
// and is kept. Colours and decimals are cut, so 4294901760.9 loses its fraction and 1.8 becomes 1.
// In `valores` an entry needs a non-empty key and a usable source; of the four given, only `t`
// remains.
INSTANTIATE_TEST_SUITE_P(
    Texto, LecturaTipo,
    ::testing::Values(
        Caso{"Vacio", R"({"id":"e","tipo":"texto"})", elem("texto", R"("texto":"",)" + ET)},
        Caso{
            "EstiloErroneoTomaLaBase",
            R"({"id":"e","tipo":"texto","texto":5,"estiloTexto":{"tamano":"x","negrita":"si","alineacion":"Centro","fuente":""}})",
            elem(
                "texto",
                R"("texto":"","estiloTexto":{"fuente":"","tamano":32.0,"color":4280361249,"negrita":false,"cursiva":false,"alineacion":"izquierda","alineacionVertical":"centro"})")},
        Caso{
            "ColorRealYAncho",
            R"({"id":"e","tipo":"texto","texto":"T","estiloTexto":{"color":4294901760.9,"tamano":12,"cursiva":true,"alineacion":"derecha","alineacionVertical":"abajo"}})",
            elem(
                "texto",
                R"("texto":"T","estiloTexto":{"tamano":12.0,"color":4294901760,"negrita":false,"cursiva":true,"alineacion":"derecha","alineacionVertical":"abajo"})")},
        Caso{
            "ValoresInvalidosSeDescartan",
            R"({"id":"e","tipo":"texto","texto":"{t}","valores":[{"clave":"","fuente":{"calculadoId":"k"}},{"clave":"a","fuente":{}},{"clave":"t","fuente":{"calculadoId":"k"},"decimales":1.8},3]})",
            elem(
                "texto",
                R"("texto":"{t}",)" + ET +
                    R"(,"valores":[{"clave":"t","fuente":{"calculadoId":"k","nombre":""},"decimales":1}])")}),
    [](const auto& info) { return info.param.nombre; });

INSTANTIATE_TEST_SUITE_P(
    Parametro, LecturaTipo,
    ::testing::Values(
        Caso{"Vacio", R"({"id":"e","tipo":"parametro"})", elem("parametro", P0)},
        Caso{
            "CalculadoVacioYTruncados",
            R"({"id":"e","tipo":"parametro","calculadoId":"","controlUuid":"u","parametroId":12.9,"etiqueta":"","decimales":2.5,"vista":"apilada","unidad":"","tamanoIcono":0,"tamanoEtiqueta":-1,"tamanoUnidad":14})",
            elem(
                "parametro",
                R"("controlUuid":"u","parametroId":12,"nombre":"","equipo":"","categoria":"","etiqueta":"","mostrarEtiqueta":true,"mostrarUnidad":true,"decimales":2,"permitirEscritura":false,)" +
                    ET + R"(,"vista":"apilada","tamanoUnidad":14.0)")},
        Caso{
            "ContrasenaSinAccionNoSeLee",
            R"({"id":"e","tipo":"parametro","contrasena":{"huella":"ab","sal":"s"},"vista":"otra","parametroId":"7"})",
            elem("parametro", P0)},
        Caso{
            "AccionProtegida",
            R"({"id":"e","tipo":"parametro","calculadoId":"c","accion":{"tipo":"irAPantalla","pantallaId":"p2"},"contrasena":{"huella":"ab","sal":"s","recordar":false},"icono":{"icono":"bomba"},"unidad":"bar","mostrarUnidad":false})",
            elem(
                "parametro",
                R"("calculadoId":"c","controlUuid":"","parametroId":0,"nombre":"","equipo":"","categoria":"","mostrarEtiqueta":true,"mostrarUnidad":false,"permitirEscritura":false,)" +
                    ET +
                    R"(,"icono":{"icono":"bomba"},"unidad":"bar","accion":{"tipo":"irAPantalla","destinoProtegido":"p2"},"contrasena":{"huella":"ab","sal":"s","recordar":false})")}),
    [](const auto& info) { return info.param.nombre; });

// A button has an action even when none is given: irAPantalla with no target. `pantallaId` wins
// over `destinoProtegido`, and the key used for writing depends on the password, not on the key
// that was read. An empty `huella` counts as no password. A file without a name takes the last
// part of its path, so a/b/Plano.PDF gives Plano.PDF. `modoVisor` is written only for
// abrirArchivo, and `mostrarTexto` only when it is false.
INSTANTIATE_TEST_SUITE_P(
    Boton, LecturaTipo,
    ::testing::Values(
        Caso{"SinAccion", R"({"id":"e","tipo":"boton"})",
             elem("boton", R"("texto":"","accion":{"tipo":"irAPantalla"},)" + EB)},
        Caso{
            "DestinoPantallaGanaAlProtegido",
            R"({"id":"e","tipo":"boton","accion":{"pantallaId":"a","destinoProtegido":"b","modoVisor":"ventana"}})",
            elem("boton", R"("texto":"","accion":{"tipo":"irAPantalla","pantallaId":"a"},)" + EB)},
        Caso{"SoloDestinoProtegido", R"({"id":"e","tipo":"boton","accion":{"destinoProtegido":"b"}})",
             elem("boton", R"("texto":"","accion":{"tipo":"irAPantalla","pantallaId":"b"},)" + EB)},
        Caso{
            "ProtegidoYArchivo",
            R"({"id":"e","tipo":"boton","texto":"Abrir","accion":{"tipo":"irAPantalla","pantallaId":"p","archivo":{"ruta":"a/b/Plano.PDF","tamano":1234.9}},"contrasena":{"huella":"ff","sal":3},"icono":{"icono":""},"mostrarTexto":false,"tamanoIcono":48})",
            elem(
                "boton",
                R"("texto":"Abrir","accion":{"tipo":"irAPantalla","destinoProtegido":"p","archivo":{"ruta":"a/b/Plano.PDF","nombre":"Plano.PDF","tamano":1234}},)" +
                    EB +
                    R"(,"contrasena":{"huella":"ff","sal":""},"mostrarTexto":false,"tamanoIcono":48.0)")},
        Caso{
            "AbrirArchivoEscribeModo",
            R"({"id":"e","tipo":"boton","accion":{"tipo":"abrirArchivo","modoVisor":"ventana","archivo":{"ruta":"x.mp4","nombre":"Vídeo"}},"contrasena":{"huella":""}})",
            elem(
                "boton",
                R"("texto":"","accion":{"tipo":"abrirArchivo","archivo":{"ruta":"x.mp4","nombre":"Vídeo"},"modoVisor":"ventana"},)" +
                    EB)},
        Caso{"VolverSinModo", R"({"id":"e","tipo":"boton","accion":{"tipo":"volver","modoVisor":"ventana"}})",
             elem("boton", R"("texto":"","accion":{"tipo":"volver"},)" + EB)}),
    [](const auto& info) { return info.param.nombre; });

// A negative colour is taken as its 32-bit pattern: -16777216 + 2^32 = 4278190080. A rule needs a
// variant to survive, but not a valid number: "x" becomes 0 and the rule stays. Rule numbers keep
// their form, 10 and not 10.0. An element whose icon is empty is not read as an icon at all; its
// fields, including `otra`, are written back as they came.
INSTANTIATE_TEST_SUITE_P(
    Icono, LecturaTipo,
    ::testing::Values(
        Caso{
            "Completo",
            R"({"id":"e","tipo":"icono","icono":{"icono":"bomba","variante":"","fijo":false,"color":-16777216,"fuente":{"controlUuid":"u","parametroId":1},"reglas":[{"operador":"mayor","valor":10,"variante":"on"},{"valor":2,"variante":""},{"operador":"entre","valor":"x","valor2":2.5,"variante":"a"},4]}})",
            elem(
                "icono",
                R"("icono":{"icono":"bomba","color":4278190080,"fuente":{"controlUuid":"u","parametroId":1,"nombre":"","equipo":""},"reglas":[{"operador":"mayor","valor":10,"variante":"on"},{"operador":"entre","valor":0,"valor2":2.5,"variante":"a"}]})")},
        Caso{"Fijo", R"({"id":"e","tipo":"icono","icono":{"icono":"v","variante":"off","fijo":true}})",
             elem("icono", R"("icono":{"icono":"v","variante":"off","fijo":true})")},
        Caso{"SinIconoEsDesconocido", R"({"id":"e","tipo":"icono","icono":{"icono":""},"otra":1})",
             elem("icono", R"("icono":{"icono":""},"otra":1)")}),
    [](const auto& info) { return info.param.nombre; });

// Effects are brought into range: brightness 5 becomes 1, speed 0 becomes 0.25 and magnification 9
// becomes 4. A crop keeps a minimum width of 0.01, so with the left edge at 0.5 a right edge of
// 0.2 moves to 0.51. Links without `idSvg` are dropped, and the mode decides what is written:
// `escala` writes the scale, `color` the rules. A scale that lists only its colours runs from 0 to
// 100. Image rules survive without a url, unlike icon rules without a variant.
INSTANTIATE_TEST_SUITE_P(
    Imagen, LecturaTipo,
    ::testing::Values(
        Caso{"Vacia", R"({"id":"e","tipo":"imagen","efectos":[1]})",
             elem("imagen", R"("url":"","ajuste":"contener")")},
        Caso{
            "ReglasVinculosYEfectos",
            R"({"id":"e","tipo":"imagen","url":"a.png","ajuste":"cubrir","reglaParametro":{"calculadoId":"k"},"reglas":[{"operador":"mayor","valor":50,"url":"b.png"},{"valor2":1}],)"
            R"("vinculos":[{"idSvg":""},{"idSvg":"t1","modo":"escala","escala":{"colores":[1,2]}},{"idSvg":"t2","escala":{"minimo":1,"maximo":2,"colores":[1,2]},"reglas":[{"operador":"menor","valor":3.5}],"decimales":1.5,"conUnidad":"no"}],)"
            R"("efectos":{"brillo":5,"contraste":-1,"velocidadVideo":0,"alPasar":"lupa","aumento":9,"recorte":{"izquierda":0.5,"derecha":0.2,"proporcion":0},"voltearVertical":true}})",
            elem(
                "imagen",
                R"("url":"a.png","ajuste":"cubrir","reglaParametro":{"calculadoId":"k","nombre":""},"reglas":[{"operador":"mayor","valor":50,"url":"b.png"},{"operador":"igual","valor":0,"valor2":1,"url":""}],)"
                R"("vinculos":[{"idSvg":"t1","escala":{"minimo":0.0,"maximo":100.0,"colores":[1,2]},"modo":"escala","conUnidad":true},{"idSvg":"t2","modo":"color","reglas":[{"operador":"menor","valor":3.5,"color":4290652440}],"decimales":1,"conUnidad":true}],)"
                R"("efectos":{"recorte":{"izquierda":0.5,"arriba":0.0,"derecha":0.51,"abajo":1.0,"proporcion":0.01},"voltearVertical":true,"brillo":1.0,"contraste":0.0,"alPasar":"lupa","aumento":4.0,"velocidadVideo":0.25})")},
        Caso{"SoloAumentoSinEfectoSeEscribeVacio", R"({"id":"e","tipo":"imagen","efectos":{"aumento":2}})",
             elem("imagen", R"("url":"","ajuste":"contener","efectos":{})"),
             elem("imagen", R"("url":"","ajuste":"contener")")},
        Caso{"AumentoPorDefectoEsNeutro", R"({"id":"e","tipo":"imagen","efectos":{"aumento":1.15}})",
             elem("imagen", R"("url":"","ajuste":"contener")")},
        Caso{"ContrasenaSinAccionNoSeLee",
             R"({"id":"e","tipo":"imagen","accion":"p","contrasena":{"huella":"ab"}})",
             elem("imagen", R"("url":"","ajuste":"contener")")}),
    [](const auto& info) { return info.param.nombre; });

// Settings that depend on a list or a switch are written only with it: point sizes need points,
// `vistaInicial` needs views and `segundosParada` needs `recorrible`. A position must be exactly
// three numbers, so the points with two, four or a text are dropped, while a bad normal becomes
// [0,1,0]. Point size 5 rises to 8 and a stop of 90 seconds falls to 60. A piece with no scale
// gets the default one, from 0 to 60, not the 0 to 100 of a scale that only lacks its limits.
INSTANTIATE_TEST_SUITE_P(
    Modelo3D, LecturaTipo,
    ::testing::Values(
        Caso{
            "SinListasNoEscribeSusClaves",
            R"({"id":"e","tipo":"modelo3d","colorPuntos":1,"tamanoPuntos":30,"tamanoIconos":3,"vistaInicial":"v","mostrarVistas":false,"segundosParada":9,"minimapa":true,"sombreado":"no","recorrible":false})",
            elem("modelo3d", R"("url":"","autoRotar":true,"interactivo":true)")},
        Caso{
            "Completo",
            R"({"id":"e","tipo":"modelo3d","url":"m.glb","autoRotar":false,"puntos":[{"id":"p1","posicion":[1,2,3],"normal":[0,0],"etiqueta":"T","fuente":{"calculadoId":"k"},"decimales":1,"icono":{"icono":"i"}},{"posicion":[1,2]},{"posicion":[1,"x",3]},{"posicion":[1,2,3,4]}],)"
            R"("tamanoPuntos":5,"tamanoIconos":-1,"piezas":[{"idSvg":"tapa","modo":"escala"},{"idSvg":3}],"vistas":[{"id":"v1","orbita":"0deg 75deg 2m"},{"id":"v2","orbita":""}],"vistaInicial":"v1",)"
            R"("encuadre":{"orbita":""},"recorrible":true,"entradaRecorrido":{"posicion":[0,1.6,0],"rumbo":"x"},"recorridoCompleto":true,"paradasRecorrido":[{"id":"s1","posicion":[1,1,1],"rumbo":1.5},{"nombre":"Sin pose"}],"segundosParada":90,"minimapa":false,"sombreado":false,)"
            R"("accion":{"tipo":"volver"}})",
            elem(
                "modelo3d",
                R"("url":"m.glb","autoRotar":false,"interactivo":true,"puntos":[{"id":"p1","posicion":[1.0,2.0,3.0],"normal":[0.0,1.0,0.0],"etiqueta":"T","fuente":{"calculadoId":"k","nombre":""},"decimales":1,"icono":{"icono":"i"}}],"colorPuntos":4290652440,"tamanoPuntos":8.0,)"
                R"("piezas":[{"idSvg":"tapa","escala":{"minimo":0.0,"maximo":60.0,"colores":[4281040856,4280923816,4294361924,4293212469]},"modo":"escala","conUnidad":true}],"vistas":[{"id":"v1","nombre":"Vista","orbita":"0deg 75deg 2m","objetivo":"auto auto auto","campo":"auto"}],"vistaInicial":"v1","mostrarVistas":true,)"
                R"("recorrible":true,"entradaRecorrido":{"posicion":[0.0,1.6,0.0],"rumbo":0.0,"cabeceo":0.0},"recorridoCompleto":true,"paradasRecorrido":[{"id":"s1","nombre":"Parada","posicion":[1.0,1.0,1.0],"rumbo":1.5,"cabeceo":0.0}],"segundosParada":60.0,"minimapa":false,"sombreado":false,"accion":{"tipo":"volver"})")}),
    [](const auto& info) { return info.param.nombre; });

// Returns the base type. Callers that need more use static_pointer_cast, which checks nothing at
// run time, so the `tipo` in the text must match the class they cast to.
std::shared_ptr<const ElementoDiagrama> leer(const std::string& texto)
{
    return ElementoDiagrama::desdeJson(UtilDiagrama::json(texto));
}

// Huella de un vector fijo: SHA-256 de "sal:contraseña" en UTF-8.
TEST(ContrasenaBoton, VectorFijoSha256)
{
    const ContrasenaBoton c(u"fc31df3b39461c9472817838755096718d91958d35c9b99e7df5b2efc428df75"_s,
                            u"c2FsZGVwcnVlYmFzYWwxMg=="_s);
    // The match is exact: one trailing space or a different capital fails. The ñ makes the
    // encoding matter too, because other bytes would give another hash.
    EXPECT_TRUE(c.comprueba(u"contraseña"_s));
    EXPECT_FALSE(c.comprueba(u"contraseña "_s));
    EXPECT_FALSE(c.comprueba(u"Contraseña"_s));
    // The hash is compared as text, so the same digits in upper case do not match. Stored hashes
    // must stay in lower case.
    const ContrasenaBoton mayusculas(c.huella().toUpper(), c.sal());
    EXPECT_FALSE(mayusculas.comprueba(u"contraseña"_s));
}

TEST(ContrasenaBoton, CrearDaSalYHuellaNuevas)
{
    // The same password twice must give different salts and therefore different hashes. Both still
    // verify, because the salt travels with the hash.
    const auto a = ContrasenaBoton::crear(u"1234"_s, true);
    const auto b = ContrasenaBoton::crear(u"1234"_s, false);
    // Base64 of 16 bytes: five groups of three give 20 characters, and the last byte gives two
    // more plus ==, which makes 24.
    EXPECT_EQ(a.sal().size(), 24);
    EXPECT_TRUE(a.sal().endsWith(u"=="_s));
    // SHA-256 yields 32 bytes, written as two hexadecimal digits per byte.
    EXPECT_EQ(a.huella().size(), 64);
    EXPECT_NE(a.sal(), b.sal());
    EXPECT_NE(a.huella(), b.huella());
    EXPECT_TRUE(a.comprueba(u"1234"_s));
    EXPECT_TRUE(b.comprueba(u"1234"_s));
    EXPECT_FALSE(a.comprueba(u"1234 "_s));
    EXPECT_FALSE(b.recordar());
    // An empty password can be created, and it is not confused with a blank one.
    EXPECT_FALSE(ContrasenaBoton::crear(QString(), true).comprueba(u" "_s));
}

TEST(ElementoBoton, QuitarContrasenaVuelveAPantallaId)
{
    const auto boton = std::static_pointer_cast<const ElementoBoton>(leer(
        R"({"id":"e","tipo":"boton","accion":{"pantallaId":"p"},"contrasena":{"huella":"ab","sal":"s"}})"));
    // The key is chosen at writing time. The same target `p` comes out as `destinoProtegido` while
    // there is a password and as `pantallaId` once it is removed.
    EXPECT_EQ(boton->datosToJson()["accion"].dump(), R"({"tipo":"irAPantalla","destinoProtegido":"p"})");
    EXPECT_EQ(boton->copyWith({.quitarContrasena = true})->datosToJson()["accion"].dump(),
              R"({"tipo":"irAPantalla","pantallaId":"p"})");
}

// An icon is required, and in addition no text to show: either the text is switched off or it is
// blank. Three spaces count as blank.
TEST(ElementoBoton, SoloIcono)
{
    const IconoAsignado icono(u"i"_s);
    ElementoBoton base;
    EXPECT_FALSE(base.soloIcono());
    EXPECT_TRUE(base.copyWith({.icono = icono, .mostrarTexto = false})->soloIcono());
    EXPECT_TRUE(base.copyWith({.texto = u"   "_s, .icono = icono})->soloIcono());
    EXPECT_FALSE(base.copyWith({.texto = u"Ir"_s, .icono = icono})->soloIcono());
}

TEST(AccionesElemento, ConAccionYDestinos)
{
    const auto imagen = leer(R"({"id":"e","tipo":"imagen"})");
    const AccionBoton aInicio(TipoAccionBoton::irAPantalla, destinoInicio());
    // Comparing shared pointers compares addresses, so this checks that the image comes back as
    // the very same object, without the action.
    EXPECT_EQ(conAccion(imagen, aInicio), imagen);
    const auto boton =
        leer(R"({"id":"e","tipo":"boton","accion":{"tipo":"volver"},"contrasena":{"huella":"h"}})");
    const auto conInicio = conAccion(boton, aInicio);
    EXPECT_EQ(accionDe(*conInicio)->pantallaId(), destinoInicio());
    // Changing the action must not lose the password. The two are tied only when the action is
    // removed.
    EXPECT_TRUE(static_cast<const ElementoBoton&>(*conInicio).contrasena().has_value());

    // Replaces the start-screen marker with a real id. A target that is already real is left
    // alone, so the second call, with `p1`, returns the same object.
    const auto resuelto = conDestinoResuelto(conInicio, u"p0"_s);
    EXPECT_EQ(*accionDe(*resuelto)->pantallaId(), u"p0"_s);
    EXPECT_EQ(conDestinoResuelto(resuelto, u"p1"_s), resuelto);
    // The reverse step: `p0` goes back to the marker only because it equals the id passed in. With
    // any other id the element is returned unchanged.
    EXPECT_EQ(*accionDe(*conDestinoPortable(resuelto, u"p0"_s))->pantallaId(), destinoInicio());
    EXPECT_EQ(conDestinoPortable(resuelto, u"otra"_s), resuelto);

    const auto parametro = leer(R"({"id":"e","tipo":"parametro","accion":{"pantallaId":"p0"}})");
    EXPECT_EQ(*accionDe(*conDestinoPortable(parametro, u"p0"_s))->pantallaId(), destinoInicio());
}

TEST(ElementoParametro, EtiquetaYCopias)
{
    const auto p = std::static_pointer_cast<const ElementoParametro>(leer(
        R"({"id":"e","tipo":"parametro","nombre":"Temp","etiqueta":"  ","categoria":"command","accion":{"pantallaId":"p"},"contrasena":{"huella":"h"}})"));
    // A label made only of spaces counts as none and the name is shown. A label with visible text
    // is used as it is, outer spaces included.
    EXPECT_EQ(p->etiquetaVisible(), u"Temp"_s);
    EXPECT_EQ(p->copyWith({.etiqueta = u" Sala "_s})->etiquetaVisible(), u" Sala "_s);
    // The category is matched by case: "command" is not a command here, "COMMAND" is.
    EXPECT_FALSE(p->esComandoSegunEditor());
    EXPECT_TRUE(p->copyWith({.categoria = u"COMMAND"_s})->esComandoSegunEditor());
    // Removing the action wins over a password set in the same call, since a password is never
    // kept without an action. The opposite does not hold: removing the password below keeps the
    // action.
    const auto sinAccion = p->copyWith({.contrasena = ContrasenaBoton(u"x"_s, u"s"_s), .quitarAccion = true});
    EXPECT_FALSE(sinAccion->accion().has_value());
    EXPECT_FALSE(sinAccion->contrasena().has_value());
    const auto sinContrasena = p->copyWith({.quitarContrasena = true});
    EXPECT_TRUE(sinContrasena->accion().has_value());
    EXPECT_FALSE(sinContrasena->contrasena().has_value());
}

TEST(TextoConValores, RellenaHuecos)
{
    const auto ref = ReferenciaParametro::deCalculado(u"k"_s);
    // `sin` is listed but its reference gets no text from `funcion`, which separates a known key
    // without a value from an unknown key.
    const QList<ValorEnTexto> valores{ValorEnTexto(u"t1"_s, ref),
                                      ValorEnTexto(u"sin"_s, ReferenciaParametro::deCalculado(u"x"_s))};
    const FuncionTextoValor funcion = [](const ReferenciaParametro& r,
                                         std::optional<int>) -> std::optional<QString> {
        if (r.clave() == u"calc:k"_s)
            return u"21.5"_s;
        return std::nullopt;
    };
    EXPECT_EQ(textoConValores(u"Ida {t1} ºC"_s, valores, funcion), u"Ida 21.5 ºC"_s);
    // Spaces inside the braces are ignored when the key is looked up, and they disappear with the
    // gap.
    EXPECT_EQ(textoConValores(u"Ida { t1 }"_s, valores, funcion), u"Ida 21.5"_s);
    // Unknown keys and empty braces stay as typed. With nested braces the innermost pair is the
    // gap, so {a{t1}} becomes {a21.5} and is not looked at again.
    EXPECT_EQ(textoConValores(u"{otro} {} {a{t1}}"_s, valores, funcion), u"{otro} {} {a21.5}"_s);
    // A listed key without a value shows a dash. The same happens when no function is passed,
    // while an empty list leaves the braces in place.
    EXPECT_EQ(textoConValores(u"{sin}"_s, valores, funcion), u"—"_s);
    EXPECT_EQ(textoConValores(u"{t1}"_s, valores), u"—"_s);
    EXPECT_EQ(textoConValores(u"{t1}"_s, {}, funcion), u"{t1}"_s);
    // A key may contain a line break, so the search for gaps cannot stop at the end of a line.
    EXPECT_EQ(textoConValores(u"{t\n1}"_s, {ValorEnTexto(u"t\n1"_s, ref)}, funcion), u"21.5"_s);
}

TEST(TextoConValores, EstiloDeCualquierTipo)
{
    const auto imagen = leer(R"({"id":"e","tipo":"imagen"})");
    EXPECT_FALSE(estiloTextoDe(*imagen).has_value());
    // A type without text style is returned as the same object, so this can be called on a mixed
    // selection without checking types first.
    EXPECT_EQ(conEstiloTexto(imagen, EstiloTexto()), imagen);
    const auto boton = leer(R"({"id":"e","tipo":"boton"})");
    EXPECT_EQ(estiloTextoDe(*boton)->color(), 0xFFFFFFFFu);
    const auto cambiado = conEstiloTexto(boton, EstiloTexto().copyWith({.tamano = 10.0}));
    EXPECT_EQ(estiloTextoDe(*cambiado)->tamano(), 10.0);
    // When a call both sets and removes the font, the removal wins.
    EXPECT_EQ(EstiloTexto().copyWith({.fuente = u"Roboto"_s, .quitarFuente = true}).fuente(), std::nullopt);
}

TEST(ElementoImagen, ReglasYUrl)
{
    const auto img = std::static_pointer_cast<const ElementoImagen>(leer(
        R"({"id":"e","tipo":"imagen","url":"propia.png","reglaParametro":{"calculadoId":"k"},"reglas":[{"operador":"mayor","valor":50,"url":"a.png"},{"operador":"mayor","valor":80,"url":"b.png"},{"operador":"menor","valor":0,"url":""}]})"));
    EXPECT_TRUE(img->tieneReglas());
    // 90 passes both the limit of 50 and that of 80; the first rule in the list decides, not the
    // closest one.
    EXPECT_EQ(img->urlPara(90), u"a.png"_s);
    EXPECT_EQ(img->urlPara(10), u"propia.png"_s);
    // A matching rule with an empty url still counts as a match. The result is empty and does not
    // fall back to the image's own url, as it does when no rule matches or there is no value.
    EXPECT_EQ(img->urlPara(-5), QString());
    EXPECT_EQ(img->urlPara(std::nullopt), u"propia.png"_s);
    const auto sinRef = img->copyWith({.quitarReglas = true});
    EXPECT_FALSE(sinRef->tieneReglas());
    EXPECT_EQ(sinRef->urlPara(90), u"propia.png"_s);
}

TEST(EscalaColor, Mezclas)
{
    const EscalaColor porDefecto;
    // Values outside the range take the colour of the nearest end.
    EXPECT_EQ(porDefecto.color(-5), 0xFF2B7FD8u);
    EXPECT_EQ(porDefecto.color(0), 0xFF2B7FD8u);
    EXPECT_EQ(porDefecto.color(60), 0xFFE53935u);
    EXPECT_EQ(porDefecto.color(99), 0xFFE53935u);
    // With four colours over 0 to 60, the value 30 falls at 0.5 * 3 = 1.5, halfway between the
    // second and the third. Red is (41 + 246) / 2 = 143.5, rounded to 144 or 0x90; green is 188.5,
    // rounded to 189 or 0xBD; blue is 118 or 0x76.
    EXPECT_EQ(porDefecto.color(30), 0xFF90BD76u);
    EXPECT_EQ(EscalaColor(0, 1, {0xFF123456}).color(7), 0xFF123456u);
    EXPECT_EQ(EscalaColor(0, 1, {}).color(7), 0xFF9E9E9Eu);
    // With equal limits there is no width to divide by, so the first colour is used, even for 9,
    // which is above both.
    EXPECT_EQ(EscalaColor(5, 5, {0xFF000000, 0xFFFFFFFF}).color(9), 0xFF000000u);
    // Limits may be reversed: from 10 to 0, the value 0 is the end of the scale and takes the last
    // colour.
    EXPECT_EQ(EscalaColor(10, 0, {0xFF000000, 0xFFFFFFFF}).color(0), 0xFFFFFFFFu);
}

TEST(VinculoSvg, ColorPorModo)
{
    const VinculoSvg v = VinculoSvg::desdeJson(UtilDiagrama::json(
        R"({"idSvg":"a","reglas":[{"operador":"mayor","valor":10,"color":1},{"operador":"mayor","valor":5,"color":2}]})"));
    // 20 passes both rules and takes the first; 7 passes only the second.
    EXPECT_EQ(v.colorPara(20), 1u);
    EXPECT_EQ(v.colorPara(7), 2u);
    EXPECT_EQ(v.colorPara(1), std::nullopt);
    // The mode is looked at before the rules: `ocultar` gives no colour even though 20 matches
    // one, and `escala` ignores the rules and uses the default scale, which ends at 60.
    EXPECT_EQ(v.copyWith({.modo = ModoVinculoSvg::ocultar}).colorPara(20), std::nullopt);
    EXPECT_EQ(v.copyWith({.modo = ModoVinculoSvg::escala}).colorPara(60), 0xFFE53935u);
    // Una escala editada en modo color no se guarda.
    const auto editado = v.copyWith({.escala = EscalaColor(0, 1, {1, 2})});
    EXPECT_EQ(VinculoSvg::desdeJson(editado.aJson()).escala().colores(), EscalaColor().colores());
}

TEST(EfectosImagen, NeutrosIgualdadYRecorte)
{
    EXPECT_TRUE(EfectosImagen().esNeutro());
    const auto e =
        EfectosImagen().copyWith({.recorte = RecorteImagen(0.1, 0.2, 0.6, 0.7, 2.0), .brillo = 0.3});
    EXPECT_FALSE(e.esNeutro());
    EXPECT_EQ(e,
              EfectosImagen().copyWith({.recorte = RecorteImagen(0.1, 0.2, 0.6, 0.7, 2.0), .brillo = 0.3}));
    // Equal effects must have equal hashes, or they would be lost as keys in a set or hash table.
    EXPECT_EQ(qHash(e), qHash(EfectosImagen().copyWith(
                            {.recorte = RecorteImagen(0.1, 0.2, 0.6, 0.7, 2.0), .brillo = 0.3})));
    // Brightness and crop each keep the effects from being neutral, so both have to go: sinColor
    // clears the first and `quitarRecorte` the second.
    EXPECT_TRUE(e.sinColor().copyWith({.quitarRecorte = true}).esNeutro());
    // The given proportion is returned. Working it out from the box would give 0.5 / 0.5 = 1.
    EXPECT_DOUBLE_EQ(e.recorte()->proporcionRecorte(), 2.0);
    // The right edge stops at 1.0, even where a minimum gap of 0.01 after the left edge would
    // carry it to 1.01.
    EXPECT_EQ(RecorteImagen::desdeJson(UtilDiagrama::json(R"({"izquierda":1})")).derecha(), 1.0);
}

struct CasoMedio
{
    QString url;
    TipoMedio tipo;
};

class Medio : public ::testing::TestWithParam<CasoMedio>
{
};

TEST_P(Medio, PorExtension)
{
    EXPECT_EQ(tipoMedioDe(GetParam().url), GetParam().tipo) << GetParam().url.toStdString();
}

// The query and fragment are cut off before the extension is read, and case does not matter:
// Plano.SVG?v=2 is an svg. The extension must match in full, so svgz is not svg. Anything not
// recognised, including an empty url, is treated as an image.
INSTANTIATE_TEST_SUITE_P(Casos, Medio,
                         ::testing::Values(CasoMedio{u"https://x.es/a/Plano.SVG?v=2"_s, TipoMedio::svg},
                                           CasoMedio{u"https://x.es/v.mp4#t=3"_s, TipoMedio::video},
                                           CasoMedio{u"C:\\videos\\obra.MOV"_s, TipoMedio::video},
                                           CasoMedio{u"x.webm"_s, TipoMedio::video},
                                           CasoMedio{u"foto.jpeg"_s, TipoMedio::imagen},
                                           CasoMedio{u"anim.gif"_s, TipoMedio::imagen},
                                           CasoMedio{u"a.svgz"_s, TipoMedio::imagen},
                                           CasoMedio{QString(), TipoMedio::imagen}),
                         NombreCaso());

TEST(Elemento3D, VistaDeInicio)
{
    const auto m = std::static_pointer_cast<const Elemento3D>(leer(
        R"({"id":"e","tipo":"modelo3d","vistas":[{"id":"v1","orbita":"a"}],"vistaInicial":"v9","encuadre":{"id":"en","orbita":"b"}})"));
    // `v9` matches no view, so the framing is used. An initial view that does exist comes before
    // it.
    EXPECT_EQ(m->vistaDeInicio()->id(), u"en"_s);
    EXPECT_EQ(m->copyWith({.vistaInicial = u"v1"_s})->vistaDeInicio()->id(), u"v1"_s);
    // With neither one there is no starting view; the first entry of `vistas` is not taken in its
    // place, although `v1` is still there.
    EXPECT_FALSE(m->copyWith({.quitarEncuadre = true})->vistaDeInicio().has_value());
    // Una parada sin id toma uno nuevo en cada lectura.
    const auto a = std::static_pointer_cast<const Elemento3D>(
        leer(R"({"id":"e","tipo":"modelo3d","paradasRecorrido":[{"posicion":[0,0,0]}]})"));
    const auto b = std::static_pointer_cast<const Elemento3D>(
        leer(R"({"id":"e","tipo":"modelo3d","paradasRecorrido":[{"posicion":[0,0,0]}]})"));
    // For this reason the reading case above gives its stop the id `s1`: without one, the written
    // text would differ between runs.
    EXPECT_NE(a->paradas().first().id(), b->paradas().first().id());
}

} // namespace
