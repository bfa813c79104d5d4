#include "LecturaJson.h"

#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace LecturaJsonInterno {

using Json = nlohmann::ordered_json;

// Construye el árbol de abajo arriba: los valores y las claves esperan en pilas hasta que se cierra su
// objeto o su lista, que se crea ya con su tamaño.
class Constructor : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Constructor>
{
public:
    Constructor() { _valores.reserve(64); }

    bool Null()
    {
        _valores.emplace_back(nullptr);
        return true;
    }
    bool Bool(bool b)
    {
        _valores.emplace_back(b);
        return true;
    }
    bool RawNumber(const char* t, rapidjson::SizeType n, bool)
    {
        // Como nlohmann: sin '.', 'e' ni 'E' es entero (con signo si es negativo); lo que no cabe, a
        // nlohmann.
        const char* fin = t + n;
        if (std::find_if(t, fin, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) != fin) {
            double d = 0;
            const auto [p, ec] = std::from_chars(t, fin, d);
            if (ec != std::errc() || p != fin)
                return false;
            _valores.emplace_back(d);
        } else if (*t == '-') {
            std::int64_t i = 0;
            const auto [p, ec] = std::from_chars(t, fin, i);
            if (ec != std::errc() || p != fin)
                return false;
            _valores.emplace_back(i);
        } else {
            std::uint64_t u = 0;
            const auto [p, ec] = std::from_chars(t, fin, u);
            if (ec != std::errc() || p != fin)
                return false;
            _valores.emplace_back(u);
        }
        return true;
    }
    bool String(const char* t, rapidjson::SizeType n, bool)
    {
        _valores.emplace_back(std::string(t, n));
        return true;
    }
    bool Key(const char* t, rapidjson::SizeType n, bool)
    {
        _claves.emplace_back(t, n);
        return true;
    }
    bool StartObject() { return entrar(); }
    bool EndObject(rapidjson::SizeType n)
    {
        Json objeto(Json::value_t::object);
        auto& mapa = *objeto.get_ptr<Json::object_t*>();
        mapa.reserve(n);
        const auto base = _valores.size() - n;
        const auto baseClaves = _claves.size() - n;
        for (std::size_t i = 0; i < n; ++i) {
            auto& clave = _claves[baseClaves + i];
            auto& valor = _valores[base + i];
            // Clave repetida: conserva el sitio de la primera y el valor de la última.
            const auto igual = std::find_if(mapa.begin(), mapa.end(), [&clave](const auto& par) {
                return par.first.size() == clave.size() && par.first[0] == clave[0] && par.first == clave;
            });
            if (igual != mapa.end())
                igual->second = std::move(valor);
            else
                mapa.emplace_back(std::move(clave), std::move(valor));
        }
        _claves.resize(baseClaves);
        _valores.resize(base);
        _valores.push_back(std::move(objeto));
        --_profundidad;
        return true;
    }
    bool StartArray() { return entrar(); }
    bool EndArray(rapidjson::SizeType n)
    {
        Json lista(Json::value_t::array);
        auto& elementos = *lista.get_ptr<Json::array_t*>();
        const auto base = _valores.size() - n;
        elementos.reserve(n);
        std::move(_valores.begin() + static_cast<std::ptrdiff_t>(base), _valores.end(),
                  std::back_inserter(elementos));
        _valores.resize(base);
        _valores.push_back(std::move(lista));
        --_profundidad;
        return true;
    }

    Json resultado()
    {
        return _valores.size() == 1 ? std::move(_valores.front()) : Json(Json::value_t::discarded);
    }

private:
    // RapidJSON lee anidando llamadas (más rápido que su modo iterativo): lo muy profundo lo lee
    // nlohmann, que no usa la pila.
    static constexpr int profundidadMaxima = 256;

    bool entrar() { return ++_profundidad <= profundidadMaxima; }

    int _profundidad = 0;
    std::vector<Json> _valores;
    std::vector<std::string> _claves;
};

} // namespace LecturaJsonInterno

// Un \uDC00..\uDFFF sin su pareja lo aceptaría RapidJSON y nlohmann no: con cualquier escape de esa
// forma (también los de un par válido) decide nlohmann.
bool LecturaJson::conEscapeSustituto(const char* t, std::size_t n)
{
    const char* fin = t + n;
    while (const auto* p =
               static_cast<const char*>(std::memchr(t, '\\', static_cast<std::size_t>(fin - t)))) {
        if (fin - p >= 4 && p[1] == 'u' && (p[2] == 'd' || p[2] == 'D') && std::strchr("cdefCDEF", p[3]) &&
            p[3] != '\0')
            return true;
        t = p + (p + 1 < fin && p[1] == '\\' ? 2 : 1);
        if (t >= fin)
            break;
    }
    return false;
}

namespace LecturaJsonInterno {

// Primera comilla o barra inversa desde `i` (o `n`): de 16 en 16 bytes donde hay SSE2.
inline std::size_t comillaOBarra(const char* t, std::size_t i, std::size_t n)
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

} // namespace LecturaJsonInterno

// Niveles de [ y { del texto, sin contar los de dentro de las cadenas (que se saltan por bloques).
std::size_t LecturaJson::profundidadMaxima(const char* texto, std::size_t longitud)
{
    std::size_t nivel = 0;
    std::size_t maximo = 0;
    for (std::size_t i = 0; i < longitud; ++i) {
        const char c = texto[i];
        if (c == '"') {
            // Hasta la comilla que cierra; la barra inversa salta lo que escapa.
            for (i = LecturaJsonInterno::comillaOBarra(texto, i + 1, longitud);
                 i < longitud && texto[i] == '\\';
                 i = LecturaJsonInterno::comillaOBarra(texto, i + 2, longitud)) {
                if (i + 2 > longitud)
                    return maximo;
            }
        } else if (c == '[' || c == '{') {
            maximo = std::max(maximo, ++nivel);
        } else if ((c == ']' || c == '}') && nivel > 0) {
            --nivel;
        }
    }
    return maximo;
}

std::string LecturaJson::copiaConMargen(const char* texto, std::size_t longitud)
{
    std::string copia(longitud + margenEnSitio, '\0');
    std::memcpy(copia.data(), texto, longitud);
    return copia;
}

bool LecturaJson::anidamientoHasta(const nlohmann::ordered_json& valor, int limite)
{
    // Recorrido por niveles: sin recursión, la pila no depende del documento.
    std::vector<const nlohmann::ordered_json*> nivel;
    std::vector<const nlohmann::ordered_json*> siguiente;
    if (valor.is_structured())
        nivel.push_back(&valor);
    for (int niveles = 1; !nivel.empty(); ++niveles) {
        if (niveles > limite)
            return false;
        siguiente.clear();
        for (const auto* v : nivel)
            for (const auto& hijo : *v)
                if (hijo.is_structured())
                    siguiente.push_back(&hijo);
        nivel.swap(siguiente);
    }
    return true;
}

nlohmann::ordered_json LecturaJson::leer(const char* texto, std::size_t longitud)
{
    using namespace LecturaJsonInterno;
    // Un byte nulo nunca es JSON válido, pero RapidJSON lo tomaría por el final del texto.
    if (longitud < std::numeric_limits<rapidjson::SizeType>::max() && !std::memchr(texto, '\0', longitud) &&
        !conEscapeSustituto(texto, longitud)) {
        std::string copia = copiaConMargen(texto, longitud);
        rapidjson::InsituStringStream flujo(copia.data());
        rapidjson::Reader lector;
        Constructor constructor;
        constexpr unsigned opciones = rapidjson::kParseInsituFlag | rapidjson::kParseValidateEncodingFlag |
                                      rapidjson::kParseNumbersAsStringsFlag;
        if (lector.Parse<opciones>(flujo, constructor))
            return constructor.resultado();
    }
    // nlohmann copia con recursión un valor ya leído cuando el objeto que lo contiene crece: un documento
    // anidado sin fin agotaría la pila al leerlo (y luego al copiarlo o escribirlo).
    if (profundidadMaxima(texto, longitud) > anidamientoLegible)
        return Json(Json::value_t::discarded);
    return Json::parse(texto, texto + longitud, nullptr, false);
}

bool LecturaJson::dentroDeLimites(const char* texto, std::size_t longitud, std::string* error)
{
    // El tamaño antes que la profundidad: un texto de más no se recorre.
    return dentroDeLimites(longitud, 0, error) &&
           dentroDeLimites(longitud, profundidadMaxima(texto, longitud), error);
}

bool LecturaJson::dentroDeLimites(std::size_t longitud, std::size_t profundidad, std::string* error)
{
    if (longitud > tamanoEntrada) {
        if (error)
            *error = "El JSON ocupa " + std::to_string(longitud) + " bytes; el límite es " +
                     std::to_string(tamanoEntrada);
        return false;
    }
    if (profundidad > static_cast<std::size_t>(anidamientoEntrada)) {
        if (error)
            *error = "El JSON anida más de " + std::to_string(anidamientoEntrada) + " niveles";
        return false;
    }
    return true;
}

nlohmann::ordered_json LecturaJson::leerEntrada(const char* texto, std::size_t longitud, std::string* error)
{
    if (!dentroDeLimites(texto, longitud, error))
        return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    auto json = leer(texto, longitud);
    if (json.is_discarded() && error)
        *error = "El texto no es JSON válido";
    return json;
}
