/*
 * Brings icon definitions from two sources, a local JSON file and a backend table, and passes them
 * to the icon registry as JSON texts. sincronizar() is the way in: it lets one run proceed and
 * makes other callers wait for its signal, while _sincronizar() does the work. A run applies the
 * local copy if it hasn't been tried yet, checks the time since the last attempt, queries the
 * table, applies the result and saves it for the next start. Failures are logged and end the run
 * early, leaving what was applied before.
 */
#include "IconosRepositorio.h"

#include "RegistroIconos.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/LecturaJson.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Sistema/Carpetas.h"
#include "Plataforma/Toolkit/EsperaSenal.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace IconosRepositorioInterno {

// Fuera de la corrutina: la macro de registro no puede vivir en su marco.
void anotarFallo(const QString& motivo)
{
    Registro::depurar(registroIconos, u"No se pudieron traer de la base: "_s + motivo);
}

} // namespace IconosRepositorioInterno

IconosRepositorio::IconosRepositorio(ClienteBackend* cliente, RegistroIconos* registro,
                                     std::optional<QString> carpeta, QObject* padre)
    : QObject(padre), _cliente(cliente), _registro(registro), _carpeta(std::move(carpeta))
{}

IconosRepositorio& IconosRepositorio::instancia()
{
    static IconosRepositorio repositorio;
    return repositorio;
}

// The pointer is a QPointer, so it becomes null if the given client is destroyed; from then on the
// application's client is used.
ClienteBackend* IconosRepositorio::cliente() const
{
    return _cliente ? _cliente.data() : ClienteBackend::instancia();
}

RegistroIconos& IconosRepositorio::registro() const
{
    return _registro ? *_registro : RegistroIconos::instancia();
}

QCoro::Task<> IconosRepositorio::sincronizar()
{
    // The repository can be destroyed while the coroutine is suspended. This pointer lives in the
    // coroutine's frame, so it can still be checked when the members no longer exist.
    QPointer<IconosRepositorio> vivo(this);
    if (_enCurso) {
        co_await esperarSenal(this, &IconosRepositorio::sincronizado);
        co_return;
    }
    _enCurso = true;
    co_await _sincronizar();
    if (!vivo)
        co_return;
    // Cleared before the signal, so that a listener calling sincronizar() from its slot starts a
    // new run instead of waiting for a signal already being sent.
    _enCurso = false;
    emit sincronizado();
}

QCoro::Task<> IconosRepositorio::_sincronizar()
{
    QPointer<IconosRepositorio> vivo(this);
    if (!_localLeida) {
        // Set before reading, so a missing or damaged file isn't tried again in this run of the
        // program.
        _localLeida = true;
        if (const auto textos = _leerLocal())
            registro().aplicar(*textos);
    }

    const auto ahora = Reloj::actual().monotonoMs();
    // With the last attempt at 1000 s, a call at 1599 s stops here and one at 1600 s goes on. The
    // first call has no earlier attempt and passes. The monotonic clock keeps changes to the
    // system time from affecting the wait.
    if (_ultimoIntento && ahora - *_ultimoIntento < espacioBackend)
        co_return;
    // Antes de preguntar: un fallo también espera los 600 s.
    _ultimoIntento = ahora;

    ClienteBackend* backend = cliente();
    if (!backend) {
        IconosRepositorioInterno::anotarFallo(u"sin cliente del backend"_s);
        co_return;
    }
    auto respuesta = co_await backend->desde(u"diagrama_iconos"_s)
                         .select(u"definicion"_s)
                         .eq(u"activo"_s, true)
                         .lte(u"formato"_s, 1)
                         .ordenar(u"orden"_s, false, false)
                         .ordenar(u"id"_s, false, false)
                         .ejecutar();
    if (!vivo)
        co_return;
    if (!respuesta.ok()) {
        IconosRepositorioInterno::anotarFallo(respuesta.error().texto());
        co_return;
    }
    const auto& filas = respuesta.valor().datos;
    // A reply that isn't a list ends the run before anything is applied or saved, whereas a bad
    // row inside a list is skipped and the rest are kept.
    if (!filas.is_array()) {
        IconosRepositorioInterno::anotarFallo(u"la respuesta no es una lista"_s);
        co_return;
    }
    QStringList textos;
    for (const auto& fila : filas) {
        if (!fila.is_object())
            continue;
        const auto it = fila.find("definicion");
        if (it != fila.end() && it->is_object())
            textos.append(QString::fromStdString(it->dump()));
    }
    // Applied before saving, so a failed write doesn't hold back the new icons. A valid but empty
    // reply also gets here and replaces the local copy with an empty list.
    registro().aplicar(textos);
    _guardarLocal(textos);
}

std::optional<QString> IconosRepositorio::_fichero() const
{
    const QString carpeta = _carpeta ? *_carpeta : Carpetas::datosAplicacion();
    if (carpeta.isEmpty())
        return std::nullopt;
    return QDir(carpeta).filePath(nombreFichero);
}

std::optional<QStringList> IconosRepositorio::_leerLocal() const
{
    const auto ruta = _fichero();
    if (!ruta || !QFile::exists(*ruta))
        return std::nullopt;
    QFile fichero(*ruta);
    if (!fichero.open(QIODevice::ReadOnly)) {
        qCDebug(registroIconos) << "Copia local ilegible; se ignora";
        return std::nullopt;
    }
    const QByteArray bytes = fichero.readAll();
    const auto lista = LecturaJson::leerEntrada(bytes.constData(), std::size_t(bytes.size()));
    if (lista.is_discarded() || !lista.is_array()) {
        qCDebug(registroIconos) << "Copia local dañada; se ignora";
        return std::nullopt;
    }
    QStringList textos;
    for (const auto& item : lista)
        textos.append(QString::fromStdString(item.dump()));
    return textos;
}

void IconosRepositorio::_guardarLocal(const QStringList& textos) const
{
    const auto ruta = _fichero();
    if (!ruta)
        return;
    QSaveFile fichero(*ruta);
    if (!fichero.open(QIODevice::WriteOnly)) {
        qCDebug(registroIconos) << "No se pudo escribir la copia local";
        return;
    }
    // The texts are already JSON, so joining them with commas inside brackets forms the array that
    // _leerLocal() expects: {"a":1} and {"b":2} become [{"a":1},{"b":2}], and no texts give [].
    fichero.write("[" + textos.join(u',').toUtf8() + "]");
    // commit() also returns false if the write above failed, and the previous copy then stays in
    // place.
    if (!fichero.commit())
        qCDebug(registroIconos) << "No se pudo escribir la copia local";
}
