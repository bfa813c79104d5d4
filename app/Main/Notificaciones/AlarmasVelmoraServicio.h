#pragma once

#include "app_export.h"

#include "AlarmaVelmora.h"

#include "Plataforma/Resultado.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

class CanalRealtime;
class ClienteBackend;
class Temporizador;

// Un aviso de una regla: la regla activa y uno de sus equipos disparados.
struct APP_EXPORT AvisoAlarmaVelmora
{
    AlarmaVelmora alarma;
    EstadoAlarmaVelmora estado;
};

// Las reglas de alarma del producto que conciernen al usuario con sesión (instancia única): las carga con
// sus destinatarios, exclusiones y estados, sigue sus cambios en vivo por el canal "alarmas-velmora-<uid>"
// (una recarga 800 ms después del último cambio) y guarda, borra, pausa y deja de recibir reglas. Cada
// cambio de la lista o de `cargado` emite `reglasCambiadas`.
class APP_EXPORT AlarmasVelmoraServicio : public QObject
{
    Q_OBJECT
public:
    static constexpr int esperaRecargaMs = 800;

    static AlarmasVelmoraServicio& instancia();
    // Sin cliente: el de la aplicación en el momento de cada llamada.
    explicit AlarmasVelmoraServicio(ClienteBackend* cliente = nullptr, QObject* padre = nullptr);
    ~AlarmasVelmoraServicio() override;

    // Empieza a servir al usuario (nada si ya le sirve): para lo anterior, carga y se suscribe. Reanuda en
    // el bucle de eventos; tras cada espera comprueba que sigue vivo y con el mismo usuario.
    QCoro::Task<> iniciar(QString usuarioId);
    // Deja de escuchar y olvida el usuario, sus reglas y los nombres.
    QCoro::Task<> detener();
    // Vuelve a leer las reglas. Una carga que acaba tras `detener` o tras otra más nueva no cambia nada.
    QCoro::Task<> recargar();

    // Crea (sin id) o actualiza la regla con sus destinatarios y exclusiones en una sola operación del
    // backend; luego recarga. Devuelve el id de la regla o el texto del fallo.
    QCoro::Task<Resultado<qint64, QString>> guardar(nlohmann::ordered_json datos, QStringList destinatarios,
                                                    QStringList exclusiones, std::optional<qint64> id);
    QCoro::Task<Resultado<Nada, QString>> borrar(AlarmaVelmora alarma);
    QCoro::Task<Resultado<Nada, QString>> cambiarActiva(AlarmaVelmora alarma, bool activa);
    // El usuario con sesión deja de recibir esa regla (su exclusión).
    QCoro::Task<Resultado<Nada, QString>> dejarDeRecibir(AlarmaVelmora alarma);

    const QList<AlarmaVelmora>& alarmas() const { return _alarmas; }
    int numeroReglas() const { return static_cast<int>(_alarmas.size()); }
    const QHash<qint64, QString>& nombresInstalaciones() const { return _nombres; }
    bool cargado() const { return _cargado; }
    std::optional<QString> usuario() const { return _usuario; }
    // Los avisos de las reglas activas, del disparo más reciente al más viejo.
    QList<AvisoAlarmaVelmora> avisos() const;
    // Suscrito ahora al canal en vivo.
    bool escuchando() const;
    // Una recarga diferida espera su turno.
    bool recargaPendiente() const;

    // Disparadas primero (el disparo más reciente antes); las demás en el orden dado.
    static QList<AlarmaVelmora> ordenar(QList<AlarmaVelmora> alarmas);

signals:
    void reglasCambiadas();
    // Tras cada recarga terminada, bien o mal (no las descartadas).
    void recargada();

private:
    ClienteBackend* cliente() const;
    void _programarRecarga();
    void _escuchar();
    QCoro::Task<> _pararEscucha();
    std::optional<QString> usuarioConSesion() const;

    QPointer<ClienteBackend> _clienteFijo;
    QList<AlarmaVelmora> _alarmas;
    QHash<qint64, QString> _nombres;
    bool _cargado = false;
    std::optional<QString> _usuario;
    QPointer<CanalRealtime> _canal;
    Temporizador* _temporizador = nullptr;
    // Cambia con cada usuario empezado o detenido.
    quint64 _generacionUsuario = 0;
    // Cambia con cada recarga empezada: gana la última.
    quint64 _generacionCarga = 0;
};
