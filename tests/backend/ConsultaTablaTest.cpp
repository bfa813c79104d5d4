// Forma de las peticiones que arma el cliente (sin servidor): método, consulta, cabeceras y cuerpo.

#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

// consulta builds the request from a client, and the remaining fields are what it must contain. An
// empty prefer means that the request has no value for that header.
struct CasoPeticion
{
    const char* nombre;
    std::function<ConsultaTabla(ClienteBackend&)> consulta;
    const char* metodo;
    const char* consultaCodificada;
    const char* prefer;
    const char* accept;
};

inline void PrintTo(const CasoPeticion& c, std::ostream* os)
{
    *os << c.nombre;
}

class PeticionesTabla : public testing::TestWithParam<CasoPeticion>
{
};

TEST_P(PeticionesTabla, SeArmanComoLasPideElServicio)
{
    // The client is only needed to create the query. peticion() returns the assembled request
    // without sending it, so nothing has to listen at this address.
    ClienteBackend cliente(u"http://127.0.0.1:9"_s, u"clave"_s, {});
    const auto p = GetParam().consulta(cliente).peticion();
    EXPECT_EQ(p.metodo.toStdString(), GetParam().metodo);
    // The comparison uses the encoded text, so both the escaping and the order of the parameters
    // count.
    EXPECT_EQ(p.consultaCodificada().toStdString(), GetParam().consultaCodificada);
    EXPECT_EQ(p.cabecera("Prefer").toStdString(), GetParam().prefer);
    EXPECT_EQ(p.cabecera("Accept").toStdString(), GetParam().accept);
}

// Some cases turn on small details. rango(10, 19) includes both ends, so the limit is 19 - 10 + 1
// = 10. The plus sign of a date travels as %2B, because a bare one in a query can be read as a
// blank.
INSTANTIATE_TEST_SUITE_P(
    ConsultaTabla, PeticionesTabla,
    testing::Values(
        CasoPeticion{"SelectSinBlancosYRelacion",
                     [](ClienteBackend& c) {
                         // The blanks are removed around the commas and also inside the
                         // parentheses of the relation.
                         return c.desde(u"usuarios"_s).select(u"nombre, email , empresas( nombre )"_s);
                     },
                     "GET", "select=nombre,email,empresas(nombre)", "", "application/json"},
        CasoPeticion{
            "FechaConMasCodificado",
            [](ClienteBackend& c) { return c.desde(u"t"_s).gte(u"marca"_s, u"2025-03-01T10:00:00+00:00"_s); },
            "GET", "marca=gte.2025-03-01T10:00:00%2B00:00", "", "application/json"},
        CasoPeticion{"InConComillasYEspacios",
                     [](ClienteBackend& c) {
                         // Values with a comma or a blank are quoted, and plain ones such as c are
                         // not. Without quotes, a,b would be read as two values of the list.
                         return c.desde(u"t"_s).en(u"estado"_s, {u"a,b"_s, u"c"_s, u"d e"_s});
                     },
                     "GET", "estado=in.(%22a,b%22,c,%22d%20e%22)", "", "application/json"},
        CasoPeticion{"OrdenConNulosYEnRelacion",
                     [](ClienteBackend& c) {
                         // The second argument chooses ascending order and the third puts nulls
                         // first; left out, they give b.asc with no word on nulls. The first two
                         // calls share one order parameter, while the relation r gets its own,
                         // r.order.
                         return c.desde(u"t"_s)
                             .ordenar(u"a"_s, false, false)
                             .ordenar(u"b"_s)
                             .ordenar(u"c"_s, true, true, u"r"_s);
                     },
                     "GET", "order=a.desc.nullslast,b.asc&r.order=c.asc.nullsfirst", "", "application/json"},
        CasoPeticion{"RangoYUnico", [](ClienteBackend& c) { return c.desde(u"t"_s).rango(10, 19).unico(); },
                     "GET", "offset=10&limit=10", "", "application/vnd.pgrst.object+json"},
        CasoPeticion{"CuentaSoloCabecera",
                     [](ClienteBackend& c) { return c.desde(u"t"_s).select(u"id"_s).contar(true); }, "HEAD",
                     "select=id", "count=exact", "application/json"},
        CasoPeticion{"UpsertDeVariasFilasConColumnas",
                     [](ClienteBackend& c) {
                         // The rows have different keys, so columns lists their union in order of
                         // appearance: u and c from the first row, then v from the second. The
                         // conflict list loses its blank.
                         return c.desde(u"permisos"_s)
                             .upsert(nlohmann::ordered_json::parse(R"([{"u":1,"c":2},{"u":1,"v":true}])"),
                                     u"u, c"_s);
                     },
                     "POST", "columns=%22u%22,%22c%22,%22v%22&on_conflict=u,c",
                     "return=minimal,resolution=merge-duplicates", "application/json"},
        CasoPeticion{"ActualizarDevolviendoUno",
                     [](ClienteBackend& c) {
                         // devolver changes return=minimal, seen in the delete case, to
                         // return=representation and adds the select. unico then asks for an
                         // object through Accept.
                         return c.desde(u"usuarios"_s)
                             .actualizar({{"nombre", "Ana"}})
                             .eq(u"id"_s, u"u1"_s)
                             .devolver(u"id,nombre"_s)
                             .unico();
                     },
                     "PATCH", "id=eq.u1&select=id,nombre", "return=representation",
                     "application/vnd.pgrst.object+json"},
        CasoPeticion{"BorrarConO",
                     [](ClienteBackend& c) { return c.desde(u"t"_s).borrar().o(u"a.eq.1,b.is.null"_s); },
                     "DELETE", "or=(a.eq.1,b.is.null)", "return=minimal", "application/json"},
        CasoPeticion{"ValorConAmpersandYAlmohadilla",
                     [](ClienteBackend& c) { return c.desde(u"t"_s).eq(u"n"_s, u"a&b=c#d ñ"_s); }, "GET",
                     "n=eq.a%26b%3Dc%23d%20%C3%B1", "", "application/json"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(ErrorBackend, LeeLasFormasDeErrorDelServicio)
{
    // The hint arrives as null and must be read as no value, not as an empty text.
    auto rest = ErrorBackend::desdeRespuesta(
        409,
        R"({"code":"23505","message":"duplicate key","details":"Key (codigo)=(A) already exists.","hint":null})");
    EXPECT_EQ(rest.codigo, u"23505"_s);
    EXPECT_EQ(rest.detalles, u"Key (codigo)=(A) already exists."_s);
    EXPECT_FALSE(rest.pista.has_value());
    EXPECT_EQ(rest.estado, 409);
    // Here code is a number that repeats the status, so the useful code is the text in error_code,
    // and the message comes from msg.
    auto antigua = ErrorBackend::desdeRespuesta(
        400, R"({"code":400,"error_code":"invalid_credentials","msg":"Invalid login credentials"})");
    EXPECT_EQ(antigua.codigo, u"invalid_credentials"_s);
    EXPECT_EQ(antigua.mensaje, u"Invalid login credentials"_s);
    // This form names the failure only as invalid_grant, and credencialesInvalidas() must
    // recognise it as well as invalid_credentials.
    auto oauth = ErrorBackend::desdeRespuesta(
        400, R"({"error":"invalid_grant","error_description":"Invalid login credentials"})");
    EXPECT_TRUE(oauth.credencialesInvalidas());
    // A body that is not JSON, such as one from a proxy, becomes the message as it stands. The 502
    // status makes the error one that can be retried.
    auto texto = ErrorBackend::desdeRespuesta(502, "Bad Gateway");
    EXPECT_EQ(texto.mensaje, u"Bad Gateway"_s);
    EXPECT_TRUE(texto.reintentable());
}
