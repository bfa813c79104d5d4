// El menú de insertar en manos de una persona, sobre una ventana de prueba que hace de página del editor
// (la página aún no existe): una barra con el botón "Insertar" y un lienzo que tiene el foco y abre el menú
// con "/", como hará el editor. Bajo el Xvfb de las pruebas, con las animaciones puestas, el ratón y el
// teclado de verdad, sin avisos de Qt inesperados y con la comprobación de que lo que enseña la ventana es
// lo que pinta de nuevo el mismo estado.

#include "Fotogramas.h"
#include "HerramientasEditorPrueba.h"
#include "RelojFalso.h"

#include "Editor/Insertar/BotonInsertar.h"
#include "Editor/Insertar/CuadriculaInsertar.h"
#include "Editor/Insertar/PanelInsertar.h"
#include "Editor/Insertar/PiezasInsertar.h"
#include "Editor/Insertar/SeccionesInsertar.h"
#include "Kit/Tokens.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace MenuInsertarRecorridoTest {

// El lienzo de la página de prueba: gris como un diagrama, con unas cajas para que se vea el desenfoque;
// "/" abre el menú de insertar.
class Lienzo final : public QWidget
{
public:
    std::function<void()> alBarra;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(Tokens::fondoGestor));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 6; ++i) {
            p.setBrush(QColor::fromRgba(i % 2 ? Tokens::blanco : Tokens::rojoMarcaSuave));
            p.drawRoundedRect(QRectF(60 + i * 190, 80 + (i % 3) * 140, 160, 110), 12, 12);
        }
        p.setPen(QColor::fromRgba(Tokens::textoPrincipal));
        p.setFont(Tokens::fuente(22, 700));
        p.drawText(QRectF(60, 24, 600, 40), Qt::AlignLeft | Qt::AlignVCenter, u"Sala de máquinas"_s);
    }
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->text() == u"/"_s && alBarra) {
            alBarra();
            return;
        }
        QWidget::keyPressEvent(evento);
    }
};

class PaginaEditor final : public QWidget
{
public:
    explicit PaginaEditor(std::shared_ptr<QStringList> elegidas)
    {
        setAutoFillBackground(true);
        QPalette paleta = palette();
        paleta.setColor(QPalette::Window, QColor::fromRgba(Tokens::blanco));
        setPalette(paleta);
        boton = new BotonInsertar(HerramientasEditorPrueba::lista(std::move(elegidas)), false, this);
        lienzo = new Lienzo;
        lienzo->setParent(this);
        lienzo->setObjectName(u"lienzo"_s);
        lienzo->setFocusPolicy(Qt::StrongFocus);
        lienzo->alBarra = [this] { boton->abrir(); };
    }

    BotonInsertar* boton;
    Lienzo* lienzo;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        boton->setGeometry(QRect(QPoint(16, 11), boton->sizeHint()));
        lienzo->setGeometry(0, 60, width(), height() - 60);
    }
};

class RecorridoInsertar : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Fotogramas::prepararVentanaDePrueba());
        MenuInsertar::olvidarRecientes();
        _reloj = std::make_unique<RelojFalso>(QDateTime::currentDateTimeUtc());
        _ventana = std::make_unique<Navegador>();
        _ventana->setWindowTitle(u"Editor de prueba"_s);
        _ventana->empujar(pagina = new PaginaEditor(elegidas));
        _ventana->setGeometry(QRect(QPoint(10, 10), QSize(1280, 720)));
        _ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_ventana.get()));
        _ventana->activateWindow();
        (void)QTest::qWaitForWindowActive(_ventana.get(), 2000);
        avanzar(600ms);
        pagina->lienzo->setFocus();
        avanzar(48ms);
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
        MenuInsertar::olvidarRecientes();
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
    void clic(QWidget* w, QPoint punto = QPoint(-1, -1))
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
        QTest::mouseClick(v->windowHandle(), Qt::LeftButton, Qt::NoModifier, enVentana);
        avanzar(48ms);
    }

    // Muescas de rueda (positivas hacia arriba) sobre el punto del widget. Como la del sistema, va a lo que
    // está bajo el puntero y sube por sus padres hasta que uno la acepta (un evento enviado a mano no sube).
    void rueda(QWidget* w, QPoint punto, int muescas)
    {
        QWidget* v = w->window();
        const QPoint enVentana = w->mapTo(v, punto);
        QTest::mouseMove(v->windowHandle(), enVentana);
        avanzar(48ms);
        for (int i = 0; i < std::abs(muescas); ++i) {
            QWidget* bajo = v->childAt(enVentana);
            ASSERT_TRUE(bajo) << "nada bajo el puntero para la rueda";
            for (QWidget* destino = bajo; destino; destino = destino->parentWidget()) {
                QWheelEvent evento(destino->mapFrom(v, QPointF(enVentana)),
                                   v->mapToGlobal(QPointF(enVentana)), QPoint(),
                                   QPoint(0, muescas > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                                   Qt::NoScrollPhase, false);
                evento.ignore();
                QApplication::sendEvent(destino, &evento);
                if (evento.isAccepted() || destino->isWindow())
                    break;
            }
            avanzar(96ms);
        }
    }

    void tecla(Qt::Key tecla, const QString& texto = {})
    {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco) << "nadie tiene el foco";
        QTest::sendKeyEvent(QTest::Click, foco, tecla, texto, Qt::NoModifier);
        avanzar(32ms);
    }

    void teclear(const QString& texto)
    {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco) << "nadie tiene el foco";
        QTest::keyClicks(foco, texto);
        avanzar(32ms);
    }

    void comprobarFotograma(const QString& nombre) { Fotogramas::comprobarVentana(_ventana.get(), nombre); }

    // La pantalla de Xvfb, recortada a la ventana, en <build>/recorridos/.
    void captura(const QString& nombre) { Fotogramas::capturaVentana(_ventana.get(), nombre); }

    PanelInsertar* panel() const { return pagina->boton->panel(); }

    std::shared_ptr<QStringList> elegidas = std::make_shared<QStringList>();
    PaginaEditor* pagina = nullptr;

private:
    std::unique_ptr<RelojFalso> _reloj;
    std::unique_ptr<Navegador> _ventana;
};

// Se abre con un clic, se va a las formas por la barra, se busca algo que no está y algo que sí, se elige
// con las flechas e Intro; y se abre con "/" y se cierra con Escape, con el foco de vuelta en el lienzo.
TEST_F(RecorridoInsertar, AbrirBuscarElegirYCerrar)
{
    BotonInsertar* boton = pagina->boton;
    ASSERT_TRUE(pagina->lienzo->hasFocus());
    clic(boton);
    ASSERT_TRUE(boton->abierto());
    avanzar(700ms);
    ASSERT_TRUE(panel());
    EXPECT_EQ(panel()->geometry(), QRect(230, 76, 820, 560));
    EXPECT_TRUE(panel()->busqueda()->hasFocus());
    comprobarFotograma(u"abierto"_s);
    captura(u"abierto"_s);

    // Las formas, desde la barra; el puntero se queda fuera de la cuadrícula y la flecha enciende la segunda.
    clic(panel()->lateral()->item(u"Formas"_s));
    EXPECT_EQ(panel()->seccion(), u"Formas"_s);
    EXPECT_TRUE(panel()->busqueda()->hasFocus());
    tecla(Qt::Key_Right);
    avanzar(1200ms);
    EXPECT_TRUE(panel()->cuadricula()->tarjetas()[1]->iluminada());
    comprobarFotograma(u"formas"_s);
    captura(u"formas"_s);
    // A los 2,8 s la ilustración resaltada se queda quieta.
    avanzar(1700ms);
    EXPECT_TRUE(panel()->cuadricula()->tarjetas()[1]->quieta());
    comprobarFotograma(u"formas_quieta"_s);

    // Una búsqueda sin resultado.
    teclear(u"caldera"_s);
    avanzar(400ms);
    EXPECT_EQ(panel()->textoVacio(), u"Sin resultados para «caldera»"_s);
    comprobarFotograma(u"sin_resultados"_s);
    captura(u"sin_resultados"_s);

    // Borrar la búsqueda con su botón, buscar "flecha" y elegir la de bloque con la flecha abajo... e Intro.
    clic(panel()
             ->findChild<QLineEdit*>(u"insertar_busqueda"_s)
             ->parentWidget()
             ->findChild<QAbstractButton*>());
    EXPECT_TRUE(panel()->busqueda()->text().isEmpty());
    teclear(u"flecha"_s);
    avanzar(300ms);
    ASSERT_EQ(panel()->visibles().size(), 2);
    tecla(Qt::Key_Down);
    EXPECT_EQ(panel()->resaltado(), 1);
    tecla(Qt::Key_Return);
    EXPECT_EQ(*elegidas, QStringList{u"Flecha de bloque"_s});
    EXPECT_TRUE(boton->abierto()); // se desvanece mientras la acción ya corrió
    avanzar(400ms);
    EXPECT_FALSE(boton->abierto());
    EXPECT_TRUE(pagina->lienzo->hasFocus());
    comprobarFotograma(u"cerrado"_s);

    // "/" desde el lienzo: se abre con la reciente; Escape lo cierra y el lienzo recupera el foco.
    tecla(Qt::Key_Slash, u"/"_s);
    ASSERT_TRUE(boton->abierto());
    avanzar(700ms);
    ASSERT_NE(panel()->lateral()->item(MenuInsertar::seccionRecientes), nullptr);
    // Una segunda "/" con el menú abierto va al campo de búsqueda (y abrir otra vez no haría nada).
    PanelInsertar* abierto = panel();
    boton->abrir();
    EXPECT_EQ(panel(), abierto);
    tecla(Qt::Key_Escape);
    avanzar(400ms);
    EXPECT_FALSE(boton->abierto());
    EXPECT_TRUE(pagina->lienzo->hasFocus());
    EXPECT_EQ(*elegidas, QStringList{u"Flecha de bloque"_s});
}

// Los datos en vivo desde la barra: cada tarjeta con su dibujo (ninguna con el glifo en su lugar); con las
// flechas se enciende el historial de alarmas, que pasa a su dibujo activo y se mueve, y luego la tubería.
TEST_F(RecorridoInsertar, DatosEnVivoConSusIlustraciones)
{
    clic(pagina->boton);
    avanzar(700ms);
    ASSERT_TRUE(panel());
    clic(panel()->lateral()->item(u"Datos en vivo"_s));
    EXPECT_EQ(panel()->seccion(), u"Datos en vivo"_s);
    avanzar(600ms);
    const auto& tarjetas = panel()->cuadricula()->tarjetas();
    ASSERT_EQ(tarjetas.size(), 13u);
    // Una tarjeta hace su dibujo cuando se pinta por primera vez: las tres primeras filas ya se ven.
    for (std::size_t i = 0; i < 9; ++i) {
        ASSERT_NE(tarjetas[i]->vista(), nullptr) << i;
        EXPECT_TRUE(tarjetas[i]->vista()->conDibujo()) << i;
    }
    for (int i = 0; i < 3; ++i)
        tecla(Qt::Key_Right);
    avanzar(1200ms);
    ASSERT_TRUE(tarjetas[3]->iluminada());
    EXPECT_TRUE(tarjetas[3]->vista()->activa());
    EXPECT_FALSE(tarjetas[0]->vista()->activa());
    comprobarFotograma(u"datos_en_vivo"_s);
    captura(u"datos_en_vivo"_s);
    // Siete más allá, la tubería (la 11.ª): la de las alarmas vuelve al reposo.
    for (int i = 0; i < 7; ++i)
        tecla(Qt::Key_Right);
    avanzar(1500ms);
    ASSERT_TRUE(tarjetas[10]->iluminada());
    EXPECT_TRUE(tarjetas[10]->vista()->activa());
    EXPECT_FALSE(tarjetas[3]->vista()->activa());
    comprobarFotograma(u"datos_en_vivo_tuberia"_s);
    captura(u"datos_en_vivo_tuberia"_s);
    // La cuadrícula no sigue al resaltado: la rueda baja hasta la última fila, con el valor calculado;
    // entonces todas tienen su dibujo, y el puntero enciende la que tiene debajo.
    rueda(panel()->cuadricula(), panel()->cuadricula()->rect().center(), -3);
    avanzar(600ms);
    for (const auto& tarjeta : tarjetas) {
        ASSERT_NE(tarjeta->vista(), nullptr) << tarjeta->indice();
        EXPECT_TRUE(tarjeta->vista()->conDibujo()) << tarjeta->indice();
    }
    comprobarFotograma(u"datos_en_vivo_calculado"_s);
    captura(u"datos_en_vivo_calculado"_s);
    tecla(Qt::Key_Escape);
    avanzar(400ms);
    EXPECT_FALSE(pagina->boton->abierto());
}

// En una ventana estrecha el panel lleva fichas en lugar de la barra; un clic fuera lo cierra.
TEST_F(RecorridoInsertar, VentanaEstrechaConFichas)
{
    QWidget* v = pagina->window();
    v->resize(620, 560);
    avanzar(300ms);
    ASSERT_EQ(v->size(), QSize(620, 560));
    clic(pagina->boton);
    avanzar(700ms);
    ASSERT_TRUE(panel());
    EXPECT_EQ(panel()->geometry(), QRect(16, 76, 588, 450));
    EXPECT_FALSE(panel()->lateralVisible());
    FichasInsertar* fichas = panel()->fichas();
    clic(fichas->contenido(), fichas->cajaFicha(u"Reutilizar"_s).center());
    EXPECT_EQ(panel()->seccion(), u"Reutilizar"_s);
    EXPECT_EQ(panel()->visibles().size(), 2);
    avanzar(600ms);
    comprobarFotograma(u"fichas"_s);
    captura(u"fichas"_s);
    clic(pagina->boton->capa(), QPoint(300, 545));
    avanzar(400ms);
    EXPECT_FALSE(pagina->boton->abierto());
    EXPECT_TRUE(pagina->lienzo->hasFocus());
}

} // namespace MenuInsertarRecorridoTest
