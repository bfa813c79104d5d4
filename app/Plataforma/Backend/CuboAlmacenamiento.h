#pragma once

#include "app_export.h"

#include "ClienteBackend.h"
#include "RespuestaBackend.h"

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

class QIODevice;

// Objeto subido: ruta dentro del cubo, id y "cubo/ruta".
struct ObjetoSubido
{
    QString ruta;
    QString id;
    QString rutaCompleta;
};

// Un cubo del almacenamiento del backend (/storage/v1): subir, descargar, URL pública y firmada,
// listar, borrar, mover y copiar. Los errores llevan como estado el `statusCode` del servicio.
class APP_EXPORT CuboAlmacenamiento
{
public:
    struct OpcionesSubida
    {
        QString tipoContenido = QStringLiteral("application/octet-stream");
        // Segundos de caché ("3600" → cache-control: max-age=3600).
        qint64 cacheSegundos = 3600;
        bool sobrescribir = false;
    };
    struct OpcionesListado
    {
        int limite = 100;
        int desplazamiento = 0;
        // name, created_at, updated_at o last_accessed_at.
        QString columnaOrden = QStringLiteral("name");
        bool ascendente = true;
        QString buscar;
    };

    CuboAlmacenamiento(ClienteBackend* cliente, QString cubo);

    const QString& nombre() const { return _cubo; }

    QCoro::Task<ResultadoBackend<ObjetoSubido>> subir(QString ruta, QByteArray datos,
                                                      OpcionesSubida opciones) const;
    // La misma subida leyendo el cuerpo de `origen` (abierto, con tamaño conocido) mientras se envía, con su
    // progreso, su tiempo sin datos y su corte (`ClienteBackend::OpcionesTransferencia`).
    QCoro::Task<ResultadoBackend<ObjetoSubido>>
    subirDesde(QString ruta, QIODevice* origen, OpcionesSubida opciones,
               ClienteBackend::OpcionesTransferencia transferencia) const;
    QCoro::Task<ResultadoBackend<QByteArray>> descargar(QString ruta) const;
    // URL pública: base + "/storage/v1/object/public/" + cubo + "/" + ruta, sin codificar (quien
    // llame codifica antes una ruta con caracteres reservados).
    QString urlPublica(const QString& ruta) const;
    // URL firmada completa; `descarga` añade "&download=<nombre>".
    QCoro::Task<ResultadoBackend<QString>>
    crearUrlFirmada(QString ruta, qint64 expiraEnS, std::optional<QString> descarga = std::nullopt) const;
    // URLs firmadas de varias rutas en una sola petición: de cada ruta con URL, la URL completa; una ruta que
    // el servicio no firma (no existe o no se ve) no está en la respuesta.
    QCoro::Task<ResultadoBackend<QHash<QString, QString>>> crearUrlsFirmadas(QStringList rutas,
                                                                             qint64 expiraEnS) const;
    // Un nivel bajo la carpeta `prefijo`: carpetas (id null) y objetos con sus metadatos.
    QCoro::Task<ResultadoBackend<nlohmann::ordered_json>> listar(QString prefijo,
                                                                 OpcionesListado opciones) const;
    QCoro::Task<ResultadoBackend<nlohmann::ordered_json>> borrar(QStringList rutas) const;
    QCoro::Task<ResultadoBackend<Nada>> mover(QString origen, QString destino) const;
    QCoro::Task<ResultadoBackend<QString>> copiar(QString origen, QString destino) const;

    // Error de almacenamiento desde una respuesta: statusCode (texto) como estado.
    static ErrorBackend error(const RespuestaHttpBackend& r);

private:
    QPointer<ClienteBackend> _cliente;
    QString _cubo;
};
