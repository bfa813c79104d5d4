#pragma once

#include "app_export.h"

#include "PlantillaControles.h"

#include "Dravium/ControlDravium.h"
#include "Dravium/ParametroControl.h"
#include "Dravium/ResultadoDravium.h"
#include "Main/Compartido/ClaveParametro.h"
#include "Plataforma/Backend/RespuestaBackend.h"

#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <optional>

class ActividadRepositorio;
class ClienteBackend;
class ControlesVisiblesRepositorio;
class DraviumCliente;
class PlantillasControlesRepositorio;

APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(registroControlesVisibles)

    // El estado del selector de controles visibles de una instalación: los equipos que el cloud lista bajo
    // su identificador, los parámetros de cada uno (leídos al abrirlo o marcarlo, uno a la vez por equipo),
    // lo visible y lo graficado que cambian los toques, y el guardado de cada equipo 400 ms (en el reloj
    // del proyecto) tras su último cambio: por la función de su plantilla si sigue una y si no por
    // `sincronizarControl`, con una entrada de actividad que lleva todo lo cambiado desde la última carga.
    //
    // Cada corrutina reanuda en el hilo de la interfaz y, tras cada espera, solo toca el estado si el
    // controlador vive y ninguna carga nueva la ha adelantado. Al cerrarlo (`cerrar`) los guardados
    // pendientes corren en el acto y acaban en segundo plano: lo que se marcó justo antes de cerrar no se
    // pierde; después se cierra el cliente del cloud y el controlador se borra solo.
    class APP_EXPORT ControlesVisiblesSelectorController : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds esperaGuardado{400};

    enum class Casilla
    {
        ninguna,
        algunas,
        todas,
    };

    // Sin cliente, el único de la aplicación.
    explicit ControlesVisiblesSelectorController(ClienteBackend* backend = nullptr, QObject* padre = nullptr);
    ~ControlesVisiblesSelectorController() override;

    // Las entradas del anfitrión: carga de nuevo (sin esperar) la primera vez y cuando cambian el id de la
    // instalación o el identificador del cloud (comparado tal cual).
    void setEntradas(std::optional<qint64> instalacionId, QString idCloud);
    std::optional<qint64> instalacionId() const { return _instalacionId; }
    const QString& idCloud() const { return _idCloud; }
    // Hay instalación y su identificador del cloud no está en blanco.
    bool configurable() const;

    bool cargando() const { return _cargando; }
    const std::optional<ErrorDravium>& errorCarga() const { return _errorCarga; }
    const QList<ControlDravium>& equipos() const { return _equipos; }
    std::optional<ControlDravium> controlDe(const QString& uuid) const;
    // La lista leída del equipo, o nula.
    const QList<ParametroControl>* parametrosDe(const QString& uuid) const;
    bool cargandoParametros(const QString& uuid) const { return _cargandoParametros.contains(uuid); }
    std::optional<ErrorDravium> errorParametros(const QString& uuid) const;
    const QSet<ClaveParametro>& visibles() const { return _visibles; }
    const QSet<ClaveParametro>& graficados() const { return _graficados; }
    bool esVisible(const QString& uuid, qint64 id) const { return _visibles.contains({uuid, id}); }
    bool esGraficado(const QString& uuid, qint64 id) const { return _graficados.contains({uuid, id}); }
    // Los pares visibles del equipo guardados, también los de parámetros que ya no lista.
    int marcadosDe(const QString& uuid) const;
    Casilla casillaDe(const QString& uuid) const;
    const QString& selloBase() const { return _selloBase; }

    const QList<PlantillaControles>& plantillas() const { return _plantillas; }
    // El equipo sigue una plantilla (aunque la lista de plantillas no la tenga).
    bool siguePlantilla(const QString& uuid) const { return _plantillaPorControl.contains(uuid); }
    std::optional<PlantillaControles> plantillaDe(const QString& uuid) const;
    QSet<qint64> excepcionesDe(const QString& uuid) const { return _excepcionesPorControl.value(uuid); }

    // La búsqueda, en minúsculas y sin blancos a los lados.
    const QString& busqueda() const { return _busqueda; }
    void setBusqueda(const QString& texto);
    // Sin búsqueda, todos; con ella, por el nombre del equipo o por el nombre o la descripción de un
    // parámetro ya leído.
    bool coincide(const ControlDravium& equipo) const;

    // Las plantillas del modelo del equipo (su `library`, tal cual), en el orden de la lista; ninguna sin
    // biblioteca.
    QList<PlantillaControles> plantillasDelModelo(const ControlDravium& equipo) const;
    // Los equipos, en el orden de la lista, que no siguen plantilla y cuyo modelo tiene exactamente una,
    // con ella.
    QList<CandidatoPlantilla> candidatosAplicarTodos() const;
    // Corre una operación de plantillas.
    bool ocupado() const { return _ocupado; }
    PlantillasControlesRepositorio* plantillasRepositorio() const { return _plantillasRepo; }

    // Cómo acabó una operación de plantillas: no corrió (había otra), hecha (con cuántos equipos quedaron
    // sin aplicar, en "aplicar a todos") o fallida, con el motivo ya registrado.
    struct ResultadoOperacion
    {
        enum class Estado
        {
            ignorada,
            hecha,
            fallida,
        };
        Estado estado = Estado::ignorada;
        int sinAplicar = 0;
        QString error;
    };
    // Cada operación marca el selector ocupado, corre antes los guardados pendientes, hace lo suyo con las
    // funciones de las plantillas y, si salió bien, relee lo guardado y las plantillas. `textoError` va al
    // registro delante del motivo de un fallo.
    QCoro::Task<ResultadoOperacion> aplicarPlantilla(QString uuid, qint64 plantillaId, QString textoError);
    // Crea la plantilla con lo que tiene visible el equipo (los parámetros con número de biblioteca) y se la
    // aplica.
    QCoro::Task<ResultadoOperacion> guardarComoPlantilla(QString uuid, QString nombre, QString textoError);
    QCoro::Task<ResultadoOperacion> quitarPlantilla(QString uuid, QString textoError);
    QCoro::Task<ResultadoOperacion> restablecerPlantilla(QString uuid, QString textoError);
    // Uno tras otro; un equipo que falla se registra y se sigue con el siguiente. Falla solo si fallan
    // todos.
    QCoro::Task<ResultadoOperacion> aplicarATodos(QList<CandidatoPlantilla> candidatos, QString textoError);
    // Lee los parámetros del equipo y manda su catálogo al backend (antes de crear o aplicar una
    // plantilla): la lista, o el motivo.
    QCoro::Task<Resultado<QList<ParametroControl>, QString>> prepararEquipo(QString uuid);

    // Una entrada del menú de plantillas de un equipo: su valor ("nada", "guardar", "aplicar", "editar",
    // "restablecer" o "quitar"), su texto, si se puede elegir, si va en rojo y si lleva una raya delante.
    struct EntradaMenuPlantillas
    {
        QString valor;
        QString texto;
        bool habilitada = true;
        bool peligro = false;
        bool separadorAntes = false;
        bool operator==(const EntradaMenuPlantillas&) const = default;
    };
    QList<EntradaMenuPlantillas> entradasMenuPlantillas(const QString& uuid) const;

    bool guardadoPendiente(const QString& uuid) const { return _pendientes.contains(uuid); }
    int guardadosEnCurso() const { return _enCurso; }

    // La secuencia de carga (también la de "Reintentar").
    QCoro::Task<> cargar();
    // Tras una operación de plantillas: lo guardado y las plantillas otra vez, con una base nueva.
    QCoro::Task<ResultadoBackend<Nada>> recargarTrasPlantilla();
    // Verdadero cuando la lista del equipo está leída; falso en seguida si ya se está leyendo.
    QCoro::Task<bool> cargarParametros(QString uuid);

    // Los toques: marcan lo visible y lo graficado y programan el guardado del equipo.
    QCoro::Task<> alternarControl(QString uuid);
    void alternarParametro(const QString& uuid, qint64 id);
    void alternarGrafica(const QString& uuid, qint64 id);
    // Corre ya cada guardado pendiente, uno tras otro.
    QCoro::Task<> vaciarGuardadosPendientes();

    // Deja de avisar y de cambiar su estado visible, vacía los guardados pendientes y, cuando acaban los que
    // están en curso, cierra el cliente del cloud y se borra (sale de su padre para sobrevivirle).
    void cerrar();
    bool cerrado() const { return _cerrado; }

signals:
    void cambiado();
    // Un guardado de un equipo falló (la vista enseña el mensaje).
    void falloGuardado(const QString& uuid);
    // Un guardado de un equipo acabó, bien o mal.
    void guardadoTerminado(const QString& uuid, bool bien);

private:
    struct Operacion
    {
        enum class Tipo
        {
            ninguna,
            aplicar,
            crear,
            quitar,
            restablecer,
            aplicarTodos,
        };
        Tipo tipo = Tipo::ninguna;
        QString uuid;
        qint64 plantillaId = 0;
        QString nombre;
        QList<CandidatoPlantilla> candidatos;
    };
    QCoro::Task<ResultadoOperacion> _operar(Operacion operacion, QString textoError);
    // Lo propio de la operación: nada, o el motivo del fallo; `sinAplicar` cuenta los equipos que fallan.
    QCoro::Task<std::optional<QString>> _accion(Operacion operacion, int* sinAplicar);
    QCoro::Task<std::optional<QString>> _aplicarEn(QString uuid, qint64 plantillaId);
    QCoro::Task<std::optional<QString>> _crearYAplicar(QString uuid, QString nombre);
    QCoro::Task<> _cargarPlantillas();
    QCoro::Task<> _guardar(QString uuid);
    QCoro::Task<> _cerrarTrasVaciar();
    void _programarGuardado(const QString& uuid);
    void _guardarMapa(const QString& uuid, const QList<ParametroControl>& lista);
    void _registrarActividad(qint64 instalacionId, const QString& uuid, const QList<ParametroControl>& lista);
    void _tomarBase();
    void _cerrarCliente();
    void _terminarSiLibre();
    void _avisar();

    QPointer<ClienteBackend> _backend;
    ControlesVisiblesRepositorio* _visiblesRepo;
    PlantillasControlesRepositorio* _plantillasRepo;
    ActividadRepositorio* _actividad;
    QPointer<DraviumCliente> _cliente;

    std::optional<qint64> _instalacionId;
    QString _idCloud;
    bool _conEntradas = false;
    quint64 _generacion = 0;

    bool _cargando = false;
    std::optional<ErrorDravium> _errorCarga;
    QList<ControlDravium> _equipos;
    QHash<QString, QList<ParametroControl>> _parametros;
    QSet<QString> _cargandoParametros;
    QHash<QString, ErrorDravium> _erroresParametros;
    QSet<ClaveParametro> _visibles;
    QSet<ClaveParametro> _graficados;
    QSet<ClaveParametro> _visiblesBase;
    QSet<ClaveParametro> _graficadosBase;
    QString _selloBase;
    QString _busqueda;
    QList<PlantillaControles> _plantillas;
    QHash<QString, qint64> _plantillaPorControl;
    QHash<QString, QSet<qint64>> _excepcionesPorControl;

    // Un temporizador del reloj del proyecto por equipo, en el orden en que se programaron.
    QHash<QString, quint64> _pendientes;
    QStringList _ordenPendientes;
    int _enCurso = 0;
    bool _ocupado = false;
    bool _cerrado = false;
    bool _vaciado = false;
};
