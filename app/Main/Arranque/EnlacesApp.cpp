/*
 * Registers a URL scheme for the program and routes incoming links to a single handler. A link
 * arrives through the subscription made in `iniciar`, is reduced to a numeric id and goes to the
 * handler, or waits in a one-place slot until a handler is set. Registration runs alongside as a
 * coroutine, and its failure is logged without stopping the listening.
 */
#include "EnlacesApp.h"

#include "Plataforma/Activos.h"
#include "Plataforma/Enlaces/EntregaEnlaces.h"
#include "Plataforma/Registro.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcEnlacesApp, "EnlacesApp")

EnlacesApp::EnlacesApp(EntregaEnlaces* entrega, std::optional<RegistroEsquema::Ajustes> ajustes,
                       RegistroEsquema::Ejecutor ejecutor, QObject* padre)
    : QObject(padre), _entrega(entrega), _ajustes(std::move(ajustes)), _ejecutor(std::move(ejecutor))
{}

EnlacesApp& EnlacesApp::instancia()
{
    // Created on the first call with qApp as parent, so the application object must already exist,
    // and the reference is not valid after it is destroyed.
    static EnlacesApp* unica = new EnlacesApp(nullptr, std::nullopt, {}, qApp);
    return *unica;
}

RegistroEsquema::Ajustes EnlacesApp::ajustesAplicacion()
{
    return RegistroEsquema::Ajustes{u"velmora"_s, u"Velmora Technology"_s,
                                    QCoreApplication::applicationFilePath(),
                                    Activos::ruta(u"lib/assets/logo8.png"_s), QString()};
}

void EnlacesApp::iniciar()
{
    if (_escuchando)
        return;
    _escuchando = true;
    // The task is not awaited: the subscription below goes ahead without the result of the
    // registration.
    registrarProtocolo();
    EntregaEnlaces* entrega = _entrega ? _entrega : &EntregaEnlaces::instancia();
    entrega->suscribir(
        this, [this](const QUrl& enlace) { recibir(enlace); },
        [](const QString& error) { Registro::avisar(lcEnlacesApp, error); });
}

// Reanuda en el hilo de la interfaz; comprueba que la instancia sigue viva antes de avisar.
QCoro::Task<> EnlacesApp::registrarProtocolo()
{
    QPointer<EnlacesApp> vivo(this);
    const auto ajustes = _ajustes.value_or(ajustesAplicacion());
    const auto resultado = co_await RegistroEsquema::registrar(ajustes, _ejecutor);
    if (!resultado)
        Registro::avisar(lcEnlacesApp, u"No se pudo registrar velmora://: "_s % resultado.error().mensaje);
    else if (resultado.valor() == RegistroEsquema::Hecho::Registrado)
        Registro::depurar(lcEnlacesApp, u"Esquema velmora:// registrado para "_s % ajustes.ejecutable);
    if (vivo)
        emit registroTerminado();
}

void EnlacesApp::setAbrirInstalacion(Manejador manejador)
{
    _abrirInstalacion = std::move(manejador);
    if (_abrirInstalacion && _pendiente) {
        // The slot is emptied before the call, so a handler that sets another handler from inside
        // does not get the same id twice.
        const qint64 id = *std::exchange(_pendiente, std::nullopt);
        _abrirInstalacion(id);
    }
}

void EnlacesApp::recibir(const QUrl& enlace)
{
    const auto id = instalacionDe(enlace);
    if (!id)
        return;
    if (_abrirInstalacion)
        _abrirInstalacion(*id);
    else
        _pendiente = id;
}

std::optional<qint64> EnlacesApp::instalacionDe(const QUrl& enlace)
{
    // QUrl lowers the case of scheme and host, so capitals in the link do not matter here.
    if (enlace.scheme() != u"velmora"_s || enlace.host() != u"instalacion"_s)
        return std::nullopt;
    const QStringList segmentos = enlace.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
    if (segmentos.isEmpty())
        return std::nullopt;
    // Anclada al texto entero: «$» aceptaría además un salto de línea final.
    static const QRegularExpression entero(QRegularExpression::anchoredPattern(u"[+-]?[0-9]+"_s));
    if (!entero.match(segmentos.first()).hasMatch())
        return std::nullopt;
    // The pattern admits any number of digits, so a value beyond 64 bits is only caught by `ok`.
    // Later segments are ignored: "/42/x" gives 42.
    bool ok = false;
    const qint64 id = segmentos.first().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return id;
}
