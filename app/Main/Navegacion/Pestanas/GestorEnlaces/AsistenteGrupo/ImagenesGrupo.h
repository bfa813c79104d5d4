#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/ProcesadoImagen.h"
#include "Plataforma/Backend/RespuestaBackend.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <optional>

class ClienteBackend;

// Portadas de los grupos de enlaces: recorte a 2:1 y compresión, subida al cubo "ge-enlaces" bajo
// "ge-enlaces/grupos/", y borrado de las que ya no usa ningún grupo ni enlace.
namespace ImagenesGrupo {

inline constexpr const char* cubo = "ge-enlaces";
inline constexpr const char* carpeta = "ge-enlaces/grupos/";
inline constexpr int anchoMaximo = 1200;

using ImagenProcesada = ProcessedImage;

// Decodifica, recorta centrada a 2:1 (redondeo a medio alejándose de cero), reduce a 1200 px de ancho
// como mucho y codifica en PNG. Nada si los bytes no son una imagen. No toca estado: corre en segundo plano.
APP_EXPORT std::optional<ImagenProcesada> recortarYComprimir(const QByteArray& bytes);
// La misma operación fuera del hilo de la interfaz.
APP_EXPORT QCoro::Task<std::optional<ImagenProcesada>> recortarYComprimirEnSegundoPlano(QByteArray bytes);

// Ruta nueva de una portada: "ge-enlaces/grupos/" seguido de un id aleatorio y ".png".
APP_EXPORT QString rutaNueva(const ImagenProcesada& imagen);
// Ruta dentro del cubo tras "/object/public/ge-enlaces/", sin consulta y descodificada; nada si no la hay.
APP_EXPORT std::optional<QString> rutaEnBucket(const QString& url);
APP_EXPORT bool esPortadaDeGrupo(const std::optional<QString>& url);

// Sube la imagen (caché "3600", sobrescribe) y da su URL pública.
APP_EXPORT QCoro::Task<ResultadoBackend<QString>> subirPortada(ClienteBackend* cliente,
                                                               ImagenProcesada imagen);
// Borra la portada si es de grupo y ningún grupo ni enlace la usa. Nunca falla: un error solo se anota.
APP_EXPORT QCoro::Task<> borrarPortadaHuerfana(ClienteBackend* cliente, std::optional<QString> url);

} // namespace ImagenesGrupo
