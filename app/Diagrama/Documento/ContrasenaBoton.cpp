/*
 * Derives a salted hash when a password is created, and derives it again with the stored salt to
 * check one.
 */
#include "ContrasenaBoton.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

QString ContrasenaBoton::huellaDe(const QString& sal, const QString& contrasena)
{
    // Creation and checking share this byte layout: changing the encoding, the separator or the
    // order would make stored hashes stop matching.
    const QByteArray texto = sal.toUtf8() + ':' + contrasena.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(texto, QCryptographicHash::Sha256).toHex());
}

ContrasenaBoton ContrasenaBoton::crear(const QString& contrasena, bool recordar)
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    const QString sal = QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
    return ContrasenaBoton(huellaDe(sal, contrasena), sal, recordar);
}

bool ContrasenaBoton::comprueba(const QString& contrasena) const
{
    return huellaDe(_sal, contrasena) == _huella;
}
