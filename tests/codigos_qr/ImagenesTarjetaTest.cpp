// Las imágenes de las tarjetas: la reducción (proporción, tamaños pequeños sin tocar, PNG solo el logotipo,
// la orientación EXIF aplicada) y la subida al cubo "tarjetas" contra el servidor local, que con bytes que no
// son una imagen no sube nada.

#include "ApoyoBackend.h"

#include "Main/Navegacion/Pestanas/CodigosQr/CodigosQrRepositorio.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ApoyoBackend::esperar;

namespace ImagenesTarjetaPrueba {

// The image is written through an in-memory device, so no temporary file is needed. The buffer has
// to be open for writing before the save, and it fills the very array that is returned.
QByteArray codificar(const QImage& imagen, const char* formato)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, formato);
    return bytes;
}

QImage lienzo(int ancho, int alto)
{
    // A new QImage holds uninitialised pixels, so the fill is what makes the contents the same on
    // each run.
    QImage i(ancho, alto, QImage::Format_RGB32);
    i.fill(Qt::darkCyan);
    return i;
}

// Un JPEG con la orientación EXIF 6 (girar 90° a la derecha para verlo): un segmento APP1 tras el inicio.
QByteArray conOrientacion6(const QByteArray& jpeg)
{
    // Big-endian TIFF header whose last four bytes say that the directory starts at offset 8,
    // right behind it. The explicit lengths here and below are needed because the literals contain
    // zero bytes, at which a plain C string would end.
    QByteArray tiff("MM\0*\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01", 2);                              // una entrada
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12); // Orientation, SHORT, 1, 6
    tiff += QByteArray("\0\0\0\0", 4);                            // sin más directorios
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    // The segment length counts its own two bytes but not the marker: 6 + 8 + 2 + 12 + 4 = 32
    // bytes of EXIF, plus 2, gives 34, written high byte first as 0x00 0x22.
    const int largo = static_cast<int>(exif.size()) + 2;
    QByteArray app1("\xFF\xE1", 2);
    app1 += static_cast<char>(largo >> 8);
    app1 += static_cast<char>(largo & 0xFF);
    app1 += exif;
    // The first two bytes are the JPEG start marker; the segment goes between them and the rest,
    // which stays unchanged.
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

struct CasoTamano
{
    const char* nombre;
    QSize entrada;
    int maxLado;
    QSize esperado;
};

class Reduccion : public ::testing::TestWithParam<CasoTamano>
{
};

TEST_P(Reduccion, GuardaLaProporcion)
{
    const auto r = CodigosQrRepositorio::_reducirImagen(
        codificar(lienzo(GetParam().entrada.width(), GetParam().entrada.height()), "PNG"), GetParam().maxLado,
        false);
    ASSERT_TRUE(r.ok());
    const QImage salida = QImage::fromData(*r);
    // One pixel of tolerance absorbs the rounding of the shorter side: 3000 × 2000 limited to 1400
    // gives 2000 × 1400 / 3000 = 933.33.
    EXPECT_NEAR(salida.width(), GetParam().esperado.width(), 1);
    EXPECT_NEAR(salida.height(), GetParam().esperado.height(), 1);
}

INSTANTIATE_TEST_SUITE_P(Tabla, Reduccion,
                         ::testing::Values(CasoTamano{"Apaisada", {3000, 2000}, 1400, {1400, 933}},
                                           CasoTamano{"Vertical", {800, 1200}, 600, {400, 600}},
                                           CasoTamano{"Cuadrada", {900, 900}, 500, {500, 500}},
                                           CasoTamano{"PequenaSinTocar", {300, 200}, 1400, {300, 200}},
                                           CasoTamano{"JustoElLado", {600, 450}, 600, {600, 450}}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(ReduccionFormato, ElLogotipoPngYLoDemasJpeg)
{
    // At 200 × 100 the image is below both limits used here, so only the choice of format is at
    // work.
    QImage transparente(200, 100, QImage::Format_ARGB32);
    transparente.fill(Qt::transparent);
    const QByteArray png = codificar(transparente, "PNG");
    const auto logo = CodigosQrRepositorio::_reducirImagen(png, 500, true);
    ASSERT_TRUE(logo.ok());
    EXPECT_TRUE(logo->startsWith("\x89PNG"));
    EXPECT_TRUE(QImage::fromData(*logo).hasAlphaChannel());
    const auto foto = CodigosQrRepositorio::_reducirImagen(png, 600, false);
    ASSERT_TRUE(foto.ok());
    EXPECT_TRUE(foto->startsWith("\xFF\xD8")) << "una PNG también pasa a JPEG";
    // Sin error con bytes que no son una imagen: el mensaje del formato.
    const auto mala = CodigosQrRepositorio::_reducirImagen("esto no es una imagen", 600, false);
    ASSERT_FALSE(mala.ok());
    EXPECT_EQ(mala.error().mensaje, u"No es una imagen válida"_s);
}

// Una foto con la orientación EXIF girada sale derecha: 40 × 20 con la mitad izquierda roja se ve de 20 × 40
// con la mitad de arriba roja.
TEST(ReduccionFormato, LaOrientacionExifPasaALosPixeles)
{
    QImage foto(40, 20, QImage::Format_RGB32);
    foto.fill(Qt::blue);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is encoded.
        QPainter p(&foto);
        p.fillRect(0, 0, 20, 20, Qt::red);
    }
    const QByteArray girada = conOrientacion6(codificar(foto, "JPEG"));
    // QImage::fromData ignores the orientation tag, so this confirms that the stored pixels are
    // still lying down and that the turn comes from the reduction.
    ASSERT_EQ(QImage::fromData(girada).size(), QSize(40, 20)) << "sin aplicar, como está guardada";
    const auto r = CodigosQrRepositorio::_reducirImagen(girada, 600, false);
    ASSERT_TRUE(r.ok());
    const QImage derecha = QImage::fromData(*r);
    ASSERT_EQ(derecha.size(), QSize(20, 40));
    // Both samples lie well away from the colour border at row 20, and the threshold is 200 rather
    // than 255 because JPEG is lossy.
    EXPECT_GT(qRed(derecha.pixel(10, 8)), 200);
    EXPECT_GT(qBlue(derecha.pixel(10, 32)), 200);
}

class SubidaTarjeta : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Rows left by an earlier test would distort the exact counts checked below.
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM storage.objects WHERE bucket_id = 'tarjetas'");
        cliente = ApoyoBackend::clienteConSesion("admin.tarjetas@velmora.test", "Secreto-Tarjetas1", "admin");
    }
    static std::string objetos()
    {
        const auto f = BaseDatosPrueba::instancia().consultar(
            "SELECT count(*) FROM storage.objects WHERE bucket_id = 'tarjetas'");
        // With no row the result is an empty string, which equals neither "0" nor "2", so a failed
        // query cannot pass as an empty bucket.
        return f.empty() ? std::string() : f[0][0];
    }
    // The repositories receive a raw pointer to this client; being a fixture member, it outlives
    // the ones local to each test body.
    std::unique_ptr<ClienteBackend> cliente;
};

TEST_F(SubidaTarjeta, SubeReducidaYDaSuUrlPublica)
{
    CodigosQrRepositorio repo(cliente.get());
    const auto url = esperar(repo.subirImagenTarjeta(codificar(lienzo(2000, 1000), "PNG"), 1400, false));
    ASSERT_TRUE(url.ok()) << url.error().texto().toStdString();
    EXPECT_TRUE(url->contains(u"/storage/v1/object/public/tarjetas/imagenes/"_s)) << url->toStdString();
    EXPECT_TRUE(url->endsWith(u".jpg"_s));
    // Keeps what follows the bucket name, a path starting with "imagenes/", which is the form
    // passed to the bucket for the download.
    const QString ruta = url->section(u"/tarjetas/"_s, 1);
    const auto bytes = esperar(cliente->cubo(u"tarjetas"_s).descargar(ruta));
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(QImage::fromData(*bytes).size(), QSize(1400, 700));
    const auto logo = esperar(repo.subirImagenTarjeta(codificar(lienzo(100, 100), "PNG"), 500, true));
    ASSERT_TRUE(logo.ok());
    EXPECT_TRUE(logo->endsWith(u".png"_s));
    EXPECT_EQ(objetos(), "2");
}

TEST_F(SubidaTarjeta, LoQueNoEsImagenNoSubeNada)
{
    CodigosQrRepositorio repo(cliente.get());
    const auto r = esperar(repo.subirImagenTarjeta(QByteArray("%PDF-1.4 no es una imagen"), 600, false));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().mensaje, u"No es una imagen válida"_s);
    // The count proves that the rejection left no object behind, which the error message alone
    // would not show.
    EXPECT_EQ(objetos(), "0");
}

} // namespace ImagenesTarjetaPrueba
