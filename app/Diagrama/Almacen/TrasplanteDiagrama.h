#pragma once

#include "app_export.h"

#include "Diagrama/Documento/ParametroCalculado.h"

#include "Dravium/ControlDravium.h"
#include "Dravium/ParametroControl.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>

class Diagrama;
class DraviumCliente;

// Paso de un diagrama (o de una plantilla) a otra instalación: qué equipos y parámetros del cloud
// nombra su JSON, con qué equipos de la instalación de destino se emparejan (por nombre y por modelo) y
// cómo queda cada referencia. Todo trabaja sobre el JSON del documento: cualquier objeto, a cualquier
// profundidad, con "controlUuid" es una referencia a un equipo.

// Un equipo al que se refiere un documento.
struct APP_EXPORT EquipoReferenciado
{
    QString controlUuid;
    // Primer "equipo" no vacío de sus referencias, en orden de recorrido.
    QString equipo;
    // Parámetros que el documento lee de este equipo, con el nombre guardado en la referencia.
    QMap<qint64, QString> parametros;
    // Objetos del JSON que se refieren a él.
    int usos = 0;
};

// Un equipo de una instalación con su catálogo de parámetros.
class APP_EXPORT EquipoConCatalogo
{
public:
    EquipoConCatalogo() = default;
    EquipoConCatalogo(ControlDravium control, const QList<ParametroControl>& parametros);

    const ControlDravium& control() const { return _control; }
    const QString& nombre() const { return _control.nombre; }
    const QString& uuid() const { return _control.uuid; }
    // Con dos parámetros de la misma clave gana el último de la lista del cloud.
    const QHash<qint64, ParametroControl>& porId() const { return _porId; }
    const QHash<qint64, ParametroControl>& porLibrary() const { return _porLibrary; }
    const QHash<QString, ParametroControl>& porNombre() const { return _porNombre; }

private:
    ControlDravium _control;
    QHash<qint64, ParametroControl> _porId;
    QHash<qint64, ParametroControl> _porLibrary;
    QHash<QString, ParametroControl> _porNombre;
};

// Equipo de destino de cada equipo referenciado (nada: sin pareja), en el orden en que se emparejaron.
using EmparejamientoEquipos = QList<std::pair<QString, std::optional<EquipoConCatalogo>>>;
// Equipos de la instalación de origen por id; puede faltar cualquiera.
using CatalogoOrigen = QHash<QString, EquipoConCatalogo>;
// Todos los equipos de una instalación, en el orden del cloud, con los ids de sus parámetros (nada
// cuando no se leyeron).
using CatalogoInstalacion = QList<std::pair<QString, std::optional<QSet<qint64>>>>;

// JSON reescrito por `trasladarJson` y lo que se contó al hacerlo.
struct APP_EXPORT TrasladoJson
{
    nlohmann::ordered_json json;
    int pendientes = 0;
    int traducidas = 0;
};

// Nombre comparable: sin blancos en los extremos, en minúsculas y sin diacríticos.
APP_EXPORT QString normalizarNombreTrasplante(const QString& nombre);

// Equipos a los que se refiere el JSON, en orden de primera aparición, salvo los de `ignorar`.
APP_EXPORT QList<EquipoReferenciado> equiposReferenciados(const nlohmann::ordered_json& json,
                                                          const QSet<QString>& ignorar = {});

// Equipos de la instalación con sus parámetros, en el orden del cloud (solo los de `soloUuids` cuando se
// da). Nada cuando no se puede leer la lista de equipos; un equipo cuyos parámetros no se leen se queda
// fuera. Los parámetros de todos los equipos se piden a la vez.
APP_EXPORT QCoro::Task<std::optional<QList<EquipoConCatalogo>>>
equiposConCatalogo(DraviumCliente* cliente, QString instalacion,
                   std::optional<QSet<QString>> soloUuids = std::nullopt);

// Ids de los parámetros de los equipos `buscados`, para todos los equipos de la instalación. Nada
// cuando no se puede leer la lista de equipos.
APP_EXPORT QCoro::Task<std::optional<CatalogoInstalacion>>
catalogoInstalacion(DraviumCliente* cliente, QString instalacion, QSet<QString> buscados);

// Índice por id de un catálogo leído con `equiposConCatalogo`.
APP_EXPORT CatalogoOrigen catalogoPorUuid(const QList<EquipoConCatalogo>& equipos);

// Empareja cada equipo referenciado con un candidato distinto: primero por nombre normalizado, después
// por modelo. Sin modelo de origen, un equipo solo se empareja por nombre.
APP_EXPORT EmparejamientoEquipos emparejarEquipos(const QList<EquipoReferenciado>& referenciados,
                                                  const QList<EquipoConCatalogo>& candidatos,
                                                  const CatalogoOrigen& origen);

// Parámetro del destino que corresponde a uno del origen: por número de librería, si no por nombre.
APP_EXPORT std::optional<ParametroControl> traducirParametro(const EquipoConCatalogo& destino,
                                                             const QString& nombreGuardado,
                                                             const EquipoConCatalogo* origen,
                                                             qint64 parametroId);

// Parámetros del equipo referenciado (total) y cuántos encuentra el destino (cubiertos).
APP_EXPORT std::pair<int, int> coberturaParametros(const EquipoReferenciado& referenciado,
                                                   const EquipoConCatalogo* destino,
                                                   const EquipoConCatalogo* origen);

// Copia del JSON con cada referencia movida a su equipo emparejado y su parámetro traducido; la que no
// se puede traducir se queda como estaba y cuenta como pendiente.
APP_EXPORT TrasladoJson trasladarJson(const nlohmann::ordered_json& json,
                                      const EmparejamientoEquipos& emparejamiento,
                                      const CatalogoOrigen& origen);

// Lo que contaría `trasladarJson`, sin copiar nada.
struct APP_EXPORT ConteoTraslado
{
    int pendientes = 0;
    int traducidas = 0;
    bool operator==(const ConteoTraslado&) const = default;
};

// Las referencias de un JSON leídas una vez, agrupadas por equipo, parámetro y nombre guardado con las
// veces que aparecen: la cuenta de un emparejamiento nuevo ya no vuelve a recorrer el JSON.
class APP_EXPORT ReferenciasTraslado
{
public:
    struct Referencia
    {
        QString controlUuid;
        std::optional<qint64> parametroId;
        QString nombre;
        int veces = 0;
    };

    static ReferenciasTraslado de(const nlohmann::ordered_json& json);
    const QList<Referencia>& referencias() const { return _referencias; }

private:
    QList<Referencia> _referencias;
};

// Las cuentas de `trasladarJson` con las mismas reglas (las comparten), sin hacer la copia.
APP_EXPORT ConteoTraslado contarTraslado(const ReferenciasTraslado& referencias,
                                         const EmparejamientoEquipos& emparejamiento,
                                         const CatalogoOrigen& origen);
APP_EXPORT ConteoTraslado contarTraslado(const nlohmann::ordered_json& json,
                                         const EmparejamientoEquipos& emparejamiento,
                                         const CatalogoOrigen& origen);

// Referencias que la instalación no puede atender: equipo que no tiene, o parámetro que su equipo no
// tiene. No cuenta los equipos de otras instalaciones ni los de parámetros desconocidos.
APP_EXPORT int referenciasPendientes(const nlohmann::ordered_json& json, const CatalogoInstalacion& catalogo,
                                     const QSet<QString>& equiposAjenos);

// Valores calculados del documento que usa el JSON, también a través de otros calculados, en el orden
// del documento.
APP_EXPORT QList<ParametroCalculado> calculadosUsados(const Diagrama& documento,
                                                      const nlohmann::ordered_json& json);
