// La pestaña "Planificación" en manos de una persona, contra el devstack de las pruebas con los datos de la
// demostración: como administrador busca con una marca y con texto libre, pasa por cada pastilla, cambia de
// rejilla a lista al estrechar la ventana por debajo de 600 px y vuelve, abre una tarjeta en solo lectura, el
// calendario de vencimientos (un día elegido y vuelta a los próximos) y de vuelta, prueba los atajos con la
// capa abierta y sin ella, y abre la capa de las plantillas de controles, donde busca, pliega un grupo y mira
// dónde se aplica una plantilla. Como
// técnico, solo ve sus instalaciones y no tiene el botón de las plantillas. Y el campo del cliente de una
// instalación nueva con sus sugerencias.

#include "ApoyoGestor.h"
#include "BaseDatosPrueba.h"
#include "Fotogramas.h"

#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/SugerenciasClienteDropdown.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/TarjetaFormScreen.h"
#include "Main/Navegacion/Pestanas/Instalaciones/InstalacionesScreen.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Planificacion/CalendarioScreen.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Planificacion/PiezasPlanificacion.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Planificacion/PlanificacionController.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Planificacion/TarjetaWidget.h"
#include "Main/Navegacion/Pestanas/Instalaciones/PlantillasControles/FilaPlantilla.h"
#include "Main/Navegacion/Pestanas/Instalaciones/PlantillasControles/PlantillasControlesScreen.h"
#include "Main/Navegacion/Pestanas/Instalaciones/PlantillasControles/UsosPlantillaDialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PlanificacionRecorridoTest {

class Planificacion : public RecorridoGestor
{
protected:
    InstalacionesScreen* pestana() const
    {
        for (auto* p : ventana()->findChildren<InstalacionesScreen*>())
            if (p->isVisible())
                return p;
        return nullptr;
    }

    void entrar(const Recorrido::Cuenta& cuenta)
    {
        ASSERT_NO_FATAL_FAILURE(cambiarTamano(QSize(1280, 800)));
        ASSERT_NO_FATAL_FAILURE(iniciarSesion(cuenta));
        ASSERT_NO_FATAL_FAILURE(irAPestana(u"Planificación"_s));
        ASSERT_TRUE(esperarQue([&] { return pestana() && !pestana()->controlador()->cargando(); }))
            << "la pestaña no carga";
        asentar();
    }

    QStringList mostradas() const
    {
        QStringList n;
        for (const auto& t : pestana()->controlador()->mostradas())
            n << t.nombre();
        return n;
    }

    void borrarBusqueda()
    {
        clic(pestana()->campoBusqueda());
        tecla(Qt::Key_A, Qt::ControlModifier);
        tecla(Qt::Key_Backspace);
        asentar();
    }

    void guardar(const QString& nombre) { Fotogramas::capturaVentana(ventana(), nombre); }
};

TEST_F(Planificacion, AdministradorBuscaFiltraCambiaDeVistaYAbreSusCapas)
{
    ASSERT_NO_FATAL_FAILURE(entrar(Recorrido::administrador()));
    auto* p = pestana();
    ASSERT_TRUE(p->enRejilla());
    ASSERT_FALSE(p->vista()->visibles().isEmpty());
    comprobarFotograma(u"rejilla"_s);
    guardar(u"rejilla"_s);
    const qsizetype todas = p->controlador()->mostradas().size();
    EXPECT_EQ(p->textoTotal(), QString::number(todas) + u" instalaciones"_s);

    // Búsqueda: una marca en mayúsculas y texto libre sin tilde.
    clic(p->campoBusqueda());
    teclear(u"camaras"_s);
    asentar();
    EXPECT_TRUE(mostradas().contains(u"Cámaras Puerto"_s)) << mostradas().join(u", "_s).toStdString();
    teclear(u" UBICACION:NO"_s);
    asentar();
    EXPECT_FALSE(mostradas().contains(u"Cámaras Puerto"_s)) << "la demostración la tiene ubicada";
    EXPECT_EQ(p->vista()->visibles().size(), mostradas().size());
    ASSERT_NO_FATAL_FAILURE(borrarBusqueda());
    clic(p->campoBusqueda());
    teclear(u"identificador:si"_s);
    asentar();
    EXPECT_TRUE(mostradas().contains(u"Supermercado Centro"_s));
    EXPECT_FALSE(mostradas().contains(u"Hotel Playa"_s)) << "sin identificador del cloud";
    comprobarFotograma(u"busqueda"_s);
    ASSERT_NO_FATAL_FAILURE(borrarBusqueda());
    EXPECT_EQ(mostradas().size(), todas);

    // Cada pastilla: la elegida, el total y, con un color, las cuentas de los demás atenuadas.
    for (const char16_t* valor : {u"Verde", u"Amarillo", u"Azul", u"Rojo", u"Baja", u"Todos"}) {
        const QString v = QString::fromUtf16(valor);
        SCOPED_TRACE(v.toStdString());
        clic(p->pastilla(v));
        asentar();
        EXPECT_TRUE(p->pastilla(v)->elegida());
        EXPECT_EQ(p->textoTotal(),
                  QString::number(p->controlador()->mostradas().size()) + u" instalaciones"_s);
        if (v != u"Todos"_s && v != u"Baja"_s) {
            EXPECT_EQ(p->controlador()->mostradas().size(), p->cuenta(v)->cuenta());
            EXPECT_TRUE(p->cuenta(v)->resaltada());
        }
        for (const auto& t : p->controlador()->mostradas())
            EXPECT_EQ(t.baja(), v == u"Baja"_s);
    }
    comprobarFotograma(u"todas"_s);

    // Por debajo de 600 px, la lista y sin botones de vista; de vuelta a lo ancho, la rejilla.
    ASSERT_NO_FATAL_FAILURE(cambiarTamano(QSize(590, 800)));
    asentar();
    EXPECT_TRUE(p->estrecha());
    EXPECT_FALSE(p->enRejilla());
    EXPECT_FALSE(Recorrido::seVe(p->botonRejilla()));
    comprobarFotograma(u"lista_estrecha"_s);
    guardar(u"lista_estrecha"_s);
    ASSERT_NO_FATAL_FAILURE(cambiarTamano(QSize(1280, 800)));
    asentar();
    EXPECT_TRUE(p->enRejilla());
    clic(p->botonLista());
    asentar();
    EXPECT_FALSE(p->enRejilla());
    comprobarFotograma(u"lista_ancha"_s);
    guardar(u"lista_ancha"_s);
    clic(p->botonRejilla());
    asentar();

    // Una tarjeta abre su hoja de solo lectura; un clic fuera la cierra.
    auto* tarjeta = p->vista()->visibles().first();
    moverA(tarjeta);
    asentar();
    EXPECT_TRUE(tarjeta->encima());
    guardar(u"tarjeta_encima"_s);
    clic(tarjeta);
    ASSERT_TRUE(esperarQue([&] { return deClase("TarjetaFormScreen") != nullptr; })) << "no se abre la hoja";
    asentar();
    auto* hoja = qobject_cast<TarjetaFormScreen*>(deClase("TarjetaFormScreen"));
    ASSERT_TRUE(hoja);
    EXPECT_TRUE(hoja->estado().soloLectura());
    EXPECT_EQ(hoja->estado().editar()->id(), tarjeta->tarjeta().id());
    comprobarFotograma(u"hoja"_s);
    clicVentana(QPoint(8, ventana()->height() / 2));
    ASSERT_TRUE(esperarQue([&] { return deClase("TarjetaFormScreen") == nullptr; }));
    asentar();

    // El calendario entra desde la derecha con su título; un día elegido y vuelta a los próximos.
    clic(p->botonCalendario());
    asentar();
    ASSERT_EQ(p->overlay(), InstalacionesScreen::OverlayPantalla::calendario);
    EXPECT_EQ(p->barra()->etiquetaTitulo()->text(), u"Calendario de vencimientos"_s);
    auto* calendario = qobject_cast<CalendarioScreen*>(p->pantallaOverlay());
    ASSERT_TRUE(calendario);
    EXPECT_EQ(calendario->encabezado(), u"Próximos vencimientos"_s);
    comprobarFotograma(u"calendario"_s);
    guardar(u"calendario"_s);
    auto* mes = calendario->mes();
    const QDate hoy = reloj().ahora().date();
    const QDate dia = QDate(hoy.year(), hoy.month(), hoy.day() == 15 ? 16 : 15);
    clic(mes, mes->celda(dia).center().toPoint());
    asentar();
    EXPECT_EQ(calendario->encabezado(),
              QLocale(QLocale::Spanish, QLocale::Spain).toString(dia, u"d MMMM yyyy"_s));
    clic(calendario->verTodos());
    asentar();
    EXPECT_EQ(calendario->encabezado(), u"Próximos vencimientos"_s);

    // Con la capa abierta, ni buscar ni refrescar hacen nada.
    tecla(Qt::Key_F, Qt::ControlModifier);
    tecla(Qt::Key_F5);
    EXPECT_FALSE(p->campoBusqueda()->hasFocus());
    EXPECT_FALSE(p->controlador()->cargando());
    // La flecha de volver la saca por la derecha.
    clic(p->barra()->botonAtras());
    asentar();
    EXPECT_EQ(p->overlay(), InstalacionesScreen::OverlayPantalla::ninguna);
    EXPECT_EQ(p->barra()->etiquetaTitulo()->text(), u"Planificación"_s);
    comprobarFotograma(u"vuelta"_s);

    // Sin capa: Ctrl+F lleva al campo de búsqueda y F5 recarga.
    tecla(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(p->campoBusqueda()->hasFocus());
    tecla(Qt::Key_F5);
    ASSERT_TRUE(esperarQue([&] { return !p->controlador()->cargando(); }));
    asentar();

    // Las plantillas de controles, solo para administradores: en la capa se busca, se pliega un grupo y se
    // mira dónde se aplica el mural; volver a elegir la pestaña cierra la capa.
    auto& bd = BaseDatosPrueba::instancia();
    bd.ejecutar("DELETE FROM public.plantillas_controles; DELETE FROM public.plantillas_controles_grupos;");
    const std::string centrales = bd.consultar(
        "INSERT INTO public.plantillas_controles_grupos (nombre) VALUES ('Centrales') RETURNING id")[0][0];
    const auto ids = bd.consultar(
        "INSERT INTO public.plantillas_controles (nombre, library, modelo_nombre, grupo_id) VALUES "
        "('Centrales XR75', 'XR75', 'Dixell XR75CX', $1::bigint), ('Central EWCM', 'EWCM', "
        "'Eliwell EWCM', $1::bigint), ('Mural abierto', 'EWPLUS', 'Eliwell EW Plus', NULL) "
        "RETURNING id",
        {centrales});
    bd.consultar(
        "INSERT INTO public.instalacion_control_plantilla (instalacion_id, control_uuid, plantilla_id, "
        "control_nombre) VALUES (1, 'eq-centro-mural', $1::bigint, 'Mural de la entrada'), "
        "(2, 'eq-puerto-mural', $1::bigint, 'Mural del puerto') RETURNING plantilla_id",
        {ids.at(2).at(0)});
    ASSERT_TRUE(Recorrido::seVe(p->botonPlantillas()));
    clic(p->botonPlantillas());
    asentar();
    EXPECT_EQ(p->overlay(), InstalacionesScreen::OverlayPantalla::plantillas);
    EXPECT_EQ(p->barra()->etiquetaTitulo()->text(), u"Plantillas de controles"_s);
    PlantillasControlesScreen* plantillas = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        plantillas = qobject_cast<PlantillasControlesScreen*>(deClase("PlantillasControlesScreen"));
        return plantillas && plantillas->vista() == PlantillasControlesScreen::Vista::Lista;
    }));
    asentar();
    ASSERT_EQ(plantillas->secciones().size(), 2);
    clic(plantillas->campoBusqueda());
    teclear(u"ewcm"_s);
    asentar();
    ASSERT_EQ(plantillas->secciones().size(), 1);
    EXPECT_EQ(plantillas->secciones()[0]->nombre(), u"Centrales"_s);
    tecla(Qt::Key_A, Qt::ControlModifier);
    tecla(Qt::Key_Backspace);
    asentar();
    ASSERT_EQ(plantillas->secciones().size(), 2);
    SeccionPlantillas* grupo = plantillas->secciones()[0];
    clic(grupo, QPoint(120, 30));
    asentar();
    EXPECT_TRUE(grupo->plegada());
    comprobarFotograma(u"plantillas"_s);
    FilaPlantilla* mural = nullptr;
    for (FilaPlantilla* f : plantillas->findChildren<FilaPlantilla*>())
        if (Recorrido::seVe(f) && f->plantilla().nombre == u"Mural abierto"_s)
            mural = f;
    ASSERT_TRUE(mural);
    EtiquetaPlantilla* usos = nullptr;
    for (EtiquetaPlantilla* e : mural->etiquetas())
        if (e->tocable())
            usos = e;
    ASSERT_TRUE(usos);
    EXPECT_EQ(usos->texto(), u"2 equipos"_s);
    clic(usos);
    UsosPlantillaDialog* dialogoUsos = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        dialogoUsos = qobject_cast<UsosPlantillaDialog*>(deClase("UsosPlantillaDialog"));
        return dialogoUsos && dialogoUsos->lineaEstado() != u"Cargando…"_s;
    })) << "no se abre el diálogo de dónde se aplica";
    asentar();
    EXPECT_EQ(dialogoUsos->lineaEstado(), u"2 equipos en 2 instalaciones"_s);
    comprobarFotograma(u"plantillas_usos"_s);
    clic(llamado(u"cerrarUsos"_s));
    ASSERT_TRUE(esperarQue([&] { return deClase("UsosPlantillaDialog") == nullptr; }));
    asentar();
    ASSERT_NO_FATAL_FAILURE(irAPestana(u"Planificación"_s));
    asentar();
    EXPECT_EQ(p->overlay(), InstalacionesScreen::OverlayPantalla::ninguna);
    comprobarFotograma(u"final"_s);
    bd.ejecutar("DELETE FROM public.plantillas_controles; DELETE FROM public.plantillas_controles_grupos;");
}

TEST_F(Planificacion, TecnicoSoloVeLasSuyasYSinPlantillas)
{
    ASSERT_NO_FATAL_FAILURE(entrar(Recorrido::tecnico()));
    auto* p = pestana();
    EXPECT_FALSE(p->botonPlantillas());
    EXPECT_EQ(p->textoTotal(), u"4 instalaciones"_s);
    QStringList nombres = mostradas();
    nombres.sort();
    EXPECT_EQ(nombres, (QStringList{u"Cámaras Puerto"_s, u"Hotel Playa"_s, u"Supermercado Centro"_s,
                                    u"Supermercado Chamberí"_s}));
    comprobarFotograma(u"tecnico"_s);
    guardar(u"tecnico"_s);
}

TEST_F(Planificacion, ClienteDeUnaNuevaConSugerencias)
{
    ASSERT_NO_FATAL_FAILURE(cambiarTamano(QSize(1280, 800)));
    ASSERT_NO_FATAL_FAILURE(entrarEnGestor());
    clic(llamado(u"botonInstalaciones"_s));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Todas las instalaciones"_s) != nullptr; }));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Cargando…"_s) == nullptr; }));
    asentar();
    clicEn(u"Nueva instalación"_s);
    ASSERT_TRUE(esperarQue([&] { return deClase("TarjetaFormScreen") != nullptr; }));
    asentar();
    auto* campo = llamado<QLineEdit>(u"campoClienteInstalacion"_s);
    ASSERT_TRUE(campo);
    // Los nombres llegan con las demás cargas del asistente; una pulsación antes no encontraría ninguno.
    auto* asistente = qobject_cast<TarjetaFormScreen*>(deClase("TarjetaFormScreen"));
    ASSERT_TRUE(asistente);
    ASSERT_TRUE(esperarQue([&] { return !asistente->controlador()->clientesPrevios().isEmpty(); }));
    // Teclear con la lista cerrada no la abre; pulsar el campo sí, con todos los nombres.
    auto lista = [&]() -> SugerenciasClienteDropdown* {
        auto* l = ventana()->findChild<SugerenciasClienteDropdown*>();
        return l && l->isVisible() ? l : nullptr;
    };
    clic(campo);
    ASSERT_TRUE(esperarQue([&] { return lista() != nullptr; })) << "pulsar el campo no abre las sugerencias";
    asentar();
    EXPECT_TRUE(lista()->nombres().contains(u"Alimentación Centro"_s));
    EXPECT_LE(lista()->height() - 26, SugerenciasClienteDropdown::altoMaximo);
    comprobarFotograma(u"sugerencias"_s);
    guardar(u"sugerencias"_s);
    teclear(u"centro"_s);
    asentar();
    EXPECT_EQ(lista()->nombres(), QStringList{u"Alimentación Centro"_s});
    clic(lista()->fila(u"Alimentación Centro"_s));
    asentar();
    EXPECT_FALSE(lista());
    EXPECT_EQ(campo->text(), u"Alimentación Centro"_s);
    EXPECT_EQ(campo->cursorPosition(), campo->text().size());
    // Un texto que no casa con nada la cierra.
    clic(campo);
    ASSERT_TRUE(esperarQue([&] { return lista() != nullptr; }));
    teclear(u"zzz"_s);
    asentar();
    EXPECT_FALSE(lista());
}

} // namespace PlanificacionRecorridoTest
