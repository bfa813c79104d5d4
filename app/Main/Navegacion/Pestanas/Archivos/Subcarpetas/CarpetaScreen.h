#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/DestinoRuta.h"

#include "Main/Navegacion/Pestanas/Archivos/PiezasArchivos.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BarraRuta;
class DropUploadArea;
class QAbstractButton;
class QFile;
class QHBoxLayout;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

// Una carpeta del camino, de la raíz a la que se ve.
struct EntradaRuta
{
    QString id;
    QString nombre;
    bool operator==(const EntradaRuta&) const = default;
};

// El aspecto de un tipo de archivo: su icono y los colores del icono y de su tesela.
struct EstiloArchivo
{
    IconoMaterial icono;
    QRgb color;
    QRgb tesela;
};

// El navegador de una carpeta del almacén: el camino desde la raíz en fichas, las subcarpetas que el usuario
// ve con sus iconos y los archivos vivos con el aspecto de su tipo. Recorre todo el árbol de una raíz en la
// misma pantalla (lo visto se guarda por carpeta mientras vive), abre cada archivo en su visor (PDF, galería
// y HTML encima de la carpeta; el vídeo en una página propia; lo demás, el panel sin visor) y, a quien puede
// editar la raíz, le deja subir archivos con el diálogo o soltándolos desde el escritorio: uno del mismo
// nombre se reemplaza en su sitio. Mientras abre o sube, una capa con el progreso lo cubre todo.
//
//   ┌─────────────────────────────────────────────────────────┐
//   │ Contratos 2025 › Obras › Planos    [Subcarpeta] [Subir] │ tira de la ruta
//   ├─────────────────────────────────────────────────────────┤
//   │ Subcarpetas (2)                                         │
//   │ [▣ Alzados                                          › ] │ tarjetas
//   │ Archivos (3)                                            │
//   │ [▤ plano.pdf                                       ⤓ ] │ filas
//   └─────────────────────────────────────────────────────────┘
class APP_EXPORT CarpetaScreen : public QWidget
{
    Q_OBJECT
public:
    using AlAbrirDestino = std::function<QCoro::Task<>(DestinoRuta)>;
    // Elige un archivo para subir (vacío si se cancela).
    using SelectorArchivo = std::function<QString(QWidget*)>;
    static constexpr int anchoCompacto = 600;
    static constexpr std::chrono::milliseconds fundidoCarga{250};
    // Sin datos durante este tiempo, una descarga o una subida se corta.
    static constexpr int tiempoSinDatosMs = 30000;
    // Mantener pulsada una fila de archivo o una tarjeta de subcarpeta este tiempo abre su menú.
    static constexpr int pulsacionLargaMs = 500;

    CarpetaScreen(AlmacenArchivos* almacen, QString carpetaId, QString nombre, PermisosCarpeta permisos,
                  std::optional<QString> archivoIdInicial, AlAbrirDestino alAbrirDestino,
                  QWidget* padre = nullptr);
    ~CarpetaScreen() override;

    // El diálogo de abrir archivo (en las pruebas, el que dé el caso; vacío: el del sistema).
    static void fijarSelectorArchivo(SelectorArchivo selector);
    // El diálogo de guardar con el nombre propuesto (vacío si se cancela); en las pruebas, el del caso.
    using SelectorGuardar = std::function<QString(QWidget*, QString)>;
    static void fijarSelectorGuardar(SelectorGuardar selector);
    // Lo que viaja en un arrastre de un archivo o una subcarpeta dentro del navegador.
    static inline const QString tipoArrastre = QStringLiteral("application/x-velmora-elemento-carpeta");

    // --- Reglas sin red ---
    static EstiloArchivo estiloArchivo(const QString& nombre);
    // El tipo de un archivo para elegir su visor: lo que sigue al último punto, en minúsculas (sin punto,
    // el nombre entero en minúsculas).
    static QString tipoDe(const QString& nombre);
    static QString tituloOverlayCarga(bool subiendo, std::optional<double> progreso, std::optional<int> lote,
                                      std::optional<int> actual);
    // La posición de `fila` entre las imágenes de `archivos` en el orden de la galería (por id); 0 si no
    // está.
    static int indiceEnGaleria(const QList<nlohmann::ordered_json>& archivos,
                               const nlohmann::ordered_json& fila);
    // Las subcarpetas que se ven: solo las que tienen una fila de derechos de `filasDerechos` con
    // `puede_ver` verdadero (la última fila de una carpeta decide).
    static QList<nlohmann::ordered_json> subcarpetasVisibles(const QList<nlohmann::ordered_json>& subcarpetas,
                                                             const nlohmann::ordered_json& filasDerechos);

    // Las entradas del menú de un archivo y del de una subcarpeta.
    static std::vector<PiezasArchivos::EntradaMenu> entradasMenuArchivo(bool puedeEditar);
    static std::vector<PiezasArchivos::EntradaMenu> entradasMenuSubcarpeta(bool puedeEditar);
    // Lo que sigue al último punto (vacío sin punto); distingue mayúsculas.
    static QString extension(const QString& nombre);
    // Si lo arrastrado (la fila de un archivo o {"_tipo": "carpeta", "id", "nombre"}) se puede soltar en la
    // carpeta `destinoId` con estos derechos.
    static bool aceptaSoltar(const nlohmann::ordered_json& arrastrado, const QString& destinoId,
                             bool puedeEditar);

    // --- Estado ---
    const QString& carpetaIdActual() const { return _carpetaIdActual; }
    // El nombre con que la pestaña conoce la carpeta de partida (no se enseña).
    const QString& nombre() const { return _nombre; }
    const QList<EntradaRuta>& ruta() const { return _ruta; }
    const QList<nlohmann::ordered_json>& archivos() const { return _archivos; }
    const QList<nlohmann::ordered_json>& subcarpetas() const { return _subcarpetas; }
    bool enCache(const QString& carpetaId) const { return _cache.contains(carpetaId); }
    bool cargando() const { return _cargando; }
    bool abriendo() const { return _abriendo; }
    bool subiendo() const { return _subiendo; }
    std::optional<double> progreso() const { return _progreso; }
    std::optional<int> lote() const { return _lote; }
    std::optional<int> actualLote() const { return _actual; }
    QString tituloOverlayCarga() const;
    bool puedeEditar() const { return _permisos.editar; }
    bool compacto() const;
    // Donde se abre el menú de una subcarpeta mantenida pulsada (en la pantalla).
    QPoint puntoMenuLargoSubcarpeta() const;
    // El tipo del visor abierto encima ("" sin visor) y su widget.
    const QString& tipoVisor() const { return _tipoVisor; }
    QWidget* visor() const { return _visor.data(); }
    int indiceInicialImagen() const { return _indiceInicialImagen; }
    AlmacenArchivos* almacen() const { return _almacen; }

    // --- Piezas, para las pruebas y los recorridos ---
    DropUploadArea* areaSoltar() const { return _area; }
    BarraRuta* barra() const { return _barra; }
    QList<QAbstractButton*> fichas() const;
    QList<QWidget*> tarjetasSubcarpeta() const;
    QList<QWidget*> filasArchivo() const;
    QAbstractButton* botonSubcarpeta() const { return _botonSubcarpeta; }
    QAbstractButton* botonSubir() const { return _botonSubir; }
    QWidget* capaProgreso() const { return _capaProgreso; }
    QWidget* vistaVacia() const { return _vacia; }
    QWidget* vistaCargando() const { return _paginaCarga; }

    // --- Lo que hace el usuario ---
    QCoro::Task<> cargarContenido();
    QCoro::Task<> cargarRuta(QString carpetaId);
    void abrirSubcarpeta(const QString& id, const QString& nombre);
    QCoro::Task<> irARuta(DestinoRuta destino);
    QCoro::Task<> abrirArchivo(nlohmann::ordered_json fila);
    void cerrarVisor();
    QCoro::Task<> subirArchivo();
    QCoro::Task<> subirArchivosDesdeDrag(QStringList rutas, QString carpetaId);
    QCoro::Task<> crearSubcarpetaAqui();
    // La ruta de un elemento: los nombres del camino y, si se da, el suyo, unidos por barras invertidas.
    QString rutaDe(const std::optional<QString>& nombre = std::nullopt) const;
    QCoro::Task<> menuArchivo(QPoint global, nlohmann::ordered_json fila);
    QCoro::Task<> menuSubcarpeta(QPoint global, nlohmann::ordered_json fila);
    QCoro::Task<> accionArchivo(QString clave, nlohmann::ordered_json fila);
    QCoro::Task<> accionSubcarpeta(QString clave, nlohmann::ordered_json fila);
    // "Confirmar eliminación" con el texto: verdadero solo con "Eliminar".
    QCoro::Task<bool> confirmar(QString texto);
    QCoro::Task<> renombrar(nlohmann::ordered_json fila);
    QCoro::Task<> descargarConSelector(nlohmann::ordered_json fila);
    QCoro::Task<> guardarOffline(nlohmann::ordered_json fila);
    QCoro::Task<> eliminarArchivo(nlohmann::ordered_json fila);
    QCoro::Task<> moverArchivo(nlohmann::ordered_json fila, QString destinoId, QString destinoNombre);
    QCoro::Task<> moverSubcarpeta(QString id, QString destinoId, QString nombre);
    QCoro::Task<> editarSubcarpeta(nlohmann::ordered_json fila);
    QCoro::Task<> eliminarSubcarpeta(QString id, QString nombre);
    QCoro::Task<> soltarEn(nlohmann::ordered_json arrastrado, QString destinoId, QString destinoNombre);
    // Olvida lo guardado de una carpeta (la próxima vez se lee del backend).
    void olvidar(const QString& carpetaId) { _cache.remove(carpetaId); }

signals:
    // Se rehízo la lista (contenido, carga o vacío), la ruta, el visor o la capa de progreso.
    void contenidoCambiado();
    void rutaCambiada();
    void visorCambiado();
    void progresoCambiado();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    struct Contenido
    {
        QList<nlohmann::ordered_json> archivos;
        QList<nlohmann::ordered_json> subcarpetas;
    };

    void _construirTira();
    void _construirContenido();
    void _ponerPagina();
    void _colocarCapas();
    void _fijarProgreso();
    void _mensaje(const QString& texto, QRgb color, const QString& icono);
    void _error(const QString& texto);
    void _exito(const QString& texto);
    void _mostrarVisor(QWidget* visor, const QString& tipo);
    QWidget* _panelSinVisor(const QString& nombre);
    QCoro::Task<> _refrescar();
    void _aviso(const QString& texto);
    QCoro::Task<bool> _guardarUno(QString ruta, QString nombre, QString carpetaId, bool unico);

    AlmacenArchivos* _almacen;
    QString _carpetaId;
    QString _nombre;
    PermisosCarpeta _permisos;
    std::optional<QString> _archivoIdInicial;
    AlAbrirDestino _alAbrirDestino;

    QString _carpetaIdActual;
    QList<EntradaRuta> _ruta;
    QList<nlohmann::ordered_json> _archivos;
    QList<nlohmann::ordered_json> _subcarpetas;
    QHash<QString, Contenido> _cache;
    QHash<QString, bool> _visibles;
    // Número de la última carga pedida y de la última ruta: lo que acaba después de otra más nueva se
    // descarta.
    quint64 _solicitud = 0;
    quint64 _solicitudRuta = 0;
    bool _cargando = false;
    bool _abriendo = false;
    bool _subiendo = false;
    std::optional<double> _progreso;
    std::optional<int> _lote;
    std::optional<int> _actual;
    bool _compactoPuesto = false;

    QString _tipoVisor;
    QPointer<QWidget> _visor;
    std::shared_ptr<QFile> _ficheroVisor;
    int _indiceInicialImagen = 0;

    DropUploadArea* _area = nullptr;
    QWidget* _cuerpo = nullptr;
    QStackedLayout* _pilaCuerpo = nullptr;
    QWidget* _paginaCarga = nullptr;
    QWidget* _paginaCarpeta = nullptr;
    QWidget* _tira = nullptr;
    QScrollArea* _fichasArea = nullptr;
    BarraRuta* _barra = nullptr;
    QWidget* _fichasFila = nullptr;
    QHBoxLayout* _capaFichas = nullptr;
    QAbstractButton* _botonSubcarpeta = nullptr;
    QAbstractButton* _botonSubir = nullptr;
    QWidget* _zona = nullptr;
    QStackedLayout* _pilaZona = nullptr;
    QWidget* _vacia = nullptr;
    QScrollArea* _lista = nullptr;
    QWidget* _columna = nullptr;
    QVBoxLayout* _capaColumna = nullptr;
    QWidget* _capaProgreso = nullptr;
    QWidget* _capaVisor = nullptr;
};
