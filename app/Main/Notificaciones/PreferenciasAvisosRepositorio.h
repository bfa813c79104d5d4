#pragma once

#include "app_export.h"

#include "PreferenciasNotificaciones.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <optional>

class ClienteBackend;

// Una instalación que el selector ofrece para silenciar.
struct APP_EXPORT InstalacionSilenciable
{
    qint64 id = 0;
    QString nombre;
    bool operator==(const InstalacionSilenciable&) const = default;
};

// Lo que la pantalla de preferencias lee al abrirse: la fila del usuario (o ninguna) y las gravedades que
// puede recibir (ninguna: todas).
struct APP_EXPORT CargaPreferencias
{
    std::optional<nlohmann::ordered_json> fila;
    std::optional<QSet<QString>> permitidas;
};

// Lo que el selector de instalaciones lee para saber qué ofrecer.
struct APP_EXPORT LecturaSilenciables
{
    // `id` y `nombre` de las activas con identificador del cloud, por nombre descendente.
    QList<InstalacionSilenciable> instalaciones;
    bool administrador = false;
    // `instalaciones_visibles_ids` como textos, o ninguno si es nula.
    std::optional<QSet<QString>> visibles;
    // Ids (como texto) de las instalaciones con `ver_alarmas`.
    QSet<QString> conAlarmas;
};

// Las peticiones al backend de la pantalla de preferencias de avisos y de su selector de instalaciones, con
// el cliente del usuario con sesión. Cada una reanuda en el bucle de eventos y solo sigue si el repositorio
// vive.
class APP_EXPORT PreferenciasAvisosRepositorio : public QObject
{
    Q_OBJECT
public:
    // Sin cliente, el de la aplicación en el momento de cada llamada.
    explicit PreferenciasAvisosRepositorio(ClienteBackend* cliente = nullptr, QObject* padre = nullptr);

    ClienteBackend* cliente() const;
    // El id del usuario con sesión del cliente, o ninguno.
    std::optional<QString> usuarioActual() const;

    // La fila de preferencias y `rol` y `alarmas_severidades` del usuario, pedidas a la vez.
    QCoro::Task<ResultadoBackend<CargaPreferencias>> cargar(QString usuarioId);
    // id → `nombre` (vacío si es nulo) de esas instalaciones.
    QCoro::Task<ResultadoBackend<QHash<qint64, QString>>> nombres(QList<qint64> ids);
    // Las tres lecturas del selector, a la vez.
    QCoro::Task<ResultadoBackend<LecturaSilenciables>> silenciables(QString usuarioId);

    // Las gravedades permitidas de `rol` y `alarmas_severidades` (ninguna: todas).
    static std::optional<QSet<QString>> permitidasDe(const nlohmann::ordered_json& usuario);
    // Las que el selector ofrece, en el orden leído: sin las ya silenciadas; para un administrador todas, y
    // si no, las de alarmas que además estén entre las visibles cuando hay lista de visibles.
    static QList<InstalacionSilenciable> ofrecidas(const LecturaSilenciables& lectura,
                                                   const QList<qint64>& silenciadas);
    // La búsqueda del selector: sin blancos a los lados y en minúsculas, vacía o contenida en el nombre.
    static bool coincide(const QString& nombre, const QString& busqueda);

private:
    QPointer<ClienteBackend> _cliente;
};
