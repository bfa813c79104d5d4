// El panel de propiedades durante un arrastre: el paso del controlador sobre la pantalla de muestra con
// una tarjeta seleccionada y el panel a la vista con sus filas de marco, como lo llama el lienzo. Mide lo
// que tarda el panel en ponerse al día en cada aviso del paso (sin pintar) y lo que tarda después el
// pintado de lo que cambió.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_panel_propiedades

#include "Editor/Propiedades/FilasElemento.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"

#include "Diagrama/Edicion/ConsultasEdicion.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"

#include "PantallaEdicion.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace Qt::StringLiterals;

namespace BenchPanelPropiedades {

using Reloj = std::chrono::steady_clock;
constexpr int pasos = 240;
constexpr double umbral = 6;

double us(Reloj::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

void contar(benchmark::State& estado, const char* nombre, std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    estado.counters[std::string(nombre) + "_med"] = v[v.size() / 2] / 1000;
    estado.counters[std::string(nombre) + "_p99"] =
        v[static_cast<std::size_t>(0.99 * double(v.size() - 1))] / 1000;
}

} // namespace BenchPanelPropiedades

static void PanelPasoArrastre(benchmark::State& estado)
{
    using namespace BenchPanelPropiedades;
    Propiedades::EstadoSecciones::instancia().usarAlmacen(nullptr);
    const QList<QPointF> recorrido = PantallaEdicion::recorrido(pasos);
    for (auto _ : estado) {
        EditorDiagramaController c(PantallaEdicion::documento());
        const QString id = u"tj47"_s;
        c.seleccionar(id);
        // El aviso llega primero a este reloj, luego al panel y luego al que para el reloj.
        Reloj::time_point inicio;
        std::vector<double> panel, pintado;
        QObject::connect(&c, &EditorDiagramaController::cambiado, [&] { inicio = Reloj::now(); });
        PanelPropiedades vista(&c);
        QObject::connect(&c, &EditorDiagramaController::cambiado,
                         [&] { panel.push_back(us(Reloj::now() - inicio)); });
        vista.resize(340, 900);
        vista.show();
        QCoreApplication::processEvents();
        QHash<QString, Marco> inicios{{id, Edicion::elementoSeleccionado(c.estado())->marco()}};
        c.iniciarGesto();
        panel.clear();
        for (const QPointF& d : recorrido) {
            c.arrastre().desplazarDesde(inicios, d, true, umbral);
            const auto t = Reloj::now();
            QCoreApplication::processEvents();
            pintado.push_back(us(Reloj::now() - t));
        }
        c.arrastre().terminarArrastre();
        contar(estado, "panel_ms", panel);
        contar(estado, "pintado_ms", pintado);
        estado.counters["avisos"] = static_cast<double>(panel.size());
        // Las filas de posición y tamaño a la vista (dos: X e Y, ancho y alto).
        estado.counters["filas_marco"] =
            static_cast<double>(vista.findChildren<Propiedades::ParCamposNumero*>().size());
    }
}
BENCHMARK(PanelPasoArrastre)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
