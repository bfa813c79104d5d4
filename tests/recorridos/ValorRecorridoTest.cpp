// Un valor de un equipo de otra instalación en el panel de propiedades, en manos de una persona, sobre una
// pantalla de editor de prueba: se le escribe una etiqueta con espacios, se le pone un icono vivo eligiéndolo
// en el selector de iconos, se le añade una regla propia, se prueba con un valor que la cumple y se fija un
// estado con "Siempre …". Bajo el Xvfb de las pruebas, con las animaciones puestas, el ratón y el teclado de
// verdad y la comprobación de que lo que enseña la ventana es lo que pinta de nuevo el mismo estado.

#include "VentanaRecorrido.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Iconos/SelectorIconos.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionIcono.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"
#include "Editor/Propiedades/ValorParametro.h"
#include "Kit/Dialogos/DesplegableEditor.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace ValorRecorridoTest {

Diagrama documento()
{
    const QByteArray json = R"({"version":1,"pantallaInicialId":"p1","pantallas":[{"id":"p1","nombre":"Sala",
        "elementos":[{"id":"P","tipo":"parametro","marco":{"x":40,"y":40,"ancho":220,"alto":80},
        "controlUuid":"u1","parametroId":4,"nombre":"Posición válvula","equipo":"Central de frío",
        "categoria":"SET_POINT","unidad":"%"}]}],
        "controlesAjenos":{"u1":{"cloud":"cl-2","instalacionId":8,"instalacion":"Hospital Norte"}}})";
    auto r = Diagrama::desdeTexto(json);
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.valor() : Diagrama::nuevo();
}

// La pantalla del editor de prueba: el panel de propiedades a la izquierda, con el valor seleccionado.
class PantallaEditorPrueba final : public QWidget
{
public:
    PantallaEditorPrueba() : controlador(documento())
    {
        setAutoFillBackground(true);
        panel = new PanelPropiedades(&controlador, {}, this);
        panel->setFixedWidth(340);
        auto* capa = new QHBoxLayout(this);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->addWidget(panel);
        capa->addStretch(1);
        controlador.seleccionar(u"P"_s);
    }
    const ElementoParametro& valor() const
    {
        return static_cast<const ElementoParametro&>(*controlador.pantalla().elementos().first());
    }
    template <class W> W* fila(const QString& clave) const
    {
        for (auto* lista : panel->findChildren<Propiedades::ListaFilas*>())
            if (auto* w = qobject_cast<W*>(lista->widget(clave)))
                return w;
        return nullptr;
    }

    EditorDiagramaController controlador;
    PanelPropiedades* panel;
};

class ValorRecorrido : public VentanaRecorrido
{
protected:
    void SetUp() override
    {
        SelectorIconos::olvidarRecientes();
        ASSERT_NO_FATAL_FAILURE(abrirVentana([this] { return pantalla = new PantallaEditorPrueba; },
                                             u"Valor de otra instalación"_s, QSize(1100, 900)));
    }
    void TearDown() override
    {
        VentanaRecorrido::TearDown();
        SelectorIconos::olvidarRecientes();
    }

    // Lo de dentro del panel, llevado antes a la vista.
    void clic(QWidget* w, QPoint punto = QPoint(-1, -1))
    {
        ASSERT_TRUE(w && w->isVisible()) << "no se ve";
        if (auto* area = pantalla->panel->findChild<QScrollArea*>();
            area && area->widget()->isAncestorOf(w)) {
            area->ensureWidgetVisible(w, 0, 80);
            avanzar(48ms);
        }
        VentanaRecorrido::clic(w, punto);
    }
    // Abre el desplegable y pulsa su opción `indice` en la lista del overlay.
    void elegir(DesplegableEditor* d, int indice)
    {
        clic(d);
        avanzar(250ms);
        ASSERT_TRUE(d->abierto());
        QWidget* lista = d->lista();
        ASSERT_TRUE(lista);
        VentanaRecorrido::clic(lista, d->rectFila(indice).center());
        avanzar(250ms);
    }

    PantallaEditorPrueba* pantalla = nullptr;
};

TEST_F(ValorRecorrido, EtiquetaIconoReglaPruebaYEstadoFijo)
{
    auto* origen = pantalla->fila<Propiedades::CajaOrigen>(u"origen"_s);
    ASSERT_TRUE(origen);
    EXPECT_EQ(origen->ajena()->toolTip(), u"De otra instalación: Hospital Norte"_s);
    comprobarFotograma(u"origen"_s);

    // La etiqueta, con sus espacios.
    auto* etiqueta = pantalla->fila<Propiedades::CampoTexto>(u"etiqueta_P"_s);
    ASSERT_TRUE(etiqueta);
    clic(etiqueta->linea());
    teclear(u" Paso "_s);
    avanzar(200ms);
    EXPECT_EQ(pantalla->valor().etiqueta(), std::optional<QString>(u" Paso "_s));

    // El icono, en el selector de iconos: buscarlo e Intro.
    clic(pantalla->fila<Propiedades::BotonContorno>(u"icono_anadir"_s));
    avanzar(400ms);
    ASSERT_TRUE(ventana()->findChild<MarcoSelectorIconos*>());
    teclear(u"valvula 3v"_s);
    avanzar(300ms);
    tecla(Qt::Key_Return);
    avanzar(500ms);
    ASSERT_TRUE(pantalla->valor().icono());
    EXPECT_EQ(pantalla->valor().icono()->icono(), u"valvula_3v"_s);
    auto* cabecera = pantalla->fila<Propiedades::CabeceraIcono>(u"icono_cabecera"_s);
    ASSERT_TRUE(cabecera);
    EXPECT_EQ(cabecera->nombre()->text(), u"Válvula 3 vías"_s);
    // Sin fila de fuente: el icono sigue al propio valor.
    EXPECT_FALSE(pantalla->fila<Propiedades::FuenteIcono>(u"icono_fuente"_s));

    // Una regla propia (igual a 0 enciende el último estado) y una prueba que la cumple.
    clic(pantalla->fila<Propiedades::BotonContorno>(u"icono_anadir_regla"_s));
    avanzar(300ms);
    ASSERT_EQ(pantalla->valor().icono()->reglas().size(), 1);
    auto* prueba = pantalla->fila<Propiedades::CampoPrueba>(u"prueba_icono_u1#4"_s);
    ASSERT_TRUE(prueba);
    clic(prueba->linea());
    teclear(u"0"_s);
    avanzar(300ms);
    auto* tarjeta = pantalla->fila<Propiedades::TarjetaReglaIcono>(u"regla_icono_0"_s);
    ASSERT_TRUE(tarjeta);
    EXPECT_TRUE(tarjeta->decide());
    EXPECT_EQ(prueba->resultado(), std::optional<QString>(u"Se ve: Cerrada"_s));
    // Sin el cursor que parpadea en la foto.
    clic(cabecera);
    avanzar(300ms);
    comprobarFotograma(u"regla_que_decide"_s);
    captura(u"regla_que_decide"_s);

    // "Siempre mezcla": se va lo que depende del valor.
    auto* estado = pantalla->fila<Propiedades::FilaEstadoIcono>(u"icono_estado"_s);
    ASSERT_TRUE(estado);
    ASSERT_NO_FATAL_FAILURE(elegir(estado->desplegable(), 3));
    EXPECT_TRUE(pantalla->valor().icono()->fijo());
    EXPECT_EQ(pantalla->valor().icono()->variante(), std::optional<QString>(u"mezcla"_s));
    EXPECT_FALSE(pantalla->fila<Propiedades::TarjetaReglaIcono>(u"regla_icono_0"_s));
    EXPECT_FALSE(pantalla->fila<Propiedades::CampoPrueba>(u"prueba_icono_u1#4"_s));
    avanzar(400ms);
    comprobarFotograma(u"siempre_mezcla"_s);
}

} // namespace ValorRecorridoTest
