// Un modelo 3D y una página HTML preparados en la página del editor como lo hace una persona, contra el
// servidor de pruebas, con WebGL de verdad (llvmpipe bajo Xvfb): un clic en el edificio de prueba enseña su
// panel; "Colocar puntos" abre el diálogo de los puntos, tres clics sobre el modelo ponen tres y "Aplicar"
// los lleva al elemento en un paso; "Elegir pieza" con un clic en el modelo y un valor calculado como fuente
// añade la pieza coloreada; "Editar" de las paradas abre su diálogo, que guarda dos. Después, la página HTML
// con sus datos elegida en la galería desde "Elegir". Con las animaciones puestas, la comprobación de que lo
// que enseña la ventana es lo que pinta de nuevo el mismo estado y las capturas de la pantalla en
// <build>/recorridos/.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "RecorridoEditor.h"
#include "ServidorBackendPrueba.h"

#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Documento/ElementoHtml.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Visor3D/Recorrido3D.h"
#include "Diagrama/Visor3D/Visor3D.h"
#include "Editor/Calculado/DialogoCalculado.h"
#include "Editor/Galeria/DialogoGaleria.h"
#include "Editor/Lienzo/LienzoEditor.h"
#include "Editor/Modelo3D/DialogoPuntos3D.h"
#include "Editor/Modelo3D/DialogosModelo3D.h"
#include "Editor/Pagina/CuerpoEditor.h"
#include "Editor/Pagina/DiagramaEditorScreen.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionEfectosImagen.h"
#include "Editor/Propiedades/SeccionModelo3D.h"
#include "Editor/Propiedades/SeccionVinculosSvg.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Web/VistaWeb.h"
#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"

#include <QBackingStore>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <cmath>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace Modelo3DHtmlRecorridoTest {

// Una página de sala: la temperatura que recibe con sus datos.
const char* const paginaSala =
    R"(<!doctype html><html><body style="margin:0;font:28px sans-serif;)"
    R"(background:#1f3b57;color:#fff;display:flex;align-items:center;)"
    R"(justify-content:center;height:100vh"><div id="t">Sala</div><script>)"
    R"(window.addEventListener('datosdiagrama',function(e){)"
    R"(document.getElementById('t').textContent=e.detail.textos.temperatura||'—';});)"
    R"(</script></body></html>)";

std::string documento(const QString& modelo)
{
    return R"({"version":1,"pantallaInicialId":"p1",)"
           R"("calculados":[{"id":"calc1","nombre":"Salto","expresion":"2 - 1"}],)"
           R"("pantallas":[{"id":"p1","nombre":"Sala de máquinas","elementos":[)"
           R"({"id":"m3d","tipo":"modelo3d","marco":{"x":40,"y":40,"ancho":420,"alto":320},"url":")" +
           modelo.toStdString() +
           R"(","recorrible":true,"sombreado":false},)"
           R"({"id":"web","tipo":"html","marco":{"x":560,"y":60,"ancho":360,"alto":260},)"
           R"("datos":[{"clave":"temperatura","fuente":{"controlUuid":"planta","parametroId":1,)"
           R"("nombre":"Temperatura"},"decimales":1}]})"
           R"(]}]})";
}

} // namespace Modelo3DHtmlRecorridoTest

class Modelo3DHtmlRecorrido : public RecorridoPropiedades
{
protected:
    static void SetUpTestSuite()
    {
        // WebGL sobre el Mesa de software con las banderas que pone la aplicación al ver que no hay GPU
        // (PerfilWeb::prepararGraficos); aquí solo, sin la caja de arena de Chromium.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

    void SetUp() override
    {
        // La ejecución con sanitizadores quita OpenGL (scripts/test): sin él no hay WebGL que mirar.
        if (qEnvironmentVariable("QT_XCB_GL_INTEGRATION") == u"none"_s)
            GTEST_SKIP() << "sin OpenGL no hay modelo 3D que mirar";
        const std::string pid = std::to_string(QCoreApplication::applicationPid());
        const std::string correo = correoDelProceso("recorrido-modelo3d");
        crearAdministrador(correo);
        ASSERT_NO_FATAL_FAILURE(entrarComo(correo));
        const QString modelo =
            subirEdificio(u"recorrido-3d/edificio-"_s + QString::fromStdString(pid) + u".glb"_s);
        ASSERT_FALSE(modelo.isEmpty());
        BibliotecaHtmlRepositorio biblioteca(_cliente.get());
        auto subida = esperar(
            biblioteca.subir(QByteArray(Modelo3DHtmlRecorridoTest::paginaSala), std::nullopt, u"Sala"_s));
        ASSERT_TRUE(subida.ok()) << subida.error().texto().toStdString();
        _paginaSala = subida->id();
        BibliotecaHtmlRepositorio::olvidarCaches();

        _enlace = crearEnlace(
            "INSERT INTO public.instalaciones (nombre) VALUES ('Sala del recorrido 3D') RETURNING id",
            "Máquinas", Modelo3DHtmlRecorridoTest::documento(modelo));
        ASSERT_NO_FATAL_FAILURE(abrirEditor(u"Máquinas"_s, QSize(1500, 1000)));
    }

    // El edificio de prueba hecho por tests/editor/modelo3d/modelos.mjs, subido al cubo público: su
    // dirección.
    QString subirEdificio(const QString& ruta)
    {
        const QString salida = _carpeta.filePath(u"edificio.glb"_s);
        QProcess node;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(u"NODE_PATH"_s, QStringLiteral(VELMORA_NODE_3D));
        node.setProcessEnvironment(entorno);
        node.start(u"node"_s, {QStringLiteral(VELMORA_MODELOS_3D), u"edificio"_s, salida});
        EXPECT_TRUE(node.waitForFinished(60000));
        EXPECT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
        QFile f(salida);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        auto cubo = _cliente->cubo(u"ge-enlaces"_s);
        CuboAlmacenamiento::OpcionesSubida o;
        o.tipoContenido = u"model/gltf-binary"_s;
        o.sobrescribir = true;
        if (!esperar(cubo.subir(ruta, f.readAll(), o)).ok())
            return {};
        return cubo.urlPublica(ruta);
    }

    // El diálogo de esa clase abierto encima de la página, cuando ya se ve.
    template <class D> D* dialogoDe()
    {
        D* d = ventana()->findChild<D*>();
        return d && d->isVisible() ? d : nullptr;
    }
    // La vista del modelo ya cargada (WebGL sobre llvmpipe tarda).
    bool cargado(Visor3D* visor)
    {
        return hasta([&] { return visor->cargado() || visor->fallido(); }, plazoCargaModelo3D) &&
               visor->cargado();
    }
    // El visor del diálogo (su `vista`) con el modelo ya cargado y unos fotogramas más, y su vista web; si no
    // carga, falla diciendo `dialogo`. Úsese con ASSERT_NO_FATAL_FAILURE.
    void modeloDelDialogo(QWidget* vista, const char* dialogo, Visor3D*& visor, QWidget*& web)
    {
        visor = qobject_cast<Visor3D*>(vista);
        ASSERT_TRUE(visor);
        ASSERT_TRUE(cargado(visor)) << "el modelo no carga en el diálogo " << dialogo;
        avanzar(500ms);
        web = visor->web()->vista()->focusProxy();
        ASSERT_TRUE(web);
    }
    // Lo que da una expresión en la página del visor (espera a la respuesta).
    QVariant enPagina(Visor3D* visor, const QString& expresion)
    {
        auto respuesta = std::make_shared<std::optional<QVariant>>();
        visor->web()->vista()->page()->runJavaScript(expresion,
                                                     [respuesta](const QVariant& v) { *respuesta = v; });
        EXPECT_TRUE(hasta([&] { return respuesta->has_value(); }, 20000)) << expresion.toStdString();
        return respuesta->value_or(QVariant());
    }
    // Chromium compone la vista web por su cuenta, a su ritmo: antes de una captura, unos fotogramas suyos
    // en tiempo real, con el reloj del proyecto a la par (los velos de carga se funden con él).
    // Como `hasta`, pero el reloj del proyecto no corre más que el de verdad: lo que se espera viene de la
    // página (otro proceso) y llega en su tiempo real, mientras que el plazo de esa espera (3 s para la pose
    // del caminante) corre en el reloj falso, que `hasta` adelanta 16 ms por vuelta por rápidas que sean.
    bool hastaAlRitmoReal(const std::function<bool()>& condicion, int limiteMs = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (!condicion() && t.elapsed() < limiteMs) {
            QTest::qWait(16);
            avanzar(16ms);
        }
        return condicion();
    }
    void dejarPintar()
    {
        for (int i = 0; i < 4; ++i) {
            QTest::qWait(200);
            avanzar(200ms);
        }
    }
    // Lo que enseña la ventana contra un pintado nuevo, fuera de las vistas web que se ven: Chromium las
    // compone aparte y la memoria de la ventana no las lleva (el pintado nuevo, sí).
    void comprobarFotogramaFueraDeLaWeb(const QString& nombre)
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QWidget* v = ventana();
        const double dpr = v->devicePixelRatioF();
        QBackingStore* memoria = v->backingStore();
        ASSERT_TRUE(memoria && memoria->paintDevice()->devType() == QInternal::Image);
        QImage mostrado = static_cast<QImage*>(memoria->paintDevice())
                              ->copy(QRect(QPoint(), v->size() * dpr))
                              .convertToFormat(QImage::Format_RGB32);
        QImage nuevo = v->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(mostrado.size(), nuevo.size());
        for (QWebEngineView* web : v->findChildren<QWebEngineView*>()) {
            if (!web->isVisible())
                continue;
            const QRectF r(QPointF(web->mapTo(v, QPoint())) * dpr, QSizeF(web->size()) * dpr);
            for (QImage* img : {&mostrado, &nuevo}) {
                QPainter p(img);
                p.fillRect(r, Qt::black);
            }
        }
        const qint64 distintos = Fotogramas::comparar(mostrado, nuevo).distintos;
        const qint64 permitidos = Fotogramas::tolerados(mostrado.size());
        if (distintos > permitidos) {
            mostrado.save(Fotogramas::prefijo() + nombre + u"_mostrado.png"_s);
            nuevo.save(Fotogramas::prefijo() + nombre + u"_nuevo.png"_s);
        }
        EXPECT_LE(distintos, permitidos) << "«" << nombre.toStdString() << "»: lo que se enseña difiere de "
                                         << "un pintado nuevo del mismo estado";
    }
    BotonDialogoPrincipal* principal(const QString& nombre) const
    {
        for (auto* b : ventana()->findChildren<BotonDialogoPrincipal*>(nombre))
            if (b->isVisible())
                return b;
        return nullptr;
    }
    // Las vistas de modelos 3D del lienzo que se ven.
    qsizetype vistasDelLienzo() const
    {
        qsizetype n = 0;
        for (const Visor3D* v : _pagina->lienzo()->findChildren<Visor3D*>())
            n += v->isVisible() ? 1 : 0;
        return n;
    }

    QTemporaryDir _carpeta;
    QString _paginaSala;
};

TEST_F(Modelo3DHtmlRecorrido, PuntosPiezaYParadasDelModeloYLaPaginaConSusDatos)
{
    // El modelo: su panel, con el botón de los puntos.
    Propiedades::BotonContorno* colocar = nullptr;
    ASSERT_NO_FATAL_FAILURE(elegirEnLienzo(QPointF(250, 200), u"m3d"_s, u"puntos3d_editar_Colocar puntos"_s,
                                           "la sección de los puntos no se ve", &colocar));
    EXPECT_EQ(fila<Propiedades::CajaModelo3D>(u"modelo3d_archivo"_s)->texto(),
              u"edificio-"_s + QString::number(QCoreApplication::applicationPid()) + u".glb"_s);

    // "Colocar puntos": el diálogo con el modelo; tres clics sobre él, tres puntos.
    clic(colocar);
    DialogoPuntos3D* puntos = nullptr;
    ASSERT_TRUE(hasta([&] { return (puntos = dialogoDe<DialogoPuntos3D>()) != nullptr; }));
    Visor3D* visor = nullptr;
    QWidget* web = nullptr;
    ASSERT_NO_FATAL_FAILURE(modeloDelDialogo(puntos->vista(), "de los puntos", visor, web));
    const QPoint centro = web->rect().center();
    for (const QPoint& p : {centro, centro + QPoint(-70, 30), centro + QPoint(60, 50)}) {
        const auto antes = puntos->puntos().size();
        clic(web, p);
        ASSERT_TRUE(hasta([&] { return puntos->puntos().size() == antes + 1; }, 10000))
            << "el clic en " << p.x() << "," << p.y() << " no pone un punto";
    }
    ASSERT_EQ(puntos->tarjetas().size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(puntos->puntos()[i].etiqueta(), u"Punto "_s + QString::number(i + 1));
    const QList<PuntoModelo3D> puestos = puntos->puntos();
    // La vista del modelo en el lienzo no sale sobre el diálogo (Chromium la compone por su cuenta).
    EXPECT_EQ(vistasDelLienzo(), 0);
    // Los tres en la página, sobre el modelo.
    EXPECT_TRUE(
        hasta([&] { return enPagina(visor, u"document.querySelectorAll('.hs').length"_s).toInt() == 3; }));
    avanzar(600ms);
    dejarPintar();
    captura(u"dialogo_puntos"_s);
    const qsizetype pasos = c()->pasosDeshacer();
    clic(principal(u"aplicar"_s));
    ASSERT_TRUE(hasta([&] { return !dialogoDe<DialogoPuntos3D>(); }));
    EXPECT_TRUE(hasta([&] { return vistasDelLienzo() == 1; })) << "la vista del lienzo no vuelve";
    auto modelo = elemento<Elemento3D>(u"m3d"_s);
    ASSERT_EQ(modelo->puntos().size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(modelo->puntos()[i].posicion(), puestos[i].posicion());
        const Vector3& n = modelo->puntos()[i].normal();
        EXPECT_NEAR(std::hypot(n[0], n[1], n[2]), 1, 1e-3);
    }
    EXPECT_EQ(c()->pasosDeshacer(), pasos + 1);
    ASSERT_TRUE(hasta([&] {
        auto* r = fila<QLabel>(u"puntos3d_resumen"_s);
        return r && r->text() == u"3 puntos: Punto 1, Punto 2, Punto 3"_s;
    }));

    // "Elegir pieza": un clic en el modelo y "Elegir"; la fuente, el calculado «Salto».
    clic(fila<Propiedades::BotonContorno>(u"piezas3d_anadir_Elegir pieza"_s));
    DialogoPieza3D* pieza = nullptr;
    ASSERT_TRUE(hasta([&] { return (pieza = dialogoDe<DialogoPieza3D>()) != nullptr; }));
    Visor3D* visorPieza = nullptr;
    QWidget* webPieza = nullptr;
    ASSERT_NO_FATAL_FAILURE(modeloDelDialogo(pieza->vista(), "de la pieza", visorPieza, webPieza));
    clic(webPieza, webPieza->rect().center());
    ASSERT_TRUE(hasta([&] { return pieza->elegida().has_value(); })) << "el clic no elige pieza";
    const QString elegida = *pieza->elegida();
    clic(principal(u"elegir"_s));
    TarjetaOrigenValor* salto = nullptr;
    ASSERT_TRUE(hasta([&] {
        for (auto* t : ventana()->findChildren<TarjetaOrigenValor*>())
            if (t->isVisible() && t->titulo() == u"Salto")
                salto = t;
        return salto != nullptr;
    })) << "no pregunta de dónde sale el valor";
    avanzar(300ms);
    clic(salto);
    ASSERT_TRUE(hasta([&] { return !elemento<Elemento3D>(u"m3d"_s)->piezas().isEmpty(); }));
    modelo = elemento<Elemento3D>(u"m3d"_s);
    ASSERT_EQ(modelo->piezas().size(), 1);
    EXPECT_EQ(modelo->piezas()[0].idSvg(), elegida);
    EXPECT_EQ(modelo->piezas()[0].modo(), ModoVinculoSvg::color);
    ASSERT_TRUE(modelo->piezas()[0].fuente());
    EXPECT_EQ(modelo->piezas()[0].fuente()->nombre(), u"Salto"_s);
    EXPECT_EQ(c()->pasosDeshacer(), pasos + 2);
    Propiedades::TarjetaVinculo* tarjeta = nullptr;
    ASSERT_TRUE(
        hasta([&] { return (tarjeta = fila<Propiedades::TarjetaVinculo>(u"pieza_m3d_0"_s)) != nullptr; }));
    EXPECT_TRUE(tarjeta->entradas().variante3D);
    ASSERT_TRUE(hasta([&] { return !dialogo(); }));
    // En el lienzo, el modelo con la pieza del color de su regla (el calculado vale 1).
    Visor3D* enLienzo = nullptr;
    ASSERT_TRUE(hasta(
        [&] {
            enLienzo = nullptr;
            for (Visor3D* v : _pagina->lienzo()->findChildren<Visor3D*>())
                if (v->isVisible() && v->cargado())
                    enLienzo = v;
            return enLienzo != nullptr;
        },
        plazoCargaModelo3D))
        << "el modelo del lienzo no carga";
    EXPECT_EQ(enLienzo->opciones().coloresPiezas.value(elegida), u"#be2918"_s);
    avanzar(600ms);
    comprobarFotogramaFueraDeLaWeb(u"panel_modelo"_s);
    aLaVista(fila(u"puntos3d_resumen"_s));
    avanzar(400ms);
    dejarPintar();
    captura(u"panel_modelo"_s);

    // Las paradas del recorrido: "Editar" abre el recorrido; dos guardadas y "Aplicar".
    auto* cajaParadas = fila<Propiedades::CajaModelo3D>(u"modelo3d_paradas"_s);
    ASSERT_TRUE(cajaParadas);
    EXPECT_EQ(cajaParadas->texto(), u"Sin paradas"_s);
    clic(cajaParadas->boton());
    DialogoParadas3D* paradas = nullptr;
    ASSERT_TRUE(hasta([&] { return (paradas = dialogoDe<DialogoParadas3D>()) != nullptr; }));
    Recorrido3D* recorrido = paradas->recorrido();
    ASSERT_TRUE(
        hasta([&] { return recorrido->cargado() || recorrido->visor()->fallido(); }, plazoCargaModelo3D));
    ASSERT_TRUE(recorrido->cargado()) << "el recorrido no carga";
    // Entra volando desde fuera: las paradas se guardan con el caminante ya en el suelo.
    const auto enVuelo = [&] {
        const QVariantMap m =
            enPagina(recorrido->visor(), u"window.estadoRecorrido ? window.estadoRecorrido() : null"_s)
                .toMap();
        return m.isEmpty() || m.value(u"vuelo"_s).toBool();
    };
    ASSERT_TRUE(hasta([&] { return !enVuelo(); }, 20000)) << "el caminante no llega al suelo";
    clic(paradas->boton());
    ASSERT_TRUE(hastaAlRitmoReal([&] { return paradas->paradas().size() == 1; })) << "no guarda la parada";
    clic(paradas->boton());
    ASSERT_TRUE(hastaAlRitmoReal([&] { return paradas->paradas().size() == 2; })) << "no guarda la segunda";
    ASSERT_EQ(paradas->filas().size(), 2);
    EXPECT_EQ(paradas->filas()[0]->nombre()->text(), u"Parada 1"_s);
    EXPECT_EQ(paradas->filas()[1]->nombre()->text(), u"Parada 2"_s);
    avanzar(800ms);
    dejarPintar();
    captura(u"dialogo_paradas"_s);
    clic(principal(u"aplicar"_s));
    ASSERT_TRUE(hasta([&] { return !dialogoDe<DialogoParadas3D>(); }));
    EXPECT_EQ(elemento<Elemento3D>(u"m3d"_s)->paradas().size(), 2);
    EXPECT_EQ(c()->pasosDeshacer(), pasos + 3);
    ASSERT_TRUE(hasta([&] {
        auto* caja = fila<Propiedades::CajaModelo3D>(u"modelo3d_paradas"_s);
        return caja && caja->texto() == u"2 paradas"_s;
    }));

    // La página HTML: sin página, "Elegir" abre la galería; la tarjeta de «Sala» y "Usar".
    Propiedades::CajaModelo3D* cajaPagina = nullptr;
    ASSERT_NO_FATAL_FAILURE(elegirEnLienzo(QPointF(740, 190), u"web"_s, u"html_pagina"_s, "", &cajaPagina));
    EXPECT_EQ(cajaPagina->texto(), u"Sin HTML"_s);
    EXPECT_EQ(cajaPagina->boton()->text(), u"Elegir"_s);
    EXPECT_TRUE(fila(u"html_escritura"_s));
    clic(cajaPagina->boton());
    BibliotecaGaleria* galeria = nullptr;
    ASSERT_TRUE(hasta([&] {
        galeria = dialogoDe<BibliotecaGaleria>();
        return galeria && galeria->tarjeta(_paginaSala);
    })) << "la galería no enseña la página subida";
    avanzar(800ms);
    clic(galeria->tarjeta(_paginaSala));
    ASSERT_EQ(galeria->elegidos(), QStringList{_paginaSala});
    clic(galeria->botonUsar());
    ASSERT_TRUE(hasta([&] { return !dialogoDe<BibliotecaGaleria>(); }));
    const auto html = elemento<ElementoHtml>(u"web"_s);
    EXPECT_EQ(html->htmlId(), _paginaSala);
    EXPECT_EQ(html->nombre(), u"Sala"_s);
    EXPECT_FALSE(html->ruta().isEmpty());
    EXPECT_EQ(html->datos().size(), 1);
    ASSERT_TRUE(hasta([&] {
        auto* caja = fila<Propiedades::CajaModelo3D>(u"html_pagina"_s);
        return caja && caja->texto() == u"Sala"_s && caja->boton()->text() == u"Cambiar"_s;
    }));
    EXPECT_TRUE(fila(u"html_escritura"_s));
    // El modelo del lienzo, que volvió a cargar con sus paradas, ya cargado para la captura.
    EXPECT_TRUE(hasta(
        [&] {
            for (Visor3D* v : _pagina->lienzo()->findChildren<Visor3D*>())
                if (v->isVisible() && v->cargado())
                    return true;
            return false;
        },
        plazoCargaModelo3D));
    avanzar(1200ms);
    comprobarFotogramaFueraDeLaWeb(u"panel_html"_s);
    dejarPintar();
    captura(u"panel_html"_s);
}
