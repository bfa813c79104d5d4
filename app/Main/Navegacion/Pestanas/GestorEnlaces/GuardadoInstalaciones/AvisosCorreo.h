#pragma once

#include "app_export.h"

#include "Main/Compartido/CorreoValido.h"
#include "Main/Notificaciones/AlarmaVelmora.h"
#include "Plataforma/Backend/RespuestaBackend.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

class ClienteBackend;

// Un aviso por correo de una instalación: una fila de `avisos_correo_config`. Objeto simple que el
// asistente cambia en su sitio; sin destinatarios no se guarda.
struct APP_EXPORT AvisoCorreo
{
    using Json = nlohmann::ordered_json;

    explicit AvisoCorreo(QString tipo = {}, std::optional<qint64> alarmaVelmoraId = std::nullopt)
        : tipo(std::move(tipo)), alarmaVelmoraId(alarmaVelmoraId)
    {}

    QString tipo;
    // La regla de alarma del producto cuando `tipo` es "velmora".
    std::optional<qint64> alarmaVelmoraId;
    // Ids de usuario y direcciones externas (en minúsculas).
    QStringList usuarios;
    QStringList correos;
    int esperaMin = 0;
    bool avisarResuelta = false;

    bool activo() const { return !usuarios.isEmpty() || !correos.isEmpty(); }
    QString clave() const { return claveDe(tipo, alarmaVelmoraId); }
    // "tipo|id", con 0 sin id: "critical|0", "velmora|17".
    static QString claveDe(const QString& tipo, std::optional<qint64> alarmaVelmoraId);

    // Lo que falta se lee como vacío, 0 o falso; las columnas que no son suyas se ignoran.
    static AvisoCorreo desdeFila(const Json& fila);
    // Las siete columnas en su orden (sin instalación, `instalacion_id` null).
    Json fila(std::optional<qint64> instalacion) const;

    bool operator==(const AvisoCorreo&) const = default;
};

// Los seis tipos de aviso de toda instalación, en su orden, con su etiqueta.
struct TipoAvisoCorreo
{
    const char16_t* tipo;
    const char16_t* etiqueta;
};
APP_EXPORT const QList<TipoAvisoCorreo>& tiposAvisoCorreo();

// La espera como texto: "Al momento", "15 min", "8 h", "1 día", "2 días".
APP_EXPORT QString textoEspera(int minutos);

// Lecturas y escrituras de los avisos por correo con el cliente dado. Cada error del backend llega a quien
// llama. Reemplazar (los de una instalación o los de las destinatarias de una copia) es una sola llamada
// a una función del backend: todo o nada.
namespace AvisosCorreo {

using Json = nlohmann::ordered_json;

// Todos los de una instalación, en el orden del backend.
APP_EXPORT QCoro::Task<ResultadoBackend<QList<AvisoCorreo>>>
cargarAvisosCorreo(QPointer<ClienteBackend> cliente, qint64 instalacion);
// Deja en la instalación los avisos dados (los que tienen destinatarios).
APP_EXPORT QCoro::Task<ResultadoBackend<Nada>>
guardarAvisosCorreo(QPointer<ClienteBackend> cliente, qint64 instalacion, QList<AvisoCorreo> avisos);
// Las reglas de alarma del producto que vigilan la instalación, en el orden de la respuesta.
APP_EXPORT QCoro::Task<ResultadoBackend<QList<AlarmaVelmora>>>
alarmasVelmoraDeInstalacion(QPointer<ClienteBackend> cliente, qint64 instalacion);
// Las instalaciones de alta a las que se pueden copiar avisos (`id, nombre, cliente, cloud_dravium_uuid`),
// por nombre descendente.
APP_EXPORT QCoro::Task<ResultadoBackend<QList<Json>>>
instalacionesParaAvisos(QPointer<ClienteBackend> cliente);
// Copia los seis tipos estándar a las instalaciones dadas, reemplazando los suyos o sumando destinatarios;
// da cuántas filas quedaron. Sin destinatarias no pide nada.
APP_EXPORT QCoro::Task<ResultadoBackend<int>> aplicarAvisosAInstalaciones(QPointer<ClienteBackend> cliente,
                                                                          QList<qint64> instalaciones,
                                                                          QList<AvisoCorreo> avisos,
                                                                          bool reemplazar);
// La lista de avisos como parámetro de las funciones del backend: las filas de los que tienen destinatarios.
APP_EXPORT Json filasActivas(const QList<AvisoCorreo>& avisos);

} // namespace AvisosCorreo
