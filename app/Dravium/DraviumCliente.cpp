#include "DraviumCliente.h"

#include "Plataforma/Backend/LecturaJson.h"
#include "Plataforma/Toolkit/ConLimite.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>

#include <QCoroNetworkReply>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace DraviumClienteInterno {

QUrl urlBase;

const char* const propiedadCerrado = "velmoraClienteCerrado";

// Cuerpo como texto según el juego de caracteres que declara la respuesta (UTF-8 si no declara).
QString textoCuerpo(QNetworkReply* respuesta, const QByteArray& bytes)
{
    const QString tipo = respuesta->header(QNetworkRequest::ContentTypeHeader).toString();
    const qsizetype i = tipo.indexOf(u"charset="_s, 0, Qt::CaseInsensitive);
    if (i >= 0) {
        QString juego = tipo.mid(i + 8).section(u';', 0, 0).trimmed();
        juego.remove(u'"');
        QStringDecoder decodificador(juego.toUtf8().constData());
        if (decodificador.isValid())
            return decodificador.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

// Si la respuesta declara un juego de caracteres distinto de UTF-8 (sin declarar es UTF-8).
bool otroJuego(QNetworkReply* respuesta)
{
    const QByteArray tipo = respuesta->rawHeader("Content-Type").toLower();
    const qsizetype i = tipo.indexOf("charset=");
    if (i < 0)
        return false;
    QByteArray juego = tipo.mid(i + 8);
    if (const qsizetype fin = juego.indexOf(';'); fin >= 0)
        juego.truncate(fin);
    juego = juego.trimmed().replace('"', "");
    return juego != "utf-8" && juego != "utf8";
}

// El cuerpo de una respuesta correcta: los bytes UTF-8 se leen una sola vez, con LecturaJson (RapidJSON,
// el mismo árbol que nlohmann), sin pasar antes por un QString. Lo que no lee así (otro juego de
// caracteres, UTF-8 no válido, que se lee con sustituciones, o texto que no es JSON, que da el mensaje
// del error) va por `decodificarCuerpoDravium` (con los límites de entrada) sobre el texto del cuerpo.
std::optional<Json> leerCuerpo(QNetworkReply* respuesta, const QByteArray& bytes, QString* error)
{
    if (!otroJuego(respuesta)) {
        Json valor = LecturaJson::leerEntrada(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (!valor.is_discarded())
            return valor;
    }
    return decodificarCuerpoDravium(textoCuerpo(respuesta, bytes).toUtf8(), error);
}

bool errorDeRed(QNetworkReply::NetworkError e)
{
    // 1..99: conexión; 101..199: proxy.
    return e != QNetworkReply::NoError && static_cast<int>(e) < 200;
}

QCoro::Task<> terminada(QPointer<QNetworkReply> respuesta)
{
    if (respuesta && !respuesta->isFinished())
        co_await respuesta.data();
}

// La espera acotada de `conLimite` medida con `reloj` (el de un cliente que corre en otro hilo).
QCoro::Task<bool> aTiempo(QCoro::Task<> tarea, std::chrono::milliseconds limite, Reloj* reloj)
{
    using Carrera = ConLimiteInterno::Carrera<ConLimiteInterno::Hecho>;
    if (!reloj) {
        const bool llego = co_await conLimite(std::move(tarea), limite);
        co_return llego;
    }
    const auto carrera = std::make_shared<Carrera>();
    ConLimiteInterno::correr<void>(std::move(tarea), carrera);
    if (!carrera->decidida) {
        carrera->plazo = new QObject;
        std::weak_ptr<Carrera> debil = carrera;
        reloj->programar(limite, carrera->plazo, [debil] {
            const auto c = debil.lock();
            if (c && !c->decidida)
                c->decidir();
        });
    }
    co_await ConLimiteInterno::Espera<ConLimiteInterno::Hecho>{carrera.get()};
    co_return carrera->valor.has_value();
}

} // namespace DraviumClienteInterno

DraviumCliente::DraviumCliente(std::optional<QString> token, QNetworkAccessManager* http, QObject* padre)
    : QObject(padre), _token(std::move(token)), _http(http)
{
    if (!_http) {
        _http = new QNetworkAccessManager(this);
        _httpPropio = true;
    }
}

DraviumCliente::~DraviumCliente()
{
    cerrar();
}

QUrl DraviumCliente::urlBase()
{
    return DraviumClienteInterno::urlBase;
}

void DraviumCliente::setUrlBase(const QUrl& url)
{
    DraviumClienteInterno::urlBase = url;
}

bool DraviumCliente::tieneToken() const
{
    return _token && !_token->trimmed().isEmpty();
}

void DraviumCliente::cerrar()
{
    if (_cerrado)
        return;
    _cerrado = true;
    // Abortar reanuda las corrutinas en espera, que quitan su respuesta de la lista: se recorre una copia.
    const auto enCurso = std::exchange(_enCurso, {});
    for (const auto& respuesta : enCurso) {
        if (respuesta && !respuesta->isFinished()) {
            respuesta->setProperty(DraviumClienteInterno::propiedadCerrado, true);
            respuesta->abort();
        }
    }
    if (_httpPropio && _http)
        _http->deleteLater();
    _http = nullptr;
}

std::optional<QUrl> DraviumCliente::formarUrl(const QString& ruta, QString* error) const
{
    const QUrl base = urlBase();
    if (!base.isValid() || base.isEmpty()) {
        *error = u"URL base del cloud sin configurar"_s;
        return std::nullopt;
    }
    QString texto = base.toString(QUrl::FullyEncoded);
    while (texto.endsWith(u'/'))
        texto.chop(1);
    QUrl url(texto + u"/api/public"_s + ruta, QUrl::StrictMode);
    if (!url.isValid()) {
        *error = url.errorString();
        return std::nullopt;
    }
    return url;
}

QNetworkRequest DraviumCliente::peticion(const QUrl& url, bool conCuerpo) const
{
    QNetworkRequest p(url);
    p.setRawHeader("x-tarnix-token", _token.value_or(QString()).toUtf8());
    p.setRawHeader("Accept", "application/json");
    if (conCuerpo)
        p.setRawHeader("Content-Type", "application/json");
    // Las redirecciones se clasifican, no se siguen.
    p.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return p;
}

QCoro::Task<ResultadoDravium<Json>> DraviumCliente::obtenerJson(QString ruta)
{
    if (!tieneToken())
        co_return MotivoErrorDravium::sinTokenUsuario;
    QString error;
    const auto url = formarUrl(ruta, &error);
    if (!url)
        co_return ErrorDravium(MotivoErrorDravium::errorServidor, error);
    if (_cerrado || !_http)
        co_return ErrorDravium(MotivoErrorDravium::sinConexion, u"El cliente del cloud está cerrado"_s);
    co_return co_await intercambiar(_http->get(peticion(*url, false)));
}

QCoro::Task<ResultadoDravium<Json>> DraviumCliente::enviarJson(QString ruta, Json cuerpo)
{
    if (!tieneToken())
        co_return MotivoErrorDravium::sinTokenUsuario;
    QString error;
    const auto url = formarUrl(ruta, &error);
    if (!url)
        co_return ErrorDravium(MotivoErrorDravium::errorServidor, error);
    if (_cerrado || !_http)
        co_return ErrorDravium(MotivoErrorDravium::sinConexion, u"El cliente del cloud está cerrado"_s);
    const QByteArray bytes = QByteArray::fromStdString(cuerpo.dump());
    co_return co_await intercambiar(_http->put(peticion(*url, true), bytes));
}

// Espera la respuesta como mucho `limite` y la clasifica. Tras reanudar solo toca `_enCurso` si el
// cliente sigue vivo; la respuesta se lee antes de soltarla.
QCoro::Task<ResultadoDravium<Json>> DraviumCliente::intercambiar(QNetworkReply* respuesta)
{
    using namespace DraviumClienteInterno;
    QPointer<DraviumCliente> vivo(this);
    QPointer<QNetworkReply> r(respuesta);
    _enCurso.append(r);

    const bool llego = co_await DraviumClienteInterno::aTiempo(terminada(r), limite, _reloj);
    const bool agotado = !llego && r;
    if (agotado)
        respuesta->abort();
    if (vivo)
        _enCurso.removeAll(r);
    if (!r)
        co_return ErrorDravium(MotivoErrorDravium::sinConexion, u"El cliente del cloud está cerrado"_s);
    respuesta->deleteLater();

    if (agotado)
        co_return ErrorDravium(MotivoErrorDravium::sinConexion,
                               u"Sin respuesta completa del cloud en %1 s"_s.arg(limite.count() / 1000));
    if (respuesta->property(propiedadCerrado).toBool())
        co_return ErrorDravium(MotivoErrorDravium::sinConexion, u"El cliente del cloud está cerrado"_s);

    const auto error = respuesta->error();
    const QVariant atributo = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (errorDeRed(error) || !atributo.isValid()) {
        const auto motivo = error == QNetworkReply::SslHandshakeFailedError
                                ? MotivoErrorDravium::errorServidor
                                : MotivoErrorDravium::sinConexion;
        co_return ErrorDravium(motivo, respuesta->errorString());
    }

    const int codigo = atributo.toInt();
    if (codigo == 401 || codigo == 403)
        co_return ErrorDravium(MotivoErrorDravium::noAutorizado, u"HTTP %1"_s.arg(codigo));
    if (codigo == 404)
        co_return ErrorDravium(MotivoErrorDravium::noEncontrado, u"HTTP %1"_s.arg(codigo));
    if (codigo >= 500)
        co_return ErrorDravium(MotivoErrorDravium::errorServidor, u"HTTP %1"_s.arg(codigo));
    const QByteArray bytes = respuesta->readAll();
    if (codigo >= 200 && codigo <= 299) {
        QString errorJson;
        auto valor = leerCuerpo(respuesta, bytes, &errorJson);
        if (!valor)
            co_return ErrorDravium(MotivoErrorDravium::respuestaInvalida, errorJson);
        co_return ExitoDravium<Json>{std::move(*valor)};
    }
    co_return ErrorDravium(MotivoErrorDravium::respuestaInvalida,
                           u"HTTP "_s + QString::number(codigo) + u": "_s + textoCuerpo(respuesta, bytes));
}
