// Las rutas escritas: sus partes (comillas, barras de los dos tipos, dobles y con espacios), la forma
// normalizada de un nombre, y contra el servidor local con un árbol pequeño la resolución (también de un
// archivo al final), los textos de lo que no se encuentra, la ambigüedad por tildes, el orden y el tope de
// las propuestas, lo que un usuario no ve (ni un administrador sin derecho) y una lectura por nivel.

#include "ApoyoBackend.h"

#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/ResolutorRutas.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;

namespace RutasCarpetasPrueba {

// Pure string tests: this suite calls static functions with no server, database or session, so a
// failure here lies in the parsing and not in the stored tree.
TEST(PartesRuta, CortaPorBarrasYQuitaComillas)
{
    // Spaces around the text go before the quotes do, and quotes go only as a matching pair:
    // "Clientes' with mixed marks keeps both. A single quote mark is at once first and last
    // character, so it must stay as a part instead of counting as a pair. Runs of separators, even
    // with spaces between them, yield no empty parts, and text made only of them gives an empty
    // list.
    const std::vector<std::pair<QString, QStringList>> casos = {
        {u"Clientes\\Obra 12\\plano.pdf"_s, {u"Clientes"_s, u"Obra 12"_s, u"plano.pdf"_s}},
        {u"  \"Clientes\\Obra 12\"  "_s, {u"Clientes"_s, u"Obra 12"_s}},
        {u"'Clientes/Obra 12'"_s, {u"Clientes"_s, u"Obra 12"_s}},
        {u"Clientes//\\\\ Obra 12 \\/ plano.pdf"_s, {u"Clientes"_s, u"Obra 12"_s, u"plano.pdf"_s}},
        {u"\\Clientes\\"_s, {u"Clientes"_s}},
        {u"\"Clientes'"_s, {u"\"Clientes'"_s}},
        {u"\""_s, {u"\""_s}},
        {u"'"_s, {u"'"_s}},
        {u"\"\""_s, {}},
        {u"  \\ / "_s, {}},
        {QString(), {}},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(ResolutorRutas::partes(texto), esperado) << texto.toStdString();
}

TEST(PartesRuta, NormalizaSinMayusculasNiTildes)
{
    // Trimming, lower case and removal of diacritics apply together, so "  Año Técnico " becomes
    // "ano tecnico"; inner spaces, digits and underscores stay. Two different names can therefore
    // share one normalised form, as Ano and Año do in the tree seeded below.
    const std::vector<std::pair<QString, QString>> casos = {
        {u"  Año Técnico "_s, u"ano tecnico"_s}, {u"ÇÀÜ"_s, u"cau"_s}, {u"obra_12"_s, u"obra_12"_s}};
    for (const auto& [nombre, esperado] : casos)
        EXPECT_EQ(ResolutorRutas::norm(nombre), esperado) << nombre.toStdString();
}

// Goes straight to the test database instead of through a user's client, to seed data and check
// results independently of the resolver.
std::vector<std::vector<std::string>> filas(const std::string& sql,
                                            const std::vector<std::string>& parametros = {})
{
    return BaseDatosPrueba::instancia().consultar(sql, parametros);
}

class Rutas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The seed uses fixed ids such as 'cli', so the previous test's rows must go first.
        // CASCADE also empties the tables that reference these three.
        BaseDatosPrueba::instancia().ejecutar(
            "TRUNCATE public.archivos, public.carpetas, public.grupos CASCADE");
        // The sessions come before the rights because the permission rows need the user ids read
        // from them.
        admin = ApoyoBackend::clienteConSesion("admin.rutas@velmora.test", "Secreto-Rutas1", "admin");
        tecnico = ApoyoBackend::clienteConSesion("tecnico.rutas@velmora.test", "Secreto-Rutas2");
        const std::string idTecnico = tecnico->auth()->sesionActual()->usuarioId().toStdString();
        const std::string idAdmin = admin->auth()->sesionActual()->usuarioId().toStdString();
        BaseDatosPrueba::instancia().ejecutar(
            "INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('cli', NULL, 'Clientes'), "
            "('oculta', NULL, 'Oculta'), ('o12', 'cli', 'Obra 12'), ('ov', 'cli', 'Obras viejas'), "
            "('zona', 'cli', 'Zona obra'), ('sin', 'cli', 'Obra sin derecho'), ('ano', 'cli', 'Ano'), "
            "('anio', 'cli', 'Año'), ('esq', 'o12', 'Esquemas'), ('muchas', NULL, 'Muchas')");
        // Ten children in one folder, enough for a single level to reach the suggestion cap.
        BaseDatosPrueba::instancia().ejecutar(
            "INSERT INTO public.carpetas (id, parent_id, nombre) SELECT 'm' || i, 'muchas', 'Hija ' || i "
            "FROM generate_series(1, 10) i");
        // Runs after both folder inserts, since it creates one row per folder existing at that
        // moment. Both users get the same rights: view everywhere except 'sin' and 'oculta', edit
        // nowhere. A folder added later in the seed would have no row at all.
        for (const std::string& u : {idTecnico, idAdmin})
            filas("INSERT INTO public.permisos_carpetas (carpeta_id, usuario_id, puede_ver, puede_editar) "
                  "SELECT id, $1, id NOT IN ('sin', 'oculta'), false FROM public.carpetas RETURNING id",
                  {u});
        // plano.pdf exists in both 'cli' and 'o12', so a lookup has to use the right folder and
        // not just the file name.
        BaseDatosPrueba::instancia().ejecutar(
            "INSERT INTO public.archivos (carpeta_id, nombre, safe_name, activo) VALUES "
            "('cli', 'obra.pdf', 'obra.pdf', true), ('cli', 'plano.pdf', 'plano.pdf', true), "
            "('cli', 'borrado.pdf', 'borrado.pdf', false), ('sin', 'secreto.pdf', 'secreto.pdf', true), "
            "('o12', 'plano.pdf', 'plano.pdf', true)");
        almacenTecnico = std::make_unique<AlmacenArchivos>(tecnico.get());
        almacenAdmin = std::make_unique<AlmacenArchivos>(admin.get());
        resolutor = std::make_unique<ResolutorRutas>(almacenTecnico.get());
    }

    // Keeps the order of the suggestions, so comparing the lists also checks ranking.
    static QStringList rutas(const QList<SugerenciaRuta>& s)
    {
        QStringList r;
        for (const auto& x : s)
            r << x.ruta;
        return r;
    }

    // Members are destroyed in reverse order: the resolver goes before the stores it points to,
    // and the stores before their clients.
    std::unique_ptr<ClienteBackend> admin, tecnico;
    std::unique_ptr<AlmacenArchivos> almacenTecnico, almacenAdmin;
    std::unique_ptr<ResolutorRutas> resolutor;
};

TEST_F(Rutas, ResuelveCarpetasYArchivosOLoDiceConSuTexto)
{
    struct Caso
    {
        QString texto;
        QString carpeta;                // vacío: no se encuentra
        std::optional<QString> archivo; // el nombre del archivo al final
        QString mensaje;
    };
    // A match that respects accents wins over the normalised one: "ano" gives 'ano' and "AÑO"
    // gives 'anio'. "Äno" equals neither and normalises to both, so it is not found. A file counts
    // only as the last part, hence the failure of obra.pdf\x. Messages quote the missing part as
    // typed but the path before it with its stored names, and a hidden root reads exactly like one
    // that doesn't exist.
    const std::vector<Caso> casos = {
        {u"clientes\\obra 12"_s, u"o12"_s, {}, {}},
        {u"\"Clientes/Obra 12/\""_s, u"o12"_s, {}, {}},
        {u"Clientes\\ano"_s, u"ano"_s, {}, {}},
        {u"Clientes\\AÑO"_s, u"anio"_s, {}, {}},
        {u"Clientes\\Obra 12\\plano.pdf"_s, u"o12"_s, u"plano.pdf"_s, {}},
        {u"Clientes\\OBRA.PDF"_s, u"cli"_s, u"obra.pdf"_s, {}},
        {u"Clientes\\Äno"_s, {}, {}, u"No se encuentra «Äno» en «Clientes»"_s},
        {u"Nada"_s, {}, {}, u"No hay ninguna carpeta «Nada» a la que tengas acceso"_s},
        {u"Oculta"_s, {}, {}, u"No hay ninguna carpeta «Oculta» a la que tengas acceso"_s},
        {u"obra.pdf"_s, {}, {}, u"No hay ninguna carpeta «obra.pdf» a la que tengas acceso"_s},
        {u"Clientes\\ obra 12 \\Nada"_s, {}, {}, u"No se encuentra «Nada» en «Clientes\\Obra 12»"_s},
        {u"Clientes\\obra.pdf\\x"_s, {}, {}, u"No se encuentra «obra.pdf» en «Clientes»"_s},
        {u"Clientes\\Obra sin derecho"_s, {}, {}, u"No se encuentra «Obra sin derecho» en «Clientes»"_s},
        {u"Clientes\\borrado.pdf"_s, {}, {}, u"No se encuentra «borrado.pdf» en «Clientes»"_s},
        {u" \\ "_s, {}, {}, u"Escribe una ruta"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const auto r = esperar(resolutor->resolver(c.texto));
        if (c.carpeta.isEmpty()) {
            ASSERT_FALSE(r.ok());
            // Tells a path that was not found from any other error, and guards the access to its
            // message.
            ASSERT_TRUE(r.error().noEncontrada);
            EXPECT_EQ(r.error().noEncontrada->mensaje, c.mensaje);
            continue;
        }
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r->carpetaId, c.carpeta);
        // Each path that resolves here starts at Clientes, so the root stays 'cli' even when the
        // folder is 'o12'.
        EXPECT_EQ(r->raizId, u"cli"_s);
        EXPECT_EQ(r->permisos.editar, false);
        if (c.archivo) {
            ASSERT_TRUE(r->archivoId);
            // File ids are generated on insert, so the id is turned back into the stored name:
            // OBRA.PDF must lead to obra.pdf.
            EXPECT_EQ(QString::fromStdString(filas("SELECT nombre FROM public.archivos WHERE id = $1::bigint",
                                                   {r->archivoId->toStdString()})[0][0]),
                      *c.archivo);
        } else {
            EXPECT_FALSE(r->archivoId);
        }
    }
}

TEST_F(Rutas, PropuestasPorRangoCarpetasAntesYConTope)
{
    // Empiezan por "ob" (carpetas, luego archivos), después las que solo lo contienen; nunca la carpeta sin
    // derecho ni el archivo en la papelera.
    EXPECT_EQ(rutas(esperar(resolutor->sugerir(u"clientes\\ob"_s))),
              (QStringList{u"Clientes\\Obra 12\\"_s, u"Clientes\\Obras viejas\\"_s, u"Clientes\\obra.pdf"_s,
                           u"Clientes\\Zona obra\\"_s}));
    const auto nivel = esperar(resolutor->sugerir(u"Clientes\\ "_s));
    // An empty last part lists the whole level: five visible subfolders plus two live files.
    EXPECT_EQ(nivel.size(), 7);
    EXPECT_FALSE(rutas(nivel).join(u'|').contains(u"sin derecho"_s));
    // Ano and Año normalise alike, so only the initial is checked and not which comes first.
    EXPECT_TRUE(nivel.first().ruta.startsWith(u"Clientes\\A"_s)) << nivel.first().ruta.toStdString();
    EXPECT_EQ(nivel.last().ruta, u"Clientes\\plano.pdf"_s);
    EXPECT_EQ(esperar(resolutor->sugerir(u"Muchas/"_s)).size(), ResolutorRutas::maxSugerencias);
    EXPECT_EQ(rutas(esperar(resolutor->sugerir(QString()))), (QStringList{u"Clientes\\"_s, u"Muchas\\"_s}));
    // An unknown or hidden parent gives an empty list, not a message as when resolving.
    EXPECT_TRUE(esperar(resolutor->sugerir(u"Nada\\"_s)).isEmpty());
    EXPECT_TRUE(esperar(resolutor->sugerir(u"Oculta\\"_s)).isEmpty());
}

// Un administrador sin derecho de ver una raíz tampoco la ve aquí; lo que resuelve, lo edita.
TEST_F(Rutas, UnAdministradorSinDerechoNoVeLaRaizYEditaLoQueResuelve)
{
    ResolutorRutas deAdmin(almacenAdmin.get());
    // Oculta is the only root containing an "o", so an empty list shows that it was left out.
    EXPECT_EQ(rutas(esperar(deAdmin.sugerir(u"o"_s))), QStringList{});
    const auto oculta = esperar(deAdmin.resolver(u"Oculta"_s));
    ASSERT_FALSE(oculta.ok());
    EXPECT_TRUE(oculta.error().noEncontrada);
    const auto r = esperar(deAdmin.resolver(u"Clientes\\Obra 12"_s));
    ASSERT_TRUE(r.ok());
    // The seeded row says puede_editar = false, and the technician gets false for this same
    // folder; here the administrator role grants editing.
    EXPECT_TRUE(r->permisos.editar);
    EXPECT_TRUE(r->permisos.ver);
}

// Cada nivel se lee una vez por edición, también con peticiones a la vez; `olvidar` vuelve a leer.
TEST_F(Rutas, UnaLecturaPorNivelHastaOlvidar)
{
    // Both requests are made before either is awaited, so the second needs levels that the first
    // may still be reading.
    auto a = resolutor->sugerir(u"Clientes\\Obra 12\\"_s);
    auto b = resolutor->sugerir(u"Clientes\\Obra 12\\e"_s);
    EXPECT_EQ(rutas(esperar(std::move(a))),
              (QStringList{u"Clientes\\Obra 12\\Esquemas\\"_s, u"Clientes\\Obra 12\\plano.pdf"_s}));
    EXPECT_EQ(rutas(esperar(std::move(b))), (QStringList{u"Clientes\\Obra 12\\Esquemas\\"_s}));
    ASSERT_TRUE(esperar(resolutor->resolver(u"Clientes\\Obra 12\\plano.pdf"_s)).ok());
    // Three levels for three requests: the roots, the contents of Clientes and those of Obra 12.
    // Resolving the file afterwards adds none.
    EXPECT_EQ(resolutor->lecturasNivel(), 3);
    EXPECT_EQ(resolutor->lecturasDerechos(), 1);
    resolutor->olvidar();
    ASSERT_TRUE(esperar(resolutor->resolver(u"Clientes"_s)).ok());
    // `olvidar` drops levels and rights but keeps the counters. Resolving a root reads just the
    // root level again, 3 + 1, and the rights once more, 1 + 1.
    EXPECT_EQ(resolutor->lecturasNivel(), 4);
    EXPECT_EQ(resolutor->lecturasDerechos(), 2);
}

} // namespace RutasCarpetasPrueba
