// El estilo de la aplicación sobre los controles de Qt que llegan sin pintura propia: barras de
// desplazamiento sin flechas, casillas en el acento, botones sin hoja con fondo blanco y borde fino, los
// botones de desplazar de una barra de pestañas opacos; lo que una hoja de estilo define no cambia.

#include "Kit/Marco/EstiloShell.h"
#include "Kit/Marco/TokensEstiloQt.h"
#include "Kit/Tokens.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace EstiloShellTestInterno {

QImage pintar(QWidget& w)
{
    w.ensurePolished();
    QImage imagen(w.size(), QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    w.render(&imagen, QPoint(), QRegion(), QWidget::DrawChildren);
    return imagen;
}

bool esAcento(QRgb c)
{
    const QColor a = QColor::fromRgba(TokensEstiloQt::acento);
    return qAlpha(c) > 200 && std::abs(qRed(c) - a.red()) < 12 && std::abs(qGreen(c) - a.green()) < 12 &&
           std::abs(qBlue(c) - a.blue()) < 12;
}

int contar(const QImage& imagen, const QRect& zona, const std::function<bool(QRgb)>& condicion)
{
    int n = 0;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x)
            n += condicion(imagen.pixel(x, y)) ? 1 : 0;
    return n;
}

TEST(EstiloShell, LaBarraDeDesplazamientoNoTieneFlechasYSuAsaMideLaPaginaVisible)
{
    EstiloShell estilo;
    QScrollBar barra(Qt::Vertical);
    barra.setStyle(&estilo);
    barra.setRange(0, 400);
    barra.setPageStep(100);
    barra.resize(barra.sizeHint().width(), 300);
    EXPECT_EQ(barra.width(), TokensEstiloQt::anchoBarra);
    QStyleOptionSlider o;
    o.initFrom(&barra);
    o.orientation = Qt::Vertical;
    o.minimum = 0;
    o.maximum = 400;
    o.pageStep = 100;
    o.sliderPosition = o.sliderValue = 0;
    for (const auto sub : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine})
        EXPECT_TRUE(estilo.subControlRect(QStyle::CC_ScrollBar, &o, sub, &barra).isEmpty());
    // 100 de 500: una quinta parte de la pista, desde arriba.
    const QRect asa = estilo.subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, &barra);
    EXPECT_EQ(asa, QRect(0, 0, barra.width(), 60));
    o.sliderPosition = o.sliderValue = 400;
    EXPECT_EQ(estilo.subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, &barra).bottom(),
              299);

    // Los extremos, donde Fusion pone sus flechas, quedan vacíos: solo se pinta el asa.
    barra.setValue(200);
    const QImage imagen = pintar(barra);
    const auto pintado = [](QRgb c) { return qAlpha(c) > 0; };
    EXPECT_EQ(contar(imagen, QRect(0, 0, barra.width(), 20), pintado), 0);
    EXPECT_EQ(contar(imagen, QRect(0, 280, barra.width(), 20), pintado), 0);
    EXPECT_GT(contar(imagen, QRect(0, 140, barra.width(), 20), pintado), 0);
}

TEST(EstiloShell, LaCasillaMarcadaVaEnElAcentoTambienConLaHojaDeColorDeAjustes)
{
    EstiloShell estilo;
    for (const bool marcada : {false, true}) {
        SCOPED_TRACE(marcada);
        QCheckBox casilla(u"Reducir movimiento"_s);
        // La de la pestaña de ajustes: solo el color del texto.
        casilla.setStyleSheet(u"QCheckBox { color: "_s + Tokens::css(Tokens::textoFuerte) + u"; }"_s);
        casilla.setStyle(&estilo);
        casilla.setChecked(marcada);
        casilla.resize(casilla.sizeHint());
        const QImage imagen = pintar(casilla);
        const QRect indicador(0, 0, TokensEstiloQt::ladoCasilla, casilla.height());
        const int acento = contar(imagen, indicador, esAcento);
        if (marcada)
            EXPECT_GT(acento, TokensEstiloQt::ladoCasilla * TokensEstiloQt::ladoCasilla / 3);
        else
            EXPECT_EQ(acento, 0);
    }
}

TEST(EstiloShell, UnBotonSinHojaEsBlancoConBordeFinoYConHojaSeVeComoSuHoja)
{
    EstiloShell estilo;
    QPushButton sinHoja(u"Guardar"_s);
    sinHoja.setStyle(&estilo);
    sinHoja.resize(120, 36);
    const QImage a = pintar(sinHoja);
    // El fondo blanco (Fusion lo pinta con un degradado gris) y las esquinas redondeadas sin pintar.
    EXPECT_EQ(a.pixel(60, 4) & 0xFFFFFF, TokensEstiloQt::fondoBoton & 0xFFFFFF);
    EXPECT_EQ(qAlpha(a.pixel(0, 0)), 0);
    EXPECT_LT(qGray(a.pixel(60, 0)), 250); // el borde

    QPushButton conHoja(u"Aplicar"_s);
    conHoja.setStyleSheet(u"QPushButton { background: "_s + Tokens::css(Tokens::rojoMarca) +
                          u"; border: none; }"_s);
    conHoja.setStyle(&estilo);
    conHoja.resize(120, 36);
    const QImage b = pintar(conHoja);
    EXPECT_TRUE(esAcento(b.pixel(0, 0)));
    EXPECT_TRUE(esAcento(b.pixel(60, 4)));
}

TEST(EstiloShell, LosBotonesDeDesplazarDeLaBarraDePestanasSonOpacosYDelAnchoDelEstilo)
{
    EstiloShell estilo;
    QTabBar barra;
    barra.setStyle(&estilo);
    barra.setUsesScrollButtons(true);
    barra.setExpanding(false);
    for (int i = 0; i < 12; ++i)
        barra.addTab(u"Pestaña larga %1"_s.arg(i));
    // El estilo de un widget no pasa a sus hijos (en la aplicación es el de todos).
    for (auto* b : barra.findChildren<QToolButton*>())
        b->setStyle(&estilo);
    barra.resize(300, barra.sizeHint().height());
    barra.show();
    QToolButton* derecha = nullptr;
    for (auto* b : barra.findChildren<QToolButton*>())
        if (b->isVisible() && b->arrowType() == Qt::RightArrow)
            derecha = b;
    ASSERT_NE(derecha, nullptr);
    EXPECT_EQ(derecha->width(), TokensEstiloQt::anchoBotonPestanas);
    const QImage imagen = pintar(barra);
    const QRect zona = derecha->geometry();
    // Sin huecos por los que se vean las pestañas de debajo: el botón entero es opaco.
    EXPECT_EQ(contar(imagen, zona.adjusted(0, 0, -1, -1), [](QRgb c) { return qAlpha(c) < 255; }), 0);
    EXPECT_EQ(imagen.pixel(zona.topLeft()), TokensEstiloQt::fondoFlechaPestanas);
}

} // namespace EstiloShellTestInterno

// El primario del tema de la aplicación es el rojo de la marca: el botón principal de los diálogos y el
// texto seleccionado de un campo lo toman de la paleta, y no el azul de Fusion.
TEST(EstiloShell, ElPrimarioDelTemaEsElRojoDeLaMarca)
{
    EstiloShell::instalar();
    const QPalette paleta = QApplication::palette();
    EXPECT_EQ(paleta.color(QPalette::Active, QPalette::Highlight), QColor::fromRgba(Tokens::rojoMarca));
    EXPECT_EQ(paleta.color(QPalette::Inactive, QPalette::Highlight), QColor::fromRgba(Tokens::rojoMarca));
    EXPECT_EQ(paleta.color(QPalette::Active, QPalette::HighlightedText), QColor::fromRgba(Tokens::blanco));
    QPushButton boton(u"Crear"_s);
    EXPECT_EQ(boton.palette().color(QPalette::Active, QPalette::Highlight),
              QColor::fromRgba(Tokens::rojoMarca));
}
