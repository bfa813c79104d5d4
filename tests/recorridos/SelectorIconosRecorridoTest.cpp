// El selector de iconos en manos de una persona, sobre una pantalla de editor de prueba (la sección del
// icono aún no existe): una fila "Icono" con el icono que tiene, que abre el selector y aplica lo elegido.
// Ancho, con la barra y las secciones de "Todos"; una búsqueda; el puntero sobre una tarjeta y un clic en
// una ficha de estado del pie; Intro elige. Estrecho, con las fichas de grupos: un grupo y un clic en una
// tarjeta; y un clic fuera que cierra sin tocar nada. Bajo el Xvfb de las pruebas, con las animaciones
// puestas, el ratón y el teclado de verdad y la comprobación de que lo que enseña la ventana es lo que pinta
// de nuevo el mismo estado.

#include "VentanaRecorrido.h"

#include "Editor/Iconos/SelectorIconos.h"
#include "Editor/Iconos/TarjetasIconos.h"
#include "Editor/Insertar/SeccionesInsertar.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <QCoroTask>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace SelectorIconosRecorridoTest {

// La fila de la sección del icono: el id que tiene y un botón que abre el selector con él.
class PantallaEditorPrueba final : public QWidget
{
public:
    PantallaEditorPrueba()
    {
        setAutoFillBackground(true);
        auto* capa = new QVBoxLayout(this);
        capa->setContentsMargins(24, 24, 24, 24);
        auto* fila = new QHBoxLayout;
        fila->addWidget(new QLabel(u"Icono"_s));
        etiqueta = new QLabel(icono);
        fila->addWidget(etiqueta, 1);
        boton = new QPushButton(u"Cambiar icono"_s);
        fila->addWidget(boton);
        capa->addLayout(fila);
        capa->addStretch(1);
        QObject::connect(boton, &QPushButton::clicked, this, [this] { tarea = abrir(); });
    }

    QCoro::Task<> abrir()
    {
        QPointer<PantallaEditorPrueba> viva(this);
        const std::optional<QString> elegido = co_await elegirIcono(this, icono);
        if (!viva)
            co_return;
        ++respuestas;
        if (elegido) {
            icono = *elegido;
            etiqueta->setText(icono);
        }
    }

    QString icono = u"valvula"_s;
    int respuestas = 0;
    QLabel* etiqueta;
    QPushButton* boton;
    std::optional<QCoro::Task<>> tarea;
};

class SelectorIconosRecorrido : public VentanaRecorrido
{
protected:
    void SetUp() override
    {
        SelectorIconos::olvidarRecientes();
        ASSERT_NO_FATAL_FAILURE(abrirVentana([this] { return pantalla = new PantallaEditorPrueba; },
                                             u"Selector de iconos"_s, QSize(1280, 860)));
    }

    void TearDown() override
    {
        VentanaRecorrido::TearDown();
        SelectorIconos::olvidarRecientes();
    }

    PanelSelectorIconos* panel() const
    {
        Ruta* r = ventana()->rutaSuperior();
        return r && r->esModal() && r->pagina() ? r->pagina()->findChild<PanelSelectorIconos*>() : nullptr;
    }
    // Una tarjeta a la vista (el área se desplaza hasta ella) y su centro en la cuadrícula.
    QPoint tarjeta(PanelSelectorIconos* p, int i)
    {
        const QRect caja = p->cuadricula()->tarjetas()[static_cast<std::size_t>(i)]->caja().toAlignedRect();
        p->areaCuadricula()->ensureVisible(caja.center().x(), caja.center().y(), 0, caja.height());
        avanzar(32ms);
        return caja.center();
    }

    PantallaEditorPrueba* pantalla = nullptr;
};

TEST_F(SelectorIconosRecorrido, AnchoBuscarEstadoIntroYEstrechoConFichas)
{
    // Ancho: la barra, "Todos" con sus secciones y la actual resaltada y marcada.
    clic(pantalla->boton);
    avanzar(600ms);
    PanelSelectorIconos* p = panel();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->geometry(), QRect(200, 76, 880, 600));
    EXPECT_TRUE(p->lateral()->isVisible());
    EXPECT_FALSE(p->fichas()->isVisible());
    EXPECT_EQ(p->cuadricula()->titulos().size(), 4);
    EXPECT_TRUE(p->busqueda()->hasFocus());
    ASSERT_GE(p->resaltado(), 0);
    EXPECT_EQ(p->visibles()[p->resaltado()]->id(), u"valvula"_s);
    EXPECT_TRUE(p->cuadricula()->tarjetas()[static_cast<std::size_t>(p->resaltado())]->actual());
    comprobarFotograma(u"ancho"_s);
    captura(u"ancho"_s);

    // Una búsqueda con resultados, sin secciones y sin grupo marcado.
    teclear(u"marcha"_s);
    avanzar(600ms);
    ASSERT_GE(p->visibles().size(), 2);
    EXPECT_TRUE(p->cuadricula()->titulos().isEmpty());
    EXPECT_FALSE(p->lateral()->item(SelectorIconos::grupoTodos)->actual());
    EXPECT_EQ(p->resaltado(), 0);
    comprobarFotograma(u"busqueda"_s);
    captura(u"busqueda"_s);

    // El puntero sobre la segunda tarjeta la resalta; en el pie, un clic en su segunda ficha la deja ahí.
    mover(p->cuadricula(), tarjeta(p, 1));
    avanzar(300ms);
    EXPECT_EQ(p->resaltado(), 1);
    EstadosIcono* estados = p->estados();
    ASSERT_TRUE(estados);
    EXPECT_EQ(estados->icono(), p->visibles()[1]);
    ASSERT_GE(estados->fichas().size(), 2);
    const QPoint ficha = (estados->fichas()[1].center() + QPointF(18, 0)).toPoint();
    clic(p->pie(), ficha);
    EXPECT_EQ(estados->indice(), 1);
    EXPECT_FALSE(estados->ciclando());
    avanzar(2000ms);
    EXPECT_EQ(estados->indice(), 1);
    comprobarFotograma(u"estado"_s);
    captura(u"estado"_s);

    // Intro elige la resaltada: la fila la enseña y queda entre los recientes.
    const QString elegido = p->visibles()[1]->id();
    tecla(Qt::Key_Return);
    avanzar(400ms);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(pantalla->respuestas, 1);
    EXPECT_EQ(pantalla->icono, elegido);
    EXPECT_EQ(SelectorIconos::_recientes(), QStringList{elegido});
    comprobarFotograma(u"elegido"_s);

    // Estrecho: las fichas de grupos (con "Recientes"); la de "Salas" y un clic en su tercera tarjeta.
    ventana()->resize(560, 760);
    avanzar(200ms);
    clic(pantalla->boton);
    avanzar(600ms);
    p = panel();
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->lateral()->isVisible());
    EXPECT_TRUE(p->fichas()->isVisible());
    EXPECT_EQ(p->columnas(), 3);
    EXPECT_FALSE(p->fichas()->cajaFicha(SelectorIconos::grupoRecientes).isEmpty());
    comprobarFotograma(u"estrecho"_s);
    captura(u"estrecho"_s);
    clic(p->fichas()->contenido(), p->fichas()->cajaFicha(u"Salas"_s).center());
    avanzar(600ms);
    EXPECT_EQ(p->grupo(), u"Salas"_s);
    ASSERT_GE(p->visibles().size(), 3);
    // El clic en una ficha deja el foco en el campo: las flechas siguen moviendo el resaltado.
    EXPECT_TRUE(p->busqueda()->hasFocus());
    tecla(Qt::Key_Right);
    EXPECT_EQ(p->resaltado(), 1);
    comprobarFotograma(u"salas"_s);
    captura(u"salas"_s);
    const QString sala = p->visibles()[2]->id();
    clic(p->cuadricula(), tarjeta(p, 2));
    avanzar(400ms);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(pantalla->icono, sala);
    EXPECT_EQ(SelectorIconos::_recientes(), (QStringList{sala, elegido}));

    // Un clic fuera cierra sin tocar el icono ni los recientes.
    clic(pantalla->boton);
    avanzar(600ms);
    ASSERT_TRUE(panel());
    QTest::mouseClick(ventana()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(8, ventana()->height() - 8));
    avanzar(400ms);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(pantalla->respuestas, 3);
    EXPECT_EQ(pantalla->icono, sala);
    EXPECT_EQ(SelectorIconos::_recientes(), (QStringList{sala, elegido}));
    comprobarFotograma(u"cerrado"_s);
}

} // namespace SelectorIconosRecorridoTest
