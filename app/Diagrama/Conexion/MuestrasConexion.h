#pragma once

#include "app_export.h"

#include <QHash>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// Los tiempos recientes que el elemento guarda entre comprobaciones, del más antiguo al más nuevo: los de
// las lecturas cronometradas del cloud (nada: una petición perdida) y los de las lecturas de prueba de cada
// equipo (nada: una lectura fallida). Como mucho `maximo` por lista.
struct APP_EXPORT MuestrasConexion
{
    using Muestra = std::optional<std::chrono::microseconds>;

    static constexpr qsizetype maximo = 30;

    QList<Muestra> cloud;
    QHash<QString, QList<Muestra>> equipos;

    bool operator==(const MuestrasConexion&) const = default;

    void anadirCloud(Muestra muestra);
    void anadirEquipo(const QString& uuid, Muestra muestra);
    void vaciar();
};
