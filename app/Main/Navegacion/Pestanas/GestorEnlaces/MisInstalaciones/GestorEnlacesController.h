#pragma once

#include "app_export.h"

#include "Dravium/Alarma.h"
#include "Dravium/ControladorCloud.h"
#include "Dravium/PoliticaAlarmas.h"
#include "Dravium/PoliticaGraficas.h"
#include "FiltroEnlaces.h"
#include "OrdenTarjetas.h"
#include "RegistrosGestor.h"
#include "Vivo/Visor/PlanificacionEnlace.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRgb>
#include <QSet>
#include <QUrl>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class ActividadController;
class AlarmasController;
class ClienteBackend;
class ControlesController;
class DraviumCliente;
class DiagramaEnlaceController;
class GestorEnlacesRepositorio;
class Temporizador;

// Estado de la pestaña "Mis Instalaciones": lo carga todo en una secuencia (fila del usuario, grupos y
// fijados a la vez, enlaces, permisos), lee las alarmas activas y los valores de portada, navega entre
// la raíz, un grupo y una tarjeta abierta, y guarda orden, fijados y tamaño con escrituras optimistas
// que se deshacen si fallan (una a la vez por tarjeta, y una a la vez para el orden). Cada secuencia
// comprueba tras cada espera que el estado vive. Avisa con `cambiado()`; los mensajes para el usuario
// salen por `mensaje`.
class APP_EXPORT GestorEnlacesController : public QObject
{
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    using Permisos = RegistrosGestor::PermisosInstalacion;

    static constexpr std::chrono::milliseconds periodoPortada{60000};
    static constexpr std::chrono::milliseconds cierreTarjeta{600000};

    struct Dependencias
    {
        // Sin él, el cliente único del backend.
        ClienteBackend* backend = nullptr;
        // Clientes del cloud de las lecturas de alarmas y de portada; sin ella, la de por defecto.
        ControladorCloud::FabricaCliente fabricaCloud;
        // Sin cargar las severidades silenciadas (pruebas).
        bool sinSilenciadas = false;
    };

    struct Mensaje
    {
        QString texto;
        QString icono;
        QRgb fondo;
    };

    GestorEnlacesController(QString usuarioId, bool esAdmin, std::optional<qint64> enlaceAAbrir,
                            std::function<void()> alConsumido, Dependencias dependencias,
                            QObject* padre = nullptr);
    ~GestorEnlacesController() override;

    // Nuevo enlace a abrir: si viene y es otro que el anterior, queda pendiente y se intenta ya.
    void actualizar(std::optional<qint64> enlaceAAbrir, std::function<void()> alConsumido);

    // ── Carga y navegación ──
    QCoro::Task<> cargarLinks();
    QCoro::Task<> recargarGrupos();
    QCoro::Task<> cargarAlarmasActivas(std::optional<QString> token, QList<Json> enlaces,
                                       PoliticaAlarmas politica);
    QCoro::Task<> cargarValoresPortada();
    void intentarAbrirEnlacePendiente();
    bool puede(const QString& permiso, const QString& instalacion) const;
    QList<Json> enlacesSueltos() const;
    bool grupoUnicoForzado() const;
    void abrirGrupo(const Json& grupo);
    void cerrarGrupo();
    // El atajo de volver a la raíz: cierra la tarjeta y el grupo (si no es el único forzado).
    void volverRaiz();
    void setOverlay(bool mostrado);

    // ── Tarjeta abierta ──
    void seleccionarCard(int posicion);
    void cerrarCard();
    void setTabDetalle(const QString& tab);
    // Pestañas que ofrece la tarjeta abierta: (id, título).
    QList<std::pair<QString, QString>> tabsOfrecidas() const;
    void setCargandoPagina(bool cargando);
    void fallarPagina();
    void paginaLista();
    DiagramaEnlaceController* controladorDiagrama(qint64 enlaceId);
    std::pair<std::optional<QString>, bool> accesoAlarmas(const QString& instalacion) const;
    // La dirección de una página de enlace si es http(s) con host; nada si no (file:, javascript:…).
    static std::optional<QUrl> urlSegura(const QString& texto);
    const Json* enlaceAbierto() const;

    // ── Orden, fijados y tamaño ──
    QString contextoOrden() const;
    std::optional<QDateTime> fechaFijado(const QString& clave) const;
    QStringList ordenarClaves(const QString& contexto, const QStringList& claves) const;
    QStringList clavesCompletas(const QString& contexto) const;
    void reordenarTarjetas(const QString& contexto, const QStringList& mostradas);
    void restablecerOrden();
    QCoro::Task<> guardarOrdenTarjetas(std::function<void()> alFallar);
    QCoro::Task<> alternarFijado(bool esGrupo, qint64 id);
    QCoro::Task<> cambiarTamano(TamanoTarjeta tamano);

    // Números de portada de un enlace por clave de valor (vacío si el usuario no puede verlos).
    QHash<QString, double> lecturasDe(const Json& enlace) const;

    // ── Búsqueda y filtro de ubicación ──
    const QString& busqueda() const { return _busqueda; }
    void setBusqueda(const QString& busqueda);
    const FiltroUbicacion& filtroUbicacion() const { return _filtro.ubicacion(); }
    bool hayFiltroUbicacion() const { return _filtro.ubicacion().activo(); }
    void aplicarFiltroUbicacion(FiltroUbicacion filtro);
    // Los enlaces que pasan la ubicación y la búsqueda, en su orden.
    QList<Json> filtrarEnlaces(const QList<Json>& enlaces) const;
    QList<Json> gruposFiltrados() const;
    QList<Json> enlacesSueltosFiltrados() const;
    int enlacesCoincidentes() const;
    bool enlacePasaFiltroUbicacion(const Json& enlace) const;

    // ── Lectura ──
    ClienteBackend* backend() const { return _dependencias.backend; }
    // Lee la ficha de la instalación de un enlace con el repositorio del gestor, mientras viva.
    LectorInstalacion lectorInstalacion() const;
    // La instalación de ese id, para abrir su ficha.
    QCoro::Task<ResultadoBackend<Tarjeta>> cargarInstalacion(qint64 id);
    const QString& usuarioId() const { return _usuarioId; }
    bool esAdmin() const { return _esAdmin; }
    const QList<Json>& enlaces() const { return _enlaces; }
    bool cargando() const { return _cargando; }
    const QList<Json>& grupos() const { return _grupos; }
    const QSet<qint64>& idsEnlacesEnGrupos() const { return _idsEnlacesEnGrupos; }
    const std::optional<Json>& grupoAbierto() const { return _grupoAbierto; }
    bool overlay() const { return _overlay; }
    const QHash<qint64, QDateTime>& fijadosEnlaces() const { return _fijadosEnlaces; }
    const QHash<qint64, QDateTime>& fijadosGrupos() const { return _fijadosGrupos; }
    const OrdenesTarjetas& ordenTarjetas() const { return _ordenTarjetas; }
    TamanoTarjeta tamanoTarjeta() const { return _tamanoTarjeta; }
    bool verConexion() const { return _verConexion; }
    bool cargandoConexion() const { return _cargandoConexion; }
    const QSet<QString>& instalacionesRespondidas() const { return _instalacionesRespondidas; }
    const QSet<QString>& instalacionesDesconectadas() const { return _instalacionesDesconectadas; }
    const std::optional<qint64>& enlacePendienteId() const { return _enlacePendienteId; }
    const std::optional<int>& indiceSeleccionado() const { return _indiceSeleccionado; }
    bool detalleListo() const { return _detalleListo; }
    bool cargandoPagina() const { return _cargandoPagina; }
    bool errorPagina() const { return _errorPagina; }
    const QHash<QString, Permisos>& permisos() const { return _permisos; }
    const QString& tabDetalle() const { return _tabDetalle; }
    const std::optional<QString>& tokenCloud() const { return _tokenCloud; }
    const PoliticaGraficas& politicaGraficas() const { return _politicaGraficas; }
    const QHash<QString, QList<Alarma>>& alarmasPorInstalacion() const { return _alarmasPorInstalacion; }
    const QHash<QString, double>& valoresPortada() const { return _valoresPortada; }
    int generacionValores() const { return _generacionValores; }
    AlarmasController* alarmasController() const { return _alarmasController; }
    ControlesController* controlesController() const { return _controlesController; }
    ActividadController* actividadController() const { return _actividadController; }
    Temporizador* temporizadorCierre() const { return _temporizadorCierre; }
    Temporizador* temporizadorPortada() const { return _temporizadorPortada; }

signals:
    void cambiado();
    void mensaje(const GestorEnlacesController::Mensaje& mensaje);
    // Una escritura de una cola ha acabado (uso interno de las colas).
    void turnoLibre();

private:
    void _avisar(const QString& texto, const QString& icono, QRgb fondo);
    void avisarRechazoPortada(const QSet<QString>& rechazados);
    DraviumCliente* _clienteCloud(std::optional<QString> token) const;
    void _olvidarAlarmasYConexion();
    // Espera su turno en la cola `clave`; falso si el estado se fue mientras esperaba.
    QCoro::Task<bool> _esperarTurno(QString clave);
    void _soltarTurno(const QString& clave);
    QCoro::Task<> _escribirFijado(bool esGrupo, qint64 id, bool fijar);

    QString _usuarioId;
    bool _esAdmin;
    std::function<void()> _alConsumido;
    std::optional<qint64> _enlaceAAbrir;
    Dependencias _dependencias;
    GestorEnlacesRepositorio* _repo;

    QPointer<DiagramaEnlaceController> _controladorVistaDiagrama;
    std::optional<qint64> _enlaceIdControlador;
    QList<Json> _enlaces;
    bool _cargando = true;
    QList<Json> _grupos;
    QSet<qint64> _idsEnlacesEnGrupos;
    std::optional<Json> _grupoAbierto;
    bool _overlay = false;
    QHash<qint64, QDateTime> _fijadosEnlaces;
    QHash<qint64, QDateTime> _fijadosGrupos;
    OrdenesTarjetas _ordenTarjetas;
    TamanoTarjeta _tamanoTarjeta = TamanoTarjeta::grande;
    bool _verConexion = false;
    bool _cargandoConexion = false;
    QSet<QString> _instalacionesRespondidas;
    QSet<QString> _instalacionesDesconectadas;
    std::optional<qint64> _enlacePendienteId;
    std::optional<int> _indiceSeleccionado;
    bool _detalleListo = false;
    bool _cargandoPagina = true;
    bool _errorPagina = false;
    Temporizador* _temporizadorCierre = nullptr;
    QHash<QString, Permisos> _permisos;
    QString _tabDetalle;
    std::optional<QString> _tokenCloud;
    PoliticaGraficas _politicaGraficas;
    QHash<QString, QList<Alarma>> _alarmasPorInstalacion;
    int _generacionAlarmas = 0;
    QHash<QString, double> _valoresPortada;
    int _generacionValores = 0;
    // Dispositivos cuyo rechazo de los valores de portada ya se dijo en esta pantalla.
    QSet<QString> _rechazadosAvisados;
    Temporizador* _temporizadorPortada = nullptr;
    AlarmasController* _alarmasController = nullptr;
    ActividadController* _actividadController = nullptr;
    ControlesController* _controlesController = nullptr;

    QString _busqueda;
    FiltroEnlaces _filtro;

    QHash<QString, quint64> _turnoSiguiente;
    QHash<QString, quint64> _turnoAtendido;
};
