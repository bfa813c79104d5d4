// Los contenedores vivos en el visor, con eventos sintetizados: deslizar entre hojas con el dedo (el
// ratón no desliza), tocar pestañas, girar un anillo arrastrándolo y su encaje en el reloj simulado.

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Diagrama/Contenedores/AmbitoContenedores.h"
#include "Diagrama/Contenedores/ContenedorRedondo.h"
#include "Diagrama/Contenedores/TiraPestanas.h"
#include "Diagrama/Escena/ElementoDiagramaWidget.h"
#include "Diagrama/Escena/EscenaDiagrama.h"
#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Vivo/Visor/DiagramaVisor.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace InteraccionTestInterno {

std::string texto(const std::string& id, const std::string& contenedor, int hueco, unsigned color)
{
    return R"({"id":")" + id + R"(","tipo":"texto","marco":{"x":0,"y":0,"ancho":150,"alto":90},"texto":")" +
           id + R"(","contenedor":")" + contenedor + R"(","hueco":)" + std::to_string(hueco) +
           R"(,"caja":{"relleno":)" + std::to_string(color) + R"(,"radio":14}})";
}

// Una pantalla de 1600 × 900: un contenedor de rejilla con tres hojas (dos huecos cada una) y un anillo
// arrastrable de seis huecos que encaja, cada hueco con su texto.
Diagrama documento()
{
    std::string e =
        R"({"id":"k","tipo":"contenedor","marco":{"x":80,"y":150,"ancho":700,"alto":500},"huecos":2,)"
        R"("nombreHoja":"Frío","hojas":[{"nombre":"Calor","huecos":2},{"nombre":"Ventilación","huecos":2}],)"
        R"("caja":{"relleno":4294440951,"radio":24},"transicionHojas":"deslizar","velocidadHojas":"rapida"})";
    const unsigned colores[] = {4293212469u, 4280391411u, 4281545523u};
    for (int i = 0; i < 6; ++i)
        e += "," + texto("k" + std::to_string(i), "k", i, colores[i / 2]);
    e += R"(,{"id":"r","tipo":"contenedor","marco":{"x":900,"y":150,"ancho":600,"alto":600},"huecos":6,)"
         R"("forma":"donut","movimiento":"arrastrable","textoCentro":"Salas","caja":{"relleno":4293980400}})";
    for (int i = 0; i < 6; ++i)
        e += "," + texto("r" + std::to_string(i), "r", i, colores[i % 3]);
    // Un anillo pequeño que gira solo (sin elementos), abajo a la izquierda.
    e += R"(,{"id":"g","tipo":"contenedor","marco":{"x":80,"y":680,"ancho":200,"alto":200},"huecos":3,)"
         R"("forma":"circulo","movimiento":"rotativo","velocidadGiro":90,"caja":{"relleno":4293980400}})";
    const std::string j =
        R"({"version":1,"pantallas":[{"id":"p","nombre":"P","tamano":{"ancho":1600,"alto":900},)"
        R"("fondo":{"color":4294967295},"elementos":[)" +
        e + "]}]}";
    return Diagrama::desdeJson(nlohmann::ordered_json::parse(j));
}

} // namespace InteraccionTestInterno

class Interaccion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DiagramaVisor::Parametros p;
        p.diagrama = InteraccionTestInterno::documento();
        ASSERT_EQ(p.diagrama.pantallas().size(), 1);
        visor = std::make_unique<DiagramaVisor>(std::move(p));
        // Dentro de la pantalla de la plataforma offscreen (800 × 600): los toques fuera no llegan.
        UtilWidgets::mostrar(visor.get(), QSize(800, 450));
        avanzar(50);
    }
    PantallaDiagramaWidget& lienzo() { return *visor->lienzo(); }
    AmbitoContenedores& ambito() { return *AmbitoContenedores::de(lienzo().escena()); }
    // De la pantalla (unidades de diseño) al lienzo.
    QPointF en(QPointF punto) { return lienzo().escena().base().map(punto) / lienzo().devicePixelRatioF(); }
    void avanzar(int ms)
    {
        for (int t = 0; t < ms; t += 16)
            reloj.avanzar(std::chrono::milliseconds(16));
        QApplication::processEvents();
    }
    // `pulsado`: un movimiento con el botón abajo.
    void raton(QEvent::Type tipo, QPointF punto, bool pulsado = true)
    {
        const Qt::MouseButton boton = tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons botones =
            tipo == QEvent::MouseButtonRelease || !pulsado ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent evento(tipo, en(punto), lienzo().mapToGlobal(en(punto)), boton, botones, Qt::NoModifier);
        QApplication::sendEvent(&lienzo(), &evento);
    }
    // Arrastre con el ratón o el dedo de `desde` a `hasta` en `pasos` de 16 ms.
    void arrastrar(QPointF desde, QPointF hasta, int pasos, bool dedo)
    {
        // Cada toque con su propio id de punto.
        const int id = ++toques;
        if (dedo) {
            QTest::touchEvent(&lienzo(), tactil).press(id, en(desde).toPoint());
        } else {
            raton(QEvent::MouseButtonPress, desde);
        }
        for (int i = 1; i <= pasos; ++i) {
            avanzar(16);
            const QPointF p = desde + (hasta - desde) * (static_cast<double>(i) / pasos);
            if (dedo)
                QTest::touchEvent(&lienzo(), tactil).move(id, en(p).toPoint());
            else
                raton(QEvent::MouseMove, p);
        }
        if (dedo)
            QTest::touchEvent(&lienzo(), tactil).release(id, en(hasta).toPoint());
        else
            raton(QEvent::MouseButtonRelease, hasta);
        QApplication::processEvents();
    }
    // El elemento está en escena y sin moverse.
    bool enEscena(const QString& id)
    {
        auto* n = dynamic_cast<ElementoDiagramaWidget*>(lienzo().escena().nodo(id));
        return n && n->envoltura() && n->envoltura()->aspecto(reloj.monotonoMs().count()).enEscena;
    }

    RelojFalso reloj;
    // Uno para todas las pruebas: Qt guarda los puntos por dispositivo.
    inline static QPointingDevice* tactil = QTest::createTouchDevice();
    inline static int toques = 0;
    std::unique_ptr<DiagramaVisor> visor;
};

TEST_F(Interaccion, ElDedoDeslizaEntreHojasYElRatonNo)
{
    ASSERT_NE(AmbitoContenedores::de(lienzo().escena()), nullptr);
    EXPECT_EQ(ambito().mostrada(u"k"_s), 0);
    EXPECT_TRUE(enEscena(u"k0"_s));
    EXPECT_FALSE(enEscena(u"k2"_s));
    // Con el ratón, nada.
    arrastrar({600, 350}, {200, 350}, 10, false);
    EXPECT_EQ(visor->hojas()->activa(u"k"_s), 0);
    // Con el dedo, hacia la izquierda: la siguiente.
    arrastrar({600, 350}, {200, 350}, 10, true);
    EXPECT_EQ(visor->hojas()->activa(u"k"_s), 1);
    EXPECT_EQ(ambito().mostrada(u"k"_s), 1);
    // A mitad de la animación las dos hojas están en escena.
    avanzar(96);
    EXPECT_TRUE(enEscena(u"k0"_s));
    EXPECT_TRUE(enEscena(u"k2"_s));
    avanzar(400);
    EXPECT_FALSE(enEscena(u"k0"_s));
    EXPECT_TRUE(enEscena(u"k2"_s));
    // Un deslizamiento corto y lento no cuenta.
    arrastrar({600, 350}, {540, 350}, 30, true);
    avanzar(400);
    EXPECT_EQ(visor->hojas()->activa(u"k"_s), 1);
    // Hacia la derecha: la anterior; y desde la primera no hay anterior.
    arrastrar({200, 350}, {600, 350}, 10, true);
    avanzar(400);
    EXPECT_EQ(visor->hojas()->activa(u"k"_s), 0);
    arrastrar({200, 350}, {600, 350}, 10, true);
    avanzar(400);
    EXPECT_EQ(visor->hojas()->activa(u"k"_s), 0);
}

TEST_F(Interaccion, LasPestanasSeTocanConElRaton)
{
    auto* tira = dynamic_cast<TiraPestanas*>(lienzo().escena().nodo(u"pestanas_k"_s));
    ASSERT_NE(tira, nullptr);
    ASSERT_EQ(tira->hojas(), (QList<int>{0, 1, 2}));
    const QPointF centro = tira->rect().topLeft() + tira->rectPestana(2).center();
    UtilWidgets::clic(&lienzo(), en(centro).toPoint());
    EXPECT_EQ(visor->hojas()->activa(u"k"_s), 2);
    EXPECT_EQ(visor->hojas()->anterior(u"k"_s), 0);
    avanzar(400);
    EXPECT_EQ(tira->mostrada(), 2);
    EXPECT_TRUE(enEscena(u"k4"_s));
    EXPECT_FALSE(enEscena(u"k0"_s));
    // El controlador sobrevive a la escena: la misma pantalla de nuevo sigue en la hoja 2.
    visor->fijarDiagrama(InteraccionTestInterno::documento());
    avanzar(100);
    EXPECT_EQ(ambito().mostrada(u"k"_s), 2);
}

TEST_F(Interaccion, ElAnilloGiraArrastradoYEncaja)
{
    ContenedorRedondo* anillo = ambito().anillo(u"r"_s);
    ASSERT_NE(anillo, nullptr);
    ASSERT_TRUE(anillo->seMueve());
    const QPointF c = anillo->centro();
    const double radio = 220;
    const auto punto = [&](double a) { return c + QPointF(radio * std::cos(a), radio * std::sin(a)); };
    // Un cuarto de vuelta despacio, en el sentido de las agujas, por el arco.
    raton(QEvent::MouseButtonPress, punto(-std::numbers::pi / 2));
    for (int i = 1; i <= 30; ++i) {
        avanzar(16);
        raton(QEvent::MouseMove, punto(-std::numbers::pi / 2 + i * (std::numbers::pi / 2) / 30));
    }
    const double arrastrado = ambito().estado().giro(u"r"_s).valor();
    // El primer paso solo vence la holgura: el giro cuenta desde ahí.
    EXPECT_NEAR(arrastrado, 29.0 / 30 * std::numbers::pi / 2, 1e-3);
    // Quieto antes de soltar: sin inercia, encaja en el hueco más cercano (múltiplo de 60°).
    avanzar(100);
    raton(QEvent::MouseButtonRelease, punto(0));
    avanzar(2000);
    const double g = ambito().estado().giro(u"r"_s).valor();
    EXPECT_NEAR(g, 2 * std::numbers::pi / 6 * std::round(arrastrado / (2 * std::numbers::pi / 6)), 1e-9);
    // Los elementos de sus huecos siguen el ángulo: r0 empezaba arriba.
    auto* r0 = dynamic_cast<ElementoDiagramaWidget*>(lienzo().escena().nodo(u"r0"_s));
    ASSERT_NE(r0, nullptr);
    const QTransform t = r0->envoltura()->aspecto(reloj.monotonoMs().count()).transformacion;
    const double rr = anillo->contenedor().geometriaHoja(0).radio;
    EXPECT_NEAR(t.dx(), rr * std::cos(-std::numbers::pi / 2 + g) - rr * std::cos(-std::numbers::pi / 2),
                1e-6);
    // Un giro rápido con el dedo sigue con inercia tras soltar.
    const double antes = g;
    arrastrar(punto(0), punto(std::numbers::pi / 3), 4, true);
    const double alSoltar = ambito().estado().giro(u"r"_s).valor();
    avanzar(160);
    EXPECT_GT(ambito().estado().giro(u"r"_s).valor(), alSoltar);
    EXPECT_GT(alSoltar, antes);
}

TEST_F(Interaccion, ElQueGiraSoloSeParaBajoElPuntero)
{
    const auto giro = [this] { return ambito().estado().giro(u"g"_s).valor(); };
    avanzar(160);
    const double antes = giro();
    EXPECT_GT(antes, 0);
    // El puntero encima (sin pulsar): quieto.
    raton(QEvent::MouseMove, {180, 780}, false);
    avanzar(160);
    const double encima = giro();
    avanzar(320);
    EXPECT_EQ(giro(), encima);
    // Fuera, sigue a 90°/s.
    raton(QEvent::MouseMove, {600, 820}, false);
    avanzar(320);
    EXPECT_GT(giro(), encima);
    EXPECT_LT(giro() - encima, 90 * std::numbers::pi / 180 * 0.34);
}

TEST(EscenaConAnillo, AlGirarSoloSeRepintaLoQueSigueAlAnillo)
{
    std::string e =
        R"({"id":"g","tipo":"contenedor","marco":{"x":80,"y":80,"ancho":400,"alto":400},"huecos":3,)"
        R"("forma":"circulo","movimiento":"rotativo","velocidadGiro":90,"caja":{"relleno":4293980400}})";
    for (int i = 0; i < 3; ++i)
        e +=
            R"(,{"id":"g)" + std::to_string(i) +
            R"(","tipo":"texto","marco":{"x":0,"y":0,"ancho":100,"alto":80},"texto":"x","contenedor":"g","hueco":)" +
            std::to_string(i) + "}";
    e +=
        R"(,{"id":"lejos","tipo":"parametro","marco":{"x":1200,"y":600,"ancho":300,"alto":100},"calculadoId":"c"})";
    const PantallaDiagrama pantalla = PantallaDiagrama::desdeJson(nlohmann::ordered_json::parse(
        R"({"id":"p","tamano":{"ancho":1600,"alto":900},"fondo":{"color":4294967295},"elementos":[)" + e +
        "]}"));
    ContextoDiagrama contexto;
    contexto.interactivo = true;
    contexto.valor = [](const ReferenciaParametro&) -> std::optional<double> { return 1.0; };
    contexto.ambitoContenedores = AmbitoContenedores::fabrica(nullptr);
    EscenaDiagrama escena(pantalla, contexto, 0);
    escena.fijarVista(QSize(1600, 900), QTransform());
    QImage lienzo(1600, 900, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&lienzo);
        escena.pintarCompleto(p, 0);
    }
    const double giro0 = AmbitoContenedores::de(escena)->estado().giro(u"g"_s).valor();
    const QRectF lejos(1200, 600, 300, 100);
    for (qint64 t = 16; t <= 160; t += 16) {
        escena.avanzar(t);
        const EscenaDiagrama::Plan plan = escena.plan();
        if (t > 32) {
            ASSERT_EQ(plan.tipo, EscenaDiagrama::Plan::Tipo::rectangulos) << t;
            for (const QRect& r : plan.rectangulos) {
                // Dentro del contenedor (con el margen de lo que crece) y lejos del resto.
                EXPECT_TRUE(QRectF(0, 0, 560, 560).contains(r)) << t;
                EXPECT_FALSE(lejos.intersects(r)) << t;
            }
        }
        QPainter p(&lienzo);
        escena.pintar(p, plan, t);
    }
    EXPECT_GT(AmbitoContenedores::de(escena)->estado().giro(u"g"_s).valor(), giro0);
}
