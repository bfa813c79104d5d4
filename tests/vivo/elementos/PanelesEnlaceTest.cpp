// Los paneles dentro de la vista del diagrama de un enlace, con el servidor local del backend y el
// simulador del cloud: el controlador de la vista carga los parámetros que pide el panel de ajustes
// aunque ningún otro elemento los nombre, el panel va sobre el lienzo con sus filas y el historial lee
// las alarmas de la instalación.

#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Dravium/DraviumCliente.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Vivo/Controles/ControlesController.h"
#include "Vivo/Elementos/AjustesDiagrama.h"
#include "Vivo/Elementos/HistorialAlarmasDiagrama.h"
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

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PanelesEnlaceTestInterno {

// The settings panel asks for configuration parameters of eq-1 and leaves setpoints out, and no
// element names a parameter by itself. That makes the panel the only reason for the view to load
// any.
const char* const documento = R"({"version":1,"pantallaInicialId":"p","pantallas":[{"id":"p","nombre":"Sala",
  "tamano":{"ancho":1600,"alto":900},"elementos":[
  {"id":"aj","tipo":"ajustes","marco":{"x":40,"y":40,"ancho":700,"alto":800},
   "equipos":[{"controlUuid":"eq-1","equipo":"Central"}],"configuracion":true,"consignas":false},
  {"id":"al","tipo":"alarmas","marco":{"x":800,"y":40,"ancho":700,"alto":500},"rango":"unDia"}]}]})";

// Runs the whole path: rows in the database, sign-in, loading of the view, parameters and alarms
// from the simulated cloud, a tap on an alarm, and finally a change of permissions on the live
// view.
TEST(PanelesEnlace, ElPanelDeAjustesPideSusParametrosElHistorialLeeLasAlarmasYAmbosTomanLosPermisosNuevos)
{
    RelojFalso reloj;
    NubePrueba nube(QString::fromUtf8(VELMORA_DIR_DATOS_PRUEBA) + u"/nube/paneles.json"_s);
    // The base URL is set on the class and not on an object, so it has to point to the simulator
    // before the view makes its first cloud request.
    DraviumCliente::setUrlBase(nube.url());
    ServidorBackendPrueba& servidor = ServidorBackendPrueba::instancia();
    servidor.crearUsuario("pia.paneles@velmora.test", "Secreto-1", "admin", "Pía Paneles");
    auto& bd = BaseDatosPrueba::instancia();
    // The id comes back as text in the first column of the only row; it is reused as a query
    // parameter and turned into a number for the view.
    const std::string instalacion =
        bd.consultar("INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) "
                     "VALUES ('Paneles', 'disp-p') RETURNING id")[0][0];
    const std::string enlace =
        bd.consultar("INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo) "
                     "VALUES ($1, 'Sala') RETURNING id",
                     {instalacion})[0][0];
    // The cast to jsonb makes the database parse the document, so a syntax error in it would fail
    // here and not later in the view.
    bd.consultar(
        "INSERT INTO public.diagramas (enlace_id, contenido) VALUES ($1, $2::jsonb) RETURNING enlace_id",
        {enlace, documento});
    ClienteBackend::Opciones opciones;
    opciones.tiempoLimiteMs = 10000;
    ClienteBackend backend(servidor.url(), servidor.claveAnon(), opciones);
    ASSERT_TRUE(
        esperar(backend.auth()->iniciarSesionConContrasena(u"pia.paneles@velmora.test"_s, u"Secreto-1"_s))
            .ok());
    Navegador navegador;
    auto* pagina = new QWidget;
    navegador.empujar(pagina, Transicion::ninguna());
    UtilWidgets::mostrar(&navegador, QSize(1280, 800));

    // Declared before the view, and therefore still alive when the view is destroyed.
    DiagramaEnlaceController asa;
    DiagramaEnlaceVista::Parametros p;
    p.controlador = &asa;
    p.enlaceId = std::stoll(enlace);
    p.titulo = u"Sala"_s;
    p.instalacionId = std::stoll(instalacion);
    // The same identifier stored in cloud_dravium_uuid for this installation.
    p.cloudUuid = u"disp-p"_s;
    p.token = u"token-p"_s;
    p.puedeVerAlarmas = true;
    p.puedeEscribir = true;
    p.activo = true;
    std::optional<Alarma> abierta;
    // Captures abierta by reference, so the test can see which alarm the history asked to open.
    p.abrirAlarma = [&](QWidget*, const Alarma& a) { abierta = a; };
    DiagramaEnlaceVista::Dependencias d;
    d.datos = new VisorEnlaceController(&backend);
    d.sinIconos = true;
    auto vista = std::make_unique<DiagramaEnlaceVista>(std::move(p), d, pagina);
    vista->setGeometry(pagina->rect());
    vista->show();
    // Loading is asynchronous. The wait is an ASSERT because what follows dereferences objects
    // that exist only once the view is ready.
    ASSERT_TRUE(esperarQue([&] { return vista->estado() == DiagramaEnlaceVista::Estado::listo; }));
    // Sin parámetros nombrados por otros elementos, el panel basta para tener controlador.
    ASSERT_TRUE(vista->controles());
    ASSERT_TRUE(esperarQue([&] { return vista->controles()->cargado(); }));
    EXPECT_TRUE(
        vista->controles()->equiposDeAjustes.value(u"eq-1"_s).contains(CategoriaParametro::configuracion));
    EXPECT_TRUE(vista->controles()->parametro(u"eq-1"_s, 7));

    AjustesDiagrama* ajustes = nullptr;
    HistorialAlarmasDiagrama* historial = nullptr;
    // The panels appear some time after the view is ready, so each try lets events run and
    // searches again until both are found.
    ASSERT_TRUE(esperarQue([&] {
        UtilWidgets::procesar(5);
        ajustes = vista->visor()->lienzo()->findChild<AjustesDiagrama*>();
        historial = vista->visor()->lienzo()->findChild<HistorialAlarmasDiagrama*>();
        return ajustes && historial;
    }));
    EXPECT_TRUE(ajustes->isVisible());
    QStringList nombres;
    for (FilaAjuste* f : ajustes->filasVisibles())
        nombres.append(f->parametro().nombre);
    // Exactly one row: any other parameter reaching the panel would make this list differ.
    EXPECT_EQ(nombres, QStringList{u"Diferencial"_s});
    // The row key joins the control and the parameter number, eq-1 and 7, the same pair looked up
    // in the controller above.
    ASSERT_TRUE(ajustes->fila(u"eq-1#7"_s));
    EXPECT_TRUE(ajustes->fila(u"eq-1#7"_s)->escribible());
    // El panel va a la escala del lienzo, sobre el rectángulo del elemento.
    EXPECT_GT(ajustes->escala(), 0);
    // 700 is the width of the element in the document; at a scale of 0.5 the widget would measure
    // 350 pixels, with 2 of margin for rounding.
    EXPECT_NEAR(ajustes->width(), 700 * ajustes->escala(), 2);

    // An empty optional means the alarms have not arrived yet, which is different from an empty
    // list.
    ASSERT_TRUE(esperarQue([&] { return historial->alarmas().has_value(); }));
    EXPECT_EQ(historial->filtradas().size(), 2);
    // repaint() paints at once instead of queueing, so the row boxes are read after a full paint.
    historial->repaint();
    ASSERT_FALSE(historial->cajasFilas().isEmpty());
    // Press and release fall on the same point of the first row, which counts as a tap and opens
    // its alarm.
    historial->pulsarEn(historial->cajasFilas()[0].center());
    historial->soltarEn(historial->cajasFilas()[0].center());
    ASSERT_TRUE(abierta);
    EXPECT_EQ(abierta->mensaje, u"Alta temperatura"_s);

    // Sin los permisos, los mismos paneles (sin rehacer la pantalla) bloquean sus filas y enseñan el
    // candado.
    DiagramaEnlaceVista::Parametros sinPermisos = vista->parametros();
    sinPermisos.puedeEscribir = false;
    sinPermisos.puedeVerAlarmas = false;
    vista->actualizar(std::move(sinPermisos));
    UtilWidgets::procesar(5);
    // Comparing pointers proves that the widgets are the same ones and were not built again.
    EXPECT_EQ(vista->visor()->lienzo()->findChild<AjustesDiagrama*>(), ajustes);
    EXPECT_EQ(vista->visor()->lienzo()->findChild<HistorialAlarmasDiagrama*>(), historial);
    // The row is looked up again instead of reusing an earlier pointer: it must still be there,
    // only locked and with its reason.
    ASSERT_TRUE(ajustes->fila(u"eq-1#7"_s));
    EXPECT_FALSE(ajustes->fila(u"eq-1#7"_s)->escribible());
    EXPECT_EQ(ajustes->fila(u"eq-1#7"_s)->motivoBloqueo(), u"Sin permiso para modificar"_s);
    EXPECT_EQ(historial->avisoCuerpo(), u"No tienes permiso para ver las alarmas de esta instalación"_s);
    // The view has an owner here and also a parent widget. Destroying it first removes it from the
    // children of pagina, so Qt does not delete it a second time.
    vista.reset();
}

} // namespace PanelesEnlaceTestInterno
