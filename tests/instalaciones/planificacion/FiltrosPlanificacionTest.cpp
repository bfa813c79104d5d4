// La búsqueda de la planificación (las cuatro marcas y el texto libre), los filtros de cada pastilla y las
// cuentas, sobre tarjetas hechas a mano y el reloj falso; y la carga contra el servidor de pruebas del
// backend.

#include "Main/Navegacion/Pestanas/Instalaciones/Planificacion/FiltrosPlanificacion.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/SugerenciasClienteDropdown.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Planificacion/PlanificacionController.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Planificacion/PlanificacionRepositorio.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace FiltrosPlanificacionTestInterno {

using namespace FiltrosPlanificacion;

// Covers the planning list from the search text to the cards shown. The parser splits a search
// into marks and free text, indexar prepares the cards, _aplicarFiltros applies pill and search,
// and recalcularDerivados makes the counts; all of this runs on handmade cards under a fake clock.
// The last fixture repeats the path against the test server, with real rows, two accounts and a
// controller that loads, skips unreadable rows and ignores stale answers. Tests there share a
// database, so they touch and compare rows whose name begins with "Plan ".
struct CasoBusqueda
{
    const char16_t* busqueda;
    FiltrosBusqueda esperado;
};

// Three states, not two: an absent mark filters nothing, while a mark set to no asks for the cards
// that lack the feature.
std::optional<bool> si = true;
std::optional<bool> no = false;
std::optional<bool> nada = std::nullopt;

// Fills FiltrosBusqueda by position, so the order of the arguments has to follow that of its
// members; three of the four marks could trade places without a compile error.
FiltrosBusqueda f(std::optional<bool> enlace, std::optional<bool> identificador,
                  std::optional<bool> pendiente, std::optional<bool> ubicacion, QString texto)
{
    return {enlace, identificador, pendiente, ubicacion, std::move(texto)};
}

// Ahora (reloj falso): 15/01/2025. Una puesta en marcha de hace un año deja la garantía activa; una de hace
// tres, vencida. Lo mismo con la renovación a medio año o a dos.
const QDateTime ahora(QDate(2025, 1, 15), QTime(10, 0), Qt::UTC);

// The guarantee lasts two years and the maintenance one, so 365 and 180 days fall well inside and
// 1100 and 700 well outside. The acknowledged states aren't set here and keep their defaults,
// which the count of changes relies on.
Tarjeta tarjeta(qint64 id, QString nombre, bool garantia, bool mantenimiento, bool baja = false)
{
    Tarjeta::Campos c;
    c.id = id;
    c.nombre = std::move(nombre);
    c.puestaenmarcha = ahora.addDays(garantia ? -365 : -1100);
    c.renovacion = ahora.addDays(mantenimiento ? -180 : -700);
    c.activaciondravium = c.puestaenmarcha;
    c.baja = baja;
    return Tarjeta(c);
}

// Takes the card apart through its getters, lets the caller alter the fields and builds a new one;
// the original isn't touched. The list is positional: a field added to Campos has to be added here
// in the same place, or the copy loses it.
Tarjeta con(Tarjeta t, const std::function<void(Tarjeta::Campos&)>& cambio)
{
    Tarjeta::Campos c{t.id(),
                      t.nombre(),
                      t.puestaenmarcha(),
                      t.renovacion(),
                      t.activaciondravium(),
                      t.cliente(),
                      t.garantiaanterior(),
                      t.mantenimientoanterior(),
                      t.mantenimientoactivado(),
                      t.puestaenmarchapendiente(),
                      t.renovacionpendiente(),
                      t.latitud(),
                      t.longitud(),
                      t.baja(),
                      t.cloudDraviumUuid()};
    cambio(c);
    return Tarjeta(c);
}

QStringList nombres(const QList<Tarjeta>& tarjetas)
{
    QStringList n;
    for (const auto& t : tarjetas)
        n << t.nombre();
    return n;
}

TEST(FiltrosPlanificacion, BusquedaConMarcas)
{
    // Covers the rules of a mark: case doesn't matter, it has to stand as a whole word, the first
    // of a repeated mark wins, and what remains is trimmed at the ends only. Removing the mark
    // from "calle enlace:si mayor" leaves the space on either side of it, hence two in a row.
    const CasoBusqueda casos[] = {
        {u"Enlace:SI", f(si, nada, nada, nada, u""_s)},
        {u"enlace:si", f(si, nada, nada, nada, u""_s)},
        // La primera decide y las dos se quitan.
        {u"enlace:si enlace:no", f(si, nada, nada, nada, u""_s)},
        {u"enlace:no enlace:si", f(no, nada, nada, nada, u""_s)},
        // Sin borde de palabra no hay marca: todo es texto libre.
        {u"enlace:sino", f(nada, nada, nada, nada, u"enlace:sino"_s)},
        {u"xenlace:si", f(nada, nada, nada, nada, u"xenlace:si"_s)},
        // Con tilde no es marca.
        {u"ubicación:si", f(nada, nada, nada, nada, u"ubicación:si"_s)},
        {u"ubicacion:NO", f(nada, nada, nada, no, u""_s)},
        // Los espacios de dentro se quedan.
        {u"calle enlace:si mayor", f(si, nada, nada, nada, u"calle  mayor"_s)},
        {u"  pendiente:si Bodega identificador:no  ", f(nada, no, si, nada, u"Bodega"_s)},
        {u"", f(nada, nada, nada, nada, u""_s)},
    };
    for (const auto& caso : casos) {
        // Names the search in the failure message, since all cases share one assertion.
        SCOPED_TRACE(QString::fromUtf16(caso.busqueda).toStdString());
        EXPECT_EQ(_parsearFiltrosBusqueda(QString::fromUtf16(caso.busqueda)), caso.esperado);
    }
}

TEST(FiltrosPlanificacion, NormalizarQuitaTildesYMayusculas)
{
    // Ñ and ü lose their marks like the accented vowels, so a search typed without them still
    // finds the name.
    EXPECT_EQ(normalizar(u"Cámara Frigorífica ÑANDÚ Pingüino"_s), u"camara frigorifica nandu pinguino"_s);
    EXPECT_EQ(normalizar(u"Bodega 3"_s), u"bodega 3"_s);
}

TEST(SugerenciasCliente, FiltrarClientes)
{
    const QStringList nombres = {u"Alimentación Centro"_s, u"alimentación centro"_s, u"Frutas Peña"_s,
                                 u"Hoteles Mediterráneo"_s};
    // This filter ignores case and outer spaces but not accents, unlike the planning search, where
    // "pena" does find "Frutas Peña". A blank text returns the whole list, and the order of the
    // names is kept.
    const std::pair<QString, QStringList> casos[] = {
        {u""_s, nombres},
        {u"   "_s, nombres},
        {u"  CENTRO "_s, {u"Alimentación Centro"_s, u"alimentación centro"_s}},
        // Las tildes cuentan tal cual.
        {u"alimentacion"_s, {}},
        {u"peña"_s, {u"Frutas Peña"_s}},
        {u"pena"_s, {}},
        {u"xyz"_s, {}},
    };
    for (const auto& [texto, esperado] : casos) {
        SCOPED_TRACE(texto.toStdString());
        EXPECT_EQ(SugerenciasCliente::filtrarClientes(nombres, texto), esperado);
    }
}

class FiltrosPlanificacionTarjetas : public ::testing::Test
{
protected:
    // A member, so it is in place before SetUp builds and indexes the cards, whose coverage
    // depends on the date.
    RelojFalso reloj{ahora};
    QList<Entrada> entradas;

    void SetUp() override
    {
        // One card for each combination of guarantee and maintenance, then one withdrawn and one
        // with its start pending. The odd values are the edge cases of the marks: a latitude
        // without longitude, an identifier of spaces, an empty one, and a name with two spaces in
        // a row.
        const QList<Tarjeta> tarjetas = {
            con(tarjeta(1, u"Cámara Norte"_s, true, true), [](auto& c) { c.cliente = u"Frutas Peña"_s; }),
            con(tarjeta(2, u"bodega sur"_s, true, false), [](auto& c) { c.latitud = 39.4; }),
            con(tarjeta(3, u"Almacén"_s, false, true),
                [](auto& c) {
                    c.latitud = 39.4;
                    c.longitud = -0.3;
                    c.cloudDraviumUuid = u"  "_s;
                }),
            con(tarjeta(4, u"Depósito"_s, false, false), [](auto& c) { c.cloudDraviumUuid = u""_s; }),
            con(tarjeta(5, u"Obrador"_s, true, true, true), [](auto& c) { c.renovacionpendiente = true; }),
            con(tarjeta(6, u"Zeta calle  mayor"_s, true, true),
                [](auto& c) { c.puestaenmarchapendiente = true; }),
        };
        // The ids are those of installations with a link. 99 matches none of the cards, so the
        // filters also run with a link that has no card.
        entradas = indexar(tarjetas, {1, 3, 99});
    }

    // Gives the names in the order shown, so the tests check sorting along with filtering.
    QStringList mostradas(const QString& filtro, const QString& busqueda = {}) const
    {
        return nombres(_aplicarFiltros(entradas, filtro, busqueda));
    }
};

TEST_F(FiltrosPlanificacionTarjetas, OrdenPorNombreNormalizado)
{
    EXPECT_EQ(mostradas(u"Todos"_s), (QStringList{u"Almacén"_s, u"bodega sur"_s, u"Cámara Norte"_s,
                                                  u"Depósito"_s, u"Zeta calle  mayor"_s}));
}

TEST_F(FiltrosPlanificacionTarjetas, CadaPastilla)
{
    // La 6 tiene la puesta en marcha pendiente: sin garantía, queda en "Azul".
    const std::pair<QString, QStringList> casos[] = {
        {u"Verde"_s, {u"Cámara Norte"_s}},
        {u"Amarillo"_s, {u"bodega sur"_s}},
        {u"Azul"_s, {u"Almacén"_s, u"Zeta calle  mayor"_s}},
        {u"Rojo"_s, {u"Depósito"_s}},
        {u"Baja"_s, {u"Obrador"_s}},
    };
    for (const auto& [filtro, esperado] : casos) {
        SCOPED_TRACE(filtro.toStdString());
        EXPECT_EQ(mostradas(filtro), esperado);
    }
}

TEST_F(FiltrosPlanificacionTarjetas, MarcasYTextoLibre)
{
    // Marks and text must all hold: "pena enlace:si" needs the client Frutas Peña and a link,
    // which card 1 has. "calle enlace:no mayor" leaves two spaces and so matches the name of card
    // 6, while "calle mayor" with one space finds nothing. With its accent, "ubicación:si" is
    // plain text found in no name.
    const std::pair<QString, QStringList> casos[] = {
        {u"enlace:si"_s, {u"Almacén"_s, u"Cámara Norte"_s}},
        {u"ENLACE:NO"_s, {u"bodega sur"_s, u"Depósito"_s, u"Zeta calle  mayor"_s}},
        // Con latitud pero sin longitud no hay ubicación.
        {u"ubicacion:si"_s, {u"Almacén"_s}},
        // Un identificador de espacios cuenta; uno vacío, no.
        {u"identificador:si"_s, {u"Almacén"_s}},
        {u"pendiente:si"_s, {u"Zeta calle  mayor"_s}},
        // El texto libre se compara sin tildes, en el nombre y en el cliente.
        {u"CAMARA"_s, {u"Cámara Norte"_s}},
        {u"peña"_s, {u"Cámara Norte"_s}},
        {u"pena enlace:si"_s, {u"Cámara Norte"_s}},
        {u"calle enlace:no mayor"_s, {u"Zeta calle  mayor"_s}},
        {u"calle mayor"_s, {}},
        {u"ubicación:si"_s, {}},
    };
    for (const auto& [busqueda, esperado] : casos) {
        SCOPED_TRACE(busqueda.toStdString());
        EXPECT_EQ(mostradas(u"Todos"_s, busqueda), esperado);
    }
    // Las de baja también se buscan con su pastilla.
    EXPECT_EQ(mostradas(u"Baja"_s, u"pendiente:si obra"_s), QStringList{u"Obrador"_s});
}

TEST_F(FiltrosPlanificacionTarjetas, CuentasSinBajasYCambiosConEllas)
{
    // Cambio de cobertura: una cobertura confirmada activa que ya no lo está. Todas se hicieron con el acuse
    // activo, así que cambian las que perdieron alguna, también la de baja (renovación pendiente).
    const Derivados d = recalcularDerivados(entradas);
    // The four add up to 5 of the 6 cards, as the withdrawn one isn't counted; the 2 is the pair
    // under "Azul".
    EXPECT_EQ(d.porEstado, (std::array<int, 4>{1, 1, 2, 1}));
    // Cards 2 to 6 changed: 2 lost maintenance, 3 the guarantee, 4 both but counts once, 5 through
    // its pending renewal and 6 through its pending start. Card 1 keeps both coverages.
    EXPECT_EQ(d.cambios, 5);
}

// Contra el servidor de pruebas: las filas de `instalaciones` que deja ver la regla de cada cuenta.
class PlanificacionServidor : public ::testing::Test
{
protected:
    static constexpr const char* correoAdmin = "admin.planificacion@velmora.test";
    static constexpr const char* correoTecnico = "tecnico.planificacion@velmora.test";
    static constexpr const char* clave = "Secreto-Plan1";
    std::unique_ptr<ClienteBackend> backend;
    // Kept as text, the form in which the queries return and take them; tests convert them to
    // compare with the controller's ids. The third is filled only by the test with the unreadable
    // row.
    std::string idNorte, idSur, idRota;

    static void SetUpTestSuite()
    {
        auto& s = ServidorBackendPrueba::instancia();
        s.crearUsuario(correoAdmin, clave, "admin", "Admin");
        s.crearUsuario(correoTecnico, clave, "usuario", "Técnico");
    }

    static std::vector<std::vector<std::string>> sql(const std::string& consulta,
                                                     const std::vector<std::string>& parametros = {})
    {
        return BaseDatosPrueba::instancia().consultar(consulta, parametros);
    }

    // The name travels as a parameter, but latitud is pasted into the statement as an SQL
    // expression, which lets a caller pass NULL or 'NaN'::float8. Names have to begin with "Plan
    // ", or the cleanup won't find the row.
    std::string insertar(const std::string& nombre, const std::string& latitud = "NULL")
    {
        return sql("INSERT INTO public.instalaciones (nombre, puestaenmarcha, renovacion, activaciondravium, "
                   "latitud) VALUES ($1, current_date, current_date, current_date, " +
                       latitud + ") RETURNING id",
                   {nombre})[0][0];
    }

    void SetUp() override
    {
        // Clears before inserting as well as in TearDown, so rows left by a run that was cut off
        // can't slip into the expected lists.
        sql("DELETE FROM public.instalaciones WHERE nombre LIKE 'Plan %' RETURNING id");
        idNorte = insertar("Plan Norte");
        idSur = insertar("Plan Sur");
        // Both installations get a link, but only the one of Plan Norte is active, to tell having
        // a link from having one that counts.
        sql("INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo, orden, activo) VALUES ($1, "
            "'Uno', "
            "0, true), ($2, 'Dos', 0, false) RETURNING id",
            {idNorte, idSur});
        // The technician is allowed to see Plan Sur alone. This runs for each test because the ids
        // are new each time.
        sql("UPDATE public.usuarios SET instalaciones_visibles_ids = ARRAY[$1::text] WHERE email = $2 "
            "RETURNING id",
            {idSur, correoTecnico});
    }

    void TearDown() override
    {
        sql("DELETE FROM public.instalaciones WHERE nombre LIKE 'Plan %' RETURNING id");
        backend.reset();
    }

    // Replaces the client, so a controller has to be built after this call to use the new session.
    // It returns void because ASSERT_TRUE can't be used in a function that returns a value.
    void sesion(const char* correo)
    {
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 10000;
        backend = std::make_unique<ClienteBackend>(ServidorBackendPrueba::instancia().url(),
                                                   ServidorBackendPrueba::instancia().claveAnon(), opciones);
        ASSERT_TRUE(esperar(backend->auth()->iniciarSesionConContrasena(QString::fromUtf8(correo),
                                                                        QString::fromUtf8(clave)))
                        .ok());
    }

    // The table may hold rows of other tests, so lists are cut down to this fixture's own before
    // comparing; their order is kept.
    static QStringList deLaPrueba(const QList<Tarjeta>& tarjetas)
    {
        QStringList n;
        for (const auto& t : tarjetas)
            if (t.nombre().startsWith(u"Plan "_s))
                n << t.nombre();
        return n;
    }
};

TEST_F(PlanificacionServidor, CadaCuentaVeLoQueSuReglaDeja)
{
    sesion(correoAdmin);
    PlanificacionController admin(backend.get());
    // Runs the event loop until the load ends, which the network answers need to arrive.
    QCoro::waitFor(admin.cargarTarjetas());
    EXPECT_FALSE(admin.cargando());
    EXPECT_EQ(deLaPrueba(admin.mostradas()), (QStringList{u"Plan Norte"_s, u"Plan Sur"_s}));
    EXPECT_TRUE(admin.conEnlace().contains(std::stoll(idNorte)));
    EXPECT_FALSE(admin.conEnlace().contains(std::stoll(idSur))) << "su enlace no está activo";
    // Combines free text in lowercase with a mark, now on loaded data: Plan Sur matches the text
    // but drops out because its link is inactive.
    admin.filtrarTarjetas(u"plan enlace:si"_s);
    EXPECT_EQ(deLaPrueba(admin.mostradas()), QStringList{u"Plan Norte"_s});

    sesion(correoTecnico);
    PlanificacionController tecnico(backend.get());
    QCoro::waitFor(tecnico.cargarTarjetas());
    // No filter is set here: the list is shorter because the server hands this account fewer rows.
    EXPECT_EQ(deLaPrueba(tecnico.mostradas()), QStringList{u"Plan Sur"_s});
}

TEST_F(PlanificacionServidor, UnaFilaIlegibleSeSaltaYSeMuestraElResto)
{
    // Una latitud NaN llega como el texto "NaN": no es una coordenada.
    idRota = insertar("Plan Rota", "'NaN'::float8");
    sesion(correoAdmin);
    PlanificacionController c(backend.get());
    QCoro::waitFor(c.cargarTarjetas());
    EXPECT_EQ(deLaPrueba(c.mostradas()), (QStringList{u"Plan Norte"_s, u"Plan Sur"_s}));
    // The skipped row isn't lost in silence: the controller keeps a text for it that begins with
    // its id, so it can be traced.
    ASSERT_EQ(c.omitidas().size(), 1);
    EXPECT_TRUE(c.omitidas()[0].startsWith(u"id "_s + QString::fromStdString(idRota)))
        << c.omitidas()[0].toStdString();
}

TEST_F(PlanificacionServidor, UnaCargaAdelantadaNoPisaALaMasNueva)
{
    sesion(correoAdmin);
    PlanificacionController c(backend.get());
    // Las dos salen a la vez; la segunda es la que vale aunque la primera acabe después.
    auto primera = c.cargarTarjetas();
    // Deleted between the two loads so that their answers can differ: the first may still carry
    // Plan Sur, the second can't.
    sql("DELETE FROM public.instalaciones WHERE id = $1 RETURNING id", {idSur});
    auto segunda = c.cargarTarjetas();
    QCoro::waitFor(std::move(segunda));
    // The newest load alone decides this flag: it is already false here, though the first task
    // hasn't been waited for.
    EXPECT_FALSE(c.cargando());
    // Taken before waiting for the first load, so the comparison below fails if a late answer
    // replaces the list.
    const QStringList trasSegunda = deLaPrueba(c.mostradas());
    QCoro::waitFor(std::move(primera));
    EXPECT_EQ(deLaPrueba(c.mostradas()), trasSegunda);
}

TEST_F(PlanificacionServidor, ClientesPreviosSinRepetidosNiVacios)
{
    // The outer spaces make this the same client as the next one once trimmed. The two rows added
    // afterwards bring a name that differs only in case and one that is blank.
    sql("UPDATE public.instalaciones SET cliente = ' Frutas Roca ' WHERE id = $1 RETURNING id", {idNorte});
    sql("UPDATE public.instalaciones SET cliente = 'Frutas Roca' WHERE id = $1 RETURNING id", {idSur});
    insertar("Plan Tres");
    sql("UPDATE public.instalaciones SET cliente = 'frutas roca' WHERE nombre = 'Plan Tres' RETURNING id");
    insertar("Plan Cuatro");
    sql("UPDATE public.instalaciones SET cliente = '   ' WHERE nombre = 'Plan Cuatro' RETURNING id");
    sesion(correoAdmin);
    PlanificacionRepositorio r(backend.get());
    const auto nombres = esperar(r.clientesPrevios());
    ASSERT_TRUE(nombres.ok());
    // Sin espacios alrededor, una sola vez; en minúsculas es otro nombre, justo al lado.
    EXPECT_EQ(nombres.valor().count(u"Frutas Roca"_s), 1);
    const auto i = nombres.valor().indexOf(u"Frutas Roca"_s);
    ASSERT_GE(i, 0);
    const auto j = nombres.valor().indexOf(u"frutas roca"_s);
    ASSERT_GE(j, 0);
    // Sorting ignores case, so the two spellings are neighbours, but which goes first isn't fixed;
    // hence the absolute distance.
    EXPECT_EQ(qAbs(i - j), 1);
    EXPECT_FALSE(nombres.valor().contains(u""_s));
    // Other rows may add clients of their own, so the order is checked pair by pair and not
    // against a fixed list. Equal neighbours are allowed, as the two spellings match in lowercase.
    for (qsizetype k = 1; k < nombres.valor().size(); ++k)
        EXPECT_LE(nombres.valor()[k - 1].toLower(), nombres.valor()[k].toLower());
}

} // namespace FiltrosPlanificacionTestInterno
