// Lectura de consultas REST del servidor del devstack (select, filtros, árboles lógicos, orden,
// límites) y su SQL: nada de la consulta lo rompe ni cambia su forma. Los identificadores van
// siempre entre comillas dobles, los valores siempre como parámetros $n, y una escritura nunca
// pierde un filtro.
#include "ApoyoFuzz.h"

#include "ConsultaRest.h"

#include <QByteArray>
#include <QList>

namespace FuzzConsultaRestInterno {

// Tablas con columnas de tipos sencillos, arrays y JSON, y claves ajenas en los dos sentidos.
const EsquemaCache& esquema()
{
    static const EsquemaCache e = [] {
        using T = EsquemaCache::Tabla;
        std::map<std::string, T> tablas;
        tablas["empresas"] = T{"empresas", {{"id", "bigint"}, {"nombre", "text"}}, {"id"}, {{"id"}}};
        tablas["instalaciones"] = T{"instalaciones",
                                    {{"id", "bigint"},
                                     {"nombre", "text"},
                                     {"empresa_id", "bigint"},
                                     {"etiquetas", "text[]", true},
                                     {"datos", "jsonb", false, true},
                                     {"creada", "timestamp with time zone"}},
                                    {"id"},
                                    {{"id"}}};
        tablas["instalaciones_enlaces"] =
            T{"instalaciones_enlaces",
              {{"id", "uuid"}, {"instalacion_id", "bigint"}, {"nombre", "text"}},
              {"id"},
              {{"id"}}};
        std::vector<EsquemaCache::ClaveAjena> claves = {
            {"instalaciones_empresa_id_fkey", "instalaciones", {"empresa_id"}, "empresas", {"id"}},
            {"enlaces_instalacion_id_fkey",
             "instalaciones_enlaces",
             {"instalacion_id"},
             "instalaciones",
             {"id"}}};
        EsquemaCache r;
        r.definir(std::move(tablas), std::move(claves));
        return r;
    }();
    return e;
}

// La forma del SQL: sin NUL, comillas cerradas, paréntesis equilibrados fuera de comillas, una sola
// sentencia, sin comentarios y sin más parámetros que los dados.
void comprobarForma(const std::string& sql, std::size_t parametros)
{
    FUZZ_COMPROBAR(sql.find('\0') == std::string::npos);
    int nivel = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '"' || c == '\'') {
            // Hasta la comilla de cierre; una doble dentro es la propia comilla.
            std::size_t j = i + 1;
            while (true) {
                j = sql.find(c, j);
                FUZZ_COMPROBAR(j != std::string::npos);
                if (j + 1 < sql.size() && sql[j + 1] == c) {
                    j += 2;
                    continue;
                }
                break;
            }
            i = j;
            continue;
        }
        FUZZ_COMPROBAR(c != ';');
        FUZZ_COMPROBAR(!(c == '-' && i + 1 < sql.size() && sql[i + 1] == '-'));
        FUZZ_COMPROBAR(!(c == '/' && i + 1 < sql.size() && sql[i + 1] == '*'));
        if (c == '(')
            ++nivel;
        if (c == ')')
            FUZZ_COMPROBAR(--nivel >= 0);
        if (c == '$') {
            std::size_t j = i + 1;
            std::size_t numero = 0;
            while (j < sql.size() && sql[j] >= '0' && sql[j] <= '9' && numero <= parametros)
                numero = numero * 10 + static_cast<std::size_t>(sql[j++] - '0');
            FUZZ_COMPROBAR(numero >= 1 && numero <= parametros);
        }
    }
    FUZZ_COMPROBAR(nivel == 0);
}

std::string descodificar(const QByteArray& t)
{
    QByteArray copia = t;
    copia.replace('+', ' ');
    return QByteArray::fromPercentEncoding(copia).toStdString();
}

} // namespace FuzzConsultaRestInterno

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    using namespace FuzzConsultaRestInterno;
    if (n < 1)
        return 0;
    // El primer byte elige el método y la tabla; el resto es la consulta, como la parte el servidor.
    static const char* metodos[] = {"GET", "PATCH", "DELETE"};
    static const char* tablas[] = {"instalaciones", "empresas", "instalaciones_enlaces", "no_existe"};
    PeticionHttp peticion;
    peticion.metodo = metodos[datos[0] % 3];
    const std::string tabla = tablas[(datos[0] / 3) % 4];
    const QByteArray consulta(reinterpret_cast<const char*>(datos + 1), static_cast<qsizetype>(n - 1));
    for (const auto& par : consulta.split('&')) {
        if (par.isEmpty())
            continue;
        const auto igual = par.indexOf('=');
        if (igual < 0)
            peticion.consulta.emplace_back(descodificar(par), "");
        else
            peticion.consulta.emplace_back(descodificar(par.left(igual)), descodificar(par.mid(igual + 1)));
    }
    ConsultaRest c(esquema(), tabla);
    if (c.leer(peticion))
        return 0;
    for (const bool objeto : {false, true}) {
        Parametros p;
        const auto sql = c.sqlLectura(p, objeto);
        comprobarForma(sql, p.size());
        Parametros pr;
        const auto representacion = c.sqlRepresentacion("DELETE FROM public.\"x\" AS _t0", pr, objeto);
        comprobarForma(representacion, pr.size());
    }
    Parametros pc;
    comprobarForma(c.sqlCuenta(pc), pc.size());
    Parametros pf;
    comprobarForma(c.sqlLecturaFilas(pf), pf.size());
    if (peticion.metodo != "GET" && !c.comprobarEscritura()) {
        Parametros pw;
        const auto donde = c.sqlDondeEscritura(pw);
        comprobarForma(donde, pw.size());
        // Un filtro en cualquier nivel de la consulta llega al WHERE de la escritura.
        bool conFiltros = !c.raiz().filtros.empty();
        for (const auto& h : c.raiz().hijos)
            conFiltros = conFiltros || !h.filtros.empty();
        FUZZ_COMPROBAR(!conFiltros || !donde.empty());
    }
    return 0;
}
