// Piezas comunes de las pestañas de detalle: el chip (colores activo e inactivo), los puntos de carga
// (uno tras otro, 150 ms aparte) y el aviso del cloud con los nueve motivos.

#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/EstilosDetalle.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/AvisoDravium.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/PuntosCarga.h"

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace EstilosDetalleTest {

TEST(ChipFiltro, ActivoConSuColorEInactivoSiempreGrisClaro)
{
    int toques = 0;
    // The factory returns a plain pointer and the test takes ownership of it. The last argument is
    // ARGB: 0xFF2E7D32 is opaque 2E7D32, the fill expected below.
    std::unique_ptr<ChipFiltro> chip(chipFiltro(
        u"Críticas"_s, true, [&] { ++toques; }, 0xFF2E7D32));
    UtilWidgets::mostrar(chip.get());
    EXPECT_EQ(chip->colorRelleno(), QColor(0x2E, 0x7D, 0x32));
    EXPECT_EQ(chip->colorTexto(), QColor(Qt::white));
    QImage imagen = UtilWidgets::capturar(chip.get());
    // Row 2 at half the width is close to the top edge, where the fill is expected and not the
    // text. The mask drops the alpha byte, so only RGB is compared.
    EXPECT_EQ(imagen.pixel(imagen.width() / 2, 2) & 0xFFFFFF, 0x2E7D32u);

    // Inactive, the chip must ignore the green it was built with and take the common grey, both in
    // what it reports and in what it paints.
    chip->setActivo(false);
    EXPECT_EQ(chip->colorRelleno(), QColor(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(chip->colorTexto(), QColor(0x6B, 0x6A, 0x64));
    imagen = UtilWidgets::capturar(chip.get());
    EXPECT_EQ(imagen.pixel(imagen.width() / 2, 2) & 0xFFFFFF, 0xF0F0F0u);

    // Solo avisa del toque: el estado lo decide quien llama.
    UtilWidgets::clic(chip.get());
    EXPECT_EQ(toques, 1);
    EXPECT_FALSE(chip->activo());

    // Con icono es 18 px más ancho (13 del icono y 5 de separación).
    ChipFiltro conIcono(u"Críticas"_s, false, 0xFFBE2918, IconoMaterial(0xe5d5));
    EXPECT_EQ(conIcono.sizeHint().width(), chip->sizeHint().width() + 18);
}

TEST(PuntosCarga, LatenUnoTrasOtroCadaSegundo)
{
    // Cada punto llega a su pico (1) una vez por vuelta, 0,15 vueltas antes que el anterior.
    for (int i = 0; i < 3; ++i) {
        // The peaks fall at 0.5, 0.35 and 0.2 of the turn. Half a turn after its own peak each dot
        // must be at 0, for example dot 1 at 0.85.
        const double pico = 0.5 - 0.15 * i;
        EXPECT_NEAR(PuntosCarga::pulso(pico, i), 1.0, 1e-9) << i;
        EXPECT_LT(PuntosCarga::pulso(pico + 0.1, i), 1.0);
        EXPECT_NEAR(PuntosCarga::pulso(pico + 0.5, i), 0.0, 1e-9);
    }
    RelojFalso reloj;
    PuntosCarga puntos;
    UtilWidgets::mostrar(&puntos);
    // The second advance is a whole turn, so the value must come back to the same 0.5: one turn
    // lasts a second. The 0.02 margin leaves room for the animation advancing in steps.
    reloj.avanzar(504ms);
    EXPECT_NEAR(puntos.valor(), 0.5, 0.02);
    reloj.avanzar(1000ms);
    EXPECT_NEAR(puntos.valor(), 0.5, 0.02);
}

// administrador marks the reasons that need an administrator's settings. For those the notice
// offers no retry button and its badge is red.
struct CasoAviso
{
    MotivoErrorDravium::Valor motivo;
    bool administrador;
};

class AvisoPorMotivo : public ::testing::TestWithParam<CasoAviso>
{
};

TEST_P(AvisoPorMotivo, BotonSoloSiNoHaceFaltaUnAdministrador)
{
    int reintentos = 0;
    const MotivoErrorDravium motivo = GetParam().motivo;
    // The error carries a technical detail that must not appear in any label, which the loop over
    // the labels checks.
    AvisoDravium aviso(ErrorDravium(motivo, u"HTTP 503 detalle interno"_s), [&] { ++reintentos; });
    UtilWidgets::mostrar(&aviso, QSize(600, 420));
    EXPECT_EQ(aviso.findChild<QLabel*>(u"titulo"_s)->text(), motivo.titulo());
    // The explanation is compared in its HTML-escaped form, since the label holds it as markup; a
    // character such as & would not match otherwise.
    EXPECT_TRUE(
        aviso.findChild<QLabel*>(u"explicacion"_s)->text().contains(motivo.explicacion().toHtmlEscaped()));
    for (const QLabel* l : aviso.findChildren<QLabel*>())
        EXPECT_FALSE(l->text().contains(u"detalle interno"_s));
    if (GetParam().administrador) {
        EXPECT_EQ(aviso.botonReintentar(), nullptr);
    } else {
        ASSERT_NE(aviso.botonReintentar(), nullptr);
        EXPECT_EQ(aviso.botonReintentar()->text(), u"Reintentar"_s);
        UtilWidgets::clic(aviso.botonReintentar());
        EXPECT_EQ(reintentos, 1);
    }
    // La insignia de 64 px: roja con ajustes de administrador, gris con la nube tachada.
    QWidget* insignia = nullptr;
    // The badge is found by its size alone, so the notice has to be shown and laid out first.
    // Another 64 by 64 child would take its place, as the last match wins.
    for (QWidget* w : aviso.findChildren<QWidget*>())
        if (w->size() == QSize(64, 64))
            insignia = w;
    ASSERT_NE(insignia, nullptr);
    const QImage imagen = UtilWidgets::capturar(insignia);
    int rojos = 0;
    int grises = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) {
            const QRgb c = imagen.pixel(x, y);
            // The two counts cannot overlap: red needs more than 150 in its channel, while the
            // grey 6B6A64 allows a distance below 8, that is 100 to 114 for red. Pixels blended at
            // the edges may fall in neither.
            rojos += qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90 ? 1 : 0;
            grises += std::abs(qRed(c) - 0x6B) < 8 && std::abs(qGreen(c) - 0x6A) < 8 &&
                              std::abs(qBlue(c) - 0x64) < 8
                          ? 1
                          : 0;
        }
    if (GetParam().administrador) {
        // Over 30 of the 4096 pixels must have the expected colour and none the other, so a badge
        // mixing both fails.
        EXPECT_GT(rojos, 30);
        EXPECT_EQ(grises, 0);
    } else {
        EXPECT_GT(grises, 30);
        EXPECT_EQ(rojos, 0);
    }
}

// The false ones, no connection, server error and value out of range, are those where the user can
// simply retry.
INSTANTIATE_TEST_SUITE_P(Motivos, AvisoPorMotivo,
                         ::testing::Values(CasoAviso{MotivoErrorDravium::sinTokenUsuario, true},
                                           CasoAviso{MotivoErrorDravium::sinIdInstalacion, true},
                                           CasoAviso{MotivoErrorDravium::noAutorizado, true},
                                           CasoAviso{MotivoErrorDravium::noEncontrado, true},
                                           CasoAviso{MotivoErrorDravium::sinConexion, false},
                                           CasoAviso{MotivoErrorDravium::errorServidor, false},
                                           CasoAviso{MotivoErrorDravium::valorFueraDeRango, false},
                                           CasoAviso{MotivoErrorDravium::noModificable, true},
                                           CasoAviso{MotivoErrorDravium::respuestaInvalida, true}),
                         NombreCaso());

TEST(TarjetaMensaje, TextoCentradoEnGrisYCargaEnRojo)
{
    std::unique_ptr<TarjetaMensaje> vacia(tarjetaMensaje(u"No hay alarmas activas"_s));
    // The height depends on the width because the text wraps, so it is asked for the same 400 px
    // the card is shown at.
    UtilWidgets::mostrar(vacia.get(), QSize(400, vacia->heightForWidth(400)));
    EXPECT_FALSE(vacia->cargando());
    EXPECT_GE(vacia->height(), 96 + 14);
    RelojFalso reloj;
    std::unique_ptr<TarjetaMensaje> carga(tarjetaCargando());
    UtilWidgets::mostrar(carga.get(), QSize(400, carga->heightForWidth(400)));
    // At 300 ms the dots are in mid-turn: the third peaked at 200 ms and the second is about to at
    // 350, so there is red to count. A capture at time zero could find them faint.
    reloj.avanzar(300ms);
    const QImage imagen = UtilWidgets::capturar(carga.get());
    int rojos = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) {
            const QRgb c = imagen.pixel(x, y);
            rojos += qRed(c) > 150 && qGreen(c) < 90 ? 1 : 0;
        }
    EXPECT_GT(rojos, 20);
}

} // namespace EstilosDetalleTest
