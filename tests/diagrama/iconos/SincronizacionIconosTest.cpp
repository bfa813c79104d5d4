// Sincronización del registro de iconos contra el servidor local: orden y filtro de la tabla, copia
// local (escrita de una vez, dañada, usada sin backend), 600 s entre preguntas en el reloj simulado, una
// sola en curso, filas mal formadas y derechos de lectura y escritura.

#include "ApoyoIconos.h"
#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"

#include "Diagrama/Iconos/CatalogoIconos.h"
#include "Diagrama/Iconos/IconosRepositorio.h"
#include "Diagrama/Iconos/RegistroIconos.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace SincronizacionIconosTest {

using namespace ApoyoIconos;

// Contra el servidor local: un usuario con sesión, una tabla vacía y una carpeta propia por prueba.
class SincronizacionIconos : public testing::Test
{
protected:
    // The server and the database are shared between tests, so each one starts by emptying the
    // table and creating its own pair of users.
    void SetUp() override
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        // The static counter outlives each fixture and keeps the addresses distinct within a run:
        // iconos1 and admin_iconos1, then iconos2 and admin_iconos2.
        static int n = 0;
        const std::string email = "iconos" + std::to_string(++n) + "@velmora.test";
        servidor.crearUsuario(email, "Secreto-1");
        servidor.crearUsuario("admin_" + email, "Secreto-1", "admin");
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.diagrama_iconos");
        _cliente = clienteCon(email);
        _admin = clienteCon("admin_" + email);
        ASSERT_TRUE(_carpeta.isValid());
        _registro = std::make_unique<RegistroIconos>(iconosIntegrados());
        _repositorio = std::make_unique<IconosRepositorio>(_cliente.get(), _registro.get(), _carpeta.path());
    }

    // Blocks until the login has finished. A failed login is reported against its email, but the
    // client is still returned and the test goes on.
    static std::unique_ptr<ClienteBackend> clienteCon(const std::string& email)
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 10000;
        auto cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
        auto r = esperar(
            cliente->auth()->iniciarSesionConContrasena(QString::fromStdString(email), u"Secreto-1"_s));
        EXPECT_TRUE(r.ok()) << email;
        return cliente;
    }

    // Inserts through the test database and not through either client, so the row does not depend
    // on a session's rights. An orden without value is written into the statement as NULL, while
    // the other values travel as parameters.
    static void fila(const std::string& definicionJson, std::optional<int> orden, bool activo = true,
                     int formato = 1)
    {
        BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.diagrama_iconos (definicion, orden, activo, formato) VALUES ($1::jsonb, " +
                (orden ? std::to_string(*orden) : std::string("NULL")) +
                ", $2::boolean, $3::int) RETURNING id",
            {definicionJson, activo ? "true" : "false", std::to_string(formato)});
    }

    // Waits for the coroutine to end, so the checks that follow see the registry and the copy in
    // their final state.
    void sincronizar() { QCoro::waitFor(_repositorio->sincronizar()); }

    QString rutaCopia() const { return _carpeta.filePath(IconosRepositorio::nombreFichero); }

    // Takes raw bytes, so a test can also leave a damaged copy. The file is flushed and closed
    // when f goes out of scope, before the caller synchronises.
    void escribirCopia(const QByteArray& contenido) const
    {
        QFile f(rutaCopia());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }

    // Parsing runs with exceptions off: broken JSON gives a discarded value, for which is_array()
    // is false, instead of throwing.
    json leerCopia() const
    {
        QFile f(rutaCopia());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return json::parse(f.readAll().toStdString(), nullptr, false);
    }

    // Skips as many entries as there are built-in icons. A row that replaces a built-in one, such
    // as bomba, stays in the skipped part and has to be checked with porId.
    QStringList delBackend() const { return ids(_registro->todos()).mid(iconosIntegrados().size()); }

    QTemporaryDir _carpeta;
    std::unique_ptr<ClienteBackend> _cliente;
    std::unique_ptr<ClienteBackend> _admin;
    std::unique_ptr<RegistroIconos> _registro;
    // Declared last so that it is destroyed first, before the registry and the client whose raw
    // pointers it received.
    std::unique_ptr<IconosRepositorio> _repositorio;
};

TEST_F(SincronizacionIconos, TraeLasActivasEnOrdenYGuardaLaCopia)
{
    fila(definicion("uno", "Uno"), 1);
    fila(definicion("cinco", "Cinco"), 5);
    fila(definicion("sin_orden", "Sin orden"), std::nullopt);
    fila(definicion("bomba", "Bomba de la base"), 3);
    // This row and the next have the highest orden, 9, and would head the list if the activo and
    // formato filters let them through.
    fila(definicion("inactivo", "No"), 9, false);
    fila(definicion("futuro", "No"), 9, true, 2);
    sincronizar();

    // Higher orden comes first and NULL goes last: 5, 3, 1, none. Here bomba (3) is absent because
    // it sits in its built-in place; the copy checked below does list it, between cinco and uno.
    EXPECT_EQ(delBackend(), (QStringList{u"cinco"_s, u"uno"_s, u"sin_orden"_s}));
    const auto bomba = _registro->porId(u"bomba"_s);
    EXPECT_EQ(bomba->nombre(), u"Bomba de la base"_s);
    EXPECT_EQ(bomba->puertos().size(), 2);
    EXPECT_EQ(_registro->todos()[1].get(), bomba.get());

    const auto copia = leerCopia();
    ASSERT_TRUE(copia.is_array());
    std::vector<std::string> enCopia;
    for (const auto& d : copia)
        enCopia.push_back(d.value("id", ""));
    EXPECT_EQ(enCopia, (std::vector<std::string>{"cinco", "bomba", "uno", "sin_orden"}));
    // Escrita de una vez: no queda ningún temporal al lado.
    EXPECT_EQ(QDir(_carpeta.path()).entryList(QDir::Files), QStringList{IconosRepositorio::nombreFichero});
}

TEST_F(SincronizacionIconos, ConElBackendCaidoSirveLaCopiaLocal)
{
    escribirCopia(QByteArray("[") + QByteArray::fromStdString(definicion("local", "De la copia")) + "]");
    fila(definicion("remoto", "Remoto"), 1);
    // The table does hold a row, so finding local and not remoto below proves that the icons came
    // from the file.
    ServidorBackendPrueba::instancia().forzarRespuesta("/rest/v1/diagrama_iconos", 503);
    Captura captura;
    sincronizar();
    EXPECT_EQ(delBackend(), QStringList{u"local"_s});
    EXPECT_TRUE(Captura::contiene(u"[Iconos] No se pudieron traer de la base: "_s))
        << Captura::lineas().join(u'\n').toStdString();
    // La copia sigue como estaba.
    ASSERT_TRUE(leerCopia().is_array());
    EXPECT_EQ(leerCopia()[0].value("id", ""), "local");
}

TEST_F(SincronizacionIconos, ElBackendGanaALaCopiaLocal)
{
    escribirCopia(QByteArray("[") + QByteArray::fromStdString(definicion("local", "De la copia")) + "," +
                  QByteArray::fromStdString(definicion("bomba", "Bomba vieja")) + "]");
    fila(definicion("bomba", "Bomba nueva"), 1);
    sincronizar();
    // Empty because local is gone with the old copy and bomba took the place of a built-in icon.
    EXPECT_EQ(delBackend(), QStringList());
    EXPECT_EQ(_registro->porId(u"bomba"_s)->nombre(), u"Bomba nueva"_s);
    EXPECT_EQ(leerCopia().size(), 1u);
}

TEST_F(SincronizacionIconos, PreguntaComoMuchoCada600s)
{
    // The simulated clock must exist before the first synchronisation, since the 600 s are counted
    // from that question.
    RelojFalso reloj;
    fila(definicion("primero", "Primero"), 1);
    sincronizar();
    EXPECT_EQ(delBackend(), QStringList{u"primero"_s});

    fila(definicion("segundo", "Segundo"), 2);
    reloj.avanzar(std::chrono::seconds(599));
    sincronizar();
    EXPECT_EQ(delBackend(), QStringList{u"primero"_s});

    // 599 + 1 = 600 s: the limit itself already allows a new question.
    reloj.avanzar(std::chrono::seconds(1));
    sincronizar();
    EXPECT_EQ(delBackend(), (QStringList{u"segundo"_s, u"primero"_s}));
}

TEST_F(SincronizacionIconos, UnFalloTambienEspera600s)
{
    RelojFalso reloj;
    fila(definicion("primero", "Primero"), 1);
    ServidorBackendPrueba::instancia().forzarRespuesta("/rest/v1/diagrama_iconos", 500);
    sincronizar();
    EXPECT_EQ(delBackend(), QStringList());
    // The row was there from the start, so an empty list after 300 s shows that no question was
    // asked; the second 300 s complete the 600.
    reloj.avanzar(std::chrono::seconds(300));
    sincronizar();
    EXPECT_EQ(delBackend(), QStringList());
    reloj.avanzar(std::chrono::seconds(300));
    sincronizar();
    EXPECT_EQ(delBackend(), QStringList{u"primero"_s});
}

TEST_F(SincronizacionIconos, DosALaVezCompartenUnaSola)
{
    fila(definicion("primero", "Primero"), 1);
    // Solo la primera petición falla: si la segunda llamada preguntara por su cuenta, traería la fila.
    ServidorBackendPrueba::instancia().forzarRespuesta("/rest/v1/diagrama_iconos", 500);
    // Both are started before either is awaited, so the second call finds the first still in
    // progress.
    auto a = _repositorio->sincronizar();
    auto b = _repositorio->sincronizar();
    EXPECT_TRUE(_repositorio->enCurso());
    QCoro::waitFor(std::move(a));
    QCoro::waitFor(std::move(b));
    EXPECT_FALSE(_repositorio->enCurso());
    EXPECT_EQ(delBackend(), QStringList());
}

TEST_F(SincronizacionIconos, UnaCopiaLocalDanadaSeIgnora)
{
    escribirCopia("[{\"id\":\"a\",\"variantes\":[{\"id\":");
    ServidorBackendPrueba::instancia().forzarRespuesta("/rest/v1/diagrama_iconos", 500);
    sincronizar();
    EXPECT_EQ(_registro->todos().size(), iconosIntegrados().size());

    // Un objeto en lugar de una lista tampoco sirve; el backend la sustituye entera.
    IconosRepositorio otro(_cliente.get(), _registro.get(), _carpeta.path());
    // A second repository is used because the first has just asked and would not ask again within
    // 600 s.
    escribirCopia(QByteArray::fromStdString(definicion("suelto", "Suelto")));
    fila(definicion("remoto", "Remoto"), 1);
    QCoro::waitFor(otro.sincronizar());
    EXPECT_EQ(delBackend(), QStringList{u"remoto"_s});
    EXPECT_EQ(leerCopia().size(), 1u);
}

// The array and the plain string never reach the copy because they are not objects. The broken
// path and the numeric id are objects, so together with bueno they make the 3 entries counted
// below, although neither becomes an icon.
TEST_F(SincronizacionIconos, LasFilasMalFormadasSeOmiten)
{
    fila(definicion("bueno", "Bueno"), 5);
    fila(malformada, 4);
    fila("[1,2]", 3);
    fila("\"texto\"", 2);
    fila(R"({"id":3,"variantes":[]})", 1);
    sincronizar();
    EXPECT_EQ(delBackend(), QStringList{u"bueno"_s});
    // La copia guarda los objetos tal como llegaron; al leerla se vuelven a omitir.
    EXPECT_EQ(leerCopia().size(), 3u);
}

TEST_F(SincronizacionIconos, SinFilasQuedanSoloLasIntegradas)
{
    // Gives the empty answer something to remove: a table without rows is a valid result that
    // clears viejo, not a failure that keeps what was there.
    _registro->aplicar(textos({definicion("viejo", "Viejo")}));
    sincronizar();
    EXPECT_EQ(delBackend(), QStringList());
    QFile f(rutaCopia());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "[]");
}

TEST_F(SincronizacionIconos, TodosLeenYSoloLosAdministradoresEscriben)
{
    fila(definicion("visible", "Visible"), 1);
    const json nueva = {{"definicion", json::parse(definicion("nueva", "Nueva"))}, {"orden", 2}};
    const auto usuario = esperar(_cliente->desde(u"diagrama_iconos"_s).insertar(nueva).ejecutar());
    EXPECT_FALSE(usuario.ok());
    // A refused update may come back as an error or as a success that touched no rows. With
    // devolver the changed rows are returned, so empty datos also proves that nothing was written.
    const auto cambio = esperar(_cliente->desde(u"diagrama_iconos"_s)
                                    .actualizar({{"activo", false}})
                                    .eq(u"orden"_s, 1)
                                    .devolver()
                                    .ejecutar());
    EXPECT_TRUE(!cambio.ok() || cambio.valor().datos.empty());
    // The same JSON that the ordinary user could not insert, so the difference lies in the rights
    // and not in the row.
    const auto admin = esperar(_admin->desde(u"diagrama_iconos"_s).insertar(nueva).ejecutar());
    EXPECT_TRUE(admin.ok()) << admin.error().texto().toStdString();
    sincronizar();
    // Read through the ordinary user's client: it sees the administrator's row, first because 2 >
    // 1, and visible is still active.
    EXPECT_EQ(delBackend(), (QStringList{u"nueva"_s, u"visible"_s}));
}

} // namespace SincronizacionIconosTest
