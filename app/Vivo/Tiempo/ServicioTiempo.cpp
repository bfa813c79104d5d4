/*
 * Gets the forecast for a pair of coordinates over HTTP and keeps it until it expires. Callers
 * asking for the same place at the same time wait on one shared request, and a failed request
 * gives them the last stored forecast, if there is one. The settings, the cache and the table of
 * running requests are static and have no lock, so calls must come from one thread. The settings
 * must be in place before the first request, which takes its address and user agent from them.
 */
#include "ServicioTiempo.h"

#include "Diagrama/Tiempo/TextosTiempo.h"
#include "Plataforma/Backend/LecturaJson.h"
#include "Plataforma/Toolkit/ConLimite.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrlQuery>

#include <QCoroNetworkReply>

#include <coroutine>
#include <memory>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(registroTiempo, "Tiempo")

using namespace Qt::StringLiterals;

namespace ServicioTiempoInterno {

// An expired entry stays stored until it is replaced or evicted, so it can still serve when a
// request fails.
struct EntradaCache
{
    QDateTime caduca;
    PrevisionTiempo p;
};

// Una petición en curso: quienes la esperan se reanudan, en orden, cuando acaba.
struct EnCurso
{
    bool hecha = false;
    std::optional<PrevisionTiempo> resultado;
    std::vector<std::coroutine_handle<>> esperando;

    void terminar(std::optional<PrevisionTiempo> r)
    {
        // The result must be stored before anyone is resumed, as resume runs the waiter right
        // here. The list is emptied first, so the loop walks a vector that no waiter can change.
        resultado = std::move(r);
        hecha = true;
        for (auto h : std::exchange(esperando, {}))
            h.resume();
    }
};

// Espera a que acabe una petición en curso.
struct EsperaEnCurso
{
    // Not owned: whoever waits must keep the EnCurso alive, as obtener does with its shared
    // pointer.
    EnCurso* pendiente;

    // The request may have finished before the wait begins; suspending then would never be undone.
    bool await_ready() const noexcept { return pendiente->hecha; }
    void await_suspend(std::coroutine_handle<> h) { pendiente->esperando.push_back(h); }
    void await_resume() const noexcept {}
};

ServicioTiempo::Configuracion& configuracion()
{
    static ServicioTiempo::Configuracion c;
    return c;
}

QHash<QString, EntradaCache>& cache()
{
    static QHash<QString, EntradaCache> t;
    return t;
}

QHash<QString, std::shared_ptr<EnCurso>>& enCurso()
{
    static QHash<QString, std::shared_ptr<EnCurso>> t;
    return t;
}

// Four decimals serve both as key and as query value: 40.41678 becomes 40.4168, so nearby points
// that round alike share an entry and a request.
QString cuatro(double v)
{
    return QString::number(v, 'f', 4);
}

// Ignores the expiry: an old forecast is preferred to none.
std::optional<PrevisionTiempo> respaldo(const QString& clave)
{
    const auto it = cache().constFind(clave);
    if (it == cache().constEnd())
        return std::nullopt;
    return it->p;
}

// Deja sitio para un lugar nuevo: se va el caducado que antes caducó y, si no hay, el que antes caduque.
void hacerSitio(const QString& clave, const QDateTime& ahora)
{
    auto& t = cache();
    while (!t.contains(clave) && t.size() >= ServicioTiempo::lugaresEnCache) {
        auto elegida = t.end();
        bool caducada = false;
        for (auto it = t.begin(); it != t.end(); ++it) {
            const bool c = it->caduca <= ahora;
            // An expired entry beats a valid one whatever their dates; between two of the same
            // kind the earlier date wins. At 11:00, with entries expiring at 9:00, 10:00 and
            // 12:00, the first one goes.
            if (elegida == t.end() || (c && !caducada) || (c == caducada && it->caduca < elegida->caduca)) {
                elegida = it;
                caducada = c;
            }
        }
        t.erase(elegida);
    }
}

QCoro::Task<> terminada(QPointer<QNetworkReply> respuesta)
{
    if (respuesta && !respuesta->isFinished())
        co_await respuesta.data();
}

// La petición de un lugar: nunca lanza; da la previsión leída (y la guarda) o el respaldo.
QCoro::Task<std::optional<PrevisionTiempo>> pedir(QString clave, QString lat, QString lng)
{
    QUrl url = configuracion().url;
    // Drops one trailing slash from the base path, so "/api/" and "/api" lead to the same address.
    url.setPath(url.path().chopped(url.path().endsWith(u'/') ? 1 : 0) +
                u"/weatherapi/locationforecast/2.0/compact"_s);
    QUrlQuery consulta;
    consulta.addQueryItem(u"lat"_s, lat);
    consulta.addQueryItem(u"lon"_s, lng);
    url.setQuery(consulta);
    QNetworkRequest peticion(url);
    peticion.setHeader(QNetworkRequest::UserAgentHeader, ServicioTiempo::userAgent());
    peticion.setRawHeader("Accept", "application/json");

    // Un cliente propio para esta petición, que se cierra al acabar por cualquier camino.
    auto http = std::make_unique<QNetworkAccessManager>();
    // A guarded pointer, because the reply could be destroyed while the coroutine is suspended.
    QPointer<QNetworkReply> r(http->get(peticion));
    const bool aTiempo = co_await conLimite(terminada(r), ServicioTiempo::limite);
    if (!r) {
        qCDebug(registroTiempo).noquote() << u"No se pudo leer la previsión: la petición se cerró"_s;
        co_return respaldo(clave);
    }
    // Declared after the network client, so it is destroyed before it: the reply is aborted while
    // its manager still exists, also on the early returns below.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> respuesta(r.data(), [](QNetworkReply* x) {
        x->abort();
        x->deleteLater();
    });
    if (!aTiempo) {
        qCDebug(registroTiempo).noquote()
            << u"No se pudo leer la previsión: sin respuesta en %1 s"_s.arg(ServicioTiempo::limite.count());
        co_return respaldo(clave);
    }
    const QVariant estado = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status code means that no HTTP answer arrived, for example after a connection failure.
    if (!estado.isValid()) {
        qCDebug(registroTiempo).noquote() << u"No se pudo leer la previsión: "_s + respuesta->errorString();
        co_return respaldo(clave);
    }
    if (estado.toInt() != 200) {
        qCDebug(registroTiempo).noquote()
            << u"HTTP "_s + QString::number(estado.toInt()) + u" para "_s + clave;
        co_return respaldo(clave);
    }
    const QByteArray cuerpo = respuesta->readAll();
    const auto json = LecturaJson::leer(cuerpo.constData(), std::size_t(cuerpo.size()));
    if (json.is_discarded()) {
        qCDebug(registroTiempo).noquote() << u"No se pudo leer la previsión: la respuesta no es JSON"_s;
        co_return respaldo(clave);
    }
    // The same instant is used for reading the forecast, judging the expiry and making room.
    const QDateTime ahora = Reloj::actual().ahora().toUTC();
    std::optional<PrevisionTiempo> leida;
    try {
        leida = PrevisionTiempo::desdeJson(json, ahora);
    } catch (const std::exception& e) {
        qCDebug(registroTiempo).noquote()
            << u"No se pudo leer la previsión: "_s + QString::fromUtf8(e.what());
        co_return respaldo(clave);
    }
    if (!leida)
        co_return respaldo(clave);

    std::optional<QString> expira;
    if (respuesta->hasRawHeader("Expires"))
        expira = QString::fromLatin1(respuesta->rawHeader("Expires"));
    // The default lifetime holds unless the header gives a later moment than now. At 10:00, an
    // Expires of 10:40 is used, while one of 9:30 or an unreadable one leaves the default.
    QDateTime caduca = ahora.addSecs(ServicioTiempo::vigenciaPorOmision.count());
    if (const auto fecha = fechaHttp(expira); fecha && *fecha > ahora)
        caduca = *fecha;
    // Room is made before inserting; once the key is in the table, hacerSitio would have nothing
    // to do.
    hacerSitio(clave, ahora);
    cache().insert(clave, EntradaCache{caduca, *leida});
    co_return leida;
}

// Corre la petición y avisa a quienes esperan; la clave sale de la tabla al acabar.
QCoro::Task<> correr(QString clave, QString lat, QString lng, std::shared_ptr<EnCurso> pendiente)
{
    auto resultado = co_await pedir(clave, std::move(lat), std::move(lng));
    // Removed before the waiters are resumed, so one that asks again at once does not join a
    // finished request. The comparison makes sure that this run takes out its own entry and no
    // other.
    if (enCurso().value(clave) == pendiente)
        enCurso().remove(clave);
    pendiente->terminar(std::move(resultado));
}

} // namespace ServicioTiempoInterno

void ServicioTiempo::configurar(Configuracion configuracion)
{
    ServicioTiempoInterno::configuracion() = std::move(configuracion);
}

const ServicioTiempo::Configuracion& ServicioTiempo::configuracion()
{
    return ServicioTiempoInterno::configuracion();
}

QString ServicioTiempo::userAgent()
{
    return u"VelmoraTechnology/1.0 +"_s + configuracion().web;
}

QString ServicioTiempo::_clave(double lat, double lng)
{
    return ServicioTiempoInterno::cuatro(lat) + u',' + ServicioTiempoInterno::cuatro(lng);
}

QCoro::Task<std::optional<PrevisionTiempo>> ServicioTiempo::obtener(double lat, double lng)
{
    using namespace ServicioTiempoInterno;
    const QString clave = _clave(lat, lng);
    if (const auto it = cache().constFind(clave);
        it != cache().constEnd() && Reloj::actual().ahora().toUTC() < it->caduca) {
        // The caller gets a copy, and the stored entry remains intact.
        const PrevisionTiempo& guardada = it->p;
        co_return std::optional<PrevisionTiempo>(guardada);
    }
    std::shared_ptr<EnCurso> pendiente = ServicioTiempoInterno::enCurso().value(clave);
    if (!pendiente) {
        pendiente = std::make_shared<EnCurso>();
        // Entered in the table before correr starts, because that coroutine runs at once up to its
        // first suspension and expects to find its entry when it ends.
        ServicioTiempoInterno::enCurso().insert(clave, pendiente);
        // The returned task is not kept: a QCoro task goes on running after its handle is gone,
        // and its end is reported through pendiente.
        correr(clave, cuatro(lat), cuatro(lng), pendiente);
    }
    co_await EsperaEnCurso{pendiente.get()};
    // Por referencia constante: QCoro mueve lo que recibe por referencia no constante en `co_return`, y el
    // resultado es de todos los que esperan.
    const std::optional<PrevisionTiempo>& resultado = pendiente->resultado;
    co_return resultado;
}

// Also gives dates already past, since expired entries stay in the cache; nothing is returned for
// a place that is not stored.
std::optional<QDateTime> ServicioTiempo::caducidad(double lat, double lng)
{
    const auto& t = ServicioTiempoInterno::cache();
    const auto it = t.constFind(_clave(lat, lng));
    if (it == t.constEnd())
        return std::nullopt;
    return it->caduca;
}

int ServicioTiempo::lugaresGuardados()
{
    return int(ServicioTiempoInterno::cache().size());
}

bool ServicioTiempo::enCurso(double lat, double lng)
{
    return ServicioTiempoInterno::enCurso().contains(_clave(lat, lng));
}

// Clears just the stored forecasts. The settings remain, and a request still running will store
// its result when it ends.
void ServicioTiempo::olvidarParaPruebas()
{
    ServicioTiempoInterno::cache().clear();
}
