/*
 * Wraps a JSON value from either library in a light view that answers type questions, converts
 * scalars and walks children. A missing key or a wrong container gives an empty view instead of an
 * error, so lookups can be chained and checked once at the end. The RapidJSON view also carries a
 * shared context, which caches short strings and holds key indexes for large objects. Views,
 * cached keys and indexes all point into the parsed document, which must stay alive and unmodified
 * while they are used.
 */
#pragma once

// Vistas de solo lectura sobre un valor JSON, con la misma interfaz para nlohmann::ordered_json y
// para RapidJSON, de modo que el lector del documento se escribe una sola vez.
// Solo la incluyen el lector y el escritor del documento, y la prueba del catálogo de tipos.

#include "Numero.h"

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace VistaJson {

using Json = nlohmann::ordered_json;

// A null pointer means that the value is absent. A JSON null is different: existe() is true for it
// while every type question answers false.
class Nlohmann
{
public:
    Nlohmann() = default;
    explicit Nlohmann(const Json* v) : _v(v) {}

    bool existe() const { return _v != nullptr; }
    bool esObjeto() const { return _v && _v->is_object(); }
    bool esLista() const { return _v && _v->is_array(); }
    bool esCadena() const { return _v && _v->is_string(); }
    bool esNumero() const { return _v && _v->is_number(); }
    bool esEntero() const { return _v && _v->is_number_integer(); }
    bool esBooleano() const { return _v && _v->is_boolean(); }

    // The scalar getters expect the matching type question to have been asked first: get_ptr gives
    // null on another type, and it is dereferenced here unchecked.
    bool booleano() const { return *_v->get_ptr<const bool*>(); }
    double real() const { return _v->get<double>(); }
    Numero numero() const
    {
        // Unsigned must be tested first because is_number_integer() is true for unsigned values
        // too. Those above the qint64 maximum become reals: 9223372036854775807 stays an integer,
        // 9223372036854775808 does not.
        if (_v->is_number_unsigned()) {
            const auto u = *_v->get_ptr<const std::uint64_t*>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
                return Numero::entero(static_cast<qint64>(u));
            return Numero::real(static_cast<double>(u));
        }
        if (_v->is_number_integer())
            return Numero::entero(*_v->get_ptr<const std::int64_t*>());
        return Numero::real(*_v->get_ptr<const double*>());
    }
    // Bits bajos de un entero JSON (sin signo o con él).
    quint32 bitsBajos() const
    {
        // The cast keeps the value modulo 2^32, so 4294967297 gives 1 and, on the signed path, -1
        // gives 0xFFFFFFFF.
        if (_v->is_number_unsigned())
            return static_cast<quint32>(*_v->get_ptr<const std::uint64_t*>());
        return static_cast<quint32>(*_v->get_ptr<const std::int64_t*>());
    }
    // Borrows the bytes of the stored string, so the view lasts only as long as that string.
    std::string_view cadenaUtf8() const
    {
        const auto& s = *_v->get_ptr<const std::string*>();
        return std::string_view(s.data(), s.size());
    }
    QString cadena() const
    {
        const auto& s = *_v->get_ptr<const std::string*>();
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    }

    // Linear search. Since the result of a failed lookup is itself an empty view, v["a"]["b"] is
    // valid even when "a" is missing.
    Nlohmann operator[](std::string_view clave) const
    {
        if (!esObjeto())
            return {};
        for (const auto& [k, v] : *_v->get_ptr<const Json::object_t*>())
            if (k == clave)
                return Nlohmann(&v);
        return {};
    }
    template <typename F> void paraCadaItem(F&& f) const
    {
        if (!esLista())
            return;
        for (const auto& v : *_v->get_ptr<const Json::array_t*>())
            f(Nlohmann(&v));
    }
    template <typename F> void paraCadaMiembro(F&& f) const
    {
        if (!esObjeto())
            return;
        for (const auto& [k, v] : *_v->get_ptr<const Json::object_t*>())
            f(std::string_view(k), Nlohmann(&v));
    }
    std::size_t tamano() const { return _v ? _v->size() : 0; }

    // Copia del valor como nlohmann::ordered_json.
    Json json() const { return _v ? *_v : Json(); }

private:
    const Json* _v = nullptr;
};

// Estado de una lectura con RapidJSON: textos ya convertidos (los documentos repiten mucho nombres
// de equipos, parámetros y unidades, que así se comparten) e índices de claves de los objetos grandes.
class Contexto
{
public:
    QString texto(std::string_view utf8)
    {
        // Texts over 64 bytes are converted each time and never enter the cache.
        if (utf8.size() > 64)
            return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        // The cache key borrows the caller's bytes instead of copying them, so they must outlive
        // this context.
        const QByteArrayView clave(utf8.data(), static_cast<qsizetype>(utf8.size()));
        const auto it = _textos.constFind(clave);
        if (it != _textos.constEnd())
            return *it;
        // QString shares its data implicitly, so the cached text and the copies handed out use one
        // buffer.
        QString t = QString::fromUtf8(clave);
        _textos.insert(clave, t);
        return t;
    }

    // Used both to build an index and to search it, so the two sides must keep the same hash.
    // Going through unsigned char gives bytes above 127 the same result whether char is signed or
    // not.
    static std::uint32_t dispersion(const char* p, std::size_t n)
    {
        std::uint32_t h = 2166136261u;
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ static_cast<unsigned char>(p[i])) * 16777619u;
        return h;
    }

    // Tabla de dispersión de las claves de un objeto: posición del miembro + 1, o 0 si vacía.
    // Con claves repetidas queda la última. Tamaño: potencia de 2 de al menos el doble de miembros.
    const std::uint32_t* indexar(const rapidjson::Value& objeto, std::uint32_t& mascara)
    {
        const std::uint32_t n = objeto.MemberCount();
        std::uint32_t tamano = 16;
        // Ten members need at least 20 slots, so the size becomes 32 and the mask 31. The power of
        // two lets the mask stand in for a modulo, and the spare slots guarantee that each probe
        // meets an empty one and ends.
        while (tamano < 2 * n)
            tamano *= 2;
        mascara = tamano - 1;
        std::uint32_t* tabla = reservar(tamano);
        const auto inicio = objeto.MemberBegin();
        for (std::uint32_t i = 0; i < n; ++i) {
            const auto& nombre = inicio[i].name;
            const char* p = nombre.GetString();
            const std::size_t largo = nombre.GetStringLength();
            // Linear probing: a slot taken by another key sends the search to the next one, and
            // the mask wraps it from the end back to 0.
            for (std::uint32_t h = dispersion(p, largo) & mascara;; h = (h + 1) & mascara) {
                if (tabla[h] == 0) {
                    tabla[h] = i + 1;
                    break;
                }
                const auto& otro = inicio[tabla[h] - 1].name;
                if (otro.GetStringLength() == largo && std::memcmp(otro.GetString(), p, largo) == 0) {
                    tabla[h] = i + 1;
                    break;
                }
            }
        }
        return tabla;
    }

private:
    // Hands out consecutive slices of zero-filled blocks, each slot once, because indexar reads 0
    // as empty. A block never grows after it is created, and moving the outer vector's elements
    // keeps their buffers, so the returned pointers last as long as the context.
    std::uint32_t* reservar(std::uint32_t tamano)
    {
        // When the slice does not fit, the rest of the last block is abandoned. A table above
        // 65536 entries gets a block of exactly its size.
        if (_bloques.empty() || _usado + tamano > _bloques.back().size()) {
            _bloques.emplace_back(std::max<std::size_t>(tamano, 1 << 16), 0u);
            _usado = 0;
        }
        std::uint32_t* r = _bloques.back().data() + _usado;
        _usado += tamano;
        return r;
    }

    QHash<QByteArrayView, QString> _textos;
    std::vector<std::vector<std::uint32_t>> _bloques;
    std::size_t _usado = 0;
};

// Owns neither the value nor the context. Without a context it still works, but each string is
// converted anew and key lookups are linear; child views inherit the context.
class Rapid
{
public:
    using Valor = rapidjson::Value;

    Rapid() = default;
    explicit Rapid(const Valor* v, Contexto* contexto = nullptr) : _v(v), _contexto(contexto) {}

    bool existe() const { return _v != nullptr; }
    bool esObjeto() const { return _v && _v->IsObject(); }
    bool esLista() const { return _v && _v->IsArray(); }
    bool esCadena() const { return _v && _v->IsString(); }
    bool esNumero() const { return _v && _v->IsNumber(); }
    // Depends on how the number was stored, not on its value: 1 is an integer, 1.0 is not.
    bool esEntero() const { return _v && _v->IsNumber() && !_v->IsDouble(); }
    bool esBooleano() const { return _v && _v->IsBool(); }

    bool booleano() const { return _v->GetBool(); }
    double real() const { return _v->GetDouble(); }
    Numero numero() const
    {
        // Integers beyond the signed range fall through to a real, matching Nlohmann::numero().
        if (_v->IsInt64())
            return Numero::entero(_v->GetInt64());
        return Numero::real(_v->GetDouble());
    }
    quint32 bitsBajos() const
    {
        // Expects esEntero() to hold; the unsigned branch then serves integers above the qint64
        // maximum.
        if (_v->IsInt64())
            return static_cast<quint32>(_v->GetInt64());
        return static_cast<quint32>(_v->GetUint64());
    }
    std::string_view cadenaUtf8() const { return std::string_view(_v->GetString(), _v->GetStringLength()); }
    QString cadena() const
    {
        if (_contexto)
            return _contexto->texto(cadenaUtf8());
        return QString::fromUtf8(_v->GetString(), static_cast<qsizetype>(_v->GetStringLength()));
    }

    // Con claves repetidas vale la última, como al leer con nlohmann.
    Rapid operator[](std::string_view clave) const
    {
        if (!esObjeto())
            return {};
        const auto inicio = _v->MemberBegin();
        const std::size_t n = clave.size();
        // Los objetos con muchas claves (los elementos) se indexan una vez; los pequeños se recorren.
        if (_contexto && _v->MemberCount() >= 10) {
            // Built on the first lookup and kept in this view, so reusing one view for several
            // keys pays for the index once. Copies made before that build their own.
            if (!_indice)
                _indice = _contexto->indexar(*_v, _mascara);
            // Follows the same probe path as indexar; reaching an empty slot proves that the key
            // is absent.
            for (std::uint32_t h = Contexto::dispersion(clave.data(), n) & _mascara; _indice[h];
                 h = (h + 1) & _mascara) {
                const auto& m = inicio[_indice[h] - 1];
                if (m.name.GetStringLength() == n && std::memcmp(m.name.GetString(), clave.data(), n) == 0)
                    return Rapid(&m.value, _contexto);
            }
            return {};
        }
        // Comparing the first byte avoids most memcmp calls. An empty key has no byte to read and
        // matches on length alone.
        const char primero = n ? clave[0] : '\0';
        // Walking back from the end meets the last of several repeated keys first.
        for (auto it = _v->MemberEnd(); it != inicio;) {
            --it;
            if (it->name.GetStringLength() != n)
                continue;
            const char* nombre = it->name.GetString();
            if (n && (nombre[0] != primero || std::memcmp(nombre, clave.data(), n) != 0))
                continue;
            return Rapid(&it->value, _contexto);
        }
        return {};
    }
    template <typename F> void paraCadaItem(F&& f) const
    {
        if (!esLista())
            return;
        for (const auto& v : _v->GetArray())
            f(Rapid(&v, _contexto));
    }
    // Con claves repetidas, como al leer con nlohmann: cada clave una vez, en el sitio de la primera y con
    // el valor de la última.
    template <typename F> void paraCadaMiembro(F&& f) const
    {
        if (!esObjeto())
            return;
        const auto inicio = _v->MemberBegin();
        const rapidjson::SizeType n = _v->MemberCount();
        const auto nombre = [&inicio](rapidjson::SizeType i) {
            return QByteArrayView(inicio[i].name.GetString(),
                                  static_cast<qsizetype>(inicio[i].name.GetStringLength()));
        };
        // Later inserts replace earlier ones, leaving each name with its last position. For
        // {"a":1,"b":2,"a":3} that is a→2, b→1; the second loop then gives a=3, b=2 and skips the
        // final "a", already erased.
        QHash<QByteArrayView, rapidjson::SizeType> ultima;
        for (rapidjson::SizeType i = 0; i < n; ++i)
            ultima.insert(nombre(i), i);
        // Fewer distinct names than members means repetition; otherwise the second loop needs no
        // lookups.
        const bool repetidas = static_cast<std::size_t>(ultima.size()) != n;
        for (rapidjson::SizeType i = 0; i < n; ++i) {
            rapidjson::SizeType j = i;
            if (repetidas) {
                const auto it = ultima.find(nombre(i));
                if (it == ultima.end())
                    continue; // ya dada en el sitio de su primera aparición
                j = *it;
                ultima.erase(it);
            }
            f(std::string_view(inicio[i].name.GetString(), inicio[i].name.GetStringLength()),
              Rapid(&inicio[j].value, _contexto));
        }
    }
    std::size_t tamano() const
    {
        if (esObjeto())
            return _v->MemberCount();
        if (esLista())
            return _v->Size();
        return 0;
    }

    // A deep copy, independent of the RapidJSON document.
    Json json() const { return _v ? convertir(*_v) : Json(); }

private:
    // Calls itself for each child, so stack use grows with the nesting depth.
    static Json convertir(const Valor& v)
    {
        switch (v.GetType()) {
        case rapidjson::kNullType:
            return Json();
        case rapidjson::kFalseType:
            return Json(false);
        case rapidjson::kTrueType:
            return Json(true);
        case rapidjson::kStringType:
            return Json(std::string(v.GetString(), v.GetStringLength()));
        case rapidjson::kNumberType:
            // Signed is tried first, so only integers above the qint64 maximum are stored as
            // unsigned.
            if (v.IsInt64())
                return Json(v.GetInt64());
            if (v.IsUint64())
                return Json(v.GetUint64());
            return Json(v.GetDouble());
        case rapidjson::kArrayType: {
            Json::array_t lista;
            lista.reserve(v.Size());
            for (const auto& item : v.GetArray())
                lista.push_back(convertir(item));
            return Json(std::move(lista));
        }
        case rapidjson::kObjectType: {
            // Se añade al vector de pares directamente: insertar por clave costaría n² en objetos grandes.
            // Una clave repetida queda, como al leer con nlohmann, en el sitio de la primera con el
            // valor de la última.
            Json::object_t objeto;
            // Reaches the vector beneath the ordered map, which bypasses its own check for
            // existing keys; posiciones has to keep them unique instead.
            auto& pares = static_cast<Json::object_t::Container&>(objeto);
            pares.reserve(v.MemberCount());
            QHash<QByteArrayView, qsizetype> posiciones;
            for (const auto& m : v.GetObject()) {
                const QByteArrayView nombre(m.name.GetString(),
                                            static_cast<qsizetype>(m.name.GetStringLength()));
                if (const auto it = posiciones.constFind(nombre); it != posiciones.cend()) {
                    pares[static_cast<std::size_t>(*it)].second = convertir(m.value);
                    continue;
                }
                // The size before the append is the index the new pair will take. The name is a
                // view into the source value, so growth of pares does not affect it.
                posiciones.insert(nombre, static_cast<qsizetype>(pares.size()));
                pares.emplace_back(std::string(nombre.data(), static_cast<std::size_t>(nombre.size())),
                                   convertir(m.value));
            }
            return Json(std::move(objeto));
        }
        }
        return Json();
    }

    const Valor* _v = nullptr;
    Contexto* _contexto = nullptr;
    // Filled in by the const operator[], hence mutable. The table belongs to the context, and null
    // means not indexed yet.
    mutable const std::uint32_t* _indice = nullptr;
    mutable std::uint32_t _mascara = 0;
};

} // namespace VistaJson
