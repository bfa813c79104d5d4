// La ventana de mapeado de un esclavo y la de una librería, en manos de una persona, sobre un área de prueba
// como la de la pestaña del escáner y contra el bus simulado del devstack sobre pseudoterminales: acota el
// rango, lee los registros, pone el modo en vivo, escribe un registro tecleado y cambia una bobina con un
// toque, abre la tira de interpretación de un registro y le pone unidad, exporta el mapa y lo compara (lo
// que para el modo en vivo y pone el candado). Bajo el Xvfb de las pruebas, con las animaciones puestas, el
// ratón y el teclado de verdad y la comprobación de que lo que enseña es lo que pinta de nuevo el mismo
// estado.

#include "VentanaRecorrido.h"

#include "SimuladorModbusPrueba.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/FilaRegistro.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ListaRegistrosMapeado.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/VentanaMapeadoController.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/VentanaMapeadoFlotante.h"

#include "Plataforma/Cajas/AlmacenCajas.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace MapeadoRecorridoTest {

QByteArray busDevstack()
{
    QFile f(QStringLiteral(VELMORA_RAIZ_FUENTES) + u"/devstack/modbus/bus.json"_s);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QCoro::Task<std::optional<QString>> devolver(std::optional<QString> ruta)
{
    co_return ruta;
}

LibraryPoint punto(int registro, int tipo, const QString& nombre, const QString& categoria)
{
    LibraryPoint p;
    p.registro = registro;
    p.tipoLectura = tipo;
    p.nombre = nombre;
    p.categoria = categoria;
    return p;
}

// El área de las ventanas de la pestaña con una ventana de mapeado o de librería del esclavo 1.
class AreaMapeadoPrueba final : public QWidget
{
public:
    AreaMapeadoPrueba(const QString& puerto, std::optional<ModbusLibrary> libreria, const QString& ruta)
    {
        setAutoFillBackground(true);
        QPalette fondo = palette();
        fondo.setColor(QPalette::Window, QColor(0xEE, 0xEF, 0xF2));
        setPalette(fondo);
        // Algo detrás del cristal para ver el desenfoque.
        auto* detras = new QWidget(this);
        detras->setGeometry(40, 60, 300, 220);
        detras->setAutoFillBackground(true);
        QPalette rojo = detras->palette();
        rojo.setColor(QPalette::Window, QColor(0xC6, 0x28, 0x28));
        detras->setPalette(rojo);
        ParametrosVentanaMapeado p;
        p.esclavo = 1;
        p.puerto = puerto;
        p.baudRate = 9600;
        p.paridad = Paridad::par;
        p.timeoutMs = 150;
        p.posicion = QPointF(80, 30);
        p.libreria = std::move(libreria);
        p.desplazamiento = p.libreria ? 1 : 0;
        estado = new VentanaMapeadoController(p, QSizeF(1100, 760), {}, this);
        DialogosArchivoMapeado d;
        d.guardar = [ruta](QString) { return devolver(ruta); };
        d.abrir = [ruta] { return devolver(ruta); };
        estado->fijarDialogos(std::move(d));
        ventana = new VentanaMapeadoFlotante(estado, QSize(1100, 760), {}, this);
        ventana->onTraerAlFrente = [this] { ventana->raise(); };
        ventana->onCerrar = [this] { ventana->fijarCerrando(true); };
        ventana->onCerrado = [this] { ++cerradas; };
        ventana->mostrar();
    }
    ~AreaMapeadoPrueba() override { estado->dispose(); }

    VentanaMapeadoController* estado;
    VentanaMapeadoFlotante* ventana;
    int cerradas = 0;
};

class MapeadoRecorrido : public VentanaRecorrido
{
protected:
    void abrir(std::optional<ModbusLibrary> libreria)
    {
        AlmacenCajas::instancia().setCarpeta(cajas.path());
        simulador = std::make_unique<SimuladorModbusPrueba>(busDevstack());
        ruta = archivos.filePath(u"mapa_esclavo1.xlsx"_s);
        ASSERT_NO_FATAL_FAILURE(abrirVentana(
            [&] {
                area = new AreaMapeadoPrueba(simulador->puerto(), std::move(libreria), ruta);
                return area;
            },
            u"Mapeado"_s, QSize(1100, 760)));
    }
    void TearDown() override
    {
        if (area && area->estado->enVivo()) {
            area->estado->detener();
            hastaReal([this] { return !area->estado->enVivo(); });
        }
        VentanaRecorrido::TearDown();
        AlmacenCajas::instancia().cerrarTodas();
    }

    // Las respuestas del simulador llegan en tiempo real y los vigilantes de los trabajos van con el reloj
    // falso: se espera de verdad 20 ms por cada fotograma de 16 ms, para que el reloj falso nunca adelante al
    // real y un vigilante no salte antes de lo que lo haría.
    bool hastaReal(const std::function<bool()>& condicion, int limiteMs = 30000)
    {
        QElapsedTimer t;
        t.start();
        while (!condicion() && t.elapsed() < limiteMs) {
            QTest::qWait(20);
            avanzar(16ms);
        }
        return condicion();
    }

    VentanaMapeadoFlotante* panel() const { return area->ventana; }
    VentanaMapeadoController* estado() const { return area->estado; }
    FilaRegistro* fila(int tipo, int direccion)
    {
        panel()->lista()->mostrarDireccion(tipo, direccion);
        avanzar(64ms);
        return panel()->lista()->filaDe(tipo, direccion);
    }
    void escribirEn(QLineEdit* campo, const QString& texto)
    {
        clic(campo);
        QTest::keyClick(ventana()->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        avanzar(32ms);
        teclear(texto);
    }

    QTemporaryDir cajas;
    QTemporaryDir archivos;
    QString ruta;
    std::unique_ptr<SimuladorModbusPrueba> simulador;
    AreaMapeadoPrueba* area = nullptr;
};

TEST_F(MapeadoRecorrido, LeerEnVivoEscribirInterpretarExportarYComparar)
{
    ASSERT_NO_FATAL_FAILURE(abrir(std::nullopt));
    EXPECT_EQ(panel()->size(), QSize(560, 680));
    EXPECT_EQ(panel()->pos(), QPoint(80, 30));
    EXPECT_EQ(panel()->lista()->textoVacio(), u"Sin datos todavía"_s);
    comprobarFotograma(u"mapeado_vacio"_s);

    // Solo bobinas y registros de retención, de la 0 a la 9.
    clic(panel()->botonTipo(2));
    clic(panel()->botonTipo(4));
    escribirEn(panel()->campoFin(), u"9"_s);
    clic(panel()->botonEscanear());
    EXPECT_TRUE(estado()->escaneando());
    ASSERT_TRUE(hastaReal([&] { return !estado()->escaneando(); }, 60000));
    ASSERT_FALSE(estado()->error().has_value()) << estado()->error()->toStdString();
    avanzar(300ms);
    FilaRegistro* r5 = fila(3, 5);
    ASSERT_TRUE(r5);
    EXPECT_EQ(r5->textoMostrado(), u"30"_s);
    comprobarFotograma(u"mapeado_leido"_s);

    clic(panel()->botonVivo());
    ASSERT_TRUE(estado()->enVivo());
    avanzar(300ms);
    EXPECT_EQ(panel()->botonVivo()->text(), u"En vivo"_s);
    EXPECT_FALSE(panel()->botonEscanear()->isEnabled());
    captura(u"mapeado_en_vivo"_s);

    // Un registro tecleado en hexadecimal, durante el modo en vivo.
    r5 = fila(3, 5);
    ASSERT_TRUE(r5);
    clic(r5->zonaValor()->findChild<QWidget*>(u"valorFila"_s));
    ASSERT_TRUE(r5->campoEdicion());
    EXPECT_EQ(r5->campoEdicion()->text(), u"30"_s);
    QTest::keyClick(ventana()->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    teclear(u"0x2A"_s);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(
        hastaReal([&] { return r5->estadoEscritura() == FilaRegistro::EstadoEscritura::exito; }, 20000));
    EXPECT_EQ(simulador->leer(1, u"mantenimiento"_s, 5), 42);
    avanzar(1700ms);
    EXPECT_EQ(r5->estadoEscritura(), FilaRegistro::EstadoEscritura::inactivo);

    // Una bobina encendida se apaga con un toque.
    FilaRegistro* b0 = fila(1, 0);
    ASSERT_TRUE(b0);
    EXPECT_EQ(b0->textoMostrado(), u"ON (1)"_s);
    clic(b0->zonaValor()->findChild<QWidget*>(u"valorFila"_s));
    ASSERT_TRUE(
        hastaReal([&] { return b0->estadoEscritura() == FilaRegistro::EstadoEscritura::exito; }, 20000));
    EXPECT_EQ(simulador->leer(1, u"bobinas"_s, 0), 0);

    // La tira del registro 0: un toque en el hueco de la fila, y una unidad tecleada.
    FilaRegistro* r0 = fila(3, 0);
    ASSERT_TRUE(r0);
    clic(r0, QPoint(r0->width() / 2, 20));
    avanzar(300ms);
    ASSERT_TRUE(r0->editorAbierto());
    QLineEdit* unidad = nullptr;
    for (QLineEdit* c : r0->tira()->findChildren<QLineEdit*>(u"campoTira"_s))
        if (c->placeholderText() == u"Unidad"_s)
            unidad = c;
    ASSERT_TRUE(unidad);
    clic(unidad);
    teclear(u"C"_s);
    EXPECT_EQ(r0->textoMostrado(), u"215 C"_s);
    EXPECT_EQ(estado()->interpretaciones().at({3, 0}).unidad, u"C"_s);

    // Exportar y comparar: la comparación para el modo en vivo y pone el candado.
    clic(panel()->botonExportar());
    ASSERT_TRUE(hastaReal([&] { return !estado()->exportando() && QFile::exists(ruta); }, 20000));
    clic(panel()->botonComparar());
    ASSERT_TRUE(hastaReal([&] { return !estado()->importando() && !estado()->enVivo(); }, 20000));
    avanzar(400ms);
    EXPECT_TRUE(panel()->vivoConCandado());
    EXPECT_FALSE(panel()->botonVivo()->isEnabled());
    EXPECT_FALSE(panel()->chipComparacion()->isHidden());
    captura(u"mapeado_comparando"_s);
    comprobarFotograma(u"mapeado_comparando"_s);

    clic(panel()->quitarComparacion());
    avanzar(200ms);
    EXPECT_TRUE(panel()->botonVivo()->isEnabled());
    clic(panel()->botonCerrar());
    avanzar(100ms);
    EXPECT_EQ(area->cerradas, 0);
    avanzar(200ms);
    EXPECT_EQ(area->cerradas, 1);
}

TEST_F(MapeadoRecorrido, LaVentanaDeLibreriaCompruebaSusPuntosYLosLeeEnVivo)
{
    ModbusLibrary lib;
    lib.nombreArchivo = u"VX-CT10.xlsx"_s;
    // Con desplazamiento 1: la 0 del libro es la 1 del bus. La 40 no existe en el esclavo.
    lib.puntos = {punto(0, 3, u"Temperatura de impulsión"_s, u"ANALOG_INPUT"_s),
                  punto(4, 3, u"Consigna de humedad"_s, u"SET_POINT"_s),
                  punto(40, 3, u"Sin respuesta"_s, u"STATUS"_s), punto(1, 1, u"Ventilador"_s, u"COMMAND"_s)};
    ASSERT_NO_FATAL_FAILURE(abrir(lib));
    EXPECT_EQ(panel()->titulo(), u"VX-CT10.xlsx — esclavo 1"_s);
    ASSERT_TRUE(hastaReal([&] { return estado()->verificada() && estado()->enVivo(); }, 60000));
    avanzar(400ms);
    EXPECT_TRUE(
        panel()->lineasEstado().contains(u"3 de 4 direcciones de la librería encontradas en este equipo"_s));
    const auto filas = panel()->lista()->filasHechas();
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[0]->entradas().direccion, 2);
    EXPECT_EQ(filas[1]->entradas().direccion, 1);
    EXPECT_EQ(filas[1]->textoMostrado(), u"180"_s);
    captura(u"libreria_en_vivo"_s);
    clic(panel()->botonVivo());
    ASSERT_TRUE(hastaReal([&] { return !estado()->enVivo(); }, 20000));
    avanzar(300ms);
    comprobarFotograma(u"libreria_parada"_s);
}

} // namespace MapeadoRecorridoTest
