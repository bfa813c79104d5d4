// Hojas de los contenedores: el controlador (elegir, anterior, ajustar, revisar), el deslizamiento y la
// animación de un elemento al cambiar de hoja.

#include "Diagrama/Contenedores/AmbitoContenedores.h"
#include "Diagrama/Contenedores/AnimadorHoja.h"
#include "Diagrama/Contenedores/ControladorHojas.h"
#include "Diagrama/Contenedores/DeslizarHojas.h"
#include "Diagrama/Contenedores/VelocidadPuntero.h"
#include "Diagrama/Escena/EscenaDiagrama.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QSignalSpy>

#include "NombreCaso.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace HojasTestInterno {

// Contenedor de cuatro hojas: la 1 y la 3 van a ellas al hacerse visibles, la 2 no.
std::shared_ptr<const ElementoContenedor> cuatroHojas()
{
    const auto condicion = [](int id, bool ir) {
        return R"({"fuente":{"controlUuid":"d","parametroId":)" + std::to_string(id) + R"(},"valor":1)" +
               (ir ? R"(,"irAElla":true})" : "}");
    };
    const std::string texto =
        R"({"id":"k","tipo":"contenedor","marco":{"x":0,"y":0,"ancho":400,"alto":300},"huecos":2,"hojas":[)"
        R"({"nombre":"B","huecos":2,"visibleSi":)" +
        condicion(1, true) + R"(},{"nombre":"C","huecos":2,"visibleSi":)" + condicion(2, false) +
        R"(},{"nombre":"D","huecos":2,"visibleSi":)" + condicion(3, true) + "}]}";
    auto j = nlohmann::ordered_json::parse(texto);
    return std::static_pointer_cast<const ElementoContenedor>(ElementoDiagrama::desdeJson(j));
}

} // namespace HojasTestInterno

TEST(ControladorHojas, ElegirAnteriorYAjustar)
{
    using namespace HojasTestInterno;
    ControladorHojas h;
    QSignalSpy avisos(&h, &Notificador::cambiado);
    EXPECT_EQ(h.activa(u"k"_s), 0);
    EXPECT_EQ(h.anterior(u"k"_s), 0);
    // La ya activa no cambia nada ni avisa.
    h.elegir(u"k"_s, 0);
    EXPECT_EQ(avisos.count(), 0);
    h.elegir(u"k"_s, 2);
    EXPECT_EQ(h.activa(u"k"_s), 2);
    EXPECT_EQ(h.anterior(u"k"_s), 0);
    h.elegir(u"k"_s, 2);
    EXPECT_EQ(h.anterior(u"k"_s), 0);
    EXPECT_EQ(avisos.count(), 1);
    h.elegir(u"k"_s, 1);
    EXPECT_EQ(h.anterior(u"k"_s), 2);
    // Otro contenedor no se entera.
    EXPECT_EQ(h.activa(u"otro"_s), 0);
    // Ajustar con la activa dentro no hace nada; fuera, la última y sin anterior.
    h.ajustar(u"k"_s, 2);
    EXPECT_EQ(avisos.count(), 2);
    h.ajustar(u"k"_s, 1);
    EXPECT_EQ(h.activa(u"k"_s), 0);
    EXPECT_EQ(h.anterior(u"k"_s), 0);
    EXPECT_EQ(avisos.count(), 3);
}

struct CasoRevisar
{
    const char* nombre;
    QList<QList<int>> revisiones;
    // Hoja elegida tras la última revisión (nada: ninguna).
    std::optional<int> elegida;
};

class Revisar : public testing::TestWithParam<CasoRevisar>
{
};

TEST_P(Revisar, VaALaHojaQueEmpiezaACumplirse)
{
    using namespace HojasTestInterno;
    const auto c = cuatroHojas();
    ControladorHojas h;
    for (const QList<int>& visibles : GetParam().revisiones)
        h.revisar(*c, visibles);
    // Se elige después del fotograma en curso, no durante la revisión.
    EXPECT_EQ(h.activa(u"k"_s), 0);
    EXPECT_EQ(h.pendiente(u"k"_s), GetParam().elegida);
    QCoreApplication::processEvents();
    EXPECT_EQ(h.activa(u"k"_s), GetParam().elegida.value_or(0));
    EXPECT_FALSE(h.pendiente(u"k"_s).has_value());
}

INSTANTIATE_TEST_SUITE_P(Tabla, Revisar,
                         testing::Values(
                             // La primera revisión nunca salta, aunque la hoja ya cumpla.
                             CasoRevisar{"PrimeraVezNoSalta", {{0, 1, 3}}, std::nullopt},
                             CasoRevisar{"AlEmpezarACumplirse", {{0}, {0, 1}}, 1},
                             CasoRevisar{"SinIrAEllaNoSalta", {{0}, {0, 2}}, std::nullopt},
                             // Dos a la vez: la de índice menor.
                             CasoRevisar{"DosALaVezLaMenor", {{0}, {0, 1, 3}}, 1},
                             CasoRevisar{"LaQueYaEraVisibleNoCuenta", {{0, 1}, {0, 1, 3}}, 3},
                             CasoRevisar{"SeguirVisibleNoVuelveASaltar", {{0}, {0, 1}, {0, 1}}, 1},
                             CasoRevisar{"VolverACumplirSalta", {{0}, {0, 3}, {0}, {0, 3}}, 3}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(ControladorHojas, RevisarSinSaltoPendienteTrasVariasRevisiones)
{
    using namespace HojasTestInterno;
    const auto c = cuatroHojas();
    ControladorHojas h;
    h.revisar(*c, {0});
    h.revisar(*c, {0, 1});
    QSignalSpy avisos(&h, &Notificador::cambiado);
    QCoreApplication::processEvents();
    EXPECT_EQ(avisos.count(), 1);
    EXPECT_EQ(h.activa(u"k"_s), 1);
    EXPECT_EQ(h.anterior(u"k"_s), 0);
}

struct CasoPaso
{
    double distancia;
    double velocidad;
    std::optional<int> paso;
};

class PasoDeslizar : public testing::TestWithParam<CasoPaso>
{
};

TEST_P(PasoDeslizar, PorDistanciaOPorVelocidad)
{
    using namespace HojasTestInterno;
    const CasoPaso& c = GetParam();
    EXPECT_EQ(DeslizarHojas::paso(c.distancia, c.velocidad, 1000), c.paso);
}

INSTANTIATE_TEST_SUITE_P(Tabla, PasoDeslizar,
                         testing::Values(
                             // El 10 % despacio no cuenta; a 400 px/s sí.
                             CasoPaso{-100, -100, std::nullopt}, CasoPaso{-100, -400, 1},
                             CasoPaso{100, 400, -1},
                             // Pasado el 18 %, el signo de la distancia (hacia la izquierda: la siguiente).
                             CasoPaso{-181, 0, 1}, CasoPaso{181, 0, -1}, CasoPaso{180, 0, std::nullopt},
                             // Con velocidad, manda su signo aunque la distancia vaya al revés.
                             CasoPaso{-300, 351, -1}, CasoPaso{0, 350, std::nullopt}, CasoPaso{5, -351, 1}),
                         NombreCaso());

TEST(DeslizarHojas, LaHolguraNoCuentaYElEjeEsElSuyo)
{
    using namespace HojasTestInterno;
    DeslizarHojas horizontal(false);
    horizontal.pulsar({500, 100});
    // Un movimiento vertical no lo arranca.
    EXPECT_FALSE(horizontal.mover({500, 300}));
    EXPECT_FALSE(horizontal.mover({490, 300}));
    EXPECT_TRUE(horizontal.mover({470, 300}));
    EXPECT_EQ(horizontal.distancia(), 0);
    EXPECT_TRUE(horizontal.mover({300, 300}));
    EXPECT_EQ(horizontal.distancia(), -170);
    EXPECT_EQ(horizontal.soltar(1000, {}), std::nullopt);
    horizontal.pulsar({500, 100});
    horizontal.mover({470, 100});
    horizontal.mover({250, 100});
    EXPECT_EQ(horizontal.soltar(1000, {}), 1);

    DeslizarHojas vertical(true);
    vertical.pulsar({0, 0});
    EXPECT_FALSE(vertical.mover({300, 0}));
    vertical.mover({300, 30});
    vertical.mover({300, 300});
    EXPECT_EQ(vertical.soltar(1000, {}), -1);
}

TEST(VelocidadPuntero, RectaDeLasUltimasMuestras)
{
    using namespace HojasTestInterno;
    VelocidadPuntero v;
    for (int i = 0; i <= 10; ++i)
        v.anadir(1000 + 10 * i, QPointF(4.0 * i, -2.0 * i));
    const QPointF r = v.velocidad(1100);
    EXPECT_NEAR(r.x(), 400, 1e-6);
    EXPECT_NEAR(r.y(), -200, 1e-6);
    // Quieto más de 40 ms antes de soltar: nada.
    EXPECT_EQ(v.velocidad(1141), QPointF());
    // Despacio (menos de 50 px/s), nada; muy rápido, 8000 px/s como mucho.
    VelocidadPuntero lento;
    lento.anadir(0, {0, 0});
    lento.anadir(100, {4, 0});
    EXPECT_EQ(lento.velocidad(100), QPointF());
    VelocidadPuntero rapido;
    rapido.anadir(0, {0, 0});
    rapido.anadir(10, {1000, 0});
    EXPECT_NEAR(rapido.velocidad(10).x(), 8000, 1e-6);
}

struct CasoAnimador
{
    TransicionHojas transicion;
    bool visible;
    int direccion;
    // En la mitad del tiempo.
    QPointF desplazamiento;
    double opacidad;
    double escala;
};

class AnimadorHojaTest : public testing::TestWithParam<CasoAnimador>
{
};

TEST_P(AnimadorHojaTest, EnLaMitadYAlAcabar)
{
    using namespace HojasTestInterno;
    const CasoAnimador& c = GetParam();
    const QRectF area(10, 20, 400, 200);
    AnimadorHoja a(!c.visible, 1, c.transicion, 500, area);
    // Empieza terminado: sin animación al mostrarse.
    EXPECT_FALSE(a.corriendo(0));
    EXPECT_EQ(a.aspecto(0).enEscena, !c.visible);
    a.fijar(c.visible, c.direccion, 1000);
    const AnimadorHoja::Aspecto medio = a.aspecto(1250);
    EXPECT_EQ(medio.tomaPuntero, c.visible);
    if (c.transicion == TransicionHojas::ninguna) {
        EXPECT_FALSE(a.corriendo(1000));
        EXPECT_EQ(medio.enEscena, c.visible);
        return;
    }
    ASSERT_TRUE(medio.enEscena);
    ASSERT_TRUE(medio.recorte.has_value());
    EXPECT_EQ(*medio.recorte, area);
    const QPointF centro = medio.transformacion.map(area.center());
    EXPECT_NEAR(centro.x() - area.center().x(), c.desplazamiento.x(), 1e-6);
    EXPECT_NEAR(centro.y() - area.center().y(), c.desplazamiento.y(), 1e-6);
    EXPECT_NEAR(medio.opacidad, c.opacidad, 1e-6);
    EXPECT_NEAR(std::sqrt(medio.transformacion.determinant()), c.escala, 1e-6);
    // Acabada: la visible plana y sin recorte; la otra, fuera de escena.
    const AnimadorHoja::Aspecto fin = a.aspecto(1500);
    EXPECT_EQ(fin.enEscena, c.visible);
    EXPECT_FALSE(fin.recorte.has_value());
    EXPECT_TRUE(fin.transformacion.isIdentity());
}

// En la mitad del tiempo la curva entrada-salida cúbica (0.645, 0.045, 0.355, 1) da t = 0.516875.
INSTANTIATE_TEST_SUITE_P(
    Tabla, AnimadorHojaTest,
    testing::Values(
        // Hacia una hoja mayor (+1) la nueva entra por la derecha y la vieja sale por la izquierda.
        CasoAnimador{TransicionHojas::deslizar, true, 1, {193.25, 0}, 1, 1},
        CasoAnimador{TransicionHojas::deslizar, false, 1, {-206.75, 0}, 1, 1},
        CasoAnimador{TransicionHojas::deslizar, true, -1, {-193.25, 0}, 1, 1},
        CasoAnimador{TransicionHojas::deslizarVertical, true, 1, {0, 96.625}, 1, 1},
        CasoAnimador{TransicionHojas::deslizarVertical, false, -1, {0, 103.375}, 1, 1},
        CasoAnimador{TransicionHojas::fundido, true, 1, {0, 0}, 0.516875, 1},
        CasoAnimador{TransicionHojas::fundido, false, 1, {0, 0}, 0.483125, 1},
        CasoAnimador{TransicionHojas::zoom, true, 1, {0, 0}, 0.516875, 0.9516875},
        CasoAnimador{TransicionHojas::zoom, false, 1, {0, 0}, 0.483125, 1.04135},
        CasoAnimador{TransicionHojas::ninguna, true, 1, {0, 0}, 1, 1},
        CasoAnimador{TransicionHojas::ninguna, false, 1, {0, 0}, 1, 1}),
    NombreCaso());

TEST(AmbitoContenedores, LaHojaMostradaSigueALasVisiblesSinOlvidarLaElegida)
{
    using namespace HojasTestInterno;
    QHash<QString, double> valores{{u"d#1"_s, 1}, {u"d#2"_s, 0}, {u"d#3"_s, 0}};
    ContextoDiagrama contexto;
    contexto.valor = [&valores](const ReferenciaParametro& r) -> std::optional<double> {
        const auto it = valores.constFind(r.clave());
        return it == valores.constEnd() ? std::nullopt : std::optional<double>(*it);
    };
    contexto.interactivo = true;
    ControladorHojas hojas;
    contexto.ambitoContenedores = AmbitoContenedores::fabrica(&hojas);
    const PunteroElemento k = cuatroHojas();
    const PantallaDiagrama pantalla = PantallaDiagrama::desdeJson(nlohmann::ordered_json::parse(
        R"({"id":"p","tamano":{"ancho":800,"alto":600},"fondo":{"color":4294967295},"elementos":[)" +
        k->aJson().dump() + "]}"));
    EscenaDiagrama escena(pantalla, contexto);
    AmbitoContenedores& ambito = *AmbitoContenedores::de(escena);
    EXPECT_EQ(ambito.mostrada(u"k"_s), 0);
    hojas.elegir(u"k"_s, 1);
    EXPECT_EQ(ambito.mostrada(u"k"_s), 1);
    // La elegida deja de verse: la primera visible, sin cambiar la elegida; vuelve y se ve otra vez.
    valores[u"d#1"_s] = 0;
    escena.valoresCambiados(0);
    EXPECT_EQ(ambito.mostrada(u"k"_s), 0);
    EXPECT_EQ(hojas.activa(u"k"_s), 1);
    valores[u"d#1"_s] = 1;
    escena.valoresCambiados(0);
    EXPECT_EQ(ambito.mostrada(u"k"_s), 1);
    // La hoja 3 empieza a cumplirse y va a ella tras el fotograma.
    valores[u"d#3"_s] = 1;
    escena.valoresCambiados(0);
    EXPECT_EQ(ambito.mostrada(u"k"_s), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(hojas.activa(u"k"_s), 3);
    EXPECT_EQ(ambito.mostrada(u"k"_s), 3);
}
