#pragma once

#include "ArchivoBotonVisor.h"

#include "Vivo/Exportar/ExportadorDiagrama.h"
#include "Vivo/Exportar/VisorExportable.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Escena/ContextoDiagrama.h"
#include "Kit/Tokens.h"

#include <QColor>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTransform>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class AvisoGrabacion;
class CapaArchivoBoton;
class ControladorHojas;
class PantallaDiagramaWidget;
class Reloj;
class Temporizador;
class QLabel;

// Visor de un documento de diagrama pantalla a pantalla: historial de pantallas visitadas, espera de
// las salidas antes de irse, transición del documento al llegar, acercamiento con la rueda alrededor
// del puntero, acciones de los botones (pantallas, volver, archivos) con su contraseña, recorridos 3D
// encima de todo y préstamo de sus pantallas al exportador. Lo usan la vista del enlace (con valores
// vivos) y las vistas previas del editor (fondo negro).
//
//   ┌ DiagramaVisor (fondo) ─────────────────┐
//   │ ┌ lienzo: pantalla ajustada y centrada ┐│  ← acercamiento: escala y traslación del visor
//   │ │ PantallaDiagramaWidget               ││
//   │ └──────────────────────────────────────┘│
//   │ capa del archivo abierto                │
//   │ capa del recorrido 3D                   │
//   │ aviso de la exportación (con exportador)│
//   └─────────────────────────────────────────┘
class DiagramaVisor : public QWidget, public VisorExportable
{
    Q_OBJECT
public:
    // Margen tras la salida antes de navegar, y lo que `irA` espera de más tras la entrada.
    static constexpr std::chrono::milliseconds margenSalida{40};
    static constexpr std::chrono::milliseconds margenEntrada{700};

    struct Parametros
    {
        Diagrama diagrama;
        // Con él, encima de todo va su aviso (`AvisoGrabacion`).
        QPointer<ExportadorDiagrama> exportador;
        // Consultas y constructores vivos (y `datosVivos`); el visor pone los suyos de botones,
        // bloqueo, recorridos e interacción.
        ContextoDiagrama contexto;
        QColor fondo = QColor::fromRgba(Tokens::blanco);
        std::optional<QStringList> pantallasIniciales;
        std::function<void(const QStringList& historial)> alCambiarHistorial;
        // Sin él, abrir un archivo falla con el aviso de error.
        LectorArchivosBoton* archivos = nullptr;
    };

    explicit DiagramaVisor(Parametros parametros, QWidget* padre = nullptr, Reloj* reloj = nullptr);
    ~DiagramaVisor() override;

    // Lo que usa el exportador.
    // Muestra esa pantalla y acaba cuando su transición y sus entradas han tenido tiempo de terminar.
    // Reanuda en el hilo de la interfaz; tras cada espera comprueba que el visor sigue vivo.
    QCoro::Task<> irA(QString id, bool animar) override;
    // La última pantalla de ese historial, en el acto y como vuelta atrás.
    void volverA(const QStringList& historial) override;
    QStringList historial() const override { return _historial; }
    QString pantallaActualId() const override;
    // Ids de las pantallas exportables en el orden del documento: sin `todas`, fuera los destinos de
    // botones con contraseña aún cerrada que no estén en el historial.
    QStringList pantallasExportables(bool todas) const override;
    const ContextoDiagrama& ultimoContexto() const override { return _contexto; }
    QObject* objetoVisor() override { return this; }
    quint64 claveExportacion() const { return _claveExportacion; }

    // Cambios de parámetros.
    void fijarDiagrama(Diagrama diagrama);
    void fijarExportador(ExportadorDiagrama* exportador);
    // Los valores vivos cambiaron: la pantalla vuelve a consultarlos.
    void valoresCambiados();

    // Acción de un botón (la que da el contexto a los elementos).
    void pulsarBoton(const AccionBoton& accion, const std::optional<ContrasenaBoton>& contrasena);
    bool bloqueado(const ContrasenaBoton& contrasena) const;
    // Un giro de la rueda de `dy` (abajo positivo) con el puntero en `punto` del visor.
    void girarRueda(double dy, QPointF punto);
    void abrirRecorrido(const AperturaRecorrido& apertura);
    void cerrarRecorrido();
    void cerrarArchivo();

    const Diagrama& diagrama() const override { return _parametros.diagrama; }
    const PantallaDiagrama* pantallaActual() const;
    const QTransform& zoom() const { return _zoom; }
    bool saliendo() const { return _saliendo; }
    bool pidiendoContrasena() const { return _pidiendo; }
    bool atras() const { return _atras; }
    const std::optional<ArchivoBoton>& archivoAbierto() const { return _archivo; }
    const std::optional<QByteArray>& bytesArchivo() const { return _bytesArchivo; }
    ModoVisorArchivo modoArchivo() const { return _modoArchivo; }
    // La capa del archivo abierto (nula sin archivo).
    CapaArchivoBoton* capaArchivo() const { return _vistaArchivo; }
    const std::optional<QString>& recorridoAbierto() const { return _recorrido; }
    // En fracciones del tamaño del visor.
    const std::optional<QRectF>& origenRecorrido() const { return _origenRecorrido; }
    // La cámara del elemento al abrir el recorrido (nada si no la dio).
    const std::optional<VistaCamara>& camaraRecorrido() const { return _camaraRecorrido; }
    PantallaDiagramaWidget* lienzo() const override { return _lienzo; }
    // La hoja elegida de cada contenedor, para toda la vida del visor.
    ControladorHojas* hojas() const { return _hojas; }

signals:
    void historialCambiado(const QStringList& historial);
    // Se abrió o se cerró un archivo o un recorrido, que tapan el diagrama.
    void capasCambiadas();

protected:
    void wheelEvent(QWheelEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QCoro::Task<> _alPulsarBoton(AccionBoton accion, std::optional<ContrasenaBoton> contrasena);
    QCoro::Task<> _abrirArchivo(ArchivoBoton archivo, ModoVisorArchivo modo);
    void _navegar(QStringList lista, bool atras);
    // Tras el tiempo de salida de la pantalla mostrada (sin él, en el acto).
    void _navegarTrasSalida(QStringList lista, bool atras);
    void _cancelarPendiente();
    void _mostrarActual(bool animar);
    void _aplicarZoom();
    // Acercamiento con la rueda en ese punto del visor (no con un panel táctil).
    void _rueda(QWheelEvent* evento, QPointF enVisor);
    void _adjuntarExportador();
    void _colocarCapas();
    void _refrescarCapas();
    std::chrono::milliseconds _duracionTransicion() const;
    ContextoDiagrama _construirContexto();
    // Toque en la insignia de un parámetro vivo (se queda el toque) y su ayuda al pasar.
    bool _tocarInsignia(QPointF punto);
    void _ayudaEn(QPointF punto, QPoint global);
    QString _textoAyudaEn(QPointF punto) const;

    Parametros _parametros;
    Reloj* _reloj;
    QStringList _historial;
    QTransform _zoom;
    QSet<QString> _desbloqueadas;
    bool _pidiendo = false;
    bool _atras = false;
    bool _saliendo = false;
    Temporizador* _pendiente = nullptr;
    std::function<void()> _accionPendiente;
    quint64 _claveExportacion;
    ContextoDiagrama _contexto;
    ControladorHojas* _hojas = nullptr;
    PantallaDiagramaWidget* _lienzo = nullptr;
    QString _mostradaId;

    std::optional<ArchivoBoton> _archivo;
    std::optional<QByteArray> _bytesArchivo;
    ModoVisorArchivo _modoArchivo = ModoVisorArchivo::diagrama;
    int _generacionArchivo = 0;
    QWidget* _capaArchivo = nullptr;
    CapaArchivoBoton* _vistaArchivo = nullptr;

    // Arrastre de la pantalla acercada: dónde empezó, con qué acercamiento y si ya se mueve.
    struct Arrastre
    {
        QPointF inicio;
        QTransform zoom;
        bool moviendo = false;
    };
    std::optional<Arrastre> _arrastre;

    std::optional<QString> _recorrido;
    std::optional<QRectF> _origenRecorrido;
    std::optional<VistaCamara> _camaraRecorrido;
    std::function<void()> _alCerrarRecorrido;
    QWidget* _capaRecorrido = nullptr;
    QLabel* _textoRecorrido = nullptr;
    QPointer<AvisoGrabacion> _avisoGrabacion;
};
