#pragma once

#include "app_export.h"

#include "BibliotecaHtmlRepositorio.h"
#include "Modelo3DBiblioteca.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class ClienteBackend;

Q_DECLARE_LOGGING_CATEGORY(lcBiblioteca3D)

// La biblioteca 3D compartida: filas de `diagrama_modelos3d`, archivos en "ge-enlaces" bajo "biblioteca3d/"
// y miniaturas JPEG en "diagrama-archivos". Retirar no borra nada: los diagramas guardan solo la dirección
// pública del modelo y la siguen usando.
class APP_EXPORT Biblioteca3DRepositorio : public QObject
{
    Q_OBJECT
public:
    static constexpr int limiteListarMs = 20000;
    static inline const QString tabla = QStringLiteral("diagrama_modelos3d");
    static inline const QString cuboModelos = QStringLiteral("ge-enlaces");
    static inline const QString columnas =
        QStringLiteral("id, nombre, url, miniatura, tamano, creado_por, creado_en");

    // La imagen quieta de un modelo por su dirección (JPEG), o nada.
    using Fotografo = std::function<QCoro::Task<std::optional<QByteArray>>(QString url)>;

    // Sin `fotografo`, `miniaturaModelo3D`.
    explicit Biblioteca3DRepositorio(ClienteBackend* cliente, Fotografo fotografo = {},
                                     QObject* padre = nullptr);

    BibliotecaHtmlRepositorio* html() const { return _html; }

    // Los modelos no retirados, los más nuevos primero, con su autor cuando se sabe (20 s). Una fila mal
    // formada se salta y queda en el registro.
    QCoro::Task<ResultadoBackend<QList<Modelo3DBiblioteca>>> listar();
    std::optional<QString> uid() const { return _html->uid(); }
    QCoro::Task<bool> esAdmin() { return _html->esAdmin(); }
    // Sube un archivo de modelo ("glb" o "gltf") y su fila, con su miniatura si se pudo hacer. Si la fila
    // no entra, el archivo (y la miniatura) se borran.
    QCoro::Task<ResultadoBackend<Modelo3DBiblioteca>> subir(QByteArray bytes, QString tipoContenido,
                                                            std::function<void(QString)> avisar,
                                                            QString extension, QString nombre);
    QCoro::Task<ResultadoBackend<Nada>> renombrar(QString id, QString nombre);
    QCoro::Task<ResultadoBackend<Nada>> retirar(QString id);
    QCoro::Task<ResultadoBackend<int>> usos(QString id);
    // Una miniatura nueva para el modelo: su ruta, o nada si no se pudo sacar la imagen. La anterior se borra
    // después sin esperar.
    QCoro::Task<ResultadoBackend<std::optional<QString>>> rehacerMiniatura(Modelo3DBiblioteca modelo);

    // "biblioteca3d/" + id: la raíz de los nombres de las miniaturas.
    static QString base(const QString& id) { return QStringLiteral("biblioteca3d/") + id; }

private:
    QCoro::Task<std::optional<QByteArray>> fotografiar(QString url);

    QPointer<ClienteBackend> _cliente;
    Fotografo _fotografo;
    BibliotecaHtmlRepositorio* _html;
};
