#include "Plataforma/Web/VistaWeb.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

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

} // namespace VistaWebInterno

QWebEngineProfile* PerfilWeb::perfil()
{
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

VistaWeb::~VistaWeb() = default;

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

bool VistaWeb::cargarUrl(const QUrl& url)
{
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || (esquema != u"http" && esquema != u"https") || url.host().isEmpty())
        return false;
    _cargada = false;
    _vista->setUrl(url);
    return true;
}

void VistaWeb::recargar()
{
    _vista->reload();
}
