// Tramas del canal en tiempo real con formas que el servidor no debería mandar: se leen sin
// excepciones y lo que no tiene la forma esperada queda vacío.

#include "Plataforma/Backend/TramaRealtime.h"

#include <gtest/gtest.h>

#include <string>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

// Feeds hand-written JSON to the reader and checks what survives. A frame goes through leer, which
// yields an optional-like result, while the presence and table-change helpers take JSON already
// parsed. Only the last test carries state between calls: a presence map that aplicarDiferencia
// edits in place.
TEST(TramaRealtime, LaCargaSiempreEsUnObjeto)
{
    for (const char* carga : {"5", "[1,2]", "\"x\"", "null"}) {
        const auto t =
            TramaRealtime::leer(u"{\"topic\":\"realtime:c\",\"event\":\"presence_state\",\"payload\":"_s +
                                QString::fromUtf8(carga) + u"}"_s);
        ASSERT_TRUE(t) << carga;
        EXPECT_EQ(t->payload, Json::object()) << carga;
        EXPECT_TRUE(TramaRealtime::estadoPresencia(t->payload).empty());
    }
    // Valid JSON whose root is an array gives no frame, just like text cut off halfway.
    EXPECT_FALSE(TramaRealtime::leer(u"[1]"_s));
    EXPECT_FALSE(TramaRealtime::leer(u"{\"topic\":"_s));
}

TEST(TramaRealtime, RefNumericaOAnidadaSinFin)
{
    const auto numerica = TramaRealtime::leer(uR"({"topic":"phoenix","event":"phx_reply","ref":7})"_s);
    ASSERT_TRUE(numerica);
    EXPECT_EQ(numerica->ref, u"7"_s);
    // At 15000 levels the frame is still read and only its ref is dropped; at 150000 the whole
    // frame is refused.
    const std::string hondo = std::string(15000, '[') + std::string(15000, ']');
    const auto anidada = TramaRealtime::leer(QString::fromStdString(R"({"event":"x","ref":)" + hondo + "}"));
    ASSERT_TRUE(anidada);
    EXPECT_TRUE(anidada->ref.isEmpty());
    const std::string sinFin = std::string(150000, '[') + std::string(150000, ']');
    EXPECT_FALSE(TramaRealtime::leer(QString::fromStdString(R"({"event":"x","ref":)" + sinFin + "}")));
}

TEST(TramaRealtime, CambioDeTablaConCamposDeOtroTipo)
{
    const auto c = TramaRealtime::cambioTabla(Json::parse(
        R"({"ids":[1,2.0,2.5,1e300,-3,18446744073709551615,"4"],"data":{"type":"UPDATE","record":[1],"old_record":7}})"));
    // 2.0 is kept as 2 because it is whole; 2.5, 1e300, the value above the long long maximum and
    // the string are left out.
    EXPECT_EQ(c.ids, (std::vector<long long>{1, 2, -3}));
    EXPECT_EQ(c.tipo, u"UPDATE"_s);
    EXPECT_EQ(c.cambio["new"], Json::object());
    EXPECT_EQ(c.cambio["old"], Json::object());
    EXPECT_EQ(TramaRealtime::cambioTabla(Json::parse(R"({"ids":5,"data":"x"})")).ids.size(), 0u);
}

TEST(TramaRealtime, DiferenciaDePresenciaConMetasDeOtroTipo)
{
    TramaRealtime::EstadoPresencia estado = TramaRealtime::estadoPresencia(
        Json::parse(R"({"u1":{"metas":[{"phx_ref":"a"},{"phx_ref":"b"}]},"u2":7})"));
    ASSERT_EQ(estado.size(), 2u);
    EXPECT_EQ(estado[u"u1"_s].size(), 2u);
    EXPECT_TRUE(estado[u"u2"_s].empty());
    const auto d = TramaRealtime::aplicarDiferencia(
        estado, Json::parse(R"({"joins":{"u3":"x","u1":{"metas":[5,{"phx_ref":7},{"phx_ref":"c"}]}},)"
                            R"("leaves":{"u1":{"metas":[{"phx_ref":"a"},[1]]},"u9":{"metas":"x"}}})"));
    // Keys count even when their metas are malformed: u3 and u1 join, u1 and u9 leave, though u9
    // was never in the state.
    EXPECT_EQ(d.uniones.size(), 2u);
    EXPECT_EQ(d.salidas.size(), 2u);
    // Lo que no trae una referencia de texto (5, {"phx_ref":7}, [1]) cuenta como la referencia vacía: cada
    // uno sustituye al anterior y la salida de [1] se lleva el último.
    std::vector<std::string> refs;
    for (const auto& m : estado[u"u1"_s])
        refs.push_back(m.is_object() && m.contains("phx_ref") ? m["phx_ref"].dump() : m.dump());
    // Joins must be applied before leaves: [a, b] grows to [a, b, 7, c], then a and the 7 entry
    // go. The reverse order would leave the 7 entry behind.
    EXPECT_EQ(refs, (std::vector<std::string>{"\"b\"", "\"c\""}));
}
