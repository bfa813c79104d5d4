// La ficha de un usuario contra el servidor local, por sus sockets: la empresa del nombre escrito (sin
// distinguir mayúsculas, con "%", "_" y "*" tomados tal cual, dos iguales como error, una nueva una sola
// vez), el token del cloud repetido, la foto en su ruta y en la fila, el correo de la cuenta que sigue al
// de la fila, y lo que un usuario que no es administrador no lee ni cambia de otros (ni de sí mismo: su rol).

#include "ApoyoBackend.h"

#include "Main/Navegacion/Pestanas/Usuarios/UsuarioDetalle/UsuarioDetalleRepositorio.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;

namespace UsuarioDetalleBackendPrueba {

std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto f = BaseDatosPrueba::instancia().consultar(sql, parametros);
    return f.empty() || f[0].empty() ? std::string() : f[0][0];
}

std::string idDe(const std::string& email)
{
    return columna("SELECT id FROM auth.users WHERE lower(email) = lower($1)", {email});
}

class FichaUsuario : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM auth.users WHERE email LIKE '%@ficha.test';"
                                              "UPDATE public.usuarios SET empresa_id = NULL WHERE empresa_id "
                                              "IN (SELECT id FROM public.empresas "
                                              "WHERE nombre LIKE 'Ficha%');"
                                              "DELETE FROM public.empresas WHERE nombre LIKE 'Ficha%'");
        admin = ApoyoBackend::clienteConSesion("admin@ficha.test", "Secreto-Ficha1", "admin");
        tecnico = ApoyoBackend::clienteConSesion("tecnico@ficha.test", "Secreto-Ficha2");
        otro = ApoyoBackend::clienteConSesion("otro@ficha.test", "Secreto-Ficha3");
        repo = std::make_unique<UsuarioDetalleRepositorio>(admin.get());
        repoTecnico = std::make_unique<UsuarioDetalleRepositorio>(tecnico.get());
        idTecnico = idDe("tecnico@ficha.test");
        idOtro = idDe("otro@ficha.test");
        // El técnico ve la pestaña de usuarios: la ficha la puede abrir, pero no debe poder nada ajeno.
        BaseDatosPrueba::instancia().consultar(
            "UPDATE public.usuarios SET ver_tab_usuarios = true, cloud_dravium_token = 'tk-ficha-tecnico' "
            "WHERE id = $1 RETURNING id",
            {idTecnico});
        BaseDatosPrueba::instancia().consultar(
            "UPDATE public.usuarios SET cloud_dravium_token = 'tk-ficha-otro', rol = 'usuario' WHERE id = $1 "
            "RETURNING id",
            {idOtro});
    }

    static std::string empresa(const std::string& nombre)
    {
        return columna("INSERT INTO public.empresas (nombre) VALUES ($1) RETURNING id", {nombre});
    }

    std::unique_ptr<ClienteBackend> admin, tecnico, otro;
    std::unique_ptr<UsuarioDetalleRepositorio> repo, repoTecnico;
    std::string idTecnico, idOtro;
};

// Cada nombre escrito da la empresa de ese nombre y solo esa: los comodines del patrón no amplían nada.
TEST_F(FichaUsuario, LaEmpresaEscritaSeBuscaTalCual)
{
    const std::string cien = empresa("Ficha 100%");
    empresa("Ficha 1000");
    const std::string guion = empresa("Ficha_Sur");
    empresa("FichaXSur");
    const std::string estrella = empresa("Ficha *Norte*");
    empresa("Ficha Gran Norte Sa");
    const std::string barra = empresa("Ficha A\\B");
    empresa("Ficha AB");
    struct Caso
    {
        QString escrito;
        std::string esperado;
    };
    for (const Caso& c : {Caso{u"ficha 100%"_s, cien}, Caso{u"  FICHA_SUR "_s, guion},
                          Caso{u"ficha *norte*"_s, estrella}, Caso{u"Ficha a\\b"_s, barra}}) {
        const auto r = esperar(repo->resolverEmpresaId(c.escrito, QString(), std::nullopt));
        ASSERT_TRUE(r.ok()) << c.escrito.toStdString() << ": " << r.error().texto().toStdString();
        ASSERT_TRUE(r.valor().has_value()) << c.escrito.toStdString();
        EXPECT_EQ(r.valor()->toStdString(), c.esperado) << c.escrito.toStdString();
    }
    EXPECT_EQ(columna("SELECT count(*) FROM public.empresas WHERE nombre LIKE 'Ficha%'"), "8");
}

TEST_F(FichaUsuario, EmpresaVaciaConocidaRepetidaYNueva)
{
    empresa("Ficha Doble");
    empresa("FICHA DOBLE");
    // Vacía: ninguna; la conocida, la suya sin buscarla (no existe con ese nombre y aun así vale).
    const auto vacia = esperar(repo->resolverEmpresaId(u"   "_s, u"X"_s, u"7"_s));
    ASSERT_TRUE(vacia.ok());
    EXPECT_FALSE(vacia.valor().has_value());
    const auto conocida =
        esperar(repo->resolverEmpresaId(u" Ficha Fantasma "_s, u"Ficha Fantasma"_s, u"424242"_s));
    ASSERT_TRUE(conocida.ok());
    EXPECT_EQ(conocida.valor().value_or(QString()), u"424242"_s);

    const auto doble = esperar(repo->resolverEmpresaId(u"ficha doble"_s, QString(), std::nullopt));
    ASSERT_FALSE(doble.ok());
    EXPECT_NE(doble.error().mensaje.indexOf(u"2 empresas"_s), -1) << doble.error().mensaje.toStdString();

    const auto nueva = esperar(repo->resolverEmpresaId(u" Ficha Nueva "_s, QString(), std::nullopt));
    ASSERT_TRUE(nueva.ok()) << nueva.error().texto().toStdString();
    const auto otraVez = esperar(repo->resolverEmpresaId(u"FICHA NUEVA"_s, QString(), std::nullopt));
    ASSERT_TRUE(otraVez.ok());
    EXPECT_EQ(otraVez.valor(), nueva.valor());
    EXPECT_EQ(
        columna("SELECT count(*) || ' ' || min(imagen) FROM public.empresas WHERE nombre = 'Ficha Nueva'"),
        "1 " + repo->urlLogoEmpresaPorDefecto().toStdString());
}

// Un token que ya tiene otra fila se reconoce por su restricción; otra clave única repetida, no.
TEST_F(FichaUsuario, ElTokenRepetidoSeReconocePorSuRestriccion)
{
    CambiosUsuario c{u"Técnico"_s, u"tecnico@ficha.test"_s, u"usuario"_s, QString(), u" tk-ficha-otro "_s};
    const auto repetido =
        esperar(repo->actualizarUsuario(QString::fromStdString(idTecnico), c, std::nullopt));
    ASSERT_FALSE(repetido.ok());
    EXPECT_TRUE(UsuarioDetalleRepositorio::esTokenDuplicado(repetido.error()))
        << repetido.error().texto().toStdString();
    EXPECT_EQ(columna("SELECT cloud_dravium_token FROM public.usuarios WHERE id = $1", {idTecnico}),
              "tk-ficha-tecnico");

    // El correo de otra cuenta: también una clave única, pero no la del token.
    c.token = u"tk-ficha-nuevo"_s;
    c.email = u"OTRO@ficha.test"_s;
    const auto correo = esperar(repo->actualizarUsuario(QString::fromStdString(idTecnico), c, std::nullopt));
    ASSERT_FALSE(correo.ok());
    EXPECT_EQ(correo.error().codigo, u"23505"_s);
    EXPECT_FALSE(UsuarioDetalleRepositorio::esTokenDuplicado(correo.error()));

    // Un mensaje que nombra la columna sin ser la clave única no cuenta como token repetido.
    ErrorBackend parecido;
    parecido.codigo = u"42501"_s;
    parecido.mensaje = u"permission denied for column cloud_dravium_token"_s;
    EXPECT_FALSE(UsuarioDetalleRepositorio::esTokenDuplicado(parecido));

    // El propio token, vacío o sin cambiar, se guarda.
    c.email = u"tecnico@ficha.test"_s;
    c.token = u"tk-ficha-tecnico"_s;
    const auto mismo = esperar(repo->actualizarUsuario(QString::fromStdString(idTecnico), c, std::nullopt));
    ASSERT_TRUE(mismo.ok()) << mismo.error().texto().toStdString();
    EXPECT_TRUE(mismo.valor().has_value());
    c.token = u"  "_s;
    ASSERT_TRUE(esperar(repo->actualizarUsuario(QString::fromStdString(idTecnico), c, std::nullopt)).ok());
    EXPECT_EQ(columna("SELECT coalesce(cloud_dravium_token, 'nulo') FROM public.usuarios WHERE id = $1",
                      {idTecnico}),
              "nulo");
}

// Cuando un administrador cambia el correo de la fila, se entra con el nuevo y ya no con el viejo.
TEST_F(FichaUsuario, ElCorreoDeLaCuentaSigueAlDeLaFila)
{
    CambiosUsuario c{u"Otro"_s, u" Otro.Nuevo@ficha.test "_s, u"usuario"_s, QString(), QString()};
    const auto r = esperar(repo->actualizarUsuario(QString::fromStdString(idOtro), c, std::nullopt));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    EXPECT_EQ(columna("SELECT email FROM auth.users WHERE id = $1", {idOtro}), "otro.nuevo@ficha.test");
    // Sin empresa escrita: ni empresa ni procedencia.
    EXPECT_EQ(
        columna("SELECT coalesce(empresa_id::text, 'nulo') || ',' || coalesce(procedencia, 'nulo') FROM "
                "public.usuarios WHERE id = $1",
                {idOtro}),
        "nulo,nulo");
    auto cliente = ApoyoBackend::nuevoCliente();
    EXPECT_FALSE(
        esperar(cliente->auth()->iniciarSesionConContrasena(u"otro@ficha.test"_s, u"Secreto-Ficha3"_s)).ok());
    EXPECT_TRUE(
        esperar(cliente->auth()->iniciarSesionConContrasena(u"otro.nuevo@ficha.test"_s, u"Secreto-Ficha3"_s))
            .ok());
}

TEST_F(FichaUsuario, LaFotoVaASuRutaYALaFila)
{
    struct Caso
    {
        QString nombre;
        QString esperado;
    };
    for (const Caso& c :
         {Caso{u"foto.PNG"_s, u"perfil/u1/5_avatar.png"_s}, Caso{u"sin punto"_s, u"perfil/u1/5_avatar.jpg"_s},
          Caso{u"a.b.Jpeg"_s, u"perfil/u1/5_avatar.jpeg"_s}})
        EXPECT_EQ(UsuarioDetalleRepositorio::rutaAvatar(u"u1"_s, c.nombre, 5), c.esperado)
            << c.nombre.toStdString();

    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    const auto r =
        esperar(repo->cambiarAvatar(QString::fromStdString(idOtro), u"Mi Foto.PNG"_s, png, 1700000000123));
    ASSERT_FALSE(r.error.has_value()) << r.error->texto().toStdString();
    const std::string ruta = "perfil/" + idOtro + "/1700000000123_avatar.png";
    EXPECT_EQ(
        columna("SELECT count(*) FROM storage.objects WHERE bucket_id = 'usuarios' AND name = $1", {ruta}),
        "1");
    EXPECT_EQ(columna("SELECT imagen FROM public.usuarios WHERE id = $1", {idOtro}), r.url.toStdString());
    EXPECT_TRUE(r.url.endsWith(QString::fromStdString(ruta)));
    EXPECT_FALSE(r.url.contains(u"?t="_s));
    // Otra con el mismo instante no pisa la primera: falla en el almacén.
    const auto repetida =
        esperar(repo->cambiarAvatar(QString::fromStdString(idOtro), u"x.png"_s, png, 1700000000123));
    ASSERT_TRUE(repetida.error.has_value());
    EXPECT_TRUE(repetida.enAlmacen);
}

// Un técnico con la pestaña de usuarios abre la ficha de otro: no ve su token ni sus derechos, no cambia
// nada suyo, y a sí mismo no se hace administrador.
TEST_F(FichaUsuario, QuienNoEsAdministradorNoLeeNiCambiaNadaAjeno)
{
    const std::string antes = columna("SELECT nombre FROM public.usuarios WHERE id = $1", {idOtro});
    // La ficha de otro no se carga (sus derechos efectivos solo los pide un administrador) y su fila no se
    // lee.
    const auto ficha = esperar(repoTecnico->cargar(QString::fromStdString(idOtro)));
    EXPECT_TRUE(!ficha.ok() || !ficha.valor().fila.has_value());
    const auto fila = esperar(tecnico->desde(u"usuarios"_s)
                                  .select(u"cloud_dravium_token, rol"_s)
                                  .eq(u"id"_s, QString::fromStdString(idOtro))
                                  .ejecutar());
    ASSERT_TRUE(fila.ok());
    EXPECT_TRUE(fila.valor().datos.empty()) << fila.valor().datos.dump();

    // Las reglas de la fila la dejan fuera sin error del servidor: sin fila devuelta, no se ha guardado.
    const auto campos = esperar(repoTecnico->guardarCampos(
        QString::fromStdString(idOtro), json{{"ver_tab_usuarios", true}, {"ver_tab_qr", true}}));
    ASSERT_FALSE(campos.ok());
    EXPECT_EQ(campos.error().estado, 403);
    CambiosUsuario c{u"Pirata"_s, u"otro@ficha.test"_s, u"admin"_s, QString(), u"tk-robado"_s};
    const auto ajeno =
        esperar(repoTecnico->actualizarUsuario(QString::fromStdString(idOtro), c, std::nullopt));
    ASSERT_TRUE(ajeno.ok()) << ajeno.error().texto().toStdString();
    EXPECT_FALSE(ajeno.valor().has_value());
    EXPECT_EQ(
        columna(
            "SELECT concat_ws(',', nombre, rol, cloud_dravium_token, coalesce(ver_tab_usuarios::text, '-'), "
            "coalesce(ver_tab_qr::text, '-')) FROM public.usuarios WHERE id = $1",
            {idOtro}),
        antes + ",usuario,tk-ficha-otro,-,-");

    c.email = u"tecnico@ficha.test"_s;
    c.token = u"tk-ficha-tecnico"_s;
    const auto yoAdmin =
        esperar(repoTecnico->actualizarUsuario(QString::fromStdString(idTecnico), c, std::nullopt));
    ASSERT_FALSE(yoAdmin.ok());
    EXPECT_EQ(yoAdmin.error().codigo, u"42501"_s);
    EXPECT_FALSE(
        esperar(repoTecnico->guardarCampos(QString::fromStdString(idTecnico), json{{"ver_tab_qr", true}}))
            .ok());
    (void)esperar(repoTecnico->darPermisosAdmin(QString::fromStdString(idTecnico)));
    EXPECT_EQ(columna("SELECT count(*) FROM public.permisos_carpetas WHERE usuario_id = $1 AND puede_editar",
                      {idTecnico}),
              "0");
    EXPECT_EQ(columna("SELECT rol FROM public.usuarios WHERE id = $1", {idTecnico}), "usuario");
}

} // namespace UsuarioDetalleBackendPrueba
