/*
 * Runs the HTTP side of splitting a GLB into models, as a dialogue between one web page and the
 * coroutines that await its stages. The nested Http class checks the key in the path and passes
 * the rest to _atender, which picks the route, updates the shared state and returns the reply. The
 * page's posts fulfil the awaitable events, in the usual order entry, islands, models, results.
 * The request for the choice can arrive before elegir, so it is then held open and answered from
 * there. Once a choice exists, a silence deadline runs until the results are complete or fallar
 * ends everything.
 */
#include "Plataforma/Conversor3D/ServidorSeparar3D.h"

#include "Plataforma/Activos.h"
#include "Plataforma/Conversor3D/Islas3D.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Web/EsquemaWeb.h"

#include <QAbstractHttpServer>
#include <QFile>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcServidorSeparar3D, "Separar3D")

namespace Conversor3D {

namespace ServidorSeparar3DInterno {

// Eight 32-bit words from the system generator give 32 bytes, written as 64 hex digits. Hex
// contains no slash, so the key is exactly one path segment and needs no escaping in the address.
QString claveAlAzar()
{
    quint32 palabras[8];
    QRandomGenerator::system()->fillRange(palabras);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(palabras), sizeof palabras).toHex());
}

// Comparación que tarda lo mismo acierte o no en qué carácter.
bool mismaClave(QStringView a, QStringView b)
{
    // Equal sizes are also what keeps b[i] in range in the loop below.
    if (a.size() != b.size())
        return false;
    // Gathers every differing bit and never clears one: 'a' (0x61) against 'c' (0x63) leaves 0x02,
    // and later matches cannot bring it back to zero.
    char16_t d = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        d |= a[i].unicode() ^ b[i].unicode();
    return d == 0;
}

// Un cuerpo JSON que ha de ser un objeto; si no, la petición no se puede atender (500).
QJsonObject objeto(const QByteArray& cuerpo)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(cuerpo, &e);
    // An empty body already fails to parse; valid JSON such as [1] gets past the parser and is
    // stopped by isObject(). The exception is caught in handleRequest.
    if (e.error != QJsonParseError::NoError || !d.isObject())
        throw std::runtime_error("el cuerpo no es un objeto JSON");
    return d.object();
}

QByteArray json(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Keeps the order of both levels, since the numbers are positions the page has to match with its
// own: {{0, 2}, {1}} becomes [[0,2],[1]].
QJsonArray listas(const QList<QList<int>>& l)
{
    QJsonArray r;
    for (const QList<int>& x : l) {
        QJsonArray a;
        for (int i : x)
            a.append(i);
        r.append(a);
    }
    return r;
}

inline constexpr char tipoJson[] = "application/json; charset=utf-8";

} // namespace ServidorSeparar3DInterno

using namespace ServidorSeparar3DInterno;

// El servidor HTTP de Qt: comprueba la clave, pasa la petición y escribe la respuesta; la de la elección
// queda retenida (con su respuesta) hasta que el usuario elige o el servidor se cierra.
class ServidorSeparar3D::Http final : public QAbstractHttpServer
{
public:
    explicit Http(ServidorSeparar3D* dueno) : _dueno(dueno) {}
    ~Http() override { _retenidas.clear(); }

    // Needs _eleccion to be set already, because the reply is built from it. The list is moved out
    // first, so each held request is answered once and its responder dies on return. A socket that
    // has closed meanwhile leaves its QPointer null and is skipped.
    void contestarRetenidas()
    {
        const Respuesta r = _dueno->_respuestaEleccion();
        auto retenidas = std::move(_retenidas);
        for (auto& x : retenidas) {
            if (x.socket)
                escribir(*x.responder, r);
        }
    }

protected:
    bool handleRequest(const QHttpServerRequest& peticion, QTcpSocket* socket) override
    {
        auto responder = std::make_unique<QHttpServerResponder>(makeResponder(peticion, socket));
        const QUrl url = peticion.url();
        const QString ruta = url.path();
        // The search starts at 1 to skip the leading slash. In "/<clave>/web/x.js" it finds the
        // slash after the key, so the key is what lies between and resto is "web/x.js". Without
        // that second slash the result is -1 and the answer is 403, even if the key is right.
        const qsizetype finClave = ruta.indexOf(u'/', 1);
        if (!ruta.startsWith(u'/') || finClave < 0 ||
            !ServidorSeparar3DInterno::mismaClave(QStringView(ruta).mid(1, finClave - 1), _dueno->_clave)) {
            escribir(*responder, {403, {}, {}});
            return true;
        }
        const QString resto = ruta.mid(finClave + 1);
        QByteArray metodo;
        switch (peticion.method()) {
        case QHttpServerRequest::Method::Get:
            metodo = "GET";
            break;
        case QHttpServerRequest::Method::Post:
            metodo = "POST";
            break;
        default:
            // Matches no route in _atender, so other methods end in 404.
            metodo = "OTRO";
            break;
        }
        // Tells apart the two meanings of an empty result from _atender: held if the callback ran,
        // unknown route (404) if not. The callback captures this local by reference, so it must be
        // called before _atender returns and not stored.
        bool retenida = false;
        try {
            const auto r = _dueno->_atender(metodo, resto, url.query(QUrl::FullyDecoded), peticion.body(),
                                            [&] { retenida = true; });
            if (retenida) {
                _retenidas.push_back({std::move(responder), QPointer<QTcpSocket>(socket)});
                return true;
            }
            escribir(*responder, r.value_or(Respuesta{404, {}, {}}));
        } catch (const std::exception& e) {
            // La dirección sin la clave: nunca sale en el registro.
            _dueno->_depurar(u"Error atendiendo /…/"_s + resto + u": "_s + QString::fromUtf8(e.what()));
            escribir(*responder, {500, {}, {}});
        }
        return true;
    }

    void missingHandler(const QHttpServerRequest& peticion, QTcpSocket* socket) override
    {
        auto responder = makeResponder(peticion, socket);
        escribir(responder, {404, {}, {}});
    }

private:
    static void escribir(QHttpServerResponder& responder, const Respuesta& r)
    {
        const auto estado = static_cast<QHttpServerResponder::StatusCode>(r.estado);
        if (!r.tipo.isEmpty())
            responder.write(r.cuerpo, {{"Content-Type", r.tipo}, {"Cache-Control", "no-store"}}, estado);
        else
            responder.write(r.cuerpo, {{"Cache-Control", "no-store"}}, estado);
    }

    // Keeps the responder alive after handleRequest returns, which is what leaves the request
    // unanswered but open. The socket is only watched, not owned.
    struct Retenida
    {
        std::unique_ptr<QHttpServerResponder> responder;
        QPointer<QTcpSocket> socket;
    };
    ServidorSeparar3D* _dueno;
    std::vector<Retenida> _retenidas;
};

ServidorSeparar3D::ServidorSeparar3D(QByteArray glb, QObject* padre)
    : QObject(padre), _glb(std::move(glb)), _bibliotecas(Activos::ruta(u"web"_s)),
      _clave(ServidorSeparar3DInterno::claveAlAzar())
{}

// Closing here fulfils the pending events while the members still exist.
ServidorSeparar3D::~ServidorSeparar3D()
{
    cerrar();
}

void ServidorSeparar3D::_depurar(const QString& linea) const
{
    Registro::depurar(lcServidorSeparar3D, linea);
}

bool ServidorSeparar3D::abierto() const
{
    return _http && !_http->servers().isEmpty() && _http->servers().first()->isListening();
}

QString ServidorSeparar3D::raiz() const
{
    if (!abierto())
        return {};
    return u"http://127.0.0.1:"_s + QString::number(_http->serverPorts().first()) + u"/"_s;
}

std::optional<QString> ServidorSeparar3D::iniciar()
{
    // A repeated call gives the same address while the server listens. After a failed listen _http
    // stays set, so calling again gives nothing instead of another attempt.
    if (_http)
        return abierto() ? std::optional(raiz() + _clave + u"/"_s) : std::nullopt;
    _http = std::make_unique<Http>(this);
    // Port 0 asks the system for a free one; listen returns the port obtained, so a 0 coming back
    // means failure.
    if (_http->listen(QHostAddress::LocalHost, 0) == 0) {
        const QString error =
            _http->servers().isEmpty() ? u"no escucha"_s : _http->servers().first()->errorString();
        _depurar(u"Servidor local: "_s + error);
        fallar(u"Servidor local: "_s + error);
        return std::nullopt;
    }
    return raiz() + _clave + u"/"_s;
}

// Only the first choice counts. The size is read before the move empties grupos, and both fields
// are set before the held request is answered, since the page may then start sending parts checked
// against _esperados. With {{0, 2}, {1}} two parts are expected, k = 0 and k = 1.
void ServidorSeparar3D::elegir(Grupos grupos)
{
    if (_eleccion)
        return;
    _esperados = int(grupos.size());
    _eleccion = std::move(grupos);
    _vigilar();
    if (_http)
        _http->contestarRetenidas();
}

// Reaches all four events, so a coroutine waiting at any stage resumes. The exchange leaves _plazo
// null, which makes repeated calls harmless to it.
void ServidorSeparar3D::fallar(const QString& error)
{
    _pidioEntrada.cumplir(error);
    _islas.cumplir(error);
    _modelos.cumplir(error);
    _resultados.cumplir(error);
    delete std::exchange(_plazo, nullptr);
}

// Quien espera la entrada, las islas, los modelos o los resultados vuelve con un error en lugar de esperar
// para siempre a un servidor cerrado.
void ServidorSeparar3D::cerrar()
{
    fallar(u"La separación se cerró."_s);
    // Al borrar el servidor se cierran sus conexiones, también la de la elección retenida.
    _http.reset();
}

QCoro::Task<ServidorSeparar3D::Resultado3D<Nada>> ServidorSeparar3D::pidioEntrada() const
{
    // The await works on a copy held in the coroutine frame, so resuming does not go through this
    // object's member. The three functions below do the same.
    const auto aviso = _pidioEntrada;
    co_return co_await aviso;
}

QCoro::Task<ServidorSeparar3D::Resultado3D<int>> ServidorSeparar3D::islas() const
{
    const auto aviso = _islas;
    co_return co_await aviso;
}

QCoro::Task<ServidorSeparar3D::Resultado3D<QList<ModeloEncontrado>>> ServidorSeparar3D::modelos() const
{
    const auto aviso = _modelos;
    co_return co_await aviso;
}

QCoro::Task<ServidorSeparar3D::Resultado3D<QList<QByteArray>>> ServidorSeparar3D::resultados() const
{
    const auto aviso = _resultados;
    co_return co_await aviso;
}

// Replaces the deadline with a full new one: with 120 s allowed, a notice at second 100 moves the
// end to second 220. Nothing is armed once the results are fulfilled, so a late notice after an
// error does not restart the clock.
void ServidorSeparar3D::_vigilar()
{
    // Mientras se exporta, cada aviso de la página renueva el plazo; sin avisos, falla con el archivo entero.
    delete std::exchange(_plazo, nullptr);
    if (_resultados.cumplido())
        return;
    _plazo = new QObject(this);
    Reloj::actual().programar(limiteSilencio, _plazo, [this] {
        _depurar(u"La página dejó de avisar mientras preparaba los modelos"_s);
        fallar(u"La página dejó de avisar mientras preparaba los modelos"_s);
    });
}

ServidorSeparar3D::Respuesta ServidorSeparar3D::_respuestaEleccion() const
{
    return {200, QByteArray(tipoJson), json({{u"grupos"_s, listas(_eleccion.value_or(Grupos{}))}})};
}

// Returns nothing both for an unknown route and for a held choice; only the latter calls retener.
// Exceptions thrown here or in objeto become a 500 in the caller.
std::optional<ServidorSeparar3D::Respuesta>
ServidorSeparar3D::_atender(const QByteArray& metodo, const QString& resto, const QString& consulta,
                            const QByteArray& cuerpo, const std::function<void()>& retener)
{
    const bool get = metodo == "GET";
    const bool post = metodo == "POST";
    if (get && resto.isEmpty()) {
        if (!_pagina)
            throw std::runtime_error("no hay página");
        return Respuesta{200, "text/html; charset=utf-8", _pagina(raiz() + _clave + u"/"_s).toUtf8()};
    }
    if (get && resto == u"entrada") {
        _pidioEntrada.cumplir(Nada{});
        return Respuesta{200, "application/octet-stream", _glb};
    }
    // Only names on the permitted list reach the disk; mid(4) removes "web/" before the lookup. An
    // unlisted name falls through to the final 404.
    if (get && resto.startsWith(u"web/") && EsquemaWeb::rutasPermitidas().contains(resto.mid(4))) {
        QFile f(_bibliotecas + u"/"_s + resto.mid(4));
        if (!f.open(QIODevice::ReadOnly))
            return Respuesta{404, {}, {}};
        return Respuesta{200, EsquemaWeb::tipoMime(resto), f.readAll()};
    }
    if (post && resto == u"cajas") {
        const QJsonValue v = objeto(cuerpo).value(u"cajas"_s);
        // One entry is added per received box, so positions in this list match the page's order.
        // For islands {{0, 2}, {1}} the event gets 2 and the page gets the lists.
        QList<std::optional<Caja3>> cajas;
        for (const QJsonValue& c : v.toArray())
            cajas.append(Caja3::deLista(c));
        const QList<QList<int>> islas = agruparEnIslas(cajas);
        _islas.cumplir(int(islas.size()));
        return Respuesta{200, QByteArray(tipoJson), json({{u"islas"_s, listas(islas)}})};
    }
    if (post && resto == u"modelos") {
        const QJsonObject o = objeto(cuerpo);
        // A repeated post still answers 200 but leaves the first models in place.
        if (!_modelos.cumplido()) {
            const QJsonArray miniaturas = o.value(u"miniaturas"_s).toArray();
            const QJsonArray triangulos = o.value(u"triangulos"_s).toArray();
            QList<ModeloEncontrado> modelos;
            // The thumbnails set the count. If triangulos is shorter, reading past its end in a
            // const QJsonArray gives an undefined value, which converts to 0.
            for (qsizetype i = 0; i < miniaturas.size(); ++i) {
                // Accepts a data URL or bare base64: the text after the last comma is decoded, and
                // with no comma -1 + 1 = 0 takes the whole string.
                const QString t = miniaturas[i].toString();
                modelos.append({QByteArray::fromBase64(t.mid(t.lastIndexOf(u',') + 1).toLatin1()),
                                int(std::trunc(triangulos[i].toDouble()))});
            }
            _modelos.cumplir(std::move(modelos));
        }
        return Respuesta{};
    }
    if (get && resto == u"eleccion") {
        if (_eleccion)
            return _respuestaEleccion();
        retener();
        return std::nullopt;
    }
    if (post && resto == u"progreso") {
        const QJsonObject o = objeto(cuerpo);
        _progreso = std::pair{int(std::trunc(o.value(u"hecho"_s).toDouble())),
                              int(std::trunc(o.value(u"de"_s).toDouble()))};
        // Before the choice the user may take any time, so progress then does not start the
        // deadline.
        if (_eleccion)
            _vigilar();
        emit progresoCambiado();
        return Respuesta{};
    }
    if (post && resto == u"resultado") {
        // Solo las partes que se esperan, cada una una vez: una parte de más o repetida dejaría el
        // resultado completo con otra de menos.
        const QUrlQuery q(consulta);
        bool esEntero = true;
        // A missing k counts as part 0; text that is not an integer clears esEntero. With two
        // parts expected, 0 and 1 pass once each, while -1, 2 or a repeat gets 400. Before elegir,
        // _esperados is 0 and every part is rejected.
        const int k = q.hasQueryItem(u"k"_s) ? q.queryItemValue(u"k"_s).toInt(&esEntero) : 0;
        if (!esEntero || k < 0 || k >= _esperados || _partes.contains(k)) {
            _depurar(u"Parte rechazada: k = "_s + q.queryItemValue(u"k"_s) + u" con "_s +
                     QString::number(_esperados) + u" esperadas"_s);
            return Respuesta{400, {}, {}};
        }
        _partes.insert(k, cuerpo);
        // Accepted keys are distinct and below _esperados, so an equal size means none is missing.
        // QMap iterates by key, so the list follows k even if part 1 arrived before part 0.
        if (_partes.size() == _esperados && !_resultados.cumplido()) {
            _resultados.cumplir(QList<QByteArray>(_partes.begin(), _partes.end()));
            delete std::exchange(_plazo, nullptr);
        } else {
            _vigilar();
        }
        return Respuesta{};
    }
    if (post && resto == u"log") {
        const QJsonObject o = objeto(cuerpo);
        if (_alRegistro)
            _alRegistro(o.value(u"nivel"_s).toString(), o.value(u"texto"_s).toString());
        return Respuesta{};
    }
    if (post && resto == u"error") {
        // The body is taken as plain text, not JSON, and becomes the error every pending stage
        // receives.
        const QString texto = QString::fromUtf8(cuerpo);
        _depurar(u"Falló: "_s + texto);
        fallar(texto);
        return Respuesta{};
    }
    return std::nullopt;
}

} // namespace Conversor3D
