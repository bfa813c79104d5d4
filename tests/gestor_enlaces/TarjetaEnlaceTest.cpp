// La tarjeta de enlace o de grupo: insignias apiladas, toques y pulsación larga, paleta de conexión
// animada, textos y el ancho de decodificación de su imagen.

#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/TarjetaEnlace.h"
#include "Kit/Efectos/CristalLiquido.h"
#include "Kit/Efectos/SombrasCristal.h"
#include "Kit/Rejilla/TokensTarjetaEnlace.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/CristalBarra.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/PildorasPortada.h"

#include "Esperar.h"
#include "RelojFalso.h"
#include "ServidorFijoPrueba.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include "Plataforma/Toolkit/Movimiento.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace TarjetaEnlaceTestInterno {

TarjetaEnlace::Datos datos(bool deshabilitado, int alarmas, bool fijada)
{
    TarjetaEnlace::Datos d;
    d.titulo = u"Sala de máquinas"_s;
    d.descripcion = u"Central"_s;
    d.deshabilitado = deshabilitado;
    d.alarmas = alarmas;
    d.fijada = fijada;
    d.editable = true;
    ValorPortada v;
    v.controlUuid = u"ctrl-1"_s;
    v.parametroId = 1;
    v.nombre = u"Temperatura"_s;
    d.valores = {v};
    return d;
}

class Tarjeta : public ::testing::Test
{
protected:
    RelojFalso reloj;
};

TEST_F(Tarjeta, InsigniasApiladasEnLaColumnaIzquierda)
{
    struct Caso
    {
        bool deshabilitada;
        int alarmas;
        bool fijada;
        std::optional<double> ficha, badge, pin;
    };
    const Caso casos[] = {
        {false, 0, true, {}, {}, 10}, {false, 3, true, {}, 10, 56},  {true, 2, true, 10, 38, 84},
        {true, 0, true, 10, {}, 38},  {false, 1, false, {}, 10, {}},
    };
    for (const Caso& c : casos) {
        TarjetaEnlace t(datos(c.deshabilitada, c.alarmas, c.fijada));
        UtilWidgets::mostrar(&t, QSize(480, 360));
        const auto i = t.insignias();
        const auto arriba = [](const std::optional<QRectF>& r) {
            return r ? std::optional<double>(r->top()) : std::nullopt;
        };
        EXPECT_EQ(arriba(i.deshabilitado), c.ficha);
        EXPECT_EQ(arriba(i.alarmas), c.badge);
        EXPECT_EQ(arriba(i.fijada), c.pin);
        for (const auto& r : {i.deshabilitado, i.alarmas, i.fijada})
            if (r)
                EXPECT_EQ(r->left(), 10);
        ASSERT_TRUE(i.editar);
        EXPECT_EQ(i.editar->right(), 480 - 10);
        EXPECT_EQ(i.editar->bottom(), 360 - 10);
        if (c.pin)
            EXPECT_EQ(*c.pin, TarjetaEnlace::arribaFijada(c.deshabilitada, c.alarmas > 0));
        // Las píldoras de portada solo en una tarjeta habilitada, arriba a la derecha.
        if (c.deshabilitada) {
            EXPECT_EQ(t.valores(), nullptr);
        } else {
            ASSERT_NE(t.valores(), nullptr);
            EXPECT_EQ(t.valores()->geometry().top(), 10);
            EXPECT_EQ(t.valores()->geometry().right() + 1, 480 - 10);
        }
    }
}

TEST_F(Tarjeta, ToquesSobreInsigniasNoAbrenYLaPulsacionLargaFija)
{
    TarjetaEnlace t(datos(false, 2, true));
    UtilWidgets::mostrar(&t, QSize(480, 360));
    QSignalSpy abrir(&t, &TarjetaEnlace::pulsada);
    QSignalSpy fijar(&t, &TarjetaEnlace::fijarPedido);
    QSignalSpy editar(&t, &TarjetaEnlace::editarPedido);
    const auto i = t.insignias();
    UtilWidgets::clic(&t, i.fijada->center().toPoint());
    UtilWidgets::clic(&t, i.alarmas->center().toPoint());
    EXPECT_EQ(abrir.count(), 0);
    UtilWidgets::clic(&t, i.editar->center().toPoint());
    EXPECT_EQ(editar.count(), 1);
    EXPECT_EQ(abrir.count(), 0);
    const QPoint cuerpo(240, 250);
    UtilWidgets::clic(&t, cuerpo);
    EXPECT_EQ(abrir.count(), 1);
    QTest::mousePress(&t, Qt::LeftButton, {}, cuerpo);
    reloj.avanzar(std::chrono::milliseconds(TarjetaEnlace::pulsacionLargaMs + 50));
    QTest::mouseRelease(&t, Qt::LeftButton, {}, cuerpo);
    EXPECT_EQ(fijar.count(), 1);
    EXPECT_EQ(abrir.count(), 1);
}

TEST_F(Tarjeta, TarjetaDeshabilitadaGrisYSinElevarse)
{
    TarjetaEnlace t(datos(true, 2, true));
    UtilWidgets::mostrar(&t, QSize(480, 360));
    QEnterEvent entrar(QPointF(200, 200), QPointF(200, 200), QPointF(200, 200));
    QCoreApplication::sendEvent(&t, &entrar);
    reloj.avanzar(300ms);
    EXPECT_EQ(t.hover(), 0.0);
    // El degradado de abajo, sin insignias encima: gris (r = g = b) y más claro por el 72 %.
    const QImage img = UtilWidgets::capturar(&t);
    const QColor c = img.pixelColor(int(img.width() * 0.5), int(img.height() * 0.75));
    EXPECT_NEAR(c.red(), c.green(), 2);
    EXPECT_NEAR(c.green(), c.blue(), 2);

    TarjetaEnlace viva(datos(false, 0, false));
    UtilWidgets::mostrar(&viva, QSize(480, 360));
    QCoreApplication::sendEvent(&viva, &entrar);
    reloj.avanzar(300ms);
    EXPECT_DOUBLE_EQ(viva.hover(), 1.0);
    const QImage roja = UtilWidgets::capturar(&viva);
    const QColor r = roja.pixelColor(int(roja.width() * 0.5), int(roja.height() * 0.75));
    EXPECT_GT(r.red(), r.green() + 60);
}

TEST_F(Tarjeta, PaletaDeConexionSeMezclaDesdeLoQueSeVe)
{
    using P = PaletaConexion;
    auto d = datos(false, 0, false);
    d.estadoConexion = EstadoConexion::conectada;
    TarjetaEnlace verde(d);
    EXPECT_EQ(verde.paleta().acento.rgba(), TokensTarjetaEnlace::verdeAcento);

    d.estadoConexion = EstadoConexion::cargando;
    TarjetaEnlace t(d);
    EXPECT_EQ(t.acento().rgba(), TokensTarjetaEnlace::grisAcento);
    d.estadoConexion = EstadoConexion::conectada;
    t.actualizar(d);
    reloj.avanzar(325ms);
    const P mitad = P::lerp(P::de(EstadoConexion::cargando), P::de(EstadoConexion::conectada), 0.5);
    EXPECT_NEAR(t.paleta().fondoHasta.redF(), mitad.fondoHasta.redF(), 0.02);
    EXPECT_NEAR(t.paleta().acento.greenF(), mitad.acento.greenF(), 0.02);
    d.estadoConexion = EstadoConexion::comoSiempre;
    t.actualizar(d);
    // Vuelve a empezar desde los colores a medias, no desde el verde ni el gris.
    EXPECT_NEAR(t.paleta().acento.greenF(), mitad.acento.greenF(), 0.02);
    reloj.avanzar(325ms);
    const P haciaRojo = P::lerp(mitad, P::de(EstadoConexion::comoSiempre), 0.5);
    EXPECT_NEAR(t.paleta().acento.redF(), haciaRojo.acento.redF(), 0.02);
    reloj.avanzar(400ms);
    EXPECT_EQ(t.paleta().acento.rgba(), TokensTarjetaEnlace::rojoAcento);

    // Un grupo es verde azulado sea cual sea el estado.
    auto g = datos(false, 0, false);
    g.esGrupo = true;
    g.estadoConexion = EstadoConexion::conectada;
    EXPECT_EQ(TarjetaEnlace(g).acento().rgba(), TokensTarjetaEnlace::acentoGrupo);
}

TEST_F(Tarjeta, TitulosCortadosSegunElTamano)
{
    auto d = datos(false, 0, false);
    d.titulo = QStringList(12, u"Instalación frigorífica del muelle"_s).join(u' ');
    d.tamano = TamanoTarjeta::mediano;
    TarjetaEnlace medio(d);
    UtilWidgets::mostrar(&medio, QSize(360, 300));
    ASSERT_EQ(medio.lineasTitulo().size(), 2);
    EXPECT_TRUE(medio.lineasTitulo().last().endsWith(u"…"_s));
    d.tamano = TamanoTarjeta::grande;
    TarjetaEnlace grande(d);
    UtilWidgets::mostrar(&grande, QSize(480, 400));
    ASSERT_EQ(grande.lineasTitulo().size(), 4);
    EXPECT_TRUE(grande.lineasTitulo().last().endsWith(u"…"_s));
    d.titulo = u"Corto"_s;
    grande.actualizar(d);
    EXPECT_EQ(grande.lineasTitulo(), QStringList{u"Corto"_s});
    // Pequeña: la grande a la mitad, con píldoras compactas.
    d.tamano = TamanoTarjeta::pequeno;
    TarjetaEnlace pequena(d);
    UtilWidgets::mostrar(&pequena, QSize(240, 200));
    EXPECT_NEAR(pequena.rectCabecera().height() * 2, grande.rectCabecera().height(), 1.0);
}

TEST(TarjetaTextos, AyudaDeAlarmasControlesYAnchoDeDecodificacion)
{
    EXPECT_EQ(TarjetaEnlace::ayudaAlarmas(1, {}), u"1 alarma en curso"_s);
    EXPECT_EQ(TarjetaEnlace::ayudaAlarmas(3, {}), u"3 alarmas en curso"_s);
    EXPECT_EQ(TarjetaEnlace::ayudaAlarmas(3, {u"Norte: 2"_s, u"Sur: 1"_s}), u"Norte: 2\nSur: 1"_s);
    EXPECT_EQ(TarjetaEnlace::textoControles(1), u"1 control"_s);
    EXPECT_EQ(TarjetaEnlace::textoControles(0), u"0 controles"_s);
    EXPECT_EQ(TarjetaEnlace::textoControles(12), u"12 controles"_s);
    struct Caso
    {
        double ancho, ratio;
        int decodificado;
    };
    const Caso casos[] = {{300, 1, 360}, {522.67, 2, 1240}, {40 / 1.15, 1, 40}, {100, 1.5, 200}, {0, 1, 0}};
    for (const Caso& c : casos)
        EXPECT_EQ(TarjetaEnlace::anchoDecodificacion(c.ancho, c.ratio), c.decodificado) << c.ancho;
    EXPECT_EQ(HoverCapas::porNombre(u"fijo"_s), HoverCapa::fijo);
    EXPECT_EQ(HoverCapas::porNombre(u"menguar"_s), HoverCapa::menguar);
    EXPECT_EQ(HoverCapas::porNombre(u"FIJO"_s), HoverCapa::ampliar);
    EXPECT_EQ(HoverCapas::porNombre(u""_s), HoverCapa::ampliar);
    EXPECT_EQ(HoverCapas::porNombre(std::nullopt), HoverCapa::ampliar);
    EXPECT_EQ(HoverCapas::factor(HoverCapa::menguar), -0.08);
}

QByteArray pngDeColor(QColor color)
{
    QImage img(8, 8, QImage::Format_ARGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

QString urlUnica(const ServidorFijoPrueba& servidor)
{
    return servidor.url().toString() + u"/"_s + QUuid::createUuid().toString(QUuid::WithoutBraces) +
           u".png"_s;
}

TEST(CapasEnlace, SeLeenDeLaColumnaYDescartanLasMalas)
{
    using Json = nlohmann::ordered_json;
    struct Caso
    {
        const char* json;
        bool valida;
        std::optional<QString> url;
        HoverCapa hover;
    };
    const Caso casos[] = {
        {R"({"url":"https://x/a.png","x":0.1,"y":0.2,"ancho":0.5,"alto":0.25,"hover":"menguar"})", true,
         u"https://x/a.png"_s, HoverCapa::menguar},
        {R"({"x":0,"y":0,"ancho":1,"alto":1})", true, std::nullopt, HoverCapa::ampliar},
        {R"({"url":"u","x":0,"y":0,"ancho":1,"alto":1,"hover":"FIJO"})", true, u"u"_s, HoverCapa::ampliar},
        {R"({"url":"u","x":"0","y":0,"ancho":1,"alto":1})", false, {}, {}},
        {R"({"url":"u","y":0,"ancho":1,"alto":1})", false, {}, {}},
        {R"({"url":"u","x":0,"y":0,"ancho":null,"alto":1})", false, {}, {}},
        {R"([1,2])", false, {}, {}},
    };
    for (const Caso& c : casos) {
        const auto capa = CapaEnlace::desdeJson(Json::parse(c.json));
        ASSERT_EQ(capa.has_value(), c.valida) << c.json;
        if (!capa)
            continue;
        EXPECT_EQ(capa->url, c.url) << c.json;
        EXPECT_EQ(capa->hover, c.hover) << c.json;
    }
    // Una capa mala no se lleva a las demás; lo que no es lista no da ninguna.
    const auto lista = Json::parse(
        R"([{"x":0,"y":0,"ancho":1,"alto":1},{"x":"mal"},7,{"x":0.5,"y":0,"ancho":0.5,"alto":1}])");
    ASSERT_EQ(CapaEnlace::deLista(lista).size(), 2);
    EXPECT_EQ(CapaEnlace::deLista(lista)[1].x, 0.5);
    EXPECT_TRUE(CapaEnlace::deLista(Json::object()).isEmpty());
    EXPECT_TRUE(CapaEnlace::deLista(Json("texto")).isEmpty());
    EXPECT_TRUE(CapaEnlace::deLista(Json(nullptr)).isEmpty());
}

TEST(CapasEnlace, CajaSobreElAreaConElEfectoDelPuntero)
{
    // Área de 200 × 100 en (10, 20); la capa ocupa (0,25; 0,5) con 0,5 × 0,2: (60, 70, 100, 20).
    struct Caso
    {
        HoverCapa hover;
        double t;
        QRectF caja;
    };
    const Caso casos[] = {
        {HoverCapa::ampliar, 0, {60, 70, 100, 20}},       {HoverCapa::ampliar, 1, {56, 69.2, 108, 21.6}},
        {HoverCapa::ampliar, 0.5, {58, 69.6, 104, 20.8}}, {HoverCapa::fijo, 1, {60, 70, 100, 20}},
        {HoverCapa::menguar, 1, {64, 70.8, 92, 18.4}},
    };
    for (const Caso& c : casos) {
        CapaEnlace capa;
        capa.x = 0.25;
        capa.y = 0.5;
        capa.ancho = 0.5;
        capa.alto = 0.2;
        capa.hover = c.hover;
        const QRectF r = CapasOverlay::cajaDe(capa, QRectF(10, 20, 200, 100), c.t);
        EXPECT_NEAR(r.x(), c.caja.x(), 1e-9) << int(c.hover) << " " << c.t;
        EXPECT_NEAR(r.y(), c.caja.y(), 1e-9) << int(c.hover) << " " << c.t;
        EXPECT_NEAR(r.width(), c.caja.width(), 1e-9) << int(c.hover) << " " << c.t;
        EXPECT_NEAR(r.height(), c.caja.height(), 1e-9) << int(c.hover) << " " << c.t;
    }
}

TEST(DisposicionTarjeta, CabeceraEImagenSegunHayaImagen)
{
    struct Caso
    {
        double ancho, alto;
        bool conImagen;
        double cabeceraMinima;
        double cabecera, imagen;
    };
    const Caso casos[] = {
        {320, 220, true, 56, 60, 160},      // con imagen: la mitad del ancho
        {320, 220, false, 56, 83.6, 136.4}, // sin ella: 0,62 del alto
        {320, 220, false, 88, 88, 132},     // pero la cabecera mínima del grupo manda
        {320, 80, false, 56, 56, 24},
        {320, 40, false, 56, 40, 0},  // sin sitio ni para la cabecera: nada de imagen
        {320, 100, true, 56, 0, 100}, // imagen más alta que la tarjeta: la llena
    };
    for (const Caso& c : casos) {
        const auto l = EnlaceTarjetaLayout::calcular(c.ancho, c.alto, c.conImagen, c.cabeceraMinima);
        EXPECT_NEAR(l.altoCabecera, c.cabecera, 1e-9) << c.ancho << "x" << c.alto << " " << c.conImagen;
        EXPECT_NEAR(l.altoImagen, c.imagen, 1e-9) << c.ancho << "x" << c.alto << " " << c.conImagen;
    }
}

TEST_F(Tarjeta, ImagenEntraEnCientoCincuentaMsYSiFallaQuedaElDegradado)
{
    ServidorFijoPrueba servidor;
    servidor.responder(200, pngDeColor(QColor(0, 0, 255)), "image/png");
    for (const bool reducir : {false, true}) {
        Movimiento::instancia().forzar(reducir);
        auto d = datos(false, 0, false);
        d.valores.clear();
        d.imagenUrl = urlUnica(servidor);
        TarjetaEnlace t(d);
        UtilWidgets::mostrar(&t, QSize(320, 220));
        EXPECT_TRUE(t.esperandoImagen());
        // Con imagen, la cabecera es lo que deja la imagen (la mitad del ancho).
        EXPECT_NEAR(t.rectImagen().height(), 160, 1e-9);
        ASSERT_TRUE(esperarQue([&] { return !t.esperandoImagen(); }));
        if (reducir) {
            EXPECT_EQ(t.opacidadImagen(), 1.0);
        } else {
            EXPECT_EQ(t.opacidadImagen(), 0.0);
            reloj.avanzar(75ms);
            EXPECT_GT(t.opacidadImagen(), 0.0);
            EXPECT_LT(t.opacidadImagen(), 1.0);
            reloj.avanzar(100ms);
            EXPECT_EQ(t.opacidadImagen(), 1.0);
        }
        const QImage img = UtilWidgets::capturar(&t);
        const QColor c = img.pixelColor(160, 200);
        EXPECT_GT(c.blue(), 200) << reducir;
        EXPECT_LT(c.red(), 40) << reducir;
    }
    Movimiento::instancia().forzar(std::nullopt);

    // Una imagen que no llega deja el degradado rojo con su símbolo.
    servidor.responder(404, "no");
    auto d = datos(false, 0, false);
    d.valores.clear();
    d.imagenUrl = urlUnica(servidor);
    TarjetaEnlace fallida(d);
    UtilWidgets::mostrar(&fallida, QSize(320, 220));
    ASSERT_TRUE(esperarQue([&] { return !fallida.esperandoImagen(); }));
    const QImage img = UtilWidgets::capturar(&fallida);
    const QColor c = img.pixelColor(40, 200);
    EXPECT_GT(c.red(), c.blue() + 60);
}

TEST_F(Tarjeta, CapasDeImagenSobreElAreaYCrecenConElPuntero)
{
    ServidorFijoPrueba servidor;
    servidor.responder(200, pngDeColor(QColor(0, 200, 0)), "image/png");
    auto d = datos(false, 0, false);
    d.valores.clear();
    CapaEnlace capa;
    capa.url = urlUnica(servidor);
    capa.x = 0.25;
    capa.y = 0.25;
    capa.ancho = 0.5;
    capa.alto = 0.5;
    d.capas = {capa};
    TarjetaEnlace t(d);
    UtilWidgets::mostrar(&t, QSize(320, 220));
    ASSERT_TRUE(esperarQue([&] { return !t.imagenesCapas().value(*capa.url).isNull(); }));
    const QRectF area = t.rectImagen();
    const auto colorEn = [&](QPointF punto) { return UtilWidgets::capturar(&t).pixelColor(punto.toPoint()); };
    // Dentro de la capa, su verde; fuera, el degradado rojo.
    EXPECT_GT(colorEn(area.center()).green(), 150);
    const QPointF bordeFuera(area.left() + area.width() * 0.235, area.center().y());
    EXPECT_GT(colorEn(bordeFuera).red(), 100);
    // Con el puntero encima la capa crece un 8 % sobre su centro y cubre ese punto.
    QEnterEvent entrar(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(&t, &entrar);
    reloj.avanzar(300ms);
    EXPECT_GT(colorEn(bordeFuera).green(), 150);
}

TEST_F(Tarjeta, LaInsigniaDeAlarmasDesenfocaLoDeDebajoYLoGuardaMientrasNoCambia)
{
    // Una tarjeta baja sin imagen: la cabecera queda en su alto mínimo (56) y el degradado rojo empieza
    // justo bajo la insignia (10 a 50).
    auto d = datos(false, 3, false);
    d.valores.clear();
    TarjetaEnlace t(d);
    UtilWidgets::mostrar(&t, QSize(300, 140));
    // (el puntero de la plataforma sin pantalla puede caer encima al mostrarla)
    QEvent salir(QEvent::Leave);
    QCoreApplication::sendEvent(&t, &salir);
    reloj.avanzar(1000ms); // entran los círculos de la cabecera
    ASSERT_EQ(t.hover(), 0.0);
    const QImage img = UtilWidgets::capturar(&t);
    img.save(QStringLiteral(VELMORA_DIR_BUILD) + u"/tarjeta_alarmas.png"_s);
    const QImage fondo = t.fondoAlarmas();
    ASSERT_FALSE(fondo.isNull());
    const QRectF badge = *t.insignias().alarmas;
    ASSERT_LT(t.rectCabecera().bottom(), badge.bottom() + 10);
    EXPECT_NEAR(fondo.width() / fondo.devicePixelRatio(), badge.width(), 1);
    EXPECT_NEAR(fondo.height() / fondo.devicePixelRatio(), badge.height(), 1);
    // Lo de debajo desenfocado: abajo se mezcla el rojo del degradado, arriba mucho menos.
    const auto rojez = [&](int y) {
        const QColor c = fondo.pixelColor(fondo.width() / 2, y);
        return c.red() - c.green();
    };
    EXPECT_GT(rojez(fondo.height() - 1), rojez(fondo.height() / 3) + 30);
    // El pulso repinta la tarjeta sin cambiar lo de debajo: el desenfoque se reutiliza.
    const qint64 clave = t.fondoAlarmas().cacheKey();
    for (int i = 0; i < 3; ++i) {
        reloj.avanzar(200ms);
        t.repaint();
        EXPECT_EQ(t.fondoAlarmas().cacheKey(), clave);
    }
    // Con el puntero encima crece el círculo decorativo de abajo a la izquierda: se rehace.
    QEnterEvent entrar(QPointF(200, 200), QPointF(200, 200), QPointF(200, 200));
    QCoreApplication::sendEvent(&t, &entrar);
    reloj.avanzar(300ms);
    t.repaint();
    EXPECT_NE(t.fondoAlarmas().cacheKey(), clave);
}

// Lo que se mueve en los hijos (los valores de la portada) repinta solo su rectángulo con el cuerpo
// guardado: da lo mismo que pintar la tarjeta entera, y un cambio del cuerpo se ve también ahí.
TEST_F(Tarjeta, ElRepintadoDeLosValoresTomaElCuerpoGuardadoYVeSusCambios)
{
    auto d = datos(false, 2, false);
    TarjetaEnlace t(d);
    UtilWidgets::mostrar(&t, QSize(320, 220));
    QEvent salir(QEvent::Leave);
    QCoreApplication::sendEvent(&t, &salir);
    reloj.avanzar(1000ms);
    QWidget* valores = nullptr;
    for (auto* w : t.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            valores = w;
    ASSERT_NE(valores, nullptr);
    const QRect zona = valores->geometry();
    // Solo el rectángulo del hijo, sin sus hijos: lo que pone la tarjeta debajo.
    const auto parcial = [&] {
        QImage img(t.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        t.render(&img, zona.topLeft(), QRegion(zona), QWidget::RenderFlags());
        return img.copy(zona);
    };
    const auto entera = [&] {
        QImage img(t.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        t.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
        return img.copy(zona);
    };
    const QImage antes = entera();
    EXPECT_EQ(parcial(), antes);
    EXPECT_EQ(parcial(), antes);
    // Otro aspecto de conexión cambia el color de la cabecera bajo los valores.
    d.estadoConexion = EstadoConexion::conectada;
    t.actualizar(d);
    reloj.avanzar(1000ms);
    QApplication::processEvents();
    const QImage despues = entera();
    EXPECT_NE(despues, antes);
    EXPECT_EQ(parcial(), despues);
    // Un cambio sin repintado de por medio tampoco deja el cuerpo de antes bajo los valores.
    d.estadoConexion = EstadoConexion::comoSiempre;
    t.actualizar(d);
    reloj.avanzar(1000ms);
    EXPECT_EQ(parcial(), antes);
    // El cuadrado de la insignia de alarmas repintado solo (el pulso) también da lo de la tarjeta entera.
    const QRect insignia = t.insignias().alarmas->toAlignedRect();
    QImage sola(t.size(), QImage::Format_ARGB32_Premultiplied);
    sola.fill(Qt::transparent);
    t.render(&sola, insignia.topLeft(), QRegion(insignia), QWidget::RenderFlags());
    QImage todo(t.size(), QImage::Format_ARGB32_Premultiplied);
    todo.fill(Qt::transparent);
    t.render(&todo, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(sola.copy(insignia), todo.copy(insignia));
}

// Las sombras de las insignias se desenfocan una vez por forma: tras moverse la chincheta bajo la ficha
// "Deshabilitado", la tarjeta se ve como una hecha de nuevo con esos datos.
TEST_F(Tarjeta, LasSombrasGuardadasDeLasInsigniasSiguenASuForma)
{
    auto d = datos(false, 0, true);
    TarjetaEnlace t(d);
    UtilWidgets::mostrar(&t, QSize(320, 220));
    QEvent salir(QEvent::Leave);
    QCoreApplication::sendEvent(&t, &salir);
    reloj.avanzar(1000ms);
    const QImage antes = UtilWidgets::capturar(&t);
    EXPECT_EQ(UtilWidgets::capturar(&t), antes);
    d.deshabilitado = true;
    t.actualizar(d);
    reloj.avanzar(1000ms);
    const QImage cambiada = UtilWidgets::capturar(&t);
    EXPECT_NE(cambiada, antes);
    TarjetaEnlace nueva(d);
    UtilWidgets::mostrar(&nueva, QSize(320, 220));
    QCoreApplication::sendEvent(&nueva, &salir);
    reloj.avanzar(1000ms);
    EXPECT_EQ(cambiada, UtilWidgets::capturar(&nueva));
}

TEST(CristalBarra, DesenfocaLoQuePasaPorDebajo)
{
    // Debajo, una franja azul en la mitad izquierda; el panel encima la deja ver desenfocada: azulada
    // lejos del borde, mezclada cerca de él y gris cálida a la derecha.
    QWidget raiz;
    class Franjas final : public QWidget
    {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.fillRect(QRect(0, 0, width() / 2, height()), QColor(0, 0, 255));
        }
    };
    auto* debajo = new Franjas(&raiz);
    debajo->setGeometry(0, 0, 400, 200);
    auto* panel = CristalBarra::panel(new QWidget, QMargins(), 1, &raiz);
    panel->setGeometry(40, 60, 320, 60);
    panel->setDetras(debajo);
    UtilWidgets::mostrar(&raiz, QSize(400, 200));
    const QImage img = UtilWidgets::capturar(&raiz);
    ASSERT_FALSE(panel->fondo().isNull());
    const QColor izquierda = img.pixelColor(60, 90), derecha = img.pixelColor(340, 90),
                 borde = img.pixelColor(200, 90);
    EXPECT_GT(izquierda.blue(), izquierda.red() + 40);
    EXPECT_LT(std::abs(derecha.blue() - derecha.red()), 40);
    EXPECT_LT(izquierda.red(), borde.red());
    EXPECT_LT(borde.red(), derecha.red());
    // Sin nada debajo, el velo blanco.
    panel->setDetras(nullptr);
    UtilWidgets::capturar(&raiz);
    EXPECT_TRUE(panel->fondo().isNull());
}

TEST(CristalBarra, SobreUnFondoPlanoQuedaPlanoYReutilizaElDesenfoque)
{
    // Un fondo liso que llega hasta el borde de lo de debajo: el desenfoque sigue liso (fuera no se
    // supone otro color) y, con el velo encima, cada fila aclara hacia la derecha sin
    // manchas que suban y bajen.
    QWidget raiz;
    auto* debajo = new QWidget(&raiz);
    debajo->setGeometry(0, 0, 1000, 120);
    debajo->setAutoFillBackground(true);
    QPalette paleta = debajo->palette();
    paleta.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    debajo->setPalette(paleta);
    auto* panel = CristalBarra::panel(new QWidget, QMargins(12, 0, 8, 0), 0.55, &raiz);
    panel->setGeometry(16, 16, 910, 52);
    panel->setDetras(debajo);
    UtilWidgets::mostrar(&raiz, QSize(1000, 120));
    const QImage img = UtilWidgets::capturar(&raiz).convertToFormat(QImage::Format_RGB32);
    const QImage fondo = panel->fondo().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(fondo.isNull());
    int minimo = 255, maximo = 0;
    for (int y = 0; y < fondo.height(); ++y)
        for (int x = 0; x < fondo.width(); ++x)
            for (int c : {qRed(fondo.pixel(x, y)), qGreen(fondo.pixel(x, y)), qBlue(fondo.pixel(x, y))})
                minimo = std::min(minimo, c), maximo = std::max(maximo, c);
    EXPECT_EQ(minimo, 0xEF);
    EXPECT_EQ(maximo, 0xEF);
    for (int y : {24, 40, 60}) {
        int bajadas = 0;
        for (int x = 32; x < 910; ++x) {
            const QRgb a = img.pixel(x, y), b = img.pixel(x + 1, y);
            bajadas += int(qRed(b) < qRed(a)) + int(qGreen(b) < qGreen(a)) + int(qBlue(b) < qBlue(a));
        }
        // Con el velo en 8 bits bajaban unas 75 veces por fila; queda algún redondeo suelto.
        EXPECT_LE(bajadas, 2) << "fila " << y;
    }
    // Un repintado sin cambios debajo reutiliza el desenfoque; un cambio debajo lo rehace.
    const qint64 clave = panel->fondo().cacheKey();
    panel->repaint();
    EXPECT_EQ(panel->fondo().cacheKey(), clave);
    paleta.setColor(QPalette::Window, QColor(0x20, 0x40, 0xC0));
    debajo->setPalette(paleta);
    panel->repaint();
    // (lo de debajo se mira después de pintar, fuera de la pintura)
    UtilWidgets::procesar();
    EXPECT_NE(panel->fondo().cacheKey(), clave);
    EXPECT_EQ(panel->fondo().pixelColor(10, 10), QColor(0x20, 0x40, 0xC0));
}

TEST(CristalBarra, LaSombraSaleDeLaBarraYSeApagaSinEscalones)
{
    // Dos paneles en una barra sobre un fondo blanco: la sombra de cada uno sale de la barra (abajo y a
    // los lados) y se apaga poco a poco, sin el escalón de una sombra dura; la capa de las sombras no
    // mueve los paneles ni su contenido y deja el ratón a lo de debajo.
    QWidget raiz;
    auto* fondo = new QWidget(&raiz);
    fondo->setGeometry(0, 0, 500, 220);
    fondo->setAutoFillBackground(true);
    QPalette paleta = fondo->palette();
    paleta.setColor(QPalette::Window, Qt::white);
    fondo->setPalette(paleta);
    auto* barra = new QWidget(&raiz);
    auto* fila = new QHBoxLayout(barra);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(10);
    auto* contenido = new QWidget;
    auto* ancho = CristalBarra::panel(contenido, QMargins(12, 0, 8, 0), 0.55, barra);
    auto* estrecho = CristalBarra::panel(new QWidget, QMargins(10, 0, 10, 0), 1, barra);
    estrecho->setFixedWidth(60);
    fila->addWidget(ancho, 1);
    fila->addWidget(estrecho);
    barra->setGeometry(60, 60, 380, 50);
    auto* sombras = new SombrasCristal(barra);
    UtilWidgets::mostrar(&raiz, QSize(500, 220));
    const QImage img = UtilWidgets::capturar(&raiz).convertToFormat(QImage::Format_RGB32);
    img.save(u"%1/panel_sombra.png"_s.arg(QStringLiteral(VELMORA_DIR_BUILD)));

    EXPECT_EQ(ancho->geometry(), QRect(0, 0, 310, 50));
    EXPECT_EQ(estrecho->geometry(), QRect(320, 0, 60, 50));
    EXPECT_EQ(contenido->geometry(), QRect(12, 0, 290, 50));
    EXPECT_EQ(raiz.childAt(200, 120), fondo);
    EXPECT_LT(sombras->geometry().bottom(), 220);
    EXPECT_GT(sombras->geometry().bottom(), 120);

    const auto oscuro = [&](int x, int y) { return 255 - qGray(img.pixel(x, y)); };
    // Bajo la forma (que acaba 2.5 por encima del borde de la barra) y a la derecha de la barra.
    struct Recorrido
    {
        QPoint desde;
        QPoint paso;
    };
    for (const Recorrido& r : {Recorrido{{200, 109}, {0, 1}}, Recorrido{{410, 109}, {0, 1}},
                               Recorrido{{440, 86}, {1, 0}}, Recorrido{{59, 86}, {-1, 0}}}) {
        std::vector<int> perfil;
        for (QPoint p = r.desde; perfil.size() < 24; p += r.paso)
            perfil.push_back(oscuro(p.x(), p.y()));
        SCOPED_TRACE(testing::Message() << "desde " << r.desde.x() << "," << r.desde.y());
        EXPECT_GE(perfil.front(), 3);
        EXPECT_LE(perfil.front(), 15);
        EXPECT_EQ(perfil.back(), 0);
        int apagada = 0;
        for (size_t i = 1; i < perfil.size(); ++i) {
            EXPECT_LE(perfil[i], perfil[i - 1]) << "en " << i;
            EXPECT_LE(perfil[i - 1] - perfil[i], 2) << "en " << i;
            apagada += int(perfil[i] == 0);
        }
        // Se apaga a lo largo de varios píxeles, no de golpe.
        EXPECT_LE(apagada, 20);
    }
    // Con la barra movida, la sombra la sigue.
    barra->move(60, 20);
    const QImage movida = UtilWidgets::capturar(&raiz).convertToFormat(QImage::Format_RGB32);
    EXPECT_GE(255 - qGray(movida.pixel(200, 69)), 3);
    EXPECT_EQ(255 - qGray(movida.pixel(200, 109)), 0);
}

TEST(CristalBarra, SobreUnDegradadoSuaveQuedaSuaveSinManchas)
{
    // Debajo, un degradado suave: el cristal desenfocado con su velo lo deja igual de suave. Entre
    // vecinos no hay saltos de más de un par de niveles, y los escalones de un nivel de cada canal no
    // forman bordes rectos (manchas tenues de bordes duros): el mismo escalón en el mismo sitio no sigue
    // de una fila a la siguiente más de unas pocas.
    struct Caso
    {
        const char* nombre;
        QPointF hasta;
        std::vector<std::pair<double, QColor>> paradas;
    };
    const std::vector<Caso> casos{
        {"diagonal con los tres canales distintos",
         {1000, 160},
         {{0, QColor(0x50, 0x70, 0xB0)}, {0.5, QColor(0xD8, 0xC0, 0x90)}, {1, QColor(0x90, 0xE0, 0x60)}}},
        {"casi plano, como el fondo de la página",
         {1000, 0},
         {{0, QColor(0xEC, 0xEC, 0xEA)}, {1, QColor(0xF2, 0xF0, 0xF0)}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QWidget raiz;
        class Degradado final : public QWidget
        {
        public:
            Degradado(QLinearGradient g, QWidget* padre) : QWidget(padre), _g(std::move(g)) {}

        protected:
            void paintEvent(QPaintEvent*) override
            {
                QPainter p(this);
                p.fillRect(rect(), _g);
            }

        private:
            QLinearGradient _g;
        };
        QLinearGradient g(QPointF(0, 0), caso.hasta);
        for (const auto& [t, color] : caso.paradas)
            g.setColorAt(t, color);
        auto* debajo = new Degradado(g, &raiz);
        debajo->setGeometry(0, 0, 1000, 160);
        auto* panel = CristalBarra::panel(new QWidget, QMargins(12, 0, 8, 0), 0.55, &raiz);
        panel->setGeometry(16, 40, 910, 52);
        panel->setDetras(debajo);
        UtilWidgets::mostrar(&raiz, QSize(1000, 160));
        const QImage img = UtilWidgets::capturar(&raiz).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(panel->compuesto().isNull());
        img.save(
            u"%1/panel_degradado_%2.png"_s.arg(QStringLiteral(VELMORA_DIR_BUILD)).arg(&caso - casos.data()));
        const auto canal = [&](int x, int y, int c) {
            const QRgb p = img.pixel(x, y);
            return c == 0 ? qRed(p) : c == 1 ? qGreen(p) : qBlue(p);
        };
        int peor = 0, borde = 0;
        // Dentro de la forma, lejos del borde blanco y de las esquinas.
        const int x0 = 32, x1 = 910, y0 = 44, y1 = 84;
        for (int c = 0; c < 3; ++c)
            for (int x = x0; x < x1; ++x) {
                int seguidas = 0;
                for (int y = y0; y < y1; ++y) {
                    peor = std::max({peor, std::abs(canal(x + 1, y, c) - canal(x, y, c)),
                                     std::abs(canal(x, y + 1, c) - canal(x, y, c))});
                    seguidas = canal(x + 1, y, c) != canal(x, y, c) ? seguidas + 1 : 0;
                    borde = std::max(borde, seguidas);
                }
            }
        EXPECT_LE(peor, 2);
        EXPECT_LE(borde, 4);
    }
}

} // namespace TarjetaEnlaceTestInterno

namespace TarjetaEnlaceTestInterno {

// Lo que pasa bajo la barra en la imagen de referencia: un degradado con formas de colores.
class DibujoDebajo final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(QPointF(0, 0), QPointF(width(), height()));
        g.setColorAt(0, QColor(0xEC, 0xEC, 0xEA));
        g.setColorAt(1, QColor(0xB0, 0xC8, 0xE0));
        p.fillRect(rect(), g);
        p.fillRect(QRect(40, 30, 120, 90), QColor(0xC0, 0x30, 0x20));
        p.setBrush(QColor(0x20, 0x80, 0x40));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(330, 60), 50, 36);
        p.setBrush(QColor(0x30, 0x30, 0x90));
        p.drawRoundedRect(QRectF(450.5, 10.5, 90, 140), 14, 14);
    }
};

// Una barra como la de la rejilla: el campo que se estira (velo al 55 %) y tres paneles estrechos, con la
// capa de sus sombras.
QWidget* barraDePrueba(QWidget* raiz, QWidget* debajo, QPoint donde)
{
    auto* barra = new QWidget(raiz);
    auto* fila = new QHBoxLayout(barra);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(10);
    const auto panel = [&](QMargins relleno, double opacidad, int estirar, QSize contenido) {
        auto* dentro = new QWidget;
        dentro->setMinimumSize(contenido);
        auto* p = CristalBarra::panel(dentro, relleno, opacidad, barra);
        fila->addWidget(p, estirar);
        return p;
    };
    QList<CristalLiquido*> paneles{panel(QMargins(12, 0, 8, 0), 0.55, 1, QSize(120, 30)),
                                   panel(QMargins(10, 0, 10, 0), 1, 0, QSize(30, 30)),
                                   panel(QMargins(10, 0, 10, 0), 1, 0, QSize(30, 30)),
                                   panel(QMargins(14, 0, 14, 0), 1, 0, QSize(40, 30))};
    barra->setGeometry(QRect(donde, QSize(568, 52)));
    for (auto* p : paneles)
        p->setDetras(debajo);
    new SombrasCristal(barra);
    return barra;
}

TEST(CristalBarra, SePintaComoSuImagenDeReferencia)
{
    // Dos barras sobre un dibujo de colores (una pegada al borde de arriba de lo de debajo, que recorta
    // el margen del desenfoque) y otra sin nada debajo, con sus sombras: píxel a píxel como la imagen
    // guardada. Cualquier cambio en la captura, el desenfoque, la mezcla tramada, el borde o la sombra la
    // cambia.
    QWidget raiz;
    auto* debajo = new DibujoDebajo(&raiz);
    debajo->setGeometry(0, 0, 600, 150);
    barraDePrueba(&raiz, debajo, QPoint(16, 16));
    barraDePrueba(&raiz, debajo, QPoint(16, 90));
    barraDePrueba(&raiz, nullptr, QPoint(16, 170));
    UtilWidgets::mostrar(&raiz, QSize(600, 240));
    // La primera captura pide las de los paneles, que llegan después.
    UtilWidgets::capturar(&raiz);
    const QImage img = UtilWidgets::capturar(&raiz).convertToFormat(QImage::Format_ARGB32);
    const QImage referencia = QImage(QStringLiteral(VELMORA_DIR_DATOS_PRUEBA "/cristal/barra_rejilla.png"))
                                  .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(referencia.isNull());
    ASSERT_EQ(img.size(), referencia.size());
    int distintos = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            distintos += int(img.pixel(x, y) != referencia.pixel(x, y));
    if (distintos > 0)
        img.save(u"%1/cristal_barra_distinta.png"_s.arg(QStringLiteral(VELMORA_DIR_BUILD)));
    EXPECT_EQ(distintos, 0);
}

} // namespace TarjetaEnlaceTestInterno
