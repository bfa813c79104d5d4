#pragma once

#include "app_export.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QString>

#include <optional>

// Una nota de una gráfica: en un instante de una gráfica de líneas o sobre una porción de un anillo.
struct APP_EXPORT NotaGrafica
{
    qint64 id = 0;
    std::optional<QString> porcion;
    QDateTime marca;
    QString texto;
    std::optional<QString> autor;
    QString autorNombre;
    QDateTime creadoEn;
    std::optional<QDateTime> editadoEn;

    bool operator==(const NotaGrafica& otra) const = default;

    // Nada cuando falta `id`, o `marca` o `creado_en` no son instantes.
    static std::optional<NotaGrafica> fromFila(const nlohmann::ordered_json& fila);

    // "d MMM yyyy · HH:mm" en español y hora local; sin los datos de fecha en español, "dd/MM/yyyy HH:mm".
    static QString fechaHora(const QDateTime& instante);
    // El autor, " · " y la fecha de la marca (solo la fecha sin autor).
    QString lineaAutor() const;
};
