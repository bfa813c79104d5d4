// La galería de modelos 3D en Qt WebEngine de verdad, bajo Xvfb (WebGL sobre llvmpipe), contra el servidor
// local: la miniatura que saca la página del visor, la vista viva de una tarjeta bajo el puntero que llega y
// se va, la elección de dos modelos con Ctrl + clic que vuelve en su orden, la vista grande, y la subida de
// un GLB con tres objetos que se separa y deja tres tarjetas nuevas. Deja capturas en capturas_galeria/.

#include "ApoyoBackend.h"
#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "PaginaWeb.h"
#include "UtilWidgets.h"

#include "Diagrama/Visor3D/Visor3D.h"
#include "Editor/Conversor3D/DialogoConversion3D.h"
#include "Editor/Conversor3D/DialogoSeparar3D.h"
#include "Editor/Galeria/DialogoGaleria.h"
#include "Editor/Galeria/Fuente3D.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Web/VistaWeb.h"
#include "Vivo/Bibliotecas/Biblioteca3DRepositorio.h"
#include "Vivo/Bibliotecas/MiniaturaModelo3D.h"

#include <QBuffer>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

#if defined(__SANITIZE_ADDRESS__)
// Como en las otras pruebas de WebGL: el controlador de Mesa deja al salir memoria de un módulo ya
// descargado.
extern "C" int __lsan_is_turned_off()
{
    return 1;
}
#endif

namespace {

const bool banderasWeb = [] {
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("QT_XCB_GL_INTEGRATION");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

ClienteBackend& admin()
{
    static auto c = ApoyoBackend::clienteConSesion("galeria3d@velmora.test", "Secreto-Galeria3d1", "admin");
    return *c;
}

// Un modelo hecho con los paquetes de Node de las pruebas 3D; da sus bytes.
QByteArray hacerModelo(const QString& guion, const QStringList& argumentos)
{
    static QTemporaryDir carpeta;
    const QString salida =
        carpeta.filePath(u"m"_s + QString::number(QDateTime::currentMSecsSinceEpoch()) + u".glb"_s);
    QProcess node;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(u"NODE_PATH"_s, QStringLiteral(VELMORA_NODE_3D));
    entorno.insert(u"VELMORA_WEB"_s, QStringLiteral(VELMORA_WEB));
    node.setProcessEnvironment(entorno);
    node.start(u"node"_s, QStringList{guion} + argumentos + QStringList{salida});
    EXPECT_TRUE(node.waitForFinished(60000));
    EXPECT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    QFile f(salida);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Tres cubos azules separados (el modelo de las pruebas de la separación), subidos una vez al cubo público.
const QString& urlCaja()
{
    static const QString url = [] {
        auto cubo = admin().cubo(u"ge-enlaces"_s);
        CuboAlmacenamiento::OpcionesSubida o;
        o.tipoContenido = u"model/gltf-binary"_s;
        o.sobrescribir = true;
        EXPECT_TRUE(
            esperar(cubo.subir(u"pruebas/caja-galeria.glb"_s,
                               hacerModelo(QStringLiteral(VELMORA_MODELOS_WEB), {u"separados"_s, u"3"_s}), o))
                .ok());
        return cubo.urlPublica(u"pruebas/caja-galeria.glb"_s);
    }();
    return url;
}

// La captura de la pantalla bajo un widget (la vista web se compone con OpenGL).
QImage capturar(QWidget* w, const QString& nombre = {})
{
    const QRect r(w->mapToGlobal(QPoint()), w->size());
    const QImage img = w->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
    if (!nombre.isEmpty()) {
        const QString ruta = QStringLiteral(VELMORA_DIR_BUILD) + u"/capturas_galeria/"_s + nombre;
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        img.save(ruta);
    }
    return img;
}

// Qué parte de la imagen se aparta del color de su esquina (un fondo liso da 0).
double fraccionDistinta(const QImage& img)
{
    const QColor fondo = img.pixelColor(2, 2);
    int distintos = 0, total = 0;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) {
            const QColor c = img.pixelColor(x, y);
            ++total;
            if (std::abs(c.red() - fondo.red()) + std::abs(c.green() - fondo.green()) +
                    std::abs(c.blue() - fondo.blue()) >
                60)
                ++distintos;
        }
    return total ? double(distintos) / total : 0;
}

// El puntero entra en un widget y sale de él: eventos de Qt al widget, no el cursor de X, que comparten las
// pruebas que corren a la vez en la misma pantalla.
void entrar(QWidget* w)
{
    const QPointF local = QRectF(w->rect()).center();
    QEnterEvent e(local, w->mapTo(w->window(), local), w->mapToGlobal(local));
    QCoreApplication::sendEvent(w, &e);
}
void salir(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

// La galería abierta en un navegador de verdad y lo que devuelve al cerrarse.
struct GaleriaAbierta
{
    Navegador navegador;
    QWidget* pagina = new QWidget;
    bool cerrada = false;
    std::optional<QList<ElementoGaleriaPtr>> valor;

    GaleriaAbierta()
    {
        navegador.empujar(pagina);
        // Baja (la galería con su alto mínimo; las cuatro columnas y la primera fila entera a la vista): con
        // WebGL por software cada fotograma de la vista viva y de la grande cuesta lo que sus píxeles, en
        // Chromium y al componer la ventana.
        UtilWidgets::mostrar(&navegador, QSize(1280, 660));
    }
    void abrir(std::shared_ptr<FuenteGaleria> fuente, bool varios)
    {
        [](GaleriaAbierta* yo, std::shared_ptr<FuenteGaleria> f, bool v) -> QCoro::Task<> {
            QPointer<QWidget> vivo(yo->pagina);
            const std::optional<QString> ninguno;
            QWidget* contexto = yo->pagina;
            auto r = co_await elegirDeGaleria(contexto, f, ninguno, v);
            if (!vivo)
                co_return;
            yo->valor = std::move(r);
            yo->cerrada = true;
        }(this, std::move(fuente), varios);
    }
    BibliotecaGaleria* galeria() { return navegador.findChild<BibliotecaGaleria*>(); }
};

// La miniatura de los cubos, hecha una vez por la página del visor.
const QByteArray& miniaturaCaja()
{
    static const QByteArray jpeg = [] {
        auto r = esperar(miniaturaModelo3D(urlCaja()));
        EXPECT_TRUE(r.has_value());
        return r.value_or(QByteArray());
    }();
    return jpeg;
}

// Ocho modelos de los cubos con nombres distintos; las miniaturas, la de los cubos.
QList<Modelo3DBiblioteca> sembrarOcho()
{
    BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.diagrama_modelos3d");
    BibliotecaHtmlRepositorio::olvidarCaches();
    const QByteArray& foto = miniaturaCaja();
    Biblioteca3DRepositorio repo(
        &admin(), [foto](QString) -> QCoro::Task<std::optional<QByteArray>> { co_return foto; });
    QList<Modelo3DBiblioteca> modelos;
    const QStringList nombres = {
        u"Enfriadora"_s, u"Cámara frigorífica"_s, u"Cuadro eléctrico"_s,      u"Bomba de calor"_s,
        u"Evaporador"_s, u"Condensador"_s,        u"Unidad de tratamiento"_s, u"Torre de refrigeración"_s};
    for (const QString& n : nombres) {
        auto r = esperar(repo.subir(QByteArray("glTF"), u"model/gltf-binary"_s, {}, u"glb"_s, n));
        EXPECT_TRUE(r.ok());
        if (r.ok())
            modelos.append(r.valor());
    }
    // Todas con la dirección de la caja de verdad, para que la vista viva tenga qué enseñar.
    BaseDatosPrueba::instancia().ejecutar("UPDATE public.diagrama_modelos3d SET url = '" +
                                          urlCaja().toStdString() + "'");
    return modelos;
}

TEST(MiniaturaModelo3DWeb, LaPaginaDelVisorDaUnJpegQueNoEstaEnBlanco)
{
    const QByteArray& jpeg = miniaturaCaja();
    ASSERT_FALSE(jpeg.isEmpty());
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8")) << jpeg.left(16).toHex().toStdString();
    QImage img;
    ASSERT_TRUE(img.loadFromData(jpeg, "JPEG"));
    QDir().mkpath(QStringLiteral(VELMORA_DIR_BUILD) + u"/capturas_galeria"_s);
    img.save(QStringLiteral(VELMORA_DIR_BUILD) + u"/capturas_galeria/miniatura-caja.jpg"_s);
    EXPECT_GE(img.width(), 480);
    EXPECT_GE(img.height(), 300);
    // El modelo ocupa una parte de verdad de la imagen, no solo el fondo.
    EXPECT_GT(fraccionDistinta(img), 0.03);
    // Un modelo que no existe no da imagen (y no deja nada en marcha).
    EXPECT_FALSE(esperar(miniaturaModelo3D(urlCaja() + u"-no-existe"_s, std::chrono::seconds(30))));
}

TEST(GaleriaWeb, OchoModelosLaVistaVivaLlegaYSeVaYDosElegidosVuelvenEnSuOrden)
{
    const auto modelos = sembrarOcho();
    ASSERT_EQ(modelos.size(), 8);
    GaleriaAbierta g;
    g.abrir(Fuente3D::crear(&admin(), false), true);
    ASSERT_TRUE(esperarQue([&] { return g.galeria() && g.galeria()->tarjetas().size() == 8; }, 20000));
    BibliotecaGaleria* galeria = g.galeria();
    EXPECT_TRUE(esperarQue([&] { return galeria->admin(); }));
    // Todas con su miniatura (de la memoria: se subieron en este proceso) y ninguna en la cola.
    ASSERT_TRUE(esperarQue([&] {
        for (auto* t : galeria->tarjetas())
            if (!t->tieneImagen() || t->entrada() < 1)
                return false;
        return true;
    }));
    EXPECT_TRUE(galeria->pendientes().isEmpty());
    EXPECT_EQ(galeria->tarjetas().first()->elemento()->nombre(), u"Torre de refrigeración"_s);

    // El puntero sobre la segunda tarjeta: la vista viva llega y avisa de que se ve.
    TarjetaGaleria* t = galeria->tarjetas().at(1);
    entrar(t);
    ASSERT_TRUE(esperarQue([&] { return t->encima(); }));
    ASSERT_TRUE(esperarQue([&] { return t->vistaViva() != nullptr; }));
    ASSERT_TRUE(esperarQue([&] { return t->vivaCargada(); }, plazoCargaModelo3D));
    auto* visor = qobject_cast<Visor3D*>(t->vistaViva());
    ASSERT_NE(visor, nullptr);
    EXPECT_FALSE(visor->opciones().interactivo);
    EXPECT_TRUE(visor->opciones().autoRotar);
    QTest::qWait(600);
    capturar(g.navegador.window(), u"galeria-ocho-encima.png"_s);
    // Fuera: se va a los 260 ms.
    salir(t);
    ASSERT_TRUE(esperarQue([&] { return !t->encima(); }));
    EXPECT_TRUE(esperarQue([&] { return t->vistaViva() == nullptr; }));
    EXPECT_FALSE(t->vivaCargada());

    // Ctrl + clic en la cuarta y luego en la segunda: "Usar los 2" devuelve las dos en ese orden.
    TarjetaGaleria* cuarta = galeria->tarjetas().at(3);
    TarjetaGaleria* segunda = galeria->tarjetas().at(1);
    QTest::mouseClick(cuarta, Qt::LeftButton, Qt::ControlModifier, QPoint(40, cuarta->height() - 30));
    QTest::mouseClick(segunda, Qt::LeftButton, Qt::ControlModifier, QPoint(40, segunda->height() - 30));
    EXPECT_EQ(galeria->botonUsar()->text(), u"Usar los 2"_s);
    EXPECT_TRUE(cuarta->elegido());
    UtilWidgets::clic(galeria->botonUsar());
    ASSERT_TRUE(esperarQue([&] { return g.cerrada; }));
    ASSERT_TRUE(g.valor);
    ASSERT_EQ(g.valor->size(), 2);
    // Los más nuevos primero: la cuarta es "Evaporador" y la segunda "Unidad de tratamiento".
    EXPECT_EQ(g.valor->at(0)->nombre().toStdString(), "Evaporador");
    EXPECT_EQ(g.valor->at(1)->nombre().toStdString(), "Unidad de tratamiento");
}

// Lo que dice de sí la página de un visor que no acaba de cargar: si la ve como visible, los fotogramas que
// pinta en un segundo y lo que model-viewer dice de su modelo.
std::string estadoPagina(Visor3D& visor)
{
    QWebEnginePage* pagina = visor.web()->vista()->page();
    pagina->runJavaScript(u"window.__f = 0; (function f() { window.__f++; requestAnimationFrame(f); })();"_s);
    QTest::qWait(1000);
    return enPaginaWeb(pagina,
                       u"(function () { var mv = document.getElementById('mv'); return JSON.stringify({"
                       u"visibilidad: document.visibilityState, fotogramas: window.__f, "
                       u"cargado: mv ? mv.loaded : null, aLaVista: mv ? mv.modelIsVisible : null}); })()"_s,
                       5000)
        .value_or(QVariant(u"sin respuesta"_s))
        .toString()
        .toStdString();
}

TEST(GaleriaWeb, LaVistaGrandeMuestraElModeloYUsarloCierraLaGaleriaConEl)
{
    sembrarOcho();
    GaleriaAbierta g;
    g.abrir(Fuente3D::crear(&admin(), true), false);
    ASSERT_TRUE(esperarQue([&] { return g.galeria() && g.galeria()->tarjetas().size() == 8; }, 20000));
    TarjetaGaleria* t = g.galeria()->tarjetas().at(2);
    entrar(t);
    ASSERT_TRUE(esperarQue([&] { return t->encima(); }));
    QTest::qWait(300);
    QTest::mouseClick(t, Qt::LeftButton, {}, t->zonaVerEnGrande().center().toPoint());
    Visor3D* grande = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        for (auto* v : g.navegador.findChildren<Visor3D*>())
            if (v->opciones().interactivo)
                grande = v;
        return grande != nullptr;
    }));
    ASSERT_TRUE(esperarQue([&] { return grande->cargado() || grande->fallido(); }, plazoCargaModelo3D))
        << "listo " << grande->listo() << ", progreso " << grande->progreso().value_or(-1) << ", página "
        << estadoPagina(*grande);
    ASSERT_TRUE(grande->cargado());
    QTest::qWait(800);
    capturar(g.navegador.window(), u"galeria-vista-grande.png"_s);
    BotonDialogoPrincipal* usar = nullptr;
    for (auto* b : g.navegador.findChildren<BotonDialogoPrincipal*>())
        if (b->text() == u"Usar en el diagrama" && b->window() == g.navegador.window() && b->isVisible() &&
            b->objectName() != u"usarGaleria")
            usar = b;
    ASSERT_NE(usar, nullptr);
    UtilWidgets::clic(usar);
    ASSERT_TRUE(esperarQue([&] { return g.cerrada; }));
    ASSERT_TRUE(g.valor);
    ASSERT_EQ(g.valor->size(), 1);
    EXPECT_EQ(g.valor->at(0)->nombre().toStdString(), "Condensador");
}

QCoro::Task<std::optional<ArchivoModelo3D>> archivoListo(ArchivoModelo3D archivo)
{
    co_return archivo;
}

// Lo de "Separar un GLB en modelos" desde la galería: un GLB con tres objetos se prepara en la página de
// conversión, se separa en tres y cada uno se sube con su miniatura; las tres tarjetas llegan arriba, nuevas
// y elegidas.
TEST(GaleriaWeb, UnGlbDeTresObjetosSeSeparaYDejaTresTarjetasNuevasYElegidas)
{
    BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.diagrama_modelos3d");
    BibliotecaHtmlRepositorio::olvidarCaches();
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(u"equipos.glb"_s);
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(hacerModelo(QStringLiteral(VELMORA_MODELOS_WEB), {u"separados"_s, u"3"_s}));
    }
    OpcionesImportar3D importar;
    const ArchivoModelo3D archivo{ruta, u"equipos.glb"_s, QFileInfo(ruta).size()};
    importar.elegirArchivo = [archivo](QWidget*) { return archivoListo(archivo); };
    GaleriaAbierta g;
    g.abrir(Fuente3D::crear(&admin(), false, importar), true);
    ASSERT_TRUE(esperarQue([&] { return g.galeria() && g.galeria()->vista() == u"vacio"; }, 20000));
    BibliotecaGaleria* galeria = g.galeria();
    EXPECT_EQ(galeria->textoVacio(), u"Aún no hay ningún modelo"_s);
    ASSERT_TRUE(esperarQue([&] { return galeria->botonSubir()->isEnabled(); }));
    UtilWidgets::clic(galeria->botonSubir());

    // La conversión: "Convertir" con lo que propone.
    DialogoConversion3D* conversion = nullptr;
    ASSERT_TRUE(
        esperarQue([&] { return (conversion = g.navegador.findChild<DialogoConversion3D*>()) != nullptr; }));
    BotonDialogoPrincipal* convertir = nullptr;
    ASSERT_TRUE(esperarQue(
        [&] {
            convertir =
                conversion->marco() ? conversion->marco()->findChild<BotonDialogoPrincipal*>() : nullptr;
            return convertir && convertir->isEnabled();
        },
        60000));
    UtilWidgets::clic(convertir);

    // La separación: tres modelos, los tres marcados; "Añadir 3 modelos".
    DialogoSeparar3D* separar = nullptr;
    ASSERT_TRUE(esperarQue(
        [&] {
            separar = g.navegador.findChild<DialogoSeparar3D*>();
            return separar && separar->fase() == DialogoSeparar3D::Fase::eligiendo;
        },
        240000));
    ASSERT_EQ(separar->encontrados().size(), 3);
    QTest::qWait(400);
    capturar(g.navegador.window(), u"galeria-separar-tres.png"_s);
    auto* anadir = separar->marco()->findChild<BotonDialogoPrincipal*>();
    ASSERT_NE(anadir, nullptr);
    EXPECT_EQ(anadir->text(), u"Añadir 3 modelos"_s);
    UtilWidgets::clic(anadir);

    // Mientras sube, el velo con el texto de cada paso; al acabar, tres tarjetas nuevas y elegidas.
    ASSERT_TRUE(esperarQue([&] { return galeria->subiendo().has_value(); }, 120000));
    ASSERT_TRUE(esperarQue([&] { return !galeria->subiendo() && galeria->tarjetas().size() == 3; }, 300000));
    QStringList nombres;
    for (TarjetaGaleria* t : galeria->tarjetas()) {
        nombres.append(t->elemento()->nombre());
        EXPECT_TRUE(t->nuevo());
        EXPECT_TRUE(t->elegido());
    }
    EXPECT_EQ(nombres.join(u" | "_s).toStdString(), "equipos (1) | equipos (2) | equipos (3)");
    EXPECT_EQ(galeria->botonUsar()->text(), u"Usar los 3"_s);
    // Cada uno con su miniatura de la página del visor.
    EXPECT_TRUE(esperarQue([&] {
        for (TarjetaGaleria* t : galeria->tarjetas())
            if (!t->tieneImagen())
                return false;
        return true;
    }));
    EXPECT_EQ(
        BaseDatosPrueba::instancia().consultar(
            "SELECT count(*) FROM public.diagrama_modelos3d WHERE miniatura LIKE 'biblioteca3d/%.v2.%.jpg'")
            [0][0],
        "3");
    QTest::qWait(500);
    capturar(g.navegador.window(), u"galeria-tres-nuevos.png"_s);
    UtilWidgets::clic(galeria->botonUsar());
    ASSERT_TRUE(esperarQue([&] { return g.cerrada; }));
    ASSERT_TRUE(g.valor);
    ASSERT_EQ(g.valor->size(), 3);
    EXPECT_EQ(g.valor->at(0)->nombre(), u"equipos (1)"_s);
    EXPECT_EQ(g.valor->at(2)->nombre(), u"equipos (3)"_s);
}

} // namespace
