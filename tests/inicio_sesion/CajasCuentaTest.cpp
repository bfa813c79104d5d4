// Cajas de solicitud de registro y de restablecimiento de contraseña contra el servidor local: la
// petición guardada con su hash, las reglas con los blancos recortados y los tres pasos del código
// leído del buzón de salida del servidor.

#include "PantallaLogin.h"

#include "Main/InicioSesion/BotonCarga.h"
#include "Main/InicioSesion/CampoLogin.h"
#include "Main/InicioSesion/EnlaceLogin.h"
#include "Main/InicioSesion/RegisterBox.h"
#include "Main/InicioSesion/ResetPasswordBox.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include <gtest/gtest.h>

#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace PantallaLogin;

namespace CajasCuentaTest {

// Una caja sola como página de un navegador, con el cliente único de la aplicación.
template <typename Caja> class ConCaja : public testing::Test
{
protected:
    // An ASSERT that fails inside SetUp makes gtest skip the test body, so the tests can use caja
    // without checking it first. The final llamadasRpc() read discards its result: the tests that
    // look at llamadas[0] or at empty() count on the record starting with their own calls.
    void SetUp() override
    {
        ApoyoLogin::llaveroDelCaso("velmora-pruebas-cajas-");
        ASSERT_TRUE(ApoyoLogin::clienteUnico());
        // The callback stands in for what the application does when the box asks to go back: it
        // just counts. Capturing this is valid because the fixture outlives the page held by its
        // own member navegador.
        caja = new Caja([this] { ++vueltas; });
        navegador.empujar(caja, Transicion::ninguna());
        UtilWidgets::mostrar(&navegador, QSize(1000, 900));
        (void)ServidorBackendPrueba::instancia().llamadasRpc();
    }

    void pulsar(QWidget* w) { UtilWidgets::clic(w); }

    // Declared before navegador so that it is built first and destroyed last; the waits in the
    // tests receive it as an argument.
    RelojFalso reloj;
    Navegador navegador;
    // QPointer turns null when the box is destroyed, which is how a test can tell that the page
    // has really gone.
    QPointer<Caja> caja;
    // Times the box has asked to go back, whether through its back button or link or after
    // finishing its work. Tests compare it with 1 to detect a repeated call as well as a missing
    // one.
    int vueltas = 0;
};

using Registro = ConCaja<RegisterBox>;
using Restablecer = ConCaja<ResetPasswordBox>;

// Checks a pending request's password by asking the server function rather than comparing hashes,
// since a bcrypt hash carries its own salt and cannot be recomputed and matched as text. A failed
// call also gives false, so the negative checks gain their meaning from a positive one in the same
// test.
bool pendienteValida(const std::string& email, const std::string& password)
{
    nlohmann::ordered_json p;
    p["p_email"] = email;
    p["p_password"] = password;
    const auto r = esperar(ClienteBackend::instancia()->rpc(u"peticion_pendiente_password_valida"_s, p));
    return r.ok() && r.valor().datos == true;
}

// Gets the reset code out of the last mail sent to the address. No mail, text that is not a JSON
// object and an object without "codigo" all give an empty string, so the caller must check the
// length before using it.
std::string codigoDelBuzon(const std::string& email)
{
    const auto datos = ServidorBackendPrueba::instancia().ultimoCorreo(email);
    if (!datos)
        return {};
    // With the last argument false the parser does not throw on bad text; it returns a discarded
    // value, for which is_object() is false.
    const auto j = nlohmann::ordered_json::parse(*datos, nullptr, false);
    return j.is_object() ? j.value("codigo", std::string()) : std::string();
}

} // namespace CajasCuentaTest

using namespace CajasCuentaTest;

// Follows one registration from the form to the stored row, the password check, the mail and the
// order of the server calls. The fields are filled with surrounding blanks so that each later
// comparison also proves the trimming.
TEST_F(Registro, GuardaUnaPeticionPendienteConElHashDeLaClaveRecortada)
{
    const std::string correo = correoNuevo("Alta");
    caja->campoNombre()->setTexto(u"  Ana Gil "_s);
    caja->campoCorreo()->setTexto(u"  "_s + QString::fromStdString(correo) + u" "_s);
    caja->campoEmpresa()->setTexto(u" Frío SL "_s);
    caja->campoContrasena()->setTexto(u"  secreto1  "_s);
    pulsar(caja->botonRegistrarse());
    // The click starts the submission synchronously, so the loading state must be visible before
    // any event is processed.
    EXPECT_TRUE(caja->cargando());
    ASSERT_TRUE(esperarQue(reloj, [this] { return !caja->cargando(); }));

    EXPECT_EQ(mensajes(&navegador),
              QStringList{u"Solicitud enviada. Espera a que el administrador valide tu cuenta."_s});
    EXPECT_EQ(vueltas, 1);
    // The columns come back as text, which is why the boolean expression in the last one is
    // compared with "t". The search ignores case, but the later comparison with correo does not,
    // so the stored capitals are really checked.
    const auto fila =
        ApoyoLogin::filas("SELECT nombre, email, empresa, estado, password, fecha_solicitud IS NOT NULL "
                          "FROM public.usuarios_peticion WHERE lower(email) = lower($1)",
                          {correo});
    ASSERT_EQ(fila.size(), 1u);
    EXPECT_EQ(fila[0][0], "Ana Gil");
    EXPECT_EQ(fila[0][1], correo); // recortado, con sus mayúsculas
    EXPECT_EQ(fila[0][2], "Frío SL");
    EXPECT_EQ(fila[0][3], "pendiente");
    // Searching backwards from position 0 can match at the start alone, so this is a "starts with"
    // test. "$2b$" is the bcrypt prefix.
    EXPECT_EQ(fila[0][4].rfind("$2b$", 0), 0u) << fila[0][4];
    EXPECT_EQ(fila[0][4].find("secreto1"), std::string::npos);
    EXPECT_EQ(fila[0][5], "t");
    // La comprobación del servidor acepta la clave recortada (la que enviará el inicio de sesión).
    EXPECT_TRUE(pendienteValida(correo, "secreto1"));
    // Rejecting the untrimmed password shows two things: the blanks were removed before hashing,
    // and the server function does not trim what it receives.
    EXPECT_FALSE(pendienteValida(correo, "  secreto1  "));
    EXPECT_FALSE(pendienteValida(correo, "secreto2"));
    // Y el correo de confirmación, sin contraseña.
    const auto correoConfirmacion = ServidorBackendPrueba::instancia().ultimoCorreo(correo);
    // Must be an ASSERT, because the next checks dereference the optional.
    ASSERT_TRUE(correoConfirmacion);
    EXPECT_NE(correoConfirmacion->find("confirmacion"), std::string::npos);
    EXPECT_EQ(correoConfirmacion->find("secreto1"), std::string::npos);

    // The pending request check goes before the registered address check, and both before the
    // rest. The size is tested with "at least" because later calls, such as those of
    // pendienteValida, may follow these two.
    const auto llamadas = ServidorBackendPrueba::instancia().llamadasRpc();
    ASSERT_GE(llamadas.size(), 2u);
    EXPECT_EQ(llamadas[0].first, "existe_peticion_pendiente");
    EXPECT_EQ(llamadas[1].first, "email_ya_registrado");
    // Comparing the whole serialized body proves that the address is the single argument and that
    // it travels trimmed but with its capitals.
    EXPECT_EQ(llamadas[0].second, nlohmann::ordered_json({{"p_email", correo}}).dump());
}

// Covers destroying the box while its request is still running: the work must finish on the server
// without touching the dead widget, showing a message or calling the callback a second time.
TEST_F(Registro, SiLaCajaSeVaDuranteElEnvioLaPeticionSeGuardaYNoSeMuestraNada)
{
    const std::string correo = correoNuevo("sevaalta");
    caja->campoNombre()->setTexto(u"Ana"_s);
    caja->campoCorreo()->setTexto(QString::fromStdString(correo));
    caja->campoEmpresa()->setTexto(u"Frío SL"_s);
    caja->campoContrasena()->setTexto(u"secreto1"_s);
    pulsar(caja->botonRegistrarse());
    ASSERT_TRUE(caja->cargando());
    pulsar(caja->botonVolver()); // se puede volver también mientras se envía
    EXPECT_EQ(vueltas, 1);
    // Replacing the pages removes the box from the navigator, but its deletion may be deferred
    // until the event loop runs.
    navegador.reemplazarTodas(new QWidget, Transicion::ninguna());
    // Delivers the pending deferred deletions right now, so that the next assertion can require
    // the pointer to be null while the request is still on its way.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(caja.isNull());
    // The box can no longer be asked whether it is loading, so the arrival of the confirmation
    // mail marks the end of the submission.
    ASSERT_TRUE(esperarQue(
        reloj, [&correo] { return ServidorBackendPrueba::instancia().ultimoCorreo(correo).has_value(); }));
    // Gives a late reply time to reach the client; without this the two checks for "nothing
    // happened" could pass simply by running too early.
    UtilWidgets::procesar(200);
    EXPECT_TRUE(pendienteValida(correo, "secreto1"));
    EXPECT_TRUE(mensajes(&navegador).isEmpty());
    // Still the one call made by the back button: completing the registration did not add another.
    EXPECT_EQ(vueltas, 1);
}

struct CasoClaveCorta
{
    const char* caso;
    // Zero-terminated UTF-16, as QString::fromUtf16 needs when it is called without a length.
    const char16_t* clave;
    // True if the password must get past the form's rule and start a submission.
    bool pasa;
};

// gtest finds this by argument-dependent lookup, so it has to live in the same namespace as the
// struct. It makes a failure show the case name instead of raw bytes.
inline void PrintTo(const CasoClaveCorta& caso, std::ostream* salida)
{
    *salida << caso.caso;
}

// Registro already derives from testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ReglaClave : public Registro, public testing::WithParamInterface<CasoClaveCorta>
{
};

// The six-character minimum applies to the trimmed text. "  abc  " has seven characters but counts
// as three and is refused, while " abcdef " counts as six and is sent.
TEST_P(ReglaClave, SeCuentaSinLosBlancosDeLosExtremos)
{
    const CasoClaveCorta& c = GetParam();
    caja->campoNombre()->setTexto(u"Ana"_s);
    caja->campoCorreo()->setTexto(QString::fromStdString(correoNuevo("regla")));
    caja->campoEmpresa()->setTexto(u"Frío SL"_s);
    caja->campoContrasena()->setTexto(QString::fromUtf16(c.clave));
    pulsar(caja->botonRegistrarse());
    EXPECT_EQ(caja->campoContrasena()->error(), c.pasa ? QString() : u"Mínimo 6 caracteres"_s);
    // The rule is applied within the click itself, so a refused password must leave the box idle
    // at once.
    EXPECT_EQ(caja->cargando(), c.pasa);
    ASSERT_TRUE(esperarQue(reloj, [this] { return !caja->cargando(); }));
    UtilWidgets::procesar(100);
    // A refused password must not reach the server at all, whereas an accepted one leaves at least
    // one call in the record. The short processing before this lets a wrongly sent call show up.
    EXPECT_EQ(ServidorBackendPrueba::instancia().llamadasRpc().empty(), !c.pasa);
}

INSTANTIATE_TEST_SUITE_P(Registro, ReglaClave,
                         testing::Values(CasoClaveCorta{"SeisEspacios", u"      ", false},
                                         CasoClaveCorta{"TresLetrasEntreBlancos", u"  abc  ", false},
                                         CasoClaveCorta{"CincoLetras", u"abcde", false},
                                         CasoClaveCorta{"SeisLetrasConBlancos", u" abcdef ", true}),
                         [](const testing::TestParamInfo<CasoClaveCorta>& info) {
                             // gtest requires these names to be unique and made of letters, digits
                             // or underscores, so the case labels have to keep to that.
                             return std::string(info.param.caso);
                         });

// First the empty form, stopped by the form itself, then two addresses that the server already
// knows, one with an account and one with a pending request. Neither path may add a row or call
// the callback.
TEST_F(Registro, CamposVaciosYCorreosYaUsadosNoEscribenNada)
{
    pulsar(caja->botonRegistrarse());
    EXPECT_EQ(caja->campoNombre()->error(), u"Ingresa tu nombre"_s);
    EXPECT_EQ(caja->campoCorreo()->error(), u"Ingresa tu correo"_s);
    EXPECT_EQ(caja->campoEmpresa()->error(), u"Ingresa tu empresa"_s);
    EXPECT_FALSE(caja->cargando());

    auto& servidor = ServidorBackendPrueba::instancia();
    const std::string registrado = correoNuevo("yaesta");
    servidor.crearUsuario(registrado, "Clave-1234");
    const std::string pendiente = correoNuevo("pendiente");
    // The insert leaves out estado, so the row takes the column's default, and the message
    // expected below needs that default to count as pending.
    ApoyoLogin::filas(
        "INSERT INTO public.usuarios_peticion (nombre, email, password) VALUES ('P', $1, '$2b$10$x') "
        "RETURNING id",
        {pendiente});
    const struct
    {
        std::string correo;
        QString mensaje;
    } casos[] = {{registrado, u"Error: Este correo ya está registrado."_s},
                 {pendiente, u"Error: Ya existe una solicitud pendiente con este correo."_s}};
    for (const auto& c : casos) {
        caja->campoNombre()->setTexto(u"Ana"_s);
        // Typed in capitals although the stored address is not, so both server checks must ignore
        // case.
        caja->campoCorreo()->setTexto(QString::fromStdString(c.correo).toUpper());
        caja->campoEmpresa()->setTexto(u"Frío SL"_s);
        caja->campoContrasena()->setTexto(u"secreto1"_s);
        pulsar(caja->botonRegistrarse());
        ASSERT_TRUE(esperarQue(reloj, [this] { return !caja->cargando(); }));
        // Looks for the message among those on screen instead of comparing the whole list, since
        // the previous round's message may still be showing.
        EXPECT_TRUE(mensajes(&navegador).contains(c.mensaje))
            << mensajes(&navegador).join(u" | "_s).toStdString();
        // A refusal keeps what was typed, so that the user can correct it.
        EXPECT_EQ(caja->campoCorreo()->texto(), QString::fromStdString(c.correo).toUpper());
    }
    EXPECT_EQ(vueltas, 0);
    const auto filas =
        ApoyoLogin::filas("SELECT count(*) FROM public.usuarios_peticion WHERE lower(email) IN "
                          "(lower($1), lower($2))",
                          {registrado, pendiente});
    EXPECT_EQ(filas[0][0], "1"); // solo la que ya estaba
}

// Walks the reset box through its three steps. Each failed attempt must leave the step and the
// typed code as they were, and the new password is finally proved by signing in with it.
TEST_F(Restablecer, CodigoMaloUn204YElBuenoCambianLaClaveRecortada)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    const std::string correo = correoNuevo("reset");
    servidor.crearUsuario(correo, "Clave-Vieja-1");
    EXPECT_EQ(caja->paso(), ResetPasswordBox::Paso::correo);

    caja->campoCorreo()->setTexto(u"  "_s + QString::fromStdString(correo) + u" "_s);
    pulsar(caja->botonPrincipal());
    ASSERT_TRUE(esperarQue(reloj, [this] { return !caja->ocupada(); }));
    EXPECT_EQ(caja->paso(), ResetPasswordBox::Paso::codigo);
    EXPECT_EQ(mensajes(&navegador),
              QStringList{u"Si existe una cuenta con ese correo, te hemos enviado un código."_s});
    const std::string codigo = codigoDelBuzon(correo);
    // Also catches a missing mail, for which codigoDelBuzon returns an empty string.
    ASSERT_EQ(codigo.size(), 6u);

    // Un código equivocado.
    const std::string malo = codigo == "000000" ? "111111" : "000000";
    // malo can never equal the real code: it is "000000" unless that is the code itself, and then
    // it is "111111".
    caja->campoCodigo()->setTexto(QString::fromStdString(malo));
    pulsar(caja->botonPrincipal());
    ASSERT_TRUE(esperarQue(reloj, [this] { return !caja->ocupada(); }));
    EXPECT_EQ(caja->error(), std::optional<QString>(u"Correo o código incorrecto"_s));
    EXPECT_EQ(caja->paso(), ResetPasswordBox::Paso::codigo);
    EXPECT_EQ(caja->campoCodigo()->texto(), QString::fromStdString(malo));

    // Escribir borra el error; un 204 tampoco vale.
    caja->campoCodigo()->setTexto(QString::fromStdString(codigo));
    EXPECT_FALSE(caja->error());
    // The forced reply serves one request: the following click reaches the real function without
    // anything being restored here.
    servidor.forzarRespuesta("/functions/v1/check-reset-code", 204);
    pulsar(caja->botonPrincipal());
    ASSERT_TRUE(esperarQue(reloj, [this] { return !caja->ocupada(); }));
    // A 204 is a success status without a body, so the box must look for the confirmation in the
    // content and not settle for the status.
    EXPECT_EQ(caja->error(), std::optional<QString>(u"Correo o código incorrecto"_s));
    EXPECT_EQ(caja->paso(), ResetPasswordBox::Paso::codigo);

    // El bueno.
    pulsar(caja->botonPrincipal());
    // The click above sends the same code again without retyping it. Neither the wrong attempt nor
    // the 204 has used it up.
    ASSERT_TRUE(esperarQue(reloj, [this] { return !caja->ocupada(); }));
    EXPECT_FALSE(caja->error());
    ASSERT_EQ(caja->paso(), ResetPasswordBox::Paso::contrasena);
    EXPECT_EQ(caja->subtitulo(), u"Elige tu nueva contraseña."_s);

    // Reglas del paso de la contraseña.
    const struct
    {
        // In the first row the two texts also differ, yet the blank message wins, so that rule is
        // checked before the mismatch. The last row has six blanks in both fields: enough for the
        // length, but empty once trimmed.
        QString nueva, confirmacion, error;
    } reglas[] = {{u""_s, u"abcdef"_s, u"Introduce y confirma la nueva contraseña"_s},
                  {u"abcdef"_s, u"abcdeg"_s, u"Las contraseñas no coinciden"_s},
                  {u"abcde"_s, u"abcde"_s, u"La contraseña debe tener al menos 6 caracteres"_s},
                  {u"      "_s, u"      "_s, u"Introduce y confirma la nueva contraseña"_s}};
    for (const auto& r : reglas) {
        caja->campoNueva()->setTexto(r.nueva);
        caja->campoConfirmar()->setTexto(r.confirmacion);
        pulsar(caja->botonPrincipal());
        EXPECT_EQ(caja->error(), std::optional<QString>(r.error)) << r.nueva.toStdString();
        // These rules are settled inside the click, with no request started.
        EXPECT_FALSE(caja->ocupada());
    }

    // The blanks are in one field alone, so the pair matches only if both are trimmed before being
    // compared.
    caja->campoNueva()->setTexto(u"  Clave-Nueva-2 "_s);
    caja->campoConfirmar()->setTexto(u"Clave-Nueva-2"_s);
    pulsar(caja->botonPrincipal());
    // Finishes on success or on an error, so a refusal fails at the next check instead of using up
    // the whole wait.
    ASSERT_TRUE(esperarQue(reloj, [this] { return vueltas > 0 || (!caja->ocupada() && caja->error()); }));
    EXPECT_FALSE(caja->error());
    EXPECT_EQ(vueltas, 1);
    EXPECT_TRUE(
        mensajes(&navegador).contains(u"Contraseña cambiada correctamente. Ya puedes iniciar sesión."_s));

    // La nueva, sin los blancos, es la que abre la cuenta; la vieja ya no.
    ClienteBackend cliente(servidor.url(), servidor.claveAnon(), {});
    // A separate client does the signing in, which leaves the session of the application's single
    // client alone.
    EXPECT_TRUE(esperar(cliente.auth()->iniciarSesionConContrasena(QString::fromStdString(correo),
                                                                   u"Clave-Nueva-2"_s))
                    .ok());
    EXPECT_FALSE(esperar(cliente.auth()->iniciarSesionConContrasena(QString::fromStdString(correo),
                                                                    u"Clave-Vieja-1"_s))
                     .ok());
}

// Checks the rules of the first two steps and the ways back. The addresses run in order with the
// valid one last, because it starts a request that is awaited only after the loop.
TEST_F(Restablecer, ReglasDeCorreoYCodigoYVueltasAtras)
{
    const struct
    {
        QString correo;
        bool valido;
    } correos[] = {
        {u"ana@velmora"_s, false}, {u"a b@velmora.test"_s, false}, {u"   "_s, false}, {u"a@b.c"_s, true}};
    for (const auto& c : correos) {
        caja->campoCorreo()->setTexto(c.correo);
        pulsar(caja->botonPrincipal());
        if (!c.valido) {
            EXPECT_EQ(caja->error(), std::optional<QString>(u"Introduce un correo electrónico válido"_s))
                << c.correo.toStdString();
            EXPECT_FALSE(caja->ocupada());
        }
    }
    ASSERT_TRUE(esperarQue(reloj, [this] { return !caja->ocupada(); }));
    ASSERT_EQ(caja->paso(), ResetPasswordBox::Paso::codigo); // sin cuenta la respuesta es la misma

    // " 12345" and "12345 " have six characters but five after trimming, so the exact length is
    // measured on the trimmed code.
    for (const QString& codigo : {u"12345"_s, u" 12345"_s, u"12345 "_s}) {
        caja->campoCodigo()->setTexto(codigo);
        pulsar(caja->botonPrincipal());
        EXPECT_EQ(caja->error(), std::optional<QString>(u"El código debe tener exactamente 6 dígitos"_s));
        EXPECT_FALSE(caja->ocupada());
    }
    caja->campoCodigo()->setTexto(u"abcdef"_s); // seis letras pasan la regla y van al servidor
    pulsar(caja->botonPrincipal());
    EXPECT_TRUE(caja->ocupada());
    ASSERT_TRUE(esperarQue(reloj, [this] { return !caja->ocupada(); }));
    EXPECT_EQ(caja->error(), std::optional<QString>(u"Correo o código incorrecto"_s));

    // Going back to the address drops the code and the error but keeps the address, which must be
    // editable again.
    pulsar(caja->botonCambiarCorreo());
    EXPECT_EQ(caja->paso(), ResetPasswordBox::Paso::correo);
    EXPECT_TRUE(caja->campoCodigo()->texto().isEmpty());
    EXPECT_FALSE(caja->error());
    EXPECT_EQ(caja->campoCorreo()->texto(), u"a@b.c"_s);
    EXPECT_FALSE(caja->campoCorreo()->edicion()->isReadOnly());

    pulsar(caja->enlaceVolver());
    EXPECT_EQ(vueltas, 1);
}
