#pragma once

#include "app_export.h"

#include "DiagramaEnlaceController.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Dravium/ControladorCloud.h"
#include "Dravium/PoliticaAlarmas.h"
#include "Dravium/PoliticaGraficas.h"
#include "PlanificacionEnlace.h"
#include "Vivo/Valores/AlarmasActivasDiagrama.h"

#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class Animacion;
class BibliotecaHtmlRepositorio;
class ControlesController;
class DiagramaVisor;
class ElementoParametro;
class ExportadorDiagrama;
class FuentePaneles;
struct EntornoPaneles;
class PrecargaDiagrama;
class PrecargadorDiagrama;
class ValoresVivos;
class VisiblesDeDiagrama;
class VisorEnlaceController;
class QLabel;
class QPixmap;

// Vista viva del diagrama publicado de un enlace. Carga el documento, muestra uno de cinco estados y
// crea y posee lo que lo hace vivo: su propio controlador de controles sobre los parámetros que el
// documento lee (sondeo cada 20 s), los recuentos de alarmas (cada 60 s), la caché y el precargador,
// el exportador y la ficha de la instalación. Lo que lee del backend lo pide a su `VisorEnlaceController`.
// El sondeo, las alarmas y la precarga solo corren
// mientras está `activo`; dejar de estarlo los para sin recargar el documento.
//
//   ┌ DiagramaEnlaceVista (fondo) ───────────────┐
//   │  margen                                     │
//   │   ┌ tarjeta blanca con la proporción ─────┐ │ ← de la pantalla mostrada; anima 420 ms
//   │   │ cargando | vacío | incompatible |      │ │
//   │   │ error | visor del documento            │ │
//   │   └───────────────────────────────────────┘ │
//   └─────────────────────────────────────────────┘
class APP_EXPORT DiagramaEnlaceVista : public QWidget
{
    Q_OBJECT
public:
    enum class Estado
    {
        cargando,
        listo,
        vacio,
        incompatible,
        error
    };

    using AccesoAlarmasEnlace = AlarmasActivasDiagrama::Acceso;

    struct Parametros
    {
        DiagramaEnlaceController* controlador = nullptr;
        qint64 enlaceId = 0;
        QString titulo;
        std::optional<qint64> instalacionId;
        std::optional<QString> cloudUuid;
        std::optional<QString> token;
        PoliticaGraficas politicaGraficas;
        PoliticaAlarmas politicaAlarmas;
        bool puedeVerAlarmas = false;
        bool puedeEscribir = false;
        bool activo = true;
        bool esAdmin = false;
        // Alarmas de otras instalaciones (las tarjetas del gestor); sin ella, ninguna.
        AccesoAlarmasEnlace accesoAlarmas;
        // Detalle de una alarma tocada en un historial del diagrama (sobre `contexto`); sin él, nada.
        std::function<void(QWidget* contexto, const Alarma& alarma)> abrirAlarma;
    };

    struct Dependencias
    {
        // Lo que la vista lee del backend (obligatorio); pasa a ser hijo de la vista.
        VisorEnlaceController* datos = nullptr;
        // Abre el editor y acaba con verdadero si se publicó; sin él, no hay editor.
        std::function<QCoro::Task<bool>(QWidget* contexto, qint64 enlaceId, QString titulo)> abrirEditor;
        // La ficha de la instalación del enlace para los vencimientos; sin ella, no se lee.
        LectorInstalacion leerInstalacion;
        // Sin sincronizar iconos (pruebas).
        bool sinIconos = false;
    };

    static constexpr int duracionProporcionMs = 420;
    static constexpr int duracionFundidoMs = 250;
    static constexpr double proporcionPorDefecto = 16.0 / 9.0;

    DiagramaEnlaceVista(Parametros parametros, Dependencias dependencias, QWidget* padre = nullptr);
    ~DiagramaEnlaceVista() override;

    // Nuevos parámetros del gestor (pestaña, token, permisos): nunca recrea el controlador de controles.
    void actualizar(Parametros parametros);
    // La aplicación vuelve a primer plano.
    void alVolver();

    // Carga el documento publicado (también "Reintentar"). Reanuda en el hilo de la interfaz y tras la
    // lectura solo sigue si la vista vive.
    QCoro::Task<> cargar();
    QCoro::Task<> abrirEditor();

    Estado estado() const { return _estado; }
    // La imagen del estado anterior mientras se desvanece; nula sin fundido en curso.
    QWidget* fundidoSaliente() const { return _saliente; }
    const Parametros& parametros() const { return _parametros; }
    const std::optional<Diagrama>& documento() const { return _documento; }
    ControlesController* controles() const { return _controles; }
    AlarmasActivasDiagrama* alarmas() const { return _alarmas; }
    PrecargadorDiagrama* precargador() const { return _precargador; }
    PrecargaDiagrama* cache() const { return _cache; }
    PlanificacionEnlace* planificacion();
    ExportadorDiagrama* exportador() const { return _exportador.get(); }
    DiagramaVisor* visor() const { return _visor; }
    const std::optional<QStringList>& historial() const { return _historial; }
    // Proporción a la que va la tarjeta y la que muestra ahora.
    double proporcion() const;
    double proporcionMostrada() const { return _proporcionMostrada; }
    QRect rectTarjeta() const;
    // Valores vivos del último aviso (nulo sin documento mostrado).
    const ValoresVivos* valores() const { return _valores.get(); }
    // Lo que anuncia el asa.
    bool puedeEditar() const;

    // 10 por debajo de 600 de ancho, 16 por debajo de 1100, si no 24.
    static int margenPara(QSize ventana);
    static bool esMovil() { return false; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void _prepararParametros(const std::optional<Diagrama>& documento);
    void _prepararAlarmasActivas(const std::optional<Diagrama>& documento);
    void _prepararPrecarga();
    EntornoPaneles _entornoPaneles() const;
    std::optional<Diagrama> _compatible() const;
    void _fijarEstado(Estado estado);
    void _reconstruir();
    void _desvanecer(const QPixmap& imagen);
    void _anunciar();
    // Lo que la vista anuncia al asa y las acciones que le da.
    DiagramaEnlaceController::Anuncio _anuncio() const;
    DiagramaEnlaceController::Acciones _accionesAsa();
    void _construirVisor();
    void _valoresCambiados();
    void _alCambiarHistorial(const QStringList& historial);
    void _colocar();
    QWidget* _aviso(const QString& clave, QChar icono, const QString& titulo, const QString& texto,
                    bool conReintentar);
    std::function<void()> _accionParametro(const ElementoParametro& elemento);
    QCoro::Task<> _escribirDesdePagina(ReferenciaParametro referencia, double valor,
                                       std::function<void(bool)> hecho);

    Parametros _parametros;
    Dependencias _dependencias;
    // Hijo de la vista: vive lo que ella.
    VisorEnlaceController* _datos;
    BibliotecaHtmlRepositorio* _bibliotecaHtml = nullptr;
    PlanificacionEnlace* _planificacion = nullptr;
    Estado _estado = Estado::cargando;
    std::optional<Diagrama> _documento;
    ControlesController* _controles = nullptr;
    std::unique_ptr<VisiblesDeDiagrama> _visibles;
    AlarmasActivasDiagrama* _alarmas = nullptr;
    PrecargaDiagrama* _cache = nullptr;
    // Lo que leen los paneles de alarmas y ajustes; cambia con `actualizar` sin rehacer la pantalla.
    FuentePaneles* _fuentePaneles = nullptr;
    PrecargadorDiagrama* _precargador = nullptr;
    std::optional<QStringList> _historial;
    std::unique_ptr<ExportadorDiagrama> _exportador;
    std::shared_ptr<ValoresVivos> _valores;
    DiagramaEnlaceController::Anuncio _publicado;
    int _generacion = 0;

    QWidget* _contenido = nullptr;
    QWidget* _hijo = nullptr;
    // Lo que mostraba el estado anterior, como imagen que se desvanece sobre el nuevo.
    QWidget* _saliente = nullptr;
    std::optional<Estado> _estadoMostrado;
    DiagramaVisor* _visor = nullptr;
    Animacion* _animProporcion = nullptr;
    double _proporcionMostrada = proporcionPorDefecto;
    double _proporcionDesde = proporcionPorDefecto;
    double _proporcionHasta = proporcionPorDefecto;
    bool _primeraProporcion = true;
    // El rechazo del cloud a leer los equipos se dice una vez por vista (hasta que vuelva a leer bien).
    bool _rechazoAnunciado = false;
};
