// Los valores de un texto y el diálogo de un valor calculado en manos de una persona, sobre una pantalla de
// editor de prueba (la página del editor aún no existe): el panel de propiedades de un texto y un botón
// "Nuevo cálculo". Se mete un valor de un equipo en el texto, se crea un calculado con dos variables
// tecleando su fórmula, se mete ese calculado en el texto eligiéndolo en "¿De dónde sale el valor?", se le
// ponen decimales y se quita el primero. Bajo el Xvfb de las pruebas, con las animaciones puestas, el ratón
// y el teclado de verdad y la comprobación de que lo que enseña la ventana es lo que pinta de nuevo el mismo
// estado.

#include "VentanaRecorrido.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/ElementoTexto.h"
#include "Diagrama/Edicion/ComandosValores.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Calculado/DialogoCalculado.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"
#include "Editor/Propiedades/ValoresTexto.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/DesplegableEditor.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <QCoroTask>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace CalculadoRecorridoTest {

const ReferenciaParametro impulsion =
    ReferenciaParametro::deParametro(u"cloud-1"_s, 7, u"T impulsión"_s, u"Caldera"_s);
const ReferenciaParametro retorno =
    ReferenciaParametro::deParametro(u"cloud-1"_s, 8, u"T retorno"_s, u"Caldera"_s);

Diagrama documento()
{
    const QByteArray json = R"({"version":1,"pantallaInicialId":"p1","pantallas":[{"id":"p1","nombre":"Sala",
        "elementos":[{"id":"T","tipo":"texto","marco":{"x":40,"y":40,"ancho":300,"alto":60},
        "texto":"Impulsión"}]}]})";
    auto r = Diagrama::desdeTexto(json);
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.valor() : Diagrama::nuevo();
}

// La pantalla del editor de prueba: el panel de propiedades a la izquierda y "Nuevo cálculo". Sus
// selectores hacen lo que la pantalla del editor: con calculados en el documento, primero "¿De dónde sale el
// valor?"; del cloud, el parámetro siguiente de la lista (el selector de parámetros tiene su recorrido).
class PantallaEditorPrueba final : public QWidget
{
public:
    PantallaEditorPrueba() : controlador(documento())
    {
        setAutoFillBackground(true);
        controlador.pruebas().fijarValorPrueba(impulsion.clave(), 45.5);
        controlador.pruebas().fijarValorPrueba(retorno.clave(), 38.25);
        AccionesPanelPropiedades acciones;
        acciones.elegirFuente = [this] { return elegirFuente(); };
        panel = new PanelPropiedades(&controlador, std::move(acciones), this);
        panel->setFixedWidth(340);
        nuevo = new QPushButton(u"Nuevo cálculo"_s, this);
        auto* capa = new QHBoxLayout(this);
        capa->setContentsMargins(0, 0, 24, 0);
        capa->addWidget(panel);
        capa->addStretch(1);
        capa->addWidget(nuevo, 0, Qt::AlignTop);
        QObject::connect(nuevo, &QPushButton::clicked, this, [this] { tarea = crear(); });
        controlador.seleccionar(u"T"_s);
    }

    QCoro::Task<std::optional<ReferenciaParametro>> elegirFuente()
    {
        QPointer<PantallaEditorPrueba> viva(this);
        const QList<ParametroCalculado> calculados = controlador.diagrama()->calculados();
        if (!calculados.isEmpty()) {
            const std::optional<OrigenValor> origen = co_await elegirOrigenValor(this, calculados);
            if (!viva || !origen)
                co_return std::nullopt;
            if (const auto* c = std::get_if<OrigenCalculado>(&*origen))
                co_return c->calculado.referencia();
        }
        if (siguientes.isEmpty())
            co_return std::nullopt;
        co_return siguientes.takeFirst();
    }

    QCoro::Task<> crear()
    {
        QPointer<PantallaEditorPrueba> viva(this);
        const std::optional<ParametroCalculado> nuevoCalculado = co_await editarParametroCalculado(
            this,
            [this]() -> QCoro::Task<std::optional<ReferenciaParametro>> {
                std::optional<ReferenciaParametro> r;
                if (!siguientes.isEmpty())
                    r = siguientes.takeFirst();
                co_return r;
            },
            pruebasDelEditor(&controlador));
        if (viva && nuevoCalculado)
            controlador.aplicar(Edicion::guardarCalculado(controlador.estado(), *nuevoCalculado));
    }

    const ElementoTexto& texto() const
    {
        for (const PunteroElemento& e : controlador.pantalla().elementos())
            if (e->id() == u"T"_s)
                return static_cast<const ElementoTexto&>(*e);
        throw std::logic_error("sin texto");
    }
    Propiedades::EditorValoresTexto* editor() const
    {
        return panel->findChild<Propiedades::EditorValoresTexto*>();
    }

    EditorDiagramaController controlador;
    PanelPropiedades* panel;
    QPushButton* nuevo;
    QList<ReferenciaParametro> siguientes;
    std::optional<QCoro::Task<>> tarea;
};

class CalculadoRecorrido : public VentanaRecorrido
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(abrirVentana([this] { return pantalla = new PantallaEditorPrueba; },
                                             u"Valores calculados"_s, QSize(1280, 900)));
    }

    // Lo de dentro del panel, llevado antes a la vista.
    void clic(QWidget* w)
    {
        ASSERT_TRUE(w && w->isVisible()) << "no se ve";
        if (auto* area = pantalla->panel->findChild<QScrollArea*>();
            area && area->widget()->isAncestorOf(w)) {
            area->ensureWidgetVisible(w, 0, 80);
            avanzar(48ms);
        }
        VentanaRecorrido::clic(w);
    }

    PantallaEditorPrueba* pantalla = nullptr;
};

TEST_F(CalculadoRecorrido, UnValorDelEquipoUnCalculadoNuevoYSusDecimalesEnElTexto)
{
    Propiedades::EditorValoresTexto* editor = pantalla->editor();
    ASSERT_TRUE(editor);

    // Un valor del equipo: el hueco al final del texto y su fila.
    pantalla->siguientes = {impulsion};
    clic(editor->insertar());
    avanzar(300ms);
    EXPECT_EQ(pantalla->texto().texto(), u"Impulsión {V1}"_s);
    editor = pantalla->editor();
    ASSERT_EQ(editor->filas().size(), 1);
    EXPECT_TRUE(editor->filas()[0]->enTexto());
    comprobarFotograma(u"un_valor"_s);

    // Un calculado nuevo: nombre, dos variables y la fórmula tecleada, con su resultado de prueba.
    pantalla->siguientes = {impulsion, retorno};
    clic(pantalla->nuevo);
    avanzar(400ms);
    ASSERT_TRUE(dialogo());
    auto* d = dialogo()->findChild<DialogoCalculado*>();
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->campoNombre()->hasFocus());
    teclear(u"Salto"_s);
    clic(d->botonAnadir());
    avanzar(200ms);
    clic(d->botonAnadir());
    avanzar(200ms);
    ASSERT_EQ(d->entradas().size(), 2);
    // La primera variable escribió la fórmula; se teclea entera de nuevo.
    clic(d->campoFormula());
    d->campoFormula()->selectAll();
    teclear(u"A - B"_s);
    clic(d->campoUnidad());
    teclear(u"K"_s);
    avanzar(300ms);
    EXPECT_EQ(d->lineaResultado()->linea().texto, u"= 7.25 K"_s);
    EXPECT_TRUE(d->botonGuardar()->isEnabled());
    comprobarFotograma(u"dialogo"_s);
    captura(u"dialogo"_s);
    clic(d->botonGuardar());
    avanzar(400ms);
    EXPECT_FALSE(dialogo());
    ASSERT_EQ(pantalla->controlador.diagrama()->calculados().size(), 1);
    const ParametroCalculado salto = pantalla->controlador.diagrama()->calculados().first();
    EXPECT_EQ(salto.nombre(), u"Salto"_s);
    EXPECT_EQ(salto.expresion(), u"A - B"_s);

    // El calculado en el texto, elegido en "¿De dónde sale el valor?".
    clic(pantalla->editor()->insertar());
    avanzar(400ms);
    ASSERT_TRUE(dialogo());
    TarjetaOrigenValor* tarjetaSalto = nullptr;
    for (TarjetaOrigenValor* t : dialogo()->findChildren<TarjetaOrigenValor*>())
        if (t->titulo() == u"Salto"_s)
            tarjetaSalto = t;
    ASSERT_TRUE(tarjetaSalto);
    comprobarFotograma(u"origen"_s);
    clic(tarjetaSalto);
    avanzar(400ms);
    EXPECT_FALSE(dialogo());
    EXPECT_EQ(pantalla->texto().texto(), u"Impulsión {V1} {V2}"_s);
    ASSERT_EQ(pantalla->texto().valores().size(), 2);
    EXPECT_EQ(pantalla->texto().valores()[1].fuente(), salto.referencia());

    // "1 dec." en el calculado, con la lista del desplegable.
    editor = pantalla->editor();
    ASSERT_EQ(editor->filas().size(), 2);
    EXPECT_EQ(editor->filas()[1]->nombre()->toolTip(), QString());
    DesplegableEditor* decimales = editor->filas()[1]->decimales();
    clic(decimales);
    avanzar(300ms);
    ASSERT_TRUE(decimales->abierto());
    QWidget* lista = decimales->lista();
    ASSERT_TRUE(lista);
    const QPoint fila = lista->mapTo(ventana(), decimales->rectFila(2).center());
    QTest::mouseMove(ventana()->windowHandle(), fila);
    avanzar(48ms);
    QTest::mouseClick(ventana()->windowHandle(), Qt::LeftButton, Qt::NoModifier, fila);
    avanzar(300ms);
    EXPECT_EQ(pantalla->texto().valores()[1].decimales(), std::optional<int>(1));

    // Fuera el primero: su hueco sale del texto; el segundo conserva su clave.
    clic(pantalla->editor()->filas()[0]->quitar());
    avanzar(300ms);
    EXPECT_EQ(pantalla->texto().texto(), u"Impulsión {V2}"_s);
    ASSERT_EQ(pantalla->texto().valores().size(), 1);
    EXPECT_EQ(pantalla->texto().valores()[0].clave(), u"V2"_s);
    comprobarFotograma(u"final"_s);
    captura(u"final"_s);
}

} // namespace CalculadoRecorridoTest
