/*
 * Computes a bcrypt hash with libcrypt: it generates a salt, hashes the UTF-8 password, and wipes
 * both that copy and the library's work area.
 */
#include "HashContrasena.h"

#include <crypt.h>

#include <cstring>

#include <memory>

namespace HashContrasenaInterno {

// Borra el estado de libcrypt, que guarda la contraseña de trabajo.
struct DatosCrypt
{
    crypt_data datos{};
    ~DatosCrypt() { explicit_bzero(&datos, sizeof datos); }
};

} // namespace HashContrasenaInterno

namespace HashContrasena {

std::optional<QString> bcrypt(const QString& contrasena, int coste)
{
    char sal[CRYPT_GENSALT_OUTPUT_SIZE];
    // The null pointer and zero length make libcrypt obtain the random bytes itself. The cost is
    // an exponent: 10 means 1024 rounds. A cost it does not accept gives no value.
    if (!crypt_gensalt_rn("$2b$", static_cast<unsigned long>(coste), nullptr, 0, sal, sizeof sal))
        return std::nullopt;
    QByteArray clara = contrasena.toUtf8();
    // On the heap because crypt_data is large. The result points into it, so it must live until
    // the return value has been built.
    auto datos = std::make_unique<HashContrasenaInterno::DatosCrypt>();
    const char* r = crypt_r(clara.constData(), sal, &datos->datos);
    explicit_bzero(clara.data(), static_cast<size_t>(clara.size()));
    // libcrypt can signal failure with a string starting with '*' instead of null; it must not be
    // stored as a hash.
    if (!r || r[0] == '*')
        return std::nullopt;
    return QString::fromLatin1(r);
}

} // namespace HashContrasena
