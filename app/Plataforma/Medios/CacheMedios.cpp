#include "Plataforma/Medios/CacheMedios.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStandardPaths>

#include <QCoroNetworkReply>
#include <QCoroSignal>

using namespace Qt::StringLiterals;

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

CacheMedios& CacheMedios::instancia()
{
    static CacheMedios* unica = new CacheMedios();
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

QCoro::Task<std::optional<QByteArray>> CacheMedios::descargar(QString url, int limiteTransferenciaMs)
{
    const QUrl direccion(url);
    if (!direccion.isValid() || direccion.isRelative())
        co_return std::nullopt;
    QNetworkRequest peticion(direccion);
    peticion.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    peticion.setTransferTimeout(limiteTransferenciaMs);
    QPointer<QNetworkReply> respuesta = _red->get(peticion);
    co_await respuesta.data();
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
        const bool guardada = co_await qCoro(enMarcha, &CargaMedio::terminada);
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

QCoro::Task<std::optional<QByteArray>> CacheMedios::obtenerBytes(QString url, int limiteTransferenciaMs)
{
    co_return co_await descargar(std::move(url), limiteTransferenciaMs);
}
