// Tuberías vivas, flechas y rótulos: la fase y el sentido del flujo en el reloj del proyecto, los
// recortes y puntas de las flechas, unos píxeles medidos de cada pintor (la leyenda con sus iconos vivos
// incluida), los guiones de los tramos rectos desde sus tiras (como pintados uno a uno, una tira por
// aspecto) y la escena, que repinta solo las zonas del flujo y de los iconos de la leyenda sobre la
// capa de fondo y deja encima lo que tapa la tubería.

#include "ApoyoEscena.h"

#include "Diagrama/Escena/EtiquetaTuberia.h"
#include "Diagrama/Escena/FlechaLinea.h"
#include "Diagrama/Escena/FlujoVivo.h"
#include "Diagrama/Escena/LeyendaDiagrama.h"
#include "Diagrama/Escena/TirasFlujo.h"
#include "Diagrama/Escena/TrazoFlecha.h"
#include "Diagrama/Escena/TuberiaViva.h"
#include "Diagrama/Tuberias/GeometriaTuberia.h"
#include "Kit/Efectos/SombraHorneada.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace TuberiasVivasPrueba {

// Una tubería leída (con su ruta ya trazada) de una pantalla de un solo elemento.
std::shared_ptr<const ElementoTuberia> tuberia(const std::string& json)
{
    const PantallaDiagrama p = ApoyoEscena::pantalla(json);
    return std::static_pointer_cast<const ElementoTuberia>(p.elementos().front());
}

// Horizontal de (40, 100) a (240, 100): ruta local de largo 200.
std::shared_ptr<const ElementoTuberia> recta(double grosor, const std::string& extra = {})
{
    return tuberia(R"({"id":"t","tipo":"tuberia","marco":{"x":0,"y":0,"ancho":10,"alto":10},)"
                   R"("puntos":[[40,100],[240,100]],"grosor":)" +
                   std::to_string(grosor) + R"(,"color":4287272099,"colorFluido":4283410910)" + extra + "}");
}

QPointF inicioLocal(const ElementoTuberia& t)
{
    return GeometriaTuberia::de(t).ruta.front();
}

// Pinta `pintar` en coordenadas del elemento a 4 píxeles por unidad sobre blanco y da el color en el
// punto local `p`.
struct Lienzo
{
    static constexpr double escala = 4;
    QImage imagen{QSize(1200, 800), QImage::Format_ARGB32_Premultiplied};

    explicit Lienzo(const std::function<void(QPainter&)>& pintar)
    {
        imagen.fill(Qt::white);
        QPainter p(&imagen);
        p.scale(escala, escala);
        pintar(p);
    }
    QColor en(QPointF punto) const
    {
        return imagen.pixelColor(static_cast<int>(std::floor(punto.x() * escala)),
                                 static_cast<int>(std::floor(punto.y() * escala)));
    }
};

bool parecido(const QColor& a, const QColor& b, int tolerancia = 3)
{
    return std::abs(a.red() - b.red()) <= tolerancia && std::abs(a.green() - b.green()) <= tolerancia &&
           std::abs(a.blue() - b.blue()) <= tolerancia;
}

QColor encima(QColor arriba, QColor abajo)
{
    const double a = arriba.alphaF();
    return QColor::fromRgbF(static_cast<float>(arriba.redF() * a + abajo.redF() * (1 - a)),
                            static_cast<float>(arriba.greenF() * a + abajo.greenF() * (1 - a)),
                            static_cast<float>(arriba.blueF() * a + abajo.blueF() * (1 - a)));
}

struct SinMovimiento
{
    SinMovimiento() { Movimiento::instancia().forzar(true); }
    ~SinMovimiento() { Movimiento::instancia().forzar(std::nullopt); }
    SinMovimiento(const SinMovimiento&) = delete;
    SinMovimiento& operator=(const SinMovimiento&) = delete;
};

struct ConMovimiento
{
    ConMovimiento() { Movimiento::instancia().forzar(false); }
    ~ConMovimiento() { Movimiento::instancia().forzar(std::nullopt); }
    ConMovimiento(const ConMovimiento&) = delete;
    ConMovimiento& operator=(const ConMovimiento&) = delete;
};

// --- Flujo en el reloj -------------------------------------------------------------------------

struct CasoObjetivo
{
    bool alReves;
    double factor;
    double objetivo;
};

TEST(FlujoVivo, ObjetivoPorAlRevesYSignoDelFactor)
{
    for (const CasoObjetivo& c : {CasoObjetivo{false, 1, 1}, {true, 1, -1}, {false, -0.5, -1}, {true, -2, 1}})
        EXPECT_EQ(FlujoVivo::objetivo(c.alReves, c.factor), c.objetivo) << c.alReves << " " << c.factor;
}

TEST(FlujoVivo, PasosDeComoMucho13MsYUnFotogramaAtascadoNoPasaDe100Ms)
{
    FlujoVivo f;
    f.actualizar(1, true, 70);
    EXPECT_TRUE(f.animado());
    // El primer fotograma arranca el contador.
    EXPECT_FALSE(f.avanzar(1000));
    EXPECT_FALSE(f.avanzar(1012));
    EXPECT_DOUBLE_EQ(f.fase(), 0);
    EXPECT_TRUE(f.avanzar(1016));
    EXPECT_NEAR(f.fase(), 70 * 0.016, 1e-12);
    // 5 ms después nada; a los 13 del último, sí.
    EXPECT_FALSE(f.avanzar(1021));
    EXPECT_TRUE(f.avanzar(1029));
    EXPECT_NEAR(f.fase(), 70 * 0.029, 1e-12);
    // Dos segundos parado: un paso de 0.1 s.
    EXPECT_TRUE(f.avanzar(3029));
    EXPECT_NEAR(f.fase(), 70 * (0.029 + 0.1), 1e-12);
}

TEST(FlujoVivo, AlDarLaVueltaFrenaYVuelveEnUnos570Ms)
{
    FlujoVivo f;
    // Se ve por primera vez al revés: no gira, ya está en −1.
    f.actualizar(-1, true, 70);
    EXPECT_EQ(f.sentido(), -1);
    f.actualizar(1, true, 70);
    EXPECT_EQ(f.sentido(), -1);
    f.avanzar(0);
    double antes = f.fase();
    qint64 t = 0;
    int pasos = 0;
    bool retrocede = false;
    while (f.sentido() < 1 && pasos < 100) {
        t += 16;
        f.avanzar(t);
        ++pasos;
        if (f.fase() < antes)
            retrocede = true;
        antes = f.fase();
    }
    EXPECT_TRUE(retrocede);
    // 2 / (3.5 × 0.016) = 35.7 pasos: al 36.º llega a 1 sin pasarse.
    EXPECT_EQ(pasos, 36);
    EXPECT_EQ(f.sentido(), 1);
    const double fase = f.fase();
    t += 16;
    f.avanzar(t);
    EXPECT_NEAR(f.fase() - fase, 70 * 0.016, 1e-9);
}

TEST(FlujoVivo, QuietaSinVelocidadOReducirMovimientoNoCorreYSeQuedaEnElObjetivo)
{
    const ConMovimiento conMovimiento;
    struct Caso
    {
        const char* nombre;
        std::string extra;
        TuberiaViva::Entradas entradas;
        bool corre;
    };
    const TuberiaViva::Entradas fluye{.fluye = true};
    const std::vector<Caso> casos = {
        {"fluye", "", fluye, true},
        {"quieta", "", {.fluye = true, .quieta = true}, false},
        {"no fluye", "", {.fluye = false}, false},
        {"velocidad 0", R"(,"velocidad":0)", fluye, false},
        {"factor 0", "", {.fluye = true, .factorVelocidad = 0}, false},
        {"al revés sin correr", R"(,"invertir":true)", {.fluye = true, .quieta = true}, false},
    };
    for (const Caso& c : casos) {
        TuberiaViva v(recta(14, c.extra), c.entradas, QRectF(0, 0, 10, 10), 0);
        EXPECT_EQ(v.flujo().animado(), c.corre) << c.nombre;
        EXPECT_EQ(v.zonasMovimiento().isEmpty(), !c.corre) << c.nombre;
        EXPECT_EQ(v.flujo().sentido(), v.objetivo()) << c.nombre;
        v.avanzarMovimiento(0);
        EXPECT_EQ(v.avanzarMovimiento(100), c.corre) << c.nombre;
    }
    const SinMovimiento sinMovimiento;
    TuberiaViva v(recta(14), fluye, QRectF(0, 0, 10, 10), 0);
    EXPECT_FALSE(v.flujo().animado());
}

TEST(FlujoVivo, UnCambioDeSentidoConLaAnimacionParadaSaltaAlObjetivo)
{
    const ConMovimiento conMovimiento;
    auto t = recta(14);
    TuberiaViva v(t, {.fluye = true}, QRectF(0, 0, 10, 10), 0);
    v.avanzarMovimiento(0);
    v.avanzarMovimiento(160);
    const double fase = v.flujo().fase();
    EXPECT_GT(fase, 0);
    // Parada (no fluye) y al revés: la fase se queda donde estaba y el sentido salta.
    EXPECT_TRUE(v.fijar(t, {.fluye = false, .alReves = true}, 200));
    EXPECT_EQ(v.flujo().sentido(), -1);
    EXPECT_EQ(v.flujo().fase(), fase);
    // En marcha otra vez y al derecho: gira poco a poco.
    v.fijar(t, {.fluye = true, .alReves = false}, 300);
    v.avanzarMovimiento(300);
    v.avanzarMovimiento(316);
    EXPECT_NEAR(v.flujo().sentido(), -1 + 3.5 * 0.016, 1e-9);
}

// --- Flechas -----------------------------------------------------------------------------------

std::shared_ptr<const ElementoTuberia> flecha(double grosor, const char* puntas, bool discontinua = false,
                                              double largo = 200)
{
    return tuberia(
        R"({"id":"f","tipo":"tuberia","estilo":"flecha","marco":{"x":0,"y":0,"ancho":10,"alto":10},)"
        R"("puntos":[[40,100],[)" +
        std::to_string(40 + largo) + R"(,100]],"grosor":)" + std::to_string(grosor) +
        R"(,"color":4292886586,"puntas":")" + puntas + R"(","discontinua":)" +
        (discontinua ? "true" : "false") + "}");
}

struct CasoFlecha
{
    double grosor;
    const char* puntas;
    double largo;
    double punta;
    double recorteInicio;
    double recorteFin;
    int puntasDibujadas;
};

TEST(Flecha, RecortesYPuntasPorGrosorYExtremos)
{
    const std::vector<CasoFlecha> casos = {
        {2, "fin", 200, 12, 0, 8.4, 1},
        {2, "ambas", 200, 12, 8.4, 8.4, 2},
        {10, "inicio", 200, 36, 25.2, 0, 1},
        {4, "ninguna", 200, 14.4, 0, 0, 0},
        // Más corta que 2 × 0.7 × H con dos puntas: la mitad en cada extremo, solo quedan las puntas.
        {10, "ambas", 40, 36, 20, 20, 2},
    };
    for (const CasoFlecha& c : casos) {
        auto t = flecha(c.grosor, c.puntas, false, c.largo);
        const GeometriaTuberia& g = GeometriaTuberia::de(*t);
        const TrazoFlecha f = TrazoFlecha::de(*t, g, false);
        const std::string caso = std::to_string(c.grosor) + " " + c.puntas;
        EXPECT_NEAR(f.largoPunta, c.punta, 1e-9) << caso;
        EXPECT_NEAR(f.recorteInicio, c.recorteInicio, 1e-9) << caso;
        EXPECT_NEAR(f.recorteFin, c.recorteFin, 1e-9) << caso;
        EXPECT_EQ(f.puntas.size(), c.puntasDibujadas) << caso;
        if (f.trozos.isEmpty()) {
            EXPECT_GE(c.recorteInicio + c.recorteFin, c.largo - 1e-9) << caso;
            continue;
        }
        ASSERT_EQ(f.trozos.size(), 1) << caso;
        EXPECT_NEAR(f.trozos.front().front().x(), g.ruta.front().x() + c.recorteInicio, 1e-9) << caso;
        EXPECT_NEAR(f.trozos.front().back().x(), g.ruta.back().x() - c.recorteFin, 1e-9) << caso;
    }
}

TEST(Flecha, PuntaConMuescaDeAnchoYFondoExactos)
{
    // Grosor 10: 36 de largo, 30.24 de ancho y la muesca a 25.92 de la punta.
    const QPolygonF p = TrazoFlecha::punta(QPointF(100, 50), QPointF(0, 50), 36);
    ASSERT_EQ(p.size(), 4);
    EXPECT_EQ(p[0], QPointF(100, 50));
    EXPECT_NEAR(p[1].x(), 64, 1e-9);
    EXPECT_NEAR(std::abs(p[1].y() - p[3].y()), 30.24, 1e-9);
    EXPECT_NEAR(p[2].x(), 100 - 25.92, 1e-9);
    EXPECT_NEAR(p[2].y(), 50, 1e-9);
    // Con la parte de atrás a menos de 0.01 de la punta, nada.
    EXPECT_TRUE(TrazoFlecha::punta(QPointF(1, 1), QPointF(1.005, 1), 12).isEmpty());
}

TEST(Flecha, GuionesDe3wMas6ConHuecosDe2wMas5YMarcadoresDelEditor)
{
    auto t = flecha(4, "ninguna", true, 100);
    const GeometriaTuberia& g = GeometriaTuberia::de(*t);
    const TrazoFlecha f = TrazoFlecha::de(*t, g, false);
    EXPECT_TRUE(f.guiones);
    ASSERT_GE(f.trozos.size(), 3);
    const double x0 = g.ruta.front().x();
    EXPECT_NEAR(f.trozos[0].front().x() - x0, 0, 1e-9);
    EXPECT_NEAR(f.trozos[0].back().x() - x0, 18, 1e-9);
    EXPECT_NEAR(f.trozos[1].front().x() - x0, 31, 1e-9);
    EXPECT_NEAR(f.trozos.back().back().x(), g.ruta.back().x(), 1e-9);
    // Grosor 3 en el editor con los dos extremos anclados: radio 5 (anillo blanco hasta 6.5).
    auto anclada = flecha(3, "fin")->copyWith({.inicio = AnclajeTuberia(QStringLiteral("a"), 0.5, 0.5),
                                               .fin = AnclajeTuberia(QStringLiteral("b"), 0.5, 0.5)});
    const TrazoFlecha e = TrazoFlecha::de(*anclada, GeometriaTuberia::de(*anclada), true);
    EXPECT_EQ(e.marcadores.size(), 2);
    EXPECT_EQ(e.radioMarcador, 5);
    EXPECT_TRUE(TrazoFlecha::de(*anclada, GeometriaTuberia::de(*anclada), false).marcadores.isEmpty());
}

TEST(Flecha, PintaPuntasPlanasBajoLaPuntaMuescaVaciaYGuionesRedondos)
{
    const QColor rojo = QColor::fromRgba(4292886586u);
    {
        auto t = flecha(4, "fin", false, 100);
        const QPointF a = inicioLocal(*t);
        const Lienzo l([&](QPainter& p) { FlechaLinea::pintarFlecha(p, *t, t->color(), false); });
        const QPointF tip = a + QPointF(100, 0);
        EXPECT_TRUE(parecido(l.en(a + QPointF(50, 0.3)), rojo));
        EXPECT_TRUE(parecido(l.en(tip + QPointF(-1.5, 0.1)), rojo));
        // La muesca: entre el fondo de la punta (10.37 atrás) y sus barbas, sin pintar.
        EXPECT_TRUE(parecido(l.en(tip + QPointF(-12.5, 2.9)), Qt::white));
        // En la barba: pintado.
        EXPECT_TRUE(parecido(l.en(tip + QPointF(-13, 4.7)), rojo, 40));
        // Nada detrás del principio (sin punta: extremo plano).
        EXPECT_TRUE(parecido(l.en(a + QPointF(-0.5, 0.3)), Qt::white));
    }
    {
        auto t = flecha(4, "ninguna", true, 100);
        const QPointF a = inicioLocal(*t);
        const Lienzo l([&](QPainter& p) { FlechaLinea::pintarFlecha(p, *t, t->color(), false); });
        // El guion [0, 18] con punta redonda de radio 2: hasta 20; el hueco, en blanco.
        EXPECT_TRUE(parecido(l.en(a + QPointF(19, 0.1)), rojo, 40));
        EXPECT_TRUE(parecido(l.en(a + QPointF(25, 0.1)), Qt::white));
        EXPECT_TRUE(parecido(l.en(a + QPointF(40, 0.1)), rojo));
    }
}

// --- Tubo, flujo y remates ----------------------------------------------------------------------

TEST(TuberiaViva, TuboConBordeCuerpoYNucleoQuieto)
{
    auto t = recta(14, R"(,"flujo":"nunca")");
    const PinturaTuberia::Colores c = PinturaTuberia::colores(*t, false, t->colorFluido());
    // Quieta: el núcleo, el fluido al 55 % hacia el color de la tubería.
    EXPECT_TRUE(parecido(
        c.nucleo,
        PinturaTuberia::mezcla(QColor::fromRgba(t->colorFluido()), QColor::fromRgba(t->color()), 0.55), 0));
    const QPointF a = inicioLocal(*t) + QPointF(100, 0);
    const Lienzo l([&](QPainter& p) { TuberiaViva::pintarTubo(p, *t, c); });
    // Por debajo del eje (el brillo va por arriba): núcleo hasta 3.92, cuerpo hasta 5.75, borde hasta 7.
    EXPECT_TRUE(parecido(l.en(a + QPointF(0, 2)), c.nucleo));
    EXPECT_TRUE(parecido(l.en(a + QPointF(0, 4.8)), c.cuerpo));
    EXPECT_TRUE(parecido(l.en(a + QPointF(0, 6.4)), c.borde));
    EXPECT_TRUE(parecido(l.en(a + QPointF(0, 7.6)), Qt::white));
    // El brillo blanco al 16 % sobre el núcleo, a 0.16 w por encima del eje.
    QColor brillo(Qt::white);
    brillo.setAlphaF(0.16f);
    EXPECT_TRUE(parecido(l.en(a + QPointF(0, -2.24)), encima(brillo, c.nucleo)));
}

TEST(TuberiaViva, GuionesDe1ComaUnoWCada2Coma4WQueAvanzanConLaFase)
{
    auto t = recta(14);
    const PinturaTuberia::Colores c = PinturaTuberia::colores(*t, true, t->colorFluido());
    QColor guion = PinturaTuberia::mezcla(c.nucleo, Qt::white, 0.6);
    guion.setAlphaF(0.9f);
    const QColor enGuion = encima(guion, c.nucleo);
    const QPointF a = inicioLocal(*t);
    // Fase 0: guiones en [0, 15.4], [33.6, 49]…
    const Lienzo cero([&](QPainter& p) {
        TuberiaViva::pintarTubo(p, *t, c);
        TuberiaViva::pintarFlujo(p, *t, true, c, 0, 1, false);
    });
    EXPECT_TRUE(parecido(cero.en(a + QPointF(7, 0.5)), enGuion));
    EXPECT_TRUE(parecido(cero.en(a + QPointF(25, 0.5)), c.nucleo));
    EXPECT_TRUE(parecido(cero.en(a + QPointF(40, 0.5)), enGuion));
    // El guion tiene 0.22 w = 3.08 de grueso.
    EXPECT_TRUE(parecido(cero.en(a + QPointF(7, 2.2)), c.nucleo));
    // Fase 10: [10, 25.4], [43.6, 59]; el principio, sin guion.
    const Lienzo diez([&](QPainter& p) {
        TuberiaViva::pintarTubo(p, *t, c);
        TuberiaViva::pintarFlujo(p, *t, true, c, 10, 1, false);
    });
    EXPECT_TRUE(parecido(diez.en(a + QPointF(5, 0.5)), c.nucleo));
    EXPECT_TRUE(parecido(diez.en(a + QPointF(22, 0.5)), enGuion));
    EXPECT_TRUE(parecido(diez.en(a + QPointF(40, 0.5)), c.nucleo));
    // Con un recorte solo se pintan los guiones que lo tocan, igual que sin él.
    const QRectF recorte(a.x() + 30, a.y() - 10, 20, 20);
    const Lienzo recortado([&](QPainter& p) {
        TuberiaViva::pintarTubo(p, *t, c);
        p.setClipRect(recorte);
        TuberiaViva::pintarFlujo(p, *t, true, c, 10, 1, false, recorte);
    });
    EXPECT_TRUE(parecido(recortado.en(a + QPointF(45, 0.5)), enGuion));
    EXPECT_TRUE(parecido(recortado.en(a + QPointF(22, 0.5)), c.nucleo));
}

TEST(TuberiaViva, CheuronesQuietosApuntanAlObjetivoYNuncaJuntoALosExtremos)
{
    for (const bool alReves : {false, true}) {
        auto t = recta(14, R"(,"flujo":"nunca","flechas":true)");
        const PinturaTuberia::Colores c = PinturaTuberia::colores(*t, false, t->colorFluido());
        const QColor cheuron = PinturaTuberia::mezcla(c.nucleo, Qt::white, 0.45);
        const QPointF a = inicioLocal(*t);
        const double s = alReves ? -1 : 1;
        const Lienzo l([&](QPainter& p) {
            TuberiaViva::pintarTubo(p, *t, c);
            TuberiaViva::pintarFlujo(p, *t, false, c, 123, s, false);
        });
        // Quietos: cada 47.6 desde 0, el de 0 no (a menos de 0.5 w del extremo). La punta a 3.36 hacia
        // donde va el flujo y los brazos 3.7 hacia los lados, 3.36 hacia atrás.
        const QPointF punta = a + QPointF(47.6 + s * 3.36, 0);
        EXPECT_TRUE(parecido(l.en(punta - QPointF(s * 0.4, 0)), cheuron, 12)) << alReves;
        EXPECT_TRUE(parecido(l.en(a + QPointF(47.6 - s * 3.36, 3.4)), cheuron, 40)) << alReves;
        EXPECT_TRUE(parecido(l.en(a + QPointF(47.6 + s * 3.36, 3.4)), c.nucleo, 3)) << alReves;
        EXPECT_TRUE(parecido(l.en(a + QPointF(1.5, 0)), c.nucleo)) << alReves;
    }
}

TEST(TuberiaViva, BridaTeYMarcadoresDelEditorEnLosExtremos)
{
    auto base = recta(14);
    auto t = base->copyWith(
        {.inicio = AnclajeTuberia(QStringLiteral("t2"), 0, 0, 0.5),
         .fin = AnclajeTuberia(QStringLiteral("eq"), 1, 0.5, std::nullopt, 0, QPointF(1, 0), true)});
    const PinturaTuberia::Colores c = PinturaTuberia::colores(*t, true, t->colorFluido());
    const GeometriaTuberia& g = GeometriaTuberia::de(*t);
    const QPointF inicio = g.ruta.front();
    const QPointF fin = g.ruta.back();
    const Lienzo l([&](QPainter& p) {
        TuberiaViva::pintarTubo(p, *t, c);
        TuberiaViva::pintarRemates(p, *t, c, false);
    });
    // Brida: de 0.12 w a 0.52 w fuera del final, 1.64 w de alto, rellena del cuerpo y con borde.
    EXPECT_TRUE(parecido(l.en(fin + QPointF(0.32 * 14, 9)), c.cuerpo));
    EXPECT_TRUE(parecido(l.en(fin + QPointF(0.32 * 14, -0.82 * 14 - 0.6)), c.borde, 8));
    EXPECT_TRUE(parecido(l.en(fin + QPointF(0.32 * 14, 0.82 * 14 + 2)), Qt::white));
    // Te: cuadrado de 21 en el borde, el cuerpo 1.25 hacia dentro y un disco del núcleo de 3.92.
    EXPECT_TRUE(parecido(l.en(inicio + QPointF(0.2, 0.2)), c.nucleo));
    EXPECT_TRUE(parecido(l.en(inicio + QPointF(0, 8.5)), c.cuerpo));
    EXPECT_TRUE(parecido(l.en(inicio + QPointF(0, 10)), c.borde));
    EXPECT_TRUE(TuberiaViva::hayRemates(*t, false));
    EXPECT_FALSE(TuberiaViva::hayRemates(*base, true));
    // Un extremo anclado sin brida ni te: solo en el editor.
    auto simple = base->copyWith({.fin = AnclajeTuberia(QStringLiteral("eq"), 1, 0.5)});
    EXPECT_FALSE(TuberiaViva::hayRemates(*simple, false));
    EXPECT_TRUE(TuberiaViva::hayRemates(*simple, true));
    const Lienzo editor([&](QPainter& p) { TuberiaViva::pintarRemates(p, *simple, c, true); });
    const QPointF e = GeometriaTuberia::de(*simple).ruta.back();
    EXPECT_TRUE(parecido(editor.en(e + QPointF(0.2, 0.2)), QColor::fromRgba(0xFF2E9E5B)));
    EXPECT_TRUE(parecido(editor.en(e + QPointF(0, 0.36 * 14)), Qt::white));
}

// --- Sombras desenfocadas ---------------------------------------------------------------------

// Lo que oscurece cada píxel de la fila `y` (o de la columna `x`) sobre blanco, de `desde` a `hasta`
// (paso de un píxel hacia `hasta`), en 0..255.
std::vector<int> oscuridadFila(const QImage& imagen, int y, int desde, int hasta)
{
    std::vector<int> r;
    for (int x = desde; x != hasta; x += desde < hasta ? 1 : -1)
        r.push_back(255 - qGray(imagen.pixel(x, y)));
    return r;
}

std::vector<int> oscuridadColumna(const QImage& imagen, int x, int desde, int hasta)
{
    std::vector<int> r;
    for (int y = desde; y != hasta; y += desde < hasta ? 1 : -1)
        r.push_back(255 - qGray(imagen.pixel(x, y)));
    return r;
}

// Se apaga sin escalones: nunca sube (salvo 1 de redondeo) y ningún paso baja más de `maximoPaso`.
void caeSuave(const std::vector<int>& perfil, int maximoPaso)
{
    for (std::size_t i = 1; i < perfil.size(); ++i) {
        EXPECT_LE(perfil[i], perfil[i - 1] + 1) << i;
        EXPECT_LE(perfil[i - 1] - perfil[i], maximoPaso) << i;
    }
}

struct CasoSombra
{
    double radio;
    double difuminado;
    double escala;
};

class Sombras : public ::testing::TestWithParam<CasoSombra>
{
};

// El borde de una forma desenfocada cae como el de un gaussiano: la mitad en el borde, un sexto a una
// desviación, casi nada a tres; sin escalones. La misma clave no se vuelve a hornear.
TEST_P(Sombras, CaeComoUnGaussianoYSeHorneaUnaVez)
{
    const CasoSombra k = GetParam();
    const QSizeF tam(80, 60);
    const int antes = SombraHorneada::horneadas();
    const QImage imagen = SombraHorneada::imagen(tam, k.radio, k.difuminado, Qt::black, k.escala);
    EXPECT_EQ(SombraHorneada::horneadas(), antes + 1);
    EXPECT_EQ(SombraHorneada::imagen(tam, k.radio, k.difuminado, Qt::black, k.escala).cacheKey(),
              imagen.cacheKey());
    EXPECT_EQ(SombraHorneada::horneadas(), antes + 1);
    const double m = SombraHorneada::margen(k.difuminado);
    const double sigma = SombraHorneada::sigma(k.difuminado);
    ASSERT_EQ(imagen.width(), static_cast<int>(std::ceil((tam.width() + 2 * m) * k.escala)));
    // Por el medio, desde el borde izquierdo de la forma hacia fuera.
    const int y = static_cast<int>((m + tam.height() / 2) * k.escala);
    const auto alfa = [&](double u) {
        return qAlpha(imagen.pixel(static_cast<int>(std::floor((m + u) * k.escala)), y)) / 255.0;
    };
    EXPECT_NEAR(alfa(tam.width() / 2), 1, 0.03);
    EXPECT_NEAR(alfa(0), 0.5, 0.07);
    EXPECT_NEAR(alfa(-sigma), 0.16, 0.06);
    EXPECT_NEAR(alfa(-2 * sigma), 0.023, 0.03);
    EXPECT_LT(alfa(-m + 0.5), 0.01);
    std::vector<int> perfil;
    for (int x = static_cast<int>(m * k.escala + tam.width() / 2 * k.escala); x >= 0; --x)
        perfil.push_back(qAlpha(imagen.pixel(x, y)));
    // La pendiente de un gaussiano: como mucho 1 / (σ √(2π)) por píxel de 255.
    caeSuave(perfil, static_cast<int>(std::ceil(255 / (sigma * k.escala * 2.5066) * 1.2)) + 1);
    // Otro color, otra imagen; el mismo, la guardada.
    SombraHorneada::imagen(tam, k.radio, k.difuminado, Qt::red, k.escala);
    EXPECT_EQ(SombraHorneada::horneadas(), antes + 2);
}

INSTANTIATE_TEST_SUITE_P(RadiosYEscalas, Sombras,
                         ::testing::Values(CasoSombra{0, 6.4, 1}, CasoSombra{16, 6.4, 4},
                                           CasoSombra{30, 8, 2}),
                         NombreCaso());

// --- Rótulo ------------------------------------------------------------------------------------

// La sombra de la píldora: desenfocada de verdad bajo ella (se apaga poco a poco, sin las franjas de
// unas copias apiladas) y horneada una vez; los fotogramas siguientes solo la dibujan.
TEST(EtiquetaTuberia, SombraDesenfocadaHorneadaUnaVez)
{
    auto t = recta(14, R"(,"etiqueta":"T","posEtiqueta":0.5,"tamanoEtiqueta":16)");
    EtiquetaTuberia e(t, QStringLiteral("42.0 °C"), 0xFF4FA9DE, QRectF(0, 0, 10, 10), 0);
    const QRectF r = e.pildora(e.texto());
    const int antes = SombraHorneada::horneadas();
    const Lienzo uno([&](QPainter& p) { e.pintar(p, ContextoPintura{}); });
    const int despues = SombraHorneada::horneadas();
    EXPECT_LE(despues, antes + 1);
    for (qint64 ms = 16; ms <= 64; ms += 16) {
        ContextoPintura c;
        c.tiempoMs = ms;
        const Lienzo otro([&](QPainter& p) { e.pintar(p, c); });
        EXPECT_EQ(otro.imagen, uno.imagen);
    }
    EXPECT_EQ(SombraHorneada::horneadas(), despues);

    // Bajo el centro de la píldora, desde su borde hacia abajo: la sombra (negro al 12 %, 0.1 a abajo,
    // desviación 0.57735 · 6.4 + 0.5 unidades) se apaga poco a poco hasta el blanco.
    const double sigma = SombraHorneada::sigma(0.4 * 16) * Lienzo::escala;
    const int x = static_cast<int>(r.center().x() * Lienzo::escala);
    const int borde = static_cast<int>(std::ceil(r.bottom() * Lienzo::escala)) + 1;
    const std::vector<int> perfil =
        oscuridadColumna(uno.imagen, x, borde, borde + static_cast<int>(4 * sigma));
    EXPECT_GT(perfil.front(), 12);
    EXPECT_LE(perfil.front(), 31);
    EXPECT_LE(perfil.back(), 1);
    caeSuave(perfil, 2);
    // El borde de la sombra (0.1 a bajo la píldora) lleva la mitad de lo que oscurece del todo.
    const int enBorde = perfil[static_cast<std::size_t>(0.1 * 16 * Lienzo::escala) - 1];
    EXPECT_NEAR(enBorde, 0.5 * 0.12 * 255, 4);
    // Lo que pinta cabe en su área.
    EXPECT_TRUE(e.areaPintada().contains(
        r.translated(0, 1.6).adjusted(-SombraHorneada::margen(6.4), -SombraHorneada::margen(6.4),
                                      SombraHorneada::margen(6.4), SombraHorneada::margen(6.4))));
}

TEST(EtiquetaTuberia, CifrasTabularesCentradaEnSuPuntoYBordeAMitad)
{
    auto t = recta(14, R"(,"etiqueta":"T","posEtiqueta":0,"tamanoEtiqueta":16)");
    EtiquetaTuberia e(t, QStringLiteral("111.1"), 0xFFFF0000, QRectF(0, 0, 10, 10), 0);
    EXPECT_DOUBLE_EQ(e.pildora(QStringLiteral("111.1")).width(), e.pildora(QStringLiteral("888.8")).width());
    EXPECT_NEAR(e.pildora(QStringLiteral("1")).center().x(), inicioLocal(*t).x(), 1e-9);
    EXPECT_NEAR(e.pildora(QStringLiteral("1")).height(), 16 * (1.1 + 0.44), 1e-9);
    EtiquetaTuberia fin(recta(14, R"(,"etiqueta":"T","posEtiqueta":1)"), QStringLiteral("1"), 0xFFFF0000,
                        QRectF(0, 0, 10, 10), 0);
    EXPECT_NEAR(fin.anclaje().x(), inicioLocal(*t).x() + 200, 1e-9);
    EXPECT_TRUE(
        parecido(e.colorBorde(0),
                 PinturaTuberia::mezcla(QColor::fromRgba(t->color()), QColor::fromRgba(0xFFFF0000), 0.5), 0));
    // Un color de fluido nuevo: el borde pasa a él en 300 ms; un texto nuevo funde en 250.
    EXPECT_TRUE(e.fijar(QStringLiteral("111.1"), 0xFF0000FF, 1000));
    EXPECT_TRUE(e.animado(1299));
    EXPECT_FALSE(e.animado(1300));
    const QColor final =
        PinturaTuberia::mezcla(QColor::fromRgba(t->color()), QColor::fromRgba(0xFF0000FF), 0.5);
    EXPECT_FALSE(parecido(e.colorBorde(1100), final, 2));
    EXPECT_TRUE(parecido(e.colorBorde(1300), final, 0));
    EXPECT_TRUE(e.fijar(QStringLiteral("112.0"), 0xFF0000FF, 2000));
    EXPECT_TRUE(e.animado(2249));
    EXPECT_FALSE(e.animado(2250));
}

// --- Leyenda -------------------------------------------------------------------------------------

std::shared_ptr<const ElementoLeyenda> leyenda(int columnas, double s, const std::string& entradas)
{
    return std::static_pointer_cast<const ElementoLeyenda>(ApoyoEscena::elemento(
        R"({"id":"ley","tipo":"leyenda","marco":{"x":0,"y":0,"ancho":400,"alto":300},"columnas":)" +
        std::to_string(columnas) + R"(,"tamanoTexto":)" + std::to_string(s) + R"(,"entradas":[)" + entradas +
        "]}"));
}

TEST(Leyenda, ColumnasRanurasYFilas)
{
    const std::string colores =
        R"({"tipo":"color","texto":"A","color":4294901760},{"tipo":"punto","texto":"B"})";
    EXPECT_NEAR(LeyendaDiagrama::anchoColumna(*leyenda(2, 18, colores), 400), 189.2, 1e-9);
    EXPECT_NEAR(LeyendaDiagrama::anchoColumna(*leyenda(4, 40, colores), 400), 160, 1e-9);
    const ContextoDiagrama c;
    // Solo colores y puntos: ranuras de 1.4 s; una línea las ensancha todas a 2.8 s.
    const LeyendaDiagrama estrecha(leyenda(2, 18, colores), c, QRectF(0, 0, 400, 300));
    EXPECT_NEAR(estrecha.disponer(400)[0].muestra.width(), 1.4 * 18, 1e-9);
    const LeyendaDiagrama ancha(leyenda(2, 18, colores + R"(,{"tipo":"linea","texto":"C"})"), c,
                                QRectF(0, 0, 400, 300));
    EXPECT_NEAR(ancha.disponer(400)[0].muestra.width(), 2.8 * 18, 1e-9);
    // Cuatro columnas de 160 en 400: caben dos por fila.
    const LeyendaDiagrama cuatro(leyenda(4, 40, colores + R"(,{"tipo":"color","texto":"C"})"), c,
                                 QRectF(0, 0, 400, 300));
    const auto filas = cuatro.disponer(400);
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[1].caja.top(), filas[0].caja.top());
    EXPECT_NEAR(filas[1].caja.left(), 160 + 48, 1e-9);
    EXPECT_GT(filas[2].caja.top(), filas[0].caja.bottom());
    // Sin límite de ancho, 400.
    EXPECT_NEAR(estrecha.disponer(std::numeric_limits<double>::infinity())[1].caja.left(), 189.2 + 21.6,
                1e-9);
}

TEST(Leyenda, MuestraDeTuboDeSuTuberiaOGrisQueFluye)
{
    auto sola = LeyendaDiagrama::tuboMuestra(nullptr, 0xFF00FF00, 18);
    EXPECT_EQ(sola->grosor(), 14);
    EXPECT_EQ(sola->color(), 0xFF8A94A3u);
    EXPECT_EQ(sola->velocidad(), 35);
    const GeometriaTuberia& g = GeometriaTuberia::de(*sola);
    ASSERT_EQ(g.ruta.size(), 2);
    EXPECT_NEAR(g.ruta.front().x(), 8, 1e-9);
    EXPECT_NEAR(g.ruta.back().x(), 2.8 * 18 - 8, 1e-9);
    EXPECT_NEAR(g.ruta.front().y(), 0.7 * 18, 1e-9);
    // Un tubo muy grueso se queda en 0.85 × 1.4 × s.
    auto gorda = recta(30);
    EXPECT_NEAR(LeyendaDiagrama::tuboMuestra(gorda.get(), 0xFF00FF00, 18)->grosor(), 0.85 * 1.4 * 18, 1e-9);
    // En la pantalla, la de su tubería (que no fluye); sin ella, una que fluye.
    const PantallaDiagrama pantalla = ApoyoEscena::pantalla(
        R"({"id":"t","tipo":"tuberia","marco":{"x":0,"y":0,"ancho":10,"alto":10},"puntos":[[0,10],[100,10]],"flujo":"nunca"})");
    const ContextoDiagrama c;
    LeyendaDiagrama l(
        leyenda(
            1, 18,
            R"({"tipo":"linea","texto":"T","tuberia":"t"},{"tipo":"linea","texto":"Otra","tuberia":"x"})"),
        c, QRectF(0, 0, 400, 300));
    QImage imagen(400, 300, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    {
        QPainter p(&imagen);
        ContextoPintura cp;
        cp.diagrama = &c;
        cp.pantalla = &pantalla;
        l.pintar(p, cp);
    }
    ASSERT_EQ(l.muestrasVivas().size(), 2u);
    EXPECT_FALSE(l.muestrasVivas()[0]->entradas().fluye);
    EXPECT_TRUE(l.muestrasVivas()[1]->entradas().fluye);
}

TEST(Leyenda, PintaElColorYLaEscalaDeCadaEntrada)
{
    const ContextoDiagrama c;
    LeyendaDiagrama l(
        leyenda(
            1, 20,
            R"({"tipo":"color","texto":"Rojo","color":4294901760},)"
            R"({"tipo":"escala","texto":"T","colores":[4278190335,4294901760],"desde":"0","hasta":"60"})"),
        c, QRectF(0, 0, 400, 300));
    const auto colocadas = l.disponer(400);
    QImage imagen(400, 300, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    {
        QPainter p(&imagen);
        ContextoPintura cp;
        cp.diagrama = &c;
        l.pintar(p, cp);
    }
    // Ranuras de 2.8 s (hay una escala): el cuadrado de 1.1 s centrado a 0.7 s de la izquierda.
    const QPointF centro(colocadas[0].muestra.left() + 14, colocadas[0].muestra.center().y());
    EXPECT_EQ(imagen.pixelColor(centro.toPoint()), QColor(255, 0, 0));
    // La escala: azul a la izquierda, rojo a la derecha.
    const QRectF barra = colocadas[1].muestra;
    const QColor izquierda = imagen.pixelColor(QPointF(barra.left() + 6, barra.center().y()).toPoint());
    const QColor derecha = imagen.pixelColor(QPointF(barra.right() - 6, barra.center().y()).toPoint());
    EXPECT_GT(izquierda.blue(), 200);
    EXPECT_GT(derecha.red(), 200);
    EXPECT_EQ(colocadas[1].extremos, QStringLiteral("0 – 60"));
}

// El resplandor del punto: el disco en su color desenfocado 0.4 s, que se apaga sin escalones más allá
// del borde de la leyenda (su área lo cuenta); desde la caché como pintado directo.
TEST(Leyenda, ElPuntoResplandeceDesenfocadoFueraDeSuCaja)
{
    const ContextoDiagrama c;
    const double s = 20;
    LeyendaDiagrama l(leyenda(1, s, R"({"tipo":"punto","texto":"Impulsión","color":4278190335})"), c,
                      QRectF(0, 0, 400, 300));
    const QRectF fuera = l.areaFueraDeCaja(QSizeF(400, 300));
    ASSERT_FALSE(fuera.isEmpty());
    const double sigma = SombraHorneada::sigma(0.4 * s);
    EXPECT_LE(fuera.left(), -(SombraHorneada::margen(0.4 * s) - 0.25 * s));
    const auto pintada = [&](bool directo) {
        QImage imagen(500, 400, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::white);
        QPainter p(&imagen);
        p.translate(50, 50);
        ContextoPintura cp;
        cp.diagrama = &c;
        cp.sinCaches = directo;
        l.pintar(p, cp);
        return imagen;
    };
    const QImage imagen = pintada(false);
    EXPECT_LT(ApoyoEscena::distintos(imagen, pintada(true), 2), 0.001);
    const QRectF muestra = l.disponer(400)[0].muestra;
    const QPoint centro =
        (QPointF(50, 50) + QPointF(muestra.left() + 0.7 * s, muestra.center().y())).toPoint();
    EXPECT_EQ(imagen.pixelColor(centro), QColor(0, 0, 255));
    // Hacia la izquierda desde el borde del disco: azul al 45 % que se apaga como un gaussiano.
    const int borde = centro.x() - static_cast<int>(std::ceil(0.45 * s)) - 1;
    const std::vector<int> perfil =
        oscuridadFila(imagen, centro.y(), borde, borde - static_cast<int>(3 * sigma));
    caeSuave(perfil, static_cast<int>(std::ceil(0.45 * 255 / (sigma * 2.5066) * 1.3)) + 1);
    EXPECT_LE(perfil.back(), 6);
    const auto oscuridad = [&](double distancia) {
        return 255 - qGray(imagen.pixel(centro.x() - static_cast<int>(std::round(0.45 * s + distancia)),
                                        centro.y()));
    };
    // El azul al 45 % sobre blanco oscurece 97; a una desviación del borde del disco queda algo, a
    // dos y media casi nada.
    EXPECT_GT(oscuridad(sigma), 0.05 * 97);
    EXPECT_LT(oscuridad(sigma), 0.4 * 97);
    EXPECT_LT(oscuridad(2.5 * sigma), 0.05 * 97);
    // Fuera de la caja de la leyenda también.
    EXPECT_GT(255 - qGray(imagen.pixel(48, centro.y())), 0);
}

// --- Iconos de la leyenda ------------------------------------------------------------------------

// La leyenda que hay dentro del nodo de la escena con esa clave y su transformación hasta la pantalla.
LeyendaDiagrama* leyendaEn(NodoDiagrama* nodo, QTransform* aPantalla)
{
    if (!nodo)
        return nullptr;
    const QTransform t = nodo->transformacion() * *aPantalla;
    if (auto* l = dynamic_cast<LeyendaDiagrama*>(nodo)) {
        *aPantalla = t;
        return l;
    }
    for (const auto& hijo : nodo->hijos()) {
        QTransform dentro = t;
        if (LeyendaDiagrama* l = leyendaEn(hijo.get(), &dentro)) {
            *aPantalla = dentro;
            return l;
        }
    }
    return nullptr;
}

// Una leyenda blanca de 280 × `alto` en (40, 30) sobre fondo azul (s = 30, título, un color, el icono y
// un punto); con menos de 221 de alto el contenido se reduce para caber.
std::string leyendaConIcono(double alto, const std::string& icono)
{
    return R"({"id":"fondo","tipo":"texto","marco":{"x":0,"y":0,"ancho":400,"alto":320},"caja":{"relleno":4282408652}},)"
           R"({"id":"ley","tipo":"leyenda","marco":{"x":40,"y":30,"ancho":280,"alto":)" +
           std::to_string(alto) +
           R"(},"caja":{"relleno":4294967295},"columnas":1,"tamanoTexto":30,"titulo":"Equipos","entradas":[)"
           R"({"tipo":"color","texto":"Retorno","color":4294901760},{"tipo":"icono","texto":"Bomba")" +
           icono + R"(},{"tipo":"punto","texto":"Impulsión","color":4278190335}]})";
}

const std::string bombaEnMarcha = R"(,"icono":"bomba","variante":"on")";

// Fracción de píxeles de `r` que no son casi blancos.
double noBlancos(const QImage& imagen, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = imagen.pixel(x, y);
            if (std::min({qRed(c), qGreen(c), qBlue(c)}) < 225)
                ++n;
        }
    return static_cast<double>(n) / (r.width() * r.height());
}

// La escena con la leyenda, la leyenda y el cuadrado de su icono (la entrada 1) en la pantalla.
struct EscenaLeyenda
{
    ApoyoEscena::Valores valores;
    ContextoDiagrama contexto;
    std::unique_ptr<EscenaDiagrama> escena;
    QImage lienzo;
    LeyendaDiagrama* leyenda = nullptr;
    QRect cuadro;
    QRect caja;
    double factor = 1;

    EscenaLeyenda(double alto, const std::string& icono, bool mediosQuietos = false)
    {
        contexto = valores.contexto(false);
        contexto.mediosEstaticos = mediosQuietos;
        escena =
            std::make_unique<EscenaDiagrama>(ApoyoEscena::pantalla(leyendaConIcono(alto, icono)), contexto);
        lienzo = ApoyoEscena::pintar(*escena);
        QTransform aPantalla;
        leyenda = leyendaEn(escena->nodo(QStringLiteral("ley")), &aPantalla);
        if (!leyenda)
            return;
        double altoContenido = 0;
        const auto colocadas = leyenda->disponer(280, &altoContenido);
        factor = std::min(1.0, alto / altoContenido);
        // El icono de 1.4 s a la izquierda de su ranura, centrado en su alto.
        const QRectF muestra = colocadas[1].muestra;
        const QRectF enContenido(muestra.left(), muestra.center().y() - 0.7 * 30, 1.4 * 30, 1.4 * 30);
        cuadro = (QTransform::fromScale(factor, factor) * aPantalla).mapRect(enContenido).toAlignedRect();
        caja = QRect(40, 30, 280, static_cast<int>(alto));
    }
    EscenaDiagrama::Plan fotograma(qint64 t)
    {
        escena->avanzar(t);
        const EscenaDiagrama::Plan plan = escena->plan();
        QPainter p(&lienzo);
        escena->pintar(p, plan, t);
        return plan;
    }
    // Lo que se ve en la caja de la leyenda frente a la leyenda pintada directa (sin cachés ni capas).
    double frenteADirecta(qint64 t)
    {
        const QImage sola = escena->capturar(QStringLiteral("ley"), 1, t);
        return ApoyoEscena::distintos(lienzo.copy(caja), sola.convertToFormat(lienzo.format()), 24);
    }
};

class IconosLeyenda : public ::testing::TestWithParam<double>
{
};

// El icono animado va en la capa en movimiento: la leyenda sigue en la capa de fondo (sin él) y cada
// fotograma repinta solo su cuadrado, con el icono en su fotograma; nada más de la leyenda cambia y lo
// pintado por capas es la leyenda pintada directa en ese instante. También con el contenido reducido.
TEST_P(IconosLeyenda, ElIconoAnimadoSeRepintaSoloEnSuCuadradoSobreLaCapaDeFondo)
{
    const ConMovimiento conMovimiento;
    EscenaLeyenda e(GetParam(), bombaEnMarcha);
    ASSERT_NE(e.leyenda, nullptr);
    ASSERT_NE(e.leyenda->iconosVivos()[1], nullptr);
    ASSERT_TRUE(e.leyenda->iconosAparte());
    const NodoDiagrama& nodo = *e.escena->nodo(QStringLiteral("ley"));
    EXPECT_FALSE(e.escena->encimaDeBase(nodo));
    EXPECT_NEAR(e.cuadro.width(), 42 * e.factor, 2);
    // Sus zonas en movimiento son ese cuadrado y nada más.
    const QList<QRectF> zonas = nodo.zonasMovimiento();
    ASSERT_EQ(zonas.size(), 1);
    EXPECT_EQ(nodo.transformacion().mapRect(zonas.front()).toAlignedRect(), e.cuadro);
    // La capa de fondo lleva la leyenda sin el icono: su cuadrado, blanco.
    EXPECT_LT(noBlancos(e.escena->capaFondo(), e.cuadro), 0.01);
    EXPECT_GT(noBlancos(e.lienzo, e.cuadro), 0.15);

    const qint64 capa = e.escena->capaFondo().cacheKey();
    const QImage inicio = e.lienzo.copy();
    const QRect permitido = e.cuadro.adjusted(-1, -1, 1, 1);
    double cambio = 0;
    for (qint64 t = 16; t <= 480; t += 16) {
        const EscenaDiagrama::Plan plan = e.fotograma(t);
        ASSERT_EQ(plan.tipo, EscenaDiagrama::Plan::Tipo::rectangulos) << t;
        for (const QRect& r : plan.rectangulos)
            EXPECT_TRUE(permitido.contains(r)) << t;
        cambio = std::max(cambio, ApoyoEscena::distintos(inicio.copy(e.cuadro), e.lienzo.copy(e.cuadro), 24));
        if (t == 240) {
            EXPECT_LT(e.frenteADirecta(t), 0.01);
        }
    }
    EXPECT_GT(cambio, 0.03) << cambio;
    EXPECT_EQ(e.escena->capaFondo().cacheKey(), capa);
    EXPECT_FALSE(e.escena->encimaDeBase(nodo));
    EXPECT_LT(e.frenteADirecta(480), 0.01);
    // Fuera del cuadrado, nada cambió.
    QImage fuera = e.lienzo.copy();
    QImage fueraInicio = inicio;
    for (QImage* i : {&fuera, &fueraInicio}) {
        QPainter p(i);
        p.fillRect(e.cuadro, Qt::black);
    }
    EXPECT_EQ(fuera, fueraInicio);
}

INSTANTIATE_TEST_SUITE_P(EnteraOReducida, IconosLeyenda, ::testing::Values(260.0, 120.0),
                         [](const auto& info) { return info.param > 221 ? "entera" : "reducida"; });

// Sin id o con uno que no existe: el icono de ayuda (interrogación en un círculo) de 1.3 s en el color
// del texto al 40 %, sin vista viva ni nada que se mueva.
struct CasoAyuda
{
    const char* nombre;
    const char* icono;
};

class AyudaLeyenda : public ::testing::TestWithParam<CasoAyuda>
{
};

TEST_P(AyudaLeyenda, SinDefinicionElIconoDeAyudaTenue)
{
    const ConMovimiento conMovimiento;
    const double s = 40;
    const auto l = std::static_pointer_cast<const ElementoLeyenda>(ApoyoEscena::elemento(
        R"({"id":"ley","tipo":"leyenda","marco":{"x":0,"y":0,"ancho":300,"alto":100},"tamanoTexto":40,)"
        R"("colorTexto":4294901760,"entradas":[{"tipo":"icono","texto":"Equipo")" +
        std::string(GetParam().icono) + "}]}"));
    const ContextoDiagrama c;
    LeyendaDiagrama leyenda(l, c, QRectF(0, 0, 300, 100));
    EXPECT_EQ(leyenda.iconosVivos()[0], nullptr);
    EXPECT_FALSE(leyenda.iconosAparte());
    EXPECT_TRUE(leyenda.zonasMovimiento().isEmpty());
    QImage imagen(300, 100, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    {
        QPainter p(&imagen);
        ContextoPintura cp;
        cp.diagrama = &c;
        leyenda.pintar(p, cp);
    }
    const QRectF muestra = leyenda.disponer(300)[0].muestra;
    const QPointF centro(muestra.left() + 0.7 * s, muestra.center().y());
    // El anillo (radios 8 a 10 de los 24 del icono): el rojo del texto al 40 % sobre blanco.
    const double u = 1.3 * s / 24;
    for (const double lado : {-1.0, 1.0}) {
        const QColor anillo = imagen.pixelColor((centro + QPointF(lado * 9 * u, 0)).toPoint());
        EXPECT_EQ(anillo.red(), 255);
        EXPECT_NEAR(anillo.green(), 153, 12);
        EXPECT_NEAR(anillo.blue(), 153, 12);
    }
    // Dentro del anillo junto a la interrogación y fuera del cuadrado de 1.3 s, blanco.
    EXPECT_EQ(imagen.pixelColor((centro - QPointF(5 * u, 0)).toPoint()), QColor(Qt::white));
    const QRect fuera = QRectF(centro - QPointF(0.7 * s, 0.7 * s), QSizeF(1.4 * s, 1.4 * s)).toAlignedRect();
    const QRect dentro =
        QRectF(centro - QPointF(0.65 * s, 0.65 * s), QSizeF(1.3 * s, 1.3 * s)).toAlignedRect();
    int tenidosFuera = 0;
    for (int y = fuera.top(); y <= fuera.bottom(); ++y)
        for (int x = fuera.left(); x <= fuera.right(); ++x)
            if (!dentro.adjusted(-1, -1, 1, 1).contains(x, y) && imagen.pixelColor(x, y) != QColor(Qt::white))
                ++tenidosFuera;
    EXPECT_EQ(tenidosFuera, 0);
    // La interrogación: tinta en el eje por encima del centro (su curva) y por debajo (su punto).
    EXPECT_LT(imagen.pixelColor((centro - QPointF(0, 5 * u)).toPoint()).green(), 200);
    EXPECT_LT(imagen.pixelColor((centro + QPointF(0, 5 * u)).toPoint()).green(), 200);
}

INSTANTIATE_TEST_SUITE_P(SinIdODesconocido, AyudaLeyenda,
                         ::testing::Values(CasoAyuda{"sinId", ""},
                                           CasoAyuda{"desconocido", R"(,"icono":"no_existe")"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

class IconosLeyendaQuietos : public ::testing::TestWithParam<bool>
{
protected:
    void TearDown() override { Movimiento::instancia().forzar(std::nullopt); }
};

// Con movimiento reducido o medios quietos el icono queda quieto en la capa de fondo con la leyenda y
// nada se repinta; pintado directo en otro instante es el mismo.
TEST_P(IconosLeyendaQuietos, ElIconoQuietoVaEnLaCapaDeFondo)
{
    const bool reducido = GetParam();
    Movimiento::instancia().forzar(reducido);
    EscenaLeyenda e(260, bombaEnMarcha, !reducido);
    ASSERT_NE(e.leyenda, nullptr);
    ASSERT_NE(e.leyenda->iconosVivos()[1], nullptr);
    EXPECT_EQ(e.leyenda->iconosVivos()[1]->entrada().quieta, !reducido);
    EXPECT_FALSE(e.leyenda->iconosAparte());
    EXPECT_TRUE(e.escena->nodo(QStringLiteral("ley"))->zonasMovimiento().isEmpty());
    EXPECT_GT(noBlancos(e.escena->capaFondo(), e.cuadro), 0.15);
    for (qint64 t = 16; t <= 320; t += 16) {
        e.escena->avanzar(t);
        EXPECT_EQ(e.escena->plan().tipo, EscenaDiagrama::Plan::Tipo::nada) << t;
    }
    const QImage antes = e.escena->capturar(QStringLiteral("ley"), 1, 0);
    const QImage despues = e.escena->capturar(QStringLiteral("ley"), 1, 900);
    EXPECT_EQ(antes, despues);
    EXPECT_LT(e.frenteADirecta(900), 0.01);
}

INSTANTIATE_TEST_SUITE_P(ReducidoOMediosQuietos, IconosLeyendaQuietos, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "reducido" : "mediosQuietos"; });

// Reducir movimiento mientras se muestra: el icono deja la capa en movimiento y queda quieto en la capa
// de fondo; al volver a permitirlo, otra vez aparte y moviéndose.
TEST(IconosLeyendaAmbiente, ReducirMovimientoEnMarchaLoDejaQuietoYLuegoVuelveAMoverse)
{
    const ConMovimiento conMovimiento;
    EscenaLeyenda e(260, bombaEnMarcha);
    ASSERT_NE(e.leyenda, nullptr);
    ASSERT_TRUE(e.leyenda->iconosAparte());
    const auto fotogramas = [&](qint64 desde, qint64 hasta) {
        for (qint64 t = desde; t <= hasta; t += 16)
            e.fotograma(t);
    };
    fotogramas(16, 160);

    Movimiento::instancia().forzar(true);
    e.escena->ambienteCambiado(176);
    fotogramas(176, 208);
    EXPECT_FALSE(e.leyenda->iconosAparte());
    EXPECT_GT(noBlancos(e.escena->capaFondo(), e.cuadro), 0.15);
    const QImage quieto = e.lienzo.copy(e.cuadro);
    for (qint64 t = 224; t <= 400; t += 16) {
        e.escena->avanzar(t);
        EXPECT_EQ(e.escena->plan().tipo, EscenaDiagrama::Plan::Tipo::nada) << t;
    }
    EXPECT_LT(e.frenteADirecta(400), 0.01);

    Movimiento::instancia().forzar(false);
    e.escena->ambienteCambiado(416);
    EXPECT_TRUE(e.leyenda->iconosAparte());
    fotogramas(416, 416);
    EXPECT_LT(noBlancos(e.escena->capaFondo(), e.cuadro), 0.01);
    double cambio = 0;
    for (qint64 t = 432; t <= 800; t += 16) {
        for (const QRect& r : e.fotograma(t).rectangulos)
            EXPECT_TRUE(e.cuadro.adjusted(-1, -1, 1, 1).contains(r)) << t;
        cambio = std::max(cambio, ApoyoEscena::distintos(quieto, e.lienzo.copy(e.cuadro), 24));
    }
    EXPECT_GT(cambio, 0.03);
    EXPECT_LT(e.frenteADirecta(800), 0.01);
}

// Una leyenda sin ancho o sin alto no enseña su icono: no deja zonas que repintar en cada fotograma.
TEST(IconosLeyendaAmbiente, SinTamanoNoDejaZonasEnMovimiento)
{
    const ConMovimiento conMovimiento;
    const auto l = std::static_pointer_cast<const ElementoLeyenda>(ApoyoEscena::elemento(
        R"({"id":"ley","tipo":"leyenda","marco":{"x":0,"y":0,"ancho":280,"alto":200},"tamanoTexto":30,)"
        R"("entradas":[{"tipo":"icono","texto":"Bomba","icono":"bomba","variante":"on"}]})"));
    const ContextoDiagrama c;
    for (const QSizeF tam : {QSizeF(280, 200), QSizeF(0, 200), QSizeF(280, 0)}) {
        LeyendaDiagrama leyenda(l, c, QRectF(QPointF(), tam));
        EXPECT_TRUE(leyenda.iconosAparte());
        EXPECT_EQ(leyenda.zonasMovimiento().size(), tam.isEmpty() ? 0 : 1)
            << tam.width() << " " << tam.height();
    }
}

// La leyenda sola: desde su caché (a la escala de la vista, sin el icono que va aparte, pintado encima)
// como pintada directa, en dos instantes, entera o reducida, a una y a dos veces.
struct CasoCache
{
    double alto;
    double escala;
};

class CacheLeyenda : public ::testing::TestWithParam<CasoCache>
{
};

TEST_P(CacheLeyenda, DesdeLaCacheComoPintadaDirecta)
{
    const ConMovimiento conMovimiento;
    const auto l = std::static_pointer_cast<const ElementoLeyenda>(ApoyoEscena::elemento(
        R"({"id":"ley","tipo":"leyenda","marco":{"x":0,"y":0,"ancho":280,"alto":)" +
        std::to_string(GetParam().alto) +
        R"(},"columnas":2,"tamanoTexto":30,"titulo":"Equipos","entradas":[)"
        R"({"tipo":"icono","texto":"Bomba","icono":"bomba","variante":"on"},)"
        R"({"tipo":"icono","texto":"Parada","icono":"bomba","variante":"off"},)"
        R"({"tipo":"icono","texto":"Otro","icono":"no_existe"},{"tipo":"color","texto":"Rojo","color":4294901760}]})"));
    const ContextoDiagrama c;
    LeyendaDiagrama leyenda(l, c, QRectF(QPointF(), l->marco().rect().size()));
    ASSERT_TRUE(leyenda.iconosAparte());
    // Solo el icono en marcha va aparte.
    ASSERT_EQ(leyenda.zonasMovimiento().size(), 1);
    const double k = GetParam().escala;
    const auto pintada = [&](bool directo, qint64 t) {
        QImage imagen((QSizeF(300, 220) * k).toSize(), QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::white);
        QPainter p(&imagen);
        p.scale(k, k);
        p.translate(10, 10);
        ContextoPintura cp;
        cp.diagrama = &c;
        cp.sinCaches = directo;
        cp.tiempoMs = t;
        leyenda.pintar(p, cp);
        return imagen;
    };
    const QRectF zona = leyenda.zonasMovimiento().front();
    const QRect cuadro = QRectF((zona.topLeft() + QPointF(10, 10)) * k, zona.size() * k).toAlignedRect();
    QImage directas[2];
    for (int i = 0; i < 2; ++i) {
        const qint64 t = 320 * i;
        // El icono avanza de fotograma en fotograma (cada paso cuenta 0.1 s como mucho).
        for (qint64 antes = 16; i > 0 && antes < t; antes += 16)
            pintada(true, antes);
        directas[i] = pintada(true, t);
        const QImage cache = pintada(false, t);
        EXPECT_LT(ApoyoEscena::distintos(cache, directas[i], 24), 0.002) << t;
        EXPECT_LT(ApoyoEscena::distintos(cache.copy(cuadro), directas[i].copy(cuadro), 24), 0.01) << t;
    }
    // De un instante al otro cambia el cuadrado del icono en marcha y nada más.
    EXPECT_GT(ApoyoEscena::distintos(directas[0].copy(cuadro), directas[1].copy(cuadro), 24), 0.03);
    QImage fuera[2] = {directas[0], directas[1]};
    for (QImage& i : fuera) {
        QPainter p(&i);
        p.fillRect(cuadro, Qt::black);
    }
    EXPECT_EQ(fuera[0], fuera[1]);
    // Lo que la escena pone en la capa de fondo no lleva el icono aparte; la capa en movimiento, solo él.
    QImage fondo((QSizeF(300, 220) * k).toSize(), QImage::Format_ARGB32_Premultiplied);
    fondo.fill(Qt::white);
    QPainter p(&fondo);
    p.scale(k, k);
    p.translate(10, 10);
    ContextoPintura cp;
    cp.diagrama = &c;
    cp.sinMovimiento = true;
    cp.tiempoMs = 320;
    leyenda.pintar(p, cp);
    EXPECT_LT(noBlancos(fondo, cuadro), 0.01);
    leyenda.pintarMovimiento(p, cp);
    p.end();
    EXPECT_LT(ApoyoEscena::distintos(fondo, directas[1], 24), 0.002);
    EXPECT_LT(ApoyoEscena::distintos(fondo.copy(cuadro), directas[1].copy(cuadro), 24), 0.01);
}

INSTANTIATE_TEST_SUITE_P(EscalasYReducida, CacheLeyenda,
                         ::testing::Values(CasoCache{200, 1}, CasoCache{200, 2}, CasoCache{110, 1.5}),
                         [](const auto& info) {
                             return "alto" + std::to_string(static_cast<int>(info.param.alto)) + "x" +
                                    std::to_string(static_cast<int>(10 * info.param.escala));
                         });

// --- Guiones desde tiras ----------------------------------------------------------------------------

// Tres tuberías que fluyen, de grosores 6, 10 y 14: una da la vuelta (a la derecha, abajo, a la izquierda
// y arriba, con codos redondeados), otra va al revés con un tramo oblicuo y la tercera es corta.
const std::string tuberiasTiras =
    R"({"id":"ta","tipo":"tuberia","marco":{"x":0,"y":0,"ancho":10,"alto":10},)"
    R"("puntos":[[20,30],[370,30],[370,250],[40,250],[40,90]],"grosor":10,"radio":14,"flujo":"siempre"},)"
    R"({"id":"tb","tipo":"tuberia","marco":{"x":0,"y":0,"ancho":10,"alto":10},)"
    R"("puntos":[[80,80],[330,80],[330,140],[90,200]],"grosor":14,"radio":10,"flujo":"siempre",)"
    R"("invertir":true,"colorFluido":4292892474},)"
    R"({"id":"tc","tipo":"tuberia","marco":{"x":0,"y":0,"ancho":10,"alto":10},)"
    R"("puntos":[[120,280],[180,280]],"grosor":6,"flujo":"siempre"})";

struct CasoTiras
{
    const char* nombre;
    double escala;
    QPointF desplazamiento;
};

class TirasFlujoEscena : public ::testing::TestWithParam<CasoTiras>
{
};

// Cada fotograma de la escena (zonas del flujo sobre la capa de fondo, guiones de los tramos rectos desde
// sus tiras) es la pintura directa de cada nodo en el mismo estado, guion a guion. La fase cae en
// dieciseisavos de píxel: un borde de guion se corre como mucho 1/32 de píxel, unos pocos niveles en sus
// píxeles de borde; en los codos, donde los trozos de un guion se juntan en otros grupos que en la
// pintura directa, unos pocos píxeles se mezclan dos veces (hasta unos 20 niveles). Un guion de más o de
// menos, o corrido un píxel, son cientos de píxeles a más de 100 niveles.
TEST_P(TirasFlujoEscena, CadaFotogramaEsLaPinturaDirectaDelMismoEstado)
{
    const CasoTiras& caso = GetParam();
    const ConMovimiento conMovimiento;
    TirasFlujo::compartidas().vaciar();
    const qsizetype antes = TirasFlujo::compartidas().hechas();
    ApoyoEscena::Valores v;
    const ContextoDiagrama contexto = v.contexto(false);
    EscenaDiagrama escena(ApoyoEscena::pantalla(tuberiasTiras, 400, 300), contexto);
    const QSize tam = (escena.tamano() * caso.escala).toSize();
    const QTransform base = QTransform::fromTranslate(caso.desplazamiento.x(), caso.desplazamiento.y())
                                .scale(caso.escala, caso.escala);
    escena.fijarVista(tam, base);
    QImage lienzo(tam, QImage::Format_ARGB32_Premultiplied);
    lienzo.fill(Qt::black);
    {
        QPainter p(&lienzo);
        escena.pintarCompleto(p, 0);
    }
    escena.avanzar(0);
    for (qint64 t = 16; t <= 16 * 40; t += 16) {
        escena.avanzar(t);
        {
            QPainter p(&lienzo);
            escena.pintar(p, escena.plan(), t);
        }
        if (t % 80 != 0)
            continue;
        QImage directa(tam, QImage::Format_ARGB32_Premultiplied);
        directa.fill(Qt::black);
        {
            QPainter p(&directa);
            ContextoPintura c;
            c.diagrama = &contexto;
            c.tiempoMs = t;
            c.base = base;
            c.baseInversa = base.inverted();
            c.sinCaches = true;
            for (const auto& nodo : escena.nodos()) {
                p.save();
                p.setTransform(nodo->transformacion() * base);
                nodo->pintar(p, c);
                p.restore();
            }
        }
        // Sin el borde de un píxel, donde la vista corrida deja ver el margen.
        const QRect dentro = QRect(QPoint(), tam).adjusted(1, 1, -1, -1);
        EXPECT_LE(ApoyoEscena::diferenciaMaxima(lienzo.copy(dentro), directa.copy(dentro)), 32) << t << " ms";
        EXPECT_LT(ApoyoEscena::distintos(lienzo.copy(dentro), directa.copy(dentro), 2), 0.001) << t << " ms";
    }
    // Los tramos largos salieron de tiras; otra vista de la misma pantalla en los mismos instantes no
    // hace ninguna más.
    const qsizetype hechas = TirasFlujo::compartidas().hechas();
    EXPECT_GT(hechas, antes);
    EscenaDiagrama otra(ApoyoEscena::pantalla(tuberiasTiras, 400, 300), contexto);
    otra.fijarVista(tam, base);
    QImage otroLienzo(tam, QImage::Format_ARGB32_Premultiplied);
    otroLienzo.fill(Qt::black);
    QPainter p(&otroLienzo);
    otra.pintarCompleto(p, 0);
    otra.avanzar(0);
    for (qint64 t = 16; t <= 16 * 40; t += 16) {
        otra.avanzar(t);
        otra.pintar(p, otra.plan(), t);
    }
    p.end();
    EXPECT_EQ(TirasFlujo::compartidas().hechas(), hechas);
    EXPECT_EQ(otroLienzo, lienzo);
}

INSTANTIATE_TEST_SUITE_P(Tabla, TirasFlujoEscena,
                         ::testing::Values(CasoTiras{"razon1", 1, {}},
                                           CasoTiras{"razon1_fraccion", 1, {0.37, 0.61}},
                                           CasoTiras{"razon2", 2, {}},
                                           CasoTiras{"zoom137_fraccion", 1.37, {0.5, 0.25}}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Lo que cambia el aspecto de los guiones (el color del fluido, el grosor, el color de un estado, la
// razón de píxeles, el zoom, la fracción de píxel de la banda) hace otra tira; el mismo aspecto en otra
// tubería, la reutiliza. Y cada pintura es la de guion a guion.
TEST(TirasFlujo, UnAspectoNuevoHaceOtraTira)
{
    struct Aspecto
    {
        const char* nombre;
        double grosor;
        QRgb fluido;
        double escala;
        double corrido;
        bool nueva;
    };
    const Aspecto aspectos[] = {
        {"primero", 10, 0xFF4FA9DE, 1, 0, true},     {"mismo_en_otra_fila", 10, 0xFF4FA9DE, 1, 40, false},
        {"otro_color", 10, 0xFFE0733A, 1, 0, true},  {"color_de_un_estado", 10, 0xFF2E9E5B, 1, 0, true},
        {"otro_grosor", 12, 0xFF4FA9DE, 1, 0, true}, {"razon2", 10, 0xFF4FA9DE, 2, 0, true},
        {"zoom", 10, 0xFF4FA9DE, 1.25, 0, true},     {"banda_en_otra_fraccion", 10, 0xFF4FA9DE, 1, 0.3, true},
        {"vuelta", 10, 0xFF4FA9DE, 1, 0, false}};
    TirasFlujo tiras;
    for (const Aspecto& a : aspectos) {
        auto t = tuberia(R"({"id":"t","tipo":"tuberia","marco":{"x":0,"y":0,"ancho":10,"alto":10},)"
                         R"("puntos":[[40,100],[360,100]],"grosor":)" +
                         std::to_string(a.grosor) + R"(,"flujo":"siempre"})");
        const PinturaTuberia::Colores c = PinturaTuberia::colores(*t, true, a.fluido);
        const qsizetype antes = tiras.hechas();
        const QSize tam((QSizeF(400, 200) * a.escala).toSize());
        std::array<QImage, 2> imagenes;
        for (std::size_t k = 0; k < 2; ++k) {
            imagenes[k] = QImage(tam, QImage::Format_ARGB32_Premultiplied);
            imagenes[k].fill(0xFF20262E);
            QPainter p(&imagenes[k]);
            p.translate(0, a.corrido);
            p.scale(a.escala, a.escala);
            TuberiaViva::pintarFlujo(p, *t, true, c, 2.4 * a.grosor * 3 + 0.25 / a.escala, 1, false, {},
                                     k == 0 ? nullptr : &tiras);
        }
        // Un tramo recto sin codos: solo lo que corre la fase a su dieciseisavo.
        EXPECT_LE(ApoyoEscena::diferenciaMaxima(imagenes[0], imagenes[1]), 4) << a.nombre;
        if (a.nueva)
            EXPECT_GT(tiras.hechas(), antes) << a.nombre;
        else
            EXPECT_EQ(tiras.hechas(), antes) << a.nombre;
    }
}

// --- La escena -----------------------------------------------------------------------------------

// `n` fotogramas de 16 ms tras `t` (que avanza), cada uno por tiras; da el área del plan mayor.
double fotogramasPorTiras(EscenaDiagrama& escena, QImage& lienzo, int n, qint64& t)
{
    double mayor = 0;
    for (int i = 0; i < n; ++i) {
        t += 16;
        escena.avanzar(t);
        const EscenaDiagrama::Plan plan = escena.plan();
        EXPECT_EQ(plan.tipo, EscenaDiagrama::Plan::Tipo::rectangulos) << i;
        double area = 0;
        for (const QRect& r : plan.rectangulos)
            area += r.width() * r.height();
        mayor = std::max(mayor, area);
        QPainter p(&lienzo);
        escena.pintar(p, plan, t);
    }
    return mayor;
}

// La escena repintada entera en ese instante.
QImage repintadaEntera(EscenaDiagrama& escena, QSize tamano, qint64 t)
{
    QImage entera(tamano, QImage::Format_ARGB32_Premultiplied);
    entera.fill(Qt::black);
    escena.ensuciarTodo();
    QPainter p(&entera);
    escena.pintar(p, escena.plan(), t);
    return entera;
}

// Tubería en L que fluye (de (20, 60) a (360, 60) y baja a (360, 280)) bajo una tarjeta que la tapa
// en su codo.
const std::string conTarjeta =
    R"({"id":"tb","tipo":"tuberia","marco":{"x":0,"y":0,"ancho":10,"alto":10},)"
    R"("puntos":[[20,60],[360,60],[360,280]],"grosor":10,"radio":12,"flujo":"siempre"},)"
    R"({"id":"tj","tipo":"texto","marco":{"x":300,"y":30,"ancho":90,"alto":70},"caja":{"relleno":4278255360}})";

TEST(EscenaTuberias, CadaFotogramaEnsuciaSoloLasZonasDelFlujoYLaTarjetaQuedaEncima)
{
    const ConMovimiento conMovimiento;
    ApoyoEscena::Valores v;
    EscenaDiagrama escena(ApoyoEscena::pantalla(conTarjeta), v.contexto(false));
    QImage lienzo = ApoyoEscena::pintar(escena);
    // El tubo sigue en la capa de fondo: nada entero encima.
    EXPECT_EQ(escena.nodosEncima(), 0);
    EXPECT_TRUE(escena.enMovimiento(0));
    // El primer fotograma arranca el contador del flujo.
    escena.avanzar(0);
    qint64 t = 0;
    // Tiras finas por la ruta, no la caja de la tubería (340 × 220).
    EXPECT_LT(fotogramasPorTiras(escena, lienzo, 30, t), 0.15 * 340 * 220);
    // La tarjeta verde tapa el flujo en el codo.
    EXPECT_EQ(lienzo.pixelColor(340, 60), QColor(0, 255, 0));
    EXPECT_EQ(lienzo.pixelColor(360, 90), QColor(0, 255, 0));
    // Lo pintado por partes es lo que da una pintura entera en ese instante.
    const QImage entera = repintadaEntera(escena, lienzo.size(), t);
    EXPECT_LT(ApoyoEscena::distintos(lienzo, entera, 2), 0.0005);
    // Y las marcas se han movido: otro instante da otros píxeles a lo largo del tubo.
    EscenaDiagrama quieta(ApoyoEscena::pantalla(conTarjeta), v.contexto(false));
    EXPECT_GT(ApoyoEscena::distintos(ApoyoEscena::pintar(quieta), entera, 8), 0.0005);
}

// El rótulo va encima del flujo aunque la escena pinte el flujo aparte, sobre la capa de fondo: dentro
// de la píldora nada cambia con la fase y cada píxel lleva el rótulo una vez, como la tubería pintada
// sola, en orden.
TEST(EscenaTuberias, ElRotuloTapaElFlujoQueSePintaAparte)
{
    const ConMovimiento conMovimiento;
    ApoyoEscena::Valores v;
    EscenaDiagrama escena(
        ApoyoEscena::pantalla(
            R"({"id":"tb","tipo":"tuberia","marco":{"x":0,"y":0,"ancho":400,"alto":200},)"
            R"("puntos":[[20,100],[380,100]],"grosor":12,"flujo":"siempre","etiqueta":"Caudal 12.5",)"
            R"("tamanoEtiqueta":16})",
            400, 200),
        v.contexto(false));
    QImage lienzo = ApoyoEscena::pintar(escena);
    EXPECT_EQ(escena.nodosEncima(), 0);
    auto* nodo = escena.nodo(QStringLiteral("tb"));
    ASSERT_NE(nodo, nullptr);
    ASSERT_FALSE(nodo->zonasMovimiento().isEmpty());
    const NodoDiagrama& pila = *nodo->hijos().front();
    const auto* rotulo = dynamic_cast<const EtiquetaTuberia*>(pila.hijos().back().get());
    ASSERT_NE(rotulo, nullptr);
    // La píldora en la pantalla.
    const QRect pildora = (rotulo->transformacion() * pila.transformacion() * nodo->transformacion())
                              .mapRect(rotulo->pildora(rotulo->texto()))
                              .toAlignedRect();
    ASSERT_TRUE(pildora.contains(QPoint(200, 100)));
    const QRect dentro = pildora.adjusted(5, 4, -5, -4);
    QImage pildoraAntes;
    for (qint64 t = 0; t <= 480; t += 16) {
        escena.avanzar(t);
        QPainter p(&lienzo);
        escena.pintar(p, escena.plan(), t);
        p.end();
        if (t == 240)
            pildoraAntes = lienzo.copy(dentro);
    }
    // Bajo la píldora (blanca al 94 %) el flujo apenas se adivina: ninguna marca encima del texto.
    EXPECT_LT(ApoyoEscena::distintos(pildoraAntes, lienzo.copy(dentro), 10), 0.001);
    // Lo mismo que la pantalla pintada directa, sin cachés ni capas, en ese instante.
    QImage directa(lienzo.size(), QImage::Format_ARGB32_Premultiplied);
    directa.fill(Qt::black);
    {
        QPainter p(&directa);
        escena.pintarVectorial(p, 480);
    }
    EXPECT_LT(ApoyoEscena::distintos(lienzo, directa, 3), 0.002);
    EXPECT_LT(ApoyoEscena::distintos(lienzo.copy(pildora), directa.copy(pildora), 3), 0.002);
}

TEST(EscenaTuberias, ConReducirMovimientoElFlujoVaEnLaCapaDeFondoYNadaSeRepinta)
{
    const SinMovimiento quietos;
    ApoyoEscena::Valores v;
    EscenaDiagrama escena(ApoyoEscena::pantalla(conTarjeta), v.contexto(false));
    QImage lienzo = ApoyoEscena::pintar(escena);
    EXPECT_FALSE(escena.enMovimiento(16));
    escena.avanzar(16);
    EXPECT_EQ(escena.plan().tipo, EscenaDiagrama::Plan::Tipo::nada);
    // Los guiones quietos en la fase 0: [0, 11] del principio, con su color sobre el núcleo.
    const QColor principio = lienzo.pixelColor(25, 60);
    const QColor hueco = lienzo.pixelColor(35, 60);
    EXPECT_NE(principio, hueco);
}

// Una tarjeta en reposo sobre el codo: queda en la capa de fondo y tapa el flujo (un parche con lo de
// debajo, el flujo y ella encima); cada fotograma son tiras finas, por debajo del límite de la política.
TEST(EscenaTuberias, UnaTarjetaEnReposoEnLaCapaDeFondoTapaElFlujoYSoloSeRepintanTirasFinas)
{
    const ConMovimiento conMovimiento;
    ApoyoEscena::Valores v;
    const std::string conTarjetaEnReposo =
        R"({"id":"tb","tipo":"tuberia","marco":{"x":0,"y":0,"ancho":10,"alto":10},)"
        R"("puntos":[[20,60],[360,60],[360,280]],"grosor":10,"radio":12,"flujo":"siempre"},)"
        R"({"id":"tj","tipo":"tarjeta","marco":{"x":300,"y":30,"ancho":90,"alto":70},"estilo":"minimal",)"
        R"("titulo":""})";
    EscenaDiagrama escena(ApoyoEscena::pantalla(conTarjetaEnReposo), v.contexto(false));
    QImage lienzo = ApoyoEscena::pintar(escena);
    EXPECT_EQ(escena.nodosEncima(), 0);
    escena.avanzar(0);
    const QRect tarjeta(310, 40, 70, 50);
    const QImage antes = lienzo.copy(tarjeta);
    qint64 t = 0;
    const double area = fotogramasPorTiras(escena, lienzo, 20, t);
    EXPECT_LT(area, 0.15 * 340 * 220);
    EXPECT_LT(area, EscenaDiagrama::limiteCobertura * lienzo.width() * lienzo.height());
    // Bajo la tarjeta nada se mueve; fuera, las marcas sí.
    EXPECT_EQ(lienzo.copy(tarjeta), antes);
    const QImage entera = repintadaEntera(escena, lienzo.size(), t);
    EXPECT_LT(ApoyoEscena::distintos(lienzo, entera, 2), 0.0005);
    EscenaDiagrama quieta(ApoyoEscena::pantalla(conTarjetaEnReposo), v.contexto(false));
    EXPECT_GT(ApoyoEscena::distintos(ApoyoEscena::pintar(quieta), entera, 8), 0.0005);
}

// Tuberías quietas que saltan sobre el flujo de otra, unas muy juntas (sus trozos tapados van en un solo
// parche) y otra aparte. En la fase 0, la escena con el flujo aparte y sus parches pinta lo mismo que con
// reducir movimiento, donde el flujo va en su sitio de la capa de fondo; y tras unos fotogramas por tiras,
// lo mismo que repintada entera.
TEST(EscenaTuberias, ConSaltosEncimaDelFlujoLosParchesPintanComoEnOrden)
{
    ApoyoEscena::Valores v;
    std::string json = R"({"id":"tb","tipo":"tuberia","marco":{"x":0,"y":0,"ancho":10,"alto":10},)"
                       R"("puntos":[[20,100],[380,100]],"grosor":12,"flujo":"siempre"})";
    for (const int x : {100, 109, 118, 127, 300})
        json += R"(,{"id":"v)" + std::to_string(x) +
                R"(","tipo":"tuberia","marco":{"x":0,"y":0,"ancho":10,"alto":10},"puntos":[[)" +
                std::to_string(x) + R"(,20],[)" + std::to_string(x) + R"(,180]],"grosor":6,"flujo":"nunca"})";
    QImage enOrden;
    {
        const SinMovimiento quietos;
        EscenaDiagrama quieta(ApoyoEscena::pantalla(json, 400, 200), v.contexto(false));
        enOrden = ApoyoEscena::pintar(quieta);
    }
    const ConMovimiento conMovimiento;
    EscenaDiagrama escena(ApoyoEscena::pantalla(json, 400, 200), v.contexto(false));
    QImage lienzo = ApoyoEscena::pintar(escena);
    EXPECT_LT(ApoyoEscena::distintos(lienzo, enOrden, 2), 0.0002);
    escena.avanzar(0);
    qint64 t = 0;
    fotogramasPorTiras(escena, lienzo, 20, t);
    const QImage entera = repintadaEntera(escena, lienzo.size(), t);
    EXPECT_LT(ApoyoEscena::distintos(lienzo, entera, 2), 0.0002);
    EXPECT_GT(ApoyoEscena::distintos(lienzo, enOrden, 8), 0.001);
}

} // namespace TuberiasVivasPrueba
