// Una tecla de la búsqueda en la pantalla de las plantillas de controles con 3000 plantillas en 40 grupos: la
// pantalla que reutiliza sus filas y sus secciones (solo las recoloca) frente a la misma pantalla
// reconstruyendo cada fila y cada sección en cada cambio. Cada vuelta es una tecla: el texto del campo (que
// filtra y pone al día las secciones) y la disposición de la lista, alternando entre "xr" y "xr7".

#include "Main/Navegacion/Pestanas/Instalaciones/PlantillasControles/PlantillasControlesController.h"
#include "Main/Navegacion/Pestanas/Instalaciones/PlantillasControles/PlantillasControlesScreen.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace BenchPantallaPlantillasInterno {

constexpr int numeroPlantillas = 3000;
constexpr int numeroGrupos = 40;

void cargar(PlantillasControlesController* c)
{
    QList<GrupoPlantillasControles> grupos;
    for (int g = 0; g < numeroGrupos; ++g)
        grupos.append({g + 1, u"Grupo %1"_s.arg(g, 2, 10, QChar(u'0'))});
    QList<PlantillaControles> plantillas;
    for (int i = 0; i < numeroPlantillas; ++i) {
        PlantillaControles p;
        p.id = i + 1;
        p.nombre = u"Plantilla %1"_s.arg(numeroPlantillas - i, 4, 10, QChar(u'0'));
        p.library = u"XR%1"_s.arg(i % 100);
        p.modeloNombre = u"Dixell XR%1CX"_s.arg(i % 100);
        p.grupoId = i % numeroGrupos + 1;
        p.usos = i % 5;
        plantillas.append(std::move(p));
    }
    c->aplicarCarga(std::move(plantillas), std::move(grupos));
}

void tecla(benchmark::State& estado, bool reconstruir)
{
    auto* controlador = new PlantillasControlesController(nullptr);
    PlantillasControlesScreen pantalla(controlador);
    pantalla.resize(1000, 800);
    pantalla.show();
    cargar(controlador);
    QApplication::processEvents();
    pantalla.setReconstruirTodo(reconstruir);
    const QString busquedas[] = {u"xr"_s, u"xr7"_s};
    int i = 0;
    for (auto _ : estado) {
        pantalla.campoBusqueda()->setText(busquedas[i % 2]);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        pantalla.lista()->widget()->layout()->activate();
        ++i;
    }
    estado.counters["secciones"] = double(pantalla.secciones().size());
}

} // namespace BenchPantallaPlantillasInterno

static void TeclaReutilizando(benchmark::State& estado)
{
    BenchPantallaPlantillasInterno::tecla(estado, false);
}
BENCHMARK(TeclaReutilizando)->Unit(benchmark::kMillisecond);

static void TeclaReconstruyendo(benchmark::State& estado)
{
    BenchPantallaPlantillasInterno::tecla(estado, true);
}
BENCHMARK(TeclaReconstruyendo)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Movimiento::instancia().forzar(true); // sin entradas ni fundidos: se mide poner al día la lista
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
