// Severidades silenciadas contra el servidor local: lo guardado en `usuarios`, la migración desde la
// caja local, los cambios (también durante la primera lectura) y una lectura que llega tarde.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Main/Compartido/AlarmasSilenciadas.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Cajas/AlmacenCajas.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace AlarmasSilenciadasTest {

using S = SeveridadAlarma;

} // namespace AlarmasSilenciadasTest

using AlarmasSilenciadasTest::S;

// Gives the cases a fresh user with an open session, an empty folder for the boxes and no muted
// list in memory. They drive the static AlarmasSilenciadas calls and then compare two sides: the
// list in memory and the column read straight from the database, so a change that stays in memory
// only is noticed.
class SilenciadasBackendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_carpeta.isValid());
        AlmacenCajas::instancia().setCarpeta(_carpeta.path());
        // The list sits behind static calls and would outlive a case, so it is dropped before the
        // new user signs in.
        AlarmasSilenciadas::olvidarParaPruebas();
        auto& servidor = ServidorBackendPrueba::instancia();
        _cliente = esperar(ClienteBackend::inicializar(servidor.url(), servidor.claveAnon()));
        static int n = 0;
        // The process id keeps runs in parallel apart, and the static counter keeps cases of one
        // run apart, since gtest builds a new fixture object for each of them.
        _email = "silenciadas-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
                 std::to_string(++n) + "@velmora.test";
        _id = servidor.crearUsuario(_email, "Secreto-Silencio1", "usuario", "Silvia");
        // A failed sign-in stops only entrar(), but as a fatal failure within SetUp it also keeps
        // the test body from running.
        entrar();
    }
    void TearDown() override
    {
        // A case may have closed the session itself, so it is closed here only if one is left.
        if (_cliente->auth()->sesionActual())
            (void)esperar(_cliente->auth()->cerrarSesion(AlcanceCierre::Local));
        AlarmasSilenciadas::olvidarParaPruebas();
        AlmacenCajas::instancia().cerrarTodas();
    }
    void entrar()
    {
        auto r = esperar(_cliente->auth()->iniciarSesionConContrasena(QString::fromStdString(_email),
                                                                      u"Secreto-Silencio1"_s));
        ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    }
    // The literal is pasted into the SQL as it comes, so it must carry its own quotes or
    // ARRAY[...]; only the id travels as a parameter.
    void guardar(const std::string& literal)
    {
        BaseDatosPrueba::instancia().consultar("UPDATE public.usuarios SET severidades_silenciadas = " +
                                                   literal + " WHERE id = $1::uuid RETURNING id",
                                               {_id});
    }
    // Gives the array as Postgres writes it, such as {critical,low}. NULL becomes <null>, which
    // keeps "never saved" apart from {}, a saved empty list.
    std::string columna()
    {
        const auto f =
            BaseDatosPrueba::instancia().consultar("SELECT coalesce(severidades_silenciadas::text, '<null>') "
                                                   "FROM public.usuarios WHERE id = $1::uuid",
                                                   {_id});
        return f.empty() ? "<sin fila>" : f[0][0];
    }
    Caja* caja() { return AlmacenCajas::instancia().abrir(u"preferencias_mapa"_s).valor(); }

    // Deleted with the fixture, thus after TearDown has closed the boxes that live in it.
    QTemporaryDir _carpeta;
    ClienteBackend* _cliente = nullptr;
    std::string _email;
    std::string _id;
};

TEST_F(SilenciadasBackendTest, SinNadaGuardadoEsNingunaYNoSeEscribe)
{
    QCoro::waitFor(AlarmasSilenciadas::cargar());
    EXPECT_EQ(AlarmasSilenciadas::valor(), (QList<SeveridadAlarma>{S::ninguna}));
    // Loading the default must not save it: the column stays NULL.
    EXPECT_EQ(columna(), "<null>");
}

TEST_F(SilenciadasBackendTest, UnaListaVaciaNoSilenciaNadaYLasEntradasRarasSilencianNinguna)
{
    // An empty array is a choice of the user, unlike NULL, so the default ninguna is not put in
    // its place.
    guardar("'{}'");
    QCoro::waitFor(AlarmasSilenciadas::cargar());
    EXPECT_TRUE(AlarmasSilenciadas::valor().isEmpty());
    EXPECT_FALSE(AlarmasSilenciadas::silenciada(S::ninguna));

    AlarmasSilenciadas::olvidarParaPruebas();
    // Four entries give three values: spaces and case do not count, and the two that name no
    // severity leave a single ninguna, at the place of the first.
    guardar("ARRAY[' HIGH ', 'raro', '', 'critical']");
    QCoro::waitFor(AlarmasSilenciadas::cargar());
    EXPECT_EQ(AlarmasSilenciadas::valor(), (QList<SeveridadAlarma>{S::alta, S::ninguna, S::critica}));
}

TEST_F(SilenciadasBackendTest, LaListaLocalAntiguaSeMigraAlBackendYSaleDeLaCaja)
{
    ASSERT_TRUE(
        caja()->poner(u"mapa_severidades_silenciadas"_s, nlohmann::ordered_json::array({"critical", "low"})));
    QCoro::waitFor(AlarmasSilenciadas::cargar());
    EXPECT_EQ(AlarmasSilenciadas::valor(), (QList<SeveridadAlarma>{S::critica, S::baja}));
    // With the column at NULL the box list is taken over in its own order, written to the row and
    // then removed from the box.
    EXPECT_EQ(columna(), "{critical,low}");
    EXPECT_FALSE(caja()->contiene(u"mapa_severidades_silenciadas"_s));
}

TEST_F(SilenciadasBackendTest, ConLaColumnaGuardadaLaCajaNoSeToca)
{
    // A saved column wins over the box, so the old key is neither used nor deleted.
    guardar("ARRAY['medium']");
    ASSERT_TRUE(
        caja()->poner(u"mapa_severidades_silenciadas"_s, nlohmann::ordered_json::array({"critical"})));
    QCoro::waitFor(AlarmasSilenciadas::cargar());
    EXPECT_EQ(AlarmasSilenciadas::valor(), (QList<SeveridadAlarma>{S::media}));
    EXPECT_TRUE(caja()->contiene(u"mapa_severidades_silenciadas"_s));
}

TEST_F(SilenciadasBackendTest, AlternarDosVecesVuelveAlPrincipioYCadaCambioSeGuarda)
{
    QCoro::waitFor(AlarmasSilenciadas::cargar());
    QCoro::waitFor(AlarmasSilenciadas::alternar(S::alta));
    EXPECT_EQ(AlarmasSilenciadas::valor(), (QList<SeveridadAlarma>{S::ninguna, S::alta}));
    // The first change also saves the default it builds on: NULL turns into {none,high}, and
    // undoing it leaves {none}, not NULL.
    EXPECT_EQ(columna(), "{none,high}");
    QCoro::waitFor(AlarmasSilenciadas::alternar(S::alta));
    EXPECT_EQ(AlarmasSilenciadas::valor(), (QList<SeveridadAlarma>{S::ninguna}));
    EXPECT_EQ(columna(), "{none}");
}

TEST_F(SilenciadasBackendTest, UnCambioDuranteLaPrimeraLecturaSeAplicaSobreLoLeido)
{
    guardar("ARRAY['critical']");
    // The load is started but not awaited, so the toggle below falls while the answer is still on
    // its way.
    auto carga = AlarmasSilenciadas::cargar();
    auto cambio = AlarmasSilenciadas::alternar(S::baja);
    // El cambio se ve en el acto.
    EXPECT_TRUE(AlarmasSilenciadas::silenciada(S::baja));
    QCoro::waitFor(std::move(carga));
    QCoro::waitFor(std::move(cambio));
    // The change is added to what was read. Built on the default instead, the list would be
    // ninguna and baja, and critical would be lost from the column.
    EXPECT_EQ(AlarmasSilenciadas::valor(), (QList<SeveridadAlarma>{S::critica, S::baja}));
    EXPECT_EQ(columna(), "{critical,low}");
}

TEST_F(SilenciadasBackendTest, LaLecturaDeUnUsuarioQueYaNoEsElCargadoSeDescarta)
{
    guardar("ARRAY['critical']");
    auto carga = AlarmasSilenciadas::cargar();
    // Otro usuario pasa a ser el cargado antes de que llegue la respuesta.
    AlarmasSilenciadas::olvidarParaPruebas();
    QCoro::waitFor(std::move(carga));
    // The answer carried critical, yet the list stays at its default because the load no longer
    // belongs to the current state.
    EXPECT_EQ(AlarmasSilenciadas::valor(), (QList<SeveridadAlarma>{S::ninguna}));
}

TEST_F(SilenciadasBackendTest, SinSesionCargarTerminaEnSeguidaYAlternarSoloCambiaLaMemoria)
{
    (void)esperar(_cliente->auth()->cerrarSesion(AlcanceCierre::Local));
    QCoro::waitFor(AlarmasSilenciadas::cargar());
    EXPECT_EQ(AlarmasSilenciadas::valor(), (QList<SeveridadAlarma>{S::ninguna}));
    QCoro::waitFor(AlarmasSilenciadas::alternar(S::critica));
    EXPECT_TRUE(AlarmasSilenciadas::silenciada(S::critica));
    // The row still exists and holds NULL, so the toggle without a session reached memory only.
    EXPECT_EQ(columna(), "<null>");
}

TEST(AlarmasSilenciadasVisiblesTest, DejaFueraLasSilenciadasEnSuOrden)
{
    AlarmasSilenciadas::olvidarParaPruebas();
    Alarma a;
    a.severidad = S::alta;
    Alarma b;
    b.severidad = S::ninguna;
    EXPECT_TRUE(AlarmasSilenciadas::visibles({}).isEmpty());
    // With the default list only ninguna is muted: b drops out, and both copies of a remain.
    const auto visibles = AlarmasSilenciadas::visibles({a, b, a});
    ASSERT_EQ(visibles.size(), 2);
    EXPECT_EQ(visibles[0].severidad, S::alta);
    EXPECT_TRUE(AlarmasSilenciadas::visibles({b}).isEmpty());
}
