/*
 * Holds the card size choice and the rules for ordering cards, with no state beyond constant
 * values. Orders are kept as a list of pairs, a context (the root or a group) with its card keys.
 * They are read from JSON, changed through poner, quitar and subirAlPrincipio, and written back as
 * JSON. ordenarClaves mixes a saved order with the pins to get the order to show, and
 * reordenarConHuecos merges a reordered partial view into the full list.
 */
#include "OrdenTarjetas.h"

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

const QList<TamanoTarjeta>& TamanoTarjeta::valores()
{
    static const QList<TamanoTarjeta> todos{pequeno, mediano, grande};
    return todos;
}

// Anything not recognised, including no value, becomes grande, so an unknown stored key never
// fails.
TamanoTarjeta TamanoTarjeta::desdeClave(const std::optional<QString>& clave)
{
    if (clave == u"pequeno"_s)
        return pequeno;
    if (clave == u"mediano"_s)
        return mediano;
    return grande;
}

TamanoTarjeta TamanoTarjeta::desdeClave(const Json& clave)
{
    // get would throw on a value that is not a string, so null or a number stops here.
    if (!clave.is_string())
        return grande;
    return desdeClave(std::optional<QString>(QString::fromStdString(clave.get<std::string>())));
}

QString TamanoTarjeta::nombre() const
{
    // grande leaves the switch for the last return, so the function has a result on every path.
    switch (_valor) {
    case pequeno:
        return u"pequeno"_s;
    case mediano:
        return u"mediano"_s;
    case grande:
        break;
    }
    return u"grande"_s;
}

// The default size has no key: grande gives nothing, and desdeClave turns nothing back into
// grande, so the round trip holds.
std::optional<QString> TamanoTarjeta::clave() const
{
    if (_valor == grande)
        return std::nullopt;
    return nombre();
}

double TamanoTarjeta::escala() const
{
    switch (_valor) {
    case pequeno:
        return 0.5;
    case mediano:
        return 0.75;
    case grande:
        break;
    }
    return 1.0;
}

QString TamanoTarjeta::etiqueta() const
{
    switch (_valor) {
    case pequeno:
        return u"Pequeño"_s;
    case mediano:
        return u"Mediano"_s;
    case grande:
        break;
    }
    return u"Grande"_s;
}

QString TamanoTarjeta::icono() const
{
    switch (_valor) {
    case pequeno:
        return u"\ue5c3"_s; // apps
    case mediano:
        return u"\ue9b0"_s; // grid_view
    case grande:
        break;
    }
    return u"\ue3c6"_s; // crop_square
}

namespace OrdenTarjetas {

namespace {

// Elements that are not strings are kept as their JSON text, so the number 12 becomes the key "12"
// instead of throwing.
QString textoDe(const Json& valor)
{
    if (valor.is_string())
        return QString::fromStdString(valor.get<std::string>());
    return QString::fromStdString(valor.dump());
}

} // namespace

QString contextoRaiz()
{
    return u"raiz"_s;
}

// Tolerant read: a value that is not an object gives no orders, and an entry that is not a list is
// skipped without losing the others.
OrdenesTarjetas leerOrdenTarjetas(const Json& valor)
{
    OrdenesTarjetas ordenes;
    if (!valor.is_object())
        return ordenes;
    for (const auto& [nombre, lista] : valor.items()) {
        if (!lista.is_array())
            continue;
        QStringList claves;
        for (const auto& elemento : lista)
            claves.append(textoDe(elemento));
        poner(ordenes, QString::fromStdString(nombre), std::move(claves));
    }
    return ordenes;
}

Json escribirOrdenTarjetas(const OrdenesTarjetas& ordenes)
{
    // No orders is written as null, not as an empty object, and leerOrdenTarjetas reads null back
    // as no orders.
    if (ordenes.empty())
        return nullptr;
    Json objeto = Json::object();
    for (const auto& [contexto, lista] : ordenes) {
        Json claves = Json::array();
        for (const auto& clave : lista)
            claves.push_back(clave.toStdString());
        objeto[contexto.toStdString()] = std::move(claves);
    }
    return objeto;
}

// Pinned keys go first. Within each half, keys with a saved place come first in that order, then
// the rest: newest pin first, or input order if unpinned. With claves a, b, c, d, guardado c, a
// and only d pinned, the result is d, c, a, b.
QStringList ordenarClaves(const QStringList& claves,
                          const std::function<std::optional<QDateTime>(const QString&)>& fechaFijado,
                          const QStringList& guardado)
{
    QHash<QString, int> sitio;
    // If a key is repeated in guardado, its last position wins.
    for (int i = 0; i < guardado.size(); ++i)
        sitio.insert(guardado[i], i);
    QHash<QString, int> entrada;
    QHash<QString, std::optional<QDateTime>> fijado;
    // Dates are looked up once per position, before sorting, so the comparison does not call
    // fechaFijado and sees fixed values.
    for (int i = 0; i < claves.size(); ++i) {
        entrada.insert(claves[i], i);
        fijado.insert(claves[i], fechaFijado ? fechaFijado(claves[i]) : std::nullopt);
    }
    std::vector<int> indices(static_cast<std::size_t>(claves.size()));
    std::iota(indices.begin(), indices.end(), 0);
    auto antes = [&](int ia, int ib) {
        const QString& a = claves[ia];
        const QString& b = claves[ib];
        const auto& fa = fijado[a];
        const auto& fb = fijado[b];
        if (fa.has_value() != fb.has_value())
            return fa.has_value();
        const auto sa = sitio.constFind(a);
        const auto sb = sitio.constFind(b);
        const bool conA = sa != sitio.constEnd();
        const bool conB = sb != sitio.constEnd();
        if (conA && conB && *sa != *sb)
            return *sa < *sb;
        if (conA != conB)
            return conA;
        // Dates decide only between two pinned keys without a saved place; a saved place outranks
        // the date.
        if (!conA && fa && fb && *fa != *fb)
            return *fa > *fb;
        return entrada[a] < entrada[b];
    };
    std::stable_sort(indices.begin(), indices.end(), antes);
    QStringList resultado;
    resultado.reserve(claves.size());
    for (int i : indices)
        resultado.append(claves[i]);
    return resultado;
}

// Shown keys trade places only among the slots they already held, and hidden ones stay put. With
// completa a, b, c, d and mostradas d, b, the result is a, d, c, b.
QStringList reordenarConHuecos(const QStringList& completa, const QStringList& mostradas)
{
    const QSet<QString> vistas(mostradas.cbegin(), mostradas.cend());
    const auto presentes = std::count_if(completa.cbegin(), completa.cend(),
                                         [&](const QString& clave) { return vistas.contains(clave); });
    // A mismatch means some shown key is missing from completa or repeated, so slots cannot be
    // paired one to one. The shown keys then go first and the remaining ones follow: a, b with c,
    // a shown gives c, a, b.
    if (presentes != mostradas.size()) {
        QStringList resultado = mostradas;
        for (const auto& clave : completa)
            if (!vistas.contains(clave))
                resultado.append(clave);
        return resultado;
    }
    QStringList resultado;
    resultado.reserve(completa.size());
    int siguiente = 0;
    for (const auto& clave : completa)
        resultado.append(vistas.contains(clave) ? mostradas[siguiente++] : clave);
    return resultado;
}

OrdenesTarjetas limpiarContextos(const OrdenesTarjetas& ordenes, const QSet<qint64>& grupos)
{
    OrdenesTarjetas resultado;
    for (const auto& [contexto, lista] : ordenes) {
        // The root key has no number, so idDeClave would give nothing and its order would be
        // dropped without this check.
        if (contexto == contextoRaiz()) {
            resultado.emplace_back(contexto, lista);
            continue;
        }
        const auto id = idDeClave(contexto);
        if (id && grupos.contains(*id))
            resultado.emplace_back(contexto, lista);
    }
    return resultado;
}

// Moves the key to the front of each list that holds it and adds it to none. The result says
// whether any list holds it, even if it was already first.
bool subirAlPrincipio(OrdenesTarjetas& ordenes, const QString& clave)
{
    bool cambio = false;
    for (auto& [contexto, lista] : ordenes) {
        const auto i = lista.indexOf(clave);
        if (i < 0)
            continue;
        if (i > 0) {
            lista.removeAt(i);
            lista.prepend(clave);
        }
        cambio = true;
    }
    return cambio;
}

// Reads the number after the first colon and ignores the prefix: "grupo:12" gives 12, while "raiz"
// and "grupo:" give nothing.
std::optional<qint64> idDeClave(const QString& clave)
{
    const auto dos = clave.indexOf(u':');
    if (dos < 0)
        return std::nullopt;
    bool ok = false;
    const qint64 id = clave.mid(dos + 1).toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

QString claveEnlace(qint64 id)
{
    return u"enlace:"_s + QString::number(id);
}

QString claveGrupo(qint64 id)
{
    return u"grupo:"_s + QString::number(id);
}

// The pointer goes into ordenes itself, so it must not be kept after poner or quitar changes it.
const QStringList* buscar(const OrdenesTarjetas& ordenes, const QString& contexto)
{
    for (const auto& [nombre, lista] : ordenes)
        if (nombre == contexto)
            return &lista;
    return nullptr;
}

// Replaces in place, so the context keeps its position and is not duplicated; only a new one is
// appended.
void poner(OrdenesTarjetas& ordenes, const QString& contexto, QStringList lista)
{
    for (auto& [nombre, actual] : ordenes) {
        if (nombre == contexto) {
            actual = std::move(lista);
            return;
        }
    }
    ordenes.emplace_back(contexto, std::move(lista));
}

void quitar(OrdenesTarjetas& ordenes, const QString& contexto)
{
    std::erase_if(ordenes, [&](const auto& par) { return par.first == contexto; });
}

} // namespace OrdenTarjetas
