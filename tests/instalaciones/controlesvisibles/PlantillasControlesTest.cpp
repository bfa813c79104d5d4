// Las plantillas de controles contra el servidor local del backend: el orden de plantillas y grupos, los
// usos y sus excepciones por instalación y equipo, el mapa de un equipo, y lo que hacen las funciones del
// backend con los equipos que siguen una plantilla (aplicar, editar la plantilla, restablecer, quitar,
// borrar); quien no es administrador no cambia nada por ninguna de ellas. Y la lectura de las filas.

#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/PlantillasControlesRepositorio.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Filas = std::vector<std::vector<std::string>>;

namespace PlantillasControlesTestInterno {

// The two accounts share one password and differ in role: SetUpTestSuite registers the first as
// "admin" and the second as "usuario". That lets sesion() switch between them with nothing but the
// e-mail.
const char* const correoAdmin = "admin.plantillas.controles@velmora.test";
const char* const correoUsuario = "usuario.plantillas.controles@velmora.test";
const char* const clave = "Secreto-Pla1";

ParametroPlantilla parametro(qint64 numero, bool grafica = false, const QString& nombre = {})
{
    // An empty name is replaced by "P" plus the number, so parametro(3) is called "P3". A
    // parameter whose name really is empty cannot be built here, and the tests that need one write
    // it out, as in {7, QString(), false}.
    return ParametroPlantilla{numero, nombre.isEmpty() ? u"P"_s + QString::number(numero) : nombre, grafica};
}

// Un parámetro del cloud con su número de biblioteca (o sin él).
ParametroControl delCloud(qint64 id, std::optional<qint64> numero)
{
    ParametroControl p;
    p.id = id;
    // The name is derived from the cloud id, not from the library number: id 5 gives "Parámetro 5"
    // whatever number it carries. The map test reads these names back from the table.
    p.nombre = u"Parámetro "_s + QString::number(id);
    p.parametroLibreria = numero;
    return p;
}

// Reduces a result of any value type to its error, or nullopt on success. The permission test
// needs this to keep calls with different return types in one list of std::function.
template <typename T> std::optional<ErrorBackend> fallo(const ResultadoBackend<T>& r)
{
    return r.ok() ? std::nullopt : std::optional<ErrorBackend>(r.error());
}

class PlantillasControles : public ::testing::Test
{
protected:
    // Runs once for the suite. The accounts outlive each test because SetUp deletes installations
    // and template data but no users.
    static void SetUpTestSuite()
    {
        auto& s = ServidorBackendPrueba::instancia();
        s.crearUsuario(correoAdmin, clave, "admin", "Admin");
        s.crearUsuario(correoUsuario, clave, "usuario", "Usuario");
    }

    void SetUp() override
    {
        auto& bd = BaseDatosPrueba::instancia();
        // Several tests compare exact list sizes or whole tables, so rows left by the previous
        // test would make them fail.
        bd.ejecutar(
            "DELETE FROM public.plantillas_controles; DELETE FROM public.plantillas_controles_grupos;"
            "DELETE FROM public.instalacion_control_mapa; DELETE FROM public.instalacion_controles_visibles;"
            "DELETE FROM public.instalaciones;");
        // The id is kept as the text the query returned, because sql() takes its parameters as
        // strings; idNorte() and idSur() convert it for the repository.
        norte = bd.consultar(
            "INSERT INTO public.instalaciones (nombre, cliente) VALUES ('norte', 'Frío Roca') RETURNING id")
                    [0][0];
        // This installation is the opposite of the other one on purpose: it is marked as baja and
        // has no client, so the usage test can check both values of each field.
        sur = bd.consultar(
            "INSERT INTO public.instalaciones (nombre, baja) VALUES ('Almacén Sur', true) RETURNING id")[0]
                                                                                                        [0];
        // Every test starts as the administrator. A fatal failure while signing in makes
        // GoogleTest skip the test body, so no test runs with a null repository after a failed
        // start.
        sesion(correoAdmin);
    }

    void TearDown() override
    {
        // The repository was built on the raw pointer of the client, so it has to go first.
        repositorio.reset();
        backend.reset();
        // Objects released with deleteLater() are destroyed here and not during the next test. The
        // explicit call is needed because processEvents() on its own does not deliver
        // DeferredDelete events.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Replaces the client and the repository together, signed in as the given account. References
    // to the earlier repository dangle after this call, so a test must take them again afterwards.
    void sesion(const char* correo)
    {
        repositorio.reset();
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 10000;
        backend = std::make_unique<ClienteBackend>(ServidorBackendPrueba::instancia().url(),
                                                   ServidorBackendPrueba::instancia().claveAnon(), opciones);
        // ASSERT_TRUE returns from this method only. If signing in fails, the repository stays
        // null and a test that called this from its own body carries on to the next line.
        ASSERT_TRUE(esperar(backend->auth()->iniciarSesionConContrasena(QString::fromUtf8(correo),
                                                                        QString::fromUtf8(clave)))
                        .ok());
        repositorio = std::make_unique<PlantillasControlesRepositorio>(backend.get());
    }

    static Filas sql(const std::string& consulta, const std::vector<std::string>& parametros = {})
    {
        return BaseDatosPrueba::instancia().consultar(consulta, parametros);
    }

    // Waits for the task and unwraps its value. A failure is recorded with the backend's text but
    // does not stop the test: the caller receives a default value, such as 0 for an id or an empty
    // list. Tests therefore assert the size of a list before they index into it.
    template <typename T> static T ok(QCoro::Task<ResultadoBackend<T>>&& tarea)
    {
        auto r = esperar(std::move(tarea));
        // The conditional keeps error() from being called on a successful result, since the
        // message operand is written out as an ordinary expression.
        EXPECT_TRUE(r.ok()) << (r.ok() ? std::string() : r.error().texto().toStdString());
        return r.ok() ? std::move(r).valor() : T{};
    }

    // Lo que muestra un equipo: "parámetro" o "parámetro*" si se grafica, en orden.
    static std::vector<std::string> muestra(const std::string& instalacion, const std::string& control)
    {
        // One string carries both facts about a parameter: 101 with modo_grafica set becomes
        // "101*", and without it "101". A single vector comparison then covers which parameters
        // are shown, which are graphed, and nothing extra.
        std::vector<std::string> lista;
        for (const auto& f :
             sql("SELECT parametro_id::text || CASE WHEN modo_grafica THEN '*' ELSE '' END FROM "
                 "public.instalacion_controles_visibles WHERE instalacion_id = $1 AND control_uuid = $2 "
                 "ORDER BY parametro_id",
                 {instalacion, control}))
            lista.push_back(f[0]);
        return lista;
    }

    // Un equipo del modelo de prueba en la instalación: los parámetros 10 + n llevan el número n (1 a 4) y
    // el 19 no tiene número. Su mapa va por `guardarMapa`, como lo manda el selector.
    void equipo(const std::string& instalacion, const QString& control, qint64 base)
    {
        // With base 100 the ids 101 to 104 carry numbers 1 to 4 and 109 carries none. With base
        // 200, number 1 belongs to 201 instead, so two devices of one model share library numbers
        // but no cloud ids, and the backend has to translate through each device's map.
        QList<ParametroControl> parametros;
        for (qint64 n = 1; n <= 4; ++n)
            parametros.append(delCloud(base + n, n));
        parametros.append(delCloud(base + 9, std::nullopt));
        ok(repositorio->guardarMapa(std::stoll(instalacion), control, parametros));
    }

    qint64 crear(const QString& nombre, QList<ParametroPlantilla> parametros)
    {
        // The model and reference values are fixed because only the first test looks at them. If
        // creation fails, ok() records it and the id returned is 0.
        return ok(repositorio->crear(nombre, u"modelo-x"_s, u"Modelo X"_s, u"nube-1"_s, u"eq-ref"_s,
                                     std::move(parametros)));
    }

    // Todo lo que guardan las tablas de las plantillas y los visibles, para ver que nada cambió.
    static Filas todo()
    {
        // Each branch yields three text columns, tagged with a letter for its table, so seven
        // tables fit in one comparable list. The coalesce matters: in SQL, joining text with a
        // null gives null, and a template without a group would lose its name from the snapshot.
        // The final ORDER BY is needed because UNION ALL promises no order.
        return sql("SELECT 'p', id::text, nombre || library || coalesce(grupo_id::text, '-') FROM "
                   "public.plantillas_controles "
                   "UNION ALL SELECT 't', plantilla_id::text, library_parameter::text || modo_grafica::text "
                   "FROM public.plantillas_controles_parametros "
                   "UNION ALL SELECT 'g', id::text, nombre FROM public.plantillas_controles_grupos "
                   "UNION ALL SELECT 's', instalacion_id::text, control_uuid || plantilla_id::text FROM "
                   "public.instalacion_control_plantilla "
                   "UNION ALL SELECT 'e', instalacion_id::text, control_uuid || library_parameter::text FROM "
                   "public.instalacion_control_excepciones "
                   "UNION ALL SELECT 'm', instalacion_id::text, control_uuid || parametro_id::text FROM "
                   "public.instalacion_control_mapa "
                   "UNION ALL SELECT 'v', instalacion_id::text, control_uuid || parametro_id::text || "
                   "modo_grafica::text FROM public.instalacion_controles_visibles ORDER BY 1, 2, 3");
    }

    qint64 idNorte() const { return std::stoll(norte); }
    qint64 idSur() const { return std::stoll(sur); }

    std::string norte, sur;
    // Members are destroyed in reverse order of declaration, so keeping the client above the
    // repository preserves the order TearDown uses even when a reset was missed.
    std::unique_ptr<ClienteBackend> backend;
    std::unique_ptr<PlantillasControlesRepositorio> repositorio;
};

TEST_F(PlantillasControles, PlantillasDeLaZetaALaAlfaYGruposDeLaAlfaALaZeta)
{
    // Alfa, Zeta and Beta are created out of alphabetical order, so the sorted list expected below
    // cannot come from creation order.
    const auto alfa = ok(repositorio->crearGrupo(u"Alfa"_s));
    const auto zeta = ok(repositorio->crearGrupo(u"Zeta"_s));
    EXPECT_EQ(alfa.nombre, u"Alfa"_s);
    ok(repositorio->crearGrupo(u"Beta"_s));
    const auto grupos = ok(repositorio->listarGrupos());
    ASSERT_EQ(grupos.size(), 3);
    EXPECT_EQ(grupos[0], alfa);
    EXPECT_EQ(grupos[1].nombre, u"Beta"_s);
    EXPECT_EQ(grupos[2], zeta);

    // Number 3 is stored before number 1. Reading them back as 3, 1, 7 shows that the list follows
    // the order of saving and not the library number.
    const qint64 a = crear(u"Alfa"_s, {parametro(3, true), parametro(1)});
    crear(u"Zeta"_s, {});
    // This row goes in by SQL because it leaves out the name and the graph mode. It must read back
    // as an empty name and false.
    sql("INSERT INTO public.plantillas_controles_parametros (plantilla_id, library_parameter) VALUES ($1, 7) "
        "RETURNING id",
        {std::to_string(a)});
    // Only one of the two templates is moved, so the checks cover a template with a group and one
    // without.
    ok(repositorio->mover(a, zeta.id));
    const auto plantillas = ok(repositorio->listar());
    ASSERT_EQ(plantillas.size(), 2);
    EXPECT_EQ(plantillas[0].nombre, u"Zeta"_s);
    EXPECT_TRUE(plantillas[0].parametros.isEmpty());
    EXPECT_FALSE(plantillas[0].grupoId);
    const PlantillaControles& p = plantillas[1];
    EXPECT_EQ(p.id, a);
    EXPECT_EQ(p.library, u"modelo-x"_s);
    EXPECT_EQ(p.modeloNombre, u"Modelo X"_s);
    EXPECT_EQ(p.referenciaCloudUuid, u"nube-1"_s);
    EXPECT_EQ(p.referenciaControlUuid, u"eq-ref"_s);
    EXPECT_EQ(p.grupoId, zeta.id);
    // En el orden en que se guardaron; el nombre nulo, vacío.
    EXPECT_EQ(p.parametros,
              (QList<ParametroPlantilla>{parametro(3, true), parametro(1), {7, QString(), false}}));
}

TEST_F(PlantillasControles, UsosPorInstalacionYEquipoConSusExcepciones)
{
    equipo(norte, u"eq-1"_s, 100);
    equipo(sur, u"eq-2"_s, 200);
    const qint64 seguida = crear(u"Seguida"_s, {parametro(1), parametro(2)});
    const qint64 sola = crear(u"Sola"_s, {parametro(1)});
    ok(repositorio->aplicar(idNorte(), u"eq-1"_s, seguida, u"Cámara 1"_s));
    ok(repositorio->aplicar(idSur(), u"eq-2"_s, seguida, u"cámara 2"_s));
    // Una excepción en el de la instalación norte y dos en el del sur.
    EXPECT_EQ(ok(repositorio->guardarVista(idNorte(), u"eq-1"_s, {101}, {})), (QSet<qint64>{2}));
    // The template holds 1 and 2, neither graphed. The device now shows 201, 202 and 203 and
    // graphs 201, so number 1 differs in graph mode, 2 matches and 3 is not in the template. The
    // exceptions are 1 and 3.
    EXPECT_EQ(ok(repositorio->guardarVista(idSur(), u"eq-2"_s, {201, 202, 203}, {201})),
              (QSet<qint64>{1, 3}));

    const auto plantillas = ok(repositorio->listar());
    ASSERT_EQ(plantillas.size(), 2);
    // Templates are listed from Z to A, which puts "Sola" ahead of "Seguida".
    EXPECT_EQ(plantillas[0].id, sola);
    EXPECT_EQ(plantillas[0].usos, 0);
    EXPECT_EQ(plantillas[1].usos, 2);

    // Reading the request log also empties it, so the count two lines below covers just the call
    // in between. A template that nobody follows is answered with a single request.
    ServidorBackendPrueba::instancia().peticiones();
    EXPECT_TRUE(ok(repositorio->usos(sola)).isEmpty());
    EXPECT_EQ(ServidorBackendPrueba::instancia().peticiones().size(), 1u);

    // Por nombre de instalación sin mirar mayúsculas: "Almacén Sur" antes que "norte".
    const auto usos = ok(repositorio->usos(seguida));
    ASSERT_EQ(usos.size(), 2);
    EXPECT_EQ(usos[0].instalacionId, idSur());
    EXPECT_EQ(usos[0].instalacionNombre, u"Almacén Sur"_s);
    EXPECT_TRUE(usos[0].baja);
    EXPECT_FALSE(usos[0].cliente);
    EXPECT_EQ(usos[0].controlNombre, u"cámara 2"_s);
    EXPECT_EQ(usos[0].excepciones, 2);
    EXPECT_EQ(usos[1].instalacionNombre, u"norte"_s);
    EXPECT_EQ(usos[1].cliente, u"Frío Roca"_s);
    EXPECT_FALSE(usos[1].baja);
    EXPECT_EQ(usos[1].excepciones, 1);

    // The same data seen from the installation: both hashes are keyed by the device's uuid, and
    // the exceptions are library numbers (2), not cloud ids (102).
    const auto deNorte = ok(repositorio->deInstalacion(idNorte()));
    EXPECT_EQ(deNorte.plantillaPorControl, (QHash<QString, qint64>{{u"eq-1"_s, seguida}}));
    EXPECT_EQ(deNorte.excepcionesPorControl, (QHash<QString, QSet<qint64>>{{u"eq-1"_s, {2}}}));
}

// Un equipo sin nombre es "Equipo"; quien no ve la instalación no ve quién sigue la plantilla en ella.
TEST_F(PlantillasControles, UnUsoSinNombreDeEquipoYLosUsosQueNoSeVen)
{
    const qint64 plantilla = crear(u"Seguida"_s, {parametro(1)});
    // The links are inserted by SQL so that control_nombre stays unset; aplicar() would have
    // supplied a name. One statement creates a follower in each installation.
    sql("INSERT INTO public.instalacion_control_plantilla (instalacion_id, control_uuid, plantilla_id) "
        "VALUES ($1, 'eq-9', $2), ($3, 'eq-8', $2) RETURNING plantilla_id",
        {norte, std::to_string(plantilla), sur});
    // The ordinary user is given access to the first installation alone. The other follower then
    // has to disappear from the uses, and reading its installation gives an empty result, not an
    // error.
    BaseDatosPrueba::instancia().verInstalacion(correoUsuario, norte);
    sesion(correoUsuario);
    const auto usos = ok(repositorio->usos(plantilla));
    ASSERT_EQ(usos.size(), 1);
    EXPECT_EQ(usos[0].instalacionNombre, u"norte"_s);
    EXPECT_EQ(usos[0].controlNombre, u"Equipo"_s);
    EXPECT_EQ(usos[0].excepciones, 0);
    EXPECT_TRUE(ok(repositorio->deInstalacion(idSur())).plantillaPorControl.isEmpty());
}

TEST_F(PlantillasControles, ElMapaSoloLlevaLosParametrosConNumeroDeBiblioteca)
{
    // Empties the request log first, so the emptiness check after guardarMapa speaks for that call
    // alone. When no parameter has a library number there is nothing to store and no request is
    // sent.
    ServidorBackendPrueba::instancia().peticiones();
    ok(repositorio->guardarMapa(idNorte(), u"eq-1"_s,
                                {delCloud(5, std::nullopt), delCloud(6, std::nullopt)}));
    EXPECT_TRUE(ServidorBackendPrueba::instancia().peticiones().empty());

    ok(repositorio->guardarMapa(idNorte(), u"eq-1"_s,
                                {delCloud(5, 2), delCloud(6, std::nullopt), delCloud(7, 4)}));
    // A second save replaces the device's map as a whole. Parameter 5 changes from number 2 to 3,
    // 8 is added, and 7 disappears because it is missing from the new list.
    ok(repositorio->guardarMapa(idNorte(), u"eq-1"_s, {delCloud(5, 3), delCloud(8, 1)}));
    EXPECT_EQ(
        sql("SELECT parametro_id::text, library_parameter::text, nombre FROM public.instalacion_control_mapa "
            "ORDER BY parametro_id"),
        (Filas{{"5", "3", "Parámetro 5"}, {"8", "1", "Parámetro 8"}}));
}

// Aplicar sustituye lo que el equipo tenía; editar la plantilla pone al día a todos sus seguidores salvo en
// sus excepciones; restablecer devuelve el equipo a la plantilla; quitar deja lo que muestra.
TEST_F(PlantillasControles, LosSeguidoresSiguenLaPlantillaSalvoEnSusExcepciones)
{
    equipo(norte, u"eq-1"_s, 100);
    equipo(sur, u"eq-2"_s, 200);
    // Lo que el equipo del norte tenía marcado a mano.
    sql("INSERT INTO public.instalacion_controles_visibles (instalacion_id, control_uuid, parametro_id) "
        "VALUES ($1, 'eq-1', 104), ($1, 'eq-1', 109) RETURNING id",
        {norte});
    // The template graphs 1 and shows 2, while the first device had 104 and 109 marked by hand.
    // Neither mark may survive the application, not even 109, which has no library number.
    const qint64 plantilla = crear(u"Cámaras"_s, {parametro(1, true), parametro(2)});
    ok(repositorio->aplicar(idNorte(), u"eq-1"_s, plantilla, u"Cámara 1"_s));
    ok(repositorio->aplicar(idSur(), u"eq-2"_s, plantilla, u"Cámara 2"_s));
    // One template, two sets of ids: number 1 is 101 on the first device and 201 on the second, as
    // each map says.
    EXPECT_EQ(muestra(norte, "eq-1"), (std::vector<std::string>{"101*", "102"}));
    EXPECT_EQ(muestra(sur, "eq-2"), (std::vector<std::string>{"201*", "202"}));
    EXPECT_EQ(sql("SELECT control_nombre FROM public.instalacion_control_plantilla WHERE instalacion_id = $1",
                  {norte}),
              (Filas{{"Cámara 1"}}));

    // El del sur deja de graficar el 1 y muestra el 3, y el parámetro sin número: excepciones 1 y 3.
    EXPECT_EQ(ok(repositorio->guardarVista(idSur(), u"eq-2"_s, {201, 202, 203, 209}, {})),
              (QSet<qint64>{1, 3}));
    // The new list stops graphing 1, starts graphing 2 and adds 4. The value returned is the
    // number of followers brought up to date, here both devices.
    EXPECT_EQ(ok(repositorio->guardarParametros(plantilla, {parametro(1), parametro(2, true), parametro(4)})),
              2);
    EXPECT_EQ(muestra(norte, "eq-1"), (std::vector<std::string>{"101", "102*", "104"}));
    // El 1 y el 3 quedan como los dejó el equipo; el 2 y el 4 siguen a la plantilla.
    EXPECT_EQ(muestra(sur, "eq-2"), (std::vector<std::string>{"201", "202*", "203", "204", "209"}));
    // Number 1 is still an exception although the device and the edited template now agree on it.
    // Editing the template does not recompute exceptions; that happens when the device's view is
    // saved or reset.
    EXPECT_EQ(ok(repositorio->deInstalacion(idSur())).excepcionesPorControl.value(u"eq-2"_s),
              (QSet<qint64>{1, 3}));

    // Resetting drops 203, which was an exception, and also 209, which has no library number and
    // so could not be recorded as one.
    ok(repositorio->restablecer(idSur(), u"eq-2"_s));
    EXPECT_EQ(muestra(sur, "eq-2"), (std::vector<std::string>{"201", "202*", "204"}));
    EXPECT_TRUE(ok(repositorio->deInstalacion(idSur())).excepcionesPorControl.isEmpty());

    // Removing the link leaves the visible rows in place; the device keeps what it showed, now as
    // its own selection.
    ok(repositorio->quitar(idNorte(), u"eq-1"_s));
    EXPECT_EQ(muestra(norte, "eq-1"), (std::vector<std::string>{"101", "102*", "104"}));
    EXPECT_TRUE(ok(repositorio->deInstalacion(idNorte())).plantillaPorControl.isEmpty());
    // Ya no lo sigue: otra edición de la plantilla no lo toca.
    EXPECT_EQ(ok(repositorio->guardarParametros(plantilla, {parametro(3)})), 1);
    EXPECT_EQ(muestra(norte, "eq-1"), (std::vector<std::string>{"101", "102*", "104"}));
    // The device that still follows is left with the template's single parameter, number 3, since
    // its exceptions were cleared by the reset.
    EXPECT_EQ(muestra(sur, "eq-2"), (std::vector<std::string>{"203"}));
}

TEST_F(PlantillasControles, BorrarUnaPlantillaDejaLoQueMuestranSusSeguidores)
{
    equipo(norte, u"eq-1"_s, 100);
    const qint64 plantilla = crear(u"Cámaras"_s, {parametro(1, true), parametro(3)});
    ok(repositorio->aplicar(idNorte(), u"eq-1"_s, plantilla, u"Cámara 1"_s));
    // Hiding a parameter counts as an exception too: 101 stays graphed as the template says, and
    // the absence of 103 gives {3}.
    EXPECT_EQ(ok(repositorio->guardarVista(idNorte(), u"eq-1"_s, {101}, {101})), (QSet<qint64>{3}));
    ok(repositorio->borrar(plantilla));
    EXPECT_TRUE(ok(repositorio->listar()).isEmpty());
    // Deleting the template must not bring the hidden 103 back. The device keeps its last view,
    // while the link and its exceptions go away with the template.
    EXPECT_EQ(muestra(norte, "eq-1"), (std::vector<std::string>{"101*"}));
    const auto deNorte = ok(repositorio->deInstalacion(idNorte()));
    EXPECT_TRUE(deNorte.plantillaPorControl.isEmpty());
    EXPECT_TRUE(deNorte.excepcionesPorControl.isEmpty());
}

TEST_F(PlantillasControles, BorrarUnGrupoDejaSusPlantillasSinGrupo)
{
    const auto grupo = ok(repositorio->crearGrupo(u"Cámaras"_s));
    const qint64 plantilla = crear(u"Cámara"_s, {parametro(1)});
    ok(repositorio->mover(plantilla, grupo.id));
    ok(repositorio->renombrarGrupo(grupo.id, u"Cámaras frigoríficas"_s));
    // value(0) gives a default group when the list is empty, so a missing group shows up as a
    // failed comparison instead of an out-of-range access.
    EXPECT_EQ(ok(repositorio->listarGrupos()).value(0).nombre, u"Cámaras frigoríficas"_s);
    ok(repositorio->renombrar(plantilla, u"Cámara de frío"_s));
    // The group is deleted after both renames, so the template has to come out with its new name
    // intact and only its group cleared.
    ok(repositorio->borrarGrupo(grupo.id));
    EXPECT_TRUE(ok(repositorio->listarGrupos()).isEmpty());
    const auto plantillas = ok(repositorio->listar());
    ASSERT_EQ(plantillas.size(), 1);
    EXPECT_EQ(plantillas[0].nombre, u"Cámara de frío"_s);
    EXPECT_FALSE(plantillas[0].grupoId);
}

// Cada escritura por otro camino que el de un administrador: la función lo niega y nada cambia.
TEST_F(PlantillasControles, QuienNoEsAdministradorNoCambiaNadaPorNingunaFuncion)
{
    equipo(norte, u"eq-1"_s, 100);
    equipo(sur, u"eq-2"_s, 200);
    const auto grupo = ok(repositorio->crearGrupo(u"Cámaras"_s));
    const qint64 plantilla = crear(u"Cámaras"_s, {parametro(1, true), parametro(2)});
    ok(repositorio->aplicar(idNorte(), u"eq-1"_s, plantilla, u"Cámara 1"_s));
    // The view differs from the template in both parameters: 101 is no longer graphed and 102 is
    // hidden. This matters below, because with exceptions in place restablecer would change rows
    // if it were allowed.
    EXPECT_EQ(ok(repositorio->guardarVista(idNorte(), u"eq-1"_s, {101}, {})), (QSet<qint64>{1, 2}));
    // Taken once the administrator has finished preparing the data, so any later difference comes
    // from the ordinary user's calls.
    const auto antes = todo();
    // The user can see the first installation, so the refusals there cannot be explained by the
    // installation being out of sight.
    BaseDatosPrueba::instancia().verInstalacion(correoUsuario, norte);
    sesion(correoUsuario);
    // Taken after sesion(), which replaced the repository; an earlier reference would point to a
    // destroyed object.
    auto& r = *repositorio;
    const qint64 n = idNorte();
    // Nothing runs while the list is built. Each lambda makes its call when the loop reaches it,
    // and the name beside it identifies the call in a failure message.
    const std::vector<std::pair<const char*, std::function<std::optional<ErrorBackend>()>>> llamadas = {
        {"crear", [&] { return fallo(esperar(r.crear(u"Otra"_s, u"m"_s, {}, {}, {}, {parametro(1)}))); }},
        {"aplicar", [&] { return fallo(esperar(r.aplicar(idSur(), u"eq-2"_s, plantilla, u"X"_s))); }},
        {"quitar", [&] { return fallo(esperar(r.quitar(n, u"eq-1"_s))); }},
        {"restablecer", [&] { return fallo(esperar(r.restablecer(n, u"eq-1"_s))); }},
        {"guardarVista", [&] { return fallo(esperar(r.guardarVista(n, u"eq-1"_s, {102}, {102}))); }},
        {"guardarParametros", [&] { return fallo(esperar(r.guardarParametros(plantilla, {parametro(4)}))); }},
        {"borrar", [&] { return fallo(esperar(r.borrar(plantilla))); }},
        {"mover", [&] { return fallo(esperar(r.mover(plantilla, std::nullopt))); }},
        {"renombrar", [&] { return fallo(esperar(r.renombrar(plantilla, u"Otro"_s))); }},
        {"guardarMapa", [&] { return fallo(esperar(r.guardarMapa(n, u"eq-1"_s, {delCloud(101, 9)}))); }},
        {"crearGrupo", [&] { return fallo(esperar(r.crearGrupo(u"Otro"_s))); }},
    };
    for (const auto& [nombre, llamada] : llamadas) {
        const auto error = llamada();
        // Must be a fatal assertion: the next line dereferences the error, which is empty if the
        // call was accepted.
        ASSERT_TRUE(error) << nombre;
        EXPECT_EQ(error->estado, 403) << nombre << ": " << error->texto().toStdString();
    }
    // Los grupos son filas: quien no es administrador no ve las suyas para cambiarlas ni borrarlas.
    EXPECT_TRUE(esperar(r.renombrarGrupo(grupo.id, u"Otro"_s)).ok());
    // Both group calls succeed because an update or delete that matches no visible row is not an
    // error. Their result proves nothing here; the snapshot comparison that follows is what shows
    // the group is intact.
    EXPECT_TRUE(esperar(r.borrarGrupo(grupo.id)).ok());
    EXPECT_EQ(todo(), antes);
    // Y lee como cualquiera con sesión.
    EXPECT_EQ(ok(repositorio->listar()).size(), 1);
}

struct CasoFila
{
    // Shown through SCOPED_TRACE, so a failure inside the loop says which row it belongs to.
    const char* nombre;
    const char* fila;
    // A fragment the message has to contain, such as the offending column, so the rest of the
    // wording can change freely.
    const char* error; // nullptr: se lee
};

// Las filas que no se pueden leer son un fallo de la lectura entera; lo que puede faltar no lo es.
TEST(PlantillasControlesFilas, UnIdOUnNumeroQueNoLoEsNoSeLee)
{
    // The first case is read again by index after the loop to check its values, so "completa" has
    // to stay in first place.
    const CasoFila casos[] = {
        {"completa", R"({"id": 4, "nombre": "A", "library": "m", "grupo_id": 2,
            "plantillas_controles_parametros": [{"library_parameter": 3, "nombre": null, "modo_grafica": null}]})",
         nullptr},
        {"sin parámetros",
         R"({"id": 4, "nombre": "A", "library": "m", "plantillas_controles_parametros": null})", nullptr},
        {"id de texto", R"({"id": "4", "nombre": "A", "library": "m"})", "id"},
        {"id real", R"({"id": 4.5, "nombre": "A", "library": "m"})", "id"},
        {"grupo de texto", R"({"id": 4, "grupo_id": "dos"})", "grupo_id"},
        {"número de parámetro de texto",
         R"({"id": 4, "plantillas_controles_parametros": [{"library_parameter": "3"}]})",
         "library_parameter"},
        {"parámetros que no son una lista", R"({"id": 4, "plantillas_controles_parametros": {}})", "lista"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const auto p = PlantillaControles::desdeFila(Json::parse(caso.fila));
        if (!caso.error) {
            ASSERT_TRUE(p.ok()) << p.error().toStdString();
            continue;
        }
        ASSERT_FALSE(p.ok());
        EXPECT_NE(p.error().indexOf(QString::fromUtf8(caso.error)), -1) << p.error().toStdString();
    }
    const auto p = PlantillaControles::desdeFila(Json::parse(casos[0].fila));
    // A null name becomes an empty string and a null graph mode becomes false; neither makes the
    // row unreadable.
    EXPECT_EQ(p.valor().parametros, (QList<ParametroPlantilla>{{3, QString(), false}}));
    EXPECT_EQ(p.valor().grupoId, 2);
    EXPECT_FALSE(p.valor().modeloNombre);
    // Sin la instalación embebida ni el nombre del equipo, los nombres de siempre.
    const auto uso = UsoPlantilla::desdeFila(Json::parse(
        R"({"instalacion_id": 3, "control_uuid": "c", "control_nombre": null, "instalaciones": null})"));
    ASSERT_TRUE(uso.ok());
    EXPECT_EQ(uso.valor().instalacionNombre, u"Instalación"_s);
    EXPECT_EQ(uso.valor().controlNombre, u"Equipo"_s);
    EXPECT_FALSE(UsoPlantilla::desdeFila(Json::parse(R"({"instalacion_id": "3"})")).ok());
    // Compared as text, so the order of the keys counts as well as their values.
    EXPECT_EQ(parametro(3, true, u"Temperatura"_s).toJson().dump(),
              R"({"library_parameter":3,"nombre":"Temperatura","modo_grafica":true})");
}

} // namespace PlantillasControlesTestInterno
