/*
 * Converts cover values between JSON, cloud parameters and display text, and reads their current
 * numbers from the cloud. Stored entries come in through deLista and fromJson, which drop what
 * they cannot identify, and leave through toJson. For the readings, leerValoresPortada flattens
 * the request into a queue of device and control pairs that a few coroutines drain into one shared
 * hash. The claveCache keys of that hash are what a caller needs to find a number and pass it to
 * texto.
 */
#include "ValorPortada.h"

#include "Diagrama/Formulas/FormatoNumero.h"
#include "Dravium/ControlDravium.h"
#include "Dravium/ControlesDravium.h"
#include "Dravium/DraviumCliente.h"
#include "Dravium/ParametroControl.h"

#include <QPointer>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

Q_LOGGING_CATEGORY(registroGestorEnlaces, "GestorEnlaces")

namespace ValorPortadaInterno {

QString textoDe(const Json& json, const char* clave)
{
    const auto it = json.find(clave);
    if (it == json.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    // Other JSON types are kept as their JSON text, so the number 5 becomes "5" and true becomes
    // "true".
    return QString::fromStdString(it->dump());
}

// Unlike textoDe, this converts nothing: a number or null counts as absent, while an empty string
// is still a present value.
std::optional<QString> textoOpcional(const Json& json, const char* clave)
{
    const auto it = json.find(clave);
    if (it == json.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

} // namespace ValorPortadaInterno

std::optional<ValorPortada> ValorPortada::fromJson(const Json& json)
{
    using namespace ValorPortadaInterno;
    if (!json.is_object())
        return std::nullopt;
    const auto control = json.find("controlUuid");
    if (control == json.end() || !control->is_string() || control->get<std::string>().empty())
        return std::nullopt;
    const auto parametro = json.find("parametroId");
    if (parametro == json.end() || !parametro->is_number())
        return std::nullopt;
    ValorPortada v;
    v.controlUuid = QString::fromStdString(control->get<std::string>());
    if (parametro->is_number_float()) {
        const double d = parametro->get<double>();
        // The limit sits just below the qint64 maximum (about 9.22e18), which keeps the cast below
        // defined. The fraction is dropped towards zero: 12.9 gives 12 and -12.9 gives -12.
        if (!std::isfinite(d) || std::abs(d) > 9.0e18)
            return std::nullopt;
        v.parametroId = static_cast<qint64>(std::trunc(d));
    } else if (parametro->is_number_unsigned()) {
        // The JSON parser stores non-negative integers as unsigned, so ordinary ids come this way.
        // Anything above the qint64 maximum is rejected instead of wrapping to a negative id.
        const auto u = parametro->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        v.parametroId = static_cast<qint64>(u);
    } else {
        v.parametroId = parametro->get<qint64>();
    }
    v.nombre = textoDe(json, "nombre");
    v.equipo = textoDe(json, "equipo");
    v.unidad = textoDe(json, "unidad");
    if (const auto opciones = json.find("opciones"); opciones != json.end() && opciones->is_array()) {
        for (const auto& o : *opciones) {
            if (!o.is_object())
                continue;
            // An option without a numeric "v" is skipped without losing the entry. A missing "e"
            // leaves an empty label, which texto passes over.
            const auto valor = o.find("v");
            if (valor == o.end() || !valor->is_number())
                continue;
            v.opciones.append({valor->get<double>(), textoDe(o, "e")});
        }
    }
    v.icono = textoOpcional(json, "icono");
    v.iconoSugerido = textoOpcional(json, "iconoSugerido");
    return v;
}

QList<ValorPortada> ValorPortada::deLista(const Json& columna)
{
    QList<ValorPortada> valores;
    if (!columna.is_array())
        return valores;
    for (const auto& entrada : columna) {
        // Invalid entries take up no place: one bad entry followed by five good ones yields the
        // first four good ones. Duplicates are kept.
        if (auto v = fromJson(entrada))
            valores.append(std::move(*v));
        if (valores.size() == maximo)
            break;
    }
    return valores;
}

Json ValorPortada::toJson() const
{
    Json json = Json::object();
    json["controlUuid"] = controlUuid.toStdString();
    json["parametroId"] = parametroId;
    json["nombre"] = nombre.toStdString();
    json["equipo"] = equipo.toStdString();
    json["unidad"] = unidad.toStdString();
    // Empty options and unset icons are left out, and fromJson reads the missing keys back as the
    // same empty state.
    if (!opciones.isEmpty()) {
        Json lista = Json::array();
        for (const auto& [numero, etiqueta] : opciones)
            lista.push_back(Json{{"v", numero}, {"e", etiqueta.toStdString()}});
        json["opciones"] = std::move(lista);
    }
    if (icono)
        json["icono"] = icono->toStdString();
    if (iconoSugerido)
        json["iconoSugerido"] = iconoSugerido->toStdString();
    return json;
}

ValorPortada ValorPortada::deParametro(const ControlDravium& control, const ParametroControl& parametro)
{
    ValorPortada v;
    v.controlUuid = control.uuid;
    v.parametroId = parametro.id;
    v.equipo = control.nombre;
    v.nombre = parametro.descripcion.isEmpty() ? parametro.nombre : parametro.descripcion;
    v.unidad = parametro.unidad;
    // Only the first value of each metadata item becomes an option; items without values add none.
    for (const auto& metadato : parametro.metadatos)
        if (!metadato.valores.isEmpty())
            v.opciones.append({metadato.valores.first(), metadato.etiqueta});
    // Only the suggestion is filled in. icono stays unset, which keeps a chosen icon
    // distinguishable from a suggested one.
    v.iconoSugerido = tipoIconoParametro(parametro).nombre();
    return v;
}

ValorPortada ValorPortada::copyWith(std::optional<TipoIcono> nuevoIcono, std::optional<QString> nuevoNombre,
                                    bool sinIcono) const
{
    ValorPortada copia = *this;
    if (nuevoNombre)
        copia.nombre = *nuevoNombre;
    // An empty nuevoIcono means "keep the current one", so removal needs its own flag, and that
    // flag wins if both are given.
    if (sinIcono)
        copia.icono.reset();
    else if (nuevoIcono)
        copia.icono = nuevoIcono->nombre();
    return copia;
}

std::optional<TipoIcono> ValorPortada::tipo(const std::optional<QString>& nombre)
{
    if (!nombre)
        return std::nullopt;
    return TipoIcono::desdeNombre(*nombre);
}

QString ValorPortada::claveValor() const
{
    return controlUuid + u'#' + QString::number(parametroId);
}

QString ValorPortada::texto(std::optional<double> numero) const
{
    if (!numero)
        return u"—"_s;
    // The tolerance absorbs rounding: 0.1 + 0.2 still matches an option stored as 0.3. The first
    // match with a label wins; without one, the number is formatted with its unit.
    for (const auto& [valor, etiqueta] : opciones)
        if (std::abs(valor - *numero) < 1e-9 && !etiqueta.isEmpty())
            return etiqueta;
    return textoConUnidad(*numero, unidad);
}

namespace ValoresPortadaLectura {

QString claveCache(const QString& dispositivo, const QString& control, qint64 parametro)
{
    return dispositivo + u'|' + control + u'#' + QString::number(parametro);
}

namespace {

struct Par
{
    QString dispositivo;
    QString control;
    QSet<qint64> parametros;
};

// State shared by the workers of one read. Each holds it through a shared_ptr, so it lives until
// the last one ends.
struct Reparto
{
    std::vector<Par> pares;
    std::size_t siguiente = 0;
    QHash<QString, double> resultado;
    std::shared_ptr<QSet<QString>> rechazados;
};

// Toma pares de la cola compartida hasta vaciarla, uno cada vez.
QCoro::Task<> trabajar(QPointer<DraviumCliente> cliente, std::shared_ptr<Reparto> reparto)
{
    while (reparto->siguiente < reparto->pares.size()) {
        // Checked before every request because the client may be destroyed or closed while a
        // worker is suspended. The remaining pairs are then left unread, and the results already
        // gathered are kept.
        if (!cliente || cliente->cerrado())
            co_return;
        // Taking the pair and advancing the index happen with no co_await in between, so workers
        // interleaved on one thread cannot take the same pair.
        const Par par = reparto->pares[reparto->siguiente++];
        ControlesDravium controles(cliente.data());
        auto tarea = controles.parametrosDe(par.dispositivo, par.control, true);
        auto leidos = co_await std::move(tarea);
        if (!leidos.ok()) {
            if (reparto->rechazados && leidos.error().motivo == MotivoErrorDravium::noAutorizado)
                reparto->rechazados->insert(par.dispositivo);
            continue;
        }
        // The reply may hold more parameters than were requested; only requested ids that carry a
        // value are stored, so a missing key means no reading.
        for (const ParametroControl& p : leidos.valor())
            if (par.parametros.contains(p.id) && p.valor)
                reparto->resultado.insert(claveCache(par.dispositivo, par.control, p.id), *p.valor);
    }
}

} // namespace

// The request is taken by value because a coroutine outlives the call expression, and a reference
// could dangle after the first suspension.
QCoro::Task<QHash<QString, double>> leerValoresPortada(DraviumCliente* cliente, PedidoValoresPortada pedido,
                                                       std::shared_ptr<QSet<QString>> rechazados)
{
    auto reparto = std::make_shared<Reparto>();
    reparto->rechazados = std::move(rechazados);
    if (!cliente || !cliente->tieneToken())
        co_return reparto->resultado;
    for (auto& [dispositivo, controles] : pedido)
        for (auto& [control, parametros] : controles)
            reparto->pares.push_back({dispositivo, control, std::move(parametros)});
    // Ten pairs give 4 workers, two give 2, and an empty request gives none and returns an empty
    // hash.
    const std::size_t trabajadores = std::min<std::size_t>(maxEnCurso, reparto->pares.size());
    std::vector<QCoro::Task<>> tareas;
    tareas.reserve(trabajadores);
    QPointer<DraviumCliente> vivo(cliente);
    // QCoro tasks start running when called, so the requests overlap even though the loop below
    // awaits the workers one by one.
    for (std::size_t i = 0; i < trabajadores; ++i)
        tareas.push_back(trabajar(vivo, reparto));
    for (auto& tarea : tareas)
        co_await tarea;
    co_return reparto->resultado;
}

} // namespace ValoresPortadaLectura
