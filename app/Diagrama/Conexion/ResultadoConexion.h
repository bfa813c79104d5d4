#pragma once

#include "app_export.h"

#include "Dravium/ResultadoDravium.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// Estado de un tramo del camino (app → cloud → pasarela → equipos), en este orden.
enum class EstadoTramo
{
    desconocido,
    ok,
    lento,
    // Unos equipos contestan y otros no (solo el tramo de los equipos).
    parcial,
    fallo
};

// Nombre del valor ("parcial"), el de los registros y las pruebas.
APP_EXPORT QString nombreEstadoTramo(EstadoTramo estado);

// Prueba de lectura de un equipo en una comprobación completa.
struct APP_EXPORT PruebaEquipo
{
    // Alguna lectura devolvió valores.
    bool responde = false;
    // El tiempo representativo de las lecturas buenas; cero sin ninguna.
    std::chrono::microseconds tiempo{0};
    // El último cambio más reciente entre los parámetros de las lecturas buenas.
    std::optional<QDateTime> ultimoCambio;

    bool operator==(const PruebaEquipo&) const = default;
};

// Un equipo tal como lo vio una comprobación. Registro inmutable.
struct APP_EXPORT EquipoConexion
{
    // Por encima, una lectura de prueba es lenta (justo 5 s aún es buena).
    static constexpr std::chrono::microseconds limitePrueba{5'000'000};

    QString uuid;
    QString nombre;
    // El cloud lo ve en línea.
    bool conectado = false;
    // Habilitado en el cloud (en un resultado siempre: los deshabilitados se quedan fuera).
    bool activo = true;
    // Inicio de su alarma de desconexión abierta; solo si no está conectado y se leyeron alarmas.
    std::optional<QDateTime> desconectadoDesde;
    // Nada hasta que una comprobación completa lo prueba.
    std::optional<PruebaEquipo> prueba;

    bool operator==(const EquipoConexion&) const = default;

    EquipoConexion conPrueba(PruebaEquipo nueva) const;
    EstadoTramo estado() const;
};

// El resultado de una comprobación. Registro inmutable.
struct APP_EXPORT ResultadoConexion
{
    // Hasta aquí, la lectura cronometrada de la lista de equipos es buena (justo 1,5 s aún lo es).
    static constexpr std::chrono::microseconds limiteCloud{1'500'000};

    // Tramo de la app al cloud: ok, lento o fallo.
    EstadoTramo cloud = EstadoTramo::desconocido;
    // Lo que tardó la lectura cronometrada; nada si falló.
    std::optional<std::chrono::microseconds> tiempoCloud;
    // El motivo cuando `cloud` es fallo.
    std::optional<MotivoErrorDravium> motivo;
    // Los equipos habilitados en el orden del cloud (solo el mirado, si el elemento mira uno).
    QList<EquipoConexion> equipos;
    // El inicio más antiguo de las alarmas abiertas de instalación desconectada.
    std::optional<QDateTime> instalacionCaidaDesde;
    // El elemento mira un equipo que no está entre los habilitados.
    bool equipoNoEncontrado = false;
    // Lleva las pruebas de lectura de una comprobación completa (hechas ahora o conservadas).
    bool conPruebas = false;
    // Cuándo acabó de leer (UTC).
    QDateTime comprobadoEn;

    bool operator==(const ResultadoConexion&) const = default;

    // Copia con esos equipos y `conPruebas`.
    ResultadoConexion conEquipos(QList<EquipoConexion> nuevos) const;
    // Los que no están conectados, o lo están y fallaron su prueba, en orden.
    QList<EquipoConexion> caidos() const;
    // Cuántos no están en fallo.
    int conectados() const;
    // Tramo del cloud a los equipos.
    EstadoTramo equipo() const;
    // Desde cuándo está caída la instalación, o el equipo caído que cayó antes.
    std::optional<QDateTime> caidoDesde() const;
    // La media de los tiempos de las pruebas que contestaron, en microsegundos enteros (truncada); nada sin
    // ninguna.
    std::optional<std::chrono::microseconds> respuestaEquipo() const;
};
