// El elemento de conexión en la escena, fuera de pantalla y con el reloj simulado: en la vista del diagrama
// de un enlace (servidor local del backend y simulador del cloud) comprueba con la instalación y el token
// del visor, late mientras la primera comprobación espera y deja de latir al acabar, comprueba en silencio
// cada 60 s, lanza la completa al pulsar «Comprobar» y toma los permisos nuevos sin rehacer la pantalla; en
// el editor enseña la muestra, que late según su aspecto y no late en los medios quietos.

#include "Vivo/Conexion/ConexionDiagrama.h"
#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Escena/ElementoDiagramaWidget.h"
#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Dravium/DraviumCliente.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Vivo/Visor/DiagramaEnlaceController.h"
#include "Vivo/Visor/DiagramaEnlaceVista.h"
#include "Vivo/Visor/DiagramaVisor.h"
#include "Vivo/Visor/VisorEnlaceController.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "NubePrueba.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QImage>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace ConexionDiagramaTestInterno {

Json documento(const Json& extra = Json::object())
{
    Json e = {{"id", "cx"},
              {"tipo", "conexion"},
              {"marco", {{"x", 100}, {"y", 100}, {"ancho", 900}, {"alto", 340}}}};
    for (const auto& [k, v] : extra.items())
        e[k] = v;
    return {{"version", 1},
            {"pantallaInicialId", "p"},
            {"pantallas", Json::array({{{"id", "p"},
                                        {"nombre", "Sala"},
                                        {"tamano", {{"ancho", 1600}, {"alto", 900}}},
                                        {"elementos", Json::array({e})}}})}};
}

// El nodo de la conexión de la escena y su elemento.
std::pair<ElementoDiagramaWidget*, ConexionDiagrama*> buscar(PantallaDiagramaWidget& lienzo)
{
    for (const auto& n : lienzo.escena().nodos())
        if (auto* e = dynamic_cast<ElementoDiagramaWidget*>(n.get()))
            for (const auto& h : e->hijos())
                if (auto* c = dynamic_cast<ConexionDiagrama*>(h.get()))
                    return {e, c};
    return {nullptr, nullptr};
}

// El centro de la primera barra de la insignia, en coordenadas del nodo.
QPointF primeraBarra(const ConexionDiagrama& c)
{
    const QRectF insignia = c.vista().zonaInsignia();
    const double h = 0.85 * c.datosVista().tamanoTexto;
    return {insignia.left() + 0.13 * h, insignia.top() + (insignia.height() - h) / 2 + 0.8 * h};
}

// De un punto del nodo a uno del lienzo.
QPoint enLienzo(PantallaDiagramaWidget& lienzo, ElementoDiagramaWidget* e, ConexionDiagrama* c, QPointF local)
{
    const QPointF diseno = e->transformacion().map(c->transformacion().map(local));
    return (lienzo.escena().base().map(diseno) / lienzo.devicePixelRatioF()).toPoint();
}

QStringList rutas(NubePrueba& nube)
{
    QStringList lista;
    for (const auto& p : nube.peticiones())
        lista << QString::fromStdString(p.value("ruta", std::string()));
    nube.olvidarPeticiones();
    return lista;
}

int cuantas(const QStringList& rutas, const QString& trozo)
{
    return static_cast<int>(
        std::count_if(rutas.begin(), rutas.end(), [&trozo](const QString& r) { return r.contains(trozo); }));
}

TEST(ConexionVisor, CompruebaConElVisorLateMientrasEsperaYComprobarLanzaLaCompleta)
{
    RelojFalso reloj;
    NubePrueba nube(QString::fromUtf8(VELMORA_DIR_DATOS_PRUEBA) + u"/nube/conexion.json"_s);
    DraviumCliente::setUrlBase(nube.url());
    ServidorBackendPrueba& servidor = ServidorBackendPrueba::instancia();
    servidor.crearUsuario("ciro.conexion@velmora.test", "Secreto-1", "admin", "Ciro Conexión");
    auto& bd = BaseDatosPrueba::instancia();
    const std::string instalacion =
        bd.consultar("INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) "
                     "VALUES ('Conexión', 'disp-conexion') RETURNING id")[0][0];
    const std::string enlace =
        bd.consultar("INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo) "
                     "VALUES ($1, 'Sala') RETURNING id",
                     {instalacion})[0][0];
    bd.consultar(
        "INSERT INTO public.diagramas (enlace_id, contenido) VALUES ($1, $2::jsonb) RETURNING enlace_id",
        {enlace, documento().dump()});
    ClienteBackend::Opciones opciones;
    opciones.tiempoLimiteMs = 10000;
    ClienteBackend backend(servidor.url(), servidor.claveAnon(), opciones);
    ASSERT_TRUE(
        esperar(backend.auth()->iniciarSesionConContrasena(u"ciro.conexion@velmora.test"_s, u"Secreto-1"_s))
            .ok());
    Navegador navegador;
    auto* pagina = new QWidget;
    navegador.empujar(pagina, Transicion::ninguna());
    UtilWidgets::mostrar(&navegador, QSize(1280, 800));

    // La primera comprobación se queda esperando al cloud.
    nube.fallo(u"disp-conexion"_s, u"timeout"_s);
    DiagramaEnlaceController asa;
    DiagramaEnlaceVista::Parametros p;
    p.controlador = &asa;
    p.enlaceId = std::stoll(enlace);
    p.titulo = u"Sala"_s;
    p.instalacionId = std::stoll(instalacion);
    p.cloudUuid = u"disp-conexion"_s;
    p.token = u"token-conexion"_s;
    p.puedeVerAlarmas = true;
    p.activo = true;
    DiagramaEnlaceVista::Dependencias d;
    d.datos = new VisorEnlaceController(&backend);
    d.sinIconos = true;
    auto vista = std::make_unique<DiagramaEnlaceVista>(std::move(p), d, pagina);
    vista->setGeometry(pagina->rect());
    vista->show();
    ASSERT_TRUE(esperarQue([&] { return vista->estado() == DiagramaEnlaceVista::Estado::listo; }));
    PantallaDiagramaWidget* lienzo = vista->visor()->lienzo();
    ASSERT_TRUE(lienzo);
    auto [elemento, conexion] = buscar(*lienzo);
    ASSERT_TRUE(conexion);
    ConexionDiagramaController* estado = conexion->estado();
    EXPECT_EQ(estado->entradas().cloudUuid, u"disp-conexion"_s);
    EXPECT_EQ(estado->entradas().token, u"token-conexion"_s);
    EXPECT_TRUE(estado->entradas().verAlarmas);
    EXPECT_FALSE(estado->entradas().muestra);
    ASSERT_TRUE(nube.esperarRetenidas(1));
    EXPECT_EQ(estado->fase(), ConexionDiagramaController::Fase::cloud);
    EXPECT_EQ(conexion->datosVista().resumen.titular, u"Comprobando…"_s);
    EXPECT_TRUE(conexion->datosVista().esperando);

    // Pintada mientras espera, pide el pulso, que arranca tras el fotograma.
    lienzo->repaint();
    reloj.avanzar(16ms);
    EXPECT_TRUE(estado->pulsoEnMarcha());
    EXPECT_TRUE(conexion->animado(reloj.monotonoMs().count()));

    nube.fallo(u"disp-conexion"_s, u""_s);
    EXPECT_EQ(nube.soltar(), 1);
    ASSERT_TRUE(esperarQue([&] { return estado->resultado() && !estado->comprobando(); }));
    EXPECT_EQ(conexion->datosVista().destino(), u"Toda la instalación"_s);
    EXPECT_EQ(conexion->datosVista().resumen.calidad, CalidadConexion::mala);
    EXPECT_EQ(conexion->datosVista().resumen.titular, u"2 de 5 equipos sin conexión"_s);
    EXPECT_EQ(conexion->datosVista().resumen.lineas.last(), u"Comprobado hace 0 s"_s);
    EXPECT_TRUE(conexion->conBoton());
    // Con el resultado ya no hay nada que esperar: el pulso se para tras el fotograma siguiente.
    lienzo->repaint();
    reloj.avanzar(16ms);
    EXPECT_FALSE(estado->pulsoEnMarcha());
    // Cada 60 s, en silencio: sin fase y solo la lista y las alarmas abiertas.
    rutas(nube);
    QList<std::optional<ConexionDiagramaController::Fase>> fases;
    QObject::connect(estado, &ConexionDiagramaController::cambiado, estado, [&] { fases << estado->fase(); });
    reloj.avanzar(60s);
    ASSERT_TRUE(esperarQue([&] { return !estado->comprobando(); }));
    EXPECT_TRUE(std::none_of(fases.begin(), fases.end(), [](const auto& f) { return f.has_value(); }));
    EXPECT_EQ(rutas(nube), (QStringList{u"/api/public/devices/disp-conexion/controls?option=primaryEntity"_s,
                                        u"/api/public/devices/disp-conexion/alarms?state=1,2"_s}));
    EXPECT_EQ(conexion->datosVista().resumen.lineas.last(), u"Comprobado hace 0 s"_s);
    // El repintado de cada 20 s rehace el tiempo relativo sin comprobar.
    reloj.avanzar(20s);
    // (El repintado llega a los 80 s de crearse y la comprobación acabó pasados los 60 s.)
    const QString comprobado = conexion->datosVista().resumen.lineas.last();
    EXPECT_TRUE(comprobado == u"Comprobado hace 19 s"_s || comprobado == u"Comprobado hace 20 s"_s)
        << comprobado.toStdString();
    EXPECT_TRUE(rutas(nube).isEmpty());
    // Ya entrada y quieta, la primera barra de la insignia es del rojo de una conexión mala.
    const QImage imagen = UtilWidgets::capturar(lienzo);
    EXPECT_EQ(imagen.pixelColor(enLienzo(*lienzo, elemento, conexion, primeraBarra(*conexion))).rgba(),
              colorCalidadConexion(CalidadConexion::mala, 0));

    // «Comprobar», con un clic de verdad en el lienzo: la completa, con las lecturas de los equipos.
    ASSERT_FALSE(conexion->zonaBoton().isEmpty());
    EXPECT_EQ(conexion->ayudaEn(conexion->zonaBoton().center()), u"Comprobar hasta el equipo"_s);
    UtilWidgets::clic(lienzo, enLienzo(*lienzo, elemento, conexion, conexion->zonaBoton().center()));
    ASSERT_TRUE(esperarQue([&] { return !estado->comprobando(); }));
    EXPECT_TRUE(fases.contains(ConexionDiagramaController::Fase::equipo));
    const QStringList completa = rutas(nube);
    EXPECT_EQ(cuantas(completa, u"/controls?"_s), 5);
    EXPECT_EQ(cuantas(completa, u"/parameters?property=status"_s), 3);
    EXPECT_TRUE(estado->resultado()->conPruebas);

    // Sin permiso de alarmas, el mismo nodo (sin rehacer la pantalla) comprueba sin leerlas.
    DiagramaEnlaceVista::Parametros sinAlarmas = vista->parametros();
    sinAlarmas.puedeVerAlarmas = false;
    vista->actualizar(std::move(sinAlarmas));
    EXPECT_EQ(buscar(*vista->visor()->lienzo()).second, conexion);
    EXPECT_FALSE(estado->entradas().verAlarmas);
    ASSERT_TRUE(esperarQue([&] { return estado->resultado() && !estado->comprobando(); }));
    EXPECT_FALSE(estado->historial());
    EXPECT_EQ(cuantas(rutas(nube), u"/alarms"_s), 0);
    vista.reset();
}

class ConexionMuestra : public ::testing::Test
{
protected:
    std::unique_ptr<PantallaDiagramaWidget> lienzo(const Json& extra, ContextoDiagrama contexto = editor())
    {
        const Diagrama d = Diagrama::desdeJson(documento(extra));
        auto w = std::make_unique<PantallaDiagramaWidget>(d.pantallas().first(), std::move(contexto));
        UtilWidgets::mostrar(w.get(), QSize(1200, 675));
        return w;
    }

    static ContextoDiagrama editor()
    {
        ContextoDiagrama c;
        c.edicion = true;
        return c;
    }

    RelojFalso reloj;
};

TEST_F(ConexionMuestra, EnElEditorEnsenaLaMuestraSinBotonNiPeticiones)
{
    auto w = lienzo(Json::object());
    auto [elemento, conexion] = buscar(*w);
    ASSERT_TRUE(conexion);
    EXPECT_TRUE(conexion->estado()->entradas().muestra);
    EXPECT_EQ(conexion->datosVista().destino(), u"Toda la instalación"_s);
    EXPECT_EQ(conexion->datosVista().resumen.calidad, CalidadConexion::mala);
    EXPECT_EQ(conexion->datosVista().resumen.titular, u"2 de 14 equipos sin conexión"_s);
    EXPECT_EQ(conexion->datosVista().resumen.lineas,
              (QStringList{u"Desde hace 2 h 14 min"_s, u"Comprobado hace 12 s"_s}));
    EXPECT_FALSE(conexion->conBoton());
    EXPECT_TRUE(conexion->zonaBoton().isEmpty());
    EXPECT_FALSE(conexion->puntero(EventoPuntero::pulsar, QPointF(850, 20), 0));

    auto uno = lienzo({{"controlUuid", "eq-1"}, {"equipo", "Central"}, {"botonComprobar", true}});
    auto [e1, c1] = buscar(*uno);
    ASSERT_TRUE(c1);
    EXPECT_EQ(c1->datosVista().destino(), u"Central"_s);
    EXPECT_EQ(c1->datosVista().resumen.calidad, CalidadConexion::aceptable);
    EXPECT_EQ(c1->datosVista().resumen.titular, u"Conexión mejorable"_s);
    EXPECT_EQ(c1->datosVista().resumen.lineas.value(0), u"Latencia irregular"_s);
    EXPECT_FALSE(c1->conBoton());
    EXPECT_TRUE(c1->zonaBoton().isEmpty());
}

TEST_F(ConexionMuestra, LaMuestraLateSegunSuAspectoYDejaDeLatirAlCambiarlo)
{
    // Tarjeta con una conexión mala: late.
    auto w = lienzo({{"aspecto", "tarjeta"}});
    auto [elemento, conexion] = buscar(*w);
    ASSERT_TRUE(conexion);
    w->repaint();
    EXPECT_FALSE(conexion->estado()->pulsoEnMarcha());
    reloj.avanzar(16ms);
    ASSERT_TRUE(conexion->estado()->pulsoEnMarcha());
    EXPECT_TRUE(conexion->animado(reloj.monotonoMs().count()));
    // Cada fotograma del pulso repinta el brillo del disco: a media vuelta, otro color que al empezar.
    const double t = conexion->estado()->entradas().elemento->estiloTexto().tamano();
    const QRectF disco = conexion->vista().zonaDisco();
    const QPoint punto =
        enLienzo(*w, elemento, conexion, QPointF(disco.center().x(), disco.bottom() + 0.3 * t));
    reloj.avanzar(16ms);
    const QRgb antes = UtilWidgets::capturar(w.get()).pixel(punto);
    const int rehechas = conexion->cachesRehechas();
    reloj.avanzar(800ms);
    const QRgb despues = UtilWidgets::capturar(w.get()).pixel(punto);
    EXPECT_NE(antes, despues);
    // Lo quieto de la tarjeta no se rehace en los fotogramas del pulso: solo el brillo se pinta de nuevo.
    EXPECT_GE(rehechas, 1);
    EXPECT_EQ(conexion->cachesRehechas(), rehechas);

    // Otro aspecto: ya no lo pide, y se para tras el fotograma.
    ConexionDiagramaController::Entradas e = conexion->estado()->entradas();
    e.elemento = e.elemento->copyWith({.aspecto = AspectoConexion::cadena});
    conexion->estado()->nuevasEntradas(e);
    w->repaint();
    reloj.avanzar(16ms);
    EXPECT_FALSE(conexion->estado()->pulsoEnMarcha());
    EXPECT_FALSE(conexion->animado(reloj.monotonoMs().count()));

    // En los medios quietos (miniaturas, capturas) nunca late.
    auto quieto = lienzo({{"aspecto", "tarjeta"}}, ContextoDiagrama::estatico());
    auto [eq, cq] = buscar(*quieto);
    ASSERT_TRUE(cq);
    quieto->repaint();
    reloj.avanzar(16ms);
    EXPECT_FALSE(cq->estado()->pulsoEnMarcha());
    EXPECT_FALSE(cq->quierePulso());
}

} // namespace ConexionDiagramaTestInterno
