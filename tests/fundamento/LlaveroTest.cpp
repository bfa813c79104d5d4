// El llavero de pruebas (gnome-keyring desbloqueado por ./scripts/test) funciona a través de QtKeychain.

#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QCoroTask>

#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace LlaveroTest {

const QString servicio = u"velmora-pruebas-fundamento"_s;

// Runs a QtKeychain job to its end, blocking the test while the event loop turns, and returns its
// error.
template <typename Trabajo> QKeychain::Error ejecutar(Trabajo& trabajo)
{
    // The jobs live on the caller's stack and are read after finishing; with automatic deletion
    // on, the job would delete itself and leave error() and textData() without an object.
    trabajo.setAutoDelete(false);
    QCoro::waitFor([](Trabajo* t) -> QCoro::Task<> {
        t->start();
        co_await qCoro(t, &QKeychain::Job::finished);
    }(&trabajo));
    return trabajo.error();
}

} // namespace LlaveroTest

TEST(Llavero, EscribeLeeYBorraUnSecreto)
{
    using namespace LlaveroTest;
    // The key and the secret both carry non-ASCII characters, so the round trip also checks the
    // encoding.
    const QString clave = u"cuenta-ñ@velmora.test"_s;
    {
        QKeychain::WritePasswordJob escribir(servicio);
        escribir.setKey(clave);
        escribir.setTextData(u"secreto-€"_s);
        ASSERT_EQ(ejecutar(escribir), QKeychain::NoError) << escribir.errorString().toStdString();
    }
    {
        QKeychain::ReadPasswordJob leer(servicio);
        leer.setKey(clave);
        ASSERT_EQ(ejecutar(leer), QKeychain::NoError) << leer.errorString().toStdString();
        EXPECT_EQ(leer.textData(), u"secreto-€"_s);
    }
    {
        QKeychain::DeletePasswordJob borrar(servicio);
        borrar.setKey(clave);
        ASSERT_EQ(ejecutar(borrar), QKeychain::NoError) << borrar.errorString().toStdString();
    }
    {
        // Reading again proves the deletion took effect: the expected result is EntryNotFound, not
        // merely some error.
        QKeychain::ReadPasswordJob leer(servicio);
        leer.setKey(clave);
        EXPECT_EQ(ejecutar(leer), QKeychain::EntryNotFound);
    }
}
