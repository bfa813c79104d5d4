#pragma once

#include "app_export.h"

#include "Diagrama/Almacen/TrasplanteDiagrama.h"
#include "Diagrama/Contenedores/ControladorHojas.h"
#include "Diagrama/Documento/AnclajeTuberia.h"
#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/HojaContenedor.h"
#include "Diagrama/Edicion/ImanLienzo.h"
#include "Diagrama/Edicion/RejillaEdicion.h"
#include "Diagrama/Formulas/ResolutorValores.h"

#include "Plataforma/Toolkit/Notificador.h"

class ElementoContenedor;
class ElementoTuberia;

#include <QHash>
#include <QPointF>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

// Hueco de un contenedor: el id del contenedor y el número global del hueco.
struct RefHueco
{
    QString contenedor;
    int hueco = 0;
    bool operator==(const RefHueco&) const = default;
};

// Destino de un extremo de tubería: el anclaje que toma al soltarlo ahí, el punto donde queda, la caja
// del elemento (ninguna si es otra tubería) y los puntos de ese elemento a los que se engancha.
struct DestinoExtremo
{
    AnclajeTuberia anclaje;
    QPointF punto;
    std::optional<QRectF> rect;
    QList<QPointF> puntos;
    bool operator==(const DestinoExtremo&) const = default;
};

enum class AlineacionGrupo
{
    izquierda,
    centroHorizontal,
    derecha,
    arriba,
    centroVertical,
    abajo
};

// Una sesión de edición de un diagrama. El documento es una cadena de instantáneas inmutables: cada
// edición construye un Diagrama nuevo que comparte con el anterior cada pantalla y cada elemento que no
// cambian (solo se copian la lista de la pantalla que cambia y los elementos que sustituye), y deshacer y
// rehacer intercambian instantáneas enteras. No guarda nada: la pantalla del editor guarda `diagrama()`.
// Ninguna operación falla ni avisa por una entrada corriente: un id que no nombra nada no hace nada.
class APP_EXPORT EditorDiagramaController : public Notificador
{
    Q_OBJECT
public:
    using Instantanea = std::shared_ptr<const Diagrama>;
    using CambioElemento = std::function<PunteroElemento(const PunteroElemento&)>;
    using CambioPantalla = std::function<PantallaDiagrama(const PantallaDiagrama&)>;

    static constexpr int limiteHistorial = 100;
    // Dos ediciones con la misma clave a menos de esto forman un solo paso.
    static constexpr std::chrono::milliseconds ventanaAgrupar{1200};
    // Desplazamiento de una copia pegada sobre su original.
    static constexpr double desplazamientoCopia = 24.0;
    // Huecos de una hoja como mucho al llenarla.
    static constexpr int maximoHuecosHoja = 48;

    // Sin `publicado`, el publicado es el mismo documento (sin cambios por publicar).
    explicit EditorDiagramaController(Instantanea diagrama, Instantanea publicado = nullptr,
                                      QObject* padre = nullptr);
    explicit EditorDiagramaController(const Diagrama& diagrama,
                                      std::optional<Diagrama> publicado = std::nullopt,
                                      QObject* padre = nullptr);

    // --- Estado -------------------------------------------------------------------------------------
    const Instantanea& diagrama() const { return _diagrama; }
    const Instantanea& publicado() const { return _publicado; }
    // Cambios sin publicar: la instantánea actual no es la publicada (por identidad).
    bool hayCambiosSinPublicar() const { return _diagrama != _publicado; }
    const QString& pantallaId() const { return _pantallaId; }
    // La pantalla actual, o la primera.
    const PantallaDiagrama& pantalla() const;
    bool puedeDeshacer() const { return !_pilaDeshacer.isEmpty(); }
    bool puedeRehacer() const { return !_pilaRehacer.isEmpty(); }
    qsizetype pasosDeshacer() const { return _pilaDeshacer.size(); }
    qsizetype pasosRehacer() const { return _pilaRehacer.size(); }
    const QStringList& idsSeleccionados() const { return _idsSeleccionados; }
    ControladorHojas& hojas() { return _hojas; }
    const std::optional<RefHueco>& huecoParaInsertar() const { return _huecoParaInsertar; }
    void fijarHuecoParaInsertar(std::optional<RefHueco> hueco) { _huecoParaInsertar = std::move(hueco); }
    // Ids de los elementos que se arrastran: la colocación en huecos respeta su marco.
    const QSet<QString>& arrastrados() const { return _arrastrados; }
    void fijarArrastrados(QSet<QString> ids) { _arrastrados = std::move(ids); }

    // Ajustes compartidos del lienzo (los de AjustesLienzo).
    static bool guiasActivas();
    static void fijarGuiasActivas(bool activas);
    static bool cuadriculaActiva();
    static void fijarCuadriculaActiva(bool activa);
    static double pasoCuadricula();
    // Limitado a 5..200; avisa.
    void fijarPasoCuadricula(double paso);

    // --- Historial ----------------------------------------------------------------------------------
    void deshacer();
    void rehacer();
    // Apunta una vez: los cambios del gesto se aplican después sin apuntar y se deshacen en un paso.
    void iniciarGesto();

    // --- Pantallas ----------------------------------------------------------------------------------
    void irAPantalla(const QString& id);
    void anadirPantalla();
    void borrarPantalla(const QString& id);
    void duplicarPantalla(const QString& id);
    void renombrarPantalla(const QString& id, const QString& nombre);
    void reemplazarPantalla(const PantallaDiagrama& pantalla);
    void reordenarPantallas(int desde, int hasta);
    void marcarInicial(const QString& id);
    void insertarPantalla(const PantallaDiagrama& pantalla, const QString& nombre);
    void insertarPantallas(const QList<PantallaDiagrama>& pantallas, const QStringList& nombres = {},
                           const QList<ParametroCalculado>& calculados = {},
                           const ControlesAjenos& ajenos = {});
    void cambiarTransicion(std::optional<TransicionPantallas> tipo,
                           std::optional<VelocidadTransicion> velocidad);
    void cambiarFondo(const FondoPantalla& fondo, bool registrar = true);
    void marcarGuardado();
    void reemplazarDiagrama(const Diagrama& diagrama);

    // --- Elementos ----------------------------------------------------------------------------------
    void anadirElemento(const PunteroElemento& elemento);
    void anadirElementos(const QList<PunteroElemento>& elementos);
    void actualizarElemento(const QString& id, const CambioElemento& cambio,
                            const std::optional<QString>& agrupar = std::nullopt, bool registrar = true);
    void actualizarVarios(const QSet<QString>& ids, const CambioElemento& cambio,
                          const std::optional<QString>& agrupar = std::nullopt, bool registrar = true);
    // La hoja de un contenedor que muestra el editor (0 si nunca se eligió).
    int hojaVisible(const QString& contenedor) const { return _hojas.activa(contenedor); }
    // En un hueco de una hoja del contenedor que no es la que se muestra.
    bool estaEnOtraHoja(const ElementoDiagrama& elemento) const;

    // --- Selección ----------------------------------------------------------------------------------
    void seleccionar(const std::optional<QString>& id);
    void seleccionarVarios(const QStringList& ids);
    void seleccionarTodo();
    std::optional<QString> seleccionId() const;
    PunteroElemento seleccion() const;
    QList<PunteroElemento> seleccionados() const;
    QList<PunteroElemento> seleccionConContenido() const;
    bool variosSeleccionados() const { return _idsSeleccionados.size() > 1; }
    bool estaSeleccionado(const QString& id) const { return _idsSeleccionados.contains(id); }
    void irAElemento(const QString& pantallaId, const QString& elementoId);

    // --- Portapapeles (del proceso, no del sistema) -------------------------------------------------
    void copiar();
    bool hayPortapapeles() const { return !_portapapeles.isEmpty(); }
    const std::optional<QString>& pantallaPortapapeles() const { return _pantallaPortapapeles; }
    void pegar();
    int pegarEn(const QSet<QString>& pantallas);
    int pegarEnTodas();
    int copiarATodas();
    void duplicarSeleccion();
    void borrarSeleccion();

    // --- Grupos, bloqueo, capas, alineación ---------------------------------------------------------
    std::optional<GrupoElementos> agrupar();
    void desagrupar();
    void renombrarGrupo(const QString& grupoId, const QString& nombre);
    void renombrarElemento(const QString& id, const QString& nombre);
    void alternarBloqueo();
    void actualizarSeleccion(const CambioElemento& cambio, bool registrar = true);
    void desplazarSeleccion(double dx, double dy);
    void moverCapa(bool alFondo = false, bool alFrente = false, int paso = 0);
    void alinear(AlineacionGrupo modo);
    // Con empates en el comienzo, el orden de dibujo decide (orden estable).
    void distribuir(bool horizontal);
    void insertarConjunto(const PantallaDiagrama& conjunto, const QList<ParametroCalculado>& calculados,
                          QPointF centro);

    // --- Calculados, valores de prueba y equipos ajenos ---------------------------------------------
    void guardarCalculado(const ParametroCalculado& calculado);
    void borrarCalculado(const QString& id);
    int usosDeCalculado(const QString& id) const;
    const QHash<QString, double>& pruebas() const { return _pruebas; }
    int revisionPruebas() const { return _revisionPruebas; }
    ResolutorValores valoresPrueba() const;
    void fijarValorPrueba(const QString& clave, std::optional<double> valor);
    void quitarPruebas();
    bool hayPruebas() const { return !_pruebas.isEmpty(); }
    std::optional<QString> textoPrueba(const ReferenciaParametro& referencia,
                                       std::optional<int> decimales = std::nullopt) const;
    const std::optional<CatalogoInstalacion>& catalogo() const { return _catalogo; }
    void fijarCatalogo(std::optional<CatalogoInstalacion> catalogo);
    int pendientesDe(const PunteroElemento& elemento) const;
    int calculadosPendientes() const;
    QList<std::pair<PantallaDiagrama, PunteroElemento>> elementosPendientes() const;
    // Sin paso de deshacer: el documento cambia y se avisa.
    void apuntarControlAjeno(const QString& controlUuid, const ControlAjeno& ajeno);
    std::optional<ControlAjeno> controlAjeno(const QString& controlUuid) const;

    // --- Contenedores ------------------------------------------------------------------------------
    // El contenedor de la pantalla actual con ese id (nada si el id nombra otra clase).
    std::shared_ptr<const ElementoContenedor> contenedor(const QString& id) const;
    // El primer elemento, en orden de dibujo, en ese hueco.
    PunteroElemento enElHueco(const QString& contenedor, int hueco) const;
    // Huecos [primero, fin) de la hoja que se muestra (la última si la recordada ya no existe).
    std::pair<int, int> rangoHojaVisible(const ElementoContenedor& contenedor) const;
    using CambioContenedor = std::function<PunteroElemento(const std::shared_ptr<const ElementoContenedor>&)>;
    // Mete los elementos (en orden de dibujo) en los primeros huecos del contenedor nuevo, que se añade
    // al final y queda seleccionado. Un paso.
    void crearContenedor(const std::shared_ptr<const ElementoContenedor>& nuevo, const QStringList& ids);
    // El que ya estaba en el hueco toma el sitio anterior del movido y se aparta 40, 40.
    void ponerEnHueco(const QString& id, const QString& contenedor, int hueco);
    void sacarDeContenedor(const QString& id);
    void cambiarContenedor(const QString& id, const CambioContenedor& cambio, bool registrar = true);
    // Solo rejillas; los elementos de las celdas absorbidas pasan a la que las absorbe o al primer hueco
    // libre de la hoja, o quedan sueltos.
    void unirHuecos(const QString& id, int a, int b, std::optional<int> c = std::nullopt);
    void separarHueco(const QString& id, int hueco);
    void anadirHoja(const QString& id);
    // Con sus elementos; nada si es la única hoja.
    void borrarHoja(const QString& id, int hoja);
    void renombrarHoja(const QString& id, int hoja, const QString& nombre);
    void moverHoja(const QString& id, int hoja, int paso);
    void cambiarHoja(const QString& id, int hoja,
                     const std::function<HojaContenedor(const HojaContenedor&)>& cambio);
    void elegirHoja(const QString& id, int hoja);

    // --- Arrastre, redimensionado y paso a otra pantalla ---------------------------------------------
    // Las posiciones se calculan siempre desde los marcos de partida: ni el redondeo ni el imán se
    // acumulan. Nada de esto apunta en el historial: el paso lo toma `iniciarGesto`.
    const std::optional<RefHueco>& huecoObjetivo() const { return _huecoObjetivo; }
    const std::optional<QString>& pantallaObjetivo() const { return _pantallaObjetivo; }
    const QList<GuiaLienzo>& guias() const { return _guias; }
    void desplazarDesde(const QHash<QString, Marco>& inicios, QPointF desplazamiento, bool iman,
                        double umbral);
    void terminarArrastre();
    // Nunca la pantalla actual ni un id que no nombra ninguna; avisa solo si cambia.
    void apuntarPantalla(const std::optional<QString>& id);
    // Cuántos elementos pasaron (con el contenido de los contenedores movidos).
    int moverAPantalla(const QHash<QString, Marco>& inicios, const QString& destino);
    // `ladoX`, `ladoY`: −1, 0 o 1, el borde del asa. Un elemento girado nunca se pega.
    void redimensionar(const QString& id, const Marco& propuesto, int ladoX, int ladoY, bool iman,
                       double umbral);
    void actualizarMarco(const QString& id, const Marco& marco, bool registrar = true);
    void limpiarGuias();
    void cambiarProporcion(double ancho, double alto);
    QStringList conSuGrupo(const QString& id) const;
    void seleccionarConGrupo(const QString& id);
    void alternarSeleccion(const QString& id);

    // --- Tuberías y flechas de línea ----------------------------------------------------------------
    // Dibujo punto a punto: `dibujo` es nada mientras no se dibuja.
    const std::optional<QList<QPointF>>& dibujo() const { return _dibujo; }
    const std::optional<QPointF>& cursorDibujo() const { return _cursorDibujo; }
    const std::optional<DestinoExtremo>& destinoDibujo() const { return _destinoDibujo; }
    const std::optional<AnclajeTuberia>& inicioDibujo() const { return _inicioDibujo; }
    // La vista previa del dibujo: los puntos puestos y el cursor, con los anclajes que tomaría; nada con
    // menos de dos puntos contando el cursor.
    std::shared_ptr<const ElementoTuberia> tuberiaDibujo() const;
    bool flecha() const { return _flecha; }
    const std::optional<DestinoExtremo>& destinoPunto() const { return _destinoPunto; }
    // Con dos elegibles seleccionados (ni tuberías ni desconocidos) los une; si no, empieza a dibujar.
    void herramientaTuberia(bool flecha = false);
    void empezarDibujo(bool flecha);
    void moverDibujo(QPointF punto);
    void clicDibujo(QPointF punto);
    // `fin` por valor: puede venir del destino del dibujo, que se borra al terminar.
    void terminarDibujo(std::optional<AnclajeTuberia> fin = std::nullopt);
    void cancelarDibujo(bool avisar = true);
    // Une los dos elegibles seleccionados, de un lado al lado de enfrente. Un paso.
    void anadirTuberia(bool flecha);
    std::shared_ptr<const ElementoTuberia> tuberia(const QString& id) const;
    // El elemento al que se engancha un extremo en el punto: por encima de la capa de las tuberías, por
    // su caja con `margen`; por debajo, las formas solo cerca de sus bocas; los contenedores, lo último.
    PunteroElemento equipoEn(QPointF punto, bool flecha,
                             const std::optional<QString>& excluido = std::nullopt, double margen = 14) const;
    // Un elemento y, si no hay, otra tubería cerca de su ruta.
    std::optional<DestinoExtremo> destinoEn(QPointF punto, bool flecha,
                                            const std::optional<QString>& excluir = std::nullopt) const;
    // Arrastre de un punto: al coger un extremo anclado se suelta; al dejarlo, se ancla donde cae.
    void empezarPunto(const QString& id, int indice);
    void moverPunto(QPointF punto);
    // Sin paso de deshacer.
    void moverPuntoTuberia(const QString& id, int indice, QPointF punto);
    void terminarPunto();
    // Arrastre del tramo de la ruta más cercano al punto; los codos automáticos pasan a ser puntos.
    bool empezarTramo(const QString& id, QPointF punto);
    void moverTramo(QPointF desplazamiento);
    void terminarTramo();
    // `inicio`: el extremo del principio (si no, el del final); sin `anclaje`, lo suelta.
    void anclarTuberia(const QString& id, bool inicio,
                       const std::optional<AnclajeTuberia>& anclaje = std::nullopt, bool registrar = true);
    void engancharExtremosSueltos(const QString& id);
    // Solo puntos interiores. Un paso.
    void quitarPuntoTuberia(const QString& id, int indice);
    // Detrás de `indice`, sin redondear. Un paso.
    void anadirPuntoTuberia(const QString& id, int indice, QPointF punto);
    // Una forma de flecha pasa a flecha de línea con el mismo id. Un paso.
    void convertirEnFlechaDeLinea(const QString& id);

private:
    void _aplicar(Instantanea nuevo, const std::optional<QString>& agrupar = std::nullopt,
                  bool registrar = true);
    void _apuntarHistorial(const std::optional<QString>& agrupar);
    void _corregirReferencias();
    // Cambia la pantalla actual, la coloca en sus huecos y ajusta sus tuberías; las demás, las mismas.
    void _cambiarPantalla(const CambioPantalla& cambio, const std::optional<QString>& agrupar = std::nullopt,
                          bool registrar = true);
    qsizetype _indicePantalla() const;
    QString _nombreLibre(const QString& nombre, const QList<PantallaDiagrama>* en = nullptr) const;
    void _anadirSueltos(const QList<PunteroElemento>& elementos);
    void _anadirEnHueco(const QList<PunteroElemento>& elementos, const RefHueco& ref);
    QList<PunteroElemento> _conContenido(const QList<PunteroElemento>& lista) const;
    QList<PunteroElemento> _copias(const QList<PunteroElemento>& elementos, bool desplazar) const;
    PunteroElemento _copiaDesplazada(const PunteroElemento& elemento) const;
    void _anadirConGrupos(const QList<PunteroElemento>& copias, const QList<GrupoElementos>& grupos);
    std::optional<double> _consultaPrueba(const ReferenciaParametro& referencia) const;
    QSet<QString> _ajenos() const;
    void _seleccionSinNotificar(QStringList ids) { _idsSeleccionados = std::move(ids); }
    // La pantalla sin los grupos que ningún elemento nombra; la misma si no sobra ninguno.
    static PantallaDiagrama _sinGruposVacios(const PantallaDiagrama& p);
    // Cajas (sin giro) de los elementos de la pantalla actual salvo los desconocidos y `ids`, en su orden:
    // solo las que tienen alguna línea a menos de `umbral` (y el medio punto de las guías) de las de
    // `caja`, que son las únicas que el imán puede elegir o alargar; el resultado es el mismo que con todas.
    QList<QRectF> _otros(const QSet<QString>& ids, const QRectF& caja, double umbral) const;
    std::optional<RefHueco> _huecoBajo(const QString& id, QPointF punto) const;
    // Cambio común de la lista de hojas: `origen` da, por hoja nueva, su índice anterior (nada si es nueva).
    void _cambiarHojas(const QString& id, const QList<HojaContenedor>& nuevas,
                       const QList<std::optional<int>>& origen, const std::optional<QString>& agrupar,
                       std::optional<int> ver);
    void _fijarGuias(QList<GuiaLienzo> guias);
    void _limpiarArrastre();
    // Avisa si quedó algo pendiente y el documento no cambió (su cambio ya avisó).
    void _avisarSiPendiente(const Instantanea& antes);
    using CambioTuberia =
        std::function<std::shared_ptr<const ElementoTuberia>(const std::shared_ptr<const ElementoTuberia>&)>;
    void _anadirTuberia(const QList<QPointF>& puntos, const std::optional<AnclajeTuberia>& inicio,
                        const std::optional<AnclajeTuberia>& fin, bool flecha);
    // Índice de la lista para una tubería nueva.
    static int _capaTuberias(const PantallaDiagrama& pantalla);
    // Dentro de la pantalla actual y a unidades enteras.
    QPointF _redondear(QPointF punto) const;
    void _cambiarTuberia(const QString& id, const CambioTuberia& cambio, bool registrar = true);
    // La rejilla de la instantánea actual de la pantalla actual: se hace (o se pone al día) en la
    // primera consulta tras cada cambio y la comparten todas las de esa instantánea.
    const RejillaEdicion& _rejillaActual() const;
    bool _enOtraHoja(const RejillaEdicion& rejilla, int indice) const;

    Instantanea _diagrama;
    Instantanea _publicado;
    QList<Instantanea> _pilaDeshacer;
    QList<Instantanea> _pilaRehacer;
    std::optional<QString> _ultimoAgrupar;
    std::chrono::milliseconds _ultimoApunte{0};
    QString _pantallaId;
    QStringList _idsSeleccionados;
    QHash<QString, double> _pruebas;
    int _revisionPruebas = 0;
    std::optional<CatalogoInstalacion> _catalogo;
    // Pendientes por objeto elemento; vale mientras no cambien el catálogo ni los equipos ajenos.
    struct Pendientes
    {
        std::weak_ptr<const ElementoDiagrama> elemento;
        int cuenta = 0;
    };
    mutable std::unordered_map<const ElementoDiagrama*, Pendientes> _pendientesPorElemento;
    mutable ControlesAjenos _ajenosDeLaCache;
    QList<PunteroElemento> _portapapeles;
    QList<GrupoElementos> _gruposPortapapeles;
    std::optional<QString> _pantallaPortapapeles;
    std::optional<RefHueco> _huecoParaInsertar;
    ControladorHojas _hojas;
    QSet<QString> _arrastrados;
    std::optional<RefHueco> _huecoObjetivo;
    std::optional<QString> _pantallaObjetivo;
    QList<GuiaLienzo> _guias;
    // Cambió algo que se ve (guías, objetivos) aunque quizá no el documento.
    bool _avisoPendiente = false;
    std::optional<QList<QPointF>> _dibujo;
    std::optional<AnclajeTuberia> _inicioDibujo;
    std::optional<QPointF> _cursorDibujo;
    std::optional<DestinoExtremo> _destinoDibujo;
    bool _flecha = false;
    struct PuntoArrastrado
    {
        int indice = 0;
        QString tuberia;
    };
    std::optional<PuntoArrastrado> _puntoArrastrado;
    std::optional<DestinoExtremo> _destinoPunto;
    // La ruta de la tubería tal como estaba al empezar el arrastre del tramo.
    struct TramoArrastrado
    {
        QList<QPointF> ruta;
        QString tuberia;
        int indice = 0;
    };
    std::optional<TramoArrastrado> _tramoArrastrado;
    mutable std::optional<RejillaEdicion> _rejilla;
};
