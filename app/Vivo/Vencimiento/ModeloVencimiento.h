#pragma once

#include "app_export.h"

#include "Diagrama/Documento/ElementoVencimiento.h"
#include "Main/Compartido/Tarjeta.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>
#include <utility>

// Fase de un vencimiento, en el orden de su índice.
enum class FaseVencimiento
{
    vigente,
    porVencer,
    vencido,
    pendiente,
    sinContrato
};

// "Vigente", "Vence pronto", "Vencido", "Pendiente", "Sin contrato".
APP_EXPORT QString etiquetaFaseVencimiento(FaseVencimiento fase);

// Un plazo de la instalación (la garantía del equipo o el contrato de mantenimiento) calculado para un
// instante. Sin fechas en `pendiente` y `sinContrato`. Valor inmutable; el cálculo es puro.
class APP_EXPORT Vencimiento
{
public:
    Vencimiento(bool esGarantia, FaseVencimiento fase, std::optional<QDateTime> inicio = {},
                std::optional<QDateTime> fin = {}, std::optional<QDateTime> ahora = {});

    bool esGarantia() const { return _esGarantia; }
    FaseVencimiento fase() const { return _fase; }
    const std::optional<QDateTime>& inicio() const { return _inicio; }
    const std::optional<QDateTime>& fin() const { return _fin; }
    const std::optional<QDateTime>& ahora() const { return _ahora; }
    bool conFechas() const { return _fin.has_value(); }

    // `fin` − `ahora`, negativo una vez vencido; cero sin fechas.
    std::chrono::microseconds restante() const;
    // De 0 a 1, lo que ha pasado del plazo en segundos enteros; 0 sin fechas.
    double transcurrido() const;
    QColor color() const;
    // "Garantía" o "Mantenimiento".
    QString nombre() const;

    bool operator==(const Vencimiento&) const = default;

private:
    bool _esGarantia;
    FaseVencimiento _fase;
    std::optional<QDateTime> _inicio;
    std::optional<QDateTime> _fin;
    std::optional<QDateTime> _ahora;
};

// Un plazo de `tarjeta` en `ahora`, con `diasAviso` días enteros de aviso.
APP_EXPORT Vencimiento vencimientoDe(const Tarjeta& tarjeta, const QDateTime& ahora, int diasAviso,
                                     bool esGarantia);
// Los que elige `que`: la garantía primero.
APP_EXPORT QList<Vencimiento> vencimientosDe(const Tarjeta& tarjeta, QueVence que, const QDateTime& ahora,
                                             int diasAviso);

// El número grande y su unidad ("día", "horas", "minutos"...), del valor absoluto.
APP_EXPORT std::pair<qint64, QString> cantidadRestante(std::chrono::microseconds restante);
// "≈ 14 meses y 3 días", del valor absoluto; nada por debajo de 60 días.
APP_EXPORT std::optional<QString> restanteEnMeses(std::chrono::microseconds restante);
// "Vence el 7 mar 2026" o "Venció el ..."; vacío sin fechas.
APP_EXPORT QString textoFecha(const Vencimiento& v);
// "7 mar 2026", del calendario local de la fecha.
APP_EXPORT QString fechaCorta(const QDateTime& fecha);

// Los textos comunes de todas las vistas del elemento.
// El título del elemento recortado si lo tiene y no muestra los dos; si no, el nombre del plazo.
APP_EXPORT QString tituloVencimiento(const Vencimiento& v, const ElementoVencimiento& elemento);
// "Vencida" para la garantía vencida; si no, la etiqueta de la fase.
APP_EXPORT QString etiquetaVencimiento(const Vencimiento& v);
// El aviso de un plazo sin fechas; vacío con fechas.
APP_EXPORT QString mensajeEspera(const Vencimiento& v);

// La instalación de ejemplo de las vistas previas: garantía con 429 días y 19 h, mantenimiento con 22 días
// y 17 h.
APP_EXPORT Tarjeta tarjetaDeMuestra(const QDateTime& ahora);
