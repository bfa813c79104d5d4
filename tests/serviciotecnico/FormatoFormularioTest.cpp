// El formato de los formularios de servicio técnico: las reglas de lectura (color, indicador, opciones,
// icono), lo que cada lector pone donde falta algo, los ids del constructor y lo que sobrevive a escribir y
// leer.

#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/FormularioBuilderData.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/FormularioPublicado.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Iconos/IconosMaterialNombrados.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace FormatoFormularioPrueba {

// --- Regla del color ---

struct CasoColor
{
    // Appended to the generated test name, so googletest needs it unique within the table and made
    // of ASCII letters, digits or underscores.
    const char* nombre;
    json valor;
    quint32 esperado;
};

// Empty fixture: it carries no state and exists so that each table row reaches the test body
// through GetParam().
class ReglaColor : public testing::TestWithParam<CasoColor>
{
};

TEST_P(ReglaColor, DaElArgbEsperado)
{
    // The reader takes a pointer because null stands for a missing key, which differs from a key
    // holding JSON null. The dump after the comparison shows the offending JSON when a row fails.
    const auto& p = GetParam();
    EXPECT_EQ(LecturaFormulario::colorDesdeJson(&p.valor), p.esperado) << p.valor.dump();
}

// Integers keep their low 32 bits: 0x1FFBE2918 becomes 0xFFBE2918, which is 4290652440 in decimal.
// Six hex digits, bare or after #, gain an FF alpha, but a 0x prefix makes the number literal, so
// "0xBE2918" stays 0x00BE2918. Text that is valid decimal is taken as decimal even with six
// digits: "123456" gives 0x0001E240, not a colour with FF added. Whatever cannot be read gives
// 0xFFFFF3CC.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ReglaColor,
    testing::Values(CasoColor{"Entero", json(4290652440ull), 0xFFBE2918u},
                    CasoColor{"EnteroNegativo", json(-1), 0xFFFFFFFFu},
                    CasoColor{"EnteroDeMasDe32Bits", json(0x1FFBE2918ll), 0xFFBE2918u},
                    CasoColor{"AlmohadillaSeisCifras", json("#BE2918"), 0xFFBE2918u},
                    CasoColor{"SeisCifras", json("BE2918"), 0xFFBE2918u},
                    CasoColor{"OchoCifras", json("FFBE2918"), 0xFFBE2918u},
                    CasoColor{"CeroXOchoCifras", json("0xFFBE2918"), 0xFFBE2918u},
                    CasoColor{"CeroXSeisCifrasEsLiteralSinAlfa", json("0xBE2918"), 0x00BE2918u},
                    CasoColor{"DecimalEsLiteral", json("123456"), 0x0001E240u},
                    CasoColor{"DecimalConBlancos", json("  4290652440 "), 0xFFBE2918u},
                    CasoColor{"DecimalNegativo", json("-1"), 0xFFFFFFFFu},
                    CasoColor{"AlmohadillaOchoCifras", json("#80FF0000"), 0x80FF0000u},
                    CasoColor{"Vacio", json(""), 0xFFFFF3CCu},
                    CasoColor{"SoloBlancos", json("   "), 0xFFFFF3CCu},
                    CasoColor{"Palabra", json("rojo"), 0xFFFFF3CCu},
                    CasoColor{"Nulo", json(nullptr), 0xFFFFF3CCu},
                    // Un real no es un entero: su texto "4290652440.0" no se lee.
                    CasoColor{"RealNoEsEntero", json(4290652440.0), 0xFFFFF3CCu},
                    CasoColor{"Booleano", json(true), 0xFFFFF3CCu},
                    CasoColor{"HexDemasiadoLargo", json("FFFFFFFFFFFFFFFFFFFF"), 0xFFFFF3CCu}),
    [](const testing::TestParamInfo<CasoColor>& info) { return std::string(info.param.nombre); });

// Kept out of the table because a CasoColor row holds a json value, so its address can never be
// null. A missing key and an explicit null end in the same default colour.
TEST(ReglaColor, AusenteDaElFondoPorDefecto)
{
    EXPECT_EQ(LecturaFormulario::colorDesdeJson(nullptr), 0xFFFFF3CCu);
}

// --- Regla del indicador ---

struct CasoIndicador
{
    const char* nombre;
    json valor;
    bool esperado;
};

class ReglaIndicador : public testing::TestWithParam<CasoIndicador>
{
};

// The four forms are true, 1, "1" and "true". Text is compared exactly, with no trimming or case
// folding, unlike the colour rule, which accepts blanks around a decimal.
TEST_P(ReglaIndicador, SoloCuatroFormasSonVerdad)
{
    const auto& p = GetParam();
    EXPECT_EQ(LecturaFormulario::boolDesdeJson(&p.valor), p.esperado) << p.valor.dump();
}

// A number other than 1 is false, so 2 does not count as "non-zero". A list holding 1 is false as
// well: the reader does not look inside it.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ReglaIndicador,
    testing::Values(CasoIndicador{"True", json(true), true}, CasoIndicador{"Uno", json(1), true},
                    CasoIndicador{"TextoUno", json("1"), true},
                    CasoIndicador{"TextoTrue", json("true"), true},
                    CasoIndicador{"False", json(false), false}, CasoIndicador{"Cero", json(0), false},
                    CasoIndicador{"Dos", json(2), false},
                    CasoIndicador{"TextoTrueMayusculas", json("TRUE"), false},
                    CasoIndicador{"TextoTrueConBlanco", json("true "), false},
                    CasoIndicador{"TextoSi", json("si"), false}, CasoIndicador{"Nulo", json(nullptr), false},
                    CasoIndicador{"Lista", json::array({1}), false}),
    [](const testing::TestParamInfo<CasoIndicador>& info) { return std::string(info.param.nombre); });

TEST(ReglaIndicador, AusenteEsFalso)
{
    EXPECT_FALSE(LecturaFormulario::boolDesdeJson(nullptr));
}

// --- Opciones en los dos lectores ---

struct CasoOpciones
{
    const char* nombre;
    json valor;
    // Two expectations per row, because the published reader and the builder reader treat the same
    // stored list differently.
    QStringList publicado;
    QStringList constructor;
};

class ReglaOpciones : public testing::TestWithParam<CasoOpciones>
{
};

TEST_P(ReglaOpciones, CadaLectorConLaSuya)
{
    const auto& p = GetParam();
    // One object goes to both readers, so any difference in the results comes from the readers and
    // not from the input.
    const json campo = {{"id", "c"}, {"opciones", p.valor}};
    EXPECT_EQ(LectorFormularioPublicado::elementoFromJson(campo).opciones, p.publicado);
    EXPECT_EQ(SistemaDeEnviosFormato::_elementoFromJson(campo).opciones, p.constructor);
}

// Text is split at commas, trimmed and stripped of blank pieces by both readers, so "Sí,  No ,
// ,Quizá , " yields three options. With a real list they part: the published reader trims and
// drops blanks, while the builder keeps "  Uno  " and the empty entry as they were. Numbers inside
// a list become text, 2.5 giving "2.5", but a lone number, an object or null gives no options.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ReglaOpciones,
    testing::Values(
        CasoOpciones{"TextoConComas",
                     json("Sí,  No , ,Quizá , "),
                     {u"Sí"_s, u"No"_s, u"Quizá"_s},
                     {u"Sí"_s, u"No"_s, u"Quizá"_s}},
        CasoOpciones{
            "ListaConBlancosYVacio", json::array({"  Uno  ", ""}), {u"Uno"_s}, {u"  Uno  "_s, QString()}},
        CasoOpciones{"ListaDeNumeros", json::array({1, 2.5}), {u"1"_s, u"2.5"_s}, {u"1"_s, u"2.5"_s}},
        CasoOpciones{"Numero", json(3), {}, {}}, CasoOpciones{"Objeto", json::object(), {}, {}},
        CasoOpciones{"Nulo", json(nullptr), {}, {}}),
    [](const testing::TestParamInfo<CasoOpciones>& info) { return std::string(info.param.nombre); });

// --- Iconos ---

TEST(ReglaIcono, SoloLosCodigosDelCatalogo)
{
    // Taken from the catalogue instead of written as a literal, so the test follows changes in the
    // codes. It needs at least four entries.
    const int codigo = IconosMaterialNombrados::iconos()[3].codigo();
    // The same code is accepted as an integer or as its decimal text. Values that do not form an
    // integer leave the icon empty instead of making the read fail.
    for (const auto& [valor, esperado] :
         std::vector<std::pair<json, std::optional<int>>>{{json(codigo), codigo},
                                                          {json(std::to_string(codigo)), codigo},
                                                          {json(1.5), std::nullopt},
                                                          {json("abc"), std::nullopt},
                                                          {json(nullptr), std::nullopt},
                                                          // Un glifo de la fuente que no está en el catálogo.
                                                          {json(0xe88f), std::nullopt}}) {
        // With "icono" as its single key, the object can serve both as an element and as a
        // section, which lets all three readers be tried on it.
        const json campo = {{"icono", valor}};
        const auto publicado = LectorFormularioPublicado::elementoFromJson(campo).icono;
        const auto constructor = SistemaDeEnviosFormato::_elementoFromJson(campo).icono;
        const auto seccion = LectorFormularioPublicado::seccionFromJson(campo).icono;
        // The braced list compiles only if the three results share one type, so this loop also
        // ties the readers to the same optional icon type.
        for (const auto& icono : {publicado, constructor, seccion}) {
            // ASSERT leaves the test on a mismatch, so the dereference below is not reached with
            // an empty icon.
            ASSERT_EQ(icono.has_value(), esperado.has_value()) << valor.dump();
            if (esperado)
                EXPECT_EQ(icono->codigoGuardado(), *esperado);
        }
    }
}

// --- Lo que falta o es raro, en cada lector ---

TEST(LectoresFormulario, FilaQueNoEsObjetoFalla)
{
    // A row that is not an object gives an empty result, not a form filled with defaults. Compare
    // the non-object sections and elements further down, which are kept and given defaults.
    for (const json& fila : {json::array(), json("x"), json(nullptr), json(3)}) {
        EXPECT_FALSE(LectorFormularioPublicado::formularioFromRow(fila));
        EXPECT_FALSE(SistemaDeEnviosFormato::_formularioFromRow(fila));
    }
}

TEST(LectoresFormulario, EstructuraAusenteOTextoDaSinSeccionesOLaBase)
{
    // A valid structure serialized to text. Its section must not appear in either result, which
    // shows that the readers do not parse a string found in "estructura".
    const std::string dentro = json{{"secciones", json::array({json{{"id", "s"}}})}}.dump();
    // Four ways of having no sections: key missing, text in place of the object, "secciones" that
    // is not a list, and an empty list. The published reader returns a form with none, while the
    // builder fills in one section with one text field so there is something to edit.
    for (const json& fila :
         {json{{"id", "f1"}, {"nombre", "Uno"}},
          json{{"id", "f1"}, {"nombre", "Uno"}, {"estructura", dentro}},
          json{{"id", "f1"}, {"nombre", "Uno"}, {"estructura", {{"secciones", "x"}}}},
          json{{"id", "f1"}, {"nombre", "Uno"}, {"estructura", {{"secciones", json::array()}}}}}) {
        const auto publicado = LectorFormularioPublicado::formularioFromRow(fila);
        ASSERT_TRUE(publicado);
        EXPECT_TRUE(publicado->secciones.isEmpty()) << fila.dump();
        const auto constructor = SistemaDeEnviosFormato::_formularioFromRow(fila);
        ASSERT_TRUE(constructor);
        ASSERT_EQ(constructor->secciones.size(), 1);
        const auto& s = constructor->secciones[0];
        // The base ids derive from the row id, not from the clock: "f1" gives
        // "seccion_f1_principal" and "campo_f1_texto". Reading the same row again therefore gives
        // the same ids.
        EXPECT_EQ(s.id, u"seccion_f1_principal"_s);
        EXPECT_EQ(s.titulo, u"Nueva sección"_s);
        ASSERT_EQ(s.elementos.size(), 1);
        EXPECT_EQ(s.elementos[0].id, u"campo_f1_texto"_s);
        EXPECT_EQ(s.elementos[0].tipo, ElementoTipo::texto);
        EXPECT_TRUE(s.elementos[0].obligatorio);
        EXPECT_EQ(constructor->pdfEstilo, PdfEstiloConfig{});
    }
}

TEST(LectoresFormulario, ValoresPorDefectoDeCadaLector)
{
    // The row lacks "id" and "nombre", and both the section list and the element list contain an
    // entry that is not an object (7 and "x"). Such entries are not skipped: they count as empty
    // objects, which is why both readers return three sections and three elements.
    const json fila = {
        {"estructura",
         {{"secciones",
           json::array({json::object(), 7,
                        json{{"elementos", json::array({
                                               json{{"tipo", "firma"}},
                                               "x",
                                               json{{"tipo", "Firma"}, {"rellena_por", "Receptor"}},
                                           })}}})}}}};
    const auto p = LectorFormularioPublicado::formularioFromRow(fila);
    ASSERT_TRUE(p);
    // Qt treats a null QString and an empty one as equal, so this accepts either. The published
    // reader invents no id, in contrast with the builder below.
    EXPECT_EQ(p->id, QString());
    EXPECT_EQ(p->nombre, u"Formulario sin nombre"_s);
    ASSERT_EQ(p->secciones.size(), 3);
    // The section read from 7 equals the one read from an empty object.
    EXPECT_EQ(p->secciones[1], LectorFormularioPublicado::seccionFromJson(json::object()));
    EXPECT_EQ(p->secciones[0].titulo, u"Sección"_s);
    EXPECT_FALSE(p->secciones[0].colorCabecera);
    const auto& pe = p->secciones[2].elementos;
    ASSERT_EQ(pe.size(), 3);
    EXPECT_EQ(pe[0].tipo, u"firma"_s);
    EXPECT_EQ(pe[0].etiqueta, u"Campo"_s);
    EXPECT_EQ(pe[0].rellenaPor, u"emisor"_s);
    EXPECT_EQ(pe[0].fondoBloque, 0xFFFFF3CCu);
    EXPECT_EQ(pe[1].tipo, u"texto"_s);
    // The published reader keeps type and filler as the stored text, so "Firma" and "Receptor"
    // come through with their capitals. The builder turns them into enum values and falls back to
    // texto and emisor when the name does not match exactly.
    EXPECT_EQ(pe[2].tipo, u"Firma"_s);
    EXPECT_EQ(pe[2].rellenaPor, u"Receptor"_s);

    const auto b = SistemaDeEnviosFormato::_formularioFromRow(fila);
    ASSERT_TRUE(b);
    // Without a stored id the builder generates one from a prefix, so just the start can be
    // checked.
    EXPECT_TRUE(b->id.startsWith(u"formulario_"_s));
    EXPECT_EQ(b->nombre, u"Sin nombre"_s);
    ASSERT_EQ(b->secciones.size(), 3);
    EXPECT_TRUE(b->secciones[0].id.startsWith(u"seccion_"_s));
    EXPECT_NE(b->secciones[0].id, b->secciones[1].id);
    EXPECT_EQ(b->secciones[0].titulo, u"Nueva sección"_s);
    const auto& be = b->secciones[2].elementos;
    ASSERT_EQ(be.size(), 3);
    EXPECT_EQ(be[0].tipo, ElementoTipo::firma);
    // The builder's default label depends on the type that was read, whereas the published reader
    // uses "Campo" for the same element.
    EXPECT_EQ(be[0].etiqueta, u"Firma"_s);
    EXPECT_EQ(be[1].tipo, ElementoTipo::texto);
    EXPECT_EQ(be[1].etiqueta, u"Campo de texto"_s);
    EXPECT_EQ(be[2].tipo, ElementoTipo::texto);
    EXPECT_EQ(be[2].rellenaPor, RellenaPor::emisor);
    // Los ids nuevos no se repiten dentro del formulario, aunque el reloj no avance.
    QSet<QString> ids;
    // A set drops repeats, so a size of 3 means the three generated ids are distinct.
    for (const auto& e : be)
        ids.insert(e.id);
    EXPECT_EQ(ids.size(), 3);
}

TEST(LectoresFormulario, EstiloPdf)
{
    // The lambda returns the style by value, so the copy outlives the temporary form it is taken
    // from. The dereference relies on the row being an object, the case in which the reader gives
    // a result.
    const auto estilo = [](const json& pdf) {
        return SistemaDeEnviosFormato::_formularioFromRow(
                   json{{"id", "f"}, {"estructura", {{"pdf_estilo", pdf}}}})
            ->pdfEstilo;
    };
    EXPECT_EQ(estilo(json("no")), PdfEstiloConfig{});
    EXPECT_EQ(estilo(json::object()), PdfEstiloConfig{});
    // For colours, null and unreadable text are not the same. The null "color_seccion" keeps that
    // field's own default, 0xFFBE2918, while the empty "color_cabecera" goes through the colour
    // rule and gets its fallback, 0xFFFFF3CC. For texts, the number 5 becomes "5" and null becomes
    // empty.
    const auto vacio = estilo(json{{"color_cabecera", ""},
                                   {"color_seccion", nullptr},
                                   {"subtitulo", 5},
                                   {"nombre_empresa", nullptr},
                                   {"texto_pie", "Pie"},
                                   {"logo_path", "a/b.png"}});
    EXPECT_EQ(vacio.colorCabecera, 0xFFFFF3CCu);
    EXPECT_EQ(vacio.colorSeccion, 0xFFBE2918u);
    EXPECT_EQ(vacio.subtitulo, u"5"_s);
    EXPECT_EQ(vacio.nombreEmpresa, QString());
    EXPECT_EQ(vacio.textoPie, u"Pie"_s);
    EXPECT_EQ(vacio.logoPath, u"a/b.png"_s);
}

TEST(LectoresFormulario, TiposYRellenaPorPorNombreExacto)
{
    // Walks the whole table, so a new type is checked for reading back from its stored name
    // without touching this test.
    for (const auto& f : tiposElemento()) {
        const json v(f.nombreGuardado);
        EXPECT_EQ(tipoDesdeJson(&v), f.tipo) << f.nombreGuardado;
    }
    // A different capital, an extra letter or a non-text value all end in texto; nothing is
    // matched approximately.
    for (const json& v : {json("Firma"), json("firmas"), json(3), json(nullptr)})
        EXPECT_EQ(tipoDesdeJson(&v), ElementoTipo::texto) << v.dump();
    const json receptor("receptor");
    EXPECT_EQ(rellenaPorDesdeJson(&receptor), RellenaPor::receptor);
    for (const json& v : {json("Receptor"), json("emisor"), json(1)})
        EXPECT_EQ(rellenaPorDesdeJson(&v), RellenaPor::emisor);
    EXPECT_EQ(rellenaPorDesdeJson(nullptr), RellenaPor::emisor);
}

// --- Ids ---

struct CasoId
{
    const char* nombre;
    QString texto;
    QString esperado;
};

class NormalizarId : public testing::TestWithParam<CasoId>
{
};

TEST_P(NormalizarId, DaPalabrasEnMinusculaUnidasPorGuionBajo)
{
    EXPECT_EQ(normalizarId(GetParam().texto), GetParam().esperado);
}

// The first row is trimmed, lowercased, loses its accents and has each gap turned into one
// underscore: "garantia_nandu_2". Runs of symbols collapse, so "a--/b  c" gives "a_b_c". The ü is
// not among the replaced letters and counts as a symbol, hence "ping_ino". When nothing is left,
// the result is "formulario".
INSTANTIATE_TEST_SUITE_P(
    Tabla, NormalizarId,
    testing::Values(CasoId{"TildesEnieYBlancos", u"  Garantía Ñandú 2 "_s, u"garantia_nandu_2"_s},
                    CasoId{"SoloPuntuacion", u"¡¿?!. -"_s, u"formulario"_s},
                    CasoId{"Vacio", QString(), u"formulario"_s},
                    CasoId{"RachasDeSimbolos", u"a--/b  c"_s, u"a_b_c"_s},
                    CasoId{"DieresisNoSeCambia", u"pingüino"_s, u"ping_ino"_s},
                    CasoId{"YaNormalizado", u"nuevo_formulario"_s, u"nuevo_formulario"_s}),
    [](const testing::TestParamInfo<CasoId>& info) { return std::string(info.param.nombre); });

TEST(IdsConstructor, IdUnicoBuscaElPrimerHueco)
{
    // Builds forms that differ in their ids; the name "x" is the same for all, so it cannot decide
    // the outcome.
    const auto con = [](std::initializer_list<const char16_t*> ids) {
        QList<FormularioBuilderData> lista;
        for (const auto* id : ids)
            lista << crearFormularioBase(QString::fromUtf16(id), u"x"_s);
        return SistemaDeEnviosFormato::_idUnico(lista);
    };
    // The plain id is tried first and numbering starts at 2. With the plain id and _3 taken the
    // answer is _2, so gaps are filled instead of counting on from the highest number.
    EXPECT_EQ(con({}), u"nuevo_formulario"_s);
    EXPECT_EQ(con({u"nuevo_formulario", u"nuevo_formulario_2"}), u"nuevo_formulario_3"_s);
    EXPECT_EQ(con({u"nuevo_formulario_2"}), u"nuevo_formulario"_s);
    EXPECT_EQ(con({u"nuevo_formulario", u"nuevo_formulario_3"}), u"nuevo_formulario_2"_s);
}

TEST(IdsConstructor, NuevoIdEsPrefijoYMicrosegundos)
{
    // Two calls in a row may fall within the same microsecond, yet the ids must still differ.
    const QString a = nuevoId(u"seccion"_s);
    const QString b = nuevoId(u"seccion"_s);
    EXPECT_NE(a, b);
    for (const QString& id : {a, b}) {
        ASSERT_TRUE(id.startsWith(u"seccion_"_s));
        bool ok = false;
        // Skips the 8 characters of "seccion_"; the rest must parse whole as a number.
        const qint64 us = id.mid(8).toLongLong(&ok);
        EXPECT_TRUE(ok);
        // Microsegundos, no milisegundos: después de 2020 en esa unidad.
        EXPECT_GT(us, qint64{1577836800} * 1000 * 1000);
    }
}

TEST(IdsConstructor, FormulariosIniciales)
{
    const auto f = formulariosIniciales();
    ASSERT_EQ(f.size(), 4);
    const QStringList ids{u"asistencia_tecnica"_s, u"garantias"_s, u"puesta_en_marcha"_s, u"repuestos"_s};
    const QStringList nombres{u"Asistencia técnica"_s, u"Garantías"_s, u"Puesta en marcha"_s, u"Repuestos"_s};
    for (int i = 0; i < 4; ++i) {
        // Comparing with a second, separate build works because the base ids come from the form
        // id; ids taken from the clock would differ between the two.
        EXPECT_EQ(f[i], crearFormularioBase(ids[i], nombres[i]));
        EXPECT_EQ(f[i].secciones[0].elementos[0].id, u"campo_"_s + ids[i] + u"_texto"_s);
    }
}

// --- Escritor ---

// Un formulario con todo lo que el formato lleva: cada tipo, los dos rellenadores, iconos, colores y nulos.
FormularioBuilderData completo()
{
    // The loop below asks for odd positions up to 9, so with ten element types the catalogue needs
    // at least ten icons.
    const auto icono = [](int i) { return IconosMaterialNombrados::iconos()[i].icono; };
    FormularioBuilderData f(
        u"revision"_s, u"Revisión anual"_s, {}, true, true,
        PdfEstiloConfig{0x80102030u, 0xFF000000u, u"Sub"_s, u"Empresa"_s, u"Pie"_s, u"l/o.png"_s});
    SeccionFormulario s1;
    s1.id = u"s1"_s;
    s1.titulo = u"Datos"_s;
    s1.descripcion = u"Del equipo"_s;
    s1.icono = icono(0);
    // Alpha is zero on purpose for the round trip: the value must come back as 0x00FF00FF, without
    // an FF added as happens to six-digit text.
    s1.colorCabecera = 0x00FF00FFu;
    int n = 0;
    // Remainders of n vary the fields across the types. Odd elements get help text and an icon,
    // multiples of 3 are required, and 1, 5 and 9 are filled in by the receptor. Each background
    // differs by n, so elements swapped or mixed up would show in a comparison.
    for (const auto& t : tiposElemento()) {
        ElementoFormulario e;
        e.id = u"e"_s + QString::number(n);
        e.tipo = t.tipo;
        // The suffix makes the label differ from the type's default, so a reader that lost it
        // could not pass by filling in the default, and it puts a non-ASCII letter through the
        // round trip.
        e.etiqueta = etiquetaInicial(t.tipo) + u" ñ"_s;
        e.ayuda = n % 2 ? u"Ayuda"_s : QString();
        e.obligatorio = n % 3 == 0;
        e.fondoBloque = 0xFF000000u + static_cast<quint32>(n);
        if (t.tipo == ElementoTipo::desplegable)
            e.opciones = {u"Sí"_s, u"No"_s};
        if (n % 2)
            e.icono = icono(n);
        e.rellenaPor = n % 4 == 1 ? RellenaPor::receptor : RellenaPor::emisor;
        s1.elementos << e;
        ++n;
    }
    // No elements, icon or header colour: it covers an empty list and absent optionals in the
    // round trip.
    SeccionFormulario s2;
    s2.id = u"s2"_s;
    s2.titulo = u"Vacía"_s;
    f.secciones = {s1, s2};
    return f;
}

TEST(EscritorFormulario, EscribeTodasLasClavesConNulos)
{
    FormularioBuilderData f = completo();
    // Cut to one element, one section and empty optionals, so the expected JSON stays short and
    // shows that absent values are written as null instead of being left out.
    f.secciones[0].elementos.resize(1);
    f.secciones[0].elementos[0].icono.reset();
    f.secciones[0].colorCabecera.reset();
    f.secciones[0].icono.reset();
    f.secciones.resize(1);
    const json esperado = json::parse(R"({"version":1,
        "pdf_estilo":{"color_cabecera":2148540464,"color_seccion":4278190080,"subtitulo":"Sub",
                      "nombre_empresa":"Empresa","texto_pie":"Pie","logo_path":"l/o.png"},
        "secciones":[{"id":"s1","titulo":"Datos","descripcion":"Del equipo","icono":null,"color_cabecera":null,
            "elementos":[{"id":"e0","tipo":"texto","etiqueta":"Campo de texto ñ","ayuda":"","obligatorio":true,
                          "fondo_bloque":4278190080,"opciones":[],"icono":null,"rellena_por":"emisor"}]}]})");
    const json escrito = SistemaDeEnviosFormato::_toJson(f);
    // Comparing the dumps fixes the key order as well as the values, since ordered_json keeps
    // insertion order. The colour 0x80102030 has its top bit set and must come out as 2148540464,
    // not as a negative number.
    EXPECT_EQ(escrito.dump(), esperado.dump());
    // Integers matter because the colour rule rejects reals: a colour written as one would be read
    // back as the default.
    EXPECT_TRUE(escrito["pdf_estilo"]["color_cabecera"].is_number_integer());
}

TEST(EscritorFormulario, IdaYVueltaPorElConstructorIgualComoJson)
{
    const FormularioBuilderData f = completo();
    const json escrito = SistemaDeEnviosFormato::_toJson(f);
    // Id, name and the two flags live in the row and not in "estructura", so they are supplied
    // here and must match completo() for the equality below to hold.
    json fila = {{"id", "revision"},
                 {"nombre", "Revisión anual"},
                 {"generar_pdf_al_enviar", true},
                 {"flujo_colaborativo", true},
                 {"estructura", escrito}};
    const auto leido = SistemaDeEnviosFormato::_formularioFromRow(fila);
    ASSERT_TRUE(leido);
    EXPECT_EQ(*leido, f);
    // Writing what was read must reproduce the same text, so opening and saving a form leaves its
    // structure unchanged.
    EXPECT_EQ(SistemaDeEnviosFormato::_toJson(*leido).dump(), escrito.dump());
    // El JSON pasa por texto (como llega del backend) sin perder los enteros.
    fila["estructura"] = json::parse(escrito.dump());
    EXPECT_EQ(SistemaDeEnviosFormato::_toJson(*SistemaDeEnviosFormato::_formularioFromRow(fila)).dump(),
              escrito.dump());
}

TEST(EscritorFormulario, ElLectorPublicadoLeeLoMismo)
{
    const FormularioBuilderData f = completo();
    const json fila = {{"id", "revision"},
                       {"nombre", "Revisión anual"},
                       {"generar_pdf_al_enviar", true},
                       {"flujo_colaborativo", true},
                       {"estructura", SistemaDeEnviosFormato::_toJson(f)}};
    // Field by field, because the two readers return different types. The sizes are asserted
    // before indexing, so a missing section or element stops the test instead of reading out of
    // range.
    const auto p = LectorFormularioPublicado::formularioFromRow(fila);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->id, f.id);
    EXPECT_EQ(p->nombre, f.nombre);
    EXPECT_TRUE(p->generarPdfAlEnviar);
    EXPECT_TRUE(p->flujoColaborativo);
    ASSERT_EQ(p->secciones.size(), f.secciones.size());
    for (int i = 0; i < f.secciones.size(); ++i) {
        const auto& ps = p->secciones[i];
        const auto& bs = f.secciones[i];
        EXPECT_EQ(ps.id, bs.id);
        EXPECT_EQ(ps.titulo, bs.titulo);
        EXPECT_EQ(ps.descripcion, bs.descripcion);
        // Both sides are optionals, so this also requires them to be empty at the same time, as in
        // the second section.
        EXPECT_EQ(ps.icono, bs.icono);
        EXPECT_EQ(ps.colorCabecera, bs.colorCabecera);
        ASSERT_EQ(ps.elementos.size(), bs.elementos.size());
        for (int j = 0; j < bs.elementos.size(); ++j) {
            const auto& pe = ps.elementos[j];
            const auto& be = bs.elementos[j];
            EXPECT_EQ(pe.id, be.id);
            // The published side holds text, so the builder's enum is converted to its stored name
            // before comparing.
            EXPECT_EQ(pe.tipo, nombreGuardadoTipo(be.tipo));
            EXPECT_EQ(pe.etiqueta, be.etiqueta);
            EXPECT_EQ(pe.ayuda, be.ayuda);
            EXPECT_EQ(pe.obligatorio, be.obligatorio);
            EXPECT_EQ(pe.fondoBloque, be.fondoBloque);
            // These agree because the options in completo() have no outer blanks or empty entries,
            // which the published reader would remove.
            EXPECT_EQ(pe.opciones, be.opciones);
            EXPECT_EQ(pe.icono, be.icono);
            EXPECT_EQ(pe.rellenaPor, be.rellenaPor == RellenaPor::receptor ? u"receptor"_s : u"emisor"_s);
        }
    }
}

TEST(TiposElemento, TablaDeLosDiez)
{
    // Adding a type breaks this count on purpose-built data too: completo() walks the same table
    // and uses the position as an icon index.
    ASSERT_EQ(tiposElemento().size(), 10u);
    EXPECT_EQ(nombreTipo(ElementoTipo::switchCampo), u"Sí / No"_s);
    EXPECT_EQ(etiquetaInicial(ElementoTipo::desplegable), u"Menú desplegable"_s);
    EXPECT_EQ(descripcionTipo(ElementoTipo::firma), u"Canvas para firma a mano alzada"_s);
    // The stored name is what goes into the JSON, separate from the visible name, such as "Sí /
    // No" for switchCampo. Changing a stored name would make forms already saved with it read as
    // texto in the builder.
    EXPECT_EQ(nombreGuardadoTipo(ElementoTipo::bloqueInformativo), u"bloqueInformativo"_s);
}

} // namespace FormatoFormularioPrueba
