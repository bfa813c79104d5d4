// El diálogo de recorte: las cuentas como tablas (las proporciones, el asa bajo un punto con la tolerancia,
// el arrastre con el mínimo, las esquinas y los bordes con la proporción bloqueada y el movimiento que se
// saldría del medio) y el diálogo de verdad: lo que da "Recortar", las fichas resaltadas, el estado fallido
// con solo "Cancelar", sin casilla para un elemento en un hueco, el marco arrastrado con el ratón, la
// medida de una imagen y de un SVG servidos por un servidor local y el repintado solo cuando cambia.

#include "ServidorFijoPrueba.h"

#include "Editor/Medios/ImagenesDiagrama.h"
#include "Editor/Medios/RecorteGeometria.h"
#include "Editor/Medios/RecorteImagenDialogo.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <QCoroTask>

using namespace Qt::StringLiterals;
using namespace Recorte;

namespace RecorteTest {

constexpr double eps = 1e-9;

void esperaMarco(const MarcoFracciones& real, const MarcoFracciones& esperado, const char* caso)
{
    EXPECT_NEAR(real.izquierda, esperado.izquierda, 1e-6) << caso;
    EXPECT_NEAR(real.arriba, esperado.arriba, 1e-6) << caso;
    EXPECT_NEAR(real.derecha, esperado.derecha, 1e-6) << caso;
    EXPECT_NEAR(real.abajo, esperado.abajo, 1e-6) << caso;
}

QByteArray png(int ancho, int alto)
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    imagen.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    imagen.save(&b, "PNG");
    return bytes;
}

EntradasRecorte entradas(std::optional<RecorteImagen> recorte = std::nullopt, bool permitir = true,
                         double elemento = 2.0)
{
    return {recorte, permitir, u"http://127.0.0.1:9/medio.png"_s, elemento};
}

} // namespace RecorteTest

using namespace RecorteTest;

TEST(GeometriaRecorte, ProporcionesOfrecidasEnSuOrden)
{
    const auto p = proporcionesOfrecidas(1.5);
    ASSERT_EQ(p.size(), 7);
    const QStringList etiquetas{u"Libre"_s,           u"1:1"_s, u"4:3"_s, u"3:4"_s, u"16:9"_s, u"9:16"_s,
                                u"Como el elemento"_s};
    for (int i = 0; i < p.size(); ++i)
        EXPECT_EQ(p[i].etiqueta, etiquetas[i]);
    EXPECT_FALSE(p[0].proporcion);
    EXPECT_NEAR(*p[4].proporcion, 16.0 / 9.0, eps);
    EXPECT_NEAR(*p[6].proporcion, 1.5, eps);
}

TEST(GeometriaRecorte, MarcoConProporcion)
{
    struct Caso
    {
        const char* nombre;
        MarcoFracciones desde;
        double proporcion, medio;
        MarcoFracciones esperado;
    };
    const Caso casos[] = {
        // 1600 × 900 entero a 1:1: 900 de ancho centrado.
        {"1:1 en 16:9", {}, 1.0, 16.0 / 9.0, {0.21875, 0, 0.78125, 1}},
        {"16:9 en 16:9 vuelve al entero", {0.21875, 0, 0.78125, 1}, 16.0 / 9.0, 16.0 / 9.0, {0, 0, 1, 1}},
        // 900 × 1600 a 16:9: todo el ancho y 0,31640625 de alto, centrado en el centro anterior.
        {"16:9 en 9:16", {}, 16.0 / 9.0, 9.0 / 16.0, {0, 0.341796875, 1, 0.658203125}},
        // El centro de un marco pegado arriba deja el nuevo metido en el medio.
        {"centrado y metido en el medio", {0, 0, 0.2, 0.2}, 16.0 / 9.0, 9.0 / 16.0, {0, 0, 1, 0.31640625}},
    };
    for (const Caso& c : casos)
        esperaMarco(marcoConProporcion(c.desde, c.proporcion, c.medio), c.esperado, c.nombre);
}

TEST(GeometriaRecorte, AsaEnUnPunto)
{
    // Marco de 100 a 300 × 100 a 200 en un medio mostrado de 400 × 400.
    const MarcoFracciones m{0.25, 0.25, 0.75, 0.5};
    const QSizeF tam(400, 400);
    struct Caso
    {
        QPointF punto;
        Asa esperada;
    };
    const Caso casos[] = {
        {{90, 90}, Asa::izqArr},   // 10 fuera de la esquina de arriba a la izquierda
        {{313, 87}, Asa::derArr},  // dentro de la tolerancia de los dos bordes
        {{314, 86}, Asa::ninguna}, // en la tolerancia justa de los dos: fuera de ambos tramos
        {{87, 213}, Asa::izqAba},
        {{310, 210}, Asa::derAba},
        {{100, 150}, Asa::izq},
        {{314, 150}, Asa::der},
        {{315, 150}, Asa::ninguna}, // uno más allá de la tolerancia
        {{200, 100}, Asa::arr},
        {{200, 205}, Asa::aba},
        {{200, 150}, Asa::mover}, // dentro, a más de 14 de todo borde
        {{50, 50}, Asa::ninguna},
        {{100, 80}, Asa::ninguna}, // sobre la recta del borde izquierdo pero 20 por encima
    };
    for (const Caso& c : casos)
        EXPECT_EQ(asaEn(m, tam, c.punto), c.esperada) << c.punto.x() << "," << c.punto.y();
}

TEST(GeometriaRecorte, CursoresDeLasAsas)
{
    EXPECT_EQ(cursorDe(Asa::mover), Qt::SizeAllCursor);
    EXPECT_EQ(cursorDe(Asa::izq), Qt::SizeHorCursor);
    EXPECT_EQ(cursorDe(Asa::aba), Qt::SizeVerCursor);
    EXPECT_EQ(cursorDe(Asa::izqArr), Qt::SizeFDiagCursor);
    EXPECT_EQ(cursorDe(Asa::derAba), Qt::SizeFDiagCursor);
    EXPECT_EQ(cursorDe(Asa::derArr), Qt::SizeBDiagCursor);
    EXPECT_EQ(cursorDe(Asa::ninguna), Qt::ArrowCursor);
}

TEST(GeometriaRecorte, ArrastreLibre)
{
    struct Caso
    {
        const char* nombre;
        Asa asa;
        MarcoFracciones desde;
        double dx, dy;
        MarcoFracciones esperado;
    };
    const MarcoFracciones m{0.2, 0.2, 0.6, 0.6};
    const Caso casos[] = {
        {"mover", Asa::mover, m, 0.1, -0.05, {0.3, 0.15, 0.7, 0.55}},
        {"mover contra el borde", Asa::mover, m, 0.9, -0.9, {0.6, 0, 1, 0.4}},
        {"izquierda más allá de la derecha", Asa::izq, m, 0.9, 0, {0.56, 0.2, 0.6, 0.6}},
        {"derecha más allá de la izquierda", Asa::der, m, -0.9, 0, {0.2, 0.2, 0.24, 0.6}},
        {"arriba fuera del medio", Asa::arr, m, 0, -0.5, {0.2, 0, 0.6, 0.6}},
        {"abajo más allá de arriba", Asa::aba, m, 0, -0.7, {0.2, 0.2, 0.6, 0.24}},
        {"esquina de abajo a la derecha", Asa::derAba, m, 0.1, 0.2, {0.2, 0.2, 0.7, 0.8}},
    };
    for (const Caso& c : casos) {
        const auto r = arrastrar(c.asa, c.desde, c.dx, c.dy, std::nullopt);
        ASSERT_TRUE(r) << c.nombre;
        esperaMarco(*r, c.esperado, c.nombre);
    }
    EXPECT_FALSE(arrastrar(Asa::ninguna, m, 0.1, 0.1, std::nullopt));
}

TEST(GeometriaRecorte, ArrastreConProporcionBloqueada)
{
    // 1:1 en un medio cuadrado: bloqueo 1.
    const MarcoFracciones m{0.3, 0.3, 0.7, 0.7};
    // La esquina de arriba a la izquierda hacia fuera: sigue cuadrado y anclado abajo.
    auto r = arrastrar(Asa::izqArr, m, -0.1, -0.05, 1.0);
    ASSERT_TRUE(r);
    esperaMarco(*r, {0.2, 0.2, 0.7, 0.7}, "esquina");
    // Tanto que el cuadrado pasaría del borde de arriba: se ignora.
    EXPECT_FALSE(arrastrar(Asa::izqArr, {0.5, 0.2, 0.9, 0.6}, -0.5, 0, 1.0));
    // Solo el borde de abajo: el ancho sigue al alto, centrado en el centro de partida.
    r = arrastrar(Asa::aba, m, 0, 0.1, 1.0);
    ASSERT_TRUE(r);
    esperaMarco(*r, {0.25, 0.3, 0.75, 0.8}, "borde de abajo");
    // Solo el borde derecho: el alto sigue al ancho, centrado en vertical.
    r = arrastrar(Asa::der, m, 0.1, 0, 1.0);
    ASSERT_TRUE(r);
    esperaMarco(*r, {0.3, 0.25, 0.8, 0.75}, "borde derecho");
    // Con bloqueo 2 (16:9 sobre un medio de proporción 8:9): el alto es la mitad del ancho.
    r = arrastrar(Asa::derAba, {0, 0, 0.5, 0.25}, 0.1, 0, 2.0);
    ASSERT_TRUE(r);
    esperaMarco(*r, {0, 0, 0.6, 0.3}, "bloqueo 2");
    // Mover no cambia el tamaño aunque esté bloqueado.
    r = arrastrar(Asa::mover, m, 0.5, 0.5, 1.0);
    ASSERT_TRUE(r);
    esperaMarco(*r, {0.6, 0.6, 1, 1}, "mover bloqueado");
}

TEST(GeometriaRecorte, AplicarConLaReglaDelMilesimo)
{
    EXPECT_FALSE(recorteDe({0.0005, 0.0009, 0.9995, 0.9991}, 1.5));
    const auto r = recorteDe({0.0011, 0, 1, 1}, 1.5);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->izquierda(), 0.0011, eps);
    EXPECT_NEAR(r->proporcion(), 1.5, eps);
    const auto otro = recorteDe({0.2, 0.1, 0.8, 0.6}, 2.0);
    ASSERT_TRUE(otro);
    EXPECT_NEAR(otro->proporcionRecorte(), 2.0 * 0.6 / 0.5, eps);
}

TEST(DialogoRecorte, SinRecorteMarcoEnteroLibreYRecortarSinCambiosDaNinguno)
{
    DialogoRecorte d(ContextoDialogoEditor(), entradas(), false);
    d.fijarProporcion(16.0 / 9.0);
    EXPECT_FALSE(d.fallido());
    esperaMarco(d.marco(), {0, 0, 1, 1}, "entero");
    const QList<bool> resaltadas = d.resaltadas();
    ASSERT_EQ(resaltadas.size(), 7);
    EXPECT_TRUE(resaltadas[0]);
    EXPECT_EQ(resaltadas.count(true), 1);
    EXPECT_TRUE(d.recortar()->isEnabled());
    const ResultadoRecorte r = d.resultado();
    EXPECT_FALSE(r.recorte);
    EXPECT_TRUE(r.ajustarMarco);
}

TEST(DialogoRecorte, FichasResaltadasYTodo)
{
    // "Como el elemento" es 16:9: al elegir 16:9 se resaltan dos fichas.
    DialogoRecorte d(ContextoDialogoEditor(), entradas(std::nullopt, true, 16.0 / 9.0), false);
    d.fijarProporcion(16.0 / 9.0);
    d.elegirProporcion(1.0);
    esperaMarco(d.marco(), {0.21875, 0, 0.78125, 1}, "1:1");
    EXPECT_EQ(d.resaltadas(), (QList<bool>{false, true, false, false, false, false, false}));
    d.fichas()[4]->click(); // "16:9"
    esperaMarco(d.marco(), {0, 0, 1, 1}, "16:9");
    EXPECT_EQ(d.resaltadas(), (QList<bool>{false, false, false, false, true, false, true}));
    d.elegirProporcion(0.75);
    d.botonTodo()->click();
    EXPECT_FALSE(d.elegida());
    esperaMarco(d.marco(), {0, 0, 1, 1}, "todo");
    EXPECT_TRUE(d.resaltadas()[0]);
    // Recortado a 3:4 el resultado lleva la proporción del medio.
    d.elegirProporcion(0.75);
    const auto r = d.resultado();
    ASSERT_TRUE(r.recorte);
    EXPECT_NEAR(r.recorte->proporcion(), 16.0 / 9.0, eps);
    EXPECT_NEAR(r.recorte->proporcionRecorte(), 0.75, 1e-9);
}

TEST(DialogoRecorte, AnchoYAltoDelAreaSegunLaVentana)
{
    struct Caso
    {
        QSize ventana;
        int alto;
        double ancho;
    };
    const Caso casos[] = {{{1600, 1000}, 440, 724}, {{700, 600}, 280, 648}, {{300, 420}, 160, 264}};
    for (const Caso& k : casos) {
        EntradasRecorte e = entradas();
        e.ventana = k.ventana;
        DialogoRecorte d(ContextoDialogoEditor(), e, false);
        EXPECT_EQ(d.areaMedio()->height(), k.alto) << k.ventana.width();
        EXPECT_DOUBLE_EQ(static_cast<MarcoDialogoEditor*>(d.marcoDialogo())->opciones().anchoMaximo, k.ancho)
            << k.ventana.width();
        EXPECT_EQ(static_cast<MarcoDialogoEditor*>(d.marcoDialogo())->opciones().titulo, u"Recortar"_s);
    }
}

TEST(DialogoRecorte, FallidoSoloCancelar)
{
    DialogoRecorte d(ContextoDialogoEditor(), entradas(), false);
    d.fijarProporcion(std::nullopt);
    EXPECT_TRUE(d.fallido());
    EXPECT_FALSE(d.mensajeFallo()->isHidden());
    EXPECT_EQ(d.mensajeFallo()->text(), u"No se ha podido abrir el archivo."_s);
    EXPECT_FALSE(d.recortar()->isEnabled());
    EXPECT_FALSE(d.botonTodo()->isEnabled());
    for (QAbstractButton* f : d.fichas())
        EXPECT_FALSE(f->isEnabled());
    EXPECT_TRUE(d.cancelar()->isEnabled());
    // Las fichas no hacen nada sin proporción.
    d.elegirProporcion(1.0);
    EXPECT_FALSE(d.elegida());
    esperaMarco(d.marco(), {0, 0, 1, 1}, "sin cambios");
}

TEST(DialogoRecorte, UnRecorteGuardadoTraeSuProporcion)
{
    const RecorteImagen guardado(0.1, 0.2, 0.6, 0.7, 1.25);
    DialogoRecorte d(ContextoDialogoEditor(), entradas(guardado), false);
    EXPECT_FALSE(d.fallido());
    ASSERT_TRUE(d.proporcion());
    EXPECT_NEAR(*d.proporcion(), 1.25, eps);
    esperaMarco(d.marco(), {0.1, 0.2, 0.6, 0.7}, "guardado");
    // Una medida fallida no lo deja fallido: trabaja con la guardada.
    d.fijarProporcion(std::nullopt);
    EXPECT_FALSE(d.fallido());
    EXPECT_TRUE(d.recortar()->isEnabled());
}

TEST(DialogoRecorte, EnUnHuecoSinCasillaNiAjuste)
{
    DialogoRecorte d(ContextoDialogoEditor(), entradas(std::nullopt, false), false);
    d.fijarProporcion(1.0);
    EXPECT_EQ(d.casilla(), nullptr);
    d.elegirProporcion(16.0 / 9.0);
    const auto r = d.resultado();
    EXPECT_TRUE(r.recorte);
    EXPECT_FALSE(r.ajustarMarco);

    DialogoRecorte conCasilla(ContextoDialogoEditor(), entradas(), false);
    conCasilla.fijarProporcion(1.0);
    ASSERT_NE(conCasilla.casilla(), nullptr);
    EXPECT_EQ(conCasilla.casilla()->text(), u"Ajustar el alto del elemento a la forma del recorte"_s);
    conCasilla.casilla()->click();
    EXPECT_FALSE(conCasilla.resultado().ajustarMarco);
}

TEST(DialogoRecorte, ArrastrarConElRatonYRepintarSoloAlCambiar)
{
    DialogoRecorte d(ContextoDialogoEditor(), entradas(), false);
    d.resize(700, 700);
    d.fijarProporcion(1.0);
    d.show();
    QCoreApplication::processEvents();
    MarcoRecorte* marco = d.marcoRecorte();
    ASSERT_GT(marco->width(), 100);
    const int w = marco->width();
    const int h = marco->height();
    // Sin cambios, fijar el mismo marco no repinta.
    const int antes = marco->repintados();
    marco->fijar(d.marco(), std::nullopt);
    EXPECT_EQ(marco->repintados(), antes);
    // La esquina de arriba a la izquierda, un cuarto hacia dentro.
    QTest::mousePress(marco, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(marco->asaArrastrada(), Asa::izqArr);
    QMouseEvent mover(QEvent::MouseMove, QPointF(2 + w / 4.0, 2 + h / 4.0), marco->mapToGlobal(QPointF(2, 2)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(marco, &mover);
    QTest::mouseRelease(marco, Qt::LeftButton, {}, QPoint(2 + w / 4, 2 + h / 4));
    EXPECT_EQ(marco->asaArrastrada(), Asa::ninguna);
    EXPECT_NEAR(d.marco().izquierda, 0.25, 0.01);
    EXPECT_NEAR(d.marco().arriba, 0.25, 0.01);
    EXPECT_NEAR(d.marco().derecha, 1, eps);
    // Pulsar lejos del marco no arrastra nada.
    QTest::mousePress(marco, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(marco->asaArrastrada(), Asa::ninguna);
    QTest::mouseRelease(marco, Qt::LeftButton, {}, QPoint(3, 3));
}

TEST(ProporcionMedio, ImagenSvgYFallo)
{
    ServidorFijoPrueba servidor;
    servidor.responder(200, png(160, 90), "image/png");
    const QString base = servidor.url().toString();
    auto medida = QCoro::waitFor(proporcionMedio(base + u"/foto-recorte.png"_s));
    ASSERT_TRUE(medida);
    EXPECT_NEAR(*medida, 160.0 / 90.0, eps);

    servidor.responder(200, "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='100'/>",
                       "image/svg+xml");
    medida = QCoro::waitFor(proporcionMedio(base + u"/dibujo-recorte.svg"_s));
    ASSERT_TRUE(medida);
    EXPECT_NEAR(*medida, 3.0, eps);

    servidor.responder(404, "no", "text/plain");
    EXPECT_FALSE(QCoro::waitFor(proporcionMedio(base + u"/falta-recorte.png"_s)));
    // Lo que no es un vídeo no da tamaño de vídeo, y un esquema local nunca se abre.
    EXPECT_FALSE(QCoro::waitFor(proporcionMedio(base + u"/no-es-video.mp4"_s)));
    EXPECT_FALSE(
        ImagenesDiagrama::_tamanoVideoRed(u"file:///etc/passwd.mp4"_s, std::chrono::milliseconds(2000)));
}

TEST(ProporcionMedio, UnVideoDeTamanoConocidoPorLaRed)
{
    QFile archivo(QStringLiteral(VELMORA_DIR_DATOS_PRUEBA) + u"/medios/video-320x180.mp4"_s);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    ServidorFijoPrueba servidor;
    servidor.responder(200, archivo.readAll(), "video/mp4");
    const auto medida = QCoro::waitFor(proporcionMedio(servidor.url().toString() + u"/clip-recorte.mp4"_s));
    ASSERT_TRUE(medida);
    EXPECT_NEAR(*medida, 320.0 / 180.0, eps);
}

TEST(ProporcionMedio, ElDialogoMideAlAbrirse)
{
    ServidorFijoPrueba servidor;
    servidor.responder(200, png(90, 160), "image/png");
    EntradasRecorte e = entradas();
    e.url = servidor.url().toString() + u"/vertical-recorte.png"_s;
    DialogoRecorte d(ContextoDialogoEditor(), e, true);
    EXPECT_TRUE(d.midiendo());
    EXPECT_FALSE(d.recortar()->isEnabled());
    for (int i = 0; i < 200 && d.midiendo(); ++i)
        QTest::qWait(10);
    ASSERT_TRUE(d.proporcion());
    EXPECT_NEAR(*d.proporcion(), 90.0 / 160.0, eps);
    EXPECT_TRUE(d.recortar()->isEnabled());
}
