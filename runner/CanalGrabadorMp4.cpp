/*
 * Turns named calls with a map of arguments into operations on one recorder, and gives each
 * outcome back as a future. Arguments are checked on the calling thread, where bad ones and
 * unknown methods are answered at once. The other calls are queued on a pool limited to one
 * thread, which takes them one after another. A recorder code other than success becomes an error
 * reply whose text carries that code.
 */
#include "CanalGrabadorMp4.h"

#include "GrabadorMp4.h"

#include <QByteArray>
#include <QPromise>
#include <QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace CanalGrabadorMp4Interno {

constexpr const char* contextoIniciar = "No se pudo empezar el vídeo";
constexpr const char* contextoFotograma = "No se pudo añadir el fotograma";
constexpr const char* contextoTerminar = "No se pudo cerrar el vídeo";

// Gives early answers the same type as queued ones. Such an answer can be ready before calls
// queued earlier have finished.
QFuture<RespuestaMetodo> lista(RespuestaMetodo respuesta)
{
    return QtFuture::makeReadyFuture(std::move(respuesta));
}

RespuestaMetodo fallo(const QString& mensaje)
{
    return RespuestaMetodo::error(QString::fromUtf16(CanalGrabadorMp4::codigoError), mensaje);
}

RespuestaMetodo falloCodigo(const char* contexto, std::int32_t codigo)
{
    return fallo(CanalGrabadorMp4::mensajeCodigo(contexto, codigo));
}

// The type must match exactly: toMap would turn an unsuitable value into an empty map, and the
// caller would get a misleading message about one missing field.
bool esMapa(const QVariant& argumentos)
{
    return argumentos.typeId() == QMetaType::QVariantMap;
}

} // namespace CanalGrabadorMp4Interno

CanalGrabadorMp4::CanalGrabadorMp4() : _grabacion(std::make_unique<GrabadorMp4>())
{
    // The limit of one is what keeps the order: with two threads a frame could be added while
    // "terminar" closes the file.
    _hilo.setMaxThreadCount(1);
    // A negative timeout keeps the thread alive between calls, however far apart they come.
    _hilo.setExpiryTimeout(-1);
}

CanalGrabadorMp4::~CanalGrabadorMp4()
{
    // Queued tasks hold a raw pointer to the recorder, and _grabacion, declared after _hilo, is
    // destroyed before it. Without this wait a task could use a deleted recorder.
    _hilo.waitForDone();
}

QString CanalGrabadorMp4::mensajeCodigo(const char* contexto, std::int32_t codigo)
{
    // Going through 32 bits first stops a negative code from being sign-extended where long has 64
    // bits: -22 prints as 0xFFFFFFEA.
    return QString::asprintf("%s: 0x%08lX", contexto,
                             static_cast<unsigned long>(static_cast<std::uint32_t>(codigo)));
}

std::int64_t CanalGrabadorMp4::entero(const QVariantMap& argumentos, const QString& clave,
                                      std::int64_t porDefecto)
{
    const auto valor = argumentos.constFind(clave);
    if (valor == argumentos.cend())
        return porDefecto;
    const int tipo = valor->typeId();
    if (tipo == QMetaType::Int || tipo == QMetaType::LongLong)
        return valor->toLongLong();
    return porDefecto;
}

QFuture<RespuestaMetodo> CanalGrabadorMp4::manejar(const QString& metodo, const QVariant& argumentos)
{
    using namespace CanalGrabadorMp4Interno;
    GrabadorMp4* grabacion = _grabacion.get();
    if (metodo == u"iniciar"_s) {
        if (!esMapa(argumentos))
            return lista(fallo(u"faltan argumentos"_s));
        const QVariantMap mapa = argumentos.toMap();
        const QVariant ruta = mapa.value(u"ruta"_s);
        // An absent key gives an invalid variant, which fails this same test. An empty string
        // passes it.
        if (ruta.typeId() != QMetaType::QString)
            return lista(fallo(u"falta la ruta"_s));
        // Se usan los 32 bits bajos de cada valor.
        const auto ancho = static_cast<std::uint32_t>(entero(mapa, u"ancho"_s, anchoPorDefecto));
        // A negative value wraps: -1 becomes 4294967295, which iniciar rejects for being over
        // 16384.
        const auto alto = static_cast<std::uint32_t>(entero(mapa, u"alto"_s, altoPorDefecto));
        const auto fps = static_cast<std::uint32_t>(entero(mapa, u"fps"_s, fpsPorDefecto));
        const auto bitrate = static_cast<std::uint32_t>(entero(mapa, u"bitrate"_s, bitratePorDefecto));
        // The lambda owns copies of everything it needs, because the map is gone by the time it
        // runs.
        return QtConcurrent::run(&_hilo, [grabacion, ruta = ruta.toString(), ancho, alto, fps, bitrate] {
            // La grabación abierta se cierra bien antes de empezar otra; su resultado no se informa.
            (void)grabacion->terminar();
            const auto codigo = grabacion->iniciar(ruta, ancho, alto, fps, bitrate);
            if (codigo != GrabadorMp4::correcto)
                return falloCodigo(contextoIniciar, codigo);
            return RespuestaMetodo::exito();
        });
    }
    if (metodo == u"fotograma"_s) {
        if (!esMapa(argumentos))
            return lista(fallo(u"faltan argumentos"_s));
        const QVariantMap mapa = argumentos.toMap();
        const QVariant rgba = mapa.value(u"rgba"_s);
        if (rgba.typeId() != QMetaType::QByteArray)
            return lista(fallo(u"faltan los píxeles"_s));
        const std::int64_t veces = entero(mapa, u"veces"_s, 1);
        // Zero means rows with no padding, since the recorder uses the larger of this and the
        // video width.
        const std::int64_t anchoOrigen = entero(mapa, u"anchoOrigen"_s, 0);
        // Los bytes se comparten sin copiar; la conversión a I420 se hace en el hilo del canal.
        return QtConcurrent::run(&_hilo, [grabacion, pixeles = rgba.toByteArray(), veces, anchoOrigen] {
            const auto codigo = grabacion->anadir(pixeles, anchoOrigen, veces);
            if (codigo != GrabadorMp4::correcto)
                return falloCodigo(contextoFotograma, codigo);
            return RespuestaMetodo::exito();
        });
    }
    if (metodo == u"terminar"_s) {
        // With no recording open this still succeeds, because the recorder treats closing nothing
        // as correct.
        return QtConcurrent::run(&_hilo, [grabacion] {
            const auto codigo = grabacion->terminar();
            if (codigo != GrabadorMp4::correcto)
                return falloCodigo(contextoTerminar, codigo);
            return RespuestaMetodo::exito();
        });
    }
    if (metodo == u"cancelar"_s) {
        // Cancelling is queued as well, so it does not interrupt a frame being encoded.
        return QtConcurrent::run(&_hilo, [grabacion] {
            grabacion->cancelar();
            return RespuestaMetodo::exito();
        });
    }
    return lista(RespuestaMetodo::noImplementado());
}

// Unlike manejar, this blocks the caller until the copy of the values is ready.
CanalGrabadorMp4::Estado CanalGrabadorMp4::estado()
{
    GrabadorMp4* grabacion = _grabacion.get();
    return QtConcurrent::run(&_hilo,
                             [grabacion] {
                                 return Estado{grabacion->abierta(),      grabacion->ancho(),
                                               grabacion->alto(),         grabacion->fps(),
                                               grabacion->bitrate(),      grabacion->huecosEscritos(),
                                               grabacion->duracionHueco()};
                             })
        .result();
}
