// Bajar y abrir un archivo de 200 MB del almacén por el camino del navegador de carpetas (URL firmada, la
// descarga a un fichero de la caché a medida que llega y el fichero mapeado para el visor) frente a curl
// bajando la misma URL firmada a un fichero, los dos contra el servidor local por la interfaz de bucle.
// Además del tiempo, el pico de memoria propia del proceso durante la descarga (contador "pico_MiB"): la
// meta es no tener el archivo en memoria. Necesita el clúster de pruebas (VELMORA_PG_HOST,
// VELMORA_PG_PUERTO), como ./scripts/test; bench/carpeta/medir.sh lo arranca y lo corre.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace BenchDescargaArchivo {

constexpr qint64 tamano = 200LL * 1024 * 1024;

struct Datos
{
    std::unique_ptr<ClienteBackend> cliente;
    std::unique_ptr<AlmacenArchivos> almacen;
    json fila;
    QTemporaryDir carpeta;
};

std::unique_ptr<Datos>& guardados()
{
    static std::unique_ptr<Datos> d;
    return d;
}

// Un valor de /proc/self/status en KiB ("VmHWM", "VmRSS").
qint64 estadoKiB(const char* clave)
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith(clave))
            return linea.mid(static_cast<qsizetype>(qstrlen(clave)) + 1)
                .trimmed()
                .split(' ')
                .first()
                .toLongLong();
    return 0;
}

// El pico de memoria vuelve a la memoria de ahora.
void reiniciarPico()
{
    QFile f(u"/proc/self/clear_refs"_s);
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

Datos& datos()
{
    std::unique_ptr<Datos>& guardado = guardados();
    if (guardado)
        return *guardado;
    auto p = std::make_unique<Datos>();
    auto& servidor = ServidorBackendPrueba::instancia();
    servidor.crearUsuario("bench-descarga@velmora.test", "Secreto-Descarga1", "admin", "Banco");
    p->cliente =
        std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), ClienteBackend::Opciones{});
    if (!::esperar(p->cliente->auth()->iniciarSesionConContrasena(u"bench-descarga@velmora.test"_s,
                                                                  u"Secreto-Descarga1"_s))
             .ok())
        qFatal("sin sesión");
    p->almacen = std::make_unique<AlmacenArchivos>(p->cliente.get());
    BaseDatosPrueba::instancia().ejecutar(
        "DELETE FROM public.archivos WHERE carpeta_id = 'bench-descarga'; "
        "DELETE FROM public.carpetas WHERE id = 'bench-descarga'; "
        "INSERT INTO public.carpetas (id, nombre) VALUES ('bench-descarga', "
        "'Banco')");
    // El archivo, con bytes que no se repiten en bloques, subido leyéndolo del disco.
    QTemporaryFile origen;
    if (!origen.open())
        qFatal("sin fichero");
    QByteArray bloque(1 << 20, Qt::Uninitialized);
    for (qint64 escrito = 0, n = 0; escrito < tamano; escrito += bloque.size(), ++n) {
        for (qsizetype i = 0; i < bloque.size(); ++i)
            bloque[i] = static_cast<char>((i * 131 + n * 7) & 0xFF);
        origen.write(bloque);
    }
    origen.flush();
    const auto fila = ::esperar(p->almacen->guardarArchivoSubido(
        u"bench-descarga"_s, u"grande.bin"_s, &origen,
        ClienteBackend::OpcionesTransferencia{.tiempoLimiteMs = 120000, .progreso = {}, .corte = {}}));
    if (!fila.ok())
        qFatal("no se subió: %s", qPrintable(AlmacenArchivos::motivoError(fila.error())));
    p->fila = fila.valor();
    guardado = std::move(p);
    return *guardado;
}

} // namespace BenchDescargaArchivo

// El camino del navegador: URL firmada, descarga a un fichero de la caché y el fichero mapeado.
static void DescargaYApertura(benchmark::State& estado)
{
    using namespace BenchDescargaArchivo;
    auto& d = datos();
    qint64 pico = 0;
    for (auto _ : estado) {
        QTemporaryFile fichero(d.carpeta.filePath(u"XXXXXX-grande.bin"_s));
        if (!fichero.open())
            qFatal("sin fichero");
        const qint64 antes = estadoKiB("VmRSS:");
        reiniciarPico();
        QElapsedTimer reloj;
        reloj.start();
        ClienteBackend::OpcionesTransferencia o;
        o.tiempoLimiteMs = 60000;
        const auto r = ::esperar(d.almacen->descargarArchivo(d.fila, &fichero, o));
        if (!r.ok())
            qFatal("la descarga falló");
        fichero.flush();
        uchar* mapa = fichero.map(0, fichero.size());
        if (!mapa || fichero.size() != tamano)
            qFatal("el fichero no está entero");
        const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(mapa), fichero.size());
        benchmark::DoNotOptimize(bytes.constData()[bytes.size() - 1]);
        estado.SetIterationTime(double(reloj.nsecsElapsed()) / 1e9);
        pico = std::max(pico, estadoKiB("VmHWM:") - antes);
        fichero.unmap(mapa);
    }
    estado.counters["pico_MiB"] = double(pico) / 1024.0;
}
BENCHMARK(DescargaYApertura)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Referencia: curl baja la misma URL firmada a un fichero.
static void Curl(benchmark::State& estado)
{
    using namespace BenchDescargaArchivo;
    auto& d = datos();
    for (auto _ : estado) {
        const auto url = ::esperar(d.almacen->enlaceFirmado(d.fila, 60));
        if (!url.ok())
            qFatal("sin URL firmada");
        const QString destino = d.carpeta.filePath(u"curl-grande.bin"_s);
        QElapsedTimer reloj;
        reloj.start();
        QProcess curl;
        curl.start(u"curl"_s, {u"-sS"_s, u"-o"_s, destino, url.valor()});
        if (!curl.waitForFinished(120000) || curl.exitCode() != 0)
            qFatal("curl falló");
        estado.SetIterationTime(double(reloj.nsecsElapsed()) / 1e9);
        if (QFile(destino).size() != tamano)
            qFatal("curl no lo bajó entero");
        QFile::remove(destino);
    }
}
BENCHMARK(Curl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchDescargaArchivo::guardados().reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
