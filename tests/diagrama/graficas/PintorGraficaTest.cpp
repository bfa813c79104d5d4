// El dibujo de las gráficas del diagrama: la capa de líneas que solo rehace la cola al llegar puntos
// nuevos sale igual que trazada entera, y la gráfica compuesta con ella, igual que pintada de una vez;
// el puntero sobre la leyenda, la rueda sobre la leyenda del anillo y el sitio del icono del centro.

#include "Diagrama/Graficas/PintorGrafica.h"
#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Escena/ContextoPintura.h"
#include "Diagrama/Escena/EscenaDiagrama.h"
#include "Diagrama/Formulas/RangosDiagrama.h"
#include "Diagrama/Graficas/CalculosGrafica.h"
#include "Diagrama/Graficas/GraficaDiagramaNodo.h"
#include "Diagrama/Iconos/CatalogoIconos.h"
#include "Diagrama/Iconos/DefinicionIcono.h"
#include "Vivo/GraficasVivas/GraficaDiagramaViva.h"

#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include "RelojFalso.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTimeZone>

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace PintorGraficaTest {

std::shared_ptr<const ElementoGrafica> elementoLineas(const Json& extra)
{
    Json e = {
        {"id", "g1"},
        {"tipo", "grafica"},
        {"marco", {{"x", 0}, {"y", 0}, {"ancho", 360}, {"alto", 296}}},
        {"series",
         Json::array({{{"fuente", {{"controlUuid", "c"}, {"parametroId", 1}}}, {"color", 0xFFBE2918}},
                      {{"fuente", {{"controlUuid", "c"}, {"parametroId", 2}}}, {"color", 0xFF1565C0}}})}};
    for (const auto& [k, v] : extra.items())
        e[k] = v;
    const Json doc = {
        {"version", 1},
        {"pantallas", Json::array({{{"id", "p"}, {"nombre", "P"}, {"elementos", Json::array({e})}}})}};
    const Diagrama d = Diagrama::desdeJson(doc);
    return std::dynamic_pointer_cast<const ElementoGrafica>(d.pantallas().first().elementos().first());
}

// Un día con `n` puntos por serie que acaban en `fin`.
ModeloGrafica modeloLineas(std::shared_ptr<const ElementoGrafica> g, const QDateTime& hasta, int n,
                           const QDateTime& finDatos)
{
    ModeloGrafica m;
    m.grafica = std::move(g);
    m.vista = ModeloGrafica::Vista::lineas;
    m.hasta = hasta;
    m.desde = hasta.addSecs(-86'400);
    const qint64 paso = 86'400'000 / n;
    for (int s = 0; s < 2; ++s) {
        DatosSerie d;
        for (int k = n - 1; k >= 0; --k)
            d.puntos.append(
                {finDatos.addMSecs(-paso * k), 20 + 6 * s + 5 * std::sin(k / 37.0) + (k % 7) * 0.3});
        m.datos.append(d);
    }
    m.visibles = m.datos;
    PintorGrafica::partirTramos(m);
    return m;
}

// Píxeles cuyo canal más distinto pasa de `tolerancia`.
int diferentes(const QImage& a, const QImage& b, int tolerancia)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int r = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (d > tolerancia)
                ++r;
        }
    return r;
}

} // namespace PintorGraficaTest

using namespace PintorGraficaTest;

TEST(CapaLineas, AnadirPuntosRehaceSoloLaColaYQuedaIgualQueEntera)
{
    struct Caso
    {
        const char* nombre;
        Json extra;
        int puntos;
        double escala;
        int columnas; // las que avanza la ventana
        int nuevos;   // puntos vivos añadidos al final
    };
    const QList<Caso> casos = {
        {"densa, área, misma columna", Json{{"area", true}}, 1440, 1.0, 0, 1},
        {"densa, avanza una columna", Json{{"area", true}}, 1440, 1.0, 1, 1},
        {"densa, avanza tres, a doble escala", Json::object(), 1440, 2.0, 3, 2},
        {"curva con pocos puntos", Json{{"curva", true}, {"area", true}}, 40, 1.0, 1, 1},
        {"sin ejes ni área", Json{{"mostrarEjes", false}}, 1440, 1.5, 2, 3},
    };
    const QSizeF tamano(360, 296);
    const QDateTime fin(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto g = PintorGraficaTest::elementoLineas(c.extra);
        const QSize px(static_cast<int>(std::ceil(tamano.width() * c.escala)),
                       static_cast<int>(std::ceil(tamano.height() * c.escala)));
        const double columna = 86'400'000.0 / (PintorGrafica::anchoTrazado(*g, tamano) * c.escala);
        // Los datos acaban antes del final; los nuevos, entre el último y el final nuevo.
        const QDateTime& hasta0 = fin;
        const QDateTime finDatos = fin.addSecs(-1200);
        ModeloGrafica antes = modeloLineas(g, hasta0, c.puntos, finDatos);
        const auto limites = PintorGrafica::disponer(antes, tamano);
        ModeloGrafica despues = antes;
        despues.hasta = hasta0.addMSecs(std::llround(c.columnas * columna));
        despues.desde = despues.hasta.addSecs(-86'400);
        for (auto& d : despues.datos)
            for (int k = 1; k <= c.nuevos; ++k)
                // Dentro del recorrido vertical: la escala no cambia.
                d.puntos.append({finDatos.addSecs(300 * k), (limites.minY + limites.maxY) / 2 + k * 0.1});
        despues.visibles = despues.datos;
        PintorGrafica::partirTramos(despues);
        const DisposicionGrafica d0 = PintorGrafica::disponer(antes, tamano);
        const DisposicionGrafica d1 = PintorGrafica::disponer(despues, tamano);
        ASSERT_EQ(d0.minY, d1.minY);
        ASSERT_EQ(d0.maxY, d1.maxY);

        PintorGrafica::CapaLineas poco;
        EXPECT_FALSE(poco.actualizar(antes, d0, tamano, px));
        EXPECT_TRUE(poco.actualizar(despues, d1, tamano, px));
        PintorGrafica::CapaLineas entera;
        EXPECT_FALSE(entera.actualizar(despues, d1, tamano, px));
        // Los puntos nuevos se ven (la cola cambió) y, salvo redondeos, nada más difiere.
        PintorGrafica::CapaLineas vieja;
        vieja.actualizar(antes, d0, tamano, px);
        EXPECT_GT(diferentes(vieja.imagen(), entera.imagen(), 0), 0);
        EXPECT_LE(diferentes(poco.imagen(), entera.imagen(), 8), px.width() * px.height() / 2000);
        EXPECT_EQ(diferentes(poco.imagen(), entera.imagen(), 40), 0);
    }
}

TEST(CapaLineas, OtraEscalaVerticalOUnCambioEnMedioLaRehacenEntera)
{
    const QSizeF tamano(360, 296);
    const QSize px(360, 296);
    const QDateTime fin(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc());
    const auto g = PintorGraficaTest::elementoLineas(Json::object());
    const ModeloGrafica antes = modeloLineas(g, fin, 1440, fin.addSecs(-600));
    PintorGrafica::CapaLineas capa;
    capa.actualizar(antes, PintorGrafica::disponer(antes, tamano), tamano, px);

    // Un punto nuevo muy alto cambia la escala.
    ModeloGrafica alto = antes;
    alto.datos[0].puntos.append({fin.addSecs(-60), 500});
    alto.visibles = alto.datos;
    PintorGrafica::partirTramos(alto);
    EXPECT_FALSE(capa.actualizar(alto, PintorGrafica::disponer(alto, tamano), tamano, px));

    // Una relectura que cambia un valor viejo.
    ModeloGrafica relectura = alto;
    relectura.datos[1].puntos[700].valor += 1;
    relectura.visibles = relectura.datos;
    PintorGrafica::partirTramos(relectura);
    EXPECT_FALSE(capa.actualizar(relectura, PintorGrafica::disponer(relectura, tamano), tamano, px));

    // La ventana que avanza media columna.
    ModeloGrafica media = relectura;
    media.hasta = fin.addMSecs(86'400'000 / 2 / 320);
    media.desde = media.hasta.addSecs(-86'400);
    EXPECT_FALSE(capa.actualizar(media, PintorGrafica::disponer(media, tamano), tamano, px));
}

TEST(CapaLineas, LaGraficaConLaCapaSaleComoPintadaDeUnaVez)
{
    const QSizeF tamano(360, 296);
    const QSize px(540, 444);
    const QDateTime fin(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc());
    ModeloGrafica m = modeloLineas(
        PintorGraficaTest::elementoLineas(Json{{"area", true}, {"barraTiempo", true}}), fin, 1440, fin);
    const DisposicionGrafica d = PintorGrafica::disponer(m, tamano);
    const auto pintada = [&](const QImage* capa) {
        QImage i(px, QImage::Format_ARGB32_Premultiplied);
        i.fill(Qt::transparent);
        QPainter p(&i);
        p.scale(1.5, 1.5);
        PintorGrafica::pintar(p, m, d, tamano, capa);
        return i;
    };
    PintorGrafica::CapaLineas capa;
    capa.actualizar(m, d, tamano, px);
    EXPECT_LE(diferentes(pintada(&capa.imagen()), pintada(nullptr), 8), px.width() * px.height() / 2000);
}

namespace PintorGraficaTest {

// Un nodo vivo de la gráfica, sin cloud ni caché: solo los valores vivos de `valores`.
std::unique_ptr<GraficaDiagramaNodo>
nodoVivo(std::shared_ptr<const ElementoGrafica> g,
         std::function<std::optional<double>(const ReferenciaParametro&)> valor)
{
    GraficaDiagramaViva::Entradas entradas;
    entradas.elemento = g;
    entradas.valor = std::move(valor);
    auto nodo = std::make_unique<GraficaDiagramaNodo>(
        g, std::make_unique<GraficaDiagramaViva>(std::move(entradas)), true);
    nodo->fijarRect(QRectF(0, 0, 360, 296));
    return nodo;
}

} // namespace PintorGraficaTest

TEST(PunteroGrafica, LaLeyendaSeIluminaBajoElRatonYTocarlaFiltraLasSeries)
{
    auto nodo = nodoVivo(elementoLineas(Json{{"mostrarLeyenda", true}}), [](const ReferenciaParametro& r) {
        return 10.0 * static_cast<double>(r.parametroId());
    });
    ContextoDiagrama contexto;
    nodo->actualizar(contexto, 0);
    const auto leyenda = nodo->disposicion().leyenda;
    ASSERT_EQ(leyenda.size(), 2);
    const QPointF segunda = leyenda[1].first.center();

    EXPECT_TRUE(nodo->puntero(EventoPuntero::mover, segunda, 0));
    EXPECT_EQ(nodo->modelo().leyendaEncima, 1);
    EXPECT_EQ(nodo->cursor(segunda), Qt::PointingHandCursor);
    // Pintada, la entrada lleva el fondo de su color.
    const auto imagen = [&] {
        QImage i(360, 296, QImage::Format_ARGB32_Premultiplied);
        i.fill(Qt::white);
        QPainter p(&i);
        PintorGrafica::pintar(p, nodo->modelo(), nodo->disposicion(), QSizeF(360, 296));
        return i;
    };
    const QRectF r = leyenda[1].first;
    const QPoint fondo(static_cast<int>(r.right() - 3), static_cast<int>(r.center().y()));
    EXPECT_NE(imagen().pixel(fondo), qRgb(255, 255, 255));

    EXPECT_TRUE(nodo->puntero(EventoPuntero::salir, QPointF(), 0));
    EXPECT_FALSE(nodo->modelo().leyendaEncima);
    EXPECT_EQ(imagen().pixel(fondo), qRgb(255, 255, 255));

    // Un toque elige esa serie: la otra queda sin puntos visibles y aparece el chip «Todas».
    nodo->puntero(EventoPuntero::pulsar, segunda, 0);
    nodo->puntero(EventoPuntero::soltar, segunda, 0);
    EXPECT_EQ(nodo->modelo().seleccion, QSet<int>{1});
    EXPECT_TRUE(nodo->modelo().visibles[0].puntos.isEmpty());
    EXPECT_FALSE(nodo->modelo().visibles[1].puntos.isEmpty());
    const auto conChip = nodo->disposicion().leyenda;
    ASSERT_EQ(conChip.size(), 3);
    EXPECT_EQ(conChip[2].second, -1);
    nodo->puntero(EventoPuntero::pulsar, conChip[2].first.center(), 0);
    nodo->puntero(EventoPuntero::soltar, conChip[2].first.center(), 0);
    EXPECT_TRUE(nodo->modelo().seleccion.isEmpty());
}

TEST(PunteroGrafica, LaRuedaSobreLaLeyendaDelAnilloSeQuedaEnElVisorYNoEnLaVistaPrevia)
{
    const auto anillo = elementoLineas(Json{{"forma", "circular"}, {"mostrarLeyenda", true}});
    auto vivo = nodoVivo(anillo, [](const ReferenciaParametro&) { return 1.0; });
    ContextoDiagrama contexto;
    vivo->actualizar(contexto, 0);
    QImage lienzo(360, 296, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&lienzo);
        ContextoPintura c;
        c.diagrama = &contexto;
        vivo->pintar(p, c);
    }
    const auto filas = vivo->disposicion().filasLeyenda;
    ASSERT_EQ(filas.size(), 2);
    ASSERT_EQ(vivo->hijos().size(), 1u);
    const NodoDiagrama& rueda = *vivo->hijos().front();
    EXPECT_TRUE(rueda.capturaRueda);
    for (const auto& [r, i] : filas)
        EXPECT_TRUE(rueda.rect().contains(r.center())) << i;
    EXPECT_FALSE(rueda.rect().contains(vivo->disposicion().centro));

    GraficaDiagramaNodo previa(anillo);
    EXPECT_TRUE(previa.hijos().empty());
}

TEST(PunteroGrafica, ElIconoDelCentroDejaSuSitioSoloSinPorcionSenalada)
{
    const QString icono = iconosIntegrados().first()->id();
    ModeloGrafica m;
    m.grafica = elementoLineas(Json{{"forma", "circular"}, {"iconoCentro", icono.toStdString()}});
    m.vista = ModeloGrafica::Vista::circular;
    m.porciones = {{u"a"_s, u"Bomba"_s, 0xFFBE2918, 3, std::nullopt},
                   {u"b"_s, u"Ventilador"_s, 0xFF1565C0, 1, std::nullopt}};
    m.conIconoCentro = true;
    const QSizeF tamano(360, 296);
    const DisposicionGrafica d = PintorGrafica::disponer(m, tamano);
    const QRectF caja = PintorGrafica::cajaIconoCentro(m, d);
    ASSERT_FALSE(caja.isEmpty());
    EXPECT_LT(std::hypot(caja.center().x() - d.centro.x(), caja.center().y() - d.centro.y()), d.hueco);
    EXPECT_LT(caja.bottom(), d.centro.y());
    m.senalada = 0;
    EXPECT_TRUE(PintorGrafica::cajaIconoCentro(m, d).isEmpty());
    m.senalada = -1;
    m.conIconoCentro = false;
    EXPECT_TRUE(PintorGrafica::cajaIconoCentro(m, d).isEmpty());
}

TEST(LineasGrafica, LosPuntosEnHoraLocalPasanAUtcConElMismoInstante)
{
    const QDateTime utc(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc());
    const QList<PuntoGrafica> locales = {{utc.toLocalTime(), 1}, {utc.addSecs(60), 2}};
    const QList<PuntoGrafica> r = CalculosGrafica::enUtc(locales);
    ASSERT_EQ(r.size(), 2);
    for (qsizetype i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].fecha.timeSpec(), Qt::UTC);
        EXPECT_EQ(r[i].fecha.toMSecsSinceEpoch(), locales[i].fecha.toMSecsSinceEpoch());
        EXPECT_EQ(r[i].valor, locales[i].valor);
    }
    // Ya en UTC: la misma lista, sin copia.
    const QList<PuntoGrafica> otra = CalculosGrafica::enUtc(r);
    EXPECT_EQ(otra.constData(), r.constData());
}

namespace PintorGraficaTest {

void pintarEn(GraficaDiagramaNodo& nodo, const ContextoDiagrama& contexto, qint64 ms)
{
    QImage lienzo(360, 296, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&lienzo);
    ContextoPintura c;
    c.diagrama = &contexto;
    c.tiempoMs = ms;
    nodo.pintar(p, c);
}

} // namespace PintorGraficaTest

TEST(AnimacionGrafica, ElAnilloEntraYLosTiradoresCrecenEnElRelojDelProyectoYNadaConReducirMovimiento)
{
    ContextoDiagrama contexto;
    for (const bool reducir : {false, true}) {
        SCOPED_TRACE(reducir);
        Movimiento::instancia().forzar(reducir);
        auto anillo = nodoVivo(elementoLineas(Json{{"forma", "circular"}}),
                               [](const ReferenciaParametro&) { return 1.0; });
        anillo->actualizar(contexto, 0);
        pintarEn(*anillo, contexto, 1000);
        EXPECT_EQ(anillo->modelo().animacion.anillo, reducir ? 1.0 : 0.0);
        EXPECT_EQ(anillo->animado(1000), !reducir);
        pintarEn(*anillo, contexto, 1350);
        if (!reducir) {
            EXPECT_GT(anillo->modelo().animacion.anillo, 0.5);
            EXPECT_LT(anillo->modelo().animacion.anillo, 1.0);
        }
        pintarEn(*anillo, contexto, 1700);
        EXPECT_EQ(anillo->modelo().animacion.anillo, 1.0);
        EXPECT_FALSE(anillo->animado(1700));

        auto lineas = nodoVivo(elementoLineas(Json{{"barraTiempo", true}}),
                               [](const ReferenciaParametro&) { return 1.0; });
        lineas->actualizar(contexto, 0);
        pintarEn(*lineas, contexto, 0);
        const QRectF barra = lineas->disposicion().barra;
        ASSERT_FALSE(barra.isEmpty());
        lineas->puntero(EventoPuntero::mover, QPointF(barra.left() + 1, barra.center().y()), 2000);
        ASSERT_TRUE(lineas->modelo().inicioActivo);
        pintarEn(*lineas, contexto, 2000);
        EXPECT_EQ(*lineas->modelo().animacion.escalaInicio, reducir ? 1.12 : 1.0);
        EXPECT_EQ(*lineas->modelo().animacion.etiquetaInicio, reducir ? 1.0 : 0.0);
        pintarEn(*lineas, contexto, 2080);
        if (!reducir) {
            EXPECT_GT(*lineas->modelo().animacion.escalaInicio, 1.0);
            EXPECT_GT(*lineas->modelo().animacion.etiquetaInicio, 0.0);
            EXPECT_LT(*lineas->modelo().animacion.etiquetaInicio, 1.0);
        }
        pintarEn(*lineas, contexto, 2400);
        EXPECT_DOUBLE_EQ(*lineas->modelo().animacion.escalaInicio, 1.12);
        EXPECT_EQ(*lineas->modelo().animacion.etiquetaInicio, 1.0);
        EXPECT_EQ(*lineas->modelo().animacion.escalaFin, 1.0);
    }
    Movimiento::instancia().forzar(std::nullopt);
}

TEST(ChinchetasGrafica, EntranUnaTrasOtraYLaNotaBajoElRatonMuestraSuBurbuja)
{
    const QDateTime fin(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc());
    ModeloGrafica m = modeloLineas(elementoLineas(Json::object()), fin, 200, fin);
    const auto nota = [&](qint64 id, int horas) {
        return *NotaGrafica::fromFila(
            {{"id", id},
             {"marca", fin.addSecs(-3600 * horas).toString(Qt::ISODate).toStdString()},
             {"texto", "Limpieza de filtros"},
             {"autor_nombre", "Ana"},
             {"creado_en", fin.toString(Qt::ISODate).toStdString()}});
    };
    m.notas = {nota(1, 20), nota(2, 10)};
    const QSizeF tamano(360, 296);
    const DisposicionGrafica d = PintorGrafica::disponer(m, tamano);
    ASSERT_EQ(d.chinchetas.size(), 2);
    const auto imagen = [&](const ModeloGrafica& modelo) {
        QImage i(360, 296, QImage::Format_ARGB32_Premultiplied);
        i.fill(Qt::white);
        QPainter p(&i);
        PintorGrafica::pintar(p, modelo, d, tamano);
        return i;
    };
    // La burbuja, debajo de la chincheta: solo con su nota bajo el ratón.
    ModeloGrafica encima = m;
    encima.notaEncima = 2;
    const QRectF pin = d.chinchetas[1].first;
    int cambian = 0;
    const QImage a = imagen(m), b = imagen(encima);
    for (int y = static_cast<int>(pin.bottom() + 0.6 * pin.height()); y < static_cast<int>(pin.bottom() + 40);
         ++y)
        if (a.pixel(static_cast<int>(pin.center().x()), y) != b.pixel(static_cast<int>(pin.center().x()), y))
            ++cambian;
    EXPECT_GT(cambian, 5);
    // A medio entrar, una chincheta transparente no se pinta.
    ModeloGrafica entrando = m;
    entrando.animacion.entradaChincheta = {{u"1"_s, 0.0}, {u"2"_s, 1.0}};
    const QImage c = imagen(entrando);
    const QPoint centro1 = d.chinchetas[0].first.center().toPoint(), centro2 = pin.center().toPoint();
    EXPECT_NE(a.pixel(centro1), c.pixel(centro1));
    EXPECT_EQ(a.pixel(centro2), c.pixel(centro2));
}

TEST(AnimacionGrafica, LaVistaPreviaYaSaleEnteraEnSuPrimeraImagen)
{
    ContextoDiagrama contexto;
    GraficaDiagramaNodo previa(elementoLineas(Json{{"forma", "circular"}, {"mostrarLeyenda", true}}));
    previa.fijarRect(QRectF(0, 0, 360, 296));
    pintarEn(previa, contexto, 0);
    EXPECT_EQ(previa.modelo().animacion.anillo, 1.0);
    EXPECT_FALSE(previa.animado(0));
}

namespace PintorGraficaTest {

// Pinta el nodo en el instante del reloj falso (el reloj del proyecto).
void pintarAhora(GraficaDiagramaNodo& nodo, const ContextoDiagrama& contexto, const RelojFalso& reloj)
{
    pintarEn(nodo, contexto, reloj.monotonoMs().count());
}

void tocar(GraficaDiagramaNodo& nodo, QPointF punto, qint64 ms)
{
    nodo.puntero(EventoPuntero::pulsar, punto, ms);
    nodo.puntero(EventoPuntero::soltar, punto, ms);
}

// Un punto del anillo a `grados` (horarios desde las 3) en medio del grosor.
QPointF enAnillo(const DisposicionGrafica& d, double grados)
{
    const double r = (d.hueco + d.radio) / 2 - 2;
    const double a = grados * std::numbers::pi / 180;
    return d.centro + QPointF(std::cos(a), std::sin(a)) * r;
}

Json series(int n)
{
    Json r = Json::array();
    for (int i = 0; i < n; ++i)
        r.push_back({{"fuente", {{"controlUuid", "c"}, {"parametroId", i + 1}}},
                     {"nombre", "Serie " + std::to_string(i + 1)},
                     {"color", 0xFF000000u + static_cast<unsigned>(0x203040 * (i + 1))}});
    return r;
}

} // namespace PintorGraficaTest

TEST(AnimacionGrafica, LaLeyendaDeLineasAnimaLaEleccionYElChipTodasEntraYSale)
{
    RelojFalso reloj;
    ContextoDiagrama contexto;
    const Curva cubica = Curva::salidaCubica();
    for (const bool reducir : {false, true}) {
        SCOPED_TRACE(reducir);
        Movimiento::instancia().forzar(reducir);
        auto nodo =
            nodoVivo(elementoLineas(Json{{"mostrarLeyenda", true}}),
                     [](const ReferenciaParametro& r) { return 5.0 * static_cast<double>(r.parametroId()); });
        const qint64 t0 = reloj.monotonoMs().count();
        nodo->actualizar(contexto, t0);
        pintarAhora(*nodo, contexto, reloj);
        const QPointF segunda = nodo->disposicion().leyenda[1].first.center();
        tocar(*nodo, segunda, t0);

        // Elegida la segunda: su fondo y borde (200 ms, ease-out cubic); la primera pierde el relleno de
        // su punto (200 ms) y se atenúa al 38 % (220 ms); el chip «Todas» entra en 220 ms.
        struct Paso
        {
            qint64 ms;
            double eleccion, relleno, opacidad;
            std::optional<double> chip;
        };
        const QList<Paso> entrada = {
            {0, 0, 1, 1, 0},
            {100, cubica(0.5), 0.5, 1 - 0.62 * 100 / 220, 100.0 / 220},
            {200, 1, 0, 1 - 0.62 * 200 / 220, 200.0 / 220},
            {220, 1, 0, 0.38, std::nullopt},
        };
        for (const auto& p : entrada) {
            SCOPED_TRACE(p.ms);
            reloj.avanzar(std::chrono::milliseconds(p.ms - (reloj.monotonoMs().count() - t0)));
            pintarAhora(*nodo, contexto, reloj);
            const AnimacionGrafica& a = nodo->modelo().animacion;
            const bool fin = reducir || p.ms >= 220;
            EXPECT_NEAR(a.eleccionLeyenda.value(1), reducir ? 1.0 : p.eleccion, 1e-9);
            EXPECT_NEAR(a.rellenoLeyenda.value(0), reducir ? 0.0 : p.relleno, 1e-9);
            EXPECT_NEAR(a.opacidadLeyenda.value(0), reducir ? 0.38 : p.opacidad, 1e-9);
            EXPECT_EQ(a.chipTodas.has_value(), !fin);
            if (a.chipTodas && p.chip)
                EXPECT_NEAR(*a.chipTodas, *p.chip, 1e-9);
            EXPECT_EQ(nodo->disposicion().leyenda.size(), 3);
        }
        EXPECT_EQ(nodo->animado(reloj.monotonoMs().count() + 300), false);

        // «Todas»: todo vuelve y el chip sale encogiéndose, en su sitio hasta que acaba.
        const qint64 t1 = reloj.monotonoMs().count();
        tocar(*nodo, nodo->disposicion().leyenda[2].first.center(), t1);
        EXPECT_TRUE(nodo->modelo().seleccion.isEmpty());
        pintarAhora(*nodo, contexto, reloj);
        reloj.avanzar(std::chrono::milliseconds(110));
        pintarAhora(*nodo, contexto, reloj);
        if (!reducir) {
            ASSERT_TRUE(nodo->modelo().animacion.chipTodas);
            EXPECT_NEAR(*nodo->modelo().animacion.chipTodas, 0.5, 1e-9);
            EXPECT_NEAR(nodo->modelo().animacion.opacidadLeyenda.value(0), 0.38 + 0.62 * 0.5, 1e-9);
        }
        EXPECT_EQ(nodo->disposicion().leyenda.size(), reducir ? 2 : 3);
        reloj.avanzar(std::chrono::milliseconds(110));
        pintarAhora(*nodo, contexto, reloj);
        EXPECT_FALSE(nodo->modelo().animacion.chipTodas);
        EXPECT_EQ(nodo->disposicion().leyenda.size(), 2);
        EXPECT_EQ(nodo->modelo().animacion.opacidadLeyenda.value(0), 1.0);
        EXPECT_EQ(nodo->modelo().animacion.eleccionLeyenda.value(1), 0.0);
    }
    Movimiento::instancia().forzar(std::nullopt);
}

TEST(AnimacionGrafica, LosValoresDePartidaDeUnCambioDeDatosSalenDeLaLineaDibujada)
{
    const QDateTime t(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc());
    const QList<PuntoGrafica> dibujados = {{t, 10}, {t.addSecs(60), 20}, {t.addSecs(120), 0}};
    struct Caso
    {
        const char* nombre;
        QList<PuntoGrafica> nuevos;
        QList<double> esperados;
    };
    const QList<Caso> casos = {
        {"mismos instantes, otros valores", {{t, 11}, {t.addSecs(60), 25}, {t.addSecs(120), 3}}, {10, 20, 0}},
        {"entre dos dibujados, en línea recta", {{t.addSecs(15), 1}, {t.addSecs(90), 1}}, {12.5, 10}},
        {"fuera de lo dibujado, el suyo", {{t.addSecs(-30), 7}, {t.addSecs(150), 8}}, {7, 8}},
        {"solo puntos nuevos al final: nada se mueve",
         {{t, 10}, {t.addSecs(60), 20}, {t.addSecs(120), 0}, {t.addSecs(180), 4}},
         {10, 20, 0, 4}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(PintorGrafica::valoresDesde(c.nuevos, dibujados), c.esperados);
    }
    EXPECT_EQ(PintorGrafica::valoresDesde({{t, 3}}, {}), QList<double>{3});
}

TEST(AnimacionGrafica, UnCambioDeEscalaDeLasLineasDura350MsYLosPuntosAlFinalNoAnimanNada)
{
    RelojFalso reloj;
    ContextoDiagrama contexto;
    double segunda = 20;
    auto nodo = nodoVivo(elementoLineas(Json::object()),
                         [&](const ReferenciaParametro& r) { return r.parametroId() == 1 ? 10.0 : segunda; });
    nodo->actualizar(contexto, reloj.monotonoMs().count());
    pintarAhora(*nodo, contexto, reloj);
    const DisposicionGrafica antes = nodo->disposicion();

    // Un valor fuera de la escala: los límites van de los de antes a los nuevos, en línea recta.
    reloj.avanzar(std::chrono::minutes(2));
    segunda = 60;
    const qint64 t0 = reloj.monotonoMs().count();
    nodo->actualizar(contexto, t0);
    const DisposicionGrafica despues = nodo->disposicion();
    ASSERT_NE(despues.maxY, antes.maxY);
    for (const auto& [ms, f] : {std::pair{0, 0.0}, {175, 0.5}, {350, 1.0}}) {
        SCOPED_TRACE(ms);
        reloj.avanzar(std::chrono::milliseconds(t0 + ms - reloj.monotonoMs().count()));
        pintarAhora(*nodo, contexto, reloj);
        EXPECT_NEAR(nodo->modelo().animacion.cambioDatos, f, 1e-9);
        const ModeloGrafica visto = PintorGrafica::enCurso(nodo->modelo());
        const DisposicionGrafica d = PintorGrafica::disponer(visto, QSizeF(360, 296));
        EXPECT_NEAR(d.minY, antes.minY + (despues.minY - antes.minY) * f, 1e-9);
        EXPECT_NEAR(d.maxY, antes.maxY + (despues.maxY - antes.maxY) * f, 1e-9);
    }
    EXPECT_FALSE(nodo->modelo().animacion.valoresDesde);
    EXPECT_FALSE(nodo->animado(reloj.monotonoMs().count()));

    // Otro punto dentro de la escala: nada se anima (la imagen de las líneas rehace solo su cola).
    reloj.avanzar(std::chrono::minutes(2));
    segunda = 40;
    nodo->actualizar(contexto, reloj.monotonoMs().count());
    ASSERT_EQ(nodo->disposicion().maxY, despues.maxY);
    pintarAhora(*nodo, contexto, reloj);
    EXPECT_EQ(nodo->modelo().animacion.cambioDatos, 1.0);
    EXPECT_FALSE(nodo->modelo().animacion.valoresDesde);
}

TEST(AnimacionGrafica, LasLineasSeFundenConSuEstadoVacioEn300Ms)
{
    RelojFalso reloj;
    ContextoDiagrama contexto;
    for (const bool reducir : {false, true}) {
        SCOPED_TRACE(reducir);
        Movimiento::instancia().forzar(reducir);
        auto nodo = nodoVivo(elementoLineas(Json::object()), [](const ReferenciaParametro&) { return 3.0; });
        // Primero sin datos (aún no tomó los valores vivos); luego con ellos.
        pintarAhora(*nodo, contexto, reloj);
        ASSERT_TRUE(std::all_of(nodo->modelo().visibles.begin(), nodo->modelo().visibles.end(),
                                [](const DatosSerie& s) { return s.puntos.isEmpty(); }));
        const qint64 t0 = reloj.monotonoMs().count();
        nodo->actualizar(contexto, t0);
        for (const auto& [ms, f] : {std::pair{0, 0.0}, {150, 0.5}, {300, 1.0}}) {
            SCOPED_TRACE(ms);
            reloj.avanzar(std::chrono::milliseconds(t0 + ms - reloj.monotonoMs().count()));
            pintarAhora(*nodo, contexto, reloj);
            const AnimacionGrafica& a = nodo->modelo().animacion;
            EXPECT_NEAR(a.fundidoArea, reducir ? 1.0 : f, 1e-9);
            // Lo de antes, el estado vacío, mientras dura.
            EXPECT_EQ(a.areaAnterior != nullptr, !reducir && f < 1);
            if (a.areaAnterior)
                EXPECT_TRUE(a.areaAnterior->visibles.isEmpty() ||
                            a.areaAnterior->visibles[0].puntos.isEmpty());
        }
    }
    Movimiento::instancia().forzar(std::nullopt);
}

TEST(AnimacionGrafica, LasSeccionesDelAnilloVanASuValorNuevoEn450Ms)
{
    RelojFalso reloj;
    ContextoDiagrama contexto;
    double primera = 1;
    auto nodo = nodoVivo(elementoLineas(Json{{"forma", "circular"}, {"medida", "tiempoMarcha"}}),
                         [&](const ReferenciaParametro& r) { return r.parametroId() == 1 ? primera : 1.0; });
    nodo->actualizar(contexto, reloj.monotonoMs().count());
    reloj.avanzar(std::chrono::minutes(10));
    primera = 0;
    nodo->actualizar(contexto, reloj.monotonoMs().count());
    // Primera vez: entra entero, con las secciones ya en su valor.
    pintarAhora(*nodo, contexto, reloj);
    ASSERT_EQ(nodo->modelo().porciones.size(), 2);
    const double desde = nodo->modelo().porciones[1].valor;
    EXPECT_EQ(nodo->modelo().animacion.barridos.value(1), desde);
    EXPECT_NEAR(nodo->modelo().animacion.barridos.value(0), 600.0 / 3600, 1e-9);
    // La segunda sigue en marcha cinco minutos más; la primera, parada, no cambia.
    reloj.avanzar(std::chrono::minutes(5));
    const qint64 t0 = reloj.monotonoMs().count();
    nodo->actualizar(contexto, t0);
    const double hasta = nodo->modelo().porciones[1].valor;
    ASSERT_GT(hasta, desde + 0.05);
    const Curva cubica = Curva::salidaCubica();
    for (const auto& [ms, f] : {std::pair{0, 0.0}, {225, cubica(0.5)}, {450, 1.0}}) {
        SCOPED_TRACE(ms);
        reloj.avanzar(std::chrono::milliseconds(t0 + ms - reloj.monotonoMs().count()));
        pintarAhora(*nodo, contexto, reloj);
        EXPECT_NEAR(nodo->modelo().animacion.barridos.value(1), desde + (hasta - desde) * f, 1e-9);
        EXPECT_NEAR(nodo->modelo().animacion.barridos.value(0), 600.0 / 3600, 1e-9);
    }
    EXPECT_FALSE(nodo->animado(reloj.monotonoMs().count()));
}

TEST(PunteroGrafica, SenalarElAnilloConElRatonYConToquesYElCentroSeFunde)
{
    RelojFalso reloj;
    ContextoDiagrama contexto;
    for (const bool semi : {false, true}) {
        SCOPED_TRACE(semi);
        auto nodo = nodoVivo(elementoLineas(Json{{"forma", "circular"},
                                                 {"medida", "tiempoMarcha"},
                                                 {"semicirculo", semi},
                                                 {"mostrarLeyenda", true}}),
                             [](const ReferenciaParametro&) { return 1.0; });
        nodo->actualizar(contexto, reloj.monotonoMs().count());
        reloj.avanzar(std::chrono::minutes(10));
        nodo->actualizar(contexto, reloj.monotonoMs().count());
        pintarAhora(*nodo, contexto, reloj);
        const DisposicionGrafica d = nodo->disposicion();
        ASSERT_GT(d.radio, 0);
        ASSERT_EQ(d.filasLeyenda.size(), 2);
        // Dos porciones iguales: la primera, la mitad que empieza arriba (o a la izquierda en el medio
        // anillo).
        const double a0 = semi ? 225 : 0, a1 = semi ? 315 : 180;
        enum class Accion
        {
            mover,
            tocar,
            salir
        };
        struct Paso
        {
            const char* nombre;
            Accion accion;
            QPointF punto;
            int senalada;
        };
        const QPointF fuera(2, 2);
        const QList<Paso> pasos = {
            {"encima de la primera", Accion::mover, enAnillo(d, a0), 0},
            {"el hueco la deja", Accion::mover, d.centro + QPointF(0, semi ? -2 : 0), 0},
            {"encima de la segunda", Accion::mover, enAnillo(d, a1), 1},
            {"la mitad transparente o el vacío la dejan", Accion::mover, enAnillo(d, 90), 1},
            {"un toque en el vacío la quita", Accion::tocar, fuera, -1},
            {"un toque en la primera", Accion::tocar, enAnillo(d, a0), 0},
            {"la fila de la segunda", Accion::mover, d.filasLeyenda[1].first.center(), 1},
            {"un toque en la fila señalada la quita", Accion::tocar, d.filasLeyenda[1].first.center(), -1},
            {"otra vez encima", Accion::mover, enAnillo(d, a1), 1},
            {"salir la quita", Accion::salir, QPointF(), -1},
        };
        for (const auto& p : pasos) {
            SCOPED_TRACE(p.nombre);
            const qint64 ms = reloj.monotonoMs().count();
            const int antes = nodo->modelo().senalada;
            if (p.accion == Accion::mover)
                nodo->puntero(EventoPuntero::mover, p.punto, ms);
            else if (p.accion == Accion::tocar)
                tocar(*nodo, p.punto, ms);
            else
                nodo->puntero(EventoPuntero::salir, p.punto, ms);
            EXPECT_EQ(nodo->modelo().senalada, p.senalada);
            pintarAhora(*nodo, contexto, reloj);
            // El centro se funde en 220 ms desde el de antes cuando cambia.
            if (antes != p.senalada) {
                EXPECT_EQ(nodo->modelo().animacion.fundidoCentro, 0.0);
                EXPECT_EQ(nodo->modelo().animacion.centroAnterior, antes);
                reloj.avanzar(std::chrono::milliseconds(110));
                pintarAhora(*nodo, contexto, reloj);
                EXPECT_NEAR(nodo->modelo().animacion.fundidoCentro, 0.5, 1e-9);
                reloj.avanzar(std::chrono::milliseconds(110));
                pintarAhora(*nodo, contexto, reloj);
                EXPECT_EQ(nodo->modelo().animacion.fundidoCentro, 1.0);
                EXPECT_FALSE(nodo->modelo().animacion.centroAnterior);
            }
            reloj.avanzar(std::chrono::milliseconds(500));
        }
    }
}

TEST(PunteroGrafica, LaLeyendaLargaDelAnilloBajaConLaRuedaSoloEnElVisor)
{
    RelojFalso reloj;
    ContextoDiagrama contexto;
    const auto anillo =
        elementoLineas(Json{{"forma", "circular"}, {"mostrarLeyenda", true}, {"series", series(12)}});
    auto nodo = nodoVivo(anillo, [](const ReferenciaParametro&) { return 1.0; });
    nodo->actualizar(contexto, reloj.monotonoMs().count());
    pintarAhora(*nodo, contexto, reloj);
    const DisposicionGrafica d = nodo->disposicion();
    ASSERT_EQ(d.filasLeyenda.size(), 12);
    ASSERT_GT(d.desplazamientoMaximo, 0);
    EXPECT_EQ(d.filasLeyenda[0].first.top(), d.cajaLeyenda.top());

    struct Caso
    {
        QPointF punto;
        double dy;
        bool toma;
        double desplazamiento;
    };
    const QPointF leyenda = d.cajaLeyenda.center();
    const QList<Caso> casos = {
        {leyenda, 60, true, 60},
        {leyenda, -100, true, 0},
        {leyenda, 1e6, true, d.desplazamientoMaximo},
        {d.centro, -50, false, d.desplazamientoMaximo},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(nodo->rueda(c.punto, c.dy, reloj.monotonoMs().count()), c.toma);
        EXPECT_DOUBLE_EQ(nodo->disposicion().desplazamientoLeyenda, c.desplazamiento);
    }
    // Abajo del todo, la última fila acaba en el borde de la caja y el puntero señala lo que se ve.
    const auto abajo = nodo->disposicion();
    EXPECT_NEAR(abajo.filasLeyenda.last().first.bottom() + 0.2 * 22, abajo.cajaLeyenda.bottom(), 1e-6);
    nodo->puntero(EventoPuntero::mover, abajo.filasLeyenda.last().first.center(), reloj.monotonoMs().count());
    EXPECT_EQ(nodo->modelo().senalada, 11);
    nodo->puntero(EventoPuntero::mover, abajo.filasLeyenda[0].first.center(), reloj.monotonoMs().count());
    EXPECT_EQ(nodo->modelo().senalada, 11);

    GraficaDiagramaNodo previa(anillo);
    previa.fijarRect(QRectF(0, 0, 360, 296));
    EXPECT_FALSE(previa.rueda(leyenda, 60, 0));
}

TEST(AnimacionGrafica, LosChipsDeRangoCambianDeColorEn220MsYEncogenAlPulsarlos)
{
    RelojFalso reloj;
    ContextoDiagrama contexto;
    auto nodo = nodoVivo(elementoLineas(Json{{"filtrosTiempo", true}, {"rango", "unDia"}}),
                         [](const ReferenciaParametro&) { return 1.0; });
    nodo->actualizar(contexto, reloj.monotonoMs().count());
    pintarAhora(*nodo, contexto, reloj);
    const auto chips = nodo->disposicion().chips;
    ASSERT_EQ(chips.size(), 6);
    ASSERT_EQ(chips[3].second, RangoGraficaDiagrama::unDia);
    const QPointF hora = chips[0].first.center();
    const Curva salida = Curva::salida();
    struct Paso
    {
        const char* nombre;
        std::function<void(qint64)> accion;
        QList<std::tuple<qint64, int, double, double, double>> valores; // ms, chip, elegido, encima, escala
    };
    const QList<Paso> pasos = {
        {"el ratón encima de «1 hora»",
         [&](qint64 ms) { nodo->puntero(EventoPuntero::mover, hora, ms); },
         {{0, 0, 0, 0, 1}, {110, 0, 0, 0.5, 1}, {220, 0, 0, 1, 1}}},
        {"pulsado",
         [&](qint64 ms) { nodo->puntero(EventoPuntero::pulsar, hora, ms); },
         {{0, 0, 0, 1, 1}, {60, 0, 0, 1, 1 - 0.06 * salida(0.5)}, {120, 0, 0, 1, 0.94}}},
        {"soltado: elige el rango",
         [&](qint64 ms) { nodo->puntero(EventoPuntero::soltar, hora, ms); },
         {{0, 0, 0, 1, 0.94},
          {0, 3, 1, 0, 1},
          {110, 0, 0.5, 1, 0.94 + 0.06 * salida(110.0 / 120)},
          {110, 3, 0.5, 0, 1},
          {220, 0, 1, 1, 1},
          {220, 3, 0, 0, 1}}},
        {"el ratón sale",
         [&](qint64 ms) { nodo->puntero(EventoPuntero::salir, QPointF(), ms); },
         {{0, 0, 1, 1, 1}, {220, 0, 1, 0, 1}}},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.nombre);
        const qint64 t0 = reloj.monotonoMs().count();
        p.accion(t0);
        for (const auto& [ms, chip, elegido, encima, escala] : p.valores) {
            SCOPED_TRACE(ms);
            reloj.avanzar(std::chrono::milliseconds(t0 + ms - reloj.monotonoMs().count()));
            pintarAhora(*nodo, contexto, reloj);
            const AnimacionGrafica& a = nodo->modelo().animacion;
            EXPECT_NEAR(a.eleccionChip.value(chip), elegido, 1e-9);
            EXPECT_NEAR(a.encimaChip.value(chip), encima, 1e-9);
            EXPECT_NEAR(a.escalaChip.value(chip), escala, 1e-9);
        }
        reloj.avanzar(std::chrono::milliseconds(500));
    }
    EXPECT_EQ(nodo->modelo().rango, RangoGraficaDiagrama::unaHora);
}

TEST(AnimacionGrafica, LaFechaDelTiradorSubeEn200MsDesdeDebajo)
{
    RelojFalso reloj;
    ContextoDiagrama contexto;
    const Curva atras = Curva::salidaAtras();
    for (const bool reducir : {false, true}) {
        SCOPED_TRACE(reducir);
        Movimiento::instancia().forzar(reducir);
        auto nodo = nodoVivo(elementoLineas(Json{{"barraTiempo", true}}),
                             [](const ReferenciaParametro&) { return 1.0; });
        nodo->actualizar(contexto, reloj.monotonoMs().count());
        pintarAhora(*nodo, contexto, reloj);
        const QRectF barra = nodo->disposicion().barra;
        const qint64 t1 = reloj.monotonoMs().count() + 1000;
        nodo->puntero(EventoPuntero::mover, QPointF(barra.left() + 1, barra.center().y()), t1);
        for (const auto& [ms, subida, opacidad] : {std::tuple{0, 0.0, 0.0},
                                                   {100, atras(0.5), 100.0 / 160},
                                                   {160, atras(0.8), 1.0},
                                                   {200, 1.0, 1.0}}) {
            SCOPED_TRACE(ms);
            reloj.avanzar(std::chrono::milliseconds(t1 + ms - reloj.monotonoMs().count()));
            pintarAhora(*nodo, contexto, reloj);
            EXPECT_NEAR(*nodo->modelo().animacion.subidaInicio, reducir ? 1.0 : subida, 1e-9);
            EXPECT_NEAR(*nodo->modelo().animacion.etiquetaInicio, reducir ? 1.0 : opacidad, 1e-9);
            EXPECT_EQ(*nodo->modelo().animacion.subidaFin, 0.0);
        }
    }
    Movimiento::instancia().forzar(std::nullopt);
}

TEST(AnimacionGrafica, ElIndicadorDeCargaCreceSeEncogeYGira)
{
    using IndicadorCircular::arcoEn;
    const double T = IndicadorCircular::periodoMs;
    // En la primera mitad del ciclo crece hasta tres cuartos de vuelta; en la segunda se encoge.
    EXPECT_NEAR(arcoEn(0).barrido, 10, 1e-9);
    EXPECT_GT(arcoEn(T / 4).barrido, 100);
    EXPECT_NEAR(arcoEn(T / 2).barrido, 270, 1e-6);
    EXPECT_LT(arcoEn(0.9 * T).barrido, arcoEn(0.6 * T).barrido);
    EXPECT_NEAR(arcoEn(T - 0.01).barrido, 10, 1e-3);
    // Sin saltos: el arco (inicio y fin) sigue donde estaba al pasar de un ciclo al siguiente.
    const auto fin = [](IndicadorCircular::Arco a) { return std::fmod(a.inicio + a.barrido, 360); };
    for (const double t : {T, 2 * T, 7 * T}) {
        SCOPED_TRACE(t);
        const auto antes = arcoEn(t - 0.01), despues = arcoEn(t + 0.01);
        EXPECT_NEAR(std::remainder(antes.inicio - despues.inicio, 360), 0, 0.5);
        EXPECT_NEAR(std::remainder(fin(antes) - fin(despues), 360), 0, 0.5);
    }
    // El conjunto gira: el inicio de un ciclo no es el del anterior.
    EXPECT_GT(std::abs(std::remainder(arcoEn(T).inicio - arcoEn(0).inicio, 360)), 45);
}

TEST(AnimacionGrafica, LaGraficaPintaElIndicadorDeCargaDeSuInstante)
{
    ModeloGrafica m;
    m.grafica = elementoLineas(Json::object());
    m.vista = ModeloGrafica::Vista::vacia;
    const auto imagen = [&](std::optional<double> ms) {
        m.animacion.tiempoCarga = ms;
        QImage i(200, 200, QImage::Format_ARGB32_Premultiplied);
        i.fill(Qt::white);
        QPainter p(&i);
        PintorGrafica::pintar(p, m, PintorGrafica::disponer(m, QSizeF(200, 200)), QSizeF(200, 200));
        return i;
    };
    const double r = 1.6 * 22 / 2 - 22.0 / 14;
    const auto en = [&](double grados) {
        const double a = grados * std::numbers::pi / 180;
        return (QPointF(100, 100) + QPointF(std::cos(a), std::sin(a)) * r).toPoint();
    };
    const QRgb blancoPuro = qRgb(255, 255, 255);
    // Quieto: tres cuartos de vuelta desde arriba, libre el cuarto de arriba a la izquierda.
    const QImage quieto = imagen(std::nullopt);
    EXPECT_EQ(quieto.pixel(en(-135)), blancoPuro);
    EXPECT_NE(quieto.pixel(en(-45)), blancoPuro);
    EXPECT_NE(quieto.pixel(en(135)), blancoPuro);
    // En marcha: tinta a mitad del arco del instante y nada en el lado opuesto a ella.
    for (const double ms : {IndicadorCircular::periodoMs / 4, IndicadorCircular::periodoMs * 0.75, 5000.0}) {
        SCOPED_TRACE(ms);
        const auto arco = IndicadorCircular::arcoEn(ms);
        const QImage i = imagen(ms);
        const double medio = arco.inicio + arco.barrido / 2;
        EXPECT_NE(i.pixel(en(medio)), blancoPuro);
        EXPECT_EQ(i.pixel(en(medio + 180)), blancoPuro);
        EXPECT_NE(i, quieto);
    }
}

TEST(ChinchetasGrafica, LaBurbujaDeLaNotaCuelgaBajoLaChinchetaAunqueHayaLeyendaEncima)
{
    const QDateTime fin(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc());
    for (const bool leyenda : {false, true}) {
        SCOPED_TRACE(leyenda);
        ModeloGrafica m = modeloLineas(
            elementoLineas(Json{{"mostrarLeyenda", leyenda}, {"filtrosTiempo", leyenda}}), fin, 200, fin);
        m.rangosOfrecidos = CalculosGrafica::todosLosRangos();
        m.conChips = leyenda;
        m.notas = {
            *NotaGrafica::fromFila({{"id", 1},
                                    {"marca", fin.addSecs(-3600 * 12).toString(Qt::ISODate).toStdString()},
                                    {"texto", "Visita del técnico"},
                                    {"autor_nombre", "Ana"},
                                    {"creado_en", fin.toString(Qt::ISODate).toStdString()}})};
        const QSizeF tamano(360, 296);
        const DisposicionGrafica d = PintorGrafica::disponer(m, tamano);
        ASSERT_EQ(d.chinchetas.size(), 1);
        ASSERT_EQ(d.graficaLineas.top() > 0, leyenda);
        const auto imagen = [&](std::optional<qint64> encima) {
            ModeloGrafica mm = m;
            mm.notaEncima = encima;
            QImage i(360, 296, QImage::Format_ARGB32_Premultiplied);
            i.fill(Qt::white);
            QPainter p(&i);
            PintorGrafica::pintar(p, mm, d, tamano);
            return i;
        };
        // La chincheta sigue a la vista y la burbuja ocupa lo de debajo.
        const QImage sin = imagen(std::nullopt), con = imagen(1);
        const QRectF pin = d.chinchetas[0].first;
        const QPoint centro = pin.center().toPoint();
        EXPECT_EQ(sin.pixel(centro), con.pixel(centro));
        int cambian = 0;
        for (int y = static_cast<int>(pin.bottom() + 0.6 * pin.height());
             y < static_cast<int>(pin.bottom() + 40); ++y)
            if (sin.pixel(centro.x(), y) != con.pixel(centro.x(), y))
                ++cambian;
        EXPECT_GT(cambian, 5);
    }
}

TEST(ChinchetasGrafica, EnElVisorLasChinchetasSePintanAparteYPuedenSalirseDeLaCaja)
{
    const QDateTime fin(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc());
    const auto nota = [&](qint64 id, std::optional<QString> porcion, int horas) {
        Json f = {{"id", id},
                  {"marca", fin.addSecs(-3600 * horas).toString(Qt::ISODate).toStdString()},
                  {"texto", "Cambio de consigna"},
                  {"autor_nombre", "Ana"},
                  {"creado_en", fin.toString(Qt::ISODate).toStdString()}};
        if (porcion)
            f["porcion"] = porcion->toStdString();
        return *NotaGrafica::fromFila(f);
    };
    // Un anillo que llena el alto, con una nota en la porción de arriba; unas líneas con una nota.
    ModeloGrafica anillo;
    anillo.grafica = elementoLineas(Json{{"forma", "circular"}});
    anillo.vista = ModeloGrafica::Vista::circular;
    anillo.porciones = {{u"a"_s, u"Bomba"_s, 0xFFBE2918, 1, std::nullopt},
                        {u"b"_s, u"Ventilador"_s, 0xFF1565C0, 0.02, std::nullopt}};
    anillo.notas = {nota(1, u"b"_s, 1)};
    ModeloGrafica lineas = modeloLineas(elementoLineas(Json::object()), fin, 200, fin);
    lineas.notas = {nota(2, std::nullopt, 12)};
    lineas.notaEncima = 2;
    const QSizeF tamano(360, 296);
    const double margen = 40;
    for (const auto& caso : {std::pair{"anillo", anillo}, {"líneas", lineas}}) {
        SCOPED_TRACE(caso.first);
        const auto& m = caso.second;
        const DisposicionGrafica d = PintorGrafica::disponer(m, tamano);
        const auto imagen = [&](std::initializer_list<CapasGrafica> capas) {
            QImage i(static_cast<int>(tamano.width() + 2 * margen),
                     static_cast<int>(tamano.height() + 2 * margen), QImage::Format_ARGB32_Premultiplied);
            i.fill(Qt::transparent);
            QPainter p(&i);
            p.translate(margen, margen);
            for (const auto c : capas)
                PintorGrafica::pintar(p, m, d, tamano, nullptr, c);
            return i;
        };
        const QImage todo = imagen({CapasGrafica::todo}), caja = imagen({CapasGrafica::caja}),
                     encima = imagen({CapasGrafica::encima}),
                     juntas = imagen({CapasGrafica::caja, CapasGrafica::encima});
        // Las dos capas juntas son la gráfica entera.
        EXPECT_LE(diferentes(juntas, todo, 8), juntas.width() * juntas.height() / 2000);
        // La chincheta solo está en la de encima.
        const QRectF pin =
            m.vista == ModeloGrafica::Vista::circular ? d.chinchetasPorcion[0].first : d.chinchetas[0].first;
        // Su mitad de arriba, fuera del anillo y de la línea discontinua.
        const QPoint arriba = (pin.center() + QPointF(margen, margen - 0.3 * pin.height())).toPoint();
        EXPECT_EQ(qAlpha(caja.pixel(arriba)), 0);
        EXPECT_GT(qAlpha(encima.pixel(arriba)), 200);
        // Nada de la caja sale de ella; lo de encima, sí (la chincheta del anillo pasa del borde de arriba).
        int fueraCaja = 0, fueraEncima = 0;
        for (int y = 0; y < static_cast<int>(margen); ++y)
            for (int x = 0; x < caja.width(); ++x) {
                fueraCaja += qAlpha(caja.pixel(x, y)) > 0;
                fueraEncima += qAlpha(encima.pixel(x, y)) > 0;
            }
        EXPECT_EQ(fueraCaja, 0);
        if (m.vista == ModeloGrafica::Vista::circular) {
            EXPECT_LT(pin.top(), 0);
            EXPECT_GT(fueraEncima, 0);
        }
    }
}

namespace PintorGraficaTest {

GraficaDiagramaNodo* buscarGrafica(NodoDiagrama& n)
{
    if (auto* g = dynamic_cast<GraficaDiagramaNodo*>(&n))
        return g;
    for (const auto& h : n.hijos())
        if (auto* g = buscarGrafica(*h))
            return g;
    return nullptr;
}

} // namespace PintorGraficaTest

TEST(PunteroGrafica, EnLaEscenaDelVisorLaBurbujaDeLaLecturaSePintaEncimaDeLaCaja)
{
    RelojFalso reloj;
    const auto g = elementoLineas(Json{{"notas", true}});
    const Json doc = {{"version", 1},
                      {"pantallas", Json::array({{{"id", "p"},
                                                  {"nombre", "P"},
                                                  {"ancho", 500},
                                                  {"alto", 400},
                                                  {"elementos", Json::array({g->aJson()})}}})}};
    const Diagrama diagrama = Diagrama::desdeJson(doc);
    ContextoDiagrama contexto;
    contexto.interactivo = true;
    contexto.datosVivos = true;
    contexto.construirGrafica = [](const ElementoDiagrama& e) -> std::unique_ptr<NodoDiagrama> {
        auto grafica = std::dynamic_pointer_cast<const ElementoGrafica>(e.conMarco(e.marco()));
        GraficaDiagramaViva::Entradas entradas;
        entradas.elemento = grafica;
        entradas.valor = [](const ReferenciaParametro& r) {
            return 10.0 * static_cast<double>(r.parametroId());
        };
        return std::make_unique<GraficaDiagramaNodo>(
            grafica, std::make_unique<GraficaDiagramaViva>(std::move(entradas)), true);
    };
    EscenaDiagrama escena(diagrama.pantallas().first(), contexto);
    escena.fijarVista(QSize(500, 400), QTransform());
    NodoDiagrama* elemento = escena.nodo(u"g1"_s);
    ASSERT_TRUE(elemento);
    GraficaDiagramaNodo* nodo = buscarGrafica(*elemento);
    ASSERT_TRUE(nodo);
    EXPECT_FALSE(nodo->areaFueraDeCaja(nodo->tamano()).isEmpty());
    const auto pintada = [&](qint64 ms) {
        QImage i(500, 400, QImage::Format_ARGB32_Premultiplied);
        i.fill(Qt::white);
        QPainter p(&i);
        escena.avanzar(ms);
        escena.pintarCompleto(p, ms);
        return i;
    };
    qint64 t = reloj.monotonoMs().count();
    nodo->actualizar(contexto, t);
    const QImage antes = pintada(t);
    // El puntero junto al último punto: la burbuja de la lectura aparece sobre él.
    const DisposicionGrafica d = nodo->disposicion();
    nodo->puntero(EventoPuntero::mover, QPointF(d.trazado.right() - 5, d.trazado.center().y()), t);
    ASSERT_FALSE(nodo->modelo().lectura.isEmpty());
    pintada(t);
    t += 400;
    const QImage despues = pintada(t);
    EXPECT_GT(diferentes(antes, despues, 40), 300);
}

TEST(AnilloGrafica, LaInsigniaDeComparacionDaDeAyudaElValorDelPeriodoAnterior)
{
    const QSizeF tamano(360, 296);
    struct Caso
    {
        const char* medida;
        double anteriorA, anteriorB;
        QString fila0, fila1, centro;
    };
    for (const auto& caso : {Caso{"arranques", 12, 3, u"Periodo anterior: 12"_s, u"Periodo anterior: 3"_s,
                                  u"Periodo anterior: 15"_s},
                             Caso{"tiempoMarcha", 0.25, 0.5, u"Periodo anterior: 15 min"_s,
                                  u"Periodo anterior: 30 min"_s, u"Periodo anterior: 45 min"_s}}) {
        SCOPED_TRACE(caso.medida);
        ModeloGrafica m;
        m.grafica =
            elementoLineas(Json{{"forma", "circular"}, {"compararAnterior", true}, {"medida", caso.medida}});
        m.vista = ModeloGrafica::Vista::circular;
        m.porciones = {{u"a"_s, u"Bomba"_s, 0xFFBE2918, 10, caso.anteriorA},
                       {u"b"_s, u"Ventilador"_s, 0xFF1565C0, 4, caso.anteriorB}};
        const DisposicionGrafica d = PintorGrafica::disponer(m, tamano);
        ASSERT_EQ(d.filasLeyenda.size(), 2);
        // Donde se pinta la diferencia de cada fila: tinta que no está sin comparación.
        ModeloGrafica sin = m;
        for (auto& p : sin.porciones)
            p.anterior.reset();
        const auto imagen = [&](const ModeloGrafica& mm) {
            QImage i(360, 296, QImage::Format_ARGB32_Premultiplied);
            i.fill(Qt::white);
            QPainter p(&i);
            PintorGrafica::pintar(p, mm, d, tamano);
            return i;
        };
        const QImage con = imagen(m), sinComparar = imagen(sin);
        for (const auto& [r, i] : d.filasLeyenda) {
            SCOPED_TRACE(i);
            // Lo que cambia en la fila al comparar es la insignia; ahí, su ayuda.
            QRect cambia;
            for (int y = static_cast<int>(r.top()); y < static_cast<int>(r.bottom()); ++y)
                for (int x = static_cast<int>(r.left()); x < static_cast<int>(r.right()); ++x)
                    if (con.pixel(x, y) != sinComparar.pixel(x, y))
                        cambia |= QRect(x, y, 1, 1);
            ASSERT_FALSE(cambia.isEmpty());
            const QString esperada = i == 0 ? caso.fila0 : caso.fila1;
            EXPECT_EQ(PintorGrafica::ayudaEn(m, d, QRectF(cambia).center()), esperada);
            EXPECT_EQ(PintorGrafica::ayudaEn(sin, d, QRectF(cambia).center()), QString());
            // El nombre de la porción, a la izquierda de la fila, no tiene ayuda.
            EXPECT_EQ(PintorGrafica::ayudaEn(m, d, QPointF(r.left() + 0.3 * r.width(), r.center().y())),
                      QString());
        }
        // La del centro, su última línea: el total anterior. El valor, arriba, no tiene ayuda.
        QRect centro;
        const QRectF hueco(d.centro - QPointF(d.hueco, d.hueco), QSizeF(2 * d.hueco, 2 * d.hueco));
        for (int y = static_cast<int>(hueco.top()); y < static_cast<int>(hueco.bottom()); ++y)
            for (int x = static_cast<int>(hueco.left()); x < static_cast<int>(hueco.right()); ++x)
                if (con.pixel(x, y) != sinComparar.pixel(x, y))
                    centro |= QRect(x, y, 1, 1);
        ASSERT_FALSE(centro.isEmpty());
        EXPECT_EQ(PintorGrafica::ayudaEn(m, d, QPointF(QRectF(centro).center().x(), centro.bottom() - 3)),
                  caso.centro);
        EXPECT_EQ(PintorGrafica::ayudaEn(m, d, QPointF(QRectF(centro).center().x(), centro.top() + 3)),
                  QString());
    }
}

namespace PintorGraficaTest {

// Franjas verticales negras y blancas de 4 px: lo de detrás de una burbuja de cristal.
QImage franjas(QSize tamano, bool desplazadas = false)
{
    QImage i(tamano, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            i.setPixel(x, y, ((x / 4 + (desplazadas ? 1 : 0)) % 2) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return i;
}

} // namespace PintorGraficaTest

TEST(PunteroGrafica, LaBurbujaDeLaLecturaEsDeCristalSobreLaCapaDeFondoYGuardaSuDesenfoque)
{
    auto nodo = nodoVivo(elementoLineas(Json::object()), [](const ReferenciaParametro& r) {
        return 10.0 * static_cast<double>(r.parametroId());
    });
    ContextoDiagrama contexto;
    nodo->actualizar(contexto, 0);
    const DisposicionGrafica d = nodo->disposicion();
    const QPointF sobre(d.trazado.right() - 5, d.trazado.center().y());
    nodo->puntero(EventoPuntero::mover, sobre, 0);
    ASSERT_FALSE(nodo->modelo().lectura.isEmpty());
    const QImage fondo = franjas(QSize(360, 296));
    // Lo de fuera de la caja sobre `base`, como en el visor (antes, la caja); `capa`: la capa de fondo.
    const auto pintar = [&](const QImage* capa, const QImage& base, qint64 ms, QPointF desplazamiento = {}) {
        QImage i = base.copy();
        QPainter p(&i);
        p.translate(desplazamiento);
        ContextoPintura c;
        c.diagrama = &contexto;
        c.tiempoMs = ms;
        c.capaFondo = capa;
        QImage caja(360, 296, QImage::Format_ARGB32_Premultiplied);
        QPainter pc(&caja);
        nodo->pintar(pc, c);
        nodo->pintarFueraDeCaja(p, c);
        return i;
    };
    QImage negro(360, 296, QImage::Format_ARGB32_Premultiplied);
    negro.fill(Qt::black);
    pintar(&fondo, fondo, 0);
    // El cuerpo de la burbuja: lo claro sobre negro sin nada detrás (no el texto ni la sombra).
    const QImage cuerpoSolo = pintar(nullptr, negro, 400), conCristal = pintar(&fondo, fondo, 400);
    int cuerpo = 0, velados = 0, saltos = 0;
    for (int y = 0; y < 296; ++y)
        for (int x = 0; x + 4 < 360; ++x) {
            if (qGray(cuerpoSolo.pixel(x, y)) < 200 || qGray(cuerpoSolo.pixel(x + 4, y)) < 200)
                continue;
            ++cuerpo;
            const int p = qGray(conCristal.pixel(x, y)), q = qGray(conCristal.pixel(x + 4, y));
            // Sobre una franja blanca se ve algo de la negra de al lado (desenfocada)...
            if (qGray(fondo.pixel(x, y)) == 255)
                velados += p < 248;
            // ...y de una franja a la siguiente apenas cambia.
            saltos += std::abs(p - q) > 20;
        }
    ASSERT_GT(cuerpo, 300);
    EXPECT_GT(velados, cuerpo * 4 / 10);
    EXPECT_LT(saltos, cuerpo / 10);
    // Quieta, con la misma capa, el desenfoque no se rehace; otra capa u otro sitio de la burbuja, sí.
    const int hechos = nodo->cristal().hechos();
    pintar(&fondo, fondo, 500);
    pintar(&fondo, fondo, 600);
    EXPECT_EQ(nodo->cristal().hechos(), hechos);
    const QImage otro = franjas(QSize(360, 296), true);
    pintar(&otro, otro, 700);
    EXPECT_EQ(nodo->cristal().hechos(), hechos + 1);
    // La gráfica en otro sitio de la escena: la burbuja tapa otro trozo.
    pintar(&otro, otro, 800, QPointF(-7, 3));
    EXPECT_EQ(nodo->cristal().hechos(), hechos + 2);
    pintar(&otro, otro, 900, QPointF(-7, 3));
    EXPECT_EQ(nodo->cristal().hechos(), hechos + 2);
}
