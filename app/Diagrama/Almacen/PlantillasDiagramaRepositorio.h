#pragma once

#include "app_export.h"

#include "PlantillaDiagrama.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

class ClienteBackend;

// Pasarela entre la biblioteca de plantillas de los diagramas y el backend: plantillas de un elemento,
// de una pantalla o de un conjunto, y sus grupos (anidados si el esquema lo admite).
class APP_EXPORT PlantillasDiagramaRepositorio : public QObject
{
    Q_OBJECT
public:
    explicit PlantillasDiagramaRepositorio(ClienteBackend* cliente, QObject* padre = nullptr);

    // Falso desde que el backend dijo no tener grupos dentro de grupos.
    bool gruposConPadre() const { return _gruposConPadre; }

    QCoro::Task<ResultadoBackend<QList<PlantillaDiagrama>>> listarPlantillas();
    QCoro::Task<ResultadoBackend<QList<GrupoPlantillas>>> listarGruposPlantillas();
    QCoro::Task<ResultadoBackend<GrupoPlantillas>> crearGrupoPlantillas(QString nombre,
                                                                        std::optional<qint64> padreId);
    QCoro::Task<ResultadoBackend<Nada>> renombrarGrupoPlantillas(qint64 grupoId, QString nombre);
    // Quien llama comprueba antes que el nuevo padre no es el grupo ni uno de sus descendientes.
    QCoro::Task<ResultadoBackend<Nada>> moverGrupoPlantillas(qint64 grupoId, std::optional<qint64> padreId);
    // Subgrupos y plantillas pasan a `receptor` (el padre del borrado); no se borra nada más.
    QCoro::Task<ResultadoBackend<Nada>> borrarGrupoPlantillas(qint64 grupoId, std::optional<qint64> receptor);
    QCoro::Task<ResultadoBackend<PlantillaDiagrama>>
    guardarPlantilla(QString nombre, PunteroElemento elemento, std::optional<qint64> grupoId);
    QCoro::Task<ResultadoBackend<PlantillaDiagrama>>
    guardarPlantillaPantalla(QString nombre, PantallaDiagrama pantalla, std::optional<QString> cloudOrigen,
                             std::optional<qint64> grupoId);
    QCoro::Task<ResultadoBackend<PlantillaDiagrama>>
    guardarPlantillaConjunto(QString nombre, PantallaDiagrama conjunto, QList<ParametroCalculado> calculados,
                             std::optional<QString> cloudOrigen, std::optional<qint64> grupoId);
    QCoro::Task<ResultadoBackend<Nada>> renombrarPlantilla(qint64 plantillaId, QString nombre);
    QCoro::Task<ResultadoBackend<Nada>> moverPlantilla(qint64 plantillaId, std::optional<qint64> grupoId);
    QCoro::Task<ResultadoBackend<Nada>> borrarPlantilla(qint64 plantillaId);

private:
    QCoro::Task<ResultadoBackend<PlantillaDiagrama>> insertarPlantilla(nlohmann::ordered_json fila);

    QPointer<ClienteBackend> _cliente;
    bool _gruposConPadre = true;
};
