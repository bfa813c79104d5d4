// Giro de los contenedores en anillo: arrastre, inercia con su límite y su frenado, encaje, llevar un
// hueco arriba, el pliegue a las cien vueltas y lo que hacen los elementos de sus huecos.

#include "Diagrama/Contenedores/ContenedorRedondo.h"
#include "Diagrama/Contenedores/VivoEnContenedor.h"

#include <nlohmann/json.hpp>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace AnilloTestInterno {

constexpr double pi = std::numbers::pi;

// Anillo de 6 huecos en 600 × 600 con el movimiento y lo demás que se dé.
std::shared_ptr<const ElementoContenedor> anillo(const std::string& movimiento, const std::string& extra = {})
{
    const std::string texto =
        R"({"id":"k","tipo":"contenedor","marco":{"x":100,"y":100,"ancho":600,"alto":600},"huecos":6,)"
        R"("forma":"circulo","movimiento":")" +
        movimiento + "\"" + extra + "}";
    return std::static_pointer_cast<const ElementoContenedor>(
        ElementoDiagrama::desdeJson(nlohmann::ordered_json::parse(texto)));
}

PunteroElemento enHueco(int hueco)
{
    return ElementoDiagrama::desdeJson(nlohmann::ordered_json::parse(
        R"({"id":"e)" + std::to_string(hueco) +
        R"(","tipo":"texto","marco":{"x":0,"y":0,"ancho":100,"alto":80},"texto":"x","contenedor":"k","hueco":)" +
        std::to_string(hueco) + "}"));
}

struct Anillo
{
    EstadoContenedores estado;
    ContenedorRedondo redondo;
    qint64 t = 0;

    explicit Anillo(const std::string& movimiento, const std::string& extra = {})
        : redondo(anillo(movimiento, extra), &estado, true, false, 0)
    {
        // El primer paso solo fija el origen.
        redondo.tic(t = 1);
    }
    double giro() { return estado.giro(u"k"_s).valor(); }
    void fijar(double g) { estado.giro(u"k"_s).setValor(g); }
    void pasos(int n, qint64 ms = 16)
    {
        for (int i = 0; i < n; ++i)
            redondo.tic(t += ms);
    }
    QPointF en(double angulo, double r = 200) const
    {
        return redondo.centro() + QPointF(r * std::cos(angulo), r * std::sin(angulo));
    }
};

} // namespace AnilloTestInterno

TEST(ContenedorRedondo, ElFijoNoSeRegistraNiGira)
{
    using namespace AnilloTestInterno;
    EstadoContenedores estado;
    ContenedorRedondo fijo(anillo("fijo"), &estado, true, false, 0);
    EXPECT_FALSE(fijo.seMueve());
    EXPECT_EQ(estado.control(u"k"_s), nullptr);
    EXPECT_FALSE(fijo.necesitaFotogramas());
    // Fuera del visor tampoco el que gira.
    ContenedorRedondo quieto(anillo("rotativo"), &estado, false, false, 0);
    EXPECT_FALSE(quieto.seMueve());
    EXPECT_EQ(estado.control(u"k"_s), nullptr);
    {
        ContenedorRedondo vivo(anillo("rotativo"), &estado, true, false, 0);
        EXPECT_EQ(estado.control(u"k"_s), &vivo);
    }
    // Al irse quita su registro.
    EXPECT_EQ(estado.control(u"k"_s), nullptr);
}

TEST(ContenedorRedondo, ElArrastreSigueAlPunteroYCruzaElLimiteDeAtan2)
{
    using namespace AnilloTestInterno;
    Anillo a("arrastrable");
    a.redondo.empezar(a.en(pi - 0.1));
    // De π − 0.1 a −π + 0.1: 0.2 rad en el sentido de las agujas, no casi −2π.
    a.redondo.mover(a.en(-pi + 0.1));
    EXPECT_NEAR(a.giro(), 0.2, 1e-9);
    a.redondo.mover(a.en(-pi + 0.05));
    EXPECT_NEAR(a.giro(), 0.15, 1e-9);
    // Mientras arrastra, el reloj no lo mueve.
    a.pasos(5);
    EXPECT_NEAR(a.giro(), 0.15, 1e-9);
}

TEST(ContenedorRedondo, SoltarDespacioEncajaEnElHuecoMasCercano)
{
    using namespace AnilloTestInterno;
    Anillo a("arrastrable");
    const double paso = 2 * pi / 6;
    EXPECT_NEAR(a.redondo.paso(), paso, 1e-12);
    a.fijar(0.7 * paso);
    a.redondo.empezar(a.en(0));
    a.redondo.soltar(0.01);
    ASSERT_TRUE(a.redondo.objetivo().has_value());
    EXPECT_NEAR(*a.redondo.objetivo(), paso, 1e-12);
    // Se acerca con 1 − e^(−9 dt) por paso y acaba justo en el objetivo.
    const double antes = a.giro();
    a.pasos(1);
    EXPECT_NEAR(a.giro(), antes + (1 - std::exp(-9 * 0.016)) * (paso - antes), 1e-12);
    a.pasos(200);
    EXPECT_EQ(a.giro(), paso);
    EXPECT_FALSE(a.redondo.objetivo().has_value());
    EXPECT_FALSE(a.redondo.necesitaFotogramas());
    // Sin «encajar» se queda donde se soltó.
    Anillo libre("arrastrable", R"(,"encajar":false)");
    libre.fijar(0.3);
    libre.redondo.soltar(0);
    EXPECT_FALSE(libre.redondo.objetivo().has_value());
}

TEST(ContenedorRedondo, LaInerciaTieneLimiteFrenaYAlFinalEncaja)
{
    using namespace AnilloTestInterno;
    Anillo a("arrastrable");
    a.redondo.empezar(a.en(0));
    // Más de 12 rad/s cuenta como 12.
    a.redondo.soltar(40);
    EXPECT_EQ(a.redondo.velocidad(), 12);
    a.pasos(1);
    // El ángulo avanza con la velocidad de antes del frenado; luego frena e^(−4.5 dt).
    EXPECT_NEAR(a.giro(), 12 * 0.016, 1e-12);
    EXPECT_NEAR(a.redondo.velocidad(), 12 * std::exp(-4.5 * 0.016), 1e-12);
    a.redondo.soltar(-40);
    EXPECT_EQ(a.redondo.velocidad(), -12);
    a.pasos(600);
    const double huecos = a.giro() / a.redondo.paso();
    EXPECT_NEAR(huecos, std::round(huecos), 1e-9);
    EXPECT_FALSE(a.redondo.necesitaFotogramas());
}

TEST(ContenedorRedondo, UnFotogramaTrasUnaPausaLargaAvanzaComoMucho100ms)
{
    using namespace AnilloTestInterno;
    Anillo a("rotativo", R"(,"velocidadGiro":90)");
    a.pasos(1, 5000);
    EXPECT_NEAR(a.giro(), 90 * pi / 180 * 0.1, 1e-12);
    // En sentido contrario con «giroHorario» falso.
    Anillo b("rotativo", R"(,"velocidadGiro":90,"giroHorario":false)");
    b.pasos(1, 50);
    EXPECT_NEAR(b.giro(), -90 * pi / 180 * 0.05, 1e-12);
}

TEST(ContenedorRedondo, BajoElPunteroParaPeroAcabaLoQueLlevaba)
{
    using namespace AnilloTestInterno;
    Anillo a("rotativo");
    a.redondo.alPasar(QPointF(10, 10));
    EXPECT_TRUE(a.redondo.pausado());
    a.pasos(10);
    EXPECT_EQ(a.giro(), 0);
    // La inercia sigue aunque esté encima.
    a.redondo.soltar(3);
    a.pasos(1);
    EXPECT_NEAR(a.giro(), 3 * 0.016, 1e-12);
    // Un elemento de sus huecos bajo el puntero también lo para.
    a.redondo.alPasar(std::nullopt);
    a.redondo.soltar(0);
    a.estado.encima(u"k"_s).setValor(u"e1"_s);
    const double quieto = a.giro();
    a.pasos(10);
    EXPECT_EQ(a.giro(), quieto);
    a.estado.encima(u"k"_s).setValor(std::nullopt);
    a.pasos(1);
    EXPECT_GT(a.giro(), quieto);
    // Sin «pausarAlPasar» no para.
    Anillo b("rotativo", R"(,"pausarAlPasar":false)");
    b.redondo.alPasar(QPointF(10, 10));
    b.pasos(1);
    EXPECT_GT(b.giro(), 0);
}

TEST(ContenedorRedondo, PasadasCienVueltasSePliegaSinEncajePendiente)
{
    using namespace AnilloTestInterno;
    Anillo a("rotativo", R"(,"velocidadGiro":360)");
    a.fijar(200 * pi - 0.01);
    a.pasos(1);
    const double g = 200 * pi - 0.01 + 2 * pi * 0.016;
    EXPECT_NEAR(a.giro(), std::fmod(g, 2 * pi), 1e-9);
    EXPECT_GE(a.giro(), 0);
    // Por el lado negativo, también a [0, 2π).
    a.fijar(-200 * pi - 1);
    a.pasos(1);
    EXPECT_GE(a.giro(), 0);
    EXPECT_LT(a.giro(), 2 * pi);
    // Con un encaje pendiente no se pliega.
    Anillo b("arrastrable");
    b.fijar(201 * pi + 0.2);
    b.redondo.soltar(0);
    b.pasos(1);
    EXPECT_GT(b.giro(), 200 * pi);
}

TEST(ContenedorRedondo, LlevarArribaGiraPorElCaminoCorto)
{
    using namespace AnilloTestInterno;
    Anillo a("arrastrable");
    // El hueco 1 está a 60° (a la derecha de arriba): gira 60° al revés.
    const double alfa1 = 2 * pi / 6 - pi / 2;
    a.redondo.llevarArriba(alfa1);
    ASSERT_TRUE(a.redondo.objetivo().has_value());
    EXPECT_NEAR(*a.redondo.objetivo(), -2 * pi / 6, 1e-12);
    // El hueco 5 (a −60°): 60° en el sentido de las agujas.
    a.redondo.llevarArriba(5 * 2 * pi / 6 - pi / 2);
    EXPECT_NEAR(*a.redondo.objetivo(), 2 * pi / 6, 1e-12);
    // Con el anillo ya girado cuenta desde donde está.
    a.fijar(1.0);
    a.redondo.llevarArriba(-pi / 2);
    EXPECT_NEAR(*a.redondo.objetivo(), 0, 1e-12);
    EXPECT_EQ(a.redondo.velocidad(), 0);
}

TEST(ContenedorRedondo, VelocidadAngularDeLaVelocidadSoltada)
{
    using namespace AnilloTestInterno;
    const QPointF c(0, 0);
    // A la derecha del centro y hacia abajo: en el sentido de las agujas (pantalla).
    EXPECT_NEAR(ContenedorRedondo::velocidadAngular({0, 100}, {100, 0}, c), 1.0, 1e-12);
    EXPECT_NEAR(ContenedorRedondo::velocidadAngular({0, -100}, {100, 0}, c), -1.0, 1e-12);
    EXPECT_NEAR(ContenedorRedondo::velocidadAngular({100, 0}, {100, 0}, c), 0.0, 1e-12);
    // En el centro mismo, nada.
    EXPECT_EQ(ContenedorRedondo::velocidadAngular({100, 100}, {0.5, 0}, c), 0.0);
}

TEST(VivoEnContenedor, SigueAlAnilloConSuOrientacionYCreceArriba)
{
    using namespace AnilloTestInterno;
    EstadoContenedores estado;
    const auto c = anillo("rotativo", R"(,"destacarArriba":true)");
    const PunteroElemento e = enHueco(0);
    VivoEnContenedor v(c, e, &estado, true, {}, {});
    ASSERT_TRUE(v.giraConAnillo());
    ASSERT_TRUE(v.anguloHueco().has_value());
    EXPECT_NEAR(*v.anguloHueco(), -pi / 2, 1e-12);
    EXPECT_NEAR(VivoEnContenedor::escalaArriba(-pi / 2, 0), 1.28, 1e-12);
    EXPECT_EQ(VivoEnContenedor::escalaArriba(-pi / 2, pi), 1.0);
    // Media vuelta: de arriba a abajo, dos radios más abajo, sin girar ni crecer.
    const double r = c->geometriaHoja(0).radio;
    const QTransform t = v.transformacionGiro(pi);
    EXPECT_NEAR(t.dx(), 0, 1e-9);
    EXPECT_NEAR(t.dy(), 2 * r, 1e-9);
    EXPECT_NEAR(t.m11(), 1, 1e-12);
    EXPECT_NEAR(t.m12(), 0, 1e-12);
    // Solo repinta cuando cambia el ángulo de su contenedor.
    v.pintado(0);
    EXPECT_FALSE(v.animado(16));
    estado.giro(u"k"_s).setValor(0.5);
    EXPECT_TRUE(v.animado(16));
    v.pintado(16);
    EXPECT_FALSE(v.animado(32));
    estado.giro(u"otro"_s).setValor(0.5);
    EXPECT_FALSE(v.animado(32));
}

TEST(VivoEnContenedor, FijoConDestacarNoGiraPeroCreceYSinNadaNoSeEnvuelve)
{
    using namespace AnilloTestInterno;
    EstadoContenedores estado;
    VivoEnContenedor fijo(anillo("fijo", R"(,"destacarArriba":true)"), enHueco(0), &estado, true, {}, {});
    EXPECT_TRUE(fijo.giraConAnillo());
    const QTransform t = fijo.transformacionGiro(0);
    EXPECT_NEAR(std::sqrt(t.determinant()), 1.28, 1e-12);
    VivoEnContenedor nada(anillo("fijo"), enHueco(0), &estado, true, {}, {});
    EXPECT_FALSE(nada.tomaArrastre());
    // En el editor (no vivo) tampoco gira.
    VivoEnContenedor editor(anillo("rotativo"), enHueco(0), &estado, false, {}, {});
    EXPECT_FALSE(editor.tomaArrastre());
}

TEST(VivoEnContenedor, ElHuecoCentralNoGira)
{
    using namespace AnilloTestInterno;
    EstadoContenedores estado;
    VivoEnContenedor central(anillo("rotativo", R"(,"huecoCentral":true)"), enHueco(0), &estado, true, {},
                             {});
    EXPECT_FALSE(central.anguloHueco().has_value());
    EXPECT_FALSE(central.giraConAnillo());
}

struct CasoEfecto
{
    const char* efecto;
    // Propio encima, otro encima.
    double escalaPropio, escalaOtro;
    double opacidadOtro;
    double subidaPropio;
};

class EfectoHover : public testing::TestWithParam<CasoEfecto>
{
};

TEST_P(EfectoHover, AlPasarYAlSalirEn200ms)
{
    using namespace AnilloTestInterno;
    const CasoEfecto& c = GetParam();
    EstadoContenedores estado;
    qint64 ahora = 1000;
    int fotogramas = 0;
    const auto k = anillo("fijo", std::string(R"(,"efectoHover":")") + c.efecto + R"(","intensidadHover":1)");
    VivoEnContenedor v(
        k, enHueco(1), &estado, true, [&] { return ahora; }, [&] { ++fotogramas; });
    ASSERT_TRUE(v.conEfecto());
    v.alPasar(QPointF(5, 5));
    EXPECT_EQ(estado.encima(u"k"_s).valor(), u"e1"_s);
    EXPECT_GE(fotogramas, 1);
    const VivoEnContenedor::Efecto propio = v.efectoEn(ahora + 200);
    EXPECT_NEAR(propio.escala, c.escalaPropio, 1e-9);
    EXPECT_NEAR(propio.subida, c.subidaPropio, 1e-9);
    EXPECT_TRUE(v.animado(ahora + 100));
    // Otro elemento del contenedor encima.
    ahora = 2000;
    estado.encima(u"k"_s).setValor(u"e2"_s);
    const VivoEnContenedor::Efecto otro = v.efectoEn(ahora + 200);
    EXPECT_NEAR(otro.escala, c.escalaOtro, 1e-9);
    EXPECT_NEAR(otro.opacidad, c.opacidadOtro, 1e-9);
    // Salir con otro encima no lo borra.
    v.alPasar(std::nullopt);
    EXPECT_EQ(estado.encima(u"k"_s).valor(), u"e2"_s);
}

INSTANTIATE_TEST_SUITE_P(Tabla, EfectoHover,
                         testing::Values(CasoEfecto{"ampliar", 1.22, 1, 1, 0},
                                         CasoEfecto{"traerArriba", 1.22, 1, 1, 0},
                                         CasoEfecto{"elevar", 1, 1, 1, 0.1},
                                         CasoEfecto{"atenuarResto", 1.04, 1, 0.2, 0},
                                         CasoEfecto{"resaltar", 1, 1, 1, 0}),
                         [](const auto& info) { return std::string(info.param.efecto); });

// Un giro de control que solo anota.
struct GiroAnotado final : ControlGiro
{
    QList<double> arriba;
    void empezar(QPointF) override {}
    void mover(QPointF) override {}
    void soltar(double) override {}
    void llevarArriba(double a) override { arriba.append(a); }
};

TEST(VivoEnContenedor, TraerArribaUnaVezHastaQueElPunteroSale)
{
    using namespace AnilloTestInterno;
    EstadoContenedores estado;
    GiroAnotado giro;
    estado.registrar(u"k"_s, &giro);
    VivoEnContenedor v(anillo("arrastrable", R"(,"efectoHover":"traerArriba")"), enHueco(2), &estado, true,
                       [] { return 0; }, {});
    v.alPasar(QPointF(1, 1));
    v.alPasar(QPointF(2, 2));
    v.alPasar(QPointF(3, 3));
    ASSERT_EQ(giro.arriba.size(), 1);
    EXPECT_NEAR(giro.arriba[0], 2 * 2 * pi / 6 - pi / 2, 1e-12);
    EXPECT_EQ(estado.traidoArriba(u"k"_s), u"e2"_s);
    v.alPasar(std::nullopt);
    EXPECT_FALSE(estado.traidoArriba(u"k"_s).has_value());
    EXPECT_FALSE(estado.encima(u"k"_s).valor().has_value());
    v.alPasar(QPointF(1, 1));
    EXPECT_EQ(giro.arriba.size(), 2);
}
