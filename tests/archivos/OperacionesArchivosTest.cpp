// Las operaciones sobre un archivo o una subcarpeta contra el servidor local: renombrar (también a un nombre
// de objeto igual y sobre el de otro archivo vivo), mover archivos y subcarpetas con la comprobación del
// ciclo, el borrado en profundidad con su orden y sus filas en la papelera, un fallo a mitad del borrado,
// lo que no puede hacer quien solo ve aunque el cliente lo intente, y las copias offline en una carpeta de
// documentos temporal.

#include "ApoyoBackend.h"

#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/Subcarpetas/CopiaOffline.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;

namespace OperacionesArchivosPrueba {

// Each value comes back as text, which is why counts are compared with strings such as "2" further
// down. The parameters fill $1, $2 and so on in their order. It also serves an INSERT with
// RETURNING.
std::vector<std::vector<std::string>> filas(const std::string& sql,
                                            const std::vector<std::string>& parametros = {})
{
    return BaseDatosPrueba::instancia().consultar(sql, parametros);
}

// Takes the first column of the first row. With no rows it gives an empty string instead of
// indexing an empty vector, so a comparison against a missing row fails as an ordinary
// expectation.
std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto f = filas(sql, parametros);
    return f.empty() ? std::string() : f[0][0];
}

// Two sessions share the work: the admin uploads and downloads objects to prepare and check, while
// the store under test runs with the technician's session. The permissions that count in each test
// are therefore the technician's, and direct SQL shows what was really saved.
class Operaciones : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The trigger goes first in case an interrupted run left it behind: TearDown would not
        // have removed it. Emptying the bucket matters as much as emptying the tables, because the
        // tests compare complete lists of objects.
        BaseDatosPrueba::instancia().ejecutar(
            "DROP TRIGGER IF EXISTS falla_al_borrar ON public.carpetas;"
            "TRUNCATE public.archivos, public.carpetas, public.grupos CASCADE;"
            "DELETE FROM storage.objects WHERE bucket_id = 'archivos'");
        admin = ApoyoBackend::clienteConSesion("admin.operaciones@velmora.test", "Secreto-Oper1", "admin");
        tecnico = ApoyoBackend::clienteConSesion("tecnico.operaciones@velmora.test", "Secreto-Oper2");
        // The permission rows need the id of this user, so the session has to exist before they
        // are inserted.
        const std::string idTecnico = tecnico->auth()->sesionActual()->usuarioId().toStdString();
        // "obra" (el técnico edita) con "planos" > "alzados" > "detalle" y "fotos"; "lectura" (solo ve).
        BaseDatosPrueba::instancia().ejecutar(
            "INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('obra', NULL, 'Obra'), "
            "('planos', 'obra', 'Planos'), ('alzados', 'planos', 'Alzados'), ('detalle', 'alzados', "
            "'Detalle'), "
            "('fotos', 'obra', 'Fotos'), ('lectura', NULL, 'Lectura'), ('apuntes', 'lectura', 'Apuntes')");
        // Only 'obra' has puede_editar set to true. The tests still expect the technician to
        // rename in 'fotos' and delete 'planos', so they rely on the right given on 'obra'
        // reaching the folders below it. Under 'lectura' no row grants editing.
        filas("INSERT INTO public.permisos_carpetas (carpeta_id, usuario_id, puede_ver, puede_editar) VALUES "
              "('obra', $1, true, true), ('planos', $1, true, false), ('alzados', $1, true, false), "
              "('detalle', $1, true, false), ('fotos', $1, true, false), ('lectura', $1, true, false), "
              "('apuntes', $1, true, false) RETURNING id",
              {idTecnico});
        almacen = std::make_unique<AlmacenArchivos>(tecnico.get());
    }
    // Runs even when an ASSERT has cut the test short, so the forced failure cannot leak into the
    // next one. IF EXISTS makes it harmless for the tests that do not create the trigger.
    void TearDown() override
    {
        BaseDatosPrueba::instancia().ejecutar("DROP TRIGGER IF EXISTS falla_al_borrar ON public.carpetas");
    }

    // Un archivo vivo con su objeto (los bytes: su nombre, si no se dan). Da su fila como la lee el almacén.
    json archivo(const std::string& carpeta, const std::string& nombre, const QByteArray& bytes = {})
    {
        // The row and the object must agree on this name: it goes into safe_name and also into the
        // upload path. For example, "Plano nuevo.pdf" is kept as "Plano_nuevo.pdf".
        const QString objeto = AlmacenArchivos::nombreSeguro(QString::fromStdString(nombre));
        const std::string id = columna("INSERT INTO public.archivos (carpeta_id, nombre, safe_name, activo) "
                                       "VALUES ($1, $2, $3, true) RETURNING id",
                                       {carpeta, nombre, objeto.toStdString()});
        // The admin uploads, since the tests also need files in folders where the technician may
        // only look. Overwriting lets a test reuse a path that already holds an object.
        CuboAlmacenamiento::OpcionesSubida o;
        o.sobrescribir = true;
        // EXPECT and not ASSERT: the fatal macros of GoogleTest return without a value, which does
        // not compile in a function that returns json. Empty bytes are replaced by the name, so
        // this helper cannot create an empty object.
        EXPECT_TRUE(esperar(admin->cubo(u"archivos"_s)
                                .subir(AlmacenArchivos::rutaObjeto(QString::fromStdString(carpeta), objeto),
                                       bytes.isEmpty() ? QByteArray::fromStdString(nombre) : bytes, o))
                        .ok());
        // Read back from the table so that the JSON carries the generated id and the column
        // defaults.
        return fila(id);
    }
    // row_to_json keeps the column types: the id arrives as a number, as idDe needs, and activo as
    // a boolean. An id without a row gives an empty text, and json::parse throws on it.
    static json fila(const std::string& id)
    {
        return json::parse(
            columna("SELECT row_to_json(a)::text FROM public.archivos a WHERE id = $1::bigint", {id}));
    }
    // The prefix goes into a LIKE pattern, so a "_" or "%" in it would act as a wildcard. The "C"
    // collation sorts by bytes, which keeps the expected lists independent of the database locale.
    static std::vector<std::string> objetos(const std::string& prefijo)
    {
        std::vector<std::string> r;
        for (const auto& f :
             filas("SELECT name FROM storage.objects WHERE bucket_id = 'archivos' AND name LIKE $1 "
                   "ORDER BY name COLLATE \"C\"",
                   {prefijo + "%"}))
            r.push_back(f[0]);
        return r;
    }
    // A failed download gives empty bytes, the same as an empty object. The comparisons can tell
    // them apart because the test files have content.
    QByteArray bytesDe(const QString& ruta)
    {
        return esperar(admin->cubo(u"archivos"_s).descargar(ruta)).valorO(QByteArray());
    }
    // As text, ready to be a query parameter and to be compared with the id kept in an offline
    // entry.
    static std::string idDe(const json& f) { return std::to_string(f["id"].get<qint64>()); }

    // Members are destroyed in reverse order, so the store, declared last, goes before the client
    // whose raw pointer it received.
    std::unique_ptr<ClienteBackend> admin, tecnico;
    std::unique_ptr<AlmacenArchivos> almacen;
};

// --- Renombrar -------------------------------------------------------------------------------

TEST_F(Operaciones, RenombrarMueveElObjetoYCambiaLaFila)
{
    const json f = archivo("obra", "plano viejo.pdf", "PDF-1");
    const auto r = esperar(almacen->renombrarArchivo(f, u"Plano nuevo.pdf"_s));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    // Goes with the list of objects below: the flag is false and the old path is indeed gone.
    EXPECT_FALSE(r->sinQuitar);
    const json g = fila(idDe(f));
    EXPECT_EQ(g["nombre"], "Plano nuevo.pdf");
    EXPECT_EQ(g["safe_name"], "Plano_nuevo.pdf");
    EXPECT_NE(g["url"].get<std::string>().find("obra/Plano_nuevo.pdf"), std::string::npos);
    // Comparing the whole list proves two things at once: the new object exists and "plano
    // viejo.pdf" left none behind.
    EXPECT_EQ(objetos("obra/"), std::vector<std::string>{"obra/Plano_nuevo.pdf"});
    EXPECT_EQ(bytesDe(u"obra/Plano_nuevo.pdf"_s), "PDF-1");
}

// Un nombre nuevo con el mismo nombre de objeto (un espacio por "_", una tilde): solo cambia la fila; el
// objeto sigue con sus bytes (copiarlo sobre sí mismo y quitarlo lo perdería).
TEST_F(Operaciones, RenombrarAlMismoNombreDeObjetoConservaLosBytes)
{
    for (const auto& [viejo, nuevo] : std::vector<std::pair<std::string, QString>>{
             {"acta_final.pdf", u"acta final.pdf"_s}, {"Informe.pdf", u"Infórme.pdf"_s}}) {
        SCOPED_TRACE(viejo);
        const json f = archivo("fotos", viejo, "BYTES");
        const auto antes = objetos("fotos/");
        // The result is dropped on purpose: the call empties the log. Otherwise the upload made by
        // archivo would appear in the loop below as a storage request.
        ServidorBackendPrueba::instancia().peticiones();
        const auto r = esperar(almacen->renombrarArchivo(f, nuevo));
        ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
        // Read before bytesDe, whose download is a storage request too. No path may contain
        // "/storage/": the rename must be settled in the table alone.
        for (const auto& [metodo, ruta] : ServidorBackendPrueba::instancia().peticiones())
            EXPECT_EQ(ruta.find("/storage/"), std::string::npos) << metodo << " " << ruta;
        EXPECT_EQ(fila(idDe(f))["nombre"], nuevo.toStdString());
        EXPECT_EQ(objetos("fotos/"), antes);
        // The path comes from the row as it was before the rename. It still finds the bytes
        // because both names give the same object name: "acta final.pdf" and "acta_final.pdf" both
        // end as "acta_final.pdf".
        EXPECT_EQ(bytesDe(AlmacenArchivos::rutaObjeto(u"fotos"_s, AlmacenArchivos::nombreObjetoDe(f))),
                  "BYTES");
    }
}

// The rejection has to come before any copy. Checking the bytes of both objects shows it, since a
// copy of "a.pdf" over "b.pdf" would leave "A" in the second.
TEST_F(Operaciones, RenombrarSobreElObjetoDeOtroArchivoVivoSeRechaza)
{
    const json a = archivo("obra", "a.pdf", "A");
    const json b = archivo("obra", "b.pdf", "B");
    const auto r = esperar(almacen->renombrarArchivo(a, u"b.pdf"_s));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(fila(idDe(a))["nombre"], "a.pdf");
    EXPECT_EQ(bytesDe(u"obra/a.pdf"_s), "A");
    EXPECT_EQ(bytesDe(u"obra/b.pdf"_s), "B");
}

// --- Mover -----------------------------------------------------------------------------------

TEST_F(Operaciones, MoverUnArchivoLlevaSuObjetoYSuFila)
{
    const json f = archivo("obra", "memoria.docx", "DOC");
    const auto r = esperar(almacen->moverArchivo(f, u"fotos"_s));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    EXPECT_EQ(fila(idDe(f))["carpeta_id"], "fotos");
    // The source folder must end up empty: a move that only copied would pass the other checks.
    EXPECT_TRUE(objetos("obra/").empty());
    EXPECT_EQ(bytesDe(u"fotos/memoria.docx"_s), "DOC");
    // Un archivo de ese nombre de objeto en el destino: nada cambia.
    const json otro = archivo("obra", "memoria.docx", "OTRO");
    EXPECT_FALSE(esperar(almacen->moverArchivo(otro, u"fotos"_s)).ok());
    EXPECT_EQ(fila(idDe(otro))["carpeta_id"], "obra");
    // Finding "OTRO" here would mean that the rejected move had overwritten the object of the
    // first file.
    EXPECT_EQ(bytesDe(u"fotos/memoria.docx"_s), "DOC");
}

// Una copia que falla para antes de tocar la fila: la fila sigue con su objeto.
TEST_F(Operaciones, MoverConLaCopiaFallidaNoTocaLaFila)
{
    const json f = archivo("obra", "hoja.xlsx", "XLS");
    // Set after archivo has uploaded the file, so that the failure falls on the copy that the move
    // asks for.
    ServidorBackendPrueba::instancia().forzarRespuesta("/storage/v1/object/copy", 500);
    EXPECT_FALSE(esperar(almacen->moverArchivo(f, u"fotos"_s)).ok());
    EXPECT_EQ(fila(idDe(f))["carpeta_id"], "obra");
    // The original is still readable, so the step that removes it did not run either.
    EXPECT_EQ(bytesDe(u"obra/hoja.xlsx"_s), "XLS");
}

// The first move also prepares the tree for the checks that follow: 'fotos' now hangs from
// 'planos', beside 'alzados'.
TEST_F(Operaciones, MoverUnaSubcarpetaYElCicloConUnaConsultaPorNivel)
{
    ASSERT_TRUE(esperar(almacen->moverSubcarpeta(u"fotos"_s, u"planos"_s)).ok());
    EXPECT_EQ(columna("SELECT parent_id FROM public.carpetas WHERE id = 'fotos'"), "planos");

    // "planos" dentro de "detalle" (tres niveles debajo de ella): ciclo, con una lectura por nivel.
    ServidorBackendPrueba::instancia().peticiones();
    // The search climbs from the destination towards the root, looking for the folder being moved.
    // Finding it among the ancestors means that the move would close a loop.
    const auto ciclo = esperar(almacen->esCiclo(u"planos"_s, u"detalle"_s));
    ASSERT_TRUE(ciclo.ok());
    EXPECT_TRUE(ciclo.valor());
    int lecturas = 0;
    // Each matching request adds one, since the condition converts to 1 or 0. Requiring position 0
    // counts just the paths that begin with the folders table.
    for (const auto& [metodo, ruta] : ServidorBackendPrueba::instancia().peticiones())
        lecturas += metodo == "GET" && ruta.find("/rest/v1/carpetas") == 0;
    // Reading 'detalle' gives 'alzados', and reading 'alzados' gives 'planos', which is the folder
    // being moved. The answer is known there, so 'planos' itself is not read.
    EXPECT_EQ(lecturas, 2); // detalle → alzados → planos
    // The ancestors of 'alzados' are 'planos' and 'obra'. 'fotos' is a sibling and not among them,
    // so this move is allowed.
    const auto libre = esperar(almacen->esCiclo(u"fotos"_s, u"alzados"_s));
    ASSERT_TRUE(libre.ok());
    EXPECT_FALSE(libre.valor());
    // Aunque el cliente no lo compruebe (otro movió carpetas mientras tanto), el servidor no guarda el ciclo.
    EXPECT_FALSE(esperar(almacen->moverSubcarpeta(u"planos"_s, u"detalle"_s)).ok());
    EXPECT_EQ(columna("SELECT parent_id FROM public.carpetas WHERE id = 'planos'"), "obra");
}

// --- Borrar una subcarpeta --------------------------------------------------------------------

TEST_F(Operaciones, BorrarEnProfundidadArchivosAntesQueHijasYCadaFilaConSuRuta)
{
    // One file per level, so that the recorded order shows when each folder was handled.
    archivo("planos", "p.pdf");
    archivo("alzados", "a.pdf");
    archivo("detalle", "d.pdf");
    // El orden en que cambian las filas, anotado por el servidor.
    BaseDatosPrueba::instancia().ejecutar(
        "DROP TABLE IF EXISTS public.orden_prueba;"
        "CREATE TABLE public.orden_prueba (n serial, que text);"
        "CREATE OR REPLACE FUNCTION public.anota_prueba() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER "
        "AS $$ "
        "BEGIN IF TG_TABLE_NAME = 'carpetas' THEN INSERT INTO public.orden_prueba (que) VALUES ('borra ' || "
        "OLD.id);"
        " ELSE INSERT INTO public.orden_prueba (que) VALUES ('papelera ' || NEW.nombre); END IF; RETURN "
        "NULL; END $$;"
        "CREATE TRIGGER anota_prueba AFTER DELETE ON public.carpetas FOR EACH ROW "
        "EXECUTE FUNCTION public.anota_prueba();"
        "CREATE TRIGGER anota_prueba AFTER UPDATE ON public.archivos FOR EACH ROW WHEN (OLD.activo AND NOT "
        "NEW.activo) "
        "EXECUTE FUNCTION public.anota_prueba()");
    // The list of names already includes the folder being deleted. Each level down adds its own
    // name, which gives paths such as "Obra / Planos / Alzados / Detalle".
    const auto r = esperar(almacen->eliminarSubcarpeta(u"planos"_s, {u"Obra"_s, u"Planos"_s}));
    std::vector<std::string> orden;
    for (const auto& f : filas("SELECT que FROM public.orden_prueba ORDER BY n"))
        orden.push_back(f[0]);
    // The cleanup comes before the assertions: a failed ASSERT leaves the test at once, and
    // TearDown does not know these triggers.
    BaseDatosPrueba::instancia().ejecutar("DROP TRIGGER anota_prueba ON public.carpetas;"
                                          "DROP TRIGGER anota_prueba ON public.archivos;"
                                          "DROP TABLE public.orden_prueba");
    ASSERT_TRUE(r.ok()) << r.error().error.texto().toStdString();
    // The files go to the bin on the way down, from 'planos' to 'detalle', and the folder rows are
    // deleted on the way up. No folder disappears while it still has a child or a live file.
    EXPECT_EQ(orden, (std::vector<std::string>{"papelera p.pdf", "papelera a.pdf", "papelera d.pdf",
                                               "borra detalle", "borra alzados", "borra planos"}));
    EXPECT_EQ(filas("SELECT nombre, ruta_eliminada FROM public.archivos WHERE NOT activo ORDER BY nombre"),
              (std::vector<std::vector<std::string>>{{"a.pdf", "Obra / Planos / Alzados"},
                                                     {"d.pdf", "Obra / Planos / Alzados / Detalle"},
                                                     {"p.pdf", "Obra / Planos"}}));
    EXPECT_EQ(columna("SELECT count(*) FROM public.carpetas WHERE id IN ('planos', 'alzados', 'detalle')"),
              "0");
    EXPECT_EQ(objetos("papelera/").size(), 3u);
    // Objects are stored under the id of their own folder, not under a nested path, so this looks
    // at the former place of "p.pdf" alone.
    EXPECT_TRUE(objetos("planos/").empty());
}

// Un fallo a mitad (la fila de "alzados" no se deja borrar): para ahí diciendo la carpeta; lo enviado a la
// papelera está en ella con su objeto y se puede restaurar; lo de arriba sigue en pie.
TEST_F(Operaciones, UnFalloAMitadDelBorradoParaYDejaLaPapeleraRestaurable)
{
    archivo("planos", "p.pdf", "P");
    archivo("detalle", "d.pdf", "D");
    // The exception cancels the deletion of 'alzados'. RETURN OLD is what lets the other rows go,
    // because a BEFORE DELETE trigger that returns NULL skips the deletion without an error.
    BaseDatosPrueba::instancia().ejecutar(
        "CREATE OR REPLACE FUNCTION public.falla_al_borrar() RETURNS trigger LANGUAGE plpgsql AS $$ "
        "BEGIN IF OLD.id = 'alzados' THEN RAISE EXCEPTION 'fallo forzado'; END IF; RETURN OLD; END $$;"
        "CREATE TRIGGER falla_al_borrar BEFORE DELETE ON public.carpetas "
        "FOR EACH ROW EXECUTE FUNCTION public.falla_al_borrar()");
    const auto r = esperar(almacen->eliminarSubcarpeta(u"planos"_s, {u"Obra"_s, u"Planos"_s}));
    ASSERT_FALSE(r.ok());
    // The error carries the visible name, "Alzados", not the id 'alzados'.
    EXPECT_EQ(r.error().carpeta, u"Alzados"_s);
    // 'detalle' is deeper and was already deleted when the failure came. 'planos' would have been
    // next after 'alzados', so it remains.
    EXPECT_EQ(
        filas("SELECT id FROM public.carpetas WHERE id IN ('planos', 'alzados', 'detalle') ORDER BY id"),
        (std::vector<std::vector<std::string>>{{"alzados"}, {"planos"}}));
    // Cada archivo en la papelera tiene su objeto allí: restaurable.
    for (const auto& f : filas("SELECT id::text, safe_name FROM public.archivos WHERE NOT activo"))
        EXPECT_FALSE(
            bytesDe(AlmacenArchivos::rutaPapelera(QString::fromStdString(f[0]), QString::fromStdString(f[1])))
                .isEmpty())
            << f[1];
    // Both files were sent to the bin before the first folder was deleted. The count also makes
    // sure that the loop above had rows to check.
    EXPECT_EQ(columna("SELECT count(*) FROM public.archivos WHERE NOT activo"), "2");
}

// --- Quien solo ve ------------------------------------------------------------------------------

TEST_F(Operaciones, QuienSoloVeNoMueveNiRenombraNiBorraAunqueLoIntente)
{
    const json f = archivo("apuntes", "nota.txt", "NOTA");
    // EXPECT lets each attempt run even if an earlier one gets through, so the state checked at
    // the end covers all of them.
    EXPECT_FALSE(esperar(almacen->renombrarArchivo(f, u"otra.txt"_s)).ok());
    EXPECT_FALSE(esperar(almacen->renombrarArchivo(f, u"nota .txt"_s)).ok());
    EXPECT_FALSE(esperar(almacen->moverArchivo(f, u"lectura"_s)).ok());
    // Here the technician may edit the destination, so the refusal must come from lacking the
    // right on the source folder. Moving the subfolder to 'obra' below repeats the case.
    EXPECT_FALSE(esperar(almacen->moverArchivo(f, u"obra"_s)).ok());
    EXPECT_FALSE(esperar(almacen->enviarAPapelera(f, u"Lectura / Apuntes"_s)).ok());
    EXPECT_FALSE(esperar(almacen->moverSubcarpeta(u"apuntes"_s, u"obra"_s)).ok());
    EXPECT_FALSE(esperar(almacen->eliminarSubcarpeta(u"apuntes"_s, {u"Lectura"_s, u"Apuntes"_s})).ok());
    const json g = fila(idDe(f));
    EXPECT_EQ(g["nombre"], "nota.txt");
    EXPECT_EQ(g["carpeta_id"], "apuntes");
    EXPECT_EQ(g["activo"], true);
    EXPECT_EQ(objetos("apuntes/"), std::vector<std::string>{"apuntes/nota.txt"});
    EXPECT_EQ(bytesDe(u"apuntes/nota.txt"_s), "NOTA");
    EXPECT_TRUE(objetos("papelera/").empty());
    EXPECT_TRUE(objetos("obra/").empty());
    EXPECT_EQ(columna("SELECT parent_id FROM public.carpetas WHERE id = 'apuntes'"), "lectura");
}

// A la papelera, un archivo cuyo objeto ya no está: la fila va igual.
TEST_F(Operaciones, ALaPapeleraSinObjetoMarcaLaFila)
{
    const json f = archivo("obra", "perdido.pdf");
    // Deleting the entry directly leaves the row of the file alive and pointing at an object that
    // is gone.
    BaseDatosPrueba::instancia().ejecutar("DELETE FROM storage.objects WHERE name = 'obra/perdido.pdf'");
    const auto r = esperar(almacen->enviarAPapelera(f, u"Obra"_s));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    // The cast to text gives "false"; a boolean read without it would arrive as "f".
    EXPECT_EQ(
        filas("SELECT activo::text, ruta_eliminada FROM public.archivos WHERE id = $1::bigint", {idDe(f)}),
        (std::vector<std::vector<std::string>>{{"false", "Obra"}}));
}

// --- Copias offline ---------------------------------------------------------------------------

class CopiasOffline : public Operaciones
{
protected:
    void SetUp() override
    {
        // The base goes first: it cleans the database and creates the store that guardar uses.
        Operaciones::SetUp();
        ASSERT_TRUE(raiz.isValid());
        // A subfolder and not the root itself, so that a file written one level up would land
        // where the test can see it. The boxes go in a sibling folder and stay out of ficheros().
        documentos = raiz.filePath(u"Documentos"_s);
        QDir().mkpath(documentos);
        cajas = std::make_unique<AlmacenCajas>(raiz.filePath(u"cajas"_s));
        auto c = cajas->abrir(u"offline_files"_s);
        ASSERT_TRUE(c.ok());
        caja = c.valor();
    }
    // The box and the destination folder are passed in, so the copies land in the temporary folder
    // and not in the documents of whoever runs the tests.
    Resultado<CopiaOffline::Estado, QString> guardar(const json& f)
    {
        return esperar(CopiaOffline::guardar(almacen.get(), f, caja, documentos, {}));
    }
    // Todo lo que hay bajo la carpeta temporal, menos las cajas.
    QStringList ficheros() const
    {
        // Hidden and system files are included so that a leftover whose name starts with a dot
        // also shows up. The sort is by character: "foto (2).jpg" comes before "foto.jpg" because
        // a space precedes a dot.
        QStringList r;
        for (const QString& n : QDir(documentos).entryList(QDir::Files | QDir::Hidden | QDir::System))
            r << n;
        r.sort();
        return r;
    }

    // Deletes its folder when destroyed. Being declared first it is destroyed last, once the boxes
    // that keep their files inside are gone.
    QTemporaryDir raiz;
    QString documentos;
    std::unique_ptr<AlmacenCajas> cajas;
    // Obtained from cajas and not deleted here.
    Caja* caja = nullptr;
};

// The name shown to the user comes from the row, so it can hold anything; the file name on disk
// has to be built from it without leaving the folder.
TEST_F(CopiasOffline, UnNombreHostilQuedaDentroDeDocumentos)
{
    for (const char* nombre : {"../../fuera.pdf", "..", "a/b\\c.pdf", "ctl\x01\x1f.txt", " .oculto. "}) {
        SCOPED_TRACE(nombre);
        const json f = archivo("obra", nombre, "X");
        ASSERT_TRUE(guardar(f).ok());
    }
    // Separators and control characters become "_", and dots and spaces are cut from both ends.
    // "../../fuera.pdf" passes through ".._.._fuera.pdf" and loses its leading dots; " .oculto. "
    // becomes "oculto"; ".." is left with nothing and takes the name "archivo".
    EXPECT_EQ(ficheros(),
              (QStringList{u"_.._fuera.pdf"_s, u"a_b_c.pdf"_s, u"archivo"_s, u"ctl__.txt"_s, u"oculto"_s}));
    EXPECT_EQ(QDir(raiz.path()).entryList(QDir::Files).size(), 0);
    // The final slash matters: without it, a sibling folder whose name merely begins with
    // "Documentos" would pass too.
    for (const json& v : caja->valores())
        EXPECT_TRUE(QString::fromStdString(v["path"].get<std::string>()).startsWith(documentos + u'/'));
}

// The file on disk has no entry in the box, so it is not a copy of ours and must not be
// overwritten.
TEST_F(CopiasOffline, UnFicheroDelUsuarioSeConservaYLaCopiaTomaOtroNombre)
{
    {
        // The inner block closes the file, and with it writes its content to disk, before the copy
        // is saved.
        QFile propio(QDir(documentos).filePath(u"informe.pdf"_s));
        ASSERT_TRUE(propio.open(QIODevice::WriteOnly));
        propio.write("DEL USUARIO");
    }
    const json f = archivo("obra", "informe.pdf", "DEL ALMACEN");
    ASSERT_TRUE(guardar(f).ok());
    EXPECT_EQ(ficheros(), (QStringList{u"informe (2).pdf"_s, u"informe.pdf"_s}));
    QFile propio(QDir(documentos).filePath(u"informe.pdf"_s));
    ASSERT_TRUE(propio.open(QIODevice::ReadOnly));
    EXPECT_EQ(propio.readAll(), "DEL USUARIO");
    // ASSERT, because the next line takes the first element.
    ASSERT_EQ(caja->tamano(), 1u);
    const json e = caja->valores()[0];
    // The entry keeps the original name for display, while the path points to the real file, the
    // one with " (2)" before the extension.
    EXPECT_EQ(e["name"], "informe.pdf");
    EXPECT_EQ(e["path"], QDir(documentos).filePath(u"informe (2).pdf"_s).toStdString());
    // idDe gives text, so the id must be stored as a string: a JSON number would not compare
    // equal.
    EXPECT_EQ(e["id"], idDe(f));
    EXPECT_TRUE(e.contains("date"));
}

// Ya anotada y en disco: lo dice; borrada del disco: otra descarga, sin otra entrada; dos archivos del mismo
// nombre de carpetas distintas son dos copias.
TEST_F(CopiasOffline, AnotadaPresenteBorradaYHomonima)
{
    const json f = archivo("obra", "foto.jpg", "UNO");
    ASSERT_EQ(guardar(f).valor(), CopiaOffline::Estado::descargado);
    EXPECT_EQ(guardar(f).valor(), CopiaOffline::Estado::yaEstaba);
    // Only the file goes; the entry stays in the box, so the next call finds an entry without its
    // file and has to download again.
    QFile::remove(QDir(documentos).filePath(u"foto.jpg"_s));
    EXPECT_EQ(guardar(f).valor(), CopiaOffline::Estado::descargado);
    EXPECT_EQ(caja->tamano(), 1u);
    // The name was free again, so the new download takes it without a " (2)".
    EXPECT_EQ(ficheros(), QStringList{u"foto.jpg"_s});

    const json otra = archivo("fotos", "foto.jpg", "DOS");
    EXPECT_EQ(guardar(otra).valor(), CopiaOffline::Estado::descargado);
    // The name matches but the id does not. Entries are told apart by file, so this one adds a
    // second entry and its copy takes the next free name.
    EXPECT_EQ(caja->tamano(), 2u);
    EXPECT_EQ(ficheros(), (QStringList{u"foto (2).jpg"_s, u"foto.jpg"_s}));
}

// The entry may be written only once the file is complete; otherwise the box would announce a copy
// that cannot be opened.
TEST_F(CopiasOffline, UnaDescargaFallidaNoDejaNada)
{
    const json f = archivo("obra", "grande.zip", "ZIP");
    BaseDatosPrueba::instancia().ejecutar("DELETE FROM storage.objects WHERE name = 'obra/grande.zip'");
    const auto r = guardar(f);
    EXPECT_FALSE(r.ok());
    // This list includes hidden files, so a partial download left in the folder would appear here,
    // and its name in the failure message.
    EXPECT_TRUE(ficheros().isEmpty()) << ficheros().join(u", "_s).toStdString();
    EXPECT_EQ(caja->tamano(), 0u);
}

} // namespace OperacionesArchivosPrueba
