// Dibujos de planos, señales, servicio y navegación: la letra de trazos de los rótulos, los planos, el
// ojo, el wifi, la red, el manual, el candado, la gráfica, el técnico y los botones de navegación.

#include "ApoyoCatalogo.h"

#include "Diagrama/Iconos/IconosNavegacion.h"
#include "Diagrama/Iconos/IconosPlanos.h"
#include "Diagrama/Iconos/PiezasIcono.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace DibujosSimbolosTest {

using ApoyoCatalogo::estado;
using ApoyoCatalogo::figura;
using ApoyoCatalogo::grupo;
using ApoyoCatalogo::integrado;

// ─── Planos ──────────────────────────────────────────────────────────────────────────────────────

// Cada letra sola, centrada en x 50.
struct CasoLetra
{
    const char* letra;
    // Exact text that d() has to give. Since d() rounds to thousandths, a stroke that moves by
    // less than that goes unnoticed here.
    QString d;
};

TEST(DibujosSimbolos, LasOnceLetrasDeTrazos)
{
    const CasoLetra casos[] = {
        {"A", u"M46.8 88.5L48.72 77.5L51.28 77.5L53.2 88.5M47.632 85.1L52.368 85.1"_s},
        {"B",
         u"M47.3 83L50.4 83C52.3 83 52.3 82.4 52.3 80.7L52.3 79.5C52.3 78 51.5 77.5 50.3 77.5L47.3 77.5L47.3 88.5L50.4 88.5C51.9 88.5 52.7 87.9 52.7 86.3L52.7 85.3C52.7 83.6 51.9 83 50.4 83"_s},
        {"C",
         u"M52.7 79.8C52.7 78.2 51.35 77.5 50 77.5C48.38 77.5 47.3 78.4 47.3 80.7L47.3 85.3C47.3 87.6 48.38 88.5 50 88.5C51.35 88.5 52.7 87.8 52.7 86.2"_s},
        {"E", u"M52.3 77.5L47.7 77.5L47.7 88.5L52.3 88.5M47.7 83L51.5 83"_s},
        {"I", u"M50 77.5L50 88.5"_s},
        {"L", u"M47.7 77.5L47.7 88.5L52.3 88.5"_s},
        {"N", u"M47.2 88.5L47.2 77.5L52.8 88.5L52.8 77.5"_s},
        {"P",
         u"M47.3 88.5L47.3 77.5L50.4 77.5C51.9 77.5 52.7 78.1 52.7 79.7L52.7 81.2C52.7 82.5 51.9 83.3 50.4 83.3L47.3 83.3"_s},
        {"R",
         u"M47.3 88.5L47.3 77.5L50.4 77.5C51.9 77.5 52.7 78.1 52.7 79.7L52.7 81.2C52.7 82.5 51.9 83.3 50.4 83.3L47.3 83.3M50.3 83.3L52.7 88.5"_s},
        {"T", u"M46.8 77.5L53.2 77.5M50 77.5L50 88.5"_s},
        {"U",
         u"M47.3 77.5L47.3 85.5C47.3 87.7 48.38 88.5 50 88.5C51.62 88.5 52.7 87.7 52.7 85.5L52.7 77.5"_s},
    };
    // EXPECT, with the letter added to the message, lets a single run report each letter that
    // differs instead of stopping at the first.
    for (const auto& c : casos)
        EXPECT_EQ(IconosPlanos::rotulo(QString::fromUtf8(c.letra)).d(), c.d) << c.letra;
    // Ninguna orden cierra un trazo.
    EXPECT_FALSE(IconosPlanos::rotulo(u"CUBIERTA"_s).d().contains(u'Z'));
    // A letter with no strokes has no width and the result comes back empty, so code that may meet
    // such a letter has to check before dereferencing.
    EXPECT_FALSE(IconosPlanos::anchoLetra(u'X'));
}

TEST(DibujosSimbolos, RotuladoCentradoBajoElMarco)
{
    struct Caso
    {
        QString palabra;
        // Left edge of each letter, in the order of the word and with one entry per character,
        // because the loop below indexes it by letter position.
        std::vector<double> bordes;
        double ancho;
    };
    // Each edge is the previous one plus that letter's width plus a gap of 3.6. In CUBIERTA the C
    // is 5.4 wide, so the U starts at 17.9 + 5.4 + 3.6 = 26.9. The last A starts at 75.7 and ends
    // at 82.1, which makes the word 64.2 wide and puts its first edge at 50 − 32.1 = 17.9.
    for (const auto& c : {Caso{u"CUBIERTA"_s, {17.9, 26.9, 35.9, 44.9, 48.5, 56.7, 65.7, 75.7}, 64.2},
                          Caso{u"PLANTA"_s, {23.6, 32.6, 40.8, 50.8, 60, 70}, 52.8}}) {
        SCOPED_TRACE(c.palabra.toStdString());
        const Forma f = IconosPlanos::rotulo(c.palabra);
        const QRectF caja = f.path().boundingRect();
        // The edges are sums of decimals that a double can't hold exactly, hence the tolerance
        // instead of an exact comparison.
        EXPECT_NEAR(caja.left(), c.bordes.front(), 1e-9);
        EXPECT_NEAR(caja.width(), c.ancho, 1e-9);
        EXPECT_NEAR(caja.top(), 77.5, 1e-9);
        EXPECT_NEAR(caja.bottom(), 88.5, 1e-9);
        // Cada letra en su sitio: los trazos de la letra sola, movidos de 50 − w/2 a su borde.
        std::size_t k = 0;
        for (qsizetype i = 0; i < c.palabra.size(); ++i) {
            const double w = *IconosPlanos::anchoLetra(c.palabra[i]);
            // Shift from where the letter stands alone to where it stands in the word. For the U
            // of CUBIERTA, 26.9 − (50 − 2.7) = −20.4.
            const double dx = c.bordes[static_cast<std::size_t>(i)] - (50 - w / 2);
            const Forma sola = IconosPlanos::rotulo(c.palabra.mid(i, 1));
            for (const auto& o : sola.ordenes()) {
                // k runs on through the orders of the whole word while the inner loop restarts
                // with each letter. This check has to stop the test before the indexing below, or
                // a word with too few orders would be read past its end.
                ASSERT_LT(k, f.ordenes().size());
                const auto& real = f.ordenes()[k++];
                ASSERT_EQ(real.letra, o.letra);
                // Even positions are x and take the shift, odd ones are y and stay put. This holds
                // because the letters use orders made of coordinate pairs (M, L and C); an arc,
                // with its radii and flags, would need another rule.
                for (std::size_t n = 0; n < o.numeros.size(); ++n)
                    EXPECT_NEAR(real.numeros[n], o.numeros[n] + (n % 2 == 0 ? dx : 0), 1e-9)
                        << "letra " << i << " orden " << k;
            }
        }
        // The loop alone would accept extra strokes after the last letter; this makes the word
        // exactly the sum of its letters.
        EXPECT_EQ(k, f.ordenes().size());
    }
    // B, I y E de "CUBIERTA" a 3,6 una de otra: la I es un solo trazo vertical en x 44,9.
    EXPECT_TRUE(IconosPlanos::rotulo(u"CUBIERTA"_s).d().contains(u"M44.9 77.5L44.9 88.5"_s));
}

TEST(DibujosSimbolos, PlanosDeCubiertaYDePlanta)
{
    const auto cubierta = integrado(u"plano_cubierta"_s);
    const auto planta = integrado(u"plano_planta"_s);
    EXPECT_EQ(cubierta->grupo(), u"Planos"_s);
    const auto& off = estado(*cubierta, u"off"_s);
    const auto& on = estado(*cubierta, u"on"_s);
    EXPECT_FALSE(off.animada());
    EXPECT_FALSE(estado(*planta, u"off"_s).animada());
    EXPECT_EQ(figura(off.capas[0]).forma.d(), u"M10 10L90 10L90 68L10 68Z"_s);
    // The unlit drawing does have a fill, but a fully transparent one, so the value can be
    // dereferenced in both states.
    EXPECT_EQ(qAlpha(*figura(off.capas[0]).relleno), 0);
    // Colours are ARGB: alpha 0x24 is 36 of 255, about 14 %, over the same E07F55 that the lit
    // strokes use at full opacity.
    EXPECT_EQ(*figura(on.capas[0]).relleno, 0x24'E07F55);
    // Líneas, marco y rotulado con extremos planos; el aro y el rotor del ventilador, redondos.
    for (const int i : {2, 6, 7, 11, 14, 17, 18}) {
        EXPECT_FALSE(figura(on.capas[i]).redondo) << i;
        EXPECT_EQ(*figura(on.capas[i]).trazo, 0xFFE07F55) << i;
        EXPECT_EQ(*figura(off.capas[i]).trazo, 0xFFF4D7C9) << i;
    }
    EXPECT_TRUE(figura(on.capas[15]).redondo);
    EXPECT_TRUE(figura(grupo(on.capas[16]).hijos[0]).redondo);
    // The box goes from x 26 to 38 and from y 54 to 64, so its centre is (32, 59), the pivot
    // expected for the rotor in the next check. If the fan is moved, box and pivot have to move
    // together or the rotor will swing around a point outside its hub.
    EXPECT_EQ(figura(on.capas[14]).forma.path().boundingRect(), QRectF(26, 54, 12, 10));
    EXPECT_EQ(on.capas[16]->anims[0].pivote, QPointF(32, 59));
    EXPECT_DOUBLE_EQ(on.capas[16]->anims[0].periodo, 1.2);
    EXPECT_EQ(figura(on.capas[7]).forma.d(), u"M50 31L50 22M53 25.5L50 22L47 25.5"_s);
    EXPECT_EQ(figura(on.capas[11]).forma.d(), u"M60 14L68 14L68 22L60 22Z"_s);
    EXPECT_DOUBLE_EQ(figura(on.capas[2]).grosor, 2.8);
    EXPECT_DOUBLE_EQ(figura(on.capas[7]).grosor, 1.8);
    EXPECT_DOUBLE_EQ(figura(on.capas[17]).grosor, 3.2);
    // The y of this pivot is the middle of the label's strokes: (77.5 + 88.5) / 2 = 83.
    EXPECT_EQ(on.capas[18]->anims[0].pivote, QPointF(50, 83));
    EXPECT_EQ(figura(on.capas[18]).forma, IconosPlanos::rotulo(u"CUBIERTA"_s));
    // Marco y rotulado son las mismas figuras en los dos estados.
    EXPECT_TRUE(figura(on.capas[17]).forma.mismaQue(figura(off.capas[17]).forma));
    EXPECT_TRUE(figura(on.capas[18]).forma.mismaQue(figura(off.capas[18]).forma));
    const auto& plantaOn = estado(*planta, u"on"_s);
    // The partition starts on the right side of the frame (x 90) and ends on its lower side (y
    // 68), so it depends on the frame's measurements.
    EXPECT_EQ(figura(plantaOn.capas[6]).forma.d(), u"M90 43.5L63.5 43.5L63.5 68"_s);
    EXPECT_EQ(figura(plantaOn.capas[9]).forma, IconosPlanos::rotulo(u"PLANTA"_s));
    // The sweep moves 125 while the frame is 80 wide, so its travel exceeds the drawing. The clip,
    // equal to the frame's outline, is what keeps it from being painted outside.
    const auto& barrido = grupo(plantaOn.capas[1]);
    EXPECT_DOUBLE_EQ(barrido.anims[0].dx, 125);
    EXPECT_TRUE(barrido.anims[0].desvanecer);
    EXPECT_EQ(barrido.recorte->d(), u"M10 10L90 10L90 68L10 68Z"_s);
}

// ─── Ojo, wifi, red y manual ─────────────────────────────────────────────────────────────────────

TEST(DibujosSimbolos, Ojo)
{
    const auto d = integrado(u"ojo"_s);
    const auto& cerrado = estado(*d, u"cerrado"_s);
    const auto& alerta = estado(*d, u"alerta"_s);
    const auto& observando = estado(*d, u"observando"_s);
    // Closed and open eyes share commands and both corners, (12, 50) and (88, 50); just the
    // control heights change. Closed, both curves sag below y 50 (60 and 62); open, they go to 16
    // and 84. Equal commands are also what Forma::mezcla requires to blend two outlines.
    EXPECT_EQ(figura(cerrado.capas[4]).forma.d(), u"M12 50C30 60 70 60 88 50C70 62 30 62 12 50Z"_s);
    EXPECT_EQ(figura(observando.capas[4]).forma.d(), u"M12 50C30 16 70 16 88 50C70 84 30 84 12 50Z"_s);
    // The clip of the iris has to follow the outline of the same state; with another one the iris
    // would spill over the lids or be cut short.
    EXPECT_EQ(grupo(observando.capas[3]).recorte->d(), figura(observando.capas[4]).forma.d());
    // The pupil is the third child of the gaze group, which is the first child of the clipped
    // group in layer 3. Half the width of its box gives the radius.
    const auto pupila = [](const VarianteIcono& v) {
        return figura(grupo(grupo(v.capas[3]).hijos[0]).hijos[2]).forma.path().boundingRect().width() / 2;
    };
    EXPECT_NEAR(pupila(alerta), 4.2, 1e-9);
    EXPECT_NEAR(pupila(observando), 6.5, 1e-9);
    const auto& mirada = grupo(grupo(alerta.capas[3]).hijos[0]);
    // The gaze rests at −6 and its animation has a dx of 12, so it ends at −6 + 12 = 6, the same
    // distance to the other side.
    EXPECT_EQ(mirada.desplazado, QPointF(-6, 0));
    EXPECT_DOUBLE_EQ(mirada.anims[0].periodo, 1.6);
    EXPECT_DOUBLE_EQ(mirada.anims[0].dx, 12);
    EXPECT_DOUBLE_EQ(alerta.capas[1]->anims[0].periodo, 1.4);
    EXPECT_DOUBLE_EQ(alerta.capas[1]->anims[0].retraso, 0.5);
    EXPECT_DOUBLE_EQ(observando.capas[0]->opacidad, 0.55);
    // The layer that shows at 0.55 when observing is still there when closed, with opacity 0.
    // Dropping it would shift the index of each layer after it.
    EXPECT_DOUBLE_EQ(cerrado.capas[0]->opacidad, 0);
    // El borde del iris: 45 % del oscuro del iris hacia el grafito.
    EXPECT_EQ(*figura(grupo(grupo(observando.capas[3]).hijos[0]).hijos[0]).trazo,
              PiezasIcono::mezclar(0xFF1F5FAF, 0xFF2B2F36, 0.45));
    // This stroke goes up from the lid in the open eye, while the one below goes down from it in
    // the closed eye.
    EXPECT_EQ(figura(observando.capas[5]).forma.d(), u"M32 30.5L27.5 22"_s);
    EXPECT_EQ(figura(cerrado.capas[7]).forma.d(), u"M68 56.5L71.5 64.5"_s);
    EXPECT_EQ(*figura(cerrado.capas[7]).trazo, 0xFF8A929C);
}

TEST(DibujosSimbolos, WifiConDosArcos)
{
    const auto d = integrado(u"wifi"_s);
    const auto& media = estado(*d, u"media"_s);
    EXPECT_EQ(*figura(media.capas[1]).trazo, 0xFF2B7FD8);
    EXPECT_EQ(*figura(media.capas[2]).trazo, 0xFF2B7FD8);
    // With medium signal the outermost arc takes the grey of an arc that is off and loses its
    // animation, while the two inner ones stay blue.
    EXPECT_EQ(*figura(media.capas[3]).trazo, 0xFFD3D8DE);
    EXPECT_TRUE(media.capas[3]->anims.isEmpty());
    EXPECT_NEAR(media.capas[2]->anims[0].retraso, 0.82, 1e-12);
    EXPECT_EQ(*figura(media.capas[4]).relleno, 0xFF2B7FD8);
    // Layers 5 and 6 aren't removed in this state but hidden, so that layer 6 can be the red mark
    // in the state without signal under the same index.
    EXPECT_DOUBLE_EQ(media.capas[5]->opacidad, 0);
    EXPECT_DOUBLE_EQ(media.capas[6]->opacidad, 0);
    // With y growing downwards, the angles from −135 to −45 pass over the top of the centre (50,
    // 72). At radius 42 the arc goes from about (20.3, 42.3) to (79.7, 42.3) and peaks at y 30.
    EXPECT_EQ(figura(media.capas[3]).forma.d(), Forma::arco(42, -135, -45, 50, 72).d());
    const auto& sin = estado(*d, u"sin_senal"_s);
    EXPECT_EQ(*figura(sin.capas[4]).relleno, 0xFFD3D8DE);
    EXPECT_DOUBLE_EQ(sin.capas[6]->opacidad, 1);
    EXPECT_EQ(*figura(sin.capas[6]).trazo, 0xFFE0362C);
    EXPECT_EQ(*figura(sin.capas[0]).relleno, 0x1F000000);
}

TEST(DibujosSimbolos, Red)
{
    const auto d = integrado(u"red"_s);
    const auto& conectada = estado(*d, u"conectada"_s);
    const auto& error = estado(*d, u"error"_s);
    // El tráfico va de los equipos al nodo: líneas trazadas desde el nodo y guiones hacia atrás.
    for (int i = 0; i < 4; ++i) {
        const auto& t = figura(conectada.capas[4 + i]);
        EXPECT_TRUE(t.forma.d().startsWith(u"M50 50L"_s));
        // The sign sets the direction: the line is drawn from the node outwards, so a positive
        // amount would send the dashes towards the devices.
        EXPECT_DOUBLE_EQ(t.anims[0].cantidad, -12);
        // Each line starts a quarter after the previous one: 0, 0.25, 0.5 and 0.75.
        EXPECT_DOUBLE_EQ(t.anims[0].retraso, 0.25 * i);
        EXPECT_EQ(*t.trazo, 0xFF1F5FAF);
        EXPECT_DOUBLE_EQ(error.capas[4 + i]->opacidad, 0);
    }
    // The line of the last device ends at (83, 80), the centre of the circle checked in layer 16;
    // moving a device means changing both.
    EXPECT_EQ(figura(conectada.capas[7]).forma.d(), u"M50 50L83 80"_s);
    // On error the period is half the one of the connected state, 1.2 against 2.4, so the same
    // layer moves twice as fast.
    EXPECT_DOUBLE_EQ(error.capas[8]->anims[0].periodo, 1.2);
    EXPECT_DOUBLE_EQ(conectada.capas[8]->anims[0].periodo, 2.4);
    EXPECT_DOUBLE_EQ(error.capas[8]->opacidad, 0.7);
    // Layer 17 tells the states apart by its animation: it blinks on error, beats when connected
    // and has none when disconnected.
    EXPECT_EQ(error.capas[17]->anims[0].tipo, TipoAnimIcono::parpadear);
    EXPECT_EQ(conectada.capas[17]->anims[0].tipo, TipoAnimIcono::latir);
    EXPECT_TRUE(estado(*d, u"desconectada"_s).capas[17]->anims.isEmpty());
    EXPECT_EQ(figura(conectada.capas[9]).forma.d(), Forma::circulo(17, 20, 9.5).d());
    EXPECT_EQ(figura(conectada.capas[16]).forma.d(), Forma::circulo(83, 80, 3).d());
}

TEST(DibujosSimbolos, ManualLecturaYEsquema)
{
    const auto d = integrado(u"manual"_s);
    const auto& normal = estado(*d, u"normal"_s);
    const auto& esquema = estado(*d, u"esquema"_s);
    // These two counts stop the test before layers are read by index, up to 13 in one drawing and
    // 24 in the other. The states have different numbers of layers, so past the shared paper the
    // same index doesn't mean the same piece.
    ASSERT_EQ(normal.capas.size(), 15);
    ASSERT_EQ(esquema.capas.size(), 25);
    // El papel es el mismo en los dos dibujos.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(normal.capas[i], esquema.capas[i]) << i;
    // The diagonal from (60, 10) to (76, 26) cuts a 16 by 16 corner off the sheet; the other three
    // corners are rounded with a curve of 5.
    EXPECT_EQ(figura(normal.capas[1]).forma.d(),
              u"M23 10L60 10L76 26L76 85Q76 90 71 90L23 90Q18 90 18 85L18 15Q18 10 23 10Z"_s);
    EXPECT_DOUBLE_EQ(grupo(normal.capas[0]).girado, 8);
    EXPECT_EQ(grupo(normal.capas[0]).pivote, QPointF(54, 50));
    EXPECT_DOUBLE_EQ(normal.capas[5]->anims[0].dy, 33);
    // Layers 12 and 13 lie on the same height, 78.5, and leave 7 free between x 37 and 44: one row
    // in two pieces.
    EXPECT_EQ(figura(normal.capas[12]).forma.d(), u"M28 78.5L37 78.5"_s);
    EXPECT_EQ(figura(normal.capas[13]).forma.d(), u"M44 78.5L59 78.5"_s);
    EXPECT_DOUBLE_EQ(normal.capas[9]->opacidad, 0.85);
    EXPECT_DOUBLE_EQ(normal.capas[13]->opacidad, 0.85);
    EXPECT_DOUBLE_EQ(normal.capas[11]->opacidad, 1);
    // La corriente sale de los bornes de la izquierda.
    EXPECT_EQ(figura(esquema.capas[17]).forma.d(), u"M28.5 42L58 42L58 55"_s);
    // Positive, unlike the network's traffic, because here the path is already drawn in the
    // direction of the flow: in from the left through layer 17, and back to the left through layer
    // 18.
    EXPECT_DOUBLE_EQ(esquema.capas[17]->anims[0].cantidad, 9);
    EXPECT_EQ(figura(esquema.capas[18]).forma.d(), u"M58 69L58 82L28.5 82"_s);
    // The cross is centred on (58, 62), halfway between the wire ends at y 55 and y 69. Its arms
    // reach about 6.8 from the centre, just short of the 7 that separate it from each wire.
    EXPECT_EQ(figura(esquema.capas[16]).forma.d(), u"M53.2 57.2L62.8 66.8M62.8 57.2L53.2 66.8"_s);
    EXPECT_EQ(figura(esquema.capas[24]).forma.d(),
              u"M23.2 82A2.8 2.8 0 1 1 28.8 82A2.8 2.8 0 1 1 23.2 82Z"_s);
    EXPECT_EQ(*figura(esquema.capas[24]).trazo, 0xFF2C74BC);
    EXPECT_EQ(*figura(esquema.capas[21]).relleno, 0xFF2C74BC);
}

// ─── Candado, gráfica y técnico ──────────────────────────────────────────────────────────────────

TEST(DibujosSimbolos, CandadoAbiertoYCerrado)
{
    const auto d = integrado(u"candado"_s);
    const auto& abierto = estado(*d, u"abierto"_s);
    const auto& cerrado = estado(*d, u"cerrado"_s);
    // Both states nest alike: layer 1 holds the whole padlock and its first child is the shackle,
    // so the same path of indices serves to compare them.
    const auto& arcoAbierto = grupo(grupo(abierto.capas[1]).hijos[0]);
    EXPECT_DOUBLE_EQ(arcoAbierto.girado, 22);
    // The shackle opens around its right leg, which is at x 66 in the outline checked further
    // down. The resting pivot is at y 50 and that of the animation at y 54, so they can't be
    // merged into one value.
    EXPECT_EQ(arcoAbierto.pivote, QPointF(66, 50));
    EXPECT_EQ(arcoAbierto.desplazado, QPointF(0, -9));
    EXPECT_EQ(arcoAbierto.anims[0].pivote, QPointF(66, 54));
    const auto& arcoCerrado = grupo(grupo(cerrado.capas[1]).hijos[0]);
    EXPECT_DOUBLE_EQ(arcoCerrado.girado, 0);
    EXPECT_EQ(arcoCerrado.desplazado, QPointF(0, 0));
    EXPECT_TRUE(arcoCerrado.anims.isEmpty());
    // The right leg reaches y 64 and the left one just 50, with the body starting at y 46. Raised
    // by 9, before any turn, the right end is at 55, still behind the body, and the left one at
    // 41, already free.
    EXPECT_EQ(figura(arcoCerrado.hijos[0]).forma.d(), u"M34 50L34 36A16 16 0 0 1 66 36L66 64"_s);
    EXPECT_TRUE(abierto.capas[1]->anims.isEmpty());
    EXPECT_EQ(cerrado.capas[1]->anims[0].tipo, TipoAnimIcono::golpe);
    const auto& brillo = grupo(grupo(grupo(cerrado.capas[1]).hijos[3]).hijos[2]);
    // The shine travels 104 over a body 60 wide; the clip checked below, with the body's rounded
    // rectangle, hides the rest of the run.
    EXPECT_DOUBLE_EQ(brillo.anims[0].dx, 104);
    // When open, the shine keeps its place among the children but with opacity 0 and no animation.
    EXPECT_DOUBLE_EQ(grupo(grupo(abierto.capas[1]).hijos[3]).hijos[2]->opacidad, 0);
    EXPECT_TRUE(grupo(grupo(abierto.capas[1]).hijos[3]).hijos[2]->anims.isEmpty());
    EXPECT_EQ(grupo(grupo(cerrado.capas[1]).hijos[3]).recorte->d(), Forma::rect(20, 46, 60, 46, 10).d());
    EXPECT_EQ(*figura(grupo(cerrado.capas[1]).hijos[1]).degradado,
              (QList<QRgb>{0xFFF9D45C, 0xFFEBAE22, 0xFFCC8A10}));
    EXPECT_DOUBLE_EQ(grupo(cerrado.capas[1]).hijos[2]->opacidad, 0);
}

TEST(DibujosSimbolos, GraficaYTecnico)
{
    const auto& grafica = integrado(u"grafica"_s)->variantes()[0];
    EXPECT_EQ(figura(grafica.capas[4]).forma.path().boundingRect(), QRectF(73, 28, 12, 56));
    // The pivot is the middle of the bar's base, since x goes from 73 to 85 and the bottom is at
    // 28 + 56 = 84. Any other height would make the bar lift off its base while it grows.
    EXPECT_EQ(grafica.capas[4]->anims[0].pivote, QPointF(79, 84));
    EXPECT_NEAR(grafica.capas[4]->anims[0].retraso, 0.54, 1e-12);
    EXPECT_EQ(*figura(grafica.capas[5]).guiones, (QList<double>{10, 5}));
    const auto& tecnico = integrado(u"tecnico"_s)->variantes()[0];
    for (int i = 3; i < 7; ++i)
        EXPECT_FALSE(figura(tecnico.capas[i]).redondo) << i;
    EXPECT_EQ(figura(tecnico.capas[6]).forma.d(), u"M48.5 93L74 93"_s);
    EXPECT_TRUE(figura(tecnico.capas[14]).redondo);
    // Angles from 25 to 155 pass below the centre (44, 49), so the arc curves downwards like a
    // smile, with its lowest point at y 55.
    EXPECT_EQ(figura(tecnico.capas[14]).forma.d(), Forma::arco(6, 25, 155, 44, 49).d());
    EXPECT_DOUBLE_EQ(grupo(tecnico.capas[21]).girado, 40);
    EXPECT_DOUBLE_EQ(tecnico.capas[21]->anims[0].cantidad, 20);
    EXPECT_EQ(tecnico.capas[19]->anims[0].tipo, TipoAnimIcono::onda);
    EXPECT_TRUE(tecnico.capas[20]->anims.isEmpty());
}

// ─── Navegación ──────────────────────────────────────────────────────────────────────────────────

TEST(DibujosSimbolos, NavegacionTintaYFlechas)
{
    // These three carry a tint and the four in the next loop have none, so code that reads it has
    // to allow for an empty value.
    for (const auto* id : {"casa", "volver", "siguiente"})
        EXPECT_EQ(integrado(QString::fromUtf8(id))->tinta(), 0xFF2B2F36) << id;
    for (const auto* id : {"pulsar", "ajustes", "info", "menu"})
        EXPECT_FALSE(integrado(QString::fromUtf8(id))->tinta()) << id;
    for (const auto* id : {"ajustes", "info", "menu", "casa", "volver", "siguiente"}) {
        const auto d = integrado(QString::fromUtf8(id));
        ASSERT_EQ(d->variantes().size(), 1);
        EXPECT_FALSE(d->variantes()[0].valor) << id;
        // The single variant has no value of its own, so any number, 42 here, has to fall back to
        // it instead of finding nothing.
        EXPECT_EQ(d->porValor(42)->id, u"normal"_s);
    }
    const auto& volver = grupo(integrado(u"volver"_s)->variantes()[0].capas[0]);
    const auto& siguiente = grupo(integrado(u"siguiente"_s)->variantes()[0].capas[0]);
    EXPECT_DOUBLE_EQ(volver.anims[0].dx, -6);
    EXPECT_DOUBLE_EQ(siguiente.anims[0].dx, 6);
    // The two arrows mirror each other around x 50: 46 and 24 become 54 and 76, and the
    // animation's dx changes sign with them.
    EXPECT_EQ(figura(volver.hijos[1]).forma.d(), u"M46 28L24 50L46 72"_s);
    EXPECT_EQ(figura(siguiente.hijos[1]).forma.d(), u"M54 28L76 50L54 72"_s);
    EXPECT_EQ(figura(siguiente.hijos[0]).forma.d(), u"M76 50L22 50"_s);
    const auto& menu = integrado(u"menu"_s)->variantes()[0];
    EXPECT_DOUBLE_EQ(menu.capas[3]->anims[0].dx, -3);
    EXPECT_DOUBLE_EQ(menu.capas[4]->anims[0].dx, 3);
    EXPECT_DOUBLE_EQ(menu.capas[4]->anims[0].retraso, 0.3);
    const auto& casa = integrado(u"casa"_s)->variantes()[0];
    EXPECT_DOUBLE_EQ(figura(casa.capas[6]).grosor, 7);
    EXPECT_DOUBLE_EQ(casa.capas[2]->anims[0].dy, -11);
}

TEST(DibujosSimbolos, PulsarYAjustes)
{
    const Forma mano = IconosNavegacion::manoIndice();
    EXPECT_EQ(mano.d(), u"M35.5 58L35.5 26.5A6.5 6.5 0 0 1 48.5 26.5L48.5 56A5.75 5.75 0 0 1 60 56"
                        u"A5.6 5.6 0 0 1 71 59A4.6 4.6 0 0 1 80 63L80 80C80 90 75 96 70 100L46 100"
                        u"C42 96 38 91 34 86C28 81 20 74 21 69A4.5 4.5 0 0 1 28 64C31 66 34 69 35.5 70Z"_s);
    const auto d = integrado(u"pulsar"_s);
    // The order of the variants matters: the touch comes first and rest is found by its id.
    EXPECT_EQ(d->variantes()[0].id, u"pulsar"_s);
    const auto& quieto = estado(*d, u"quieto"_s);
    // En reposo las capas del toque siguen, invisibles y con su animación; la mano no se mueve.
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(quieto.capas[i]->opacidad, 0) << i;
        EXPECT_EQ(quieto.capas[i]->anims.size(), 1) << i;
    }
    EXPECT_TRUE(quieto.capas[5]->anims.isEmpty());
    EXPECT_EQ(estado(*d, u"pulsar"_s).capas[5]->anims.size(), 2);
    EXPECT_DOUBLE_EQ(grupo(grupo(quieto.capas[4]).hijos[0]).girado, -50);
    // Engranaje: 32 puntos, el primero a −17,1° y radio 31.
    const Forma rueda = IconosNavegacion::engranaje();
    // One M, 31 L and the closing Z make 33 orders for the 32 points.
    ASSERT_EQ(rueda.ordenes().size(), 33);
    EXPECT_NEAR(rueda.ordenes()[0].numeros[0], 50 + 31 * std::cos(-17.1 * std::numbers::pi / 180), 1e-9);
    // Order 2 is the third point, on the outer radius of 40 at 9°: 50 + 40 · sin 9° is about
    // 56.26. The raw numbers are compared, not the text, because d() would round them to
    // thousandths.
    EXPECT_NEAR(rueda.ordenes()[2].numeros[1], 50 + 40 * std::sin(9 * std::numbers::pi / 180), 1e-9);
    EXPECT_EQ(rueda.ordenes().back().letra, 'Z');
    const auto& ajustes = integrado(u"ajustes"_s)->variantes()[0];
    const auto& pequeno = grupo(ajustes.capas[1]);
    EXPECT_EQ(pequeno.desplazado, QPointF(22, -24));
    EXPECT_DOUBLE_EQ(pequeno.escala, 0.47);
    // The spin belongs to the child, not to the group, so it takes place inside the group's shift
    // and scale. The negative amount sets its direction.
    EXPECT_DOUBLE_EQ(pequeno.hijos[0]->anims[0].cantidad, -1);
    EXPECT_DOUBLE_EQ(pequeno.hijos[0]->anims[0].periodo, 4.4);
}

} // namespace DibujosSimbolosTest
