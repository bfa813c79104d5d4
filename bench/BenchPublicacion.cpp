// Publicar un instalador de 150 MB (comprobar su firma, subirlo con ella a lo provisional leyéndolo del
// disco y ponerlos en su sitio) frente a curl subiendo el mismo fichero una vez al mismo cubo, contra el
// servidor local de las pruebas. Necesita el clúster de pruebas (VELMORA_PG_HOST, VELMORA_PG_PUERTO).

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Main/Navegacion/Pestanas/Usuarios/Actualizaciones/PublicadorInstalador.h"
#include "Main/Navegacion/Pestanas/Usuarios/Actualizaciones/ReglasActualizaciones.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace BenchPublicacion {

// Times two routes for sending one generated file to the local test server, in wall-clock
// milliseconds. Both benchmarks share a lazily built environment that holds the temporary
// directory, the file with its signature and a client logged in as administrator; whichever runs
// first builds it before its timing loop. One route is a coroutine that uploads provisionally and
// then publishes what that upload returned. The other launches curl with the same client's key and
// token. A failed route marks its benchmark as an error instead of giving a time.
constexpr qint64 tamano = 150LL * 1024 * 1024;

struct Entorno
{
    QTemporaryDir dir;
    QString instalador;
    std::unique_ptr<ClienteBackend> cliente;
};

// Vive hasta el final de main, que lo suelta antes que la aplicación y los servidores de prueba.
std::unique_ptr<Entorno>& entornoVivo()
{
    static std::unique_ptr<Entorno> e;
    return e;
}

Entorno& entorno()
{
    auto& vivo = entornoVivo();
    if (vivo)
        return *vivo;
    vivo = std::make_unique<Entorno>();
    Entorno& e = *vivo;
    auto& servidor = ServidorBackendPrueba::instancia();
    servidor.crearUsuario("admin.bench@velmora.test", "Secreto-Bench1", "admin");
    e.cliente =
        std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), ClienteBackend::Opciones{});
    auto sesion = esperar(
        e.cliente->auth()->iniciarSesionConContrasena(u"admin.bench@velmora.test"_s, u"Secreto-Bench1"_s));
    if (!sesion.ok())
        qFatal("sin sesión de administrador");
    e.instalador = e.dir.filePath(u"Velmora.exe"_s);
    QFile f(e.instalador);
    f.open(QIODevice::WriteOnly);
    // The chunk can start uninitialised because each pass fills it with random 32-bit words before
    // writing. At 1 MiB per chunk, 150 passes give exactly 157,286,400 bytes.
    QByteArray trozo(qsizetype{1024} * 1024, Qt::Uninitialized);
    for (qint64 escrito = 0; escrito < tamano; escrito += trozo.size()) {
        QRandomGenerator::global()->generate(reinterpret_cast<quint32*>(trozo.data()),
                                             reinterpret_cast<quint32*>(trozo.data() + trozo.size()));
        f.write(trozo);
    }
    // Closing flushes the buffered tail, so the signing process started next reads the whole file.
    f.close();
    QProcess p;
    p.start(QStringLiteral(VELMORA_RAIZ_FUENTES "/scripts/clave-actualizaciones"),
            {QStringLiteral(VELMORA_DIR_BUILD), u"firmar"_s, e.instalador});
    p.waitForFinished(120000);
    QFile sig(ReglasActualizaciones::nombreFirma(e.instalador));
    sig.open(QIODevice::WriteOnly);
    sig.write(p.readAllStandardOutput());
    return e;
}

// The result goes out through bien, set on each path before the coroutine ends. The caller keeps
// bien and the publisher alive by blocking until then.
QCoro::Task<> publicar(PublicadorInstalador* publicador, QString ruta, bool* bien)
{
    auto subida = co_await publicador->subirProvisional(ruta, u"Velmora Technology Beta.exe"_s);
    if (!subida.ok()) {
        *bien = false;
        co_return;
    }
    // The value from the provisional upload ties the two steps together, so publication can't
    // start without a successful upload.
    PublicacionCanal p{u"beta"_s, u"Velmora Technology Beta.exe"_s, u"9.0.0"_s, {}, {}, {}, subida.valor()};
    auto r = co_await publicador->publicar(std::move(p));
    *bien = r.ok();
}

} // namespace BenchPublicacion

static void PublicarFirmado(benchmark::State& estado)
{
    auto& e = BenchPublicacion::entorno();
    PublicadorInstalador publicador(e.cliente.get());
    for (auto _ : estado) {
        bool bien = false;
        QCoro::waitFor(BenchPublicacion::publicar(&publicador, e.instalador, &bien));
        if (!bien) {
            estado.SkipWithError("la publicación falló");
            break;
        }
    }
}
// Real time counts the waits on the server, which this process's CPU time would miss.
BENCHMARK(PublicarFirmado)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

static void CurlUnaSubida(benchmark::State& estado)
{
    auto& e = BenchPublicacion::entorno();
    const QString url = e.cliente->url() + u"/storage/v1/object/releases/curl.exe"_s;
    for (auto _ : estado) {
        QProcess curl;
        // The body is discarded and only the status code reaches standard output, so the check
        // below can compare it with 200. An explicit POST replaces the PUT that -T implies.
        curl.start(u"curl"_s, {u"-s"_s, u"-o"_s, u"/dev/null"_s, u"-w"_s, u"%{http_code}"_s, u"-X"_s,
                               u"POST"_s, u"-H"_s, u"apikey: "_s + e.cliente->claveAnon(), u"-H"_s,
                               u"Authorization: Bearer "_s + QString::fromLatin1(e.cliente->portador()),
                               u"-H"_s, u"Content-Type: application/octet-stream"_s, u"-H"_s,
                               u"x-upsert: true"_s, u"-T"_s, e.instalador, url});
        // If ten minutes pass without an end, no status has been printed and the run counts as
        // failed.
        curl.waitForFinished(600000);
        if (curl.readAllStandardOutput().trimmed() != "200") {
            estado.SkipWithError("curl falló");
            break;
        }
    }
}
BENCHMARK(CurlUnaSubida)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv)
{
    // The application object must exist before the benchmarks run, since their waits rely on Qt's
    // event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchPublicacion::entornoVivo().reset();
    return 0;
}
