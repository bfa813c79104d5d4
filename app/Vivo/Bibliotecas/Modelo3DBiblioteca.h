#pragma once

#include "app_export.h"

#include "ElementoGaleria.h"

#include "Plataforma/Resultado.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Un modelo de la biblioteca 3D compartida: una fila de `diagrama_modelos3d`. Inmutable.
class APP_EXPORT Modelo3DBiblioteca final : public ElementoGaleria
{
public:
    Modelo3DBiblioteca() = default;
    Modelo3DBiblioteca(QString id, QString nombre, QString url, std::optional<QString> miniatura,
                       qint64 tamano, std::optional<QString> creadoPor, std::optional<QString> autor,
                       QDateTime creadoEn);

    // Lee una fila. Falla (con el porqué) si `id` no es texto, `miniatura` o `creado_por` no son texto ni
    // null, o `tamano` no es un número ni null. `nombre` y `url` nulos dan ""; `miniatura` vacía, ninguna;
    // `creado_en` que no se entiende, la hora actual.
    static Resultado<Modelo3DBiblioteca, QString> desdeFila(const nlohmann::ordered_json& fila);

    QString id() const override { return _id; }
    QString nombre() const override { return _nombre; }
    const QString& url() const { return _url; }
    std::optional<QString> miniatura() const override { return _miniatura; }
    qint64 tamano() const override { return _tamano; }
    std::optional<QString> creadoPor() const override { return _creadoPor; }
    std::optional<QString> autor() const override { return _autor; }
    QDateTime creadoEn() const override { return _creadoEn; }

    Modelo3DBiblioteca copiaCon(std::optional<QString> nombre,
                                std::optional<std::optional<QString>> miniatura,
                                std::optional<std::optional<QString>> autor) const;

    ElementoGaleriaPtr conNombre(QString nombre) const override;
    ElementoGaleriaPtr conMiniatura(std::optional<QString> miniatura) const override;

private:
    QString _id;
    QString _nombre;
    QString _url;
    std::optional<QString> _miniatura;
    qint64 _tamano = 0;
    std::optional<QString> _creadoPor;
    std::optional<QString> _autor;
    QDateTime _creadoEn;
};
