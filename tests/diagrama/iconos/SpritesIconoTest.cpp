// Las capas de un icono vivo que se mueven enteras, puestas desde su imagen: el mismo fotograma que la
// pintura directa de las mismas fases (giros, latidos, parpadeos y desplazamientos, a dos tamaños, con
// razón de píxeles 1 y 2, con tinta y en fracción de píxel), una imagen por capa que los fotogramas
// siguientes reutilizan, y una imagen nueva cuando cambia lo que se ve (tamaño, razón de píxeles,
// variante).

#include "Diagrama/Iconos/CacheFotogramasIcono.h"
#include "Diagrama/Iconos/DefinicionIcono.h"
#include "Diagrama/Iconos/EstadoIconoAnimado.h"
#include "Diagrama/Iconos/PintorIconoVivo.h"
#include "Diagrama/Iconos/SpritesCapasIcono.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

AnimIcono animSprite(TipoAnimIcono tipo, double periodo, double cantidad = 0, double dx = 0, double dy = 0)
{
    AnimIcono a;
    a.tipo = tipo;
    a.periodo = periodo;
    a.cantidad = cantidad;
    a.dx = dx;
    a.dy = dy;
    return a;
}

// Un ventilador de verdad: un grupo que gira con tres aspas de degradado y trazo, sobre una carcasa
// quieta; encima, un piloto que parpadea, una flecha que se desplaza, un núcleo que late y un cabezal.
PunteroIcono iconoSprites(QRgb aspas)
{
    auto carcasa = std::make_shared<FormaIcono>();
    carcasa->forma = Forma::circulo(50, 50, 44);
    carcasa->relleno = 0xFF30363D;
    carcasa->trazo = 0xFF8B949E;
    carcasa->grosor = 3;
    auto rotor = std::make_shared<GrupoIcono>();
    for (int i = 0; i < 3; ++i) {
        auto aspa = std::make_shared<FormaIcono>();
        const QTransform giro = QTransform().translate(50, 50).rotate(120 * i).translate(-50, -50);
        QList<QPointF> puntos;
        for (const QPointF q : {QPointF(50, 50), QPointF(42, 34), QPointF(44, 18), QPointF(52, 9),
                                QPointF(60, 12), QPointF(62, 26), QPointF(57, 42)})
            puntos.append(giro.map(q));
        aspa->forma = Forma::poligono(puntos);
        aspa->degradado = QList<QRgb>{aspas, 0xFFE8ECF0};
        aspa->trazo = 0xFF0D1117;
        aspa->grosor = 1.5;
        rotor->hijos.append(aspa);
    }
    rotor->anims.append(animSprite(TipoAnimIcono::girar, 0.7, 1));
    auto piloto = std::make_shared<FormaIcono>();
    piloto->forma = Forma::circulo(84, 16, 8);
    piloto->relleno = 0xFFBE2918;
    piloto->anims.append(animSprite(TipoAnimIcono::parpadear, 0.9, 0.2));
    auto flecha = std::make_shared<FormaIcono>();
    flecha->forma = Forma::rect(8, 80, 26, 8, 3);
    flecha->relleno = 0xFF2EA043;
    flecha->anims.append(animSprite(TipoAnimIcono::mover, 1.3, 0, 7.3, 2.1));
    auto nucleo = std::make_shared<FormaIcono>();
    nucleo->forma = Forma::circulo(50, 50, 9);
    nucleo->relleno = 0xFFF2CC60;
    nucleo->trazo = 0xFF0D1117;
    nucleo->grosor = 2;
    nucleo->anims.append(animSprite(TipoAnimIcono::latir, 0.8, 0.25));
    // Un cabezal que oscila con un brazo quieto y una luz que parpadea: el grupo cambia por dentro y se
    // pinta; su luz sale de su imagen, girada con él.
    auto cabezal = std::make_shared<GrupoIcono>();
    auto brazo = std::make_shared<FormaIcono>();
    brazo->forma = Forma::rect(60, 70, 30, 6, 2);
    brazo->relleno = 0xFF8B949E;
    brazo->trazo = 0xFF0D1117;
    brazo->grosor = 1;
    auto luz = std::make_shared<FormaIcono>();
    luz->forma = Forma::circulo(88, 73, 5);
    luz->relleno = 0xFF58A6FF;
    luz->anims.append(animSprite(TipoAnimIcono::parpadear, 0.5, 0.3));
    cabezal->hijos = {brazo, luz};
    AnimIcono oscila = animSprite(TipoAnimIcono::oscilar, 1.1, 20);
    oscila.pivote = QPointF(60, 73);
    cabezal->anims.append(oscila);
    VarianteIcono v;
    v.id = QStringLiteral("marcha");
    v.nombre = v.id;
    v.capas = {carcasa, rotor, piloto, flecha, nucleo, cabezal};
    return std::make_shared<const DefinicionIcono>(QStringLiteral("vent_sprites"),
                                                   QStringLiteral("Ventilador"), QList<VarianteIcono>{v});
}

EstadoIconoAnimado::Entrada entradaSprites(const PunteroIcono& d)
{
    return {PunteroVariante(d, &d->variantes()[0]), d->id(), false};
}

// Píxeles cuyo canal mayor difiere más de 40 (el umbral de la comparación de fotogramas de los
// recorridos) y la mayor diferencia de canal.
struct DiferenciaSprites
{
    int distintos = 0;
    int maxima = 0;
};

DiferenciaSprites comparar(const QImage& a, const QImage& b)
{
    DiferenciaSprites d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int c = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            d.maxima = std::max(d.maxima, c);
            if (c > 40)
                ++d.distintos;
        }
    return d;
}

struct CasoSprites
{
    const char* nombre;
    double lado;
    double dpr;
    QPointF desplazamiento;
    std::optional<QRgb> tinta;
};

class SpritesIcono : public ::testing::TestWithParam<CasoSprites>
{
};

// Dos estados que empiezan a la vez: uno pintado directo y otro por la caché con sprites; cada 16 ms
// (ángulos y fases distintos en cada fotograma) los dos fotogramas casi no difieren, y pasado el
// primero no se hace ninguna imagen más.
TEST_P(SpritesIcono, ElFotogramaEsElDeLaPinturaDirecta)
{
    const CasoSprites& c = GetParam();
    const PunteroIcono d = iconoSprites(0xFF1F6FEB);
    EstadoIconoAnimado directo;
    EstadoIconoAnimado conSprites;
    directo.iniciar(entradaSprites(d), true, 0);
    conSprites.iniciar(entradaSprites(d), true, 0);
    ASSERT_TRUE(conSprites.corriendo());
    CacheFotogramasIcono cache;
    SpritesCapasIcono sprites;
    const int px = static_cast<int>(std::ceil((c.lado + 8) * c.dpr));
    std::array<QImage, 2> imagenes;
    qsizetype hechosTrasElPrimero = -1;
    int fotogramas = 0;
    for (qint64 ms = 0; ms <= 1400; ms += 16) {
        for (std::size_t k = 0; k < 2; ++k) {
            EstadoIconoAnimado& e = k == 0 ? directo : conSprites;
            e.paso(ms);
            imagenes[k] = QImage(px, px, QImage::Format_ARGB32_Premultiplied);
            imagenes[k].fill(0xFFF6F8FA);
            QPainter p(&imagenes[k]);
            p.scale(c.dpr, c.dpr);
            p.translate(QPointF(4, 4) + c.desplazamiento);
            pintarIconoAnimado(p, QSizeF(c.lado, c.lado), e, c.tinta, false, k == 0 ? nullptr : &cache,
                               k == 0 ? nullptr : &sprites);
        }
        ++fotogramas;
        const DiferenciaSprites dif = comparar(imagenes[0], imagenes[1]);
        // Lo que el filtro ablanda en los bordes girados: unos pocos píxeles del icono (una capa fuera de
        // sitio, de otro color o con otra opacidad son cientos), ninguno del todo distinto.
        EXPECT_LE(dif.distintos, px * px / 100) << ms << " ms, diferencia máxima " << dif.maxima;
        EXPECT_LE(dif.maxima, 128) << ms << " ms";
        EXPECT_EQ(directo.motor().fases(), conSprites.motor().fases()) << ms << " ms";
        if (hechosTrasElPrimero < 0)
            hechosTrasElPrimero = sprites.hechos();
    }
    ASSERT_GT(fotogramas, 80);
    // El rotor, el núcleo que late, la flecha y la luz del cabezal, transformados, salen de una imagen
    // cada uno; el piloto, que solo parpadea, de la suya en su fracción de píxel; la carcasa quieta y el
    // brazo del cabezal no son sprites.
    EXPECT_EQ(hechosTrasElPrimero, 5);
    // La flecha se desplaza a otras fracciones de píxel: ninguna imagen más que esas y las de su camino.
    EXPECT_EQ(sprites.hechos(), hechosTrasElPrimero);
}

INSTANTIATE_TEST_SUITE_P(Tabla, SpritesIcono,
                         ::testing::Values(CasoSprites{"pequeno_dpr1", 40, 1, {}, std::nullopt},
                                           CasoSprites{
                                               "grande_dpr1_fraccion", 64, 1, {0.25, 0.625}, std::nullopt},
                                           CasoSprites{"pequeno_dpr2", 40, 2, {}, std::nullopt},
                                           CasoSprites{"grande_dpr2_tinta", 64, 2, {0.5, 0.375}, 0xCC2EA043}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Lo que cambia el aspecto hace otra imagen y el fotograma sigue siendo el de la pintura directa: otro
// tamaño, otra razón de píxeles, otra variante (las aspas de otro color). Volver a lo de antes la reutiliza.
TEST(SpritesIcono, UnAspectoNuevoHaceOtraImagen)
{
    const PunteroIcono azul = iconoSprites(0xFF1F6FEB);
    const PunteroIcono rojo = iconoSprites(0xFFBE2918);
    CacheFotogramasIcono cache;
    SpritesCapasIcono sprites;
    struct Aspecto
    {
        const char* nombre;
        const PunteroIcono* icono;
        double lado;
        double dpr;
        bool nuevo;
    };
    const Aspecto aspectos[] = {{"primero", &azul, 48, 1, true},       {"mismo", &azul, 48, 1, false},
                                {"otro_tamano", &azul, 56, 1, true},   {"otra_razon", &azul, 48, 2, true},
                                {"otra_variante", &rojo, 48, 1, true}, {"vuelta", &azul, 48, 1, false}};
    qint64 ms = 0;
    for (const Aspecto& a : aspectos) {
        EstadoIconoAnimado directo;
        EstadoIconoAnimado conSprites;
        directo.iniciar(entradaSprites(*a.icono), true, ms);
        conSprites.iniciar(entradaSprites(*a.icono), true, ms);
        const qsizetype antes = sprites.hechos();
        const int px = static_cast<int>(std::ceil(a.lado * a.dpr));
        for (int f = 0; f < 6; ++f, ms += 16) {
            std::array<QImage, 2> imagenes;
            for (std::size_t k = 0; k < 2; ++k) {
                EstadoIconoAnimado& e = k == 0 ? directo : conSprites;
                e.paso(ms);
                imagenes[k] = QImage(px, px, QImage::Format_ARGB32_Premultiplied);
                imagenes[k].fill(0xFF0D1117);
                QPainter p(&imagenes[k]);
                p.scale(a.dpr, a.dpr);
                pintarIconoAnimado(p, QSizeF(a.lado, a.lado), e, std::nullopt, false,
                                   k == 0 ? nullptr : &cache, k == 0 ? nullptr : &sprites);
            }
            const DiferenciaSprites dif = comparar(imagenes[0], imagenes[1]);
            EXPECT_LE(dif.distintos, px * px / 100) << a.nombre << ", " << ms << " ms";
        }
        if (a.nuevo)
            EXPECT_GT(sprites.hechos(), antes) << a.nombre;
        else
            EXPECT_EQ(sprites.hechos(), antes) << a.nombre;
    }
}

} // namespace
