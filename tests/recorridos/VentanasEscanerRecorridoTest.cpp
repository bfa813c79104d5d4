// Las ventanas flotantes de "Escáner Modbus" en manos de un técnico, contra el bus simulado del devstack
// sobre pseudoterminales: escanea, abre las ventanas de mapeado de tres esclavos desde sus tarjetas (en
// cascada), lee los registros de una y la pone en vivo, lleva un registro a la gráfica tirando de su
// etiqueta, arrastra la ventana de la gráfica hacia el menú (el indicador de anclaje, del rojo al verde y con
// su píldora) y la suelta allí; la tarjeta anclada del menú sigue moviéndose en otra pestaña, vuelve al
// escáner como ventana flotante con "Sacar como ventana flotante" y al final se cierran todas las ventanas
// con sus cruces.

#include "Recorrido.h"

#include "SimuladorModbusPrueba.h"

#include "Main/Navegacion/AnclajeGraficas.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/FilaRegistro.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/GraficaAncladaCard.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/GraficaMapeadoController.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/IndicadorAnclajeMenu.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ListaRegistrosMapeado.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ModbusScannerController.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ModbusScannerScreen.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/PanelConfiguracion.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/PanelResultados.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/TarjetaDispositivo.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/VentanaGraficaFlotante.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/VentanaMapeadoController.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/VentanaMapeadoFlotante.h"
#include "Main/Navegacion/PrincipalScreen.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace VentanasEscanerRecorridoTest {

QByteArray busDevstack()
{
    QFile f(QStringLiteral(VELMORA_RAIZ_FUENTES) + u"/devstack/modbus/bus.json"_s);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class VentanasEscaner : public Recorrido::Prueba
{
protected:
    void TearDown() override
    {
        Recorrido::Prueba::TearDown();
        fijarPuertosSerieExtra({});
    }

    ModbusScannerScreen* pestana()
    {
        ModbusScannerScreen* p = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            p = nullptr;
            for (auto* s : ventana()->findChildren<ModbusScannerScreen*>())
                if (Recorrido::seVe(s))
                    p = s;
            return p != nullptr;
        })) << "no se ve la pestaña del escáner";
        asentar();
        return p;
    }

    void elegir(QComboBox* desplegable, const QString& texto)
    {
        const int indice = desplegable->findText(texto);
        ASSERT_GE(indice, 0) << texto.toStdString();
        clic(desplegable);
        QAbstractItemView* vista = desplegable->view();
        ASSERT_TRUE(esperarQue([&] { return Recorrido::seVe(vista->viewport()); }));
        asentar();
        const QModelIndex i = vista->model()->index(indice, desplegable->modelColumn());
        clic(vista->viewport(), vista->visualRect(i).center());
        ASSERT_TRUE(esperarQue([&] { return !vista->isVisible(); }));
        asentar();
    }

    void escribirEn(QLineEdit* campo, const QString& texto)
    {
        clic(campo);
        tecla(Qt::Key_A, Qt::ControlModifier);
        teclear(texto);
    }

    // Un arrastre con el botón izquierdo de la ventana principal, en pasos de 16 ms.
    QPoint puntoVentana(QWidget* w, QPoint p) const { return w->mapTo(ventana(), p); }
    void pulsar(QPoint p)
    {
        QTest::mouseMove(ventana()->windowHandle(), p);
        avanzar(48ms);
        QTest::mousePress(ventana()->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
        avanzar(16ms);
    }
    QPoint arrastrar(QPoint desde, QPoint hasta, int pasos)
    {
        for (int i = 1; i <= pasos; ++i) {
            QTest::mouseMove(ventana()->windowHandle(), desde + (hasta - desde) * i / pasos);
            avanzar(16ms);
        }
        return hasta;
    }
    void soltar(QPoint p)
    {
        QTest::mouseRelease(ventana()->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
        avanzar(16ms);
    }

    VentanaMapeadoFlotante* mapeadoDe(ModbusScannerScreen* p, int esclavo) const
    {
        for (VentanaMapeadoFlotante* v : p->ventanasMapeado())
            if (v->objectName() == u"mapeado-"_s + QString::number(esclavo) && Recorrido::seVe(v))
                return v;
        return nullptr;
    }

    GraficaAncladaCard* tarjetaAnclada() const
    {
        for (auto* t : ventana()->findChildren<GraficaAncladaCard*>())
            if (Recorrido::seVe(t))
                return t;
        return nullptr;
    }
};

TEST_F(VentanasEscaner, AbreEnCascadaGraficaUnRegistroLoAnclaAlMenuYLoSacaDeNuevo)
{
    SimuladorModbusPrueba simulador(busDevstack(), 1);
    simulador.apagar(3, false);
    fijarPuertosSerieExtra(simulador.puertos());
    const QString puerto = simulador.puerto();

    iniciarSesion(Recorrido::tecnico());
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Herramientas"_s) != nullptr; }));
    clicEn(u"Herramientas"_s);
    asentar();
    ASSERT_NO_FATAL_FAILURE(irAPestana(u"Escáner Modbus"_s));
    ModbusScannerScreen* p = pestana();
    ASSERT_TRUE(p);
    ModbusScannerController* c = p->controlador();
    auto* principal = ventana()->findChild<PrincipalScreen*>();
    ASSERT_TRUE(principal);

    // El escaneo de los tres esclavos.
    ASSERT_NO_FATAL_FAILURE(elegir(p->panelConfiguracion()->puerto(), c->descripcionPuerto(puerto)));
    ASSERT_NO_FATAL_FAILURE(elegir(p->panelConfiguracion()->paridad(), u"Par"_s));
    escribirEn(p->panelConfiguracion()->hasta(), u"3"_s);
    escribirEn(p->panelConfiguracion()->timeout(), u"150"_s);
    clicEn(u"Iniciar escaneo"_s);
    ASSERT_TRUE(esperarQue([&] { return c->escaneando(); }));
    ASSERT_TRUE(esperarQue([&] { return !c->escaneando(); }, 60000));
    asentar();
    QList<TarjetaDispositivo*> tarjetas = p->panelResultados()->tarjetas();
    ASSERT_EQ(tarjetas.size(), 3);

    // Tres ventanas de mapeado desde sus tarjetas, cada una 26 px más abajo y a la derecha; la del 1 arriba.
    for (int i : {1, 2, 0}) {
        clic(tarjetas[i]);
        asentar();
    }
    ASSERT_TRUE(esperarQue([&] { return p->ventanasMapeado().size() == 3; }));
    VentanaMapeadoFlotante* uno = mapeadoDe(p, 1);
    ASSERT_TRUE(uno);
    std::vector<QPointF> cascada;
    for (const ParametrosVentanaMapeado& v : c->ventanasMapeado())
        cascada.push_back(v.posicion);
    EXPECT_EQ(cascada, (std::vector<QPointF>{{20, 20}, {46, 46}, {72, 72}}));
    // Cada una dentro del área (la de 680 px de alto no baja más).
    const QSizeF area(p->area()->size());
    EXPECT_EQ(mapeadoDe(p, 2)->posicion(), VentanaMapeadoController::acotar({20, 20}, area));
    EXPECT_EQ(mapeadoDe(p, 3)->posicion(), VentanaMapeadoController::acotar({46, 46}, area));
    EXPECT_EQ(uno->posicion(), VentanaMapeadoController::acotar({72, 72}, area));
    EXPECT_EQ(p->area()->children().indexOf(uno), p->area()->children().indexOf(p->indicador()) - 1);
    // Otra vez la tarjeta del 3: sube al frente, sin otra ventana.
    clic(tarjetas[2]);
    asentar();
    EXPECT_EQ(p->ventanasMapeado().size(), 3);
    EXPECT_EQ(c->ventanasMapeado().back().esclavo, 3);
    // Una pulsación en su borde derecho, lo que asoma bajo la del 3, la devuelve arriba.
    clic(uno, QPoint(uno->width() - 4, 300));
    asentar();
    EXPECT_EQ(c->ventanasMapeado().back().esclavo, 1);

    // Lee los registros de retención 0 a 7 del esclavo 1 (los otros tres tipos, quitados).
    for (int tipo : {1, 2, 4})
        clic(uno->botonTipo(tipo));
    escribirEn(uno->campoInicio(), u"0"_s);
    escribirEn(uno->campoFin(), u"7"_s);
    clic(uno->botonEscanear());
    // Ocho registros se leen en un momento: se espera a sus filas, no a ver el barrido en marcha.
    ASSERT_TRUE(
        esperarQue([&] { return !uno->estado()->escaneando() && uno->lista()->filaDe(3, 7); }, 60000));
    asentar();
    quieto(1000ms);
    comprobarFotograma(u"cascada"_s);
    captura(u"cascada"_s);

    // En vivo, y el registro 0 a la gráfica tirando de su etiqueta a la derecha.
    clic(uno->botonVivo());
    ASSERT_TRUE(esperarQue([&] { return uno->estado()->enVivo(); }));
    avanzar(500ms);
    FilaRegistro* fila = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (fila = uno->lista()->filaDe(3, 0)) != nullptr; }));
    EtiquetaDireccion* etiqueta = fila->etiquetaDireccion();
    ASSERT_TRUE(etiqueta->puedeArrastrar());
    const QPoint enEtiqueta = puntoVentana(etiqueta, QPoint(20, etiqueta->height() / 2));
    pulsar(enEtiqueta);
    const QPoint soltada = arrastrar(enEtiqueta, enEtiqueta + QPoint(80, 0), 10);
    soltar(soltada);
    ASSERT_TRUE(esperarQue([&] { return p->ventanasGrafica().size() == 1; }));
    VentanaGraficaFlotante* grafica = p->ventanasGrafica().front();
    GraficaMapeadoController* controlador = c->controladorGraficaDe(1);
    ASSERT_TRUE(controlador);
    EXPECT_EQ(controlador->series().size(), 1u);
    // Abre 30 px arriba y a la izquierda de donde se soltó (dentro del área).
    const QPoint esperada = p->area()->mapFrom(ventana(), soltada) - QPoint(30, 30);
    EXPECT_EQ(c->ventanasGrafica().front().posicion, esperada);
    // Siempre sobre las de mapeado.
    EXPECT_GT(p->area()->children().indexOf(grafica), p->area()->children().indexOf(uno));
    ASSERT_TRUE(esperarQue([&] {
        const auto series = controlador->seriesParaGrafica();
        return !series.empty() && series.front().muestras->size() >= 2;
    }));
    asentar();

    // La ventana de la gráfica, arrastrada por su cabecera hasta abajo y luego hacia el menú.
    const double alto = p->area()->height();
    QPoint puntero = puntoVentana(grafica, QPoint(200, 16));
    pulsar(puntero);
    const auto hacia = [&](QPointF esquina, int pasos) {
        const QPointF delta = esquina - grafica->posicion();
        puntero = arrastrar(puntero, puntero + delta.toPoint(), pasos);
    };
    hacia(QPointF(320, alto - 220), 12);
    EXPECT_TRUE(grafica->arrastrando());
    EXPECT_FALSE(p->proximidadAnclaje());
    hacia(QPointF(138, alto - 220), 10);
    ASSERT_TRUE(p->proximidadAnclaje());
    EXPECT_NEAR(*p->proximidadAnclaje(), 0.4, 0.01);
    EXPECT_FALSE(p->indicador()->listo());
    avanzar(300ms);
    captura(u"arrastre_04"_s);
    hacia(QPointF(46, alto - 220), 8);
    ASSERT_TRUE(p->proximidadAnclaje());
    EXPECT_NEAR(*p->proximidadAnclaje(), 0.8, 0.01);
    EXPECT_TRUE(p->indicador()->listo());
    avanzar(400ms);
    EXPECT_DOUBLE_EQ(p->indicador()->valorPildora(), 1.0);
    captura(u"arrastre_08"_s);
    soltar(puntero);
    EXPECT_FALSE(p->proximidadAnclaje());

    // Se encoge hacia la esquina y la gráfica pasa al menú con su serie.
    ASSERT_TRUE(esperarQue([&] { return tarjetaAnclada() != nullptr; }));
    EXPECT_TRUE(p->ventanasGrafica().isEmpty());
    EXPECT_FALSE(c->tieneVentanaGrafica(1));
    ASSERT_EQ(principal->graficasAncladas().size(), 1u);
    EXPECT_EQ(principal->graficasAncladas().front().second, controlador);
    EXPECT_TRUE(controlador->adoptada());
    asentar();
    captura(u"anclada"_s);

    // En otra pestaña la tarjeta sigue: la gráfica lee sola (la ventana de mapeado se fue con la pantalla).
    ASSERT_NO_FATAL_FAILURE(irAPestana(u"Inicio"_s));
    asentar();
    GraficaAncladaCard* tarjeta = tarjetaAnclada();
    ASSERT_TRUE(tarjeta);
    EXPECT_EQ(tarjeta->ayudaSacar(), u"Ve a la pestaña del Escáner Modbus para sacarla"_s);
    // La serie guarda sus últimas 150 muestras (puede estar llena): se mira que lleguen los valores nuevos.
    for (int v : {230, 245, 260}) {
        simulador.fijar(1, u"mantenimiento"_s, 0, v);
        quieto(2000ms);
    }
    EXPECT_TRUE(esperarQue(
        [&] { return controlador->seriesParaGrafica().front().muestras->back().valor == 260; }, 30000));
    captura(u"otra_pestana"_s);

    // De vuelta al escáner: sus ventanas de nuevo, y la gráfica vuelve como ventana flotante.
    ASSERT_NO_FATAL_FAILURE(irAPestana(u"Escáner Modbus"_s));
    p = pestana();
    ASSERT_TRUE(p);
    ASSERT_TRUE(esperarQue([&] { return p->ventanasMapeado().size() == 3; }));
    // Cada una donde estaba, aunque el área aún no tuviera su tamaño al construirlas.
    EXPECT_TRUE(esperarQue([&] {
        VentanaMapeadoFlotante* v = mapeadoDe(p, 1);
        return v && v->posicion() == VentanaMapeadoController::acotar({72, 72}, QSizeF(p->area()->size()));
    }));
    tarjeta = tarjetaAnclada();
    ASSERT_TRUE(tarjeta);
    EXPECT_EQ(tarjeta->ayudaSacar(), u"Sacar como ventana flotante"_s);
    clic(tarjeta, tarjeta->rectSacar().center().toPoint());
    ASSERT_TRUE(esperarQue([&] { return p->ventanasGrafica().size() == 1; }));
    EXPECT_TRUE(c->ventanasGrafica().front().desdeMenu);
    EXPECT_EQ(c->controladorGraficaDe(1), controlador);
    ASSERT_TRUE(esperarQue([&] { return !principal->readopcionPendiente().has_value(); }));
    EXPECT_TRUE(principal->graficasAncladas().empty());
    asentar();
    captura(u"sacada"_s);

    // Se cierran todas con sus cruces.
    clic(p->ventanasGrafica().front()->botonCerrar());
    ASSERT_TRUE(esperarQue([&] { return p->ventanasGrafica().isEmpty(); }));
    for (int esclavo : {1, 3, 2}) {
        VentanaMapeadoFlotante* v = mapeadoDe(p, esclavo);
        ASSERT_TRUE(v) << esclavo;
        clic(v->botonCerrar());
        ASSERT_TRUE(esperarQue([&] { return mapeadoDe(p, esclavo) == nullptr; })) << esclavo;
    }
    EXPECT_TRUE(c->ventanasMapeado().empty());
    EXPECT_TRUE(c->controladoresGrafica().empty());
    quieto(3500ms);
    comprobarFotograma(u"cerradas"_s);
    captura(u"cerradas"_s);
}

} // namespace VentanasEscanerRecorridoTest
