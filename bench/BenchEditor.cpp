// Instantáneas del controlador del editor sobre el documento de unos 5 MB (20 pantallas de 300 elementos)
// frente a copiar el JSON del mismo documento: (a) con nlohmann::ordered_json, (b) con RapidJSON
// `Document::CopyFrom`; (c) lo nuestro: la instantánea de una edición de una propiedad de un elemento, la
// edición entera (con la colocación en huecos y el trazado de su pantalla), deshacer más rehacer, y la
// memoria que guardan 100 ediciones así frente a la de una copia (a), contada por el asignador de glibc.
//
// Y el paso de un arrastre sobre la pantalla de muestra de la escena (1920 × 1080: 200 tarjetas, 150
// iconos, 60 tuberías, 300 etiquetas y 2 gráficas, más formas, imágenes y contenedores; PantallaEdicion) y,
// con `anclado`, la misma con sus tuberías ancladas a las tarjetas que se arrastran (`muestraAnclada`):
// 1, 10 y 50 tarjetas llevadas por un recorrido grabado de 240 movimientos del puntero con guías y
// cuadrícula. Por paso, en una sola pasada y cada fase medida aparte: las consultas (la rejilla puesta al
// día, las cajas del imán y, con una sola tarjeta, el hueco bajo ella), el imán, la instantánea (la lista
// nueva, la pantalla y el documento), la colocación en huecos y el trazado de las tuberías, como los hace
// `desplazarDesde`; al lado, las mismas consultas recorriendo la pantalla entera (en pasos alternos antes y
// después de las de la rejilla) y el imán sobre todas las cajas, como era antes de la rejilla. Y el paso
// entero por el controlador, los destinos de un extremo de tubería por un recorrido (rejilla frente a
// recorrer) y la rejilla hecha de nuevo. Mediana y p99 de los 240 pasos de cada pasada, en µs o ms.
//
// Y el paso entero del lienzo (PasoLienzo) frente a QGraphicsView y a una escena nueva por instantánea, y las
// consultas del punto y de la banda frente a `QGraphicsScene::items` (Aciertos).
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_editor --benchmark_filter='Paso|Destinos|Rejilla|Aciertos'
//
// Y la escritura del documento frente a la de RapidJSON, lo que le queda al hilo de la interfaz por
// guardado, y la publicación y el borrador enteros contra el servidor local frente a libpq (estos necesitan
// el clúster de pruebas, como bench_backend):
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_editor
//   --benchmark_filter='Escritura|Cuerpo|Publicacion|Borrador'
//
// Y la búsqueda del diálogo "Buscar en el diagrama" en cada tecla de una secuencia grabada de consultas
// tecleadas (cada consulta letra a letra) sobre el documento de 5 MB: la nuestra (el índice del diálogo, con
// el texto normalizado de cada elemento guardado por elemento y, al seguir escribiendo, solo lo que ya
// casaba) frente a la literal (el texto de cada elemento compuesto y normalizado otra vez en cada tecla);
// antes de medir, las dos dan los mismos resultados en el mismo orden en cada tecla. Aparte, lo que prepara
// el diálogo al abrirse y la primera búsqueda con la caché vacía.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_editor --benchmark_filter='Busqueda'
//
// Y el diálogo de reasignar equipos sobre el documento de 5 MB con todas sus referencias apuntando a 40
// equipos de otra instalación: la cuenta tras cambiar la asignación de un equipo con las referencias leídas
// al abrir (`contarTraslado`) frente a rehacer la copia reescrita (`trasladarJson`, copia profunda y
// reescritura, lo que costaría contar al dibujar), la cuenta recorriendo el JSON sin copiarlo, la lectura de
// las referencias al abrir y la copia al aplicar:
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_editor --benchmark_filter='Reasignar'

#include "Diagrama/Almacen/TrasplanteDiagrama.h"
#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/AjustesLienzo.h"
#include "Diagrama/Edicion/ConsultasEdicion.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Tuberias/AjustarTuberias.h"
#include "Diagrama/Tuberias/CambioTuberias.h"

#include "Diagrama/Escena/EscenaDiagrama.h"
#include "Editor/Buscar/BuscarElemento.h"
#include "Editor/Lienzo/GeometriaLienzo.h"
#include "Editor/Lienzo/LienzoEditor.h"

#include "DocumentoGrande.h"
#include "PantallaEdicion.h"
#include "RelojFalso.h"

#include "Diagrama/Documento/ColocarEnContenedores.h"
#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Edicion/ImanLienzo.h"
#include "Diagrama/Edicion/RejillaEdicion.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/CuerpoJson.h"

#include "BaseDatosPrueba.h"
#include "Diagrama/Almacen/DiagramaRepositorio.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include <libpq-fe.h>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainter>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace BenchEditor {

// La pantalla y el elemento (una tarjeta, sin tuberías propias) que editan las pruebas.
constexpr int pantallaEditada = 5;
constexpr int elementoEditado = 11;

const Diagrama& documento()
{
    static const Diagrama d = [] {
        const std::string& t = DocumentoGrande::texto();
        return Diagrama::desdeTexto(QByteArrayView(t.data(), static_cast<qsizetype>(t.size()))).valor();
    }();
    return d;
}

const nlohmann::ordered_json& arbol()
{
    static const nlohmann::ordered_json j = nlohmann::ordered_json::parse(DocumentoGrande::texto());
    return j;
}

// Bytes en uso según el asignador (montículos de todas las arenas y bloques mapeados aparte).
long long bytesEnUso()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks) + static_cast<long long>(m.hblkhd);
}

EditorDiagramaController::CambioElemento renombrar(int i)
{
    return [i](const PunteroElemento& e) { return e->conNombreCapa(QString::number(i)); };
}

QString idEditado(const Diagrama& d)
{
    return d.pantallas()[pantallaEditada].elementos()[elementoEditado]->id();
}

} // namespace BenchEditor

using namespace BenchEditor;

static void CopiaNlohmann(benchmark::State& estado)
{
    const nlohmann::ordered_json& j = arbol();
    for (auto _ : estado) {
        nlohmann::ordered_json copia = j;
        benchmark::DoNotOptimize(copia);
    }
}
BENCHMARK(CopiaNlohmann)->Unit(benchmark::kMicrosecond);

static void CopiaRapidJson(benchmark::State& estado)
{
    const std::string& t = DocumentoGrande::texto();
    rapidjson::Document fuente;
    fuente.Parse(t.data(), t.size());
    for (auto _ : estado) {
        rapidjson::Document copia;
        copia.CopyFrom(fuente, copia.GetAllocator());
        benchmark::DoNotOptimize(copia.IsObject());
    }
}
BENCHMARK(CopiaRapidJson)->Unit(benchmark::kMicrosecond);

// Escribir el documento entero como texto JSON, lo que manda cada borrador y cada publicación: (a) el
// escritor de RapidJSON sobre un DOM igual (leído del mismo texto), frente a (c) el escritor directo del
// documento, que corre en un hilo de trabajo. Y lo que le queda al hilo de la interfaz por guardado: el
// cuerpo de la petición con el texto ya escrito como campo crudo.
static void EscrituraRapidJson(benchmark::State& estado)
{
    const std::string& t = DocumentoGrande::texto();
    rapidjson::Document dom;
    dom.Parse(t.data(), t.size());
    for (auto _ : estado) {
        rapidjson::StringBuffer salida;
        salida.Reserve(t.size());
        rapidjson::Writer<rapidjson::StringBuffer> escritor(salida);
        dom.Accept(escritor);
        benchmark::DoNotOptimize(salida.GetSize());
    }
    estado.SetBytesProcessed(static_cast<int64_t>(estado.iterations()) * static_cast<int64_t>(t.size()));
}
BENCHMARK(EscrituraRapidJson)->Unit(benchmark::kMillisecond);

static void EscrituraDelDocumento(benchmark::State& estado)
{
    const Diagrama& d = documento();
    qsizetype bytes = 0;
    for (auto _ : estado) {
        const QByteArray texto = d.aTexto();
        bytes = texto.size();
        benchmark::DoNotOptimize(texto.constData());
    }
    estado.SetBytesProcessed(static_cast<int64_t>(estado.iterations()) * bytes);
}
BENCHMARK(EscrituraDelDocumento)->Unit(benchmark::kMillisecond);

static void CuerpoDeUnBorradorEnLaInterfaz(benchmark::State& estado)
{
    const QByteArray texto = documento().aTexto();
    for (auto _ : estado) {
        CuerpoJson cuerpo;
        cuerpo.campo("enlace_id", 42)
            .crudo("borrador", texto)
            .campo("borrador_en", "2025-01-15T10:00:00.000Z")
            .campo("borrador_por", "8d3c1f9e-0000-4000-8000-000000000001");
        const QByteArray bytes = cuerpo.texto();
        benchmark::DoNotOptimize(bytes.constData());
    }
}
BENCHMARK(CuerpoDeUnBorradorEnLaInterfaz)->Unit(benchmark::kMicrosecond);

// Publicar y guardar el borrador del documento de 5 MB contra el servidor local en loopback (necesita el
// clúster de pruebas, VELMORA_PG_HOST y VELMORA_PG_PUERTO, como ./scripts/test): (b) libpq escribiendo los
// mismos bytes en la fila del enlace y en una fila de versión en una transacción, frente a (c) la
// publicación entera (texto en el hilo de trabajo, la función del backend, la limpieza de notas) y el
// borrador entero.
namespace BenchEditorPublicacion {

struct Entorno
{
    std::unique_ptr<ClienteBackend> cliente;
    std::unique_ptr<DiagramaRepositorio> repo;
    qint64 enlace = 0;
    std::string usuario;
};

Entorno& entorno()
{
    static Entorno e = [] {
        Entorno r;
        auto& servidor = ServidorBackendPrueba::instancia();
        r.usuario = servidor.crearUsuario("bench.editor@velmora.test", "Secreto-1", "admin", "Bench");
        const auto filas = BaseDatosPrueba::instancia().consultar(
            "WITH i AS (INSERT INTO public.instalaciones (nombre) VALUES ('Bench') RETURNING id) INSERT INTO "
            "public.instalaciones_enlaces (instalacion_id, titulo) SELECT id, 'Bench' FROM i RETURNING id");
        r.enlace = std::stoll(filas[0][0]);
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 60000;
        r.cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
        (void)esperar(
            r.cliente->auth()->iniciarSesionConContrasena(u"bench.editor@velmora.test"_s, u"Secreto-1"_s));
        r.repo = std::make_unique<DiagramaRepositorio>(r.cliente.get());
        return r;
    }();
    return e;
}

} // namespace BenchEditorPublicacion

static void PublicacionLibpq(benchmark::State& estado)
{
    auto& e = BenchEditorPublicacion::entorno();
    const QByteArray texto = documento().aTexto();
    PGconn* c = PQconnectdb(BaseDatosPrueba::instancia().conninfo().c_str());
    const std::string enlace = std::to_string(e.enlace);
    for (auto _ : estado) {
        const char* valores[] = {enlace.c_str(), texto.constData(), e.usuario.c_str()};
        const int largos[] = {0, static_cast<int>(texto.size()), 0};
        PQclear(PQexec(c, "BEGIN"));
        PGresult* r = PQexecParams(c,
                                   "INSERT INTO public.diagramas (enlace_id, contenido, actualizado_en, "
                                   "actualizado_por) VALUES ($1, "
                                   "$2::jsonb, now(), $3::uuid) ON CONFLICT (enlace_id) DO UPDATE SET "
                                   "contenido = EXCLUDED.contenido, "
                                   "actualizado_en = EXCLUDED.actualizado_en, actualizado_por = "
                                   "EXCLUDED.actualizado_por, borrador = NULL, "
                                   "borrador_en = NULL, borrador_por = NULL",
                                   3, nullptr, valores, largos, nullptr, 0);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        r = PQexecParams(
            c,
            "INSERT INTO public.diagramas_versiones (enlace_id, contenido, nota, publicado_por) VALUES "
            "($1, $2::jsonb, '', $3::uuid)",
            3, nullptr, valores, largos, nullptr, 0);
        const bool ok2 = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        PQclear(PQexec(c, "COMMIT"));
        if (!ok || !ok2) {
            estado.SkipWithError(PQerrorMessage(c));
            break;
        }
    }
    PQfinish(c);
}
BENCHMARK(PublicacionLibpq)->Unit(benchmark::kMillisecond)->UseRealTime();

static void PublicacionNuestra(benchmark::State& estado)
{
    auto& e = BenchEditorPublicacion::entorno();
    auto instantanea = std::make_shared<const Diagrama>(documento());
    for (auto _ : estado) {
        auto texto = esperar(DiagramaRepositorio::serializar(instantanea));
        auto r = esperar(e.repo->publicar(e.enlace, instantanea, std::move(texto), {}, true));
        if (!r.ok()) {
            estado.SkipWithError(r.error().texto().toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(PublicacionNuestra)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BorradorNuestro(benchmark::State& estado)
{
    auto& e = BenchEditorPublicacion::entorno();
    auto instantanea = std::make_shared<const Diagrama>(documento());
    for (auto _ : estado) {
        auto texto = esperar(DiagramaRepositorio::serializar(instantanea));
        auto r = esperar(e.repo->guardarBorrador(e.enlace, std::move(texto)));
        if (!r.ok()) {
            estado.SkipWithError(r.error().texto().toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(BorradorNuestro)->Unit(benchmark::kMillisecond)->UseRealTime();

// Lo que construye una edición de una propiedad: el elemento nuevo, la lista de su pantalla, la lista de
// pantallas y el documento; todo lo demás se comparte.
static void InstantaneaDeUnaEdicion(benchmark::State& estado)
{
    const auto base = std::make_shared<const Diagrama>(documento());
    int i = 0;
    for (auto _ : estado) {
        QList<PunteroElemento> elementos = base->pantallas()[pantallaEditada].elementos();
        elementos[elementoEditado] = elementos[elementoEditado]->conNombreCapa(QString::number(++i));
        QList<PantallaDiagrama> pantallas = base->pantallas();
        pantallas[pantallaEditada] = pantallas[pantallaEditada].copyWith({.elementos = std::move(elementos)});
        auto nuevo = std::make_shared<const Diagrama>(base->copyWith({.pantallas = std::move(pantallas)}));
        benchmark::DoNotOptimize(nuevo.get());
    }
}
BENCHMARK(InstantaneaDeUnaEdicion)->Unit(benchmark::kMicrosecond);

// La edición por el controlador: instantánea, colocación en huecos, trazado (que no cambia) y historial.
static void EdicionQueNoMueve(benchmark::State& estado)
{
    EditorDiagramaController c(documento());
    c.irAPantalla(c.diagrama()->pantallas()[pantallaEditada].id());
    const QString id = idEditado(*c.diagrama());
    int i = 0;
    for (auto _ : estado)
        Edicion::actualizarElemento(c, id, renombrar(++i));
}
BENCHMARK(EdicionQueNoMueve)->Unit(benchmark::kMicrosecond);

// Lo que cuesta saber que una edición que no mueve nada no cambia el trazado de su pantalla.
static void DeteccionDeCambioDelTrazado(benchmark::State& estado)
{
    const PantallaDiagrama& antes = documento().pantallas()[pantallaEditada];
    QList<PunteroElemento> elementos = antes.elementos();
    elementos[elementoEditado] = elementos[elementoEditado]->conNombreCapa(u"otro"_s);
    const PantallaDiagrama despues = antes.copyWith({.elementos = elementos});
    for (auto _ : estado)
        benchmark::DoNotOptimize(cambiaElTrazado(antes, despues));
}
BENCHMARK(DeteccionDeCambioDelTrazado)->Unit(benchmark::kMicrosecond);

// Y lo que costaría trazar de nuevo la pantalla sin esa detección.
static void TrazadoDeUnaPantalla(benchmark::State& estado)
{
    const PantallaDiagrama& antes = documento().pantallas()[pantallaEditada];
    for (auto _ : estado)
        benchmark::DoNotOptimize(ajustarTuberias(antes).elementos().size());
}
BENCHMARK(TrazadoDeUnaPantalla)->Unit(benchmark::kMicrosecond);

// Para comparar: una edición que mueve una caja sí vuelve a trazar las tuberías de la pantalla.
static void EdicionQueMueve(benchmark::State& estado)
{
    EditorDiagramaController c(documento());
    c.irAPantalla(c.diagrama()->pantallas()[pantallaEditada].id());
    const QString id = idEditado(*c.diagrama());
    int i = 0;
    for (auto _ : estado) {
        ++i;
        Edicion::actualizarElemento(c, id, [i](const PunteroElemento& e) {
            return e->conMarco(e->marco().copyWith({.x = e->marco().x() + (i % 2 ? 1.0 : -1.0)}));
        });
    }
}
BENCHMARK(EdicionQueMueve)->Unit(benchmark::kMicrosecond);

static void DeshacerYRehacer(benchmark::State& estado)
{
    EditorDiagramaController c(documento());
    c.irAPantalla(c.diagrama()->pantallas()[pantallaEditada].id());
    Edicion::actualizarElemento(c, idEditado(*c.diagrama()), renombrar(1));
    for (auto _ : estado) {
        c.deshacer();
        c.rehacer();
    }
}
BENCHMARK(DeshacerYRehacer)->Unit(benchmark::kMicrosecond);

// Memoria que retienen 100 ediciones de una propiedad (todas en el historial) frente a una copia (a).
static void MemoriaDeCienEdiciones(benchmark::State& estado)
{
    long long historial = 0, copia = 0;
    for (auto _ : estado) {
        {
            const long long antes = bytesEnUso();
            EditorDiagramaController c(documento());
            c.irAPantalla(c.diagrama()->pantallas()[pantallaEditada].id());
            const QString id = idEditado(*c.diagrama());
            for (int i = 0; i < EditorDiagramaController::limiteHistorial; ++i)
                Edicion::actualizarElemento(c, id, renombrar(i));
            benchmark::DoNotOptimize(c.pasosDeshacer());
            historial = bytesEnUso() - antes;
        }
        {
            const long long antes = bytesEnUso();
            nlohmann::ordered_json j = arbol();
            benchmark::DoNotOptimize(j);
            copia = bytesEnUso() - antes;
        }
    }
    estado.counters["historial_bytes"] = static_cast<double>(historial);
    estado.counters["copia_nlohmann_bytes"] = static_cast<double>(copia);
    estado.counters["proporcion"] =
        copia > 0 ? static_cast<double>(historial) / static_cast<double>(copia) : 0.0;
}
BENCHMARK(MemoriaDeCienEdiciones)->Iterations(3)->Unit(benchmark::kMillisecond);

// --- El paso de un arrastre -------------------------------------------------------------------------

namespace BenchEditorArrastre {

using Cronometro = std::chrono::steady_clock;
constexpr double umbral = ImanLienzo::umbralPixeles;
constexpr int pasos = 240;

// Tarjetas repartidas por la rejilla de la muestra.
QStringList tarjetas(int n)
{
    QStringList r;
    if (n == 1)
        return {u"tj47"_s};
    for (int i = 0; i < n; ++i)
        r.append(u"tj"_s + QString::number(i * 200 / n + (i * 7) % (200 / n)));
    return r;
}

const Diagrama& muestra()
{
    static const Diagrama d = PantallaEdicion::documento();
    return d;
}

// La misma con sus 60 tuberías de los pasillos ancladas, como las dibuja quien edita: cada una sale del pie
// de una de las tarjetas que arrastran los recorridos (la de 1, las de 10 y las de 50, por turnos) y llega a
// la cabeza de una tarjeta que no se arrastra, dos filas más abajo; trazadas antes de medir. Así cada
// tarjeta arrastrada lleva alguna tubería y cada paso vuelve a trazar lo que movió.
const Diagrama& muestraAnclada()
{
    static const Diagrama d = [] {
        QStringList arrastradas = tarjetas(1);
        for (const int n : {10, 50})
            for (const QString& id : tarjetas(n))
                if (!arrastradas.contains(id))
                    arrastradas.append(id);
        const QByteArray texto = PantallaEdicion::documento().aTexto();
        nlohmann::ordered_json j =
            nlohmann::ordered_json::parse(texto.constData(), texto.constData() + texto.size());
        int k = 0;
        for (auto& e : j["pantallas"][0]["elementos"]) {
            const std::string id = e.value("id", std::string());
            if (e.value("tipo", std::string()) != "tuberia" || id.rfind("tb", 0) != 0 ||
                e.contains("inicio") || e.contains("fin"))
                continue;
            const QString desde = arrastradas[k % arrastradas.size()];
            ++k;
            int hasta = (desde.mid(2).toInt() + 40) % 200;
            while (arrastradas.contains(u"tj"_s + QString::number(hasta)))
                hasta = (hasta + 1) % 200;
            e["inicio"] = {{"elemento", desde.toStdString()}, {"fx", 0.5}, {"fy", 1.0}};
            e["fin"] = {{"elemento", "tj" + std::to_string(hasta)}, {"fx", 0.5}, {"fy", 0.0}};
        }
        const std::string anclado = j.dump();
        const Diagrama base =
            Diagrama::desdeTexto(QByteArrayView(anclado.data(), static_cast<qsizetype>(anclado.size())))
                .valor();
        QList<PantallaDiagrama> pantallas = base.pantallas();
        pantallas[0] = ajustarTuberias(pantallas[0]);
        return base.copyWith({.pantallas = std::move(pantallas)});
    }();
    return d;
}

// Las tuberías ancladas a alguna de esas tarjetas, que un paso de su arrastre vuelve a trazar.
int tuberiasArrastradas(const PantallaDiagrama& p, const QSet<QString>& ids)
{
    int n = 0;
    for (const PunteroElemento& e : p.elementos())
        if (e->clase() == TipoElemento::tuberia) {
            const auto& t = static_cast<const ElementoTuberia&>(*e);
            n += (t.inicio() && ids.contains(t.inicio()->elemento())) ||
                 (t.fin() && ids.contains(t.fin()->elemento()));
        }
    return n;
}

double us(Cronometro::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// Mediana y p99 de una lista de tiempos.
std::pair<double, double> medianaYP99(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[static_cast<std::size_t>(0.99 * static_cast<double>(v.size() - 1))]};
}

void contar(benchmark::State& estado, const char* nombre, const std::vector<double>& tiempos,
            double escala = 1)
{
    const auto [m, p] = medianaYP99(tiempos);
    estado.counters[std::string(nombre) + "_med"] = m / escala;
    estado.counters[std::string(nombre) + "_p99"] = p / escala;
}

bool dentro(const QRectF& r, QPointF p)
{
    return r.left() <= p.x() && p.x() < r.right() && r.top() <= p.y() && p.y() < r.bottom();
}

// El hueco bajo el punto, con la rejilla (lo que hace `_huecoBajo`).
std::optional<RefHueco> huecoBajo(const EditorDiagramaController& c, const RejillaEdicion& rejilla,
                                  const QString& id, QPointF punto)
{
    const QList<PunteroElemento>& elementos = rejilla.elementos();
    const int propio = rejilla.indice(id);
    if (propio < 0)
        return std::nullopt;
    const bool enHueco = elementos[propio]->enContenedor();
    for (const int i : rejilla.contenedoresEn(punto)) {
        const auto& k = static_cast<const ElementoContenedor&>(*elementos[i]);
        const QList<Rectangulo> rects = k.rects();
        const auto [primero, fin] = Edicion::rangoHojaVisible(c.estado(), k);
        for (int n = primero; n < fin && n < rects.size(); ++n) {
            if (!dentro(rects[n].rect(), punto) || k.absorbidoPor(n))
                continue;
            const int ocupante = rejilla.enHueco(k.id(), n);
            if (ocupante >= 0 && elementos[ocupante]->id() != id && !enHueco)
                return std::nullopt;
            return RefHueco{k.id(), n};
        }
    }
    return std::nullopt;
}

} // namespace BenchEditorArrastre

// Cada fase del paso por separado, sobre la misma sucesión de instantáneas.
static void PasoArrastre(benchmark::State& estado)
{
    using namespace BenchEditorArrastre;
    const int n = static_cast<int>(estado.range(0));
    const Diagrama& base = estado.range(1) != 0 ? muestraAnclada() : muestra();
    const QStringList ids = tarjetas(n);
    const QSet<QString> conjunto(ids.begin(), ids.end());
    const QList<QPointF> recorrido = PantallaEdicion::recorrido(pasos);
    const double paso = AjustesLienzo::instancia().pasoCuadricula();
    for (auto _ : estado) {
        EditorDiagramaController c(base);
        auto documento = c.diagrama();
        PantallaDiagrama pantalla = c.pantalla();
        QHash<QString, Marco> inicios;
        QList<qsizetype> indices;
        for (qsizetype i = 0; i < pantalla.elementos().size(); ++i)
            if (conjunto.contains(pantalla.elementos()[i]->id())) {
                inicios.insert(pantalla.elementos()[i]->id(), pantalla.elementos()[i]->marco());
                indices.append(i);
            }
        QRectF caja;
        for (const Marco& m : inicios)
            caja = caja.isNull() ? m.rect() : caja.united(m.rect());
        RejillaEdicion rejilla(pantalla);
        std::vector<double> aciertos, barrido, iman, imanTodas, instantanea, colocacion, trazado, sinTrazado;
        int huecos = 0, guias = 0;
        for (const QPointF& d : recorrido) {
            const QRectF propuesta = caja.translated(d);
            // Las consultas del movimiento con la rejilla: las cajas que el imán puede elegir y, con el
            // desplazamiento ya pegado, el hueco bajo una sola tarjeta. Las mismas recorriendo la pantalla,
            // una vez antes y otra después (la que va primero encuentra las cachés frías tras el trazado).
            // El imán sobre esas cajas y, para comparar, sobre todas.
            QList<QRectF> otras, otrasLineal;
            const auto conRejilla = [&] {
                const auto t = Cronometro::now();
                rejilla.actualizar(pantalla);
                otras = rejilla.cajasIman(propuesta, umbral, conjunto);
                return us(Cronometro::now() - t);
            };
            const auto recorriendo = [&] {
                const auto t = Cronometro::now();
                otrasLineal = PantallaEdicion::cajasImanLineal(pantalla, propuesta, umbral, conjunto);
                return us(Cronometro::now() - t);
            };
            const bool rejillaPrimero = aciertos.size() % 2 == 0;
            double tRejilla = 0, tRecorrido = 0;
            if (rejillaPrimero) {
                tRejilla = conRejilla();
                tRecorrido = recorriendo();
            } else {
                tRecorrido = recorriendo();
                tRejilla = conRejilla();
            }
            const auto t2 = Cronometro::now();
            const ResultadoIman r = imanMover(propuesta, paso, true, pantalla.rect(), otras, umbral);
            const auto t3 = Cronometro::now();
            const ResultadoIman rTodas = imanMover(propuesta, paso, true, pantalla.rect(),
                                                   PantallaEdicion::otrosLineal(pantalla, conjunto), umbral);
            const auto t4 = Cronometro::now();
            const QPointF centro = inicios.begin()->rect().center() + d + r.desplazamiento;
            std::optional<RefHueco> hueco, huecoLineal;
            if (n == 1)
                hueco = huecoBajo(c, rejilla, ids.first(), centro);
            const auto t5 = Cronometro::now();
            if (n == 1)
                huecoLineal = PantallaEdicion::huecoBajoLineal(c, pantalla, ids.first(), centro);
            const auto t5b = Cronometro::now();
            if (otras != otrasLineal || r != rTodas || hueco != huecoLineal)
                estado.SkipWithError("la rejilla no da lo mismo que recorrer la pantalla");
            const QPointF total = d + r.desplazamiento;
            QList<PunteroElemento> lista = pantalla.elementos();
            for (const qsizetype i : indices) {
                const PunteroElemento& e = lista[i];
                const Marco& inicio = inicios[e->id()];
                const Marco nuevo = e->marco().copyWith(
                    {.x = std::round(
                         std::clamp(inicio.x() + total.x(), 24 - inicio.ancho(), pantalla.ancho() - 24)),
                     .y = std::round(
                         std::clamp(inicio.y() + total.y(), 24 - inicio.alto(), pantalla.alto() - 24))});
                if (nuevo != e->marco())
                    lista[i] = e->conMarco(nuevo);
            }
            const PantallaDiagrama movida = pantalla.copyWith({.elementos = std::move(lista)});
            const auto t6 = Cronometro::now();
            const PantallaDiagrama colocada = colocarEnContenedores(movida, conjunto);
            const auto t7 = Cronometro::now();
            PantallaDiagrama trazada = ajustarTuberiasTras(pantalla, colocada);
            const auto t8 = Cronometro::now();
            QList<PantallaDiagrama> pantallas = documento->pantallas();
            pantallas[0] = trazada;
            documento =
                std::make_shared<const Diagrama>(documento->copyWith({.pantallas = std::move(pantallas)}));
            const auto t9 = Cronometro::now();
            huecos += hueco.has_value();
            guias += !r.lineas.isEmpty();
            aciertos.push_back(tRejilla + us(t5 - t4));
            barrido.push_back(tRecorrido + us(t5b - t5));
            iman.push_back(us(t3 - t2));
            imanTodas.push_back(us(t4 - t3));
            instantanea.push_back(us(t6 - t5b) + us(t9 - t8));
            colocacion.push_back(us(t7 - t6));
            trazado.push_back(us(t8 - t7));
            sinTrazado.push_back(aciertos.back() + iman.back() + instantanea.back() + colocacion.back());
            pantalla = std::move(trazada);
        }
        contar(estado, "aciertos_us", aciertos);
        contar(estado, "barrido_us", barrido);
        estado.counters["barrido_entre_aciertos"] = medianaYP99(barrido).first / medianaYP99(aciertos).first;
        contar(estado, "iman_us", iman);
        contar(estado, "iman_sobre_todas_us", imanTodas);
        contar(estado, "instantanea_us", instantanea);
        contar(estado, "colocacion_us", colocacion);
        contar(estado, "trazado_ms", trazado, 1000);
        contar(estado, "sin_trazado_ms", sinTrazado, 1000);
        estado.counters["pasos_con_hueco"] = huecos;
        estado.counters["pasos_con_guias"] = guias;
        estado.counters["tuberias_arrastradas"] = tuberiasArrastradas(base.pantallas()[0], conjunto);
    }
}
BENCHMARK(PasoArrastre)
    ->ArgNames({"elementos", "anclado"})
    ->Args({1, 0})
    ->Args({10, 0})
    ->Args({50, 0})
    ->Args({1, 1})
    ->Args({10, 1})
    ->Args({50, 1})
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

// El paso entero por el controlador (con el trazado), como lo llama el lienzo.
static void PasoControlador(benchmark::State& estado)
{
    using namespace BenchEditorArrastre;
    const int n = static_cast<int>(estado.range(0));
    const QStringList ids = tarjetas(n);
    const QList<QPointF> recorrido = PantallaEdicion::recorrido(pasos);
    const bool cuadricula = AjustesLienzo::instancia().cuadriculaActiva();
    const bool guias = AjustesLienzo::instancia().guiasActivas();
    AjustesLienzo::instancia().fijarCuadriculaActiva(true);
    AjustesLienzo::instancia().fijarGuiasActivas(true);
    for (auto _ : estado) {
        EditorDiagramaController c(muestra());
        QHash<QString, Marco> inicios;
        for (const PunteroElemento& e : c.pantalla().elementos())
            if (ids.contains(e->id()))
                inicios.insert(e->id(), e->marco());
        c.iniciarGesto();
        std::vector<double> tiempos;
        for (const QPointF& d : recorrido) {
            const auto t0 = Cronometro::now();
            c.arrastre().desplazarDesde(inicios, d, true, umbral);
            tiempos.push_back(us(Cronometro::now() - t0));
        }
        c.arrastre().terminarArrastre();
        contar(estado, "paso_ms", tiempos, 1000);
    }
    AjustesLienzo::instancia().fijarCuadriculaActiva(cuadricula);
    AjustesLienzo::instancia().fijarGuiasActivas(guias);
}
BENCHMARK(PasoControlador)
    ->ArgName("elementos")
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

// El extremo de una tubería arrastrado por la pantalla: el destino bajo él en cada movimiento, con la
// rejilla del controlador (`destinoEn`) y recorriendo la pantalla.
static void DestinosDeUnExtremo(benchmark::State& estado)
{
    using namespace BenchEditorArrastre;
    const bool conRejilla = estado.range(0) == 1;
    EditorDiagramaController c(muestra());
    const QList<QPointF> recorrido = PantallaEdicion::recorrido(pasos);
    for (auto _ : estado) {
        std::vector<double> tiempos;
        int conDestino = 0;
        for (const QPointF& d : recorrido) {
            const QPointF p(300 + d.x() * 2, 540 + d.y());
            const auto t0 = Cronometro::now();
            const auto destino = conRejilla
                                     ? c.tuberias().destinoEn(p, false, u"tb0"_s)
                                     : PantallaEdicion::destinoEnLineal(c, c.pantalla(), p, false, u"tb0"_s);
            tiempos.push_back(us(Cronometro::now() - t0));
            conDestino += destino.has_value();
        }
        contar(estado, "destino_us", tiempos);
        estado.counters["con_destino"] = conDestino;
    }
}
BENCHMARK(DestinosDeUnExtremo)
    ->ArgName("rejilla")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

// La rejilla hecha de nuevo (la primera consulta tras abrir una pantalla o cambiar su tamaño).
static void RejillaNueva(benchmark::State& estado)
{
    const PantallaDiagrama& p = *BenchEditorArrastre::muestra().pantallaInicial();
    for (auto _ : estado) {
        RejillaEdicion r(p);
        benchmark::DoNotOptimize(r.capaTuberias());
    }
}
BENCHMARK(RejillaNueva)->Unit(benchmark::kMicrosecond);

// --- El paso del lienzo ------------------------------------------------------------------------------------

// El paso entero del lienzo del editor a escala 1 (la hoja de 1920 × 1080 en un área de 1984 × 1144), con
// guías y cuadrícula: el movimiento del puntero llega al contenido, el paso del controlador (con el
// trazado), la escena puesta al día con la instantánea (lo arrastrado, levantado), la capa del editor y el
// repintado de lo sucio en la ventana. Al lado: (a) QGraphicsView con una QGraphicsScene de las mismas
// cajas como QGraphicsPixmapItem con caché en coordenadas del dispositivo y su índice BSP, moviendo la
// misma selección en cada paso y repintando su vista; (b) el diseño literal: una escena nueva de cada
// instantánea, pintada entera.
namespace BenchEditorLienzo {

using namespace BenchEditorArrastre;

QHash<QString, Marco> iniciosDe(const PantallaDiagrama& p, const QStringList& ids)
{
    QHash<QString, Marco> r;
    for (const PunteroElemento& e : p.elementos())
        if (ids.contains(e->id()))
            r.insert(e->id(), e->marco());
    return r;
}

struct Ajustes
{
    bool cuadricula = AjustesLienzo::instancia().cuadriculaActiva();
    bool guias = AjustesLienzo::instancia().guiasActivas();
    Ajustes()
    {
        AjustesLienzo::instancia().fijarCuadriculaActiva(true);
        AjustesLienzo::instancia().fijarGuiasActivas(true);
    }
    ~Ajustes()
    {
        AjustesLienzo::instancia().fijarCuadriculaActiva(cuadricula);
        AjustesLienzo::instancia().fijarGuiasActivas(guias);
    }
};

} // namespace BenchEditorLienzo

// Con el reloj del proyecto quieto (RelojFalso), el paso es solo el del arrastre: lo que mueve el gesto y
// lo que eso ensucia, como en las referencias, que no animan nada. Con `animado`, cada paso avanza además
// un fotograma (16 ms) y la escena pinta también lo que se anima por su cuenta (el flujo de 60 tuberías,
// los iconos vivos), lo mismo que pinta el visor en cada fotograma: el paso entero de una pantalla viva,
// frente a los 16,7 ms de un fotograma.
static void PasoLienzo(benchmark::State& estado)
{
    using namespace BenchEditorLienzo;
    const Ajustes ajustes;
    const int n = static_cast<int>(estado.range(0));
    const bool animado = estado.range(1) != 0;
    const QStringList ids = tarjetas(n);
    const QList<QPointF> recorrido = PantallaEdicion::recorrido(pasos);
    for (auto _ : estado) {
        RelojFalso reloj;
        EditorDiagramaController c(muestra());
        LienzoEditor lienzo(&c);
        lienzo.resize(1984, 1144);
        lienzo.show();
        QApplication::processEvents();
        ContenidoLienzo* contenido = lienzo.contenido();
        c.seleccionarVarios(ids);
        reloj.saltar(std::chrono::milliseconds(16));
        const QPointF desde = iniciosDe(c.pantalla(), ids).value(ids.first()).rect().center();
        const auto en = [&](QPointF p) { return contenido->hoja().topLeft() + p * contenido->escala(); };
        QMouseEvent pulsar(QEvent::MouseButtonPress, en(desde), contenido->mapToGlobal(en(desde)),
                           Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(contenido, &pulsar);
        std::vector<double> tiempos, controlador, escena, ventana;
        for (const QPointF& d : recorrido) {
            const QPointF p = en(desde + d);
            const auto t0 = Cronometro::now();
            QMouseEvent mover(QEvent::MouseMove, p, contenido->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                              {});
            QApplication::sendEvent(contenido, &mover);
            // El paso del controlador y la escena puesta al día con su aviso.
            contenido->aplicarPendiente();
            const auto t1 = Cronometro::now();
            // Lo sucio de la escena pintado en su imagen (con `animado`, en el fotograma que llega).
            if (animado)
                reloj.saltar(std::chrono::milliseconds(16));
            else
                contenido->fotograma();
            const auto t2 = Cronometro::now();
            // La ventana: la imagen y la capa del editor en lo sucio.
            QApplication::processEvents();
            const auto t3 = Cronometro::now();
            tiempos.push_back(us(t3 - t0));
            controlador.push_back(us(t1 - t0));
            escena.push_back(us(t2 - t1));
            ventana.push_back(us(t3 - t2));
        }
        contar(estado, "controlador_y_aviso_ms", controlador, 1000);
        contar(estado, "escena_ms", escena, 1000);
        contar(estado, "ventana_ms", ventana, 1000);
        const QPointF fin = en(desde + recorrido.last());
        QMouseEvent soltar(QEvent::MouseButtonRelease, fin, contenido->mapToGlobal(fin), Qt::LeftButton,
                           Qt::NoButton, {});
        QApplication::sendEvent(contenido, &soltar);
        contar(estado, "paso_ms", tiempos, 1000);
    }
}
BENCHMARK(PasoLienzo)
    ->ArgNames({"elementos", "animado"})
    ->Args({1, 0})
    ->Args({10, 0})
    ->Args({50, 0})
    ->Args({1, 1})
    ->Args({50, 1})
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

// (a) Las mismas cajas en QGraphicsScene, con las posiciones que da el controlador en cada paso (el paso
// del controlador se mide aparte en PasoControlador y no entra aquí).
static void PasoGraphicsView(benchmark::State& estado)
{
    using namespace BenchEditorLienzo;
    const Ajustes ajustes;
    const int n = static_cast<int>(estado.range(0));
    const QStringList ids = tarjetas(n);
    const QList<QPointF> recorrido = PantallaEdicion::recorrido(pasos);
    // Las posiciones de antemano, del controlador.
    EditorDiagramaController c(muestra());
    const QHash<QString, Marco> inicios = iniciosDe(c.pantalla(), ids);
    c.iniciarGesto();
    QList<QHash<QString, QPointF>> posiciones;
    for (const QPointF& d : recorrido) {
        c.arrastre().desplazarDesde(inicios, d, true, umbral);
        QHash<QString, QPointF> x;
        for (const PunteroElemento& e : c.pantalla().elementos())
            if (inicios.contains(e->id()))
                x.insert(e->id(), e->marco().rect().topLeft());
        posiciones.append(x);
    }
    c.arrastre().terminarArrastre();
    for (auto _ : estado) {
        QGraphicsScene escena(0, 0, 1920, 1080);
        escena.setItemIndexMethod(QGraphicsScene::BspTreeIndex);
        QHash<QString, QGraphicsPixmapItem*> items;
        for (const PunteroElemento& e : muestra().pantallaInicial()->elementos()) {
            const QRectF r = e->marco().rect();
            QPixmap imagen(std::max(1, static_cast<int>(r.width())),
                           std::max(1, static_cast<int>(r.height())));
            imagen.fill(QColor::fromRgb(qHash(e->id()) | 0xFF000000u));
            auto* item = escena.addPixmap(imagen);
            item->setPos(r.topLeft());
            item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
            items.insert(e->id(), item);
        }
        QGraphicsView vista(&escena);
        vista.setFrameShape(QFrame::NoFrame);
        vista.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        vista.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        vista.resize(1920, 1080);
        vista.show();
        QApplication::processEvents();
        std::vector<double> tiempos;
        for (const QHash<QString, QPointF>& x : posiciones) {
            const auto t0 = Cronometro::now();
            for (auto it = x.constBegin(); it != x.constEnd(); ++it)
                items.value(it.key())->setPos(it.value());
            QApplication::processEvents();
            tiempos.push_back(us(Cronometro::now() - t0));
        }
        contar(estado, "paso_ms", tiempos, 1000);
    }
}
BENCHMARK(PasoGraphicsView)
    ->ArgName("elementos")
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

// (b) Una escena nueva de cada instantánea, pintada entera (sin el paso del controlador).
static void PasoEscenaNueva(benchmark::State& estado)
{
    using namespace BenchEditorLienzo;
    const Ajustes ajustes;
    const int n = static_cast<int>(estado.range(0));
    const QStringList ids = tarjetas(n);
    const QList<QPointF> recorrido = PantallaEdicion::recorrido(pasos);
    EditorDiagramaController c(muestra());
    const QHash<QString, Marco> inicios = iniciosDe(c.pantalla(), ids);
    c.iniciarGesto();
    QList<PantallaDiagrama> instantaneas;
    for (const QPointF& d : recorrido) {
        c.arrastre().desplazarDesde(inicios, d, true, umbral);
        instantaneas.append(c.pantalla());
    }
    c.arrastre().terminarArrastre();
    ContextoDiagrama contexto;
    contexto.edicion = true;
    QImage imagen(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : estado) {
        std::vector<double> tiempos;
        for (const PantallaDiagrama& p : instantaneas) {
            const auto t0 = Cronometro::now();
            EscenaDiagrama escena(p, contexto);
            escena.fijarVista(imagen.size(), QTransform());
            QPainter pintor(&imagen);
            escena.pintarCompleto(pintor, 0);
            pintor.end();
            tiempos.push_back(us(Cronometro::now() - t0));
        }
        contar(estado, "paso_ms", tiempos, 1000);
    }
}
BENCHMARK(PasoEscenaNueva)
    ->ArgName("elementos")
    ->Arg(50)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

// --- Aciertos ----------------------------------------------------------------------------------------------

// Las consultas de lo que hay bajo el puntero y dentro de la banda por el mismo recorrido grabado, frente a
// `QGraphicsScene::items` sobre las mismas cajas (los marcos de la pantalla de muestra como rectángulos en
// una QGraphicsScene con su índice BSP). El punto: el destino de un extremo de tubería (`destinoEn`, con la
// rejilla del controlador) y lo que toma el puntero en el lienzo (`nodoEn`, con la rejilla de la escena); la
// banda: la selección de una banda de selección desde una esquina fija hasta el punto (`seleccionBanda`).
namespace BenchEditorAciertos {

using namespace BenchEditorArrastre;

enum Consulta
{
    destinoExtremo,
    nodoBajoPuntero,
    banda,
    escenaQtPunto,
    escenaQtBanda
};

QPointF punto(QPointF d)
{
    return {300 + d.x() * 2, 540 + d.y()};
}

QRectF rectBanda(QPointF d)
{
    return QRectF(QPointF(180, 120), QPointF(600 + d.x() * 3, 400 + d.y() * 1.5)).normalized();
}

} // namespace BenchEditorAciertos

static void Aciertos(benchmark::State& estado)
{
    using namespace BenchEditorAciertos;
    const auto consulta = static_cast<Consulta>(estado.range(0));
    const QList<QPointF> recorrido = PantallaEdicion::recorrido(pasos);
    EditorDiagramaController c(muestra());
    ContextoDiagrama contexto;
    contexto.edicion = true;
    EscenaDiagrama escena(c.pantalla(), contexto);
    QGraphicsScene qt(0, 0, 1920, 1080);
    qt.setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    for (const PunteroElemento& e : c.pantalla().elementos())
        qt.addRect(e->marco().rect());
    // El índice de Qt se hace en la primera consulta.
    benchmark::DoNotOptimize(qt.items(QPointF(1, 1)).size());
    c.tuberias().destinoEn(punto({}), false, u"tb0"_s);
    const EstadoEdicion edicion = c.estado();
    const auto enOtraHoja = [&edicion](const ElementoDiagrama& e) { return edicion.enOtraHoja(e); };
    for (auto _ : estado) {
        std::vector<double> tiempos;
        qsizetype encontrados = 0;
        for (const QPointF& d : recorrido) {
            const auto t0 = Cronometro::now();
            switch (consulta) {
            case destinoExtremo:
                encontrados += c.tuberias().destinoEn(punto(d), false, u"tb0"_s).has_value();
                break;
            case nodoBajoPuntero:
                encontrados += escena.nodoEn(punto(d)) != nullptr;
                break;
            case banda:
                encontrados +=
                    GeometriaLienzo::seleccionBanda(c.pantalla(), rectBanda(d), {}, enOtraHoja).size();
                break;
            case escenaQtPunto:
                encontrados += !qt.items(punto(d)).isEmpty();
                break;
            case escenaQtBanda:
                encontrados += qt.items(rectBanda(d), Qt::IntersectsItemBoundingRect).size();
                break;
            }
            tiempos.push_back(us(Cronometro::now() - t0));
        }
        contar(estado, "consulta_us", tiempos);
        estado.counters["encontrados"] = static_cast<double>(encontrados);
    }
}
BENCHMARK(Aciertos)
    ->ArgName("consulta")
    ->Arg(BenchEditorAciertos::destinoExtremo)
    ->Arg(BenchEditorAciertos::nodoBajoPuntero)
    ->Arg(BenchEditorAciertos::banda)
    ->Arg(BenchEditorAciertos::escenaQtPunto)
    ->Arg(BenchEditorAciertos::escenaQtBanda)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

// --- Búsqueda por tecla ------------------------------------------------------------------------------------

namespace BenchEditorBusqueda {

// La pantalla que se edita mientras se busca.
const QString pantallaActual = u"p5"_s;

// Lo que teclea quien busca, letra a letra: cada consulta deja en la secuencia todos sus principios.
const QStringList& teclas()
{
    static const QStringList t = [] {
        const QStringList consultas = {u"temperatura"_s, u"enfriadora 1"_s, u"sala calderas"_s,
                                       u"consigna"_s,    u"bomba 2"_s,      u"agua fría"_s,
                                       u"simulador"_s,   u"Madrid"_s,       u"alarmas caldera"_s,
                                       u"nave"_s,        u"e12_3"_s,        u"leyenda"_s};
        QStringList r;
        for (const QString& c : consultas)
            for (qsizetype n = 1; n <= c.size(); ++n)
                if (!c.left(n).trimmed().isEmpty())
                    r.append(c.left(n));
        return r;
    }();
    return t;
}

// La búsqueda tal cual se describe: el texto de cada elemento compuesto y normalizado en cada consulta.
QList<ResultadoBusqueda> buscarLiteral(const Diagrama& d, const QString& consulta, const QString& actual)
{
    const QStringList palabras = palabrasBusqueda(consulta);
    const QList<PantallaDiagrama>& pantallas = d.pantallas();
    QList<int> orden;
    for (int i = 0; i < pantallas.size(); ++i)
        if (pantallas[i].id() == actual) {
            orden.append(i);
            break;
        }
    for (int i = 0; i < pantallas.size(); ++i)
        if (orden.isEmpty() || i != orden.first())
            orden.append(i);
    QList<ResultadoBusqueda> r;
    for (const int i : orden) {
        const PantallaDiagrama& p = pantallas[i];
        for (qsizetype j = p.elementos().size() - 1; j >= 0; --j) {
            const PunteroElemento& e = p.elementos()[j];
            if (e->clase() != TipoElemento::desconocido &&
                casaConPalabras(componerTextoBuscable(*e), palabras))
                r.append({e, p});
        }
    }
    return r;
}

QStringList claves(const QList<ResultadoBusqueda>& r)
{
    QStringList c;
    c.reserve(r.size());
    for (const ResultadoBusqueda& x : r)
        c.append(x.pantalla.id() + u'/' + x.elemento->id());
    return c;
}

// Las dos dan lo mismo en cada tecla; si no, el nombre de la primera consulta en que difieren.
std::optional<QString> diferencia()
{
    IndiceBusqueda indice(documento(), pantallaActual);
    for (const QString& q : teclas()) {
        const QStringList literal = claves(buscarLiteral(documento(), q, pantallaActual));
        if (claves(indice.buscar(q)) != literal ||
            claves(buscarEnDiagrama(documento(), q, pantallaActual)) != literal)
            return q;
    }
    return std::nullopt;
}

void porTecla(benchmark::State& estado, bool literal)
{
    if (const auto q = diferencia()) {
        estado.SkipWithError(("resultados distintos con «" + q->toStdString() + "»").c_str());
        return;
    }
    // La caché ya llena (la ha llenado la comprobación).
    std::vector<double> tiempos;
    qsizetype resultados = 0;
    std::vector<double> indices;
    for (auto _ : estado) {
        // Lo que prepara el diálogo al abrirse (con la caché llena, como al volver a abrirlo); aparte.
        const auto inicio = std::chrono::steady_clock::now();
        std::optional<IndiceBusqueda> indice;
        if (!literal)
            indice.emplace(documento(), pantallaActual);
        indices.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - inicio).count());
        for (const QString& q : teclas()) {
            const auto t0 = std::chrono::steady_clock::now();
            const auto r = literal ? buscarLiteral(documento(), q, pantallaActual) : indice->buscar(q);
            tiempos.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
            resultados += r.size();
            benchmark::DoNotOptimize(r.size());
        }
    }
    std::sort(tiempos.begin(), tiempos.end());
    double suma = 0;
    for (const double t : tiempos)
        suma += t;
    std::sort(indices.begin(), indices.end());
    if (!literal)
        estado.counters["indice_us"] = indices[indices.size() / 2];
    estado.counters["teclas"] = static_cast<double>(teclas().size());
    estado.counters["media_us"] = suma / static_cast<double>(tiempos.size());
    estado.counters["mediana_us"] = tiempos[tiempos.size() / 2];
    estado.counters["p99_us"] = tiempos[std::min(tiempos.size() - 1, tiempos.size() * 99 / 100)];
    estado.counters["max_us"] = tiempos.back();
    estado.counters["resultados_por_tecla"] =
        static_cast<double>(resultados) / static_cast<double>(tiempos.size());
}

} // namespace BenchEditorBusqueda

static void BusquedaPorTeclaNuestra(benchmark::State& estado)
{
    BenchEditorBusqueda::porTecla(estado, false);
}
BENCHMARK(BusquedaPorTeclaNuestra)->Iterations(3)->Unit(benchmark::kMillisecond);

static void BusquedaPorTeclaLiteral(benchmark::State& estado)
{
    BenchEditorBusqueda::porTecla(estado, true);
}
BENCHMARK(BusquedaPorTeclaLiteral)->Iterations(3)->Unit(benchmark::kMillisecond);

// El diálogo abierto por primera vez y su primera tecla, con la caché vacía: al preparar el índice compone y
// guarda el texto de los 6000 elementos.
static void BusquedaEnFrio(benchmark::State& estado)
{
    for (auto _ : estado) {
        estado.PauseTiming();
        olvidarTextosBuscables();
        estado.ResumeTiming();
        IndiceBusqueda indice(documento(), BenchEditorBusqueda::pantallaActual);
        benchmark::DoNotOptimize(indice.buscar(u"t"_s).size());
    }
}
BENCHMARK(BusquedaEnFrio)->Iterations(20)->Unit(benchmark::kMillisecond);

// --- Reasignar equipos --------------------------------------------------------------------------------

namespace BenchEditorReasignar {

constexpr int equipos = 40;
constexpr int parametros = 6;

ParametroControl parametro(qint64 id, qint64 libreria)
{
    ParametroControl p;
    p.id = id;
    p.nombre = u"Parámetro "_s + QString::number(libreria);
    p.parametroLibreria = libreria;
    return p;
}

// El documento grande con cada referencia (y cada elemento) apuntando a uno de los 40 equipos de fuera.
const nlohmann::ordered_json& documentoAjeno()
{
    static const nlohmann::ordered_json j = [] {
        nlohmann::ordered_json d = arbol();
        int n = 0;
        std::function<void(nlohmann::ordered_json&, bool)> recorrer = [&](nlohmann::ordered_json& v,
                                                                          bool elemento) {
            if (v.is_object()) {
                if (v.contains("controlUuid") || elemento) {
                    v["controlUuid"] = "fuera-" + std::to_string(n % equipos);
                    v["parametroId"] = n % parametros + 1;
                    v["equipo"] = "Equipo " + std::to_string(n % equipos);
                    ++n;
                }
                for (auto& [clave, hijo] : v.items())
                    recorrer(hijo, clave == "elementos");
            } else if (v.is_array()) {
                for (auto& hijo : v)
                    recorrer(hijo, elemento);
            }
        };
        recorrer(d, false);
        return d;
    }();
    return j;
}

struct Escenario
{
    CatalogoOrigen origen;
    QList<EquipoConCatalogo> destino;
    EmparejamientoEquipos emparejamiento;
};

// Origen y destino del mismo modelo; al destino le falta un parámetro de cada equipo.
const Escenario& escenario()
{
    static const Escenario e = [] {
        Escenario r;
        for (int k = 0; k < equipos; ++k) {
            ControlDravium o, d;
            o.uuid = u"fuera-"_s + QString::number(k);
            o.nombre = u"Equipo "_s + QString::number(k);
            o.library = u"XR75CX"_s;
            d.uuid = u"aqui-"_s + QString::number(k);
            d.nombre = u"Aquí "_s + QString::number(k);
            d.library = o.library;
            QList<ParametroControl> po, pd;
            for (int j = 1; j <= parametros; ++j) {
                po.append(parametro(j, 7500 + j));
                if (j != parametros)
                    pd.append(parametro(100 + j, 7500 + j));
            }
            r.origen.insert(o.uuid, EquipoConCatalogo(o, po));
            r.destino.append(EquipoConCatalogo(d, pd));
            r.emparejamiento.append({o.uuid, r.destino.last()});
        }
        return r;
    }();
    return e;
}

} // namespace BenchEditorReasignar

// La cuenta del diálogo tras cambiar un equipo, sobre las referencias leídas al abrirlo.
static void ReasignarRecuento(benchmark::State& estado)
{
    using namespace BenchEditorReasignar;
    const ReferenciasTraslado referencias = ReferenciasTraslado::de(documentoAjeno());
    EmparejamientoEquipos emparejamiento = escenario().emparejamiento;
    int i = 0;
    for (auto _ : estado) {
        emparejamiento[0].second = (++i % 2) ? std::nullopt : std::optional(escenario().destino[0]);
        benchmark::DoNotOptimize(contarTraslado(referencias, emparejamiento, escenario().origen));
    }
}
BENCHMARK(ReasignarRecuento)->Unit(benchmark::kMillisecond);

// Lo mismo rehaciendo la copia reescrita: copia profunda y reescritura del JSON entero.
static void ReasignarRecuentoConCopia(benchmark::State& estado)
{
    using namespace BenchEditorReasignar;
    EmparejamientoEquipos emparejamiento = escenario().emparejamiento;
    int i = 0;
    for (auto _ : estado) {
        emparejamiento[0].second = (++i % 2) ? std::nullopt : std::optional(escenario().destino[0]);
        const TrasladoJson t = trasladarJson(documentoAjeno(), emparejamiento, escenario().origen);
        benchmark::DoNotOptimize(t.pendientes + t.traducidas);
    }
}
BENCHMARK(ReasignarRecuentoConCopia)->Unit(benchmark::kMillisecond);

// La cuenta recorriendo el JSON sin copiarlo (leer las referencias y contarlas).
static void ReasignarRecuentoRecorriendo(benchmark::State& estado)
{
    using namespace BenchEditorReasignar;
    for (auto _ : estado)
        benchmark::DoNotOptimize(
            contarTraslado(documentoAjeno(), escenario().emparejamiento, escenario().origen));
}
BENCHMARK(ReasignarRecuentoRecorriendo)->Unit(benchmark::kMillisecond);

// Lo que se hace una vez al abrir el diálogo y una vez al aplicar.
static void ReasignarLecturaAlAbrir(benchmark::State& estado)
{
    using namespace BenchEditorReasignar;
    for (auto _ : estado)
        benchmark::DoNotOptimize(ReferenciasTraslado::de(documentoAjeno()).referencias().size());
}
BENCHMARK(ReasignarLecturaAlAbrir)->Unit(benchmark::kMillisecond);

static void ReasignarAplicar(benchmark::State& estado)
{
    using namespace BenchEditorReasignar;
    for (auto _ : estado) {
        const TrasladoJson t =
            trasladarJson(documentoAjeno(), escenario().emparejamiento, escenario().origen);
        benchmark::DoNotOptimize(t.json.size());
    }
    const auto cuenta = contarTraslado(documentoAjeno(), escenario().emparejamiento, escenario().origen);
    estado.counters["traducidas"] = cuenta.traducidas;
    estado.counters["pendientes"] = cuenta.pendientes;
}
BENCHMARK(ReasignarAplicar)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    // Lee el documento antes de medir.
    benchmark::DoNotOptimize(documento().pantallas().size());
    benchmark::DoNotOptimize(arbol().size());
    benchmark::DoNotOptimize(BenchEditorArrastre::muestra().pantallas().size());
    benchmark::DoNotOptimize(BenchEditorArrastre::muestraAnclada().pantallas().size());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
