// El visor 3D en Qt WebEngine de verdad, bajo Xvfb (WebGL sobre llvmpipe): un GLB con Draco del
// almacenamiento público del servidor local llega a "cargado" con sus piezas pintadas; un 3DM carga en la
// página de three.js; la cámara contesta, y sin respuesta la petición acaba a los 3 s del reloj; las
// paradas se reenvían tras recargar; ninguna página pide nada fuera de la máquina; el SVG de un icono no
// entra como marcado; un modelo que no carga deja el marcador; al exportar, el elemento dibuja la última
// imagen de su vista. El recorrido a pie por el edificio de prueba: el tabique para y el modo fantasma lo
// atraviesa, las paradas y la visita, un 3DM en milímetros, la entrada y la salida desde la vista orbital,
// el plano de la planta con sus clics y el edificio comprimido con meshopt. Los diálogos de la pieza, la
// vista inicial, las vistas de cámara, la entrada, las paradas y los puntos sobre el edificio, con lo que
// devuelven y cancelados. Las filas del modelo en el panel con esos diálogos: un punto puesto con un clic,
// una pieza elegida y coloreada, la vista de inicio, la entrada y las paradas, y cada diálogo cancelado sin
// cambio ni paso de deshacer.

#include "ApoyoBackend.h"
#include "ApoyoEdicion.h"
#include "ApoyoEscena.h"
#include "ApoyoPanel.h"
#include "Esperar.h"
#include "PaginaWeb.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Escena/ContextoPintura.h"
#include "Diagrama/Escena/Modelo3DDiagrama.h"
#include "Diagrama/Iconos/CatalogoIconos.h"
#include "Diagrama/Visor3D/CompanerosVisor3D.h"
#include "Diagrama/Visor3D/PaginaRecorrido3D.h"
#include "Diagrama/Visor3D/Recorrido3D.h"
#include "Diagrama/Visor3D/Visor3D.h"
#include "Editor/Iconos/TarjetasIconos.h"
#include "Editor/Modelo3D/DialogoPuntos3D.h"
#include "Editor/Modelo3D/DialogosModelo3D.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionEfectosImagen.h"
#include "Editor/Propiedades/SeccionIcono.h"
#include "Editor/Propiedades/SeccionModelo3D.h"
#include "Editor/Propiedades/SeccionVinculosSvg.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Web/EsquemaWeb.h"
#include "Plataforma/Web/VistaWeb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMutex>
#include <QPaintEvent>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <QWindow>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

#if defined(__SANITIZE_ADDRESS__)
// Con la GL de xcb, el controlador de Mesa que carga y descarga el proceso deja al salir memoria reservada
// desde un módulo que ya no está, y ninguna supresión puede nombrarlo: en este ejecutable LeakSanitizer no
// mira las fugas al salir (AddressSanitizer y UBSan siguen mirando todo lo demás).
extern "C" int __lsan_is_turned_off()
{
    return 1;
}
#endif

namespace {

// WebGL necesita una pantalla: bajo Xvfb con la plataforma xcb y Mesa aunque esté en la lista negra, y la
// integración de GL de xcb (la construcción con sanitizadores la quita a todas las pruebas; sin ella, Qt se
// cae al volcar la ventana de una vista con WebGL).
const bool banderasWeb = [] {
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("QT_XCB_GL_INTEGRATION");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

// Anota y corta toda petición que no sea del esquema propio ni de esta máquina.
class SoloLocal final : public QWebEngineUrlRequestInterceptor
{
public:
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl u = info.requestUrl();
        const bool propia = u.scheme() == QLatin1String(EsquemaWeb::nombre) || u.scheme() == u"data" ||
                            u.scheme() == u"blob" || u.host() == u"127.0.0.1";
        if (propia)
            return;
        QMutexLocker l(&_m);
        _fuera.append(u.toString());
        info.block(true);
    }
    QStringList fuera()
    {
        QMutexLocker l(&_m);
        return _fuera;
    }

private:
    QMutex _m;
    QStringList _fuera;
};

SoloLocal& soloLocal()
{
    static SoloLocal* s = [] {
        auto* i = new SoloLocal;
        PerfilWeb::perfil()->setUrlRequestInterceptor(i);
        return i;
    }();
    return *s;
}

// Un modelo hecho por modelos.mjs y subido al cubo público; da su dirección pública.
QString subirModelo(const QStringList& argumentos, const QString& ruta)
{
    static QTemporaryDir carpeta;
    const QString salida = carpeta.filePath(QFileInfo(ruta).fileName());
    QProcess node;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(u"NODE_PATH"_s, QStringLiteral(VELMORA_NODE_3D));
    node.setProcessEnvironment(entorno);
    node.start(u"node"_s, QStringList{QStringLiteral(VELMORA_MODELOS_3D)} + argumentos + QStringList{salida});
    EXPECT_TRUE(node.waitForFinished(60000));
    EXPECT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    QFile f(salida);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    static auto cliente = ApoyoBackend::clienteConSesion("visor3d@velmora.test", "Secreto-Visor3d1", "admin");
    auto cubo = cliente->cubo(u"ge-enlaces"_s);
    CuboAlmacenamiento::OpcionesSubida o;
    o.tipoContenido = ruta.endsWith(u".glb") ? u"model/gltf-binary"_s : u"application/octet-stream"_s;
    o.sobrescribir = true;
    EXPECT_TRUE(esperar(cubo.subir(ruta, f.readAll(), o)).ok());
    return cubo.urlPublica(ruta);
}

// Lo que se espera a que acabe un vuelo del recorrido: la página avanza como mucho 50 ms por fotograma, así
// que uno de 4 s son 80 fotogramas, y con OpenGL por software en una máquina cargada salen pocos por segundo.
constexpr int plazoVuelo = 60000;

// Lo que da una expresión en la página del visor (espera a la respuesta).
QVariant enPagina(Visor3D& visor, const QString& expresion)
{
    const auto respuesta = enPaginaWeb(visor.web()->vista()->page(), expresion, 30000);
    EXPECT_TRUE(respuesta.has_value()) << expresion.toStdString();
    return respuesta.value_or(QVariant());
}

// Los fotogramas que lleva dibujados la página desde la primera pregunta (un contador suyo en cada
// requestAnimationFrame).
int fotogramas(Visor3D& visor)
{
    return enPagina(visor, u"(window.__fotogramas || (window.__fotogramas = (() => { let n = 0; "
                           u"const f = () => { n++; requestAnimationFrame(f); }; requestAnimationFrame(f); "
                           u"return () => n; })()))()"_s)
        .toInt();
}

struct Ventana
{
    QWidget raiz;
    std::unique_ptr<Visor3D> visor;

    Ventana(OpcionesVisor3D o, Visor3DController* c, QSize tam = QSize(480, 360))
    {
        soloLocal();
        raiz.resize(tam);
        visor = std::make_unique<Visor3D>(std::move(o), c, &raiz);
        visor->setGeometry(QRect(QPoint(), tam));
        raiz.show();
    }
};

void guardarCaptura(QWidget& w, const QString& nombre)
{
    const QString ruta = QStringLiteral(VELMORA_DIR_BUILD) + u"/capturas_visor3d/"_s + nombre;
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    // La vista web se compone con OpenGL: la captura es la de la pantalla (la ventana raíz de X).
    const QRect r(w.mapToGlobal(QPoint()), w.size());
    QPixmap p = w.screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
    p.save(ruta);
}

TEST(EscalaVisor3D, PasosDeCincoCentesimasAlMenosUnCuartoYNuncaMasDe2560Pixeles)
{
    const struct
    {
        double s;
        QSizeF caja;
        double esperada;
    } casos[] = {{0.3, {400, 300}, 0.3},   {0.2, {400, 300}, 0.25}, {1.0, {400, 300}, 1.0},
                 {1.33, {400, 300}, 1.35}, {2.0, {2000, 500}, 1.3}, {8.0, {320, 200}, 8.0}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(escalaRenderVisor3D(c.s, c.caja), c.esperada) << c.s << " " << c.caja.width();
    EXPECT_TRUE(cambiaEscalaVisor3D(std::nullopt, 1.0));
    EXPECT_FALSE(cambiaEscalaVisor3D(1.0, 1.1));
    EXPECT_TRUE(cambiaEscalaVisor3D(1.0, 1.15));
    EXPECT_TRUE(cambiaEscalaVisor3D(1.0, 0.85));
}

TEST(Visor3DWeb, GlbConDracoDelAlmacenamientoCargaConSusPiezasPintadasYLaCamaraContesta)
{
    const QString url = subirModelo({u"glb"_s, u"2000"_s}, u"visor3d/caja.glb"_s);
    OpcionesVisor3D o;
    o.url = url;
    o.autoRotar = false;
    o.tamanoPuntos = 14;
    // Verde puro a medias en la tapa; un nombre de color en la base, que no se aplica.
    o.coloresPiezas = {{u"tapa"_s, u"#00ff0080"_s}, {u"base"_s, u"rojo"_s}};
    o.puntos = {
        PuntoVisor3D{
            u"p1"_s, {0.2, 0.2, 0.55}, {0, 0, 1}, u"Presión <b>alta</b>"_s, u"12,5 bar"_s, std::nullopt},
        PuntoVisor3D{u"p2"_s,
                     {-0.3, 0.1, 0.55},
                     {0, 0, 1},
                     u"Entrada"_s,
                     std::nullopt,
                     IconoPunto3D{u"k1"_s, u"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
                                           u"<circle cx='5' cy='5' r='4' fill='#2a7'/></svg>"
                                           u"<img src=x onerror=\"window.__inyectado=1\">"_s}}};
    QStringList materiales;
    o.alMateriales = [&](const QStringList& m) { materiales = m; };
    Visor3DController controlador;
    Ventana v(o, &controlador);
    ASSERT_TRUE(esperarQue([&] { return v.visor->cargado() || v.visor->fallido(); }, plazoCargaModelo3D))
        << "listo " << v.visor->listo() << ", progreso " << v.visor->progreso().value_or(-1);
    ASSERT_TRUE(v.visor->cargado());
    ASSERT_TRUE(esperarQue([&] { return v.visor->listo() && !materiales.isEmpty(); }, 20000));
    EXPECT_EQ(QSet<QString>(materiales.begin(), materiales.end()), (QSet<QString>{u"tapa"_s, u"base"_s}));
    ASSERT_TRUE(esperarQue(
        [&] { return enPagina(*v.visor, u"document.querySelectorAll('.hs').length"_s).toInt() == 2; }));
    // La tapa (0,9 de gris) a medio camino hacia el verde lineal 1; la base queda como era.
    const QVariantList tapa =
        enPagina(*v.visor, u"document.getElementById('mv').model.materials.find(m => m.name === 'tapa')"
                           u".pbrMetallicRoughness.baseColorFactor"_s)
            .toList();
    const QVariantList base =
        enPagina(*v.visor, u"document.getElementById('mv').model.materials.find(m => m.name === 'base')"
                           u".pbrMetallicRoughness.baseColorFactor"_s)
            .toList();
    ASSERT_EQ(tapa.size(), 4);
    const double a = 128.0 / 255;
    EXPECT_NEAR(tapa[0].toDouble(), 0.9 * (1 - a), 1e-3);
    EXPECT_NEAR(tapa[1].toDouble(), 0.9 * (1 - a) + a, 1e-3);
    ASSERT_EQ(base.size(), 4);
    EXPECT_NEAR(base[0].toDouble(), 0.55, 1e-3);
    EXPECT_NEAR(base[1].toDouble(), 0.6, 1e-3);
    // La etiqueta con marcado sale como texto; el icono es una imagen y su texto no corre.
    EXPECT_EQ(
        enPagina(*v.visor, u"document.querySelector('[slot=\"hotspot-p1\"] .et b').textContent"_s).toString(),
        u"Presión <b>alta</b>"_s);
    EXPECT_EQ(enPagina(*v.visor, u"document.querySelectorAll('.hs .ic img').length"_s).toInt(), 1);
    EXPECT_TRUE(
        enPagina(*v.visor, u"document.querySelector('.hs .ic img').src.startsWith('data:image/svg+xml')"_s)
            .toBool());
    EXPECT_FALSE(enPagina(*v.visor, u"window.__inyectado === 1"_s).toBool());
    // La cámara de la página, como vista.
    const std::optional<VistaCamara> camara = esperar(controlador.capturar());
    ASSERT_TRUE(camara.has_value());
    EXPECT_EQ(camara->nombre(), u"Vista"_s);
    EXPECT_FALSE(camara->id().isEmpty());
    EXPECT_TRUE(camara->orbita().endsWith(u"m"_s)) << camara->orbita().toStdString();
    EXPECT_TRUE(camara->campo().endsWith(u"deg"_s)) << camara->campo().toStdString();
    // model-viewer dibuja unos fotogramas después de "cargado": con el modelo a la vista, unos cuantos más.
    ASSERT_TRUE(esperarQue(
        [&] { return enPagina(*v.visor, u"document.getElementById('mv').modelIsVisible"_s).toBool(); },
        20000));
    const int desde = fotogramas(*v.visor);
    ASSERT_TRUE(esperarQue([&] { return fotogramas(*v.visor) >= desde + 10; }, 20000));
    guardarCaptura(v.raiz, u"glb-piezas-y-etiquetas.png"_s);
    EXPECT_EQ(soloLocal().fuera(), QStringList());
}

TEST(Visor3DWeb, Rhino3dmCargaEnLaPaginaDeThree)
{
    const QString url = subirModelo({u"3dm"_s}, u"visor3d/CAJA.3DM"_s);
    OpcionesVisor3D o;
    o.url = url + u"?v=1"_s;
    o.autoRotar = false;
    Visor3DController controlador;
    Ventana v(o, &controlador);
    ASSERT_TRUE(esperarQue([&] { return v.visor->cargado() || v.visor->fallido(); }, plazoCargaModelo3D));
    ASSERT_TRUE(v.visor->cargado());
    EXPECT_TRUE(
        enPagina(*v.visor, u"!!document.querySelector('canvas') && !document.querySelector('model-viewer')"_s)
            .toBool());
    const std::optional<VistaCamara> camara = esperar(controlador.capturar());
    ASSERT_TRUE(camara.has_value());
    EXPECT_TRUE(camara->orbita().contains(u"rad "_s)) << camara->orbita().toStdString();
    QTest::qWait(300);
    guardarCaptura(v.raiz, u"rhino-3dm.png"_s);
    EXPECT_EQ(soloLocal().fuera(), QStringList());
}

TEST(Visor3DWeb, ModeloQueNoCargaDejaElMarcador)
{
    OpcionesVisor3D o;
    o.url = ServidorBackendPrueba::instancia().url() +
            u"/storage/v1/object/public/ge-enlaces/visor3d/no-esta.glb"_s;
    Ventana v(o, nullptr);
    ASSERT_TRUE(esperarQue([&] { return v.visor->fallido(); }, 60000));
    EXPECT_FALSE(v.visor->cargado());
    EXPECT_TRUE(v.visor->web()->isHidden());
}

// Lo que se pide del visor llega a la página como sus valores y ella lo pone en model-viewer: la vista
// inicial, el giro, los controles y la forma de apuntar (un modelo que no está: basta con la página lista).
TEST(Visor3DWeb, LasOpcionesDelVisorSonLosAtributosDeSuPagina)
{
    const struct
    {
        const char* nombre;
        bool girar;
        bool interactivo;
        std::optional<VistaCamara> vista;
        bool colocar;
        QString esperado;
    } casos[] = {
        {"quieto y sin controles", false, false, std::nullopt, false,
         uR"({"apuntar":false,"campo":null,"controles":false,"giro":false,"orbita":null})"_s},
        {"gira con controles y su vista", true, true,
         VistaCamara(u"v"_s, u"Vista"_s, u"10deg 75deg 2m"_s, u"0m 0.5m 0m"_s, u"30deg"_s), false,
         uR"({"apuntar":false,"campo":"30deg","controles":true,"giro":true,"orbita":"10deg 75deg 2m"})"_s},
        {"coloca puntos", false, true, std::nullopt, true,
         uR"({"apuntar":true,"campo":null,"controles":true,"giro":false,"orbita":null})"_s},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        OpcionesVisor3D o;
        o.url = ServidorBackendPrueba::instancia().url() +
                u"/storage/v1/object/public/ge-enlaces/visor3d/no-esta \"<b>.glb"_s;
        o.autoRotar = c.girar;
        o.interactivo = c.interactivo;
        o.vistaInicio = c.vista;
        o.colocar = c.colocar;
        Ventana v(o, nullptr);
        ASSERT_TRUE(esperarQue([&] { return v.visor->listo() || v.visor->fallido(); }, 60000));
        const QString atributos =
            enPagina(
                *v.visor,
                u"(() => { const mv = document.getElementById('mv'); return JSON.stringify({"
                u"apuntar: document.documentElement.classList.contains('apuntar'),"
                u"campo: mv.getAttribute('field-of-view'), controles: mv.hasAttribute('camera-controls'),"
                u"giro: mv.hasAttribute('auto-rotate'), orbita: mv.getAttribute('camera-orbit')}); })()"_s)
                .toString();
        EXPECT_EQ(atributos, c.esperado);
        // La dirección llega tal cual, también con comillas y marcado.
        EXPECT_EQ(enPagina(*v.visor, u"document.getElementById('mv').getAttribute('src')"_s).toString(),
                  o.url);
    }
}

// Una página que dice "listo" y "cargado" y guarda lo que recibe, sin `pedirCamara`.
const QString paginaEco = uR"(<html><body><script>
window.recibidas = [];
window.paradasPlano = function (l) { window.recibidas.push(JSON.stringify(l)); };
chrome.webview.postMessage({ tipo: 'listo' });
chrome.webview.postMessage({ tipo: 'cargado' });
</script></body></html>)"_s;

// Un visor que aún no se ve (su ventana sin mostrar) se queda con lo que su página dice mientras tanto: al
// mostrarse está cargado, sin el velo de carga.
TEST(Visor3DWeb, LoQueDiceLaPaginaAntesDeMostrarseNoSePierde)
{
    Visor3D::fijarGenerador([](const OpcionesVisor3D&) { return paginaEco; }, EsquemaWeb::base());
    soloLocal();
    QWidget raiz;
    raiz.resize(480, 360);
    Visor3D visor(OpcionesVisor3D{}, nullptr, &raiz);
    visor.setGeometry(raiz.rect());
    int mensajes = 0;
    QObject::connect(visor.web(), &VistaWeb::mensaje, &raiz, [&] { ++mensajes; });
    ASSERT_TRUE(esperarQue([&] { return mensajes >= 2; }, 30000));
    EXPECT_FALSE(visor.isVisible());
    EXPECT_TRUE(visor.listo());
    EXPECT_TRUE(visor.cargado());
    raiz.show();
    ASSERT_TRUE(esperarQue([&] { return visor.isVisible(); }));
    EXPECT_TRUE(visor.cargado());
    EXPECT_FALSE(visor.fallido());
    Visor3D::fijarGenerador({}, {});
}

// Lo que se pinta de un widget: las veces y la unión de las regiones.
struct RegistroPintura : QObject
{
    QRegion region;
    int veces = 0;

    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint) {
            region += static_cast<QPaintEvent*>(evento)->region();
            ++veces;
        }
        return false;
    }
};

// Mientras carga, el anillo que gira repinta solo su cuadrado, no el visor entero: el velo es transparente, y
// cada fotograma suyo repinta también lo que el visor tiene debajo (aquí, la ventana).
TEST(Visor3DWeb, ElAnilloQueGiraRepintaSoloSuCuadrado)
{
    Visor3D::fijarGenerador(
        [](const OpcionesVisor3D&) {
            return u"<html><body><script>chrome.webview.postMessage({ tipo: 'listo' });</script></body></html>"_s;
        },
        EsquemaWeb::base());
    Ventana v(OpcionesVisor3D{}, nullptr);
    ASSERT_TRUE(esperarQue([&] { return v.visor->listo(); }, 30000));
    QTest::qWait(700);
    ASSERT_FALSE(v.visor->cargado());
    // Lo que se pinta en 800 ms. El primer fotograma de la vista web repinta la ventana entera, y en una
    // máquina cargada llega tarde: se mira otra vez, hasta diez.
    constexpr int maximo = 90;
    RegistroPintura debajo;
    const auto dentro = [](const QRect& r) { return r.width() <= maximo && r.height() <= maximo; };
    for (int i = 0; i < 10 && (i == 0 || !dentro(debajo.region.boundingRect())); ++i) {
        debajo.region = {};
        debajo.veces = 0;
        v.raiz.installEventFilter(&debajo);
        QTest::qWait(800);
        v.raiz.removeEventFilter(&debajo);
    }
    // El anillo (72 px, con su trazo) en el centro del visor de 480 × 360, 16 px más arriba.
    EXPECT_GE(debajo.veces, 2);
    const QRect r = debajo.region.boundingRect();
    EXPECT_LE(r.width(), maximo) << r.x() << "," << r.y() << " " << r.width() << "×" << r.height();
    EXPECT_LE(r.height(), maximo) << r.x() << "," << r.y() << " " << r.width() << "×" << r.height();
    EXPECT_TRUE(r.contains(QPoint(240, 164)));
    Visor3D::fijarGenerador({}, {});
}

TEST(Visor3DWeb, CamaraSinRespuestaAcabaALosTresSegundosDelReloj)
{
    Visor3D::fijarGenerador([](const OpcionesVisor3D&) { return paginaEco; }, EsquemaWeb::base());
    Visor3DController controlador;
    Ventana v(OpcionesVisor3D{}, &controlador);
    ASSERT_TRUE(esperarQue([&] { return v.visor->listo(); }, 30000));
    RelojFalso reloj;
    std::optional<std::optional<VistaCamara>> resultado;
    // La corrutina lee sus capturas del cierre: este vive hasta el final de la prueba.
    const auto capturar = [&]() -> QCoro::Task<> { resultado = co_await controlador.capturar(); };
    auto tarea = capturar();
    QTest::qWait(300);
    reloj.avanzar(std::chrono::milliseconds(2900));
    EXPECT_FALSE(resultado.has_value());
    reloj.avanzar(std::chrono::milliseconds(150));
    ASSERT_TRUE(esperarQue([&] { return resultado.has_value(); }, 2000));
    EXPECT_FALSE(resultado->has_value());
    Visor3D::fijarGenerador({}, {});
}

TEST(Visor3DWeb, LasParadasSeReenvianTrasCadaCarga)
{
    Visor3D::fijarGenerador([](const OpcionesVisor3D&) { return paginaEco; }, EsquemaWeb::base());
    Visor3DController controlador;
    // Sin visor la lista se guarda.
    controlador.paradasPlano({ParadaRecorrido(u"s1"_s, u"Sala"_s, EntradaRecorrido({1, 2, 3}, 0.5, 0))});
    const QString lista = controlador.ultimaListaParadas();
    OpcionesVisor3D o;
    o.recorrido = true;
    Ventana v(o, &controlador);
    ASSERT_TRUE(esperarQue([&] { return v.visor->cargado(); }, 30000));
    ASSERT_TRUE(esperarQue([&] { return enPagina(*v.visor, u"window.recibidas.length"_s).toInt() == 1; }));
    // La misma lista (los números, como los escribe cada lado: 1.0 aquí es 1 allí).
    EXPECT_EQ(QJsonDocument::fromJson(enPagina(*v.visor, u"window.recibidas[0]"_s).toString().toUtf8()),
              QJsonDocument::fromJson(lista.toUtf8()));
    EXPECT_TRUE(lista.contains(u"\"Sala\""_s)) << lista.toStdString();
    // Otra página (recargada): vuelve a recibirla tras su "cargado".
    enPagina(*v.visor, u"window.marca = 1"_s);
    v.visor->web()->recargar();
    ASSERT_TRUE(esperarQue(
        [&] {
            return enPagina(*v.visor, u"!window.marca && window.recibidas && window.recibidas.length === 1"_s)
                .toBool();
        },
        30000));
    Visor3D::fijarGenerador({}, {});
}

// Al exportar (el elemento pintado sin lienzo que lo aloje), el elemento dibuja la última imagen de su
// vista: donde la imagen tiene el modelo, la exportación tiene sus colores, y no el marcador de antes.
TEST(Visor3DWeb, LaExportacionDibujaLaUltimaImagenDeLaVista)
{
    const QString url = subirModelo({u"glb"_s, u"2000"_s}, u"visor3d/exportar.glb"_s);
    soloLocal();
    ApoyoEscena::Valores valores;
    const ContextoDiagrama contexto = valores.contexto();
    const PantallaDiagrama pantalla = ApoyoEscena::pantalla(
        R"({"id":"m3","tipo":"modelo3d","marco":{"x":0,"y":0,"ancho":360,"alto":280},"autoRotar":false,)"
        R"("url":")" +
        url.toStdString() + R"("})");
    std::unique_ptr<NodoDiagrama> nodo = vista3D(pantalla.elementos().front(), contexto);
    auto* modelo = dynamic_cast<Modelo3DDiagrama*>(nodo.get());
    ASSERT_NE(modelo, nullptr);
    // Pintado sobre un lienzo: la capa con el visor va en él.
    QWidget lienzo;
    UtilWidgets::mostrar(&lienzo, QSize(360, 280));
    const auto pintar = [&](QWidget* anfitrion) {
        QImage imagen(360, 280, QImage::Format_ARGB32);
        imagen.fill(Qt::white);
        QPainter p(&imagen);
        ContextoPintura c;
        c.diagrama = &contexto;
        c.anfitrion = anfitrion;
        modelo->pintar(p, c);
        return imagen;
    };
    pintar(&lienzo);
    ASSERT_NE(modelo->capa(), nullptr);
    Visor3D* visor = modelo->capa()->findChild<Visor3D*>();
    ASSERT_NE(visor, nullptr);
    const QImage antes = pintar(nullptr);
    ASSERT_TRUE(esperarQue([&] { return visor->cargado() || visor->fallido(); }, plazoCargaModelo3D));
    ASSERT_TRUE(visor->cargado());
    ASSERT_TRUE(esperarQue([&] { return !visor->instantanea().isNull(); }, 20000));
    const QImage instantanea = visor->instantanea();
    const QImage captura = pintar(nullptr);
    const QImage esperada =
        instantanea.scaled(captura.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32);
    int delModelo = 0;
    int iguales = 0;
    int cambiados = 0;
    for (int y = 2; y < captura.height() - 2; y += 3)
        for (int x = 2; x < captura.width() - 2; x += 3) {
            const QRgb e = esperada.pixel(x, y);
            if (qAlpha(e) < 255)
                continue;
            ++delModelo;
            const QRgb c = captura.pixel(x, y);
            if (std::abs(qRed(c) - qRed(e)) <= 12 && std::abs(qGreen(c) - qGreen(e)) <= 12 &&
                std::abs(qBlue(c) - qBlue(e)) <= 12)
                ++iguales;
            if (c != antes.pixel(x, y))
                ++cambiados;
        }
    // El modelo ocupa una parte de verdad de la vista.
    EXPECT_GT(delModelo, 500);
    EXPECT_GT(iguales, delModelo * 9 / 10);
    EXPECT_GT(cambiados, delModelo * 9 / 10);
    QDir().mkpath(QStringLiteral(VELMORA_DIR_BUILD) + u"/capturas_visor3d"_s);
    captura.save(QStringLiteral(VELMORA_DIR_BUILD) + u"/capturas_visor3d/exportada.png"_s);
    EXPECT_EQ(soloLocal().fuera(), QStringList());
}

// ---- El recorrido a pie, con el edificio de prueba de modelos.mjs ----

// Lo que la página del recorrido dice del caminante.
struct Caminante
{
    double x = 0, y = 0, z = 0, u = 1;
    bool vuelo = false;
    bool visita = false;
    bool quieto = false; // sin velocidad (la que frena poco a poco al soltar la tecla)
};

Caminante caminante(Visor3D& visor)
{
    const QVariantMap m =
        enPagina(visor, u"window.estadoRecorrido ? window.estadoRecorrido() : null"_s).toMap();
    const QVariantList p = m.value(u"p"_s).toList();
    Caminante c;
    if (p.size() == 3) {
        c.x = p[0].toDouble();
        c.y = p[1].toDouble();
        c.z = p[2].toDouble();
    }
    c.u = m.value(u"U"_s).toDouble();
    c.vuelo = m.value(u"vuelo"_s).toBool();
    c.visita = m.value(u"visita"_s).toBool();
    c.quieto = m.value(u"quieto"_s).toBool();
    return c;
}

// Espera a que la página no esté haciendo un plano (lo que analiza cede a la página, pero en una máquina
// cargada un paso de andar puede llegar tarde).
bool sinPlanoEnCurso(Visor3D& visor)
{
    return esperarQue(
        [&] {
            const QVariantMap m =
                enPagina(visor, u"window.estadoPlano ? window.estadoPlano() : null"_s).toMap();
            return !m.value(u"ocupado"_s).toBool();
        },
        30000);
}

// Espera a que el caminante se pare (tras soltar una tecla aún se desliza un poco).
// Espera a que el caminante deje de frenar. La página avanza como mucho 50 ms por fotograma: con fotogramas
// lentos (WebGL por software, el sombreado) frena durante segundos, y entre dos lecturas seguidas puede no
// haber ningún fotograma, así que la posición sola no dice que ya paró.
Caminante parado(Visor3D& visor)
{
    Caminante antes = caminante(visor);
    for (int i = 0; i < 200; ++i) {
        QTest::qWait(100);
        const Caminante c = caminante(visor);
        if (c.quieto && std::hypot(c.x - antes.x, c.y - antes.y, c.z - antes.z) < 1e-4)
            return c;
        antes = c;
    }
    return antes;
}

struct Recorrido
{
    Visor3DController controlador;
    QList<QJsonObject> mensajes;
    std::optional<bool> fantasma;
    std::unique_ptr<Ventana> ventana;

    // Sin tamaño, uno pequeño que aún enseña el plano (260 px de alto): el vuelo de entrada y los pasos
    // avanzan con cada fotograma, y con WebGL por software cada uno cuesta lo que sus píxeles.
    Recorrido(OpcionesVisor3D o, QSize tam = QSize(480, 300))
    {
        o.recorrido = true;
        o.sombreado = false;
        o.alMensajeRecorrido = [this](const QJsonObject& m) { mensajes.append(m); };
        o.alFantasma = [this](bool v) { fantasma = v; };
        ventana = std::make_unique<Ventana>(std::move(o), &controlador, tam);
    }
    Visor3D& visor() { return *ventana->visor; }
    // Cargado y dentro (el vuelo de entrada acabado y el primer plano, si se pide, hecho).
    bool dentro()
    {
        if (!esperarQue([&] { return visor().cargado() || visor().fallido(); }, plazoCargaModelo3D) ||
            !visor().cargado())
            return false;
        return esperarQue([&] { return !caminante(visor()).vuelo; }, plazoVuelo) && sinPlanoEnCurso(visor());
    }
    QStringList paradas() const
    {
        QStringList r;
        for (const QJsonObject& m : mensajes)
            if (m.value(u"tipo"_s).toString() == u"parada")
                r.append(m.value(u"id"_s).isString() ? m.value(u"id"_s).toString() : u"-"_s);
        return r;
    }
    int cuantos(const QString& tipo) const
    {
        return static_cast<int>(std::count_if(mensajes.begin(), mensajes.end(), [&](const QJsonObject& m) {
            return m.value(u"tipo"_s).toString() == tipo;
        }));
    }
};

// Mantiene una tecla pulsada en la vista web hasta que el caminante deja de moverse (o `basta` se cumple).
void andarCon(Visor3D& visor, Qt::Key tecla, const std::function<bool(const Caminante&)>& basta)
{
    QWidget* destino = visor.web()->vista()->focusProxy();
    ASSERT_NE(destino, nullptr);
    visor.web()->vista()->setFocus();
    int cuadros = fotogramas(visor);
    QTest::keyPress(destino, tecla);
    const Caminante inicio = caminante(visor);
    Caminante antes = inicio;
    int quieto = 0;
    // Quieto cuenta desde que echa a andar (en una máquina cargada el primer paso puede tardar) y solo las
    // vueltas en las que la página dibujó: sin fotogramas tampoco anda, y cargada puede pasar un segundo sin
    // ninguno. Dos fotogramas nuevos desde la vuelta anterior aseguran uno entre las dos posiciones.
    bool anda = false;
    for (int i = 0; i < 200 && quieto < 3; ++i) {
        QTest::qWait(150);
        const Caminante c = caminante(visor);
        const int ahora = fotogramas(visor);
        if (basta(c))
            break;
        anda = anda || std::hypot(c.x - inicio.x, c.z - inicio.z) >= 0.002;
        if (ahora - cuadros >= 2) {
            quieto = anda && std::hypot(c.x - antes.x, c.z - antes.z) < 0.002 ? quieto + 1 : 0;
            antes = c;
            cuadros = ahora;
        } else if (std::hypot(c.x - antes.x, c.z - antes.z) >= 0.002) {
            quieto = 0;
            antes = c;
        }
    }
    QTest::keyRelease(destino, tecla);
}

// Dentro del edificio, en la sala de en medio mirando al tabique (hacia -x, rumbo π/2).
EntradaRecorrido entradaSala()
{
    return EntradaRecorrido({0, 1.6, 0}, M_PI / 2, 0);
}

TEST(Recorrido3DWeb, AndandoElTabiqueParaYEnModoFantasmaSeAtraviesa)
{
    OpcionesVisor3D o;
    o.url = subirModelo({u"edificio"_s}, u"visor3d/edificio.glb"_s);
    o.entrada = entradaSala();
    Recorrido r(o);
    ASSERT_TRUE(r.dentro());
    const Caminante inicio = caminante(r.visor());
    EXPECT_NEAR(inicio.x, 0, 1e-3);
    EXPECT_NEAR(inicio.y, 1.6, 0.02);
    guardarCaptura(r.ventana->raiz, u"recorrido-dentro.png"_s);
    // El tabique tiene su cara en x = -1,4: el cuerpo (radio 0,25 m) se queda a su distancia.
    andarCon(r.visor(), Qt::Key_W, [](const Caminante& c) { return c.x < -1.6; });
    const Caminante parado = caminante(r.visor());
    EXPECT_GT(parado.x, -1.4 + 0.25 - 0.03);
    EXPECT_LT(parado.x, -1.4 + 0.25 + 0.1);
    EXPECT_NEAR(parado.y, inicio.y, 0.02);
    // La G cambia al modo fantasma y lo dice; entonces se pasa el tabique.
    QTest::keyClick(r.visor().web()->vista()->focusProxy(), Qt::Key_G);
    ASSERT_TRUE(esperarQue([&] { return r.fantasma.has_value(); }));
    EXPECT_TRUE(*r.fantasma);
    andarCon(r.visor(), Qt::Key_W, [](const Caminante& c) { return c.x < -2.2; });
    EXPECT_LT(caminante(r.visor()).x, -2.2);
    guardarCaptura(r.ventana->raiz, u"recorrido-fantasma.png"_s);
    EXPECT_EQ(soloLocal().fuera(), QStringList());
}

TEST(Recorrido3DWeb, UnaParadaDiceQueVaYSeLlegaYLaVisitaDaLaVuelta)
{
    OpcionesVisor3D o;
    o.url = subirModelo({u"edificio"_s}, u"visor3d/edificio-paradas.glb"_s);
    o.entrada = entradaSala();
    Recorrido r(o);
    ASSERT_TRUE(r.dentro());
    const ParadaRecorrido sala(u"sala"_s, u"Sala"_s, EntradaRecorrido({1.5, 1.6, -1.5}, 0.3, -0.1));
    const ParadaRecorrido puerta(u"puerta"_s, u"Puerta"_s, EntradaRecorrido({-0.8, 1.6, 1.0}, 1.2, 0));
    r.controlador.irAParada(sala);
    ASSERT_TRUE(esperarQue([&] { return r.paradas() == QStringList{u"sala"_s}; }));
    ASSERT_TRUE(esperarQue([&] { return !caminante(r.visor()).vuelo; }, plazoVuelo));
    const Caminante c = caminante(r.visor());
    EXPECT_NEAR(c.x, 1.5, 1e-3);
    EXPECT_NEAR(c.z, -1.5, 1e-3);
    // Estando en la primera, la visita empieza por la siguiente y vuelve a empezar sin fin.
    r.controlador.visita({sala, puerta}, 0.2);
    ASSERT_TRUE(esperarQue([&] { return r.paradas().size() >= 5; }, 4 * plazoVuelo))
        << r.paradas().join(u' ').toStdString();
    EXPECT_EQ(r.paradas().mid(0, 5),
              (QStringList{u"sala"_s, u"puerta"_s, u"sala"_s, u"puerta"_s, u"sala"_s}));
    EXPECT_TRUE(caminante(r.visor()).visita);
    // Una tecla de andar corta la visita y el vuelo: la página lo dice.
    QTest::keyClick(r.visor().web()->vista()->focusProxy(), Qt::Key_S);
    ASSERT_TRUE(esperarQue([&] { return r.cuantos(u"visita"_s) == 1; }));
    EXPECT_FALSE(caminante(r.visor()).visita);
}

TEST(Recorrido3DWeb, Un3dmEnMilimetrosSinUnidadSeMideEnMilimetros)
{
    OpcionesVisor3D o;
    o.url = subirModelo({u"edificio3dm"_s}, u"visor3d/edificio.3dm"_s);
    Recorrido r(o);
    ASSERT_TRUE(r.dentro());
    const Caminante c = caminante(r.visor());
    EXPECT_DOUBLE_EQ(c.u, 1000);
    // Sin entrada guardada, el primer sitio libre: el centro de la caja, sobre el suelo de la planta baja.
    EXPECT_NEAR(c.y, 1600, 1);
    EXPECT_NEAR(c.x, 0, 1);
    EXPECT_NEAR(c.z, 0, 1);
}

TEST(Recorrido3DWeb, DesdeLaVistaOrbitalEntraVolandoYAlSalirVuelveYDiceSalido)
{
    OpcionesVisor3D o;
    o.url = subirModelo({u"edificio"_s}, u"visor3d/edificio-vuelo.glb"_s);
    o.entrada = entradaSala();
    o.vistaInicio = VistaCamara(u"v"_s, u"Vista"_s, u"0.6rad 1.1rad 16m"_s, u"0m 3m 0m"_s, u"40deg"_s);
    o.marcoPlano = QRectF(0.1, 0.1, 0.5, 0.6);
    Recorrido r(o);
    ASSERT_TRUE(esperarQue([&] { return r.visor().cargado() || r.visor().fallido(); }, plazoCargaModelo3D));
    ASSERT_TRUE(r.visor().cargado());
    // Empieza en la cámara de la vista orbital, a 16 m del objetivo.
    const Caminante fuera = caminante(r.visor());
    EXPECT_GT(std::hypot(fuera.x, fuera.y - 3, fuera.z), 8);
    ASSERT_TRUE(esperarQue([&] { return !caminante(r.visor()).vuelo; }, plazoVuelo));
    const Caminante dentro = caminante(r.visor());
    EXPECT_NEAR(dentro.x, 0, 1e-3);
    EXPECT_NEAR(dentro.z, 0, 1e-3);
    EXPECT_EQ(r.cuantos(u"salido"_s), 0);
    r.controlador.salirAnimado();
    ASSERT_TRUE(esperarQue([&] { return r.cuantos(u"salido"_s) == 1; }, plazoVuelo));
    const Caminante otraVez = caminante(r.visor());
    EXPECT_NEAR(otraVez.x, fuera.x, 1e-3);
    EXPECT_NEAR(otraVez.y, fuera.y, 1e-3);
    EXPECT_NEAR(otraVez.z, fuera.z, 1e-3);
    // Un segundo pedido durante o tras la salida no hace nada.
    r.controlador.salirAnimado();
    QTest::qWait(300);
    EXPECT_EQ(r.cuantos(u"salido"_s), 1);
}

TEST(Recorrido3DWeb, SinVistaOrbitalSalirContestaSalidoEnseguidaYEscPideSalir)
{
    OpcionesVisor3D o;
    o.url = subirModelo({u"edificio"_s}, u"visor3d/edificio-salir.glb"_s);
    o.entrada = entradaSala();
    bool salir = false;
    o.alSalir = [&] { salir = true; };
    Recorrido r(o);
    ASSERT_TRUE(r.dentro());
    QTest::keyClick(r.visor().web()->vista()->focusProxy(), Qt::Key_Escape);
    ASSERT_TRUE(esperarQue([&] { return salir; }));
    r.controlador.salirAnimado();
    ASSERT_TRUE(esperarQue([&] { return r.cuantos(u"salido"_s) == 1; }));
    EXPECT_FALSE(caminante(r.visor()).vuelo);
}

// El recorrido entero sobre el edificio: tras "cargado" de la página de verdad salen la fila de arriba, la
// tarjeta de controles y las paradas; el botón de fantasma cambia la página y trae los de subir y bajar.
TEST(Recorrido3DWeb, ElRecorridoConSusControlesSobreElEdificio)
{
    OpcionesRecorrido3D o;
    o.url = subirModelo({u"edificio"_s}, u"visor3d/edificio-controles.glb"_s);
    o.entrada = EntradaRecorrido({0.5, 1.6, 0.5}, M_PI / 2, -0.05);
    o.sombreado = false;
    o.paradas = {ParadaRecorrido(u"s"_s, u"Sala"_s, EntradaRecorrido({1.5, 1.6, -1.5}, 0.3, -0.1)),
                 ParadaRecorrido(u"p"_s, u"Puerta"_s, EntradaRecorrido({-0.8, 1.6, 1.0}, 1.2, 0))};
    bool salido = false;
    o.alSalir = [&] { salido = true; };
    soloLocal();
    QWidget raiz;
    raiz.resize(800, 500);
    Recorrido3D r(o, nullptr, nullptr, &raiz);
    r.setGeometry(raiz.rect());
    raiz.show();
    ASSERT_TRUE(esperarQue([&] { return r.cargado() || r.visor()->fallido(); }, plazoCargaModelo3D));
    ASSERT_TRUE(r.cargado());
    EXPECT_TRUE(r.botonSalir()->isVisible());
    EXPECT_TRUE(r.tarjeta()->isVisible());
    ASSERT_EQ(r.chipsParadas().size(), 2);
    EXPECT_TRUE(r.chipsParadas()[0]->isVisible());
    ASSERT_TRUE(esperarQue([&] { return !caminante(*r.visor()).vuelo; }, plazoVuelo));
    QTest::qWait(300);
    guardarCaptura(raiz, u"recorrido-controles.png"_s);
    QTest::mouseClick(r.botonFantasma(), Qt::LeftButton);
    EXPECT_TRUE(r.botonSubir()->isVisible());
    ASSERT_TRUE(
        esperarQue([&] { return enPagina(*r.visor(), u"window.estadoRecorrido().fantasma"_s).toBool(); }));
    // Sin vista orbital, salir acaba enseguida.
    QTest::mouseClick(r.botonSalir(), Qt::LeftButton);
    EXPECT_TRUE(salido);
    EXPECT_EQ(soloLocal().fuera(), QStringList());
}

// Lo que el plano de la página dice de sí mismo.
QVariantMap estadoPlano(Visor3D& visor)
{
    return enPagina(visor, u"window.estadoPlano ? window.estadoPlano() : null"_s).toMap();
}

// Un clic de verdad en la vista web en el punto (x, z) del plano.
bool pulsarEnPlano(Visor3D& visor, double x, double z)
{
    const QVariantList p = enPagina(visor, u"window.planoEnPantalla(%1, %2)"_s.arg(x).arg(z)).toList();
    if (p.size() != 2)
        return false;
    const double k = visor.web()->vista()->zoomFactor();
    const QPoint punto(qRound(p[0].toDouble() * k), qRound(p[1].toDouble() * k));
    QWidget* destino = visor.web()->vista()->focusProxy();
    // El paso previo al clic va como suceso a la vista: QTest::mouseMove sin botón movería el puntero de
    // verdad del Xvfb, que comparten las pruebas que corren a la vez (los recorridos lo quieren apartado).
    QMouseEvent paso(QEvent::MouseMove, QPointF(punto), QPointF(destino->mapToGlobal(punto)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(destino, &paso);
    QTest::mouseClick(destino, Qt::LeftButton, {}, punto);
    return true;
}

QList<QJsonObject> mensajesPlano(const Recorrido& r)
{
    QList<QJsonObject> l;
    for (const QJsonObject& m : r.mensajes)
        if (m.value(u"tipo"_s).toString() == u"plano")
            l.append(m);
    return l;
}

// El plano de la planta baja sale al acabar de entrar y dice "plano" solo cuando cambia; apagado y
// encendido lo dice otra vez; un clic en un sitio libre del plano vuela allí y uno dentro de un muro no
// hace nada; ampliado, con las paradas y el camino andado, para mirarlo.
TEST(Recorrido3DWeb, ElPlanoSaleUnaVezPorCambioYUnClicEnSueloLibreVuelaAlli)
{
    OpcionesVisor3D o;
    o.url = subirModelo({u"edificio"_s}, u"visor3d/edificio-plano.glb"_s);
    o.entrada = entradaSala();
    bool salir = false;
    o.alSalir = [&] { salir = true; };
    Recorrido r(o, QSize(800, 520));
    ASSERT_TRUE(r.dentro());
    ASSERT_TRUE(esperarQue([&] { return estadoPlano(r.visor()).value(u"visible"_s).toBool(); }, 30000));
    const QVariantMap e = estadoPlano(r.visor());
    // El suelo del plano es el de la planta baja (cara de arriba a 0 m) y el marco, el del edificio (8 m de
    // ancho) con su margen.
    EXPECT_NEAR(e.value(u"piso"_s).toDouble(), 0, 0.05);
    const QVariantMap marco = e.value(u"marco"_s).toMap();
    EXPECT_NEAR(marco.value(u"cx"_s).toDouble(), 0, 0.1);
    EXPECT_GT(marco.value(u"hw"_s).toDouble(), 4);
    EXPECT_LT(marco.value(u"hw"_s).toDouble(), 4.6);
    ASSERT_EQ(mensajesPlano(r).size(), 1);
    const QJsonObject primero = mensajesPlano(r).first();
    EXPECT_TRUE(primero.value(u"v"_s).toBool());
    EXPECT_GT(primero.value(u"f"_s).toDouble(), 0.1);
    EXPECT_FALSE(primero.value(u"grande"_s).toBool());
    EXPECT_EQ(primero.value(u"fg"_s).toDouble(), 0);
    // Otra colocación sin cambio de tamaño no manda nada; apagarlo dos veces, una sola vez.
    enPagina(r.visor(), u"window.dispatchEvent(new Event('resize')), 1"_s);
    r.controlador.minimapa(false);
    r.controlador.minimapa(false);
    ASSERT_TRUE(esperarQue([&] { return mensajesPlano(r).size() >= 2; }));
    QTest::qWait(200);
    ASSERT_EQ(mensajesPlano(r).size(), 2);
    EXPECT_FALSE(mensajesPlano(r)[1].value(u"v"_s).toBool());
    EXPECT_EQ(mensajesPlano(r)[1].value(u"f"_s).toDouble(), 0);
    r.controlador.minimapa(true);
    ASSERT_TRUE(esperarQue([&] { return mensajesPlano(r).size() == 3; }));
    EXPECT_EQ(mensajesPlano(r)[2], primero);

    // Dentro del tabique (x -1,5) no se puede estar: nada.
    ASSERT_TRUE(pulsarEnPlano(r.visor(), -1.5, -1.0));
    QTest::qWait(300);
    EXPECT_FALSE(caminante(r.visor()).vuelo);
    EXPECT_NEAR(caminante(r.visor()).x, 0, 1e-3);
    // Un sitio libre de la sala del este: vuela allí, a la altura de los ojos.
    ASSERT_TRUE(pulsarEnPlano(r.visor(), 1.2, -1.6));
    ASSERT_TRUE(esperarQue([&] { return caminante(r.visor()).vuelo; }));
    ASSERT_TRUE(esperarQue([&] { return !caminante(r.visor()).vuelo; }, plazoVuelo));
    const Caminante c = caminante(r.visor());
    EXPECT_NEAR(c.x, 1.2, 0.1);
    EXPECT_NEAR(c.z, -1.6, 0.1);
    EXPECT_NEAR(c.y, 1.6, 0.02);

    // Las paradas en el plano, un paseo y la M: el plano ampliado lo dice con su parte de la anchura.
    r.controlador.paradasPlano(
        {ParadaRecorrido(u"s"_s, u"Sala"_s, EntradaRecorrido({1.5, 1.6, 1.5}, 0.3, 0)),
         ParadaRecorrido(u"p"_s, u"Puerta"_s, EntradaRecorrido({-0.8, 1.6, 1.0}, 1.2, 0))});
    ASSERT_TRUE(esperarQue([&] { return estadoPlano(r.visor()).value(u"pines"_s).toInt() == 2; }));
    ASSERT_TRUE(pulsarEnPlano(r.visor(), -0.6, 1.9));
    ASSERT_TRUE(esperarQue([&] { return caminante(r.visor()).vuelo; }));
    ASSERT_TRUE(esperarQue([&] { return !caminante(r.visor()).vuelo; }, plazoVuelo));
    EXPECT_GT(estadoPlano(r.visor()).value(u"rastro"_s).toInt(), 4);
    QTest::keyClick(r.visor().web()->vista()->focusProxy(), Qt::Key_M);
    ASSERT_TRUE(esperarQue([&] { return mensajesPlano(r).last().value(u"grande"_s).toBool(); }));
    EXPECT_GT(mensajesPlano(r).last().value(u"fg"_s).toDouble(),
              mensajesPlano(r).last().value(u"f"_s).toDouble());
    QTest::qWait(500);
    guardarCaptura(r.ventana->raiz, u"recorrido-plano-grande.png"_s);
    // Esc primero lo encoge.
    QTest::keyClick(r.visor().web()->vista()->focusProxy(), Qt::Key_Escape);
    ASSERT_TRUE(esperarQue([&] { return !mensajesPlano(r).last().value(u"grande"_s).toBool(); }));
    QTest::qWait(200);
    EXPECT_FALSE(salir);
    EXPECT_EQ(soloLocal().fuera(), QStringList());
}

// En una página de menos de 260 px de alto el plano nunca se ve.
TEST(Recorrido3DWeb, EnUnaPaginaBajaElPlanoNoSeVe)
{
    OpcionesVisor3D o;
    o.url = subirModelo({u"edificio"_s}, u"visor3d/edificio-bajo.glb"_s);
    o.entrada = entradaSala();
    Recorrido r(o, QSize(640, 240));
    ASSERT_TRUE(r.dentro());
    ASSERT_TRUE(esperarQue([&] { return estadoPlano(r.visor()).value(u"existe"_s).toBool(); }, 30000));
    EXPECT_FALSE(estadoPlano(r.visor()).value(u"visible"_s).toBool());
    for (const QJsonObject& m : mensajesPlano(r)) {
        EXPECT_FALSE(m.value(u"v"_s).toBool());
        EXPECT_EQ(m.value(u"f"_s).toDouble(), 0);
        EXPECT_EQ(m.value(u"fg"_s).toDouble(), 0);
    }
}

// El edificio comprimido con meshopt se carga y se anda por él: el tabique para igual.
TEST(Recorrido3DWeb, ElEdificioConMeshoptCargaYElTabiquePara)
{
    OpcionesVisor3D o;
    o.url = subirModelo({u"edificiomeshopt"_s}, u"visor3d/edificio-meshopt.glb"_s);
    o.entrada = entradaSala();
    o.minimapa = false;
    Recorrido r(o);
    ASSERT_TRUE(r.dentro());
    EXPECT_NEAR(caminante(r.visor()).y, 1.6, 0.02);
    andarCon(r.visor(), Qt::Key_W, [](const Caminante& c) { return c.x < -1.6; });
    EXPECT_GT(caminante(r.visor()).x, -1.4 + 0.25 - 0.03);
    EXPECT_FALSE(estadoPlano(r.visor()).value(u"existe"_s).toBool());
}

// ---- Los diálogos que preparan un modelo 3D, con el edificio de prueba ----

// Un diálogo abierto en un navegador de verdad y lo que devuelve al cerrarse.
template <typename T> struct DialogoAbierto
{
    Navegador navegador;
    QWidget* pagina = new QWidget;
    bool cerrado = false;
    std::optional<T> valor;

    DialogoAbierto()
    {
        soloLocal();
        navegador.empujar(pagina);
        // Una ventana pequeña (el visor del diálogo, 340 px de alto): con WebGL por software cada fotograma
        // cuesta lo que sus píxeles, en Chromium y al componer la ventana, y a 1200 × 820 la carga y cada
        // vuelo tardaban el triple.
        UtilWidgets::mostrar(&navegador, QSize(900, 600));
    }
    template <typename F> void abrir(F entrada)
    {
        [](DialogoAbierto* yo, F e) -> QCoro::Task<> {
            QPointer<QWidget> vivo(yo->pagina);
            auto v = co_await e(yo->pagina);
            if (!vivo)
                co_return;
            yo->valor = std::move(v);
            yo->cerrado = true;
        }(this, std::move(entrada));
    }
    template <typename W> W* buscar() { return navegador.findChild<W*>(); }
    BotonDialogoSecundario* cancelar() { return navegador.findChild<BotonDialogoSecundario*>(u"cancelar"_s); }
};

std::shared_ptr<const Elemento3D> elementoEdificio(const QString& ruta)
{
    Elemento3D e;
    return e.copyWith(
        {.url = subirModelo({u"edificio"_s}, ruta), .entrada = entradaSala(), .sombreado = false});
}

TEST(DialogosModelo3DWeb, LaVistaInicialSeTomaDeLaCamaraYCancelarNoDaNada)
{
    const auto elemento = elementoEdificio(u"visor3d/edificio-vista.glb"_s);
    {
        DialogoAbierto<VistaCamara> d;
        d.abrir([e = *elemento](QWidget* c) { return elegirVistaInicial3D(c, e); });
        ASSERT_TRUE(esperarQue([&] { return d.buscar<DialogoVistaInicial3D>() != nullptr; }));
        auto* dialogo = d.buscar<DialogoVistaInicial3D>();
        EXPECT_EQ(dialogo->height(), DialogosModelo3D::altoVisor(d.navegador.window()->height()));
        // Antes de que el modelo cargue no se toma la cámara (aunque la página ya esté lista y conteste): el
        // botón vuelve a estar como estaba, el diálogo sigue abierto y nada más.
        ASSERT_FALSE(dialogo->visor()->cargado());
        dialogo->boton()->click();
        ASSERT_TRUE(esperarQue([&] { return !dialogo->ocupado(); }, 10000));
        EXPECT_TRUE(dialogo->boton()->isEnabled());
        EXPECT_FALSE(d.cerrado);
        ASSERT_TRUE(esperarQue([&] { return dialogo->visor()->cargado() || dialogo->visor()->fallido(); },
                               plazoCargaModelo3D));
        ASSERT_TRUE(dialogo->visor()->cargado());
        QTest::mouseClick(dialogo->boton(), Qt::LeftButton);
        ASSERT_TRUE(esperarQue([&] { return d.cerrado; }, 10000));
        ASSERT_TRUE(d.valor.has_value());
        EXPECT_EQ(d.valor->nombre(), u"Vista inicial"_s);
        EXPECT_FALSE(d.valor->orbita().isEmpty());
        EXPECT_FALSE(d.valor->id().isEmpty());
    }
    DialogoAbierto<VistaCamara> d;
    d.abrir([e = *elemento](QWidget* c) { return elegirVistaInicial3D(c, e); });
    ASSERT_TRUE(esperarQue([&] { return d.cancelar() != nullptr; }));
    QTest::mouseClick(d.cancelar(), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return d.cerrado; }));
    EXPECT_FALSE(d.valor.has_value());
}

TEST(DialogosModelo3DWeb, LaEntradaEsLaPosturaDelCaminanteYCancelarNoDaNada)
{
    const auto elemento = elementoEdificio(u"visor3d/edificio-entrada.glb"_s);
    {
        DialogoAbierto<EntradaRecorrido> d;
        d.abrir([e = *elemento](QWidget* c) { return elegirEntradaRecorrido(c, e); });
        ASSERT_TRUE(esperarQue([&] { return d.buscar<DialogoEntrada3D>() != nullptr; }));
        auto* dialogo = d.buscar<DialogoEntrada3D>();
        Recorrido3D* r = dialogo->recorrido();
        EXPECT_EQ(r->botonSalir(), nullptr);
        ASSERT_TRUE(esperarQue([&] { return r->cargado() || r->visor()->fallido(); }, plazoCargaModelo3D));
        ASSERT_TRUE(r->cargado());
        ASSERT_TRUE(esperarQue([&] { return !caminante(*r->visor()).vuelo; }, 20000));
        ASSERT_TRUE(sinPlanoEnCurso(*r->visor()));
        // Unos pasos hacia el tabique y "Entrar desde aquí": la postura de ese momento.
        andarCon(*r->visor(), Qt::Key_W, [](const Caminante& c) { return c.x < -0.6; });
        const Caminante aqui = parado(*r->visor());
        EXPECT_LT(aqui.x, -0.3);
        guardarCaptura(d.navegador, u"dialogo-entrada.png"_s);
        QTest::mouseClick(dialogo->boton(), Qt::LeftButton);
        ASSERT_TRUE(esperarQue([&] { return d.cerrado; }, 10000));
        ASSERT_TRUE(d.valor.has_value());
        EXPECT_NEAR(d.valor->posicion()[0], aqui.x, 0.05);
        EXPECT_NEAR(d.valor->posicion()[1], 1.6, 0.02);
        EXPECT_NEAR(d.valor->posicion()[2], aqui.z, 0.05);
        EXPECT_NEAR(d.valor->rumbo(), M_PI / 2, 0.01);
    }
    DialogoAbierto<EntradaRecorrido> d;
    d.abrir([e = *elemento](QWidget* c) { return elegirEntradaRecorrido(c, e); });
    ASSERT_TRUE(esperarQue([&] { return d.cancelar() != nullptr; }));
    QTest::mouseClick(d.cancelar(), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return d.cerrado; }));
    EXPECT_FALSE(d.valor.has_value());
}

// Dos paradas guardadas desde dos sitios, la segunda arrastrada por su asa encima de la primera, un nombre
// cambiado y "Aplicar": la lista en el orden nuevo; y el plano del recorrido las enseña al momento.
TEST(DialogosModelo3DWeb, LasParadasSeGuardanSeReordenanYSeAplican)
{
    const auto elemento = elementoEdificio(u"visor3d/edificio-paradas-dialogo.glb"_s);
    {
        DialogoAbierto<QList<ParadaRecorrido>> d;
        d.abrir([e = *elemento](QWidget* c) { return editarParadasRecorrido(c, e); });
        ASSERT_TRUE(esperarQue([&] { return d.buscar<DialogoParadas3D>() != nullptr; }));
        auto* dialogo = d.buscar<DialogoParadas3D>();
        Recorrido3D* r = dialogo->recorrido();
        EXPECT_TRUE(dialogo->vacia()->isVisible());
        ASSERT_TRUE(esperarQue([&] { return r->cargado() || r->visor()->fallido(); }, plazoCargaModelo3D));
        ASSERT_TRUE(r->cargado());
        ASSERT_TRUE(esperarQue([&] { return !caminante(*r->visor()).vuelo; }, 20000));
        ASSERT_TRUE(sinPlanoEnCurso(*r->visor()));
        QTest::mouseClick(dialogo->boton(), Qt::LeftButton);
        ASSERT_TRUE(esperarQue([&] { return dialogo->paradas().size() == 1; }, 10000));
        andarCon(*r->visor(), Qt::Key_W, [](const Caminante& c) { return c.x < -0.6; });
        const Caminante segunda = parado(*r->visor());
        QTest::mouseClick(dialogo->boton(), Qt::LeftButton);
        ASSERT_TRUE(esperarQue([&] { return dialogo->paradas().size() == 2; }, 10000));
        EXPECT_FALSE(dialogo->vacia()->isVisible());
        ASSERT_EQ(dialogo->filas().size(), 2);
        EXPECT_EQ(dialogo->filas()[0]->nombre()->text(), u"Parada 1"_s);
        EXPECT_EQ(dialogo->filas()[1]->nombre()->text(), u"Parada 2"_s);
        ASSERT_TRUE(
            esperarQue([&] { return estadoPlano(*r->visor()).value(u"pines"_s).toInt() == 2; }, 20000));
        QTest::qWait(400);
        guardarCaptura(d.navegador, u"dialogo-paradas.png"_s);
        // La segunda, por su asa, sobre la primera.
        FilaParada3D* fila2 = dialogo->filas()[1];
        QWidget* asa = fila2->asa();
        const QPoint encima =
            asa->mapFromGlobal(dialogo->filas()[0]->mapToGlobal(dialogo->filas()[0]->rect().center()));
        QTest::mousePress(asa, Qt::LeftButton, {}, asa->rect().center());
        QTest::mouseMove(asa, encima);
        QTest::mouseRelease(asa, Qt::LeftButton, {}, encima);
        ASSERT_EQ(dialogo->filas().size(), 2);
        EXPECT_EQ(dialogo->filas()[0], fila2);
        QLineEdit* nombre = dialogo->filas()[0]->nombre();
        nombre->selectAll();
        QTest::keyClicks(nombre, u"Tabique"_s);
        QTest::mouseClick(d.navegador.findChild<BotonDialogoPrincipal*>(u"aplicar"_s), Qt::LeftButton);
        ASSERT_TRUE(esperarQue([&] { return d.cerrado; }));
        ASSERT_TRUE(d.valor.has_value());
        ASSERT_EQ(d.valor->size(), 2);
        EXPECT_EQ((*d.valor)[0].nombre(), u"Tabique"_s);
        EXPECT_NEAR((*d.valor)[0].postura().posicion()[0], segunda.x, 0.05);
        EXPECT_EQ((*d.valor)[1].nombre(), u"Parada 1"_s);
        EXPECT_NEAR((*d.valor)[1].postura().posicion()[0], 0, 0.05);
        EXPECT_NE((*d.valor)[0].id(), (*d.valor)[1].id());
    }
    DialogoAbierto<QList<ParadaRecorrido>> d;
    d.abrir([e = *elemento](QWidget* c) { return editarParadasRecorrido(c, e); });
    ASSERT_TRUE(esperarQue([&] { return d.cancelar() != nullptr; }));
    QTest::mouseClick(d.cancelar(), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return d.cerrado; }));
    EXPECT_FALSE(d.valor.has_value());
}

// Tres clics sobre el edificio en el diálogo de puntos: tres puntos con su sitio en la superficie y su
// normal, sus tarjetas numeradas; el valor elegido para el segundo le da su nombre y su texto de prueba;
// "Aplicar" devuelve la lista y cancelar, nada.
TEST(DialogosModelo3DWeb, LosPuntosSePonenConClicsSobreElModeloYSeAplican)
{
    const auto elemento = elementoEdificio(u"visor3d/edificio-puntos.glb"_s);
    const auto presion = ReferenciaParametro::deParametro(u"c-1"_s, 7, u"Presión de alta"_s);
    auto elegirFuente = [presion]() -> QCoro::Task<std::optional<ReferenciaParametro>> { co_return presion; };
    auto textoPrueba = [](const ReferenciaParametro& r, std::optional<int>) -> std::optional<QString> {
        return r.nombre() == u"Presión de alta" ? std::optional(u"12,5 bar"_s) : std::nullopt;
    };
    auto elegirIcono = [](std::optional<QString>) -> QCoro::Task<std::optional<QString>> {
        co_return u"bomba"_s;
    };
    {
        DialogoAbierto<QList<PuntoModelo3D>> d;
        d.abrir([&](QWidget* c) {
            return editarPuntosModelo3D(c, elegirFuente, *elemento, textoPrueba, elegirIcono);
        });
        ASSERT_TRUE(esperarQue([&] { return d.buscar<DialogoPuntos3D>() != nullptr; }));
        auto* dialogo = d.buscar<DialogoPuntos3D>();
        EXPECT_TRUE(dialogo->vacia()->isVisible());
        EXPECT_EQ(dialogo->textoPildora(),
                  u"Clic sobre el modelo: añadir punto · Arrastrar: girar · Rueda: acercar"_s);
        auto* visor = qobject_cast<Visor3D*>(dialogo->vista());
        ASSERT_NE(visor, nullptr);
        ASSERT_TRUE(esperarQue([&] { return visor->cargado() || visor->fallido(); }, plazoCargaModelo3D));
        ASSERT_TRUE(visor->cargado());
        QTest::qWait(500);
        QWidget* web = visor->web()->vista()->focusProxy();
        const QPoint c = web->rect().center();
        for (const QPoint& p : {c, c + QPoint(-70, 30), c + QPoint(60, 50)}) {
            const auto antes = dialogo->puntos().size();
            QTest::mouseClick(web, Qt::LeftButton, {}, p);
            ASSERT_TRUE(esperarQue([&] { return dialogo->puntos().size() == antes + 1; }, 10000));
        }
        ASSERT_EQ(dialogo->tarjetas().size(), 3);
        for (int i = 0; i < 3; ++i) {
            const PuntoModelo3D& p = dialogo->puntos()[i];
            EXPECT_EQ(p.etiqueta(), u"Punto "_s + QString::number(i + 1));
            EXPECT_EQ(dialogo->tarjetas()[i]->numero(), i + 1);
            const Vector3& n = p.normal();
            EXPECT_NEAR(std::hypot(n[0], n[1], n[2]), 1, 1e-3);
            // En la caja del edificio (8 × 6,4 × 6 m).
            EXPECT_LE(std::abs(p.posicion()[0]), 4.01);
            EXPECT_LE(std::abs(p.posicion()[2]), 3.01);
            EXPECT_GE(p.posicion()[1], -0.21);
            EXPECT_LE(p.posicion()[1], 6.41);
        }
        EXPECT_EQ(dialogo->seleccionado(), dialogo->puntos()[2].id());
        EXPECT_TRUE(dialogo->tarjetas()[2]->seleccionada());
        // Los tres están en la página, sobre el modelo.
        EXPECT_TRUE(esperarQue(
            [&] { return enPagina(*visor, u"document.querySelectorAll('.hs').length"_s).toInt() == 3; }));
        // El valor del segundo: toma el nombre de la fuente.
        QTest::mouseClick(dialogo->tarjetas()[1]->botonValor(), Qt::LeftButton);
        ASSERT_TRUE(esperarQue([&] { return dialogo->puntos()[1].fuente().has_value(); }));
        EXPECT_EQ(dialogo->puntos()[1].etiqueta(), u"Presión de alta"_s);
        EXPECT_EQ(dialogo->tarjetas()[1]->etiqueta()->text(), u"Presión de alta"_s);
        EXPECT_EQ(dialogo->tarjetas()[1]->textoValor(), u"Presión de alta"_s);
        EXPECT_TRUE(dialogo->tarjetas()[1]->quitarValor()->isVisible());
        EXPECT_FALSE(dialogo->tarjetas()[0]->quitarValor()->isVisible());
        // Un icono para el tercero: su botón enseña el icono vivo, animado, en su estado de muestra.
        EXPECT_FALSE(dialogo->tarjetas()[2]->iconoVivo()->isVisible());
        EXPECT_EQ(dialogo->tarjetas()[2]->textoIcono(), u"Usar un icono"_s);
        QTest::mouseClick(dialogo->tarjetas()[2]->botonIcono(), Qt::LeftButton);
        ASSERT_TRUE(esperarQue([&] { return dialogo->puntos()[2].icono().has_value(); }));
        const PunteroIcono bomba = definicionIcono(u"bomba"_s);
        ASSERT_TRUE(bomba);
        TarjetaPunto3D* conIcono = dialogo->tarjetas()[2];
        EXPECT_EQ(conIcono->textoIcono(), u"Icono: "_s + bomba->nombre());
        EXPECT_TRUE(conIcono->iconoVivo()->isVisible());
        EXPECT_EQ(conIcono->iconoVivo()->variante(), &varianteMuestra(*bomba));
        EXPECT_TRUE(conIcono->iconoVivo()->animado());
        EXPECT_EQ(conIcono->iconoVivo()->size(), QSize(18, 18));
        EXPECT_TRUE(conIcono->quitarIcono()->isVisible());
        EXPECT_FALSE(dialogo->tarjetas()[0]->iconoVivo()->isVisible());
        // La página enseña el nombre y el valor de prueba del segundo y el icono del tercero.
        const auto enPunto = [&](int i, const QString& que) {
            return enPagina(*visor,
                            u"(function(){ var b = document.querySelector('[slot=\"hotspot-"_s +
                                dialogo->puntos()[i].id() + u"\"] "_s + que +
                                u"'); return b ? b.textContent + '|' + b.childElementCount : ''; })()"_s)
                .toString();
        };
        EXPECT_TRUE(esperarQue([&] { return enPunto(1, u".et"_s) == u"Presión de alta12,5 bar|2"_s; }))
            << enPunto(1, u".et"_s).toStdString();
        EXPECT_TRUE(esperarQue([&] { return enPunto(2, u".ic"_s) == u"|1"_s; }))
            << enPunto(2, u".ic"_s).toStdString();
        QTest::qWait(600);
        guardarCaptura(d.navegador, u"dialogo-puntos.png"_s);
        // Mover el primero: la píldora lo dice; otro clic en el modelo lo lleva sin añadir.
        QTest::mouseClick(dialogo->tarjetas()[0]->mover(), Qt::LeftButton);
        EXPECT_EQ(dialogo->textoPildora(), u"Haz clic donde quieras llevar el punto"_s);
        const Vector3 antes = dialogo->puntos()[0].posicion();
        QTest::mouseClick(web, Qt::LeftButton, {}, c + QPoint(-20, -40));
        ASSERT_TRUE(esperarQue([&] { return dialogo->puntos()[0].posicion() != antes; }, 10000));
        EXPECT_EQ(dialogo->puntos().size(), 3);
        EXPECT_FALSE(dialogo->moviendo().has_value());
        QTest::mouseClick(d.navegador.findChild<BotonDialogoPrincipal*>(u"aplicar"_s), Qt::LeftButton);
        ASSERT_TRUE(esperarQue([&] { return d.cerrado; }));
        ASSERT_TRUE(d.valor.has_value());
        ASSERT_EQ(d.valor->size(), 3);
        EXPECT_EQ((*d.valor)[1].fuente(), presion);
        ASSERT_TRUE((*d.valor)[2].icono().has_value());
        EXPECT_EQ((*d.valor)[2].icono()->icono(), u"bomba"_s);
    }
    DialogoAbierto<QList<PuntoModelo3D>> d;
    d.abrir([&](QWidget* c) { return editarPuntosModelo3D(c, elegirFuente, *elemento, textoPrueba); });
    ASSERT_TRUE(esperarQue([&] { return d.cancelar() != nullptr; }));
    QTest::mouseClick(d.cancelar(), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return d.cerrado; }));
    EXPECT_FALSE(d.valor.has_value());
}

// "Elegir pieza" sobre el edificio: la lista con sus materiales y el buscador; un clic en el modelo elige
// una pieza y la resalta; en el recorrido sigue elegida, una fila elige otra y un clic delante, la que haya
// allí; de vuelta a girar sigue resaltada; "Elegir" da su nombre y cancelar, nada.
TEST(DialogosModelo3DWeb, LaPiezaSeEligeConUnClicOEnLaListaYSigueAlCambiarDeModo)
{
    const auto elemento = elementoEdificio(u"visor3d/edificio-pieza.glb"_s);
    const QSet<QString> materiales{u"suelo"_s, u"muro"_s, u"puerta"_s, u"escalera"_s, u"cubierta"_s};
    const auto nombresFilas = [](DialogoPieza3D* d) {
        QStringList r;
        for (FilaPieza3D* f : d->filas())
            r.append(f->text());
        return r;
    };
    const auto filaDe = [](DialogoPieza3D* d, const QString& nombre) -> FilaPieza3D* {
        for (FilaPieza3D* f : d->filas())
            if (f->text() == nombre)
                return f;
        return nullptr;
    };
    {
        DialogoAbierto<QString> d;
        d.abrir([url = elemento->url()](QWidget* c) { return elegirPieza3D(c, url); });
        ASSERT_TRUE(esperarQue([&] { return d.buscar<DialogoPieza3D>() != nullptr; }));
        auto* dialogo = d.buscar<DialogoPieza3D>();
        auto* elegir = d.navegador.findChild<BotonDialogoPrincipal*>(u"elegir"_s);
        ASSERT_NE(elegir, nullptr);
        EXPECT_FALSE(elegir->isEnabled());
        EXPECT_EQ(dialogo->height(), DialogosModelo3D::altoVisor(d.navegador.window()->height()));
        auto* visor = qobject_cast<Visor3D*>(dialogo->vista());
        ASSERT_NE(visor, nullptr);
        EXPECT_TRUE(visor->opciones().elegirPieza);
        EXPECT_FALSE(visor->opciones().colocar);
        if (!dialogo->piezas())
            EXPECT_TRUE(dialogo->cargando()->isVisible());
        ASSERT_TRUE(esperarQue([&] { return visor->cargado() || visor->fallido(); }, plazoCargaModelo3D));
        ASSERT_TRUE(visor->cargado());
        ASSERT_TRUE(esperarQue([&] { return dialogo->piezas().has_value(); }, 20000));
        EXPECT_EQ(QSet<QString>(dialogo->piezas()->begin(), dialogo->piezas()->end()), materiales);
        EXPECT_FALSE(dialogo->cargando()->isVisible());
        EXPECT_FALSE(dialogo->sinPiezas()->isVisible());
        EXPECT_EQ(nombresFilas(dialogo), *dialogo->piezas());
        // El buscador filtra con cada tecla; sin coincidencias la lista queda vacía.
        QTest::keyClicks(dialogo->buscador(), u" MUR"_s);
        EXPECT_EQ(nombresFilas(dialogo), QStringList{u"muro"_s});
        QTest::keyClicks(dialogo->buscador(), u"x"_s);
        EXPECT_TRUE(dialogo->filas().isEmpty());
        EXPECT_FALSE(dialogo->sinPiezas()->isVisible());
        dialogo->buscador()->clear();
        EXPECT_EQ(nombresFilas(dialogo), *dialogo->piezas());
        // Un clic sobre el modelo elige lo que hay debajo y lo resalta.
        QTest::qWait(500);
        QWidget* web = visor->web()->vista()->focusProxy();
        QTest::mouseClick(web, Qt::LeftButton, {}, web->rect().center());
        ASSERT_TRUE(esperarQue([&] { return dialogo->elegida().has_value(); }, 10000));
        const QString primera = *dialogo->elegida();
        EXPECT_TRUE(materiales.contains(primera)) << primera.toStdString();
        EXPECT_TRUE(elegir->isEnabled());
        EXPECT_EQ(visor->opciones().resaltar, primera);
        ASSERT_NE(filaDe(dialogo, primera), nullptr);
        EXPECT_TRUE(filaDe(dialogo, primera)->elegida());
        for (FilaPieza3D* f : dialogo->filas())
            EXPECT_EQ(f->elegida(), f->text() == primera);
        // A recorrer: la misma pieza, sin botón de salir.
        SelectorModoVisor3D* selector = dialogo->selector();
        QTest::mouseClick(selector, Qt::LeftButton, {}, selector->opcion(true).center().toPoint());
        ASSERT_TRUE(dialogo->modoRecorrido());
        auto* r = qobject_cast<Recorrido3D*>(dialogo->vista());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->visor()->opciones().resaltar, primera);
        EXPECT_TRUE(r->visor()->opciones().elegirPieza);
        EXPECT_EQ(r->botonSalir(), nullptr);
        ASSERT_TRUE(esperarQue([&] { return r->cargado() || r->visor()->fallido(); }, plazoCargaModelo3D));
        ASSERT_TRUE(r->cargado());
        ASSERT_TRUE(esperarQue([&] { return !caminante(*r->visor()).vuelo; }, 20000));
        ASSERT_TRUE(sinPlanoEnCurso(*r->visor()));
        // Una fila elige otra: la cubierta, que desde dentro no se tiene delante.
        const QString otra = primera == u"cubierta" ? u"escalera"_s : u"cubierta"_s;
        ASSERT_NE(filaDe(dialogo, otra), nullptr);
        QTest::mouseClick(filaDe(dialogo, otra), Qt::LeftButton);
        EXPECT_EQ(dialogo->elegida(), otra);
        EXPECT_EQ(r->visor()->opciones().resaltar, otra);
        EXPECT_TRUE(filaDe(dialogo, otra)->elegida());
        // Un clic delante elige la pieza que se ve allí.
        QWidget* webRecorrido = r->visor()->web()->vista()->focusProxy();
        QTest::mouseClick(webRecorrido, Qt::LeftButton, {}, webRecorrido->rect().center() - QPoint(0, 40));
        ASSERT_TRUE(esperarQue([&] { return dialogo->elegida() != otra; }, 10000));
        const QString delante = *dialogo->elegida();
        EXPECT_TRUE(materiales.contains(delante)) << delante.toStdString();
        EXPECT_EQ(r->visor()->opciones().resaltar, delante);
        // De vuelta a girar, sigue elegida y resaltada.
        QTest::mouseClick(selector, Qt::LeftButton, {}, selector->opcion(false).center().toPoint());
        auto* otraVez = qobject_cast<Visor3D*>(dialogo->vista());
        ASSERT_NE(otraVez, nullptr);
        EXPECT_EQ(otraVez->opciones().resaltar, delante);
        QTest::mouseClick(elegir, Qt::LeftButton);
        ASSERT_TRUE(esperarQue([&] { return d.cerrado; }));
        EXPECT_EQ(d.valor, delante);
    }
    DialogoAbierto<QString> d;
    d.abrir([url = elemento->url()](QWidget* c) { return elegirPieza3D(c, url); });
    ASSERT_TRUE(esperarQue([&] { return d.cancelar() != nullptr; }));
    QTest::mouseClick(d.cancelar(), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return d.cerrado; }));
    EXPECT_FALSE(d.valor.has_value());
}

// El acimut, la inclinación y la distancia de una órbita de la página ("0.5rad 1.2rad 14m").
std::array<double, 3> orbita(const QString& texto)
{
    const QStringList p = texto.split(u' ', Qt::SkipEmptyParts);
    std::array<double, 3> r{NAN, NAN, NAN};
    for (int i = 0; i < 3 && i < p.size(); ++i)
        r[i] = QString(p[i]).remove(u"rad"_s).remove(u"m"_s).toDouble();
    return r;
}

// El mismo acimut y la misma inclinación (la distancia la ajusta la página al tamaño del modelo).
bool cercaOrbita(const QString& a, const QString& b)
{
    const auto x = orbita(a), y = orbita(b);
    return std::abs(x[0] - y[0]) < 0.03 && std::abs(x[1] - y[1]) < 0.03;
}

// "Vistas de cámara" sobre el edificio: guardar antes de cargar no hace nada; las vistas se guardan de la
// cámara con su número, borrar la segunda hace que la siguiente vuelva a ser la 3, la estrella marca la de
// inicio y borrarla la quita, una fila arrastrada por su asa cambia de sitio, "Ver" lleva la cámara allí y
// "Aplicar" da la lista y la de inicio; cancelar, nada.
TEST(DialogosModelo3DWeb, LasVistasSeGuardanDeLaCamaraSeOrdenanYLaEstrellaMarcaLaInicial)
{
    const auto elemento = elementoEdificio(u"visor3d/edificio-vistas.glb"_s);
    {
        DialogoAbierto<VistasEditadas3D> d;
        d.abrir([e = *elemento](QWidget* c) { return editarVistas3D(c, e); });
        ASSERT_TRUE(esperarQue([&] { return d.buscar<DialogoVistas3D>() != nullptr; }));
        auto* dialogo = d.buscar<DialogoVistas3D>();
        EXPECT_TRUE(dialogo->vacia()->isVisible());
        EXPECT_FALSE(dialogo->visor()->opciones().vistaInicio.has_value());
        dialogo->boton()->click();
        ASSERT_TRUE(esperarQue([&] { return !dialogo->ocupado(); }, 10000));
        EXPECT_TRUE(dialogo->boton()->isEnabled());
        EXPECT_TRUE(dialogo->vistas().vistas.isEmpty());
        ASSERT_TRUE(esperarQue([&] { return dialogo->visor()->cargado() || dialogo->visor()->fallido(); },
                               plazoCargaModelo3D));
        ASSERT_TRUE(dialogo->visor()->cargado());
        const auto guardar = [&](qsizetype cuantas) {
            QTest::mouseClick(dialogo->boton(), Qt::LeftButton);
            return esperarQue([&] { return dialogo->vistas().vistas.size() == cuantas; }, 10000);
        };
        ASSERT_TRUE(guardar(1));
        const VistaCamara primera = dialogo->vistas().vistas[0];
        // Otra cámara, y dos vistas desde allí.
        const QString otraOrbita = u"1.2rad 1.1rad 15m"_s;
        dialogo->controlador()->irA(VistaCamara(u"x"_s, u"x"_s, otraOrbita, u"0m 1.5m 0m"_s, u"40deg"_s));
        ASSERT_TRUE(esperarQue(
            [&] {
                const auto v = esperar(dialogo->controlador()->capturar());
                return v && cercaOrbita(v->orbita(), otraOrbita);
            },
            20000));
        ASSERT_TRUE(guardar(2));
        ASSERT_TRUE(guardar(3));
        EXPECT_FALSE(dialogo->vacia()->isVisible());
        ASSERT_EQ(dialogo->filas().size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dialogo->filas()[i]->nombre()->text(), u"Vista "_s + QString::number(i + 1));
        EXPECT_TRUE(cercaOrbita(dialogo->vistas().vistas[1].orbita(), otraOrbita))
            << dialogo->vistas().vistas[1].orbita().toStdString();
        // Borrar la segunda: la siguiente se llama otra vez "Vista 3".
        QTest::mouseClick(dialogo->filas()[1]->borrar(), Qt::LeftButton);
        ASSERT_EQ(dialogo->filas().size(), 2);
        EXPECT_EQ(dialogo->filas()[1]->nombre()->text(), u"Vista 3"_s);
        ASSERT_TRUE(guardar(3));
        EXPECT_EQ(dialogo->filas()[2]->nombre()->text(), u"Vista 3"_s);
        // La estrella de la segunda fila la hace la de inicio.
        FilaVista3D* tercera = dialogo->filas()[1];
        QTest::mouseClick(tercera->estrella(), Qt::LeftButton);
        EXPECT_EQ(dialogo->vistas().inicial, tercera->id());
        EXPECT_TRUE(tercera->inicial());
        EXPECT_EQ(tercera->estrella()->toolTip(), u"Es la vista inicial"_s);
        EXPECT_EQ(dialogo->filas()[0]->estrella()->toolTip(), u"Usar como vista inicial"_s);
        QTest::qWait(400);
        guardarCaptura(d.navegador, u"dialogo-vistas.png"_s);
        // La última, por su asa, encima de la primera.
        FilaVista3D* ultima = dialogo->filas()[2];
        QWidget* asa = ultima->asa();
        const QPoint encima =
            asa->mapFromGlobal(dialogo->filas()[0]->mapToGlobal(dialogo->filas()[0]->rect().center()));
        QTest::mousePress(asa, Qt::LeftButton, {}, asa->rect().center());
        QTest::mouseMove(asa, encima);
        QTest::mouseRelease(asa, Qt::LeftButton, {}, encima);
        ASSERT_EQ(dialogo->filas().size(), 3);
        EXPECT_EQ(dialogo->filas()[0], ultima);
        QLineEdit* nombre = ultima->nombre();
        nombre->selectAll();
        QTest::keyClicks(nombre, u"Entrada"_s);
        // "Ver" en la primera guardada lleva la cámara a ella.
        FilaVista3D* filaPrimera = dialogo->filas()[1];
        ASSERT_EQ(filaPrimera->id(), primera.id());
        QTest::mouseClick(filaPrimera->ver(), Qt::LeftButton);
        ASSERT_TRUE(esperarQue(
            [&] {
                const auto v = esperar(dialogo->controlador()->capturar());
                return v && cercaOrbita(v->orbita(), primera.orbita());
            },
            20000));
        // Borrar la de inicio la quita; la estrella de la primera guardada la pone en ella.
        QTest::mouseClick(tercera->borrar(), Qt::LeftButton);
        EXPECT_FALSE(dialogo->vistas().inicial.has_value());
        QTest::mouseClick(filaPrimera->estrella(), Qt::LeftButton);
        QTest::mouseClick(d.navegador.findChild<BotonDialogoPrincipal*>(u"aplicar"_s), Qt::LeftButton);
        ASSERT_TRUE(esperarQue([&] { return d.cerrado; }));
        ASSERT_TRUE(d.valor.has_value());
        ASSERT_EQ(d.valor->vistas.size(), 2);
        EXPECT_EQ(d.valor->vistas[0].nombre(), u"Entrada"_s);
        EXPECT_TRUE(cercaOrbita(d.valor->vistas[0].orbita(), otraOrbita));
        EXPECT_EQ(d.valor->vistas[1].id(), primera.id());
        EXPECT_EQ(d.valor->vistas[1].nombre(), u"Vista 1"_s);
        EXPECT_EQ(d.valor->inicial, primera.id());
    }
    DialogoAbierto<VistasEditadas3D> d;
    d.abrir([e = *elemento](QWidget* c) { return editarVistas3D(c, e); });
    ASSERT_TRUE(esperarQue([&] { return d.cancelar() != nullptr; }));
    QTest::mouseClick(d.cancelar(), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return d.cerrado; }));
    EXPECT_FALSE(d.valor.has_value());
}

// ---- Las filas de un modelo 3D en el panel, con los diálogos de verdad ----

// El panel de un modelo (el edificio de prueba) sobre un controlador de verdad, como página de un navegador:
// sus filas abren los diálogos que miran el modelo sobre él. La fuente de una pieza la contesta la prueba.
class SeccionModelo3DWeb : public ApoyoPanel::ConCajaTemporal
{
protected:
    void montar(const QString& ruta)
    {
        soloLocal();
        const std::string modelo = R"({"id":"M","tipo":"modelo3d",)" + ApoyoEdicion::marco(0, 0, 300, 300) +
                                   R"(,"url":")" + subirModelo({u"edificio"_s}, ruta).toStdString() +
                                   R"(","recorrible":true,"sombreado":false})";
        c = std::make_unique<EditorDiagramaController>(
            ApoyoEdicion::leer(ApoyoEdicion::documento(ApoyoEdicion::pantalla("p1", "Sala", modelo))));
        c->seleccionar(u"M"_s);
        AccionesPanelPropiedades acciones;
        acciones.elegirVistaInicial3D = [this](Elemento3D e) { return elegirVistaInicial3D(panel, e); };
        acciones.elegirEntradaRecorrido = [this](Elemento3D e) { return elegirEntradaRecorrido(panel, e); };
        acciones.editarParadasRecorrido = [this](Elemento3D e) { return editarParadasRecorrido(panel, e); };
        acciones.editarPuntosModelo3D = [this](Elemento3D e, Propiedades::TextoPrueba3D t) {
            return editarPuntosModelo3D(panel, fuentePunto(), std::move(e), std::move(t));
        };
        acciones.elegirPieza3D = [this](QString url) { return elegirPieza3D(panel, std::move(url)); };
        acciones.editarVistas3D = [this](Elemento3D e) { return editarVistas3D(panel, e); };
        acciones.elegirFuente = [this]() -> QCoro::Task<std::optional<ReferenciaParametro>> {
            ++fuentesPedidas;
            co_return impulsion;
        };
        panel = new PanelPropiedades(c.get(), std::move(acciones));
        navegador.empujar(panel);
        // Pequeña, como la de los diálogos solos (DialogoAbierto).
        UtilWidgets::mostrar(&navegador, QSize(900, 640));
        ASSERT_TRUE(esperarQue([&] { return caja(u"modelo3d_archivo"_s) != nullptr; }));
    }
    static ElegirFuentePunto3D fuentePunto()
    {
        return []() -> QCoro::Task<std::optional<ReferenciaParametro>> { co_return std::nullopt; };
    }
    template <class W = QWidget> W* fila(const QString& clave)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ApoyoPanel::fila<W>(panel->lista(), clave);
    }
    Propiedades::CajaModelo3D* caja(const QString& clave) { return fila<Propiedades::CajaModelo3D>(clave); }
    std::shared_ptr<const Elemento3D> m()
    {
        return std::dynamic_pointer_cast<const Elemento3D>(ApoyoEdicion::buscar(c->pantalla(), u"M"_s));
    }
    // El diálogo de esa clase que se ve (uno cerrado puede quedar aún por borrar).
    template <class D> D* visible()
    {
        for (D* d : navegador.findChildren<D*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
    template <class D> D* abierto()
    {
        D* d = nullptr;
        EXPECT_TRUE(esperarQue([&] { return (d = visible<D>()) != nullptr; }));
        return d;
    }
    // El diálogo abierto de esa clase se cancela: se cierra y nada cambia en el modelo ni en el historial.
    template <class D> void cancelarSinCambios(const std::function<void()>& abrir)
    {
        const auto antes = m();
        const qsizetype pasos = c->pasosDeshacer();
        abrir();
        ASSERT_TRUE(abierto<D>());
        BotonDialogoSecundario* cancelar = nullptr;
        ASSERT_TRUE(esperarQue([&] {
            for (auto* b : navegador.findChildren<BotonDialogoSecundario*>(u"cancelar"_s))
                if (b->isVisible())
                    cancelar = b;
            return cancelar != nullptr;
        }));
        QTest::mouseClick(cancelar, Qt::LeftButton);
        // Cerrado del todo (sin la ruta del diálogo encima): quien lo abrió ya tiene su respuesta.
        ASSERT_TRUE(esperarQue([&] { return visible<D>() == nullptr && !navegador.puedeSacar(); }));
        UtilWidgets::procesar();
        EXPECT_EQ(m(), antes);
        EXPECT_EQ(c->pasosDeshacer(), pasos);
    }
    void pulsar(QWidget* w)
    {
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->isEnabled());
        QTest::mouseClick(w, Qt::LeftButton);
    }
    // El modelo de la vista de un diálogo, ya cargado, y un clic en su centro.
    void clicEnElModelo(QWidget* vista)
    {
        auto* visor = qobject_cast<Visor3D*>(vista);
        ASSERT_NE(visor, nullptr);
        ASSERT_TRUE(esperarQue([&] { return visor->cargado() || visor->fallido(); }, plazoCargaModelo3D));
        ASSERT_TRUE(visor->cargado());
        QTest::qWait(500);
        QWidget* web = visor->web()->vista()->focusProxy();
        QTest::mouseClick(web, Qt::LeftButton, {}, web->rect().center());
    }
    // El recorrido de un diálogo, ya cargado y con el caminante en el suelo.
    void enElSuelo(Recorrido3D* r)
    {
        ASSERT_TRUE(esperarQue([&] { return r->cargado() || r->visor()->fallido(); }, plazoCargaModelo3D));
        ASSERT_TRUE(r->cargado());
        ASSERT_TRUE(esperarQue([&] { return !caminante(*r->visor()).vuelo; }, 20000));
    }
    BotonDialogoPrincipal* principal(const QString& nombre)
    {
        for (auto* b : navegador.findChildren<BotonDialogoPrincipal*>(nombre))
            if (b->isVisible())
                return b;
        return nullptr;
    }

    const ReferenciaParametro impulsion = ReferenciaParametro::deParametro(u"u1"_s, 4, u"Impulsión"_s);
    // El controlador vive más que el navegador, que se lleva el panel.
    std::unique_ptr<EditorDiagramaController> c;
    Navegador navegador;
    PanelPropiedades* panel = nullptr;
    int fuentesPedidas = 0;
};

// "Colocar puntos" abre el diálogo sobre el edificio: cancelado, nada; un clic en el modelo y "Aplicar", el
// punto con su sitio y su normal en el elemento, en un paso, y el resumen del panel lo cuenta.
TEST_F(SeccionModelo3DWeb, UnPuntoPuestoConUnClicLlegaAlElementoEnUnPaso)
{
    montar(u"visor3d/seccion-puntos.glb"_s);
    const auto colocar = [&] { pulsar(fila(u"puntos3d_editar_Colocar puntos"_s)); };
    ASSERT_NO_FATAL_FAILURE(cancelarSinCambios<DialogoPuntos3D>(colocar));
    const qsizetype pasos = c->pasosDeshacer();
    colocar();
    auto* dialogo = abierto<DialogoPuntos3D>();
    ASSERT_TRUE(dialogo);
    ASSERT_NO_FATAL_FAILURE(clicEnElModelo(dialogo->vista()));
    ASSERT_TRUE(esperarQue([&] { return dialogo->puntos().size() == 1; }, 10000));
    const PuntoModelo3D puesto = dialogo->puntos()[0];
    QTest::mouseClick(principal(u"aplicar"_s), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return visible<DialogoPuntos3D>() == nullptr; }));
    ASSERT_EQ(m()->puntos().size(), 1);
    EXPECT_EQ(m()->puntos()[0].id(), puesto.id());
    EXPECT_EQ(m()->puntos()[0].posicion(), puesto.posicion());
    EXPECT_EQ(m()->puntos()[0].normal(), puesto.normal());
    const Vector3& n = m()->puntos()[0].normal();
    EXPECT_NEAR(std::hypot(n[0], n[1], n[2]), 1, 1e-3);
    EXPECT_EQ(m()->puntos()[0].etiqueta(), u"Punto 1"_s);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    ASSERT_TRUE(esperarQue([&] {
        auto* r = fila<QLabel>(u"puntos3d_resumen"_s);
        return r && r->text() == u"1 punto: Punto 1"_s;
    }));
    EXPECT_NE(fila(u"puntos3d_editar_Editar puntos"_s), nullptr);
}

// "Elegir pieza": cancelado, ni se pregunta la fuente ni cambia nada; un clic en el edificio y "Elegir", la
// pieza con su fuente, coloreada por su regla, en un paso.
TEST_F(SeccionModelo3DWeb, UnaPiezaElegidaEnElModeloSeAnadeColoreada)
{
    montar(u"visor3d/seccion-pieza.glb"_s);
    const auto anadir = [&] { pulsar(fila(u"piezas3d_anadir_Elegir pieza"_s)); };
    ASSERT_NO_FATAL_FAILURE(cancelarSinCambios<DialogoPieza3D>(anadir));
    EXPECT_EQ(fuentesPedidas, 0);
    const qsizetype pasos = c->pasosDeshacer();
    anadir();
    auto* dialogo = abierto<DialogoPieza3D>();
    ASSERT_TRUE(dialogo);
    ASSERT_NO_FATAL_FAILURE(clicEnElModelo(dialogo->vista()));
    ASSERT_TRUE(esperarQue([&] { return dialogo->elegida().has_value(); }, 10000));
    const QString elegida = *dialogo->elegida();
    QTest::mouseClick(principal(u"elegir"_s), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return !m()->piezas().isEmpty(); }));
    EXPECT_EQ(fuentesPedidas, 1);
    ASSERT_EQ(m()->piezas().size(), 1);
    const VinculoSvg& pieza = m()->piezas()[0];
    EXPECT_EQ(pieza.idSvg(), elegida);
    EXPECT_EQ(pieza.modo(), ModoVinculoSvg::color);
    ASSERT_TRUE(pieza.fuente());
    EXPECT_EQ(pieza.fuente()->clave(), impulsion.clave());
    ASSERT_EQ(pieza.reglas().size(), 1);
    EXPECT_EQ(pieza.reglas()[0].color(), 0xFFBE2918u);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    ASSERT_TRUE(esperarQue([&] { return fila<Propiedades::TarjetaVinculo>(u"pieza_M_0"_s) != nullptr; }));
    EXPECT_EQ(fila<Propiedades::TarjetaVinculo>(u"pieza_M_0"_s)->id()->toolTip(), elegida);
}

// La vista de inicio, la entrada y las paradas desde sus filas: cada diálogo cancelado no cambia nada; la
// vista tomada de la cámara, la entrada de la postura del caminante y dos paradas guardadas llegan al modelo,
// un paso cada una, con sus textos en el panel (la visita sale con la segunda parada).
TEST_F(SeccionModelo3DWeb, LaVistaDeInicioLaEntradaYLasParadasDesdeSusFilas)
{
    montar(u"visor3d/seccion-recorrido.glb"_s);
    const auto boton = [&](const QString& clave) {
        return [this, clave] {
            auto* b = caja(clave);
            ASSERT_NE(b, nullptr) << clave.toStdString();
            pulsar(b->boton());
        };
    };
    ASSERT_NO_FATAL_FAILURE(cancelarSinCambios<DialogoVistaInicial3D>(boton(u"modelo3d_vista"_s)));
    ASSERT_NO_FATAL_FAILURE(cancelarSinCambios<DialogoEntrada3D>(boton(u"modelo3d_entrada"_s)));
    ASSERT_NO_FATAL_FAILURE(cancelarSinCambios<DialogoParadas3D>(boton(u"modelo3d_paradas"_s)));
    const qsizetype pasos = c->pasosDeshacer();

    boton(u"modelo3d_vista"_s)();
    auto* vista = abierto<DialogoVistaInicial3D>();
    ASSERT_TRUE(vista);
    ASSERT_TRUE(esperarQue([&] { return vista->visor()->cargado() || vista->visor()->fallido(); },
                           plazoCargaModelo3D));
    ASSERT_TRUE(vista->visor()->cargado());
    QTest::mouseClick(vista->boton(), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return m()->encuadre().has_value(); }, 10000));
    EXPECT_FALSE(m()->encuadre()->orbita().isEmpty());
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    ASSERT_TRUE(esperarQue([&] { return caja(u"modelo3d_vista"_s)->texto() == u"Vista inicial elegida"; }));

    boton(u"modelo3d_entrada"_s)();
    auto* entrada = abierto<DialogoEntrada3D>();
    ASSERT_TRUE(entrada);
    Recorrido3D* r = entrada->recorrido();
    ASSERT_NO_FATAL_FAILURE(enElSuelo(r));
    const Caminante aqui = parado(*r->visor());
    QTest::mouseClick(entrada->boton(), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return m()->entrada().has_value(); }, 10000));
    EXPECT_NEAR(m()->entrada()->posicion()[0], aqui.x, 0.05);
    EXPECT_NEAR(m()->entrada()->posicion()[2], aqui.z, 0.05);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 2);
    ASSERT_TRUE(esperarQue([&] { return caja(u"modelo3d_entrada"_s)->texto() == u"Entrada elegida"; }));

    boton(u"modelo3d_paradas"_s)();
    auto* paradas = abierto<DialogoParadas3D>();
    ASSERT_TRUE(paradas);
    Recorrido3D* rp = paradas->recorrido();
    ASSERT_NO_FATAL_FAILURE(enElSuelo(rp));
    ASSERT_TRUE(sinPlanoEnCurso(*rp->visor()));
    QTest::mouseClick(paradas->boton(), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return paradas->paradas().size() == 1; }, 10000));
    andarCon(*rp->visor(), Qt::Key_W, [](const Caminante& cam) { return cam.x < -0.6; });
    QTest::mouseClick(paradas->boton(), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return paradas->paradas().size() == 2; }, 10000));
    const QList<ParadaRecorrido> guardadas = paradas->paradas();
    QTest::mouseClick(principal(u"aplicar"_s), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return m()->paradas().size() == 2; }));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(m()->paradas()[i].id(), guardadas[i].id());
        EXPECT_EQ(m()->paradas()[i].nombre(), guardadas[i].nombre());
        EXPECT_EQ(m()->paradas()[i].postura(), guardadas[i].postura());
    }
    EXPECT_EQ(c->pasosDeshacer(), pasos + 3);
    ASSERT_TRUE(esperarQue([&] { return caja(u"modelo3d_paradas"_s)->texto() == u"2 paradas"; }));
    EXPECT_TRUE(esperarQue([&] { return fila(u"modelo3d_visita"_s) != nullptr; }));
}

// Un texto de la configuración con "</script>" no cierra el guion de la configuración.
TEST(Recorrido3DPagina, LaConfiguracionNoCierraSuGuion)
{
    const QString html = paginaRecorrido3D(false, std::nullopt, false, std::nullopt, std::nullopt, true, true,
                                           u"https://x.test/a</script><script>alert(1)</script>.glb"_s);
    const qsizetype cfg = html.indexOf(u"window.CFG = "_s);
    ASSERT_GE(cfg, 0);
    const qsizetype fin = html.indexOf(u"</script>"_s, cfg);
    const QString guion = html.mid(cfg, fin - cfg);
    EXPECT_FALSE(guion.contains(u'<'));
    const QJsonDocument d = QJsonDocument::fromJson(guion.mid(13, guion.lastIndexOf(u';') - 13).toUtf8());
    EXPECT_EQ(d.object().value(u"url"_s).toString(),
              u"https://x.test/a</script><script>alert(1)</script>.glb"_s);
    EXPECT_FALSE(d.object().value(u"rhino"_s).toBool());
}

} // namespace
