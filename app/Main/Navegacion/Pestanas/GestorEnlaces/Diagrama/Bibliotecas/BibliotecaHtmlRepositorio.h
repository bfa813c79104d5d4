#pragma once

#include "app_export.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

class ClienteBackend;

Q_DECLARE_LOGGING_CATEGORY(lcBibliotecaHtml)

// Lo común de las bibliotecas compartidas de diagramas: la comprobación de administrador (una respuesta por
// usuario para todo el proceso), los ids nuevos, y el almacén de miniaturas de "diagrama-archivos" con sus
// cachés de memoria (80) y de disco ("miniaturas_html"), que comparten todas las instancias.
class APP_EXPORT BibliotecaHtmlRepositorio : public QObject
{
    Q_OBJECT
public:
    static constexpr int maximoMiniaturasEnMemoria = 80;
    static constexpr int limiteDescargaMiniaturaMs = 30000;
    static inline const QString cuboMiniaturas = QStringLiteral("diagrama-archivos");

    explicit BibliotecaHtmlRepositorio(ClienteBackend* cliente, QObject* padre = nullptr);

    ClienteBackend* cliente() const;

    // El usuario con sesión del cliente, o nada.
    std::optional<QString> uid() const;
    // Si el usuario con sesión tiene el rol "admin". Sin sesión, con un fallo o sin fila, falso. La
    // respuesta (o la pregunta en curso) se guarda para ese usuario: se pregunta otra vez al cambiar de
    // usuario.
    QCoro::Task<bool> esAdmin();

    // Sube una miniatura JPEG como `base` + ".v2." + milisegundos + ".jpg" (sin sobrescribir), la recuerda en
    // las cachés y devuelve su ruta.
    QCoro::Task<ResultadoBackend<QString>> subirMiniatura(QString base, QByteArray jpeg);
    // Los bytes de una miniatura: memoria, disco o descarga (30 s); dos peticiones a la vez de una ruta hacen
    // una sola descarga. Nada si no se pudo (queda en el registro y se vuelve a intentar la próxima vez).
    QCoro::Task<std::optional<QByteArray>> miniatura(QString ruta);
    // La miniatura si ya está en memoria; no espera ni lee nada.
    static std::optional<QByteArray> miniaturaEnMemoria(const QString& ruta);

    // Carpeta de la caché de disco (vacía si no se pudo crear) y el nombre de fichero de una ruta.
    static QString carpetaMiniaturas();
    static QString ficheroMiniatura(const QString& ruta);
    // Olvida la caché de memoria y la respuesta de administrador (pruebas y banco).
    static void olvidarCaches();
    // Cambia la carpeta de la caché de disco (pruebas y banco); vacía vuelve a la de la aplicación.
    static void fijarCarpetaMiniaturas(const QString& carpeta);

    // Guarda los bytes de una miniatura: en memoria al momento y en disco en segundo plano.
    static void guardarMiniatura(const QString& ruta, const QByteArray& bytes);

private:
    static QCoro::Task<std::optional<QByteArray>> cargarMiniatura(QPointer<ClienteBackend> cliente,
                                                                  QString ruta);
    static QCoro::Task<bool> preguntarAdmin(QPointer<ClienteBackend> cliente, QString usuario);

    QPointer<ClienteBackend> _cliente;
};

// Un id nuevo: UUID versión 4 de 16 bytes del generador seguro del sistema, en minúsculas con guiones.
APP_EXPORT QString nuevoUuid();

// El HTML con `script` justo antes del último "</body>" (sin mirar mayúsculas), o al final si no lo hay.
APP_EXPORT QString conScriptAlFinal(const QString& html, const QString& script);
