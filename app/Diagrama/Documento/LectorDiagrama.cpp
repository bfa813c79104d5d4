// Entradas públicas del lector del documento sobre nlohmann::ordered_json y sobre texto.

// RapidJSON salta blancos y cadenas de 16 en 16 bytes con SSE2 (lee bloques alineados: la copia del texto
// lleva un margen de ceros). Antes de incluirlo por primera vez; el fichero va fuera de los lotes de unity.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif

#include "LectorDiagrama.h"

#include "Plataforma/Backend/LecturaJson.h"

#include <rapidjson/error/en.h>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;

// Entradas públicas sobre nlohmann::ordered_json.

namespace LectorDiagramaInterno {
inline VistaJson::Nlohmann vista(const nlohmann::ordered_json& json)
{
    return VistaJson::Nlohmann(&json);
}

// Lo que la lectura directa mira del texto antes de dárselo a RapidJSON, en una sola pasada.
struct Examen
{
    // Niveles de [ y { abiertos a la vez fuera de las cadenas (como LecturaJson::profundidadMaxima).
    std::size_t profundidad = 0;
    // Un escape \uDC00..\uDFFF (como LecturaJson::conEscapeSustituto).
    bool escapeSustituto = false;
    // Un número fuera de las cadenas de los que RapidJSON 1.1 con precisión completa lee distinto que
    // nlohmann: todas las cifras a cero con exponente ("0e308": pasa un cero a clz, no definido), un
    // exponente de más de 300 (fuera de rango da infinito donde nlohmann da error) o más de 19 cifras (las
    // 20 primeras de 18446744073709551615 y una quinta o más detrás desbordan su mantisa a cero: otra vez
    // clz de cero).
    bool numeroExtremo = false;
    // Posición del primer byte que no es UTF-8 válido (secuencias mal formadas, largas de más,
    // sustitutos o más allá de U+10FFFF), o npos: RapidJSON lee así sin validar, más deprisa.
    std::size_t noUtf8 = std::string::npos;
};

// Bytes de la secuencia UTF-8 válida que empieza en t[i] (un byte de 0x80 o más), o 0 si no lo es.
inline std::size_t secuenciaUtf8(const unsigned char* t, std::size_t i, std::size_t n)
{
    const unsigned char c = t[i];
    const auto continuacion = [&](std::size_t k, unsigned char desde, unsigned char hasta) {
        return i + k < n && t[i + k] >= desde && t[i + k] <= hasta;
    };
    if (c >= 0xC2 && c <= 0xDF)
        return continuacion(1, 0x80, 0xBF) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned char desde = c == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hasta = c == 0xED ? 0x9F : 0xBF;
        return continuacion(1, desde, hasta) && continuacion(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned char desde = c == 0xF0 ? 0x90 : 0x80;
        const unsigned char hasta = c == 0xF4 ? 0x8F : 0xBF;
        return continuacion(1, desde, hasta) && continuacion(2, 0x80, 0xBF) && continuacion(3, 0x80, 0xBF)
                   ? 4
                   : 0;
    }
    return 0;
}

// Si la barra inversa de t[i] empieza un escape de sustituto bajo.
inline bool escapeSustitutoEn(const char* t, std::size_t i, std::size_t n)
{
    return n - i >= 4 && t[i + 1] == 'u' && (t[i + 2] == 'd' || t[i + 2] == 'D') && t[i + 3] != '\0' &&
           std::strchr("cdefCDEF", t[i + 3]);
}

// Primera comilla, barra inversa o byte de 0x80 o más desde `i` (o `n`): de 16 en 16 bytes donde hay
// SSE2 (las cadenas son casi todo el texto).
inline std::size_t comillaBarraOAlto(const char* t, std::size_t i, std::size_t n)
{
#ifdef __SSE2__
    const __m128i comilla = _mm_set1_epi8('"');
    const __m128i barra = _mm_set1_epi8('\\');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, comilla), _mm_cmpeq_epi8(v, barra))) |
                      _mm_movemask_epi8(v);
        if (m)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(m)));
    }
#endif
    while (i < n && t[i] != '"' && t[i] != '\\' && static_cast<unsigned char>(t[i]) < 0x80)
        ++i;
    return i;
}

Examen examinar(const char* t, std::size_t n)
{
    const auto* u = reinterpret_cast<const unsigned char*>(t);
    const auto cifra = [](char c) { return static_cast<unsigned char>(c - '0') <= 9; };
    Examen examen;
    std::size_t nivel = 0;
    std::size_t i = 0;
    // Un byte alto, dentro o fuera de las cadenas (fuera, el texto tampoco es JSON): falso si no es UTF-8.
    const auto alto = [&]() {
        const std::size_t k = secuenciaUtf8(u, i, n);
        if (k == 0) {
            examen.noUtf8 = i;
            return false;
        }
        i += k;
        return true;
    };
    while (i < n) {
        const char c = t[i];
        if (c == '"') {
            // Hasta la comilla que cierra; la barra inversa salta lo que escapa.
            for (i = comillaBarraOAlto(t, i + 1, n); i < n; i = comillaBarraOAlto(t, i, n)) {
                if (t[i] == '"')
                    break;
                if (t[i] == '\\') {
                    examen.escapeSustituto = examen.escapeSustituto || escapeSustitutoEn(t, i, n);
                    i += 2;
                } else if (!alto()) {
                    return examen;
                }
            }
            ++i;
            continue;
        }
        if (static_cast<unsigned char>(c) >= 0x80) {
            if (!alto())
                return examen;
            continue;
        }
        if (c == '[' || c == '{') {
            examen.profundidad = std::max(examen.profundidad, ++nivel);
            ++i;
            continue;
        }
        if ((c == ']' || c == '}') && nivel > 0) {
            --nivel;
            ++i;
            continue;
        }
        if (c == '\\') {
            examen.escapeSustituto = examen.escapeSustituto || escapeSustitutoEn(t, i, n);
            ++i;
            continue;
        }
        if (c != '-' && !cifra(c)) {
            ++i;
            continue;
        }
        bool soloCeros = true;
        bool exponente = false;
        std::size_t cifras = 0;
        std::size_t valorExponente = 0;
        for (; i < n; ++i) {
            const char d = t[i];
            if (cifra(d)) {
                if (exponente) {
                    valorExponente = std::min<std::size_t>(
                        valorExponente * 10 + static_cast<std::size_t>(d - '0'), 100000);
                } else {
                    ++cifras;
                    soloCeros = soloCeros && d == '0';
                }
            } else if (d == 'e' || d == 'E') {
                exponente = true;
            } else if (d != '+' && d != '-' && d != '.') {
                break;
            }
        }
        if ((exponente && soloCeros) || valorExponente > 300 || cifras > 19)
            examen.numeroExtremo = true;
    }
    return examen;
}
} // namespace LectorDiagramaInterno

std::optional<ReferenciaParametro> ReferenciaParametro::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::referencia(LectorDiagramaInterno::vista(json));
}

Marco Marco::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::marco(LectorDiagramaInterno::vista(json));
}

EstiloCaja EstiloCaja::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::caja(LectorDiagramaInterno::vista(json));
}

AnimacionElemento AnimacionElemento::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::animacion(LectorDiagramaInterno::vista(json));
}

std::optional<AnimacionContinua> AnimacionContinua::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::animContinua(LectorDiagramaInterno::vista(json));
}

EstadoElemento EstadoElemento::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::estado(LectorDiagramaInterno::vista(json));
}

PunteroElemento ElementoDiagrama::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::elemento(LectorDiagramaInterno::vista(json));
}

std::optional<DegradadoRelleno> DegradadoRelleno::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::degradado(LectorDiagramaInterno::vista(json));
}

std::optional<PatronRelleno> PatronRelleno::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::patron(LectorDiagramaInterno::vista(json));
}

FondoPantalla FondoPantalla::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::fondo(LectorDiagramaInterno::vista(json));
}

ParametroCalculado ParametroCalculado::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::calculado(LectorDiagramaInterno::vista(json));
}

std::optional<ControlAjeno> ControlAjeno::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::controlAjeno(LectorDiagramaInterno::vista(json));
}

std::optional<AnclajeTuberia> AnclajeTuberia::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::anclaje(LectorDiagramaInterno::vista(json));
}

EstiloTexto EstiloTexto::desdeJson(const nlohmann::ordered_json& json, const EstiloTexto& base)
{
    return LectorDiagrama::estiloTexto(LectorDiagramaInterno::vista(json), base);
}

EstiloTexto EstiloTexto::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::estiloTexto(LectorDiagramaInterno::vista(json), EstiloTexto());
}

std::optional<ValorEnTexto> ValorEnTexto::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::valorEnTexto(LectorDiagramaInterno::vista(json));
}

ReglaIcono ReglaIcono::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::reglaIcono(LectorDiagramaInterno::vista(json));
}

std::optional<IconoAsignado> IconoAsignado::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::iconoAsignado(LectorDiagramaInterno::vista(json));
}

std::optional<ArchivoBoton> ArchivoBoton::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::archivo(LectorDiagramaInterno::vista(json));
}

AccionBoton AccionBoton::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::accion(LectorDiagramaInterno::vista(json));
}

std::optional<ContrasenaBoton> ContrasenaBoton::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::contrasena(LectorDiagramaInterno::vista(json));
}

ReglaImagen ReglaImagen::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::reglaImagen(LectorDiagramaInterno::vista(json));
}

ReglaVinculoSvg ReglaVinculoSvg::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::reglaVinculo(LectorDiagramaInterno::vista(json));
}

std::optional<EscalaColor> EscalaColor::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::escala(LectorDiagramaInterno::vista(json));
}

VinculoSvg VinculoSvg::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::vinculo(LectorDiagramaInterno::vista(json));
}

RecorteImagen RecorteImagen::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::recorte(LectorDiagramaInterno::vista(json));
}

EfectosImagen EfectosImagen::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::efectos(LectorDiagramaInterno::vista(json));
}

std::optional<EntradaRecorrido> EntradaRecorrido::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::pose(LectorDiagramaInterno::vista(json));
}

std::optional<VistaCamara> VistaCamara::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::vista(LectorDiagramaInterno::vista(json));
}

std::optional<PuntoModelo3D> PuntoModelo3D::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::punto(LectorDiagramaInterno::vista(json));
}

std::optional<UnionHuecos> UnionHuecos::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::unionHuecos(LectorDiagramaInterno::vista(json));
}

std::optional<CondicionHoja> CondicionHoja::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::condicionHoja(LectorDiagramaInterno::vista(json));
}

HojaContenedor HojaContenedor::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::hoja(LectorDiagramaInterno::vista(json), u"Hoja"_s);
}

std::optional<SerieGrafica> SerieGrafica::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::serie(LectorDiagramaInterno::vista(json));
}

std::optional<EstadoCircular> EstadoCircular::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::estadoCircular(LectorDiagramaInterno::vista(json));
}

std::optional<PinMapa> PinMapa::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::pin(LectorDiagramaInterno::vista(json));
}

EntradaLeyenda EntradaLeyenda::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::entradaLeyenda(LectorDiagramaInterno::vista(json));
}

PantallaDiagrama PantallaDiagrama::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::pantalla(LectorDiagramaInterno::vista(json));
}

Diagrama Diagrama::desdeJson(const nlohmann::ordered_json& json)
{
    return LectorDiagrama::diagrama(LectorDiagramaInterno::vista(json));
}

// Texto leído con RapidJSON directamente a los registros: más rápido que construir antes el árbol
// de nlohmann y lineal en objetos de muchas claves.
Resultado<Diagrama, ErrorLecturaDiagrama> Diagrama::desdeTexto(QByteArrayView texto)
{
    const auto* inicio = texto.data();
    const auto longitud = static_cast<std::size_t>(texto.size());
    std::string fueraDeLimites;
    if (!LecturaJson::dentroDeLimites(longitud, 0, &fueraDeLimites))
        return ErrorLecturaDiagrama{QString::fromStdString(fueraDeLimites)};
    // Una pasada por el texto: lo anidado sin fin agotaría la pila de los dos lectores, de la conversión a
    // árbol y del escritor; los escapes de sustitutos, los números que RapidJSON leería distinto y el UTF-8.
    const LectorDiagramaInterno::Examen examen = LectorDiagramaInterno::examinar(inicio, longitud);
    if (!LecturaJson::dentroDeLimites(longitud, examen.profundidad, &fueraDeLimites))
        return ErrorLecturaDiagrama{QString::fromStdString(fueraDeLimites)};
    if (examen.noUtf8 != std::string::npos)
        return ErrorLecturaDiagrama{u"El texto no es UTF-8 válido (posición "_s +
                                    QString::number(examen.noUtf8) + u')'};
    // Un sustituto suelto RapidJSON lo copiaría como UTF-8 no válido, que el documento guardado ya no
    // podría leer: con escapes de sustitutos, el texto tiene que ser JSON válido para nlohmann.
    if (examen.escapeSustituto && !nlohmann::ordered_json::accept(inicio, inicio + longitud))
        return ErrorLecturaDiagrama{u"Escape \\u de un sustituto UTF-16 sin pareja"_s};
    // Los números que RapidJSON leería distinto (o con un comportamiento no definido) los lee nlohmann:
    // da lo mismo que el camino del árbol.
    if (examen.numeroExtremo) {
        const auto json = LecturaJson::leer(inicio, longitud);
        if (json.is_discarded())
            return ErrorLecturaDiagrama{u"El texto no es JSON válido"_s};
        if (!json.is_object())
            return ErrorLecturaDiagrama{u"El documento no es un objeto JSON"_s};
        return Diagrama::desdeJson(json);
    }
    // Lectura en el sitio sobre una copia terminada en ceros: los textos no se copian otra vez.
    std::string copia = LecturaJson::copiaConMargen(inicio, longitud);
    rapidjson::Document documento;
    // Sin validar el UTF-8, ya visto: RapidJSON recorre así las cadenas de 16 en 16 bytes.
    documento.ParseInsitu<rapidjson::kParseFullPrecisionFlag>(copia.data());
    if (documento.HasParseError()) {
        return ErrorLecturaDiagrama{
            QString::fromUtf8(rapidjson::GetParseError_En(documento.GetParseError())) + u" (posición "_s +
            QString::number(documento.GetErrorOffset()) + u')'};
    }
    if (!documento.IsObject())
        return ErrorLecturaDiagrama{u"El documento no es un objeto JSON"_s};
    VistaJson::Contexto contexto;
    return LectorDiagrama::diagrama(VistaJson::Rapid(&documento, &contexto));
}
