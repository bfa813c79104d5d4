// El formulario del editor de reglas sin widgets: leer un campo numérico, el texto de campo de un valor
// guardado que vuelve a dar el mismo número, la validación en su orden con sus mensajes, la fila que se
// guarda y los avisos a administradores y a los demás.

#include "NombreCaso.h"

#include "Main/Navegacion/Pestanas/VelmoraTechnology/FormularioAlarmaVelmora.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace FormularioAlarmaTest {

struct CasoLectura
{
    std::string nombre;
    QString texto;
    // An empty optional is the expected result for rejected text, which keeps a rejection apart
    // from a genuine 0.
    std::optional<double> numero;
};

class LeerNumero : public testing::TestWithParam<CasoLectura>
{
};

TEST_P(LeerNumero, ComaPuntoYSinSeparadoresDeMiles)
{
    // Comparing two optionals checks both whether there is a number and which one, so this single
    // line serves accepted and rejected texts alike.
    EXPECT_EQ(FormularioAlarmaVelmora::leerNumero(GetParam().texto), GetParam().numero);
}

// Both comma and point act as the decimal mark, so grouped text is rejected instead of being
// guessed at: 1.234,5 gives no number at all, not 1.234 or 1234.5. Spaces are tolerated at the
// ends but not between digits, and exponent and infinity spellings are refused although general
// number parsers often take them.
INSTANTIATE_TEST_SUITE_P(
    Alarmas, LeerNumero,
    testing::Values(CasoLectura{"coma", u"2,5"_s, 2.5}, CasoLectura{"punto", u"2.5"_s, 2.5},
                    CasoLectura{"entero", u"8"_s, 8.0}, CasoLectura{"negativo", u"-0,25"_s, -0.25},
                    CasoLectura{"espacios_a_los_lados", u"  12 "_s, 12.0},
                    CasoLectura{"miles_y_coma", u"1.234,5"_s, std::nullopt},
                    CasoLectura{"miles_con_espacio", u"1 234"_s, std::nullopt},
                    CasoLectura{"dos_comas", u"1,2,3"_s, std::nullopt},
                    CasoLectura{"vacio", u""_s, std::nullopt}, CasoLectura{"blancos", u"   "_s, std::nullopt},
                    CasoLectura{"solo_signo", u"-"_s, std::nullopt},
                    CasoLectura{"exponente", u"1e3"_s, std::nullopt},
                    CasoLectura{"infinito", u"inf"_s, std::nullopt},
                    CasoLectura{"decimal_sin_entero", u",5"_s, 0.5}),
    NombreCaso());

class TextoDeValorGuardado : public testing::TestWithParam<double>
{
};

// Text written for a stored value must be readable by leerNumero and give back exactly the same
// double, with no tolerance. If it drifted, opening a rule and saving it untouched would change
// its threshold.
TEST_P(TextoDeValorGuardado, VuelveAlMismoNumero)
{
    const double v = GetParam();
    const QString texto = FormularioAlarmaVelmora::textoNumero(v);
    EXPECT_FALSE(texto.contains(u'.')) << texto.toStdString();
    EXPECT_EQ(FormularioAlarmaVelmora::leerNumero(texto), v) << texto.toStdString();
}

// The values stress different risks: 0.30000000000000004 needs all 17 significant digits to stay
// distinct from 0.3, while 1e-7 and 1e21 are magnitudes often printed with an exponent, a form
// leerNumero turns down in 1e3. For -0.0 only the magnitude is checked, because -0.0 == 0.0.
INSTANTIATE_TEST_SUITE_P(Alarmas, TextoDeValorGuardado,
                         testing::Values(0.1, 2.125, -3.14159, 1234567.891, 1e-7, 5.0, -0.0, 1e21,
                                         0.30000000000000004));

TEST(TextoDeValor, ElMasCortoConComa)
{
    EXPECT_EQ(FormularioAlarmaVelmora::textoNumero(2.125), u"2,125"_s);
    EXPECT_EQ(FormularioAlarmaVelmora::textoNumero(5.0), u"5"_s);
    // A missing value becomes empty text, not a zero. QString equality treats null and empty
    // strings as equal, so either would pass here.
    EXPECT_EQ(FormularioAlarmaVelmora::textoNumero(std::nullopt), QString());
}

// Builds a sample reading. The two library fields are filled together only when deModelo is true;
// without them a rule cannot be scoped by model, which is what the tests passing false rely on.
LecturaAlarma lectura(bool deModelo, QList<MetadatoValorParametro> etiquetas = {})
{
    LecturaAlarma l;
    l.controlNombre = u"Cámara 1"_s;
    l.controlUuid = u"c-1"_s;
    if (deModelo) {
        l.modeloLibrary = u"lib-7"_s;
        l.libraryParameter = 12;
    }
    l.etiquetas = std::move(etiquetas);
    l.parametroId = 33;
    l.parametroNombre = u"Temperatura"_s;
    l.unidad = u"ºC"_s;
    return l;
}

// Baseline form that the tests then alter. Keep it valid, or the validation cases would report a
// fault other than their own. The value 5 matters too: rango_igual only sets the upper limit to 5
// and counts on this lower one.
FormularioAlarmaVelmora listo()
{
    FormularioAlarmaVelmora f;
    f.instalacion = InstalacionAlarma{u"cloud-1"_s, 4, u"Súper"_s};
    f.lectura = lectura(true);
    f.valor = u"5"_s;
    return f;
}

struct CasoValidacion
{
    // Used as the suffix of the generated test name, so it must be unique within the suite and
    // hold only letters, digits and underscores.
    std::string nombre;
    // Receives the valid form by reference and spoils it in place before datos() is called.
    std::function<void(FormularioAlarmaVelmora&)> cambiar;
    QString mensaje;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct. Otherwise failures would show the case as raw bytes, since it holds a std::function
// that cannot be printed.
void PrintTo(const CasoValidacion& c, std::ostream* os)
{
    *os << c.nombre;
}

class Validacion : public testing::TestWithParam<CasoValidacion>
{
};

TEST_P(Validacion, ElPrimerFalloDaSuMensaje)
{
    FormularioAlarmaVelmora f = listo();
    GetParam().cambiar(f);
    const auto r = f.datos();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), GetParam().mensaje);
}

// The first three cases break several things at once, so the expected message also pins the order
// of the checks: installation, reading, installations of the rule, then value.
INSTANTIATE_TEST_SUITE_P(Alarmas, Validacion,
                         testing::Values(
                             // Sin instalación ni lectura ni valor: la instalación va primero.
                             CasoValidacion{"sin_instalacion",
                                            [](auto& f) {
                                                f.instalacion.reset();
                                                f.lectura.reset();
                                                f.valor.clear();
                                            },
                                            u"Elige una instalación."_s},
                             CasoValidacion{"sin_lectura",
                                            [](auto& f) {
                                                f.lectura.reset();
                                                f.valor.clear();
                                            },
                                            u"Elige la lectura que se vigila."_s},
                             CasoValidacion{"modelo_sin_instalaciones",
                                            [](auto& f) {
                                                // The baseline reading has a library, so the model
                                                // scope really applies and an empty set is an error.
                                                // The value is cleared as well to show that this
                                                // check comes before it.
                                                f.porModelo = true;
                                                f.instalacionesRegla = QSet<qint64>();
                                                f.valor.clear();
                                            },
                                            u"Elige al menos una instalación para la regla."_s},
                             CasoValidacion{"sin_valor", [](auto& f) { f.valor = u"1.234,5"_s; },
                                            u"Escribe el valor."_s},
                             CasoValidacion{"rango_sin_maximo",
                                            [](auto& f) {
                                                f.condicion = CondicionAlarma::fueraRango;
                                                f.valor2.clear();
                                            },
                                            u"Escribe los dos límites."_s},
                             CasoValidacion{"rango_igual",
                                            [](auto& f) {
                                                // The lower limit is still 5, so the range is 5 to
                                                // 5: equal limits are refused, not just inverted
                                                // ones.
                                                f.condicion = CondicionAlarma::fueraRango;
                                                f.valor2 = u"5"_s;
                                            },
                                            u"El mínimo tiene que ser menor que el máximo."_s},
                             CasoValidacion{"etiquetas_sin_elegir",
                                            [](auto& f) {
                                                // When the reading has labels, the typed 5 from the
                                                // baseline does not count; a value must be picked
                                                // through valorElegido, which is unset here.
                                                f.condicion = CondicionAlarma::igual;
                                                f.lectura = lectura(false, {{{1.0, 3.0}, u"Marcha"_s}});
                                            },
                                            u"Elige el valor."_s}),
                         [](const testing::TestParamInfo<CasoValidacion>& i) { return i.param.nombre; });

TEST(FilaAlarma, PorModeloConAlgunasInstalacionesYClavesEnSuOrden)
{
    FormularioAlarmaVelmora f = listo();
    f.porModelo = true;
    // QSet has no defined order, yet the row must list [4,7], so datos() has to sort the ids for
    // the output to be stable.
    f.instalacionesRegla = QSet<qint64>{7, 4};
    f.nombre = u"  Frío  "_s;
    f.condicion = CondicionAlarma::fueraRango;
    f.valor = u"2,5"_s;
    f.valor2 = u"8"_s;
    const auto r = f.datos();
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    // ordered_json keeps insertion order, so comparing the dumped text fixes the key order as well
    // as the values. It also shows the name trimmed, 2,5 turned into 2.5, and the 15 minutes that
    // the form supplies when nobody sets a duration.
    EXPECT_EQ(r->dump(), R"({"nombre":"Frío","instalacion_id":4,"control_uuid":"c-1","parametro_id":33,)"
                         R"("control_nombre":"Cámara 1","parametro_nombre":"Temperatura","unidad":"ºC",)"
                         R"("condicion":"fuera_rango","valor":2.5,"valor2":8.0,"valor_etiqueta":"",)"
                         R"("duracion_min":15,"activa":true,"ambito":"modelo","modelo_library":"lib-7",)"
                         R"("library_parameter":12,"instalaciones_ids":[4,7]})");
}

TEST(FilaAlarma, UnaLecturaSinBibliotecaNoEsPorModeloAunquePidaSerlo)
{
    FormularioAlarmaVelmora f = listo();
    // Without a library the scope falls back to the single reading even with porModelo set, and
    // the empty set that fails in modelo_sin_instalaciones is no longer an obstacle.
    f.lectura = lectura(false);
    f.porModelo = true;
    f.instalacionesRegla = QSet<qint64>();
    const auto r = f.datos();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ((*r)["ambito"], "lectura");
    EXPECT_TRUE((*r)["modelo_library"].is_null());
    EXPECT_TRUE((*r)["instalaciones_ids"].is_null());
}

TEST(FilaAlarma, LaEtiquetaElegidaYLaDeUnaReglaEditadaSinTocar)
{
    FormularioAlarmaVelmora f = listo();
    f.condicion = CondicionAlarma::igual;
    f.lectura = lectura(false, {{{0.0}, u"Paro"_s}, {{1.0, 3.0}, u"Marcha"_s}});
    // One label can cover several values. Picking 3.0 must save 3.0 with the label Marcha, not the
    // group's first value, 1.0; the typed 5 is ignored.
    f.valorElegido = 3.0;
    auto r = f.datos();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ((*r)["valor"], 3.0);
    EXPECT_EQ((*r)["valor_etiqueta"], "Marcha");

    // Editada (sin etiquetas en la lectura: vienen del cloud al elegirla otra vez) y guardada sin tocar.
    auto alarma = AlarmaVelmora::desdeFila(Json::parse(
        R"({"id":1,"instalacion_id":4,"parametro_id":33,"condicion":"igual","valor":0.125,"valor_etiqueta":"Marcha",
            "duracion_min":45,"activa":false})"));
    ASSERT_TRUE(alarma.ok());
    FormularioAlarmaVelmora e = FormularioAlarmaVelmora::desde(*alarma);
    // datos() checks the installation before anything else, so one is supplied before saving.
    e.instalacion = InstalacionAlarma{u"cloud-1"_s, 4, u"Súper"_s};
    EXPECT_EQ(e.valor, u"0,125"_s);
    r = e.datos();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ((*r)["valor"], 0.125);
    // The label survives because the value is unchanged, even though the reading carries no labels
    // to look it up in.
    EXPECT_EQ((*r)["valor_etiqueta"], "Marcha");
    EXPECT_EQ((*r)["duracion_min"], 45);
    // The row was loaded with activa false, so saving an edited rule switches it on.
    EXPECT_EQ((*r)["activa"], true);
    // Otro valor: la etiqueta ya no vale.
    e.valor = u"2"_s;
    r = e.datos();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ((*r)["valor_etiqueta"], "");
}

TEST(AvisosAlarma, AdministradoresMarcadosSalvoExcluidosYLosDemasSoloSiSeMarcan)
{
    // The leading bool marks administrators, and the third field is the id that listas() returns.
    const QList<UsuarioAlarma> usuarios{{true, u"ana@x"_s, u"a"_s, u"Ana"_s},
                                        {false, u"bea@x"_s, u"b"_s, u"Bea"_s},
                                        {true, u"carl@x"_s, u"c"_s, u"Carl"_s}};
    FormularioAlarmaVelmora f;
    // An id matching none of the users; the exact comparison of aAvisar below shows that listas()
    // drops it.
    f.destinatarios = {u"fuera-de-la-lista"_s};
    EXPECT_TRUE(f.marcado(usuarios[0]));
    EXPECT_FALSE(f.marcado(usuarios[1]));
    // The same call has opposite effects by role: it excludes Ana, an administrator marked by
    // default, and adds Bea, who is not one.
    f.alternar(usuarios[0]);
    f.alternar(usuarios[1]);
    EXPECT_FALSE(f.marcado(usuarios[0]));
    EXPECT_TRUE(f.marcado(usuarios[1]));
    // Only departures from the default are listed: Carl, an untouched administrator, is marked but
    // appears in neither list.
    const auto [aAvisar, excluidos] = f.listas(usuarios);
    EXPECT_EQ(aAvisar, QStringList{u"b"_s});
    EXPECT_EQ(excluidos, QStringList{u"a"_s});
    // A second toggle undoes the first, leaving no exclusion behind.
    f.alternar(usuarios[0]);
    EXPECT_TRUE(f.listas(usuarios).second.isEmpty());
}

TEST(BusquedaAlarma, SinAcentosNiMayusculas)
{
    // Outer spaces are trimmed while the inner one stays, and ñ is reduced to n just as á is to a.
    EXPECT_EQ(normalizarBusqueda(u"  Cámara Ñandú "_s), u"camara nandu"_s);
}

} // namespace FormularioAlarmaTest
