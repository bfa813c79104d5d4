// El gestor de las ventanas flotantes de la pestaña del escáner (offscreen), sobre el bus simulado dentro del
// proceso: el registro del controlador (la cascada, traer al frente al reabrir, la misma librería dos veces,
// los registros que van a la gráfica de un esclavo, el cierre en dos fases, el anclaje y la vuelta del menú
// con su regla de pendiente) y la pantalla que construye sus ventanas, que al reabrir una ventana a media
// animación de cierre la conserva.

#include "BusEnProceso.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/AnclajeGraficas.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/AdaptadoresBus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/GraficaMapeadoController.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/IndicadorAnclajeMenu.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ModbusScannerController.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ModbusScannerScreen.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/VentanaGraficaFlotante.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/VentanaMapeadoController.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/VentanaMapeadoFlotante.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace GestorVentanasTestInterno {

const QString puertoBus = u"/dev/bus-en-proceso"_s;

const QByteArray busUno = R"({"baudios": 9600, "paridad": "ninguna", "esclavos": [
  {"unidad": 1, "mantenimiento": {"0": 7, "1": 8}, "bobinas": {"0": 1}}
]})";

ModbusLibrary libreria(const QString& clave)
{
    ModbusLibrary l;
    l.clave = clave;
    l.nombreArchivo = clave + u".xlsx"_s;
    LibraryPoint p;
    p.registro = 0;
    p.nombre = u"Sonda"_s;
    l.puntos.push_back(p);
    return l;
}

class GestorVentanas : public ::testing::Test
{
protected:
    GestorVentanas()
    {
        AlmacenCajas::instancia().setCarpeta(cajas.path());
        bus = std::make_unique<BusEnProceso>(busUno, linea);
        BusEnProceso* b = bus.get();
        Modbus::fijarFabricaAdaptadores(
            {[b](const QString&) { return b->crearPuerto(); }, static_cast<const Reloj*>(&linea)});
        fijarPuertosSerieExtra({puertoBus});
        controlador = std::make_unique<ModbusScannerController>();
        controlador->seleccionarPuerto(puertoBus);
        QObject::connect(controlador.get(), &Notificador::cambiado, [this] { ++avisos; });
    }

    ~GestorVentanas() override
    {
        bus->soltarLinea = true;
        ventana.reset();
        controlador.reset();
        // Un trabajo del bus que seguía en marcha al cerrar su ventana se queda su gracia en el reloj de la
        // prueba, que no corre solo: pasada, se borra (si no, seguiría vivo al acabar el proceso).
        reloj.avanzar(seconds(10));
        // Las ventanas que salieron del registro se borran antes que los relojes de la prueba.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(esperarQue([this] { return bus->puertosVivos == 0; }, 10000));
        Modbus::fijarFabricaAdaptadores({});
        fijarPuertosSerieExtra({});
        QCoreApplication::processEvents();
        AlmacenCajas::instancia().cerrarTodas();
    }

    ModbusScannerScreen* montar(GraficasAncladas* ancladas = nullptr, ModbusScannerScreen::Anclar anclar = {})
    {
        ventana = std::make_unique<Navegador>();
        pantalla = new ModbusScannerScreen(controlador.get(), std::move(anclar), ancladas, std::nullopt, {});
        ventana->empujar(pantalla, Transicion::ninguna());
        UtilWidgets::mostrar(ventana.get(), QSize(1200, 800));
        return pantalla;
    }

    QStringList mensajes() const
    {
        QStringList textos;
        if (!ventana)
            return textos;
        for (QWidget* tarjeta :
             ventana->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
            for (QLabel* l : tarjeta->findChildren<QLabel*>())
                if (l->text().size() > 1)
                    textos << l->text();
        return textos;
    }

    std::vector<int> esclavosMapeado() const
    {
        std::vector<int> e;
        for (const auto& p : controlador->ventanasMapeado())
            e.push_back(p.esclavo);
        return e;
    }

    VentanaMapeadoFlotante* ventanaDe(const QString& nombre) const
    {
        for (VentanaMapeadoFlotante* v : pantalla->ventanasMapeado())
            if (v->objectName() == nombre)
                return v;
        return nullptr;
    }

    // Las animaciones de aparición y de cierre acaban.
    void asentar() { reloj.avanzar(milliseconds(400)); }

    QTemporaryDir cajas;
    RelojFalso linea;
    RelojFalso reloj;
    std::unique_ptr<BusEnProceso> bus;
    std::unique_ptr<ModbusScannerController> controlador;
    std::unique_ptr<Navegador> ventana;
    ModbusScannerScreen* pantalla = nullptr;
    int avisos = 0;
};

TEST_F(GestorVentanas, LasVentanasDeMapeadoCaenEnCascadaYLaUndecimaVuelveAlPrincipio)
{
    for (int esclavo = 1; esclavo <= 11; ++esclavo)
        controlador->abrirMapeado(esclavo);
    ASSERT_EQ(controlador->ventanasMapeado().size(), 11u);
    const auto& v = controlador->ventanasMapeado();
    EXPECT_EQ(v[0].posicion, QPointF(20, 20));
    EXPECT_EQ(v[1].posicion, QPointF(46, 46));
    EXPECT_EQ(v[9].posicion, QPointF(254, 254));
    EXPECT_EQ(v[10].posicion, QPointF(20, 20));
    // Con la línea serie del escáner y su timeout.
    EXPECT_EQ(v[0].puerto, puertoBus);
    EXPECT_EQ(v[0].timeoutMs, 300);
    EXPECT_FALSE(v[0].libreria);
}

TEST_F(GestorVentanas, ReabrirLaDeUnEsclavoLaTraeAlFrenteYNoAnadeNada)
{
    for (int esclavo : {1, 2, 3})
        controlador->abrirMapeado(esclavo);
    controlador->abrirMapeado(1);
    EXPECT_EQ(esclavosMapeado(), (std::vector<int>{2, 3, 1}));
    // Ya arriba: ni cambia ni avisa.
    const int antes = avisos;
    controlador->abrirMapeado(1);
    controlador->traerAlFrenteMapeado(1);
    EXPECT_EQ(esclavosMapeado(), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(avisos, antes);
}

TEST_F(GestorVentanas, SinPuertoUnaTarjetaNoAbreNadaYUnTimeoutSinLaReglaDelEscaneoLoDice)
{
    montar();
    struct Caso
    {
        std::optional<QString> puerto;
        QString timeout;
        bool abre;
        QStringList mensajes;
    };
    const QStringList timeoutMal{u"Revisa el timeout (mínimo 50 ms)"_s};
    const Caso casos[] = {
        {std::nullopt, u"300"_s, false, {}},      {puertoBus, u"49"_s, false, timeoutMal},
        {puertoBus, u"abc"_s, false, timeoutMal}, {puertoBus, u"12.5"_s, false, timeoutMal},
        {puertoBus, u" 50 "_s, true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.timeout.toStdString());
        const qsizetype antes = mensajes().size();
        controlador->seleccionarPuerto(c.puerto);
        controlador->fijarTimeoutCtrl(c.timeout);
        emit pantalla->abrirMapeado(4);
        // Un registro enviado a una gráfica sigue la misma regla.
        controlador->agregarSerieGrafica(4, 3, 0, 0, std::nullopt, QPointF(10, 10));
        UtilWidgets::procesar();
        EXPECT_EQ(controlador->ventanasMapeado().size(), c.abre ? 1u : 0u);
        EXPECT_EQ(controlador->ventanasGrafica().size(), c.abre ? 1u : 0u);
        EXPECT_EQ(mensajes().mid(antes, 1), c.mensajes);
        if (c.abre)
            EXPECT_EQ(controlador->ventanasMapeado().front().timeoutMs, 50);
    }
}

TEST_F(GestorVentanas, LaMismaLibreriaDosVecesSoloLaTraeAlFrente)
{
    controlador->abrirLibreria(libreria(u"vx"_s), 5, 0, 19200, Paridad::par);
    controlador->abrirLibreria(libreria(u"ct"_s), 5, 0, 9600, Paridad::ninguna);
    // Otra vez la primera, con otro desplazamiento y otra línea serie: sube y no cambia nada más.
    controlador->seleccionarPuerto(u"/dev/otro"_s);
    controlador->abrirLibreria(libreria(u"vx"_s), 5, 10, 4800, Paridad::impar);
    const auto& v = controlador->ventanasLibreria();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(ModbusScannerController::claveVentanaLibreria(v[1]), u"vx_5"_s);
    EXPECT_EQ(v[1].desplazamiento, 0);
    EXPECT_EQ(v[1].baudRate, 19200);
    EXPECT_EQ(v[1].paridad, Paridad::par);
    EXPECT_EQ(v[1].puerto, puertoBus);
    EXPECT_EQ(v[1].posicion, QPointF(20, 20));
    EXPECT_EQ(v[0].posicion, QPointF(46, 46));
    // Otro esclavo es otra ventana.
    controlador->abrirLibreria(libreria(u"vx"_s), 6, 0, 9600, Paridad::ninguna);
    EXPECT_EQ(controlador->ventanasLibreria().size(), 3u);
}

TEST_F(GestorVentanas, UnSegundoRegistroDeUnEsclavoConGraficaAnadeUnaSerieYNingunaVentana)
{
    montar();
    emit pantalla->abrirMapeado(1);
    UtilWidgets::procesar();
    asentar();
    VentanaMapeadoFlotante* mapeado = ventanaDe(u"mapeado-1"_s);
    ASSERT_TRUE(mapeado);
    // El primero, soltado en un punto del área: la gráfica abre 30 px arriba y a la izquierda.
    const QPoint soltado = pantalla->area()->mapToGlobal(QPoint(300, 240));
    mapeado->onAgregarSerie(3, 0, 0, u"Sonda"_s, soltado);
    UtilWidgets::procesar();
    ASSERT_EQ(controlador->ventanasGrafica().size(), 1u);
    EXPECT_EQ(controlador->ventanasGrafica().front().posicion, QPoint(270, 210));
    EXPECT_FALSE(controlador->ventanasGrafica().front().desdeMenu);
    GraficaMapeadoController* grafica = controlador->controladorGraficaDe(1);
    ASSERT_TRUE(grafica);
    EXPECT_EQ(pantalla->controladorGraficaDe(1), grafica);
    ASSERT_EQ(pantalla->ventanasGrafica().size(), 1);
    // El segundo, desde otro sitio: una serie más en la misma gráfica.
    mapeado->onAgregarSerie(3, 1, 0, std::nullopt, pantalla->area()->mapToGlobal(QPoint(600, 500)));
    UtilWidgets::procesar();
    EXPECT_EQ(controlador->ventanasGrafica().size(), 1u);
    EXPECT_EQ(pantalla->ventanasGrafica().size(), 1);
    EXPECT_EQ(controlador->controladorGraficaDe(1), grafica);
    EXPECT_EQ(grafica->series().size(), 2u);
    // La gráfica va siempre sobre las de mapeado.
    const QObjectList hijos = pantalla->area()->children();
    EXPECT_GT(hijos.indexOf(pantalla->ventanasGrafica().front()), hijos.indexOf(mapeado));
    EXPECT_GT(hijos.indexOf(pantalla->indicador()), hijos.indexOf(pantalla->ventanasGrafica().front()));
}

TEST_F(GestorVentanas, PedirElCierreDeLoQueYaSeCierraOAnclarloNoCambiaNada)
{
    controlador->abrirMapeado(1);
    controlador->agregarSerieGrafica(2, 3, 0, 0, std::nullopt, QPointF(10, 10));
    controlador->cerrarMapeado(1);
    controlador->cerrarGrafica(2);
    const int antes = avisos;
    controlador->cerrarMapeado(1);
    controlador->cerrarGrafica(2);
    controlador->anclarGrafica(2);
    EXPECT_EQ(avisos, antes);
    EXPECT_TRUE(controlador->anclandoGrafica().empty());
    EXPECT_EQ(controlador->cerrandoMapeado(), std::set<int>{1});
    EXPECT_EQ(controlador->cerrandoGrafica(), std::set<int>{2});
    // Mientras se cierra, sigue en su lista y su gráfica sigue tomando series.
    EXPECT_EQ(controlador->ventanasMapeado().size(), 1u);
    EXPECT_TRUE(controlador->agregarSerieGrafica(2, 3, 1, 0, std::nullopt, QPointF()));
    EXPECT_EQ(controlador->controladorGraficaDe(2)->series().size(), 2u);
    // Reabrir la de mapeado quita su marca.
    controlador->abrirMapeado(1);
    EXPECT_TRUE(controlador->cerrandoMapeado().empty());
}

TEST_F(GestorVentanas, CerrarDesechaLaGraficaYSoltarlaEnElMenuLaConservaConSusSeries)
{
    AnclajeGraficas anclaje(controlador.get());
    std::vector<int> anclados;
    montar(nullptr, [&](int esclavo, GraficaMapeadoController* g) {
        anclados.push_back(esclavo);
        anclaje.anclar(esclavo, g);
    });
    controlador->agregarSerieGrafica(1, 3, 0, 0, std::nullopt, QPointF(100, 100));
    controlador->agregarSerieGrafica(1, 3, 1, 0, u"Otra"_s, QPointF());
    controlador->agregarSerieGrafica(2, 3, 0, 0, std::nullopt, QPointF(100, 100));
    UtilWidgets::procesar();
    asentar();
    QPointer<GraficaMapeadoController> uno = controlador->controladorGraficaDe(1);
    QPointer<GraficaMapeadoController> dos = controlador->controladorGraficaDe(2);
    ASSERT_EQ(pantalla->ventanasGrafica().size(), 2);

    // La cruz: la ventana se cierra y la gráfica se desecha.
    pantalla->findChild<VentanaGraficaFlotante*>(u"grafica-2"_s)->onCerrar();
    UtilWidgets::procesar();
    EXPECT_EQ(pantalla->ventanasGrafica().size(), 2); // aún juega su cierre
    asentar();
    UtilWidgets::procesar();
    EXPECT_EQ(controlador->ventanasGrafica().size(), 1u);
    ASSERT_FALSE(dos.isNull());
    EXPECT_TRUE(dos->desechada());
    EXPECT_TRUE(anclados.empty());

    // Soltada sobre el menú: se encoge hacia su esquina y pasa a la pantalla principal con sus series.
    pantalla->findChild<VentanaGraficaFlotante*>(u"grafica-1"_s)->onAnclar();
    EXPECT_EQ(controlador->anclandoGrafica(), std::set<int>{1});
    asentar();
    UtilWidgets::procesar();
    EXPECT_TRUE(controlador->ventanasGrafica().empty());
    EXPECT_FALSE(controlador->tieneVentanaGrafica(1));
    EXPECT_EQ(anclados, std::vector<int>{1});
    ASSERT_FALSE(uno.isNull());
    EXPECT_FALSE(uno->desechada());
    EXPECT_TRUE(uno->adoptada());
    EXPECT_EQ(uno->series().size(), 2u);
    ASSERT_EQ(anclaje.ancladas().size(), 1u);
    EXPECT_EQ(anclaje.ancladas().front().second, uno.data());
    // Una ventana de mapeado del esclavo ve ahora la anclada.
    ModbusScannerScreen segunda(controlador.get(), {}, &anclaje.ancladas(), std::nullopt, {});
    EXPECT_EQ(segunda.controladorGraficaDe(1), uno.data());
    UtilWidgets::procesar();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dos.isNull());
}

TEST_F(GestorVentanas, UnaVueltaDelMenuQuedaPendienteMientrasElEsclavoTieneVentanaDeGrafica)
{
    controlador->agregarSerieGrafica(3, 3, 0, 0, std::nullopt, QPointF(50, 50));
    auto* devuelta = new GraficaMapeadoController(puertoBus, 9600, Paridad::ninguna, 300, 3);
    std::vector<int> consumidas;
    {
        ModbusScannerScreen pestana(controlador.get(), {}, nullptr, std::make_pair(devuelta, 3),
                                    [&](int e) { consumidas.push_back(e); });
        EXPECT_TRUE(consumidas.empty());
        EXPECT_EQ(controlador->ventanasGrafica().size(), 1u);
        EXPECT_NE(controlador->controladorGraficaDe(3), devuelta);
        // Cerrada la del escáner, la siguiente configuración la toma, en la cascada de las de gráfica.
        controlador->cerrarGrafica(3);
        controlador->eliminarGraficaCerrada(3);
        pestana.actualizar(std::make_pair(devuelta, 3), [&](int e) { consumidas.push_back(e); });
    }
    EXPECT_EQ(consumidas, std::vector<int>{3});
    ASSERT_EQ(controlador->ventanasGrafica().size(), 1u);
    EXPECT_EQ(controlador->controladorGraficaDe(3), devuelta);
    EXPECT_TRUE(controlador->ventanasGrafica().front().desdeMenu);
    EXPECT_EQ(controlador->ventanasGrafica().front().posicion, QPoint(20, 20));
    EXPECT_TRUE(controlador->esGraficaDelRegistro(devuelta));
}

TEST_F(GestorVentanas, ReabrirUnaVentanaAMediaAnimacionDeCierreLaConserva)
{
    montar();
    emit pantalla->abrirMapeado(1);
    controlador->abrirLibreria(libreria(u"vx"_s), 1, 0, 9600, Paridad::ninguna);
    UtilWidgets::procesar();
    asentar();
    QPointer<VentanaMapeadoFlotante> mapeado = ventanaDe(u"mapeado-1"_s);
    QPointer<VentanaMapeadoFlotante> lib = ventanaDe(u"libreria-vx_1"_s);
    ASSERT_TRUE(mapeado && lib);
    mapeado->onCerrar();
    lib->onCerrar();
    UtilWidgets::procesar();
    EXPECT_TRUE(mapeado->cerrando());
    reloj.avanzar(milliseconds(100)); // a media animación (200 ms)
    emit pantalla->abrirMapeado(1);
    controlador->abrirLibreria(libreria(u"vx"_s), 1, 0, 9600, Paridad::ninguna);
    UtilWidgets::procesar();
    asentar();
    UtilWidgets::procesar();
    // La misma ventana, que vuelve a crecer y no avisa de su final: el registro la conserva.
    EXPECT_EQ(ventanaDe(u"mapeado-1"_s), mapeado.data());
    EXPECT_EQ(ventanaDe(u"libreria-vx_1"_s), lib.data());
    ASSERT_TRUE(mapeado && lib);
    EXPECT_FALSE(mapeado->cerrando());
    EXPECT_TRUE(mapeado->isVisible());
    EXPECT_EQ(controlador->ventanasMapeado().size(), 1u);
    EXPECT_EQ(controlador->ventanasLibreria().size(), 1u);
    EXPECT_TRUE(controlador->cerrandoMapeado().empty());
    // Y un cierre sin vuelta atrás la quita.
    mapeado->onCerrar();
    asentar();
    UtilWidgets::procesar();
    EXPECT_TRUE(controlador->ventanasMapeado().empty());
    EXPECT_EQ(ventanaDe(u"mapeado-1"_s), nullptr);
}

TEST_F(GestorVentanas, AlVolverALaPestanaLasVentanasDelRegistroSeConstruyenDeNuevo)
{
    montar();
    emit pantalla->abrirMapeado(2);
    controlador->agregarSerieGrafica(2, 3, 0, 0, std::nullopt, QPointF(300, 100));
    UtilWidgets::procesar();
    asentar();
    GraficaMapeadoController* grafica = controlador->controladorGraficaDe(2);
    // Otra pestaña: la pantalla se va, el registro y la gráfica se quedan.
    ventana.reset();
    EXPECT_EQ(controlador->ventanasMapeado().size(), 1u);
    EXPECT_EQ(controlador->controladorGraficaDe(2), grafica);
    EXPECT_FALSE(grafica->desechada());
    montar();
    UtilWidgets::procesar();
    ASSERT_EQ(pantalla->ventanasMapeado().size(), 1);
    ASSERT_EQ(pantalla->ventanasGrafica().size(), 1);
    EXPECT_EQ(pantalla->ventanasMapeado().front()->objectName(), u"mapeado-2"_s);
    EXPECT_EQ(pantalla->ventanasMapeado().front()->posicion(), QPointF(20, 20));
    EXPECT_EQ(pantalla->ventanasGrafica().front()->posicion(), QPointF(300, 100));
}

TEST_F(GestorVentanas, LaCercaniaDelArrastreSoloRehaceElIndicadorCuandoCambia)
{
    montar();
    controlador->agregarSerieGrafica(1, 3, 0, 0, std::nullopt, QPointF(400, 100));
    UtilWidgets::procesar();
    asentar();
    VentanaGraficaFlotante* g = pantalla->ventanasGrafica().front();
    IndicadorAnclajeMenu* indicador = pantalla->indicador();
    EXPECT_EQ(indicador->height(), FlujoAnclaje::altoIndicador(pantalla->area()->height()));
    EXPECT_EQ(indicador->geometry().bottom(), pantalla->area()->height() - 1);
    EXPECT_EQ(indicador->x(), -30);
    // Hasta la esquina de abajo a la izquierda: la cercanía sube y, desde 0,6, está lista.
    g->moverPosicion(QPointF(-400, 800));
    ASSERT_TRUE(pantalla->proximidadAnclaje());
    EXPECT_DOUBLE_EQ(*pantalla->proximidadAnclaje(), 1.0);
    EXPECT_TRUE(indicador->listo());
    g->terminarArrastre();
    EXPECT_FALSE(pantalla->proximidadAnclaje());
    EXPECT_EQ(indicador->proximidad(), 0.0);
    EXPECT_EQ(controlador->anclandoGrafica(), std::set<int>{1});
}

} // namespace GestorVentanasTestInterno
