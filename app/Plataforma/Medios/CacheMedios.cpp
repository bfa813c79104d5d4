#include "Plataforma/Medios/CacheMedios.h"

#include "Plataforma/Toolkit/Reloj.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <coroutine>
#include <memory>

using namespace Qt::StringLiterals;

namespace CacheMediosInterno {

// `co_await EsperaRespuesta(r)`: hasta que la respuesta termina o se destruye. El gestor de red borra sin
// terminarlas las que siguen en curso cuando se va con la caché (al cerrarse la aplicación con imágenes o
// teselas en camino): quien espera vuelve también entonces, dentro de la destrucción y sin pasar por la
// cola de eventos, y encuentra la respuesta nula.
class EsperaRespuesta
{
public:
    explicit EsperaRespuesta(QNetworkReply* respuesta) : _respuesta(respuesta) {}
    bool await_ready() const noexcept { return !_respuesta || _respuesta->isFinished(); }
    void await_suspend(std::coroutine_handle<> quien)
    {
        _fin = QObject::connect(_respuesta.data(), &QNetworkReply::finished, [this, quien] {
            soltar();
            quien.resume();
        });
        _adios = QObject::connect(_respuesta.data(), &QObject::destroyed, [this, quien] {
            soltar();
            quien.resume();
        });
    }
    void await_resume() const noexcept {}

private:
    void soltar()
    {
        QObject::disconnect(_fin);
        QObject::disconnect(_adios);
    }
    QPointer<QNetworkReply> _respuesta;
    QMetaObject::Connection _fin;
    QMetaObject::Connection _adios;
};

} // namespace CacheMediosInterno

CacheMedios::CacheMedios(QString carpetaDisco, QObject* padre)
    : QObject(padre), _red(new QNetworkAccessManager(this))
{
    if (carpetaDisco.isEmpty())
        carpetaDisco =
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/Velmora/medios"_s;
    QDir().mkpath(carpetaDisco);
    auto* disco = new QNetworkDiskCache(_red);
    disco->setCacheDirectory(carpetaDisco);
    _red->setCache(disco);
}

CacheMedios::~CacheMedios() = default;

// Hija de la aplicación: se borra con ella, y con ella el gestor de red y su hilo, que de otro modo
// seguirían vivos mientras el proceso deshace lo estático al salir. Y al empezar a irse la aplicación, no
// entre sus hijos: entonces Qt ya no atiende los borrados que el gestor deja a su hilo de red (las
// respuestas cortadas), que se quedarían sin liberar.
CacheMedios& CacheMedios::instancia()
{
    static QPointer<CacheMedios> unica;
    if (!unica) {
        unica = new CacheMedios({}, qApp);
        qAddPostRoutine([] { delete unica.data(); });
    }
    return *unica;
}

std::optional<QImage> CacheMedios::imagen(const QString& url) const
{
    const auto i = _imagenes.constFind(url);
    if (i == _imagenes.cend())
        return std::nullopt;
    return *i;
}

std::optional<QByteArray> CacheMedios::svg(const QString& url) const
{
    const auto s = _svgs.constFind(url);
    if (s == _svgs.cend())
        return std::nullopt;
    return *s;
}

QCoro::Task<std::optional<QByteArray>> CacheMedios::descargar(QString url, int limiteTransferenciaMs,
                                                              QPointer<QObject> dueno, bool conDueno)
{
    const QUrl direccion(url);
    if (!direccion.isValid() || direccion.isRelative() || (conDueno && !dueno))
        co_return std::nullopt;
    QNetworkRequest peticion(direccion);
    peticion.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    peticion.setTransferTimeout(limiteTransferenciaMs);
    QPointer<QNetworkReply> respuesta = _red->get(peticion);
    if (dueno)
        connect(dueno.data(), &QObject::destroyed, respuesta.data(), &QNetworkReply::abort);
    CacheMediosInterno::EsperaRespuesta espera(respuesta.data());
    co_await espera;
    if (!respuesta)
        co_return std::nullopt;
    respuesta->deleteLater();
    if (respuesta->error() != QNetworkReply::NoError)
        co_return std::nullopt;
    co_return respuesta->readAll();
}

QCoro::Task<bool> CacheMedios::compartida(QHash<QString, CargaMedio*>& enCurso, QString url,
                                          std::function<QCoro::Task<bool>()> cargar)
{
    QPointer<CacheMedios> vivo(this);
    if (CargaMedio* enMarcha = enCurso.value(url)) {
        auto espera = enMarcha->esperar();
        const bool guardada = co_await espera;
        co_return vivo&& guardada;
    }
    auto* carga = new CargaMedio(this);
    enCurso.insert(url, carga);
    const bool guardada = co_await cargar();
    if (!vivo)
        co_return false;
    enCurso.remove(url);
    emit carga->terminada(guardada);
    carga->deleteLater();
    co_return guardada;
}

QCoro::Task<bool> CacheMedios::cargarImagen(QString url, int limiteTransferenciaMs)
{
    return compartida(_imagenesEnCurso, url, [this, url, limiteTransferenciaMs] {
        return cargarImagenSola(url, limiteTransferenciaMs);
    });
}

QCoro::Task<bool> CacheMedios::cargarSvg(QString url)
{
    return compartida(_svgsEnCurso, url, [this, url] { return cargarSvgSolo(url); });
}

QCoro::Task<bool> CacheMedios::cargarImagenSola(QString url, int limiteTransferenciaMs)
{
    QPointer<CacheMedios> vivo(this);
    const auto bytes = co_await descargar(url, limiteTransferenciaMs);
    if (!vivo || !bytes)
        co_return false;
    QImage imagen;
    if (!imagen.loadFromData(*bytes))
        co_return false;
    imagen.setDevicePixelRatio(1);
    _imagenes.insert(url, std::move(imagen));
    co_return true;
}

QCoro::Task<bool> CacheMedios::cargarSvgSolo(QString url)
{
    QPointer<CacheMedios> vivo(this);
    const auto bytes = co_await descargar(url, limiteMs);
    if (!vivo || !bytes || bytes->isEmpty())
        co_return false;
    _svgs.insert(url, *bytes);
    co_return true;
}

QCoro::Task<std::optional<QImage>> CacheMedios::obtenerImagen(QString url, int limiteTransferenciaMs)
{
    if (auto guardada = imagen(url))
        co_return guardada;
    QPointer<CacheMedios> vivo(this);
    const bool cargada = co_await cargarImagen(url, limiteTransferenciaMs);
    if (!vivo || !cargada)
        co_return std::nullopt;
    co_return imagen(url);
}

QCoro::Task<std::optional<QByteArray>> CacheMedios::obtenerBytes(QString url, int limiteTransferenciaMs,
                                                                 QObject* dueno)
{
    // El guardián se toma antes de la primera espera: el dueño aún vive.
    QPointer<QObject> guardian(dueno);
    auto descarga = descargar(std::move(url), limiteTransferenciaMs, guardian, dueno != nullptr);
    co_return co_await std::move(descarga);
}

QCoro::Task<std::optional<QByteArray>>
CacheMedios::obtenerBytesAcotados(QString url, std::chrono::milliseconds plazo, qint64 limiteBytes)
{
    const QUrl direccion(url);
    const QString esquema = direccion.scheme().toLower();
    if (!direccion.isValid() || (esquema != u"http"_s && esquema != u"https"_s))
        co_return std::nullopt;
    QNetworkRequest peticion(direccion);
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          QNetworkRequest::NoLessSafeRedirectPolicy);
    QPointer<QNetworkReply> respuesta = _red->get(peticion);
    auto cortada = std::make_shared<bool>(false);
    // Un cuerpo mayor que el tope (declarado o recibido) corta la descarga; el plazo, también.
    connect(respuesta.data(), &QNetworkReply::downloadProgress, respuesta.data(),
            [respuesta, limiteBytes, cortada](qint64 recibidos, qint64 total) {
                if (respuesta && !*cortada && (recibidos > limiteBytes || total > limiteBytes)) {
                    *cortada = true;
                    respuesta->abort();
                }
            });
    Reloj::actual().programar(plazo, respuesta.data(), [respuesta, cortada] {
        if (respuesta && respuesta->isRunning()) {
            *cortada = true;
            respuesta->abort();
        }
    });
    CacheMediosInterno::EsperaRespuesta espera(respuesta.data());
    co_await espera;
    if (!respuesta)
        co_return std::nullopt;
    respuesta->deleteLater();
    if (*cortada || respuesta->error() != QNetworkReply::NoError ||
        respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        co_return std::nullopt;
    QByteArray cuerpo = respuesta->readAll();
    if (cuerpo.size() > limiteBytes)
        co_return std::nullopt;
    co_return cuerpo;
}

namespace CacheMediosInterno {

// El charset del tipo de contenido ("image/svg+xml; charset=utf-8"), vacío si no lo declara.
QByteArray charsetDe(const QByteArray& tipo)
{
    for (const QByteArray& parte : tipo.split(';')) {
        const QByteArray p = parte.trimmed();
        if (p.toLower().startsWith("charset="))
            return p.mid(8).trimmed().replace('"', QByteArray());
    }
    return {};
}

} // namespace CacheMediosInterno

QCoro::Task<DescargaTexto> CacheMedios::obtenerTexto(QString url, qint64 limiteBytes)
{
    DescargaTexto d;
    const QUrl direccion(url);
    if (!direccion.isValid() || direccion.isRelative()) {
        d.error = u"URL no válida"_s;
        co_return d;
    }
    QNetworkRequest peticion(direccion);
    peticion.setTransferTimeout(limiteMs);
    QPointer<QNetworkReply> respuesta = _red->get(peticion);
    auto excedida = std::make_shared<bool>(false);
    // Un cuerpo mayor que el límite (declarado o recibido) corta la descarga.
    connect(respuesta.data(), &QNetworkReply::downloadProgress, respuesta.data(),
            [respuesta, limiteBytes, excedida](qint64 recibidos, qint64 total) {
                if (respuesta && !*excedida && (recibidos > limiteBytes || total > limiteBytes)) {
                    *excedida = true;
                    respuesta->abort();
                }
            });
    CacheMediosInterno::EsperaRespuesta espera(respuesta.data());
    co_await espera;
    if (!respuesta) {
        d.error = u"descarga cancelada"_s;
        co_return d;
    }
    respuesta->deleteLater();
    if (*excedida) {
        d.error = u"mayor de "_s + QString::number(limiteBytes) + u" bytes"_s;
        co_return d;
    }
    const QVariant estado = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!estado.isValid()) {
        d.error = respuesta->errorString();
        co_return d;
    }
    d.estado = estado.toInt();
    if (*d.estado != 200)
        co_return d;
    const QByteArray cuerpo = respuesta->readAll();
    if (cuerpo.size() > limiteBytes) {
        d.estado.reset();
        d.error = u"mayor de "_s + QString::number(limiteBytes) + u" bytes"_s;
        co_return d;
    }
    d.texto = decodificarTexto(cuerpo, respuesta->rawHeader("Content-Type"));
    co_return d;
}

QString CacheMedios::decodificarTexto(const QByteArray& cuerpo, const QByteArray& tipoContenido)
{
    // Como el XML servido por HTTP: la marca de orden de bytes manda sobre todo; sin ella, el charset de
    // la respuesta; sin él, lo que dice el propio XML (la forma de su "<" inicial, que distingue UTF-16 y
    // UTF-32, y luego su declaración de codificación); si nada, UTF-8.
    if (const auto marca = QStringConverter::encodingForData(cuerpo))
        return QStringDecoder(*marca).decode(cuerpo);
    QByteArray charset = CacheMediosInterno::charsetDe(tipoContenido);
    if (charset.isEmpty()) {
        if (const auto forma = QStringConverter::encodingForData(cuerpo, u'<'))
            return QStringDecoder(*forma).decode(cuerpo);
        QXmlStreamReader xml(cuerpo);
        xml.readNext();
        charset = xml.documentEncoding().toLatin1();
    }
    QStringDecoder decodificador(charset.isEmpty() ? "UTF-8" : charset.constData());
    if (!decodificador.isValid())
        decodificador = QStringDecoder(QStringDecoder::Utf8);
    return decodificador.decode(cuerpo);
}
