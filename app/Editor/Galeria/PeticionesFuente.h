#pragma once

// Lo que las fuentes de la galería piden igual a su repositorio: la respuesta con el texto del fallo, y las
// miniaturas del almacén común.

#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"

#include "Plataforma/Backend/RespuestaBackend.h"
#include "Plataforma/Resultado.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <type_traits>

namespace PeticionesFuente {

// Lo que contesta `pedir` al repositorio, con el texto del fallo; sin repositorio, "sin biblioteca".
template <class T, class Repositorio>
QCoro::Task<Resultado<T, QString>>
alRepositorio(QPointer<Repositorio> repositorio,
              std::type_identity_t<std::function<QCoro::Task<ResultadoBackend<T>>(Repositorio&)>> pedir)
{
    if (!repositorio)
        co_return QStringLiteral("sin biblioteca");
    // La tarea antes de esperarla (GCC 12).
    auto peticion = pedir(*repositorio);
    const auto r = co_await std::move(peticion);
    if (!r.ok())
        co_return r.error().texto();
    co_return r.valor();
}

// Los bytes de una miniatura: los de memoria sin esperar; si no, los del almacén (nada sin él).
inline QCoro::Task<std::optional<QByteArray>> miniatura(QPointer<BibliotecaHtmlRepositorio> almacen,
                                                        QString ruta)
{
    if (const auto b = BibliotecaHtmlRepositorio::miniaturaEnMemoria(ruta))
        co_return b;
    if (!almacen)
        co_return std::nullopt;
    co_return co_await almacen->miniatura(ruta);
}

} // namespace PeticionesFuente
