/*
 * Signs and checks three-part HS256 tokens. Both directions share the same base64url and HMAC
 * helpers, and the signature covers the encoded text of the first two parts, not the decoded JSON,
 * so a check never depends on how JSON is written back. Checking goes from shape to algorithm,
 * signature, payload and times, and no claim is read before the signature has matched.
 */
#include "Jwt.h"

#include "CamposJson.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QMessageAuthenticationCode>

namespace JwtInterno {

// Clock tolerance in seconds: with exp = 1000 a token still passes at ahora = 1030 and fails at
// 1031.
constexpr qint64 margenS = 30;

QByteArray base64Url(const QByteArray& datos)
{
    return datos.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray hmac(const QByteArray& datos, const std::string& secreto)
{
    return QMessageAuthenticationCode::hash(datos, QByteArray::fromStdString(secreto),
                                            QCryptographicHash::Sha256);
}

// Comparación en tiempo constante.
bool iguales(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Differences pile up with OR and the loop has no early exit; leaving at the first mismatch
    // would make the time depend on its position.
    unsigned char dif = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        dif |= static_cast<unsigned char>(a[i] ^ b[i]);
    return dif == 0;
}

} // namespace JwtInterno

std::string Jwt::firmar(const Json& carga, const std::string& secreto)
{
    using namespace JwtInterno;
    const QByteArray cabecera = base64Url(QByteArrayLiteral(R"({"alg":"HS256","typ":"JWT"})"));
    const QByteArray cuerpo = base64Url(QByteArray::fromStdString(volcar(carga)));
    const QByteArray firmado = QByteArray(cabecera + '.' + cuerpo);
    const QByteArray token = firmado + '.' + base64Url(hmac(firmado, secreto));
    return token.toStdString();
}

std::optional<Json> Jwt::verificar(const std::string& token, const std::string& secreto, qint64 ahora,
                                   Fallo* fallo)
{
    using namespace JwtInterno;
    // Lets each exit give its reason and return in one expression; fallo may be null.
    auto fallar = [fallo](Fallo f) -> std::optional<Json> {
        if (fallo)
            *fallo = f;
        return std::nullopt;
    };
    const QByteArray texto = QByteArray::fromStdString(token);
    const auto partes = texto.split('.');
    // An empty third part gets through here and is turned down later, by the length test in
    // iguales.
    if (partes.size() != 3 || partes[0].isEmpty() || partes[1].isEmpty())
        return fallar(Fallo::Formato);
    const auto opciones = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
    auto cabeceraTexto = QByteArray::fromBase64Encoding(partes[0], opciones);
    auto cuerpoTexto = QByteArray::fromBase64Encoding(partes[1], opciones);
    auto firma = QByteArray::fromBase64Encoding(partes[2], opciones);
    if (!cabeceraTexto || !cuerpoTexto || !firma)
        return fallar(Fallo::Formato);
    const Json cabecera = CamposJson::leer(cabeceraTexto.decoded);
    if (cabecera.is_discarded() || !cabecera.is_object() || CamposJson::texto(cabecera, "alg") != "HS256")
        return fallar(Fallo::Firma);
    if (!iguales(firma.decoded, hmac(QByteArray(partes[0] + '.' + partes[1]), secreto)))
        return fallar(Fallo::Firma);
    // With exceptions disabled, bad text yields a discarded value instead of a throw.
    Json carga = Json::parse(cuerpoTexto.decoded.toStdString(), nullptr, false);
    if (carga.is_discarded() || !carga.is_object())
        return fallar(Fallo::Formato);
    using CamposJson::sumar;
    if (auto exp = CamposJson::entero(carga, "exp"); exp && ahora > sumar(*exp, margenS))
        return fallar(Fallo::Caducado);
    // A token dated in the future counts as Firma, so Caducado means only that exp has passed.
    if (auto nbf = CamposJson::entero(carga, "nbf"); nbf && sumar(ahora, margenS) < *nbf)
        return fallar(Fallo::Firma);
    if (auto iat = CamposJson::entero(carga, "iat"); iat && sumar(ahora, margenS) < *iat)
        return fallar(Fallo::Firma);
    if (fallo)
        *fallo = Fallo::Ninguno;
    return carga;
}
