/*
 * Drives the MP4 recorder through its method channel, by method name and argument map, and checks
 * the replies, the recorder state and the files it leaves. A recording runs from "iniciar" through
 * any number of "fotograma" calls to "terminar" or "cancelar", and the channel holds one at a
 * time. Two tables cover calls made with no recording open and the reading of integer arguments.
 * The other tests write real files in a temporary folder and, where the content matters, read them
 * back with FFmpeg, independently of the recorder's own counters.
 */
#include "GrabadorMp4.h"
#include "CanalGrabadorMp4.h"
#include "EscenaSintetica.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>
#include <limits>

#include <sys/resource.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using namespace Qt::StringLiterals;

namespace GrabadorMp4Test {

// Blocks until the channel answers, so the tests read as a plain sequence and the state seen
// afterwards already includes the call.
RespuestaMetodo llamar(CanalGrabadorMp4& canal, const QString& metodo, const QVariant& argumentos = {})
{
    QFuture<RespuestaMetodo> futuro = canal.manejar(metodo, argumentos);
    futuro.waitForFinished();
    return futuro.result();
}

// The map is taken by value, so the caller's copy is untouched; a "ruta" already in it would be
// replaced.
QVariantMap conRuta(const QString& ruta, QVariantMap mas = {})
{
    mas.insert(u"ruta"_s, ruta);
    return mas;
}

QByteArray pixeles(const QImage& imagen)
{
    // Four bytes per pixel in R, G, B, A order leave no padding at the end of a row: 64 × 48 gives
    // exactly 12,288 bytes, the size the recorder is checked against.
    const QImage rgba = imagen.convertToFormat(QImage::Format_RGBA8888);
    // This constructor copies the bytes, which is needed because the converted image dies on
    // return.
    return QByteArray(reinterpret_cast<const char*>(rgba.constBits()), rgba.sizeInBytes());
}

QVariantMap fotograma(const QByteArray& rgba, QVariantMap mas = {})
{
    mas.insert(u"rgba"_s, rgba);
    return mas;
}

// Lo que FFmpeg lee de un MP4: fotogramas (paquetes de vídeo), tamaño y duración en segundos.
struct Leido
{
    // True only once a video stream has been found; a file that opens but has none stays false.
    bool abierto = false;
    int fotogramas = 0;
    int ancho = 0;
    int alto = 0;
    double segundos = 0;
    QString codec;
};

Leido leer(const QString& ruta)
{
    Leido leido;
    AVFormatContext* formato = nullptr;
    // On failure FFmpeg frees the context itself, so there is nothing to close on this path.
    if (avformat_open_input(&formato, ruta.toUtf8().constData(), nullptr, nullptr) < 0)
        return leido;
    if (avformat_find_stream_info(formato, nullptr) >= 0) {
        const int indice = av_find_best_stream(formato, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (indice >= 0) {
            const AVStream* flujo = formato->streams[indice];
            leido.abierto = true;
            leido.ancho = flujo->codecpar->width;
            leido.alto = flujo->codecpar->height;
            leido.codec = QString::fromUtf8(avcodec_get_name(flujo->codecpar->codec_id));
            // The stream counts its duration in ticks of its own time base; multiplying by that
            // fraction gives seconds.
            leido.segundos = static_cast<double>(flujo->duration) * av_q2d(flujo->time_base);
            AVPacket* paquete = av_packet_alloc();
            // The demuxer hands over packets without decoding them, so this counts stored samples
            // and says nothing about the picture. Each packet has to be released before the next
            // read reuses it.
            while (av_read_frame(formato, paquete) >= 0) {
                if (paquete->stream_index == indice)
                    ++leido.fotogramas;
                av_packet_unref(paquete);
            }
            av_packet_free(&paquete);
        }
    }
    // Also reached when the stream information cannot be read or there is no video, so an opened
    // context is closed on every path.
    avformat_close_input(&formato);
    return leido;
}

// Fotograma liso de `zancada` píxeles por fila y `alto` filas.
QByteArray liso(int zancada, int alto, QColor color)
{
    // The row length is the image width, so a test can build rows longer than the video and
    // declare them with "anchoOrigen".
    QImage imagen(zancada, alto, QImage::Format_RGBA8888);
    imagen.fill(color);
    return pixeles(imagen);
}

class Grabador : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running without a usable folder.
    void SetUp() override { ASSERT_TRUE(_dir.isValid()); }
    QString ruta(const QString& nombre) const { return _dir.filePath(nombre); }

    // Declared before the channel and so destroyed after it: the folder still exists while the
    // channel is being torn down.
    QTemporaryDir _dir;
    CanalGrabadorMp4 _canal;
};

// Una llamada y lo que debe responder el canal sin ninguna grabación abierta.
struct CasoMetodo
{
    const char* nombre;
    QString metodo;
    QVariant argumentos;
    RespuestaMetodo::Tipo tipo;
    QString mensaje;
};

void PrintTo(const CasoMetodo& caso, std::ostream* os)
{
    *os << caso.nombre;
}

class TablaMetodos : public testing::TestWithParam<CasoMetodo>
{
};

TEST_P(TablaMetodos, RespondeSegunLaTabla)
{
    // A new channel for each row, so no case depends on what another left open.
    CanalGrabadorMp4 canal;
    const RespuestaMetodo respuesta = llamar(canal, GetParam().metodo, GetParam().argumentos);
    EXPECT_EQ(respuesta.tipo, GetParam().tipo);
    EXPECT_EQ(respuesta.mensaje, GetParam().mensaje);
    if (respuesta.tipo == RespuestaMetodo::Tipo::Error) {
        // Errors share one fixed code and carry no details; callers can tell them apart only by
        // the message.
        EXPECT_EQ(respuesta.codigo, u"grabador_mp4"_s);
        EXPECT_FALSE(respuesta.detalles.isValid());
    }
    // Holds for the "iniciar" rows too: a rejected start must not leave a half-open recording.
    EXPECT_FALSE(canal.estado().abierta);
}

// One RGBA pixel of the right type, enough to get past the "faltan los píxeles" check and reach
// the error for having no recording.
const QByteArray unPixel(4, '\0');

// The rows follow the order of the checks: first that the arguments are a map, then that the key
// exists with the right type, then that a recording is open. "terminar" and "cancelar" succeed
// with nothing open, so a caller may repeat them. Method names are case-sensitive: "Iniciar" is
// not implemented even with a valid path.
INSTANTIATE_TEST_SUITE_P(
    Canal, TablaMetodos,
    testing::Values(CasoMetodo{"IniciarSinMapa", u"iniciar"_s, QVariant(), RespuestaMetodo::Tipo::Error,
                               u"faltan argumentos"_s},
                    CasoMetodo{"IniciarConLista", u"iniciar"_s, QVariantList{u"/tmp/x.mp4"_s},
                               RespuestaMetodo::Tipo::Error, u"faltan argumentos"_s},
                    CasoMetodo{"IniciarSinRuta", u"iniciar"_s, QVariantMap{{u"ancho"_s, 64}},
                               RespuestaMetodo::Tipo::Error, u"falta la ruta"_s},
                    CasoMetodo{"IniciarRutaNoTexto", u"iniciar"_s, QVariantMap{{u"ruta"_s, 7}},
                               RespuestaMetodo::Tipo::Error, u"falta la ruta"_s},
                    CasoMetodo{"FotogramaSinMapa", u"fotograma"_s, QVariant(), RespuestaMetodo::Tipo::Error,
                               u"faltan argumentos"_s},
                    CasoMetodo{"FotogramaSinPixeles", u"fotograma"_s, QVariantMap{{u"veces"_s, 1}},
                               RespuestaMetodo::Tipo::Error, u"faltan los píxeles"_s},
                    CasoMetodo{"FotogramaPixelesTexto", u"fotograma"_s, QVariantMap{{u"rgba"_s, u"abc"_s}},
                               RespuestaMetodo::Tipo::Error, u"faltan los píxeles"_s},
                    CasoMetodo{"FotogramaSinGrabacion", u"fotograma"_s, QVariantMap{{u"rgba"_s, unPixel}},
                               RespuestaMetodo::Tipo::Error, u"No se pudo añadir el fotograma: 0x8000FFFF"_s},
                    CasoMetodo{"TerminarSinGrabacion", u"terminar"_s, QVariant(),
                               RespuestaMetodo::Tipo::Exito, QString()},
                    CasoMetodo{"CancelarSinGrabacion", u"cancelar"_s, QVariant(),
                               RespuestaMetodo::Tipo::Exito, QString()},
                    CasoMetodo{"OtroMetodo", u"pausar"_s, QVariantMap(),
                               RespuestaMetodo::Tipo::NoImplementado, QString()},
                    CasoMetodo{"NombreConMayuscula", u"Iniciar"_s, QVariantMap{{u"ruta"_s, u"/tmp/x.mp4"_s}},
                               RespuestaMetodo::Tipo::NoImplementado, QString()}),
    [](const testing::TestParamInfo<CasoMetodo>& info) { return std::string(info.param.nombre); });

// Un valor de una clave entera: cuenta si es int o qint64; lo demás deja el valor por defecto.
struct CasoEntero
{
    const char* nombre;
    QVariant valor;
    qint64 esperado;
};

void PrintTo(const CasoEntero& caso, std::ostream* os)
{
    *os << caso.nombre;
}

class EnteroDeArgumentos : public testing::TestWithParam<CasoEntero>
{
};

TEST_P(EnteroDeArgumentos, SoloCuentanLosEnteros)
{
    QVariantMap mapa;
    // An invalid value stands for a key that is absent, so nothing is inserted for it.
    if (GetParam().valor.isValid())
        mapa.insert(u"ancho"_s, GetParam().valor);
    // The default, 1920, differs from both accepted values, so a fallback cannot be mistaken for a
    // value that was read.
    EXPECT_EQ(CanalGrabadorMp4::entero(mapa, u"ancho"_s, 1920), GetParam().esperado);
}

// 1 << 33 does not fit in 32 bits, so it would expose a truncation. 1280.0 is rejected although it
// is a whole number, because the stored type decides, not the value; a boolean is not taken as 1
// either.
INSTANTIATE_TEST_SUITE_P(Canal, EnteroDeArgumentos,
                         testing::Values(CasoEntero{"Int32", QVariant(1280), 1280},
                                         CasoEntero{"Int64", QVariant(qint64(1) << 33), qint64(1) << 33},
                                         CasoEntero{"Real", QVariant(1280.0), 1920},
                                         CasoEntero{"Texto", QVariant(u"1280"_s), 1920},
                                         CasoEntero{"Booleano", QVariant(true), 1920},
                                         CasoEntero{"Nulo", QVariant::fromValue(nullptr), 1920},
                                         CasoEntero{"Ausente", QVariant(), 1920}),
                         [](const testing::TestParamInfo<CasoEntero>& info) {
                             return std::string(info.param.nombre);
                         });

TEST(CanalGrabadorMp4, MensajeDeUnCodigoConOchoCifrasMayusculas)
{
    // A negative code is shown as its 32-bit two's complement: 2^32 - 22 is 0xFFFFFFEA.
    EXPECT_EQ(CanalGrabadorMp4::mensajeCodigo("No se pudo cerrar el vídeo", -22),
              u"No se pudo cerrar el vídeo: 0xFFFFFFEA"_s);
    EXPECT_EQ(CanalGrabadorMp4::mensajeCodigo("No se pudo añadir el fotograma", GrabadorMp4::errorArgumento),
              u"No se pudo añadir el fotograma: 0x80070057"_s);
}

TEST_F(Grabador, IniciarSoloConRutaUsaLosValoresPorDefecto)
{
    const RespuestaMetodo r = llamar(_canal, u"iniciar"_s, conRuta(ruta(u"defecto.mp4"_s)));
    ASSERT_EQ(r.tipo, RespuestaMetodo::Tipo::Exito) << r.mensaje.toStdString();
    const auto estado = _canal.estado();
    EXPECT_TRUE(estado.abierta);
    EXPECT_EQ(estado.ancho, 1920u);
    EXPECT_EQ(estado.alto, 1080u);
    EXPECT_EQ(estado.fps, 30u);
    EXPECT_EQ(estado.bitrate, 12'000'000u);
    // The whole part of 10,000,000 / 30; the fraction is dropped.
    EXPECT_EQ(estado.duracionHueco, 333'333);
    EXPECT_EQ(llamar(_canal, u"cancelar"_s).tipo, RespuestaMetodo::Tipo::Exito);
}

TEST_F(Grabador, UnAnchoRealCuentaComoAusente)
{
    const RespuestaMetodo r =
        llamar(_canal, u"iniciar"_s, conRuta(ruta(u"real.mp4"_s), {{u"ancho"_s, 1280.0}, {u"alto"_s, 720}}));
    ASSERT_EQ(r.tipo, RespuestaMetodo::Tipo::Exito) << r.mensaje.toStdString();
    // A value of the wrong type falls back on its own: the call succeeds and the height from the
    // same map is still used.
    EXPECT_EQ(_canal.estado().ancho, 1920u);
    EXPECT_EQ(_canal.estado().alto, 720u);
    llamar(_canal, u"cancelar"_s);
}

TEST_F(Grabador, RutaQueNoSePuedeEscribirDaElErrorDeEmpezar)
{
    const RespuestaMetodo r = llamar(_canal, u"iniciar"_s, conRuta(ruta(u"no/existe/x.mp4"_s)));
    EXPECT_EQ(r.tipo, RespuestaMetodo::Tipo::Error);
    // Only the prefix is compared, because the number after it depends on why the file could not
    // be created.
    EXPECT_TRUE(r.mensaje.startsWith(u"No se pudo empezar el vídeo: 0x"_s)) << r.mensaje.toStdString();
    EXPECT_FALSE(_canal.estado().abierta);
}

TEST_F(Grabador, RepeticionesCubrenHuecosYUnaMuestraPorFotograma)
{
    const QString archivo = ruta(u"veces.mp4"_s);
    ASSERT_EQ(llamar(_canal, u"iniciar"_s, conRuta(archivo, {{u"ancho"_s, 64}, {u"alto"_s, 48}})).tipo,
              RespuestaMetodo::Tipo::Exito);
    const QByteArray verde = liso(64, 48, Qt::green);
    // Repeats are passed as 64-bit integers here and as a plain int further down; both types are
    // accepted.
    for (const qint64 veces : {qint64(1), qint64(2), qint64(3)})
        ASSERT_EQ(llamar(_canal, u"fotograma"_s, fotograma(verde, {{u"veces"_s, veces}})).tipo,
                  RespuestaMetodo::Tipo::Exito);
    auto estado = _canal.estado();
    // 1 + 2 + 3 slots from three calls: "veces" lengthens a frame instead of storing it again.
    EXPECT_EQ(estado.huecosEscritos, 6);
    // 6 × 333,333; the dropped fraction leaves it 2 short of 2,000,000.
    EXPECT_EQ(estado.huecosEscritos * estado.duracionHueco, 1'999'998);
    // 0 y negativos cuentan como 1.
    llamar(_canal, u"fotograma"_s, fotograma(verde, {{u"veces"_s, 0}}));
    llamar(_canal, u"fotograma"_s, fotograma(verde, {{u"veces"_s, qint64(-4)}}));
    // The 0 and the -4 added one slot each, from 6 to 8.
    EXPECT_EQ(_canal.estado().huecosEscritos, 8);
    ASSERT_EQ(llamar(_canal, u"terminar"_s).tipo, RespuestaMetodo::Tipo::Exito);
    const Leido leido = leer(archivo);
    ASSERT_TRUE(leido.abierto);
    // Five calls were made, so there are five samples, although they cover eight slots.
    EXPECT_EQ(leido.fotogramas, 5);
    // The duration follows the slots, not the samples: 8 slots at 30 per second are about 0.267 s.
    EXPECT_NEAR(leido.segundos, 8 / 30.0, 1e-3);
}

TEST_F(Grabador, PixelesQueNoLlenanElFotogramaNoSeEscriben)
{
    ASSERT_EQ(
        llamar(_canal, u"iniciar"_s, conRuta(ruta(u"corto.mp4"_s), {{u"ancho"_s, 64}, {u"alto"_s, 48}})).tipo,
        RespuestaMetodo::Tipo::Exito);
    QByteArray corto = liso(64, 48, Qt::red);
    // One byte short, 12,287 of 12,288, is enough for the frame to be refused.
    corto.chop(1);
    RespuestaMetodo r = llamar(_canal, u"fotograma"_s, fotograma(corto));
    EXPECT_EQ(r.tipo, RespuestaMetodo::Tipo::Error);
    EXPECT_EQ(r.mensaje, u"No se pudo añadir el fotograma: 0x80070057"_s);
    // Con "anchoOrigen" 65 hacen falta 65 píxeles por fila: 64 por fila no bastan.
    r = llamar(_canal, u"fotograma"_s, fotograma(liso(64, 48, Qt::red), {{u"anchoOrigen"_s, 65}}));
    // 65 × 48 × 4 asks for 12,480 bytes and only 12,288 were sent.
    EXPECT_EQ(r.mensaje, u"No se pudo añadir el fotograma: 0x80070057"_s);
    // Una zancada enorme no desborda el cálculo del tamaño.
    r = llamar(_canal, u"fotograma"_s,
               fotograma(liso(64, 48, Qt::red), {{u"anchoOrigen"_s, std::numeric_limits<qint64>::max()}}));
    // If the product wrapped round, it could come out small and pass the length check; the same
    // argument error shows that it does not.
    EXPECT_EQ(r.mensaje, u"No se pudo añadir el fotograma: 0x80070057"_s);
    // None of the three refusals advanced the video or closed it, so the valid frame that follows
    // lands in the first slot.
    EXPECT_EQ(_canal.estado().huecosEscritos, 0);
    EXPECT_TRUE(_canal.estado().abierta);
    // Rows of 65 pixels are valid for a video 64 wide as long as the data really has that row
    // length.
    r = llamar(_canal, u"fotograma"_s, fotograma(liso(65, 48, Qt::red), {{u"anchoOrigen"_s, 65}}));
    EXPECT_EQ(r.tipo, RespuestaMetodo::Tipo::Exito);
    EXPECT_EQ(_canal.estado().huecosEscritos, 1);
    llamar(_canal, u"cancelar"_s);
}

// Límite del tamaño de los ficheros que escribe este proceso mientras vive; pasado, write() falla con
// EFBIG (sin la señal, que se ignora).
class LimiteFicheros
{
public:
    explicit LimiteFicheros(rlim_t bytes)
    {
        // The old limit is kept because the change affects the whole process and would reach the
        // tests that run later.
        getrlimit(RLIMIT_FSIZE, &_anterior);
        // Ignored before the limit is lowered: the default action of SIGXFSZ ends the process, and
        // with it the whole test run.
        _senal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = _anterior;
        // Only the soft limit is lowered. With the hard limit untouched, an unprivileged process
        // can raise it again in the destructor.
        limite.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteFicheros()
    {
        // Reverse order of the constructor: the limit goes back first, so the low limit is never
        // in force with the old signal handling.
        setrlimit(RLIMIT_FSIZE, &_anterior);
        std::signal(SIGXFSZ, _senal);
    }
    // A copy would restore the limit and the handler a second time.
    LimiteFicheros(const LimiteFicheros&) = delete;
    LimiteFicheros& operator=(const LimiteFicheros&) = delete;

private:
    rlimit _anterior{};
    void (*_senal)(int) = nullptr;
};

TEST_F(Grabador, UnaEscrituraFallidaSeInformaYNoCuentaComoFotograma)
{
    const QString archivo = ruta(u"lleno.mp4"_s);
    // Lives until the end of the test, so closing the video meets the same 102,400-byte limit as
    // the frames.
    const LimiteFicheros limite(100 * 1024);
    ASSERT_EQ(llamar(_canal, u"iniciar"_s, conRuta(archivo, {{u"ancho"_s, 640}, {u"alto"_s, 480}})).tipo,
              RespuestaMetodo::Tipo::Exito);
    // Ruido: cada fotograma ocupa mucho y el búfer de salida se vacía pronto.
    QRandomGenerator azar(7);
    // Left uninitialised because every pass of the loop fills it completely. The generator has a
    // fixed seed, so each run sends the same noise.
    QByteArray ruido(640 * 480 * 4, Qt::Uninitialized);
    int bien = 0;
    QString fallo;
    // Stops at the first failure. The early frames may succeed because their data is still held in
    // buffers, so the test does not fix which frame fails; 60 is only a ceiling.
    for (int i = 0; i < 60 && fallo.isEmpty(); ++i) {
        azar.fillRange(reinterpret_cast<quint32*>(ruido.data()), ruido.size() / 4);
        const RespuestaMetodo r = llamar(_canal, u"fotograma"_s, fotograma(ruido));
        if (r.tipo == RespuestaMetodo::Tipo::Exito)
            ++bien;
        else
            fallo = r.mensaje;
    }
    // EFBIG is 27 on Linux, and 2^32 - 27 is 0xFFFFFFE5.
    EXPECT_EQ(fallo, u"No se pudo añadir el fotograma: 0xFFFFFFE5"_s); // AVERROR(EFBIG)
    // Each success took one slot, so equality means that the failed frame took none.
    EXPECT_EQ(_canal.estado().huecosEscritos, bien);
    // A failed frame does not end the recording; the caller still has to finish or cancel it.
    EXPECT_TRUE(_canal.estado().abierta);
    // Cerrar también falla, y la grabación acaba igual.
    const RespuestaMetodo fin = llamar(_canal, u"terminar"_s);
    EXPECT_EQ(fin.tipo, RespuestaMetodo::Tipo::Error);
    EXPECT_TRUE(fin.mensaje.startsWith(u"No se pudo cerrar el vídeo: 0x"_s)) << fin.mensaje.toStdString();
    // Even after an error from "terminar" the channel is free for a new recording.
    EXPECT_FALSE(_canal.estado().abierta);
}

TEST_F(Grabador, CancelarNoDejaFichero)
{
    const QString archivo = ruta(u"cancelado.mp4"_s);
    ASSERT_EQ(llamar(_canal, u"iniciar"_s, conRuta(archivo, {{u"ancho"_s, 64}, {u"alto"_s, 48}})).tipo,
              RespuestaMetodo::Tipo::Exito);
    ASSERT_EQ(llamar(_canal, u"fotograma"_s, fotograma(liso(64, 48, Qt::blue))).tipo,
              RespuestaMetodo::Tipo::Exito);
    // Checked first, so that its absence later proves a deletion and not a file that was never
    // created.
    ASSERT_TRUE(QFile::exists(archivo));
    EXPECT_EQ(llamar(_canal, u"cancelar"_s).tipo, RespuestaMetodo::Tipo::Exito);
    EXPECT_FALSE(QFile::exists(archivo));
    EXPECT_FALSE(_canal.estado().abierta);
}

TEST_F(Grabador, IniciarConUnaGrabacionAbiertaCierraBienLaAnterior)
{
    const QString primero = ruta(u"primero.mp4"_s);
    const QString segundo = ruta(u"segundo.mp4"_s);
    ASSERT_EQ(llamar(_canal, u"iniciar"_s, conRuta(primero, {{u"ancho"_s, 64}, {u"alto"_s, 48}})).tipo,
              RespuestaMetodo::Tipo::Exito);
    for (int i = 0; i < 2; ++i)
        llamar(_canal, u"fotograma"_s, fotograma(liso(64, 48, Qt::yellow)));
    // Starting again without "terminar" makes the channel finish the first video by itself.
    ASSERT_EQ(llamar(_canal, u"iniciar"_s, conRuta(segundo, {{u"ancho"_s, 32}, {u"alto"_s, 32}})).tipo,
              RespuestaMetodo::Tipo::Exito);
    EXPECT_EQ(_canal.estado().ancho, 32u);
    // The slot count belongs to the recording, so it starts again from 0.
    EXPECT_EQ(_canal.estado().huecosEscritos, 0);
    // Read while the second recording is still open, so the first file must already be complete by
    // then.
    const Leido anterior = leer(primero);
    ASSERT_TRUE(anterior.abierto);
    EXPECT_EQ(anterior.fotogramas, 2);
    EXPECT_EQ(anterior.ancho, 64);
    llamar(_canal, u"cancelar"_s);
}

TEST_F(Grabador, TrescientosFotogramas1080pSeLeenConFfmpeg)
{
    const QString archivo = ruta(u"escena.mp4"_s);
    // No sizes given: the defaults apply, 1920 × 1080 at 30 frames per second.
    ASSERT_EQ(llamar(_canal, u"iniciar"_s, conRuta(archivo)).tipo, RespuestaMetodo::Tipo::Exito);
    // Una escena nueva por segundo (pintarla cuesta más que codificarla); cada fotograma se envía.
    const auto fuente = EscenaSintetica::fuente();
    QList<QByteArray> escenas;
    // Converted once, before the loop: each scene takes 8,294,400 bytes, so the ten together hold
    // about 83 MB.
    for (int i = 0; i < 10; ++i)
        escenas << pixeles(fuente(i * 30));
    for (int i = 0; i < 300; ++i) {
        // Integer division picks the scene: frames 0 to 29 send scene 0, and frames 270 to 299
        // send scene 9.
        const RespuestaMetodo r = llamar(_canal, u"fotograma"_s, fotograma(escenas[i / 30]));
        ASSERT_EQ(r.tipo, RespuestaMetodo::Tipo::Exito) << i << ": " << r.mensaje.toStdString();
    }
    ASSERT_EQ(llamar(_canal, u"terminar"_s).tipo, RespuestaMetodo::Tipo::Exito);
    const Leido leido = leer(archivo);
    ASSERT_TRUE(leido.abierto);
    EXPECT_EQ(leido.codec, u"h264"_s);
    // Identical images in a row are not merged: 300 calls give 300 samples.
    EXPECT_EQ(leido.fotogramas, 300);
    EXPECT_EQ(leido.ancho, 1920);
    EXPECT_EQ(leido.alto, 1080);
    // 300 slots at 30 per second; the tolerance leaves room for rounding in the file's time base.
    EXPECT_NEAR(leido.segundos, 10.0, 1e-3);
}

} // namespace GrabadorMp4Test
