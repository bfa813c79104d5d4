/*
 * Parses one JSON diagram and compares the value references found in it, in order, with lists of
 * expected keys. Most tests build a fresh Diagrama from the same text and pass the lazy generators
 * to a helper that turns each reference into its key. The keys have three shapes: c1#1 for a
 * parameter of a control, calc:k2 for a calculated value and alarmas:7 for the alarms of an
 * installation, with nothing after the colon when none is given. Changing the JSON text shifts the
 * expected lists of several tests at once.
 */
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Valores/ReferenciasDiagrama.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QStringList>

using namespace Qt::StringLiterals;

namespace ReferenciasDiagramaTest {

Diagrama leer(const char* texto)
{
    return Diagrama::desdeJson(nlohmann::ordered_json::parse(texto));
}

// Draining the generator here turns the whole walk into a list, so order and repeats can be
// compared in one go.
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

TEST(ReferenciasDiagrama, TodasEnOrdenCalculadosYLuegoPantallasConRepetidas)
{
    const auto diagrama = leer(documento);
    // The inputs of k1 and k2 give the first three keys; e1 and e2 give four and e3 the last two.
    // The state without a source adds nothing, so six elements states yield keys from seven
    // states.
    EXPECT_EQ(claves(todasLasReferencias(diagrama)),
              (QStringList{u"c1#1"_s, u"calc:k2"_s, u"alarmas:7"_s, u"c1#1"_s, u"alarmas:"_s, u"c2#5"_s,
                           u"alarmas:7"_s, u"c1#1"_s, u"calc:k1"_s}));
    EXPECT_EQ(claves(referenciasDelCloud(diagrama)), (QStringList{u"c1#1"_s, u"c1#1"_s, u"c2#5"_s, u"c1#1"_s}));
}

TEST(ReferenciasDiagrama, AlarmasYParametrosSinRepetirEnOrdenDeAparicion)
{
    const auto diagrama = leer(documento);
    QStringList alarmas;
    for (const auto& r : referenciasDeAlarmas(diagrama))
        alarmas.append(r.clave());
    EXPECT_EQ(alarmas, (QStringList{u"alarmas:7"_s, u"alarmas:"_s}));
    // c1#1 appears three times in the document and counts once, at its first place.
    const QList<std::pair<QString, qint64>> esperados{{u"c1"_s, 1}, {u"c2"_s, 5}};
    EXPECT_EQ(parametrosDeDiagrama(diagrama), esperados);
}

TEST(ReferenciasDiagrama, LasDeUnElementoSonLasFuentesDeSusEstados)
{
    const auto diagrama = leer(documento);
    EXPECT_EQ(claves(referenciasDe(diagrama.pantallas()[0].elementos()[0])),
              (QStringList{u"c1#1"_s, u"alarmas:"_s}));
}

TEST(ReferenciasDiagrama, QuienParaProntoNoRecorreElResto)
{
    const auto diagrama = leer(documento);
    int vistas = 0;
    for (const auto& referencia : todasLasReferencias(diagrama)) {
        ++vistas;
        if (referencia.esCalculado())
            break;
    }
    // The first reference is c1#1 and the second calc:k2, which stops the loop.
    EXPECT_EQ(vistas, 2);
    EXPECT_TRUE(claves(todasLasReferencias(Diagrama())).isEmpty());
}

} // namespace ReferenciasDiagramaTest
