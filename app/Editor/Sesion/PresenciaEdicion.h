#pragma once

#include "app_export.h"

#include "Plataforma/Toolkit/Notificador.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

class CanalRealtime;
class ClienteBackend;

// Otro editor abierto sobre el mismo diagrama.
struct APP_EXPORT EditorPresente
{
    QString clave;
    QString nombre;
    QDateTime desde;
    bool mismoUsuario = false;

    // Las iniciales de sus dos primeras palabras, en mayúsculas; "?" si no hay ninguna.
    QString iniciales() const;
};

// El canal de presencia de un enlace sobre el tiempo real del backend: se anuncia con su clave una vez
// suscrito y, en cada sincronización, da la lista de presencias (la primera de cada clave, con su clave
// en "clave").
class APP_EXPORT CanalPresenciaSupabase
{
public:
    using Accion = std::function<void(const std::vector<nlohmann::ordered_json>&)>;

    CanalPresenciaSupabase(ClienteBackend* cliente, qint64 enlaceId, QString clave);
    ~CanalPresenciaSupabase();
    CanalPresenciaSupabase(const CanalPresenciaSupabase&) = delete;
    CanalPresenciaSupabase& operator=(const CanalPresenciaSupabase&) = delete;

    void conectar(Accion accion, nlohmann::ordered_json payload);
    void cerrar();

    static QString nombreCanal(qint64 enlaceId);

private:
    QPointer<ClienteBackend> _cliente;
    qint64 _enlaceId;
    QString _clave;
    QPointer<CanalRealtime> _canal;
};

// Quién más edita el diagrama de un enlace: informa, nunca bloquea. Avisa a sus oyentes cuando cambia la
// lista de los otros editores y, tras la primera sincronización, llama a `alLlegar` por cada recién
// llegado.
class APP_EXPORT PresenciaEdicion : public Notificador
{
    Q_OBJECT
public:
    // Prepara la presencia de este editor (no conecta aún); nada sin sesión o ante cualquier fallo.
    static QCoro::Task<PresenciaEdicion*> conSupabase(ClienteBackend* cliente, qint64 enlaceId,
                                                      QObject* padre = nullptr);
    // Clave nueva de 12 cifras en base 36 del generador seguro del sistema.
    static QString claveNueva();

    PresenciaEdicion(ClienteBackend* cliente, qint64 enlaceId, QString usuario, QString nombre,
                     QObject* padre = nullptr);
    ~PresenciaEdicion() override;

    void iniciar();
    void cerrar();

    const QString& clave() const { return _clave; }
    const QString& nombre() const { return _nombre; }
    const QList<EditorPresente>& otros() const { return _otros; }
    bool cerrada() const { return _cerrada; }
    // Ya llegó la primera sincronización tras conectar (los de entonces no se anuncian).
    bool sincronizada() const { return !_primeraSincronizacion; }

    // Los textos del distintivo de los otros editores: la etiqueta ("Otra ventana", "Editando también" o
    // el número y " más editando"), su consejo (una línea por editor) y el mensaje de un recién llegado.
    static QString etiqueta(const QList<EditorPresente>& otros);
    static QString consejo(const QList<EditorPresente>& otros);
    static QString mensajeLlegada(const EditorPresente& llegado);

    std::function<void(const EditorPresente&)> alLlegar;

    // Una sincronización del canal: la lista de presencias con su "clave".
    void alCambiar(const std::vector<nlohmann::ordered_json>& lista);

private:
    QString _usuario;
    QString _nombre;
    QString _clave;
    QDateTime _desde;
    QList<EditorPresente> _otros;
    bool _cerrada = false;
    bool _primeraSincronizacion = true;
    CanalPresenciaSupabase _canal;
};
