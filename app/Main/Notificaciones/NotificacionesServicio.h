#pragma once

#include "app_export.h"

#include "Aviso.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class CanalRealtime;
class ClienteBackend;
class NotificadorEscritorio;

// Los avisos sin leer del usuario con sesión (instancia única): los carga al empezar, recibe los nuevos
// en vivo por el canal "avisos-<uid>", enseña cada nuevo como notificación del escritorio, abre la
// instalación a la que apunta un aviso y los marca, borra y prueba. Tras perder el canal se suscribe de
// nuevo, con esperas que crecen, y vuelve a cargar una vez lo que no llegó mientras tanto.
class APP_EXPORT NotificacionesServicio : public QObject
{
    Q_OBJECT
public:
    using AbrirInstalacion = std::function<void(qint64 idEnlace)>;

    static NotificacionesServicio& instancia();
    // Sin cliente ni notificador: los de la aplicación (el cliente en el momento de cada llamada, el
    // notificador del bus de la sesión al empezar).
    explicit NotificacionesServicio(ClienteBackend* cliente = nullptr,
                                    NotificadorEscritorio* notificador = nullptr, QObject* padre = nullptr);
    ~NotificacionesServicio() override;

    // Pone o quita (vacío) la acción que abre la tarjeta de un enlace (`alAbrirEnlace`).
    void setAbrirInstalacion(AbrirInstalacion manejador);
    bool tieneManejador() const { return static_cast<bool>(_alAbrirEnlace); }

    // Empieza a servir al usuario (nada si ya le sirve): carga, escucha y prepara las notificaciones del
    // escritorio. Reanuda en el bucle de eventos; tras cada espera comprueba que sigue vivo y con el mismo
    // usuario.
    QCoro::Task<> iniciar(QString usuarioId);
    // Deja de escuchar y olvida el usuario y sus avisos.
    QCoro::Task<> detener();

    // Abre la instalación del enlace, o deja el id pendiente si aún no hay quien la abra.
    void abrir(std::optional<qint64> idEnlace);
    // Entrega una vez el id pendiente a `abrir`.
    void consumirPendiente();

    // Lo quita de la lista y lo da por leído en el backend. Falso si el backend no lo confirmó: entonces
    // vuelve a la lista.
    QCoro::Task<bool> marcarLeido(Aviso aviso);
    // Vacía la lista en el acto y da por leídos todos en una sola petición (ninguna si no hay).
    QCoro::Task<bool> marcarTodosLeidos();
    QCoro::Task<bool> borrar(Aviso aviso);
    // Pide al backend un aviso de prueba; devuelve la frase que se enseña.
    QCoro::Task<QString> enviarPrueba();

    bool enMarcha() const { return _enMarcha; }
    int noLeidos() const { return _noLeidos; }
    const QList<Aviso>& avisos() const { return _avisos; }
    std::optional<QString> usuario() const { return _usuarioActual; }
    std::optional<qint64> pendiente() const { return _enlacePendiente; }
    bool localesListos() const { return _localesListos; }
    // Suscrito ahora al canal en vivo.
    bool escuchando() const;

    // La frase de `enviarPrueba` para esas cuentas de dispositivos.
    static QString frasePrueba(qint64 dispositivos, qint64 enviados);
    // Abre la instalación que nombra la carga de una notificación ({"enlace_id": …}); lo demás se ignora.
    void _abrirDesdeCarga(const std::optional<QString>& carga);

signals:
    void enMarchaCambiado();
    void noLeidosCambiado();
    void avisosCambiado();
    // Tras cada carga terminada (también la que sigue a una nueva suscripción).
    void cargado();

private:
    ClienteBackend* cliente() const;
    void conectarNotificador();
    QCoro::Task<> _cargarAvisos();
    void _escucharEnVivo();
    QCoro::Task<> _pararEscucha();
    void _publicar(QList<Aviso> lista);
    QCoro::Task<> _pintar(DatosAviso datos);
    QCoro::Task<> _iniciarLocales();
    void alInsertar(const nlohmann::ordered_json& cambio);
    void alCambiarCanal(int estado, const QString& motivo);
    void reintentarCanal();
    // Devuelve a la lista los avisos cuyo cambio no confirmó el backend.
    void devolver(const QList<Aviso>& avisos);
    void setEnMarcha(bool enMarcha);

    QPointer<ClienteBackend> _clienteFijo;
    QPointer<NotificadorEscritorio> _notificador;
    QList<Aviso> _avisos;
    int _noLeidos = 0;
    bool _enMarcha = false;
    std::optional<QString> _usuarioActual;
    QPointer<CanalRealtime> _canal;
    bool _localesListos = false;
    AbrirInstalacion _alAbrirEnlace;
    std::optional<qint64> _enlacePendiente;
    // Cambia con cada usuario empezado o detenido: una espera de otro usuario no toca nada.
    quint64 _generacion = 0;
    // Ids llegados en vivo mientras corre una carga: la carga no los pierde.
    QSet<qint64> _vivosDuranteCarga;
    bool _cargando = false;
    bool _suscritoAlgunaVez = false;
    bool _perdido = false;
    int _reintentos = 0;
    bool _reintentoProgramado = false;
};
