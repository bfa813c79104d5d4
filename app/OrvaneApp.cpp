/*
 * Runs the start of the application inside a root widget: it shows the loading screen, checks the
 * network, starts the backend, restores the user and then settles on one final screen. iniciarApp
 * only changes the state fields, and construir derives the screen from them and puts it in the
 * navigator. Every external step is a replaceable function in Dependencias, and the constructor
 * fills the empty ones with defaults. One process-wide pointer records which navigator currently
 * bounds the capture, and all roots share it.
 */
#include "OrvaneApp.h"

#include "Kit/Marco/CapturaApp.h"
#include "Main/Arranque/Entorno.h"
#include "Main/Arranque/OfflineScreen.h"
#include "Main/Arranque/SplashLoadingScreen.h"
#include "Main/Arranque/VersionApp.h"
#include "Main/Arranque/VersionUsuarioRepositorio.h"
#include "Main/InicioSesion/LoginScreen.h"
#include "Main/Navegacion/PrincipalScreen.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

Q_LOGGING_CATEGORY(lcOrvaneApp, "OrvaneApp")

namespace OrvaneAppInterno {

constexpr auto limiteBusqueda = 6s;

// A QPointer becomes null when the navigator is destroyed, so limiteCaptura never hands out a
// dangling widget.
QPointer<QWidget> limiteCaptura;

// host is taken by value so that it lives in the coroutine frame for the whole wait.
QCoro::Task<Resultado<QList<QHostAddress>, Conectividad::ErrorBusqueda>>
buscarSistema(QString host, std::chrono::milliseconds limite)
{
    co_return co_await Conectividad::buscar(std::move(host), limite);
}

QCoro::Task<ClienteBackend*> iniciarBackendUnico(QString url, QString claveAnon)
{
    co_return co_await ClienteBackend::inicializar(std::move(url), std::move(claveAnon));
}

} // namespace OrvaneAppInterno

QCoro::Task<bool> hayConexionReal(BusquedaNombres buscar)
{
    if (!buscar)
        buscar = &OrvaneAppInterno::buscarSistema;
    const auto host = Entorno::hostConectividad();
    if (!host)
        co_return false;
    const auto resultado = co_await buscar(host.valor(), OrvaneAppInterno::limiteBusqueda);
    // The order matters: the value is read only after ok(), and first() only once the list is
    // known to have an element.
    co_return resultado.ok() && !resultado.valor().isEmpty() && !resultado.valor().first().isNull();
}

namespace OrvaneAppInterno {
// Fuera de una raíz (una pantalla de inicio de sesión suelta) se entra en la pantalla principal de siempre.
const bool fabricaRegistrada = [] {
    // Runs during static initialisation, as the initialiser of fabricaRegistrada, so the default
    // factory is set without an explicit call.
    FabricaPrincipal::porDefecto() = [] { return new PrincipalScreen; };
    return true;
}();
} // namespace OrvaneAppInterno

// sinConexion stays empty here because its default depends on the dependencies given to a
// particular root; the constructor builds it.
OrvaneApp::Dependencias OrvaneApp::dependenciasPorDefecto()
{
    Dependencias d;
    d.buscar = &OrvaneAppInterno::buscarSistema;
    d.iniciarBackend = &OrvaneAppInterno::iniciarBackendUnico;
    d.inicioSesion = [] { return new LoginScreen; };
    d.principal = [] { return new PrincipalScreen; };
    return d;
}

OrvaneApp::OrvaneApp(QWidget* padre) : OrvaneApp(dependenciasPorDefecto(), padre) {}

OrvaneApp::OrvaneApp(Dependencias dependencias, QWidget* padre)
    : QWidget(padre), _dependencias(std::move(dependencias)), _navegador(new Navegador(this))
{
    const Dependencias defecto = dependenciasPorDefecto();
    // Sin conexión, la pantalla que prueba la red con la misma búsqueda y, cuando vuelve, arranca una
    // raíz nueva con las mismas dependencias que recibió esta.
    if (!_dependencias.sinConexion) {
        // The copy is taken while sinConexion is still empty, so the new root builds its own
        // offline factory instead of inheriting this one. buscar may also be empty in the copy,
        // and hayConexionReal then falls back to the system search.
        _dependencias.sinConexion = [dadas = _dependencias] {
            OfflineScreen::Opciones opciones;
            opciones.comprobarConexion = [buscar = dadas.buscar] { return hayConexionReal(buscar); };
            opciones.nuevaApp = [dadas] { return new OrvaneApp(dadas); };
            return new OfflineScreen(std::move(opciones));
        };
    }
    if (!_dependencias.buscar)
        _dependencias.buscar = defecto.buscar;
    if (!_dependencias.iniciarBackend)
        _dependencias.iniciarBackend = defecto.iniciarBackend;
    if (!_dependencias.inicioSesion)
        _dependencias.inicioSesion = defecto.inicioSesion;
    if (!_dependencias.principal)
        _dependencias.principal = defecto.principal;

    CapturaApp::setLimite(&OrvaneApp::limiteCaptura);
    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->addWidget(_navegador);
    // La carga se ve desde el primer fotograma: el arranque empieza en la siguiente vuelta del bucle,
    // así que ningún paso acaba antes (tampoco uno que conteste en el acto).
    construir();
    // Passing this as context cancels the call if the root is destroyed before the event loop
    // reaches it.
    QTimer::singleShot(0, this, [this] { iniciarApp(); });
}

OrvaneApp::~OrvaneApp() = default;

QWidget* OrvaneApp::limiteCaptura()
{
    return OrvaneAppInterno::limiteCaptura.data();
}

// Reanuda en el hilo de la interfaz; tras cada espera comprueba que la raíz sigue viva y, si no,
// termina sin tocar nada.
QCoro::Task<> OrvaneApp::iniciarApp()
{
    QPointer<OrvaneApp> vivo(this);
    const BusquedaNombres buscar = _dependencias.buscar;
    const bool conectado = co_await hayConexionReal(buscar);
    if (!vivo)
        co_return;
    _sinConexion = !conectado;

    if (conectado) {
        const auto url = Entorno::supabaseUrl();
        const auto clave = Entorno::supabaseAnonKey();
        // The address must parse strictly, use http or https and name a host. A bare host name
        // parses as a relative path with an empty scheme and is rejected below. If the setting is
        // missing, the base is built from an empty string, but the next check catches that case
        // first.
        const QUrl base(url.valorO(QString()), QUrl::StrictMode);
        if (!url || !clave) {
            Registro::avisar(lcOrvaneApp,
                             u"Error inicializando la app: "_s % (url ? clave.error() : url.error()).mensaje);
            // A configuration or backend failure ends on the same offline screen as a missing
            // network; only the log tells them apart.
            _sinConexion = true;
        } else if (!base.isValid() || (base.scheme() != u"http"_s && base.scheme() != u"https"_s) ||
                   base.host().isEmpty()) {
            Registro::avisar(lcOrvaneApp, u"Error inicializando la app: dirección del backend no válida: "_s %
                                              url.valor());
            _sinConexion = true;
        } else {
            // A local copy keeps the callable alive through the wait even if the root and its
            // members are destroyed. This matters for a coroutine lambda, whose captures live in
            // the callable and not in the coroutine frame.
            const auto iniciar = _dependencias.iniciarBackend;
            ClienteBackend* cliente = co_await iniciar(url.valor(), clave.valor());
            if (!vivo)
                co_return;
            if (!cliente) {
                Registro::avisar(lcOrvaneApp,
                                 u"Error inicializando la app: no se pudo crear el cliente del backend"_s);
                _sinConexion = true;
            } else {
                // Una sesión restaurada vale tal cual, también caducada: el cliente la refresca.
                const auto& sesion = cliente->auth()->sesionActual();
                // The user is stored before the version is written, and a failed write is only
                // logged, so it does not keep anyone out of the main screen.
                if (sesion)
                    _usuario = sesion->usuario;
                if (sesion && !sesion->usuarioId().isEmpty()) {
                    const QString id = sesion->usuarioId();
                    VersionUsuarioRepositorio versiones(cliente);
                    const auto escrito = co_await versiones.anotar(id, VersionApp::version());
                    if (!vivo)
                        co_return;
                    if (!escrito)
                        Registro::avisar(lcOrvaneApp,
                                         u"No se pudo actualizar app_version: "_s % escrito.error().texto());
                }
            }
        }
    }
    // This must be cleared before construir, which tests it first and would otherwise choose the
    // loading screen again.
    _cargando = false;
    construir();
}

// Chooses the screen by priority: loading hides everything else, being offline hides the session,
// and only then does the presence of a user decide between login and main. The session's expiry
// plays no part.
void OrvaneApp::construir()
{
    Pantalla nueva;
    if (_cargando)
        nueva = Pantalla::Carga;
    else if (_sinConexion)
        nueva = Pantalla::SinConexion;
    else if (!_usuario)
        nueva = Pantalla::InicioSesion;
    else
        nueva = Pantalla::Principal;
    // Nothing is rebuilt or emitted when the choice is unchanged. _pantalla starts as Ninguna,
    // which the choice above cannot yield, so the first call gets through.
    if (nueva == _pantalla)
        return;
    _pantalla = nueva;

    QWidget* inicio = nullptr;
    switch (nueva) {
    case Pantalla::Carga:
        inicio = new SplashLoadingScreen;
        break;
    case Pantalla::SinConexion:
        inicio = _dependencias.sinConexion();
        break;
    case Pantalla::InicioSesion:
        inicio = _dependencias.inicioSesion();
        break;
    case Pantalla::Principal:
        inicio = _dependencias.principal();
        break;
    case Pantalla::Ninguna:
        break;
    }
    if (inicio)
        _navegador->reemplazarTodas(inicio, Transicion::ninguna());
    // Solo el inicio de sesión y la principal llevan el límite de la captura.
    if (nueva == Pantalla::InicioSesion || nueva == Pantalla::Principal)
        OrvaneAppInterno::limiteCaptura = _navegador;
    else if (OrvaneAppInterno::limiteCaptura == _navegador)
        OrvaneAppInterno::limiteCaptura = nullptr;
    // Emitted last, so listeners find the new screen and the capture limit already in place. The
    // emission for Carga happens inside the constructor, before the creator of the root can
    // connect to it.
    emit pantallaCambiada(nueva);
}
