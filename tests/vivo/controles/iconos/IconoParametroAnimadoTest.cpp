// El icono animado sobre el reloj simulado: fase inicial, bucle sin fin, el interruptor del relé con
// estado (420 ms, proporcional), la fase fija y las animaciones desactivadas del sistema.

#include "Vivo/Controles/Iconos/IconoParametroAnimado.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace std::chrono_literals;

namespace IconoParametroAnimadoTest {

class IconoAnimado : public ::testing::Test
{
protected:
    void TearDown() override { Movimiento::instancia().forzar(std::nullopt); }

    std::unique_ptr<IconoParametroAnimado> crear(TipoIcono tipo, std::optional<bool> encendido = {},
                                                 std::optional<double> fase = {})
    {
        auto icono = std::make_unique<IconoParametroAnimado>(tipo, 24, QColor(190, 41, 24), encendido, fase);
        UtilWidgets::mostrar(icono.get());
        return icono;
    }

    RelojFalso reloj;
};

double modulo1(double v)
{
    const double r = std::fmod(v, 1.0);
    return r < 0 ? r + 1 : r;
}

TEST_F(IconoAnimado, FaseInicialPorTipoYPorInstancia)
{
    EXPECT_NEAR(IconoParametroAnimado::desfaseInicial(TipoIcono::presion, 0), 0.137, 1e-12);
    EXPECT_NEAR(IconoParametroAnimado::desfaseInicial(TipoIcono::ventilador, 90), 0.024, 1e-3);
    EXPECT_NE(IconoParametroAnimado::desfaseInicial(TipoIcono::bomba, 3),
              IconoParametroAnimado::desfaseInicial(TipoIcono::bomba, 4));
}

TEST_F(IconoAnimado, DaVueltasSinFinAlRitmoDeSuTipo)
{
    auto icono = crear(TipoIcono::ventilador);
    const double inicio = icono->valorBucle();
    EXPECT_TRUE(icono->bucleEnMarcha());
    reloj.avanzar(450ms); // media vuelta de 900 ms
    EXPECT_NEAR(modulo1(icono->valorBucle() - inicio), 0.5, 0.02);
    reloj.avanzar(900ms);
    EXPECT_NEAR(modulo1(icono->valorBucle() - inicio), 0.5, 0.02);
    EXPECT_TRUE(icono->bucleEnMarcha());

    // Cambiar de tipo conserva el valor y sigue al ritmo nuevo (6000 ms).
    const double antes = icono->valorBucle();
    icono->setTipo(TipoIcono::calor);
    EXPECT_DOUBLE_EQ(icono->valorBucle(), antes);
    reloj.avanzar(1500ms);
    EXPECT_NEAR(modulo1(icono->valorBucle() - antes), 0.25, 0.02);

    // Solo el relé atiende al estado: un ventilador apagado sigue girando.
    icono->setTipo(TipoIcono::ventilador);
    icono->setEncendido(false);
    const double v = icono->valorBucle();
    reloj.avanzar(100ms);
    EXPECT_NE(icono->valorBucle(), v);
}

TEST_F(IconoAnimado, ReleConEstadoMuestraElInterruptorYSeDesliza)
{
    auto sinEstado = crear(TipoIcono::rele);
    EXPECT_FALSE(sinEstado->muestraEstado());
    EXPECT_TRUE(sinEstado->bucleEnMarcha());

    auto icono = crear(TipoIcono::rele, true);
    EXPECT_TRUE(icono->muestraEstado());
    EXPECT_FALSE(icono->bucleEnMarcha());
    EXPECT_EQ(icono->faseDibujo(), 1.0); // mando a la derecha, sin deslizarse al crearse

    icono->setEncendido(false);
    reloj.avanzar(210ms); // a mitad de tiempo, la curva ease-in-out cúbica pasa por la mitad
    EXPECT_NEAR(icono->faseDibujo(), 0.5, 0.05);
    reloj.avanzar(230ms); // un fotograma de margen (16 ms)
    EXPECT_EQ(icono->faseDibujo(), 0.0);

    // Desde una posición intermedia tarda menos: la parte proporcional de 420 ms.
    icono->setEncendido(true);
    reloj.avanzar(210ms);
    const double mitad = icono->faseDibujo();
    icono->setEncendido(false);
    reloj.avanzar(std::chrono::milliseconds(std::llround(420 * mitad) + 17));
    EXPECT_EQ(icono->faseDibujo(), 0.0);

    // Sin estado otra vez: vuelve a dar vueltas.
    icono->setEncendido(std::nullopt);
    EXPECT_FALSE(icono->muestraEstado());
    EXPECT_TRUE(icono->bucleEnMarcha());
}

TEST_F(IconoAnimado, ConFaseSeQuedaQuietoYSinEllaSigueDesdeAhi)
{
    auto icono = crear(TipoIcono::aviso, std::nullopt, 0.25);
    EXPECT_FALSE(icono->bucleEnMarcha());
    EXPECT_EQ(icono->faseDibujo(), 0.25);
    reloj.avanzar(500ms);
    EXPECT_EQ(icono->faseDibujo(), 0.25);
    icono->setFase(std::nullopt);
    EXPECT_TRUE(icono->bucleEnMarcha());
    reloj.avanzar(450ms); // un cuarto de 1800 ms
    EXPECT_NEAR(icono->faseDibujo(), 0.5, 0.02);
}

TEST_F(IconoAnimado, SinAnimacionesTodoQuietoEnCuatroDecimasYElInterruptorSalta)
{
    Movimiento::instancia().forzar(true);
    auto bomba = crear(TipoIcono::bomba);
    EXPECT_FALSE(bomba->bucleEnMarcha());
    EXPECT_EQ(bomba->faseDibujo(), IconoParametroAnimado::faseQuieta);
    // Un relé sin estado en 0,4 tiene el mando a la izquierda (el primer instante de su cambio).
    auto rele = crear(TipoIcono::rele);
    EXPECT_EQ(rele->faseDibujo(), 0.0);
    auto conEstado = crear(TipoIcono::rele, false);
    conEstado->setEncendido(true);
    EXPECT_EQ(conEstado->faseDibujo(), 1.0);

    // Al volver las animaciones, el bucle arranca.
    Movimiento::instancia().forzar(false);
    EXPECT_TRUE(bomba->bucleEnMarcha());
}

TEST_F(IconoAnimado, OcultoNoGastaFotogramas)
{
    auto icono = crear(TipoIcono::sensor);
    icono->hide();
    EXPECT_FALSE(icono->bucleEnMarcha());
    const double v = icono->valorBucle();
    reloj.avanzar(1s);
    EXPECT_EQ(icono->valorBucle(), v);
    icono->show();
    EXPECT_TRUE(icono->bucleEnMarcha());
}

} // namespace IconoParametroAnimadoTest
