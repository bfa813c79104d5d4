/*
 * Checks the app bar in two ways: through the geometry, fonts and clicks of real widgets, and
 * through the pixels that pintarFondo paints into an image. Each bar is built from an Opciones
 * value that a lambda fills in, so a test sets just the fields it cares about. Tests that depend
 * on laid-out positions or clicks first show the widget at a fixed size with UtilWidgets::mostrar,
 * because the layout is not settled before that.
 */
#include "Kit/Marco/BrandAppBar.h"
#include "Kit/Tokens.h"

#include "Plataforma/Toolkit/Navegador.h"

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace BrandAppBarTest {

// GCC 12 avisa de los campos que omite una inicialización designada: se rellenan a mano.
BrandAppBar::Opciones opciones(const std::function<void(BrandAppBar::Opciones&)>& rellenar)
{
    // Fields that rellenar does not touch keep what default construction gives them. The lambda
    // runs before this function returns, so its own reference captures need to live no longer than
    // the call.
    BrandAppBar::Opciones o;
    rellenar(o);
    return o;
}

struct CasoTitulo
{
    bool compacto;
    bool atras;
    int titulo;
    int subtitulo;
};

class TamanosTitulo : public testing::TestWithParam<CasoTitulo>
{
};

TEST_P(TamanosTitulo, SiguenElModoYLaFlecha)
{
    const auto& caso = GetParam();
    BrandAppBar barra(opciones([&](BrandAppBar::Opciones& o) {
        o.titulo = u"Ajustes"_s;
        o.subtitulo = u"Cuenta"_s;
        o.compacto = caso.compacto;
        o.mostrarAtras = caso.atras;
    }));
    EXPECT_EQ(barra.tamanoTitulo(), caso.titulo);
    // The size the bar reports and the size its label really uses must agree.
    EXPECT_EQ(barra.etiquetaTitulo()->font().pixelSize(), caso.titulo);
    EXPECT_EQ(barra.etiquetaTitulo()->font().weight(), QFont::DemiBold);
    ASSERT_NE(barra.etiquetaSubtitulo(), nullptr);
    EXPECT_EQ(barra.etiquetaSubtitulo()->font().pixelSize(), caso.subtitulo);
    EXPECT_EQ(barra.etiquetaSubtitulo()->font().weight(), QFont::Medium);
}

// The arrow shrinks the title only in compact mode, from 22 to 18; otherwise it stays at 20. The
// subtitle depends on the mode alone: 11 in compact, 12 if not.
INSTANTIATE_TEST_SUITE_P(Barra, TamanosTitulo,
                         testing::Values(CasoTitulo{true, true, 18, 11}, CasoTitulo{true, false, 22, 11},
                                         CasoTitulo{false, true, 20, 12}, CasoTitulo{false, false, 20, 12}),
                         NombreCaso());

TEST(BrandAppBar, AltoPreferido56Y58ConFranja)
{
    BrandAppBar sola(opciones([&](BrandAppBar::Opciones& o) { o.titulo = u"Inicio"_s; }));
    EXPECT_EQ(sola.sizeHint().height(), 56);
    BrandAppBar conFranja(opciones([&](BrandAppBar::Opciones& o) {
        o.titulo = u"Mis Instalaciones"_s;
        o.inferior = new QWidget;
    }));
    // A bar with a lower strip asks for 2 px more than the 56 of a plain one.
    EXPECT_EQ(conFranja.sizeHint().height(), 58);
    UtilWidgets::mostrar(&conFranja, QSize(800, 58));
    EXPECT_EQ(conFranja.height(), 58);
}

TEST(BrandAppBar, SubtituloVacioEsUnaSolaLinea)
{
    BrandAppBar barra(opciones([&](BrandAppBar::Opciones& o) {
        o.titulo = u"Inicio"_s;
        o.subtitulo = QString();
    }));
    // The accessor gives null instead of an empty label, so callers have to check the pointer.
    EXPECT_EQ(barra.etiquetaSubtitulo(), nullptr);
}

TEST(BrandAppBar, AccionesEnOrdenAlFinalYLaCampanaDetrasSoloSinFlecha)
{
    QList<QWidget*> acciones;
    for (const QString& t : {u"A"_s, u"B"_s, u"C"_s}) {
        auto* b = new QPushButton(t);
        b->setFixedSize(40, 40);
        acciones << b;
    }
    BrandAppBar barra(opciones([&](BrandAppBar::Opciones& o) {
        o.titulo = u"Archivos"_s;
        o.acciones = acciones;
    }));
    UtilWidgets::mostrar(&barra, QSize(800, 56));
    EXPECT_EQ(barra.botonAtras(), nullptr);
    ASSERT_NE(barra.sitioCampana(), nullptr);
    EXPECT_LT(acciones[0]->x(), acciones[1]->x());
    EXPECT_LT(acciones[1]->x(), acciones[2]->x());
    EXPECT_LE(acciones[2]->geometry().right(), barra.sitioCampana()->x());
    // In a bar 800 px wide, a last button starting beyond 650 shows that the group is pushed to
    // the right edge.
    EXPECT_GT(acciones[2]->x(), 650);
    // El título empieza a 16 px y no se centra.
    EXPECT_EQ(barra.etiquetaTitulo()->x(), 16);

    BrandAppBar conFlecha(opciones([&](BrandAppBar::Opciones& o) {
        o.titulo = u"Carpeta"_s;
        o.mostrarAtras = true;
    }));
    EXPECT_EQ(conFlecha.sitioCampana(), nullptr);
    ASSERT_NE(conFlecha.botonAtras(), nullptr);
}

TEST(BrandAppBar, LaFlechaLlamaAlVolver)
{
    int veces = 0;
    BrandAppBar barra(opciones([&](BrandAppBar::Opciones& o) {
        o.titulo = u"Carpeta"_s;
        o.mostrarAtras = true;
        o.alVolver = [&] { ++veces; };
    }));
    UtilWidgets::mostrar(&barra, QSize(600, 56));
    UtilWidgets::clic(barra.botonAtras());
    EXPECT_EQ(veces, 1);
}

TEST(BrandAppBar, SinAlVolverNiPaginaQueCerrarLaFlechaNoHaceNada)
{
    BrandAppBar barra(opciones([&](BrandAppBar::Opciones& o) {
        o.titulo = u"Carpeta"_s;
        o.mostrarAtras = true;
    }));
    UtilWidgets::mostrar(&barra, QSize(600, 56));
    UtilWidgets::clic(barra.botonAtras());
    EXPECT_TRUE(barra.isVisible());
}

// Sum of the differences per channel, with alpha ignored. For example, (211, 56, 43) against (190,
// 41, 24) gives 21 + 15 + 19 = 55.
int distancia(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

TEST(BrandAppBar, ElVeloVuelveRojoDeMarcaElExtremoDerechoYDejaElIzquierdo)
{
    const QSize tamano(1000, 56);
    QImage sin(tamano, QImage::Format_ARGB32), con(tamano, QImage::Format_ARGB32);
    {
        // The inner block ends the painter before the image is read.
        QPainter p(&sin);
        BrandAppBar::pintarFondo(p, QRectF(QPointF(0, 0), QSizeF(tamano)), false);
    }
    {
        QPainter p(&con);
        BrandAppBar::pintarFondo(p, QRectF(QPointF(0, 0), QSizeF(tamano)), true);
    }
    // Izquierda: el degradado de base (arriba a la izquierda, 0xFFD3382B), igual con y sin velo.
    EXPECT_LE(distancia(sin.pixel(0, 0), Tokens::rojoMarcaClaro), 3);
    // Exact equality with no tolerance: at x = 50 the veil must add nothing at all.
    EXPECT_EQ(sin.pixel(50, 28), con.pixel(50, 28));
    // Derecha con velo: rojo de marca liso bajo el disco blanco al 5 %.
    const QRgb marcaConDisco = qRgb(qRound(0xBE * 0.95 + 255 * 0.05), qRound(0x29 * 0.95 + 255 * 0.05),
                                    qRound(0x18 * 0.95 + 255 * 0.05));
    EXPECT_LE(distancia(con.pixel(999, 50), marcaConDisco), 4);
    // A 0,6 del ancho el velo acerca el color al rojo de marca.
    EXPECT_LT(distancia(con.pixel(600, 28), Tokens::rojoMarca),
              distancia(sin.pixel(600, 28), Tokens::rojoMarca));
    // Los discos: más claro dentro del grande que fuera, arriba a la derecha.
    EXPECT_GT(qGreen(sin.pixel(960, 10)), qGreen(sin.pixel(800, 10)));
}

TEST(BrandAppBar, TituloLargoSeCortaSinDesbordar)
{
    QWidget pagina;
    auto* columna = new QVBoxLayout(&pagina);
    columna->setContentsMargins(0, 0, 0, 0);
    // Created with new because addWidget gives it pagina as parent, and the parent deletes it.
    auto* barra = new BrandAppBar(opciones([&](BrandAppBar::Opciones& o) {
        o.titulo = QString(200, u'x');
        o.mostrarAtras = true;
    }));
    columna->addWidget(barra);
    columna->addStretch();
    UtilWidgets::mostrar(&pagina, QSize(400, 300));
    EXPECT_LE(barra->etiquetaTitulo()->geometry().right(), 400);
    EXPECT_EQ(barra->width(), 400);
    UtilWidgets::guardarCaptura(&pagina, QStringLiteral(VELMORA_DIR_BUILD "/captura_brandappbar.png"));
}

} // namespace BrandAppBarTest
