#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Plataforma/Resultado.h"

#include <QString>

#include <QCoroTask>

#include <nlohmann/json.hpp>

class Caja;

// La copia de un archivo del almacén en la carpeta de documentos del usuario, anotada en la caja
// "offline_files" (la lee la pantalla sin conexión). El nombre local sale del nombre del archivo reducido a
// un segmento seguro dentro de esa carpeta; un fichero del usuario con ese nombre no se pisa (se toma otro
// numerado); la descarga va a un nombre temporal de la misma carpeta y solo se renombra al acabar bien.
namespace CopiaOffline {

enum class Estado
{
    descargado,
    yaEstaba
};

// Un solo segmento de ruta: separadores, controles y los caracteres que otros sistemas no admiten pasan a
// "_"; sin espacios ni puntos en los extremos; lo que no deja nada (o "." y "..") da "archivo".
APP_EXPORT QString nombreLocal(const QString& nombre);

// La entrada de la caja de ese archivo: la que lleva su "id" o, de las anotadas antes sin él, la de su nombre
// local en `carpeta`. Su clave, o nada.
APP_EXPORT std::optional<qint64> entradaDe(const Caja& caja, const QString& id, const QString& rutaSinId);

// Guarda la copia de `fila` en `carpeta`. Ya anotada y en disco: `yaEstaba`. Anotada pero borrada del disco:
// se descarga otra vez en su sitio, sin otra entrada. Un fallo, con su descripción; no deja nada escrito.
APP_EXPORT QCoro::Task<Resultado<Estado, QString>> guardar(AlmacenArchivos* almacen,
                                                           nlohmann::ordered_json fila, Caja* caja,
                                                           QString carpeta,
                                                           ClienteBackend::OpcionesTransferencia opciones);

} // namespace CopiaOffline
