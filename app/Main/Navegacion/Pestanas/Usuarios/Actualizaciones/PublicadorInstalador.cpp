/*
 * Checks a signed installer on disk, uploads it with its signature under temporary names, and
 * later moves the pair into place and writes the channel row. The result of subirProvisional
 * travels to publicar inside PublicacionCanal; a pair that will not be published goes to
 * descartar. The network steps are coroutines, so the publisher or the client may disappear while
 * they wait, and guarded pointers tell which of them is left. Failures come back as text for the
 * user.
 */
#include "PublicadorInstalador.h"

#include "ReglasActualizaciones.h"

#include "Main/Arranque/ClaveActualizaciones.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Backend/InvocadorFunciones.h"
#include "Plataforma/Sistema/FirmaEd25519.h"
#include "Plataforma/Toolkit/EsperaSenal.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace PublicadorInstaladorInterno {

QString textoError(const ErrorBackend& e)
{
    return e.texto();
}

// Un objeto que no está no es un fallo al apartarlo: no había nada publicado.
bool noEncontrado(const ErrorBackend& e)
{
    // A missing object may be reported as a plain 404, as a 400 with a not_found code, or just in
    // the message, so the three forms are accepted. publicar asks this only for the two moves that
    // set old files aside.
    return e.estado == 404 || (e.estado == 400 && e.codigo.contains(u"not_found"_s, Qt::CaseInsensitive)) ||
           e.mensaje.contains(u"not found"_s, Qt::CaseInsensitive);
}

QString apartado(const QString& objeto, qint64 ms)
{
    // With objeto app.exe and ms 1700000000000 the result is anteriores/1700000000000-app.exe. The
    // time keeps copies from different publications apart.
    return u"anteriores/"_s + QString::number(ms) + u"-"_s + objeto;
}

} // namespace PublicadorInstaladorInterno

PublicadorInstalador::PublicadorInstalador(ClienteBackend* cliente, QObject* padre)
    : PublicadorInstalador(cliente, {}, padre)
{}

PublicadorInstalador::PublicadorInstalador(ClienteBackend* cliente, Opciones opciones, QObject* padre)
    : QObject(padre), _cliente(cliente), _opciones(std::move(opciones)), _red(new QNetworkAccessManager(this))
{
    if (_opciones.clavePublica.isEmpty())
        _opciones.clavePublica = QByteArray(ClaveActualizaciones::incorporada());
}

PublicadorInstalador::~PublicadorInstalador() = default;

QString PublicadorInstalador::urlPublica(const QString& objeto) const
{
    // Without a client the base is empty and the result is only a path. A slash inside objeto is
    // encoded too, so a/b.exe ends as a%2Fb.exe; subirFichero keeps slashes instead, because its
    // names include a folder.
    const QString base = _cliente ? _cliente->url() : QString();
    return base + u"/storage/v1/object/public/"_s + QString::fromLatin1(cubo) + u'/' +
           QString::fromLatin1(QUrl::toPercentEncoding(objeto));
}

Resultado<Nada, QString> PublicadorInstalador::verificar(const QString& ruta) const
{
    const QString rutaFirma = ReglasActualizaciones::nombreFirma(ruta);
    const QString nombre = QFileInfo(ruta).fileName();
    QFile firma(rutaFirma);
    if (!firma.exists())
        return QString(u"El instalador no está firmado: falta "_s + nombre +
                       u".sig junto a él. Fírmalo con la clave de los instaladores antes de publicarlo."_s);
    if (!firma.open(QIODevice::ReadOnly))
        return QString(u"No se pudo leer la firma "_s + QFileInfo(rutaFirma).fileName() + u": "_s +
                       firma.errorString());
    QFile instalador(ruta);
    if (!instalador.open(QIODevice::ReadOnly))
        return QString(u"No se pudo leer el instalador "_s + nombre + u": "_s + instalador.errorString());
    // Ed25519 firma el mensaje entero: se lee de una vez, proyectado en memoria si se puede.
    const qint64 tamano = instalador.size();
    // fromRawData does not copy: datos points into the mapping, which lasts no longer than
    // instalador, so datos must not leave this method. An empty file is not mapped and is checked
    // as empty data.
    QByteArray datos;
    if (tamano > 0) {
        if (uchar* p = instalador.map(0, tamano))
            datos = QByteArray::fromRawData(reinterpret_cast<const char*>(p), tamano);
        else
            datos = instalador.readAll();
    }
    const auto valida = FirmaEd25519::verificar(datos, firma.readAll(), _opciones.clavePublica);
    if (!valida.ok())
        return QString(u"La firma no corresponde a este instalador ("_s + valida.error() +
                       u"). No se publica nada."_s);
    return Nada{};
}

void PublicadorInstalador::cancelar()
{
    // The flag covers the moments with no transfer running, such as the cleanup or the gap between
    // the two uploads; abort covers the transfer in progress. _corte is a QPointer, so it turns
    // null once the reply is deleted.
    _cancelada = true;
    if (_corte)
        _corte->abort();
}

QCoro::Task<Resultado<InstaladorProvisional, QString>>
PublicadorInstalador::subirProvisional(QString ruta, QString objeto, Progreso progreso)
{
    // These guarded copies live in the coroutine frame. After a co_await the publisher may be
    // gone, and touching a member before checking vivo would read freed memory; the client copy
    // lets the discard run even then.
    QPointer<PublicadorInstalador> vivo(this);
    QPointer<ClienteBackend> cliente = _cliente;
    _cancelada = false;
    // The check runs before any network traffic, so an installer with a bad signature is not
    // uploaded.
    const auto valida = verificar(ruta);
    if (!valida.ok())
        co_return valida.error();
    // Lo que dejaron publicaciones abandonadas (una caída a media subida) no se acumula en el cubo.
    [[maybe_unused]] const int viejos = co_await limpiarAbandonados();
    if (!vivo)
        co_return u"cancelada"_s;
    // One time serves both names, so app.exe and app.exe.sig share the prefix 1700000000000- and
    // limpiarAbandonados ages them together.
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    InstaladorProvisional p{
        ReglasActualizaciones::nombreProvisional(objeto, ms),
        ReglasActualizaciones::nombreProvisional(ReglasActualizaciones::nombreFirma(objeto), ms)};
    // Sin co_await dentro de una expresión condicional: g++ 12 destruye dos veces el temporal de la rama
    // que no espera, y el error que se devuelve después ya estaba liberado.
    Resultado<Nada, QString> subida(u"subida cancelada"_s);
    if (!_cancelada)
        subida = co_await subirFichero(ruta, p.objeto, std::move(progreso));
    if (!vivo) {
        // Quien lo pidió ya no está: lo que llegó a subirse no lo publicará nadie.
        co_await descartar(cliente, p);
        co_return u"cancelada"_s;
    }
    if (!subida.ok())
        co_return subida.error();
    Resultado<Nada, QString> firma(u"subida cancelada"_s);
    if (!_cancelada) {
        const QString rutaFirma = ReglasActualizaciones::nombreFirma(ruta);
        firma = co_await subirFichero(rutaFirma, p.firma, {});
    }
    // An installer without its signature is no use to publicar, so a failed or cancelled signature
    // upload removes both names. vivo is tested first because a destroyed publisher discards the
    // pair even when both uploads succeeded.
    if (!vivo || !firma.ok()) {
        const QString error = vivo ? firma.error() : u"cancelada"_s;
        co_await descartar(cliente, p);
        co_return error;
    }
    co_return p;
}

QCoro::Task<void> PublicadorInstalador::descartar(QPointer<ClienteBackend> cliente,
                                                  InstaladorProvisional provisional)
{
    if (!cliente)
        co_return;
    const QStringList rutas{provisional.objeto, provisional.firma};
    [[maybe_unused]] auto borrados = co_await cliente->cubo(QString::fromLatin1(cubo)).borrar(rutas);
}

QCoro::Task<int> PublicadorInstalador::limpiarAbandonados(std::chrono::milliseconds edad)
{
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return 0;
    const QString carpeta = QString::fromLatin1(ReglasActualizaciones::carpetaProvisional);
    // With the default 24 hours, 86400000 ms, and a current time of 1700000000000, the limit is
    // 1699913600000: 1699900000000-app.exe is deleted and 1699950000000-app.exe stays.
    const qint64 limite = QDateTime::currentMSecsSinceEpoch() - edad.count();
    CuboAlmacenamiento::OpcionesListado opciones;
    opciones.limite = 1000;
    auto lista = co_await cliente->cubo(QString::fromLatin1(cubo)).listar(carpeta, opciones);
    if (!cliente || !lista.ok() || !lista.valor().is_array())
        co_return 0;
    QStringList viejos;
    for (const auto& o : lista.valor()) {
        // Las carpetas vienen sin id; solo se miran objetos.
        if (!o.is_object() || !o.contains("name") || !o["name"].is_string() || !o.contains("id") ||
            o["id"].is_null())
            continue;
        // Names are taken as relative to the folder, which is what msDeProvisional expects; the
        // folder is added back for the deletion. Names without a readable time are left alone.
        const QString nombre = QString::fromStdString(o["name"].get<std::string>());
        const std::optional<qint64> ms = ReglasActualizaciones::msDeProvisional(nombre);
        if (ms && *ms < limite)
            viejos << carpeta + u'/' + nombre;
    }
    if (viejos.isEmpty())
        co_return 0;
    auto borrados = co_await cliente->cubo(QString::fromLatin1(cubo)).borrar(viejos);
    co_return borrados.ok() ? static_cast<int>(viejos.size()) : 0;
}

// Reanuda al terminar la respuesta; la subida se corta si el publicador se destruye o se cancela.
QCoro::Task<Resultado<Nada, QString>> PublicadorInstalador::subirFichero(QString ruta, QString objeto,
                                                                         Progreso progreso)
{
    QPointer<PublicadorInstalador> vivo(this);
    if (!_cliente)
        co_return u"sin conexión con el servidor"_s;
    // The file is on the heap because the request reads from it while the coroutine is suspended.
    // After a failed open it is deleted by hand, since no reply owns it yet; later setParent ties
    // it to the reply and both go together.
    auto* fichero = new QFile(ruta);
    if (!fichero->open(QIODevice::ReadOnly)) {
        const QString motivo = fichero->errorString();
        delete fichero;
        co_return QString(u"no se pudo leer "_s + QFileInfo(ruta).fileName() + u": "_s + motivo);
    }
    // Slashes are excluded from the encoding so that the provisional folder stays a folder in the
    // path.
    QUrl url(_cliente->url() + u"/storage/v1/object/"_s + QString::fromLatin1(cubo) + u'/' +
                 QString::fromLatin1(QUrl::toPercentEncoding(objeto, "/")),
             QUrl::StrictMode);
    QNetworkRequest peticion(url);
    peticion.setTransferTimeout(static_cast<int>(_opciones.limiteTransferencia.count()));
    peticion.setRawHeader("apikey", _cliente->claveAnon().toUtf8());
    peticion.setRawHeader("Authorization", "Bearer " + _cliente->portador());
    peticion.setRawHeader("Content-Type", "application/octet-stream");
    peticion.setRawHeader("cache-control", "max-age=3600");
    peticion.setRawHeader("x-upsert", "true");
    peticion.setHeader(QNetworkRequest::ContentLengthHeader, fichero->size());
    QPointer<QNetworkReply> respuesta = _red->post(peticion, fichero);
    fichero->setParent(respuesta);
    _corte = respuesta.data();
    if (progreso)
        QObject::connect(respuesta, &QNetworkReply::uploadProgress, respuesta,
                         [progreso](qint64 enviados, qint64 total) {
                             // Al terminar, Qt avisa con 0 de 0: no es un avance.
                             if (total > 0)
                                 progreso(enviados, total);
                         });
    // Waiting for a finished signal that was already emitted would not resume, hence the test
    // first.
    if (!respuesta->isFinished())
        co_await esperarSenal(respuesta.data(), &QNetworkReply::finished);
    // The network manager is a child of the publisher, so destroying the publisher takes the reply
    // with it. Both pointers are therefore checked before the result is read.
    if (!vivo)
        co_return u"cancelada"_s;
    if (!respuesta)
        co_return u"subida cancelada"_s;
    respuesta->deleteLater();
    const int estado = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (respuesta->error() == QNetworkReply::OperationCanceledError)
        co_return u"subida cancelada"_s;
    if (estado >= 200 && estado <= 299)
        co_return Nada{};
    // A missing HTTP status converts to 0: no server answer arrived, so only the network error
    // text is available. With any other status the body is turned into the backend error.
    if (estado == 0)
        co_return respuesta->errorString();
    const auto e = ErrorBackend::desdeRespuesta(estado, respuesta->readAll());
    co_return e.texto();
}

QCoro::Task<void> PublicadorInstalador::deshacer(QPointer<ClienteBackend> cliente,
                                                 std::vector<std::pair<QString, QString>> hechas)
{
    // The reverse order matters: once app.exe has been set aside and the provisional file has
    // taken its name, the new file must leave app.exe before the old one can return. A failed move
    // does not stop the remaining ones.
    for (auto it = hechas.rbegin(); it != hechas.rend(); ++it) {
        if (!cliente)
            co_return;
        [[maybe_unused]] auto vuelta =
            co_await cliente->cubo(QString::fromLatin1(cubo)).mover(it->second, it->first);
    }
}

// Reanuda tras cada paso. Empezadas las mudanzas, el canal no se queda a medias aunque el publicador se
// destruya entre dos pasos (al cerrar la pantalla): antes de escribir la fila, lo ya movido vuelve a su
// sitio; con la fila escrita, la publicación se acaba. Por eso desde la primera mudanza solo se usan el
// cliente y lo local, nunca el publicador.
QCoro::Task<Resultado<UrlPublicada, QString>> PublicadorInstalador::publicar(PublicacionCanal pub)
{
    using namespace PublicadorInstaladorInterno;
    QPointer<PublicadorInstalador> vivo(this);
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return u"sin conexión con el servidor"_s;
    // With a provisional pair the address comes from the channel object and pub.url is ignored. It
    // is computed now because urlPublica needs the publisher, which may be gone after the first
    // wait.
    const QString url = pub.provisional ? urlPublica(pub.objeto) : pub.url;
    const QString nombreCubo = QString::fromLatin1(cubo);
    // hechas holds only moves that succeeded, which is what deshacer reverses; apartados holds the
    // old copies to delete at the end. Both stay empty without a provisional pair, and undoing
    // then does nothing.
    std::vector<std::pair<QString, QString>> hechas;
    std::vector<QString> apartados;
    if (pub.provisional) {
        const QString firma = ReglasActualizaciones::nombreFirma(pub.objeto);
        const qint64 ms = QDateTime::currentMSecsSinceEpoch();
        // Lo publicado se aparta (si estaba) y lo nuevo ocupa su sitio: el instalador y luego su firma.
        const std::vector<std::pair<QString, QString>> pasos{{pub.objeto, apartado(pub.objeto, ms)},
                                                             {firma, apartado(firma, ms)},
                                                             {pub.provisional->objeto, pub.objeto},
                                                             {pub.provisional->firma, firma}};
        for (std::size_t i = 0; i < pasos.size(); ++i) {
            // Undoing comes before discarding: descartar deletes by the provisional names, so the
            // files must be back under them to be found.
            if (!vivo) {
                co_await deshacer(cliente, hechas);
                co_await descartar(cliente, *pub.provisional);
                co_return u"cancelada"_s;
            }
            auto r = co_await cliente->cubo(nombreCubo).mover(pasos[i].first, pasos[i].second);
            if (!cliente)
                co_return u"cancelada"_s;
            // Steps 0 and 1 move what was published. On a first publication there is nothing to
            // move, so the step is skipped and stays out of hechas; in steps 2 and 3 a missing
            // file is a real failure.
            if (!r.ok() && i < 2 && noEncontrado(r.error()))
                continue;
            if (!r.ok()) {
                co_await deshacer(cliente, hechas);
                // Con la pantalla aún abierta, lo provisional queda para reintentar; sin ella, no.
                if (!vivo)
                    co_await descartar(cliente, *pub.provisional);
                co_return QString(u"no se pudo poner el instalador en su sitio: "_s + textoError(r.error()));
            }
            hechas.push_back(pasos[i]);
            if (i < 2)
                apartados.push_back(pasos[i].second);
        }
    }
    // Last point where a destroyed publisher cancels the publication. From the upsert on, going
    // back depends only on whether that write succeeded.
    if (!vivo) {
        co_await deshacer(cliente, hechas);
        if (pub.provisional)
            co_await descartar(cliente, *pub.provisional);
        co_return u"cancelada"_s;
    }
    json fila = json::object();
    fila["canal"] = pub.canal.toStdString();
    fila["version"] = pub.version.toStdString();
    fila["url"] = url.toStdString();
    fila["release_notes"] = pub.notas.toStdString();
    fila["admin_release_notes"] = pub.notasAdmin.toStdString();
    fila["actualizado_en"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    // The conflict key is canal, so publishing a channel again replaces its row instead of adding
    // another.
    auto escrita = co_await cliente->desde(u"app_versiones"_s).upsert(fila, u"canal"_s).ejecutar();
    if (!cliente)
        co_return u"cancelada"_s;
    if (!escrita.ok()) {
        // Sin la fila nueva, el instalador nuevo no puede quedar publicado: vuelve lo que había.
        co_await deshacer(cliente, hechas);
        if (!vivo && pub.provisional)
            co_await descartar(cliente, *pub.provisional);
        co_return textoError(escrita.error());
    }
    // Only the estable channel writes version.json. A failure here is reported but undoes nothing,
    // as the row is already written; the set-aside copies are then kept.
    if (pub.canal == u"estable"_s) {
        CuboAlmacenamiento::OpcionesSubida opciones;
        opciones.tipoContenido = u"application/json"_s;
        opciones.cacheSegundos = 3600;
        opciones.sobrescribir = true;
        auto versionJson =
            co_await cliente->cubo(nombreCubo)
                .subir(u"version.json"_s,
                       ReglasActualizaciones::versionJson(pub.version, url, pub.notas, pub.notasAdmin),
                       opciones);
        if (!cliente)
            co_return u"cancelada"_s;
        if (!versionJson.ok())
            co_return QString(u"version.json: "_s + textoError(versionJson.error()));
    }
    // The old copies go last because they are what deshacer would restore. The outcome is ignored,
    // since the publication is already complete.
    if (!apartados.empty()) {
        [[maybe_unused]] auto borrados =
            co_await cliente->cubo(nombreCubo).borrar(QStringList(apartados.begin(), apartados.end()));
    }
    co_return UrlPublicada{url};
}

QCoro::Task<Resultado<Nada, QString>> PublicadorInstalador::enviarPorCorreo(QString email, QString canal)
{
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return QString(u"No se pudo enviar el instalador: sin conexión con el servidor"_s);
    json cuerpo = json::object();
    cuerpo["email"] = email.toStdString();
    cuerpo["canal"] = canal.toStdString();
    const RespuestaFuncion r = co_await cliente->invocar(u"enviar-instalador"_s, std::move(cuerpo),
                                                         std::chrono::milliseconds(30000));
    // Status 0 is handled as a network failure and takes its text from errorRed. Only 200 counts
    // as success, and the server's own text is used only when error is a string.
    if (r.estado == 0)
        co_return QString(u"No se pudo enviar el instalador: "_s + r.errorRed.value_or(u"sin respuesta"_s));
    if (r.estado == 200)
        co_return Nada{};
    const bool conError = r.datos.is_object() && r.datos.contains("error") && r.datos["error"].is_string();
    co_return QString(
        u"No se pudo enviar: "_s +
        (conError ? QString::fromStdString(r.datos["error"].get<std::string>()) : u"Error desconocido"_s));
}
