/*
 * Checks the environment settings that are loaded from a JSON file and then held as static state,
 * along with the URL builder that reads them and the version trimming. A fixture clears that state
 * around each of its tests, writes JSON into a temporary directory, loads it with cargarDesde and
 * compares the values or the error message. A successful load sticks, so a test that wants a
 * second load to take effect has to call olvidarParaPruebas first. Rejected inputs live in tables
 * that pair the JSON with the message it must produce.
 */
#include "Main/Arranque/Entorno.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace EntornoTest {

// The state is cleared on both sides of a test: before, so that nothing loaded earlier is seen,
// and after, so that these values do not leak into tests of the same binary that use another
// fixture.
class Base : public testing::Test
{
protected:
    void SetUp() override { Entorno::olvidarParaPruebas(); }
    void TearDown() override { Entorno::olvidarParaPruebas(); }

    // The name is fixed and the file is truncated, so a second call in the same test replaces the
    // first content. The QFile is local and closes on return, which puts the bytes on disk before
    // the caller hands the path to cargarDesde.
    QString escribir(const QByteArray& contenido)
    {
        const QString ruta = _dir.filePath(u"entorno.json"_s);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
        return ruta;
    }

    QTemporaryDir _dir;
};

// The spaces and the JSON tab escape are there on purpose: the tests expect trimmed values, and
// the active name has to find its block despite its padding. The keys "otra" and "extra" show that
// unknown keys are tolerated. The "extra" pair and the false flag of "local" are also the text
// that later tests search and replace, so rewording them turns those edits into no-ops.
const QByteArray valido = R"({
  "activo": "  produccion ",
  "otra": 1,
  "entornos": {
    "local": {"supabaseUrl": "http://127.0.0.1:1", "supabaseAnonKey": "k", "hostConectividad": "localhost",
              "actualizacionesHabilitadas": false},
    "produccion": {"supabaseUrl": "  https://ref.supabase.co ", "supabaseAnonKey": " clave\t",
                   "hostConectividad": " ref.supabase.co", "actualizacionesHabilitadas": true, "extra": "x"}
  }
})";

struct CasoError
{
    const char* nombre;
    const char* contenido;
    QString mensaje;
};

// googletest finds this by argument-dependent lookup and prints the case name instead of a dump of
// the struct's bytes.
void PrintTo(const CasoError& caso, std::ostream* os)
{
    *os << caso.nombre;
}

// Has to stay above the table of cases. Globals in one source file are initialised in the order
// they are written, and the table calls mensajeT, which reads this string while the table is being
// built.
const QString sufijoT =
    u"\" de entorno/entorno.json (o está vacío). Compara con entorno/entorno.sample.json."_s;

// The suffix begins with the quote that closes the environment name. The name goes in as written
// in the JSON, spaces included: for " local" the text reads: en el entorno " local" de
// entorno/entorno.json.
QString mensajeT(const QString& clave, const QString& activo)
{
    return u"Falta \""_s + clave + u"\" en el entorno \""_s + activo + sufijoT;
}

const QString mensajeA =
    u"Falta \"activo\" en entorno/entorno.json. Tiene que decir qué entorno usar, por ejemplo "
    u"\"local\" o \"produccion\". Compara con entorno/entorno.sample.json."_s;
const QString mensajeE = u"Falta el bloque \"entornos\" en entorno/entorno.json."_s;

// Shared by three cases: the key missing, the text "true" and the number 1. Only a real JSON
// boolean is accepted, with no conversion.
QString mensajeB(const QString& activo)
{
    return u"Falta \"actualizacionesHabilitadas\" en el entorno \""_s + activo +
           u"\" de entorno/entorno.json (o no es true/false). Compara con entorno/entorno.sample.json."_s;
}

// Also quotes the name untrimmed. It is expected for blank text, a number, an ftp address and a
// host and port without a scheme.
QString mensajeNube(const QString& activo)
{
    return u"\"urlNube\" del entorno \""_s + activo +
           u"\" de entorno/entorno.json no es una dirección http(s) válida. Compara con "
           u"entorno/entorno.sample.json."_s;
}

// The rows also fix the order of the checks. "activo" is judged before its block is looked up, and
// inside the block the address comes first, then the key, the host and the updates flag. The list
// after "Disponibles" keeps the order of the file, so zeta, local, alfa must not come out sorted,
// as it would from a container that orders its keys. That message quotes the trimmed name, "
// pruebas " becoming "pruebas", while the messages about a field inside the block keep the spaces.
const CasoError casos[] = {
    {"ActivoFalta", R"({"entornos": {}})", mensajeA},
    {"ActivoNoTexto", R"({"activo": 3, "entornos": {}})", mensajeA},
    {"ActivoSoloEspacios", R"({"activo": "   ", "entornos": {}})", mensajeA},
    {"EntornosFalta", R"({"activo": "local"})", mensajeE},
    {"EntornosArray", R"({"activo": "local", "entornos": [{"local": {}}]})", mensajeE},
    {"EntornosTexto", R"({"activo": "local", "entornos": "local"})", mensajeE},
    {"BloqueAusente", R"({"activo": " pruebas ", "entornos": {"zeta": {}, "local": {}, "alfa": {}}})",
     u"En entorno/entorno.json, \"activo\" vale \"pruebas\" pero no hay un bloque con ese nombre en "
     u"\"entornos\". "
     u"Disponibles: zeta, local, alfa."_s},
    {"BloqueNoObjeto", R"({"activo": "local", "entornos": {"local": "x"}})",
     u"En entorno/entorno.json, \"activo\" vale \"local\" pero no hay un bloque con ese nombre en "
     u"\"entornos\". "
     u"Disponibles: local."_s},
    {"BloqueAusenteSinEntornos", R"({"activo": "local", "entornos": {}})",
     u"En entorno/entorno.json, \"activo\" vale \"local\" pero no hay un bloque con ese nombre en "
     u"\"entornos\". "
     u"Disponibles: ."_s},
    {"UrlFalta", R"({"activo": " local", "entornos": {"local": {"supabaseAnonKey": "k"}}})",
     mensajeT(u"supabaseUrl"_s, u" local"_s)},
    {"UrlSoloEspacios",
     R"({"activo": "local", "entornos": {"local": {"supabaseUrl": "   ", "supabaseAnonKey": "k",
        "hostConectividad": "h", "actualizacionesHabilitadas": true}}})",
     mensajeT(u"supabaseUrl"_s, u"local"_s)},
    {"ClaveNoTexto",
     R"({"activo": "local", "entornos": {"local": {"supabaseUrl": "u", "supabaseAnonKey": 5,
        "hostConectividad": "h", "actualizacionesHabilitadas": true}}})",
     mensajeT(u"supabaseAnonKey"_s, u"local"_s)},
    // Se informa la primera que falla, en el orden url, clave, host.
    {"HostYClaveFaltan", R"({"activo": "local", "entornos": {"local": {"supabaseUrl": "u"}}})",
     mensajeT(u"supabaseAnonKey"_s, u"local"_s)},
    {"HostVacio",
     R"({"activo": "local", "entornos": {"local": {"supabaseUrl": "u", "supabaseAnonKey": "k",
        "hostConectividad": "", "actualizacionesHabilitadas": true}}})",
     mensajeT(u"hostConectividad"_s, u"local"_s)},
    {"ActualizacionesFalta",
     R"({"activo": "local ", "entornos": {"local": {"supabaseUrl": "u", "supabaseAnonKey": "k",
        "hostConectividad": "h"}}})",
     mensajeB(u"local "_s)},
    {"ActualizacionesTexto",
     R"({"activo": "local", "entornos": {"local": {"supabaseUrl": "u", "supabaseAnonKey": "k",
        "hostConectividad": "h", "actualizacionesHabilitadas": "true"}}})",
     mensajeB(u"local"_s)},
    {"ActualizacionesNumero",
     R"({"activo": "local", "entornos": {"local": {"supabaseUrl": "u", "supabaseAnonKey": "k",
        "hostConectividad": "h", "actualizacionesHabilitadas": 1}}})",
     mensajeB(u"local"_s)},
    // "urlNube" es opcional, pero si está tiene que ser una dirección http(s).
    {"NubeVacia",
     R"({"activo": "local", "entornos": {"local": {"supabaseUrl": "u", "supabaseAnonKey": "k",
        "hostConectividad": "h", "actualizacionesHabilitadas": true, "urlNube": "  "}}})",
     mensajeNube(u"local"_s)},
    {"NubeNoTexto",
     R"({"activo": " local", "entornos": {"local": {"supabaseUrl": "u", "supabaseAnonKey": "k",
        "hostConectividad": "h", "actualizacionesHabilitadas": true, "urlNube": 54402}}})",
     mensajeNube(u" local"_s)},
    {"NubeSinEsquemaHttp",
     R"({"activo": "local", "entornos": {"local": {"supabaseUrl": "u", "supabaseAnonKey": "k",
        "hostConectividad": "h", "actualizacionesHabilitadas": true, "urlNube": "ftp://nube.test"}}})",
     mensajeNube(u"local"_s)},
    {"NubeSinHost",
     R"({"activo": "local", "entornos": {"local": {"supabaseUrl": "u", "supabaseAnonKey": "k",
        "hostConectividad": "h", "actualizacionesHabilitadas": true, "urlNube": "127.0.0.1:54402"}}})",
     mensajeNube(u"local"_s)},
};

class MensajesEntorno : public Base, public testing::WithParamInterface<CasoError>
{
};

TEST_P(MensajesEntorno, FallaConSuMensajeYQuedaSinCargar)
{
    const auto& caso = GetParam();
    const auto resultado = Entorno::cargarDesde(escribir(caso.contenido));
    ASSERT_FALSE(resultado.ok());
    // The whole message is compared, so a change of wording in the loader has to be repeated in
    // the constants above.
    EXPECT_EQ(resultado.error().mensaje, caso.mensaje);
    // A rejected file must leave nothing half loaded: the flag stays false and a read still fails.
    EXPECT_FALSE(Entorno::cargado());
    EXPECT_FALSE(Entorno::supabaseUrl().ok());
}

// The names become part of the test identifiers, so they have to be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Entorno, MensajesEntorno, testing::ValuesIn(casos),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Mensaje J: sintaxis rota o un valor que no es un objeto; el detalle depende del analizador.
class JsonNoValido : public Base, public testing::WithParamInterface<const char*>
{
};

TEST_P(JsonNoValido, FallaConElMensajeDeJson)
{
    const auto resultado = Entorno::cargarDesde(escribir(GetParam()));
    ASSERT_FALSE(resultado.ok());
    const QString prefijo = u"entorno/entorno.json no es un JSON válido. Detalle: "_s;
    EXPECT_TRUE(resultado.error().mensaje.startsWith(prefijo)) << resultado.error().mensaje.toStdString();
    // The parser's own words are not pinned. The message only has to be longer than the prefix,
    // which proves that some detail was appended.
    EXPECT_GT(resultado.error().mensaje.size(), prefijo.size());
    EXPECT_FALSE(Entorno::cargado());
}

// The first three are valid JSON whose root is an array, a string or a number, and they share the
// message of broken syntax. The others include a cut-off object, a trailing comma and bytes that
// are not UTF-8.
INSTANTIATE_TEST_SUITE_P(Entorno, JsonNoValido,
                         testing::Values("[{\"activo\": \"local\"}]", "\"local\"", "42", "{\"activo\": ", "",
                                         "{\"activo\": \"local\",}", "\xff\xfe{}"),
                         NombreCaso());

TEST_F(Base, FicheroAusenteDaElMensajeDeLecturaConElDetalle)
{
    // Nothing has been written under this name in the new temporary directory, so the read itself
    // fails and the message differs from the one for bad JSON.
    const auto resultado = Entorno::cargarDesde(_dir.filePath(u"no-existe.json"_s));
    ASSERT_FALSE(resultado.ok());
    const QString prefijo = u"No se pudo leer entorno/entorno.json. Copia entorno/entorno.sample.json a "
                            u"entorno/entorno.json y ajusta los valores. Detalle: "_s;
    EXPECT_TRUE(resultado.error().mensaje.startsWith(prefijo)) << resultado.error().mensaje.toStdString();
    EXPECT_GT(resultado.error().mensaje.size(), prefijo.size());
}

TEST_F(Base, CargaElEntornoActivoRecortadoYNoRecarga)
{
    ASSERT_TRUE(Entorno::cargarDesde(escribir(valido)).ok());
    EXPECT_EQ(Entorno::supabaseUrl().valor(), u"https://ref.supabase.co"_s);
    EXPECT_EQ(Entorno::supabaseAnonKey().valor(), u"clave"_s);
    EXPECT_EQ(Entorno::hostConectividad().valor(), u"ref.supabase.co"_s);
    EXPECT_TRUE(Entorno::actualizacionesHabilitadas().valor());

    // Una segunda carga no lee nada: ni un fichero roto ni uno ausente cambian los valores.
    EXPECT_TRUE(Entorno::cargarDesde(escribir("no es json")).ok());
    EXPECT_TRUE(Entorno::cargarDesde(_dir.filePath(u"no-existe.json"_s)).ok());
    // The overload without a path succeeds too, because the values are already in memory.
    EXPECT_TRUE(Entorno::cargar().ok());
    EXPECT_EQ(Entorno::supabaseUrl().valor(), u"https://ref.supabase.co"_s);
}

TEST_F(Base, UrlDelCloudOpcionalYRecortada)
{
    ASSERT_TRUE(Entorno::cargarDesde(escribir(valido)).ok());
    // The key is optional: leaving it out loads fine and reads as an empty string, not as an
    // error.
    EXPECT_EQ(Entorno::urlNube().valor(), QString());

    // Without this the next load would be skipped and the address would still read as empty.
    Entorno::olvidarParaPruebas();
    QByteArray conNube = valido;
    conNube.replace(R"("extra": "x")", R"("extra": "x", "urlNube": " https://nube.ejemplo.test:8443/ ")");
    ASSERT_TRUE(Entorno::cargarDesde(escribir(conNube)).ok());
    // Only the outer spaces go; the port and the final slash stay.
    EXPECT_EQ(Entorno::urlNube().valor(), u"https://nube.ejemplo.test:8443/"_s);
    EXPECT_EQ(Entorno::supabaseUrl().valor(), u"https://ref.supabase.co"_s);

    // Solo cuenta la del entorno activo: la de otro bloque, aunque no valga, se ignora.
    Entorno::olvidarParaPruebas();
    QByteArray otroBloque = valido;
    // The false flag appears only in the "local" block, so the invalid number lands in the
    // environment that is not active.
    otroBloque.replace(R"("actualizacionesHabilitadas": false})",
                       R"("actualizacionesHabilitadas": false, "urlNube": 1})");
    ASSERT_TRUE(Entorno::cargarDesde(escribir(otroBloque)).ok());
    EXPECT_EQ(Entorno::urlNube().valor(), QString());
}

// El servidor de aterrizaje de los QR va tal cual en cada código impreso: solo un servidor (con su puerto),
// recortado; con ruta, consulta, credenciales o vacío el entorno no se carga.
TEST_F(Base, ServidorDeLosQrSoloUnServidor)
{
    const std::pair<const char*, const char*> validos[] = {{" qr.velmora.test ", "qr.velmora.test"},
                                                           {"127.0.0.1:54405", "127.0.0.1:54405"}};
    for (const auto& [valor, esperado] : validos) {
        Entorno::olvidarParaPruebas();
        QByteArray conQr = valido;
        conQr.replace(QByteArray(R"("extra": "x")"),
                      QByteArray(QByteArray(R"("extra": "x", "hostQr": ")") + valor + '"'));
        ASSERT_TRUE(Entorno::cargarDesde(escribir(conQr)).ok()) << valor;
        EXPECT_EQ(Entorno::hostQr().valor(), QString::fromUtf8(esperado));
    }
    // An address with a scheme is refused as well, even with nothing after the host.
    for (const char* malo :
         {"qr.velmora.test/landing", "qr.velmora.test?x=1", "usuario@qr.velmora.test", "", "https://x"}) {
        Entorno::olvidarParaPruebas();
        QByteArray conQr = valido;
        conQr.replace(QByteArray(R"("extra": "x")"),
                      QByteArray(QByteArray(R"("extra": "x", "hostQr": ")") + malo + '"'));
        const auto r = Entorno::cargarDesde(escribir(conQr));
        ASSERT_FALSE(r.ok()) << malo;
        EXPECT_TRUE(r.error().mensaje.startsWith(u"\"hostQr\""_s)) << r.error().mensaje.toStdString();
    }
    Entorno::olvidarParaPruebas();
    ASSERT_TRUE(Entorno::cargarDesde(escribir(valido)).ok());
    EXPECT_EQ(Entorno::hostQr().valor(), QString()) << "sin la clave, vacío";
}

TEST_F(Base, SinCargarCadaLecturaFallaConElMensajeL)
{
    const QString l =
        u"Entorno no cargado. Llama a \"await Entorno.cargar()\" en main() antes de usar Supabase."_s;
    EXPECT_EQ(Entorno::supabaseUrl().error().mensaje, l);
    EXPECT_EQ(Entorno::supabaseAnonKey().error().mensaje, l);
    EXPECT_EQ(Entorno::hostConectividad().error().mensaje, l);
    EXPECT_EQ(Entorno::actualizacionesHabilitadas().error().mensaje, l);
    EXPECT_EQ(Entorno::urlNube().error().mensaje, l);
    // The URL builder passes on the error of the read it depends on instead of returning a URL
    // without its base.
    EXPECT_EQ(urlPublicaStorage(u"usuarios"_s, u"usuario.png"_s).error().mensaje, l);
}

struct CasoUrl
{
    const char* bucket;
    const char* ruta;
    const char* esperada;
};

class UrlPublica : public Base, public testing::WithParamInterface<CasoUrl>
{
};

// Parts are joined as they come: %20 stays %20 and does not turn into %2520, and "año 1.pdf" keeps
// its ñ and its space. An empty path leaves the slash after the bucket.
TEST_P(UrlPublica, UneLaBaseElBucketYLaRutaSinCodificar)
{
    ASSERT_TRUE(Entorno::cargarDesde(escribir(valido)).ok());
    const auto url =
        urlPublicaStorage(QString::fromUtf8(GetParam().bucket), QString::fromUtf8(GetParam().ruta));
    ASSERT_TRUE(url.ok());
    EXPECT_EQ(url.valor(), QString::fromUtf8(GetParam().esperada));
}

INSTANTIATE_TEST_SUITE_P(
    Entorno, UrlPublica,
    testing::Values(
        CasoUrl{"usuarios", "usuario.png",
                "https://ref.supabase.co/storage/v1/object/public/usuarios/usuario.png"},
        CasoUrl{"releases", "estable/Velmora%20Setup.exe",
                "https://ref.supabase.co/storage/v1/object/public/releases/estable/Velmora%20Setup.exe"},
        CasoUrl{"archivos", "carpeta/año 1.pdf",
                "https://ref.supabase.co/storage/v1/object/public/archivos/carpeta/año 1.pdf"},
        CasoUrl{"b", "", "https://ref.supabase.co/storage/v1/object/public/b/"}),
    NombreCaso());

TEST_F(Base, ElEntornoEmpaquetadoYLaPlantillaSonValidos)
{
    // Loads the real template from the source tree, whose root comes in as a string literal macro.
    // A template edit that breaks a loading rule fails here.
    EXPECT_TRUE(
        Entorno::cargarDesde(QStringLiteral(VELMORA_RAIZ_FUENTES "/app/assets/entorno/entorno.sample.json"))
            .ok());
}

} // namespace EntornoTest

#include "Main/Arranque/VersionApp.h"

namespace EntornoTest {

TEST(VersionApp, SeCortaEnElPrimerMas)
{
    EXPECT_EQ(VersionApp::recortar(u"2.3.7+10"_s), u"2.3.7"_s);
    EXPECT_EQ(VersionApp::recortar(u"2.3.7"_s), u"2.3.7"_s);
    // The first plus decides: cutting at the last one would give 2.3.7+10.
    EXPECT_EQ(VersionApp::recortar(u"2.3.7+10+x"_s), u"2.3.7"_s);
    EXPECT_EQ(VersionApp::version(), VersionApp::recortar(QString::fromUtf8(VELMORA_VERSION_PRODUCTO)));
    // Pins the actual number, so it has to change together with the product version.
    EXPECT_EQ(VersionApp::version(), u"2.3.7"_s);
}

} // namespace EntornoTest
