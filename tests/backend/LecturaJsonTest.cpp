// La lectura rápida de JSON da exactamente lo que da nlohmann: mismos valores, mismos tipos de número,
// mismo orden de claves, y rechaza lo mismo.

#include "Plataforma/Backend/LecturaJson.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <string>

namespace LecturaJsonTest {

struct CasoLectura
{
    const char* nombre;
    std::string texto;
};

inline void PrintTo(const CasoLectura& c, std::ostream* os)
{
    *os << c.nombre;
}

std::string anidado(int niveles)
{
    return std::string(static_cast<std::size_t>(niveles), '[') +
           std::string(static_cast<std::size_t>(niveles), ']');
}

} // namespace LecturaJsonTest

using LecturaJsonTest::CasoLectura;

class LecturaJsonIgualQueNlohmann : public testing::TestWithParam<CasoLectura>
{
};

TEST_P(LecturaJsonIgualQueNlohmann, MismoResultado)
{
    const auto& texto = GetParam().texto;
    const auto esperado = nlohmann::ordered_json::parse(texto, nullptr, false);
    const auto leido = LecturaJson::leer(texto.data(), texto.size());
    ASSERT_EQ(leido.is_discarded(), esperado.is_discarded());
    if (esperado.is_discarded())
        return;
    // dump distingue 3 de 3.0 y el orden de las claves.
    EXPECT_EQ(leido.dump(), esperado.dump());
    EXPECT_EQ(leido.type(), esperado.type());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LecturaJsonIgualQueNlohmann,
    testing::Values(
        CasoLectura{"Filas",
                    R"([{"id":1,"nombre":"Instalación 1","valor":1.5,"activo":true,"datos":{"n":1,"x":null}},
                                 {"id":2,"nombre":"","valor":-2,"activo":false,"datos":{}}])"},
        CasoLectura{"ClaveRepetidaGanaLaUltimaEnSuSitio", R"({"a":1,"b":2,"a":{"c":3},"b":[4]})"},
        CasoLectura{"Escalares", R"([true,false,null,"x",0,-0,0.0,-0.0,1E2,1e-2,2.50])"},
        CasoLectura{"EnterosEnLosBordes",
                    R"([18446744073709551615,18446744073709551616,-9223372036854775808,-9223372036854775809,
                        123456789012345678901234567890,9223372036854775807])"},
        CasoLectura{"RealesFueraDeRango", R"([1e400])"},
        CasoLectura{"RealQueSeQuedaEnCero", R"([1e-400,-1e-400])"},
        CasoLectura{"RealesExactos",
                    R"([0.1,2.2250738585072014e-308,1.7976931348623157e308,5e-324,0.30000000000000004])"},
        CasoLectura{"Escapes", R"(["\"\\\/\b\f\n\r\t","\u00e9\u4e2d","\ud83d\ude00","\u0000a"])"},
        CasoLectura{"SustitutoBajoSuelto", R"(["\udc00"])"},
        CasoLectura{"SustitutoAltoSuelto", R"(["\ud800x"])"},
        CasoLectura{"BarraEscapadaAntesDeU", R"(["\\udc00"])"},
        CasoLectura{"ClaveConSustitutoSuelto", R"({"\udfff":1})"}, CasoLectura{"Utf8Valido", "[\"ñ 中 😀\"]"},
        CasoLectura{"Utf8Cortado", "[\"\xC3\"]"}, CasoLectura{"Utf8LargoDeMas", "[\"\xC0\xAF\"]"},
        // Cortados al final del texto: la validación en el sitio leía y copiaba más allá de la copia.
        CasoLectura{"Utf8CortadoAlFinal", "\"\xF0"}, CasoLectura{"Utf8CortadoAlFinalEnLista", "[\"a\xE2\x82"},
        CasoLectura{"Utf8CortadoAlFinalEnClave", "{\"\xF4"},
        CasoLectura{"Utf8Sustituto", "[\"\xED\xA0\x80\"]"},
        CasoLectura{"Utf8MasAllaDelMaximo", "[\"\xF4\x90\x80\x80\"]"},
        CasoLectura{"ControlSinEscapar", "[\"a\x01\"]"},
        CasoLectura{"ByteNuloTrasElValor", std::string("[1]\0[2]", 7)},
        CasoLectura{"ByteNuloEnCadena", std::string("[\"a\0b\"]", 7)},
        CasoLectura{"ConBom", "\xEF\xBB\xBF[1]"}, CasoLectura{"Vacio", ""},
        CasoLectura{"SoloBlancos", " \n\t\r "}, CasoLectura{"ConBlancos", " \n{ \"a\" :\t[ 1 , 2 ] }\r\n"},
        CasoLectura{"ComaFinal", "[1,]"}, CasoLectura{"ComaFinalEnObjeto", R"({"a":1,})"},
        CasoLectura{"RestoTrasElValor", "[1] 2"}, CasoLectura{"Comentario", "// c\n[1]"},
        CasoLectura{"NaN", "[NaN]"}, CasoLectura{"CeroALaIzquierda", "[01]"},
        CasoLectura{"PuntoSinDecimales", "[1.]"}, CasoLectura{"ClaveSinComillas", "{a:1}"},
        CasoLectura{"ProfundoEnElLimite", LecturaJsonTest::anidado(256)},
        CasoLectura{"ProfundoTrasElLimite", "[{\"a\":" + LecturaJsonTest::anidado(256) + "}]"},
        CasoLectura{"Profundo", LecturaJsonTest::anidado(20000)}, CasoLectura{"SinCerrar", "[{\"a\":[1,2"}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct CasoAnidamiento
{
    const char* texto;
    int limite;
    bool cabe;
};

class AnidamientoJson : public testing::TestWithParam<CasoAnidamiento>
{
};

TEST_P(AnidamientoJson, CuentaLosNivelesDeObjetosYListas)
{
    const auto& c = GetParam();
    EXPECT_EQ(LecturaJson::anidamientoHasta(nlohmann::ordered_json::parse(c.texto), c.limite), c.cabe)
        << c.texto;
}

INSTANTIATE_TEST_SUITE_P(Casos, AnidamientoJson,
                         testing::Values(CasoAnidamiento{"1", 0, true}, CasoAnidamiento{"[]", 0, false},
                                         CasoAnidamiento{"[]", 1, true},
                                         CasoAnidamiento{"[1,{\"a\":[2]}]", 2, false},
                                         CasoAnidamiento{"[1,{\"a\":[2]}]", 3, true},
                                         CasoAnidamiento{"{\"a\":1,\"b\":{}}", 2, true}),
                         NombreCaso());

TEST(AnidamientoJson, UnAnidamientoHondoSeMideSinAgotarLaPila)
{
    const std::string texto = LecturaJsonTest::anidado(20000);
    const auto json = LecturaJson::leer(texto.data(), texto.size());
    ASSERT_TRUE(json.is_array());
    EXPECT_FALSE(LecturaJson::anidamientoHasta(json, LecturaJson::anidamientoEscribible));
    EXPECT_TRUE(LecturaJson::anidamientoHasta(json, 20000));
    EXPECT_EQ(LecturaJson::profundidadMaxima(texto.data(), texto.size()), 20000u);
}

// Los corchetes de las cadenas no cuentan, tampoco tras una comilla escapada, y una barra escapada no
// escapa la comilla que la sigue: en cualquier posición de la cadena (las cadenas se saltan por bloques de
// 16 bytes).
TEST(AnidamientoJson, LasCadenasNoCuentanEnNingunaPosicion)
{
    for (std::size_t relleno = 0; relleno < 40; ++relleno) {
        const std::string a(relleno, 'a');
        const std::string comillaEscapada = "[\"" + a + "\\\"[{\",[[1]]]";
        EXPECT_EQ(LecturaJson::profundidadMaxima(comillaEscapada.data(), comillaEscapada.size()), 3u)
            << relleno;
        const std::string barraEscapada = "[\"" + a + "\\\\\",[[[0]]]]";
        EXPECT_EQ(LecturaJson::profundidadMaxima(barraEscapada.data(), barraEscapada.size()), 4u) << relleno;
        const std::string sinCerrar = "[[\"" + a + "[[[[\\";
        EXPECT_EQ(LecturaJson::profundidadMaxima(sinCerrar.data(), sinCerrar.size()), 2u) << relleno;
    }
}

// Unos 300 KB anidados con una clave detrás: nlohmann agotaría la pila al leerlo (copia el valor hondo
// cuando el objeto crece); se descarta.
TEST(AnidamientoJson, MasAllaDelLimiteSeDescarta)
{
    const std::string texto = "{\"data\":" + LecturaJsonTest::anidado(150000) + ",\"value\":\"[[{\"}";
    EXPECT_EQ(LecturaJson::profundidadMaxima(texto.data(), texto.size()), 150001u);
    EXPECT_TRUE(LecturaJson::leer(texto.data(), texto.size()).is_discarded());
    const std::string enCadena = "[\"" + std::string(30000, '[') + "\"]";
    EXPECT_EQ(LecturaJson::leer(enCadena.data(), enCadena.size()), nlohmann::ordered_json::parse(enCadena));
}

// Los límites de entrada: un nivel o un byte de más se rechaza con el motivo, antes de leer.
TEST(LimitesEntrada, RechazaLoQuePasaDeLosLimitesConElMotivo)
{
    const std::string justo = LecturaJsonTest::anidado(LecturaJson::anidamientoEntrada);
    std::string error;
    EXPECT_TRUE(LecturaJson::leerEntrada(justo.data(), justo.size(), &error).is_array());
    const std::string hondo = "{\"a\":" + LecturaJsonTest::anidado(65000) + "}";
    EXPECT_TRUE(LecturaJson::leerEntrada(hondo.data(), hondo.size(), &error).is_discarded());
    EXPECT_EQ(error, "El JSON anida más de 512 niveles");
    const std::string largo = "\"" + std::string(LecturaJson::tamanoEntrada, 'a') + "\"";
    EXPECT_FALSE(LecturaJson::dentroDeLimites(largo.data(), largo.size(), &error));
    EXPECT_EQ(error, "El JSON ocupa " + std::to_string(largo.size()) + " bytes; el límite es " +
                         std::to_string(LecturaJson::tamanoEntrada));
    EXPECT_TRUE(LecturaJson::leerEntrada("[1,", 3, &error).is_discarded());
    EXPECT_EQ(error, "El texto no es JSON válido");
}
