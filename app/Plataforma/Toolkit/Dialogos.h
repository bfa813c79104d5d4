#pragma once

#include "app_export.h"

#include "OpcionesModal.h"

#include <QVariant>

#include <QCoroTask>

#include <optional>

class QWidget;

// Diálogos dentro de la ventana: rutas modales en el navegador más cercano (o en el raíz).
namespace Dialogos {

// Muestra `contenido` como diálogo y espera el valor con que se cierra (sin valor si se descarta).
// Reanuda en el bucle de eventos. Sin navegador por encima de `contexto` descarta el contenido y
// devuelve sin valor.
APP_EXPORT QCoro::Task<std::optional<QVariant>> mostrar(QWidget* contexto, QWidget* contenido,
                                                        OpcionesModal opciones = {}, bool enRaiz = false);

template <typename T>
QCoro::Task<std::optional<T>> mostrarComo(QWidget* contexto, QWidget* contenido, OpcionesModal opciones = {},
                                          bool enRaiz = false)
{
    const auto valor = co_await mostrar(contexto, contenido, std::move(opciones), enRaiz);
    if (!valor || !valor->template canConvert<T>())
        co_return std::nullopt;
    co_return valor->template value<T>();
}

// Cierra el diálogo (o la página) que contiene `widget` con `resultado`.
APP_EXPORT bool cerrar(const QWidget* widget, std::optional<QVariant> resultado = std::nullopt);

} // namespace Dialogos
