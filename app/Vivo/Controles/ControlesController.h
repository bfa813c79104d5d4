#pragma once

#include "app_export.h"

#include "ConfirmacionEscritura.h"

#include "Diagrama/Documento/ControlAjeno.h"
#include "Dravium/CategoriaParametro.h"
#include "Dravium/ControlDravium.h"
#include "Dravium/ControladorCloud.h"
#include "Dravium/HistoricoLocalRepositorio.h"
#include "Dravium/ParametroControl.h"
#include "Dravium/PuntoGrafica.h"
#include "Dravium/ResultadoDravium.h"
#include "Main/Compartido/ClaveParametro.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class ActividadRepositorio;
class AlmacenCajas;
class ClienteBackend;
class ControlesDravium;
class ControlesVisiblesRepositorio;
class FuenteControlesVisibles;
class InvocadorFunciones;
class QThread;
class SondeoControles;
class Temporizador;
struct SalidaSondeo;

APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(registroControlesController)
APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(registroControles)

    // Estado vivo de los equipos de una instalación: qué equipos y parámetros se muestran, sus valores,
    // cuáles se grafican y la carga; los mantiene frescos con un sondeo cada 20 s (contados desde el fin
    // de una pasada) y relecturas cada 10 s de los equipos que aún no tienen valores (6 como mucho).
    // Escribe consignas y comandos y sigue cada escritura aceptada leyendo el equipo cada 10 s hasta
    // 180 s; al confirmarla anota una fila de actividad. Cada secuencia toma la generación al empezar y
    // tras cada espera solo sigue si el controlador vive y la generación no ha cambiado; la excepción es
    // la confirmación, que sigue hasta el final (y anota) aunque la vista se haya ido. Avisa con
    // `cambiado()` solo cuando algo que una vista muestra ha cambiado.
    class APP_EXPORT ControlesController : public ControladorCloud
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds periodoSondeo{20000};
    static constexpr std::chrono::milliseconds periodoReintento{10000};
    static constexpr int maxReintentos = 6;
    static constexpr std::chrono::milliseconds periodoConfirmacion{10000};
    static constexpr std::chrono::milliseconds limiteConfirmacion{180000};
    static constexpr std::chrono::milliseconds borradoConfirmada{5000};
    // Dos valores son el mismo si ambos existen y difieren menos que esto.
    static constexpr double tolerancia = 0.001;

    // De dónde lee y escribe el controlador; lo que falta se toma del cliente único del backend.
    struct Dependencias
    {
        // Lo visible y lo graficado (no pasa a ser del controlador); sin él, la tabla del backend.
        FuenteControlesVisibles* repositorio = nullptr;
        ClienteBackend* backend = nullptr;
        // Funciones del backend (histórico); sin ellas, el cliente del backend.
        InvocadorFunciones* funciones = nullptr;
        // Cajas del histórico local; sin ellas, las de la aplicación.
        AlmacenCajas* almacen = nullptr;
    };

    // `funciones` debe vivir más que el controlador.
    explicit ControlesController(InvocadorFunciones* funciones = nullptr, QObject* padre = nullptr);
    explicit ControlesController(Dependencias dependencias, QObject* padre = nullptr);
    ~ControlesController() override;

    // Equipos del diagrama que están en el dispositivo de otra instalación; se fija antes de `abrir` y
    // el controlador nunca lo vacía.
    QHash<QString, ControlAjeno> controlesAjenos;
    // Equipos cuyos parámetros de estas categorías necesitan los elementos de ajustes del diagrama,
    // visibles o no; el controlador nunca lo vacía.
    QHash<QString, QSet<CategoriaParametro::Valor>> equiposDeAjustes;

    // Reinicia, guarda ambos ids, avisa y carga (acaba con la carga).
    QCoro::Task<> abrir(std::optional<QString> cloudDraviumUuid, std::optional<qint64> instalacionId);
    void cerrar();
    // Carga lo visible y sus valores; mientras otra carga corre no hace nada.
    QCoro::Task<> refrescar();

    bool sondeoActivo() const { return _sondeoActivo; }
    // Encendido con una carga buena y equipos, sondea en el acto; apagado, no habrá más pasadas.
    void setSondeoActivo(bool activo);

    const std::optional<QString>& cloudDraviumUuid() const { return _cloudDraviumUuid; }
    const std::optional<qint64>& instalacionId() const { return _instalacionId; }
    // Equipos cargados con al menos un parámetro, en el orden del cloud.
    const QList<ControlDravium>& controles() const { return _controles; }
    // Parámetros cargados de cada equipo, en el orden del cloud.
    const QHash<QString, QList<ParametroControl>>& parametros() const { return _parametros; }
    const QSet<ClaveParametro>& graficados() const { return _graficados; }
    bool cargando() const { return _cargando; }
    bool cargado() const { return _cargado; }
    const std::optional<ErrorDravium>& error() const { return _error; }
    bool sinConfigurar() const { return _cargado && !_error && _controles.isEmpty(); }

    // Punteros válidos hasta el siguiente aviso; nullptr si no está cargado.
    const ControlDravium* control(const QString& controlUuid) const;
    const ParametroControl* parametro(const QString& controlUuid, qint64 parametroId) const;
    QList<ParametroControl> deCategoria(const QString& controlUuid, CategoriaParametro categoria) const;
    QList<ParametroControl> consignasDe(const QString& controlUuid) const;
    QList<ParametroControl> comandosDe(const QString& controlUuid) const;
    bool hayDeCategoria(CategoriaParametro categoria) const;
    bool hayConsignas() const;
    bool hayComandos() const;
    // La instalación del equipo ajeno si lo es (puede no tenerla); si no, la abierta.
    std::optional<qint64> instalacionDe(const QString& controlUuid) const;
    bool esGrafica(const QString& controlUuid, qint64 parametroId) const;

    // Histórico de un parámetro por la función "historico-graficas" (25 s); sin id del cloud para el
    // equipo, `sinIdInstalacion` sin preguntar. Nunca lanza.
    QCoro::Task<ResultadoDravium<QList<PuntoGrafica>>>
    historico(QString controlUuid, QDateTime inicio, QDateTime fin, qint64 parametroId,
              std::optional<qint64> intervaloSegundos = std::nullopt);

    // Escribe una consigna o un valor de configuración. `parametro` es el que muestra quien llama (su
    // valor cuenta como el de antes). El resultado es la respuesta a la orden; la confirmación se ve
    // después en `confirmacionDe`.
    QCoro::Task<ResultadoDravium<bool>> aplicarConsigna(ParametroControl parametro, ControlDravium control,
                                                        double valor);
    // Dispara un comando (manda su propio valor de comando).
    QCoro::Task<ResultadoDravium<bool>> ejecutarComando(ParametroControl parametro, ControlDravium control);
    // Hay una orden de ese parámetro enviada y sin respuesta.
    bool escribiendo(const QString& controlUuid, qint64 parametroId) const;
    // La confirmación actual del parámetro, o nullptr.
    std::shared_ptr<const ConfirmacionEscritura> confirmacionDe(const QString& controlUuid,
                                                                qint64 parametroId) const;
    void descartarConfirmacion(const QString& controlUuid, qint64 parametroId);

    void dispose() override;

private:
    // Lo que prueba cada lectura de seguimiento.
    struct PruebaConfirmacion
    {
        // Consigna: el equipo muestra este valor.
        std::optional<double> valor;
        // Comando: un último cambio posterior a `base`; sin base, la primera lectura la fija.
        bool porCambio = false;
        std::optional<QDateTime> base;

        bool cumple(const ParametroControl& leido);
    };
    // Fila de actividad que se anota al confirmar.
    struct AccionActividad
    {
        bool comando = false;
        std::optional<double> valorAnterior;
        double valorNuevo = 0;
        ParametroControl parametro;
        ControlDravium control;
        qint64 instalacionId = 0;
    };
    using LecturaParametros = ResultadoDravium<QList<ParametroControl>>;

    void _reiniciar();
    void _terminar(int g, std::optional<ErrorDravium> error);
    QCoro::Task<ResultadoDravium<QList<ControlDravium>>> _equiposDe(QList<QString> uuids);
    bool _visible(const QSet<ClaveParametro>& visibles, const QString& controlUuid,
                  const ParametroControl& parametro) const;
    ParametroControl _fusionar(const QString& controlUuid, const ParametroControl& parametro,
                               const LecturaParametros* estado) const;
    std::optional<QString> _nubeDe(const QString& controlUuid) const;
    qint64 _instalacionGrafica(const QString& controlUuid, qint64 porDefecto) const;
    QCoro::Task<> _registrarPuntosGrafica(int g, qint64 instalacionId,
                                          std::optional<QString> soloControl = {});
    void _programarReintentoEstado(int g, int intento = 1);
    QCoro::Task<> _reintentarEstado(int g, int intento, QList<QString> uuids);
    QCoro::Task<> _recargarParametros(QString controlUuid, int g);
    bool _sinValor(const ParametroControl& parametro) const;
    void _programarSondeo(int g);
    void _sondear(int g);
    QCoro::Task<> _aplicarSondeo(std::shared_ptr<SalidaSondeo> salida);
    QHash<ClaveParametro, double> _fijados() const;
    void _pararSondeo();
    void _fijarValorLocal(const QString& controlUuid, qint64 parametroId, double valor);
    QCoro::Task<ResultadoDravium<bool>> _escribir(ParametroControl parametro, ControlDravium control,
                                                  std::optional<double> valorAplicado,
                                                  PruebaConfirmacion prueba,
                                                  std::optional<double> valorAntes);
    // Sigue la escritura con su propio cliente; no depende de que el controlador siga vivo.
    static QCoro::Task<> _confirmarYRegistrar(QPointer<ControlesController> controlador,
                                              DraviumCliente* cliente, PruebaConfirmacion prueba,
                                              QString nube, QString controlUuid, int g,
                                              ParametroControl parametro,
                                              std::optional<AccionActividad> accion,
                                              QPointer<ClienteBackend> backend,
                                              std::shared_ptr<const ConfirmacionEscritura> registro);
    void _resolverConfirmacion(int g, const std::shared_ptr<const ConfirmacionEscritura>& registro,
                               const ClaveParametro& clave, FaseConfirmacion fase,
                               const std::optional<ParametroControl>& leido);
    static bool _mismoValor(std::optional<double> a, std::optional<double> b);
    void _soltarTemporizador(Temporizador*& temporizador);

    QPointer<ClienteBackend> _backend;
    InvocadorFunciones* _funciones = nullptr;
    FuenteControlesVisibles* _repositorio = nullptr;
    std::unique_ptr<ControlesVisiblesRepositorio> _repositorioPropio;
    HistoricoLocalRepositorio _historicoLocal;
    ActividadRepositorio* _actividad = nullptr;

    std::optional<QString> _cloudDraviumUuid;
    std::optional<qint64> _instalacionId;
    QList<ControlDravium> _controles;
    QHash<QString, QList<ParametroControl>> _parametros;
    QSet<ClaveParametro> _graficados;
    bool _cargando = false;
    bool _cargado = false;
    std::optional<ErrorDravium> _error;
    bool _sondeoActivo = false;
    bool _sondeando = false;
    Temporizador* _temporizadorSondeo = nullptr;
    Temporizador* _temporizadorReintento = nullptr;
    // Las pasadas de sondeo corren en su hilo, creado con la primera.
    QThread* _hiloSondeo = nullptr;
    SondeoControles* _sondeo = nullptr;
    // Sube con cada cambio de equipos, parámetros o graficados que no sea de una pasada: una pasada
    // empezada con la misma versión funde sobre lo que hay y se aplica de una vez.
    quint64 _version = 0;
    quint64 _versionSondeo = 0;

    QSet<ClaveParametro> _enVuelo;
    QHash<ClaveParametro, std::shared_ptr<const ConfirmacionEscritura>> _confirmaciones;
    QHash<ClaveParametro, Temporizador*> _temporizadoresConfirmacion;
};
