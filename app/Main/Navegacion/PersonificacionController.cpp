#include "PersonificacionController.h"

#include "PersonificacionRepositorio.h"

#include "Main/Arranque/RegistroAccesos.h"

#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Backend/LecturaJson.h"
#include "Plataforma/Credenciales/AlmacenCredenciales.h"
#include "Plataforma/Registro.h"

#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

Q_LOGGING_CATEGORY(lcPersonificacion, "PersonificacionController")

namespace PersonificacionControllerInterno {

using FilasBackend::textoComoSea;

QCoro::Task<> registrarPersonificacion(QString usuarioId, bool inicio)
{
    co_await RegistroAccesos::instancia().personificacion(std::move(usuarioId), inicio);
}

// Sesión guardada del admin: su token de refresco y a quién personificaba.
struct SesionAdminGuardada
{
    QString tokenRefresco;
    std::optional<QString> personificado;

    QByteArray aBlob() const
    {
        Json j = {{"token_refresco", tokenRefresco.toStdString()}};
        if (personificado)
            j["personificado"] = personificado->toStdString();
        return QByteArray::fromStdString(j.dump());
    }
    static SesionAdminGuardada desdeBlob(const QByteArray& blob)
    {
        SesionAdminGuardada s;
        const Json j = LecturaJson::leerEntrada(blob.constData(), std::size_t(blob.size()));
        if (j.is_discarded() || !j.is_object()) {
            // Forma antigua: el blob es el token solo, sin saber a quién se personificaba.
            s.tokenRefresco = QString::fromUtf8(blob);
            return s;
        }
        s.tokenRefresco = textoComoSea(j, "token_refresco").value_or(QString());
        s.personificado = textoComoSea(j, "personificado");
        return s;
    }
};

} // namespace PersonificacionControllerInterno

QString PersonificacionController::credencialSesionAdmin()
{
    return u"VelmoraTechnology_AdminSession"_s;
}

PersonificacionController::PersonificacionController(PersonificacionRepositorio* repositorio, QObject* padre)
    : QObject(padre), _repositorio(repositorio ? repositorio : new PersonificacionRepositorio(this))
{}

bool PersonificacionController::preparar(const Json& fila, const std::optional<QString>& usuarioActual)
{
    using PersonificacionControllerInterno::textoComoSea;
    const auto email = textoComoSea(fila, "email");
    const auto id = textoComoSea(fila, "id");
    if (!email || !id || id == usuarioActual || !_repositorio->haySesion())
        return false;
    _personificado = fila;
    emit cambiado();
    return true;
}

void PersonificacionController::olvidar()
{
    _personificado.reset();
    _tokenSesionAdmin.reset();
    _haySesionAdmin = false;
    emit cambiado();
}

QCoro::Task<std::optional<QString>> PersonificacionController::iniciar()
{
    using PersonificacionControllerInterno::registrarPersonificacion;
    using PersonificacionControllerInterno::textoComoSea;
    QPointer<PersonificacionController> vivo(this);
    const auto email = _personificado ? textoComoSea(*_personificado, "email") : std::nullopt;
    const auto id = _personificado ? textoComoSea(*_personificado, "id") : std::nullopt;
    if (!email || !id)
        co_return std::nullopt;

    const QString tokenAdmin = _repositorio->tokenRefresco().value_or(QString());
    _tokenSesionAdmin = tokenAdmin;
    _haySesionAdmin = true;
    QString error;
    std::optional<QString> nuevo;
    co_await guardarSesionAdmin(tokenAdmin, *id);
    if (!vivo)
        co_return std::nullopt;
    co_await registrarPersonificacion(*id, true);
    if (!vivo)
        co_return std::nullopt;
    auto token = co_await _repositorio->tokenPersonificacion(*email);
    if (!vivo)
        co_return std::nullopt;
    if (token.ok()) {
        auto verificada = co_await _repositorio->entrarConToken(token.valor());
        if (!vivo)
            co_return std::nullopt; // la sesión guardada del admin se repara en el siguiente arranque
        if (verificada.ok())
            nuevo = verificada.valor().isEmpty() ? *id : verificada.valor();
        else
            error = verificada.error().texto;
    } else {
        error = token.error().texto;
    }
    if (!nuevo) {
        Registro::depurar(lcPersonificacion, u"❌ Error en personificación: "_s + error);
        olvidar();
        // Sigue la sesión del admin: la copia guardada ya no sirve de nada.
        co_await borrarSesionAdminGuardada();
        if (!vivo)
            co_return std::nullopt;
    }
    co_return nuevo;
}

QCoro::Task<std::optional<QString>> PersonificacionController::salir()
{
    using PersonificacionControllerInterno::registrarPersonificacion;
    using PersonificacionControllerInterno::textoComoSea;
    QPointer<PersonificacionController> vivo(this);
    if (!_haySesionAdmin || !_repositorio->disponible())
        co_return std::nullopt;
    auto restaurada = co_await _repositorio->restaurar(_tokenSesionAdmin.value_or(QString()));
    if (!vivo)
        co_return std::nullopt;
    if (!restaurada.ok()) {
        Registro::depurar(lcPersonificacion,
                          u"❌ Error saliendo de personificación: "_s + restaurada.error().texto);
        co_return std::nullopt;
    }
    if (const auto id = _personificado ? textoComoSea(*_personificado, "id") : std::nullopt)
        registrarPersonificacion(*id, false);
    olvidar();
    co_await borrarSesionAdminGuardada();
    if (!vivo)
        co_return std::nullopt;
    co_return restaurada.valor();
}

QCoro::Task<> PersonificacionController::anotarFin(QString usuarioId)
{
    co_await PersonificacionControllerInterno::registrarPersonificacion(std::move(usuarioId), false);
}

QCoro::Task<bool> PersonificacionController::guardarSesionAdmin(QString tokenRefresco, QString personificado)
{
    using PersonificacionControllerInterno::SesionAdminGuardada;
    const SesionAdminGuardada guardada{std::move(tokenRefresco), std::move(personificado)};
    auto r = co_await AlmacenCredenciales::escribir(credencialSesionAdmin(), guardada.aBlob());
    if (!r.ok()) {
        Registro::depurar(lcPersonificacion, u"Error guardando sesión admin: "_s + r.error().mensaje);
        co_return false;
    }
    co_return true;
}

QCoro::Task<> PersonificacionController::borrarSesionAdminGuardada()
{
    // Un fallo al borrar se ignora.
    auto r = co_await AlmacenCredenciales::borrar(credencialSesionAdmin());
    Q_UNUSED(r);
}

QCoro::Task<std::optional<QString>> PersonificacionController::repararAlArrancar()
{
    using PersonificacionControllerInterno::SesionAdminGuardada;
    QPointer<PersonificacionController> vivo(this);
    auto leida = co_await AlmacenCredenciales::leer(credencialSesionAdmin());
    if (!vivo || !leida.ok() || !leida.valor())
        co_return std::nullopt;
    const SesionAdminGuardada guardada = SesionAdminGuardada::desdeBlob(*leida.valor());
    const QString actual = _repositorio->usuarioActual().value_or(QString());
    if (guardada.tokenRefresco.trimmed().isEmpty() || !guardada.personificado || actual.isEmpty() ||
        actual != *guardada.personificado) {
        co_await borrarSesionAdminGuardada();
        co_return std::nullopt;
    }
    auto restaurada = co_await _repositorio->restaurar(guardada.tokenRefresco);
    if (!vivo)
        co_return std::nullopt;
    if (!restaurada.ok()) {
        Registro::depurar(lcPersonificacion,
                          u"Error restaurando sesión admin: "_s + restaurada.error().texto);
        co_return std::nullopt;
    }
    co_await borrarSesionAdminGuardada();
    Registro::depurar(lcPersonificacion, u"Sesión admin restaurada."_s);
    if (restaurada.valor() == actual)
        co_return std::nullopt;
    co_return actual;
}
