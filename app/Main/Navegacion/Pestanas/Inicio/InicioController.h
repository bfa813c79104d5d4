#pragma once

#include "app_export.h"

#include "InicioRepositorio.h"

#include "Dravium/Alarma.h"
#include "Dravium/PoliticaAlarmas.h"
#include "Dravium/SeveridadAlarma.h"
#include "Main/Compartido/Tarjeta.h"

#include "Plataforma/Mapa/Mercator.h"
#include "Plataforma/Toolkit/CargaEscalonada.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <memory>
#include <optional>

// Estado de la pestaña de inicio y de su mapa: el usuario (nombre, rol, token del cloud, política y
// permisos de alarmas), las instalaciones con posición y si están activas, la carga escalonada de las
// alarmas de cada chincheta (con las cachés por usuario de la ejecución), la chincheta abierta, la
// agrupación, el reparto bienvenida/logos y la variante de la caja de logos. Un único aviso de cambio.
class APP_EXPORT InicioController : public QObject
{
    Q_OBJECT
public:
    using Carga = CargaEscalonada<Tarjeta, QList<Alarma>>;

    static constexpr double fraccionInicial = 0.6;

    explicit InicioController(std::optional<QStringList> instalacionesVisiblesIds, QObject* padre = nullptr);
    ~InicioController() override;

    // Las cachés, las preferencias, las lecturas y la variante; no espera a nada.
    void iniciar();
    // Reanuda cuando las dos lecturas han acabado y ha empezado la carga de chinchetas.
    QCoro::Task<> cargarTodo();

    bool cargando() const { return _cargando; }
    const QString& nombre() const { return _nombre; }
    bool esAdmin() const { return _esAdmin; }
    const std::optional<QString>& tokenCloud() const { return _tokenCloud; }
    const PoliticaAlarmas& politicaAlarmas() const { return _politicaAlarmas; }
    const QList<Tarjeta>& instalaciones() const { return _instalaciones; }
    const std::optional<LimitesGeo>& limitesMapa() const { return _limitesMapa; }
    bool instalacionesCargadas() const { return _instalacionesCargadas; }
    const QString& varianteCarrusel() const { return _varianteCarrusel; }
    bool clusteringActivo() const { return _clusteringActivo; }
    double fraccionBienvenida() const { return _fraccionBienvenida; }
    bool pinesTerminados() const { return _pinesTerminados; }

    // Chinchetas reveladas, con su desenlace.
    const QHash<qint64, EstadoCarga>& estadoPines() const { return _estadoPines; }
    // Las reveladas en el orden de las instalaciones; la abierta, la última.
    QList<Tarjeta> pinesADibujar() const;
    // El id del dispositivo cuyas alarmas se leen para la instalación, o ninguno.
    std::optional<QString> uuidConAlarmas(const Tarjeta& instalacion) const;
    // Alarmas en curso y no silenciadas de su dispositivo; 0 si no se leen.
    int alarmasDe(const Tarjeta& instalacion) const;
    bool sinRespuesta(qint64 idInstalacion) const;

    std::optional<qint64> pinAbierto() const { return _pinAbierto; }
    void setPinAbierto(std::optional<qint64> id);

    // Chinchetas ya aparecidas para el usuario de las cachés (su animación de entrada no se repite).
    static QSet<qint64>& pinesYaAparecidos();
    // Vacía las cachés si son de otro usuario que `usuario`; verdadero si las vació.
    static bool cacheDeOtroUsuario(const std::optional<QString>& usuario);

    // Agrupación: cambia y se guarda en "preferencias_mapa".
    void alternarClustering();
    // Silencia o deja de silenciar: los recuentos cambian en el acto, sin volver a leer alarmas.
    QCoro::Task<> alternarSeveridadSilenciada(SeveridadAlarma severidad);

    void setFraccionBienvenida(double fraccion);
    void guardarFraccionBienvenida(double fraccion);
    // 0..1; fuera del modo estrecho, por debajo de 0.2 es 0 y si no, 0.4..1.
    static double limitarFraccionBienvenida(double fraccion, bool modoAngosto = false);

    // El enlace de una chincheta para su globo (lo lee el repositorio).
    QCoro::Task<Resultado<std::optional<nlohmann::ordered_json>, QString>> enlaceDe(qint64 idInstalacion);

    static QString caja();

signals:
    void cambiado();
    void pinRevelado(qint64 idInstalacion);
    void pinAbiertoCambiado();

private:
    struct ContextoPines;

    QCoro::Task<> cargarDatosUsuario();
    QCoro::Task<> cargarInstalaciones();
    QCoro::Task<> cargarPreferenciaSeveridades();
    QCoro::Task<> cargarVariante();
    QCoro::Task<> cargarPines();
    void cargarPreferencias();
    std::unique_ptr<Carga> crearCarga(std::shared_ptr<ContextoPines> contexto);
    void revelar(const Tarjeta& instalacion, EstadoCarga estado, std::optional<QList<Alarma>> alarmas);
    static QCoro::Task<Resultado<QList<Alarma>, QString>>
    cargarAlarmas(std::shared_ptr<ContextoPines> contexto, QString uuid);

    std::optional<QStringList> _instalacionesVisiblesIds;
    InicioRepositorio* _repositorio;
    QString _nombre;
    bool _cargando = true;
    bool _esAdmin = false;
    std::optional<QString> _tokenCloud;
    PoliticaAlarmas _politicaAlarmas;
    QHash<QString, bool> _verAlarmas;
    QHash<QString, bool> _instalacionActiva;
    QList<Tarjeta> _instalaciones;
    std::optional<LimitesGeo> _limitesMapa;
    bool _instalacionesCargadas = false;
    std::unique_ptr<Carga> _cargaPines;
    bool _pinesTerminados = false;
    quint64 _generacionPines = 0;
    QString _varianteCarrusel = QStringLiteral("clasico");
    double _fraccionBienvenida = fraccionInicial;
    QHash<qint64, EstadoCarga> _estadoPines;
    QHash<QString, QList<Alarma>> _alarmasPorUuid;
    std::optional<qint64> _pinAbierto;
    bool _clusteringActivo = false;
};
