// El editor de una tarjeta de enlace en manos de una persona, en una ventana de recorrido propia: contra el
// backend de pruebas (el token del cloud del usuario) y su simulador del cloud. Se teclean el título y la
// descripción y se ve la tarjeta seguirlos, se elige una imagen y se ajusta en el recortador arrastrando y
// con la rueda, se añaden los cuatro valores de portada con el selector de parámetros, se enciende el modo
// pro con las dos capas, se pasa a diagrama propio y se vuelve a la página web, y se guarda.

#include "VentanaRecorrido.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "NubePrueba.h"
#include "ServidorBackendPrueba.h"
#include "ServidorFijoPrueba.h"

#include "Dravium/DraviumCliente.h"
#include "Editor/Selectores/CatalogoSelector.h"
#include "Editor/Selectores/ListaParametrosSelector.h"
#include "Editor/Selectores/SelectorParametro.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/EditorEnlace/EnlaceFormScreen.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/EditorEnlace/RecortadorImagen.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/TarjetaEnlace.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace EditorEnlaceRecorridoTest {

QByteArray jpeg(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(30, 90, 160));
    g.setColorAt(1, QColor(230, 150, 40));
    p.fillRect(img.rect(), g);
    p.setPen(QPen(Qt::white, 12));
    for (int x = 0; x < w; x += 200)
        p.drawLine(x, 0, x, h);
    p.end();
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return b;
}

QByteArray pngCapa(QColor color)
{
    QImage img(120, 120, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    p.drawEllipse(img.rect().adjusted(6, 6, -6, -6));
    p.end();
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

struct Respuesta
{
    bool terminada = false;
    std::optional<ResultadoEnlace> valor;
};

class EditorEnlaceRecorrido : public VentanaRecorrido
{
protected:
    static void SetUpTestSuite()
    {
        ServidorBackendPrueba::usarDispositivosNube(std::string(VELMORA_DIR_DATOS_PRUEBA) +
                                                    "/nube/selector.json");
    }

    void SetUp() override
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        _nube = std::make_unique<NubePrueba>(QUrl(servidor.urlNube()));
        DraviumCliente::setUrlBase(_nube->url());
        const auto id = servidor.crearUsuario("tarjeta-recorrido@velmora.test", "Secreto-1", "admin");
        BaseDatosPrueba::instancia().ejecutar(
            "UPDATE public.usuarios SET cloud_dravium_token = 'tk-sel' WHERE id = '" + id + "'");
        _cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(),
                                                    ClienteBackend::Opciones{});
        ASSERT_TRUE(esperar(_cliente->auth()->iniciarSesionConContrasena(u"tarjeta-recorrido@velmora.test"_s,
                                                                         u"Secreto-1"_s))
                        .ok());
        SelectorParametros::MemoriaSelector::instancia().seguirSesion(_cliente->auth());
        ASSERT_NO_FATAL_FAILURE(
            abrirVentana([this] { return pagina = new QWidget; }, u"Editor de enlace"_s, QSize(1400, 1040)));
    }

    void TearDown() override
    {
        VentanaRecorrido::TearDown();
        SelectorParametros::MemoriaSelector::instancia().seguirSesion(nullptr);
        SelectorParametros::MemoriaSelector::instancia().vaciar();
    }

    // Muescas de rueda sobre un punto del widget, como las del sistema: a lo que está bajo el puntero.
    void rueda(QWidget* w, QPoint punto, int muescas)
    {
        QWidget* v = w->window();
        const QPoint enVentana = w->mapTo(v, punto);
        QTest::mouseMove(v->windowHandle(), enVentana);
        avanzar(48ms);
        for (int i = 0; i < std::abs(muescas); ++i) {
            QWidget* bajo = v->childAt(enVentana);
            ASSERT_TRUE(bajo) << "nada bajo el puntero para la rueda";
            for (QWidget* destino = bajo; destino; destino = destino->parentWidget()) {
                QWheelEvent evento(destino->mapFrom(v, QPointF(enVentana)),
                                   v->mapToGlobal(QPointF(enVentana)), QPoint(),
                                   QPoint(0, muescas > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                                   Qt::NoScrollPhase, false);
                evento.ignore();
                QApplication::sendEvent(destino, &evento);
                if (evento.isAccepted() || destino->isWindow())
                    break;
            }
            avanzar(64ms);
        }
    }

    void arrastrar(QWidget* w, QPoint desde, QPoint hasta)
    {
        const QPoint a = enVentana(w, desde);
        const QPoint b = w->mapTo(ventana(), hasta);
        QTest::mouseMove(ventana()->windowHandle(), a);
        avanzar(48ms);
        QTest::mousePress(ventana()->windowHandle(), Qt::LeftButton, Qt::NoModifier, a);
        for (int i = 1; i <= 8; ++i) {
            QTest::mouseMove(ventana()->windowHandle(), a + (b - a) * i / 8);
            avanzar(16ms);
        }
        QTest::mouseRelease(ventana()->windowHandle(), Qt::LeftButton, Qt::NoModifier, b);
        avanzar(48ms);
    }

    // Baja el formulario con la rueda (cerca del borde de abajo de su área desplazable, lejos de la imagen)
    // hasta que `w` se ve entero.
    void verEntero(EnlaceFormScreen* f, QWidget* w)
    {
        auto* area = f->findChild<QScrollArea*>();
        ASSERT_TRUE(area);
        QWidget* vista = area->viewport();
        for (int i = 0; i < 30; ++i) {
            const QRect enArea(w->mapTo(vista, QPoint(0, 0)), w->size());
            if (vista->rect().contains(enArea))
                return;
            ASSERT_NO_FATAL_FAILURE(rueda(vista, QPoint(vista->width() / 2, vista->height() - 12), -1));
        }
        const QRect enArea(w->mapTo(vista, QPoint(0, 0)), w->size());
        FAIL() << "no se llega a verlo: " << enArea.x() << "," << enArea.y() << " " << enArea.width() << "x"
               << enArea.height() << " en " << vista->width() << "x" << vista->height() << ", barra "
               << area->verticalScrollBar()->value() << "/" << area->verticalScrollBar()->maximum();
    }

    // Abre el selector con "Añadir valor", escribe la búsqueda y elige la primera fila.
    void anadirValor(EnlaceFormScreen* f, const QString& busqueda)
    {
        ASSERT_NO_FATAL_FAILURE(verEntero(f, f->botonAnadirValor()));
        clic(f->botonAnadirValor());
        SelectorParametros::VistaSelectorParametro* v = nullptr;
        ASSERT_TRUE(hasta([&] {
            QWidget* d = dialogo();
            v = d ? d->findChild<SelectorParametros::VistaSelectorParametro*>() : nullptr;
            if (!v)
                return false;
            const auto& c = v->estado()->catalogo();
            return c && c->parametros.size() == c->controles.size() &&
                   !v->subtitulo()->text().contains(u"cargando"_s);
        }));
        avanzar(300ms);
        teclear(busqueda);
        ASSERT_TRUE(
            hasta([&] { return v->estado()->busqueda() == busqueda && v->lista()->numeroFilas() > 0; }));
        // La primera fila con la flecha e Intro, como en el teclado.
        tecla(Qt::Key_Down);
        avanzar(200ms);
        tecla(Qt::Key_Return);
        ASSERT_TRUE(hasta([this] {
            return !dialogo() || !dialogo()->findChild<SelectorParametros::VistaSelectorParametro*>();
        }));
        avanzar(400ms);
    }

    QWidget* pagina = nullptr;
    std::unique_ptr<NubePrueba> _nube;
    std::unique_ptr<ClienteBackend> _cliente;
};

QCoro::Task<> abrirEditor(QWidget* pagina, EnlaceFormScreen::Argumentos args, std::shared_ptr<Respuesta> r)
{
    r->valor = co_await EnlaceFormScreen::abrir(pagina, std::move(args));
    r->terminada = true;
}

} // namespace EditorEnlaceRecorridoTest

using namespace EditorEnlaceRecorridoTest;

TEST_F(EditorEnlaceRecorrido, CamposImagenRecortadorValoresCapasYModo)
{
    EnlaceFormScreen::Argumentos args;
    // Dos capas guardadas (las pone el editor de capas), con sus imágenes en un servidor local.
    ServidorFijoPrueba imagenes;
    imagenes.responder(200, pngCapa(QColor(255, 255, 255, 230)), "image/png");
    Json fila = Json::parse(R"({"id": 7, "titulo": "", "url": "https://velmora.test/scada",
        "modo_diagrama": "externo", "valores_portada": []})");
    const std::string base = imagenes.url().toString().toStdString();
    fila["capas"] = Json::array({
        {{"url", base + "/capa-a.png"},
         {"x", 0.06},
         {"y", 0.12},
         {"ancho", 0.2},
         {"alto", 0.4},
         {"hover", "ampliar"}},
        {{"url", base + "/capa-b.png"},
         {"x", 0.7},
         {"y", 0.45},
         {"ancho", 0.16},
         {"alto", 0.32},
         {"hover", "fijo"}},
    });
    args.enlace = fila;
    args.cloudDraviumUuid = u" inst-sel "_s;
    args.cliente = _cliente.get();
    const QByteArray foto = jpeg(3000, 1800);
    args.elegirFichero = [foto](QWidget*) -> QCoro::Task<std::optional<QByteArray>> { co_return foto; };
    auto respuesta = std::make_shared<EditorEnlaceRecorridoTest::Respuesta>();
    auto tarea = abrirEditor(pagina, std::move(args), respuesta);
    avanzar(400ms);
    EnlaceFormScreen* f = dialogo() ? dialogo()->findChild<EnlaceFormScreen*>() : nullptr;
    ASSERT_TRUE(f);
    // Título y descripción, tecla a tecla: la tarjeta los sigue.
    clic(f->campoTitulo());
    teclear(u"Camara norte"_s);
    EXPECT_EQ(f->tarjeta()->datos().titulo, u"Camara norte"_s);
    clic(f->campoDescripcion());
    teclear(u"Frio positivo"_s);
    EXPECT_EQ(f->tarjeta()->datos().descripcion, u"Frio positivo"_s);

    // La imagen: un toque en la banda la elige y sale el recortador.
    clic(f->areaImagen());
    ASSERT_TRUE(hasta([f] {
        return f->recortador()->isVisible() && !f->recortador()->decodificando() &&
               f->recortador()->recorte();
    }));
    avanzar(200ms);
    RecortadorImagen* r = f->recortador();
    const QRectF antes = *r->recorte();
    arrastrar(r, r->rect().center(), r->rect().center() + QPoint(0, 60));
    EXPECT_LT(r->recorte()->top(), antes.top());
    rueda(r, r->rect().center(), 3);
    EXPECT_LT(r->recorte()->width(), antes.width());
    arrastrar(r, r->rect().center(), r->rect().center() + QPoint(-120, 0));
    const QRectF ajustado = *r->recorte();
    EXPECT_GT(ajustado.left(), antes.left());

    // Dos valores de portada con el selector de parámetros de verdad.
    ASSERT_NO_FATAL_FAILURE(anadirValor(f, u"camara"_s));
    ASSERT_EQ(f->valores().tamano(), 1);
    ASSERT_NO_FATAL_FAILURE(anadirValor(f, u"consigna"_s));
    ASSERT_EQ(f->valores().tamano(), 2);
    EXPECT_EQ(f->tarjeta()->datos().valores.size(), 2);
    EXPECT_EQ(f->valores().contador(), u"2/4"_s);
    ASSERT_NO_FATAL_FAILURE(anadirValor(f, u"presion"_s));
    ASSERT_NO_FATAL_FAILURE(anadirValor(f, u"impulsion"_s));
    ASSERT_EQ(f->valores().tamano(), 4);
    EXPECT_FALSE(f->botonAnadirValor()->isEnabled());
    EXPECT_EQ(f->botonAnadirValor()->text(), u"Máximo 4 valores"_s);

    // "Modo pro": las dos capas, quietas, sobre la imagen que se recorta.
    EXPECT_TRUE(f->tarjeta()->datos().capas.isEmpty());
    clic(f->botonModoPro());
    ASSERT_EQ(f->tarjeta()->datos().capas.size(), 2);
    ASSERT_TRUE(hasta([f] { return f->tarjeta()->imagenesCapas().size() == 2; }));
    avanzar(400ms);
    comprobarFotograma(u"imagen_capas_valores"_s);
    captura(u"imagen_capas_valores"_s);

    // Diagrama propio y vuelta a la página web: la URL se queda.
    ASSERT_NO_FATAL_FAILURE(verEntero(f, f->campoUrl()));
    clic(f->botonModo(u"interno"_s));
    avanzar(300ms);
    EXPECT_FALSE(f->campoUrl()->isVisible());
    ASSERT_TRUE(f->botonDisenar());
    EXPECT_TRUE(f->botonDisenar()->isVisible());
    clic(f->botonModo(u"externo"_s));
    avanzar(300ms);
    EXPECT_TRUE(f->campoUrl()->isVisible());
    EXPECT_EQ(f->campoUrl()->text(), u"https://velmora.test/scada"_s);
    avanzar(600ms);
    comprobarFotograma(u"pagina_web"_s);

    clic(f->botonGuardar());
    ASSERT_TRUE(hasta([respuesta] { return respuesta->terminada; }));
    avanzar(400ms);
    ASSERT_TRUE(respuesta->valor);
    EXPECT_EQ(respuesta->valor->titulo, u"Camara norte"_s);
    ASSERT_TRUE(respuesta->valor->imagenProcesada);
    const QImage cabecera = QImage::fromData(respuesta->valor->imagenProcesada->bytes);
    EXPECT_EQ(cabecera.width(), std::min(1200, qRound(ajustado.width())));
    EXPECT_NEAR(cabecera.width(), 2 * cabecera.height(), 1);
    ASSERT_EQ(respuesta->valor->valoresPortada.size(), 4u);
    EXPECT_EQ(respuesta->valor->valoresPortada[0]["controlUuid"], "ctrl-a");
    EXPECT_EQ(respuesta->valor->valoresPortada[3]["controlUuid"], "ctrl-c");
    ASSERT_EQ(respuesta->valor->capas.size(), 2);
    EXPECT_EQ(respuesta->valor->capas[1].hover, HoverCapa::fijo);
}
