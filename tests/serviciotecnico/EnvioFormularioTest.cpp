// El envío de un formulario contra el servidor local: uno de una parte y uno de dos, el fallo del procesado
// (interruptor del devstack) con el reintento sobre la misma fila, la fila recordada en cada estado, la falta
// de conexión, el "error" tardío que no tapa una fila procesada, las respuestas y los adjuntos frente a lo
// esperado, rutas y tipos de nombres raros e ids hostiles, los correos de los destinatarios activos y quien
// no es parte de la fila. Sin pantalla: el texto del botón durante la subida (subidor propio con reloj
// simulado), el aviso del borrador y el borrador que vuelve al abrir otra vez el formulario.

#include "ApoyoBackend.h"
#include "RelojFalso.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/BorradoresFormulario.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/EnvioFormulario.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/FirmaActivaGlobal.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/FormularioDinamico.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/FormulariosRepositorio.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;

namespace EnvioFormularioPrueba {

ElementoPublicado elemento(const QString& id, const QString& tipo, const QString& rellenaPor = u"emisor"_s)
{
    ElementoPublicado e;
    e.id = id;
    e.tipo = tipo;
    e.etiqueta = u"Etiqueta "_s + id;
    e.rellenaPor = rellenaPor;
    e.fondoBloque = LecturaFormulario::colorPorDefecto;
    if (tipo == u"desplegable"_s)
        e.opciones = {u"Gas"_s, u"Eléctrica"_s};
    return e;
}

// Dos secciones: datos (texto, interruptor, desplegable, bloque) y adjuntos (archivos, firma); en el de dos
// partes, el último texto lo rellena el receptor.
FormularioPublicado formulario(const QString& id, bool dosPartes)
{
    FormularioPublicado f;
    f.id = id;
    f.nombre = u"Revisión "_s + id;
    f.flujoColaborativo = dosPartes;
    f.generarPdfAlEnviar = true;
    SeccionPublicada datos;
    datos.id = u"s-datos"_s;
    datos.titulo = u"Datos"_s;
    datos.elementos = {elemento(u"equipo"_s, u"texto"_s), elemento(u"ok"_s, u"switchCampo"_s),
                       elemento(u"tipo"_s, u"desplegable"_s), elemento(u"nota"_s, u"bloqueInformativo"_s)};
    SeccionPublicada adjuntos;
    adjuntos.id = u"s-adj"_s;
    adjuntos.titulo = u"Adjuntos"_s;
    adjuntos.elementos = {elemento(u"fotos"_s, u"archivo"_s), elemento(u"firma"_s, u"firma"_s)};
    if (dosPartes)
        adjuntos.elementos << elemento(u"conforme"_s, u"texto"_s, u"receptor"_s);
    f.secciones = {datos, adjuntos};
    return f;
}

// Un subidor que tarda lo que diga el reloj del proyecto: la primera subida 100 ms, la segunda 200…
class SubidorLento : public SubidorAdjuntos
{
public:
    QCoro::Task<ResultadoBackend<Nada>> subir(AdjuntoPorSubir adjunto) override
    {
        const int turno = ++_turnos;
        ++empezadas;
        co_await Reloj::actual().esperar(std::chrono::milliseconds(100 * turno));
        subidas << adjunto.rutaObjeto;
        co_return Nada{};
    }
    QStringList subidas;
    int empezadas = 0;

private:
    int _turnos = 0;
};

class Envio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cajas.isValid() && archivos.isValid());
        almacen = std::make_unique<AlmacenCajas>(cajas.path());
        BorradoresFormulario::usarAlmacen(almacen.get());
        auto& bd = BaseDatosPrueba::instancia();
        bd.ejecutar("TRUNCATE public.formularios_respuestas, public.formularios_builder CASCADE");
        bd.ejecutar("DELETE FROM devstack.fallos_funciones");
        bd.ejecutar("DELETE FROM storage.objects WHERE bucket_id = 'formulario_adjuntos'");
        auto& servidor = ServidorBackendPrueba::instancia();
        idAna = servidor.crearUsuario("ana.envio@velmora.test", "Secreto-En1", "usuario", "Ana Ortiz");
        cliente = ApoyoBackend::clienteConSesion("yo.envio@velmora.test", "Secreto-En2");
        otro = ApoyoBackend::clienteConSesion("otro.envio@velmora.test", "Secreto-En3");
        ana = ApoyoBackend::nuevoCliente();
        ASSERT_TRUE(
            esperar(ana->auth()->iniciarSesionConContrasena(u"ana.envio@velmora.test"_s, u"Secreto-En1"_s))
                .ok());
        yo = cliente->auth()->sesionActual()->usuarioId();
        repositorio = std::make_unique<FormulariosRepositorio>(cliente.get());
        bd.ejecutar("INSERT INTO public.formularios_builder (id, nombre, flujo_colaborativo) VALUES "
                    "('f-una', 'Revisión f-una', false), ('f-dos', 'Revisión f-dos', true)");
        bd.ejecutar("INSERT INTO public.formulario_destinatarios (formulario_id, email, activo) VALUES "
                    "('f-una', 'jefe@velmora.test', true), ('f-una', 'oficina@velmora.test', true), "
                    "('f-una', 'baja@velmora.test', false)");
        foto = archivo(u"Foto.JPG"_s, QByteArray(3000, 'j'));
        informe = archivo(u"informe"_s, "sin extension");
    }
    void TearDown() override
    {
        navegador.reset();
        firmaActivaGlobal().setValor(false);
        BorradoresFormulario::usarAlmacen(nullptr);
    }

    QString archivo(const QString& nombre, const QByteArray& datos)
    {
        const QString ruta = archivos.filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
        return ruta;
    }

    FormularioDinamico* montar(const FormularioPublicado& f)
    {
        navegador = std::make_unique<Navegador>();
        navegador->resize(700, 900);
        auto* pagina = new QWidget;
        auto* columna = new QVBoxLayout(pagina);
        columna->setContentsMargins(0, 0, 0, 0);
        auto* desplazable = new QScrollArea;
        desplazable->setWidgetResizable(true);
        auto* formulario = new FormularioDinamico(f, repositorio.get());
        desplazable->setWidget(formulario);
        columna->addWidget(desplazable);
        navegador->empujar(pagina, Transicion::ninguna());
        navegador->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(navegador.get()));
        return formulario;
    }

    // Texto con blancos alrededor, interruptor encendido, "Eléctrica" y los dos archivos.
    static void rellenar(FormularioDinamico* f)
    {
        f->setTexto(u"equipo"_s, u"  Caldera 3 "_s);
        QTest::mouseClick(f->campo(u"ok"_s)->findChild<QWidget*>(u"filaInterruptor"_s), Qt::LeftButton);
        auto* lista = f->campo(u"tipo"_s)->findChild<QComboBox*>();
        const int i = lista->findText(u"Eléctrica"_s);
        lista->setCurrentIndex(i);
        emit lista->activated(i);
    }

    QStringList mensajes() const
    {
        QStringList textos;
        for (QWidget* w : navegador->overlay()->entradas()) {
            if (w->objectName() != QLatin1String(SnackBarUtils::nombreTarjeta))
                continue;
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().size() > 1)
                    textos << l->text();
        }
        return textos;
    }

    static std::vector<std::vector<std::string>> filas()
    {
        return BaseDatosPrueba::instancia().consultar(
            "SELECT id, estado_envio, coalesce(error_envio, ''), respuestas::text, adjuntos::text, "
            "coalesce(receptor_id::text, ''), formulario_nombre, generar_pdf_al_enviar::text "
            "FROM public.formularios_respuestas ORDER BY created_at");
    }
    static std::vector<std::vector<std::string>> objetos()
    {
        return BaseDatosPrueba::instancia().consultar(
            "SELECT name, metadata->>'mimetype', metadata->>'cacheControl' FROM storage.objects "
            "WHERE bucket_id = 'formulario_adjuntos' ORDER BY name");
    }
    static std::vector<std::string> correos(const std::string& fila)
    {
        std::vector<std::string> r;
        for (const auto& f : BaseDatosPrueba::instancia().consultar(
                 "SELECT destinatario FROM devstack.buzon_salida WHERE datos->>'respuesta_id' = $1 "
                 "ORDER BY destinatario",
                 {fila}))
            r.push_back(f[0]);
        return r;
    }

    QTemporaryDir cajas, archivos;
    std::unique_ptr<AlmacenCajas> almacen;
    std::string idAna;
    QString yo;
    QString foto, informe;
    std::unique_ptr<ClienteBackend> cliente, otro, ana;
    std::unique_ptr<FormulariosRepositorio> repositorio;
    std::unique_ptr<Navegador> navegador;
};

// Lo que debe quedar en `respuestas` y `adjuntos` de una fila del formulario de una parte.
json esperadas(const std::string& fila)
{
    const std::string base = "f-una/" + fila + "/";
    const json fotoEntrada = {
        {"campo_id", "fotos"},          {"campo_etiqueta", "Etiqueta fotos"}, {"nombre", "Foto.JPG"},
        {"path", base + "fotos_0.jpg"}, {"bucket", "formulario_adjuntos"},    {"size", 3000},
        {"extension", "JPG"},           {"content_type", "image/jpeg"}};
    const json informeEntrada = {{"campo_id", "fotos"},
                                 {"campo_etiqueta", "Etiqueta fotos"},
                                 {"nombre", "informe"},
                                 {"path", base + "fotos_1.informe"},
                                 {"bucket", "formulario_adjuntos"},
                                 {"size", 13},
                                 {"extension", "informe"},
                                 {"content_type", "application/octet-stream"}};
    const auto campo = [](const char* seccion, const char* titulo, const char* id, const char* tipo,
                          json valor) {
        return json{{"seccion_id", seccion}, {"seccion_titulo", titulo},
                    {"campo_id", id},        {"campo_etiqueta", std::string("Etiqueta ") + id},
                    {"tipo", tipo},          {"valor", std::move(valor)}};
    };
    return json{{"respuestas",
                 {{"equipo", campo("s-datos", "Datos", "equipo", "texto", "Caldera 3")},
                  {"ok", campo("s-datos", "Datos", "ok", "switchCampo", true)},
                  {"tipo", campo("s-datos", "Datos", "tipo", "desplegable", "Eléctrica")},
                  {"fotos", campo("s-adj", "Adjuntos", "fotos", "archivo",
                                  json::array({fotoEntrada, informeEntrada}))},
                  {"firma", campo("s-adj", "Adjuntos", "firma", "firma", nullptr)}}},
                {"adjuntos", json::array({fotoEntrada, informeEntrada})}};
}

// Primer envío de uno de una parte: una fila que el procesado deja "completado", las respuestas y los
// adjuntos como se esperan, los dos objetos con su tipo y caché, un correo por destinatario activo (ninguno
// al inactivo), el mensaje verde, todo vacío y sin borrador.
TEST_F(Envio, UnaPartePrimerEnvio)
{
    auto* f = montar(formulario(u"f-una"_s, false));
    rellenar(f);
    f->anadirArchivos(u"fotos"_s, {foto, informe});
    esperar(f->_enviarFormulario());

    const auto r = filas();
    ASSERT_EQ(r.size(), 1u);
    const std::string id = r[0][0];
    EXPECT_EQ(r[0][1], "completado") << r[0][2];
    EXPECT_EQ(r[0][6], "Revisión f-una");
    EXPECT_EQ(r[0][7], "true");
    const json esperado = esperadas(id);
    EXPECT_EQ(nlohmann::json::parse(r[0][3]), nlohmann::json::parse(esperado["respuestas"].dump()));
    EXPECT_EQ(nlohmann::json::parse(r[0][4]), nlohmann::json::parse(esperado["adjuntos"].dump()));
    EXPECT_EQ(objetos(),
              (std::vector<std::vector<std::string>>{
                  {"f-una/" + id + "/fotos_0.jpg", "image/jpeg", "max-age=3600"},
                  {"f-una/" + id + "/fotos_1.informe", "application/octet-stream", "max-age=3600"}}));
    EXPECT_EQ(correos(id), (std::vector<std::string>{"jefe@velmora.test", "oficina@velmora.test"}));
    EXPECT_TRUE(mensajes().contains(u"Formulario enviado correctamente."_s));
    EXPECT_EQ(f->texto(u"equipo"_s), QString());
    EXPECT_FALSE(f->interruptor(u"ok"_s));
    EXPECT_TRUE(f->archivos(u"fotos"_s).isEmpty());
    EXPECT_FALSE(f->respuestaFallida());
    EXPECT_FALSE(f->enviando());
    EXPECT_FALSE(BorradoresFormulario::leer(yo, u"f-una"_s));
    EXPECT_EQ(f->labelBoton(), u"Enviar formulario"_s);
}

// Uno de dos partes: la fila espera al receptor con las respuestas del emisor solamente, el receptor recibe
// su correo y el mensaje azul le nombra; el procesado no corre (nadie más recibe correo).
TEST_F(Envio, DosPartesAlReceptor)
{
    auto* f = montar(formulario(u"f-dos"_s, true));
    ASSERT_TRUE(esperarQue([&] { return !f->cargandoCandidatos(); }));
    rellenar(f);
    f->elegirReceptor(
        UsuarioSelector{QString::fromStdString(idAna), u"Ana Ortiz"_s, u"ana.envio@velmora.test"_s, {}});
    esperar(f->_enviarFormulario());

    const auto r = filas();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][1], "pendiente_receptor") << r[0][2];
    EXPECT_EQ(r[0][5], idAna);
    const auto respuestas = nlohmann::json::parse(r[0][3]);
    EXPECT_TRUE(respuestas.contains("equipo"));
    EXPECT_FALSE(respuestas.contains("conforme")) << "lo del receptor no va en las respuestas del emisor";
    EXPECT_EQ(correos(r[0][0]), std::vector<std::string>{"ana.envio@velmora.test"});
    EXPECT_TRUE(mensajes().contains(u"Formulario enviado a Ana Ortiz. Esperando que complete su parte."_s));
    EXPECT_FALSE(f->receptor());
    // El receptor ve la fila que le espera.
    const auto suya = esperar(ana->desde(u"formularios_respuestas"_s).select(u"id"_s).ejecutar());
    ASSERT_TRUE(suya.ok());
    EXPECT_EQ(suya->datos.size(), 1u);
}

// El procesado falla (interruptor del devstack): la fila queda en "error" con el texto del fallo, los datos
// siguen en pantalla, el botón dice "Reintentar envío", el borrador guarda la fila y sale la frase del fallo
// del servidor. El reintento usa la misma fila, sobrescribe los mismos objetos y acaba "completado".
TEST_F(Envio, FalloDelProcesadoYReintentoEnLaMismaFila)
{
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO devstack.fallos_funciones VALUES ('procesar-formulario')");
    auto* f = montar(formulario(u"f-una"_s, false));
    rellenar(f);
    f->anadirArchivos(u"fotos"_s, {foto, informe});
    esperar(f->_enviarFormulario());

    auto r = filas();
    ASSERT_EQ(r.size(), 1u);
    const std::string id = r[0][0];
    EXPECT_EQ(r[0][1], "error");
    EXPECT_NE(r[0][2].find("Fallo provocado del procesado"), std::string::npos) << r[0][2];
    EXPECT_TRUE(mensajes().contains(
        u"No se pudo enviar el formulario. Tus datos siguen aquí: pulsa \"Reintentar envío\"."_s));
    EXPECT_EQ(f->respuestaFallida(), QString::fromStdString(id));
    EXPECT_EQ(f->labelBoton(), u"Reintentar envío"_s);
    EXPECT_EQ(f->texto(u"equipo"_s), u"  Caldera 3 "_s);
    EXPECT_EQ(f->archivos(u"fotos"_s).size(), 2);
    const auto borrador = BorradoresFormulario::leer(yo, u"f-una"_s);
    ASSERT_TRUE(borrador);
    EXPECT_EQ(borrador->respuestaIdFallida, QString::fromStdString(id));
    EXPECT_EQ(borrador->textos.value(u"equipo"_s), u"  Caldera 3 "_s);
    ASSERT_NE(f->avisoBorrador()->findChild<QWidget*>(u"avisoEnvioPendiente"_s), nullptr);
    EXPECT_TRUE(correos(id).empty());
    const auto antes = objetos();
    ASSERT_EQ(antes.size(), 2u);

    BaseDatosPrueba::instancia().ejecutar("DELETE FROM devstack.fallos_funciones");
    esperar(f->_enviarFormulario());
    r = filas();
    ASSERT_EQ(r.size(), 1u) << "el reintento no crea otra fila";
    EXPECT_EQ(r[0][0], id);
    EXPECT_EQ(r[0][1], "completado");
    EXPECT_EQ(r[0][2], "");
    EXPECT_EQ(objetos(), antes);
    EXPECT_EQ(correos(id).size(), 2u);
    EXPECT_FALSE(BorradoresFormulario::leer(yo, u"f-una"_s));
}

// Se pasa a otro formulario mientras el envío espera la fila: el envío acaba con lo que tomó al empezar (la
// fila y el borrador del primero con sus valores y su fila, que se quita si acaba bien) y no toca el
// formulario que ahora se muestra: ni lo vacía al acabar bien, ni le deja la fila del otro al fallar, ni le
// pone mensajes.
TEST_F(Envio, OtroFormularioMientrasSeEnvia)
{
    for (const bool falla : {false, true}) {
        SCOPED_TRACE(falla ? "el procesado falla" : "el envío acaba bien");
        auto& bd = BaseDatosPrueba::instancia();
        bd.ejecutar("TRUNCATE public.formularios_respuestas CASCADE");
        bd.ejecutar("DELETE FROM devstack.fallos_funciones");
        if (falla)
            bd.ejecutar("INSERT INTO devstack.fallos_funciones VALUES ('procesar-formulario')");
        BorradoresFormulario::borrar(yo, u"f-una"_s);
        BorradoresFormulario::borrar(yo, u"f-otro"_s);
        auto* f = montar(formulario(u"f-una"_s, false));
        rellenar(f);
        auto tarea = f->_enviarFormulario();
        ASSERT_TRUE(f->enviando());
        f->setFormulario(formulario(u"f-otro"_s, false));
        f->setTexto(u"equipo"_s, u"Bomba 7"_s);
        esperar(std::move(tarea));

        const auto r = filas();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0][1], falla ? "error" : "completado") << r[0][2];
        EXPECT_EQ(r[0][6], "Revisión f-una");
        EXPECT_EQ(nlohmann::json::parse(r[0][3])["equipo"]["valor"], "Caldera 3");
        // Su borrador: con la fila para reintentar si falló; ninguno si acabó bien (volver a él no ofrece
        // reintentar lo enviado).
        const auto suyo = BorradoresFormulario::leer(yo, u"f-una"_s);
        if (falla) {
            ASSERT_TRUE(suyo);
            EXPECT_EQ(suyo->textos.value(u"equipo"_s), u"  Caldera 3 "_s);
            EXPECT_EQ(suyo->respuestaIdFallida, QString::fromStdString(r[0][0]));
        } else {
            EXPECT_FALSE(suyo);
        }
        // El que se muestra sigue como lo dejó quien escribe.
        EXPECT_EQ(f->formulario().id, u"f-otro"_s);
        EXPECT_EQ(f->texto(u"equipo"_s), u"Bomba 7"_s);
        EXPECT_FALSE(f->respuestaFallida());
        EXPECT_FALSE(f->enviando());
        EXPECT_EQ(f->labelBoton(), u"Enviar formulario"_s);
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u" | "_s).toStdString();
    }
}

// Una fila recordada de un intento anterior, según lo que le pasó después: entregada (no se escribe nada, se
// vacía el formulario y se borra el borrador), terminada o borrada (fila nueva), a medias (se reutiliza).
TEST_F(Envio, LaFilaRecordadaSegunSuEstado)
{
    struct Caso
    {
        const char* estado; // nullptr: la fila ya no existe
        bool entregada;
        bool reutilizada;
    };
    for (const Caso& c :
         {Caso{"procesando_receptor", true, false}, Caso{"enviado", true, false},
          Caso{"enviado_emisor", true, false}, Caso{"completado", false, false}, Caso{nullptr, false, false},
          Caso{"error", false, true}, Caso{"subiendo_adjuntos", false, true}}) {
        SCOPED_TRACE(c.estado ? c.estado : "borrada");
        auto& bd = BaseDatosPrueba::instancia();
        bd.ejecutar("TRUNCATE public.formularios_respuestas CASCADE");
        const std::string vieja =
            bd.consultar("INSERT INTO public.formularios_respuestas (formulario_id, "
                         "created_by, estado_envio) VALUES ('f-una', $1, $2) RETURNING id",
                         {yo.toStdString(), c.estado ? c.estado : "error"})[0][0];
        if (!c.estado)
            bd.consultar("DELETE FROM public.formularios_respuestas WHERE id = $1 RETURNING id", {vieja});
        auto* f = montar(formulario(u"f-una"_s, false));
        rellenar(f);
        f->setRespuestaFallida(QString::fromStdString(vieja));
        esperar(f->_enviarFormulario());
        const auto r = filas();
        if (c.entregada) {
            ASSERT_EQ(r.size(), 1u);
            EXPECT_EQ(r[0][1], c.estado) << "no se escribe nada";
            EXPECT_TRUE(mensajes().contains(u"Este formulario ya se había enviado correctamente."_s));
            EXPECT_EQ(f->texto(u"equipo"_s), QString());
            EXPECT_FALSE(f->respuestaFallida());
            EXPECT_FALSE(BorradoresFormulario::leer(yo, u"f-una"_s));
            continue;
        }
        const std::string nueva = r.back()[0];
        EXPECT_EQ(r.back()[1], "completado");
        EXPECT_EQ(nueva == vieja, c.reutilizada);
        EXPECT_EQ(r.size(), c.estado && !c.reutilizada ? 2u : 1u);
    }
}

// Sin conexión durante la subida (el almacenamiento no contesta): la fila queda en "error", sale la frase de
// la falta de cobertura y los datos siguen ahí.
TEST_F(Envio, SinConexionDuranteLaSubida)
{
    ClienteBackend::Opciones opciones;
    opciones.tiempoLimiteMs = 3000;
    ClienteBackend caido(u"http://127.0.0.1:1"_s, ServidorBackendPrueba::instancia().claveAnon(), opciones);
    auto* f = montar(formulario(u"f-una"_s, false));
    f->setSubidor(std::make_shared<SubidorCubo>(&caido));
    rellenar(f);
    f->anadirArchivos(u"fotos"_s, {foto});
    esperar(f->_enviarFormulario());
    const auto r = filas();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][1], "error");
    EXPECT_TRUE(
        mensajes().contains(u"Sin conexión. Tus datos siguen aquí: reintenta cuando vuelva la cobertura."_s));
    EXPECT_EQ(f->archivos(u"fotos"_s).size(), 1);
    EXPECT_EQ(f->labelBoton(), u"Reintentar envío"_s);
}

// Un "error" que llega tarde no tapa una fila que el procesado ya tiene, ni con el filtro del cliente ni sin
// él; tampoco puede un cliente ponerle un estado del procesado.
TEST_F(Envio, UnErrorTardioNoTapaUnaFilaProcesada)
{
    auto& bd = BaseDatosPrueba::instancia();
    for (const char* estado : {"completado", "enviado", "procesando_emisor"}) {
        SCOPED_TRACE(estado);
        const std::string id =
            bd.consultar("INSERT INTO public.formularios_respuestas (formulario_id, created_by, "
                         "estado_envio) VALUES ('f-una', $1, $2) RETURNING id",
                         {yo.toStdString(), estado})[0][0];
        const auto r = esperar(repositorio->actualizarRespuesta(
            QString::fromStdString(id), json{{"estado_envio", "error"}, {"error_envio", "tarde"}}, false));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(
            bd.consultar("SELECT estado_envio FROM public.formularios_respuestas WHERE id = $1", {id})[0][0],
            estado);
    }
    const std::string id =
        bd.consultar("INSERT INTO public.formularios_respuestas (formulario_id, created_by, "
                     "estado_envio) VALUES ('f-una', $1, 'pendiente') RETURNING id",
                     {yo.toStdString()})[0][0];
    EXPECT_FALSE(esperar(repositorio->actualizarRespuesta(QString::fromStdString(id),
                                                          json{{"estado_envio", "completado"}}))
                     .ok());
}

// Una fila que el procesado ya tiene no vuelve atrás: ni el emisor ni el receptor la devuelven a un estado
// del envío (y llamar otra vez al procesado no manda otra vez los correos). Lo que hacen los clientes sigue:
// el reintento desde "error", la subida que acaba y el receptor que completa su parte.
TEST_F(Envio, UnaFilaProcesadaNoVuelveAtras)
{
    auto& bd = BaseDatosPrueba::instancia();
    struct Caso
    {
        const char* desde;
        const char* hacia;
        bool receptor; // la escribe el receptor (fila de dos partes)
        bool vale;
    };
    const Caso casos[] = {
        {"completado", "pendiente", false, false},
        {"completado", "subiendo_adjuntos", false, false},
        {"completado", "pendiente_receptor", true, false},
        {"enviado", "pendiente_receptor", false, false},
        {"enviado_emisor", "pendiente", true, false},
        {"procesando_emisor", "subiendo_adjuntos", false, false},
        {"procesando_receptor", "pendiente", true, false},
        {"error", "subiendo_adjuntos", false, true},
        {"error", "pendiente_receptor", false, true},
        {"subiendo_adjuntos", "pendiente", false, true},
        {"pendiente_receptor", "pendiente", true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.desde) + " -> " + c.hacia + (c.receptor ? " (receptor)" : ""));
        const std::string id =
            bd.consultar("INSERT INTO public.formularios_respuestas (formulario_id, created_by, receptor_id, "
                         "estado_envio) VALUES ('f-una', $1, $2::uuid, $3) RETURNING id",
                         {yo.toStdString(), idAna, c.desde})[0][0];
        const QString fila = QString::fromStdString(id);
        const json cambios = {{"estado_envio", c.hacia}, {"error_envio", nullptr}};
        const bool ok = c.receptor ? esperar(ana->desde(u"formularios_respuestas"_s)
                                                 .actualizar(cambios)
                                                 .eq(u"id"_s, fila)
                                                 .ejecutar())
                                         .ok()
                                   : esperar(repositorio->actualizarRespuesta(fila, cambios)).ok();
        EXPECT_EQ(ok, c.vale);
        EXPECT_EQ(
            bd.consultar("SELECT estado_envio FROM public.formularios_respuestas WHERE id = $1", {id})[0][0],
            c.vale ? c.hacia : c.desde);
        if (!c.vale && std::string(c.desde) == "completado") {
            EXPECT_FALSE(
                esperar(repositorio->llamarFuncion(u"procesar-formulario"_s, json{{"respuesta_id", id}}))
                    .ok());
            EXPECT_TRUE(correos(id).empty());
        }
    }
}

// Los adjuntos de una fila van bajo la carpeta de su formulario (su tramo de ruta, también el de un id con
// caracteres raros): quien es parte de la fila no deja ni lee archivos de ella bajo otro formulario.
TEST_F(Envio, LosAdjuntosVanBajoLaCarpetaDeSuFormulario)
{
    auto& bd = BaseDatosPrueba::instancia();
    const QString raro = u"Revisión Ñ/2 😀"_s;
    bd.consultar("INSERT INTO public.formularios_builder (id, nombre) VALUES ($1, 'Raro') RETURNING id",
                 {raro.toStdString()});
    const auto fila = [&](const QString& formularioId) {
        return QString::fromStdString(bd.consultar(
            "INSERT INTO public.formularios_respuestas (formulario_id, created_by, estado_envio) "
            "VALUES ($1, $2, 'subiendo_adjuntos') RETURNING id",
            {formularioId.toStdString(), yo.toStdString()})[0][0]);
    };
    const QString deUna = fila(u"f-una"_s), deRaro = fila(raro);
    const QString tramoRaro = EnvioFormulario::tramoRuta(raro);
    struct Caso
    {
        QString ruta;
        bool vale;
    };
    const Caso casos[] = {
        {u"f-una/"_s + deUna + u"/fotos_0.jpg"_s, true},
        {u"f-dos/"_s + deUna + u"/fotos_0.jpg"_s, false},
        {tramoRaro + u'/' + deUna + u"/fotos_0.jpg"_s, false},
        {tramoRaro + u'/' + deRaro + u"/fotos_0.jpg"_s, true},
        {u"f-una/"_s + deRaro + u"/fotos_0.jpg"_s, false},
        {tramoRaro.left(tramoRaro.size() - 9) + u'/' + deRaro + u"/fotos_0.jpg"_s, false},
    };
    CuboAlmacenamiento::OpcionesSubida opciones;
    opciones.sobrescribir = true;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ruta.toStdString());
        EXPECT_EQ(esperar(cliente->cubo(u"formulario_adjuntos"_s).subir(c.ruta, "mio", opciones)).ok(),
                  c.vale);
    }
    EXPECT_TRUE(esperar(cliente->cubo(u"formulario_adjuntos"_s).descargar(casos[0].ruta)).ok());
}

// Quien no es ni emisor ni receptor de la fila: las funciones le rechazan y el cubo no le deja subir ni leer.
// El receptor sí lee los adjuntos; el emisor no procesa como receptor.
TEST_F(Envio, QuienNoEsParteDeLaFila)
{
    auto* f = montar(formulario(u"f-dos"_s, true));
    ASSERT_TRUE(esperarQue([&] { return !f->cargandoCandidatos(); }));
    rellenar(f);
    f->anadirArchivos(u"fotos"_s, {foto});
    f->elegirReceptor(UsuarioSelector{QString::fromStdString(idAna), u"Ana Ortiz"_s, {}, {}});
    esperar(f->_enviarFormulario());
    const auto r = filas();
    ASSERT_EQ(r.size(), 1u);
    const QString id = QString::fromStdString(r[0][0]);
    const QString ruta = u"f-dos/"_s + id + u"/fotos_0.jpg"_s;
    FormulariosRepositorio ajeno(otro.get());
    for (const char* funcion : {"procesar-formulario", "notificar-receptor", "notificar-emisor"}) {
        const auto p = esperar(
            ajeno.llamarFuncion(QString::fromLatin1(funcion), json{{"respuesta_id", id.toStdString()}}));
        ASSERT_FALSE(p.ok()) << funcion;
        EXPECT_EQ(p.error().estado, 403) << funcion;
    }
    // El emisor no se hace pasar por receptor.
    const auto comoReceptor = esperar(repositorio->llamarFuncion(
        u"procesar-formulario"_s, json{{"respuesta_id", id.toStdString()}, {"rol", "receptor"}}));
    ASSERT_FALSE(comoReceptor.ok());
    EXPECT_EQ(comoReceptor.error().estado, 403);

    EXPECT_FALSE(esperar(otro->cubo(u"formulario_adjuntos"_s).descargar(ruta)).ok());
    CuboAlmacenamiento::OpcionesSubida opciones;
    opciones.sobrescribir = true;
    EXPECT_FALSE(esperar(otro->cubo(u"formulario_adjuntos"_s).subir(ruta, "ajeno", opciones)).ok());
    EXPECT_FALSE(
        esperar(otro->cubo(u"formulario_adjuntos"_s).subir(u"logos/x.png"_s, "ajeno", opciones)).ok());
    const auto delReceptor = esperar(ana->cubo(u"formulario_adjuntos"_s).descargar(ruta));
    ASSERT_TRUE(delReceptor.ok());
    EXPECT_EQ(delReceptor->size(), 3000);
}

// Rutas y tipos: nombres raros de archivo, extensiones sucias e ids hostiles, que no salen de la carpeta de
// su fila; los ids del constructor quedan igual.
TEST(RutasEnvio, RutasYTiposDeContenido)
{
    using namespace EnvioFormulario;
    const struct
    {
        QString campo;
        QString extension;
        QString ruta;
        QString tipo;
    } casos[] = {
        {u"fotos"_s, u"informe"_s, u"f/r/fotos_0.informe"_s, u"application/octet-stream"_s},
        {u"fotos"_s, u"JPG"_s, u"f/r/fotos_0.jpg"_s, u"image/jpeg"_s},
        {u"fotos"_s, u"tar.GZ!"_s, u"f/r/fotos_0.targz"_s, u"application/octet-stream"_s},
        {u"fotos"_s, u"¿?"_s, u"f/r/fotos_0"_s, u"application/octet-stream"_s},
        {u"campo_1-a"_s, u"Docx"_s, u"f/r/campo_1-a_0.docx"_s,
         u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"_s},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(rutaArchivo(u"f"_s, u"r"_s, c.campo, 0, c.extension), c.ruta) << c.extension.toStdString();
        EXPECT_EQ(contentType(c.extension), c.tipo) << c.extension.toStdString();
    }
    for (const auto& [ext, tipo] :
         {std::pair{u"pdf"_s, u"application/pdf"_s}, std::pair{u"jpeg"_s, u"image/jpeg"_s},
          std::pair{u"PNG"_s, u"image/png"_s}, std::pair{u"webp"_s, u"image/webp"_s},
          std::pair{u"doc"_s, u"application/msword"_s}, std::pair{u"xls"_s, u"application/vnd.ms-excel"_s},
          std::pair{u"xlsx"_s, u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"_s},
          std::pair{u"txt"_s, u"text/plain"_s}})
        EXPECT_EQ(contentType(ext), tipo) << ext.toStdString();

    // Ids hostiles: cada tramo queda en [a-z0-9_-], sin "/" ni "..", y dos ids distintos no coinciden.
    const QStringList hostiles = {u"../../otra-fila"_s, u"a/b"_s, u"A B"_s, u"a b"_s,
                                  u"ñandú"_s,           u""_s,    u".."_s};
    QSet<QString> tramos;
    for (const QString& id : hostiles) {
        const QString ruta = rutaArchivo(id, u"r"_s, id, 2, u"png"_s);
        const QStringList partes = ruta.split(u'/');
        ASSERT_EQ(partes.size(), 3) << ruta.toStdString();
        EXPECT_EQ(partes[1], u"r"_s);
        for (const QString& p : partes)
            EXPECT_TRUE(QRegularExpression(u"^[a-z0-9_.-]+$"_s).match(p).hasMatch() && p != u".."_s)
                << ruta.toStdString();
        tramos.insert(tramoRuta(id));
        EXPECT_EQ(rutaFirma(id, u"r"_s, id, true),
                  tramoRuta(id) + u"/r/receptor_"_s + tramoRuta(id) + u".png"_s);
    }
    EXPECT_EQ(tramos.size(), hostiles.size());
    EXPECT_EQ(tramoRuta(u"fld_1700000000000_ab12"_s), u"fld_1700000000000_ab12"_s);
}

// Fallos de red: sin respuesta, o las cinco palabras en cualquier caja; un fallo del servidor sin ellas no.
TEST(RutasEnvio, QueFalloEsDeRed)
{
    const auto conTexto = [](int estado, const QString& mensaje) {
        ErrorBackend e;
        e.estado = estado;
        e.mensaje = mensaje;
        return e;
    };
    EXPECT_TRUE(EnvioFormulario::esErrorDeRed(ErrorBackend::deRed(u"Connection refused"_s)));
    EXPECT_TRUE(EnvioFormulario::esErrorDeRed(ErrorBackend::deRed(u"Host unreachable"_s)));
    for (const QString& t : {u"SocketException: x"_s, u"ClientException"_s, u"Failed host lookup: a"_s,
                             u"CONNECTION reset"_s, u"operation Timed Out"_s})
        EXPECT_TRUE(EnvioFormulario::esErrorDeRed(conTexto(502, t))) << t.toStdString();
    EXPECT_FALSE(EnvioFormulario::esErrorDeRed(conTexto(500, u"Fallo provocado del procesado"_s)));
}

// Una firma dibujada va como "firma_adjunta" con su entrada de imagen; el receptor sube con su prefijo y sus
// nombres, y cuenta solo lo suyo.
TEST(RutasEnvio, FirmaYLadoDelReceptor)
{
    FormularioPublicado f = formulario(u"f"_s, true);
    f.secciones[1].elementos << elemento(u"firma_r"_s, u"firma"_s, u"receptor"_s);
    EnvioFormulario::Valores v;
    v.firmas.insert(u"firma"_s, "png-emisor");
    v.firmas.insert(u"firma_r"_s, "png-receptor");
    const auto emisor = EnvioFormulario::adjuntos(f, v, u"r"_s);
    ASSERT_EQ(emisor.size(), 1);
    EXPECT_EQ(emisor[0].entrada, (json{{"campo_id", "firma"},
                                       {"campo_etiqueta", "Etiqueta firma"},
                                       {"nombre", "firma.png"},
                                       {"path", "f/r/firma.png"},
                                       {"bucket", "formulario_adjuntos"},
                                       {"content_type", "image/png"}}));
    EXPECT_EQ(EnvioFormulario::respuestas(f, v, json::array())["firma"]["valor"], "firma_adjunta");
    const auto receptor = EnvioFormulario::adjuntos(f, v, u"r"_s, true);
    ASSERT_EQ(receptor.size(), 1);
    EXPECT_EQ(receptor[0].entrada["nombre"], "firma_receptor.png");
    EXPECT_EQ(receptor[0].entrada["path"], "f/r/receptor_firma_r.png");
    EXPECT_EQ(EnvioFormulario::contarAdjuntos(f, v, true), 1);
}

// Con dos archivos el botón cuenta las subidas (subidor propio en el reloj simulado): 0/2, 1/2, 2/2 y al
// final el texto normal; con uno solo, "Enviando...".
TEST_F(Envio, ElBotonCuentaLasSubidas)
{
    RelojFalso reloj;
    Reloj::usar(&reloj);
    auto subidor = std::make_shared<SubidorLento>();
    auto* f = montar(formulario(u"f-una"_s, false));
    f->setSubidor(subidor);
    rellenar(f);
    f->anadirArchivos(u"fotos"_s, {foto, informe});
    auto envio = f->_enviarFormulario();
    ASSERT_TRUE(esperarQue([&] { return f->labelBoton() == u"Subiendo adjuntos 0/2…"_s; }));
    EXPECT_FALSE(f->botonEnviar()->isEnabled());
    reloj.avanzar(std::chrono::milliseconds(100));
    EXPECT_EQ(f->labelBoton(), u"Subiendo adjuntos 1/2…"_s);
    reloj.avanzar(std::chrono::milliseconds(100));
    EXPECT_EQ(f->labelBoton(), u"Subiendo adjuntos 2/2…"_s);
    esperar(std::move(envio));
    EXPECT_EQ(f->labelBoton(), u"Enviar formulario"_s);
    EXPECT_EQ(subidor->subidas.size(), 2);

    rellenar(f);
    f->anadirArchivos(u"fotos"_s, {foto});
    auto otroEnvio = f->_enviarFormulario();
    EXPECT_EQ(f->labelBoton(), u"Enviando..."_s);
    ASSERT_TRUE(esperarQue([&] { return subidor->empezadas == 3; }));
    EXPECT_EQ(f->labelBoton(), u"Enviando..."_s) << "una sola subida no enseña la cuenta";
    reloj.avanzar(std::chrono::milliseconds(300));
    esperar(std::move(otroEnvio));
    // Lo que aún use el reloj simulado (mensajes, animaciones) se va antes que él.
    navegador.reset();
    Reloj::usar(nullptr);
}

// Lo escrito se guarda 600 ms después del último cambio (reloj simulado); al abrir otra vez el formulario
// vuelve con el aviso "Borrador recuperado" y su edad, sin archivos; "Descartar" lo vacía todo y borra el
// borrador.
TEST_F(Envio, ElBorradorVuelveAlAbrirOtraVez)
{
    RelojFalso reloj;
    Reloj::usar(&reloj);
    auto* f = montar(formulario(u"f-una"_s, false));
    EXPECT_TRUE(f->avisoBorrador()->isHidden());
    rellenar(f);
    f->anadirArchivos(u"fotos"_s, {foto});
    reloj.avanzar(std::chrono::milliseconds(599));
    EXPECT_FALSE(BorradoresFormulario::leer(yo, u"f-una"_s)) << "aún no";
    f->setTexto(u"equipo"_s, u"Caldera 4"_s);
    reloj.avanzar(std::chrono::milliseconds(599));
    EXPECT_FALSE(BorradoresFormulario::leer(yo, u"f-una"_s)) << "cada cambio aplaza la escritura";
    reloj.avanzar(std::chrono::milliseconds(1));
    ASSERT_TRUE(BorradoresFormulario::leer(yo, u"f-una"_s));
    EXPECT_TRUE(BorradoresFormulario::conBorrador().valor().contains(u"f-una"_s));

    reloj.avanzar(std::chrono::minutes(5));
    f = montar(formulario(u"f-una"_s, false));
    EXPECT_EQ(f->texto(u"equipo"_s), u"Caldera 4"_s);
    EXPECT_TRUE(f->interruptor(u"ok"_s));
    EXPECT_EQ(f->opcion(u"tipo"_s), u"Eléctrica"_s);
    EXPECT_TRUE(f->archivos(u"fotos"_s).isEmpty());
    auto* aviso = f->avisoBorrador()->findChild<QWidget*>(u"avisoBorradorRecuperado"_s);
    ASSERT_TRUE(aviso);
    EXPECT_EQ(aviso->findChild<QLabel*>(u"tituloAviso"_s)->text(), u"Borrador recuperado · hace 5 min"_s);
    EXPECT_EQ(aviso->findChild<QLabel*>(u"notaAviso"_s)->text(),
              u"Adjuntos y firmas no se guardan en el borrador: vuelve a añadirlos."_s);
    EXPECT_FALSE(f->guardadoPendiente()) << "aplicar el borrador no programa otra escritura";

    QTest::mouseClick(aviso->findChild<QPushButton*>(u"descartarBorrador"_s), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return f->texto(u"equipo"_s).isEmpty(); }));
    EXPECT_FALSE(f->interruptor(u"ok"_s));
    EXPECT_FALSE(f->horaBorrador());
    EXPECT_FALSE(BorradoresFormulario::leer(yo, u"f-una"_s));
    EXPECT_FALSE(BorradoresFormulario::conBorrador().valor().contains(u"f-una"_s));
    // Lo que aún use el reloj simulado (mensajes, animaciones) se va antes que él.
    navegador.reset();
    Reloj::usar(nullptr);
}

// El aviso entra con el borrador recuperado: de transparente y 8 px más arriba a su sitio en 380 ms, y su
// alto va de nada al de la tarjeta en 260 ms (reloj simulado). Al descartar, el alto vuelve a nada en 260 ms,
// con la tarjeta ya fuera, y el sitio se oculta.
TEST_F(Envio, ElAvisoEntraYCambiaDeAlto)
{
    using namespace std::chrono_literals;
    RelojFalso reloj;
    Reloj::usar(&reloj);
    BorradorLocal b;
    b.textos.insert(u"equipo"_s, u"Caldera 5"_s);
    BorradoresFormulario::guardar(yo, u"f-una"_s, b);
    auto* f = montar(formulario(u"f-una"_s, false));
    MarcoAviso* m = f->avisoBorrador();
    ASSERT_TRUE(m->tarjeta());
    const int ancho = m->width();
    const int alto = m->altoObjetivo(ancho);
    ASSERT_GT(alto, MarcoAviso::margenInferior);
    EXPECT_EQ(m->altoVisto(ancho), 0);
    EXPECT_DOUBLE_EQ(m->opacidadEntrada(), 0.0);
    EXPECT_DOUBLE_EQ(m->desplazamientoEntrada(), -MarcoAviso::subidaEntrada);

    reloj.avanzar(100ms);
    EXPECT_GT(m->altoVisto(ancho), 0);
    EXPECT_LT(m->altoVisto(ancho), alto);
    EXPECT_GT(m->opacidadEntrada(), 0.0);
    EXPECT_LT(m->opacidadEntrada(), 1.0);
    EXPECT_LT(m->desplazamientoEntrada(), 0.0);
    EXPECT_GT(m->desplazamientoEntrada(), -MarcoAviso::subidaEntrada);
    EXPECT_EQ(m->tarjeta()->y(), 0) << "anclada arriba";

    reloj.avanzar(200ms);
    EXPECT_EQ(m->altoVisto(ancho), alto);
    EXPECT_EQ(m->height(), alto);
    EXPECT_LT(m->opacidadEntrada(), 1.0) << "la entrada dura más que el alto";

    reloj.avanzar(150ms);
    EXPECT_DOUBLE_EQ(m->opacidadEntrada(), 1.0);
    EXPECT_DOUBLE_EQ(m->desplazamientoEntrada(), 0.0);
    EXPECT_FALSE(m->tarjeta()->graphicsEffect()) << "en su sitio se pinta sin efecto";

    QTest::mouseClick(m->tarjeta()->findChild<QPushButton*>(u"descartarBorrador"_s), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return !m->tarjeta(); }));
    EXPECT_EQ(f->avisoBorrador(), m) << "el mismo sitio, de una reconstrucción a otra";
    EXPECT_FALSE(m->isHidden());
    EXPECT_EQ(m->altoVisto(ancho), alto);
    reloj.avanzar(100ms);
    EXPECT_GT(m->altoVisto(ancho), 0);
    EXPECT_LT(m->altoVisto(ancho), alto);
    reloj.avanzar(200ms);
    EXPECT_EQ(m->altoVisto(ancho), 0);
    EXPECT_TRUE(m->isHidden());
    navegador.reset();
    Reloj::usar(nullptr);
}

// Un borrador que solo guarda la fila de un envío que no acabó vuelve con el aviso del envío pendiente y el
// botón de reintentar; un texto de un campo que el formulario ya no tiene y una opción que ya no ofrece se
// dejan.
TEST_F(Envio, ElBorradorDeUnEnvioQueNoAcabo)
{
    BorradorLocal b;
    b.respuestaIdFallida = u"fila-perdida"_s;
    b.textos.insert(u"ya-no-existe"_s, u"viejo"_s);
    b.desplegables.insert(u"tipo"_s, u"Gasoil"_s);
    BorradoresFormulario::guardar(yo, u"f-una"_s, b);
    auto* f = montar(formulario(u"f-una"_s, false));
    EXPECT_EQ(f->respuestaFallida(), u"fila-perdida"_s);
    EXPECT_FALSE(f->opcion(u"tipo"_s));
    EXPECT_EQ(f->labelBoton(), u"Reintentar envío"_s);
    auto* aviso = f->avisoBorrador()->findChild<QWidget*>(u"avisoEnvioPendiente"_s);
    ASSERT_TRUE(aviso);
    EXPECT_EQ(aviso->findChild<QLabel*>(u"tituloAviso"_s)->text(),
              u"El último envío no llegó a completarse"_s);
    EXPECT_EQ(
        aviso->findChild<QLabel*>(u"notaAviso"_s)->text(),
        u"Tus datos siguen aquí. Revisa adjuntos y firmas (no se guardan) y pulsa \"Reintentar envío\"."_s);
    // La siguiente escritura ya no lleva lo que no se aplicó.
    f->setTexto(u"equipo"_s, u"x"_s);
    f->_guardarBorradorAhora(u"f-una"_s);
    const auto leido = BorradoresFormulario::leer(yo, u"f-una"_s);
    ASSERT_TRUE(leido);
    EXPECT_FALSE(leido->textos.contains(u"ya-no-existe"_s));
    EXPECT_TRUE(leido->desplegables.isEmpty());
    EXPECT_EQ(leido->respuestaIdFallida, u"fila-perdida"_s);
}

} // namespace EnvioFormularioPrueba
