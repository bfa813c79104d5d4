/*
 * Renders what a window currently shows and what its widgets would paint from scratch, then counts
 * the pixels that differ. comprobarVentana runs that path: it copies the backing store, grabs a
 * new rendering, passes both to comparar and measures the count against tolerados. On failure the
 * two images go to disk under the path built by prefijo, which capturaVentana uses too.
 * prepararVentanaDePrueba has to run before a test opens its own window, since it installs fonts
 * and style.
 */
#include "Fotogramas.h"

#include "Kit/Marco/EstiloShell.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Fotogramas {

void prepararVentanaDePrueba()
{
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_s)
        << "los recorridos van bajo Xvfb (QT_QPA_PLATFORM=xcb)";
    ASSERT_FALSE(Movimiento::instancia().animacionesDesactivadas());
    // The static initialiser runs once per process, while the two assertions above it are checked
    // on each call.
    static const bool preparada = [] {
        Fuentes::registrar();
        EstiloShell::instalar();
        return true;
    }();
    (void)preparada;
}

void comprobarPunteroFuera(const QWidget* ventana)
{
    const QPoint puntero = QCursor::pos();
    EXPECT_FALSE(ventana->frameGeometry().contains(puntero))
        << "el puntero de verdad (" << puntero.x() << ", " << puntero.y() << ") queda dentro de la ventana";
}

Diferencia comparar(const QImage& a, const QImage& b)
{
    // The comparison below is strict: a channel gap of 40 still counts as equal and 41 as
    // different.
    constexpr int umbralCanal = 40;
    Diferencia d;
    d.imagen = a.copy();
    {
        // The inner block ends the painter before scanLine writes straight into the same image.
        QPainter p(&d.imagen);
        p.fillRect(d.imagen.rect(), QColor(255, 255, 255, 190));
    }
    // With unequal sizes just the shared top-left area is compared, and what lies outside it is
    // not counted. Rows are read as QRgb, so both images must be in a 32-bit format.
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        auto* ld = reinterpret_cast<QRgb*>(d.imagen.scanLine(y));
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const int c =
                std::max({std::abs(qRed(la[x]) - qRed(lb[x])), std::abs(qGreen(la[x]) - qGreen(lb[x])),
                          std::abs(qBlue(la[x]) - qBlue(lb[x]))});
            if (c > umbralCanal) {
                ++d.distintos;
                d.zona |= QRect(x, y, 1, 1);
                ld[x] = qRgb(255, 0, 0);
            }
        }
    }
    return d;
}

qint64 tolerados(QSize tamano)
{
    // One pixel in 4000, with a floor of 64: 1280x800 allows 256, while 400x300 would give 30 and
    // so gets 64.
    return std::max<qint64>(64, static_cast<qint64>(tamano.width()) * tamano.height() / 4000);
}

QString prefijo()
{
    const QString carpeta = QStringLiteral(VELMORA_DIR_BUILD) + u"/recorridos"_s;
    QDir().mkpath(carpeta);
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    QString nombre =
        info ? QString::fromUtf8(info->test_suite_name()) + u"."_s + QString::fromUtf8(info->name())
             : u"recorrido"_s;
    // A slash left in the name would be taken as a subfolder that mkpath has not created.
    nombre.replace(u'/', u'_');
    return carpeta + u"/"_s + nombre + u"_"_s;
}

void comprobarVentana(QWidget* ventana, const QString& nombre)
{
    // Pending repaints are delivered first, otherwise the backing store could still hold the
    // previous state.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The backing store is measured in device pixels, so the logical size is scaled by the pixel
    // ratio.
    const QRect area(QPoint(), ventana->size() * ventana->devicePixelRatioF());
    QBackingStore* memoria = ventana->backingStore();
    ASSERT_TRUE(memoria && memoria->paintDevice()->devType() == QInternal::Image);
    // Copied before grab() so that the new rendering cannot alter what was on show.
    const QImage mostrado =
        static_cast<QImage*>(memoria->paintDevice())->copy(area).convertToFormat(QImage::Format_RGB32);
    const QImage nuevo = ventana->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(mostrado.size(), nuevo.size());
    const qint64 distintos = comparar(mostrado, nuevo).distintos;
    const qint64 permitidos = tolerados(mostrado.size());
    if (distintos > permitidos) {
        mostrado.save(prefijo() + nombre + u"_mostrado.png"_s);
        nuevo.save(prefijo() + nombre + u"_nuevo.png"_s);
    }
    EXPECT_LE(distintos, permitidos) << "«" << nombre.toStdString() << "»: lo que se enseña difiere de un "
                                     << "pintado nuevo del mismo estado";
}

void capturaVentana(const QWidget* ventana, const QString& nombre)
{
    const QImage imagen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QRect zona = ventana ? ventana->geometry() : imagen.rect();
    // Clipping to the screen keeps parts of a window beyond its edge from adding blank margins.
    imagen.copy(zona.intersected(imagen.rect())).save(prefijo() + nombre + u".png"_s);
}

} // namespace Fotogramas
