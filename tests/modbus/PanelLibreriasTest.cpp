// El panel de las librerías alojado solo en un navegador, en la plataforma offscreen: soltar, importar en el
// trabajador, los mensajes, el formulario de aplicar y el historial.
#include "LibrosPrueba.h"

#include "Esperar.h"
#include "UtilWidgets.h"

#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ModbusScannerController.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/PanelLibrerias.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QAbstractButton>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace LibrosPrueba;

namespace {

// Un libro de `puntos` puntos y `malas` filas sin nombre.
QByteArray libroDe(int puntos, int malas)
{
    // Only the three columns a point needs. Each good row has its own register, so rows do not
    // merge and `puntos` rows give exactly that many points.
    std::vector<Fila> filas{{std::string("register"), std::string("read"), std::string("name")}};
    for (int i = 0; i < puntos; ++i)
        filas.push_back({double(i), 3.0, std::string("P") + std::to_string(i)});
    // These rows stop at the second cell. Without a name they count as unrecognised, so
    // `libroDe(0, 2)` is a valid book that yields no point.
    for (int i = 0; i < malas; ++i)
        filas.push_back({double(1000 + i), 3.0});
    return libro({{"Hoja", filas}});
}

// Gathers the label texts of the message cards found under `raiz` by object name, leaving out
// labels of one or two characters. Several messages may be showing at once, so callers search the
// list instead of expecting a single one.
QStringList mensajesCortos(QWidget* raiz)
{
    QStringList r;
    for (QWidget* w : raiz->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text().size() > 2)
                r << l->text();
    return r;
}

// Puts the panel on a page of a real navigator, with an empty box folder and another folder for
// the files to drop. `_controlador` is a member and `TearDown` deletes the panel, so the
// controller outlives it.
class PanelLibreriasPrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AlmacenCajas::instancia().cerrarTodas();
        AlmacenCajas::instancia().setCarpeta(_cajas.path());
        _pagina = new QWidget;
        _navegador.empujar(_pagina, Transicion::ninguna());
        _panel = new PanelLibrerias(&_controlador, _pagina);
        _panel->setGeometry(20, 20, 420, 600);
        UtilWidgets::mostrar(&_navegador, QSize(900, 700));
        connect();
    }
    void TearDown() override
    {
        // El trabajador de la última lectura acaba antes que el caso.
        QThreadPool::globalInstance()->waitForDone();
        // Deleted after the worker has finished and before the boxes are closed. A test that has
        // already deleted the panel leaves a null pointer, for which this does nothing.
        delete _panel;
        AlmacenCajas::instancia().cerrarTodas();
    }
    // It shares its name with the Qt function, so the call inside needs the `QObject::` qualifier.
    // Each opening is noted in `_abiertas`, with the key standing for the library.
    void connect()
    {
        QObject::connect(
            _panel, &PanelLibrerias::abrirLibreria,
            [this](const ModbusLibrary& l, int esclavo, int desplazamiento, int baud, Paridad paridad) {
                _abiertas.push_back({l.clave, esclavo, desplazamiento, baud, paridad});
            });
    }
    QString archivo(const QString& nombre, const QByteArray& bytes)
    {
        const QString ruta = _archivos.path() + u"/"_s + nombre;
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return ruta;
    }
    // Sends the enter and drop events by hand. `sendEvent` returns once they are handled, so the
    // mime data can live on the stack. The highlight must turn on and off in every drop, including
    // one made while another import is running.
    void soltar(const QStringList& rutas)
    {
        QMimeData datos;
        QList<QUrl> urls;
        for (const QString& r : rutas)
            urls << QUrl::fromLocalFile(r);
        datos.setUrls(urls);
        QWidget* zona = _panel->zonaSoltar();
        const QPoint centro = zona->rect().center();
        QDragEnterEvent entrar(centro, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(zona, &entrar);
        EXPECT_TRUE(_panel->arrastrandoEncima());
        QDropEvent suelta(QPointF(centro), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(zona, &suelta);
        EXPECT_FALSE(_panel->arrastrandoEncima());
    }
    void esperarImportacion()
    {
        // A failed assertion here returns from this helper only; the test that called it carries
        // on.
        ASSERT_TRUE(esperarQue([&] { return !_panel->procesando(); }));
    }
    // El formulario acaba de crecer (hasta entonces sus botones no tienen su sitio).
    void esperarFormulario()
    {
        // While the form is opening its height is limited. It counts as ready when that limit is
        // gone and its height equals its size hint; clicks sent before that could miss the
        // buttons.
        ASSERT_TRUE(esperarQue([&] {
            QWidget* f = _panel->formulario();
            return f->isVisible() && f->maximumHeight() == QWIDGETSIZE_MAX &&
                   f->height() == f->sizeHint().height();
        }));
    }

    struct Abierta
    {
        QString clave;
        int esclavo, desplazamiento, baud;
        Paridad paridad;
    };
    QTemporaryDir _cajas;
    QTemporaryDir _archivos;
    ModbusScannerController _controlador;
    Navegador _navegador;
    QWidget* _pagina = nullptr;
    PanelLibrerias* _panel = nullptr;
    std::vector<Abierta> _abiertas;
};

} // namespace

TEST_F(PanelLibreriasPrueba, TresArchivosSueltosImportanElPrimeroYAbrenSuFormulario)
{
    // The extension in capitals is deliberate: it has to be accepted like ".xlsx".
    const QString primero = archivo(u"Equipo.XLSX"_s, libroDe(120, 3));
    const QString segundo = archivo(u"Otro.xlsx"_s, libroDe(5, 0));
    soltar({primero, segundo, archivo(u"Tercero.xlsx"_s, libroDe(2, 0))});
    // The flag is already up when the drop returns, before the worker delivers anything, and that
    // is what lets the panel ignore the next drop.
    EXPECT_TRUE(_panel->procesando());
    // Mientras se importa, otra suelta no hace nada.
    soltar({segundo});
    esperarImportacion();
    // Four files were dropped in all, three together and one during the import, and only the first
    // of them is in the history.
    ASSERT_EQ(_panel->historial().size(), 1u);
    EXPECT_EQ(_panel->historial()[0].nombreArchivo, u"Equipo.XLSX"_s);
    EXPECT_TRUE(mensajesCortos(&_navegador).contains(u"120 puntos importados (3 filas no reconocidas)"_s));
    ASSERT_TRUE(_panel->seleccionada());
    EXPECT_TRUE(_panel->formulario()->isVisible());
    EXPECT_EQ(_panel->tituloFormulario()->text(), u"Aplicar \"Equipo.XLSX\""_s);
    EXPECT_EQ(_panel->textoEsclavo(), u"1"_s);
    EXPECT_EQ(_panel->textoDesplazamiento(), u"0"_s);
    ASSERT_EQ(_panel->tarjetas().size(), 1u);
    EXPECT_TRUE(_panel->tarjetas()[0]->seleccionada());
    // Queda en la caja: un panel nuevo lo lista.
    PanelLibrerias otro(&_controlador);
    otro.show();
    ASSERT_EQ(otro.historial().size(), 1u);
    EXPECT_EQ(otro.historial()[0].puntos.size(), 120u);
}

TEST_F(PanelLibreriasPrueba, LoQueNoSeImportaLoDiceSinGuardarNada)
{
    // The files are created while the table is built. The cut book keeps its first 200 bytes and
    // loses the ZIP directory, which is at the end; the last path is not created at all.
    const struct
    {
        QString ruta;
        const char16_t* mensaje;
    } casos[] = {
        {archivo(u"datos.csv"_s, "register;read"), u"Solo se admiten archivos .xlsx"},
        {archivo(u"vacio.xlsx"_s, libroDe(0, 2)), u"No se reconoció ningún punto válido en ese archivo"},
        {archivo(u"roto.xlsx"_s, libroDe(3, 0).left(200)),
         u"Error al leer la librería: el archivo no es un libro"},
        {_archivos.path() + u"/no-existe.xlsx"_s, u"Error al leer la librería: "},
    };
    for (const auto& c : casos) {
        soltar({c.ruta});
        esperarImportacion();
        const QStringList mensajes = mensajesCortos(&_navegador);
        // Only the start is compared, because the reading errors go on with a detail, and messages
        // from earlier cases may still be on screen.
        EXPECT_TRUE(
            std::any_of(mensajes.begin(), mensajes.end(),
                        [&](const QString& m) { return m.startsWith(QString::fromUtf16(c.mensaje)); }))
            << c.ruta.toStdString() << ": " << mensajes.join(u" | "_s).toStdString();
    }
    // Checked after all the cases, so a single library saved by any of them would show.
    EXPECT_TRUE(_panel->historial().empty());
    EXPECT_FALSE(_panel->seleccionada());
}

TEST_F(PanelLibreriasPrueba, ElFormularioValidaElEsclavoYAbreConLaLineaDelEscaner)
{
    // Set before the drop because the form takes the scanner's speed and parity when the library
    // is imported.
    _controlador.seleccionarBaudRate(19200);
    _controlador.seleccionarParidad(Paridad::par);
    soltar({archivo(u"Equipo.xlsx"_s, libroDe(4, 0))});
    esperarImportacion();
    ASSERT_TRUE(_panel->seleccionada());
    esperarFormulario();
    // Para mirarlo a mano.
    if (const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS_LIBRERIAS"); !carpeta.isEmpty())
        UtilWidgets::guardarCaptura(&_navegador, carpeta + u"/panel-librerias.png"_s);
    // Cambiar el escáner después no llega al formulario.
    _controlador.seleccionarBaudRate(4800);
    // Just outside 1-247 at both ends, an empty slave, an offset that is not a number and a slave
    // with decimals. Each one must leave the form open with its error.
    const struct
    {
        const char16_t* esclavo;
        const char16_t* desplazamiento;
    } malos[] = {{u"0", u"0"}, {u"248", u"0"}, {u"", u"0"}, {u"12", u"x"}, {u"1.5", u"0"}};
    for (const auto& m : malos) {
        _panel->campoEsclavo()->setText(QString::fromUtf16(m.esclavo));
        _panel->campoDesplazamiento()->setText(QString::fromUtf16(m.desplazamiento));
        UtilWidgets::clic(_panel->botonAbrir());
        EXPECT_EQ(_panel->errorFormulario(), u"Revisa el esclavo (1-247) y el desplazamiento"_s);
        EXPECT_TRUE(_panel->formulario()->isVisible());
    }
    EXPECT_TRUE(_abiertas.empty());
    // The highest valid slave, with spaces that have to be trimmed, and a negative offset, which
    // is allowed.
    _panel->campoEsclavo()->setText(u" 247 "_s);
    _panel->campoDesplazamiento()->setText(u"-1"_s);
    UtilWidgets::clic(_panel->botonAbrir());
    ASSERT_EQ(_abiertas.size(), 1u);
    EXPECT_EQ(_abiertas[0].clave, _panel->historial()[0].clave);
    EXPECT_EQ(_abiertas[0].esclavo, 247);
    EXPECT_EQ(_abiertas[0].desplazamiento, -1);
    // The speed and parity from the time of the import, although the scanner has since changed to
    // 4800.
    EXPECT_EQ(_abiertas[0].baud, 19200);
    EXPECT_EQ(_abiertas[0].paridad, Paridad::par);
    EXPECT_FALSE(_panel->seleccionada());
    // The selection is cleared at once but the form takes a while to hide, hence the wait.
    EXPECT_TRUE(esperarQue([&] { return !_panel->formulario()->isVisible(); }));
    // Elegirla otra vez limpia el error y vuelve a 1 y 0.
    UtilWidgets::clic(_panel->tarjetas().at(0), QPoint(60, 20));
    esperarFormulario();
    EXPECT_EQ(_panel->errorFormulario(), std::nullopt);
    EXPECT_EQ(_panel->textoEsclavo(), u"1"_s);
    // The scanner has been at 4800 for some time, yet the form still shows 19200: choosing the
    // card again resets the slave and the offset but not the speed.
    EXPECT_EQ(_panel->baudRateFormulario(), 19200);
}

TEST_F(PanelLibreriasPrueba, BorrarLaLibreriaElegidaCierraSuFormulario)
{
    soltar({archivo(u"A.xlsx"_s, libroDe(2, 0))});
    esperarImportacion();
    // The second import starts once the first has ended, since a drop during an import is ignored.
    // "B.xlsx", being newer, takes first place and the selection.
    soltar({archivo(u"B.xlsx"_s, libroDe(3, 0))});
    esperarImportacion();
    ASSERT_EQ(_panel->historial().size(), 2u);
    EXPECT_EQ(_panel->historial()[0].nombreArchivo, u"B.xlsx"_s);
    ASSERT_TRUE(_panel->seleccionada());
    EXPECT_EQ(_panel->seleccionada()->nombreArchivo, u"B.xlsx"_s);
    TarjetaHistorialLibreria* tarjeta = _panel->tarjetas().at(0);
    // The card has a zone of its own for deleting; a click elsewhere on it would select the
    // library instead.
    UtilWidgets::clic(tarjeta, tarjeta->zonaBorrar().center());
    ASSERT_TRUE(esperarQue([&] { return _panel->historial().size() == 1; }));
    EXPECT_FALSE(_panel->seleccionada());
    EXPECT_TRUE(esperarQue([&] { return !_panel->formulario()->isVisible(); }));
    EXPECT_EQ(_panel->historial()[0].nombreArchivo, u"A.xlsx"_s);
    // Read from the box and not from the panel, to see that the deletion was also saved.
    EXPECT_EQ(Modbus::cargarHistorialLibrerias().valor().size(), 1u);
}

TEST_F(PanelLibreriasPrueba, SiElPanelSeVaDuranteLaLecturaLaLibreriaSeGuardaIgual)
{
    // 3000 points make the reading long enough for the panel to be deleted while it is still busy;
    // the next assertion confirms it.
    soltar({archivo(u"Grande.xlsx"_s, libroDe(3000, 0))});
    ASSERT_TRUE(_panel->procesando());
    delete _panel;
    // Left null so that `TearDown` does not delete the panel a second time.
    _panel = nullptr;
    // With no panel left to ask, the end of the import is seen by reading the box until the
    // library appears.
    ASSERT_TRUE(esperarQue([&] {
        const auto h = Modbus::cargarHistorialLibrerias();
        return h && h.valor().size() == 1;
    }));
    EXPECT_EQ(Modbus::cargarHistorialLibrerias().valor()[0].puntos.size(), 3000u);
    // The import finishes silently: with the panel gone, no message is shown on the page that held
    // it.
    EXPECT_TRUE(mensajesCortos(&_navegador).isEmpty());
}
