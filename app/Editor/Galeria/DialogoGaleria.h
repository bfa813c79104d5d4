#pragma once

#include "app_export.h"

#include "Editor/Conversor3D/ImportarModelo3D.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Vivo/Bibliotecas/ElementoGaleria.h"
#include "Vivo/Bibliotecas/Modelo3DBiblioteca.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class Animacion;
class QPainter;
class BotonDialogoPrincipal;
class ClienteBackend;
class QLineEdit;
class QScrollArea;
class QTimer;
class TarjetaGaleria;
class TickerFotogramas;

// Los textos y los iconos que cambian con el tipo de la biblioteca.
struct TextosGaleria
{
    QString titulo;
    IconoMaterial icono;
    QString botonSubir;
    QString tituloVacio;
    QString pistaVacio;
    IconoMaterial iconoVacio;
    QString componente;
};
APP_EXPORT TextosGaleria textosGaleria(TipoGaleria tipo);

// Minúsculas sin tildes (á à ä → a, y así con e, i, o, u); la "ñ" se queda.
APP_EXPORT QString quitarTildesGaleria(const QString& texto);
// Los elementos que se ven con la búsqueda `consulta` y el filtro "Míos" de `uid`, en su orden.
APP_EXPORT QList<ElementoGaleriaPtr> visiblesGaleria(const QList<ElementoGaleriaPtr>& elementos,
                                                     const QString& consulta, bool soloMios,
                                                     const std::optional<QString>& uid);
// "5 mar", o "5 dic 2025" si el año no es el de `hoy`.
APP_EXPORT QString fechaGaleria(const QDateTime& momento, const QDate& hoy);
// La frase de usos del aviso de retirar (nada: no se supo).
APP_EXPORT QString frasUsosGaleria(std::optional<int> usos);
// Columnas de la rejilla para un ancho: múltiplos enteros de 240, de 1 a 6.
APP_EXPORT int columnasGaleria(int ancho);

// Abre la galería de `fuente` y espera la elección: los elegidos (uno o más) o nada si se cerró sin elegir.
APP_EXPORT QCoro::Task<std::optional<QList<ElementoGaleriaPtr>>>
elegirDeGaleria(QWidget* contexto, std::shared_ptr<FuenteGaleria> fuente, std::optional<QString> actual,
                bool varios = false);
// La galería de modelos 3D sobre el cliente dado: los modelos elegidos en su orden, o nada (también sin
// cliente).
APP_EXPORT QCoro::Task<std::optional<QList<Modelo3DBiblioteca>>>
elegirModelos3DBiblioteca(QWidget* contexto, bool varios = false, ClienteBackend* cliente = nullptr,
                          OpcionesImportar3D importar = {});

// La galería abierta: barra de búsqueda, filtro y subida; rejilla de tarjetas; velo de subida.
class APP_EXPORT BibliotecaGaleria : public QWidget
{
    Q_OBJECT
public:
    BibliotecaGaleria(ContextoDialogoEditor dialogo, std::shared_ptr<FuenteGaleria> fuente,
                      std::optional<QString> actual, bool varios,
                      std::shared_ptr<QList<ElementoGaleriaPtr>> resultado, QWidget* padre = nullptr);
    ~BibliotecaGaleria() override;

    const std::optional<QList<ElementoGaleriaPtr>>& elementos() const { return _items; }
    QList<ElementoGaleriaPtr> visibles() const;
    const QStringList& elegidos() const { return _elegidos; }
    QList<ElementoGaleriaPtr> elegidosLista() const;
    const std::optional<QString>& error() const { return _error; }
    bool admin() const { return _admin; }
    bool soloMios() const { return _soloMios; }
    const QStringList& pendientes() const { return _pendientes; }
    const std::optional<QString>& haciendo() const { return _haciendo; }
    const std::optional<QString>& subiendo() const { return _subiendo; }
    const QSet<QString>& nuevos() const { return _nuevos; }
    QList<TarjetaGaleria*> tarjetas() const { return _tarjetas; }
    TarjetaGaleria* tarjeta(const QString& id) const;
    QLineEdit* buscador() const { return _buscar; }
    BotonDialogoPrincipal* botonUsar() const { return _usar; }
    QWidget* botonSubir() const { return _botonSubir; }
    FuenteGaleria* fuente() const { return _repo.get(); }
    std::shared_ptr<FuenteGaleria> fuenteCompartida() const { return _repo; }
    // Lo que muestra el cuerpo: "error", "cargando", "rejilla" o "vacio".
    QString vista() const { return _vista; }
    QString textoVacio() const;

    // Las acciones de la galería, como las piden sus botones y menús.
    void elegir(const QString& id, Qt::KeyboardModifiers modificadores);
    void usarYa(const QString& id);
    void fijarSoloMios(bool soloMios);
    QCoro::Task<> cargar();
    QCoro::Task<> subir();
    QCoro::Task<> renombrar(QString id);
    QCoro::Task<> retirar(QString id);
    QCoro::Task<> verEnGrande(QString id);
    void rehacerMiniatura(const QString& id);

signals:
    void cambiado();

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

public:
    void abrirMenu(const QString& id, QPoint donde);

private:
    void refrescar();
    void reconstruirRejilla();
    void colocarTarjetas();
    void completarMiniaturas();
    QCoro::Task<> siguienteMiniatura();
    void sustituir(const ElementoGaleriaPtr& elemento);
    void mostrarMensaje(const QString& texto);
    void cerrarCon(QList<ElementoGaleriaPtr> elegidos);
    bool puede(const ElementoGaleria& e) const;
    void ponerVista(const QString& vista);

    ContextoDialogoEditor _dialogo;
    std::shared_ptr<FuenteGaleria> _repo;
    std::shared_ptr<QList<ElementoGaleriaPtr>> _resultado;
    bool _varios;
    TextosGaleria _textos;
    std::optional<QList<ElementoGaleriaPtr>> _items;
    std::optional<QString> _error;
    bool _admin = false;
    bool _soloMios = false;
    QStringList _elegidos;
    QStringList _pendientes;
    std::optional<QString> _haciendo;
    std::optional<QString> _subiendo;
    QSet<QString> _nuevos;
    QString _vista;

    QLineEdit* _buscar = nullptr;
    QWidget* _segmentos = nullptr;
    QWidget* _botonSubir = nullptr;
    BotonDialogoPrincipal* _usar = nullptr;
    QWidget* _cuerpo = nullptr;
    QScrollArea* _area = nullptr;
    QWidget* _rejilla = nullptr;
    QWidget* _vacio = nullptr;
    QWidget* _cargando = nullptr;
    QWidget* _velo = nullptr;
    QList<TarjetaGaleria*> _tarjetas;
    QStringList _idsRejilla;
};

// Una tarjeta de la rejilla: la miniatura (con su vista viva bajo el puntero), el nombre y la línea de autor,
// fecha y tamaño; el botón "Ver en grande" y, si se puede cambiar, el menú "Más".
class APP_EXPORT TarjetaGaleria : public QWidget
{
    Q_OBJECT
public:
    static constexpr int entradaMs = 420;
    static constexpr int retrasoEntradaMs = 25;
    static constexpr int esperaVistaVivaMs = 280;
    static constexpr int esperaQuitarVistaMs = 260;

    TarjetaGaleria(BibliotecaGaleria* galeria, ElementoGaleriaPtr elemento, int posicion, QWidget* padre);
    ~TarjetaGaleria() override;

    const ElementoGaleriaPtr& elemento() const { return _elemento; }
    void fijar(ElementoGaleriaPtr elemento, bool haciendo, bool elegido, bool nuevo, bool propio, bool puede);
    bool elegido() const { return _elegido; }
    bool nuevo() const { return _nuevo; }
    bool conMenu() const { return _puede; }
    bool encima() const { return _encima; }
    bool haciendo() const { return _haciendo; }
    // La vista viva mientras existe, y si ya avisó de que se ve.
    QWidget* vistaViva() const { return _vivaWidget; }
    bool vivaCargada() const { return _vivaCargada; }
    bool cargandoMiniatura() const { return _cargandoImagen; }
    bool tieneImagen() const { return !_imagen.isNull(); }
    double entrada() const;
    // Las zonas de sus botones, en coordenadas de la tarjeta.
    QRectF zonaVerEnGrande() const;
    QRectF zonaMenu() const;
    QString lineaAutor() const;
    // La parte de arriba (miniatura, velo, "Nuevo", "Ver en grande") en `caja`, en coordenadas de la capa.
    void pintarMiniatura(QPainter& pintor, const QRectF& caja);

    QSize sizeHint() const override { return {240, 245}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    QCoro::Task<> cargarImagen(QString ruta);
    void mostrarVistaViva();
    void quitarVistaViva();
    void colocarVistaViva();
    QRectF zonaImagen() const;
    void fundirSiSeVe();
    void aplicarTransformacion(QPainter& pintor) const;

    QPointer<BibliotecaGaleria> _galeria;
    ElementoGaleriaPtr _elemento;
    int _posicion;
    bool _haciendo = false;
    bool _elegido = false;
    bool _nuevo = false;
    bool _propio = false;
    bool _puede = false;
    bool _encima = false;
    bool _vivaCargada = false;
    bool _cargandoImagen = false;
    bool _pulsado = false;
    QImage _imagen;
    std::optional<QString> _rutaImagen;
    QPointer<QWidget> _vivaWidget;
    QWidget* _capa = nullptr;
    QTimer* _pendiente;
    Animacion* _entrada;
    Animacion* _crecer;
    Animacion* _zoom;
    Animacion* _botones;
    Animacion* _viva;
    Animacion* _velo;
    Animacion* _brillo;
    TickerFotogramas* _anillo;
    double _msAnillo = 0;
};
