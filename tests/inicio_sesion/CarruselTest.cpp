// Logos de la pantalla de inicio de sesión: lectura de `carousel_imagenes` en el servidor local,
// caché de la ejecución, variante de la caja de inicio y geometría de la tira.

#include "Main/InicioSesion/CarruselService.h"
#include "Main/InicioSesion/LogoCarousel.h"
#include "Plataforma/Backend/AuthBackend.h"

#include "ApoyoLogin.h"
#include "ImpresionQt.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace ApoyoLogin;

namespace CarruselTest {

// The lists are compared in order, so the sequence matters, including logo7 before logo6.
const QStringList porDefecto{u"lib/assets/logo2.png"_s, u"lib/assets/logo3.png"_s, u"lib/assets/logo4.png"_s,
                             u"lib/assets/logo7.png"_s, u"lib/assets/logo6.png"_s};

// Adds a row straight to the table, with every value passed as text and converted in the SQL. A
// missing orden travels as an empty string, which nullif turns into NULL, while 5 travels as "5"
// and becomes the integer 5.
void insertar(const std::string& url, bool activo, const std::string& pantalla, std::optional<int> orden)
{
    filas("INSERT INTO public.carousel_imagenes (url, activo, pantalla, orden) VALUES ($1, $2::boolean, $3, "
          "nullif($4, '')::integer) RETURNING id",
          {url, activo ? "true" : "false", pantalla, orden ? std::to_string(*orden) : std::string()});
}

class Carrusel : public testing::Test
{
protected:
    // Empties the table but not the lists that CarruselService keeps for the whole run. The cases
    // therefore count on starting in a process where no list has been read yet.
    void SetUp() override
    {
        llaveroDelCaso("velmora-pruebas-carrusel-");
        ASSERT_TRUE(clienteUnico());
        filas("DELETE FROM public.carousel_imagenes RETURNING id");
    }
};

} // namespace CarruselTest

using namespace CarruselTest;

TEST_F(Carrusel, SinFilasActivasSalenLosCincoLogosDeLaAplicacion)
{
    // Each row fails one condition: this one is for the right screen but switched off, the next is
    // active but belongs to another screen. With neither usable, the defaults come out.
    insertar("https://logos.test/apagado.png", false, "login", 5);
    insertar("https://logos.test/inicio.png", true, "inicio", 5);
    EXPECT_EQ(esperar(CarruselService::getImages(u"login"_s)), porDefecto);
}

// Del menor `orden` al mayor, el orden en que el gestor de carruseles las pone, con las que no tienen al
// final.
TEST_F(Carrusel, OrdenDeMenorAMayorConLosSinOrdenAlFinalYCacheDeLaEjecucion)
{
    // Inserted out of order on purpose. The active "login" rows carry null, 2, 9 and 7, so the
    // expected list is 2, 7, 9 and then the one without a value.
    insertar("https://logos.test/sin-orden.png", true, "login", std::nullopt);
    insertar("https://logos.test/dos.png", true, "login", 2);
    insertar("lib/assets/logo3.png", true, "login", 9);
    insertar("https://logos.test/apagado.png", false, "login", 20);
    insertar("https://logos.test/siete.png", true, "login", 7);
    insertar("https://logos.test/inicio.png", true, "inicio", 1);
    const QStringList esperada{u"https://logos.test/dos.png"_s, u"https://logos.test/siete.png"_s,
                               u"lib/assets/logo3.png"_s, u"https://logos.test/sin-orden.png"_s};
    // This first read also fills the cache for "login"; the next one fills a separate entry for
    // "inicio".
    EXPECT_EQ(esperar(CarruselService::getImages(u"login"_s)), esperada);
    EXPECT_EQ(esperar(CarruselService::getImages(u"inicio"_s)),
              QStringList{u"https://logos.test/inicio.png"_s});

    // Cambia la tabla: las listas guardadas siguen hasta que se olvida la de "inicio".
    insertar("https://logos.test/nuevo.png", true, "login", 100);
    insertar("https://logos.test/otro-inicio.png", true, "inicio", 50);
    EXPECT_EQ(esperar(CarruselService::getImages(u"login"_s)), esperada);
    CarruselService::clearCache(u"inicio"_s);
    EXPECT_EQ(esperar(CarruselService::getImages(u"inicio"_s)),
              (QStringList{u"https://logos.test/inicio.png"_s, u"https://logos.test/otro-inicio.png"_s}));
    // Clearing "inicio" must not touch the other screen: "login" still lacks nuevo.png, which is
    // already in the table.
    EXPECT_EQ(esperar(CarruselService::getImages(u"login"_s)), esperada);
}

// A failed query is cached like a good one. The defaults obtained while the server was stopped
// keep coming back after it restarts and has a usable row, until clearCache forces a new query.
TEST_F(Carrusel, UnaConsultaFallidaDejaLosLogosPorDefectoParaElRestoDeLaEjecucion)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    servidor.parar();
    EXPECT_EQ(esperar(CarruselService::getImages(u"login"_s)), porDefecto);
    servidor.reiniciar();
    insertar("https://logos.test/uno.png", true, "login", 1);
    EXPECT_EQ(esperar(CarruselService::getImages(u"login"_s)), porDefecto);
    CarruselService::clearCache(u"login"_s);
    EXPECT_EQ(esperar(CarruselService::getImages(u"login"_s)), QStringList{u"https://logos.test/uno.png"_s});
}

TEST_F(Carrusel, LaVarianteEscritaSeRecuerdaSinPreguntarAlBackend)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    // Read before anything is written, and the value must not stick: after the write below, the
    // same call has to give "nuevo".
    EXPECT_EQ(esperar(CarruselService::getVarianteCarruselInicio()), u"clasico"_s);
    servidor.crearUsuario("admin.carrusel@velmora.test", "Secreto-Adm1", "admin");
    ClienteBackend* cliente = clienteUnico();
    ASSERT_TRUE(esperar(cliente->auth()->iniciarSesionConContrasena(u"admin.carrusel@velmora.test"_s,
                                                                    u"Secreto-Adm1"_s))
                    .ok());
    const auto escrito = esperar(CarruselService::setVarianteCarruselInicio(cliente, u"nuevo"_s));
    ASSERT_TRUE(escrito.ok()) << escrito.error().texto().toStdString();
    EXPECT_EQ(filas("SELECT carrusel_variante FROM public.configuracion_inicio")[0][0], "nuevo");
    // With the server stopped the answer can come only from memory, which proves that the write
    // itself stored the variant.
    servidor.parar();
    EXPECT_EQ(esperar(CarruselService::getVarianteCarruselInicio()), u"nuevo"_s);
    // Y otra vez: leerla no la gasta.
    EXPECT_EQ(esperar(CarruselService::getVarianteCarruselInicio()), u"nuevo"_s);
    // Leaves the shared server running again for whatever uses it next.
    servidor.reiniciar();
}

struct CasoSlot
{
    // Slot number across the two copies of the strip: with five logos, 0 to 4 are the first copy
    // and 5 to 9 the second.
    int k;
    // Fraction of the cycle already travelled, from 0 up to 1; one cycle moves the strip by the
    // length of one copy.
    double t;
    // Expected left edge in pixels.
    double x;
};

inline void PrintTo(const CasoSlot& c, std::ostream* salida)
{
    *salida << "k=" << c.k << " t=" << c.t;
}

class PosicionSlot : public testing::TestWithParam<CasoSlot>
{
};

// The position is k * 130 - t * 650, plus 1300 once the logo is completely out on the left. For k
// = 0, t = 0.2 gives -130 and stays there, while t = 0.21 gives -136.5 and jumps to 1163.5. For k
// = 4 and t = 0.9 the result is -65: still partly visible, so it does not jump.
TEST_P(PosicionSlot, CincoLogosDeCientoTreinta)
{
    const auto& c = GetParam();
    EXPECT_NEAR(LogoCarousel::posicionSlot(c.k, 5, 130, c.t), c.x, 1e-9);
}

// L = 650: el primer logo sale por la izquierda a t = 0.2 (3.2 s) y reaparece tras la segunda copia.
INSTANTIATE_TEST_SUITE_P(Tira, PosicionSlot,
                         testing::Values(CasoSlot{0, 0.0, 0.0}, CasoSlot{5, 0.0, 650.0},
                                         CasoSlot{0, 0.2, -130.0}, CasoSlot{0, 0.21, 1300.0 - 136.5},
                                         CasoSlot{5, 0.2, 520.0}, CasoSlot{9, 0.99, 1170.0 - 643.5},
                                         CasoSlot{4, 0.9, 520.0 - 585.0}),
                         NombreCaso());

TEST(TiraLogos, EmpiezaConLosPorDefectoYRecorreUnaLongitudCadaDieciseisSegundos)
{
    // Created before the strip so that its animation runs on the fake clock from the start.
    RelojFalso reloj;
    LogoCarousel tira(130, 55);
    EXPECT_EQ(tira.imagenes(), porDefecto);
    EXPECT_EQ(tira.height(), 55);
    reloj.avanzar(3200ms);
    // 3200 ms of a 16000 ms cycle is 0.2. The tolerance of 0.002 allows for 32 ms of difference.
    EXPECT_NEAR(tira.valor(), 0.2, 0.002);
    reloj.avanzar(12800ms);
    // 3200 + 12800 completes the 16000 ms, so the value must have wrapped round to 0 instead of
    // resting at 1.
    EXPECT_NEAR(tira.valor(), 0.0, 0.002);
}
