#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"

#include <QByteArray>
#include <QString>

// Firmas Ed25519 separadas (OpenSSL): la clave pública son sus 32 bytes en base64 y la firma, sus 64
// bytes en base64 (se admiten blancos alrededor, como en un fichero ".sig").
namespace FirmaEd25519 {

// Comprueba `firmaBase64` sobre `datos` con `clavePublicaBase64`. Error: por qué no vale (clave o
// firma mal formadas, o firma que no corresponde).
APP_EXPORT Resultado<Nada, QString> verificar(const QByteArray& datos, const QByteArray& firmaBase64,
                                              const QByteArray& clavePublicaBase64);

} // namespace FirmaEd25519
