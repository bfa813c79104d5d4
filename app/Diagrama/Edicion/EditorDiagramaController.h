#pragma once

#include "app_export.h"

#include "Diagrama/Almacen/TrasplanteDiagrama.h"
#include "Diagrama/Contenedores/ControladorHojas.h"
#include "Diagrama/Documento/AnclajeTuberia.h"
#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/HojaContenedor.h"
#include "Diagrama/Edicion/ComandosArrastre.h"
#include "Diagrama/Edicion/ComandosSeleccion.h"
#include "Diagrama/Edicion/EstadoEdicion.h"
#include "Diagrama/Edicion/ImanLienzo.h"
#include "Diagrama/Edicion/RejillaEdicion.h"
#include "Diagrama/Formulas/ResolutorValores.h"

#include "Plataforma/Toolkit/Notificador.h"

class ElementoContenedor;
class ElementoTuberia;

namespace Edicion {
struct ResultadoHojas;
} // namespace Edicion

#include <QHash>
#include <QPointF>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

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

// Una sesión de edición de un diagrama. El documento es una cadena de instantáneas inmutables: cada
// edición construye un Diagrama nuevo que comparte con el anterior cada pantalla y cada elemento que no
// cambian (solo se copian la lista de la pantalla que cambia y los elementos que sustituye), y deshacer y
// rehacer intercambian instantáneas enteras. No guarda nada: la pantalla del editor guarda `diagrama()`.
// Las ediciones son comandos puros (los `Comandos*.h` de esta carpeta) sobre `estado()`; el controlador
// aplica su resultado, lo apunta en el historial y avisa. Lo que queda aquí es lo que vive entre dos
// ediciones: la selección, la pantalla actual, el portapapeles, los valores de prueba y los gestos del
// lienzo (arrastre, dibujo y puntos de tuberías). Un id que no nombra nada no hace nada.
class APP_EXPORT EditorDiagramaController : public Notificador
{
    Q_OBJECT
public:
    using Instantanea = ::Instantanea;
    using CambioElemento = ::CambioElemento;
    using CambioPantalla = ::CambioPantalla;

    static constexpr int limiteHistorial = 100;
    // Dos ediciones con la misma clave a menos de esto forman un solo paso.
    static constexpr std::chrono::milliseconds ventanaAgrupar{1200};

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
    // Lo que leen los comandos.
    EstadoEdicion estado() const;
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

    // --- Comandos -----------------------------------------------------------------------------------
    // Un resultado vacío no hace nada. Con documento nuevo, un paso de deshacer (salvo `registrar` falso
    // aquí o en el resultado); `agrupar` (o, sin él, la clave del resultado) junta pasos seguidos.
    void aplicar(const ResultadoEdicion& resultado, const std::optional<QString>& agrupar = std::nullopt,
                 bool registrar = true);
    // Y la hoja que pasa a mostrarse.
    void aplicar(const Edicion::ResultadoHojas& resultado);
    std::optional<GrupoElementos> aplicar(const Edicion::ResultadoGrupo& resultado);

    // --- Historial ----------------------------------------------------------------------------------
    void deshacer();
    void rehacer();
    // Apunta una vez: los cambios del gesto se aplican después sin apuntar y se deshacen en un paso.
    void iniciarGesto();
    void marcarGuardado();
    void reemplazarDiagrama(const Diagrama& diagrama);
    void reemplazarPantalla(const PantallaDiagrama& pantalla);

    // --- Pantalla actual y hojas --------------------------------------------------------------------
    void irAPantalla(const QString& id);
    void irAElemento(const QString& pantallaId, const QString& elementoId);
    // La hoja de un contenedor que muestra el editor (0 si nunca se eligió).
    int hojaVisible(const QString& contenedor) const { return _hojas.activa(contenedor); }
    // En un hueco de una hoja del contenedor que no es la que se muestra.
    bool estaEnOtraHoja(const ElementoDiagrama& elemento) const;
    // Deja fuera de la selección lo que queda en otra hoja.
    void elegirHoja(const QString& id, int hoja);
    // El contenedor de la pantalla actual con ese id (nada si el id nombra otra clase).
    std::shared_ptr<const ElementoContenedor> contenedor(const QString& id) const;
    // Huecos [primero, fin) de la hoja que se muestra (la última si la recordada ya no existe).
    std::pair<int, int> rangoHojaVisible(const ElementoContenedor& contenedor) const;

    // --- Elementos ----------------------------------------------------------------------------------
    // En el hueco para insertar, si lo hay (se gasta), y si no sueltos; quedan seleccionados.
    void anadirElemento(const PunteroElemento& elemento);
    void anadirElementos(const QList<PunteroElemento>& elementos);
    void actualizarElemento(const QString& id, const CambioElemento& cambio,
                            const std::optional<QString>& agrupar = std::nullopt, bool registrar = true);
    void actualizarVarios(const QSet<QString>& ids, const CambioElemento& cambio,
                          const std::optional<QString>& agrupar = std::nullopt, bool registrar = true);
    void actualizarSeleccion(const CambioElemento& cambio, bool registrar = true);

    // --- Selección ----------------------------------------------------------------------------------
    void seleccionar(const std::optional<QString>& id);
    void seleccionarVarios(const QStringList& ids);
    void seleccionarTodo();
    void seleccionarConGrupo(const QString& id);
    void alternarSeleccion(const QString& id);
    std::optional<QString> seleccionId() const;
    PunteroElemento seleccion() const;
    QList<PunteroElemento> seleccionados() const;
    QList<PunteroElemento> seleccionConContenido() const;
    bool variosSeleccionados() const { return _idsSeleccionados.size() > 1; }
    bool estaSeleccionado(const QString& id) const { return _idsSeleccionados.contains(id); }

    // --- Portapapeles (del proceso, no del sistema) -------------------------------------------------
    void copiar();
    bool hayPortapapeles() const { return !_portapapeles.elementos.isEmpty(); }
    const std::optional<QString>& pantallaPortapapeles() const { return _pantallaPortapapeles; }
    // Lo pegado pasa a ser el portapapeles: pegar otra vez lo desplaza de nuevo.
    void pegar();
    int pegarEn(const QSet<QString>& pantallas);
    int pegarEnTodas();
    int copiarATodas();

    // --- Valores de prueba y catálogo ---------------------------------------------------------------
    // Con su valor de prueba.
    void borrarCalculado(const QString& id);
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
    std::optional<ControlAjeno> controlAjeno(const QString& controlUuid) const;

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
    void limpiarGuias();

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
    void terminarPunto();
    // Arrastre del tramo de la ruta más cercano al punto; los codos automáticos pasan a ser puntos.
    bool empezarTramo(const QString& id, QPointF punto);
    void moverTramo(QPointF desplazamiento);
    void terminarTramo();
    // Sin paso de deshacer.
    void engancharExtremosSueltos(const QString& id);

private:
    void _apuntarHistorial(const std::optional<QString>& agrupar);
    void _corregirReferencias();
    void _seleccionSinNotificar(QStringList ids) { _idsSeleccionados = std::move(ids); }
    std::optional<double> _consultaPrueba(const ReferenciaParametro& referencia) const;
    QSet<QString> _ajenos() const;
    // Cajas (sin giro) de los elementos de la pantalla actual salvo los desconocidos y `ids`, en su orden:
    // solo las que tienen alguna línea a menos de `umbral` (y el medio punto de las guías) de las de
    // `caja`, que son las únicas que el imán puede elegir o alargar; el resultado es el mismo que con todas.
    QList<QRectF> _otros(const QSet<QString>& ids, const QRectF& caja, double umbral) const;
    std::optional<RefHueco> _huecoBajo(const QString& id, QPointF punto) const;
    void _fijarGuias(QList<GuiaLienzo> guias);
    void _limpiarArrastre();
    // Avisa si quedó algo pendiente y el documento no cambió (su cambio ya avisó).
    void _avisarSiPendiente(const Instantanea& antes);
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
    Edicion::Recorte _portapapeles;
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
