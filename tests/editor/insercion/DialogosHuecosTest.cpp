// Los diálogos de los huecos de un contenedor abiertos de verdad en un navegador con el reloj falso: los
// límites del número, "hueco" y "huecos", los pasos apagados, la vista previa de un contenedor ancho y de uno
// alto, "Crear", "Cancelar" y el clic fuera; el diálogo de un hueco sin elementos que mover, su título y lo
// que responde al elegir una opción o un elemento.

#include "ApoyoPantallas.h"

#include "Editor/Insercion/DialogosHuecos.h"

#include "Diagrama/Documento/ElementoForma.h"
#include "Diagrama/Documento/ElementoTexto.h"
#include "Diagrama/Geometria/GeometriaHuecos.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>

using namespace Qt::StringLiterals;
using namespace ApoyoPantallas;
using namespace DialogosHuecos;

namespace DialogosHuecosTest {

// La acción de una opción: cuenta sus corridas.
QCoro::Task<> contar(std::shared_ptr<int> corridas)
{
    if (corridas)
        ++*corridas;
    co_return;
}

QList<OpcionHueco> opciones(int n, std::shared_ptr<int> corridas = {})
{
    QList<OpcionHueco> r;
    for (int i = 0; i < n; ++i)
        r.append({u"Opción "_s + QString::number(i), u"Sub"_s, IconoElemento{IconoMaterial(0xe145), u"add"},
                  [corridas] { return contar(corridas); }});
    return r;
}

PunteroElemento texto(const QString& id)
{
    return ElementoTexto().copyWith({.comunes = {.id = id, .marco = Marco(0, 0, 100, 40)}, .texto = id});
}

class Dialogos : public ConNavegador, public testing::Test
{
protected:
    void SetUp() override { montar(QSize(1000, 760)); }

    DialogoHuecos* huecos() const { return dialogo() ? dialogo()->findChild<DialogoHuecos*>() : nullptr; }
    DialogoHueco* hueco() const { return dialogo() ? dialogo()->findChild<DialogoHueco*>() : nullptr; }

    std::shared_ptr<Respuesta<std::optional<int>>> abrirHuecos(int n, QSizeF tamano = QSizeF(1100, 600))
    {
        auto r = lanzar(pedirHuecosContenedor(pagina, n, tamano));
        avanzar(300ms);
        EXPECT_TRUE(huecos());
        return r;
    }
    std::shared_ptr<Respuesta<std::optional<EleccionHueco>>> abrirHueco(QList<PunteroElemento> movibles,
                                                                        int numero, QList<OpcionHueco> lista)
    {
        auto r = lanzar(elegirParaHueco(pagina, std::move(movibles), numero, std::move(lista)));
        avanzar(300ms);
        EXPECT_TRUE(hueco());
        return r;
    }
    template <typename R> bool terminada(const R& r)
    {
        return reloj.esperarAcompasado([&] { return r->terminada && !dialogo(); });
    }
};

} // namespace DialogosHuecosTest

using namespace DialogosHuecosTest;

TEST_F(Dialogos, ElNumeroEmpiezaLimitadoYLosPasosSeApaganEnLosExtremos)
{
    struct Caso
    {
        int pedido;
        int visto;
        bool menos;
        bool mas;
        const char16_t* etiqueta;
    };
    const Caso casos[] = {{0, 1, false, true, u"hueco"},
                          {1, 1, false, true, u"hueco"},
                          {2, 2, true, true, u"huecos"},
                          {60, 48, true, false, u"huecos"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pedido);
        auto r = abrirHuecos(c.pedido);
        ASSERT_TRUE(huecos());
        EXPECT_EQ(huecos()->n(), c.visto);
        EXPECT_EQ(huecos()->numero()->numero(), c.visto);
        EXPECT_EQ(huecos()->numero()->etiqueta(), QString::fromUtf16(c.etiqueta));
        EXPECT_EQ(huecos()->menos()->atiende(), c.menos);
        EXPECT_EQ(huecos()->mas()->atiende(), c.mas);
        EXPECT_EQ(huecos()->menos()->isEnabled(), c.menos);
        EXPECT_EQ(huecos()->vista()->pintados(), c.visto);
        pulsar(u"crearHuecos"_s);
        ASSERT_TRUE(terminada(r));
        EXPECT_EQ(r->valor, std::optional<int>(c.visto));
    }
}

TEST_F(Dialogos, LosPasosCambianElNumeroConSuFundidoYCrearDaElQueSeVe)
{
    auto r = abrirHuecos(1);
    ASSERT_TRUE(huecos());
    // Un clic en el menos apagado no hace nada.
    UtilWidgets::clic(huecos()->menos());
    avanzar(300ms);
    EXPECT_EQ(huecos()->n(), 1);
    UtilWidgets::clic(huecos()->mas());
    // A mitad del fundido se ven los dos números; al acabar, solo el nuevo.
    avanzar(80ms);
    EXPECT_GT(huecos()->numero()->progreso(), 0.2);
    EXPECT_LT(huecos()->numero()->progreso(), 0.8);
    avanzar(300ms);
    EXPECT_EQ(huecos()->numero()->progreso(), 1.0);
    EXPECT_EQ(huecos()->numero()->etiqueta(), u"huecos"_s);
    UtilWidgets::clic(huecos()->mas());
    avanzar(300ms);
    EXPECT_EQ(huecos()->n(), 3);
    // Los huecos se deslizan a su sitio: al acabar, donde dice la rejilla del contenedor.
    const QList<QRectF> ahora = huecos()->vista()->huecosAhora();
    const QList<QRectF> destinos = huecos()->vista()->destinos();
    ASSERT_EQ(ahora.size(), 3);
    ASSERT_EQ(destinos.size(), 3);
    const QRectF caja = huecos()->vista()->caja();
    const double s = caja.width() / 1100;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(ahora[i].x(), caja.x() + destinos[i].x() * s, 0.01);
        EXPECT_NEAR(ahora[i].width(), destinos[i].width() * s, 0.01);
    }
    pulsar(u"crearHuecos"_s);
    ASSERT_TRUE(terminada(r));
    EXPECT_EQ(r->valor, std::optional<int>(3));
}

TEST_F(Dialogos, LaVistaPreviaTieneLasProporcionesDelContenedor)
{
    struct Caso
    {
        QSizeF tamano;
        int n;
    };
    for (const Caso& c : {Caso{QSizeF(1600, 300), 4}, Caso{QSizeF(300, 900), 6}}) {
        SCOPED_TRACE(c.tamano.width());
        auto r = abrirHuecos(c.n, c.tamano);
        ASSERT_TRUE(huecos());
        const QRectF caja = huecos()->vista()->caja();
        EXPECT_NEAR(caja.width() / caja.height(), c.tamano.width() / c.tamano.height(), 0.05);
        // Los números van del 1 en el orden de la rejilla del contenedor.
        const Rectangulo area{0, 0, c.tamano.width(), c.tamano.height()};
        QList<QRectF> esperados;
        for (const Rectangulo& h : rectsHuecos(area, c.n))
            esperados << h.rect();
        EXPECT_EQ(huecos()->vista()->destinos(), esperados);
        EXPECT_EQ(huecos()->vista()->huecosAhora().size(), c.n);
        pulsar(u"cancelarHuecos"_s);
        ASSERT_TRUE(terminada(r));
        EXPECT_FALSE(r->valor);
    }
    // Ancho y bajo frente a estrecho y alto.
    auto ancho = abrirHuecos(2, QSizeF(1600, 300));
    const QRectF a = huecos()->vista()->caja();
    clicFuera();
    ASSERT_TRUE(terminada(ancho));
    EXPECT_FALSE(ancho->valor);
    auto alto = abrirHuecos(2, QSizeF(300, 900));
    const QRectF b = huecos()->vista()->caja();
    clicFuera();
    ASSERT_TRUE(terminada(alto));
    EXPECT_GT(a.width(), a.height());
    EXPECT_LT(b.width(), b.height());
}

TEST_F(Dialogos, SinElementosQueMoverNoHaySegmentosYSeVenLasOpciones)
{
    auto r = abrirHueco({}, 7, opciones(17));
    ASSERT_TRUE(hueco());
    EXPECT_FALSE(hueco()->segmentos());
    EXPECT_EQ(marco()->opciones().titulo, u"Hueco 7"_s);
    EXPECT_EQ(marco()->opciones().subtitulo, std::optional<QString>(u"¿Qué pones aquí?"_s));
    const QList<Opcion*> filas = hueco()->filas();
    ASSERT_EQ(filas.size(), 17);
    // Dos columnas: la segunda opción a la derecha de la primera, la tercera debajo.
    EXPECT_GT(filas[1]->x(), filas[0]->x());
    EXPECT_EQ(filas[1]->y(), filas[0]->y());
    EXPECT_GT(filas[2]->y(), filas[0]->y());
    // La lista no pasa de 380.
    EXPECT_LE(hueco()->lista()->height(), altoMaximoLista);
    pulsar(u"cancelarHueco"_s);
    ASSERT_TRUE(terminada(r));
    EXPECT_FALSE(r->valor);
}

TEST_F(Dialogos, UnaOpcionVuelveComoOpcionSinCorrerSuAccion)
{
    auto corridas = std::make_shared<int>(0);
    auto r = abrirHueco({texto(u"a"_s)}, 1, opciones(3, corridas));
    ASSERT_TRUE(hueco());
    ASSERT_TRUE(hueco()->segmentos());
    EXPECT_FALSE(hueco()->muestraPantalla());
    UtilWidgets::clic(hueco()->filas()[2]);
    ASSERT_TRUE(terminada(r));
    ASSERT_TRUE(r->valor);
    const auto* opcion = std::get_if<OpcionHueco>(&*r->valor);
    ASSERT_TRUE(opcion);
    EXPECT_EQ(opcion->titulo, u"Opción 2"_s);
    // El diálogo solo responde: quien lo abrió corre la acción.
    EXPECT_EQ(*corridas, 0);
}

TEST_F(Dialogos, DeLaPantallaDaElElementoElegidoYLaListaCambiaDeAltoAnimada)
{
    const QList<PunteroElemento> movibles{texto(u"arriba"_s), texto(u"abajo"_s)};
    auto r = abrirHueco(movibles, 3, opciones(17));
    ASSERT_TRUE(hueco());
    const int altoOpciones = hueco()->lista()->height();
    auto* seg = hueco()->segmentos();
    ASSERT_TRUE(seg);
    UtilWidgets::clic(seg, seg->segmento(1).center());
    EXPECT_TRUE(hueco()->muestraPantalla());
    // A mitad del cambio, el alto está entre el de las opciones y el de los elementos.
    avanzar(60ms);
    const int aMitad = hueco()->lista()->height();
    avanzar(400ms);
    const int altoElementos = hueco()->lista()->height();
    EXPECT_LT(altoElementos, altoOpciones);
    EXPECT_LT(aMitad, altoOpciones);
    EXPECT_GT(aMitad, altoElementos);
    const QList<Opcion*> filas = hueco()->filas();
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0]->titulo(), nombreElemento(*movibles[0]));
    EXPECT_EQ(filas[1]->subtitulo(), u"Moverlo a este hueco"_s);
    UtilWidgets::clic(filas[1]);
    ASSERT_TRUE(terminada(r));
    ASSERT_TRUE(r->valor);
    const auto* elemento = std::get_if<PunteroElemento>(&*r->valor);
    ASSERT_TRUE(elemento);
    EXPECT_EQ((*elemento)->id(), u"abajo"_s);
}

TEST_F(Dialogos, LaTarjetaSigueAlAltoDeLaListaAlCambiarDeSegmentoYAlVolver)
{
    auto r = abrirHueco({texto(u"solo"_s)}, 2, opciones(17));
    ASSERT_TRUE(hueco());
    QWidget* tarjeta = dialogo();
    const int altoConOpciones = tarjeta->height();
    const int listaConOpciones = hueco()->lista()->height();
    auto* seg = hueco()->segmentos();
    UtilWidgets::clic(seg, seg->segmento(1).center());
    // A mitad del cambio la tarjeta va entre los dos altos, centrada en el navegador.
    avanzar(60ms);
    const int aMitad = tarjeta->height();
    EXPECT_LT(aMitad, altoConOpciones);
    avanzar(400ms);
    const int listaConElementos = hueco()->lista()->height();
    ASSERT_LT(listaConElementos, listaConOpciones);
    // Al final, más baja en lo mismo que la lista.
    EXPECT_EQ(tarjeta->height(), altoConOpciones - (listaConOpciones - listaConElementos));
    EXPECT_GT(aMitad, tarjeta->height());
    EXPECT_EQ(tarjeta->geometry().center().y(), navegador.rect().center().y());
    // Y de vuelta a "Algo nuevo", el alto de antes.
    UtilWidgets::clic(seg, seg->segmento(0).center());
    avanzar(400ms);
    EXPECT_EQ(tarjeta->height(), altoConOpciones);
    pulsar(u"cancelarHueco"_s);
    ASSERT_TRUE(terminada(r));
}

TEST_F(Dialogos, LaListaDeElementosQueNoLlegoAVerseSeVaConElDialogo)
{
    auto r = abrirHueco({texto(u"a"_s)}, 1, opciones(3));
    ASSERT_TRUE(hueco());
    QPointer<QWidget> elementos;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == u"elementosHueco"_s)
            elementos = w;
    ASSERT_TRUE(elementos);
    EXPECT_FALSE(elementos->isVisible());
    // Sin pasar a "De la pantalla", "Cancelar": la lista se borra con el diálogo.
    pulsar(u"cancelarHueco"_s);
    ASSERT_TRUE(terminada(r));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(elementos);
}
