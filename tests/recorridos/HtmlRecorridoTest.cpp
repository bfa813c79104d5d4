// Las páginas HTML como las ve una persona: un diagrama con una página viva que enseña la temperatura de la
// sala y pide subir la consigna (la confirmación del visor, el cloud y la respuesta en la página), y la
// pestaña de simuladores: el catálogo agrupado, la búsqueda sin tildes, un simulador abierto, empezar de
// nuevo y volver. Las capturas quedan en <build>/recorridos/.

#include "ApoyoGestor.h"

#include "BaseDatosPrueba.h"
#include "Fotogramas.h"

#include "Main/Navegacion/Pestanas/Simuladores/PiezasSimuladores.h"
#include "Main/Navegacion/Pestanas/Simuladores/SimuladoresRepositorio.h"
#include "Main/Navegacion/Pestanas/Simuladores/SimuladoresScreen.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Web/VistaWeb.h"
#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"
#include "Vivo/Controles/DialogosEscritura.h"
#include "Vivo/PaginaHtml/HtmlDiagrama.h"
#include "Vivo/PaginaHtml/PaginaHtml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <QCoroTask>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace HtmlRecorridoInterno {

// Una página de equipo: la temperatura que recibe y un botón que sube la consigna medio grado.
const char* const paginaSala = R"(<!doctype html><html><head><style>
body{margin:0;font-family:sans-serif;background:#1f3b57;color:#fff;display:flex;flex-direction:column;
align-items:center;justify-content:center;height:100vh}
#t{font-size:64px;font-weight:bold} #b{font-size:22px;padding:10px 24px;border-radius:12px;border:0;
background:#be2918;color:#fff;margin-top:16px} #r{font-size:18px;margin-top:10px}
</style></head><body><div>Sala</div><div id="t">—</div><button id="b">Subir consigna</button><div id="r"></div>
<script>
window.addEventListener('datosdiagrama', function (e) {
  document.getElementById('t').textContent = e.detail.textos.temperatura || '—';
});
document.getElementById('b').addEventListener('click', function () {
  var d = window.datosDiagrama || {valores: {}};
  var v = (d.valores.consigna || 20) + 0.5;
  window.__escribirDiagrama('consigna', v).then(function (ok) {
    document.getElementById('r').textContent = ok ? 'Consigna enviada' : 'No se pudo';
  });
});
</script></body></html>)";

template <typename T> T esperarTarea(QCoro::Task<T> tarea)
{
    std::optional<T> r;
    QCoro::waitFor([](QCoro::Task<T> t, std::optional<T>* destino) -> QCoro::Task<> {
        destino->emplace(co_await std::move(t));
    }(std::move(tarea), &r));
    return std::move(*r);
}

void paginasDe(const NodoDiagrama& nodo, QList<const HtmlDiagrama*>& salida)
{
    if (const auto* h = dynamic_cast<const HtmlDiagrama*>(&nodo))
        salida.append(h);
    for (const auto& hijo : nodo.hijos())
        paginasDe(*hijo, salida);
}

} // namespace HtmlRecorridoInterno

class HtmlRecorrido : public RecorridoGestor
{
protected:
    // Lo que enseña la pantalla (Xvfb) en la ventana: las vistas web se componen con OpenGL y la memoria de
    // la ventana no las lleva. Queda en <build>/recorridos/ para mirarlo.
    void capturaPantalla(const QString& nombre) { Fotogramas::capturaVentana(ventana(), nombre); }

    // Lo que da un guion en la página (esperando con el reloj del proyecto a la par).
    QVariant evaluar(QWebEngineView* vista, const QString& script)
    {
        QVariant resultado;
        bool hecho = false;
        vista->page()->runJavaScript(script, [&](const QVariant& v) {
            resultado = v;
            hecho = true;
        });
        EXPECT_TRUE(esperarQue([&] { return hecho; }, 10000)) << script.toStdString();
        return resultado;
    }
};

TEST_F(HtmlRecorrido, UnaPaginaVivaEnElDiagramaEnseñaElValorYSubeLaConsigna)
{
    // La vista de Chromium pinta con OpenGL; la ejecución con sanitizadores lo quita (y Qt cae al volcar la
    // ventana de una vista web sin él), así que allí no hay página que mirar.
    if (qEnvironmentVariable("QT_XCB_GL_INTEGRATION") == u"none"_s)
        GTEST_SKIP() << "sin OpenGL no hay vista web que mirar";
    ASSERT_NO_FATAL_FAILURE(iniciarSesion(Recorrido::administrador()));
    // La página sube a la biblioteca con la sesión del programa; el diagrama de «Climatización» la lleva.
    BibliotecaHtmlRepositorio biblioteca(ClienteBackend::instancia());
    auto subida = HtmlRecorridoInterno::esperarTarea(
        biblioteca.subir(QByteArray(HtmlRecorridoInterno::paginaSala), std::nullopt, u"Sala"_s));
    ASSERT_TRUE(subida.ok()) << subida.error().texto().toStdString();
    BibliotecaHtmlRepositorio::olvidarCaches();
    QFile f(QStringLiteral(VELMORA_DIR_ESQUEMA) + u"/demo/diagramas/enlace_2.json"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    nlohmann::ordered_json d = nlohmann::ordered_json::parse(f.readAll().toStdString());
    const std::string control = "c0a80001-0001-4000-8000-000000000101";
    d["pantallas"][0]["elementos"].push_back(
        {{"id", "pagina"},
         {"tipo", "html"},
         {"marco", {{"x", 1180}, {"y", 60}, {"ancho", 420}, {"alto", 300}}},
         {"ruta", subida->ruta().toStdString()},
         {"nombre", "Sala"},
         {"permitirEscritura", true},
         {"datos",
          {{{"clave", "temperatura"},
            {"fuente", {{"controlUuid", control}, {"parametroId", 1}}},
            {"decimales", 1}},
           {{"clave", "consigna"}, {"fuente", {{"controlUuid", control}, {"parametroId", 4}}}}}}});
    BaseDatosPrueba::instancia().consultar(
        "UPDATE public.diagramas SET contenido = $1::jsonb, actualizado_en = now() WHERE enlace_id = '2' "
        "RETURNING enlace_id",
        {d.dump()});
    ASSERT_NO_FATAL_FAILURE(irAPestana(QStringLiteral("Mis Instalaciones")));
    ASSERT_NO_FATAL_FAILURE(esperarRejilla());
    clicEn(u"Supermercado Centro"_s);
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Climatización"_s) != nullptr; }));
    asentar();
    ASSERT_NO_FATAL_FAILURE(abrirEnlace(u"Climatización"_s));
    DiagramaVisor* visor = esperarDiagrama();
    ASSERT_TRUE(visor);

    PaginaHtml* pagina = nullptr;
    ASSERT_TRUE(esperarQue(
        [&] {
            QList<const HtmlDiagrama*> nodos;
            for (const auto& n : visor->lienzo()->escena().nodos())
                HtmlRecorridoInterno::paginasDe(*n, nodos);
            pagina = nodos.isEmpty() ? nullptr : nodos.first()->pagina();
            return pagina && pagina->cargado();
        },
        30000));
    QWebEngineView* vista = pagina->web()->vista();
    // La temperatura llega con los datos del elemento, con sus decimales.
    ASSERT_TRUE(esperarQue(
        [&] {
            const QString t = evaluar(vista, u"document.getElementById('t').textContent"_s).toString();
            return !t.isEmpty() && t != u"—";
        },
        20000));
    EXPECT_EQ(pagina->escala().has_value(), true);
    avanzar(600ms);
    captura(u"pagina_viva"_s);
    capturaPantalla(u"pagina_viva"_s);

    // El botón de la página, con el ratón: el visor pregunta y la página recibe la respuesta.
    const QVariantList caja =
        evaluar(vista, u"(function(){var r=document.getElementById('b').getBoundingClientRect();"
                       u"return [r.left+r.width/2,r.top+r.height/2];})()"_s)
            .toList();
    ASSERT_EQ(caja.size(), 2);
    const double zoom = vista->zoomFactor();
    QWidget* destino = vista->focusProxy();
    ASSERT_TRUE(destino);
    clic(destino, QPoint(qRound(caja[0].toDouble() * zoom), qRound(caja[1].toDouble() * zoom)));
    const auto respuesta = [&] {
        return evaluar(vista, u"document.getElementById('r').textContent"_s).toString();
    };
    // El botón principal de la confirmación del visor.
    const auto aplicar = [&]() -> QPushButton* {
        auto* c = ventana()->findChild<QWidget*>(QString::fromLatin1(DialogosEscritura::nombreConfirmacion));
        return c ? c->findChild<QPushButton*>(u"aceptarEscritura"_s) : nullptr;
    };
    const bool contesto = esperarQue([&] { return aplicar() != nullptr || !respuesta().isEmpty(); }, 10000);
    if (!contesto)
        captura(u"tras_el_clic"_s);
    ASSERT_TRUE(contesto) << "clic en " << caja[0].toDouble() << "," << caja[1].toDouble() << " × " << zoom;
    ASSERT_TRUE(aplicar())
        << "la página recibió «" << respuesta().toStdString() << "» con "
        << evaluar(vista, u"JSON.stringify(window.datosDiagrama)"_s).toString().toStdString();
    asentar();
    captura(u"confirmar_consigna"_s);
    EXPECT_TRUE(aplicar()->text().endsWith(u"Aplicar"_s));
    clic(aplicar());
    ASSERT_TRUE(esperarQue(
        [&] {
            return evaluar(vista, u"document.getElementById('r').textContent"_s).toString() ==
                   u"Consigna enviada";
        },
        20000));
    asentar();
    captura(u"consigna_enviada"_s);
    capturaPantalla(u"consigna_enviada"_s);
}

TEST_F(HtmlRecorrido, LaPestanaDeSimuladoresBuscaAbreYEmpiezaDeNuevo)
{
    // La vista de Chromium pinta con OpenGL; la ejecución con sanitizadores lo quita (y Qt cae al volcar la
    // ventana de una vista web sin él), así que allí no hay página que mirar.
    if (qEnvironmentVariable("QT_XCB_GL_INTEGRATION") == u"none"_s)
        GTEST_SKIP() << "sin OpenGL no hay vista web que mirar";
    ASSERT_NO_FATAL_FAILURE(iniciarSesion(Recorrido::administrador()));
    BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.simuladores");
    SimuladoresRepositorio repo(ClienteBackend::instancia());
    const struct
    {
        const char16_t* nombre;
        const char16_t* equipo;
        const char16_t* descripcion;
        const char* color;
    } sims[] = {
        {u"Válvula de expansión electrónica", u"Enfriadora", u"Sobrecalentamiento y apertura de la válvula",
         "#2b6cb0"},
        {u"Compresor scroll", u"Enfriadora", u"Presiones de aspiración y descarga", "#be2918"},
        {u"Ventilador EC", u"UTA", u"Caudal y velocidad del ventilador", "#2f855a"},
    };
    for (const auto& s : sims) {
        const QByteArray html = QByteArray("<!doctype html><html><body style=\"margin:0;background:") +
                                s.color +
                                ";color:#fff;font:28px sans-serif;display:flex;align-items:center;"
                                "justify-content:center;height:100vh\"><div id=\"n\">" +
                                QString::fromUtf16(s.nombre).toUtf8() +
                                "</div><script>window.__inicio=Date.now()</script></body></html>";
        auto r = HtmlRecorridoInterno::esperarTarea(repo.subir(html, QString::fromUtf16(s.descripcion),
                                                               QString::fromUtf16(s.equipo), std::nullopt,
                                                               QString::fromUtf16(s.nombre)));
        ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    }
    // La pestaña está en el grupo «Herramientas» del menú, cerrado al entrar.
    clicEn(u"Herramientas"_s);
    asentar();
    ASSERT_NO_FATAL_FAILURE(irAPestana(QStringLiteral("Simuladores")));
    auto* pantalla = qobject_cast<SimuladoresScreen*>(deClase("SimuladoresScreen"));
    ASSERT_TRUE(pantalla);
    ASSERT_TRUE(esperarQue([&] { return pantalla->lista().has_value(); }));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"ENFRIADORA · 2"_s) != nullptr; }));
    QStringList secciones;
    for (auto* l : pantalla->findChildren<QLabel*>(u"seccion"_s))
        secciones << l->text();
    EXPECT_EQ(secciones, (QStringList{u"ENFRIADORA · 2"_s, u"UTA · 1"_s}));
    EXPECT_TRUE(llamado(u"subirSimulador"_s));
    asentar();
    captura(u"simuladores"_s);
    capturaPantalla(u"simuladores"_s);
    comprobarFotograma(u"simuladores"_s);

    // Buscar sin tilde encuentra el que la lleva.
    clic(pantalla->buscador());
    teclear(u"valvula"_s);
    asentar();
    const auto visibles = [&] {
        QStringList n;
        for (auto* t : pantalla->findChildren<PiezasSimuladores::TarjetaSimulador*>())
            if (Recorrido::seVe(t))
                n << t->simulador().nombre;
        return n;
    };
    ASSERT_TRUE(esperarQue([&] { return visibles() == QStringList{u"Válvula de expansión electrónica"_s}; }));
    captura(u"busqueda"_s);
    comprobarFotograma(u"busqueda"_s);

    // Abrir: la página del simulador a pantalla completa.
    PiezasSimuladores::TarjetaSimulador* tarjeta = nullptr;
    for (auto* t : pantalla->findChildren<PiezasSimuladores::TarjetaSimulador*>())
        if (Recorrido::seVe(t))
            tarjeta = t;
    ASSERT_TRUE(tarjeta);
    clic(tarjeta);
    ASSERT_TRUE(esperarQue([&] { return pantalla->pagina() && pantalla->pagina()->cargado(); }, 30000));
    asentar();
    avanzar(600ms);
    EXPECT_TRUE(conTexto(u"Enfriadora · versión 1"_s));
    captura(u"simulador_abierto"_s);
    capturaPantalla(u"simulador_abierto"_s);
    QPointer<PaginaHtml> primera = pantalla->pagina();
    const double inicio = evaluar(primera->web()->vista(), u"window.__inicio"_s).toDouble();
    EXPECT_GT(inicio, 0);

    // Empezar de nuevo: otra página desde el principio.
    clicEn(u"Empezar de nuevo"_s);
    ASSERT_TRUE(esperarQue(
        [&] { return primera.isNull() && pantalla->pagina() && pantalla->pagina()->cargado(); }, 30000));
    EXPECT_EQ(pantalla->reinicios(), 1);
    EXPECT_GE(evaluar(pantalla->pagina()->web()->vista(), u"window.__inicio"_s).toDouble(), inicio);
    asentar();

    // Volver a la lista, que sigue con su búsqueda.
    clic(llamado(u"volver"_s));
    ASSERT_TRUE(esperarQue([&] { return !pantalla->abierto(); }));
    asentar();
    EXPECT_EQ(visibles(), QStringList{u"Válvula de expansión electrónica"_s});
    comprobarFotograma(u"vuelta"_s);
}
