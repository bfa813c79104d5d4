// El elemento de vencimiento en la escena: las cuatro vistas frente a sus imágenes de referencia
// (tests/datos/vencimiento; VELMORA_REGENERAR_REFERENCIAS=1 las reescribe), a la par y apiladas según la
// caja; el tick de 30 s o de 1 s según el aspecto, que empieza de nuevo con cada aviso de la planificación;
// el color del chip al cambiar de fase y el fundido de la carga al fallo; la ficha de la planificación del
// visor, con su carga y su fallo, y la muestra de las vistas previas.

#include "Vivo/Vencimiento/VencimientoDiagrama.h"

#include "Plataforma/Toolkit/Temporizador.h"
#include "Vivo/Visor/PlanificacionEnlace.h"

#include "Esperar.h"
#include "RelojFalso.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <QCoroSignal>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace VencimientoDiagramaTest {

const QDateTime inicioReloj(QDate(2026, 4, 10), QTime(9, 0), Qt::UTC);

// Una ficha con la garantía que vence dentro de `garantia` s y el mantenimiento dentro de `mantenimiento`.
Tarjeta fichaCon(const QDateTime& ahora, qint64 garantia, qint64 mantenimiento, bool conContrato = true)
{
    Tarjeta::Campos c;
    c.nombre = u"Obrador"_s;
    c.puestaenmarcha = ahora.addSecs(garantia - Tarjeta::segundosGarantia);
    c.renovacion = ahora.addSecs(mantenimiento - Tarjeta::segundosMantenimiento);
    c.activaciondravium = c.puestaenmarcha;
    c.mantenimientoactivado = conContrato;
    return Tarjeta(std::move(c));
}

// Un lector de la ficha que da siempre `ficha` (o falla sin ella), como el del gestor de enlaces.
LectorInstalacion lectorDe(std::optional<Tarjeta> ficha, bool falla = false)
{
    return [ficha, falla](qint64) -> QCoro::Task<ResultadoBackend<std::optional<Tarjeta>>> {
        if (falla)
            co_return ResultadoBackend<std::optional<Tarjeta>>::fallo(ErrorBackend::deRed(u"sin red"_s));
        co_return ResultadoBackend<std::optional<Tarjeta>>::exito(ficha);
    };
}

std::shared_ptr<const ElementoVencimiento>
elemento(AspectoVencimiento aspecto, QueVence que = QueVence::ambos, const QString& titulo = {})
{
    return std::make_shared<ElementoVencimiento>()->copyWith(
        {.que = que, .aspecto = aspecto, .titulo = titulo});
}

QImage pintado(VencimientoDiagrama& nodo, QSize tamano, qint64 tMs = 0)
{
    nodo.fijarRect(QRectF(QPointF(), QSizeF(tamano)));
    ContextoDiagrama diagrama = ContextoDiagrama::estatico();
    nodo.actualizar(diagrama, tMs);
    QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    ContextoPintura c;
    c.diagrama = &diagrama;
    c.tiempoMs = tMs;
    nodo.pintar(p, c);
    p.end();
    return imagen.convertToFormat(QImage::Format_ARGB32);
}

// Píxeles de un color cercano a `color` (los de fase son inconfundibles sobre blanco y gris).
int pixelesDe(const QImage& imagen, QRgb color, const QRect& zona = {})
{
    const QRect r = zona.isNull() ? imagen.rect() : zona;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb a = imagen.pixel(x, y);
            n += std::abs(qRed(a) - qRed(color)) < 24 && std::abs(qGreen(a) - qGreen(color)) < 24 &&
                         std::abs(qBlue(a) - qBlue(color)) < 24
                     ? 1
                     : 0;
        }
    return n;
}

constexpr QRgb verde = 0xFF2E9D57;
constexpr QRgb ambar = 0xFFE08A00;
constexpr QRgb rojo = 0xFFD32F2F;

// Como `pintado`, en una vista viva (no la de las miniaturas): las animaciones siguen el tiempo dado.
QImage pintadoVivo(VencimientoDiagrama& nodo, QSize tamano, qint64 tMs)
{
    nodo.fijarRect(QRectF(QPointF(), QSizeF(tamano)));
    ContextoDiagrama diagrama;
    nodo.actualizar(diagrama, tMs);
    QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    ContextoPintura c;
    c.diagrama = &diagrama;
    c.tiempoMs = tMs;
    nodo.pintar(p, c);
    p.end();
    return imagen.convertToFormat(QImage::Format_ARGB32);
}

// Cuánto oscurece la imagen fuera de `fuera` (la suma de lo que cada píxel baja del blanco).
double oscuridad(const QImage& imagen, const QRect& fuera)
{
    double suma = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            if (!fuera.contains(x, y))
                suma += 255 - qGray(imagen.pixel(x, y));
    return suma;
}

// El nodo con una planificación ya leída de `ficha`.
struct ConFicha
{
    RelojFalso reloj{inicioReloj};
    std::unique_ptr<PlanificacionEnlace> plan;
    std::unique_ptr<VencimientoDiagrama> nodo;

    ConFicha(std::shared_ptr<const ElementoVencimiento> e, std::optional<Tarjeta> ficha, bool falla = false)
    {
        plan = std::make_unique<PlanificacionEnlace>(7, lectorDe(std::move(ficha), falla));
        nodo = std::make_unique<VencimientoDiagrama>(std::move(e), false);
        nodo->fijarPlanificacion(plan.get());
        esperarQue([&] { return !plan->cargando(); });
    }
};

struct CasoReferencia
{
    AspectoVencimiento aspecto;
    bool vencidos; // verdadero: garantía vencida y mantenimiento sin contrato; falso: vigente y por vencer
    QSize tamano;
};

std::string nombreCaso(const CasoReferencia& c)
{
    static const char* aspectos[] = {"tarjeta", "anillo", "reloj", "compacto"};
    return std::string(aspectos[static_cast<int>(c.aspecto)]) + (c.vencidos ? "_vencidos_" : "_vigentes_") +
           std::to_string(c.tamano.width()) + "x" + std::to_string(c.tamano.height());
}

class Referencias : public ::testing::TestWithParam<CasoReferencia>
{
};

TEST_P(Referencias, CoincideConSuImagen)
{
    const CasoReferencia caso = GetParam();
    const Tarjeta ficha = caso.vencidos
                              ? fichaCon(inicioReloj, -(12 * 86400 + 3 * 3600), 0, false)
                              : fichaCon(inicioReloj, 429 * 86400 + 19 * 3600, 22 * 86400 + 17 * 3600);
    ConFicha f(elemento(caso.aspecto), ficha);
    const QImage imagen = pintado(*f.nodo, caso.tamano);
    // Los colores de fase que tocan, y ninguno de los otros.
    if (caso.vencidos) {
        EXPECT_GT(pixelesDe(imagen, rojo), 30);
        EXPECT_EQ(pixelesDe(imagen, verde), 0);
    } else {
        EXPECT_GT(pixelesDe(imagen, verde), 30);
        EXPECT_GT(pixelesDe(imagen, ambar), 30);
        EXPECT_EQ(pixelesDe(imagen, rojo), 0);
    }
    const QString ruta = QStringLiteral(VELMORA_DIR_DATOS_PRUEBA) + u"/vencimiento/"_s +
                         QString::fromStdString(nombreCaso(caso)) + u".png"_s;
    if (qEnvironmentVariableIsSet("VELMORA_REGENERAR_REFERENCIAS")) {
        QDir().mkpath(QFileInfo(ruta).path());
        ASSERT_TRUE(imagen.save(ruta));
        return;
    }
    const QImage referencia = QImage(ruta).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(referencia.isNull()) << ruta.toStdString();
    ASSERT_EQ(referencia.size(), imagen.size());
    // Tolerancia del suavizado: hasta 12 por canal y como mucho 0,5 % de píxeles fuera.
    int distintos = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) {
            const QRgb a = imagen.pixel(x, y);
            const QRgb b = referencia.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            distintos += d > 12 ? 1 : 0;
        }
    EXPECT_LE(distintos, imagen.width() * imagen.height() / 200) << ruta.toStdString();
}

std::vector<CasoReferencia> casos()
{
    std::vector<CasoReferencia> r;
    for (const auto aspecto : {AspectoVencimiento::tarjeta, AspectoVencimiento::anillo,
                               AspectoVencimiento::reloj, AspectoVencimiento::compacto})
        for (const bool vencidos : {false, true})
            for (const QSize tamano : {QSize(500, 300), QSize(400, 320)})
                r.push_back({aspecto, vencidos, tamano});
    return r;
}

INSTANTIATE_TEST_SUITE_P(Todas, Referencias, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<CasoReferencia>& i) {
                             return nombreCaso(i.param);
                         });

// Dónde cae cada plazo: a la par, cada uno en su mitad izquierda o derecha; apilados, arriba y abajo.
TEST(VencimientoDiagrama, ALaParOApiladosSegunLaCaja)
{
    const Tarjeta ficha = fichaCon(inicioReloj, 429 * 86400, 22 * 86400);
    for (const auto aspecto : {AspectoVencimiento::tarjeta, AspectoVencimiento::anillo,
                               AspectoVencimiento::reloj, AspectoVencimiento::compacto}) {
        SCOPED_TRACE(static_cast<int>(aspecto));
        ConFicha f(elemento(aspecto), ficha);
        const QImage lado = pintado(*f.nodo, QSize(500, 300));
        const bool aLaPar = aspecto != AspectoVencimiento::compacto; // 500 > 375
        const QRect izquierda(0, 0, 250, 300), derecha(250, 0, 250, 300);
        const QRect arriba(0, 0, 500, 150), abajo(0, 150, 500, 150);
        if (aLaPar) {
            EXPECT_GT(pixelesDe(lado, verde, izquierda), 20);
            EXPECT_EQ(pixelesDe(lado, verde, derecha), 0);
            EXPECT_GT(pixelesDe(lado, ambar, derecha), 20);
            EXPECT_EQ(pixelesDe(lado, ambar, izquierda), 0);
        } else {
            EXPECT_GT(pixelesDe(lado, verde, arriba), 20);
            EXPECT_EQ(pixelesDe(lado, verde, abajo), 0);
            EXPECT_GT(pixelesDe(lado, ambar, abajo), 20);
        }
        // 400 x 320: 400 no pasa de 1,25 x 320, así que siempre apilados.
        const QImage apilado = pintado(*f.nodo, QSize(400, 320));
        EXPECT_GT(pixelesDe(apilado, verde, QRect(0, 0, 400, 160)), 20);
        EXPECT_EQ(pixelesDe(apilado, verde, QRect(0, 160, 400, 160)), 0);
        EXPECT_GT(pixelesDe(apilado, ambar, QRect(0, 160, 400, 160)), 20);
        EXPECT_EQ(pixelesDe(apilado, ambar, QRect(0, 0, 400, 160)), 0);
    }
}

TEST(VencimientoDiagrama, ElTickSigueAlAspectoEnElActo)
{
    RelojFalso reloj(inicioReloj);
    VencimientoDiagrama nodo(elemento(AspectoVencimiento::tarjeta), false);
    int repintados = 0;
    ContextoDiagrama c = ContextoDiagrama::estatico();
    c.repintar = [&] { ++repintados; };
    nodo.actualizar(c, 0);
    EXPECT_EQ(nodo.periodoTick(), 30s);
    EXPECT_EQ(nodo.ahora(), inicioReloj);
    reloj.avanzar(29s);
    EXPECT_EQ(repintados, 0);
    reloj.avanzar(1s);
    EXPECT_EQ(repintados, 1);
    EXPECT_EQ(nodo.ahora(), inicioReloj.addSecs(30));

    // A la cuenta atrás: cada segundo desde el cambio, sin esperar al tick de 30 s.
    nodo.fijarElemento(elemento(AspectoVencimiento::reloj));
    EXPECT_EQ(nodo.periodoTick(), 1s);
    repintados = 0;
    reloj.avanzar(3s);
    EXPECT_EQ(repintados, 3);
    EXPECT_EQ(nodo.ahora(), inicioReloj.addSecs(33));

    // Otro cambio del registro con el mismo aspecto solo redibuja: el segundo sigue su curso.
    reloj.avanzar(500ms);
    repintados = 0;
    nodo.fijarElemento(elemento(AspectoVencimiento::reloj, QueVence::garantia));
    EXPECT_EQ(repintados, 1);
    reloj.avanzar(500ms);
    EXPECT_EQ(repintados, 2);

    // De vuelta a otro aspecto: 30 s otra vez.
    nodo.fijarElemento(elemento(AspectoVencimiento::anillo));
    EXPECT_EQ(nodo.periodoTick(), 30s);
    repintados = 0;
    reloj.avanzar(29s);
    EXPECT_EQ(repintados, 0);
    reloj.avanzar(1s);
    EXPECT_EQ(repintados, 1);
}

// La planificación vuelve a leer a los 20 s: el tick de 30 s cuenta desde ese aviso, no desde el principio.
TEST(VencimientoDiagrama, CadaAvisoDeLaPlanificacionEmpiezaElTickDeNuevo)
{
    RelojFalso reloj(inicioReloj);
    PlanificacionEnlace plan(7, lectorDe(fichaCon(inicioReloj, 429 * 86400, 22 * 86400)));
    VencimientoDiagrama nodo(elemento(AspectoVencimiento::tarjeta), false);
    int repintados = 0;
    ContextoDiagrama c;
    c.repintar = [&] { ++repintados; };
    nodo.actualizar(c, 0);
    EXPECT_EQ(nodo.ahora(), inicioReloj);
    nodo.fijarPlanificacion(&plan);
    ASSERT_TRUE(esperarQue([&] { return !plan.cargando() && plan.tarjeta(); }));
    reloj.avanzar(20s);
    repintados = 0;
    auto lectura = plan.refrescar();
    ASSERT_TRUE(esperarQue([&] { return lectura.isReady(); }));
    EXPECT_EQ(repintados, 1) << "el aviso redibuja";
    EXPECT_TRUE(nodo.tickActivo());
    reloj.avanzar(10s);
    EXPECT_EQ(repintados, 1) << "el tick de antes del aviso ya no llega a los 30 s";
    EXPECT_EQ(nodo.ahora(), inicioReloj);
    reloj.avanzar(20s);
    EXPECT_EQ(repintados, 2);
    EXPECT_EQ(nodo.ahora(), inicioReloj.addSecs(50));

    // En la cuenta atrás, igual con su segundo: un aviso a medio segundo lo empieza de nuevo.
    nodo.fijarElemento(elemento(AspectoVencimiento::reloj));
    reloj.avanzar(500ms);
    auto otra = plan.refrescar();
    ASSERT_TRUE(esperarQue([&] { return otra.isReady(); }));
    repintados = 0;
    reloj.avanzar(600ms);
    EXPECT_EQ(repintados, 0);
    reloj.avanzar(400ms);
    EXPECT_EQ(repintados, 1);
}

// El mantenimiento pasa de vigente a "Vence pronto" en el tick de los 30 s: el chip va del verde al
// ámbar en 300 ms (a mitad de camino, un color que no es ninguno de los dos); el icono y la cantidad
// cambian en el acto.
TEST(VencimientoDiagrama, ElChipCambiaDeColorEnTrescientosMilisegundos)
{
    ConFicha f(elemento(AspectoVencimiento::tarjeta, QueVence::mantenimiento),
               fichaCon(inicioReloj, 400 * 86400, 30 * 86400 + 20));
    const QSize tamano(400, 200);
    ASSERT_EQ(f.nodo->vencimientos()[0].fase(), FaseVencimiento::vigente);
    EXPECT_GT(pixelesDe(pintadoVivo(*f.nodo, tamano, 1000), verde), 20);
    f.reloj.avanzar(30s);
    ASSERT_EQ(f.nodo->vencimientos()[0].fase(), FaseVencimiento::porVencer);
    const QRgb mitad = qRgb((qRed(verde) + qRed(ambar)) / 2, (qGreen(verde) + qGreen(ambar)) / 2,
                            (qBlue(verde) + qBlue(ambar)) / 2);
    const QImage alCambiar = pintadoVivo(*f.nodo, tamano, 5000);
    EXPECT_EQ(pixelesDe(alCambiar, mitad), 0);
    const int verdeAlCambiar = pixelesDe(alCambiar, verde);
    EXPECT_GT(verdeAlCambiar, 5) << "el chip aún es verde";
    const QImage aMitad = pintadoVivo(*f.nodo, tamano, 5150);
    EXPECT_GT(pixelesDe(aMitad, mitad), 5);
    EXPECT_EQ(pixelesDe(aMitad, verde), 0);
    EXPECT_TRUE(f.nodo->animado(5150));
    const QImage alFinal = pintadoVivo(*f.nodo, tamano, 5300);
    EXPECT_EQ(pixelesDe(alFinal, mitad), 0);
    EXPECT_EQ(pixelesDe(alFinal, verde), 0);
    EXPECT_GT(pixelesDe(alFinal, ambar), pixelesDe(alCambiar, ambar) + verdeAlCambiar / 2);
}

// La lectura tarda 2 s y falla: la carga se funde en la línea del fallo en 250 ms, lineal, y acaba en lo
// mismo que pinta un elemento que ya encontró el fallo; luego nada se mueve.
TEST(VencimientoDiagrama, LaCargaSeFundeEnElFallo)
{
    RelojFalso reloj(inicioReloj);
    Temporizador respuesta;
    respuesta.setUnaVez(true);
    PlanificacionEnlace plan(7, [&](qint64) -> QCoro::Task<ResultadoBackend<std::optional<Tarjeta>>> {
        respuesta.iniciar(2s);
        co_await qCoro(&respuesta, &Temporizador::disparado);
        co_return ResultadoBackend<std::optional<Tarjeta>>::fallo(ErrorBackend::deRed(u"sin red"_s));
    });
    VencimientoDiagrama nodo(elemento(AspectoVencimiento::tarjeta), false);
    nodo.fijarPlanificacion(&plan);
    const QSize tamano(500, 300);
    const QRect centro(QPoint(230, 130), QSize(40, 40)); // el indicador de carga
    ASSERT_TRUE(nodo.cargando());
    const QImage cargando = pintadoVivo(nodo, tamano, 0);
    EXPECT_GT(oscuridad(cargando, QRect()), 0);
    EXPECT_EQ(oscuridad(cargando, centro), 0) << "solo el indicador, en el centro";
    reloj.avanzar(2s);
    ASSERT_TRUE(esperarQue([&] { return !plan.cargando(); }));
    ASSERT_TRUE(nodo.sinFicha());

    const qint64 t = 10'000;
    EXPECT_EQ(oscuridad(pintadoVivo(nodo, tamano, t), centro), 0) << "el fallo empieza invisible";
    const double aMitad = oscuridad(pintadoVivo(nodo, tamano, t + 125), centro);
    EXPECT_TRUE(nodo.animado(t + 125));
    const QImage final_ = pintadoVivo(nodo, tamano, t + 250);
    const double entero = oscuridad(final_, centro);
    ASSERT_GT(entero, 0);
    EXPECT_NEAR(aMitad / entero, 0.5, 0.15);
    EXPECT_FALSE(nodo.animado(t + 300));

    VencimientoDiagrama nuevo(elemento(AspectoVencimiento::tarjeta), false);
    nuevo.fijarPlanificacion(&plan);
    EXPECT_EQ(pintadoVivo(nuevo, tamano, t + 250), final_) << "sin fundido cuando el fallo es lo primero";
}

TEST(VencimientoDiagrama, LaFaseCambiaEnElPrimerTickTrasSuBorde)
{
    // Al mantenimiento le quedan 2,5 s.
    ConFicha f(elemento(AspectoVencimiento::reloj, QueVence::mantenimiento),
               fichaCon(inicioReloj.addMSecs(2500), 400 * 86400, 0));
    ASSERT_EQ(f.nodo->vencimientos().size(), 1);
    EXPECT_EQ(f.nodo->vencimientos()[0].fase(), FaseVencimiento::porVencer);
    f.reloj.avanzar(2s);
    EXPECT_EQ(f.nodo->vencimientos()[0].fase(), FaseVencimiento::porVencer);
    f.reloj.avanzar(1s);
    EXPECT_EQ(f.nodo->vencimientos()[0].fase(), FaseVencimiento::vencido);
    // Un plazo vencido late: el nodo tiene algo en movimiento, y el icono cambia entre fotogramas; con los
    // medios quietos (miniaturas, referencias) nada se mueve.
    const QImage quieto = pintado(*f.nodo, QSize(400, 200), 700);
    EXPECT_GT(pixelesDe(quieto, rojo), 30);
    EXPECT_FALSE(f.nodo->animado(700));
    ContextoDiagrama vivo;
    f.nodo->actualizar(vivo, 0);
    EXPECT_TRUE(f.nodo->animado(700));
    EXPECT_TRUE(f.nodo->animado(60'000));
}

TEST(VencimientoDiagrama, CargaFalloYFichaQueSeQueda)
{
    RelojFalso reloj(inicioReloj);
    int lecturas = 0;
    bool falla = false;
    const Tarjeta ficha = fichaCon(inicioReloj, 429 * 86400, 22 * 86400);
    PlanificacionEnlace plan(7, [&](qint64) -> QCoro::Task<ResultadoBackend<std::optional<Tarjeta>>> {
        ++lecturas;
        if (falla)
            co_return ResultadoBackend<std::optional<Tarjeta>>::fallo(ErrorBackend::deRed(u"sin red"_s));
        co_return ResultadoBackend<std::optional<Tarjeta>>::exito(lecturas == 1 ? std::nullopt
                                                                                : std::optional(ficha));
    });
    VencimientoDiagrama nodo(elemento(AspectoVencimiento::tarjeta), false);
    int repintados = 0;
    ContextoDiagrama c;
    c.repintar = [&] { ++repintados; };
    nodo.actualizar(c, 0);
    nodo.fijarPlanificacion(&plan);
    EXPECT_TRUE(plan.asegurado());
    // La primera lectura no da instalación: el fallo, sin reintento propio.
    ASSERT_TRUE(esperarQue([&] { return !plan.cargando(); }));
    EXPECT_TRUE(nodo.sinFicha());
    EXPECT_TRUE(nodo.vencimientos().isEmpty());
    EXPECT_EQ(repintados, 1) << "cada aviso de la planificación redibuja";
    // La relectura periódica la trae.
    reloj.avanzar(PlanificacionEnlace::periodo);
    ASSERT_TRUE(esperarQue([&] { return !plan.cargando() && plan.tarjeta(); }));
    EXPECT_EQ(nodo.vencimientos().size(), 2);
    // Una relectura que falla deja la que ya había.
    falla = true;
    reloj.avanzar(PlanificacionEnlace::periodo);
    ASSERT_TRUE(esperarQue([&] { return !plan.cargando(); }));
    EXPECT_EQ(nodo.vencimientos().size(), 2);
    EXPECT_FALSE(nodo.sinFicha());
}

TEST(VencimientoDiagrama, LaMuestraNuncaCarga)
{
    RelojFalso reloj(inicioReloj);
    // Una planificación que aún no leyó: el visor mostraría la carga; la vista previa no la usa.
    PlanificacionEnlace plan(7, lectorDe(std::nullopt));
    VencimientoDiagrama muestra(elemento(AspectoVencimiento::anillo, QueVence::mantenimiento), true);
    muestra.fijarPlanificacion(&plan);
    EXPECT_FALSE(plan.asegurado());
    EXPECT_FALSE(muestra.cargando());
    ASSERT_EQ(muestra.vencimientos().size(), 1);
    EXPECT_EQ(muestra.vencimientos()[0].fase(), FaseVencimiento::porVencer);
    EXPECT_GT(pixelesDe(pintado(muestra, QSize(300, 300)), ambar), 30);
    // La del selector: el aspecto que enseña y un solo plazo, el mantenimiento, si el registro pide los dos.
    const auto registro = elemento(AspectoVencimiento::tarjeta, QueVence::ambos, u"Cámaras"_s);
    for (const auto aspecto : {AspectoVencimiento::tarjeta, AspectoVencimiento::anillo,
                               AspectoVencimiento::reloj, AspectoVencimiento::compacto}) {
        const auto previa = VencimientoDiagrama::vistaPrevia(*registro, aspecto);
        previa->fijarPlanificacion(&plan);
        EXPECT_EQ(previa->elemento().aspecto(), aspecto);
        EXPECT_EQ(previa->elemento().que(), QueVence::mantenimiento);
        EXPECT_EQ(previa->elemento().titulo(), u"Cámaras"_s);
        ASSERT_EQ(previa->vencimientos().size(), 1);
        EXPECT_FALSE(previa->vencimientos()[0].esGarantia());
        EXPECT_EQ(previa->periodoTick(), aspecto == AspectoVencimiento::reloj
                                             ? std::chrono::milliseconds(1s)
                                             : std::chrono::milliseconds(30s));
        EXPECT_GT(pixelesDe(pintado(*previa, QSize(260, 200)), ambar), 20);
    }
    const auto soloGarantia = VencimientoDiagrama::vistaPrevia(
        *elemento(AspectoVencimiento::tarjeta, QueVence::garantia), AspectoVencimiento::anillo);
    EXPECT_EQ(soloGarantia->elemento().que(), QueVence::garantia);
    EXPECT_FALSE(plan.asegurado());
    // Sin planificación alrededor, también la instalación de ejemplo.
    VencimientoDiagrama suelto(elemento(AspectoVencimiento::tarjeta), false);
    EXPECT_EQ(suelto.vencimientos().size(), 2);
    EXPECT_EQ(suelto.vencimientos()[0].fase(), FaseVencimiento::vigente);
}

// Capa de fondo y capa que se mueve: la cuenta atrás de una garantía vencida da a la escena la caja de su
// icono (late) y sus cuatro casillas; lo quieto más lo que se mueve es el mismo fotograma que pintarlo
// todo, y fuera de las zonas lo quieto ya lo tiene todo.
TEST(VencimientoDiagrama, SoloElLatidoYLasCasillasSePintanEnCadaFotograma)
{
    ConFicha f(elemento(AspectoVencimiento::reloj, QueVence::garantia),
               fichaCon(inicioReloj, -(12 * 86400 + 3 * 3600), 0));
    const QSize tamano(500, 300);
    f.nodo->fijarRect(QRectF(QPointF(), QSizeF(tamano)));
    ContextoDiagrama vivo;
    f.nodo->actualizar(vivo, 0);
    const QList<QRectF> zonas = f.nodo->zonasMovimiento();
    ASSERT_EQ(zonas.size(), 5);
    const auto capa = [&](bool quieta, bool movil, qint64 t) {
        QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::white);
        QPainter p(&imagen);
        ContextoPintura c;
        c.diagrama = &vivo;
        c.tiempoMs = t;
        c.sinMovimiento = !movil || quieta;
        if (quieta) {
            p.save();
            f.nodo->pintar(p, c);
            p.restore();
        }
        if (movil && quieta)
            f.nodo->pintarMovimiento(p, c);
        if (movil && !quieta) {
            c.sinMovimiento = false;
            f.nodo->pintar(p, c);
        }
        p.end();
        return imagen.convertToFormat(QImage::Format_ARGB32);
    };
    const qint64 t = 700; // a media subida del latido
    EXPECT_TRUE(f.nodo->avanzarMovimiento(t));
    EXPECT_FALSE(f.nodo->animado(t)) << "el resto no se repinta en cada fotograma";
    const QImage todo = capa(false, true, t);
    const QImage juntas = capa(true, true, t);
    const QImage quieta = capa(true, false, t);
    int distintos = 0, fueraDistintos = 0, dentroDistintos = 0;
    for (int y = 0; y < tamano.height(); ++y)
        for (int x = 0; x < tamano.width(); ++x) {
            distintos += todo.pixel(x, y) != juntas.pixel(x, y) ? 1 : 0;
            bool dentro = false;
            for (const QRectF& z : zonas)
                dentro = dentro || z.contains(QPointF(x + 0.5, y + 0.5));
            const bool difiere = todo.pixel(x, y) != quieta.pixel(x, y);
            (dentro ? dentroDistintos : fueraDistintos) += difiere ? 1 : 0;
        }
    EXPECT_LE(distintos, tamano.width() * tamano.height() / 500);
    EXPECT_EQ(fueraDistintos, 0);
    EXPECT_GT(dentroDistintos, 200) << "lo que se mueve no está en la capa quieta";
}

} // namespace VencimientoDiagramaTest
