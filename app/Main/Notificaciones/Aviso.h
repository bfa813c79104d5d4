#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Plataforma/Resultado.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// Lo que se enseña de un aviso, leído de su fila de `notificaciones`: la cabecera, la instalación, las
// líneas de detalle, el enlace que abre y la clave que agrupa los avisos de una misma instalación.
struct APP_EXPORT DatosAviso
{
    QString tipo = QStringLiteral("alarma");
    std::optional<QString> severidad;
    QString encabezado;
    QString instalacion;
    QStringList lineas;
    std::optional<qint64> enlace;
    std::optional<qint64> notificacion;
    QString claveGrupo;

    // Falla (con el motivo) si la severidad no es texto ni null, o el enlace o la instalación no son
    // números ni null.
    static Resultado<DatosAviso, QString> desdeFila(const nlohmann::ordered_json& fila);

    // Lo que vuelve al pulsar la notificación: {"enlace_id": …, "notificacion_id": …}.
    QString carga() const;
    QRgb color() const;
    // La cabecera sin líneas; una o dos líneas unidas por " · "; con más, las dos primeras y
    // " y N más".
    QString resumen() const;

    // Textos de una lista, o del texto JSON de una lista; cualquier otra cosa, ninguno.
    static QStringList _lineas(const nlohmann::ordered_json& valor);
};

// Un aviso del usuario: inmutable salvo su hora de lectura.
struct APP_EXPORT Aviso
{
    qint64 id = 0;
    std::optional<qint64> enlace;
    QDateTime creadoEn;
    std::optional<QDateTime> leidoEn;
    DatosAviso datos;

    bool leido() const { return leidoEn.has_value(); }

    // Falla si el id no es un número, si `created_at` falta o no es una fecha, si `leida_at` no es null
    // ni una fecha, si `datos` no es un objeto ni null, o por lo que hace fallar a `DatosAviso`.
    static Resultado<Aviso, QString> desdeFila(const nlohmann::ordered_json& fila);
};

// Color de un aviso por su tipo y su gravedad: verde el resuelto, rojo la prueba y lo crítico o alto,
// gris lo demás.
APP_EXPORT QRgb colorAviso(const QString& tipo, const std::optional<QString>& severidad);
// Icono de un aviso por su tipo.
APP_EXPORT IconoMaterial iconoAviso(const QString& tipo);
