// El repositorio de los códigos QR contra el servidor local por sus sockets: el código nuevo que choca se
// reintenta hasta el límite, la lista con su archivo y la cuenta de registros, el borrado de un grupo que
// sube sus hijos, los dependientes de archivos y de un árbol de carpetas, las reglas de fila (quien no tiene
// la pestaña de QR no lee ni escribe nada; los escaneos solo los cuenta el servidor) y las filas que guarda.

#include "ApoyoBackend.h"

#include "Main/Navegacion/Pestanas/CodigosQr/CodigosQrRepositorio.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"

#include <QBuffer>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;

namespace CodigosQrRepositorioPrueba {

// Queries the test database directly instead of going through a ClienteBackend, so a test can
// plant rows, or see what was really stored, whatever the permissions of the user it is testing.
// The values in p travel apart from the text as $1, $2 and so on; the inserts sent through here
// end in RETURNING so that there is a row to give back.
std::vector<std::vector<std::string>> filas(const std::string& sql, const std::vector<std::string>& p = {})
{
    return BaseDatosPrueba::instancia().consultar(sql, p);
}

// Takes the first column of the first row and ignores the rest. No rows gives an empty string, the
// same as a stored empty text. Everything comes back as text, which is why counts are compared
// with "2" or "0" and ids go through std::stoll when a number is needed.
std::string columna(const std::string& sql, const std::vector<std::string>& p = {})
{
    const auto f = filas(sql, p);
    return f.empty() ? std::string() : f[0][0];
}

// Each test starts from emptied tables and three open sessions: an administrator, a user with the
// QR tab and a user without it. `repo` acts as the user with the tab; a test that needs another
// point of view builds its own CodigosQrRepositorio over `admin` or `sinQr`. Seeding and final
// checks go through filas and columna, so a mistake in the repository cannot hide itself.
class RepositorioQr : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // CASCADE also empties the tables that reference these by foreign key; without it
        // PostgreSQL refuses to truncate a referenced table. The sequences are not restarted, so
        // the tests read ids back instead of counting on 1, 2, 3. From storage only the rows of
        // the 'tarjetas' bucket are removed.
        BaseDatosPrueba::instancia().ejecutar(
            "TRUNCATE public.codigos_qr, public.qr_grupos, public.qr_orden, public.qr_registros, "
            "public.archivos, public.carpetas, public.grupos CASCADE;"
            "DELETE FROM storage.objects WHERE bucket_id = 'tarjetas'");
        admin = ApoyoBackend::clienteConSesion("admin.qr@velmora.test", "Secreto-Qr1", "admin");
        usuarioQr = ApoyoBackend::clienteConSesion("usuario.qr@velmora.test", "Secreto-Qr2");
        sinQr = ApoyoBackend::clienteConSesion("sin.qr@velmora.test", "Secreto-Qr3");
        // One statement sets both flags: the comparison gives true for the QR user and false for
        // the other. It runs after the sessions are opened because an UPDATE that matches no row
        // raises no error, and the flag would then stay unset without anyone noticing.
        BaseDatosPrueba::instancia().ejecutar(
            "UPDATE public.usuarios SET ver_tab_qr = (email = 'usuario.qr@velmora.test') "
            "WHERE email IN ('usuario.qr@velmora.test', 'sin.qr@velmora.test')");
        // Kept as text because it is passed as a SQL parameter when folder permissions are
        // granted. It needs the open session, since sesionActual() is dereferenced directly.
        idUsuarioQr = usuarioQr->auth()->sesionActual()->usuarioId().toStdString();
        repo = std::make_unique<CodigosQrRepositorio>(usuarioQr.get());
    }

    // Carpetas "obra" > "planos" > "detalle" y "privada"; el usuario de QR ve todas menos "privada".
    std::map<std::string, std::string> archivosDePrueba()
    {
        BaseDatosPrueba::instancia().ejecutar(
            "INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('obra', NULL, 'Obra'), "
            "('planos', 'obra', 'Planos'), ('detalle', 'planos', 'Detalle'), ('privada', NULL, 'Privada')");
        // $1 appears in the three tuples, so one parameter serves them all. 'privada' gets no
        // permission row at all; that absence, not a row with puede_ver set to false, is what the
        // tests rely on to keep it hidden. Editing is granted in 'obra' alone.
        filas("INSERT INTO public.permisos_carpetas (carpeta_id, usuario_id, puede_ver, puede_editar) VALUES "
              "('obra', $1, true, true), ('planos', $1, true, false), ('detalle', $1, true, false) RETURNING "
              "id",
              {idUsuarioQr});
        // File name to id, with the id still as text. Tests look files up by name, so the names in
        // this set have to stay distinct.
        std::map<std::string, std::string> ids;
        // Writing std::pair explicitly turns both literals into const char*, so the four elements
        // share one type and the loop can deduce its list. The name is used twice in the INSERT,
        // as nombre and as safe_name.
        for (const auto& [carpeta, nombre] :
             {std::pair{"obra", "acta.pdf"}, std::pair{"planos", "plano.png"},
              std::pair{"detalle", "detalle.jpg"}, std::pair{"privada", "nominas.pdf"}})
            ids[nombre] =
                columna("INSERT INTO public.archivos (carpeta_id, nombre, safe_name) VALUES ($1, $2, $2) "
                        "RETURNING id",
                        {carpeta, nombre});
        return ids;
    }

    // Inserts a code of type 'archivo' without calling guardar, so the test picks the code itself
    // and the generator plays no part. The file id arrives as text and is cast to bigint in the
    // query; the id of the new row is returned, also as text.
    std::string codigoArchivo(const std::string& nombre, const std::string& archivoId,
                              const std::string& codigo)
    {
        return columna(
            "INSERT INTO public.codigos_qr (codigo, nombre, tipo, archivo_id) VALUES ($1, $2, 'archivo', "
            "$3::bigint) RETURNING id",
            {codigo, nombre, archivoId});
    }

    // Members are destroyed in reverse order, so `repo`, declared last, goes before the client
    // whose raw pointer it was given. Moving it above these would reverse that.
    std::unique_ptr<ClienteBackend> admin, usuarioQr, sinQr;
    std::string idUsuarioQr;
    std::unique_ptr<CodigosQrRepositorio> repo;
};

// Un código que ya existe (23505) se cambia por otro hasta el cuarto intento; el cuarto choque llega a quien
// guarda tal cual.
TEST_F(RepositorioQr, ElCodigoQueChocaSeReintentaHastaElLimite)
{
    // Occupies the code that the generator will propose, so that the database's unique constraint,
    // not a check in the client, causes the collision.
    filas("INSERT INTO public.codigos_qr (codigo, nombre) VALUES ('AAAAAAAA', 'Viejo') RETURNING id");
    int llamadas = 0;
    // Calls 1, 2 and 3 return the occupied code and call 4 returns a free one, so success comes
    // exactly on the last attempt allowed. The lambda holds a reference to the local counter,
    // which makes it usable just within this test.
    repo->ponerGeneradorCodigosParaPruebas(
        [&llamadas] { return ++llamadas < 4 ? u"AAAAAAAA"_s : u"BBBBBBBB"_s; });
    DatosCodigoQr datos;
    datos.nombre = u"Nuevo"_s;
    datos.url = u"https://velmora.test"_s;
    const auto r = esperar(repo->guardar(datos, std::nullopt));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    EXPECT_EQ(llamadas, 4);
    EXPECT_EQ(columna("SELECT codigo FROM public.codigos_qr WHERE nombre = 'Nuevo'"), "BBBBBBBB");

    // The counter is shared with the first half and has to go back to zero, or the comparison with
    // intentosCodigo would include the four earlier calls.
    llamadas = 0;
    repo->ponerGeneradorCodigosParaPruebas([&llamadas] {
        ++llamadas;
        return u"AAAAAAAA"_s;
    });
    const auto limite = esperar(repo->guardar(datos, std::nullopt));
    ASSERT_FALSE(limite.ok());
    // The database error arrives with its own code and is not replaced by a generic one, so the
    // caller can still tell a collision from other failures.
    EXPECT_EQ(limite.error().codigo, u"23505"_s);
    EXPECT_EQ(llamadas, CodigosQrRepositorio::intentosCodigo);
    // Two rows: 'Viejo' and the 'Nuevo' saved in the first half. The save that ran out of attempts
    // left nothing behind.
    EXPECT_EQ(columna("SELECT count(*) FROM public.codigos_qr"), "2");
}

TEST_F(RepositorioQr, ElCodigoAleatorioUsaSoloElAlfabeto)
{
    // Without a length, fromUtf16 reads up to the terminating null, so the size counts the
    // characters of the alphabet and not the terminator.
    const QString alfabeto = QString::fromUtf16(CodigosQrRepositorio::alfabetoCodigos);
    EXPECT_EQ(alfabeto.size(), 55);
    QSet<QString> vistos;
    for (int i = 0; i < 200; ++i) {
        const QString c = repo->_codigoAleatorio();
        ASSERT_EQ(c.size(), 8);
        for (const QChar ch : c)
            ASSERT_TRUE(alfabeto.contains(ch)) << c.toStdString();
        vistos.insert(c);
    }
    // With 55 characters and 8 positions there are 55^8, about 8.4e13, codes. Among 200 draws
    // there are 19,900 pairs, so if the draw is uniform a repeat has a probability of around 2 in
    // 10^10: a failure here points to the generator, not to bad luck.
    EXPECT_EQ(vistos.size(), 200);
}

// La fila que guarda: la dirección solo en "url", el archivo solo en "archivo", el registro solo donde se
// admite; al editar, el código no cambia.
TEST_F(RepositorioQr, LaFilaGuardadaSigueElTipo)
{
    auto ids = archivosDePrueba();
    DatosCodigoQr url;
    url.nombre = u"Web"_s;
    url.url = u"https://velmora.test/catalogo"_s;
    // Asks for registration on a code that opens an address, which does not admit it. The row
    // below must say false, so guardar decides by the type and not by what the form sends.
    url.registro = true;
    url.estilo.marco = true;
    ASSERT_TRUE(esperar(repo->guardar(url, std::nullopt)).ok());
    // Joining the columns with || checks them in one comparison. A null in any of them would make
    // the whole result null, so this also proves that none is missing.
    EXPECT_EQ(
        columna("SELECT registro::text || '|' || url || '|' || (estilo->>'marco') FROM public.codigos_qr"),
        "false|https://velmora.test/catalogo|true");
    auto lista = esperar(repo->listar());
    ASSERT_TRUE(lista.ok());
    ASSERT_EQ(lista->size(), 1);
    // A copy, not a reference: `lista` is reassigned further down, and the code from before the
    // edit is still needed for the final comparisons.
    const CodigoQr creado = lista->front();

    // Starts from the address code, so it still carries a url. The saved row must have it null,
    // which shows that guardar clears the field belonging to the other type. `registro`, still
    // true from the copy, is now kept because a file admits it.
    DatosCodigoQr archivo = url;
    archivo.tipo = u"archivo"_s;
    archivo.archivoId = std::stoll(ids["acta.pdf"]);
    archivo.registroRetraso = 5;
    ASSERT_TRUE(esperar(repo->guardar(archivo, creado)).ok());
    // coalesce is needed because url is expected to be null, and a null would swallow the whole
    // concatenation. The last part compares the code with the one from before the edit.
    EXPECT_EQ(columna("SELECT coalesce(url, 'nula') || '|' || archivo_id || '|' || registro || '|' || "
                      "registro_retraso || '|' || codigo FROM public.codigos_qr"),
              "nula|" + ids["acta.pdf"] + "|true|5|" + creado.codigo.toStdString());
    lista = esperar(repo->listar());
    ASSERT_TRUE(lista.ok());
    EXPECT_EQ(lista->front().destino(), u"acta.pdf"_s);
    EXPECT_TRUE(lista->front().funciona());
    EXPECT_TRUE(lista->front().pideRegistro());
    // The type and the destination have changed but the link has not, because it is built from the
    // code. A QR already printed keeps working.
    EXPECT_EQ(lista->front().enlace(), enlaceQr(creado.codigo));
}

// La lista con sus dos embebidos: la cuenta de registros (que inserta la página de aterrizaje) y el archivo;
// el código de un archivo en la papelera no funciona, y el de un archivo borrado dice "Archivo borrado".
TEST_F(RepositorioQr, ListaConArchivoYCuentaDeRegistros)
{
    auto ids = archivosDePrueba();
    // Only this id is kept, because the registrations inserted below hang from it. The other two
    // codes are there for their files: one goes to the bin and the other is deleted.
    const std::string conRegistros = codigoArchivo("Acta", ids["acta.pdf"], "codigo01");
    codigoArchivo("Plano", ids["plano.png"], "codigo02");
    codigoArchivo("Detalle", ids["detalle.jpg"], "codigo03");
    filas("INSERT INTO public.qr_registros (qr_id, empresa, nombre, email) VALUES ($1::bigint, 'E', 'N', "
          "'e@x'), "
          "($1::bigint, NULL, 'Otro', NULL) RETURNING id",
          {conRegistros});
    // Two different ways of losing the file. With activo = false the row remains and the code
    // still points to it; with DELETE the row goes, and the code survives with its archivo_id
    // empty, as the three listed codes and the has_value check show.
    BaseDatosPrueba::instancia().ejecutar(
        "UPDATE public.archivos SET activo = false WHERE nombre = 'plano.png'; "
        "DELETE FROM public.archivos WHERE nombre = 'detalle.jpg'");
    // The same expectations hold for the administrator and for the QR user, so the embedded file
    // and count must not depend on which of the two is asking.
    for (ClienteBackend* cliente : {admin.get(), usuarioQr.get()}) {
        CodigosQrRepositorio r(cliente);
        const auto lista = esperar(r.listar());
        ASSERT_TRUE(lista.ok()) << lista.error().texto().toStdString();
        ASSERT_EQ(lista->size(), 3);
        // Indexed by name so that these checks do not depend on the order in which the list
        // arrives.
        QHash<QString, CodigoQr> porNombre;
        for (const CodigoQr& q : *lista)
            porNombre.insert(q.nombre, q);
        EXPECT_EQ(porNombre[u"Acta"_s].registros, 2);
        EXPECT_EQ(porNombre[u"Plano"_s].registros, 0);
        EXPECT_TRUE(porNombre[u"Acta"_s].funciona());
        EXPECT_FALSE(porNombre[u"Plano"_s].funciona()) << "su archivo está en la papelera";
        EXPECT_FALSE(porNombre[u"Detalle"_s].archivoId.has_value());
        EXPECT_EQ(porNombre[u"Detalle"_s].destino(), u"Archivo borrado"_s);
        EXPECT_FALSE(porNombre[u"Detalle"_s].funciona());
        const auto registros = esperar(r.registrosDe(porNombre[u"Acta"_s]));
        ASSERT_TRUE(registros.ok());
        ASSERT_EQ(registros->size(), 2);
        // In a comparison QString() equals any empty string, so what is checked is that the null
        // company reads as empty text and not as an error or as the word "null".
        EXPECT_EQ(registros->at(1).empresa, QString()) << "nulo, vacío";
    }
    // El administrador ve además el nombre del archivo en la papelera.
    CodigosQrRepositorio delAdmin(admin.get());
    // The name of a file in the bin is checked only for the administrator. The loop has something
    // to check only if 'Plano' is in the list, which the previous loop established with the same
    // client.
    const auto todos = esperar(delAdmin.listar());
    ASSERT_TRUE(todos.ok());
    for (const CodigoQr& q : *todos)
        if (q.nombre == u"Plano"_s) {
            EXPECT_EQ(q.archivoNombre, u"plano.png"_s);
            EXPECT_FALSE(q.archivoActivo);
            EXPECT_EQ(q.destino(), u"plano.png"_s);
        }
}

// Borrar un grupo sube sus códigos y sus subgrupos al padre del grupo, en una transacción; ningún código se
// borra.
TEST_F(RepositorioQr, EliminarGrupoSubeLosHijosAlPadre)
{
    ASSERT_TRUE(esperar(repo->crearGrupo(u"Clientes"_s, std::nullopt)).ok());
    // The id is looked up by name, which is enough because SetUp emptied the table and each name
    // is used once. The resulting tree is Clientes > Obras > Fase 1, with the code 'Dentro' inside
    // Obras: a middle group with both a subgroup and a code to move up.
    const qint64 padre = std::stoll(columna("SELECT id FROM public.qr_grupos WHERE nombre = 'Clientes'"));
    ASSERT_TRUE(esperar(repo->crearGrupo(u"Obras"_s, padre)).ok());
    const qint64 medio = std::stoll(columna("SELECT id FROM public.qr_grupos WHERE nombre = 'Obras'"));
    ASSERT_TRUE(esperar(repo->crearGrupo(u"Fase 1"_s, medio)).ok());
    DatosCodigoQr d;
    d.nombre = u"Dentro"_s;
    d.grupoId = medio;
    ASSERT_TRUE(esperar(repo->guardar(d, std::nullopt)).ok());

    const auto grupos = esperar(repo->grupos());
    ASSERT_TRUE(grupos.ok());
    ASSERT_EQ(grupos->size(), 3);
    EXPECT_EQ(grupos->front().nombre, u"Obras"_s) << "de la Z a la A";
    // Taken from the list, as a screen would do, so it carries its real parent. The root group
    // further down is built with just the id.
    GrupoQr obras;
    for (const GrupoQr& g : *grupos)
        if (g.id == medio)
            obras = g;
    // After this the code and the subgroup must both point to Clientes, and the row of Obras must
    // be gone. If the group were deleted before its children had moved, they would depend on what
    // the foreign key does.
    ASSERT_TRUE(esperar(repo->eliminarGrupo(obras)).ok());
    EXPECT_EQ(columna("SELECT grupo_id FROM public.codigos_qr WHERE nombre = 'Dentro'"),
              std::to_string(padre));
    EXPECT_EQ(columna("SELECT padre_id FROM public.qr_grupos WHERE nombre = 'Fase 1'"),
              std::to_string(padre));
    EXPECT_EQ(columna("SELECT count(*) FROM public.qr_grupos WHERE id = $1::bigint", {std::to_string(medio)}),
              "0");

    // Un grupo de la raíz deja a sus hijos en la raíz.
    GrupoQr clientes;
    clientes.id = padre;
    ASSERT_TRUE(esperar(repo->eliminarGrupo(clientes)).ok());
    // These queries have no WHERE because one code and one group, 'Fase 1', are left by now.
    // coalesce turns the null of the root into a visible word, distinct from the empty string
    // columna gives when there is no row.
    EXPECT_EQ(columna("SELECT coalesce(grupo_id::text, 'raiz') FROM public.codigos_qr"), "raiz");
    EXPECT_EQ(columna("SELECT coalesce(padre_id::text, 'raiz') FROM public.qr_grupos"), "raiz");
    EXPECT_EQ(columna("SELECT count(*) FROM public.codigos_qr"), "1");
}

// Each context has one row holding its list of keys. No group or code with these numbers exists in
// the emptied tables, so the keys are saved as plain text without being checked against them.
TEST_F(RepositorioQr, OrdenPorContexto)
{
    ASSERT_TRUE(esperar(repo->guardarOrden(contextoQr(std::nullopt), {u"qr:3"_s, u"grupo:1"_s})).ok());
    ASSERT_TRUE(esperar(repo->guardarOrden(contextoQr(12), {u"qr:9"_s})).ok());
    ASSERT_TRUE(esperar(repo->guardarOrden(u"raiz"_s, {u"grupo:1"_s, u"qr:3"_s})).ok())
        << "sustituye la fila";
    // Written straight to the table because guardarOrden takes text and could not produce a number
    // inside the list. On reading, the 5 must become "5" instead of spoiling the whole order.
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.qr_orden (contexto, claves) VALUES ('grupo:7', '[\"qr:1\", 5]')");
    const auto orden = esperar(repo->orden());
    ASSERT_TRUE(orden.ok());
    // Four writes but three contexts: raiz, grupo:12 and grupo:7. The second save of raiz replaced
    // the first one.
    EXPECT_EQ(orden->size(), 3);
    EXPECT_EQ(orden->value(u"raiz"_s), (QStringList{u"grupo:1"_s, u"qr:3"_s}));
    EXPECT_EQ(orden->value(u"grupo:12"_s), QStringList{u"qr:9"_s});
    EXPECT_EQ(orden->value(u"grupo:7"_s), (QStringList{u"qr:1"_s, u"5"_s}));
}

// Los códigos que abren los archivos dados o archivos de las carpetas dadas y de sus subcarpetas.
TEST_F(RepositorioQr, DependientesDeArchivosYDeUnArbol)
{
    auto ids = archivosDePrueba();
    codigoArchivo("Acta", ids["acta.pdf"], "codigo01");
    codigoArchivo("Detalle A", ids["detalle.jpg"], "codigo02");
    codigoArchivo("Detalle B", ids["detalle.jpg"], "codigo03");
    // An address code has no file, so it must not turn up in any of the results below.
    filas("INSERT INTO public.codigos_qr (codigo, nombre, tipo, url) VALUES ('codigo04', 'Web', 'url', 'x') "
          "RETURNING id");
    // Calls the server function directly with the given client and returns "code/file" pairs in
    // the order received. It uses EXPECT because ASSERT contains a bare return, which does not
    // compile in a lambda that returns a value. The check on r.ok() also keeps a failed call from
    // passing as an empty list.
    const auto dependientes = [&](ClienteBackend& c, json archivos, json carpetas) {
        json p = {{"p_archivos", std::move(archivos)}, {"p_carpetas", std::move(carpetas)}};
        const auto r = esperar(c.rpc(u"qr_dependientes"_s, p));
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().texto().toStdString());
        std::vector<std::string> nombres;
        if (r.ok())
            for (const auto& f : r->datos)
                nombres.push_back(f["qr_nombre"].get<std::string>() + "/" +
                                  f["archivo_nombre"].get<std::string>());
        return nombres;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(dependientes(*usuarioQr, json::array({std::stoll(ids["acta.pdf"])}), json::array()),
              V{"Acta/acta.pdf"});
    // From 'obra' the search goes down two levels: the acta is directly inside and the two codes
    // of detalle.jpg are in obra > planos > detalle. The extra parentheses around V{...} stop the
    // macro from splitting its arguments at the commas.
    EXPECT_EQ(dependientes(*usuarioQr, json::array(), json::array({"obra"})),
              (V{"Acta/acta.pdf", "Detalle A/detalle.jpg", "Detalle B/detalle.jpg"}));
    EXPECT_EQ(dependientes(*usuarioQr, json::array(), json::array({"planos"})),
              (V{"Detalle A/detalle.jpg", "Detalle B/detalle.jpg"}));
    // The file exists and is visible, but no code opens it, so the answer is an empty list and not
    // an error.
    EXPECT_EQ(dependientes(*usuarioQr, json::array({std::stoll(ids["plano.png"])}), json::array()), V{});
    // También quien no tiene la pestaña de QR pregunta antes de borrar, pero solo por lo que ve.
    filas("INSERT INTO public.permisos_carpetas (carpeta_id, usuario_id, puede_ver, puede_editar) "
          "SELECT 'obra', id, true, true FROM public.usuarios WHERE email = 'sin.qr@velmora.test' RETURNING "
          "id");
    // This user cannot read codigos_qr, yet gets the name of the code, because the function
    // answers according to the folders the user sees.
    EXPECT_EQ(dependientes(*sinQr, json::array({std::stoll(ids["acta.pdf"])}), json::array()),
              V{"Acta/acta.pdf"});
    codigoArchivo("Nóminas", ids["nominas.pdf"], "codigo05");
    // Asks by file and by folder at once. Without permission on 'privada' neither route reveals
    // that a code exists, and the call still succeeds. The administrator gets the pair on the next
    // line.
    EXPECT_EQ(dependientes(*sinQr, json::array({std::stoll(ids["nominas.pdf"])}), json::array({"privada"})),
              V{});
    EXPECT_EQ(dependientes(*admin, json::array(), json::array({"privada"})), V{"Nóminas/nominas.pdf"});
}

// Sin la pestaña de QR no se lee ni se escribe ninguna tabla de QR ni el cubo "tarjetas".
TEST_F(RepositorioQr, SinLaPestanaDeQrNadaEnNingunaTabla)
{
    filas("INSERT INTO public.qr_grupos (nombre) VALUES ('G') RETURNING id");
    const std::string qr = columna("INSERT INTO public.codigos_qr (codigo, nombre) VALUES ('codigo01', 'Q') "
                                   "RETURNING id");
    filas("INSERT INTO public.qr_registros (qr_id, nombre) VALUES ($1::bigint, 'V') RETURNING id", {qr});
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.qr_orden (contexto, claves) VALUES ('raiz', '[]')");
    // One row was planted in each table, so the user with the tab must read exactly one. For the
    // other user the query succeeds with zero rows: the row rules filter instead of raising an
    // error, and checking ok() alone would not tell the two apart.
    for (const char* tabla : {"codigos_qr", "qr_grupos", "qr_orden", "qr_registros"}) {
        const auto leidas = esperar(sinQr->desde(QString::fromLatin1(tabla)).select().ejecutar());
        ASSERT_TRUE(leidas.ok()) << tabla;
        EXPECT_TRUE(leidas->datos.empty()) << tabla;
        const auto conQr = esperar(usuarioQr->desde(QString::fromLatin1(tabla)).select().ejecutar());
        ASSERT_TRUE(conQr.ok()) << tabla;
        EXPECT_EQ(conQr->datos.size(), 1u) << tabla;
    }
    CodigosQrRepositorio ajeno(sinQr.get());
    DatosCodigoQr d;
    d.nombre = u"Intruso"_s;
    EXPECT_FALSE(esperar(ajeno.guardar(d, std::nullopt)).ok());
    EXPECT_FALSE(esperar(ajeno.crearGrupo(u"Intruso"_s, std::nullopt)).ok());
    EXPECT_FALSE(esperar(ajeno.guardarOrden(u"grupo:1"_s, {})).ok());
    EXPECT_FALSE(
        esperar(sinQr->desde(u"qr_registros"_s).insertar(json{{"qr_id", std::stoll(qr)}}).ejecutar()).ok());
    // Just the id is filled in for these objects. The results of the three calls that follow are
    // discarded, since an update or delete on rows the user cannot see may finish without an
    // error; the counts further down decide.
    CodigoQr q;
    q.id = std::stoll(qr);
    (void)esperar(ajeno.cambiarActivo(q, false));
    (void)esperar(ajeno.eliminar(q));
    RegistroQr reg;
    reg.id = std::stoll(columna("SELECT id FROM public.qr_registros"));
    (void)esperar(ajeno.eliminarRegistro(reg));
    GrupoQr g;
    g.id = std::stoll(columna("SELECT id FROM public.qr_grupos"));
    EXPECT_FALSE(esperar(ajeno.eliminarGrupo(g)).ok());
    // The window count keeps the row instead of grouping it, so one text answers two questions:
    // "true1" means the code is still active and is still the only one.
    EXPECT_EQ(columna("SELECT activo::text || count(*) OVER () FROM public.codigos_qr"), "true1");
    EXPECT_EQ(columna("SELECT count(*) FROM public.qr_registros"), "1");
    EXPECT_EQ(columna("SELECT count(*) FROM public.qr_grupos"), "1");
    EXPECT_EQ(columna("SELECT count(*) FROM public.qr_orden"), "1");
    // A real 10 x 10 PNG made in memory, so that a refusal comes from the permission and not from
    // an unreadable image.
    const QByteArray png = [] {
        QImage i(10, 10, QImage::Format_RGB32);
        i.fill(Qt::red);
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        i.save(&buf, "PNG");
        return b;
    }();
    EXPECT_FALSE(esperar(ajeno.subirImagenTarjeta(png, 500, true)).ok());
    EXPECT_EQ(columna("SELECT count(*) FROM storage.objects WHERE bucket_id = 'tarjetas'"), "0");
    // El administrador los tiene siempre.
    CodigosQrRepositorio delAdmin(admin.get());
    // The administrator's ver_tab_qr is not touched in SetUp, so access here comes from the role
    // and not from that flag.
    EXPECT_TRUE(esperar(delAdmin.crearGrupo(u"Del admin"_s, std::nullopt)).ok());
    EXPECT_EQ(esperar(delAdmin.listar())->size(), 1);
}

// Los escaneos los cuenta la página de aterrizaje: lo que escribe un cliente en ellos se queda como estaba.
TEST_F(RepositorioQr, LosEscaneosNoLosEscribeUnCliente)
{
    const std::string qr = columna("INSERT INTO public.codigos_qr (codigo, nombre, escaneos, ultimo_escaneo) "
                                   "VALUES ('codigo01', 'Q', 7, '2026-12-01T10:00:00Z') RETURNING id");
    // Goes through the client without the repository, so as to send the protected columns on
    // purpose. The name travels in the same update to show that the write did reach the row: the
    // result is R|7|true, with the new name and the old scan count and date.
    const auto r =
        esperar(usuarioQr->desde(u"codigos_qr"_s)
                    .actualizar(json{{"escaneos", 1000}, {"ultimo_escaneo", nullptr}, {"nombre", "R"}})
                    .eq(u"id"_s, QString::fromStdString(qr))
                    .ejecutar());
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    EXPECT_EQ(columna("SELECT nombre || '|' || escaneos || '|' || (ultimo_escaneo IS NOT NULL) FROM "
                      "public.codigos_qr"),
              "R|7|true");
    const auto nuevo = esperar(usuarioQr->desde(u"codigos_qr"_s)
                                   .insertar(json{{"codigo", "codigo02"}, {"escaneos", 50}})
                                   .ejecutar());
    ASSERT_TRUE(nuevo.ok());
    // On insertion the 50 sent is stored as 0. The seed above did keep its 7, so the rule acts on
    // what a client sends and not on the test's direct connection.
    EXPECT_EQ(columna("SELECT escaneos FROM public.codigos_qr WHERE codigo = 'codigo02'"), "0");
    const auto lista = esperar(repo->listar());
    ASSERT_TRUE(lista.ok());
    for (const CodigoQr& q : *lista)
        if (q.codigo == u"codigo01"_s) {
            EXPECT_EQ(q.escaneos, 7);
            ASSERT_TRUE(q.ultimoEscaneo.has_value());
            // Both sides are put in UTC so that the comparison does not depend on the time zone of
            // the machine running the test.
            EXPECT_EQ(q.ultimoEscaneo->toUTC(), QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC));
        }
}

// Un usuario de QR elige entre los archivos de las carpetas que ve, no entre todos.
TEST_F(RepositorioQr, ArchivosParaQrSoloLosQueSeVen)
{
    archivosDePrueba();
    const auto lista = esperar(repo->archivos());
    ASSERT_TRUE(lista.ok()) << lista.error().texto().toStdString();
    QStringList nombres;
    for (const ArchivoParaQr& a : *lista)
        nombres << a.nombre + u'@' + a.carpeta;
    // By name from Z to A: plano, detalle, acta. That differs from the insertion order, so the
    // sorting is really being checked. 'nominas.pdf' is missing because its folder is hidden from
    // this user; the administrator gets all four.
    EXPECT_EQ(nombres, (QStringList{u"plano.png@Planos"_s, u"detalle.jpg@Detalle"_s, u"acta.pdf@Obra"_s}));
    CodigosQrRepositorio delAdmin(admin.get());
    EXPECT_EQ(esperar(delAdmin.archivos())->size(), 4);
}

// A plain TEST without the fixture: these are conversions from JSON to objects, with no server or
// session involved.
TEST(RegistrosQr, LecturaDeFilas)
{
    // Has the shape of a listed row, where the embedded count arrives as an array holding one
    // object. There is no `activo` and no `diseno`, so the checks below also cover the defaults:
    // active, and a radius of 22.
    json fila = {{"id", 3},
                 {"codigo", "abcd2345"},
                 {"tipo", "tarjeta"},
                 {"tarjeta", {{"datos", {{"nombre", " Ana "}, {"empresa", "Velmora"}}}}},
                 {"qr_registros", json::array({{{"count", 4}}})}};
    auto q = CodigoQr::desdeFila(fila);
    ASSERT_TRUE(q.ok());
    EXPECT_EQ(q->registros, 4);
    EXPECT_EQ(q->destino(), u"Tarjeta: Ana · Velmora"_s);
    EXPECT_TRUE(q->activo);
    EXPECT_EQ(q->tarjeta->diseno()["radio"], 22);
    // The design is completed key by key: the radius of 10 is respected and the missing template
    // still takes its default. With empty data the destination falls back to a generic text.
    fila["tarjeta"] = json{{"datos", json::object()}, {"diseno", {{"radio", 10}}}};
    q = CodigoQr::desdeFila(fila);
    EXPECT_EQ(q->destino(), u"Tarjeta de presentación"_s);
    EXPECT_EQ(q->tarjeta->diseno()["radio"], 10);
    EXPECT_EQ(q->tarjeta->diseno()["plantilla"], "portada");
    // Four shapes without a usable count: an empty array, a null, an object with another key and
    // an element that is not an object. All give 0 instead of making the row fail.
    for (const json& cuenta : {json::array(), json(nullptr), json::array({{{"otro", 1}}}), json::array({5})})
        EXPECT_EQ(CodigoQr::_cuenta(cuenta), 0) << cuenta.dump();
    // Wrong types are rejected, not converted: "3" is not accepted as an id, nor 5 as a code. A
    // bad field inside `estilo` discards the whole row too.
    EXPECT_FALSE(CodigoQr::desdeFila(json{{"id", "3"}, {"codigo", "x"}}).ok());
    EXPECT_FALSE(CodigoQr::desdeFila(json{{"id", 3}, {"codigo", 5}}).ok());
    EXPECT_FALSE(
        CodigoQr::desdeFila(json{{"id", 3}, {"codigo", "x"}, {"estilo", {{"texto_marco", 1}}}}).ok());
    // A null type is read as 'url'. Although `registro` is true, pideRegistro says no because an
    // address does not admit it, the same rule guardar applies when writing.
    const auto url =
        CodigoQr::desdeFila(json{{"id", 1}, {"codigo", "x"}, {"tipo", nullptr}, {"registro", true}});
    EXPECT_EQ(url->tipo, u"url"_s);
    EXPECT_FALSE(url->pideRegistro());
    EXPECT_EQ(url->destino(), QString());
    EXPECT_EQ(contextoQr(std::nullopt), u"raiz"_s);
    EXPECT_EQ(contextoQr(12), u"grupo:12"_s);
    // The extension is what follows the last dot, ignoring case: "Plano.PDF" passes, and "pdf.zip"
    // does not because it counts as zip.
    EXPECT_TRUE((ArchivoParaQr{1, u"Plano.PDF"_s, {}}).seVeEnQr());
    EXPECT_TRUE((ArchivoParaQr{1, u"htm"_s, {}}).seVeEnQr()) << "sin punto, el nombre entero";
    EXPECT_FALSE((ArchivoParaQr{1, u"plano.dwg"_s, {}}).seVeEnQr());
    EXPECT_FALSE((ArchivoParaQr{1, u"pdf.zip"_s, {}}).seVeEnQr());
    TarjetaQr vacia;
    EXPECT_EQ(vacia.resumen(), QString());
    // texto fails if the value is not a string, while resumen on an empty card simply gives an
    // empty text and on a filled one joins name and company with a dot.
    EXPECT_FALSE(TarjetaQr(json{{"nombre", 5}}).texto("nombre").ok());
    EXPECT_EQ(TarjetaQr(json{{"nombre", "Ana"}, {"empresa", "V"}}).resumen(), u"Ana · V"_s);
}

} // namespace CodigosQrRepositorioPrueba
