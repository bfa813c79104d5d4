// Los dibujos de los códigos QR leídos de vuelta: el PNG de cada forma de módulos y de esquinas, con marco y
// con logotipo, lo lee otro lector (zbar) y da su texto; el SVG pintado con QSvgRenderer se parece al PNG del
// mismo tamaño; el logotipo que no se puede leer no queda guardado como fallo; y una hoja de códigos en
// varios estilos a través de `VistaQr`, guardada para mirarla.

#include "Main/Navegacion/Pestanas/CodigosQr/EstiloQr.h"
#include "Main/Navegacion/Pestanas/CodigosQr/VistaQr.h"
#include "Plataforma/Activos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <zbar.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace DibujoQrPrueba {

using namespace zbar;

const QString carga = u"https://127.0.0.1:54405/Ab3dEf7H"_s;

// Sobre blanco y en grises, como lo ve una cámara.
QImage sobreBlanco(const QImage& imagen, int ancho)
{
    QImage fondo(imagen.size(), QImage::Format_RGB32);
    fondo.fill(Qt::white);
    {
        QPainter p(&fondo);
        p.drawImage(0, 0, imagen);
    }
    return fondo.scaledToWidth(ancho, Qt::SmoothTransformation).convertToFormat(QImage::Format_Grayscale8);
}

// El texto que lee zbar en la imagen (vacío si no lee ningún QR).
QString leerConZbar(const QImage& imagen)
{
    // Con un margen blanco alrededor: el marco de color no es la zona tranquila que busca el lector.
    QImage gris = sobreBlanco(imagen, 600);
    QImage conMargen(gris.width() + 80, gris.height() + 80, QImage::Format_Grayscale8);
    conMargen.fill(255);
    {
        QPainter p(&conMargen);
        p.drawImage(40, 40, gris);
    }
    QByteArray datos;
    datos.reserve(conMargen.width() * conMargen.height());
    for (int y = 0; y < conMargen.height(); ++y)
        datos.append(reinterpret_cast<const char*>(conMargen.constScanLine(y)), conMargen.width());
    zbar_image_scanner_t* lector = zbar_image_scanner_create();
    zbar_image_scanner_set_config(lector, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(lector, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* z = zbar_image_create();
    zbar_image_set_format(z, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(z, static_cast<unsigned>(conMargen.width()),
                        static_cast<unsigned>(conMargen.height()));
    zbar_image_set_data(z, datos.constData(), static_cast<unsigned long>(datos.size()), nullptr);
    QString texto;
    if (zbar_scan_image(lector, z) > 0)
        if (const zbar_symbol_t* s = zbar_image_first_symbol(z))
            texto = QString::fromUtf8(zbar_symbol_get_data(s));
    zbar_image_destroy(z);
    zbar_image_scanner_destroy(lector);
    return texto;
}

struct CasoForma
{
    const char* nombre;
    PuntosQr puntos;
    EsquinasQr esquinas;
    bool marco;
    bool logo;
    QRgb color;
};

class FormasLegibles : public ::testing::TestWithParam<CasoForma>
{
};

// Ningún estilo deja el código ilegible.
TEST_P(FormasLegibles, OtroLectorLeeElTexto)
{
    EstiloQr e;
    e.puntos = GetParam().puntos;
    e.esquinas = GetParam().esquinas;
    e.marco = GetParam().marco;
    e.logo = GetParam().logo;
    e.color = GetParam().color;
    const auto png = pngDeQr(carga, e);
    ASSERT_TRUE(png.ok()) << png.error().mensaje.toStdString();
    const QImage imagen = QImage::fromData(*png, "PNG");
    ASSERT_FALSE(imagen.isNull());
    EXPECT_EQ(leerConZbar(imagen), carga);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, FormasLegibles,
    ::testing::Values(
        CasoForma{"CuadradosCuadradas", PuntosQr::cuadrados, EsquinasQr::cuadradas, false, false, 0xFF000000},
        CasoForma{"CuadradosRedondeadas", PuntosQr::cuadrados, EsquinasQr::redondeadas, false, false,
                  0xFF1F3A5F},
        CasoForma{"CuadradosCirculos", PuntosQr::cuadrados, EsquinasQr::circulos, false, false, 0xFF000000},
        CasoForma{"RedondosCuadradas", PuntosQr::redondos, EsquinasQr::cuadradas, false, false, 0xFF000000},
        CasoForma{"RedondosRedondeadas", PuntosQr::redondos, EsquinasQr::redondeadas, false, false,
                  0xFFBE2918},
        CasoForma{"RedondosCirculos", PuntosQr::redondos, EsquinasQr::circulos, false, false, 0xFF000000},
        CasoForma{"MarcoCuadrados", PuntosQr::cuadrados, EsquinasQr::cuadradas, true, false, 0xFFBE2918},
        CasoForma{"MarcoRedondos", PuntosQr::redondos, EsquinasQr::circulos, true, false, 0xFF0F8A6B},
        CasoForma{"LogoCuadrados", PuntosQr::cuadrados, EsquinasQr::redondeadas, false, true, 0xFF000000},
        CasoForma{"LogoRedondosConMarco", PuntosQr::redondos, EsquinasQr::circulos, true, true, 0xFF1F3A5F}),
    [](const auto& info) { return std::string(info.param.nombre); });

// El SVG pintado otra vez (QSvgRenderer) a 1200 de ancho casi igual que el PNG: solo los bordes suavizados (y
// la letra del marco, que QSvgRenderer pinta sin su espaciado) pueden diferir.
TEST(SvgComoPng, PintadoSeParece)
{
    EstiloQr base;
    const EstiloQr estilos[] = {
        base,
        base.copyWith({.color = 0xFFBE2918, .puntos = PuntosQr::redondos, .esquinas = EsquinasQr::circulos}),
        base.copyWith({.esquinas = EsquinasQr::redondeadas, .marco = true}),
    };
    for (const EstiloQr& e : estilos) {
        const QImage png = QImage::fromData(*pngDeQr(carga, e), "PNG").convertToFormat(QImage::Format_ARGB32);
        QSvgRenderer svg(svgDeQr(carga, e)->toUtf8());
        ASSERT_TRUE(svg.isValid());
        QImage pintado(png.size(), QImage::Format_ARGB32);
        pintado.fill(Qt::transparent);
        {
            QPainter p(&pintado);
            svg.render(&p, QRectF(QPointF(0, 0), QSizeF(png.size())));
        }
        // A 400 de ancho: el píxel de más o de menos de cada borde (el PNG los lleva a píxel entero, el SVG
        // los suaviza) no cuenta; un módulo de más o de menos, sí.
        const QImage a = sobreBlanco(png, 400);
        const QImage b = sobreBlanco(pintado, 400);
        qint64 distintos = 0;
        for (int y = 0; y < a.height(); ++y) {
            const uchar* fa = a.constScanLine(y);
            const uchar* fb = b.constScanLine(y);
            for (int x = 0; x < a.width(); ++x)
                distintos += std::abs(fa[x] - fb[x]) > 96;
        }
        const double fraccion =
            static_cast<double>(distintos) / (static_cast<double>(a.width()) * a.height());
        EXPECT_LT(fraccion, 0.015) << e.aJson().dump();
    }
}

// Un logotipo que no se puede leer hace fallar a los estilos con logotipo (no a los demás), y no se guarda:
// cuando vuelve a estar, el siguiente intento lo lee.
TEST(LogoQr, ElFalloNoSeGuarda)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(u"logo.png"_s);
    ponerRutaLogoQrParaPruebas(ruta);
    EstiloQr conLogo;
    conLogo.logo = true;
    const auto falla = pngDeQr(carga, conLogo);
    ASSERT_FALSE(falla.ok());
    EXPECT_FALSE(svgDeQr(carga, conLogo).ok());
    EXPECT_TRUE(pngDeQr(carga, EstiloQr()).ok());
    ASSERT_TRUE(QFile::copy(Activos::ruta(u"lib/assets/logovelmora.png"_s), ruta));
    const auto svg = svgDeQr(carga, conLogo);
    ASSERT_TRUE(svg.ok()) << svg.error().mensaje.toStdString();
    EXPECT_TRUE(svg->contains(u"href=\"data:image/png;base64,"_s));
    EXPECT_TRUE(pngDeQr(carga, conLogo).ok());
    ponerRutaLogoQrParaPruebas({});
}

// La hoja de códigos en varios estilos a través de `VistaQr`: cada vista ocupa su ancho con la proporción de
// su dibujo, y su pintura es la del PNG a ese tamaño. La imagen queda en <build>/recorridos/hoja_qr.png.
TEST(HojaVistaQr, EstilosVariados)
{
    QWidget hoja;
    hoja.setObjectName(u"hojaQr"_s);
    hoja.setAutoFillBackground(true);
    QPalette paleta = hoja.palette();
    paleta.setColor(QPalette::Window, Qt::white);
    hoja.setPalette(paleta);
    auto* rejilla = new QGridLayout(&hoja);
    rejilla->setSpacing(24);
    EstiloQr base;
    const std::pair<QString, EstiloQr> estilos[] = {
        {u"Cuadrados"_s, base},
        {u"Redondos"_s, base.copyWith({.puntos = PuntosQr::redondos, .esquinas = EsquinasQr::circulos})},
        {u"Marco"_s,
         base.copyWith({.color = 0xFFBE2918, .esquinas = EsquinasQr::redondeadas, .marco = true})},
        {u"Logotipo"_s, base.copyWith({.esquinas = EsquinasQr::redondeadas, .logo = true})},
        {u"Todo"_s, base.copyWith({.color = 0xFF1F3A5F,
                                   .puntos = PuntosQr::redondos,
                                   .esquinas = EsquinasQr::circulos,
                                   .logo = true,
                                   .marco = true,
                                   .textoMarco = u"Ficha técnica"_s})},
        {u"Verde"_s, base.copyWith({.color = 0xFF0F8A6B, .marco = true, .textoMarco = u"Escanéame"_s})},
    };
    QList<VistaQr*> vistas;
    int i = 0;
    for (const auto& [nombre, estilo] : estilos) {
        auto* vista = new VistaQr(carga, estilo);
        vista->setFixedSize(220, 260);
        rejilla->addWidget(vista, i / 3, i % 3);
        vistas << vista;
        ++i;
    }
    hoja.resize(3 * 220 + 4 * 24, 2 * 260 + 3 * 24);
    hoja.show();
    QCoreApplication::processEvents();
    const QImage imagen = hoja.grab().toImage();
    QDir().mkpath(QStringLiteral(VELMORA_DIR_BUILD) + u"/recorridos"_s);
    imagen.save(QStringLiteral(VELMORA_DIR_BUILD) + u"/recorridos/hoja_qr.png"_s);

    for (VistaQr* v : vistas) {
        const QRectF r = v->rectanguloEn(v->size());
        const auto m = matrizQr(carga, v->estilo());
        const QSizeF tam = tamanoQr((*m)->n, v->estilo());
        EXPECT_NEAR(r.width() / r.height(), tam.width() / tam.height(), 1e-9);
        EXPECT_TRUE(r.width() == 220 || r.height() == 260) << "llena el ancho o el alto";
        // Lo pintado es lo que lee otro lector.
        const QImage propia = v->grab().toImage();
        EXPECT_EQ(leerConZbar(propia.copy(r.toAlignedRect()).scaledToWidth(1200)), carga)
            << v->estilo().aJson().dump();
    }
}

} // namespace DibujoQrPrueba
