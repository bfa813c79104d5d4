// El panel de pantallas sobre un controlador de verdad, con el puntero como una persona: las entradas del
// menú de cada tarjeta según su estado, eliminar con y sin elementos (y su confirmación), eliminar la
// actual y la inicial, renombrar a blancos y con espacios, dos duplicados seguidos, reordenar arrastrando
// (también sobre su propio sitio, sin paso de deshacer), el lienzo apuntando a la tarjeta actual y a otra,
// dos llegadas que destellan dos veces, el ritmo de la miniatura viva con su último dibujo en el reloj
// falso (y, rehecha solo por sus rectángulos sucios, igual que un dibujo nuevo), y `pedirTexto` con su
// texto inicial seleccionado.

#include "ApoyoEdicion.h"
#include "ApoyoPantallas.h"
#include "PantallaEdicion.h"
#include "UtilWidgets.h"

#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Escena/MiniaturaDiagrama.h"
#include "Editor/Lienzo/DestinosPantallas.h"
#include "Editor/Pantallas/MiniaturaPantallaViva.h"
#include "Editor/Pantallas/PanelPantallas.h"
#include "Editor/Pantallas/TarjetaPantalla.h"
#include "Kit/Dialogos/MenuEditor.h"
#include "Kit/Dialogos/PreguntasEditor.h"
#include "Kit/Dialogos/TokensPantallasEditor.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTextDocumentFragment>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;
using namespace ApoyoPantallas;

namespace PanelPantallasTest {

std::string textos(int n, const std::string& prefijo)
{
    std::string r;
    for (int i = 0; i < n; ++i)
        r += (i ? "," : "") + texto(prefijo + std::to_string(i), 100 + 120 * i, 100);
    return r;
}

// Inicio (vacía, la inicial), Sala (tres textos) y Cámaras (vacía).
std::string tres()
{
    return documento(pantalla("p1", "Inicio") + "," + pantalla("p2", "Sala", textos(3, "s")) + "," +
                     pantalla("p3", "Cámaras"));
}

class PanelDePantallas : public testing::Test, public ConNavegador
{
protected:
    void montarCon(const std::string& doc)
    {
        controller = std::make_unique<EditorDiagramaController>(leer(doc));
        new AmbitoDestinosPantallas(pagina, &destinos);
        panel = new PanelPantallas(
            controller.get(), [this](const PantallaDiagrama& p) { plantillas << p.id(); },
            [this](const PantallaDiagrama& p) { reasignadas << p.id(); }, pagina);
        panel->setGeometry(0, 0, 260, 700);
        montar();
    }

    TarjetaPantalla* tarjeta(const QString& id) const { return panel->tarjeta(id); }
    QWidget* lista() const { return panel->lista(); }
    QPoint centro(const QString& id) const { return tarjeta(id)->geometry().center(); }
    QStringList orden() const
    {
        QStringList r;
        for (TarjetaPantalla* t : panel->tarjetas())
            r << t->id();
        return r;
    }
    QStringList textosMenu(const QString& id)
    {
        QMenu* m = panel->abrirMenu(id);
        QStringList r;
        for (QAction* a : m->actions())
            r << a->text();
        m->close();
        avanzar(50ms);
        return r;
    }
    // La entrada del menú de la tarjeta con ese valor, elegida.
    void elegir(const QString& id, const QString& valor)
    {
        QMenu* m = panel->abrirMenu(id);
        ASSERT_TRUE(m);
        QAction* elegida = nullptr;
        for (QAction* a : m->actions())
            if (a->data().toString() == valor)
                elegida = a;
        ASSERT_TRUE(elegida) << valor.toStdString();
        elegida->trigger();
        m->close();
        avanzar(300ms);
    }
    QString mensajeDialogo() const
    {
        auto* l = enDialogo<QLabel>(u"mensajeConfirmar"_s);
        return l ? QTextDocumentFragment::fromHtml(l->text()).toPlainText() : QString();
    }
    void arrastrar(QPoint desde, QPoint hasta)
    {
        QTest::mousePress(lista(), Qt::LeftButton, {}, desde);
        for (int i = 1; i <= 8; ++i) {
            const QPoint p = desde + (hasta - desde) * i / 8;
            QMouseEvent mover(QEvent::MouseMove, QPointF(p), lista()->mapToGlobal(QPointF(p)), Qt::NoButton,
                              Qt::LeftButton, {});
            QApplication::sendEvent(lista(), &mover);
            avanzar(16ms);
        }
        QTest::mouseRelease(lista(), Qt::LeftButton, {}, hasta);
        avanzar(50ms);
    }

    DestinosPantallas destinos;
    std::unique_ptr<EditorDiagramaController> controller;
    PanelPantallas* panel = nullptr;
    QStringList plantillas;
    QStringList reasignadas;
};

// --- Menú y pantalla inicial ---------------------------------------------------------------------------

TEST_F(PanelDePantallas, MenuSegunElEstadoYLaCasaSigueALaInicial)
{
    montarCon(documento(pantalla("p1", "Inicio")));
    // Una sola pantalla, que es la inicial: ni "Usar como inicial" ni "Eliminar".
    EXPECT_EQ(textosMenu(u"p1"_s), (QStringList{u"Renombrar"_s, u"Guardar como plantilla"_s,
                                                u"Reasignar equipos"_s, u"Duplicar"_s}));
    EXPECT_TRUE(tarjeta(u"p1"_s)->esInicial());
    EXPECT_EQ(tarjeta(u"p1"_s)->ayudaEn(tarjeta(u"p1"_s)->rectCasa().center()), u"Pantalla inicial"_s);

    // "Nueva pantalla": las dos ofrecen "Eliminar"; la nueva, además, "Usar como inicial".
    UtilWidgets::clic(panel->botonAnadir());
    avanzar(50ms);
    ASSERT_EQ(panel->tarjetas().size(), 2);
    const QString nueva = panel->tarjetas()[1]->id();
    EXPECT_EQ(controller->pantallaId(), nueva);
    EXPECT_TRUE(panel->tarjetas()[1]->esActual());
    EXPECT_EQ(textosMenu(u"p1"_s), (QStringList{u"Renombrar"_s, u"Guardar como plantilla"_s,
                                                u"Reasignar equipos"_s, u"Duplicar"_s, u"Eliminar"_s}));
    EXPECT_EQ(textosMenu(nueva),
              (QStringList{u"Renombrar"_s, u"Guardar como plantilla"_s, u"Reasignar equipos"_s, u"Duplicar"_s,
                           u"Usar como inicial"_s, u"Eliminar"_s}));
    // El peligro es solo "Eliminar".
    QMenu* m = panel->abrirMenu(nueva);
    for (QAction* a : m->actions())
        EXPECT_EQ(a->property(propiedadPeligroMenuEditor).toBool(), a->data().toString() == u"borrar"_s);
    m->close();

    // "Usar como inicial" en la otra: la casa se muda y su menú pierde la entrada.
    elegir(nueva, u"inicial"_s);
    EXPECT_EQ(controller->diagrama()->pantallaInicial()->id(), nueva);
    EXPECT_FALSE(tarjeta(u"p1"_s)->esInicial());
    EXPECT_TRUE(tarjeta(nueva)->esInicial());
    EXPECT_FALSE(tarjeta(u"p1"_s)->ayudaEn(tarjeta(u"p1"_s)->rectCasa().center()));
    EXPECT_FALSE(textosMenu(nueva).contains(u"Usar como inicial"_s));
    EXPECT_TRUE(textosMenu(u"p1"_s).contains(u"Usar como inicial"_s));

    // Las dos de la pantalla del editor reciben la pantalla de la tarjeta.
    elegir(u"p1"_s, u"plantilla"_s);
    elegir(nueva, u"reasignar"_s);
    EXPECT_EQ(plantillas, QStringList{u"p1"_s});
    EXPECT_EQ(reasignadas, QStringList{nueva});
}

TEST_F(PanelDePantallas, ElBotonDeOpcionesAbreElMenuYUnToqueVaALaPantalla)
{
    montarCon(tres());
    TarjetaPantalla* t = tarjeta(u"p3"_s);
    const QPoint opciones = (t->rectOpciones().center() + t->geometry().topLeft()).toPoint();
    EXPECT_EQ(t->ayudaEn(t->rectOpciones().center()), u"Opciones"_s);
    UtilWidgets::clic(lista(), opciones);
    auto* menu = lista()->findChild<QMenu*>(u"menuPantalla"_s);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(tieneTemaMenuEditor(menu));
    menu->close();
    // Abrir el menú no cambia de pantalla; un toque en la miniatura, sí.
    EXPECT_EQ(controller->pantallaId(), u"p1"_s);
    const qsizetype pasos = controller->pasosDeshacer();
    UtilWidgets::clic(lista(), centro(u"p3"_s));
    EXPECT_EQ(controller->pantallaId(), u"p3"_s);
    EXPECT_TRUE(tarjeta(u"p3"_s)->esActual());
    EXPECT_FALSE(tarjeta(u"p1"_s)->esActual());
    EXPECT_EQ(controller->pasosDeshacer(), pasos);
}

// --- Eliminar ------------------------------------------------------------------------------------------

struct CasoBorrar
{
    std::string nombre;
    int elementos;
    // Sin valor: no debe preguntar. Si pregunta: el botón que se pulsa (o fuera).
    std::optional<std::string> respuesta;
    bool borrada;
};

class BorrarPantalla : public PanelDePantallas, public testing::WithParamInterface<CasoBorrar>
{
};

TEST_P(BorrarPantalla, PreguntaSoloConElementosYConSuCuenta)
{
    const CasoBorrar& c = GetParam();
    montarCon(documento(pantalla("p1", "Inicio") + "," + pantalla("p2", "Sala", textos(c.elementos, "s"))));
    elegir(u"p2"_s, u"borrar"_s);
    if (!c.respuesta) {
        EXPECT_FALSE(dialogo());
    } else {
        ASSERT_TRUE(marco());
        EXPECT_EQ(marco()->opciones().titulo, u"Eliminar pantalla"_s);
        EXPECT_TRUE(marco()->opciones().peligro);
        EXPECT_EQ(mensajeDialogo(),
                  u"\"Sala\" tiene "_s + QString::number(c.elementos) +
                      u" elemento(s). Los botones que lleven a ella dejarán de funcionar."_s);
        EXPECT_EQ(enDialogo<QAbstractButton>(u"aceptarConfirmar"_s)->text(), u"Eliminar"_s);
        if (*c.respuesta == "fuera")
            clicFuera();
        else
            pulsar(QString::fromStdString(*c.respuesta));
        EXPECT_FALSE(dialogo());
    }
    EXPECT_EQ(controller->diagrama()->pantalla(u"p2"_s) == nullptr, c.borrada);
    EXPECT_EQ(tarjeta(u"p2"_s) == nullptr, c.borrada);
    EXPECT_EQ(panel->tarjetas().size(), c.borrada ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(PanelDePantallas, BorrarPantalla,
                         testing::Values(CasoBorrar{"SinElementosNoPregunta", 0, std::nullopt, true},
                                         CasoBorrar{"ConTresYCancelarLaConserva", 3, "cancelarConfirmar",
                                                    false},
                                         CasoBorrar{"ConTresYCerrarFueraLaConserva", 3, "fuera", false},
                                         CasoBorrar{"ConTresYEliminarLaBorra", 3, "aceptarConfirmar", true}),
                         [](const testing::TestParamInfo<CasoBorrar>& i) { return i.param.nombre; });

TEST_F(PanelDePantallas, BorrarLaActualVaALaPrimeraYBorrarLaInicialHaceInicialALaPrimeraQueQueda)
{
    montarCon(tres());
    controller->irAPantalla(u"p3"_s);
    elegir(u"p3"_s, u"borrar"_s);
    EXPECT_EQ(orden(), (QStringList{u"p1"_s, u"p2"_s}));
    EXPECT_EQ(controller->pantallaId(), u"p1"_s);
    EXPECT_TRUE(tarjeta(u"p1"_s)->esActual());

    // p1 es la inicial y la actual, y no tiene elementos: se va sin preguntar.
    elegir(u"p1"_s, u"borrar"_s);
    EXPECT_EQ(orden(), QStringList{u"p2"_s});
    EXPECT_EQ(controller->diagrama()->pantallaInicial()->id(), u"p2"_s);
    EXPECT_TRUE(tarjeta(u"p2"_s)->esInicial());
    EXPECT_TRUE(tarjeta(u"p2"_s)->esActual());
    EXPECT_TRUE(tarjeta(u"p2"_s)->esUnica());
    EXPECT_FALSE(textosMenu(u"p2"_s).contains(u"Eliminar"_s));
}

// --- Renombrar y duplicar ------------------------------------------------------------------------------

struct CasoRenombrar
{
    std::string nombre;
    QString tecleado;
    QString esperado;
};

class RenombrarPantalla : public PanelDePantallas, public testing::WithParamInterface<CasoRenombrar>
{
};

TEST_P(RenombrarPantalla, ConElNombreEnteroSeleccionadoYRecortado)
{
    montarCon(tres());
    elegir(u"p2"_s, u"renombrar"_s);
    ASSERT_TRUE(marco());
    EXPECT_EQ(marco()->opciones().titulo, u"Renombrar pantalla"_s);
    auto* campo = enDialogo<QLineEdit>(u"campoPedirTexto"_s);
    ASSERT_TRUE(campo);
    EXPECT_EQ(campo->selectedText(), u"Sala"_s);
    // Lo tecleado sustituye al nombre seleccionado; Intro acepta.
    QTest::keyClicks(campo, GetParam().tecleado);
    QTest::keyClick(campo, Qt::Key_Return);
    avanzar(300ms);
    EXPECT_FALSE(dialogo());
    EXPECT_EQ(controller->diagrama()->pantalla(u"p2"_s)->nombre(), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(PanelDePantallas, RenombrarPantalla,
                         testing::Values(CasoRenombrar{"EnBlancoLoDejaComoEstaba", u"   "_s, u"Sala"_s},
                                         CasoRenombrar{"ConEspaciosLoGuardaRecortado", u"  Sala norte  "_s,
                                                       u"Sala norte"_s}),
                         [](const testing::TestParamInfo<CasoRenombrar>& i) { return i.param.nombre; });

TEST_F(PanelDePantallas, CancelarElRenombreNoCambiaNada)
{
    montarCon(tres());
    const qsizetype pasos = controller->pasosDeshacer();
    elegir(u"p2"_s, u"renombrar"_s);
    QTest::keyClicks(enDialogo<QLineEdit>(u"campoPedirTexto"_s), u"Otra"_s);
    pulsar(u"cancelarPedirTexto"_s);
    EXPECT_EQ(controller->diagrama()->pantalla(u"p2"_s)->nombre(), u"Sala"_s);
    EXPECT_EQ(controller->pasosDeshacer(), pasos);
}

TEST_F(PanelDePantallas, DosDuplicadosSeguidosDetrasDeSuOrigen)
{
    montarCon(tres());
    elegir(u"p2"_s, u"duplicar"_s);
    elegir(u"p2"_s, u"duplicar"_s);
    QStringList nombres;
    for (TarjetaPantalla* t : panel->tarjetas())
        nombres << t->pantalla().nombre();
    EXPECT_EQ(nombres,
              (QStringList{u"Inicio"_s, u"Sala"_s, u"Sala (copia) 2"_s, u"Sala (copia)"_s, u"Cámaras"_s}));
    // La última copia es la actual, con sus elementos (ids nuevos) y su miniatura.
    TarjetaPantalla* copia = panel->tarjetas()[2];
    EXPECT_TRUE(copia->esActual());
    EXPECT_EQ(copia->pantalla().elementos().size(), 3);
    EXPECT_NE(copia->pantalla().elementos()[0]->id(), u"s0"_s);
    EXPECT_EQ(controller->pasosDeshacer(), 2);
}

// --- Reordenar -----------------------------------------------------------------------------------------

TEST_F(PanelDePantallas, ArrastrarReordenaYSoltarEnSuSitioNoApuntaNada)
{
    montarCon(tres());
    const int paso = tarjeta(u"p1"_s)->height() + PanelPantallas::separacion;
    // Un poco y de vuelta a su sitio: ni paso de deshacer ni toque.
    arrastrar(centro(u"p2"_s), centro(u"p2"_s) + QPoint(0, paso / 3));
    EXPECT_EQ(controller->pasosDeshacer(), 0);
    EXPECT_EQ(controller->pantallaId(), u"p1"_s);
    EXPECT_EQ(orden(), (QStringList{u"p1"_s, u"p2"_s, u"p3"_s}));

    // La primera hasta el final: un paso, y cada tarjeta conserva su estado (la miniatura, la misma).
    MiniaturaPantallaViva* mini = tarjeta(u"p1"_s)->miniatura();
    arrastrar(centro(u"p1"_s), centro(u"p1"_s) + QPoint(0, 2 * paso));
    EXPECT_EQ(orden(), (QStringList{u"p2"_s, u"p3"_s, u"p1"_s}));
    EXPECT_EQ(nombres(*controller->diagrama()), (QStringList{u"Sala"_s, u"Cámaras"_s, u"Inicio"_s}));
    EXPECT_EQ(controller->pasosDeshacer(), 1);
    EXPECT_EQ(tarjeta(u"p1"_s)->miniatura(), mini);
    // Las cajas siguen el orden nuevo: p1 abajo del todo.
    EXPECT_GT(tarjeta(u"p1"_s)->geometry().top(), tarjeta(u"p3"_s)->geometry().top());
}

// --- Destino del lienzo y llegadas -------------------------------------------------------------------------

TEST_F(PanelDePantallas, ElLienzoApuntaAOtraTarjetaNuncaALaActual)
{
    montarCon(tres());
    // Las tarjetas están en el registro, en su sitio.
    EXPECT_EQ(destinos.bajo(lista()->mapToGlobal(centro(u"p2"_s))), u"p2"_s);
    EXPECT_EQ(destinos.bajo(lista()->mapToGlobal(centro(u"p1"_s))), u"p1"_s);

    controller->arrastre().apuntarPantalla(u"p1"_s);
    avanzar(300ms);
    for (TarjetaPantalla* t : panel->tarjetas()) {
        EXPECT_FALSE(t->esDestino()) << t->id().toStdString();
        EXPECT_EQ(t->pulso(), 0.0);
        EXPECT_EQ(t->opacidadVelo(), 0.0);
    }

    controller->arrastre().apuntarPantalla(u"p2"_s);
    avanzar(250ms);
    TarjetaPantalla* t = tarjeta(u"p2"_s);
    EXPECT_TRUE(t->esDestino());
    EXPECT_DOUBLE_EQ(t->opacidadVelo(), 1.0);
    EXPECT_NEAR(t->escala(), TarjetaPantalla::escalaDestino, 1e-6);
    EXPECT_GT(t->pulso(), 0.0);
    EXPECT_EQ(t->colorBorde(), QColor::fromRgba(TokensPantallasEditor::acento));
    EXPECT_DOUBLE_EQ(t->grosorBorde(), 2.2);
    EXPECT_FALSE(tarjeta(u"p3"_s)->esDestino());
    // Late adelante y atrás sin parar.
    avanzar(900ms);
    EXPECT_TRUE(t->esDestino());
    EXPECT_GT(t->pulso() + tarjeta(u"p2"_s)->opacidadVelo(), 1.0);

    // Al salir de la tarjeta el latido vuelve a 0 en 200 ms y el velo se va.
    controller->arrastre().apuntarPantalla(std::nullopt);
    avanzar(210ms);
    EXPECT_FALSE(t->esDestino());
    EXPECT_EQ(t->pulso(), 0.0);
    EXPECT_EQ(t->opacidadVelo(), 0.0);
    avanzar(300ms);
    EXPECT_NEAR(t->escala(), 1.0, 1e-6);
}

TEST_F(PanelDePantallas, DosLlegadasSeguidasDestellanDosVeces)
{
    montarCon(tres());
    TarjetaPantalla* t = tarjeta(u"p3"_s);
    EXPECT_EQ(t->destinos(), &destinos);
    destinos.avisarRecibida(u"p3"_s);
    avanzar(16ms);
    EXPECT_TRUE(t->recibiendo());
    EXPECT_EQ(t->llegadas(), 1);
    // Se encoge hasta 0,92 en el primer 22 % y vuelve a 1 con rebote.
    avanzar(142ms);
    EXPECT_NEAR(t->escala(), 0.92, 0.01);
    avanzar(600ms);
    EXPECT_FALSE(t->recibiendo());
    EXPECT_DOUBLE_EQ(t->escala(), 1.0);

    destinos.avisarRecibida(u"p3"_s);
    avanzar(16ms);
    EXPECT_TRUE(t->recibiendo());
    EXPECT_EQ(t->llegadas(), 2);
    // Las demás no.
    EXPECT_EQ(tarjeta(u"p2"_s)->llegadas(), 0);
    EXPECT_FALSE(tarjeta(u"p2"_s)->recibiendo());
}

TEST(PanelSinAmbito, FueraDelEditorNoSeRegistraNiDestellaPeroFunciona)
{
    RelojFalso reloj;
    EditorDiagramaController controller(leer(tres()));
    PanelPantallas panel(&controller, {}, {});
    UtilWidgets::mostrar(&panel, QSize(260, 700));
    ASSERT_EQ(panel.tarjetas().size(), 3);
    EXPECT_EQ(panel.tarjeta(u"p2"_s)->destinos(), nullptr);
    UtilWidgets::clic(panel.lista(), panel.tarjeta(u"p2"_s)->geometry().center());
    EXPECT_EQ(controller.pantallaId(), u"p2"_s);
}

// --- Miniatura viva ----------------------------------------------------------------------------------------

TEST_F(PanelDePantallas, LaMiniaturaSeRehaceComoMuchoCadaCuartoDeSegundoYSiempreTrasElUltimoCambio)
{
    montarCon(tres());
    controller->irAPantalla(u"p2"_s);
    avanzar(300ms);
    MiniaturaPantallaViva* m = tarjeta(u"p2"_s)->miniatura();
    MiniaturaPantallaViva* otra = tarjeta(u"p3"_s)->miniatura();
    const int antes = m->reconstrucciones();
    const int otraAntes = otra->reconstrucciones();
    // Un aviso sin cambio de la pantalla (la selección) no la rehace.
    controller->seleccionar(u"s0"_s);
    avanzar(50ms);
    EXPECT_EQ(m->reconstrucciones(), antes);

    // Un segundo tecleando en un elemento, un cambio cada 50 ms.
    for (int i = 0; i < 20; ++i) {
        Edicion::actualizarElemento(*controller, u"s0"_s, moverA(100 + i, 100), u"mover_s0"_s);
        avanzar(50ms);
    }
    const int durante = m->reconstrucciones() - antes;
    EXPECT_GE(durante, 4);
    EXPECT_LE(durante, 5);
    // El último cambio se dibuja antes de 250 ms.
    avanzar(250ms);
    EXPECT_FALSE(m->pendiente());
    EXPECT_TRUE(MiniaturaPantallaViva::misma(m->mostrada(), controller->pantalla()));
    EXPECT_DOUBLE_EQ(buscar(m->mostrada(), u"s0"_s)->marco().x(), 119);
    // Las pantallas que no cambiaron no se rehicieron.
    EXPECT_EQ(otra->reconstrucciones(), otraAntes);
}

TEST(MiniaturaViva, UnaPantallaIgualALaMostradaCancelaLoPendiente)
{
    RelojFalso reloj;
    const Diagrama d = leer(tres());
    const PantallaDiagrama a = *d.pantalla(u"p2"_s);
    const PantallaDiagrama b = a.copyWith({.elementos = QList<PunteroElemento>{a.elementos().front()}});
    int avisos = 0;
    MiniaturaPantallaViva m(a, [&] { ++avisos; });
    // Recién creada: el cambio espera su turno.
    m.poner(b);
    EXPECT_TRUE(m.pendiente());
    // Vuelve la que se ve: nada que dibujar, y el temporizador se cancela.
    m.poner(a);
    EXPECT_FALSE(m.pendiente());
    reloj.avanzar(300ms);
    EXPECT_EQ(m.reconstrucciones(), 1);
    EXPECT_EQ(avisos, 0);
    // Pasado el intervalo, un cambio se dibuja en seguida.
    m.poner(b);
    EXPECT_EQ(m.reconstrucciones(), 2);
    EXPECT_EQ(avisos, 1);
}

TEST(MiniaturaViva, TrasEditarSoloLoSucioEsLaMismaImagenQueUnDibujoNuevo)
{
    RelojFalso reloj;
    EditorDiagramaController c(PantallaEdicion::documento());
    MiniaturaPantallaViva m(c.pantalla(), [] {});
    const QSize tam(400, 225);
    QImage vista(tam, QImage::Format_ARGB32_Premultiplied);
    const auto pintar = [&] {
        vista.fill(Qt::black);
        QPainter q(&vista);
        m.pintar(q, QRectF(QPointF(), tam), 1.0);
    };
    pintar();
    QStringList tarjetas;
    for (const PunteroElemento& e : c.pantalla().elementos())
        if (e->clase() == TipoElemento::tarjeta && !e->enContenedor())
            tarjetas << e->id();
    ASSERT_GE(tarjetas.size(), 12);
    // Doce tarjetas llevadas a otro sitio, una tras otra, con lo que se ve pintado entre medias: cada vez
    // solo se repintan sus rectángulos en la imagen guardada.
    for (int i = 0; i < 12; ++i) {
        Edicion::actualizarElemento(c, tarjetas[i], moverA(300 + 37 * i, 500 + 11 * i));
        reloj.avanzar(300ms);
        m.poner(c.pantalla());
        pintar();
    }
    EXPECT_EQ(m.reconstrucciones(), 13);
    EXPECT_EQ(m.dibujos(), 13);
    // Lo mismo que la miniatura de la pantalla final dibujada de cero (sin las esquinas, que esa redondea).
    const QImage nueva = miniaturaPantalla(c.pantalla(), tam);
    int distintos = 0;
    for (int y = 6; y < tam.height() - 6; ++y)
        for (int x = 6; x < tam.width() - 6; ++x) {
            const QRgb a = vista.pixel(x, y);
            const QRgb b = nueva.pixel(x, y);
            if (std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b))}) > 40)
                ++distintos;
        }
    EXPECT_EQ(distintos, 0);
}

// --- Preguntas ---------------------------------------------------------------------------------------------

class Preguntas : public testing::Test, public ConNavegador
{
protected:
    void SetUp() override { montar(); }
};

TEST_F(Preguntas, PedirTextoSeleccionaElInicialYDevuelveLoTecleadoSinRecortar)
{
    auto r = lanzar(pedirTexto(pagina, u"Nombre del grupo"_s, {.inicial = u"Cámaras"_s}));
    avanzar(300ms);
    ASSERT_TRUE(marco());
    EXPECT_EQ(marco()->opciones().titulo, u"Nombre del grupo"_s);
    EXPECT_EQ(marco()->opciones().icono, Iconos::editar);
    EXPECT_EQ(marco()->opciones().anchoMaximo, 380);
    auto* campo = enDialogo<QLineEdit>(u"campoPedirTexto"_s);
    ASSERT_TRUE(campo);
    EXPECT_EQ(campo->selectedText(), u"Cámaras"_s);
    EXPECT_EQ(QApplication::focusWidget(), campo);
    QTest::keyClicks(campo, u"  Nuevo  "_s);
    pulsar(u"aceptarPedirTexto"_s);
    ASSERT_TRUE(r->terminada);
    EXPECT_EQ(r->valor, u"  Nuevo  "_s);
}

TEST_F(Preguntas, PedirTextoCerradoFueraNoDevuelveNada)
{
    auto r = lanzar(pedirTexto(pagina, u"Renombrar"_s));
    avanzar(300ms);
    EXPECT_EQ(enDialogo<QLineEdit>(u"campoPedirTexto"_s)->text(), QString());
    clicFuera();
    ASSERT_TRUE(r->terminada);
    EXPECT_FALSE(r->valor);
}

TEST_F(Preguntas, ConfirmarPoneCadaTextoEnSuSitio)
{
    auto r = lanzar(confirmar(pagina, {.boton = u"Descartar"_s,
                                       .mensaje = u"Se pierde lo no guardado."_s,
                                       .titulo = u"¿Descartar el borrador?"_s}));
    avanzar(300ms);
    ASSERT_TRUE(marco());
    EXPECT_EQ(marco()->opciones().titulo, u"¿Descartar el borrador?"_s);
    EXPECT_EQ(marco()->opciones().icono, Iconos::borrar);
    EXPECT_TRUE(marco()->opciones().peligro);
    EXPECT_EQ(QTextDocumentFragment::fromHtml(enDialogo<QLabel>(u"mensajeConfirmar"_s)->text()).toPlainText(),
              u"Se pierde lo no guardado."_s);
    EXPECT_EQ(enDialogo<QAbstractButton>(u"aceptarConfirmar"_s)->text(), u"Descartar"_s);
    EXPECT_EQ(enDialogo<QAbstractButton>(u"cancelarConfirmar"_s)->text(), u"Cancelar"_s);
    pulsar(u"aceptarConfirmar"_s);
    ASSERT_TRUE(r->terminada);
    EXPECT_TRUE(r->valor);
}

} // namespace PanelPantallasTest
