#pragma once

#include "app_export.h"

#include "AlmacenArchivos.h"
#include "ReglasAdminArchivos.h"

#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/RespuestaBackend.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

// Lo que carga el buscador: todas las filas vivas que el backend deja ver, todas las carpetas y cuántas
// filas hay en la papelera (la cuenta exacta del backend).
struct APP_EXPORT CargaAdminArchivos
{
    QList<nlohmann::ordered_json> archivos;
    QList<nlohmann::ordered_json> carpetas;
    qint64 enPapelera = 0;
};

// Dónde encontró una restauración el objeto de una fila: la carpeta, o nada; `ocupado` si el objeto que
// encontró ya es de otra fila viva (no se puede apuntar ahí).
struct APP_EXPORT HallazgoObjeto
{
    std::optional<QString> carpetaId;
    bool ocupado = false;
};

// La papelera: sus filas (de la más reciente a la más antigua) con los nombres de las carpetas que aún
// existen y de quien borró cada una.
struct APP_EXPORT CargaPapelera
{
    QList<nlohmann::ordered_json> filas;
    QHash<QString, QString> carpetas;
    QHash<QString, QString> usuarios;
};

struct APP_EXPORT PurgaPapelera
{
    qint64 purgados = 0;
    QList<qint64> fallidos;
};

// Las llamadas de las herramientas del administrador del almacén (buscador, escaneo de integridad,
// papelera). Quien decide quién puede es el backend: las reglas de fila de "archivos" y la función
// `purgar-papelera`; un usuario que no es administrador ve con estas mismas llamadas solo lo suyo. Cada
// corrutina comprueba tras cada espera que el repositorio sigue vivo.
class APP_EXPORT AdminArchivosRepositorio : public QObject
{
    Q_OBJECT
public:
    // Filas por página de las lecturas de tablas, que tras la primera salen por tramos de id a la vez.
    static constexpr int tamanoPagina = 1000;
    // Tramos de una lectura en vuelo a la vez.
    static constexpr int paginasEnVuelo = 4;
    // Objetos por página de un listado del almacenamiento.
    static constexpr int tamanoListado = 100;
    // Listados de carpetas a la vez durante un escaneo.
    static constexpr int listadosEnVuelo = 4;

    explicit AdminArchivosRepositorio(AlmacenArchivos* almacen, QObject* padre = nullptr);

    AlmacenArchivos* almacen() const { return _almacen; }

    // --- Buscador ---
    QCoro::Task<ResultadoBackend<CargaAdminArchivos>> cargarTodo();
    // Todos los nombres de objeto de una carpeta (sin subcarpetas), página a página hasta una corta.
    QCoro::Task<ResultadoBackend<QSet<QString>>> nombresObjetos(QString carpetaId);

    // --- Escaneo de integridad ---
    // Comprueba las filas contra el almacenamiento, una lista por carpeta (a lo sumo `listadosEnVuelo` a la
    // vez), y entrega los estados de cada grupo en el orden de los grupos en cuanto los sabe. Acaba antes
    // si el repositorio se va.
    using AlGrupo = std::function<void(const QHash<QString, ReglasAdminArchivos::EstadoArchivo>&)>;
    QCoro::Task<> escanear(QVector<ReglasAdminArchivos::FilaBuscador> filas, QSet<QString> carpetasCargadas,
                           AlGrupo alGrupo);
    // Busca el objeto `candidato` de la fila primero en su carpeta y después en las demás en el orden
    // dado, una a una; uno que ya es de otra fila viva se da como ocupado.
    QCoro::Task<ResultadoBackend<HallazgoObjeto>> buscarObjeto(QString archivoId, QString carpetaPropia,
                                                               QString candidato, QStringList carpetas);
    // Apunta la fila a ese objeto (sin mover nada del almacenamiento).
    QCoro::Task<ResultadoBackend<Nada>> repararReferencia(QString archivoId, QString safeName,
                                                          QString carpetaId);
    // Sube `datos` sobre el objeto de la fila; lo que hubiera en esa ruta se guarda antes en la papelera de
    // la fila ("papelera/<id>/reemplazado-<ms>-<nombre>"), de donde se puede recuperar. Da la URL pública.
    QCoro::Task<ResultadoBackend<QString>> reemplazar(QString archivoId, QString carpetaId, QString safeName,
                                                      QByteArray datos);

    // --- Papelera ---
    QCoro::Task<ResultadoBackend<CargaPapelera>> cargarPapelera();
    // La purga de lo que lleva más de 15 días, en el servidor y con su reloj.
    QCoro::Task<ResultadoBackend<PurgaPapelera>> purgar();
    // Copia el objeto de la papelera a su carpeta y solo si la copia salió reactiva la fila (la rechaza el
    // backend si un archivo vivo de la carpeta ya tiene ese nombre de objeto); después quita el de la
    // papelera. Una fila que no se reactiva se queda en la papelera y la copia se quita.
    QCoro::Task<ResultadoBackend<Nada>> restaurar(nlohmann::ordered_json fila);
    // Quita el objeto de la papelera (un fallo se pasa por alto) y después la fila.
    QCoro::Task<ResultadoBackend<Nada>> eliminarDefinitivo(nlohmann::ordered_json fila);

    // La ruta del objeto de una fila de la papelera.
    static QString rutaPapeleraDe(const nlohmann::ordered_json& fila);

private:
    QCoro::Task<ResultadoBackend<QList<nlohmann::ordered_json>>> leerTodas(QString tabla, QString columnas,
                                                                           bool activos);
    QCoro::Task<ResultadoBackend<QList<nlohmann::ordered_json>>>
    leerTramo(ConsultaTabla consulta, nlohmann::ordered_json desde, std::optional<qint64> hasta);

    QPointer<AlmacenArchivos> _almacen;
};
