// Piezas de las ventanas flotantes: iniciales de la insignia, medidas del marco, cabecera.

#include "Kit/Asistente/CabeceraAsistente.h"
#include "Kit/Asistente/InsigniaAsistente.h"
#include "Kit/Asistente/MenuAccionesAsistente.h"
#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Flotantes/MarcoFlotante.h"
#include "Kit/Tokens.h"

#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include <string>

using namespace Qt::StringLiterals;

namespace PanelesFlotantesTest {

// One row of the initials table. nombre ends up as the last part of the generated test name, so
// GoogleTest needs it unique and made only of letters, digits or underscores; that is why it is
// kept apart from texto, which may hold spaces, accents or nothing.
struct CasoIniciales
{
    std::string nombre;
    QString texto;
    QString iniciales;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay in the same
// one as the struct. Without it a failing case would be reported as a dump of bytes.
void PrintTo(const CasoIniciales& c, std::ostream* salida)
{
    *salida << c.nombre;
}

class InicialesP : public testing::TestWithParam<CasoIniciales>
{
};

// Runs the event loop by hand until the condition holds or the time is up. Sockets and image loads
// report through events, so merely sleeping here would never let them arrive. The condition may be
// called many times, so it must not have effects of its own.
bool esperarHasta(const std::function<bool()>& condicion, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    // The condition is tried before any event is processed: if it already holds, the function
    // returns without touching the event loop.
    while (!condicion() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a condition fulfilled by the last batch of events counts even if the
    // time ran out meanwhile.
    return condicion();
}

} // namespace PanelesFlotantesTest

using namespace PanelesFlotantesTest;

TEST_P(InicialesP, Iniciales)
{
    EXPECT_EQ(InsigniaAsistente::iniciales(GetParam().texto), GetParam().iniciales);
}

// "Grupo de Mantenimiento" skips "de" and gives GM, while a single word such as "Hospital" lends
// its first two letters. The two rules combine in "e-mail": the hyphen splits it, "e" is dropped
// as a particle and "mail" alone gives MA. "Y Compañía" shows that particles are recognised in
// capitals too, and "de la" is left with nothing.
INSTANTIATE_TEST_SUITE_P(Nombres, InicialesP,
                         testing::Values(CasoIniciales{"DosPalabras", u"Grupo de Mantenimiento"_s, u"GM"_s},
                                         CasoIniciales{"ConParticulas", u"María del Carmen"_s, u"MC"_s},
                                         CasoIniciales{"UnaPalabra", u"Hospital"_s, u"HO"_s},
                                         CasoIniciales{"UnaLetra", u"A"_s, u"A"_s},
                                         CasoIniciales{"SoloParticulas", u"de la"_s, QString()},
                                         CasoIniciales{"Guion", u"norte-sur"_s, u"NS"_s},
                                         CasoIniciales{"ParticulaE", u"e-mail"_s, u"MA"_s},
                                         CasoIniciales{"Vacio", QString(), QString()},
                                         CasoIniciales{"SeparadoresMezclados", u"  los_pinos/del.sur  "_s,
                                                       u"PS"_s},
                                         CasoIniciales{"ParticulaEnMayusculas", u"Y Compañía"_s, u"CO"_s},
                                         CasoIniciales{"Acentos", u"ñandú árbol"_s, u"ÑÁ"_s}),
                         [](const testing::TestParamInfo<CasoIniciales>& info) { return info.param.nombre; });

TEST(MarcoFlotante, TamanoExplicitoSeRecortaAlAltoUtil)
{
    // The height asked for, 860, does not fit: 800 less the 24 and 10 of the safe area is 766, and
    // less 32 above and below is 702. The width of 640 does fit in 1280 − 64 and is kept.
    const auto m = MarcoFlotante::medir(QSizeF(1280, 800), QMarginsF(0, 24, 0, 10), false, QSizeF(640, 860));
    EXPECT_DOUBLE_EQ(m.ventana.width(), 640);
    EXPECT_DOUBLE_EQ(m.ventana.height(), 800 - 24 - 10 - 64);
    EXPECT_DOUBLE_EQ(m.margen, 32);
    EXPECT_DOUBLE_EQ(m.radio, 26);
    // Centrada dentro de la zona segura.
    EXPECT_DOUBLE_EQ(m.ventana.center().x(), 640);
    // The uneven safe margins move the centre down to 24 + 766 / 2 = 407, instead of the 400 of
    // the whole canvas.
    EXPECT_DOUBLE_EQ(m.ventana.center().y(), 24 + (800 - 34) / 2.0);
}

// La sombra del marco se pinta una vez y se guarda; lo que se ve alrededor de la ventana es lo mismo que
// pintarla directamente sobre el fondo, también después de cambiar de tamaño. Lo mismo salvo el redondeo:
// guardada, cada una de sus capas (de alfa 2 o 3 de 255) se redondea en la imagen y no sobre el fondo, y
// eso deja hasta 4 niveles de diferencia.
TEST(MarcoFlotante, LaSombraEsLaDePintarlaDirectamenteTambienTrasCambiarDeTamano)
{
    const QColor gris(224, 224, 224);
    QWidget fondo;
    fondo.setAutoFillBackground(true);
    QPalette paleta = fondo.palette();
    paleta.setColor(QPalette::Window, gris);
    fondo.setPalette(paleta);
    auto* contenido = new QWidget;
    // Sin tamaño propio: la ventana crece y mengua con el fondo.
    auto* marco = new MarcoFlotante(contenido, true, std::nullopt, &fondo);
    UtilWidgets::mostrar(&fondo, QSize(900, 700));
    // The first size comes back at the end, with a smaller one in between, so a stored shadow left
    // over from another size would show up when growing as well as when shrinking.
    for (const QSize tam : {QSize(1000, 760), QSize(820, 600), QSize(1000, 760)}) {
        fondo.resize(tam);
        // No layout ties the frame to the background, so it is given the new rectangle here,
        // before the events are processed and the geometry of the content is read.
        marco->setGeometry(fondo.rect());
        UtilWidgets::procesar();
        const QRect ventana = contenido->geometry();
        const QImage visto = fondo.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage esperado(visto.size(), QImage::Format_RGB32);
        // The painter takes its scale from the image, so this ratio must match that of the capture
        // for the same logical coordinates to land on the same pixels.
        esperado.setDevicePixelRatio(visto.devicePixelRatio());
        esperado.fill(gris);
        {
            QPainter p(&esperado);
            // The radius is read back from the frame instead of being written here, because medir
            // chooses it according to the space available.
            EfectoShell::pintarSombra(p, QRectF(ventana), marco->medidas().radio,
                                      {QColor::fromRgba(Tokens::sombraFlotante), QPointF(0, 18), 48, 0});
        }
        // Fuera de la ventana (y del borde suavizado de sus esquinas), solo sombra sobre el fondo.
        const QRect alrededor = ventana.adjusted(-70, -70, 70, 90) & fondo.rect();
        // alrededor was clipped to the background, which keeps the pixel reads below inside the
        // images even where the window comes closer than 70 to an edge.
        const QRegion soloSombra = QRegion(alrededor) - QRegion(ventana.adjusted(-1, -1, 1, 1));
        int distintos = 0;
        int maxima = 0;
        for (const QRect& r : soloSombra)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QRgb a = visto.pixel(x, y), b = esperado.pixel(x, y);
                    // The worst of the three channels decides, so a shift in a single colour is
                    // not diluted by the other two.
                    const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                            std::abs(qBlue(a) - qBlue(b))});
                    maxima = std::max(maxima, d);
                    // Adds one when the comparison is true: a difference of 4 still passes and one
                    // of 5 counts. maxima only serves the failure message, to tell a rounding slip
                    // from a misplaced shadow.
                    distintos += d > 4;
                }
        EXPECT_EQ(distintos, 0) << "con " << tam.width() << " × " << tam.height() << ", hasta " << maxima;
        // Y hay sombra: debajo de la ventana el fondo se oscurece.
        EXPECT_LT(qRed(visto.pixel(ventana.center().x(), ventana.bottom() + 20)), gris.red() - 8);
    }
}

TEST(MarcoFlotante, PantallaEstrechaUsaMargenYRadioMenores)
{
    // Below 700 wide the margin drops to 10, so the width is 690 − 2 × 10 = 670. The height loses
    // 40, not 20, so it cannot be worked out from margen.
    const auto ancha = MarcoFlotante::medir(QSizeF(690, 900), QMarginsF(), false, std::nullopt);
    EXPECT_DOUBLE_EQ(ancha.margen, 10);
    EXPECT_DOUBLE_EQ(ancha.radio, 20);
    EXPECT_DOUBLE_EQ(ancha.ventana.width(), 670);
    EXPECT_DOUBLE_EQ(ancha.ventana.height(), 860);
    // Here the space is not what limits the window: with margins of 32 there would be room for
    // 1536 × 936, and yet it stays at 820 × 880.
    const auto estrecha = MarcoFlotante::medir(QSizeF(1600, 1000), QMarginsF(), true, std::nullopt);
    EXPECT_DOUBLE_EQ(estrecha.ventana.width(), 820);
    EXPECT_DOUBLE_EQ(estrecha.ventana.height(), 880);
    // 700 exactos ya no es estrecha.
    EXPECT_DOUBLE_EQ(MarcoFlotante::medir(QSizeF(700, 900), QMarginsF(), false, std::nullopt).margen, 32);
}

TEST(InsigniaAsistente, ContenidoSegunLoQueHay)
{
    InsigniaAsistente conNombre(u"Grupo Norte"_s, QColor(0xBE2918), 0.5, Iconos::carpeta);
    EXPECT_EQ(conNombre.contenido(), InsigniaAsistente::Contenido::Iniciales);
    // A name made only of particles yields no initials, and the badge then falls back on the icon.
    InsigniaAsistente sinIniciales(u"de la"_s, QColor(0xBE2918), 0, Iconos::carpeta);
    EXPECT_EQ(sinIniciales.contenido(), InsigniaAsistente::Contenido::Icono);
    QImage imagen(10, 10, QImage::Format_ARGB32);
    imagen.fill(Qt::blue);
    // "Grupo" would give initials, so this also fixes the precedence: an image already in memory
    // wins over the name, and does so from construction, with no events processed.
    InsigniaAsistente conImagen(u"Grupo"_s, QColor(0xBE2918), 0, Iconos::carpeta, std::nullopt, imagen);
    EXPECT_EQ(conImagen.contenido(), InsigniaAsistente::Contenido::Imagen);
}

TEST(InsigniaAsistente, UnaImagenQueNoCargaMuestraElIconoPleno)
{
    // Un puerto cerrado de la máquina: la conexión se rechaza en el acto.
    InsigniaAsistente insignia(u"Grupo Norte"_s, QColor(0xBE2918), 0, Iconos::carpeta,
                               u"http://127.0.0.1:1/logo.png"_s);
    // The name does have initials, yet a failed address ends in IconoPleno and not in them. The
    // refusal arrives through the event loop, hence the wait.
    EXPECT_TRUE(
        esperarHasta([&] { return insignia.contenido() == InsigniaAsistente::Contenido::IconoPleno; }));
}

TEST(InsigniaAsistente, SoloCuentaLaCargaDeLaUltimaDireccion)
{
    // Servidor que acepta conexiones y nunca contesta: sus cargas siguen en curso hasta cerrarlas.
    QTcpServer mudo;
    // Port 0 lets the system pick a free one, which enMudo later reads with serverPort(). If
    // listening failed, the waits below could only time out, so the test stops here.
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost, 0));
    QList<QTcpSocket*> abiertas;
    // The sockets are children of the server, so the list only borrows them and they stay valid
    // while mudo lives.
    QObject::connect(&mudo, &QTcpServer::newConnection, [&] {
        while (auto* s = mudo.nextPendingConnection())
            abiertas.append(s);
    });
    // Same server but a different path, so that the badge sees a.png and b.png as two addresses.
    const auto enMudo = [&](const char* nombre) {
        return u"http://127.0.0.1:%1/%2"_s.arg(mudo.serverPort()).arg(QString::fromLatin1(nombre));
    };
    InsigniaAsistente insignia(u"Grupo Norte"_s, QColor(0xBE2918), 0, Iconos::carpeta, enMudo("a.png"));
    // Waiting for the connection proves that the load is under way; otherwise Ninguno could just
    // mean that it had not begun.
    ASSERT_TRUE(esperarHasta([&] { return abiertas.size() == 1; }));
    EXPECT_EQ(insignia.contenido(), InsigniaAsistente::Contenido::Ninguno);

    // Otra dirección mientras la primera carga: se sigue esperando, sin pasar por el fallo.
    insignia.actualizar(u"Grupo Norte"_s, QColor(0xBE2918), 0, Iconos::carpeta, enMudo("b.png"));
    // Sockets are never removed from the list, so a count of 2 means that the new address opened
    // its own connection, whatever became of the first.
    ASSERT_TRUE(esperarHasta([&] { return abiertas.size() == 2; }));
    EXPECT_EQ(insignia.contenido(), InsigniaAsistente::Contenido::Ninguno);

    QTemporaryDir carpeta;
    QImage logo(8, 8, QImage::Format_ARGB32);
    logo.fill(Qt::blue);
    const QString ruta = carpeta.filePath(u"logo.png"_s);
    // The file must be on disk before the badge is given its address, and it lasts until carpeta
    // is destroyed at the end of the test.
    ASSERT_TRUE(logo.save(ruta));
    insignia.actualizar(u"Grupo Norte"_s, QColor(0xBE2918), 0, Iconos::carpeta,
                        QUrl::fromLocalFile(ruta).toString());
    ASSERT_TRUE(esperarHasta([&] { return insignia.contenido() == InsigniaAsistente::Contenido::Imagen; }));

    // Las cargas anteriores fallan tarde y ya no cambian nada.
    for (auto* s : abiertas)
        s->abort();
    // A condition that never holds turns the helper into 200 ms of processing events, time for the
    // aborted loads to report. The result is bound to be false and is ignored.
    esperarHasta([] { return false; }, 200);
    EXPECT_EQ(insignia.contenido(), InsigniaAsistente::Contenido::Imagen);
}

TEST(InsigniaAsistente, ElProgresoSeAcota)
{
    // 1.2 is shown as 1.0. The value is read right after construction, with no events processed in
    // between.
    InsigniaAsistente lleno(u"A"_s, QColor(0xBE2918), 1.2, Iconos::carpeta);
    EXPECT_DOUBLE_EQ(lleno.progresoMostrado(), 1.0);
    InsigniaAsistente vacio(u"A"_s, QColor(0xBE2918), 0, Iconos::carpeta);
    EXPECT_DOUBLE_EQ(vacio.progresoMostrado(), 0.0);
}

TEST(CabeceraAsistente, LineaDeProgreso)
{
    // No progress and zero progress both draw a line of width 0; only progreso() tells them apart,
    // which is why both cases check it.
    CabeceraAsistente sin(nullptr, u"Nuevo grupo"_s, u"Completa los pasos"_s, {}, {}, std::nullopt);
    sin.resize(600, 80);
    EXPECT_FALSE(sin.progreso().has_value());
    EXPECT_DOUBLE_EQ(sin.anchoLineaProgreso(), 0);

    CabeceraAsistente cero(nullptr, u"Nuevo grupo"_s, QString(), {}, {}, 0.0);
    cero.resize(600, 80);
    ASSERT_TRUE(cero.progreso().has_value());
    EXPECT_DOUBLE_EQ(cero.anchoLineaProgreso(), 0);

    CabeceraAsistente mitad(nullptr, u"Editar grupo"_s, QString(), {}, {}, 0.5);
    mitad.resize(600, 80);
    // Half of the 600 given by resize; without a fixed width there would be no figure to compare
    // with.
    EXPECT_DOUBLE_EQ(mitad.anchoLineaProgreso(), 300);
}

// Abierto junto al borde derecho o al de abajo de la ventana, el menú se corre hacia dentro; donde cabe, su
// esquina queda bajo la del botón.
TEST(MenuAccionesAsistente, ElMenuNoSaleDeLaVentana)
{
    struct Caso
    {
        const char* nombre;
        QPoint boton;
        bool cabeDondeSeAbre;
    };
    // In a window of 600 × 480 the last two buttons lie 40 from the right edge and 40 from the
    // bottom, so each case forces a shift along one axis only.
    const Caso casos[] = {{"en medio", QPoint(100, 60), true},
                          {"junto al borde derecho", QPoint(560, 60), false},
                          {"junto al borde de abajo", QPoint(100, 440), false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QWidget ventana;
        // Placed away from the corner of the screen, so that window coordinates and global ones
        // differ and confusing them would show.
        ventana.setGeometry(200, 150, 600, 480);
        auto* boton = new MenuAccionesAsistente(
            [] {
                return std::vector<MenuEmergenteShell::Opcion>{
                    {u"eliminar"_s, itemMenuAsistente(Iconos::cerrar, u"Eliminar grupo"_s, QColor(0xD94C3B))},
                    {u"baja"_s, itemMenuAsistente(Iconos::salir, u"Dar de baja"_s, QColor(0x555555))}};
            },
            [](const QString&) {}, &ventana);
        boton->move(c.boton);
        ventana.show();
        MenuEmergenteShell* menu = boton->abrirMenu();
        ASSERT_NE(menu, nullptr);
        // La tarjeta es la caja de sus filas, con sus márgenes de arriba y abajo.
        const QRectF filas = menu->rectFila(0).united(menu->rectFila(int(menu->opciones().size()) - 1));
        // The rows are in the menu's coordinates; adding its position takes the card to global
        // ones, the same as those of the window's geometry and of the button's corner.
        const QRect tarjeta = filas.adjusted(0, -6, 0, 6).toRect().translated(menu->pos());
        EXPECT_TRUE(ventana.geometry().contains(tarjeta))
            << tarjeta.x() << "," << tarjeta.y() << " " << tarjeta.width() << "×" << tarjeta.height();
        const QPoint bajoBoton = boton->mapToGlobal(QPoint(0, boton->height()));
        // One comparison serves both outcomes: where the menu fits, the corners must coincide
        // exactly, and where it does not, they must differ.
        EXPECT_EQ(tarjeta.topLeft() == bajoBoton, c.cabeDondeSeAbre);
        // Closed before the button and the window are destroyed at the end of this pass.
        menu->close();
    }
}

TEST(MenuAccionesAsistente, ElegirUnaEntradaLlamaConSuValor)
{
    // Declared before the menu because the callback writes to it by reference, so it has to
    // outlive the menu.
    QString elegido;
    MenuAccionesAsistente menu(
        [] {
            return std::vector<MenuEmergenteShell::Opcion>{
                {u"eliminar"_s, itemMenuAsistente(Iconos::cerrar, u"Eliminar grupo"_s, QColor(0xD94C3B))},
                {u"baja"_s, itemMenuAsistente(Iconos::salir, u"Dar de baja"_s, QColor(0x555555))}};
        },
        [&](const QString& valor) { elegido = valor; });
    menu.show();
    MenuEmergenteShell* emergente = menu.abrirMenu();
    ASSERT_NE(emergente, nullptr);
    // Stops the test if there are not two entries, since index 1 is used right after.
    ASSERT_EQ(emergente->opciones().size(), 2u);
    EXPECT_EQ(emergente->opciones()[1].contenido.texto, u"Dar de baja"_s);
    emergente->elegirFila(1);
    // Gives the callback a chance to arrive if it is delivered through the event loop.
    QApplication::processEvents();
    // What arrives is the entry's value, not its visible text "Dar de baja".
    EXPECT_EQ(elegido, u"baja"_s);
}
