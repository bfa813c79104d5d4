// El PDF de una respuesta procesada que hace el servidor local: un formulario de 40 campos en 6 secciones con
// 2 firmas y un logo, frente a un documento mínimo de cairo (una página, una línea, la misma cara incrustada)
// hecho al lado. Objetivos: como mucho 3 veces el documento mínimo, y al menos 100 formularios por segundo en
// un núcleo.

#include "EstiloPdfFormulario.h"
#include "GeneradorPdfFormulario.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace BenchPdfFormularioInterno {

// The buffer writes straight into b, so b holds the whole PNG when save returns; the string
// carries binary data, zero bytes included.
std::string png(const QImage& imagen)
{
    QByteArray b;
    QBuffer buffer(&b);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return b.toStdString();
}

// Draws 40 strokes, each 14 px wide and starting at the x where the last one ended, from 20 to
// 580. The seed shifts both cycles of heights, so the two signatures differ yet stay the same from
// run to run: the first stroke goes from y 102 to 81 with seed 1, and from 114 to 72 with seed 2.
std::string firma(int semilla)
{
    QImage imagen(600, 180, QImage::Format_ARGB32);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1E, 0x29, 0x3B), 4));
    for (int i = 0; i < 40; ++i)
        p.drawLine(20 + i * 14, 90 + ((i + semilla) % 5) * 12, 34 + i * 14, 90 - ((i * 3 + semilla) % 7) * 9);
    p.end();
    return png(imagen);
}

// 6 secciones: 38 campos de texto, switch, lista, archivos y fecha, y 2 firmas (emisor y receptor).
DatosPdfFormulario formulario()
{
    DatosPdfFormulario d;
    d.respuestaId = "6f1c2b9e-5d1a-4c55-9a0b-3e2f1d4c7a88";
    d.formularioNombre = "Revisión anual de caldera";
    d.fecha = "05/03/2025  09:07";
    const char* tipos[] = {"texto",       "descripcion", "fecha",   "switchCampo",
                           "desplegable", "archivo",     "telefono"};
    Json secciones = Json::array();
    d.respuestas = Json::object();
    d.respuestasReceptor = Json::object();
    int campo = 0;
    for (int s = 0; s < 6; ++s) {
        Json elementos = Json::array();
        // Two sections of 7 and four of 6 give 14 + 24 = 38 fields; the two signatures make 40.
        const int cuantos = s < 2 ? 7 : 6;
        for (int c = 0; c < cuantos; ++c, ++campo) {
            const std::string id = "campo_" + std::to_string(campo);
            // campo keeps counting across sections, so the types rotate over the whole form: the
            // first three appear 6 times and the other four 5 times.
            const std::string tipo = tipos[campo % 7];
            elementos.push_back(Json{{"id", id}, {"tipo", tipo}, {"etiqueta", "Comprobación " + id}});
            Json valor = "Presión correcta, válvula revisada y junta cambiada (" + id + ")";
            if (tipo == "switchCampo")
                valor = true;
            else if (tipo == "archivo")
                valor = Json::array({Json{{"nombre", "foto_placa.jpg"}}, Json{{"nombre", "informe.pdf"}}});
            else if (tipo == "descripcion")
                valor = std::string(3, ' ') +
                        "Se observa un desgaste leve en el quemador; se recomienda "
                        "revisar de nuevo en seis meses y anotar la lectura del manómetro.";
            d.respuestas[id] = Json{{"campo_id", id}, {"tipo", tipo}, {"valor", valor}};
        }
        // The two answers go to different objects, respuestas and respuestasReceptor. Their ids
        // are also the keys of the images in d.firmas further down, so the names must agree.
        if (s == 5) {
            for (const char* f : {"firma_emisor", "firma_receptor"})
                elementos.push_back(Json{{"id", f}, {"tipo", "firma"}, {"etiqueta", f}});
            d.respuestas["firma_emisor"] = Json{{"tipo", "firma"}, {"valor", "firma_adjunta"}};
            d.respuestasReceptor["firma_receptor"] = Json{{"tipo", "firma"}, {"valor", "firma_adjunta"}};
        }
        secciones.push_back(Json{{"id", "s" + std::to_string(s)},
                                 {"titulo", "Sección " + std::to_string(s + 1)},
                                 {"elementos", elementos}});
    }
    d.estructura = Json{{"version", 1},
                        {"pdf_estilo", Json{{"color_cabecera", 4279592384u},
                                            {"nombre_empresa", "Velmora Technology"},
                                            {"texto_pie", "Documento generado automáticamente"},
                                            {"logo_path", "logos/f/logo.png"}}},
                        {"secciones", secciones}};
    // The style is read from the structure, so pdf_estilo must already be in place.
    d.estilo = EstiloPdf::leer(d.estructura);
    d.firmas["firma_emisor"] = firma(1);
    d.firmas["firma_receptor"] = firma(2);
    QImage logo(240, 120, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawEllipse(10, 10, 220, 100);
    p.end();
    d.logo = png(logo);
    return d;
}

} // namespace BenchPdfFormularioInterno

static void PdfFormulario40Campos(benchmark::State& estado)
{
    // Built outside the loop, so painting and encoding the images stay out of the measured time.
    const DatosPdfFormulario d = BenchPdfFormularioInterno::formulario();
    std::size_t bytes = 0;
    for (auto _ : estado) {
        const std::string pdf = GeneradorPdf::generar(d);
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    estado.counters["bytes"] = double(bytes);
    // One item is one form, so items_per_second compares directly with the goal of 100, that is,
    // 10 ms of CPU time per form.
    estado.SetItemsProcessed(estado.iterations());
}
BENCHMARK(PdfFormulario40Campos)->Unit(benchmark::kMillisecond);

// Para repartir el tiempo: el mismo formulario sin sus dos firmas ni el logo (las imágenes que el PDF
// comprime).
static void PdfFormularioSinImagenes(benchmark::State& estado)
{
    DatosPdfFormulario d = BenchPdfFormularioInterno::formulario();
    // The signature fields and their answers stay in the data; only the image bytes go.
    d.firmas.clear();
    d.logo.clear();
    for (auto _ : estado) {
        const std::string pdf = GeneradorPdf::generar(d);
        benchmark::DoNotOptimize(pdf.data());
    }
    estado.SetItemsProcessed(estado.iterations());
}
BENCHMARK(PdfFormularioSinImagenes)->Unit(benchmark::kMillisecond);

// The base of the 3 to 1 goal. The ratio is not computed here: if this takes 1 ms, the full form
// may take 3.
static void PdfMinimoCairo(benchmark::State& estado)
{
    for (auto _ : estado) {
        const std::string pdf = GeneradorPdf::documentoMinimo("Revisión anual de caldera");
        benchmark::DoNotOptimize(pdf.data());
    }
    estado.SetItemsProcessed(estado.iterations());
}
BENCHMARK(PdfMinimoCairo)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // It must exist before the benchmarks run, since formulario paints inside them. It also takes
    // the options Qt knows out of argv before the benchmark library reads the rest.
    QGuiApplication aplicacion(argc, argv); // solo para pintar las firmas de la muestra
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
