#pragma once

#include "app_export.h"

#include "Diagrama/Almacen/TrasplanteDiagrama.h"

#include <QHash>
#include <QMetaType>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

class DraviumCliente;
class QWidget;

// Lo que devuelve el diálogo de reasignar equipos: el JSON ya apuntando a los equipos elegidos y las
// referencias a parámetros que quedaron apuntando fuera (`pendientes`) y las que pasaron (`traducidas`).
struct ResultadoReasignacion
{
    nlohmann::ordered_json json;
    int pendientes = 0;
    int traducidas = 0;
};
Q_DECLARE_METATYPE(ResultadoReasignacion)

// Los argumentos con nombre del diálogo, con sus valores por defecto.
struct OpcionesReasignar
{
    // El botón secundario devuelve el JSON sin cambios (y cuentas a 0) en vez de nada.
    bool cancelarEsSinCambios = false;
    // Cloud de origen de todas las referencias; `cloudsOrigen` (por equipo) gana sobre él.
    std::optional<QString> cloudOrigen;
    QHash<QString, QString> cloudsOrigen;
    // Lista también las referencias a equipos de esta instalación (cada uno asignado a sí mismo).
    bool incluirLocales = false;
    QString textoAplicar = QStringLiteral("Aplicar");
    QString titulo = QStringLiteral("Reasignar equipos");
};

// "Reasignar equipos": lista cada equipo al que se refiere `json` (salvo los de `ignorar`), propone para
// cada uno un equipo de la instalación `destino`, deja cambiar la elección y devuelve el JSON reescrito
// con sus cuentas, o nada si se cerró sin aplicar. Lee el cloud con un cliente propio hecho con `token`,
// que se cierra con el diálogo.
APP_EXPORT QCoro::Task<std::optional<ResultadoReasignacion>>
reasignarEquipos(QWidget* contexto, QSet<QString> ignorar, std::optional<QString> destino,
                 nlohmann::ordered_json json, QString textoSecundario, std::optional<QString> token,
                 OpcionesReasignar opciones = {});

namespace ReasignarEquipos {

enum class EstadoFila
{
    completo,
    parcial,
    sinAsignar,
};

// Un equipo referenciado tal como lo enseña su fila.
struct Fila
{
    EquipoReferenciado referenciado;
    // El nombre del catálogo de origen, si no el de las referencias ("Equipo sin nombre" vacío).
    QString nombre;
    // Hay entrada del equipo en su catálogo de origen.
    bool origenConocido = false;
    std::optional<QString> modelo;
};

// Lo que el diálogo lee al abrirse.
struct Carga
{
    std::optional<QString> error;
    // Los equipos de esta instalación, en el orden del cloud.
    QList<EquipoConCatalogo> equipos;
    CatalogoOrigen origen;
    QList<Fila> filas;
    // El equipo propuesto de cada fila (nada: sin asignar), en el orden de las filas.
    QList<std::optional<EquipoConCatalogo>> asignacion;
};

// Los pasos de la carga: catálogo de destino, equipos referenciados, catálogos de origen (todos los clouds
// a la vez) y la propuesta (identidad y después las dos pasadas del emparejamiento).
APP_EXPORT QCoro::Task<Carga> cargar(DraviumCliente* cliente, std::optional<QString> destino,
                                     nlohmann::ordered_json json, QSet<QString> ignorar,
                                     OpcionesReasignar opciones);

// La asignación de las filas en la forma que lee `trasladarJson`.
APP_EXPORT EmparejamientoEquipos emparejamiento(const QList<Fila>& filas,
                                                const QList<std::optional<EquipoConCatalogo>>& asignacion);

APP_EXPORT EstadoFila estado(bool asignado, int total, int cubiertos);
// La línea gris de la fila: los parámetros y, sin catálogo de origen, "origen desconocido".
APP_EXPORT QString detalle(int parametros, bool origenConocido);
// El resumen bajo la lista.
APP_EXPORT QString resumen(int traducidas, int pendientes);

// Una opción del desplegable de una fila: el equipo (vacío: "Sin asignar") y su texto.
struct Opcion
{
    QString uuid;
    QString texto;
    bool mismoModelo = false;
};
// Primero "Sin asignar", después los del modelo de la fila (si se sabe) y luego los demás, cada grupo en
// el orden de la lista; "ya usado" para el que tiene asignado otra fila.
APP_EXPORT QList<Opcion> opciones(const QList<EquipoConCatalogo>& equipos,
                                  const std::optional<QString>& modelo, const QSet<QString>& usadosPorOtras);

inline constexpr int ancho = 620;
inline constexpr int altoMaximoLista = 360;

} // namespace ReasignarEquipos
