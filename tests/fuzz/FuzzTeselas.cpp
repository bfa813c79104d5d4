// Teselas tal como llegan del servidor de mapas: ningún cuerpo rompe su decodificación, una tesela
// decodificada no pasa del tamaño de una tesela de alta resolución con margen (la capa guarda hasta
// `maxTeselasGuardadas` decodificadas: una imagen enorme por tesela agotaría la memoria), y se pinta en
// su sitio como lo hace la capa.
#include "ApoyoFuzz.h"

#include "Plataforma/Mapa/CapaTeselas.h"

#include <QGuiApplication>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    constexpr int ladoMaximo = CapaTeselas::ladoMaximoTesela;
    static int argc = 1;
    static char nombre[] = "fuzz_teselas";
    static char* argv[] = {nombre, nullptr};
    static QGuiApplication aplicacion(argc, argv);
    const QImage tesela =
        CapaTeselas::decodificar(QByteArray(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(n)));
    if (tesela.isNull())
        return 0;
    FUZZ_COMPROBAR(tesela.width() > 0 && tesela.height() > 0);
    FUZZ_COMPROBAR(tesela.width() <= ladoMaximo && tesela.height() <= ladoMaximo);
    QImage lienzo(64, 64, QImage::Format_ARGB32_Premultiplied);
    lienzo.fill(Qt::transparent);
    QPainter p(&lienzo);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(0.5);
    p.drawImage(QRectF(-8, -8, 48, 48), tesela);
    return 0;
}
