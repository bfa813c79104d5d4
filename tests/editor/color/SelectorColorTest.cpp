// El diálogo del selector de color y sus controles: los estados con y sin "Sin color" y lo que
// responde, la opacidad que conservan la paleta y los recientes, las marcas de las muestras, el campo
// hexadecimal (filtro, mayúsculas, seis dígitos) y un arrastre de la rueda con el foco en el campo.

#include "NombreCaso.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Editor/Color/ControlesColor.h"
#include "Editor/Color/Cuentagotas.h"
#include "Editor/Color/SelectorColor.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QLineEdit>
#include <QTest>

#include <QCoroTask>

#include <functional>
#include <initializer_list>
#include <memory>

using namespace std::chrono_literals;
using namespace ControlesColor;

namespace SelectorColorTest {

struct Respuesta
{
    bool terminada = false;
    std::optional<ColorElegido> valor;
};

QCoro::Task<> abrir(QWidget* contexto, ZonaCuentagotas* zona, std::optional<QRgb> inicial,
                    bool permitirNinguno, std::shared_ptr<Respuesta> r)
{
    r->valor = co_await mostrarSelectorColor(contexto, zona, inicial, permitirNinguno);
    r->terminada = true;
}

class Selector : public testing::Test
{
protected:
    void SetUp() override
    {
        RecientesColor::vaciar();
        navegador.empujar(pagina);
        UtilWidgets::mostrar(&navegador, QSize(1000, 900));
    }
    // Un diálogo que el caso deja abierto se cierra aquí: si no, su corrutina seguiría esperando.
    void TearDown() override
    {
        if (navegador.rutaSuperior() && navegador.rutaSuperior()->esModal()) {
            navegador.sacar();
            cerrarDialogo();
        }
        RecientesColor::vaciar();
    }

    SelectorColorDialog* abrirCon(std::optional<QRgb> inicial, bool permitirNinguno,
                                  ZonaCuentagotas* zona = nullptr)
    {
        respuesta = std::make_shared<Respuesta>();
        tarea = std::make_unique<QCoro::Task<>>(abrir(pagina, zona, inicial, permitirNinguno, respuesta));
        reloj.avanzar(300ms);
        return navegador.findChild<SelectorColorDialog*>();
    }
    // Deja terminar la salida del diálogo y borra lo que salió.
    void cerrarDialogo()
    {
        reloj.avanzar(300ms);
        UtilWidgets::procesar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    RelojFalso reloj;
    Navegador navegador;
    QWidget* pagina = new QWidget;
    std::shared_ptr<Respuesta> respuesta;
    std::unique_ptr<QCoro::Task<>> tarea;
};

TEST_F(Selector, SinColorPermitidoAbreEnSinColorYUnaEdicionEmpiezaDelAcentoOpaco)
{
    auto* d = abrirCon(std::nullopt, true);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->ninguno());
    ASSERT_NE(d->sinColor(), nullptr);
    EXPECT_TRUE(d->sinColor()->activo());
    EXPECT_DOUBLE_EQ(d->opacidadRueda(), 0.35);
    EXPECT_EQ(d->campo()->linea()->text(), QString());
    EXPECT_EQ(d->antesAhora()->ahora(), std::nullopt);
    EXPECT_EQ(d->cuentagotas(), nullptr); // fuera de una zona no hay cuentagotas
    // Mover la opacidad (al extremo derecho) sale del estado sin color desde 0xFFBE2918 opaco.
    QTest::mouseClick(d->opacidad()->barra(), Qt::LeftButton, {},
                      QPoint(d->opacidad()->barra()->width() - 1, 13));
    EXPECT_FALSE(d->ninguno());
    EXPECT_EQ(d->color(), 0xFFBE2918u);
    EXPECT_EQ(d->campo()->linea()->text(), QStringLiteral("BE2918"));
    EXPECT_FALSE(d->sinColor()->activo());
    reloj.avanzar(250ms);
    EXPECT_DOUBLE_EQ(d->opacidadRueda(), 1.0);
    // Aplicar.
    UtilWidgets::clic(d->aplicar());
    cerrarDialogo();
    ASSERT_TRUE(respuesta->terminada);
    EXPECT_EQ(respuesta->valor, ColorElegido{0xFFBE2918});
    EXPECT_EQ(RecientesColor::lista(), QList<QRgb>{0xFFBE2918});
}

TEST_F(Selector, SinColorNoPermitidoAbreEnElAcentoYAplicarLoDevuelve)
{
    auto* d = abrirCon(std::nullopt, false);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->ninguno());
    EXPECT_EQ(d->sinColor(), nullptr);
    EXPECT_EQ(d->color(), 0xFFBE2918u);
    UtilWidgets::clic(d->aplicar());
    cerrarDialogo();
    EXPECT_EQ(respuesta->valor, ColorElegido{0xFFBE2918});
}

TEST_F(Selector, AplicarConSinColorDevuelveColorVacioYNoTocaRecientes)
{
    auto* d = abrirCon(0xFF43A047, true);
    ASSERT_NE(d, nullptr);
    UtilWidgets::clic(d->sinColor());
    EXPECT_TRUE(d->ninguno());
    EXPECT_EQ(d->campo()->linea()->text(), QString());
    // El HSV se queda: la rueda lo sigue enseñando.
    EXPECT_EQ(argbDeHsv(d->rueda()->hsv()), 0xFF43A047u);
    UtilWidgets::clic(d->aplicar());
    cerrarDialogo();
    ASSERT_TRUE(respuesta->valor);
    EXPECT_EQ(respuesta->valor->color, std::nullopt);
    EXPECT_TRUE(RecientesColor::lista().isEmpty());
}

TEST_F(Selector, ClicFueraYCancelarNoRespondenNada)
{
    for (bool fuera : {true, false}) {
        auto* d = abrirCon(0xFF1E88E5, true);
        ASSERT_NE(d, nullptr);
        if (fuera)
            UtilWidgets::clic(navegador.childAt(QPoint(4, 4)), QPoint(4, 4));
        else
            UtilWidgets::clic(d->cancelar());
        cerrarDialogo();
        EXPECT_TRUE(respuesta->terminada) << fuera;
        EXPECT_EQ(respuesta->valor, std::nullopt) << fuera;
    }
}

TEST_F(Selector, PaletaConservaLaOpacidadYRecienteTraeLaSuya)
{
    RecientesColor::apuntar(0x4D3949AB);  // aplicado al 30 %
    auto* d = abrirCon(0x80FB8C00, true); // al 50 %
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->recientes(), nullptr);
    // Paleta: el color de la muestra a la opacidad actual.
    auto* verde = d->paleta()->muestras().at(paletaSelectorColor().indexOf(0xFF43A047));
    UtilWidgets::clic(verde);
    EXPECT_EQ(d->color(), 0x8043A047u);
    // La muestra de la paleta va marcada aunque su opacidad sea otra.
    EXPECT_TRUE(d->paleta()->muestras().at(paletaSelectorColor().indexOf(0xFF43A047))->marcada());
    // Reciente: con su propia opacidad, y marcada solo con el mismo alfa.
    EXPECT_FALSE(d->recientes()->muestras().at(0)->marcada());
    UtilWidgets::clic(d->recientes()->muestras().at(0));
    EXPECT_EQ(d->color(), 0x4D3949ABu);
    EXPECT_TRUE(d->recientes()->muestras().at(0)->marcada());
    d->cambiar(d->hsv().conAlfa(1));
    EXPECT_FALSE(d->recientes()->muestras().at(0)->marcada());
    EXPECT_TRUE(d->paleta()->muestras().at(paletaSelectorColor().indexOf(0xFF3949AB))->marcada());
}

TEST_F(Selector, AplicarElMismoDosVecesLoDejaUnaVezAlFrente)
{
    for (QRgb c : {0xFF112233u, 0xFF445566u, 0xFF112233u}) {
        auto* d = abrirCon(c, false);
        ASSERT_NE(d, nullptr);
        UtilWidgets::clic(d->aplicar());
        cerrarDialogo();
    }
    EXPECT_EQ(RecientesColor::lista(), (QList<QRgb>{0xFF112233, 0xFF445566}));
}

// --- El campo hexadecimal ---

TEST_F(Selector, CampoHexAplicaASeisDigitosConservaOpacidadYFiltra)
{
    auto* d = abrirCon(0x80BE2918, true);
    ASSERT_NE(d, nullptr);
    QLineEdit* linea = d->campo()->linea();
    linea->setFocus();
    linea->selectAll();
    QTest::keyClick(linea, Qt::Key_Backspace);
    const QRgb antes = *d->color();
    QTest::keyClicks(linea, QStringLiteral("1e88e"));
    EXPECT_EQ(linea->text(), QStringLiteral("1E88E")); // en mayúsculas
    EXPECT_EQ(d->color(), antes);                      // cinco dígitos no cambian nada
    QTest::keyClicks(linea, QStringLiteral("g- z"));   // no son dígitos hexadecimales
    EXPECT_EQ(linea->text(), QStringLiteral("1E88E"));
    QTest::keyClicks(linea, QStringLiteral("5"));
    EXPECT_EQ(d->color(), 0x801E88E5u); // el sexto, en seguida y con la opacidad
    QTest::keyClicks(linea, QStringLiteral("7"));
    EXPECT_EQ(linea->text(), QStringLiteral("1E88E5")); // un séptimo no entra
    // Intro hace lo de "Aplicar".
    QTest::keyClick(linea, Qt::Key_Return);
    cerrarDialogo();
    EXPECT_EQ(respuesta->valor, ColorElegido{0x801E88E5});
}

TEST_F(Selector, ArrastrarLaRuedaConElFocoEnElCampoNoReescribeElTexto)
{
    auto* d = abrirCon(0xFFBE2918, false);
    ASSERT_NE(d, nullptr);
    QLineEdit* linea = d->campo()->linea();
    linea->setFocus();
    ASSERT_TRUE(linea->hasFocus());
    RuedaCromatica* rueda = d->rueda();
    const QPoint centro = (rueda->origen() + QPointF(110, 110)).toPoint();
    QTest::mousePress(rueda, Qt::LeftButton, {}, centro + QPoint(0, 100));
    QTest::mouseMove(rueda, centro + QPoint(-100, 0));
    EXPECT_NEAR(d->hsv().tono, 180, 1);
    EXPECT_EQ(linea->text(), QStringLiteral("BE2918"));
    QTest::mouseRelease(rueda, Qt::LeftButton, {}, centro + QPoint(-100, 0));
    // Sin el foco en el campo, sí se reescribe.
    d->aplicar()->setFocus();
    d->cambiar(hsvDeArgb(0xFF00FF00));
    EXPECT_EQ(linea->text(), QStringLiteral("00FF00"));
}

// El filtro del campo solo, en una tabla.
struct CasoHex
{
    std::string nombre;
    QString tecleado;
    QString texto;
    std::optional<quint32> numero;
};

class FiltroHex : public testing::TestWithParam<CasoHex>
{
};

TEST_P(FiltroHex, SoloHexadecimalEnMayusculasHastaSeis)
{
    const auto& c = GetParam();
    std::optional<quint32> numero;
    CampoHex campo([&](quint32 n) { numero = n; }, {});
    UtilWidgets::mostrar(&campo, QSize(300, 44));
    campo.linea()->setFocus();
    QTest::keyClicks(campo.linea(), c.tecleado);
    EXPECT_EQ(campo.linea()->text(), c.texto);
    EXPECT_EQ(numero, c.numero);
}

INSTANTIATE_TEST_SUITE_P(
    Campo, FiltroHex,
    testing::Values(CasoHex{"minusculas", QStringLiteral("abcdef"), QStringLiteral("ABCDEF"), 0xABCDEF},
                    CasoHex{"letraTrasF", QStringLiteral("12g"), QStringLiteral("12"), std::nullopt},
                    CasoHex{"simbolos", QStringLiteral("#1 2-3"), QStringLiteral("123"), std::nullopt},
                    CasoHex{"siete", QStringLiteral("0000009"), QStringLiteral("000000"), 0},
                    CasoHex{"cinco", QStringLiteral("fffff"), QStringLiteral("FFFFF"), std::nullopt}),
    NombreCaso());

// --- Antes/ahora y la muestra de los paneles ---

TEST(AntesAhora, SoloFundeCuandoCambiaElArgb)
{
    AntesAhora vista(0xFF000000);
    vista.setAhora(0xFF112233);
    EXPECT_EQ(vista.fundidos(), 0);
    vista.setAhora(0xFF112233);
    EXPECT_EQ(vista.fundidos(), 0);
    vista.setAhora(0x80112233); // otro alfa: otro ARGB
    EXPECT_EQ(vista.fundidos(), 1);
    vista.setAhora(std::nullopt);
    EXPECT_EQ(vista.fundidos(), 2);
    vista.setAhora(std::nullopt);
    EXPECT_EQ(vista.fundidos(), 2);
}

TEST_F(Selector, MuestraColorPasaLoAplicadoYNadaSiSeCancela)
{
    std::vector<std::optional<QRgb>> recibidos;
    auto* muestra = new MuestraColor(
        0xFF1E88E5, [&](std::optional<QRgb> c) { recibidos.push_back(c); }, true, 26, pagina);
    muestra->move(20, 20);
    muestra->show();
    UtilWidgets::clic(muestra);
    reloj.avanzar(300ms);
    auto* d = navegador.findChild<SelectorColorDialog*>();
    ASSERT_NE(d, nullptr);
    UtilWidgets::clic(d->cancelar());
    cerrarDialogo();
    EXPECT_TRUE(recibidos.empty());
    EXPECT_EQ(muestra->color(), 0xFF1E88E5u);
    UtilWidgets::clic(muestra);
    reloj.avanzar(300ms);
    d = navegador.findChild<SelectorColorDialog*>();
    ASSERT_NE(d, nullptr);
    UtilWidgets::clic(d->sinColor());
    UtilWidgets::clic(d->aplicar());
    cerrarDialogo();
    ASSERT_EQ(recibidos.size(), 1u);
    EXPECT_EQ(recibidos[0], std::nullopt);
}

// Las muestras se solapan (crecen sobre sus vecinas), así que Qt repinta trozos de una vecina cada vez
// que una cambia: lo que queda en la memoria de la ventana ha de ser lo que pinta de nuevo el mismo
// estado, también con recientes translúcidos y sin color.
TEST_F(Selector, LasMarcasQueCambianNoDejanEscalonesEnLasVecinas)
{
    RecientesColor::apuntar(0x661E88E5);
    RecientesColor::apuntar(0xFF43A047);
    auto* d = abrirCon(0xFF1E88E5, true);
    ASSERT_NE(d, nullptr);
    // Quitar el color desmarca la azul de la paleta; elegir el reciente translúcido lo marca; volver a la
    // paleta lo desmarca: tres marcas que entran o salen en 160 ms.
    for (const std::function<void()>& paso : std::initializer_list<std::function<void()>>{
             [&] { UtilWidgets::clic(d->sinColor()); },
             [&] { UtilWidgets::clic(d->recientes()->muestras().at(1)); },
             [&] { UtilWidgets::clic(d->paleta()->muestras().at(0)); }}) {
        paso();
        for (int i = 0; i < 20; ++i) {
            reloj.avanzar(16ms);
            UtilWidgets::procesar();
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QBackingStore* memoria = navegador.backingStore();
        ASSERT_NE(memoria, nullptr);
        const QRect area(QPoint(), navegador.size() * navegador.devicePixelRatioF());
        const QImage mostrado =
            static_cast<QImage*>(memoria->paintDevice())->copy(area).convertToFormat(QImage::Format_RGB32);
        const QImage nuevo = navegador.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(mostrado.size(), nuevo.size());
        int distintos = 0;
        for (int y = 0; y < mostrado.height(); ++y)
            for (int x = 0; x < mostrado.width(); ++x) {
                const QRgb a = mostrado.pixel(x, y), b = nuevo.pixel(x, y);
                if (std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))}) > 8)
                    ++distintos;
            }
        EXPECT_EQ(distintos, 0);
    }
}

} // namespace SelectorColorTest
