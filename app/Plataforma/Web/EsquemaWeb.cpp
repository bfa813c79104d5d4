#include "Plataforma/Web/EsquemaWeb.h"

#include "Plataforma/Activos.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <array>

using namespace Qt::StringLiterals;

namespace EsquemaWebInterno {

// Antes de que exista la aplicación (Qt WebEngine solo admite esquemas registrados entonces): al cargar
// la biblioteca.
const bool registrado = [] {
    QWebEngineUrlScheme esquema(EsquemaWeb::nombre);
    esquema.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Seguro (la página es un contexto seguro y no carga contenido mixto) y con CORS: las páginas importan
    // sus módulos. Qt WebEngine 6.4 no deja usar fetch con un esquema propio: el puente de VistaWeb lo da
    // sobre XMLHttpRequest para estas direcciones.
    esquema.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(esquema);
    return true;
}();

// Las páginas guardadas registradas, por su host.
QHash<QString, QByteArray>& paginas()
{
    static QHash<QString, QByteArray> p;
    return p;
}

QString origenDe(const QString& host)
{
    return QLatin1String(EsquemaWeb::nombre) + u"://"_s + host;
}

class Manejador final : public QWebEngineUrlSchemeHandler
{
public:
    explicit Manejador(QObject* padre) : QWebEngineUrlSchemeHandler(padre) {}

    void requestStarted(QWebEngineUrlRequestJob* trabajo) override
    {
        const QUrl url = trabajo->requestUrl();
        if (trabajo->requestMethod() != "GET") {
            trabajo->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const QString ruta = url.path(QUrl::FullyDecoded).mid(1);
        if (url.host() != QLatin1String(EsquemaWeb::host)) {
            servirPagina(trabajo, url.host(), ruta);
            return;
        }
        // Solo rutas exactas de la lista: ni "..", ni consultas que cambien el fichero, ni otro host.
        if (!EsquemaWeb::rutasPermitidas().contains(ruta)) {
            trabajo->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto* fichero = new QFile(EsquemaWeb::fichero(ruta), trabajo);
        if (!fichero->open(QIODevice::ReadOnly)) {
            delete fichero;
            trabajo->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        trabajo->reply(EsquemaWeb::tipoMime(ruta), fichero);
    }

private:
    // Una página guardada: solo a la navegación que pide la aplicación (sin origen que la inicie) o a la
    // propia página; nunca a otra página, que así no la lee, ni la pide ni la mete en un marco.
    static void servirPagina(QWebEngineUrlRequestJob* trabajo, const QString& host, const QString& ruta)
    {
        const auto i = paginas().constFind(host);
        if (i == paginas().cend() || !ruta.isEmpty()) {
            trabajo->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        const QUrl iniciador = trabajo->initiator();
        const QString origen = iniciador.isEmpty() ? QString() : iniciador.toString(QUrl::RemovePath);
        if (!origen.isEmpty() && origen != u"null"_s && origen != origenDe(host)) {
            trabajo->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        auto* cuerpo = new QBuffer(trabajo);
        cuerpo->setData(*i);
        cuerpo->open(QIODevice::ReadOnly);
        // La aplicación guarda la página en UTF-8: sin decirlo, una página sin <meta charset> se leería en
        // Latin-1.
        trabajo->reply("text/html;charset=utf-8", cuerpo);
    }
};

} // namespace EsquemaWebInterno

QUrl EsquemaWeb::base()
{
    return QUrl(QLatin1String(nombre) + u"://"_s + QLatin1String(host) + u"/"_s);
}

const QStringList& EsquemaWeb::rutasPermitidas()
{
    static const QStringList rutas = {
        u"three/build/three.module.js"_s,
        u"three/examples/jsm/controls/OrbitControls.js"_s,
        u"three/examples/jsm/loaders/3DMLoader.js"_s,
        u"three/examples/jsm/loaders/EXRLoader.js"_s,
        u"three/examples/jsm/libs/fflate.module.js"_s,
        u"three/examples/jsm/environments/RoomEnvironment.js"_s,
        u"three/examples/jsm/loaders/GLTFLoader.js"_s,
        u"three/examples/jsm/loaders/DRACOLoader.js"_s,
        u"three/examples/jsm/utils/BufferGeometryUtils.js"_s,
        u"three/examples/jsm/libs/draco/gltf/draco_decoder.js"_s,
        u"three/examples/jsm/libs/draco/gltf/draco_decoder.wasm"_s,
        u"three/examples/jsm/libs/draco/gltf/draco_wasm_wrapper.js"_s,
        u"three/examples/jsm/exporters/GLTFExporter.js"_s,
        // El sombreado del recorrido a pie (oclusión ambiental en una pasada de postproceso).
        u"three/examples/jsm/postprocessing/EffectComposer.js"_s,
        u"three/examples/jsm/postprocessing/Pass.js"_s,
        u"three/examples/jsm/postprocessing/RenderPass.js"_s,
        u"three/examples/jsm/postprocessing/ShaderPass.js"_s,
        u"three/examples/jsm/postprocessing/MaskPass.js"_s,
        u"three/examples/jsm/postprocessing/GTAOPass.js"_s,
        u"three/examples/jsm/postprocessing/OutputPass.js"_s,
        u"three/examples/jsm/shaders/CopyShader.js"_s,
        u"three/examples/jsm/shaders/GTAOShader.js"_s,
        u"three/examples/jsm/shaders/PoissonDenoiseShader.js"_s,
        u"three/examples/jsm/shaders/OutputShader.js"_s,
        u"three/examples/jsm/math/SimplexNoise.js"_s,
        u"model-viewer/dist/model-viewer.min.js"_s,
        u"meshoptimizer/meshopt_decoder.js"_s,
        u"meshoptimizer/meshopt_decoder.module.js"_s,
        u"meshoptimizer/meshopt_encoder.module.js"_s,
        u"meshoptimizer/meshopt_simplifier.module.js"_s,
        u"rhino3dm/rhino3dm.js"_s,
        u"rhino3dm/rhino3dm.wasm"_s,
        u"rhino3dm/rhino3dm.module.js"_s,
        u"three-mesh-bvh/build/index.module.js"_s,
        u"gltf-transform/gltf-transform.js"_s,
        u"draco3dgltf/draco3dgltf.js"_s,
        u"draco3dgltf/draco_decoder_gltf.wasm"_s,
        u"draco3dgltf/draco_encoder.wasm"_s,
        u"html2canvas/dist/html2canvas.min.js"_s,
        // La página de la tarjeta de presentación y sus doce familias, normal y negrita.
        u"qr/tarjeta.html"_s,
    };
    static const QStringList conFuentes = [] {
        QStringList todas = rutas;
        for (const char* cara :
             {"inter/inter", "poppins/poppins", "montserrat/montserrat", "playfair-display/playfair-display",
              "lora/lora", "space-grotesk/space-grotesk", "nunito/nunito", "raleway/raleway",
              "merriweather/merriweather", "oswald/oswald", "dm-sans/dm-sans", "roboto-slab/roboto-slab"})
            for (const char* peso : {"400", "700"})
                todas << u"fuentes/"_s + QLatin1String(cara) + u"-latin-"_s + QLatin1String(peso) +
                             u"-normal.woff2"_s;
        return todas;
    }();
    return conFuentes;
}

QString EsquemaWeb::fichero(const QString& ruta)
{
    if (ruta.startsWith(u"fuentes/"))
        return Activos::ruta(ruta);
    if (ruta.startsWith(u"qr/"))
        return Activos::ruta(u"lib/assets/"_s + ruta);
    return Activos::ruta(u"web/"_s + ruta);
}

QByteArray EsquemaWeb::tipoMime(const QString& ruta)
{
    if (ruta.endsWith(u".js"))
        return "text/javascript";
    if (ruta.endsWith(u".wasm"))
        return "application/wasm";
    if (ruta.endsWith(u".json"))
        return "application/json";
    if (ruta.endsWith(u".html"))
        return "text/html;charset=utf-8";
    if (ruta.endsWith(u".woff2"))
        return "font/woff2";
    return "application/octet-stream";
}

QUrl EsquemaWeb::registrarPagina(const QByteArray& html)
{
    std::array<quint32, 4> azar{};
    QRandomGenerator::system()->fillRange(azar.data(), static_cast<qsizetype>(azar.size()));
    QString host = u"p"_s;
    for (const quint32 n : azar)
        host += QStringLiteral("%1").arg(n, 8, 16, QLatin1Char('0'));
    EsquemaWebInterno::paginas().insert(host, html);
    return QUrl(EsquemaWebInterno::origenDe(host) + u"/"_s);
}

void EsquemaWeb::olvidarPagina(const QUrl& url)
{
    if (url.host() != QLatin1String(host))
        EsquemaWebInterno::paginas().remove(url.host());
}

bool EsquemaWeb::esPaginaRegistrada(const QUrl& url)
{
    return url.scheme() == QLatin1String(nombre) && url.host() != QLatin1String(host) &&
           EsquemaWebInterno::paginas().contains(url.host());
}

void EsquemaWeb::instalar(QWebEngineProfile* perfil)
{
    Q_ASSERT(EsquemaWebInterno::registrado);
    perfil->installUrlSchemeHandler(nombre, new EsquemaWebInterno::Manejador(perfil));
}
