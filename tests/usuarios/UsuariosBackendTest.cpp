// La administración de usuarios contra el servidor local, por sus sockets: el alta de una cuenta con su
// fila, su empresa y sus derechos por defecto (y, si algo falla después de la cuenta, sin cuenta que
// quede), el borrado de cuenta y fila juntas, la aprobación de una solicitud en su orden con su correo (y
// la que se corta a medias, terminada al aprobar otra vez), el rechazo, y lo que no puede un usuario que no
// es administrador: ninguna función, ninguna fila ajena y, para nadie, el hash de una solicitud.

#include "ApoyoBackend.h"

#include "Main/Navegacion/Pestanas/Usuarios/UsuariosController.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuariosRepositorio.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;

namespace UsuariosBackendPrueba {

std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto f = BaseDatosPrueba::instancia().consultar(sql, parametros);
    return f.empty() || f[0].empty() ? std::string() : f[0][0];
}

class AdministracionUsuarios : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& bd = BaseDatosPrueba::instancia();
        bd.ejecutar(
            "DROP TRIGGER IF EXISTS falla_prueba ON public.usuarios;"
            "DROP TRIGGER IF EXISTS falla_prueba ON public.permisos_carpetas;"
            "DROP FUNCTION IF EXISTS public.falla_prueba();"
            "TRUNCATE public.carpetas, public.usuarios_peticion, public.emails_notificaciones CASCADE;"
            "DELETE FROM devstack.buzon_salida;"
            "DELETE FROM auth.users WHERE email LIKE '%@alta.test'");
        bd.ejecutar("INSERT INTO public.carpetas (id, parent_id, nombre, ver_por_defecto) VALUES "
                    "('c-todos', NULL, 'Todos', true), ('c-otra', NULL, 'Otra', true), "
                    "('c-privada', NULL, 'Privada', false)");
        admin = ApoyoBackend::clienteConSesion("admin.usuarios@velmora.test", "Secreto-Usuarios1", "admin");
        tecnico = ApoyoBackend::clienteConSesion("tecnico.usuarios@velmora.test", "Secreto-Usuarios2");
        repo = std::make_unique<UsuariosRepositorio>(admin.get());
        repoTecnico = std::make_unique<UsuariosRepositorio>(tecnico.get());
    }
    void TearDown() override
    {
        BaseDatosPrueba::instancia().ejecutar(
            "DROP TRIGGER IF EXISTS falla_prueba ON public.usuarios;"
            "DROP TRIGGER IF EXISTS falla_prueba ON public.permisos_carpetas;"
            "DROP FUNCTION IF EXISTS public.falla_prueba()");
    }

    // Un fallo de la base de datos en esa tabla para las filas del usuario con ese correo.
    static void fallarEn(const std::string& tabla, const std::string& condicion)
    {
        BaseDatosPrueba::instancia().ejecutar(
            "CREATE FUNCTION public.falla_prueba() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF " +
            condicion +
            " THEN RAISE EXCEPTION 'fallo de prueba'; END IF; RETURN NEW; END $$;"
            "CREATE TRIGGER falla_prueba BEFORE INSERT ON public." +
            tabla + " FOR EACH ROW EXECUTE FUNCTION public.falla_prueba()");
    }
    static void dejarDeFallar(const std::string& tabla)
    {
        BaseDatosPrueba::instancia().ejecutar("DROP TRIGGER falla_prueba ON public." + tabla +
                                              "; DROP FUNCTION public.falla_prueba()");
    }
    static std::string solicitud(const std::string& email, const std::string& empresa = "Frío Norte")
    {
        return columna(
            "INSERT INTO public.usuarios_peticion (nombre, email, empresa, password) VALUES "
            "('Pedro Alta', $1, $2, extensions.crypt('Clave-Pedro1', extensions.gen_salt('bf', 4))) "
            "RETURNING id",
            {email, empresa});
    }
    static json filaSolicitud(const std::string& id, const std::string& email)
    {
        return json{
            {"id", std::stoll(id)}, {"nombre", "Pedro Alta"}, {"email", email}, {"empresa", "Frío Norte"}};
    }

    std::unique_ptr<ClienteBackend> admin, tecnico;
    std::unique_ptr<UsuariosRepositorio> repo, repoTecnico;
};

// Un usuario y un administrador: su fila con cada valor, su empresa nueva (dos veces el mismo nombre, dos
// empresas), y el derecho de ver las carpetas visibles por defecto, que repetir no duplica.
TEST_F(AdministracionUsuarios, CrearEscribeFilaEmpresaYDerechosUnaVez)
{
    DatosNuevoUsuario d;
    d.nombre = u"  Lucía Frío "_s;
    d.email = u" lucia@alta.test "_s;
    d.password = u" Clave-Lucia1 "_s;
    d.empresa = u" Climas Sur "_s;
    const auto r = esperar(repo->crearUsuario(d));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    const std::string id = r.valor().toStdString();
    const auto fila = BaseDatosPrueba::instancia().consultar(
        "SELECT u.nombre, u.email, u.rol, e.nombre, u.procedencia, u.imagen, "
        "coalesce(array_length(u.instalaciones_visibles_ids, 1), 0), u.instalaciones_visibles_ids IS NULL, "
        "e.imagen, a.raw_user_meta_data->>'nombre', a.email_confirmed_at IS NOT NULL "
        "FROM public.usuarios u JOIN public.empresas e ON e.id = u.empresa_id JOIN auth.users a ON a.id = "
        "u.id "
        "WHERE u.id = $1",
        {id});
    ASSERT_EQ(fila.size(), 1u);
    EXPECT_EQ(fila[0][0], "Lucía Frío");
    EXPECT_EQ(fila[0][1], "lucia@alta.test");
    EXPECT_EQ(fila[0][2], "usuario");
    EXPECT_EQ(fila[0][3], "Climas Sur");
    EXPECT_EQ(fila[0][4], "Climas Sur");
    EXPECT_EQ(QString::fromStdString(fila[0][5]), repo->urlFotoPorDefecto());
    EXPECT_EQ(fila[0][6], "0");
    EXPECT_EQ(fila[0][7], "f");
    EXPECT_EQ(QString::fromStdString(fila[0][8]), repo->urlLogoEmpresaPorDefecto());
    EXPECT_EQ(fila[0][9], "Lucía Frío");
    EXPECT_EQ(fila[0][10], "t");
    // La contraseña, tal cual, con sus blancos.
    auto entrada = ApoyoBackend::nuevoCliente();
    EXPECT_TRUE(
        esperar(entrada->auth()->iniciarSesionConContrasena(u"lucia@alta.test"_s, u" Clave-Lucia1 "_s)).ok());

    const std::string derechos =
        "SELECT string_agg(carpeta_id || ':' || puede_ver || puede_editar, ',' ORDER BY "
        "carpeta_id) FROM public.permisos_carpetas WHERE usuario_id = $1";
    EXPECT_EQ(columna(derechos, {id}), "c-otra:truefalse,c-todos:truefalse");
    ASSERT_TRUE(esperar(repo->concederDerechosPorDefecto(r.valor())).ok());
    EXPECT_EQ(columna(derechos, {id}), "c-otra:truefalse,c-todos:truefalse");

    DatosNuevoUsuario a;
    a.nombre = u"Admin Dos"_s;
    a.email = u"admin2@alta.test"_s;
    a.password = u"Clave-Admin2"_s;
    a.empresa = u"Climas Sur"_s;
    a.rol = u"admin"_s;
    const auto r2 = esperar(repo->crearUsuario(a));
    ASSERT_TRUE(r2.ok()) << r2.error().texto().toStdString();
    EXPECT_EQ(columna("SELECT instalaciones_visibles_ids IS NULL FROM public.usuarios WHERE id = $1",
                      {r2.valor().toStdString()}),
              "t");
    EXPECT_EQ(columna("SELECT count(*) FROM public.empresas WHERE nombre = 'Climas Sur'"), "2");

    // Sin empresa: ninguna fila nueva, `empresa_id` nulo y `procedencia` vacía.
    DatosNuevoUsuario s;
    s.nombre = u"Sin Empresa"_s;
    s.email = u"sin@alta.test"_s;
    s.password = u"Clave-Sin1"_s;
    s.empresa = u"   "_s;
    const auto r3 = esperar(repo->crearUsuario(s));
    ASSERT_TRUE(r3.ok());
    EXPECT_EQ(
        columna("SELECT (empresa_id IS NULL)::text || '|' || procedencia FROM public.usuarios WHERE id = $1",
                {r3.valor().toStdString()}),
        "true|");
    // El mismo correo otra vez: la función lo rechaza y no se escribe nada más.
    const auto repetido = esperar(repo->crearUsuario(s));
    ASSERT_FALSE(repetido.ok());
    EXPECT_EQ(columna("SELECT count(*) FROM public.usuarios WHERE email = 'sin@alta.test'"), "1");
}

// La regla del alta de una cuenta (al menos 6 caracteres) vale también aquí.
TEST_F(AdministracionUsuarios, CrearConContrasenaCortaSeRechaza)
{
    DatosNuevoUsuario d;
    d.nombre = u"Corta"_s;
    d.email = u"corta@alta.test"_s;
    d.password = u"12345"_s;
    const auto r = esperar(repo->crearUsuario(d));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().estado, 422);
    EXPECT_EQ(columna("SELECT count(*) FROM auth.users WHERE email = 'corta@alta.test'"), "0");
}

// Un fallo después de crear la cuenta (en la fila o en los derechos) la borra otra vez: no queda cuenta.
TEST_F(AdministracionUsuarios, UnFalloTrasLaCuentaNoDejaCuenta)
{
    for (const std::string tabla : {"usuarios", "permisos_carpetas"}) {
        SCOPED_TRACE(tabla);
        fallarEn(tabla, "true");
        DatosNuevoUsuario d;
        d.nombre = u"Fallida"_s;
        d.email = u"fallida@alta.test"_s;
        d.password = u"Clave-Fallida1"_s;
        const auto r = esperar(repo->crearUsuario(d));
        dejarDeFallar(tabla);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().texto().indexOf(u"fallo de prueba"_s), -1) << r.error().texto().toStdString();
        EXPECT_EQ(columna("SELECT count(*) FROM auth.users WHERE email = 'fallida@alta.test'"), "0");
        EXPECT_EQ(columna("SELECT count(*) FROM public.usuarios WHERE email = 'fallida@alta.test'"), "0");
    }
}

// Borrar: la cuenta y la fila se van juntas; la lista del controlador pierde la fila sin recargar.
TEST_F(AdministracionUsuarios, EliminarQuitaCuentaYFila)
{
    DatosNuevoUsuario d;
    d.nombre = u"Borrable"_s;
    d.email = u"borrable@alta.test"_s;
    d.password = u"Clave-Borrable1"_s;
    const auto creado = esperar(repo->crearUsuario(d));
    ASSERT_TRUE(creado.ok());
    UsuariosController c(repo.get());
    esperar(c.cargar());
    const auto antes = c.usuariosNormales().size();
    const auto r = esperar(c.eliminar(creado.valor()));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    EXPECT_EQ(c.usuariosNormales().size(), antes - 1);
    EXPECT_EQ(columna("SELECT count(*) FROM auth.users WHERE email = 'borrable@alta.test'"), "0");
    EXPECT_EQ(columna("SELECT count(*) FROM public.usuarios WHERE email = 'borrable@alta.test'"), "0");
    // Una cuenta que ya no existe es un fallo y la lista queda igual.
    const auto otra = esperar(c.eliminar(creado.valor()));
    EXPECT_FALSE(otra.ok());
    EXPECT_EQ(c.usuariosNormales().size(), antes - 1);
}

// Aprobar: cuenta con la contraseña que registró, empresa, fila "usuario" con lista vacía, derechos por
// defecto, la solicitud borrada y el correo de bienvenida en el buzón.
TEST_F(AdministracionUsuarios, AprobarCreaLaCuentaYMandaElCorreo)
{
    const std::string email = "pedro@alta.test";
    const std::string id = solicitud(email);
    const auto r = esperar(repo->aprobarSolicitud(filaSolicitud(id, email)));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    const auto fila = BaseDatosPrueba::instancia().consultar(
        "SELECT u.nombre, u.rol, e.nombre, u.procedencia, array_length(u.instalaciones_visibles_ids, 1) IS "
        "NULL "
        "AND u.instalaciones_visibles_ids IS NOT NULL FROM public.usuarios u JOIN public.empresas e ON "
        "e.id = u.empresa_id WHERE u.email = $1",
        {email});
    ASSERT_EQ(fila.size(), 1u);
    EXPECT_EQ(fila[0], (std::vector<std::string>{"Pedro Alta", "usuario", "Frío Norte", "Frío Norte", "t"}));
    EXPECT_EQ(columna("SELECT count(*) FROM public.permisos_carpetas p JOIN public.usuarios u ON u.id = "
                      "p.usuario_id WHERE u.email = $1 AND p.puede_ver AND NOT p.puede_editar",
                      {email}),
              "2");
    EXPECT_EQ(columna("SELECT count(*) FROM public.usuarios_peticion WHERE id = $1", {id}), "0");
    EXPECT_EQ(columna("SELECT datos->>'tipo' FROM devstack.buzon_salida WHERE destinatario = $1", {email}),
              "verificacion");
    auto entrada = ApoyoBackend::nuevoCliente();
    EXPECT_TRUE(
        esperar(entrada->auth()->iniciarSesionConContrasena(u"pedro@alta.test"_s, u"Clave-Pedro1"_s)).ok());
}

// Una aprobación cortada en los derechos (la cuenta y la fila ya hechas) deja la solicitud; aprobar otra vez
// la termina: una cuenta, una fila, sus derechos, sin solicitud.
TEST_F(AdministracionUsuarios, AprobarOtraVezTerminaLaQueSeCorto)
{
    const std::string email = "corte@alta.test";
    const std::string id = solicitud(email);
    fallarEn("permisos_carpetas", "true");
    const auto cortada = esperar(repo->aprobarSolicitud(filaSolicitud(id, email)));
    dejarDeFallar("permisos_carpetas");
    ASSERT_FALSE(cortada.ok());
    EXPECT_EQ(columna("SELECT count(*) FROM public.usuarios_peticion WHERE id = $1", {id}), "1");
    EXPECT_EQ(columna("SELECT count(*) FROM public.usuarios WHERE email = $1", {email}), "1");
    EXPECT_EQ(columna("SELECT count(*) FROM devstack.buzon_salida WHERE destinatario = $1", {email}), "0");

    const auto r = esperar(repo->aprobarSolicitud(filaSolicitud(id, email)));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    EXPECT_EQ(columna("SELECT count(*) FROM auth.users WHERE email = $1", {email}), "1");
    EXPECT_EQ(columna("SELECT count(*) FROM public.usuarios WHERE email = $1", {email}), "1");
    EXPECT_EQ(columna("SELECT count(*) FROM public.permisos_carpetas p JOIN public.usuarios u ON u.id = "
                      "p.usuario_id WHERE u.email = $1",
                      {email}),
              "2");
    EXPECT_EQ(columna("SELECT count(*) FROM public.usuarios_peticion WHERE id = $1", {id}), "0");
    EXPECT_EQ(columna("SELECT count(*) FROM devstack.buzon_salida WHERE destinatario = $1", {email}), "1");
}

// Rechazar borra la solicitud y nada más; la cuenta de pendientes baja en la siguiente carga.
TEST_F(AdministracionUsuarios, RechazarBorraLaSolicitud)
{
    const std::string id = solicitud("rechazo@alta.test");
    solicitud("otra@alta.test");
    UsuariosController c(repo.get());
    esperar(c.cargar());
    EXPECT_EQ(c.pendientes(), 2);
    ASSERT_TRUE(esperar(repo->rechazarSolicitud(QString::fromStdString(id))).ok());
    EXPECT_EQ(columna("SELECT count(*) FROM public.usuarios_peticion"), "1");
    EXPECT_EQ(columna("SELECT count(*) FROM auth.users WHERE email = 'rechazo@alta.test'"), "0");
    esperar(c.cargar());
    EXPECT_EQ(c.pendientes(), 1);
}

// Las direcciones de aviso: una solicitud nueva (la del acceso, sin sesión) les llega por correo; la misma
// dirección no entra dos veces.
TEST_F(AdministracionUsuarios, LasDireccionesDeAvisoRecibenLasSolicitudesNuevas)
{
    ASSERT_TRUE(esperar(repo->agregarEmail(u"avisos@alta.test"_s)).ok());
    EXPECT_FALSE(esperar(repo->agregarEmail(u"AVISOS@alta.test"_s)).ok());
    EXPECT_FALSE(esperar(repo->agregarEmail(u"sin-arroba"_s)).ok());
    auto anonimo = ApoyoBackend::nuevoCliente();
    const auto pedida = esperar(
        anonimo->desde(u"usuarios_peticion"_s)
            .insertar(json{{"nombre", "Nueva"},
                           {"email", "nueva@alta.test"},
                           {"password", "$2b$10$abcdefghijklmnopqrstuuAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}})
            .ejecutar());
    ASSERT_TRUE(pedida.ok()) << pedida.error().texto().toStdString();
    EXPECT_EQ(
        columna("SELECT datos->>'email' FROM devstack.buzon_salida WHERE destinatario = 'avisos@alta.test' "
                "AND datos->>'tipo' = 'solicitud_nueva'"),
        "nueva@alta.test");
}

// Sin ser administrador: ninguna función, ni la lista de otros, ni las direcciones, ni escribir empresas;
// el hash de una solicitud no lo lee ningún cliente, ni un administrador.
TEST_F(AdministracionUsuarios, QuienNoEsAdministradorNoPuedeNada)
{
    const std::string email = "intento@alta.test";
    const std::string id = solicitud(email);
    const std::string idAdmin = admin->auth()->sesionActual()->usuarioId().toStdString();
    for (const auto& [funcion, cuerpo] :
         {std::pair{
              "admin-create-user",
              json{{"email", "x@alta.test"}, {"password", "Clave-X1234"}, {"nombre", "X"}, {"rol", "admin"}}},
          std::pair{
              "crear-usuario",
              json{{"email", "x@alta.test"}, {"password", "Clave-X1234"}, {"nombre", "X"}, {"rol", "admin"}}},
          std::pair{"admin-delete-user", json{{"usuario_id", idAdmin}}},
          std::pair{"eliminar-usuario", json{{"usuario_id", idAdmin}}},
          std::pair{"aprobar-solicitud", json{{"id", id}}},
          std::pair{"enviar-email-verificacion", json{{"nombre", "X"}, {"email", "x@alta.test"}}}}) {
        const auto r = esperar(tecnico->invocar(QString::fromUtf8(funcion), cuerpo));
        ASSERT_FALSE(r.ok()) << funcion;
        EXPECT_EQ(r.error().estado, 403) << funcion;
    }
    EXPECT_EQ(columna("SELECT count(*) FROM auth.users WHERE email IN ('x@alta.test', $1)", {email}), "0");
    EXPECT_EQ(columna("SELECT count(*) FROM auth.users WHERE id = $1", {idAdmin}), "1");
    EXPECT_EQ(columna("SELECT count(*) FROM devstack.buzon_salida"), "0");

    const auto usuarios = esperar(repoTecnico->cargarUsuarios());
    ASSERT_TRUE(usuarios.ok());
    ASSERT_EQ(usuarios.valor().size(), 1);
    EXPECT_EQ(usuarios.valor()[0]["email"], "tecnico.usuarios@velmora.test");
    const auto solicitudes = esperar(repoTecnico->cargarSolicitudes());
    ASSERT_TRUE(solicitudes.ok());
    EXPECT_TRUE(solicitudes.valor().isEmpty());
    EXPECT_FALSE(esperar(repoTecnico->agregarEmail(u"mio@alta.test"_s)).ok());
    (void)esperar(repoTecnico->rechazarSolicitud(QString::fromStdString(id)));
    EXPECT_EQ(columna("SELECT count(*) FROM public.usuarios_peticion WHERE id = $1", {id}), "1");
    const auto empresa = esperar(tecnico->desde(u"empresas"_s).insertar(json{{"nombre", "Mía"}}).ejecutar());
    EXPECT_FALSE(empresa.ok());
    const auto ajena = esperar(tecnico->desde(u"usuarios"_s)
                                   .actualizar(json{{"nombre", "Cambiado"}})
                                   .eq(u"id"_s, QString::fromStdString(idAdmin))
                                   .devolver(u"id"_s)
                                   .ejecutar());
    EXPECT_TRUE(!ajena.ok() || ajena.valor().datos.empty());
    EXPECT_NE(columna("SELECT nombre FROM public.usuarios WHERE id = $1", {idAdmin}), "Cambiado");

    for (ClienteBackend* c : {admin.get(), tecnico.get()}) {
        const auto hash = esperar(c->desde(u"usuarios_peticion"_s).select(u"password"_s).ejecutar());
        ASSERT_FALSE(hash.ok());
        EXPECT_EQ(hash.error().codigo, u"42501"_s);
        const auto todo = esperar(c->desde(u"usuarios_peticion"_s).select().ejecutar());
        EXPECT_FALSE(todo.ok());
    }
}

// La caché de empresas: cada id se pide una sola vez mientras vive la pantalla, también el que no existe.
TEST_F(AdministracionUsuarios, CadaEmpresaSePideUnaVez)
{
    const std::string empresa = columna("INSERT INTO public.empresas (nombre) VALUES ('Una') RETURNING id");
    const std::string idTecnico = tecnico->auth()->sesionActual()->usuarioId().toStdString();
    BaseDatosPrueba::instancia().consultar(
        "UPDATE public.usuarios SET empresa_id = $1 WHERE id = $2 RETURNING id", {empresa, idTecnico});
    // Una fila que nombra una empresa que no existe (sin la clave ajena, como si la hubieran borrado a mano).
    BaseDatosPrueba::instancia().ejecutar(
        "SET session_replication_role = replica;"
        "UPDATE public.usuarios SET empresa_id = 999999 WHERE email = 'admin.usuarios@velmora.test';"
        "SET session_replication_role = origin");
    UsuariosController c(repo.get());
    esperar(c.cargar());
    esperar(c.cargar());
    BaseDatosPrueba::instancia().ejecutar(
        "UPDATE public.usuarios SET empresa_id = NULL WHERE empresa_id = 999999");
    ASSERT_EQ(c.empresasPedidas().size(), 1);
    EXPECT_TRUE(c.empresasPedidas()[0].contains(QString::fromStdString(empresa)));
    EXPECT_TRUE(c.empresasPedidas()[0].contains(u"999999"_s));
    for (const auto& f : c.admins())
        if (f["email"] == "admin.usuarios@velmora.test")
            EXPECT_EQ(ReglasUsuarios::nombreEmpresa(f, c.empresas()), u"Sin empresa"_s);
    for (const auto& f : c.usuariosNormales())
        if (f["email"] == "tecnico.usuarios@velmora.test")
            EXPECT_EQ(ReglasUsuarios::nombreEmpresa(f, c.empresas()), u"Una"_s);
}

} // namespace UsuariosBackendPrueba
