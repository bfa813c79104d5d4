// El menú de insertar sobre una ventana de prueba que hace de página del editor (un navegador con la
// página, un lienzo que tiene el foco y el botón arriba): dónde cae el panel, las columnas, el teclado de
// la tabla (bordes, cursor del campo con texto, herramienta desactivada, secciones con Tab), los recientes
// al elegir, el foco devuelto al cerrar con Escape y, en el reloj falso, la entrada escalonada de las
// tarjetas y la ilustración resaltada que se queda quieta.

#include "HerramientasEditorPrueba.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Editor/Insertar/BotonInsertar.h"
#include "Editor/Insertar/CuadriculaInsertar.h"
#include "Editor/Insertar/PanelInsertar.h"
#include "Editor/Insertar/PiezasInsertar.h"
#include "Editor/Insertar/SeccionesInsertar.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using namespace MenuInsertar;
using namespace UtilWidgets;

namespace MenuInsertarTest {

// La página del editor de prueba: un navegador con la página, un lienzo que tiene el foco y el botón.
struct Pagina
{
    std::shared_ptr<QStringList> elegidas = std::make_shared<QStringList>();
    std::unique_ptr<Navegador> ventana = std::make_unique<Navegador>();
    QWidget* lienzo;
    BotonInsertar* boton;

    explicit Pagina(QSize tamano, QList<HerramientaInsertar> herramientas = {})
    {
        if (herramientas.isEmpty())
            herramientas = HerramientasEditorPrueba::lista(elegidas);
        auto* pagina = new QWidget;
        lienzo = new QWidget(pagina);
        lienzo->setObjectName(u"lienzo"_s);
        lienzo->setFocusPolicy(Qt::StrongFocus);
        lienzo->setGeometry(0, 60, tamano.width(), tamano.height() - 60);
        boton = new BotonInsertar(std::move(herramientas), false, pagina);
        boton->setGeometry(QRect(QPoint(16, 11), boton->sizeHint()));
        ventana->empujar(pagina);
        mostrar(ventana.get(), tamano);
        QApplication::setActiveWindow(ventana.get());
        lienzo->setFocus();
        procesar();
    }

    PanelInsertar* panel() const { return boton->panel(); }
    QLineEdit* campo() const { return panel()->busqueda(); }
};

// Teclea un texto con acentos (QTest::keyClicks solo sabe ASCII): cada letra es una pulsación con su texto.
void escribir(QWidget* campo, const QString& texto)
{
    for (const QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QApplication::processEvents();
}

class MenuInsertar : public testing::Test
{
protected:
    void SetUp() override { olvidarRecientes(); }
    void TearDown() override { olvidarRecientes(); }

    // El tiempo pasa en fotogramas de 16 ms, como con el reloj real: lo que vence en uno corre una vez y la
    // ventana se pinta una vez por fotograma.
    void pasar(std::chrono::milliseconds ms)
    {
        for (; ms > 0ms; ms -= std::min(ms, 16ms))
            reloj.saltar(std::min(ms, 16ms));
    }
    void abrir(Pagina& p)
    {
        p.boton->abrir();
        pasar(300ms);
        ASSERT_NE(p.panel(), nullptr);
    }
    void cerrar(Pagina& p)
    {
        p.boton->cerrar();
        pasar(200ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(p.boton->abierto());
    }
    // La tarjeta de la posición `i` de las visibles, en coordenadas de la cuadrícula.
    static QPoint centroTarjeta(PanelInsertar* panel, int i)
    {
        return panel->cuadricula()->tarjetas()[static_cast<std::size_t>(i)]->caja().center().toPoint();
    }

    RelojFalso reloj;
};

TEST_F(MenuInsertar, ElPanelCaeSegunLaVentana)
{
    struct Caso
    {
        QSize ventana;
        QRect panel;
        bool lateral;
        int columnas;
        double anchoTarjeta;
    };
    // 820 de panel dejan 610 a la cuadrícula: 3 columnas de 186; 668 dejan 458: 2 de 208; sin barra lateral
    // (588 < 600), la cuadrícula tiene el ancho entero: 3 de 179,3.
    for (const Caso& caso : {Caso{{1280, 720}, {230, 76, 820, 560}, true, 3, 186},
                             Caso{{700, 500}, {16, 76, 668, 390}, true, 2, 208},
                             Caso{{620, 500}, {16, 76, 588, 390}, false, 3, (588 - 32 - 20) / 3.0}}) {
        SCOPED_TRACE(caso.ventana.width());
        Pagina pagina(caso.ventana);
        EXPECT_EQ(BotonInsertar::geometriaPanel(caso.ventana), caso.panel);
        abrir(pagina);
        PanelInsertar* panel = pagina.panel();
        EXPECT_EQ(panel->geometry(), caso.panel);
        EXPECT_EQ(pagina.boton->capa()->geometry(), QRect(QPoint(0, 0), caso.ventana));
        EXPECT_EQ(panel->lateralVisible(), caso.lateral);
        EXPECT_EQ(panel->lateral()->isVisible(), caso.lateral);
        EXPECT_EQ(panel->fichas()->isVisible(), !caso.lateral);
        EXPECT_EQ(panel->columnas(), caso.columnas);
        const QRectF primera = panel->cuadricula()->tarjetas().front()->caja();
        EXPECT_DOUBLE_EQ(primera.left(), 16);
        EXPECT_NEAR(primera.width(), caso.anchoTarjeta, 1e-9);
        EXPECT_DOUBLE_EQ(primera.height(), 116);
        // Abrir otra vez (la tecla "/" del editor) no rehace nada.
        pagina.boton->abrir();
        EXPECT_EQ(pagina.panel(), panel);
        cerrar(pagina);
    }
}

TEST_F(MenuInsertar, FlechasConSusBordesYElCursorDelCampo)
{
    Pagina pagina({1280, 720});
    abrir(pagina);
    PanelInsertar* p = pagina.panel();
    QLineEdit* campo = pagina.campo();
    ASSERT_TRUE(campo->hasFocus());
    p->irA(u"Formas"_s);
    ASSERT_EQ(p->visibles().size(), 9);
    ASSERT_EQ(p->columnas(), 3);
    struct Paso
    {
        Qt::Key tecla;
        int resaltado;
    };
    // Sin texto: a la izquierda del primero se queda; abajo en la última fila va a la última.
    for (const Paso paso : {Paso{Qt::Key_Left, 0}, Paso{Qt::Key_Up, 0}, Paso{Qt::Key_Down, 3},
                            Paso{Qt::Key_Right, 4}, Paso{Qt::Key_Down, 7}, Paso{Qt::Key_Down, 8},
                            Paso{Qt::Key_Right, 8}, Paso{Qt::Key_Up, 5}, Paso{Qt::Key_Left, 4}}) {
        tecla(campo, paso.tecla);
        EXPECT_EQ(p->resaltado(), paso.resaltado) << paso.tecla;
    }
    EXPECT_EQ(p->textoPie(), u"Rombo  Cuatro lados iguales"_s);
    EXPECT_TRUE(p->cuadricula()->tarjetas()[4]->iluminada());

    // Con texto, izquierda y derecha mueven el cursor del campo; arriba y abajo siguen moviendo filas.
    teclear(campo, u"a"_s);
    const int visibles = static_cast<int>(p->visibles().size());
    ASSERT_GT(visibles, 3);
    EXPECT_EQ(p->resaltado(), 0);
    tecla(campo, Qt::Key_Left);
    EXPECT_EQ(campo->cursorPosition(), 0);
    EXPECT_EQ(p->resaltado(), 0);
    tecla(campo, Qt::Key_Down);
    EXPECT_EQ(p->resaltado(), 3);
    tecla(campo, Qt::Key_Right);
    EXPECT_EQ(campo->cursorPosition(), 1);
    EXPECT_EQ(p->resaltado(), 3);
    // La lista del editor lleva Flecha, en la categoría "Formas", con su atajo.
    EXPECT_TRUE(p->textoPie().startsWith(p->herramientas()[p->visibles()[3]].nombre + u"  "_s));
}

TEST_F(MenuInsertar, IntroNoEligeUnaDesactivadaNiSinResultados)
{
    Pagina pagina({1280, 720});
    abrir(pagina);
    QLineEdit* campo = pagina.campo();
    // "Leyenda" (sin acción) sale sola con su nombre: Intro no hace nada y el menú sigue abierto.
    teclear(campo, u"leyenda"_s);
    ASSERT_EQ(pagina.panel()->visibles().size(), 1);
    EXPECT_FALSE(pagina.panel()->cuadricula()->tarjetas()[0]->habilitada());
    EXPECT_FALSE(pagina.panel()->cuadricula()->tarjetas()[0]->iluminada());
    tecla(campo, Qt::Key_Return);
    pasar(200ms);
    EXPECT_TRUE(pagina.boton->abierto());
    EXPECT_TRUE(pagina.elegidas->isEmpty());
    EXPECT_TRUE(_recientes().isEmpty());

    campo->clear();
    escribir(campo, u"  nada aquí  "_s);
    EXPECT_TRUE(pagina.panel()->visibles().isEmpty());
    EXPECT_EQ(pagina.panel()->textoVacio(), u"Sin resultados para «nada aquí»"_s);
    EXPECT_EQ(pagina.panel()->cuadricula()->textoVacio(), u"Sin resultados para «nada aquí»"_s);
    EXPECT_TRUE(pagina.panel()->textoPie().isEmpty());
    tecla(campo, Qt::Key_Return);
    pasar(200ms);
    EXPECT_TRUE(pagina.boton->abierto());
    EXPECT_TRUE(pagina.elegidas->isEmpty());

    // Una búsqueda que casa por la categoría, sin acentos: todas las de "Básicos", sin agrupar, y ninguna
    // sección marcada.
    campo->clear();
    teclear(campo, u"basicos"_s);
    EXPECT_EQ(pagina.panel()->visibles(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(pagina.panel()->cuadricula()->titulos().isEmpty());
    for (const QString& s : {seccionTodas, u"Básicos"_s})
        EXPECT_FALSE(pagina.panel()->lateral()->item(s)->actual()) << s.toStdString();
    // Intro elige la primera ("Texto").
    tecla(campo, Qt::Key_Enter);
    EXPECT_EQ(*pagina.elegidas, QStringList{u"Texto"_s});
    pasar(200ms);
    EXPECT_FALSE(pagina.boton->abierto());
}

TEST_F(MenuInsertar, TabRecorreLasSeccionesYVaciaLaBusqueda)
{
    Pagina pagina({1280, 720});
    abrir(pagina);
    PanelInsertar* p = pagina.panel();
    QLineEdit* campo = pagina.campo();
    // Sin recientes, ni "Recientes" en la barra ni en las fichas.
    EXPECT_EQ(p->lateral()->item(seccionRecientes), nullptr);
    EXPECT_TRUE(p->fichas()->cajaFicha(seccionRecientes).isEmpty());
    EXPECT_TRUE(p->lateral()->item(seccionTodas)->actual());
    EXPECT_EQ(p->lateral()->item(seccionTodas)->cuenta(), 33);
    escribir(campo, u"gráfica"_s);
    EXPECT_EQ(p->lateral()->item(u"Datos en vivo"_s)->cuenta(), 2);
    EXPECT_EQ(p->lateral()->item(u"Básicos"_s)->cuenta(), 0);
    EXPECT_EQ(p->lateral()->item(seccionTodas)->cuenta(), 33);
    tecla(campo, Qt::Key_Down);
    p->areaCuadricula()->verticalScrollBar()->setValue(40);
    tecla(campo, Qt::Key_Tab);
    EXPECT_EQ(p->seccion(), u"Básicos"_s);
    EXPECT_TRUE(campo->text().isEmpty());
    EXPECT_TRUE(p->consulta().isEmpty());
    EXPECT_EQ(p->resaltado(), 0);
    EXPECT_EQ(p->areaCuadricula()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(p->lateral()->item(u"Básicos"_s)->actual());
    EXPECT_EQ(p->visibles().size(), 9);
    const QStringList adelante{u"Datos en vivo"_s, u"Formas"_s, u"Reutilizar"_s, seccionTodas, u"Básicos"_s};
    for (const QString& s : adelante) {
        tecla(campo, Qt::Key_Tab);
        EXPECT_EQ(p->seccion(), s);
    }
    tecla(campo, Qt::Key_Backtab);
    EXPECT_EQ(p->seccion(), seccionTodas);
    tecla(campo, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(p->seccion(), u"Reutilizar"_s);
    // Un clic en una sección de la barra también va allí.
    clic(p->lateral()->item(u"Formas"_s));
    EXPECT_EQ(p->seccion(), u"Formas"_s);
    EXPECT_EQ(p->visibles().size(), 9);
}

TEST_F(MenuInsertar, ElegirAnotaRecientesYCorreLaAccionMientrasSeCierra)
{
    // Una ventana pequeña: diez aperturas pintan menos.
    Pagina pagina({700, 500});
    const auto elegir = [&](const QString& nombre) {
        // Se elige mientras el menú aún entra.
        pagina.boton->abrir();
        pasar(96ms);
        PanelInsertar* p = pagina.panel();
        const qsizetype i = std::find_if(p->herramientas().begin(), p->herramientas().end(),
                                         [&](const HerramientaInsertar& h) { return h.nombre == nombre; }) -
                            p->herramientas().begin();
        ASSERT_LT(i, p->herramientas().size());
        const int posicion = static_cast<int>(p->visibles().indexOf(static_cast<int>(i)));
        p->areaCuadricula()->ensureVisible(centroTarjeta(p, posicion).x(), centroTarjeta(p, posicion).y(), 0,
                                           80);
        clic(p->cuadricula(), centroTarjeta(p, posicion));
        // La acción ya corrió y el menú aún se desvanece (la salida dura lo que le falta de sus 150 ms).
        EXPECT_EQ(pagina.elegidas->last(), nombre);
        pasar(32ms);
        EXPECT_TRUE(pagina.boton->abierto());
        EXPECT_GT(pagina.boton->progreso(), 0.0);
        EXPECT_LT(pagina.boton->progreso(), 0.37);
        pasar(160ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(pagina.boton->abierto());
    };
    elegir(u"Texto"_s);
    elegir(u"Texto"_s);
    EXPECT_EQ(*pagina.elegidas, (QStringList{u"Texto"_s, u"Texto"_s}));
    EXPECT_EQ(_recientes(), QStringList{u"Básicos/Texto"_s});
    for (const QString& n :
         {u"Imagen"_s, u"Mapa"_s, u"Estrella"_s, u"Línea"_s, u"Gráfica"_s, u"Flecha"_s, u"Botón"_s})
        elegir(n);
    EXPECT_EQ(_recientes(), (QStringList{u"Básicos/Botón"_s, u"Formas/Flecha"_s, u"Datos en vivo/Gráfica"_s,
                                         u"Formas/Línea"_s, u"Formas/Estrella"_s, u"Datos en vivo/Mapa"_s}));
    // "Recientes" sale en la barra y en el ciclo de Tab, tras "Todo", con sus seis en su orden.
    abrir(pagina);
    PanelInsertar* p = pagina.panel();
    ASSERT_NE(p->lateral()->item(seccionRecientes), nullptr);
    EXPECT_EQ(p->lateral()->item(seccionRecientes)->cuenta(), 6);
    tecla(pagina.campo(), Qt::Key_Tab);
    EXPECT_EQ(p->seccion(), seccionRecientes);
    ASSERT_EQ(p->visibles().size(), 6);
    EXPECT_EQ(p->herramientas()[p->visibles()[0]].nombre, u"Botón"_s);
    EXPECT_EQ(p->textoPie(), u"Botón  Lleva a otra pantalla"_s);
    tecla(pagina.campo(), Qt::Key_Tab);
    EXPECT_EQ(p->seccion(), u"Básicos"_s);
    cerrar(pagina);
}

TEST_F(MenuInsertar, RecientesSinHerramientaDejanLaSeccionVacia)
{
    // Una reciente de otra lista: la sección de recientes no la muestra y dice dónde saldrán.
    HerramientaInsertar otra;
    otra.nombre = u"Otra"_s;
    otra.categoria = u"Otra lista"_s;
    anotarReciente(otra);
    Pagina pagina({1280, 720});
    abrir(pagina);
    PanelInsertar* p = pagina.panel();
    EXPECT_EQ(p->lateral()->item(seccionRecientes), nullptr);
    tecla(pagina.campo(), Qt::Key_Tab);
    EXPECT_EQ(p->seccion(), seccionRecientes);
    EXPECT_TRUE(p->visibles().isEmpty());
    EXPECT_EQ(p->textoVacio(), u"Aquí saldrá lo que insertes"_s);
    cerrar(pagina);
}

TEST_F(MenuInsertar, EscapeDevuelveElFocoAlLienzo)
{
    Pagina pagina({1280, 720});
    ASSERT_TRUE(pagina.lienzo->hasFocus());
    abrir(pagina);
    EXPECT_TRUE(pagina.campo()->hasFocus());
    tecla(pagina.campo(), Qt::Key_Escape);
    EXPECT_TRUE(pagina.boton->abierto()); // se desvanece
    pasar(200ms);
    EXPECT_FALSE(pagina.boton->abierto());
    EXPECT_TRUE(pagina.lienzo->hasFocus());

    // Abierto sin nada con el foco, al cerrar nadie lo recibe.
    pagina.lienzo->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    abrir(pagina);
    tecla(pagina.campo(), Qt::Key_Escape);
    pasar(200ms);
    EXPECT_FALSE(pagina.boton->abierto());
    EXPECT_FALSE(pagina.lienzo->hasFocus());

    // Un clic en el fondo, fuera del panel, también cierra (y devuelve el foco).
    pagina.lienzo->setFocus();
    abrir(pagina);
    clic(pagina.boton->capa(), QPoint(40, 700));
    pasar(200ms);
    EXPECT_FALSE(pagina.boton->abierto());
    EXPECT_TRUE(pagina.lienzo->hasFocus());
}

TEST_F(MenuInsertar, EntradaEscalonadaDeLasTarjetas)
{
    Pagina pagina({1280, 720});
    pagina.boton->abrir();
    PanelInsertar* p = pagina.panel();
    const auto& tarjetas = p->cuadricula()->tarjetas();
    ASSERT_EQ(tarjetas.size(), 33u);
    EXPECT_EQ(tarjetas[0]->duracionEntrada(), 240ms);
    EXPECT_EQ(tarjetas[14]->duracionEntrada(), 548ms);
    EXPECT_EQ(tarjetas[15]->duracionEntrada(), 548ms);
    EXPECT_EQ(tarjetas[32]->duracionEntrada(), 548ms);
    pasar(300ms);
    const qint64 t = Reloj::actual().monotonoMs().count();
    EXPECT_DOUBLE_EQ(tarjetas[0]->entrada(t), 1.0);
    EXPECT_LT(tarjetas[15]->entrada(t), 1.0);
    EXPECT_GT(tarjetas[15]->entrada(t), 0.5);
    pasar(248ms);
    const qint64 t2 = Reloj::actual().monotonoMs().count();
    for (const auto& tarjeta : tarjetas)
        EXPECT_DOUBLE_EQ(tarjeta->entrada(t2), 1.0) << tarjeta->indice();
    // Una búsqueda rehace las tarjetas que cambian de herramienta o de posición: vuelven a entrar.
    teclear(pagina.campo(), u"rectan"_s);
    ASSERT_EQ(p->visibles().size(), 1);
    EXPECT_EQ(tarjetas[0]->entrada(Reloj::actual().monotonoMs().count()), 0.0);
    cerrar(pagina);
}

TEST_F(MenuInsertar, LaIlustracionResaltadaSeQuedaQuietaALos2800ms)
{
    Pagina pagina({1280, 720});
    abrir(pagina);
    PanelInsertar* p = pagina.panel();
    p->irA(u"Formas"_s);
    tecla(pagina.campo(), Qt::Key_Right); // "Rectángulo"
    pasar(16ms);
    TarjetaInsertar* rectangulo = p->cuadricula()->tarjetas()[1].get();
    ASSERT_NE(rectangulo->vista(), nullptr);
    ASSERT_TRUE(rectangulo->vista()->conDibujo());
    EXPECT_TRUE(rectangulo->vista()->activa());
    EXPECT_TRUE(rectangulo->vista()->animada(Reloj::actual().monotonoMs().count()));
    pasar(2700ms);
    EXPECT_FALSE(rectangulo->quieta());
    pasar(100ms);
    EXPECT_TRUE(rectangulo->quieta());
    EXPECT_TRUE(rectangulo->vista()->quieta());
    EXPECT_FALSE(rectangulo->vista()->animada(Reloj::actual().monotonoMs().count()));
    // Al dejar de estar resaltada vuelve al reposo, sin quedarse quieta.
    tecla(pagina.campo(), Qt::Key_Left);
    EXPECT_FALSE(rectangulo->vista()->activa());
    EXPECT_FALSE(rectangulo->quieta());
    cerrar(pagina);
}

TEST_F(MenuInsertar, ElPunteroResaltaYElPieLoSigue)
{
    Pagina pagina({1280, 720});
    abrir(pagina);
    pasar(400ms);
    PanelInsertar* p = pagina.panel();
    CuadriculaInsertar* cuadricula = p->cuadricula();
    const int generacion = p->generacionPie();
    QTest::mouseMove(cuadricula, centroTarjeta(p, 2));
    procesar();
    EXPECT_EQ(p->resaltado(), 2);
    EXPECT_EQ(p->textoPie(), u"Carrusel  Imágenes en bucle"_s);
    EXPECT_EQ(p->generacionPie(), generacion + 1);
    // Las teclas mueven el resaltado aunque el puntero siga ahí; moverse dentro de la misma tarjeta no lo
    // devuelve.
    tecla(pagina.campo(), Qt::Key_Right);
    EXPECT_EQ(p->resaltado(), 3);
    QTest::mouseMove(cuadricula, centroTarjeta(p, 2) + QPoint(5, 5));
    procesar();
    EXPECT_EQ(p->resaltado(), 3);
    // Una desactivada también se resalta, pero no se ilumina ni se elige con un clic.
    const int leyenda = static_cast<int>(p->visibles().indexOf(8));
    QTest::mouseMove(cuadricula, centroTarjeta(p, leyenda));
    procesar();
    EXPECT_EQ(p->resaltado(), leyenda);
    EXPECT_FALSE(cuadricula->tarjetas()[static_cast<std::size_t>(leyenda)]->iluminada());
    clic(cuadricula, centroTarjeta(p, leyenda));
    EXPECT_TRUE(pagina.elegidas->isEmpty());
    EXPECT_TRUE(pagina.boton->abierto());
    cerrar(pagina);
}

TEST_F(MenuInsertar, ElBotonCompactoSoloLlevaElMas)
{
    BotonInsertar completo(HerramientasEditorPrueba::lista());
    BotonInsertar compacto(HerramientasEditorPrueba::lista(), true);
    EXPECT_EQ(compacto.sizeHint(), QSize(38, 38));
    EXPECT_GT(completo.sizeHint().width(), 38 + 60);
    // Lo que pinta el compacto cabe en su signo: nada a la derecha del más.
    compacto.resize(compacto.sizeHint());
    const QImage imagen = capturar(&compacto);
    const QRgb fondo = imagen.pixel(imagen.width() - 2, imagen.height() / 2);
    for (int x = 32; x < imagen.width(); ++x)
        EXPECT_EQ(imagen.pixel(x, imagen.height() / 2), fondo) << x;
}

} // namespace MenuInsertarTest
