#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <QCoroTask>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace NavegadorTest {

// Página de un color liso, para reconocerla en capturas y con childAt.
class Pagina : public QWidget
{
public:
    explicit Pagina(QColor color, QSize sugerido = {200, 120}) : _color(color), _sugerido(sugerido) {}
    QSize sizeHint() const override { return _sugerido; }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), _color); }

private:
    QColor _color;
    QSize _sugerido;
};

// El widget visible más alto en un punto del navegador (la página, el diálogo o la entrada).
QWidget* arriba(Navegador& n, QPoint p)
{
    return n.childAt(p);
}

QCoro::Task<> esperarDialogo(QWidget* contexto, QWidget* contenido, OpcionesModal opciones,
                             std::optional<QVariant>* destino, bool* terminado)
{
    *destino = co_await Dialogos::mostrar(contexto, contenido, std::move(opciones));
    *terminado = true;
}

// Campo que usa Escape (para deshacer lo escrito) y no lo deja subir.
class CampoConEscape : public QLineEdit
{
protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->key() != Qt::Key_Escape)
            return QLineEdit::keyPressEvent(evento);
        clear();
        evento->accept();
    }
};

// Contenido de diálogo con un campo de texto.
QWidget* contenidoConCampo(QLineEdit* campo)
{
    auto* contenido = new QWidget;
    auto* disposicion = new QVBoxLayout(contenido);
    disposicion->addWidget(campo);
    return contenido;
}

class Navegacion : public testing::Test
{
protected:
    void SetUp() override
    {
        navegador.resize(800, 600);
        navegador.empujar(raiz);
        UtilWidgets::mostrar(&navegador);
    }

    RelojFalso reloj;
    Navegador navegador;
    Pagina* raiz = new Pagina(Qt::white);
};

} // namespace NavegadorTest

using namespace NavegadorTest;

TEST_F(Navegacion, EmpujarYSacarConResultado)
{
    QPointer<Pagina> segunda = new Pagina(Qt::blue);
    Ruta* ruta = navegador.empujar(segunda, Transicion::fundido(300ms));
    EXPECT_EQ(navegador.profundidad(), 2);
    // Durante la entrada la página de debajo sigue viéndose.
    reloj.avanzar(100ms);
    EXPECT_TRUE(navegador.enTransicion());
    EXPECT_TRUE(raiz->isVisibleTo(&navegador));
    reloj.avanzar(250ms);
    EXPECT_FALSE(navegador.enTransicion());
    EXPECT_FALSE(raiz->isVisibleTo(&navegador));
    EXPECT_EQ(arriba(navegador, {400, 300}), segunda.data());

    auto resultado = ruta->resultadoComo<int>();
    EXPECT_TRUE(navegador.sacar(QVariant(42)));
    EXPECT_EQ(navegador.profundidad(), 1);
    EXPECT_TRUE(raiz->isVisibleTo(&navegador));
    EXPECT_EQ(QCoro::waitFor(resultado), std::optional<int>(42));
    // La página sale con su transición y después se destruye.
    EXPECT_FALSE(segunda.isNull());
    reloj.avanzar(350ms);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(segunda.isNull());
    EXPECT_EQ(arriba(navegador, {400, 300}), raiz);

    // La única página no se saca.
    EXPECT_FALSE(navegador.sacar());
    EXPECT_EQ(navegador.profundidad(), 1);
}

// Cerrar una ruta mientras aún entra: la salida parte de donde iba y la navegación acaba quieta.
struct CierreDuranteEntrada
{
    const char* nombre;
    bool modal;
    bool animarSalida; // por `sacar` (anima) o por `sacarRuta` de una ruta que ya no está arriba
};

class CerrarMientrasEntra : public Navegacion, public testing::WithParamInterface<CierreDuranteEntrada>
{
};

TEST_P(CerrarMientrasEntra, NoDejaLaNavegacionEnTransicion)
{
    const auto caso = GetParam();
    QPointer<Pagina> pagina = new Pagina(Qt::blue);
    Ruta* ruta = nullptr;
    if (caso.modal) {
        OpcionesModal opciones;
        opciones.transicion = Transicion::fundido(300ms);
        ruta = navegador.empujarModal(pagina, std::move(opciones));
    } else {
        ruta = navegador.empujar(pagina, Transicion::fundido(300ms));
    }
    if (!caso.animarSalida)
        navegador.empujar(new Pagina(Qt::green), Transicion::ninguna());
    reloj.avanzar(100ms);
    ASSERT_TRUE(navegador.enTransicion());
    EXPECT_TRUE(navegador.sacarRuta(ruta));
    reloj.avanzar(400ms);
    EXPECT_FALSE(navegador.enTransicion());
    EXPECT_EQ(navegador.profundidad(), caso.animarSalida ? 1 : 2);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pagina.isNull());
}

INSTANTIATE_TEST_SUITE_P(Navegacion, CerrarMientrasEntra,
                         testing::Values(CierreDuranteEntrada{"pagina", false, true},
                                         CierreDuranteEntrada{"dialogo", true, true},
                                         CierreDuranteEntrada{"paginaTapada", false, false},
                                         CierreDuranteEntrada{"dialogoTapado", true, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Navegacion, ReemplazarTodasConcluyeLasAnterioresSinResultado)
{
    navegador.empujar(new Pagina(Qt::red), Transicion::ninguna());
    Ruta* tercera = navegador.empujar(new Pagina(Qt::green), Transicion::ninguna());
    auto resultado = tercera->resultado();
    QPointer<QWidget> antigua = raiz;
    auto* nueva = new Pagina(Qt::yellow);
    navegador.reemplazarTodas(nueva, Transicion::fundidoEscala(700ms, 0.95, Curva::entradaSalida()));
    EXPECT_EQ(navegador.profundidad(), 1);
    EXPECT_EQ(navegador.rutaSuperior()->pagina(), nueva);
    EXPECT_EQ(QCoro::waitFor(resultado), std::nullopt);
    // Las anteriores se ven debajo mientras la nueva entra, y se van al terminar.
    reloj.avanzar(300ms);
    EXPECT_FALSE(antigua.isNull());
    reloj.avanzar(500ms);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(antigua.isNull());
    EXPECT_EQ(arriba(navegador, {400, 300}), nueva);
}

TEST_F(Navegacion, ElResultadoDelDialogoLlegaAQuienEspera)
{
    auto* contenido = new QWidget;
    contenido->resize(300, 200);
    auto* boton = new QPushButton(u"Aceptar"_s, contenido);
    QObject::connect(boton, &QPushButton::clicked, boton,
                     [boton] { Dialogos::cerrar(boton, QVariant(u"sí"_s)); });
    std::optional<QVariant> valor;
    bool terminado = false;
    OpcionesModal opciones;
    opciones.tamano = QSize(300, 200);
    auto tarea = esperarDialogo(raiz, contenido, opciones, &valor, &terminado);
    reloj.avanzar(200ms);
    EXPECT_EQ(navegador.profundidad(), 2);
    EXPECT_TRUE(navegador.rutaSuperior()->esModal());
    // El diálogo encuentra su navegador y su overlay subiendo por los padres.
    EXPECT_EQ(Navegador::de(boton), &navegador);
    EXPECT_EQ(Overlay::de(boton), navegador.overlay());
    // La página de debajo de un diálogo sigue a la vista.
    EXPECT_TRUE(raiz->isVisibleTo(&navegador));

    UtilWidgets::clic(boton);
    QCoro::waitFor(tarea);
    ASSERT_TRUE(terminado);
    ASSERT_TRUE(valor.has_value());
    EXPECT_EQ(valor->toString(), u"sí"_s);
    EXPECT_EQ(navegador.profundidad(), 1);
}

TEST_F(Navegacion, PulsarLaBarreraDescartaSoloSiSePermite)
{
    for (const bool permitir : {false, true}) {
        auto* contenido = new Pagina(Qt::darkGreen);
        OpcionesModal opciones;
        opciones.cerrarAlPulsarFuera = permitir;
        opciones.tamano = QSize(300, 200);
        opciones.etiquetaBarrera = u"Cerrar"_s;
        std::optional<QVariant> valor = QVariant(-1);
        bool terminado = false;
        auto tarea = esperarDialogo(raiz, contenido, opciones, &valor, &terminado);
        reloj.avanzar(200ms);
        QWidget* barrera = arriba(navegador, {20, 20});
        ASSERT_NE(barrera, nullptr);
        EXPECT_EQ(barrera->accessibleName(), u"Cerrar"_s);
        // Un clic en el contenido no cierra nunca.
        UtilWidgets::clic(contenido);
        EXPECT_EQ(navegador.profundidad(), 2);
        UtilWidgets::clic(barrera, {20, 20});
        reloj.avanzar(200ms);
        if (permitir) {
            QCoro::waitFor(tarea);
            EXPECT_TRUE(terminado);
            EXPECT_EQ(valor, std::nullopt);
            EXPECT_EQ(navegador.profundidad(), 1);
        } else {
            EXPECT_FALSE(terminado);
            EXPECT_EQ(navegador.profundidad(), 2);
            navegador.sacar(QVariant(7));
            QCoro::waitFor(tarea);
            EXPECT_EQ(valor->toInt(), 7);
        }
    }
}

TEST_F(Navegacion, ElOverlayQuedaEncimaDeLasRutasAnterioresYDebajoDeLasNuevas)
{
    auto* mensaje = new Pagina(Qt::black);
    navegador.overlay()->insertar(mensaje, Overlay::Ajuste::Libre);
    mensaje->setGeometry(16, 500, 768, 80);
    EXPECT_EQ(arriba(navegador, {400, 540}), mensaje);
    EXPECT_EQ(arriba(navegador, {400, 100}), raiz);

    auto* encima = new Pagina(Qt::cyan);
    navegador.empujar(encima, Transicion::ninguna());
    EXPECT_EQ(arriba(navegador, {400, 540}), encima);
    // Al sacar la página, la entrada vuelve a verse y sigue en el overlay.
    navegador.sacar();
    reloj.avanzar(400ms);
    EXPECT_EQ(arriba(navegador, {400, 540}), mensaje);
    EXPECT_EQ(navegador.overlay()->entradas(), QList<QWidget*>{mensaje});

    // Una entrada que llena sigue el tamaño del navegador.
    auto* velo = new QWidget;
    navegador.overlay()->insertar(velo);
    navegador.resize(640, 480);
    EXPECT_EQ(velo->geometry(), QRect(0, 0, 640, 480));
    navegador.overlay()->quitar(mensaje);
    navegador.overlay()->quitar(velo);
    EXPECT_TRUE(navegador.overlay()->entradas().isEmpty());
}

TEST(Navegador, NavegadoresAnidadosYDestruccionConRutasAbiertas)
{
    RelojFalso reloj;
    auto* exterior = new Navegador;
    auto* interior = new Navegador;
    exterior->empujar(interior, Transicion::ninguna());
    auto* pagina = new Pagina(Qt::gray);
    interior->empujar(pagina, Transicion::ninguna());
    EXPECT_EQ(Navegador::de(pagina), interior);
    EXPECT_EQ(Navegador::raizDe(pagina), exterior);

    Ruta* ruta = interior->empujar(new Pagina(Qt::magenta), Transicion::ninguna());
    auto resultado = ruta->resultado();
    delete exterior;
    EXPECT_EQ(QCoro::waitFor(resultado), std::nullopt);
}

TEST_F(Navegacion, DialogoConDesenfoqueSeVeComoSeEspera)
{
    // Fondo con rayas finas: el desenfoque las funde en gris.
    auto* rayas = new QWidget;
    rayas->setAutoFillBackground(true);
    auto* disposicion = new QVBoxLayout(rayas);
    for (int i = 0; i < 100; ++i) {
        auto* raya = new Pagina(i % 2 ? Qt::black : Qt::white, {800, 6});
        raya->setFixedHeight(6);
        disposicion->addWidget(raya);
    }
    disposicion->setSpacing(0);
    disposicion->setContentsMargins(0, 0, 0, 0);
    navegador.empujar(rayas, Transicion::ninguna());
    OpcionesModal opciones;
    opciones.colorBarrera = QColor(0, 0, 0, 82);
    opciones.sigmaDesenfoque = 6;
    opciones.tamano = QSize(400, 300);
    opciones.transicion = Transicion::fundidoEscala(360ms, 0.95, Curva::salidaCubica());
    opciones.transicion.desplazamientoInicial = QPointF(0, 0.02);
    opciones.transicion.curvaInversa = Curva::entradaCubica();
    navegador.empujarModal(new Pagina(QColor(0xBE, 0x29, 0x18)), opciones);
    reloj.avanzar(400ms);
    const QImage imagen = UtilWidgets::capturar(&navegador);
    UtilWidgets::guardarCaptura(&navegador, QDir::temp().filePath(u"velmora-dialogo-desenfoque.png"_s));
    // Centro: el diálogo, opaco.
    EXPECT_EQ(imagen.pixelColor(400, 300), QColor(0xBE, 0x29, 0x18));
    // Esquina: rayas desenfocadas bajo la barrera: ni blanco ni negro puros, y parecidas entre sí.
    const QColor a = imagen.pixelColor(20, 99), b = imagen.pixelColor(20, 105);
    EXPECT_GT(a.value(), 40);
    EXPECT_LT(a.value(), 215);
    EXPECT_LT(std::abs(a.value() - b.value()), 20);
}

// Un diálogo con una pieza que se funde por su cuenta (un efecto de opacidad propio, como las filas que
// entran escalonadas) se ve entero en cada fotograma de su transición, también en el de reposo con que
// empieza la salida: ahí el efecto de la transición no pinta la fuente directamente, que deja sin pintar
// los efectos de dentro.
TEST_F(Navegacion, LaPiezaConEfectoPropioSeVeAlEntrarYAlSalirElDialogo)
{
    auto* contenido = new Pagina(Qt::white, {400, 300});
    auto* pieza = new Pagina(Qt::red);
    pieza->setParent(contenido);
    pieza->setGeometry(100, 100, 200, 100);
    auto* efecto = new QGraphicsOpacityEffect(pieza);
    efecto->setOpacity(0.5);
    pieza->setGraphicsEffect(efecto);
    OpcionesModal opciones;
    opciones.tamano = QSize(400, 300);
    opciones.transicion = Transicion::fundidoEscala(200ms, 0.9);
    navegador.empujarModal(contenido, opciones);
    auto colorPieza = [&] { return UtilWidgets::capturar(&navegador).pixelColor(400, 300); };
    // Rojo al 50 % sobre blanco.
    auto esperado = [](QColor c) { return std::abs(c.red() - 255) <= 3 && std::abs(c.green() - 128) <= 3; };
    for (int paso = 0; paso < 6; ++paso) {
        reloj.avanzar(50ms);
        const QColor c = colorPieza();
        if (paso >= 4) // abierto del todo
            EXPECT_TRUE(esperado(c)) << "paso " << paso << ": " << c.name().toStdString();
    }
    ASSERT_TRUE(navegador.sacar());
    const QColor alSalir = colorPieza();
    EXPECT_TRUE(esperado(alSalir)) << alSalir.name().toStdString();
    reloj.avanzar(400ms);
}

struct CasoEscape
{
    const char* nombre;
    bool cerrarAlPulsarFuera;
    std::optional<bool> cerrarConEscape;
    bool campoUsaEscape;
    bool cierra;
};

void PrintTo(const CasoEscape& caso, std::ostream* os)
{
    *os << caso.nombre;
}

class EscapeEnDialogo : public Navegacion, public testing::WithParamInterface<CasoEscape>
{
};

TEST_P(EscapeEnDialogo, CierraSinResultadoSoloSiElDialogoLoPermite)
{
    const auto& caso = GetParam();
    QLineEdit* campo = caso.campoUsaEscape ? new CampoConEscape : new QLineEdit;
    OpcionesModal opciones;
    opciones.cerrarAlPulsarFuera = caso.cerrarAlPulsarFuera;
    opciones.cerrarConEscape = caso.cerrarConEscape;
    opciones.tamano = QSize(300, 120);
    std::optional<QVariant> valor = QVariant(-1);
    bool terminado = false;
    auto tarea = esperarDialogo(raiz, contenidoConCampo(campo), opciones, &valor, &terminado);
    reloj.avanzar(200ms);
    UtilWidgets::teclear(campo, u"hola"_s);
    UtilWidgets::tecla(campo, Qt::Key_Escape);
    reloj.avanzar(200ms);
    if (caso.cierra) {
        ASSERT_EQ(navegador.profundidad(), 1);
        QCoro::waitFor(tarea);
        EXPECT_TRUE(terminado);
        EXPECT_EQ(valor, std::nullopt);
        EXPECT_EQ(navegador.profundidad(), 1);
        return;
    }
    EXPECT_FALSE(terminado);
    EXPECT_EQ(navegador.profundidad(), 2);
    // El campo que usa Escape lo ha recibido antes que el diálogo.
    EXPECT_EQ(campo->text(), caso.campoUsaEscape ? QString() : u"hola"_s);
    navegador.sacar(QVariant(7));
    QCoro::waitFor(tarea);
    EXPECT_EQ(valor->toInt(), 7);
}

INSTANTIATE_TEST_SUITE_P(Navegacion, EscapeEnDialogo,
                         testing::Values(CasoEscape{"Descartable", true, std::nullopt, false, true},
                                         CasoEscape{"NoDescartable", false, std::nullopt, false, false},
                                         CasoEscape{"CampoQueUsaEscape", true, std::nullopt, true, false},
                                         CasoEscape{"SoloConEscape", false, true, false, true},
                                         CasoEscape{"BarreraSinEscape", true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Navegacion, EscapeCierraElDialogoDeArribaAunqueElFocoEsteDebajo)
{
    auto* campoPagina = new QLineEdit(raiz);
    auto* campoBajo = new QLineEdit;
    OpcionesModal opciones;
    opciones.tamano = QSize(300, 120);
    std::optional<QVariant> valorBajo, valorAlto;
    bool bajoTerminado = false, altoTerminado = false;
    auto bajo = esperarDialogo(raiz, contenidoConCampo(campoBajo), opciones, &valorBajo, &bajoTerminado);
    reloj.avanzar(200ms);
    opciones.cerrarAlPulsarFuera = false;
    auto alto = esperarDialogo(raiz, contenidoConCampo(new QLineEdit), opciones, &valorAlto, &altoTerminado);
    reloj.avanzar(200ms);
    ASSERT_EQ(navegador.profundidad(), 3);

    // El de arriba no se deja cerrar: Escape desde el de debajo tampoco cierra el de debajo.
    UtilWidgets::tecla(campoBajo, Qt::Key_Escape);
    reloj.avanzar(200ms);
    EXPECT_EQ(navegador.profundidad(), 3);
    navegador.sacar(QVariant(1));
    QCoro::waitFor(alto);
    reloj.avanzar(200ms);

    // Escape desde la página de debajo cierra el diálogo que queda encima; otro más ya no hace nada.
    UtilWidgets::tecla(campoPagina, Qt::Key_Escape);
    reloj.avanzar(200ms);
    ASSERT_EQ(navegador.profundidad(), 1);
    QCoro::waitFor(bajo);
    EXPECT_TRUE(bajoTerminado);
    EXPECT_EQ(valorBajo, std::nullopt);
    UtilWidgets::tecla(campoPagina, Qt::Key_Escape);
    EXPECT_EQ(navegador.profundidad(), 1);
}

// Volver atrás (la flecha de una barra, la tecla o el botón de atrás del ratón): una página que lo retiene
// se queda y hace su propia salida; sin retener, sale como con `sacar`.
TEST_F(Navegacion, VolverAtrasRespetaLaPaginaQueLoRetiene)
{
    QPointer<Pagina> editor = new Pagina(Qt::blue);
    Ruta* ruta = navegador.empujar(editor, Transicion::fundido(100ms));
    reloj.avanzar(150ms);
    int salidasPropias = 0;
    bool retener = true;
    ruta->retenerAtras([&] {
        if (retener)
            ++salidasPropias;
        return retener;
    });
    EXPECT_FALSE(navegador.atras());
    EXPECT_EQ(navegador.profundidad(), 2);
    QKeyEvent atrasTecla(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
    QApplication::sendEvent(editor, &atrasTecla);
    QTest::mouseClick(editor, Qt::BackButton, {}, QPoint(50, 50));
    EXPECT_EQ(salidasPropias, 3) << "la barra, la tecla y el ratón piden volver";
    EXPECT_EQ(navegador.profundidad(), 2);
    retener = false;
    QTest::mouseClick(editor, Qt::BackButton, {}, QPoint(50, 50));
    EXPECT_EQ(navegador.profundidad(), 1);
    EXPECT_EQ(salidasPropias, 3);
    // La única página no se saca al volver, pero puede quedarse la petición (una pestaña que sube un nivel).
    EXPECT_FALSE(navegador.atras());
    EXPECT_EQ(navegador.profundidad(), 1);
    int deLaUnica = 0;
    navegador.rutaSuperior()->retenerAtras([&] { return ++deLaUnica == 1; });
    EXPECT_FALSE(navegador.atras());
    EXPECT_FALSE(navegador.atras());
    EXPECT_EQ(deLaUnica, 2);
    EXPECT_EQ(navegador.profundidad(), 1);
}
