/*
 * Merges the built-in icon definitions with those read from JSON texts and serves the result as an
 * ordered list or by id. Each call to `aplicar` builds a full new set of entries, and only if some
 * definition object differs does it replace the old set, drop the merged list and the id index,
 * and notify. Both are rebuilt on demand, the index from the list. Keeping the same object for an
 * unchanged definition is what lets pointers tell whether anything changed.
 */
#include "RegistroIconos.h"

#include "CatalogoIconos.h"
#include "JsonIcono.h"

#include "Plataforma/Backend/LecturaJson.h"

#include <QSet>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(registroIconos, "Iconos")

RegistroIconos::RegistroIconos(QList<PunteroIcono> integrados, QObject* padre)
    : Notificador(padre), _integrados(std::move(integrados))
{}

RegistroIconos& RegistroIconos::instancia()
{
    static RegistroIconos registro(iconosIntegrados());
    return registro;
}

const QHash<QString, std::pair<QString, PunteroIcono>>& RegistroIconos::integradosPorId() const
{
    // Never reset, because `_integrados` is set only in the constructor. The normalized text is
    // kept beside each definition so `aplicar` can compare without computing it again.
    if (!_integradosPorId) {
        _integradosPorId.emplace();
        for (const auto& d : _integrados)
            _integradosPorId->insert(d->id(), {textoNormalizado(*d), d});
    }
    return *_integradosPorId;
}

const QList<PunteroIcono>& RegistroIconos::todos() const
{
    if (_todos)
        return *_todos;
    QHash<QString, PunteroIcono> delBackend;
    for (const auto& e : _entradas)
        delBackend.insert(e.definicion->id(), e.combinada);
    QSet<QString> idsIntegrados;
    _todos.emplace();
    _todos->reserve(_integrados.size() + _entradas.size());
    for (const auto& d : _integrados) {
        idsIntegrados.insert(d->id());
        const auto it = delBackend.constFind(d->id());
        // A replaced built-in keeps its catalogue position: built-ins A, B with backend entries C,
        // B give A, B (backend), C.
        _todos->append(it == delBackend.constEnd() ? d : *it);
    }
    // With no built-in of that id there are no ports to borrow, so `definicion` and `combinada`
    // are the same object here.
    for (const auto& e : _entradas)
        if (!idsIntegrados.contains(e.definicion->id()))
            _todos->append(e.definicion);
    return *_todos;
}

PunteroIcono RegistroIconos::porId(const QString& id) const
{
    if (!_porId) {
        _porId.emplace();
        for (const auto& d : todos())
            _porId->insert(d->id(), d);
    }
    // An unknown id yields an empty pointer.
    return _porId->value(id);
}

void RegistroIconos::aplicar(const QStringList& textos)
{
    // These pointers look into `_entradas`, so the list must stay untouched until the loop over
    // the texts ends.
    QHash<QString, const Entrada*> actuales;
    for (const auto& e : _entradas)
        actuales.insert(e.definicion->id(), &e);
    const auto& integrados = integradosPorId();

    QList<Entrada> nuevas;
    nuevas.reserve(textos.size());
    for (const auto& texto : textos) {
        const std::string utf8 = texto.toStdString();
        const auto json = LecturaJson::leerEntrada(utf8.data(), utf8.size());
        if (json.is_discarded()) {
            qCDebug(registroIconos) << "Definición omitida: JSON no válido";
            continue;
        }
        auto leida = iconoDeJson(json);
        // Only the log messages use this id. The type is checked first because `get<std::string>`
        // throws on a value that is not a string.
        const auto id = json.is_object() && json.contains("id") && json["id"].is_string()
                            ? QString::fromStdString(json["id"].get<std::string>())
                            : QString();
        if (!leida.ok()) {
            qCDebug(registroIconos).noquote() << u"Definición omitida (%1): %2"_s.arg(id, leida.error());
            continue;
        }
        if (!*leida) {
            qCDebug(registroIconos).noquote()
                << u"Definición omitida (%1): sin id, sin variantes o de un formato posterior"_s.arg(id);
            continue;
        }
        auto definicion = std::make_shared<const DefinicionIcono>(std::move(**leida));
        const QString normalizado = textoNormalizado(*definicion);

        // Una definición que no cambia conserva su objeto: así ningún icono vivo se transforma.
        Entrada nueva{normalizado, definicion, definicion};
        const auto anterior = actuales.constFind(definicion->id());
        const auto integrada = integrados.constFind(definicion->id());
        // The order of the cases matters: the previous entry wins whole, with its `combinada`;
        // then the built-in object is shared; only a really different definition without ports
        // gets a copy with the built-in's.
        if (anterior != actuales.constEnd() && (*anterior)->texto == normalizado)
            nueva = **anterior;
        else if (integrada != integrados.constEnd() && integrada->first == normalizado)
            nueva = Entrada{normalizado, integrada->second, integrada->second};
        else if (integrada != integrados.constEnd() && nueva.definicion->puertos().isEmpty() &&
                 !integrada->second->puertos().isEmpty())
            nueva.combinada = std::make_shared<const DefinicionIcono>(
                nueva.definicion->conPuertos(integrada->second->puertos()));
        nuevas.append(std::move(nueva));
    }

    bool iguales = nuevas.size() == _entradas.size();
    // Compares pointers, position by position, so the same definitions in another order count as a
    // change.
    for (qsizetype i = 0; iguales && i < nuevas.size(); ++i)
        iguales = nuevas[i].definicion == _entradas[i].definicion;
    if (iguales)
        return;
    _entradas = std::move(nuevas);
    _todos.reset();
    _porId.reset();
    notificar();
}
