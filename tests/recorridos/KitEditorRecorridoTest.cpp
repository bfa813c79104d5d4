// El kit de diálogos del editor en manos de una persona, en una ventana de prueba pequeña (el kit aún no
// es una pantalla propia): un panel como los del editor con una confirmación, un formulario con campo y
// desplegable, dos desplegables (uno arriba, otro al pie) y un menú contextual con una entrada
// peligrosa. Bajo el Xvfb de las pruebas, con las animaciones puestas, el ratón y el teclado de verdad y
// la comprobación de que lo que enseña la ventana es lo que pinta de nuevo el mismo estado.

#include "Fotogramas.h"
#include "RelojFalso.h"

#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Dialogos/MenuEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <QCoroTask>

#include <iostream>
#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace KitEditorRecorridoTest {

// Un panel del editor de prueba: lo que pasa queda en `registro`.
class PanelEditor final : public QWidget
{
public:
    PanelEditor()
    {
        setAutoFillBackground(true);
        QPalette paleta = palette();
        paleta.setColor(QPalette::Window, QColor::fromRgba(Tokens::fondoGestor));
        setPalette(paleta);
        temaMenusEditor(this);
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this, [this](QPoint p) { abrirMenu(p); });

        borrar = new BotonDialogoPrincipal(
            u"Borrar pantalla"_s, [this] { confirmar(); }, Iconos::borrar, this);
        renombrar = new BotonDialogoSecundario(
            u"Renombrar"_s, [this] { formulario(); }, this);
        arriba = new DesplegableEditor(std::optional<QString>(u"fundido"_s), transiciones(),
                                       std::function<void(QString)>([this](QString v) {
                                           registro << u"arriba:"_s + v;
                                           arriba->setValor(std::optional<QString>(v));
                                       }),
                                       u"Elegir…"_s, 220, this);
        abajo = new DesplegableEditor(
            std::optional<QString>(), transiciones(),
            std::function<void(QString)>([this](QString v) { registro << u"abajo:"_s + v; }),
            u"Sin transición"_s, std::nullopt, this);
    }

    static QList<OpcionDesplegable<QString>> transiciones()
    {
        return {{u"ninguna"_s, u"Ninguna"_s, Iconos::cerrar},
                {u"fundido"_s, u"Fundido"_s, Iconos::ojoTachado},
                {u"izquierda"_s, u"Deslizar a la izquierda"_s, Iconos::flechaAtras},
                {u"derecha"_s, u"Deslizar a la derecha"_s, Iconos::flechaAdelante},
                {u"arriba"_s, u"Subir"_s, Iconos::expandir},
                {u"zoom"_s, u"Acercar"_s, Iconos::centrarVista}};
    }

    BotonDialogoPrincipal* borrar;
    BotonDialogoSecundario* renombrar;
    DesplegableEditor* arriba;
    DesplegableEditor* abajo;
    QPointer<QMenu> menu;
    QPointer<QLineEdit> campoNombre;
    QStringList registro;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        borrar->setGeometry(QRect(QPoint(24, 24), borrar->sizeHint()));
        renombrar->setGeometry(QRect(QPoint(borrar->geometry().right() + 12, 24), renombrar->sizeHint()));
        arriba->move(24, 96);
        // Al pie, a 40 px del borde: la lista de seis filas no cabe debajo.
        abajo->setGeometry(24, height() - 40 - DesplegableEditor::altoCampo, std::min(300, width() - 48),
                           DesplegableEditor::altoCampo);
    }

private:
    void confirmar()
    {
        QCoro::connect(
            mostrarDialogoEditor<bool>(
                this,
                [](ContextoDialogoEditor d) {
                    return new MarcoDialogoEditor(
                        {.icono = Iconos::borrar,
                         .titulo = u"¿Borrar la pantalla «Sala de máquinas»?"_s,
                         .subtitulo = std::nullopt,
                         .contenido = cuerpo(u"Se borran sus 42 elementos. "
                                             u"Puedes recuperarla desde el "
                                             u"historial de versiones."_s),
                         .acciones = {new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(false); }),
                                      new BotonDialogoPrincipal(
                                          u"Borrar"_s, [d] { d.cerrar(true); }, Iconos::borrar)},
                         .anchoMaximo = 380,
                         .peligro = true});
                }),
            this, [this](std::optional<bool> r) {
                registro << (r ? (*r ? u"confirmar:sí"_s : u"confirmar:no"_s) : u"confirmar:nada"_s);
            });
    }

    void formulario()
    {
        QPointer<PanelEditor> yo(this);
        QCoro::connect(
            mostrarDialogoEditor<QString>(
                this,
                [yo](ContextoDialogoEditor d) -> QWidget* {
                    auto* campo = new QLineEdit;
                    if (yo)
                        yo->campoNombre = campo;
                    auto* cuerpo = new QWidget;
                    auto* capa = new QVBoxLayout(cuerpo);
                    capa->setContentsMargins(0, 0, 0, 0);
                    capa->setSpacing(12);
                    capa->addWidget(decoracionCampoEditor(campo, u"Nombre"_s, u"Sala de máquinas"_s));
                    capa->addWidget(new DesplegableEditor(std::optional<QString>(u"fundido"_s),
                                                          transiciones(),
                                                          std::function<void(QString)>([](QString) {})));
                    return new MarcoDialogoEditor(
                        {.icono = Iconos::editar,
                         .titulo = u"Renombrar pantalla"_s,
                         .subtitulo = u"Sala de máquinas · pantalla 2"_s,
                         .contenido = cuerpo,
                         .acciones = {new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); }),
                                      new BotonDialogoPrincipal(
                                          u"Guardar"_s, [d, campo] { d.cerrar(campo->text()); },
                                          Iconos::check)},
                         .anchoMaximo = 420});
                }),
            this, [this](std::optional<QString> r) { registro << u"nombre:"_s + r.value_or(u"—"_s); });
    }

    static QLabel* cuerpo(const QString& texto)
    {
        auto* l = new QLabel(texto);
        l->setWordWrap(true);
        l->setFont(Tokens::fuente(14));
        return l;
    }

    void abrirMenu(QPoint punto)
    {
        menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(itemMenuEditor(u"renombrar"_s, Iconos::editar, u"Renombrar"_s, false, menu));
        menu->addAction(
            itemMenuEditor(u"plantilla"_s, Iconos::anadir, u"Guardar como plantilla"_s, false, menu));
        menu->addAction(itemMenuEditor(u"duplicar"_s, Iconos::compartir, u"Duplicar"_s, false, menu));
        menu->addSeparator();
        menu->addAction(itemMenuEditor(u"eliminar"_s, Iconos::borrar, u"Eliminar"_s, true, menu));
        connect(menu, &QMenu::triggered, this,
                [this](QAction* a) { registro << u"menu:"_s + a->data().toString(); });
        menu->popup(mapToGlobal(punto));
    }
};

class KitEditor : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Fotogramas::prepararVentanaDePrueba());
        _reloj = std::make_unique<RelojFalso>(QDateTime::currentDateTimeUtc());
        _ventana = std::make_unique<Navegador>();
        _ventana->setWindowTitle(u"Kit del editor"_s);
        _ventana->empujar(panel = new PanelEditor);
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
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    Navegador* ventana() const { return _ventana.get(); }

    void cambiarTamano(QSize tamano)
    {
        _ventana->resize(tamano);
        QElapsedTimer t;
        t.start();
        while (_ventana->size() != tamano && t.elapsed() < 5000)
            avanzar(16ms);
        ASSERT_EQ(_ventana->size(), tamano);
        avanzar(600ms);
    }

    // Fotograma a fotograma, con el reloj del proyecto.
    void avanzar(std::chrono::milliseconds ms)
    {
        for (auto hecho = 0ms; hecho < ms; hecho += 16ms) {
            _reloj->saltar(16ms);
            QCoreApplication::processEvents();
        }
    }

    // Mueve el puntero y pulsa sobre el widget (en su centro o en `punto`), comprobando que es él lo que
    // está bajo el puntero.
    void clic(QWidget* w, QPoint punto = QPoint(-1, -1), Qt::MouseButton boton = Qt::LeftButton)
    {
        ASSERT_TRUE(w && w->isVisible()) << "no se ve";
        if (punto.x() < 0)
            punto = w->rect().center();
        QWidget* v = w->window();
        const QPoint enVentana = w->mapTo(v, punto);
        QWidget* bajo = v->childAt(enVentana);
        ASSERT_TRUE(v == w || bajo == w || (bajo && w->isAncestorOf(bajo)))
            << "bajo el puntero está " << (bajo ? bajo->metaObject()->className() : "nada");
        QTest::mouseMove(v->windowHandle(), enVentana);
        avanzar(48ms);
        QTest::mouseClick(v->windowHandle(), boton, Qt::NoModifier, enVentana);
        avanzar(48ms);
    }

    QWidget* dialogo() const
    {
        Ruta* r = _ventana->rutaSuperior();
        return r && r->esModal() ? r->pagina() : nullptr;
    }
    template <typename T = QWidget> T* enDialogo(const QString& texto) const
    {
        if (!dialogo())
            return nullptr;
        for (T* w : dialogo()->findChildren<T*>())
            if (w->isVisible() && w->accessibleName() == texto)
                return w;
        return nullptr;
    }

    // Lo que enseña la ventana (o `w`) contra un pintado nuevo de sus widgets.
    void comprobarFotograma(const QString& nombre, QWidget* w = nullptr)
    {
        Fotogramas::comprobarVentana(w ? w : _ventana.get(), nombre);
    }

    // La pantalla entera de Xvfb (con los menús, que son ventanas propias), recortada a la ventana.
    void captura(const QString& nombre) { Fotogramas::capturaVentana(_ventana.get(), nombre); }

    PanelEditor* panel = nullptr;

private:
    std::unique_ptr<RelojFalso> _reloj;
    std::unique_ptr<Navegador> _ventana;
};

class Dialogos : public KitEditor, public testing::WithParamInterface<QSize>
{
};

// Una confirmación y un formulario, en una ventana de portátil y en una estrecha.
TEST_P(Dialogos, ConfirmacionYFormulario)
{
    const QSize tamano = GetParam();
    ASSERT_NO_FATAL_FAILURE(cambiarTamano(tamano));

    // Confirmación: "Cancelar" responde que no.
    clic(panel->borrar);
    avanzar(100ms);
    ASSERT_TRUE(dialogo());
    avanzar(300ms);
    EXPECT_EQ(dialogo()->width(), std::min(380, tamano.width() - 48));
    EXPECT_EQ(dialogo()->geometry().center().x(), ventana()->rect().center().x());
    comprobarFotograma(u"confirmacion"_s);
    captura(u"confirmacion"_s);
    clic(enDialogo(u"Cancelar"_s));
    avanzar(400ms);
    EXPECT_FALSE(dialogo());
    // Otra vez, y un clic fuera de la tarjeta: sin valor.
    clic(panel->borrar);
    avanzar(400ms);
    ASSERT_TRUE(dialogo());
    clic(ventana(), QPoint(8, ventana()->height() - 8));
    avanzar(400ms);
    EXPECT_FALSE(dialogo());
    // Y "Borrar": que sí.
    clic(panel->borrar);
    avanzar(400ms);
    clic(enDialogo(u"Borrar"_s));
    avanzar(400ms);
    EXPECT_EQ(panel->registro, (QStringList{u"confirmar:no"_s, u"confirmar:nada"_s, u"confirmar:sí"_s}));

    // Formulario: se escribe el nombre, se mira el desplegable de dentro y se guarda.
    clic(panel->renombrar);
    avanzar(400ms);
    ASSERT_TRUE(dialogo());
    ASSERT_TRUE(panel->campoNombre);
    EXPECT_EQ(dialogo()->width(), std::min(420, tamano.width() - 48));
    clic(panel->campoNombre);
    QTest::keyClicks(panel->campoNombre, u"Sala de calderas"_s);
    avanzar(300ms);
    comprobarFotograma(u"formulario"_s);
    captura(u"formulario"_s);
    auto* desplegable = dialogo()->findChild<DesplegableEditor*>();
    ASSERT_TRUE(desplegable);
    clic(desplegable);
    avanzar(300ms);
    ASSERT_TRUE(desplegable->abierto());
    comprobarFotograma(u"formulario_desplegable"_s);
    captura(u"formulario_desplegable"_s);
    // Un clic en el campo de nuevo cierra la lista sin elegir y sin cerrar el diálogo.
    clic(panel->campoNombre);
    avanzar(300ms);
    EXPECT_FALSE(desplegable->abierto());
    ASSERT_TRUE(dialogo());
    clic(enDialogo(u"Guardar"_s));
    avanzar(400ms);
    EXPECT_FALSE(dialogo());
    EXPECT_EQ(panel->registro.last(), u"nombre:Sala de calderas"_s);
    comprobarFotograma(u"cerrado"_s);
}

INSTANTIATE_TEST_SUITE_P(KitEditor, Dialogos, testing::Values(QSize(1280, 720), QSize(400, 720)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return info.param.width() >= 700 ? std::string("Portatil")
                                                              : std::string("Estrecha");
                         });

// Un desplegable abre su lista hacia abajo y el del pie hacia arriba; se elige con el ratón.
TEST_F(KitEditor, DesplegablesAbajoYArriba)
{
    DesplegableEditor* arriba = panel->arriba;
    clic(arriba);
    avanzar(300ms);
    ASSERT_TRUE(arriba->abierto());
    EXPECT_FALSE(arriba->abreHaciaArriba());
    EXPECT_EQ(arriba->lista()->geometry().top(), arriba->geometry().bottom() + 1 + 6);
    comprobarFotograma(u"abajo"_s);
    captura(u"abajo"_s);
    // "Deslizar a la derecha": avisa y el panel le pone el valor nuevo.
    clic(arriba->lista(), arriba->rectFila(3).center());
    avanzar(300ms);
    EXPECT_FALSE(arriba->abierto());
    EXPECT_EQ(arriba->textoMostrado(), u"Deslizar a la derecha"_s);

    DesplegableEditor* abajo = panel->abajo;
    EXPECT_EQ(abajo->textoMostrado(), u"Sin transición"_s);
    clic(abajo);
    avanzar(300ms);
    ASSERT_TRUE(abajo->abierto());
    EXPECT_TRUE(abajo->abreHaciaArriba());
    EXPECT_EQ(abajo->lista()->geometry().bottom() + 1, abajo->geometry().top() - 6);
    comprobarFotograma(u"arriba"_s);
    captura(u"arriba"_s);
    // Un clic fuera la cierra sin elegir.
    clic(panel, QPoint(panel->width() - 40, 200));
    avanzar(300ms);
    EXPECT_FALSE(abajo->abierto());
    EXPECT_EQ(panel->registro, QStringList{u"arriba:derecha"_s});
    comprobarFotograma(u"cerrados"_s);
}

// El menú contextual del panel, con el tema del editor y "Eliminar" en el acento.
TEST_F(KitEditor, MenuContextualConEntradaPeligrosa)
{
    clic(panel, QPoint(600, 300), Qt::RightButton);
    avanzar(300ms);
    ASSERT_TRUE(panel->menu && panel->menu->isVisible());
    QMenu* menu = panel->menu;
    EXPECT_TRUE(tieneTemaMenuEditor(menu));
    // La superficie (dentro del margen de su sombra) empieza donde se pidió el menú.
    const QRect primera = menu->actionGeometry(menu->actions().first());
    EXPECT_EQ(menu->mapToGlobal(primera.topLeft()) - QPoint(6, 6), panel->mapToGlobal(QPoint(600, 300)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    avanzar(100ms);
    comprobarFotograma(u"menu"_s, menu);
    captura(u"menu"_s);
    QAction* eliminar = menu->actions().last();
    ASSERT_EQ(eliminar->text(), u"Eliminar"_s);
    EXPECT_EQ(menu->actionGeometry(eliminar).height(), 38);
    const QPoint punto = menu->actionGeometry(eliminar).center();
    QTest::mouseMove(menu->windowHandle(), punto);
    avanzar(100ms);
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, punto);
    avanzar(200ms);
    EXPECT_EQ(panel->registro, QStringList{u"menu:eliminar"_s});
    EXPECT_FALSE(panel->menu && panel->menu->isVisible());
}

} // namespace KitEditorRecorridoTest
