#pragma once

#include "app_export.h"

#include "CanalesBus.h"
#include "TrabajadorBus.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

// Un trabajo del bus visto desde su dueño, en el hilo de la interfaz: el trabajador, el canal de respuestas
// que el dueño abre para él, el canal de órdenes del trabajador cuando llega, el vigilante (tiempo de espera
// + 3000 ms sin mensajes) y la gracia (tiempo de espera + 1500 ms) tras un "cancelar", en el reloj del
// proyecto. Cada trabajo de un dueño (el escaneo, la autodetección, un barrido...) es uno de estos.
class APP_EXPORT TrabajoBus : public QObject
{
    Q_OBJECT
public:
    // Qué es un mensaje del trabajo que no sea su canal de órdenes ni un aviso del trabajador.
    enum class Clase
    {
        progreso,
        conexionFallida,
        final
    };

    struct Descripcion
    {
        // Para las líneas de diagnóstico ("escaneo").
        QString nombre;
        std::function<Clase(const QVariant&)> clasificar;
        // El texto del error del vigilante, compuesto cuando salta.
        std::function<QString()> textoVigilante;
        // El error de conexión del trabajo.
        QString errorConexion;
    };

    static constexpr int margenVigilanteMs = 3000;
    static constexpr int margenGraciaMs = 1500;

    explicit TrabajoBus(Descripcion descripcion, QObject* padre = nullptr);
    ~TrabajoBus() override;

    bool enMarcha() const { return _enMarcha; }
    bool cancelacionPedida() const { return _cancelacionPedida; }
    bool tieneCanalComandos() const { return _comandos.valido(); }
    bool desechado() const { return _desechado; }
    int timeoutMs() const { return _timeoutMs; }
    // El tiempo de espera del trabajo + 1500 ms.
    int margenGracia() const { return _timeoutMs + margenGraciaMs; }

    // Arranca el trabajador con `entrada` y la petición que `construir` hace con el emisor del canal nuevo;
    // no hace nada (false) mientras el trabajo está en marcha.
    template <typename Peticion>
    bool iniciar(int timeoutMs, void (*entrada)(const Peticion&),
                 const std::function<Peticion(EmisorRespuesta)>& construir)
    {
        if (_enMarcha || _desechado)
            return false;
        prepararInicio(timeoutMs);
        _trabajador = TrabajadorBus::iniciar(entrada, construir(_canal->emisor()), _canal->emisor());
        arrancado();
        return true;
    }

    // La parada que pide el usuario.
    void detener();
    // Acaba el trabajo (con el error dado, o sin error); dos veces no hace daño.
    void finalizar(std::optional<QString> error = std::nullopt);
    // El dueño se va: al que ya tiene canal de órdenes se le pide "cancelar" y se le deja la gracia.
    void desechar();
    void reiniciarVigilante();
    // Una orden para el trabajador por su canal de órdenes; false si aún no llegó o ya se cerró.
    bool enviarOrden(const QVariant& orden) const { return _comandos.enviarOrden(orden); }

signals:
    // Llegó el canal de órdenes del trabajador (desde ahora se le puede pedir "cancelar").
    void ordenesRecibidas();
    // Un mensaje de avance o de resultado del trabajo.
    void progreso(const QVariant& mensaje);
    // El trabajo acabó: `error` vacío si acabó sin error; `mensajeFinal`, el que lo acabó si fue uno del
    // trabajo (su mensaje final o el de conexión fallida).
    void terminado(const QString& error, const QVariant& mensajeFinal);

private:
    void prepararInicio(int timeoutMs);
    void arrancado();
    void recibir(const QVariant& mensaje);
    void saltaVigilante();
    void enviarCancelar(std::optional<QString> errorAlVencer);
    void cancelarTemporizadores();
    void soltarTrabajador();
    void log(const QString& texto) const;

    Descripcion _descripcion;
    bool _enMarcha = false;
    bool _cancelacionPedida = false;
    bool _desechado = false;
    int _timeoutMs = 300;
    QPointer<TrabajadorBus> _trabajador;
    QPointer<CanalRespuesta> _canal;
    QMetaObject::Connection _suscripcion;
    EmisorComandos _comandos;
    quint64 _vigilante = 0;
    quint64 _gracia = 0;
    quint64 _cierreDesecho = 0;
};
