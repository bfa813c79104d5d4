// Cliente del cloud contra el simulador por sockets reales: clasificación de respuestas, token,
// cierre, límite de tiempo y registro.

#include "Dravium/ControlesDravium.h"
#include "Dravium/DraviumCliente.h"
#include "Plataforma/Backend/LecturaJson.h"

#include "NubePrueba.h"
#include "RelojFalso.h"
#include "ServidorFijoPrueba.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <QTcpServer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace ClienteDraviumTestInterno {

// Path without the common prefix: the simulator receives it as
// /api/public/devices/disp-1/controls.
const QString rutaControles = u"/devices/disp-1/controls?option=primaryEntity"_s;

// GoogleTest creates a new fixture for each test, so every test starts with its own simulator and
// an empty request list. The base address is static and outlives the test; setting it again in
// SetUp undoes the change made by tests that point the client at another server.
class ClienteDraviumTest : public ::testing::Test
{
protected:
    void SetUp() override { DraviumCliente::setUrlBase(nube.url()); }
    NubePrueba nube{NubePrueba::dispositivosPrueba()};
};

// One row of the table: the fault requested from the simulator and the error the client must build
// from it.
struct CasoEstado
{
    const char* modo;
    MotivoErrorDravium::Valor motivo;
    const char* detalle; // exacto; nullptr: solo que no esté vacío
};

// GoogleTest finds this function by argument type and uses it to show the parameter in its
// messages; without it, it would print the bytes of the struct.
void PrintTo(const CasoEstado& c, std::ostream* os)
{
    *os << c.modo;
}

class EstadosHttp : public ClienteDraviumTest, public ::testing::WithParamInterface<CasoEstado>
{
};

// GoogleTest accepts only letters, digits and underscores in these names, and they must not
// repeat. Mode 302 gives modo_302.
std::string nombreCaso(const ::testing::TestParamInfo<CasoEstado>& info)
{
    return std::string("modo_") + info.param.modo;
}

// Global because a Qt message handler is a plain function pointer and cannot carry captured state.
std::vector<QString> mensajes;
// El manejador que había (el del main de las pruebas, que comprueba los avisos de Qt): cada línea sigue a él.
QtMessageHandler siguienteManejador = nullptr;

// Stores the category next to the text, so a leak through either would be seen, and then passes
// the line on. The category pointer may be null, and in that case an empty text takes its place.
void capturar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensaje)
{
    mensajes.push_back(QString::fromUtf8(contexto.category ? contexto.category : "") + u" "_s + mensaje);
    if (siguienteManejador)
        siguienteManejador(tipo, contexto, mensaje);
}

TEST_P(EstadosHttp, CadaRespuestaDaSuMotivoYDetalle)
{
    // The fault is tied to disp-1, the device in rutaControles, so it has to be set before the
    // request is made.
    const CasoEstado caso = GetParam();
    nube.fallo(u"disp-1"_s, QString::fromUtf8(caso.modo));
    DraviumCliente cliente(u"token-prueba"_s);
    const auto r = QCoro::waitFor(cliente.obtenerJson(rutaControles));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().motivo, caso.motivo) << r.error().motivo.nombre().toStdString();
    // ASSERT stops the test here because the following checks dereference the detail.
    ASSERT_TRUE(r.error().detalle.has_value());
    if (caso.detalle) {
        EXPECT_EQ(r.error().detalle->toStdString(), caso.detalle);
    } else {
        EXPECT_FALSE(r.error().detalle->isEmpty());
    }
}

// The unexpected statuses, 302 and 400, carry the response body in the detail, which helps to
// diagnose them; 401, 403, 404, 500 and 503 carry just the status. The 302 is reported as an
// invalid response, not followed. For an empty or malformed body the exact wording is left open.
INSTANTIATE_TEST_SUITE_P(
    Simulador, EstadosHttp,
    ::testing::Values(CasoEstado{"vacio", MotivoErrorDravium::respuestaInvalida, nullptr},
                      CasoEstado{"malformado", MotivoErrorDravium::respuestaInvalida, nullptr},
                      CasoEstado{"302", MotivoErrorDravium::respuestaInvalida,
                                 "HTTP 302: {\"error\":\"Fallo simulado HTTP 302\"}"},
                      CasoEstado{"400", MotivoErrorDravium::respuestaInvalida,
                                 "HTTP 400: {\"error\":\"Fallo simulado HTTP 400\"}"},
                      CasoEstado{"401", MotivoErrorDravium::noAutorizado, "HTTP 401"},
                      CasoEstado{"403", MotivoErrorDravium::noAutorizado, "HTTP 403"},
                      CasoEstado{"404", MotivoErrorDravium::noEncontrado, "HTTP 404"},
                      CasoEstado{"500", MotivoErrorDravium::errorServidor, "HTTP 500"},
                      CasoEstado{"503", MotivoErrorDravium::errorServidor, "HTTP 503"}),
    nombreCaso);

TEST_F(ClienteDraviumTest, UnaListaEnDataYUnaListaSueltaSeLeen)
{
    DraviumCliente cliente(u"token-prueba"_s);
    const auto enData = QCoro::waitFor(cliente.obtenerJson(rutaControles));
    ASSERT_TRUE(enData.ok());
    // obtenerJson returns the whole body, here an object with data; listaDeRespuesta is what takes
    // the list out. Both functions are needed to accept the two response shapes.
    ASSERT_TRUE(listaDeRespuesta(enData.valor()).has_value());
    EXPECT_EQ(listaDeRespuesta(enData.valor())->size(), 2u);
    EXPECT_TRUE(enData.valor().is_object());

    const auto suelta =
        QCoro::waitFor(cliente.obtenerJson(u"/devices/disp-lista/controls?option=primaryEntity"_s));
    ASSERT_TRUE(suelta.ok());
    EXPECT_TRUE(suelta.valor().is_array());
    EXPECT_EQ(listaDeRespuesta(suelta.valor())->size(), 1u);

    // Cabeceras propias: el token (aceptado por el simulador) y Accept.
    const Json peticiones = nube.peticiones();
    // Checked with ASSERT because indexing a constant JSON array beyond its end is undefined
    // behaviour.
    ASSERT_EQ(peticiones.size(), 2u);
    EXPECT_EQ(peticiones[0]["accept"], "application/json");
    EXPECT_EQ(peticiones[0]["ruta"], "/api/public/devices/disp-1/controls?option=primaryEntity");
}

TEST_F(ClienteDraviumTest, UnErrorJuntoAUnaListaGanaEnLasLecturas)
{
    nube.fallo(u"disp-1"_s, u"errorEnCuerpo"_s);
    DraviumCliente cliente(u"token-prueba"_s);
    // At this level the read succeeds: the HTTP status is good and the body is valid JSON, so
    // obtenerJson does not look at the error field.
    const auto crudo = QCoro::waitFor(cliente.obtenerJson(rutaControles));
    ASSERT_TRUE(crudo.ok());
    EXPECT_EQ(errorEnCuerpo(crudo.valor()), u"Fallo simulado del cloud"_s);
    ASSERT_TRUE(listaDeRespuesta(crudo.valor()).has_value());
    EXPECT_FALSE(listaDeRespuesta(crudo.valor())->empty());

    // ControlesDravium does look at it, and the error wins even though the list that came with it
    // is not empty. Returning the list would hide the cloud's failure.
    ControlesDravium controles(&cliente);
    const auto r = QCoro::waitFor(controles.deDevice(u"disp-1"_s));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().motivo, MotivoErrorDravium::errorServidor);
    EXPECT_EQ(r.error().detalle, u"Fallo simulado del cloud"_s);
}

// Un par de la red que anida sin fin no agota la pila de quien lee la lista: la respuesta es inválida.
TEST_F(ClienteDraviumTest, UnaRespuestaAnidadaSinFinEsInvalidaSinAgotarLaPila)
{
    // The error is checked through deDevice, the same path a real reading takes, and it must come
    // back as a normal result.
    nube.fallo(u"disp-1"_s, u"anidado"_s);
    DraviumCliente cliente(u"token-prueba"_s);
    ControlesDravium controles(&cliente);
    const auto r = QCoro::waitFor(controles.deDevice(u"disp-1"_s));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().motivo, MotivoErrorDravium::respuestaInvalida);
    EXPECT_EQ(r.error().detalle, u"El JSON anida más de 512 niveles"_s);
}

// Los límites de entrada, justo en el borde: 512 niveles se leen, 513 no.
TEST(CuerpoDravium, ElLimiteDeAnidamientoEstaEnSuBorde)
{
    // Tests both sides of the limit, 512 and 513, so a comparison that is off by one fails in one
    // of the two rounds.
    for (const int niveles : {LecturaJson::anidamientoEntrada, LecturaJson::anidamientoEntrada + 1}) {
        // The outer object is itself one level, so the arrays add niveles - 1: for 512 levels
        // there are 511 opening and 511 closing brackets.
        const QByteArray texto =
            "{\"data\":" + QByteArray(niveles - 1, '[') + QByteArray(niveles - 1, ']') + "}";
        QString error;
        const auto valor = decodificarCuerpoDravium(texto, &error);
        EXPECT_EQ(valor.has_value(), niveles <= LecturaJson::anidamientoEntrada) << niveles;
        // The list printed without spaces is just its brackets, so 512 levels give 2 * 511 = 1022
        // characters. This confirms that nothing was cut off at the limit.
        if (valor)
            EXPECT_EQ(listaDeRespuesta(*valor)->dump().size(), static_cast<std::size_t>(2 * (niveles - 1)));
    }
}

TEST_F(ClienteDraviumTest, UnTokenDesconocidoRecibe401)
{
    // The client cannot tell that this token is unknown: it is not blank, so the request goes out
    // and the rejection comes from the server.
    DraviumCliente cliente(u"token-que-no-existe"_s);
    const auto r = QCoro::waitFor(cliente.obtenerJson(rutaControles));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().motivo, MotivoErrorDravium::noAutorizado);
    EXPECT_EQ(r.error().detalle, u"HTTP 401"_s);
}

TEST_F(ClienteDraviumTest, UnTokenEnBlancoNoPideNada)
{
    // Spaces, empty text and no value at all must behave alike.
    for (const std::optional<QString>& token :
         {std::optional<QString>(u"   "_s), std::optional<QString>(u""_s), std::optional<QString>()}) {
        DraviumCliente cliente(token);
        EXPECT_FALSE(cliente.tieneToken());
        const auto lectura = QCoro::waitFor(cliente.obtenerJson(rutaControles));
        // Writing takes a different method from reading, so the token check is tested on both.
        const auto escritura = QCoro::waitFor(
            cliente.enviarJson(u"/devices/disp-1/controls/ctrl-1/parameters/4"_s, Json{{"entity_value", 1}}));
        for (const auto* r : {&lectura, &escritura}) {
            ASSERT_FALSE(r->ok());
            EXPECT_EQ(r->error(), ErrorDravium(MotivoErrorDravium::sinTokenUsuario));
        }
    }
    // The error alone would not prove that nothing was sent; the simulator's empty list does.
    EXPECT_TRUE(nube.peticiones().empty());
}

TEST_F(ClienteDraviumTest, UnClienteCerradoAcabaConSinConexionTambienEnCurso)
{
    nube.fallo(u"disp-1"_s, u"timeout"_s);
    DraviumCliente cliente(u"token-prueba"_s);
    // The task is kept without waiting for it, so that the client can be closed while the request
    // is still in progress.
    auto enCurso = cliente.obtenerJson(rutaControles);
    // Waits until the simulator is holding the request. Closing earlier could test a request that
    // had not yet arrived, which is a different case.
    ASSERT_TRUE(nube.esperarRetenidas(1));
    cliente.cerrar();
    const auto r = QCoro::waitFor(enCurso);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().motivo, MotivoErrorDravium::sinConexion);
    EXPECT_TRUE(r.error().detalle.has_value());

    // Removes the request made before closing, so the final check covers just the one attempted
    // afterwards.
    nube.olvidarPeticiones();
    const auto despues = QCoro::waitFor(cliente.obtenerJson(rutaControles));
    ASSERT_FALSE(despues.ok());
    EXPECT_EQ(despues.error().motivo, MotivoErrorDravium::sinConexion);
    EXPECT_TRUE(nube.peticiones().empty());
}

TEST_F(ClienteDraviumTest, SinRespuestaCompletaEn15SegundosEsSinConexion)
{
    // The limit is tested by moving a fake clock, so the test does not take 15 real seconds.
    RelojFalso reloj;
    nube.fallo(u"disp-1"_s, u"timeout"_s);
    DraviumCliente cliente(u"token-prueba"_s);
    auto tarea = cliente.obtenerJson(rutaControles);
    ASSERT_TRUE(nube.esperarRetenidas(1));
    // At 14,999 ms the task must still be pending, and one more millisecond, 15,000 in total, must
    // end it. The two steps fix the limit exactly.
    reloj.avanzar(14999ms);
    EXPECT_FALSE(tarea.isReady());
    reloj.avanzar(1ms);
    const auto r = QCoro::waitFor(tarea);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().motivo, MotivoErrorDravium::sinConexion);
    EXPECT_TRUE(r.error().detalle.has_value() && !r.error().detalle->isEmpty());
}

TEST_F(ClienteDraviumTest, UnaConexionRechazadaEsSinConexion)
{
    // Port 0 lets the system choose a free port. Closing the server leaves a port number where
    // nobody is listening, so the connection is refused at once instead of waiting for a time
    // limit.
    QTcpServer ocupado;
    ASSERT_TRUE(ocupado.listen(QHostAddress::LocalHost, 0));
    const quint16 puerto = ocupado.serverPort();
    ocupado.close();
    DraviumCliente::setUrlBase(QUrl(u"http://127.0.0.1:"_s + QString::number(puerto)));
    DraviumCliente cliente(u"token-prueba"_s);
    const auto r = QCoro::waitFor(cliente.obtenerJson(rutaControles));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().motivo, MotivoErrorDravium::sinConexion);
}

TEST_F(ClienteDraviumTest, UnaRutaQueNoFormaUrlEsErrorServidorSinPeticion)
{
    DraviumCliente cliente(u"token-prueba"_s);
    // %zz is not a valid percent escape, so no URL can be formed. The failure must come back as an
    // error with a detail, before anything reaches the network.
    const auto r = QCoro::waitFor(cliente.enviarJson(u"/devices/%zz/controls"_s, Json::object()));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().motivo, MotivoErrorDravium::errorServidor);
    ASSERT_TRUE(r.error().detalle.has_value());
    EXPECT_FALSE(r.error().detalle->isEmpty());
    EXPECT_TRUE(nube.peticiones().empty());
}

TEST_F(ClienteDraviumTest, ElCuerpoSeLeeConElJuegoDeCaracteresDeclarado)
{
    ServidorFijoPrueba servidor;
    // "Cámara" en Latin-1.
    servidor.responder(200, QByteArray("[{\"uuid\": \"c1\", \"name\": \"C\xe1mara\"}]"),
                       "application/json; charset=iso-8859-1");
    // Replaces the address set by SetUp; it must be done before the request, or the client would
    // ask the simulator.
    DraviumCliente::setUrlBase(servidor.url());
    DraviumCliente cliente(u"token-prueba"_s);
    const auto r = QCoro::waitFor(cliente.obtenerJson(u"/x"_s));
    ASSERT_TRUE(r.ok());
    // The byte E1 is á in Latin-1 but is not valid UTF-8 in that position, so the name comes out
    // right only if the declared charset is used.
    EXPECT_EQ(r.valor()[0]["name"], "Cámara");
}

// Los bytes UTF-8 se leen de una vez; lo que esa lectura no toma sale como antes: bytes que no son UTF-8
// con sustituciones, la marca de orden de bytes saltada y el texto que no es JSON con su mensaje.
TEST_F(ClienteDraviumTest, ElCuerpoUtf8SeLeeUnaVezConLoRaroComoSiempre)
{
    struct Caso
    {
        QByteArray cuerpo;
        QByteArray tipo;
        // Without a value, the body must be rejected as an invalid response.
        std::optional<Json> esperado;
    };
    // The first number is 2^64 - 1, the largest unsigned 64-bit integer, which would lose
    // precision as a double. In the second body the byte FF becomes U+FFFD, written EF BF BD in
    // UTF-8. Its literal is split because the b would otherwise be taken as another hexadecimal
    // digit of the escape. The last body is an array cut short.
    const Caso casos[] = {
        {QByteArray("[{\"name\": \"C\xc3\xa1mara\", \"v\": 18446744073709551615}]"), "application/json",
         Json::parse("[{\"name\": \"C\xc3\xa1mara\", \"v\": 18446744073709551615}]")},
        {QByteArray("{\"data\": [\"a\xff"
                    "b\"]}"),
         "application/json; charset=UTF-8",
         Json::parse("{\"data\": [\"a\xef\xbf\xbd"
                     "b\"]}")},
        {QByteArray("\xef\xbb\xbf[1]"), "application/json", Json::array({1})},
        {QByteArray("[1,"), "application/json", std::nullopt},
    };
    for (const Caso& caso : casos) {
        // Each case starts its own server, so the base address has to be set again in every round.
        ServidorFijoPrueba servidor;
        servidor.responder(200, caso.cuerpo, caso.tipo);
        DraviumCliente::setUrlBase(servidor.url());
        DraviumCliente cliente(u"token-prueba"_s);
        const auto r = QCoro::waitFor(cliente.obtenerJson(u"/x"_s));
        if (caso.esperado) {
            ASSERT_TRUE(r.ok()) << caso.cuerpo.toStdString();
            EXPECT_EQ(r.valor(), *caso.esperado) << caso.cuerpo.toStdString();
        } else {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.error().motivo, MotivoErrorDravium::respuestaInvalida);
            EXPECT_TRUE(r.error().detalle && !r.error().detalle->isEmpty());
        }
    }
}

TEST_F(ClienteDraviumTest, ElTokenNoApareceEnNingunaLineaDeRegistro)
{
    mensajes.clear();
    // The call returns the handler that was installed, which is kept both to forward the lines to
    // it and to restore it at the end.
    siguienteManejador = qInstallMessageHandler(capturar);
    {
        // The inner block destroys the client while the capture is still active, so lines logged
        // during its destruction are checked too.
        DraviumCliente cliente(u"token-prueba"_s);
        ControlesDravium controles(&cliente);
        auto parametros = QCoro::waitFor(controles.parametrosDe(u"disp-1"_s, u"ctrl-1"_s));
        EXPECT_TRUE(parametros.ok());
        // The result of find_if is dereferenced directly, so the simulator's ctrl-1 must have a
        // parameter with id 4.
        const ParametroControl consigna = *std::find_if(parametros.valor().begin(), parametros.valor().end(),
                                                        [](const ParametroControl& p) { return p.id == 4; });
        EXPECT_TRUE(QCoro::waitFor(controles.escribirParametro(u"disp-1"_s, u"ctrl-1"_s, consigna, 21)).ok());
        // From here on the device answers 401, so that the failed read and the failed write also
        // leave their lines in the log.
        nube.fallo(u"disp-1"_s, u"401"_s);
        EXPECT_FALSE(QCoro::waitFor(controles.deDevice(u"disp-1"_s)).ok());
        EXPECT_FALSE(
            QCoro::waitFor(controles.escribirParametro(u"disp-1"_s, u"ctrl-1"_s, consigna, 22)).ok());
    }
    // Without this, later tests would keep adding lines to mensajes.
    qInstallMessageHandler(siguienteManejador);
    // Guards against an empty pass: with no captured lines, the loop below would check nothing.
    EXPECT_GE(mensajes.size(), 3u); // las líneas de escritura y de error sí se registraron
    for (const QString& m : mensajes)
        EXPECT_FALSE(m.contains(u"token-prueba"_s)) << m.toStdString();
}

// Lectura de respuestas decodificadas, sin red.
struct CasoCuerpo
{
    const char* cuerpo;
    // No value means that no error is expected; otherwise this is the exact text errorEnCuerpo
    // must return.
    std::optional<const char*> error;
    // Expected size of the list. Zero is an empty list, which is a valid answer, while no value
    // means the body has no list.
    std::optional<std::size_t> lista;
};

// Removes the quotes from a copy, so {"data": 3} is shown as {data: 3} and the parameter itself is
// not changed.
void PrintTo(const CasoCuerpo& c, std::ostream* os)
{
    std::string t = c.cuerpo;
    std::erase(t, '"');
    *os << t;
}

class CuerposRespuesta : public ::testing::TestWithParam<CasoCuerpo>
{
};

TEST_P(CuerposRespuesta, ErrorYListaDeUnCuerpo)
{
    const Json cuerpo = Json::parse(GetParam().cuerpo);
    const auto error = errorEnCuerpo(cuerpo);
    // Once both sides agree on whether there is an error, the dereferences below are valid for
    // both. The list follows the same pattern.
    ASSERT_EQ(error.has_value(), GetParam().error.has_value()) << GetParam().cuerpo;
    if (error) {
        EXPECT_EQ(error->toStdString(), *GetParam().error);
    }
    const auto lista = listaDeRespuesta(cuerpo);
    ASSERT_EQ(lista.has_value(), GetParam().lista.has_value()) << GetParam().cuerpo;
    if (lista) {
        EXPECT_EQ(lista->size(), *GetParam().lista);
    }
}

// A null error counts as no error, but 0 and false do count and are returned as text. The data
// field gives a list only when it is an array. Error and list are read independently, so the
// second row has both. In a bare array, an error field inside an element is ignored and the
// element is counted.
INSTANTIATE_TEST_SUITE_P(Tabla, CuerposRespuesta,
                         ::testing::Values(CasoCuerpo{R"({"error": null, "data": [1, 2]})", std::nullopt, 2},
                                           CasoCuerpo{R"({"error": "caído", "data": [1]})", "caído", 1},
                                           CasoCuerpo{R"({"error": 0})", "0", std::nullopt},
                                           CasoCuerpo{R"({"error": false, "data": []})", "false", 0},
                                           CasoCuerpo{R"({"data": {"a": 1}})", std::nullopt, std::nullopt},
                                           CasoCuerpo{R"({"data": 3})", std::nullopt, std::nullopt},
                                           CasoCuerpo{R"([])", std::nullopt, 0},
                                           CasoCuerpo{R"([{"error": "no cuenta"}])", std::nullopt, 1},
                                           CasoCuerpo{R"("texto")", std::nullopt, std::nullopt}),
                         NombreCaso());

TEST(MotivoErrorDravium, TextosYAvisoDeAdministrador)
{
    EXPECT_EQ(MotivoErrorDravium(MotivoErrorDravium::sinConexion).titulo(),
              u"No se ha podido conectar con el cloud"_s);
    EXPECT_EQ(MotivoErrorDravium(MotivoErrorDravium::respuestaInvalida).nombre(), u"respuestaInvalida"_s);
    // These three are the exceptions; for the other reasons in the range, requiereAdministrador()
    // must be true.
    const QList<MotivoErrorDravium::Valor> sinAdmin = {MotivoErrorDravium::sinConexion,
                                                       MotivoErrorDravium::errorServidor,
                                                       MotivoErrorDravium::valorFueraDeRango};
    // Goes through the enum by its numeric values, so it relies on them being consecutive. A new
    // reason placed between these two is tested automatically and must either ask for an
    // administrator or be added to sinAdmin; one placed outside them would not be tested.
    for (int i = MotivoErrorDravium::sinTokenUsuario; i <= MotivoErrorDravium::respuestaInvalida; ++i) {
        const MotivoErrorDravium m(static_cast<MotivoErrorDravium::Valor>(i));
        EXPECT_EQ(m.requiereAdministrador(), !sinAdmin.contains(m)) << m.nombre().toStdString();
        EXPECT_FALSE(m.titulo().isEmpty());
        EXPECT_TRUE(m.explicacion().endsWith(u'.'));
    }
}

} // namespace ClienteDraviumTestInterno
