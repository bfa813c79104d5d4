// RPC y funciones del borde a través del cliente y el servidor local.

#include "ApoyoBackend.h"

using namespace Qt::StringLiterals;
using namespace ApoyoBackend;

TEST(RpcBackend, RespuestaEscalarBooleana)
{
    ServidorBackendPrueba::instancia().crearUsuario("rpc.escalar@velmora.test", "Secreto-Rpc1");
    auto cliente = nuevoCliente();
    auto si = esperar(cliente->rpc(u"email_ya_registrado"_s, {{"p_email", "RPC.escalar@velmora.test"}}));
    ASSERT_TRUE(si.ok()) << si.error().texto().toStdString();
    EXPECT_EQ(si.valor().datos, true);
    auto no = esperar(cliente->rpc(u"email_ya_registrado"_s, {{"p_email", "nadie@velmora.test"}}));
    ASSERT_TRUE(no.ok());
    EXPECT_EQ(no.valor().datos, false);
}

TEST(RpcBackend, RespuestaDeFilasYVacia)
{
    auto cliente = clienteConSesion("rpc.filas@velmora.test", "Secreto-Rpc2");
    auto abierto = esperar(cliente->rpc(u"registrar_acceso"_s, {{"p_evento", "inicio_sesion"},
                                                                {"p_plataforma", "linux"},
                                                                {"p_dispositivo", nullptr},
                                                                {"p_version", "2.3.7"}}));
    ASSERT_TRUE(abierto.ok()) << abierto.error().texto().toStdString();
    ASSERT_TRUE(abierto.valor().datos.is_array());
    ASSERT_EQ(abierto.valor().datos.size(), 1u);
    const auto fila = abierto.valor().datos[0];
    ASSERT_TRUE(fila["id"].is_number_integer());
    ASSERT_TRUE(fila["token"].is_string());

    auto latido =
        esperar(cliente->rpc(u"latido_acceso"_s, {{"p_id", fila["id"]}, {"p_token", fila["token"]}}));
    ASSERT_TRUE(latido.ok()) << latido.error().texto().toStdString();
    EXPECT_EQ(latido.valor().estado, 204);
    EXPECT_TRUE(latido.valor().datos.is_null());
    auto cierre = esperar(cliente->rpc(u"cerrar_acceso"_s, {{"p_id", fila["id"]},
                                                            {"p_token", fila["token"]},
                                                            {"p_evento", "cierre_sesion"},
                                                            {"p_momento", nullptr}}));
    ASSERT_TRUE(cierre.ok()) << cierre.error().texto().toStdString();
    const auto registro =
        BaseDatosPrueba::instancia().consultar("SELECT evento, cerrado::text, version_app, usuario_id::text "
                                               "FROM public.registro_accesos WHERE id = $1",
                                               {std::to_string(fila["id"].get<long long>())});
    ASSERT_EQ(registro.size(), 1u);
    EXPECT_EQ(registro[0][0], "inicio_sesion");
    EXPECT_EQ(registro[0][1], "true");
    EXPECT_EQ(registro[0][2], "2.3.7");
    EXPECT_EQ(registro[0][3], cliente->auth()->sesionActual()->usuarioId().toStdString());
}

TEST(RpcBackend, FuncionDesconocidaYAnonimoSinDerecho)
{
    auto cliente = nuevoCliente();
    auto r = esperar(cliente->rpc(u"no_existe"_s, {{"p_a", 1}}));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().codigo, u"PGRST202"_s);
    EXPECT_EQ(r.error().estado, 404);
    auto sinSesion = esperar(cliente->rpc(u"registrar_acceso"_s, {{"p_evento", "inicio_sesion"},
                                                                  {"p_plataforma", "linux"},
                                                                  {"p_dispositivo", nullptr},
                                                                  {"p_version", nullptr}}));
    ASSERT_FALSE(sinSesion.ok());
    EXPECT_EQ(sinSesion.error().codigo, u"42501"_s);
    EXPECT_EQ(sinSesion.error().estado, 401);
}

TEST(RpcBackend, PeticionPendienteComparaElHashBcrypt)
{
    auto& bd = BaseDatosPrueba::instancia();
    bd.consultar("INSERT INTO public.usuarios_peticion (nombre, email, empresa, password, estado) VALUES "
                 "('Eva', 'eva.rpc@velmora.test', 'Frío', extensions.crypt('Clave-Eva1', "
                 "extensions.gen_salt('bf', 4)), "
                 "'pendiente') RETURNING id");
    auto cliente = nuevoCliente();
    auto existe =
        esperar(cliente->rpc(u"existe_peticion_pendiente"_s, {{"p_email", "eva.rpc@velmora.test"}}));
    ASSERT_TRUE(existe.ok());
    EXPECT_EQ(existe.valor().datos, true);
    auto buena = esperar(cliente->rpc(u"peticion_pendiente_password_valida"_s,
                                      {{"p_email", "eva.rpc@velmora.test"}, {"p_password", "Clave-Eva1"}}));
    ASSERT_TRUE(buena.ok()) << buena.error().texto().toStdString();
    EXPECT_EQ(buena.valor().datos, true);
    auto mala = esperar(cliente->rpc(u"peticion_pendiente_password_valida"_s,
                                     {{"p_email", "eva.rpc@velmora.test"}, {"p_password", "Otra"}}));
    ASSERT_TRUE(mala.ok());
    EXPECT_EQ(mala.valor().datos, false);
}

TEST(RpcBackend, IntentosFallidosLimitadosPorCorreo)
{
    auto cliente = nuevoCliente();
    const nlohmann::ordered_json parametros = {{"p_email", "acoso@velmora.test"},
                                               {"p_plataforma", "linux"},
                                               {"p_dispositivo", "pc"},
                                               {"p_version", "2.3.7"}};
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(esperar(cliente->rpc(u"registrar_intento_fallido"_s, parametros)).ok());
    auto limitado = esperar(cliente->rpc(u"registrar_intento_fallido"_s, parametros));
    ASSERT_FALSE(limitado.ok());
    EXPECT_EQ(limitado.error().estado, 429);
    auto otroCorreo = esperar(cliente->rpc(u"registrar_intento_fallido"_s, {{"p_email", "otra@velmora.test"},
                                                                            {"p_plataforma", "linux"},
                                                                            {"p_dispositivo", nullptr},
                                                                            {"p_version", nullptr}}));
    EXPECT_TRUE(otroCorreo.ok());
    EXPECT_EQ(
        BaseDatosPrueba::instancia()
            .consultar("SELECT count(*) FROM public.registro_accesos WHERE email = 'acoso@velmora.test'")
            .at(0)
            .at(0),
        "20");
}

TEST(FuncionesBackend, RestablecerContrasenaConCodigoDelBuzon)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    servidor.crearUsuario("olvido.func@velmora.test", "Secreto-Viejo1");
    auto cliente = nuevoCliente();
    auto enviado = esperar(cliente->invocar(u"reset-user-password"_s,
                                            nlohmann::ordered_json{{"email", "olvido.func@velmora.test"}}));
    ASSERT_TRUE(enviado.ok()) << enviado.error().texto().toStdString();
    auto desconocido = esperar(cliente->invocar(
        u"reset-user-password"_s, nlohmann::ordered_json{{"email", "nadie.func@velmora.test"}}));
    EXPECT_TRUE(desconocido.ok());
    EXPECT_FALSE(servidor.ultimoCorreo("nadie.func@velmora.test").has_value());

    const auto correo = servidor.ultimoCorreo("olvido.func@velmora.test");
    ASSERT_TRUE(correo.has_value());
    const std::string codigo = nlohmann::json::parse(*correo)["codigo"].get<std::string>();
    ASSERT_EQ(codigo.size(), 6u);

    auto malo = esperar(
        cliente->invocar(u"check-reset-code"_s,
                         nlohmann::ordered_json{{"email", "olvido.func@velmora.test"}, {"code", "000000x"}}));
    ASSERT_FALSE(malo.ok());
    EXPECT_EQ(malo.error().estado, 400);
    auto bueno = esperar(
        cliente->invocar(u"check-reset-code"_s,
                         nlohmann::ordered_json{{"email", "olvido.func@velmora.test"}, {"code", codigo}}));
    ASSERT_TRUE(bueno.ok());
    EXPECT_EQ(bueno.valor().estado, 200);
    auto cambio = esperar(
        cliente->invocar(u"verify-reset-code"_s, nlohmann::ordered_json{{"email", "olvido.func@velmora.test"},
                                                                        {"code", codigo},
                                                                        {"new_password", "Secreto-Nuevo1"}}));
    ASSERT_TRUE(cambio.ok()) << cambio.error().texto().toStdString();
    EXPECT_EQ(cambio.valor().estado, 200);
    // El código ya no sirve, y la contraseña nueva sí.
    auto otraVez = esperar(
        cliente->invocar(u"check-reset-code"_s,
                         nlohmann::ordered_json{{"email", "olvido.func@velmora.test"}, {"code", codigo}}));
    EXPECT_FALSE(otraVez.ok());
    EXPECT_TRUE(esperar(cliente->auth()->iniciarSesionConContrasena(u"olvido.func@velmora.test"_s,
                                                                    u"Secreto-Nuevo1"_s))
                    .ok());
}

TEST(FuncionesBackend, PersonificarSoloParaAdministradores)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    const auto objetivo = servidor.crearUsuario("objetivo.func@velmora.test", "Secreto-Obj1");
    auto normal = clienteConSesion("normal.func@velmora.test", "Secreto-Normal1");
    auto rechazo = esperar(
        normal->invocar(u"personificar-usuario"_s,
                        nlohmann::ordered_json{{"email", "objetivo.func@velmora.test"}, {"rol", "admin"}}));
    ASSERT_FALSE(rechazo.ok());
    EXPECT_EQ(rechazo.error().estado, 403);

    auto admin = clienteConSesion("admin.func@velmora.test", "Secreto-Admin1", "admin");
    auto r = esperar(admin->invocar(u"personificar-usuario"_s,
                                    nlohmann::ordered_json{{"email", "objetivo.func@velmora.test"}}));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    const auto hash = QString::fromStdString(r.valor().json["token_hash"].get<std::string>());
    const auto refrescoAdmin = admin->auth()->sesionActual()->tokenRefresco;
    auto sesion = esperar(admin->auth()->verificarOtp(hash, u"recovery"_s));
    ASSERT_TRUE(sesion.ok()) << sesion.error().texto().toStdString();
    EXPECT_EQ(sesion.valor().usuarioId().toStdString(), objetivo);
    auto fila = esperar(admin->desde(u"usuarios"_s).select(u"email"_s).unico().ejecutar());
    ASSERT_TRUE(fila.ok());
    EXPECT_EQ(texto(fila.valor().datos, "email"), "objetivo.func@velmora.test");
    // El token es de un solo uso; la sesión del administrador vuelve con su token de refresco.
    EXPECT_FALSE(esperar(normal->auth()->verificarOtp(hash, u"recovery"_s)).ok());
    auto vuelta = esperar(admin->auth()->establecerSesion(refrescoAdmin));
    ASSERT_TRUE(vuelta.ok()) << vuelta.error().texto().toStdString();
    EXPECT_EQ(vuelta.valor().email(), u"admin.func@velmora.test"_s);
}

TEST(FuncionesBackend, PasarelaYBorradoDeLaCuenta)
{
    auto cliente = nuevoCliente();
    auto desconocida = esperar(cliente->invocar(u"no-existe"_s, nlohmann::ordered_json::object()));
    ASSERT_FALSE(desconocida.ok());
    EXPECT_EQ(desconocida.error().estado, 404);
    auto anonimo = esperar(cliente->invocar(u"delete-user"_s));
    ASSERT_FALSE(anonimo.ok());
    EXPECT_EQ(anonimo.error().estado, 401);

    auto usuario = clienteConSesion("baja.func@velmora.test", "Secreto-Baja1");
    const auto id = usuario->auth()->sesionActual()->usuarioId();
    ASSERT_TRUE(esperar(usuario->desde(u"usuarios"_s).borrar().eq(u"id"_s, id).ejecutar()).ok());
    auto borrado = esperar(usuario->invocar(u"delete-user"_s));
    ASSERT_TRUE(borrado.ok()) << borrado.error().texto().toStdString();
    EXPECT_EQ(borrado.valor().estado, 200);
    EXPECT_EQ(BaseDatosPrueba::instancia()
                  .consultar("SELECT count(*) FROM auth.users WHERE id = $1", {id.toStdString()})
                  .at(0)
                  .at(0),
              "0");
    auto nuevo = nuevoCliente();
    auto entrar =
        esperar(nuevo->auth()->iniciarSesionConContrasena(u"baja.func@velmora.test"_s, u"Secreto-Baja1"_s));
    ASSERT_FALSE(entrar.ok());
    EXPECT_EQ(entrar.error().codigo, u"invalid_credentials"_s);
}

TEST(FuncionesBackend, ConfirmacionDeAltaVaAlBuzon)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    auto cliente = nuevoCliente();
    auto r = esperar(cliente->invocar(
        u"enviar-email-confirmacion"_s,
        nlohmann::ordered_json{{"nombre", "Eva"}, {"email", "alta.func@velmora.test"}, {"empresa", "Frío"}}));
    ASSERT_TRUE(r.ok());
    const auto correo = servidor.ultimoCorreo("alta.func@velmora.test");
    ASSERT_TRUE(correo.has_value());
    EXPECT_NE(correo->find("confirmacion"), std::string::npos);
}
