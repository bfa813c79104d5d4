// Catálogo integrado: orden, miembros con sus estados y puertos, búsqueda por id en el registro y
// grupos del selector.

#include "Diagrama/Iconos/CatalogoIconos.h"
#include "Diagrama/Iconos/IconosSalas.h"
#include "Diagrama/Iconos/JsonIcono.h"
#include "Diagrama/Iconos/RegistroIconos.h"

#include <QSet>
#include <QStringList>

#include "NombreCaso.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace CatalogoIconosTest {

// Estados como "id:nombre:valor:a" (a = activa; valor vacío = ninguno; min-max para rangos).
std::string estados(const DefinicionIcono& d)
{
    // Joining with "; " keeps catalogue order, so one string comparison checks the ids, names,
    // numbers, active flags and order of a definition's states at once.
    QStringList partes;
    for (const auto& v : d.variantes()) {
        // Stays empty when the state has neither value nor limits. An exact value hides any range,
        // and a one-sided range keeps its hyphen: a maximum of 30 alone gives "-30" and a minimum
        // of 65 alone gives "65-". In the table "-30" therefore means "up to 30", not a negative
        // value.
        QString numero;
        if (v.valor)
            numero = QString::number(*v.valor);
        else if (v.minimo || v.maximo)
            numero = (v.minimo ? QString::number(*v.minimo) : QString()) + u'-' +
                     (v.maximo ? QString::number(*v.maximo) : QString());
        // The colon before the number is written even when the number is empty, so an active state
        // without one reads "reconocida:Reconocida::a" and an inactive one ends in a bare colon,
        // "silenciada:Silenciada:".
        partes.append(v.id + u':' + v.nombre + u':' + numero + (v.activa ? u":a"_s : QString()));
    }
    return partes.join(u"; "_s).toStdString();
}

std::string puertos(const DefinicionIcono& d)
{
    // One group of five numbers for each port: position x and y, direction x and y, and width. The
    // default number format drops trailing zeros, so expected texts must say "6" and "17.5", not
    // "6.0". A definition without ports gives an empty string.
    QStringList partes;
    for (const auto& p : d.puertos())
        partes.append(u"%1 %2 %3 %4 %5"_s.arg(p.posicion.x())
                          .arg(p.posicion.y())
                          .arg(p.direccion.x())
                          .arg(p.direccion.y())
                          .arg(p.ancho));
    return partes.join(u"; "_s).toStdString();
}

// One row of the table below. Not all positions have a row (14, 18 and 19 are skipped, for
// instance); OrdenCompleto checks the id at each position.
struct CasoMiembro
{
    int posicion; // 1 = primero
    const char* id;
    const char* nombre;
    // Must match the output of estados() to the character, with the states in the order of the
    // definition.
    std::string estados;
    // Same format as puertos(); "" asserts that the icon has no ports.
    std::string puertos;
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of CasoMiembro. With it a failing case is reported by its id rather than by a dump of the
// struct.
void PrintTo(const CasoMiembro& c, std::ostream* os)
{
    *os << c.id;
}

class Miembro : public ::testing::TestWithParam<CasoMiembro>
{
};

TEST_P(Miembro, TieneSuPosicionEstadosYPuertos)
{
    const auto& c = GetParam();
    const auto& lista = iconosIntegrados();
    // Stops the case before the list is indexed past its end. Positions start at 1, so the last
    // icon, 63, is read from index 62.
    ASSERT_GE(lista.size(), c.posicion);
    const auto& d = *lista[c.posicion - 1];
    // These are EXPECT checks so that one run shows every field that differs, not just the first.
    EXPECT_EQ(d.id().toStdString(), c.id);
    EXPECT_EQ(d.nombre().toStdString(), c.nombre);
    EXPECT_EQ(estados(d), c.estados);
    EXPECT_EQ(puertos(d), c.puertos);
}

// Adding an icon in the middle of the catalogue shifts the position of each row after it. The last
// argument generates the case names, which googletest requires to be unique within the suite and
// free of spaces and punctuation other than underscores.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Miembro,
    ::testing::Values(
        CasoMiembro{1, "alarma", "Alarma",
                    "off:Sin alarma:0; on:En alarma:1:a; reconocida:Reconocida::a; aviso:Aviso::a; "
                    "silenciada:Silenciada:; sin_comunicacion:Sin comunicación:",
                    ""},
        CasoMiembro{2, "bomba", "Bomba", "off:Parada:0; on:En marcha:1:a", "77 6 0 -1 14; 77 94 0 1 14"},
        CasoMiembro{3, "encendido", "Encendido", "off:Apagado:0; on:Encendido:1:a", ""},
        CasoMiembro{4, "modo", "Modo",
                    "calor:Calor:1:a; calor_off:Calor apagado:5; frio:Frío:2:a; frio_off:Frío apagado:6; "
                    "auto:Automático:3:a; manual:Manual:4:a",
                    ""},
        CasoMiembro{5, "calor", "Calor", "off:Apagado:0; on:Calentando:1:a", ""},
        CasoMiembro{6, "compresor", "Compresor", "off:Parado:0; on:En marcha:1:a", ""},
        CasoMiembro{7, "etiqueta", "Etiqueta ON/OFF", "off:OFF:0; on:ON:1:a", ""},
        CasoMiembro{8, "frio", "Frío", "off:Apagado:0; on:Enfriando:1:a", ""},
        CasoMiembro{9, "modo_auto", "Modo auto / manual", "auto:Automático:1:a; manual:Manual:0:a", ""},
        CasoMiembro{10, "presion", "Presión", "normal:Manómetro::a; baja:Baja::a; alta:Alta::a", ""},
        CasoMiembro{11, "reset", "Reset", "reset:Reset::a; inactivo:Inactivo:", ""},
        CasoMiembro{12, "temperatura", "Temperatura",
                    "normal:Termómetro::a; fria:Fría::a; caliente:Caliente::a", ""},
        CasoMiembro{13, "valvula", "Válvula", "cerrada:Cerrada:0; abierta:Abierta:1:a",
                    "0 63 -1 0 22; 100 63 1 0 22"},
        CasoMiembro{15, "ventilador", "Ventilador",
                    "off:Parado:0; lento:Lento:1:a; medio:Medio:2:a; rapido:Rápido:3:a; auto:Automático:4:a; "
                    "silencioso:Silencioso:5:a",
                    ""},
        CasoMiembro{16, "humedad", "Humedad", "seca:Seca:-30:a; normal:Normal:30-65:a; humeda:Húmeda:65-:a",
                    ""},
        CasoMiembro{
            17, "deposito", "Nivel de depósito",
            "vacio:Vacío:-10:a; bajo:Bajo:10-35:a; medio:Medio:35-65:a; alto:Alto:65-90:a; lleno:Lleno:90-:a",
            "10 17.5 -1 0 7; 90 83.5 1 0 7"},
        CasoMiembro{20, "bomba_calor", "Bomba de calor", "off:Parada:0; frio:Frío:1:a; calor:Calor:2:a", ""},
        CasoMiembro{21, "volver", "Volver", "normal:Volver::a", ""},
        CasoMiembro{22, "siguiente", "Siguiente", "normal:Siguiente::a", ""},
        CasoMiembro{28, "pulsar", "Pulsar", "pulsar:Pulsando:1:a; quieto:Quieto:0", ""},
        CasoMiembro{29, "filtro", "Filtro", "limpio:Limpio:0:a; sucio:Sucio:1:a; obstruido:Obstruido:2:a",
                    ""},
        CasoMiembro{31, "valvula_3v", "Válvula 3 vías",
                    "a:Paso A:0:a; b:Paso B:1:a; mezcla:Mezcla:2:a; cerrada:Cerrada:3",
                    "0 63 -1 0 22; 100 63 1 0 22; 50 100 0 1 22"},
        CasoMiembro{35, "sala", "Sala", "normal:Normal:0; uso:En uso:1:a; alarma:Alarma:2", ""},
        CasoMiembro{55, "sala_descanso", "Sala de descanso",
                    "normal:Normal:0; uso:En uso:1:a; alarma:Alarma:2", ""},
        CasoMiembro{56, "consigna_temperatura", "Consigna de temperatura",
                    "en_consigna:En consigna::a; calentando:Calentando::a; enfriando:Enfriando::a", ""},
        CasoMiembro{58, "plano_cubierta", "Plano de cubierta", "off:Apagado:0; on:Encendido:1:a", ""},
        CasoMiembro{60, "ojo", "Ojo", "cerrado:Cerrado:0; observando:Observando:1:a; alerta:Alerta:2", ""},
        CasoMiembro{61, "wifi", "Wifi",
                    "sin_senal:Sin señal:0; debil:Débil:1; media:Media:2; buena:Buena:3:a", ""},
        CasoMiembro{62, "red", "Red", "desconectada:Desconectada:0; conectada:Conectada:1:a; error:Error:2",
                    ""},
        CasoMiembro{63, "manual", "Manual", "normal:Manual::a; esquema:Esquema eléctrico:", ""}),
    NombreCaso());

// Keeps list order and repeated ids, which lets the tests below compare order as well as content.
QStringList ids(const QList<PunteroIcono>& lista)
{
    QStringList r;
    for (const auto& d : lista)
        r.append(d->id());
    return r;
}

TEST(CatalogoIconos, OrdenCompleto)
{
    // Adjacent literals are joined before the split, so each piece but the last needs its trailing
    // space: without it "reset" and "temperatura" would become one id. A space after "manual"
    // would add an empty entry at the end.
    const QStringList esperado =
        u"alarma bomba encendido modo calor compresor etiqueta frio modo_auto presion reset "
        u"temperatura valvula ventilacion ventilador humedad deposito consumo bombilla "
        u"bomba_calor volver siguiente casa menu info ajustes resistencia pulsar filtro "
        u"caudalimetro valvula_3v candado grafica tecnico sala sala_oficina sala_habitacion "
        u"sala_cocina sala_almacen sala_camara sala_maquinas sala_servidores sala_exterior "
        u"sala_cubierta sala_terraza sala_parking sala_tac sala_resonancia sala_rayos "
        u"sala_quirofano sala_uci sala_laboratorio sala_recepcion sala_espera sala_descanso "
        u"consigna_temperatura consigna_humedad plano_cubierta plano_planta ojo wifi red "
        u"manual"_s.split(u' ');
    EXPECT_EQ(ids(iconosIntegrados()), esperado);
    // A set drops duplicates, so a size of 63 shows that no id is repeated, which the comparison
    // above would not reveal if the expected list repeated it too.
    EXPECT_EQ(QSet<QString>(esperado.begin(), esperado.end()).size(), 63);
}

TEST(CatalogoIconos, SeConstruyeUnaVez)
{
    const auto& a = iconosIntegrados();
    const auto& b = iconosIntegrados();
    // The same address means that the call returns a reference to one lasting list, not a new list
    // each time; the next check shows that its definitions are kept too.
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.first().get(), b.first().get());
}

TEST(CatalogoIconos, GruposYTintas)
{
    for (const auto& d : iconosIntegrados()) {
        const bool navegacion = d->id() == u"casa"_s || d->id() == u"volver"_s || d->id() == u"siguiente"_s;
        // The explicit optional gives both branches of the conditional a common type. Only these
        // three icons carry a tint, and the check works both ways: a tint added to any other icon
        // fails here.
        EXPECT_EQ(d->tinta(), navegacion ? std::optional<QRgb>(0xFF2B2F36) : std::nullopt)
            << d->id().toStdString();
        const bool conPuertos =
            QStringList{u"bomba"_s, u"valvula"_s, u"valvula_3v"_s, u"deposito"_s}.contains(d->id());
        // Compares two booleans, so it fails when one of the four piping icons loses its ports and
        // also when any other icon gains some.
        EXPECT_EQ(!d->puertos().isEmpty(), conPuertos) << d->id().toStdString();
    }
    const auto salas = iconosSalas();
    // Has to be an ASSERT, because first(), last() and the loop below rely on the 21 entries.
    ASSERT_EQ(salas.size(), 21);
    EXPECT_EQ(salas.first()->id(), u"sala"_s);
    EXPECT_EQ(salas.last()->id(), u"sala_descanso"_s);
    // Indexes 0 to 11 are the twelve general rooms and 12 to 20 the nine hospital ones, the same
    // 12 and 9 that the selector test expects.
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(salas[i]->grupo(), i < 12 ? u"Salas"_s : u"Salas de hospital"_s) << i;
    // Index 58 is position 59, plano_planta. The icon at index 0, alarma, has no group of its own;
    // the selector lists such icons under "General".
    EXPECT_EQ(iconosIntegrados()[58]->grupo(), u"Planos"_s);
    EXPECT_FALSE(iconosIntegrados()[0]->grupo());
}

// Solo los dos dibujos del manual (lectura y esquema) tienen capas distintas y se funden entre sí.
TEST(CatalogoIconos, EstadosConLasMismasCapasSalvoElManual)
{
    for (const auto& d : iconosIntegrados()) {
        if (d->id() == u"manual"_s)
            continue;
        const auto& primera = d->variantes().first();
        for (const auto& v : d->variantes()) {
            // The sizes must match before the loop indexes both lists with the same i. Only the
            // top level is compared; the children of groups are not visited.
            ASSERT_EQ(v.capas.size(), primera.capas.size()) << d->id().toStdString();
            for (qsizetype i = 0; i < v.capas.size(); ++i)
                EXPECT_EQ(v.capas[i]->tipo(), primera.capas[i]->tipo());
        }
    }
    const auto& manual = iconosIntegrados().last();
    ASSERT_EQ(manual->id(), u"manual"_s);
    // Different layer counts, 15 for reading and 25 for the diagram, are what sets this icon apart
    // from the rest and why the loop skips it.
    EXPECT_EQ(manual->variantes()[0].capas.size(), 15);
    EXPECT_EQ(manual->variantes()[1].capas.size(), 25);
}

TEST(CatalogoIconos, DosConstruccionesDanDefinicionesIguales)
{
    const auto a = iconosSalas();
    const auto b = iconosSalas();
    for (int i = 0; i < a.size(); ++i) {
        // Both lists are alive at the same time, so equal addresses could only mean shared
        // objects, and then comparing the texts would prove nothing.
        EXPECT_NE(a[i].get(), b[i].get());
        EXPECT_EQ(textoNormalizado(*a[i]), textoNormalizado(*b[i]));
    }
}

TEST(CatalogoIconos, LosOcultosSeEncuentranPorIdPeroNoSeOfrecen)
{
    for (const auto* id : {"calor", "frio", "modo_auto"}) {
        const auto d = definicionIcono(QString::fromUtf8(id));
        // An unknown id gives an empty pointer, so this must stop the test before d is
        // dereferenced.
        ASSERT_TRUE(d) << id;
        EXPECT_EQ(d->id(), QString::fromUtf8(id));
        EXPECT_TRUE(ids(catalogoIconos()).contains(QString::fromUtf8(id)));
        EXPECT_FALSE(ids(iconosSeleccionables()).contains(QString::fromUtf8(id)));
        for (const auto& [grupo, iconos] : iconosPorGrupo())
            EXPECT_FALSE(ids(iconos).contains(QString::fromUtf8(id))) << grupo.toStdString();
    }
    EXPECT_FALSE(definicionIcono(u"no_existe"_s));
    EXPECT_FALSE(definicionIcono(std::nullopt));
    // Sin cambios en el registro, la misma consulta da el mismo objeto.
    EXPECT_EQ(definicionIcono(u"bomba"_s).get(), definicionIcono(u"bomba"_s).get());
    // Index 1 is position 2, bomba. The lookup hands out the built-in object itself, not a copy.
    EXPECT_EQ(definicionIcono(u"bomba"_s).get(), iconosIntegrados()[1].get());
}

TEST(CatalogoIconos, GruposDelSelectorConLosIntegrados)
{
    const auto grupos = iconosPorGrupo();
    ASSERT_EQ(grupos.size(), 4);
    EXPECT_EQ(grupos[0].first, u"General"_s);
    EXPECT_EQ(grupos[1].first, u"Salas"_s);
    EXPECT_EQ(grupos[2].first, u"Salas de hospital"_s);
    EXPECT_EQ(grupos[3].first, u"Planos"_s);
    EXPECT_EQ(grupos[1].second.size(), 12);
    EXPECT_EQ(grupos[2].second.size(), 9);
    const auto general = ids(grupos[0].second);
    // 63 icons less 21 rooms, 2 plans and the 3 hidden ones leaves 37. A new icon without a group
    // changes both this sum and the tail checked below.
    EXPECT_EQ(general.size(), 63 - 21 - 2 - 3);
    // Las consignas siguen a tecnico, y ojo, wifi, red y manual a ellas.
    EXPECT_EQ(general.mid(general.indexOf(u"tecnico"_s)),
              (QStringList{u"tecnico"_s, u"consigna_temperatura"_s, u"consigna_humedad"_s, u"ojo"_s,
                           u"wifi"_s, u"red"_s, u"manual"_s}));
}

PunteroIcono icono(const QString& id, std::optional<QString> grupo)
{
    // The id doubles as the name, and the single state has no layers or numbers, since grouping is
    // all these cases look at.
    return std::make_shared<const DefinicionIcono>(
        id, id, QList<VarianteIcono>{VarianteIcono{u"a"_s, u"a"_s, {}, {}, {}, {}, false}}, std::move(grupo));
}

struct CasoGrupos
{
    const char* nombre;
    QList<PunteroIcono> catalogo;
    std::string grupos; // "Grupo: id id | Grupo: id"
};

void PrintTo(const CasoGrupos& c, std::ostream* os)
{
    *os << c.nombre;
}

class Grupos : public ::testing::TestWithParam<CasoGrupos>
{
};

TEST_P(Grupos, GeneralPrimeroSoloSiTieneIconos)
{
    QStringList partes;
    for (const auto& [grupo, iconos] : iconosPorGrupo(GetParam().catalogo))
        partes.append(grupo + u": "_s + ids(iconos).join(u' '));
    // With an empty catalogue there are no parts, so the join gives "" and the "vacio" case passes
    // without a special branch.
    EXPECT_EQ(partes.join(u" | "_s).toStdString(), GetParam().grupos);
}

// Groups appear in the order of their first icon, not alphabetically: a opens B, b opens A and c
// joins B, giving "B: a c | A: b". "General" is the exception and goes first even when its icon
// comes last. An explicit "General" and no group at all end up together. Hidden icons are dropped
// before grouping, so calor does not leave an empty X behind.
INSTANTIATE_TEST_SUITE_P(
    Casos, Grupos,
    ::testing::Values(CasoGrupos{"todos_con_grupo",
                                 {icono(u"a"_s, u"B"_s), icono(u"b"_s, u"A"_s), icono(u"c"_s, u"B"_s)},
                                 "B: a c | A: b"},
                      CasoGrupos{"general_al_final_va_primero",
                                 {icono(u"a"_s, u"B"_s), icono(u"b"_s, std::nullopt)},
                                 "General: b | B: a"},
                      CasoGrupos{"general_con_nombre",
                                 {icono(u"a"_s, u"B"_s), icono(u"b"_s, u"General"_s), icono(u"c"_s, {})},
                                 "General: b c | B: a"},
                      CasoGrupos{"ocultos_no_hacen_grupo",
                                 {icono(u"calor"_s, u"X"_s), icono(u"frio"_s, {}), icono(u"a"_s, u"B"_s)},
                                 "B: a"},
                      CasoGrupos{"vacio", {}, ""}),
    NombreCaso());

} // namespace CatalogoIconosTest
