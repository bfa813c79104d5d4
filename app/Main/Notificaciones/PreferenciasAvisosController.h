#pragma once

#include "app_export.h"

#include "PreferenciasAvisosRepositorio.h"
#include "PreferenciasNotificaciones.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class GuardadorDiferido;
class NotificacionesServicio;

// El estado de la pantalla de preferencias de avisos: el registro que se edita (ninguno hasta cargarlo), las
// gravedades que se ofrecen, los nombres de las instalaciones silenciadas, el estado del guardado y el de la
// prueba. Cada cambio se guarda una vez, `esperaGuardado` después del último, por un `GuardadorDiferido` que
// sobrevive al controlador: al irse este, lo pendiente se guarda en el acto y acaba en segundo plano.
//
// Las corrutinas reanudan en el bucle de eventos y, tras cada espera, solo tocan el estado si el controlador
// vive.
class APP_EXPORT PreferenciasAvisosController : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds esperaGuardado{500};

    enum class Guardado
    {
        nada,
        guardando,
        guardado,
        error,
    };

    // Sin repositorio ni servicio, los de la aplicación. El usuario es el de la sesión del cliente al
    // crearlo.
    explicit PreferenciasAvisosController(PreferenciasAvisosRepositorio* repositorio = nullptr,
                                          NotificacionesServicio* servicio = nullptr,
                                          QObject* padre = nullptr);
    ~PreferenciasAvisosController() override;

    // Las cinco gravedades con su etiqueta, de más a menos grave.
    static const QList<std::pair<QString, QString>>& severidades();

    const std::optional<QString>& usuarioId() const { return _usuarioId; }
    const std::optional<PreferenciasNotificaciones>& registro() const { return _registro; }
    const QList<std::pair<QString, QString>>& ofrecidas() const { return _ofrecidas; }
    QStringList codigosOfrecidos() const;
    // El nombre leído o "Instalación <id>".
    QString nombreDe(qint64 id) const;
    bool errorCarga() const { return _errorCarga; }
    Guardado guardado() const { return _guardado; }
    bool enviandoPrueba() const { return _enviandoPrueba; }
    const std::optional<QString>& resultadoPrueba() const { return _resultadoPrueba; }
    PreferenciasAvisosRepositorio* repositorio() const { return _repositorio; }

    QCoro::Task<> cargar();
    // Aplica el cambio al registro y programa el guardado (nada sin registro).
    void cambiar(const std::function<void(PreferenciasNotificaciones&)>& cambio);
    // Falso (y nada cambia ni se guarda) si quedaría ninguna gravedad elegida.
    bool alternarSeveridad(const QString& codigo);
    void silenciar(qint64 id, const QString& nombre);
    QCoro::Task<> probar();

signals:
    void cambiado();

private:
    QCoro::Task<> _cargarNombres();
    void alTerminarGuardado(bool bien, bool quedan);

    QPointer<PreferenciasAvisosRepositorio> _repositorio;
    QPointer<NotificacionesServicio> _servicio;
    QPointer<GuardadorDiferido> _guardador;
    std::optional<QString> _usuarioId;
    std::optional<PreferenciasNotificaciones> _registro;
    QList<std::pair<QString, QString>> _ofrecidas;
    QHash<qint64, QString> _nombres;
    bool _errorCarga = false;
    Guardado _guardado = Guardado::nada;
    bool _enviandoPrueba = false;
    std::optional<QString> _resultadoPrueba;
};
