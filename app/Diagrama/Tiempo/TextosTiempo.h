#pragma once

#include "app_export.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

// Los textos del tiempo que comparten todas sus vistas.

// La descripción en castellano de un código de símbolo del servicio ("rainshowers_day": "Chubascos"); vacía
// sin código o con uno que no se conoce.
APP_EXPORT QString descripcionTiempo(const std::optional<QString>& simbolo);
// El rumbo de la brújula (N, NE, E, SE, S, SO, O, NO) de una dirección en grados.
APP_EXPORT QString rumboViento(double grados);
// El número con `decimales` decimales, coma decimal y nunca un cero negativo ("-0,4" sin decimales: "0").
APP_EXPORT QString gradosTexto(double valor, int decimales = 0);

// Fechas HTTP (la forma IMF de las cabeceras: "Sun, 06 Nov 1994 08:49:37 GMT").
namespace HttpDate {

class APP_EXPORT Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// El instante (UTC) de la fecha; lanza HttpDate::Error si no la lee (también con un mes que no conoce o
// una fecha que no existe).
APP_EXPORT QDateTime parse(const QString& texto);

} // namespace HttpDate

// La de una cabecera que puede faltar: nada si falta o no se lee.
APP_EXPORT std::optional<QDateTime> fechaHttp(const std::optional<QString>& texto);
