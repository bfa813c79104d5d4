// Entradas públicas del lector del documento sobre nlohmann::ordered_json y sobre texto.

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

// Primera comilla o barra inversa desde `i` (o `n`): de 16 en 16 bytes donde hay SSE2.
std::size_t comillaOBarra(const char* t, std::size_t i, std::size_t n)
{
#ifdef __SSE2__
    const __m128i comilla = _mm_set1_epi8('"');
    const __m128i barra = _mm_set1_epi8('\\');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, comilla), _mm_cmpeq_epi8(v, barra)));
        if (m)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(m)));
    }
#endif
    while (i < n && t[i] != '"' && t[i] != '\\')
        ++i;
    return i;
}

// Si algún número fuera de las cadenas es de los que RapidJSON 1.1 con precisión completa lee distinto
// que nlohmann: todas las cifras a cero con exponente ("0e308": pasa un cero a clz, no definido), un
// exponente de más de 300 o más de 300 cifras (fuera de rango da infinito donde nlohmann da error).
// Se recorre en cada lectura antes que RapidJSON: las cadenas (casi todo el texto) se saltan por bloques
// y los números se miran sin llamadas por carácter.
bool numeroExtremo(const char* t, std::size_t n)
{
    const auto cifra = [](char c) { return static_cast<unsigned char>(c - '0') <= 9; };
    std::size_t i = 0;
    while (i < n) {
        const char c = t[i];
        if (c == '"') {
            // Hasta la comilla que cierra; la barra inversa salta lo que escapa.
            for (i = comillaOBarra(t, i + 1, n); i < n && t[i] == '\\'; i = comillaOBarra(t, i + 2, n)) {
                if (i + 2 > n)
                    return false;
            }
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
        if ((exponente && soloCeros) || valorExponente > 300 || cifras > 300)
            return true;
    }
    return false;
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
    // Lo anidado sin fin agotaría la pila de los dos lectores, de la conversión a árbol y del escritor.
    std::string fueraDeLimites;
    if (!LecturaJson::dentroDeLimites(inicio, longitud, &fueraDeLimites))
        return ErrorLecturaDiagrama{QString::fromStdString(fueraDeLimites)};
    // Un sustituto suelto RapidJSON lo copiaría como UTF-8 no válido, que el documento guardado ya no
    // podría leer: con escapes de sustitutos, el texto tiene que ser JSON válido para nlohmann.
    if (LecturaJson::conEscapeSustituto(inicio, longitud) &&
        !nlohmann::ordered_json::accept(inicio, inicio + longitud))
        return ErrorLecturaDiagrama{u"Escape \\u de un sustituto UTF-16 sin pareja"_s};
    // Los números que RapidJSON leería distinto (o con un comportamiento no definido) los lee nlohmann:
    // da lo mismo que el camino del árbol.
    if (LectorDiagramaInterno::numeroExtremo(inicio, longitud)) {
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
    documento.ParseInsitu<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag>(
        copia.data());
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
