// El mapa de registros de una ventana con 262.144 líneas (los cuatro tipos enteros, 65.536 direcciones cada
// uno, una de cada cuatro de los registros con interpretación) al libro de Excel con sus formatos, frente a
// un bucle desnudo de libxlsxwriter que escribe las mismas celdas sin formatos ni celdas unidas (el suelo), y
// la lectura de ese libro para compararlo.

#include "Main/Navegacion/Pestanas/ModbusScanner/MapeadoExcel.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <array>

using namespace Qt::StringLiterals;

namespace BenchMapeadoExcel {

// Times writing and reading back one large register map, with every benchmark taking its input
// from the same lazily built list. The export goes through the program's own generator, the floor
// writes the cells straight through libxlsxwriter, and the comparison parses a book made by that
// same generator. Each benchmark fetches its input before its timed loop, so whichever runs first
// builds the list without that cost reaching its figure.
constexpr int direccionesPorTipo = 65536;

const std::vector<FilaMapaExcel>& filas()
{
    // Built on the first call and kept for the whole process. The maps are local to the lambda and
    // `e` only points at them, so the rows have to be built before it returns.
    static const std::vector<FilaMapaExcel> todas = [] {
        std::map<DireccionModbus, ValorModbus> valores;
        std::map<DireccionModbus, Interpretacion> interpretaciones;
        Interpretacion i;
        i.conSigno = true;
        i.multiplicador = 0.1;
        i.unidad = u"bar"_s;
        for (int t = 1; t <= 4; ++t) {
            for (int a = 0; a < direccionesPorTipo; ++a) {
                // Types 1 and 2 hold bits, true at every third address. Types 3 and 4 hold 16-bit
                // values: 37 is odd, so the product modulo 65536 gives each address a different
                // one, e.g. 1772 × 37 = 65564 becomes 28.
                if (t <= 2)
                    valores[{t, a}] = a % 3 == 0;
                else
                    valores[{t, a}] = (a * 37) % 65536;
                if (t >= 3 && a % 4 == 0)
                    interpretaciones[{t, a}] = i;
            }
        }
        EntradaFilas e;
        e.valores = &valores;
        e.tiposSeleccionados = {1, 2, 3, 4};
        e.interpretaciones = &interpretaciones;
        return Modbus::filasParaExcel(Modbus::construirFilas(e), valores, interpretaciones);
    }();
    return todas;
}

void BM_ExportarMapa(benchmark::State& estado)
{
    const auto& f = filas();
    for (auto _ : estado) {
        auto bytes = Modbus::_generarBytesExcel(f);
        if (!bytes)
            estado.SkipWithError("no se generó el libro");
        benchmark::DoNotOptimize(bytes);
    }
    estado.counters["lineas"] = double(f.size());
}

// Las mismas celdas, una a una, sin formato alguno, y los bytes leídos de vuelta como hace la exportación.
void BM_SueloLibxlsxwriter(benchmark::State& estado)
{
    const auto& f = filas();
    for (auto _ : estado) {
        QTemporaryDir carpeta;
        const QByteArray ruta = carpeta.filePath(u"suelo.xlsx"_s).toLocal8Bit();
        const QByteArray temporales = carpeta.path().toLocal8Bit();
        lxw_workbook_options opciones{};
        // The option keeps only the pointer, so `temporales` must outlive `workbook_close`.
        opciones.tmpdir = const_cast<char*>(temporales.constData());
        lxw_workbook* libro = workbook_new_opt(ruta.constData(), &opciones);
        lxw_worksheet* hoja = workbook_add_worksheet(libro, "Mapeado");
        const std::array<const char*, 9> cabeceras = {"Tipo",        "Dirección",          "Dirección (hex)",
                                                      "Valor crudo", "Con signo",          "Bits",
                                                      "Offset",      "Valor interpretado", "Unidad"};
        for (int c = 0; c < 9; ++c)
            worksheet_write_string(hoja, 0, lxw_col_t(c), cabeceras[std::size_t(c)], nullptr);
        // Row 0 holds the headers.
        lxw_row_t n = 1;
        for (const FilaMapaExcel& fila : f) {
            // A row that is not data carries just its name, in column 0, and still takes up a
            // sheet row.
            if (fila.fila != TipoFila::dato) {
                worksheet_write_string(hoja, n++, 0, fila.nombre.toUtf8().constData(), nullptr);
                continue;
            }
            worksheet_write_string(hoja, n, 0, fila.nombre.toUtf8().constData(), nullptr);
            worksheet_write_number(hoja, n, 1, fila.direccion, nullptr);
            const std::array<const QString*, 7> textos = {
                &fila.direccionHex, &fila.valorCrudo,        &fila.conSigno, &fila.bits,
                &fila.offset,       &fila.valorInterpretado, &fila.unidad};
            // Name and address fill columns 0 and 1, so text 0 lands in column 2 and text 6 in
            // column 8.
            for (int c = 0; c < 7; ++c)
                worksheet_write_string(hoja, n, lxw_col_t(c + 2),
                                       textos[std::size_t(c)]->toUtf8().constData(), nullptr);
            ++n;
        }
        // Closing is what writes the file, so it has to come before the read.
        workbook_close(libro);
        QFile archivo(QString::fromLocal8Bit(ruta));
        archivo.open(QIODevice::ReadOnly);
        QByteArray bytes = archivo.readAll();
        benchmark::DoNotOptimize(bytes);
    }
    estado.counters["lineas"] = double(f.size());
}

void BM_CompararMapa(benchmark::State& estado)
{
    static const QByteArray bytes = *Modbus::_generarBytesExcel(filas());
    for (auto _ : estado) {
        auto lineas = Modbus::_parsearBytesExcel(bytes);
        // One line per address is expected, 4 × 65,536 = 262,144. The failure test comes first so
        // that `valor()` is not reached on a failed read.
        if (!lineas || lineas.valor().size() != 4 * std::size_t(direccionesPorTipo))
            estado.SkipWithError("el libro no se leyó entero");
        benchmark::DoNotOptimize(lineas);
    }
}

// With a single iteration, each time is one sample rather than an average.
BENCHMARK(BM_ExportarMapa)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SueloLibxlsxwriter)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CompararMapa)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace BenchMapeadoExcel

BENCHMARK_MAIN();
