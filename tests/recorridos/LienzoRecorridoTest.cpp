// El lienzo del editor en manos de una persona, en una ventana de prueba (la página del editor aún no
// existe) sobre la pantalla de muestra: elegir una tarjeta y sumar otras con Ctrl, una banda de selección
// desde el fondo, arrastrar una tarjeta hasta que el imán enseña sus guías y agrandar otra por su esquina
// con la etiqueta de tamaño. Bajo el Xvfb de las pruebas, con las animaciones puestas, el ratón de verdad
// y la comprobación de que lo que enseña la ventana es lo que pinta de nuevo el mismo estado.

#include "Fotogramas.h"
#include "PantallaEdicion.h"
#include "RelojFalso.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Lienzo/LienzoEditor.h"
#include "Plataforma/Fuentes/Fuentes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace LienzoRecorridoTest {

class LienzoRecorrido : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Fotogramas::prepararVentanaDePrueba());
        _reloj = std::make_unique<RelojFalso>(QDateTime::currentDateTimeUtc());
        controller = std::make_unique<EditorDiagramaController>(PantallaEdicion::documento());
        _ventana = std::make_unique<QWidget>();
        _ventana->setWindowTitle(u"Lienzo del editor"_s);
        lienzo = new LienzoEditor(controller.get(), _ventana.get());
        lienzo->setGeometry(0, 0, 1280, 720);
        _ventana->setGeometry(QRect(QPoint(10, 10), QSize(1280, 720)));
        _ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_ventana.get()));
        _ventana->activateWindow();
        (void)QTest::qWaitForWindowActive(_ventana.get(), 2000);
        avanzar(600ms);
    }

    void TearDown() override
    {
        if (HasFailure())
            captura(u"fallo"_s);
        _ventana.reset();
        controller.reset();
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    void avanzar(std::chrono::milliseconds ms)
    {
        for (auto hecho = 0ms; hecho < ms; hecho += 16ms) {
            _reloj->saltar(16ms);
            QCoreApplication::processEvents();
        }
    }

    // Del punto de la pantalla del diagrama al de la ventana.
    QPoint en(QPointF p) const
    {
        ContenidoLienzo* c = lienzo->contenido();
        return c->mapTo(_ventana.get(), (c->hoja().topLeft() + p * c->escala()).toPoint());
    }
    QWindow* ventana() const { return _ventana->windowHandle(); }
    Marco marco(const QString& id) const
    {
        for (const PunteroElemento& e : controller->pantalla().elementos())
            if (e->id() == id)
                return e->marco();
        return {};
    }

    void clic(QPointF p, Qt::KeyboardModifiers m = {})
    {
        QTest::mouseMove(ventana(), en(p));
        avanzar(48ms);
        QTest::mouseClick(ventana(), Qt::LeftButton, m, en(p));
        avanzar(48ms);
    }
    // Pulsa en `desde` y lleva el puntero hasta `hasta` en pasos, fotograma a fotograma, sin soltar.
    void llevar(QPointF desde, QPointF hasta, Qt::KeyboardModifiers m = {})
    {
        QTest::mouseMove(ventana(), en(desde));
        avanzar(48ms);
        QTest::mousePress(ventana(), Qt::LeftButton, m, en(desde));
        avanzar(32ms);
        for (int i = 1; i <= 12; ++i) {
            QTest::mouseMove(ventana(), en(desde + (hasta - desde) * i / 12));
            avanzar(16ms);
        }
        avanzar(200ms);
    }
    void soltar(QPointF p, Qt::KeyboardModifiers m = {})
    {
        QTest::mouseRelease(ventana(), Qt::LeftButton, m, en(p));
        avanzar(300ms);
    }

    void comprobarFotograma(const QString& nombre) { Fotogramas::comprobarVentana(_ventana.get(), nombre); }
    void captura(const QString& nombre) { Fotogramas::capturaVentana(_ventana.get(), nombre); }

    std::unique_ptr<EditorDiagramaController> controller;
    LienzoEditor* lienzo = nullptr;

private:
    std::unique_ptr<RelojFalso> _reloj;
    std::unique_ptr<QWidget> _ventana;
};

TEST_F(LienzoRecorrido, ElegirBandaArrastrarConGuiasYAgrandar)
{
    // Una tarjeta con un clic y otras dos con Ctrl: la selección múltiple con su contorno.
    clic(marco(u"tj0"_s).rect().center());
    EXPECT_EQ(controller->idsSeleccionados(), QStringList{u"tj0"_s});
    clic(marco(u"tj1"_s).rect().center(), Qt::ControlModifier);
    clic(marco(u"tj2"_s).rect().center(), Qt::ControlModifier);
    QStringList ids = controller->idsSeleccionados();
    ids.sort();
    EXPECT_EQ(ids, (QStringList{u"tj0"_s, u"tj1"_s, u"tj2"_s}));
    comprobarFotograma(u"seleccion"_s);
    captura(u"seleccion"_s);

    // La banda desde el fondo (el hueco entre las dos gráficas): la selección la sigue.
    llevar({1545, 150}, {900, 600});
    ASSERT_TRUE(lienzo->contenido()->banda());
    EXPECT_GT(controller->idsSeleccionados().size(), 10);
    comprobarFotograma(u"banda"_s);
    captura(u"banda"_s);
    soltar({900, 600});
    EXPECT_FALSE(lienzo->contenido()->banda());

    // Una tarjeta llevada hasta alinearse con otra: el imán enseña sus guías; al soltar se queda allí.
    const Marco antes = marco(u"tj3"_s);
    const QPointF desde = antes.rect().center();
    const QPointF hasta = desde + QPointF(marco(u"tj0"_s).x() - antes.x() + 3, 60);
    clic(desde);
    llevar(desde, hasta);
    EXPECT_FALSE(controller->arrastre().guias().isEmpty());
    comprobarFotograma(u"guias"_s);
    captura(u"guias"_s);
    soltar(hasta);
    EXPECT_TRUE(controller->arrastre().guias().isEmpty());
    EXPECT_NE(marco(u"tj3"_s).x(), antes.x());
    comprobarFotograma(u"soltada"_s);

    // Otra agrandada por su esquina de abajo a la derecha, sin imán: la etiqueta de tamaño mientras dura.
    const Marco pequena = marco(u"tj5"_s);
    clic(pequena.rect().center());
    const QPointF esquina = pequena.rect().bottomRight();
    llevar(esquina, esquina + QPointF(90, 40), Qt::AltModifier);
    EXPECT_TRUE(lienzo->contenido()->redimensionando());
    comprobarFotograma(u"tamano"_s);
    captura(u"tamano"_s);
    soltar(esquina + QPointF(90, 40), Qt::AltModifier);
    EXPECT_FALSE(lienzo->contenido()->redimensionando());
    EXPECT_GT(marco(u"tj5"_s).ancho(), pequena.ancho() + 60);
    EXPECT_GT(marco(u"tj5"_s).alto(), pequena.alto() + 20);
    comprobarFotograma(u"agrandada"_s);
}

} // namespace LienzoRecorridoTest
