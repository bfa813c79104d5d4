#include "Plataforma/Web/VistaWeb.h"

#include "Plataforma/Web/EsquemaWeb.h"
#include "Plataforma/Web/MensajePagina.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>
#include <utility>

namespace VistaWebInterno {

// Página de la aplicación: no abre ventanas, no navega fuera de lo permitido y niega los permisos.
class PaginaSegura final : public QWebEnginePage
{
public:
    explicit PaginaSegura(QObject* padre) : QWebEnginePage(PerfilWeb::perfil(), padre)
    {
        connect(this, &QWebEnginePage::featurePermissionRequested, this,
                [this](const QUrl& origen, QWebEnginePage::Feature permiso) {
                    setFeaturePermission(origen, permiso, QWebEnginePage::PermissionDeniedByUser);
                });
    }

    // Solo se admite la carga que pide la propia aplicación con `mostrarHtml`.
    bool sinNavegar = false;
    bool cargaPropia = false;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool principal) override
    {
        if (sinNavegar) {
            if (!principal)
                return url.scheme() == u"data" || (url.scheme() == u"about" && url.path() == u"blank");
            return std::exchange(cargaPropia, false);
        }
        return PerfilWeb::navegacionPermitida(url);
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

// Lo que se inyecta al crear cada documento de una página con puente: el cliente de Qt WebChannel y, sobre
// él, `chrome.webview.postMessage`. Lo que se mande antes de que el canal esté se guarda y sale en orden.
const QString& scriptPuente()
{
    static const QString script = [] {
        QFile cliente(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        QString texto;
        if (cliente.open(QIODevice::ReadOnly))
            texto = QString::fromUtf8(cliente.readAll());
        texto += QStringLiteral(R"JS(
;(function () {
  if (window.chrome && window.chrome.webview && window.chrome.webview.__velmora) return;
  var cola = [], canal = null;
  function enviar(m) {
    var t;
    try { t = JSON.stringify(m); } catch (e) { return; }
    if (t === undefined) return;
    if (canal) canal.enviar(t); else cola.push(t);
  }
  // fetch de las bibliotecas del esquema propio (Qt WebEngine 6.4 no lo admite): por XMLHttpRequest.
  var raiz = 'velmora://web/', fetchPropio = window.fetch;
  if (fetchPropio) window.fetch = function (recurso, opciones) {
    var url = typeof recurso === 'string' ? recurso : (recurso && recurso.url) || String(recurso);
    try { url = new URL(url, document.baseURI).href; } catch (e) {}
    if (url.indexOf(raiz) !== 0) return fetchPropio.apply(this, arguments);
    return new Promise(function (resolver, rechazar) {
      var x = new XMLHttpRequest();
      x.open('GET', url);
      x.responseType = 'arraybuffer';
      x.onload = function () {
        var tipo = x.getResponseHeader('Content-Type') || 'application/octet-stream';
        var r = new Response(x.response, { status: x.status || 200, headers: { 'Content-Type': tipo } });
        Object.defineProperty(r, 'url', { value: url });
        resolver(r);
      };
      x.onerror = function () { rechazar(new TypeError('No se pudo cargar ' + url)); };
      x.send();
    });
  };
  window.chrome = window.chrome || {};
  window.chrome.webview = { postMessage: enviar, addEventListener: function () {},
                            removeEventListener: function () {}, __velmora: true };
  // Los nombres de reserva del canal: las dos formas con que las páginas lo buscan.
  var reserva = { postMessage: enviar };
  window.DiagramaApp = reserva;
  window.Velmora = reserva;
  if (typeof qt !== 'undefined' && qt.webChannelTransport) {
    new QWebChannel(qt.webChannelTransport, function (c) {
      canal = c.objects.puente;
      var t; while ((t = cola.shift()) !== undefined) canal.enviar(t);
    });
  }
})();
)JS");
        return texto;
    }();
    return script;
}

Q_LOGGING_CATEGORY(lcPerfilWeb, "PerfilWeb")

// La propiedad dinámica de los widgets que crean vistas web al pintarse (`VistaWeb::marcarAnfitrion`).
constexpr const char* propiedadAnfitrion = "velmoraAnfitrionVistasWeb";

// La cadena GL_RENDERER de un contexto de prueba de la GL por omisión (vacía si no se puede crear).
QString renderizadorGl()
{
    QOpenGLContext contexto;
    if (!contexto.create())
        return {};
    QOffscreenSurface superficie;
    superficie.setFormat(contexto.format());
    superficie.create();
    if (!superficie.isValid() || !contexto.makeCurrent(&superficie))
        return {};
    const auto* texto = reinterpret_cast<const char*>(contexto.functions()->glGetString(GL_RENDERER));
    QString renderizador = texto ? QString::fromLatin1(texto) : QString();
    contexto.doneCurrent();
    return renderizador;
}

// Añade `bandera` a QTWEBENGINE_CHROMIUM_FLAGS si no está.
void anadirBanderaChromium(const QByteArray& bandera)
{
    QByteArray banderas = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (banderas.split(' ').contains(bandera))
        return;
    if (!banderas.isEmpty())
        banderas += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", banderas + bandera);
}

} // namespace VistaWebInterno

bool PerfilWeb::esRenderizadorSoftware(const QString& renderizador)
{
    const QString r = renderizador.toLower();
    return r.contains(u"llvmpipe") || r.contains(u"softpipe") || r.contains(u"swrast") ||
           r.contains(u"software rasterizer");
}

const PerfilWeb::Graficos& PerfilWeb::prepararGraficos()
{
    static const Graficos graficos = [] {
        Graficos g;
        if (qEnvironmentVariable("VELMORA_GL_WEB") == u"sin-cambios")
            return g;
        g.renderizador = VistaWebInterno::renderizadorGl();
        if (g.renderizador.isEmpty())
            return g;
        if (!esRenderizadorSoftware(g.renderizador)) {
            g.modo = ModoGraficos::Gpu;
            return g;
        }
        g.modo = ModoGraficos::Software;
        // La ventana y las vistas web por el pintor de software de Qt Quick: la GL queda para Chromium.
        if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            qputenv("QT_QUICK_BACKEND", "software");
        // WebGL con la GL de software aunque Chromium la tenga en su lista de bloqueo (Qt WebEngine la pide
        // con esta bandera sin GL en Qt Quick), y los fotogramas compuestos por software: Qt Quick por
        // software no sabe mostrar una textura de GL.
        VistaWebInterno::anadirBanderaChromium("--enable-webgl-software-rendering");
        VistaWebInterno::anadirBanderaChromium("--disable-gpu-compositing");
        qCInfo(VistaWebInterno::lcPerfilWeb).noquote()
            << QStringLiteral("GL de software (%1): la ventana se compone sin GL y Chromium dibuja el WebGL "
                              "en su hilo")
                   .arg(g.renderizador);
        return g;
    }();
    return graficos;
}

void PuenteWeb::enviar(const QString& json)
{
    QString error;
    if (const std::optional<QJsonValue> v = MensajePagina::leerEnvio(json, &error))
        emit mensaje(*v);
    else
        emit ilegible(json, error);
}

QWebEngineProfile* PerfilWeb::perfil()
{
    // Antes de que arranque Chromium, que lee sus banderas al crear el primer perfil.
    prepararGraficos();
    // Sin nombre de almacenamiento: perfil fuera de registro, nada va a disco.
    static QWebEngineProfile* unico = [] {
        auto* p = new QWebEngineProfile(QCoreApplication::instance());
        p->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        p->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        QWebEngineSettings* s = p->settings();
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
        s->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
        s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
        s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
        s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
        s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
        s->setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);
        EsquemaWeb::instalar(p);
        QObject::connect(p, &QWebEngineProfile::downloadRequested, p,
                         [](QWebEngineDownloadRequest* descarga) { descarga->cancel(); });
        return p;
    }();
    return unico;
}

bool PerfilWeb::navegacionPermitida(const QUrl& url)
{
    const QString esquema = url.scheme().toLower();
    if (esquema == u"http" || esquema == u"https")
        return !url.host().isEmpty();
    if (esquema == u"data")
        return true;
    if (esquema == QLatin1String(EsquemaWeb::nombre))
        return url.host() == QLatin1String(EsquemaWeb::host);
    return esquema == u"about" && url.path() == u"blank";
}

VistaWeb::VistaWeb(QWidget* padre) : QWidget(padre), _vista(new QWebEngineView(this))
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(_vista);
    _vista->setPage(new VistaWebInterno::PaginaSegura(_vista));
    _vista->setContextMenuPolicy(Qt::NoContextMenu);
    connect(_vista, &QWebEngineView::loadStarted, this, [this] {
        _cargando = true;
        emit cargandoCambiado(true);
    });
    connect(_vista, &QWebEngineView::loadFinished, this, [this](bool correcta) {
        static_cast<VistaWebInterno::PaginaSegura*>(_vista->page())->cargaPropia = false;
        _cargada = correcta;
        _cargando = false;
        emit cargandoCambiado(false);
        emit cargaTerminada(correcta);
    });
}

VistaWeb::~VistaWeb()
{
    // La página, al destruirse, llama a los scripts que aún no contestaron: que lo haga mientras esto
    // todavía es una VistaWeb (después, en el destructor de QWidget, el puntero aún no está vacío y ya
    // no apunta a una).
    delete _vista;
}

bool VistaWeb::hayDentro(const QWidget* widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QWebEngineView*>(widget) || widget->findChild<QWebEngineView*>() ||
        widget->property(VistaWebInterno::propiedadAnfitrion).toBool())
        return true;
    const auto hijos = widget->findChildren<QWidget*>();
    return std::any_of(hijos.begin(), hijos.end(), [](const QWidget* hijo) {
        return hijo->property(VistaWebInterno::propiedadAnfitrion).toBool();
    });
}

void VistaWeb::marcarAnfitrion(QWidget* widget)
{
    widget->setProperty(VistaWebInterno::propiedadAnfitrion, true);
}

void VistaWeb::fijarSinNavegar(bool sinNavegar)
{
    static_cast<VistaWebInterno::PaginaSegura*>(_vista->page())->sinNavegar = sinNavegar;
}

void VistaWeb::mostrarHtml(const QString& html, const QUrl& base)
{
    _cargada = false;
    static_cast<VistaWebInterno::PaginaSegura*>(_vista->page())->cargaPropia = true;
    _vista->setHtml(html, base);
}

bool VistaWeb::mostrarPagina(const QUrl& url)
{
    if (!EsquemaWeb::esPaginaRegistrada(url))
        return false;
    _cargada = false;
    static_cast<VistaWebInterno::PaginaSegura*>(_vista->page())->cargaPropia = true;
    _vista->setUrl(url);
    return true;
}

bool VistaWeb::cargarUrl(const QUrl& url)
{
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || (esquema != u"http" && esquema != u"https") || url.host().isEmpty())
        return false;
    _cargada = false;
    _vista->setUrl(url);
    return true;
}

void VistaWeb::activarPuente()
{
    if (_puente)
        return;
    _puente = new PuenteWeb(this);
    connect(_puente, &PuenteWeb::mensaje, this, &VistaWeb::mensaje);
    connect(_puente, &PuenteWeb::ilegible, this, &VistaWeb::mensajeIlegible);
    auto* canal = new QWebChannel(_vista->page());
    canal->registerObject(QStringLiteral("puente"), _puente);
    _vista->page()->setWebChannel(canal, QWebEngineScript::MainWorld);
    QWebEngineScript script;
    script.setName(QStringLiteral("puente-velmora"));
    script.setSourceCode(VistaWebInterno::scriptPuente());
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    _vista->page()->scripts().insert(script);
}

void VistaWeb::ejecutar(const QString& script)
{
    // El envoltorio atrapa lo que lance el script y lo devuelve como texto.
    const QString envuelto =
        QStringLiteral("(function(){try{%1;return null;}catch(e){return String(e&&e.stack||e);}})()")
            .arg(script);
    QPointer<VistaWeb> yo(this);
    _vista->page()->runJavaScript(envuelto, [yo](const QVariant& r) {
        if (yo && r.isValid() && !r.isNull() && !r.toString().isEmpty())
            emit yo->errorScript(r.toString());
    });
}

void VistaWeb::recargar()
{
    _vista->reload();
}
