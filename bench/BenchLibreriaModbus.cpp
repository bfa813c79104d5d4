// La lectura de una librería de equipo de 60.000 filas: el libro entero con el lector propio recorriendo cada
// celda (lo mismo que hace la referencia, openpyxl en modo de solo lectura: bench/librerias/medir.sh), y la
// importación completa. El libro lo escribe libxlsxwriter una vez, en VELMORA_BENCH_LIBRERIA (o una carpeta
// temporal), donde lo lee también la referencia.

#include "Main/Navegacion/Pestanas/ModbusScanner/LibreriaModbus.h"
#include "Plataforma/Xlsx/LibroXlsx.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdlib>
#include <string>

using namespace Qt::StringLiterals;

namespace BenchLibreriaModbus {

constexpr int filas = 60000;

QString carpeta()
{
    const char* d = std::getenv("VELMORA_BENCH_LIBRERIA");
    const QString c =
        d != nullptr ? QString::fromLocal8Bit(d) : QDir::temp().filePath(u"velmora-bench-libreria"_s);
    QDir().mkpath(c);
    return c;
}

// El libro: cabecera y 60.000 filas de las catorce columnas, con textos repetidos (categorías, unidades) y
// únicos (nombres, descripciones), enteros, reales y máscaras en hexadecimal.
const QByteArray& libro()
{
    static const QByteArray bytes = [] {
        const std::string ruta = QString(carpeta() + u"/libreria-60000.xlsx"_s).toStdString();
        lxw_workbook* wb = workbook_new(ruta.c_str());
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Puntos");
        const char* cabecera[] = {"register", "read",     "name",   "description", "system_category",
                                  "write",    "unit",     "offset", "addition",    "length",
                                  "minvalue", "maxvalue", "value",  "mask"};
        for (int c = 0; c < 14; ++c)
            worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), cabecera[c], nullptr);
        const char* categorias[] = {"SONDAS", "ALARMAS", "CONSIGNAS", "ESTADOS", "CONTADORES"};
        const char* unidades[] = {"°C", "bar", "%", "h", "kW"};
        const char* longitudes[] = {"u16", "s16", "u32", "s32", "1bit"};
        for (int i = 1; i <= filas; ++i) {
            const auto f = static_cast<lxw_row_t>(i);
            const int registro = i / 3; // tres filas por registro
            worksheet_write_number(ws, f, 0, registro, nullptr);
            worksheet_write_number(ws, f, 1, 3 + i % 2, nullptr);
            worksheet_write_string(ws, f, 2, ("Punto " + std::to_string(i)).c_str(), nullptr);
            worksheet_write_string(ws, f, 3, ("Descripción del punto " + std::to_string(i)).c_str(), nullptr);
            worksheet_write_string(ws, f, 4, categorias[i % 5], nullptr);
            worksheet_write_number(ws, f, 5, i % 3 == 0 ? 1 : 0, nullptr);
            worksheet_write_string(ws, f, 6, unidades[i % 5], nullptr);
            worksheet_write_number(ws, f, 7, 0.1, nullptr);
            worksheet_write_number(ws, f, 8, -40, nullptr);
            worksheet_write_string(ws, f, 9, longitudes[i % 5], nullptr);
            worksheet_write_number(ws, f, 10, -500, nullptr);
            worksheet_write_number(ws, f, 11, 1500.5, nullptr);
            worksheet_write_number(ws, f, 12, i % 3, nullptr);
            worksheet_write_string(ws, f, 13, i % 7 == 0 ? "0x0F" : "0", nullptr);
        }
        workbook_close(wb);
        QFile archivo(QString::fromStdString(ruta));
        archivo.open(QIODevice::ReadOnly);
        return archivo.readAll();
    }();
    return bytes;
}

void LeerLibro60000(benchmark::State& estado)
{
    const QByteArray& bytes = libro();
    for (auto _ : estado) {
        auto r = leerLibroXlsx(bytes);
        if (!r) {
            estado.SkipWithError(r.error().mensaje.toStdString().c_str());
            return;
        }
        // Cada celda, como su valor (el número o el texto), igual que la referencia.
        qint64 suma = 0;
        for (const HojaXlsx& h : r.valor().hojas)
            for (const FilaXlsx& f : h.filas)
                for (const auto& [c, celda] : f.celdas)
                    suma += celda.esNumero() ? static_cast<qint64>(celda.numero) : celda.texto.size();
        benchmark::DoNotOptimize(suma);
    }
    estado.counters["celdas"] = double(filas + 1) * 14;
}
BENCHMARK(LeerLibro60000)->Unit(benchmark::kMillisecond)->UseRealTime();

void ImportarLibreria60000(benchmark::State& estado)
{
    const QByteArray& bytes = libro();
    const QDateTime ahora = QDateTime::currentDateTime();
    for (auto _ : estado) {
        auto r = Modbus::parsearLibreriaExcel(bytes, u"libreria-60000.xlsx"_s, ahora);
        benchmark::DoNotOptimize(r.ok() ? r.valor().puntos.size() : 0);
    }
}
BENCHMARK(ImportarLibreria60000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace BenchLibreriaModbus

BENCHMARK_MAIN();
