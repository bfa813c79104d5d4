#pragma once

#include "app_export.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

// Una entrada de la serie de la previsión: el instante (UTC) y lo que dice de él; todo puede faltar menos
// el instante. La precipitación y el símbolo son los del periodo de la entrada (la hora siguiente, o las
// seis siguientes donde la respuesta ya no va hora a hora).
struct APP_EXPORT HoraTiempo
{
    QDateTime hora;
    std::optional<double> temperatura;     // °C
    std::optional<double> humedad;         // %
    std::optional<double> viento;          // m/s
    std::optional<double> direccionViento; // grados desde el norte, de donde viene
    std::optional<double> presion;         // hPa a nivel del mar
    std::optional<double> precipitacion;   // mm en el periodo
    std::optional<QString> simbolo;        // "clearsky_day", "rainshowers_night"...

    bool operator==(const HoraTiempo&) const = default;
};

// Un día de la previsión, con su fecha en la zona horaria del cloud.
struct APP_EXPORT DiaTiempo
{
    QDate fecha;
    double minima = 0;
    double maxima = 0;
    std::optional<QString> simbolo;

    bool operator==(const DiaTiempo&) const = default;
};

// Lectura que no sirve: un valor de la respuesta con un tipo que no es el suyo.
class APP_EXPORT ErrorPrevisionTiempo : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// La previsión leída de un lugar: la entrada en vigor, la serie horaria que empieza en ella, los días desde
// hoy y cuándo la actualizó el servicio.
struct APP_EXPORT PrevisionTiempo
{
    HoraTiempo horaActual;
    QList<HoraTiempo> horas;
    QList<DiaTiempo> dias;
    std::optional<QDateTime> actualizada;

    // La respuesta compacta del servicio (una Feature de GeoJSON) leída en el instante `ahora` (el del reloj
    // del proyecto sin él). Nada cuando no es una previsión (sin `properties.timeseries` o sin ninguna
    // entrada legible); lanza ErrorPrevisionTiempo cuando un bloque de una entrada tiene otro tipo.
    static std::optional<PrevisionTiempo> desdeJson(const nlohmann::ordered_json& json);
    static std::optional<PrevisionTiempo> desdeJson(const nlohmann::ordered_json& json,
                                                    const QDateTime& ahora);

    bool operator==(const PrevisionTiempo&) const = default;
};
