// El constructor de formularios contra el servidor local: el orden de carga, el cuerpo del guardado, el
// borrado que deja la fila inactiva, los ids de las filas inactivas, el orden escrito de una vez, los
// destinatarios (minúsculas, repetidos, el último activo), el guardado sobre una carga vieja y las escrituras
// de quien no es administrador; y sin pantalla, la fila de añadir por su ancho, la edición de un correo, el
// fundido antes del borrado con el reloj simulado, la hoja de reordenar y la pregunta antes de salir.

#include "ApoyoBackend.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Kit/Marco/AtajosBus.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Rejilla/GridReordenable.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/ConstructorFormulariosRepositorio.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/SistemaDeEnviosScreen.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/TabDestinatarios.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/FormulariosRepositorio.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Iconos/IconosMaterialNombrados.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/ServicioTecnicoController.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/ServicioTecnicoScreen.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/StFormField.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;
using UtilWidgets::procesar;

namespace ConstructorFormulariosPrueba {

std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto f = BaseDatosPrueba::instancia().consultar(sql, parametros);
    return f.empty() ? std::string("<ninguna>") : f[0][0];
}

QStringList columnaEntera(const std::string& sql)
{
    QStringList r;
    for (const auto& f : BaseDatosPrueba::instancia().consultar(sql))
        r << QString::fromStdString(f[0]);
    return r;
}

// El marco de campo con que la pestaña abre el constructor.
SistemaDeEnviosScreen::MarcoCampo marco()
{
    return [](QLineEdit* controlador, const QString& etiqueta, IconoMaterial icono) -> QWidget* {
        return new StFormField(controlador, etiqueta, icono);
    };
}

class Constructor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BaseDatosPrueba::instancia().ejecutar(
            "TRUNCATE public.formularios_respuestas, public.formularios_builder, public.grupos CASCADE");
        BaseDatosPrueba::instancia().ejecutar(
            "DROP TRIGGER IF EXISTS falla_orden ON public.formularios_builder");
        admin = ApoyoBackend::clienteConSesion("admin.constructor@velmora.test", "Secreto-Cons1", "admin");
        AtajosBus::setPestanaActiva(u"Servicio Técnico"_s);
    }
    void TearDown() override
    {
        ventana.reset();
        BaseDatosPrueba::instancia().ejecutar(
            "DROP TRIGGER IF EXISTS falla_orden ON public.formularios_builder");
    }

    // Formularios activos "a", "b", "c" con orden 1, 0 y sin orden, y uno inactivo "x".
    static void sembrar()
    {
        BaseDatosPrueba::instancia().ejecutar(
            "INSERT INTO public.formularios_builder (id, nombre, activo, orden, estructura) VALUES "
            "('a', 'Alfa', true, 1, '{\"secciones\": [{\"id\": \"s\", \"elementos\": [{\"id\": \"e\", "
            "\"tipo\": "
            "\"texto\"}, {\"id\": \"i\", \"tipo\": \"bloqueInformativo\"}]}]}'), "
            "('b', 'Beta', true, 0, '{}'), ('x', 'Retirado', false, 2, '{}')");
        BaseDatosPrueba::instancia().ejecutar("INSERT INTO public.formularios_builder (id, nombre, activo, "
                                              "estructura) VALUES ('c', 'Gamma', true, '{}')");
        // El disparador del orden da posición a una fila sin ella: "c" vuelve a no tenerla.
        BaseDatosPrueba::instancia().ejecutar(
            "UPDATE public.formularios_builder SET orden = NULL WHERE id = 'c'");
    }
    static void destinatario(const std::string& formulario, const std::string& email, bool activo = true)
    {
        BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.formulario_destinatarios (formulario_id, email, activo) VALUES ($1, $2, $3) "
            "RETURNING id",
            {formulario, email, activo ? "true" : "false"});
    }

    SistemaDeEnviosScreen* montar(ClienteBackend* cliente, QSize tamano = QSize(1100, 800))
    {
        ventana = std::make_unique<Navegador>();
        ventana->resize(tamano);
        auto* pantalla = new SistemaDeEnviosScreen(new ConstructorFormulariosRepositorio(cliente), marco());
        ventana->empujar(pantalla, Transicion::ninguna());
        ventana->show();
        EXPECT_TRUE(
            esperarQue([&] { return !pantalla->cargandoFormularios() && !pantalla->cargandoCorreos(); }));
        return pantalla;
    }
    // Espera una operación del constructor entera.
    static void hecha(QCoro::Task<> tarea) { esperar(std::move(tarea)); }

    QStringList mensajes() const
    {
        QStringList r;
        for (QWidget* w : ventana->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().size() > 2)
                    r << l->text();
        return r;
    }
    // El botón visible de la ventana con ese nombre de objeto (el de un diálogo abierto).
    QAbstractButton* boton(const QString& nombre) const
    {
        for (auto* b : ventana->findChildren<QAbstractButton*>(nombre))
            if (b->isVisible())
                return b;
        return nullptr;
    }
    void responder(const QString& nombre)
    {
        QAbstractButton* b = nullptr;
        ASSERT_TRUE(esperarQue([&] { return (b = boton(nombre)) != nullptr; })) << nombre.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    std::unique_ptr<ClienteBackend> admin;
    std::unique_ptr<Navegador> ventana;
};

static QStringList ids(const QList<FormularioBuilderData>& formularios)
{
    QStringList r;
    for (const auto& f : formularios)
        r << f.id;
    return r;
}

// Activos por su orden, los que no lo tienen al final, el primero es el actual; sin ninguno activo quedan los
// cuatro de base con "asistencia_tecnica".
TEST_F(Constructor, CargaEnSuOrdenYSinNingunoQuedanLosDeBase)
{
    sembrar();
    auto* p = montar(admin.get());
    EXPECT_EQ(ids(p->formularios()), (QStringList{u"b"_s, u"a"_s, u"c"_s}));
    EXPECT_EQ(p->seleccionadoId(), u"b"_s);
    EXPECT_EQ(p->nombreCtrl()->text(), u"Beta"_s);
    EXPECT_FALSE(p->hayCambiosSinGuardar());
    p->cambiarFormulario(u"a"_s);
    // Los campos no cuentan los bloques informativos.
    EXPECT_EQ(p->_totalCampos(), 1);

    BaseDatosPrueba::instancia().ejecutar("UPDATE public.formularios_builder SET activo = false");
    auto* q = montar(admin.get());
    EXPECT_EQ(ids(q->formularios()), ids(formulariosIniciales()));
    EXPECT_EQ(q->seleccionadoId(), u"asistencia_tecnica"_s);
    EXPECT_FALSE(q->hayCambiosSinGuardar());
    EXPECT_EQ(columna("SELECT count(*) FROM public.formularios_builder WHERE activo"), "0");
}

// Un formulario nuevo guardado: el nombre sin blancos, activo, su estructura del escritor, y sin `orden`
// escrito va detrás de los ordenados; guardar uno ordenado no toca su posición. Un nombre de blancos no se
// guarda.
TEST_F(Constructor, GuardarEscribeElCuerpoSinOrden)
{
    sembrar();
    auto* p = montar(admin.get());
    hecha(p->crearFormulario());
    EXPECT_EQ(p->seleccionadoId(), u"nuevo_formulario"_s);
    EXPECT_FALSE(p->hayCambiosSinGuardar()) << "recién creado no hay nada que perder";
    p->cambiarNombre(u"   "_s);
    EXPECT_TRUE(p->hayCambiosSinGuardar());
    hecha(p->guardar());
    EXPECT_TRUE(mensajes().contains(u"Introduce un nombre"_s));
    EXPECT_EQ(columna("SELECT count(*) FROM public.formularios_builder WHERE id = 'nuevo_formulario'"), "0");

    p->cambiarNombre(u"  Revisión anual  "_s);
    p->agregarElemento(p->_actual().secciones.first().id, ElementoTipo::desplegable);
    hecha(p->guardar());
    EXPECT_TRUE(mensajes().contains(u"✓ Formulario guardado correctamente"_s))
        << mensajes().join(u'|').toStdString();
    EXPECT_EQ(p->nombreCtrl()->text(), u"Revisión anual"_s);
    EXPECT_FALSE(p->hayCambiosSinGuardar());
    EXPECT_EQ(columna("SELECT nombre || '|' || activo || '|' || orden FROM public.formularios_builder "
                      "WHERE id = 'nuevo_formulario'"),
              "Revisión anual|true|3");
    // La tabla guarda el documento sin el orden de sus claves.
    EXPECT_EQ(
        nlohmann::json::parse(columna("SELECT estructura::text FROM public.formularios_builder WHERE id = "
                                      "'nuevo_formulario'")),
        nlohmann::json::parse(SistemaDeEnviosFormato::_toJson(p->_actual()).dump()));

    p->cambiarFormulario(u"a"_s);
    p->cambiarNombre(u"Alfa 2"_s);
    hecha(p->guardar());
    EXPECT_EQ(columna("SELECT nombre || '|' || orden FROM public.formularios_builder WHERE id = 'a'"),
              "Alfa 2|1");
    // La lista de la siguiente carga lleva el nuevo detrás de los ordenados.
    auto* q = montar(admin.get());
    EXPECT_EQ(ids(q->formularios()), (QStringList{u"b"_s, u"a"_s, u"nuevo_formulario"_s, u"c"_s}));
}

// Borrar deja la fila inactiva y quita sus destinatarios; al borrar el último queda uno nuevo sin guardar.
// Cancelar la pregunta no borra nada.
TEST_F(Constructor, EliminarDejaLaFilaInactivaYSinDestinatarios)
{
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.formularios_builder (id, nombre, orden) VALUES ('solo', 'Único', 0)");
    destinatario("solo", "uno@velmora.test");
    destinatario("solo", "dos@velmora.test", false);
    auto* p = montar(admin.get());
    ASSERT_EQ(p->correos().size(), 2);

    auto cancelada = p->eliminarFormulario();
    responder(u"cancelarConfirmar"_s);
    hecha(std::move(cancelada));
    EXPECT_EQ(columna("SELECT activo FROM public.formularios_builder WHERE id = 'solo'"), "t");

    auto tarea = p->eliminarFormulario();
    ASSERT_TRUE(esperarQue([&] { return boton(u"aceptarConfirmar"_s) != nullptr; }));
    auto* mensaje = ventana->findChild<QLabel*>(u"mensajeConfirmar"_s);
    ASSERT_TRUE(mensaje);
    const QString pregunta = QTextDocumentFragment::fromHtml(mensaje->text()).toPlainText();
    EXPECT_TRUE(pregunta.contains(u"¿Seguro que quieres eliminar \"Único\"?"_s)) << pregunta.toStdString();
    EXPECT_TRUE(pregunta.contains(u"Esta acción no se puede deshacer."_s)) << pregunta.toStdString();
    responder(u"aceptarConfirmar"_s);
    hecha(std::move(tarea));
    EXPECT_EQ(columna("SELECT activo FROM public.formularios_builder WHERE id = 'solo'"), "f");
    EXPECT_EQ(columna("SELECT count(*) FROM public.formulario_destinatarios WHERE formulario_id = 'solo'"),
              "0");
    ASSERT_EQ(p->formularios().size(), 1);
    EXPECT_EQ(p->_actual().nombre, u"Nuevo formulario"_s);
    EXPECT_EQ(p->seleccionadoId(), u"nuevo_formulario"_s);
    EXPECT_TRUE(p->correos().isEmpty());
    EXPECT_TRUE(mensajes().contains(u"Formulario eliminado"_s));
    // Ni el de base que queda ni uno nuevo sin tocar son cambios que se pierdan al salir; escribir sí.
    EXPECT_FALSE(p->hayCambiosSinGuardar());
    hecha(p->crearFormulario());
    EXPECT_EQ(p->formularios().size(), 2);
    EXPECT_FALSE(p->hayCambiosSinGuardar());
    QTest::keyClicks(p->nombreCtrl(), u" 2"_s);
    EXPECT_TRUE(p->hayCambiosSinGuardar());
}

// Eliminar es todo o nada: si dejar la fila inactiva falla (un disparador inyecta el fallo), sus
// destinatarios siguen ahí y la pantalla no la quita.
TEST_F(Constructor, EliminarEsTodoONada)
{
    auto& bd = BaseDatosPrueba::instancia();
    bd.ejecutar("INSERT INTO public.formularios_builder (id, nombre, orden) VALUES ('solo', 'Único', 0)");
    destinatario("solo", "uno@velmora.test");
    bd.ejecutar(
        "CREATE OR REPLACE FUNCTION public.falla_orden() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF NOT NEW.activo THEN RAISE EXCEPTION 'fallo inyectado'; END IF; RETURN NEW; END $$");
    bd.ejecutar("CREATE TRIGGER falla_orden BEFORE UPDATE ON public.formularios_builder "
                "FOR EACH ROW EXECUTE FUNCTION public.falla_orden()");
    auto* p = montar(admin.get());
    auto tarea = p->eliminarFormulario();
    ASSERT_TRUE(esperarQue([&] { return boton(u"aceptarConfirmar"_s) != nullptr; }));
    responder(u"aceptarConfirmar"_s);
    hecha(std::move(tarea));
    EXPECT_EQ(columna("SELECT activo FROM public.formularios_builder WHERE id = 'solo'"), "t");
    EXPECT_EQ(columna("SELECT count(*) FROM public.formulario_destinatarios WHERE formulario_id = 'solo'"),
              "1");
    ASSERT_EQ(p->formularios().size(), 1);
    EXPECT_EQ(p->_actual().id, u"solo"_s);
}

// El id de un formulario nuevo no es nunca el de una fila inactiva; un guardado que no se cargó sobre una
// fila inactiva se rechaza y la fila sigue como estaba.
TEST_F(Constructor, UnFormularioNuevoNoTomaElIdDeUnaFilaInactiva)
{
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.formularios_builder (id, nombre, activo, orden) VALUES "
        "('nuevo_formulario', 'Viejo', false, 0), ('activo', 'Activo', true, 1)");
    auto* p = montar(admin.get());
    hecha(p->crearFormulario());
    EXPECT_EQ(p->seleccionadoId(), u"nuevo_formulario_2"_s);
    // Una fila inactiva que aparece después de la carga también cuenta.
    BaseDatosPrueba::instancia().ejecutar("INSERT INTO public.formularios_builder (id, nombre, activo) "
                                          "VALUES ('nuevo_formulario_3', 'Otro', false)");
    hecha(p->crearFormulario());
    EXPECT_EQ(p->seleccionadoId(), u"nuevo_formulario_4"_s);

    ConstructorFormulariosRepositorio repositorio(admin.get());
    const auto r = esperar([&]() -> QCoro::Task<ResultadoGuardado> {
        co_return co_await repositorio.guardar(crearFormularioBase(u"nuevo_formulario"_s, u"Encima"_s),
                                               std::nullopt);
    }());
    ASSERT_TRUE(r.conflicto.has_value());
    EXPECT_TRUE(r.conflicto->filaInactiva);
    EXPECT_EQ(
        columna(
            "SELECT nombre || '|' || activo FROM public.formularios_builder WHERE id = 'nuevo_formulario'"),
        "Viejo|false");
}

// El orden se escribe de una vez: con la hoja, 0, 1 y 2 en el orden nuevo; si una fila falla, no cambia
// ninguna, el constructor vuelve al orden de antes y lo dice.
TEST_F(Constructor, ElOrdenSeEscribeTodoONada)
{
    sembrar();
    auto* p = montar(admin.get());
    auto lista = p->formularios();
    std::reverse(lista.begin(), lista.end());
    hecha(p->_guardarOrden(lista));
    EXPECT_EQ(columnaEntera("SELECT id FROM public.formularios_builder WHERE activo ORDER BY orden"),
              (QStringList{u"c"_s, u"a"_s, u"b"_s}));
    EXPECT_EQ(ids(p->formularios()), (QStringList{u"c"_s, u"a"_s, u"b"_s}));

    BaseDatosPrueba::instancia().ejecutar(
        "CREATE OR REPLACE FUNCTION public.falla_orden() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF NEW.id = 'b' AND NEW.orden IS DISTINCT FROM OLD.orden THEN RAISE EXCEPTION 'fallo inyectado'; "
        "END IF; "
        "RETURN NEW; END $$");
    BaseDatosPrueba::instancia().ejecutar(
        "CREATE TRIGGER falla_orden BEFORE UPDATE ON public.formularios_builder "
        "FOR EACH ROW EXECUTE FUNCTION public.falla_orden()");
    hecha(p->_guardarOrden({p->formularios()[2], p->formularios()[0], p->formularios()[1]}));
    EXPECT_EQ(columnaEntera("SELECT id FROM public.formularios_builder WHERE activo ORDER BY orden"),
              (QStringList{u"c"_s, u"a"_s, u"b"_s}));
    EXPECT_EQ(ids(p->formularios()), (QStringList{u"c"_s, u"a"_s, u"b"_s}));
    EXPECT_TRUE(mensajes().contains(u"Error al guardar el orden"_s));
}

// Los correos se guardan recortados y en minúscula; el mismo en otras mayúsculas es un repetido; uno mal
// escrito no se escribe; el único activo no se desactiva ni se borra; editar a sí mismo solo sale de edición.
TEST_F(Constructor, DestinatariosEnMinusculaYElUltimoActivo)
{
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.formularios_builder (id, nombre, orden) VALUES ('f', 'F', 0)");
    destinatario("f", "zeta@velmora.test", false);
    auto* p = montar(admin.get());
    ASSERT_EQ(p->correos(), QStringList{u"zeta@velmora.test"_s});
    EXPECT_TRUE(p->correosActivos().isEmpty());

    p->nuevoCorreoCtrl()->setText(u"  Ana.Ruiz@Velmora.TEST "_s);
    hecha(p->agregarCorreo());
    EXPECT_EQ(p->correos(), (QStringList{u"ana.ruiz@velmora.test"_s, u"zeta@velmora.test"_s}));
    EXPECT_TRUE(p->nuevoCorreoCtrl()->text().isEmpty());
    EXPECT_EQ(
        columna("SELECT email || '|' || activo FROM public.formulario_destinatarios WHERE email LIKE 'ana%'"),
        "ana.ruiz@velmora.test|true");

    const struct
    {
        QString texto;
        QString mensaje;
    } rechazos[] = {{u"ANA.RUIZ@velmora.test"_s, u"Ese correo ya existe"_s},
                    {u"ana@velmora"_s, u"Correo no válido"_s},
                    {u"a b@velmora.test"_s, u"Correo no válido"_s}};
    for (const auto& caso : rechazos) {
        p->nuevoCorreoCtrl()->setText(caso.texto);
        hecha(p->agregarCorreo());
        EXPECT_TRUE(mensajes().contains(caso.mensaje)) << caso.texto.toStdString();
    }
    EXPECT_EQ(columna("SELECT count(*) FROM public.formulario_destinatarios"), "2");

    // El único activo: ni desactivarlo ni borrarlo.
    hecha(p->cambiarActivo(u"ana.ruiz@velmora.test"_s, false));
    hecha(p->eliminarCorreo(u"ana.ruiz@velmora.test"_s));
    EXPECT_EQ(p->correosActivos(), QSet<QString>{u"ana.ruiz@velmora.test"_s});
    EXPECT_EQ(columna("SELECT count(*) FROM public.formulario_destinatarios WHERE activo"), "1");
    EXPECT_EQ(columna("SELECT count(*) FROM public.formulario_destinatarios"), "2");
    EXPECT_TRUE(mensajes().contains(u"Debe quedar al menos un correo activo"_s));

    // Con otro activo, sí; y editar un correo lo cambia en su sitio con su estado.
    hecha(p->cambiarActivo(u"zeta@velmora.test"_s, true));
    hecha(p->cambiarActivo(u"ana.ruiz@velmora.test"_s, false));
    EXPECT_EQ(columna("SELECT string_agg(email || ':' || activo, ',' ORDER BY email) FROM "
                      "public.formulario_destinatarios"),
              "ana.ruiz@velmora.test:false,zeta@velmora.test:true");
    p->empezarEdicionCorreo(u"zeta@velmora.test"_s);
    p->edicionCorreoCtrl()->setText(u"zeta@velmora.test"_s);
    hecha(p->guardarEdicionCorreo(u"zeta@velmora.test"_s));
    EXPECT_FALSE(p->correoEditando().has_value());
    p->empezarEdicionCorreo(u"zeta@velmora.test"_s);
    p->edicionCorreoCtrl()->setText(u" Omega@Velmora.test"_s);
    hecha(p->guardarEdicionCorreo(u"zeta@velmora.test"_s));
    EXPECT_EQ(p->correos(), (QStringList{u"ana.ruiz@velmora.test"_s, u"omega@velmora.test"_s}));
    EXPECT_EQ(p->correosActivos(), QSet<QString>{u"omega@velmora.test"_s});
    EXPECT_EQ(columna("SELECT string_agg(email || ':' || activo, ',' ORDER BY email) FROM "
                      "public.formulario_destinatarios"),
              "ana.ruiz@velmora.test:false,omega@velmora.test:true");
}

// La respuesta de los destinatarios de un formulario que ya no es el actual no se queda.
TEST_F(Constructor, LaCargaDeOtroFormularioSeDescarta)
{
    sembrar();
    destinatario("b", "de.beta@velmora.test");
    destinatario("a", "de.alfa@velmora.test");
    auto* p = montar(admin.get());
    ASSERT_EQ(p->correos(), QStringList{u"de.beta@velmora.test"_s});
    // Dos cambios seguidos: la carga de "a" sigue en vuelo cuando "c" ya es el actual.
    p->cambiarFormulario(u"a"_s);
    p->cambiarFormulario(u"c"_s);
    ASSERT_TRUE(esperarQue([&] { return !p->cargandoCorreos(); }));
    procesar(50);
    EXPECT_TRUE(p->correos().isEmpty());
    p->cambiarFormulario(u"a"_s);
    ASSERT_TRUE(esperarQue([&] { return !p->cargandoCorreos(); }));
    EXPECT_EQ(p->correos(), QStringList{u"de.alfa@velmora.test"_s});
}

// Dos administradores con el mismo formulario: el segundo guardado sobre una carga vieja se rechaza con
// quién y cuándo, la tabla se queda con el primero y el constructor conserva lo editado.
TEST_F(Constructor, UnGuardadoSobreUnaCargaViejaSeRechaza)
{
    sembrar();
    auto otro = ApoyoBackend::clienteConSesion("otra.admin@velmora.test", "Secreto-Cons2", "admin");
    auto* primero = new SistemaDeEnviosScreen(new ConstructorFormulariosRepositorio(otro.get()), marco());
    std::unique_ptr<SistemaDeEnviosScreen> dueno(primero);
    auto* p = montar(admin.get());
    ASSERT_TRUE(esperarQue([&] { return !primero->cargandoFormularios(); }));

    primero->cambiarNombre(u"Beta de la otra"_s);
    hecha(primero->guardar());
    p->cambiarNombre(u"Beta mía"_s);
    hecha(p->guardar());
    EXPECT_EQ(columna("SELECT nombre FROM public.formularios_builder WHERE id = 'b'"), "Beta de la otra");
    EXPECT_EQ(p->_actual().nombre, u"Beta mía"_s);
    EXPECT_TRUE(p->hayCambiosSinGuardar());
    const QStringList m = mensajes();
    EXPECT_TRUE(std::any_of(m.begin(), m.end(), [](const QString& t) {
        return t.contains(u"otra.admin@velmora.test"_s) && t.contains(u" guardó este formulario el "_s);
    })) << m.join(u'|').toStdString();
    // Un orden nuevo no es un cambio del contenido: no deja vieja la carga del otro.
    hecha(p->_guardarOrden(p->formularios()));
    primero->cambiarNombre(u"Beta otra vez"_s);
    hecha(primero->guardar());
    EXPECT_EQ(columna("SELECT nombre FROM public.formularios_builder WHERE id = 'b'"), "Beta otra vez");
}

// Quien no es administrador no escribe nada: ni definiciones, ni borrados, ni orden, ni destinatarios.
TEST_F(Constructor, QuienNoEsAdministradorNoEscribe)
{
    sembrar();
    destinatario("b", "uno@velmora.test");
    auto tecnico = ApoyoBackend::clienteConSesion("tecnico.constructor@velmora.test", "Secreto-Cons3");
    BaseDatosPrueba::instancia().consultar(
        "INSERT INTO public.formularios_permisos_usuarios (formulario_id, usuario_id) "
        "SELECT 'b', id FROM public.usuarios WHERE email = 'tecnico.constructor@velmora.test' RETURNING id");
    ConstructorFormulariosRepositorio repositorio(tecnico.get());
    const std::string antes = columna(
        "SELECT string_agg(id || nombre || activo || coalesce(orden::text, '-'), ',' ORDER BY id) FROM "
        "public.formularios_builder");
    const auto actualizado =
        columna("SELECT actualizado_en::text FROM public.formularios_builder WHERE id = 'b'");
    const auto guardado = [&](std::optional<QString> cargado, QString id) {
        return esperar([&]() -> QCoro::Task<ResultadoGuardado> {
            co_return co_await repositorio.guardar(crearFormularioBase(id, u"Del técnico"_s), cargado);
        }());
    };
    const auto nuevo = guardado(std::nullopt, u"del_tecnico"_s);
    EXPECT_TRUE(nuevo.error || nuevo.conflicto);
    const auto encima = guardado(QString::fromStdString(actualizado), u"b"_s);
    EXPECT_TRUE(encima.error || encima.conflicto);
    const auto q = [&](QCoro::Task<ResultadoBackend<Nada>> t) {
        return esperar([&]() -> QCoro::Task<bool> { co_return (co_await std::move(t)).ok(); }());
    };
    EXPECT_FALSE(q(repositorio.ordenar({u"c"_s, u"b"_s, u"a"_s})));
    EXPECT_FALSE(q(repositorio.agregarDestinatario(u"b"_s, u"dos@velmora.test"_s)));
    EXPECT_FALSE(q(repositorio.cambiarActivo(u"b"_s, u"uno@velmora.test"_s, false)));
    EXPECT_FALSE(
        q(repositorio.cambiarDestinatario(u"b"_s, u"uno@velmora.test"_s, u"otro@velmora.test"_s, true)));
    EXPECT_FALSE(q(repositorio.borrarDestinatario(u"b"_s, u"uno@velmora.test"_s)));
    (void)q(repositorio.eliminar(u"b"_s));
    EXPECT_EQ(
        columna("SELECT string_agg(id || nombre || activo || coalesce(orden::text, '-'), ',' ORDER BY id) "
                "FROM public.formularios_builder"),
        antes);
    EXPECT_EQ(columna("SELECT string_agg(email || activo, ',') FROM public.formulario_destinatarios"),
              "uno@velmora.testtrue");
}

// ------------------------------------------------------------------------------------------------------
// Sin pantalla.

// La fila de añadir: por debajo de 500 el botón va debajo con "Añadir"; desde 500, al lado y solo el icono.
TEST_F(Constructor, LaFilaDeAnadirSeColocaPorSuAncho)
{
    FilaAnadirCorreo fila(
        new StFormField(new QLineEdit, u"Añadir correo destinatario"_s, IconoMaterial(0xe0be)));
    fila.show();
    const struct
    {
        int ancho;
        bool enLinea;
    } casos[] = {{360, false}, {499, false}, {500, true}, {720, true}, {499, false}};
    for (const auto& caso : casos) {
        fila.resize(caso.ancho, 140);
        procesar();
        EXPECT_EQ(fila.enLinea(), caso.enLinea) << caso.ancho;
        EXPECT_EQ(fila.boton()->text().contains(u"Añadir"_s), !caso.enLinea) << caso.ancho;
        if (caso.enLinea) {
            EXPECT_EQ(fila.boton()->width(), 52) << caso.ancho;
            // A la derecha del campo, a su altura.
            EXPECT_GE(fila.boton()->x(), fila.campo()->geometry().right()) << caso.ancho;
            EXPECT_LT(fila.boton()->y(), fila.campo()->geometry().bottom()) << caso.ancho;
        } else {
            EXPECT_EQ(fila.boton()->width(), caso.ancho) << caso.ancho;
            EXPECT_GE(fila.boton()->y(), fila.campo()->geometry().bottom()) << caso.ancho;
        }
        EXPECT_EQ(fila.boton()->height(), 48) << caso.ancho;
    }
    // Mientras se escribe, apagado y sin texto (el círculo en su lugar).
    fila.setGuardando(true);
    EXPECT_FALSE(fila.boton()->isEnabled());
    EXPECT_TRUE(fila.boton()->text().isEmpty());
}

// Entrar en edición pone el correo en el campo enfocado; empezar otra fila mueve la edición; la cruz sale sin
// guardar. La píldora cuenta los activos.
TEST_F(Constructor, LaEdicionDeUnCorreoEntraYSale)
{
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.formularios_builder (id, nombre, orden) VALUES ('f', 'F', 0)");
    destinatario("f", "uno@velmora.test", false);
    destinatario("f", "dos@velmora.test", false);
    auto* p = montar(admin.get());
    auto* tab = p->tabDestinatarios();
    p->barraPestanas()->setCurrentIndex(2);
    procesar();
    EXPECT_EQ(tab->textoPildora(), u"0 activos"_s);
    ASSERT_EQ(tab->filas().size(), 2);
    QTest::mouseClick(tab->fila(u"uno@velmora.test"_s)->botonEditar(), Qt::LeftButton);
    procesar(20);
    EXPECT_TRUE(tab->fila(u"uno@velmora.test"_s)->enEdicion());
    EXPECT_EQ(p->edicionCorreoCtrl()->text(), u"uno@velmora.test"_s);
    EXPECT_TRUE(p->edicionCorreoCtrl()->isVisible());
    EXPECT_TRUE(p->edicionCorreoCtrl()->hasFocus());

    QTest::mouseClick(tab->fila(u"dos@velmora.test"_s)->botonEditar(), Qt::LeftButton);
    procesar(20);
    EXPECT_FALSE(tab->fila(u"uno@velmora.test"_s)->enEdicion());
    EXPECT_TRUE(tab->fila(u"uno@velmora.test"_s)->botonEditar()->isVisible());
    EXPECT_TRUE(tab->fila(u"dos@velmora.test"_s)->enEdicion());
    EXPECT_EQ(p->edicionCorreoCtrl()->text(), u"dos@velmora.test"_s);
    p->edicionCorreoCtrl()->setText(u"cambiado@velmora.test"_s);
    QTest::mouseClick(tab->fila(u"dos@velmora.test"_s)->botonCancelar(), Qt::LeftButton);
    EXPECT_FALSE(p->correoEditando().has_value());
    EXPECT_FALSE(tab->fila(u"dos@velmora.test"_s)->enEdicion());
    EXPECT_EQ(
        columna("SELECT count(*) FROM public.formulario_destinatarios WHERE email = 'dos@velmora.test'"),
        "1");

    // Marcar una casilla la activa en la tabla.
    QTest::mouseClick(tab->fila(u"uno@velmora.test"_s)->casilla(), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return !p->guardando(); }));
    EXPECT_EQ(tab->textoPildora(), u"1 activo"_s);
    EXPECT_TRUE(tab->fila(u"uno@velmora.test"_s)->casilla()->isChecked());
}

// El borrado funde la fila y la cierra antes de escribir: con el reloj quieto no sale nada; a los 220 ms sale
// y la fila se va. Si el backend lo rechaza, la fila vuelve.
TEST_F(Constructor, LaFilaSeFundeAntesDelBorrado)
{
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.formularios_builder (id, nombre, orden) VALUES ('f', 'F', 0)");
    destinatario("f", "uno@velmora.test");
    destinatario("f", "dos@velmora.test");
    destinatario("f", "tres@velmora.test");
    // El reloj simulado antes que la pantalla: sus fundidos van con él.
    RelojFalso reloj;
    auto* p = montar(admin.get());
    p->barraPestanas()->setCurrentIndex(2);
    auto* tab = p->tabDestinatarios();
    CorreoItem* uno = tab->fila(u"uno@velmora.test"_s);
    const int alto = uno->altoVisto();
    ASSERT_GE(alto, 52);
    const QPoint arriba = uno->findChild<QWidget*>(u"contenidoCorreo"_s)->pos();
    QTest::mouseClick(uno->botonBorrar(), Qt::LeftButton);
    EXPECT_TRUE(p->correosEliminando().contains(u"uno@velmora.test"_s));
    EXPECT_TRUE(p->guardando());
    EXPECT_FALSE(tab->fila(u"dos@velmora.test"_s)->botonBorrar()->isEnabled());
    // Mientras se funde, la fila se cierra hasta nada en 220 ms, con su contenido anclado arriba.
    EXPECT_EQ(uno->altoObjetivo(), 0);
    EXPECT_EQ(uno->altoVisto(), alto);
    reloj.avanzar(100ms);
    EXPECT_GT(uno->altoVisto(), 0);
    EXPECT_LT(uno->altoVisto(), alto);
    EXPECT_EQ(uno->findChild<QWidget*>(u"contenidoCorreo"_s)->pos(), arriba);
    reloj.avanzar(100ms);
    EXPECT_LT(tab->fila(u"uno@velmora.test"_s)->opacidad(), 0.05);
    EXPECT_EQ(
        columna("SELECT count(*) FROM public.formulario_destinatarios WHERE email = 'uno@velmora.test'"),
        "1");
    reloj.avanzar(20ms);
    ASSERT_TRUE(reloj.esperarAcompasado([&] { return !p->guardando(); }));
    EXPECT_EQ(
        columna("SELECT count(*) FROM public.formulario_destinatarios WHERE email = 'uno@velmora.test'"),
        "0");
    EXPECT_EQ(tab->fila(u"uno@velmora.test"_s), nullptr);
    EXPECT_TRUE(mensajes().contains(u"Correo eliminado"_s));

    // Un borrado que el backend rechaza (ya no es administrador): la fila vuelve a verse.
    BaseDatosPrueba::instancia().ejecutar("UPDATE public.usuarios SET rol = 'usuario' WHERE email = "
                                          "'admin.constructor@velmora.test'");
    QTest::mouseClick(tab->fila(u"dos@velmora.test"_s)->botonBorrar(), Qt::LeftButton);
    reloj.avanzar(220ms);
    EXPECT_TRUE(reloj.esperarAcompasado([&] { return !p->guardando(); }));
    BaseDatosPrueba::instancia().ejecutar("UPDATE public.usuarios SET rol = 'admin' WHERE email = "
                                          "'admin.constructor@velmora.test'");
    ASSERT_NE(tab->fila(u"dos@velmora.test"_s), nullptr);
    reloj.avanzar(240ms);
    EXPECT_GT(tab->fila(u"dos@velmora.test"_s)->opacidad(), 0.95);
    EXPECT_EQ(tab->fila(u"dos@velmora.test"_s)->altoVisto(), alto) << "vuelve a abrirse";
    EXPECT_TRUE(p->correos().contains(u"dos@velmora.test"_s));
    EXPECT_TRUE(mensajes().contains(u"Error al eliminar el correo"_s));
    // La pantalla se va antes que el reloj que mueve sus fundidos.
    ventana.reset();
}

// La hoja de reordenar: arrastrar mueve su copia (no el constructor); "Guardar" lo escribe y la cierra;
// cerrarla sin guardar no cambia nada.
TEST_F(Constructor, LaHojaDeReordenarArrastraYGuarda)
{
    sembrar();
    auto* p = montar(admin.get(), QSize(900, 900));
    auto abierta = p->mostrarReordenacion();
    ReordenarFormulariosSheet* hoja = nullptr;
    ASSERT_TRUE(esperarQue(
        [&] { return (hoja = ventana->findChild<ReordenarFormulariosSheet*>()) && hoja->isVisible(); }));
    procesar(400);
    auto* grid = hoja->rejilla();
    QWidget* primera = grid->tarjeta(u"b"_s);
    QWidget* ultima = grid->tarjeta(u"c"_s);
    ASSERT_TRUE(primera && ultima);
    const QPoint destino = ultima->mapToGlobal(ultima->rect().center() + QPoint(0, 10));
    QTest::mousePress(primera, Qt::LeftButton, Qt::NoModifier, primera->rect().center());
    for (int i = 1; i <= 10; ++i) {
        const QPoint desde = primera->mapToGlobal(primera->rect().center());
        QTest::mouseMove(primera, primera->mapFromGlobal(desde + (destino - desde) * i / 10));
        procesar(20);
    }
    QTest::mouseRelease(primera, Qt::LeftButton, Qt::NoModifier, primera->mapFromGlobal(destino));
    ASSERT_TRUE(esperarQue([&] {
        return ids(hoja->lista()) == QStringList{u"a"_s, u"c"_s, u"b"_s};
    })) << ids(hoja->lista()).join(u',').toStdString();
    EXPECT_EQ(ids(p->formularios()), (QStringList{u"b"_s, u"a"_s, u"c"_s}));
    QTest::mouseClick(hoja->botonGuardar(), Qt::LeftButton);
    hecha(std::move(abierta));
    EXPECT_EQ(ids(p->formularios()), (QStringList{u"a"_s, u"c"_s, u"b"_s}));
    EXPECT_EQ(columnaEntera("SELECT id FROM public.formularios_builder WHERE activo ORDER BY orden"),
              (QStringList{u"a"_s, u"c"_s, u"b"_s}));

    // Sin "Guardar": Escape la cierra y nada cambia.
    auto otra = p->mostrarReordenacion();
    ASSERT_TRUE(esperarQue([&] {
        auto* h = ventana->findChild<ReordenarFormulariosSheet*>();
        return h && h->isVisible();
    }));
    QTest::keyClick(ventana.get(), Qt::Key_Escape);
    hecha(std::move(otra));
    EXPECT_EQ(columnaEntera("SELECT id FROM public.formularios_builder WHERE activo ORDER BY orden"),
              (QStringList{u"a"_s, u"c"_s, u"b"_s}));
}

// El selector de iconos: empieza con todos, busca al teclear, dice "Sin resultados" sin ninguno y entrega el
// icono de la celda pulsada.
TEST_F(Constructor, ElSelectorDeIconosBuscaYEntregaElElegido)
{
    auto* p = montar(admin.get());
    std::optional<IconoMaterial> elegido;
    const auto todos = IconosMaterialNombrados::buscar(QString());
    ASSERT_GT(todos.size(), 1);
    auto tarea = p->selectorIcono(todos[1], [&](IconoMaterial i) { elegido = i; });
    QLineEdit* busqueda = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        busqueda = ventana->findChild<QLineEdit*>(u"busquedaIcono"_s);
        return busqueda && busqueda->isVisible() && busqueda->hasFocus();
    }));
    procesar(300);
    QWidget* rejilla = ventana->findChild<QWidget*>(u"rejillaIconos"_s);
    ASSERT_TRUE(rejilla);
    QTest::keyClicks(busqueda, u"zzqqxxww"_s);
    auto* vacio = ventana->findChild<QLabel*>(u"sinResultadosIcono"_s);
    ASSERT_TRUE(vacio);
    EXPECT_TRUE(vacio->isVisible());
    busqueda->clear();
    EXPECT_FALSE(vacio->isVisible());
    // La segunda celda (arriba, la segunda columna).
    const double lado = (rejilla->width() - 4 * 7) / 8.0;
    QTest::mouseClick(rejilla, Qt::LeftButton, Qt::NoModifier, QPoint(static_cast<int>(lado * 1.5 + 4), 10));
    hecha(std::move(tarea));
    ASSERT_TRUE(elegido.has_value());
    EXPECT_EQ(elegido->codigoGuardado(), todos[1].codigoGuardado());
}

// Salir del constructor con cambios sin guardar pregunta; quedarse lo deja abierto con lo editado, salir lo
// cierra. Sin cambios no pregunta.
TEST_F(Constructor, SalirConCambiosSinGuardarPregunta)
{
    sembrar();
    ventana = std::make_unique<Navegador>();
    ventana->resize(1200, 800);
    auto* repositorio = new FormulariosRepositorio(admin.get());
    auto* pestana = new ServicioTecnicoScreen(repositorio);
    repositorio->setParent(pestana);
    ventana->empujar(pestana, Transicion::ninguna());
    ventana->show();
    ASSERT_TRUE(esperarQue([&] { return !pestana->controlador()->comprobandoAdmin(); }));
    QAbstractButton* editar = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (editar = boton(u"botonEditar"_s)) != nullptr; }));
    const auto abrir = [&] {
        QAbstractButton* b = nullptr;
        EXPECT_TRUE(esperarQue([&] { return (b = boton(u"botonEditar"_s)) != nullptr; }));
        if (!b)
            return static_cast<SistemaDeEnviosScreen*>(nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        SistemaDeEnviosScreen* c = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            c = pestana->capa() ? pestana->capa()->findChild<SistemaDeEnviosScreen*>() : nullptr;
            return c && !c->cargandoFormularios();
        }));
        return c;
    };
    const auto atras = [&] {
        QAbstractButton* b = nullptr;
        for (auto* x : ventana->findChildren<QAbstractButton*>())
            if (x->isVisible() && (x->accessibleName() == u"Atrás"_s || x->toolTip() == u"Atrás"_s ||
                                   x->objectName() == u"botonAtras"_s))
                b = x;
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
    };

    // Sin cambios, sale sin pregunta.
    ASSERT_TRUE(abrir());
    atras();
    ASSERT_TRUE(esperarQue([&] { return !pestana->capa(); }));

    auto* c = abrir();
    ASSERT_TRUE(c);
    QTest::keyClicks(c->nombreCtrl(), u" editado"_s);
    EXPECT_TRUE(c->hayCambiosSinGuardar());
    atras();
    responder(u"cancelarConfirmar"_s);
    procesar(300);
    ASSERT_TRUE(pestana->capa());
    EXPECT_EQ(c->_actual().nombre, u"Beta editado"_s);
    atras();
    responder(u"aceptarConfirmar"_s);
    EXPECT_TRUE(esperarQue([&] { return !pestana->capa(); }));
    EXPECT_EQ(columna("SELECT nombre FROM public.formularios_builder WHERE id = 'b'"), "Beta");
}

} // namespace ConstructorFormulariosPrueba
