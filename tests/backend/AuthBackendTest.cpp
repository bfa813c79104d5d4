// Autenticación del cliente contra el servidor local: contraseña, refresco, almacén de credenciales.

#include "ApoyoBackend.h"
#include "RelojFalso.h"

#include "Plataforma/Backend/AlmacenSesionCredenciales.h"
#include "Plataforma/Backend/SesionBackend.h"

#include <QSignalSpy>
#include <QUuid>

using namespace Qt::StringLiterals;
using namespace ApoyoBackend;

// One server-assigned id ties the steps together: it must come back in the session, select the row
// in the table and appear again in the user the server describes.
TEST(AuthBackend, IniciaSesionConContrasenaYLeeSuFila)
{
    const auto id = ServidorBackendPrueba::instancia().crearUsuario("ana.auth@velmora.test", "Secreto-Ana1");
    auto cliente = nuevoCliente();
    // The spy has to exist before the sign-in, because QSignalSpy records only what is emitted
    // after it is built.
    QSignalSpy eventos(cliente->auth(), &AuthBackend::cambioSesion);
    auto r =
        esperar(cliente->auth()->iniciarSesionConContrasena(u"ana.auth@velmora.test"_s, u"Secreto-Ana1"_s));
    // ASSERT ends the test at a failed sign-in, so the calls to valor() below run only on a
    // successful result.
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    EXPECT_EQ(r.valor().usuarioId().toStdString(), id);
    ASSERT_EQ(eventos.count(), 1);
    EXPECT_EQ(eventos[0][0].value<EventoAuth>(), EventoAuth::SesionIniciada);
    // caducaEn is an absolute time in seconds since the epoch. Against a session of 3600 s, the
    // bound of 3000 leaves ten minutes of slack for a slow run.
    EXPECT_GT(r.valor().caducaEn, QDateTime::currentSecsSinceEpoch() + 3000);

    // With unico() the result's datos is the row object itself, which is why texto can read
    // "email" straight from it. Without unico() it is a list and needs an index, as in the expired
    // token test.
    auto fila = esperar(cliente->desde(u"usuarios"_s)
                            .select(u"id, email"_s)
                            .eq(u"id"_s, QString::fromStdString(id))
                            .unico()
                            .ejecutar());
    ASSERT_TRUE(fila.ok()) << fila.error().texto().toStdString();
    EXPECT_EQ(texto(fila.valor().datos, "email"), "ana.auth@velmora.test");

    auto usuario = esperar(cliente->auth()->obtenerUsuario());
    ASSERT_TRUE(usuario.ok());
    EXPECT_EQ(texto(usuario.valor(), "id"), id);
}

struct CasoCredenciales
{
    const char* nombre;
    const char* email;
    const char* password;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it in failure messages, in
// place of a dump of the struct's bytes.
inline void PrintTo(const CasoCredenciales& c, std::ostream* os)
{
    *os << c.nombre;
}

class CredencialesMalas : public testing::TestWithParam<CasoCredenciales>
{
};

// The body runs once per case and creates the account itself, so a single case can also be run
// alone with a filter.
TEST_P(CredencialesMalas, DanInvalidCredentialsSinSesion)
{
    ServidorBackendPrueba::instancia().crearUsuario("luis.auth@velmora.test", "Secreto-Luis1");
    auto cliente = nuevoCliente();
    auto r = esperar(cliente->auth()->iniciarSesionConContrasena(QString::fromUtf8(GetParam().email),
                                                                 QString::fromUtf8(GetParam().password)));
    ASSERT_FALSE(r.ok());
    // All the cases expect the same code and status, so the reply does not tell an unknown address
    // from a wrong password.
    EXPECT_EQ(r.error().codigo, u"invalid_credentials"_s);
    EXPECT_EQ(r.error().estado, 400);
    EXPECT_TRUE(r.error().credencialesInvalidas());
    EXPECT_FALSE(cliente->auth()->sesionActual().has_value());
}

// The last argument turns nombre into the end of the test name, as in
// CredencialesMalas.DanInvalidCredentialsSinSesion/ContrasenaMala. GoogleTest needs these names to
// be unique and made of letters, digits or underscores. CorreoDesconocido uses the password of the
// existing account, so the address is the only thing wrong in it.
INSTANTIATE_TEST_SUITE_P(AuthBackend, CredencialesMalas,
                         testing::Values(CasoCredenciales{"ContrasenaMala", "luis.auth@velmora.test", "otra"},
                                         CasoCredenciales{"CorreoDesconocido", "nadie@velmora.test",
                                                          "Secreto-Luis1"},
                                         CasoCredenciales{"ContrasenaVacia", "luis.auth@velmora.test", ""}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Only the server's clock moves here. The client still takes its token for valid and sends it, so
// the refresh has to come from the server's rejection and not from the client's own timer.
TEST(AuthBackend, TokenCaducadoSeRefrescaUnaVezYLaPeticionSeRepite)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    auto cliente = clienteConSesion("caduca.auth@velmora.test", "Secreto-Caduca1");
    // Both tokens are copied before the request, since the refresh replaces the current session
    // and the old values could not be read afterwards.
    const auto tokenAntes = cliente->auth()->sesionActual()->tokenAcceso;
    const auto refrescoAntes = cliente->auth()->sesionActual()->tokenRefresco;
    servidor.desplazarReloj(2 * 3600);
    auto r = esperar(cliente->desde(u"usuarios"_s).select(u"email"_s).ejecutar());
    // The clock goes back before the first ASSERT. A failed ASSERT returns from the test at once,
    // and the server shared by the tests would stay two hours ahead.
    servidor.desplazarReloj(0);
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    // The query has no filter, yet one row is expected: the session's user sees just their own
    // row, whatever accounts other tests have created.
    ASSERT_EQ(r.valor().datos.size(), 1u);
    EXPECT_EQ(texto(r.valor().datos[0], "email"), "caduca.auth@velmora.test");
    ASSERT_TRUE(cliente->auth()->sesionActual());
    EXPECT_NE(cliente->auth()->sesionActual()->tokenAcceso, tokenAntes);
    EXPECT_NE(cliente->auth()->sesionActual()->tokenRefresco, refrescoAntes);
}

TEST(AuthBackend, RefrescoAutomaticoAntesDeCaducarConElRelojDelProyecto)
{
    // The fake clock is set up before the client exists, so the session and its scheduled refresh
    // start out on it.
    RelojFalso reloj(QDateTime::currentDateTimeUtc());
    auto cliente = clienteConSesion("tic.auth@velmora.test", "Secreto-Tic1");
    const auto caducaba = cliente->auth()->sesionActual()->caducaEn;
    // Created after the sign-in, so SesionIniciada is not counted and the first event recorded
    // should be the refresh.
    QSignalSpy eventos(cliente->auth(), &AuthBackend::cambioSesion);
    // A 2 minutos del final aún no toca; al pasar del margen de 90 s, sí.
    reloj.avanzar(std::chrono::seconds(3600 - 150));
    EXPECT_EQ(eventos.count(), 0);
    // The first advance left 150 s of the 3600, more than the 90 s margin. This one leaves 60 s,
    // which is inside it.
    reloj.avanzar(std::chrono::seconds(90));
    // The signal may already have arrived while the clock advanced. wait() only notices new
    // emissions, so calling it without this check could time out after a refresh that worked.
    if (eventos.count() == 0) {
        ASSERT_TRUE(eventos.wait(5000));
    }
    EXPECT_EQ(eventos[0][0].value<EventoAuth>(), EventoAuth::TokenRefrescado);
    // In whole seconds, "greater than caducaba - 1" means no earlier than the old expiry, so an
    // equal value also passes.
    EXPECT_GT(cliente->auth()->sesionActual()->caducaEn, caducaba - 1);
}

TEST(AuthBackend, RefrescoRechazadoCierraLaSesionLocal)
{
    auto cliente = clienteConSesion("rechazo.auth@velmora.test", "Secreto-Rechazo1");
    // Otro dispositivo cierra todas las sesiones: el refresco ya no vale.
    auto otro = nuevoCliente();
    ASSERT_TRUE(esperar(otro->auth()->iniciarSesionConContrasena(u"rechazo.auth@velmora.test"_s,
                                                                 u"Secreto-Rechazo1"_s))
                    .ok());
    ASSERT_TRUE(esperar(otro->auth()->cerrarSesion(AlcanceCierre::Global)).ok());
    // Nothing has told this client about the global sign-out, and it still holds its session. It
    // finds out through this rejected refresh, which must also drop the local session.
    auto r = esperar(cliente->auth()->refrescarSesion());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().codigo, u"refresh_token_not_found"_s);
    EXPECT_FALSE(cliente->auth()->sesionActual().has_value());
}

TEST(AuthBackend, DosRefrescosALaVezComparten)
{
    auto cliente = clienteConSesion("par.auth@velmora.test", "Secreto-Par1");
    // Tres: los dos que esperan el refresco en curso reciben cada uno el mismo resultado entero.
    auto a = cliente->auth()->refrescarSesion();
    // A QCoro task runs as soon as it is called, up to its first suspension, so the first refresh
    // is already under way here. Waiting for it before making the other two calls would give three
    // refreshes in a row and nothing to share.
    auto b = cliente->auth()->refrescarSesion();
    auto c = cliente->auth()->refrescarSesion();
    auto ra = esperar(std::move(a));
    auto rb = esperar(std::move(b));
    auto rc = esperar(std::move(c));
    ASSERT_TRUE(ra.ok());
    ASSERT_TRUE(rb.ok());
    ASSERT_TRUE(rc.ok());
    // Without this check, three empty tokens would pass the equality comparisons below.
    EXPECT_FALSE(ra.valor().tokenRefresco.isEmpty());
    EXPECT_EQ(ra.valor().tokenRefresco, rb.valor().tokenRefresco);
    EXPECT_EQ(ra.valor().tokenRefresco, rc.valor().tokenRefresco);
    EXPECT_EQ(ra.valor().tokenAcceso, rc.valor().tokenAcceso);
}

TEST(AuthBackend, LaSesionSeRestauraDelAlmacenDeCredenciales)
{
    ServidorBackendPrueba::instancia().crearUsuario("llavero.auth@velmora.test", "Secreto-Llavero1");
    // The random suffix gives each run its own entry in the credential store, so it cannot pick up
    // a session left by another run.
    const QString nombre = u"sesion-prueba-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto almacen = std::make_shared<AlmacenSesionCredenciales>(nombre);
    QString id;
    {
        // This client lives only inside the block. Once it is destroyed, the session seen later
        // can come only from the store.
        auto cliente = nuevoCliente(almacen);
        auto r = esperar(cliente->auth()->iniciarSesionConContrasena(u"llavero.auth@velmora.test"_s,
                                                                     u"Secreto-Llavero1"_s));
        ASSERT_TRUE(r.ok());
        id = r.valor().usuarioId();
    }
    auto guardado = esperar(almacen->leer());
    ASSERT_TRUE(guardado.has_value());
    // The store keeps the session, and the password must not appear in the saved text.
    EXPECT_FALSE(guardado->contains(u"Secreto-Llavero1"_s));

    auto cliente = nuevoCliente(std::make_shared<AlmacenSesionCredenciales>(nombre));
    // No sign-in happens on this second client: restaurar() has to finish before sesionActual() is
    // read, and the query below then proves that the server accepts the restored token.
    esperar(cliente->auth()->restaurar());
    ASSERT_TRUE(cliente->auth()->sesionActual().has_value());
    EXPECT_EQ(cliente->auth()->sesionActual()->usuarioId(), id);
    auto fila = esperar(cliente->desde(u"usuarios"_s).select(u"id"_s).unico().ejecutar());
    ASSERT_TRUE(fila.ok()) << fila.error().texto().toStdString();
    EXPECT_EQ(texto(fila.valor().datos, "id"), id.toStdString());

    // Signing out also empties the store, which here removes the entry created by the test.
    ASSERT_TRUE(esperar(cliente->auth()->cerrarSesion()).ok());
    EXPECT_FALSE(esperar(almacen->leer()).has_value());
}

TEST(AuthBackend, SesionGuardadaCaducadaSeRefrescaAlRestaurar)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    servidor.crearUsuario("vieja.auth@velmora.test", "Secreto-Vieja1");
    const QString nombre = u"sesion-prueba-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto almacen = std::make_shared<AlmacenSesionCredenciales>(nombre);
    QString tokenViejo;
    {
        auto cliente = nuevoCliente(almacen);
        ASSERT_TRUE(esperar(cliente->auth()->iniciarSesionConContrasena(u"vieja.auth@velmora.test"_s,
                                                                        u"Secreto-Vieja1"_s))
                        .ok());
        tokenViejo = cliente->auth()->sesionActual()->tokenAcceso;
    }
    // Client and server clocks both move 4000 s, past the 3600 s of the session, so both sides
    // agree that the saved token has expired.
    RelojFalso reloj(QDateTime::currentDateTimeUtc().addSecs(4000));
    servidor.desplazarReloj(4000);
    auto cliente = nuevoCliente(almacen);
    esperar(cliente->auth()->restaurar());
    // Put back before the assertions, so that a failure does not leave the shared server ahead of
    // time.
    servidor.desplazarReloj(0);
    ASSERT_TRUE(cliente->auth()->sesionActual().has_value());
    EXPECT_NE(cliente->auth()->sesionActual()->tokenAcceso, tokenViejo);
}

TEST(AuthBackend, SegundaInicializacionConservaLaSesion)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    servidor.crearUsuario("unico.auth@velmora.test", "Secreto-Unico1");
    auto* primero = esperar(ClienteBackend::inicializar(servidor.url(), servidor.claveAnon()));
    ASSERT_NE(primero, nullptr);
    ASSERT_TRUE(esperar(primero->auth()->iniciarSesionConContrasena(u"unico.auth@velmora.test"_s,
                                                                    u"Secreto-Unico1"_s))
                    .ok());
    // A second call must return the existing object. A new client in its place would lose the
    // session and leave earlier pointers referring to another instance.
    auto* segundo = esperar(ClienteBackend::inicializar(servidor.url(), servidor.claveAnon()));
    EXPECT_EQ(segundo, primero);
    EXPECT_EQ(ClienteBackend::instancia(), primero);
    ASSERT_TRUE(segundo->auth()->sesionActual().has_value());
    EXPECT_EQ(segundo->auth()->sesionActual()->email(), u"unico.auth@velmora.test"_s);
    ASSERT_TRUE(esperar(segundo->auth()->cerrarSesion()).ok());
    // primero, segundo and instancia() were the same object, so it is deleted once, and after the
    // sign-out that needs it alive.
    delete primero;
}

TEST(AuthBackend, ActualizarUsuarioCambiaContrasenaYDatos)
{
    auto cliente = clienteConSesion("cambio.auth@velmora.test", "Secreto-Cambio1");
    // The unchanged password is tried first, while it is still the current one. After the update
    // below, the same request would be a real change.
    auto misma = esperar(cliente->auth()->actualizarUsuario({{"password", "Secreto-Cambio1"}}));
    ASSERT_FALSE(misma.ok());
    EXPECT_EQ(misma.error().codigo, u"same_password"_s);
    EXPECT_EQ(misma.error().estado, 422);
    auto r = esperar(
        cliente->auth()->actualizarUsuario({{"password", "Secreto-Nuevo2"}, {"data", {{"nombre", "Ana"}}}}));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    EXPECT_EQ(r.valor()["user_metadata"]["nombre"], "Ana");
    // A separate client signs in from scratch, which shows that the server stored the new
    // password, something the open session could not prove.
    auto otro = nuevoCliente();
    EXPECT_TRUE(
        esperar(otro->auth()->iniciarSesionConContrasena(u"cambio.auth@velmora.test"_s, u"Secreto-Nuevo2"_s))
            .ok());
}

TEST(AuthBackend, SinClavePublicaLaPasarelaRechaza)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    // Built directly because nuevoCliente fills in the server's valid key.
    ClienteBackend cliente(servidor.url(), u"clave-falsa"_s, {});
    auto r = esperar(cliente.desde(u"carousel_imagenes"_s).select().ejecutar());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().estado, 401);
    // This rejection carries a message but no code, so whoever handles it has to go by estado or
    // mensaje.
    EXPECT_TRUE(r.error().codigo.isEmpty());
    EXPECT_EQ(r.error().mensaje, u"Invalid API key"_s);
}

// Los plazos de una sesión (guardada o de la autenticación) son números de fuera: uno que no cabe en 64
// bits no se convierte (no estaría definido) y cuenta como ausente; la suma al instante actual no desborda.
TEST(SesionBackend, PlazosFueraDeRangoNoSeConvierten)
{
    // plazos is pasted inside the JSON object, so each one starts with a comma. Passing ahora by
    // hand makes the expected expiry exact.
    const auto leer = [](const char* plazos, qint64 ahora) {
        return SesionBackend::desdeJson(
            nlohmann::ordered_json::parse(std::string(R"({"access_token":"a","refresh_token":"r")") + plazos +
                                          "}"),
            ahora);
    };
    // With ahora at 1000000, an unusable duration falls back to 3600 and gives 1003600. The
    // largest qint64 is a valid duration, but its sum stops at the maximum. In the last case 120.9
    // is cut to 120, and the given expires_at of 5000 wins over 1000120.
    const struct
    {
        const char* plazos;
        qint64 duracion;
        qint64 caduca;
    } casos[] = {
        {R"(,"expires_in":1e300)", 3600, 1003600},
        {R"(,"expires_in":18446744073709551615,"expires_at":-1e19)", 3600, 1003600},
        {R"(,"expires_in":9223372036854775807)", std::numeric_limits<qint64>::max(),
         std::numeric_limits<qint64>::max()},
        {R"(,"expires_in":120.9,"expires_at":5e3)", 120, 5000},
    };
    for (const auto& c : casos) {
        const auto s = leer(c.plazos, 1000000);
        ASSERT_TRUE(s) << c.plazos;
        EXPECT_EQ(s->duracionS, c.duracion) << c.plazos;
        EXPECT_EQ(s->caducaEn, c.caduca) << c.plazos;
    }
}
