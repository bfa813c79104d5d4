// Los derechos de la ficha de un usuario sin pantalla, contra el servidor local y con el reloj simulado: el
// origen de cada carpeta y la cuenta de visibles, una ráfaga de cambios que se escribe una vez tras el
// retraso, un cambio y una vuelta al grupo de la misma carpeta en su orden, lo que espera al cerrar la ficha
// (con su progreso, y la ficha abierta si falla) y al irse de otro modo, un guardado que falla y vuelve a lo
// guardado, un formulario quitado y puesto con sus insignias y uno que falla y vuelve, y el diálogo del
// registro: sus filtros y "Cargar más antiguos".

#include "ApoyoBackend.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuarioDetalle/PiezasUsuarioDetalle.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuarioDetalle/RegistroAccesosDialog.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuarioDetalle/UsuarioDetalleRepositorio.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuarioDetalle/UsuarioDetalleScreen.h"
#include "Main/Notificaciones/PiezasPreferenciasAvisos.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Ventana/GestorVentana.h"

#include "RelojFalso.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;

namespace DerechosUsuarioScreenPrueba {

std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto f = BaseDatosPrueba::instancia().consultar(sql, parametros);
    return f.empty() || f[0].empty() ? std::string() : f[0][0];
}

QStringList mensajes(QWidget* raiz)
{
    QStringList r;
    for (QWidget* w : raiz->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text().size() > 2)
                r << l->text();
    return r;
}

void pulsar(QWidget* w)
{
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, QRect(QPoint(), w->size()).center());
}

class DerechosPantalla : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& bd = BaseDatosPrueba::instancia();
        limpiar();
        bd.ejecutar("INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('dp-a', NULL, 'Alfa'), "
                    "('dp-b', NULL, 'Beta'), ('dp-c', NULL, 'Gamma');"
                    "INSERT INTO public.formularios_builder (id, nombre) VALUES ('dp-f1', 'Revisión'), "
                    "('dp-f2', 'Parte');"
                    "INSERT INTO public.grupos (nombre) VALUES ('dp-grupo')");
        admin = ApoyoBackend::clienteConSesion("admin@derechospantalla.test", "Secreto-DerP1", "admin");
        ApoyoBackend::clienteConSesion("ana@derechospantalla.test", "Secreto-DerP2");
        ana = columna("SELECT id FROM auth.users WHERE email = 'ana@derechospantalla.test'");
        grupo = columna("SELECT id FROM public.grupos WHERE nombre = 'dp-grupo'");
        bd.consultar("UPDATE public.usuarios SET nombre = 'Ana', rol = 'usuario' WHERE id = $1 RETURNING id",
                     {ana});
        bd.consultar("INSERT INTO public.usuarios_grupos (usuario_id, grupo_id) VALUES ($1, $2::bigint) "
                     "RETURNING usuario_id",
                     {ana, grupo});
        bd.consultar("INSERT INTO public.permisos_grupos (grupo_id, carpeta_id, puede_ver, puede_editar) "
                     "VALUES ($1::bigint, 'dp-b', true, false) RETURNING id",
                     {grupo});
        bd.consultar("INSERT INTO public.formularios_permisos_grupos (formulario_id, grupo_id) "
                     "VALUES ('dp-f1', $1::bigint) RETURNING id",
                     {grupo});
        bd.consultar("INSERT INTO public.permisos_carpetas (usuario_id, carpeta_id, puede_ver, puede_editar) "
                     "VALUES ($1, 'dp-a', true, false) RETURNING id",
                     {ana});
    }
    void TearDown() override
    {
        GestorVentana::setPrincipal(nullptr);
        gestor.reset();
        ventana.reset();
        reloj.reset();
        limpiar();
    }
    static void limpiar()
    {
        BaseDatosPrueba::instancia().ejecutar(
            "DROP TRIGGER IF EXISTS cuenta_prueba ON public.permisos_carpetas;"
            "DROP TRIGGER IF EXISTS falla_prueba ON public.permisos_carpetas;"
            "DROP TRIGGER IF EXISTS falla_prueba ON public.formularios_permisos_usuarios;"
            "DROP FUNCTION IF EXISTS public.cuenta_prueba();"
            "DROP FUNCTION IF EXISTS public.falla_prueba();"
            "DROP TABLE IF EXISTS public.cuenta_prueba_sentencias;"
            "DELETE FROM auth.users WHERE email LIKE '%@derechospantalla.test';"
            "DELETE FROM public.registro_accesos WHERE dispositivo LIKE 'dp-%';"
            "DELETE FROM public.grupos WHERE nombre LIKE 'dp-%';"
            "DELETE FROM public.formularios_builder WHERE id LIKE 'dp-%';"
            "DELETE FROM public.carpetas WHERE id LIKE 'dp-%'");
    }
    static void fallarEn(const char* tabla)
    {
        BaseDatosPrueba::instancia().ejecutar(
            std::string("CREATE FUNCTION public.falla_prueba() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                        "RAISE EXCEPTION 'fallo de prueba'; END $$;"
                        "CREATE TRIGGER falla_prueba BEFORE INSERT OR UPDATE ON public.") +
            tabla + " FOR EACH ROW EXECUTE FUNCTION public.falla_prueba()");
    }

    UsuarioDetalleScreen* montar()
    {
        UsuarioDetalleScreen::Entrada e;
        e.usuarioId = QString::fromStdString(ana);
        e.nombre = u"Ana"_s;
        e.email = u"ana@derechospantalla.test"_s;
        e.rol = u"usuario"_s;
        e.usuarioActualId = admin->auth()->sesionActual()->usuarioId();
        e.verRegistroAccesos = true;
        repo = new UsuarioDetalleRepositorio(admin.get());
        ventana = std::make_unique<Navegador>();
        ventana->resize(1200, 900);
        if (conGestorVentana) {
            gestor = std::make_unique<GestorVentana>(ventana.get());
            GestorVentana::setPrincipal(gestor.get());
        }
        pantalla = new UsuarioDetalleScreen(std::move(e), repo);
        repo->setParent(pantalla);
        ventana->empujar(pantalla, Transicion::ninguna());
        ventana->show();
        EXPECT_TRUE(esperarQue([&] { return !pantalla->cargando(); }));
        return pantalla;
    }
    UsuarioDetalleScreen* montarEnCarpetas()
    {
        auto* p = montar();
        p->abrirCarpetas();
        return p;
    }
    QWidget* tarjeta(const QString& id) const
    {
        return pantalla->findChild<QWidget*>(u"tarjetaCarpeta_"_s + id);
    }
    QString origen(const QString& id) const
    {
        QWidget* t = tarjeta(id);
        if (!t)
            return u"?"_s;
        for (auto* b : t->findChildren<PiezasUsuarioDetalle::OrigenBadge*>())
            if (b->isVisibleTo(t))
                return b->texto();
        return {};
    }
    PiezasUsuarioDetalle::PermisoToggle* toggle(const QString& id, const char* cual) const
    {
        QWidget* t = tarjeta(id);
        return t ? t->findChild<PiezasUsuarioDetalle::PermisoToggle*>(QString::fromLatin1(cual)) : nullptr;
    }
    std::string filaCarpeta(const std::string& carpeta)
    {
        return columna("SELECT coalesce(string_agg(puede_ver::text || '/' || puede_editar::text, ','), '-') "
                       "FROM public.permisos_carpetas WHERE usuario_id = $1 AND carpeta_id = $2",
                       {ana, carpeta});
    }
    void contarSentencias()
    {
        BaseDatosPrueba::instancia().ejecutar(
            "CREATE TABLE public.cuenta_prueba_sentencias (n int);"
            "CREATE FUNCTION public.cuenta_prueba() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS $$ "
            "BEGIN "
            "INSERT INTO public.cuenta_prueba_sentencias VALUES (1); RETURN NULL; END $$;"
            "CREATE TRIGGER cuenta_prueba AFTER INSERT ON public.permisos_carpetas "
            "FOR EACH STATEMENT EXECUTE FUNCTION public.cuenta_prueba()");
    }

    std::unique_ptr<ClienteBackend> admin;
    std::string ana;
    std::string grupo;
    // El reloj simulado de las pruebas que lo usan: vive más que la ventana (sus animaciones lo usan).
    std::unique_ptr<RelojFalso> reloj;
    std::unique_ptr<Navegador> ventana;
    // Con él, la ventana es la de la aplicación: su cierre espera a los trabajos que se apuntan.
    bool conGestorVentana = false;
    std::unique_ptr<GestorVentana> gestor;
    UsuarioDetalleRepositorio* repo = nullptr;
    UsuarioDetalleScreen* pantalla = nullptr;
};

// De dónde viene cada carpeta y cuántas ve, también tras cambiar una.
TEST_F(DerechosPantalla, ElOrigenDeCadaCarpetaYLaCuentaDeVisibles)
{
    UsuarioDetalleScreen* p = montarEnCarpetas();
    EXPECT_EQ(origen(u"dp-a"_s), u"Permiso personalizado"_s);
    ASSERT_TRUE(tarjeta(u"dp-a"_s)->findChild<QAbstractButton*>(u"restablecerGrupo"_s));
    EXPECT_EQ(origen(u"dp-b"_s), u"Permiso de grupo"_s);
    EXPECT_TRUE(origen(u"dp-c"_s).isEmpty());
    EXPECT_TRUE(toggle(u"dp-a"_s, "toggleVer")->valor());
    EXPECT_FALSE(toggle(u"dp-a"_s, "toggleEditar")->valor());
    const int total = std::stoi(columna("SELECT count(*) FROM public.carpetas"));
    EXPECT_EQ(p->totalCarpetas(), total);
    EXPECT_EQ(p->carpetasVisibles(), 2);
    auto* linea = p->findChild<QLabel*>(u"lineaVisibles"_s);
    ASSERT_TRUE(linea);
    EXPECT_EQ(linea->text(), u"2 de "_s + QString::number(total) + u" carpetas y subcarpetas visibles"_s);
    EXPECT_TRUE(p->findChild<QAbstractButton*>(u"darVerATodas"_s));

    // Dar ver a Gamma: se cuenta al momento y pasa a personalizado; quitarle ver a Alfa la deja sin origen.
    pulsar(toggle(u"dp-c"_s, "toggleVer"));
    EXPECT_EQ(p->carpetasVisibles(), 3);
    EXPECT_EQ(origen(u"dp-c"_s), u"Permiso personalizado"_s);
    pulsar(toggle(u"dp-a"_s, "toggleVer"));
    EXPECT_EQ(p->carpetasVisibles(), 2);
    EXPECT_TRUE(origen(u"dp-a"_s).isEmpty());
    ASSERT_TRUE(esperar(p->guardarPendientes()));

    // Sin grupos, una decisión propia no enseña origen ni "Restablecer del grupo".
    BaseDatosPrueba::instancia().consultar(
        "DELETE FROM public.usuarios_grupos WHERE usuario_id = $1 RETURNING 1", {ana});
    montarEnCarpetas();
    EXPECT_TRUE(toggle(u"dp-c"_s, "toggleVer")->valor());
    EXPECT_TRUE(origen(u"dp-c"_s).isEmpty());
    EXPECT_FALSE(tarjeta(u"dp-c"_s)->findChild<QAbstractButton*>(u"restablecerGrupo"_s));
}

// Tres cambios de la misma carpeta en menos de 400 ms: nada hasta que vence el retraso, luego una sola
// escritura con lo último.
TEST_F(DerechosPantalla, UnaRafagaSeEscribeUnaVezTrasElRetraso)
{
    UsuarioDetalleScreen* p = montarEnCarpetas();
    reloj = std::make_unique<RelojFalso>();
    contarSentencias();
    pulsar(toggle(u"dp-c"_s, "toggleVer"));
    reloj->avanzar(std::chrono::milliseconds(150));
    pulsar(toggle(u"dp-c"_s, "toggleEditar"));
    reloj->avanzar(std::chrono::milliseconds(150));
    pulsar(toggle(u"dp-c"_s, "toggleVer"));
    reloj->avanzar(std::chrono::milliseconds(399));
    EXPECT_EQ(p->guardadosPendientes(), 1);
    EXPECT_EQ(columna("SELECT count(*) FROM public.cuenta_prueba_sentencias"), "0");
    reloj->avanzar(std::chrono::milliseconds(1));
    ASSERT_TRUE(esperarQue([&] { return p->guardadosPendientes() == 0; }));
    EXPECT_EQ(columna("SELECT count(*) FROM public.cuenta_prueba_sentencias"), "1");
    EXPECT_EQ(filaCarpeta("dp-c"), "false/true");
}

// Un cambio que aún espera y la vuelta al grupo justo después: se escriben en ese orden y la carpeta queda
// como la da el grupo.
TEST_F(DerechosPantalla, CambioYVueltaAlGrupoEnSuOrden)
{
    UsuarioDetalleScreen* p = montarEnCarpetas();
    reloj = std::make_unique<RelojFalso>();
    pulsar(toggle(u"dp-b"_s, "toggleEditar"));
    EXPECT_EQ(origen(u"dp-b"_s), u"Permiso personalizado"_s);
    auto* restablecer = tarjeta(u"dp-b"_s)->findChild<QAbstractButton*>(u"restablecerGrupo"_s);
    pulsar(restablecer);
    ASSERT_TRUE(esperarQue([&] { return p->guardadosPendientes() == 0; }));
    EXPECT_EQ(filaCarpeta("dp-b"), "-");
    EXPECT_EQ(origen(u"dp-b"_s), u"Permiso de grupo"_s);
    EXPECT_FALSE(toggle(u"dp-b"_s, "toggleEditar")->valor());
    EXPECT_FALSE(p->overridesCarpetas().value(u"dp-b"_s));
}

// Al cerrar la ficha lo que espera su retraso se manda ya, con el progreso a la vista; si falla, lo dice y
// la ficha no se da por guardada.
TEST_F(DerechosPantalla, AlCerrarSeGuardaLoQueEspera)
{
    UsuarioDetalleScreen* p = montarEnCarpetas();
    reloj = std::make_unique<RelojFalso>();
    pulsar(toggle(u"dp-c"_s, "toggleEditar"));
    bool progresoVisto = false;
    bool listo = false;
    bool bien = false;
    [](UsuarioDetalleScreen* p, bool& listo, bool& bien) -> QCoro::Task<> {
        bien = co_await p->guardarPendientes();
        listo = true;
    }(p, listo, bien);
    progresoVisto = p->guardandoAlCerrar() && p->findChild<QWidget*>(u"progresoCierre"_s) &&
                    p->findChild<QWidget*>(u"progresoCierre"_s)->isVisible();
    ASSERT_TRUE(esperarQue([&] { return listo; }));
    EXPECT_TRUE(progresoVisto);
    EXPECT_TRUE(bien);
    EXPECT_EQ(filaCarpeta("dp-c"), "false/true");
    EXPECT_FALSE(p->findChild<QWidget*>(u"progresoCierre"_s));

    fallarEn("permisos_carpetas");
    pulsar(toggle(u"dp-c"_s, "toggleVer"));
    EXPECT_FALSE(esperar(p->guardarPendientes()));
    EXPECT_EQ(filaCarpeta("dp-c"), "false/true");
    EXPECT_TRUE(mensajes(ventana.get()).join(u'|').contains(u"Error al actualizar permisos: "_s));
}

// La ficha se va sin pasar por "volver" (se cierra la ventana): lo que esperaba su retraso se guarda igual,
// también detrás de una escritura de la misma carpeta que aún estaba en vuelo, y sin adelantarse a ella.
TEST_F(DerechosPantalla, AlIrseDeOtroModoSeGuardaLoQueEspera)
{
    struct Caso
    {
        const char* nombre;
        bool conEscrituraEnVuelo;
        const char* fila;
    };
    for (const Caso& caso : {Caso{"solo lo que espera", false, "false/true"},
                             Caso{"detrás de la que vuela", true, "true/true"}}) {
        SCOPED_TRACE(caso.nombre);
        BaseDatosPrueba::instancia().consultar(
            "DELETE FROM public.permisos_carpetas WHERE usuario_id = $1 AND carpeta_id = 'dp-c' RETURNING 1",
            {ana});
        UsuarioDetalleScreen* p = montarEnCarpetas();
        reloj = std::make_unique<RelojFalso>();
        if (caso.conEscrituraEnVuelo) {
            pulsar(toggle(u"dp-c"_s, "toggleVer"));
            reloj->avanzar(std::chrono::milliseconds(400));
            ASSERT_EQ(p->guardadosPendientes(), 1) << "la escritura ya ha salido";
        }
        pulsar(toggle(u"dp-c"_s, "toggleEditar"));
        reloj->avanzar(std::chrono::milliseconds(100));
        ventana.reset();
        pantalla = nullptr;
        EXPECT_TRUE(esperarQue([&] { return filaCarpeta("dp-c") == caso.fila; })) << filaCarpeta("dp-c");
        reloj.reset();
    }
}

// Cerrar la ventana con un cambio que aún espera su retraso: el cierre aguarda a que se escriba (con la
// sesión abierta todavía) y la ventana se cierra después.
TEST_F(DerechosPantalla, AlCerrarLaVentanaSeGuardaAntes)
{
    conGestorVentana = true;
    montarEnCarpetas();
    reloj = std::make_unique<RelojFalso>();
    pulsar(toggle(u"dp-c"_s, "toggleEditar"));
    ventana->close();
    EXPECT_TRUE(esperarQue([&] { return filaCarpeta("dp-c") == "false/true"; })) << filaCarpeta("dp-c");
    EXPECT_TRUE(esperarQue([&] { return !ventana->isVisible(); }));
}

// Un guardado que el servidor rechaza lo dice y devuelve la carpeta a lo que tiene guardado: los dos
// derechos, su origen y la cuenta de visibles; "volver" después no encuentra nada a medias.
TEST_F(DerechosPantalla, UnGuardadoQueFallaVuelveALoGuardado)
{
    UsuarioDetalleScreen* p = montarEnCarpetas();
    reloj = std::make_unique<RelojFalso>();
    fallarEn("permisos_carpetas");
    pulsar(toggle(u"dp-c"_s, "toggleVer"));
    pulsar(toggle(u"dp-a"_s, "toggleEditar"));
    EXPECT_EQ(p->carpetasVisibles(), 3);
    reloj->avanzar(std::chrono::milliseconds(400));
    ASSERT_TRUE(esperarQue([&] { return p->guardadosPendientes() == 0; }));
    EXPECT_FALSE(toggle(u"dp-c"_s, "toggleVer")->valor());
    EXPECT_TRUE(origen(u"dp-c"_s).isEmpty());
    EXPECT_TRUE(toggle(u"dp-a"_s, "toggleVer")->valor());
    EXPECT_FALSE(toggle(u"dp-a"_s, "toggleEditar")->valor());
    EXPECT_EQ(origen(u"dp-a"_s), u"Permiso personalizado"_s);
    EXPECT_EQ(p->carpetasVisibles(), 2);
    EXPECT_TRUE(mensajes(ventana.get()).join(u'|').contains(u"Error al actualizar permisos: "_s));
    EXPECT_EQ(filaCarpeta("dp-c"), "-");
    EXPECT_EQ(filaCarpeta("dp-a"), "true/false");
    EXPECT_TRUE(esperar(p->guardarPendientes()));
}

// Quitar el formulario que da el grupo lo deniega (con las dos insignias); volver a darlo deja una fila
// propia; un cambio que el servidor rechaza vuelve a como estaba con su mensaje.
TEST_F(DerechosPantalla, FormulariosConSusInsigniasYUnFalloQueVuelve)
{
    UsuarioDetalleScreen* p = montar();
    p->abrirFormularios();
    auto* fila = p->findChild<QWidget*>(u"filaFormulario_dp-f1"_s);
    ASSERT_TRUE(fila);
    auto* interruptor = fila->findChild<InterruptorAvisos*>(u"interruptorFormulario"_s);
    EXPECT_TRUE(interruptor->isChecked());
    const auto insignias = [&] {
        QStringList r;
        for (auto* b : fila->findChildren<PiezasUsuarioDetalle::OrigenBadge*>())
            if (b->isVisibleTo(fila))
                r << b->texto();
        return r;
    };
    EXPECT_EQ(insignias(), QStringList{u"Grupo"_s});
    pulsar(interruptor);
    EXPECT_FALSE(interruptor->isChecked());
    EXPECT_EQ(insignias(), (QStringList{u"Grupo"_s, u"Denegado"_s}));
    pulsar(interruptor);
    ASSERT_TRUE(esperarQue([&] { return p->guardadosPendientes() == 0; }));
    EXPECT_EQ(columna("SELECT string_agg(permitido::text, ',') FROM public.formularios_permisos_usuarios "
                      "WHERE usuario_id = $1 AND formulario_id = 'dp-f1'",
                      {ana}),
              "true");
    EXPECT_TRUE(p->formulariosEfectivos().contains(u"dp-f1"_s));

    fallarEn("formularios_permisos_usuarios");
    auto* otra = p->findChild<QWidget*>(u"filaFormulario_dp-f2"_s)
                     ->findChild<InterruptorAvisos*>(u"interruptorFormulario"_s);
    pulsar(otra);
    EXPECT_TRUE(otra->isChecked());
    ASSERT_TRUE(esperarQue([&] { return p->guardadosPendientes() == 0; }));
    EXPECT_FALSE(otra->isChecked());
    EXPECT_FALSE(p->formulariosEfectivos().contains(u"dp-f2"_s));
    EXPECT_TRUE(mensajes(ventana.get()).join(u'|').contains(u"Error: "_s));
}

// El diálogo del registro: la primera página llena ofrece "Cargar más antiguos", que trae la que falta y
// desaparece; un filtro sin entradas lo dice y no ofrece más.
TEST_F(DerechosPantalla, ElRegistroConSusFiltrosYCargarMasAntiguos)
{
    auto& bd = BaseDatosPrueba::instancia();
    bd.consultar(
        "INSERT INTO public.registro_accesos (usuario_id, evento, plataforma, dispositivo, creado_en, "
        "cerrado) "
        "SELECT $1::uuid, CASE WHEN g % 2 = 0 THEN 'inicio_sesion' ELSE 'cierre_sesion' END, 'windows', "
        "'dp-' || g, now() - g * interval '1 hour', true FROM generate_series(1, 151) g RETURNING id",
        {ana});
    repo = new UsuarioDetalleRepositorio(admin.get());
    RegistroAccesosDialog dialogo(QString::fromStdString(ana), u"Ana"_s, repo);
    dialogo.resize(600, 520);
    dialogo.show();
    ASSERT_TRUE(esperarQue([&] { return !dialogo.cargando(); }));
    EXPECT_EQ(dialogo.filas().size(), 150);
    EXPECT_TRUE(dialogo.hayMas());
    ASSERT_TRUE(dialogo.resumen());
    EXPECT_TRUE(dialogo.resumen()->titulo().startsWith(u"Último acceso: "_s));
    EXPECT_TRUE(dialogo.lista()->findChild<QWidget*>(u"cabeceraDia"_s));
    ASSERT_TRUE(dialogo.botonMas());
    EXPECT_TRUE(dialogo.chip(FiltroAccesos::todo)->isChecked());

    pulsar(dialogo.chip(FiltroAccesos::fallidos));
    EXPECT_EQ(dialogo.filtro(), FiltroAccesos::fallidos);
    EXPECT_FALSE(dialogo.chip(FiltroAccesos::todo)->isChecked());
    auto* vacio = dialogo.lista()->findChild<QLabel*>(u"vacioAccesos"_s);
    ASSERT_TRUE(vacio);
    EXPECT_EQ(vacio->text(), u"Nada de este tipo en lo cargado."_s);
    EXPECT_FALSE(dialogo.botonMas());

    pulsar(dialogo.chip(FiltroAccesos::sesiones));
    ASSERT_TRUE(dialogo.botonMas());
    pulsar(dialogo.botonMas());
    ASSERT_TRUE(esperarQue([&] { return !dialogo.cargando(); }));
    EXPECT_EQ(dialogo.filas().size(), 151);
    EXPECT_FALSE(dialogo.hayMas());
    EXPECT_FALSE(dialogo.botonMas());
    EXPECT_EQ(dialogo.entradasFiltradas().size(), 151);
    delete repo;
}

} // namespace DerechosUsuarioScreenPrueba
