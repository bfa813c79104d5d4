// Imágenes, SVG y vídeos de los diagramas: de un servidor HTTP local (una sola carga para dos vistas),
// con su marcador cuando fallan, el sustituto quieto bajo medios quietos y un MP4 que la prueba escribe
// con el grabador del programa, reproducido y pintado. Solo se reproducen URLs http(s) y ficheros que la
// aplicación misma descargó.

#include "ApoyoEscena.h"
#include "Esperar.h"
#include "GrabadorMp4.h"
#include "RelojFalso.h"
#include "ServidorFijoPrueba.h"
#include "UtilWidgets.h"

#include "Diagrama/Escena/ElementoDiagramaWidget.h"
#include "Diagrama/Escena/FundidoSeguro.h"
#include "Diagrama/Escena/MedioDiagrama.h"
#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Plataforma/Medios/DescargasPropias.h"
#include "Plataforma/Medios/ReproductorVideo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using ApoyoEscena::Valores;

// Pantalla con un elemento de imagen "im" de 200 × 150 en (0, 0) con esa URL, estirada.
PantallaDiagrama pantallaCon(const QString& url)
{
    return ApoyoEscena::pantalla(
        R"({"id":"im","tipo":"imagen","marco":{"x":0,"y":0,"ancho":200,"alto":150},"ajuste":"estirar","url":")" +
        url.toStdString() + R"("})");
}

MedioDiagrama* medioDe(const EscenaDiagrama& escena)
{
    NodoDiagrama* elemento = escena.nodo(u"im"_s);
    if (!elemento || elemento->hijos().empty() || elemento->hijos().front()->hijos().empty())
        return nullptr;
    auto* fundido = dynamic_cast<FundidoSeguro*>(elemento->hijos().front()->hijos().front().get());
    return fundido ? dynamic_cast<MedioDiagrama*>(fundido->actual()) : nullptr;
}

QString unica()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QByteArray png(QColor color)
{
    QImage imagen(40, 30, QImage::Format_ARGB32);
    imagen.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}

void esperarColor(const QColor& visto, const QColor& esperado, int tolerancia)
{
    EXPECT_NEAR(visto.red(), esperado.red(), tolerancia) << visto.name().toStdString();
    EXPECT_NEAR(visto.green(), esperado.green(), tolerancia) << visto.name().toStdString();
    EXPECT_NEAR(visto.blue(), esperado.blue(), tolerancia) << visto.name().toStdString();
}

struct CasoCarga
{
    const char* nombre;
    const char* ruta;
    QByteArray cuerpo;
    QByteArray tipo;
};

class CargaCompartida : public ::testing::TestWithParam<CasoCarga>
{
};

TEST_P(CargaCompartida, DosVistasDeLaMismaUrlHacenUnaSolaPeticionYLaPintan)
{
    ServidorFijoPrueba servidor;
    servidor.responder(200, GetParam().cuerpo, GetParam().tipo);
    const QString url = servidor.url().toString() + QString::fromUtf8(GetParam().ruta) + u"?n="_s + unica();
    Valores v;
    EscenaDiagrama a(pantallaCon(url), v.contexto());
    EscenaDiagrama b(pantallaCon(url), v.contexto());
    MedioDiagrama* ma = medioDe(a);
    MedioDiagrama* mb = medioDe(b);
    ASSERT_TRUE(ma && mb);
    // Mientras carga no pinta nada: se ve el fondo blanco.
    esperarColor(ApoyoEscena::pintar(a).pixelColor(100, 75), Qt::white, 0);
    ASSERT_TRUE(esperarQue([&] { return ma->cargado() && mb->cargado(); }));
    EXPECT_EQ(servidor.recibidas().size(), 1);
    // La imagen que llegó tarde entra en 250 ms desde su primera pintura.
    ApoyoEscena::pintar(a, 1, 1000);
    if (ma->tipo() == TipoMedio::imagen) {
        const QImage entrando = ApoyoEscena::pintar(a, 1, 1125);
        EXPECT_GT(entrando.pixelColor(100, 75).green(), 60);
        EXPECT_GT(entrando.pixelColor(100, 75).red(), 200);
    }
    esperarColor(ApoyoEscena::pintar(a, 1, 1300).pixelColor(100, 75), QColor(255, 0, 0), 2);
    // Una tercera vista ya la encuentra guardada y la pinta del todo en su primera pintura.
    EscenaDiagrama c(pantallaCon(url), v.contexto());
    esperarColor(ApoyoEscena::pintar(c).pixelColor(100, 75), QColor(255, 0, 0), 2);
    EXPECT_EQ(servidor.recibidas().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Medios, CargaCompartida,
    ::testing::Values(CasoCarga{"Imagen", "/foto.png", png(Qt::red), "image/png"},
                      CasoCarga{"Svg", "/dibujo.svg",
                                R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                                R"(<rect width="10" height="10" fill="#ff0000"/></svg>)",
                                "image/svg+xml"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(MedioDiagrama, EnElLienzoLaImagenQueLlegaEntraYVuelveALaCapaQuieta)
{
    using namespace std::chrono_literals;
    ServidorFijoPrueba servidor;
    servidor.responder(200, png(Qt::red), "image/png");
    RelojFalso reloj;
    Valores v;
    PantallaDiagramaWidget lienzo(pantallaCon(servidor.url().toString() + u"/foto.png?n="_s + unica()),
                                  v.contexto(), nullptr, &reloj);
    UtilWidgets::mostrar(&lienzo, QSize(400, 320));
    MedioDiagrama* medio = medioDe(lienzo.escena());
    ASSERT_NE(medio, nullptr);
    // Mientras carga se pinta encima de la capa quieta.
    EXPECT_EQ(lienzo.escena().nodosEncima(), 1);
    ASSERT_TRUE(esperarQue([&] { return medio->cargado(); }));
    reloj.avanzar(120ms);
    const QColor entrando = UtilWidgets::capturar(&lienzo).pixelColor(100, 75);
    EXPECT_GT(entrando.green(), 30);
    reloj.avanzar(300ms);
    esperarColor(UtilWidgets::capturar(&lienzo).pixelColor(100, 75), QColor(255, 0, 0), 2);
    // Ya entró: vuelve a la capa quieta y el lienzo deja de pintar.
    EXPECT_EQ(lienzo.escena().nodosEncima(), 0);
    int pintados = 0;
    QObject::connect(&lienzo, &PantallaDiagramaWidget::pintado, [&] { ++pintados; });
    reloj.avanzar(200ms);
    EXPECT_EQ(pintados, 0);
    esperarColor(UtilWidgets::capturar(&lienzo).pixelColor(100, 75), QColor(255, 0, 0), 2);
}

TEST(MedioDiagrama, LoQueNoSePuedeCargarMuestraElMarcador)
{
    ServidorFijoPrueba servidor;
    servidor.responder(404, "no", "text/plain");
    Valores v;
    EscenaDiagrama escena(pantallaCon(servidor.url().toString() + u"/falta.png?n="_s + unica()),
                          v.contexto());
    MedioDiagrama* medio = medioDe(escena);
    ASSERT_NE(medio, nullptr);
    ASSERT_TRUE(esperarQue([&] { return medio->fallido(); }));
    // El área tenue de la imagen vacía sobre el blanco.
    const QColor visto = ApoyoEscena::pintar(escena).pixelColor(5, 5);
    EXPECT_LT(visto.red(), 250);
    EXPECT_GT(visto.red(), 220);
}

// El SVG empieza a descargarse al crearse, y la descarga puede seguir cuando la prueba acaba: por http a una
// IP, porque https cargaba la primera vez el motor de TLS de Qt en su hilo de red con la aplicación ya
// cerrándose, y Qt avisaba de una conexión a un objeto nulo.
TEST(MedioDiagrama, UnaUrlConConsultaTrasPuntoSvgEsUnSvgYUnaExtensionEnMayusculasUnVideo)
{
    Valores v;
    const ContextoDiagrama c = v.contexto();
    EXPECT_EQ(MedioDiagrama(QRectF(0, 0, 10, 10), u"http://127.0.0.1:1/a.svg?v=2"_s, AjusteImagen::cubrir,
                            CalidadFiltro::baja, nullptr, 1, c)
                  .tipo(),
              TipoMedio::svg);
    EXPECT_EQ(MedioDiagrama(QRectF(0, 0, 10, 10), u"http://127.0.0.1:1/A.MP4"_s, AjusteImagen::cubrir,
                            CalidadFiltro::baja, nullptr, 1, c)
                  .tipo(),
              TipoMedio::video);
}

TEST(MediosEstaticos, UnVideoBajoElMarcadorNuncaCreaReproductorYMuestraSuSustituto)
{
    EscenaDiagrama escena(pantallaCon(u"https://127.0.0.1:1/planta.mp4"_s), ContextoDiagrama::estatico());
    MedioDiagrama* medio = medioDe(escena);
    ASSERT_NE(medio, nullptr);
    const QImage imagen = ApoyoEscena::pintar(escena);
    EXPECT_EQ(medio->reproductor(), nullptr);
    EXPECT_FALSE(medio->vivo());
    EXPECT_FALSE(medio->animado(0));
    esperarColor(imagen.pixelColor(3, 3), QColor::fromRgba(0xFF2B2B2B), 0);
    // El dibujo de reproducir, blanco al 70 %, en el centro.
    EXPECT_GT(imagen.pixelColor(100, 75).red(), 150);
}

// Un MP4 H.264 de 64 × 48 con `fotogramas` fotogramas de un color, escrito con el grabador del programa.
QString escribirVideo(const QString& carpeta, QColor color, int fotogramas = 20)
{
    const QString ruta = carpeta + u"/prueba.mp4"_s;
    GrabadorMp4 grabador;
    if (grabador.iniciar(ruta, 64, 48, 10, 400'000) != GrabadorMp4::correcto)
        return {};
    QByteArray rgba;
    for (int i = 0; i < 64 * 48; ++i)
        rgba.append(static_cast<char>(color.red()))
            .append(static_cast<char>(color.green()))
            .append(static_cast<char>(color.blue()))
            .append(static_cast<char>(255));
    for (int i = 0; i < fotogramas; ++i)
        if (grabador.anadir(rgba, 64, 1) != GrabadorMp4::correcto)
            return {};
    return grabador.terminar() == GrabadorMp4::correcto ? ruta : QString();
}

TEST(VideoDiagrama, UnFicheroQueLaAplicacionDescargoSeReproduceEnBucleYSePinta)
{
    QTemporaryDir carpeta;
    // Medio segundo: cinco fotogramas a 10 por segundo.
    const QString ruta = escribirVideo(carpeta.path(), QColor(0, 0, 255), 5);
    ASSERT_FALSE(ruta.isEmpty());
    DescargasPropias::registrar(ruta);
    Valores v;
    // Pintado fuera de un lienzo (una exportación), no arranca nada: el área tenue.
    EscenaDiagrama suelta(pantallaCon(ruta), v.contexto());
    EXPECT_LT(ApoyoEscena::pintar(suelta).pixelColor(100, 75).red(), 250);
    ASSERT_NE(medioDe(suelta), nullptr);
    EXPECT_EQ(medioDe(suelta)->reproductor(), nullptr);

    PantallaDiagramaWidget lienzo(pantallaCon(ruta), v.contexto());
    UtilWidgets::mostrar(&lienzo, QSize(400, 320));
    UtilWidgets::capturar(&lienzo);
    MedioDiagrama* medio = medioDe(lienzo.escena());
    ASSERT_NE(medio, nullptr);
    EXPECT_TRUE(lienzo.escena().nodo(u"im"_s)->vivo());
    ASSERT_NE(medio->reproductor(), nullptr);
    ASSERT_TRUE(esperarQue([&] { return medio->cargado() || medio->fallido(); }, 20000));
    ASSERT_FALSE(medio->fallido());
    EXPECT_TRUE(medio->animado(0));
    // El fotograma, estirado a la caja del elemento.
    ASSERT_TRUE(esperarQue([&] { return UtilWidgets::capturar(&lienzo).pixelColor(100, 75).red() < 100; }));
    esperarColor(UtilWidgets::capturar(&lienzo).pixelColor(100, 75), QColor(0, 0, 255), 40);
    esperarColor(UtilWidgets::capturar(&lienzo).pixelColor(195, 145), QColor(0, 0, 255), 40);
    // Fuera de la caja, el fondo blanco.
    esperarColor(UtilWidgets::capturar(&lienzo).pixelColor(300, 200), Qt::white, 0);
    UtilWidgets::guardarCaptura(&lienzo, QStringLiteral(VELMORA_DIR_BUILD "/video.png"));
    // En bucle: siguen llegando fotogramas después de los cinco del fichero.
    int fotogramas = 0;
    QObject::connect(medio->reproductor(), &ReproductorVideo::nuevoFotograma, [&] { ++fotogramas; });
    EXPECT_TRUE(esperarQue([&] { return fotogramas > 12; }, 20000)) << fotogramas;
    EXPECT_FALSE(medio->fallido());
    DescargasPropias::olvidar(ruta);
}

TEST(VideoDiagrama, UnVideoPorHttpSeReproduceYSePinta)
{
    QTemporaryDir carpeta;
    const QString ruta = escribirVideo(carpeta.path(), QColor(255, 0, 0));
    ASSERT_FALSE(ruta.isEmpty());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ServidorFijoPrueba servidor;
    servidor.responder(200, f.readAll(), "video/mp4");
    Valores v;
    PantallaDiagramaWidget lienzo(pantallaCon(servidor.url().toString() + u"/planta.mp4"_s), v.contexto());
    UtilWidgets::mostrar(&lienzo, QSize(400, 320));
    UtilWidgets::capturar(&lienzo);
    MedioDiagrama* medio = medioDe(lienzo.escena());
    ASSERT_NE(medio, nullptr);
    ASSERT_TRUE(esperarQue([&] { return medio->cargado() || medio->fallido(); }, 20000));
    ASSERT_FALSE(medio->fallido());
    ASSERT_TRUE(esperarQue([&] { return UtilWidgets::capturar(&lienzo).pixelColor(100, 75).blue() < 100; }));
    esperarColor(UtilWidgets::capturar(&lienzo).pixelColor(100, 75), QColor(255, 0, 0), 40);
}

TEST(VideoDiagrama, UnaRutaLocalDelDocumentoNoSeAbreYMuestraElMarcador)
{
    QTemporaryDir carpeta;
    const QString ruta = escribirVideo(carpeta.path(), QColor(0, 0, 255), 2);
    ASSERT_FALSE(ruta.isEmpty());
    for (const QString& url : {ruta, QUrl::fromLocalFile(ruta).toString()}) {
        Valores v;
        PantallaDiagramaWidget lienzo(pantallaCon(url), v.contexto());
        UtilWidgets::mostrar(&lienzo, QSize(400, 320));
        UtilWidgets::capturar(&lienzo);
        MedioDiagrama* medio = medioDe(lienzo.escena());
        ASSERT_NE(medio, nullptr);
        ASSERT_TRUE(esperarQue([&] { return medio->fallido(); })) << url.toStdString();
        EXPECT_FALSE(medio->cargado());
        // La imagen vacía: área tenue sobre el blanco.
        ASSERT_TRUE(esperarQue([&] {
            const QColor visto = UtilWidgets::capturar(&lienzo).pixelColor(5, 5);
            return visto.red() > 220 && visto.red() < 250;
        })) << url.toStdString();
    }
}

TEST(DescargasPropias, SoloHttpYFicherosDescargadosPorLaAplicacion)
{
    QTemporaryDir carpeta;
    const QString propio = carpeta.path() + u"/propio.mp4"_s;
    const QString ajeno = carpeta.path() + u"/ajeno.mp4"_s;
    for (const QString& r : {propio, ajeno}) {
        QFile f(r);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    const QString enlace = carpeta.path() + u"/enlace.mp4"_s;
    ASSERT_TRUE(QFile::link(ajeno, enlace));
    ASSERT_TRUE(QDir(carpeta.path()).mkdir(u"x"_s));
    DescargasPropias::registrar(propio);
    const struct
    {
        QString texto;
        bool permitido;
    } casos[] = {
        {u"https://cdn.test/v.mp4"_s, true},
        {u"HTTP://cdn.test/v.mp4"_s, true},
        {u"ftp://cdn.test/v.mp4"_s, false},
        {u"http:v.mp4"_s, false},
        {u"javascript:alert(1)"_s, false},
        {u"/etc/passwd"_s, false},
        {u"file:///etc/passwd"_s, false},
        {ajeno, false},
        {enlace, false},
        {u"relativo/v.mp4"_s, false},
        {propio, true},
        {QUrl::fromLocalFile(propio).toString(), true},
        {carpeta.path() + u"/x/../propio.mp4"_s, true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DescargasPropias::origenPermitido(c.texto).has_value(), c.permitido)
            << c.texto.toStdString();
    DescargasPropias::olvidar(propio);
    EXPECT_FALSE(DescargasPropias::origenPermitido(propio));
}

} // namespace
