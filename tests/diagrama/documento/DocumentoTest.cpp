// Documento y pantallas: lectura tolerante, escritura escasa, archivos de referencia byte a byte.

#include "Diagrama/Documento/Diagrama.h"
#include "UtilDiagrama.h"

#include <gtest/gtest.h>

#include <QDir>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace {

const std::string F0 = R"("fondo":{"color":4294967295,"ajuste":"cubrir"})";
const std::string D0 = R"({"version":1,"pantallaInicialId":"p","transicion":"suave","velocidad":"normal",)";

struct CasoDocumento
{
    std::string nombre;
    std::string entrada;
    std::string escrita;
};

class LecturaDocumento : public ::testing::TestWithParam<CasoDocumento>
{
};

// Por los dos caminos (árbol nlohmann y texto directo) se lee y escribe lo mismo.
TEST_P(LecturaDocumento, LeeYEscribePorAmbosCaminos)
{
    const auto& caso = GetParam();
    const Diagrama porArbol = Diagrama::desdeJson(UtilDiagrama::json(caso.entrada));
    EXPECT_EQ(porArbol.aJson().dump(), caso.escrita);
    const auto porTexto = Diagrama::desdeTexto(QByteArray::fromStdString(caso.entrada));
    ASSERT_TRUE(porTexto.ok());
    EXPECT_EQ(porTexto->aTexto().toStdString(), caso.escrita);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LecturaDocumento,
    ::testing::Values(
        CasoDocumento{
            "Vacio", "{}",
            R"({"version":1,"pantallaInicialId":"","transicion":"suave","velocidad":"normal","pantallas":[]})"},
        CasoDocumento{
            "VersionDosSeConserva", R"({"version":2,"transicion":"zoom","velocidad":"Lenta"})",
            R"({"version":2,"pantallaInicialId":"","transicion":"zoom","velocidad":"normal","pantallas":[]})"},
        CasoDocumento{"InicialPorDefectoLaPrimera", R"({"pantallas":[{"id":"p"},3,{"id":"q","nombre":7}]})",
                      D0 + R"("pantallas":[{"id":"p","nombre":"Pantalla",)" + F0 +
                          R"(,"elementos":[]},{"id":"q","nombre":"Pantalla",)" + F0 +
                          R"(,"elementos":[]}]})"},
        CasoDocumento{
            "InicialQueNoExisteSeMantiene", R"({"pantallaInicialId":"zz","pantallas":[{"id":"p"}]})",
            R"({"version":1,"pantallaInicialId":"zz","transicion":"suave","velocidad":"normal","pantallas":[{"id":"p","nombre":"Pantalla",)" +
                F0 + R"(,"elementos":[]}]})"},
        CasoDocumento{"TamanoPorDefectoNoSeEscribe",
                      R"({"pantallas":[{"id":"p","tamano":{"ancho":1920,"alto":1080.0},"grupos":[]}]})",
                      D0 + R"("pantallas":[{"id":"p","nombre":"Pantalla",)" + F0 + R"(,"elementos":[]}]})"},
        CasoDocumento{
            "TamanoAcotado",
            R"({"pantallas":[{"id":"p","tamano":{"ancho":100}},{"id":"q","tamano":{"ancho":50000,"alto":"x"}}]})",
            D0 + R"("pantallas":[{"id":"p","nombre":"Pantalla",)" + F0 +
                R"(,"elementos":[],"tamano":{"ancho":320.0,"alto":1080.0}},{"id":"q","nombre":"Pantalla",)" +
                F0 + R"(,"elementos":[],"tamano":{"ancho":20000.0,"alto":1080.0}}]})"},
        CasoDocumento{"Tamano1920x1200", R"({"pantallas":[{"id":"p","tamano":{"ancho":1920,"alto":1200}}]})",
                      D0 + R"("pantallas":[{"id":"p","nombre":"Pantalla",)" + F0 +
                          R"(,"elementos":[],"tamano":{"ancho":1920.0,"alto":1200.0}}]})"},
        CasoDocumento{
            "Grupos", R"({"pantallas":[{"id":"p","grupos":[{"id":"g","nombre":"G"},{"id":"h"},1]}]})",
            D0 + R"("pantallas":[{"id":"p","nombre":"Pantalla",)" + F0 +
                R"(,"elementos":[],"grupos":[{"id":"g","nombre":"G"},{"id":"h","nombre":"Grupo"}]}]})"},
        CasoDocumento{
            "DegradadoDeUnColorNoEs",
            R"({"pantallas":[{"id":"p","fondo":{"color":"x","imagenUrl":"","degradado":{"colores":[4294901760]}}}]})",
            D0 + R"("pantallas":[{"id":"p","nombre":"Pantalla",)" + F0 + R"(,"elementos":[]}]})"},
        CasoDocumento{
            "DegradadoSeisColoresQuedanCuatro",
            R"({"pantallas":[{"id":"p","fondo":{"imagenUrl":"u","ajuste":"estirar","degradado":{"tipo":"radial","colores":[1,"x",2,3,4,5,6],"angulo":"y","animado":true}}}]})",
            D0 +
                R"("pantallas":[{"id":"p","nombre":"Pantalla","fondo":{"color":4294967295,"imagenUrl":"u","ajuste":"estirar","degradado":{"tipo":"radial","colores":[1,2,3,4],"angulo":90.0,"animado":true}},"elementos":[]}]})"},
        CasoDocumento{"PatronNombreEnOtraLetraNoEs",
                      R"({"pantallas":[{"id":"p","fondo":{"patron":{"tipo":"Rayas"}}}]})",
                      D0 + R"("pantallas":[{"id":"p","nombre":"Pantalla",)" + F0 + R"(,"elementos":[]}]})"},
        CasoDocumento{
            "PatronAcotado",
            R"({"pantallas":[{"id":"p","fondo":{"patron":{"tipo":"rayas","tamano":1,"velocidad":5000,"direccion":-720}}}]})",
            D0 +
                R"("pantallas":[{"id":"p","nombre":"Pantalla","fondo":{"color":4294967295,"ajuste":"cubrir","patron":{"tipo":"rayas","color":4294967295,"opacidad":0.25,"tamano":4.0,"velocidad":1000.0,"direccion":-720.0}},"elementos":[]}]})"},
        CasoDocumento{
            "CalculadoSinEntradasValidas",
            R"({"calculados":[{"id":"c","entradas":[{"nombre":"","fuente":{"calculadoId":"k"}},{"nombre":"t"}],"decimales":2.7}]})",
            R"({"version":1,"pantallaInicialId":"","transicion":"suave","velocidad":"normal","calculados":[{"id":"c","nombre":"Calculado","expresion":"","entradas":[],"unidad":"","decimales":2}],"pantallas":[]})"},
        CasoDocumento{
            "CalculadoConEntrada",
            R"({"calculados":[{"id":"c","nombre":"Suma","expresion":"a+1","unidad":"ºC","entradas":[{"nombre":"a","fuente":{"controlUuid":"u","parametroId":2}}]}]})",
            R"({"version":1,"pantallaInicialId":"","transicion":"suave","velocidad":"normal","calculados":[{"id":"c","nombre":"Suma","expresion":"a+1","entradas":[{"nombre":"a","fuente":{"controlUuid":"u","parametroId":2,"nombre":"","equipo":""}}],"unidad":"ºC"}],"pantallas":[]})"},
        CasoDocumento{
            "AjenoSinCloudSeDescarta", R"({"controlesAjenos":{"d1":{"cloud":""}}})",
            R"({"version":1,"pantallaInicialId":"","transicion":"suave","velocidad":"normal","pantallas":[]})"},
        CasoDocumento{
            "Ajenos",
            R"({"controlesAjenos":{"d\"1":{"cloud":"c1","instalacionId":4.2,"instalacion":"Nave"},"d2":{"cloud":"c2","instalacion":""},"d3":5}})",
            R"({"version":1,"pantallaInicialId":"","transicion":"suave","velocidad":"normal","controlesAjenos":{"d\"1":{"cloud":"c1","instalacionId":4,"instalacion":"Nave"},"d2":{"cloud":"c2"}},"pantallas":[]})"}),
    [](const auto& info) { return info.param.nombre; });

TEST(Diagrama, NuevoYConsultas)
{
    const Diagrama d = Diagrama::nuevo();
    ASSERT_EQ(d.pantallas().size(), 1);
    EXPECT_EQ(d.pantallaInicial()->nombre(), u"Principal"_s);
    EXPECT_EQ(d.pantallaInicialId(), d.pantallas().first().id());
    EXPECT_EQ(Diagrama().pantallaInicial(), nullptr);
    const Diagrama leido = Diagrama::desdeJson(UtilDiagrama::json(R"({"version":2})"));
    EXPECT_EQ(leido.version(), 2);
    // Escrito y leído otra vez (así vuelve una versión restaurada) sigue siendo de la versión más reciente.
    EXPECT_EQ(Diagrama::desdeJson(UtilDiagrama::json(leido.aTexto().toStdString())).version(), 2);
    EXPECT_EQ(Diagrama::desdeJson(UtilDiagrama::json(R"({"version":0})")).aTexto().left(12),
              "{\"version\":1");
}

TEST(PantallaDiagrama, TamanoParaProporcion)
{
    EXPECT_EQ(PantallaDiagrama::tamanoPara(1920, 1080), QSizeF(1920, 1080));
    EXPECT_EQ(PantallaDiagrama::tamanoPara(4, 3), QSizeF(1920, 1440));
    EXPECT_EQ(PantallaDiagrama::tamanoPara(21, 9), QSizeF(2520, 1080));
    EXPECT_EQ(PantallaDiagrama::tamanoPara(9, 16), QSizeF(1920, 3414));
}

TEST(PantallaDiagrama, TamanoParaApaisadaOVerticalConLadosPares)
{
    struct Caso
    {
        double ancho;
        double alto;
        QSizeF tamano;
    };
    const Caso casos[] = {
        // Desde 16:9, 1080 de alto: 2,35 × 540 = 1269 → 2538.
        {2.35, 1, QSizeF(2538, 1080)},
        {2, 1, QSizeF(2160, 1080)},
        // Por debajo, 1920 de ancho: 1920 / 1,4 / 2 = 685,71 → 686 → 1372.
        {7, 5, QSizeF(1920, 1372)},
        {16, 10, QSizeF(1920, 1200)},
        {1, 1, QSizeF(1920, 1920)},
        {3, 4, QSizeF(1920, 2560)},
        {10, 7, QSizeF(1920, 1344)},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::to_string(k.ancho) + ":" + std::to_string(k.alto));
        EXPECT_EQ(PantallaDiagrama::tamanoPara(k.ancho, k.alto), k.tamano);
    }
}

TEST(PantallaDiagrama, FueraDelLienzo)
{
    const auto p = PantallaDiagrama::desdeJson(UtilDiagrama::json(
        R"({"id":"p","elementos":[{"id":"a","tipo":"zz","marco":{"x":-0.4}},{"id":"b","tipo":"zz","marco":{"x":-0.6}},)"
        R"({"id":"c","tipo":"zz","marco":{"x":1800,"ancho":120.5}},{"id":"k","tipo":"contenedor","marco":{"x":-500}},)"
        R"({"id":"d","tipo":"zz","marco":{"x":-50},"contenedor":"k","hueco":0}]})"));
    QStringList ids;
    for (const auto& e : p.fueraDelLienzo())
        ids.append(e->id());
    EXPECT_EQ(ids, QStringList({u"b"_s, u"k"_s}));
    EXPECT_LT(p.elementos().last()->marco().x(), -0.5);
}

TEST(Diagrama, TextoQueNoEsJsonEsUnError)
{
    const auto r = Diagrama::desdeTexto("{\"version\":");
    ASSERT_FALSE(r.ok());
    EXPECT_FALSE(r.error().detalle.isEmpty());
    EXPECT_FALSE(Diagrama::desdeTexto("{\"a\":\"\xff\"}").ok());
}

// Lo que no es un objeto no es un documento: un error, no un diagrama vacío.
TEST(Diagrama, TextoQueNoEsUnObjetoEsUnError)
{
    for (const char* texto : {"[1,2,3]", "7", "\"documento\"", "null"}) {
        const auto r = Diagrama::desdeTexto(texto);
        ASSERT_FALSE(r.ok()) << texto;
        EXPECT_EQ(r.error().detalle, u"El documento no es un objeto JSON"_s) << texto;
    }
}

// Anidado sin fin (unos 130 KB, en una clave que el lector guarda tal cual): un error, sin agotar la pila
// de los lectores, de la conversión al árbol ni del escritor. Hasta el límite se lee y se escribe.
TEST(Diagrama, UnDocumentoAnidadoSinFinEsUnError)
{
    const auto documento = [](int niveles) {
        return "{\"pantallas\":[{\"id\":\"p\",\"elementos\":[{\"tipo\":\"futuro\",\"x\":" +
               std::string(static_cast<std::size_t>(niveles), '[') +
               std::string(static_cast<std::size_t>(niveles), ']') + "}]}]}";
    };
    const auto hondo = Diagrama::desdeTexto(QByteArray::fromStdString(documento(65000)));
    ASSERT_FALSE(hondo.ok());
    EXPECT_EQ(hondo.error().detalle, u"El JSON anida más de 512 niveles"_s);
    const auto justo = Diagrama::desdeTexto(QByteArray::fromStdString(documento(512 - 5)));
    ASSERT_TRUE(justo.ok()) << justo.error().detalle.toStdString();
    const QByteArray escrito = justo.valor().aTexto();
    EXPECT_TRUE(escrito.contains(QByteArray(512 - 5, '[')));
    EXPECT_TRUE(Diagrama::desdeTexto(escrito).ok());
}

// Los documentos de referencia se leen y se escriben de nuevo byte a byte por los dos caminos.
class ArchivoDeReferencia : public ::testing::TestWithParam<std::string>
{
};

TEST_P(ArchivoDeReferencia, SeEscribeIgual)
{
    const QByteArray contenido = UtilDiagrama::leerDato(QString::fromStdString(GetParam()));
    const auto porTexto = Diagrama::desdeTexto(contenido);
    ASSERT_TRUE(porTexto.ok());
    EXPECT_EQ(porTexto->aTexto().toStdString(), contenido.toStdString());
    const Diagrama porArbol = Diagrama::desdeJson(UtilDiagrama::json(contenido.toStdString()));
    EXPECT_EQ(porArbol.aJson().dump(), contenido.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Archivos, ArchivoDeReferencia,
                         ::testing::Values("documento_completo.json", "documento_tipos.json"),
                         [](const auto& info) { return info.param.substr(0, info.param.find('.')); });

// Documentos escritos a mano, no canónicos: leer lo escrito da lo mismo que la primera lectura.
class DocumentoTolerante : public ::testing::TestWithParam<std::string>
{
};

TEST_P(DocumentoTolerante, LeerLoEscritoEsEstable)
{
    const auto primera = Diagrama::desdeTexto(UtilDiagrama::leerDato(QString::fromStdString(GetParam())));
    ASSERT_TRUE(primera.ok());
    const QByteArray escrito = primera->aTexto();
    const auto segunda = Diagrama::desdeTexto(escrito);
    ASSERT_TRUE(segunda.ok());
    EXPECT_EQ(segunda->aTexto().toStdString(), escrito.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Archivos, DocumentoTolerante, ::testing::Values("tolerante_documento.json"),
                         [](const auto& info) { return info.param.substr(0, info.param.find('.')); });

} // namespace

namespace {

// Claves repetidas: vale la última, con los dos lectores y en objetos pequeños y grandes.
TEST(Diagrama, ClaveRepetidaValeLaUltimaPorAmbosCaminos)
{
    std::string grande = R"({"id":"e","tipo":"texto","texto":"uno")";
    for (int i = 0; i < 20; ++i)
        grande += ",\"extra" + std::to_string(i) + "\":" + std::to_string(i);
    grande += R"(,"texto":"dos"})";
    const std::string texto =
        R"({"transicion":"zoom","transicion":"fundido","pantallas":[{"id":"p","elementos":[)" + grande +
        R"(,{"id":"f","tipo":"texto","texto":"a","texto":"b"}]}]})";
    const auto porTexto = Diagrama::desdeTexto(QByteArray::fromStdString(texto));
    ASSERT_TRUE(porTexto.ok());
    const Diagrama porArbol = Diagrama::desdeJson(UtilDiagrama::json(texto));
    EXPECT_EQ(porTexto->aTexto().toStdString(), porArbol.aJson().dump());
    EXPECT_EQ(porTexto->transicion(), TransicionPantallas::fundido);
    const auto& elementos = porTexto->pantallas().first().elementos();
    ASSERT_EQ(elementos.size(), 2);
    EXPECT_NE(porTexto->aTexto().indexOf("\"texto\":\"dos\""), -1);
    EXPECT_NE(porTexto->aTexto().indexOf("\"texto\":\"b\""), -1);
}

// Un tipo desconocido con muchas claves y valores anidados vuelve igual byte a byte.
TEST(Diagrama, DesconocidoGrandeSobreviveIntacto)
{
    std::string elemento =
        R"({"id":"e","tipo":"futuro","marco":{"x":1.5,"y":2.0,"ancho":3.0,"alto":4.0,"rotacion":0.0},)"
        R"("caja":{"bordeColor":4288585374,"bordeAncho":0.0,"radio":0.0,"sombra":0.0,"opacidad":1.0,"padding":0.0})";
    for (int i = 0; i < 600; ++i)
        elemento += ",\"k" + std::to_string(i) + "\":" +
                    (i % 3 == 0   ? std::to_string(i)
                     : i % 3 == 1 ? "[1.25,{\"a\":\"ñ\\n\"},null,false]"
                                  : "\"t\\\"x\"");
    elemento += ",\"grande\":18446744073709551615,\"negativo\":-9223372036854775808,\"real\":1e-300}";
    const std::string texto =
        R"({"version":1,"pantallaInicialId":"p","transicion":"suave","velocidad":"normal","pantallas":[{"id":"p","nombre":"P","fondo":{"color":4294967295,"ajuste":"cubrir"},"elementos":[)" +
        elemento + "]}]}";
    const auto leido = Diagrama::desdeTexto(QByteArray::fromStdString(texto));
    ASSERT_TRUE(leido.ok());
    EXPECT_EQ(leido->aTexto().toStdString(), texto);
    EXPECT_EQ(Diagrama::desdeJson(UtilDiagrama::json(texto)).aJson().dump(), texto);
}

// Claves repetidas en un elemento de tipo desconocido: se guarda una sola, en el sitio de la primera y
// con el valor de la última, como lee nlohmann; un "tipo" repetido no cambia de tipo al guardar.
TEST(Diagrama, DesconocidoConClavesRepetidasSeGuardaUnaVez)
{
    const std::string texto =
        R"({"pantallas":[{"id":"p","elementos":[{"id":"e","tipo":"futuro","a":1,"b":[2],"a":{"c":3},"tipo":"otro"},)"
        R"({"id":"f","tipo":"texto","tipo":"futuro","z":1}]}]})";
    const auto porTexto = Diagrama::desdeTexto(QByteArray::fromStdString(texto));
    ASSERT_TRUE(porTexto.ok());
    const Diagrama porArbol = Diagrama::desdeJson(UtilDiagrama::json(texto));
    const QByteArray escrito = porTexto->aTexto();
    EXPECT_EQ(escrito.toStdString(), porArbol.aJson().dump());
    const auto& elementos = porTexto->pantallas().first().elementos();
    ASSERT_EQ(elementos.size(), 2);
    EXPECT_EQ(elementos[0]->tipo(), u"otro"_s);
    EXPECT_EQ(elementos[1]->tipo(), u"futuro"_s);
    EXPECT_EQ(escrito.count("\"a\":"), 1);
    EXPECT_NE(escrito.indexOf("\"a\":{\"c\":3},\"b\":[2]"), -1);
    // Lo guardado se vuelve a leer igual.
    const auto releido = Diagrama::desdeTexto(escrito);
    ASSERT_TRUE(releido.ok());
    EXPECT_EQ(releido->aTexto(), escrito);
}

// Un \uDC00 suelto no es JSON (nlohmann lo rechaza): RapidJSON lo copiaría como UTF-8 no válido y el
// documento guardado ya no se leería. Un par válido sí se lee y se guarda.
TEST(Diagrama, SustitutoSueltoEsUnErrorYUnParValidoSeConserva)
{
    const auto suelto = Diagrama::desdeTexto(QByteArrayLiteral(
        R"({"pantallas":[{"id":"p","elementos":[{"id":"e","tipo":"futuro","t":"a\udc00"}]}]})"));
    EXPECT_FALSE(suelto.ok());
    const auto par = Diagrama::desdeTexto(QByteArrayLiteral(
        R"({"pantallas":[{"id":"p","elementos":[{"id":"e","tipo":"futuro","t":"\ud83d\ude00"}]}]})"));
    ASSERT_TRUE(par.ok());
    const QByteArray escrito = par->aTexto();
    EXPECT_NE(escrito.indexOf("\"t\":\"\xF0\x9F\x98\x80\""), -1);
    const auto releido = Diagrama::desdeTexto(escrito);
    ASSERT_TRUE(releido.ok());
    EXPECT_EQ(releido->aTexto(), escrito);
}

// El UTF-8 de las cadenas se lee como lo lee nlohmann: lo bien formado (también pegado a un bloque de 16
// bytes o partido entre dos), sí; lo mal formado, largo de más, un sustituto, lo que pasa de U+10FFFF o
// una secuencia cortada por el final de la cadena o del texto, no. El texto leído se guarda tal cual.
TEST(Diagrama, Utf8DeLasCadenasComoNlohmann)
{
    const std::string secuencias[] = {"\xC3\xB1",
                                      "\xE2\x82\xAC",
                                      "\xF0\x9F\x98\x80",
                                      "\xF4\x8F\xBF\xBF",
                                      "\xED\x9F\xBF",
                                      "\xEE\x80\x80",
                                      "\x80",
                                      "\xBF",
                                      "\xC0\x80",
                                      "\xC1\xBF",
                                      "\xC3",
                                      "\xC3\x28",
                                      "\xE0\x80\x80",
                                      "\xE0\x9F\xBF",
                                      "\xED\xA0\x80",
                                      "\xED\xBF\xBF",
                                      "\xE2\x82",
                                      "\xF0\x8F\xBF\xBF",
                                      "\xF4\x90\x80\x80",
                                      "\xF5\x80\x80\x80",
                                      "\xF8\x88\x80\x80\x80",
                                      "\xFF",
                                      "\xFE"};
    for (const std::string& secuencia : secuencias) {
        for (std::size_t relleno = 0; relleno < 20; ++relleno) {
            const std::string cadena = std::string(relleno, 'a') + secuencia + "z";
            const std::string texto =
                R"({"pantallas":[{"id":"p","elementos":[{"id":"e","tipo":"futuro","t":")" + cadena +
                R"("}]}]})";
            const bool valido = nlohmann::ordered_json::accept(texto);
            const auto leido = Diagrama::desdeTexto(QByteArray::fromStdString(texto));
            ASSERT_EQ(leido.ok(), valido)
                << relleno << " " << QByteArray::fromStdString(secuencia).toHex().data();
            if (valido)
                EXPECT_NE(leido->aTexto().indexOf(QByteArray::fromStdString(cadena)), -1);
        }
        // Cortada por el final del texto.
        const std::string cortado = R"({"t":"abc)" + secuencia;
        EXPECT_FALSE(Diagrama::desdeTexto(QByteArray::fromStdString(cortado)).ok());
    }
}

// Un control ajeno repetido vale como el último, por los dos caminos (el último aquí no es válido).
TEST(Diagrama, ControlAjenoRepetidoValeElUltimo)
{
    const std::string texto = R"({"controlesAjenos":{"d1":{"cloud":"a"},"d2":{"cloud":"b"},"d1":{}}})";
    const auto porTexto = Diagrama::desdeTexto(QByteArray::fromStdString(texto));
    ASSERT_TRUE(porTexto.ok());
    EXPECT_EQ(porTexto->aTexto().toStdString(),
              Diagrama::desdeJson(UtilDiagrama::json(texto)).aJson().dump());
    EXPECT_EQ(porTexto->aTexto().indexOf("\"d1\""), -1);
    EXPECT_NE(porTexto->aTexto().indexOf("\"d2\""), -1);
}

// Un cero con exponente grande (RapidJSON 1.1 lo llevaba a un clz de cero) se lee como cero por los
// dos caminos.
TEST(Diagrama, CeroConExponenteSeLeeComoCero)
{
    const std::string texto =
        R"({"pantallas":[{"id":"p","elementos":[{"id":"t","tipo":"texto","marco":{"x":0e308,"y":-0.00E-400,"ancho":5e-1}}]}]})";
    const auto porTexto = Diagrama::desdeTexto(QByteArray::fromStdString(texto));
    ASSERT_TRUE(porTexto.ok());
    EXPECT_EQ(porTexto->aTexto().toStdString(),
              Diagrama::desdeJson(UtilDiagrama::json(texto)).aJson().dump());
    const Marco& m = porTexto->pantallas().first().elementos().first()->comun().marco;
    EXPECT_EQ(m.x(), 0.0);
    EXPECT_EQ(m.y(), 0.0);
    EXPECT_FALSE(Diagrama::desdeTexto(QByteArrayLiteral(R"({"a":0e5)")).ok());
}

// Los números de muchas cifras se leen como por el árbol; los de 20 cifras que empiezan por las de 2^64 - 1
// y siguen con un 5 o más desbordaban la mantisa de RapidJSON a cero (un clz de cero, no definido: lo ve
// la construcción con sanitizadores).
TEST(Diagrama, NumerosDeMuchasCifrasComoPorElArbol)
{
    for (const char* numero :
         {"1844674407370955161551616", "18446744073709551615.5", "-18446744073709551615.9e-3",
          "12345678901234567890123", "0.000000000000000000001234567890123456789", "9223372036854775807",
          "18446744073709551615"}) {
        const std::string texto =
            R"({"pantallas":[{"id":"p","elementos":[{"id":"t","tipo":"texto","marco":{"x":)" +
            std::string(numero) + R"(}},{"id":"u","tipo":"futuro","n":)" + numero + "}]}]}";
        const auto porTexto = Diagrama::desdeTexto(QByteArray::fromStdString(texto));
        ASSERT_TRUE(porTexto.ok()) << numero;
        EXPECT_EQ(porTexto->aTexto().toStdString(),
                  Diagrama::desdeJson(UtilDiagrama::json(texto)).aJson().dump())
            << numero;
    }
}

// Un real fuera de rango no es JSON para nlohmann (RapidJSON lo leía como infinito, que se guardaba como
// null); uno grande pero dentro de rango se lee igual por los dos caminos.
TEST(Diagrama, RealFueraDeRangoEsUnError)
{
    EXPECT_FALSE(
        Diagrama::desdeTexto(QByteArrayLiteral(R"({"pantallas":[{"elementos":[{"":[[2e308]]}]}]})")).ok());
    EXPECT_FALSE(
        Diagrama::desdeTexto(QByteArray::fromStdString(R"({"a":1)" + std::string(400, '0') + "}")).ok());
    // Detrás de cadenas con comillas y barras escapadas: el número sigue fuera de ellas.
    EXPECT_FALSE(Diagrama::desdeTexto(QByteArrayLiteral(R"({"n\"a\\":"x\\\"\\","v":2e308})")).ok());
    const std::string grande = R"({"pantallas":[{"id":"p","elementos":[{"id":"e","tipo":"futuro","v":1)" +
                               std::string(300, '0') + "}]}]}";
    const auto porTexto = Diagrama::desdeTexto(QByteArray::fromStdString(grande));
    ASSERT_TRUE(porTexto.ok());
    EXPECT_EQ(porTexto->aTexto().toStdString(),
              Diagrama::desdeJson(UtilDiagrama::json(grande)).aJson().dump());
}

} // namespace
