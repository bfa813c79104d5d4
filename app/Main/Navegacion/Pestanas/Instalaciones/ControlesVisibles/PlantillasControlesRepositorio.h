#pragma once

#include "app_export.h"

#include "PlantillaControles.h"

#include "Dravium/ParametroControl.h"
#include "Plataforma/Backend/RespuestaBackend.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <optional>

class ClienteBackend;

// Las plantillas de controles en el backend: lee sus tablas directamente, escribe los grupos como filas y
// cambia plantillas y equipos solo por las funciones del backend, que mantienen de acuerdo la plantilla,
// los equipos que la siguen y sus filas de `instalacion_controles_visibles`. No guarda estado; cada
// pantalla crea el suyo (los de las plantillas de diagramas son `PlantillasDiagramaRepositorio`).
//
// Ninguna operación atrapa un fallo: una petición que falla, una fila sin id numérico o una respuesta que
// no es la que toca acaban en un error para quien llama. Cada corrutina copia sus argumentos y, tras cada
// espera, solo sigue si el cliente vive; no toca miembros después de esperar.
class APP_EXPORT PlantillasControlesRepositorio : public QObject
{
    Q_OBJECT
public:
    // Sin cliente, el único de la aplicación.
    explicit PlantillasControlesRepositorio(ClienteBackend* cliente = nullptr, QObject* padre = nullptr);

    // Por nombre, de la A a la Z.
    QCoro::Task<ResultadoBackend<QList<GrupoPlantillasControles>>> listarGrupos();
    QCoro::Task<ResultadoBackend<GrupoPlantillasControles>> crearGrupo(QString nombre);
    QCoro::Task<ResultadoBackend<Nada>> renombrarGrupo(qint64 grupoId, QString nombre);
    // Sus plantillas quedan sin grupo.
    QCoro::Task<ResultadoBackend<Nada>> borrarGrupo(qint64 grupoId);

    // Por nombre de la Z a la A, cada una con cuántos equipos la siguen (dos lecturas a la vez).
    QCoro::Task<ResultadoBackend<QList<PlantillaControles>>> listar();
    // La plantilla y las excepciones de cada equipo de la instalación (dos lecturas a la vez).
    QCoro::Task<ResultadoBackend<PlantillasDeInstalacion>> deInstalacion(qint64 instalacionId);
    // Los equipos que siguen la plantilla, por nombre de instalación y de equipo sin mirar mayúsculas;
    // sin ninguno, una sola lectura.
    QCoro::Task<ResultadoBackend<QList<UsoPlantilla>>> usos(qint64 plantillaId);

    // Sin grupo: la plantilla queda fuera de todos.
    QCoro::Task<ResultadoBackend<Nada>> mover(qint64 plantillaId, std::optional<qint64> grupoId);
    QCoro::Task<ResultadoBackend<Nada>> renombrar(qint64 plantillaId, QString nombre);
    // Los equipos que la seguían conservan lo que muestran, como elección a mano.
    QCoro::Task<ResultadoBackend<Nada>> borrar(qint64 plantillaId);
    // La plantilla queda con estos parámetros y sus seguidores al día (salvo en sus excepciones); da
    // cuántos equipos se pusieron al día.
    QCoro::Task<ResultadoBackend<int>> guardarParametros(qint64 plantillaId,
                                                         QList<ParametroPlantilla> parametros);
    // El id de la plantilla nueva; quien llama la aplica luego a los equipos con `aplicar`.
    QCoro::Task<ResultadoBackend<qint64>> crear(QString nombre, QString library,
                                                std::optional<QString> modeloNombre,
                                                std::optional<QString> referenciaCloudUuid,
                                                std::optional<QString> referenciaControlUuid,
                                                QList<ParametroPlantilla> parametros);
    // El equipo sigue la plantilla: lo que tenía marcado pasa a ser lo de la plantilla, sin excepciones.
    QCoro::Task<ResultadoBackend<Nada>> aplicar(qint64 instalacionId, QString controlUuid, qint64 plantillaId,
                                                QString controlNombre);
    // El equipo deja de seguir su plantilla; lo que muestra queda como está.
    QCoro::Task<ResultadoBackend<Nada>> quitar(qint64 instalacionId, QString controlUuid);
    // El equipo vuelve a mostrar lo de su plantilla, sin excepciones.
    QCoro::Task<ResultadoBackend<Nada>> restablecer(qint64 instalacionId, QString controlUuid);
    // La elección de un equipo que sigue una plantilla (en lugar de `sincronizarControl`); da sus nuevas
    // excepciones como números de biblioteca.
    QCoro::Task<ResultadoBackend<QSet<qint64>>> guardarVista(qint64 instalacionId, QString controlUuid,
                                                             QSet<qint64> visibles, QSet<qint64> graficados);
    // El mapa del equipo (id del cloud a número de biblioteca) de los parámetros que tienen número, que las
    // funciones de las plantillas necesitan; sin ninguno no pide nada. Va antes de `crear` y de `aplicar`.
    QCoro::Task<ResultadoBackend<Nada>> guardarMapa(qint64 instalacionId, QString controlUuid,
                                                    QList<ParametroControl> parametros);

    // El token del cloud del usuario con sesión (su fila de `usuarios`), con el que se lee el catálogo del
    // equipo de referencia de una plantilla; sin sesión, sin fila o con la columna nula, ninguno.
    QCoro::Task<ResultadoBackend<std::optional<QString>>> tokenCloudUsuario();

private:
    QPointer<ClienteBackend> _cliente;
};
