// Reglas de fila de cada tabla y cada cubo del esquema: qué contesta el servidor local a cada papel (sin
// sesión, usuario, administrador y usuario de otra empresa) para leer, crear, cambiar y borrar.
//
// Cada casilla parte de una fila (u objeto) recién sembrada que pertenece al usuario o a su empresa, o
// cuelga de una instalación que él ve y el de la otra empresa no. Respuestas:
//   '+'  lo hace (la fila se lee, se crea, cambia o desaparece);
//   '0'  no toca nada y no es un error: la fila queda fuera de sus reglas (200 sin filas o 204);
//   'x'  lo niega: 401 sin sesión, 403 con ella.
// El orden de cada texto esperado es leer, crear, cambiar, borrar.

#include "ApoyoBackend.h"

#include "Plataforma/Backend/CuboAlmacenamiento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using namespace ApoyoBackend;

namespace ReglasFilaBackendTest {

using Json = nlohmann::ordered_json;

enum Papel
{
    Anonimo,
    Usuario,
    Admin,
    Ajeno
};
constexpr std::array<const char*, 4> nombresPapel{"anónimo", "usuario", "administrador", "otra empresa"};
constexpr std::array<const char*, 4> correos{"", "reglas.usuario@velmora.test", "reglas.admin@velmora.test",
                                             "reglas.ajeno@velmora.test"};

// Una instalación que ve el usuario (y no el de la otra empresa), y un enlace suyo.
#define INSTALACION                                                                                          \
    "WITH i AS (INSERT INTO public.instalaciones (nombre) VALUES ('Reglas {n}') RETURNING id), "             \
    "v AS (UPDATE public.usuarios SET instalaciones_visibles_ids = ARRAY[(SELECT id FROM i)::text] "         \
    "WHERE id = '{U}') "
#define ENLACE                                                                                               \
    INSTALACION ", e AS (INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo) "                 \
                "SELECT id, 'Enlace {n}' FROM i RETURNING id) "

struct CasoTabla
{
    const char* nombre;
    const char* tabla;
    const char* clave;    // columna de la fila sembrada
    const char* sembrar;  // una sentencia que devuelve (clave, otro)
    const char* nueva;    // fila que se intenta crear
    const char* creada;   // condición sobre la tabla: la fila nueva está
    const char* cambio;   // cambio que se intenta
    const char* cambiada; // condición sobre la fila sembrada: el cambio está
    std::array<const char*, 4> esperado;
    const char* antesDeCrear = nullptr;
};

// clang-format off
const CasoTabla casosTabla[] = {
    {"empresas", "empresas", "id",
     "WITH e AS (INSERT INTO public.empresas (nombre) VALUES ('Empresa {n}') RETURNING id), "
     "u AS (UPDATE public.usuarios SET empresa_id = (SELECT id FROM e) WHERE id = '{U}') SELECT id::text, '' FROM e",
     R"({"nombre": "Nueva {n}"})", "nombre = 'Nueva {n}'",
     R"({"nombre": "Cambiada {n}"})", "nombre = 'Cambiada {n}'",
     {"xxxx", "+x00", "++++", "0x00"}},
    {"usuarios", "usuarios", "id",
     "SELECT '{U}', auth.crear_usuario('reglas.nuevo{n}@velmora.test', 'Secreto-1')::text",
     R"({"id": "{otro}", "email": "reglas.nuevo{n}@velmora.test"})", "id = '{otro}'",
     R"({"nombre": "Cambiado {n}"})", "nombre = 'Cambiado {n}'",
     {"xxxx", "+x+0", "++++", "0x00"}},
    {"usuarios (canal de versiones)", "usuarios", "id",
     "SELECT '{U}', auth.crear_usuario('reglas.nuevo{n}@velmora.test', 'Secreto-1')::text",
     R"({"id": "{otro}", "email": "reglas.nuevo{n}@velmora.test"})", "id = '{otro}'",
     R"({"canal_actualizacion": "beta"})", "canal_actualizacion = 'beta'",
     {"xxxx", "+xx0", "++++", "0x00"}},
    {"usuarios (límites de alarmas)", "usuarios", "id",
     "SELECT '{U}', auth.crear_usuario('reglas.nuevo{n}@velmora.test', 'Secreto-1')::text",
     R"({"id": "{otro}", "email": "reglas.nuevo{n}@velmora.test"})", "id = '{otro}'",
     R"({"alarmas_dias_max": null, "alarmas_severidades": null})", "alarmas_dias_max IS NULL",
     {"xxxx", "+xx0", "++++", "0x00"}},
    {"usuarios_peticion", "usuarios_peticion", "id",
     "INSERT INTO public.usuarios_peticion (nombre, email, password) "
     "VALUES ('Pide {n}', 'pide{n}@velmora.test', '$2a$06$x') RETURNING id::text, ''",
     R"({"nombre": "Nueva {n}", "email": "nueva{n}@velmora.test", "password": "$2a$06$y", "estado": "pendiente"})",
     "email = 'nueva{n}@velmora.test'",
     R"({"estado": "aprobada"})", "estado = 'aprobada'",
     // Leer con todas las columnas se niega a todos: el hash de la contraseña no lo lee ningún cliente (las
     // columnas sin él las lee el administrador: pruebas de la pestaña de usuarios).
     {"x+xx", "x+00", "x+++", "x+00"}},
    {"emails_notificaciones", "emails_notificaciones", "id",
     "INSERT INTO public.emails_notificaciones (email) VALUES ('aviso{n}@velmora.test') RETURNING id::text, ''",
     R"({"email": "nuevo{n}@velmora.test"})", "email = 'nuevo{n}@velmora.test'",
     R"({"email": "cambiado{n}@velmora.test"})", "email = 'cambiado{n}@velmora.test'",
     {"xxxx", "0x00", "++++", "0x00"}},
    {"app_versiones", "app_versiones", "canal",
     "INSERT INTO public.app_versiones (canal, version) VALUES ('canal{n}', '1.0.0') RETURNING canal, ''",
     R"({"canal": "nuevo{n}", "version": "1.0.0"})", "canal = 'nuevo{n}'",
     R"({"version": "9.9.9"})", "version = '9.9.9'",
     {"xxxx", "+x00", "++++", "+x00"}},
    {"carousel_imagenes", "carousel_imagenes", "id",
     "INSERT INTO public.carousel_imagenes (url) VALUES ('https://example.invalid/{n}.png') RETURNING id::text, ''",
     R"({"url": "https://example.invalid/nueva{n}.png"})", "url = 'https://example.invalid/nueva{n}.png'",
     R"({"activo": false})", "NOT activo",
     {"+xxx", "+x00", "++++", "+x00"}},
    {"configuracion_inicio", "configuracion_inicio", "id",
     "INSERT INTO public.configuracion_inicio (id, carrusel_variante) VALUES (true, 'a') "
     "ON CONFLICT (id) DO UPDATE SET carrusel_variante = 'a' RETURNING id::text, ''",
     R"({"id": true, "carrusel_variante": "n{n}"})", "carrusel_variante = 'n{n}'",
     R"({"carrusel_variante": "c{n}"})", "carrusel_variante = 'c{n}'",
     {"+xxx", "+x00", "++++", "+x00"}, "DELETE FROM public.configuracion_inicio"},
    {"instalaciones", "instalaciones", "id",
     INSTALACION "SELECT id::text, '' FROM i",
     R"({"nombre": "Nueva {n}"})", "nombre = 'Nueva {n}'",
     R"({"nombre": "Cambiada {n}"})", "nombre = 'Cambiada {n}'",
     {"xxxx", "+xx0", "++++", "0x00"}},
    {"instalaciones (cambio de cobertura visto)", "instalaciones", "id",
     INSTALACION "SELECT id::text, '' FROM i",
     R"({"nombre": "Nueva {n}"})", "nombre = 'Nueva {n}'",
     R"({"garantiaanterior": true, "mantenimientoanterior": true})", "garantiaanterior AND mantenimientoanterior",
     {"xxxx", "+x+0", "++++", "0x00"}},
    {"instalaciones_enlaces", "instalaciones_enlaces", "id",
     ENLACE "SELECT e.id::text, i.id::text FROM e, i",
     R"({"instalacion_id": {otro}, "titulo": "Nuevo {n}"})", "titulo = 'Nuevo {n}'",
     R"({"titulo": "Renombrado {n}"})", "titulo = 'Renombrado {n}'",
     {"xxxx", "+x00", "++++", "0x00"}},
    {"usuario_instalacion_permisos", "usuario_instalacion_permisos", "instalacion_id",
     INSTALACION ", p AS (INSERT INTO public.usuario_instalacion_permisos (usuario_id, instalacion_id, ver_alarmas) "
     "SELECT '{U}', id, true FROM i) SELECT id::text, '' FROM i",
     R"({"usuario_id": "{J}", "instalacion_id": {clave}, "ver_alarmas": true})",
     "usuario_id = '{J}' AND instalacion_id = {clave}",
     R"({"modificar_controles": true})", "modificar_controles",
     {"xxxx", "+x00", "++++", "0x00"}},
    {"diagramas", "diagramas", "enlace_id",
     ENLACE ", e2 AS (INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo) SELECT id, 'Otro {n}' FROM i "
     "RETURNING id), d AS (INSERT INTO public.diagramas (enlace_id, contenido) SELECT id, '{}' FROM e) "
     "SELECT e.id::text, e2.id::text FROM e, e2",
     R"({"enlace_id": {otro}, "contenido": {"version": 1}})", "enlace_id = {otro}",
     R"({"contenido": {"cambiado": {n}}})", "contenido->>'cambiado' = '{n}'",
     {"xxxx", "+x00", "++++", "0x00"}},
    {"diagramas_versiones", "diagramas_versiones", "id",
     ENLACE ", d AS (INSERT INTO public.diagramas_versiones (enlace_id, contenido) SELECT id, '{}' FROM e RETURNING id) "
     "SELECT d.id::text, e.id::text FROM d, e",
     R"({"enlace_id": {otro}, "contenido": {}, "nota": "Nueva {n}"})", "nota = 'Nueva {n}'",
     R"({"nota": "Cambiada {n}"})", "nota = 'Cambiada {n}'",
     {"xxxx", "+x00", "++00", "0x00"}},
    {"notas_graficas (del usuario)", "notas_graficas", "id",
     ENLACE ", n AS (INSERT INTO public.notas_graficas (enlace_id, elemento_id, marca, texto, autor) "
     "SELECT id, 'g', now(), 'Nota', '{U}' FROM e RETURNING id) SELECT n.id::text, e.id::text FROM n, e",
     R"({"enlace_id": {otro}, "elemento_id": "g", "marca": "2025-01-01T00:00:00Z", "texto": "Nueva {n}", "autor": "{yo}"})",
     "texto = 'Nueva {n}'",
     R"({"texto": "Editada {n}"})", "texto = 'Editada {n}'",
     {"xxxx", "++++", "++++", "0x00"}},
    {"notas_graficas (de otro, en nombre de otro)", "notas_graficas", "id",
     ENLACE ", n AS (INSERT INTO public.notas_graficas (enlace_id, elemento_id, marca, texto, autor) "
     "SELECT id, 'g', now(), 'Nota', '{D}' FROM e RETURNING id) SELECT n.id::text, e.id::text FROM n, e",
     R"({"enlace_id": {otro}, "elemento_id": "g", "marca": "2025-01-01T00:00:00Z", "texto": "Nueva {n}", "autor": "{J}"})",
     "texto = 'Nueva {n}'",
     R"({"texto": "Editada {n}"})", "texto = 'Editada {n}'",
     {"xxxx", "+x00", "+x++", "0x00"}},
    {"registro_accesos", "registro_accesos", "id",
     "INSERT INTO public.registro_accesos (usuario_id, evento) VALUES ('{U}', 'inicio_sesion') RETURNING id::text, ''",
     R"({"usuario_id": "{yo}", "evento": "inicio_sesion", "dispositivo": "d{n}"})", "dispositivo = 'd{n}'",
     R"({"cerrado": true})", "cerrado",
     {"xxxx", "+xxx", "+xxx", "0xxx"}},
    {"diagrama_plantillas_grupos", "diagrama_plantillas_grupos", "id",
     "INSERT INTO public.diagrama_plantillas_grupos (nombre) VALUES ('Grupo {n}') RETURNING id::text, ''",
     R"({"nombre": "Nuevo {n}"})", "nombre = 'Nuevo {n}'",
     R"({"nombre": "Cambiado {n}"})", "nombre = 'Cambiado {n}'",
     {"xxxx", "+x00", "++++", "+x00"}},
    {"diagrama_plantillas", "diagrama_plantillas", "id",
     "INSERT INTO public.diagrama_plantillas (nombre, tipo, elemento) VALUES ('Plantilla {n}', 'tarjeta', '{}') "
     "RETURNING id::text, ''",
     R"({"nombre": "Nueva {n}", "tipo": "tarjeta", "elemento": {}})", "nombre = 'Nueva {n}'",
     R"({"nombre": "Cambiada {n}"})", "nombre = 'Cambiada {n}'",
     {"xxxx", "+x00", "++++", "+x00"}},
    {"diagrama_iconos", "diagrama_iconos", "id",
     R"(INSERT INTO public.diagrama_iconos (definicion) VALUES ('{"id": "i{n}"}') RETURNING id::text, '')",
     R"({"definicion": {"id": "nuevo{n}"}})", "definicion->>'id' = 'nuevo{n}'",
     R"({"activo": false})", "NOT activo",
     {"xxxx", "+x00", "++++", "+x00"}},
    {"instalacion_controles_visibles", "instalacion_controles_visibles", "id",
     INSTALACION ", c AS (INSERT INTO public.instalacion_controles_visibles (instalacion_id, control_uuid, parametro_id) "
     "SELECT id, 'c{n}', 1 FROM i RETURNING id) SELECT c.id::text, i.id::text FROM c, i",
     R"({"instalacion_id": {otro}, "control_uuid": "nuevo{n}", "parametro_id": 2})", "control_uuid = 'nuevo{n}'",
     R"({"modo_grafica": true})", "modo_grafica",
     {"xxxx", "+x00", "++++", "0x00"}},
    {"plantillas_controles_grupos", "plantillas_controles_grupos", "id",
     "INSERT INTO public.plantillas_controles_grupos (nombre) VALUES ('Grupo {n}') RETURNING id::text, ''",
     R"({"nombre": "Nuevo {n}"})", "nombre = 'Nuevo {n}'",
     R"({"nombre": "Cambiado {n}"})", "nombre = 'Cambiado {n}'",
     {"xxxx", "+x00", "++++", "+x00"}},
    {"plantillas_controles", "plantillas_controles", "id",
     "INSERT INTO public.plantillas_controles (nombre, library) VALUES ('Plantilla {n}', 'm') RETURNING id::text, ''",
     R"({"nombre": "Nueva {n}", "library": "m"})", "nombre = 'Nueva {n}'",
     R"({"nombre": "Cambiada {n}"})", "nombre = 'Cambiada {n}'",
     {"xxxx", "+xxx", "+xxx", "+xxx"}},
    {"plantillas_controles_parametros", "plantillas_controles_parametros", "id",
     "WITH p AS (INSERT INTO public.plantillas_controles (nombre, library) VALUES ('Plantilla {n}', 'm') RETURNING id), "
     "t AS (INSERT INTO public.plantillas_controles_parametros (plantilla_id, library_parameter) SELECT id, 1 FROM p "
     "RETURNING id) SELECT t.id::text, p.id::text FROM t, p",
     R"({"plantilla_id": {otro}, "library_parameter": 2})", "plantilla_id = {otro} AND library_parameter = 2",
     R"({"modo_grafica": true})", "modo_grafica",
     {"xxxx", "+xxx", "+xxx", "+xxx"}},
    {"instalacion_control_plantilla", "instalacion_control_plantilla", "instalacion_id",
     INSTALACION ", p AS (INSERT INTO public.plantillas_controles (nombre, library) VALUES ('Plantilla {n}', 'm') "
     "RETURNING id), f AS (INSERT INTO public.instalacion_control_plantilla (instalacion_id, control_uuid, plantilla_id) "
     "SELECT i.id, 'c{n}', p.id FROM i, p) SELECT i.id::text, p.id::text FROM i, p",
     R"({"instalacion_id": {clave}, "control_uuid": "nuevo{n}", "plantilla_id": {otro}})", "control_uuid = 'nuevo{n}'",
     R"({"control_nombre": "Cambiado {n}"})", "control_nombre = 'Cambiado {n}'",
     {"xxxx", "+xxx", "+xxx", "0xxx"}},
    {"instalacion_control_excepciones", "instalacion_control_excepciones", "instalacion_id",
     INSTALACION ", p AS (INSERT INTO public.plantillas_controles (nombre, library) VALUES ('Plantilla {n}', 'm') "
     "RETURNING id), f AS (INSERT INTO public.instalacion_control_plantilla (instalacion_id, control_uuid, plantilla_id) "
     "SELECT i.id, 'c{n}', p.id FROM i, p RETURNING instalacion_id, control_uuid), "
     "e AS (INSERT INTO public.instalacion_control_excepciones (instalacion_id, control_uuid, library_parameter) "
     "SELECT instalacion_id, control_uuid, 1 FROM f) SELECT i.id::text, '' FROM i",
     R"({"instalacion_id": {clave}, "control_uuid": "c{n}", "library_parameter": 2})", "library_parameter = 2",
     R"({"library_parameter": 3})", "library_parameter = 3",
     {"xxxx", "+xxx", "+xxx", "0xxx"}},
    {"instalacion_control_mapa", "instalacion_control_mapa", "instalacion_id",
     INSTALACION ", m AS (INSERT INTO public.instalacion_control_mapa (instalacion_id, control_uuid, parametro_id, "
     "library_parameter) SELECT id, 'c{n}', 1, 1 FROM i) SELECT i.id::text, '' FROM i",
     R"({"instalacion_id": {clave}, "control_uuid": "c{n}", "parametro_id": 2, "library_parameter": 2})",
     "parametro_id = 2",
     R"({"nombre": "Cambiado {n}"})", "nombre = 'Cambiado {n}'",
     {"xxxx", "+xxx", "+xxx", "0xxx"}},
    {"instalacion_actividad", "instalacion_actividad", "id",
     INSTALACION ", a AS (INSERT INTO public.instalacion_actividad (instalacion_id, tipo) SELECT id, 'consigna' FROM i "
     "RETURNING id) SELECT a.id::text, i.id::text FROM a, i",
     R"({"instalacion_id": {otro}, "tipo": "nueva{n}"})", "tipo = 'nueva{n}'",
     R"({"tipo": "cambiada{n}"})", "tipo = 'cambiada{n}'",
     {"xxxx", "+xxx", "+xxx", "0xxx"}},
    {"devstack_esquema", "devstack_esquema", "clave",
     "INSERT INTO public.devstack_esquema (clave, valor) VALUES ('reglas{n}', 'x') RETURNING clave, ''",
     R"({"clave": "nueva{n}", "valor": "x"})", "clave = 'nueva{n}'",
     R"({"valor": "y"})", "valor = 'y'",
     {"xxxx", "xxxx", "xxxx", "xxxx"}},
};

struct CasoCubo
{
    const char* cubo;
    const char* sembrar; // una sentencia que devuelve (otro), o nada
    const char* ruta;    // objeto sembrado
    const char* nueva;   // objeto que se intenta crear
    std::array<const char*, 4> esperado;
};

const CasoCubo casosCubo[] = {
    {"usuarios", nullptr, "perfil/{U}/foto{n}.png", "perfil/{U}/nueva{n}.png",
     {"0xx0", "++++", "++++", "+xx0"}},
    {"releases", nullptr, "velmora-{n}.sh", "nuevo-{n}.sh",
     {"0xx0", "0xx0", "++++", "0xx0"}},
    // Imágenes de los carruseles: las ve cualquiera (también la pantalla de inicio de sesión), solo el
    // administrador las cambia.
    {"carousel-imagenes", nullptr, "carousel_login_{n}.png", "carousel_login_nueva{n}.png",
     {"+xx0", "+xx0", "++++", "+xx0"}},
    {"ge-enlaces", ENLACE "SELECT e.id::text FROM e", "diagramas/{otro}/{n}.png", "diagramas/{otro}/nueva{n}.png",
     {"0xx0", "+xx0", "++++", "+xx0"}},
    {"diagrama-archivos", ENLACE "SELECT e.id::text FROM e", "{otro}/{n}.pdf", "{otro}/nuevo{n}.pdf",
     {"0xx0", "+xx0", "++++", "0xx0"}},
};
// clang-format on

std::string reemplazar(std::string texto, const std::map<std::string, std::string>& valores)
{
    for (const auto& [marca, valor] : valores)
        for (auto p = texto.find(marca); p != std::string::npos; p = texto.find(marca, p + valor.size()))
            texto.replace(p, marca.size(), valor);
    return texto;
}

class ReglasFila : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        // Sin sesión no hay id; uno que no es de nadie basta para las filas que lo llevan.
        ids[Anonimo] = "00000000-0000-0000-0000-000000000000";
        clientes[Anonimo] = nuevoCliente();
        for (const Papel p : {Usuario, Admin, Ajeno}) {
            ids[p] = servidor.crearUsuario(correos[p], "Secreto-1", p == Admin ? "admin" : "usuario");
            clientes[p] = nuevoCliente();
            const auto r = esperar(clientes[p]->auth()->iniciarSesionConContrasena(
                QString::fromUtf8(correos[p]), u"Secreto-1"_s));
            ASSERT_TRUE(r.ok()) << correos[p];
        }
    }
    static void TearDownTestSuite()
    {
        for (auto& c : clientes)
            c.reset();
    }

    // Los tres usuarios como al principio: el usuario y el administrador en una empresa, el otro en
    // otra, y ninguna instalación visible para los dos que no son administradores.
    void restaurar()
    {
        BaseDatosPrueba::instancia().ejecutar(reemplazar(R"SQL(
            INSERT INTO public.empresas (id, nombre) VALUES (9101, 'Reglas Uno'), (9102, 'Reglas Dos')
                ON CONFLICT (id) DO NOTHING;
            INSERT INTO public.usuarios (id, email, nombre, rol, empresa_id, instalaciones_visibles_ids,
                                         alarmas_dias_max, alarmas_severidades) VALUES
                ('{U}', 'reglas.usuario@velmora.test', 'Usuario', 'usuario', 9101, '{}', 30, '{critica}'),
                ('{D}', 'reglas.admin@velmora.test', 'Admin', 'admin', 9101, NULL, NULL, NULL),
                ('{J}', 'reglas.ajeno@velmora.test', 'Ajeno', 'usuario', 9102, '{}', 30, '{critica}')
            ON CONFLICT (id) DO UPDATE SET email = EXCLUDED.email, nombre = EXCLUDED.nombre, rol = EXCLUDED.rol,
                empresa_id = EXCLUDED.empresa_id, instalaciones_visibles_ids = EXCLUDED.instalaciones_visibles_ids,
                alarmas_dias_max = EXCLUDED.alarmas_dias_max, alarmas_severidades = EXCLUDED.alarmas_severidades,
                canal_actualizacion = NULL;
        )SQL",
                                                         marcas()));
    }

    std::map<std::string, std::string> marcas() const
    {
        return {{"{U}", ids[Usuario]}, {"{D}", ids[Admin]}, {"{J}", ids[Ajeno]}, {"{n}", std::to_string(n)}};
    }

    static int contar(const std::string& sql)
    {
        return std::stoi(BaseDatosPrueba::instancia().consultar(sql).at(0).at(0));
    }

    // 'x' si el error es el de una negación para ese papel (el almacenamiento da 403 también sin
    // sesión); '?' con el detalle si es otro.
    static char negacion(Papel p, const ErrorBackend& e, std::string& detalle, bool almacenamiento = false)
    {
        if (e.estado == (p == Anonimo && !almacenamiento ? 401 : 403))
            return 'x';
        detalle += " [" + std::to_string(e.estado) + " " + e.texto().toStdString() + "]";
        return '?';
    }

    char casillaTabla(const CasoTabla& caso, Papel p, int verbo, std::string& detalle)
    {
        ++n;
        restaurar();
        auto m = marcas();
        const auto semilla = BaseDatosPrueba::instancia().consultar(reemplazar(caso.sembrar, m)).at(0);
        m["{clave}"] = semilla.at(0);
        m["{otro}"] = semilla.at(1);
        m["{yo}"] = ids[p];
        const std::string tabla = std::string("public.") + caso.tabla;
        const std::string fila =
            "SELECT count(*) FROM " + tabla + " WHERE " + caso.clave + "::text = '" + semilla.at(0) + "'";
        ClienteBackend& c = *clientes[p];
        const QString nombreTabla = QString::fromUtf8(caso.tabla);
        const QString columna = QString::fromUtf8(caso.clave);
        const QString valor = QString::fromStdString(semilla.at(0));
        switch (verbo) {
        case 0: {
            const auto r = esperar(c.desde(nombreTabla).select().eq(columna, valor).ejecutar());
            if (!r.ok())
                return negacion(p, r.error(), detalle);
            if (r.valor().estado == 200 && r.valor().datos.is_array() && r.valor().datos.size() <= 1)
                return r.valor().datos.empty() ? '0' : '+';
            break;
        }
        case 1: {
            if (caso.antesDeCrear)
                BaseDatosPrueba::instancia().ejecutar(caso.antesDeCrear);
            const auto r =
                esperar(c.desde(nombreTabla).insertar(Json::parse(reemplazar(caso.nueva, m))).ejecutar());
            if (!r.ok())
                return negacion(p, r.error(), detalle);
            if (r.valor().estado == 201 &&
                contar("SELECT count(*) FROM " + tabla + " WHERE " + reemplazar(caso.creada, m)) == 1)
                return '+';
            break;
        }
        case 2: {
            const auto r = esperar(c.desde(nombreTabla)
                                       .actualizar(Json::parse(reemplazar(caso.cambio, m)))
                                       .eq(columna, valor)
                                       .ejecutar());
            if (!r.ok())
                return negacion(p, r.error(), detalle);
            if (r.valor().estado == 204)
                return contar(fila + " AND " + reemplazar(caso.cambiada, m)) == 1 ? '+' : '0';
            break;
        }
        default: {
            const auto r = esperar(c.desde(nombreTabla).borrar().eq(columna, valor).ejecutar());
            if (!r.ok())
                return negacion(p, r.error(), detalle);
            if (r.valor().estado == 204)
                return contar(fila) == 0 ? '+' : '0';
            break;
        }
        }
        detalle += " [respuesta inesperada]";
        return '?';
    }

    // Siembra un objeto como lo dejaría el servidor: su fila y sus bytes en la carpeta de datos.
    void sembrarObjeto(const std::string& cubo, const std::string& ruta)
    {
        BaseDatosPrueba::instancia().consultar(
            "INSERT INTO storage.objects (bucket_id, name, metadata) VALUES ($1, $2, "
            "'{\"mimetype\": \"text/plain\", \"cacheControl\": \"max-age=3600\"}') RETURNING id",
            {cubo, ruta});
        const QString fichero = QDir(ServidorBackendPrueba::instancia().carpetaDatos())
                                    .filePath(QString::fromStdString(cubo + "/" + ruta));
        QDir().mkpath(QFileInfo(fichero).absolutePath());
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("sembrado");
    }

    static int objetos(const std::string& cubo, const std::string& ruta)
    {
        return std::stoi(
            BaseDatosPrueba::instancia()
                .consultar("SELECT count(*) FROM storage.objects WHERE bucket_id = $1 AND name = $2",
                           {cubo, ruta})
                .at(0)
                .at(0));
    }

    char casillaCubo(const CasoCubo& caso, Papel p, int verbo, std::string& detalle)
    {
        ++n;
        restaurar();
        auto m = marcas();
        if (caso.sembrar)
            m["{otro}"] = BaseDatosPrueba::instancia().consultar(reemplazar(caso.sembrar, m)).at(0).at(0);
        const std::string ruta = reemplazar(caso.ruta, m);
        sembrarObjeto(caso.cubo, ruta);
        const CuboAlmacenamiento cubo = clientes[p]->cubo(QString::fromUtf8(caso.cubo));
        CuboAlmacenamiento::OpcionesSubida opciones;
        opciones.tipoContenido = u"text/plain"_s;
        switch (verbo) {
        case 0: {
            const auto r = esperar(cubo.descargar(QString::fromStdString(ruta)));
            if (r.ok())
                return r.valor() == QByteArrayLiteral("sembrado") ? '+' : '?';
            if (r.error().estado == 404)
                return '0';
            return negacion(p, r.error(), detalle, true);
        }
        case 1: {
            const std::string nueva = reemplazar(caso.nueva, m);
            const auto r =
                esperar(cubo.subir(QString::fromStdString(nueva), QByteArrayLiteral("nuevo"), opciones));
            if (!r.ok())
                return negacion(p, r.error(), detalle, true);
            return objetos(caso.cubo, nueva) == 1 ? '+' : '?';
        }
        case 2: {
            opciones.sobrescribir = true;
            const auto r =
                esperar(cubo.subir(QString::fromStdString(ruta), QByteArrayLiteral("cambiado"), opciones));
            if (!r.ok())
                return negacion(p, r.error(), detalle, true);
            const auto bytes = esperar(
                clientes[Admin]->cubo(QString::fromUtf8(caso.cubo)).descargar(QString::fromStdString(ruta)));
            return bytes.ok() && bytes.valor() == QByteArrayLiteral("cambiado") ? '+' : '?';
        }
        default: {
            const auto r = esperar(cubo.borrar({QString::fromStdString(ruta)}));
            if (!r.ok())
                return negacion(p, r.error(), detalle, true);
            return objetos(caso.cubo, ruta) == 0 ? '+' : '0';
        }
        }
    }

    static inline std::array<std::string, 4> ids;
    static inline std::array<std::unique_ptr<ClienteBackend>, 4> clientes;
    int n = 0;
};

TEST_F(ReglasFila, CadaTablaContestaACadaPapelComoDicenSusDerechos)
{
    for (const auto& caso : casosTabla)
        for (const Papel p : {Anonimo, Usuario, Admin, Ajeno}) {
            std::string obtenido;
            std::string detalle;
            for (int verbo = 0; verbo < 4; ++verbo)
                obtenido += casillaTabla(caso, p, verbo, detalle);
            EXPECT_EQ(obtenido, caso.esperado[p]) << caso.nombre << ", " << nombresPapel[p] << detalle;
        }
}

TEST_F(ReglasFila, CadaCuboContestaACadaPapelComoDicenSusDerechos)
{
    for (const auto& caso : casosCubo)
        for (const Papel p : {Anonimo, Usuario, Admin, Ajeno}) {
            std::string obtenido;
            std::string detalle;
            for (int verbo = 0; verbo < 4; ++verbo)
                obtenido += casillaCubo(caso, p, verbo, detalle);
            EXPECT_EQ(obtenido, caso.esperado[p]) << caso.cubo << ", " << nombresPapel[p] << detalle;
        }
}

// Lo que pedía el fallo: un usuario normal que renombra enlaces o borra instalaciones, con o sin filtro,
// recibe la respuesta de filas filtradas (200 sin filas con la representación) y nada cambia.
TEST_F(ReglasFila, UnUsuarioNoRenombraEnlacesNiBorraInstalaciones)
{
    ++n;
    restaurar();
    const auto semilla =
        BaseDatosPrueba::instancia()
            .consultar(reemplazar(ENLACE "SELECT e.id::text, i.id::text FROM e, i", marcas()))
            .at(0);
    const auto antes = BaseDatosPrueba::instancia().consultar(
        "SELECT (SELECT count(*) FROM public.instalaciones), (SELECT string_agg(titulo, ',' ORDER BY id) "
        "FROM public.instalaciones_enlaces)");
    ClienteBackend& usuario = *clientes[Usuario];

    Json renombre = Json::object();
    renombre["titulo"] = "Renombrado";
    const auto todos =
        esperar(usuario.desde(u"instalaciones_enlaces"_s).actualizar(renombre).devolver().ejecutar());
    ASSERT_TRUE(todos.ok()) << todos.error().texto().toStdString();
    EXPECT_EQ(todos.valor().estado, 200);
    EXPECT_EQ(todos.valor().datos, Json::array());
    const auto uno = esperar(usuario.desde(u"instalaciones_enlaces"_s)
                                 .actualizar(renombre)
                                 .eq(u"id"_s, QString::fromStdString(semilla[0]))
                                 .ejecutar());
    ASSERT_TRUE(uno.ok());
    EXPECT_EQ(uno.valor().estado, 204);

    const auto borradas =
        esperar(usuario.desde(u"instalaciones"_s).borrar().gte(u"id"_s, 0).devolver(u"id"_s).ejecutar());
    ASSERT_TRUE(borradas.ok()) << borradas.error().texto().toStdString();
    EXPECT_EQ(borradas.valor().estado, 200);
    EXPECT_EQ(borradas.valor().datos, Json::array());

    EXPECT_EQ(
        BaseDatosPrueba::instancia().consultar(
            "SELECT (SELECT count(*) FROM public.instalaciones), (SELECT string_agg(titulo, ',' ORDER BY id) "
            "FROM public.instalaciones_enlaces)"),
        antes);
}

#undef ENLACE
#undef INSTALACION

} // namespace ReglasFilaBackendTest
