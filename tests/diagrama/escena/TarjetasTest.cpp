// Tarjetas: los seis estilos en instantes fijos frente a imágenes de referencia, el movimiento al pasar
// el puntero (subida, bucle, destello, inclinación suavizada) con horas inyectadas, los bordes por estilo,
// el centro que no se rehace en los fotogramas y la tarjeta dentro de la escena (su caché en reposo, solo
// su rectángulo al pasar por encima, el cristal que desenfoca lo de detrás).
// VELMORA_ACTUALIZAR_REFERENCIAS=1 reescribe las referencias.

#include "ApoyoEscena.h"

#include "Diagrama/Documento/ElementoTarjeta.h"
#include "Diagrama/Escena/ElementoDiagramaWidget.h"
#include "Diagrama/Escena/TarjetaDiagrama.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace TarjetasTestInterno {

constexpr QRgb azul = 0xFF1E6FD9;

std::shared_ptr<const ElementoTarjeta> tarjeta(const std::string& extra = {}, double ancho = 200,
                                               double alto = 300)
{
    return std::static_pointer_cast<const ElementoTarjeta>(ApoyoEscena::elemento(
        R"({"id":"tj","tipo":"tarjeta","marco":{"x":0,"y":0,"ancho":)" + std::to_string(ancho) +
        R"(,"alto":)" + std::to_string(alto) + "}" + (extra.empty() ? "" : "," + extra) + "}"));
}

ContextoDiagrama visor()
{
    ContextoDiagrama c;
    c.interactivo = true;
    return c;
}

std::unique_ptr<TarjetaDiagrama> vista(std::shared_ptr<const ElementoTarjeta> t, const ContextoDiagrama& c,
                                       bool interactiva = true, bool siempre = false)
{
    const QRectF r(QPointF(), t->marco().rect().size());
    return std::make_unique<TarjetaDiagrama>(r,
                                             TarjetaDiagrama::Entradas{.tarjeta = std::move(t),
                                                                       .interactiva = interactiva,
                                                                       .siempreAnimada = siempre},
                                             c);
}

// La tarjeta pintada en una fase sobre `detras` (o un gris liso), con 30 unidades de margen para sombras.
QImage enFase(TarjetaDiagrama& v, const FaseTarjeta& f, const QImage* detras = nullptr)
{
    const QSizeF tam = v.tamano();
    QImage imagen((tam + QSizeF(60, 60)).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (detras)
        imagen = detras->copy(QRect(QPoint(), imagen.size()));
    else
        imagen.fill(QColor(236, 239, 243));
    ContextoPintura c;
    QPainter p(&imagen);
    p.translate(30, 30);
    QImage patron;
    if (detras)
        patron = detras->copy(QRect(30, 30, static_cast<int>(tam.width()), static_cast<int>(tam.height())));
    v.pintarEnFase(p, f, c, detras ? &patron : nullptr);
    return imagen;
}

// Fondo de franjas de colores: el cristal lo deja ver desenfocado.
QImage franjas(QSize tam)
{
    QImage imagen(tam, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&imagen);
    const QColor colores[] = {QColor(230, 70, 60), QColor(40, 160, 90), QColor(250, 200, 40),
                              QColor(60, 90, 200)};
    for (int x = 0, i = 0; x < tam.width(); x += 30, ++i)
        p.fillRect(QRect(x, 0, 30, tam.height()), colores[i % 4]);
    return imagen;
}

FaseTarjeta mitad()
{
    return {.elevacion = 0.5,
            .rebote = 0.6,
            .inclinacion = {-0.4, 0.3},
            .ciclo = 0.3,
            .barrido = 0.35,
            .luz = {-0.4, 0.3}};
}

FaseTarjeta encima()
{
    return {.elevacion = 1,
            .rebote = 1.02,
            .inclinacion = {0.7, -0.5},
            .ciclo = 0.65,
            .barrido = 0.6,
            .luz = {0.7, -0.5}};
}

struct CasoEstilo
{
    const char* estilo;
    bool plano;
};

class Estilos : public ::testing::TestWithParam<CasoEstilo>
{
};

// Reposo, a medio pasar y encima, una junto a otra, frente a la imagen guardada.
TEST_P(Estilos, ComoLaImagenGuardada)
{
    const std::string extra =
        std::string(R"("estilo":")") + GetParam().estilo +
        R"(","titulo":"Sala de calderas","descripcion":"Dos calderas en cascada y el depósito de inercia",)"
        R"("estiloTexto":{"tamano":30},"icono":{"icono":"bomba"},"iconoPlano":)" +
        (GetParam().plano ? "true" : "false") + R"(,"caja":{"radio":18,"sombra":6})";
    const ContextoDiagrama c = visor();
    auto v = vista(tarjeta(extra), c);
    const QImage fondo = franjas(QSize(260, 360));
    const FaseTarjeta fases[] = {{}, mitad(), encima()};
    QImage tira(QSize(3 * 260, 360), QImage::Format_RGB32);
    {
        QPainter p(&tira);
        for (int i = 0; i < 3; ++i)
            p.drawImage(260 * i, 0, enFase(*v, fases[i], &fondo));
    }
    const QString ruta = QStringLiteral(VELMORA_DIR_DATOS_PRUEBA "/tarjetas/") +
                         QString::fromUtf8(GetParam().estilo) + QStringLiteral(".png");
    if (qEnvironmentVariableIsSet("VELMORA_ACTUALIZAR_REFERENCIAS")) {
        ASSERT_TRUE(tira.save(ruta));
    }
    const QImage referencia(ruta);
    ASSERT_FALSE(referencia.isNull()) << ruta.toStdString();
    EXPECT_LT(ApoyoEscena::distintos(tira, referencia.convertToFormat(QImage::Format_RGB32), 24), 0.004)
        << ruta.toStdString();
}

INSTANTIATE_TEST_SUITE_P(SeisEstilos, Estilos,
                         ::testing::Values(CasoEstilo{"ola", true}, CasoEstilo{"degradado", false},
                                           CasoEstilo{"cristal", true}, CasoEstilo{"minimal", false},
                                           CasoEstilo{"foto", false}, CasoEstilo{"noche", true}),
                         [](const auto& info) { return std::string(info.param.estilo); });

// ── Movimiento ──────────────────────────────────────────────────────────────────────────────────

class Movimientos : public ::testing::Test
{
protected:
    void TearDown() override { Movimiento::instancia().forzar(std::nullopt); }

    // Fotogramas de 16 ms de `desde` a `hasta` (la fase en cada uno, como el lienzo).
    static FaseTarjeta fotogramas(TarjetaDiagrama& v, qint64 desde, qint64 hasta)
    {
        for (qint64 t = desde; t <= hasta; t += 16)
            v.faseEn(t);
        return v.faseEn(hasta);
    }
};

TEST_F(Movimientos, EntrarSubeConSusCurvasYArrancaBucleYDestello)
{
    const ContextoDiagrama c = visor();
    auto v = vista(tarjeta(), c);
    EXPECT_EQ(v->faseEn(0), FaseTarjeta{});
    // A la derecha y en medio: objetivo (1, 0).
    v->entrar(QPointF(200, 150), 1000);
    const FaseTarjeta f = fotogramas(*v, 1000, 1230);
    EXPECT_NEAR(f.elevacion, Curva::salidaCubica()(0.5), 1e-9);
    EXPECT_NEAR(f.rebote, Curva::salidaAtras()(0.5), 1e-9);
    EXPECT_NEAR(f.barrido, 0.23, 1e-9);
    EXPECT_NEAR(f.ciclo, 230.0 / 2600, 1e-9);
    EXPECT_GT(f.inclinacion.x(), 0.5);
    EXPECT_LT(f.inclinacion.x(), 1);
    EXPECT_EQ(f.inclinacion.y(), 0);
    EXPECT_EQ(f.luz, f.inclinacion);

    // Del todo encima: el rebote queda en 1, el destello acabó y el bucle sigue dando vueltas.
    const FaseTarjeta g = fotogramas(*v, 1230, 4000);
    EXPECT_NEAR(g.elevacion, 1, 1e-9);
    EXPECT_NEAR(g.rebote, 1, 1e-9);
    EXPECT_EQ(g.barrido, 1);
    EXPECT_NEAR(g.ciclo, std::fmod(3000.0 / 2600, 1), 1e-9);
    EXPECT_NEAR(g.inclinacion.x(), 1, 1e-9);
    EXPECT_TRUE(v->animado(4000));
}

TEST_F(Movimientos, SalirBajaEn620MsYLuegoTodoQuedaQuieto)
{
    const ContextoDiagrama c = visor();
    auto v = vista(tarjeta(), c);
    v->entrar(QPointF(0, 0), 0);
    fotogramas(*v, 0, 1000);
    v->salir(1000);
    const FaseTarjeta bajando = fotogramas(*v, 1000, 1310);
    // Bajando, el rebote es la elevación.
    EXPECT_NEAR(bajando.elevacion, Curva::salidaCubica()(0.5), 1e-9);
    EXPECT_EQ(bajando.rebote, bajando.elevacion);
    // El bucle sigue hasta que acaba la bajada.
    EXPECT_GT(bajando.ciclo, 0);
    const FaseTarjeta abajo = fotogramas(*v, 1310, 1620);
    EXPECT_EQ(abajo.elevacion, 0);
    EXPECT_EQ(abajo.ciclo, 0);
    // El puntero suavizado vuelve a cero y el reloj se para: ya no hay fotogramas.
    fotogramas(*v, 1620, 3000);
    EXPECT_FALSE(v->relojEnMarcha());
    EXPECT_FALSE(v->animado(3000));
    EXPECT_EQ(v->faseEn(3000).luz, QPointF());
}

TEST_F(Movimientos, VolverAntesDeBajarDelTodoSigueElBucleYReiniciaElDestello)
{
    const ContextoDiagrama c = visor();
    auto v = vista(tarjeta(), c);
    v->entrar(QPointF(100, 150), 0);
    fotogramas(*v, 0, 800);
    v->salir(800);
    fotogramas(*v, 800, 1200);
    v->entrar(QPointF(100, 150), 1200);
    const FaseTarjeta f = fotogramas(*v, 1200, 1300);
    EXPECT_NEAR(f.ciclo, 1300.0 / 2600, 1e-9);
    EXPECT_NEAR(f.barrido, 0.1, 1e-9);
    // Sube desde donde estaba, no desde cero.
    EXPECT_GT(f.elevacion, Curva::salidaCubica()(100.0 / 460));
}

TEST_F(Movimientos, UnFotogramaTardioNoHaceSaltarLaInclinacion)
{
    const ContextoDiagrama c = visor();
    auto v = vista(tarjeta(), c);
    v->entrar(QPointF(200, 300), 0);
    v->faseEn(0);
    // Medio segundo sin fotogramas cuenta como 0.05 s.
    const FaseTarjeta f = v->faseEn(500);
    EXPECT_NEAR(f.inclinacion.x(), 1 - std::exp(-9 * 0.05), 1e-9);
    EXPECT_NEAR(f.inclinacion.y(), 1 - std::exp(-9 * 0.05), 1e-9);
}

TEST_F(Movimientos, ConMovimientoReducidoSubeSinInclinarSinBucleNiDestello)
{
    Movimiento::instancia().forzar(true);
    const ContextoDiagrama c = visor();
    auto v = vista(tarjeta(), c);
    v->entrar(QPointF(200, 0), 0);
    const FaseTarjeta f = fotogramas(*v, 0, 600);
    EXPECT_NEAR(f.elevacion, 1, 1e-9);
    EXPECT_EQ(f.inclinacion, QPointF());
    EXPECT_EQ(f.ciclo, 0);
    EXPECT_EQ(f.barrido, 0);
    // La luz sigue al puntero.
    EXPECT_GT(f.luz.x(), 0.9);
}

TEST_F(Movimientos, ElevarNoInclinaPeroLaLuzSigueAlPuntero)
{
    const ContextoDiagrama c = visor();
    auto v = vista(tarjeta(R"("efecto":"elevar")"), c);
    v->entrar(QPointF(0, 300), 0);
    const FaseTarjeta f = fotogramas(*v, 0, 800);
    EXPECT_EQ(f.inclinacion, QPointF());
    EXPECT_LT(f.luz.x(), -0.9);
    EXPECT_GT(f.luz.y(), 0.9);
    // Sin inclinación la matriz solo sube la tarjeta (y la perspectiva no actúa en el plano).
    const QTransform m = movimientoTarjeta(f, v->tamano(), v->unidad());
    const QPointF centro(100, 150);
    EXPECT_NEAR(m.map(centro).x(), 100, 1e-9);
    EXPECT_NEAR(m.map(centro).y(), 150 - 0.04 * v->unidad(), 1e-6);
    EXPECT_NEAR(m.map(QPointF(0, 0)).x(), 0, 1e-9);
}

struct CasoQuieta
{
    const char* nombre;
    std::string extra;
    bool interactiva;
    bool mediosEstaticos;
    bool siempreAnimada;
    bool reacciona;
};

TEST_F(Movimientos, SoloReaccionaConPermisoYSinMediosQuietos)
{
    const CasoQuieta casos[] = {
        {"visor", "", true, false, false, true},
        {"sin animarAlPasar", R"("animarAlPasar":false)", true, false, false, false},
        {"no interactiva", "", false, false, false, false},
        {"medios quietos", "", true, true, false, false},
        {"miniatura del selector", "", true, true, true, true},
    };
    for (const CasoQuieta& caso : casos) {
        ContextoDiagrama c = visor();
        c.mediosEstaticos = caso.mediosEstaticos;
        auto v = vista(tarjeta(caso.extra), c, caso.interactiva, caso.siempreAnimada);
        v->entrar(QPointF(200, 0), 0);
        const FaseTarjeta f = fotogramas(*v, 0, 300);
        EXPECT_EQ(f.elevacion > 0, caso.reacciona) << caso.nombre;
        EXPECT_EQ(v->animable(), caso.reacciona) << caso.nombre;
        EXPECT_EQ(v->vivo(), caso.reacciona) << caso.nombre;
    }
}

TEST_F(Movimientos, SinAnchoIgnoraLasPosiciones)
{
    const ContextoDiagrama c = visor();
    TarjetaDiagrama v(QRectF(0, 0, 0, 300),
                      TarjetaDiagrama::Entradas{.tarjeta = tarjeta(), .interactiva = true}, c);
    v.entrar(QPointF(50, 50), 0);
    v.mover(QPointF(80, 10), 100);
    const FaseTarjeta f = fotogramas(v, 0, 600);
    EXPECT_NEAR(f.elevacion, 1, 1e-9);
    EXPECT_EQ(f.luz, QPointF());
}

// ── Pintura ─────────────────────────────────────────────────────────────────────────────────────

struct CasoBorde
{
    const char* estilo;
    double elevacion;
    QRgb esperado;
};

// El píxel del borde izquierdo (a media altura), sobre negro, de una tarjeta sin radio ni borde propio.
TEST(TarjetasPintura, BordePorEstiloYAlPasar)
{
    const QColor tarjetaC = QColor::fromRgba(azul);
    const QColor blanco(Qt::white);
    const auto mezclar = [](QColor a, QColor b, double t) {
        return qRgb(static_cast<int>(std::lround(a.red() + (b.red() - a.red()) * t)),
                    static_cast<int>(std::lround(a.green() + (b.green() - a.green()) * t)),
                    static_cast<int>(std::lround(a.blue() + (b.blue() - a.blue()) * t)));
    };
    const CasoBorde casos[] = {
        // Reposo: el minimal lleva su borde gris; la ola, ninguno (se ve el relleno blanco).
        {"minimal", 0, 0xFFE3E7ED},
        {"ola", 0, 0xFFFFFFFF},
        // Encima del todo: el color de la tarjeta al 85 % sobre el blanco de debajo.
        {"ola", 1, mezclar(blanco, tarjetaC, 0.85)},
        {"minimal", 1, mezclar(blanco, tarjetaC, 0.85)},
    };
    for (const CasoBorde& caso : casos) {
        const ContextoDiagrama c = visor();
        auto v = vista(tarjeta(std::string(R"("estilo":")") + caso.estilo + R"(","mostrarFlecha":false)"), c);
        QImage imagen(260, 360, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::black);
        {
            QPainter p(&imagen);
            p.translate(30, 30);
            FaseTarjeta f;
            f.elevacion = caso.elevacion;
            v->pintarEnFase(p, f, ContextoPintura{});
        }
        // Sin inclinación, la tarjeta levantada sube 0.04·s: se mira su borde a media altura.
        const int y = 30 + 150 - static_cast<int>(std::lround(0.04 * v->unidad() * caso.elevacion));
        const QRgb px = imagen.pixel(30, y);
        EXPECT_NEAR(qRed(px), qRed(caso.esperado), 3) << caso.estilo << " " << caso.elevacion;
        EXPECT_NEAR(qGreen(px), qGreen(caso.esperado), 3) << caso.estilo << " " << caso.elevacion;
        EXPECT_NEAR(qBlue(px), qBlue(caso.esperado), 3) << caso.estilo << " " << caso.elevacion;
    }
}

TEST(TarjetasPintura, TituloBlancoSoloConElColorPorOmisionEnLosOscuros)
{
    // La línea del título (bajo el hueco de 0.08·s sin icono): su píxel más claro y el más oscuro.
    struct Caso
    {
        const char* estilo;
        const char* colorTitulo;
        bool blanco;
    };
    const Caso casos[] = {
        {"noche", nullptr, true}, {"degradado", nullptr, true}, {"noche", "4290128408", false}};
    for (const Caso& caso : casos) {
        std::string extra = std::string(R"("estilo":")") + caso.estilo +
                            R"(","titulo":"MMMMMMMM","mostrarFlecha":false,"estiloTexto":{"tamano":40)";
        if (caso.colorTitulo)
            extra += std::string(R"(,"color":)") + caso.colorTitulo;
        extra += "}";
        const ContextoDiagrama c = visor();
        auto v = vista(tarjeta(extra), c);
        const QImage imagen = enFase(*v, {});
        int masClaro = 0;
        const double s = v->unidad();
        const int y = 30 + static_cast<int>(0.14 * s + 22);
        for (int x = 30 + static_cast<int>(0.08 * s); x < 200; ++x)
            masClaro = std::max(masClaro, qGreen(imagen.pixel(x, y)));
        EXPECT_EQ(masClaro > 240, caso.blanco) << caso.estilo << " " << masClaro;
    }
}

TEST(TarjetasPintura, ElCentroSeConstruyeUnaVezAunqueSeMuevaElPuntero)
{
    const ContextoDiagrama c = visor();
    auto v = vista(tarjeta(R"("estilo":"foto","imagen":"http://127.0.0.1:9/no.png","ajuste":"contener")"), c);
    ASSERT_NE(v->centro(), nullptr);
    v->entrar(QPointF(20, 20), 0);
    QImage imagen(200, 300, QImage::Format_ARGB32_Premultiplied);
    for (qint64 t = 0; t < 800; t += 16) {
        v->mover(QPointF(static_cast<double>(t % 200), 40), t);
        QPainter p(&imagen);
        ContextoPintura cp;
        cp.tiempoMs = t;
        v->pintar(p, cp);
    }
    EXPECT_EQ(v->centrosConstruidos(), 1);
    // Sin modelo ni imagen no hay centro.
    for (const char* extra : {R"("centro":"modelo3d")", R"("centro":"imagen")"})
        EXPECT_EQ(vista(tarjeta(extra), c)->centro(), nullptr) << extra;
}

// ── En la escena ────────────────────────────────────────────────────────────────────────────────

const std::string fondoYTarjeta =
    R"({"id":"iz","tipo":"texto","marco":{"x":0,"y":0,"ancho":200,"alto":320},"caja":{"relleno":4293205042}},)"
    R"({"id":"de","tipo":"texto","marco":{"x":200,"y":0,"ancho":200,"alto":320},"caja":{"relleno":4282408652}},)"
    R"({"id":"tj","tipo":"tarjeta","marco":{"x":100,"y":40,"ancho":200,"alto":240},"estilo":"cristal",)"
    R"("titulo":"","mostrarFlecha":false,"caja":{"radio":0}},)"
    R"({"id":"otra","tipo":"tarjeta","marco":{"x":320,"y":250,"ancho":70,"alto":60},"estilo":"minimal"})";

TarjetaDiagrama* tarjetaDe(EscenaDiagrama& escena, const QString& id)
{
    auto* n = dynamic_cast<ElementoDiagramaWidget*>(escena.nodo(id));
    if (!n || n->hijos().empty())
        return nullptr;
    return dynamic_cast<TarjetaDiagrama*>(n->hijos().front().get());
}

TEST(TarjetasEscena, ElCristalDesenfocaLoDeDetras)
{
    ApoyoEscena::Valores valores;
    EscenaDiagrama escena(ApoyoEscena::pantalla(fondoYTarjeta), valores.contexto(false));
    const QImage imagen = ApoyoEscena::pintar(escena).convertToFormat(QImage::Format_RGB32);
    // Fuera de la tarjeta, el borde entre rojo y azul es neto; dentro, una transición ancha.
    const auto rojo = [&](int x, int y) { return qRed(imagen.pixel(x, y)); };
    EXPECT_GT(rojo(195, 20) - rojo(205, 20), 150);
    const int y = 160;
    EXPECT_GT(rojo(120, y) - rojo(280, y), 60);
    int salto = 0;
    for (int x = 110; x < 290; ++x)
        salto = std::max(salto, std::abs(rojo(x, y) - rojo(x + 1, y)));
    EXPECT_LT(salto, 12);
}

TEST(TarjetasEscena, EnReposoComoPintadaDirectaYAlPasarSoloSuRectangulo)
{
    ApoyoEscena::Valores valores;
    EscenaDiagrama escena(ApoyoEscena::pantalla(fondoYTarjeta), valores.contexto(false));
    const QImage antes = ApoyoEscena::pintar(escena, 1, 0);
    TarjetaDiagrama* otra = tarjetaDe(escena, QStringLiteral("otra"));
    ASSERT_NE(otra, nullptr);
    ASSERT_TRUE(otra->vivo());
    // Desde su caché en reposo como pintada directa en la capa de fondo (sin puntero, en el editor).
    EscenaDiagrama quieta(ApoyoEscena::pantalla(fondoYTarjeta), valores.contexto(true));
    ASSERT_FALSE(tarjetaDe(quieta, QStringLiteral("otra"))->vivo());
    EXPECT_LT(ApoyoEscena::distintos(ApoyoEscena::pintar(quieta, 1, 0), antes, 2), 0.0005);

    // El puntero entra en la otra tarjeta: el plan es solo su rectángulo (con lo que puede ocupar).
    otra->alPasar(QPointF(35, 30));
    escena.avanzar(16);
    const EscenaDiagrama::Plan plan = escena.plan();
    ASSERT_EQ(plan.tipo, EscenaDiagrama::Plan::Tipo::rectangulos);
    for (const QRect& r : plan.rectangulos) {
        EXPECT_TRUE(r.intersects(QRect(320, 250, 70, 60)));
        EXPECT_FALSE(r.contains(QPoint(150, 100)));
    }
    QImage lienzo = antes;
    {
        QPainter p(&lienzo);
        escena.pintar(p, plan, 16);
    }
    for (qint64 t = 32; t <= 700; t += 16) {
        escena.avanzar(t);
        QPainter p(&lienzo);
        escena.pintar(p, escena.plan(), t);
    }
    EXPECT_GT(otra->faseEn(700).elevacion, 0.99);
    EXPECT_GT(
        ApoyoEscena::distintos(lienzo.copy(QRect(310, 240, 90, 80)), antes.copy(QRect(310, 240, 90, 80))),
        0.05);
    // La de cristal no se tocó.
    EXPECT_EQ(lienzo.copy(QRect(100, 40, 200, 200)), antes.copy(QRect(100, 40, 200, 200)));

    // Sale: al acabar la bajada, el reloj parado, la escena vuelve a ser la de antes.
    otra->alPasar(std::nullopt);
    qint64 t = 716;
    for (; t <= 3000 && (t == 716 || escena.enMovimiento(t)); t += 16) {
        escena.avanzar(t);
        QPainter p(&lienzo);
        escena.pintar(p, escena.plan(), t);
    }
    EXPECT_LT(t, 3000);
    EXPECT_LT(ApoyoEscena::distintos(lienzo, antes, 2), 0.0005);
}

// En reposo la tarjeta va en la capa de fondo; con el puntero encima sube y su rectángulo de la capa se
// vuelve a pintar sin ella; al volver a reposo, otra vez con ella. Por partes, lo mismo que entera.
TEST(TarjetasEscena, EnReposoEnLaCapaDeFondoYAlPasarSeRehaceSuRectanguloDeLaCapa)
{
    ApoyoEscena::Valores valores;
    EscenaDiagrama escena(ApoyoEscena::pantalla(fondoYTarjeta), valores.contexto(false));
    QImage lienzo = ApoyoEscena::pintar(escena, 1, 0);
    NodoDiagrama* nodo = escena.nodo(QStringLiteral("otra"));
    TarjetaDiagrama* otra = tarjetaDe(escena, QStringLiteral("otra"));
    ASSERT_NE(otra, nullptr);
    const QPoint dentro(355, 280);
    // Lo de detrás de la tarjeta: el relleno de la derecha fuera de las dos tarjetas.
    const QRgb detras = escena.capaFondo().pixel(250, 300);
    EXPECT_FALSE(escena.encimaDeBase(*nodo));
    EXPECT_EQ(escena.nodosEncima(), 0);
    EXPECT_NE(escena.capaFondo().pixel(dentro), detras);
    const QRgb enCapa = escena.capaFondo().pixel(dentro);

    const auto fotograma = [&](qint64 t) {
        escena.avanzar(t);
        const EscenaDiagrama::Plan plan = escena.plan();
        QPainter p(&lienzo);
        escena.pintar(p, plan, t);
        return plan;
    };
    const auto comoEntera = [&](qint64 t) {
        QImage entera(lienzo.size(), QImage::Format_ARGB32_Premultiplied);
        entera.fill(Qt::black);
        escena.ensuciarTodo();
        QPainter p(&entera);
        escena.pintar(p, escena.plan(), t);
        return ApoyoEscena::distintos(lienzo, entera, 2);
    };

    otra->alPasar(QPointF(35, 30));
    const EscenaDiagrama::Plan plan = fotograma(16);
    EXPECT_TRUE(escena.encimaDeBase(*nodo));
    EXPECT_EQ(plan.tipo, EscenaDiagrama::Plan::Tipo::rectangulos);
    EXPECT_EQ(escena.capaFondo().pixel(dentro), detras);
    // La de cristal sigue en la capa.
    EXPECT_FALSE(escena.encimaDeBase(*escena.nodo(QStringLiteral("tj"))));
    for (qint64 t = 32; t <= 400; t += 16)
        fotograma(t);
    EXPECT_LT(comoEntera(400), 0.0005);

    otra->alPasar(std::nullopt);
    qint64 t = 416;
    for (; t <= 3000 && (t == 416 || escena.enMovimiento(t)); t += 16)
        fotograma(t);
    EXPECT_LT(t, 3000);
    EXPECT_FALSE(escena.encimaDeBase(*nodo));
    EXPECT_EQ(escena.capaFondo().pixel(dentro), enCapa);
    EXPECT_LT(comoEntera(t), 0.0005);
}

// ── El icono de la insignia ─────────────────────────────────────────────────────────────────────

// Una tarjeta con el icono de la bomba en marcha (que gira y vibra) sobre un fondo de color.
std::string conInsignia(const char* estilo, bool plano, const std::string& icono)
{
    return R"({"id":"fondo","tipo":"texto","marco":{"x":0,"y":0,"ancho":400,"alto":320},"caja":{"relleno":4282408652}},)"
           R"({"id":"tj","tipo":"tarjeta","marco":{"x":100,"y":40,"ancho":200,"alto":240},"estilo":")" +
           std::string(estilo) + R"(","titulo":"Bomba","iconoPlano":)" + (plano ? "true" : "false") +
           R"(,"icono":)" + icono + R"(,"caja":{"radio":14,"sombra":4}})";
}

const std::string bombaEnMarcha = R"({"icono":"bomba","variante":"on","fijo":true})";

// La insignia de la tarjeta en píxeles de la pantalla.
QRect insigniaEnPantalla(EscenaDiagrama& escena, TarjetaDiagrama& tarjeta)
{
    const NodoDiagrama* nodo = escena.nodo(QStringLiteral("tj"));
    return (tarjeta.transformacion() * nodo->transformacion())
        .mapRect(tarjeta.cajaInsignia())
        .toAlignedRect();
}

// Fracción de píxeles de `r` que no son casi blancos.
double noBlancos(const QImage& imagen, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = imagen.pixel(x, y);
            if (std::min({qRed(c), qGreen(c), qBlue(c)}) < 225)
                ++n;
        }
    return static_cast<double>(n) / (r.width() * r.height());
}

// El cuadrado del icono dentro de la insignia (el 60 % central).
QRect cuadroDe(const QRect& insignia)
{
    const int m = static_cast<int>(std::ceil(0.2 * insignia.width()));
    return insignia.adjusted(m, m, -m, -m);
}

struct CasoInsignia
{
    const char* estilo;
    bool plano;
};

class Insignias : public ::testing::TestWithParam<CasoInsignia>
{
};

// En reposo la tarjeta sigue en la capa de fondo (sin su icono) y cada fotograma repinta solo la
// insignia, con el icono en su fotograma; al pasar el puntero sube con el icono y, en reposo otra vez,
// vuelve a repintar solo la insignia.
TEST_P(Insignias, ElIconoSeMueveSoloEnSuInsigniaSinLevantarLaTarjeta)
{
    ApoyoEscena::Valores valores;
    EscenaDiagrama escena(
        ApoyoEscena::pantalla(conInsignia(GetParam().estilo, GetParam().plano, bombaEnMarcha)),
        valores.contexto(false));
    QImage lienzo = ApoyoEscena::pintar(escena, 1, 0);
    TarjetaDiagrama* tarjeta = tarjetaDe(escena, QStringLiteral("tj"));
    ASSERT_NE(tarjeta, nullptr);
    ASSERT_TRUE(tarjeta->iconoAparte());
    const NodoDiagrama& nodo = *escena.nodo(QStringLiteral("tj"));
    EXPECT_FALSE(escena.encimaDeBase(nodo));
    const QRect insignia = insigniaEnPantalla(escena, *tarjeta);
    ASSERT_GT(insignia.width(), 20);
    const QRect permitido = insignia.adjusted(-2, -2, 2, 2);
    // La capa de fondo lleva la insignia sin el icono (la blanca, casi blanca en su centro).
    if (!GetParam().plano)
        EXPECT_LT(noBlancos(escena.capaFondo(), cuadroDe(insignia)), 0.02);

    const auto fotograma = [&](qint64 t) {
        escena.avanzar(t);
        const EscenaDiagrama::Plan plan = escena.plan();
        QPainter p(&lienzo);
        escena.pintar(p, plan, t);
        return plan;
    };
    // Lo que se ve en la insignia, como la tarjeta pintada directa en ese instante.
    const auto comoDirecta = [&](qint64 t) {
        const QImage sola = escena.capturar(QStringLiteral("tj"), 1, t);
        const QRect enSola = insignia.translated(-nodo.transformacion().map(QPointF()).toPoint());
        return ApoyoEscena::distintos(lienzo.copy(insignia),
                                      sola.copy(enSola).convertToFormat(lienzo.format()), 24);
    };
    const qint64 capa = escena.capaFondo().cacheKey();
    const QImage inicio = lienzo.copy();
    double cambioIcono = 0;
    const QImage iconoInicio = lienzo.copy(cuadroDe(insignia));
    for (qint64 t = 16; t <= 480; t += 16) {
        const EscenaDiagrama::Plan plan = fotograma(t);
        ASSERT_EQ(plan.tipo, EscenaDiagrama::Plan::Tipo::rectangulos) << t;
        for (const QRect& r : plan.rectangulos)
            EXPECT_TRUE(permitido.contains(r)) << t;
        cambioIcono =
            std::max(cambioIcono, ApoyoEscena::distintos(iconoInicio, lienzo.copy(cuadroDe(insignia)), 24));
    }
    EXPECT_GT(cambioIcono, 0.03) << cambioIcono;
    EXPECT_FALSE(escena.encimaDeBase(nodo));
    EXPECT_EQ(escena.capaFondo().cacheKey(), capa);
    EXPECT_LT(comoDirecta(480), 0.01);
    // Fuera de la insignia, nada cambió.
    QImage fuera = lienzo.copy();
    QImage fueraInicio = inicio;
    for (QImage* i : {&fuera, &fueraInicio}) {
        QPainter p(i);
        p.fillRect(permitido, Qt::black);
    }
    EXPECT_EQ(fuera, fueraInicio);

    // Con el puntero encima sube entera, el icono con ella.
    tarjeta->alPasar(QPointF(100, 120));
    for (qint64 t = 496; t <= 900; t += 16)
        fotograma(t);
    EXPECT_TRUE(escena.encimaDeBase(nodo));
    tarjeta->alPasar(std::nullopt);
    qint64 t = 916;
    for (; t <= 3000 && escena.encimaDeBase(nodo); t += 16)
        fotograma(t);
    EXPECT_LT(t, 3000);
    for (const QRect& r : fotograma(t).rectangulos)
        EXPECT_TRUE(permitido.contains(r)) << t;
    EXPECT_LT(comoDirecta(t), 0.01);
}

INSTANTIATE_TEST_SUITE_P(TresInsignias, Insignias,
                         ::testing::Values(CasoInsignia{"minimal", false}, CasoInsignia{"foto", false},
                                           CasoInsignia{"ola", true}),
                         [](const auto& info) { return std::string(info.param.estilo); });

class InsigniasQuietas : public ::testing::TestWithParam<bool>
{
protected:
    void TearDown() override { Movimiento::instancia().forzar(std::nullopt); }
};

// Con movimiento reducido o medios quietos el icono queda quieto dentro de la tarjeta, en la capa de
// fondo, y nada se repinta.
TEST_P(InsigniasQuietas, ElIconoQuietoVaEnLaCapaDeFondo)
{
    const bool reducido = GetParam();
    if (reducido)
        Movimiento::instancia().forzar(true);
    ApoyoEscena::Valores valores;
    ContextoDiagrama contexto = valores.contexto(false);
    contexto.mediosEstaticos = !reducido;
    EscenaDiagrama escena(ApoyoEscena::pantalla(conInsignia("minimal", false, bombaEnMarcha)), contexto);
    QImage lienzo = ApoyoEscena::pintar(escena, 1, 0);
    TarjetaDiagrama* tarjeta = tarjetaDe(escena, QStringLiteral("tj"));
    ASSERT_NE(tarjeta, nullptr);
    EXPECT_FALSE(tarjeta->iconoAparte());
    EXPECT_TRUE(tarjeta->zonasMovimiento().isEmpty());
    EXPECT_GT(noBlancos(escena.capaFondo(), cuadroDe(insigniaEnPantalla(escena, *tarjeta))), 0.15);
    for (qint64 t = 16; t <= 320; t += 16) {
        escena.avanzar(t);
        EXPECT_EQ(escena.plan().tipo, EscenaDiagrama::Plan::Tipo::nada) << t;
    }
}

// Reducir movimiento mientras se muestra: el icono deja la capa en movimiento y queda quieto en la capa
// de fondo; al volver a permitirlo, otra vez aparte y moviéndose.
class InsigniaConAmbiente : public ::testing::Test
{
protected:
    void TearDown() override { Movimiento::instancia().forzar(std::nullopt); }
};

TEST_F(InsigniaConAmbiente, ReducirMovimientoEnMarchaLoDejaQuietoYLuegoVuelveAMoverse)
{
    Movimiento::instancia().forzar(false);
    ApoyoEscena::Valores valores;
    EscenaDiagrama escena(ApoyoEscena::pantalla(conInsignia("minimal", false, bombaEnMarcha)),
                          valores.contexto(false));
    QImage lienzo = ApoyoEscena::pintar(escena, 1, 0);
    TarjetaDiagrama* tarjeta = tarjetaDe(escena, QStringLiteral("tj"));
    ASSERT_NE(tarjeta, nullptr);
    ASSERT_TRUE(tarjeta->iconoAparte());
    const QRect cuadro = cuadroDe(insigniaEnPantalla(escena, *tarjeta));
    const auto fotogramas = [&](qint64 desde, qint64 hasta) {
        for (qint64 t = desde; t <= hasta; t += 16) {
            escena.avanzar(t);
            QPainter p(&lienzo);
            escena.pintar(p, escena.plan(), t);
        }
    };
    fotogramas(16, 160);

    Movimiento::instancia().forzar(true);
    escena.ambienteCambiado(176);
    fotogramas(176, 208);
    EXPECT_FALSE(tarjeta->iconoAparte());
    EXPECT_GT(noBlancos(escena.capaFondo(), cuadro), 0.15);
    const QImage quieto = lienzo.copy(cuadro);
    for (qint64 t = 224; t <= 400; t += 16) {
        escena.avanzar(t);
        EXPECT_EQ(escena.plan().tipo, EscenaDiagrama::Plan::Tipo::nada) << t;
    }

    Movimiento::instancia().forzar(false);
    escena.ambienteCambiado(416);
    EXPECT_TRUE(tarjeta->iconoAparte());
    fotogramas(416, 416);
    EXPECT_LT(noBlancos(escena.capaFondo(), cuadro), 0.02);
    double cambio = 0;
    for (qint64 t = 432; t <= 800; t += 16) {
        fotogramas(t, t);
        cambio = std::max(cambio, ApoyoEscena::distintos(quieto, lienzo.copy(cuadro), 24));
    }
    EXPECT_GT(cambio, 0.03);
}

INSTANTIATE_TEST_SUITE_P(ReducidoOMediosQuietos, InsigniasQuietas, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "reducido" : "mediosQuietos"; });

// Un icono que lee un valor deja la tarjeta encima de la capa de fondo, pintada desde su caché en reposo
// (sin el icono) y el icono encima; el valor nuevo funde la variante y solo la insignia se repinta.
TEST(TarjetasInsignia, ConValorDesdeLaCacheYElIconoEncima)
{
    ApoyoEscena::Valores valores;
    valores.fijar(QStringLiteral("eq#7"), 1);
    const std::string icono = R"({"icono":"bomba","fuente":{"controlUuid":"eq","parametroId":7}})";
    EscenaDiagrama escena(ApoyoEscena::pantalla(conInsignia("minimal", false, icono)),
                          valores.contexto(false));
    QImage lienzo = ApoyoEscena::pintar(escena, 1, 0);
    TarjetaDiagrama* tarjeta = tarjetaDe(escena, QStringLiteral("tj"));
    ASSERT_NE(tarjeta, nullptr);
    ASSERT_TRUE(tarjeta->iconoAparte());
    const NodoDiagrama& nodo = *escena.nodo(QStringLiteral("tj"));
    EXPECT_TRUE(escena.encimaDeBase(nodo));
    const QRect insignia = insigniaEnPantalla(escena, *tarjeta);
    const QRect permitido = insignia.adjusted(-2, -2, 2, 2);
    const auto fotograma = [&](qint64 t) {
        escena.avanzar(t);
        const EscenaDiagrama::Plan plan = escena.plan();
        QPainter p(&lienzo);
        escena.pintar(p, plan, t);
        return plan;
    };
    const auto comoDirecta = [&](qint64 t) {
        const QImage sola = escena.capturar(QStringLiteral("tj"), 1, t);
        const QRect enSola = insignia.translated(-nodo.transformacion().map(QPointF()).toPoint());
        return ApoyoEscena::distintos(lienzo.copy(insignia),
                                      sola.copy(enSola).convertToFormat(lienzo.format()), 24);
    };
    for (qint64 t = 16; t <= 160; t += 16)
        for (const QRect& r : fotograma(t).rectangulos)
            EXPECT_TRUE(permitido.contains(r)) << t;
    EXPECT_LT(comoDirecta(160), 0.01);
    const QImage enMarcha = lienzo.copy(cuadroDe(insignia));

    // Parada: la variante quieta, tras el morfo de 0.9 s, sin más fotogramas.
    valores.fijar(QStringLiteral("eq#7"), 0);
    escena.valoresCambiados(176);
    qint64 t = 176;
    for (; t <= 1400; t += 16)
        fotograma(t);
    EXPECT_LT(comoDirecta(t), 0.01);
    EXPECT_GT(ApoyoEscena::distintos(enMarcha, lienzo.copy(cuadroDe(insignia)), 24), 0.05);
    escena.avanzar(t + 16);
    EXPECT_EQ(escena.plan().tipo, EscenaDiagrama::Plan::Tipo::nada);
}

} // namespace TarjetasTestInterno
