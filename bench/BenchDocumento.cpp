// Lectura y escritura de un documento de unos 5 MB (20 pantallas de 300 elementos de tipos
// variados, con tuberías enganchadas y contenedores con miembros) frente a RapidJSON leyendo y escribiendo
// los mismos bytes; coste por clave de un objeto de 5000 claves frente a uno de 50.

#include "Diagrama/Documento/Diagrama.h"

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <benchmark/benchmark.h>

#include <string>

namespace BenchDocumento {

std::string elemento(int pantalla, int i)
{
    const std::string id = "\"id\":\"e" + std::to_string(pantalla) + "_" + std::to_string(i) + "\"";
    const std::string marco =
        ",\"marco\":{\"x\":" + std::to_string(i * 7 % 1900) + ".5,\"y\":" + std::to_string(i * 13 % 1000) +
        ".25,\"ancho\":120.0,\"alto\":60.0,\"rotacion\":0.0},\"caja\":{\"relleno\":4294967295,\"bordeColor\":"
        "4288585374,"
        "\"bordeAncho\":1.5,\"radio\":6.0,\"sombra\":0.0,\"opacidad\":1.0,\"padding\":4.0}";
    const std::string ref = "{\"controlUuid\":\"3f2b8c1e-77aa-4c1b-9e0d-" + std::to_string(100000000000 + i) +
                            "\",\"parametroId\":" + std::to_string(i % 97) +
                            ",\"nombre\":\"Temperatura impulsión\",\"equipo\":\"Enfriadora 1\"}";
    const std::string estado =
        ",\"estados\":[{\"fuente\":" + ref +
        ",\"operador\":\"mayor\",\"valor\":45,\"parpadear\":true,\"relleno\":4294901760}]";
    const std::string estilo =
        "\"estiloTexto\":{\"tamano\":24.0,\"color\":4280361249,\"negrita\":false,\"cursiva\":false,"
        "\"alineacion\":\"centro\",\"alineacionVertical\":\"centro\"}";
    switch (i % 16) {
    case 0:
        return "{" + id + ",\"tipo\":\"texto\"" + marco + estado +
               ",\"texto\":\"Impulsión {t} ºC, retorno {r} ºC\"," + estilo +
               ",\"valores\":[{\"clave\":\"t\",\"fuente\":" + ref +
               ",\"decimales\":1},{\"clave\":\"r\",\"fuente\":{\"calculadoId\":\"c1\",\"nombre\":\"Media\"}}]"
               "}";
    case 1:
        return "{" + id + ",\"tipo\":\"parametro\"" + marco +
               ",\"controlUuid\":\"3f2b8c1e-77aa-4c1b-9e0d-5e1f2a3b4c5d\",\"parametroId\":12,\"nombre\":"
               "\"Consigna\",\"equipo\":\"Enfriadora 1\","
               "\"categoria\":\"SET_POINT\",\"mostrarEtiqueta\":true,\"mostrarUnidad\":true,\"decimales\":1,"
               "\"permitirEscritura\":true," +
               estilo +
               ",\"icono\":{\"icono\":\"termometro\",\"reglas\":[{\"operador\":\"mayor\",\"valor\":30,"
               "\"variante\":\"calor\"}]},\"unidad\":\"ºC\"}";
    case 2:
        return "{" + id + ",\"tipo\":\"boton\"" + marco +
               ",\"texto\":\"Sala de "
               "calderas\",\"accion\":{\"tipo\":\"irAPantalla\",\"pantallaId\":\"p3\"}," +
               estilo + ",\"icono\":{\"icono\":\"flecha\"}}";
    case 3:
        return "{" + id + ",\"tipo\":\"icono\"" + marco + estado +
               ",\"icono\":{\"icono\":\"bomba\",\"fuente\":" + ref +
               ",\"reglas\":[{\"operador\":\"igual\",\"valor\":1,\"variante\":\"marcha\"},{\"operador\":"
               "\"entre\",\"valor\":2,\"valor2\":5.5,\"variante\":\"alarma\"}]}}";
    case 4:
        return "{" + id + ",\"tipo\":\"imagen\"" + marco +
               ",\"url\":\"https://almacen.ejemplo/diagramas/planta-" + std::to_string(i) +
               ".svg\",\"ajuste\":\"contener\",\"reglaParametro\":" + ref +
               ",\"reglas\":[{\"operador\":\"igual\",\"valor\":1,\"url\":\"https://almacen.ejemplo/"
               "marcha.svg\"}],"
               "\"vinculos\":[{\"idSvg\":\"tubo\",\"escala\":{\"minimo\":0.0,\"maximo\":60.0,\"colores\":["
               "4281040856,4280923816,4294361924,4293212469]},\"fuente\":" +
               ref +
               ",\"modo\":\"escala\",\"conUnidad\":true}],\"efectos\":{\"brillo\":0.1,\"contraste\":1.2}}";
    case 5:
        return "{" + id + ",\"tipo\":\"modelo3d\"" + marco +
               ",\"url\":\"https://almacen.ejemplo/"
               "nave.glb\",\"autoRotar\":true,\"interactivo\":true,\"puntos\":[{\"id\":\"pt1\",\"posicion\":["
               "1.5,2.0,-3.0],"
               "\"normal\":[0.0,1.0,0.0],\"etiqueta\":\"Caldera\",\"fuente\":" +
               ref +
               ",\"decimales\":1}],\"colorPuntos\":4290652440,\"tamanoPuntos\":15.0,\"vistas\":[{\"id\":"
               "\"v1\",\"nombre\":\"Frente\",\"orbita\":\"0deg 75deg 105%\","
               "\"objetivo\":\"auto auto auto\",\"campo\":\"auto\"}],\"mostrarVistas\":true}";
    case 6:
        return "{" + id + ",\"tipo\":\"grafica\"" + marco + ",\"series\":[{\"fuente\":" + ref +
               ",\"color\":4278190335,\"nombre\":\"Impulsión\"}],\"rango\":\"unaSemana\",\"estadosCircular\":"
               "[{\"valor\":1,\"nombre\":\"Marcha\",\"color\":4278255360}]," +
               estilo + "}";
    case 7:
        // Tubería enganchada al elemento anterior y al siguiente.
        return "{" + id + ",\"tipo\":\"tuberia\"" + marco + ",\"puntos\":[[" + std::to_string(i * 7 % 1900) +
               ".5,100.0],[600.0," + std::to_string(i * 13 % 1000) +
               ".5],[900.0,400.0]],\"inicio\":{\"elemento\":\"e" + std::to_string(pantalla) + "_" +
               std::to_string(i - 1) + "\",\"fx\":1.0,\"fy\":0.5},\"fin\":{\"elemento\":\"e" +
               std::to_string(pantalla) + "_" + std::to_string(i + 1) +
               "\",\"fx\":0.0,\"fy\":0.5,\"puerto\":3},\"fuenteColor\":" + ref +
               ",\"escalaColor\":{\"minimo\":0.0,\"maximo\":60.0,\"colores\":[4281040856,4293212469]},"
               "\"etiqueta\":\"{t} ºC\",\"valoresEtiqueta\":[{\"clave\":\"t\",\"fuente\":" +
               ref + "}]}";
    case 8:
        return "{" + id + ",\"tipo\":\"contenedor\"" + marco +
               ",\"huecos\":4,\"separacion\":8.0,\"margen\":6.0,\"nombreHoja\":\"Frío\",\"hojas\":[{"
               "\"nombre\":\"Calor\",\"huecos\":4,\"columnas\":2,\"uniones\":[[0,1]]}],"
               "\"posicionPestanas\":\"abajo\",\"tamanoPestanas\":22.0,\"transicionHojas\":\"deslizar\","
               "\"velocidadHojas\":\"normal\"}";
    case 9:
        // Miembro del contenedor anterior, en la segunda hoja la mitad de las veces.
        return "{" + id + ",\"tipo\":\"texto\"" + marco + ",\"contenedor\":\"e" + std::to_string(pantalla) +
               "_" + std::to_string(i - 1) + "\",\"hueco\":" + std::to_string(i / 16 % 8) +
               ",\"texto\":\"Sala {t}\"," + estilo + "}";
    case 10:
        return "{" + id + ",\"tipo\":\"alarmas\"" + marco +
               ",\"controlUuid\":\"3f2b8c1e-77aa-4c1b-9e0d-5e1f2a3b4c5d\",\"equipo\":\"Enfriadora "
               "1\",\"otrosEquipos\":[{\"controlUuid\":\"d2\",\"equipo\":\"Caldera\"}],"
               "\"severidades\":[\"high\",\"critical\"],\"rango\":\"sieteDias\",\"soloEnCurso\":false,"
               "\"filtrosVisibles\":true,\"titulo\":\"Alarmas\"," +
               estilo + "}";
    case 11:
        return "{" + id + ",\"tipo\":\"tarjeta\"" + marco +
               ",\"titulo\":\"Sala de calderas\",\"descripcion\":\"Dos calderas de "
               "condensación\",\"icono\":{\"icono\":\"caldera\"},\"color\":4280184793," +
               estilo + ",\"accion\":{\"tipo\":\"irAPantalla\",\"pantallaId\":\"p3\"}}";
    case 12:
        return "{" + id + ",\"tipo\":\"leyenda\"" + marco +
               ",\"titulo\":\"Leyenda\",\"entradas\":[{\"tipo\":\"color\",\"texto\":\"Agua "
               "fría\",\"color\":4278190335},{\"tipo\":\"linea\",\"texto\":\"Impulsión\",\"color\":"
               "4283410910,\"tuberia\":\"t1\"},"
               "{\"tipo\":\"escala\",\"texto\":\"Temperatura\",\"colores\":[4278190335,4294901760],\"desde\":"
               "\"10\",\"hasta\":\"40\"}],\"tamanoTexto\":18.0,\"colorTexto\":4281348144}";
    case 13:
        return "{" + id + ",\"tipo\":\"html\"" + marco +
               ",\"htmlId\":\"pag-1\",\"ruta\":\"html/"
               "simulador.html\",\"nombre\":\"Simulador\",\"datos\":[{\"clave\":\"t\",\"fuente\":" +
               ref + "}]}";
    case 14:
        return "{" + id + ",\"tipo\":\"tiempo\"" + marco +
               ",\"lat\":40.4,\"lng\":-3.7,\"lugar\":\"Madrid\",\"titulo\":\"Exterior\",\"aspecto\":"
               "\"completo\",\"mostrarHoras\":true,\"mostrarDias\":true,"
               "\"mostrarAvisos\":true,\"detalleAlPulsar\":true,\"interior\":" +
               ref + "," + estilo + "}";
    default:
        return "{" + id + ",\"tipo\":\"mapa\"" + marco +
               ",\"pines\":[{\"id\":\"pin1\",\"lat\":41.5,\"lng\":2.1,\"etiqueta\":\"Nave\",\"color\":"
               "4278190335,\"instalacionId\":12}],\"lat\":40.2,\"lng\":-3.7,"
               "\"zoom\":5.6,\"interactivo\":true,\"mostrarEtiquetas\":true,\"tamanoPines\":56.0}";
    }
}

std::string documentoGrande()
{
    std::string s =
        "{\"version\":1,\"pantallaInicialId\":\"p0\",\"transicion\":\"suave\",\"velocidad\":\"normal\","
        "\"calculados\":[{\"id\":\"c1\",\"nombre\":\"Media\",\"expresion\":\"(a+b)/"
        "2\",\"entradas\":[],\"unidad\":\"ºC\"}],\"pantallas\":[";
    for (int p = 0; p < 20; ++p) {
        if (p)
            s += ',';
        s += "{\"id\":\"p" + std::to_string(p) + "\",\"nombre\":\"Pantalla " + std::to_string(p) +
             "\",\"fondo\":{\"color\":4294967295,\"ajuste\":\"cubrir\"},\"elementos\":[";
        for (int i = 0; i < 300; ++i) {
            if (i)
                s += ',';
            s += elemento(p, i);
        }
        s += "]}";
    }
    s += "]}";
    // Forma canónica: los mismos bytes que escribe el documento.
    return Diagrama::desdeTexto(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())))
        .valor()
        .aTexto()
        .toStdString();
}

const std::string& texto()
{
    static const std::string t = documentoGrande();
    return t;
}

// Documento con un objeto de n claves: un elemento desconocido con n claves propias o n equipos ajenos.
std::string conClaves(int n, bool ajenos)
{
    std::string s =
        "{\"version\":1,\"pantallaInicialId\":\"p\",\"transicion\":\"suave\",\"velocidad\":\"normal\",";
    if (ajenos) {
        s += "\"controlesAjenos\":{";
        for (int i = 0; i < n; ++i) {
            if (i)
                s += ',';
            s += "\"equipo-";
            s += std::to_string(i);
            s += "\":{\"cloud\":\"c";
            s += std::to_string(i % 5);
            s += "\"}";
        }
        s += "},\"pantallas\":[]}";
        return s;
    }
    s += "\"pantallas\":[{\"id\":\"p\",\"nombre\":\"P\",\"fondo\":{\"color\":4294967295,\"ajuste\":"
         "\"cubrir\"},\"elementos\":[{\"id\":\"e\",\"tipo\":\"raro\"";
    for (int i = 0; i < n; ++i) {
        s += ",\"clave";
        s += std::to_string(i);
        s += "\":";
        s += std::to_string(i);
    }
    s += "}]}]}";
    return s;
}

} // namespace BenchDocumento

using namespace BenchDocumento;

static void LecturaRapidJson(benchmark::State& estado)
{
    const std::string& t = texto();
    for (auto _ : estado) {
        rapidjson::Document d;
        d.Parse(t.data(), t.size());
        benchmark::DoNotOptimize(d.IsObject());
    }
    estado.SetBytesProcessed(static_cast<int64_t>(estado.iterations() * t.size()));
}
BENCHMARK(LecturaRapidJson)->Unit(benchmark::kMillisecond);

static void LecturaRapidJsonExacta(benchmark::State& estado)
{
    const std::string& t = texto();
    for (auto _ : estado) {
        rapidjson::Document d;
        d.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag>(t.data(),
                                                                                            t.size());
        benchmark::DoNotOptimize(d.IsObject());
    }
    estado.SetBytesProcessed(static_cast<int64_t>(estado.iterations() * t.size()));
}
BENCHMARK(LecturaRapidJsonExacta)->Unit(benchmark::kMillisecond);

static void LecturaRegistros(benchmark::State& estado)
{
    const std::string& t = texto();
    for (auto _ : estado) {
        auto d = Diagrama::desdeTexto(QByteArrayView(t.data(), static_cast<qsizetype>(t.size())));
        benchmark::DoNotOptimize(d.ok());
    }
    estado.SetBytesProcessed(static_cast<int64_t>(estado.iterations() * t.size()));
}
BENCHMARK(LecturaRegistros)->Unit(benchmark::kMillisecond);

static void LecturaRegistrosPorNlohmann(benchmark::State& estado)
{
    const std::string& t = texto();
    for (auto _ : estado) {
        const auto j = nlohmann::ordered_json::parse(t, nullptr, false);
        auto d = Diagrama::desdeJson(j);
        benchmark::DoNotOptimize(d.version());
    }
    estado.SetBytesProcessed(static_cast<int64_t>(estado.iterations() * t.size()));
}
BENCHMARK(LecturaRegistrosPorNlohmann)->Unit(benchmark::kMillisecond);

static void EscrituraRapidJson(benchmark::State& estado)
{
    const std::string& t = texto();
    rapidjson::Document d;
    d.Parse(t.data(), t.size());
    for (auto _ : estado) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> escritor(buffer);
        d.Accept(escritor);
        benchmark::DoNotOptimize(buffer.GetSize());
    }
    estado.SetBytesProcessed(static_cast<int64_t>(estado.iterations() * t.size()));
}
BENCHMARK(EscrituraRapidJson)->Unit(benchmark::kMillisecond);

static void EscrituraRegistros(benchmark::State& estado)
{
    const std::string& t = texto();
    const Diagrama d =
        Diagrama::desdeTexto(QByteArrayView(t.data(), static_cast<qsizetype>(t.size()))).valor();
    for (auto _ : estado) {
        const QByteArray escrito = d.aTexto();
        benchmark::DoNotOptimize(escrito.size());
    }
    estado.SetBytesProcessed(static_cast<int64_t>(estado.iterations() * t.size()));
}
BENCHMARK(EscrituraRegistros)->Unit(benchmark::kMillisecond);

static void EscrituraRegistrosPorNlohmann(benchmark::State& estado)
{
    const std::string& t = texto();
    const Diagrama d =
        Diagrama::desdeTexto(QByteArrayView(t.data(), static_cast<qsizetype>(t.size()))).valor();
    for (auto _ : estado) {
        const std::string escrito = d.aJson().dump();
        benchmark::DoNotOptimize(escrito.size());
    }
    estado.SetBytesProcessed(static_cast<int64_t>(estado.iterations() * t.size()));
}
BENCHMARK(EscrituraRegistrosPorNlohmann)->Unit(benchmark::kMillisecond);

// Lectura y escritura de un documento con un objeto de n claves; items = claves.
static void ObjetoDeClaves(benchmark::State& estado)
{
    const int n = static_cast<int>(estado.range(0));
    const std::string t = conClaves(n, estado.range(1) != 0);
    for (auto _ : estado) {
        auto d = Diagrama::desdeTexto(QByteArrayView(t.data(), static_cast<qsizetype>(t.size())));
        const QByteArray escrito = d->aTexto();
        benchmark::DoNotOptimize(escrito.size());
    }
    estado.SetItemsProcessed(estado.iterations() * n);
}
BENCHMARK(ObjetoDeClaves)->ArgsProduct({{50, 5000}, {0, 1}})->ArgNames({"claves", "ajenos"});

// Lo mismo leyendo con el analizador de nlohmann (inserta cada clave buscándola: cuadrático).
static void ObjetoDeClavesPorNlohmann(benchmark::State& estado)
{
    const int n = static_cast<int>(estado.range(0));
    const std::string t = conClaves(n, estado.range(1) != 0);
    for (auto _ : estado) {
        const auto d = Diagrama::desdeJson(nlohmann::ordered_json::parse(t, nullptr, false));
        benchmark::DoNotOptimize(d.aJson().dump().size());
    }
    estado.SetItemsProcessed(estado.iterations() * n);
}
BENCHMARK(ObjetoDeClavesPorNlohmann)->ArgsProduct({{50, 5000}, {0, 1}})->ArgNames({"claves", "ajenos"});

BENCHMARK_MAIN();
