#include "GrabacionVideo.h"

#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Plataforma/Canales/Mensajero.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QVariantMap>

#include <QCoroFuture>

#include <cstring>

using namespace Qt::StringLiterals;

namespace GrabacionVideoInterno {

std::optional<FalloGrabacion> falloDe(const RespuestaMetodo& r)
{
    switch (r.tipo) {
    case RespuestaMetodo::Tipo::Exito:
        return std::nullopt;
    case RespuestaMetodo::Tipo::NoImplementado:
        return FalloGrabacion{FalloGrabacion::Tipo::sinGrabador, {}};
    case RespuestaMetodo::Tipo::Error:
        return FalloGrabacion{FalloGrabacion::Tipo::grabador, r.mensaje};
    case RespuestaMetodo::Tipo::Ninguno:
        break;
    }
    return FalloGrabacion{FalloGrabacion::Tipo::otro, u"respuesta vacía del grabador"_s};
}

QFuture<RespuestaMetodo> llamar(const QString& metodo, const QVariant& argumentos = {})
{
    return Mensajero::invocar(QString::fromUtf16(GrabacionVideo::canal), metodo, argumentos);
}

// Un "fotograma" con las veces que cubre (al menos 1).
QFuture<RespuestaMetodo> mandar(const QByteArray& pixeles, int anchoOrigen, qint64 veces)
{
    QVariantMap m;
    m.insert(u"rgba"_s, pixeles);
    m.insert(u"anchoOrigen"_s, anchoOrigen);
    m.insert(u"veces"_s, std::max<qint64>(veces, 1));
    return llamar(u"fotograma"_s, m);
}

// Búferes de píxeles que se turnan: el que se llena, el retenido y el que el grabador aún lee (uno en
// camino). Uno que ya nadie comparte se vuelve a llenar sin pedir memoria nueva (8 MB por fotograma de
// 1080p, con sus fallos de página).
struct Bufers
{
    QByteArray b[3];
    QByteArray& libre()
    {
        for (QByteArray& x : b)
            if (x.isNull() || x.isDetached())
                return x;
        b[0] = QByteArray();
        return b[0];
    }
};

} // namespace GrabacionVideoInterno

namespace GrabacionVideo {

void rgba(const QImage& imagen, QByteArray& destino)
{
    const int w = imagen.width();
    const int h = imagen.height();
    const qsizetype bytes = static_cast<qsizetype>(w) * h * 4;
    if (destino.size() != bytes || !destino.isDetached())
        destino = QByteArray(bytes, Qt::Uninitialized);
    auto* salida = reinterpret_cast<quint32*>(destino.data());
    const bool directa = imagen.format() == QImage::Format_ARGB32_Premultiplied ||
                         imagen.format() == QImage::Format_ARGB32 || imagen.format() == QImage::Format_RGB32;
    const QImage convertida =
        directa ? QImage() : imagen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage& origen = directa ? imagen : convertida;
    for (int y = 0; y < h; ++y) {
        const auto* fila = reinterpret_cast<const quint32*>(origen.constScanLine(y));
        quint32* d = salida + static_cast<qsizetype>(y) * w;
        // 0xAARRGGBB en memoria es B, G, R, A: se cambian rojo y azul.
        for (int x = 0; x < w; ++x) {
            const quint32 p = fila[x];
            d[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        }
    }
}

// Reanuda tras cada llamada al canal y cada espera de hueco; el lienzo se mira con su QPointer.
QCoro::Task<std::optional<FalloGrabacion>> grabar(QPointer<PantallaDiagramaWidget> lienzo,
                                                  RelojGrabacion* reloj, PeticionGrabacion peticion,
                                                  AvisosGrabacion avisos)
{
    using namespace GrabacionVideoInterno;
    using std::chrono::milliseconds;
    Reloj& proyecto = reloj->reloj();
    reloj->reiniciar();
    bool empezada = false;
    int ancho = 0;
    Bufers bufers;
    QByteArray retenido;
    qint64 huecoRetenido = 0;
    // Una captura por hueco como mucho, también si su fotograma no vale (otro ancho, sin píxeles).
    qint64 huecoCapturado = 0;
    bool hayRetenido = false;
    std::optional<QFuture<RespuestaMetodo>> pendiente;
    qint64 tramoAnterior = 0;
    std::optional<FalloGrabacion> fallo;

    while (true) {
        if (avisos.parar && avisos.parar())
            break;
        if (peticion.tope && reloj->transcurrido() >= *peticion.tope)
            break;
        if (peticion.tramo && peticion.alTramo && empezada && peticion.tramo->count() > 0) {
            const auto k =
                static_cast<int>(std::chrono::duration_cast<milliseconds>(reloj->transcurrido()).count() /
                                 peticion.tramo->count());
            if (k != tramoAnterior) {
                tramoAnterior = k;
                peticion.alTramo(k);
            }
        }
        // Al hueco que sigue al de la última captura (la primera, en el acto). Si ya empezó (la vuelta
        // anterior tardó más que un hueco), se captura en seguida: ese hueco también tiene su fotograma.
        if (empezada) {
            const auto falta = RelojGrabacion::inicioHueco(huecoCapturado + 1) - reloj->transcurrido();
            const auto espera = milliseconds(std::max<qint64>(0, (falta.count() + 999) / 1000));
            auto dormir = proyecto.esperar(espera);
            co_await std::move(dormir);
            // Llegado el tope con la espera, se acaba ya (no un hueco más).
            if (peticion.tope && reloj->transcurrido() >= *peticion.tope)
                break;
        }
        if (!lienzo || !lienzo->capturando())
            break;
        const qint64 hueco = reloj->enMarcha() ? reloj->huecoActual() : 0;
        if (empezada && huecoCapturado >= hueco)
            continue;
        huecoCapturado = hueco;
        const qint64 hora = reloj->enMarcha() ? reloj->horaDeHueco(hueco) : proyecto.monotonoMs().count();
        // Una captura por hueco: sus píxeles se leen en el acto (el lienzo sigue pintando en la misma
        // imagen mientras se espera al grabador).
        const QImage& imagen = lienzo->capturar(hora);
        if (imagen.isNull()) {
            fallo = FalloGrabacion{FalloGrabacion::Tipo::otro, u"el lienzo no pintó nada"_s};
            break;
        }
        const int anchoImagen = imagen.width();
        const int altoImagen = imagen.height();
        if (empezada && anchoImagen != ancho)
            continue;
        QByteArray& destino = bufers.libre();
        rgba(imagen, destino);
        if (!empezada) {
            // El primer fotograma, el de antes de abrir el fichero, cubre el hueco 0.
            ancho = anchoImagen;
            QVariantMap m;
            m.insert(u"ruta"_s, peticion.ruta);
            m.insert(u"ancho"_s, RelojGrabacion::par(anchoImagen));
            m.insert(u"alto"_s, RelojGrabacion::par(altoImagen));
            m.insert(u"fps"_s, RelojGrabacion::huecosPorSegundo);
            m.insert(u"bitrate"_s, RelojGrabacion::bitrate(anchoImagen, altoImagen));
            auto inicio = llamar(u"iniciar"_s, m);
            const RespuestaMetodo r = co_await inicio;
            if (auto f = falloDe(r))
                co_return f;
            reloj->iniciar();
            empezada = true;
        }
        if (destino.isEmpty())
            continue;
        if (hayRetenido) {
            if (pendiente) {
                QFuture<RespuestaMetodo> f = *pendiente;
                pendiente.reset();
                const RespuestaMetodo r = co_await f;
                if ((fallo = falloDe(r)))
                    break;
            }
            pendiente = mandar(retenido, ancho, hueco - huecoRetenido);
        }
        retenido = destino;
        huecoRetenido = hueco;
        hayRetenido = true;
        if (avisos.fotograma)
            avisos.fotograma();
    }

    // Acabar: el reloj se para, el último fotograma cubre hasta el final redondeado y el fichero se cierra.
    reloj->detener();
    if (avisos.cerrando)
        avisos.cerrando(true);
    if (!empezada) {
        if (avisos.cerrando)
            avisos.cerrando(false);
        co_return fallo ? fallo : FalloGrabacion{FalloGrabacion::Tipo::otro, u"No había nada que grabar"_s};
    }
    if (!fallo && pendiente) {
        QFuture<RespuestaMetodo> f = *pendiente;
        pendiente.reset();
        const RespuestaMetodo r = co_await f;
        fallo = falloDe(r);
    }
    if (!fallo && hayRetenido) {
        const qint64 total = RelojGrabacion::huecosEn(reloj->transcurrido());
        auto ultimo = mandar(retenido, ancho, total - huecoRetenido);
        const RespuestaMetodo r = co_await ultimo;
        fallo = falloDe(r);
    }
    if (!fallo) {
        auto fin = llamar(u"terminar"_s);
        const RespuestaMetodo r = co_await fin;
        fallo = falloDe(r);
        if (!fallo) {
            if (avisos.cerrando)
                avisos.cerrando(false);
            co_return std::nullopt;
        }
        // Un "terminar" fallido ya acabó la grabación: no hay nada que cancelar.
        if (avisos.cerrando)
            avisos.cerrando(false);
        co_return fallo;
    }
    // Tras "iniciar", un fallo deja el fichero a medias: se cancela (sin mirar cómo).
    if (pendiente) {
        QFuture<RespuestaMetodo> f = *pendiente;
        pendiente.reset();
        (void)co_await f;
    }
    auto cancelar = llamar(u"cancelar"_s);
    (void)co_await cancelar;
    if (avisos.cerrando)
        avisos.cerrando(false);
    co_return fallo;
}

} // namespace GrabacionVideo
