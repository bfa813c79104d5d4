// Editor de una tarjeta de enlace, sin ventana: la regla de la URL, el procesado de la cabecera y de las
// capas (tamaños, recorte elegido, lo que no es imagen), la forma JSON de las capas y sus límites, y la
// lista de valores de la portada.

#include "Editor/Selectores/SelectorParametro.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/EditorEnlace/EditorCapas.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/EditorEnlace/EnlaceFormScreen.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/EditorEnlace/RecortadorImagen.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/EditorEnlace/ReglasCapas.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/EditorEnlace/ReglasEnlace.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/CapaEnlace.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/ProcesadoImagen.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/TarjetaEnlace.h"
#include "Plataforma/Toolkit/Navegador.h"

#include "Esperar.h"
#include "RegistroQt.h"
#include "RelojFalso.h"
#include "ServidorFijoPrueba.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;
using namespace UtilWidgets;

namespace EditorEnlaceTestInterno {

// Imagen gris con una columna roja en `marcaX` (si la hay), para ver por dónde se cortó.
QByteArray imagen(int w, int h, const char* formato = "PNG", int marcaX = -1)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(0xFF808080);
    if (marcaX >= 0)
        for (int y = 0; y < h; ++y)
            img.setPixel(marcaX, y, 0xFFFF0000);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, formato);
    return b;
}

ValorPortada valor(const char* control, qint64 parametro, const QString& nombre = u"Temperatura"_s)
{
    ValorPortada v;
    v.controlUuid = QString::fromLatin1(control);
    v.parametroId = parametro;
    v.nombre = nombre;
    return v;
}

} // namespace EditorEnlaceTestInterno

using EditorEnlaceTestInterno::imagen;
using EditorEnlaceTestInterno::valor;

TEST(UrlEnlace, SoloHttpYHttpsConHostYVaciaSoloEnModoInterno)
{
    struct Caso
    {
        const char* url;
        const char* modo;
        bool valida;
    };
    const Caso casos[] = {
        {"https://velmora.test/panel", "externo", true},
        {"http://10.0.0.5:8080/scada", "externo", true},
        {"HTTPS://Velmora.test", "interno", true}, // no vacía en "interno": vale igual que en "externo"
        {"", "interno", true},
        {"", "externo", false},
        {"velmora.test", "externo", false}, // un host suelto no tiene esquema
        {"velmora.test", "interno", false}, // tampoco en "interno", aunque allí no se vea el campo
        {"javascript:alert(1)", "externo", false},
        {"file:///etc/passwd", "externo", false},
        {"data:text/html,<b>hola</b>", "externo", false},
        {"ftp://velmora.test/a", "externo", false},
        {"https://", "externo", false}, // sin host
        {"https:///ruta", "externo", false},
        {"mailto:a@velmora.test", "externo", false},
        {"https://velmora .test", "externo", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ReglasEnlace::urlAceptable(QString::fromUtf8(c.url), QString::fromLatin1(c.modo)), c.valida)
            << c.url << " en " << c.modo;
}

TEST(ImagenEnlace, CabeceraA2x1YComoMucho1200YCapaComoMucho800SinCortar)
{
    struct Caso
    {
        int w, h;
        QSize cabecera;
        QSize capa;
    };
    const Caso casos[] = {
        {3000, 1000, {1200, 600}, {800, 267}}, // ancha: 2000 × 1000 al cortar, luego 1200 × 600
        {1000, 1000, {1000, 500}, {800, 800}}, // cuadrada: 1000 × 500, sin reducir
        {600, 900, {600, 300}, {600, 900}},    // alta y estrecha: la capa conserva su tamaño
        {2400, 1200, {1200, 600}, {800, 400}}, // justo 2:1: solo se reduce
        {400, 200, {400, 200}, {400, 200}},    // más pequeña que los límites: nada
        {2000, 500, {1000, 500}, {800, 200}},
    };
    for (const Caso& c : casos) {
        const QByteArray bytes = imagen(c.w, c.h);
        const auto cabecera = ProcesadoImagen::resizeAndCompressImage(bytes);
        const auto capa = ProcesadoImagen::resizeCapaImage(bytes);
        ASSERT_TRUE(cabecera && capa) << c.w << "x" << c.h;
        for (const ProcessedImage* p : {&*cabecera, &*capa}) {
            EXPECT_TRUE(p->bytes.startsWith("\x89PNG"));
            EXPECT_EQ(p->extension, u"png"_s);
            EXPECT_EQ(p->contentType, u"image/png"_s);
        }
        EXPECT_EQ(QImage::fromData(cabecera->bytes).size(), c.cabecera) << c.w << "x" << c.h;
        EXPECT_EQ(QImage::fromData(capa->bytes).size(), c.capa) << c.w << "x" << c.h;
    }
}

TEST(ImagenEnlace, ElRecorteElegidoMandaYSeCorrigeA2x1)
{
    // 1000 × 1000 con la columna roja en x = 300: el recorte elegido empieza justo en ella.
    const QByteArray bytes = imagen(1000, 1000, "PNG", 300);
    const auto r = ProcesadoImagen::resizeAndCompressImage(bytes, QRectF(300, 100, 600, 300));
    ASSERT_TRUE(r);
    const QImage salida = QImage::fromData(r->bytes);
    EXPECT_EQ(salida.size(), QSize(600, 300));
    EXPECT_EQ(qRed(salida.pixel(0, 150)), 255);
    EXPECT_EQ(qGreen(salida.pixel(0, 150)), 0);
    EXPECT_EQ(qGreen(salida.pixel(1, 150)), 128);
    // Un rectángulo que se sale de la imagen se limita a ella y lo que queda se corta a 2:1.
    const auto fuera = ProcesadoImagen::resizeAndCompressImage(bytes, QRectF(700, -50, 600, 300));
    ASSERT_TRUE(fuera);
    EXPECT_EQ(QImage::fromData(fuera->bytes).size(), QSize(300, 150));
    // Un JPEG grande queda en PNG.
    const auto jpeg =
        ProcesadoImagen::resizeAndCompressImage(imagen(6000, 4000, "JPG"), QRectF(1000, 1000, 4000, 2000));
    ASSERT_TRUE(jpeg);
    EXPECT_TRUE(jpeg->bytes.startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(jpeg->bytes).size(), QSize(1200, 600));
}

TEST(ImagenEnlace, LoQueNoEsImagenSeRechazaNuncaComoPng)
{
    for (const QByteArray& malo :
         {QByteArray("esto no es una imagen"), QByteArray(), imagen(100, 100).left(40)}) {
        EXPECT_FALSE(ProcesadoImagen::resizeAndCompressImage(malo));
        EXPECT_FALSE(ProcesadoImagen::resizeCapaImage(malo));
    }
}

TEST(ImagenEnlace, LaCapaEnSegundoPlanoDaLoMismo)
{
    const QByteArray bytes = imagen(2000, 500);
    const auto directa = ProcesadoImagen::resizeCapaImage(bytes);
    const auto fuera = esperar(ProcesadoImagen::resizeCapaImageEnSegundoPlano(bytes));
    ASSERT_TRUE(directa && fuera);
    EXPECT_EQ(fuera->bytes, directa->bytes);
    EXPECT_FALSE(esperar(ProcesadoImagen::resizeCapaImageEnSegundoPlano(QByteArray("no"))));
}

TEST(CapasEnlace, ToMapVuelveIgualPorLaLecturaYNoGuardaLosBytes)
{
    CapaEnlace nueva = CapaEnlace::nueva(imagen(10, 10));
    nueva.url = u"https://velmora.test/storage/v1/object/public/ge-enlaces/capas/a.png"_s;
    const Json mapa = nueva.toMap();
    EXPECT_EQ(mapa.dump(), R"({"url":"https://velmora.test/storage/v1/object/public/ge-enlaces/capas/a.png",)"
                           R"("x":0.32,"y":0.32,"ancho":0.36,"alto":0.36,"hover":"ampliar"})");
    struct Caso
    {
        std::optional<QString> url;
        HoverCapa hover;
    };
    const Caso casos[] = {
        {u"u"_s, HoverCapa::fijo}, {std::nullopt, HoverCapa::menguar}, {u""_s, HoverCapa::ampliar}};
    for (const Caso& c : casos) {
        CapaEnlace capa;
        capa.url = c.url;
        capa.x = 0.1;
        capa.y = 0.25;
        capa.ancho = 0.5;
        capa.alto = 0.7;
        capa.hover = c.hover;
        capa.bytes = "bytes sin subir";
        // Por texto, como llega de la columna.
        const auto leida = CapaEnlace::desdeJson(Json::parse(capa.toMap().dump()));
        ASSERT_TRUE(leida);
        CapaEnlace esperada = capa;
        esperada.bytes.clear();
        EXPECT_EQ(*leida, esperada) << HoverCapas::nombre(c.hover).toStdString();
    }
    // La lista entera, en su orden.
    CapaEnlace otra = CapaEnlace::nueva({});
    otra.hover = HoverCapa::menguar;
    const Json lista = Json::parse(CapaEnlace::aLista({nueva, otra}).dump());
    const auto capas = CapaEnlace::deLista(lista);
    ASSERT_EQ(capas.size(), 2);
    EXPECT_EQ(capas[0].url, nueva.url);
    EXPECT_EQ(capas[1].hover, HoverCapa::menguar);
    EXPECT_TRUE(lista[1]["url"].is_null());
}

TEST(CapasEnlace, UnaEntradaMalaSeSaltaSeAnotaYLasDemasSeQuedan)
{
    RegistroQt registro;
    const auto capas = CapaEnlace::deLista(Json::parse(
        R"([{"x":0.1,"y":0,"ancho":0.2,"alto":0.2},{"x":0.1,"ancho":0.2,"alto":0.2},{"x":0.3,"y":0,"ancho":0.2,"alto":0.2}])"));
    ASSERT_EQ(capas.size(), 2);
    EXPECT_EQ(capas[1].x, 0.3);
    EXPECT_TRUE(registro.lineas().join(u'\n').contains(u"Capa 1 mal formada"_s))
        << registro.lineas().join(u'\n').toStdString();
}

TEST(CapasEnlace, UnaCapaGuardadaFueraDeRangoQuedaDentroDelArea)
{
    struct Caso
    {
        double x, y, ancho, alto;
        QRectF esperado; // x, y, ancho, alto tras limitar
    };
    const Caso casos[] = {
        {0.32, 0.32, 0.36, 0.36, {0.32, 0.32, 0.36, 0.36}}, // ya dentro: igual
        {-0.2, 1.4, 0.5, 0.5, {0, 0.5, 0.5, 0.5}},
        {0.9, 0.9, 0.5, 0.3, {0.5, 0.7, 0.5, 0.3}},
        {0.2, 0.2, 3, 0.01, {0, 0.2, 1, 0.06}},
        {0.5, 0.5, -1, 0, {0.5, 0.5, 0.06, 0.06}},
    };
    for (const Caso& c : casos) {
        CapaEnlace capa;
        capa.x = c.x;
        capa.y = c.y;
        capa.ancho = c.ancho;
        capa.alto = c.alto;
        const CapaEnlace l = capa.limitada();
        EXPECT_NEAR(l.x, c.esperado.x(), 1e-9) << c.x << "," << c.y;
        EXPECT_NEAR(l.y, c.esperado.y(), 1e-9) << c.x << "," << c.y;
        EXPECT_NEAR(l.ancho, c.esperado.width(), 1e-9) << c.x << "," << c.y;
        EXPECT_NEAR(l.alto, c.esperado.height(), 1e-9) << c.x << "," << c.y;
    }
    // Una imagen más ancha que 2:1 no deja la cabecera en negativo.
    const auto l = EnlaceTarjetaLayout::calcular(600, 200, true, 56);
    EXPECT_EQ(l.altoCabecera, 0);
    EXPECT_EQ(l.altoImagen, 200);
}

TEST(ValoresEditor, CuatroComoMuchoSinRepetidosYNombresDe24)
{
    ListaValoresPortada lista;
    EXPECT_EQ(lista.contador(), u"0/4"_s);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(lista.anadir(valor("c1", i)), ListaValoresPortada::Resultado::anadido);
    EXPECT_TRUE(lista.lleno());
    EXPECT_EQ(lista.contador(), u"4/4"_s);
    // El quinto se rechaza en la lista misma, no solo con el botón apagado.
    EXPECT_EQ(lista.anadir(valor("c2", 9)), ListaValoresPortada::Resultado::lleno);
    // El mismo parámetro del mismo control es el mismo valor aunque cambie el nombre.
    EXPECT_EQ(lista.anadir(valor("c1", 2, u"Otro"_s)), ListaValoresPortada::Resultado::repetido);
    ASSERT_TRUE(lista.quitar(0));
    EXPECT_EQ(lista.contador(), u"3/4"_s);
    EXPECT_EQ(lista.anadir(valor("c1", 2)), ListaValoresPortada::Resultado::repetido);
    EXPECT_EQ(lista.anadir(valor("c2", 2)), ListaValoresPortada::Resultado::anadido);
    EXPECT_EQ(lista.valores().last().claveValor(), u"c2#2"_s);

    struct Caso
    {
        QString nombre;
        QString queda;
        bool cambia;
    };
    const Caso casos[] = {
        {u"  Impulsión  "_s, u"Impulsión"_s, true},
        {u"Temperatura de impulsiónX"_s, u"Temperatura de impulsión"_s, true}, // 25 → 24
        {u"   "_s, u"Temperatura de impulsión"_s, false}, // en blanco: se queda el de antes
        {u""_s, u"Temperatura de impulsión"_s, false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(lista.renombrar(0, c.nombre), c.cambia) << c.nombre.toStdString();
        EXPECT_EQ(lista.valores()[0].nombre, c.queda) << c.nombre.toStdString();
        EXPECT_LE(lista.valores()[0].nombre.size(), 24);
    }
    EXPECT_FALSE(lista.renombrar(7, u"Fuera"_s));
    // Icono y sin icono: copias en el mismo sitio.
    ASSERT_TRUE(lista.cambiarIcono(1, TipoIcono::desdeNombre(u"presion"_s)));
    EXPECT_EQ(lista.valores()[1].icono, u"presion"_s);
    ASSERT_TRUE(lista.cambiarIcono(1, std::nullopt));
    EXPECT_FALSE(lista.valores()[1].icono);
    EXPECT_EQ(lista.valores()[1].claveValor(), u"c1#3"_s);
    // Una lista guardada con seis se abre con las cuatro primeras.
    ListaValoresPortada larga(
        {valor("a", 1), valor("a", 2), valor("a", 3), valor("a", 4), valor("a", 5), valor("a", 6)});
    EXPECT_EQ(larga.tamano(), 4);
    EXPECT_EQ(larga.valores().last().claveValor(), u"a#4"_s);
}

// ─── Recortador ──────────────────────────────────────────────────────────────────────────────

namespace EditorEnlaceTestInterno {

void rueda(QWidget* w, QPointF punto, int angulo)
{
    QWheelEvent e(punto, w->mapToGlobal(punto), QPoint(), QPoint(0, angulo), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

void arrastrar(QWidget* w, QPoint desde, QPoint hasta)
{
    QTest::mousePress(w, Qt::LeftButton, {}, desde);
    // En dos tramos, como un arrastre de verdad.
    QTest::mouseMove(w, (desde + hasta) / 2);
    QTest::mouseMove(w, hasta);
    QTest::mouseRelease(w, Qt::LeftButton, {}, hasta);
}

// La imagen cubre el marco entero.
void esperarCubierto(const RecortadorImagen& r)
{
    const QRectF m = r.marco();
    const QRectF i = r.rectImagen();
    EXPECT_LE(i.left(), m.left() + 1e-6);
    EXPECT_LE(i.top(), m.top() + 1e-6);
    EXPECT_GE(i.right(), m.right() - 1e-6);
    EXPECT_GE(i.bottom(), m.bottom() - 1e-6);
}

} // namespace EditorEnlaceTestInterno

TEST(Recortador, ArrastreYRuedaNuncaDejanHuecoEnElMarco2x1)
{
    using namespace EditorEnlaceTestInterno;
    RecortadorImagen r;
    mostrar(&r, QSize(420, 220));
    // Una imagen cuadrada: empieza centrada, cubriendo el marco justo de ancho.
    ASSERT_TRUE(r.ponerBytes(imagen(1000, 1000)));
    const QRectF m = r.marco();
    EXPECT_NEAR(m.width() / m.height(), 2, 1e-9);
    EXPECT_NEAR(m.width(), 400, 1e-9);
    ASSERT_TRUE(r.recorte());
    EXPECT_NEAR(r.recorte()->left(), 0, 1e-6);
    EXPECT_NEAR(r.recorte()->top(), 250, 1e-6);
    EXPECT_NEAR(r.recorte()->width(), 1000, 1e-6);
    EXPECT_NEAR(r.recorte()->height(), 500, 1e-6);

    // Arrastrar hacia abajo mucho más de lo que sobra: se para con el borde de arriba en el del marco.
    arrastrar(&r, QPoint(200, 100), QPoint(200, 200));
    EXPECT_NEAR(r.recorte()->top(), 0, 1e-6);
    esperarCubierto(r);
    arrastrar(&r, QPoint(200, 200), QPoint(260, 20));
    arrastrar(&r, QPoint(200, 200), QPoint(260, 20));
    EXPECT_NEAR(r.recorte()->bottom(), 1000, 1e-6);
    // De lado no sobra nada a la escala mínima.
    EXPECT_NEAR(r.recorte()->left(), 0, 1e-6);
    esperarCubierto(r);

    // La rueda hacia fuera no baja de la escala que cubre el marco.
    const double minima = r.escalaMinima();
    rueda(&r, QPointF(210, 110), -360);
    EXPECT_NEAR(r.escala(), minima, 1e-9);
    // Hacia dentro, sobre el puntero: el punto de la imagen bajo él se queda bajo él.
    arrastrar(&r, QPoint(200, 20), QPoint(200, 70)); // lejos de los bordes
    const QPointF puntero(150, 90);
    const QPointF antes = (puntero - r.rectImagen().topLeft()) / r.escala();
    rueda(&r, puntero, 120);
    EXPECT_NEAR(r.escala(), minima * RecortadorImagen::pasoRueda, 1e-9);
    const QPointF despues = (puntero - r.rectImagen().topLeft()) / r.escala();
    EXPECT_NEAR(antes.x(), despues.x(), 1e-6);
    EXPECT_NEAR(antes.y(), despues.y(), 1e-6);
    EXPECT_LT(r.recorte()->width(), 1000);
    esperarCubierto(r);
    // Y no pasa de ocho veces.
    rueda(&r, puntero, 120 * 40);
    EXPECT_NEAR(r.escala(), minima * RecortadorImagen::ampliacionMaxima, 1e-9);
    esperarCubierto(r);
    // Ampliada al máximo, el arrastre hasta la esquina se para en la esquina de la imagen.
    for (int i = 0; i < 10; ++i)
        arrastrar(&r, QPoint(20, 20), QPoint(400, 200));
    EXPECT_NEAR(r.recorte()->left(), 0, 1e-6);
    EXPECT_NEAR(r.recorte()->top(), 0, 1e-6);
    EXPECT_NEAR(r.recorte()->width(), 1000 / 8.0, 1e-6);
    esperarCubierto(r);
}

TEST(Recortador, ElRecorteSeConservaAlCambiarDeTamanoYLlegaAlProcesado)
{
    using namespace EditorEnlaceTestInterno;
    RecortadorImagen r;
    mostrar(&r, QSize(420, 220));
    // Ancha, con la columna roja en x = 900: tras arrastrar a la izquierda del todo, el recorte acaba en
    // el borde derecho de la imagen y la deja fuera.
    const QByteArray bytes = imagen(3000, 1000, "PNG", 900);
    ASSERT_TRUE(r.ponerBytes(bytes));
    arrastrar(&r, QPoint(300, 100), QPoint(20, 100));
    arrastrar(&r, QPoint(300, 100), QPoint(20, 100));
    const QRectF antes = *r.recorte();
    EXPECT_NEAR(antes.right(), 3000, 1e-6);
    r.resize(620, 320);
    procesar();
    const QRectF despues = *r.recorte();
    EXPECT_NEAR(despues.left(), antes.left(), 1e-3);
    EXPECT_NEAR(despues.width(), antes.width(), 1e-3);
    esperarCubierto(r);
    // Lo que entra al procesado es lo que se ve en el marco: los dos tercios de la derecha, sin la columna
    // roja (centrada, la tendría a 400 px del borde del recorte).
    const auto p = ProcesadoImagen::resizeAndCompressImage(bytes, despues);
    ASSERT_TRUE(p);
    const QImage salida = QImage::fromData(p->bytes);
    EXPECT_EQ(salida.size(), QSize(1200, 600));
    for (int x = 0; x < salida.width(); ++x)
        ASSERT_LT(qRed(salida.pixel(x, 300)), 160) << x;
    const auto centrada = ProcesadoImagen::resizeAndCompressImage(bytes);
    ASSERT_TRUE(centrada);
    const QImage centro = QImage::fromData(centrada->bytes);
    int rojo = 0;
    for (int x = 236; x <= 244; ++x)
        rojo = std::max(rojo, qRed(centro.pixel(x, 300)));
    EXPECT_GT(rojo, 160);
    // Lo que no es imagen no cambia la que había, tampoco decodificado en segundo plano.
    EXPECT_FALSE(r.ponerBytes("nada"));
    EXPECT_FALSE(esperar(r.cargarBytes("nada")));
    EXPECT_FALSE(r.decodificando());
    EXPECT_EQ(r.imagen().width(), 3000);
    // Una imagen en segundo plano empieza de nuevo, centrada.
    ASSERT_TRUE(esperar(r.cargarBytes(imagen(1000, 1000))));
    EXPECT_EQ(r.imagen().size(), QSize(1000, 1000));
    EXPECT_NEAR(r.recorte()->top(), 250, 1e-6);
}

// ─── Las asas del editor de capas ─────────────────────────────────────────────────────────────

TEST(ReglasCapas, MoverYRedimensionarNoSalenDeLaBandaNiBajanDelMinimo)
{
    using ReglasCapas::Asa;
    const QSizeF banda(400, 200);
    const auto capa = [](double x, double y, double ancho, double alto) {
        CapaEnlace c;
        c.x = x;
        c.y = y;
        c.ancho = ancho;
        c.alto = alto;
        return c;
    };
    struct Caso
    {
        const char* nombre;
        CapaEnlace antes;
        std::optional<Asa> asa; // sin asa: mover
        QPointF delta;
        CapaEnlace despues;
    };
    const CapaEnlace base = capa(0.1, 0.1, 0.3, 0.3);
    const Caso casos[] = {
        {"mover", base, std::nullopt, {40, 20}, capa(0.2, 0.2, 0.3, 0.3)},
        {"mover hasta el borde", base, std::nullopt, {1000, 1000}, capa(0.7, 0.7, 0.3, 0.3)},
        {"mover a la izquierda", base, std::nullopt, {-1000, 0}, capa(0, 0.1, 0.3, 0.3)},
        {"derecha hasta el borde", base, Asa::derecha, {400, 0}, capa(0.1, 0.1, 0.9, 0.3)},
        {"derecha al mínimo", base, Asa::derecha, {-400, 0}, capa(0.1, 0.1, 0.06, 0.3)},
        {"izquierda hasta el borde", base, Asa::izquierda, {-400, 0}, capa(0, 0.1, 0.4, 0.3)},
        {"izquierda al mínimo", base, Asa::izquierda, {400, 0}, capa(0.34, 0.1, 0.06, 0.3)},
        {"arriba hasta el borde", base, Asa::arriba, {0, -200}, capa(0.1, 0, 0.3, 0.4)},
        {"arriba al mínimo", base, Asa::arriba, {0, 200}, capa(0.1, 0.34, 0.3, 0.06)},
        {"abajo hasta el borde", base, Asa::abajo, {0, 200}, capa(0.1, 0.1, 0.3, 0.9)},
        {"esquina", base, Asa::esquina, {40, 20}, capa(0.1, 0.1, 0.4, 0.4)},
        // Guardadas fuera de rango: entran primero en la banda y luego valen los límites.
        {"guardada salida por la derecha",
         capa(0.9, 0.1, 0.3, 0.3),
         std::nullopt,
         {0, 0},
         capa(0.7, 0.1, 0.3, 0.3)},
        {"guardada más ancha que la banda",
         capa(-0.2, 0, 1.5, 0.3),
         Asa::derecha,
         {-400, 0},
         capa(0, 0, 0.06, 0.3)},
        {"guardada más pequeña que el mínimo",
         capa(0.5, 0.5, 0.01, 0.01),
         Asa::izquierda,
         {0, 0},
         capa(0.5, 0.5, 0.06, 0.06)},
        {"guardada cruzada por arriba",
         capa(0.2, 0.98, 0.2, 0.2),
         Asa::arriba,
         {0, 40},
         capa(0.2, 0.94, 0.2, 0.06)},
    };
    for (const Caso& c : casos) {
        const CapaEnlace r = c.asa ? ReglasCapas::redimensionar(c.antes, *c.asa, c.delta, banda)
                                   : ReglasCapas::mover(c.antes, c.delta, banda);
        EXPECT_NEAR(r.x, c.despues.x, 1e-9) << c.nombre;
        EXPECT_NEAR(r.y, c.despues.y, 1e-9) << c.nombre;
        EXPECT_NEAR(r.ancho, c.despues.ancho, 1e-9) << c.nombre;
        EXPECT_NEAR(r.alto, c.despues.alto, 1e-9) << c.nombre;
        EXPECT_GE(r.ancho, ReglasCapas::tamanoMinimo - 1e-12) << c.nombre;
        EXPECT_LE(r.x + r.ancho, 1 + 1e-12) << c.nombre;
        EXPECT_LE(r.y + r.alto, 1 + 1e-12) << c.nombre;
    }
    // Sin banda, nada cambia.
    EXPECT_EQ(ReglasCapas::mover(base, {40, 20}, QSizeF(0, 200)), base);
    EXPECT_EQ(ReglasCapas::redimensionar(base, Asa::esquina, {40, 20}, QSizeF(400, 0)), base);
}

// ─── El diálogo ──────────────────────────────────────────────────────────────────────────────

namespace EditorEnlaceTestInterno {

// El diálogo abierto sobre una página de un navegador, con su respuesta cuando se cierra.
class Dialogo : public ::testing::Test
{
protected:
    ~Dialogo() override { cerrarDialogo(); }

    // Se va el navegador con lo que quede abierto y se espera a que acabe la espera del diálogo: reanuda en
    // el bucle de eventos después, y destruir su tarea no la para (escribiría luego en un caso que ya no
    // existe, o en la respuesta del siguiente diálogo).
    void cerrarDialogo()
    {
        navegador.reset();
        dialogo = nullptr;
        if (tarea) {
            EXPECT_TRUE(esperarQue([this] { return tarea->isReady(); }));
            tarea.reset();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Abre el diálogo en una página nueva (el de antes, si lo hay, se cierra) con `contexto` como quien lo
    // abre: la página si no se da otro.
    void abrir(EnlaceFormScreen::Argumentos args, std::function<QWidget*(QWidget*)> contexto = {})
    {
        cerrarDialogo();
        respuesta = {};
        navegador = std::make_unique<Navegador>();
        auto* pagina = new QWidget;
        navegador->empujar(pagina);
        mostrar(navegador.get(), QSize(1280, 1000));
        if (!args.elegirFichero)
            args.elegirFichero = [this](QWidget*) -> QCoro::Task<std::optional<QByteArray>> {
                co_return ficheroElegido;
            };
        QWidget* origen = contexto ? contexto(pagina) : pagina;
        tarea.emplace([](QWidget* c, EnlaceFormScreen::Argumentos a, Respuesta* r) -> QCoro::Task<> {
            r->valor = co_await EnlaceFormScreen::abrir(c, std::move(a));
            r->terminada = true;
        }(origen, std::move(args), &respuesta));
        reloj.avanzar(300ms);
        dialogo = navegador->findChild<EnlaceFormScreen*>();
        ASSERT_TRUE(dialogo);
    }

    // Guarda y devuelve la respuesta; nada si el diálogo sigue abierto.
    std::optional<ResultadoEnlace> guardarYCerrar()
    {
        QPointer<EnlaceFormScreen> vivo(dialogo);
        clic(dialogo->botonGuardar());
        // Cierra (con la transición en el reloj del proyecto) o vuelve a dejar el botón habilitado.
        esperarQue([this, vivo] {
            reloj.avanzar(20ms);
            return respuesta.terminada || (vivo && vivo->botonGuardar()->isEnabled());
        });
        return respuesta.valor;
    }

    struct Respuesta
    {
        bool terminada = false;
        std::optional<ResultadoEnlace> valor;
    };
    RelojFalso reloj;
    std::unique_ptr<Navegador> navegador;
    std::optional<QCoro::Task<>> tarea;
    Respuesta respuesta;
    EnlaceFormScreen* dialogo = nullptr;
    std::optional<QByteArray> ficheroElegido;
};

Json filaGuardada()
{
    return Json::parse(R"({"id": 41, "titulo": "Sala de máquinas", "descripcion": "Central",
        "url": "https://velmora.test/scada", "imagen_url": "https://velmora.test/a.png",
        "modo_diagrama": "externo",
        "capas": [{"url": "https://velmora.test/c.png", "x": 0.9, "y": 0.1, "ancho": 0.3, "alto": 0.3, "hover": "fijo"}],
        "valores_portada": [{"controlUuid": "c1", "parametroId": 1, "nombre": "Impulsión"},
                            {"controlUuid": "c1", "parametroId": 2, "nombre": "Retorno", "icono": "nada"}]})");
}

} // namespace EditorEnlaceTestInterno

using EditorEnlaceTestInterno::Dialogo;
using EditorEnlaceTestInterno::filaGuardada;

TEST_F(Dialogo, UnoNuevoAbreEnDiagramaPropioYUnoGuardadoSinModoEnPaginaWeb)
{
    ASSERT_NO_FATAL_FAILURE(abrir({}));
    EXPECT_EQ(dialogo->modoDiagrama(), u"interno"_s);
    EXPECT_EQ(dialogo->botonGuardar()->text(), u"Añadir enlace"_s);
    EXPECT_FALSE(dialogo->botonDisenar());
    bool nota = false;
    for (QLabel* l : dialogo->findChildren<QLabel*>())
        nota |= l->text() == u"Guarda la instalación para poder diseñar el diagrama de este enlace."_s;
    EXPECT_TRUE(nota);
    EXPECT_FALSE(dialogo->campoUrl()->isVisibleTo(dialogo));
    // Guardar sin título no cierra.
    EXPECT_FALSE(guardarYCerrar());
    // Con título y la URL vacía en "interno", sí: url vacía y ninguna imagen.
    QTest::keyClicks(dialogo->campoTitulo(), u"  Camara 2 "_s);
    const auto r = guardarYCerrar();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->titulo, u"Camara 2"_s);
    EXPECT_EQ(r->url, u""_s);
    EXPECT_EQ(r->modoDiagrama, u"interno"_s);
    EXPECT_FALSE(r->imagenProcesada);
    EXPECT_FALSE(r->imagenUrl);
    EXPECT_TRUE(r->valoresPortada.empty());
}

// El diálogo va al navegador raíz, que sigue ahí cuando se va quien lo abrió (un paso del asistente): se
// cierra con él, sin valor, y la espera acaba.
TEST_F(Dialogo, SiSeVaQuienLoAbrioElDialogoSeCierraSinValor)
{
    QPointer<QWidget> origen;
    ASSERT_NO_FATAL_FAILURE(abrir({filaGuardada(), {}, nullptr, {}, {}}, [&origen](QWidget* pagina) {
        origen = new QWidget(pagina);
        return origen.data();
    }));
    QPointer<EnlaceFormScreen> vivo(dialogo);
    QTest::keyClicks(dialogo->campoTitulo(), u" bis"_s);
    delete origen.data();
    ASSERT_TRUE(esperarQue([this, vivo] {
        reloj.avanzar(20ms);
        return respuesta.terminada && (!vivo || !vivo->isVisible());
    }));
    EXPECT_FALSE(respuesta.valor);
    // El navegador y su página siguen.
    EXPECT_TRUE(navegador->isVisible());
}

TEST_F(Dialogo, LaVistaPreviaMideSegunLaVentanaYElDialogoSuAnchoMas48)
{
    struct Caso
    {
        QSize ventana;
        QSizeF tarjeta;
    };
    const Caso casos[] = {
        {{1280, 1000}, {1.6 * 443.68, 443.68}}, // (1000 − 56) × 0,47, y 1,6 veces eso
        {{600, 1000}, {552, 443.68}},           // estrecha: la ventana menos 48
        {{1920, 400}, {1.6 * 161.68, 161.68}},
    };
    for (const Caso& c : casos) {
        const QSizeF t = EnlaceFormScreen::tamanoTarjeta(c.ventana);
        EXPECT_NEAR(t.width(), c.tarjeta.width(), 1e-6) << c.ventana.width() << "x" << c.ventana.height();
        EXPECT_NEAR(t.height(), c.tarjeta.height(), 1e-6) << c.ventana.width() << "x" << c.ventana.height();
    }
    ASSERT_NO_FATAL_FAILURE(abrir({}));
    EXPECT_EQ(dialogo->width(), qRound(1.6 * 443.68) + 48);
    // La tarjeta, tan ancha como cabe junto a la barra del área desplazable, y nunca más ancha que ella.
    auto* area = dialogo->findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    EXPECT_EQ(dialogo->tarjeta()->height(), qRound(443.68));
    EXPECT_EQ(dialogo->tarjeta()->width(),
              std::min(qRound(1.6 * 443.68),
                       dialogo->width() - 48 - area->verticalScrollBar()->sizeHint().width()));
    EXPECT_LE(area->widget()->width(), area->viewport()->width());
    // La banda de la imagen, sobre la de la tarjeta.
    EXPECT_EQ(dialogo->areaImagen()->geometry(), dialogo->tarjeta()->rectImagen().toAlignedRect());
}

TEST_F(Dialogo, LaUrlSeValidaAlGuardarEnLosDosModos)
{
    struct Caso
    {
        const char* modo;
        const char* url;
        bool guarda;
    };
    const Caso casos[] = {
        {"externo", "velmora.test", false},
        {"interno", "velmora.test", false},
        {"externo", "javascript:alert(1)", false},
        {"externo", "", false},
        {"externo", " https://velmora.test/x ", true},
    };
    for (const Caso& c : casos) {
        ASSERT_NO_FATAL_FAILURE(abrir({filaGuardada(), {}, nullptr, {}, {}}));
        clic(dialogo->botonModo(QString::fromLatin1(c.modo)));
        EXPECT_EQ(dialogo->modoDiagrama(), QString::fromLatin1(c.modo));
        // El texto de la URL se queda al cambiar de modo.
        dialogo->campoUrl()->setText(QString::fromLatin1(c.url));
        const auto r = guardarYCerrar();
        ASSERT_EQ(r.has_value(), c.guarda) << c.modo << " " << c.url;
        if (r)
            EXPECT_EQ(r->url, u"https://velmora.test/x"_s);
    }
}

TEST_F(Dialogo, LaVistaPreviaSigueACadaCampoYLaImagenSaleRecortadaA2x1)
{
    ASSERT_NO_FATAL_FAILURE(abrir({filaGuardada(), u" inst-1 "_s, nullptr, {}, {}}));
    EXPECT_EQ(dialogo->modoDiagrama(), u"externo"_s);
    EXPECT_EQ(dialogo->botonGuardar()->text(), u"Guardar cambios"_s);
    ASSERT_TRUE(dialogo->botonDisenar());
    auto* tarjeta = dialogo->tarjeta();
    EXPECT_EQ(tarjeta->datos().titulo, u"Sala de máquinas"_s);
    EXPECT_EQ(tarjeta->datos().imagenUrl, u"https://velmora.test/a.png"_s);
    // La capa guardada fuera de rango entra en el área; sin "Modo pro" la vista previa no la enseña.
    ASSERT_EQ(dialogo->capas().size(), 1);
    EXPECT_NEAR(dialogo->capas()[0].x, 0.7, 1e-9);
    EXPECT_TRUE(tarjeta->datos().capas.isEmpty());
    clic(dialogo->botonModoPro());
    ASSERT_EQ(tarjeta->datos().capas.size(), 1);
    // Título y descripción, tecla a tecla.
    dialogo->campoTitulo()->selectAll();
    QTest::keyClicks(dialogo->campoTitulo(), u"Camara"_s);
    EXPECT_EQ(tarjeta->datos().titulo, u"Camara"_s);
    QTest::keyClicks(dialogo->campoDescripcion(), u" norte"_s);
    EXPECT_EQ(tarjeta->datos().descripcion, u"Central norte"_s);
    // Valores: los dos guardados, el segundo con un icono que no es de ningún tipo.
    ASSERT_EQ(tarjeta->datos().valores.size(), 2);
    const auto filas = dialogo->filasValores();
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[1]->findChild<QAbstractButton*>(u"iconoValor"_s)->toolTip(), u"Añadir icono"_s);
    // Una imagen nueva: el recortador sobre la banda, y la tarjeta deja de enseñar la guardada.
    ficheroElegido = imagen(3000, 1000, "JPG");
    dialogo->elegirImagenNueva();
    ASSERT_TRUE(esperarQue([this] {
        return dialogo->recortador()->isVisible() && !dialogo->recortador()->decodificando() &&
               dialogo->hayImagen();
    }));
    EXPECT_TRUE(dialogo->tarjeta()->datos().imagenUrl.isEmpty());
    EXPECT_EQ(dialogo->recortador()->size(), dialogo->areaImagen()->size());
    dialogo->campoUrl()->setText(u"https://velmora.test/otra"_s);
    const auto r = guardarYCerrar();
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->imagenProcesada);
    EXPECT_EQ(QImage::fromData(r->imagenProcesada->bytes).size(), QSize(1200, 600));
    EXPECT_EQ(r->imagenUrl, u"https://velmora.test/a.png"_s);
    EXPECT_EQ(r->titulo, u"Camara"_s);
    EXPECT_EQ(r->descripcion, u"Central norte"_s);
    ASSERT_EQ(r->valoresPortada.size(), 2u);
    EXPECT_EQ(r->valoresPortada[1]["icono"], "nada");
    ASSERT_EQ(r->capas.size(), 1);
    EXPECT_EQ(r->capas[0].hover, HoverCapa::fijo);
}

TEST_F(Dialogo, QuitarLaImagenDevuelveLasDosNulasYSinTocarlaQuedaIgual)
{
    for (const bool quitar : {false, true}) {
        ASSERT_NO_FATAL_FAILURE(abrir({filaGuardada(), {}, nullptr, {}, {}}));
        if (quitar)
            dialogo->quitarImagen();
        EXPECT_EQ(dialogo->hayImagen(), !quitar);
        const auto r = guardarYCerrar();
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->imagenProcesada);
        EXPECT_EQ(r->imagenUrl.has_value(), !quitar);
        // Las capas vuelven sin cambios aunque nunca se encendió "Modo pro".
        EXPECT_EQ(r->capas.size(), 1);
    }
}

TEST_F(Dialogo, ElQuintoValorSeRechazaYUnRepetidoTambien)
{
    using EditorEnlaceTestInterno::valor;
    ASSERT_NO_FATAL_FAILURE(abrir({filaGuardada(), u"inst-1"_s, nullptr, {}, {}}));
    EXPECT_TRUE(dialogo->botonAnadirValor()->isEnabled());
    EXPECT_FALSE(dialogo->anadirValorElegido(valor("c1", 2)));
    EXPECT_TRUE(dialogo->anadirValorElegido(valor("c2", 1)));
    EXPECT_TRUE(dialogo->anadirValorElegido(valor("c2", 2)));
    EXPECT_FALSE(dialogo->botonAnadirValor()->isEnabled());
    EXPECT_EQ(dialogo->botonAnadirValor()->text(), u"Máximo 4 valores"_s);
    EXPECT_FALSE(dialogo->anadirValorElegido(valor("c3", 1)));
    EXPECT_EQ(dialogo->valores().tamano(), 4);
    EXPECT_EQ(dialogo->tarjeta()->datos().valores.size(), 4);
    dialogo->quitarValor(0);
    EXPECT_TRUE(dialogo->botonAnadirValor()->isEnabled());
    EXPECT_EQ(dialogo->valores().contador(), u"3/4"_s);
}

TEST_F(Dialogo, ElNombreEnLaPortadaNoPasaDe24YEnBlancoNoCambia)
{
    ASSERT_NO_FATAL_FAILURE(abrir({filaGuardada(), u"inst-1"_s, nullptr, {}, {}}));
    struct Caso
    {
        QString tecleado;
        QString queda;
    };
    const Caso casos[] = {
        {u"Temperatura de impulsionX"_s, u"Temperatura de impulsion"_s},
        {u"   "_s, u"Temperatura de impulsion"_s},
    };
    for (const Caso& c : casos) {
        QAbstractButton* editar = nullptr;
        for (auto* b : dialogo->filasValores()[0]->findChildren<QAbstractButton*>())
            if (b->toolTip() == u"Cambiar el nombre"_s)
                editar = b;
        ASSERT_TRUE(editar);
        clic(editar);
        reloj.avanzar(300ms);
        QPointer<QLineEdit> campo = navegador->findChild<QLineEdit*>(u"campoNombreValor"_s);
        ASSERT_TRUE(campo);
        campo->selectAll();
        QTest::keyClicks(campo, c.tecleado);
        EXPECT_LE(campo->text().size(), 24);
        QTest::keyClick(campo, Qt::Key_Return);
        reloj.avanzar(300ms);
        ASSERT_TRUE(esperarQue([this, campo] {
            reloj.avanzar(20ms);
            return !campo || !campo->isVisible();
        }));
        EXPECT_EQ(dialogo->valores().valores()[0].nombre, c.queda) << c.tecleado.toStdString();
    }
}

TEST_F(Dialogo, LaImagenGuardadaSeDescargaParaAjustarlaSoloSiEsUnaImagen)
{
    struct Caso
    {
        int estado;
        QByteArray cuerpo;
        bool ajusta;
    };
    const Caso casos[] = {
        {200, imagen(1000, 1000), true},
        {200, "<html>no</html>", false},
        {404, imagen(100, 100), false},
    };
    for (const Caso& c : casos) {
        ServidorFijoPrueba servidor;
        servidor.responder(c.estado, c.cuerpo, "image/png");
        Json fila = filaGuardada();
        fila["imagen_url"] = QString(servidor.url().toString() + u"/guardada.png"_s).toStdString();
        ASSERT_NO_FATAL_FAILURE(abrir({fila, {}, nullptr, {}, {}}));
        clic(dialogo->areaImagen());
        ASSERT_TRUE(esperarQue([this] { return !dialogo->cargandoImagen(); }));
        EXPECT_EQ(dialogo->recortador()->isVisible(), c.ajusta) << c.estado;
        const auto r = guardarYCerrar();
        ASSERT_TRUE(r);
        // Ajustada, vuelve como imagen nueva; si no, la guardada sigue como estaba.
        EXPECT_EQ(r->imagenProcesada.has_value(), c.ajusta) << c.estado;
        EXPECT_TRUE(r->imagenUrl);
    }
    // Lo que pasa del tope no llega.
    ServidorFijoPrueba grande;
    grande.responder(200, imagen(600, 600), "image/png");
    EXPECT_TRUE(esperar(ReglasEnlace::descargarImagenGuardada(grande.url().toString() + u"/a.png"_s, 20000,
                                                              20 * 1024 * 1024)));
    EXPECT_FALSE(
        esperar(ReglasEnlace::descargarImagenGuardada(grande.url().toString() + u"/a.png"_s, 20000, 500)));
}

namespace EditorEnlaceTestInterno {

// La celda del diálogo "Icono del valor" con esa etiqueta.
QWidget* celdaIcono(QWidget* raiz, const QString& etiqueta)
{
    // El abierto: uno ya cerrado puede esperar aún su borrado.
    for (QWidget* dialogo : raiz->findChildren<QWidget*>(u"dialogoIconoValor"_s)) {
        if (!dialogo->isVisible())
            continue;
        for (QLabel* l : dialogo->findChildren<QLabel*>())
            if (l->text() == etiqueta)
                return l->parentWidget();
    }
    return nullptr;
}

bool hayTexto(QWidget* raiz, const QString& texto)
{
    for (QLabel* l : raiz->findChildren<QLabel*>())
        if (l->text() == texto)
            return true;
    return false;
}

} // namespace EditorEnlaceTestInterno

TEST_F(Dialogo, ElIconoSePoneYSeQuitaYSinCloudNoHayValoresQueElegir)
{
    using EditorEnlaceTestInterno::celdaIcono;
    using EditorEnlaceTestInterno::hayTexto;
    ASSERT_NO_FATAL_FAILURE(abrir({filaGuardada(), u"   "_s, nullptr, {}, {}}));
    // Sin el uuid del cloud, el aviso y nada más.
    dialogo->anadirValor();
    EXPECT_TRUE(hayTexto(navegador->window(),
                         u"Vincula la instalación al cloud (paso Datos generales) para elegir valores"_s));
    EXPECT_EQ(dialogo->valores().tamano(), 2);
    EXPECT_FALSE(navegador->findChild<SelectorParametros::VistaSelectorParametro*>());

    const auto caja = [this] {
        return dialogo->filasValores()[1]->findChild<QAbstractButton*>(u"iconoValor"_s);
    };
    struct Caso
    {
        QString celda;
        std::optional<QString> icono;
        QString ayuda;
    };
    const Caso casos[] = {
        {u"Presión"_s, u"presion"_s, u"Cambiar el icono"_s},
        {u"Sin icono"_s, std::nullopt, u"Añadir icono"_s},
    };
    for (const Caso& c : casos) {
        clic(caja());
        reloj.avanzar(300ms);
        QWidget* celda = celdaIcono(navegador.get(), c.celda);
        ASSERT_TRUE(celda) << c.celda.toStdString();
        clic(celda);
        ASSERT_TRUE(esperarQue([&] {
            reloj.avanzar(20ms);
            return dialogo->valores().valores()[1].icono == c.icono;
        })) << c.celda.toStdString();
        procesar();
        EXPECT_EQ(caja()->toolTip(), c.ayuda) << c.celda.toStdString();
        // La copia va al mismo sitio: la clave no cambia.
        EXPECT_EQ(dialogo->valores().valores()[1].claveValor(), u"c1#2"_s);
    }
}

TEST_F(Dialogo, DisenarDiagramaAbreElEditorDelEnlaceConSuTitulo)
{
    struct Llamada
    {
        qint64 id = 0;
        QString titulo;
    };
    for (const auto& [tecleado, titulo] :
         {std::pair{u"  Sala 1 "_s, u"Sala 1"_s}, std::pair{u"  "_s, u"Enlace"_s}}) {
        auto llamadas = std::make_shared<QList<Llamada>>();
        Json fila = filaGuardada();
        fila["id"] = "41"; // también como texto
        fila["modo_diagrama"] = "interno";
        EnlaceFormScreen::Argumentos args{fila, {}, nullptr, {}, {}};
        args.abrirDiagrama = [llamadas](QWidget*, qint64 id, QString t) -> QCoro::Task<bool> {
            llamadas->append({id, t});
            co_return true;
        };
        ASSERT_NO_FATAL_FAILURE(abrir(std::move(args)));
        dialogo->campoTitulo()->setText(tecleado);
        ASSERT_TRUE(dialogo->botonDisenar());
        clic(dialogo->botonDisenar());
        ASSERT_EQ(llamadas->size(), 1);
        EXPECT_EQ(llamadas->at(0).id, 41);
        EXPECT_EQ(llamadas->at(0).titulo, titulo);
        // El diálogo sigue abierto debajo.
        EXPECT_FALSE(respuesta.terminada);
    }
}

namespace EditorEnlaceTestInterno {

// Un arrastre con el botón izquierdo de `desde` a `hasta` en `pasos` movimientos, con eventos reales.
void arrastrarEn(QWidget* w, QPointF desde, QPointF hasta, int pasos = 4)
{
    const auto enviar = [w](QEvent::Type tipo, QPointF p, Qt::MouseButton boton, Qt::MouseButtons botones) {
        QMouseEvent e(tipo, p, w->mapToGlobal(p), boton, botones, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    enviar(QEvent::MouseButtonPress, desde, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= pasos; ++i)
        enviar(QEvent::MouseMove, desde + (hasta - desde) * (double(i) / pasos), Qt::NoButton,
               Qt::LeftButton);
    enviar(QEvent::MouseButtonRelease, hasta, Qt::LeftButton, Qt::NoButton);
}

Qt::CursorShape cursorSobre(EditorCapas* editor, QPointF p)
{
    QMouseEvent e(QEvent::MouseMove, p, editor->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &e);
    return editor->cursor().shape();
}

} // namespace EditorEnlaceTestInterno

TEST_F(Dialogo, LasCapasSeMuevenYRedimensionanConSusAsasYSusCursores)
{
    using EditorEnlaceTestInterno::arrastrarEn;
    using EditorEnlaceTestInterno::cursorSobre;
    using ReglasCapas::Asa;
    ASSERT_NO_FATAL_FAILURE(abrir({filaGuardada(), {}, nullptr, {}, {}}));
    EditorCapas* editor = dialogo->editorCapas();
    EXPECT_FALSE(editor->isVisible()) << "sin Modo pro no hay asas";
    clic(dialogo->botonModoPro());
    procesar();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_TRUE(dialogo->panelCapas()->isVisible());
    const QSizeF banda(editor->width() - 2 * EditorCapas::margen, editor->height() - 2 * EditorCapas::margen);
    ASSERT_GT(banda.width(), 0);
    // La capa guardada fuera de rango ya está dentro: x 0,7.
    const QRectF caja = editor->cajaCapa(0);
    EXPECT_EQ(cursorSobre(editor, caja.center()), Qt::SizeAllCursor);
    // Arrastrar sin elegirla la mueve; no sale de la banda.
    arrastrarEn(editor, caja.center(), caja.center() + QPointF(-0.2 * banda.width(), 0.1 * banda.height()));
    EXPECT_FALSE(dialogo->capaSeleccionada());
    ASSERT_EQ(dialogo->capas().size(), 1);
    EXPECT_NEAR(dialogo->capas()[0].x, 0.5, 1e-6);
    EXPECT_NEAR(dialogo->capas()[0].y, 0.2, 1e-6);
    EXPECT_NEAR(dialogo->tarjeta()->datos().capas[0].x, 0.5, 1e-6) << "la vista previa sigue";
    // Un toque la elige: aparecen las asas, con sus cursores.
    clic(editor, editor->cajaCapa(0).center().toPoint());
    ASSERT_EQ(dialogo->capaSeleccionada(), 0);
    EXPECT_EQ(cursorSobre(editor, editor->cajaAsa(Asa::derecha).center()), Qt::SizeHorCursor);
    EXPECT_EQ(cursorSobre(editor, editor->cajaAsa(Asa::izquierda).center()), Qt::SizeHorCursor);
    EXPECT_EQ(cursorSobre(editor, editor->cajaAsa(Asa::arriba).center()), Qt::SizeVerCursor);
    EXPECT_EQ(cursorSobre(editor, editor->cajaAsa(Asa::abajo).center()), Qt::SizeVerCursor);
    EXPECT_EQ(cursorSobre(editor, editor->cajaAsa(Asa::esquina).center()), Qt::SizeFDiagCursor);
    // La bola agranda a la vez a la derecha y abajo; el borde izquierdo no baja del mínimo.
    const QPointF bola = editor->cajaAsa(Asa::esquina).center();
    arrastrarEn(editor, bola, bola + QPointF(0.1 * banda.width(), 0.1 * banda.height()));
    EXPECT_NEAR(dialogo->capas()[0].ancho, 0.4, 1e-6);
    EXPECT_NEAR(dialogo->capas()[0].alto, 0.4, 1e-6);
    const QPointF izquierda = editor->cajaAsa(Asa::izquierda).center();
    arrastrarEn(editor, izquierda, izquierda + QPointF(banda.width(), 0));
    EXPECT_NEAR(dialogo->capas()[0].ancho, ReglasCapas::tamanoMinimo, 1e-6);
    EXPECT_NEAR(dialogo->capas()[0].x + dialogo->capas()[0].ancho, 0.9, 1e-6) << "el borde derecho se queda";
    // La reacción al pasar el ratón de la elegida.
    clic(dialogo->panelCapas()->findChild<QPushButton*>(u"hover:menguar"_s));
    EXPECT_EQ(dialogo->capas()[0].hover, HoverCapa::menguar);
    // Añadir otra la elige; quitar la primera deja elegida la que queda, ya en el índice 0.
    ficheroElegido = imagen(300, 200);
    QCoro::waitFor(dialogo->agregarCapa());
    ASSERT_EQ(dialogo->capas().size(), 2);
    EXPECT_EQ(dialogo->capaSeleccionada(), 1);
    EXPECT_NEAR(dialogo->capas()[1].ancho, 0.36, 1e-6);
    dialogo->quitarCapa(0);
    ASSERT_EQ(dialogo->capas().size(), 1);
    EXPECT_EQ(dialogo->capaSeleccionada(), 0);
    const auto r = guardarYCerrar();
    ASSERT_TRUE(r);
    ASSERT_EQ(r->capas.size(), 1);
    EXPECT_FALSE(r->capas[0].bytes.isEmpty()) << "la nueva va con sus bytes, sin subir";
}
