// El PNG en franjas paralelas: lo que se lee de vuelta (con el lector de PNG de Qt, libpng) es la misma
// imagen, opaca o con transparencia, de una fila o de muchas franjas, y su tamaño no se aleja del PNG de
// Qt con el mismo nivel.

#include "Diagrama/Exportar/CodificadorPng.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace CodificadorPngTestInterno {

// Un dibujo con zonas lisas, degradados, texto y ruido: cada filtro gana en alguna fila.
QImage dibujo(QSize tamano, bool transparente)
{
    QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(transparente ? Qt::transparent : QColor::fromRgba(0xFFF1F2F5));
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, tamano.width(), tamano.height());
    g.setColorAt(0, QColor::fromRgba(transparente ? 0x80BE2918 : 0xFFBE2918));
    g.setColorAt(1, QColor::fromRgba(0xFF2B7DC8));
    p.setBrush(g);
    p.setPen(QPen(QColor::fromRgba(0xC0202124), 3));
    p.drawRoundedRect(QRectF(10, 10, tamano.width() * 0.6, tamano.height() * 0.5), 24, 24);
    p.drawText(QRectF(0, tamano.height() * 0.6, tamano.width(), 40), Qt::AlignCenter, u"Sala de máquinas"_s);
    QRandomGenerator azar(7);
    for (int i = 0; i < tamano.width() * 3; ++i)
        imagen.setPixel(static_cast<int>(azar.bounded(tamano.width())),
                        static_cast<int>(azar.bounded(tamano.height())),
                        transparente ? qPremultiply(azar.generate()) : azar.generate() | 0xFF000000u);
    return imagen;
}

// Los mismos colores sin premultiplicar en cada píxel (sin mirar el espacio de color que pone el lector):
// exactos donde es opaca; con transparencia, quitar la premultiplicación puede redondear a un lado u otro.
bool mismosPixeles(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    for (int f = 0; f < x.height(); ++f) {
        const auto* px = reinterpret_cast<const QRgb*>(x.constScanLine(f));
        const auto* py = reinterpret_cast<const QRgb*>(y.constScanLine(f));
        for (int c = 0; c < x.width(); ++c) {
            const int margen = qAlpha(py[c]) == 255 ? 0 : 1;
            if (qAlpha(px[c]) != qAlpha(py[c]) || std::abs(qRed(px[c]) - qRed(py[c])) > margen ||
                std::abs(qGreen(px[c]) - qGreen(py[c])) > margen ||
                std::abs(qBlue(px[c]) - qBlue(py[c])) > margen)
                return false;
        }
    }
    return true;
}

QImage leer(const QByteArray& png)
{
    QBuffer b;
    b.setData(png);
    b.open(QIODevice::ReadOnly);
    QImageReader lector(&b, "png");
    QImage imagen = lector.read();
    EXPECT_FALSE(imagen.isNull()) << lector.errorString().toStdString();
    return imagen;
}

} // namespace CodificadorPngTestInterno

TEST(CodificadorPng, SeLeeLaMismaImagen)
{
    using namespace CodificadorPngTestInterno;
    for (const QSize tam : {QSize(1, 1), QSize(7, 1), QSize(333, 65), QSize(1920, 1080), QSize(641, 1201)}) {
        for (const bool transparente : {false, true}) {
            const QImage original = dibujo(tam, transparente);
            const QByteArray png = CodificadorPng::codificar(original);
            ASSERT_FALSE(png.isEmpty());
            const QImage leida = leer(png);
            ASSERT_EQ(leida.size(), tam);
            // Opaca en RGB; con transparencia, RGBA: los mismos colores sin premultiplicar.
            EXPECT_EQ(leida.hasAlphaChannel(), transparente) << tam.width() << "x" << tam.height();
            EXPECT_TRUE(mismosPixeles(leida, original))
                << tam.width() << "x" << tam.height() << (transparente ? " con transparencia" : " opaca");
        }
    }
    EXPECT_TRUE(CodificadorPng::codificar(QImage()).isEmpty());
    // Con otro nivel y solo repeticiones (lo que usan las capturas de un SVG), también.
    for (const auto& [nivel, estrategia] : {std::pair{1, 0}, std::pair{6, 3}, std::pair{9, 3}}) {
        const QImage original = dibujo(QSize(641, 301), true);
        EXPECT_TRUE(mismosPixeles(leer(CodificadorPng::codificar(original, nivel, estrategia)), original))
            << nivel << " " << estrategia;
    }
    // Otros formatos se leen convertidos.
    QImage gris = dibujo(QSize(64, 64), false).convertToFormat(QImage::Format_Grayscale8);
    EXPECT_TRUE(mismosPixeles(leer(CodificadorPng::codificar(gris)), gris));
}

TEST(CodificadorPng, FranjasDeAlMenos64FilasYTamanoComoElDeQt)
{
    using namespace CodificadorPngTestInterno;
    EXPECT_EQ(CodificadorPng::filasPorFranja(1080, 8), 135);
    EXPECT_EQ(CodificadorPng::filasPorFranja(1080, 32), 64);
    EXPECT_EQ(CodificadorPng::filasPorFranja(10, 4), 64);
    EXPECT_EQ(CodificadorPng::filasPorFranja(1080, 0), 1080);
    const QImage imagen = dibujo(QSize(1920, 1080), false);
    const QByteArray propio = CodificadorPng::codificar(imagen);
    QByteArray deQt;
    QBuffer b(&deQt);
    b.open(QIODevice::WriteOnly);
    ASSERT_TRUE(imagen.convertToFormat(QImage::Format_RGB32).save(&b, "PNG"));
    // Cortar el flujo en franjas cuesta poco: no más de un 10 % sobre el de Qt.
    EXPECT_LT(static_cast<double>(propio.size()), static_cast<double>(deQt.size()) * 1.10)
        << propio.size() << " frente a " << deQt.size();
}
