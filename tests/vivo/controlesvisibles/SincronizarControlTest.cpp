// La elección de un equipo contra el servidor local del backend: una sola petición que borra los ocultos y
// funde los visibles con su marca de gráfica, sin tocar las demás filas; sin nada que escribir no pide nada;
// repetirla no cambia la tabla; un fallo a medias deja las filas como estaban; y quien no es administrador
// no cambia nada.

#include "Vivo/ControlesVisibles/ControlesVisiblesRepositorio.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

using namespace Qt::StringLiterals;
using Filas = std::vector<std::vector<std::string>>;

namespace SincronizarControlTestInterno {

// Exercises the repository call that saves which parameters of one device are visible, running it
// through a signed-in client against the test server and then reading the table directly from the
// database. The accounts are created once for the suite, while each test gets an empty table, a
// new installation and an administrator session. Tests seed rows, synchronise, and compare the
// whole installation with what is expected. One test switches to an ordinary user by opening a
// second session, which replaces the client and the repository.
const char* const correoAdmin = "admin.visibles@velmora.test";
const char* const correoUsuario = "usuario.visibles@velmora.test";
const char* const clave = "Secreto-Vis1";

class SincronizarControl : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        auto& s = ServidorBackendPrueba::instancia();
        s.crearUsuario(correoAdmin, clave, "admin", "Admin");
        s.crearUsuario(correoUsuario, clave, "usuario", "Usuario");
    }

    void SetUp() override
    {
        auto& bd = BaseDatosPrueba::instancia();
        bd.ejecutar("DELETE FROM public.instalacion_controles_visibles;");
        // The id is kept as text because it goes back as an SQL parameter; it is converted to a
        // number only for the repository calls.
        instalacion =
            bd.consultar("INSERT INTO public.instalaciones (nombre) VALUES ('Visibles') RETURNING id")[0][0];
        sesion(correoAdmin);
    }

    void TearDown() override
    {
        // The repository holds a raw pointer to the client, so it goes first. The explicit
        // DeferredDelete pass is needed because processEvents alone does not run deleteLater
        // deletions when no event loop is active.
        repositorio.reset();
        backend.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Must keep returning void, since ASSERT_TRUE leaves the function with a bare return. The old
    // repository is dropped before its client is replaced, and the new one is created only after
    // the sign-in succeeds.
    void sesion(const char* correo)
    {
        repositorio.reset();
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 10000;
        backend = std::make_unique<ClienteBackend>(ServidorBackendPrueba::instancia().url(),
                                                   ServidorBackendPrueba::instancia().claveAnon(), opciones);
        ASSERT_TRUE(esperar(backend->auth()->iniciarSesionConContrasena(QString::fromUtf8(correo),
                                                                        QString::fromUtf8(clave)))
                        .ok());
        repositorio = std::make_unique<ControlesVisiblesRepositorio>(backend.get());
    }

    // Filas (equipo, parámetro, gráfica) de la instalación; `conIdentidad` añade su id y su hora de alta.
    Filas filas(bool conIdentidad = false) const
    {
        // Casting to text lets rows be compared as plain strings, and the fixed order makes the
        // vectors comparable. With the id and creation time included, a row that was deleted and
        // inserted again no longer equals the old one, even if its visible data match.
        return BaseDatosPrueba::instancia().consultar(
            std::string("SELECT control_uuid, parametro_id::text, modo_grafica::text") +
                (conIdentidad ? ", id::text, created_at::text" : "") +
                " FROM public.instalacion_controles_visibles WHERE instalacion_id = $1 ORDER BY "
                "control_uuid, parametro_id",
            {instalacion});
    }

    // The argument is SQL text pasted into the VALUES list, one tuple per row: "('eq-a', 2, true)"
    // adds device eq-a, parameter 2, with the graph mark set. The installation id is added to
    // every tuple.
    void sembrar(const std::string& valores) const
    {
        BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.instalacion_controles_visibles (instalacion_id, control_uuid, parametro_id, "
            "modo_grafica) SELECT $1::bigint, c, p, g FROM (VALUES " +
                valores + ") v (c, p, g) RETURNING id",
            {instalacion});
    }

    // Blocks until the call finishes. The device defaults to eq-a, so seeded eq-b rows show
    // whether a call reaches beyond its own device.
    ResultadoBackend<Nada> sincronizar(QSet<qint64> visibles, QSet<qint64> ocultos, QSet<qint64> graficados,
                                       const QString& control = u"eq-a"_s)
    {
        return esperar(repositorio->sincronizarControl(std::stoll(instalacion), control, std::move(visibles),
                                                       std::move(ocultos), std::move(graficados)));
    }

    // Peticiones recibidas desde la última llamada.
    static size_t peticiones() { return ServidorBackendPrueba::instancia().peticiones().size(); }

    std::string instalacion;
    std::unique_ptr<ClienteBackend> backend;
    std::unique_ptr<ControlesVisiblesRepositorio> repositorio;
};

struct CasoEleccion
{
    const char* nombre;
    QSet<qint64> visibles, ocultos, graficados;
    Filas esperadas;
    size_t peticiones;
};

// Partiendo del equipo eq-a con 1 (graficado), 2 y 5, y de eq-b con 1.
TEST_F(SincronizarControl, BorraLosOcultosYFundeLosVisiblesEnUnaPeticion)
{
    // In the second case parameter 1 loses its mark because it is visible but not in the graph
    // list, 2 is deleted, 3 is inserted with the mark, 4 is ignored because it is not visible, and
    // 5 is in no list and stays.
    const CasoEleccion casos[] = {
        {"quitar todos los parámetros borra las filas del equipo, solo las suyas",
         {},
         {1, 2, 5},
         {},
         {{"eq-b", "1", "false"}},
         1},
        {"los que no están en ninguna lista quedan como estaban",
         {1, 3},
         {2},
         {3, 4},
         {{"eq-a", "1", "false"}, {"eq-a", "3", "true"}, {"eq-a", "5", "false"}, {"eq-b", "1", "false"}},
         1},
        {"un graficado que no es visible no escribe nada; si está oculto se borra con su marca",
         {5},
         {1},
         {1, 7},
         {{"eq-a", "2", "false"}, {"eq-a", "5", "false"}, {"eq-b", "1", "false"}},
         1},
        {"sin visibles ni ocultos no se pide nada",
         {},
         {},
         {1, 2},
         {{"eq-a", "1", "true"}, {"eq-a", "2", "false"}, {"eq-a", "5", "false"}, {"eq-b", "1", "false"}},
         0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Every case starts from the same four rows; otherwise it would inherit the result of the
        // one before.
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.instalacion_controles_visibles;");
        sembrar("('eq-a', 1, true), ('eq-a', 2, false), ('eq-a', 5, false), ('eq-b', 1, false)");
        // Called only to discard the requests counted so far, so that the later count covers just
        // this synchronisation.
        ServidorBackendPrueba::instancia().peticiones();
        const auto r = sincronizar(caso.visibles, caso.ocultos, caso.graficados);
        ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
        EXPECT_EQ(peticiones(), caso.peticiones);
        EXPECT_EQ(filas(), caso.esperadas);
    }
}

TEST_F(SincronizarControl, GuardarLaMismaEleccionDosVecesNoCambiaLaTabla)
{
    sembrar("('eq-a', 2, true)");
    // Turns the seeded row 2 from marked to unmarked and inserts 1 and 3; hidden parameter 4 has
    // no row to delete. The repeat must then leave the same ids and creation times.
    ASSERT_TRUE(sincronizar({1, 2, 3}, {4}, {1}).ok());
    const auto tras = filas(true);
    ASSERT_EQ(tras.size(), 3u);
    ASSERT_TRUE(sincronizar({1, 2, 3}, {4}, {1}).ok());
    EXPECT_EQ(filas(true), tras);
}

// Un fallo al escribir los visibles, tras borrar los ocultos, deshace también el borrado.
TEST_F(SincronizarControl, UnFalloTrasElBorradoDejaLasFilasComoEstaban)
{
    sembrar("('eq-a', 1, true), ('eq-a', 2, false)");
    const auto antes = filas(true);
    auto& bd = BaseDatosPrueba::instancia();
    // The trigger rejects only parameter 666, so the deletion of 1 and 2 and the writing of 3 meet
    // no obstacle of their own.
    bd.ejecutar(R"SQL(
        CREATE FUNCTION public.prueba_fallo_visibles() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN
            IF NEW.parametro_id = 666 THEN
                RAISE EXCEPTION 'fallo de prueba al escribir los visibles';
            END IF;
            RETURN NEW;
        END $$;
        CREATE TRIGGER prueba_fallo_visibles BEFORE INSERT ON public.instalacion_controles_visibles
            FOR EACH ROW EXECUTE FUNCTION public.prueba_fallo_visibles();
    )SQL");
    const auto r = sincronizar({3, 666}, {1, 2}, {});
    // Removed before the assertions, because a failed ASSERT leaves the test at once and the
    // trigger would stay on the shared table. The trigger goes first since it depends on the
    // function.
    bd.ejecutar("DROP TRIGGER prueba_fallo_visibles ON public.instalacion_controles_visibles;"
                "DROP FUNCTION public.prueba_fallo_visibles();");
    ASSERT_FALSE(r.ok());
    // Ties the failure to the trigger's own message, so that an unrelated error cannot make the
    // test pass.
    EXPECT_NE(r.error().mensaje.indexOf(u"fallo de prueba"_s), -1) << r.error().texto().toStdString();
    EXPECT_EQ(filas(true), antes);
}

TEST_F(SincronizarControl, QuienNoEsAdministradorNoCambiaNada)
{
    sembrar("('eq-a', 1, true)");
    BaseDatosPrueba::instancia().verInstalacion(correoUsuario, instalacion);
    sesion(correoUsuario);
    const auto antes = filas(true);
    // The request would delete row 1 and add row 2, so either half taking effect would show in the
    // comparison below.
    const auto r = sincronizar({2}, {1}, {2});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().estado, 403);
    EXPECT_EQ(filas(true), antes);
    // Lo que lee sigue siendo lo de antes.
    const auto visibles = esperar(repositorio->visiblesDe(std::stoll(instalacion)));
    ASSERT_TRUE(visibles.ok());
    EXPECT_EQ(visibles.valor(), (QSet<ClaveParametro>{{u"eq-a"_s, 1}}));
}

} // namespace SincronizarControlTestInterno
