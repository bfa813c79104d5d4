// Las animaciones de un elemento y el bloque de un grupo en el panel de propiedades, en manos de una persona,
// sobre una pantalla de editor de prueba: se elige una entrada en su desplegable y se mira su muestra a
// medias, se cambia su velocidad, se arrastra su retraso, se le pone un bucle de brillo; luego se
// selecciona un grupo entero, se le cambia el nombre y se alinea arriba. Bajo el Xvfb de las pruebas, con
// las animaciones puestas, el ratón y el teclado de verdad y la comprobación de que lo que enseña la ventana
// es lo que pinta de nuevo el mismo estado.

#include "VentanaRecorrido.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Propiedades/AnimacionesPropiedades.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"
#include "Editor/Propiedades/VariosPropiedades.h"
#include "Kit/Dialogos/DesplegableEditor.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace AnimacionesRecorridoTest {

Diagrama documento()
{
    const QByteArray json = R"({"version":1,"pantallaInicialId":"p1","pantallas":[{"id":"p1","nombre":"Sala",
        "grupos":[{"id":"G","nombre":"Bombas"}],
        "elementos":[{"id":"A","tipo":"texto","marco":{"x":40,"y":40,"ancho":160,"alto":40},"texto":"Bomba 1","grupo":"G"},
        {"id":"B","tipo":"texto","marco":{"x":260,"y":90,"ancho":160,"alto":40},"texto":"Bomba 2","grupo":"G"},
        {"id":"C","tipo":"texto","marco":{"x":40,"y":300,"ancho":160,"alto":40},"texto":"Caudal"}]}]})";
    auto r = Diagrama::desdeTexto(json);
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.valor() : Diagrama::nuevo();
}

// La pantalla del editor de prueba: el panel de propiedades a la izquierda.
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
        controlador.seleccionar(u"C"_s);
    }
    PunteroElemento elemento(const QString& id) const
    {
        for (const PunteroElemento& e : controlador.pantalla().elementos())
            if (e->id() == id)
                return e;
        return nullptr;
    }
    template <class W> W* fila(const QString& clave) const
    {
        for (auto* lista : panel->findChildren<Propiedades::ListaFilas*>())
            if (auto* w = qobject_cast<W*>(lista->widget(clave)); w && w->isVisible())
                return w;
        return nullptr;
    }

    EditorDiagramaController controlador;
    PanelPropiedades* panel;
};

class AnimacionesRecorrido : public VentanaRecorrido
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(abrirVentana([this] { return pantalla = new PantallaEditorPrueba; },
                                             u"Animaciones y grupo"_s, QSize(1000, 900)));
    }

    // Lo de dentro del panel, llevado antes a la vista.
    void verEnPanel(QWidget* w, int margen = 80)
    {
        if (auto* area = pantalla->panel->findChild<QScrollArea*>();
            area && area->widget()->isAncestorOf(w)) {
            const int antes = area->verticalScrollBar()->value();
            area->ensureWidgetVisible(w, 0, margen);
            avanzar(300ms);
            // xcb desplaza en el servidor lo ya pintado (la pantalla queda bien) y la imagen de la memoria de
            // la ventana, que es lo que lee la comparación, no lo sigue hasta que se repinta cada hijo.
            if (area->verticalScrollBar()->value() != antes) {
                for (QWidget* hijo : area->widget()->findChildren<QWidget*>())
                    hijo->update();
                area->widget()->update();
                avanzar(32ms);
            }
        }
    }
    void clic(QWidget* w, QPoint punto = QPoint(-1, -1))
    {
        ASSERT_TRUE(w && w->isVisible()) << "no se ve";
        verEnPanel(w);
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
    // Arrastra la barra con el ratón de `desde` a `hasta` (fracciones de su ancho), parando en cada paso.
    void arrastrar(QWidget* barra, double desde, double hasta, std::chrono::milliseconds paso = 100ms)
    {
        verEnPanel(barra);
        const int y = barra->height() / 2;
        const auto punto = [&](double f) { return enVentana(barra, QPoint(qRound(barra->width() * f), y)); };
        QTest::mouseMove(ventana()->windowHandle(), punto(desde));
        avanzar(48ms);
        QTest::mousePress(ventana()->windowHandle(), Qt::LeftButton, Qt::NoModifier, punto(desde));
        for (int i = 1; i <= 5; ++i) {
            avanzar(paso);
            QTest::mouseMove(ventana()->windowHandle(), punto(desde + (hasta - desde) * i / 5.0));
        }
        avanzar(48ms);
        QTest::mouseRelease(ventana()->windowHandle(), Qt::LeftButton, Qt::NoModifier, punto(hasta));
        avanzar(100ms);
    }

    PantallaEditorPrueba* pantalla = nullptr;
};

TEST_F(AnimacionesRecorrido, EntradaConMuestraBucleYUnGrupoAlineado)
{
    using namespace Propiedades;
    auto* entrada = pantalla->fila<TarjetaAnimacion>(u"anim_C_entrada"_s);
    ASSERT_TRUE(entrada);

    // "Desde arriba": la muestra empieza a la vez y a medias la ficha va bajando.
    ASSERT_NO_FATAL_FAILURE(elegir(entrada->tipo(), 2));
    ASSERT_TRUE(pantalla->elemento(u"C"_s)->animEntrada());
    EXPECT_EQ(pantalla->elemento(u"C"_s)->animEntrada()->tipo(), TipoAnimacion::arriba);
    MuestraAnimacion* muestra = entrada->muestra();
    ASSERT_TRUE(muestra);
    verEnPanel(entrada, 20);
    // Se repite con un toque, y se mira a medias.
    clic(muestra);
    avanzar(16ms);
    EXPECT_TRUE(muestra->reproduciendo());
    EXPECT_GT(muestra->progreso(), 0.2);
    EXPECT_LT(muestra->progreso(), 0.6);
    comprobarFotograma(u"entrada_a_medias"_s);
    captura(u"entrada_a_medias"_s);

    // "Lenta" la repite a 900 ms; el retraso arrastrado es un paso y no la repite.
    const int repeticiones = muestra->reproducciones();
    Segmentado* velocidad = entrada->velocidad();
    ASSERT_TRUE(velocidad);
    clic(velocidad, velocidad->rectOpcion(2).center().toPoint());
    EXPECT_EQ(pantalla->elemento(u"C"_s)->animEntrada()->velocidad(), VelocidadAnimacion::lenta);
    EXPECT_EQ(muestra->reproducciones(), repeticiones + 1);
    EXPECT_EQ(muestra->duracion(), 900ms);
    const auto pasos = pantalla->controlador.pasosDeshacer();
    ASSERT_TRUE(entrada->retraso());
    arrastrar(entrada->retraso()->barra(), 0.1, 0.5);
    EXPECT_EQ(pantalla->controlador.pasosDeshacer(), pasos + 1);
    const int retraso = pantalla->elemento(u"C"_s)->animEntrada()->retrasoMs();
    EXPECT_GT(retraso, 0);
    EXPECT_EQ(retraso % 50, 0);
    EXPECT_EQ(muestra->reproducciones(), repeticiones + 1);
    EXPECT_EQ(entrada->retraso()->texto(), Animaciones::textoRetraso(retraso));

    // Un bucle de brillo: su muestra corre sin parar mientras la de la entrada vuelve al reposo.
    auto* bucle = pantalla->fila<TarjetaBucle>(u"anim_C_bucle"_s);
    ASSERT_TRUE(bucle);
    ASSERT_NO_FATAL_FAILURE(elegir(bucle->tipo(), 7));
    ASSERT_TRUE(pantalla->elemento(u"C"_s)->animContinua());
    EXPECT_EQ(pantalla->elemento(u"C"_s)->animContinua()->tipo(), TipoAnimContinua::brillo);
    EXPECT_FALSE(bucle->color());
    ASSERT_TRUE(bucle->muestra());
    EXPECT_TRUE(bucle->muestra()->efecto().corriendo());
    verEnPanel(bucle, 20);
    avanzar(2500ms);
    EXPECT_TRUE(muestra->enReposo());
    comprobarFotograma(u"bucle_brillo"_s);
    captura(u"bucle_brillo"_s);

    // El grupo entero: su bloque, su nombre y alinear arriba.
    pantalla->controlador.seleccionarConGrupo(u"A"_s);
    avanzar(400ms);
    auto* nombre = pantalla->fila<CampoTexto>(u"nombre_grupo_G"_s);
    ASSERT_TRUE(nombre);
    clic(nombre->linea());
    QTest::keyClick(ventana()->windowHandle(), Qt::Key_End);
    teclear(u" frio"_s);
    avanzar(200ms);
    EXPECT_EQ(pantalla->controlador.pantalla().grupo(u"G"_s)->nombre(), u"Bombas frio"_s);
    auto* alinear = pantalla->fila<FilaAlinear>(u"alinear"_s);
    ASSERT_TRUE(alinear);
    clic(alinear->accion(AlineacionGrupo::arriba));
    EXPECT_EQ(pantalla->elemento(u"A"_s)->marco().y(), 40);
    EXPECT_EQ(pantalla->elemento(u"B"_s)->marco().y(), 40);
    auto* subir = pantalla->panel->findChild<QScrollArea*>();
    ASSERT_TRUE(subir);
    subir->verticalScrollBar()->setValue(0);
    // Sin el cursor que parpadea en la foto.
    clic(alinear->accion(AlineacionGrupo::izquierda));
    avanzar(400ms);
    EXPECT_EQ(pantalla->elemento(u"B"_s)->marco().x(), 40);
    subir->verticalScrollBar()->setValue(0);
    avanzar(100ms);
    comprobarFotograma(u"grupo"_s);
    captura(u"grupo"_s);
}

} // namespace AnimacionesRecorridoTest
