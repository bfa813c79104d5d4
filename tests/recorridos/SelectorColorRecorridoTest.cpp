// El selector de color en manos de una persona, sobre una pantalla de editor de prueba (la del editor aún
// no existe): un lienzo con franjas de colores conocidos y un panel de propiedades con dos muestras, todo
// dentro de una zona del cuentagotas. Se abre el selector desde una muestra, se arrastra la rueda, se
// teclea un color, se elige una muestra de la paleta, se toma un color del lienzo con el cuentagotas, se
// aplica, y al abrirlo otra vez un clic fuera lo cierra sin tocar nada. Bajo el Xvfb de las pruebas, con
// las animaciones puestas, el ratón y el teclado de verdad y la comprobación de que lo que enseña la
// ventana es lo que pinta de nuevo el mismo estado.

#include "Fotogramas.h"
#include "RelojFalso.h"

#include "Editor/Color/ControlesColor.h"
#include "Editor/Color/Cuentagotas.h"
#include "Editor/Color/SelectorColor.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace SelectorColorRecorridoTest {

// Las franjas del lienzo, de 100 de ancho cada una desde x = 0.
constexpr QRgb franjas[] = {0xFF00897B, 0xFFFDD835, 0xFF8E24AA, 0xFF757575};

class Lienzo final : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(Tokens::fondoGestor));
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRect(i * 100, 0, 100, height()), QColor::fromRgba(franjas[i]));
    }
};

// Un panel de propiedades como los del editor: el relleno (admite "Sin color") y el borde; lo aplicado
// queda en `registro` y la muestra se rehace con el valor nuevo, como hará el panel de verdad.
class Panel final : public QWidget
{
public:
    Panel()
    {
        setAutoFillBackground(true);
        auto* capa = new QVBoxLayout(this);
        capa->setContentsMargins(16, 16, 16, 16);
        relleno = fila(capa, u"Relleno"_s, 0xFF1E88E5, true);
        borde = fila(capa, u"Borde"_s, 0xFF303030, false);
        capa->addStretch(1);
    }

    MuestraColor* relleno;
    MuestraColor* borde;
    QList<std::optional<QRgb>> registro;

private:
    MuestraColor* fila(QVBoxLayout* capa, const QString& nombre, QRgb inicial, bool permitirNinguno)
    {
        auto* f = new QHBoxLayout;
        f->addWidget(new QLabel(nombre), 1);
        // La muestra no guarda el color: el panel se lo vuelve a dar.
        auto suya = std::make_shared<QPointer<MuestraColor>>();
        auto* m = new MuestraColor(
            inicial,
            [this, suya](std::optional<QRgb> c) {
                registro.append(c);
                if (*suya)
                    (*suya)->setColor(c);
            },
            permitirNinguno, 26);
        *suya = m;
        m->setAccessibleName(nombre);
        f->addWidget(m);
        capa->addLayout(f);
        return m;
    }
};

// La pantalla del editor de prueba: el lienzo y el panel a su derecha.
class PantallaEditorPrueba final : public QWidget
{
public:
    PantallaEditorPrueba()
    {
        auto* capa = new QHBoxLayout(this);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->setSpacing(0);
        capa->addWidget(lienzo = new Lienzo, 1);
        panel = new Panel;
        panel->setFixedWidth(260);
        capa->addWidget(panel);
    }
    Lienzo* lienzo;
    Panel* panel;
};

class SelectorColorRecorrido : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Fotogramas::prepararVentanaDePrueba());
        RecientesColor::vaciar();
        _reloj = std::make_unique<RelojFalso>(QDateTime::currentDateTimeUtc());
        _ventana = std::make_unique<Navegador>();
        _ventana->setWindowTitle(u"Selector de color"_s);
        pantalla = new PantallaEditorPrueba;
        _ventana->empujar(zona = new ZonaCuentagotas(pantalla));
        _ventana->setGeometry(QRect(QPoint(10, 10), QSize(1280, 900)));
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
        // Lo que quede abierto se cierra con su salida: sus corrutinas no se quedan esperando.
        while (_ventana->puedeSacar()) {
            _ventana->sacar();
            avanzar(400ms);
        }
        _ventana.reset();
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        RecientesColor::vaciar();
    }

    Navegador* ventana() const { return _ventana.get(); }

    // Teclea por la ventana, tecla a tecla, lo que recibe el widget con el foco.
    void teclear(const QString& texto)
    {
        for (QChar c : texto) {
            QTest::keyClick(ventana()->windowHandle(), c.toLatin1());
            avanzar(16ms);
        }
    }

    void avanzar(std::chrono::milliseconds ms)
    {
        for (auto hecho = 0ms; hecho < ms; hecho += 16ms) {
            _reloj->saltar(16ms);
            QCoreApplication::processEvents();
        }
    }

    // El punto de la ventana de un punto del widget, comprobando que es él (o un hijo) lo que está debajo.
    QPoint enVentana(QWidget* w, QPoint punto)
    {
        if (punto.x() < 0)
            punto = w->rect().center();
        const QPoint p = w->mapTo(ventana(), punto);
        QWidget* bajo = ventana()->childAt(p);
        EXPECT_TRUE(bajo == w || (bajo && w->isAncestorOf(bajo)))
            << "bajo el puntero está " << (bajo ? bajo->metaObject()->className() : "nada");
        return p;
    }

    void clic(QWidget* w, QPoint punto = QPoint(-1, -1), Qt::MouseButton boton = Qt::LeftButton)
    {
        ASSERT_TRUE(w && w->isVisible()) << "no se ve";
        const QPoint p = enVentana(w, punto);
        QTest::mouseMove(ventana()->windowHandle(), p);
        avanzar(48ms);
        QTest::mouseClick(ventana()->windowHandle(), boton, Qt::NoModifier, p);
        avanzar(48ms);
    }

    // Pulsa en `desde` y arrastra en pasos hasta `hasta` (puntos del widget), donde suelta.
    void arrastrar(QWidget* w, QPoint desde, QPoint hasta, int pasos = 12)
    {
        ASSERT_TRUE(w && w->isVisible()) << "no se ve";
        QWindow* v = ventana()->windowHandle();
        const QPoint a = enVentana(w, desde);
        const QPoint b = w->mapTo(ventana(), hasta);
        QTest::mouseMove(v, a);
        avanzar(32ms);
        QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, a);
        avanzar(16ms);
        for (int i = 1; i <= pasos; ++i) {
            QTest::mouseMove(v, a + (b - a) * i / pasos);
            avanzar(16ms);
        }
        QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, b);
        avanzar(48ms);
    }

    // El selector abierto: el de la ruta modal de arriba (uno cerrado aún puede esperar su borrado).
    SelectorColorDialog* selector() const
    {
        Ruta* r = _ventana->rutaSuperior();
        return r && r->esModal() && r->pagina() ? r->pagina()->findChild<SelectorColorDialog*>() : nullptr;
    }
    // La pantalla del cuentagotas sigue en la pila del navegador.
    bool cuentagotasAbierto() const
    {
        return zona->pantalla() && _ventana->rutaDe(zona->pantalla()) != nullptr;
    }

    // Lo que enseña la ventana (su memoria de pantalla) contra un pintado nuevo de sus widgets.
    void comprobarFotograma(const QString& nombre) { Fotogramas::comprobarVentana(_ventana.get(), nombre); }

    // La ventana tal como la recibe Xvfb, en <build>/recorridos/.
    void captura(const QString& nombre) { Fotogramas::capturaVentana(_ventana.get(), nombre); }

    ZonaCuentagotas* zona = nullptr;
    PantallaEditorPrueba* pantalla = nullptr;

private:
    std::unique_ptr<RelojFalso> _reloj;
    std::unique_ptr<Navegador> _ventana;
};

TEST_F(SelectorColorRecorrido, RuedaHexPaletaCuentagotasAplicarYClicFuera)
{
    Panel* panel = pantalla->panel;

    // Se abre desde la muestra del relleno, dentro de la zona: con cuentagotas y "Sin color".
    clic(panel->relleno);
    avanzar(400ms);
    SelectorColorDialog* d = selector();
    ASSERT_TRUE(d);
    Ruta* ruta = ventana()->rutaSuperior();
    ASSERT_TRUE(ruta && ruta->esModal());
    // La barrera dice qué cierra.
    EXPECT_EQ(ruta->pagina()->parentWidget()->accessibleName(), u"Cerrar selector de color"_s);
    ASSERT_TRUE(d->cuentagotas());
    ASSERT_TRUE(d->sinColor());
    EXPECT_EQ(d->color(), 0xFF1E88E5u);
    EXPECT_EQ(d->campo()->linea()->text(), u"1E88E5"_s);
    EXPECT_EQ(d->recientes(), nullptr);
    comprobarFotograma(u"abierto"_s);
    captura(u"abierto"_s);

    // La rueda: del rojo (a la derecha del centro) al tono 90 (debajo), con la misma saturación.
    ControlesColor::RuedaCromatica* rueda = d->rueda();
    const QPoint centro = (rueda->origen() + QPointF(110, 110)).toPoint();
    const double valor = d->hsv().valor;
    arrastrar(rueda, centro + QPoint(66, 0), centro + QPoint(0, 66));
    EXPECT_NEAR(d->hsv().tono, 90, 1);
    EXPECT_NEAR(d->hsv().saturacion, 0.6, 0.01);
    EXPECT_DOUBLE_EQ(d->hsv().valor, valor);
    EXPECT_EQ(d->campo()->linea()->text(), hexColor(d->color()));
    avanzar(300ms);
    comprobarFotograma(u"rueda"_s);

    // El campo: se borra y se teclean seis dígitos en minúsculas.
    clic(d->campo()->linea());
    ASSERT_TRUE(d->campo()->linea()->hasFocus());
    QTest::keyClick(ventana()->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(ventana()->windowHandle(), Qt::Key_Backspace);
    teclear(u"43a04"_s);
    EXPECT_EQ(d->campo()->linea()->text(), u"43A04"_s);
    EXPECT_NE(d->color(), 0xFF43A047u);
    teclear(u"7"_s);
    avanzar(200ms);
    EXPECT_EQ(d->color(), 0xFF43A047u);
    comprobarFotograma(u"hex"_s);
    captura(u"hex"_s);

    // Una muestra de la paleta: naranja, marcada; el clic se lleva el foco del campo, que ya enseña su
    // texto.
    const int naranja = static_cast<int>(paletaSelectorColor().indexOf(0xFFFB8C00));
    ControlesColor::MuestraPulsable* muestra = d->paleta()->muestras().at(naranja);
    clic(muestra);
    avanzar(300ms);
    EXPECT_EQ(d->color(), 0xFFFB8C00u);
    EXPECT_TRUE(muestra->marcada());
    EXPECT_EQ(d->campo()->linea()->text(), u"FB8C00"_s);
    comprobarFotograma(u"paleta"_s);

    // El cuentagotas: la zona congelada a pantalla completa; la lupa sigue al puntero sobre el lienzo.
    clic(d->cuentagotas());
    avanzar(300ms);
    PantallaCuentagotas* cuentagotas = zona->pantalla();
    ASSERT_TRUE(cuentagotas && cuentagotasAbierto());
    ASSERT_TRUE(cuentagotas->isVisible());
    QWindow* v = ventana()->windowHandle();
    for (int x = 60; x <= 250; x += 10) {
        QTest::mouseMove(v, cuentagotas->mapTo(ventana(), QPoint(x, 400)));
        avanzar(16ms);
    }
    avanzar(200ms);
    ASSERT_TRUE(cuentagotas->puntero());
    EXPECT_FALSE(cuentagotas->cajaLupa().isEmpty());
    comprobarFotograma(u"cuentagotas"_s);
    captura(u"cuentagotas"_s);
    // Un clic en la franja morada la elige y vuelve al selector, que la toma opaca.
    clic(cuentagotas, QPoint(250, 400));
    avanzar(400ms);
    EXPECT_FALSE(cuentagotasAbierto());
    ASSERT_EQ(selector(), d);
    EXPECT_EQ(d->color(), franjas[2]);
    EXPECT_EQ(d->campo()->linea()->text(), hexColor(franjas[2]));
    comprobarFotograma(u"tras_cuentagotas"_s);

    // "Aplicar": el panel recibe el color y la muestra lo enseña.
    clic(d->aplicar());
    avanzar(400ms);
    EXPECT_EQ(selector(), nullptr);
    EXPECT_EQ(panel->registro, (QList<std::optional<QRgb>>{franjas[2]}));
    EXPECT_EQ(panel->relleno->color(), franjas[2]);
    EXPECT_EQ(RecientesColor::lista(), QList<QRgb>{franjas[2]});

    // Otra vez, ahora con el color entre los recientes; un clic fuera cierra sin responder.
    clic(panel->relleno);
    avanzar(400ms);
    d = selector();
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->recientes());
    EXPECT_TRUE(d->recientes()->muestras().at(0)->marcada());
    comprobarFotograma(u"recientes"_s);
    captura(u"recientes"_s);
    clic(ventana(), QPoint(40, ventana()->height() - 40));
    avanzar(400ms);
    EXPECT_EQ(selector(), nullptr);
    EXPECT_EQ(panel->registro.size(), 1);
    EXPECT_EQ(panel->relleno->color(), franjas[2]);
    comprobarFotograma(u"cerrado"_s);
}

// El borde no admite "Sin color": el selector abre sin el chip; Escape lo cierra sin responder.
TEST_F(SelectorColorRecorrido, SinColorSoloDondeSePermite)
{
    Panel* panel = pantalla->panel;
    clic(panel->borde);
    avanzar(400ms);
    SelectorColorDialog* d = selector();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->sinColor(), nullptr);
    EXPECT_EQ(d->color(), 0xFF303030u);
    QTest::keyClick(ventana()->windowHandle(), Qt::Key_Escape);
    avanzar(400ms);
    EXPECT_EQ(selector(), nullptr);
    // El relleno sí: "Sin color" y "Aplicar" dejan la propiedad sin color.
    clic(panel->relleno);
    avanzar(400ms);
    d = selector();
    ASSERT_TRUE(d && d->sinColor());
    clic(d->sinColor());
    avanzar(300ms);
    EXPECT_TRUE(d->ninguno());
    EXPECT_TRUE(d->campo()->linea()->text().isEmpty());
    comprobarFotograma(u"sin_color"_s);
    captura(u"sin_color"_s);
    clic(d->aplicar());
    avanzar(400ms);
    EXPECT_EQ(panel->registro, (QList<std::optional<QRgb>>{std::nullopt}));
    EXPECT_EQ(panel->relleno->color(), std::nullopt);
    EXPECT_TRUE(RecientesColor::lista().isEmpty());
    comprobarFotograma(u"relleno_sin_color"_s);
}

} // namespace SelectorColorRecorridoTest
