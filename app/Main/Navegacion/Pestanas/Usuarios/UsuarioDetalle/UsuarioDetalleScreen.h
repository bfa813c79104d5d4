#pragma once

#include "app_export.h"

#include "UsuarioDetalleRepositorio.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class InterruptorAvisos;
class QAbstractButton;
class QLineEdit;
class QScrollArea;
class QTimer;
class QStackedLayout;
class QVBoxLayout;

namespace PiezasUsuarioDetalle {
class VersionBadge;
}

namespace UsuarioDetalleInterno {
class AvatarDetalle;
class TarjetaSeccion;
class TarjetaCarpeta;
class FilaFormulario;
} // namespace UsuarioDetalleInterno

// La ficha de un usuario, sobre la lista de la pestaña de usuarios: la tarjeta con su foto, sus versiones,
// sus campos, su rol, la personificación y "Guardar cambios"; y el panel "Acceso a pantallas" con las nueve
// secciones que puede ver y la opción de la conexión en las tarjetas; sus derechos por carpeta (de dónde
// vienen, cambiarlos, devolverlos al grupo, ver todas), sus formularios, sus grupos y el botón de su
// registro de accesos. Desde 900 de ancho de ventana, dos columnas en una tarjeta; más estrecha, una
// columna que se desplaza. Lo carga todo de una vez al crearse (la última carga empezada es la que queda).
// Los cambios de una carpeta se escriben 400 ms después del último, uno tras otro y en el orden en que se
// hicieron; al cerrar la ficha los que esperan se mandan ya (`guardarPendientes`). Si la ficha se va de
// otro modo (la ventana se cierra, la pestaña se rehace), lo que quedaba por escribir de cada carpeta se
// manda igual, tras la escritura que estuviera en vuelo. Un guardado que falla devuelve la carpeta a lo
// que tiene el servidor.
class APP_EXPORT UsuarioDetalleScreen : public QWidget
{
    Q_OBJECT
public:
    using Fila = nlohmann::ordered_json;
    struct Entrada
    {
        QString usuarioId;
        QString nombre;
        QString email;
        QString rol;
        std::function<void(bool)> onToggleAppBar;
        QString usuarioActualId;
        // Sin ella no hay botón de personificar (ya se está personificando a alguien).
        std::function<void(const Fila&)> onPersonificar;
        bool verRegistroAccesos = false;
        // El árbol de las subcarpetas de una carpeta (id y nombre) para este usuario; lo que recibe vuelve a
        // la ficha. Lo da quien abre la ficha; sin él queda el marcador con su flecha de vuelta.
        std::function<QWidget*(const QString& carpetaId, const QString& nombre, std::function<void()> volver)>
            subcarpetas;
    };
    enum class Vista
    {
        main,
        archivos,
        formularios,
        subcarpeta
    };
    enum class PanelDerecho
    {
        accesos,
        formularios,
        carpetas,
        subcarpeta
    };
    // Una sección de la navegación: su columna, lo que se ve y el valor cuando la columna no tiene ninguno.
    struct Seccion
    {
        const char* columna;
        QString titulo;
        QString subtitulo;
        IconoMaterial icono;
        bool ausente;
    };
    static const QList<Seccion>& secciones();
    static inline const char* columnaConexion = "ver_conexion_tarjetas";
    static constexpr int anchoDosColumnas = 900;
    static constexpr int anchoPanelesEnLinea = 700;

    // El selector del fichero de la foto (las pruebas ponen el suyo); sin él, el diálogo del sistema.
    using SelectorImagen = std::function<QString(QWidget* contexto)>;
    static void fijarSelectorImagen(SelectorImagen selector);

    UsuarioDetalleScreen(Entrada entrada, UsuarioDetalleRepositorio* repositorio, QWidget* padre = nullptr);
    ~UsuarioDetalleScreen() override;

    const Entrada& entrada() const { return _entrada; }
    bool cargando() const { return _cargando; }
    bool guardando() const { return _guardando; }
    bool subiendoImagen() const { return _subiendoImagen; }
    bool dosColumnas() const { return _dosColumnas; }
    Vista vista() const { return _vista; }
    PanelDerecho panelDerecho() const { return _panelDerecho; }
    const QString& rolSeleccionado() const { return _rolSeleccionado; }
    bool esAdminGuardado() const { return _esAdminGuardado; }
    const std::optional<QString>& imagenUrl() const { return _imagenUrl; }
    const std::optional<QString>& empresaId() const { return _empresaId; }
    const QString& empresaNombre() const { return _empresaNombre; }
    const QHash<QString, QHash<QString, bool>>& permisosEfectivos() const { return _permisosEfectivos; }
    int totalCarpetas() const { return _totalCarpetas; }
    int carpetasVisibles() const { return _carpetasVisibles; }
    const QList<Fila>& gruposUsuario() const { return _gruposUsuario; }
    const QSet<QString>& formulariosEfectivos() const { return _formulariosEfectivos; }
    const QSet<QString>& formulariosGrupo() const { return _formulariosGrupo; }
    const QSet<QString>& formulariosDenegados() const { return _formulariosDenegados; }
    const QHash<QString, bool>& overridesCarpetas() const { return _overridesCarpetas; }
    bool aplicandoVerTodas() const { return _aplicandoVerTodas; }
    const QString& subcarpetaId() const { return _subcarpetaId; }
    // Guardados de carpetas y de formularios que esperan o están en curso.
    int guardadosPendientes() const;
    bool guardandoAlCerrar() const { return _guardandoAlCerrar; }
    // El valor que enseña la sección (o la opción de la conexión) de esa columna.
    bool valor(const QString& columna) const;

    QLineEdit* campoNombre() const { return _nombre; }
    QLineEdit* campoEmail() const { return _email; }
    QLineEdit* campoEmpresa() const { return _empresa; }
    QLineEdit* campoToken() const { return _token; }
    QAbstractButton* botonRevelarToken() const { return _revelar; }
    QAbstractButton* botonGuardar() const { return _guardar; }
    QAbstractButton* chipRol(const QString& rol) const;
    QWidget* avatar() const;
    bool avatarConFoto() const;
    PiezasUsuarioDetalle::VersionBadge* versionBadge() const;
    // El interruptor de la sección (o de la opción de la conexión) de esa columna, si se ve ahora.
    InterruptorAvisos* interruptor(const QString& columna) const;
    QWidget* enlaceDetalle(const QString& columna) const;
    // Cuántas escrituras de derechos de navegación están en curso o esperan.
    int escriturasPendientes() const;

    // Lo que hace el administrador.
    QCoro::Task<> cargarTodo();
    QCoro::Task<> actualizarUsuario();
    QCoro::Task<> cambiarImagenUsuario();
    void seleccionarRol(const QString& rol);
    void cambiarSeccion(const QString& columna, bool valor);
    void abrirCarpetas();
    void abrirFormularios();
    void volverAlPrincipal();

    // Derechos por carpeta.
    QCoro::Task<ResultadoBackend<Nada>> recargarPermisosEfectivos();
    void cambiarPermiso(const QString& carpetaId, const QString& derecho, bool valor);
    void quitarOverride(const QString& carpetaId);
    QCoro::Task<> darPermisoVerATodas();
    void abrirSubcarpeta(const Fila& carpeta);
    // Manda ya los guardados de carpetas que esperan su retraso y espera a todos los que haya en curso,
    // mostrando el progreso; dice si se guardó todo (si no, el error ya se mostró).
    QCoro::Task<bool> guardarPendientes();

    // Formularios y grupos.
    void togglePermisoFormulario(const QString& formularioId, bool valor);
    QCoro::Task<ResultadoBackend<Nada>> recargarFormulariosEfectivos();
    QCoro::Task<> quitarDeGrupo(QString grupoId);
    QCoro::Task<> agregarAGrupo(QString grupoId);
    QCoro::Task<> mostrarPickerGrupo();
    // Pregunta "Quitar del grupo" y, si se confirma, lo quita.
    QCoro::Task<> confirmarQuitarDeGrupo(Fila grupo);

signals:
    void cargado();
    void guardadoTerminado();
    void imagenTerminada();
    void escrituraTerminada(const QString& columna);
    void permisoCarpetaTerminado(const QString& carpetaId);
    void permisoFormularioTerminado(const QString& formularioId);
    void verTodasTerminado();
    void gruposCambiados();
    void guardadosVacios();

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    struct EscrituraColumna
    {
        bool guardado = false;
        bool deseado = false;
        bool enVuelo = false;
    };

    QWidget* _construirTarjetaInfo();
    QWidget* _construirPanelAccesos();
    QWidget* _construirPanel();
    QWidget* _construirEsqueletos();
    QWidget* _construirSubcarpetas();
    void _volverDelMarcador();
    QWidget* _construirMarcador(const QString& titulo, bool conVolver);
    QWidget* _construirSeccionCarpetas();
    QWidget* _construirResumenCarpetas();
    QWidget* _construirSeccionFormularios();
    QWidget* _construirSeccionGrupos();
    QWidget* _construirPanelDerechos(bool carpetas, bool conVolver);
    QWidget* _construirVistaDerechos(bool carpetas);
    void _refrescarCarpetas();
    void _refrescarFormularios();
    void _ponerGrupos();
    void _programarGuardado(const QString& carpetaId);
    void _encolarCarpeta(const QString& carpetaId, bool restablecer);
    // Al destruirse: entrega lo que queda por escribir de cada carpeta a escrituras que no la necesitan.
    void _mandarAlIrse();
    // El trabajo del cierre de la ventana: manda ya lo que espera y aguarda a que acabe.
    QCoro::Task<> _guardarAlCerrarVentana();
    // La carpeta vuelve en pantalla a lo último que se leyó o se guardó de ella.
    void _devolverCarpeta(const QString& carpetaId);
    QCoro::Task<> _procesarCarpeta(QString carpetaId);
    QCoro::Task<> _procesarFormulario(QString formularioId);
    void _comprobarVacio();
    QCoro::Task<> _abrirRegistroAccesos();
    void _reconstruir();
    void _ponerVersiones();
    void _ponerRol();
    void _ponerBotonGuardar();
    void _irADetalle(Vista vista);
    void _cambiarPanel(PanelDerecho panel);
    void _aplicar(const DatosDetalleUsuario& d);
    QCoro::Task<> _escribirColumna(QString columna);
    void _mostrarSeccion(const QString& columna, bool valor);
    void _mensaje(const QString& texto, bool error);
    int _anchoVentana() const;
    bool& _campo(const QString& columna);

    Entrada _entrada;
    QPointer<UsuarioDetalleRepositorio> _repositorio;

    QString _rolSeleccionado;
    bool _esAdminGuardado = false;
    QString _empresaNombre;
    std::optional<QString> _empresaId;
    std::optional<QString> _imagenUrl;
    std::optional<QString> _appVersion;
    std::optional<QString> _appVersionMovil;
    bool _cargando = true;
    bool _guardando = false;
    bool _subiendoImagen = false;
    QList<Fila> _carpetasRaiz;
    QHash<QString, QHash<QString, bool>> _permisosEfectivos;
    int _totalCarpetas = 0;
    int _carpetasVisibles = 0;
    QHash<QString, bool> _overridesCarpetas;
    // Lo que el servidor tiene de cada carpeta (lo último leído o guardado): a eso vuelve la tarjeta si su
    // guardado falla.
    QHash<QString, QHash<QString, bool>> _permisosGuardados;
    QHash<QString, bool> _overridesGuardados;
    QList<Fila> _gruposUsuario;
    QList<Fila> _todosLosGrupos;
    QList<Fila> _formularios;
    QSet<QString> _formulariosEfectivos;
    QSet<QString> _formulariosGrupo;
    QSet<QString> _formulariosDenegados;
    QHash<QString, bool> _secciones;
    QHash<QString, EscrituraColumna> _escrituras;
    Vista _vista = Vista::main;
    PanelDerecho _panelDerecho = PanelDerecho::accesos;
    bool _haciaDelante = true;
    QString _subcarpetaId;
    QString _subcarpetaNombre;
    // Por carpeta, el guardado retrasado de su derecho que espera.
    QHash<QString, QPointer<QTimer>> _temporizadoresGuardado;
    // Por carpeta, lo que queda por escribir, en orden: guardar (falso) o devolver al grupo (verdadero).
    struct ColaCarpeta
    {
        std::deque<bool> operaciones;
        bool enVuelo = false;
        // Lo que hay que mandar cuando acabe la escritura en vuelo si la ficha se destruye antes: la pone el
        // destructor y la llama la escritura al volver, para no adelantarse a ella.
        std::shared_ptr<std::function<void()>> trasElVuelo = std::make_shared<std::function<void()>>();
    };
    QHash<QString, ColaCarpeta> _colasCarpetas;
    // Por formulario, los valores elegidos que quedan por escribir, en orden.
    struct ColaFormulario
    {
        std::deque<bool> valores;
        bool enVuelo = false;
    };
    QHash<QString, ColaFormulario> _colasFormularios;
    bool _aplicandoVerTodas = false;
    bool _guardandoAlCerrar = false;
    bool _falloGuardando = false;
    QHash<QString, QPointer<UsuarioDetalleInterno::TarjetaCarpeta>> _tarjetasCarpeta;
    QHash<QString, QPointer<UsuarioDetalleInterno::FilaFormulario>> _filasFormulario;
    QList<QPointer<QWidget>> _resumenesCarpetas;
    QList<QPointer<QWidget>> _seccionesGrupos;
    QList<QPointer<QWidget>> _cabecerasFormularios;
    QPointer<QWidget> _progresoCierre;
    quint64 _cargaActual = 0;

    bool _dosColumnas = false;
    bool _colocado = false;
    QStackedLayout* _vistas = nullptr;
    QWidget* _principal = nullptr;
    QWidget* _vistaDetalle = nullptr;
    QWidget* _contenedor = nullptr;
    QScrollArea* _areaIzquierda = nullptr;
    QWidget* _tarjetaInfo = nullptr;
    UsuarioDetalleInterno::AvatarDetalle* _avatar = nullptr;
    QWidget* _hueco_versiones = nullptr;
    QWidget* _versiones = nullptr;
    QLineEdit* _nombre = nullptr;
    QLineEdit* _email = nullptr;
    QLineEdit* _empresa = nullptr;
    QLineEdit* _token = nullptr;
    QAbstractButton* _revelar = nullptr;
    QAbstractButton* _guardar = nullptr;
    QHash<QString, QAbstractButton*> _chipsRol;
    QHash<QString, QPointer<UsuarioDetalleInterno::TarjetaSeccion>> _tarjetas;
};
