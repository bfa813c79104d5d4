// La tarjeta de un diagrama publicado cuya primera pantalla lleva un modelo 3D que gira y una página HTML,
// abierta como lo hace una persona en una ventana recién abierta: "Mis Instalaciones", el grupo, la tarjeta,
// con las animaciones puestas (el fundido de la apertura pasa sobre el visor que crea las vistas web), y
// después quieta en ella. La ventana no cae, el modelo y la página se ven (o el marcador que dice por qué
// no), y las capturas quedan en <build>/recorridos/.
//
// VELMORA_RECORRIDO_ESTANCIA_S alarga la estancia en la tarjeta (bench/singpu/medir la corre diez veces de
// tres minutos con cada configuración de la GL); sin ella son unos segundos.

#include "ApoyoGestor.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "Fotogramas.h"

#include "Diagrama/Escena/Modelo3DDiagrama.h"
#include "Diagrama/Visor3D/Visor3D.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Web/VistaWeb.h"
#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"
#include "Vivo/PaginaHtml/HtmlDiagrama.h"
#include "Vivo/PaginaHtml/PaginaHtml.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace AperturaWebRecorridoInterno {

const char* const paginaSala =
    R"(<!doctype html><html><body style="margin:0;font:28px sans-serif;)"
    R"(background:#1f3b57;color:#fff;display:flex;align-items:center;)"
    R"(justify-content:center;height:100vh"><div id="t">Sala</div><script>)"
    R"(window.addEventListener('datosdiagrama',function(e){)"
    R"(document.getElementById('t').textContent=e.detail.textos.temperatura||'—';});)"
    R"(</script></body></html>)";

template <class N> void nodosDe(const NodoDiagrama& nodo, QList<const N*>& salida)
{
    if (const auto* n = dynamic_cast<const N*>(&nodo))
        salida.append(n);
    for (const auto& hijo : nodo.hijos())
        nodosDe(*hijo, salida);
}

} // namespace AperturaWebRecorridoInterno

class AperturaWebRecorrido : public RecorridoGestor
{
protected:
    void TearDown() override
    {
        RecorridoGestor::TearDown();
        // El diagrama de la demostración vuelve a ser el suyo para los demás casos de este proceso.
        if (!_original.empty())
            BaseDatosPrueba::instancia().consultar(
                "UPDATE public.diagramas SET contenido = $1::jsonb WHERE enlace_id = '1' RETURNING enlace_id",
                {_original});
    }

    // El edificio de prueba (tests/editor/modelo3d/modelos.mjs) subido al cubo público con la sesión del
    // programa: su dirección.
    QString subirEdificio()
    {
        QTemporaryDir carpeta;
        const QString salida = carpeta.filePath(u"edificio.glb"_s);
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
        auto cubo = ClienteBackend::instancia()->cubo(u"ge-enlaces"_s);
        CuboAlmacenamiento::OpcionesSubida o;
        o.tipoContenido = u"model/gltf-binary"_s;
        o.sobrescribir = true;
        const QString ruta =
            u"apertura-web/edificio-"_s + QString::number(QCoreApplication::applicationPid()) + u".glb"_s;
        if (!esperar(cubo.subir(ruta, f.readAll(), o)).ok())
            return {};
        return cubo.urlPublica(ruta);
    }

    // La primera pantalla del diagrama publicado de «Sala de máquinas» con el modelo y la página encima.
    void prepararDiagrama(const QString& modelo, const QString& pagina)
    {
        auto& bd = BaseDatosPrueba::instancia();
        _original = bd.consultar("SELECT contenido::text FROM public.diagramas WHERE enlace_id = '1'")[0][0];
        nlohmann::ordered_json d = nlohmann::ordered_json::parse(_original);
        auto& elementos = d["pantallas"][0]["elementos"];
        elementos.push_back({{"id", "modelo"},
                             {"tipo", "modelo3d"},
                             {"marco", {{"x", 980}, {"y", 40}, {"ancho", 420}, {"alto", 320}}},
                             {"url", modelo.toStdString()}});
        elementos.push_back(
            {{"id", "pagina"},
             {"tipo", "html"},
             {"marco", {{"x", 980}, {"y", 400}, {"ancho", 420}, {"alto", 260}}},
             {"ruta", pagina.toStdString()},
             {"nombre", "Sala"},
             {"datos",
              {{{"clave", "temperatura"},
                {"fuente", {{"controlUuid", "c0a80001-0001-4000-8000-000000000101"}, {"parametroId", 1}}},
                {"decimales", 1}}}}});
        bd.consultar("UPDATE public.diagramas SET contenido = $1::jsonb, actualizado_en = now() "
                     "WHERE enlace_id = '1' RETURNING enlace_id",
                     {d.dump()});
    }

    // Deja pasar `ms` de tiempo real, con el reloj del proyecto a la par: Chromium pinta a su ritmo.
    void enTiempoReal(std::chrono::milliseconds ms)
    {
        for (auto hecho = 0ms; hecho < ms; hecho += 200ms) {
            QTest::qWait(200);
            avanzar(200ms);
        }
    }

    std::string _original;
};

TEST_F(AperturaWebRecorrido, LaTarjetaConModeloYPaginaSeAbreConAnimacionesYSeQuedaEnEllaSinCaer)
{
    // La ejecución con sanitizadores quita OpenGL (scripts/test): sin él no hay modelo ni página que abrir.
    if (qEnvironmentVariable("QT_XCB_GL_INTEGRATION") == u"none"_s)
        GTEST_SKIP() << "sin OpenGL no hay modelo 3D que mirar";
    ASSERT_NO_FATAL_FAILURE(iniciarSesion(Recorrido::administrador()));
    const QString modelo = subirEdificio();
    ASSERT_FALSE(modelo.isEmpty());
    BibliotecaHtmlRepositorio biblioteca(ClienteBackend::instancia());
    auto subida = esperar(
        biblioteca.subir(QByteArray(AperturaWebRecorridoInterno::paginaSala), std::nullopt, u"Sala"_s));
    ASSERT_TRUE(subida.ok()) << subida.error().texto().toStdString();
    BibliotecaHtmlRepositorio::olvidarCaches();
    prepararDiagrama(modelo, subida->ruta());

    ASSERT_NO_FATAL_FAILURE(irAPestana(u"Mis Instalaciones"_s));
    ASSERT_NO_FATAL_FAILURE(esperarRejilla());
    clicEn(u"Supermercado Centro"_s);
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Sala de máquinas"_s) != nullptr; }));
    asentar();
    // El clic en la tarjeta: el cuerpo del gestor se funde a la vista del diagrama mientras se carga.
    clicEn(u"Sala de máquinas"_s);
    ASSERT_TRUE(esperarQue([&] { return gestor()->identidadCuerpo().startsWith(u"web_"_s); }));
    DiagramaVisor* visor = esperarDiagrama();
    ASSERT_TRUE(visor);

    // El modelo y la página, cada uno cargado o con su marcador de fallo: los dos acaban.
    const Visor3D* visor3d = nullptr;
    const PaginaHtml* pagina = nullptr;
    ASSERT_TRUE(esperarQue(
        [&] {
            QList<const Modelo3DDiagrama*> modelos;
            QList<const HtmlDiagrama*> paginas;
            for (const auto& n : visor->lienzo()->escena().nodos()) {
                AperturaWebRecorridoInterno::nodosDe(*n, modelos);
                AperturaWebRecorridoInterno::nodosDe(*n, paginas);
            }
            const auto* capa = modelos.isEmpty() ? nullptr : modelos.first()->capa();
            visor3d = capa ? capa->findChild<Visor3D*>() : nullptr;
            pagina = paginas.isEmpty() ? nullptr : paginas.first()->pagina();
            return visor3d && (visor3d->cargado() || visor3d->fallido()) && pagina && pagina->cargado();
        },
        90000))
        << "el modelo o la página no acaban de cargar";
    enTiempoReal(1s);
    captura(u"tarjeta_abierta"_s);
    Fotogramas::capturaVentana(ventana(), u"tarjeta_abierta_pantalla"_s);

    // Quieta en la tarjeta, con el modelo girando.
    const int estanciaS = qEnvironmentVariableIsSet("VELMORA_RECORRIDO_ESTANCIA_S")
                              ? qEnvironmentVariableIntValue("VELMORA_RECORRIDO_ESTANCIA_S")
                              : 6;
    enTiempoReal(std::chrono::seconds(estanciaS));
    EXPECT_TRUE(gestor()->identidadCuerpo().startsWith(u"web_"_s));
    EXPECT_TRUE(visor->isVisible());
    Fotogramas::capturaVentana(ventana(), u"tras_la_estancia_pantalla"_s);
}
