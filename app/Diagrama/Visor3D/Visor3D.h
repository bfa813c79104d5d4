#pragma once

#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Documento/EntradaRecorrido.h"
#include "Diagrama/Documento/ParadaRecorrido.h"
#include "Diagrama/Documento/VistaCamara.h"
#include "TokensVisorDiagrama.h"

#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class Animacion;
class Cargando3D;
class QPainter;
class QTimer;
class Visor3D;
class VistaWeb;

// Icono de un punto del modelo: su clave y su SVG.
struct IconoPunto3D
{
    QString clave;
    QString svg;
};

// Un punto tal como lo recibe el visor: el del documento con su texto vivo y su icono.
struct PuntoVisor3D
{
    QString id;
    Vector3 posicion;
    Vector3 normal;
    QString etiqueta;
    // "—" con fuente y sin texto; nada sin fuente.
    std::optional<QString> texto;
    std::optional<IconoPunto3D> icono;
};

QList<PuntoVisor3D> puntosVisor3D(const Elemento3D& elemento, const QHash<QString, QString>& textos,
                                  const QHash<QString, IconoPunto3D>& iconos);

// La línea de depuración de las páginas generadas: "[" componente "] " marca " " texto, con "✖" para
// "error", "⚠" para "warn" y "·" para lo demás.
void registrarLog3D(const QString& componente, const QString& nivel, const QString& texto);

// Lo que el dueño de un visor manda a su página: leer la cámara o la postura, ir a una vista, el giro
// solo, el foco y las órdenes del recorrido. El visor se adjunta mientras está montado; sin visor, cada
// orden no hace nada y lo que da un resultado da nada.
class Visor3DController : public QObject
{
    Q_OBJECT
public:
    static constexpr int limiteCapturaMs = 3000;

    using QObject::QObject;

    // Lo llama el visor: al arrancar o al cambiar de controlador, y al irse (solo si aún es el suyo).
    void adjuntar(Visor3D* visor);
    void soltar(Visor3D* visor);
    bool adjuntada() const { return _visor != nullptr; }
    Visor3D* visor() const { return _visor; }

    // La cámara de la página como vista (id nuevo, nombre "Vista"), o nada si no hay página lista o no
    // contesta en 3 s del reloj del proyecto.
    QCoro::Task<std::optional<VistaCamara>> capturar();
    QCoro::Task<std::optional<EntradaRecorrido>> capturarEntrada();
    void irA(const VistaCamara& vista);
    void girarSolo(bool girar);
    // La vista web toma el foco del teclado; falso sin vista web.
    bool enfocar();

    void visita(const QList<ParadaRecorrido>& paradas, double segundos);
    void pararVisita();
    void vertical(int sentido);
    void fantasma(bool activo);
    void volverAEntrada();
    void minimapa(bool visible);
    void irAParada(const ParadaRecorrido& parada);
    void salirAnimado();
    // La lista de paradas del plano: solo si cambió se guarda y se manda; el visor la reenvía tras cada
    // "cargado" del recorrido.
    void paradasPlano(const QList<ParadaRecorrido>& paradas);
    void _enviarParadasPlano();
    const QString& ultimaListaParadas() const { return _ultimaListaParadas; }

private:
    void llamar(const QString& funcion, const QString& argumentos = {});

    QPointer<Visor3D> _visor;
    QString _ultimaListaParadas = QStringLiteral("[]");
};

// Las entradas del visor de un modelo 3D.
struct OpcionesVisor3D
{
    QString url;
    bool autoRotar = true;
    bool interactivo = true;
    QList<PuntoVisor3D> puntos;
    QRgb colorPuntos = TokensVisorDiagrama::acento;
    double tamanoPuntos = 15;
    std::optional<double> tamanoIconos;
    // Nombre del material → color en texto ("#rrggbb" o "#rrggbbaa").
    QHash<QString, QString> coloresPiezas;
    std::optional<QString> resaltar;
    std::optional<VistaCamara> vistaInicio;
    bool colocar = false;
    std::optional<QString> seleccionado;
    bool elegirPieza = false;
    bool conCarga = true;
    // Modo recorrido: tras cada "cargado", la vista toma el foco y el controlador reenvía sus paradas.
    bool recorrido = false;
    std::function<void()> alTocar;
    std::function<void(Vector3 posicion, Vector3 normal)> alColocar;
    std::function<void(const QString& id)> alPulsarPunto;
    std::function<void(const QString& nombre)> alElegirPieza;
    std::function<void(const QStringList& nombres)> alMateriales;
    std::function<void()> alCargado;
    // Del recorrido: la entrada guardada, el plano, el sombreado y el marco de la vista orbital en
    // fracciones de la página (izquierda, arriba, ancho, alto); tras "cargado", `alCargarRecorrido`;
    // "fantasma" y "salir" a sus llamadas y "parada", "visita", "salido" y "plano" a `alMensajeRecorrido`.
    std::optional<EntradaRecorrido> entrada;
    bool minimapa = true;
    bool sombreado = true;
    std::optional<QRectF> marcoPlano;
    std::function<void()> alCargarRecorrido;
    std::function<void(bool fantasma)> alFantasma;
    std::function<void()> alSalir;
    std::function<void(const QJsonObject& mensaje)> alMensajeRecorrido;
};

// El marcador quieto de un modelo 3D (sin indicador de carga): área tenue con el dibujo de un cubo.
void pintarModelo3DMarcador(QPainter& pintor, QSizeF tamano);
// El marcador con su mensaje o, cargando, el anillo con el progreso y "Cargando modelo…" (con " N %"
// cuando el progreso pasa de 0). `anillo` da el instante del anillo; sin él, quieto en `progreso`.
void pintarModelo3DMarcador(QPainter& pintor, QSizeF tamano, const QString& mensaje, bool cargando,
                            std::optional<double> progreso, const Cargando3D* anillo = nullptr);

// La escala de render de la página para una escala en pantalla `s` (densidad × zoom) y una caja `caja`:
// el lado mayor nunca pasa de 2560 píxeles, pasos de 0,05 y al menos 0,25.
double escalaRenderVisor3D(double s, QSizeF caja);
// Si la escala nueva se toma: no hay una o cambia un 12 % o más.
bool cambiaEscalaVisor3D(std::optional<double> vieja, double nueva);

// Vista de un modelo 3D: la página del visor (glTF/GLB o Rhino) en una vista web del perfil endurecido,
// con sus bibliotecas del esquema propio, el velo de carga hasta "cargado" y el marcador "No se pudo
// mostrar el modelo" tras un fallo. Es un hijo de verdad puesto en el rectángulo del elemento en
// pantalla: la página se dibuja a la escala a la que se ve el elemento (`fijarCaja`).
class Visor3D : public QWidget
{
    Q_OBJECT
public:
    using Generador = std::function<QString(const OpcionesVisor3D& opciones)>;

    Visor3D(OpcionesVisor3D opciones, Visor3DController* controlador, QWidget* padre = nullptr);
    ~Visor3D() override;

    // Otra página en lugar de la del modelo (pruebas); vacío vuelve a la del modelo.
    static void fijarGenerador(Generador generador, QUrl base);
    static bool hayGenerador();

    const OpcionesVisor3D& opciones() const { return _opciones; }
    // Nuevas entradas: recarga la página si cambia lo que la define; si no, solo manda los puntos.
    void reconstruir(OpcionesVisor3D opciones, Visor3DController* controlador);
    VistaWeb* web() const { return _web; }
    // Opacidad de la página (la del modelo pulsado); se aplica también a la que cargue después.
    void fijarOpacidad(double opacidad);
    double opacidad() const { return _opacidad; }
    // El tamaño de la caja del elemento en unidades del diagrama (sin él, el del propio widget).
    void fijarCaja(QSizeF caja);

    bool listo() const { return _listo; }
    bool cargado() const { return _cargado; }
    bool fallido() const { return _fallido || _sinVisor; }
    std::optional<double> progreso() const { return _progreso; }
    std::optional<double> escala() const { return _escala; }
    // La última imagen de la vista (nula hasta la primera): lo que dibujan las exportaciones en lugar de
    // la vista web. Se toma tras "cargado", tras cada cambio de puntos o colores y cada 2 s mientras se ve.
    const QImage& instantanea() const { return _instantanea; }
    // Pide a la página una imagen nueva; llega con `instantaneaTomada`.
    void tomarInstantanea();
    // Ejecuta un script en la página (no espera a "listo"); un fallo va al registro.
    void _ejecutar(const QString& script);
    // Las peticiones de cámara y de postura (una de cada a la vez; 3 s de plazo).
    QCoro::Task<std::optional<QJsonObject>> _pedir(bool camara, QString script);
    // Lo que llega de la página, ya leído.
    void _alMensaje(const QJsonValue& mensaje);
    // La espera de una respuesta de la página.
    struct Espera;

signals:
    void estadoCambiado();
    void instantaneaTomada();

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    class Velo;

    OpcionesVisor3D _opciones;
    QPointer<Visor3DController> _controlador;
    VistaWeb* _web = nullptr;
    Velo* _velo = nullptr;
    QTimer* _vigilancia = nullptr;
    std::optional<QSizeF> _caja;
    double _opacidad = 1;
    bool _listo = false;
    bool _cargado = false;
    bool _fallido = false;
    bool _sinVisor = false;
    std::optional<double> _progreso;
    std::optional<QString> _ultimoEnvio;
    std::optional<double> _escala;
    QImage _instantanea;
    bool _pidiendoInstantanea = false;
    int _vueltasVigilancia = 0;
    std::shared_ptr<Espera> _esperaCamara;
    std::shared_ptr<Espera> _esperaPose;

    QString html() const;
    void cargarPagina();
    void enviarPuntos();
    void registrar(const QString& nivel, const QString& texto) const;
    void vigilarEscala();
    void programarInstantanea(int ms);
    void aplicarOpacidad();
    void actualizar();
};
