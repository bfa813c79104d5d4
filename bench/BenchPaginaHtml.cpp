// Una página de simulador de 5 MB hasta su primer pintado: servida desde memoria por el esquema propio con su
// origen (lo que hace `PaginaHtml`), frente a la misma página escrita a un fichero temporal y cargada desde
// él (la carpeta "velmora_html" de la forma de Windows), en una vista de 1280 × 800 bajo Xvfb. Cada medida va
// de pedir la página a que su primer requestAnimationFrame tras cargar cambia el título; la de memoria cuenta
// también los ficheros que deja en la carpeta temporal (ninguno). bench/paginahtml/medir.sh arranca Xvfb, lo
// corre tres veces y da las medianas y la razón.

#include "Plataforma/Web/EsquemaWeb.h"
#include "Plataforma/Web/VistaWeb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace BenchPaginaHtml {

// 5 MB de simulador: una rejilla de 40 000 celdas con texto, un estilo y el guion que avisa del primer
// pintado.
const QByteArray& pagina()
{
    static const QByteArray html = [] {
        QByteArray h = "<!doctype html><html><head><meta charset=\"utf-8\"><style>"
                       "body{margin:0;font:12px sans-serif}.c{display:inline-block;width:60px;height:18px;"
                       "overflow:hidden;border:1px solid #ddd}</style></head><body><div id=\"s\">";
        int i = 0;
        while (h.size() < qsizetype{5} * 1024 * 1024) {
            h += "<div class=\"c\" data-i=\"" + QByteArray::number(i) + "\">Sensor " + QByteArray::number(i) +
                 " · 21,5 °C · válvula 35 %</div>";
            ++i;
        }
        h += "</div><script>addEventListener('load',function(){requestAnimationFrame(function(){"
             "document.title='pintado';});});</script></body></html>";
        return h;
    }();
    return html;
}

// Espera al título "pintado" (o 60 s) en un bucle de eventos que duerme entre eventos, como el de la
// aplicación: girar con processEvents ocupa un núcleo del proceso que la página necesita en una máquina
// cargada.
bool esperarPintado(QWebEngineView* vista)
{
    if (vista->title() != u"pintado") {
        QEventLoop bucle;
        QObject::connect(vista, &QWebEngineView::titleChanged, &bucle, [&] {
            if (vista->title() == u"pintado")
                bucle.quit();
        });
        QTimer::singleShot(60000, &bucle, &QEventLoop::quit);
        bucle.exec();
    }
    return vista->title() == u"pintado";
}

int ficherosEn(const QString& carpeta)
{
    return static_cast<int>(QDir(carpeta).entryList(QDir::Files).size());
}

QString carpetaTemporal()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).filePath(u"velmora_html"_s);
}

void BM_EsquemaDesdeMemoria(benchmark::State& estado)
{
    const int antes = ficherosEn(carpetaTemporal());
    for (auto _ : estado) {
        VistaWeb web;
        web.resize(1280, 800);
        web.fijarSinNavegar(true);
        web.show();
        QElapsedTimer t;
        t.start();
        const QUrl url = EsquemaWeb::registrarPagina(pagina());
        web.mostrarPagina(url);
        const bool ok = esperarPintado(web.vista());
        estado.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
        EsquemaWeb::olvidarPagina(url);
        if (!ok)
            estado.SkipWithError("la página no se pintó");
    }
    estado.counters["ficheros_nuevos"] = ficherosEn(carpetaTemporal()) - antes;
}

void BM_FicheroTemporal(benchmark::State& estado)
{
    // Como la forma de Windows: el HTML a un fichero de la carpeta temporal y la vista a él. Un perfil propio
    // sin disco que deja leer ficheros (el de la aplicación no navega a file:).
    static QWebEngineProfile perfil;
    perfil.settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    QDir().mkpath(carpetaTemporal());
    int n = 0;
    for (auto _ : estado) {
        QWebEngineView vista;
        vista.setPage(new QWebEnginePage(&perfil, &vista));
        vista.resize(1280, 800);
        vista.show();
        QElapsedTimer t;
        t.start();
        const QString ruta =
            QDir(carpetaTemporal()).filePath(u"pagina_bench_"_s + QString::number(n++) + u".html"_s);
        QFile f(ruta);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(pagina());
        f.close();
        vista.setUrl(QUrl::fromLocalFile(ruta));
        const bool ok = esperarPintado(&vista);
        estado.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
        QFile::remove(ruta);
        if (!ok)
            estado.SkipWithError("la página no se pintó");
    }
}

BENCHMARK(BM_EsquemaDesdeMemoria)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FicheroTemporal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace BenchPaginaHtml

int main(int argc, char** argv)
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    // Chromium arranca antes de medir: una página vacía primero.
    {
        VistaWeb calentar;
        calentar.show();
        const QUrl url = EsquemaWeb::registrarPagina(QByteArray("<p>x</p>"));
        calentar.mostrarPagina(url);
        QElapsedTimer t;
        t.start();
        while (!calentar.cargada() && t.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EsquemaWeb::olvidarPagina(url);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
