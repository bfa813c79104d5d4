#pragma once

#include "app_export.h"

#include "ArbolGruposQr.h"
#include "CodigosQrRepositorio.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Las claves de los azulejos, tal como las guarda `qr_orden`: "qr:<id>" y "grupo:<id>".
APP_EXPORT QString claveQr(qint64 id);
APP_EXPORT QString claveGrupoQr(qint64 id);
APP_EXPORT bool esClaveGrupoQr(const QString& clave);
// El entero tras el primer ":", o nada si no lo es.
APP_EXPORT std::optional<qint64> idDeClaveQr(const QString& clave);

// Lo que se busca: recortado, en minúsculas y sin tildes ni diéresis.
APP_EXPORT QString normalizarBusquedaQr(const QString& texto);

// Lo cargado de una vez: códigos en el orden de la lista, árbol y órdenes guardados por contexto.
struct APP_EXPORT DatosQr
{
    QList<CodigoQr> codigos;
    ArbolGruposQr arbol;
    QHash<QString, QStringList> ordenes;

    const CodigoQr* codigo(qint64 id) const;
    // Los códigos cuyo grupo está en el subárbol del grupo, en el orden de carga.
    QList<CodigoQr> delSubarbol(qint64 grupoId) const;
    // La hora a la que se fijó lo que nombra la clave, o nada (sin fijar o desconocido).
    std::optional<QDateTime> fechaFijado(const QString& clave) const;
    // Si una miga del grupo `destino` (nada: arriba) admite lo que nombra la clave.
    bool admite(const QString& clave, std::optional<qint64> destino) const;
};

struct APP_EXPORT ItemNivelQr
{
    QString clave;
    std::optional<GrupoQr> grupo;
    std::optional<CodigoQr> codigo;
    // Solo al buscar: la ruta del grupo que lo contiene (vacía arriba).
    std::optional<QString> ubicacion;
};

struct APP_EXPORT NivelQr
{
    QString contexto;
    bool busqueda = false;
    QList<ItemNivelQr> items;
    QStringList claves() const;
};

// El nivel que se ve: con texto de búsqueda, los grupos y códigos de todo el árbol que lo contienen; sin él,
// los hijos del grupo actual y sus códigos. Grupos por nombre delante de los códigos (en el orden de carga);
// fuera de la búsqueda, fijados delante y el orden guardado del contexto.
APP_EXPORT NivelQr componerNivelQr(const DatosQr& datos, std::optional<qint64> actual,
                                   const QString& busqueda);
