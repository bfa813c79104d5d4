// Rejilla reordenable: columnas, arrastre con desplazamiento automático, contenedores y secciones,
// con el tiempo en el reloj simulado.

#include "Kit/Rejilla/GridReordenable.h"

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace GridReordenableTest {

// Rejilla de tarjetas con las claves dadas, con su propio reloj simulado.
class Banco
{
public:
    Banco(QStringList claves, QSize tamano, std::function<void(GridReordenable::Opciones&)> ajustar = {})
    {
        _opciones.anchoMaximoCelda = 280;
        _opciones.altoCelda = 150;
        _opciones.espaciado = 10;
        _opciones.margenes = QMarginsF(10, 10, 10, 10);
        // Each key starts in section 1. A test that needs another section changes its entry
        // through ajustar.
        for (const QString& c : claves)
            _opciones.secciones.insert(c, 1);
        // The callbacks only record what the grid reports and never apply the new order, so the
        // grid's data keep their initial order after a drop. They capture this, so the Banco must
        // stay at the same address while the grid can call them.
        _opciones.onReordenar = [this](const QStringList& orden) { informes.push_back(orden); };
        _opciones.onSoltarEnDestino = [this](const QString& a, const QString& b) {
            soltadas.push_back({a, b});
        };
        _opciones.textoSoltar = u"Suelta para dejarla aquí"_s;
        _opciones.textoSoltarFijados = u"Suelta para colocarla entre las fijadas"_s;
        _opciones.textoSoltarEnDestino = u"Suelta para meterla dentro"_s;
        // Runs after the defaults and before the grid is built, so a test can override any option.
        // The check is needed because calling an empty std::function throws.
        if (ajustar)
            ajustar(_opciones);
        QList<GridReordenable::Item> items;
        for (const QString& c : claves)
            items.push_back({c, tarjeta(c)});
        grid = std::make_unique<GridReordenable>(_opciones, items);
        UtilWidgets::mostrar(grid.get(), tamano);
    }

    // Static, so a test can also make a card for data that arrives after the Banco was built. The
    // label is returned without a parent.
    static QWidget* tarjeta(const QString& clave)
    {
        auto* t = new QLabel(clave);
        t->setAlignment(Qt::AlignCenter);
        t->setStyleSheet(u"background: white; border-radius: 20px;"_s);
        return t;
    }

    QPoint centroGlobal(const QString& clave) const
    {
        QWidget* t = grid->tarjeta(clave);
        return t->mapToGlobal(t->rect().center());
    }
    // Punto global de un punto de la caja de contenido.
    QPoint globalDeCaja(QPointF p) const
    {
        // Cell rectangles don't include the margins, so they are added before mapping: with
        // margins of 10, the point (8, 75) of the box is taken at (18, 85) of the content widget.
        return grid->cajaContenido()->mapToGlobal(
            (p + QPointF(_opciones.margenes.left(), _opciones.margenes.top())).toPoint());
    }

    void pulsar(const QString& clave)
    {
        // Has to come before mover and soltar, which look up the card by this key and send their
        // events to it wherever the pointer is.
        _agarrada = clave;
        QWidget* t = grid->tarjeta(clave);
        QTest::mousePress(t, Qt::LeftButton, Qt::NoModifier, t->rect().center());
    }
    void mover(QPoint global)
    {
        QWidget* t = grid->tarjeta(_agarrada);
        // The global point is converted on each call, because the card may have changed place
        // since the last event and an old local position would then point elsewhere.
        QTest::mouseMove(t, t->mapFromGlobal(global));
    }
    void soltar(QPoint global)
    {
        QWidget* t = grid->tarjeta(_agarrada);
        QTest::mouseRelease(t, Qt::LeftButton, Qt::NoModifier, t->mapFromGlobal(global));
    }

    // Declared before grid, so it is built first and destroyed after it: the grid spends its whole
    // life on simulated time.
    RelojFalso reloj;
    std::unique_ptr<GridReordenable> grid;
    std::vector<QStringList> informes;
    std::vector<std::pair<QString, QString>> soltadas;

private:
    GridReordenable::Opciones _opciones;
    QString _agarrada;
};

QStringList claves(int n, const QString& prefijo = u"k"_s)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << prefijo + QString::number(i);
    return l;
}

} // namespace GridReordenableTest

using namespace GridReordenableTest;

TEST(GridReordenable, Columnas)
{
    // Two columns would be (1000 - 14) / 2 = 493 wide, above the maximum of 420, so three are
    // needed: (1000 - 2 * 14) / 3 = 324.
    const auto tres = GridReordenable::Disposicion::calcular(1000, 420, 14);
    EXPECT_EQ(tres.columnas, 3);
    EXPECT_DOUBLE_EQ(tres.anchoCelda, 324);
    // When the width is below the maximum for a cell, one column takes all of it.
    const auto una = GridReordenable::Disposicion::calcular(100, 420, 14);
    EXPECT_EQ(una.columnas, 1);
    EXPECT_DOUBLE_EQ(una.anchoCelda, 100);

    Banco banco(claves(5), QSize(900, 500));
    // The 20 removes the left and right margins, 10 each, as the columns share only the inner
    // width.
    const double interior = banco.grid->vista()->viewport()->width() - 20;
    const auto esperada = GridReordenable::Disposicion::calcular(interior, 280, 10);
    EXPECT_EQ(banco.grid->columnas(), esperada.columnas);
    EXPECT_DOUBLE_EQ(banco.grid->anchoCelda(), esperada.anchoCelda);
    // Cada tarjeta en su celda: columna i mod columnas, fila i div columnas.
    banco.reloj.avanzar(1000ms);
    const int c = banco.grid->columnas();
    for (int i = 0; i < 5; ++i) {
        const QRectF celda = banco.grid->rectCelda(i);
        // Cells repeat every cell width plus the gap of 10, and every 150 + 10 = 160 downwards.
        // Both operations on i are on integers: with 4 columns, card 4 goes to column 0 of row 1.
        EXPECT_DOUBLE_EQ(celda.left(), (i % c) * (esperada.anchoCelda + 10)) << i;
        EXPECT_DOUBLE_EQ(celda.top(), (i / c) * 160.0) << i;
    }
}

TEST(GridReordenable, ArrastreConDesplazamientoAutomaticoHastaElFinal)
{
    Banco banco(claves(12), QSize(620, 400));
    banco.reloj.avanzar(1000ms);
    QScrollArea* vista = banco.grid->vista();
    QScrollBar* barra = vista->verticalScrollBar();
    // The content must be taller than the view. Otherwise there would be nothing to scroll and the
    // later checks would have no meaning.
    ASSERT_GT(barra->maximum(), 0);
    ASSERT_EQ(barra->value(), 0);

    banco.pulsar(u"k0"_s);
    // Quieto a 20 px del borde inferior, en la primera columna.
    const QPoint abajo = vista->viewport()->mapToGlobal(QPoint(60, vista->viewport()->height() - 20));
    banco.mover(abajo + QPoint(0, -5));
    banco.mover(abajo);
    ASSERT_EQ(banco.grid->claveArrastrada(), u"k0"_s);
    EXPECT_EQ(banco.grid->textoPista(), u"Suelta para dejarla aquí"_s);

    // A short advance catches the scroll halfway: it moves with the clock, not in one jump to the
    // end.
    banco.reloj.avanzar(160ms);
    const int aMitad = barra->value();
    EXPECT_GT(aMitad, 0);
    EXPECT_LT(aMitad, barra->maximum());
    // Sigue desplazándose sin mover el puntero hasta el final del contenido.
    banco.reloj.avanzar(3000ms);
    EXPECT_EQ(barra->value(), barra->maximum());

    // La tarjeta va a la celda bajo el puntero.
    const QPointF p = banco.grid->aCaja(abajo);
    const int columna = int(p.x() / (banco.grid->anchoCelda() + 10));
    const int fila = int(p.y() / 160.0);
    // Row and column give the index, limited to 11, the last card, for a pointer over an empty
    // cell of the last row. With 3 columns, row 3 and column 0 give 9.
    const int destino = qMin(fila * banco.grid->columnas() + columna, 11);
    QStringList esperado = claves(12);
    // k0 is removed before it is inserted, so destino is its final index and not one counted with
    // the card still in its old place.
    esperado.removeAt(0);
    esperado.insert(destino, u"k0"_s);
    EXPECT_EQ(banco.grid->ordenMostrado(), esperado);

    banco.soltar(abajo);
    // One report for the whole drag, made on release, however many cells the card passed over.
    ASSERT_EQ(banco.informes.size(), 1u);
    EXPECT_EQ(banco.informes[0], esperado);
    EXPECT_FALSE(banco.grid->claveArrastrada().has_value());
    // On release the key passes from claveArrastrada to claveAterrizando: the drag is over, but
    // the card is still on its way to its cell.
    EXPECT_EQ(banco.grid->claveAterrizando(), u"k0"_s);
    // El dueño no aplicó el orden: las tarjetas vuelven al orden de sus datos.
    EXPECT_EQ(banco.grid->ordenMostrado(), claves(12));
}

TEST(GridReordenable, BordeDeUnContenedorRetiene320msYLuegoCedeSuSitio)
{
    Banco banco({u"a"_s, u"g"_s, u"c"_s, u"d"_s}, QSize(1300, 400),
                [](GridReordenable::Opciones& o) { o.destinos = {u"g"_s}; });
    banco.reloj.avanzar(1000ms);
    ASSERT_GE(banco.grid->columnas(), 4);
    const QRectF celdaG = banco.grid->rectCelda(1);
    banco.pulsar(u"a"_s);
    // Sobre el borde de g, fuera de su 64 % central.
    const QPoint borde = banco.globalDeCaja(QPointF(celdaG.left() + 8, celdaG.center().y()));
    banco.mover(borde + QPoint(-4, 0));
    banco.mover(borde);
    const QStringList inicial = {u"a"_s, u"g"_s, u"c"_s, u"d"_s};
    EXPECT_EQ(banco.grid->ordenMostrado(), inicial);
    EXPECT_FALSE(banco.grid->destinoResaltado().has_value());
    // 300 ms is still within the 320 ms hold. The 40 ms advanced afterwards make 340 and pass it.
    banco.reloj.avanzar(300ms);
    EXPECT_EQ(banco.grid->ordenMostrado(), inicial);
    // Pasada la retención, el tic vuelve a colocarla aunque el puntero esté quieto.
    banco.reloj.avanzar(40ms);
    EXPECT_EQ(banco.grid->ordenMostrado(), (QStringList{u"g"_s, u"a"_s, u"c"_s, u"d"_s}));
    // A release on the border counts as a reorder: it gives one entry in informes and none in
    // soltadas.
    banco.soltar(borde);
    ASSERT_EQ(banco.informes.size(), 1u);
    EXPECT_TRUE(banco.soltadas.empty());
}

TEST(GridReordenable, CentroDeUnContenedorLoResaltaYRecibeLaTarjeta)
{
    Banco banco({u"a"_s, u"g"_s, u"c"_s}, QSize(1300, 400),
                [](GridReordenable::Opciones& o) { o.destinos = {u"g"_s}; });
    banco.reloj.avanzar(1000ms);
    banco.pulsar(u"a"_s);
    const QPoint centro = banco.centroGlobal(u"g"_s);
    banco.mover(centro + QPoint(-4, 0));
    banco.mover(centro);
    EXPECT_EQ(banco.grid->destinoResaltado(), u"g"_s);
    EXPECT_EQ(banco.grid->textoPista(), u"Suelta para meterla dentro"_s);
    // Far longer than the 320 ms hold, and yet the order stays the same: over the centre the
    // container doesn't give up its place.
    banco.reloj.avanzar(1000ms);
    EXPECT_EQ(banco.grid->ordenMostrado(), (QStringList{u"a"_s, u"g"_s, u"c"_s}));
    banco.soltar(centro);
    ASSERT_EQ(banco.soltadas.size(), 1u);
    // The pair holds the dragged card first and the container that receives it second. This drop
    // doesn't also report an order.
    EXPECT_EQ(banco.soltadas[0], std::make_pair(u"a"_s, u"g"_s));
    EXPECT_TRUE(banco.informes.empty());
    EXPECT_FALSE(banco.grid->destinoResaltado().has_value());
}

TEST(GridReordenable, UnaFijadaNoSaleDeSuSeccion)
{
    Banco banco({u"p0"_s, u"p1"_s, u"u0"_s, u"u1"_s, u"u2"_s}, QSize(1500, 400),
                [](GridReordenable::Opciones& o) {
                    o.secciones[u"p0"_s] = 0;
                    o.secciones[u"p1"_s] = 0;
                });
    banco.reloj.avanzar(1000ms);
    banco.pulsar(u"p0"_s);
    const QPoint ultima = banco.centroGlobal(u"u2"_s);
    banco.mover(ultima + QPoint(-4, 0));
    banco.mover(ultima);
    // The pointer is over the last card, but p0 stops at index 1, the last place of section 0, and
    // the cards of section 1 don't move.
    EXPECT_EQ(banco.grid->ordenMostrado(), (QStringList{u"p1"_s, u"p0"_s, u"u0"_s, u"u1"_s, u"u2"_s}));
    EXPECT_EQ(banco.grid->textoPista(), u"Suelta para colocarla entre las fijadas"_s);
    banco.soltar(ultima);
    ASSERT_EQ(banco.informes.size(), 1u);
    EXPECT_EQ(banco.informes[0], (QStringList{u"p1"_s, u"p0"_s, u"u0"_s, u"u1"_s, u"u2"_s}));
}

TEST(GridReordenable, SoltarDondeEmpezoNoInformaPeroAterriza)
{
    Banco banco(claves(3), QSize(1000, 400));
    banco.reloj.avanzar(1000ms);
    const QPoint inicio = banco.centroGlobal(u"k1"_s);
    banco.pulsar(u"k1"_s);
    banco.mover(inicio + QPoint(30, 0));
    // Returning to the start leaves the order equal to the initial one, so the release has nothing
    // to report, although there was a real drag.
    banco.mover(inicio);
    banco.soltar(inicio);
    EXPECT_TRUE(banco.informes.empty());
    EXPECT_EQ(banco.grid->claveAterrizando(), u"k1"_s);
}

TEST(GridReordenable, LaTarjetaSeInclinaConLaVelocidadYSeEndereza)
{
    Banco banco(claves(3), QSize(1000, 400));
    banco.reloj.avanzar(1000ms);
    const QPoint inicio = banco.centroGlobal(u"k0"_s);
    banco.pulsar(u"k0"_s);
    for (int i = 1; i <= 6; ++i) {
        banco.mover(inicio + QPoint(i * 25, 0));
        // Time has to pass between moves for there to be a speed: 25 px every 16 ms, 150 px in 96
        // ms. The tilt is read with the card still in motion.
        banco.reloj.avanzar(16ms);
    }
    const double inclinada = banco.grid->inclinacion();
    EXPECT_GT(inclinada, 0.03);
    EXPECT_LE(inclinada, 0.11);
    // The card is still held and no move arrives, so it is the clock alone that brings the tilt
    // back to about 0.
    banco.reloj.avanzar(1500ms);
    EXPECT_LT(std::abs(banco.grid->inclinacion()), 0.005);
    banco.soltar(inicio + QPoint(150, 0));
}

TEST(GridReordenable, DatosNuevosDuranteElArrastreSeMuestranEnSuOrden)
{
    Banco banco(claves(3), QSize(1000, 400));
    banco.reloj.avanzar(1000ms);
    banco.pulsar(u"k0"_s);
    const QPoint destino = banco.centroGlobal(u"k2"_s);
    banco.mover(destino + QPoint(-4, 0));
    banco.mover(destino);
    EXPECT_EQ(banco.grid->ordenMostrado(), (QStringList{u"k1"_s, u"k2"_s, u"k0"_s}));
    // Llega una tarjeta más: se muestran los datos tal cual hasta el final del arrastre.
    GridReordenable::Opciones o;
    o.anchoMaximoCelda = 280;
    o.altoCelda = 150;
    o.espaciado = 10;
    o.margenes = QMarginsF(10, 10, 10, 10);
    for (const QString& c : claves(4))
        o.secciones.insert(c, 1);
    o.onReordenar = [&](const QStringList& l) { banco.informes.push_back(l); };
    QList<GridReordenable::Item> items;
    // The cards already in the grid are passed again with their keys, and only k3 gets a new
    // widget.
    for (const QString& c : claves(3))
        items.push_back({c, banco.grid->tarjeta(c)});
    items.push_back({u"k3"_s, Banco::tarjeta(u"k3"_s)});
    banco.grid->actualizar(o, items);
    // k0 is first again although the pointer is still over the place of k2: the new data replace
    // the order shown by the drag.
    EXPECT_EQ(banco.grid->ordenMostrado(), claves(4));
    banco.soltar(destino);
}

TEST(GridReordenable, SinAccionDeReordenarNadaSeArrastra)
{
    // An empty onReordenar is what turns dragging off. The press and the 200 px move then leave
    // claveArrastrada without a value.
    Banco banco(claves(3), QSize(1000, 400), [](GridReordenable::Opciones& o) { o.onReordenar = {}; });
    banco.reloj.avanzar(1000ms);
    const QPoint inicio = banco.centroGlobal(u"k0"_s);
    banco.pulsar(u"k0"_s);
    banco.mover(inicio + QPoint(200, 0));
    EXPECT_FALSE(banco.grid->claveArrastrada().has_value());
    banco.soltar(inicio + QPoint(200, 0));
    EXPECT_EQ(banco.grid->ordenMostrado(), claves(3));
}
