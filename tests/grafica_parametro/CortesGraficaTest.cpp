// Piezas sin pantalla de la gráfica: huecos de una serie (mediana, umbral de 1,8 veces, punto del
// puente), colocación de la etiqueta, el seguidor del punto tocado y la ventana visible.

#include "Diagrama/Graficas/CortesGrafica.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Grafica/EtiquetaFlotanteGrafica.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Grafica/SeguimientoMarcador.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Grafica/TrazadoGrafica.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <cmath>

using namespace std::chrono_literals;

namespace CortesGraficaTest {

const QDateTime base(QDate(2025, 1, 15), QTime(8, 0), QTimeZone::utc());

// Puntos a los segundos dados desde `base`, con valores 1, 2, 3...
QList<PuntoGrafica> serie(std::initializer_list<qint64> segundos)
{
    QList<PuntoGrafica> r;
    double v = 1;
    for (const qint64 s : segundos)
        r.append({base.addSecs(s), v++});
    return r;
}

struct CasoCortes
{
    const char* nombre;
    QList<PuntoGrafica> puntos;
    std::optional<std::chrono::microseconds> tipica;
    QSet<int> cortes;
};

void PrintTo(const CasoCortes& c, std::ostream* os)
{
    *os << c.nombre;
}

class Huecos : public ::testing::TestWithParam<CasoCortes>
{
};

TEST_P(Huecos, TipicaYCortes)
{
    EXPECT_EQ(separacionTipica(GetParam().puntos), GetParam().tipica);
    EXPECT_EQ(indicesDeCorte(GetParam().puntos), GetParam().cortes);
}

INSTANTIATE_TEST_SUITE_P(
    Series, Huecos,
    ::testing::Values(
        CasoCortes{"hueco de 150 s entre lecturas cada 60", serie({0, 60, 120, 270, 330, 390}), 60s, {3}},
        CasoCortes{"hueco de 100 s bajo el umbral de 108", serie({0, 60, 120, 220, 280, 340}), 60s, {}},
        CasoCortes{"tres en el mismo instante", serie({0, 0, 0}), std::nullopt, {}},
        CasoCortes{"saltos 10 10 30 30: la mayor de las centrales", serie({0, 10, 20, 50, 80}), 30s, {}},
        CasoCortes{"dos puntos: sin típica", serie({0, 1000}), std::nullopt, {}},
        CasoCortes{"justo en el umbral no corta", serie({0, 10, 20, 30, 48}), 10s, {}},
        CasoCortes{"un milisegundo por encima corta",
                   QList<PuntoGrafica>{{base, 1},
                                       {base.addSecs(10), 2},
                                       {base.addSecs(20), 3},
                                       {base.addSecs(30), 4},
                                       {base.addMSecs(48001), 5}},
                   10s,
                   {4}}),
    NombreCaso());

TEST(TramosConCortes, PuenteEnEscalonYPuntosExtremos)
{
    const auto puntos = serie({0, 60, 120, 270, 330, 390});
    const auto tramos = tramosConCortes(puntos);
    ASSERT_EQ(tramos.size(), 3);
    EXPECT_FALSE(tramos[0].corte);
    EXPECT_EQ(tramos[0].puntos, puntos.mid(0, 3));
    EXPECT_TRUE(tramos[1].corte);
    ASSERT_EQ(tramos[1].puntos.size(), 3);
    EXPECT_EQ(tramos[1].puntos[0], puntos[2]);
    // El punto añadido: una separación típica antes de la lectura siguiente, con el valor de la anterior.
    EXPECT_EQ(tramos[1].puntos[1].fecha, base.addSecs(210));
    EXPECT_EQ(tramos[1].puntos[1].valor, 3);
    EXPECT_EQ(tramos[1].puntos[1].fecha.timeSpec(), puntos[3].fecha.timeSpec());
    EXPECT_EQ(tramos[1].puntos[1].fecha.offsetFromUtc(), 0);
    EXPECT_EQ(tramos[1].puntos[2], puntos[3]);
    EXPECT_FALSE(tramos[2].corte);
    EXPECT_EQ(tramos[2].puntos, puntos.mid(3));

    EXPECT_TRUE(tramosConCortes({}).isEmpty());
    const auto uno = tramosConCortes(serie({0}));
    ASSERT_EQ(uno.size(), 1);
    EXPECT_EQ(uno[0].puntos.size(), 1);
    const auto dos = tramosConCortes(serie({0, 5000}));
    ASSERT_EQ(dos.size(), 1);
    EXPECT_FALSE(dos[0].corte);
    EXPECT_EQ(dos[0].puntos.size(), 2);

    // Dos cortes seguidos dejan entre ellos un tramo llano de un solo punto.
    const auto dobles = tramosConCortes(serie({0, 10, 20, 30, 100, 200, 210, 220}));
    ASSERT_EQ(dobles.size(), 5);
    EXPECT_EQ(dobles[2].puntos.size(), 1);
    EXPECT_TRUE(dobles[1].corte && dobles[3].corte);
}

TEST(ColocarEtiqueta, EncimaDebajoYDentroDelArea)
{
    const QSizeF area(300, 140);
    const QSizeF etiqueta(80, 40);
    // En medio: centrada y encima, a 14 px.
    EXPECT_EQ(EtiquetaFlotanteGrafica::colocar(area, etiqueta, {150, 100}, 14), QPointF(110, 46));
    // Cerca del borde de arriba: debajo del punto.
    EXPECT_EQ(EtiquetaFlotanteGrafica::colocar(area, etiqueta, {150, 20}, 14), QPointF(110, 34));
    // Cerca de los lados: empujada hacia dentro.
    EXPECT_EQ(EtiquetaFlotanteGrafica::colocar(area, etiqueta, {10, 100}, 14), QPointF(0, 46));
    EXPECT_EQ(EtiquetaFlotanteGrafica::colocar(area, etiqueta, {295, 100}, 14), QPointF(220, 46));
    // Debajo tampoco cabe: limitada al fondo.
    EXPECT_EQ(EtiquetaFlotanteGrafica::colocar(QSizeF(300, 60), etiqueta, {150, 30}, 14), QPointF(110, 20));
    // Mayor que el área: fija en 0.
    EXPECT_EQ(EtiquetaFlotanteGrafica::colocar(QSizeF(50, 30), etiqueta, {25, 15}, 14), QPointF(0, 0));
}

TEST(SeguimientoMarcador, PrimerPasoSaltaLuegoSeDesliza)
{
    SeguimientoMarcador m;
    EXPECT_FALSE(m.avanzar(0.016)); // sin objetivo nada cambia
    m.setObjetivo({100, 50});
    EXPECT_TRUE(m.avanzar(0.016));
    EXPECT_EQ(m.actual(), QPointF(100, 50));
    EXPECT_FALSE(m.avanzar(0.016)); // ya está

    m.setObjetivo({200, 50});
    EXPECT_TRUE(m.avanzar(1.0 / 60));
    // 1 − e^(−0,4) ≈ 33 % de lo que faltaba.
    EXPECT_NEAR(m.actual()->x(), 100 + 100 * (1 - std::exp(-0.4)), 1e-9);
    int pasos = 0;
    while (m.actual() != m.objetivo() && pasos < 100) {
        m.avanzar(1.0 / 60);
        ++pasos;
    }
    EXPECT_EQ(m.actual(), QPointF(200, 50)); // a menos de 0,5 px toma el objetivo exacto
    EXPECT_LT(pasos, 20);

    m.limpiar();
    EXPECT_FALSE(m.actual());
    EXPECT_FALSE(m.objetivo());
}

TEST(TrazadoGrafica, VentanaYRangoVertical)
{
    TrazadoGrafica trazado;
    trazado.fijar(serie({0, 60, 120, 180, 240})); // valores 1..5
    auto v = trazado.vista(0, 1);
    const double t0 = static_cast<double>(base.toMSecsSinceEpoch());
    EXPECT_EQ(v.minX, t0);
    EXPECT_EQ(v.maxX, t0 + 240000);
    EXPECT_NEAR(v.minY, 1 - 0.6, 1e-12);
    EXPECT_NEAR(v.maxY, 5 + 0.6, 1e-12);
    // La ventana de la mitad derecha solo mira los valores que caen en ella.
    v = trazado.vista(0.5, 1);
    EXPECT_EQ(v.minX, t0 + 120000);
    EXPECT_NEAR(v.minY, 3 - 0.3, 1e-12);
    // Una ventana sin puntos dentro usa todos.
    v = trazado.vista(0.1, 0.2);
    EXPECT_NEAR(v.minY, 0.4, 1e-12);
    // Todos iguales: el valor ± 1.
    TrazadoGrafica planos;
    planos.fijar({{base, 7}, {base.addSecs(60), 7}});
    v = planos.vista(0, 1);
    EXPECT_EQ(v.minY, 6);
    EXPECT_EQ(v.maxY, 8);
}

TEST(TrazadoGrafica, ToqueAlMasCercanoEnTiempoDeUnTramoLlano)
{
    TrazadoGrafica trazado;
    trazado.fijar(serie({0, 60, 120, 600, 660, 720}));
    ASSERT_EQ(trazado.segmentos().size(), 3u);
    const QRectF area(0, 0, 720, 100); // un píxel por segundo
    const auto v = trazado.vista(0, 1);
    const auto cerca = trazado.tocar(70, area, v);
    ASSERT_TRUE(cerca);
    EXPECT_EQ(cerca->y, 2);
    EXPECT_EQ(cerca->segmento, 0);
    // En medio del hueco el puente está cerca, pero no cuenta, y ningún tramo llano queda a 40 px.
    EXPECT_FALSE(trazado.tocar(400, area, v));
    // A 35 px del primer punto del tramo de después.
    const auto despues = trazado.tocar(565, area, v);
    ASSERT_TRUE(despues);
    EXPECT_EQ(despues->segmento, 2);
    EXPECT_EQ(despues->y, 4);
}

TEST(TrazadoGrafica, AnadirUnPuntoSigueLosHuecos)
{
    TrazadoGrafica trazado;
    trazado.fijar(serie({0, 60, 120}));
    trazado.anadir({base.addSecs(180), 9});
    ASSERT_EQ(trazado.segmentos().size(), 1u);
    EXPECT_EQ(trazado.segmentos()[0].x.size(), 4u);
    trazado.anadir({base.addSecs(400), 10}); // 220 s > 108: puente y tramo nuevo
    ASSERT_EQ(trazado.segmentos().size(), 3u);
    EXPECT_TRUE(trazado.segmentos()[1].corte);
    EXPECT_EQ(trazado.segmentos()[1].x[1], static_cast<double>(base.addSecs(340).toMSecsSinceEpoch()));
    EXPECT_EQ(trazado.cuantos(), 5);
    // Igual que cortar la serie entera.
    TrazadoGrafica entera;
    auto puntos = serie({0, 60, 120});
    puntos.append({base.addSecs(180), 9});
    puntos.append({base.addSecs(400), 10});
    entera.fijar(puntos);
    ASSERT_EQ(entera.segmentos().size(), trazado.segmentos().size());
    for (size_t i = 0; i < entera.segmentos().size(); ++i) {
        EXPECT_EQ(entera.segmentos()[i].x, trazado.segmentos()[i].x);
        EXPECT_EQ(entera.segmentos()[i].y, trazado.segmentos()[i].y);
    }
}

} // namespace CortesGraficaTest
