// Histórico de alarmas contra el simulador del cloud: los lapsos (hasta 24 h en local, 7 y 30 días
// leídos con su consulta), el rango de días elegido en el selector, «Ver más» de 50 en 50, el filtro de
// severidad y los errores con el texto de su motivo.

#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/HistorialAlarmas.h"
#include "Dravium/AlarmasController.h"
#include "Dravium/DraviumCliente.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/SelectorRango.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/EstilosDetalle.h"
#include "Plataforma/Toolkit/Navegador.h"

#include "Esperar.h"
#include "NubePrueba.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace HistorialAlarmasTestInterno {

// 120 alarmas críticas cerradas en las últimas 10 h (hora de pared del cloud, +1 h en enero) y una alta
// abierta desde hace dos días.
QString dispositivos(const QTemporaryDir& dir)
{
    // The times are written without a zone and read as cloud wall time. Starts run every 4 minutes
    // from 01:00 to 08:56, which is 00:00 to 07:56 UTC. With the clock at 10:00 UTC, all 120 fall
    // within 24 h and none within the last hour.
    Json alarmas = Json::array();
    for (int i = 0; i < 120; ++i) {
        const QDateTime inicio =
            QDateTime(QDate(2025, 1, 15), QTime(1, 0), QTimeZone::utc()).addSecs(i * 240);
        alarmas.push_back(
            {{"alarm_id", "H" + std::to_string(i)},
             {"alarm_message", "Alarma " + std::to_string(i)},
             {"alarm_severity", "critical"},
             {"alarm_state", 0},
             {"alarm_control_name", i % 2 ? "Cámara" : ""},
             {"alarm_control_uuid", "ctrl-1"},
             {"alarm_start_ts", inicio.toString(u"yyyy-MM-dd HH:mm:ss"_s).toStdString()},
             {"alarm_stop_ts", inicio.addSecs(120).toString(u"yyyy-MM-dd HH:mm:ss"_s).toStdString()}});
    }
    // No end time is sent, so this one is open. It started at 09:00 UTC on the 13th, 49 hours
    // before the clock, so it is outside 24 h but inside 7 days.
    alarmas.push_back({{"alarm_id", "ALTA"},
                       {"alarm_message", "Abierta alta"},
                       {"alarm_severity", "high"},
                       {"alarm_state", 1},
                       {"alarm_control_uuid", "ctrl-1"},
                       {"alarm_start_ts", "2025-01-13 10:00:00"}});
    Json todo = {
        {"retardoEscrituraMs", 0},
        {"usuarios",
         Json::array({{{"token", "token-prueba"}, {"dispositivos", "*"}, {"permisos", Json::object()}}})},
        {"dispositivos",
         Json::array({{{"uuid", "disp-historial"}, {"controles", Json::array()}, {"alarmas", alarmas}}})}};
    const QString ruta = dir.filePath(u"dispositivos.json"_s);
    // Closed when the function returns, so the contents are on disk before the simulator receives
    // the path.
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray::fromStdString(todo.dump()));
    return ruta;
}

class HistorialAlarmasTest : public ::testing::Test
{
protected:
    // The installation is opened before the history exists, so the widget starts with alarms
    // already loaded. A fatal failure here keeps the test body from running.
    void SetUp() override
    {
        DraviumCliente::setUrlBase(nube.url());
        controlador.setToken(u"token-prueba"_s);
        QCoro::waitFor(controlador.abrir(u"disp-historial"_s));
        UtilWidgets::mostrar(&navegador, QSize(1100, 900));
        historial = new HistorialAlarmas(&controlador, {});
        navegador.empujar(historial);
        // The history is the context object, so the connection disappears with it and a later
        // change can't reach a deleted widget.
        QObject::connect(&controlador, &ControladorCloud::cambiado, historial,
                         &HistorialAlarmas::reconstruir);
        // The history sets its starting window on the controller, possibly after a few event
        // turns. Requests are forgotten once that has settled, so the counts in the tests exclude
        // the opening.
        ASSERT_TRUE(esperarQue([&] { return controlador.ventana().has_value(); }));
        nube.olvidarPeticiones();
    }

    // Los contenidos viejos esperan su borrado diferido: se borran antes que el reloj simulado.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Also checks that there was exactly one request: any other number yields a text with the
    // count, which makes the comparison fail and says why.
    QString rutaUnica()
    {
        const Json p = nube.peticiones();
        return p.size() == 1 ? QString::fromStdString(p[0]["ruta"].get<std::string>())
                             : u"<%1 peticiones>"_s.arg(p.size());
    }
    int filas() const
    {
        return static_cast<int>(historial->findChildren<QWidget*>(u"filaHistorial"_s).size());
    }
    // Empty when the label is absent, which is how the tests recognise that no rows are left to
    // reveal.
    QString verMas() const
    {
        const auto* l = historial->findChild<QLabel*>(u"textoVerMas"_s);
        return l ? l->text() : QString();
    }
    QString mensaje() const
    {
        const auto* t = historial->findChild<TarjetaMensaje*>();
        return t ? t->texto() : QString();
    }

    // Declaration order matters. The simulator's initialiser writes into dir, so dir comes first;
    // on destruction the navigator goes before the controller its history points to, and the clock
    // goes last.
    RelojFalso reloj; // 2025-01-15 10:00 UTC
    QTemporaryDir dir;
    NubePrueba nube{dispositivos(dir)};
    AlarmasController controlador;
    Navegador navegador;
    HistorialAlarmas* historial = nullptr;
};

TEST_F(HistorialAlarmasTest, AbreEnTresHorasYVerMasDeCincuentaEnCincuenta)
{
    EXPECT_EQ(historial->preset(), u"3h"_s);
    EXPECT_EQ(controlador.ventana(), std::chrono::milliseconds(3h));
    QCoro::waitFor(historial->_aplicarPreset(u"24h"_s));
    EXPECT_EQ(nube.peticiones().size(), 0u); // hasta 24 h se filtra en local
    // The open high alarm is two days old and stays out, leaving the 120 critical ones. Pages of
    // 50 then give 50 rows with 70 left, 100 with 20 left, and a last page of 20.
    EXPECT_EQ(historial->alarmasFiltradas().size(), 120);
    EXPECT_EQ(filas(), 50);
    EXPECT_EQ(verMas(), u"Ver más (70 restantes)"_s);
    historial->verMas();
    EXPECT_EQ(filas(), 100);
    EXPECT_EQ(verMas(), u"Ver más (20 restantes)"_s);
    historial->verMas();
    EXPECT_EQ(filas(), 120);
    EXPECT_EQ(verMas(), QString());
    // Otro lapso vuelve a 50.
    QCoro::waitFor(historial->_aplicarPreset(u"24h"_s));
    EXPECT_EQ(historial->visibles(), 50);

    // La alta abierta es de hace dos días: con ese filtro no hay ninguna en 24 h.
    historial->setSeveridades({SeveridadAlarma::alta});
    EXPECT_EQ(mensaje(), u"No hay alarmas para este filtro."_s);
}

TEST_F(HistorialAlarmasTest, SieteDiasSeLeenDelCloudYLosErroresMuestranSuMotivo)
{
    QCoro::waitFor(historial->_aplicarPreset(u"7d"_s));
    // Both ends are sent in UTC: the clock's 10:00 on the 15th, and the same time seven days
    // earlier.
    EXPECT_EQ(rutaUnica(),
              u"/api/public/devices/disp-historial/alarms?state=0,1,2,3&from=2025-01-08%2010:00:00"
              u"&to=2025-01-15%2010:00:00"_s);
    // The 120 closed alarms plus the open high one, which seven days do reach.
    EXPECT_EQ(historial->alarmasFiltradas().size(), 121);

    nube.fallo(u"disp-historial"_s, u"503"_s);
    QCoro::waitFor(historial->_aplicarPreset(u"30d"_s));
    EXPECT_EQ(mensaje(), MotivoErrorDravium(MotivoErrorDravium::errorServidor).explicacion());
    nube.fallo(u"disp-historial"_s, u"404"_s);
    // Seven days were already read successfully above, yet the failure shows up, so the range is
    // requested again rather than served from the earlier result.
    QCoro::waitFor(historial->_aplicarPreset(u"7d"_s));
    EXPECT_EQ(mensaje(),
              u"El cloud no reconoce esta instalación. Puede que su identificador esté mal configurado. "
              u"Ponte en contacto con un administrador."_s);
    // Otro lapso borra el error.
    QCoro::waitFor(historial->_aplicarPreset(u"1h"_s));
    EXPECT_FALSE(controlador.errorHistorial().has_value());
    // The latest alarm ended at 07:58 UTC and the window begins at 09:00, so the empty message
    // replaces the error text.
    EXPECT_EQ(mensaje(), u"No hay alarmas en el rango seleccionado."_s);
}

TEST_F(HistorialAlarmasTest, RangoDeDiasEnLaHoraDelCloud)
{
    EXPECT_TRUE(historial->ofrecePersonalizado());
    // The task can't finish until the dialog closes, so it is held while the test finds the
    // selector and clicks through it.
    auto tarea = historial->_elegirRango();
    SelectorRangoDialog* selector = nullptr;
    ASSERT_TRUE(
        esperarQue([&] { return (selector = navegador.findChild<SelectorRangoDialog*>()) != nullptr; }));
    selector->_seleccionar(QDate(2025, 1, 3));
    selector->_seleccionar(QDate(2025, 1, 5));
    selector->botonAplicar()->click();
    QCoro::waitFor(std::move(tarea));
    // The range must have finished loading before the request and the message are checked, or the
    // loading state could be read instead.
    ASSERT_TRUE(esperarQue([&] { return !controlador.cargandoHistorial(); }));
    // Del 3 a las 00:00:00 al 5 a las 23:59:59 de pared (+1 h): en UTC, del 2 a las 23:00:00.
    EXPECT_EQ(rutaUnica(),
              u"/api/public/devices/disp-historial/alarms?state=0,1,2,3&from=2025-01-02%2023:00:00"
              u"&to=2025-01-05%2022:59:59"_s);
    EXPECT_EQ(historial->preset(), u"rango"_s);
    EXPECT_EQ(historial->etiquetaPersonalizado(), u"03/01 00:00 – 05/01 23:59"_s);
    EXPECT_EQ(mensaje(), u"No hay alarmas en el rango seleccionado."_s);
    // Leaving the custom range also drops its dates from the label, which goes back to the generic
    // text.
    QCoro::waitFor(historial->_aplicarPreset(u"3h"_s));
    EXPECT_EQ(historial->etiquetaPersonalizado(), u"Personalizado"_s);
}

// Needs no server, because nothing is opened and the chips depend on the policy alone, set before
// the widget is built. 24 h equals the one-day limit and is kept; the chips for 7 days and for a
// custom range are not created at all.
TEST(HistorialAlarmasPolitica, ConLimiteDeUnDiaNoHayPersonalizado)
{
    AlarmasController controlador;
    controlador.setPolitica(PoliticaAlarmas(std::nullopt, 1));
    HistorialAlarmas h(&controlador, {});
    EXPECT_FALSE(h.ofrecePersonalizado());
    EXPECT_FALSE(h.findChild<ChipFiltro*>(u"preset_rango"_s));
    EXPECT_TRUE(h.findChild<ChipFiltro*>(u"preset_24h"_s));
    EXPECT_FALSE(h.findChild<ChipFiltro*>(u"preset_7d"_s));
}

} // namespace HistorialAlarmasTestInterno
