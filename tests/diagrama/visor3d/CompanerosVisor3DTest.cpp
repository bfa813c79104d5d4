// Los compañeros del visor 3D: el anillo de carga (su progreso que llega en 350 ms y el latido del cubo),
// el marcador de una página HTML, el selector de modo "Girar"/"Recorrer" y la tarjeta de controles del
// recorrido, con el reloj falso y eventos de verdad.

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Diagrama/Visor3D/CompanerosVisor3D.h"
#include "Diagrama/Visor3D/TokensVisorDiagrama.h"
#include "Kit/Dialogos/TokensKitEditor.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

void guardar(const QImage& imagen, const QString& nombre)
{
    const QString ruta = QStringLiteral(VELMORA_DIR_BUILD) + u"/capturas_visor3d/"_s + nombre;
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    imagen.save(ruta);
}

// Cuántos píxeles de la imagen se parecen al color (cada canal a 40 como mucho).
int pixelesDe(const QImage& imagen, QRgb color)
{
    int n = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) {
            const QRgb c = imagen.pixel(x, y);
            if (std::abs(qRed(c) - qRed(color)) <= 40 && std::abs(qGreen(c) - qGreen(color)) <= 40 &&
                std::abs(qBlue(c) - qBlue(color)) <= 40 && qAlpha(c) > 200)
                ++n;
        }
    return n;
}

class CompanerosVisor3D : public ::testing::Test
{
protected:
    void SetUp() override { Fuentes::registrar(); }
    void TearDown() override { Movimiento::instancia().forzar(std::nullopt); }
};

// Cada valor nuevo se alcanza en 350 ms saliendo suave, desde el que se veía; sin valor (o con 0) gira; el
// cubo late de 0,45 a 0,85 de opacidad y de 0,92 a 1,04 de escala en 1,4 s cada sentido.
TEST_F(CompanerosVisor3D, ElAnilloLlegaACadaProgresoEnTrescientosCincuentaMsYElCuboLate)
{
    RelojFalso reloj;
    Cargando3D anillo;
    UtilWidgets::mostrar(&anillo);
    EXPECT_EQ(anillo.size(), QSize(72, 72));
    EXPECT_FALSE(anillo.progresoMostrado().has_value());
    anillo.fijarProgreso(0.0);
    EXPECT_FALSE(anillo.progresoMostrado().has_value());

    anillo.fijarProgreso(0.4);
    reloj.avanzar(100ms);
    const double aMedias = *anillo.progresoMostrado();
    // Saliendo suave: a 100 ms de 350 ya va por encima de la recta (0,114).
    EXPECT_GT(aMedias, 0.4 * 100 / 350);
    EXPECT_LT(aMedias, 0.4);
    reloj.avanzar(260ms);
    EXPECT_DOUBLE_EQ(*anillo.progresoMostrado(), 0.4);
    // El siguiente parte del que se ve; más de 1 es 1.
    anillo.fijarProgreso(1.7);
    EXPECT_DOUBLE_EQ(*anillo.progresoMostrado(), 0.4);
    reloj.avanzar(360ms);
    EXPECT_DOUBLE_EQ(*anillo.progresoMostrado(), 1.0);

    // El latido: en los extremos 0,45/0,92 y 0,85/1,04; suave, así que a 1/4 del recorrido va por
    // debajo de la mitad.
    double minimo = 1;
    double maximo = 0;
    double minimoEscala = 2;
    double maximoEscala = 0;
    for (int i = 0; i < 60; ++i) {
        reloj.avanzar(50ms);
        minimo = std::min(minimo, anillo.opacidadCubo());
        maximo = std::max(maximo, anillo.opacidadCubo());
        minimoEscala = std::min(minimoEscala, anillo.escalaCubo());
        maximoEscala = std::max(maximoEscala, anillo.escalaCubo());
    }
    EXPECT_NEAR(minimo, 0.45, 0.01);
    EXPECT_NEAR(maximo, 0.85, 0.01);
    EXPECT_NEAR(minimoEscala, 0.92, 0.005);
    EXPECT_NEAR(maximoEscala, 1.04, 0.005);
    // Oculto, deja de latir.
    anillo.hide();
    const double quieto = anillo.opacidadCubo();
    reloj.avanzar(300ms);
    EXPECT_DOUBLE_EQ(anillo.opacidadCubo(), quieto);
}

// El anillo pinta su arco en el acento: con el progreso a la mitad, la mitad derecha tiene acento y la
// izquierda apenas (solo la pista tenue).
TEST_F(CompanerosVisor3D, ElArcoDelProgresoEsElDelValor)
{
    Movimiento::instancia().forzar(true);
    Cargando3D anillo;
    anillo.fijarProgreso(0.5);
    QImage imagen(72, 72, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    {
        QPainter p(&imagen);
        anillo.pintar(p, QPointF(36, 36));
    }
    guardar(imagen, u"anillo-mitad.png"_s);
    const int derecha = pixelesDe(imagen.copy(44, 0, 28, 72), TokensVisorDiagrama::acento);
    const int izquierda = pixelesDe(imagen.copy(0, 0, 28, 72), TokensVisorDiagrama::acento);
    EXPECT_GT(derecha, 150);
    EXPECT_LT(izquierda, derecha / 10);
}

// Tocar una opción da su valor, también la que ya es la actual; el relleno pasa a la otra en 200 ms;
// la mano como puntero.
TEST_F(CompanerosVisor3D, ElSelectorDaElValorDeLaOpcionYSuRellenoCambiaEnDoscientosMs)
{
    RelojFalso reloj;
    QList<bool> recibidos;
    SelectorModoVisor3D selector(false, [&](bool v) { recibidos.append(v); });
    UtilWidgets::mostrar(&selector, selector.sizeHint());
    EXPECT_EQ(selector.cursor().shape(), Qt::PointingHandCursor);
    const QImage antes = UtilWidgets::capturar(&selector);
    guardar(antes, u"selector-girar.png"_s);
    const QRectF girar = selector.opcion(false);
    const QRectF recorrer = selector.opcion(true);
    EXPECT_LE(girar.right(), recorrer.left());
    // "Girar" rellena del acento, "Recorrer" no.
    const qreal dpr = antes.devicePixelRatio();
    const auto acentoEn = [&](const QImage& img, const QRectF& r) {
        return pixelesDe(img.copy(QRectF(r.topLeft() * dpr, r.size() * dpr).toRect()),
                         TokensVisorDiagrama::acento);
    };
    EXPECT_GT(acentoEn(antes, girar), girar.width() * girar.height() * dpr * dpr / 3);
    EXPECT_EQ(acentoEn(antes, recorrer), 0);

    QTest::mouseClick(&selector, Qt::LeftButton, {}, recorrer.center().toPoint());
    QTest::mouseClick(&selector, Qt::LeftButton, {}, girar.center().toPoint());
    EXPECT_EQ(recibidos, (QList<bool>{true, false}));
    // El dueño lo cambia: a medio camino a los 100 ms, del todo a los 200.
    selector.fijarValor(true);
    reloj.avanzar(100ms);
    EXPECT_GT(selector.posicion(), 0.3);
    EXPECT_LT(selector.posicion(), 1.0);
    reloj.avanzar(110ms);
    EXPECT_DOUBLE_EQ(selector.posicion(), 1.0);
    const QImage despues = UtilWidgets::capturar(&selector);
    guardar(despues, u"selector-recorrer.png"_s);
    EXPECT_EQ(acentoEn(despues, girar), 0);
    EXPECT_GT(acentoEn(despues, recorrer), recorrer.width() * recorrer.height() * dpr * dpr / 3);
}

// Las filas en su orden, "Alt" + "Clic" solo en el editor; 26u de ancho como mucho, con líneas centradas
// que no se pisan y sin salirse de la tarjeta.
TEST_F(CompanerosVisor3D, LaTarjetaDeControlesParteSusFilasCentradasEnVeintiseisUnidades)
{
    const auto filas = TarjetaControles3D::filas(false);
    ASSERT_EQ(filas.size(), 7);
    EXPECT_EQ(filas[0].teclas, (QStringList{u"W"_s, u"A"_s, u"S"_s, u"D"_s}));
    EXPECT_EQ(filas[0].accion, u"Andar"_s);
    EXPECT_EQ(filas[3].teclas, QStringList{u"Clic"_s});
    EXPECT_EQ(TarjetaControles3D::filas(true)[3].teclas, (QStringList{u"Alt"_s, u"Clic"_s}));
    EXPECT_EQ(filas[3].accion, u"Ir allí"_s);
    EXPECT_EQ(filas[6].teclas, QStringList{u"G"_s});
    EXPECT_EQ(filas[6].accion, u"Atravesar paredes"_s);

    for (const bool editor : {false, true}) {
        const double u = 16;
        TarjetaControles3D tarjeta(u, editor);
        EXPECT_LE(tarjeta.sizeHint().width(), 26 * u);
        const double ancho = 26 * u - 2 * 0.9 * u;
        const QList<QRectF> r = tarjeta.disposicion(ancho);
        ASSERT_EQ(r.size(), 7);
        QList<double> lineas;
        for (int i = 0; i < r.size(); ++i) {
            EXPECT_GE(r[i].left(), -0.01);
            EXPECT_LE(r[i].right(), ancho + 0.01);
            if (lineas.isEmpty() || r[i].top() > lineas.back())
                lineas.append(r[i].top());
            // En la misma línea, 0,8u entre filas.
            if (i > 0 && qFuzzyCompare(r[i].top(), r[i - 1].top()))
                EXPECT_NEAR(r[i].left() - r[i - 1].right(), 0.8 * u, 0.01);
        }
        ASSERT_GE(lineas.size(), 2) << "en 26u no caben las siete filas en una línea";
        EXPECT_NEAR(lineas[1] - lineas[0], 1.3 * u + 0.4 * u, 0.01);
        // Cada línea centrada: lo que sobra a la izquierda es lo que sobra a la derecha.
        for (double y : lineas) {
            double izquierda = ancho;
            double derecha = 0;
            for (const QRectF& f : r)
                if (qFuzzyCompare(f.top(), y)) {
                    izquierda = std::min(izquierda, f.left());
                    derecha = std::max(derecha, f.right());
                }
            EXPECT_NEAR(izquierda, ancho - derecha, 0.01);
        }
        UtilWidgets::mostrar(&tarjeta, tarjeta.sizeHint());
        guardar(UtilWidgets::capturar(&tarjeta),
                editor ? u"controles-recorrido-editor.png"_s : u"controles-recorrido.png"_s);
    }
}

// El marcador de una página: "Página HTML" sin nombre, el nombre largo cortado con puntos suspensivos en
// una línea, el indicador en el acento solo mientras carga, y fondo gris claro salvo transparente.
TEST_F(CompanerosVisor3D, ElMarcadorDeUnaPaginaConSuNombreSuIconoOSuIndicadorYSuFondo)
{
    Movimiento::instancia().forzar(true);
    const auto pintar = [](const QString& nombre, std::optional<QString> segunda, bool cargando,
                           bool transparente, QSize tam = QSize(320, 200)) {
        QImage imagen(tam, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        QPainter p(&imagen);
        pintarPaginaHtmlMarcador(p, QSizeF(tam), nombre, segunda, cargando, transparente);
        return imagen;
    };
    const QImage quieto = pintar(u"Cuadro de mando"_s, u"Elige un HTML de la biblioteca"_s, false, false);
    guardar(quieto, u"pagina-html-marcador.png"_s);
    EXPECT_EQ(quieto.pixel(2, 2), TokensKitEditor::rellenoCampo);
    EXPECT_EQ(pixelesDe(quieto, TokensVisorDiagrama::acento), 0);
    const QImage cargando = pintar(QString(), std::nullopt, true, true);
    guardar(cargando, u"pagina-html-cargando.png"_s);
    EXPECT_EQ(qAlpha(cargando.pixel(2, 2)), 0);
    EXPECT_GT(pixelesDe(cargando, TokensVisorDiagrama::acento), 30);
    // Sin nombre, "Página HTML": lo mismo que con ese nombre.
    EXPECT_EQ(pintar(QString(), std::nullopt, false, false),
              pintar(u"Página HTML"_s, std::nullopt, false, false));
    // Un nombre muy largo no se sale: la columna del borde queda del fondo.
    const QImage largo = pintar(QString(200, u'M'), std::nullopt, false, false, QSize(160, 120));
    for (int y = 0; y < largo.height(); ++y)
        ASSERT_EQ(largo.pixel(1, y), TokensKitEditor::rellenoCampo) << y;
    // En una caja diminuta se reduce y no pinta fuera.
    const QImage diminuto = pintar(u"Panel"_s, u"Segunda"_s, false, true, QSize(30, 20));
    EXPECT_FALSE(diminuto.isNull());

    // El widget gira su indicador solo mientras carga.
    Movimiento::instancia().forzar(std::nullopt);
    RelojFalso reloj;
    PaginaHtmlMarcador marcador(u"Panel"_s, std::nullopt, true, false);
    UtilWidgets::mostrar(&marcador, QSize(240, 160));
    const QImage a = UtilWidgets::capturar(&marcador);
    reloj.avanzar(200ms);
    EXPECT_NE(UtilWidgets::capturar(&marcador), a);
    marcador.fijar(u"Panel"_s, std::nullopt, false, false);
    const QImage b = UtilWidgets::capturar(&marcador);
    reloj.avanzar(200ms);
    EXPECT_EQ(UtilWidgets::capturar(&marcador), b);
}

} // namespace
