// Alarmas del cloud: lectura de registros raros, consulta, orden y avisos contra el simulador.

#include "Dravium/AlarmasDravium.h"

#include "NubePrueba.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace AlarmasDraviumTestInterno {

// Turns a JSON literal into an alarm and marks the test as failed if desdeJson gives nothing. It
// uses EXPECT rather than ASSERT because the function has to return a value; after a failure the
// caller goes on with a default Alarma.
Alarma leer(const char* json)
{
    const auto a = Alarma::desdeJson(Json::parse(json));
    EXPECT_TRUE(a.has_value()) << json;
    return a.value_or(Alarma{});
}

// Builds the expected instants. QDateTime compares by instant, so a test does not depend on the
// zone an Alarma keeps its times in.
QDateTime utc(int a, int m, int d, int h, int min = 0, int s = 0)
{
    return QDateTime(QDate(a, m, d), QTime(h, min, s), QTimeZone::utc());
}

// Keeps the order of the list, so comparing the result checks both which alarms came back and how
// they were sorted.
QStringList ids(const QList<Alarma>& alarmas)
{
    QStringList r;
    for (const auto& a : alarmas)
        r.append(a.id);
    return r;
}

TEST(Alarma, SoloConIdTomaLosValoresPorDefecto)
{
    // The numeric id 7 is stored as the text "7".
    const Alarma a = leer(R"({"alarm_id": 7})");
    EXPECT_EQ(a.id, u"7"_s);
    EXPECT_EQ(a.mensaje, u"Alarma sin descripción"_s);
    EXPECT_EQ(a.nombreControl, u"—"_s);
    EXPECT_EQ(a.severidad, SeveridadAlarma::ninguna);
    EXPECT_EQ(a.tipo, TipoAlarma::desconexionInstalacion);
    EXPECT_EQ(a.estado, EstadoAlarma::desconocido);
    EXPECT_FALSE(a.inicio || a.fin || a.reconocidaEn);
    // Without an end time the alarm counts as open, even though its state is unknown.
    EXPECT_TRUE(a.abierta());
    EXPECT_FALSE(a.silenciada());
    EXPECT_TRUE(a.instalacionDesconectada());
    EXPECT_EQ(a.titulo(), u"Alarma sin descripción"_s);

    // With no alarm_type, the type follows from the ids present: a control uuid or a control id
    // gives desconexionControl, a parameter id wins over both, and a null counts as absent.
    const Alarma conControl = leer(R"({"alarm_id": 7, "alarm_control_uuid": "c"})");
    EXPECT_EQ(conControl.tipo, TipoAlarma::desconexionControl);
    EXPECT_FALSE(conControl.instalacionDesconectada());
    EXPECT_EQ(leer(R"({"alarm_id": 7, "alarm_control_id": 3})").tipo, TipoAlarma::desconexionControl);
    EXPECT_EQ(leer(R"({"alarm_id": 7, "alarm_parameter_id": "x", "alarm_control_id": 3})").tipo,
              TipoAlarma::parametro);
    EXPECT_EQ(leer(R"({"alarm_id": 7, "alarm_control_uuid": null})").tipo,
              TipoAlarma::desconexionInstalacion);
    // An empty or missing id is the case that yields no alarm at all, so these two lines call
    // desdeJson directly: leer would fail the test.
    EXPECT_FALSE(Alarma::desdeJson(Json::parse(R"({"alarm_id": ""})")).has_value());
    EXPECT_FALSE(Alarma::desdeJson(Json::parse(R"({"alarm_message": "x"})")).has_value());
}

TEST(Alarma, CamposRaros)
{
    EXPECT_EQ(leer(R"({"alarm_id": 1, "alarm_parameter_id": 17})").parametroId, 17);
    EXPECT_EQ(leer(R"({"alarm_id": 1, "alarm_parameter_id": "17"})").parametroId, 17);
    // 17 and "17" are accepted, but 17.0 is a JSON floating-point number and leaves the id empty,
    // although its value is whole.
    EXPECT_FALSE(leer(R"({"alarm_id": 1, "alarm_parameter_id": 17.0})").parametroId.has_value());
    EXPECT_FALSE(leer(R"({"alarm_id": 1, "alarm_parameter_id": "diecisiete"})").parametroId.has_value());
    // Spaces and letter case are ignored in the severity; an unknown word falls back to ninguna
    // instead of rejecting the alarm.
    EXPECT_EQ(leer(R"({"alarm_id": 1, "alarm_severity": " HIGH "})").severidad, SeveridadAlarma::alta);
    EXPECT_EQ(leer(R"({"alarm_id": 1, "alarm_severity": "grave"})").severidad, SeveridadAlarma::ninguna);

    const Alarma blancos = leer(R"({"alarm_id": 1, "alarm_message": "   ", "alarm_parameter_id": 3})");
    // The message is kept as received, three spaces included. titulo() treats it as blank and
    // falls back to a text for the parameter type.
    EXPECT_EQ(blancos.mensaje, u"   "_s);
    EXPECT_EQ(blancos.titulo(), u"Parámetro"_s);

    const Alarma silenciada = leer(R"({"alarm_id": 1, "alarm_state": 2})");
    EXPECT_EQ(silenciada.estado, EstadoAlarma::silenciada);
    EXPECT_TRUE(silenciada.silenciada());
    // A state of 2.9 is truncated to 2, which is silenciada. The alarm also has an end time, so
    // silenciada() is false: that method needs the alarm to be open as well.
    const Alarma cerrada =
        leer(R"({"alarm_id": 1, "alarm_state": 2.9, "alarm_stop_ts": "2024-07-15 11:00:00"})");
    EXPECT_EQ(cerrada.estado, EstadoAlarma::silenciada);
    EXPECT_FALSE(cerrada.silenciada());
    EXPECT_EQ(leer(R"({"alarm_id": 1, "alarm_state": 9})").estado, EstadoAlarma::desconocido);
    // Text is not converted for the state, unlike alarm_type, where "1" is read as 1.
    EXPECT_EQ(leer(R"({"alarm_id": 1, "alarm_state": "1"})").estado, EstadoAlarma::desconocido);

    const Alarma reconocida = leer(R"({"alarm_id": 1, "alarm_ack_ts": "2024-07-15T10:00:00.250",
                                      "alarm_ack_user_name": "Ana"})");
    // 10:00 in July is 08:00 UTC, and the .250 fraction is dropped: equality goes down to the
    // millisecond.
    EXPECT_EQ(reconocida.reconocidaEn, utc(2024, 7, 15, 8));
    EXPECT_EQ(reconocida.reconocidaPor, u"Ana"_s);
}

TEST(Alarma, HorasDelCloud)
{
    // The cloud's local time is two hours ahead of UTC in July and one hour ahead in January, so a
    // fixed offset would fail one of these checks.
    EXPECT_EQ(leer(R"({"alarm_id": 1, "alarm_start_ts": "2024-07-15 10:00:00"})").inicio,
              utc(2024, 7, 15, 8));
    EXPECT_EQ(leer(R"({"alarm_id": 1, "alarm_start_ts": " 2024-01-15 10:00:00 "})").inicio,
              utc(2024, 1, 15, 9));
    // A date alone means local midnight: 00:00 on 15 January is 23:00 UTC on the 14th.
    EXPECT_EQ(leer(R"({"alarm_id": 1, "alarm_start_ts": "2024-01-15"})").inicio, utc(2024, 1, 14, 23));
    // La zona del texto no se respeta: se pasa a UTC y esos campos se leen como hora del cloud.
    EXPECT_EQ(leer(R"({"alarm_id": 1, "alarm_start_ts": "2024-07-15T10:00:00+02:00"})").inicio,
              utc(2024, 7, 15, 6));
    // With Z, 10:00 stays 10:00 and is then read as cloud time, giving 08:00 UTC. With +02:00 it
    // first becomes 08:00 and ends as 06:00.
    EXPECT_EQ(leer(R"({"alarm_id": 1, "alarm_start_ts": "2024-07-15T10:00:00Z"})").inicio,
              utc(2024, 7, 15, 8));
    // These are raw JSON fragments, quotes included, so that null can share the loop with the
    // strings. An unreadable date leaves inicio empty but does not discard the alarm.
    for (const char* raro : {R"("")", R"("   ")", R"("ayer")", R"("2024-13-40 10:00:00")", "null"}) {
        const std::string json = std::string(R"({"alarm_id": 1, "alarm_start_ts": )") + raro + "}";
        EXPECT_FALSE(Alarma::desdeJson(Json::parse(json))->inicio.has_value()) << raro;
    }
}

TEST(Alarma, InstalacionDesconectada)
{
    // These names stand for the installation itself, so the alarm counts as its disconnection even
    // though it carries a control uuid.
    for (const char* nombre : {" Sistema ", "SYSTEM", "", "—"}) {
        Json j = Json::parse(R"({"alarm_id": 1, "alarm_type": 1, "alarm_control_uuid": "c"})");
        j["alarm_control_name"] = nombre;
        EXPECT_TRUE(Alarma::desdeJson(j)->instalacionDesconectada()) << nombre;
    }
    EXPECT_FALSE(leer(R"({"alarm_id": 1, "alarm_type": 1, "alarm_control_name": "Central"})")
                     .instalacionDesconectada());
    // The type is also read from text: "2" rules the disconnection out and "1" confirms it. The
    // last check shows that an alarm with an end time no longer counts.
    EXPECT_FALSE(leer(R"({"alarm_id": 1, "alarm_type": "2"})").instalacionDesconectada());
    EXPECT_TRUE(leer(R"({"alarm_id": 1, "alarm_type": "1"})").instalacionDesconectada());
    EXPECT_FALSE(
        leer(R"({"alarm_id": 1, "alarm_stop_ts": "2024-01-01 00:00:00"})").instalacionDesconectada());
}

TEST(AlarmasDravium, FechaDeConsulta)
{
    // The space must travel as %20 inside the query, while the colons stay as they are.
    EXPECT_EQ(AlarmasDravium::_paraCloud(utc(2024, 7, 15, 8, 5, 9)), u"2024-07-15%2008:05:09"_s);
    // The offset is 7200 seconds, so 10:05:09 becomes 08:05:09 UTC.
    EXPECT_EQ(AlarmasDravium::_paraCloud(QDateTime(QDate(2024, 7, 15), QTime(10, 5, 9), QTimeZone(7200))),
              u"2024-07-15%2008:05:09"_s);
}

TEST(AlarmasDravium, OrdenYConsultaContraElSimulador)
{
    // The base address is static and has to point to the simulator before the first request. The
    // client is declared before alarmas, which receives a pointer to it, so it is destroyed later.
    NubePrueba nube(NubePrueba::dispositivosPrueba());
    DraviumCliente::setUrlBase(nube.url());
    DraviumCliente cliente(u"token-prueba"_s);
    AlarmasDravium alarmas(&cliente);

    const auto todas = QCoro::waitFor(alarmas.deDevice(u"disp-alarmas"_s));
    ASSERT_TRUE(todas.ok());
    // A7 comes between A1 and A2, so the order is not that of the ids.
    EXPECT_EQ(ids(todas.valor()),
              (QStringList{u"A1"_s, u"A7"_s, u"A2"_s, u"A3"_s, u"A4"_s, u"A5"_s, u"A6"_s}));
    EXPECT_EQ(todas.valor()[0].inicio, utc(2025, 1, 15, 9, 30));
    EXPECT_EQ(nube.peticiones()[0]["ruta"], "/api/public/devices/disp-alarmas/alarms?state=0,1,2,3");

    // Forgetting the earlier requests makes index 0 the next one.
    nube.olvidarPeticiones();
    // With only a start date, the query carries from and no to.
    const auto abiertas = QCoro::waitFor(alarmas.deDevice(u"disp-alarmas"_s, u"1,2"_s, utc(2025, 1, 8, 10)));
    ASSERT_TRUE(abiertas.ok());
    EXPECT_EQ(ids(abiertas.valor()), (QStringList{u"A1"_s, u"A7"_s, u"A2"_s}));
    EXPECT_EQ(nube.peticiones()[0]["ruta"],
              "/api/public/devices/disp-alarmas/alarms?state=1,2&from=2025-01-08%2010:00:00");

    nube.olvidarPeticiones();
    const auto rango = QCoro::waitFor(
        alarmas.deDevice(u"disp-alarmas"_s, u"0,1,2,3"_s, utc(2025, 1, 1, 0), utc(2025, 1, 14, 23)));
    ASSERT_TRUE(rango.ok());
    EXPECT_EQ(ids(rango.valor()), (QStringList{u"A2"_s, u"A3"_s}));
    EXPECT_EQ(nube.peticiones()[0]["ruta"],
              "/api/public/devices/disp-alarmas/"
              "alarms?state=0,1,2,3&from=2025-01-01%2000:00:00&to=2025-01-14%2023:00:00");

    // Un aviso junto a los datos no impide la lectura.
    const auto conAviso = QCoro::waitFor(alarmas.deDevice(u"disp-aviso"_s));
    ASSERT_TRUE(conAviso.ok());
    EXPECT_EQ(ids(conAviso.valor()), QStringList{u"X1"_s});

    EXPECT_EQ(QCoro::waitFor(alarmas.deDevice(u" "_s)).error(),
              ErrorDravium(MotivoErrorDravium::sinIdInstalacion));
    // The fault is set per device. An error inside the body keeps the cloud's own message as the
    // detail, while a 404 gives just the status.
    nube.fallo(u"disp-alarmas"_s, u"errorEnCuerpo"_s);
    EXPECT_EQ(QCoro::waitFor(alarmas.deDevice(u"disp-alarmas"_s)).error(),
              ErrorDravium(MotivoErrorDravium::errorServidor, u"Fallo simulado del cloud"_s));
    nube.fallo(u"disp-alarmas"_s, u"404"_s);
    EXPECT_EQ(QCoro::waitFor(alarmas.deDevice(u"disp-alarmas"_s)).error(),
              ErrorDravium(MotivoErrorDravium::noEncontrado, u"HTTP 404"_s));
}

} // namespace AlarmasDraviumTestInterno
