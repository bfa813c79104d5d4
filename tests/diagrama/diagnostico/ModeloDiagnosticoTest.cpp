// Las fichas de diagnóstico y su JSON: la ida y vuelta guarda la forma de los números y las claves ajenas en
// su orden; los lectores descartan lo que no entienden y solo falla un id de fila que no es número ni null;
// los textos de valores, límites y cambios.

#include "Diagrama/Diagnostico/ModeloDiagnostico.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace ModeloDiagnosticoTestInterno {

const char* const reglaCompleta = R"({
  "id": "r1", "titulo": "Seguramente caudal bajo", "certeza": "seguro", "gravedad": "critico",
  "causa": "Filtro sucio",
  "soluciones": ["Limpiar el filtro",
                 {"texto": "", "cambio": {"library_parameter": 12, "nombre": "AL04", "unidad": "s",
                                          "opciones": [{"valor": 1, "etiqueta": "Sí"}], "valor": 2.5,
                                          "nota": "ajena"}}],
  "modo": "alguna",
  "condiciones": [
    {"tipo": "parametro", "library_parameter": 7, "nombre": "Caudal", "unidad": "m³/h", "operador": "entre",
     "valor": 15, "valor2": 1.5, "ventana": 60, "color": "rojo"},
    {"tipo": "alarma", "library_parameter": 8, "nombre": "Congelación", "minutos": 10, "ventana": 120}
  ],
  "activa": false,
  "autor": {"x": 1}, "orden": 3
})";

TEST(ModeloDiagnostico, LaIdaYVueltaGuardaNumerosYClavesAjenasEnSuOrden)
{
    const Json entrada = Json::parse(reglaCompleta);
    const auto regla = ReglaDiagnostico::fromJson(entrada);
    ASSERT_TRUE(regla);
    EXPECT_FALSE(regla->activa);
    EXPECT_EQ(regla->certeza, CertezaDiagnostico::seguro);
    EXPECT_EQ(regla->gravedad, GravedadDiagnostico::critico);
    EXPECT_EQ(regla->modo, ModoCondiciones::alguna);
    ASSERT_EQ(regla->condiciones.size(), 2);
    EXPECT_EQ(regla->condiciones[0].operador, OperadorRegla::entre);
    ASSERT_EQ(regla->soluciones.size(), 2);
    ASSERT_TRUE(regla->soluciones[1].cambio);
    EXPECT_EQ(regla->soluciones[1].cambio->valor, Numero::real(2.5));
    // El texto escrito es el mismo que el leído: mismo orden de claves, 15 sigue siendo 15 y 2.5 sigue
    // siendo 2.5, y lo ajeno va detrás de lo propio.
    EXPECT_EQ(regla->toJson().dump(), entrada.dump());
    EXPECT_EQ(ReglaDiagnostico::fromJson(regla->toJson()), regla);
}

TEST(ModeloDiagnostico, LaFilaSeEscribeEnSuOrdenSinIdYSeLeeIgual)
{
    FichaDiagnostico f;
    f.id = 4;
    f.nombre = u"Enfriadora"_s;
    f.library = u"XR75CX"_s;
    f.referenciaControlUuid = u"ctrl-1"_s;
    f.reglas = {*ReglaDiagnostico::fromJson(Json::parse(reglaCompleta))};
    const Json fila = f.aFila();
    EXPECT_TRUE(fila["referencia_cloud_uuid"].is_null());
    EXPECT_FALSE(fila.contains("id"));
    ASSERT_EQ(fila["reglas"].size(), 1u);
    EXPECT_EQ(fila["reglas"][0].dump(), Json::parse(reglaCompleta).dump());
    const std::vector<std::string> claves = {"nombre", "library", "referencia_cloud_uuid",
                                             "referencia_control_uuid", "reglas"};
    std::vector<std::string> vistas;
    for (auto it = fila.begin(); it != fila.end(); ++it)
        vistas.push_back(it.key());
    EXPECT_EQ(vistas, claves);
    Json conId = fila;
    conId["id"] = 4.9;
    const auto leida = FichaDiagnostico::desdeFila(conId);
    ASSERT_TRUE(leida);
    EXPECT_EQ(leida->id, 4);
    EXPECT_EQ(leida->reglas, f.reglas);
    EXPECT_EQ(leida->referenciaControlUuid, f.referenciaControlUuid);
    EXPECT_FALSE(leida->referenciaCloudUuid);
}

TEST(ModeloDiagnostico, FilasQueNoSonFichaYElUnicoFallo)
{
    EXPECT_FALSE(FichaDiagnostico::desdeFila(Json::parse(R"({"id": 1, "library": ""})")));
    EXPECT_FALSE(FichaDiagnostico::desdeFila(Json::parse(R"({"id": 1, "nombre": "x"})")));
    const auto sinNombre = FichaDiagnostico::desdeFila(
        Json::parse(R"({"id": null, "library": "M", "reglas": [1, {"id": "a"}, "x"]})"));
    ASSERT_TRUE(sinNombre);
    EXPECT_EQ(sinNombre->nombre, u"Sin nombre"_s);
    EXPECT_FALSE(sinNombre->id);
    EXPECT_EQ(sinNombre->reglas.size(), 1);
    EXPECT_TRUE(FichaDiagnostico::desdeFila(Json::parse(R"({"library": "M", "reglas": {"a": 1}})"))
                    ->reglas.isEmpty());
    EXPECT_THROW(FichaDiagnostico::desdeFila(Json::parse(R"({"id": "7", "library": "M"})")),
                 std::invalid_argument);
}

struct CasoLectura
{
    const char* nombre;
    const char* json;
    std::function<void(const ReglaDiagnostico&)> comprobar;
};

class LecturaRegla : public ::testing::TestWithParam<CasoLectura>
{
};

TEST_P(LecturaRegla, Caso)
{
    const auto r = ReglaDiagnostico::fromJson(Json::parse(GetParam().json));
    ASSERT_TRUE(r);
    GetParam().comprobar(*r);
}

const CasoLectura casosLectura[] = {
    {"ActivaSoloConElFalsoLiteral", R"({"activa": "false"})", [](const auto& r) { EXPECT_TRUE(r.activa); }},
    {"ActivaConCero", R"({"activa": 0})", [](const auto& r) { EXPECT_TRUE(r.activa); }},
    {"CertezaConMayusculaEsLaDePorDefecto", R"({"certeza": "Seguro", "gravedad": 2, "modo": "ALGUNA"})",
     [](const auto& r) {
         EXPECT_EQ(r.certeza, CertezaDiagnostico::probable);
         EXPECT_EQ(r.gravedad, GravedadDiagnostico::aviso);
         EXPECT_EQ(r.modo, ModoCondiciones::todas);
     }},
    {"SinIdUnoNuevoYTextosDeCualquierValor", R"({"titulo": 12, "causa": null})",
     [](const auto& r) {
         EXPECT_FALSE(r.id.isEmpty());
         EXPECT_EQ(r.titulo, u"12"_s);
         EXPECT_EQ(r.causa, QString());
     }},
    {"VentanaYMinutosAcotadosYTruncados",
     R"({"condiciones": [{"tipo": "alarma", "library_parameter": 3, "ventana": 5000, "minutos": 12.9},
                         {"library_parameter": 3.7, "ventana": -5, "operador": "Mayor", "valor": "4"}]})",
     [](const auto& r) {
         ASSERT_EQ(r.condiciones.size(), 2);
         EXPECT_EQ(r.condiciones[0].ventana, 2880);
         EXPECT_EQ(r.condiciones[0].minutos, 12);
         EXPECT_EQ(r.condiciones[1].libraryParameter, 3);
         EXPECT_EQ(r.condiciones[1].ventana, 0);
         EXPECT_EQ(r.condiciones[1].tipo, TipoCondicion::parametro);
         EXPECT_EQ(r.condiciones[1].operador, OperadorRegla::mayor);
         EXPECT_EQ(r.condiciones[1].valor, Numero::entero(0));
     }},
    // Lo de otro tipo no se escribe al guardar: tampoco se lee, y la ficha guardada es la leída.
    {"CadaTipoDeCondicionLeeSoloLoSuyo",
     R"({"condiciones": [{"tipo": "alarma", "library_parameter": 3, "operador": "menor", "valor": 3, "valor2": 4},
                         {"library_parameter": 4, "minutos": 9, "operador": "menor", "valor": 2}]})",
     [](const auto& r) {
         ASSERT_EQ(r.condiciones.size(), 2);
         EXPECT_EQ(r.condiciones[0].operador, OperadorRegla::mayor);
         EXPECT_EQ(r.condiciones[0].valor, Numero::entero(0));
         EXPECT_FALSE(r.condiciones[0].valor2);
         EXPECT_EQ(r.condiciones[1].minutos, 0);
         EXPECT_EQ(r.condiciones[1].operador, OperadorRegla::menor);
         EXPECT_EQ(r.condiciones[1].valor, Numero::entero(2));
         for (const CondicionDiagnostico& c : r.condiciones)
             EXPECT_EQ(CondicionDiagnostico::fromJson(c.toJson()), c);
     }},
    {"CondicionConParametroDeTextoSeDescarta",
     R"({"condiciones": [{"library_parameter": "7"}, {"library_parameter": 7}, "x"]})",
     [](const auto& r) {
         ASSERT_EQ(r.condiciones.size(), 1);
         EXPECT_EQ(r.condiciones[0].libraryParameter, 7);
     }},
    {"SolucionesEnBlancoFueraYCambioSinTextoDentro",
     R"({"soluciones": ["   ", "  Revisar ", {"texto": " "}, {"texto": "", "cambio": {"library_parameter": 1, "valor": 15}},
                       {"texto": "", "cambio": {"library_parameter": 1, "valor": "15"}}, 3]})",
     [](const auto& r) {
         ASSERT_EQ(r.soluciones.size(), 2);
         EXPECT_EQ(r.soluciones[0].texto, u"  Revisar "_s);
         EXPECT_FALSE(r.soluciones[0].cambio);
         ASSERT_TRUE(r.soluciones[1].cambio);
         EXPECT_EQ(r.soluciones[1].texto, QString());
         EXPECT_EQ(r.soluciones[1].cambio->toJson().dump(),
                   R"({"library_parameter":1,"nombre":"","valor":15})");
     }},
    {"OpcionesSinValorNumericoOEtiquetaDeTextoFuera",
     R"({"condiciones": [{"library_parameter": 1, "opciones": [{"valor": 1, "etiqueta": "On"}, {"valor": "2", "etiqueta": "X"},
                          {"valor": 3, "etiqueta": 4}, 5, {"valor": 0.5, "etiqueta": "Medio"}]}]})",
     [](const auto& r) {
         ASSERT_EQ(r.condiciones[0].opciones.size(), 2);
         EXPECT_EQ(r.condiciones[0].opciones[1].etiqueta, u"Medio"_s);
         EXPECT_EQ(r.condiciones[0].opciones[1].valor, Numero::real(0.5));
     }},
};

INSTANTIATE_TEST_SUITE_P(ModeloDiagnostico, LecturaRegla, ::testing::ValuesIn(casosLectura),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST(ModeloDiagnostico, LoQueNoEsObjetoNoEsRegla)
{
    for (const char* j : {"[]", "3", "\"r\"", "null"})
        EXPECT_FALSE(ReglaDiagnostico::fromJson(Json::parse(j))) << j;
}

TEST(ModeloDiagnostico, LaEscrituraDeCadaTipoDeCondicionPierdeLoQueNoEsSuyo)
{
    CondicionDiagnostico alarma;
    alarma.tipo = TipoCondicion::alarma;
    alarma.libraryParameter = 5;
    alarma.operador = OperadorRegla::menor;
    alarma.valor = Numero::entero(3);
    alarma.valor2 = Numero::entero(4);
    alarma.minutos = 10;
    EXPECT_EQ(alarma.toJson().dump(), R"({"tipo":"alarma","library_parameter":5,"nombre":"","minutos":10})");
    const auto leida = CondicionDiagnostico::fromJson(alarma.toJson());
    EXPECT_EQ(leida->operador, OperadorRegla::mayor);
    EXPECT_EQ(leida->valor, Numero::entero(0));
    EXPECT_FALSE(leida->valor2);

    CondicionDiagnostico parametro;
    parametro.libraryParameter = 6;
    parametro.minutos = 10;
    parametro.ventana = 60;
    parametro.valor = Numero::real(2.5);
    EXPECT_EQ(
        parametro.toJson().dump(),
        R"({"tipo":"parametro","library_parameter":6,"nombre":"","operador":"mayor","valor":2.5,"ventana":60})");
}

TEST(ModeloDiagnostico, TextosDeValoresLimitesYCambios)
{
    const OpcionesDiagnostico opciones = {{Numero::entero(1), u"Marcha"_s}, {Numero::entero(0), u"Paro"_s}};
    EXPECT_EQ(textoValorDiagnostico(0.9995, opciones, u"x"_s), u"Marcha"_s);
    EXPECT_EQ(textoValorDiagnostico(0.998, opciones, {}), u"1"_s);
    EXPECT_EQ(textoValorDiagnostico(47, {}, u"°C"_s), u"47 °C"_s);
    EXPECT_EQ(textoValorDiagnostico(3.14159, {}, {}), u"3.14"_s);

    CondicionDiagnostico c;
    c.operador = OperadorRegla::entre;
    c.valor = Numero::entero(2);
    c.unidad = u"bar"_s;
    EXPECT_EQ(c.limite(), u"entre 2 y 2"_s);
    c.valor2 = Numero::real(4.5);
    EXPECT_EQ(c.limite(), u"entre 2 y 4.5"_s);
    c.operador = OperadorRegla::menorIgual;
    c.opciones = {{Numero::entero(2), u"Alto"_s}};
    EXPECT_EQ(c.limite(), u"≤ Alto"_s);

    CambioConfiguracion cambio;
    cambio.unidad = u"s"_s;
    cambio.valor = Numero::entero(15);
    EXPECT_EQ(cambio.descripcion(), u"Poner el parámetro en 15 s"_s);
    cambio.nombre = u"AL04"_s;
    EXPECT_EQ(cambio.conValor(Numero::real(2.5)).descripcion(), u"Poner AL04 en 2.5 s"_s);
    EXPECT_EQ(cambio.conValor(Numero::real(2.5)).toJson().dump(),
              R"({"library_parameter":0,"nombre":"AL04","unidad":"s","valor":2.5})");
}

} // namespace ModeloDiagnosticoTestInterno
