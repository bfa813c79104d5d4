// Las dos pestañas de una tarjeta de demostración sobre el servidor del backend y el simulador del
// cloud, en una ventana de prueba. Con VELMORA_CAPTURAS_PESTANAS=<carpeta> (y QT_QPA_PLATFORM=xcb en
// una pantalla Xvfb) guarda las vistas en PNG; sin ella no hace nada.

#include "Dravium/AlarmasController.h"
#include "Dravium/DraviumCliente.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Actividad/ActividadController.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Actividad/ActividadTab.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/AlarmasTab.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/DetalleAlarmaDialog.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/HistorialAlarmas.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/SelectorRango.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Navegador.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "NubePrueba.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace CapturasPestanasTestInterno {

// Walks one demonstration card through its alarm and activity views and saves a PNG at each stop.
// The alarms come from a JSON file handed to the cloud simulator, and the activity from rows
// inserted in the test database for an installation created on the spot. A simulated clock drives
// transitions and notices, so the test must advance it before each picture. The steps share one
// window and depend on their order: the detail dialog and the range selector are closed before the
// next view opens, and the narrow pictures come last because the resize is not undone.
QString dispositivos(const QTemporaryDir& dir)
{
    struct A
    {
        const char* id;
        const char* mensaje;
        const char* severidad;
        int estado;
        const char* equipo;
        const char* inicio;
        const char* fin;
        int tipo;
    };
    // Rows with a null end stay open. The last four have ended and give the history something to
    // show, while D4 has neither message nor parameter, so its title can't come from its text.
    const std::vector<A> lista{
        {"D1", "Temperatura alta en cámara", "critical", 1, "Cámara de congelados", "2025-01-15 09:12:00",
         nullptr, 0},
        {"D2", "Presión de aspiración baja", "critical", 1, "Central frigorífica", "2025-01-15 06:40:00",
         nullptr, 0},
        {"D3", "Puerta abierta", "high", 1, "Cámara de frescos", "2025-01-15 10:20:00", nullptr, 0},
        {"D4", "", "medium", 1, "Enfriadora 2", "2025-01-14 22:05:00", nullptr, 1},
        {"D5", "Fallo de sonda", "low", 3, "Vitrina 4", "2025-01-15 07:30:00", nullptr, 0},
        {"D6", "Temperatura alta en cámara", "critical", 0, "Cámara de congelados", "2025-01-14 16:00:00",
         "2025-01-14 17:25:00", 0},
        {"D7", "Desescarche prolongado", "critical", 0, "Vitrina 2", "2025-01-13 03:10:00",
         "2025-01-13 04:00:00", 0},
        {"D8", "Nivel de aceite bajo", "critical", 0, "Central frigorífica", "2025-01-11 11:00:00",
         "2025-01-12 09:40:00", 0},
        {"D9", "Alta presión", "critical", 0, "", "2025-01-10 15:20:00", "2025-01-10 15:50:00", 0},
    };
    Json alarmas = Json::array();
    for (const A& a : lista) {
        Json j = {{"alarm_id", a.id},
                  {"alarm_message", a.mensaje},
                  {"alarm_severity", a.severidad},
                  {"alarm_state", a.estado},
                  {"alarm_control_name", a.equipo},
                  {"alarm_device_name", "Supermercado Centro"},
                  {"alarm_parameter_description", "Sonda de ambiente"},
                  {"alarm_control_uuid", "ctrl-1"},
                  {"alarm_start_ts", a.inicio}};
        if (a.tipo == 0)
            j["alarm_parameter_id"] = 12; // alarma de parámetro; sin él, desconexión del control
        // The key is left out for an open alarm instead of being sent as null.
        if (a.fin)
            j["alarm_stop_ts"] = a.fin;
        alarmas.push_back(j);
    }
    Json todo = {
        {"retardoEscrituraMs", 0},
        {"usuarios",
         Json::array({{{"token", "token-prueba"}, {"dispositivos", "*"}, {"permisos", Json::object()}}})},
        {"dispositivos",
         Json::array({{{"uuid", "disp-demo"}, {"controles", Json::array()}, {"alarmas", alarmas}}})}};
    const QString ruta = dir.filePath(u"dispositivos.json"_s);
    // The local QFile closes on return, which flushes the JSON before the caller passes the path
    // on. The file lasts as long as the temporary directory does.
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray::fromStdString(todo.dump()));
    return ruta;
}

void sembrarActividad(qint64 instalacion)
{
    // Columns are user name, admin flag, type, old value, new value and JSON detail. Everything is
    // text and the SQL casts it. A row without detail carries {} because an empty string is not
    // valid jsonb.
    const char* filas[][6] = {
        {"Marta Ruiz", "true", "consigna", "5 ºC", "-2 ºC",
         R"({"control": "Cámara de congelados", "parametro": "Consigna de temperatura"})"},
        {"Luis Gil", "false", "comando", "", "",
         R"({"control": "Vitrina 2", "parametro": "Desescarche manual"})"},
        {"Marta Ruiz", "true", "vista_control", "", "",
         R"({"control": "Central frigorífica", "mostrados": ["Presión de alta", "Presión de baja"], "grafica_on": ["Presión de alta"]})"},
        {"Luis Gil", "false", "campo", "Frío Sur S.L.", "Frío Centro S.L.", "{}"},
        {"Marta Ruiz", "true", "enlace_modificado", "Planta", "Planta baja",
         R"({"cambios": ["titulo", "capas"]})"},
        {"Ana Pérez", "false", "plantilla_aplicada", "", "",
         R"({"plantilla": "Cámara estándar", "control": "Cámara de frescos"})"},
    };
    // Paired with the rows by index, so both arrays and the loop limit of 6 must change together.
    // Against the clock's 2025-01-15 10:00 they cover the same day, the day before, earlier that
    // month and the previous year.
    const char* horas[] = {"2025-01-15 09:40:00+00", "2025-01-15 08:15:00+00", "2025-01-14 18:30:00+00",
                           "2025-01-14 12:05:00+00", "2025-01-10 11:00:00+00", "2024-12-20 09:00:00+00"};
    // The CASE has no ELSE, so campo is 'cliente' for the row of type campo and NULL for the rest.
    // nullif likewise stores NULL where the table above has an empty value.
    for (int i = 0; i < 6; ++i)
        BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.instalacion_actividad (instalacion_id, usuario_nombre, usuario_es_admin, "
            "tipo, campo, "
            "valor_anterior, valor_nuevo, detalle, created_at) VALUES ($1::bigint, $2, $3::boolean, $4, "
            "CASE WHEN $4 = 'campo' THEN 'cliente' END, nullif($5, ''), nullif($6, ''), $7::jsonb, "
            "$8::timestamptz) "
            "RETURNING id",
            {std::to_string(instalacion), filas[i][0], filas[i][1], filas[i][2], filas[i][3], filas[i][4],
             filas[i][5], horas[i]});
}

class CapturasPestanasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        carpeta = qEnvironmentVariable("VELMORA_CAPTURAS_PESTANAS");
        // Skipping in SetUp keeps the test body from running, so neither the backend server nor
        // the cloud simulator is started. TearDown still runs.
        if (carpeta.isEmpty())
            GTEST_SKIP() << "sin VELMORA_CAPTURAS_PESTANAS";
        QDir().mkpath(carpeta);
    }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Moves the clock in 16 ms steps with event processing between them, so animations advance
    // through intermediate states instead of one leap. The total is rounded up to whole steps: 300
    // ms becomes 19 steps, or 304 ms.
    void pasar(std::chrono::milliseconds total)
    {
        for (auto t = 0ms; t < total; t += 16ms) {
            reloj.avanzar(16ms);
            UtilWidgets::procesar(2);
        }
    }
    // Lets 1200 ms go by first, so transitions in progress can finish before the picture. Any
    // notice that has to appear in it must last longer than that.
    void guardar(QWidget* ventana, const QString& nombre)
    {
        pasar(1200ms);
        QImage imagen;
        // On xcb the pixels are read back from the screen, as the window system shows them; other
        // platforms use the test helper's capture.
        if (QGuiApplication::platformName() == u"xcb"_s)
            imagen = ventana->screen()->grabWindow(ventana->winId()).toImage();
        else
            imagen = UtilWidgets::capturar(ventana);
        // A failed save is reported without stopping the test, so the remaining pictures are still
        // taken.
        EXPECT_TRUE(imagen.save(carpeta + u"/"_s + nombre + u".png"_s));
    }

    QString carpeta;
    RelojFalso reloj; // 2025-01-15 10:00 UTC
};

TEST_F(CapturasPestanasTest, AlarmasYActividadDeUnaTarjeta)
{
    QTemporaryDir dir;
    // The directory is declared before the simulator, so it is destroyed after it and the JSON
    // file outlives its reader.
    NubePrueba nube{dispositivos(dir)};
    DraviumCliente::setUrlBase(nube.url());
    AlarmasController alarmas;
    alarmas.setToken(u"token-prueba"_s);

    auto& servidor = ServidorBackendPrueba::instancia();
    servidor.crearUsuario("capturas@velmora.test", "Secreto-1", "admin", "Capturas");
    // RETURNING id gives one row with one column, read as text and converted to the number that
    // both the seeding and the activity tab use.
    const qint64 instalacion = std::stoll(BaseDatosPrueba::instancia().consultar(
        "INSERT INTO public.instalaciones (nombre) VALUES ('Supermercado Centro') RETURNING id")[0][0]);
    sembrarActividad(instalacion);
    ClienteBackend backend(servidor.url(), servidor.claveAnon(), {});
    ASSERT_TRUE(
        esperar(backend.auth()->iniciarSesionConContrasena(u"capturas@velmora.test"_s, u"Secreto-1"_s)).ok());
    ActividadController actividad(&backend);

    // Declared after both controllers, so the window and its pages are destroyed before the
    // controllers they point to.
    Navegador ventana;
    ventana.setWindowTitle(u"Velmora · pestañas de una tarjeta"_s);
    UtilWidgets::mostrar(&ventana, QSize(1200, 900));
    auto* tabAlarmas = new AlarmasTab(&alarmas);
    ventana.empujar(tabAlarmas);
    QCoro::waitFor(alarmas.abrir(u"disp-demo"_s));
    pasar(300ms);
    // Seven days back from the clock reaches 8 January, which takes in all nine demonstration
    // alarms; the oldest started on the 10th.
    QCoro::waitFor(tabAlarmas->historial()->_aplicarPreset(u"7d"_s));
    guardar(&ventana, u"alarmas"_s);
    tabAlarmas->todas();
    guardar(&ventana, u"alarmas_todas"_s);

    // The task stays pending while the dialog is open. Waiting for it here would block, so it is
    // kept and awaited once the dialog has been closed.
    auto detalle = mostrarDetalleAlarma(tabAlarmas, alarmas.alarmas().front());
    pasar(400ms);
    auto* d = ventana.findChild<DetalleAlarmaDialog*>();
    ASSERT_TRUE(d);
    // The copied notice lasts 1600 ms and guardar uses up exactly 1200 ms (75 steps of 16), so the
    // notice is still up when the picture is taken.
    QCoro::waitFor(d->copiar());
    guardar(&ventana, u"detalle_alarma"_s);
    ventana.sacar();
    pasar(600ms);
    QCoro::waitFor(std::move(detalle));

    auto rango = tabAlarmas->historial()->_elegirRango();
    pasar(400ms);
    auto* selector = ventana.findChild<SelectorRangoDialog*>();
    ASSERT_TRUE(selector);
    // The two calls pick the first and last day. Of the demonstration alarms, just D8 and D9
    // started between 6 and 12 January.
    selector->_seleccionar(QDate(2025, 1, 6));
    selector->_seleccionar(QDate(2025, 1, 12));
    guardar(&ventana, u"selector_rango"_s);
    // The click comes after the selector's picture because applying ends the dialog and lets the
    // pending range task finish.
    selector->botonAplicar()->click();
    QCoro::waitFor(std::move(rango));
    guardar(&ventana, u"alarmas_rango"_s);

    auto* tabActividad = new ActividadTab(&actividad, true);
    // Pushed on top of the alarm tab, which stays alive underneath and is used again after the
    // activity tab is removed.
    ventana.empujar(tabActividad, Transicion::ninguna());
    QCoro::waitFor(actividad.abrir(instalacion));
    guardar(&ventana, u"actividad"_s);

    ventana.resize(520, 900);
    guardar(&ventana, u"actividad_estrecha"_s);
    ventana.sacar(std::nullopt);
    pasar(600ms);
    tabAlarmas->todas();
    guardar(&ventana, u"alarmas_estrecha"_s);
}

} // namespace CapturasPestanasTestInterno
