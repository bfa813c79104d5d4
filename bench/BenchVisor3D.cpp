// La página del visor 3D (model-viewer, con sus puntos, piezas y velo) frente a una página mínima de
// three.js con solo GLTFLoader y DRACOLoader y el mismo modelo: un GLB de 100 000 triángulos con Draco,
// servido por HTTP local, en una vista de 1280x720 bajo Xvfb (WebGL sobre llvmpipe). Tres medidas por
// página: el tiempo hasta "cargado", la mediana del tiempo entre fotogramas con el modelo girando y la CPU
// por fotograma, que el vsync no redondea (bench/visor3d/medir.sh hace el modelo, arranca Xvfb y da las
// medianas y las razones), con la configuración de la GL que elige la aplicación. El recorrido a pie, con su
// sombreado, andando por el edificio de prueba con un suelo de 100 000 triángulos, frente a la página mínima
// con el mismo edificio.

#include "Diagrama/Visor3D/Visor3D.h"
#include "Plataforma/Web/EsquemaWeb.h"
#include "Plataforma/Web/VistaWeb.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QTcpServer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>

#include <time.h>

using namespace Qt::StringLiterals;

namespace BenchVisor3D {

QString& urlModelo()
{
    static QString u;
    return u;
}

// El edificio de prueba del recorrido con su suelo de 100 000 triángulos (vacío sin VELMORA_BENCH_EDIFICIO).
QString& urlEdificio()
{
    static QString u;
    return u;
}

const QString paginaDesnuda = uR"(<!DOCTYPE html><html><head><meta charset="utf-8">
<style>html,body{margin:0;height:100%;overflow:hidden;background:transparent}canvas{display:block}</style>
<script type="importmap">{"imports":{"three":"velmora://web/three/build/three.module.js","three/addons/":"velmora://web/three/examples/jsm/"}}</script>
</head><body><script type="module">
import * as THREE from 'three';
import { GLTFLoader } from 'three/addons/loaders/GLTFLoader.js';
import { DRACOLoader } from 'three/addons/loaders/DRACOLoader.js';
const r = new THREE.WebGLRenderer({ antialias: true, alpha: true });
r.setPixelRatio(window.devicePixelRatio); r.setSize(innerWidth, innerHeight); document.body.appendChild(r.domElement);
const escena = new THREE.Scene();
escena.add(new THREE.HemisphereLight(0xffffff, 0x666666, 2));
const camara = new THREE.PerspectiveCamera(45, innerWidth / innerHeight, 0.01, 100); camara.position.set(0, 0.4, 2.2); camara.lookAt(0, 0, 0);
const draco = new DRACOLoader(); draco.setDecoderPath('velmora://web/three/examples/jsm/libs/draco/gltf/');
const l = new GLTFLoader(); l.setDRACOLoader(draco);
l.load(@@URL@@, (g) => {
  escena.add(g.scene);
  r.setAnimationLoop(() => { g.scene.rotation.y += 0.005; r.render(escena, camara); });
  chrome.webview.postMessage({ tipo: 'cargado' });
}, undefined, () => chrome.webview.postMessage({ tipo: 'fallo' }));
</script></body></html>)"_s;

// La mediana del tiempo entre fotogramas durante 3 s, en ms.
const QString medirFotogramasJs =
    uR"((function(){window.__dt=[];let t0=performance.now();const f=(t)=>{window.__dt.push(t-t0);t0=t;
if(window.__dt.length<400&&performance.now()-window.__ini<3000)requestAnimationFrame(f);else window.__fin=true;};
window.__ini=performance.now();requestAnimationFrame(f);})())"_s;

QVariant evaluar(QWebEngineView* v, const QString& js)
{
    QVariant r;
    bool hecho = false;
    v->page()->runJavaScript(js, [&](const QVariant& x) {
        r = x;
        hecho = true;
    });
    QElapsedTimer t;
    t.start();
    while (!hecho && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return r;
}

// Tiempo de CPU de este proceso, que lleva dentro el GPU de Chromium (y con él el raster de llvmpipe).
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Fotogramas
{
    // La mediana del tiempo entre fotogramas, en ms (el vsync la redondea a 16,7 ms, 33,3 ms...).
    double mediana = 0;
    // La CPU de este proceso por fotograma mientras se miden: lo que cuesta uno sin el redondeo del vsync,
    // y menos sensible a lo ocupada que esté la máquina.
    double cpu = 0;
};

Fotogramas medirFotogramas(QWebEngineView* v)
{
    const double cpu0 = cpuMs();
    evaluar(v, medirFotogramasJs);
    QElapsedTimer t;
    t.start();
    while (!evaluar(v, u"window.__fin === true"_s).toBool() && t.elapsed() < 10000)
        QTest::qWait(100);
    const double cpu = cpuMs() - cpu0;
    QList<double> dt;
    for (const QVariant& x : evaluar(v, u"window.__dt.slice(1)"_s).toList())
        dt.append(x.toDouble());
    if (dt.isEmpty())
        return {};
    std::sort(dt.begin(), dt.end());
    return {dt[dt.size() / 2], cpu / static_cast<double>(dt.size() + 1)};
}

// El recorrido a pie (con su sombreado) andando en círculo por el edificio, o la página mínima con el
// edificio. `propia` elige el recorrido.
void medirRecorrido(benchmark::State& estado, bool propia)
{
    if (urlEdificio().isEmpty()) {
        estado.SkipWithError("sin VELMORA_BENCH_EDIFICIO");
        return;
    }
    std::vector<double> fotogramas;
    std::vector<double> cpus;
    std::vector<double> planoFotograma;
    std::vector<double> planoRebanada;
    for (auto _ : estado) {
        QWidget raiz;
        raiz.resize(1280, 720);
        QElapsedTimer reloj;
        bool cargado = false;
        QWebEngineView* vista = nullptr;
        std::unique_ptr<Visor3D> visor;
        std::unique_ptr<VistaWeb> web;
        reloj.start();
        if (propia) {
            OpcionesVisor3D o;
            o.url = urlEdificio();
            o.recorrido = true;
            o.sombreado = true;
            o.entrada = EntradaRecorrido({0, 1.6, 0}, 0, 0);
            o.alCargado = [&] { cargado = true; };
            visor = std::make_unique<Visor3D>(o, nullptr, &raiz);
            visor->setGeometry(0, 0, 1280, 720);
            vista = visor->web()->vista();
        } else {
            web = std::make_unique<VistaWeb>(&raiz);
            web->activarPuente();
            web->setGeometry(0, 0, 1280, 720);
            QObject::connect(web.get(), &VistaWeb::mensaje, [&](const QJsonValue& m) {
                if (m[u"tipo"_s].toString() == u"cargado")
                    cargado = true;
            });
            QString html = paginaDesnuda;
            html.replace(u"@@URL@@"_s, u"'"_s + urlEdificio() + u"'"_s);
            web->mostrarHtml(html, EsquemaWeb::base());
            vista = web->vista();
        }
        raiz.show();
        while (!cargado && reloj.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        estado.SetIterationTime(static_cast<double>(reloj.nsecsElapsed()) / 1e9);
        if (!cargado) {
            estado.SkipWithError("no llegó a cargar");
            break;
        }
        if (propia) {
            // Tras el vuelo de entrada, adelante y girando a la vez: la postura cambia en cada fotograma.
            QElapsedTimer t;
            t.start();
            while (evaluar(vista, u"window.estadoRecorrido().vuelo"_s).toBool() && t.elapsed() < 10000)
                QTest::qWait(100);
            // El plano de la planta se analiza mientras dura el vuelo de entrada: el mayor intervalo entre
            // fotogramas mientras tanto y el mayor trozo de trabajo entre dos cesiones a la página.
            while (evaluar(vista, u"window.estadoPlano().hechos"_s).toInt() < 1 && t.elapsed() < 30000)
                QTest::qWait(100);
            const QVariantMap plano = evaluar(vista, u"window.estadoPlano()"_s).toMap();
            const auto mayor = [](const QVariantList& l) {
                double m = 0;
                for (const QVariant& v : l)
                    m = std::max(m, v.toDouble());
                return m;
            };
            planoFotograma.push_back(mayor(plano.value(u"fotogramas"_s).toList()));
            planoRebanada.push_back(mayor(plano.value(u"rebanadas"_s).toList()));
            evaluar(vista, u"['KeyW', 'ArrowLeft'].forEach((c) => window.dispatchEvent("
                           u"new KeyboardEvent('keydown', { code: c })))"_s);
        }
        const Fotogramas f = medirFotogramas(vista);
        fotogramas.push_back(f.mediana);
        cpus.push_back(f.cpu);
    }
    std::sort(fotogramas.begin(), fotogramas.end());
    if (!fotogramas.empty())
        estado.counters["fotograma_ms"] = fotogramas[fotogramas.size() / 2];
    std::sort(cpus.begin(), cpus.end());
    if (!cpus.empty())
        estado.counters["cpu_fotograma_ms"] = cpus[cpus.size() / 2];
    std::sort(planoFotograma.begin(), planoFotograma.end());
    if (!planoFotograma.empty())
        estado.counters["plano_mayor_fotograma_ms"] = planoFotograma[planoFotograma.size() / 2];
    std::sort(planoRebanada.begin(), planoRebanada.end());
    if (!planoRebanada.empty())
        estado.counters["plano_mayor_trozo_ms"] = planoRebanada[planoRebanada.size() / 2];
}

void medir(benchmark::State& estado, bool propia)
{
    std::vector<double> fotogramas;
    std::vector<double> cpus;
    for (auto _ : estado) {
        QWidget raiz;
        raiz.resize(1280, 720);
        QElapsedTimer reloj;
        bool cargado = false;
        QWebEngineView* vista = nullptr;
        std::unique_ptr<Visor3D> visor;
        std::unique_ptr<VistaWeb> web;
        reloj.start();
        if (propia) {
            OpcionesVisor3D o;
            o.url = urlModelo();
            o.autoRotar = true;
            o.alCargado = [&] { cargado = true; };
            visor = std::make_unique<Visor3D>(o, nullptr, &raiz);
            visor->setGeometry(0, 0, 1280, 720);
            vista = visor->web()->vista();
        } else {
            web = std::make_unique<VistaWeb>(&raiz);
            web->activarPuente();
            web->setGeometry(0, 0, 1280, 720);
            QObject::connect(web.get(), &VistaWeb::mensaje, [&](const QJsonValue& m) {
                if (m[u"tipo"_s].toString() == u"cargado")
                    cargado = true;
            });
            QString html = paginaDesnuda;
            html.replace(u"@@URL@@"_s, u"'"_s + urlModelo() + u"'"_s);
            web->mostrarHtml(html, EsquemaWeb::base());
            vista = web->vista();
        }
        raiz.show();
        while (!cargado && reloj.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        estado.SetIterationTime(static_cast<double>(reloj.nsecsElapsed()) / 1e9);
        if (!cargado) {
            estado.SkipWithError("no llegó a cargar");
            break;
        }
        const Fotogramas f = medirFotogramas(vista);
        fotogramas.push_back(f.mediana);
        cpus.push_back(f.cpu);
    }
    std::sort(fotogramas.begin(), fotogramas.end());
    if (!fotogramas.empty())
        estado.counters["fotograma_ms"] = fotogramas[fotogramas.size() / 2];
    std::sort(cpus.begin(), cpus.end());
    if (!cpus.empty())
        estado.counters["cpu_fotograma_ms"] = cpus[cpus.size() / 2];
}

void BM_PaginaVisor3D(benchmark::State& estado)
{
    medir(estado, true);
}
void BM_PaginaThreeDesnuda(benchmark::State& estado)
{
    medir(estado, false);
}
BENCHMARK(BM_PaginaVisor3D)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PaginaThreeDesnuda)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_RecorridoAndando(benchmark::State& estado)
{
    medirRecorrido(estado, true);
}
void BM_EdificioThreeDesnudo(benchmark::State& estado)
{
    medirRecorrido(estado, false);
}
BENCHMARK(BM_RecorridoAndando)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EdificioThreeDesnudo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace BenchVisor3D

int main(int argc, char** argv)
{
    // La GL la decide la aplicación (PerfilWeb::prepararGraficos); para medir otra configuración se dan sus
    // banderas y VELMORA_GL_WEB=sin-cambios (bench/visor3d/medir.sh).
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("VELMORA_BENCH_GLB")) {
        std::fprintf(stderr, "VELMORA_BENCH_GLB: el GLB a medir (bench/visor3d/medir.sh lo hace)\n");
        return 2;
    }
    QApplication app(argc, argv);
    QFile f(qEnvironmentVariable("VELMORA_BENCH_GLB"));
    if (!f.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray glb = f.readAll();
    QHttpServer servidor;
    servidor.route(u"/modelo.glb"_s, [glb] {
        QHttpServerResponse r("model/gltf-binary", glb);
        r.setHeader("Access-Control-Allow-Origin", "*");
        return r;
    });
    auto* tcp = new QTcpServer(&app);
    if (!tcp->listen(QHostAddress::LocalHost))
        return 2;
    servidor.bind(tcp);
    BenchVisor3D::urlModelo() = u"http://127.0.0.1:%1/modelo.glb"_s.arg(tcp->serverPort());
    QFile fe(qEnvironmentVariable("VELMORA_BENCH_EDIFICIO"));
    if (fe.open(QIODevice::ReadOnly)) {
        const QByteArray edificio = fe.readAll();
        servidor.route(u"/edificio.glb"_s, [edificio] {
            QHttpServerResponse r("model/gltf-binary", edificio);
            r.setHeader("Access-Control-Allow-Origin", "*");
            return r;
        });
        BenchVisor3D::urlEdificio() = u"http://127.0.0.1:%1/edificio.glb"_s.arg(tcp->serverPort());
    }
    // Chromium y su GPU arrancan con la primera vista del proceso: se arrancan antes, con una página que
    // solo abre un contexto WebGL, para que ese coste no caiga en la primera vuelta del primer banco.
    {
        QWidget raiz;
        raiz.resize(320, 240);
        VistaWeb web(&raiz);
        web.activarPuente();
        web.setGeometry(raiz.rect());
        bool listo = false;
        QObject::connect(&web, &VistaWeb::mensaje, [&](const QJsonValue&) { listo = true; });
        web.mostrarHtml(
            u"<canvas></canvas><script>document.querySelector('canvas').getContext('webgl2');"
            u"requestAnimationFrame(() => chrome.webview.postMessage({ tipo: 'listo' }));</script>"_s,
            EsquemaWeb::base());
        raiz.show();
        QElapsedTimer t;
        t.start();
        while (!listo && t.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
