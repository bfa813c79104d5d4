#pragma once

#include "app_export.h"

#include "NotasGraficasRepositorio.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>
#include <utility>

class QWidget;

// Diálogos de las notas de las gráficas: escribir o editar una nota, ver su detalle y elegir entre las
// de una porción. Todos se cierran sin resultado con un toque fuera.
namespace DialogosNotas {

enum class AccionNota
{
    editar,
    borrar
};

inline constexpr int maximoCaracteres = 500;

// Título del diálogo de la nota.
APP_EXPORT QString tituloNota(const std::optional<QString>& inicial, const std::optional<QString>& sobre);

// El texto recortado, o nada si se cancela.
APP_EXPORT QCoro::Task<std::optional<QString>> pedirTextoNota(QWidget* contexto, QDateTime instante,
                                                              QList<std::pair<QRgb, QString>> chips = {},
                                                              std::optional<QString> inicial = std::nullopt,
                                                              std::optional<QString> sobre = std::nullopt);
APP_EXPORT QCoro::Task<std::optional<AccionNota>> mostrarDetalleNota(QWidget* contexto, NotaGrafica nota,
                                                                     bool puedeCambiar);
APP_EXPORT QCoro::Task<std::optional<NotaGrafica>>
elegirNotaPorcion(QWidget* contexto, QList<NotaGrafica> notas, QString porcion);

} // namespace DialogosNotas
