#pragma once

#include "app_export.h"

#include "ColaEscrituras.h"

#include "Diagrama/Almacen/DiagramaRepositorio.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ClienteBackend;

// Lo que la sesión pregunta y avisa al usuario: la pantalla del editor da sus diálogos y mensajes. Una
// pregunta cerrada sin respuesta es cancelar.
struct PreguntasSesionEdicion
{
    // "Alguien ha publicado mientras editabas": verdadero para publicar igualmente.
    std::function<QCoro::Task<bool>(PublicacionAjena)> confirmarPisarPublicacion;
    // La nota de la publicación (recortada, quizá vacía) o nada si se canceló.
    std::function<QCoro::Task<std::optional<QString>>()> pedirNotaPublicacion;
    // "Cambios sin publicar" (con borradores): "salir", "publicar" o nada.
    std::function<QCoro::Task<std::optional<QString>>()> preguntarSalir;
    // "Cambios sin guardar" (sin borradores): "cancelar", "descartar" o "guardar".
    std::function<QCoro::Task<std::optional<QString>>()> preguntarSalirSinBorradores;
    // "¿Descartar el borrador?".
    std::function<QCoro::Task<bool>()> confirmarDescartar;
    // El historial con la lista pedida por la sesión; el documento que restaurar o nada.
    std::function<QCoro::Task<std::optional<Diagrama>>(QCoro::Task<ResultadoBackend<QList<VersionDiagrama>>>)>
        elegirVersion;
    std::function<void(QString)> avisarError;
    // Un aviso de que algo salió bien ("Diagrama publicado", "Versión restaurada…").
    std::function<void(QString)> avisarExito;
    // Cierra la página con ese valor (si hubo publicación).
    std::function<void(bool)> cerrar;
};

// La sesión de edición del diagrama de un enlace: la carga (el borrador antes que lo publicado), el
// controlador por el que pasa toda edición, el catálogo de equipos de la instalación, el borrador que se
// guarda solo 2 s después del último cambio, la publicación con nota y con la pregunta de si otro publicó
// entretanto, restaurar una versión, descartar el borrador y salir. Todas las escrituras pasan por una
// cola: van de una en una y una publicación descarta los borradores que esperan. No es un widget: la
// pantalla del editor la muestra y le da sus preguntas.
class APP_EXPORT SesionEdicionDiagrama : public QObject
{
    Q_OBJECT
public:
    enum class EstadoBorrador
    {
        alDia,
        pendiente,
        guardando,
        guardado,
        error,
    };

    static constexpr std::chrono::milliseconds esperaBorrador{2000};
    // Con cambios seguidos, el borrador se escribe como muy tarde a este tiempo del primero sin guardar: una
    // caída de la aplicación pierde, como mucho, lo de estos últimos segundos (y la escritura en curso).
    static constexpr std::chrono::milliseconds esperaMaximaBorrador{10000};
    static constexpr int versionFormato = 1;

    SesionEdicionDiagrama(ClienteBackend* cliente, qint64 enlaceId, PreguntasSesionEdicion preguntas,
                          QObject* padre = nullptr);
    ~SesionEdicionDiagrama() override;

    qint64 enlaceId() const { return _enlaceId; }
    DiagramaRepositorio* repo() const { return _repo; }
    EditorDiagramaController* controlador() const { return _controlador; }
    bool cargando() const { return _cargando; }
    const std::optional<QString>& error() const { return _error; }
    bool publicando() const { return _publicando; }
    bool huboPublicacion() const { return _huboPublicacion; }
    EstadoBorrador estadoBorrador() const { return _estadoBorrador; }
    const std::optional<QDateTime>& horaBorrador() const { return _horaBorrador; }
    bool avisoBorrador() const { return _avisoBorrador; }
    void cerrarAvisoBorrador();
    const std::optional<QDateTime>& borradorCargadoEn() const { return _borradorCargadoEn; }
    const EditorDiagramaController::Instantanea& ultimoGuardado() const { return _ultimoGuardado; }
    bool hayCambiosSinPublicar() const { return _controlador && _controlador->hayCambiosSinPublicar(); }
    bool borradoresDisponibles() const { return _repo->borradoresDisponibles(); }
    bool autoguardadoPendiente() const { return _temporizador != 0; }
    ColaEscrituras& cola() { return _cola; }
    // La página puede cerrarse sin más: sin controlador o sin cambios sin publicar.
    bool puedeCerrarseDirectamente() const { return !_controlador || !_controlador->hayCambiosSinPublicar(); }

    QCoro::Task<> cargar();
    QCoro::Task<bool> guardarBorrador();
    QCoro::Task<bool> guardar();
    QCoro::Task<> salir();
    QCoro::Task<> descartarBorrador();
    QCoro::Task<> verVersiones();
    // El acceso al cloud del enlace (pedido una vez y guardado); nada tras un fallo.
    QCoro::Task<std::optional<AccesoCloud>> acceso();
    // El mismo acceso sin avisar de un fallo: el fallo queda guardado para el siguiente `acceso`, que lo
    // cuenta y lo olvida.
    QCoro::Task<std::optional<AccesoCloud>> accesoSinAviso();

    // El cloud de la instalación de cada equipo que llegó con una plantilla o con pantallas de otro
    // diagrama, por su uuid: vacío al abrir, solo dura la sesión y nunca se guarda.
    const QHash<QString, QString>& cloudsOrigen() const { return _cloudsOrigen; }
    // Apunta `cloud` para los equipos de `uuids` que aún no tienen el suyo.
    void anotarCloudsOrigen(const QSet<QString>& uuids, const QString& cloud);

    // La página se cerró: lo que llegue después se tira y el temporizador se cancela sin guardar.
    void terminar();
    bool terminada() const { return _terminada; }

    // Textos de la sesión.
    static const QString textoVersionNueva;
    static const QString textoErrorCarga;

signals:
    void cambiado();
    void accesoListo();

private:
    void _alCambiarDocumento();
    void _cancelarTemporizador();
    QCoro::Task<> _cargarCatalogo();
    QCoro::Task<> _pedirAcceso();
    void _despertarAcceso();
    void _avisarError(const QString& texto);

    ClienteBackend* _cliente;
    qint64 _enlaceId;
    PreguntasSesionEdicion _preguntas;
    DiagramaRepositorio* _repo;
    QPointer<EditorDiagramaController> _controlador;
    ColaEscrituras _cola;
    bool _cargando = true;
    std::optional<QString> _error;
    bool _publicando = false;
    bool _huboPublicacion = false;
    EstadoBorrador _estadoBorrador = EstadoBorrador::alDia;
    std::optional<QDateTime> _horaBorrador;
    bool _avisoBorrador = false;
    // Cuándo (reloj monótono del proyecto, ms) empezó lo que aún no tiene borrador.
    std::optional<qint64> _sinBorradorDesdeMs;
    std::optional<QDateTime> _borradorCargadoEn;
    EditorDiagramaController::Instantanea _ultimoGuardado;
    quint64 _temporizador = 0;
    // La respuesta del acceso al cloud, guardada; mientras se pide, `_accesoEnCurso`.
    std::optional<AccesoCloud> _accesoGuardado;
    std::optional<ErrorBackend> _errorAcceso;
    bool _accesoEnCurso = false;
    // Quien espera el acceso que se está pidiendo.
    std::vector<std::coroutine_handle<>> _esperandoAcceso;
    bool _terminada = false;
    QHash<QString, QString> _cloudsOrigen;
};
