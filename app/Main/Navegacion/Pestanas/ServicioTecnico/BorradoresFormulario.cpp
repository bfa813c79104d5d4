/*
 * Keeps half-filled forms in a box on disk and publishes which forms have one. A draft travels as
 * a JSON object dumped to text and stored as a string under "user/form"; reading undoes both steps
 * and drops whatever has the wrong type. Reading, writing, deleting and indexing get the box
 * through `_abrir`, which also restricts the permissions of its file. `guardar` and `borrar` touch
 * the published set only after the box has accepted the change, so a failed write leaves it as it
 * was. `cargarIndice` replaces the set with the forms of one user.
 */
#include "BorradoresFormulario.h"

#include "Plataforma/Backend/LecturaJson.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

Q_LOGGING_CATEGORY(registroBorradores, "BorradoresFormulario")

namespace BorradoresFormularioInterno {

// The store set by `usarAlmacen`, not owned here; null means the one of the application.
AlmacenCajas* almacen = nullptr;

AlmacenCajas& almacenEnUso()
{
    return almacen ? *almacen : AlmacenCajas::instancia();
}

QString texto(const std::string& s)
{
    return QString::fromStdString(s);
}

// Un mapa de entradas cuyo valor es del tipo pedido; lo que no es un objeto da un mapa vacío.
template <typename T, typename Prueba>
QMap<QString, T> mapa(const json& j, const char* clave, Prueba esDelTipo)
{
    QMap<QString, T> r;
    const auto it = j.find(clave);
    if (it == j.end() || !it->is_object())
        return r;
    // Entries are filtered one by one, so a bad one doesn't spoil the rest: asking for texts,
    // {"a": "x", "b": 3} gives only "a".
    for (const auto& [k, v] : it->items())
        if (esDelTipo(v)) {
            if constexpr (std::is_same_v<T, QString>)
                r.insert(texto(k), texto(v.template get<std::string>()));
            else
                r.insert(texto(k), v.template get<T>());
        }
    return r;
}

// A missing key, a null and a value of another type all give nothing; null is what `toJson` writes
// for an absent id.
std::optional<QString> textoOpcional(const json& j, const char* clave)
{
    const auto it = j.find(clave);
    if (it == j.end() || !it->is_string())
        return std::nullopt;
    return texto(it->get<std::string>());
}

// Hora local sin zona con microsegundos: "2026-03-01T10:15:30.123000".
QString horaIso(const QDateTime& t)
{
    return t.toLocalTime().toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz"_s) + u"000"_s;
}

std::optional<QDateTime> leerHora(const QString& s)
{
    // Groups: date and time with optional seconds, digits of the fraction, and zone. Without a
    // zone Qt takes the time as local, which matches what `horaIso` writes.
    static const QRegularExpression forma(
        uR"(^(\d{4}-\d{2}-\d{2}[T ]\d{2}:\d{2}(?::\d{2})?)(?:\.(\d+))?(Z|[+-]\d{2}:?\d{2})?$)"_s);
    const auto m = forma.match(s.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // Qt lee hasta milisegundos: las demás cifras de la fracción se ignoran.
    QString base = m.captured(1);
    base.replace(u' ', u'T');
    // Pads and cuts the fraction to three digits: "5" becomes "500", "123456" becomes "123", and
    // no fraction becomes "000".
    const QString fraccion = QString(m.captured(2) + u"000"_s).left(3);
    QDateTime t = QDateTime::fromString(base + u'.' + fraccion + m.captured(3), Qt::ISODateWithMs);
    // The pattern only looks at the shape: a month 13 passes it and is rejected here.
    if (!t.isValid())
        return std::nullopt;
    return t;
}

void publicar(QSet<QString> ids)
{
    BorradoresFormulario::conBorrador().setValor(std::move(ids));
}

} // namespace BorradoresFormularioInterno

// --- Borrador ---

bool BorradorLocal::vacio() const
{
    // Texts of only spaces and switches turned off don't count, but an entry in `desplegables`
    // does, whatever its value. The saving time isn't looked at, so a draft with nothing but a
    // time is empty.
    for (const QString& t : textos)
        if (!t.trimmed().isEmpty())
            return false;
    for (bool v : interruptores)
        if (v)
            return false;
    return desplegables.isEmpty() && !receptorId && !respuestaIdFallida;
}

json BorradorLocal::toJson() const
{
    using namespace BorradoresFormularioInterno;
    json j = json::object();
    json t = json::object();
    for (auto it = textos.cbegin(); it != textos.cend(); ++it)
        t[it.key().toStdString()] = it.value().toStdString();
    json s = json::object();
    for (auto it = interruptores.cbegin(); it != interruptores.cend(); ++it)
        s[it.key().toStdString()] = it.value();
    json d = json::object();
    for (auto it = desplegables.cbegin(); it != desplegables.cend(); ++it)
        d[it.key().toStdString()] = it.value().toStdString();
    j["textos"] = std::move(t);
    j["interruptores"] = std::move(s);
    j["desplegables"] = std::move(d);
    // An absent id is written as null instead of leaving the key out, so the object has the same
    // keys for any draft.
    j["receptor_id"] = receptorId ? json(receptorId->toStdString()) : json();
    j["respuesta_id_fallida"] = respuestaIdFallida ? json(respuestaIdFallida->toStdString()) : json();
    // The current time goes only into the JSON; the draft itself keeps `guardadoEn` unset.
    j["guardado_en"] = horaIso(guardadoEn.value_or(Reloj::actual().ahora())).toStdString();
    return j;
}

// Never rejects a draft for one bad field: what can't be read stays at its default, and a value
// that isn't an object gives an empty draft. An unreadable time leaves `guardadoEn` unset and the
// rest intact.
BorradorLocal BorradorLocal::fromJson(const json& j)
{
    using namespace BorradoresFormularioInterno;
    BorradorLocal b;
    if (!j.is_object())
        return b;
    b.textos = mapa<QString>(j, "textos", [](const json& v) { return v.is_string(); });
    b.interruptores = mapa<bool>(j, "interruptores", [](const json& v) { return v.is_boolean(); });
    b.desplegables = mapa<QString>(j, "desplegables", [](const json& v) { return v.is_string(); });
    b.receptorId = textoOpcional(j, "receptor_id");
    b.respuestaIdFallida = textoOpcional(j, "respuesta_id_fallida");
    if (const auto hora = textoOpcional(j, "guardado_en"))
        b.guardadoEn = leerHora(*hora);
    return b;
}

// --- Caja ---

ValorObservable<QSet<QString>>& BorradoresFormulario::conBorrador()
{
    // Created on first use and never destroyed, so observers that live until the program exits
    // don't find it gone.
    static auto* valor = new ValorObservable<QSet<QString>>();
    return *valor;
}

void BorradoresFormulario::usarAlmacen(AlmacenCajas* almacen)
{
    BorradoresFormularioInterno::almacen = almacen;
}

// Without the check on "/", user "a/b" with form "c" and user "a" with form "b/c" would share the
// key "a/b/c".
std::optional<QString> BorradoresFormulario::_clave(const QString& usuarioId, const QString& formularioId)
{
    if (usuarioId.isEmpty() || formularioId.isEmpty() || usuarioId.contains(u'/') ||
        formularioId.contains(u'/'))
        return std::nullopt;
    return usuarioId + u'/' + formularioId;
}

Caja* BorradoresFormulario::_abrir()
{
    using namespace BorradoresFormularioInterno;
    auto& almacen = almacenEnUso();
    // Has to be asked before `abrir`: it decides whether the file is prepared beforehand and its
    // permissions are set afterwards, work that a box already open doesn't repeat.
    const bool yaAbierta = almacen.estaAbierta(QString::fromLatin1(nombreCaja));
    if (!yaAbierta) {
        // Solo su dueño la lee y la escribe, desde que existe: el fichero se crea vacío ya con esos permisos
        // (la caja lo toma como una caja sin nada, y al reescribirlo conserva los permisos que tiene).
        const QString ruta = QDir(almacen.carpeta()).filePath(QString::fromLatin1(nombreCaja) + u".caja"_s);
        if (!QFileInfo::exists(ruta) && QDir().mkpath(almacen.carpeta())) {
            // NewOnly makes the opening fail if the file has appeared since the check, instead of
            // truncating it. A failure here isn't reported: `abrir` is tried anyway and its result
            // is the one that counts.
            QFile nuevo(ruta);
            if (nuevo.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                nuevo.close();
        }
    }
    auto r = almacen.abrir(QString::fromLatin1(nombreCaja));
    if (!r.ok()) {
        qCDebug(registroBorradores).noquote()
            << u"BORRADORES: no se pudo abrir la caja: "_s + r.error().mensaje;
        return nullptr;
    }
    Caja* caja = r.valor();
    if (!yaAbierta) {
        // Una caja de antes, creada con los permisos de siempre, se cierra también.
        QFile::setPermissions(caja->ruta(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return caja;
}

// If the box can't be opened, the set published before stays.
void BorradoresFormulario::cargarIndice(const QString& usuarioId)
{
    using namespace BorradoresFormularioInterno;
    Caja* caja = _abrir();
    if (!caja) {
        qCDebug(registroBorradores).noquote() << u"BORRADORES: no se pudo leer el índice: caja cerrada"_s;
        return;
    }
    // The slash is part of the prefix so that user "u1" doesn't pick up the keys of "u10": from
    // "u1/f7" the id "f7" remains. A key that ends right after the slash has no form id and is
    // skipped.
    const QString prefijo = usuarioId + u'/';
    QSet<QString> ids;
    for (const ClaveCaja& c : caja->claves())
        if (!c.esEntera() && c.texto().startsWith(prefijo) && c.texto().size() > prefijo.size())
            ids.insert(c.texto().mid(prefijo.size()));
    publicar(std::move(ids));
}

std::optional<BorradorLocal> BorradoresFormulario::leer(const QString& usuarioId, const QString& formularioId)
{
    const auto clave = _clave(usuarioId, formularioId);
    if (!clave)
        return std::nullopt;
    Caja* caja = _abrir();
    if (!caja)
        return std::nullopt;
    const Caja::Json* valor = caja->ver(*clave);
    // The value is a string that holds JSON, not a JSON object, so it is parsed a second time
    // below.
    if (!valor || !valor->is_string())
        return std::nullopt;
    const std::string& texto = valor->get_ref<const std::string&>();
    const json j = LecturaJson::leerEntrada(texto.data(), texto.size());
    // Text that can't be parsed arrives as a discarded value, not as an exception; it is treated
    // as having no draft and the entry stays in the box.
    if (j.is_discarded() || !j.is_object()) {
        qCDebug(registroBorradores).noquote()
            << u"BORRADORES: no se pudo leer "_s + formularioId + u": no es un objeto JSON"_s;
        return std::nullopt;
    }
    return BorradorLocal::fromJson(j);
}

void BorradoresFormulario::guardar(const QString& usuarioId, const QString& formularioId,
                                   const BorradorLocal& borrador)
{
    using namespace BorradoresFormularioInterno;
    // An emptied form goes through `borrar`, so it leaves both the box and the published set.
    if (borrador.vacio()) {
        borrar(usuarioId, formularioId);
        return;
    }
    const auto clave = _clave(usuarioId, formularioId);
    if (!clave) {
        qCDebug(registroBorradores).noquote()
            << u"BORRADORES: no se pudo guardar "_s + formularioId + u": id no válido"_s;
        return;
    }
    Caja* caja = _abrir();
    if (!caja)
        return;
    // Wrapping the dumped text in `json` stores it as a string, the form `leer` expects.
    auto r = caja->poner(*clave, json(borrador.toJson().dump()));
    if (!r.ok()) {
        qCDebug(registroBorradores).noquote()
            << u"BORRADORES: no se pudo guardar "_s + formularioId + u": "_s + r.error().mensaje;
        return;
    }
    // Saving over a draft already in the set publishes nothing; only a form that gains its first
    // draft changes it.
    if (!conBorrador().valor().contains(formularioId)) {
        QSet<QString> ids = conBorrador().valor();
        ids.insert(formularioId);
        publicar(std::move(ids));
    }
}

void BorradoresFormulario::borrar(const QString& usuarioId, const QString& formularioId)
{
    using namespace BorradoresFormularioInterno;
    const auto clave = _clave(usuarioId, formularioId);
    if (!clave)
        return;
    Caja* caja = _abrir();
    if (!caja)
        return;
    // A key that isn't in the box is no error: the set is still brought up to date below.
    if (caja->contiene(*clave)) {
        auto r = caja->borrar(*clave);
        if (!r.ok()) {
            qCDebug(registroBorradores).noquote()
                << u"BORRADORES: no se pudo borrar "_s + formularioId + u": "_s + r.error().mensaje;
            // The draft is still stored, so its id stays published.
            return;
        }
    }
    if (conBorrador().valor().contains(formularioId)) {
        QSet<QString> ids = conBorrador().valor();
        ids.remove(formularioId);
        publicar(std::move(ids));
    }
}

QString BorradoresFormulario::haceCuanto(const QDateTime& guardado, const QDateTime& ahora)
{
    // Whole units, rounded down: 59 s is "hace un momento", 90 min is "hace 1 h". Days are blocks
    // of 24 hours, not calendar dates, so 47 h gives "ayer" and 48 h "hace 2 días". A saving time
    // later than `ahora` gives zero or negative minutes and also reads "hace un momento".
    const qint64 minutos = guardado.secsTo(ahora) / 60;
    if (minutos < 1)
        return u"hace un momento"_s;
    if (minutos < 60)
        return u"hace "_s + QString::number(minutos) + u" min"_s;
    const qint64 horas = minutos / 60;
    if (horas < 24)
        return u"hace "_s + QString::number(horas) + u" h"_s;
    const qint64 dias = horas / 24;
    if (dias == 1)
        return u"ayer"_s;
    return u"hace "_s + QString::number(dias) + u" días"_s;
}
