#pragma once

// Destinos del escritor del documento con la misma interfaz: texto JSON directo o un árbol
// nlohmann::ordered_json. Los números reales se escriben como los escribe nlohmann (1920.0).
// Solo la incluyen el escritor del documento y la prueba del catálogo de tipos.

#include "Numero.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace SalidaJson {

using Json = nlohmann::ordered_json;

class Texto
{
public:
    explicit Texto(std::size_t reserva = 4096) { _s.reserve(reserva); }

    void objeto()
    {
        separar();
        _s.push_back('{');
    }
    void finObjeto() { _s.push_back('}'); }
    void lista()
    {
        separar();
        _s.push_back('[');
    }
    void finLista() { _s.push_back(']'); }
    void clave(std::string_view k)
    {
        separar();
        escribirUtf8(k);
        _s.push_back(':');
    }
    void claveTexto(const QString& k)
    {
        separar();
        escribirUtf16(k);
        _s.push_back(':');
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
        if (!std::isfinite(v)) {
            _s.append("null", 4);
            return;
        }
        char buffer[64];
        char* fin = nlohmann::detail::to_chars(buffer, buffer + sizeof(buffer), v);
        _s.append(buffer, static_cast<std::size_t>(fin - buffer));
    }
    void entero(qint64 v)
    {
        separar();
        char buffer[24];
        const auto r = std::to_chars(buffer, buffer + sizeof(buffer), v);
        _s.append(buffer, static_cast<std::size_t>(r.ptr - buffer));
    }
    void natural(quint64 v)
    {
        separar();
        char buffer[24];
        const auto r = std::to_chars(buffer, buffer + sizeof(buffer), v);
        _s.append(buffer, static_cast<std::size_t>(r.ptr - buffer));
    }
    void numero(Numero n) { n.esEntero() ? entero(n.comoEntero()) : real(n.valor()); }
    void booleano(bool v)
    {
        separar();
        v ? _s.append("true", 4) : _s.append("false", 5);
    }
    void nulo()
    {
        separar();
        _s.append("null", 4);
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
            for (const auto& [k, item] : v.items()) {
                clave(k);
                json(item);
            }
            finObjeto();
            break;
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

    std::string& texto() { return _s; }

private:
    void separar()
    {
        if (_s.empty())
            return;
        const char c = _s.back();
        if (c != '{' && c != '[' && c != ':')
            _s.push_back(',');
    }
    void escape(char32_t c)
    {
        switch (c) {
        case '"':
            _s.append("\\\"", 2);
            return;
        case '\\':
            _s.append("\\\\", 2);
            return;
        case '\b':
            _s.append("\\b", 2);
            return;
        case '\f':
            _s.append("\\f", 2);
            return;
        case '\n':
            _s.append("\\n", 2);
            return;
        case '\r':
            _s.append("\\r", 2);
            return;
        case '\t':
            _s.append("\\t", 2);
            return;
        default: {
            static constexpr char hex[] = "0123456789abcdef";
            const char u[6] = {'\\', 'u', '0', '0', hex[(c >> 4) & 0xF], hex[c & 0xF]};
            _s.append(u, 6);
        }
        }
    }
    static bool necesitaEscape(unsigned c) { return c < 0x20 || c == '"' || c == '\\'; }
    void escribirUtf8(std::string_view v)
    {
        _s.push_back('"');
        std::size_t inicio = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const auto c = static_cast<unsigned char>(v[i]);
            if (necesitaEscape(c)) {
                _s.append(v.data() + inicio, i - inicio);
                escape(c);
                inicio = i + 1;
            }
        }
        _s.append(v.data() + inicio, v.size() - inicio);
        _s.push_back('"');
    }
    void escribirUtf16(const QString& v)
    {
        // Se reserva el peor caso (6 bytes por unidad UTF-16 escapada) y se escribe por puntero.
        const qsizetype n = v.size();
        const std::size_t base = _s.size();
        _s.resize(base + static_cast<std::size_t>(n) * 6 + 2);
        char* o = _s.data() + base;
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
            if (c >= 0xD800 && c < 0xDC00 && p < fin && *p >= 0xDC00 && *p < 0xE000)
                c = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
            else if (c >= 0xD800 && c < 0xE000)
                c = 0xFFFD; // sustituto suelto: no es UTF-8 válido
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
        _s.resize(static_cast<std::size_t>(o - _s.data()));
    }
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

    std::string _s;
};

class Arbol
{
public:
    void objeto() { _pila.push_back(&colocar(Json::object())); }
    void finObjeto() { _pila.pop_back(); }
    void lista() { _pila.push_back(&colocar(Json::array())); }
    void finLista() { _pila.pop_back(); }
    void clave(std::string_view k) { _clave.assign(k); }
    void claveTexto(const QString& k) { _clave = k.toStdString(); }
    void cadena(const QString& v) { colocar(Json(v.toStdString())); }
    void cadenaUtf8(std::string_view v) { colocar(Json(std::string(v))); }
    void real(double v) { colocar(Json(v)); }
    void entero(qint64 v) { colocar(Json(static_cast<std::int64_t>(v))); }
    void numero(Numero n) { n.esEntero() ? entero(n.comoEntero()) : real(n.valor()); }
    void booleano(bool v) { colocar(Json(v)); }
    void nulo() { colocar(Json()); }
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

    Json resultado() { return std::move(_raiz); }

private:
    // Los hijos se añaden al vector de pares sin buscar la clave: el escritor no repite claves y
    // buscarla haría cuadrática la escritura de objetos grandes.
    Json& colocar(Json&& v)
    {
        if (_pila.empty()) {
            _raiz = std::move(v);
            return _raiz;
        }
        Json& arriba = *_pila.back();
        if (arriba.is_object()) {
            auto& pares = static_cast<Json::object_t::Container&>(*arriba.get_ptr<Json::object_t*>());
            pares.emplace_back(std::move(_clave), std::move(v));
            _clave.clear();
            return pares.back().second;
        }
        auto& items = *arriba.get_ptr<Json::array_t*>();
        items.push_back(std::move(v));
        return items.back();
    }

    Json _raiz;
    std::vector<Json*> _pila;
    std::string _clave;
};

} // namespace SalidaJson
