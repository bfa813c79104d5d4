#pragma once

#include "app_export.h"

#include "Diagrama/Documento/PantallaDiagrama.h"
#include "Diagrama/Documento/ParametroCalculado.h"

#include "Plataforma/Resultado.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

// Plantilla de la biblioteca compartida del editor: un elemento, una pantalla o un conjunto de
// elementos (con sus grupos y los calculados que usan). Solo uno de los tres está puesto.
class APP_EXPORT PlantillaDiagrama
{
public:
    PlantillaDiagrama() = default;
    PlantillaDiagrama(qint64 id, QString nombre, PunteroElemento elemento,
                      std::optional<PantallaDiagrama> pantalla, std::optional<PantallaDiagrama> conjunto,
                      QList<ParametroCalculado> calculados, std::optional<QString> cloudOrigen,
                      std::optional<qint64> grupoId);

    qint64 id() const { return _id; }
    const QString& nombre() const { return _nombre; }
    // Nulo salvo en las plantillas de un elemento.
    const PunteroElemento& elemento() const { return _elemento; }
    const std::optional<PantallaDiagrama>& pantalla() const { return _pantalla; }
    const std::optional<PantallaDiagrama>& conjunto() const { return _conjunto; }
    const QList<ParametroCalculado>& calculados() const { return _calculados; }
    const std::optional<QString>& cloudOrigen() const { return _cloudOrigen; }
    const std::optional<qint64>& grupoId() const { return _grupoId; }

    // Tamaño en un lienzo: el de la pantalla, el del conjunto o el marco del elemento.
    QSizeF tamano() const;

    // Fila de `diagrama_plantillas`; falla solo cuando `id` no es un número.
    static Resultado<PlantillaDiagrama, QString> desdeFila(const nlohmann::ordered_json& fila);
    static nlohmann::ordered_json pantallaAJson(const PantallaDiagrama& pantalla,
                                                const std::optional<QString>& cloudOrigen);
    static nlohmann::ordered_json conjuntoAJson(const PantallaDiagrama& conjunto,
                                                const QList<ParametroCalculado>& calculados,
                                                const std::optional<QString>& cloudOrigen);
    // Desbloqueado y en (0, 0), con su tamaño y giro.
    static PunteroElemento normalizar(const PunteroElemento& elemento);
    // Pantalla "conjunto" transparente con los elementos desplazados a la esquina y solo los grupos
    // que usan.
    static PantallaDiagrama normalizarConjunto(const QList<PunteroElemento>& elementos,
                                               const QList<GrupoElementos>& grupos);
    // Bordes derecho e inferior más lejanos desde (0, 0), nunca por debajo de 1.
    static QSizeF tamanoConjunto(const PantallaDiagrama& conjunto);

private:
    qint64 _id = 0;
    QString _nombre;
    PunteroElemento _elemento;
    std::optional<PantallaDiagrama> _pantalla;
    std::optional<PantallaDiagrama> _conjunto;
    QList<ParametroCalculado> _calculados;
    std::optional<QString> _cloudOrigen;
    std::optional<qint64> _grupoId;
};

// Grupo de plantillas del diagrama; forman un árbol por `padreId` (ninguno = raíz).
struct APP_EXPORT GrupoPlantillas
{
    qint64 id = 0;
    QString nombre;
    std::optional<qint64> padreId;

    bool operator==(const GrupoPlantillas&) const = default;

    // Fila de `diagrama_plantillas_grupos`; falla solo cuando `id` no es un número.
    static Resultado<GrupoPlantillas, QString> desdeFila(const nlohmann::ordered_json& fila);
};
