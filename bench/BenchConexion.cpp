// Un fotograma animado de la cadena (el tramo del cloud midiéndose, con su cometa) y del radar (barriendo)
// del elemento de conexión a 2× el tamaño de texto: lo quieto guardado y solo el pulso pintado encima, frente
// al mismo dibujo entero en cada fotograma con guiones de lápiz y degradados hechos al pintar. Y con el pulso
// quieto, cuántos fotogramas pide el elemento a la escena (ninguno).

#include "Diagrama/Conexion/VistasConexion.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Vivo/Conexion/ConexionDiagrama.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace BenchConexion {

constexpr double tamanoTexto = 44;
const QSize tamano(1200, 560);

VistaConexion vista(AspectoConexion aspecto)
{
    ElementoConexion base;
    ElementoConexion::Cambios c;
    c.aspecto = aspecto;
    c.estiloTexto = base.estiloTexto().copyWith({.tamano = tamanoTexto});
    DatosVistaConexion::Entradas d;
    d.elemento = base.copyWith(c);
    d.fase = FaseConexion::cloud;
    d.interactivo = true;
    return VistaConexion(DatosVistaConexion::de(d), QSizeF(tamano));
}

void fotogramas(benchmark::State& estado, AspectoConexion aspecto, bool guardado)
{
    const VistaConexion v = vista(aspecto);
    CacheVistaConexion cache;
    QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    TransicionesConexion transiciones;
    VistaConexion::Pincel pincel;
    pincel.transiciones = &transiciones;
    pincel.modo = guardado ? ModoPinturaConexion::trama : ModoPinturaConexion::directo;
    // El primero (el que rehace lo guardado) fuera de la medida.
    cache.pintar(p, v, 1, pincel, !guardado);
    int n = 0;
    for (auto _ : estado) {
        pincel.ahoraMs = n * 16;
        pincel.pulso = static_cast<double>((n * 16) % 1600) / 1600.0;
        if (guardado)
            cache.pintar(p, v, 1, pincel, false);
        else
            v.pintarTodo(p, pincel);
        ++n;
    }
    p.end();
    estado.counters["rehechas"] = cache.rehechas();
}

void CadenaGuardada(benchmark::State& estado)
{
    fotogramas(estado, AspectoConexion::cadena, true);
}
void CadenaDirecta(benchmark::State& estado)
{
    fotogramas(estado, AspectoConexion::cadena, false);
}
void RadarGuardado(benchmark::State& estado)
{
    fotogramas(estado, AspectoConexion::radar, true);
}
void RadarDirecto(benchmark::State& estado)
{
    fotogramas(estado, AspectoConexion::radar, false);
}

// La muestra del editor en la cadena y el radar (una conexión mala: nada late): en 120 fotogramas no pide
// ninguno.
void PulsoQuieto(benchmark::State& estado)
{
    int pintados = 0;
    for (auto _ : estado) {
        pintados = 0;
        for (const AspectoConexion aspecto : {AspectoConexion::cadena, AspectoConexion::radar}) {
            ElementoConexion base;
            ElementoConexion::Cambios c;
            c.aspecto = aspecto;
            ConexionDiagramaController::Entradas e;
            e.elemento = base.copyWith(c);
            e.muestra = true;
            e.verAlarmas = true;
            ConexionDiagrama nodo(e, false);
            nodo.fijarRect(QRectF(QPointF(), QSizeF(tamano)));
            for (int f = 0; f < 120; ++f)
                pintados += nodo.animado(f * 16) ? 1 : 0;
        }
    }
    estado.counters["pintados"] = pintados;
}

} // namespace BenchConexion

BENCHMARK(BenchConexion::CadenaGuardada)->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchConexion::CadenaDirecta)->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchConexion::RadarGuardado)->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchConexion::RadarDirecto)->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchConexion::PulsoQuieto)->Iterations(1);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fuentes::registrar();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
