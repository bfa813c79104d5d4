// La gráfica en vivo de un esclavo en su ventana flotante, en manos de una persona, sobre un área de prueba
// como la de la pestaña del escáner y con el bus simulado dentro del proceso: abre el panel de la dirección a
// mano y añade tres (dos registros y una bobina, tecleadas y confirmadas con Intro o con el icono), mira los
// chips de la leyenda, pasa el puntero por una línea hasta su globo y arrastra la ventana hacia la esquina
// del menú hasta que pide anclarse. Bajo el Xvfb de las pruebas, con las animaciones puestas, el ratón y el
// teclado de verdad y la comprobación de que lo que enseña la ventana es lo que pinta de nuevo el mismo
// estado.

#include "VentanaRecorrido.h"

#include "../modbus/BusEnProceso.h"

#include "Esperar.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/AdaptadoresBus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/GraficaAncladaCard.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/GraficaEnVivo.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/GraficaMapeadoController.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/VentanaGraficaFlotante.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace GraficaModbusRecorridoTest {

const QString puertoBus = u"/dev/bus-en-proceso"_s;

const QByteArray busPrueba = R"({"baudios": 115200, "paridad": "ninguna", "esclavos": [{"unidad": 1,
  "bobinas": {"3": 1},
  "mantenimiento": {"0": [100, 101, 215, 103, 104, 180, 106]}}]})";

// El área de las ventanas flotantes de la pestaña, con la gráfica del esclavo 1 en su esquina.
class AreaGraficaPrueba final : public QWidget
{
public:
    AreaGraficaPrueba()
    {
        setAutoFillBackground(true);
        QPalette fondo = palette();
        fondo.setColor(QPalette::Window, QColor(0xEE, 0xEF, 0xF2));
        setPalette(fondo);
        controlador = new GraficaMapeadoController(puertoBus, 115200, Paridad::ninguna, 100, 1, this);
        ventana = new VentanaGraficaFlotante({1, {60, 40}, false}, controlador, QSize(1100, 760), this);
        ventana->onProximidadAnclaje = [this](std::optional<double> p) { proximidades.push_back(p); };
        ventana->onAnclar = [this] { ++anclajes; };
        ventana->onTraerAlFrente = [this] { ++alFrente; };
        ventana->mostrar();
    }
    ~AreaGraficaPrueba() override { controlador->dispose(); }

    GraficaMapeadoController* controlador;
    VentanaGraficaFlotante* ventana;
    std::vector<std::optional<double>> proximidades;
    int anclajes = 0;
    int alFrente = 0;
};

class GraficaModbusRecorrido : public VentanaRecorrido
{
protected:
    void SetUp() override
    {
        bus = std::make_unique<BusEnProceso>(busPrueba, linea);
        // Cualquier petición al esclavo 1 cuelga la línea mientras `soltarLinea` sea falso (congelar).
        bus->soltarLinea = true;
        bus->colgarCon = QByteArray(1, char(1));
        BusEnProceso* b = bus.get();
        Modbus::fijarFabricaAdaptadores(
            {[b](const QString&) { return b->crearPuerto(); }, static_cast<const Reloj*>(&linea)});
        ASSERT_NO_FATAL_FAILURE(abrirVentana(
            [this] {
                area = new AreaGraficaPrueba;
                return area;
            },
            u"Gráfica en vivo"_s, QSize(1100, 760)));
    }
    void TearDown() override
    {
        bus->soltarLinea = true;
        VentanaRecorrido::TearDown();
        EXPECT_TRUE(esperarQue([this] { return bus->puertosVivos == 0; }, 10000));
        Modbus::fijarFabricaAdaptadores({});
    }

    const SerieGraficaVivo* serie(ClaveSerieGrafica clave) const
    {
        static std::vector<SerieGraficaVivo> ultima;
        ultima = area->controlador->seriesParaGrafica();
        for (const SerieGraficaVivo& s : ultima) {
            if (s.clave == clave)
                return &s;
        }
        return nullptr;
    }
    bool conMuestras(ClaveSerieGrafica clave)
    {
        return hasta([&] {
            const SerieGraficaVivo* s = serie(clave);
            return s && s->muestras->size() >= 2;
        });
    }
    // Cuelga la línea en la siguiente petición: sin muestras nuevas, lo que se ve se queda quieto.
    void congelar()
    {
        bus->soltarLinea = false;
        ASSERT_TRUE(hasta([this] { return bus->colgada.load(); }));
        avanzar(400ms);
    }
    void soltar() { bus->soltarLinea = true; }

    GraficaEnVivo* grafica() const { return area->ventana->grafica(); }
    void direccion(int tipo, const QString& texto, bool conIntro)
    {
        clic(grafica()->botonTipo(tipo));
        EXPECT_EQ(grafica()->tipoManual(), tipo);
        clic(grafica()->campoDireccion());
        teclear(texto);
        if (conIntro)
            tecla(Qt::Key_Return);
        else
            clic(grafica()->botonConfirmar());
    }

    RelojFalso linea;
    std::unique_ptr<BusEnProceso> bus;
    AreaGraficaPrueba* area = nullptr;
};

TEST_F(GraficaModbusRecorrido, TresDireccionesAManoLaLeyendaElGloboYElArrastre)
{
    VentanaGraficaFlotante* ventana = area->ventana;
    EXPECT_EQ(ventana->width(), 440);
    EXPECT_EQ(ventana->pos(), QPoint(60, 40));
    EXPECT_FALSE(grafica()->textoEspera().isEmpty());
    comprobarFotograma(u"vacia"_s);

    clic(grafica()->celdaAgregar());
    avanzar(300ms);
    EXPECT_TRUE(grafica()->panelAbierto());
    // Una dirección fuera de rango no pide nada y se queda escrita.
    direccion(3, u"70000"_s, true);
    EXPECT_EQ(grafica()->campoDireccion()->text(), u"70000"_s);
    EXPECT_FALSE(area->controlador->direccionPendiente().has_value());
    grafica()->campoDireccion()->clear();

    direccion(3, u"5"_s, true);
    ASSERT_TRUE(conMuestras({3, 5, 0}));
    direccion(1, u"3"_s, false);
    ASSERT_TRUE(conMuestras({1, 3, 0}));
    direccion(3, u"2"_s, true);
    ASSERT_TRUE(conMuestras({3, 2, 0}));
    EXPECT_FALSE(area->controlador->error().has_value());
    // La misma otra vez: el panel lo dice en rojo.
    direccion(3, u"5"_s, true);
    EXPECT_EQ(grafica()->textoEstado(), u"La dirección 5 ya está en la gráfica"_s);

    ASSERT_NO_FATAL_FAILURE(congelar());
    const auto chips = grafica()->chips();
    ASSERT_EQ(chips.size(), 3U);
    EXPECT_EQ(chips[0]->textoValor(), u"180"_s);
    EXPECT_EQ(chips[1]->textoValor(), u"1"_s);
    EXPECT_EQ(chips[2]->textoValor(), u"215"_s);
    EXPECT_TRUE(grafica()->conNota());
    EXPECT_EQ(grafica()->filasLeyenda(), 1);
    comprobarFotograma(u"tres_series"_s);
    captura(u"tres_series"_s);

    // El globo: el puntero sobre la última muestra de la bobina, que está abajo del todo.
    AreaGraficaEnVivo* lineas = grafica()->area();
    const SerieGraficaVivo* bobina = serie({1, 3, 0});
    ASSERT_NE(bobina, nullptr);
    const auto x = GeometriaGrafica::rangoHorizontal(area->controlador->seriesParaGrafica());
    const auto y = lineas->rangoDibujado();
    ASSERT_TRUE(x && y);
    const QPointF punto =
        GeometriaGrafica::aPantalla(bobina->muestras->back().t, 1, *x, *y, lineas->areaLineas());
    mover(lineas, (punto + QPointF(-4, 6)).toPoint());
    avanzar(300ms);
    ASSERT_TRUE(lineas->toque().has_value());
    EXPECT_EQ(lineas->tocada(), (ClaveSerieGrafica{1, 3, 0}));
    comprobarFotograma(u"globo"_s);
    captura(u"globo"_s);

    // Quitar el chip de la bobina deja dos series y sin globo.
    ChipSerieGrafica* chipBobina = chips[1];
    clic(chipBobina, chipBobina->rectCerrar().center().toPoint());
    avanzar(300ms);
    EXPECT_EQ(area->controlador->series().size(), 2U);
    EXPECT_FALSE(lineas->tocada().has_value());
    soltar();

    // El arrastre por el fondo de la ventana (su cabecera), hacia la esquina inferior izquierda.
    const QPoint desde = ventana->mapTo(this->ventana(), QPoint(200, 5));
    QTest::mouseMove(this->ventana()->windowHandle(), desde);
    avanzar(48ms);
    QTest::mousePress(this->ventana()->windowHandle(), Qt::LeftButton, Qt::NoModifier, desde);
    EXPECT_GT(area->alFrente, 0);
    for (int i = 1; i <= 20; ++i) {
        QTest::mouseMove(this->ventana()->windowHandle(), desde + QPoint(-3 * i, 20 * i));
        avanzar(16ms);
    }
    EXPECT_TRUE(ventana->arrastrando());
    EXPECT_EQ(ventana->posicion(), QPointF(0, 440));
    ASSERT_FALSE(area->proximidades.empty());
    EXPECT_GE(area->proximidades.back().value_or(0), 0.6);
    ASSERT_NO_FATAL_FAILURE(congelar());
    captura(u"arrastre"_s);
    soltar();
    QTest::mouseRelease(this->ventana()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                        desde + QPoint(-60, 400));
    avanzar(200ms);
    EXPECT_FALSE(ventana->arrastrando());
    EXPECT_FALSE(area->proximidades.back().has_value());
    EXPECT_EQ(area->anclajes, 1);

    // Anclada, vuela encogiéndose hacia la esquina del menú y se funde: a medio vuelo se ve lo pintado, sin
    // restos de donde estaba. La línea se cuelga antes: una muestra que llegase entre la captura y el pintado
    // nuevo cambiaría la curva entre los dos.
    ASSERT_NO_FATAL_FAILURE(congelar());
    ventana->fijarCerrando(true, true);
    avanzar(32ms);
    comprobarFotograma(u"anclandose"_s);
    captura(u"anclandose"_s);
    soltar();
    avanzar(300ms);
}

// Una columna como la de las gráficas ancladas del menú lateral, con la tarjeta de una gráfica cuyo
// controlador, ya anclado, lee por sí mismo las direcciones que se quedaron sin muestras.
class MenuAncladasPrueba final : public QWidget
{
public:
    explicit MenuAncladasPrueba(bool conSacar)
    {
        setAutoFillBackground(true);
        QPalette fondo = palette();
        fondo.setColor(QPalette::Window, QColor(0xF6, 0xF6, 0xF7));
        setPalette(fondo);
        controlador = new GraficaMapeadoController(puertoBus, 115200, Paridad::ninguna, 100, 1, this);
        controlador->agregarSerie(3, 5, 0, u"Impulsión"_s);
        controlador->agregarSerie(3, 2);
        controlador->agregarSerie(1, 3);
        auto* columna = new QVBoxLayout(this);
        columna->setContentsMargins(10, 10, 10, 10);
        tarjeta = new GraficaAncladaCard(
            controlador, [this] { ++eliminadas; },
            conSacar ? std::function<void()>([this] { ++sacadas; }) : std::function<void()>(), this);
        tarjeta->setFixedWidth(236);
        columna->addWidget(tarjeta);
        columna->addStretch(1);
    }
    ~MenuAncladasPrueba() override { controlador->dispose(); }

    GraficaMapeadoController* controlador;
    GraficaAncladaCard* tarjeta;
    int eliminadas = 0;
    int sacadas = 0;
};

class TarjetaAncladaRecorrido : public VentanaRecorrido
{
protected:
    void SetUp() override
    {
        bus = std::make_unique<BusEnProceso>(busPrueba, linea);
        bus->soltarLinea = true;
        bus->colgarCon = QByteArray(1, char(1));
        BusEnProceso* b = bus.get();
        Modbus::fijarFabricaAdaptadores(
            {[b](const QString&) { return b->crearPuerto(); }, static_cast<const Reloj*>(&linea)});
    }
    void TearDown() override
    {
        if (bus)
            bus->soltarLinea = true;
        VentanaRecorrido::TearDown();
        EXPECT_TRUE(esperarQue([this] { return bus->puertosVivos == 0; }, 10000));
        Modbus::fijarFabricaAdaptadores({});
    }
    RelojFalso linea;
    std::unique_ptr<BusEnProceso> bus;
    MenuAncladasPrueba* menu = nullptr;
};

TEST_F(TarjetaAncladaRecorrido, SinDatosLuegoSeMueveSolaConSuGloboYSoloEliminaFueraDelEscaner)
{
    ASSERT_NO_FATAL_FAILURE(abrirVentana(
        [this] {
            menu = new MenuAncladasPrueba(false);
            return menu;
        },
        u"Gráficas ancladas"_s, QSize(300, 320)));
    GraficaAncladaCard* tarjeta = menu->tarjeta;
    EXPECT_EQ(tarjeta->textoSinDatos(), u"Sin datos todavía"_s);
    EXPECT_EQ(tarjeta->entradasLeyenda(), (QStringList{u"Impulsión —"_s, u"#2 —"_s, u"#3 —"_s}));
    comprobarFotograma(u"sin_datos"_s);

    // Anclada, lee ella misma las tres direcciones, que nadie más lee.
    menu->controlador->adoptarSeriesExistentes();
    ASSERT_TRUE(hasta([&] {
        return tarjeta->textoSinDatos().isEmpty() &&
               tarjeta->entradasLeyenda() == QStringList({u"Impulsión 180"_s, u"#2 215"_s, u"#3 1"_s});
    }));
    ASSERT_TRUE(hasta([&] {
        const auto series = menu->controlador->seriesParaGrafica();
        return std::all_of(series.begin(), series.end(),
                           [](const SerieGraficaVivo& s) { return s.muestras->size() >= 3; });
    }));
    bus->soltarLinea = false;
    ASSERT_TRUE(hasta([this] { return bus->colgada.load(); }));
    avanzar(300ms);

    // El globo de la miniatura: la última muestra de la bobina, abajo del todo.
    const auto series = menu->controlador->seriesParaGrafica();
    const auto x = GeometriaGrafica::rangoHorizontal(series);
    const auto y = GeometriaGrafica::rangoVertical(series);
    ASSERT_TRUE(x && y);
    const QPointF punto =
        GeometriaGrafica::aPantalla(series[2].muestras->back().t, 1, *x, *y, tarjeta->rectMiniatura());
    mover(tarjeta, (punto + QPointF(-5, -6)).toPoint());
    ASSERT_TRUE(tarjeta->toque().has_value());
    EXPECT_EQ(tarjeta->toque()->serie, 2);
    comprobarFotograma(u"globo"_s);
    captura(u"tarjeta"_s);

    // Fuera de la pestaña del escáner, sacar no hace nada; eliminar sí.
    clic(tarjeta, tarjeta->rectSacar().center().toPoint());
    EXPECT_EQ(menu->sacadas, 0);
    clic(tarjeta, tarjeta->rectEliminar().center().toPoint());
    EXPECT_EQ(menu->eliminadas, 1);
}

} // namespace GraficaModbusRecorridoTest
