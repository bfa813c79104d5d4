// "Escáner Modbus" en manos de un técnico, contra el bus simulado del devstack sobre pseudoterminales: elige
// el puerto del simulador y la paridad del bus en sus desplegables, escanea y ve el progreso y las tarjetas
// de los tres esclavos, escanea un rango vacío y se le ofrece la autodetección, la arranca y la cancela, y
// pasa de dos columnas a una y vuelta al cambiar el ancho de la ventana a un lado y otro de 900 px. Y una
// librería de equipos importada de un libro de Excel por el panel de librerías, con su formulario para un
// esclavo abierto con la línea serie del escáner.

#include "Recorrido.h"

#include "LibrosPrueba.h"
#include "SimuladorModbusPrueba.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/ModbusScannerController.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ModbusScannerScreen.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/PanelConfiguracion.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/PanelLibrerias.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/PanelResultados.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/TarjetaDispositivo.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/VentanaMapeadoController.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/VentanaMapeadoFlotante.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace EscanerModbusRecorridoTest {

QByteArray busDevstack()
{
    QFile f(QStringLiteral(VELMORA_RAIZ_FUENTES) + u"/devstack/modbus/bus.json"_s);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class EscanerModbus : public Recorrido::Prueba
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

    // Abre el desplegable y pulsa la opción que enseña `texto`.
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
        EXPECT_EQ(desplegable->currentText(), texto);
    }

    // Desplaza la columna que lo lleva hasta que se ve entero.
    void hastaVer(QWidget* w)
    {
        for (QWidget* a = w->parentWidget(); a; a = a->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(a)) {
                area->ensureWidgetVisible(w, 0, 16);
                break;
            }
        asentar();
    }

    void escribirEn(QLineEdit* campo, const QString& texto)
    {
        clic(campo);
        tecla(Qt::Key_A, Qt::ControlModifier);
        teclear(texto);
    }
};

TEST_F(EscanerModbus, EligeElPuertoEscaneaVeLasTarjetasYLaOfertaDeAutodetectar)
{
    SimuladorModbusPrueba simulador(busDevstack(), 2);
    // El tercer esclavo del devstack arranca apagado: se enciende para ver tres tarjetas.
    simulador.apagar(3, false);
    // Los puertos que la aplicación lista, como los pone la demostración.
    fijarPuertosSerieExtra(simulador.puertos());
    const QString puerto = simulador.puertos().value(1);

    iniciarSesion(Recorrido::tecnico());
    // La pestaña está en el grupo «Herramientas» del menú, cerrado al entrar.
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Herramientas"_s) != nullptr; }));
    clicEn(u"Herramientas"_s);
    asentar();
    ASSERT_NO_FATAL_FAILURE(irAPestana(u"Escáner Modbus"_s));
    ModbusScannerScreen* p = pestana();
    ASSERT_TRUE(p);
    ModbusScannerController* c = p->controlador();
    PanelConfiguracion* config = p->panelConfiguracion();
    PanelResultados* resultados = p->panelResultados();
    ASSERT_GE(p->area()->width(), 900);
    EXPECT_TRUE(p->dosColumnas());
    EXPECT_TRUE(conTexto(u"Configura el puerto y pulsa \"Iniciar escaneo\""_s));
    comprobarFotograma(u"antes"_s);
    captura(u"antes"_s);

    // El puerto del simulador y la paridad de su bus.
    elegir(config->puerto(), c->descripcionPuerto(puerto));
    EXPECT_EQ(c->puertoSeleccionado(), puerto);
    elegir(config->paridad(), u"Par"_s);
    EXPECT_EQ(c->paridad(), Paridad::par);
    escribirEn(config->hasta(), u"5"_s);
    escribirEn(config->timeout(), u"150"_s);

    clicEn(u"Iniciar escaneo"_s);
    ASSERT_TRUE(esperarQue([&] { return config->progresoVisible(); }));
    EXPECT_TRUE(conTexto(u"Detener escaneo"_s));
    EXPECT_TRUE(config->textoProgreso().startsWith(u"Probando dirección "_s))
        << config->textoProgreso().toStdString();
    EXPECT_TRUE(config->textoProgreso().endsWith(u" / 5"_s));
    ASSERT_TRUE(esperarQue([&] { return !resultados->tarjetas().isEmpty(); }, 60000));
    captura(u"escaneando"_s);
    ASSERT_TRUE(esperarQue([&] { return !c->escaneando(); }, 60000));
    ASSERT_TRUE(
        esperarQue([&] { return conTexto(u"Escaneo completado — 3 dispositivo(s) encontrado(s)"_s); }));
    asentar();
    QList<TarjetaDispositivo*> tarjetas = resultados->tarjetas();
    ASSERT_EQ(tarjetas.size(), 3);
    EXPECT_EQ(tarjetas[0]->textoIdentificacion(), u"Velmora · CT10"_s);
    EXPECT_EQ(tarjetas[0]->insignias(), (QStringList{u"Holding registers"_s, u"Coils"_s,
                                                     u"Entradas discretas"_s, u"Input registers"_s}));
    EXPECT_EQ(tarjetas[1]->insignias(), (QStringList{u"Holding registers"_s, u"Input registers"_s}));
    EXPECT_EQ(tarjetas[2]->direccion(), 3);
    EXPECT_TRUE(conTexto(u"Esclavo #2"_s));
    // Un toque en una tarjeta pide su ventana de mapeado.
    int abierto = 0;
    QObject::connect(p, &ModbusScannerScreen::abrirMapeado, p,
                     [&abierto](int esclavo) { abierto = esclavo; });
    clic(tarjetas[1]);
    EXPECT_EQ(abierto, 2);
    // La pestaña la abre sobre su área, con la línea serie del escáner, y se cierra con su cruz.
    ASSERT_TRUE(esperarQue([&] { return p->ventanasMapeado().size() == 1; }));
    VentanaMapeadoFlotante* mapeado = p->ventanasMapeado().constFirst();
    EXPECT_EQ(mapeado->titulo(), u"Mapeado — esclavo 2"_s);
    EXPECT_EQ(mapeado->estado()->parametros().puerto, puerto);
    EXPECT_EQ(mapeado->estado()->parametros().paridad, Paridad::par);
    quieto(1000ms);
    EXPECT_TRUE(Recorrido::seVe(mapeado->botonEscanear()));
    captura(u"mapeado"_s);
    clic(mapeado->botonCerrar());
    ASSERT_TRUE(esperarQue([&] { return p->ventanasMapeado().isEmpty(); }));
    quieto(3500ms);
    comprobarFotograma(u"tarjetas"_s);
    captura(u"tarjetas"_s);

    // Una sola columna por debajo de 900 px de cuerpo, y vuelta.
    const QSize ancha = ventana()->size();
    const int fuera = ancha.width() - p->area()->width();
    cambiarTamano(QSize(899 + fuera, ancha.height()));
    ASSERT_EQ(p->area()->width(), 899);
    EXPECT_FALSE(p->dosColumnas());
    EXPECT_EQ(resultados->height(), 420);
    comprobarFotograma(u"estrecha"_s);
    captura(u"estrecha"_s);
    cambiarTamano(QSize(900 + fuera, ancha.height()));
    ASSERT_EQ(p->area()->width(), 900);
    EXPECT_TRUE(p->dosColumnas());
    comprobarFotograma(u"ancha"_s);
    cambiarTamano(ancha);

    // Un rango sin nadie: la oferta de autodetectar, que arranca y se cancela.
    escribirEn(config->desde(), u"10"_s);
    escribirEn(config->hasta(), u"12"_s);
    escribirEn(config->timeout(), u"60"_s);
    clicEn(u"Iniciar escaneo"_s);
    ASSERT_TRUE(esperarQue([&] { return c->escaneando(); }));
    ASSERT_TRUE(esperarQue([&] { return !c->escaneando(); }, 60000));
    ASSERT_TRUE(esperarQue(
        [&] { return conTexto(u"No se encontró ningún dispositivo en el rango escaneado."_s) != nullptr; }));
    EXPECT_TRUE(resultados->tarjetas().isEmpty());
    quieto(3500ms);
    comprobarFotograma(u"oferta"_s);
    captura(u"oferta"_s);
    clicEn(u"Autodetectar baudrate/paridad"_s);
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Autodetectando baudrate/paridad…"_s) != nullptr; }));
    EXPECT_FALSE(config->principal()->isEnabled());
    clicEn(u"Cancelar"_s);
    ASSERT_TRUE(esperarQue([&] { return !c->autodetectando(); }, 30000));
    ASSERT_TRUE(esperarQue(
        [&] { return conTexto(u"No se encontró ningún dispositivo en el rango escaneado."_s) != nullptr; }));
    EXPECT_TRUE(config->principal()->isEnabled());
}

TEST_F(EscanerModbus, ImportaUnaLibreriaDeExcelYAbreSuFormularioParaUnEsclavo)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(u"Central CT10.xlsx"_s);
    {
        std::vector<LibrosPrueba::Fila> filas{
            {std::string("register"), std::string("read"), std::string("name"), std::string("unit")}};
        for (int i = 0; i < 12; ++i)
            filas.push_back({double(100 + i), 3.0, "Sonda " + std::to_string(i + 1), std::string("°C")});
        filas.push_back({500.0, 3.0}); // sin nombre: no se reconoce
        QFile libro(ruta);
        ASSERT_TRUE(libro.open(QIODevice::WriteOnly));
        libro.write(LibrosPrueba::libro({{"Sondas", filas}}));
    }

    iniciarSesion(Recorrido::tecnico());
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Herramientas"_s) != nullptr; }));
    clicEn(u"Herramientas"_s);
    asentar();
    ASSERT_NO_FATAL_FAILURE(irAPestana(u"Escáner Modbus"_s));
    ModbusScannerScreen* p = pestana();
    ASSERT_TRUE(p);
    ModbusScannerController* c = p->controlador();
    PanelLibrerias* librerias = p->panelLibrerias();
    ASSERT_TRUE(librerias);
    elegir(p->panelConfiguracion()->paridad(), u"Par"_s);
    const int baudios = c->baudRate();

    // La zona de soltar abre el diálogo de archivos; se escribe la ruta del libro.
    hastaVer(librerias->zonaSoltar());
    clic(librerias->zonaSoltar());
    ASSERT_TRUE(
        esperarQue([&] { return librerias->dialogoArchivo() && librerias->dialogoArchivo()->isVisible(); }));
    asentar();
    auto* nombre = librerias->dialogoArchivo()->findChild<QLineEdit*>(u"fileNameEdit"_s);
    ASSERT_TRUE(nombre);
    clic(nombre);
    teclear(ruta);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(esperarQue([&] {
        return conTexto(u"12 puntos importados (1 filas no reconocidas)"_s) != nullptr;
    })) << "no llega el mensaje de la importación";
    ASSERT_TRUE(esperarQue([&] { return librerias->formulario()->isVisible(); }));
    ASSERT_TRUE(librerias->seleccionada());
    EXPECT_EQ(librerias->seleccionada()->puntos.size(), 12u);
    quieto(1500ms);
    hastaVer(librerias->formulario());
    comprobarFotograma(u"libreria"_s);
    captura(u"libreria"_s);

    // Un esclavo fuera de rango se queda en el formulario con su aviso; el 3 abre la librería.
    std::optional<std::tuple<int, int, int, Paridad>> abierta;
    QObject::connect(
        p, &ModbusScannerScreen::abrirLibreria, p,
        [&abierta](const ModbusLibrary&, int esclavo, int desplazamiento, int baud, Paridad paridad) {
            abierta = std::tuple(esclavo, desplazamiento, baud, paridad);
        });
    escribirEn(librerias->campoEsclavo(), u"248"_s);
    clic(librerias->botonAbrir());
    asentar();
    EXPECT_EQ(librerias->errorFormulario(), u"Revisa el esclavo (1-247) y el desplazamiento"_s);
    EXPECT_FALSE(abierta);
    escribirEn(librerias->campoEsclavo(), u"3"_s);
    clic(librerias->botonAbrir());
    ASSERT_TRUE(abierta);
    EXPECT_EQ(*abierta, std::tuple(3, 0, baudios, Paridad::par));
    ASSERT_TRUE(esperarQue([&] { return !librerias->formulario()->isVisible(); }));
    asentar();
    EXPECT_EQ(librerias->historial().size(), 1u);
    comprobarFotograma(u"libreria_abierta"_s);
}

} // namespace EscanerModbusRecorridoTest
