// El catálogo de iconos nombrados: búsqueda con sus pliegues de tildes, mayúsculas y subcadenas, lectura
// de un código guardado, los glifos en sus fuentes y el contrato de los códigos ya entregados.

#include "Main/Navegacion/Pestanas/ServicioTecnico/Iconos/IconosMaterialNombrados.h"

#include "Plataforma/Activos.h"

#include <QFile>
#include <QRawFont>
#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using Variante = IconoMaterial::Variante;

namespace {

// Checks the named icon catalogue against its fonts, its search and the integer codes that saved
// data holds. Most cases walk the sequence from iconos(), where an entry's position matters: it
// sets the order of search results and lines up with normalizadas() and with the file of delivered
// codes. A stored code carries both glyph and variant, so the helpers here compare icons as plain
// integers. Table-driven suites feed queries to buscar() and JSON values to porCodigo(); the other
// cases pin the data those two calls rely on.
int codigoDe(const char* nombre, Variante variante)
{
    for (const auto& e : IconosMaterialNombrados::iconos())
        if (e.nombre == nombre && e.icono.variante() == variante)
            return e.codigo();
    ADD_FAILURE() << nombre << " no está en el catálogo";
    // The failure is recorded without stopping the test. Zero is not the code of a valid icon, so
    // a mistyped name in a "must not contain" list still fails through ADD_FAILURE instead of
    // passing because nothing was found.
    return 0;
}

// Keeps the order of the list, so comparing two of these vectors compares the order of the results
// as well as their content. The variant is part of each integer, so a rounded and an outlined icon
// with the same glyph stay different.
std::vector<int> codigos(const QList<IconoMaterial>& iconos)
{
    std::vector<int> c;
    for (const auto& i : iconos)
        c.push_back(i.codigoGuardado());
    return c;
}

} // namespace

TEST(IconosMaterialNombrados, TieneElTotalSinCodigosRepetidos)
{
    const auto iconos = IconosMaterialNombrados::iconos();
    // The size is compared with the declared constant, which other cases use as the length of a
    // full result; if the two drift apart, those cases lose their meaning.
    ASSERT_EQ(iconos.size(), std::size_t{IconosMaterialNombrados::total});
    QSet<int> vistos;
    for (const auto& e : iconos) {
        EXPECT_TRUE(e.icono.valido()) << e.nombre;
        EXPECT_FALSE(e.palabras.empty()) << e.nombre;
        // A stored code has to lead back to a single entry. One glyph may appear in both variants
        // because the outlined code is shifted, but the same glyph twice in one variant would
        // collide here.
        EXPECT_FALSE(vistos.contains(e.codigo())) << e.nombre << " repite el código " << e.codigo();
        vistos.insert(e.codigo());
    }
}

TEST(IconosMaterialNombrados, CadaGlifoEstaEnLaFuenteDeSuVariante)
{
    const QString fuentes = Activos::ruta(u"fuentes"_s);
    const QRawFont redondeada(
        fuentes + u"/material-icons-round/material-icons-round-latin-400-normal.woff2"_s, 24);
    const QRawFont contorno(
        fuentes + u"/material-icons-outlined/material-icons-outlined-latin-400-normal.woff2"_s, 24);
    // Fatal on purpose: a font that did not load supports no character, and the loop below would
    // report every entry instead of the real cause.
    ASSERT_TRUE(redondeada.isValid());
    ASSERT_TRUE(contorno.isValid());
    // The family names prove that each path holds the font it claims. With the two files swapped,
    // the glyph check could still pass for any code point present in both.
    EXPECT_EQ(redondeada.familyName(), u"Material Icons Round"_s);
    EXPECT_EQ(contorno.familyName(), u"Material Icons Outlined"_s);
    for (const auto& e : IconosMaterialNombrados::iconos()) {
        const QRawFont& fuente = e.icono.variante() == Variante::contorno ? contorno : redondeada;
        // icono.codigo() is the bare code point of the font, while e.codigo() is the stored value
        // with the variant shift. QChar holds 16 bits, so only the bare one fits: 0xe0be does, the
        // outlined 0x1e0be does not.
        EXPECT_TRUE(fuente.supportsCharacter(QChar(e.icono.codigo())))
            << e.nombre << " (" << e.codigo() << ") no está en " << fuente.familyName().toStdString();
    }
}

// Las primeras entradas, fijadas tal cual: icono, variante y palabras.
TEST(IconosMaterialNombrados, LasPrimerasEntradasSonLasFijadas)
{
    struct Fila
    {
        const char* nombre;
        Variante variante;
        std::vector<std::string_view> palabras;
    };
    const auto R = Variante::redondeada;
    const auto O = Variante::contorno;
    // The words are compared one by one and in order, so even small differences count: the rounded
    // "phone" lists "movil" and the outlined one does not. Searching "movil" can match both
    // anyway, since "móvil" is folded to the same text.
    const std::vector<Fila> esperadas = {
        {"email", R, {"email", "correo", "carta", "mensaje", "mail", "sobre"}},
        {"email", O, {"email", "correo", "carta", "mensaje", "mail", "sobre"}},
        {"alternate_email", R, {"arroba", "email", "mencionar", "contacto"}},
        {"phone", R, {"teléfono", "telefono", "llamada", "llamar", "móvil", "movil"}},
        {"phone", O, {"teléfono", "telefono", "llamada", "llamar", "móvil"}},
        {"phone_iphone", R, {"móvil", "movil", "iphone", "smartphone", "teléfono"}},
        {"smartphone", R, {"móvil", "movil", "smartphone", "teléfono", "dispositivo"}},
        {"chat", R, {"chat", "mensaje", "conversación", "texto"}},
        {"chat_bubble", R, {"chat", "burbuja", "mensaje", "conversación"}},
        {"message", R, {"mensaje", "sms", "texto", "chat"}},
        {"send", R, {"enviar", "mandar", "send"}},
        {"forum", R, {"foro", "debate", "chat", "conversación"}},
        {"notifications", R, {"notificación", "alerta", "campana", "aviso"}},
        {"notifications", O, {"notificación", "alerta", "campana", "aviso"}},
        {"notification_important", R, {"notificación", "importante", "alerta", "aviso"}},
        {"mark_email_read", R, {"email", "correo", "leído", "enviado"}},
        {"contact_phone", R, {"contacto", "teléfono", "agenda", "llamada"}},
        {"contacts", R, {"contactos", "agenda", "personas", "directorio"}},
        {"contact_mail", R, {"contacto", "correo", "email", "tarjeta"}},
        {"person", R, {"persona", "usuario", "perfil", "cuenta", "user"}},
    };
    const auto iconos = IconosMaterialNombrados::iconos();
    for (std::size_t i = 0; i < esperadas.size(); ++i) {
        SCOPED_TRACE("posición " + std::to_string(i + 1));
        EXPECT_EQ(iconos[i].nombre, esperadas[i].nombre);
        EXPECT_EQ(iconos[i].icono.variante(), esperadas[i].variante);
        EXPECT_EQ(std::vector<std::string_view>(iconos[i].palabras.begin(), iconos[i].palabras.end()),
                  esperadas[i].palabras);
    }
    // Index 20 is the entry right after the twenty rows of the table: the outlined partner of the
    // rounded "person" that closes it.
    EXPECT_EQ(iconos[20].nombre, "person");
    EXPECT_EQ(iconos[20].icono.variante(), O);
    EXPECT_EQ(iconos[20].palabras.front(), "persona");
    // La redondeada guarda el punto de código de la fuente; la de contorno, el mismo desplazado.
    EXPECT_EQ(iconos[0].codigo(), 0xe0be);
    // The shift works out as 0x10000, since the same outlined icon is read from "0x1e0be" in the
    // PorCodigo table: 57534 + 65536 = 123070.
    EXPECT_EQ(iconos[1].codigo(), 0xe0be + IconoMaterial::desplazamientoContorno);
}

// Cada código ya entregado sigue dando el mismo icono: una entrada movida, quitada o cambiada de glifo
// rompe carpetas y formularios guardados.
TEST(IconosMaterialNombrados, LosCodigosEntregadosNoCambianDeSignificado)
{
    QFile fichero(QStringLiteral(VELMORA_DIR_DATOS_PRUEBA) + u"/iconos_nombrados/codigos-entregados.txt"_s);
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream texto(&fichero);
    const auto iconos = IconosMaterialNombrados::iconos();
    // Counts only data lines, so blank lines and # comments can be added to the file without
    // shifting the comparison. The n-th data line must describe the n-th catalogue entry.
    std::size_t posicion = 0;
    while (!texto.atEnd()) {
        const QString linea = texto.readLine().trimmed();
        if (linea.isEmpty() || linea.startsWith(u'#'))
            continue;
        // Fields are code, name and variant, as in "57534 email redondeada". split() keeps empty
        // parts, so a double space gives four fields and stops the test. The code must be decimal,
        // because toInt() reads base 10 and would turn "0xe0be" into 0.
        const QStringList partes = linea.split(u' ');
        ASSERT_EQ(partes.size(), 3) << linea.toStdString();
        // Checked before indexing: if the catalogue is shorter than the file, the test stops here
        // and names the first line left without an entry.
        ASSERT_LT(posicion, iconos.size()) << "falta en el catálogo la entrada " << linea.toStdString();
        const auto& e = iconos[posicion];
        SCOPED_TRACE(linea.toStdString());
        EXPECT_EQ(e.codigo(), partes[0].toInt());
        EXPECT_EQ(e.nombre, partes[1].toStdString());
        EXPECT_EQ(e.icono.variante() == Variante::contorno ? u"contorno"_s : u"redondeada"_s, partes[2]);
        // Besides matching by position, the code has to resolve through the lookup used for saved
        // values, and to the same glyph and variant.
        const auto porCodigo = IconosMaterialNombrados::porCodigo(json(partes[0].toInt()));
        ASSERT_TRUE(porCodigo.has_value());
        EXPECT_EQ(*porCodigo, e.icono);
        ++posicion;
    }
    // Covers the opposite direction: an entry added to the catalogue without its line in the file
    // leaves this count short.
    EXPECT_EQ(posicion, std::size_t{IconosMaterialNombrados::total});
}

// La tabla trae cada palabra ya normalizada: la misma regla que aplica la búsqueda a la consulta.
TEST(IconosMaterialNombrados, LasPalabrasNormalizadasSonLasDeLaRegla)
{
    const auto iconos = IconosMaterialNombrados::iconos();
    for (std::size_t i = 0; i < iconos.size(); ++i) {
        // The normalised words are fetched by entry index and pair up with palabras by position,
        // so both lists need the same length and order. The size is asserted first because the
        // inner loop indexes both with p.
        const auto normalizadas = IconosMaterialNombrados::normalizadas(static_cast<int>(i));
        ASSERT_EQ(normalizadas.size(), iconos[i].palabras.size());
        for (std::size_t p = 0; p < normalizadas.size(); ++p) {
            // The length is passed explicitly, so the conversion does not depend on a terminating
            // zero after the word.
            const QString palabra = QString::fromUtf8(iconos[i].palabras[p].data(),
                                                      static_cast<qsizetype>(iconos[i].palabras[p].size()));
            // Catalogue words are written in lower case already; accents are what normalising may
            // still remove from them.
            EXPECT_EQ(palabra, palabra.toLower()) << iconos[i].nombre;
            EXPECT_EQ(IconosMaterialNombrados::_normalizar(palabra).toStdString(), normalizadas[p]);
        }
    }
}

TEST(IconosMaterialNombrados, NormalizarPliegaTildesMayusculasYBlancos)
{
    // Outer blanks go, including the tab, but the single space between the two groups stays. Each
    // group of seven letters folds to "aeiouun": Ü joins Ú as u, and Ñ becomes n.
    EXPECT_EQ(IconosMaterialNombrados::_normalizar(u"  ÁÉÍÓÚÜÑ áéíóúüñ \t"_s), u"aeiouun aeiouun"_s);
    EXPECT_EQ(IconosMaterialNombrados::_normalizar(u"Cámara"_s), u"camara"_s);
    // Solo esas: otras letras con acento quedan (en minúscula).
    EXPECT_EQ(IconosMaterialNombrados::_normalizar(u"Çà"_s), u"çà"_s);
}

TEST(IconosMaterialNombrados, BuscarSinTextoDaTodoElCatalogoEnOrden)
{
    const auto iconos = IconosMaterialNombrados::iconos();
    for (const QString& consulta : {u""_s, u"   "_s, u" \t "_s}) {
        // A query made only of blanks normalises to empty text, and that means no filter rather
        // than no match.
        const auto resultado = IconosMaterialNombrados::buscar(consulta);
        ASSERT_EQ(resultado.size(), qsizetype{IconosMaterialNombrados::total});
        for (qsizetype i = 0; i < resultado.size(); ++i)
            ASSERT_EQ(resultado[i], iconos[static_cast<std::size_t>(i)].icono) << i;
        EXPECT_EQ(resultado[0].codigoGuardado(), codigoDe("email", Variante::redondeada));
        EXPECT_EQ(resultado[1].codigoGuardado(), codigoDe("email", Variante::contorno));
    }
}

// Consultas que deben dar lo mismo que otra: tildes, mayúsculas, blancos a los lados.
struct ConsultaEquivalente
{
    const char* nombre;
    QString consulta;
    QString referencia;
};

// Empty fixture: it only ties the parameter type to the suite, so that TEST_P and its table can
// share it.
class BuscarIconosEquivalentes : public testing::TestWithParam<ConsultaEquivalente>
{
};

TEST_P(BuscarIconosEquivalentes, DaElMismoResultado)
{
    const auto& p = GetParam();
    const auto referencia = IconosMaterialNombrados::buscar(p.referencia);
    // These two checks keep the comparison meaningful. If the reference found nothing, or returned
    // the whole catalogue as an empty query does, two unrelated queries could agree without any
    // folding at work.
    EXPECT_FALSE(referencia.isEmpty());
    EXPECT_LT(referencia.size(), qsizetype{IconosMaterialNombrados::total});
    EXPECT_EQ(codigos(IconosMaterialNombrados::buscar(p.consulta)), codigos(referencia));
}

// The folding applies to the query and to the table words alike, so a lone "ñ" finds whatever
// contains an n, not just words with ñ. The last argument builds each test name from the row, so
// names must be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Tabla, BuscarIconosEquivalentes,
    testing::Values(ConsultaEquivalente{"Mayusculas", u"TELÉFONO"_s, u"teléfono"_s},
                    ConsultaEquivalente{"Inicial", u"Teléfono"_s, u"teléfono"_s},
                    ConsultaEquivalente{"SinTilde", u"telefono"_s, u"teléfono"_s},
                    ConsultaEquivalente{"MayusculasSinTilde", u"TELEFONO"_s, u"teléfono"_s},
                    ConsultaEquivalente{"Blancos", u"  teléfono \t"_s, u"teléfono"_s},
                    ConsultaEquivalente{"EnieEsEne", u"ñ"_s, u"n"_s},
                    ConsultaEquivalente{"EnieMayuscula", u"Ñ"_s, u"n"_s},
                    ConsultaEquivalente{"CamaraSinTilde", u"camara"_s, u"CÁMARA"_s},
                    ConsultaEquivalente{"Dieresis", u"güe"_s, u"gue"_s}),
    [](const testing::TestParamInfo<ConsultaEquivalente>& info) { return std::string(info.param.nombre); });

// Consultas y entradas que deben estar (o no) en su resultado, por su glifo y variante.
struct ConsultaConEntradas
{
    const char* nombre;
    QString consulta;
    // Name and variant go together because a name such as "phone" appears twice in the catalogue,
    // once per variant. Both lists are partial: the result may hold other entries that neither of
    // them mentions.
    std::vector<std::pair<const char*, Variante>> contiene;
    std::vector<std::pair<const char*, Variante>> noContiene;
};

class BuscarIconosContiene : public testing::TestWithParam<ConsultaConEntradas>
{
};

TEST_P(BuscarIconosContiene, TraeLasEntradasEsperadasEnOrden)
{
    const auto& p = GetParam();
    const auto resultado = codigos(IconosMaterialNombrados::buscar(p.consulta));
    for (const auto& [nombre, variante] : p.contiene)
        EXPECT_NE(std::find(resultado.begin(), resultado.end(), codigoDe(nombre, variante)), resultado.end())
            << nombre;
    for (const auto& [nombre, variante] : p.noContiene)
        EXPECT_EQ(std::find(resultado.begin(), resultado.end(), codigoDe(nombre, variante)), resultado.end())
            << nombre;
    // Siempre en el orden del catálogo.
    std::vector<int> orden;
    const auto iconos = IconosMaterialNombrados::iconos();
    // Each code is turned back into its catalogue index, and the indices must not go down. For
    // "teléfono" the expected entries give 3, 4, 5, 6 and 16, which are positions 4 to 7 and 17
    // counted from one.
    for (const int codigo : resultado)
        for (std::size_t i = 0; i < iconos.size(); ++i)
            if (iconos[i].codigo() == codigo)
                orden.push_back(static_cast<int>(i));
    EXPECT_TRUE(std::is_sorted(orden.begin(), orden.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, BuscarIconosContiene,
    testing::Values(
        // Los teléfonos de las posiciones 4 a 7 y 17.
        ConsultaConEntradas{"Telefono",
                            u"teléfono"_s,
                            {{"phone", Variante::redondeada},
                             {"phone", Variante::contorno},
                             {"phone_iphone", Variante::redondeada},
                             {"smartphone", Variante::redondeada},
                             {"contact_phone", Variante::redondeada}},
                            {{"email", Variante::redondeada}}},
        ConsultaConEntradas{"SubcadenaFono",
                            u"fono"_s,
                            {{"phone", Variante::redondeada},
                             {"phone", Variante::contorno},
                             {"phone_iphone", Variante::redondeada},
                             {"smartphone", Variante::redondeada},
                             {"contact_phone", Variante::redondeada}},
                            {{"chat", Variante::redondeada}}},
        ConsultaConEntradas{"CarpetaEnLasDosVariantes",
                            u"Carpeta"_s,
                            {{"folder", Variante::redondeada}, {"folder", Variante::contorno}},
                            {{"phone", Variante::redondeada}}},
        ConsultaConEntradas{"PalabraInglesa", u"user"_s, {{"person", Variante::redondeada}}, {}},
        ConsultaConEntradas{"Climatizacion",
                            u"climatizacion"_s,
                            {{"hvac", Variante::redondeada}, {"heat_pump", Variante::redondeada}},
                            {}}),
    [](const testing::TestParamInfo<ConsultaConEntradas>& info) { return std::string(info.param.nombre); });

TEST(IconosMaterialNombrados, BuscarLoQueNadaContieneNoDaNada)
{
    // Unlike a blank query, text that matches no word gives an empty list and does not fall back
    // to the full catalogue.
    EXPECT_TRUE(IconosMaterialNombrados::buscar(u"xyzzy"_s).isEmpty());
}

// Un valor guardado y el icono que da (o nada).
struct ValorGuardado
{
    const char* nombre;
    // Kept as raw JSON because the type decides the outcome as much as the number does: 57534 is
    // accepted as an integer or as text, but not as a real.
    json valor;
    int esperado; // 0: ninguno
};

class PorCodigo : public testing::TestWithParam<ValorGuardado>
{
};

TEST_P(PorCodigo, DaElIconoDelCatalogoONada)
{
    const auto& p = GetParam();
    const auto icono = IconosMaterialNombrados::porCodigo(p.valor);
    if (p.esperado == 0) {
        // Reading icono here is valid although no value is expected: the message is evaluated only
        // when the check fails, and then there is a value to show.
        EXPECT_FALSE(icono.has_value()) << icono->codigoGuardado();
        return;
    }
    ASSERT_TRUE(icono.has_value());
    EXPECT_EQ(icono->codigoGuardado(), p.esperado);
}

constexpr int emailRedondeado = 0xe0be;
constexpr int emailContorno = 0xe0be + IconoMaterial::desplazamientoContorno;

// Text counts only if all of it is a number, in decimal with an optional plus or in hexadecimal
// after 0x or 0X; a leading blank, a "px" suffix or a bare "0x" gives nothing. The huge integer is
// 2^64 - 1, which would become -1 if narrowed to int, so its range matters before any conversion.
// A list is rejected even when its single element is a valid code.
INSTANTIATE_TEST_SUITE_P(
    Tabla, PorCodigo,
    testing::Values(
        ValorGuardado{"Nulo", json(nullptr), 0},
        ValorGuardado{"Entero", json(emailRedondeado), emailRedondeado},
        ValorGuardado{"EnteroContorno", json(emailContorno), emailContorno},
        ValorGuardado{"TextoDecimal", json(std::to_string(emailRedondeado)), emailRedondeado},
        ValorGuardado{"TextoConSigno", json("+" + std::to_string(emailRedondeado)), emailRedondeado},
        ValorGuardado{"TextoHexadecimal", json("0xe0be"), emailRedondeado},
        ValorGuardado{"TextoHexadecimalMayusculas", json("0XE0BE"), emailRedondeado},
        ValorGuardado{"TextoHexadecimalContorno", json("0x1e0be"), emailContorno},
        ValorGuardado{"TextoNoNumerico", json("abc"), 0}, ValorGuardado{"TextoVacio", json(""), 0},
        ValorGuardado{"TextoConBlancos", json(" 57534"), 0},
        ValorGuardado{"TextoConSufijo", json("57534px"), 0},
        ValorGuardado{"HexadecimalSinCifras", json("0x"), 0}, ValorGuardado{"Real", json(1.5), 0},
        ValorGuardado{"RealEntero", json(57534.0), 0}, ValorGuardado{"Booleano", json(true), 0},
        ValorGuardado{"Lista", json::array({emailRedondeado}), 0},
        ValorGuardado{"Negativo", json(-emailRedondeado), 0}, ValorGuardado{"Cero", json(0), 0},
        ValorGuardado{"EnteroEnorme", json(std::uint64_t{18446744073709551615ULL}), 0},
        // Glifos de la fuente que el catálogo no trae.
        ValorGuardado{"FueraDelCatalogo", json(0xe84d), 0},
        ValorGuardado{"FueraDelCatalogoContorno", json(0xeb94 + IconoMaterial::desplazamientoContorno), 0}),
    [](const testing::TestParamInfo<ValorGuardado>& info) { return std::string(info.param.nombre); });

TEST(IconosMaterialNombrados, ElCodigoGuardadoVuelveASuGlifoYVariante)
{
    // Decoding must undo encoding for both variants, or a saved icon would come back with another
    // glyph or style.
    for (const auto& e : IconosMaterialNombrados::iconos())
        ASSERT_EQ(IconoMaterial::desdeCodigoGuardado(e.codigo()), e.icono) << e.nombre;
    // This decoder returns an icon directly rather than an optional, so a bad code shows up as an
    // icon that is not valid. Zero, negatives and values beyond the shifted range, such as
    // 0x30000, must all end that way.
    EXPECT_FALSE(IconoMaterial::desdeCodigoGuardado(0).valido());
    EXPECT_FALSE(IconoMaterial::desdeCodigoGuardado(-5).valido());
    EXPECT_FALSE(IconoMaterial::desdeCodigoGuardado(0x30000).valido());
}
