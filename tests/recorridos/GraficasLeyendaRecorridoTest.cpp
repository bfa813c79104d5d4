// Las secciones de una gráfica, de una leyenda y de un historial de alarmas en manos de una persona, desde la
// página del editor contra el servidor de pruebas: un clic en la gráfica de líneas enseña sus tres series y
// el grosor; uno en la circular por estados, su parámetro y sus estados, a los que se añade uno, y el icono
// del centro elegido en el selector de iconos con el teclado; uno en la leyenda, que se rellena con las
// tuberías de la pantalla; y uno en el historial, con sus dos equipos y sus niveles, en el que se toca un
// chip. Con las animaciones puestas y la comprobación de que lo que enseña la ventana es lo que pinta de
// nuevo el mismo estado.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "Recorrido.h"
#include "RecorridoEditor.h"
#include "ServidorBackendPrueba.h"

#include "Diagrama/Documento/ElementoAjustes.h"
#include "Diagrama/Documento/ElementoAlarmas.h"
#include "Diagrama/Documento/ElementoDiagnostico.h"
#include "Diagrama/Documento/ElementoGrafica.h"
#include "Diagrama/Documento/ElementoLeyenda.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Iconos/SelectorIconos.h"
#include "Editor/Lienzo/LienzoEditor.h"
#include "Editor/Pagina/CuerpoEditor.h"
#include "Editor/Pagina/DiagramaEditorScreen.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionAlarmas.h"
#include "Editor/Propiedades/SeccionDiagnostico.h"
#include "Editor/Propiedades/SeccionEfectosImagen.h"
#include "Editor/Propiedades/SeccionGrafica.h"
#include "Editor/Propiedades/SeccionLeyenda.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace GraficasLeyendaRecorridoTest {

// Una tubería y una flecha; una gráfica de líneas con tres series; una circular por estados de un modo; una
// leyenda vacía, un historial de alarmas de dos equipos con dos niveles, un autodiagnóstico de un equipo y
// unos ajustes de dos.
const char* const documento =
    R"({"version":1,"pantallaInicialId":"p1","pantallas":[)"
    R"({"id":"p1","nombre":"Sala de máquinas","elementos":[)"
    R"({"id":"t1","tipo":"tuberia","puntos":[[60,820],[600,820]],"colorFluido":4283433450,"nombreCapa":"Impulsión"},)"
    R"({"id":"f1","tipo":"tuberia","estilo":"flecha","puntos":[[60,900],[600,900]]},)"
    R"({"id":"g1","tipo":"grafica","marco":{"x":60,"y":60,"ancho":520,"alto":300},"series":[)"
    R"({"fuente":{"controlUuid":"a","parametroId":1,"nombre":"Ida","equipo":"Caldera"},"color":4290652440},)"
    R"({"fuente":{"controlUuid":"a","parametroId":2,"nombre":"Retorno","equipo":"Caldera"},"color":4280191205,"nombre":"Vuelta"},)"
    R"({"fuente":{"controlUuid":"b","parametroId":3,"nombre":"Exterior"},"color":4282621511}]},)"
    R"({"id":"g2","tipo":"grafica","marco":{"x":660,"y":60,"ancho":360,"alto":300},"forma":"circular",)"
    R"("reparto":"estados","medida":"tiempoMarcha","series":[{"fuente":{"controlUuid":"c","parametroId":9,)"
    R"("nombre":"Modo","equipo":"Enfriadora"}}],"estadosCircular":[{"valor":0,"nombre":"Paro","color":4288324782},)"
    R"({"valor":1,"nombre":"Frío","color":4280191205}]},)"
    R"({"id":"L","tipo":"leyenda","marco":{"x":1100,"y":60,"ancho":320,"alto":240}},)"
    R"({"id":"A","tipo":"alarmas","marco":{"x":660,"y":420,"ancho":640,"alto":320},"controlUuid":"c",)"
    R"("equipo":"Enfriadora","otrosEquipos":[{"controlUuid":"a","equipo":"Caldera"}],)"
    R"("severidades":["critical","high"]},)"
    R"({"id":"D","tipo":"diagnostico","marco":{"x":60,"y":420,"ancho":240,"alto":200},"controlUuid":"c",)"
    R"("equipo":"Enfriadora"},)"
    R"({"id":"S","tipo":"ajustes","marco":{"x":330,"y":420,"ancho":250,"alto":300},)"
    R"("equipos":[{"controlUuid":"c","equipo":"Enfriadora"},{"controlUuid":"a","equipo":"Caldera"}]}]}]})";

class GraficasLeyendaRecorrido : public RecorridoPropiedades
{
protected:
    void SetUp() override
    {
        SelectorIconos::olvidarRecientes();
        const std::string correo = correoDelProceso("recorrido-graficas");
        ASSERT_NO_FATAL_FAILURE(
            prepararEnlace(correo,
                           "INSERT INTO public.instalaciones (nombre) VALUES ('Sala del recorrido de "
                           "gráficas') RETURNING id",
                           "Máquinas", documento));
        ASSERT_NO_FATAL_FAILURE(abrirEditor(u"Máquinas"_s, QSize(1500, 960)));
    }
    void TearDown() override
    {
        RecorridoPropiedades::TearDown();
        SelectorIconos::olvidarRecientes();
    }

    // El desplazamiento del panel llevado a una fila, para la captura.
    void verEnPanel(QWidget* w)
    {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p);
                area && area->widget() && area->widget()->isAncestorOf(w)) {
                area->ensureWidgetVisible(w, 0, 40);
                break;
            }
        avanzar(100ms);
    }
    PanelSelectorIconos* selectorIconos() const
    {
        Ruta* r = ventana()->rutaSuperior();
        return r && r->esModal() && r->pagina() ? r->pagina()->findChild<PanelSelectorIconos*>() : nullptr;
    }
};

TEST_F(GraficasLeyendaRecorrido, GraficasLeyendaYAlarmasEnSusSecciones)
{
    // La gráfica de líneas: sus tres series con su fuente, y el grosor.
    ASSERT_NO_FATAL_FAILURE(
        elegirEnLienzo(QPointF(320, 210), u"g1"_s, u"serie_g1_2"_s, "la sección de la gráfica no se ve"));
    EXPECT_EQ(fila<Propiedades::TarjetaSerie>(u"serie_g1_0"_s)->fuente()->toolTip(), u"Caldera · Ida"_s);
    EXPECT_EQ(fila<Propiedades::TarjetaSerie>(u"serie_g1_1"_s)->nombre()->texto(), u"Vuelta"_s);
    EXPECT_FALSE(fila(u"graf_reparto"_s));
    EXPECT_TRUE(fila(u"graf_area"_s));
    EXPECT_TRUE(fila(u"graf_grosor"_s));
    // Lo que se toca está a la vista sin desplazar el panel (un desplazamiento lo copia el servidor X y la
    // comparación de abajo lee la memoria de la ventana, que no lo ve).
    clic(fila<Propiedades::Interruptor>(u"graf_filtros"_s)->boton());
    avanzar(400ms);
    EXPECT_TRUE(elemento<ElementoGrafica>(u"g1"_s)->filtrosTiempo());
    comprobarFotograma(u"lineas"_s);
    captura(u"lineas"_s);

    // La circular por estados: el parámetro, sus estados y uno más.
    Propiedades::CajaParametroEstados* parametro = nullptr;
    ASSERT_NO_FATAL_FAILURE(elegirEnLienzo(QPointF(840, 210), u"g2"_s, u"graf_parametro_estados"_s,
                                           "la sección de la circular no se ve", &parametro));
    EXPECT_EQ(parametro->texto()->toolTip(), u"Enfriadora · Modo"_s);
    EXPECT_EQ(fila<Propiedades::Ayuda>(u"graf_ayuda_cuenta"_s)->texto(),
              Propiedades::ayudaCuentaGrafica(RepartoCircular::estados, MedidaCircular::tiempoMarcha));
    clic(fila(u"graf_anadir_estado"_s));
    avanzar(400ms);
    ASSERT_EQ(elemento<ElementoGrafica>(u"g2"_s)->estadosCircular().size(), 3);
    EXPECT_EQ(elemento<ElementoGrafica>(u"g2"_s)->estadosCircular()[2].nombre(), u"Estado 2"_s);
    ASSERT_TRUE(hasta([&] { return fila(u"estado_g2_2"_s) != nullptr; }));

    // El icono del centro: "Elegir" abre el selector; se busca y se elige con Intro.
    auto* filaCentro = fila<Propiedades::Fila>(u"graf_icono_centro"_s);
    ASSERT_TRUE(filaCentro);
    auto* centro = static_cast<Propiedades::IconoCentroGrafica*>(filaCentro->control());
    EXPECT_EQ(centro->elegir()->text(), u"Elegir"_s);
    clic(centro->elegir());
    avanzar(600ms);
    PanelSelectorIconos* selector = selectorIconos();
    ASSERT_TRUE(selector) << "el selector de iconos no abre";
    teclear(u"bomba"_s);
    avanzar(600ms);
    ASSERT_GE(selector->resaltado(), 0);
    const QString elegido = selector->visibles()[selector->resaltado()]->id();
    tecla(Qt::Key_Return);
    avanzar(600ms);
    ASSERT_TRUE(hasta([&] { return selectorIconos() == nullptr; }));
    EXPECT_EQ(elemento<ElementoGrafica>(u"g2"_s)->iconoCentro(), std::optional<QString>(elegido));
    centro = static_cast<Propiedades::IconoCentroGrafica*>(
        fila<Propiedades::Fila>(u"graf_icono_centro"_s)->control());
    EXPECT_EQ(centro->elegir()->text(), u"Cambiar"_s);
    EXPECT_TRUE(centro->quitar()->isVisible());
    ASSERT_TRUE(hasta([&] { return !centro->fundiendo(); }));
    verEnPanel(filaCentro);
    comprobarFotograma(u"circular"_s);
    captura(u"circular"_s);

    // La leyenda vacía: "Rellenar con las tuberías" da una entrada enlazada a la tubería (la flecha no).
    QWidget* rellenar = nullptr;
    ASSERT_NO_FATAL_FAILURE(elegirEnLienzo(QPointF(1260, 180), u"L"_s, u"ley_rellenar"_s,
                                           "la sección de la leyenda no se ve", &rellenar));
    EXPECT_TRUE(fila(u"ley_ayuda_vacia"_s));
    clic(rellenar);
    avanzar(400ms);
    const auto leyenda = elemento<ElementoLeyenda>(u"L"_s);
    ASSERT_EQ(leyenda->entradas().size(), 1);
    EXPECT_EQ(leyenda->entradas()[0].tuberia(), std::optional<QString>(u"t1"_s));
    EXPECT_EQ(leyenda->entradas()[0].color(), 4283433450u);
    Propiedades::EditorEntrada* entrada = nullptr;
    ASSERT_TRUE(
        hasta([&] { return (entrada = fila<Propiedades::EditorEntrada>(u"entrada_L_0"_s)) != nullptr; }));
    EXPECT_FALSE(entrada->subir()->isEnabled());
    EXPECT_FALSE(entrada->bajar()->isEnabled());
    EXPECT_FALSE(fila(u"ley_ayuda_vacia"_s));
    verEnPanel(entrada);
    comprobarFotograma(u"leyenda"_s);
    captura(u"leyenda"_s);

    // El historial de dos equipos: "EQUIPOS", sus filas, y un chip tocado.
    Propiedades::FilaNiveles* niveles = nullptr;
    ASSERT_NO_FATAL_FAILURE(elegirEnLienzo(QPointF(980, 700), u"A"_s, u"alarmas_niveles"_s,
                                           "la sección del historial no se ve", &niveles));
    auto* enfriadora = fila<Propiedades::FilaEquipoAlarmas>(u"equipo_alarmas_c"_s);
    ASSERT_TRUE(enfriadora);
    EXPECT_EQ(enfriadora->texto(), u"Enfriadora"_s);
    EXPECT_EQ(enfriadora->control()->toolTip(), u"Quitar este equipo"_s);
    EXPECT_TRUE(fila(u"equipo_alarmas_a"_s));
    ASSERT_EQ(niveles->chips().size(), 5);
    EXPECT_TRUE(niveles->chips()[0]->elegido());
    EXPECT_TRUE(niveles->chips()[1]->elegido());
    EXPECT_FALSE(niveles->chips()[2]->elegido());
    clic(niveles->chips()[2]); // "Media"
    avanzar(400ms);
    EXPECT_EQ(elemento<ElementoAlarmas>(u"A"_s)->severidades(),
              (QStringList{u"critical"_s, u"high"_s, u"medium"_s}));
    niveles = fila<Propiedades::FilaNiveles>(u"alarmas_niveles"_s);
    EXPECT_TRUE(niveles->chips()[2]->elegido());
    verEnPanel(enfriadora);
    comprobarFotograma(u"alarmas"_s);
    captura(u"alarmas"_s);
}

// El autodiagnóstico de un equipo y los ajustes de dos: sus filas, un interruptor y quitar un equipo.
TEST_F(GraficasLeyendaRecorrido, DiagnosticoYAjustesEnSusSecciones)
{
    Propiedades::FilaEquipoAlarmas* equipo = nullptr;
    ASSERT_NO_FATAL_FAILURE(elegirEnLienzo(QPointF(180, 520), u"D"_s, u"diag_equipo"_s,
                                           "la sección del autodiagnóstico no se ve", &equipo));
    EXPECT_EQ(equipo->texto(), u"Enfriadora"_s);
    EXPECT_TRUE(fila(u"diag_biblioteca"_s));
    clic(fila<Propiedades::Interruptor>(u"diag_correcto"_s)->boton());
    avanzar(400ms);
    EXPECT_FALSE(elemento<ElementoDiagnostico>(u"D"_s)->mostrarCorrecto());
    comprobarFotograma(u"diagnostico"_s);
    captura(u"diagnostico"_s);

    Propiedades::FilaEquipoAlarmas* caldera = nullptr;
    ASSERT_NO_FATAL_FAILURE(elegirEnLienzo(QPointF(455, 560), u"S"_s, u"equipo_ajustes_a"_s,
                                           "la sección de los ajustes no se ve", &caldera));
    EXPECT_TRUE(fila(u"equipo_ajustes_c"_s));
    clic(caldera->control());
    avanzar(400ms);
    ASSERT_EQ(elemento<ElementoAjustes>(u"S"_s)->equipos().size(), 1);
    EXPECT_EQ(elemento<ElementoAjustes>(u"S"_s)->equipos()[0].controlUuid, u"c"_s);
    ASSERT_TRUE(hasta([&] { return fila(u"equipo_ajustes_a"_s) == nullptr; }));
    comprobarFotograma(u"ajustes"_s);
    captura(u"ajustes"_s);
}

} // namespace GraficasLeyendaRecorridoTest
