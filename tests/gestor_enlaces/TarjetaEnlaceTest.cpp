// La tarjeta de enlace o de grupo: insignias apiladas, toques y pulsación larga, paleta de conexión
// animada, textos y el ancho de decodificación de su imagen.

#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/TarjetaEnlace.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/PildorasPortada.h"
#include "Main/Shell/Tokens.h"

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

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
    EXPECT_EQ(verde.paleta().acento.rgba(), Tokens::TarjetaEnlace::verdeAcento);

    d.estadoConexion = EstadoConexion::cargando;
    TarjetaEnlace t(d);
    EXPECT_EQ(t.acento().rgba(), Tokens::TarjetaEnlace::grisAcento);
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
    EXPECT_EQ(t.paleta().acento.rgba(), Tokens::TarjetaEnlace::rojoAcento);

    // Un grupo es verde azulado sea cual sea el estado.
    auto g = datos(false, 0, false);
    g.esGrupo = true;
    g.estadoConexion = EstadoConexion::conectada;
    EXPECT_EQ(TarjetaEnlace(g).acento().rgba(), Tokens::TarjetaEnlace::acentoGrupo);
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

} // namespace TarjetaEnlaceTestInterno
