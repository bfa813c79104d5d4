// Catálogo de tipos de elemento: cada fila tiene todas sus columnas; su nombre, su valor y la clase
// que lee concuerdan; un elemento mínimo del tipo pasa por su lectura y su escritura, por los dos
// caminos (árbol nlohmann y texto), dando los mismos bytes; las columnas de comportamiento
// concuerdan con el elemento leído.

#include "Diagrama/Documento/CatalogoTipos.h"
#include "Diagrama/Documento/SalidaJson.h"
#include "Diagrama/Documento/VistaJson.h"
#include "UtilDiagrama.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace Qt::StringLiterals;

namespace CatalogoTiposPrueba {

std::vector<const FilaTipo*> filas()
{
    std::vector<const FilaTipo*> r;
    for (const FilaTipo& fila : catalogoTipos())
        r.push_back(&fila);
    return r;
}

ElementoDiagrama::Comun comun()
{
    ElementoDiagrama::Comun c;
    c.id = u"e"_s;
    return c;
}

// Objeto mínimo que forma un elemento del tipo: solo el icono necesita una clave propia.
std::string objetoMinimo(const FilaTipo& fila)
{
    const std::string propias = fila.tipo == TipoElemento::icono ? R"(,"icono":{"icono":"bomba"})" : "";
    return R"({"id":"e","tipo":")" + std::string(fila.nombre) + "\"" + propias + "}";
}

// Claves propias escritas por la fila, como texto de un objeto.
std::string escritoPorArbol(const FilaTipo& fila, const ElementoDiagrama& e)
{
    SalidaJson::Arbol s;
    s.objeto();
    fila.escribir(s, e);
    s.finObjeto();
    return s.resultado().dump();
}

std::string escritoPorTexto(const FilaTipo& fila, const ElementoDiagrama& e)
{
    SalidaJson::Texto s;
    s.objeto();
    fila.escribir(s, e);
    s.finObjeto();
    return s.texto();
}

class FilaDelCatalogo : public ::testing::TestWithParam<const FilaTipo*>
{
};

TEST_P(FilaDelCatalogo, TieneTodasLasColumnas)
{
    const FilaTipo& fila = *GetParam();
    EXPECT_FALSE(fila.nombre.empty());
    EXPECT_FALSE(fila.nombreVisible.trimmed().isEmpty());
    EXPECT_NE(fila.tipo, TipoElemento::desconocido);
    EXPECT_NE(fila.leer.porArbol, nullptr);
    EXPECT_NE(fila.leer.porTexto, nullptr);
    EXPECT_NE(fila.escribir.porArbol, nullptr);
    EXPECT_NE(fila.escribir.porTexto, nullptr);
    EXPECT_GT(fila.estiloBase.tamano, 0.0);
    EXPECT_NE(qAlpha(fila.estiloBase.color), 0);
    EXPECT_NE(fila.accion, nullptr);
    EXPECT_NE(fila.conAccion, nullptr);
    EXPECT_NE(fila.estiloTexto, nullptr);
    EXPECT_NE(fila.conEstiloTexto, nullptr);
    EXPECT_NE(fila.estiloDibujado, nullptr);
    EXPECT_EQ(filaTipo(fila.tipo), &fila);
    EXPECT_EQ(filaTipo(fila.nombre), &fila);
}

TEST_P(FilaDelCatalogo, LeeSuClaseYVuelveAEscribirLosMismosBytesPorAmbosCaminos)
{
    const FilaTipo& fila = *GetParam();
    const auto json = UtilDiagrama::json(objetoMinimo(fila));
    auto c = comun();
    const PunteroElemento porArbol = fila.leer(VistaJson::Nlohmann(&json), c);
    ASSERT_NE(porArbol, nullptr);
    EXPECT_EQ(porArbol->clase(), fila.tipo);
    EXPECT_EQ(porArbol->tipo().toStdString(), fila.nombre);
    EXPECT_EQ(porArbol->id(), u"e"_s);
    const std::string datos = escritoPorArbol(fila, *porArbol);
    EXPECT_EQ(datos, porArbol->datosToJson().dump());

    // Lo escrito, leído como texto con RapidJSON y escrito como texto, da los mismos bytes.
    const std::string texto =
        R"({"id":"e","tipo":")" + std::string(fila.nombre) + (datos == "{}" ? "\"" : "\",") + datos.substr(1);
    rapidjson::Document documento;
    documento.Parse(texto.c_str());
    ASSERT_FALSE(documento.HasParseError());
    auto c2 = comun();
    const PunteroElemento porTexto = fila.leer(VistaJson::Rapid(&documento), c2);
    ASSERT_NE(porTexto, nullptr);
    EXPECT_EQ(porTexto->clase(), fila.tipo);
    EXPECT_EQ(escritoPorTexto(fila, *porTexto), datos);

    // Y por el árbol, otra vez los mismos.
    const auto releido = UtilDiagrama::json(texto);
    auto c3 = comun();
    EXPECT_EQ(escritoPorArbol(fila, *fila.leer(VistaJson::Nlohmann(&releido), c3)), datos);
}

TEST_P(FilaDelCatalogo, ColumnasDeComportamientoConcuerdanConElElemento)
{
    const FilaTipo& fila = *GetParam();
    const auto leido = ElementoDiagrama::desdeJson(
        UtilDiagrama::json(objetoMinimo(fila).insert(1, R"("contenedor":"k","hueco":0,)")));
    EXPECT_EQ(leido->enContenedor(), fila.cabeEnHueco);
    EXPECT_EQ(leido->enHueco(u"k"_s, 1)->enContenedor(), fila.cabeEnHueco);

    // El estilo dibujado es el "estiloTexto" del tipo, y sin él toma el estilo base.
    const auto datos = leido->datosToJson();
    const EstiloTexto* dibujado = fila.estiloDibujado(*leido);
    EXPECT_EQ(dibujado != nullptr, datos.contains("estiloTexto"));
    if (dibujado) {
        EXPECT_EQ(dibujado->aJson().dump(), datos["estiloTexto"].dump());
        EXPECT_EQ(*dibujado, EstiloTexto::baseDe(fila.tipo));
    }

    // Una acción se cambia solo en los tipos que la llevan; los demás devuelven el mismo elemento.
    const AccionBoton otra(TipoAccionBoton::irAPantalla, u"p9"_s);
    const auto conOtra = fila.conAccion(leido, otra);
    if (fila.accion(*leido)) {
        EXPECT_EQ(fila.accion(*conOtra)->pantallaId(), u"p9"_s);
    } else {
        EXPECT_EQ(conOtra, leido);
    }

    const auto estilo = EstiloTexto().copyWith({.tamano = 11.0});
    const auto conEstilo = fila.conEstiloTexto(leido, estilo);
    if (fila.estiloTexto(*leido)) {
        EXPECT_EQ(fila.estiloTexto(*conEstilo)->tamano(), 11.0);
    } else {
        EXPECT_EQ(conEstilo, leido);
    }
}

INSTANTIATE_TEST_SUITE_P(Tipos, FilaDelCatalogo, ::testing::ValuesIn(filas()),
                         [](const auto& info) { return std::string(info.param->nombre); });

TEST(CatalogoTipos, NombresUnicosYSinFilaParaLoDesconocido)
{
    std::set<std::string_view> nombres;
    std::set<QString> visibles;
    for (const FilaTipo& fila : catalogoTipos()) {
        EXPECT_TRUE(nombres.insert(fila.nombre).second) << fila.nombre;
        EXPECT_TRUE(visibles.insert(fila.nombreVisible.toString()).second) << fila.nombre;
    }
    EXPECT_EQ(filaTipo(TipoElemento::desconocido), nullptr);
    EXPECT_EQ(filaTipo(std::string_view("valvula")), nullptr);
    EXPECT_EQ(filaTipo(std::string_view("Texto")), nullptr);
    EXPECT_EQ(filaTipo(std::string_view()), nullptr);
}

// Un icono sin icono que se pueda leer no forma el tipo: la fila no da nada y deja lo común para el
// elemento desconocido que lo guarda.
TEST(CatalogoTipos, IconoSinIconoNoSeLeeNiTocaLoComun)
{
    const FilaTipo& fila = *filaTipo(TipoElemento::icono);
    const auto json = UtilDiagrama::json(R"({"id":"e","tipo":"icono","icono":{"icono":""}})");
    auto c = comun();
    c.contenedor = u"k"_s;
    c.hueco = 2;
    EXPECT_EQ(fila.leer(VistaJson::Nlohmann(&json), c), nullptr);
    EXPECT_EQ(c.id, u"e"_s);
    EXPECT_EQ(c.contenedor, u"k"_s);
    EXPECT_EQ(c.hueco, 2);
}

} // namespace CatalogoTiposPrueba

// La salida de texto escribe lo mismo que nlohmann: reales con y sin decimales (los enteros van por su
// propio camino hasta 1e15, donde nlohmann pasa al exponente), claves que hay que escapar y textos largos
// y con caracteres fuera del ASCII, empezando con un sitio mínimo que tiene que crecer varias veces.
TEST(SalidaTexto, EscribeLoMismoQueNlohmannAunqueCrezca)
{
    const std::vector<double> reales = {0.0,  -0.0, 1920.0, -3.0,    1e14,   999999999999999.0,
                                        1e15, 1e16, -1e15,  0.5,     -2.25,  1e-7,
                                        0.1,  3e20, 4.0e-5, 123.456, -1e300, 9007199254740993.0};
    const QString largo = QString(u"«Bomba» ñ €\t\"x\" \\ 😀 "_s).repeated(40);
    SalidaJson::Texto texto(1);
    SalidaJson::Arbol arbol;
    const auto ambos = [&](auto&& f) {
        f(texto);
        f(arbol);
    };
    ambos([](auto& s) { s.objeto(); });
    for (std::size_t i = 0; i < reales.size(); ++i)
        ambos([&](auto& s) { s.real("r" + std::to_string(i), reales[i]); });
    ambos([&](auto& s) {
        s.cadena("largo", largo);
        s.clave("con \"comillas\"\n");
        s.entero(7);
        s.claveTexto(u"clave «larga» "_s.repeated(10));
        s.cadena(u"corto"_s);
        s.cadenaUtf8("utf8", "a\x01z");
    });
    ambos([](auto& s) { s.finObjeto(); });
    EXPECT_EQ(texto.texto(), arbol.resultado().dump());
    const std::string escrito = texto.texto();
    EXPECT_EQ(texto.tomar().toStdString(), escrito);
}
