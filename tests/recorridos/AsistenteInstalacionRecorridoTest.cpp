// El asistente de instalaciones en manos de una persona, desde "Mis Instalaciones" y su lista de
// instalaciones contra el servidor de pruebas y el de teselas del devstack: una instalación nueva con el
// riel y, con la ventana estrecha, la tira compacta; los errores del paso de datos; la ubicación con un
// clic en el mapa de su diálogo; el alta; y después la misma instalación editada, guardada y dada de baja
// desde "Más opciones". Después, una instalación de la demostración editada por sus pasos de planificación
// (el calendario, los pendientes y la leyenda), de controles (un parámetro marcado en el selector) y de
// resumen (con un "Ir a"), y su hoja de solo lectura; y sus controles con la página de plantillas abierta
// desde el selector, cuyo cambio se ve en él al volver. Con las animaciones puestas y la comprobación de que
// lo que enseña la ventana es lo que pinta de nuevo el mismo estado. Y los accesos de una instalación de la
// demostración: un usuario dado con el selector y una búsqueda sin acentos, sus derechos, su política y una
// carpeta, guardados y leídos de vuelta al abrirla otra vez. Y sus avisos por correo: un usuario y una
// dirección para las alarmas críticas, una espera y el aviso al resolverse, la prueba con su pregunta y sus
// cuentas, y la copia a otras dos con una búsqueda sin acentos y la advertencia de reemplazar sin nada.

#include "ApoyoGestor.h"
#include "Fotogramas.h"

#include "Kit/Asistente/BarraInferiorAsistente.h"
#include "Kit/Asistente/PastillaAsistente.h"
#include "Kit/Asistente/ProgresoCompactoAsistente.h"
#include "Kit/Asistente/RailAsistente.h"
#include "Kit/Flotantes/MenuEmergenteShell.h"
#include "Kit/Marco/BrandAppBar.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/AsistenteGrupo/PasosGrupo.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/EditorEnlace/EditorCapas.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/EditorEnlace/EnlaceFormScreen.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/InstalacionFlotante.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/PasoAvisos.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/PasoEnlaces.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/PasoPlanificacion.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/TarjetaFormScreen.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/ControlesVisiblesSelector.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/MenuParametrosDialog.h"
#include "Main/Navegacion/Pestanas/Instalaciones/PlantillasControles/FilaPlantilla.h"
#include "Main/Navegacion/Pestanas/Instalaciones/PlantillasControles/PlantillasControlesScreen.h"

#include "BaseDatosPrueba.h"
#include "ServidorBackendPrueba.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace AsistenteInstalacionRecorridoTest {

// Abre la hoja de solo lectura y deja en `escrito` lo que responde al cerrarse.
QCoro::Task<> abrirHoja(QWidget* contexto, Tarjeta tarjeta, std::shared_ptr<std::optional<bool>> escrito)
{
    *escrito = co_await mostrarInstalacionFlotante(contexto, std::move(tarjeta), false, true);
}

class AsistenteInstalacion : public RecorridoGestor
{
protected:
    void TearDown() override
    {
        BaseDatosPrueba::instancia().ejecutar(
            "DELETE FROM public.instalaciones WHERE nombre LIKE 'Bodega del recorrido%'; "
            "DELETE FROM public.plantillas_controles WHERE nombre LIKE 'C_maras del recorrido%'");
        RecorridoGestor::TearDown();
    }

    QWidget* asistente() const { return deClase("TarjetaFormScreen"); }
    BarraInferiorAsistente* barra() const
    {
        return asistente()
                   ? qobject_cast<BarraInferiorAsistente*>(deClase("BarraInferiorAsistente", asistente()))
                   : nullptr;
    }
    // El botón de crear o guardar de la barra, si se ve.
    QWidget* principal() const
    {
        auto* b = barra();
        return b && Recorrido::seVe(b->botonPrincipal()) ? b->botonPrincipal() : nullptr;
    }

    // La fila del riel del paso de ese título.
    void clicEnRiel(const QString& paso)
    {
        auto* rail = deClase("RailAsistente", asistente());
        ASSERT_TRUE(rail) << "no se ve el riel de pasos";
        clicEn(paso, rail);
        asentar();
    }

    QLineEdit* campo(const QString& nombre) const { return llamado<QLineEdit>(nombre); }

    // Del paso en curso al resumen con el botón del paso siguiente.
    void alResumen()
    {
        for (int i = 0; i < EstadoTarjetaForm::totalPasos && Recorrido::seVe(barra()->botonSiguiente());
             ++i) {
            clic(barra()->botonSiguiente());
            asentar();
        }
        ASSERT_EQ(Recorrido::textoDe(principal()), u"Guardar cambios"_s);
        ASSERT_TRUE(conTexto(u"Revisa todo antes de guardar"_s)) << "no se llega al resumen";
    }

    // El interruptor "Pendiente de asignar" del campo de fecha de ese nombre.
    QWidget* interruptorPendiente(const QString& campoFecha) const
    {
        QWidget* c = llamado(campoFecha);
        return c ? c->findChild<QWidget*>(u"interruptorPendiente"_s) : nullptr;
    }

    static std::vector<std::vector<std::string>> fila(const std::string& nombre)
    {
        return BaseDatosPrueba::instancia().consultar(
            "SELECT nombre, coalesce(cloud_dravium_uuid::text, '-'), (latitud IS NOT NULL)::text, "
            "(longitud IS NOT NULL)::text, baja::text FROM public.instalaciones WHERE nombre = $1",
            {nombre});
    }

    // La fila de la lista de una instalación activa (los nombres de las filas son texto pintado).
    QWidget* filaDe(const std::string& nombre) const
    {
        const auto f = BaseDatosPrueba::instancia().consultar(
            "SELECT id::text FROM public.instalaciones WHERE nombre = $1", {nombre});
        return f.empty() ? nullptr : llamado(u"fila_0_"_s + QString::fromStdString(f[0][0]));
    }

    void abrirLista()
    {
        ASSERT_NO_FATAL_FAILURE(entrarEnGestor());
        clic(llamado(u"botonInstalaciones"_s));
        ASSERT_TRUE(esperarQue([&] { return conTexto(u"Todas las instalaciones"_s) != nullptr; }))
            << "no se abre la lista de instalaciones";
        ASSERT_TRUE(esperarQue([&] { return conTexto(u"Cargando…"_s) == nullptr; }));
        asentar();
    }
};

TEST_F(AsistenteInstalacion, NuevaConErroresYMapaYDespuesEditadaYDeBaja)
{
    ASSERT_NO_FATAL_FAILURE(cambiarTamano(QSize(1280, 800)));
    ASSERT_NO_FATAL_FAILURE(abrirLista());
    clicEn(u"Nueva instalación"_s);
    ASSERT_TRUE(esperarQue([&] { return asistente() != nullptr; })) << "no se abre el asistente";
    ASSERT_TRUE(conTexto(u"Nueva instalación"_s, asistente()));
    asentar();
    EXPECT_TRUE(deClase("RailAsistente", asistente())) << "con la ventana ancha, el riel";
    EXPECT_FALSE(deClase("ProgresoCompactoAsistente", asistente()));
    comprobarFotograma(u"nueva"_s);
    Fotogramas::capturaVentana(ventana(), u"datos_ancho"_s);

    // El nombre vacío no da error hasta haber pasado por otro paso; el del cloud, al teclearlo.
    ASSERT_TRUE(campo(u"campoNombreInstalacion"_s));
    EXPECT_TRUE(campo(u"campoNombreInstalacion"_s)->hasFocus()) << "el nombre no toma el foco";
    EXPECT_FALSE(conTexto(u"Ponle un nombre a la instalación"_s));
    clic(campo(u"campoCloudInstalacion"_s));
    teclear(u"7c41e2d9-3b6a"_s);
    asentar();
    EXPECT_TRUE(conTexto(u"No es un UUID válido"_s)) << "el error del cloud no sale al teclear";
    ASSERT_NO_FATAL_FAILURE(clicEnRiel(u"Ubicación"_s));
    ASSERT_NO_FATAL_FAILURE(clicEnRiel(u"Datos generales"_s));
    EXPECT_TRUE(conTexto(u"Ponle un nombre a la instalación"_s)) << "tras visitar otro paso, el nombre";
    comprobarFotograma(u"errores"_s);
    clic(campo(u"campoNombreInstalacion"_s));
    teclear(u"Bodega del recorrido"_s);
    // Del nombre al identificador con el tabulador, pasando por el cliente.
    tecla(Qt::Key_Tab);
    EXPECT_TRUE(campo(u"campoClienteInstalacion"_s)->hasFocus());
    tecla(Qt::Key_Tab);
    ASSERT_TRUE(campo(u"campoCloudInstalacion"_s)->hasFocus());
    tecla(Qt::Key_End);
    teclear(u"-4f08-a5d2-9e17c0b84f36"_s);
    asentar();
    EXPECT_FALSE(conTexto(u"Ponle un nombre a la instalación"_s));
    EXPECT_EQ(campo(u"campoCloudInstalacion"_s)->text(), u"7c41e2d9-3b6a-4f08-a5d2-9e17c0b84f36"_s);
    EXPECT_FALSE(conTexto(u"No es un UUID válido"_s));

    // Estrecha: la tira compacta en lugar del riel; un segmento lleva a su paso.
    ASSERT_NO_FATAL_FAILURE(cambiarTamano(QSize(800, 800)));
    asentar();
    auto* compacto = qobject_cast<ProgresoCompactoAsistente*>(deClase("ProgresoCompactoAsistente"));
    ASSERT_TRUE(compacto) << "con la ventana estrecha, la tira compacta";
    EXPECT_FALSE(deClase("RailAsistente", asistente()));
    Fotogramas::capturaVentana(ventana(), u"datos_estrecho"_s);
    clic(compacto, compacto->rectSegmento(1).center().toPoint());
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Sin ubicación todavía"_s) != nullptr; }))
        << "el segmento no lleva a la ubicación";
    asentar();
    comprobarFotograma(u"ubicacion_estrecho"_s);
    Fotogramas::capturaVentana(ventana(), u"ubicacion_estrecho"_s);

    // El diálogo del mapa: "Confirmar ubicación" no vale hasta el primer clic en el mapa.
    clicEn(u"Elegir en el mapa"_s);
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Seleccionar ubicación"_s) != nullptr; }))
        << "no se abre el mapa";
    asentar();
    auto* confirmar = conTexto(u"Confirmar ubicación"_s);
    ASSERT_TRUE(confirmar);
    EXPECT_FALSE(confirmar->isEnabled());
    auto* mapa = llamado(u"mapaSelector"_s);
    ASSERT_TRUE(mapa);
    clic(mapa, QPoint(mapa->width() / 2 + 40, mapa->height() / 2 - 30));
    asentar();
    EXPECT_TRUE(confirmar->isEnabled());
    quieto(2s);
    comprobarFotograma(u"dialogo_mapa"_s);
    Fotogramas::capturaVentana(ventana(), u"dialogo_mapa"_s);
    clic(confirmar);
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Seleccionar ubicación"_s) == nullptr; }));
    asentar();
    EXPECT_FALSE(conTexto(u"Sin ubicación todavía"_s)) << "la ubicación no se guardó en el paso";
    ASSERT_TRUE(llamado(u"miniMapaUbicacion"_s));
    // Un clic en el mapa pequeño abre el diálogo; "Cancelar" no cambia nada.
    clic(llamado(u"miniMapaUbicacion"_s));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Seleccionar ubicación"_s) != nullptr; }));
    asentar();
    clic(llamado(u"cancelarMapaSelector"_s));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Seleccionar ubicación"_s) == nullptr; }));
    asentar();

    ASSERT_NO_FATAL_FAILURE(cambiarTamano(QSize(1280, 800)));
    asentar();
    quieto(2s);
    Fotogramas::capturaVentana(ventana(), u"ubicacion_ancho"_s);
    EXPECT_FALSE(principal()) << "crear solo desde el resumen";
    // Al resumen por la barra, paso a paso; en la planificación, las dos fechas quedan por asignar.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(barra() && Recorrido::seVe(barra()->botonSiguiente()));
        clic(barra()->botonSiguiente());
        asentar();
        if (i == 0) {
            ASSERT_TRUE(conTexto(u"Elige la puesta en marcha para ver el estado"_s));
            clic(interruptorPendiente(u"campoPuestaEnMarcha"_s));
            clic(interruptorPendiente(u"campoRenovacion"_s));
            asentar();
            EXPECT_TRUE(conTexto(u"Puesta en marcha pendiente de asignar"_s));
        }
        if (i == 2)
            EXPECT_TRUE(conTexto(u"Disponible tras crear la instalación"_s)) << "los controles, tras el alta";
    }
    EXPECT_FALSE(Recorrido::seVe(barra()->botonSiguiente())) << "en el resumen no hay paso siguiente";
    ASSERT_TRUE(principal());
    EXPECT_EQ(Recorrido::textoDe(principal()), u"Crear instalación"_s);
    clic(principal());
    ASSERT_TRUE(esperarQue([&] { return asistente() == nullptr; })) << "el alta no cierra el asistente";
    asentar();
    // La lista se recarga con ella: se busca por su nombre.
    clic(conTexto(u"Buscar por nombre o cliente…"_s));
    teclear(u"Bodega del recorrido"_s);
    ASSERT_TRUE(esperarQue([&] { return filaDe("Bodega del recorrido") != nullptr; }))
        << "la lista no enseña la instalación nueva";
    asentar();
    EXPECT_EQ(
        fila("Bodega del recorrido"),
        (std::vector<std::vector<std::string>>{
            {"Bodega del recorrido", "7c41e2d9-3b6a-4f08-a5d2-9e17c0b84f36", "true", "true", "false"}}));

    // La misma, editada: "Guardar cambios" en cualquier paso.
    clic(filaDe("Bodega del recorrido"));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Editar instalación"_s) != nullptr; }));
    asentar();
    auto* nombre = campo(u"campoNombreInstalacion"_s);
    ASSERT_TRUE(nombre);
    EXPECT_FALSE(nombre->hasFocus()) << "al editar, el nombre no toma el foco";
    clic(nombre);
    tecla(Qt::Key_End);
    teclear(u" norte"_s);
    asentar();
    comprobarFotograma(u"editar"_s);
    ASSERT_TRUE(principal()) << "al editar, guardar en cualquier paso";
    EXPECT_EQ(Recorrido::textoDe(principal()), u"Guardar cambios"_s);
    clic(principal());
    ASSERT_TRUE(esperarQue([&] { return asistente() == nullptr; })) << "guardar no cierra el asistente";
    ASSERT_TRUE(esperarQue([&] { return !fila("Bodega del recorrido norte").empty(); }));
    ASSERT_TRUE(esperarQue([&] { return filaDe("Bodega del recorrido norte") != nullptr; }));
    asentar();

    // Y de baja desde "Más opciones", tras la pregunta.
    clic(filaDe("Bodega del recorrido norte"));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Editar instalación"_s) != nullptr; }));
    asentar();
    auto* mas = deClase("MenuAccionesAsistente", asistente());
    ASSERT_TRUE(mas) << "al editar, «Más opciones»";
    clic(mas);
    MenuEmergenteShell* menu = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        menu = qobject_cast<MenuEmergenteShell*>(deClase("MenuEmergenteShell", mas));
        return menu && menu->isVisible();
    }));
    asentar();
    ASSERT_EQ(menu->opciones().size(), 2u);
    EXPECT_EQ(menu->opciones()[0].contenido.texto, u"Dar de baja"_s);
    EXPECT_EQ(menu->opciones()[1].contenido.texto, u"Eliminar definitivamente"_s);
    clic(menu, menu->rectFila(0).center().toPoint());
    ASSERT_TRUE(esperarQue([&] { return llamado(u"confirmarAsistenteInstalacion"_s) != nullptr; }))
        << "no se pregunta antes de dar de baja";
    asentar();
    comprobarFotograma(u"pregunta_baja"_s);
    clic(llamado(u"confirmarAsistenteInstalacion"_s));
    ASSERT_TRUE(esperarQue([&] { return asistente() == nullptr; })) << "la baja no cierra el asistente";
    ASSERT_TRUE(esperarQue([&] { return fila("Bodega del recorrido norte").at(0).at(4) == "true"; }));
    asentar();
    comprobarFotograma(u"lista_tras_baja"_s);
}

// Los enlaces de una instalación en su paso: uno añadido con el editor de la tarjeta, dos cambiados de orden,
// uno deshabilitado, la capa de otro movida y agrandada con el puntero en el editor de capas, y guardada, las
// tarjetas en "Mis Instalaciones".
TEST_F(AsistenteInstalacion, EnlacesConElEditorElOrdenYLasCapasYSusTarjetasEnElGestor)
{
    auto& bd = BaseDatosPrueba::instancia();
    const std::string id = bd.consultar(
        "INSERT INTO public.instalaciones (nombre, puestaenmarcha, renovacion, activaciondravium) "
        "VALUES ('Túnel de frío del recorrido', '2024-03-01T00:00:00Z', '2025-03-01T00:00:00Z', "
        "'2024-03-01T00:00:00Z') RETURNING id::text")[0][0];
    // La capa apunta al almacenamiento de pruebas (un objeto que no está: se dibuja sin imagen).
    const std::string capa = QString(ServidorBackendPrueba::instancia().url() +
                                     u"/storage/v1/object/public/ge-enlaces/capas/recorrido.png"_s)
                                 .toStdString();
    bd.consultar(
        "INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo, url, modo_diagrama, capas, "
        "activo, orden) VALUES ($1, 'Cámara uno', 'https://uno.velmora.test', 'externo', '[]', true, 0), "
        "($1, 'Cámara dos', 'https://dos.velmora.test', 'externo', jsonb_build_array(jsonb_build_object("
        "'url', $2::text, 'x', 0.1, 'y', 0.1, 'ancho', 0.3, 'alto', 0.3, 'hover', 'ampliar')), true, 1) "
        "RETURNING id",
        {id, capa});
    const auto editor = [&]() { return qobject_cast<EnlaceFormScreen*>(deClase("EnlaceFormScreen")); };
    const auto filas = [&]() {
        auto* paso = qobject_cast<PasoEnlaces*>(deClase("PasoEnlaces"));
        return paso ? paso->filas() : QList<QWidget*>();
    };
    const auto arrastrarCon = [&](QWidget* w, QPointF desde, QPointF hasta) {
        QWindow* v = ventana()->windowHandle();
        const QPoint a = w->mapTo(ventana(), desde.toPoint());
        const QPoint b = w->mapTo(ventana(), hasta.toPoint());
        QTest::mouseMove(v, a);
        avanzar(48ms);
        QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, a);
        for (int i = 1; i <= 8; ++i) {
            QTest::mouseMove(v, a + (b - a) * i / 8);
            avanzar(16ms);
        }
        QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, b);
        avanzar(48ms);
    };

    ASSERT_NO_FATAL_FAILURE(cambiarTamano(QSize(1280, 800)));
    ASSERT_NO_FATAL_FAILURE(abrirLista());
    ASSERT_TRUE(esperarQue([&] { return filaDe("Túnel de frío del recorrido") != nullptr; }));
    clic(filaDe("Túnel de frío del recorrido"));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Editar instalación"_s) != nullptr; }));
    asentar();
    ASSERT_NO_FATAL_FAILURE(clicEnRiel(u"Enlaces"_s));
    ASSERT_TRUE(esperarQue([&] { return filas().size() == 2; })) << "los enlaces no cargan";
    asentar();

    // Uno nuevo con el editor de la tarjeta.
    clic(llamado(u"anadirEnlace"_s));
    ASSERT_TRUE(esperarQue([&] { return editor() != nullptr; })) << "no se abre el editor";
    asentar();
    clic(editor()->campoTitulo());
    teclear(u"Muelle tres"_s);
    asentar();
    clic(editor()->botonGuardar());
    ASSERT_TRUE(esperarQue([&] { return editor() == nullptr && filas().size() == 3; }))
        << "el enlace nuevo no llega a la lista";
    asentar();

    // La primera baja un puesto; la que queda segunda ("Cámara uno") se deshabilita.
    clic(filas()[0]->findChild<QWidget*>(u"bajarEnlace"_s));
    asentar();
    clic(filas()[1]->findChild<QWidget*>(u"activoEnlace"_s));
    asentar();
    ASSERT_EQ(filas().size(), 3);
    EXPECT_EQ(filas()[1]->findChildren<PastillaAsistente*>().size(), 1) << "sin la pastilla «Deshabilitado»";
    comprobarFotograma(u"paso_enlaces"_s);
    Fotogramas::capturaVentana(ventana(), u"paso_enlaces"_s);

    // La capa de "Cámara dos" (ya primera), en el editor de capas: se mueve, se elige y se agranda.
    clic(filas()[0]->findChild<QWidget*>(u"editarEnlace"_s));
    ASSERT_TRUE(esperarQue([&] { return editor() != nullptr; }));
    asentar();
    clic(editor()->botonModoPro());
    asentar();
    EditorCapas* capas = editor()->editorCapas();
    ASSERT_TRUE(Recorrido::seVe(capas)) << "sin asas en Modo pro";
    const QSizeF banda(capas->width() - 2 * EditorCapas::margen, capas->height() - 2 * EditorCapas::margen);
    const QPointF centro = capas->cajaCapa(0).center();
    arrastrarCon(capas, centro, centro + QPointF(0.2 * banda.width(), 0.2 * banda.height()));
    asentar();
    ASSERT_EQ(editor()->capas().size(), 1);
    EXPECT_NEAR(editor()->capas()[0].x, 0.3, 0.01);
    EXPECT_NEAR(editor()->capas()[0].y, 0.3, 0.01);
    clic(capas, capas->cajaCapa(0).center().toPoint());
    asentar();
    ASSERT_EQ(editor()->capaSeleccionada(), 0);
    moverA(capas, capas->cajaAsa(ReglasCapas::Asa::derecha).center().toPoint());
    avanzar(48ms);
    EXPECT_EQ(capas->cursor().shape(), Qt::SizeHorCursor);
    const QPointF bola = capas->cajaAsa(ReglasCapas::Asa::esquina).center();
    arrastrarCon(capas, bola, bola + QPointF(0.1 * banda.width(), 0.1 * banda.height()));
    asentar();
    EXPECT_NEAR(editor()->capas()[0].ancho, 0.4, 0.01);
    EXPECT_NEAR(editor()->capas()[0].alto, 0.4, 0.01);
    comprobarFotograma(u"editor_capas"_s);
    Fotogramas::capturaVentana(ventana(), u"editor_capas"_s);
    clic(editor()->botonGuardar());
    ASSERT_TRUE(esperarQue([&] { return editor() == nullptr; }));
    asentar();

    // Guardada: el orden, la deshabilitada y la capa, en las filas; y las tarjetas en el gestor.
    ASSERT_TRUE(principal());
    clic(principal());
    ASSERT_TRUE(esperarQue([&] { return asistente() == nullptr; })) << "guardar no cierra el asistente";
    const auto guardados = [&] {
        return bd.consultar("SELECT titulo, activo::text, round((capas->0->>'x')::numeric, 1)::text FROM "
                            "public.instalaciones_enlaces WHERE instalacion_id = $1::bigint ORDER BY orden",
                            {id});
    };
    ASSERT_TRUE(esperarQue([&] { return guardados().size() == 3; }));
    EXPECT_EQ(guardados(),
              (std::vector<std::vector<std::string>>{
                  {"Cámara dos", "true", "0.3"}, {"Cámara uno", "false", ""}, {"Muelle tres", "true", ""}}));
    // De la lista de instalaciones, atrás a la rejilla.
    auto* barraLista =
        qobject_cast<BrandAppBar*>(deClase("BrandAppBar", deClase("ListaInstalacionesScreen")));
    ASSERT_TRUE(barraLista && barraLista->botonAtras());
    clic(barraLista->botonAtras());
    ASSERT_NO_FATAL_FAILURE(esperarRejilla());
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Cámara dos"_s) != nullptr; }))
        << "las tarjetas no se ven en el gestor";
    // Las de la instalación, buscadas por su nombre.
    clic(conTexto(u"Buscar por enlace, instalación o cliente…"_s));
    teclear(u"recorrido"_s);
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Muelle tres"_s) && conTexto(u"Cámara dos"_s); }))
        << "la tarjeta nueva no se ve en el gestor";
    asentar();
    comprobarFotograma(u"gestor_con_enlaces"_s);
}

// Una instalación de la demostración editada: la planificación con el calendario y los pendientes, los
// controles marcando un parámetro en el selector, el resumen con un "Ir a" y, sin guardar, su hoja de solo
// lectura como la abre la pestaña de planificación.
TEST_F(AsistenteInstalacion, PlanificacionControlesResumenYHojaDeUnaDeLaDemostracion)
{
    const QString camaras = u"c0a80001-0001-4000-8000-000000000102"_s;
    ASSERT_NO_FATAL_FAILURE(cambiarTamano(QSize(1280, 800)));
    ASSERT_NO_FATAL_FAILURE(abrirLista());
    ASSERT_TRUE(filaDe("Supermercado Centro"));
    clic(filaDe("Supermercado Centro"));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Editar instalación"_s) != nullptr; }));
    asentar();

    // Planificación: el estado que tendría, las dos fechas y el calendario.
    ASSERT_NO_FATAL_FAILURE(clicEnRiel(u"Planificación"_s));
    ASSERT_TRUE(conTexto(u"ESTADO PREVISTO"_s));
    auto* puesta = qobject_cast<CampoFechaTarjetaForm*>(llamado(u"campoPuestaEnMarcha"_s));
    ASSERT_TRUE(puesta);
    EXPECT_EQ(puesta->textoValor(), u"12/04/2023"_s);
    comprobarFotograma(u"planificacion"_s);
    Fotogramas::capturaVentana(ventana(), u"planificacion"_s);
    clic(puesta->zonaFecha());
    SelectorFechaDialog* selectorFecha = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        selectorFecha = qobject_cast<SelectorFechaDialog*>(llamado(u"selectorFecha"_s));
        return selectorFecha != nullptr;
    })) << "no se abre el calendario";
    asentar();
    EXPECT_EQ(selectorFecha->calendario()->selectedDate(), QDate(2023, 4, 12))
        << "abre en la fecha del campo";
    comprobarFotograma(u"calendario"_s);
    Fotogramas::capturaVentana(ventana(), u"calendario"_s);
    // Un clic en el día que ya está elegido le da el foco, la flecha pasa al siguiente y "Aceptar" lo toma.
    auto* dias = selectorFecha->calendario()->findChild<QAbstractItemView*>();
    ASSERT_TRUE(dias);
    QModelIndex doce;
    for (int f = 0; f < dias->model()->rowCount() && !doce.isValid(); ++f)
        for (int c = 0; c < dias->model()->columnCount(); ++c)
            if (const QModelIndex i = dias->model()->index(f, c); i.data().toString() == u"12"_s)
                doce = i;
    ASSERT_TRUE(doce.isValid());
    clic(dias->viewport(), dias->visualRect(doce).center());
    EXPECT_EQ(selectorFecha->calendario()->selectedDate(), QDate(2023, 4, 12));
    tecla(Qt::Key_Right);
    EXPECT_EQ(selectorFecha->calendario()->selectedDate(), QDate(2023, 4, 13));
    clic(selectorFecha->botonAceptar());
    ASSERT_TRUE(esperarQue([&] { return llamado(u"selectorFecha"_s) == nullptr; }));
    asentar();
    EXPECT_EQ(puesta->textoValor(), u"13/04/2023"_s);
    EXPECT_TRUE(conTexto(u"Fin de garantía"_s));
    // La renovación pendiente y de vuelta: la fecha no se pierde.
    auto* renovacion = qobject_cast<CampoFechaTarjetaForm*>(llamado(u"campoRenovacion"_s));
    ASSERT_TRUE(renovacion);
    const QString fechaRenovacion = renovacion->textoValor();
    clic(interruptorPendiente(u"campoRenovacion"_s));
    asentar();
    EXPECT_EQ(renovacion->textoValor(), u"Pendiente de asignar"_s);
    EXPECT_FALSE(conTexto(u"Fin de mantenimiento"_s));
    comprobarFotograma(u"renovacion_pendiente"_s);
    clic(interruptorPendiente(u"campoRenovacion"_s));
    asentar();
    EXPECT_EQ(renovacion->textoValor(), fechaRenovacion);
    // La leyenda de colores, desde el icono de la banda.
    clic(llamado(u"botonLeyenda"_s));
    ASSERT_TRUE(esperarQue([&] { return llamado(u"leyendaColores"_s) != nullptr; }));
    asentar();
    EXPECT_TRUE(conTexto(u"Garantía + Mantenimiento"_s));
    comprobarFotograma(u"leyenda"_s);
    clic(deClase("BotonCerrarFlotante", llamado(u"leyendaColores"_s)));
    ASSERT_TRUE(esperarQue([&] { return llamado(u"leyendaColores"_s) == nullptr; }));
    asentar();

    // Controles, dos pasos más allá por la barra: el selector de la instalación; un parámetro de la cámara
    // cambia en su menú y se guarda.
    for (int i = 0; i < 2; ++i) {
        clic(barra()->botonSiguiente());
        asentar();
    }
    ASSERT_TRUE(conTexto(u"Qué parámetros del cloud se enseñan"_s));
    ControlesVisiblesSelector* selector = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        selector =
            qobject_cast<ControlesVisiblesSelector*>(deClase("ControlesVisiblesSelector", asistente()));
        return selector && selector->filas().size() == 2;
    })) << "el selector no lista los equipos de la instalación";
    asentar();
    comprobarFotograma(u"controles"_s);
    const auto antes = BaseDatosPrueba::instancia().consultar(
        "SELECT count(*)::text FROM public.instalacion_controles_visibles WHERE instalacion_id = 1 AND "
        "control_uuid = $1 AND parametro_id = 12",
        {camaras.toStdString()});
    clic(selector->filaDe(camaras), QPoint(120, 20));
    MenuParametrosDialog* menu = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        menu = qobject_cast<MenuParametrosDialog*>(deClase("MenuParametrosDialog"));
        return menu && menu->lista()->filaDe(12);
    })) << "no se abre el menú de parámetros";
    asentar();
    ListaMenuParametros* lista = menu->lista();
    const int fila12 = *lista->filaDe(12);
    const bool marcadaAntes = lista->marcada(fila12);
    clic(lista->viewport(), lista->rectEntrada(fila12).center() - QPoint(60, 0));
    EXPECT_NE(lista->marcada(fila12), marcadaAntes);
    clic(menu->botonCerrar());
    ASSERT_TRUE(esperarQue([&] { return deClase("MenuParametrosDialog") == nullptr; }));
    const std::string esperado = antes.at(0).at(0) == "1" ? "0" : "1";
    ASSERT_TRUE(esperarQue([&] {
        return BaseDatosPrueba::instancia()
                   .consultar("SELECT count(*)::text FROM public.instalacion_controles_visibles WHERE "
                              "instalacion_id = 1 "
                              "AND control_uuid = $1 AND parametro_id = 12",
                              {camaras.toStdString()})
                   .at(0)
                   .at(0) == esperado;
    })) << "el parámetro no se guardó";
    asentar();

    // Sin nombre, el resumen dice qué falta y su "Ir a" lleva al paso de datos.
    ASSERT_NO_FATAL_FAILURE(clicEnRiel(u"Datos generales"_s));
    clic(campo(u"campoNombreInstalacion"_s));
    tecla(Qt::Key_A, Qt::ControlModifier);
    tecla(Qt::Key_Delete);
    ASSERT_NO_FATAL_FAILURE(alResumen());
    ASSERT_TRUE(conTexto(u"Falta completar:"_s));
    ASSERT_TRUE(conTexto(u"Ir a datos generales"_s));
    comprobarFotograma(u"resumen_falta"_s);
    clicEn(u"Ir a datos generales"_s);
    ASSERT_TRUE(esperarQue([&] { return campo(u"campoNombreInstalacion"_s) != nullptr; }))
        << "«Ir a» no lleva al paso de datos";
    asentar();
    clic(campo(u"campoNombreInstalacion"_s));
    teclear(u"Supermercado Centro"_s);
    ASSERT_NO_FATAL_FAILURE(alResumen());
    ASSERT_TRUE(conTexto(u"Todo listo para guardar los cambios."_s));
    quieto(1s);
    comprobarFotograma(u"resumen"_s);
    Fotogramas::capturaVentana(ventana(), u"resumen"_s);
    // Más abajo, los enlaces de la instalación.
    QStringList rotulos;
    for (auto* l : asistente()->findChildren<QLabel*>())
        rotulos << l->text();
    EXPECT_TRUE(rotulos.contains(u"Sala de máquinas"_s) && rotulos.contains(u"Climatización"_s))
        << "los enlaces de la instalación";

    // Se cierra sin guardar: la puesta en marcha sigue como estaba.
    clic(deClase("BotonCerrarFlotante", asistente()));
    ASSERT_TRUE(esperarQue([&] { return asistente() == nullptr; }));
    asentar();
    EXPECT_EQ(BaseDatosPrueba::instancia().consultar(
                  "SELECT to_char(puestaenmarcha, 'YYYY-MM-DD') FROM public.instalaciones WHERE id = 1"),
              (std::vector<std::vector<std::string>>{{"2023-04-12"}}));

    // La hoja de solo lectura, como la abre la pestaña de planificación: sin pasos ni accesos; un clic fuera
    // la cierra.
    Tarjeta::Campos c;
    c.id = 1;
    c.nombre = u"Supermercado Centro"_s;
    c.cliente = u"Alimentación Centro"_s;
    c.puestaenmarcha = QDateTime(QDate(2023, 4, 12), QTime(0, 0));
    c.renovacion = QDateTime(QDate(2026, 4, 12), QTime(0, 0));
    c.activaciondravium = c.puestaenmarcha;
    c.latitud = 40.416775;
    c.longitud = -3.703790;
    c.cloudDraviumUuid = u"7c1e4a52-0001-4b8e-9a10-5f3c2d1e0001"_s;
    auto escrito = std::make_shared<std::optional<bool>>();
    abrirHoja(conTexto(u"Todas las instalaciones"_s), Tarjeta(c), escrito);
    ASSERT_TRUE(esperarQue([&] { return llamado(u"fichaSoloLectura"_s) != nullptr; }));
    ASSERT_TRUE(esperarQue([&] {
        auto* hoja = qobject_cast<TarjetaFormScreen*>(asistente());
        return hoja && hoja->estado().enlacesCargados;
    })) << "la hoja no lee los enlaces";
    quieto(2s);
    EXPECT_FALSE(deClase("RailAsistente", asistente()));
    QStringList textosHoja;
    for (auto* l : asistente()->findChildren<QLabel*>())
        textosHoja << l->text();
    EXPECT_TRUE(textosHoja.contains(u"Sala de máquinas"_s)) << "la hoja enseña los enlaces";
    EXPECT_FALSE(textosHoja.contains(u"Directos"_s)) << "ni accesos";
    EXPECT_TRUE(textosHoja.contains(u"Para editar esta instalación, hazlo desde Mis Instalaciones."_s));
    comprobarFotograma(u"hoja"_s);
    Fotogramas::capturaVentana(ventana(), u"hoja"_s);
    clicVentana(QPoint(8, ventana()->height() / 2));
    ASSERT_TRUE(esperarQue([&] { return asistente() == nullptr; })) << "un clic fuera no cierra la hoja";
    ASSERT_TRUE(esperarQue([&] { return escrito->has_value(); }));
    EXPECT_EQ(*escrito, false) << "la hoja no escribe nada";
    asentar();
}

// Los controles de una instalación de la demostración con la página de plantillas, abierta por el botón
// "Plantillas" de su selector: la plantilla que sigue la cámara, renombrada en la página, se ve con su nombre
// nuevo en el selector al volver con la flecha (el selector la lee de nuevo cuando la página se cierra).
TEST_F(AsistenteInstalacion, ControlesConLaPaginaDePlantillasYSuCambioAlVolver)
{
    const QString camaras = u"c0a80001-0001-4000-8000-000000000102"_s;
    auto& bd = BaseDatosPrueba::instancia();
    const std::string plantilla =
        bd.consultar("INSERT INTO public.plantillas_controles (nombre, library, modelo_nombre) VALUES "
                     "('Cámaras del recorrido', 'XR60', 'Dixell XR60CX') RETURNING id::text")[0][0];
    bd.consultar(
        "INSERT INTO public.instalacion_control_plantilla (instalacion_id, control_uuid, plantilla_id, "
        "control_nombre) VALUES (1, $1, $2::bigint, 'Cámaras') RETURNING plantilla_id",
        {camaras.toStdString(), plantilla});
    ASSERT_NO_FATAL_FAILURE(cambiarTamano(QSize(1280, 800)));
    ASSERT_NO_FATAL_FAILURE(abrirLista());
    ASSERT_TRUE(filaDe("Supermercado Centro"));
    clic(filaDe("Supermercado Centro"));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Editar instalación"_s) != nullptr; }));
    asentar();
    ASSERT_NO_FATAL_FAILURE(clicEnRiel(u"Controles visibles"_s));
    ControlesVisiblesSelector* selector = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        selector =
            qobject_cast<ControlesVisiblesSelector*>(deClase("ControlesVisiblesSelector", asistente()));
        return selector && selector->filas().size() == 2;
    })) << "el selector no lista los equipos de la instalación";
    const auto plantillaDeCamaras = [&] {
        return selector && selector->filaDe(camaras) ? selector->filaDe(camaras)->datos().plantilla
                                                     : QString();
    };
    ASSERT_TRUE(esperarQue([&] { return plantillaDeCamaras().startsWith(u"Cámaras del recorrido"_s); }))
        << plantillaDeCamaras().toStdString();
    asentar();

    // "Plantillas" abre la página de las plantillas de controles por encima.
    ASSERT_TRUE(selector->botonPlantillas());
    clic(selector->botonPlantillas());
    PlantillasControlesScreen* pantalla = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        pantalla = qobject_cast<PlantillasControlesScreen*>(deClase("PlantillasControlesScreen"));
        return pantalla && pantalla->vista() == PlantillasControlesScreen::Vista::Lista;
    })) << "no se abre la página de plantillas";
    asentar();
    FilaPlantilla* fila = nullptr;
    for (FilaPlantilla* f : pantalla->findChildren<FilaPlantilla*>())
        if (f->isVisible() && f->plantilla().nombre == u"Cámaras del recorrido"_s)
            fila = f;
    ASSERT_TRUE(fila) << "la plantilla no está en la página";
    comprobarFotograma(u"plantillas"_s);

    // Renombrarla desde su menú.
    clic(fila->botonMenu());
    QMenu* menu = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        menu = pantalla->findChild<QMenu*>(u"menuPlantilla"_s);
        return menu && menu->isVisible();
    }));
    avanzar(200ms);
    QAction* renombrar = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == u"Renombrar"_s)
            renombrar = a;
    ASSERT_TRUE(renombrar);
    QTest::mouseMove(menu, menu->actionGeometry(renombrar).center());
    avanzar(48ms);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(renombrar).center());
    ASSERT_TRUE(esperarQue([&] { return campo(u"campoPedirTexto"_s) != nullptr; }));
    asentar();
    clic(campo(u"campoPedirTexto"_s));
    tecla(Qt::Key_A, Qt::ControlModifier);
    teclear(u"Camaras del recorrido renombrada"_s);
    clic(llamado(u"aceptarPedirTexto"_s));
    ASSERT_TRUE(esperarQue([&] {
        return bd.consultar("SELECT nombre FROM public.plantillas_controles WHERE id = $1::bigint",
                            {plantilla})[0][0] == "Camaras del recorrido renombrada";
    })) << "no se guarda el nombre nuevo";
    asentar();
    EXPECT_FALSE(plantillaDeCamaras().startsWith(u"Camaras del recorrido renombrada"_s))
        << "el selector lee antes de que se cierre la página";

    // La flecha cierra la página; el selector enseña el nombre nuevo.
    auto* barra = deClase("BrandAppBar", llamado(u"paginaPlantillasControles"_s));
    ASSERT_TRUE(barra);
    clic(qobject_cast<BrandAppBar*>(barra)->botonAtras());
    ASSERT_TRUE(esperarQue([&] { return llamado(u"paginaPlantillasControles"_s) == nullptr; }))
        << "la flecha no cierra la página";
    ASSERT_TRUE(esperarQue([&] {
        return plantillaDeCamaras().startsWith(u"Camaras del recorrido renombrada"_s);
    })) << "el selector no lee lo cambiado en la página: "
        << plantillaDeCamaras().toStdString();
    asentar();
    EXPECT_TRUE(Recorrido::seVe(selector));
    comprobarFotograma(u"controles_tras_plantillas"_s);
}

// Los accesos de una instalación de la demostración: el selector con una búsqueda sin acentos, los chips de
// derechos (modificar enciende ver), la política de la cuenta y una carpeta; guardado y vuelto a abrir.
TEST_F(AsistenteInstalacion, AccesosConElSelectorLosDerechosLaPoliticaYUnaCarpeta)
{
    auto& bd = BaseDatosPrueba::instancia();
    const std::string usuario = ServidorBackendPrueba::instancia().crearUsuario(
        "jose.recorrido.accesos@velmora.test", "Secreto-Acc1", "usuario", "José Ramírez");
    bd.ejecutar("DELETE FROM public.instalaciones_enlaces_grupos WHERE titulo = 'Carpeta del recorrido'");
    const std::string carpeta =
        bd.consultar("INSERT INTO public.instalaciones_enlaces_grupos (titulo, activo, orden) "
                     "VALUES ('Carpeta del recorrido', true, 9) RETURNING id::text")[0][0];
    struct Limpieza
    {
        std::string usuario, carpeta;
        ~Limpieza()
        {
            auto& bd = BaseDatosPrueba::instancia();
            bd.consultar(
                "DELETE FROM public.usuario_instalacion_permisos WHERE usuario_id = $1::uuid RETURNING 1",
                {usuario});
            bd.consultar("DELETE FROM public.instalaciones_enlaces_grupos WHERE id = $1::bigint RETURNING 1",
                         {carpeta});
            bd.consultar(
                "UPDATE public.usuarios SET alarmas_severidades = NULL WHERE id = $1::uuid RETURNING 1",
                {usuario});
        }
    } limpieza{usuario, carpeta};
    const QString fila = u"acceso:"_s + QString::fromStdString(usuario);
    auto chip = [&](const QString& texto) -> QAbstractButton* {
        QWidget* f = llamado(fila);
        return f ? f->findChild<QAbstractButton*>(u"chip:"_s + texto) : nullptr;
    };

    ASSERT_NO_FATAL_FAILURE(cambiarTamano(QSize(1280, 800)));
    ASSERT_NO_FATAL_FAILURE(abrirLista());
    ASSERT_TRUE(filaDe("Supermercado Centro"));
    clic(filaDe("Supermercado Centro"));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Editar instalación"_s) != nullptr; }));
    asentar();
    ASSERT_NO_FATAL_FAILURE(clicEnRiel(u"Accesos"_s));
    ASSERT_TRUE(esperarQue([&] { return llamado(u"darAccesoUsuarios"_s) != nullptr; }))
        << "los accesos no cargan";
    asentar();
    ASSERT_TRUE(conTexto(u"Carpeta del recorrido"_s));
    comprobarFotograma(u"accesos"_s);
    Fotogramas::capturaVentana(ventana(), u"accesos"_s);

    // El selector: "jose" en minúsculas y sin tilde encuentra a José.
    clic(llamado(u"darAccesoUsuarios"_s));
    ASSERT_TRUE(esperarQue([&] { return llamado(u"buscadorUsuariosAcceso"_s) != nullptr; }))
        << "no se abre el selector";
    asentar();
    EXPECT_TRUE(llamado(u"buscadorUsuariosAcceso"_s)->hasFocus()) << "la búsqueda no toma el foco";
    EXPECT_EQ(Recorrido::textoDe(llamado(u"botonDarAcceso"_s)), u"Elige uno o varios usuarios"_s);
    teclear(u"jose"_s);
    asentar();
    QWidget* candidato = llamado(u"usuario:"_s + QString::fromStdString(usuario));
    ASSERT_TRUE(candidato) << "la búsqueda sin tilde no encuentra a José";
    EXPECT_FALSE(llamado(u"usuario:"_s + QString::fromStdString(bd.consultar(
                                             "SELECT id::text FROM public.usuarios WHERE rol = 'admin' "
                                             "LIMIT 1")[0][0])))
        << "un administrador no se ofrece";
    clic(candidato);
    asentar();
    EXPECT_EQ(Recorrido::textoDe(llamado(u"botonDarAcceso"_s)), u"Dar acceso a 1 usuario"_s);
    comprobarFotograma(u"selector_usuarios"_s);
    Fotogramas::capturaVentana(ventana(), u"selector_usuarios"_s);
    clic(llamado(u"botonDarAcceso"_s));
    ASSERT_TRUE(esperarQue([&] {
        return llamado(fila) != nullptr && llamado(u"buscadorUsuariosAcceso"_s) == nullptr;
    })) << "el acceso no se añade";
    quieto(1s);

    // Los derechos: sin ver controles tampoco se modifican; modificar los vuelve a enseñar.
    ASSERT_TRUE(chip(u"Ver controles"_s) && chip(u"Ver controles"_s)->isChecked());
    clic(chip(u"Ver controles"_s));
    asentar();
    EXPECT_FALSE(chip(u"Ver controles"_s)->isChecked());
    clic(chip(u"Modificar controles"_s));
    asentar();
    EXPECT_TRUE(chip(u"Modificar controles"_s)->isChecked());
    EXPECT_TRUE(chip(u"Ver controles"_s)->isChecked()) << "modificar no enciende ver";
    clic(chip(u"Ver actividad"_s));
    asentar();

    // La política de la cuenta: filtrar por severidad propone las dos más graves; añadir "Baja" deja tres.
    clic(llamado(fila)->findChild<QWidget*>(u"cabeceraPolitica"_s));
    asentar();
    ASSERT_TRUE(Recorrido::seVe(llamado(fila)->findChild<QWidget*>(u"panelPolitica"_s)))
        << "el panel no se abre";
    EXPECT_EQ(Recorrido::textoDe(llamado(fila)->findChild<QWidget*>(u"resumenPolitica"_s)),
              u"Sin restricciones"_s);
    clic(llamado(fila)->findChild<QWidget*>(u"interruptor_severidades"_s));
    asentar();
    EXPECT_EQ(Recorrido::textoDe(llamado(fila)->findChild<QWidget*>(u"resumenPolitica"_s)),
              u"2 tipos de alarma"_s);
    QWidget* baja = conTexto(u"Baja"_s, llamado(fila)->findChild<QWidget*>(u"panelPolitica"_s));
    ASSERT_TRUE(baja) << "no se ve el chip de la severidad baja";
    clic(baja);
    asentar();
    EXPECT_EQ(Recorrido::textoDe(llamado(fila)->findChild<QWidget*>(u"resumenPolitica"_s)),
              u"3 tipos de alarma"_s);
    comprobarFotograma(u"politica"_s);
    Fotogramas::capturaVentana(ventana(), u"politica"_s);
    clic(llamado(fila)->findChild<QWidget*>(u"cabeceraPolitica"_s));
    asentar();

    // La carpeta nueva, bajando hasta ella con la rueda, elegida con un clic.
    const QString nombreCarpeta = u"carpeta:"_s + QString::fromStdString(carpeta);
    for (int i = 0; i < 12 && !llamado(nombreCarpeta); ++i) {
        rueda(llamado(fila), QPoint(llamado(fila)->width() / 2, 10), -3);
        asentar();
    }
    QWidget* filaCarpeta = llamado(nombreCarpeta);
    ASSERT_TRUE(filaCarpeta) << "la carpeta no se ve";
    clic(filaCarpeta);
    asentar();
    quieto(1s);
    comprobarFotograma(u"accesos_editados"_s);
    Fotogramas::capturaVentana(ventana(), u"accesos_editados"_s);

    clic(principal());
    ASSERT_TRUE(esperarQue([&] { return asistente() == nullptr; })) << "el guardado no cierra el asistente";
    EXPECT_EQ(bd.consultar(
                  "SELECT acceso_directo::text, ver_alarmas::text, ver_controles::text, "
                  "modificar_controles::text, ver_actividad::text FROM public.usuario_instalacion_permisos "
                  "WHERE usuario_id = $1::uuid AND instalacion_id = 1",
                  {usuario}),
              (std::vector<std::vector<std::string>>{{"true", "true", "true", "true", "true"}}));
    EXPECT_EQ(
        bd.consultar("SELECT array_to_string(ARRAY(SELECT unnest(alarmas_severidades) ORDER BY 1), ',') "
                     "FROM public.usuarios WHERE id = $1::uuid",
                     {usuario}),
        (std::vector<std::vector<std::string>>{{"critical,high,low"}}));
    EXPECT_EQ(
        bd.consultar("SELECT count(*)::text FROM public.instalaciones_enlaces_grupo_items i JOIN "
                     "public.instalaciones_enlaces e ON e.id = i.enlace_id WHERE i.grupo_id = $1::bigint AND "
                     "e.instalacion_id = 1",
                     {carpeta}),
        bd.consultar("SELECT count(*)::text FROM public.instalaciones_enlaces WHERE instalacion_id = 1"));
    asentar();

    // Abierta otra vez: el acceso con sus derechos y la carpeta elegida.
    clic(filaDe("Supermercado Centro"));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Editar instalación"_s) != nullptr; }));
    asentar();
    ASSERT_NO_FATAL_FAILURE(clicEnRiel(u"Accesos"_s));
    ASSERT_TRUE(esperarQue([&] { return llamado(fila) != nullptr; })) << "el acceso no se lee de vuelta";
    asentar();
    EXPECT_TRUE(chip(u"Modificar controles"_s)->isChecked());
    EXPECT_EQ(Recorrido::textoDe(llamado(fila)->findChild<QWidget*>(u"resumenPolitica"_s)),
              u"3 tipos de alarma"_s);
    auto* releido = qobject_cast<TarjetaFormScreen*>(asistente());
    ASSERT_TRUE(releido);
    EXPECT_TRUE(releido->estado().carpetasElegidas.contains(std::stoll(carpeta)))
        << "la carpeta no sale elegida";
    quieto(1s);
    comprobarFotograma(u"accesos_releidos"_s);
    Fotogramas::capturaVentana(ventana(), u"accesos_releidos"_s);
    clic(deClase("BotonCerrarFlotante", asistente()));
    ASSERT_TRUE(esperarQue([&] { return asistente() == nullptr; }));
    asentar();
}

TEST_F(AsistenteInstalacion, AvisosConDestinatariosPruebaYCopiaAOtrasDos)
{
    auto& bd = BaseDatosPrueba::instancia();
    const std::string usuario = ServidorBackendPrueba::instancia().crearUsuario(
        "jose.recorrido.avisos@velmora.test", "Secreto-Avi1", "usuario", "José Avisos");
    const auto nueva = [&](const char* nombre, const char* cliente) {
        return bd.consultar(
            "INSERT INTO public.instalaciones (nombre, cliente) VALUES ($1, $2) RETURNING id::text",
            {nombre, cliente})[0][0];
    };
    const std::string norte = nueva("Bodega del recorrido Norte", "Frutas Muñoz");
    const std::string sur = nueva("Bodega del recorrido Sur", "Frutas Muñoz");
    nueva("Bodega del recorrido Este", "Otro cliente");
    // La que se edita es nueva en cada vuelta: la prueba de sus avisos no choca con la de otra vuelta.
    const std::string origen = nueva("Bodega del recorrido Origen", "Frutas del Valle");
    // Una regla del producto que la vigila; la desconexión y la regla ya tienen destinatario.
    const std::string regla = bd.consultar(
        "INSERT INTO public.alarmas_velmora (nombre, instalacion_id, parametro_id, parametro_nombre, "
        "control_nombre, unidad, condicion, valor) VALUES ('Frío de la cámara', $1::bigint, 11, "
        "'Temperatura', 'Cámara 2', 'ºC', 'mayor', 6) RETURNING id::text",
        {origen})[0][0];
    bd.consultar("INSERT INTO public.avisos_correo_config (instalacion_id, tipo, correos, espera_min) VALUES "
                 "($1::bigint, 'sin_conexion', '{red@velmora.test}', 60) RETURNING 1",
                 {origen});
    bd.consultar(
        "INSERT INTO public.avisos_correo_config (instalacion_id, tipo, alarma_velmora_id, correos) VALUES "
        "($1::bigint, 'velmora', $2::bigint, '{frio@velmora.test}') RETURNING 1",
        {origen, regla});
    struct Limpieza
    {
        std::string regla;
        ~Limpieza()
        {
            BaseDatosPrueba::instancia().consultar(
                "DELETE FROM devstack.buzon_salida WHERE datos->>'tipo' = 'prueba-avisos' RETURNING 1");
            BaseDatosPrueba::instancia().consultar(
                "DELETE FROM public.alarmas_velmora WHERE id = $1::bigint RETURNING 1", {regla});
        }
    } limpieza{regla};
    bd.consultar("DELETE FROM devstack.buzon_salida WHERE datos->>'tipo' = 'prueba-avisos' RETURNING 1");
    const QString fila = u"aviso:critical|0"_s;
    // Lo que se busca, a la vista: la rueda sobre el paso hasta que su centro quede en la ventana.
    auto aLaVista = [&](const QString& nombre) -> QWidget* {
        for (int i = 0; i < 20; ++i) {
            QWidget* w = nullptr;
            for (QWidget* x : ventana()->findChildren<QWidget*>(nombre))
                if (x->isVisible())
                    w = x;
            if (!w)
                return nullptr;
            const int y = w->mapTo(ventana(), QPoint(0, w->height() / 2)).y();
            if (y > 90 && y < ventana()->height() - 90 && Recorrido::seVe(w))
                return w;
            auto* contenido = deClase("ContenidoPasoAsistente", asistente());
            auto* area = contenido ? contenido->findChild<QScrollArea*>() : nullptr;
            if (!area)
                return nullptr;
            // La rueda sobre la barra de la vista: un suceso de rueda que no es del sistema no sube a los
            // padres, y sobre el contenido no movería nada.
            QScrollBar* barra = area->verticalScrollBar();
            rueda(barra, barra->rect().center(), y > 90 ? -2 : 2);
            asentar();
        }
        return nullptr;
    };

    ASSERT_NO_FATAL_FAILURE(cambiarTamano(QSize(1280, 800)));
    ASSERT_NO_FATAL_FAILURE(abrirLista());
    clicEn(u"Buscar por nombre o cliente…"_s);
    teclear(u"recorrido origen"_s);
    asentar();
    ASSERT_TRUE(esperarQue([&] { return filaDe("Bodega del recorrido Origen") != nullptr; }));
    clic(filaDe("Bodega del recorrido Origen"));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Editar instalación"_s) != nullptr; }));
    asentar();
    // Al paso de avisos desde el de accesos, con el botón del paso siguiente.
    ASSERT_NO_FATAL_FAILURE(clicEnRiel(u"Accesos"_s));
    clic(barra()->botonSiguiente());
    asentar();
    ASSERT_TRUE(esperarQue([&] { return llamado(fila) != nullptr; })) << "los avisos no cargan";
    asentar();
    comprobarFotograma(u"avisos"_s);
    const QString filaRegla = u"aviso:velmora|"_s + QString::fromStdString(regla);
    ASSERT_TRUE(aLaVista(filaRegla)) << "la regla que la vigila no tiene fila";
    quieto(1s);
    comprobarFotograma(u"avisos_abajo"_s);
    EXPECT_EQ(Recorrido::textoDe(aLaVista(filaRegla)->findChild<QWidget*>(u"resumenAviso"_s)),
              u"1 destinatario · al momento"_s);
    Fotogramas::capturaVentana(ventana(), u"avisos"_s);

    // Sin la desconexión no queda destinatario estándar: reemplazar lo advierte, sumar no. El aspa
    // cierra sin copiar nada.
    clic(aLaVista(u"aviso:sin_conexion|0"_s)->findChild<QWidget*>(u"cabeceraAviso"_s));
    asentar();
    clic(aLaVista(u"c:red@velmora.test"_s)->findChild<QWidget*>(u"quitarDestinatario"_s));
    asentar();
    clic(aLaVista(u"aplicarAvisosOtras"_s));
    ASSERT_TRUE(esperarQue([&] { return llamado(u"dialogoCopiarAvisos"_s) != nullptr; }))
        << "no se abre la copia";
    asentar();
    EXPECT_TRUE(llamado(u"advertenciaCopiarAvisos"_s)) << "reemplazar sin destinatarios no lo advierte";
    comprobarFotograma(u"avisos_advertencia"_s);
    clic(llamado(u"modoAnadir"_s));
    asentar();
    EXPECT_FALSE(llamado(u"advertenciaCopiarAvisos"_s));
    clic(llamado(u"cerrarCopiarAvisos"_s));
    ASSERT_TRUE(esperarQue([&] { return llamado(u"dialogoCopiarAvisos"_s) == nullptr; }));
    asentar();

    // Las alarmas críticas: José por el selector y una dirección en mayúsculas.
    clic(aLaVista(fila)->findChild<QWidget*>(u"cabeceraAviso"_s));
    asentar();
    clic(aLaVista(u"anadirUsuariosAviso"_s));
    ASSERT_TRUE(esperarQue([&] { return llamado(u"buscadorUsuariosAcceso"_s) != nullptr; }))
        << "no se abre el selector";
    asentar();
    teclear(u"jose avisos"_s);
    asentar();
    ASSERT_TRUE(llamado(u"usuario:"_s + QString::fromStdString(usuario)));
    clic(llamado(u"usuario:"_s + QString::fromStdString(usuario)));
    asentar();
    EXPECT_EQ(Recorrido::textoDe(llamado(u"botonDarAcceso"_s)), u"Avisar a 1 usuario"_s);
    clic(llamado(u"botonDarAcceso"_s));
    ASSERT_TRUE(esperarQue([&] { return llamado(u"buscadorUsuariosAcceso"_s) == nullptr; }));
    asentar();
    clic(aLaVista(u"anadirCorreoAviso"_s));
    ASSERT_TRUE(esperarQue([&] { return llamado(u"campoCorreosAviso"_s) != nullptr; }));
    asentar();
    teclear(u"Jefe@Velmora.test, sin-arroba"_s);
    tecla(Qt::Key_Return);
    asentar();
    EXPECT_EQ(Recorrido::textoDe(llamado(u"errorCorreosAviso"_s)), u"No es un correo válido: sin-arroba"_s);
    for (int i = 0; i < 12; ++i)
        tecla(Qt::Key_Backspace);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(esperarQue([&] { return llamado(u"campoCorreosAviso"_s) == nullptr; }));
    asentar();
    ASSERT_TRUE(aLaVista(u"c:jefe@velmora.test"_s)) << "la dirección no se añade en minúsculas";
    clic(aLaVista(u"espera:30"_s));
    asentar();
    clic(aLaVista(u"avisarResuelta"_s));
    asentar();
    quieto(1s);
    EXPECT_EQ(Recorrido::textoDe(llamado(fila)->findChild<QWidget*>(u"resumenAviso"_s)),
              u"2 destinatarios · 30 min · y al resolverse"_s);
    // La desconexión vuelve a tener su dirección: abrir su fila cierra la de las críticas.
    clic(aLaVista(u"aviso:sin_conexion|0"_s)->findChild<QWidget*>(u"cabeceraAviso"_s));
    asentar();
    EXPECT_FALSE(llamado(u"c:jefe@velmora.test"_s)) << "abrir una fila no cierra la otra";
    clic(aLaVista(u"anadirCorreoAviso"_s));
    ASSERT_TRUE(esperarQue([&] { return llamado(u"campoCorreosAviso"_s) != nullptr; }));
    asentar();
    teclear(u"red@velmora.test"_s);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(esperarQue([&] { return llamado(u"campoCorreosAviso"_s) == nullptr; }));
    asentar();
    clic(aLaVista(u"aviso:sin_conexion|0"_s)->findChild<QWidget*>(u"cabeceraAviso"_s));
    asentar();
    quieto(1s);
    EXPECT_EQ(Recorrido::textoDe(llamado(u"aviso:sin_conexion|0"_s)->findChild<QWidget*>(u"resumenAviso"_s)),
              u"1 destinatario · 1 h"_s);
    comprobarFotograma(u"avisos_criticas"_s);
    Fotogramas::capturaVentana(ventana(), u"avisos_criticas"_s);
    // Las críticas, la desconexión y la regla a la vez.
    ASSERT_TRUE(aLaVista(fila));
    quieto(1s);
    Fotogramas::capturaVentana(ventana(), u"avisos_dos_tipos_y_regla"_s);

    // La prueba, tras su pregunta: un correo por destinatario.
    clic(aLaVista(u"enviarPruebaAvisos"_s));
    ASSERT_TRUE(esperarQue([&] { return llamado(u"preguntaAsistenteInstalacion"_s) != nullptr; }));
    asentar();
    EXPECT_TRUE(
        conTexto(u"Se mandará un correo de prueba a 4 destinatarios con un aviso de ejemplo de cada tipo "
                 u"que tengan asignado. Las alarmas y los avisos de Velmora Intelligence llegan en correos "
                 u"separados."_s));
    comprobarFotograma(u"avisos_pregunta"_s);
    clic(llamado(u"confirmarAsistenteInstalacion"_s));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"4 correos de prueba enviados"_s) != nullptr; }))
        << "la prueba no dice cuántos salieron";
    EXPECT_EQ(
        bd.consultar("SELECT destinatario FROM devstack.buzon_salida WHERE datos->>'tipo' = 'prueba-avisos' "
                     "ORDER BY destinatario"),
        (std::vector<std::vector<std::string>>{{"frio@velmora.test"},
                                               {"jefe@velmora.test"},
                                               {"jose.recorrido.avisos@velmora.test"},
                                               {"red@velmora.test"}}));
    quieto(4s);

    // La copia a las dos de un cliente, buscado sin tilde, reemplazando.
    clic(aLaVista(u"aplicarAvisosOtras"_s));
    ASSERT_TRUE(esperarQue([&] { return llamado(u"dialogoCopiarAvisos"_s) != nullptr; }));
    asentar();
    EXPECT_FALSE(llamado(u"advertenciaCopiarAvisos"_s)) << "con destinatarios no hay nada que advertir";
    clic(llamado(u"buscadorCopiarAvisos"_s));
    teclear(u"munoz"_s);
    asentar();
    ASSERT_TRUE(llamado(u"copia:"_s + QString::fromStdString(norte)));
    clic(llamado(u"copia:"_s + QString::fromStdString(norte)));
    clic(llamado(u"copia:"_s + QString::fromStdString(sur)));
    asentar();
    EXPECT_EQ(Recorrido::textoDe(llamado(u"botonCopiarAvisos"_s)), u"Aplicar a 2 instalaciones"_s);
    comprobarFotograma(u"avisos_copia"_s);
    Fotogramas::capturaVentana(ventana(), u"avisos_copia"_s);
    clic(llamado(u"botonCopiarAvisos"_s));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Avisos aplicados a 2 instalaciones"_s) != nullptr; }))
        << "la copia no acaba";
    for (const std::string& destino : {norte, sur})
        EXPECT_EQ(
            bd.consultar("SELECT tipo, array_to_string(usuarios, ','), array_to_string(correos, ','), "
                         "espera_min::text, avisar_resuelta::text FROM public.avisos_correo_config "
                         "WHERE instalacion_id = $1::bigint ORDER BY tipo",
                         {destino}),
            (std::vector<std::vector<std::string>>{{"critical", usuario, "jefe@velmora.test", "30", "true"},
                                                   {"sin_conexion", "", "red@velmora.test", "60", "false"}}))
            << destino;
    EXPECT_EQ(
        bd.consultar("SELECT tipo, espera_min::text FROM public.avisos_correo_config WHERE instalacion_id = "
                     "$1::bigint ORDER BY tipo",
                     {origen}),
        (std::vector<std::vector<std::string>>{{"sin_conexion", "60"}, {"velmora", "0"}}))
        << "la copia no guarda la que se edita";
    quieto(4s);

    clic(principal());
    ASSERT_TRUE(esperarQue([&] { return asistente() == nullptr; })) << "el guardado no cierra el asistente";
    EXPECT_EQ(
        bd.consultar("SELECT tipo, espera_min::text FROM public.avisos_correo_config WHERE instalacion_id = "
                     "$1::bigint ORDER BY tipo",
                     {origen}),
        (std::vector<std::vector<std::string>>{
            {"critical", "30"}, {"sin_conexion", "60"}, {"velmora", "0"}}));
    asentar();
}

} // namespace AsistenteInstalacionRecorridoTest
