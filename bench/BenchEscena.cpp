// La escena del diagrama sobre la pantalla de muestra (1920 × 1080: 200 tarjetas, 150 iconos, 60
// tuberías, 300 etiquetas de valor y 2 gráficas), 120 fotogramas con los valores cambiando cada 10,
// en tres pasadas, frente a:
//   (a) el suelo: un relleno y un drawImage opaco de la vista entera por fotograma;
//   (b) un pintor ingenuo de la misma escena: trazos directos, guiones con QPen, drawText y bordes
//       translúcidos de 1 px en cada fotograma;
//   (c) la escena, con su política de fotogramas, y forzada a repintar todo desde sus cachés.
// Además, la escena con los 150 iconos vivos y animados (cada integrado con una animación por capa:
// girar, latir, parpadear, fluir u oscilar, por turno), el primer fotograma tras acercar (con las cachés
// viejas escaladas) y rehacerlas sin límite. Cada pasada da la mediana, el p99 y el máximo de sus 120
// fotogramas, en ms, y lo que ocupan al final los fotogramas de iconos compartidos (KB). Y la escena con sus
// 2 gráficas vivas: histórico de un día (1440 puntos por serie) desde la caché de precarga y un punto vivo
// nuevo en cada cambio de valores, que la rehace. Y la misma pantalla con contenedores vivos: un anillo de 8
// huecos que gira solo y un contenedor de tres hojas que desliza a la siguiente cada 30 fotogramas (los
// fotogramas del giro y del deslizamiento). Y la referencia de las 200 tarjetas: la misma escena con cada
// tarjeta cambiada por una imagen fija de ella en reposo (mismo rectángulo), con su política y todo desde
// cachés; y una tarjeta con el puntero encima. Y las 200 tarjetas con un icono animado en su insignia (la
// bomba en marcha) frente a la misma referencia de imágenes fijas (sin el icono) con el icono vivo encima
// de cada una, como se pinta un icono vivo en la escena.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_escena

#include "MuestraDiagrama.h"
#include "RelojFalso.h"

#include "Diagrama/Contenedores/AmbitoContenedores.h"
#include "Diagrama/Contenedores/ControladorHojas.h"

#include "Diagrama/Documento/ElementoIcono.h"
#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Escena/ElementoDiagramaWidget.h"
#include "Diagrama/Escena/EscenaDiagrama.h"
#include "Diagrama/Escena/IconoAsignadoWidget.h"
#include "Diagrama/Escena/PintorIcono.h"
#include "Diagrama/Escena/TarjetaDiagrama.h"
#include "Diagrama/Escena/ValoresElemento.h"
#include "Diagrama/Graficas/GraficaDiagramaNodo.h"
#include "Diagrama/Iconos/CacheFotogramasIcono.h"
#include "Diagrama/Iconos/RegistroIconos.h"
#include "Diagrama/Iconos/VarianteAsignada.h"
#include "Diagrama/Tuberias/GeometriaTuberia.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Vivo/Elementos/VistasTipos.h"
#include "Vivo/GraficasVivas/GraficaDiagramaViva.h"
#include "Vivo/Valores/DiagramaPrecarga.h"
#include "Vivo/Valores/PrecargaDiagrama.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace BenchEscena {

constexpr int fotogramas = 120;
constexpr int cadaCuantos = 10;
constexpr qint64 intervaloMs = 16;
const QSize vista(1920, 1080);

struct Muestra
{
    ValoresMuestra valores;
    Diagrama documento = MuestraDiagrama::documento();
    ContextoDiagrama contexto = MuestraDiagrama::contexto(valores);
    QImage lienzo{vista, QImage::Format_ARGB32_Premultiplied};

    // Sin los fotogramas de iconos de otra pasada: cada una empieza en frío.
    Muestra()
    {
        MuestraDiagrama::fijarValores(valores, 0);
        CacheFotogramasIcono::compartida().vaciar();
    }
    const PantallaDiagrama& pantalla() const { return *documento.pantallaInicial(); }
};

// Pasa `fotograma(i, cambian)` 120 veces y pone en el estado la mediana, el p99 y el máximo.
void medir(benchmark::State& estado, Muestra& m, const std::function<void(int, bool)>& fotograma,
           bool conCambios = true)
{
    for (auto _ : estado) {
        std::vector<double> ms;
        ms.reserve(fotogramas);
        for (int i = 0; i < fotogramas; ++i) {
            const bool cambian = conCambios && i > 0 && i % cadaCuantos == 0;
            if (cambian)
                MuestraDiagrama::fijarValores(m.valores, i / cadaCuantos);
            const auto t0 = std::chrono::steady_clock::now();
            fotograma(i, cambian);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        benchmark::DoNotOptimize(m.lienzo.constBits());
        std::sort(ms.begin(), ms.end());
        estado.counters["mediana_ms"] = ms[ms.size() / 2];
        estado.counters["p99_ms"] = ms[static_cast<std::size_t>(0.99 * static_cast<double>(ms.size() - 1))];
        estado.counters["max_ms"] = ms.back();
        estado.counters["fotogramas_icono_kb"] =
            static_cast<double>(CacheFotogramasIcono::compartida().bytes()) / 1024.0;
    }
}

// El pintor ingenuo: todo de nuevo en cada fotograma, con los trazos, guiones y textos directos.
void pintarIngenuo(QPainter& p, const PantallaDiagrama& pantalla, const ContextoDiagrama& c, qint64 ahoraMs)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(pantalla.rect(), QColor::fromRgba(pantalla.fondo().color()));
    const QPen bordeTranslucido(QColor(0, 0, 0, 40), 1);
    const QFont fuente(QStringLiteral("Roboto"), 10);
    for (const auto& e : pantalla.elementos()) {
        const QRectF r = e->marco().rect();
        switch (e->clase()) {
        case TipoElemento::tuberia: {
            const auto& t = static_cast<const ElementoTuberia&>(*e);
            const GeometriaTuberia& g = GeometriaTuberia::de(t);
            p.save();
            p.translate(r.topLeft());
            p.setBrush(Qt::NoBrush);
            p.setPen(
                QPen(QColor::fromRgba(t.color()), t.grosor(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(g.camino);
            QPen flujo(QColor::fromRgba(t.colorFluido()), t.grosor() * 0.45, Qt::CustomDashLine, Qt::FlatCap);
            flujo.setDashPattern({2, 2});
            flujo.setDashOffset(-static_cast<double>(ahoraMs) * t.velocidad() / 1000.0 / flujo.widthF());
            p.setPen(flujo);
            p.drawPath(g.camino);
            p.restore();
            break;
        }
        case TipoElemento::icono:
            pintarIconoQuieto(p, static_cast<const ElementoIcono&>(*e).icono(), std::nullopt, r);
            break;
        case TipoElemento::parametro: {
            const auto& el = static_cast<const ElementoParametro&>(*e);
            const auto texto = c.texto(referenciaDeParametro(el), el.decimales());
            p.setFont(fuente);
            p.setPen(QColor(40, 48, 63));
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, el.etiquetaVisible());
            p.drawText(r, Qt::AlignRight | Qt::AlignVCenter,
                       conUnidadGuardada(el, texto.value_or(QStringLiteral("—"))));
            break;
        }
        case TipoElemento::grafica: {
            p.setPen(bordeTranslucido);
            p.setBrush(QColor(255, 255, 255, 230));
            p.drawRoundedRect(r, 12, 12);
            QPen rejilla(QColor(0, 0, 0, 30), 1, Qt::DashLine);
            p.setPen(rejilla);
            for (int k = 1; k < 6; ++k)
                p.drawLine(QPointF(r.left() + 10, r.top() + k * r.height() / 6),
                           QPointF(r.right() - 10, r.top() + k * r.height() / 6));
            QPolygonF linea;
            for (int k = 0; k <= 120; ++k)
                linea << QPointF(r.left() + 10 + k * (r.width() - 20) / 120,
                                 r.center().y() + std::sin(k * 0.2 + static_cast<double>(ahoraMs) / 500.0) *
                                                      r.height() / 3);
            p.setPen(QPen(QColor(190, 41, 24), 2));
            p.drawPolyline(linea);
            break;
        }
        default: {
            p.setPen(bordeTranslucido);
            p.setBrush(QColor(0, 0, 0, 20));
            p.drawRoundedRect(r, 12, 12);
            p.setFont(fuente);
            p.setPen(QColor(0, 0, 0, 136));
            p.drawText(r, Qt::AlignCenter, QStringLiteral("Tarjeta"));
            break;
        }
        }
    }
}

// Un texto con caja en un hueco de un contenedor.
std::string enHueco(const std::string& id, const std::string& contenedor, int hueco, unsigned color)
{
    return R"({"id":")" + id + R"(","tipo":"texto","marco":{"x":0,"y":0,"ancho":120,"alto":70},"texto":")" +
           id + R"(","contenedor":")" + contenedor + R"(","hueco":)" + std::to_string(hueco) +
           R"(,"caja":{"relleno":)" + std::to_string(color) + R"(,"radio":12,"sombra":4}})";
}

// La pantalla de muestra con un anillo de 8 huecos que gira solo a 90°/s (arriba a la derecha) y un
// contenedor de rejilla con tres hojas de 4 huecos que deslizan en 280 ms (abajo a la izquierda).
PantallaDiagrama conContenedores(const PantallaDiagrama& base, bool conMuestra)
{
    std::string e =
        R"({"id":"anillo","tipo":"contenedor","marco":{"x":1340,"y":60,"ancho":520,"alto":520},)"
        R"("huecos":8,"forma":"donut","movimiento":"rotativo","velocidadGiro":90,"destacarArriba":true,)"
        R"("textoCentro":"Salas","caja":{"relleno":4294440951}})";
    for (int i = 0; i < 8; ++i)
        e +=
            "," + enHueco("a" + std::to_string(i), "anillo", i, 4280391411u + 40u * static_cast<unsigned>(i));
    e += R"(,{"id":"hojas","tipo":"contenedor","marco":{"x":60,"y":620,"ancho":720,"alto":420},"huecos":4,)"
         R"("hojas":[{"nombre":"Calor","huecos":4},{"nombre":"Aire","huecos":4}],"velocidadHojas":"rapida",)"
         R"("caja":{"relleno":4294440951,"radio":20}})";
    for (int i = 0; i < 12; ++i)
        e += "," + enHueco("h" + std::to_string(i), "hojas", i, 4293212469u - 30u * static_cast<unsigned>(i));
    QList<PunteroElemento> elementos = conMuestra ? base.elementos() : QList<PunteroElemento>{};
    for (const auto& j : nlohmann::ordered_json::parse("[" + e + "]"))
        elementos.append(ElementoDiagrama::desdeJson(j));
    return base.copyWith({.elementos = elementos});
}

// La escena con la vista del lienzo y `presupuestoMs` por fotograma para rehacer cachés, ya pintada
// entera una vez.
void prepararEscena(EscenaDiagrama& escena, QImage& lienzo, double presupuestoMs = 2)
{
    escena.fijarVista(vista, QTransform());
    escena.fijarPresupuestoMs(presupuestoMs);
    QPainter p(&lienzo);
    escena.pintarCompleto(p, 0);
}

// Un fotograma con la política de la escena: los valores nuevos (si cambian), lo que se mueve y su plan.
void fotogramaConPolitica(EscenaDiagrama& escena, QImage& lienzo, qint64 t, bool cambian)
{
    if (cambian)
        escena.valoresCambiados(t);
    escena.avanzar(t);
    const auto plan = escena.plan();
    QPainter p(&lienzo);
    escena.pintar(p, plan, t);
}

// Fotogramas de la escena con contenedores vivos en el reloj simulado (avanza fuera de la medida).
// `cambiarHoja`: cada 30 fotogramas, la hoja siguiente; los que miden son los del deslizamiento.
// Argumento 0: los contenedores solos sobre el fondo; 1: encima de la pantalla de muestra.
void medirContenedores(benchmark::State& estado, bool cambiarHoja)
{
    const bool conMuestra = estado.range(0) != 0;
    for (auto _ : estado) {
        RelojFalso reloj;
        Muestra m;
        ControladorHojas hojas;
        ContextoDiagrama contexto = m.contexto;
        contexto.interactivo = true;
        contexto.edicion = false;
        contexto.ambitoContenedores = AmbitoContenedores::fabrica(&hojas);
        EscenaDiagrama escena(conContenedores(m.pantalla(), conMuestra), contexto, 0);
        prepararEscena(escena, m.lienzo);
        std::vector<double> ms;
        for (int i = 1; i <= fotogramas; ++i) {
            reloj.avanzar(std::chrono::milliseconds(intervaloMs));
            const qint64 t = reloj.monotonoMs().count();
            const auto t0 = std::chrono::steady_clock::now();
            if (cambiarHoja && i % 30 == 1)
                hojas.elegir(QStringLiteral("hojas"), (i / 30 + 1) % 3);
            fotogramaConPolitica(escena, m.lienzo, t, false);
            const double d =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            // Del deslizamiento: los 280 ms tras cada cambio de hoja; del giro, todos.
            if (!cambiarHoja || (i - 1) % 30 < 18)
                ms.push_back(d);
        }
        benchmark::DoNotOptimize(m.lienzo.constBits());
        std::sort(ms.begin(), ms.end());
        estado.counters["mediana_ms"] = ms[ms.size() / 2];
        estado.counters["p99_ms"] = ms[static_cast<std::size_t>(0.99 * static_cast<double>(ms.size() - 1))];
        estado.counters["max_ms"] = ms.back();
    }
}

// Una tarjeta hecha imagen: la pinta en reposo una vez y la dibuja en una posición redondeada, viva como
// la tarjeta que sigue al puntero.
class ImagenTarjeta final : public NodoDiagrama
{
public:
    explicit ImagenTarjeta(TarjetaDiagrama& tarjeta) : NodoDiagrama(tarjeta.rect())
    {
        _fuera = tarjeta.areaFueraDeCaja(tarjeta.tamano());
        const QRectF area = tarjeta.areaConSombras(tarjeta.tamano(), 0);
        _imagen = QImage(area.size().toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
        _imagen.fill(Qt::transparent);
        QPainter q(&_imagen);
        q.translate(-area.topLeft());
        tarjeta.pintarEnFase(q, {}, ContextoPintura{});
        _origen = area.topLeft();
    }
    void pintar(QPainter& p, const ContextoPintura&) override
    {
        const QPointF esquina = p.transform().map(_origen);
        p.resetTransform();
        p.drawImage(QPointF(std::round(esquina.x()), std::round(esquina.y())), _imagen);
    }
    bool vivo() const override { return true; }
    QRectF areaFueraDeCaja(QSizeF) const override { return _fuera; }

private:
    QImage _imagen;
    QPointF _origen;
    QRectF _fuera;
};

// Una tarjeta hecha imagen sin el icono de su insignia y, encima, el icono asignado vivo en su sitio:
// se repinta entera mientras el icono se mueve, como un icono vivo de la escena.
class ImagenTarjetaConIcono final : public NodoDiagrama
{
public:
    explicit ImagenTarjetaConIcono(TarjetaDiagrama& tarjeta) : NodoDiagrama(tarjeta.rect())
    {
        _fuera = tarjeta.areaFueraDeCaja(tarjeta.tamano());
        const QRectF area = tarjeta.areaConSombras(tarjeta.tamano(), 0);
        _imagen = QImage(area.size().toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
        _imagen.fill(Qt::transparent);
        QPainter q(&_imagen);
        q.translate(-area.topLeft());
        ContextoPintura sinIcono;
        sinIcono.sinMovimiento = true;
        tarjeta.pintarEnFase(q, {}, sinIcono);
        _origen = area.topLeft();
        const QRectF insignia = tarjeta.cajaInsignia();
        const double lado = 0.6 * insignia.width();
        auto icono = std::make_unique<IconoAsignadoWidget>(*tarjeta.tarjeta().icono(), std::nullopt,
                                                           std::nullopt, false, 0);
        icono->fijarRect(QRectF(insignia.center() - QPointF(lado / 2, lado / 2), QSizeF(lado, lado)));
        anadir(std::move(icono));
    }
    void pintar(QPainter& p, const ContextoPintura& c) override
    {
        const QPointF esquina = p.transform().map(_origen);
        p.save();
        p.resetTransform();
        p.drawImage(QPointF(std::round(esquina.x()), std::round(esquina.y())), _imagen);
        p.restore();
        pintarHijos(p, c);
    }
    bool vivo() const override { return true; }
    QRectF areaFueraDeCaja(QSizeF) const override { return _fuera; }

private:
    QImage _imagen;
    QPointF _origen;
    QRectF _fuera;
};

// Cambia la vista de cada tarjeta de la escena por su imagen fija (con su icono vivo encima si lo pide).
void tarjetasEnImagenes(EscenaDiagrama& escena, bool conIconoVivo = false)
{
    for (const auto& n : escena.nodos()) {
        auto* e = dynamic_cast<ElementoDiagramaWidget*>(n.get());
        if (!e || e->hijos().empty())
            continue;
        if (auto* t = dynamic_cast<TarjetaDiagrama*>(e->hijos().front().get())) {
            if (conIconoVivo && t->tarjeta().icono())
                e->ponerVista(std::make_unique<ImagenTarjetaConIcono>(*t));
            else
                e->ponerVista(std::make_unique<ImagenTarjeta>(*t));
        }
    }
}

// La pantalla de muestra con la bomba en marcha en la insignia de cada tarjeta.
Diagrama conInsignias()
{
    nlohmann::ordered_json j = MuestraDiagrama::json();
    for (auto& e : j["pantallas"][0]["elementos"])
        if (e["tipo"] == "tarjeta")
            e["icono"] = {{"icono", "bomba"}, {"variante", "on"}, {"fijo", true}};
    return Diagrama::desdeJson(j);
}

} // namespace BenchEscena

using namespace BenchEscena;

// Las 200 tarjetas como imágenes fijas (argumento 0: con la política; 1: todo desde cachés).
static void EscenaTarjetasEnImagenes(benchmark::State& estado)
{
    const bool todo = estado.range(0) != 0;
    Muestra m;
    EscenaDiagrama escena(m.pantalla(), m.contexto);
    tarjetasEnImagenes(escena);
    prepararEscena(escena, m.lienzo);
    medir(estado, m, [&](int i, bool cambian) {
        const qint64 t = i * intervaloMs;
        if (!todo) {
            fotogramaConPolitica(escena, m.lienzo, t, cambian);
            return;
        }
        if (cambian)
            escena.valoresCambiados(t);
        escena.ensuciarTodo();
        QPainter p(&m.lienzo);
        escena.pintar(p, escena.plan(), t);
    });
}

// Las 200 tarjetas con el icono de su insignia animado (argumento 0: las tarjetas, con la política; 1: la
// referencia, imágenes fijas con el icono vivo encima).
static void EscenaTarjetasConInsignia(benchmark::State& estado)
{
    const bool enImagenes = estado.range(0) != 0;
    Muestra m;
    m.documento = conInsignias();
    EscenaDiagrama escena(m.pantalla(), m.contexto);
    if (enImagenes)
        tarjetasEnImagenes(escena, true);
    prepararEscena(escena, m.lienzo);
    medir(estado, m,
          [&](int i, bool cambian) { fotogramaConPolitica(escena, m.lienzo, i * intervaloMs, cambian); });
}

// El puntero entra en una tarjeta y se mueve por ella: sube, se inclina y da vueltas su bucle.
static void EscenaTarjetaEncima(benchmark::State& estado)
{
    Muestra m;
    EscenaDiagrama escena(m.pantalla(), m.contexto);
    prepararEscena(escena, m.lienzo);
    NodoDiagrama* nodo = escena.nodo(QStringLiteral("tj47"));
    TarjetaDiagrama* tarjeta = nullptr;
    if (nodo && !nodo->hijos().empty())
        tarjeta = dynamic_cast<TarjetaDiagrama*>(nodo->hijos().front().get());
    if (!tarjeta) {
        estado.SkipWithError("sin la tarjeta tj47");
        return;
    }
    medir(estado, m, [&](int i, bool cambian) {
        tarjeta->alPasar(QPointF(10 + (i % 60), 35));
        fotogramaConPolitica(escena, m.lienzo, i * intervaloMs, cambian);
    });
}

// El anillo gira en cada fotograma: solo se repintan sus huecos sobre la capa de fondo.
static void EscenaAnilloGirando(benchmark::State& estado)
{
    medirContenedores(estado, false);
}

// Cada 30 fotogramas la hoja siguiente: los fotogramas de los 280 ms del deslizamiento (con el anillo
// girando también).
static void EscenaHojasDeslizando(benchmark::State& estado)
{
    medirContenedores(estado, true);
}

static void SueloRellenoYUnaImagen(benchmark::State& estado)
{
    Muestra m;
    QImage opaca(vista, QImage::Format_ARGB32_Premultiplied);
    opaca.fill(QColor(243, 245, 248));
    medir(estado, m, [&](int, bool) {
        QPainter p(&m.lienzo);
        p.fillRect(m.lienzo.rect(), Qt::white);
        p.drawImage(QPoint(), opaca);
    });
}

static void PintorIngenuo(benchmark::State& estado)
{
    Muestra m;
    medir(estado, m, [&](int i, bool) {
        QPainter p(&m.lienzo);
        pintarIngenuo(p, m.pantalla(), m.contexto, i * intervaloMs);
    });
}

static void EscenaConSuPolitica(benchmark::State& estado)
{
    Muestra m;
    EscenaDiagrama escena(m.pantalla(), m.contexto);
    prepararEscena(escena, m.lienzo);
    medir(estado, m,
          [&](int i, bool cambian) { fotogramaConPolitica(escena, m.lienzo, i * intervaloMs, cambian); });
}

static void EscenaTodoDesdeCaches(benchmark::State& estado)
{
    const bool conCambios = estado.range(0) != 0;
    Muestra m;
    EscenaDiagrama escena(m.pantalla(), m.contexto);
    prepararEscena(escena, m.lienzo);
    medir(
        estado, m,
        [&](int i, bool cambian) {
            const qint64 t = i * intervaloMs;
            if (cambian)
                escena.valoresCambiados(t);
            escena.ensuciarTodo();
            QPainter p(&m.lienzo);
            escena.pintar(p, escena.plan(), t);
        },
        conCambios);
}

// Las gráficas de la muestra vivas: su histórico de un día, un punto por minuto, ya en la caché de
// precarga, y los valores de la muestra como valores vivos.
ContextoDiagrama conGraficasVivas(Muestra& m, PrecargaDiagrama& precarga,
                                  std::shared_ptr<const Diagrama> documento)
{
    const QDateTime ahora = Reloj::actual().ahora();
    for (const auto& e : m.pantalla().elementos()) {
        const auto* g = dynamic_cast<const ElementoGrafica*>(e.get());
        if (!g)
            continue;
        for (const auto& s : g->series()) {
            QList<PuntoGrafica> puntos;
            for (int k = 1440; k > 0; --k)
                puntos.append({ahora.addSecs(-60LL * k), 20 + 5 * std::sin(k / 40.0) + (k % 7) * 0.3});
            const QString clave = DiagramaPrecarga::claveHistorico(s.fuente(), g->rango(), false);
            QCoro::waitFor(precarga.obtener<QList<PuntoGrafica>>(
                clave, std::chrono::seconds(300),
                [puntos]() -> QCoro::Task<std::optional<QList<PuntoGrafica>>> { co_return puntos; }));
        }
    }
    ContextoDiagrama c = m.contexto;
    c.construirGrafica = [&m, &precarga,
                          documento](const ElementoDiagrama& e) -> std::unique_ptr<NodoDiagrama> {
        auto g = std::dynamic_pointer_cast<const ElementoGrafica>(e.conMarco(e.marco()));
        if (!g)
            return nullptr;
        GraficaDiagramaViva::Entradas entradas;
        entradas.elemento = g;
        entradas.documento = documento;
        entradas.valor = [&m](const ReferenciaParametro& r) { return m.valores.valor(r); };
        entradas.precarga = &precarga;
        return std::make_unique<GraficaDiagramaNodo>(
            g, std::make_unique<GraficaDiagramaViva>(std::move(entradas)), true);
    };
    return c;
}

static void EscenaConGraficasVivas(benchmark::State& estado)
{
    Muestra m;
    PrecargaDiagrama precarga;
    const ContextoDiagrama contexto =
        conGraficasVivas(m, precarga, std::make_shared<const Diagrama>(m.documento));
    EscenaDiagrama escena(m.pantalla(), contexto);
    prepararEscena(escena, m.lienzo);
    medir(estado, m,
          [&](int i, bool cambian) { fotogramaConPolitica(escena, m.lienzo, i * intervaloMs, cambian); });
}

// Una gráfica viva sola, cada fotograma con un valor nuevo (un punto vivo más y la ventana al día):
// `entera` 1 la pinta entera cada vez, como antes de la capa de líneas; 0, por la imagen del nodo, que
// solo traza la cola.
static void GraficaVivaPuntoNuevo(benchmark::State& estado)
{
    const bool entera = estado.range(0) != 0;
    Muestra m;
    PrecargaDiagrama precarga;
    const ContextoDiagrama contexto =
        conGraficasVivas(m, precarga, std::make_shared<const Diagrama>(m.documento));
    std::unique_ptr<NodoDiagrama> nodo;
    for (const auto& e : m.pantalla().elementos())
        if (!nodo && e->clase() == TipoElemento::grafica) {
            nodo = contexto.construirGrafica(*e);
            // Fuera de la escena nadie le da su caja: el tamaño de su marco, como al pintarla en ella.
            if (nodo)
                nodo->fijarRect(QRectF(QPointF(), e->marco().rect().size()));
        }
    auto* grafica = dynamic_cast<GraficaDiagramaNodo*>(nodo.get());
    if (!grafica) {
        estado.SkipWithError("sin gráfica");
        return;
    }
    const QSizeF t = grafica->tamano();
    QImage lienzo(t.toSize(), QImage::Format_ARGB32_Premultiplied);
    if (lienzo.isNull()) {
        estado.SkipWithError("la gráfica no tiene tamaño");
        return;
    }
    ContextoPintura c;
    c.diagrama = &contexto;
    medir(estado, m, [&](int i, bool) {
        MuestraDiagrama::fijarValores(m.valores, i + 1);
        grafica->actualizar(contexto, i * intervaloMs);
        c.tiempoMs = i * intervaloMs;
        QPainter p(&lienzo);
        if (entera)
            PintorGrafica::pintar(p, grafica->modelo(), grafica->disposicion(), t);
        else
            grafica->pintar(p, c);
    });
}

// Los 150 iconos vivos, todos animados: cada fotograma los repinta con su mezclador.
static void EscenaConIconosVivos(benchmark::State& estado)
{
    RegistroIconos::instancia().aplicar(MuestraDiagrama::iconosAnimados());
    Muestra m;
    EscenaDiagrama escena(m.pantalla(), m.contexto);
    prepararEscena(escena, m.lienzo);
    medir(estado, m,
          [&](int i, bool cambian) { fotogramaConPolitica(escena, m.lienzo, i * intervaloMs, cambian); });
    RegistroIconos::instancia().aplicar({});
}

// Cada fotograma acerca o aleja (1 ↔ 1.25): el primero tras el cambio, con las cachés viejas
// escaladas y 2 ms para rehacer; y, aparte, rehacer todo sin límite (lo que hace exportar).
static void EscenaTrasAcercar(benchmark::State& estado)
{
    const bool sinLimite = estado.range(0) != 0;
    Muestra m;
    EscenaDiagrama escena(m.pantalla(), m.contexto);
    prepararEscena(escena, m.lienzo, sinLimite ? 0 : 2);
    medir(estado, m, [&](int i, bool) {
        const double zoom = i % 2 ? 1.0 : 1.25;
        QTransform t;
        t.translate(960, 540);
        t.scale(zoom, zoom);
        t.translate(-960, -540);
        escena.fijarVista(vista, t);
        QPainter p(&m.lienzo);
        escena.pintar(p, escena.plan(), i * intervaloMs);
    });
}

// Solo releer los valores: los 300 nodos vivos resuelven su texto y su huella.
static void EscenaValoresCambiados(benchmark::State& estado)
{
    Muestra m;
    EscenaDiagrama escena(m.pantalla(), m.contexto);
    escena.fijarVista(vista, QTransform());
    int paso = 0;
    for (auto _ : estado) {
        MuestraDiagrama::fijarValores(m.valores, ++paso);
        escena.valoresCambiados(paso * intervaloMs);
        benchmark::DoNotOptimize(escena.plan());
    }
}

BENCHMARK(EscenaValoresCambiados)->Unit(benchmark::kMillisecond);
BENCHMARK(SueloRellenoYUnaImagen)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(PintorIngenuo)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(EscenaConSuPolitica)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(EscenaConGraficasVivas)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(GraficaVivaPuntoNuevo)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("entera")
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EscenaConIconosVivos)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(EscenaTodoDesdeCaches)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("valores")
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EscenaTarjetasEnImagenes)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("todo")
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EscenaTarjetasConInsignia)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("imagenes")
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EscenaTarjetaEncima)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(EscenaAnilloGirando)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("muestra")
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EscenaHojasDeslizando)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("muestra")
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EscenaTrasAcercar)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("sinLimite")
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicacion(argc, argv);
    registrarVistasTipos();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
