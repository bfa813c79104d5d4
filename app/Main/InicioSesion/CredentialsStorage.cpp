#include "CredentialsStorage.h"

#include "Plataforma/Backend/LecturaJson.h"
#include "Plataforma/Credenciales/AlmacenCredenciales.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Suceso.h"

#include <QLoggingCategory>
#include <QStringDecoder>

#include <nlohmann/json.hpp>

Q_LOGGING_CATEGORY(lcCredentialsStorage, "CredentialsStorage")

using namespace Qt::StringLiterals;

namespace CredentialsStorageInterno {

const QString prefijo = u"VelmoraTechnology_SavedLogin_"_s;

// Turno de las escrituras: cada operación espera a que termine la anterior, de modo que dos
// escrituras del índice nunca se pisan. El turno se libera al destruirse (también al fallar).
struct Turno
{
    Suceso<bool> fin;
    ~Turno() { fin.cumplir(true); }
};

Suceso<bool>& ultimoTurno()
{
    static Suceso<bool> aviso = [] {
        Suceso<bool> a;
        a.cumplir(true);
        return a;
    }();
    return aviso;
}

std::optional<QString> utf8Estricto(const QByteArray& bytes)
{
    QStringDecoder decodificador(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                             QStringConverter::Flag::ConvertInitialBom);
    QString texto = decodificador.decode(bytes);
    if (decodificador.hasError())
        return std::nullopt;
    return texto;
}

bool mismoCorreo(const QString& a, const QString& b)
{
    return a.toLower() == b.toLower();
}

} // namespace CredentialsStorageInterno

QString CredentialsStorage::_indexTarget()
{
    return CredentialsStorageInterno::prefijo + u"Index"_s;
}

QString CredentialsStorage::_accountTarget(const QString& email)
{
    return CredentialsStorageInterno::prefijo + email.trimmed().toLower();
}

QCoro::Task<Resultado<std::optional<QString>, ErrorCredencial>> CredentialsStorage::_readBlob(QString target)
{
    using R = Resultado<std::optional<QString>, ErrorCredencial>;
    auto leido = co_await AlmacenCredenciales::leer(target);
    if (!leido.ok())
        co_return R(std::move(leido).error());
    if (!leido.valor())
        co_return R(std::optional<QString>());
    co_return R(CredentialsStorageInterno::utf8Estricto(*leido.valor()));
}

QCoro::Task<Resultado<Nada, ErrorCredencial>> CredentialsStorage::_writeBlob(QString target, QString texto)
{
    co_return co_await AlmacenCredenciales::escribir(target, texto.toUtf8());
}

QCoro::Task<Resultado<Nada, ErrorCredencial>> CredentialsStorage::_deleteBlob(QString target)
{
    co_return co_await AlmacenCredenciales::borrar(target);
}

QCoro::Task<Resultado<QStringList, ErrorCredencial>> CredentialsStorage::_leerIndice()
{
    using R = Resultado<QStringList, ErrorCredencial>;
    auto blob = co_await _readBlob(_indexTarget());
    if (!blob.ok())
        co_return R(std::move(blob).error());
    if (!blob.valor() || blob.valor()->isEmpty())
        co_return R(QStringList());
    const std::string texto = blob.valor()->toStdString();
    const auto json = LecturaJson::leerEntrada(texto.data(), texto.size());
    if (json.is_discarded() || !json.is_array())
        co_return R(QStringList());
    QStringList indice;
    for (const auto& entrada : json) {
        if (!entrada.is_string())
            co_return R(QStringList());
        indice.append(QString::fromStdString(entrada.get<std::string>()));
    }
    co_return R(std::move(indice));
}

QCoro::Task<Resultado<Nada, ErrorCredencial>> CredentialsStorage::_escribirIndice(QStringList indice)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::array();
    for (const QString& entrada : std::as_const(indice))
        json.push_back(entrada.toStdString());
    co_return co_await _writeBlob(_indexTarget(), QString::fromStdString(json.dump()));
}

QCoro::Task<Resultado<Nada, ErrorCredencial>> CredentialsStorage::saveAccount(QString email, QString password,
                                                                              std::optional<QString> nombre,
                                                                              std::optional<QString> imagen)
{
    using R = Resultado<Nada, ErrorCredencial>;
    using namespace CredentialsStorageInterno;
    const Suceso<bool> anterior = ultimoTurno();
    Turno turno;
    ultimoTurno() = turno.fin;
    co_await anterior;

    const QString correo = email.trimmed();
    const CuentaGuardada cuenta{correo, password, std::move(nombre), std::move(imagen)};
    auto escrito = co_await _writeBlob(_accountTarget(correo), QString::fromStdString(cuenta.aJson().dump()));
    if (!escrito.ok())
        co_return escrito;

    // Con el índice ilegible por un fallo del almacén no se reescribe: se perderían las demás.
    auto indice = co_await _leerIndice();
    if (!indice.ok()) {
        Registro::avisar(lcCredentialsStorage, u"No se pudo leer el índice al guardar una cuenta"_s);
        co_return R(std::move(indice).error());
    }
    QStringList lista = std::move(indice).valor();
    for (const QString& entrada : std::as_const(lista)) {
        if (mismoCorreo(entrada, correo))
            co_return R(Nada{});
    }
    lista.append(correo);
    co_return co_await _escribirIndice(std::move(lista));
}

QCoro::Task<QList<CuentaGuardada>> CredentialsStorage::listAccounts()
{
    QList<CuentaGuardada> cuentas;
    auto indice = co_await _leerIndice();
    if (!indice.ok())
        co_return cuentas;
    for (const QString& entrada : std::as_const(indice.valor())) {
        auto blob = co_await _readBlob(_accountTarget(entrada));
        if (!blob.ok() || !blob.valor())
            continue;
        const std::string texto = blob.valor()->toStdString();
        const auto json = LecturaJson::leerEntrada(texto.data(), texto.size());
        if (json.is_discarded())
            continue;
        if (auto cuenta = CuentaGuardada::desdeJson(json))
            cuentas.append(std::move(*cuenta));
    }
    co_return cuentas;
}

QCoro::Task<bool> CredentialsStorage::isSaved(QString email, QString password)
{
    const QString correo = email.trimmed().toLower();
    const auto cuentas = co_await listAccounts();
    for (const auto& cuenta : cuentas) {
        if (cuenta.email.toLower() == correo && cuenta.password == password)
            co_return true;
    }
    co_return false;
}

QCoro::Task<Resultado<Nada, ErrorCredencial>> CredentialsStorage::removeAccount(QString email)
{
    using R = Resultado<Nada, ErrorCredencial>;
    using namespace CredentialsStorageInterno;
    const Suceso<bool> anterior = ultimoTurno();
    Turno turno;
    ultimoTurno() = turno.fin;
    co_await anterior;

    const QString correo = email.trimmed();
    auto borrado = co_await _deleteBlob(_accountTarget(correo));
    if (!borrado.ok())
        co_return borrado;
    auto indice = co_await _leerIndice();
    if (!indice.ok())
        co_return R(std::move(indice).error());
    QStringList lista = std::move(indice).valor();
    lista.removeIf([&correo](const QString& entrada) { return mismoCorreo(entrada, correo); });
    co_return co_await _escribirIndice(std::move(lista));
}
