// Contra el servidor de pruebas del backend: el acuse de un cambio por un técnico que ve la instalación (y
// su rechazo si no la ve); el intervalo y los destinatarios del resumen, que solo escribe un administrador
// (reglas de fila), con la dirección repetida rechazada y `updated_at` puesto por el servidor; y la función
// "notificar-planificacion": un correo por destinatario con las instalaciones pendientes, nada sin
// pendientes, y nada para quien no es administrador.

#include "ApoyoAvisos.h"

#include "Main/Compartido/Tarjeta.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Notificaciones/NotificacionesRepositorio.h"
#include "Plataforma/Backend/ConsultaTabla.h"

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace AvisosCoberturaServidorTest {

using namespace ApoyoAvisos;
using Json = nlohmann::ordered_json;

// Each test gets two signed-in clients, one administrator and one technician, each with its own
// repository, so the same call can be tried under both roles. Results are mostly read back with
// direct SQL, which keeps the checks independent of the repository being tested.
class AvisosCoberturaServidor : public testing::Test
{
protected:
    // Once per suite is enough because limpiar() never deletes users; it only resets which
    // installations the non-administrators can see.
    static void SetUpTestSuite() { crearCuentas(); }
    void SetUp() override
    {
        // Cleaning before each test rather than after means rows left by a test that stopped
        // halfway cannot reach the next one. It also fixes the starting point that later checks
        // rely on: an interval of 24 and no last send.
        limpiar();
        admin = sesion(correoAdmin);
        tecnico = sesion(correoTecnico);
        repoAdmin = std::make_unique<NotificacionesRepositorio>(admin.get());
        repoTecnico = std::make_unique<NotificacionesRepositorio>(tecnico.get());
    }
    void TearDown() override
    {
        // The repositories were built from the raw pointers of the clients, so they go first and
        // the clients last.
        repoAdmin.reset();
        repoTecnico.reset();
        admin.reset();
        tecnico.reset();
    }

    std::unique_ptr<ClienteBackend> admin;
    std::unique_ptr<ClienteBackend> tecnico;
    std::unique_ptr<NotificacionesRepositorio> repoAdmin;
    std::unique_ptr<NotificacionesRepositorio> repoTecnico;
};

TEST_F(AvisosCoberturaServidor, ElRolSaleDeLaFilaDelUsuario)
{
    EXPECT_EQ(esperar(repoAdmin->esAdmin()).valor(), true);
    EXPECT_EQ(esperar(repoTecnico->esAdmin()).valor(), false);
}

TEST_F(AvisosCoberturaServidor, UnTecnicoConfirmaElCambioDeLaQueVeYNoElDeOtra)
{
    const std::string vista = instalacion("Vista", 800, 10);
    const std::string ajena = instalacion("Ajena", 800, 10);
    // Only this installation is made visible. The other stays hidden because limpiar() left the
    // technician's list at NULL.
    BaseDatosPrueba::instancia().verInstalacion(correoTecnico, vista);

    // The first flag ends up in garantiaanterior and the second in mantenimientoanterior. They
    // differ on purpose, so swapped arguments would show in the query below.
    auto r = esperar(repoTecnico->guardarAcuse(std::stoll(vista), false, true));
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().texto().toStdString());
    EXPECT_EQ(sql("SELECT garantiaanterior::text, mantenimientoanterior::text FROM public.instalaciones "
                  "WHERE id = $1",
                  {vista}),
              (Filas{{"false", "true"}}));

    // Under row rules an UPDATE on a hidden row matches nothing instead of raising an error, so
    // zero rows changed has to reach the caller as a failure.
    auto rechazo = esperar(repoTecnico->guardarAcuse(std::stoll(ajena), false, true));
    EXPECT_FALSE(rechazo.ok()) << "una fila que el técnico no ve no se da por guardada";
    // The coalesce tells an untouched NULL apart from a stored false, which is the value the
    // rejected call tried to write.
    EXPECT_EQ(sql("SELECT coalesce(garantiaanterior::text, 'null') FROM public.instalaciones WHERE id = $1",
                  {ajena}),
              (Filas{{"null"}}));
}

TEST_F(AvisosCoberturaServidor, UnAdministradorCambiaElIntervaloYElServidorSellaLaHora)
{
    sql("UPDATE public.planificacion_notif_config SET updated_at = '2000-01-01T00:00:00Z' WHERE id = 1 "
        "RETURNING id");
    // 168 differs from the 24 set by limpiar(), so the check cannot pass on an unchanged row.
    ASSERT_TRUE(esperar(repoAdmin->guardarIntervalo(168)).ok());
    EXPECT_EQ(sql("SELECT intervalo_horas::text, (updated_at > now() - interval '5 minutes')::text "
                  "FROM public.planificacion_notif_config"),
              (Filas{{"168", "true"}}));
    // Aunque un cliente la mande, la hora es la del servidor.
    auto directo = esperar(admin->desde(u"planificacion_notif_config"_s)
                               .actualizar(Json{{"updated_at", "2001-02-03T04:05:06"}})
                               .eq(u"id"_s, 1)
                               .ejecutar());
    // The update is accepted, not rejected: the 2001 date is simply replaced, as the five-minute
    // window below shows.
    ASSERT_TRUE(directo.ok());
    EXPECT_EQ(sql("SELECT (updated_at > now() - interval '5 minutes')::text FROM "
                  "public.planificacion_notif_config"),
              (Filas{{"true"}}));
    const auto config = esperar(repoAdmin->cargarConfig());
    ASSERT_TRUE(config.ok());
    EXPECT_EQ(config.valor().intervaloHoras, 168);
    // Changing the interval does not count as a send, so the last send stays empty.
    EXPECT_FALSE(config.valor().ultimoEnvio);
}

TEST_F(AvisosCoberturaServidor, LosDestinatariosSeAnadenYSeQuitanYUnoRepetidoSeRechaza)
{
    ASSERT_TRUE(esperar(repoAdmin->agregarDestinatario(u"ana@velmora.test"_s)).ok());
    ASSERT_TRUE(esperar(repoAdmin->agregarDestinatario(u"luis@velmora.test"_s)).ok());
    EXPECT_FALSE(esperar(repoAdmin->agregarDestinatario(u"ana@velmora.test"_s)).ok());
    const auto lista = esperar(repoAdmin->destinatarios());
    ASSERT_TRUE(lista.ok());
    ASSERT_EQ(lista.valor().size(), 2);
    EXPECT_EQ(lista.valor()[0].email, u"luis@velmora.test"_s) << "la más nueva primero";
    EXPECT_EQ(lista.valor()[1].email, u"ana@velmora.test"_s);
    ASSERT_TRUE(esperar(repoAdmin->eliminarDestinatario(lista.valor()[1].id)).ok());
    EXPECT_EQ(sql("SELECT email FROM public.planificacion_notif_emails"), (Filas{{"luis@velmora.test"}}));
    // The id comes from the list read before the deletion. Deleting a row that no longer exists is
    // reported as a failure, not as a silent success.
    EXPECT_FALSE(esperar(repoAdmin->eliminarDestinatario(lista.valor()[1].id)).ok()) << "ya no está";
}

TEST_F(AvisosCoberturaServidor, QuienNoEsAdministradorNoLeeNiEscribeLaConfiguracion)
{
    // A real recipient must exist; otherwise the empty list expected further down would prove
    // nothing.
    sql("INSERT INTO public.planificacion_notif_emails (email) VALUES ('ana@velmora.test') RETURNING id");
    const std::string id = sql("SELECT id FROM public.planificacion_notif_emails")[0][0];
    EXPECT_FALSE(esperar(repoTecnico->guardarIntervalo(48)).ok());
    EXPECT_FALSE(esperar(repoTecnico->agregarDestinatario(u"otro@velmora.test"_s)).ok());
    EXPECT_FALSE(esperar(repoTecnico->eliminarDestinatario(std::stoll(id))).ok());
    const auto config = esperar(repoTecnico->cargarConfig());
    // Reading without permission is not an error: the hidden rows are just absent, so the interval
    // comes back without a value although the table holds 24.
    ASSERT_TRUE(config.ok());
    EXPECT_FALSE(config.valor().intervaloHoras) << "la fila no se le enseña";
    EXPECT_TRUE(config.valor().destinatarios.isEmpty());
    EXPECT_EQ(sql("SELECT intervalo_horas::text FROM public.planificacion_notif_config"), (Filas{{"24"}}));
    EXPECT_EQ(sql("SELECT email FROM public.planificacion_notif_emails"), (Filas{{"ana@velmora.test"}}));
    const auto envio = esperar(repoTecnico->enviarAhora());
    EXPECT_FALSE(envio.ok());
    EXPECT_EQ(sql("SELECT count(*)::text FROM devstack.buzon_salida"), (Filas{{"0"}}));
}

TEST_F(AvisosCoberturaServidor, EnviarAhoraMandaUnCorreoPorDestinatarioConLasPendientes)
{
    instalacion("Cámara vencida", 800, 10);    // la garantía acabó y estaba vista como activa
    instalacion("Obrador que vence", 729, 10); // la garantía acaba mañana: dentro de las 24 h
    instalacion("Tienda al día", 10, 10);      // nada que decir
    // With dates at least as old as those of the first installation, only the baja flag can keep
    // this one out of the summary.
    instalacion("Almacén de baja", 800, 800, true);
    sql("INSERT INTO public.planificacion_notif_emails (email) VALUES ('ana@velmora.test'), "
        "('luis@velmora.test') "
        "RETURNING id");

    const auto r = esperar(repoAdmin->enviarAhora());
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    // pendientes counts installations, not mails: two of the four created above. Objects of
    // ordered_json compare their keys in order, so the order written here matters too.
    EXPECT_EQ(r.valor(), (Json{{"ok", true}, {"sent", true}, {"pendientes", 2}}));
    // Sorting by recipient fixes the positions checked below, whatever order the mails were sent
    // in.
    const auto correos =
        sql("SELECT destinatario, asunto, cuerpo, datos::text FROM devstack.buzon_salida ORDER BY "
            "destinatario");
    ASSERT_EQ(correos.size(), 2u);
    EXPECT_EQ(correos[0][0], "ana@velmora.test");
    EXPECT_EQ(correos[1][0], "luis@velmora.test");
    for (const auto& c : correos) {
        EXPECT_EQ(c[1], "Planificación: 2 instalaciones pendientes");
        EXPECT_NE(c[2].find("Cámara vencida"), std::string::npos);
        EXPECT_NE(c[2].find("Obrador que vence"), std::string::npos);
        EXPECT_EQ(c[2].find("Tienda al día"), std::string::npos);
        EXPECT_EQ(c[2].find("Almacén de baja"), std::string::npos);
        const Json datos = Json::parse(c[3]);
        ASSERT_EQ(datos["instalaciones"].size(), 2u);
        EXPECT_EQ(datos["instalaciones"][0]["nombre"], "Cámara vencida");
        EXPECT_EQ(datos["instalaciones"][0]["motivo"], "cambio");
        EXPECT_EQ(datos["instalaciones"][1]["motivo"], "vence");
    }
    EXPECT_EQ(sql("SELECT (ultimo_envio > now() - interval '5 minutes')::text FROM "
                  "public.planificacion_notif_config"),
              (Filas{{"true"}}));
    const auto config = esperar(repoAdmin->cargarConfig());
    ASSERT_TRUE(config.ok());
    ASSERT_TRUE(config.valor().ultimoEnvio);
    // The absolute difference tolerates a server clock slightly ahead of or behind the local one.
    EXPECT_LT(std::abs(config.valor().ultimoEnvio->secsTo(QDateTime::currentDateTimeUtc())), 300);
}

TEST_F(AvisosCoberturaServidor, SinPendientesNoSaleNada)
{
    instalacion("Tienda al día", 10, 10);
    // El cambio ya visto no cuenta.
    const std::string vista = instalacion("Cámara vista", 800, 10);
    // The guarantee ended and false records that it was seen as ended, so nothing has changed.
    // With NULL, the same dates count as pending in the previous test.
    sql("UPDATE public.instalaciones SET garantiaanterior = false WHERE id = $1 RETURNING id", {vista});
    // With a recipient in place, an empty outbox can only be due to the lack of pending
    // installations.
    sql("INSERT INTO public.planificacion_notif_emails (email) VALUES ('ana@velmora.test') RETURNING id");
    const auto r = esperar(repoAdmin->enviarAhora());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), (Json{{"ok", true}, {"sent", false}, {"pendientes", 0}}));
    EXPECT_EQ(sql("SELECT count(*)::text FROM devstack.buzon_salida"), (Filas{{"0"}}));
    // Having nothing to send is a success, but it does not stamp the last send.
    EXPECT_EQ(sql("SELECT coalesce(ultimo_envio::text, 'null') FROM public.planificacion_notif_config"),
              (Filas{{"null"}}));
}

} // namespace AvisosCoberturaServidorTest
