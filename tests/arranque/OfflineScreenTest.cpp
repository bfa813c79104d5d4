/*
 * Tests the offline screen from its helpers up to the whole widget. The first part checks pure
 * functions: size, date and type texts, reading entries from the box, filtering, sorting and the
 * rule on which paths may be deleted. The second part puts the screen in a navigator with a fake
 * clock and a scripted connection check, so countdowns, animations and pending answers advance
 * only when a test says so. Tests fill a temporary folder and box first, open the screen, act on
 * it and then look at widgets, routes, messages and disk. Real waits appear only where work
 * finishes outside the fake clock.
 */
#include "Main/Arranque/OfflineScreen.h"
#include "Main/Arranque/ArchivosOffline.h"
#include "Main/Arranque/VisorImagenesLocales.h"

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Tokens.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"
#include "Plataforma/Toolkit/Ruta.h"
#include "Plataforma/Toolkit/Suceso.h"
#include "Plataforma/Visores/VisorHtmlScreen.h"
#include "Plataforma/Visores/VisorPDFScreen.h"
#include "Plataforma/Web/VistaWeb.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <limits>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace OfflineScreenTest {

using ArchivosOffline::Archivo;
using ArchivosOffline::Orden;
using ArchivosOffline::Tipo;
using Json = nlohmann::ordered_json;

// Las vistas web de las pruebas corren sin caja de arena ni GPU.
const bool banderasWeb = [] {
    // Set while globals are initialised, before any test body runs, because the web engine reads
    // its flags from the environment when it starts.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The value means nothing; it gives the lambda a global to initialise, which is what makes it
    // run.
    return true;
}();

// ─── Textos, tipos y lectura de la caja ──────────────────────────────────────────────────────

struct CasoTamano
{
    std::optional<qint64> tamano;
    const char* texto;
};

class Tamanos : public testing::TestWithParam<CasoTamano>
{
};

TEST_P(Tamanos, TextoDelTamano)
{
    // Compared as std::string so that a failure prints readable text.
    EXPECT_EQ(ArchivosOffline::formatearTamano(GetParam().tamano).toStdString(), GetParam().texto);
}

// The table marks where the format changes. One decimal is shown below 10 units and none from
// there on, judged before rounding: 10239 bytes are 9.999 KB and print as 10,0 KB, while 10240
// print as 10 KB. GB is the largest unit, so 5 × 1024 GB reads 5120 GB. Zero and negative sizes
// get the same dash as a missing one.
constexpr qint64 kb = 1024;
INSTANTIATE_TEST_SUITE_P(Casos, Tamanos,
                         testing::Values(CasoTamano{std::nullopt, "—"}, CasoTamano{0, "—"},
                                         CasoTamano{-3, "—"}, CasoTamano{1, "1 B"}, CasoTamano{512, "512 B"},
                                         CasoTamano{1023, "1023 B"}, CasoTamano{kb, "1,0 KB"},
                                         CasoTamano{1536, "1,5 KB"}, CasoTamano{10 * kb - 1, "10,0 KB"},
                                         CasoTamano{10 * kb, "10 KB"}, CasoTamano{kb * kb * 3 / 2, "1,5 MB"},
                                         CasoTamano{kb * kb * kb, "1,0 GB"},
                                         CasoTamano{5 * kb * kb * kb * kb, "5120 GB"}),
                         NombreCaso());

struct CasoFecha
{
    const char* nombre;
    std::optional<std::chrono::seconds> antes; // sin valor: sin fecha; negativo: en el futuro
    const char* texto;
};

class Fechas : public testing::TestWithParam<CasoFecha>
{
};

TEST_P(Fechas, TextoDeLaFecha)
{
    // A fixed "now" keeps the expected texts independent of the day the test runs.
    const QDateTime ahora(QDate(2024, 7, 10), QTime(12, 0, 30));
    std::optional<QDateTime> fecha;
    if (GetParam().antes)
        fecha = ahora.addSecs(-GetParam().antes->count());
    EXPECT_EQ(ArchivosOffline::formatearFecha(fecha, ahora).toStdString(), GetParam().texto);
}

// Times are rounded down and days count as 24 elapsed hours, not as calendar days. 59 min 59 s is
// still 59 min, and 47 h before 10 July at noon falls on 8 July yet reads "Ayer". From seven full
// days on, the date itself is shown. A date in the future reads as just now.
INSTANTIATE_TEST_SUITE_P(
    Casos, Fechas,
    testing::Values(CasoFecha{"sin_fecha", std::nullopt, "Fecha desconocida"},
                    CasoFecha{"recien", 0s, "Hace un momento"}, CasoFecha{"59_s", 59s, "Hace un momento"},
                    CasoFecha{"futuro", -3600s, "Hace un momento"}, CasoFecha{"1_min", 60s, "Hace 1 min"},
                    CasoFecha{"59_min", 59min + 59s, "Hace 59 min"}, CasoFecha{"61_min", 61min, "Hace 1 h"},
                    CasoFecha{"23_h", 23h + 59min, "Hace 23 h"}, CasoFecha{"24_h", 24h, "Ayer"},
                    CasoFecha{"47_h", 47h, "Ayer"}, CasoFecha{"2_dias", 48h, "Hace 2 días"},
                    CasoFecha{"6_dias_23_h", 6 * 24h + 23h, "Hace 6 días"},
                    CasoFecha{"7_dias", 7 * 24h, "03/07/2024"}),
    [](const testing::TestParamInfo<CasoFecha>& i) { return std::string(i.param.nombre); });

struct CasoTipo
{
    const char* nombre;
    Tipo tipo;
    const char* extension;
};

class Tipos : public testing::TestWithParam<CasoTipo>
{
};

TEST_P(Tipos, TipoYExtensionDelNombre)
{
    Archivo a;
    a.nombre = QString::fromUtf8(GetParam().nombre);
    EXPECT_EQ(ArchivosOffline::tipoDe(a.nombre), GetParam().tipo);
    EXPECT_EQ(a.extension().toStdString(), GetParam().extension);
}

// Only what follows the last dot counts, so captura.jpeg.txt is not an image. Case is ignored for
// the type, and the extension is shown in capitals and in full. The bare name "pdf" is the odd
// one: its type is pdf but its extension is empty.
INSTANTIATE_TEST_SUITE_P(
    Casos, Tipos,
    testing::Values(CasoTipo{"Manual.PDF", Tipo::pdf, "PDF"}, CasoTipo{"pdf", Tipo::pdf, ""},
                    CasoTipo{"foto.JPEG", Tipo::imagen, "JPEG"}, CasoTipo{"a.b.webp", Tipo::imagen, "WEBP"},
                    CasoTipo{"captura.jpeg.txt", Tipo::otro, "TXT"}, CasoTipo{"clip.MKV", Tipo::video, "MKV"},
                    CasoTipo{"ayuda.htm", Tipo::html, "HTM"}, CasoTipo{"guia.html", Tipo::html, "HTML"},
                    CasoTipo{"informe", Tipo::otro, ""}, CasoTipo{"raro.", Tipo::otro, ""},
                    CasoTipo{"datos.csv", Tipo::otro, "CSV"}, CasoTipo{"hoja.xlsxxx", Tipo::otro, "XLSXXX"}),
    NombreCaso());

// Una carpeta de pruebas con su almacén de cajas y ficheros de verdad.
class ConCarpeta : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here is fatal, so googletest skips the test body instead of running
        // it without folders.
        ASSERT_TRUE(_dir.isValid());
        ASSERT_TRUE(_fuera.isValid());
        // Documents and box files get separate folders under the same temporary root, so the
        // deletion tests never point at the store's own files.
        QDir().mkpath(carpeta());
        QDir().mkpath(_dir.filePath(u"cajas"_s));
        _almacen = std::make_unique<AlmacenCajas>(_dir.filePath(u"cajas"_s));
        auto caja = _almacen->abrir(u"offline_files"_s);
        ASSERT_TRUE(caja.ok());
        _caja = caja.valor();
    }

    // Does not touch the disk; SetUp is what creates the folder.
    QString carpeta() const { return _dir.filePath(u"documentos"_s); }

    // Writes a real file and returns its path. Without a third argument it goes to the documents
    // folder; any other folder must already exist, because only the file is created.
    QString fichero(const QString& nombre, const QByteArray& datos, const QString& en = {})
    {
        const QString ruta = (en.isEmpty() ? carpeta() : en) + u"/"_s + nombre;
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
        return ruta;
    }

    // Returns the integer key that the box assigned, or -1 after recording a failure. The deletion
    // tests use that key to find their entry again.
    qint64 agregar(Json valor)
    {
        const auto r = _caja->agregar(std::move(valor));
        EXPECT_TRUE(r.ok());
        return r.valorO(-1);
    }

    QTemporaryDir _dir;
    // A second temporary directory that is not under the first, for files the app must not delete.
    QTemporaryDir _fuera;
    // Declared after the directories, so it is destroyed before them and the store is gone when
    // its folder is removed.
    std::unique_ptr<AlmacenCajas> _almacen;
    // A plain pointer that the fixture does not delete.
    Caja* _caja = nullptr;
};

using LecturaCaja = ConCarpeta;

TEST_F(LecturaCaja, EntradasRarasYLoQueCompletaElFichero)
{
    const QString conFichero = fichero(u"manual.pdf"_s, QByteArray(2000, 'x'));
    const QString otro = fichero(u"foto.png"_s, QByteArray(300, 'y'));
    // Read back from the disk instead of taken from the clock, so it matches whatever precision
    // the file system keeps.
    const QDateTime modificado = QFileInfo(otro).lastModified();

    // A string, an array and a number are not maps, so these three entries must be skipped: eight
    // go into the box and five come out.
    agregar("no soy un mapa");
    agregar(Json::array({1, 2}));
    agregar(42);
    // "date" ISO y sin tamaño: el tamaño real del fichero.
    agregar(
        {{"name", "manual.pdf"}, {"path", conFichero.toStdString()}, {"date", "2024-07-03T10:15:00.000"}});
    // "downloadedAt" que no se lee, con fichero: su fecha de modificación. Un tamaño real no vale.
    agregar({{"name", "foto.png"},
             {"path", otro.toStdString()},
             {"downloadedAt", "ayer por la tarde"},
             {"size", 12.5}});
    // Nombre que no es texto, ruta que no es texto, milisegundos en "downloadedAt" por delante de "date".
    agregar({{"name", 1234},
             {"path", 7},
             {"downloadedAt", 1720000000000LL},
             {"date", "2020-01-01T00:00:00"},
             {"size", 99}});
    // Sin nombre y con una ruta que ya no existe.
    agregar({{"path", QString(carpeta() + u"/borrado.mp4"_s).toStdString()}, {"size", 5}});
    // Stored under a text key instead of an assigned integer, to see where such entries end up.
    ASSERT_TRUE(_caja->poner(u"texto"_s, Json{{"name", "ultima.html"}}).ok());

    const auto lista = ArchivosOffline::leer(*_caja);
    // Fatal on purpose, since the indexes below would run past the end of a shorter list.
    ASSERT_EQ(lista.size(), 5U);

    EXPECT_EQ(lista[0].nombre, u"manual.pdf"_s);
    EXPECT_TRUE(lista[0].presente);
    EXPECT_EQ(lista[0].tamano, 2000);
    // The stored text carries no time zone and is expected as local time.
    EXPECT_EQ(lista[0].fecha, QDateTime(QDate(2024, 7, 3), QTime(10, 15)));
    EXPECT_EQ(lista[0].tipo, Tipo::pdf);

    EXPECT_TRUE(lista[1].presente);
    // The stored 12.5 is not a whole number, so the 300 bytes on disk win.
    EXPECT_EQ(lista[1].tamano, 300);
    EXPECT_EQ(lista[1].fecha, modificado);
    EXPECT_EQ(lista[1].tipo, Tipo::imagen);

    // A numeric name is turned into its digits, whereas a numeric path counts as no path at all.
    EXPECT_EQ(lista[2].nombre, u"1234"_s);
    EXPECT_FALSE(lista[2].ruta.has_value());
    EXPECT_FALSE(lista[2].presente);
    EXPECT_EQ(lista[2].tamano, 99);
    // The integer is milliseconds since the epoch, 3 July 2024 at 09:46:40 UTC, and it wins over
    // the 2020 date in the same entry.
    EXPECT_EQ(lista[2].fecha, QDateTime::fromMSecsSinceEpoch(1720000000000LL, Qt::UTC));

    EXPECT_EQ(lista[3].nombre, u"Sin nombre"_s);
    EXPECT_FALSE(lista[3].presente);
    // With no file to measure, the stored size is kept; the date has no such source and stays
    // empty.
    EXPECT_EQ(lista[3].tamano, 5);
    EXPECT_FALSE(lista[3].fecha.has_value());

    // Las claves de texto van tras las enteras.
    EXPECT_EQ(lista[4].clave, ClaveCaja(u"texto"_s));
    EXPECT_EQ(lista[4].tipo, Tipo::html);
}

// Un tamaño negativo o que no cabe en 64 bits no es un tamaño: cuenta como ausente (y lo da el fichero si
// está); el total de la cabecera no desborda con tamaños enormes.
TEST_F(LecturaCaja, TamanosQueNoLoSonYTotalSinDesbordar)
{
    const QString conFichero = fichero(u"manual.pdf"_s, QByteArray(2000, 'x'));
    agregar({{"name", "manual.pdf"}, {"path", conFichero.toStdString()}, {"size", -4}});
    agregar({{"name", "b.pdf"}, {"size", -4}});
    // The largest unsigned 64-bit value does not fit in qint64; taken as it is, it would wrap
    // round to -1.
    agregar({{"name", "c.pdf"}, {"size", std::numeric_limits<quint64>::max()}});
    agregar({{"name", "d.mp4"}, {"size", std::numeric_limits<qint64>::max()}});
    agregar({{"name", "e.mp4"}, {"size", std::numeric_limits<qint64>::max()}});
    const auto lista = ArchivosOffline::leer(*_caja);
    ASSERT_EQ(lista.size(), 5U);
    EXPECT_EQ(lista[0].tamano, 2000);
    EXPECT_FALSE(lista[1].tamano.has_value());
    EXPECT_FALSE(lista[2].tamano.has_value());
    // Entries without a size add nothing: 2000 plus two absent sizes is 2000.
    EXPECT_EQ(ArchivosOffline::tamanoTotal({lista[0], lista[1], lista[2]}), 2000);
    // 2000 plus twice the maximum would overflow a signed integer, so the sum has to stop at the
    // maximum.
    EXPECT_EQ(ArchivosOffline::tamanoTotal(lista), std::numeric_limits<qint64>::max());
}

TEST(VisiblesArchivos, FiltroBusquedaYOrdenes)
{
    // Takes a day of July 2024, or none, and works out the type from the name as the real reader
    // would.
    auto archivo = [](const char* nombre, std::optional<int> dia, std::optional<qint64> tamano) {
        Archivo a;
        a.nombre = QString::fromUtf8(nombre);
        a.tipo = ArchivosOffline::tipoDe(a.nombre);
        if (dia)
            a.fecha = QDateTime(QDate(2024, 7, *dia), QTime(9, 0));
        a.tamano = tamano;
        return a;
    };
    // One entry has no date and another has no size, so both orders have to place a missing value.
    const std::vector<Archivo> todos{archivo("beta.pdf", 2, 10), archivo("Alfa.png", std::nullopt, 300),
                                     archivo("gamma.PDF", 9, std::nullopt), archivo("delta.pdf", 5, 40)};
    auto nombres = [](const std::vector<Archivo>& l) {
        std::vector<std::string> n;
        for (const auto& a : l)
            n.push_back(a.nombre.toStdString());
        return n;
    };
    using V = std::vector<std::string>;
    // Newest first, with the undated entry at the end.
    EXPECT_EQ(nombres(ArchivosOffline::visibles(todos, Tipo::todos, Orden::recientes, {})),
              (V{"gamma.PDF", "delta.pdf", "beta.pdf", "Alfa.png"}));
    EXPECT_EQ(nombres(ArchivosOffline::visibles(todos, Tipo::todos, Orden::nombre, {})),
              (V{"Alfa.png", "beta.pdf", "delta.pdf", "gamma.PDF"}));
    // Largest first: 300, 40, 10, and then the one of unknown size.
    EXPECT_EQ(nombres(ArchivosOffline::visibles(todos, Tipo::todos, Orden::tamano, {})),
              (V{"Alfa.png", "delta.pdf", "beta.pdf", "gamma.PDF"}));
    // Filter and search apply together. The text may match in the middle of the name, across the
    // dot.
    EXPECT_EQ(nombres(ArchivosOffline::visibles(todos, Tipo::pdf, Orden::nombre, u"ta.p"_s)),
              (V{"beta.pdf", "delta.pdf"}));
    // The lower-case query finds Alfa.png, so the search ignores case.
    EXPECT_EQ(nombres(ArchivosOffline::visibles(todos, Tipo::imagen, Orden::nombre, u"alfa"_s)),
              (V{"Alfa.png"}));
    EXPECT_TRUE(ArchivosOffline::visibles(todos, Tipo::video, Orden::nombre, {}).empty());
}

using RutasBorrables = ConCarpeta;

TEST_F(RutasBorrables, SoloFicherosDentroDeLaCarpetaYaResueltos)
{
    const QString dentro = fichero(u"a.pdf"_s, "x");
    QDir().mkpath(carpeta() + u"/sub"_s);
    const QString enSub = fichero(u"b.pdf"_s, "x", carpeta() + u"/sub"_s);
    const QString fuera = fichero(u"c.pdf"_s, "x", _fuera.path());
    // A neighbour whose name begins with the folder's own name. A plain prefix comparison of the
    // two paths would take documentos2 for something inside documentos.
    QDir().mkpath(carpeta() + u"2"_s);
    const QString vecina = fichero(u"d.pdf"_s, "x", carpeta() + u"2"_s);
    const QString enlace = carpeta() + u"/enlace.pdf"_s;
    // The link sits inside the folder but leads outside, so the decision has to be made on the
    // resolved target.
    ASSERT_TRUE(QFile::link(fuera, enlace));
    const QString enlaceCarpeta = carpeta() + u"/afuera"_s;
    ASSERT_TRUE(QFile::link(_fuera.path(), enlaceCarpeta));

    EXPECT_TRUE(ArchivosOffline::dentroDeCarpeta(dentro, carpeta()));
    EXPECT_TRUE(ArchivosOffline::dentroDeCarpeta(enSub, carpeta()));
    EXPECT_FALSE(ArchivosOffline::dentroDeCarpeta(fuera, carpeta()));
    // As text this path starts with the folder, yet after resolving the two dots it lands in the
    // neighbour.
    EXPECT_FALSE(ArchivosOffline::dentroDeCarpeta(carpeta() + u"/../documentos2/d.pdf"_s, carpeta()));
    EXPECT_FALSE(ArchivosOffline::dentroDeCarpeta(vecina, carpeta()));
    EXPECT_FALSE(ArchivosOffline::dentroDeCarpeta(enlace, carpeta()));
    // Here the link is a folder in the middle of the path, not its last part.
    EXPECT_FALSE(ArchivosOffline::dentroDeCarpeta(enlaceCarpeta + u"/c.pdf"_s, carpeta()));
    // A subfolder lies inside but is not a file, so it is refused, as is a path that does not
    // exist.
    EXPECT_FALSE(ArchivosOffline::dentroDeCarpeta(carpeta() + u"/sub"_s, carpeta()));
    EXPECT_FALSE(ArchivosOffline::dentroDeCarpeta(carpeta() + u"/no-existe.pdf"_s, carpeta()));
}

// ─── La pantalla ─────────────────────────────────────────────────────────────────────────────

QByteArray pdfDePrueba(int paginas)
{
    QByteArray datos;
    QBuffer buffer(&datos);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and the painter live in an inner block because a PDF is completed when they
        // end. They are destroyed in reverse order, painter first, and only then do the bytes hold
        // a whole document.
        QPdfWriter escritor(&buffer);
        escritor.setTitle(u"Manual de prueba"_s);
        QPainter p(&escritor);
        for (int i = 0; i < paginas; ++i) {
            // The writer starts with its first page open, so three pages need two calls.
            if (i > 0)
                escritor.newPage();
            p.setFont(QFont(u"Roboto"_s, 28));
            p.drawText(QRect(400, 400, 8000, 1200), u"Manual del equipo, página %1"_s.arg(i + 1));
            p.drawRect(QRect(400, 2000, 8000, 6000));
        }
    }
    return datos;
}

// A single flat colour at 320 × 200. The flight test relies on these proportions for its final
// size.
QByteArray pngDePrueba(QColor color)
{
    QImage img(320, 200, QImage::Format_RGB32);
    img.fill(color);
    QByteArray datos;
    QBuffer buffer(&datos);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return datos;
}

class Pantalla : public ConCarpeta
{
protected:
    void SetUp() override
    {
        // The folder and the box have to exist before a test can open the screen on them.
        ConCarpeta::SetUp();
        Fuentes::registrar();
        _navegador = std::make_unique<Navegador>();
    }
    void TearDown() override
    {
        // Done here and not left to the destructor, so the deletions queued by the widgets can be
        // carried out below.
        _navegador.reset();
        UtilWidgets::procesar();
        // Las listas sustituidas se borran más tarde; sus animaciones van con este reloj falso, que
        // muere con la prueba.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Call it after filling the box if the test needs the entries on the first paint. The screen
    // goes in without a transition, so it is in place at once.
    OfflineScreen* abrir(QSize tamano = QSize(1000, 760))
    {
        OfflineScreen::Opciones o;
        o.caja = _caja;
        o.carpeta = carpeta();
        // Stands in for the real network check and counts its calls. With _pendiente set, the
        // answer stays open until the test fulfils it; otherwise _hayRed is returned straight
        // away.
        o.comprobarConexion = [this]() -> QCoro::Task<bool> {
            ++_comprobaciones;
            if (_pendiente)
                co_return co_await *_pendiente;
            co_return _hayRed;
        };
        // A label with a known name is enough to recognise that the app was restarted.
        o.nuevaApp = [] {
            auto* app = new QLabel(u"aplicación nueva"_s);
            app->setObjectName(u"appNueva"_s);
            return app;
        };
        auto* pantalla = new OfflineScreen(std::move(o));
        _navegador->reemplazarTodas(pantalla, Transicion::ninguna());
        UtilWidgets::mostrar(_navegador.get(), tamano);
        return pantalla;
    }

    // Collects the texts of the message cards on the overlay. Labels of a single character are
    // left out, so tests compare only the wording.
    QStringList mensajes() const
    {
        QStringList textos;
        for (QWidget* w : _navegador->overlay()->entradas()) {
            if (w->objectName() != QLatin1String(SnackBarUtils::nombreTarjeta))
                continue;
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().size() > 1)
                    textos << l->text();
        }
        return textos;
    }

    // Looks widgets up by object name and keeps those that are not hidden inside the navigator.
    // Tests take the first with value(0), which gives a null pointer when the list is empty.
    template <typename T = QWidget> QList<T*> hijos(const QString& nombre) const
    {
        QList<T*> lista;
        for (T* w : _navegador->findChildren<T*>(nombre))
            if (w->isVisibleTo(_navegador.get()))
                lista << w;
        return lista;
    }

    // El diálogo de borrar si es la ruta de arriba.
    QWidget* dialogo() const
    {
        Ruta* r = _navegador->rutaSuperior();
        // Anything else on top, or a route without a page, gives a null pointer, so callers can
        // test for "no dialog" directly.
        return r && r->esModal() && r->pagina() && r->pagina()->objectName() == u"dialogoBorrar"_s
                   ? r->pagina()
                   : nullptr;
    }

    // Moves the fake clock and then handles the pending events, so timers and animations have
    // taken effect when it returns.
    void avanzar(std::chrono::milliseconds ms)
    {
        _reloj.avanzar(ms);
        UtilWidgets::procesar();
    }
    // Adelanta `segundos` de segundo en segundo, cada uno de un salto: un fotograma por segundo, como el
    // reloj real con el bucle ocupado (el anillo y las ondas animan la pantalla en cada uno). El tic de la
    // cuenta atrás, de un segundo desde que se abre o se reintenta, vence en cada salto como con `avanzar`.
    void saltarSegundos(int segundos)
    {
        for (int i = 0; i < segundos; ++i)
            _reloj.saltar(1s);
        UtilWidgets::procesar();
    }

    // Con VELMORA_CAPTURAS_OFFLINE=<carpeta>, guarda lo que se ve (para mirarlo a mano).
    void capturar(const QString& nombre) const
    {
        // With the variable unset nothing is written, so ordinary runs leave no images behind.
        const QString destino = qEnvironmentVariable("VELMORA_CAPTURAS_OFFLINE");
        if (!destino.isEmpty())
            UtilWidgets::guardarCaptura(_navegador.get(), destino + u"/"_s + nombre + u".png"_s);
    }

    // Declared before the navigator, so it is still alive if the navigator is destroyed together
    // with the fixture. The stored dates of the tests are read against this moment.
    RelojFalso _reloj{QDateTime(QDate(2024, 7, 10), QTime(12, 0))};
    std::unique_ptr<Navegador> _navegador;
    int _comprobaciones = 0;
    bool _hayRed = false;
    // Has to be filled before the check is launched, because the check looks at it once, at its
    // start.
    std::optional<Suceso<bool>> _pendiente;
};

TEST_F(Pantalla, LaCuentaAtrasCompruebaSolaYSoloElReintentoManualAvisa)
{
    OfflineScreen* s = abrir();
    EXPECT_EQ(s->segundosRestantes(), 15);
    // 15, 14, …, 1: la comprobación llega en el tic siguiente al que mostró 1.
    saltarSegundos(14);
    // Fourteen tics take 15 down to 1 without a check; the fifteenth launches it and sets the
    // counter back to 15.
    EXPECT_EQ(s->segundosRestantes(), 1);
    EXPECT_EQ(_comprobaciones, 0);
    saltarSegundos(1);
    EXPECT_EQ(_comprobaciones, 1);
    EXPECT_EQ(s->segundosRestantes(), 15);
    EXPECT_FALSE(s->comprobando());
    // An automatic check that fails stays silent; only the button brings up a message.
    EXPECT_TRUE(mensajes().isEmpty());

    // Una manual a los 7 s: vuelve a 15 y avisa.
    saltarSegundos(8);
    // 15 minus eight tics.
    EXPECT_EQ(s->segundosRestantes(), 7);
    auto* boton = hijos(u"reintentar"_s).value(0);
    ASSERT_NE(boton, nullptr);
    QTest::mouseClick(boton, Qt::LeftButton);
    UtilWidgets::procesar();
    EXPECT_EQ(_comprobaciones, 2);
    EXPECT_EQ(s->segundosRestantes(), 15);
    EXPECT_EQ(mensajes(), QStringList{u"Aún no hay conexión a internet"_s});

    // La siguiente automática, quince tics después de la manual, y en silencio.
    saltarSegundos(14);
    // The count restarted with the button. Had it gone on from 7, a check would have come within
    // these fourteen seconds.
    EXPECT_EQ(_comprobaciones, 2);
    const auto antes = mensajes().size();
    saltarSegundos(1);
    EXPECT_EQ(_comprobaciones, 3);
    // Not an equality, because the card from the manual attempt may have expired while the clock
    // moved on.
    EXPECT_LE(mensajes().size(), antes);
}

TEST_F(Pantalla, DuranteUnaComprobacionNadaLanzaOtraYConRedArrancaLaAppNueva)
{
    OfflineScreen* s = abrir();
    // Leaves the next check without an answer, so the screen can be observed while it waits.
    _pendiente.emplace();
    saltarSegundos(15);
    ASSERT_TRUE(s->comprobando());
    EXPECT_EQ(_comprobaciones, 1);
    capturar(u"comprobando"_s);
    // Ni el botón ni los tics mientras espera.
    QTest::mouseClick(hijos(u"reintentar"_s).value(0), Qt::LeftButton);
    // Called directly as well, so the guard is tested even if the button happens to be disabled.
    s->_comprobar(false);
    saltarSegundos(5);
    EXPECT_EQ(_comprobaciones, 1);
    // The counter stays where the check found it; it is not reset until an answer arrives.
    EXPECT_EQ(s->segundosRestantes(), 1);

    _pendiente->cumplir(true);
    UtilWidgets::procesar();
    EXPECT_TRUE(s->conectado());
    EXPECT_FALSE(s->comprobando());
    EXPECT_TRUE(hijos(u"reintentar"_s).isEmpty());
    // Verde 1100 ms sin contar ni comprobar más; después, solo la aplicación nueva.
    avanzar(500ms);
    capturar(u"conectado"_s);
    // 500 + 599 = 1099 ms, one short of the 1100 that the green state lasts, so the old page must
    // still be there.
    avanzar(599ms);
    EXPECT_EQ(_navegador->rutaSuperior()->pagina(), s);
    // Goes past the change of page and would also cover two full countdowns, so a count still at 1
    // shows that checking has stopped.
    saltarSegundos(30);
    EXPECT_EQ(_comprobaciones, 1);
    ASSERT_EQ(_navegador->profundidad(), 1);
    EXPECT_EQ(_navegador->rutaSuperior()->pagina()->objectName(), u"appNueva"_s);
    // Checks that the new app comes in with its own 450 ms transition.
    EXPECT_EQ(_navegador->rutaSuperior()->transicion().duracion, 450ms);
}

TEST_F(Pantalla, UnaRespuestaQueLlegaSinPantallaNoHaceNada)
{
    abrir();
    _pendiente.emplace();
    saltarSegundos(15);
    // The screen is taken away while its check is still waiting, and the events are handled before
    // the answer arrives. The late answer must find nobody to report to, without touching the old
    // screen.
    _navegador->reemplazarTodas(new QWidget, Transicion::ninguna());
    UtilWidgets::procesar(20);
    _pendiente->cumplir(false);
    saltarSegundos(2);
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(Pantalla, CabeceraChipsYEstadosVacios)
{
    fichero(u"manual.pdf"_s, QByteArray(1024, 'x'));
    fichero(u"foto.png"_s, pngDePrueba(Qt::darkCyan));
    agregar({{"name", "manual.pdf"}, {"path", QString(carpeta() + u"/manual.pdf"_s).toStdString()}});
    agregar(
        {{"name", "foto.png"}, {"path", QString(carpeta() + u"/foto.png"_s).toStdString()}, {"size", 512}});
    agregar({{"name", "notas.txt"}, {"size", 512}});
    // Not a map, so it must appear neither in the count nor among the cards.
    agregar("basura");
    OfflineScreen* s = abrir();
    auto* resumen = hijos<QLabel>(u"resumenArchivos"_s).value(0);
    ASSERT_NE(resumen, nullptr);
    // The manual has no stored size and counts its 1024 bytes on disk; with 512 + 512 from the
    // others that makes 2048, shown as 2,0 KB.
    EXPECT_EQ(resumen->text(), u"3 archivos · 2,0 KB"_s);
    QStringList chips;
    for (QWidget* c : hijos(QString()))
        if (c->objectName().startsWith(u"chip_"_s))
            chips << c->objectName();
    // Types without files get no chip, which is why video is missing here. The order is fixed too.
    EXPECT_EQ(chips, (QStringList{u"chip_Todos"_s, u"chip_PDF"_s, u"chip_Imágenes"_s, u"chip_Otros"_s}));
    EXPECT_EQ(hijos(u"tarjetaArchivo"_s).size(), 3);

    // Set from code, since there is no video chip to click.
    s->setFiltro(Tipo::video);
    UtilWidgets::procesar();
    auto* vacio = hijos(u"vacio"_s).value(0);
    ASSERT_NE(vacio, nullptr);
    EXPECT_EQ(vacio->accessibleName(), u"Sin resultados"_s);
    EXPECT_EQ(vacio->accessibleDescription(), u"No hay archivos de este tipo."_s);
    UtilWidgets::teclear(hijos<QLineEdit>(u"buscador"_s).value(0), u"zzz"_s);
    // With something typed, the message speaks of the search and no longer of the type.
    EXPECT_EQ(hijos(u"vacio"_s).value(0)->accessibleDescription(), u"Ningún archivo coincide con «zzz»."_s);
    hijos<QLineEdit>(u"buscador"_s).value(0)->clear();
    s->setFiltro(Tipo::todos);
    UtilWidgets::procesar();
    UtilWidgets::teclear(hijos<QLineEdit>(u"buscador"_s).value(0), u"  FOTO "_s);
    UtilWidgets::procesar();
    // The query is kept trimmed and in lower case.
    EXPECT_EQ(s->consulta(), u"foto"_s);
    EXPECT_EQ(hijos(u"tarjetaArchivo"_s).size(), 1);

    // Se quitan las tres: la pantalla pasa a "No hay archivos descargados" sin cabecera.
    for (const auto& clave : _caja->claves())
        ASSERT_TRUE(_caja->borrar(clave).ok());
    // Nothing is called on the screen itself: it has to notice the changes in the box on its own.
    UtilWidgets::procesar();
    EXPECT_TRUE(hijos(u"cabeceraArchivos"_s).isEmpty());
    EXPECT_TRUE(hijos(u"tarjetaArchivo"_s).isEmpty());
    ASSERT_EQ(hijos(u"vacio"_s).size(), 1);
    EXPECT_EQ(hijos(u"vacio"_s).value(0)->accessibleName(), u"No hay archivos descargados"_s);
}

TEST_F(Pantalla, LosTicsNoVuelvenALeerLosFicheros)
{
    const QString ruta = fichero(u"manual.pdf"_s, "x");
    agregar({{"name", "manual.pdf"}, {"path", ruta.toStdString()}});
    OfflineScreen* s = abrir();
    // Whether the file exists is worked out when the box is read and then kept, so the countdown
    // does not go to the disk each second.
    ASSERT_TRUE(s->_archivos().at(0).presente);
    QFile::remove(ruta);
    avanzar(5s);
    // The file is already gone, yet the entry still says present: five tics have passed without a
    // new look at the disk.
    EXPECT_TRUE(s->_archivos().at(0).presente);
    // Un cambio de la caja sí vuelve a leer.
    agregar({{"name", "otro.pdf"}});
    UtilWidgets::procesar();
    EXPECT_FALSE(s->_archivos().at(0).presente);
}

struct CasoApertura
{
    const char* nombre;
    bool conFichero;
    const char* mensaje;
};

class Aperturas : public Pantalla, public testing::WithParamInterface<CasoApertura>
{
};

TEST_P(Aperturas, LoQueNoSeAbreDentroLoDice)
{
    const QString nombre = QString::fromUtf8(GetParam().nombre);
    const QString ruta = carpeta() + u"/"_s + nombre;
    // The content does not matter. A file that exists gets past the "no longer here" answer,
    // leaving the extension as the reason for the refusal.
    if (GetParam().conFichero)
        fichero(nombre, "a;b\n1;2\n");
    agregar({{"name", nombre.toStdString()}, {"path", ruta.toStdString()}});
    OfflineScreen* s = abrir();
    // The point lies in the body of the card, to the right of the thumbnail.
    QTest::mouseClick(hijos(u"tarjetaArchivo"_s).value(0), Qt::LeftButton, {}, QPoint(200, 40));
    UtilWidgets::procesar();
    EXPECT_EQ(mensajes(), QStringList{QString::fromUtf8(GetParam().mensaje)});
    // Nothing was pushed on top of the list, and the busy state has to be released after the
    // refusal as well.
    EXPECT_EQ(_navegador->profundidad(), 1);
    EXPECT_FALSE(s->abriendo());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Aperturas,
    testing::Values(CasoApertura{"Lecturas.CSV", true,
                                 "Los archivos .csv no se pueden abrir dentro de la app"},
                    CasoApertura{"informe", true, "Los archivos . no se pueden abrir dentro de la app"},
                    CasoApertura{"manual.pdf", false, "«manual.pdf» ya no está en este dispositivo"}),
    NombreCaso());

TEST_F(Pantalla, UnPdfSeAbreEnSuVisorYAlCerrarloVuelveLaLista)
{
    // A real PDF of three pages, because the viewer is asked for its page count below.
    const QString ruta = fichero(u"Manual enfriadora.pdf"_s, pdfDePrueba(3));
    agregar(
        {{"name", "Manual enfriadora.pdf"}, {"path", ruta.toStdString()}, {"date", "2024-07-10T09:30:00"}});
    fichero(u"Esquema.png"_s, pngDePrueba(Qt::darkCyan));
    agregar({{"name", "Esquema.png"},
             {"path", QString(carpeta() + u"/Esquema.png"_s).toStdString()},
             {"downloadedAt", "2024-07-09T11:00:00"}});
    OfflineScreen* s = abrir(QSize(1280, 720));
    avanzar(600ms);
    capturar(u"lista"_s);
    auto tarjetas = hijos(u"tarjetaArchivo"_s);
    // The manual carries the later date, so it comes first in the list.
    ASSERT_EQ(tarjetas.size(), 2);
    QTest::mouseClick(tarjetas.value(0), Qt::LeftButton, {}, QPoint(200, 40));
    // Waits in real time, up to five seconds, since opening does not complete within the click
    // itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return _navegador->profundidad() == 2; }, 5000));
    auto* visor = qobject_cast<VisorPDFScreen*>(_navegador->rutaSuperior()->pagina());
    ASSERT_NE(visor, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return visor->paginas() == 3; }, 5000));
    // Opening counts as finished when the viewer closes, not when it appears.
    EXPECT_TRUE(s->abriendo());
    avanzar(1s);
    capturar(u"pdf"_s);
    // El velo de espera sigue puesto bajo el visor y, al cerrarlo, se funde en 200 ms.
    auto* velo = s->findChild<QWidget*>(u"veloOcupado"_s);
    ASSERT_NE(velo, nullptr);
    EXPECT_FALSE(velo->isHidden());
    _navegador->sacar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->abriendo(); }, 5000));
    // A little over the 200 ms of the fade.
    avanzar(250ms);
    EXPECT_TRUE(velo->isHidden());
    EXPECT_EQ(_navegador->profundidad(), 1);
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(Pantalla, UnHtmlLocalSeAbreEnElPerfilEndurecido)
{
    const QString ruta =
        fichero(u"ayuda.html"_s, "<html><head><title>Ayuda local</title></head><body>hola</body></html>");
    agregar({{"name", "ayuda.html"}, {"path", ruta.toStdString()}});
    OfflineScreen* s = abrir();
    // Skips the click and passes the entry with its list, as a card would.
    s->_abrir(s->_archivos().at(0), s->_archivos());
    ASSERT_TRUE(QTest::qWaitFor([&] { return _navegador->profundidad() == 2; }, 5000));
    auto* visor = qobject_cast<VisorHtmlScreen*>(_navegador->rutaSuperior()->pagina());
    ASSERT_NE(visor, nullptr);
    // The page has to use the shared profile and not one of its own. The two settings below keep a
    // local page from reading other files and from opening windows.
    EXPECT_EQ(visor->vista()->vista()->page()->profile(), PerfilWeb::perfil());
    const QWebEngineSettings* ajustes = visor->vista()->vista()->page()->settings();
    EXPECT_FALSE(ajustes->testAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls));
    EXPECT_FALSE(ajustes->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows));
    _navegador->sacar();
    // Lets the opening finish before the fixture takes the navigator apart.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->abriendo(); }, 5000));
}

TEST_F(Pantalla, ElVisorDeImagenesLlevaSoloLasPresentesYVisibles)
{
    for (int i = 0; i < 5; ++i) {
        const QString nombre = u"img%1.png"_s.arg(i);
        fichero(nombre, pngDePrueba(QColor::fromHsv(i * 60, 200, 200)));
        // Each image is one second older than the one before, so the list shows img0 to img4 in
        // that order.
        agregar({{"name", nombre.toStdString()},
                 {"path", QString(carpeta() + u"/"_s + nombre).toStdString()},
                 {"downloadedAt", 1720000000000LL - i * 1000}});
    }
    // An image whose file is missing: it has a card but no place in the viewer.
    agregar({{"name", "perdida.png"}, {"path", QString(carpeta() + u"/perdida.png"_s).toStdString()}});
    fichero(u"manual.pdf"_s, "x");
    agregar({{"name", "manual.pdf"}, {"path", QString(carpeta() + u"/manual.pdf"_s).toStdString()}});
    OfflineScreen* s = abrir();
    const auto visibles = s->_visibles(s->_archivos());
    // Five images, the lost one and the PDF are all visible as cards; the viewer then keeps only
    // the five images that exist.
    ASSERT_EQ(visibles.size(), 7U);
    const auto tercera = std::find_if(visibles.begin(), visibles.end(),
                                      [](const Archivo& a) { return a.nombre == u"img2.png"_s; });
    ASSERT_NE(tercera, visibles.end());
    s->_abrir(*tercera, visibles);
    UtilWidgets::procesar();
    auto* visor = _navegador->findChild<VisorImagenesLocales*>();
    ASSERT_NE(visor, nullptr);
    EXPECT_EQ(visor->cuenta(), 5);
    EXPECT_EQ(visor->contador(), u"3 / 5"_s);
    // Three steps from the third of five: the fourth, the fifth, and one that has to stay on the
    // fifth instead of starting over.
    visor->_ir(+1);
    visor->_ir(+1);
    visor->_ir(+1);
    EXPECT_EQ(visor->contador(), u"5 / 5"_s);
    // La flecha que sobra deja de responder en seguida y se va fundiéndose en 200 ms.
    EXPECT_FALSE(visor->findChild<QToolButton*>(u"imagenSiguiente"_s)->isEnabled());
    avanzar(250ms);
    EXPECT_FALSE(visor->findChild<QToolButton*>(u"imagenSiguiente"_s)->isVisibleTo(visor));
    EXPECT_TRUE(visor->findChild<QToolButton*>(u"imagenAnterior"_s)->isVisibleTo(visor));
    visor->alternarZoom();
    EXPECT_TRUE(visor->ampliada());
    visor->_ir(-1);
    // Changing image drops the zoom, so the next one is shown whole.
    EXPECT_FALSE(visor->ampliada());
    _navegador->sacar();
    avanzar(1s);

    // Con una sola imagen: ni contador ni flechas.
    s->setFiltro(Tipo::imagen);
    UtilWidgets::procesar();
    UtilWidgets::teclear(hijos<QLineEdit>(u"buscador"_s).value(0), u"img4"_s);
    const auto una = s->_visibles(s->_archivos());
    ASSERT_EQ(una.size(), 1U);
    s->_abrir(una.at(0), una);
    UtilWidgets::procesar();
    QList<VisorImagenesLocales*> visores;
    // The first viewer was closed but may still exist as a child, so only those on screen count.
    for (auto* v : _navegador->findChildren<VisorImagenesLocales*>())
        if (v->isVisible())
            visores << v;
    ASSERT_EQ(visores.size(), 1);
    EXPECT_FALSE(visores[0]->findChild<QLabel*>(u"contadorImagenes"_s)->isVisibleTo(visores[0]));
    EXPECT_FALSE(visores[0]->findChild<QToolButton*>(u"imagenAnterior"_s)->isVisibleTo(visores[0]));
    EXPECT_FALSE(visores[0]->findChild<QToolButton*>(u"imagenSiguiente"_s)->isVisibleTo(visores[0]));
}

TEST_F(Pantalla, LasTarjetasEntranEscalonadasYSinMovimientoEstanYa)
{
    for (int i = 0; i < 12; ++i) {
        // Padded to two digits, doc00 to doc11, with falling dates so that the list keeps the
        // order of creation.
        const QString nombre = u"doc%1.pdf"_s.arg(i, 2, 10, QChar(u'0'));
        fichero(nombre, "x");
        agregar({{"name", nombre.toStdString()},
                 {"path", QString(carpeta() + u"/"_s + nombre).toStdString()},
                 {"downloadedAt", 1720000000000LL - i * 1000}});
    }
    abrir(QSize(1000, 1400));
    const auto tarjetas = hijos(u"tarjetaArchivo"_s);
    ASSERT_EQ(tarjetas.size(), 12);
    // Mientras entra, la tarjeta lleva el efecto con su opacidad; al acabar lo suelta.
    auto opacidad = [&](int i) {
        // No effect, or one of another kind, counts as fully opaque.
        auto* e = dynamic_cast<EfectoShell*>(tarjetas[i]->graphicsEffect());
        return e ? e->opacidad() : 1.0;
    };
    for (int i = 0; i < 12; ++i)
        EXPECT_LT(opacidad(i), 0.05) << i;
    // 380 + 45 × min(posición, 10) ms, más un fotograma de holgura (la animación arranca en el
    // fotograma siguiente): a los 400 ms solo la primera ha llegado.
    struct Caso
    {
        std::chrono::milliseconds hasta;
        int llegadas;
    };
    std::chrono::milliseconds pasado{0};
    // By that formula the cards finish at 380, 425, 470 and so on: two are in by 445 ms, and the
    // tenth ends at 785, before 805. The eleventh and the twelfth share the cap and end together
    // at 830, so the count goes from 10 to 12.
    for (const Caso& c : {Caso{400ms, 1}, Caso{445ms, 2}, Caso{805ms, 10}, Caso{850ms, 12}}) {
        // The times in the table are counted from the start, so only the difference is advanced.
        avanzar(c.hasta - pasado);
        pasado = c.hasta;
        int llegadas = 0;
        for (int i = 0; i < 12; ++i)
            llegadas += tarjetas[i]->graphicsEffect() == nullptr ? 1 : 0;
        EXPECT_EQ(llegadas, c.llegadas) << c.hasta.count();
        // Checks that the next card is still on its way. At twelve there is no next one and the
        // index would be out of range.
        if (c.llegadas < 12)
            EXPECT_LT(opacidad(c.llegadas), 1.0) << c.hasta.count();
    }

    // Con «Reducir movimiento», están en su sitio desde el principio.
    Movimiento::instancia().forzar(true);
    // The new entry makes the screen rebuild its list, now with motion reduced.
    agregar({{"name", "otro.pdf"}});
    UtilWidgets::procesar();
    for (QWidget* t : hijos(u"tarjetaArchivo"_s))
        EXPECT_EQ(t->graphicsEffect(), nullptr);
    // The setting belongs to a shared instance, so leaving it forced would remove the animations
    // from the tests that follow.
    Movimiento::instancia().forzar(std::nullopt);
}

TEST_F(Pantalla, ElChipElegidoSeRellenaEn220ms)
{
    fichero(u"manual.pdf"_s, "x");
    agregar({{"name", "manual.pdf"}, {"path", QString(carpeta() + u"/manual.pdf"_s).toStdString()}});
    OfflineScreen* s = abrir();
    // Lets the entrance finish, so that it does not alter the colours read below.
    avanzar(500ms);
    // El color del relleno, cerca del borde derecho del chip (fuera del texto y de la cuenta).
    auto relleno = [&](const QString& nombre) {
        QWidget* chip = hijos(nombre).value(0);
        // A chip that is not found gives an invalid colour instead of a crash.
        return chip ? chip->grab().toImage().pixelColor(chip->width() - 9, chip->height() / 2) : QColor();
    };
    const QColor blanco = relleno(u"chip_PDF"_s);
    EXPECT_GT(blanco.red(), 240);
    EXPECT_GT(blanco.green(), 240);
    s->setFiltro(Tipo::pdf);
    UtilWidgets::procesar();
    EXPECT_GT(relleno(u"chip_PDF"_s).green(), 200) << "aún sin rellenar";
    // Half of the 220 ms. Green is the channel to watch because it is high in white and low in the
    // brand red, so a value in between shows a fill under way.
    avanzar(110ms);
    const QColor medio = relleno(u"chip_PDF"_s);
    EXPECT_LT(medio.green(), 200);
    EXPECT_GT(medio.green(), 45);
    // 110 + 120 = 230 ms, just past the end, when the colour must match exactly.
    avanzar(120ms);
    const QColor rojo = relleno(u"chip_PDF"_s);
    EXPECT_EQ(rojo, QColor::fromRgba(Tokens::rojoMarca));
    // El que deja de estar elegido se vacía a la vez.
    EXPECT_GT(relleno(u"chip_Todos"_s).green(), 240);
}

TEST_F(Pantalla, ElDialogoDeBorrarOscureceLoDeDetras)
{
    const QString ruta = fichero(u"manual.pdf"_s, "x");
    agregar({{"name", "manual.pdf"}, {"path", ruta.toStdString()}});
    abrir(QSize(480, 760));
    avanzar(500ms);
    // A corner of the 480 × 760 window that the dialog does not cover.
    const QPoint esquina(6, 750);
    const QColor antes = UtilWidgets::capturar(_navegador.get()).pixelColor(esquina);
    hijos(u"tarjetaArchivo"_s).value(0)->findChild<QToolButton*>(u"eliminar"_s)->click();
    avanzar(400ms);
    ASSERT_NE(dialogo(), nullptr);
    const QColor despues = UtilWidgets::capturar(_navegador.get()).pixelColor(esquina);
    // Negro al 38 % encima: cada canal baja a un 62 %.
    EXPECT_NEAR(despues.red(), antes.red() * 0.62, 4);
    // For example, a channel at 250 should end near 155; the margin of 4 allows for rounding.
    EXPECT_NEAR(despues.green(), antes.green() * 0.62, 4);
    capturar(u"dialogo_barrera"_s);
    dialogo()->findChild<QPushButton*>(u"cancelarBorrar"_s)->click();
    avanzar(400ms);
}

TEST_F(Pantalla, LaImagenVuelaDesdeSuMiniatura)
{
    fichero(u"foto.png"_s, pngDePrueba(Qt::darkCyan));
    agregar({{"name", "foto.png"}, {"path", QString(carpeta() + u"/foto.png"_s).toStdString()}});
    abrir();
    avanzar(500ms);
    QWidget* tarjeta = hijos(u"tarjetaArchivo"_s).value(0);
    ASSERT_NE(tarjeta, nullptr);
    // La miniatura: 58 px a 12 del borde izquierdo de la tarjeta.
    const QPoint centroMiniatura = tarjeta->mapTo(_navegador.get(), QPoint(1 + 12 + 29, 4 + (86 - 10) / 2));
    // The click is far from the thumbnail, so the flight has to start from the image and not from
    // the pointer.
    QTest::mouseClick(tarjeta, Qt::LeftButton, {}, QPoint(300, 40));
    UtilWidgets::procesar();
    auto* visor = _navegador->findChild<VisorImagenesLocales*>();
    ASSERT_NE(visor, nullptr);
    ASSERT_TRUE(visor->volando());
    const QRectF inicio = visor->rectImagen();
    // The viewer has its own coordinates, so the same point is mapped into them before comparing.
    EXPECT_NEAR(inicio.center().x(), visor->mapFrom(_navegador.get(), centroMiniatura).x(), 2);
    EXPECT_NEAR(inicio.center().y(), visor->mapFrom(_navegador.get(), centroMiniatura).y(), 2);
    EXPECT_NEAR(inicio.height(), 58, 1);
    avanzar(150ms);
    const QRectF medio = visor->rectImagen();
    EXPECT_GT(medio.width(), inicio.width());
    // Added to the 150 ms already spent, so the flight is over by a clear margin.
    avanzar(VisorImagenesLocales::duracionVuelo);
    EXPECT_FALSE(visor->volando());
    const QRectF final = visor->rectImagen();
    // Ajustada a la zona bajo la barra: 320 × 200 dentro de 1000 × 672.
    EXPECT_NEAR(final.width(), 1000, 1);
    EXPECT_NEAR(final.height(), 625, 1);
    _navegador->sacar();
    avanzar(400ms);
}

TEST_F(Pantalla, BorrarPreguntaYSoloBorraDentroDeLaCarpeta)
{
    const QString dentro = fichero(u"manual.pdf"_s, "x");
    const QString fuera = fichero(u"ajeno.pdf"_s, "secreto", _fuera.path());
    const QString enlace = carpeta() + u"/enlace.pdf"_s;
    // The entry made from this link has a path inside the folder, but its target is the file
    // outside.
    ASSERT_TRUE(QFile::link(fuera, enlace));
    const qint64 kDentro = agregar({{"name", "manual.pdf"}, {"path", dentro.toStdString()}});
    const qint64 kFuera = agregar({{"name", "ajeno.pdf"}, {"path", fuera.toStdString()}});
    const qint64 kEnlace = agregar({{"name", "enlace.pdf"}, {"path", enlace.toStdString()}});
    // Sale de la carpeta hacia un nombre que no existe (uno fijo como /tmp/x puede existir en la máquina).
    const std::string ausente = "no-existe-" + QFileInfo(_fuera.path()).fileName().toStdString();
    // The two steps up leave both the documents folder and the temporary directory.
    const qint64 kRelativo = agregar(
        {{"name", "../ajeno.pdf"}, {"path", QString(carpeta() + u"/../../"_s).toStdString() + ausente}});
    OfflineScreen* s = abrir();
    // Fetches the entry as the screen read it, so the calls below work with the same data as a
    // card.
    auto archivo = [&](qint64 clave) {
        for (const auto& a : s->_archivos())
            if (a.clave == ClaveCaja(clave))
                return a;
        ADD_FAILURE() << "sin entrada " << clave;
        return Archivo{};
    };

    // Fuera de la carpeta, directo o por un enlace: ni el fichero ni la entrada se tocan.
    s->_borrar(archivo(kFuera), true);
    s->_borrar(archivo(kEnlace), true);
    UtilWidgets::procesar();
    EXPECT_TRUE(QFile::exists(fuera));
    // The link itself must survive too, not just the file it points to.
    EXPECT_TRUE(QFileInfo(enlace).isSymLink());
    EXPECT_TRUE(_caja->contiene(kFuera));
    EXPECT_TRUE(_caja->contiene(kEnlace));
    const QStringList rechazos = mensajes();
    // One message for each refusal; their order is not checked.
    EXPECT_EQ(rechazos.size(), 2);
    EXPECT_TRUE(rechazos.contains(
        u"No se pudo eliminar «enlace.pdf»: no está en la carpeta de descargas de la app"_s));
    EXPECT_TRUE(rechazos.contains(
        u"No se pudo eliminar «ajeno.pdf»: no está en la carpeta de descargas de la app"_s));

    // Una entrada sin fichero se quita sin borrar nada.
    s->_borrar(archivo(kRelativo), true);
    UtilWidgets::procesar();
    // This path also leaves the folder, but with no file there is nothing to protect, so the entry
    // can go without a refusal.
    EXPECT_FALSE(_caja->contiene(kRelativo));

    // Dentro, con el botón: pregunta, y "Eliminar" borra fichero y entrada.
    QToolButton* eliminar = nullptr;
    // The cards are told apart by their accessible name, because the position depends on the order
    // of the list.
    for (QWidget* t : hijos(u"tarjetaArchivo"_s))
        if (t->accessibleName() == u"manual.pdf"_s)
            eliminar = t->findChild<QToolButton*>(u"eliminar"_s);
    ASSERT_NE(eliminar, nullptr);
    eliminar->click();
    // Time for the dialog to finish appearing.
    avanzar(400ms);
    ASSERT_NE(dialogo(), nullptr);
    EXPECT_EQ(
        dialogo()->findChild<QLabel*>(u"textoBorrar"_s)->text(),
        u"«manual.pdf» se borrará de este dispositivo. Podrás volver a descargarlo cuando tengas conexión."_s);
    capturar(u"dialogo"_s);
    dialogo()->findChild<QPushButton*>(u"confirmarBorrar"_s)->click();
    // Deletion goes on after the click, so the test waits for the entry to leave the box before it
    // looks at the disk.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !_caja->contiene(kDentro); }, 3000));
    EXPECT_FALSE(QFile::exists(dentro));
    EXPECT_TRUE(mensajes().contains(u"«manual.pdf» eliminado"_s));
}

TEST_F(Pantalla, DeslizarEnCompactoYCancelarDejaLaTarjetaYElFichero)
{
    const QString ruta = fichero(u"manual.pdf"_s, "x");
    const qint64 clave = agregar({{"name", "manual.pdf"}, {"path", ruta.toStdString()}});
    OfflineScreen* s = abrir(QSize(480, 760));
    // The drag below is only meaningful in the compact layout, so the test stops if this width
    // does not give it.
    ASSERT_TRUE(s->compacto());
    // Both ways of saying no run on the same card, so the second round also proves that the first
    // left it usable.
    for (const char* salida : {"cancelar", "fuera"}) {
        auto* tarjeta = dynamic_cast<QWidget*>(hijos(u"tarjetaArchivo"_s).value(0));
        ASSERT_NE(tarjeta, nullptr);
        // Arrastre real de derecha a izquierda, más allá de un tercio del ancho.
        const QPoint desde(tarjeta->width() - 20, 40);
        QTest::mousePress(tarjeta, Qt::LeftButton, {}, desde);
        // Eleven moves, from 10 to 260 px. A third of a 480 px window is 160, so the last ones are
        // well past the threshold.
        for (int dx = 10; dx <= 260; dx += 25) {
            // Built by hand so that the event says the left button is held down; without it the
            // move would not count as a drag.
            QMouseEvent mov(QEvent::MouseMove, QPointF(desde - QPoint(dx, 0)),
                            tarjeta->mapToGlobal(QPointF(desde - QPoint(dx, 0))), Qt::NoButton,
                            Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(tarjeta, &mov);
        }
        QTest::mouseRelease(tarjeta, Qt::LeftButton, {}, desde - QPoint(260, 0));
        avanzar(400ms);
        ASSERT_NE(dialogo(), nullptr) << salida;
        capturar(u"deslizar_"_s + QString::fromLatin1(salida));
        if (qstrcmp(salida, "cancelar") == 0) {
            dialogo()->findChild<QPushButton*>(u"cancelarBorrar"_s)->click();
        } else {
            // Un clic en la barrera, lejos del diálogo.
            QWidget* barrera = dialogo()->parentWidget();
            QTest::mouseClick(barrera, Qt::LeftButton, {}, QPoint(10, 10));
        }
        // Accepts a dialog that has gone or one that is merely hidden, as the route may take a
        // moment to leave.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogo() == nullptr || !dialogo()->isVisible(); }, 3000))
            << salida;
        // Gives the card time to return to its place before the next round drags it again.
        avanzar(400ms);
        EXPECT_TRUE(QFile::exists(ruta)) << salida;
        EXPECT_TRUE(_caja->contiene(clave)) << salida;
        // Fatal, because the next round takes this card and drags it.
        ASSERT_EQ(hijos(u"tarjetaArchivo"_s).size(), 1) << salida;
    }
}

} // namespace OfflineScreenTest
