// La pestaña de servicio técnico sin pantalla, contra el servidor local: la disposición por el ancho, la
// búsqueda con más de seis formularios, la insignia de pendientes, el formulario actual tras una recarga que
// lo mueve, la rueda que encaja tras arrastrarla y tras girarla, "Editar" solo para el administrador y los
// atajos solo con la pestaña delante.

#include "ApoyoBackend.h"

#include "Kit/Marco/AtajosBus.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/FormulariosRepositorio.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/PanelFormularios.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/PiezasServicioTecnico.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/SelectorRueda.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/ServicioTecnicoController.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/ServicioTecnicoScreen.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace ServicioTecnicoScreenPrueba {

using Overlay = ServicioTecnicoController::OverlayPantalla;

class PestanaServicioTecnico : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BaseDatosPrueba::instancia().ejecutar(
            "TRUNCATE public.formularios_respuestas, public.formularios_builder, public.grupos CASCADE");
        admin = ApoyoBackend::clienteConSesion("admin.st@velmora.test", "Secreto-St1", "admin");
        tecnico = ApoyoBackend::clienteConSesion("tecnico.st@velmora.test", "Secreto-St2");
        idTecnico = tecnico->auth()->sesionActual()->usuarioId().toStdString();
        AtajosBus::setPestanaActiva(u"Servicio Técnico"_s);
    }
    void TearDown() override { ventana.reset(); }

    // n formularios activos, en orden, con id "f<i>" y nombre "Formulario <i>".
    static void formularios(int n)
    {
        std::string sql = "INSERT INTO public.formularios_builder (id, nombre, orden, estructura) VALUES ";
        for (int i = 0; i < n; ++i)
            sql += (i ? ", " : "") + std::string("('f") + std::to_string(i) + "', 'Formulario " +
                   std::to_string(i) + "', " + std::to_string(i) +
                   ", '{\"secciones\": [{\"id\": \"s\", \"elementos\": [{\"id\": \"e\", \"tipo\": "
                   "\"texto\"}]}]}')";
        BaseDatosPrueba::instancia().ejecutar(sql);
    }

    ServicioTecnicoScreen* montar(ClienteBackend* cliente, QSize tamano)
    {
        ventana = std::make_unique<Navegador>();
        ventana->resize(tamano);
        auto* repositorio = new FormulariosRepositorio(cliente);
        auto* pantalla = new ServicioTecnicoScreen(repositorio);
        repositorio->setParent(pantalla);
        ventana->empujar(pantalla, Transicion::ninguna());
        ventana->show();
        EXPECT_TRUE(esperarQue([&] {
            return !pantalla->controlador()->cargando() && !pantalla->controlador()->comprobandoAdmin();
        }));
        return pantalla;
    }

    static QStringList nombresTiles(ServicioTecnicoScreen* p)
    {
        QStringList r;
        for (auto* t : p->panel()->tiles())
            r << t->idFormulario();
        return r;
    }

    std::unique_ptr<ClienteBackend> admin, tecnico;
    std::string idTecnico;
    std::unique_ptr<Navegador> ventana;
};

// Desde 980 de ancho, dos paneles; por debajo, la rueda. Lo elegido en la lista sigue en la rueda.
TEST_F(PestanaServicioTecnico, DisposicionPorElAnchoYLaRuedaSigueLaLista)
{
    formularios(4);
    auto* p = montar(admin.get(), QSize(1200, 800));
    ASSERT_EQ(p->controlador()->formularios().size(), 4);
    EXPECT_TRUE(p->dosPaneles());
    EXPECT_TRUE(p->panel()->isVisible());
    EXPECT_FALSE(p->rueda()->isVisible());
    ASSERT_EQ(p->panel()->tiles().size(), 4);
    QTest::mouseClick(p->panel()->tiles()[2], Qt::LeftButton);
    EXPECT_EQ(p->controlador()->seleccionado(), 2);
    EXPECT_EQ(p->findChild<CabeceraFormulario*>()->idFormulario(), u"f2"_s);

    for (const int ancho : {979, 700, 420}) {
        ventana->resize(ancho, 800);
        QCoreApplication::processEvents();
        EXPECT_FALSE(p->dosPaneles()) << ancho;
        EXPECT_TRUE(p->rueda()->isVisible()) << ancho;
        EXPECT_FALSE(p->panel()->isVisible()) << ancho;
        EXPECT_EQ(p->rueda()->actual(), 2) << ancho;
        EXPECT_TRUE(p->rueda()->encajada()) << ancho;
        // La columna compacta no pasa de 720.
        EXPECT_LE(p->findChild<QWidget*>(u"vistaCompacta"_s)->width(), 720) << ancho;
    }
    ventana->resize(980, 800);
    QCoreApplication::processEvents();
    EXPECT_TRUE(p->dosPaneles());
    // El cuerpo con el sitio del formulario actual está en la vista que se ve.
    auto* sitio = p->findChild<QWidget*>(u"formularioDinamico"_s);
    ASSERT_TRUE(sitio);
    EXPECT_TRUE(sitio->isVisible());
    EXPECT_EQ(sitio->property("idFormulario").toString(), u"f2"_s);
}

// La búsqueda aparece con 7 formularios y no con 6; ignora mayúsculas y tildes (no la eñe).
TEST_F(PestanaServicioTecnico, BusquedaConMasDeSeisFormularios)
{
    formularios(6);
    auto* p = montar(admin.get(), QSize(1200, 800));
    EXPECT_FALSE(p->panel()->cajaBusqueda()->isVisible());
    BaseDatosPrueba::instancia().ejecutar("INSERT INTO public.formularios_builder (id, nombre) VALUES "
                                          "('garantias', 'Garantías'), ('nino', 'Niño')");
    p->controlador()->cargarFormularios();
    ASSERT_TRUE(esperarQue([&] { return !p->controlador()->cargando(); }));
    EXPECT_TRUE(p->panel()->cajaBusqueda()->isVisible());
    EXPECT_EQ(p->panel()->findChild<QLabel*>(u"totalFormularios"_s)->text(), u"8"_s);

    QTest::keyClicks(p->panel()->cajaBusqueda(), u"GARANTÍA"_s);
    EXPECT_EQ(nombresTiles(p), QStringList{u"garantias"_s});
    // El total es el de todos, no el de los que coinciden.
    EXPECT_EQ(p->panel()->findChild<QLabel*>(u"totalFormularios"_s)->text(), u"8"_s);
    p->panel()->setBusqueda(u"nino"_s);
    EXPECT_TRUE(nombresTiles(p).isEmpty());
    EXPECT_EQ(p->panel()->findChild<QLabel*>(u"textoVacio"_s)->text(),
              u"Ningún formulario contiene \"nino\"."_s);
    QTest::mouseClick(p->panel()->findChild<QToolButton*>(u"limpiarBusqueda"_s), Qt::LeftButton);
    EXPECT_EQ(nombresTiles(p).size(), 8);
}

// La insignia: nada con 0, el número hasta 9, "9+" desde 10; solo cuenta lo que espera a este usuario.
TEST_F(PestanaServicioTecnico, InsigniaDePendientes)
{
    EXPECT_EQ(ResumenFormulario::textoInsignia(9), u"9"_s);
    EXPECT_EQ(ResumenFormulario::textoInsignia(10), u"9+"_s);
    formularios(1);
    const auto respuestas = [&](int n, const char* estado) {
        for (int i = 0; i < n; ++i)
            BaseDatosPrueba::instancia().consultar("INSERT INTO public.formularios_respuestas "
                                                   "(formulario_id, created_by, receptor_id, estado_envio) "
                                                   "SELECT 'f0', (SELECT id FROM public.usuarios WHERE email "
                                                   "= 'admin.st@velmora.test'), $1::uuid, $2 "
                                                   "RETURNING id",
                                                   {idTecnico, estado});
    };
    BaseDatosPrueba::instancia().consultar("INSERT INTO public.formularios_permisos_usuarios (formulario_id, "
                                           "usuario_id) VALUES ('f0', $1) RETURNING id",
                                           {idTecnico});
    auto* p = montar(tecnico.get(), QSize(1200, 800));
    auto boton = [&] { return p->findChild<BotonBarraServicio*>(u"botonPendientes"_s); };
    ASSERT_TRUE(boton());
    EXPECT_EQ(boton()->pendientes(), 0);
    respuestas(9, "pendiente_receptor");
    respuestas(3, "pendiente");
    p->controlador()->cargarTotalPendientes();
    ASSERT_TRUE(esperarQue([&] { return p->controlador()->totalPendientes() == 9; }));
    EXPECT_EQ(boton()->pendientes(), 9);
    respuestas(1, "pendiente_receptor");
    p->controlador()->cargarTotalPendientes();
    ASSERT_TRUE(esperarQue([&] { return p->controlador()->totalPendientes() == 10; }));
    EXPECT_EQ(boton()->pendientes(), 10);
}

// El actual se busca por su id tras recargar; si ya no está, el primero.
TEST_F(PestanaServicioTecnico, ElActualSeMantieneTrasUnaRecargaQueLoMueve)
{
    formularios(4);
    auto* p = montar(admin.get(), QSize(1200, 800));
    p->controlador()->seleccionar(2);
    BaseDatosPrueba::instancia().ejecutar(
        "UPDATE public.formularios_builder SET orden = CASE id WHEN 'f2' THEN 0 ELSE orden + 1 END");
    p->controlador()->cargarFormularios();
    ASSERT_TRUE(esperarQue([&] { return !p->controlador()->cargando(); }));
    EXPECT_EQ(p->controlador()->seleccionado(), 0);
    EXPECT_EQ(p->controlador()->formularioActual()->id, u"f2"_s);
    BaseDatosPrueba::instancia().ejecutar(
        "UPDATE public.formularios_builder SET activo = false WHERE id = 'f2'");
    p->controlador()->cargarFormularios();
    ASSERT_TRUE(esperarQue([&] { return !p->controlador()->cargando(); }));
    EXPECT_EQ(p->controlador()->formularioActual()->id, u"f0"_s);
}

// La rueda encaja en un elemento tras arrastrarla y tras girarla, y elige el del centro.
TEST_F(PestanaServicioTecnico, LaRuedaEncajaTrasArrastrarYGirar)
{
    formularios(6);
    auto* p = montar(admin.get(), QSize(600, 800));
    auto* rueda = p->rueda();
    ASSERT_TRUE(rueda->isVisible());
    QWidget* vista = rueda->viewport();
    const QPoint centro = vista->rect().center();
    // Arrastre de algo más de dos elementos hacia arriba, soltado entre dos.
    QTest::mousePress(vista, Qt::LeftButton, {}, centro);
    for (int dy = 10; dy <= 95; dy += 5) {
        QMouseEvent mover(QEvent::MouseMove, QPointF(centro.x(), centro.y() - dy),
                          vista->mapToGlobal(QPointF(centro.x(), centro.y() - dy)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(vista, &mover);
    }
    QTest::mouseRelease(vista, Qt::LeftButton, {}, QPoint(centro.x(), centro.y() - 95));
    ASSERT_TRUE(esperarQue([&] { return rueda->encajada(); }));
    EXPECT_EQ(rueda->actual(), 2);
    EXPECT_DOUBLE_EQ(rueda->desplazamiento(), 2.0 * SelectorRueda::altoElemento);
    EXPECT_EQ(p->controlador()->seleccionado(), 2);

    // Un paso de la rueda del ratón hacia abajo: el siguiente.
    QWheelEvent giro(QPointF(centro), vista->mapToGlobal(QPointF(centro)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(vista, &giro);
    ASSERT_TRUE(esperarQue([&] { return rueda->encajada(); }));
    EXPECT_EQ(rueda->actual(), 3);
    EXPECT_EQ(p->controlador()->seleccionado(), 3);
    EXPECT_EQ(p->findChild<QLabel*>(u"nombreActual"_s)->toolTip(), u"Formulario 3"_s);
}

// "Editar" solo para quien tiene el rol exactamente "admin"; la bandeja, para todos.
TEST_F(PestanaServicioTecnico, EditarSoloParaElAdministrador)
{
    formularios(1);
    auto* p = montar(tecnico.get(), QSize(1200, 800));
    EXPECT_TRUE(p->findChild<BotonBarraServicio*>(u"botonPendientes"_s));
    EXPECT_FALSE(p->findChild<BotonBarraServicio*>(u"botonEditar"_s));
    BaseDatosPrueba::instancia().consultar(
        "UPDATE public.usuarios SET rol = 'Admin' WHERE id = $1 RETURNING id", {idTecnico});
    p->controlador()->comprobarAdministrador();
    QCoreApplication::processEvents();
    ASSERT_TRUE(esperarQue([&] { return !p->controlador()->comprobandoAdmin(); }));
    EXPECT_FALSE(p->findChild<BotonBarraServicio*>(u"botonEditar"_s));

    auto* pa = montar(admin.get(), QSize(1200, 800));
    auto* editar = pa->findChild<BotonBarraServicio*>(u"botonEditar"_s);
    ASSERT_TRUE(editar);
    QTest::mouseClick(editar, Qt::LeftButton);
    EXPECT_EQ(pa->controlador()->overlay(), Overlay::pedidos);
    ASSERT_TRUE(pa->capa());
    EXPECT_EQ(pa->capa()->objectName(), u"capaPedidos"_s);
    EXPECT_EQ(pa->barra()->etiquetaTitulo()->text(), u"Pedidos"_s);
    EXPECT_TRUE(pa->findChild<BotonBarraServicio*>(u"botonReordenar"_s));
}

// Con otra pestaña delante, ningún atajo hace nada; delante, refrescar recarga sin capa y volver cierra la
// capa.
TEST_F(PestanaServicioTecnico, AtajosSoloConLaPestanaDelante)
{
    formularios(1);
    auto* p = montar(admin.get(), QSize(1200, 800));
    QTest::mouseClick(p->findChild<BotonBarraServicio*>(u"botonPendientes"_s), Qt::LeftButton);
    ASSERT_EQ(p->controlador()->overlay(), Overlay::pendientes);
    AtajosBus::setPestanaActiva(u"Inicio"_s);
    AtajosBus::pedirVolverRaiz();
    AtajosBus::pedirRefrescar();
    EXPECT_EQ(p->atendidas(PantallaPestana::Atajo::VolverRaiz), 0);
    EXPECT_EQ(p->controlador()->overlay(), Overlay::pendientes);
    AtajosBus::setPestanaActiva(u"Servicio Técnico"_s);
    // Con la capa abierta, refrescar no recarga.
    AtajosBus::pedirRefrescar();
    EXPECT_FALSE(p->controlador()->cargando());
    AtajosBus::pedirVolverRaiz();
    ASSERT_TRUE(esperarQue([&] { return p->controlador()->overlay() == Overlay::ninguna; }));
    EXPECT_FALSE(p->capa());
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.formularios_builder (id, nombre) VALUES ('f9', 'Nueve')");
    ASSERT_TRUE(esperarQue([&] { return !p->controlador()->cargando(); }));
    AtajosBus::pedirRefrescar();
    EXPECT_TRUE(p->controlador()->cargando());
    ASSERT_TRUE(esperarQue([&] { return p->controlador()->formularios().size() == 2; }));
}

// El icono de un formulario por sus palabras, y los campos que se rellenan.
TEST(IconoFormulario, PorLasPalabrasDeIdYNombre)
{
    const auto icono = [](const char16_t* id, const char16_t* nombre) {
        FormularioPublicado f;
        f.id = QString::fromUtf16(id);
        f.nombre = QString::fromUtf16(nombre);
        return ServicioTecnicoController::iconoFormulario(f).codigoGuardado();
    };
    EXPECT_EQ(icono(u"asistencia_tecnica", u"X"), 0xf0e2);
    EXPECT_EQ(icono(u"x", u"Garantías de equipos"), 0xe8e8);
    EXPECT_EQ(icono(u"técnica", u"Revisión técnica"), 0xf1bf);
    EXPECT_EQ(icono(u"repuestos", u"X"), 0xe1a1 + IconoMaterial::desplazamientoContorno);
    FormularioPublicado bloques;
    bloques.secciones = {SeccionPublicada{}};
    bloques.secciones[0].elementos = {ElementoPublicado{.tipo = u"bloqueInformativo"_s, .obligatorio = true}};
    EXPECT_EQ(ServicioTecnicoController::camposRellenables(bloques), 0);
    EXPECT_EQ(ResumenFormulario::deCabecera(bloques), u"0 campos · 1 obligatorio"_s);
}

} // namespace ServicioTecnicoScreenPrueba
