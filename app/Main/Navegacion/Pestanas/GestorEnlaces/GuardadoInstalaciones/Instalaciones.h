#pragma once

#include "app_export.h"

#include "AvisosCorreo.h"

#include "Dravium/SeveridadAlarma.h"
#include "Main/Compartido/Tarjeta.h"
#include "Plataforma/Backend/RespuestaBackend.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

class ClienteBackend;

// Acceso directo de un usuario a una instalación: sus cuatro derechos y la política de datos de su
// cuenta. Los campos se llaman como las columnas que reflejan.
struct APP_EXPORT AccesoDirecto
{
    QString usuario_id;
    QString nombre;
    std::optional<QString> email;
    std::optional<QString> imagen;
    bool ver_alarmas = false;
    bool ver_controles = false;
    bool modificar_controles = false;
    bool ver_actividad = false;
    // Sin valor: todas las severidades / sin límite.
    std::optional<QSet<SeveridadAlarma>> alarmas_severidades;
    std::optional<int> alarmas_dias_max;
    std::optional<int> graficas_minutos_max;
    // La política se cambió con el asistente abierto: solo entonces se escribe en `usuarios`.
    bool politicaCambiada = false;

    // La política como fila parcial de `usuarios`: severidades por su código del cloud (o null) y los dos
    // límites (o null).
    nlohmann::ordered_json filaPolitica() const;
    // Rellena la política desde la fila del usuario (sin fila, nada cambia). Falla, sin cambiar nada, si
    // las severidades no son una lista o null o un límite no es un entero o null.
    Resultado<Nada, QString> leerPolitica(const nlohmann::ordered_json* filaUsuario);
};

// Un grupo de enlaces ("Carpeta" en el asistente) con los nombres de sus miembros.
struct APP_EXPORT CarpetaEnlaces
{
    qint64 id = 0;
    QStringList miembros;
    QString titulo;
};

struct APP_EXPORT AccesosGuardados
{
    QList<AccesoDirecto> accesos;
    QList<CarpetaEnlaces> carpetas;
    // Los grupos que tienen al menos un enlace de la instalación.
    QSet<qint64> carpetasDeInstalacion;
};

// Acceso a datos del asistente de instalaciones: crear, actualizar, dar de baja y borrar una instalación
// con sus enlaces, sus carpetas y los accesos directos de los usuarios. Guardar es una sola llamada a la
// función del backend `guardar_instalacion`: todo o nada, con el recálculo de las instalaciones visibles
// dentro, y con la clave de este objeto, de modo que repetir un guardado cuya respuesta se perdió no cambia
// nada más. La clave es de un asistente: tras un alta que respondió bien, el objeto toma una clave nueva (la
// siguiente alta es otra instalación, no la anterior pisada), y un alta mientras otra espera se rechaza. Una
// parte sin valor (enlaces o accesos que no se pudieron cargar) se manda como "dejar como está".
//
// Cada corrutina copia sus argumentos, reanuda en el hilo de la interfaz y, tras cada espera, comprueba que
// el cliente sigue vivo; solo el alta toca miembros después de esperar, y antes mira que el objeto vive.
class APP_EXPORT Instalaciones : public QObject
{
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    struct Carpetas
    {
        QSet<qint64> elegidas;
        QSet<qint64> alCargar;
    };
    struct Accesos
    {
        QList<AccesoDirecto> accesos;
        // Usuarios que tenían acceso directo al cargar.
        QSet<QString> alCargar;
    };
    // Un guardado entero. Con `tarjeta` sin id se crea la instalación; sin `tarjeta`, `id` dice cuál y su
    // fila queda como está. Cada parte sin valor queda como está en el backend.
    struct Guardado
    {
        std::optional<qint64> id;
        std::optional<Tarjeta> tarjeta;
        std::optional<QList<Json>> enlaces;
        std::optional<Carpetas> carpetas;
        std::optional<Accesos> accesos;
        // Los avisos por correo, todos: reemplazan los guardados en la misma transacción.
        std::optional<QList<AvisoCorreo>> avisos;
    };

    // La clave de los guardados, una por objeto (un asistente abierto) salvo que se dé.
    explicit Instalaciones(ClienteBackend* cliente, QObject* padre = nullptr);
    Instalaciones(ClienteBackend* cliente, QString clave, QObject* padre = nullptr);

    const QString& clave() const { return _clave; }

    // Guarda todo lo que trae en una transacción; da el id de la instalación.
    QCoro::Task<ResultadoBackend<qint64>> guardarInstalacion(Guardado guardado);

    // Crea la instalación (tarjeta sin id) con sus enlaces; da su id.
    QCoro::Task<ResultadoBackend<qint64>> crearInstalacion(Tarjeta tarjeta, QList<Json> enlaces);
    // Actualiza la fila y deja los enlaces en la lista dada; sin lista, los enlaces quedan como están.
    // Falla sin petición si la tarjeta no tiene id.
    QCoro::Task<ResultadoBackend<Nada>> actualizarInstalacion(Tarjeta tarjeta,
                                                              std::optional<QList<Json>> enlaces);
    // Solo cambia `baja`; enlaces, carpetas y accesos se quedan.
    QCoro::Task<ResultadoBackend<Nada>> cambiarBajaInstalacion(qint64 id, bool baja);
    // Borra la instalación (enlaces y permisos van con ella en el backend) y recalcula lo que ven los
    // usuarios que tenían acceso directo.
    QCoro::Task<ResultadoBackend<Nada>> eliminarInstalacion(qint64 id);
    // Pone los enlaces de la instalación en las carpetas añadidas desde la carga y los quita de las quitadas.
    QCoro::Task<ResultadoBackend<Nada>> guardarCarpetasInstalacion(qint64 id, QSet<qint64> elegidas,
                                                                   QSet<qint64> alCargar);
    // Deja los accesos directos en la lista dada; los usuarios quitados conservan su fila sin acceso
    // directo. La política se escribe solo en los accesos con `politicaCambiada`.
    QCoro::Task<ResultadoBackend<Nada>> guardarAccesosDirectos(qint64 id, QList<AccesoDirecto> accesos,
                                                               QSet<QString> alCargar);

    // Los enlaces de la instalación (todas sus columnas) por `orden` ascendente.
    QCoro::Task<ResultadoBackend<QList<Json>>> cargarEnlacesInstalacion(qint64 id);
    // Los grupos de enlaces por título descendente.
    QCoro::Task<ResultadoBackend<QList<CarpetaEnlaces>>> cargarCarpetas();
    // Accesos directos (por nombre), grupos y grupos con enlaces de la instalación: tres lecturas a la vez;
    // falla entera si falla una.
    QCoro::Task<ResultadoBackend<AccesosGuardados>> cargarAccesosInstalacion(qint64 id);

    // La fila de `instalaciones_enlaces` de un enlace del asistente, con sus diez columnas en orden (sin
    // instalación todavía, `instalacion_id` null). Con `conId`, delante va el `id` del enlace si lo tiene.
    static Json filaEnlace(const Json& enlace, std::optional<qint64> instalacion, int posicion,
                           bool conId = false);
    // Los parámetros de `guardar_instalacion` para un guardado.
    static Json parametrosGuardado(const Guardado& guardado, const QString& clave);

private:
    QPointer<ClienteBackend> _cliente;
    QString _clave;
    bool _creando = false;
};
