// El asistente de instalaciones en manos de una persona, desde "Mis Instalaciones" y su lista de
// instalaciones contra el servidor de pruebas y el de teselas del devstack: una instalación nueva con el
// riel y, con la ventana estrecha, la tira compacta; los errores del paso de datos; la ubicación con un
// clic en el mapa de su diálogo; el alta; y después la misma instalación editada, guardada y dada de baja
// desde "Más opciones". Después, una instalación de la demostración editada por sus pasos de planificación
// (el calendario, los pendientes y la leyenda), de controles (un parámetro marcado en el selector) y de
// resumen (con un "Ir a"), y su hoja de solo lectura. Con las animaciones puestas y la comprobación de que
// lo que enseña la ventana es lo que pinta de nuevo el mismo estado.

#include "ApoyoGestor.h"
#include "Fotogramas.h"

#include "Kit/Asistente/BarraInferiorAsistente.h"
#include "Kit/Asistente/ProgresoCompactoAsistente.h"
#include "Kit/Asistente/RailAsistente.h"
#include "Kit/Flotantes/MenuEmergenteShell.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/InstalacionFlotante.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/PasoPlanificacion.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/TarjetaFormScreen.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/ControlesVisiblesSelector.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/MenuParametrosDialog.h"

#include "BaseDatosPrueba.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>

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
            "DELETE FROM public.instalaciones WHERE nombre LIKE 'Bodega del recorrido%'");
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

} // namespace AsistenteInstalacionRecorridoTest
