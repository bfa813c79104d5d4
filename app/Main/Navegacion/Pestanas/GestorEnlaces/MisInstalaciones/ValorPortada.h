#pragma once

#include "app_export.h"

#include "Vivo/Controles/Iconos/TipoIcono.h"

#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <utility>

class DraviumCliente;
struct ControlDravium;
struct ParametroControl;

APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(registroGestorEnlaces)

    // Un valor de portada de una tarjeta de enlace: un parámetro de un control del cloud con su nombre,
    // unidad, etiquetas de valores e icono. Se guarda en `instalaciones_enlaces.valores_portada` (lista
    // JSON, hasta 4). Registro inmutable; el icono se guarda por el nombre del `TipoIcono`.
    class APP_EXPORT ValorPortada
{
public:
    using Json = nlohmann::ordered_json;
    static constexpr int maximo = 4;

    QString controlUuid;
    qint64 parametroId = 0;
    QString nombre;
    QString equipo;
    QString unidad;
    QList<std::pair<double, QString>> opciones;
    std::optional<QString> icono;
    std::optional<QString> iconoSugerido;

    // Nada si no es una entrada válida (ni "controlUuid" de texto no vacío ni "parametroId" numérico).
    static std::optional<ValorPortada> fromJson(const Json& json);
    // Las 4 primeras entradas válidas de una columna; lo que no es una lista no tiene ninguna.
    static QList<ValorPortada> deLista(const Json& columna);
    Json toJson() const;
    static ValorPortada deParametro(const ControlDravium& control, const ParametroControl& parametro);
    ValorPortada copyWith(std::optional<TipoIcono> icono = std::nullopt,
                          std::optional<QString> nombre = std::nullopt, bool sinIcono = false) const;

    static std::optional<TipoIcono> tipo(const std::optional<QString>& nombre);
    std::optional<TipoIcono> tipoIcono() const { return tipo(icono); }
    std::optional<TipoIcono> tipoSugerido() const { return tipo(iconoSugerido); }

    // "controlUuid#parametroId".
    QString claveValor() const;
    // Lo que muestra la tarjeta para un número: "—" sin él, la etiqueta que le corresponde o el número
    // con dos decimales como mucho, coma decimal y la unidad.
    QString texto(std::optional<double> numero) const;

    bool operator==(const ValorPortada& otro) const
    {
        return controlUuid == otro.controlUuid && parametroId == otro.parametroId;
    }
};

// Lo que se quiere leer: uuid del dispositivo (tal cual) → uuid del control → ids de parámetro.
using PedidoValoresPortada = std::map<QString, std::map<QString, QSet<qint64>>>;

namespace ValoresPortadaLectura {

// Peticiones al cloud a la vez, como mucho.
inline constexpr int maxEnCurso = 4;

// Clave de la caché: "dispositivo|control#parametro".
APP_EXPORT QString claveCache(const QString& dispositivo, const QString& control, qint64 parametro);

// Una petición por par (dispositivo, control) con su estado, como mucho `maxEnCurso` a la vez; cada
// parámetro pedido que trae valor entra por su clave de caché. Una petición fallida no aporta nada; las
// que el cloud rechaza a este usuario (sin autorización) dejan su dispositivo en `rechazados`, si se da.
// Sin token en el cliente no pide nada. Reanuda cuando acaban todas; no cierra el cliente.
APP_EXPORT QCoro::Task<QHash<QString, double>>
leerValoresPortada(DraviumCliente* cliente, PedidoValoresPortada pedido,
                   std::shared_ptr<QSet<QString>> rechazados = nullptr);

} // namespace ValoresPortadaLectura

using ValoresPortadaLectura::leerValoresPortada;
