#pragma once

#include "app_export.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

// Los niveles de piezas de un GLB: cuántas piezas salen de agrupar su árbol de nodos a cada profundidad y
// cómo se llaman las primeras. Solo se lee la cabecera y el trozo JSON, nunca la geometría.
namespace Conversor3D {

struct NivelPiezas
{
    int nivel = 1; // 1: los nodos que cuelgan de la escena
    int piezas = 1;
    QStringList nombres; // los de las 4 primeras piezas, en el orden del árbol

    bool operator==(const NivelPiezas&) const = default;
};

// Los niveles de un archivo GLB; nunca falla (vacío: no es un GLB, no se lee o no hay mallas en su árbol).
APP_EXPORT QCoro::Task<QList<NivelPiezas>> nivelesPiezasArchivo(QString ruta);
// El trozo JSON de los primeros bytes de un GLB, si es un objeto.
APP_EXPORT std::optional<nlohmann::ordered_json> leerJsonGlb(const QByteArray& bytes);
// Los niveles de ese JSON, de menos a más piezas (como mucho 12).
APP_EXPORT QList<NivelPiezas> nivelesPiezasGlb(const nlohmann::ordered_json& json);
// El nivel que se propone: el último con 120 piezas o menos, o el primero si todos tienen más.
APP_EXPORT std::optional<NivelPiezas> nivelRecomendado(const QList<NivelPiezas>& niveles);

// Mayor trozo JSON que se lee (64 MiB).
inline constexpr quint32 maxJsonGlb = 67108864;

} // namespace Conversor3D
