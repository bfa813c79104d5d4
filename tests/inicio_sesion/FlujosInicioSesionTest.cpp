// Repositorio y controladores del inicio de sesión contra el servidor local, en lo que las pruebas de
// las pantallas no ven: el perfil leído tras entrar, una respuesta que el cambio de correo deja atrás,
// un repositorio que desaparece a media llamada y una solicitud de registro soltada por su caja.

#include "PantallaLogin.h"

#include "Main/InicioSesion/InicioSesionController.h"
#include "Main/InicioSesion/InicioSesionRepositorio.h"
#include "Main/InicioSesion/RegistroController.h"
#include "Main/InicioSesion/RestablecerController.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace FlujosInicioSesionTest {

// Un cliente propio (la sesión solo en memoria) y el repositorio sobre él.
class ConRepositorio : public testing::Test
{
protected:
    ServidorBackendPrueba& servidor = ServidorBackendPrueba::instancia();
    ClienteBackend cliente{servidor.url(), servidor.claveAnon(), {}};
    InicioSesionRepositorio repositorio{&cliente};
};

std::string codigoDelBuzon(const std::string& email)
{
    const auto datos = ServidorBackendPrueba::instancia().ultimoCorreo(email);
    if (!datos)
        return {};
    const auto j = nlohmann::ordered_json::parse(*datos, nullptr, false);
    return j.is_object() ? j.value("codigo", std::string()) : std::string();
}

struct CasoPerfil
{
    const char* caso;
    const char* nombre; // vacío: NULL en la fila
    const char* imagen;
};

inline void PrintTo(const CasoPerfil& caso, std::ostream* salida)
{
    *salida << caso.caso;
}

class Perfil : public ConRepositorio, public testing::WithParamInterface<CasoPerfil>
{
};

struct CasoDejadoAtras
{
    const char* caso;
    bool reenvio; // si no, la comprobación del código
};

inline void PrintTo(const CasoDejadoAtras& caso, std::ostream* salida)
{
    *salida << caso.caso;
}

class RespuestaDejadaAtras : public ConRepositorio, public testing::WithParamInterface<CasoDejadoAtras>
{
};

using Repositorio = ConRepositorio;

std::optional<QString> opcional(const char* texto)
{
    return *texto ? std::optional<QString>(QString::fromUtf8(texto)) : std::nullopt;
}

TEST_P(Perfil, TrasEntrarLeeNombreEImagenDeLaFilaDeUsuarios)
{
    const CasoPerfil& c = GetParam();
    const std::string correo = PantallaLogin::correoNuevo("perfil");
    servidor.crearUsuario(correo, "Clave-Buena-1");
    ApoyoLogin::filas("UPDATE public.usuarios SET nombre = NULLIF($1, ''), imagen = NULLIF($2, '') "
                      "WHERE email = $3 RETURNING id",
                      {c.nombre, c.imagen, correo});
    const QString email = QString::fromStdString(correo);

    const auto sesion = esperar(repositorio.iniciarSesion(email, u"Clave-Buena-1"_s));
    ASSERT_TRUE(sesion.ok()) << sesion.error().texto().toStdString();
    ASSERT_TRUE(sesion.valor());
    EXPECT_FALSE(sesion.valor()->isEmpty());

    const auto perfil = esperar(repositorio.perfil(email));
    ASSERT_TRUE(perfil.ok()) << perfil.error().texto().toStdString();
    EXPECT_EQ(perfil.valor().nombre, opcional(c.nombre));
    EXPECT_EQ(perfil.valor().imagen, opcional(c.imagen));
}

INSTANTIATE_TEST_SUITE_P(
    Filas, Perfil,
    testing::Values(CasoPerfil{"NombreEImagen", "Ana Gil", "https://velmora.test/fotos/ana.png"},
                    CasoPerfil{"SinImagen", "Ana Gil", ""}, CasoPerfil{"SinNombreNiImagen", "", ""}),
    [](const testing::TestParamInfo<CasoPerfil>& info) { return std::string(info.param.caso); });

TEST_F(Repositorio, ClaveMalaEsCredencialesInvalidasYSinFilaElPerfilVaVacio)
{
    const std::string correo = PantallaLogin::correoNuevo("clavemala");
    servidor.crearUsuario(correo, "Clave-Buena-1", "usuario", "Ana Gil");
    const QString email = QString::fromStdString(correo);
    const auto mala = esperar(repositorio.iniciarSesion(email, u"Clave-Mala-1"_s));
    ASSERT_FALSE(mala.ok());
    EXPECT_TRUE(mala.error().credencialesInvalidas()) << mala.error().texto().toStdString();

    // Con sesión, el perfil de un correo sin fila es vacío, no un fallo.
    ASSERT_TRUE(esperar(repositorio.iniciarSesion(email, u"Clave-Buena-1"_s)).ok());
    const auto perfil =
        esperar(repositorio.perfil(QString::fromStdString(PantallaLogin::correoNuevo("nadie"))));
    ASSERT_TRUE(perfil.ok()) << perfil.error().texto().toStdString();
    EXPECT_FALSE(perfil.valor().nombre);
    EXPECT_FALSE(perfil.valor().imagen);
}

// Con el correo cambiado mientras el servidor contesta, la respuesta ya no es del paso que se ve: ni
// lleva al paso siguiente ni avisa; el botón queda libre y el camino se puede rehacer.
TEST_P(RespuestaDejadaAtras, CambiarElCorreoLaDescartaYElCaminoSigue)
{
    using Paso = RestablecerController::Paso;
    const std::string correo = PantallaLogin::correoNuevo("dejada");
    servidor.crearUsuario(correo, "Clave-Vieja-1");
    const QString email = QString::fromStdString(correo);
    RestablecerController c(&repositorio);
    QCoro::waitFor(c.enviarCodigo(email));
    ASSERT_EQ(c.paso(), Paso::codigo);
    ASSERT_TRUE(c.aviso());
    const int avisos = c.aviso()->numero;
    const QString codigo = QString::fromStdString(codigoDelBuzon(correo));
    ASSERT_EQ(codigo.size(), 6);

    // El código bueno: sin el descarte, su 200 llevaría a elegir contraseña con el correo cambiado.
    auto tarea = GetParam().reenvio ? c.enviarCodigo(email) : c.verificarCodigo(email, codigo);
    ASSERT_TRUE(c.ocupado());
    c.cambiarCorreo();
    EXPECT_EQ(c.paso(), Paso::correo);
    QCoro::waitFor(std::move(tarea));
    EXPECT_FALSE(c.ocupado());
    EXPECT_EQ(c.paso(), Paso::correo);
    EXPECT_FALSE(c.error());
    EXPECT_EQ(c.aviso()->numero, avisos);

    QCoro::waitFor(c.enviarCodigo(email));
    ASSERT_EQ(c.paso(), Paso::codigo);
    EXPECT_EQ(c.aviso()->numero, avisos + 1);
    QCoro::waitFor(c.verificarCodigo(email, QString::fromStdString(codigoDelBuzon(correo))));
    EXPECT_FALSE(c.error());
    EXPECT_EQ(c.paso(), Paso::contrasena);
}

INSTANTIATE_TEST_SUITE_P(Restablecer, RespuestaDejadaAtras,
                         testing::Values(CasoDejadoAtras{"Reenvio", true},
                                         CasoDejadoAtras{"ComprobacionDelCodigo", false}),
                         [](const testing::TestParamInfo<CasoDejadoAtras>& info) {
                             return std::string(info.param.caso);
                         });

// El repositorio se va con la primera comprobación en vuelo: el intento acaba con un fallo y no
// sigue con la comprobación de la petición pendiente.
TEST_F(Repositorio, SiElRepositorioSeVaAMediaLlamadaElIntentoAcabaSinSeguir)
{
    auto otro = std::make_unique<InicioSesionRepositorio>(&cliente);
    InicioSesionController c(otro.get());
    int cambios = 0;
    QObject::connect(&c, &InicioSesionController::cambiado, [&cambios] { ++cambios; });
    (void)servidor.llamadasRpc();
    auto tarea = c.entrar(QString::fromStdString(PantallaLogin::correoNuevo("sinrepo")), u"Clave-1"_s);
    ASSERT_TRUE(c.ocupado());
    otro.reset();
    QCoro::waitFor(std::move(tarea));
    EXPECT_FALSE(c.ocupado());
    ASSERT_TRUE(c.desenlace());
    EXPECT_EQ(c.desenlace()->tipo, InicioSesionController::Desenlace::Tipo::Error);
    EXPECT_EQ(c.desenlace()->mensaje, u"Error inesperado: Repositorio cerrado"_s);
    EXPECT_EQ(c.desenlace()->intento, c.generacion());
    EXPECT_EQ(cambios, 2); // ocupado y el final
    UtilWidgets::procesar(200);
    const auto llamadas = servidor.llamadasRpc();
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].first, "email_ya_registrado");
}

// Soltado sin solicitud se borra en el acto; con una en curso deja a su dueño, la termina (fila y
// correo de confirmación) y se borra al acabar.
TEST_F(Repositorio, UnaSolicitudSoltadaTerminaYElControladorSeBorra)
{
    QPointer<RegistroController> ocioso(new RegistroController(&repositorio));
    ocioso->soltar();
    EXPECT_TRUE(ocioso.isNull());

    const std::string correo = PantallaLogin::correoNuevo("soltada");
    auto dueno = std::make_unique<QObject>();
    QPointer<RegistroController> c(new RegistroController(&repositorio, dueno.get()));
    auto tarea = c->registrar(u"Ana"_s, QString::fromStdString(correo), u"Frío SL"_s, u"secreto1"_s);
    ASSERT_TRUE(c->cargando());
    c->soltar();
    dueno.reset();
    ASSERT_FALSE(c.isNull());
    QCoro::waitFor(std::move(tarea));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(c.isNull());
    const auto fila =
        ApoyoLogin::filas("SELECT estado FROM public.usuarios_peticion WHERE email = $1", {correo});
    ASSERT_EQ(fila.size(), 1u);
    EXPECT_EQ(fila[0][0], "pendiente");
    EXPECT_TRUE(servidor.ultimoCorreo(correo));
}

} // namespace FlujosInicioSesionTest
