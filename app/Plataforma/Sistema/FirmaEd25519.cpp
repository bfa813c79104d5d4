/*
 * Checks a detached Ed25519 signature with OpenSSL. Key and signature are decoded from base64 and
 * measured before OpenSSL sees them, then the data is verified in a single call. Each stage that
 * fails returns its own message, and success is reported only when OpenSSL answers exactly 1.
 */
#include "FirmaEd25519.h"

#include <openssl/evp.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace FirmaEd25519Interno {

constexpr int bytesClave = 32;
constexpr int bytesFirma = 64;

std::optional<QByteArray> base64Estricto(const QByteArray& texto)
{
    // Trims the line break that a signature file usually ends with. Without the abort option, Qt
    // would skip invalid characters and decode the rest.
    auto r = QByteArray::fromBase64Encoding(texto.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!r)
        return std::nullopt;
    return *r;
}

} // namespace FirmaEd25519Interno

namespace FirmaEd25519 {

Resultado<Nada, QString> verificar(const QByteArray& datos, const QByteArray& firmaBase64,
                                   const QByteArray& clavePublicaBase64)
{
    using namespace FirmaEd25519Interno;
    const auto clave = base64Estricto(clavePublicaBase64);
    // The length must be checked here, because the constant, not the real size, is passed to
    // OpenSSL along with the pointer. 32 bytes take 44 base64 characters, and the 64 of the
    // signature take 88.
    if (!clave || clave->size() != bytesClave)
        return u"clave pública no válida"_s;
    const auto firma = base64Estricto(firmaBase64);
    if (!firma || firma->size() != bytesFirma)
        return u"firma mal formada"_s;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(clave->constData()), bytesClave),
        &EVP_PKEY_free);
    if (!pkey)
        return u"clave pública no válida"_s;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The digest is null because Ed25519 does its own hashing; OpenSSL rejects an explicit one.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return u"no se pudo preparar la verificación"_s;
    // Ed25519 has no incremental mode in this interface, so all the data must be in memory.
    const int r = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(firma->constData()),
                                   bytesFirma, reinterpret_cast<const unsigned char*>(datos.constData()),
                                   static_cast<size_t>(datos.size()));
    // 0 means a mismatch and a negative value another failure; testing for nonzero would accept
    // the latter.
    if (r != 1)
        return u"la firma no corresponde al fichero"_s;
    return Nada{};
}

} // namespace FirmaEd25519
