// La galería de modelos 3D abierta sobre 300 modelos hasta la primera rejilla completa (todas las tarjetas
// con su miniatura): con las miniaturas en la caché de disco frente a bajarlas todas del servidor local.
// Necesita el clúster de pruebas (VELMORA_PG_HOST, VELMORA_PG_PUERTO), como ./scripts/test;
// bench/galeria/medir.sh lo arranca y lo corre.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Editor/Galeria/DialogoGaleria.h"
#include "Editor/Galeria/Fuente3D.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Vivo/Bibliotecas/Biblioteca3DRepositorio.h"
#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThreadPool>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace BenchGaleria {

constexpr int modelos = 300;

struct Datos
{
    std::unique_ptr<ClienteBackend> cliente;
    QStringList rutas;
    QTemporaryDir disco;
};

// Los datos de las dos mediciones; `main` los suelta antes de que se vaya la aplicación.
std::unique_ptr<Datos>& guardados()
{
    static std::unique_ptr<Datos> d;
    return d;
}

Datos& datos()
{
    std::unique_ptr<Datos>& guardado = guardados();
    if (guardado)
        return *guardado;
    guardado = [] {
        auto p = std::make_unique<Datos>();
        Datos& d = *p;
        auto& servidor = ServidorBackendPrueba::instancia();
        servidor.crearUsuario("bench-galeria@velmora.test", "Secreto-Galeria1", "admin", "Banco");
        d.cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(),
                                                     ClienteBackend::Opciones{});
        const auto sesion = ::esperar(d.cliente->auth()->iniciarSesionConContrasena(
            u"bench-galeria@velmora.test"_s, u"Secreto-Galeria1"_s));
        if (!sesion.ok())
            qFatal("sin sesión");
        // Miniaturas JPEG de 960 × 600 como las que hace la página del visor, cada una distinta.
        BibliotecaHtmlRepositorio html(d.cliente.get());
        QString valores;
        for (int i = 0; i < modelos; ++i) {
            QImage img(960, 600, QImage::Format_RGB32);
            img.fill(QColor::fromHsv((i * 7) % 360, 120, 230));
            QByteArray jpeg;
            QBuffer b(&jpeg);
            b.open(QIODevice::WriteOnly);
            img.save(&b, "JPEG", 86);
            const auto ruta =
                ::esperar(html.subirMiniatura(u"biblioteca3d/bench-"_s + QString::number(i), jpeg));
            if (!ruta.ok())
                qFatal("no se subió la miniatura");
            d.rutas.append(ruta.valor());
            if (!valores.isEmpty())
                valores += u","_s;
            valores += u"('bench-%1', 'Modelo %1', 'http://127.0.0.1/m.glb', 'biblioteca3d/bench-%1.glb', "
                       u"'%2', 1234, "
                       u"now() - interval '%1 seconds')"_s.arg(i)
                           .arg(ruta.valor());
        }
        BaseDatosPrueba::instancia().ejecutar(
            "DELETE FROM public.diagrama_modelos3d; INSERT INTO public.diagrama_modelos3d "
            "(id, nombre, url, ruta, miniatura, tamano, creado_en) VALUES " +
            valores.toStdString());
        QThreadPool::globalInstance()->waitForDone();
        return p;
    }();
    return *guardado;
}

// Abre la galería y espera a que todas sus tarjetas tengan su miniatura; da los milisegundos.
double abrirHastaCompleta(ClienteBackend* cliente)
{
    auto fuente = Fuente3D::crear(cliente, true);
    auto resultado = std::make_shared<QList<ElementoGaleriaPtr>>();
    QWidget ventana;
    ventana.resize(1280, 900);
    QElapsedTimer reloj;
    reloj.start();
    auto* galeria =
        new BibliotecaGaleria(ContextoDialogoEditor(), fuente, std::nullopt, false, resultado, &ventana);
    galeria->resize(1060, 800);
    ventana.show();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const auto tarjetas = galeria->tarjetas();
        if (tarjetas.size() == modelos &&
            std::all_of(tarjetas.begin(), tarjetas.end(), [](TarjetaGaleria* t) { return t->tieneImagen(); }))
            break;
        if (reloj.elapsed() > 120000)
            qFatal("la rejilla no se completó");
    }
    const double ms = double(reloj.nsecsElapsed()) / 1e6;
    delete galeria;
    QThreadPool::globalInstance()->waitForDone();
    return ms;
}

} // namespace BenchGaleria

// Las miniaturas ya en la caché de disco (de una apertura anterior); la memoria, vacía como al arrancar.
static void MiniaturasEnDisco(benchmark::State& estado)
{
    auto& d = BenchGaleria::datos();
    BibliotecaHtmlRepositorio::fijarCarpetaMiniaturas(d.disco.path());
    BibliotecaHtmlRepositorio::olvidarCaches();
    BenchGaleria::abrirHastaCompleta(d.cliente.get());
    for (auto _ : estado) {
        BibliotecaHtmlRepositorio::olvidarCaches();
        estado.SetIterationTime(BenchGaleria::abrirHastaCompleta(d.cliente.get()) / 1000.0);
    }
}
BENCHMARK(MiniaturasEnDisco)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Referencia: sin disco ni memoria, cada miniatura se baja del servidor local.
static void MiniaturasDelServidor(benchmark::State& estado)
{
    auto& d = BenchGaleria::datos();
    for (auto _ : estado) {
        QTemporaryDir vacio;
        BibliotecaHtmlRepositorio::fijarCarpetaMiniaturas(vacio.path());
        BibliotecaHtmlRepositorio::olvidarCaches();
        estado.SetIterationTime(BenchGaleria::abrirHastaCompleta(d.cliente.get()) / 1000.0);
    }
    BibliotecaHtmlRepositorio::fijarCarpetaMiniaturas({});
}
BENCHMARK(MiniaturasDelServidor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// La aplicación vive en `main` y se va antes de que el proceso deshaga lo estático: si fuera estática, su
// destructor correría ya tras `main`, con el almacén por hilo de Qt deshecho, y el contexto OpenGL que
// comparte Qt WebEngine se cerraría sobre él (la violación de segmento del final).
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // El cliente, su sesión y su gestor de red, antes que la aplicación.
    BenchGaleria::guardados().reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
