// Vídeos del visor por el grabador del programa (su canal de verdad, con FFmpeg), con el reloj simulado:
// dos segundos de una pantalla con tuberías que fluyen leídos de vuelta (fotogramas, tamaño, duración y un
// fotograma igual a la escena pintada entera en su hora); lo que se manda al "iniciar"; varias pantallas
// en un vídeo y una por fichero con «Detener» a mitad; y los fallos: sin grabador y con su error.

#include "ApoyoExportador.h"

#include "CanalGrabadorMp4.h"

#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Diagrama/Exportar/GrabacionVideo.h"
#include "Plataforma/Canales/Mensajero.h"
#include "Vivo/Exportar/AvisoGrabacion.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPromise>

#include <cmath>
#include <map>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace VideoExportadorTestInterno {

// Lo que FFmpeg lee de un MP4: paquetes de vídeo, tamaño, duración y los fotogramas pedidos (por su pts,
// en huecos) en RGB.
struct Leido
{
    int paquetes = 0;
    QSize tamano;
    double segundos = 0;
    std::map<qint64, QImage> fotogramas;
};

Leido leer(const QString& ruta, const QList<qint64>& pedidos)
{
    Leido leido;
    AVFormatContext* formato = nullptr;
    if (avformat_open_input(&formato, ruta.toUtf8().constData(), nullptr, nullptr) < 0)
        return leido;
    if (avformat_find_stream_info(formato, nullptr) < 0) {
        avformat_close_input(&formato);
        return leido;
    }
    const int indice = av_find_best_stream(formato, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVStream* flujo = formato->streams[indice];
    leido.tamano = QSize(flujo->codecpar->width, flujo->codecpar->height);
    leido.segundos = static_cast<double>(flujo->duration) * av_q2d(flujo->time_base);
    const AVCodec* codec = avcodec_find_decoder(flujo->codecpar->codec_id);
    AVCodecContext* decodificador = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decodificador, flujo->codecpar);
    avcodec_open2(decodificador, codec, nullptr);
    AVPacket* paquete = av_packet_alloc();
    AVFrame* cuadro = av_frame_alloc();
    SwsContext* conversor = nullptr;
    const auto recibir = [&] {
        while (avcodec_receive_frame(decodificador, cuadro) == 0) {
            const qint64 hueco = std::llround(static_cast<double>(cuadro->best_effort_timestamp) *
                                              av_q2d(flujo->time_base) * 30);
            if (pedidos.contains(hueco)) {
                QImage imagen(cuadro->width, cuadro->height, QImage::Format_RGB888);
                conversor = sws_getCachedContext(
                    conversor, cuadro->width, cuadro->height, static_cast<AVPixelFormat>(cuadro->format),
                    cuadro->width, cuadro->height, AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr, nullptr, nullptr);
                uint8_t* destino[1] = {imagen.bits()};
                int zancada[1] = {static_cast<int>(imagen.bytesPerLine())};
                sws_scale(conversor, cuadro->data, cuadro->linesize, 0, cuadro->height, destino, zancada);
                leido.fotogramas[hueco] = imagen;
            }
        }
    };
    while (av_read_frame(formato, paquete) >= 0) {
        if (paquete->stream_index == indice) {
            ++leido.paquetes;
            avcodec_send_packet(decodificador, paquete);
            recibir();
        }
        av_packet_unref(paquete);
    }
    avcodec_send_packet(decodificador, nullptr);
    recibir();
    sws_freeContext(conversor);
    av_frame_free(&cuadro);
    av_packet_free(&paquete);
    avcodec_free_context(&decodificador);
    avformat_close_input(&formato);
    return leido;
}

// Relación señal-ruido de pico entre dos imágenes (dB), en una zona (toda si no se da).
double psnr(const QImage& a, const QImage& b, QRect zona = {})
{
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    if (x.size() != y.size())
        return 0;
    if (zona.isNull())
        zona = x.rect();
    zona &= x.rect();
    double suma = 0;
    for (int f = zona.top(); f <= zona.bottom(); ++f) {
        const uchar* px = x.constScanLine(f);
        const uchar* py = y.constScanLine(f);
        for (int c = zona.left() * 3; c < (zona.right() + 1) * 3; ++c) {
            const double d = static_cast<double>(px[c]) - py[c];
            suma += d * d;
        }
    }
    const double mse = suma / (static_cast<double>(zona.width()) * zona.height() * 3);
    return mse <= 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

class VideoExportador : public ApoyoExportador::Prueba
{
protected:
    void SetUp() override
    {
        ApoyoExportador::Prueba::SetUp();
        if (conGrabador)
            Mensajero::registrar(QString::fromUtf16(GrabacionVideo::canal),
                                 [this](const QString& metodo, const QVariant& argumentos) {
                                     llamadas.append(metodo);
                                     if (metodo == u"iniciar"_s)
                                         inicios.append(argumentos.toMap());
                                     if (metodo == u"fotograma"_s)
                                         veces.append(argumentos.toMap().value(u"veces"_s).toLongLong());
                                     QFuture<RespuestaMetodo> f = canal.manejar(metodo, argumentos);
                                     enVuelo.append(f);
                                     if (alLlamar)
                                         alLlamar(metodo);
                                     for (const Tarde& t : std::as_const(tardes))
                                         if (t.metodo == metodo && t.n == llamadas.count(metodo))
                                             return retener(metodo, f, t.ms);
                                     return f;
                                 });
        else
            Mensajero::registrar(QString::fromUtf16(GrabacionVideo::canal), {});
    }
    void TearDown() override
    {
        ApoyoExportador::Prueba::TearDown();
        Mensajero::registrar(QString::fromUtf16(GrabacionVideo::canal), {});
    }

    // Un paso de fotograma del reloj simulado, con lo que el grabador tenga en marcha acabado antes (y
    // contestado lo que contesta tarde, si ya le toca).
    void paso()
    {
        for (const QFuture<RespuestaMetodo>& f : std::as_const(enVuelo)) {
            QFuture<RespuestaMetodo> g = f;
            g.waitForFinished();
        }
        enVuelo.clear();
        for (qsizetype i = 0; i < retenidas.size();) {
            if (retenidas[i].vence > reloj.monotonoMs()) {
                ++i;
                continue;
            }
            Retenida r = retenidas.takeAt(i);
            if (alContestar)
                alContestar(r.metodo);
            r.promesa->addResult(r.real.result());
            r.promesa->finish();
        }
        QCoreApplication::processEvents();
        avanzar(16ms);
    }
    bool hastaQueGrabe(const std::function<bool()>& condicion, int pasos = 2000)
    {
        for (int i = 0; i < pasos && !condicion(); ++i)
            paso();
        return condicion();
    }

    // La respuesta del grabador a una llamada llega `ms` de reloj del proyecto después (el grabador, o la
    // máquina, va lento).
    QFuture<RespuestaMetodo> retener(const QString& metodo, const QFuture<RespuestaMetodo>& real,
                                     std::chrono::milliseconds ms)
    {
        auto promesa = std::make_shared<QPromise<RespuestaMetodo>>();
        promesa->start();
        retenidas.append(Retenida{metodo, reloj.monotonoMs() + ms, real, promesa});
        return promesa->future();
    }

    // La n-ésima llamada (desde 1) a un método contesta tarde.
    struct Tarde
    {
        QString metodo;
        qsizetype n;
        std::chrono::milliseconds ms;
    };
    struct Retenida
    {
        QString metodo;
        std::chrono::milliseconds vence;
        QFuture<RespuestaMetodo> real;
        std::shared_ptr<QPromise<RespuestaMetodo>> promesa;
    };
    QList<Tarde> tardes;
    QList<Retenida> retenidas;
    // Al recibir una llamada y al dar una respuesta retenida.
    std::function<void(const QString&)> alLlamar;
    std::function<void(const QString&)> alContestar;
    bool conGrabador = true;
    CanalGrabadorMp4 canal;
    QStringList llamadas;
    QList<QVariantMap> inicios;
    QList<qint64> veces;
    QList<QFuture<RespuestaMetodo>> enVuelo;
};

} // namespace VideoExportadorTestInterno

using VideoExportadorTestInterno::VideoExportador;

TEST_F(VideoExportador, DosSegundosDeOtraPantallaLeidosDeVuelta)
{
    using namespace VideoExportadorTestInterno;
    bool hecho = false;
    ApoyoExportador::correr(&exportador, pagina,
                            OpcionesExportar(FormatoExportar::mp4, 0.5, {u"s2"_s}, 2, false), &hecho);
    QFileDialog* d = nullptr;
    ASSERT_TRUE(hastaQue([&] { return (d = dialogo(u"destinoExportar"_s)) != nullptr; }, 1s));
    EXPECT_EQ(d->nameFilters(), QStringList{u"Vídeo MP4 (*.mp4)"_s});
    const QString ruta = carpeta.filePath(u"dos"_s);
    contestar(u"destinoExportar"_s, ruta);
    PantallaDiagramaWidget* lienzo = visor->lienzo();
    // La pantalla escena pintada entera en la hora del hueco 30, mientras se graba.
    QImage referencia;
    qint64 horaReferencia = -1;
    ASSERT_TRUE(hastaQueGrabe([&] {
        AvisoExportar* a = exportador.aviso();
        if (referencia.isNull() && a && a->cronometro().enMarcha() && a->cronometro().huecoActual() == 30 &&
            lienzo->ultimoFotogramaMs() == a->cronometro().horaDeHueco(30)) {
            horaReferencia = a->cronometro().horaDeHueco(30);
            referencia = QImage(PantallaDiagramaWidget::tamanoCaptura(QSizeF(1600, 900), 0.5),
                                QImage::Format_ARGB32_Premultiplied);
            QPainter p(&referencia);
            lienzo->escena().pintarCompleto(p, horaReferencia);
        }
        if (a && a->estado() == EstadoGrabacion::grabando && a->cronometro().enMarcha()) {
            EXPECT_TRUE(a->mueveVisor());
            EXPECT_EQ(visor->pantallaActualId(), u"s2"_s);
        }
        return hecho;
    }));
    ASSERT_FALSE(referencia.isNull()) << "no se vio el hueco 30";
    const QString guardado = ruta + u".mp4"_s;
    ASSERT_TRUE(QFileInfo::exists(guardado));
    // Al "iniciar": el tamaño par del primer fotograma, 30 por segundo y 0,15 bits por píxel y fotograma.
    ASSERT_EQ(inicios.size(), 1);
    EXPECT_EQ(inicios.first().value(u"ruta"_s).toString(), guardado);
    EXPECT_EQ(inicios.first().value(u"ancho"_s).toInt(), 800);
    EXPECT_EQ(inicios.first().value(u"alto"_s).toInt(), 450);
    EXPECT_EQ(inicios.first().value(u"fps"_s).toInt(), 30);
    EXPECT_EQ(inicios.first().value(u"bitrate"_s).toLongLong(), 2'000'000);
    EXPECT_EQ(llamadas.first(), u"iniciar"_s);
    EXPECT_EQ(llamadas.last(), u"terminar"_s);
    EXPECT_FALSE(llamadas.contains(u"cancelar"_s));
    // Un hueco por fotograma (el reloj no corre mientras el grabador trabaja): 60 en 2 s.
    qint64 huecos = 0;
    for (qint64 v : veces)
        huecos += v;
    EXPECT_EQ(huecos, 60);
    const Leido leido = leer(guardado, {27, 30, 33});
    EXPECT_EQ(leido.paquetes, static_cast<int>(veces.size()));
    EXPECT_EQ(leido.tamano, QSize(800, 450));
    EXPECT_NEAR(leido.segundos, 2.0, 0.04);
    ASSERT_TRUE(leido.fotogramas.count(30));
    // El de su hueco, y no uno de al lado: en la tubería (sus marcas se mueven 2 píxeles por hueco).
    const QRect tuberia(60, 236, 680, 28);
    EXPECT_GT(psnr(leido.fotogramas.at(30), referencia), 30.0);
    ASSERT_TRUE(leido.fotogramas.count(27) && leido.fotogramas.count(33));
    const double propio = psnr(leido.fotogramas.at(30), referencia, tuberia);
    EXPECT_GT(propio, psnr(leido.fotogramas.at(27), referencia, tuberia) + 1.5) << propio;
    EXPECT_GT(propio, psnr(leido.fotogramas.at(33), referencia, tuberia) + 1.5) << propio;
    // El visor vuelve a donde estaba; el aviso, guardado.
    EXPECT_EQ(visor->historial(), QStringList{u"s1"_s});
    ASSERT_TRUE(exportador.aviso());
    EXPECT_EQ(exportador.aviso()->estado(), EstadoGrabacion::guardada);
    EXPECT_EQ(exportador.aviso()->rutas(), QStringList{guardado});
    EXPECT_FALSE(lienzo->capturando());
}

// El grabador tarda en abrir el fichero (100 ms) y en contestar un fotograma (70 ms, más de dos huecos
// después de mandarlo): el primer fotograma es el que se capturó antes de abrirlo, sin otra captura, y
// cada hueco tiene su propio fotograma (ninguno cubre dos): tras una vuelta lenta se captura el hueco en
// que se está, no el siguiente.
TEST_F(VideoExportador, UnGrabadorLentoNoDejaHuecosSinSuFotograma)
{
    using namespace VideoExportadorTestInterno;
    tardes = {{u"iniciar"_s, 1, 100ms}, {u"fotograma"_s, 10, 70ms}};
    PantallaDiagramaWidget* lienzo = visor->lienzo();
    const QRect tuberia(60, 236, 680, 28);
    // La escena tal como está pintada ahora.
    const auto pintada = [&] {
        QImage imagen(PantallaDiagramaWidget::tamanoCaptura(QSizeF(1600, 900), 0.5),
                      QImage::Format_ARGB32_Premultiplied);
        QPainter p(&imagen);
        lienzo->escena().pintarCompleto(p, lienzo->ultimoFotogramaMs());
        return imagen;
    };
    // El primer fotograma se acaba de pintar al "iniciar"; al contestar, el visor ya ha pintado 100 ms más.
    QImage antesDeAbrir;
    QImage alAbrir;
    alLlamar = [&](const QString& metodo) {
        if (metodo == u"iniciar"_s)
            antesDeAbrir = pintada();
    };
    alContestar = [&](const QString& metodo) {
        if (metodo == u"iniciar"_s)
            alAbrir = pintada();
    };
    bool hecho = false;
    ApoyoExportador::correr(&exportador, pagina,
                            OpcionesExportar(FormatoExportar::mp4, 0.5, {u"s2"_s}, 2, false), &hecho);
    const QString ruta = carpeta.filePath(u"lento.mp4"_s);
    contestar(u"destinoExportar"_s, ruta);
    ASSERT_TRUE(hastaQueGrabe([&] { return hecho; }));
    ASSERT_FALSE(antesDeAbrir.isNull());
    ASSERT_FALSE(alAbrir.isNull());
    ASSERT_TRUE(exportador.aviso());
    EXPECT_EQ(exportador.aviso()->estado(), EstadoGrabacion::guardada);
    qint64 huecos = 0;
    for (qint64 v : veces)
        huecos += v;
    EXPECT_EQ(huecos, 60);
    EXPECT_EQ(veces, QList<qint64>(60, 1));
    const Leido leido = leer(ruta, {0});
    EXPECT_EQ(leido.paquetes, 60);
    ASSERT_TRUE(leido.fotogramas.count(0));
    const double propio = psnr(leido.fotogramas.at(0), antesDeAbrir, tuberia);
    EXPECT_GT(propio, psnr(leido.fotogramas.at(0), alAbrir, tuberia) + 1.5) << propio;
}

TEST_F(VideoExportador, TresPantallasEnUnVideoConSusCambios)
{
    bool hecho = false;
    ApoyoExportador::correr(&exportador, pagina,
                            OpcionesExportar(FormatoExportar::mp4, 0.5, {u"s1"_s, u"s2"_s, u"s3"_s}, 1, true),
                            &hecho);
    QFileDialog* d = nullptr;
    ASSERT_TRUE(hastaQue([&] { return (d = dialogo(u"destinoExportar"_s)) != nullptr; }, 1s));
    const QString sugerido = d->findChild<QLineEdit*>(u"fileNameEdit"_s)->text();
    EXPECT_EQ(sugerido, u"Sala y 2 más "_s + fecha() + u".mp4"_s);
    contestar(u"destinoExportar"_s, carpeta.filePath(u"tres.mp4"_s));
    QStringList vistas;
    AvisoGrabacion* capa = visor->findChild<AvisoGrabacion*>();
    QString textoPastilla;
    ASSERT_TRUE(hastaQueGrabe([&] {
        if (vistas.isEmpty() || vistas.last() != visor->pantallaActualId())
            vistas.append(visor->pantallaActualId());
        if (textoPastilla.isEmpty() && exportador.aviso() && exportador.aviso()->cronometro().enMarcha() &&
            capa && capa->pastilla())
            textoPastilla = capa->pastilla()->texto();
        return hecho;
    }));
    EXPECT_EQ(textoPastilla, u"Grabando  ·  Sala  ·  0:00 / 0:03"_s);
    EXPECT_EQ(vistas, (QStringList{u"s1"_s, u"s2"_s, u"s3"_s, u"s1"_s}));
    qint64 huecos = 0;
    for (qint64 v : veces)
        huecos += v;
    EXPECT_EQ(huecos, 90);
    ASSERT_TRUE(exportador.aviso());
    EXPECT_EQ(exportador.aviso()->rutas(), QStringList{carpeta.filePath(u"tres.mp4"_s)});
}

TEST_F(VideoExportador, UnFicheroPorPantallaYDetenerEnLaSegunda)
{
    bool hecho = false;
    ApoyoExportador::correr(
        &exportador, pagina,
        OpcionesExportar(FormatoExportar::mp4, 0.5, {u"s1"_s, u"s2"_s, u"s3"_s}, 5, false), &hecho);
    contestar(u"carpetaExportar"_s, carpeta.path());
    ASSERT_TRUE(hastaQueGrabe([&] {
        AvisoExportar* a = exportador.aviso();
        return a && a->indice() == 1 && a->cronometro().enMarcha() && a->transcurrido() >= 1s;
    }));
    EXPECT_EQ(exportador.aviso()->total(), 3);
    exportador.aviso()->detener();
    ASSERT_TRUE(hastaQueGrabe([&] { return hecho; }));
    EXPECT_EQ(QDir(carpeta.path()).entryList({u"*.mp4"_s}, QDir::Files).size(), 2);
    ASSERT_TRUE(exportador.aviso());
    EXPECT_EQ(exportador.aviso()->estado(), EstadoGrabacion::guardada);
    EXPECT_EQ(exportador.aviso()->rutas().size(), 2);
    EXPECT_EQ(exportador.aviso()->carpetaDestino(), carpeta.path());
    EXPECT_EQ(llamadas.count(u"iniciar"_s), 2);
    EXPECT_EQ(llamadas.count(u"terminar"_s), 2);
    EXPECT_EQ(visor->historial(), QStringList{u"s1"_s});
}

TEST_F(VideoExportador, ElErrorDelGrabadorEnRojoYCancelarNoHaceFalta)
{
    bool hecho = false;
    ApoyoExportador::correr(&exportador, pagina,
                            OpcionesExportar(FormatoExportar::mp4, 0.5, {u"s1"_s}, 5, false), &hecho);
    // Una carpeta que no existe: el grabador no puede abrir el fichero.
    contestar(u"destinoExportar"_s, carpeta.filePath(u"no/existe/v.mp4"_s));
    ASSERT_TRUE(hastaQueGrabe([&] { return hecho; }));
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_TRUE(mensajes().first().startsWith(u"No se pudo empezar el vídeo: 0x"_s))
        << mensajes().first().toStdString();
    EXPECT_EQ(llamadas, QStringList{u"iniciar"_s});
    ASSERT_TRUE(exportador.aviso());
    EXPECT_EQ(exportador.aviso()->estado(), EstadoGrabacion::error);
}

TEST_F(VideoExportador, LaActualHastaQuePareSinBloquearElVisor)
{
    bool hecho = false;
    ApoyoExportador::correr(&exportador, pagina,
                            OpcionesExportar(FormatoExportar::mp4, 0.5, {u"s1"_s}, std::nullopt, false),
                            &hecho);
    contestar(u"destinoExportar"_s, carpeta.filePath(u"actual.mp4"_s));
    AvisoGrabacion* capa = visor->findChild<AvisoGrabacion*>();
    ASSERT_TRUE(capa);
    ASSERT_TRUE(
        hastaQueGrabe([&] { return exportador.aviso() && exportador.aviso()->transcurrido() >= 1s; }));
    EXPECT_FALSE(capa->escudo());
    EXPECT_FALSE(exportador.aviso()->mueveVisor());
    EXPECT_FALSE(exportador.aviso()->tope());
    // La persona cambia de pantalla mientras se graba: el vídeo sigue con la nueva.
    visor->pulsarBoton(AccionBoton(TipoAccionBoton::irAPantalla, u"s2"_s), std::nullopt);
    ASSERT_TRUE(hastaQueGrabe([&] { return exportador.aviso()->transcurrido() >= 2s; }));
    EXPECT_EQ(visor->pantallaActualId(), u"s2"_s);
    EXPECT_TRUE(visor->lienzo()->capturando());
    exportador.aviso()->detener();
    ASSERT_TRUE(hastaQueGrabe([&] { return hecho; }));
    ASSERT_TRUE(exportador.aviso());
    EXPECT_EQ(exportador.aviso()->estado(), EstadoGrabacion::guardada);
    // Sin volver atrás: la grabación era de la pantalla actual.
    EXPECT_EQ(visor->pantallaActualId(), u"s2"_s);
    const VideoExportadorTestInterno::Leido leido =
        VideoExportadorTestInterno::leer(carpeta.filePath(u"actual.mp4"_s), {});
    EXPECT_NEAR(leido.segundos, 2.0, 0.1);
}

TEST_F(VideoExportador, SiElExportadorSeVaElVideoSeAcabaIgual)
{
    auto* propio = new ExportadorDiagrama();
    visor->fijarExportador(propio);
    bool hecho = false;
    ApoyoExportador::correr(propio, pagina, OpcionesExportar(FormatoExportar::mp4, 0.5, {u"s2"_s}, 5, false),
                            &hecho);
    contestar(u"destinoExportar"_s, carpeta.filePath(u"huerfano.mp4"_s));
    ASSERT_TRUE(hastaQueGrabe([&] { return propio->aviso() && propio->aviso()->transcurrido() >= 1s; }));
    QPointer<AvisoExportar> aviso = propio->aviso();
    delete propio;
    // El aviso sigue hasta que el fichero se acaba; luego se va.
    ASSERT_TRUE(aviso);
    ASSERT_TRUE(hastaQueGrabe([&] { return llamadas.contains(u"terminar"_s) && !aviso; }));
    EXPECT_FALSE(llamadas.contains(u"cancelar"_s));
    const VideoExportadorTestInterno::Leido leido =
        VideoExportadorTestInterno::leer(carpeta.filePath(u"huerfano.mp4"_s), {});
    EXPECT_NEAR(leido.segundos, 1.0, 0.1);
    EXPECT_FALSE(visor->lienzo()->capturando());
}

// Una pantalla de otro tamaño a mitad de una grabación de la actual: sus fotogramas no valen (otro ancho)
// y se dejan, uno por hueco como mucho (sin volver a capturar en el mismo hueco una y otra vez); el último
// de la primera cubre hasta el final.
class VideoOtroTamano : public VideoExportador
{
protected:
    VideoOtroTamano()
    {
        masPantallas =
            R"(,{"id":"v","nombre":"Torre","tamano":{"ancho":1080,"alto":1920},"fondo":{"color":4294967295},)"
            R"("elementos":[]})";
    }
};

TEST_F(VideoOtroTamano, SusFotogramasSeDejanUnoPorHueco)
{
    bool hecho = false;
    ApoyoExportador::correr(&exportador, pagina,
                            OpcionesExportar(FormatoExportar::mp4, 0.5, {u"s1"_s}, std::nullopt, false),
                            &hecho);
    contestar(u"destinoExportar"_s, carpeta.filePath(u"torre.mp4"_s));
    ASSERT_TRUE(
        hastaQueGrabe([&] { return exportador.aviso() && exportador.aviso()->transcurrido() >= 1s; }));
    const qsizetype antes = veces.size();
    visor->pulsarBoton(AccionBoton(TipoAccionBoton::irAPantalla, u"v"_s), std::nullopt);
    ASSERT_TRUE(hastaQueGrabe([&] { return exportador.aviso()->transcurrido() >= 2s; }));
    EXPECT_EQ(visor->pantallaActualId(), u"v"_s);
    exportador.aviso()->detener();
    ASSERT_TRUE(hastaQueGrabe([&] { return hecho; }));
    ASSERT_TRUE(exportador.aviso());
    EXPECT_EQ(exportador.aviso()->estado(), EstadoGrabacion::guardada);
    // Nada de la torre en el vídeo: el fotograma retenido y el último, los de antes.
    EXPECT_LE(veces.size(), antes + 2);
    const VideoExportadorTestInterno::Leido leido =
        VideoExportadorTestInterno::leer(carpeta.filePath(u"torre.mp4"_s), {});
    EXPECT_EQ(leido.tamano, QSize(800, 450));
    EXPECT_NEAR(leido.segundos, 2.0, 0.1);
}

class VideoSinGrabador : public VideoExportador
{
protected:
    VideoSinGrabador() { conGrabador = false; }
};

TEST_F(VideoSinGrabador, EstaVersionNoSabeGrabar)
{
    bool hecho = false;
    ApoyoExportador::correr(&exportador, pagina,
                            OpcionesExportar(FormatoExportar::mp4, 1, {u"s1"_s}, std::nullopt, false),
                            &hecho);
    contestar(u"destinoExportar"_s, carpeta.filePath(u"v.mp4"_s));
    ASSERT_TRUE(hastaQue([&] { return hecho; }, 5s));
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_EQ(mensajes().first(), u"Esta versión de la app no sabe grabar vídeo"_s);
    ASSERT_TRUE(exportador.aviso());
    EXPECT_EQ(exportador.aviso()->estado(), EstadoGrabacion::error);
    avanzar(1500ms);
    EXPECT_FALSE(exportador.aviso());
}
