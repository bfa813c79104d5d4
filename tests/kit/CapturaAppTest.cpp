/*
 * Captures a two-colour window and checks the bytes of the file that lands in a temporary folder.
 * The fixture registers the window through setLimite, and capturar replaces the destination dialog
 * with a callback, starts the capture and waits for its result. Both hooks are static state of
 * CapturaApp, so they are set before each capture and cleared in TearDown. The clock is fixed,
 * which makes the suggested file name predictable.
 */
#include "Kit/Marco/CapturaApp.h"

#include "Esperar.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace CapturaAppTest {

// Una raíz de 1280 × 720 de dos colores: la mitad izquierda roja, la derecha azul.
class RaizDePrueba : public QWidget
{
protected:
    // The right half takes width() minus the left half, so an odd width leaves no unpainted
    // column: 1281 splits into 640 and 641.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width() / 2, height()), QColor::fromRgb(0xFFCC0000));
        p.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), QColor::fromRgb(0xFF0000CC));
    }
};

class Captura : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_dir.isValid());
        _raiz = std::make_unique<RaizDePrueba>();
        UtilWidgets::mostrar(_raiz.get(), QSize(1280, 720));
        // This callback holds a pointer to the fixture, so it must be removed in TearDown, before
        // the fixture and its window are destroyed.
        CapturaApp::setLimite([this] { return _raiz.get(); });
    }
    void TearDown() override
    {
        CapturaApp::setLimite({});
        CapturaApp::setPreguntarDestino({});
    }

    // Captura respondiendo al diálogo con `nombre` (sin valor: se cancela).
    Resultado<std::optional<QString>, QString> capturar(std::optional<QString> nombre)
    {
        // The callback stays installed after this method returns, so nombre is captured by copy.
        // The suggestion is stored before the cancel check and is therefore available in both
        // cases.
        CapturaApp::setPreguntarDestino([this, nombre](const QString& s) -> std::optional<QString> {
            _sugerido = s;
            if (!nombre)
                return std::nullopt;
            return _dir.filePath(*nombre);
        });
        return esperar(capturarAppEnArchivo());
    }

    // A file that cannot be opened reads as empty, so the content checks fail without a crash.
    static QByteArray leer(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    RelojFalso _reloj{QDateTime(QDate(2025, 3, 7), QTime(9, 5, 3))};
    // Deleted with its contents when the fixture goes. GoogleTest builds a new fixture for each
    // test, so each one starts with an empty folder and can count the files in it.
    QTemporaryDir _dir;
    std::unique_ptr<RaizDePrueba> _raiz;
    QString _sugerido;
};

TEST(NombreCaptura, HoraLocalConCerosYElAñoEntero)
{
    EXPECT_EQ(CapturaApp::nombreSugerido(QDateTime(QDate(2025, 3, 7), QTime(9, 5, 3))),
              u"Captura Velmora 2025-03-07 09.05.03.svg"_s);
    EXPECT_EQ(CapturaApp::nombreSugerido(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))),
              u"Captura Velmora 2024-12-31 23.59.59.svg"_s);
    // Month, day and time are padded to two digits, but the year is not: 987 stays 987.
    EXPECT_EQ(CapturaApp::nombreSugerido(QDateTime(QDate(987, 1, 2), QTime(0, 0, 0))),
              u"Captura Velmora 987-01-02 00.00.00.svg"_s);
}

TEST_F(Captura, SvgDelTamanoLogicoConElPngACuatroPixelesPorPunto)
{
    const auto r = capturar(u"captura.jpg"_s);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    // An extension other than svg or png is kept as part of the name and .svg is added after it.
    const QString esperado = _dir.filePath(u"captura.jpg.svg"_s);
    EXPECT_EQ(r.valor(), esperado);
    EXPECT_EQ(_sugerido, u"Captura Velmora 2025-03-07 09.05.03.svg"_s);
    EXPECT_FALSE(QFile::exists(_dir.filePath(u"captura.jpg"_s)));

    const QString svg = QString::fromUtf8(leer(esperado));
    EXPECT_FALSE(svg.contains(u'\n'));
    EXPECT_TRUE(svg.startsWith(u"<svg xmlns=\"http://www.w3.org/2000/svg\" "
                               "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                               "width=\"1280.0\" height=\"720.0\" viewBox=\"0 0 1280.0 720.0\"><image "
                               "width=\"1280.0\" height=\"720.0\" preserveAspectRatio=\"none\" "
                               "xlink:href=\"data:image/png;base64,"_s))
        << svg.left(400).toStdString();
    EXPECT_TRUE(svg.endsWith(u"\"/></svg>"_s));
    const QRegularExpression base64(u"base64,([A-Za-z0-9+/=]+)\""_s);
    const auto m = base64.match(svg);
    ASSERT_TRUE(m.hasMatch());
    const QImage png = QImage::fromData(QByteArray::fromBase64(m.captured(1).toLatin1()), "PNG");
    ASSERT_FALSE(png.isNull());
    // Four pixels per logical point: 1280 × 4 = 5120 and 720 × 4 = 2880. The colour boundary falls
    // at x = 2560, so the samples at 100 and 5000 lie well inside each half.
    EXPECT_EQ(png.size(), QSize(5120, 2880));
    EXPECT_EQ(png.pixelColor(100, 1440).rgb(), 0xFFCC0000U);
    EXPECT_EQ(png.pixelColor(5000, 1440).rgb(), 0xFF0000CCU);
}

struct CasoDestino
{
    const char* elegido;
    const char* escrito;
    bool png;
};

// Captura already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Destinos : public Captura, public testing::WithParamInterface<CasoDestino>
{
};

TEST_P(Destinos, SoloElFinalDelNombreDecideElFormato)
{
    const auto r = capturar(QString::fromUtf8(GetParam().elegido));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    const QString escrito = _dir.filePath(QString::fromUtf8(GetParam().escrito));
    EXPECT_EQ(r.valor(), escrito);
    const QByteArray datos = leer(escrito);
    if (GetParam().png) {
        // These are the first four bytes of the PNG signature, so the content is checked and not
        // just the file name.
        EXPECT_TRUE(datos.startsWith("\x89PNG"));
        EXPECT_EQ(QImage::fromData(datos, "PNG").size(), QSize(5120, 2880));
    } else {
        EXPECT_TRUE(datos.startsWith("<svg "));
    }
}

// A name without a suffix gains .svg, while svg and png are recognised in either case and the name
// is written exactly as chosen.
INSTANTIATE_TEST_SUITE_P(Casos, Destinos,
                         testing::Values(CasoDestino{"captura", "captura.svg", false},
                                         CasoDestino{"captura.SVG", "captura.SVG", false},
                                         CasoDestino{"captura.PNG", "captura.PNG", true},
                                         CasoDestino{"captura.png", "captura.png", true}),
                         NombreCaso());

TEST_F(Captura, CancelarNoEscribeNadaYSinRaizElError)
{
    const auto cancelada = capturar(std::nullopt);
    // Cancelling is a success without a value, which callers must tell apart from an error.
    ASSERT_TRUE(cancelada.ok());
    EXPECT_FALSE(cancelada.valor().has_value());
    EXPECT_TRUE(QDir(_dir.path()).entryList(QDir::Files).isEmpty());

    // Replaces the root set in SetUp with a null one. The capture must then report an error and
    // leave the folder empty, even though a name was supplied.
    CapturaApp::setLimite([] { return nullptr; });
    const auto sinRaiz = capturar(u"captura"_s);
    ASSERT_FALSE(sinRaiz.ok());
    EXPECT_EQ(sinRaiz.error(), u"No se encuentra la app a capturar"_s);
    EXPECT_TRUE(QDir(_dir.path()).entryList(QDir::Files).isEmpty());
}

} // namespace CapturaAppTest
