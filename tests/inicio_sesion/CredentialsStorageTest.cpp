// Cuentas guardadas en el llavero de pruebas (gnome-keyring desbloqueado por ./scripts/test).

#include "Main/InicioSesion/CredentialsStorage.h"
#include "Plataforma/Credenciales/AlmacenCredenciales.h"

#include "Esperar.h"
#include "ImpresionQt.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace CredentialsStorageTest {

// An account's record is named with this prefix followed by its address, trimmed and in lower
// case.
const QString prefijo = u"VelmoraTechnology_SavedLogin_"_s;
const QString indice = u"VelmoraTechnology_SavedLogin_Index"_s;

// Cada caso corre en su propio proceso y en paralelo: cada uno usa un servicio propio del llavero.
class CuentasGuardadas : public testing::Test
{
protected:
    // The test name becomes part of the service name, so parallel cases do not share entries.
    // Deleting the index clears what an interrupted run may have left, and also registers it for
    // TearDown.
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        AlmacenCredenciales::setServicio(u"velmora-pruebas-login-"_s + QString::fromUtf8(info->name()));
        borrar(indice);
    }
    // The deletions must come before the service name is restored; afterwards they would act on
    // the "Velmora" entries. A name may appear several times in the list, and results are ignored
    // because many entries are already gone.
    void TearDown() override
    {
        for (const QString& nombre : std::as_const(_usados))
            (void)esperar(AlmacenCredenciales::borrar(nombre));
        AlmacenCredenciales::setServicio(u"Velmora"_s);
    }

    // Expects success even when the entry does not exist, as SetUp does with the index on a first
    // run. An ASSERT here leaves the helper but not the test that called it.
    void borrar(const QString& nombre)
    {
        _usados.append(nombre);
        ASSERT_TRUE(esperar(AlmacenCredenciales::borrar(nombre)).ok());
    }
    void escribir(const QString& nombre, const QByteArray& bytes)
    {
        _usados.append(nombre);
        ASSERT_TRUE(esperar(AlmacenCredenciales::escribir(nombre, bytes)).ok());
    }
    // Separates two outcomes: an absent entry is a successful read holding nullopt, while a failed
    // read marks the test as failed. It uses EXPECT because ASSERT needs a function returning
    // void.
    std::optional<QByteArray> leer(const QString& nombre)
    {
        _usados.append(nombre);
        auto r = esperar(AlmacenCredenciales::leer(nombre));
        EXPECT_TRUE(r.ok());
        return r.ok() ? r.valor() : std::nullopt;
    }
    void guardar(const QString& email, const QString& password, std::optional<QString> nombre = std::nullopt,
                 std::optional<QString> imagen = std::nullopt)
    {
        // Repeats the service's own naming rule, and does so before saving, so that cleanup covers
        // the entry even if the save fails halfway.
        _usados.append(prefijo + email.trimmed().toLower());
        auto r =
            esperar(CredentialsStorage::saveAccount(email, password, std::move(nombre), std::move(imagen)));
        ASSERT_TRUE(r.ok()) << r.error().mensaje.toStdString();
    }
    void quitar(const QString& email)
    {
        auto r = esperar(CredentialsStorage::removeAccount(email));
        ASSERT_TRUE(r.ok()) << r.error().mensaje.toStdString();
    }
    QStringList correos()
    {
        QStringList lista;
        for (const auto& c : esperar(CredentialsStorage::listAccounts()))
            lista.append(c.email);
        return lista;
    }

    // Names touched by the case, with repeats, for TearDown to delete.
    QStringList _usados;
};

} // namespace CredentialsStorageTest

using namespace CredentialsStorageTest;

TEST_F(CuentasGuardadas, MismoCorreoEnOtraCajaEsUnaSolaCuentaYUnaEntradaDelIndice)
{
    guardar(u"Técnico@Velmora.Test "_s, u"clave-1"_s, u"Ana Pérez"_s, u"https://img.test/ana.png"_s);
    // Compares the exact bytes: the address keeps its capitals but loses the trailing blank, and
    // the keys follow a fixed order. The next save shows that an absent name or photo is left out
    // rather than written as null.
    EXPECT_EQ(
        leer(prefijo + u"técnico@velmora.test"_s),
        std::optional<QByteArray>(
            QStringLiteral(
                R"({"email":"Técnico@Velmora.Test","password":"clave-1","nombre":"Ana Pérez","imagen":"https://img.test/ana.png"})")
                .toUtf8()));

    // La segunda vez, en minúsculas y sin nombre ni foto: sustituye el registro entero.
    guardar(u"técnico@velmora.test"_s, u"clave-2"_s);
    EXPECT_EQ(leer(prefijo + u"técnico@velmora.test"_s),
              std::optional<QByteArray>(
                  QStringLiteral(R"({"email":"técnico@velmora.test","password":"clave-2"})").toUtf8()));
    // El índice conserva la primera forma, recortada.
    EXPECT_EQ(leer(indice),
              std::optional<QByteArray>(QStringLiteral(R"(["Técnico@Velmora.Test"])").toUtf8()));

    const auto cuentas = esperar(CredentialsStorage::listAccounts());
    ASSERT_EQ(cuentas.size(), 1);
    EXPECT_EQ(cuentas[0],
              (CuentaGuardada{u"técnico@velmora.test"_s, u"clave-2"_s, std::nullopt, std::nullopt}));

    // The address is trimmed and folded, including É to é, but the password is compared exactly,
    // so a trailing blank two lines below makes it a different one.
    EXPECT_TRUE(esperar(CredentialsStorage::isSaved(u"  TÉCNICO@velmora.TEST"_s, u"clave-2"_s)));
    EXPECT_FALSE(esperar(CredentialsStorage::isSaved(u"técnico@velmora.test"_s, u"clave-3"_s)));
    EXPECT_FALSE(esperar(CredentialsStorage::isSaved(u"técnico@velmora.test"_s, u"clave-2 "_s)));
    EXPECT_FALSE(esperar(CredentialsStorage::isSaved(u"otro@velmora.test"_s, u"clave-2"_s)));
}

TEST_F(CuentasGuardadas, ElIndiceSigueElOrdenDeAltaYUnaCuentaQuitadaVuelveAlFinal)
{
    EXPECT_TRUE(correos().isEmpty());
    // Without any account the index entry does not exist at all, instead of holding an empty list.
    EXPECT_FALSE(leer(indice).has_value());
    guardar(u"a@velmora.test"_s, u"1"_s);
    EXPECT_EQ(leer(indice), std::optional<QByteArray>(R"(["a@velmora.test"])"));
    guardar(u"b@velmora.test"_s, u"2"_s);
    guardar(u"c@velmora.test"_s, u"3"_s);
    // Guardar de nuevo una que ya está no la mueve.
    guardar(u"B@velmora.test"_s, u"2b"_s);
    // The second account keeps its place in the index but shows the spelling of its latest save,
    // "B@".
    EXPECT_EQ(correos(), (QStringList{u"a@velmora.test"_s, u"B@velmora.test"_s, u"c@velmora.test"_s}));

    quitar(u" A@VELMORA.test"_s);
    EXPECT_FALSE(leer(prefijo + u"a@velmora.test"_s).has_value());
    EXPECT_EQ(correos(), (QStringList{u"B@velmora.test"_s, u"c@velmora.test"_s}));
    guardar(u"a@velmora.test"_s, u"1"_s);
    EXPECT_EQ(correos(), (QStringList{u"B@velmora.test"_s, u"c@velmora.test"_s, u"a@velmora.test"_s}));

    // Quitar una que no está reescribe el índice sin cambios.
    escribir(indice, R"(["b@velmora.test", "c@velmora.test", "a@velmora.test"])");
    // The index was seeded with blanks after the commas; their disappearance in the next check is
    // what proves that it was rewritten.
    quitar(u"nadie@velmora.test"_s);
    EXPECT_EQ(leer(indice),
              std::optional<QByteArray>(R"(["b@velmora.test","c@velmora.test","a@velmora.test"])"));
}

// Saves eight good accounts and then damages six of them in different ways. Listing must skip the
// damaged ones without failing and without removing them from the index.
TEST_F(CuentasGuardadas, LosRegistrosRotosSeSaltanYSuEntradaSigueEnElIndice)
{
    guardar(u"buena@velmora.test"_s, u"ok"_s, u"Buena"_s);
    guardar(u"borrada@velmora.test"_s, u"x"_s);
    guardar(u"texto@velmora.test"_s, u"x"_s);
    guardar(u"lista@velmora.test"_s, u"x"_s);
    guardar(u"sinclave@velmora.test"_s, u"x"_s);
    guardar(u"nombre@velmora.test"_s, u"x"_s);
    guardar(u"utf8@velmora.test"_s, u"x"_s);
    guardar(u"ultima@velmora.test"_s, u"ok"_s, std::nullopt, u"https://img.test/u.png"_s);

    borrar(prefijo + u"borrada@velmora.test"_s);
    escribir(prefijo + u"texto@velmora.test"_s, "no es json");
    escribir(prefijo + u"lista@velmora.test"_s, R"(["email","password"])");
    escribir(prefijo + u"sinclave@velmora.test"_s, R"({"email":"sinclave@velmora.test"})");
    // A name of the wrong type discards the whole record, even though the name is optional and the
    // address and password are fine.
    escribir(prefijo + u"nombre@velmora.test"_s,
             R"({"email":"nombre@velmora.test","password":"x","nombre":7})");
    // The byte 0xFF cannot occur in UTF-8, so the text is not acceptable JSON despite its correct
    // structure.
    escribir(prefijo + u"utf8@velmora.test"_s, "{\"email\":\"utf8@velmora.test\",\"password\":\"\xff\"}");

    const auto cuentas = esperar(CredentialsStorage::listAccounts());
    ASSERT_EQ(cuentas.size(), 2);
    EXPECT_EQ(cuentas[0], (CuentaGuardada{u"buena@velmora.test"_s, u"ok"_s, u"Buena"_s, std::nullopt}));
    EXPECT_EQ(cuentas[1],
              (CuentaGuardada{u"ultima@velmora.test"_s, u"ok"_s, std::nullopt, u"https://img.test/u.png"_s}));
    const auto json = nlohmann::ordered_json::parse(leer(indice).value_or("").toStdString(), nullptr, false);
    ASSERT_TRUE(json.is_array());
    EXPECT_EQ(json.size(), 8u);

    // Un índice que no es una lista de textos cuenta como vacío; el siguiente alta lo rehace.
    escribir(indice, R"(["buena@velmora.test", 3])");
    // The single number spoils the entire list: the valid address beside it does not survive
    // either.
    EXPECT_TRUE(correos().isEmpty());
    guardar(u"nueva@velmora.test"_s, u"n"_s);
    // The rebuilt index holds just the new account. The earlier records remain in the keyring
    // unlisted, until TearDown removes them by name.
    EXPECT_EQ(leer(indice), std::optional<QByteArray>(R"(["nueva@velmora.test"])"));
}

// Every save reads, extends and rewrites the same index entry. If two of them overlapped, the
// later write would erase the other's address, so the service has to run them one after another.
TEST_F(CuentasGuardadas, EscriturasLanzadasALaVezNoSePierdenEnElIndice)
{
    // Varias altas en marcha sin esperar entre ellas (la pantalla lanza la de refresco sin esperar).
    std::vector<QCoro::Task<Resultado<Nada, ErrorCredencial>>> tareas;
    for (int i = 0; i < 5; ++i) {
        const QString correo = u"c%1@velmora.test"_s.arg(i);
        // saveAccount is called directly here, without guardar, so the name has to be registered
        // by hand for cleanup.
        _usados.append(prefijo + correo);
        // A QCoro task starts running when it is called, so the five saves are already under way
        // before the first one is awaited.
        tareas.push_back(CredentialsStorage::saveAccount(correo, u"p"_s));
    }
    for (auto& t : tareas)
        EXPECT_TRUE(esperar(std::move(t)).ok());
    // The order must be that of launching, which also shows that the saves were queued in turn.
    EXPECT_EQ(correos(), (QStringList{u"c0@velmora.test"_s, u"c1@velmora.test"_s, u"c2@velmora.test"_s,
                                      u"c3@velmora.test"_s, u"c4@velmora.test"_s}));
}
