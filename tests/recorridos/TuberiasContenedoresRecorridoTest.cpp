// Las secciones de una tubería y de un contenedor en manos de una persona, desde la página del editor contra
// el servidor de pruebas: un clic en la tubería del lienzo enseña su sección con el flujo según un parámetro
// y el color por una escala; una prueba tecleada mueve el marcador de la escala, una escala hecha cambia sus
// colores y "Flecha" la vuelve flecha con su propia sección. Un clic en el anillo enseña su movimiento y el
// efecto al pasar el ratón, que se elige en su desplegable; un clic en el contenedor de tres hojas deja ver
// la regla de la segunda y su prueba. Con las animaciones puestas y la comprobación de que lo que enseña la
// ventana es lo que pinta de nuevo el mismo estado.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "Recorrido.h"
#include "RecorridoEditor.h"
#include "ServidorBackendPrueba.h"

#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Edicion/ComandosContenedores.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Lienzo/LienzoEditor.h"
#include "Editor/Pagina/CuerpoEditor.h"
#include "Editor/Pagina/DiagramaEditorScreen.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/EditorEscala.h"
#include "Editor/Propiedades/FilaDesplegable.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/ReglaHoja.h"
#include "Editor/Propiedades/SeccionContenedor.h"
#include "Editor/Propiedades/SeccionHojas.h"
#include "Editor/Propiedades/SeccionTuberia.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Cajas/AlmacenCajas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace TuberiasContenedoresRecorridoTest {

// Una caldera y una tubería que sale de ella con el flujo y el color según dos parámetros; un anillo de seis
// huecos que gira; un contenedor de tres hojas, la segunda con una regla.
const char* const documento =
    R"({"version":1,"pantallaInicialId":"p1","pantallas":[)"
    R"({"id":"p1","nombre":"Sala de calderas","elementos":[)"
    R"({"id":"cal","tipo":"texto","marco":{"x":60,"y":80,"ancho":160,"alto":90},"texto":"Caldera","nombreCapa":"Caldera"},)"
    R"({"id":"t1","tipo":"tuberia","puntos":[[220,125],[620,125]],"inicio":{"elemento":"cal","fx":1,"fy":0.5},)"
    R"("flujo":"segunParametro","fuenteFlujo":{"controlUuid":"bomba","parametroId":1,"nombre":"Bomba en marcha"},)"
    R"("fuenteColor":{"controlUuid":"sonda","parametroId":2,"nombre":"Temperatura de ida"},)"
    R"("escalaColor":{"minimo":20,"maximo":80,"colores":[4281040856,4281972392,4294362948,4293212469]},)"
    R"("etiqueta":"Ida {V1}"},)"
    R"({"id":"anillo","tipo":"contenedor","marco":{"x":80,"y":320,"ancho":420,"alto":420},"huecos":6,)"
    R"("forma":"donut","movimiento":"rotativo","efectoHover":"ampliar"},)"
    R"({"id":"hojas","tipo":"contenedor","marco":{"x":700,"y":320,"ancho":640,"alto":420},"huecos":4,)"
    R"("nombreHoja":"Resumen","hojas":[{"nombre":"Invierno","huecos":3,"visibleSi":{"fuente":)"
    R"({"controlUuid":"modo","parametroId":3,"nombre":"Modo"},"operador":"mayor","valor":3}},)"
    R"({"nombre":"Alarmas","huecos":2}]},)"
    R"({"id":"n1","tipo":"texto","marco":{"x":0,"y":0,"ancho":10,"alto":10},"texto":"Impulsión",)"
    R"("contenedor":"hojas","hueco":0}]}]})";

class TuberiasContenedoresRecorrido : public RecorridoPropiedades
{
protected:
    void SetUp() override
    {
        const std::string correo = correoDelProceso("recorrido-tuberias");
        ASSERT_NO_FATAL_FAILURE(
            prepararEnlace(correo,
                           "INSERT INTO public.instalaciones (nombre) VALUES ('Sala del recorrido de "
                           "tuberías') RETURNING id",
                           "Calderas", documento));
        ASSERT_NO_FATAL_FAILURE(abrirEditor(u"Calderas"_s, QSize(1500, 960)));
    }
};

TEST_F(TuberiasContenedoresRecorrido, TuberiaFlechaAnilloYHojasEnSusSecciones)
{
    // La tubería: su sección con el flujo según la bomba y la escala del color.
    Propiedades::FilaExtremo* inicio = nullptr;
    ASSERT_NO_FATAL_FAILURE(elegirEnLienzo(QPointF(420, 125), u"t1"_s, u"tub_inicio"_s,
                                           "la sección de la tubería no se ve", &inicio));
    EXPECT_EQ(inicio->nombre(), u"Caldera"_s);
    EXPECT_EQ(fila<Propiedades::FilaExtremo>(u"tub_fin"_s)->nombre(), u"Suelto"_s);
    EXPECT_TRUE(fila(u"tub_fuente_flujo"_s));
    EXPECT_TRUE(fila(u"tub_ayuda_flujo"_s));
    EXPECT_FALSE(fila(u"tub_color_fluido"_s)) << "con fuente del color, el color lo pone la escala";
    auto* escala = fila<Propiedades::EditorEscala>(u"tub_escala"_s);
    ASSERT_TRUE(escala);
    EXPECT_FALSE(escala->barra()->posicionMarcador());

    // Una prueba de 50 lleva el marcador a la mitad de 20..80, deslizándose.
    auto* prueba = fila<Propiedades::CampoPrueba>(u"prueba_tub_sonda#2"_s);
    ASSERT_TRUE(prueba);
    clic(prueba->linea());
    teclear(u"50"_s);
    avanzar(400ms);
    escala = fila<Propiedades::EditorEscala>(u"tub_escala"_s);
    ASSERT_TRUE(escala->barra()->posicionMarcador());
    EXPECT_DOUBLE_EQ(*escala->barra()->posicionMarcador(), 0.5);
    comprobarFotograma(u"tuberia"_s);
    captura(u"tuberia"_s);

    // "Semáforo": tres colores, el mismo rango, un paso.
    const qsizetype pasos = c()->pasosDeshacer();
    clic(escala->fichas()[1]);
    avanzar(300ms);
    auto t = c()->tuberias().tuberia(u"t1"_s);
    EXPECT_EQ(t->escalaColor().colores(), ::escalasHechas()[1].colores);
    EXPECT_DOUBLE_EQ(t->escalaColor().minimo(), 20);
    EXPECT_DOUBLE_EQ(t->escalaColor().maximo(), 80);
    EXPECT_EQ(c()->pasosDeshacer(), pasos + 1);

    // "Flecha": grosor 4, sin saltos, y su sección sin flujo ni color por valor.
    auto* estilo = static_cast<Propiedades::Segmentado*>(fila<Propiedades::Fila>(u"tub_estilo"_s)->control());
    clic(estilo, estilo->rectOpcion(1).center().toPoint());
    avanzar(400ms);
    t = c()->tuberias().tuberia(u"t1"_s);
    EXPECT_EQ(t->estilo(), EstiloConexion::flecha);
    EXPECT_DOUBLE_EQ(t->grosor(), 4);
    EXPECT_FALSE(t->saltos());
    ASSERT_TRUE(hasta([&] { return fila(u"tub_puntas"_s) != nullptr; }));
    EXPECT_FALSE(fila(u"tub_flujo"_s));
    EXPECT_FALSE(fila(u"tub_escala"_s));
    elegirEn(fila<Propiedades::FilaDesplegable>(u"tub_puntas"_s)->desplegable(), 2); // "En los dos"
    EXPECT_EQ(c()->tuberias().tuberia(u"t1"_s)->puntas(), PuntasFlecha::ambas);
    clic(fila<Propiedades::Interruptor>(u"tub_discontinua"_s)->boton());
    avanzar(400ms);
    EXPECT_TRUE(c()->tuberias().tuberia(u"t1"_s)->discontinua());
    comprobarFotograma(u"flecha"_s);
    captura(u"flecha"_s);

    // El anillo: un clic en su borde; su movimiento y el efecto al pasar el ratón.
    ASSERT_NO_FATAL_FAILURE(elegirEnLienzo(QPointF(290, 332), u"anillo"_s, u"k_grosor_donut"_s,
                                           "la sección del anillo no se ve"));
    EXPECT_TRUE(fila(u"k_velocidad_giro"_s));
    EXPECT_TRUE(fila(u"centro_anillo"_s));
    EXPECT_FALSE(fila(u"k_columnas"_s));
    auto* efecto = fila<Propiedades::FilaDesplegable>(u"k_efecto"_s)->desplegable();
    EXPECT_EQ(efecto->opciones().size(), 6u) << "un anillo que gira ofrece llevar arriba";
    elegirEn(efecto, 3); // "Resaltar"
    EXPECT_EQ(Edicion::contenedorDe(c()->estado(), u"anillo"_s)->efectoHover(),
              EfectoHoverContenedor::resaltar);
    ASSERT_TRUE(hasta([&] { return fila(u"k_color_hover"_s) != nullptr; }));
    EXPECT_EQ(fila<Propiedades::Ayuda>(u"k_ayuda_efecto"_s)->texto(), u"Se marca con un borde de color."_s);
    avanzar(400ms);
    comprobarFotograma(u"anillo"_s);
    captura(u"anillo"_s);

    // El de tres hojas: su lista, la regla de "Invierno" y su prueba.
    Propiedades::FilaHoja* invierno = nullptr;
    ASSERT_NO_FATAL_FAILURE(elegirEnLienzo(QPointF(1020, 330), u"hojas"_s, u"hoja_hojas_1"_s,
                                           "la sección de las hojas no se ve", &invierno));
    EXPECT_TRUE(fila(u"hoja_hojas_2"_s));
    clic(invierno->ojo());
    avanzar(400ms);
    EXPECT_EQ(c()->hojaVisible(u"hojas"_s), 1);
    invierno = fila<Propiedades::FilaHoja>(u"hoja_hojas_1"_s);
    ASSERT_TRUE(invierno->ojo()->vista());
    Propiedades::ReglaHoja* regla = invierno->editorRegla();
    ASSERT_TRUE(regla);
    ASSERT_TRUE(regla->prueba());
    clic(regla->prueba()->linea());
    teclear(u"5"_s);
    avanzar(400ms);
    regla = fila<Propiedades::FilaHoja>(u"hoja_hojas_1"_s)->editorRegla();
    EXPECT_EQ(regla->prueba()->resultado(), std::optional<QString>(u"La hoja se ve"_s));
    auto* numero = fila<Propiedades::FilaNumeroHuecos>(u"k_numero_huecos"_s);
    ASSERT_TRUE(numero);
    EXPECT_EQ(numero->cuenta()->cuenta(), 3);
    clic(numero->mas());
    avanzar(400ms);
    EXPECT_EQ(Edicion::contenedorDe(c()->estado(), u"hojas"_s)->hojas()[1].huecos(), 4);
    comprobarFotograma(u"hojas"_s);
    captura(u"hojas"_s);
}

} // namespace TuberiasContenedoresRecorridoTest
