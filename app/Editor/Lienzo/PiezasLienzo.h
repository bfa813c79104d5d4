#pragma once

#include "app_export.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ElementoContenedor;
class ElementoTuberia;
class TiraPestanas;
class QPainter;

// Las piezas pequeñas que el lienzo del editor pinta encima de la escena y a las que da el puntero antes
// que a ella: el "+" de un hueco vacío, los botones de unir y separar celdas, las asas de la tubería
// elegida, la capa del dibujo clic a clic con su banda de ayuda, el resalte de lo que engancharía un
// extremo y el aviso de archivos encima. Ninguna es un widget: la capa las rehace desde el controlador
// cuando este avisa y guarda su estado pasajero por la clave de cada una (contenedor y huecos, tubería y
// punto), así que rehacerlas nunca pasa el gesto de una pieza a otra. Coordenadas de la pantalla del
// diagrama; lo que debe verse igual con cualquier zoom mide N / escala.
namespace PiezasLienzo {

inline constexpr double radioHueco = 12;
inline constexpr double diametroMas = 26;
inline constexpr double altoTextoHueco = 12;
inline constexpr double ladoBotonUnir = 30;
inline constexpr double iconoBotonUnir = 18;
inline constexpr double diametroCodo = 13;
inline constexpr double ladoTirador = 16;
inline constexpr double diametroPuntoDibujo = 12;
inline constexpr qint64 duracionEstilo = 160;
inline constexpr qint64 aparicionBoton = 260;
inline constexpr qint64 escalonBoton = 40;
inline constexpr qint64 fundidoAyuda = 220;
inline constexpr qint64 popDestino = 260;
inline constexpr qint64 fundidoPrevia = 180;

// Un valor que va de donde está a otro en una duración, sobre el reloj del proyecto.
struct Tramo
{
    double desde = 0;
    double hasta = 0;
    qint64 inicio = 0;
    qint64 duracion = duracionEstilo;

    double en(qint64 ahoraMs) const;
    // Hacia `destino` desde lo que vale ahora (no hace nada si ya va hacia él).
    void ir(double destino, qint64 ahoraMs);
    bool corriendo(qint64 ahoraMs) const { return desde != hasta && ahoraMs < inicio + duracion; }
};

// El hueco vacío de un contenedor: su número dentro de la hoja mostrada (o "Soltar aquí" cuando es el
// destino del arrastre) y el botón redondo con el "+".
struct HuecoVacio
{
    QString contenedor;
    int hueco = 0;
    QRectF rect;
    int numero = 1;
    double escala = 1;
    bool destacado = false;

    QString clave() const;
    QString texto() const;
    // El factor que encoge el contenido para que quepa en el hueco (1 si ya cabe).
    double ajuste() const;
    // Botón del "+" y línea del texto, sin el crecimiento del paso del puntero.
    QRectF cajaBoton() const;
    QRectF cajaTexto() const;
    // `encima` 0..1: el paso del puntero ya animado; `crece`, el tamaño del botón (1..1.12).
    void pintar(QPainter& pintor, double encima, double crece) const;
};

// El botón redondo de unir (cadena) o separar (cadena rota) celdas de una rejilla.
struct BotonUnir
{
    QString contenedor;
    int a = 0;
    int b = -1;
    QRectF rect;
    double escala = 1;
    bool vertical = false;
    bool unido = false;
    int orden = 0;

    QString clave() const;
    QString ayuda() const;
    bool arrastrable() const { return !unido; }
    // Cuándo termina de aparecer desde que se construye: 260 ms más 40 por orden (hasta el noveno).
    qint64 duracionAparicion() const;
    bool acierta(QPointF punto) const;
    // `aparicion` el tamaño de entrada ya curvado; `activo` 0..1 el paso del puntero o el arrastre.
    void pintar(QPainter& pintor, double aparicion, double activo) const;
};

// Un asa de punto de la tubería elegida.
struct TiradorTuberia
{
    QString tuberia;
    int indice = 0;
    QPointF centro;
    bool extremo = false;
    bool anclado = false;
    double escala = 1;

    QString clave() const;
    QRectF rect() const;
    QString ayuda() const;
    void pintar(QPainter& pintor) const;
};

// El botón "+" entre dos puntos de la tubería elegida.
struct CodoTuberia
{
    QString tuberia;
    int indice = 0;
    QPointF centro;
    double escala = 1;

    QString clave() const;
    QRectF rect() const;
    void pintar(QPainter& pintor, double activo) const;
};

// Las asas de la tubería elegida: un codo entre cada dos puntos y un asa por punto.
struct EditorTuberia
{
    QString tuberia;
    std::vector<CodoTuberia> codos;
    std::vector<TiradorTuberia> tiradores;

    static EditorTuberia de(const ElementoTuberia& tuberia, double escala);
};

// Resalte de lo que tomaría un extremo: la caja crecida del elemento con un punto por boca, y el círculo
// donde cae, que salta otra vez cada vez que cambia el punto.
struct ResaltadoDestino
{
    static constexpr double crece = 6;
    static constexpr double radio = 10;
    static constexpr double diametroBoca = 7;
    static constexpr double diametroLlegada = 22;

    DestinoExtremo destino;
    double escala = 1;

    std::optional<QRectF> caja() const;
    QList<QRectF> bocas() const;
    // El círculo de llegada con el salto ya aplicado (`salto` 0..1 lineal desde que cambió el punto).
    QRectF llegada(double salto) const;
    void pintar(QPainter& pintor, double salto) const;
};

// La banda de ayuda del dibujo: el texto que toca según haya puntos.
struct AyudaDibujo
{
    static QString texto(bool hayPuntos);
    // La píldora en píxeles del monitor, centrada arriba en `ancho`.
    static QRectF pildora(const QString& texto, double ancho);
    static void pintar(QPainter& pintor, const QString& texto, double ancho, double opacidad);
};

// El aviso de archivos encima del lienzo, en píxeles del monitor sobre la hoja.
struct AvisoSoltarArchivos
{
    static QString texto();
    static QRectF pildora(const QRectF& hoja, double tamano);
    // `visible` 0..1 el fundido; `tamano` 0.9..1 el de la píldora, ya curvado.
    static void pintar(QPainter& pintor, const QRectF& hoja, double visible, double tamano);
};

// El fantasma de una plantilla de pantalla: borde y píldora encima de lo que pinta la escena.
struct FantasmaPantalla
{
    static QString texto();
    static QRectF pildora(const QSizeF& pantalla, double escala);
    static void pintarMarco(QPainter& pintor, const QSizeF& pantalla, double escala);
};

// La capa entera: lo que hay que pintar y probar ahora y el estado pasajero por clave.
class APP_EXPORT CapaPiezas
{
public:
    CapaPiezas();
    ~CapaPiezas();

    // Lo que toca ahora según el controlador. `ahoraMs`: el reloj del proyecto.
    void rehacer(EditorDiagramaController& controller, double escala, qint64 ahoraMs);
    // Lo que va sobre los elementos y bajo los contornos y guías (tiras, huecos, resalte del hueco y
    // uniones), y lo que va encima de todo (asas de la tubería y dibujo).
    void pintarDebajo(QPainter& pintor, EditorDiagramaController& controller, qint64 ahoraMs);
    void pintarEncima(QPainter& pintor, EditorDiagramaController& controller, qint64 ahoraMs);
    // Rectángulos que ocupan (coordenadas de la pantalla), para repintar.
    QList<QRectF> alcances() const;
    bool animando(qint64 ahoraMs) const;
    // Si algo de lo que se ve cambió desde la última vez que se preguntó (y lo olvida): sin cambios, lo
    // pintado de las piezas sigue valiendo y no hay que repintarlo en cada aviso del controlador.
    bool tomarCambio() { return std::exchange(_cambio, false); }

    // La pieza bajo el punto, de arriba abajo; vacía si ninguna.
    QString piezaEn(QPointF punto) const;
    // Paso del puntero: verdadero si cambia lo que está encima.
    bool pasar(const QString& clave, qint64 ahoraMs);
    const QString& encima() const { return _encima; }
    std::optional<QString> ayuda(const QString& clave) const;
    std::optional<Qt::CursorShape> cursor(const QString& clave) const;

    // Acciones de una pieza (las da el lienzo, que sabe de la pantalla del editor).
    std::function<void(const QString& contenedor, int hueco)> alRellenarHueco;
    // Un toque (al soltar sin arrastre) sobre la pieza.
    void tocar(const QString& clave, EditorDiagramaController& controller);
    void dobleToque(const QString& clave, EditorDiagramaController& controller);
    // Arrastres: empieza (verdadero si la pieza arrastra), sigue y termina.
    bool empezarArrastre(const QString& clave, QPointF punto, QPointF global,
                         EditorDiagramaController& controller);
    void moverArrastre(QPointF punto, QPointF global, EditorDiagramaController& controller);
    void terminarArrastre(bool cancelado, EditorDiagramaController& controller);
    bool arrastrando() const { return !_arrastre.isEmpty(); }
    // Toma el puntero nada más bajar (las asas de la tubería).
    static bool arrastraAlPulsar(const QString& clave);

    // El aviso de archivos (fuera de la escala del lienzo: lo pinta el lienzo sobre la hoja).
    void fijarArchivos(bool visible, qint64 ahoraMs);
    void pintarArchivos(QPainter& pintor, const QRectF& hoja, qint64 ahoraMs) const;
    double opacidadArchivos(qint64 ahoraMs) const;

    // Para las pruebas.
    const std::vector<HuecoVacio>& huecos() const { return _huecos; }
    const std::vector<BotonUnir>& botones() const { return _botones; }
    const std::optional<EditorTuberia>& editorTuberia() const { return _tuberia; }
    const std::optional<std::pair<QString, QRectF>>& previaUnion() const { return _previa; }
    const std::optional<int>& destinoUnion() const { return _destinoUnion; }
    std::optional<ResaltadoDestino> resaltado() const { return _resaltado; }
    std::optional<QRectF> resalteHueco() const { return _resalteHueco; }
    // Las hojas ocultas por su condición con los valores de prueba, por contenedor con hojas.
    const QHash<QString, QSet<int>>& ocultas() const { return _ocultas; }
    TiraPestanas* tira(const QString& contenedor) const;
    bool dibujando() const { return _dibujando; }
    QString textoAyuda() const { return _ayuda; }
    double opacidadAyuda(qint64 ahoraMs) const;
    qint64 inicioSalto() const { return _inicioSalto; }
    double escala() const { return _escala; }
    // Del resalte de llegada: el tamaño relativo (0.4..1 con rebase) en ese instante.
    double saltoLlegada(qint64 ahoraMs) const;
    // Hojas ocultas de un contenedor con los valores de prueba.
    static QSet<int> hojasOcultas(const ElementoContenedor& contenedor, const ResolutorValores& valores);

private:
    // Los pasos de `rehacer`, en su orden: lo de antes olvidado, los contenedores (tiras y huecos vacíos;
    // da el único contenedor elegido que admite uniones), sus uniones, las asas de la tubería elegida y el
    // dibujo, las transiciones de lo que sigue y la firma de lo que se ve.
    void olvidar(QSizeF pantalla, double escala, qint64 t);
    std::shared_ptr<const ElementoContenedor> rehacerContenedores(EditorDiagramaController& c, double escala,
                                                                  qint64 t);
    void rehacerTira(EditorDiagramaController& c, const std::shared_ptr<const ElementoContenedor>& contenedor,
                     const ResolutorValores& valores, qint64 t);
    void rehacerUniones(EditorDiagramaController& c, const std::shared_ptr<const ElementoContenedor>& unible,
                        double escala, qint64 t);
    void rehacerTuberiaYDibujo(EditorDiagramaController& c, double escala, qint64 t);
    void seguirTransiciones(qint64 t);
    std::size_t firma(const EditorDiagramaController& c) const;
    bool piezaExiste(const QString& clave) const;
    std::shared_ptr<const ElementoContenedor> contenedorDe(const QString& id) const;
    void pintarDibujo(QPainter& p, EditorDiagramaController& c, qint64 t) const;
    double activo(const QString& clave, qint64 t) const;

    double _escala = 1;
    QSizeF _pantalla;
    std::vector<HuecoVacio> _huecos;
    std::vector<BotonUnir> _botones;
    std::optional<EditorTuberia> _tuberia;
    std::optional<ResaltadoDestino> _resaltado;
    std::optional<QRectF> _resalteHueco;
    QHash<QString, QSet<int>> _ocultas;
    QHash<QString, std::shared_ptr<TiraPestanas>> _tiras;
    QHash<QString, std::pair<QRectF, std::shared_ptr<const ElementoContenedor>>> _rectTiras;
    // De qué instantánea del contenedor y con qué hojas ocultas se hizo cada tira.
    QHash<QString, std::pair<const ElementoContenedor*, QSet<int>>> _contenedoresTira;
    QHash<QString, std::shared_ptr<const ElementoContenedor>> _contenedores;
    qint64 _ultimo = 0;
    std::size_t _firma = 0;
    bool _cambio = true;
    bool _dibujando = false;
    bool _union = false;

    // Estado pasajero por clave.
    QString _encima;
    QHash<QString, Tramo> _activos;
    QHash<QString, qint64> _nacidos;
    std::optional<std::pair<QString, QRectF>> _previa;
    qint64 _inicioPrevia = 0;
    std::optional<int> _destinoUnion;
    QString _arrastre;
    QPointF _inicioPuntero;
    QPointF _inicioPunto;
    std::optional<QPointF> _puntoSalto;
    qint64 _inicioSalto = 0;
    QString _ayuda;
    QString _ayudaAntes;
    qint64 _inicioAyuda = -fundidoAyuda;
    Tramo _archivos;
    Tramo _pildoraArchivos;
};

} // namespace PiezasLienzo
