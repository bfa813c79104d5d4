// Las reglas del selector de parámetros sin cloud ni widgets, sobre un catálogo hecho a mano: la
// búsqueda en nombre y descripción y en todos los equipos, el filtro "Estado", el resaltado con acentos,
// las marcas en orden con su origen, marcar y desmarcar lo visible, las flechas en los extremos y sin
// selección e Intro en las dos variantes.

#include "Esperar.h"

#include "Editor/Selectores/EstadoSelectorParametro.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

using namespace Qt::StringLiterals;
using namespace SelectorParametros;

namespace ReglasSelectorTest {

// Ids need to be unique only within one device: both devices of the catalogue use ids 1 and 2, so
// a parameter is identified by its device uuid together with its id. Fields not assigned here keep
// the defaults of ParametroControl.
ParametroControl parametro(qint64 id, const QString& nombre, CategoriaParametro categoria,
                           const QString& descripcion = {})
{
    ParametroControl p;
    p.id = id;
    p.nombre = nombre;
    p.descripcion = descripcion;
    p.categoria = categoria;
    return p;
}

ControlDravium equipo(const QString& uuid, const QString& nombre)
{
    ControlDravium c;
    c.uuid = uuid;
    c.nombre = nombre;
    return c;
}

using C = CategoriaParametro;

// Dos equipos: una cámara con una de cada categoría y una central con presiones y una válvula.
std::shared_ptr<Catalogo> catalogo()
{
    auto c = std::make_shared<Catalogo>();
    c->controles = {equipo(u"a"_s, u"Cámara"_s), equipo(u"b"_s, u"Central"_s)};
    // Stamped with the toolkit clock instead of the system clock, so the catalogue's age is
    // measured on the same clock the toolkit uses.
    c->creado = Reloj::actual().ahora();
    // Nine parameters: two analogue inputs and one of each remaining category. Three of those
    // (estado, salidaDigital and otra) fall under the same filter, which gives the 9, 2, 1, 1, 1,
    // 3, 1 counts expected further down.
    c->guardarParametros(
        u"a"_s, QList<ParametroControl>{
                    parametro(1, u"Temperatura"_s, C::entradaAnalogica, u"Sonda ambiente"_s),
                    parametro(2, u"Consigna"_s, C::consigna), parametro(3, u"Desescarche"_s, C::comando),
                    parametro(4, u"Diferencial"_s, C::configuracion),
                    parametro(5, u"Alarma alta"_s, C::alarma), parametro(6, u"Compresor"_s, C::estado),
                    parametro(7, u"Ventilador"_s, C::salidaDigital), parametro(8, u"Modo"_s, C::otra),
                    parametro(9, u"Válvula de expansión"_s, C::entradaAnalogica, u"Apertura"_s)});
    // Ids 1 and 2 repeat those of the first device on purpose. The description "Sonda de alta" and
    // the name "Válvula" also overlap with texts of the first device, so a search can return rows
    // from both.
    c->guardarParametros(u"b"_s, QList<ParametroControl>{
                                     parametro(1, u"Presión alta"_s, C::entradaAnalogica, u"Sonda de alta"_s),
                                     parametro(2, u"Válvula"_s, C::estado, u"Solenoide"_s)});
    return c;
}

// Reduces rows to their "uuid|id" keys, for example "b|2", so that one comparison checks which
// rows are listed and in what order.
QStringList claves(const QList<FilaSelector>& filas)
{
    QStringList r;
    for (const FilaSelector& f : filas)
        r << f.clave();
    return r;
}

// Un estado sin cloud que enseña el catálogo de arriba (las lecturas de estado fallan sin pedir nada).
std::unique_ptr<EstadoSelectorParametro> estado(bool multiple)
{
    // The memory is a shared instance that outlives each test. It has to be emptied before the
    // state is built, or a selector could start from what an earlier test left there.
    MemoriaSelector::instancia().vaciar();
    auto e = std::make_unique<EstadoSelectorParametro>(OpcionesSelector{.multiple = multiple});
    e->mostrarCatalogo(catalogo());
    return e;
}

// ─── Búsqueda ───

struct CasoCoincide
{
    const char* nombre;
    const char* descripcion;
    const char* busqueda;
    bool coincide;
};

class Coincide : public testing::TestWithParam<CasoCoincide>
{
};

TEST_P(Coincide, NombreBlancoYDescripcionComoUnaSolaSubcadena)
{
    const auto& c = GetParam();
    // The category is fixed because matching looks at the name and description; the table varies
    // just those two and the search text.
    const ParametroControl p =
        parametro(1, QString::fromUtf8(c.nombre), C::otra, QString::fromUtf8(c.descripcion));
    // The search text is normalised before the call, since coincide takes it already folded.
    // "VÁLV" becomes "valv" and is then found inside the folded "Válvula".
    EXPECT_EQ(coincide(p, normalizarBusqueda(QString::fromUtf8(c.busqueda))), c.coincide);
}

// Outer blanks are trimmed, so "  tura " finds "Temperatura" and a search of blanks alone matches
// like an empty one. Inner blanks are kept, so "temperatura  sonda" with two spaces fails against
// the single space that joins name and description.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Coincide,
    testing::Values(CasoCoincide{"Válvula", "", "valvula", true}, CasoCoincide{"Válvula", "", "VÁLV", true},
                    CasoCoincide{"Temperatura", "Sonda ambiente", "sonda", true},
                    // Dos palabras: juntas y con el mismo blanco, también a caballo de nombre y descripción.
                    CasoCoincide{"Temperatura", "Sonda ambiente", "sonda ambiente", true},
                    CasoCoincide{"Temperatura", "Sonda ambiente", "ambiente sonda", false},
                    CasoCoincide{"Temperatura", "Sonda ambiente", "temperatura sonda", true},
                    CasoCoincide{"Temperatura", "Sonda ambiente", "temperatura  sonda", false},
                    CasoCoincide{"Temperatura", "", "  ", true},
                    CasoCoincide{"Temperatura", "", "  tura ", true},
                    CasoCoincide{"Presión", "", "presion alta", false}));

TEST(BusquedaSelector, BuscaEnTodosLosEquiposConCuentasSinFiltroYAtenuados)
{
    auto e = estado(false);
    e->cambiarFiltro(Filtro::estado);
    // Ignoring accents and case, this matches "Válvula de expansión" (a|9) and "Válvula" (b|2).
    // With a search active the rows come from both devices, not just from the current one.
    e->cambiarBusqueda(u"VALVULA"_s);
    // Solo la válvula de estado de la central pasa el filtro; la de la cámara es una lectura.
    EXPECT_EQ(claves(e->_filas()), (QStringList{u"b|2"_s}));
    EXPECT_EQ(e->recuento().porEquipo, (QList<int>{1, 1})); // la cuenta del equipo no aplica el filtro
    EXPECT_EQ(e->_cuantosFiltro(Filtro::todos), 2);
    EXPECT_EQ(e->_cuantosFiltro(Filtro::lecturas), 1);
    e->cambiarBusqueda(u"presion"_s);
    // "presion" matches only b|1, so the first device is dimmed. The second is not, even though
    // b|1 is a reading that the active estado filter hides: dimming follows the search and ignores
    // the filter.
    EXPECT_EQ(e->recuento().atenuado, (QList<bool>{true, false}));
    e->borrarBusqueda();
    // Without a search each device shows its full size again, 9 and 2, with the estado filter
    // still set, and nothing is dimmed.
    EXPECT_EQ(e->recuento().porEquipo, (QList<int>{9, 2}));
    EXPECT_EQ(e->recuento().atenuado, (QList<bool>{false, false}));
}

TEST(BusquedaSelector, ElFiltroEstadoJuntaEstadoSalidaYSinCategoria)
{
    auto e = estado(false);
    e->cambiarFiltro(Filtro::estado);
    // With no search the rows belong to the current device, here the first one. That is why b|2,
    // also of category estado, is absent.
    EXPECT_EQ(claves(e->_filas()), (QStringList{u"a|6"_s, u"a|7"_s, u"a|8"_s}));
    // Indexed by the numeric value of Filtro, so the order of this array must follow the enum. The
    // first entry is the total and the other six add up to it: 2 + 1 + 1 + 1 + 3 + 1 = 9.
    const std::array<int, 7> esperado{9, 2, 1, 1, 1, 3, 1};
    for (const Filtro f : filtros)
        EXPECT_EQ(e->_cuantosFiltro(f), esperado[static_cast<std::size_t>(f)])
            << etiquetaFiltro(f).toStdString();
}

// ─── Resaltado ───

struct CasoResaltado
{
    const char* texto;
    const char* busqueda;
    // Trozos con los marcados entre corchetes.
    const char* trozos;
};

class Resaltado : public testing::TestWithParam<CasoResaltado>
{
};

TEST_P(Resaltado, MarcaCadaAparicionConLasLetrasDelTexto)
{
    QString visto;
    // The text goes in as written and only the search is normalised beforehand. The pieces are cut
    // from the original text, so "valvula" marks "Válvula" with its accent and capital intact.
    for (const TrozoResaltado& t : resaltado(QString::fromUtf8(GetParam().texto),
                                             normalizarBusqueda(QString::fromUtf8(GetParam().busqueda))))
        visto += t.coincidencia ? u'[' + t.texto + u']' : t.texto;
    EXPECT_EQ(visto, QString::fromUtf8(GetParam().trozos));
}

// Matches do not overlap: after one is found, the scan goes on behind it. In "ana banana" the
// second match takes "ana" from "banana" and leaves "na", and "aaaa" searched for "aa" gives two
// pieces, not three. An empty search marks nothing.
INSTANTIATE_TEST_SUITE_P(Tabla, Resaltado,
                         testing::Values(CasoResaltado{"Válvula de expansión", "valvula",
                                                       "[Válvula] de expansión"},
                                         CasoResaltado{"Válvula de expansión", "", "Válvula de expansión"},
                                         CasoResaltado{"Presión de ALTA", "alta", "Presión de [ALTA]"},
                                         CasoResaltado{"ana banana", "ana", "[ana] b[ana]na"},
                                         CasoResaltado{"aaaa", "aa", "[aa][aa]"},
                                         CasoResaltado{"Temperatura", "xyz", "Temperatura"},
                                         // "Æ" se normaliza en dos letras: sin marcas.
                                         CasoResaltado{"Æther", "ther", "Æther"}));

// ─── Marcas ───

TEST(MarcasSelector, EnOrdenDeMarcadoYConSuOrigenAtravesDeBusquedaFiltroEInstalacion)
{
    auto e = estado(true);
    // The rows are copied because the list changes with each search and filter below. The copies
    // of a|1, a|2 and a|3 stay usable for marking even while those rows are not listed.
    const QList<FilaSelector> filas = e->_filas();
    const FilaSelector a = filas[0], b = filas[1], c = filas[2];
    e->_alternarMarca(a);
    e->cambiarBusqueda(u"consigna"_s);
    e->_alternarMarca(b);
    e->cambiarFiltro(Filtro::comandos);
    e->borrarBusqueda();
    e->_alternarMarca(c);
    // Unmarking and marking again moves the row to the end. The marks go from a, b, c to b, c and
    // then to b, c, a, so the order is that of the latest marking and not that of the list.
    e->_alternarMarca(a);
    e->_alternarMarca(a);
    EXPECT_EQ(e->marcadas(), (QStringList{b.clave(), c.clave(), a.clave()}));
    // Mirar otra instalación deja las marcas (y la búsqueda y el filtro) como estaban.
    e->_mirar(ReferenciaInstalacion{u"otra"_s, 3, u"Otra"_s});
    EXPECT_EQ(e->marcadas(), (QStringList{b.clave(), c.clave(), a.clave()}));
    EXPECT_EQ(e->filtro(), Filtro::comandos);
    e->_mirar(std::nullopt);
    e->limpiarMarcas();
    EXPECT_TRUE(e->marcadas().isEmpty());
}

TEST(MarcasSelector, MarcarVisiblesConservaElOrdenYDesmarcaSiTodasLoEstan)
{
    auto e = estado(true);
    e->cambiarFiltro(Filtro::estado);
    const QList<FilaSelector> filas = e->_filas();
    // The middle row, a|7, is marked first so that the result tells the two orders apart. Marking
    // the visible rows then appends the missing a|6 and a|8 behind it instead of rebuilding the
    // marks in list order.
    e->_alternarMarca(filas[1]);
    e->_alternarVisibles();
    EXPECT_EQ(e->marcadas(), (QStringList{u"a|7"_s, u"a|6"_s, u"a|8"_s}));
    e->cambiarFiltro(Filtro::todos);
    // Marks a|1, which the estado filter hides. It serves as the mark outside the visible rows
    // that the next bulk unmarking must leave alone.
    e->_alternarMarca(e->_filas().first());
    e->cambiarFiltro(Filtro::estado);
    e->_alternarVisibles(); // todas las visibles marcadas: se desmarcan, la de fuera sigue
    EXPECT_EQ(e->marcadas(), (QStringList{u"a|1"_s}));
    e->cambiarBusqueda(u"nada de esto"_s);
    e->_alternarVisibles(); // sin filas, nada
    EXPECT_EQ(e->marcadas(), (QStringList{u"a|1"_s}));
}

// ─── Teclado ───

struct CasoTeclas
{
    const char* nombre;
    std::vector<int> pasos;
    int posicion;
};

class Teclas : public testing::TestWithParam<CasoTeclas>
{
};

TEST_P(Teclas, ArribaYAbajoSeQuedanEnLosExtremos)
{
    auto e = estado(false);
    std::optional<int> pos;
    // Each call returns the index it lands on, or nothing when there are no rows. Only the last
    // result is kept, so the table states the final position.
    for (const int paso : GetParam().pasos)
        pos = e->_moverSeleccion(paso);
    ASSERT_TRUE(pos);
    EXPECT_EQ(*pos, GetParam().posicion);
    ASSERT_TRUE(e->seleccionada());
    EXPECT_TRUE(e->seleccionada()->mismaQue(e->_filas().at(GetParam().posicion)));
}

// From no selection, a step in either direction lands on row 0. Eleven steps down over nine rows
// stop at index 8, with no wrap to the top. The first field also names the generated test, so it
// must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Tabla, Teclas,
                         testing::Values(CasoTeclas{"AbajoSinSeleccion", {1}, 0},
                                         CasoTeclas{"ArribaSinSeleccion", {-1}, 0},
                                         CasoTeclas{"ArribaEnLaPrimera", {1, -1}, 0},
                                         CasoTeclas{"DosAbajo", {1, 1}, 1},
                                         CasoTeclas{"AbajoEnLaUltima", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 8}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(TecladoSelector, SinFilasNadaYUnaSeleccionQueNoSeListaCuentaComoNinguna)
{
    auto e = estado(false);
    e->_moverSeleccion(1);
    e->_moverSeleccion(1);
    e->cambiarBusqueda(u"ninguno"_s);
    EXPECT_FALSE(e->_moverSeleccion(1));
    EXPECT_FALSE(e->seleccionada());
    e->cambiarBusqueda(u"valvula"_s);
    // The search lists a|9 at index 0 and b|2 at index 1, so this selects the valve that will
    // still be listed under the estado filter.
    e->_seleccionar(e->_filas().at(1));
    e->cambiarFiltro(
        Filtro::estado); // la seleccionada (la válvula de estado) sigue, pero se quitó la selección
    EXPECT_EQ(*e->_moverSeleccion(1), 0);
}

TEST(TecladoSelector, IntroEnLaVarianteDeUnoUsaLaPrimeraOLaSeleccionada)
{
    auto e = estado(false);
    // The spy has to be connected before intro, because it records only the emissions that happen
    // after it is created.
    QSignalSpy elegido(e.get(), &EstadoSelectorParametro::elegido);
    e->cambiarBusqueda(u"valvula"_s);
    e->intro();
    ASSERT_TRUE(esperarQue([&] { return elegido.count() == 1; }));
    // Taking the emission out empties the spy, so the second wait can expect a count of 1 again.
    // The signal carries a list even in the single-choice variant, here with one element.
    auto r = elegido.takeFirst().first().value<QList<EleccionParametro>>();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].control.uuid + u'|' + QString::number(r[0].parametro.id), u"a|9"_s);
    // The first step goes to a|9 and the second to b|2, so the next intro must return the selected
    // row rather than the first.
    e->_moverSeleccion(1);
    e->_moverSeleccion(1);
    e->intro();
    ASSERT_TRUE(esperarQue([&] { return elegido.count() == 1; }));
    r = elegido.takeFirst().first().value<QList<EleccionParametro>>();
    EXPECT_EQ(r[0].control.uuid + u'|' + QString::number(r[0].parametro.id), u"b|2"_s);
    // An empty origin means the choice comes from the selector's own installation, as no other one
    // was looked at.
    EXPECT_FALSE(r[0].origen);
}

TEST(TecladoSelector, IntroEnLaVarianteDeVariosMarcaLaPrimeraYLuegoDevuelveLasMarcas)
{
    auto e = estado(true);
    QSignalSpy elegido(e.get(), &EstadoSelectorParametro::elegido);
    // The text appears in the descriptions of a|1 and b|1, one on each device, so the marks
    // returned at the end span both.
    e->cambiarBusqueda(u"sonda"_s);
    e->intro();
    EXPECT_EQ(e->marcadas(), (QStringList{u"a|1"_s}));
    EXPECT_EQ(elegido.count(), 0);
    e->_alternarMarca(e->_filas().at(1));
    // With marks present intro answers with them and marks nothing more. The same key therefore
    // has two effects, chosen by whether the marks are empty.
    e->intro();
    ASSERT_TRUE(esperarQue([&] { return elegido.count() == 1; }));
    const auto r = elegido.first().first().value<QList<EleccionParametro>>();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].parametro.nombre, u"Temperatura"_s);
    EXPECT_EQ(r[1].parametro.nombre, u"Presión alta"_s);
}

} // namespace ReglasSelectorTest
