// Los formularios recibidos y enviados contra el servidor local: la ida y vuelta de uno de dos partes (el
// emisor lo envía, el receptor lo ve en sus recibidos, lo completa y la fila acaba completada con su PDF, que
// el emisor descarga y un tercero no), el procesado que falla tras completar y el reintento del emisor, las
// páginas de enviados con una fila de más, y el borrado (el receptor no borra; el emisor borra la fila, sus
// adjuntos y su PDF). Sin pantalla: las edades, el aspecto por estado y los textos del borrado en tablas.

#include "ApoyoBackend.h"

#include "Main/Navegacion/Pestanas/ServicioTecnico/EnvioFormulario.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Recividos-Enviados/FormulariosPendientesRepositorio.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Recividos-Enviados/PiezasPendientes.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Recividos-Enviados/TokensRecividosEnviados.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;

namespace RecividosEnviadosPrueba {

QByteArray firmaPng()
{
    QImage imagen(200, 80, QImage::Format_ARGB32);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setPen(QPen(QColor(0x00, 0x33, 0xCC), 5));
    p.drawLine(10, 70, 190, 10);
    p.end();
    QByteArray b;
    QBuffer buffer(&b);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return b;
}

class RecividosEnviados : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temporal.isValid());
        auto& bd = BaseDatosPrueba::instancia();
        bd.ejecutar("TRUNCATE public.formularios_respuestas, public.formularios_builder CASCADE");
        bd.ejecutar("DELETE FROM devstack.fallos_funciones");
        bd.ejecutar(
            "DELETE FROM storage.objects WHERE bucket_id IN ('formulario_adjuntos', 'formulario_pdfs')");
        auto& servidor = ServidorBackendPrueba::instancia();
        servidor.crearUsuario("emisor.rec@velmora.test", "Secreto-Re1", "usuario", "Elena Emisora");
        servidor.crearUsuario("receptor.rec@velmora.test", "Secreto-Re2", "usuario", "Rubén Receptor");
        emisor = conSesion(u"emisor.rec@velmora.test"_s, u"Secreto-Re1"_s);
        receptor = conSesion(u"receptor.rec@velmora.test"_s, u"Secreto-Re2"_s);
        tercero = ApoyoBackend::clienteConSesion("tercero.rec@velmora.test", "Secreto-Re3");
        deEmisor = std::make_unique<FormulariosPendientesRepositorio>(emisor.get());
        deReceptor = std::make_unique<FormulariosPendientesRepositorio>(receptor.get());
        deTercero = std::make_unique<FormulariosPendientesRepositorio>(tercero.get());
        idEmisor = deEmisor->usuarioId();
        idReceptor = deReceptor->usuarioId();
        const json estructura = {
            {"version", 1},
            {"pdf_estilo", {{"color_cabecera", 4279592384u}, {"nombre_empresa", "Velmora"}}},
            {"secciones",
             json::array({json{
                 {"id", "s1"},
                 {"titulo", "Revisión"},
                 {"elementos", json::array({json{{"id", "equipo"}, {"tipo", "texto"}, {"etiqueta", "Equipo"}},
                                            json{{"id", "firma"}, {"tipo", "firma"}, {"etiqueta", "Firma"}},
                                            json{{"id", "conforme"},
                                                 {"tipo", "texto"},
                                                 {"etiqueta", "Conformidad"},
                                                 {"rellena_por", "receptor"}},
                                            json{{"id", "firma_r"},
                                                 {"tipo", "firma"},
                                                 {"etiqueta", "Firma del cliente"},
                                                 {"rellena_por", "receptor"}}})}}})}};
        bd.consultar("INSERT INTO public.formularios_builder (id, nombre, flujo_colaborativo, "
                     "generar_pdf_al_enviar, estructura) VALUES ('f-dos', 'Revisión de caldera', true, true, "
                     "$1::jsonb) RETURNING id",
                     {estructura.dump()});
    }

    static std::unique_ptr<ClienteBackend> conSesion(const QString& email, const QString& clave)
    {
        auto c = ApoyoBackend::nuevoCliente();
        EXPECT_TRUE(esperar(c->auth()->iniciarSesionConContrasena(email, clave)).ok());
        return c;
    }

    // Lo que hace el emisor al enviar uno de dos partes: la fila, su firma y sus respuestas.
    QString enviarDelEmisor()
    {
        const QString id = QString::fromStdString(BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.formularios_respuestas (formulario_id, formulario_nombre, "
            "generar_pdf_al_enviar, "
            "created_by, receptor_id, estado_envio) VALUES ('f-dos', 'Revisión de caldera', true, $1, $2, "
            "'pendiente_receptor') RETURNING id",
            {idEmisor.toStdString(), idReceptor.toStdString()})[0][0]);
        const QString ruta = EnvioFormulario::rutaFirma(u"f-dos"_s, id, u"firma"_s);
        CuboAlmacenamiento::OpcionesSubida opciones;
        opciones.sobrescribir = true;
        EXPECT_TRUE(esperar(emisor->cubo(u"formulario_adjuntos"_s).subir(ruta, firmaPng(), opciones)).ok());
        const json respuestas = {
            {"equipo", {{"campo_id", "equipo"}, {"tipo", "texto"}, {"valor", "Caldera Ñ-3 del sótano"}}},
            {"firma", {{"campo_id", "firma"}, {"tipo", "firma"}, {"valor", "firma_adjunta"}}}};
        const json adjuntos =
            json::array({json{{"campo_id", "firma"}, {"nombre", "firma.png"}, {"path", ruta.toStdString()}}});
        EXPECT_TRUE(
            esperar(deEmisor->actualizar(id, json{{"respuestas", respuestas}, {"adjuntos", adjuntos}})).ok());
        return id;
    }

    // Lo que guarda el receptor al completar su parte (la fila pasa a "pendiente").
    void completarDelReceptor(const QString& id)
    {
        const QString ruta = EnvioFormulario::rutaFirma(u"f-dos"_s, id, u"firma_r"_s, true);
        CuboAlmacenamiento::OpcionesSubida opciones;
        opciones.sobrescribir = true;
        EXPECT_TRUE(esperar(receptor->cubo(u"formulario_adjuntos"_s).subir(ruta, firmaPng(), opciones)).ok());
        const json respuestas = {
            {"conforme", {{"campo_id", "conforme"}, {"tipo", "texto"}, {"valor", "Conforme, José Muñoz"}}},
            {"firma_r", {{"campo_id", "firma_r"}, {"tipo", "firma"}, {"valor", "firma_adjunta"}}}};
        const json adjuntos = json::array(
            {json{{"campo_id", "firma_r"}, {"nombre", "firma_receptor.png"}, {"path", ruta.toStdString()}}});
        EXPECT_TRUE(esperar(deReceptor->actualizar(id, json{{"respuestas_receptor", respuestas},
                                                            {"adjuntos_receptor", adjuntos},
                                                            {"estado_envio", "pendiente"},
                                                            {"error_envio", nullptr}}))
                        .ok());
    }

    static std::string estado(const QString& id)
    {
        const auto r =
            BaseDatosPrueba::instancia().consultar("SELECT estado_envio || '|' || coalesce(pdf_path, '') "
                                                   "FROM public.formularios_respuestas WHERE id = $1",
                                                   {id.toStdString()});
        return r.empty() ? std::string("(borrada)") : r[0][0];
    }

    QTemporaryDir temporal;
    std::unique_ptr<ClienteBackend> emisor, receptor, tercero;
    std::unique_ptr<FormulariosPendientesRepositorio> deEmisor, deReceptor, deTercero;
    QString idEmisor, idReceptor;
};

} // namespace RecividosEnviadosPrueba

using namespace RecividosEnviadosPrueba;

// El emisor envía, el receptor lo encuentra con el perfil del emisor, lo completa y lo procesa: la fila queda
// completada con su PDF en "<formulario>/<fila>.pdf", con las respuestas de las dos partes; el emisor lo ve
// completado y descarga el PDF por la URL firmada, el receptor también, y a un tercero se le niega.
TEST_F(RecividosEnviados, IdaYVueltaDeDosPartesConPdf)
{
    const QString id = enviarDelEmisor();
    const auto recibidos = esperar(deReceptor->recibidos(idReceptor));
    ASSERT_TRUE(recibidos.ok()) << recibidos.error().texto().toStdString();
    ASSERT_EQ(recibidos->size(), 1);
    const BorradorPendiente& b = recibidos->first();
    EXPECT_EQ(b.id, id);
    EXPECT_EQ(b.formularioId, u"f-dos"_s);
    EXPECT_EQ(b.emisorNombre, u"Elena Emisora"_s);
    EXPECT_EQ(b.camposReceptor(), 2);
    EXPECT_EQ(b.respuestas["equipo"]["valor"], "Caldera Ñ-3 del sótano");
    EXPECT_TRUE(esperar(deEmisor->recibidos(idEmisor))->isEmpty());

    completarDelReceptor(id);
    const auto procesado = esperar(deReceptor->llamarFuncion(
        u"procesar-formulario"_s, json{{"respuesta_id", id.toStdString()}, {"rol", "receptor"}}));
    ASSERT_TRUE(procesado.ok()) << procesado.error().texto().toStdString();
    EXPECT_TRUE(
        esperar(deReceptor->llamarFuncion(u"notificar-emisor"_s, json{{"respuesta_id", id.toStdString()}}))
            .ok());
    EXPECT_EQ(estado(id), "completado|f-dos/" + id.toStdString() + ".pdf");
    EXPECT_TRUE(esperar(deReceptor->recibidos(idReceptor))->isEmpty());

    const auto enviados = esperar(deEmisor->enviados(idEmisor, 30));
    ASSERT_TRUE(enviados.ok());
    ASSERT_EQ(enviados->formularios.size(), 1);
    const FormularioEnviado& f = enviados->formularios.first();
    EXPECT_TRUE(f.completado());
    EXPECT_EQ(f.receptorNombre, u"Rubén Receptor"_s);
    EXPECT_EQ(f.receptorEmail, u"receptor.rec@velmora.test"_s);
    ASSERT_TRUE(f.pdfPath);

    const QString destino = temporal.filePath(u"f.pdf"_s);
    const auto bajado = esperar(deEmisor->descargarPdf(*f.pdfPath, destino));
    ASSERT_TRUE(bajado.ok()) << bajado.error().texto().toStdString();
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(destino), QPdfDocument::Error::None);
    const QString texto = pdf.getAllText(0).text();
    for (const QString& t : {u"Caldera Ñ-3 del sótano"_s, u"Conforme, José Muñoz"_s, u"VELMORA"_s,
                             u"Revisión de caldera"_s, u"Firma del cliente"_s})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString();
    // Las dos firmas, dibujadas (sus trazos azules) y no dichas con texto.
    EXPECT_FALSE(texto.contains(u"Firma adjunta"_s));
    const QImage pagina = pdf.render(0, QSize(595, 842));
    int azules = 0;
    for (int y = 110; y < 842; ++y)
        for (int x = 0; x < 595; ++x) {
            const QRgb c = pagina.pixel(x, y);
            azules += qBlue(c) > 150 && qRed(c) < 80 && qGreen(c) < 120;
        }
    EXPECT_GT(azules, 200);
    EXPECT_TRUE(esperar(deReceptor->descargarPdf(*f.pdfPath, temporal.filePath(u"r.pdf"_s))).ok());
    const auto ajeno = esperar(deTercero->descargarPdf(*f.pdfPath, temporal.filePath(u"t.pdf"_s)));
    EXPECT_FALSE(ajeno.ok());
    EXPECT_FALSE(QFile::exists(temporal.filePath(u"t.pdf"_s)));
}

// El procesado falla tras completar: la fila queda en "error" con la parte del receptor guardada, y el emisor
// la ve reintentable y la reintenta como parte del receptor; sin respuestas del receptor, el emisor no
// procesa como receptor.
TEST_F(RecividosEnviados, ProcesadoFallidoYReintentoDelEmisor)
{
    const QString id = enviarDelEmisor();
    EXPECT_EQ(esperar(deEmisor->llamarFuncion(u"procesar-formulario"_s,
                                              json{{"respuesta_id", id.toStdString()}, {"rol", "receptor"}}))
                  .error()
                  .estado,
              403);
    completarDelReceptor(id);
    auto& bd = BaseDatosPrueba::instancia();
    bd.ejecutar("INSERT INTO devstack.fallos_funciones VALUES ('procesar-formulario')");
    const auto fallo = esperar(deReceptor->llamarFuncion(
        u"procesar-formulario"_s, json{{"respuesta_id", id.toStdString()}, {"rol", "receptor"}}));
    ASSERT_FALSE(fallo.ok());
    EXPECT_TRUE(
        esperar(deReceptor->actualizar(
                    id, json{{"estado_envio", "error"}, {"error_envio", fallo.error().texto().toStdString()}},
                    true))
            .ok());
    auto enviados = esperar(deEmisor->enviados(idEmisor, 30));
    ASSERT_EQ(enviados->formularios.size(), 1);
    EXPECT_TRUE(enviados->formularios.first().conError());
    EXPECT_TRUE(enviados->formularios.first().reintentable());
    EXPECT_FALSE(enviados->formularios.first().respuestasReceptor.empty());
    bd.ejecutar("DELETE FROM devstack.fallos_funciones");
    const auto reintento = esperar(deEmisor->llamarFuncion(
        u"procesar-formulario"_s, json{{"respuesta_id", id.toStdString()}, {"rol", "receptor"}}));
    ASSERT_TRUE(reintento.ok()) << reintento.error().texto().toStdString();
    EXPECT_EQ(estado(id), "completado|f-dos/" + id.toStdString() + ".pdf");
    // Una fila ya completada no se procesa otra vez (ni manda otra vez los correos).
    EXPECT_FALSE(
        esperar(deEmisor->llamarFuncion(u"procesar-formulario"_s,
                                        json{{"respuesta_id", id.toStdString()}, {"rol", "receptor"}}))
            .ok());
}

// Los enviados se leen con una fila de más: con 30 no hay más; con 31 se ven 30 y hay más, y con el límite en
// 60 se ven las 31, las más nuevas primero.
TEST_F(RecividosEnviados, PaginasDeEnviados)
{
    auto& bd = BaseDatosPrueba::instancia();
    const auto insertar = [&](int n) {
        bd.consultar(
            "INSERT INTO public.formularios_respuestas (formulario_id, formulario_nombre, created_by, "
            "estado_envio) SELECT 'f-dos', 'Envío ' || g, $1, CASE WHEN g % 3 = 0 THEN 'completado' "
            "ELSE 'error' END FROM generate_series(1, $2::int) g RETURNING id",
            {idEmisor.toStdString(), std::to_string(n)});
        // Fechas distintas, de la primera a la última.
        bd.ejecutar("UPDATE public.formularios_respuestas SET created_at = now() - make_interval(mins => "
                    "(100 - substr(formulario_nombre, 7)::int))");
    };
    insertar(30);
    auto pagina = esperar(deEmisor->enviados(idEmisor, 30));
    ASSERT_TRUE(pagina.ok());
    EXPECT_EQ(pagina->formularios.size(), 30);
    EXPECT_FALSE(pagina->hayMas);
    bd.ejecutar("TRUNCATE public.formularios_respuestas");
    insertar(31);
    pagina = esperar(deEmisor->enviados(idEmisor, 30));
    EXPECT_EQ(pagina->formularios.size(), 30);
    EXPECT_TRUE(pagina->hayMas);
    EXPECT_EQ(pagina->formularios.first().formularioNombre, u"Envío 31"_s);
    pagina = esperar(deEmisor->enviados(idEmisor, 60));
    EXPECT_EQ(pagina->formularios.size(), 31);
    EXPECT_FALSE(pagina->hayMas);
    EXPECT_EQ(pagina->formularios.last().formularioNombre, u"Envío 1"_s);
    EXPECT_TRUE(esperar(deReceptor->enviados(idReceptor, 30))->formularios.isEmpty());
}

// El receptor no borra lo que le enviaron (no se borra nada); el emisor borra la fila, y con ella se van del
// almacén sus adjuntos de las dos partes y su PDF (filas y ficheros), no los de otra fila.
TEST_F(RecividosEnviados, BorradoSoloDelEmisorConSusObjetos)
{
    const QString id = enviarDelEmisor();
    completarDelReceptor(id);
    ASSERT_TRUE(
        esperar(deReceptor->llamarFuncion(u"procesar-formulario"_s,
                                          json{{"respuesta_id", id.toStdString()}, {"rol", "receptor"}}))
            .ok());
    const QString otra = enviarDelEmisor();
    auto& bd = BaseDatosPrueba::instancia();
    const auto objetos = [&](const QString& fila) {
        return bd.consultar(
            "SELECT bucket_id || '/' || name FROM storage.objects WHERE name LIKE '%' || $1 || '%' "
            "ORDER BY 1",
            {fila.toStdString()});
    };
    const auto antes = objetos(id);
    ASSERT_EQ(antes.size(), 3u); // las dos firmas y el PDF
    const QString datos = ServidorBackendPrueba::instancia().carpetaDatos();
    for (const auto& o : antes)
        EXPECT_TRUE(QFile::exists(datos + u'/' + QString::fromStdString(o[0]))) << o[0];

    const auto delReceptor = esperar(deReceptor->eliminar({id}));
    ASSERT_TRUE(delReceptor.ok());
    EXPECT_EQ(*delReceptor, 0);
    EXPECT_NE(estado(id), "(borrada)");
    EXPECT_EQ(objetos(id).size(), 3u);

    const auto delEmisor = esperar(deEmisor->eliminar({id}));
    ASSERT_TRUE(delEmisor.ok());
    EXPECT_EQ(*delEmisor, 1);
    EXPECT_EQ(estado(id), "(borrada)");
    EXPECT_TRUE(objetos(id).empty());
    for (const auto& o : antes)
        EXPECT_FALSE(QFile::exists(datos + u'/' + QString::fromStdString(o[0]))) << o[0];
    EXPECT_EQ(objetos(otra).size(), 1u);
    EXPECT_NE(estado(otra), "(borrada)");
}

// Las edades alrededor de cada umbral (una fecha futura es de ahora), con el reloj fijo.
TEST(PiezasPendientes, FechaRelativa)
{
    const QDateTime ahora(QDate(2025, 3, 12), QTime(12, 0), Qt::LocalTime);
    const struct
    {
        qint64 segundos;
        QString texto;
    } casos[] = {
        {-3600, u"Hace 0 min"_s},
        {0, u"Hace 0 min"_s},
        {59 * 60 + 59, u"Hace 59 min"_s},
        {60 * 60, u"Hace 1 h"_s},
        {23 * 3600 + 59 * 60, u"Hace 23 h"_s},
        {24 * 3600, u"Ayer"_s},
        {47 * 3600 + 59 * 60, u"Ayer"_s},
        {48 * 3600, u"Hace 2 días"_s},
        {6 * 86400 + 23 * 3600, u"Hace 6 días"_s},
        {7 * 86400, u"05/03/2025  12:00"_s},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.segundos);
        EXPECT_EQ(PiezasPendientes::fechaRelativa(ahora.addSecs(-c.segundos), ahora), c.texto);
    }
    EXPECT_EQ(PiezasPendientes::formatearFecha(QDateTime(QDate(2025, 3, 5), QTime(9, 7), Qt::LocalTime)),
              u"05/03/2025  09:07"_s);
}

// El aspecto de cada estado de un enviado, y cuándo se puede reintentar.
TEST(PiezasPendientes, AspectoPorEstado)
{
    using namespace TokensRecividosEnviados;
    const struct
    {
        const char* estado;
        bool conRespuestas;
        PiezasPendientes::EstadoVisual visual;
        QRgb color;
        QString insignia;
        char16_t icono;
        bool reintentable;
    } casos[] = {
        {"error", true, PiezasPendientes::EstadoVisual::error, estadoError, u"Error"_s, 0xe2c1, true},
        {"error", false, PiezasPendientes::EstadoVisual::error, estadoError, u"Error"_s, 0xe2c1, false},
        {"completado", true, PiezasPendientes::EstadoVisual::completado, estadoCompletado, u"Completado"_s,
         0xe2e6, false},
        {"enviado", true, PiezasPendientes::EstadoVisual::completado, estadoCompletado, u"Completado"_s,
         0xe2e6, false},
        {"pendiente_receptor", true, PiezasPendientes::EstadoVisual::espera, estadoEspera, u"En espera"_s,
         0xf1bb, false},
        {"procesando_receptor", true, PiezasPendientes::EstadoVisual::espera, estadoEspera, u"En espera"_s,
         0xf1bb, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.estado) + (c.conRespuestas ? " con respuestas" : ""));
        FormularioEnviado f;
        f.estadoEnvio = QString::fromLatin1(c.estado);
        if (c.conRespuestas)
            f.respuestas = json{{"a", 1}};
        const auto a = PiezasPendientes::aspecto(f);
        EXPECT_EQ(a.estado, c.visual);
        EXPECT_EQ(a.color, c.color);
        EXPECT_EQ(a.insignia, c.insignia);
        EXPECT_EQ(a.iconoTarjeta.codigo(), c.icono);
        EXPECT_EQ(f.reintentable(), c.reintentable);
    }
    // Solo la parte del receptor también se reintenta.
    FormularioEnviado soloReceptor;
    soloReceptor.estadoEnvio = u"error"_s;
    soloReceptor.respuestasReceptor = json{{"b", 2}};
    EXPECT_TRUE(soloReceptor.reintentable());
}

// Los textos del borrado de uno y de varios, el chip de campos y la barra de selección.
TEST(PiezasPendientes, TextosDeBorradoYContadores)
{
    const auto uno = PiezasPendientes::textosBorrado(1);
    EXPECT_EQ(uno.titulo, u"Eliminar formulario"_s);
    EXPECT_EQ(uno.cuerpo, u"Esta acción eliminará permanentemente el formulario seleccionado de la base de "
                          u"datos.\n\nNo podrás recuperarlo después."_s);
    EXPECT_EQ(uno.boton, u"Eliminar"_s);
    EXPECT_EQ(uno.hecho, u"Formulario eliminado correctamente"_s);
    const auto tres = PiezasPendientes::textosBorrado(3);
    EXPECT_EQ(tres.titulo, u"Eliminar formularios"_s);
    EXPECT_EQ(tres.cuerpo,
              u"Esta acción eliminará permanentemente los 3 formularios seleccionados.\n\nNo podrás "
              u"recuperarlos después."_s);
    EXPECT_EQ(tres.boton, u"Eliminar todo"_s);
    EXPECT_EQ(tres.hecho, u"3 formularios eliminados correctamente"_s);
    EXPECT_EQ(PiezasPendientes::camposARellenar(1), u"1 campo a rellenar"_s);
    EXPECT_EQ(PiezasPendientes::camposARellenar(0), u"0 campos a rellenar"_s);
    EXPECT_EQ(PiezasPendientes::seleccionados(1), u"1 seleccionado"_s);
    EXPECT_EQ(PiezasPendientes::seleccionados(2), u"2 seleccionados"_s);
    EXPECT_EQ(PiezasPendientes::inicial(u"ana"_s), u"A"_s);
    EXPECT_EQ(PiezasPendientes::inicial(QString()), u"?"_s);
}
