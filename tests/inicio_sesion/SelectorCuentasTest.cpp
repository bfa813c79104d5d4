// Lista de cuentas guardadas: filas, avatar, resaltado con desplazamiento y animación de la lista.

#include "Main/InicioSesion/AvatarCuenta.h"
#include "Main/InicioSesion/CuentaGuardadaTile.h"
#include "Main/InicioSesion/CuentasGuardadasDropdown.h"
#include "Main/InicioSesion/CuentasGuardadasOverlay.h"

#include "ImpresionQt.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace SelectorCuentasTest {

// Checks the saved-account picker at three levels: the texts of one row, the scrolling list of
// rows, and the layer that animates the list open and shut. The tests build the widgets, send them
// mouse events and read back accessors or pixels. Where timing matters, a fake clock is created
// before the widgets and advanced by hand, so half-finished animations can be measured. The list
// tests take their accounts from this generator, which counts from 0: cuentas(2) gives cuenta0 and
// cuenta1, with clave0 and clave1.
QList<CuentaGuardada> cuentas(int n)
{
    QList<CuentaGuardada> lista;
    for (int i = 0; i < n; ++i)
        lista.append(
            {u"cuenta%1@velmora.test"_s.arg(i), u"clave%1"_s.arg(i), u"Cuenta %1"_s.arg(i), std::nullopt});
    return lista;
}

struct CasoFila
{
    const char* caso;
    const char16_t* email;
    // A missing name and an empty or blank one are different inputs that must lead to the same
    // texts, so the optional keeps them apart.
    std::optional<const char16_t*> nombre;
    const char16_t* principal;
    const char16_t* secundario;
    const char16_t* letra;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// CasoFila. It makes a failure print the case name instead of the raw bytes of the struct.
inline void PrintTo(const CasoFila& caso, std::ostream* salida)
{
    *salida << caso.caso;
}

class TextoDeFila : public testing::TestWithParam<CasoFila>
{
};

void entrarRaton(QWidget* w)
{
    // The event carries the same point in row, window and screen coordinates. It is sent directly,
    // so the row reacts before the call returns and the real pointer does not move.
    QEnterEvent entrada(QPointF(5, 5), w->mapTo(w->window(), QPointF(5, 5)), w->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(w, &entrada);
}

void salirRaton(QWidget* w)
{
    QEvent salida(QEvent::Leave);
    QApplication::sendEvent(w, &salida);
}

} // namespace SelectorCuentasTest

using namespace SelectorCuentasTest;

TEST_P(TextoDeFila, NombreCorreoYLetra)
{
    const CasoFila& c = GetParam();
    const std::optional<QString> nombre =
        c.nombre ? std::optional<QString>(QString::fromUtf16(*c.nombre)) : std::nullopt;
    CuentaGuardadaTile fila(QString::fromUtf16(c.email), nombre, std::nullopt, false, nullptr, nullptr);
    EXPECT_EQ(fila.textoPrincipal(), QString::fromUtf16(c.principal));
    EXPECT_EQ(fila.textoSecundario(), QString::fromUtf16(c.secundario));
    EXPECT_EQ(fila.avatar()->letra(), QString::fromUtf16(c.letra));
}

// A usable name is trimmed and pushes the email to the second line: "  beatriz Gil " gives
// "beatriz Gil" and B. Without one, the email moves up and the second line stays empty. The ñ case
// needs uppercasing beyond ASCII, and with no text at all the letter falls back to "?".
INSTANTIATE_TEST_SUITE_P(
    Cuentas, TextoDeFila,
    testing::Values(CasoFila{"SinNombre", u"ana@velmora.test", std::nullopt, u"ana@velmora.test", u"", u"A"},
                    CasoFila{"NombreEnBlanco", u"ana@velmora.test", u"   ", u"ana@velmora.test", u"", u"A"},
                    CasoFila{"ConNombre", u"ana@velmora.test", u"  beatriz Gil ", u"beatriz Gil",
                             u"ana@velmora.test", u"B"},
                    CasoFila{"NombreVacioLetraNoAscii", u"ñandú@velmora.test", u"", u"ñandú@velmora.test",
                             u"", u"Ñ"},
                    CasoFila{"TodoVacio", u"", std::nullopt, u"", u"", u"?"}),
    [](const testing::TestParamInfo<CasoFila>& info) { return std::string(info.param.caso); });

TEST(AvatarDeCuenta, SinFotoCargableMuestraLaLetraYConFotoLaFoto)
{
    QTemporaryDir carpeta;
    QImage foto(200, 100, QImage::Format_RGB32);
    foto.fill(QColor(0, 90, 200));
    const QString ruta = carpeta.filePath(u"foto.png"_s);
    ASSERT_TRUE(foto.save(ruta));

    // Nothing is expected to answer at this local port, so the load fails without depending on an
    // outside network.
    AvatarCuenta roto(u"http://127.0.0.1:1/foto.png"_s, u"A"_s);
    AvatarCuenta bueno(QUrl::fromLocalFile(ruta).toString(), u"B"_s);
    bool avisado = false;
    QObject::connect(&bueno, &AvatarCuenta::cambiado, [&] { avisado = true; });
    for (int i = 0; i < 200 && !bueno.conFoto(); ++i)
        UtilWidgets::procesar(10);
    // The loop above stops as soon as the good photo is in; this extra time lets the other load
    // finish too before it is checked for having no photo.
    UtilWidgets::procesar(50);
    EXPECT_FALSE(roto.conFoto());
    ASSERT_TRUE(bueno.conFoto());
    EXPECT_TRUE(avisado);

    // Lo que se ve en el centro del círculo: la foto azul, o el tinte rojo claro con la letra.
    auto centro = [](const AvatarCuenta& a) {
        QImage imagen(40, 40, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::white);
        QPainter pintor(&imagen);
        a.pintar(pintor, QRectF(3, 3, AvatarCuenta::diametro, AvatarCuenta::diametro));
        pintor.end();
        // This pixel lies 5 px below the top of the rectangle passed to pintar, which starts at y
        // = 3.
        return imagen.pixelColor(20, 8);
    };
    const QColor conFoto = centro(bueno);
    EXPECT_GT(conFoto.blue(), 150);
    EXPECT_LT(conFoto.red(), 60);
    const QColor sinFoto = centro(roto);
    EXPECT_GT(sinFoto.red(), 230);
    // The canvas starts white, with blue at 255, so a value under 235 shows that the tint was
    // really painted.
    EXPECT_LT(sinFoto.blue(), 235);
}

TEST(ListaDeCuentas, ResaltarUnaFilaOcultaLaCentraEnLaParteVisible)
{
    RelojFalso reloj;
    CuentasGuardadasDropdown lista(320, cuentas(9), -1, nullptr, nullptr);
    UtilWidgets::mostrar(&lista);
    EXPECT_EQ(lista.tarjeta().width(), 320);
    EXPECT_EQ(lista.tarjeta().height(), CuentasGuardadasDropdown::altoMaximo);
    QScrollBar* barra = lista.lista()->verticalScrollBar();
    // Without overflow the bar could not move and the scroll checks below would mean nothing, so
    // the test stops here if nine rows fit.
    ASSERT_GT(barra->maximum(), 0);
    EXPECT_EQ(barra->value(), 0);

    const int visible = lista.lista()->viewport()->height();
    lista.actualizar(cuentas(9), 5);
    UtilWidgets::procesar();
    reloj.avanzar(100ms);
    EXPECT_GT(barra->value(), 0); // a medio camino
    reloj.avanzar(200ms);
    // The middle of row 5 is five and a half rows down, and subtracting half the view gives the
    // scroll value that centres it. If rows were 60 high and the view 300, that would be 330 - 150
    // = 180. The tolerance of 1 absorbs integer halving.
    const int centroFila = 5 * CuentaGuardadaTile::alto + CuentaGuardadaTile::alto / 2;
    EXPECT_NEAR(barra->value(), centroFila - visible / 2, 1);
    EXPECT_TRUE(lista.filas()[5]->activa());
    EXPECT_FALSE(lista.filas()[4]->activa());

    // La última no puede quedar en medio: la lista llega a su tope.
    lista.actualizar(cuentas(9), 8);
    UtilWidgets::procesar();
    reloj.avanzar(300ms);
    EXPECT_EQ(barra->value(), barra->maximum());
}

TEST(ListaDeCuentas, LasFilasSeConservanPorCorreoYUnaRatonEncimaSigueActiva)
{
    RelojFalso reloj;
    CuentasGuardadasDropdown lista(300, cuentas(3), -1, nullptr, nullptr);
    UtilWidgets::mostrar(&lista);
    const QList<CuentaGuardadaTile*> filas = lista.filas();
    ASSERT_EQ(filas.size(), 3);

    entrarRaton(filas[1]);
    reloj.avanzar(400ms);
    EXPECT_NEAR(filas[1]->valorActivo(), 1.0, 1e-3);
    EXPECT_TRUE(filas[1]->respirando());

    // The highlight passes through row 1 and on to row 2 with no clock time in between. Row 1 then
    // stays lit only because of the mouse, so two rows are at 1.0 together until the pointer
    // leaves.
    lista.actualizar(cuentas(3), 1);
    lista.actualizar(cuentas(3), 2);
    EXPECT_EQ(lista.filas(), filas); // las mismas filas, no nuevas
    reloj.avanzar(400ms);
    EXPECT_TRUE(filas[1]->activa()); // el ratón sigue encima
    EXPECT_NEAR(filas[1]->valorActivo(), 1.0, 1e-3);
    EXPECT_NEAR(filas[2]->valorActivo(), 1.0, 1e-3);

    salirRaton(filas[1]);
    reloj.avanzar(400ms);
    EXPECT_NEAR(filas[1]->valorActivo(), 0.0, 1e-3);
    EXPECT_FALSE(filas[1]->respirando());
    EXPECT_TRUE(filas[2]->respirando());
}

TEST(ListaDeCuentas, PulsarUnaFilaEligeYSuCruzQuita)
{
    RelojFalso reloj;
    QStringList elegidas, quitadas;
    // The callbacks capture both lists by reference, so the lists are declared first and outlive
    // the widget.
    CuentasGuardadasDropdown lista(
        300, cuentas(2), -1, [&](QString e, QString p) { elegidas << e + u"|"_s + p; },
        [&](QString e) { quitadas << e; });
    UtilWidgets::mostrar(&lista);
    CuentaGuardadaTile* fila = lista.filas()[1];
    UtilWidgets::clic(fila, QPoint(60, fila->height() / 2));
    EXPECT_EQ(elegidas, QStringList{u"cuenta1@velmora.test|clave1"_s});
    EXPECT_TRUE(quitadas.isEmpty());
    UtilWidgets::clic(fila, fila->zonaQuitar().center().toPoint());
    EXPECT_EQ(quitadas, QStringList{u"cuenta1@velmora.test"_s});
    // The click on the cross must not also count as choosing the row, so there is still a single
    // choice.
    EXPECT_EQ(elegidas.size(), 1);
}

TEST(ListaDeCuentas, SeAbreEn260msYSeCierraEn190ms)
{
    RelojFalso reloj;
    QWidget raiz;
    raiz.resize(500, 400);
    auto* capa = new CuentasGuardadasOverlay(300, cuentas(2), -1, nullptr, nullptr, &raiz);
    UtilWidgets::mostrar(&raiz);
    EXPECT_LT(capa->valor(), 0.05);
    // Half of the 260 ms has gone by, yet the value must already be past 0.5: the opening moves
    // faster at the start. The next 140 ms bring the total to 270, just beyond the end.
    reloj.avanzar(130ms);
    EXPECT_GT(capa->valor(), 0.5);
    EXPECT_LT(capa->valor(), 1.0);
    reloj.avanzar(140ms);
    EXPECT_NEAR(capa->valor(), 1.0, 1e-3);

    bool cerrada = false;
    // The layer and the flag go in as parameters, which are copied into the coroutine frame;
    // captures would live in the lambda object instead. The flag is set only once cerrar has
    // finished, which brackets the close between 160 and 200 ms.
    auto cerrar = [](CuentasGuardadasOverlay* c, bool* fin) -> QCoro::Task<> {
        co_await c->cerrar();
        *fin = true;
    };
    auto tarea = cerrar(capa, &cerrada);
    reloj.avanzar(160ms);
    UtilWidgets::procesar();
    EXPECT_FALSE(cerrada);
    EXPECT_GT(capa->valor(), 0.0);
    reloj.avanzar(40ms);
    UtilWidgets::procesar();
    EXPECT_TRUE(cerrada);
    EXPECT_NEAR(capa->valor(), 0.0, 1e-3);
}

// Lo que llega a la ventana (su almacén de fondo), no un repintado aparte como el de grab(): las filas
// se ven nada más abrirse, sin pasar el puntero por encima.
TEST(ListaDeCuentas, LasFilasSeVenEnLaVentanaSinPasarElPuntero)
{
    RelojFalso reloj;
    QWidget raiz;
    // With a green window behind, a row that was not painted would show up as green in the
    // screenshot.
    raiz.setAutoFillBackground(true);
    QPalette paleta = raiz.palette();
    paleta.setColor(QPalette::Window, Qt::green);
    raiz.setPalette(paleta);
    auto* capa = new CuentasGuardadasOverlay(300, cuentas(2), -1, nullptr, nullptr, &raiz);
    capa->move(20, 20);
    UtilWidgets::mostrar(&raiz, QSize(500, 400));
    reloj.avanzar(300ms);
    UtilWidgets::procesar(50);
    const QImage ventana = raiz.screen()->grabWindow(raiz.winId()).toImage();
    const auto filas = capa->findChildren<CuentaGuardadaTile*>();
    ASSERT_EQ(filas.size(), 2);
    for (CuentaGuardadaTile* fila : filas) {
        ASSERT_FALSE(fila->activa());
        // Un punto del cuerpo de la fila en reposo, lejos del avatar, del texto y de la cruz.
        const QPoint punto = fila->mapTo(&raiz, QPoint(fila->width() * 2 / 3, fila->height() / 2));
        EXPECT_EQ(ventana.pixelColor(punto).name(), u"#f7f5f4"_s) << fila->email().toStdString();
    }
}
