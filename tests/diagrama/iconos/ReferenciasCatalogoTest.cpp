// Imágenes de los dibujos del catálogo: cada miembro, todos sus estados en fila a 64 px, frente a su
// imagen de referencia (tests/datos/iconos_catalogo; VELMORA_REGENERAR_REFERENCIAS=1 las reescribe), y la
// hoja de contactos con todos los miembros y estados, que se escribe en la carpeta de compilación.

#include "ApoyoCatalogo.h"

#include "Diagrama/Escena/PintorIcono.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace ReferenciasCatalogoTest {

constexpr int lado = 64;

// Los estados de un miembro, quietos, en fila sobre fondo transparente.
QImage fila(const DefinicionIcono& d, int celda)
{
    QImage imagen(celda * static_cast<int>(d.variantes().size()), celda, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    for (qsizetype i = 0; i < d.variantes().size(); ++i)
        pintarVarianteQuieta(p, d.variantes()[i], QRectF(static_cast<double>(i * celda), 0, celda, celda));
    p.end();
    return imagen.convertToFormat(QImage::Format_ARGB32);
}

int pixelesConTinta(const QImage& imagen, const QRect& zona)
{
    int n = 0;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x)
            n += qAlpha(imagen.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}

int pixelesDistintos(const QImage& a, const QImage& b, const QRect& za, const QRect& zb, int umbral)
{
    int n = 0;
    for (int y = 0; y < za.height(); ++y)
        for (int x = 0; x < za.width(); ++x) {
            const QRgb pa = a.pixel(za.left() + x, za.top() + y);
            const QRgb pb = b.pixel(zb.left() + x, zb.top() + y);
            const int d = std::max({std::abs(qAlpha(pa) - qAlpha(pb)), std::abs(qRed(pa) - qRed(pb)),
                                    std::abs(qGreen(pa) - qGreen(pb)), std::abs(qBlue(pa) - qBlue(pb))});
            n += d > umbral ? 1 : 0;
        }
    return n;
}

class Referencias : public ::testing::TestWithParam<ApoyoCatalogo::Miembro>
{
};

TEST_P(Referencias, CoincideConSuImagen)
{
    const auto d = ApoyoCatalogo::integrado(QString::fromUtf8(GetParam().id));
    ASSERT_TRUE(d);
    const QImage imagen = fila(*d, lado);
    const QString ruta =
        QStringLiteral(VELMORA_DIR_DATOS_PRUEBA) + u"/iconos_catalogo/"_s + d->id() + u".png"_s;
    if (qEnvironmentVariableIsSet("VELMORA_REGENERAR_REFERENCIAS")) {
        QDir().mkpath(QFileInfo(ruta).path());
        ASSERT_TRUE(imagen.save(ruta));
        return;
    }
    const QImage referencia = QImage(ruta).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(referencia.isNull()) << ruta.toStdString();
    ASSERT_EQ(referencia.size(), imagen.size());
    // Tolerancia del suavizado y del texto: hasta 16 por canal y como mucho un 1 % de píxeles fuera.
    const QRect todo(QPoint(0, 0), imagen.size());
    EXPECT_LE(pixelesDistintos(imagen, referencia, todo, todo, 16), imagen.width() * imagen.height() / 100)
        << ruta.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Dibujados, Referencias, ::testing::ValuesIn(ApoyoCatalogo::miembros()),
                         [](const ::testing::TestParamInfo<ApoyoCatalogo::Miembro>& info) {
                             return std::string(info.param.id);
                         });

// Una fila por miembro con su nombre y cada estado con su id debajo; cada estado dibuja algo y se
// distingue de los demás estados del mismo miembro.
TEST(ReferenciasCatalogo, HojaDeContactos)
{
    constexpr int celda = 112;
    constexpr int rotulo = 18;
    constexpr int margen = 150;
    const auto& lista = ApoyoCatalogo::miembros();
    qsizetype columnas = 0;
    for (const auto& m : lista)
        columnas = std::max(columnas, ApoyoCatalogo::integrado(QString::fromUtf8(m.id))->variantes().size());
    QImage hoja(margen + celda * static_cast<int>(columnas),
                (celda + rotulo) * static_cast<int>(lista.size()), QImage::Format_ARGB32_Premultiplied);
    hoja.fill(QColor(0xFFF4F5F7));
    QPainter p(&hoja);
    QFont fuente = p.font();
    fuente.setPixelSize(12);
    p.setFont(fuente);
    for (int fila = 0; fila < static_cast<int>(lista.size()); ++fila) {
        const auto d = ApoyoCatalogo::integrado(QString::fromUtf8(lista[static_cast<std::size_t>(fila)].id));
        const int y = fila * (celda + rotulo);
        p.setPen(QColor(0xFF303030));
        p.drawText(QRect(6, y, margen - 12, celda), Qt::AlignVCenter | Qt::AlignLeft, d->id());
        for (int i = 0; i < static_cast<int>(d->variantes().size()); ++i) {
            const QRect caja(margen + i * celda, y, celda, celda);
            p.fillRect(caja.adjusted(2, 2, -2, -2), QColor(0xFFFFFFFF));
            pintarVarianteQuieta(p, d->variantes()[i], caja.adjusted(8, 8, -8, -8));
            p.setPen(QColor(0xFF8A8A8A));
            p.drawText(QRect(caja.left(), caja.bottom(), celda, rotulo), Qt::AlignCenter,
                       d->variantes()[i].id);
        }
    }
    p.end();
    const QString ruta = QStringLiteral(VELMORA_DIR_BUILD) + u"/hoja_iconos_catalogo.png"_s;
    ASSERT_TRUE(hoja.save(ruta)) << ruta.toStdString();

    for (const auto& m : lista) {
        const auto d = ApoyoCatalogo::integrado(QString::fromUtf8(m.id));
        const QImage imagen = fila(*d, lado);
        const auto n = static_cast<int>(d->variantes().size());
        for (int i = 0; i < n; ++i) {
            const QRect zona(i * lado, 0, lado, lado);
            // El ojo cerrado es solo una rendija con pestañas: basta con la mitad.
            const bool rendija = d->id() == u"ojo"_s && d->variantes()[i].id == u"cerrado"_s;
            EXPECT_GT(pixelesConTinta(imagen, zona), lado * lado / (rendija ? 20 : 10)) << m.id << " " << i;
            for (int j = 0; j < i; ++j)
                EXPECT_GT(pixelesDistintos(imagen, imagen, zona, QRect(j * lado, 0, lado, lado), 24), 8)
                    << m.id << ": " << d->variantes()[j].id.toStdString() << " y "
                    << d->variantes()[i].id.toStdString() << " se ven iguales";
        }
    }
}

} // namespace ReferenciasCatalogoTest
