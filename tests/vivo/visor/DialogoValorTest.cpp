// El diálogo del valor de un parámetro: lectura del campo, opciones de las etiquetas, paso y barra, la
// repetición al mantener los botones en el reloj simulado y los errores que no lo cierran.

#include "Vivo/Visor/DialogoValor.h"
#include "Vivo/Visor/PiezasDialogoValor.h"

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <nlohmann/json.hpp>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace DialogoValorTestInterno {

// Como la lee el cliente del cloud: los límites conservan su forma escrita.
ParametroControl consigna(std::optional<double> minimo = 0, std::optional<double> maximo = 30,
                          std::optional<double> valor = 20)
{
    nlohmann::ordered_json j = {
        {"id", 5}, {"name", "Consigna"}, {"system_category", "SET_POINT"}, {"display", {{"unit", "°C"}}}};
    const auto numero = [](double v) {
        return v == std::trunc(v) ? nlohmann::ordered_json(static_cast<qint64>(v))
                                  : nlohmann::ordered_json(v);
    };
    if (minimo)
        j["protocol"]["minvalue"] = numero(*minimo);
    if (maximo)
        j["protocol"]["maxvalue"] = numero(*maximo);
    j["status"]["value"] = valor ? numero(*valor) : nlohmann::ordered_json();
    return *ParametroControl::desdeJson(j);
}

struct CasoCampo
{
    const char* texto;
    std::optional<double> valor;
};

class LecturaCampo : public ::testing::TestWithParam<CasoCampo>
{
};

TEST_P(LecturaCampo, ComaComoPuntoYNadaSiNoEsUnNumero)
{
    EXPECT_EQ(leerCampoValor(QString::fromUtf8(GetParam().texto)), GetParam().valor);
}

INSTANTIATE_TEST_SUITE_P(Casos, LecturaCampo,
                         ::testing::Values(CasoCampo{"21,5", 21.5}, CasoCampo{" 7 ", 7.0},
                                           CasoCampo{"-3.25", -3.25}, CasoCampo{"", std::nullopt},
                                           CasoCampo{"  ", std::nullopt}, CasoCampo{"1,2,3", std::nullopt},
                                           CasoCampo{"-", std::nullopt}, CasoCampo{"abc", std::nullopt}),
                         NombreCaso());

TEST(DialogoValor, OpcionesDeLasEtiquetasDentroDelRangoYSinRepetir)
{
    ParametroControl p = consigna(0, 2, 1);
    p.metadatos = {{{0}, u"Paro"_s}, {{1, 5}, u"Marcha"_s}, {{1}, u"Otra marcha"_s}, {{7}, u"Fuera"_s}};
    const auto opciones = opcionesDeParametro(p);
    ASSERT_EQ(opciones.size(), 2);
    EXPECT_EQ(opciones[0], (std::pair<double, QString>{0, u"Paro"_s}));
    EXPECT_EQ(opciones[1], (std::pair<double, QString>{1, u"Marcha"_s}));
    DialogoValor conOpciones(u"Estado"_s, u"Central"_s, p, std::nullopt);
    EXPECT_TRUE(conOpciones.esDeOpciones());
    EXPECT_EQ(conOpciones.campo(), nullptr);

    // Una sola etiqueta: diálogo de número.
    p.metadatos = {{{0}, u"Paro"_s}};
    DialogoValor numero(u"Estado"_s, u"Central"_s, p, std::nullopt);
    EXPECT_FALSE(numero.esDeOpciones());
    ASSERT_NE(numero.campo(), nullptr);

    // Una opción sin elegir no vale: "Elige una opción".
    p = consigna(0, 2, std::nullopt);
    p.metadatos = {{{0}, u"Paro"_s}, {{1}, u"Marcha"_s}};
    DialogoValor sinElegir(u"Estado"_s, u"Central"_s, p, std::nullopt);
    sinElegir.aceptar();
    EXPECT_EQ(sinElegir.error(), u"Elige una opción"_s);
    EXPECT_EQ(sinElegir.fallos(), 1);
    sinElegir.elegir(1);
    EXPECT_FALSE(sinElegir.error());
    EXPECT_EQ(sinElegir.textoNuevo(), u"Marcha"_s);
}

TEST(DialogoValor, PasoYDivisionesDeLaBarra)
{
    EXPECT_EQ(pasoDeDecimales(std::nullopt), 1);
    EXPECT_EQ(pasoDeDecimales(0), 1);
    EXPECT_DOUBLE_EQ(pasoDeDecimales(2), 0.01);
    EXPECT_EQ(divisionesBarra(consigna(5, 30), 0.1), 250);
    EXPECT_EQ(divisionesBarra(consigna(0, 100000), 1), std::nullopt);
    EXPECT_EQ(divisionesBarra(consigna(std::nullopt, 30), 1), std::nullopt);

    // Barra continua: las posiciones se redondean igual al paso.
    DialogoValor d(u"Consigna"_s, u"Central"_s, consigna(0, 100000, 10), std::nullopt);
    ASSERT_NE(d.barra(), nullptr);
    d.barra()->setValue(d.barra()->maximum() / 3);
    const auto v = leerCampoValor(d.campo()->text());
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, std::round(*v));
    EXPECT_EQ(*v, 33333);

    DialogoValor dos(u"Consigna"_s, u"Central"_s, consigna(0, 30, 20), 2);
    EXPECT_EQ(dos.campo()->text(), u"20.00"_s);
    dos.pulsarPaso(1);
    dos.soltarPaso();
    EXPECT_EQ(dos.campo()->text(), u"20.01"_s);
}

TEST(DialogoValor, MantenerElBotonRepiteA450YLuegoCada70SinPasarDelMaximo)
{
    RelojFalso reloj;
    DialogoValor d(u"Consigna"_s, u"Central"_s, consigna(0, 21.5, 20), 1);
    d.pulsarPaso(1);
    EXPECT_EQ(d.campo()->text(), u"20.1"_s);
    reloj.avanzar(449ms);
    EXPECT_EQ(d.campo()->text(), u"20.1"_s);
    reloj.avanzar(1ms);
    EXPECT_EQ(d.campo()->text(), u"20.2"_s);
    reloj.avanzar(70ms);
    EXPECT_EQ(d.campo()->text(), u"20.3"_s);
    reloj.avanzar(70ms * 20);
    EXPECT_EQ(d.campo()->text(), u"21.5"_s);
    d.soltarPaso();
    reloj.avanzar(1s);
    EXPECT_EQ(d.campo()->text(), u"21.5"_s);

    // Soltar antes de 380 ms: exactamente un paso.
    d.campo()->setText(u"10"_s);
    d.pulsarPaso(-1);
    reloj.avanzar(379ms);
    d.soltarPaso();
    reloj.avanzar(2s);
    EXPECT_EQ(d.campo()->text(), u"9.9"_s);
}

TEST(DialogoValor, ErroresQueNoCierranYLetrasQueNoEntran)
{
    RelojFalso reloj;
    DialogoValor d(u"Consigna"_s, u"Central"_s, consigna(0, 30, 20), std::nullopt);
    UtilWidgets::mostrar(&d);
    d.campo()->clear();
    UtilWidgets::teclear(d.campo(), u"2a1,5"_s);
    EXPECT_EQ(d.campo()->text(), u"21,5"_s);
    EXPECT_EQ(d.textoNuevo(), u"21.5 °C"_s);
    d.campo()->clear();
    d.aceptar();
    EXPECT_EQ(d.error(), u"Escribe un número válido"_s);
    d.campo()->setText(u"31"_s);
    d.aceptar();
    EXPECT_EQ(d.error(), u"Fuera de rango. Rango permitido: 0 – 30 °C"_s);
    EXPECT_EQ(d.fallos(), 2);
    EXPECT_FALSE(d.textoNuevo());
    // Escribir borra el error; el mismo valor de ahora no es "Nuevo".
    d.campo()->clear();
    UtilWidgets::teclear(d.campo(), u"20"_s);
    EXPECT_FALSE(d.error());
    EXPECT_FALSE(d.textoNuevo());

    // Con un solo límite conocido también se rechaza lo que lo pasa.
    DialogoValor soloMaximo(u"Límite"_s, u"Central"_s, consigna(std::nullopt, 50, 40), std::nullopt);
    EXPECT_EQ(soloMaximo.barra(), nullptr);
    soloMaximo.campo()->setText(u"51"_s);
    soloMaximo.aceptar();
    EXPECT_EQ(soloMaximo.error(), u"Fuera de rango. Sin rango declarado"_s);
}

TEST(DialogoValor, AnimacionesDelBotonDeLaLineaDelCambioYDelMensaje)
{
    RelojFalso reloj;
    DialogoValor d(u"Consigna"_s, u"Central"_s, consigna(std::nullopt, std::nullopt, 20), std::nullopt);
    UtilWidgets::mostrar(&d);
    // Al abrir: sin "Nuevo" y el texto del rango sin fundido.
    EXPECT_FALSE(d.cambioNuevo()->mostrada());
    EXPECT_EQ(d.lineaMensaje()->texto(), u"Sin rango declarado"_s);
    EXPECT_DOUBLE_EQ(d.lineaMensaje()->opacidadSaliente(), 0.0);

    // El botón de paso encoge y enrojece en 110 ms mientras se pulsa, y vuelve al soltarlo.
    BotonPasoValor* mas = d.botonPaso(1);
    QTest::mousePress(mas, Qt::LeftButton);
    EXPECT_EQ(d.campo()->text(), u"21"_s);
    reloj.avanzar(50ms);
    EXPECT_GT(mas->presion(), 0.0);
    EXPECT_LT(mas->presion(), 1.0);
    // Un fotograma más para el último paso.
    reloj.avanzar(80ms);
    EXPECT_DOUBLE_EQ(mas->presion(), 1.0);
    QTest::mouseRelease(mas, Qt::LeftButton);
    reloj.avanzar(130ms);
    EXPECT_DOUBLE_EQ(mas->presion(), 0.0);

    // "Nuevo" entra deslizándose en 220 ms y sale igual al volver al valor de ahora.
    EXPECT_TRUE(d.cambioNuevo()->mostrada());
    EXPECT_TRUE(d.cambioNuevo()->isVisible());
    EXPECT_DOUBLE_EQ(d.cambioNuevo()->progreso(), 1.0);
    d.pulsarPaso(-1);
    d.soltarPaso();
    EXPECT_FALSE(d.cambioNuevo()->mostrada());
    reloj.avanzar(100ms);
    EXPECT_TRUE(d.cambioNuevo()->isVisible());
    EXPECT_GT(d.cambioNuevo()->progreso(), 0.0);
    reloj.avanzar(140ms);
    EXPECT_FALSE(d.cambioNuevo()->isVisible());

    // El error llega con un fundido cruzado de 180 ms sobre el texto del rango.
    d.campo()->clear();
    d.aceptar();
    EXPECT_EQ(d.lineaMensaje()->texto().mid(2), u"Escribe un número válido"_s);
    EXPECT_DOUBLE_EQ(d.lineaMensaje()->opacidadSaliente(), 1.0);
    reloj.avanzar(90ms);
    EXPECT_GT(d.lineaMensaje()->opacidadSaliente(), 0.0);
    EXPECT_LT(d.lineaMensaje()->opacidadSaliente(), 1.0);
    reloj.avanzar(110ms);
    EXPECT_DOUBLE_EQ(d.lineaMensaje()->opacidadSaliente(), 0.0);
}

TEST(DialogoValor, LaTarjetaElegidaSeMarcaEn180MsYSuPuntoCreceRebasando)
{
    RelojFalso reloj;
    ParametroControl p = consigna(0, 2, 1);
    p.metadatos = {{{0}, u"Paro"_s}, {{1}, u"Marcha"_s}};
    DialogoValor d(u"Estado"_s, u"Central"_s, p, std::nullopt);
    UtilWidgets::mostrar(&d);
    ASSERT_EQ(d.tarjetas().size(), 2);
    TarjetaOpcionValor* paro = d.tarjetas()[0];
    TarjetaOpcionValor* marcha = d.tarjetas()[1];
    // La actual ya está elegida al abrir, sin animar, y lleva "ahora".
    EXPECT_TRUE(marcha->actual());
    EXPECT_DOUBLE_EQ(marcha->marca(), 1.0);
    EXPECT_DOUBLE_EQ(marcha->punto(), 1.0);
    EXPECT_DOUBLE_EQ(paro->marca(), 0.0);

    QTest::mouseClick(paro, Qt::LeftButton);
    EXPECT_EQ(d.valorNuevo(), 0.0);
    reloj.avanzar(120ms);
    EXPECT_GT(paro->punto(), 1.0);
    EXPECT_LT(marcha->marca(), 1.0);
    reloj.avanzar(100ms);
    EXPECT_DOUBLE_EQ(paro->marca(), 1.0);
    EXPECT_DOUBLE_EQ(paro->punto(), 1.0);
    EXPECT_DOUBLE_EQ(marcha->marca(), 0.0);
    EXPECT_DOUBLE_EQ(marcha->punto(), 0.0);
}

} // namespace DialogoValorTestInterno
