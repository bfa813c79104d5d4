#pragma once

#include "app_export.h"

#include "Dravium/ControlDravium.h"
#include "Plataforma/Resultado.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Registros de las plantillas de controles, hechos por `PlantillasControlesRepositorio` desde las filas
// del backend. Una plantilla nombra sus parámetros por su número de biblioteca (`library_parameter`), no
// por los ids de un equipo, así que sirve a cualquier equipo de su modelo (`library`). Cada `desdeFila`
// falla con el motivo si un id o un número no lo es.

// Un parámetro de una plantilla.
struct APP_EXPORT ParametroPlantilla
{
    qint64 libraryParameter = 0;
    // Vacío si la columna es nula.
    QString nombre;
    // Solo si la columna es true.
    bool modoGrafica = false;

    bool operator==(const ParametroPlantilla&) const = default;

    // {"library_parameter", "nombre", "modo_grafica"}: la forma en que lo mandan las funciones del backend.
    nlohmann::ordered_json toJson() const;
    static Resultado<ParametroPlantilla, QString> desdeFila(const nlohmann::ordered_json& fila);
};

// Un grupo de plantillas de controles (los de las plantillas de diagramas son `GrupoPlantillas`).
struct APP_EXPORT GrupoPlantillasControles
{
    qint64 id = 0;
    QString nombre;

    bool operator==(const GrupoPlantillasControles&) const = default;

    static Resultado<GrupoPlantillasControles, QString> desdeFila(const nlohmann::ordered_json& fila);
};

struct APP_EXPORT PlantillaControles
{
    qint64 id = 0;
    QString nombre;
    QString library;
    std::optional<QString> modeloNombre;
    // La instalación (su id del cloud) y el equipo de los que se hizo.
    std::optional<QString> referenciaCloudUuid;
    std::optional<QString> referenciaControlUuid;
    // En el orden en que los da el backend.
    QList<ParametroPlantilla> parametros;
    // Cuántos equipos la siguen.
    int usos = 0;
    std::optional<qint64> grupoId;

    bool operator==(const PlantillaControles&) const = default;

    // Una fila de `plantillas_controles` con sus parámetros embebidos; `usos` lo pone quien la lee.
    static Resultado<PlantillaControles, QString> desdeFila(const nlohmann::ordered_json& fila);
};

// Las plantillas que siguen los equipos de una instalación y sus excepciones, por uuid del control.
struct APP_EXPORT PlantillasDeInstalacion
{
    QHash<QString, qint64> plantillaPorControl;
    QHash<QString, QSet<qint64>> excepcionesPorControl;

    bool operator==(const PlantillasDeInstalacion&) const = default;
};

// Un equipo que sigue una plantilla, con su instalación y cuántas excepciones tiene.
struct APP_EXPORT UsoPlantilla
{
    qint64 instalacionId = 0;
    QString instalacionNombre = QStringLiteral("Instalación");
    std::optional<QString> cliente;
    bool baja = false;
    QString controlUuid;
    QString controlNombre = QStringLiteral("Equipo");
    int excepciones = 0;

    bool operator==(const UsoPlantilla&) const = default;

    // Una fila de `instalacion_control_plantilla` con su instalación embebida; `excepciones` lo pone quien
    // la lee.
    static Resultado<UsoPlantilla, QString> desdeFila(const nlohmann::ordered_json& fila);
};

// Un equipo y la única plantilla de su modelo, para aplicarla con las demás de una vez.
struct APP_EXPORT CandidatoPlantilla
{
    ControlDravium equipo;
    PlantillaControles plantilla;
};
