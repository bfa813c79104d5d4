#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/CapaEnlace.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/ProcesadoImagen.h"
#include "Plataforma/Backend/RespuestaBackend.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

class ClienteBackend;

// Imágenes de las tarjetas de enlace de una instalación en el cubo público "ge-enlaces": las cabeceras bajo
// "instalaciones/" y las capas bajo "capas/", cada objeto con un id aleatorio y sin sobrescribir nunca otro
// (dos subidas a la vez no se pisan). Se suben al guardar la instalación; lo que los enlaces guardados dejan
// de usar se borra después del guardado.
namespace ImagenesEnlaces {

using Json = nlohmann::ordered_json;

inline constexpr const char* cubo = "ge-enlaces";
inline constexpr const char* carpetaCabeceras = "instalaciones/";
inline constexpr const char* carpetaCapas = "capas/";

// Lo que un enlace editado lleva aún sin subir: la cabecera nueva y las capas (las nuevas con sus bytes).
struct SubidaPendiente
{
    std::optional<ProcessedImage> cabecera;
    QList<CapaEnlace> capas;
};

// `carpeta` seguido de un id aleatorio, un punto y la extensión de la imagen.
APP_EXPORT QString rutaNueva(const QString& carpeta, const ProcessedImage& imagen);
// Sube la imagen (caché "3600", su tipo de contenido, sin sobrescribir) y da su URL pública.
APP_EXPORT QCoro::Task<ResultadoBackend<QString>> subir(ClienteBackend* cliente, QString carpeta,
                                                        ProcessedImage imagen);

// Las URLs de las imágenes de las carpetas de los enlaces (las de antes, con "ge-enlaces/" delante, también)
// que usan estos enlaces: cabeceras y capas.
APP_EXPORT QSet<QString> urlsPropias(const QList<Json>& enlaces);
// La ruta en el cubo de una URL de las carpetas de los enlaces; nada para otra (una portada de grupo, una
// web ajena).
APP_EXPORT std::optional<QString> rutaPropia(const QString& url);

// Lo que queda de subir los pendientes de unos enlaces: los enlaces con sus URLs nuevas y los títulos de
// los que no pudieron subir algo (conservan la cabecera de antes; la capa nueva que no subió no está).
struct EnlacesSubidos
{
    QList<Json> enlaces;
    QStringList fallidos;
    // Las URLs subidas, también las que ya no usa nadie por un fallo posterior.
    QSet<QString> subidas;
};
// Sube lo pendiente de cada enlace con clave local en `pendientes`; las capas se reducen antes en segundo
// plano (`resizeCapaImage`). No toca los enlaces sin nada pendiente.
APP_EXPORT QCoro::Task<EnlacesSubidos> subirPendientes(ClienteBackend* cliente, QList<Json> enlaces,
                                                       QHash<QString, SubidaPendiente> pendientes);

// Borra los objetos de las carpetas de los enlaces de esas URLs que ningún enlace ni grupo usa ya. Nunca
// falla: un error solo se anota.
APP_EXPORT QCoro::Task<> borrarSinUso(ClienteBackend* cliente, QSet<QString> urls);

// La clave con que el asistente reconoce en su lista un enlace con subidas pendientes; no se guarda.
inline constexpr const char* claveLocal = "_local";

} // namespace ImagenesEnlaces
