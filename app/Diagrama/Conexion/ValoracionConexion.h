#pragma once

#include "app_export.h"

#include "HistorialCortes.h"
#include "MuestrasConexion.h"
#include "ResultadoConexion.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <chrono>
#include <optional>

// Nivel de un factor, de mejor a peor: un nivel posterior es siempre peor.
enum class CalidadConexion
{
    buena,
    aceptable,
    mala,
    sinConexion
};

// "Buena", "Mejorable", "Mala", "Sin conexión".
APP_EXPORT QString etiquetaCalidadConexion(CalidadConexion calidad);
// Nombre del valor ("aceptable").
APP_EXPORT QString nombreCalidadConexion(CalidadConexion calidad);
// Color de la escala de calidad; sin calidad, `apagado`.
APP_EXPORT QRgb colorCalidadConexion(std::optional<CalidadConexion> calidad, QRgb apagado);

// El lado del camino al que apunta un factor.
enum class LadoConexion
{
    // La red de esta app y el cloud: todo hasta el cloud.
    tuRed,
    // La pasarela y los equipos, detrás del cloud.
    instalacion
};

// "Tu red", "Instalación".
APP_EXPORT QString etiquetaLadoConexion(LadoConexion lado);

// Un factor de la valoración. Registro inmutable.
struct APP_EXPORT FactorCalidad
{
    QString titulo;
    QString detalle;
    // Nada en los dos factores que solo informan.
    std::optional<CalidadConexion> calidad;
    LadoConexion lado = LadoConexion::tuRed;

    bool operator==(const FactorCalidad&) const = default;

    // "titulo · detalle (nivel)", con "null" sin nivel.
    QString texto() const;
};

// La valoración de lo que sabe el elemento. Registro inmutable.
struct APP_EXPORT ValoracionConexion
{
    // El peor nivel entre los factores que lo tienen; nada si ninguno.
    std::optional<CalidadConexion> calidad;
    // Los factores, el peor primero; los que no tienen nivel, al final.
    QList<FactorCalidad> factores;

    // Los factores con nivel que no es bueno, en orden.
    QList<FactorCalidad> problemas() const;
    // El lado del primer problema; nada sin problemas.
    std::optional<LadoConexion> culpable() const;
};

// Valora el último resultado con los tiempos recientes y el historial de cortes. Pura: se calcula en cada
// pintado, sobre como mucho 30 muestras por lista.
APP_EXPORT ValoracionConexion valorarConexion(const std::optional<HistorialCortes>& historial,
                                              const MuestrasConexion& muestras,
                                              const ResultadoConexion& resultado, bool verAlarmas);

// Piezas de la valoración, a la vista para probarlas.
namespace PiezasValoracion {

// De una lista no vacía: el del medio, o la media truncada al microsegundo de los dos del medio.
APP_EXPORT std::chrono::microseconds mediana(QList<std::chrono::microseconds> tiempos);
// Desviación típica de población en milisegundos reales, redondeada al microsegundo.
APP_EXPORT std::chrono::microseconds desviacion(const QList<std::chrono::microseconds>& tiempos);
// "1 vez", "3 veces".
APP_EXPORT QString veces(qint64 n);
// "100 %" desde 99,95; si no, con un decimal: "99,4 %".
APP_EXPORT QString porcentaje(double x);
// "45 s", "2 h 14 min", "1 d 2 h", en unidades enteras truncadas.
APP_EXPORT QString texto(std::chrono::microseconds duracion);

} // namespace PiezasValoracion
