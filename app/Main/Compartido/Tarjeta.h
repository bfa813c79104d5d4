#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

// Una instalación: fila de `instalaciones` con sus fechas, su cliente, su ubicación, su id del
// cloud de equipos y los indicadores de garantía y mantenimiento, y su cobertura en este momento.
//
// Los campos no cambian una vez hecha, salvo el acuse (`garantiaanterior`, `mantenimientoanterior`), que
// `confirmarCambio` sobrescribe. El acuse es del registro, no de cada copia: todas las copias de una
// tarjeta leída o construida comparten el suyo, así que una pantalla que tiene el mismo registro ve lo
// confirmado en otra. Una tarjeta construida de nuevo (`desdeMapa`, el constructor) tiene acuse propio.
//
// "Ahora" es siempre el reloj del proyecto (`Reloj::actual`), leído en cada llamada.
class APP_EXPORT Tarjeta
{
public:
    // Garantía y periodo de mantenimiento: segundos exactos (días de 24 h), no años de calendario.
    static constexpr qint64 segundosGarantia = 730LL * 86400;
    static constexpr qint64 segundosMantenimiento = 365LL * 86400;

    // Todos los campos, en el orden de la fila.
    struct Campos
    {
        std::optional<qint64> id;
        QString nombre;
        QDateTime puestaenmarcha;
        QDateTime renovacion;
        QDateTime activaciondravium;
        std::optional<QString> cliente;
        bool garantiaanterior = true;
        bool mantenimientoanterior = true;
        bool mantenimientoactivado = true;
        bool puestaenmarchapendiente = false;
        bool renovacionpendiente = false;
        std::optional<double> latitud;
        std::optional<double> longitud;
        bool baja = false;
        std::optional<QString> cloudDraviumUuid;
    };

    Tarjeta();
    explicit Tarjeta(Campos campos);

    const std::optional<qint64>& id() const { return _id; }
    const QString& nombre() const { return _nombre; }
    const QDateTime& puestaenmarcha() const { return _puestaenmarcha; }
    const QDateTime& renovacion() const { return _renovacion; }
    const QDateTime& activaciondravium() const { return _activaciondravium; }
    const std::optional<QString>& cliente() const { return _cliente; }
    bool garantiaanterior() const { return _acuse->garantia; }
    bool mantenimientoanterior() const { return _acuse->mantenimiento; }
    bool mantenimientoactivado() const { return _mantenimientoactivado; }
    bool puestaenmarchapendiente() const { return _puestaenmarchapendiente; }
    bool renovacionpendiente() const { return _renovacionpendiente; }
    const std::optional<double>& latitud() const { return _latitud; }
    const std::optional<double>& longitud() const { return _longitud; }
    bool baja() const { return _baja; }
    const std::optional<QString>& cloudDraviumUuid() const { return _cloudDraviumUuid; }

    // Falla sin nombre de texto, con una de las tres fechas ausente o ilegible, o con un indicador o
    // una coordenada de otro tipo que no sea null. Las demás claves se ignoran.
    static Resultado<Tarjeta, QString> desdeMapa(const nlohmann::ordered_json& fila);

    // Fecha ISO 8601: con zona (Z o desfase) un instante UTC, sin ella hora local, solo fecha a
    // medianoche local.
    static std::optional<QDateTime> leerFecha(const QString& texto);
    // ISO 8601 con milisegundos; "Z" al final solo si es un instante UTC (otra zona se pasa a UTC).
    static QString escribirFecha(const QDateTime& fecha);

    // La fila que se guarda: las 13 columnas en su orden, sin `id` ni `baja` (el id lo da el backend y
    // la baja cambia por su cuenta). Los opcionales sin valor van como null.
    nlohmann::ordered_json toMap() const;

    QDateTime finGarantia() const { return _puestaenmarcha.addSecs(segundosGarantia); }
    QDateTime finMantenimiento() const { return _renovacion.addSecs(segundosMantenimiento); }
    // Sin puesta en marcha pendiente, ahora es estrictamente anterior al fin de la garantía.
    bool garantiaActiva() const;
    // Con mantenimiento activado y sin renovación pendiente, ahora es anterior al fin del periodo.
    bool mantenimientoActivo() const;
    // "Verde" (las dos), "Amarillo" (solo garantía), "Azul" (solo mantenimiento) o "Rojo" (ninguna):
    // claves, no rótulos.
    QString estadoActual() const;
    // Una cobertura que estaba activa al confirmar ya no lo está. Una que empieza no es cambio.
    bool cambioEstado() const;
    // Da por vista la cobertura de ahora, en todas las copias del registro. No guarda nada.
    void confirmarCambio();

private:
    struct Acuse
    {
        bool garantia = true;
        bool mantenimiento = true;
    };

    std::optional<qint64> _id;
    QString _nombre;
    QDateTime _puestaenmarcha;
    QDateTime _renovacion;
    QDateTime _activaciondravium;
    std::optional<QString> _cliente;
    std::shared_ptr<Acuse> _acuse;
    bool _mantenimientoactivado = true;
    bool _puestaenmarchapendiente = false;
    bool _renovacionpendiente = false;
    std::optional<double> _latitud;
    std::optional<double> _longitud;
    bool _baja = false;
    std::optional<QString> _cloudDraviumUuid;
};
