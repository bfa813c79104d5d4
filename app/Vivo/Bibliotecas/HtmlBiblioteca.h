#pragma once

#include "app_export.h"

#include "ElementoGaleria.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Una página de la biblioteca HTML compartida: una fila de `diagrama_htmls`. Inmutable.
class APP_EXPORT HtmlBiblioteca final : public ElementoGaleria
{
public:
    HtmlBiblioteca() = default;
    HtmlBiblioteca(QString id, QString nombre, QString ruta, std::optional<QString> miniatura, qint64 tamano,
                   std::optional<QString> creadoPor, std::optional<QString> autor, QDateTime creadoEn);

    // Lee una fila sin fallar: `nombre` y `ruta` que faltan dan "", `miniatura` vacía ninguna, `tamano` que
    // falta 0 (truncado si es real), `creado_en` que no se entiende la hora actual; `autor` nunca viene.
    static HtmlBiblioteca desdeFila(const nlohmann::ordered_json& fila);

    QString id() const override { return _id; }
    QString nombre() const override { return _nombre; }
    const QString& ruta() const { return _ruta; }
    std::optional<QString> miniatura() const override { return _miniatura; }
    qint64 tamano() const override { return _tamano; }
    std::optional<QString> creadoPor() const override { return _creadoPor; }
    std::optional<QString> autor() const override { return _autor; }
    QDateTime creadoEn() const override { return _creadoEn; }

    HtmlBiblioteca copiaCon(std::optional<QString> nombre, std::optional<std::optional<QString>> miniatura,
                            std::optional<std::optional<QString>> autor) const;

    ElementoGaleriaPtr conNombre(QString nombre) const override;
    ElementoGaleriaPtr conMiniatura(std::optional<QString> miniatura) const override;

private:
    QString _id;
    QString _nombre;
    QString _ruta;
    std::optional<QString> _miniatura;
    qint64 _tamano = 0;
    std::optional<QString> _creadoPor;
    std::optional<QString> _autor;
    QDateTime _creadoEn;
};
