/*
 * Turns one sequence of calls into either JSON text or a JSON tree, so the same writing code can
 * serve both. The caller opens a container, gives a key before each value inside an object, and
 * closes containers in reverse order; neither class checks that order. Texto appends bytes and
 * works out commas from the last one written, while Arbol keeps a stack of open containers and the
 * pending key. The finished result is taken once, at the end.
 */
#pragma once

// Destinos del escritor del documento con la misma interfaz: texto JSON directo o un árbol
// nlohmann::ordered_json. Los números reales se escriben como los escribe nlohmann (1920.0).
// Solo la incluyen el escritor del documento y la prueba del catálogo de tipos.

#include "Numero.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace SalidaJson {

using Json = nlohmann::ordered_json;

// Keeps no nesting state: the last byte in the buffer is enough to decide on a comma, so the text
// comes out compact, without spaces or line breaks. Each value method calls separar before
// writing.
class Texto
{
public:
    // Escribe sobre un QByteArray con sitio para `reserva` bytes (crece al doble si no basta), por puntero:
    // sin rellenar de ceros lo que agranda ni copiar el texto al terminar.
    explicit Texto(std::size_t reserva = 4096)
    {
        // At least 64 bytes, so that even a reserve of 0 leaves a real buffer to start from.
        _s.resize(static_cast<qsizetype>(std::max<std::size_t>(reserva, 64)));
        _p = _o = _s.data();
        _fin = _p + _s.size();
    }
    // Los punteros son de su propio búfer.
    Texto(const Texto&) = delete;
    Texto& operator=(const Texto&) = delete;

    void objeto()
    {
        separar();
        poner('{');
    }
    // Closes without separar, which would put a comma before the brace whenever the object has
    // members.
    void finObjeto() { poner('}'); }
    void lista()
    {
        separar();
        poner('[');
    }
    void finLista() { poner(']'); }
    void clave(std::string_view k)
    {
        // Las claves del formato no llevan nada que escapar: una sola copia con la coma, las comillas y los
        // dos puntos.
        if (!llevaEscape(k)) {
            const bool coma = necesitaComa();
            // The 4 extra bytes are the comma, two quotes and colon: after another member, "id"
            // takes 2 + 4 = 6 bytes. Without a comma one byte of the reserve goes unused.
            char* o = sitio(k.size() + 4);
            if (coma)
                *o++ = ',';
            *o++ = '"';
            std::memcpy(o, k.data(), k.size());
            o += k.size();
            *o++ = '"';
            *o++ = ':';
            _o = o;
            return;
        }
        // Slow path for a key with a quote, backslash or control character, which grows when
        // escaped.
        separar();
        escribirUtf8(k);
        poner(':');
    }
    // For keys held as UTF-16 text, which are converted to UTF-8 and escaped on the way.
    void claveTexto(const QString& k)
    {
        separar();
        escribirUtf16(k);
        poner(':');
    }
    void cadena(const QString& v)
    {
        separar();
        escribirUtf16(v);
    }
    void cadenaUtf8(std::string_view v)
    {
        separar();
        escribirUtf8(v);
    }
    void real(double v)
    {
        separar();
        // JSON has no NaN or infinity; this must come first because the conversions below need a
        // finite number.
        if (!std::isfinite(v)) {
            poner("null", 4);
            return;
        }
        // Un real sin decimales (casi todas las medidas y posiciones) se escribe como entero con ".0", lo
        // mismo que escribe nlohmann para todo |v| < 1e15, sin pasar por la conversión general.
        if (std::abs(v) < 1e15 && v == std::trunc(v)) {
            // Enough for a sign, up to 15 digits and the final ".0", 18 characters in all.
            char buffer[24];
            char* o = buffer;
            // The sign is read with signbit because a comparison with zero would miss negative
            // zero, which must come out as "-0.0". The digits then come from the absolute value:
            // -3.0 gives "-", "3" and ".0".
            if (std::signbit(v))
                *o++ = '-';
            const auto r = std::to_chars(o, buffer + sizeof(buffer), static_cast<qint64>(std::abs(v)));
            o = r.ptr;
            *o++ = '.';
            *o++ = '0';
            poner(buffer, static_cast<std::size_t>(o - buffer));
            return;
        }
        char buffer[64];
        // Uses nlohmann's own conversion so that the digits match those of a dumped tree. It
        // returns the end and adds no terminator, hence the explicit length.
        char* fin = nlohmann::detail::to_chars(buffer, buffer + sizeof(buffer), v);
        poner(buffer, static_cast<std::size_t>(fin - buffer));
    }
    void entero(qint64 v)
    {
        separar();
        // The longest qint64 takes 20 characters with its sign.
        char buffer[24];
        const auto r = std::to_chars(buffer, buffer + sizeof(buffer), v);
        poner(buffer, static_cast<std::size_t>(r.ptr - buffer));
    }
    void natural(quint64 v)
    {
        separar();
        char buffer[24];
        const auto r = std::to_chars(buffer, buffer + sizeof(buffer), v);
        poner(buffer, static_cast<std::size_t>(r.ptr - buffer));
    }
    // Keeps the distinction between kinds of number: an integer 5 is written as 5, a real 5 as
    // 5.0.
    void numero(Numero n) { n.esEntero() ? entero(n.comoEntero()) : real(n.valor()); }
    void booleano(bool v)
    {
        separar();
        v ? poner("true", 4) : poner("false", 5);
    }
    void nulo()
    {
        separar();
        poner("null", 4);
    }
    // Un valor nlohmann cualquiera (lo que guarda un elemento desconocido).
    void json(const Json& v)
    {
        switch (v.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded:
            nulo();
            break;
        case Json::value_t::boolean:
            booleano(v.get<bool>());
            break;
        case Json::value_t::number_integer:
            entero(v.get<std::int64_t>());
            break;
        // Unsigned values need their own path, since those above the qint64 maximum would turn
        // negative in entero.
        case Json::value_t::number_unsigned:
            natural(v.get<std::uint64_t>());
            break;
        case Json::value_t::number_float:
            real(v.get<double>());
            break;
        case Json::value_t::string:
            cadenaUtf8(v.get_ref<const std::string&>());
            break;
        case Json::value_t::array:
            lista();
            for (const auto& item : v)
                json(item);
            finLista();
            break;
        case Json::value_t::object:
            objeto();
            // Recurses into each member, so members keep the order in which ordered_json stores
            // them.
            for (const auto& [k, item] : v.items()) {
                clave(k);
                json(item);
            }
            finObjeto();
            break;
        // Binary data has no JSON text form, so null takes its place and the member's key still
        // has a value.
        case Json::value_t::binary:
            nulo();
            break;
        }
    }

    // Atajos clave + valor.
    void real(std::string_view k, double v)
    {
        clave(k);
        real(v);
    }
    void entero(std::string_view k, qint64 v)
    {
        clave(k);
        entero(v);
    }
    void numero(std::string_view k, Numero v)
    {
        clave(k);
        numero(v);
    }
    void cadena(std::string_view k, const QString& v)
    {
        clave(k);
        cadena(v);
    }
    void booleano(std::string_view k, bool v)
    {
        clave(k);
        booleano(v);
    }
    void json(std::string_view k, const Json& v)
    {
        clave(k);
        json(v);
    }
    void cadenaUtf8(std::string_view k, std::string_view v)
    {
        clave(k);
        cadenaUtf8(v);
    }

    // Lo escrito, sin copiarlo (el escritor queda vacío), o una copia.
    QByteArray tomar()
    {
        // Trims the buffer to the bytes written before handing it over, then clears the pointers
        // because the memory no longer belongs to this writer.
        _s.resize(_o - _p);
        _p = _o = _fin = nullptr;
        return std::move(_s);
    }
    std::string texto() const { return std::string(_p, static_cast<std::size_t>(_o - _p)); }

private:
    // Sitio para `n` bytes más a partir de `_o`.
    char* sitio(std::size_t n)
    {
        // Only guarantees room and does not advance _o; the caller moves it after writing.
        // Pointers obtained earlier may be invalid after this call.
        if (static_cast<std::size_t>(_fin - _o) < n)
            crecer(n);
        return _o;
    }
    void crecer(std::size_t n)
    {
        // The position is saved as an offset because resize may move the buffer and leave the old
        // pointers dangling.
        const qsizetype usado = _o - _p;
        // Doubling keeps the number of reallocations low, and the second term covers a single
        // large write. With 4096 bytes, 4050 used and 100 needed, it takes max(8192, 8246) = 8246.
        _s.resize(std::max<qsizetype>(2 * _s.size(), usado + static_cast<qsizetype>(n) + 4096));
        _p = _s.data();
        _o = _p + usado;
        _fin = _p + _s.size();
    }
    void poner(char c)
    {
        *sitio(1) = c;
        ++_o;
    }
    void poner(const char* d, std::size_t n)
    {
        std::memcpy(sitio(n), d, n);
        _o += n;
    }
    // No comma at the start of the text, right after an opening bracket or brace, or between a key
    // and its value. Text inside strings cannot confuse this, because a finished string ends in a
    // quote.
    bool necesitaComa() const
    {
        if (_o == _p)
            return false;
        const char c = _o[-1];
        return c != '{' && c != '[' && c != ':';
    }
    void separar()
    {
        if (necesitaComa())
            poner(',');
    }
    static bool llevaEscape(std::string_view v)
    {
        for (const char c : v)
            if (necesitaEscape(static_cast<unsigned char>(c)))
                return true;
        return false;
    }
    void escape(char32_t c)
    {
        switch (c) {
        case '"':
            poner("\\\"", 2);
            return;
        case '\\':
            poner("\\\\", 2);
            return;
        case '\b':
            poner("\\b", 2);
            return;
        case '\f':
            poner("\\f", 2);
            return;
        case '\n':
            poner("\\n", 2);
            return;
        case '\r':
            poner("\\r", 2);
            return;
        case '\t':
            poner("\\t", 2);
            return;
        default: {
            static constexpr char hex[] = "0123456789abcdef";
            const char u[6] = {'\\', 'u', '0', '0', hex[(c >> 4) & 0xF], hex[c & 0xF]};
            poner(u, 6);
        }
        }
    }
    // The set that JSON requires to be escaped. Bytes from 0x80 up are not in it, so UTF-8
    // sequences pass through whole.
    static bool necesitaEscape(unsigned c) { return c < 0x20 || c == '"' || c == '\\'; }
    // Copies the input without converting or validating it, so the caller must supply valid UTF-8.
    void escribirUtf8(std::string_view v)
    {
        poner('"');
        std::size_t inicio = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const auto c = static_cast<unsigned char>(v[i]);
            if (necesitaEscape(c)) {
                // Writes the pending run of plain characters in one block before the escape, then
                // starts the next run after it. For a"b that is a, the escaped quote, and b
                // through the final write.
                poner(v.data() + inicio, i - inicio);
                escape(c);
                inicio = i + 1;
            }
        }
        poner(v.data() + inicio, v.size() - inicio);
        poner('"');
    }
    void escribirUtf16(const QString& v)
    {
        // El peor caso son 6 bytes por unidad UTF-16 (escapada).
        _o = escribirUtf16En(sitio(static_cast<std::size_t>(v.size()) * 6 + 2), v);
    }
    // Escribe `v` entre comillas a partir de `o`, que tiene sitio para 6 bytes por unidad más 2; da el
    // final.
    static char* escribirUtf16En(char* o, const QString& v)
    {
        const qsizetype n = v.size();
        *o++ = '"';
        const char16_t* p = reinterpret_cast<const char16_t*>(v.utf16());
        const char16_t* fin = p + n;
        while (p < fin) {
            char32_t c = *p++;
            if (c < 0x80) {
                if (!necesitaEscape(c)) {
                    *o++ = static_cast<char>(c);
                    continue;
                }
                o = escapeEn(o, c);
                continue;
            }
            // Joins a high and a low surrogate into one code point, consuming the second unit:
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The check on p stops a high
            // surrogate at the end of the text from reading past it.
            if (c >= 0xD800 && c < 0xDC00 && p < fin && *p >= 0xDC00 && *p < 0xE000)
                c = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
            else if (c >= 0xD800 && c < 0xE000)
                c = 0xFFFD; // sustituto suelto: no es UTF-8 válido
            // UTF-8 length depends on the code point: below 0x800 two bytes, below 0x10000 three,
            // otherwise four. U+00E9 becomes C3 A9, and U+1F600 becomes F0 9F 98 80.
            if (c < 0x800) {
                *o++ = static_cast<char>(0xC0 | (c >> 6));
                *o++ = static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                *o++ = static_cast<char>(0xE0 | (c >> 12));
                *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                *o++ = static_cast<char>(0x80 | (c & 0x3F));
            } else {
                *o++ = static_cast<char>(0xF0 | (c >> 18));
                *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                *o++ = static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        *o++ = '"';
        return o;
    }
    // Pointer version of escape, for text whose space is already reserved; it writes at most 6
    // bytes and returns the new end. Both versions must produce the same escapes.
    static char* escapeEn(char* o, char32_t c)
    {
        static constexpr char hex[] = "0123456789abcdef";
        *o++ = '\\';
        switch (c) {
        case '"':
            *o++ = '"';
            return o;
        case '\\':
            *o++ = '\\';
            return o;
        case '\b':
            *o++ = 'b';
            return o;
        case '\f':
            *o++ = 'f';
            return o;
        case '\n':
            *o++ = 'n';
            return o;
        case '\r':
            *o++ = 'r';
            return o;
        case '\t':
            *o++ = 't';
            return o;
        default:
            *o++ = 'u';
            *o++ = '0';
            *o++ = '0';
            *o++ = hex[(c >> 4) & 0xF];
            *o++ = hex[c & 0xF];
            return o;
        }
    }

    // Its size is the space available, not the length of the text, until tomar trims it.
    QByteArray _s;
    // El principio, lo escrito hasta aquí y el final del sitio de `_s`.
    char* _p = nullptr;
    char* _o = nullptr;
    char* _fin = nullptr;
};

// Builds the tree in place: a container is first attached to its parent and then filled through
// the pointer on the stack, so closing it only pops that pointer.
class Arbol
{
public:
    void objeto() { _pila.push_back(&colocar(Json::object())); }
    void finObjeto() { _pila.pop_back(); }
    void lista() { _pila.push_back(&colocar(Json::array())); }
    void finLista() { _pila.pop_back(); }
    // Holds the key until the next value is placed inside an object; a second call before that
    // replaces it.
    void clave(std::string_view k) { _clave.assign(k); }
    void claveTexto(const QString& k) { _clave = k.toStdString(); }
    void cadena(const QString& v) { colocar(Json(v.toStdString())); }
    void cadenaUtf8(std::string_view v) { colocar(Json(std::string(v))); }
    void real(double v) { colocar(Json(v)); }
    void entero(qint64 v) { colocar(Json(static_cast<std::int64_t>(v))); }
    void numero(Numero n) { n.esEntero() ? entero(n.comoEntero()) : real(n.valor()); }
    void booleano(bool v) { colocar(Json(v)); }
    void nulo() { colocar(Json()); }
    // Stores a full copy of the value, of whatever kind, binary included.
    void json(const Json& v) { colocar(Json(v)); }

    void real(std::string_view k, double v)
    {
        clave(k);
        real(v);
    }
    void entero(std::string_view k, qint64 v)
    {
        clave(k);
        entero(v);
    }
    void numero(std::string_view k, Numero v)
    {
        clave(k);
        numero(v);
    }
    void cadena(std::string_view k, const QString& v)
    {
        clave(k);
        cadena(v);
    }
    void booleano(std::string_view k, bool v)
    {
        clave(k);
        booleano(v);
    }
    void json(std::string_view k, const Json& v)
    {
        clave(k);
        json(v);
    }
    void cadenaUtf8(std::string_view k, std::string_view v)
    {
        clave(k);
        cadenaUtf8(v);
    }

    // Moves the tree out, so call it once and after closing every container.
    Json resultado() { return std::move(_raiz); }

private:
    // Los hijos se añaden al vector de pares sin buscar la clave: el escritor no repite claves y
    // buscarla haría cuadrática la escritura de objetos grandes.
    Json& colocar(Json&& v)
    {
        // With nothing open, the value becomes the root and replaces any earlier one.
        if (_pila.empty()) {
            _raiz = std::move(v);
            return _raiz;
        }
        Json& arriba = *_pila.back();
        if (arriba.is_object()) {
            // Reaches the vector underneath the ordered object to append directly; going through
            // the object's own insertion would search the existing keys each time.
            auto& pares = static_cast<Json::object_t::Container&>(*arriba.get_ptr<Json::object_t*>());
            pares.emplace_back(std::move(_clave), std::move(v));
            // Leaves the key in a known empty state after the move.
            _clave.clear();
            return pares.back().second;
        }
        auto& items = *arriba.get_ptr<Json::array_t*>();
        items.push_back(std::move(v));
        // The returned reference lets objeto and lista push the stored container itself, not the
        // moved-from argument.
        return items.back();
    }

    Json _raiz;
    // Pointers to the open containers, outermost first. They stay valid because only the innermost
    // one grows, and its children are already closed when it does.
    std::vector<Json*> _pila;
    std::string _clave;
};

} // namespace SalidaJson
