#pragma once

#include "app_export.h"

#include "FilasBiblioteca.h"
#include "HtmlBiblioteca.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

class ClienteBackend;

Q_DECLARE_LOGGING_CATEGORY(lcBibliotecaHtml)

// La biblioteca HTML compartida (filas de `diagrama_htmls`, páginas en "diagrama-archivos" bajo
// "biblioteca/") y lo común de las bibliotecas de diagramas: la comprobación de administrador (una respuesta
// por usuario para todo el proceso), los ids nuevos, los bytes de las páginas con su caché (12) y el almacén
// de miniaturas de "diagrama-archivos" con sus cachés de memoria (80) y de disco ("miniaturas_html", hasta
// 200 MB, las menos usadas fuera primero), que comparten todas las instancias.
class APP_EXPORT BibliotecaHtmlRepositorio : public QObject
{
    Q_OBJECT
public:
    static constexpr int maximoMiniaturasEnMemoria = 80;
    static constexpr int limiteDescargaMiniaturaMs = 30000;
    static inline const QString cuboMiniaturas = QStringLiteral("diagrama-archivos");
    static constexpr int maximoPaginasEnMemoria = 12;
    static constexpr int limiteDescargaPaginaMs = 60000;
    static constexpr int limiteListarMs = 20000;
    static constexpr qint64 limiteDiscoMiniaturas = 200LL * 1024 * 1024;
    static inline const QString tabla = QStringLiteral("diagrama_htmls");
    static inline const QString columnas =
        QStringLiteral("id, nombre, ruta, miniatura, tamano, creado_por, creado_en");

    explicit BibliotecaHtmlRepositorio(ClienteBackend* cliente, QObject* padre = nullptr);

    ClienteBackend* cliente() const;

    // El usuario con sesión del cliente, o nada.
    std::optional<QString> uid() const;
    // Si el usuario con sesión tiene el rol "admin". Sin sesión, con un fallo o sin fila, falso. La
    // respuesta (o la pregunta en curso) se guarda para ese usuario: se pregunta otra vez al cambiar de
    // usuario.
    QCoro::Task<bool> esAdmin();

    // Las páginas no retiradas, las más nuevas primero, con su autor cuando se sabe (20 s).
    QCoro::Task<ResultadoBackend<QList<HtmlBiblioteca>>> listar();
    // Sube la página como "biblioteca/" + id + ".html" y su fila; la miniatura que falle solo queda en el
    // registro. Los bytes quedan en la caché de páginas.
    QCoro::Task<ResultadoBackend<HtmlBiblioteca>> subir(QByteArray html, std::optional<QByteArray> miniatura,
                                                        QString nombre);
    // Una miniatura nueva para la página: su ruta. La anterior se borra después sin esperar.
    QCoro::Task<ResultadoBackend<QString>> ponerMiniatura(HtmlBiblioteca pagina, QByteArray jpeg);
    // Lo mismo para la fila `id` de `enTabla` (otra biblioteca), con los nombres de las miniaturas desde
    // `raiz`: si no toca ninguna fila, el fallo dice `mensajeSinFila`; si no se puede borrar la `anterior`,
    // queda en `registrar`, tras `prefijo`.
    QCoro::Task<ResultadoBackend<QString>> ponerMiniaturaEn(QString enTabla, QString id, QString raiz,
                                                            QByteArray jpeg, std::optional<QString> anterior,
                                                            QString mensajeSinFila, QString prefijo,
                                                            FilasBiblioteca::Registro registrar);
    QCoro::Task<ResultadoBackend<Nada>> retirar(QString id);
    QCoro::Task<ResultadoBackend<Nada>> renombrar(QString id, QString nombre);
    // Cuántos diagramas publicados usan la página.
    QCoro::Task<ResultadoBackend<int>> usos(QString id);
    // Los bytes de una página del cubo: caché (la usada pasa a la más nueva), descarga en curso o descarga
    // (60 s). Un fallo llega a quien pide y no se guarda.
    QCoro::Task<ResultadoBackend<QByteArray>> bytes(QString ruta);
    static std::optional<QByteArray> bytesEnMemoria(const QString& ruta);
    // "biblioteca/" + id: la raíz de los nombres de la página y de sus miniaturas.
    static QString base(const QString& id) { return QStringLiteral("biblioteca/") + id; }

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

    // Guarda los bytes de una miniatura: en memoria al momento y en disco en segundo plano (y poda la
    // carpeta).
    static void guardarMiniatura(const QString& ruta, const QByteArray& bytes);
    // Deja la carpeta en `limite` bytes o menos, borrando primero los ficheros usados hace más tiempo (un
    // fichero leído de la caché cuenta como usado entonces).
    static void podarMiniaturasDisco(const QString& carpeta, qint64 limite);
    // Cambia el límite de la caché de disco (pruebas); 0 vuelve al de la aplicación.
    static void fijarLimiteDisco(qint64 limite);

private:
    static QCoro::Task<std::optional<QByteArray>> cargarMiniatura(QPointer<ClienteBackend> cliente,
                                                                  QString ruta);
    static QCoro::Task<bool> preguntarAdmin(QPointer<ClienteBackend> cliente, QString usuario);
    static QCoro::Task<ResultadoBackend<QByteArray>> descargarPagina(QPointer<ClienteBackend> cliente,
                                                                     QString ruta);

    QPointer<ClienteBackend> _cliente;
};

// Un id nuevo: UUID versión 4 de 16 bytes del generador seguro del sistema, en minúsculas con guiones.
APP_EXPORT QString nuevoUuid();

// El HTML con `script` justo antes del último "</body>" (sin mirar mayúsculas), o al final si no lo hay.
APP_EXPORT QString conScriptAlFinal(const QString& html, const QString& script);
