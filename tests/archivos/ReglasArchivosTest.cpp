// Los derechos del almacén de archivos los hace cumplir el backend: cada regla de fila y de objetos, contra
// el servidor local por sus sockets, como un técnico (un usuario normal) y como un administrador, que pasa
// todas. Las carpetas y los objetos los siembra el administrador; los derechos, la base de datos.

#include "ApoyoBackend.h"

#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;

namespace ReglasArchivosPrueba {

class ReglasArchivos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& bd = BaseDatosPrueba::instancia();
        bd.ejecutar("TRUNCATE public.archivos, public.carpetas, public.grupos CASCADE; "
                    "DELETE FROM storage.objects WHERE bucket_id = 'archivos'");
        admin = ApoyoBackend::clienteConSesion("admin.reglas@velmora.test", "Secreto-Reglas1", "admin");
        tecnico = ApoyoBackend::clienteConSesion("tecnico.reglas@velmora.test", "Secreto-Reglas2");
        otro = ApoyoBackend::clienteConSesion("otro.reglas@velmora.test", "Secreto-Reglas3");
        idTecnico = tecnico->auth()->sesionActual()->usuarioId().toStdString();
        idOtro = otro->auth()->sesionActual()->usuarioId().toStdString();
        // r-ver: el técnico solo ve; r-editar (con su subcarpeta s-sub): ve y edita; r-nada: nada.
        bd.ejecutar("INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('r-ver', NULL, 'Ver'), "
                    "('r-editar', NULL, 'Editar'), ('s-sub', 'r-editar', 'Sub'), ('r-nada', NULL, 'Nada')");
        bd.consultar(
            "INSERT INTO public.permisos_carpetas (carpeta_id, usuario_id, puede_ver, puede_editar) "
            "VALUES ('r-ver', $1, true, false), ('r-editar', $1, true, true), ('s-sub', $1, true, false), "
            "('r-nada', $2, true, true) RETURNING id",
            {idTecnico, idOtro});
        for (const auto& [carpeta, nombre] :
             {std::pair{"r-ver", "a.pdf"}, std::pair{"r-editar", "b.pdf"}, std::pair{"r-nada", "c.pdf"}}) {
            const auto f = bd.consultar("INSERT INTO public.archivos (carpeta_id, nombre, safe_name) VALUES "
                                        "($1, $2, $2) RETURNING id",
                                        {carpeta, nombre});
            ids[carpeta] = f[0][0];
            ASSERT_TRUE(subir(*admin, QString::fromUtf8(carpeta) + u'/' + QString::fromUtf8(nombre)));
        }
    }

    static bool subir(ClienteBackend& c, const QString& ruta)
    {
        CuboAlmacenamiento::OpcionesSubida o;
        o.tipoContenido = u"application/pdf"_s;
        o.sobrescribir = true;
        return esperar(c.cubo(u"archivos"_s).subir(ruta, QByteArray("%PDF-1.4 prueba"), o)).ok();
    }
    static bool leer(ClienteBackend& c, const QString& ruta)
    {
        const auto firmada = esperar(c.cubo(u"archivos"_s).crearUrlFirmada(ruta, 60));
        const auto bytes = esperar(c.cubo(u"archivos"_s).descargar(ruta));
        return firmada.ok() && bytes.ok();
    }
    static int listados(ClienteBackend& c, const QString& prefijo)
    {
        const auto r = esperar(c.cubo(u"archivos"_s).listar(prefijo, {}));
        return r.ok() && r->is_array() ? static_cast<int>(r->size()) : -1;
    }
    static QStringList idsCarpetas(ClienteBackend& c)
    {
        QStringList ids;
        const auto r = esperar(c.desde(u"carpetas"_s).select(u"id"_s).ordenar(u"id"_s).ejecutar());
        if (r.ok())
            for (const auto& f : r->datos)
                ids << QString::fromStdString(f["id"].get<std::string>());
        return ids;
    }
    static int filasArchivo(ClienteBackend& c, const std::string& id)
    {
        const auto r = esperar(
            c.desde(u"archivos"_s).select(u"id"_s).eq(u"id"_s, QString::fromStdString(id)).ejecutar());
        return r.ok() ? static_cast<int>(r->datos.size()) : -1;
    }
    static std::string columna(const std::string& sql)
    {
        const auto f = BaseDatosPrueba::instancia().consultar(sql);
        return f.empty() ? std::string() : f[0][0];
    }
    static ResultadoBackend<RespuestaBackend> papelera(ClienteBackend& c, const std::string& id)
    {
        json p = {{"p_id", std::stoll(id)},
                  {"p_eliminado_en", "2025-01-01T10:00:00.000"},
                  {"p_ruta_eliminada", "X"}};
        return esperar(c.rpc(u"enviar_a_papelera"_s, p));
    }

    std::unique_ptr<ClienteBackend> admin, tecnico, otro;
    std::string idTecnico, idOtro;
    std::map<std::string, std::string> ids;
};

// Sin derecho: ni la carpeta, ni la fila de su archivo, ni su objeto (leer, listar ni firmar).
TEST_F(ReglasArchivos, SinDerechoNoSeVeNiLaCarpetaNiSusArchivos)
{
    EXPECT_EQ(idsCarpetas(*tecnico), (QStringList{u"r-editar"_s, u"r-ver"_s, u"s-sub"_s}));
    EXPECT_EQ(filasArchivo(*tecnico, ids["r-nada"]), 0);
    EXPECT_FALSE(leer(*tecnico, u"r-nada/c.pdf"_s));
    EXPECT_EQ(listados(*tecnico, u"r-nada"_s), 0);
    // El administrador lo ve todo, también sin filas de derechos.
    EXPECT_EQ(idsCarpetas(*admin).size(), 4);
    EXPECT_EQ(filasArchivo(*admin, ids["r-nada"]), 1);
    EXPECT_TRUE(leer(*admin, u"r-nada/c.pdf"_s));
    EXPECT_EQ(listados(*admin, u"r-nada"_s), 1);
}

// "ver" sin "editar": lee, pero no sube, no renombra ni envía a la papelera.
TEST_F(ReglasArchivos, VerSinEditarNoEscribe)
{
    EXPECT_TRUE(leer(*tecnico, u"r-ver/a.pdf"_s));
    EXPECT_FALSE(subir(*tecnico, u"r-ver/nuevo.pdf"_s));
    const auto renombre = esperar(tecnico->desde(u"archivos"_s)
                                      .actualizar(json{{"nombre", "z.pdf"}})
                                      .eq(u"id"_s, QString::fromStdString(ids["r-ver"]))
                                      .ejecutar());
    EXPECT_EQ(columna("SELECT nombre FROM public.archivos WHERE carpeta_id = 'r-ver'"), "a.pdf")
        << (renombre.ok() ? "" : renombre.error().texto().toStdString());
    EXPECT_FALSE(papelera(*tecnico, ids["r-ver"]).ok());
    const auto directo = esperar(tecnico->desde(u"archivos"_s)
                                     .actualizar(json{{"activo", false}})
                                     .eq(u"id"_s, QString::fromStdString(ids["r-ver"]))
                                     .ejecutar());
    (void)directo;
    EXPECT_EQ(columna("SELECT activo FROM public.archivos WHERE carpeta_id = 'r-ver'"), "t");
    EXPECT_FALSE(esperar(tecnico->cubo(u"archivos"_s)
                             .copiar(u"r-ver/a.pdf"_s,
                                     u"papelera/"_s + QString::fromStdString(ids["r-ver"]) + u"/a.pdf"_s))
                     .ok());

    EXPECT_TRUE(subir(*admin, u"r-ver/nuevo.pdf"_s));
    EXPECT_TRUE(esperar(admin->desde(u"archivos"_s)
                            .actualizar(json{{"nombre", "z.pdf"}})
                            .eq(u"id"_s, QString::fromStdString(ids["r-ver"]))
                            .ejecutar())
                    .ok());
    EXPECT_EQ(columna("SELECT nombre FROM public.archivos WHERE carpeta_id = 'r-ver'"), "z.pdf");
    EXPECT_TRUE(papelera(*admin, ids["r-ver"]).ok());
    EXPECT_EQ(columna("SELECT activo FROM public.archivos WHERE carpeta_id = 'r-ver'"), "f");
}

// En un árbol decide "editar" de su raíz: el técnico escribe en la subcarpeta aunque allí solo tenga "ver";
// la fila que envía a la papelera deja de verla (la papelera es del administrador).
TEST_F(ReglasArchivos, EditarDeLaRaizDecideEnTodoSuArbol)
{
    EXPECT_TRUE(subir(*tecnico, u"s-sub/informe.pdf"_s));
    EXPECT_TRUE(esperar(tecnico->cubo(u"archivos"_s)
                            .copiar(u"r-editar/b.pdf"_s,
                                    u"papelera/"_s + QString::fromStdString(ids["r-editar"]) + u"/b.pdf"_s))
                    .ok());
    ASSERT_TRUE(papelera(*tecnico, ids["r-editar"]).ok());
    EXPECT_EQ(columna("SELECT eliminado_por FROM public.archivos WHERE carpeta_id = 'r-editar'"), idTecnico);
    EXPECT_EQ(filasArchivo(*tecnico, ids["r-editar"]), 0);
    EXPECT_FALSE(leer(*tecnico, u"papelera/"_s + QString::fromStdString(ids["r-editar"]) + u"/b.pdf"_s));
    EXPECT_EQ(filasArchivo(*admin, ids["r-editar"]), 1);
    EXPECT_TRUE(leer(*admin, u"papelera/"_s + QString::fromStdString(ids["r-editar"]) + u"/b.pdf"_s));
}

// Los derechos de otro usuario: ni sus filas ni la función por su id; el administrador sí.
TEST_F(ReglasArchivos, NadieLeeLosDerechosDeOtro)
{
    const auto filas = esperar(tecnico->desde(u"permisos_carpetas"_s).select(u"usuario_id"_s).ejecutar());
    ASSERT_TRUE(filas.ok());
    for (const auto& f : filas->datos)
        EXPECT_EQ(f["usuario_id"].get<std::string>(), idTecnico);
    EXPECT_EQ(filas->datos.size(), 3u);
    AlmacenArchivos almacenTecnico(tecnico.get());
    const auto ajenos = esperar(almacenTecnico.leerPermisos(QString::fromStdString(idOtro)));
    ASSERT_FALSE(ajenos.ok());
    EXPECT_EQ(ajenos.error().codigo, u"42501"_s);
    const auto propios = esperar(almacenTecnico.leerPermisos(QString::fromStdString(idTecnico)));
    ASSERT_TRUE(propios.ok());
    EXPECT_EQ(propios->value(u"r-ver"_s), (PermisosCarpeta{true, false, true}));
    EXPECT_FALSE(propios->contains(u"r-nada"_s));
    // Nadie con sesión: ninguna fila.
    EXPECT_TRUE(esperar(almacenTecnico.leerPermisos(QString()))->isEmpty());
    EXPECT_FALSE(
        esperar(tecnico->desde(u"permisos_carpetas"_s)
                    .insertar(json{{"carpeta_id", "r-nada"}, {"usuario_id", idTecnico}, {"puede_ver", true}})
                    .ejecutar())
            .ok());

    AlmacenArchivos almacenAdmin(admin.get());
    const auto delOtro = esperar(almacenAdmin.leerPermisos(QString::fromStdString(idOtro)));
    ASSERT_TRUE(delOtro.ok());
    EXPECT_EQ(delOtro->value(u"r-nada"_s), (PermisosCarpeta{true, true, true}));
    EXPECT_EQ(esperar(admin->desde(u"permisos_carpetas"_s).select(u"id"_s).ejecutar())->datos.size(), 4u);
}

// La fila propia decide sobre la de sus grupos; sin fila propia, basta un grupo que la dé.
TEST_F(ReglasArchivos, LosGruposDanDerechosSalvoFilaPropia)
{
    auto& bd = BaseDatosPrueba::instancia();
    bd.ejecutar("INSERT INTO public.grupos (id, nombre) VALUES (50, 'Uno'), (51, 'Dos')");
    bd.consultar("INSERT INTO public.usuarios_grupos (usuario_id, grupo_id) VALUES ($1, 50), ($1, 51) "
                 "RETURNING grupo_id",
                 {idTecnico});
    bd.ejecutar("INSERT INTO public.permisos_grupos (grupo_id, carpeta_id, puede_ver, puede_editar) VALUES "
                "(50, 'r-nada', false, false), (51, 'r-nada', true, false), (51, 'r-ver', true, true)");
    AlmacenArchivos almacen(tecnico.get());
    const auto p = esperar(almacen.leerPermisos(QString::fromStdString(idTecnico)));
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p->value(u"r-nada"_s), (PermisosCarpeta{true, false, false}));
    // r-ver: su fila (sin editar) gana al grupo que da editar.
    EXPECT_EQ(p->value(u"r-ver"_s), (PermisosCarpeta{true, false, true}));
    EXPECT_TRUE(leer(*tecnico, u"r-nada/c.pdf"_s));
    EXPECT_FALSE(subir(*tecnico, u"r-ver/x.pdf"_s));
    // Los grupos de otro y sus derechos no se leen.
    EXPECT_EQ(esperar(otro->desde(u"permisos_grupos"_s).select(u"id"_s).ejecutar())->datos.size(), 0u);
    EXPECT_EQ(esperar(tecnico->desde(u"permisos_grupos"_s).select(u"id"_s).ejecutar())->datos.size(), 3u);
}

// Carpetas raíz: las crea un administrador; las cambia quien puede editarlas.
TEST_F(ReglasArchivos, SoloElAdministradorCreaRaicesYSoloQuienEditaLasCambia)
{
    AlmacenArchivos almacenTecnico(tecnico.get());
    DatosCarpetaRaiz datos;
    datos.nombre = u"Nueva"_s;
    EXPECT_FALSE(esperar(almacenTecnico.crearCarpetaRaiz(datos, QUuid::createUuid())).ok());
    EXPECT_FALSE(
        esperar(tecnico->desde(u"carpetas"_s).insertar(json{{"nombre", "Directa"}}).ejecutar()).ok());
    EXPECT_FALSE(esperar(almacenTecnico.actualizarCarpetaRaiz(u"r-ver"_s, datos)).ok());
    EXPECT_FALSE(esperar(almacenTecnico.actualizarCarpetaRaiz(u"r-nada"_s, datos)).ok());
    EXPECT_EQ(columna("SELECT count(*) FROM public.carpetas WHERE nombre = 'Nueva'"), "0");
    EXPECT_TRUE(esperar(almacenTecnico.actualizarCarpetaRaiz(u"r-editar"_s, datos)).ok());
    EXPECT_EQ(columna("SELECT nombre FROM public.carpetas WHERE id = 'r-editar'"), "Nueva");
    // Una subcarpeta no pasa a raíz por la puerta de atrás.
    EXPECT_FALSE(esperar(tecnico->desde(u"carpetas"_s)
                             .actualizar(json{{"parent_id", nullptr}})
                             .eq(u"id"_s, u"s-sub"_s)
                             .ejecutar())
                     .ok());
    EXPECT_EQ(columna("SELECT parent_id FROM public.carpetas WHERE id = 's-sub'"), "r-editar");

    AlmacenArchivos almacenAdmin(admin.get());
    const auto creada = esperar(almacenAdmin.crearCarpetaRaiz(datos, QUuid::createUuid()));
    ASSERT_TRUE(creada.ok()) << creada.error().texto().toStdString();
    EXPECT_TRUE(esperar(almacenAdmin.actualizarCarpetaRaiz(u"r-nada"_s, datos)).ok());
    // Quien la crea la ve y la edita desde el primer momento.
    const auto p = esperar(almacenAdmin.leerPermisos(admin->auth()->sesionActual()->usuarioId()));
    EXPECT_EQ(p->value(AlmacenArchivos::texto(*creada, "id")), (PermisosCarpeta{true, true, true}));
}

// Un objeto por archivo vivo: dos filas vivas no comparten nombre de objeto en una carpeta (tampoco las del
// administrador); la de la papelera no cuenta. `duenoNombreObjeto` encuentra también la fila sin `safe_name`.
TEST_F(ReglasArchivos, DosFilasVivasNoCompartenNombreDeObjeto)
{
    for (ClienteBackend* c : {tecnico.get(), admin.get()}) {
        const auto r = esperar(
            c->desde(u"archivos"_s)
                .insertar(json{{"carpeta_id", "r-editar"}, {"nombre", "B.pdf"}, {"safe_name", "b.pdf"}})
                .ejecutar());
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().codigo, u"23505"_s);
    }
    BaseDatosPrueba::instancia().ejecutar(
        "UPDATE public.archivos SET activo = false WHERE carpeta_id = 'r-editar';"
        "INSERT INTO public.archivos (carpeta_id, nombre, safe_name) VALUES ('r-editar', 'Año 1.pdf', NULL)");
    EXPECT_TRUE(
        esperar(tecnico->desde(u"archivos"_s)
                    .insertar(json{{"carpeta_id", "r-editar"}, {"nombre", "b.pdf"}, {"safe_name", "b.pdf"}})
                    .ejecutar())
            .ok());
    AlmacenArchivos almacen(tecnico.get());
    const auto dueno =
        esperar(almacen.duenoNombreObjeto(u"r-editar"_s, AlmacenArchivos::nombreSeguro(u"Ano_1.pdf"_s)));
    ASSERT_TRUE(dueno.ok());
    const std::string esperado = columna("SELECT id FROM public.archivos WHERE nombre = 'Año 1.pdf'");
    ASSERT_TRUE(dueno->has_value());
    EXPECT_EQ(std::to_string(**dueno), esperado);
    EXPECT_FALSE(
        esperar(almacen.duenoNombreObjeto(u"r-editar"_s, u"Ano_1.pdf"_s, std::stoll(esperado)))->has_value());
    // Un nombre con comas y paréntesis va como valor, no como parte de un filtro.
    EXPECT_FALSE(esperar(almacen.duenoNombreObjeto(u"r-editar"_s, u"a,safe_name.is.null)"_s))->has_value());
}

} // namespace ReglasArchivosPrueba
