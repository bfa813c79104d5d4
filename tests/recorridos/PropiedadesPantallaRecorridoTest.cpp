// Las propiedades de la pantalla en manos de una persona, sin nada seleccionado: una pantalla 16:9 con un
// elemento que se sale por abajo; se elige 4:3 (cabe y el aviso se va), se pasa a "Otra" y se teclea una
// proporción propia (el aviso vuelve), se seleccionan los que se salen desde el aviso; con los bloques de
// en medio plegados, "Lenta" y "Deslizar" en la transición, con la muestra a medio deslizar, y un clic en
// la muestra. Bajo el Xvfb de las pruebas,
// con las animaciones puestas, el ratón y el teclado de verdad y la comprobación de que lo que enseña la
// ventana es lo que pinta de nuevo el mismo estado.

#include "VentanaRecorrido.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/PantallaPropiedades.h"
#include "Editor/Propiedades/ProporcionSeccion.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"
#include "Editor/Propiedades/TransicionMuestra.h"
#include "Kit/Dialogos/DesplegableEditor.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace PropiedadesPantallaRecorridoTest {

Diagrama documento()
{
    const QByteArray json = R"({"version":1,"pantallaInicialId":"p1","pantallas":[{"id":"p1","nombre":"Sala",
        "tamano":{"ancho":1920,"alto":1080},"elementos":[
        {"id":"A","tipo":"texto","marco":{"x":40,"y":40,"ancho":300,"alto":60},"texto":"Caldera"},
        {"id":"B","tipo":"texto","marco":{"x":400,"y":1200,"ancho":300,"alto":60},"texto":"Bomba"}]}]})";
    auto r = Diagrama::desdeTexto(json);
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.valor() : Diagrama::nuevo();
}

// El panel de la derecha del editor sobre un controlador de verdad, sin nada seleccionado.
class PaginaPanel final : public QWidget
{
public:
    PaginaPanel() : controlador(documento())
    {
        setAutoFillBackground(true);
        panel = new PanelPropiedades(&controlador, {}, this);
        panel->setFixedWidth(340);
        auto* capa = new QHBoxLayout(this);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->addStretch(1);
        capa->addWidget(panel);
    }

    EditorDiagramaController controlador;
    PanelPropiedades* panel;
};

class PropiedadesPantallaRecorrido : public VentanaRecorrido
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(abrirVentana([this] { return pagina = new PaginaPanel; },
                                             u"Propiedades de la pantalla"_s, QSize(900, 900)));
    }
    Propiedades::SeccionProporcion* proporcion() const
    {
        return pagina->panel->findChild<Propiedades::SeccionProporcion*>();
    }
    template <class W> W* buscar() const { return pagina->panel->findChild<W*>(); }
    // Lo de dentro del panel, llevado antes a la vista.
    void clic(QWidget* w, QPoint punto = QPoint(-1, -1))
    {
        ASSERT_TRUE(w && w->isVisible()) << "no se ve";
        if (auto* area = pagina->panel->findChild<QScrollArea*>(); area && area->widget()->isAncestorOf(w)) {
            area->ensureWidgetVisible(w, 0, 60);
            avanzar(48ms);
        }
        VentanaRecorrido::clic(w, punto);
    }
    Propiedades::ChipProporcion* ficha(const QString& texto) const
    {
        for (Propiedades::ChipProporcion* f : proporcion()->fichas())
            if (f->text() == texto)
                return f;
        return proporcion()->fichaOtra();
    }
    QSizeF tamano() const { return pagina->controlador.pantalla().tamano(); }

    PaginaPanel* pagina = nullptr;
};

TEST_F(PropiedadesPantallaRecorrido, ProporcionAvisoYTransicionConElRaton)
{
    ASSERT_TRUE(proporcion());
    EXPECT_TRUE(ficha(u"16:9"_s)->elegida());
    EXPECT_TRUE(proporcion()->plegadoAviso()->abierto());
    EXPECT_EQ(proporcion()->aviso()->texto(), u"1 elemento se sale del lienzo y no se verá entero."_s);
    comprobarFotograma(u"pantalla_16_9"_s);
    captura(u"pantalla_16_9"_s);

    // 4:3: 1920 × 1440, y el texto de abajo ya cabe.
    clic(ficha(u"4:3"_s));
    avanzar(400ms);
    EXPECT_EQ(tamano(), QSizeF(1920, 1440));
    EXPECT_FALSE(proporcion()->plegadoAviso()->abierto());
    EXPECT_EQ(proporcion()->tamano()->texto(), u"1920 × 1440"_s);
    comprobarFotograma(u"pantalla_4_3"_s);

    // "Otra" y una proporción propia: 3 de ancho sobre el 4 de alto.
    clic(ficha(u"Otra"_s));
    avanzar(400ms);
    ASSERT_TRUE(proporcion()->plegadoCampos()->abierto());
    QLineEdit* ancho = proporcion()->campoAncho()->linea();
    EXPECT_EQ(ancho->text(), u"4"_s);
    clic(ancho);
    ancho->selectAll();
    teclear(u"5"_s);
    tecla(Qt::Key_Return);
    avanzar(400ms);
    // 5 : 3 está por debajo de 16 : 9: 1920 de ancho, 1920 / (5/3) = 1152.
    EXPECT_EQ(tamano(), QSizeF(1920, 1152));
    EXPECT_TRUE(ficha(u"Otra"_s)->elegida());
    EXPECT_TRUE(proporcion()->plegadoAviso()->abierto());
    comprobarFotograma(u"pantalla_propia"_s);
    captura(u"pantalla_propia_con_aviso"_s);

    // El aviso selecciona justo el que se sale.
    clic(proporcion()->aviso()->boton());
    avanzar(400ms);
    EXPECT_EQ(pagina->controlador.idsSeleccionados(), QStringList{u"B"_s});
    pagina->controlador.seleccionar(std::nullopt);
    avanzar(400ms);

    // La transición: primero "Lenta" (la muestra la reproduce una vez), después "Deslizar" desde el
    // desplegable del estilo, y la muestra a medio deslizar.
    auto* muestra = buscar<Propiedades::MuestraTransicion>();
    ASSERT_TRUE(muestra);
    // Se pliegan los bloques de en medio (como haría quien quiere ver la transición sin desplazarse).
    for (const QString& t : {u"FONDO"_s, u"RELLENO"_s, u"PATRÓN"_s, u"PARÁMETROS CALCULADOS"_s}) {
        Propiedades::SeccionDesplegable* s = nullptr;
        for (auto* b : pagina->panel->findChildren<Propiedades::SeccionDesplegable*>())
            if (b->titulo() == t)
                s = b;
        ASSERT_TRUE(s) << t.toStdString();
        clic(s->cabecera());
        avanzar(300ms);
        EXPECT_FALSE(s->desplegada()) << t.toStdString();
    }
    comprobarFotograma(u"plegados"_s);
    auto* velocidad = buscar<Propiedades::FilaVelocidad>();
    ASSERT_TRUE(velocidad);
    Propiedades::Segmentado* segmentado = velocidad->segmentado();
    clic(segmentado, segmentado->rectOpcion(2).center().toPoint());
    avanzar(100ms);
    EXPECT_EQ(pagina->controlador.diagrama()->velocidad(), VelocidadTransicion::lenta);
    EXPECT_EQ(muestra->reproducciones(), 1);
    avanzar(700ms);
    EXPECT_FALSE(muestra->reproduciendo());

    DesplegableEditor* desplegable = nullptr;
    for (auto* f : pagina->panel->findChildren<Propiedades::Fila*>())
        if (f->etiqueta() == u"Estilo"_s)
            desplegable = qobject_cast<DesplegableEditor*>(f->control());
    ASSERT_TRUE(desplegable);
    clic(desplegable);
    avanzar(300ms);
    ASSERT_TRUE(desplegable->abierto());
    QWidget* lista = desplegable->lista();
    ASSERT_TRUE(lista);
    // "Deslizar", la tercera.
    const QPoint enLista = lista->mapTo(ventana(), desplegable->rectFila(2).center());
    QTest::mouseMove(ventana()->windowHandle(), enLista);
    avanzar(48ms);
    QTest::mouseClick(ventana()->windowHandle(), Qt::LeftButton, Qt::NoModifier, enLista);
    avanzar(256ms);
    EXPECT_EQ(pagina->controlador.diagrama()->transicion(), TransicionPantallas::deslizar);
    EXPECT_EQ(muestra->reproducciones(), 2);
    ASSERT_TRUE(muestra->reproduciendo());
    EXPECT_EQ(muestra->enCurso()->duracionMs(), 600);
    comprobarFotograma(u"transicion_deslizando"_s);
    captura(u"transicion_deslizando"_s);
    avanzar(500ms);
    EXPECT_FALSE(muestra->reproduciendo());
    comprobarFotograma(u"transicion_deslizar"_s);

    // Un clic la vuelve a reproducir, hacia atrás.
    clic(muestra);
    avanzar(700ms);
    EXPECT_EQ(muestra->reproducciones(), 3);
    EXPECT_TRUE(muestra->segunda());
    comprobarFotograma(u"transicion_vuelta"_s);
}

} // namespace PropiedadesPantallaRecorridoTest
