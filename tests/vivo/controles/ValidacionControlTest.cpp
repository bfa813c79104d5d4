// Lo que se comprueba antes de escribir en un equipo, como tablas de casos alrededor de cada umbral: el
// rango (justo en el límite, a un paso de él, sin rango, con un solo límite), la tolerancia con el valor
// actual, los pasos y su tope, la nota bajo el campo, la diferencia y cuándo se eligen opciones con un
// desplegable.

#include "Vivo/Controles/ValidacionControl.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace ValidacionControlTest {

using ValidacionControl::Veredicto;

// Consigna de 5 a 30 °C que ahora está a 20.
ParametroControl consigna()
{
    ParametroControl p;
    p.id = 1;
    p.nombre = u"Consigna"_s;
    p.categoria = CategoriaParametro::consigna;
    p.valor = 20;
    p.unidad = u"°C"_s;
    p.minimo = 5;
    p.maximo = 30;
    return p;
}

enum class Limites
{
    cincoATreinta,
    sinLimites,
    soloMinimoCero,
    invertidos,
};

ParametroControl conLimites(Limites l)
{
    ParametroControl p = consigna();
    switch (l) {
    case Limites::cincoATreinta:
        break;
    case Limites::sinLimites:
        p.minimo.reset();
        p.maximo.reset();
        break;
    case Limites::soloMinimoCero:
        p.minimo = 0;
        p.maximo.reset();
        break;
    case Limites::invertidos:
        p.minimo = 30;
        p.maximo = 5;
        break;
    }
    return p;
}

// ─── Comprobación al aplicar ────────────────────────────────────────────────────────────────────

struct CasoComprobacion
{
    const char* nombre;
    Limites limites;
    bool deOpciones;
    std::optional<double> valor;
    Veredicto veredicto;
    const char* mensaje;
};

const CasoComprobacion casosComprobacion[] = {
    {"SinNumero", Limites::cincoATreinta, false, std::nullopt, Veredicto::sinValor,
     "Escribe un número válido"},
    {"SinOpcion", Limites::cincoATreinta, true, std::nullopt, Veredicto::sinValor, "Elige una opción"},
    {"JustoEnElMinimo", Limites::cincoATreinta, false, 5, Veredicto::valido, ""},
    {"BajoElMinimo", Limites::cincoATreinta, false, 4.99, Veredicto::fueraDeRango,
     "Fuera de rango. Rango permitido: 5.0 – 30.0 °C"},
    {"JustoEnElMaximo", Limites::cincoATreinta, false, 30, Veredicto::valido, ""},
    {"SobreElMaximo", Limites::cincoATreinta, false, 30.01, Veredicto::fueraDeRango,
     "Fuera de rango. Rango permitido: 5.0 – 30.0 °C"},
    {"OpcionFueraDeRango", Limites::cincoATreinta, true, 31, Veredicto::fueraDeRango,
     "Fuera de rango. Rango permitido: 5.0 – 30.0 °C"},
    // El mismo valor (a menos de una milésima) no se escribe ni se dice nada.
    {"IgualAlActual", Limites::cincoATreinta, false, 20, Veredicto::igualAlActual, ""},
    {"DentroDeLaTolerancia", Limites::cincoATreinta, false, 20.0009, Veredicto::igualAlActual, ""},
    {"FueraDeLaTolerancia", Limites::cincoATreinta, false, 19.9989, Veredicto::valido, ""},
    {"SinLimitesValeTodo", Limites::sinLimites, false, -1000, Veredicto::valido, ""},
    {"SoloMinimoEnElLimite", Limites::soloMinimoCero, false, 0, Veredicto::valido, ""},
    {"SoloMinimoDebajo", Limites::soloMinimoCero, false, -0.5, Veredicto::fueraDeRango,
     "Fuera de rango. Sin rango declarado"},
    {"SoloMinimoSinTecho", Limites::soloMinimoCero, false, 1e6, Veredicto::valido, ""},
    // Límites que no forman un rango: no hay rango y vale todo.
    {"LimitesInvertidos", Limites::invertidos, false, 40, Veredicto::valido, ""},
};

class Comprobacion : public ::testing::TestWithParam<CasoComprobacion>
{
};

TEST_P(Comprobacion, DecideSiSeEscribeYQueSeDice)
{
    const auto& caso = GetParam();
    const ParametroControl p = conLimites(caso.limites);
    const auto r = ValidacionControl::comprobar(p, caso.deOpciones, caso.valor);
    EXPECT_EQ(r.veredicto, caso.veredicto);
    EXPECT_EQ(r.mensaje, QString::fromUtf8(caso.mensaje));
    EXPECT_EQ(r.escribe(), caso.veredicto == Veredicto::valido);
    // Lo que el panel deja aplicar es justo lo que se escribe.
    EXPECT_EQ(ValidacionControl::aplicable(p, caso.valor), r.escribe());
}

INSTANTIATE_TEST_SUITE_P(Umbrales, Comprobacion, ::testing::ValuesIn(casosComprobacion), NombreCaso());

// ─── Nota bajo el campo ─────────────────────────────────────────────────────────────────────────

struct CasoNota
{
    const char* nombre;
    Limites limites;
    bool conUnidad;
    std::optional<double> valor;
    const char* nota;
};

const CasoNota casosNota[] = {
    {"DentroConUnidad", Limites::cincoATreinta, true, 12, "Entre 5 y 30 °C"},
    {"DentroSinUnidad", Limites::cincoATreinta, false, 12, "Entre 5 y 30"},
    {"EnElMaximo", Limites::cincoATreinta, true, 30, "Entre 5 y 30 °C"},
    {"SobreElMaximo", Limites::cincoATreinta, true, 30.5, "Fuera de rango. Rango permitido: 5.0 – 30.0 °C"},
    // Sin número en el campo no se está fuera.
    {"CampoVacio", Limites::cincoATreinta, true, std::nullopt, "Entre 5 y 30 °C"},
    {"SinRango", Limites::sinLimites, true, 12, "Sin rango declarado"},
    {"SoloMinimoDebajo", Limites::soloMinimoCero, true, -1, "Fuera de rango. Sin rango declarado"},
};

class Nota : public ::testing::TestWithParam<CasoNota>
{
};

TEST_P(Nota, DiceElRangoOQueSeSale)
{
    const auto& caso = GetParam();
    ParametroControl p = conLimites(caso.limites);
    if (!caso.conUnidad)
        p.unidad.clear();
    EXPECT_EQ(ValidacionControl::notaRango(p, caso.valor), QString::fromUtf8(caso.nota));
}

INSTANTIATE_TEST_SUITE_P(Umbrales, Nota, ::testing::ValuesIn(casosNota), NombreCaso());

// ─── Pasos ──────────────────────────────────────────────────────────────────────────────────────

struct CasoPaso
{
    const char* nombre;
    Limites limites;
    std::optional<double> actual;
    const char* campo;
    double paso;
    double resultado;
    bool deshabilitado;
};

const CasoPaso casosPaso[] = {
    {"SubeDesdeElCampo", Limites::cincoATreinta, 20, "21,5", 0.5, 22, false},
    {"SeQuedaEnElMaximo", Limites::cincoATreinta, 20, "29.5", 1, 30, false},
    {"EnElMaximoNoSube", Limites::cincoATreinta, 20, "30", 0.5, 30, true},
    {"EnElMaximoSiBaja", Limites::cincoATreinta, 20, "30", -0.5, 29.5, false},
    {"EnElMinimoNoBaja", Limites::cincoATreinta, 20, "5", -1, 5, true},
    {"CercaDelMinimoSeQuedaEnEl", Limites::cincoATreinta, 20, "5.5", -1, 5, false},
    // Un valor ya fuera se trae al rango con el paso que vuelve; el que se aleja no sirve.
    {"FueraPorArribaBajaAlMaximo", Limites::cincoATreinta, 20, "40", -1, 30, false},
    {"FueraPorArribaNoSube", Limites::cincoATreinta, 20, "40", 1, 30, true},
    // Sin número en el campo, desde el actual; sin actual, desde el mínimo; sin nada, desde 0.
    {"CampoVacioDesdeElActual", Limites::cincoATreinta, 20, "", 0.5, 20.5, false},
    {"CampoSinNumeroDesdeElActual", Limites::cincoATreinta, 20, "abc", -1, 19, false},
    {"SinActualDesdeElMinimo", Limites::cincoATreinta, std::nullopt, "", 1, 6, false},
    {"SinNadaDesdeCero", Limites::sinLimites, std::nullopt, "", -1, -1, false},
    {"SinRangoNoHayTope", Limites::sinLimites, 20, "1000", 1, 1001, false},
    // Con un solo límite no hay rango: ni tope ni botón apagado.
    {"SoloMinimoSinTope", Limites::soloMinimoCero, 20, "0", -1, -1, false},
};

class Paso : public ::testing::TestWithParam<CasoPaso>
{
};

TEST_P(Paso, SumaDentroDelRangoYSeApagaEnElTope)
{
    const auto& caso = GetParam();
    ParametroControl p = conLimites(caso.limites);
    p.valor = caso.actual;
    const QString campo = QString::fromUtf8(caso.campo);
    EXPECT_DOUBLE_EQ(ValidacionControl::sumarPaso(p, campo, caso.paso), caso.resultado);
    // El botón mira el número del campo o, sin él, el actual.
    const auto referencia =
        ValidacionControl::valorEnCampo(campo) ? ValidacionControl::valorEnCampo(campo) : p.valor;
    EXPECT_EQ(ValidacionControl::pasoDeshabilitado(p, referencia, caso.paso), caso.deshabilitado);
}

INSTANTIATE_TEST_SUITE_P(Umbrales, Paso, ::testing::ValuesIn(casosPaso), NombreCaso());

TEST(ValidacionControl, EtiquetasDeLosPasosConElMenosTipografico)
{
    EXPECT_EQ(ValidacionControl::etiquetaPaso(-1), u"\u22121"_s);
    EXPECT_EQ(ValidacionControl::etiquetaPaso(-0.5), u"\u22120.5"_s);
    EXPECT_EQ(ValidacionControl::etiquetaPaso(0.5), u"+0.5"_s);
    EXPECT_EQ(ValidacionControl::etiquetaPaso(1), u"+1"_s);
}

// ─── Diferencia con el actual ───────────────────────────────────────────────────────────────────

struct CasoDiferencia
{
    const char* nombre;
    std::optional<double> actual;
    std::optional<double> propuesto;
    bool conUnidad;
    std::optional<QString> diferencia;
};

const CasoDiferencia casosDiferencia[] = {
    {"Sube", 20, 21.5, true, u"+1.5 °C"_s},
    {"Baja", 20, 18, true, u"\u22122 °C"_s},
    {"BajaSinUnidad", 20, 19.75, false, u"\u22120.25"_s},
    // Se redondea a dos decimales como el resto de textos.
    {"CentesimasRedondeadas", 20, 20.126, true, u"+0.13 °C"_s},
    {"SinActual", std::nullopt, 21, true, std::nullopt},
    {"SinPropuesto", 20, std::nullopt, true, std::nullopt},
};

class Diferencia : public ::testing::TestWithParam<CasoDiferencia>
{
};

TEST_P(Diferencia, ConSignoYUnidad)
{
    const auto& caso = GetParam();
    ParametroControl p = consigna();
    p.valor = caso.actual;
    if (!caso.conUnidad)
        p.unidad.clear();
    EXPECT_EQ(ValidacionControl::diferencia(p, caso.propuesto), caso.diferencia);
}

INSTANTIATE_TEST_SUITE_P(Casos, Diferencia, ::testing::ValuesIn(casosDiferencia), NombreCaso());

// ─── Opciones ───────────────────────────────────────────────────────────────────────────────────

struct CasoOpciones
{
    const char* nombre;
    bool configuracion;
    int opciones;
    // Letras de cada etiqueta.
    int letras;
    bool deOpciones;
    bool desplegable;
};

const CasoOpciones casosOpciones[] = {
    {"UnaOpcionEsNumero", false, 1, 4, false, false},
    {"DosOpcionesSonSegmentos", false, 2, 4, true, false},
    {"CuatroOpcionesSonSegmentos", false, 4, 4, true, false},
    {"CincoOpcionesDesplegable", false, 5, 4, true, true},
    // 36 letras entre todas caben en segmentos; 37 no.
    {"TreintaYSeisLetrasSegmentos", false, 4, 9, true, false},
    {"TreintaYSieteLetrasDesplegable", false, 1, 37, false, true},
    {"TreintaYNueveEnTresDesplegable", false, 3, 13, true, true},
    {"ConfiguracionSiempreDesplegable", true, 2, 4, true, true},
};

class Opciones : public ::testing::TestWithParam<CasoOpciones>
{
};

TEST_P(Opciones, SegmentosODesplegableSegunCuantasYCuantoOcupan)
{
    const auto& caso = GetParam();
    ParametroControl p = consigna();
    p.minimo.reset();
    p.maximo.reset();
    if (caso.configuracion)
        p.categoria = CategoriaParametro::configuracion;
    for (int i = 0; i < caso.opciones; ++i)
        p.metadatos.append({{double(i)}, QString(caso.letras, QChar(u'a' + i))});
    const auto opciones = ValidacionControl::opcionesDe(p);
    ASSERT_EQ(opciones.size(), caso.opciones);
    EXPECT_EQ(ValidacionControl::esDeOpciones(opciones), caso.deOpciones);
    EXPECT_EQ(ValidacionControl::usaDesplegable(p, opciones), caso.desplegable);
}

INSTANTIATE_TEST_SUITE_P(Umbrales, Opciones, ::testing::ValuesIn(casosOpciones), NombreCaso());

struct CasoOpcionDeRango
{
    const char* nombre;
    double valor;
    bool entra;
};

// Con rango de 5 a 30, una etiqueta cuenta como opción solo si su primer valor cabe.
const CasoOpcionDeRango casosOpcionDeRango[] = {
    {"BajoElMinimo", 4.99, false},   {"EnElMinimo", 5, true}, {"EnElMaximo", 30, true},
    {"SobreElMaximo", 30.01, false}, {"Dentro", 12.5, true},
};

class OpcionDeRango : public ::testing::TestWithParam<CasoOpcionDeRango>
{
};

TEST_P(OpcionDeRango, SoloEntraDentroDelRango)
{
    const auto& caso = GetParam();
    ParametroControl p = consigna();
    p.metadatos = {{{caso.valor, 7}, u"Opción"_s}};
    const auto opciones = ValidacionControl::opcionesDe(p);
    EXPECT_EQ(opciones.size(), caso.entra ? 1 : 0);
    EXPECT_EQ(ValidacionControl::indiceDe(opciones, caso.valor), caso.entra ? 0 : -1);
}

INSTANTIATE_TEST_SUITE_P(Umbrales, OpcionDeRango, ::testing::ValuesIn(casosOpcionDeRango), NombreCaso());

TEST(ValidacionControl, LaOpcionElegidaSeBuscaConLaToleranciaDelValor)
{
    const QList<OpcionControl> opciones{{0, u"Paro"_s}, {1, u"Marcha"_s}, {1.0005, u"Repetida"_s}};
    EXPECT_EQ(ValidacionControl::indiceDe(opciones, 1.0009), 1);
    EXPECT_EQ(ValidacionControl::indiceDe(opciones, 0.0011), -1);
    EXPECT_EQ(ValidacionControl::indiceDe(opciones, std::nullopt), -1);
    // Lo propuesto: la opción elegida con opciones, el número del campo sin ellas.
    EXPECT_EQ(ValidacionControl::valorPropuesto(true, 1, u"7"_s), 1);
    EXPECT_EQ(ValidacionControl::valorPropuesto(false, 1, u"7,5"_s), 7.5);
    EXPECT_EQ(ValidacionControl::valorPropuesto(false, 1, u"x"_s), std::nullopt);
}

} // namespace ValidacionControlTest
