#pragma once

#include "app_export.h"

#include "Diagrama/Documento/ArchivoBoton.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

class ClienteBackend;

// Pasarela entre los ficheros de los diagramas y el almacenamiento del backend: las imágenes de sus
// elementos ("ge-enlaces") y los archivos de sus botones ("diagrama-archivos").
class APP_EXPORT ArchivosDiagramaRepositorio : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 cacheObjetosS = 3600;
    // Extensión más larga que se admite en la ruta de un objeto subido.
    static constexpr int maximoExtension = 10;

    explicit ArchivosDiagramaRepositorio(ClienteBackend* cliente, QObject* padre = nullptr);

    // Imagen en "ge-enlaces" bajo "diagramas/<enlace>/<id>.<extensión>"; devuelve su URL pública.
    // Solo se admite una extensión corta de letras y cifras ASCII.
    QCoro::Task<ResultadoBackend<QString>> subirImagen(QByteArray datos, QString tipoContenido,
                                                       qint64 enlaceId, QString extension);
    // Archivo de botón en "diagrama-archivos" bajo "<enlace>/<id>.<extensión en minúsculas>".
    QCoro::Task<ResultadoBackend<ArchivoBoton>> subirArchivoBoton(QByteArray datos, QString tipoContenido,
                                                                  qint64 enlaceId, QString nombre);
    QCoro::Task<ResultadoBackend<QByteArray>> descargarArchivoBoton(QString ruta);

    // La extensión si es corta y solo de letras y cifras ASCII; si no, nada.
    static std::optional<QString> extensionSegura(const QString& extension);

private:
    QPointer<ClienteBackend> _cliente;
};
