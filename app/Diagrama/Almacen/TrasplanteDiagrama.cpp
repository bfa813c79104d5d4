/*
 * Moves the equipment and parameter references in a diagram's JSON from one installation to
 * another. The usual path collects the referenced equipment, reads the candidates with their
 * parameters, pairs the two lists, and then either rewrites the JSON or only counts the outcome.
 * Rewriting and counting both ask decidir about a reference, and decidir relies on
 * traducirParametro for the parameter, so a change in either one reaches both results. The
 * remaining functions check a JSON against a single installation and gather the calculated values
 * it uses. The lookup tables built along the way hold pointers into the caller's lists, so those
 * lists must stay unchanged while a call runs.
 */
#include "TrasplanteDiagrama.h"

#include "Diagrama/Documento/Diagrama.h"

#include "Dravium/ControlesDravium.h"

#include <functional>
#include <vector>

using Json = nlohmann::ordered_json;

namespace TrasplanteDiagramaInterno {

// Recorre el JSON en profundidad y en orden: cada objeto se visita antes que sus valores.
template <typename Visita> void recorrer(const Json& json, Visita& visita)
{
    // Scalars match neither branch and end the recursion. The visitor is taken by reference, so
    // one instance and its state serve the whole walk, and it is handed objects only, not arrays
    // or scalars.
    if (json.is_object()) {
        visita(json);
        for (const auto& [clave, valor] : json.items())
            recorrer(valor, visita);
    } else if (json.is_array()) {
        for (const Json& item : json)
            recorrer(item, visita);
    }
}

// Texto no vacío de `clave`, o nada.
std::optional<QString> textoNoVacio(const Json& objeto, const char* clave)
{
    const auto it = objeto.find(clave);
    if (it == objeto.end() || !it->is_string())
        return std::nullopt;
    QString texto = QString::fromStdString(it->get<std::string>());
    if (texto.isEmpty())
        return std::nullopt;
    return texto;
}

// Accepts only values stored as JSON integers: 7 is read, while 7.0 or "7" give nothing, and the
// reference is then treated as having no parameter.
std::optional<qint64> entero(const Json& objeto, const char* clave)
{
    const auto it = objeto.find(clave);
    if (it == objeto.end() || !it->is_number_integer())
        return std::nullopt;
    return it->is_number_unsigned() ? static_cast<qint64>(it->get<quint64>()) : it->get<qint64>();
}

// Un valor en forma de texto; vacío cuando falta o es nulo.
QString comoTexto(const Json& objeto, const char* clave)
{
    const auto it = objeto.find(clave);
    if (it == objeto.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    // Other types keep their JSON spelling, so a name stored as the number 12 becomes the text
    // "12" and can still be compared.
    return QString::fromStdString(it->dump());
}

// The pointer refers to the value inside the hash, so it holds only while the catalogue is alive
// and unmodified. Null means the equipment is unknown there, which callers accept.
const EquipoConCatalogo* equipoEn(const CatalogoOrigen& catalogo, const QString& uuid)
{
    const auto it = catalogo.constFind(uuid);
    return it == catalogo.constEnd() ? nullptr : &*it;
}

struct Contadores
{
    int pendientes = 0;
    int traducidas = 0;
};

using Parejas = QHash<QString, const std::optional<EquipoConCatalogo>*>;

// Qué pasa con una referencia al trasladarla. Es la única regla: la copia y la cuenta la siguen las dos.
struct Decision
{
    enum Tipo
    {
        // The equipment is not in the pairing, or it has no partner and the reference names no
        // parameter. It is not counted.
        intacta,
        // The reference names a parameter that has nowhere to go. It keeps its old equipment as
        // well.
        pendiente,
        traducida,
        // The reference names no parameter, so only the equipment changes. It is not counted
        // either.
        soloEquipo
    } tipo = intacta;
    // El equipo al que pasa (traducida y soloEquipo) y el parámetro que le corresponde (traducida).
    const EquipoConCatalogo* destino = nullptr;
    qint64 parametroId = 0;
};

// The checks go from the equipment to the parameter. The returned destination points into the
// pairing list behind `parejas`, so the decision must not outlive that list.
Decision decidir(const Parejas& parejas, const CatalogoOrigen& origen, const QString& controlUuid,
                 std::optional<qint64> parametroId, const QString& nombre)
{
    const auto pareja = parejas.constFind(controlUuid);
    // Being absent from the pairing differs from being present without a partner: absent equipment
    // is left alone, while the other case turns its parameters into pending ones.
    if (pareja == parejas.constEnd())
        return {};
    const std::optional<EquipoConCatalogo>& destino = **pareja;
    if (!destino)
        return {parametroId ? Decision::pendiente : Decision::intacta};
    if (!parametroId)
        return {Decision::soloEquipo, &*destino};
    const auto parametro = traducirParametro(*destino, nombre, equipoEn(origen, controlUuid), *parametroId);
    if (!parametro)
        return {Decision::pendiente};
    return {Decision::traducida, &*destino, parametro->id};
}

// `veces` lets one decision stand for several identical references: a pending one seen 3 times
// adds 3.
void contar(const Decision& d, Contadores& cuenta, int veces = 1)
{
    if (d.tipo == Decision::pendiente)
        cuenta.pendientes += veces;
    else if (d.tipo == Decision::traducida)
        cuenta.traducidas += veces;
}

// Stores the address of each optional instead of copying whole catalogues, so `emparejamiento` has
// to outlive the result.
Parejas parejasDe(const EmparejamientoEquipos& emparejamiento)
{
    // Con un equipo repetido en el emparejamiento vale la primera entrada.
    Parejas parejas;
    for (const auto& [uuid, destino] : emparejamiento)
        if (!parejas.contains(uuid))
            parejas.insert(uuid, &destino);
    return parejas;
}

// Rebuilds the tree from the leaves up: the children of an object are already moved when the
// object itself is examined. The input is not modified.
Json trasladar(const Json& json, const Parejas& parejas, const CatalogoOrigen& origen, Contadores& cuenta)
{
    if (json.is_array()) {
        // Starting from an explicit array keeps an empty one as []; a default Json would stay
        // null. The object below is created explicitly for the same reason.
        Json copia = Json::array();
        for (const Json& item : json)
            copia.push_back(trasladar(item, parejas, origen, cuenta));
        return copia;
    }
    if (!json.is_object())
        return json;
    Json copia = Json::object();
    for (const auto& [clave, valor] : json.items())
        copia[clave] = trasladar(valor, parejas, origen, cuenta);

    const auto uuid = copia.find("controlUuid");
    if (uuid == copia.end() || !uuid->is_string())
        return copia;
    const Decision d = decidir(parejas, origen, QString::fromStdString(uuid->get<std::string>()),
                               entero(copia, "parametroId"), comoTexto(copia, "nombre"));
    contar(d, cuenta);
    // A pending reference returns before any key is written, so an old parameter id is never left
    // next to a new equipment id.
    if (d.tipo != Decision::traducida && d.tipo != Decision::soloEquipo)
        return copia;
    // The key already exists here, because an integer was read from it, so assigning keeps its
    // place in the ordered object.
    if (d.tipo == Decision::traducida)
        copia["parametroId"] = d.parametroId;
    copia["controlUuid"] = d.destino->uuid().toStdString();
    // The equipment name is refreshed only where the reference already carried one; no key is
    // added.
    if (copia.contains("equipo"))
        copia["equipo"] = d.destino->nombre().toStdString();
    return copia;
}

} // namespace TrasplanteDiagramaInterno

EquipoConCatalogo::EquipoConCatalogo(ControlDravium control, const QList<ParametroControl>& parametros)
    : _control(std::move(control))
{
    for (const ParametroControl& p : parametros) {
        // Each index holds its own copy of the parameter. One without a library number can be
        // found only by id or by name.
        _porId.insert(p.id, p);
        if (p.parametroLibreria)
            _porLibrary.insert(*p.parametroLibreria, p);
        _porNombre.insert(normalizarNombreTrasplante(p.nombre), p);
    }
}

// Form D splits an accented letter into its base and its marks, so the marks can be dropped one by
// one: " Presión " becomes "presion" and "Ñ" becomes "n".
QString normalizarNombreTrasplante(const QString& nombre)
{
    const QString descompuesto = nombre.trimmed().toLower().normalized(QString::NormalizationForm_D);
    QString base;
    base.reserve(descompuesto.size());
    bool trasLetra = false;
    for (const QChar c : descompuesto) {
        // A mark is dropped only when it belongs to a letter. The `continue` leaves `trasLetra`
        // set, so a second mark on the same letter goes too, while a mark after a digit or a space
        // is kept.
        const bool marca = c.category() == QChar::Mark_NonSpacing;
        if (marca && trasLetra)
            continue;
        base.append(c);
        trasLetra = !marca && c.isLetter();
    }
    // Joins again what form D split and the loop kept, such as Hangul syllables.
    return base.normalized(QString::NormalizationForm_C);
}

QList<EquipoReferenciado> equiposReferenciados(const Json& json, const QSet<QString>& ignorar)
{
    using namespace TrasplanteDiagramaInterno;
    QList<EquipoReferenciado> equipos;
    // Holds positions in `equipos`, not pointers, because the list may reallocate as it grows.
    QHash<QString, qsizetype> indice;
    auto visita = [&](const Json& objeto) {
        const auto uuid = textoNoVacio(objeto, "controlUuid");
        if (!uuid || ignorar.contains(*uuid))
            return;
        auto it = indice.constFind(*uuid);
        if (it == indice.constEnd()) {
            // The size is read before the append, so it is the index the new element is about to
            // get.
            it = indice.insert(*uuid, equipos.size());
            equipos.append(EquipoReferenciado{*uuid, {}, {}, 0});
        }
        EquipoReferenciado& equipo = equipos[*it];
        ++equipo.usos;
        if (equipo.equipo.isEmpty()) {
            const auto nombre = objeto.find("equipo");
            if (nombre != objeto.end() && nombre->is_string())
                equipo.equipo = QString::fromStdString(nombre->get<std::string>());
        }
        // Inserting replaces an earlier entry: if id 7 appears first as "Temp" and later as
        // "Temperatura", the second name stays. References without a parameter still add to
        // `usos`.
        if (const auto parametroId = entero(objeto, "parametroId"))
            equipo.parametros.insert(*parametroId, comoTexto(objeto, "nombre"));
    };
    recorrer(json, visita);
    return equipos;
}

// Coroutine arguments are taken by value because a reference could dangle once the body is
// suspended. `cliente` is a plain pointer and has to stay alive until the task finishes.
QCoro::Task<std::optional<QList<EquipoConCatalogo>>>
equiposConCatalogo(DraviumCliente* cliente, QString instalacion, std::optional<QSet<QString>> soloUuids)
{
    ControlesDravium controles(cliente);
    auto lista = co_await controles.deDevice(instalacion);
    if (!lista.ok())
        co_return std::nullopt;
    QList<ControlDravium> equipos;
    // No set means all the equipment; an empty set means none of it.
    for (const ControlDravium& c : lista.valor())
        if (!soloUuids || soloUuids->contains(c.uuid))
            equipos.append(c);

    // Las tareas arrancan al crearlas: todas las lecturas salen antes de esperar la primera.
    std::vector<QCoro::Task<ResultadoDravium<QList<ParametroControl>>>> lecturas;
    lecturas.reserve(static_cast<std::size_t>(equipos.size()));
    for (const ControlDravium& c : equipos)
        lecturas.push_back(controles.parametrosDe(instalacion, c.uuid));

    QList<EquipoConCatalogo> catalogo;
    // Readings are awaited by index, so `lecturas[i]` must keep matching `equipos[i]`. The result
    // follows the list order whatever order the replies arrive in.
    for (qsizetype i = 0; i < equipos.size(); ++i) {
        auto parametros = co_await lecturas[static_cast<std::size_t>(i)];
        if (parametros.ok())
            catalogo.append(EquipoConCatalogo(equipos[i], parametros.valor()));
    }
    co_return catalogo;
}

QCoro::Task<std::optional<CatalogoInstalacion>>
catalogoInstalacion(DraviumCliente* cliente, QString instalacion, QSet<QString> buscados)
{
    ControlesDravium controles(cliente);
    auto lista = co_await controles.deDevice(instalacion);
    if (!lista.ok())
        co_return std::nullopt;

    CatalogoInstalacion catalogo;
    // Each reading carries the position of its equipment, since only some entries have one. With
    // A, B, C in the list and only B wanted, there is one reading, for position 1, and A and C
    // keep no ids.
    std::vector<std::pair<qsizetype, QCoro::Task<ResultadoDravium<QList<ParametroControl>>>>> lecturas;
    for (const ControlDravium& c : lista.valor()) {
        if (buscados.contains(c.uuid))
            lecturas.emplace_back(catalogo.size(), controles.parametrosDe(instalacion, c.uuid));
        catalogo.append({c.uuid, std::nullopt});
    }
    for (auto& [posicion, lectura] : lecturas) {
        auto parametros = co_await lectura;
        // The entry stays without a value, which means unknown. An empty set would say that the
        // equipment was read and has no parameters, and referenciasPendientes would then count its
        // parameter references.
        if (!parametros.ok())
            continue;
        QSet<qint64> ids;
        for (const ParametroControl& p : parametros.valor())
            ids.insert(p.id);
        catalogo[posicion].second = std::move(ids);
    }
    co_return catalogo;
}

// If two entries share an id, the later one replaces the earlier.
CatalogoOrigen catalogoPorUuid(const QList<EquipoConCatalogo>& equipos)
{
    CatalogoOrigen catalogo;
    for (const EquipoConCatalogo& e : equipos)
        catalogo.insert(e.uuid(), e);
    return catalogo;
}

// Greedy pairing in two passes. Suppose "Bomba" and "Caldera", both of model M, meet the
// candidates "Caldera" and "Reserva", also of model M. The first pass gives "Caldera" its
// namesake; the second gives "Bomba" the free "Reserva". With a single pass "Bomba" could have
// taken "Caldera" by model.
EmparejamientoEquipos emparejarEquipos(const QList<EquipoReferenciado>& referenciados,
                                       const QList<EquipoConCatalogo>& candidatos,
                                       const CatalogoOrigen& origen)
{
    using namespace TrasplanteDiagramaInterno;
    EmparejamientoEquipos resultado;
    QHash<QString, qsizetype> indice;
    QSet<QString> usados;
    QList<QString> nombresCandidatos;
    nombresCandidatos.reserve(candidatos.size());
    for (const EquipoConCatalogo& c : candidatos)
        nombresCandidatos.append(normalizarNombreTrasplante(c.nombre()));

    for (const bool porNombre : {true, false}) {
        for (const EquipoReferenciado& r : referenciados) {
            const auto entrada = indice.constFind(r.controlUuid);
            // Skips what already has a partner, either from the name pass or because the id is
            // repeated in the input.
            if (entrada != indice.constEnd() && resultado[*entrada].second)
                continue;
            const EquipoConCatalogo* enOrigen = equipoEn(origen, r.controlUuid);
            const std::optional<QString> modelo = enOrigen ? enOrigen->control().library : std::nullopt;
            const QString nombre = normalizarNombreTrasplante(r.equipo);
            const EquipoConCatalogo* elegido = nullptr;
            if (porNombre || modelo) {
                for (qsizetype i = 0; i < candidatos.size() && !elegido; ++i) {
                    const EquipoConCatalogo& c = candidatos[i];
                    // A known source model also restricts the name pass: a candidate with the same
                    // name but another model is rejected. Without a known model, the name alone
                    // decides.
                    if (usados.contains(c.uuid()) || (modelo && c.control().library != modelo))
                        continue;
                    if (!porNombre || nombresCandidatos[i] == nombre)
                        elegido = &c;
                }
            }
            if (elegido) {
                usados.insert(elegido->uuid());
                // An entry left empty by the first pass is filled in place, so the result keeps
                // the order of `referenciados`.
                if (entrada != indice.constEnd())
                    resultado[*entrada].second = *elegido;
                else {
                    indice.insert(r.controlUuid, resultado.size());
                    resultado.append({r.controlUuid, *elegido});
                }
            } else if (entrada == indice.constEnd()) {
                // The entry is recorded even without a partner, so that decidir reports its
                // parameters as pending instead of ignoring them.
                indice.insert(r.controlUuid, resultado.size());
                resultado.append({r.controlUuid, std::nullopt});
            }
        }
    }
    return resultado;
}

std::optional<ParametroControl> traducirParametro(const EquipoConCatalogo& destino,
                                                  const QString& nombreGuardado,
                                                  const EquipoConCatalogo* origen, qint64 parametroId)
{
    const ParametroControl* deOrigen = nullptr;
    if (origen) {
        const auto it = origen->porId().constFind(parametroId);
        if (it != origen->porId().constEnd())
            deOrigen = &*it;
    }
    // The library number links the same parameter across installations even when ids and names
    // differ: source id 40 with number 7 finds destination id 912 with number 7. If the
    // destination lacks that number, the search goes on by name.
    if (deOrigen && deOrigen->parametroLibreria) {
        const auto it = destino.porLibrary().constFind(*deOrigen->parametroLibreria);
        if (it != destino.porLibrary().constEnd())
            return *it;
    }
    // The name in the source catalogue takes precedence over the one saved in the document, which
    // serves when the source is unknown.
    const QString nombre = deOrigen ? deOrigen->nombre : nombreGuardado;
    // Without this check a blank name could match a destination parameter that also has a blank
    // name.
    if (nombre.trimmed().isEmpty())
        return std::nullopt;
    const auto it = destino.porNombre().constFind(normalizarNombreTrasplante(nombre));
    if (it == destino.porNombre().constEnd())
        return std::nullopt;
    return *it;
}

// Counts distinct parameters, not references, because the map has one entry per id. With no
// destination the result is the total and 0.
std::pair<int, int> coberturaParametros(const EquipoReferenciado& referenciado,
                                        const EquipoConCatalogo* destino, const EquipoConCatalogo* origen)
{
    const int total = static_cast<int>(referenciado.parametros.size());
    int cubiertos = 0;
    if (destino)
        for (auto it = referenciado.parametros.cbegin(); it != referenciado.parametros.cend(); ++it)
            if (traducirParametro(*destino, it.value(), origen, it.key()))
                ++cubiertos;
    return {total, cubiertos};
}

TrasladoJson trasladarJson(const Json& json, const EmparejamientoEquipos& emparejamiento,
                           const CatalogoOrigen& origen)
{
    using namespace TrasplanteDiagramaInterno;
    const Parejas parejas = parejasDe(emparejamiento);
    Contadores cuenta;
    TrasladoJson resultado;
    resultado.json = trasladar(json, parejas, origen, cuenta);
    resultado.pendientes = cuenta.pendientes;
    resultado.traducidas = cuenta.traducidas;
    return resultado;
}

ReferenciasTraslado ReferenciasTraslado::de(const Json& json)
{
    using namespace TrasplanteDiagramaInterno;
    ReferenciasTraslado r;
    QHash<QString, qsizetype> indice;
    auto visita = [&](const Json& objeto) {
        // Same test as in trasladar, which also admits an empty string, so both work on the same
        // references.
        const auto uuid = objeto.find("controlUuid");
        if (uuid == objeto.end() || !uuid->is_string())
            return;
        ReferenciasTraslado::Referencia ref{QString::fromStdString(uuid->get<std::string>()),
                                            entero(objeto, "parametroId"), comoTexto(objeto, "nombre"), 1};
        // The separator keeps neighbouring fields apart: without it, "a1" with 2 and "a" with 12
        // would give the same key. The name enters the key only with a parameter, because decidir
        // uses it only then.
        const QString clave = ref.controlUuid + QChar(0x1f) +
                              (ref.parametroId ? QString::number(*ref.parametroId) : QString()) +
                              QChar(0x1f) + (ref.parametroId ? ref.nombre : QString());
        const auto it = indice.constFind(clave);
        if (it != indice.constEnd()) {
            ++r._referencias[*it].veces;
            return;
        }
        if (!ref.parametroId)
            ref.nombre.clear();
        indice.insert(clave, r._referencias.size());
        r._referencias.append(std::move(ref));
    };
    recorrer(json, visita);
    return r;
}

ConteoTraslado contarTraslado(const ReferenciasTraslado& referencias,
                              const EmparejamientoEquipos& emparejamiento, const CatalogoOrigen& origen)
{
    using namespace TrasplanteDiagramaInterno;
    const Parejas parejas = parejasDe(emparejamiento);
    Contadores cuenta;
    // Decides once per distinct reference and weighs the result: three equal objects with an
    // untranslatable parameter are one entry and add 3 pending.
    for (const ReferenciasTraslado::Referencia& r : referencias.referencias())
        contar(decidir(parejas, origen, r.controlUuid, r.parametroId, r.nombre), cuenta, r.veces);
    return {cuenta.pendientes, cuenta.traducidas};
}

// Walks the JSON on each call. To try several pairings on one JSON, build ReferenciasTraslado once
// and use the other overload.
ConteoTraslado contarTraslado(const Json& json, const EmparejamientoEquipos& emparejamiento,
                              const CatalogoOrigen& origen)
{
    return contarTraslado(ReferenciasTraslado::de(json), emparejamiento, origen);
}

int referenciasPendientes(const Json& json, const CatalogoInstalacion& catalogo,
                          const QSet<QString>& equiposAjenos)
{
    using namespace TrasplanteDiagramaInterno;
    QHash<QString, const std::optional<QSet<qint64>>*> porUuid;
    for (const auto& [uuid, parametros] : catalogo)
        if (!porUuid.contains(uuid))
            porUuid.insert(uuid, &parametros);
    int pendientes = 0;
    auto visita = [&](const Json& objeto) {
        const auto uuid = textoNoVacio(objeto, "controlUuid");
        if (!uuid || equiposAjenos.contains(*uuid))
            return;
        const auto equipo = porUuid.constFind(*uuid);
        // Missing equipment counts once per object that names it, with or without a parameter.
        if (equipo == porUuid.constEnd()) {
            ++pendientes;
            return;
        }
        const std::optional<QSet<qint64>>& parametros = **equipo;
        const auto parametroId = entero(objeto, "parametroId");
        // Ids are compared as they are, without translation. Equipment whose parameters were not
        // read adds nothing, since its ids cannot be checked.
        if (parametros && parametroId && !parametros->contains(*parametroId))
            ++pendientes;
    };
    recorrer(json, visita);
    return pendientes;
}

QList<ParametroCalculado> calculadosUsados(const Diagrama& documento, const Json& json)
{
    using namespace TrasplanteDiagramaInterno;
    QSet<QString> vistos;
    // A named std::function lets the visitor pass itself to the nested walk.
    std::function<void(const Json&)> visita;
    visita = [&](const Json& objeto) {
        const auto id = textoNoVacio(objeto, "calculadoId");
        if (!id || vistos.contains(*id))
            return;
        // Marked before going deeper, so two calculated values that use each other do not recurse
        // forever.
        vistos.insert(*id);
        if (const ParametroCalculado* calculado = documento.calculado(*id))
            recorrer(calculado->aJson(), visita);
    };
    recorrer(json, visita);
    QList<ParametroCalculado> usados;
    // Walking the document's list gives its order and leaves out ids that the JSON names but the
    // document does not have.
    for (const ParametroCalculado& c : documento.calculados())
        if (vistos.contains(c.id()))
            usados.append(c);
    return usados;
}
