/*
 * Tells an editor who else has the same diagram open, using the presence of a realtime channel.
 * conSupabase builds the object from the current session, iniciar subscribes the channel with this
 * editor's data, and each synchronisation arrives at alCambiar as a full list, not as a
 * difference. alCambiar rebuilds the list of others, notifies the listeners and then reports
 * newcomers through alLlegar. Listeners and callbacks may destroy the object, so it is watched
 * through a QPointer. After cerrar the object stays closed: iniciar and alCambiar return at once.
 */
#include "PresenciaEdicion.h"

#include "Diagrama/Almacen/DiagramaRepositorio.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/CanalRealtime.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Backend/RealtimeBackend.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace PresenciaEdicionInterno {

// Reads a field of a presence sent by another client without trusting its shape. A value that is
// not an object, a missing key and a null give the default; a value that is not a string gives its
// JSON text, so the number 7 becomes "7".
QString textoDe(const json& objeto, const char* clave, const QString& porDefecto)
{
    if (!objeto.is_object() || !objeto.contains(clave) || objeto[clave].is_null())
        return porDefecto;
    const auto& v = objeto[clave];
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
}

} // namespace PresenciaEdicionInterno

// Example: "  ana maría lópez " is trimmed and split into three words, and the first two give
// "AM".
QString EditorPresente::iniciales() const
{
    static const QRegularExpression blancos(u"\\s+"_s);
    const auto palabras = nombre.trimmed().split(blancos, Qt::SkipEmptyParts);
    QString r;
    // A character outside the basic plane takes two QChar units, so both are taken; one alone
    // would be half a character. at(0) is valid because empty parts were skipped.
    for (qsizetype i = 0; i < std::min<qsizetype>(2, palabras.size()); ++i)
        r += palabras[i].left(palabras[i].at(0).isHighSurrogate() ? 2 : 1).toUpper();
    return r.isEmpty() ? u"?"_s : r;
}

// The user is only looked at when there is a single other editor. From two on just the number
// counts, the user's own windows included: three entries give "3 más editando".
QString PresenciaEdicion::etiqueta(const QList<EditorPresente>& otros)
{
    if (otros.isEmpty())
        return {};
    if (otros.size() == 1)
        return otros.first().mismoUsuario ? u"Otra ventana"_s : u"Editando también"_s;
    return QString::number(otros.size()) + u" más editando"_s;
}

QString PresenciaEdicion::consejo(const QList<EditorPresente>& otros)
{
    QStringList lineas;
    for (const auto& o : otros)
        lineas << (o.mismoUsuario ? u"Tú, en otra ventana"_s : o.nombre + u" también está editando"_s);
    return lineas.join(u'\n');
}

QString PresenciaEdicion::mensajeLlegada(const EditorPresente& llegado)
{
    if (llegado.mismoUsuario)
        return u"Tienes este diagrama abierto también en otra ventana."_s;
    return llegado.nombre +
           u" acaba de abrir este diagrama para editarlo. Si publicáis los dos, lo último publicado sustituye a lo anterior."_s;
}

CanalPresenciaSupabase::CanalPresenciaSupabase(ClienteBackend* cliente, qint64 enlaceId, QString clave)
    : _cliente(cliente), _enlaceId(enlaceId), _clave(std::move(clave))
{}

CanalPresenciaSupabase::~CanalPresenciaSupabase()
{
    cerrar();
}

QString CanalPresenciaSupabase::nombreCanal(qint64 enlaceId)
{
    return u"diagrama-editor:"_s + QString::number(enlaceId);
}

// A second call does nothing while a channel is held. The listener is connected before
// subscribing, so that the first synchronisation finds it in place.
void CanalPresenciaSupabase::conectar(Accion accion, json payload)
{
    if (!_cliente || _canal)
        return;
    CanalRealtime::Opciones opciones;
    opciones.clavePresencia = _clave;
    opciones.presencia = true;
    opciones.broadcastPropio = false;
    opciones.broadcastAck = false;
    auto* canal = _cliente->realtime()->canal(nombreCanal(_enlaceId), opciones);
    _canal = canal;
    // The channel itself is the context object and the lambda does not capture this, so the
    // connection lasts as long as the channel and does not depend on this object. Whoever passes
    // the action must guard its own captures.
    QObject::connect(canal, &CanalRealtime::presenciaSincronizada, canal, [canal, accion] {
        std::vector<json> lista;
        for (const auto& [clave, metas] : canal->presencia()) {
            if (metas.empty())
                continue;
            // A meta that is not an object is replaced by an empty one, so that the key can be
            // written into it. The key of the channel overwrites a "clave" sent inside the meta.
            json copia = metas.front().is_object() ? metas.front() : json::object();
            copia["clave"] = clave.toStdString();
            lista.push_back(std::move(copia));
        }
        accion(lista);
    });
    // El canal anuncia su meta al quedar suscrito (y otra vez tras cada reconexión), nunca antes: un
    // estado de error o de cierre no anuncia nada.
    canal->seguir(payload);
    canal->suscribir();
}

// The member is emptied before the channel is touched, so a repeated or nested call finds nothing
// to close. The destructor relies on this after an explicit close.
void CanalPresenciaSupabase::cerrar()
{
    QPointer<CanalRealtime> canal = std::exchange(_canal, nullptr);
    if (!canal || !_cliente)
        return;
    canal->dejarDeSeguir();
    _cliente->realtime()->quitarCanal(canal);
}

QString PresenciaEdicion::claveNueva()
{
    static const char cifras[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString clave;
    clave.reserve(12);
    // bounded(36) gives 0 to 35, exactly the positions of the 36 characters; the closing null of
    // the array is out of its reach.
    for (int i = 0; i < 12; ++i)
        clave += QLatin1Char(cifras[QRandomGenerator::system()->bounded(36)]);
    return clave;
}

// Returns null without a session or if the client or the given parent dies during the query. A
// failed query only costs the name. The caller still has to call iniciar.
QCoro::Task<PresenciaEdicion*> PresenciaEdicion::conSupabase(ClienteBackend* cliente, qint64 enlaceId,
                                                             QObject* padre)
{
    QPointer<ClienteBackend> vivo(cliente);
    QPointer<QObject> padreVivo(padre);
    const auto sesion = cliente ? cliente->auth()->sesionActual() : std::nullopt;
    if (!sesion || sesion->usuarioId().isEmpty()) {
        Registro::depurar(registroDiagrama, u"Sin aviso de edición simultánea: sin sesión"_s);
        co_return nullptr;
    }
    const auto usuario = sesion->usuarioId();
    QString nombre;
    auto fila = co_await cliente->desde(u"usuarios"_s)
                    .select(u"nombre"_s)
                    .eq(u"id"_s, usuario)
                    .quizaUnico()
                    .ejecutar();
    // A null parent is a valid argument, so its disappearance only counts if there was one at the
    // start.
    if (!vivo || (padre && !padreVivo)) {
        Registro::depurar(registroDiagrama, u"Sin aviso de edición simultánea: cerrado"_s);
        co_return nullptr;
    }
    if (fila.ok())
        nombre = FilasBackend::textoDe(fila.valor().datos, "nombre").value_or(QString()).trimmed();
    // The name falls back in steps: the one in the table, then the part of the email before the at
    // sign, then "Alguien".
    if (nombre.isEmpty()) {
        const auto correo = sesion->email();
        nombre = correo.isEmpty() ? u"Alguien"_s : correo.section(u'@', 0, 0);
        if (nombre.isEmpty())
            nombre = u"Alguien"_s;
    }
    co_return new PresenciaEdicion(cliente, enlaceId, usuario, nombre, padre);
}

// _canal receives _clave, so the class must keep declaring _clave before _canal: members are
// initialised in order of declaration, not in the order of this list.
PresenciaEdicion::PresenciaEdicion(ClienteBackend* cliente, qint64 enlaceId, QString usuario, QString nombre,
                                   QObject* padre)
    : Notificador(padre), _usuario(std::move(usuario)), _nombre(std::move(nombre)), _clave(claveNueva()),
      _desde(Reloj::actual().ahora().toUTC()), _canal(cliente, enlaceId, _clave)
{}

PresenciaEdicion::~PresenciaEdicion()
{
    cerrar();
}

void PresenciaEdicion::iniciar()
{
    if (_cerrada)
        return;
    const json payload = {{"usuario", _usuario.toStdString()},
                          {"nombre", _nombre.toStdString()},
                          {"desde", _desde.toString(Qt::ISODateWithMs).toStdString()}};
    QPointer<PresenciaEdicion> yo(this);
    _canal.conectar(
        [yo](const std::vector<json>& lista) {
            if (yo)
                yo->alCambiar(lista);
        },
        payload);
}

void PresenciaEdicion::cerrar()
{
    if (_cerrada)
        return;
    _cerrada = true;
    _canal.cerrar();
}

void PresenciaEdicion::alCambiar(const std::vector<json>& lista)
{
    using namespace PresenciaEdicionInterno;
    if (_cerrada)
        return;
    QSet<QString> antes;
    for (const auto& o : std::as_const(_otros))
        antes.insert(o.clave);
    QList<EditorPresente> nuevos;
    for (const auto& objeto : lista) {
        EditorPresente e;
        e.clave = textoDe(objeto, "clave", {});
        // Entries are told apart by key and not by user, so another window of the same user stays
        // in the list, marked with mismoUsuario.
        if (e.clave == _clave)
            continue;
        const auto usuario = textoDe(objeto, "usuario", {});
        e.nombre = textoDe(objeto, "nombre", u"Alguien"_s);
        const auto desde = textoDe(objeto, "desde", {});
        auto hora = QDateTime::fromString(desde, Qt::ISODateWithMs);
        if (!hora.isValid())
            hora = QDateTime::fromString(desde, Qt::ISODate);
        // Without a readable date the editor counts as arrived now, which normally places it last
        // in the sort by date.
        e.desde = hora.isValid() ? hora.toLocalTime() : Reloj::actual().ahora().toLocalTime();
        e.mismoUsuario = usuario == _usuario;
        nuevos.append(std::move(e));
    }
    std::stable_sort(nuevos.begin(), nuevos.end(),
                     [](const EditorPresente& a, const EditorPresente& b) { return a.desde < b.desde; });
    QList<EditorPresente> llegados;
    for (const auto& e : std::as_const(nuevos))
        if (!antes.contains(e.clave))
            llegados.append(e);
    // The newcomers were copied before this move, so the loop below does not depend on _otros,
    // which a later synchronisation may replace.
    _otros = std::move(nuevos);
    QPointer<PresenciaEdicion> yo(this);
    notificar();
    if (!yo)
        return;
    // The flag is cleared after notifying, so listeners of the first synchronisation still see
    // sincronizada() as false. Those already present then appear in the list but do not go through
    // alLlegar.
    if (std::exchange(_primeraSincronizacion, false))
        return;
    for (const auto& e : std::as_const(llegados)) {
        // Checked on every turn because the previous alLlegar may have destroyed or closed this
        // object, or removed the callback.
        if (!yo || _cerrada || !alLlegar)
            return;
        alLlegar(e);
    }
}
