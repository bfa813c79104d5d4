#include "UpdateManager.h"

#include "ClaveActualizaciones.h"
#include "UpdateDialog.h"
#include "VersionApp.h"
#include "VersionCanal.h"

#include "Kit/Tokens.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Sistema/Carpetas.h"
#include "Plataforma/Sistema/FirmaEd25519.h"
#include "Plataforma/Sistema/Procesos.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/EsperaSenal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <QCoroNetworkReply>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcUpdateManager, "UpdateManager")

namespace UpdateManagerInterno {

// Borra lo descargado y anota por qué falló.
Resultado<Nada, QString> fallar(const QString& carpeta, QString motivo)
{
    if (!carpeta.isEmpty())
        QDir(carpeta).removeRecursively();
    qCDebug(lcUpdateManager).noquote() << u"Error descargando o ejecutando: "_s + motivo;
    return motivo;
}

void anotarProgreso(qint64 recibidos, qint64 total)
{
    qCDebug(lcUpdateManager).noquote()
        << u"Progreso: "_s +
               QString::number(static_cast<double>(recibidos) * 100.0 / static_cast<double>(total), 'f', 0) +
               u"%"_s;
}

} // namespace UpdateManagerInterno

UpdateManager::UpdateManager(QString canal, QObject* padre) : UpdateManager(std::move(canal), {}, padre) {}

UpdateManager::UpdateManager(QString canal, Opciones opciones, QObject* padre)
    : QObject(padre), _canal(std::move(canal)), _opciones(std::move(opciones)),
      _red(new QNetworkAccessManager(this))
{
    if (_opciones.clavePublica.isEmpty())
        _opciones.clavePublica = QByteArray(ClaveActualizaciones::incorporada());
    if (!_opciones.salir)
        _opciones.salir = [] { QCoreApplication::exit(0); };
}

UpdateManager::~UpdateManager() = default;

Resultado<bool, QString> UpdateManager::_isNewerVersion(const QString& remota, const QString& actual)
{
    return VersionCanal::esPosterior(remota, actual);
}

bool UpdateManager::urlPermitida(const QUrl& url)
{
    return VersionCanal::urlPermitida(url);
}

// Reanuda tras la consulta solo si el gestor y el contexto siguen vivos.
QCoro::Task<> UpdateManager::checkForUpdate(QWidget* contexto, bool esAdmin)
{
    QPointer<UpdateManager> vivo(this);
    QPointer<QWidget> pantalla(contexto);
    ClienteBackend* cliente = ClienteBackend::instancia();
    if (!cliente) {
        Registro::depurar(lcUpdateManager, u"Error comprobando actualización: sin cliente del backend"_s);
        co_return;
    }
    const QString canal = _canal;
    auto respuesta = co_await cliente->desde(u"app_versiones"_s)
                         .select(u"version, url, release_notes, admin_release_notes"_s)
                         .eq(u"canal"_s, canal)
                         .quizaUnico()
                         .ejecutar();
    if (!vivo)
        co_return;
    if (!respuesta.ok()) {
        Registro::depurar(lcUpdateManager,
                          u"Error comprobando actualización: "_s + respuesta.error().texto());
        co_return;
    }
    const auto& fila = respuesta.valor().datos;
    // Solo el canal y la versión: la fila lleva la dirección del instalador y las notas.
    Registro::depurar(
        lcUpdateManager,
        u"Fila de app_versiones ("_s + canal + u"): "_s +
            (fila.is_object()
                 ? QString(u"versión "_s + FilasBackend::textoDe(fila, "version").value_or(u"null"_s))
                 : u"null"_s));
    const auto version = VersionCanal::desdeFila(fila);
    if (!version)
        co_return;
    const QString actual = VersionApp::version();
    Registro::depurar(lcUpdateManager,
                      u"Versión actual: "_s + actual + u"  |  Remota: "_s + version->version);
    const auto nueva = _isNewerVersion(version->version, actual);
    if (!nueva.ok()) {
        Registro::depurar(lcUpdateManager, u"Error comprobando actualización: "_s + nueva.error());
        co_return;
    }
    if (!nueva.valor() || !pantalla)
        co_return;
    _showUpdateDialog(pantalla, *version, esAdmin);
}

UpdateDialog* UpdateManager::_showUpdateDialog(QWidget* contexto, const Version& version, bool esAdmin)
{
    QPointer<UpdateManager> vivo(this);
    const QString url = version.url;
    auto* dialogo = new UpdateDialog(version.version, VersionApp::version(), version.notas,
                                     esAdmin ? version.notasAdmin : std::nullopt,
                                     [vivo, url](Progreso progreso) -> QCoro::Task<Resultado<Nada, QString>> {
                                         if (!vivo)
                                             return [](QString) -> QCoro::Task<Resultado<Nada, QString>> {
                                                 co_return u"el comprobador de actualizaciones ya no está"_s;
                                             }(url);
                                         return vivo->downloadAndUpdate(url, std::move(progreso));
                                     });
    OpcionesModal opciones;
    opciones.colorBarrera = Tokens::conAlfa(Tokens::negro, 0.6);
    opciones.cerrarAlPulsarFuera = false;
    opciones.cerrarConEscape = false;
    opciones.etiquetaBarrera = u"Actualización disponible"_s;
    Dialogos::mostrar(contexto, dialogo, std::move(opciones));
    return dialogo;
}

// Reanuda tras cada descarga solo si el gestor sigue vivo; si no, borra lo descargado.
QCoro::Task<Resultado<Nada, QString>> UpdateManager::downloadAndUpdate(QString url, Progreso progreso)
{
    using namespace UpdateManagerInterno;
    QPointer<UpdateManager> vivo(this);
    const QUrl direccion(url);
    if (!urlPermitida(direccion))
        co_return fallar({}, u"dirección de descarga no permitida (https, o http solo local)"_s);
    QTemporaryDir temporal(Carpetas::temporal() + u"/velmora_update-XXXXXX"_s);
    if (!temporal.isValid())
        co_return fallar({}, u"no se pudo crear la carpeta temporal"_s);
    temporal.setAutoRemove(false);
    const QString carpeta = temporal.path();
    const QString ruta = carpeta + u"/velmora_update.exe"_s;
    Registro::depurar(lcUpdateManager, u"Descargando a: "_s + ruta);

    auto tareaInstalador = descargar(direccion, ruta, std::move(progreso));
    auto instalador = co_await std::move(tareaInstalador);
    if (!vivo)
        co_return fallar(carpeta, u"cancelada"_s);
    if (!instalador.ok())
        co_return fallar(carpeta, instalador.error());
    const QUrl direccionFirma = VersionCanal::urlFirma(direccion);
    auto tareaFirma = descargar(direccionFirma, QString(), Progreso());
    auto firma = co_await std::move(tareaFirma);
    if (!vivo)
        co_return fallar(carpeta, u"cancelada"_s);
    if (!firma.ok())
        co_return fallar(carpeta, u"sin firma del instalador: "_s + firma.error());

    const auto valida = FirmaEd25519::verificar(instalador.valor(), firma.valor(), _opciones.clavePublica);
    if (!valida.ok())
        co_return fallar(carpeta, u"firma del instalador no válida: "_s + valida.error());
    QFile::setPermissions(ruta, QFile::permissions(ruta) | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
    const auto arrancado = Procesos::iniciar(ruta, {}, carpeta);
    if (!arrancado.ok())
        co_return fallar(carpeta, u"no se pudo arrancar el instalador: "_s + arrancado.error());
    Registro::depurar(lcUpdateManager, u"Instalador arrancado; la aplicación termina"_s);
    _opciones.salir();
    co_return Nada{};
}

// Reanuda al terminar la respuesta; solo toca el gestor si sigue vivo. Con `destino`, los bytes
// también van a ese fichero según llegan.
QCoro::Task<Resultado<QByteArray, QString>> UpdateManager::descargar(QUrl url, QString destino,
                                                                     Progreso progreso)
{
    QPointer<UpdateManager> vivo(this);
    QNetworkRequest peticion(url);
    peticion.setTransferTimeout(static_cast<int>(_opciones.limiteTransferencia.count()));
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          QNetworkRequest::UserVerifiedRedirectPolicy);
    QPointer<QNetworkReply> respuesta = _red->get(peticion);
    std::shared_ptr<QFile> fichero;
    if (!destino.isEmpty()) {
        fichero = std::make_shared<QFile>(destino);
        if (!fichero->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            respuesta->abort();
            respuesta->deleteLater();
            co_return QString(u"no se pudo escribir "_s + destino);
        }
    }
    auto datos = std::make_shared<QByteArray>();
    QObject::connect(respuesta, &QNetworkReply::redirected, respuesta, [respuesta](const QUrl& nueva) {
        if (UpdateManager::urlPermitida(nueva))
            emit respuesta->redirectAllowed();
        else
            respuesta->abort();
    });
    QObject::connect(respuesta, &QNetworkReply::readyRead, respuesta, [respuesta, fichero, datos] {
        const QByteArray trozo = respuesta->readAll();
        datos->append(trozo);
        if (fichero)
            fichero->write(trozo);
    });
    QObject::connect(respuesta, &QNetworkReply::downloadProgress, respuesta,
                     [progreso](qint64 recibidos, qint64 total) {
                         // Sin longitud conocida no hay fracción: el indicador sigue en movimiento.
                         if (total <= 0 || !progreso)
                             return;
                         UpdateManagerInterno::anotarProgreso(recibidos, total);
                         progreso(static_cast<double>(recibidos) / static_cast<double>(total));
                     });
    if (!respuesta->isFinished())
        co_await esperarSenal(respuesta.data(), &QNetworkReply::finished);
    if (!respuesta)
        co_return u"respuesta perdida"_s;
    respuesta->deleteLater();
    if (fichero) {
        const QByteArray resto = respuesta->readAll();
        datos->append(resto);
        fichero->write(resto);
        fichero->close();
    }
    if (!vivo)
        co_return u"cancelada"_s;
    const int estado = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (respuesta->error() != QNetworkReply::NoError)
        co_return respuesta->errorString();
    if (estado < 200 || estado > 299)
        co_return QString(u"HTTP "_s + QString::number(estado));
    if (!fichero)
        datos->append(respuesta->readAll());
    co_return *datos;
}
