#pragma once

#include "app_export.h"

#include <QSizeF>
#include <QVariant>

#include <QCoroTask>

#include <functional>
#include <optional>

class QWidget;

// Ventanas flotantes: se abren en el navegador raíz, sobre la pantalla oscurecida y desenfocada.
namespace MenuFlotante {

// Construye el contenido de la ventana; recibe el widget desde el que se abre.
using Constructor = std::function<QWidget*(QWidget* contexto)>;

// Abre la ventana y espera el valor con que se cierra (ninguno si se descarta). El contenido se
// cierra con `cerrar`. Reanuda en el bucle de eventos.
APP_EXPORT QCoro::Task<std::optional<QVariant>> mostrar(QWidget* contexto, Constructor constructor,
                                                        bool cerrarAlPulsarFuera = false,
                                                        bool estrecho = false,
                                                        std::optional<QSizeF> tamano = std::nullopt);

// Cierra la ventana flotante que contiene `widget` con `valor`.
APP_EXPORT bool cerrar(const QWidget* widget, std::optional<QVariant> valor = std::nullopt);

} // namespace MenuFlotante

// Abre una ventana flotante cuyo resultado es de tipo T.
template <typename T>
QCoro::Task<std::optional<T>> mostrarMenuFlotante(QWidget* contexto, MenuFlotante::Constructor constructor,
                                                  bool cerrarAlPulsarFuera = false, bool estrecho = false,
                                                  std::optional<QSizeF> tamano = std::nullopt)
{
    const auto valor = co_await MenuFlotante::mostrar(contexto, std::move(constructor), cerrarAlPulsarFuera,
                                                      estrecho, tamano);
    if (!valor || !valor->template canConvert<T>())
        co_return std::nullopt;
    co_return valor->template value<T>();
}
