// El editor de la tarjeta de presentación en manos de una persona: en la pestaña "Códigos QR" crea un código
// de tarjeta, abre el editor desde su fila, que se abre como página entera, escribe los datos y la vista
// previa los sigue (leída en la página), aplica dos temas, estrecha la ventana hasta que la vista previa pasa
// a ser la tercera pestaña, vuelve a ensancharla, pulsa "Listo" y crea el código con el nombre de la tarjeta.
// Bajo el Xvfb de las pruebas, con las animaciones puestas, el ratón y el teclado de verdad y la
// comprobación de que lo que enseña la ventana es lo que pinta de nuevo el mismo estado.

#include "Fotogramas.h"
#include "Recorrido.h"

#include "Esperar.h"

#include "BaseDatosPrueba.h"
#include "Main/Navegacion/Pestanas/CodigosQr/CodigosQrScreen.h"
#include "Main/Navegacion/Pestanas/CodigosQr/DialogoQr.h"
#include "Main/Navegacion/Pestanas/CodigosQr/PaginaTarjetaQr.h"
#include "Main/Navegacion/Pestanas/CodigosQr/VistaPreviaTarjeta.h"
#include "Plataforma/Web/VistaWeb.h"

#include "Kit/Dialogos/BotonDialogoEditor.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using json = nlohmann::ordered_json;

namespace TarjetaQrRecorridoTest {

class TarjetaQrRecorrido : public Recorrido::Prueba
{
protected:
    void SetUp() override
    {
        Recorrido::Prueba::SetUp();
        limpiar();
    }
    void TearDown() override
    {
        limpiar();
        Recorrido::Prueba::TearDown();
    }
    static void limpiar()
    {
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.codigos_qr WHERE nombre = 'Lucia Ferrer'");
    }
    std::string columna(const std::string& sql)
    {
        const auto f = BaseDatosPrueba::instancia().consultar(sql);
        return f.empty() ? std::string() : f[0][0];
    }
    CodigosQrScreen* pestanaQr()
    {
        for (auto* p : ventana()->findChildren<CodigosQrScreen*>())
            if (Recorrido::seVe(p))
                return p;
        return nullptr;
    }
    PaginaTarjetaQr* pagina()
    {
        for (auto* p : ventana()->findChildren<PaginaTarjetaQr*>())
            if (Recorrido::seVe(p))
                return p;
        return nullptr;
    }

    QVariant evaluar(const QString& script)
    {
        QVariant resultado;
        bool hecho = false;
        QWebEngineView* vista = pagina()->vistaPrevia()->vistaWeb()->vista();
        vista->page()->runJavaScript(script, [&](const QVariant& v) {
            resultado = v;
            hecho = true;
        });
        EXPECT_TRUE(esperarQue([&] { return hecho; }, 10000)) << script.toStdString();
        return resultado;
    }

    QString enLaPagina(const QString& script) { return evaluar(script).toString(); }

    // El estado de la cara de `familia` y `peso` en la página ("loaded" cuando llegó por el esquema propio).
    QString cara(const QString& familia, int peso)
    {
        return enLaPagina(u"(Array.from(document.fonts).find(f => f.family.replace(/[\"']/g, '') === '%1' && "
                          "f.weight === '%2') || {status: 'ninguna'}).status"_s.arg(familia)
                              .arg(peso));
    }

    // Deja que Chromium componga lo último que pintó la página antes de mirar la ventana (tiempo real).
    void dejarComponer()
    {
        QElapsedTimer t;
        t.start();
        esperarQue([&] { return t.elapsed() > 1200; }, 3000);
    }

    // Pulsa la pestaña `indice` de la fila de pestañas (cada una, una parte igual del ancho).
    void pestana(int indice)
    {
        QWidget* barra = pagina()->barraPestanas();
        const int n = static_cast<int>(pagina()->pestanas().size());
        clic(barra, QPoint(barra->width() * (2 * indice + 1) / (2 * n), barra->height() / 2));
        avanzar(200ms);
    }

    void escribirEn(const QString& clave, const QString& texto)
    {
        QWidget* campo = pagina()->campo(clave);
        ASSERT_TRUE(campo) << clave.toStdString();
        ASSERT_TRUE(Recorrido::seVe(campo)) << clave.toStdString();
        // Con la rueda hasta que el campo se ve entero en su panel.
        QWidget* panel = pagina()->panelDatos();
        for (int i = 0; i < 20; ++i) {
            const QRect r(campo->mapTo(panel, QPoint(0, 0)), campo->size());
            if (r.top() >= 0 && r.bottom() <= panel->height())
                break;
            rueda(panel, QPoint(panel->width() / 2, panel->height() / 2), r.top() < 0 ? 2 : -2);
            avanzar(150ms);
        }
        clic(campo);
        avanzar(100ms);
        teclear(texto);
        avanzar(100ms);
    }
};

TEST_F(TarjetaQrRecorrido, DatosTemasDisposicionesYListo)
{
    // La vista previa de la tarjeta es una página de Chromium, que pinta con OpenGL; la ejecución con
    // sanitizadores lo quita (y Qt cae al volcar la ventana de una vista web sin él).
    if (qEnvironmentVariable("QT_XCB_GL_INTEGRATION") == u"none"_s)
        GTEST_SKIP() << "sin OpenGL no hay vista web que mirar";
    cambiarTamano(QSize(1280, 800));
    iniciarSesion(Recorrido::administrador());
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Herramientas"_s) != nullptr; }));
    asentar();

    clicEn(u"Herramientas"_s);
    asentar();
    ASSERT_NO_FATAL_FAILURE(irAPestana(u"Códigos QR"_s));
    ASSERT_TRUE(esperarQue([&] { return pestanaQr() && pestanaQr()->controlador()->cargado(); }))
        << "la pestaña no carga";
    asentar();

    // "Nuevo QR", de tipo "Tarjeta": su fila abre el editor sobre la ventana, con una tarjeta nueva.
    clic(pestanaQr()->botonNuevoQr());
    DialogoQr* d = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (d = llamado<DialogoQr>(u"dialogoQr"_s)) != nullptr; }));
    asentar();
    clic(d->findChild<QWidget*>(u"segmentoQr_tarjeta"_s));
    asentar();
    ASSERT_TRUE(d->filaTarjeta() && Recorrido::seVe(d->filaTarjeta()));
    captura(u"dialogo"_s);
    clic(d->filaTarjeta());
    ASSERT_TRUE(esperarQue([&] { return pagina() != nullptr; })) << "no se abre la página";
    PaginaTarjetaQr* p = pagina();
    ASSERT_TRUE(esperarQue([&] { return p->vistaPrevia()->estado() != VistaPreviaTarjeta::Estado::Cargando; },
                           30000));
    ASSERT_EQ(p->vistaPrevia()->estado(), VistaPreviaTarjeta::Estado::Lista)
        << p->vistaPrevia()->error().toStdString();
    asentar();
    EXPECT_TRUE(p->dosColumnas());
    EXPECT_EQ(p->pestanas(), (QStringList{u"Datos"_s, u"Diseño"_s}));
    captura(u"abierta"_s);

    // Los datos, tecla a tecla: la vista previa los sigue.
    escribirEn(u"nombre"_s, u"Lucia Ferrer"_s);
    ASSERT_TRUE(esperarQue(
        [&] { return enLaPagina(u"document.getElementById('nombre').textContent"_s) == u"Lucia Ferrer"_s; }));
    EXPECT_EQ(enLaPagina(u"document.getElementById('foto').textContent"_s), u"LF"_s) << "sin foto, iniciales";
    escribirEn(u"cargo"_s, u"Jefa de obra"_s);
    escribirEn(u"empresa"_s, u"Velmora Technology"_s);
    escribirEn(u"movil"_s, u"+34 600 111 222"_s);
    escribirEn(u"email"_s, u"lucia@velmora.test"_s);
    ASSERT_TRUE(esperarQue([&] {
        return enLaPagina(u"Array.from(document.querySelectorAll('#contacto li')).map(l => l.dataset.clave)"
                          ".join(',')"_s) == u"movil,email"_s;
    }));
    EXPECT_EQ(enLaPagina(u"document.getElementById('cargo').textContent"_s), u"Jefa de obra"_s);
    EXPECT_EQ(
        enLaPagina(u"Array.from(document.querySelectorAll('.rapida')).map(a => a.dataset.clave).join(',')"_s),
        u"movil,email"_s);
    // Las familias del diseño por omisión, cargadas por el esquema propio.
    ASSERT_TRUE(esperarQue([&] {
        return evaluar(
                   u"document.fonts.status === 'loaded' && document.fonts.check(\"700 25px 'Poppins'\") && "
                   "document.fonts.check(\"400 15px 'Inter'\")"_s)
            .toBool();
    }));
    EXPECT_EQ(cara(u"Poppins"_s, 700), u"loaded"_s);
    EXPECT_EQ(cara(u"Inter"_s, 400), u"loaded"_s);
    dejarComponer();
    comprobarFotograma(u"datos"_s);
    captura(u"datos"_s);

    // Dos temas desde "Diseño": el diseño entero cambia, los datos se quedan.
    pestana(1);
    ASSERT_TRUE(Recorrido::seVe(p->chipsTemas()[1]));
    clic(p->chipsTemas()[1]); // "Grafito"
    ASSERT_TRUE(esperarQue([&] {
        return enLaPagina(u"document.getElementById('tarjeta').dataset.plantilla"_s) == u"lateral"_s;
    }));
    EXPECT_EQ(enLaPagina(u"getComputedStyle(document.body).backgroundColor"_s), u"rgb(18, 18, 24)"_s);
    EXPECT_EQ(enLaPagina(u"document.getElementById('nombre').textContent"_s), u"Lucia Ferrer"_s);
    EXPECT_TRUE(esperarQue([&] {
        return evaluar(
                   u"document.fonts.status === 'loaded' && document.fonts.check(\"700 25px 'Montserrat'\")"_s)
            .toBool();
    }));
    EXPECT_TRUE(esperarQue([&] { return cara(u"Montserrat"_s, 700) == u"loaded"_s; }));
    dejarComponer();
    captura(u"grafito"_s);
    clic(p->chipsTemas()[2]); // "Elegante"
    ASSERT_TRUE(esperarQue([&] {
        return enLaPagina(u"document.getElementById('tarjeta').dataset.plantilla"_s) == u"minimal"_s;
    }));
    EXPECT_TRUE(enLaPagina(u"getComputedStyle(document.getElementById('nombre')).fontFamily"_s)
                    .contains(u"Playfair Display"_s));
    EXPECT_EQ(enLaPagina(u"document.querySelectorAll('.rapida').length"_s), u"0"_s)
        << "el tema quita los botones rápidos";
    EXPECT_TRUE(esperarQue([&] {
        return evaluar(u"document.fonts.status === 'loaded' && document.fonts.check(\"700 25px 'Playfair "
                       u"Display'\") "
                       "&& document.fonts.check(\"400 15px 'Lora'\")"_s)
            .toBool();
    }));
    EXPECT_TRUE(esperarQue([&] { return cara(u"Playfair Display"_s, 700) == u"loaded"_s; }));
    EXPECT_TRUE(esperarQue([&] { return cara(u"Lora"_s, 400) == u"loaded"_s; }));
    dejarComponer();
    comprobarFotograma(u"elegante"_s);
    captura(u"elegante"_s);

    // Más estrecha que 900: tres pestañas y la vista previa en la tercera.
    cambiarTamano(QSize(860, 800));
    asentar();
    EXPECT_FALSE(p->dosColumnas());
    EXPECT_EQ(p->pestanas(), (QStringList{u"Datos"_s, u"Diseño"_s, u"Vista previa"_s}));
    EXPECT_FALSE(Recorrido::seVe(p->vistaPrevia()));
    pestana(2);
    ASSERT_TRUE(esperarQue([&] { return Recorrido::seVe(p->vistaPrevia()); }));
    EXPECT_EQ(enLaPagina(u"document.getElementById('tarjeta').dataset.plantilla"_s), u"minimal"_s);
    dejarComponer();
    comprobarFotograma(u"estrecha"_s);
    captura(u"estrecha"_s);
    pestana(0);
    escribirEn(u"web"_s, u"www.velmora.test"_s);
    pestana(2);
    ASSERT_TRUE(esperarQue([&] {
        return enLaPagina(u"Array.from(document.querySelectorAll('#contacto li')).map(l => l.dataset.clave)"
                          ".join(',')"_s) == u"movil,email,web"_s;
    })) << "lo escrito con la vista previa oculta se ve al volver a ella";

    cambiarTamano(QSize(1280, 800));
    asentar();
    EXPECT_TRUE(p->dosColumnas());
    EXPECT_TRUE(Recorrido::seVe(p->vistaPrevia()));

    clic(p->botonListo());
    ASSERT_TRUE(esperarQue([&] { return pagina() == nullptr && d->tarjeta().has_value(); }))
        << "la tarjeta no vuelve al diálogo";
    const TarjetaQr& t = *d->tarjeta();
    EXPECT_EQ(t.datos()["nombre"], "Lucia Ferrer");
    EXPECT_EQ(t.datos()["cargo"], "Jefa de obra");
    EXPECT_EQ(t.datos()["web"], "www.velmora.test");
    EXPECT_EQ(t.diseno(), TarjetaQr::temas()[2].diseno);
    EXPECT_EQ(t.datos()["enlaces"], json::array());
    EXPECT_EQ(d->nombre()->text(), u"Lucia Ferrer"_s) << "el nombre vacío del código toma el de la tarjeta";
    asentar();
    comprobarFotograma(u"cerrada"_s);
    captura(u"cerrada"_s);

    // Crear el código: se guarda como tarjeta, con sus datos y su diseño.
    clic(d->botonPrincipal());
    ASSERT_TRUE(esperarQue([&] {
        return columna("SELECT tipo FROM public.codigos_qr WHERE nombre = 'Lucia Ferrer'") == "tarjeta";
    })) << "no se crea el código";
    EXPECT_EQ(
        columna("SELECT tarjeta->'datos'->>'cargo' FROM public.codigos_qr WHERE nombre = 'Lucia Ferrer'"),
        "Jefa de obra");
    EXPECT_EQ(columna("SELECT coalesce(url, '') FROM public.codigos_qr WHERE nombre = 'Lucia Ferrer'"), "")
        << "solo el destino del tipo elegido";
    asentar();
}

} // namespace TarjetaQrRecorridoTest
