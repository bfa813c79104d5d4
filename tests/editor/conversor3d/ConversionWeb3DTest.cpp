// La conversión en página web de verdad, bajo Xvfb: el servidor local con su clave, la página con las
// bibliotecas que viajan con la aplicación y la vista web de Qt WebEngine. Los modelos los hace
// modelos_web.mjs y los resultados se abren con glTF-Transform en Node.

#include "Esperar.h"
#include "UtilWidgets.h"

#include "Editor/Conversor3D/ConversionWeb.h"
#include "Editor/Conversor3D/DialogoConversion3D.h"
#include "Editor/Conversor3D/DialogoSeparar3D.h"
#include "Editor/Conversor3D/PaginaConversion3D.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Plataforma/Activos.h"
#include "Plataforma/Conversor3D/ServidorConversion3D.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Conversor3D;

namespace {

// Si este proceso corre casos que abren la página: todos (sin filtro, o al listarlos) o los que pide un
// filtro con "Web" en el nombre. Con los sanitizadores cada caso corre en su proceso con su filtro.
bool conPaginaWeb()
{
    static const bool con = [] {
        QFile linea(u"/proc/self/cmdline"_s);
        if (!linea.open(QIODevice::ReadOnly))
            return true;
        for (const QByteArray& arg : linea.readAll().split('\0'))
            if (arg.startsWith("--gtest_filter="))
                return arg.contains("Web");
        return true;
    }();
    return con;
}

// WebGL bajo Xvfb necesita la plataforma xcb y, en los procesos que abren la página, la integración de GL de
// xcb (la construcción con sanitizadores la quita a todas las pruebas; sin ella, Qt se cae al volcar la
// ventana de una vista con WebGL).
const bool banderasWeb = [] {
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    if (conPaginaWeb())
        qunsetenv("QT_XCB_GL_INTEGRATION");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// Con la GL de xcb, el controlador de Mesa que el proceso carga y descarga deja al salir memoria reservada
// desde un módulo que ya no está (ninguna supresión puede nombrarlo): en esos procesos LeakSanitizer no mira
// las fugas al salir; en los de los demás casos de este ejecutable, sí.
extern "C" int __lsan_is_turned_off()
{
    return conPaginaWeb() ? 1 : 0;
}
#endif

namespace {

QTemporaryDir& carpeta()
{
    static QTemporaryDir c;
    return c;
}

// Corre modelos_web.mjs; da su salida.
QByteArray node(const QStringList& argumentos)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(u"NODE_PATH"_s, QStringLiteral(VELMORA_NODE_3D));
    e.insert(u"VELMORA_WEB"_s, Activos::ruta(u"web"_s));
    p.setProcessEnvironment(e);
    p.start(u"node"_s, QStringList{QStringLiteral(VELMORA_MODELOS_WEB)} + argumentos);
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

QString modelo(const QString& nombre, const QStringList& argumentos)
{
    const QString ruta = carpeta().filePath(nombre);
    if (!QFileInfo::exists(ruta))
        node(argumentos + QStringList{ruta});
    return ruta;
}

QJsonObject leerGlb(const QByteArray& glb)
{
    const QString ruta = carpeta().filePath(u"resultado.glb"_s);
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(glb);
    f.close();
    return QJsonDocument::fromJson(node({u"leer"_s, ruta})).object();
}

QStringList textos(const QJsonValue& v)
{
    QStringList r;
    for (const QJsonValue& x : v.toArray())
        r.append(x.toString());
    return r;
}

// Una conversión dentro de una ventana visible, como la lleva el diálogo.
struct Corrida
{
    QWidget ventana;
    QList<FaseConversion> fases;
    std::unique_ptr<ConversionWeb> trabajo;
    std::optional<ResultadoConversion> resultado;
    std::optional<QCoro::Task<>> espera;

    Corrida(const QString& entrada, CalidadConversion calidad, bool es3dm, int nivel,
            const QString& bibliotecas = {})
    {
        trabajo = std::make_unique<ConversionWeb>([this](FaseConversion f) { fases.append(f); }, calidad,
                                                  es3dm, nivel, entrada);
        if (!bibliotecas.isEmpty())
            trabajo->servidor()->fijarBibliotecas(bibliotecas);
        ventana.resize(120, 80);
        ventana.show();
        QCoro::waitFor(trabajo->iniciar());
        if (QWidget* v = trabajo->vista()) {
            v->setParent(&ventana);
            v->setGeometry(0, 0, 2, 2);
            v->show();
        }
    }
    ~Corrida() { QCoro::waitFor(trabajo->cerrar()); }

    ResultadoConversion esperarResultado()
    {
        espera.emplace(EsperarInterno::guardar(trabajo->resultado(), &resultado));
        EXPECT_TRUE(esperarQue([&] { return resultado.has_value(); }, 180000));
        return resultado.value_or(ResultadoConversion(ErrorConversion{u"sin respuesta"_s}));
    }
};

} // namespace

struct CasoCalidad
{
    CalidadConversion calidad;
    const char* nombre;
};

class ConversionWebCalidad : public testing::TestWithParam<CasoCalidad>
{
};

// Un GLB reagrupado al nivel 2: cada nodo bajo la sala es una pieza con su nombre (los repetidos numerados,
// el que no tiene nombre, "Pieza 3"), la copia reflejada de doble cara, simplificado según la calidad y
// comprimido con meshopt.
TEST_P(ConversionWebCalidad, GlbEnPiezasSimplificadoYComprimido)
{
    const QString entrada = modelo(u"piezas.glb"_s, {u"piezas"_s, u"8000"_s});
    Corrida c(entrada, GetParam().calidad, false, 2);
    const ResultadoConversion r = c.esperarResultado();
    ASSERT_TRUE(r.ok()) << r.error().mensaje.toStdString();
    EXPECT_EQ(c.fases, (QList<FaseConversion>{FaseConversion::leyendo, FaseConversion::agrupando,
                                              FaseConversion::comprimiendo, FaseConversion::enviando}));
    const QJsonObject glb = leerGlb(r.valor());
    ASSERT_FALSE(glb.isEmpty());
    EXPECT_TRUE(textos(glb[u"extensiones"_s]).contains(u"EXT_meshopt_compression"_s));
    EXPECT_EQ(textos(glb[u"nodos"_s]),
              (QStringList{u"Espejo"_s, u"Pieza 3"_s, u"Tornillo"_s, u"Tornillo (2)"_s}));
    QHash<QString, bool> dobleCara;
    for (const QJsonValue& m : glb[u"materiales"_s].toArray())
        dobleCara.insert(m[u"nombre"_s].toString(), m[u"dobleCara"_s].toBool());
    EXPECT_EQ(
        dobleCara,
        (QHash<QString, bool>{
            {u"Espejo"_s, true}, {u"Pieza 3"_s, false}, {u"Tornillo"_s, false}, {u"Tornillo (2)"_s, false}}));
    const double original =
        QJsonDocument::fromJson(node({u"leer"_s, entrada})).object()[u"triangulos"_s].toDouble();
    const double quedan = glb[u"triangulos"_s].toDouble();
    if (ratioCalidad(GetParam().calidad) >= 1.0)
        EXPECT_EQ(quedan, original);
    else
        EXPECT_LE(quedan, original * ratioCalidad(GetParam().calidad) * 1.1);
    EXPECT_GT(quedan, 0);
}

INSTANTIATE_TEST_SUITE_P(ConversionWeb, ConversionWebCalidad,
                         testing::Values(CasoCalidad{CalidadConversion::alta, "alta"},
                                         CasoCalidad{CalidadConversion::equilibrada, "equilibrada"},
                                         CasoCalidad{CalidadConversion::ligera, "ligera"}),
                         [](const testing::TestParamInfo<CasoCalidad>& i) {
                             return std::string(i.param.nombre);
                         });

// Sin nivel no se reagrupa: las mallas siguen como venían y no hay fase "agrupando".
TEST(ConversionWeb, GlbSinNivelSeComprimeTalCual)
{
    Corrida c(modelo(u"piezas.glb"_s, {u"piezas"_s, u"8000"_s}), CalidadConversion::alta, false, 0);
    const ResultadoConversion r = c.esperarResultado();
    ASSERT_TRUE(r.ok()) << r.error().mensaje.toStdString();
    EXPECT_EQ(c.fases, (QList<FaseConversion>{FaseConversion::leyendo, FaseConversion::comprimiendo,
                                              FaseConversion::enviando}));
    const QJsonObject glb = leerGlb(r.valor());
    EXPECT_EQ(textos(glb[u"mallas"_s]), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
    EXPECT_TRUE(textos(glb[u"extensiones"_s]).contains(u"EXT_meshopt_compression"_s));
}

// Con animaciones no se separa en piezas (se romperían), pero se comprime.
TEST(ConversionWeb, GlbAnimadoGuardaSuEstructura)
{
    Corrida c(modelo(u"animado.glb"_s, {u"animado"_s}), CalidadConversion::alta, false, 1);
    const ResultadoConversion r = c.esperarResultado();
    ASSERT_TRUE(r.ok()) << r.error().mensaje.toStdString();
    const QJsonObject glb = leerGlb(r.valor());
    EXPECT_EQ(textos(glb[u"mallas"_s]), QStringList{u"m"_s});
    EXPECT_TRUE(textos(glb[u"extensiones"_s]).contains(u"EXT_meshopt_compression"_s));
}

// Un .3dm pasa a GLB en la página (sin el programa conversor) con su material.
TEST(ConversionWeb, Rhino3dmPasaAGlbEnLaPagina)
{
    Corrida c(modelo(u"placa.3dm"_s, {u"rhino"_s, u"2000"_s}), CalidadConversion::equilibrada, true, 0);
    const ResultadoConversion r = c.esperarResultado();
    ASSERT_TRUE(r.ok()) << r.error().mensaje.toStdString();
    EXPECT_EQ(c.fases, (QList<FaseConversion>{FaseConversion::leyendo, FaseConversion::interpretando,
                                              FaseConversion::exportando, FaseConversion::comprimiendo,
                                              FaseConversion::enviando}));
    const QJsonObject glb = leerGlb(r.valor());
    EXPECT_GT(glb[u"triangulos"_s].toDouble(), 0);
    EXPECT_LT(glb[u"triangulos"_s].toDouble(), 2000);
    QStringList materiales;
    for (const QJsonValue& m : glb[u"materiales"_s].toArray())
        materiales.append(m[u"nombre"_s].toString());
    EXPECT_EQ(materiales, QStringList{u"Chapa"_s});
}

TEST(ConversionWeb, Rhino3dmSoloConCurvasNoTieneMallas)
{
    Corrida c(modelo(u"curvas.3dm"_s, {u"curvas"_s}), CalidadConversion::equilibrada, true, 0);
    const ResultadoConversion r = c.esperarResultado();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), errorNativoLegible(u"sin_mallas"_s, {}));
}

// Una biblioteca que falta (quitada de una copia de las bibliotecas) acaba el trabajo en seguida con un
// mensaje de la fase en que estaba, en lugar de dejar el diálogo esperando.
TEST(ConversionWeb, BibliotecaQueNoCargaAcabaElTrabajoConUnMensaje)
{
    QTemporaryDir copia;
    const QString origen = Activos::ruta(u"web"_s);
    for (QDirIterator it(origen, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString f = it.next();
        const QString destino = copia.filePath(QDir(origen).relativeFilePath(f));
        QDir().mkpath(QFileInfo(destino).absolutePath());
        ASSERT_TRUE(QFile::copy(f, destino));
    }
    ASSERT_TRUE(QFile::remove(copia.filePath(u"meshoptimizer/meshopt_simplifier.module.js"_s)));
    Corrida c(modelo(u"piezas.glb"_s, {u"piezas"_s, u"8000"_s}), CalidadConversion::ligera, false, 0,
              copia.path());
    const ResultadoConversion r = c.esperarResultado();
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(
        r.error().mensaje.startsWith(u"No se pudo convertir el modelo (en la fase \"arrancando\"): "_s))
        << r.error().mensaje.toStdString();
    EXPECT_TRUE(r.error().mensaje.contains(u"No se pudo cargar"_s)) << r.error().mensaje.toStdString();
    EXPECT_TRUE(c.fases.isEmpty());
}

// Cerrar a media conversión corta la página y el servidor: la dirección ya no contesta y quien espera el
// resultado vuelve con el cierre.
TEST(ConversionWeb, CerrarAMediaConversionParaElServidorYLaVista)
{
    auto c = std::make_unique<Corrida>(modelo(u"piezas.glb"_s, {u"piezas"_s, u"8000"_s}),
                                       CalidadConversion::ligera, false, 2);
    ASSERT_TRUE(esperarQue([&] { return !c->fases.isEmpty(); }, 60000));
    QPointer<QWidget> vista = c->trabajo->vista();
    const QString direccion = c->trabajo->direccion();
    QCoro::waitFor(c->trabajo->cerrar());
    EXPECT_TRUE(vista.isNull());
    EXPECT_FALSE(c->trabajo->servidor()->abierto());
    QNetworkAccessManager red;
    QNetworkReply* respuesta = red.get(QNetworkRequest(QUrl(direccion + u"entrada"_s)));
    ASSERT_TRUE(esperarQue([&] { return respuesta->isFinished(); }));
    EXPECT_EQ(respuesta->error(), QNetworkReply::ConnectionRefusedError);
    delete respuesta;
    // Quien esperaba el resultado vuelve con el cierre, no con algo de la página.
    const ResultadoConversion r = c->esperarResultado();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().mensaje, u"La conversión se cerró."_s);
}

namespace {

void guardarCaptura(QWidget& w, const QString& nombre)
{
    const QString ruta = QStringLiteral(VELMORA_DIR_BUILD) + u"/capturas_conversion3d/"_s + nombre;
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    const QRect r(w.mapToGlobal(QPoint()), w.size());
    w.screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).save(ruta);
}

QCoro::Task<>
convertirEnDialogo(QWidget* contexto, QString ruta, qint64 tamano,
                   std::shared_ptr<std::optional<Resultado<std::optional<QByteArray>, ErrorConversion>>> r)
{
    DialogoConversion3D::Opciones opciones;
    const QString nombre = QFileInfo(ruta).fileName();
    r->emplace(co_await convertirModelo3D(contexto, tamano, false, nombre, ruta, std::move(opciones)));
}

} // namespace

// El diálogo con la página de verdad: el nivel recomendado, los pasos mientras convierte y los tamaños al
// final, y se cierra con el GLB.
TEST(ConversionWebDialogo, PreparaUnGlbConLaPaginaYSeCierraConElGlb)
{
    const QString entrada = modelo(u"grande.glb"_s, {u"piezas"_s, u"100000"_s});
    Navegador navegador;
    auto* pagina = new QWidget;
    navegador.empujar(pagina);
    UtilWidgets::mostrar(&navegador, QSize(900, 700));
    auto r = std::make_shared<std::optional<Resultado<std::optional<QByteArray>, ErrorConversion>>>();
    convertirEnDialogo(pagina, entrada, QFileInfo(entrada).size(), r);
    DialogoConversion3D* d = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (d = navegador.findChild<DialogoConversion3D*>()) != nullptr; }));
    ASSERT_TRUE(esperarQue([&] { return d->niveles().has_value(); }, 20000));
    ASSERT_TRUE(d->nivelElegido().has_value());
    QTest::qWait(400);
    guardarCaptura(navegador, u"opciones.png"_s);
    d->marco()->findChild<BotonDialogoPrincipal*>()->click();
    ASSERT_TRUE(esperarQue([&] { return d->fase() == FaseConversion::comprimiendo; }, 120000));
    QTest::qWait(100);
    guardarCaptura(navegador, u"convirtiendo.png"_s);
    ASSERT_TRUE(esperarQue([&] { return d->resultado().has_value(); }, 180000));
    EXPECT_TRUE(d->textoPie().contains(u"  →  "_s));
    QTest::qWait(300);
    guardarCaptura(navegador, u"terminada.png"_s);
    ASSERT_TRUE(esperarQue([&] { return r->has_value(); }, 10000));
    ASSERT_TRUE((*r)->ok());
    ASSERT_TRUE((*r)->valor().has_value());
    const QJsonObject glb = leerGlb(*(*r)->valor());
    EXPECT_TRUE(textos(glb[u"extensiones"_s]).contains(u"EXT_meshopt_compression"_s));
    EXPECT_EQ(textos(glb[u"nodos"_s]),
              (QStringList{u"Espejo"_s, u"Pieza 3"_s, u"Tornillo"_s, u"Tornillo (2)"_s}));
}

namespace {

QByteArray leerArchivo(const QString& ruta)
{
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

QCoro::Task<> separarEnDialogo(QWidget* contexto, QByteArray glb, bool soloUno,
                               std::shared_ptr<std::optional<std::optional<QList<QByteArray>>>> r)
{
    r->emplace(co_await separarModelos3D(contexto, std::move(glb), u"equipos.glb"_s, soloUno));
}

// Un diálogo de separar con la página de verdad, en una ventana visible.
struct Separacion
{
    Navegador navegador;
    QWidget* pagina = new QWidget;
    std::shared_ptr<std::optional<std::optional<QList<QByteArray>>>> r =
        std::make_shared<std::optional<std::optional<QList<QByteArray>>>>();
    DialogoSeparar3D* d = nullptr;

    Separacion(const QByteArray& glb, bool soloUno = false)
    {
        navegador.empujar(pagina);
        UtilWidgets::mostrar(&navegador, QSize(1100, 800));
        separarEnDialogo(pagina, glb, soloUno, r);
        EXPECT_TRUE(esperarQue([&] { return (d = navegador.findChild<DialogoSeparar3D*>()) != nullptr; }));
    }
    bool eligiendo()
    {
        return d &&
               esperarQue([&] { return r->has_value() || d->fase() == DialogoSeparar3D::Fase::eligiendo; },
                          120000) &&
               !r->has_value();
    }
    std::optional<QList<QByteArray>> esperar()
    {
        EXPECT_TRUE(esperarQue([&] { return r->has_value(); }, 120000));
        return r->value_or(std::nullopt);
    }
};

} // namespace

// Tres cubos (dos en la misma malla) dan tres modelos con su miniatura; cada uno sale en su archivo,
// centrado en el origen y comprimido.
TEST(SepararWeb, TresObjetosEnTresArchivos)
{
    const QByteArray glb = leerArchivo(modelo(u"tres.glb"_s, {u"separados"_s, u"3"_s}));
    Separacion s(glb);
    ASSERT_TRUE(s.eligiendo());
    ASSERT_EQ(s.d->encontrados().size(), 3);
    for (const ModeloEncontrado& m : s.d->encontrados()) {
        const QImage miniatura = QImage::fromData(m.miniatura, "PNG");
        EXPECT_EQ(miniatura.size(), QSize(240, 240));
        EXPECT_EQ(m.triangulos, 12);
    }
    QTest::qWait(400);
    guardarCaptura(s.navegador, u"separar-tres.png"_s);
    s.d->marco()->findChild<BotonDialogoPrincipal*>()->click();
    const auto archivos = s.esperar();
    ASSERT_TRUE(archivos);
    ASSERT_EQ(archivos->size(), 3);
    for (const QByteArray& a : *archivos) {
        const QJsonObject leido = leerGlb(a);
        EXPECT_EQ(leido[u"triangulos"_s].toDouble(), 12);
        EXPECT_TRUE(textos(leido[u"extensiones"_s]).contains(u"EXT_meshopt_compression"_s));
        for (const QJsonValue& c : leido[u"centro"_s].toArray())
            EXPECT_NEAR(c.toDouble(), 0, 1e-3);
    }
}

// Un grupo de dos y uno suelto: dos archivos, el primero con los triángulos de los dos.
TEST(SepararWeb, UnGrupoDeDosYUnoSuelto)
{
    Separacion s(leerArchivo(modelo(u"tres.glb"_s, {u"separados"_s, u"3"_s})));
    ASSERT_TRUE(s.eligiendo());
    s.d->servidor()->elegir({{0, 1}, {2}});
    std::optional<ServidorSeparar3D::Resultado3D<QList<QByteArray>>> r;
    auto t = EsperarInterno::guardar(s.d->servidor()->resultados(), &r);
    ASSERT_TRUE(esperarQue([&] { return r.has_value(); }, 120000));
    ASSERT_TRUE(r->ok()) << r->error().toStdString();
    ASSERT_EQ(r->valor().size(), 2);
    EXPECT_EQ(leerGlb(r->valor()[0])[u"triangulos"_s].toDouble(), 24);
    EXPECT_EQ(leerGlb(r->valor()[1])[u"triangulos"_s].toDouble(), 12);
    s.d->cancelar();
}

TEST(SepararWeb, UsarElArchivoEnteroLoDaTalCual)
{
    const QByteArray glb = leerArchivo(modelo(u"tres.glb"_s, {u"separados"_s, u"3"_s}));
    Separacion s(glb);
    ASSERT_TRUE(s.eligiendo());
    s.d->usarEntero();
    EXPECT_EQ(s.esperar().value_or(QList<QByteArray>{}), QList<QByteArray>{glb});
}

// Un archivo de un solo objeto no se ofrece: el diálogo se cierra solo con el archivo tal cual.
TEST(SepararWeb, UnSoloObjetoNoSeOfrece)
{
    const QByteArray glb = leerArchivo(modelo(u"uno.glb"_s, {u"separados"_s, u"1"_s}));
    Separacion s(glb);
    EXPECT_EQ(s.esperar().value_or(QList<QByteArray>{}), QList<QByteArray>{glb});
}
