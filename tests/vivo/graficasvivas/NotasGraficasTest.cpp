// El almacén de notas de las gráficas contra el servidor local del backend: su autor las añade, lista,
// edita y borra; otro usuario no puede cambiarlas ni borrarlas (reglas de fila) y un administrador sí.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Vivo/GraficasVivas/NotasGraficasRepositorio.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace NotasGraficasTest {

// Runs the query straight on the test database and returns the first column of the first row as
// text. No rows, or a row without columns, gives an empty string, so a count that returns "0" can
// still be told apart from no result at all.
std::string sql(const std::string& consulta)
{
    const auto filas = BaseDatosPrueba::instancia().consultar(consulta);
    return filas.empty() || filas[0].empty() ? std::string() : filas[0][0];
}

// Signs in with the one password that SetUp gives to its three users. ASSERT can't be used in a
// function that returns a value, so a refused sign-in only records a failure here and the test
// goes on with the client it gets.
std::unique_ptr<ClienteBackend> clienteCon(const std::string& email)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    ClienteBackend::Opciones opciones;
    opciones.tiempoLimiteMs = 10000;
    auto cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
    auto r =
        esperar(cliente->auth()->iniciarSesionConContrasena(QString::fromStdString(email), u"Secreto-1"_s));
    EXPECT_TRUE(r.ok()) << email;
    return cliente;
}

// The day is fixed, so two marks differ only in hour and minute. The zone is given as UTC so that
// the machine's local zone can't shift the window limits the tests compare.
QDateTime utc(int hora, int minuto)
{
    return QDateTime(QDate(2025, 3, 5), QTime(hora, minuto), QTimeZone::utc());
}

} // namespace NotasGraficasTest

using namespace NotasGraficasTest;

// Gives each test three open sessions on the same freshly created link: the author, another
// ordinary user and an administrator. The tests act through the repositories and check the stored
// rows with sql().
class NotasGraficasAlmacen : public testing::Test
{
protected:
    void SetUp() override
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        // googletest builds a new fixture object for each test, so the counter has to be static to
        // keep counting. It gives the second test "autora2" and "otro2", which don't clash with
        // the users left by the first.
        static int n = 0;
        const std::string s = std::to_string(++n);
        _autor = servidor.crearUsuario("autora" + s + "@velmora.test", "Secreto-1", "usuario", "Ana " + s);
        // The name is only spaces on purpose: the last test needs a user whose name counts as
        // missing.
        servidor.crearUsuario("otro" + s + "@velmora.test", "Secreto-1", "usuario", "   ");
        servidor.crearUsuario("jefa" + s + "@velmora.test", "Secreto-1", "admin", "Jefa");
        // One statement creates the installation and its link and returns the id of the link. If
        // it returned nothing, stoll would throw on the empty string instead of letting the test
        // go on with link 0.
        _enlace = std::stoll(sql("WITH i AS (INSERT INTO public.instalaciones (nombre) VALUES ('Notas " + s +
                                 "') RETURNING id) INSERT INTO public.instalaciones_enlaces (instalacion_id, "
                                 "titulo) SELECT id, 'D' FROM i RETURNING id"));
        const std::string instalacion = sql(
            "SELECT instalacion_id FROM public.instalaciones_enlaces WHERE id = " + std::to_string(_enlace));
        // The administrator is left out of this loop: editing and deleting the note must work for
        // that user without it.
        for (const std::string& quien : {"autora", "otro"})
            BaseDatosPrueba::instancia().verInstalacion(quien + s + "@velmora.test", instalacion);
        _clienteAutor = clienteCon("autora" + s + "@velmora.test");
        _clienteOtro = clienteCon("otro" + s + "@velmora.test");
        _clienteAdmin = clienteCon("jefa" + s + "@velmora.test");
        _autora = std::make_unique<NotasGraficasRepositorio>(_clienteAutor.get());
        _otro = std::make_unique<NotasGraficasRepositorio>(_clienteOtro.get());
        _admin = std::make_unique<NotasGraficasRepositorio>(_clienteAdmin.get());
        _email = "otro" + s + "@velmora.test";
    }

    std::string _autor, _email;
    qint64 _enlace = 0;
    // Members are destroyed in reverse order, so the repositories declared below go before the
    // clients whose raw pointers they were given. Keep the clients first.
    std::unique_ptr<ClienteBackend> _clienteAutor, _clienteOtro, _clienteAdmin;
    std::unique_ptr<NotasGraficasRepositorio> _autora, _otro, _admin;
};

TEST_F(NotasGraficasAlmacen, SuAutoraLasAnadeListaEditaYBorra)
{
    // The spaces at both ends check that the text is trimmed before it comes back.
    auto a = esperar(_autora->crear(u"g1"_s, _enlace, utc(10, 0), u"  limpieza de filtros  "_s));
    ASSERT_TRUE(a.ok()) << a.error().texto().toStdString();
    EXPECT_EQ(a.valor().texto, u"limpieza de filtros"_s);
    EXPECT_EQ(a.valor().autor, QString::fromStdString(_autor));
    EXPECT_FALSE(a.valor().porcion);
    EXPECT_FALSE(a.valor().editadoEn);
    EXPECT_EQ(a.valor().marca, utc(10, 0));
    EXPECT_TRUE(_autora->esMia(a.valor()));
    // With the 10:00 note these make four, of which the window 9:00 to 10:00 on g1 must return
    // two: 8:59 is a minute early and the 9:30 note is in time but on g2. The 10:00 note was
    // created before the 9:00 one, so creation order would fail the check.
    ASSERT_TRUE(esperar(_autora->crear(u"g1"_s, _enlace, utc(9, 0), u"visita"_s, u"estado:2"_s)).ok());
    ASSERT_TRUE(esperar(_autora->crear(u"g1"_s, _enlace, utc(8, 59), u"fuera"_s)).ok());
    ASSERT_TRUE(esperar(_autora->crear(u"g2"_s, _enlace, utc(9, 30), u"otra gráfica"_s)).ok());

    // Los extremos de la ventana cuentan; de la más antigua a la más nueva.
    auto lista = esperar(_autora->listar(_enlace, u"g1"_s, utc(9, 0), utc(10, 0)));
    ASSERT_TRUE(lista.ok());
    ASSERT_EQ(lista.valor().size(), 2);
    EXPECT_EQ(lista.valor()[0].texto, u"visita"_s);
    EXPECT_EQ(lista.valor()[0].porcion, u"estado:2"_s);
    EXPECT_TRUE(lista.valor()[0].autorNombre.startsWith(u"Ana "_s));
    EXPECT_EQ(lista.valor()[1].id, a.valor().id);

    // An edit may change only the text and the edit time; author, name, mark and creation time
    // must come back as they were.
    auto editada = esperar(_autora->editar(a.valor(), u" cambio de consigna "_s));
    ASSERT_TRUE(editada.ok()) << editada.error().texto().toStdString();
    EXPECT_EQ(editada.valor().texto, u"cambio de consigna"_s);
    EXPECT_TRUE(editada.valor().editadoEn);
    EXPECT_EQ(editada.valor().autor, a.valor().autor);
    EXPECT_EQ(editada.valor().autorNombre, a.valor().autorNombre);
    EXPECT_EQ(editada.valor().marca, a.valor().marca);
    EXPECT_EQ(editada.valor().creadoEn, a.valor().creadoEn);

    ASSERT_TRUE(esperar(_autora->borrar(editada.valor())).ok());
    EXPECT_EQ(sql("SELECT count(*) FROM public.notas_graficas WHERE id = " + std::to_string(a.valor().id)),
              "0");
}

TEST_F(NotasGraficasAlmacen, OtroUsuarioNoCambiaNiBorraLaNotaYUnAdministradorSi)
{
    auto a = esperar(_autora->crear(u"g1"_s, _enlace, utc(10, 0), u"de Ana"_s));
    ASSERT_TRUE(a.ok());
    const std::string id = std::to_string(a.valor().id);
    EXPECT_FALSE(_otro->esMia(a.valor()));
    EXPECT_FALSE(esperar(_otro->esAdmin()));
    // La ve, pero ni editarla ni borrarla.
    auto vista = esperar(_otro->listar(_enlace, u"g1"_s, utc(9, 0), utc(11, 0)));
    ASSERT_TRUE(vista.ok());
    EXPECT_EQ(vista.valor().size(), 1);
    // The refusal must reach the caller as a failed result, and the query below confirms that the
    // stored text didn't change either.
    EXPECT_FALSE(esperar(_otro->editar(a.valor(), u"de otro"_s)).ok());
    EXPECT_FALSE(esperar(_otro->borrar(a.valor())).ok());
    EXPECT_EQ(sql("SELECT texto FROM public.notas_graficas WHERE id = " + id), "de Ana");

    // El administrador sí; el autor sigue siendo Ana.
    EXPECT_TRUE(esperar(_admin->esAdmin()));
    // Asked a second time, the answer must be the same as the first.
    EXPECT_TRUE(esperar(_admin->esAdmin()));
    auto editada = esperar(_admin->editar(a.valor(), u"revisada"_s));
    ASSERT_TRUE(editada.ok()) << editada.error().texto().toStdString();
    // Editing as administrator must not turn the administrator into the author of the note.
    EXPECT_EQ(editada.valor().autor, QString::fromStdString(_autor));
    ASSERT_TRUE(esperar(_admin->borrar(editada.valor())).ok());
    EXPECT_EQ(sql("SELECT count(*) FROM public.notas_graficas WHERE id = " + id), "0");
}

TEST_F(NotasGraficasAlmacen, SinNombreElAutorEsSuCorreo)
{
    auto a = esperar(_otro->crear(u"g1"_s, _enlace, utc(10, 0), u"nota"_s));
    ASSERT_TRUE(a.ok()) << a.error().texto().toStdString();
    EXPECT_EQ(a.valor().autorNombre.toStdString(), _email);
}
