// Textos de valores, de recuentos de alarmas y de la insignia de confirmación; estados de un calculado;
// la escala de un pulsable y las duraciones de entrada y salida de una pantalla.

#include "Diagrama/Escena/PulsableDiagrama.h"
#include "Diagrama/Formulas/TextoValorParametro.h"
#include "Vivo/Visor/CalculadoVivo.h"
#include "Vivo/Visor/DuracionesPantalla.h"
#include "Vivo/Visor/IndicadorConfirmacion.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace TextosVisorTestInterno {

struct CasoTexto
{
    const char* nombre;
    std::optional<double> valor;
    bool conUnidad;
    std::optional<int> decimales;
    QString esperado;
};

class TextoValorParametroTest : public ::testing::TestWithParam<CasoTexto>
{
};

ParametroControl temperatura()
{
    ParametroControl p;
    p.id = 1;
    p.nombre = u"Temperatura"_s;
    p.unidad = u"°C"_s;
    p.metadatos = {MetadatoValorParametro{{7, 8}, u"Desescarche"_s}};
    return p;
}

TEST_P(TextoValorParametroTest, DaElTextoDelValor)
{
    const CasoTexto& c = GetParam();
    EXPECT_EQ(textoValorParametro(temperatura(), c.valor, c.conUnidad, c.decimales), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TextoValorParametroTest,
    ::testing::Values(CasoTexto{"sinValor", std::nullopt, true, 1, u"—"_s},
                      CasoTexto{"entero", 20, true, std::nullopt, u"20 °C"_s},
                      CasoTexto{"redondeaALaCentesima", 21.456, true, std::nullopt, u"21.46 °C"_s},
                      CasoTexto{"unDecimalSinCeros", 21.5, true, std::nullopt, u"21.5 °C"_s},
                      CasoTexto{"decimalesFijos", 21, true, 1, u"21.0 °C"_s},
                      CasoTexto{"sinUnidad", 21, false, std::nullopt, u"21"_s},
                      CasoTexto{"etiquetaSinUnidadNiDecimales", 8, true, 3, u"Desescarche"_s}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(TextoAlarmasActivasTest, CuentaEnSingularYPlural)
{
    EXPECT_EQ(textoAlarmasActivas(std::nullopt), std::nullopt);
    EXPECT_EQ(textoAlarmasActivas(0), u"Sin alarmas"_s);
    EXPECT_EQ(textoAlarmasActivas(1), u"1 alarma"_s);
    EXPECT_EQ(textoAlarmasActivas(2), u"2 alarmas"_s);
}

TEST(IndicadorConfirmacionTest, AyudaColorYToquePorFase)
{
    using namespace IndicadorConfirmacion;
    EXPECT_EQ(ayuda(FaseConfirmacion::pendiente, std::nullopt),
              u"Orden enviada. Esperando a que el equipo la aplique…"_s);
    EXPECT_EQ(ayuda(FaseConfirmacion::confirmada, std::nullopt), u"El equipo ha aplicado el cambio"_s);
    EXPECT_EQ(ayuda(FaseConfirmacion::noAplicada, std::nullopt),
              u"El equipo no ha aplicado el cambio. Pulsa para cerrar el aviso."_s);
    EXPECT_EQ(ayuda(FaseConfirmacion::noAplicada, u"20 °C"_s),
              u"El equipo no ha aplicado el cambio (sigue en 20 °C). Pulsa para cerrar el aviso."_s);
    EXPECT_EQ(ayuda(FaseConfirmacion::sinConfirmar, std::nullopt),
              u"No se ha podido confirmar que el equipo lo aplicara. Pulsa para cerrar el aviso."_s);
    EXPECT_EQ(color(FaseConfirmacion::pendiente), 0xFFF2A100u);
    EXPECT_EQ(color(FaseConfirmacion::noAplicada), 0xFFE65100u);
    EXPECT_FALSE(pulsable(FaseConfirmacion::pendiente));
    EXPECT_FALSE(pulsable(FaseConfirmacion::confirmada));
    EXPECT_TRUE(pulsable(FaseConfirmacion::noAplicada));
    EXPECT_TRUE(pulsable(FaseConfirmacion::sinConfirmar));
    // Latido: de 0.85 a 1.1 en 900 ms y vuelta.
    EXPECT_DOUBLE_EQ(latido(0), 0.85);
    EXPECT_DOUBLE_EQ(latido(900), 1.1);
    EXPECT_DOUBLE_EQ(latido(1800), 0.85);
    // Fuera del marco: 0.3 × s por arriba y por la derecha.
    EXPECT_EQ(caja(QSizeF(100, 40), 20), QRectF(94, -6, 12, 12));
}

TEST(CalculadoVivoTest, TextoPuntosOMarcador)
{
    using Forma = VistaValorViva::Forma;
    EXPECT_EQ(CalculadoVivo::estadoDe({std::nullopt, true, std::nullopt}).forma, Forma::puntos);
    const auto sinValor = CalculadoVivo::estadoDe({std::nullopt, false, std::nullopt});
    EXPECT_EQ(sinValor.forma, Forma::marcador);
    EXPECT_EQ(sinValor.texto, u"—"_s);
    const auto conTexto = CalculadoVivo::estadoDe({u"12.5 kW"_s, true, 12.5});
    EXPECT_EQ(conTexto.forma, Forma::valor);
    EXPECT_EQ(conTexto.texto, u"12.5 kW"_s);
    EXPECT_EQ(conTexto.valor, 12.5);
    // Un calculado nunca se atenúa ni lleva ayuda o insignia.
    EXPECT_EQ(conTexto.opacidad, 1.0);
    EXPECT_TRUE(conTexto.ayuda.isEmpty());
    EXPECT_FALSE(conTexto.confirmacion);
}

TEST(PulsableDiagramaTest, EncogeAlPulsarYCreceEncimaSalvoTarjetas)
{
    PulsableDiagrama boton;
    boton.fijarEncima(true, 0);
    EXPECT_DOUBLE_EQ(boton.escalaEn(140), 1.03);
    EXPECT_GT(boton.escalaEn(70), 1.0);
    EXPECT_LT(boton.escalaEn(70), 1.03);
    boton.fijarPulsado(true, 200);
    EXPECT_DOUBLE_EQ(boton.escalaEn(340), 0.95);
    boton.fijarPulsado(false, 400);
    boton.fijarEncima(false, 400);
    EXPECT_DOUBLE_EQ(boton.escalaEn(540), 1.0);

    PulsableDiagrama tarjeta(false);
    tarjeta.fijarEncima(true, 0);
    EXPECT_DOUBLE_EQ(tarjeta.escalaEn(500), 1.0);
    tarjeta.fijarPulsado(true, 500);
    EXPECT_DOUBLE_EQ(tarjeta.escalaEn(700), 0.95);
}

TEST(DuracionesPantallaTest, MayorRetrasoMasDuracionConElContenedorDeCadaHueco)
{
    const auto j = nlohmann::ordered_json::parse(R"({"id":"p","tamano":{"ancho":400,"alto":300},"elementos":[
      {"id":"t1","tipo":"texto","marco":{"x":0,"y":0,"ancho":10,"alto":10},
       "animEntrada":{"tipo":"fundido","velocidad":"normal","retrasoMs":2000},
       "animSalida":{"tipo":"fundido","velocidad":"rapida"}},
      {"id":"c","tipo":"contenedor","marco":{"x":0,"y":0,"ancho":100,"alto":100},
       "animSalida":{"tipo":"zoom","velocidad":"lenta","retrasoMs":100}},
      {"id":"t2","tipo":"texto","marco":{"x":0,"y":0,"ancho":10,"alto":10},"contenedor":"c","hueco":0,
       "animEntrada":{"tipo":"fundido","velocidad":"lenta","retrasoMs":5000}}]})");
    const PantallaDiagrama p = PantallaDiagrama::desdeJson(j);
    // El texto del hueco cuenta con la del contenedor (que no tiene entrada): 2000 + 500.
    EXPECT_EQ(duracionEntrada(p).count(), 2500);
    EXPECT_EQ(duracionSalida(p).count(), 100 + 900);
    EXPECT_EQ(duracionEntrada(PantallaDiagrama()).count(), 0);
}

} // namespace TextosVisorTestInterno
