// Los derechos de los formularios los hace cumplir el backend: qué formularios da la función de los visibles
// a cada usuario y las reglas de fila de las definiciones, los permisos y las respuestas, contra el servidor
// local por sus sockets, como técnicos y como administrador. Los datos los siembra la base de datos.

#include "ApoyoBackend.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;

namespace ReglasFormulariosPrueba {

class ReglasFormularios : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& bd = BaseDatosPrueba::instancia();
        bd.ejecutar(
            "TRUNCATE public.formularios_respuestas, public.formularios_builder, public.grupos CASCADE");
        admin = ApoyoBackend::clienteConSesion("admin.formularios@velmora.test", "Secreto-Form1", "admin");
        tecnico = ApoyoBackend::clienteConSesion("tecnico.formularios@velmora.test", "Secreto-Form2");
        otro = ApoyoBackend::clienteConSesion("otro.formularios@velmora.test", "Secreto-Form3");
        idTecnico = tecnico->auth()->sesionActual()->usuarioId().toStdString();
        idOtro = otro->auth()->sesionActual()->usuarioId().toStdString();
        // f-propio: fila propia; f-grupo: por su grupo; f-negado: el grupo lo da, una fila propia lo niega;
        // f-inactivo: concedido pero retirado; f-nulo: fila propia sin decidir (concede); f-ajeno: de nadie.
        // El orden no es el alfabético.
        bd.ejecutar("INSERT INTO public.formularios_builder (id, nombre, activo, orden) VALUES "
                    "('f-propio', 'Propio', true, 3), ('f-grupo', 'Grupo', true, 1), "
                    "('f-negado', 'Negado', true, 0), ('f-inactivo', 'Inactivo', false, 2), "
                    "('f-nulo', 'Nulo', true, 4), ('f-ajeno', 'Ajeno', true, 5)");
        bd.ejecutar("INSERT INTO public.grupos (id, nombre) VALUES (501, 'Campo')");
        bd.consultar(
            "INSERT INTO public.usuarios_grupos (usuario_id, grupo_id) VALUES ($1, 501) RETURNING grupo_id",
            {idTecnico});
        bd.ejecutar("INSERT INTO public.formularios_permisos_grupos (formulario_id, grupo_id) VALUES "
                    "('f-grupo', 501), ('f-negado', 501), ('f-inactivo', 501)");
        bd.consultar(
            "INSERT INTO public.formularios_permisos_usuarios (formulario_id, usuario_id, permitido) VALUES "
            "('f-propio', $1, true), ('f-negado', $1, false), ('f-nulo', $1, NULL), "
            "('f-ajeno', $2, false) RETURNING id",
            {idTecnico, idOtro});
    }

    static ResultadoBackend<RespuestaBackend> visibles(ClienteBackend& c, const std::string& usuario)
    {
        return esperar(c.rpc(u"formularios_visibles_usuario"_s, json{{"p_usuario_id", usuario}}));
    }
    static QStringList ids(const ResultadoBackend<RespuestaBackend>& r)
    {
        QStringList ids;
        if (r.ok() && r->datos.is_array())
            for (const auto& f : r->datos)
                ids << QString::fromStdString(f["id"].get<std::string>());
        return ids;
    }
    static QStringList idsTabla(ClienteBackend& c, const QString& tabla, const QString& columna)
    {
        QStringList ids;
        const auto r = esperar(c.desde(tabla).select(columna).ordenar(columna).ejecutar());
        if (r.ok())
            for (const auto& f : r->datos)
                ids << QString::fromStdString(f[columna.toStdString()].dump());
        return ids;
    }
    static std::string columna(const std::string& sql)
    {
        const auto f = BaseDatosPrueba::instancia().consultar(sql);
        return f.empty() ? std::string() : f[0][0];
    }
    std::string respuesta(const std::string& emisor, const std::string& receptor, const std::string& estado)
    {
        return BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.formularios_respuestas (formulario_id, formulario_nombre, created_by, "
            "receptor_id, "
            "estado_envio) VALUES ('f-grupo', 'Grupo', $1, nullif($2, '')::uuid, $3) RETURNING id",
            {emisor, receptor, estado})[0][0];
    }

    std::unique_ptr<ClienteBackend> admin, tecnico, otro;
    std::string idTecnico, idOtro;
};

// Concesión propia, de grupo y propia sin decidir; la negación propia gana al grupo; lo retirado no sale;
// en el orden guardado.
TEST_F(ReglasFormularios, LosVisiblesSiguenLaReglaDeLosEfectivos)
{
    const auto r = visibles(*tecnico, idTecnico);
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    EXPECT_EQ(ids(r), (QStringList{u"f-grupo"_s, u"f-propio"_s, u"f-nulo"_s}));
    // Cada fila lleva las columnas de la definición.
    for (const char* clave : {"id", "nombre", "estructura", "generar_pdf_al_enviar", "flujo_colaborativo"})
        EXPECT_TRUE(r->datos[0].contains(clave)) << clave;
    // El que solo tiene una negación no ve nada.
    EXPECT_TRUE(ids(visibles(*otro, idOtro)).isEmpty());
    // Con la tabla, lo mismo: solo las definiciones activas que puede usar.
    EXPECT_EQ(idsTabla(*tecnico, u"formularios_builder"_s, u"id"_s),
              (QStringList{u"\"f-grupo\""_s, u"\"f-nulo\""_s, u"\"f-propio\""_s}));
}

TEST_F(ReglasFormularios, ElAdministradorRecibeTodosLosActivos)
{
    const std::string idAdmin = admin->auth()->sesionActual()->usuarioId().toStdString();
    EXPECT_EQ(ids(visibles(*admin, idAdmin)),
              (QStringList{u"f-negado"_s, u"f-grupo"_s, u"f-propio"_s, u"f-nulo"_s, u"f-ajeno"_s}));
    // Y pregunta por otro usuario con la regla de ese usuario.
    EXPECT_EQ(ids(visibles(*admin, idTecnico)), (QStringList{u"f-grupo"_s, u"f-propio"_s, u"f-nulo"_s}));
}

TEST_F(ReglasFormularios, NadieMasQueElAdministradorPreguntaPorOtro)
{
    const auto r = visibles(*otro, idTecnico);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().estado, 403);
    EXPECT_FALSE(visibles(*tecnico, "no-es-un-uuid").ok());
}

TEST_F(ReglasFormularios, SoloElAdministradorEscribeDefinicionesYPermisos)
{
    const auto cambio = esperar(tecnico->desde(u"formularios_builder"_s)
                                    .actualizar(json{{"nombre", "Cambiado"}})
                                    .eq(u"id"_s, u"f-grupo"_s)
                                    .ejecutar());
    (void)cambio;
    EXPECT_EQ(columna("SELECT nombre FROM public.formularios_builder WHERE id = 'f-grupo'"), "Grupo");
    EXPECT_FALSE(esperar(tecnico->desde(u"formularios_builder"_s)
                             .upsert(json{{"id", "f-nuevo"}, {"nombre", "Nuevo"}, {"activo", true}})
                             .ejecutar())
                     .ok());
    EXPECT_FALSE(esperar(tecnico->desde(u"formularios_permisos_usuarios"_s)
                             .insertar(json{{"formulario_id", "f-ajeno"}, {"usuario_id", idTecnico}})
                             .ejecutar())
                     .ok());
    EXPECT_FALSE(esperar(tecnico->desde(u"formulario_destinatarios"_s)
                             .insertar(json{{"formulario_id", "f-grupo"}, {"email", "x@velmora.test"}})
                             .ejecutar())
                     .ok());
    // El administrador sí; sin orden, el formulario nuevo va detrás del último.
    const auto nuevo = esperar(admin->desde(u"formularios_builder"_s)
                                   .upsert(json{{"id", "f-nuevo"}, {"nombre", "Nuevo"}, {"activo", true}})
                                   .ejecutar());
    ASSERT_TRUE(nuevo.ok()) << nuevo.error().texto().toStdString();
    EXPECT_EQ(columna("SELECT orden FROM public.formularios_builder WHERE id = 'f-nuevo'"), "6");
    EXPECT_TRUE(esperar(admin->desde(u"formulario_destinatarios"_s)
                            .insertar(json{{"formulario_id", "f-grupo"}, {"email", "x@velmora.test"}})
                            .ejecutar())
                    .ok());
}

// Cada uno lee sus filas de permisos (y las de sus grupos); el administrador todas.
TEST_F(ReglasFormularios, LosPermisosLosLeeSuUsuario)
{
    EXPECT_EQ(idsTabla(*tecnico, u"formularios_permisos_usuarios"_s, u"formulario_id"_s),
              (QStringList{u"\"f-negado\""_s, u"\"f-nulo\""_s, u"\"f-propio\""_s}));
    EXPECT_EQ(idsTabla(*otro, u"formularios_permisos_usuarios"_s, u"formulario_id"_s),
              (QStringList{u"\"f-ajeno\""_s}));
    EXPECT_EQ(idsTabla(*tecnico, u"formularios_permisos_grupos"_s, u"formulario_id"_s).size(), 3);
    EXPECT_TRUE(idsTabla(*otro, u"formularios_permisos_grupos"_s, u"formulario_id"_s).isEmpty());
    EXPECT_EQ(idsTabla(*admin, u"formularios_permisos_usuarios"_s, u"formulario_id"_s).size(), 4);
}

// Una respuesta la ven su emisor y su receptor, nadie más (tampoco el administrador).
TEST_F(ReglasFormularios, LasRespuestasSoloLasVenEmisorYReceptor)
{
    const std::string deTecnicoAOtro = respuesta(idTecnico, idOtro, "pendiente_receptor");
    const std::string soloTecnico = respuesta(idTecnico, "", "error");
    const auto lee = [](ClienteBackend& c) {
        QStringList ids;
        const auto r = esperar(c.desde(u"formularios_respuestas"_s).select(u"id"_s).ejecutar());
        if (r.ok())
            for (const auto& f : r->datos)
                ids << QString::fromStdString(f["id"].get<std::string>());
        ids.sort();
        return ids;
    };
    QStringList ambas{QString::fromStdString(deTecnicoAOtro), QString::fromStdString(soloTecnico)};
    ambas.sort();
    EXPECT_EQ(lee(*tecnico), ambas);
    EXPECT_EQ(lee(*otro), QStringList{QString::fromStdString(deTecnicoAOtro)});
    EXPECT_TRUE(lee(*admin).isEmpty());
}

// Se inserta solo a nombre propio; el id lo pone el backend.
TEST_F(ReglasFormularios, LaRespuestaSeInsertaANombrePropio)
{
    const auto ajena = esperar(tecnico->desde(u"formularios_respuestas"_s)
                                   .insertar(json{{"formulario_id", "f-grupo"}, {"created_by", idOtro}})
                                   .ejecutar());
    EXPECT_FALSE(ajena.ok());
    const auto propia = esperar(tecnico->desde(u"formularios_respuestas"_s)
                                    .insertar(json{{"id", "elegido"},
                                                   {"formulario_id", "f-grupo"},
                                                   {"created_by", idTecnico},
                                                   {"estado_envio", "subiendo_adjuntos"}})
                                    .devolver(u"id"_s)
                                    .unico()
                                    .ejecutar());
    ASSERT_TRUE(propia.ok()) << propia.error().texto().toStdString();
    const json fila = propia->datos.is_array() ? propia->datos[0] : propia->datos;
    EXPECT_NE(fila["id"].get<std::string>(), "elegido");
    EXPECT_FALSE(fila["id"].get<std::string>().empty());
}

// Los estados del procesado no los escribe un cliente, ni al insertar ni al cambiar; los demás sí.
TEST_F(ReglasFormularios, LosEstadosDelBackendNoLosEscribeUnCliente)
{
    const std::string id = respuesta(idTecnico, idOtro, "pendiente_receptor");
    for (const char* estado :
         {"procesando_emisor", "procesando_receptor", "enviado_emisor", "enviado", "completado"}) {
        const auto r = esperar(tecnico->desde(u"formularios_respuestas"_s)
                                   .actualizar(json{{"estado_envio", estado}})
                                   .eq(u"id"_s, QString::fromStdString(id))
                                   .ejecutar());
        EXPECT_FALSE(r.ok()) << estado;
        const auto ins = esperar(
            tecnico->desde(u"formularios_respuestas"_s)
                .insertar(
                    json{{"formulario_id", "f-grupo"}, {"created_by", idTecnico}, {"estado_envio", estado}})
                .ejecutar());
        EXPECT_FALSE(ins.ok()) << estado;
    }
    EXPECT_EQ(columna("SELECT estado_envio FROM public.formularios_respuestas WHERE id = '" + id + "'"),
              "pendiente_receptor");
    // El receptor completa su parte.
    const auto receptor = esperar(otro->desde(u"formularios_respuestas"_s)
                                      .actualizar(json{{"estado_envio", "pendiente"}})
                                      .eq(u"id"_s, QString::fromStdString(id))
                                      .ejecutar());
    EXPECT_TRUE(receptor.ok()) << receptor.error().texto().toStdString();
    EXPECT_EQ(columna("SELECT estado_envio FROM public.formularios_respuestas WHERE id = '" + id + "'"),
              "pendiente");
    // Un valor fuera de la lista, tampoco.
    EXPECT_FALSE(esperar(tecnico->desde(u"formularios_respuestas"_s)
                             .actualizar(json{{"estado_envio", "otro"}})
                             .eq(u"id"_s, QString::fromStdString(id))
                             .ejecutar())
                     .ok());
}

} // namespace ReglasFormulariosPrueba
