// Derechos del usuario con sesión contra el servidor local: una lectura adelantada por otra más nueva
// se descarta y una fallida conserva los derechos de antes.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Main/Navegacion/DerechosController.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include <gtest/gtest.h>

#include <QObject>

#include <string>

using namespace Qt::StringLiterals;

namespace DerechosControllerTest {

// Cuenta con su fila de `usuarios`; devuelve su id.
QString crearCuenta(const std::string& email, const std::string& rol)
{
    return QString::fromStdString(
        ServidorBackendPrueba::instancia().crearUsuario(email, "Secreto-Derechos1", rol, "Persona"));
}

// El cliente único de la aplicación con la sesión de `email`.
void iniciarSesion(const std::string& email)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    ClienteBackend* cliente = esperar(ClienteBackend::inicializar(servidor.url(), servidor.claveAnon()));
    auto r = esperar(
        cliente->auth()->iniciarSesionConContrasena(QString::fromStdString(email), u"Secreto-Derechos1"_s));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
}

} // namespace DerechosControllerTest

class DerechosControllerP : public testing::Test
{
protected:
    void TearDown() override
    {
        if (auto* c = ClienteBackend::instancia())
            (void)esperar(c->auth()->cerrarSesion(AlcanceCierre::Local));
    }
};

TEST_F(DerechosControllerP, LaRespuestaDeUnaCargaAdelantadaPorOtraSeDescarta)
{
    const QString admin =
        DerechosControllerTest::crearCuenta("admin.adelantada.derechos@velmora.test", "admin");
    const QString usuario =
        DerechosControllerTest::crearCuenta("usuario.adelantada.derechos@velmora.test", "usuario");
    BaseDatosPrueba::instancia().ejecutar("UPDATE public.usuarios SET ver_tab_st = false, ver_tab_qr = true "
                                          "WHERE id = '" +
                                          usuario.toStdString() + "'");
    DerechosControllerTest::iniciarSesion("admin.adelantada.derechos@velmora.test");

    DerechosController derechos;
    int avisos = 0;
    QObject::connect(&derechos, &DerechosController::cambiado, [&] { ++avisos; });
    // Las dos lecturas van a la vez; llegue antes la que llegue, solo cuenta la segunda.
    auto primera = derechos.cargar(admin);
    auto segunda = derechos.cargar(usuario);
    QCoro::waitFor(std::move(primera));
    QCoro::waitFor(std::move(segunda));
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(derechos.usuarioId(), usuario);
    EXPECT_FALSE(derechos.derechos().esAdmin());
    EXPECT_FALSE(derechos.derechos().verTabSt);
    EXPECT_TRUE(derechos.derechos().verTabQr);

    // Pasar a ningún usuario también adelanta a la que estaba en camino, y no avisa.
    auto enCamino = derechos.cargar(admin);
    QCoro::waitFor(derechos.cargar(std::nullopt));
    QCoro::waitFor(std::move(enCamino));
    EXPECT_EQ(avisos, 1);
    EXPECT_FALSE(derechos.usuarioId().has_value());
    EXPECT_FALSE(derechos.derechos().esAdmin());
}

TEST_F(DerechosControllerP, UnaLecturaFallidaConservaLosDerechosDeAntes)
{
    const QString admin = DerechosControllerTest::crearCuenta("admin.fallida.derechos@velmora.test", "admin");
    DerechosControllerTest::iniciarSesion("admin.fallida.derechos@velmora.test");

    DerechosController derechos;
    int avisos = 0;
    QObject::connect(&derechos, &DerechosController::cambiado, [&] { ++avisos; });
    EXPECT_FALSE(derechos.cargado());
    QCoro::waitFor(derechos.cargar(admin));
    ASSERT_EQ(avisos, 1);
    EXPECT_TRUE(derechos.cargado());
    EXPECT_TRUE(derechos.derechos().esAdmin());
    EXPECT_TRUE(derechos.error().isEmpty());

    // Un usuario sin fila: la lectura falla, se avisa y quedan los derechos del administrador.
    const QString sinFila = u"00000000-0000-4000-8000-000000000042"_s;
    QCoro::waitFor(derechos.cargar(sinFila));
    EXPECT_EQ(avisos, 2);
    EXPECT_EQ(derechos.usuarioId(), sinFila);
    EXPECT_TRUE(derechos.derechos().esAdmin());
    EXPECT_TRUE(derechos.derechos().verTabQr);
    EXPECT_FALSE(derechos.error().isEmpty());
}
