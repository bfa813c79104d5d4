// Valores de portada: lectura y escritura de la columna, el texto de un número y el valor que se hace
// de un parámetro del cloud.

#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/ValorPortada.h"
#include "Dravium/ControlDravium.h"
#include "Dravium/ParametroControl.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/PildorasPortada.h"
#include "Vivo/Controles/Iconos/IconoParametroAnimado.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace ValorPortadaTestInterno {

// Checks a cover value along its whole path: read from a JSON array or built from a control's
// parameter, turned into text for a number, and shown as a pill in a column. The value never holds
// its own reading. The number is passed to texto(), or reaches the column in a map keyed by
// claveValor(). The pill tests build real widgets, so they need a running QApplication, and
// pending events must be processed before sizes are measured.
Json entrada(int parametro)
{
    return Json{{"controlUuid", "c1"}, {"parametroId", parametro}, {"nombre", "T"}};
}

TEST(ValorPortada, DeListaTomaLasCuatroPrimerasValidas)
{
    Json lista = Json::array();
    lista.push_back(entrada(1));
    // An empty controlUuid, and below it an id given as text, make an entry invalid. Neither uses
    // up one of the four places, so ids 1, 2, 3 and 4 come out, and 5 and 6 are left over.
    lista.push_back(Json{{"controlUuid", ""}, {"parametroId", 9}});
    lista.push_back(Json{{"controlUuid", "c1"}, {"parametroId", "7"}});
    for (int i = 2; i <= 6; ++i)
        lista.push_back(entrada(i));
    const auto valores = ValorPortada::deLista(lista);
    ASSERT_EQ(valores.size(), 4);
    EXPECT_EQ(valores[0].parametroId, 1);
    EXPECT_EQ(valores[3].parametroId, 4);
    // Json("[]") is a JSON string of two characters, not an empty array: input of the wrong type
    // gives an empty list instead of throwing.
    EXPECT_TRUE(ValorPortada::deLista(Json("[]")).isEmpty());
    EXPECT_TRUE(ValorPortada::deLista(Json(nullptr)).isEmpty());
}

TEST(ValorPortada, FromJsonTruncaYLeeLasEtiquetas)
{
    // Mixed types on purpose: 7.9 is cut to 7, a null name becomes empty and the number 3 becomes
    // the text "3". Of the five options, the one without "v" and the bare 4 are dropped, which
    // leaves the values 1, 0 and 2.
    const auto v = ValorPortada::fromJson(Json::parse(
        R"({"controlUuid": "c", "parametroId": 7.9, "nombre": null, "unidad": 3,
            "opciones": [{"v": 1, "e": "Marcha"}, {"e": "sin v"}, {"v": 0, "e": null}, {"v": 2, "e": 5}, 4],
            "icono": "temperatura", "iconoSugerido": 12})"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->parametroId, 7);
    EXPECT_EQ(v->nombre, QString());
    EXPECT_EQ(v->unidad, u"3"_s);
    ASSERT_EQ(v->opciones.size(), 3);
    EXPECT_EQ(v->opciones[1].second, QString());
    EXPECT_EQ(v->opciones[2].second, u"5"_s);
    EXPECT_EQ(v->icono, u"temperatura"_s);
    // Unlike the unit, a number here is not turned into text: the suggestion stays unset.
    EXPECT_FALSE(v->iconoSugerido);
    EXPECT_EQ(v->tipoIcono(), TipoIcono(TipoIcono::temperatura));
    // Without parametroId there is no value at all.
    EXPECT_FALSE(ValorPortada::fromJson(Json{{"controlUuid", "c"}}));
}

TEST(ValorPortada, ToJsonSinEtiquetasNiIconosYVuelta)
{
    ValorPortada v;
    v.controlUuid = u"c"_s;
    v.parametroId = 3;
    v.nombre = u"Aspiración"_s;
    const Json json = v.toJson();
    EXPECT_FALSE(json.contains("opciones"));
    EXPECT_FALSE(json.contains("icono"));
    EXPECT_FALSE(json.contains("iconoSugerido"));
    const auto leido = ValorPortada::fromJson(json);
    ASSERT_TRUE(leido);
    // The comparison goes through JSON, so it covers each written key, and in ordered_json their
    // order too.
    EXPECT_EQ(leido->toJson(), json);
}

TEST(ValorPortada, CopyWithSinIconoGana)
{
    ValorPortada v;
    v.controlUuid = u"c"_s;
    v.icono = u"bomba"_s;
    // The third argument clears the icon even when a new one is passed in the same call. With
    // nullopt and no flag, as in the last check, the current icon is kept.
    EXPECT_FALSE(v.copyWith(TipoIcono(TipoIcono::rele), std::nullopt, true).icono);
    EXPECT_EQ(v.copyWith(TipoIcono(TipoIcono::rele)).icono, u"rele"_s);
    EXPECT_EQ(v.copyWith(TipoIcono(TipoIcono::automatico)).icono, u"auto"_s);
    EXPECT_EQ(v.copyWith(std::nullopt, u"Otro"_s).nombre, u"Otro"_s);
    EXPECT_EQ(v.copyWith(std::nullopt, u"Otro"_s).icono, u"bomba"_s);
}

struct CasoTexto
{
    // nullopt means there is no reading and gives a dash, while 0.0 is a real reading.
    std::optional<double> numero;
    const char* unidad;
    const char* esperado;
};

class Texto : public ::testing::TestWithParam<CasoTexto>
{
};

TEST_P(Texto, ComaDecimalYUnidad)
{
    ValorPortada v;
    v.controlUuid = u"c"_s;
    v.unidad = QString::fromUtf8(GetParam().unidad);
    // A label replaces both number and unit, so 1.0 with "bar" gives "Marcha". An empty label does
    // not count: 0.0 still reads "0 bar".
    v.opciones = {{1.0, u"Marcha"_s}, {0.0, QString()}};
    EXPECT_EQ(v.texto(GetParam().numero), QString::fromUtf8(GetParam().esperado));
}

INSTANTIATE_TEST_SUITE_P(Casos, Texto,
                         ::testing::Values(CasoTexto{std::nullopt, "°C", "—"}, CasoTexto{20.0, "°C", "20 °C"},
                                           CasoTexto{20.456, "", "20,46"}, CasoTexto{0.005, "", "0,01"},
                                           CasoTexto{-0.005, "", "-0,01"}, CasoTexto{1.0, "bar", "Marcha"},
                                           CasoTexto{1.0 + 1e-10, "bar", "Marcha"},
                                           CasoTexto{0.0, "bar", "0 bar"}, CasoTexto{4.75, "bar", "4,75 bar"},
                                           CasoTexto{1500.0, "", "1500"}, CasoTexto{-3.75, "", "-3,75"},
                                           CasoTexto{0.33, "", "0,33"}, CasoTexto{20.5, "°C", "20,5 °C"},
                                           CasoTexto{-0.001, "", "0"}),
                         NombreCaso());

TEST(ValorPortada, DeParametro)
{
    ControlDravium control;
    control.uuid = u"ctrl"_s;
    control.nombre = u"Central"_s;
    ParametroControl p;
    p.id = 5;
    p.nombre = u"T1"_s;
    p.unidad = u"°C"_s;
    // One label covering two values yields a single option, with the first value, 0.0.
    p.metadatos = {{{0.0, 2.0}, u"Paro"_s}};
    const auto v = ValorPortada::deParametro(control, p);
    EXPECT_EQ(v.nombre, u"T1"_s);
    EXPECT_EQ(v.equipo, u"Central"_s);
    ASSERT_EQ(v.opciones.size(), 1);
    EXPECT_EQ(v.opciones[0].first, 0.0);
    // The icon worked out from the parameter is only a suggestion; icono stays free for an
    // explicit choice.
    EXPECT_FALSE(v.icono);
    EXPECT_TRUE(v.iconoSugerido);
    p.descripcion = u"Sonda"_s;
    // The description, once present, takes precedence over the name.
    EXPECT_EQ(ValorPortada::deParametro(control, p).nombre, u"Sonda"_s);
}

TEST(Pildoras, SinDatoYSoloSugeridoNoMuestraIcono)
{
    ValorPortada a;
    a.controlUuid = u"c"_s;
    a.parametroId = 1;
    a.icono = u"rele"_s;
    ValorPortada b = a;
    b.parametroId = 2;
    // The copy brought "rele" along; it must go so that b has nothing but a suggestion.
    b.icono.reset();
    b.iconoSugerido = u"bomba"_s;
    // Only a has a reading. The second pill is still created, but marked as having no data.
    ValoresPortada columna({a, b}, {{a.claveValor(), 3.0}}, true);
    ASSERT_EQ(columna.pildoras().size(), 2);
    EXPECT_EQ(columna.pildoras()[0]->texto(), u"3"_s);
    ASSERT_NE(columna.pildoras()[0]->icono(), nullptr);
    EXPECT_EQ(columna.pildoras()[0]->icono()->encendido(), true);
    EXPECT_TRUE(columna.pildoras()[1]->sinDato());
    EXPECT_EQ(columna.pildoras()[1]->icono(), nullptr);
    EXPECT_EQ(columna.pildoras()[1]->etiquetaNombre(), nullptr);
    // The same pill goes from on at 3 to off at 0.
    columna.setLecturas({{a.claveValor(), 0.0}});
    EXPECT_EQ(columna.pildoras()[0]->icono()->encendido(), false);
    EXPECT_EQ(ValoresPortada::duracionEntrada(3).count(), 590);
}

TEST(Pildoras, CreceConUnTextoMasLargoYAcortaConPuntosLoQuePasaDeSuMaximo)
{
    ValorPortada a;
    a.controlUuid = u"c"_s;
    a.parametroId = 1;
    ValoresPortada columna({a}, {{a.claveValor(), 1.0}}, false);
    columna.resize(400, 90);
    columna.show();
    QApplication::processEvents();
    // This pointer is used after each setLecturas, so the column has to update its pills in place;
    // rebuilding them would leave it dangling.
    PildoraValorPortada* pildora = columna.pildoras()[0];
    const EtiquetaAcortada* texto = pildora->etiquetaTexto();
    const auto cabeEntero = [&] {
        // Measures the full text, not the shortened one on screen, which would fit even when cut.
        return texto->fontMetrics().horizontalAdvance(texto->text()) <= texto->contentsRect().width();
    };
    EXPECT_TRUE(cabeEntero());
    // Una lectura más larga: la píldora crece hasta que cabe (se quedaba con el ancho de la primera).
    columna.setLecturas({{a.claveValor(), 123456.25}});
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(cabeEntero()) << texto->text().toStdString() << " en " << texto->contentsRect().width();
    EXPECT_EQ(texto->textoVisible(), texto->text());
    // Más larga que el máximo de la píldora: se ve acortada con puntos, y entera en el texto.
    columna.setLecturas({{a.claveValor(), -123456789012345.25}});
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_LE(texto->width(), PildoraValorPortada::anchoMaximo);
    EXPECT_EQ(texto->text(), pildora->texto());
    EXPECT_TRUE(texto->textoVisible().endsWith(u'…')) << texto->textoVisible().toStdString();
}

TEST(Pildoras, DialogoListaElSugeridoPrimero)
{
    EXPECT_EQ(tiposDialogoIcono(std::nullopt).size(), 30);
    const auto conSugerido = tiposDialogoIcono(TipoIcono(TipoIcono::bomba));
    // Still 30: the suggested type moves to the front and is not listed twice.
    ASSERT_EQ(conSugerido.size(), 30);
    EXPECT_EQ(conSugerido[0], TipoIcono(TipoIcono::bomba));
    EXPECT_EQ(conSugerido[1], TipoIcono(TipoIcono::temperatura));
    EXPECT_EQ(etiquetaTipoIcono(TipoIcono::automatico), u"Automático"_s);
    EXPECT_EQ(etiquetaTipoIcono(TipoIcono::generico), u"Genérico"_s);
}

} // namespace ValorPortadaTestInterno
