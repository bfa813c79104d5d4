#pragma once

#include "app_export.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <nlohmann/json.hpp>

// Derechos del usuario con sesión sobre una carpeta, de una fila de `permisos_efectivos_usuario`. Viaja
// como registro de tres claves ("ver", "editar", "es_override"); solo cuenta el booleano verdadero.
struct APP_EXPORT PermisosCarpeta
{
    bool ver = false;
    bool editar = false;
    bool esOverride = false;

    // De una fila de la función: `puede_ver`, `puede_editar`, `es_override`.
    static PermisosCarpeta desdeFila(const nlohmann::ordered_json& fila);
    // Del registro que viaja con una carpeta; una clave que falta es falso.
    static PermisosCarpeta desdeRegistro(const nlohmann::ordered_json& registro);
    nlohmann::ordered_json aRegistro() const;
    bool operator==(const PermisosCarpeta&) const = default;
};

// Derechos por id de carpeta (texto).
using MapaPermisos = QHash<QString, PermisosCarpeta>;

// Las reglas puras del almacén de archivos: nombres y rutas de objetos, la hora que escribe el cliente y los
// derechos de una respuesta. `AlmacenArchivos` las ofrece a las pantallas; aquí no hay red.
namespace RegistrosArchivos {

// Lo que toma el nombre de objeto de un nombre que no deja nada usable ("", ".", "..").
inline const QString raizNeutra = QStringLiteral("archivo");

APP_EXPORT QString nombreSeguro(const QString& nombre);
APP_EXPORT QString rutaObjeto(const QString& carpetaId, const QString& nombreObjeto);
APP_EXPORT QString rutaPapelera(const QString& archivoId, const QString& nombreObjeto);
APP_EXPORT QString texto(const nlohmann::ordered_json& fila, const char* columna);
APP_EXPORT QString nombreObjetoDe(const nlohmann::ordered_json& fila);
// `microsegundos`: los que pasan del milisegundo (0 a 999).
APP_EXPORT QString textoHora(const QDateTime& momento, int microsegundos = 0);
APP_EXPORT MapaPermisos mapaPermisos(const nlohmann::ordered_json& filas);
APP_EXPORT double escalaImagen(const nlohmann::ordered_json& fila);

} // namespace RegistrosArchivos
