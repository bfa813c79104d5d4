/*
 * Checks which data sources a diagram refers to and in what order. Each test parses JSON into a
 * Diagrama, runs a reference function over the diagram or one element, and compares the keys of
 * what comes out. A key is "control#parameter", "calc:id" or "alarmas:installation", with nothing
 * after the colon when no installation is given. The full walks keep repeats, while the lists of
 * alarms and parameters drop them. Documents are read again in each test, so no state is shared.
 */
#include "Diagrama/Formulas/ReferenciasDiagrama.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QStringList>

using namespace Qt::StringLiterals;

namespace ReferenciasDiagramaTest {

// Malformed JSON makes parse throw, so a typing mistake in a document fails the test instead of
// giving an empty diagram.
Diagrama leer(const char* texto)
{
    return Diagrama::desdeJson(nlohmann::ordered_json::parse(texto));
}

// Takes the generator by value and runs it to the end, since its references are produced one at a
// time as the loop asks for them. Only keys are kept, so differences in name or equipment go
// unnoticed in these comparisons.
QStringList claves(QCoro::Generator<const ReferenciaParametro> referencias)
{
    QStringList r;
    for (const auto& referencia : referencias)
        r.append(referencia.clave());
    return r;
}

// Dos calculados y dos pantallas con elementos de un tipo desconocido que llevan estados.
const char* const documento = R"({
  "version": 1,
  "calculados": [
    {"id": "k1", "nombre": "K1", "expresion": "a + b", "entradas": [
      {"nombre": "a", "fuente": {"controlUuid": "c1", "parametroId": 1}},
      {"nombre": "b", "fuente": {"calculadoId": "k2"}}]},
    {"id": "k2", "nombre": "K2", "expresion": "x", "entradas": [
      {"nombre": "x", "fuente": {"alarmas": true, "instalacionId": 7}}]}
  ],
  "pantallas": [
    {"id": "p1", "nombre": "Uno", "elementos": [
      {"tipo": "futuro", "id": "e1", "estados": [
        {"fuente": {"controlUuid": "c1", "parametroId": 1}, "operador": "mayor", "valor": 3},
        {"operador": "igual", "valor": 0},
        {"fuente": {"alarmas": true}, "operador": "mayor", "valor": 0}]},
      {"tipo": "futuro", "id": "e2", "estados": [
        {"fuente": {"controlUuid": "c2", "parametroId": 5}, "operador": "igual", "valor": 1},
        {"fuente": {"alarmas": true, "instalacionId": 7}, "operador": "mayor", "valor": 0}]}]},
    {"id": "p2", "nombre": "Dos", "elementos": [
      {"tipo": "futuro", "id": "e3", "estados": [
        {"fuente": {"controlUuid": "c1", "parametroId": 1}, "operador": "menor", "valor": 9},
        {"fuente": {"calculadoId": "k1"}, "operador": "mayor", "valor": 9}]}]}
  ]
})";

// The first three keys come from the calculated values: k1 gives c1#1 and calc:k2, and k2 gives
// alarmas:7. A reference to k2 is not expanded into the sources of k2. Then come the screens,
// where the state without a source adds nothing and c1#1 appears again in e1 and e3. An unknown
// element type still contributes the sources of its states.
TEST(ReferenciasDiagrama, TodasEnOrdenCalculadosYLuegoPantallasConRepetidas)
{
    const auto diagrama = leer(documento);
    EXPECT_EQ(claves(todasLasReferencias(diagrama)),
              (QStringList{u"c1#1"_s, u"calc:k2"_s, u"alarmas:7"_s, u"c1#1"_s, u"alarmas:"_s, u"c2#5"_s,
                           u"alarmas:7"_s, u"c1#1"_s, u"calc:k1"_s}));
    // Keeps just the references to a control parameter, in the same order and with their repeats;
    // calculated values and alarms drop out.
    EXPECT_EQ(claves(referenciasDelCloud(diagrama)),
              (QStringList{u"c1#1"_s, u"c1#1"_s, u"c2#5"_s, u"c1#1"_s}));
}

// The first appearance sets the position: alarmas:7 goes first because the calculated k2 mentions
// it before the screens do. Alarms of one installation and alarms without an installation are
// different entries.
TEST(ReferenciasDiagrama, AlarmasYParametrosSinRepetirEnOrdenDeAparicion)
{
    const auto diagrama = leer(documento);
    QStringList alarmas;
    for (const auto& r : referenciasDeAlarmas(diagrama))
        alarmas.append(r.clave());
    EXPECT_EQ(alarmas, (QStringList{u"alarmas:7"_s, u"alarmas:"_s}));
    // Parameters are reduced to control and number pairs. c1 with 1 appears three times in the
    // document and once here.
    const QList<std::pair<QString, qint64>> esperados{{u"c1"_s, 1}, {u"c2"_s, 5}};
    EXPECT_EQ(parametrosDeDiagrama(diagrama), esperados);
}

// e1 has three states but gives two keys, because the middle one has no source.
TEST(ReferenciasDiagrama, LasDeUnElementoSonLasFuentesDeSusEstados)
{
    const auto diagrama = leer(documento);
    EXPECT_EQ(claves(referenciasDe(diagrama.pantallas()[0].elementos()[0])),
              (QStringList{u"c1#1"_s, u"alarmas:"_s}));
}

TEST(ReferenciasDiagrama, QuienParaProntoNoRecorreElResto)
{
    const auto diagrama = leer(documento);
    // Counts the references actually handed over. The first is c1#1 and the second calc:k2, which
    // is calculated, so the loop leaves at 2 without asking for the other seven.
    int vistas = 0;
    for (const auto& referencia : todasLasReferencias(diagrama)) {
        ++vistas;
        if (referencia.esCalculado())
            break;
    }
    EXPECT_EQ(vistas, 2);
    // A diagram built by default has nothing to walk and must end at once.
    EXPECT_TRUE(claves(todasLasReferencias(Diagrama())).isEmpty());
}

// Un elemento de cada tipo con referencias propias, cada uno con un estado delante.
const char* const tipos = R"({
  "pantallas": [{"id": "p", "elementos": [
    {"tipo": "parametro", "id": "a", "calculadoId": "k", "controlUuid": "c9", "parametroId": 9, "nombre": "K",
     "estados": [{"fuente": {"controlUuid": "s", "parametroId": 1}, "operador": "igual", "valor": 0}]},
    {"tipo": "parametro", "id": "b", "controlUuid": "", "parametroId": 4},
    {"tipo": "parametro", "id": "c", "controlUuid": "c1", "parametroId": 2, "nombre": "T", "equipo": "E"},
    {"tipo": "imagen", "id": "d", "url": "x.png", "reglas": [{"operador": "igual", "valor": 1, "url": "y.png"}],
     "vinculos": [{"idSvg": "v1", "fuente": {"controlUuid": "c1", "parametroId": 3}}, {"idSvg": "v2"}]},
    {"tipo": "imagen", "id": "e", "url": "x.svg", "reglaParametro": {"controlUuid": "c1", "parametroId": 4},
     "reglas": [{"operador": "igual", "valor": 1, "url": "y.png"}],
     "vinculos": [{"idSvg": "v1", "fuente": {"calculadoId": "k"}}]},
    {"tipo": "imagen", "id": "f", "url": "x.svg", "reglaParametro": {"controlUuid": "c1", "parametroId": 5}},
    {"tipo": "modelo3d", "id": "g", "url": "m.glb",
     "puntos": [{"id": "q1", "posicion": [0, 0, 0], "fuente": {"controlUuid": "c1", "parametroId": 6}},
                {"id": "q2", "posicion": [1, 0, 0]}],
     "piezas": [{"idSvg": "pieza", "fuente": {"alarmas": true, "instalacionId": 3}}]},
    {"tipo": "texto", "id": "h", "texto": "{t} y {u}", "valores": [
      {"clave": "t", "fuente": {"controlUuid": "c1", "parametroId": 7}},
      {"clave": "u", "fuente": {"calculadoId": "k"}}]},
    {"tipo": "icono", "id": "i", "icono": {"icono": "bomba", "fuente": {"controlUuid": "c1", "parametroId": 8}}},
    {"tipo": "boton", "id": "j", "icono": {"icono": "flecha", "fuente": {"controlUuid": "c1", "parametroId": 9}}},
    {"tipo": "boton", "id": "k2", "texto": "Sin icono"}
  ]}]
})";

// Row by row, what makes a source count: in a, calculadoId wins over the control given beside it,
// and the source of its state goes first; in b, an empty control gives no reference; in f,
// reglaParametro is ignored because there are no rules to apply it to, while in e it comes before
// the links. Links, points and pieces without a source are passed over.
TEST(ReferenciasDiagrama, CadaTipoAportaLasSuyasTrasLasDeSusEstados)
{
    const auto diagrama = leer(tipos);
    QList<QStringList> porElemento;
    for (const auto& elemento : diagrama.pantallas()[0].elementos())
        porElemento.append(claves(referenciasDe(elemento)));
    // One list for each element in document order, including the empty ones, so that a reference
    // attributed to the wrong element is detected.
    const QList<QStringList> esperado{{u"s#1"_s, u"calc:k"_s},
                                      {},
                                      {u"c1#2"_s},
                                      {u"c1#3"_s},
                                      {u"c1#4"_s, u"calc:k"_s},
                                      {},
                                      {u"c1#6"_s, u"alarmas:3"_s},
                                      {u"c1#7"_s, u"calc:k"_s},
                                      {u"c1#8"_s},
                                      {u"c1#9"_s},
                                      {}};
    EXPECT_EQ(porElemento, esperado);

    // La referencia del parámetro se arma con sus campos.
    auto referencias = referenciasDe(diagrama.pantallas()[0].elementos()[2]);
    // The generator is held in a named variable because this reference points to a value that
    // belongs to it; taken from a temporary, it would dangle on the next line.
    const auto& referencia = *referencias.begin();
    // Keys leave out the name and the equipment, so they are checked here directly.
    EXPECT_EQ(referencia.nombre(), u"T"_s);
    EXPECT_EQ(referencia.equipo(), u"E"_s);
    EXPECT_FALSE(referencia.alarmas());
}

// Los tipos de la segunda parte del documento.
const char* const masTipos = R"({
  "pantallas": [{"id": "p", "elementos": [
    {"tipo": "grafica", "id": "a", "series": [
      {"fuente": {"controlUuid": "c1", "parametroId": 1}}, {"fuente": {"calculadoId": "k"}}]},
    {"tipo": "tuberia", "id": "b", "puntos": [[0, 0], [10, 0]],
     "fuenteFlujo": {"controlUuid": "c1", "parametroId": 2},
     "alRevesSi": {"fuente": {"controlUuid": "c1", "parametroId": 3}, "operador": "menor", "valor": 0},
     "fuenteColor": {"controlUuid": "c1", "parametroId": 4},
     "fuenteVelocidad": {"controlUuid": "c1", "parametroId": 5},
     "etiqueta": "{q}", "valoresEtiqueta": [{"clave": "q", "fuente": {"controlUuid": "c1", "parametroId": 6}}]},
    {"tipo": "tuberia", "id": "b2", "puntos": [[0, 0], [10, 0]]},
    {"tipo": "tarjeta", "id": "c", "icono": {"icono": "bomba", "fuente": {"controlUuid": "c1", "parametroId": 7}}},
    {"tipo": "contenedor", "id": "d",
     "visibleSiHoja": {"fuente": {"controlUuid": "c1", "parametroId": 8}, "operador": "igual", "valor": 1},
     "hojas": [{"nombre": "Dos"},
               {"nombre": "Tres", "visibleSi": {"fuente": {"alarmas": true}, "operador": "mayor", "valor": 0}}]},
    {"tipo": "tiempo", "id": "e", "interior": {"controlUuid": "c1", "parametroId": 9}},
    {"tipo": "tiempo", "id": "e2"},
    {"tipo": "mapa", "id": "f", "pines": [
      {"id": "p1", "lat": 40, "lng": -3, "icono": {"icono": "casa", "fuente": {"controlUuid": "c1", "parametroId": 10}}},
      {"id": "p2", "lat": 41, "lng": -3}]},
    {"tipo": "html", "id": "g", "ruta": "paginas/a.html", "datos": [
      {"clave": "t", "fuente": {"controlUuid": "c1", "parametroId": 11}}]},
    {"tipo": "alarmas", "id": "h", "controlUuid": "c1"},
    {"tipo": "carrusel", "id": "i", "imagenes": ["a.png"],
     "estados": [{"fuente": {"controlUuid": "c1", "parametroId": 12}, "operador": "igual", "valor": 1}]}
  ]}]
})";

// The order inside an element is also fixed. The pipe b gives flow, reverse condition, colour,
// speed and label, numbered 2 to 6 in the document to make a swap visible. The container gives the
// condition of its first sheet before those of the additional sheets. The alarms element h names a
// control but no parameter, so it gives nothing, and the carousel has only the source of its
// state.
TEST(ReferenciasDiagrama, LosTiposDeLaSegundaParteAportanLasSuyas)
{
    const auto diagrama = leer(masTipos);
    QList<QStringList> porElemento;
    for (const auto& elemento : diagrama.pantallas()[0].elementos())
        porElemento.append(claves(referenciasDe(elemento)));
    const QList<QStringList> esperado{{u"c1#1"_s, u"calc:k"_s},
                                      {u"c1#2"_s, u"c1#3"_s, u"c1#4"_s, u"c1#5"_s, u"c1#6"_s},
                                      {},
                                      {u"c1#7"_s},
                                      {u"c1#8"_s, u"alarmas:"_s},
                                      {u"c1#9"_s},
                                      {},
                                      {u"c1#10"_s},
                                      {u"c1#11"_s},
                                      {},
                                      {u"c1#12"_s}};
    EXPECT_EQ(porElemento, esperado);
}

// Identity ignores the descriptive name: the second parameter has one and the first does not, yet
// they form a single pair. The same holds for the two alarm sources of installation 4, one of them
// named "otra".
TEST(ReferenciasDiagrama, DosElementosConElMismoParametroDanUnSoloPar)
{
    const auto diagrama = leer(R"({"pantallas": [{"id": "p", "elementos": [
        {"tipo": "parametro", "id": "a", "controlUuid": "c1", "parametroId": 2},
        {"tipo": "parametro", "id": "b", "controlUuid": "c1", "parametroId": 2, "nombre": "otro nombre"},
        {"tipo": "texto", "id": "c", "texto": "{n}", "valores": [
          {"clave": "n", "fuente": {"alarmas": true, "instalacionId": 4}},
          {"clave": "m", "fuente": {"alarmas": true, "instalacionId": 4, "nombre": "otra"}}]}]}]})");
    const QList<std::pair<QString, qint64>> pares{{u"c1"_s, 2}};
    EXPECT_EQ(parametrosDeDiagrama(diagrama), pares);
    // Checks the count alone, as both sources share the key alarmas:4.
    EXPECT_EQ(referenciasDeAlarmas(diagrama).size(), 1);
}

} // namespace ReferenciasDiagramaTest
