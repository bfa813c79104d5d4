#pragma once

#include "app_export.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// Reglas puras de la pestaña de usuarios: el reparto de la lista por rol y búsqueda, las empresas que
// faltan por pedir, la insignia de pendientes, la comprobación de una dirección y el nombre de objeto de
// una foto de perfil.
namespace ReglasUsuarios {

using Fila = nlohmann::ordered_json;
// Empresa por id (en texto): su fila, o ninguna si el backend no la devolvió.
using CacheEmpresas = QHash<QString, std::optional<Fila>>;

struct APP_EXPORT Separacion
{
    QList<Fila> admins;
    QList<Fila> usuarios;
};

// Texto de una columna: vacío si falta o es nula; un número, en decimal.
APP_EXPORT QString texto(const Fila& fila, const char* columna);
// Las filas cuyo `nombre` en minúsculas contiene la búsqueda (recortada y en minúsculas), por su `rol`:
// "admin" a los administradores, "usuario" a los usuarios; cualquier otro rol, o ninguno, a ninguna.
APP_EXPORT Separacion separar(const QList<Fila>& filas, const QString& busqueda);
// La primera letra del nombre en mayúscula, o "?" si no hay nombre.
APP_EXPORT QString inicial(const QString& nombre);
// Los `empresa_id` de las filas, en texto, sin repetir, en su orden, que aún no están en la caché.
APP_EXPORT QStringList empresasPorPedir(const QList<Fila>& filas, const CacheEmpresas& cache);
// El nombre de la empresa de la fila, o "Sin empresa".
APP_EXPORT QString nombreEmpresa(const Fila& fila, const CacheEmpresas& cache);

// La insignia de pendientes abierta: 22 px de alto y 22 + 6 por cada carácter de más de ancho.
APP_EXPORT QString textoInsignia(int cantidad);
APP_EXPORT int anchoInsignia(int cantidad);

// Una dirección de correo: algo sin blancos ni "@", una "@", y un dominio con un punto que no está ni al
// principio ni al final.
APP_EXPORT bool emailValido(const QString& email);

// El alta pide nombre, correo y contraseña con al menos un carácter cada uno, tal como se escribieron (un
// blanco cuenta).
APP_EXPORT bool camposCompletos(const QString& nombre, const QString& email, const QString& password);

// "perfil/<ms>_<nombre>": el nombre del fichero de la ruta con cada carácter que no es una letra ASCII,
// una cifra, "_", "." o "-" cambiado por "_".
APP_EXPORT QString nombreObjetoFoto(const QString& ruta, qint64 ms);

} // namespace ReglasUsuarios
