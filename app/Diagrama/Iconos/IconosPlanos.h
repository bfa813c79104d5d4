#pragma once

#include "app_export.h"

#include "DefinicionIcono.h"
#include "Forma.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

// Planos del grupo "Planos", que se iluminan mientras la instalación funciona; cada llamada hace una
// definición nueva.
namespace IconosPlanos {

// Un plano con su rotulado, sus líneas principales y, si los tiene, trazos finos, extras y ventilador.
APP_EXPORT PunteroIcono plano(const QString& id, const QString& nombre, const QString& rotulado,
                              const QList<Forma>& principales, const QList<Forma>& extras = {},
                              const QList<Forma>& finas = {},
                              std::optional<QPointF> ventilador = std::nullopt);
APP_EXPORT PunteroIcono planoCubierta();
APP_EXPORT PunteroIcono planoPlanta();

// Las líneas de cada plano, nuevas en cada lectura.
APP_EXPORT QList<Forma> faldones();
APP_EXPORT QList<Forma> pendientes();
APP_EXPORT QList<Forma> chimenea();
APP_EXPORT QList<Forma> tabiques();

// Una palabra en mayúsculas con la letra de trazos (A B C E I L N P R T U), centrada en x 50 entre y 77,5
// y 88,5; las letras sin trazos se saltan.
APP_EXPORT Forma rotulo(const QString& palabra);
// Ancho de una letra; nada si no tiene trazos.
APP_EXPORT std::optional<double> anchoLetra(QChar letra);

} // namespace IconosPlanos
